// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace Tallyra {

namespace {

FileStamp stampOf(const struct stat &status)
{
    return { true, quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
        qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec) };
}

} // namespace

FileStamp fileStampOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? stampOf(status)
                                                                     : FileStamp();
}

FileStamp fileStampOf(int descriptor)
{
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 ? stampOf(status) : FileStamp();
}

} // namespace Tallyra
