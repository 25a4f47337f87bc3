// libFuzzer target: any bytes as what the online service sends on the
// master connection, arriving in pieces of 1 to 256 bytes, through the
// master connection's update and its dispatch to the services registered
// (the account proxy, with its ciphers, token and lease file, the
// messaging service with the options record, its contacts and instant
// messages, the chat with two rooms asked for, and the hosting
// registration with a callback of the game host's). The update
// may fail; nothing may crash, leak or read outside a packet. Built only
// with -DTVN_FUZZ=ON (make fuzz); seeded with what the test service sent
// the program in a recorded login and with its answers
// (tools/onlinesvc/make_seeds.py).
#include "QN_Connection.h"
#include "QN_Message.h"
#include "QVH_AccountProxy.h"
#include "QVH_Chat.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Profile.h"
#include "QVH_IPCCMessagingListener.h"
#include "QVH_TrackableServer.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
	// A connection that receives the fuzz input piece by piece and takes
	// whatever is sent.
	class FuzzConnection : public QN_Connection
	{
	public:
		FuzzConnection(const u8* aData, size_t aSize) : myData(aData), mySize(aSize) {}

		QN_ConnectionStatus Send(const void*, u32) override { return QN_CONN_OK; }
		QN_ConnectionStatus Receive() override
		{
			if (myAt >= mySize)
			{
				myStatus = myByteCount > 0 ? QN_CONN_OK : QN_CONN_NODATA;
				myDoneFlag = true;
				return myStatus;
			}
			// The pieces' sizes come from a little generator seeded by the
			// input's size, so a seed keeps its own packets whole mostly.
			myState = myState * 1103515245u + 12345u;
			size_t piece = size_t((myState >> 16) & 0xFF) + 1;
			if (piece > mySize - myAt)
				piece = mySize - myAt;
			size_t room = RECEIVE_BUFFER_SIZE - myByteCount;
			if (piece > room)
				piece = room;
			std::memcpy(myBuffer + myByteCount, myData + myAt, piece);
			myAt += piece;
			myByteCount += u32(piece);
			myStatus = myByteCount > 0 ? QN_CONN_OK : QN_CONN_NODATA;
			return myStatus;
		}
		void Close() override { myStatus = QN_CONN_BROKEN; }

		bool myDoneFlag = false;
		u32 myState = 1;

	private:
		const u8* myData;
		size_t mySize;
		size_t myAt = 0;
	};

	// The game host: it takes every slot and declines the match requests.
	class FuzzHost : public QVH_TrackableServer::Callbacks
	{
	public:
		bool HandleMessagingConnectionRequest(s32, s32, u32& aResultOut) override
		{
			aResultOut = 1;
			return true;
		}
	};
	FuzzHost ourHost;

	// The game host's player container: it reads every record it is given.
	class FuzzContentListener : public QVH_IPCCMessagingListener
	{
	public:
		void ReceivePCCInfo(const QC_GrowingArray<QVH_PCCProtocol::PCCInfo>& someRecords) override
		{
			for (const QVH_PCCProtocol::PCCInfo& record : someRecords)
				myLength += std::strlen(record.myAddress.GetText());
		}
		size_t myLength = 0;
	};
	FuzzContentListener ourContentListener;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// The lease file goes to a folder of the run's own.
	static std::string folder = "/tmp/fuzz_master_connection_XXXXXX";
	if (mkdtemp(folder.data()))
		setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
	QN_Message::SetTypeChecking(false);
	QN_Message::SetCompression(true);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	QVH_OnlineSettings settings;
	QVH_MasterConnection connection(settings);
	QVH_AccountProxy proxy(connection);
	FuzzConnection* stream = new FuzzConnection(aData, aSize);
	stream->myState = u32(aSize);
	connection.AdoptConnection(stream);
	proxy.Login("fuzz@example.org", u"password", 1);
	QVH_OnlineOptions::Create();
	QVH_Profile own;
	own.myProfileId = 1;
	QVH_Messaging* messaging = QVH_Messaging::Create(connection.GetOutgoingMessage(), &own);
	connection.SetService(QVH_SERVICE_MESSAGING, messaging);
	QVH_Chat* chat = new QVH_Chat(connection.GetOutgoingMessage(), messaging);
	connection.SetService(QVH_SERVICE_CHAT, chat);
	chat->JoinRoom(u"Lobby", nullptr, nullptr);
	chat->JoinRoom(u"Den", u"owl", nullptr);
	chat->RequestRoomList(nullptr);
	(void)QVH_TrackableServer::Create();
	QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
	registration->AddCallbacks(&ourHost);
	registration->AddContentListener(&ourContentListener);
	registration->SetMapList({{7, u"maps/harbor"}, {9, u"maps/dunes"}});
	connection.SetService(QVH_SERVICE_TRACKABLE_SERVER, registration);
	for (int update = 0; update < 100000 && connection.IsConnected(); ++update)
	{
		// The logout answer closes (and deletes) the stream.
		if (!connection.Update() || !connection.IsConnected() || stream->myDoneFlag)
			break;
	}
	connection.SetService(QVH_SERVICE_TRACKABLE_SERVER, nullptr);
	QVH_TrackableServer::Destroy();
	connection.SetService(QVH_SERVICE_CHAT, nullptr);
	delete chat;
	connection.SetService(QVH_SERVICE_MESSAGING, nullptr);
	QVH_Messaging::Destroy();
	QVH_OnlineOptions::Destroy();
	return 0;
}
