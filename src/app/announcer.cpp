// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

// Speaks a message by hiding, renaming and reshowing an empty widget whose accessible role is
// Notification. announce() only stores the text and starts a zero-interval timer, so showMessage()
// runs from the event loop. The free functions build the sentences.
Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_afterCommand.setSingleShot(true);
    m_afterCommand.setInterval(0);
    connect(&m_afterCommand, &QTimer::timeout, this, &Announcer::showMessage);
}

QAccessibleInterface *Announcer::create(const QString &, QObject *object)
{
    auto *announcer = qobject_cast<Announcer *>(object);
    // Null leaves other objects to the remaining interface factories.
    return announcer ? new QAccessibleWidget(announcer, QAccessible::Notification) : nullptr;
}

void Announcer::announce(const QString &message)
{
    // A later call before the timer fires replaces the text: removing the last course announces
    // "Cleared the book", then "Removed", and only the second is shown.
    m_pending = message;
    m_afterCommand.start();
}

// Shown anew each time, so the same words after another command are heard again.
void Announcer::showMessage()
{
    hide();
    // Named while hidden, so the show already carries the new text.
    setAccessibleName(m_pending);
    show();
}

namespace Tallyra {

QString spokenCourse(const QString &name, int unit, int grade)
{
    return QCoreApplication::translate("gp", "%1, unit %2, grade %3")
        .arg(name)
        .arg(unit)
        .arg(grade);
}

QString spokenTotals(int courses, const TotalsText &totals)
{
    if (courses == 0)
        return QCoreApplication::translate("gp", "No courses.");
    const QString count = courses == 1
        ? QCoreApplication::translate("gp", "1 course")
        : QCoreApplication::translate("gp", "%1 courses").arg(courses);
    return QCoreApplication::translate("gp", "%1, TNU %2, TCP %3, GPA %4.")
        .arg(count, totals.tnu, totals.tcp, totals.gpa);
}

} // namespace Tallyra
