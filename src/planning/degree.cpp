// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degree.h"

#include "courserules.h"
#include "translation.h"

namespace Tallyra {

namespace {

// Adds up a degree one semester at a time and corrects its totals as courses are taken again.
// DegreeTally holds the running state: add counts the whole book first, then addAttempt takes the
// earlier attempt at a name back out under latest. Callers ask refusal or staysInRange before add,
// which reports no range failure. Most of the free functions run their semesters through a
// temporary tally.
QString outOfRangeReason()
{
    return translated("with the books before it, the totals grow beyond what can be counted");
}

// Past the courses of the name at it.
strPairMap_t::const_iterator endOfName(
    strPairMap_t::const_iterator it, strPairMap_t::const_iterator end)
{
    // The key is read before the loop tests for the end, so it must point at a course.
    const QString &name = it.key();
    while (it != end && it.key() == name)
        ++it;
    return it;
}

} // namespace

bool degreeTotalsStayInRange(const QList<Semester> &semesters)
{
    return !semesterOutOfRange(semesters);
}

std::optional<SemesterRefusal> semesterOutOfRange(const QList<Semester> &semesters)
{
    TotalsRange range;
    for (const Semester &semester : semesters) {
        if (!range.add(semester.book))
            return SemesterRefusal { semester.file, outOfRangeReason() };
    }
    return std::nullopt;
}

DegreeTally::DegreeTally(RetakeRule rule, Keep keep)
    : m_rule(rule)
    , m_keep(keep)
{ }

QString DegreeTally::refusal(const strPairMap_t &book) const
{
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        if (const QString problem = valuesProblem(it.key(), it.value()); !problem.isEmpty())
            return problem;
    }
    return staysInRange(book) ? QString() : outOfRangeReason();
}

bool DegreeTally::staysInRange(const strPairMap_t &book) const
{
    // The trial addition goes to a copy, so asking about a book leaves the tally as it was.
    TotalsRange range = m_range;
    return range.add(book);
}

void DegreeTally::add(const QString &file, const strPairMap_t &book)
{
    m_range.add(book);
    const int index = int(m_figures.semesters.size());
    const BookTotals own = bookTotals(book);
    m_figures.semesters.append({ file, int(book.size()), own, {}, {} });
    BookTotals &totals = m_figures.totals;
    totals.tnu += own.tnu;
    totals.tcp += own.tcp;
    m_courses += int(book.size());
    // Under all with only totals kept, names are not recorded, and latestFile then finds none.
    if (m_rule == RetakeRule::Latest || m_keep == Keep::LatestAttempts) {
        for (auto it = book.cbegin(); it != book.cend();) {
            const auto end = endOfName(it, book.cend());
            Attempt attempt { index, 0, 0, 0 };
            for (auto course = it; course != end; ++course) {
                ++attempt.courses;
                addToTotals(attempt.tnu, attempt.tcp, course.value().first, course.value().second);
            }
            addAttempt(it.key(), attempt, it, end);
            it = end;
        }
    }
    // The GPA waits for the loop, because addAttempt may have lowered the totals.
    totals.gpa = gpaOf(totals.tcp, totals.tnu);
    m_figures.semesters.last().cumulative = totals;
}

void DegreeTally::addAttempt(const QString &name, const Attempt &attempt,
    strPairMap_t::const_iterator first, strPairMap_t::const_iterator end)
{
    const auto earlier = m_latest.constFind(name);
    // Only the last attempt has to come out, as those before it left when it was added. With an
    // earlier attempt of tnu 3 and tcp 6 and a new one of 3 and 15, the totals go from 3 and 6 to
    // 6 and 21, then to 3 and 15.
    if (earlier != m_latest.cend() && m_rule == RetakeRule::Latest) {
        m_figures.totals.tnu -= earlier->tnu;
        m_figures.totals.tcp -= earlier->tcp;
        m_courses -= earlier->courses;
        m_figures.semesters[earlier->semester].replacedLater.insert(name);
    }
    if (m_keep == Keep::LatestAttempts) {
        // All courses of the earlier semester go first, so a name held twice in this one keeps
        // both and nothing older.
        m_latestCourses.remove(name);
        for (auto course = first; course != end; ++course)
            m_latestCourses.insert(name, course.value());
    }
    m_latest.insert(name, attempt);
}

QString DegreeTally::latestFile(const QString &name) const
{
    const auto attempt = m_latest.constFind(name);
    return attempt == m_latest.cend() ? QString() : m_figures.semesters.at(attempt->semester).file;
}

namespace {

DegreeTally tallyOf(const QList<Semester> &semesters, RetakeRule rule,
    DegreeTally::Keep keep = DegreeTally::Keep::Totals)
{
    DegreeTally tally(rule, keep);
    for (const Semester &semester : semesters)
        tally.add(semester.file, semester.book);
    return tally;
}

} // namespace

DegreeFigures degreeFigures(const QList<Semester> &semesters, RetakeRule rule)
{
    return tallyOf(semesters, rule).figures();
}

int coursesCounted(const QList<Semester> &semesters, RetakeRule rule)
{
    return tallyOf(semesters, rule).coursesCounted();
}

strPairMap_t latestAttempts(const QList<Semester> &semesters)
{
    return tallyOf(semesters, RetakeRule::All, DegreeTally::Keep::LatestAttempts).latestAttempts();
}

QList<qint64> unitsPerGrade(const QList<Semester> &semesters, RetakeRule rule)
{
    // The grade is the index, so it must lie from 0 to topGrade; courses of 3 and 2 units at grade
    // 5 make units[5] 5.
    QList<qint64> units(topGrade + 1, 0);
    const auto count = [&units](const strPairMap_t &courses) {
        for (const QPair<int, int> &course : courses)
            units[course.second] += course.first;
    };
    if (rule == RetakeRule::Latest) {
        count(latestAttempts(semesters));
    } else {
        for (const Semester &semester : semesters)
            count(semester.book);
    }
    return units;
}

} // namespace Tallyra
