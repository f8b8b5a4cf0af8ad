// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "otheruser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Runs parts of a test as an unprivileged user or under a file size limit, and makes folders whose
// permissions matter to such a user. The work goes into a forked child, since a process that has
// dropped root's ids cannot take them back.
QString whyNoOtherUsers()
{
    if (geteuid() != 0)
        return QStringLiteral("Only root can run a child as another user.");
    QFile uidMap(QStringLiteral("/proc/self/uid_map"));
    if (!uidMap.open(QIODevice::ReadOnly))
        return uidMap.errorString();
    for (const QByteArray &line : uidMap.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A line holds the first id inside, the first outside and a count, and one range must
        // cover both users: 0 100000 65536 does, 0 1000 1 ends before id 1 and does not.
        if (fields.size() == 3 && fields[0].toULongLong() <= saver
            && otherUser < fields[0].toULongLong() + fields[2].toULongLong())
            return QString();
    }
    return QStringLiteral("Users %1 and %2 do not exist in this user namespace.")
        .arg(saver)
        .arg(otherUser);
}

SharedFolder::SharedFolder()
{
    QByteArray name("/tmp/tallyra-shared-XXXXXX");
    if (::mkdtemp(name.data()) && ::chmod(name.constData(), 0755) == 0)
        m_path = QFile::decodeName(name);
}

SharedFolder::~SharedFolder()
{
    // QDir takes an empty path as the current directory, which would be removed without this
    // check.
    if (isValid())
        QDir(m_path).removeRecursively();
}

QString SharedFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

ClosedFolder::ClosedFolder(const SharedFolder &dir)
    : m_path(dir.filePath(QStringLiteral("closed")))
{
    QFile book(QDir(m_path).filePath(QStringLiteral("s1.tly")));
    m_closed = QDir().mkdir(m_path) && book.open(QIODevice::WriteOnly)
        && ::chmod(QFile::encodeName(m_path).constData(), 0) == 0;
}

// Open again, so the shared folder can be removed with it.
ClosedFolder::~ClosedFolder()
{
    ::chmod(QFile::encodeName(m_path).constData(), 0700);
}

void becomeChild(int sizeLimit, uid_t user)
{
    const rlimit limit { rlim_t(sizeLimit), rlim_t(sizeLimit) };
    if (sizeLimit > 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(125);
    // The user id goes last, as the groups cannot be changed without root's rights.
    if (user != 0
        && (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0
            || setresuid(user, user, user) != 0))
        _exit(125);
}

pid_t startChild(const std::function<void()> &work, int sizeLimit, uid_t user)
{
    const pid_t child = ::fork();
    if (child == 0) {
        becomeChild(sizeLimit, user);
        work();
        // Keeps the child from returning into the caller's code and from running exit handlers
        // inherited from the parent.
        _exit(0);
    }
    return child;
}

QString inChild(const std::function<QString()> &work, int sizeLimit, uid_t user)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe to the child");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("no child");
    if (child == 0) {
        ::close(channel[0]);
        becomeChild(sizeLimit, user);
        const QByteArray said = work().toUtf8();
        const bool told = ::write(channel[1], said.constData(), size_t(said.size())) == said.size();
        _exit(told ? 0 : 126);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    // Read to the end before waiting: a child with more to say than the pipe holds would block in
    // write() while the parent waited for it.
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    // Death by a signal fails here too. The number is the raw wait status: exit 125 shows as
    // 32000, 125 * 256.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child failed (%1)").arg(status);
    return QString::fromUtf8(said);
}
