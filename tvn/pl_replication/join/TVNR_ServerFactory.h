// The joining client's side of the connection. The join play mode calls
// Connect once, then Receive and Send every frame. Receive runs the state
// machine: open the TCP connection, send CONN_REQUEST, read the verdict
// (TVNR_Handshake.h) and create the server proxy; from then on the frame goes
// to the proxy. Failures become entries of the join mode's error list with
// the localised text of their key, as the join screens show them:
//   3 lost connection, 4 server error, 5 connect failure or time-out,
//   6 banned, 7 server full, 8 authentication, 10 wrong version,
//   11 wrong password.
// The connect deadline (30 s of the frame clock from the first Receive)
// covers every state before the approval. With a peer id the connection is
// NAT-negotiated (QVH_NATNegotiationTcpClientConnectionFactory.h) through
// the online session's services; the host's answer to the negotiation
// request must come within 15 s. Main thread only.
#pragma once

#include "PLR_Server.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QN_ReadMessage.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_WriteMessage.h"
#include "TVNR_Handshake.h"
#include "TVNR_OnlineServices.h"

class Ice;
class PLCO_IPlayer;
class PLCO_OptionList;
class PLCO_UnitTypeSet;
class PLR_RemoteServer;
class QN_Connection;
class QVH_NATNegotiationTcpClientConnectionFactory;
class TVNO_BuildingTypeSet;
class TVNO_PropTypeSet;

// What the screens that start a join fill in.
struct TVNR_JoinParameters
{
	char myServerAddress[256] = "127.0.0.1";
	u16 myPort = 48000;
	u32 myPeerId = 0; // 0: a direct connection
	char16_t myPassword[TVNR_Handshake::ourPasswordChars] = {};
	u32 myProfileId = 0;
	u32 myRank = 0;
	u32 myClanId = 0;
	u8 myClanRank = 0;
	u8 mySlotCount = 1;
	u32 myGangId = 0;
};

class TVNR_ServerFactory
{
public:
	// How long the negotiation waits for the host's answer.
	static constexpr f32 ourNATAnswerSeconds = 15.0f;

	enum State : s32
	{
		NO_CONNECT = 0,
		RELIABLE_CONNECTING = 1,
		RELIABLE_WAIT = 2,
		RELIABLE_CONNECTED = 3,
		CONNECTED = 4,
	};

	// aErrorTexts: where the "myErrors.*" texts are looked up (may be null);
	// anErrors: the join mode's error list (may be null).
	TVNR_ServerFactory(TVNR_JoinParameters* aParameters, const char16_t* aPlayerName, const Ice* anErrorTexts,
		PLCO_OptionList* anErrors);
	~TVNR_ServerFactory();
	TVNR_ServerFactory(const TVNR_ServerFactory&) = delete;
	TVNR_ServerFactory& operator=(const TVNR_ServerFactory&) = delete;

	[[nodiscard]] bool Connect(TVNR_JoinParameters* aParameters);
	[[nodiscard]] bool Receive();
	[[nodiscard]] bool Send();
	void Disconnect();

	// What the server proxy hands the host's messages to: the join mode
	// (the game start, the message of the day) and the view's unit table.
	// Set before Connect; the proxy made on the approval takes them.
	void SetClient(PLR_Server::IClient* aClient, PLR_Server::IView* aView)
	{
		myClient = aClient;
		myView = aView;
	}
	// The map's building list and prop types (representations and cloud
	// types of the host's messages; null: not checked) and the support
	// weapons' check, for the proxy made on the approval and the one that
	// exists already (the map is known only after the host's game start).
	void SetMapTypes(const TVNO_BuildingTypeSet* aBuildings, const TVNO_PropTypeSet* aProps, bool (*aSupportKnown)(s32 aTypeId) = nullptr);
	// The local player view and the unit types, once the match is loaded
	// (null before and after).
	void SetLocalPlayer(PLCO_IPlayer* aPlayer, const PLCO_UnitTypeSet* aUnitTypes)
	{
		myLocalPlayer = aPlayer;
		myUnitTypes = aUnitTypes;
	}
	// The online session's services for a connection by peer id (tests; by
	// default the session's own, taken by Connect).
	void SetOnlineServices(const TVNR_OnlineServices& aServices)
	{
		myServices = aServices;
		myServicesGivenFlag = true;
	}
	QVH_NATNegotiationTcpClientConnectionFactory* GetNATConnector() const { return myNATNegConnectionFactory; }
	// The file every host message the proxy parses goes to (null: none).
	void SetMessageLog(FILE* aLog) { myMessageLog = aLog; }
	// Once per update of the play mode: the received unit frames, smoothed,
	// to the local player.
	void UpdateUnitFrames();

	State GetState() const { return myState; }
	u32 GetConnectionSerial() const { return myConnectionSerial; }
	const TVNR_Handshake::Approval& GetApproval() const { return myApproval; }
	// The host's denial of the last connection (309 to 315; 0: none).
	u16 GetDenial() const { return myDenial; }
	PLR_RemoteServer* GetServerProxy() const { return myServerProxy; }

private:
	[[nodiscard]] bool ReceiveReliableConnecting();
	[[nodiscard]] bool PrivConnectNegotiated();
	[[nodiscard]] bool PrivReceiveNegotiated();
	[[nodiscard]] bool ReceiveReliableWaiting();
	[[nodiscard]] bool ReceiveReliableConnected();
	[[nodiscard]] bool CreateServerProxy(u8 aSlot, f32 aUnitFrameRate);
	void PrivAddError(s32 aCode, const char* aKey);

	TVNR_JoinParameters* myParameters;
	QC_Str<char16_t> myPlayerName;
	QN_TcpClientConnectionFactory myConnectionFactory;
	QN_Connection* myConnection = nullptr;
	QN_ReadMessage myReadMessage;
	QN_WriteMessage myOutgoing;
	PLR_RemoteServer* myServerProxy = nullptr;
	PLR_Server::IClient* myClient = nullptr;
	PLR_Server::IView* myView = nullptr;
	const TVNO_BuildingTypeSet* myBuildings = nullptr;
	const TVNO_PropTypeSet* myProps = nullptr;
	bool (*mySupportKnown)(s32) = nullptr;
	PLCO_IPlayer* myLocalPlayer = nullptr;
	const PLCO_UnitTypeSet* myUnitTypes = nullptr;
	FILE* myMessageLog = nullptr;
	u32 myConnectionSerial = 0;
	u16 myDenial = 0;
	QC_Str<char> myServerAddress;
	State myState = NO_CONNECT;
	f32 myConnectDeadline = -1.0f;
	char16_t myPassword[TVNR_Handshake::ourPasswordChars] = {};
	const Ice* myErrorTexts;
	PLCO_OptionList* myErrors;
	u32 myPeerId = 0;
	TVNR_Handshake::Approval myApproval;
	TVNR_OnlineServices myServices;
	bool myServicesGivenFlag = false;
	QVH_NATNegotiationTcpClientConnectionFactory* myNATNegConnectionFactory = nullptr;
	f32 myNATAnswerDeadline = -1.0f;
};
