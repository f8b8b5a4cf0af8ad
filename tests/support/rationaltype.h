#ifndef TALLYRA_RATIONALTYPE_H
#define TALLYRA_RATIONALTYPE_H

#include "rational.h"

#include <QMetaType>

// Rational as a column of data-driven tests.
Q_DECLARE_METATYPE(Tallyra::Rational)

#endif // TALLYRA_RATIONALTYPE_H
