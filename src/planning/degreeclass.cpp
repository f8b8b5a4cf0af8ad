// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "degreeclass.h"

#include "translation.h"

#include <algorithm>

namespace Tallyra {

namespace {

// Reads, writes and applies the bands that give a GPA its class. Bounds stay fractions and are
// compared by cross-multiplication, which needs positive denominators, so nothing is rounded.
// parseBands collects the items through parseClass, sorts them from the highest bound down and
// only then calls checkDistinct, which compares neighbours. degreeClass and nextClass rely on the
// same order, one searching from the top and the other from the bottom.
bool isAbove(const Rational &a, const Rational &b)
{
    return a.numerator * b.denominator > b.numerator * a.denominator;
}

bool parseClass(const QString &item, Bands &bands, QString &error)
{
    // The first equals sign splits the item. Without one, equals is -1 and left returns the whole
    // item as the name.
    const qsizetype equals = item.indexOf(QLatin1Char('='));
    const QString name = item.left(equals).trimmed();
    // Also catches the empty item that split leaves between two commas or for an empty text.
    if (name.isEmpty()) {
        error = translated("\"%1\" has no class name").arg(item);
        return false;
    }
    if (equals < 0) {
        if (!bands.below.isEmpty()) {
            error = translated("only one class may go without a lower bound (\"%1\", \"%2\")")
                        .arg(bands.below, name);
            return false;
        }
        bands.below = name;
        return true;
    }
    const QString bound = item.mid(equals + 1).trimmed();
    Rational lowerBound;
    if (!parseDecimal(
            bound, lowerBound, error, translated("the lower bound \"%1\" of %2").arg(bound, name)))
        return false;
    bands.classes.append({ name, lowerBound });
    return true;
}

// Names and bounds must differ; the classes are already sorted.
bool checkDistinct(const Bands &bands, QString &error)
{
    // below may be empty, which matches no class, since parseClass refuses empty names.
    QStringList names { bands.below };
    for (qsizetype i = 0; i < bands.classes.size(); ++i) {
        const DegreeClass &current = bands.classes.at(i);
        if (names.contains(current.name)) {
            error = translated("%1 is named twice").arg(current.name);
            return false;
        }
        names.append(current.name);
        // In sorted order, a bound that is not below the one before must equal it, as 3.5 and 3.50
        // do.
        if (i > 0 && !isAbove(bands.classes.at(i - 1).lowerBound, current.lowerBound)) {
            error = translated("%1 and %2 start at the same bound")
                        .arg(bands.classes.at(i - 1).name, current.name);
            return false;
        }
    }
    return true;
}

} // namespace

Bands defaultBands()
{
    // Must be listed from the highest bound down, as no sort follows here.
    return { { { QStringLiteral("First Class"), { 450, 100 } },
                 { QStringLiteral("Second Class Upper"), { 350, 100 } },
                 { QStringLiteral("Second Class Lower"), { 240, 100 } },
                 { QStringLiteral("Third Class"), { 150, 100 } },
                 { QStringLiteral("Pass"), { 100, 100 } } },
        QStringLiteral("Fail") };
}

bool parseBands(const QString &bandsText, Bands &bands, QString &error)
{
    // Filled apart from bands, so the caller's bands stay unchanged on failure.
    Bands parsed;
    for (const QString &item : bandsText.split(QLatin1Char(','))) {
        if (!parseClass(item, parsed, error))
            return false;
    }
    if (parsed.classes.isEmpty()) {
        error = translated("no class has a lower bound");
        return false;
    }
    // Stable, so classes with equal bounds keep the order they were given in, and the error names
    // them in it.
    std::stable_sort(parsed.classes.begin(), parsed.classes.end(),
        [](const DegreeClass &a, const DegreeClass &b) {
            return isAbove(a.lowerBound, b.lowerBound);
        });
    if (!checkDistinct(parsed, error))
        return false;
    bands = parsed;
    return true;
}

QString bandsText(const Bands &bands)
{
    QStringList items;
    for (const DegreeClass &degreeClass : bands.classes)
        items.append(degreeClass.name + QLatin1Char('=') + decimalText(degreeClass.lowerBound));
    if (!bands.below.isEmpty())
        items.append(bands.below);
    return items.join(QLatin1Char(','));
}

QString degreeClass(const Bands &bands, int tcp, int tnu)
{
    // The first bound reached is the highest one. With the default bands, 35 points over 10 units
    // miss 4.50 and reach 3.50: Second Class Upper.
    for (const DegreeClass &candidate : bands.classes) {
        if (gpaReaches(tcp, tnu, candidate.lowerBound))
            return candidate.name;
    }
    return bands.below;
}

std::optional<DegreeClass> nextClass(const Bands &bands, int tcp, int tnu)
{
    // From the lowest bound up, so the first one missed is the nearest above the GPA: the same 35
    // over 10 gives First Class.
    for (auto it = bands.classes.crbegin(); it != bands.classes.crend(); ++it) {
        if (!gpaReaches(tcp, tnu, it->lowerBound))
            return *it;
    }
    return std::nullopt;
}

} // namespace Tallyra
