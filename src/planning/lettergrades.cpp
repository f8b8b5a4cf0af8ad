// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lettergrades.h"

#include "courserules.h"
#include "translation.h"

namespace Tallyra {

// Holds the letters that stand for grades, reads them from text such as "A=5,B=4", and writes them
// back in the same form. The list's order matters, since letterOf takes the first match.
LetterGrades defaultLetterGrades()
{
    return { { QStringLiteral("A"), 5 }, { QStringLiteral("B"), 4 }, { QStringLiteral("C"), 3 },
        { QStringLiteral("D"), 2 }, { QStringLiteral("E"), 1 }, { QStringLiteral("F"), 0 } };
}

bool parseLetterGrades(const QString &text, LetterGrades &grades, QString &error)
{
    LetterGrades parsed;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList sides = part.split(QLatin1Char('='));
        const QString letter = sides.first().trimmed();
        // Both "A" and "A=5=4" fail on the number of sides, and so does an empty text, which
        // splits into one empty part. The emptiness test must precede front().
        if (sides.size() != 2 || letter.isEmpty() || letter.front().isDigit()) {
            error = translated("\"%1\" is not LETTER=GRADE").arg(part);
            return false;
        }
        int grade = 0;
        if (!parseCourseValue(sides.at(1).trimmed(), translated("grade"), grade, error))
            return false;
        for (const LetterGrade &earlier : parsed) {
            // Letters differing only in case clash, but two letters may share a grade.
            if (earlier.letter.compare(letter, Qt::CaseInsensitive) == 0) {
                error = translated("the letter \"%1\" is given twice").arg(letter);
                return false;
            }
        }
        parsed.append({ letter, grade });
    }
    // Assigned only once every part has passed, so a failure leaves the caller's grades unchanged.
    grades = parsed;
    return true;
}

QString letterGradesText(const LetterGrades &grades)
{
    QStringList parts;
    for (const LetterGrade &letter : grades)
        parts.append(letter.letter + QLatin1Char('=') + QString::number(letter.grade));
    return parts.join(QLatin1Char(','));
}

QString letterOf(const LetterGrades &grades, int grade)
{
    for (const LetterGrade &letter : grades) {
        if (letter.grade == grade)
            return letter.letter;
    }
    return QString();
}

} // namespace Tallyra
