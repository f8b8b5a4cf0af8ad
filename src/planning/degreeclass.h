// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DEGREECLASS_H
#define TALLYRA_DEGREECLASS_H

#include "rational.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tallyra {

// A class holds every GPA from its lower bound (included) up to the next bound.
struct DegreeClass
{
    QString name;
    Rational lowerBound;
};

// The classes from the highest bound down, and the class of a GPA below every
// bound: empty when the bands name none.
struct Bands
{
    QList<DegreeClass> classes;
    QString below;
};

// The five-point scale's usual bands: First Class 4.50, Second Class Upper
// 3.50, Second Class Lower 2.40, Third Class 1.50, Pass 1.00, below that Fail.
Bands defaultBands();

// Bands from "NAME=BOUND,NAME=BOUND,...[,NAME]" in any order: each bound a
// decimal as parseDecimal takes it, and at most one NAME without a bound for
// the GPAs below every bound. Names and bounds are trimmed and must differ.
bool parseBands(const QString &bandsText, Bands &bands, QString &error);

// The bands written as parseBands reads them, from the highest bound down.
QString bandsText(const Bands &bands);

// The class of the totals' GPA as the window computes it, compared exactly.
QString degreeClass(const Bands &bands, int tcp, int tnu);

// The lowest class whose bound the GPA does not reach; none in the top class.
std::optional<DegreeClass> nextClass(const Bands &bands, int tcp, int tnu);

} // namespace Tallyra

#endif // TALLYRA_DEGREECLASS_H
