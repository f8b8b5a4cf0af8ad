// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degree.h"

#include "courserules.h"
#include "translation.h"

#include <QHash>

namespace Tallyra {

namespace {

// A name's attempt in one semester: the sums of its courses there.
struct Attempt
{
    int semester = 0;
    int tnu = 0;
    int tcp = 0;
};

// The book's courses summed per name, in name order.
QList<QPair<QString, Attempt>> attemptsIn(const strPairMap_t &book, int semester)
{
    QList<QPair<QString, Attempt>> attempts;
    for (auto it = book.cbegin(); it != book.cend(); ++it) {
        if (attempts.isEmpty() || attempts.constLast().first != it.key())
            attempts.append({ it.key(), Attempt { semester, 0, 0 } });
        Attempt &attempt = attempts.last().second;
        attempt.tnu += it.value().first;
        attempt.tcp += it.value().first * it.value().second;
    }
    return attempts;
}

} // namespace

bool degreeTotalsStayInRange(const QList<Semester> &semesters)
{
    // A course at a time: unite merges all gathered so far into a copy of
    // each book, which made this quadratic in the number of books.
    strPairMap_t all;
    for (const Semester &semester : semesters) {
        for (auto course = semester.book.cbegin(); course != semester.book.cend(); ++course)
            all.insert(course.key(), course.value());
    }
    return totalsStayInRange(all);
}

std::optional<SemesterRefusal> semesterOutOfRange(const QList<Semester> &semesters)
{
    if (degreeTotalsStayInRange(semesters))
        return std::nullopt;
    // Looked for only when one does, since each look is over all the books before it.
    qsizetype count = 1;
    while (degreeTotalsStayInRange(semesters.mid(0, count)))
        ++count;
    return SemesterRefusal { semesters.at(count - 1).file,
        translated("with the books before it, the totals grow beyond what can be counted") };
}

DegreeFigures degreeFigures(const QList<Semester> &semesters, RetakeRule rule)
{
    DegreeFigures figures;
    int tnu = 0, tcp = 0;
    QHash<QString, Attempt> latest;
    for (const Semester &semester : semesters) {
        const int index = int(figures.semesters.size());
        const BookTotals own = bookTotals(semester.book);
        if (rule == RetakeRule::Latest) {
            for (const auto &[name, attempt] : attemptsIn(semester.book, index)) {
                const auto earlier = latest.constFind(name);
                if (earlier != latest.cend()) {
                    tnu -= earlier->tnu;
                    tcp -= earlier->tcp;
                    figures.semesters[earlier->semester].replacedLater.insert(name);
                }
                latest.insert(name, attempt);
            }
        }
        tnu += own.tnu;
        tcp += own.tcp;
        figures.semesters.append(
            { semester.file, int(semester.book.size()), own, { tnu, tcp, gpaOf(tcp, tnu) }, {} });
    }
    figures.totals = { tnu, tcp, gpaOf(tcp, tnu) };
    return figures;
}

int coursesCounted(const QList<Semester> &semesters, RetakeRule rule)
{
    if (rule == RetakeRule::Latest)
        return int(latestAttempts(semesters).size());
    int courses = 0;
    for (const Semester &semester : semesters)
        courses += int(semester.book.size());
    return courses;
}

strPairMap_t latestAttempts(const QList<Semester> &semesters)
{
    strPairMap_t attempts;
    QSet<QString> later;
    for (auto semester = semesters.crbegin(); semester != semesters.crend(); ++semester) {
        for (auto it = semester->book.cbegin(); it != semester->book.cend(); ++it) {
            if (!later.contains(it.key()))
                attempts.insert(it.key(), it.value());
        }
        for (const QString &name : semester->book.uniqueKeys())
            later.insert(name);
    }
    return attempts;
}

QList<qint64> unitsPerGrade(const QList<Semester> &semesters, RetakeRule rule)
{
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
