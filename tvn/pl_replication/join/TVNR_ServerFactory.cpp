/*
 * Carries a joining client from an unopened socket to a running server proxy, one step per frame.
 * Connect only starts the attempt; each later Receive advances myState by at most one step,
 * through the method that belongs to that state, and after the approval hands myReadMessage to the
 * proxy. myConnection, myReadMessage and myOutgoing are shared between the handshake and the
 * proxy, so both work on one stream. Every failure in Receive or Send after the start ends in
 * Disconnect, which frees the connection, the negotiation and the proxy but leaves myState as it
 * was.
 */
#include "TVNR_ServerFactory.h"

#include "Ice.h"
#include "PLCO_OptionList.h"
#include "PLR_Server.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QN_Connection.h"
#include "QVH_Messaging.h"
#include "QVH_NATNegotiationTcpClientConnectionFactory.h"

#include <cstring>
#include <new>

TVNR_ServerFactory::TVNR_ServerFactory(TVNR_JoinParameters* aParameters, const char16_t* aPlayerName,
	const Ice* anErrorTexts, PLCO_OptionList* anErrors)
	: myParameters(aParameters), myPlayerName(aPlayerName ? aPlayerName : u""),
	  myReadMessage(TVNR_Handshake::ourClientReadCapacity), myOutgoing(TVNR_Handshake::ourClientPacketCapacity),
	  myServerAddress("127.0.0.1"), myErrorTexts(anErrorTexts), myErrors(anErrors)
{
}

TVNR_ServerFactory::~TVNR_ServerFactory()
{
	Disconnect();
	std::memset(myPassword, 0, sizeof(myPassword));
	QC_LOG("TVNR_ServerFactory::~TVNR_ServerFactory(): deleted");
}

// Can be called repeatedly and from any state, as failing steps and their callers both call it.
// Pointers obtained from GetServerProxy or GetNATConnector are dead afterwards. myDenial and the
// error list survive, so the caller can still read why the join ended.
void TVNR_ServerFactory::Disconnect()
{
	myConnectionFactory.CancelConnection();
	QN_Connection::CloseAndDelete(myConnection);
	// A session that ended took its messaging service with it.
	if (myNATNegConnectionFactory && !myServicesGivenFlag && QVH_Messaging::GetInstance() != myServices.myMessaging)
		myNATNegConnectionFactory->DetachMessaging();
	delete myNATNegConnectionFactory;
	myNATNegConnectionFactory = nullptr;
	delete myServerProxy;
	myServerProxy = nullptr;
}

void TVNR_ServerFactory::PrivAddError(s32 aCode, const char* aKey)
{
	const char16_t* text = myErrorTexts ? Ice::GetMemberValueLocString(myErrorTexts, aKey, 0) : nullptr;
	(void)PLCO_OptionList::AddItem(text, myErrors, aCode);
}

// Starts an attempt and returns without waiting for it. Only a factory still in NO_CONNECT accepts
// the call; a second call during an attempt also tears that attempt down. Failures here are logged
// but add no entry to the error list, so the return value is all the caller gets.
bool TVNR_ServerFactory::Connect(TVNR_JoinParameters* aParameters)
{
	if (myState != NO_CONNECT)
	{
		QC_LOG("TVNR_ServerFactory::Connect(): already connecting");
		Disconnect();
		return false;
	}
	// Address, password and peer id are copied below, but the pointer is kept: the request reads
	// the profile, clan and gang values from it later, and the approval writes the gang id back.
	// The structure must therefore outlive the handshake.
	myParameters = aParameters;
	myDenial = 0;
	myServerAddress = aParameters->myServerAddress;
	std::memcpy(myPassword, aParameters->myPassword, sizeof(myPassword));
	// Ends the text even if the caller filled the whole array.
	myPassword[TVNR_Handshake::ourPasswordChars - 1] = 0;
	myPeerId = aParameters->myPeerId;
	if (myPeerId != 0)
		return PrivConnectNegotiated();
	QC_LOG("TVNR_ServerFactory::Connect(): connecting reliably to %s:%d...", myServerAddress.GetText(), aParameters->myPort);
	if (!myConnectionFactory.CreateConnection(myServerAddress.GetText(), aParameters->myPort))
	{
		QC_LOG("TVNR_ServerFactory::Connect(): myConnectionFactory.CreateConnection(%s, %d)", myServerAddress.GetText(), aParameters->myPort);
		Disconnect();
		return false;
	}
	myState = RELIABLE_CONNECTING;
	return true;
}

// Takes one state per call. On a direct connection, one frame picks up the opened connection, the
// next sends the request, and the one after is the earliest that can read the answer.
bool TVNR_ServerFactory::Receive()
{
	f32 now = QI_Time::ourCurrentTime.load();
	// A negative deadline means not armed. If the first call comes at 10 s and the handshake limit
	// is 30 s, the deadline is 40 s and the first call later than that fails, whichever state it
	// finds.
	if (myConnectDeadline < 0.0f && myState != CONNECTED)
		myConnectDeadline = now + TVNR_Handshake::ourHandshakeSeconds;
	else if (myConnectDeadline > 0.0f && now > myConnectDeadline)
	{
		QC_ERROR("TVNR_ServerFactory::Receive(): connection to server failed (%d)!", myConnection ? 1 : 0);
		PrivAddError(5, "myErrors.myTimeoutWhileConnecting");
		Disconnect();
		return false;
	}
	switch (myState)
	{
	case NO_CONNECT:
		QC_LOG("TVNR_ServerFactory::Receive(): NO_CONNECT");
		break;
	case RELIABLE_CONNECTING:
		QC_LOG("RELIABLE CONNECTING");
		if (!ReceiveReliableConnecting())
		{
			QC_LOG("ReceiveReliableConnecting() failed.");
			PrivAddError(5, "myErrors.myFailedToConnectToServer");
			Disconnect();
			return false;
		}
		break;
	case RELIABLE_WAIT:
		QC_LOG("TVNR_ServerFactory::Receive(): RELIABLE_WAIT");
		if (!ReceiveReliableWaiting())
		{
			QC_LOG("TVNR_ServerFactory::Receive(): ReceiveReliableWaiting() failed");
			PrivAddError(5, "myErrors.myFailedToConnectToServer");
			Disconnect();
			return false;
		}
		break;
	case RELIABLE_CONNECTED:
		QC_LOG("TVNR_ServerFactory::Receive(): RELIABLE_CONNECTED");
		// Adds no error entry here, unlike the two states above, because the method has already
		// added the one that fits the verdict.
		if (!ReceiveReliableConnected())
		{
			QC_ERROR("TVNR_ServerFactory::Receive(): ReceiveReliableConnected() failed");
			Disconnect();
			return false;
		}
		break;
	case CONNECTED:
		break;
	}
	// Tested after the switch, so the frame that reads the approval also runs the proxy's first
	// update, on the same reader.
	if (myState != CONNECTED || !myConnection)
		return true;
	if (!myServerProxy)
	{
		QC_ERROR("Connected but have not server proxy, something is wrong.");
		return false;
	}
	// Disarms the handshake limit; as the state is CONNECTED now, the test at the top does not arm
	// it again.
	myConnectDeadline = -1.0f;
	if (!myServerProxy->Update(myReadMessage, myUnitTypes, myLocalPlayer))
	{
		PLCO_OptionList::Item* current = PLCO_OptionList::GetCurrent(myErrors);
		// If the current entry has code 31, it stays the reported reason and no general connection
		// loss is added over it.
		if (!current || current->myCode != 31)
		{
			PrivAddError(3, "myErrors.myServerConnectionLost");
			QC_LOG("TVNR_ServerFactory::Receive(): myServerProxy->Receive() failed");
		}
		Disconnect();
		return false;
	}
	return true;
}

bool TVNR_ServerFactory::PrivConnectNegotiated()
{
	if (!myServicesGivenFlag)
		myServices = TVNR_OnlineServices::FromSession();
	// Only the first missing service is logged. The state is still NO_CONNECT at this point, so
	// Connect may be called again once the session is complete.
	const char* missing = nullptr;
	if (!myServices.myMessaging)
		missing = "TVNR_ServerFactory::Connect(): messaging is bad";
	else if (!myServices.myToken)
		missing = "TVNR_ServerFactory::Connect(): account proxy is bad";
	else if (myServices.myProfileId == 0)
		missing = "TVNR_ServerFactory::Connect(): profile is bad";
	if (missing)
	{
		QC_LOG("%s", missing);
		Disconnect();
		return false;
	}
	delete myNATNegConnectionFactory;
	myNATNegConnectionFactory = new (std::nothrow) QVH_NATNegotiationTcpClientConnectionFactory(myServices.myMaster,
		myServices.myMessaging, myServices.myToken, myServices.myProfileId, QVH_NATNegotiationTcpClientConnectionFactory::ACTIVE);
	if (!myNATNegConnectionFactory)
	{
		QC_LOG("TVNR_ServerFactory::Connect(): new myNATNegConnectionFactory failed");
		return false;
	}
	QC_LOG("TVNR_ServerFactory::Connect(): connecting NAT Negotiated to peer id %d...", s32(myPeerId));
	if (!myNATNegConnectionFactory->CreateConnection(myPeerId))
	{
		QC_LOG("TVNR_ServerFactory::Connect(): myNATNegConnectionFactory.CreateConnection(%d)", s32(myPeerId));
		Disconnect();
		return false;
	}
	// Left unarmed: the limit starts when the negotiation is first seen waiting for the answer,
	// not at this call.
	myNATAnswerDeadline = -1.0f;
	myState = RELIABLE_CONNECTING;
	return true;
}

bool TVNR_ServerFactory::PrivReceiveNegotiated()
{
	if (!myNATNegConnectionFactory)
		return false;
	// Compares pointers only, as the old messaging object may be gone. Services given through
	// SetOnlineServices skip the test, since they need not be the session's instance.
	if (!myServicesGivenFlag && QVH_Messaging::GetInstance() != myServices.myMessaging)
	{
		// The session ended with its messaging service.
		QC_LOG("TVNR_ServerFactory::Receive(): the online session ended during the NAT negotiation");
		myNATNegConnectionFactory->DetachMessaging();
		return false;
	}
	QN_Connection* connection = nullptr;
	if (!myNATNegConnectionFactory->HasFailed() && myNATNegConnectionFactory->AwaitConnection(connection) && connection)
	{
		myConnection = connection;
		myState = RELIABLE_WAIT;
		return true;
	}
	// Asked a second time because the negotiation can also fail during AwaitConnection above.
	if (myNATNegConnectionFactory->HasFailed())
	{
		QC_LOG("Failed to connect");
		return false;
	}
	// The negotiation itself waits for the host's answer without end.
	f32 now = QI_Time::ourCurrentTime.load();
	// Other negotiation states are bounded only by the connect deadline in Receive. If the wait is
	// first seen at 12 s, the answer limit of 15 s runs out after 27 s.
	if (myNATNegConnectionFactory->GetState() != QVH_NATNegotiationTcpClientConnectionFactory::ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE)
		return true;
	if (myNATAnswerDeadline < 0.0f)
		myNATAnswerDeadline = now + ourNATAnswerSeconds;
	else if (now > myNATAnswerDeadline)
	{
		QC_LOG("TVNR_ServerFactory::Receive(): the host did not answer the NAT negotiation in %d s", s32(ourNATAnswerSeconds));
		myNATNegConnectionFactory->CancelConnection();
		return false;
	}
	return true;
}

bool TVNR_ServerFactory::ReceiveReliableConnecting()
{
	if (myPeerId != 0)
		return PrivReceiveNegotiated();
	QN_Connection* connection = nullptr;
	if (myConnectionFactory.AwaitConnection(connection))
	{
		myConnection = connection;
		myState = RELIABLE_WAIT;
		return true;
	}
	// No connection yet is a failure only once the attempt has stopped; while it is still running,
	// the next frame asks again.
	if (!myConnectionFactory.IsConnecting())
	{
		QC_LOG("Failed to connect.");
		return false;
	}
	return true;
}

// Sends the request and reads nothing. It uses a message of its own, so myOutgoing stays untouched
// until the proxy exists.
bool TVNR_ServerFactory::ReceiveReliableWaiting()
{
	TVNR_Handshake::Request request;
	std::memcpy(request.myPassword, myPassword, sizeof(myPassword));
	bool loggedInFlag = myParameters && myParameters->myProfileId != 0;
	// A player without a profile joins alone. Profile 0 with 4 slots and gang 77 is sent as 1 slot
	// and gang 0; with a profile the same values go as 4 and 77, and with 1 slot the gang is again
	// 0.
	request.mySlotCount = loggedInFlag ? myParameters->mySlotCount : 1;
	request.myGangId = loggedInFlag && request.mySlotCount != 1 ? myParameters->myGangId : 0;
	if (myParameters)
	{
		request.myProfileId = myParameters->myProfileId;
		request.myRank = myParameters->myRank;
		request.myClanId = myParameters->myClanId;
		request.myClanRank = myParameters->myClanRank;
	}
	// Stops one short of the capacity, so a longer name is cut and the last element keeps its
	// initial value.
	for (u32 i = 0; i + 1 < TVNR_Handshake::ourPlayerNameChars && i < myPlayerName.GetLength(); ++i)
		request.myPlayerName[i] = myPlayerName.GetText()[i];
	QN_WriteMessage message(TVNR_Handshake::ourClientPacketCapacity);
	TVNR_Handshake::WriteRequest(message, request);
	std::memset(request.myPassword, 0, sizeof(request.myPassword));
	if (message.SendMe(*myConnection, false) == QN_CONN_BROKEN)
	{
		QC_LOG("Already established reliable connection!");
		Disconnect();
		return false;
	}
	myState = RELIABLE_CONNECTED;
	return true;
}

bool TVNR_ServerFactory::ReceiveReliableConnected()
{
	QN_ConnectionStatus status = myReadMessage.ReceiveFromConnection(*myConnection);
	if (status == QN_CONN_NODATA)
		return true;
	if (status == QN_CONN_BROKEN)
	{
		PrivAddError(3, "myErrors.myServerConnectionLost");
		QC_LOG("Connection broken");
		Disconnect();
		return false;
	}
	u16 answer = 0;
	// An answer too short to hold an id becomes 0, which matches none of the denials below.
	if (!myReadMessage.ReadDelimiter(answer))
		answer = 0;
	struct Denial
	{
		u16 myId;
		const char* myLog;
		s32 myCode;
		const char* myKey;
	};
	// A denial without a row here would end as a bogus id, with the general server error and
	// GetDenial still 0. A wrong password, for example, sets myDenial to its id and adds entry 11.
	static const Denial denials[] = {
		{CONN_DENIED_SERVER_FULL, "Connection refused by server: CONN_DENIED_SERVER_FULL", 7, "myErrors.myServerFull"},
		{CONN_DENIED_WRONG_VERSION, "Connection refused by server: CONN_DENIED_WRONG_VERSION", 10, "myErrors.myWrongVersion"},
		{CONN_DENIED_WRONG_PASSWORD, "Connection refused by server: CONN_DENIED_WRONG_PASSWORD", 11, "myErrors.myWrongPassword"},
		{CONN_DENIED_AUTHENTICATION, "Authentication failed.", 8, "myErrors.myKLXErrorOccured"},
		{CONN_DENIED_BANNED_IP, "Connection refused by server: CONN_DENIED_BANNED_IP", 6, "myErrors.myBannedMessage"},
		{CONN_DENIED_ERROR, "Connection refused by server: CONN_DENIED_ERROR", 4, "myErrors.myServerError"},
	};
	for (const Denial& denial : denials)
	{
		if (answer != denial.myId)
			continue;
		QC_LOG("%s", denial.myLog);
		myDenial = denial.myId;
		PrivAddError(denial.myCode, denial.myKey);
		Disconnect();
		return false;
	}
	if (answer != CONN_APPROVED)
	{
		if (myConnectionSerial != 0)
		{
			myState = CONNECTED;
			return true;
		}
		QC_LOG("received bogus ID '%d', disconnecting...", answer);
		PrivAddError(3, "myErrors.myServerError");
		Disconnect();
		return false;
	}
	// Read into a local first, so a malformed approval leaves myApproval unchanged.
	TVNR_Handshake::Approval approval;
	if (!TVNR_Handshake::ReadApprovalValues(myReadMessage, approval))
	{
		QC_LOG("received an approval (CONN_APPROVED) that cannot be taken, disconnecting...");
		PrivAddError(3, "myErrors.myServerError");
		Disconnect();
		return false;
	}
	myApproval = approval;
	if (myParameters)
		myParameters->myGangId = approval.myGangId;
	myConnectionSerial = approval.mySerial;
	QC_LOG("received client id %d", approval.mySlot);
	if (!CreateServerProxy(approval.mySlot, approval.myUnitFrameRate))
	{
		QC_LOG("Failed to create server proxy!");
		return false;
	}
	QC_LOG("Connection approved by server: %d / %d ", approval.mySerial, approval.mySlot);
	if (myConnectionSerial != 0)
		myState = CONNECTED;
	return true;
}

// The proxy gets the addresses of myConnection and myOutgoing, not copies, so this object must
// stay in place while the proxy lives. Client, view, types and log are passed as they are set at
// this moment.
bool TVNR_ServerFactory::CreateServerProxy(u8 aSlot, f32 aUnitFrameRate)
{
	myServerProxy = new PLR_RemoteServer(myClient, myBuildings, &myConnection, &myOutgoing, aSlot, myProps, aUnitFrameRate);
	myServerProxy->SetView(myView);
	myServerProxy->SetSupportTypeCheck(mySupportKnown);
	myServerProxy->SetMessageLog(myMessageLog);
	// Queues the client's first message, its slot and name, without sending it; it waits in the
	// buffer the proxy shares.
	myOutgoing.WriteDelimiter(320);
	myOutgoing.WriteUChar(aSlot);
	QC_Str<char16_t, 0> name(myPlayerName.GetText());
	myOutgoing.WriteLocString(name);
	QC_LOG("created server proxy");
	return true;
}

void TVNR_ServerFactory::SetMapTypes(const TVNO_BuildingTypeSet* aBuildings, const TVNO_PropTypeSet* aProps, bool (*aSupportKnown)(s32))
{
	myBuildings = aBuildings;
	myProps = aProps;
	mySupportKnown = aSupportKnown;
	if (myServerProxy)
	{
		myServerProxy->SetMapTypes(aBuildings, aProps);
		myServerProxy->SetSupportTypeCheck(aSupportKnown);
	}
}

void TVNR_ServerFactory::UpdateUnitFrames()
{
	if (myServerProxy)
		myServerProxy->UpdateUnitFrames(myLocalPlayer);
}

// Before the approval there is nothing to send, which counts as success, so the play mode can call
// this every frame from the start.
bool TVNR_ServerFactory::Send()
{
	if (!myServerProxy || !myConnection)
		return true;
	if (!myServerProxy->Send())
	{
		PrivAddError(3, "myErrors.myServerConnectionLost");
		QC_LOG("TVNR_ServerFactory::Send(): myServerProxy->Send() failed");
		Disconnect();
		return false;
	}
	return true;
}
