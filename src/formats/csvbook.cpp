// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "csvbook.h"

#include "translation.h"

#include "bookfile.h"
#include "courserules.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <optional>

namespace Tallyra {

namespace {

// Turns CSV records into the bytes of a course book, and a book back into CSV. importCsv hands a
// CsvReader to importRecords as its source, and each record goes to a BookBuilder, which first
// searches for a header or a course, then takes courses until a summary row. The builder gathers
// them in a CourseList, which sorts them to find repeated names and then writes the book in that
// order. Errors carry the line they belong to, and a repeated name found among the courses taken
// so far is reported before a later failure. bookCsv goes the other way, under the header declared
// here.
const QStringList header { QStringLiteral("name"), QStringLiteral("unit"),
    QStringLiteral("grade") };

// The values index knownHeaders, CsvImport's columns and m_columns alike, so all of them must keep
// the order name, unit, grade; ColumnCount is their size.
enum Column { NameColumn, UnitColumn, GradeColumn, ColumnCount };

QString columnWord(int column)
{
    switch (column) {
    case NameColumn:
        return translated("name");
    case UnitColumn:
        return translated("unit");
    default:
        return translated("grade");
    }
}

// What a header may call each column, the likeliest first: where a header
// has two of them, the earlier wins, so the grade point beats a letter grade.
const std::array<QStringList, ColumnCount> knownHeaders {
    QStringList { QStringLiteral("name"), QStringLiteral("course name"),
        QStringLiteral("course title"), QStringLiteral("title"), QStringLiteral("course"),
        QStringLiteral("subject") },
    QStringList { QStringLiteral("unit"), QStringLiteral("units"), QStringLiteral("unit(s)"),
        QStringLiteral("credit unit"), QStringLiteral("credit units"),
        QStringLiteral("credit unit(s)"), QStringLiteral("cu"), QStringLiteral("credit"),
        QStringLiteral("credits") },
    QStringList { QStringLiteral("grade point"), QStringLiteral("grade points"),
        QStringLiteral("grade point(s)"), QStringLiteral("gp"), QStringLiteral("grade"),
        QStringLiteral("point"), QStringLiteral("points"), QStringLiteral("point(s)") },
};

// Header names compare in any letter case and spacing.
QString headerKey(const QString &text)
{
    // simplified trims the ends and makes each run of spaces inside one space, so "  Credit
    // Unit" becomes "credit unit". The names in knownHeaders have to be written in this form to be
    // found.
    return text.simplified().toCaseFolded();
}

// One known name is enough, so a header that lacks a column still counts as one and can be told
// what is missing.
bool namesKnownColumn(const QStringList &fields)
{
    for (const QString &field : fields) {
        for (const QStringList &names : knownHeaders) {
            if (names.contains(headerKey(field)))
                return true;
        }
    }
    return false;
}

// "3.0" or "3,00" as "3": spreadsheets show whole numbers with zero decimals.
QStringView withoutZeroDecimals(QStringView text)
{
    // Only the first point or comma is looked for, and all after it must be zeros: "4,00" gives
    // "4", while "3.5" and "3.0.0" come back whole.
    const auto isPoint = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    const auto point = std::find_if(text.begin(), text.end(), isPoint);
    if (point == text.end()
        || !std::all_of(point + 1, text.end(), [](QChar c) { return c == QLatin1Char('0'); }))
        return text;
    return text.left(point - text.begin());
}

std::optional<int> valueOf(QStringView text)
{
    return courseValue(withoutZeroDecimals(text));
}

// Zero decimals are dropped for the first try only; the second is there for its message, so the
// caller gets false whatever it does.
bool readValue(QStringView text, const QString &what, int &value, QString &error)
{
    if (const std::optional<int> parsed = valueOf(text)) {
        value = *parsed;
        return true;
    }
    // Fails too, with the value quoted as it was written.
    parseCourseValue(text, what, value, error);
    return false;
}

// Compares without regard to case and takes the first match, so in a list with two entries for a
// letter the earlier one counts.
std::optional<int> letterGrade(QStringView text, const LetterGrades &grades)
{
    for (const LetterGrade &letter : grades) {
        if (text.compare(letter.letter, Qt::CaseInsensitive) == 0)
            return letter.grade;
    }
    return std::nullopt;
}

// The letter is looked up before any message is made: most grades in a
// registry's sheet are letters.
std::optional<int> gradeOf(QStringView text, const LetterGrades &grades)
{
    // A number is tried before the letters, and a text that starts with a digit is not looked up
    // as a letter, so "3.5" has no grade here and readGrade can report it as a bad number.
    if (const std::optional<int> value = valueOf(text))
        return value;
    if (!text.isEmpty() && text.front().isDigit())
        return std::nullopt;
    return letterGrade(text, grades);
}

bool isNumber(const QString &text)
{
    bool number = false;
    text.toDouble(&number);
    // Spreadsheets may write a decimal comma, so "3,5" is tried again as "3.5". The replacement is
    // made on a copy, as text is the caller's.
    if (!number)
        QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    return number;
}

// What --grades could take as a letter.
bool couldBeALetter(QStringView text)
{
    // The comma and the equals sign are what divides and joins the entries of --grades, as in the
    // hint readGrade builds, so a text with either could not be added there.
    return !text.isEmpty() && !isNumber(text.toString()) && !text.contains(QLatin1Char(','))
        && !text.contains(QLatin1Char('='));
}

// A text that is no grade gets one of three messages: "3.5" the one for a bad number, "Pass" a
// hint to add Pass=N to --grades, and an empty field or "-1" just the plain sentence, as neither
// could be a letter.
bool readGrade(QStringView text, const LetterGrades &grades, int &grade, QString &error)
{
    if (const std::optional<int> value = gradeOf(text, grades)) {
        grade = *value;
        return true;
    }
    // gradeOf has already failed to read this text as a number, so readValue fails here too and is
    // called for its reason.
    if (!text.isEmpty() && text.front().isDigit())
        return readValue(text, translated("grade"), grade, error);
    const QString notAGrade =
        translated("the grade \"%1\" is neither a whole number from %2 to %3 nor a letter of "
                   "the grades %4")
            .arg(text, QString::number(lowestValue), QString::number(topGrade),
                letterGradesText(grades));
    error = couldBeALetter(text)
        ? translated("%1; if it is a letter of your school's, add it with its grade point N, as "
                     "in --grades '%2'")
              .arg(notAGrade,
                  letterGradesText(grades) + QLatin1Char(',') + text.toString()
                      + QStringLiteral("=N"))
        : notAGrade;
    return false;
}

// What a registry writes under its courses: the totals, the GPA.
bool isSummaryLabel(const QString &text)
{
    static const QStringList labels { QStringLiteral("total"), QStringLiteral("totals"),
        QStringLiteral("gpa"), QStringLiteral("cgpa"), QStringLiteral("tnu"), QStringLiteral("tcp"),
        QStringLiteral("summary") };
    QString label = headerKey(text);
    // "Total:" and "Total :" both end as "total", the second because of the trim after the colon
    // is gone. The whole text must match, so a course called "Total Quality" is not taken for a
    // summary.
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return labels.contains(label.trimmed());
}

QStringList fieldTexts(const CsvRecord &record)
{
    QStringList fields;
    fields.reserve(record.fields.size());
    for (const QByteArray &field : record.fields)
        fields.append(QString::fromUtf8(field));
    return fields;
}

QStringList nonEmpty(const QStringList &fields)
{
    QStringList kept;
    for (const QString &field : fields) {
        if (!field.isEmpty())
            kept.append(field);
    }
    return kept;
}

// A row of three or more words and no number, as a header is.
bool looksLikeHeader(const QStringList &fields)
{
    const QStringList cells = nonEmpty(fields);
    // Empty cells are left out of the count, so a title alone in a wide row does not reach three.
    // One number is enough to rule a row out, as a course with a wrong grade still has its unit.
    return cells.size() >= ColumnCount && std::none_of(cells.cbegin(), cells.cend(), isNumber);
}

QString unknownHeader(const QStringList &fields)
{
    const QStringList cells = nonEmpty(fields);
    QStringList quoted;
    for (const QString &cell : cells)
        quoted.append(QLatin1Char('"') + cell + QLatin1Char('"'));
    // With exactly three cells the hint can be used as it stands: Module, Size and Mark give
    // --columns 'Module,Size,Mark', right if they are in the order name, unit, grade. With more
    // cells there is no telling which three are meant.
    const QString columns = cells.size() == ColumnCount ? cells.join(QLatin1Char(','))
                                                        : QStringLiteral("NAME,UNIT,GRADE");
    // Both texts go in with one call of arg, so a "%2" inside a cell is not taken for a place to
    // fill.
    return translated("this looks like a header, of the columns %1, but names no name, unit "
                      "and grade columns import knows; name them with --columns '%2'")
        .arg(quoted.join(QStringLiteral(", ")), columns);
}

// The courses in file order; sorted once at the end, which is far cheaper
// than keeping a tree in order as they come.
class CourseList
{
public:
    void add(qint64 line, const QString &name, int unit, int grade)
    {
        m_courses.append({ line, name, unit, grade });
    }

    // The first line whose name an earlier line has, and why.
    std::optional<CsvError> firstRepeat()
    {
        // Sorting puts equal names side by side, so comparing neighbours is enough. It also leaves
        // the list in the order bookBytes relies on.
        sortByName();
        std::optional<CsvError> first;
        for (qsizetype i = 1; i < m_courses.size(); ++i) {
            // Lines rise within a name, so a name's first repeat follows its first line.
            const Course &course = m_courses.at(i);
            const Course &before = m_courses.at(i - 1);
            if (course.name != before.name || (first && first->line < course.line))
                continue;
            first = CsvError { course.line,
                translated("the name \"%1\" is on line %2 already, and the window holds each "
                           "name once")
                    .arg(course.name, QString::number(before.line)) };
        }
        return first;
    }

    // After firstRepeat found none.
    QByteArray bookBytes(qint64 size) const
    {
        // The size is the sum BookBuilder kept while adding, the empty book's size included. The
        // list must be sorted by now, and it is handed over from the last name to the first.
        BookWriter writer(quint32(m_courses.size()), size);
        for (auto it = m_courses.crbegin(); it != m_courses.crend(); ++it)
            writer.add(it->name, qMakePair(it->unit, it->grade));
        return writer.bytes();
    }

private:
    // The line serves the message about a repeat and settles the order of equal names; it does not
    // go into the book.
    struct Course
    {
        qint64 line;
        QString name;
        int unit;
        int grade;
    };

    // In the map's key order, a name's lines in file order.
    void sortByName()
    {
        // The comparison minds case, so "Algebra" and "algebra" are two names. std::sort does not
        // keep equal elements in order, hence the line as the second key.
        std::sort(m_courses.begin(), m_courses.end(), [](const Course &a, const Course &b) {
            const int order = a.name.compare(b.name);
            return order < 0 || (order == 0 && a.line < b.line);
        });
    }

    QList<Course> m_courses;
};

// Finds the header among the rows before the first course, then takes the
// courses until a summary row ends them.
class BookBuilder
{
public:
    // Keeps a reference to how, which must outlive the builder. notes may be null, and then no
    // notes are made.
    BookBuilder(const CsvImport &how, QList<CsvError> *notes)
        : m_how(how)
        , m_notes(notes)
    { }

    // Continue asks for the next record, Stop means the courses are complete and finish comes
    // next, and Fail means error is filled in.
    enum Step { Continue, Stop, Fail };

    Step add(const CsvRecord &record, CsvError &error)
    {
        // The line is set before anything is known to be wrong, so the methods below need only
        // give the reason. After Continue or Stop the contents of error mean nothing.
        error.line = record.line;
        if (m_state == Courses)
            return takeCourse(record, error);
        if (m_state == Searching)
            return search(record, error);
        return Stop;
    }

    // The error to give for a failure on its line: a repeated name on an
    // earlier line comes first.
    CsvError firstFailure(const CsvError &failure)
    {
        if (failure.line == 0)
            return failure;
        return m_courses.firstRepeat().value_or(failure);
    }

    bool finish(QByteArray &book, CsvError &error)
    {
        // Still searching with a failure means no row was a full header or an acceptable course.
        // Still searching without one means there was no row at all, and that gives a book without
        // courses.
        if (m_state == Searching && m_searchFailure) {
            error = *m_searchFailure;
            return false;
        }
        if (const auto repeat = m_courses.firstRepeat()) {
            error = *repeat;
            return false;
        }
        book = m_courses.bookBytes(m_size);
        return true;
    }

private:
    // The state only moves forward: Searching until a header or a course is found, Courses until a
    // summary row, then Ended.
    enum State { Searching, Courses, Ended };

    Step search(const CsvRecord &record, CsvError &error)
    {
        const QStringList fields = fieldTexts(record);
        if (isHeader(fields)) {
            QString reason;
            // A header that lacks a column may already have changed part of m_columns. That cannot
            // lead to a wrong course, as the failure remembered next is dropped only by a header
            // that sets all three.
            if (findColumns(fields, reason))
                return takeHeader(record.line);
            rememberFailure(record.line, fields, reason);
        } else if (addCourse(record, error)) {
            m_state = Courses;
            return m_searchFailure ? failWith(*m_searchFailure, error) : Continue;
        } else {
            rememberFailure(record.line, fields, error.reason);
        }
        ++m_rowsAbove;
        return Continue;
    }

    Step takeHeader(qint64 line)
    {
        m_state = Courses;
        // The rows above the header are now known to be titles or the like, so what was wrong with
        // them no longer matters; the note tells the user they were left out.
        m_searchFailure.reset();
        if (m_rowsAbove > 0)
            note(line, translated("taken as the header; the rows above it are left out"));
        return Continue;
    }

    // A header that names columns but not all three says so before a header
    // of unknown words, and that before a row that is no course.
    void rememberFailure(qint64 line, const QStringList &fields, const QString &reason)
    {
        // The lower the rank, the more the message helps. With --columns given each row is tested
        // against those names, so all failures rank 0 and the first one stays.
        const int rank = !m_how.columns.isEmpty() || namesKnownColumn(fields) ? 0
            : looksLikeHeader(fields)                                         ? 1
                                                                              : 2;
        // On an equal rank the earlier row stays. A title "Spring term" (2) gives way to a row
        // "Module,Size,Mark" (1), and that to a row with "Unit" but no grade column (0).
        if (m_searchFailure && rank >= m_searchFailureRank)
            return;
        m_searchFailure = CsvError { line, rank == 1 ? unknownHeader(fields) : reason };
        m_searchFailureRank = rank;
    }

    Step takeCourse(const CsvRecord &record, CsvError &error)
    {
        // A totals row often leaves its first cells empty, as in ",Total,18", so the label is
        // looked for in the first cell that holds something.
        const QByteArray &first = firstNonEmptyField(record);
        if (isSummaryLabel(QString::fromUtf8(first))) {
            m_state = Ended;
            note(record.line,
                translated("\"%1\" ends the courses; this row and those after it are left out")
                    .arg(QString::fromUtf8(first)));
            // Nothing after this row is asked for, so faulty text further down does not fail the
            // import.
            return Stop;
        }
        return addCourse(record, error) ? Continue : Fail;
    }

    static Step failWith(const CsvError &failure, CsvError &error)
    {
        error = failure;
        return Fail;
    }

    static const QByteArray &firstNonEmptyField(const CsvRecord &record)
    {
        // Static because a reference is returned, which must still be valid when the record has no
        // field to refer to. Otherwise it is valid as long as the record is.
        static const QByteArray none;
        for (const QByteArray &field : record.fields) {
            if (!field.isEmpty())
                return field;
        }
        return none;
    }

    void note(qint64 line, const QString &text)
    {
        if (m_notes)
            m_notes->append({ line, text });
    }

    // A row of known names whose second and third fields are a unit and a
    // grade is a course named like a column.
    bool isHeader(const QStringList &fields) const
    {
        // With the columns named by the user, each row is a possible header until one has all
        // three; no row is tried as a course before that.
        if (!m_how.columns.isEmpty())
            return true;
        if (!namesKnownColumn(fields))
            return false;
        // The default places of unit and grade are tested: "Title,3,4" is a course,
        // "Title,Units,Grade" a header. A row of fewer than three fields could not be a course, so
        // it goes on as a header and findColumns says what it lacks.
        return fields.size() < 3 || !valueOf(fields.at(1)) || !gradeOf(fields.at(2), m_how.grades);
    }

    bool findColumns(const QStringList &fields, QString &error)
    {
        for (int column = 0; column < ColumnCount; ++column) {
            const bool found = m_how.columns.isEmpty() ? findKnownColumn(fields, column, error)
                                                       : findNamedColumn(fields, column, error);
            if (!found)
                return false;
        }
        return true;
    }

    bool findNamedColumn(const QStringList &fields, int column, QString &error)
    {
        const QString &name = m_how.columns.at(column);
        QList<qsizetype> matches;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Both sides go through headerKey, so the user's "credit unit" finds "Credit  Unit".
            if (headerKey(fields.at(i)) == headerKey(name))
                matches.append(i);
        }
        // Two columns of one name are refused, as picking either could import the wrong values.
        if (matches.size() == 1) {
            m_columns.at(column) = matches.first();
            return true;
        }
        error = matches.isEmpty() ? translated("the header has no column \"%1\"").arg(name)
                                  : translated("the header has two columns \"%1\"").arg(name);
        return false;
    }

    bool findKnownColumn(const QStringList &fields, int column, QString &error)
    {
        const QStringList &names = knownHeaders.at(column);
        // Starts one past the last rank, so the first known name is accepted whatever its place in
        // the list.
        qsizetype best = names.size();
        QList<qsizetype> matches;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const qsizetype rank = names.indexOf(headerKey(fields.at(i)));
            if (rank < 0 || rank > best)
                continue;
            // A better name throws out the matches so far, and an equal one joins them. In
            // "Grade,Grade Point" the first has rank 4 and the second rank 0, so the second is the
            // one match; "Grade,Grade" leaves two, which is an error.
            if (rank < best)
                matches.clear();
            best = rank;
            matches.append(i);
        }
        if (matches.size() == 1) {
            m_columns.at(column) = matches.first();
            return true;
        }
        error = matches.isEmpty()
            ? translated("the header has no %1 column (%2); name the columns with --columns "
                         "NAME,UNIT,GRADE")
                  .arg(columnWord(column), names.join(QStringLiteral(", ")))
            : translated("the header has two %1 columns, \"%2\" and \"%3\"; choose with "
                         "--columns NAME,UNIT,GRADE")
                  .arg(columnWord(column), fields.at(matches.at(0)), fields.at(matches.at(1)));
        return false;
    }

    bool addCourse(const CsvRecord &record, CsvError &error)
    {
        // All three places are checked before a field is read, as a row may be shorter than the
        // header and at needs an index within the list. The message counts fields from 1. Fields
        // beyond the three are ignored.
        for (int column = 0; column < ColumnCount; ++column) {
            if (m_columns.at(column) >= record.fields.size()) {
                error.reason = translated("the record ends before field %1, the %2")
                                   .arg(m_columns.at(column) + 1)
                                   .arg(columnWord(column));
                return false;
            }
        }
        const QString name = QString::fromUtf8(record.fields.at(m_columns.at(NameColumn)));
        error.reason = nameProblem(name);
        if (!error.reason.isEmpty())
            return false;
        int unit = 0, grade = 0;
        // The unit is read first and a failure there skips the grade, so error.reason belongs to
        // the first bad field.
        if (!readValue(QString::fromUtf8(record.fields.at(m_columns.at(UnitColumn))),
                translated("unit"), unit, error.reason)
            || !readGrade(QString::fromUtf8(record.fields.at(m_columns.at(GradeColumn))),
                m_how.grades, grade, error.reason))
            return false;
        // The size is counted before the course is added, so the list does not grow past what a
        // book file may hold, however long the input is.
        m_size += BookWriter::courseSize(name);
        if (m_size > maxBookFileSize) {
            error.reason = translated("the course book would be larger than the %1 MiB a "
                                      "course book file can have")
                               .arg(maxBookFileSize / (1024 * 1024));
            return false;
        }
        m_courses.add(record.line, name, unit, grade);
        return true;
    }

    const CsvImport &m_how;
    QList<CsvError> *m_notes;
    State m_state = Searching;
    qint64 m_rowsAbove = 0;
    // Set while some row above is unexplained; the rank beside it has meaning only then.
    std::optional<CsvError> m_searchFailure;
    int m_searchFailureRank = 0;
    // The places for a file without a header: name, unit and grade as the first three fields.
    std::array<qsizetype, ColumnCount> m_columns { 0, 1, 2 };
    CourseList m_courses;
    qint64 m_size = BookWriter::emptySize;
};

} // namespace

bool parseCsvSeparator(const QString &text, char &separator, QString &error)
{
    if (text == QStringLiteral(",")) {
        separator = commaSeparator;
    } else if (text == QStringLiteral(";")) {
        separator = semicolonSeparator;
    } else if (text == QStringLiteral("\t")
        || text.compare(QStringLiteral("tab"), Qt::CaseInsensitive) == 0) {
        separator = tabSeparator;
    } else {
        error = translated("\"%1\" is not one of , ; tab").arg(text);
        return false;
    }
    return true;
}

bool parseCsvColumns(const QString &text, QStringList &columns, QString &error)
{
    QStringList names;
    for (const QString &name : text.split(QLatin1Char(',')))
        names.append(name.trimmed());
    // An empty QString equals a null one, so this also catches names that were blank before the
    // trim, as in "Title,,GP".
    if (names.size() != ColumnCount || names.contains(QString())) {
        error = translated("\"%1\" is not three header names NAME,UNIT,GRADE").arg(text);
        return false;
    }
    for (qsizetype i = 1; i < names.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            // Compared as findNamedColumn compares them: "Unit" and "unit" would both find the
            // same column, and one field would serve twice.
            if (headerKey(names.at(i)) == headerKey(names.at(j))) {
                error = translated("the column \"%1\" is named twice").arg(names.at(i));
                return false;
            }
        }
    }
    columns = names;
    return true;
}

bool bookCsv(const strPairMap_t &book, QByteArray &csv, QString &error, ByteOrderMark mark)
{
    // Checked before anything is built: toUtf8 would put a substitute in place of what it cannot
    // encode, and the name would be changed without a word. On failure csv is left as it was.
    error = namesUtf8CannotHold(book);
    if (!error.isEmpty())
        return false;
    QString text = csvStart(mark) + csvRecord(header);
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        text += csvRecord(
            { it.key(), QString::number(it.value().first), QString::number(it.value().second) });
    }
    csv = text.toUtf8();
    return true;
}

bool importRecords(const RecordSource &next, const CsvImport &how, QByteArray &book,
    CsvError &error, QList<CsvError> *notes)
{
    // Cleared first, so after a failure the caller does not hold an earlier book.
    book.clear();
    BookBuilder builder(how, notes);
    CsvRecord record;
    for (;;) {
        switch (next(record, error)) {
        case CsvReader::Record:
            switch (builder.add(record, error)) {
            // Here continue belongs to the for loop and asks for the next record, while the break
            // under Fail leaves just the inner switch and falls into the handling of a failed
            // read, so both kinds of failure go through firstFailure.
            case BookBuilder::Continue:
                continue;
            case BookBuilder::Stop:
                return builder.finish(book, error);
            case BookBuilder::Fail:
                break;
            }
            [[fallthrough]];
        case CsvReader::Failed:
            error = builder.firstFailure(error);
            return false;
        case CsvReader::End:
            return builder.finish(book, error);
        }
    }
}

bool importCsv(QIODevice &input, const CsvImport &how, QByteArray &book, CsvError &error,
    QList<CsvError> *notes)
{
    CsvReader reader(input, how.separator, how.encoding);
    // The reader is captured by reference, which holds because importRecords calls the source only
    // while it runs.
    return importRecords(
        [&reader](CsvRecord &record, CsvError &failure) { return reader.next(record, failure); },
        how, book, error, notes);
}

} // namespace Tallyra
