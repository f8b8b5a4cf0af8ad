// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Compares the JSON text made for strings and numbers with the exact text expected, then reads
// that text back to see that the value survives. Each test function runs once for every row of the
// function with the same name and a _data suffix.
class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void jsonString_data();
    void jsonString();
    void jsonNumber_data();
    void jsonNumber();
};

void TestJson::jsonString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("json");

    QTest::newRow("plain") << "Algebra"
                           << "\"Algebra\"";
    QTest::newRow("quote and backslash") << "a\"b\\c"
                                         << "\"a\\\"b\\\\c\"";
    QTest::newRow("short escapes") << "\b\f\n\r\t"
                                   << "\"\\b\\f\\n\\r\\t\"";
    QTest::newRow("other control characters as \\u")
        << QString(QChar(1)) + QChar(0x1f) << "\"\\u0001\\u001f\"";
    QTest::newRow("slash and DEL as they are") << "a/b\x7f"
                                               << "\"a/b\x7f\"";
    QTest::newRow("non-ASCII as it is") << QString::fromUtf8("Ökonomie \xF0\x9F\x98\x80")
                                        << QString::fromUtf8("\"Ökonomie \xF0\x9F\x98\x80\"");
    // Half of a surrogate pair has no UTF-8 form, so it has to be escaped or it would be lost when
    // the text is encoded.
    QTest::newRow("unpaired surrogates escaped")
        << QString(QChar(0xd800)) + "x" + QChar(0xdc00) << "\"\\ud800x\\udc00\"";
}

void TestJson::jsonString()
{
    QFETCH(QString, text);
    QFETCH(QString, json);
    QCOMPARE(Tallyra::jsonString(text), json);
    // The string is wrapped in an array because a bare value is not accepted as a document by
    // every Qt version.
    const QJsonDocument document = QJsonDocument::fromJson(("[" + json + "]").toUtf8());
    QCOMPARE(document.array().at(0).toString(), text);
}

void TestJson::jsonNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("json");

    QTest::newRow("whole") << 4.0 << "4";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("shortest form") << 4.4 << "4.4";
    // Sixteen digits would read back as a neighbouring double; the seventeenth is needed to get
    // the same value again.
    QTest::newRow("all the digits a third needs") << 10.0 / 3 << "3.3333333333333335";
    QTest::newRow("a tiny gap without an exponent") << 5e-07 << "0.0000005";
    QTest::newRow("the smallest gap of 32-bit totals to a 6-decimal bound, without an exponent")
        << 1.0 / (1e6 * 2147483647) << "0.0000000000000004656612875245796";
    QTest::newRow("the largest total without an exponent") << 2147483647.0 << "2147483647";
    QTest::newRow("a negative figure") << -0.25 << "-0.25";
}

void TestJson::jsonNumber()
{
    QFETCH(double, value);
    QFETCH(QString, json);
    QCOMPARE(Tallyra::jsonNumber(value), json);
    // QCOMPARE allows doubles a small relative difference, so it is the text comparison above that
    // pins the last digits.
    QCOMPARE(json.toDouble(), value);
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
