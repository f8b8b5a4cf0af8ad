// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileread.h"

#include "descriptor.h"
#include "translation.h"

#include "filename.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace Tallyra {

QString notRegularFileReason()
{
    return translated("The file is not a regular file.");
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

QString specialFileRefusal(const QString &path)
{
    struct stat status = {};
    const bool special = ::stat(encodedFileName(path).constData(), &status) == 0
        && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
    return special ? notRegularFileReason() : QString();
}

int openRegularFileForReading(const QString &path, QString &error, bool *notRegular)
{
    if (notRegular)
        *notRegular = false;
    Descriptor file(::open(encodedFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return -1;
    }
    if (S_ISDIR(status.st_mode)) {
        // A folder read reads as QFile's open says it, in Qt's own words.
        error = QCoreApplication::translate("QIODevice", "file to open is a directory");
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegularFileReason();
        if (notRegular)
            *notRegular = true;
        return -1;
    }
    // Reads of a regular file never block; the flag only kept the open from it.
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file.release();
}

} // namespace Tallyra
