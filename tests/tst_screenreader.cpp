// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a screen reader meets it through the accessibility
// interface alone: the export choice, what the text fields answer, and
// what is said after each command.
#include "announcer.h"
#include "modalanswerer.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Works the program through QAccessible alone and checks what a screen reader would get back. This
// helper performs an action only after checking that the object offers it; a failed check returns
// from the helper, not from its caller. Window tests get a fresh WindowDriver and a Listener that
// gathers the announcements, from which they wait for the next one after a command. Tests of the
// text fields instead look up answers that a child process printed, read once into a shared table,
// so a field that hangs cannot hang this program.
void doAction(QObject *object, const QString &action)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY2(accessible->actionInterface()->actionNames().contains(action), qPrintable(action));
    accessible->actionInterface()->doAction(action);
}

// What the program said: the notification's accessible name each time it
// shows. The offscreen platform has no bridge to pass accessibility events
// on; the AT-SPI test hears them through one.
class Listener : public QObject
{
public:
    // The interface belongs to Qt's accessibility cache, so it is kept as a plain pointer and not
    // deleted here. Only events sent after this constructor are heard.
    explicit Listener(QWidget *announcer)
        : m_announcer(QAccessible::queryAccessibleInterface(announcer))
    {
        announcer->installEventFilter(this);
    }

    QStringList spoken;

protected:
    // The name is read while the Show event is delivered, before a later message can replace it.
    // The conditions skip a show that a screen reader would not meet as a visible notification.
    // Returning false lets the event go on to the widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_announcer->role() == QAccessible::Notification
            && !m_announcer->state().invisible)
            spoken << m_announcer->text(QAccessible::Name);
        return false;
    }

private:
    QAccessibleInterface *m_announcer;
};

// Offsets count QString code units, so the emoji takes two, 17 and 18. "Essays" starts at 29 and
// the whole text is 35 long; the rows below rely on these places.
const QString nameInField = QStringLiteral("Academic Writing \U0001F600, part 2. Essays");
const QString fileNameInDialog = QStringLiteral("y1s1 report.tly");
// Long enough for a loaded machine; the child answers in well under a second.
constexpr int childTimeLimit = 60000;

// A piece of a field's text from start up to but not including end. An offset outside the field is
// answered with -1, -1 and an empty text.
struct Answer
{
    int start;
    int end;
    QString text;
};

// One field as the child reported it. An interface of "program" marks the program's own accessible
// object, and cursor is the place that offset -2 stands for.
struct Field
{
    QString interface;
    QString text;
    int cursor;
};

// The child's answers, asked for once: a hang fails every test that reads them.
struct TextAnswers
{
    // Empty when the child ended normally. Tests check it before the tables, which are left empty
    // when it is set.
    QString failure;
    QMap<QString, Field> fields;
    QHash<QString, Answer> answers;
    QHash<QString, Answer> runs;

    // Joins with tabs, the separator of the child's own lines, so no part taken from such a line
    // can hold one and two keys cannot run together. Attribute runs use the fixed parts "run" and
    // "at".
    static QString key(
        const QString &field, const QString &boundary, const QString &side, int offset)
    {
        return QStringList { field, boundary, side, QString::number(offset) }.join('\t');
    }
};

const TextAnswers &textAnswers()
{
    // A function-local static runs this once, at the first call, and keeps the result. A failure
    // is kept too, so a child that hangs costs the time limit once and not once for each row.
    static const TextAnswers answers = [] {
        TextAnswers read;
        QProcess child;
        child.start(QStringLiteral(TALLYRA_TEXT_ANSWERS_HELPER),
            { nameInField.toLocal8Bit(), fileNameInDialog.toLocal8Bit() });
        if (!child.waitForFinished(childTimeLimit)) {
            // kill() does not wait for the process to go. The second wait lets it end, so that
            // what it had already written can be read for the message.
            child.kill();
            child.waitForFinished();
            const QStringList given = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
            // The piece after the last newline is empty or a line cut short, so the last whole
            // line is the one before it: "a\nb\n" splits into a, b and an empty piece, and b is
            // shown.
            read.failure = "no answer within the time limit; last answer: "
                + (given.size() > 1 ? given.at(given.size() - 2) : QStringLiteral("none"));
            return read;
        }
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            read.failure = "the child failed: " + QString::fromUtf8(child.readAllStandardError());
            return read;
        }
        // Lines are told apart by their first column and number of columns: 5 for a field or run,
        // 8 for an answer. Others, such as the empty piece after the final newline, are passed
        // over without an error, so the tests must notice a missing entry themselves.
        for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 5 && fields.at(0) == "field")
                read.fields.insert(
                    fields.at(1), { fields.at(2), fields.at(3), fields.at(4).toInt() });
            else if (fields.size() == 5 && fields.at(0) == "run")
                read.runs.insert(TextAnswers::key(fields.at(1), "run", "at", fields.at(2).toInt()),
                    { fields.at(3).toInt(), fields.at(4).toInt(), QString() });
            else if (fields.size() == 8 && fields.at(0) == "answer")
                read.answers.insert(TextAnswers::key(fields.at(1), fields.at(2), fields.at(3),
                                        fields.at(4).toInt()),
                    { fields.at(5).toInt(), fields.at(6).toInt(), fields.at(7) });
        }
        return read;
    }();
    return answers;
}

} // namespace

// Window tests use the two members, made afresh for each row by init; the tests of text fields
// read the child's answers and leave that window alone. The rows can therefore run in any order or
// alone.
class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportChoiceByToggleAction_data();
    void exportChoiceByToggleAction();

    void everyLineEditIsTheProgramsOwn();
    void lineEditAnswersEveryOffset_data();
    void lineEditAnswersEveryOffset();
    void lineEditAnswers_data();
    void lineEditAnswers();

    void commandsAreAnnounced_data();
    void commandsAreAnnounced();
    void hiddenSaveEditOffersNothing();

private:
    std::unique_ptr<WindowDriver> driver;
    std::unique_ptr<Listener> listener;
};

void TestScreenReader::init()
{
    // The listener comes last because it needs the announcer inside the finished window, and
    // before the test body so that the first course added is already heard. A failure here makes
    // QtTest skip the body.
    driver = std::make_unique<WindowDriver>();
    QVERIFY(QTest::qWaitForWindowExposed(driver->window()));
    auto *announcer = driver->window()->findChild<Announcer *>();
    QVERIFY(announcer);
    listener = std::make_unique<Listener>(announcer);
}

void TestScreenReader::cleanup()
{
    // The listener goes first because it points to the accessible object of a widget that the
    // driver's window owns.
    listener.reset();
    driver.reset();
}

void TestScreenReader::exportChoiceByToggleAction_data()
{
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QDialogButtonBox::StandardButton>("ending");
    QTest::addColumn<QString>("caption");

    QTest::newRow("toggling As Pdf exports a PDF")
        << QStringList { "radioButton1" } << QDialogButtonBox::Ok << "Export as Pdf..";
    QTest::newRow("toggling As Text File exports text")
        << QStringList { "radioButton2" } << QDialogButtonBox::Ok << "Export as Text file..";
    QTest::newRow("the last toggle wins") << QStringList { "radioButton2", "radioButton1" }
                                          << QDialogButtonBox::Ok << "Export as Pdf..";
    // An empty caption stands for no file dialog at all: the test expects the dialog to have been
    // answered only when the caption is not empty.
    QTest::newRow("Cancel after a toggle exports nothing")
        << QStringList { "radioButton1" } << QDialogButtonBox::Cancel << QString();
}

// Checked and ended through the accessibility interface alone, as a screen
// reader's user does.
void TestScreenReader::exportChoiceByToggleAction()
{
    QFETCH(QStringList, toggled);
    QFETCH(QDialogButtonBox::StandardButton, ending);
    QFETCH(QString, caption);
    driver->addCourse({ "Algebra", 2, 5 });

    // Both answerers are set up before the click, since the dialogs they answer appear only once
    // pbExport is pressed. A failed check inside the lambda leaves only the lambda, before the
    // ending button is pressed.
    ModalAnswerer choice("ExportOption", [&](QWidget *dialog) {
        for (const QString &name : toggled) {
            auto *radio = dialog->findChild<QRadioButton *>(name);
            doAction(radio, QAccessibleActionInterface::toggleAction());
            QVERIFY(radio->isChecked());
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        doAction(buttons->button(ending), QAccessibleActionInterface::pressAction());
    });
    FileDialogAnswerer reportName;
    driver->click("pbExport");
    QVERIFY(choice.answered());
    QCOMPARE(reportName.answered(), !caption.isEmpty());
    QCOMPARE(reportName.caption, caption);
}

// The name field, the totals, the spin boxes' editors and the file dialog's.
void TestScreenReader::everyLineEditIsTheProgramsOwn()
{
    // The known names are looked for first, so that an empty or shortened table cannot pass the
    // loop after it. That loop then covers every field the child reported, including ones not
    // named here.
    const TextAnswers &answers = textAnswers();
    QVERIFY2(answers.failure.isEmpty(), qPrintable(answers.failure));
    for (const char *name : { "cnLineEdit", "tnulineEdit", "tcplineEdit", "gpaLineEdit",
             "courseUnit", "courseGrade", "fileNameEdit" })
        QVERIFY2(answers.fields.contains(name), name);
    for (auto field = answers.fields.cbegin(); field != answers.fields.cend(); ++field)
        QVERIFY2(field->interface == "program", qPrintable(field.key()));
}

void TestScreenReader::lineEditAnswersEveryOffset_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("name field, words, an emoji and two sentences") << "cnLineEdit" << nameInField;
    // Only the two names are passed to the child; the numbers must match what its own window
    // shows. They fit together: 81 / 19 is 4.263, shown as 4.26.
    QTest::newRow("TNU") << "tnulineEdit"
                         << "19";
    QTest::newRow("TCP") << "tcplineEdit"
                         << "81";
    QTest::newRow("GPA, a decimal") << "gpaLineEdit"
                                    << "4.26";
    QTest::newRow("unit box's editor") << "courseUnit"
                                       << "4";
    QTest::newRow("grade box's editor") << "courseGrade"
                                        << "5";
    QTest::newRow("file dialog's file name") << "fileNameEdit" << fileNameInDialog;
}

// Whatever the offset and boundary: an answer at once, of the text itself,
// pieces that adjoin, and the whole text as its line.
void TestScreenReader::lineEditAnswersEveryOffset()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    const TextAnswers &answers = textAnswers();
    QVERIFY2(answers.failure.isEmpty(), qPrintable(answers.failure));
    QCOMPARE(answers.fields.value(field).text, text);
    const int length = int(text.size());
    // A missing answer comes back as -9, -9, which no check below accepts. It cannot be mistaken
    // for the -1, -1 that a field gives for an offset out of range.
    const auto answer = [&](const QString &boundary, const QString &side, int offset) {
        return answers.answers.value(
            TextAnswers::key(field, boundary, side, offset), { -9, -9, QStringLiteral("?") });
    };
    // One run of attributes over the whole text: Orca reads a field run by run.
    for (int offset = -3; offset <= length + 1; ++offset) {
        const Answer run =
            answers.runs.value(TextAnswers::key(field, "run", "at", offset), { -9, -9, QString() });
        // The end itself counts as inside the run, but -1 and -2 do not: for runs they are plain
        // offsets out of range, not names for the end and the cursor.
        const bool inside = offset >= 0 && offset <= length;
        QCOMPARE(run.start, inside ? 0 : -1);
        QCOMPARE(run.end, inside ? length : -1);
    }
    for (const QString boundary : { "CharBoundary", "WordBoundary", "SentenceBoundary",
             "ParagraphBoundary", "LineBoundary", "NoBoundary" }) {
        QString walked;
        for (int offset = -3; offset <= length + 1; ++offset) {
            const QString where = QStringLiteral("%1 at offset %2").arg(boundary).arg(offset);
            const Answer at = answer(boundary, "at", offset);
            const Answer before = answer(boundary, "before", offset);
            const Answer after = answer(boundary, "after", offset);
            // Only -3 and length + 1 get here, the nearest offsets on either side that mean
            // nothing. The rest must give real pieces.
            if (offset < -2 || offset > length) {
                for (const Answer &outside : { before, at, after })
                    QVERIFY2(outside.start == -1 && outside.end == -1 && outside.text.isEmpty(),
                        qPrintable(where));
                continue;
            }
            for (const Answer &piece : { before, at, after }) {
                QVERIFY2(0 <= piece.start && piece.start <= piece.end && piece.end <= length,
                    qPrintable(where));
                QCOMPARE(piece.text, text.mid(piece.start, piece.end - piece.start));
            }
            const int cursor = answers.fields.value(field).cursor;
            // Turns the special offsets into a real place: for the 35-character name, -1 means 35
            // and -2 means wherever the child's cursor stood.
            const int place = offset == -1 ? length : offset == -2 ? cursor : offset;
            if (place < length) {
                // Inside the text the piece must hold the place asked about. At the very end there
                // is no character left, so a character piece is empty there, while the other
                // boundaries give the last piece, which must not be empty.
                QVERIFY2(at.start <= place && place < at.end, qPrintable(where));
            } else if (boundary == "CharBoundary") {
                QVERIFY2(at.start == length && at.end == length, qPrintable(where));
            } else {
                QVERIFY2(at.end == length && at.start < length, qPrintable(where));
            }
            // The pieces before and after must meet the one at the offset with no gap or overlap.
            // At the start of the text the piece before is empty, and at its end the piece after
            // is.
            QVERIFY2(
                before.end == at.start || (at.start == 0 && before.end == 0), qPrintable(where));
            QVERIFY2(after.start == at.end || (at.end == length && after.start == length),
                qPrintable(where));
            // These fields hold a single line, so paragraph, line and no boundary must all give
            // the whole text.
            if (boundary != "CharBoundary" && boundary != "WordBoundary"
                && boundary != "SentenceBoundary")
                QCOMPARE(at.text, text);
            // A piece is added only when it starts where the last one stopped, so one that answers
            // for several offsets is added once. Word pieces of "19": offset 0 adds both digits,
            // and offset 1 gives start 0 again, which no longer equals 2.
            if (offset >= 0 && at.start == walked.size())
                walked += at.text;
        }
        // Holds only if the pieces, taken from left to right, cover the text exactly once. A gap
        // leaves the walk stuck and the joined text short.
        QCOMPARE(walked, text);
    }
}

void TestScreenReader::lineEditAnswers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("boundary");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");

    const int end = int(nameInField.size());
    const auto row = [](const char *rule, const char *field, const char *boundary, const char *side,
                         int offset, int start, int end, const QString &text) {
        QTest::newRow(rule) << field << boundary << side << offset << start << end << text;
    };
    // Orca reads a field as the line at its last character.
    row("the line at the last character is the whole name", "cnLineEdit", "LineBoundary", "at",
        end - 1, 0, end, nameInField);
    row("the line at the end is the whole name", "cnLineEdit", "LineBoundary", "at", end, 0, end,
        nameInField);
    row("the word at the end is the last word", "cnLineEdit", "WordBoundary", "at", end, 29, end,
        "Essays");
    row("the sentence at the end is the last sentence", "cnLineEdit", "SentenceBoundary", "at", end,
        29, end, "Essays");
    row("a sentence ends after its full stop and space", "cnLineEdit", "SentenceBoundary", "before",
        end, 0, 29, "Academic Writing \U0001F600, part 2. ");
    row("no character is at the end", "cnLineEdit", "CharBoundary", "at", end, end, end, "");
    row("the character before the end is the last one", "cnLineEdit", "CharBoundary", "before", end,
        end - 1, end, "s");
    // Offset 18 is the second half of the emoji's surrogate pair. The answer must step back to 17
    // and give both halves, or the reader would get a broken character.
    row("an emoji is one character", "cnLineEdit", "CharBoundary", "at", 18, 17, 19, "\U0001F600");
    row("the gap between words is one piece", "cnLineEdit", "WordBoundary", "at", 19, 16, 21,
        " \U0001F600, ");
    row("nothing is before the first word", "cnLineEdit", "WordBoundary", "before", 0, 0, 0, "");
    row("nothing is after the last word", "cnLineEdit", "WordBoundary", "after", end, end, end, "");
    row("the word after the first word is the gap", "cnLineEdit", "WordBoundary", "after", 0, 8, 9,
        " ");
    row("-1 stands for the end", "cnLineEdit", "WordBoundary", "at", -1, 29, end, "Essays");
    // The expected piece 0 to 8 holds only while the child leaves the cursor inside the first
    // word.
    row("-2 stands for the cursor", "cnLineEdit", "WordBoundary", "at", -2, 0, 8, "Academic");
    row("past the end is no piece", "cnLineEdit", "CharBoundary", "at", end + 1, -1, -1, "");
    row("the line at TNU's last digit is the whole total", "tnulineEdit", "LineBoundary", "at", 1,
        0, 2, "19");
    row("the line at the GPA's last digit is the whole GPA", "gpaLineEdit", "LineBoundary", "at", 3,
        0, 4, "4.26");
    // The point between digits does not end a word, whereas in the file name below the point
    // before "tly" does, so the last word there starts at 12.
    row("the GPA is one word", "gpaLineEdit", "WordBoundary", "at", 4, 0, 4, "4.26");
    row("a spin box's value is its editor's word", "courseUnit", "WordBoundary", "at", 1, 0, 1,
        "4");
    row("the word at the end of a file name is its extension", "fileNameEdit", "WordBoundary", "at",
        int(fileNameInDialog.size()), 12, int(fileNameInDialog.size()), "tly");
}

void TestScreenReader::lineEditAnswers()
{
    QFETCH(QString, field);
    QFETCH(QString, boundary);
    QFETCH(QString, side);
    QFETCH(int, offset);
    const TextAnswers &answers = textAnswers();
    QVERIFY2(answers.failure.isEmpty(), qPrintable(answers.failure));
    const QString key = TextAnswers::key(field, boundary, side, offset);
    // Looked up first so that a missing answer fails with its key, instead of being compared as a
    // default Answer.
    QVERIFY2(answers.answers.contains(key), qPrintable(key));
    const Answer answer = answers.answers.value(key);
    QTEST(answer.start, "start");
    QTEST(answer.end, "end");
    QTEST(answer.text, "text");
}

void TestScreenReader::commandsAreAnnounced_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("said");

    // Art, Bio and Chem give 1 * 2 + 2 * 3 + 3 * 4 = 20 points over 6 units, 3.33. Without Chem it
    // is 8 over 3, 2.67.
    const QString totalsOfThree = QStringLiteral("3 courses, TNU 6, TCP 20, GPA 3.33.");
    const QString totalsOfTwo = QStringLiteral("2 courses, TNU 3, TCP 8, GPA 2.67.");
    QTest::newRow("Add says the course added and the totals")
        << QStringList() << "Drama"
        << "pbAdd"
        << "Added Drama, unit 4, grade 5. 4 courses, TNU 10, TCP 40, GPA 4.";
    // Chem, added last, is the course on show when a row starts, so Next goes round to Art and
    // Previous steps back to Bio.
    QTest::newRow("Next says the course on show, round to the first")
        << QStringList() << QString() << "pbNext"
        << "Art, unit 1, grade 2";
    QTest::newRow("Next on an empty book says it has no courses")
        << QStringList { "pbClear" } << QString() << "pbNext"
        << "No courses.";
    QTest::newRow("Previous says the course on show") << QStringList() << QString() << "pbPrev"
                                                      << "Bio, unit 2, grade 3";
    QTest::newRow("Remove says what went, what is on show and the totals")
        << QStringList() << QString() << "pbRemove"
        << "Removed Chem. Showing Art, unit 1, grade 2. " + totalsOfTwo;
    // The two removals beforehand take Chem and then Art, which comes on show after Chem, leaving
    // Bio for the command under test.
    QTest::newRow("Remove of the last course says the book is empty")
        << QStringList { "pbRemove", "pbRemove" } << QString() << "pbRemove"
        << "Removed Bio. No courses.";
    QTest::newRow("Edit says the course taken out and the totals without it")
        << QStringList() << QString() << "pbEdit"
        << "Editing Chem, unit 3, grade 4. " + totalsOfTwo;
    QTest::newRow("Save Edit says the course put back and the totals")
        << QStringList { "pbEdit" } << QString() << "pbSaveEdit"
        << "Saved the edit of Chem, unit 3, grade 4. " + totalsOfThree;
    QTest::newRow("Clear All says the book is empty") << QStringList() << QString() << "pbClear"
                                                      << "Cleared the book. No courses.";
}

// Each command pressed through the accessibility interface is heard as a
// notification shown, wherever the focus is.
void TestScreenReader::commandsAreAnnounced()
{
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(QString, said);
    // A reference and not a copy, so it sees what the listener adds while the test waits.
    const QStringList &spoken = listener->spoken;
    for (const Course &course :
        { Course { "Art", 1, 2 }, Course { "Bio", 2, 3 }, Course { "Chem", 3, 4 } })
        driver->addCourse(course);
    // Announcements can come after the call that caused them, so the test waits for the third
    // course's before it starts counting. value() gives an empty string for index -1 where last()
    // would fail on an empty list.
    QTRY_COMPARE(spoken.value(spoken.size() - 1),
        QStringLiteral("Added Chem, unit 3, grade 4. 3 courses, TNU 6, TCP 20, GPA 3.33."));
    for (const QString &first : before) {
        // Waits for each preparing click to be announced, so that a late message is not taken for
        // the command's own.
        const qsizetype said = spoken.size();
        driver->click(first);
        QTRY_COMPARE(spoken.size(), said + 1);
    }
    if (!typed.isEmpty())
        driver->typeCourse({ typed, 4, 5 }, NameInput::AccessibleReplace);
    // Counted after the typing, so that only the command can account for the one more announcement
    // expected.
    const qsizetype heard = spoken.size();

    // An accessible press animates the button and clicked follows from a timer, after doAction has
    // returned. Both the click and the announcement are therefore waited for.
    QSignalSpy clicked(driver->button(command), &QPushButton::clicked);
    doAction(driver->button(command), QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicked.count(), 1);
    QTRY_COMPARE(spoken.size(), heard + 1);
    QCOMPARE(spoken.last(), said);
    driver->verifyBookInvariants();
}

// Out of sight, Save Edit is out of reach: pressed after an edit ended, it
// would put the course back a second time.
void TestScreenReader::hiddenSaveEditOffersNothing()
{
    driver->addCourse({ "Art", 1, 2 });
    driver->click("pbEdit");
    QAccessibleInterface *saveEdit =
        QAccessible::queryAccessibleInterface(driver->button("pbSaveEdit"));
    // Shows that Save Edit can be pressed during an edit, so the empty action list at the end is
    // due to the button being hidden and not to it never having offered a press.
    QVERIFY(!saveEdit->state().disabled);
    QVERIFY(saveEdit->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    driver->click("pbSaveEdit");
    // The interface fetched during the edit is asked again, as a screen reader that holds on to
    // the object would do. It must report the button's present state.
    QVERIFY(saveEdit->state().invisible);
    QVERIFY(saveEdit->state().disabled);
    QCOMPARE(saveEdit->actionInterface()->actionNames(), QStringList());
}

// Makes a full QApplication, which the widgets and their accessible objects need.
QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
