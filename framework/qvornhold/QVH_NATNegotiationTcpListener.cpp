/*
 * Accepts the peers' incoming connections and hands each one to the client that registered for it.
 * AddListener finds or makes the LocalListener for a local endpoint and adds the peer endpoint to
 * it under a new id; RemoveListener undoes this by id. AcceptPending first collects sockets from
 * every LocalListener, then looks up each client by id and passes the socket on. The ids come from
 * one counter shared by all local listeners, so an id alone identifies a registration.
 */
#include "QVH_NATNegotiationTcpListener.h"

#include "QC_Debug.h"
#include "QN_TcpSocket.h"
#include "QVH_INATNegotiationTcpListenerClient.h"
#include "QVH_LogEntry.h"

#include <netinet/in.h>

QVH_NATNegotiationTcpListener* QVH_NATNegotiationTcpListener::ourInstance = nullptr;

QVH_NATNegotiationTcpListener::LocalListener::LocalListener(const Endpoint& aLocal, QN_TcpSocket* aSocket)
	: myLocal(aLocal), mySocket(aSocket)
{
	QVH_LOG_ENTRY();
	(void)myRemotes.Init(4, 4);
}

// Deletes the registrations and closes down the socket it was given; the clients belong to others
// and are left alone.
QVH_NATNegotiationTcpListener::LocalListener::~LocalListener()
{
	QVH_LOG_ENTRY();
	for (s32 i = 0; i < myRemotes.Count(); ++i)
		delete myRemotes.GetData()[i];
	delete mySocket;
}

QVH_NATNegotiationTcpListener::LocalListener::RemoteAddress* QVH_NATNegotiationTcpListener::LocalListener::Find(const Endpoint& aRemote)
{
	for (s32 i = 0; i < myRemotes.Count(); ++i)
	{
		if (myRemotes.GetData()[i]->myRemote == aRemote)
			return myRemotes.GetData()[i];
	}
	return nullptr;
}

bool QVH_NATNegotiationTcpListener::LocalListener::Add(const Endpoint& aRemote, QVH_INATNegotiationTcpListenerClient* aClient, u32 anId)
{
	// One registration per peer endpoint, because TakeIncoming has only the peer's endpoint to
	// tell whose connection it accepted.
	if (Find(aRemote))
	{
		QC_LOG("Listener with same local and remote endpoint already added");
		return false;
	}
	RemoteAddress* remote = new RemoteAddress();
	remote->myRemote = aRemote;
	remote->myClient = aClient;
	remote->myId = anId;
	(void)myRemotes.Add(remote);
	QC_LOG("count: %d", myRemotes.Count());
	return true;
}

bool QVH_NATNegotiationTcpListener::LocalListener::Remove(u32 anId)
{
	for (s32 i = 0; i < myRemotes.Count(); ++i)
	{
		if (myRemotes.GetData()[i]->myId == anId)
		{
			delete myRemotes.GetData()[i];
			(void)myRemotes.RemoveAtIndex(i);
			return true;
		}
	}
	QC_LOG("Trying to remove non-existent listener");
	return false;
}

QVH_NATNegotiationTcpListener::LocalListener::RemoteAddress* QVH_NATNegotiationTcpListener::LocalListener::FindId(u32 anId)
{
	for (s32 i = 0; i < myRemotes.Count(); ++i)
	{
		if (myRemotes.GetData()[i]->myId == anId)
			return myRemotes.GetData()[i];
	}
	return nullptr;
}

void QVH_NATNegotiationTcpListener::LocalListener::TakeIncoming(QC_GrowingArray<Incoming>& anIncomingOut)
{
	// Bounded: no more than a backlog's worth a call.
	for (s32 turn = 0; turn < 64; ++turn)
	{
		QN_TcpSocket* socket = mySocket->Accept();
		if (!socket)
			return;
		Endpoint peer = Endpoint::FromSocketAddress(socket->GetPeerAddress());
		RemoteAddress* remote = Find(peer);
		// A registration without a client counts as unexpected too, so each collected entry had a
		// client when it was accepted.
		if (!remote || !remote->myClient)
		{
			char text[32];
			peer.Format(text);
			QC_LOG("NATDEBUG connection from unexpected endpoint %s closed", text);
			delete socket;
			continue;
		}
		(void)anIncomingOut.Add(Incoming{socket, remote->myId});
	}
}

QVH_NATNegotiationTcpListener& QVH_NATNegotiationTcpListener::GetInstance()
{
	if (!ourInstance)
		ourInstance = new QVH_NATNegotiationTcpListener();
	return *ourInstance;
}

void QVH_NATNegotiationTcpListener::DeleteInstance()
{
	// An instance made later counts its ids from 0 again, so ids from before this call must not be
	// used with it.
	delete ourInstance;
	ourInstance = nullptr;
}

QVH_NATNegotiationTcpListener::QVH_NATNegotiationTcpListener()
{
	QVH_LOG_ENTRY();
	(void)myLocalListeners.Init(4, 4);
}

QVH_NATNegotiationTcpListener::~QVH_NATNegotiationTcpListener()
{
	QVH_LOG_ENTRY();
	for (s32 i = 0; i < myLocalListeners.Count(); ++i)
		delete myLocalListeners.GetData()[i];
	// The constructor is public: an instance other than the shared one must not clear the shared
	// pointer.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Example: on a new instance, local endpoint A with peer B opens a socket and returns 0; A with
// peer C uses the same socket and returns 1; A with B again returns -1 and uses up no id.
s32 QVH_NATNegotiationTcpListener::AddListener(const Endpoint& aLocal, const Endpoint& aRemote, QVH_INATNegotiationTcpListenerClient* aClient)
{
	LocalListener* local = nullptr;
	for (s32 i = 0; i < myLocalListeners.Count() && !local; ++i)
	{
		if (myLocalListeners.GetData()[i]->GetLocal() == aLocal)
			local = myLocalListeners.GetData()[i];
	}
	if (!local)
	{
		QN_TcpSocket* socket = QN_TcpSocket::Create(false);
		if (!socket)
		{
			QC_LOG("QN_TcpSocket failed");
			return -1;
		}
		// Bind goes through the induced-latency layer when it is on, and echoes
		// a failure for "bind()".
		if (!socket->SharePort() || !socket->Bind(aLocal.myAddress, aLocal.myPort, false))
		{
			QC_LOG("Bind failed");
			delete socket;
			return -1;
		}
		if (!socket->Listen())
		{
			QC_LOG("Listen failed");
			delete socket;
			return -1;
		}
		// The LocalListener owns the socket from here on; the failures above had to delete it
		// themselves.
		local = new LocalListener(aLocal, socket);
		(void)myLocalListeners.Add(local);
	}
	// This fails only for a duplicate, which a listener just made can't have, so no LocalListener
	// is left without registrations.
	if (!local->Add(aRemote, aClient, myNextId))
	{
		QC_LOG("Could not add listener");
		return -1;
	}
	return s32(myNextId++);
}

bool QVH_NATNegotiationTcpListener::RemoveListener(s32 anId)
{
	// A failed AddListener gave -1, which is refused here before the cast could turn it into a
	// large id.
	if (anId >= 0)
	{
		for (s32 i = 0; i < myLocalListeners.Count(); ++i)
		{
			LocalListener* local = myLocalListeners.GetData()[i];
			if (!local->Remove(u32(anId)))
				continue;
			// The last registration takes the listening socket with it; a later AddListener for
			// this endpoint binds a new one.
			if (local->CountRemotes() == 0)
			{
				delete local;
				(void)myLocalListeners.RemoveCyclic(local);
			}
			return true;
		}
	}
	QC_LOG("Trying to remove non-existent listener");
	return false;
}

void QVH_NATNegotiationTcpListener::AcceptPending()
{
	// Taken first and handed out afterwards: a client that takes its socket
	// removes its registration, which may delete its local listener.
	QC_GrowingArray<Incoming> incoming;
	(void)incoming.Init(4, 4);
	for (s32 i = 0; i < myLocalListeners.Count(); ++i)
		myLocalListeners.GetData()[i]->TakeIncoming(incoming);
	for (s32 i = 0; i < incoming.Count(); ++i)
	{
		Incoming& entry = incoming.GetData()[i];
		// Looked up afresh for each socket, since a client called earlier in this loop may have
		// removed the registration. A socket then without a client is deleted here; otherwise it
		// passes to the client.
		QVH_INATNegotiationTcpListenerClient* client = PrivFindClient(entry.myId);
		if (client)
			client->IncomingConnection(entry.mySocket);
		else
			delete entry.mySocket;
	}
}

QVH_INATNegotiationTcpListenerClient* QVH_NATNegotiationTcpListener::PrivFindClient(u32 anId) const
{
	for (s32 i = 0; i < myLocalListeners.Count(); ++i)
	{
		if (LocalListener::RemoteAddress* remote = myLocalListeners.GetData()[i]->FindId(anId))
			return remote->myClient;
	}
	return nullptr;
}
