// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREE_H
#define TALLYRA_DEGREE_H

#include "booktotals.h"
#include "coursebook.h"
#include "degreerules.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace Tallyra {

// One semester of a degree: a course book and the file it was read from.
struct Semester
{
    QString file;
    strPairMap_t book;
};

// A semester's own totals, and the degree's after it under the retake rule.
struct SemesterFigures
{
    QString file;
    int courses = 0;
    BookTotals own;
    BookTotals cumulative;
    QSet<QString> replacedLater; // its course names a later semester takes again, under latest
};

struct DegreeFigures
{
    QList<SemesterFigures> semesters;
    BookTotals totals; // after the last semester
};

// Whether every total the degree can form, under either rule and with any
// courses left out, stays inside the 32-bit range, as a single book's must.
bool degreeTotalsStayInRange(const QList<Semester> &semesters);

// A semester refused from a degree, and why.
struct SemesterRefusal
{
    QString file;
    QString reason;
};

// The first semester whose book, with the books before it, takes the totals
// out of range; nothing when they all stay in it.
std::optional<SemesterRefusal> semesterOutOfRange(const QList<Semester> &semesters);

// A degree's figures built a semester at a time, so that no book need be kept
// once it is added: what the figures need of it is its totals, and under
// latest, or when the latest attempts are asked for, its course names. Time
// and memory grow with the books added, not with their square.
class DegreeTally
{
public:
    enum class Keep { Totals, LatestAttempts };

    explicit DegreeTally(RetakeRule rule, Keep keep = Keep::Totals);

    // Why the book cannot join the degree, or nothing when it can: a unit or
    // grade outside 0 to 5, of which no class can come, or totals that with
    // the books before it grow out of range.
    QString refusal(const strPairMap_t &book) const;
    // Whether the book, with the books before it, keeps every total in range.
    bool staysInRange(const strPairMap_t &book) const;
    // The next semester, whatever its units and grades; it must keep the
    // totals in range.
    void add(const QString &file, const strPairMap_t &book);

    // The semesters' figures in their order: under all every course of every
    // semester counts; under latest a name that comes again in a later
    // semester replaces its earlier attempts. Within one semester every
    // course counts, a name held twice too, as in a book's own totals.
    const DegreeFigures &figures() const { return m_figures; }
    // The courses that count under the rule: every course of every semester,
    // or under latest each name's courses in the last semester holding it.
    int coursesCounted() const { return m_courses; }
    // Kept only when asked for: each name's courses in the last semester
    // holding it, and that semester's file.
    const strPairMap_t &latestAttempts() const { return m_latestCourses; }
    QString latestFile(const QString &name) const;

private:
    // A name's attempt in one semester: the sums of its courses there.
    struct Attempt
    {
        int semester = 0;
        int courses = 0;
        int tnu = 0;
        int tcp = 0;
    };

    void addAttempt(const QString &name, const Attempt &attempt, strPairMap_t::const_iterator first,
        strPairMap_t::const_iterator end);

    RetakeRule m_rule;
    Keep m_keep;
    TotalsRange m_range;
    DegreeFigures m_figures;
    int m_courses = 0;
    QHash<QString, Attempt> m_latest;
    strPairMap_t m_latestCourses;
};

// The figures, courses and latest attempts of semesters held together.
DegreeFigures degreeFigures(const QList<Semester> &semesters, RetakeRule rule);
int coursesCounted(const QList<Semester> &semesters, RetakeRule rule);
strPairMap_t latestAttempts(const QList<Semester> &semesters);

// The units of the courses that count under the rule, summed per grade point,
// from grade 0 to the top grade.
QList<qint64> unitsPerGrade(const QList<Semester> &semesters, RetakeRule rule);

} // namespace Tallyra

#endif // TALLYRA_DEGREE_H
