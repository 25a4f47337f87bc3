// The joining client's end of the game connection once the host approved it.
// Every update it takes what the host sent and reads each host message (the
// rows 0 to 230 of PLR_MessageTable, read with PLR_WireMessage) into a call
// on the local player view; it keeps what those messages feed outside the
// view: the unit frame records and their smoothing (PLR_LerpContainer), the
// game set-up of the host's game start and the message of the day. It owns
// the game proxy (PLR_Game) that writes the user's commands, and sends the
// outgoing command message.
//
// Everything the host sends is checked before use: a message that does not
// read whole (cut, a count beyond its bytes), an unknown id, a unit id of
// 512 or more where a unit must be named, a player slot other than 0 to 15
// or 255, an unknown unit type, building representation, cloud type or chat
// sender, a file name that leaves the map or download folders, an address
// that is not http or https, fails the received message; the update then
// answers false and the connection factory drops the connection. Messages
// about units the client does not have are consumed without effect.
//
// Parse results: PARSE_DONE (read to its end), PARSE_STATE_CHANGE (a game
// start stopped the parse; the rest is read at the next update), PARSE_ERROR.
//
// Created by the client connection factory on the approval; main thread only.
#pragma once

#include "PLR_LerpContainer.h"
#include "QC_Types.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class PLCO_IPlayer;
class PLCO_UnitTypeSet;
class PLR_Game;
class PLR_WireMessage;
class QN_Connection;
class QN_ReadMessage;
class QN_WriteMessage;
class TVNO_BuildingTypeSet;
class TVNO_GameSetup;
class TVNO_PropTypeSet;

class PLR_Server
{
public:
	enum ParseResult : s32
	{
		PARSE_DONE = 0,
		PARSE_STATE_CHANGE = 1,
		PARSE_ERROR = 2,
	};
	static constexpr u32 ourMaxUnits = 512;
	static constexpr u32 ourMaskBufferBytes = 512;
	static constexpr u32 ourMaxTargets = 256;

	// The joining play mode.
	class IClient
	{
	public:
		virtual ~IClient() = default;
		// The host's game start: the game proxy to give the match, the slot
		// the host gave this client, the map (a name inside the map folder),
		// the mission's display name and the host's settings. False fails
		// the message.
		virtual bool ReceiveGame(PLR_Game* aGame, u8 aClientId, const char* aMapName, const char16_t* aMissionName, TVNO_GameSetup& aSetup) = 0;
		// The message of the day so far.
		virtual bool ReceiveMotd(const char16_t* aText) = 0;
	};

	// What the proxy asks of the player view beyond its events (the join
	// mode answers from the view's unit table). Without one the proxy's own
	// records answer: a unit exists from its creation to its removal, has a
	// mover, and has a shooter when it was created with one.
	class IView
	{
	public:
		virtual ~IView() = default;
		virtual bool UnitExists(u16 aUnit) const = 0;
		virtual bool UnitHasMover(u16 aUnit) const = 0;
		virtual bool UnitHasShooter(u16 aUnit) const = 0;
		// The unit's snap request (set after the view placed it), cleared.
		virtual bool TakeSnapRequest(u16 aUnit) = 0;
		// Every host message: the view's connection warning starts over.
		virtual void HeardFromHost(f32 aNow) = 0;
		// The host announced the next map of its cycle.
		virtual void ShowMapCycleNotice() = 0;
	};

	// aConnectionSlot: where the factory keeps its connection (it may be
	// replaced); anOutgoing: the factory's command message; aBuildings and
	// aProps may be null (then representation numbers and cloud types are
	// not checked).
	PLR_Server(IClient* aClient, const TVNO_BuildingTypeSet* aBuildings, QN_Connection** aConnectionSlot, QN_WriteMessage* anOutgoing,
		u8 aClientId, const TVNO_PropTypeSet* aProps, f32 aUnitFrameRate);
	virtual ~PLR_Server();
	PLR_Server(const PLR_Server&) = delete;
	PLR_Server& operator=(const PLR_Server&) = delete;

	void SetView(IView* aView) { myView = aView; }
	// Every message parsed goes to aLog as its PLR_WireMessage::Describe
	// line (null: none).
	void SetMessageLog(FILE* aLog) { myMessageLog = aLog; }
	// The support weapon types a support projectile may name (null: any).
	void SetSupportTypeCheck(bool (*aKnown)(s32 aTypeId)) { mySupportTypeKnown = aKnown; }
	// The map's building list and prop types, once the client has loaded
	// the map the host named (null: not checked).
	void SetMapTypes(const TVNO_BuildingTypeSet* aBuildings, const TVNO_PropTypeSet* aProps)
	{
		myBuildings = aBuildings;
		myProps = aProps;
	}

	// Receives and parses; false on a broken connection or a failed message.
	[[nodiscard]] bool Update(QN_ReadMessage& aMessage, const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer);
	// Sends the outgoing message; false (the message kept) when that fails.
	[[nodiscard]] bool Send();
	// Once per update of the play mode: the smoothing's step and the shown
	// frames to the player.
	void UpdateUnitFrames(PLCO_IPlayer* aPlayer);
	// Parses what aMessage holds (see the results above).
	s32 Parse(const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer, QN_ReadMessage& aMessage);

	PLR_Game* GetGame() const { return myGame.get(); }
	u8 GetClientId() const { return myClientId; }
	f32 GetUnitFrameRate() const { return myUnitFrameRate; }
	f32 GetUnitFrameInterval() const { return myUnitFrameInterval; }
	const TVNO_GameSetup& GetGameSetup() const { return *myGameSetup; }
	const std::u16string& GetMessageOfTheDay() const { return myMessageOfTheDay; }
	const std::string& GetBannerAddress() const { return myBannerAddress; }
	PLR_LerpContainer& GetInterpolation() { return myLerp; }
	const PLR_UnitFrameRecord& GetFrameRecord(u16 aUnit) const { return myFrames[aUnit < ourMaxUnits ? aUnit : 0]; }
	// The bytes of every packet taken from the host so far.
	u64 GetReceivedBytes() const { return myReceivedBytes; }
	// The line of the last failed message ("" when none failed).
	const std::string& GetLastError() const { return myLastError; }

	// The map cycle the host announced (process-wide; the join mode reads
	// them when the map changes).
	static inline bool ourMapCycleFlag = false;
	static inline std::vector<s64> ourMapCycle;

	// A name the host gives for a file: relative, inside the folder it is
	// looked up in (no "..", no root, no drive, no control characters).
	static bool IsConfinedFileName(const char* aName);
	// An address the host gives for content: http or https only.
	static bool IsWebAddress(const char* anAddress);

protected:
	// Takes the connection's bytes and parses them.
	virtual s32 Receive(const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer, QN_ReadMessage& aMessage) = 0;

	QN_Connection* PrivConnection() const { return myConnectionSlot ? *myConnectionSlot : nullptr; }

private:
	class Fields;
	// One message after its delimiter; false fails the received message.
	bool PrivParseMessage(u16 anId, const PLR_WireMessage& aMessage, const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer, bool& aStateChangeOut);
	bool PrivUnitsAndFrames(u16 anId, Fields& aFields, const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer);
	bool PrivUnitEvent(u16 anId, Fields& aFields, PLCO_IPlayer& aPlayer);
	bool PrivMatchEvent(u16 anId, Fields& aFields, PLCO_IPlayer& aPlayer);
	bool PrivGameStart(Fields& aFields);
	void PrivUnitFrame(u16 aUnit, PLCO_IPlayer* aPlayer);
	bool PrivExists(u16 aUnit) const;
	bool PrivHasMover(u16 aUnit) const;
	bool PrivHasShooter(u16 aUnit) const;
	void PrivFail(const std::string& aLine);

	IClient* myClient;
	const TVNO_BuildingTypeSet* myBuildings;
	QN_Connection** myConnectionSlot;
	QN_WriteMessage* myOutgoing;
	u8 myClientId;
	const TVNO_PropTypeSet* myProps;
	std::unique_ptr<u8[]> myMaskBuffer;
	std::unique_ptr<PLR_Game> myGame;
	PLR_LerpContainer myLerp;
	std::unique_ptr<PLR_UnitFrameRecord[]> myFrames;
	std::unique_ptr<u16[]> myTargets;
	u32 myTargetCount = 0;
	f32 myUnitFrameRate;
	f32 myUnitFrameInterval;
	std::unique_ptr<TVNO_GameSetup> myGameSetup;
	std::u16string myMessageOfTheDay;
	std::string myBannerAddress;
	IView* myView = nullptr;
	bool (*mySupportTypeKnown)(s32) = nullptr;
	// The proxy's own view of the client's units (without an IView).
	bool myCreated[ourMaxUnits] = {};
	u8 myCreatedShooters[ourMaxUnits] = {};
	std::string myLastError;
	FILE* myMessageLog = nullptr;

protected:
	u64 myReceivedBytes = 0;
};

// The server proxy over the factory's reliable connection.
class PLR_RemoteServer final : public PLR_Server
{
public:
	using PLR_Server::PLR_Server;

protected:
	s32 Receive(const PLCO_UnitTypeSet* aUnitTypes, PLCO_IPlayer* aPlayer, QN_ReadMessage& aMessage) override;
};
