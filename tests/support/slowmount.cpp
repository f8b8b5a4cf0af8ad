// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "slowmount.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The FUSE protocol as far as a folder of files read whole needs it: the
// root folder is node 1, file i node i + 2, and every reply the kernel asks
// for goes out in one write of the header and what follows it.
class Server
{
public:
    Server(int fuse, const QList<QPair<QString, QByteArray>> &files, SlowMount::Holding holding,
        int status)
        : m_fuse(fuse)
        , m_files(files)
        , m_holding(holding)
        , m_status(status)
        , m_buffer(FUSE_MIN_READ_BUFFER + 65536)
        , m_time(std::time(nullptr) - 3600)
    {
        // The names keep the order of m_files, so one index serves both lists. They are encoded
        // because the kernel sends names as bytes.
        for (const auto &file : files)
            m_names.append(QFile::encodeName(file.first));
    }

    // Until the test goes or the file system goes. Holding everything, the
    // requests are left in the kernel's queue, where a program blocked on
    // one can still be killed; holding reads, each is read and kept, and
    // given up when the kernel interrupts it, as it does for a program
    // killed: one read by the server and never answered, the kernel waits
    // out, whatever signal comes.
    void serve(int control)
    {
        bool told = false;
        for (;;) {
            // Even when everything is held, the kernel's FUSE_INIT has to be answered first; after
            // that the server stops reading until it is released.
            const bool untouched =
                m_holding == SlowMount::Holding::Everything && m_initialized && !m_released;
            // The queued request keeps the FUSE descriptor readable, so polling it again after
            // telling would return at once and spin. Then only the control pipe is watched.
            pollfd fds[2] = { { control, POLLIN, 0 }, { m_fuse, POLLIN, 0 } };
            // A request waiting untouched is told of once, and then left alone.
            const nfds_t watched = untouched && told ? 1 : 2;
            if (::poll(fds, watched, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // A byte releases. End of file means that the test closed its end or died, and ends
            // the server.
            if (fds[0].revents) {
                char command = 0;
                if (::read(control, &command, 1) != 1)
                    return;
                // Set first, so later reads are answered directly. The exchange empties m_held, so
                // no request is answered twice.
                m_released = true;
                for (const std::vector<char> &request : std::exchange(m_held, {}))
                    answer(request.data());
                continue;
            }
            if (watched < 2 || !fds[1].revents)
                continue;
            // The request is not read, only reported. After a release, the next poll finds it
            // still queued and it is answered then.
            if (untouched) {
                tell(told);
                continue;
            }
            // ENOENT means the request was withdrawn before it was read, so the loop goes on.
            // Other failures, such as ENODEV after an unmount, end the server.
            const ssize_t size = ::read(m_fuse, m_buffer.data(), m_buffer.size());
            if (size < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
                continue;
            if (size < ssize_t(sizeof(fuse_in_header)))
                return;
            const auto &in = *reinterpret_cast<const fuse_in_header *>(m_buffer.data());
            if (in.opcode == FUSE_READ && !m_released) {
                // Copied whole, because the next read overwrites m_buffer.
                m_held.emplace_back(m_buffer.data(), m_buffer.data() + size);
                tell(told);
            } else if (in.opcode == FUSE_INTERRUPT) {
                // The interrupt's body names the request to give up by its unique number; the
                // interrupt itself gets no reply.
                giveUp(reinterpret_cast<const fuse_interrupt_in *>(&in + 1)->unique);
            } else {
                answer(m_buffer.data());
            }
        }
    }

private:
    // Sends 'h' at the first held request only, as one byte is all that waitUntilHolding needs.
    void tell(bool &told)
    {
        if (!told)
            (void)!::write(m_status, "h", 1);
        told = true;
    }

    // Answers the held read with EINTR, which lets the killed program go. A number not found here
    // belongs to a request already answered, and is ignored.
    void giveUp(quint64 unique)
    {
        for (auto it = m_held.begin(); it != m_held.end(); ++it) {
            if (reinterpret_cast<const fuse_in_header *>(it->data())->unique == unique) {
                m_held.erase(it);
                reply(unique, EINTR);
                return;
            }
        }
    }

    // Takes a positive errno and negates it, as the protocol wants. The length counts the header
    // too: 5 bytes of data after the 16-byte header give 21.
    void reply(quint64 unique, int error, const void *data = nullptr, size_t size = 0)
    {
        fuse_out_header out {};
        out.len = uint32_t(sizeof out + size);
        out.error = -error;
        out.unique = unique;
        iovec parts[2] = { { &out, sizeof out }, { const_cast<void *>(data), size } };
        // A request the reader has given up on is no longer known: nothing to do.
        (void)!::writev(m_fuse, parts, size ? 2 : 1);
    }

    // With three files, nodes 2, 3 and 4 are files and 5 is not.
    bool isFile(quint64 node) const { return node >= 2 && node < quint64(m_files.size()) + 2; }

    // A node that is not a file is described as a folder. Blocks are units of 512 bytes, rounded
    // up: 1000 bytes give (1000 + 511) / 512 = 2.
    fuse_attr attributes(quint64 node) const
    {
        fuse_attr attr {};
        attr.ino = node;
        attr.atime = attr.mtime = attr.ctime = quint64(m_time);
        attr.blksize = 4096;
        if (isFile(node)) {
            attr.mode = S_IFREG | 0644;
            attr.nlink = 1;
            attr.size = quint64(m_files.at(int(node - 2)).second.size());
            attr.blocks = (attr.size + 511) / 512;
        } else {
            attr.mode = S_IFDIR | 0755;
            attr.nlink = 2;
        }
        return attr;
    }

    // Serves a request straight from m_buffer or a held copy of one; the arguments follow the
    // header in both.
    void answer(const char *request)
    {
        const auto &in = *reinterpret_cast<const fuse_in_header *>(request);
        const char *argument = request + sizeof in;
        switch (in.opcode) {
        case FUSE_INIT: {
            const auto &init = *reinterpret_cast<const fuse_init_in *>(argument);
            fuse_init_out out {};
            out.major = FUSE_KERNEL_VERSION;
            // The kernel and the server must speak the same minor version, so the lower of the two
            // is taken.
            out.minor = std::min<uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
            out.max_readahead = init.max_readahead;
            out.max_background = 16;
            out.congestion_threshold = 12;
            out.max_write = 4096;
            out.time_gran = 1;
            reply(in.unique, 0, &out, sizeof out);
            // From here on serve() may leave requests untouched.
            m_initialized = true;
            return;
        }
        case FUSE_LOOKUP: {
            // The argument is a name ending in a null byte. Files exist only directly in the root,
            // so a lookup under another node fails.
            const int index = int(m_names.indexOf(QByteArray(argument)));
            if (in.nodeid != FUSE_ROOT_ID || index < 0)
                return reply(in.unique, ENOENT);
            fuse_entry_out out {};
            out.nodeid = quint64(index) + 2;
            // The kernel may keep the answer for an hour, in seconds, without asking again.
            out.entry_valid = out.attr_valid = 3600;
            out.attr = attributes(out.nodeid);
            return reply(in.unique, 0, &out, sizeof out);
        }
        case FUSE_GETATTR: {
            fuse_attr_out out {};
            out.attr_valid = 3600;
            out.attr = attributes(in.nodeid);
            return reply(in.unique, 0, &out, sizeof out);
        }
        case FUSE_OPEN:
        case FUSE_OPENDIR: {
            fuse_open_out out {};
            out.fh = in.nodeid;
            // Each read goes to the server, none to the page cache.
            out.open_flags = in.opcode == FUSE_OPEN ? FOPEN_DIRECT_IO : 0;
            return reply(in.unique, 0, &out, sizeof out);
        }
        case FUSE_READ: {
            const auto &read = *reinterpret_cast<const fuse_read_in *>(argument);
            if (!isFile(in.nodeid))
                return reply(in.unique, EISDIR);
            const QByteArray &bytes = m_files.at(int(in.nodeid - 2)).second;
            // Clamped to the file: of 10 bytes, a read of 4096 at offset 8 gives 2, and one at
            // offset 20 starts at 10 and gives 0, the end of the file.
            const qint64 from = std::min<qint64>(qint64(read.offset), bytes.size());
            const qint64 size = std::min<qint64>(read.size, bytes.size() - from);
            return reply(in.unique, 0, bytes.constData() + from, size_t(size));
        }
        case FUSE_READDIR:
            return readFolder(in.unique, *reinterpret_cast<const fuse_read_in *>(argument));
        case FUSE_STATFS: {
            fuse_statfs_out out {};
            out.st.bsize = out.st.frsize = 4096;
            out.st.namelen = 255;
            return reply(in.unique, 0, &out, sizeof out);
        }
        // Opening keeps no state in the server, so there is nothing to undo and success is the
        // whole answer.
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
        case FUSE_FLUSH:
        case FUSE_DESTROY:
            return reply(in.unique, 0);
        // The protocol has no reply to these.
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            return;
        default:
            return reply(in.unique, ENOSYS);
        }
    }

    // ".", ".." and the files, from the offset on, as many as fit.
    void readFolder(quint64 unique, const fuse_read_in &read)
    {
        std::vector<char> entries;
        // The offset is the index of the next entry: 0 is ".", 1 is ".." and 2 the first file.
        // With one file, a read at offset 3 returns nothing, which ends the listing.
        for (qint64 i = qint64(read.offset); i < m_names.size() + 2; ++i) {
            const QByteArray name = i == 0 ? "." : i == 1 ? ".." : m_names.at(int(i - 2));
            // Entries are padded to 8 bytes: a name of 5 after the 24 bytes before it makes 29, so
            // 32. The padding counts against the size the kernel asked for.
            const size_t size = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + size_t(name.size()));
            if (entries.size() + size > read.size)
                break;
            std::vector<char> entry(size, 0);
            auto *dirent = reinterpret_cast<fuse_dirent *>(entry.data());
            // Entry i of a file is also its node number, so the listing agrees with attributes().
            dirent->ino = i < 2 ? FUSE_ROOT_ID : quint64(i);
            dirent->off = quint64(i) + 1;
            dirent->namelen = uint32_t(name.size());
            dirent->type = i < 2 ? DT_DIR : DT_REG;
            std::memcpy(dirent->name, name.constData(), size_t(name.size()));
            entries.insert(entries.end(), entry.begin(), entry.end());
        }
        reply(unique, 0, entries.data(), entries.size());
    }

    int m_fuse;
    QList<QPair<QString, QByteArray>> m_files;
    QList<QByteArray> m_names;
    SlowMount::Holding m_holding;
    int m_status;
    // The kernel refuses a read into a buffer smaller than FUSE_MIN_READ_BUFFER.
    std::vector<char> m_buffer;
    std::vector<std::vector<char>> m_held;
    bool m_initialized = false;
    bool m_released = false;
    std::time_t m_time;
};

// In the child: mounts the file system, says so on status, and serves it.
[[noreturn]] void runServer(const QByteArray &folder,
    const QList<QPair<QString, QByteArray>> &files, SlowMount::Holding holding, int control,
    int status)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    // The mount finds its server by the descriptor number. The root mode is octal for a directory,
    // and allow_other admits users besides the one who mounted.
    const QByteArray options =
        "fd=" + QByteArray::number(fuse) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
    if (fuse < 0
        || ::mount("tallyra-slow", folder.constData(), "fuse.tallyra-slow", MS_NOSUID | MS_NODEV,
               options.constData())
            != 0) {
        // errno is from the open or the mount, whichever failed, as the mount is not tried without
        // a descriptor.
        const char said[2] = { 'e', char(errno) };
        (void)!::write(status, said, 2);
        ::_exit(1);
    }
    (void)!::write(status, "m", 1);
    // Returns when the control pipe closes or the file system goes. The child then leaves by
    // _exit, so exit handlers inherited from the test do not run twice.
    Server(fuse, files, holding, status).serve(control);
    ::_exit(0);
}

// False on a timeout, an error or end of file. A child that dies closes its end of the pipe, so
// the wait ends early.
bool waitForByte(int fd, int milliseconds, char &byte)
{
    pollfd wait = { fd, POLLIN, 0 };
    return ::poll(&wait, 1, milliseconds) == 1 && ::read(fd, &byte, 1) == 1;
}

} // namespace

SlowMount::SlowMount(
    const QString &folder, const QList<QPair<QString, QByteArray>> &files, Holding holding)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    int control[2];
    int status[2];
    // Close-on-exec keeps the pipes out of programs the test starts; one holding the control end
    // would keep the server from seeing it close.
    if (::pipe2(control, O_CLOEXEC) != 0 || ::pipe2(status, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("no pipe: %1").arg(strerror(errno));
        return;
    }
    const QByteArray path = QFile::encodeName(folder);
    // The child goes into runServer and never returns to the test's code. Each side closes the
    // ends it does not use, without which end of file would not be seen.
    m_server = ::fork();
    if (m_server == 0) {
        ::close(control[1]);
        ::close(status[0]);
        runServer(path, files, holding, control[0], status[1]);
    }
    ::close(control[0]);
    ::close(status[1]);
    m_control = control[1];
    m_status = status[0];
    char said = 0;
    // Waits for the child's first byte, so the folder is mounted or has failed once the
    // constructor returns.
    if (m_server < 0 || !waitForByte(m_status, 30000, said)) {
        m_error = QStringLiteral("the file system's server did not start");
        return;
    }
    m_mounted = said == 'm';
    char reason = 0;
    if (!m_mounted)
        m_error = QStringLiteral("cannot mount a file system of FUSE: %1")
                      .arg(waitForByte(m_status, 1000, reason) ? strerror(reason) : "?");
}

SlowMount::~SlowMount()
{
    // The server goes first, so requests still waiting fail instead of hanging. The detached
    // unmount then works even while files are open.
    stop();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    for (const int fd : { m_control, m_status }) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString SlowMount::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

// The server sends 'h' once, so the answer is remembered. It stays true after release(), telling
// that something was held, not that it still is.
bool SlowMount::waitUntilHolding(int milliseconds)
{
    char said = 0;
    if (!m_holding && m_server > 0 && waitForByte(m_status, milliseconds, said))
        m_holding = said == 'h';
    return m_holding;
}

void SlowMount::release()
{
    if (m_control >= 0)
        (void)!::write(m_control, "r", 1);
}

void SlowMount::stop()
{
    // Makes a second call harmless and keeps a failed fork's -1 from kill(), where it would mean
    // every process. Killing the server closes its FUSE descriptor, and waitpid leaves no zombie.
    if (m_server <= 0)
        return;
    ::kill(m_server, SIGKILL);
    ::waitpid(m_server, nullptr, 0);
    m_server = -1;
}
