// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unicodetext.h"

#include <QStringDecoder>
#include <QTest>

// Checks the terminal escaping of text and the bytewise UTF-8 checker. The two data-driven tests
// take their rows from the slot of the same name ending in _data, which Qt Test runs first. The
// last test has no table: it generates four-byte sequences and holds the checker's verdict against
// Qt's own decoder.
class TestUnicodeText : public QObject
{
    Q_OBJECT

private slots:
    void escapedForTerminal_data();
    void escapedForTerminal();
    void utf8Checker_data();
    void utf8Checker();
    void utf8CheckerAgreesWithTheDecoder();
};

void TestUnicodeText::escapedForTerminal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("plain text as it is") << "two.csv:3: the unit \"6\""
                                         << "two.csv:3: the unit \"6\"";
    QTest::newRow("non-ASCII and a pair as they are") << QString::fromUtf8(
        "Ökonomie \xF0\x9F\x98\x80") << QString::fromUtf8("Ökonomie \xF0\x9F\x98\x80");
    QTest::newRow("backslash as it is") << "a\\b"
                                        << "a\\b";
    QTest::newRow("tab, line feed, carriage return") << "a\tb\nc\rd"
                                                     << "a\\tb\\nc\\rd";
    QTest::newRow("escape sequences lose their ESC")
        << "\x1b[31mred\x1b[0m\x1b]0;title\x07"
        << "\\u001b[31mred\\u001b[0m\\u001b]0;title\\u0007";
    // The NUL is built from a QChar because a plain literal would end at it when converted to
    // QString.
    QTest::newRow("NUL, backspace, DEL") << QString(QChar(0)) + "\b\x7f"
                                         << "\\u0000\\u0008\\u007f";
    QTest::newRow("C1 controls, such as the one-character CSI")
        << QString(QChar(0x9b)) + "31m" + QChar(0x85) << "\\u009b31m\\u0085";
    QTest::newRow("bidirectional controls") << QString(QChar(0x202E)) + "txt.exe" + QChar(0x2066)
            + QChar(0x200F) + QChar(0x061C) << "\\u202etxt.exe\\u2066\\u200f\\u061c";
    QTest::newRow("lone surrogates")
        << QString(QChar(0xDC00)) + "x" + QChar(0xD800) << "\\udc00x\\ud800";
}

void TestUnicodeText::escapedForTerminal()
{
    QFETCH(QString, text);
    QTEST(Tallyra::escapedForTerminal(text), "escaped");
}

void TestUnicodeText::utf8Checker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The first byte refused, or -1, and whether the bytes end a character.
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("atEnd");

    QTest::newRow("ASCII") << QByteArray("abc") << -1 << true;
    // In order: U+0080, U+07FF, U+0800, U+FFFF, U+10000 and U+10FFFF, the lowest and highest code
    // points of the two-, three- and four-byte forms.
    QTest::newRow("each length at its ends")
        << QByteArray("\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF")
        << -1 << true;
    QTest::newRow("below the surrogates, and above")
        << QByteArray("\xED\x9F\xBF\xEE\x80\x80") << -1 << true;
    QTest::newRow("a sequence not finished") << QByteArray("a\xF0\x9F\x98") << -1 << false;
    QTest::newRow("a continuation byte alone") << QByteArray("a\x80") << 1 << true;
    QTest::newRow("a sequence cut by a line feed") << QByteArray("\xC3\n") << 1 << false;
    // C1 BF would give 0x7F, which fits one byte. No second byte could make C1 valid, so the
    // refusal comes at index 0.
    QTest::newRow("overlong two bytes") << QByteArray("\xC1\xBF") << 0 << true;
    // E0 can start a character, but 9F after it would give U+07FF, which fits two bytes, so only
    // index 1 is refused.
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x9F\xBF") << 1 << false;
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << 1 << false;
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << 1 << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 1 << false;
    QTest::newRow("F5 and up never start") << QByteArray("\xF5\x80") << 0 << true;
    QTest::newRow("FF") << QByteArray("\xFF") << 0 << true;
}

void TestUnicodeText::utf8Checker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, atEnd);
    Tallyra::Utf8Checker checker;
    int refused = -1;
    for (int i = 0; i < bytes.size() && refused < 0; ++i) {
        // The cast keeps bytes from 0x80 up positive where char is signed.
        if (!checker.add(uchar(bytes.at(i))))
            refused = i;
    }
    QTEST(refused, "refused");
    // The end state is compared only when every byte was accepted.
    if (refused < 0)
        QCOMPARE(checker.atCharacterEnd(), atEnd);
}

void TestUnicodeText::utf8CheckerAgreesWithTheDecoder()
{
    // Every first and second byte, with the continuation bytes at the edges
    // of the ranges after them.
    const QByteArray edges = "\x80\x8F\x90\x9F\xA0\xBF";
    int checked = 0;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            for (const char third : edges) {
                for (const char fourth : edges) {
                    QByteArray bytes;
                    bytes.append(char(first)).append(char(second)).append(third).append(fourth);
                    Tallyra::Utf8Checker checker;
                    bool valid = true;
                    // After a refusal the && skips add(), so the checker is never fed past its
                    // first bad byte.
                    for (const char byte : bytes)
                        valid = valid && checker.add(uchar(byte));
                    // Catches a tail left open: 41 F0 90 80 has each byte accepted but lacks its
                    // last one.
                    valid = valid && checker.atCharacterEnd();
                    // Stateless makes an unfinished tail an error instead of holding it for a next
                    // call. A new decoder each time keeps an earlier error from carrying over.
                    QStringDecoder decoder(
                        QStringConverter::Utf8, QStringConverter::Flag::Stateless);
                    // decode() is lazy; converting its result to QString does the work, so this
                    // must come before hasError().
                    const QString ignored = decoder.decode(bytes);
                    // The two flags have opposite senses, so equal values mean disagreement.
                    if (valid == decoder.hasError())
                        QFAIL(qPrintable("differs on " + bytes.toHex(' ')));
                    ++checked;
                }
            }
        }
    }
    // Six third bytes times six fourth bytes give the 36; the count proves that no combination was
    // skipped.
    QCOMPARE(checked, 256 * 256 * 36);
}

QTEST_GUILESS_MAIN(TestUnicodeText)
#include "tst_unicodetext.moc"
