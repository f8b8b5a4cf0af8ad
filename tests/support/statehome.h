// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_STATEHOME_H
#define TALLYRA_STATEHOME_H

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A state home of the test's own for as long as the object lives, so the
// books the programs keep never reach the real ~/.local/state.
class StateHome
{
public:
    StateHome()
        : m_before(qgetenv("XDG_STATE_HOME"))
        , m_hadOne(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_folder.path()));
    }
    ~StateHome()
    {
        if (m_hadOne)
            qputenv("XDG_STATE_HOME", m_before);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    StateHome(const StateHome &) = delete;
    StateHome &operator=(const StateHome &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString unsavedFolder() const { return m_folder.filePath("tallyra/unsaved"); }
    // The kept files' names, oldest name first.
    QStringList unsavedBooks() const
    {
        return QDir(unsavedFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString unsavedBook(int index) const
    {
        return QDir(unsavedFolder()).filePath(unsavedBooks().value(index));
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_before;
    bool m_hadOne;
};

#endif // TALLYRA_STATEHOME_H
