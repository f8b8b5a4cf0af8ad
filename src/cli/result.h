// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_CLI_RESULT_H
#define TALLYRA_CLI_RESULT_H

#include <optional>
#include <utility>

namespace Cli {

enum ExitCode { Done = 0, Failed = 1, WrongUsage = 2 };

// What a step gives the command to go on with, or the exit status the
// command ends with instead.
template<typename T> class Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    { }
    Result(ExitCode status)
        : m_status(status)
    { }

    explicit operator bool() const { return m_value.has_value(); }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    ExitCode status() const { return m_status; }

private:
    std::optional<T> m_value;
    ExitCode m_status = Done;
};

} // namespace Cli

#endif // TALLYRA_CLI_RESULT_H
