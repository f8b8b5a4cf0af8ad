// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_BOOKREWRITER_H
#define TALLYRA_BOOKREWRITER_H

#include "bookfile.h"
#include "otheruser.h"

#include <QFile>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Another program that writes a book file in place over and over, for as
// long as the object lives: two books of the same courses and size, all at
// grade 1 and all at grade 5, in turn, so a read of it that is no whole one
// of them is a mix.
class BookRewriter
{
public:
    BookRewriter(const QString &path, int courses)
    {
        for (int i = 0; i < courses; ++i) {
            const QString name = QStringLiteral("Course %1").arg(i, 7, 10, QChar('0'));
            low.insert(name, qMakePair(3, 1));
            high.insert(name, qMakePair(3, 5));
        }
        const QByteArray book = QFile::encodeName(path);
        const QByteArray lowBytes = Tallyra::encodeBook(low);
        const QByteArray highBytes = Tallyra::encodeBook(high);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(lowBytes) != lowBytes.size())
            return;
        file.close();
        m_writer = startChild([&] {
            const int fd = ::open(book.constData(), O_WRONLY | O_CLOEXEC);
            for (qint64 turn = 0; fd >= 0; ++turn) {
                const QByteArray &bytes = turn % 2 ? highBytes : lowBytes;
                if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
                    break;
                // A moment between whole writes, as a program saving again leaves one.
                // Writing without a break, the writer is often preempted part-way
                // through a write on a busy machine, and a file whose writer has
                // stopped part-way cannot be told from a settled one without the
                // writer's help.
                const timespec moment = { 0, 1000 * 1000 };
                ::nanosleep(&moment, nullptr);
            }
        });
    }
    ~BookRewriter()
    {
        if (m_writer > 0) {
            ::kill(m_writer, SIGKILL);
            ::waitpid(m_writer, nullptr, 0);
        }
    }
    BookRewriter(const BookRewriter &) = delete;
    BookRewriter &operator=(const BookRewriter &) = delete;

    bool isRunning() const { return m_writer > 0; }

    strPairMap_t low;
    strPairMap_t high;

private:
    pid_t m_writer = -1;
};

#endif // TALLYRA_BOOKREWRITER_H
