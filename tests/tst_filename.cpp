// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filename.h"

#include <QTest>

// Sends file names through decoding and back, one row for each kind of byte sequence. The data
// function pairs raw bytes with the text a user should see; the test decodes the bytes once and
// hands that one string to both the encoder and the display function. Bytes that form no valid
// UTF-8 are expected back unchanged, and as \xNN in the shown text.
class TestFileName : public QObject
{
    Q_OBJECT

private slots:
    void namesComeBackAsTheirBytes_data();
    void namesComeBackAsTheirBytes();
};

void TestFileName::namesComeBackAsTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII is itself") << QByteArray("y1s1.tly") << "y1s1.tly";
    QTest::newRow("UTF-8 is its characters") << QByteArray("caf\xc3\xa9.tly") << "café.tly";
    QTest::newRow("a Latin-1 byte is escaped") << QByteArray("caf\xe9.tly") << "caf\\xE9.tly";
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80z") << "a\\x80z";
    // A lenient decoder would read these two bytes as U+002F, a slash, which no file name can
    // hold.
    QTest::newRow("an overlong form is no character") << QByteArray("\xc0\xaf") << "\\xC0\\xAF";
    QTest::newRow("a surrogate's bytes are no character")
        << QByteArray("\xed\xa0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("a character cut at the end") << QByteArray("ab\xe2\x82") << "ab\\xE2\\x82";
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "\\xF4\\x90\\x80\\x80";
    QTest::newRow("four bytes of one character") << QByteArray("\xf0\x9f\x93\x98") << "📘";
}

void TestFileName::namesComeBackAsTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);

    const QString name = Tallyra::decodedFileName(bytes);

    // Compared as hex, so that a failure prints the bytes themselves, which may be no text.
    QCOMPARE(Tallyra::encodedFileName(name).toHex(' '), bytes.toHex(' '));
    QCOMPARE(Tallyra::shownFileName(name), shown);
    // One replacement character stands for many different bad bytes, so a name holding it could
    // not be turned back.
    QVERIFY(!name.contains(QChar::ReplacementCharacter));
}

QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
