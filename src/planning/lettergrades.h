// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_LETTERGRADES_H
#define TALLYRA_LETTERGRADES_H

#include <QList>
#include <QString>

namespace Tallyra {

// A letter a spreadsheet may give as a grade, and the grade it stands for.
struct LetterGrade
{
    QString letter;
    int grade = 0;
};
using LetterGrades = QList<LetterGrade>;

// The five-point scale's letters: A=5, B=4, C=3, D=2, E=1, F=0.
LetterGrades defaultLetterGrades();

// Letters from "LETTER=GRADE,...": each letter trimmed, not beginning with a
// digit and given once in any letter case, each grade a whole number from 0
// to 5.
bool parseLetterGrades(const QString &text, LetterGrades &grades, QString &error);

// The letters written as parseLetterGrades reads them.
QString letterGradesText(const LetterGrades &grades);

// The letter the table gives the grade, the first of several; empty where it
// gives none.
QString letterOf(const LetterGrades &grades, int grade);

} // namespace Tallyra

#endif // TALLYRA_LETTERGRADES_H
