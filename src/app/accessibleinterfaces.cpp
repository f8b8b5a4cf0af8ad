// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibleinterfaces.h"

#include "lcdnumberaccessible.h"
#include "lineeditaccessible.h"

#include <QAccessible>

namespace Tallyra {

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        for (QAccessible::InterfaceFactory factory :
            { &LcdNumberAccessible::create, &LineEditAccessible::create })
            QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace Tallyra
