// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SMALLDISK_H
#define TALLYRA_SMALLDISK_H

#include <QString>

// A 64 KiB tmpfs mounted on a folder for as long as the object lives, so a
// test can run out of disk space. A full disk stops root too, which a
// read-only file would not. Mounting needs root, as CI has.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it could not be mounted.
    QString error() const { return m_error; }
    QString filePath(const QString &name) const;
    // Takes up every free byte with a file of this name.
    bool fill(const QString &name);
    // Mounts it again read-only, which stops root too.
    bool makeReadOnly();

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

#endif // TALLYRA_SMALLDISK_H
