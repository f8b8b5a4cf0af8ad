// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKJSON_H
#define TALLYRA_BOOKJSON_H

#include "coursebook.h"

#include <QByteArray>

namespace Tallyra {

// The book and its totals as one line of JSON in UTF-8:
// {"courses":[{"name":..,"unit":..,"grade":..},...],"tnu":..,"tcp":..,"gpa":..,"gpaText":..}
// with the courses in key order.
QByteArray bookJson(const strPairMap_t &book);

} // namespace Tallyra

#endif // TALLYRA_BOOKJSON_H
