// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_TESTFILES_H
#define TALLYRA_TESTFILES_H

#include <QFile>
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

#endif // TALLYRA_TESTFILES_H
