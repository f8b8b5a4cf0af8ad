// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TESTFILES_H
#define TALLYRA_TESTFILES_H

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

// What contents() gives for a file it cannot read: no real file holds it.
inline const QByteArray unreadable("<unreadable>");

// A file's bytes, or the unreadable marker.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : unreadable;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every name with its bytes, and "name/" for a folder, "name|" for a FIFO.
inline QStringList folderContents(const QString &path)
{
    QStringList entries;
    const QDir dir(path);
    for (const QFileInfo &entry : dir.entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name)) {
        if (entry.isDir())
            entries << entry.fileName() + "/";
        else if (!entry.isFile())
            entries << entry.fileName() + "|";
        else
            entries << entry.fileName() + "=" + contents(entry.filePath()).toHex();
    }
    return entries;
}

#endif // TALLYRA_TESTFILES_H
