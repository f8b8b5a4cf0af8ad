// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heldopen.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether the file open at fd is named prefix... in its folder.
bool namedWith(int fd, const QByteArray &prefix)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    return std::strncmp(name, prefix.constData(), size_t(prefix.size())) == 0;
}

// The child's loop: lets each open through, and holds the first one named
// with prefix until work is done and said to be done.
[[noreturn]] void answerOpens(
    int group, int done, const QByteArray &prefix, const std::function<void()> &work)
{
    alignas(fanotify_event_metadata) char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(group, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            _exit(1);
        auto *event = reinterpret_cast<fanotify_event_metadata *>(buffer);
        bool held = false;
        for (ssize_t left = count; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->vers != FANOTIFY_METADATA_VERSION || event->fd < 0)
                continue;
            if (!held && namedWith(event->fd, prefix)) {
                // No more holds: work may open the folder's files itself.
                ::fanotify_mark(group, FAN_MARK_FLUSH, 0, AT_FDCWD, nullptr);
                work();
                held = ::write(done, "+", 1) == 1;
            }
            const fanotify_response allow { event->fd, FAN_ALLOW };
            (void)!::write(group, &allow, sizeof allow);
            ::close(event->fd);
        }
        // Gone, the group lets any open still waiting through.
        if (held)
            _exit(0);
    }
}

} // namespace

HeldOpen::HeldOpen(
    const QString &folder, const QByteArray &prefix, const std::function<void()> &work)
{
    const int group =
        ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    if (group < 0) {
        m_error =
            QStringLiteral("No fanotify: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    int channel[2];
    if (::fanotify_mark(group, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
            QFile::encodeName(folder).constData())
            != 0
        || ::pipe2(channel, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("No watch on %1: %2")
                      .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(group);
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        ::close(channel[0]);
        answerOpens(group, channel[1], prefix, work);
    }
    ::close(group);
    ::close(channel[1]);
    if (m_child < 0) {
        m_error = QStringLiteral("No child");
        ::close(channel[0]);
        return;
    }
    m_done = channel[0];
}

HeldOpen::~HeldOpen()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    if (m_done >= 0)
        ::close(m_done);
}

// Said before the open goes on, so whatever the open led to sees it.
bool HeldOpen::wasHeld()
{
    if (m_held || m_done < 0)
        return m_held;
    char said = 0;
    const int flags = ::fcntl(m_done, F_GETFL);
    ::fcntl(m_done, F_SETFL, flags | O_NONBLOCK);
    m_held = ::read(m_done, &said, 1) == 1;
    ::fcntl(m_done, F_SETFL, flags);
    return m_held;
}
