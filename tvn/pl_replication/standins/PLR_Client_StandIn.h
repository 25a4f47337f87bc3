// Stands in for the host's client object (PLR_Client, built with the command
// protocol and the host player object) until those land: it owns the
// approved connection, drains what the client sends and reports a broken
// connection, so that the host connection factory's slots, traffic and
// clean-up run over real connections. It creates no player object.
#pragma once

#include "QC_Types.h"

class PLCO_IPlayer;
class PLG_Game;
class QN_Connection;

class PLR_Client_StandIn
{
public:
	// Takes ownership of aConnection.
	PLR_Client_StandIn(const char16_t* aName, u8 aSlot, u32 aSerial, QN_Connection* aConnection, s32 aVoiceKey);
	~PLR_Client_StandIn();
	PLR_Client_StandIn(const PLR_Client_StandIn&) = delete;
	PLR_Client_StandIn& operator=(const PLR_Client_StandIn&) = delete;

	// False when the connection broke.
	[[nodiscard]] bool Receive(PLG_Game* aGame);
	[[nodiscard]] bool Send(PLG_Game* aGame);
	// No player object yet: true, nothing made.
	[[nodiscard]] bool CreatePlayer(PLG_Game* aGame);
	[[nodiscard]] bool SendGameStart(PLG_Game* aGame);
	void DeletePlayer();

	PLCO_IPlayer* GetPlayer() const { return nullptr; }
	const char* GetAddress() const;
	u8 GetSlot() const { return mySlot; }
	u32 GetSerial() const { return mySerial; }
	s32 GetVoiceKey() const { return myVoiceKey; }
	bool myFinishedLoadingFlag = false;

private:
	QN_Connection* myConnection;
	u8 mySlot;
	u32 mySerial;
	s32 myVoiceKey;
	u32 myBytesReceived = 0;
};
