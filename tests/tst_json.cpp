#include "bookjson.h"
#include "bookof.h"
#include "json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void jsonString_data();
    void jsonString();
    void jsonNumber_data();
    void jsonNumber();
    void bookJson_data();
    void bookJson();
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
    QTest::newRow("unpaired surrogates escaped")
        << QString(QChar(0xd800)) + "x" + QChar(0xdc00) << "\"\\ud800x\\udc00\"";
}

void TestJson::jsonString()
{
    QFETCH(QString, text);
    QFETCH(QString, json);
    QCOMPARE(Tallyra::jsonString(text), json);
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
    QTest::newRow("all the digits a third needs") << 10.0 / 3 << "3.3333333333333335";
}

void TestJson::jsonNumber()
{
    QFETCH(double, value);
    QFETCH(QString, json);
    QCOMPARE(Tallyra::jsonNumber(value), json);
    QCOMPARE(json.toDouble(), value);
}

void TestJson::bookJson_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("two courses in key order, then the totals")
        << bookOf({ { "Chemistry", 3, 4 }, { "Algebra", 2, 5 } })
        << QByteArray("{\"courses\":[{\"name\":\"Algebra\",\"unit\":2,\"grade\":5},"
                      "{\"name\":\"Chemistry\",\"unit\":3,\"grade\":4}],"
                      "\"tnu\":5,\"tcp\":22,\"gpa\":4.4,\"gpaText\":\"4.4\"}\n");
    QTest::newRow("empty book")
        << strPairMap_t()
        << QByteArray("{\"courses\":[],\"tnu\":0,\"tcp\":0,\"gpa\":0,\"gpaText\":\"0\"}\n");
    QTest::newRow("GPA in full, its text as the window shows it")
        << bookOf({ { "A", 3, 3 }, { "B", 3, 4 }, { "C", 3, 3 } })
        << QByteArray("{\"courses\":[{\"name\":\"A\",\"unit\":3,\"grade\":3},"
                      "{\"name\":\"B\",\"unit\":3,\"grade\":4},"
                      "{\"name\":\"C\",\"unit\":3,\"grade\":3}],"
                      "\"tnu\":9,\"tcp\":30,\"gpa\":3.3333333333333335,\"gpaText\":\"3.33\"}\n");
    QTest::newRow("a name with placeholders and markup")
        << bookOf({ { "%1 \"<b>\" %2", 1, 1 } })
        << QByteArray("{\"courses\":[{\"name\":\"%1 \\\"<b>\\\" %2\",\"unit\":1,\"grade\":1}],"
                      "\"tnu\":1,\"tcp\":1,\"gpa\":1,\"gpaText\":\"1\"}\n");
}

void TestJson::bookJson()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QByteArray, json);
    const QByteArray written = Tallyra::bookJson(book);
    QCOMPARE(written, json);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(written, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.object().value("courses").toArray().size(), book.size());
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
