// The computer player's door to the game: every command the AI gives leaves
// here, in the bot's name, through the game's command interface; the AI
// reads the bot's own player record (slot, team, role) and unit table here,
// and puts together the payload of the bot's next drop within its budget.
//
// One wrapper is embedded in each AI root. The command interface, the bot's
// player object and the unit table are borrowed and outlive it. A command
// the game refuses makes the operation report false; nothing is retried.
// While the game is shutting down (its exit flag), and once the game has
// gone (DetachFromGame: the bots may outlive it, and a platoon's state that
// goes with its bot sends a last fire behaviour), the join, role, request
// and fire-behaviour commands report success without being sent. Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <map>
#include <string>
#include <vector>

class PLCO_IGame;
class PLCO_PersistentBase;
class PL_CAI_BaseTypeContainer;
class PLCO_IPlayer;
class PLCO_MissionInfo;
class PLCO_PlayerInfo;
struct PL_CAI_Type;

// The bot player's notification object (the bot player of the computer
// players' container implements it).
class PL_CAI_BotPlayerCallback
{
public:
	virtual ~PL_CAI_BotPlayerCallback() = default;
	virtual bool NotifyFirst() = 0;
	virtual bool NotifySecond() = 0;
};

class PL_CAI_GameWrapper
{
public:
	enum : u32
	{
		NUM_UNIT_SLOTS = 512,
		OBSERVER_SLOT = 255,
	};
	// A payload holds no more units than this (a drop is bounded by its
	// budget long before).
	static constexpr s32 ourMaxPayload = 64;

	// What a save keeps of the drop being put together: the AI type ids of
	// the payload, its budget and cost, and the ready and submitted flags.
	struct SavedPayload
	{
		s32 myTypeIds[ourMaxPayload];
		s32 myCount;
		u32 myBudget;
		u32 myCost;
		u8 myReadyFlag;
		u8 mySubmittedFlag;
		u8 myPadding[2];
	};
	static_assert(sizeof(SavedPayload) == 4 * ourMaxPayload + 16, "a saved payload has no hidden padding");

	// aPlayer: the bot's player object, the first argument of every
	// command.
	PL_CAI_GameWrapper(s32 aFirstValue, PLCO_IPlayer* aPlayer, PLCO_IGame* aGame, PL_CAI_BotPlayerCallback* aCallback);

	// The game is going or gone: it is not read again.
	void DetachFromGame() { myDetachedFlag = true; }

	bool JoinTeam(s32 aTeam);
	bool SetRole(u32 aRole);
	bool AcceptRequest(u32 aRequestId);
	// Sends the fire behaviour to each unit of the list.
	bool HoldFire(const std::vector<u16>& someUnits);
	bool FireAtWill(const std::vector<u16>& someUnits);

	bool ResupplySquad(u16 aSquadUnit);
	bool ContainerLoad(u16 aContainer, u16 aUnit);
	bool ContainerUnloadAll(u16 aContainer);
	// Keeps the position when the game takes it, else (-1, -1, -1).
	bool SetSpawnPosition(const QC_Vector3f& aPosition);
	// aSlot 0 to 15, or 255 for the record after the 16 players.
	bool SendPrivateChat(const char16_t* aText, u32 aSlot);
	// Fires the first support weapon of the own side (the faction the
	// bot's team plays in the mission, see SetMission) whose name hash is
	// the hash of aName, then starts its cooldown; true only when the game
	// took the shot.
	bool UseSupportWeapon(const char* aName, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection);
	// Sends the payload once it is ready and not empty; false and the
	// payload emptied in every other case, unless it was sent already.
	bool SubmitPayload();
	bool StartSpawn();
	void ResetPayload();
	// Takes aType when its price for the own role fits both the budget left
	// and the player's points.
	bool AddToPayload(const PL_CAI_Type* aType);
	// The movement class that limits the payload most: 3 for an empty
	// payload, 0 as soon as a type of category 1 or 2 without an amphibious
	// mover is met, 1 for a payload of category-0 types only.
	s32 GetWorstPathTypeFromPayload();
	bool NotifyFirst();
	bool NotifySecond();

	// The debug output: per platoon id a name and the last message shown,
	// for the bots' debug views (nothing of it is saved or read back by
	// the AI). Empty texts for an id never named or shown.
	void SetName(s32 aPlatoonId, const char* aText);
	void ShowMessage(s32 aPlatoonId, const char* aText, s32 aKind);
	const std::string& GetDebugName(s32 aPlatoonId) const;
	const std::string& GetDebugMessage(s32 aPlatoonId) const;

	bool IsPayloadSubmitted() const { return myPayloadSubmittedFlag; }
	s32 GetPayloadCount() const { return s32(myPayload.size()); }
	u32 GetPayloadCost() const { return myPayloadCost; }
	u32 GetBudget() const { return myBudget; }
	// The bot player said the drop zone is ready for the next drop.
	bool IsPayloadReady() const { return myPayloadReadyFlag; }
	const std::vector<const PL_CAI_Type*>& GetPayload() const { return myPayload; }
	const QC_Vector3f& GetLastSpawnPosition() const { return myLastSpawnPosition; }
	u8 GetOwnSlot() const;
	PLCO_PlayerInfo* GetOwnPlayerRecord() const;
	s32 GetOwnTeam() const;
	u32 GetOwnRole() const;
	PLCO_IPlayer* GetPlayer() const { return myPlayer; }
	PLCO_IGame* GetGame() const { return myGame; }
	// The value given at construction (the bot's AI index), kept for the
	// bot player's use.
	s32 GetFirstValue() const { return myFirstValue; }
	// Null for an index of 512 or more or without a unit table.
	void* GetUnit(u32 anIndex) const;
	void SetBudget(u32 aBudget)
	{
		myBudget = aBudget;
		PrivMirror();
	}
	void SetUnitTable(void** aTable) { myUnitTable = aTable; }
	void SetPayloadReady(bool aFlag)
	{
		myPayloadReadyFlag = aFlag;
		PrivMirror();
	}
	// Registers the payload with the AI root that saves it ("myPayload", a
	// SavedPayload); RestorePayload takes it back after a load (a type id
	// the types do not hold, or a count out of range, empties the payload,
	// logged).
	void AddPersistentMembers(PLCO_PersistentBase& anOwner);
	void RestorePayload(const PL_CAI_BaseTypeContainer* someTypes);
	// The mission (borrowed) whose allowed teams tell which faction each
	// team plays; without one team 1 plays faction 1 and team 2 faction 2.
	void SetMission(const PLCO_MissionInfo* aMission) { myMission = aMission; }
	// The faction (the data's team index: 1 US, 3 USSR, ...) of the own
	// team; 0 for a team that does not play.
	s32 GetOwnFaction() const;

private:
	bool PrivShuttingDown() const;
	void PrivClearPayload();
	// Keeps mySaved equal to the payload's state.
	void PrivMirror();

	s32 myFirstValue;
	PLCO_IPlayer* myPlayer;
	QC_Vector3f myLastSpawnPosition;
	std::vector<const PL_CAI_Type*> myPayload;
	u32 myBudget = 0;
	bool myPayloadSubmittedFlag = false;
	u32 myPayloadCost = 0;
	PLCO_IGame* myGame;
	bool myDetachedFlag = false;
	PL_CAI_BotPlayerCallback* myCallback;
	void** myUnitTable = nullptr;
	bool myPayloadReadyFlag = false;
	const PLCO_MissionInfo* myMission = nullptr;
	SavedPayload mySaved = SavedPayload();
	struct DebugEntry
	{
		std::string myName;
		std::string myMessage;
	};
	std::map<s32, DebugEntry> myDebugEntries;
};
