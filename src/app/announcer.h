// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_ANNOUNCER_H
#define TALLYRA_ANNOUNCER_H

#include "totalstext.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class QAccessibleInterface;

// Tells screen readers what a command did, wherever the focus is. Screen
// readers speak text changes of the focused object only, and the toolkit
// has no announcements yet; a notification is spoken as it shows. It draws
// nothing and takes no room.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    static QAccessibleInterface *create(const QString &, QObject *object);

    // Said once the command is done, so a command made of others is heard
    // once, in its own words.
    void announce(const QString &message);

private:
    void showMessage();

    QString m_pending;
    QTimer m_afterCommand;
};

namespace Tallyra {

// A course as the announcements say it: its whole name, unit and grade.
QString spokenCourse(const QString &name, int unit, int grade);

// The book's count and totals as the fields show them. No colons: Orca
// reads them out as a word.
QString spokenTotals(int courses, const TotalsText &totals);

} // namespace Tallyra

#endif // TALLYRA_ANNOUNCER_H
