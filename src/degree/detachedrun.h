// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_DETACHEDRUN_H
#define TALLYRA_DETACHEDRUN_H

#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>

namespace Tallyra {

namespace detail {
void detachedRunStarted();
void detachedRunEnded();
void startDetached(const std::function<void()> &task);
} // namespace detail

// Runs work on a thread that nothing joins, and gives its result through
// the future. A read stuck on a hung mount may never end: it holds up
// neither a window that goes, as a QFutureWatcher that goes just stops
// watching, nor the program's end (exitWithoutWaiting), as the thread pool
// that QtConcurrent runs on is waited for when the application goes. The
// work must own what it uses, as nothing waits for it.
template<typename Result> QFuture<Result> runDetached(std::function<Result()> work)
{
    struct Run
    {
        QPromise<Result> promise;
        std::function<Result()> work;

        void operator()()
        {
            promise.addResult(work());
            promise.finish();
        }
    };
    auto run = std::make_shared<Run>();
    run->work = std::move(work);
    QFuture<Result> future = run->promise.future();
    run->promise.start();
    detail::detachedRunStarted();
    detail::startDetached([run]() mutable {
        (*run)();
        // Nothing of the run is left once the count says it has ended.
        run.reset();
        detail::detachedRunEnded();
    });
    return future;
}

// How many runs of runDetached have not ended.
int detachedRunsGoing();

// For the end of main, once the windows are gone: the status, or, while a
// detached run has not ended, the end of the process with that status at
// once, without the toolkit's and the libraries' teardown, so that a thread
// stuck in the kernel neither holds the process up nor wakes in a program
// torn down around it.
int exitWithoutWaiting(int status);

} // namespace Tallyra

#endif // TALLYRA_DETACHEDRUN_H
