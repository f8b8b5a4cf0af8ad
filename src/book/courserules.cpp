// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "courserules.h"

#include "translation.h"

#include <algorithm>

namespace Tallyra {

// Decides whether values and names fit a course, and words the reason when they do not. Typed text
// goes through courseValue, which yields a number or nothing, and parseCourseValue turns that
// nothing into a message, leaving the caller's value untouched. Courses already held as numbers,
// and names, go through the two problem functions, where an empty string means there is no
// problem.
std::optional<int> courseValue(QStringView text)
{
    // Three characters at most keep the number at 999 or less, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int parsed = 0;
    for (const QChar c : text) {
        // Compared with the ASCII digits because digitValue() alone would also take those of other
        // scripts; a sign or a space is refused here too.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        parsed = parsed * 10 + c.digitValue();
    }
    if (parsed < lowestValue || parsed > topGrade)
        return std::nullopt;
    return parsed;
}

bool parseCourseValue(QStringView text, const QString &what, int &value, QString &error)
{
    const std::optional<int> parsed = courseValue(text);
    if (!parsed) {
        // One arg call fills all four places, so a "%3" inside the typed text stays as typed.
        error = translated("the %1 \"%2\" is not a whole number from %3 to %4")
                    .arg(what, text, QString::number(lowestValue), QString::number(topGrade));
        return false;
    }
    value = *parsed;
    return true;
}

QString valuesProblem(const QString &name, const QPair<int, int> &course)
{
    const auto outside = [](int value) { return value < lowestValue || value > topGrade; };
    if (!outside(course.first) && !outside(course.second))
        return QString();
    // When both are outside the range, the unit is the one named.
    const bool unit = outside(course.first);
    return translated("the course \"%1\" has the %2 %3, not a whole number from %4 to %5")
        .arg(name, unit ? translated("unit") : translated("grade"),
            QString::number(unit ? course.first : course.second), QString::number(lowestValue),
            QString::number(topGrade));
}

bool isNameControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return translated("the name is empty, and the window's name field needs at least one "
                          "character");
    if (std::any_of(name.cbegin(), name.cend(), isNameControl))
        return translated("the name holds a control character, such as a line break or a tab, "
                          "which the window's name field does not take");
    if (name.size() <= longestName)
        return QString();
    // size() counts UTF-16 units and this counts code points: four emoji outside the basic plane
    // give 8 and 4, hence the two wordings.
    const qsizetype characters = QStringView(name).toUcs4().size();
    if (characters == name.size())
        return translated("the name is %1 characters long, more than the %2 of the window's "
                          "name field")
            .arg(characters)
            .arg(longestName);
    return translated("the name is %1 characters long, more than the window's name field "
                      "holds: %2, where a character such as an emoji counts as two")
        .arg(characters)
        .arg(longestName);
}

} // namespace Tallyra
