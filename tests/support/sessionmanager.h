// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TALLYRA_SESSIONMANAGER_H
#define TALLYRA_SESSIONMANAGER_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// The session manager of an X session as a test plays it, through libSM's
// side of the X Session Management Protocol, the one a desktop's session
// manager speaks: it listens on a local socket (SESSION_MANAGER tells a
// program where), registers each program that connects, and tells them when
// the session is saved or ends, as a logout does. The toolkit's X11 platform
// answers it on its own; its work here is done in the event loop.
class SessionManager : public QObject
{
public:
    // What the programs are to save (XSMP's save types): their state, so the
    // session can start them again; their data (what Qt calls committing it);
    // or both.
    enum class Save { Local, Global, Both };

    SessionManager();
    ~SessionManager() override;
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    bool isListening() const;
    // Why it does not listen.
    QString error() const;
    // Where programs find it, as SESSION_MANAGER holds it.
    QByteArray address() const;

    // The programs registered and not gone.
    int clients() const;
    // How many SaveYourselfDone messages came, and whether the last said it saved.
    int savesDone() const;
    bool lastSaveSucceeded() const;
    // How many programs closed their connection.
    int closed() const;

    // SaveYourself to every program, as at a logout when shutdown is true; no
    // program may ask the user anything.
    void saveYourself(Save save, bool shutdown);
    // Die to every program: the session ends.
    void die();

    struct Private;

private:
    std::unique_ptr<Private> d;
};

#endif // TALLYRA_SESSIONMANAGER_H
