// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floors' own reading and writing of a course book file, with plain Qt:
// the file is a map as QDataStream writes one, greatest name first; a
// folder stands for its .tly files by name.
#ifndef TALLYRA_FLOORBOOK_H
#define TALLYRA_FLOORBOOK_H

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QSaveFile>
#include <QString>

using FloorBook = QMap<QString, QPair<int, int>>;

inline FloorBook readFloorBook(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the floor cannot read %s", qPrintable(path));
    QDataStream in(file.readAll());
    quint32 count = 0;
    in >> count;
    FloorBook book;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        qint32 unit = 0;
        qint32 grade = 0;
        in >> name >> unit >> grade;
        book.insert(name, qMakePair(unit, grade));
    }
    return book;
}

// All or nothing, as the programs replace a file.
inline void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qFatal("cannot write %s", qPrintable(path));
}

// valueOf(it) gives the unit and grade of the course it points at.
template<typename Iterator, typename ValueOf>
QByteArray floorBookBytes(Iterator begin, Iterator end, qsizetype count, ValueOf valueOf)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(count);
    for (auto it = end; it != begin;) {
        --it;
        const QPair<int, int> value = valueOf(it);
        out << it.key() << qint32(value.first) << qint32(value.second);
    }
    return bytes;
}

// The books a file or folder argument stands for.
inline QStringList booksOf(const QString &argument)
{
    if (!QFileInfo(argument).isDir())
        return { argument };
    QStringList books;
    const QDir folder(argument);
    for (const QString &name : folder.entryList({ QStringLiteral("*.tly") }, QDir::Files))
        books << folder.filePath(name);
    return books;
}

struct Totals
{
    qint64 courses = 0;
    qint64 units = 0;
    qint64 points = 0;

    void add(const FloorBook &book)
    {
        for (const QPair<int, int> &course : book) {
            ++courses;
            units += course.first;
            points += qint64(course.first) * course.second;
        }
    }
    QString text() const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(courses)
            .arg(units)
            .arg(points)
            .arg(units == 0 ? 0.0 : double(points) / units, 0, 'f', 2);
    }
};

#endif // TALLYRA_FLOORBOOK_H
