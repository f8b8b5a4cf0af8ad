// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "detachedrun.h"

#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace Tallyra {

namespace {

std::atomic<int> runsGoing { 0 };

// Enough that reads stuck on hung mounts never hold up the next.
constexpr int mostThreads = 256;

// Never destroyed, as the global pool is when the application goes, waiting
// for its threads; idle threads are kept a while for the next run, as
// starting one takes as long as a refresh of a semester's figures.
QThreadPool &detachedPool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(mostThreads);
        return made;
    }();
    return *pool;
}

} // namespace

namespace detail {

void detachedRunStarted()
{
    ++runsGoing;
}

void detachedRunEnded()
{
    --runsGoing;
}

void startDetached(const std::function<void()> &task)
{
    // No thread to be had: the work runs here, as it must run somewhere.
    if (!detachedPool().tryStart(task))
        task();
}

} // namespace detail

int detachedRunsGoing()
{
    return runsGoing.load();
}

int exitWithoutWaiting(int status)
{
    if (detachedRunsGoing() == 0)
        return status;
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace Tallyra
