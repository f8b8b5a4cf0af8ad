// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_PATHWALK_H
#define TALLYRA_PATHWALK_H

#include "descriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace Tallyra {

// Where a file goes: its folder, held open, and its name there.
struct Place
{
    Descriptor folder;
    QByteArray name;
    bool exists = false;
    struct stat old = {};
};

// Walks the path one name at a time, never letting the system follow a link,
// so each link met is judged before it is followed: a link is followed only
// where the kernel's protected_symlinks rule would follow it, whether or not
// that rule is on. False with the system's reason, or the rule's, otherwise.
bool findPlace(const QString &path, Place &place, QString &error);

} // namespace Tallyra

#endif // TALLYRA_PATHWALK_H
