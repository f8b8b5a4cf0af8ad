// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BENCHSUPPORT_H
#define TALLYRA_BENCHSUPPORT_H

#include "coursebook.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

// The names of the window benchmarks' books: Course 000000, Course 000001...
inline QString numberedName(int course)
{
    return QStringLiteral("Course %1").arg(course, 6, 10, QChar('0'));
}

// A book of that many numbered courses.
inline strPairMap_t numberedBook(int courses)
{
    strPairMap_t book;
    for (int i = 0; i < courses; ++i)
        book.insert(numberedName(i), qMakePair(i % 6, i % 5));
    return book;
}

inline double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

#endif // TALLYRA_BENCHSUPPORT_H
