// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibleinterfaces.h"

#include "announcer.h"
#include "lcdnumberaccessible.h"
#include "lineeditaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace Tallyra {

namespace {

// The toolkit makes a top-level plain widget a filler, which screen readers
// do not take for the program's window. Asked only once every class the
// widget derives from went without an interface of its own, as dialogs have.
QAccessibleInterface *frameInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (className != QLatin1String("QWidget") || !widget || !widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        for (QAccessible::InterfaceFactory factory : { &LcdNumberAccessible::create,
                 &LineEditAccessible::create, &Announcer::create, &frameInterface })
            QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace Tallyra
