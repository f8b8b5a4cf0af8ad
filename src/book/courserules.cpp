// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "courserules.h"

#include "translation.h"

namespace Tallyra {

bool parseCourseValue(QStringView text, const QString &what, int &value, QString &error)
{
    bool digitsOnly = !text.isEmpty() && text.size() <= 3;
    int parsed = 0;
    for (qsizetype i = 0; digitsOnly && i < text.size(); ++i) {
        const QChar c = text.at(i);
        digitsOnly = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        parsed = parsed * 10 + c.digitValue();
    }
    if (!digitsOnly || parsed < lowestValue || parsed > topGrade) {
        error = translated("the %1 \"%2\" is not a whole number from %3 to %4")
                    .arg(what, text, QString::number(lowestValue), QString::number(topGrade));
        return false;
    }
    value = parsed;
    return true;
}

QString valuesProblem(const QString &name, const QPair<int, int> &course)
{
    const auto outside = [](int value) { return value < lowestValue || value > topGrade; };
    if (!outside(course.first) && !outside(course.second))
        return QString();
    const bool unit = outside(course.first);
    return translated("the course \"%1\" has the %2 %3, not a whole number from %4 to %5")
        .arg(name, unit ? translated("unit") : translated("grade"),
            QString::number(unit ? course.first : course.second), QString::number(lowestValue),
            QString::number(topGrade));
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return translated("the name is empty, and the window's name field needs at least one "
                          "character");
    if (name.size() > longestName)
        return translated("the name is %1 UTF-16 code units long, more than the %2 of the "
                          "window's name field")
            .arg(name.size())
            .arg(longestName);
    return QString();
}

} // namespace Tallyra
