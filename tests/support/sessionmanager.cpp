// SPDX-FileCopyrightText: 2026 The Tallyra developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionmanager.h"

#include <QList>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>

// libICE's own, which xsm and ksmserver call too: without TCP, only programs
// of this machine can reach the session manager.
extern "C" int _IceTransNoListen(const char *protocol);

// The libSM callbacks get this object as their data and record in it what the SessionManager
// methods later read. A connection is accepted on the ICE level first, gets its SmsConn in
// newClient, counts as a client after registerClient, and lives until drop frees it.
struct SessionManager::Private
{
    struct Connection
    {
        IceConn ice = nullptr;
        SmsConn sms = nullptr;
        // True from registerClient until closeConnection. clients(), saveYourself() and die() skip
        // connections without it, whose sms may still be null.
        bool registered = false;
        QSocketNotifier *notifier = nullptr;
    };

    SessionManager *q = nullptr;
    QString error;
    int listenCount = 0;
    IceListenObj *listenObjects = nullptr;
    QByteArray address;
    QList<QSocketNotifier *> listeners;
    QList<Connection *> connections;
    int savesDone = 0;
    bool lastSaveSucceeded = false;
    int closed = 0;

    void accept(IceListenObj listener);
    void process(Connection *connection);
    void drop(Connection *connection);
    Connection *connectionOf(SmsConn sms) const;
};

namespace {

Bool anyLocalHost(char *)
{
    return True;
}

void ignoreIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) { }
void ignoreIceIOError(IceConn) { }
void ignoreSmsError(SmsConn, Bool, int, unsigned long, int, int, SmPointer) { }

using Private = SessionManager::Private;

Private *privateOf(SmPointer data)
{
    return static_cast<Private *>(data);
}

// Gives a client a newly generated ID whatever previous one it offers; the callback owns that
// string, so it is freed unused. Returning 0 refuses the registration.
Status registerClient(SmsConn sms, SmPointer data, char *previousId)
{
    std::free(previousId);
    Private::Connection *connection = privateOf(data)->connectionOf(sms);
    char *id = SmsGenerateClientID(sms);
    if (!connection || !id)
        return 0;
    SmsRegisterClientReply(sms, id);
    std::free(id);
    connection->registered = true;
    return 1;
}

// Grants the request at once, so a client that asks is not left waiting for its turn.
void interactRequest(SmsConn sms, SmPointer, int)
{
    SmsInteract(sms);
}

void interactDone(SmsConn, SmPointer, Bool) { }

// A save asked for by a client starts nothing; saves begin only in saveYourself().
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }

// Phase 2 is granted immediately, without waiting for other clients to end their first phase.
void saveYourselfPhase2Request(SmsConn sms, SmPointer)
{
    SmsSaveYourselfPhase2(sms);
}

// Counts answers, not rounds: two clients answering one saveYourself() raise savesDone by 2, and
// lastSaveSucceeded keeps the later answer.
void saveYourselfDone(SmsConn, SmPointer data, Bool success)
{
    ++privateOf(data)->savesDone;
    privateOf(data)->lastSaveSucceeded = success;
}

// Runs inside IceProcessMessages, which still uses the connection, so it is only unregistered
// here; drop frees it later. A client that vanishes without this message is not counted in closed.
void closeConnection(SmsConn sms, SmPointer data, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    Private *d = privateOf(data);
    ++d->closed;
    if (Private::Connection *connection = d->connectionOf(sms))
        connection->registered = false;
}

// The callback owns the properties and the array that holds them. Nothing is kept, which is why
// getProperties answers with none.
void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn sms, SmPointer)
{
    SmsReturnProperties(sms, 0, nullptr);
}

// Runs while process() handles a client's protocol setup. The SmsConn is new to the list, so the
// entry is found by the ICE connection beneath it. Returning 0 refuses the client.
Status newClient(SmsConn sms, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    Private *d = privateOf(data);
    Private::Connection *connection = nullptr;
    for (Private::Connection *candidate : std::as_const(d->connections))
        if (candidate->ice == SmsGetIceConnection(sms))
            connection = candidate;
    if (!connection)
        return 0;
    connection->sms = sms;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    // libSM takes over only the callbacks whose bits are in the mask, so the mask and these
    // assignments must change together.
    callbacks->register_client = { registerClient, d };
    callbacks->interact_request = { interactRequest, d };
    callbacks->interact_done = { interactDone, d };
    callbacks->save_yourself_request = { saveYourselfRequest, d };
    callbacks->save_yourself_phase2_request = { saveYourselfPhase2Request, d };
    callbacks->save_yourself_done = { saveYourselfDone, d };
    callbacks->close_connection = { closeConnection, d };
    callbacks->set_properties = { setProperties, d };
    callbacks->delete_properties = { deleteProperties, d };
    callbacks->get_properties = { getProperties, d };
    return 1;
}

} // namespace

// Only starts the connection: the handshake goes on in process() as messages arrive, and newClient
// runs from there.
void Private::accept(IceListenObj listener)
{
    IceAcceptStatus status = IceAcceptFailure;
    const IceConn ice = IceAcceptConnection(listener, &status);
    if (!ice || status != IceAcceptSuccess)
        return;
    auto *connection = new Connection;
    connection->ice = ice;
    // libICE has no event loop of its own, so a notifier on the socket calls process() whenever
    // there is something to read.
    connection->notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, q);
    QObject::connect(connection->notifier, &QSocketNotifier::activated, q,
        [this, connection] { process(connection); });
    connections.append(connection);
}

// Reads what has come and runs the callbacks above. When drop is called the connection is deleted,
// so nothing may use it afterwards.
void Private::process(Connection *connection)
{
    const IceProcessMessagesStatus status = IceProcessMessages(connection->ice, nullptr, nullptr);
    if (status != IceProcessMessagesSuccess
        || IceConnectionStatus(connection->ice) == IceConnectRejected)
        drop(connection);
}

void Private::drop(Connection *connection)
{
    connections.removeOne(connection);
    // It may be the notifier whose signal runs now.
    connection->notifier->setEnabled(false);
    // Deleting the notifier directly could destroy it in the middle of its own signal. Disabling
    // it first keeps it from watching a descriptor that is closed below.
    connection->notifier->deleteLater();
    // The SmsConn rests on the ICE connection, so it goes first. It is null when the peer left
    // before newClient ran.
    if (connection->sms)
        SmsCleanUp(connection->sms);
    // Without this, closing would negotiate with the peer, which may be gone, instead of ending at
    // once.
    IceSetShutdownNegotiation(connection->ice, False);
    IceCloseConnection(connection->ice);
    delete connection;
}

Private::Connection *Private::connectionOf(SmsConn sms) const
{
    for (Connection *connection : connections)
        if (connection->sms == sms)
            return connection;
    return nullptr;
}

SessionManager::SessionManager()
    : d(std::make_unique<Private>())
{
    d->q = this;
    // The default I/O error handler exits the program, so a client that dies would end the test
    // too. With this one, IceProcessMessages returns an error status and process() drops the
    // connection.
    IceSetErrorHandler(ignoreIceError);
    IceSetIOErrorHandler(ignoreIceIOError);
    SmsSetErrorHandler(ignoreSmsError);
    char error[256] = {};
    // newClient gets d.get() as its data. On failure the address stays empty, so isListening() is
    // false.
    if (!SmsInitialize(
            "Tallyra tests", "1.0", newClient, d.get(), anyLocalHost, sizeof error, error)) {
        d->error = QString::fromLocal8Bit(error);
        return;
    }
    // Must come before IceListenForConnections, which opens the sockets.
    _IceTransNoListen("tcp");
    if (!IceListenForConnections(&d->listenCount, &d->listenObjects, sizeof error, error)
        || d->listenCount == 0) {
        d->error = QString::fromLocal8Bit(error);
        return;
    }
    for (int i = 0; i < d->listenCount; ++i) {
        const IceListenObj listener = d->listenObjects[i];
        // Lets in clients that bring no authentication data.
        IceSetHostBasedAuthProc(listener, anyLocalHost);
        auto *notifier = new QSocketNotifier(
            IceGetListenConnectionNumber(listener), QSocketNotifier::Read, this);
        connect(
            notifier, &QSocketNotifier::activated, this, [this, listener] { d->accept(listener); });
        d->listeners.append(notifier);
    }
    // The string joins the IDs of all listeners and belongs to the caller, so it is copied and
    // freed.
    char *address = IceComposeNetworkIdList(d->listenCount, d->listenObjects);
    d->address = address;
    std::free(address);
}

SessionManager::~SessionManager()
{
    // drop takes the connection out of the list, so the loop ends.
    while (!d->connections.isEmpty())
        d->drop(d->connections.constFirst());
    // As children they would outlive this body; deleting them here ends their watch before
    // IceFreeListenObjs closes the sockets.
    qDeleteAll(d->listeners);
    if (d->listenObjects)
        IceFreeListenObjs(d->listenCount, d->listenObjects);
}

bool SessionManager::isListening() const
{
    return !d->address.isEmpty();
}

QString SessionManager::error() const
{
    return d->error;
}

QByteArray SessionManager::address() const
{
    return d->address;
}

int SessionManager::clients() const
{
    int registered = 0;
    for (const Private::Connection *connection : std::as_const(d->connections))
        registered += connection->registered ? 1 : 0;
    return registered;
}

int SessionManager::savesDone() const
{
    return d->savesDone;
}

bool SessionManager::lastSaveSucceeded() const
{
    return d->lastSaveSucceeded;
}

int SessionManager::closed() const
{
    return d->closed;
}

// Only sends the messages. The answers arrive through process(), so savesDone() does not change
// until the event loop runs.
void SessionManager::saveYourself(Save save, bool shutdown)
{
    const int type = save == Save::Local ? SmSaveLocal
        : save == Save::Global           ? SmSaveGlobal
                                         : SmSaveBoth;
    for (const Private::Connection *connection : std::as_const(d->connections))
        if (connection->registered)
            SmsSaveYourself(
                connection->sms, type, shutdown ? True : False, SmInteractStyleNone, False);
}

void SessionManager::die()
{
    for (const Private::Connection *connection : std::as_const(d->connections))
        if (connection->registered)
            SmsDie(connection->sms);
}
