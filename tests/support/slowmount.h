// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SLOWMOUNT_H
#define TALLYRA_SLOWMOUNT_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/types.h>

// Files on a file system of the test's own, mounted on a folder for as long
// as the object lives and served through FUSE by a child of the test that
// answers when the test says: what a network mount is to a reader, where a
// read can take any time and the kernel answers nothing until the server
// does. Holding reads, the child lists the folder and tells each file's size
// at once, as a slow mount does, but answers no read of a file, unless the
// kernel interrupts it for a program killed; holding everything, it answers
// nothing at all, not even a look at the folder, as a hard-hung mount does,
// and leaves what waits in the kernel's queue, where a program blocked on it
// can still be killed. Once stopped, everything waiting and all after fails
// ("Transport endpoint is not connected"), as on a mount whose server is
// gone. Mounting needs root, as CI has, and /dev/fuse.
class SlowMount
{
public:
    enum class Holding { Reads, Everything };

    SlowMount(
        const QString &folder, const QList<QPair<QString, QByteArray>> &files, Holding holding);
    ~SlowMount();
    SlowMount(const SlowMount &) = delete;
    SlowMount &operator=(const SlowMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it could not be mounted.
    QString error() const { return m_error; }
    QString filePath(const QString &name) const;
    // Whether a request is held, waiting up to the time given for one.
    bool waitUntilHolding(int milliseconds);
    // Answers what is held, and all that comes after at once.
    void release();
    // The server goes.
    void stop();

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
    bool m_holding = false;
    pid_t m_server = -1;
    int m_control = -1; // to the server: 'r' releases
    int m_status = -1; // from it: 'm' mounted, 'e' and errno not, 'h' holding
};

#endif // TALLYRA_SLOWMOUNT_H
