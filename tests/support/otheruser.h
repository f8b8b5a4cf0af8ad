// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_OTHERUSER_H
#define TALLYRA_OTHERUSER_H

#include <QString>

#include <functional>
#include <sys/types.h>

// A user and a group that can override no permission, and another such pair.
constexpr uid_t saver = 4242;
constexpr uid_t otherUser = 4243;

// Why no child can run as saver or otherUser, or nothing.
QString whyNoOtherUsers();

// A folder under /tmp that every user may pass through and read, removed
// with all it holds when the object goes: the build tree may lie under a
// folder that other users cannot pass.
class SharedFolder
{
public:
    SharedFolder();
    ~SharedFolder();
    SharedFolder(const SharedFolder &) = delete;
    SharedFolder &operator=(const SharedFolder &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

private:
    QString m_path;
};

// A folder in dir holding a book, which while this lives only root may
// enter: what a user meets in a folder it may not read.
class ClosedFolder
{
public:
    explicit ClosedFolder(const SharedFolder &dir);
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder &) = delete;
    ClosedFolder &operator=(const ClosedFolder &) = delete;

    bool isClosed() const { return m_closed; }
    QString path() const { return m_path; }

private:
    QString m_path;
    bool m_closed = false;
};

// Makes a child just forked run under the file size limit (0: none) and,
// unless user is root, as that user, or ends it with status 125: for a
// QProcess, as its child process modifier.
void becomeChild(int sizeLimit, uid_t user);

// Starts work in a child of this process under the file size limit (0:
// none, and past it the child is killed as the system kills it) and, unless
// user is root, as that user; the child's id, or -1. The caller waits for it.
pid_t startChild(const std::function<void()> &work, int sizeLimit = 0, uid_t user = 0);

// What work gives, run in a child of this process under the file size limit
// (0: none) and, unless user is root, as that user; or why the child failed.
QString inChild(const std::function<QString()> &work, int sizeLimit = 0, uid_t user = 0);

#endif // TALLYRA_OTHERUSER_H
