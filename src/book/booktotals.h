// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKTOTALS_H
#define TALLYRA_BOOKTOTALS_H

#include "coursebook.h"
#include "totalstext.h"

namespace Tallyra {

// The totals as the window keeps them: 32-bit sums of the units and of unit
// times grade, the GPA their quotient in double, 0 without units.
struct BookTotals
{
    int tnu = 0;
    int tcp = 0;
    double gpa = 0;
};

BookTotals bookTotals(const strPairMap_t &book);

// Adds one course to the two sums; a negated unit takes it out again.
void addToTotals(int &tnu, int &tcp, int unit, int grade);

// tcp / tnu in double, or 0 when tnu is 0, as the window divides.
double gpaOf(qint64 tcp, qint64 tnu);

TotalsText totalsText(const BookTotals &totals);

// The bounds of every total some of the courses added can form: any
// subset's sum lies between the sum of the negative parts and the sum of
// the positive ones. The bound is symmetric so negating stays in range too.
class TotalsRange
{
public:
    // Whether the totals still stay inside the 32-bit range with the course.
    bool add(const QPair<int, int> &course);
    // The same for every course of the book; the parts only grow, so the
    // first course past the bound settles it.
    bool add(const strPairMap_t &book);

private:
    qint64 m_unitsUp = 0;
    qint64 m_unitsDown = 0;
    qint64 m_pointsUp = 0;
    qint64 m_pointsDown = 0;
};

// Whether every total the window can form from the book, whatever courses it
// later removes or takes out for editing, stays inside the 32-bit range.
bool totalsStayInRange(const strPairMap_t &book);
// The same for the book with one more course.
bool totalsStayInRange(const strPairMap_t &book, const QPair<int, int> &course);

} // namespace Tallyra

#endif // TALLYRA_BOOKTOTALS_H
