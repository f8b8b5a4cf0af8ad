// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "smalldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

// The disk's size, given again when it is mounted read-only.
constexpr char smallSize[] = "size=64k";

} // namespace

SmallDisk::SmallDisk(const QString &folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, smallSize) == 0;
    if (!m_mounted)
        m_error = QStringLiteral("cannot mount a small tmpfs: %1").arg(strerror(errno));
}

// Detaching succeeds even while files on the disk are open.
SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

QString SmallDisk::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool SmallDisk::fill(const QString &name)
{
    QFile filler(filePath(name));
    // Unbuffered, so each write reaches the disk and a full one shows in its result.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    // On an empty disk with 4 KiB pages, 65536 / 4096 = 16 blocks fit and the next write fails.
    // ResourceError then tells a full disk from other write errors.
    while (filler.write(block) > 0) { }
    return filler.error() == QFileDevice::ResourceError;
}

// Without the mounted check, the remount would be tried on a folder that is no tmpfs.
bool SmallDisk::makeReadOnly()
{
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs",
               MS_REMOUNT | MS_RDONLY, smallSize)
        == 0;
}
