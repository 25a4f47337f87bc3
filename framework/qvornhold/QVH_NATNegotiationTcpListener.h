// The listening sockets of NAT negotiation's direct paths: each path
// connects out from a fixed local endpoint while the peer connects towards
// it, so every local endpoint in use has one socket listening on it (its
// port shared with the outgoing socket, QN_TcpSocket::SharePort), with the
// peer endpoints expected there and the client waiting for each. One local
// endpoint serves several negotiations, one per peer endpoint.
//
// AcceptPending takes every waiting connection and hands it to the client
// registered for its peer endpoint on that local endpoint; a connection
// from an endpoint nobody expects is closed at once. Process-wide, made on
// first use, main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QVH_NATNegotiationProtocol.h"

class QN_TcpSocket;
class QVH_INATNegotiationTcpListenerClient;

class QVH_NATNegotiationTcpListener
{
public:
	using Endpoint = QVH_NATNegotiationProtocol::Endpoint;

	// An accepted socket and the registration it is for.
	struct Incoming
	{
		QN_TcpSocket* mySocket;
		u32 myId;
	};

	class LocalListener
	{
	public:
		struct RemoteAddress
		{
			Endpoint myRemote;
			QVH_INATNegotiationTcpListenerClient* myClient = nullptr; // not owned
			u32 myId = 0;
		};

		LocalListener(const Endpoint& aLocal, QN_TcpSocket* aSocket);
		~LocalListener();
		LocalListener(const LocalListener&) = delete;
		LocalListener& operator=(const LocalListener&) = delete;

		const Endpoint& GetLocal() const { return myLocal; }
		s32 CountRemotes() const { return myRemotes.Count(); }
		RemoteAddress* Find(const Endpoint& aRemote);
		bool Add(const Endpoint& aRemote, QVH_INATNegotiationTcpListenerClient* aClient, u32 anId);
		RemoteAddress* FindId(u32 anId);
		// Logs "Trying to remove non-existent listener" when it has no such id.
		bool Remove(u32 anId);
		// Every waiting connection from an expected peer endpoint; the others
		// are closed.
		void TakeIncoming(QC_GrowingArray<Incoming>& anIncomingOut);

	private:
		Endpoint myLocal;
		QN_TcpSocket* mySocket;
		QC_GrowingArray<RemoteAddress*> myRemotes;
	};

	static QVH_NATNegotiationTcpListener& GetInstance();
	static QVH_NATNegotiationTcpListener* PeekInstance() { return ourInstance; }
	// Tests and the program's end.
	static void DeleteInstance();

	QVH_NATNegotiationTcpListener();
	~QVH_NATNegotiationTcpListener();
	QVH_NATNegotiationTcpListener(const QVH_NATNegotiationTcpListener&) = delete;
	QVH_NATNegotiationTcpListener& operator=(const QVH_NATNegotiationTcpListener&) = delete;

	// The id of the registration, or -1 (logged).
	s32 AddListener(const Endpoint& aLocal, const Endpoint& aRemote, QVH_INATNegotiationTcpListenerClient* aClient);
	bool RemoveListener(s32 anId);
	// Accepts on every listening socket (see above).
	void AcceptPending();

	s32 CountLocalListeners() const { return myLocalListeners.Count(); }

private:
	QVH_INATNegotiationTcpListenerClient* PrivFindClient(u32 anId) const;

	u32 myNextId = 0;
	QC_GrowingArray<LocalListener*> myLocalListeners;

	static QVH_NATNegotiationTcpListener* ourInstance;
};
