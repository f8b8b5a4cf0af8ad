// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bookjson.h"
#include "bookof.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Compares the JSON written for a book byte by byte with the expected text, then parses it again
// as a check that does not lean on that text. Each row gives a book and its exact output,
// including key order and the closing newline.
class TestBookJson : public QObject
{
    Q_OBJECT

private slots:
    void bookJson_data();
    void bookJson();
};

void TestBookJson::bookJson_data()
{
    QTest::addColumn<strPairMap_t>("book");
    QTest::addColumn<QByteArray>("json");

    // Chemistry goes in first, but Algebra is written first. The totals are 2 + 3 = 5 units and 2
    // * 5 + 3 * 4 = 22 points, so the GPA is 22 / 5 = 4.4.
    QTest::newRow("two courses in key order, then the totals")
        << bookOf({ { "Chemistry", 3, 4 }, { "Algebra", 2, 5 } })
        << QByteArray("{\"courses\":[{\"name\":\"Algebra\",\"unit\":2,\"grade\":5},"
                      "{\"name\":\"Chemistry\",\"unit\":3,\"grade\":4}],"
                      "\"tnu\":5,\"tcp\":22,\"gpa\":4.4,\"gpaText\":\"4.4\"}\n");
    // With no units there is nothing to divide by, and the GPA is 0.
    QTest::newRow("empty book")
        << strPairMap_t()
        << QByteArray("{\"courses\":[],\"tnu\":0,\"tcp\":0,\"gpa\":0,\"gpaText\":\"0\"}\n");
    QTest::newRow("GPA in full, its text as the window shows it")
        << bookOf({ { "A", 3, 3 }, { "B", 3, 4 }, { "C", 3, 3 } })
        << QByteArray("{\"courses\":[{\"name\":\"A\",\"unit\":3,\"grade\":3},"
                      "{\"name\":\"B\",\"unit\":3,\"grade\":4},"
                      "{\"name\":\"C\",\"unit\":3,\"grade\":3}],"
                      "\"tnu\":9,\"tcp\":30,\"gpa\":3.3333333333333335,\"gpaText\":\"3.33\"}\n");
    // Text such as %1 must survive as it is, and the quotes must be escaped.
    QTest::newRow("a name with placeholders and markup")
        << bookOf({ { "%1 \"<b>\" %2", 1, 1 } })
        << QByteArray("{\"courses\":[{\"name\":\"%1 \\\"<b>\\\" %2\",\"unit\":1,\"grade\":1}],"
                      "\"tnu\":1,\"tcp\":1,\"gpa\":1,\"gpaText\":\"1\"}\n");
}

void TestBookJson::bookJson()
{
    QFETCH(strPairMap_t, book);
    QFETCH(QByteArray, json);
    const QByteArray written = Tallyra::bookJson(book);
    QCOMPARE(written, json);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(written, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Repeated names would count separately on both sides.
    QCOMPARE(document.object().value("courses").toArray().size(), book.size());
}

QTEST_GUILESS_MAIN(TestBookJson)
#include "tst_bookjson.moc"
