// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "detachedrun.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace Tallyra {

namespace {

std::atomic<int> runsGoing { 0 };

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
