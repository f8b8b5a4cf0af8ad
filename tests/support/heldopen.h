// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_HELDOPEN_H
#define TALLYRA_HELDOPEN_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

// Another program that acts at the very moment this process opens a file:
// the kernel holds the first open of a file in folder whose name begins with
// prefix until work has run in a child of this process, and lets every other
// open through. It reaches a moment inside one call, such as the one between
// a save's last look at a file and its replacement, without a hook in the
// code. Through fanotify's permission to open, which needs root, as CI has.
// work runs in a forked child: plain system calls only.
class HeldOpen
{
public:
    HeldOpen(const QString &folder, const QByteArray &prefix, const std::function<void()> &work);
    ~HeldOpen();
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;

    bool isWatching() const { return m_child > 0; }
    // Why it cannot watch.
    QString error() const { return m_error; }
    // Whether an open was held and work done by now.
    bool wasHeld();

private:
    pid_t m_child = -1;
    int m_done = -1;
    bool m_held = false;
    QString m_error;
};

#endif // TALLYRA_HELDOPEN_H
