/*
 * Forwards the bot's orders to the game with the bot's player object as first argument, and builds
 * the next drop step by step. Types are added against budget and points, submitted once the ready
 * flag is set, and dropped from the list when the spawn starts. The payload state lives in
 * separate members, and PrivMirror copies it into the flat record that is saved, so code that
 * changes the list, cost, budget or flags has to mirror afterwards. Own team, role and faction are
 * looked up afresh on each call rather than cached.
 */
#include "PL_CAI_GameWrapper.h"

#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistentBase.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <algorithm>

PL_CAI_GameWrapper::PL_CAI_GameWrapper(s32 aFirstValue, PLCO_IPlayer* aPlayer, PLCO_IGame* aGame, PL_CAI_BotPlayerCallback* aCallback)
	: myFirstValue(aFirstValue)
	, myPlayer(aPlayer)
	, myLastSpawnPosition(-1.0f, -1.0f, -1.0f)
	, myGame(aGame)
	, myCallback(aCallback)
{
	myPayload.reserve(10);
}

bool PL_CAI_GameWrapper::PrivShuttingDown() const
{
	// The detached flag is tested first, so the short circuit keeps myGame from being touched once
	// the game has gone.
	return myDetachedFlag || myGame->GetExitFlag();
}

bool PL_CAI_GameWrapper::JoinTeam(s32 aTeam)
{
	return PrivShuttingDown() || myGame->PlayerJoinTeam(myPlayer, aTeam, false, true);
}

bool PL_CAI_GameWrapper::SetRole(u32 aRole)
{
	return PrivShuttingDown() || myGame->PlayerSetRole(myPlayer, aRole, 0);
}

bool PL_CAI_GameWrapper::AcceptRequest(u32 aRequestId)
{
	return PrivShuttingDown() || myGame->AcceptRequest(myPlayer, aRequestId);
}

bool PL_CAI_GameWrapper::HoldFire(const std::vector<u16>& someUnits)
{
	if (PrivShuttingDown())
		return true;
	bool takenFlag = true;
	// The call stands left of the &&, so a refusal for one unit doesn't stop the order from
	// reaching the rest. One refusal makes the whole result false, and an empty list gives true.
	for (u16 unit : someUnits)
		takenFlag = myGame->SetUnitFireBehaviour(myPlayer, unit, 0) && takenFlag;
	return takenFlag;
}

bool PL_CAI_GameWrapper::FireAtWill(const std::vector<u16>& someUnits)
{
	if (PrivShuttingDown())
		return true;
	bool takenFlag = true;
	for (u16 unit : someUnits)
		takenFlag = myGame->SetUnitFireBehaviour(myPlayer, unit, 2) && takenFlag;
	return takenFlag;
}

bool PL_CAI_GameWrapper::ResupplySquad(u16 aSquadUnit)
{
	return myGame->ResupplySquad(myPlayer, aSquadUnit);
}

bool PL_CAI_GameWrapper::ContainerLoad(u16 aContainer, u16 aUnit)
{
	return myGame->ContainerLoad(myPlayer, aContainer, aUnit, false);
}

bool PL_CAI_GameWrapper::ContainerUnloadAll(u16 aContainer)
{
	return myGame->ContainerUnloadAll(myPlayer, aContainer, false);
}

bool PL_CAI_GameWrapper::SetSpawnPosition(const QC_Vector3f& aPosition)
{
	const bool takenFlag = myGame->SpawnerSetSpawnPosition(myPlayer, aPosition.x, aPosition.y, aPosition.z);
	// A refusal also forgets an earlier accepted position, so the stored value reflects the latest
	// attempt only.
	myLastSpawnPosition = takenFlag ? aPosition : QC_Vector3f(-1.0f, -1.0f, -1.0f);
	return takenFlag;
}

bool PL_CAI_GameWrapper::SendPrivateChat(const char16_t* aText, u32 aSlot)
{
	// Slots 0 to 15 are the players, 255 the record after them; any other
	// slot has no record.
	if (aSlot > 15 && aSlot != OBSERVER_SLOT)
		return false;
	return myGame->SendChatPrivate(myPlayer, aText, u8(aSlot));
}

bool PL_CAI_GameWrapper::UseSupportWeapon(const char* aName, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection)
{
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	if (!catalogue || !aName)
		return false;
	const u32 hash = QC_HashString(aName);
	const s32 faction = GetOwnFaction();
	// Walks the faction's list by number until the catalogue returns null, which is the loop's
	// only end besides a match. Faction 0 yields null on the first pass and so reports false.
	for (s32 number = 0;; ++number)
	{
		const PLCO_SupportThing* thing = faction ? catalogue->GetSupportThingForTeam(faction, number) : nullptr;
		if (!thing)
			return false;
		if (thing->GetNameHash() != hash)
			continue;
		// A refused shot ends the search without starting a cooldown. Once the shot is taken the
		// result is true, whatever the cooldown call returns.
		if (!myGame->UseSupportThing(myPlayer, thing->GetNameHash(), aTarget.x, aTarget.y, aTarget.z, aDirection.x, aDirection.y, aDirection.z))
			return false;
		(void)myGame->StartSupportThingCooldown(myPlayer, thing->GetNameHash());
		return true;
	}
}

void PL_CAI_GameWrapper::PrivClearPayload()
{
	// Budget and ready flag are left alone, so a new payload can be put together for the same drop
	// after a clear.
	myPayload.clear();
	myPayloadCost = 0;
	myPayloadSubmittedFlag = false;
	PrivMirror();
}

void PL_CAI_GameWrapper::PrivMirror()
{
	mySaved.myCount = s32(myPayload.size());
	// Types are saved by id because pointers mean nothing after a load. Slots past the count get
	// -1, so no ids of an earlier, longer payload linger in the record.
	for (s32 i = 0; i < ourMaxPayload; ++i)
		mySaved.myTypeIds[i] = i < mySaved.myCount ? myPayload[size_t(i)]->myTypeId : -1;
	mySaved.myBudget = myBudget;
	mySaved.myCost = myPayloadCost;
	mySaved.myReadyFlag = myPayloadReadyFlag ? 1 : 0;
	mySaved.mySubmittedFlag = myPayloadSubmittedFlag ? 1 : 0;
}

void PL_CAI_GameWrapper::AddPersistentMembers(PLCO_PersistentBase& anOwner)
{
	// Registration passes the address of mySaved, so the record is brought up to date before it is
	// handed over.
	PrivMirror();
	(void)anOwner.AddMemoryMember("myPayload", &mySaved);
}

void PL_CAI_GameWrapper::RestorePayload(const PL_CAI_BaseTypeContainer* someTypes)
{
	myPayload.clear();
	myBudget = mySaved.myBudget;
	myPayloadCost = mySaved.myCost;
	myPayloadReadyFlag = mySaved.myReadyFlag != 0;
	myPayloadSubmittedFlag = mySaved.mySubmittedFlag != 0;
	// The count comes from the save and bounds the index into myTypeIds, so it is checked before
	// the loop may run.
	const bool countFlag = mySaved.myCount >= 0 && mySaved.myCount <= ourMaxPayload;
	for (s32 i = 0; countFlag && i < mySaved.myCount; ++i)
	{
		const PL_CAI_Type* type = someTypes ? someTypes->GetType(mySaved.myTypeIds[i]) : nullptr;
		if (!type)
		{
			// Logged before the clear, because PrivClearPayload mirrors the emptied payload and
			// overwrites the saved id with -1. The restored budget and ready flag survive the
			// clear.
			QC_ERROR("PL_CAI_GameWrapper::RestorePayload(): the saved payload names type %d, which the match does not have; the payload is emptied",
				mySaved.myTypeIds[i]);
			PrivClearPayload();
			return;
		}
		myPayload.push_back(type);
	}
	if (!countFlag)
	{
		// The same order matters here: clearing would set the saved count to 0 before it could be
		// reported.
		QC_ERROR("PL_CAI_GameWrapper::RestorePayload(): the saved payload holds %d units (at most %d); the payload is emptied", mySaved.myCount,
			ourMaxPayload);
		PrivClearPayload();
		return;
	}
	PrivMirror();
}

bool PL_CAI_GameWrapper::SubmitPayload()
{
	// A payload already sent skips this block, so it can't be sent twice.
	if (!myPayloadSubmittedFlag && myPayloadReadyFlag && !myPayload.empty())
	{
		std::vector<u32> typeIds;
		for (const PL_CAI_Type* type : myPayload)
			typeIds.push_back(type->myGameTypeId);
		const u8 count = u8(std::min<size_t>(typeIds.size(), 255));
		if (myGame->SpawnerSetPayload(myPlayer, count, typeIds.data()))
		{
			myPayloadSubmittedFlag = true;
			PrivMirror();
			return true;
		}
	}
	// Reached when nothing was sent by this call. A payload sent earlier is kept; one that is not
	// ready, or that the game refused, is thrown away and has to be built again.
	if (!(myPayloadSubmittedFlag && !myPayload.empty()))
		PrivClearPayload();
	return false;
}

bool PL_CAI_GameWrapper::StartSpawn()
{
	// The game is told whether there is a payload, so this must come before the clear. The ready
	// flag and payload are reset even if the game refuses, and the next drop needs SetPayloadReady
	// again.
	const bool takenFlag = myGame->SpawnerStartSpawn(myPlayer, !myPayload.empty());
	myPayloadReadyFlag = false;
	PrivClearPayload();
	return takenFlag;
}

void PL_CAI_GameWrapper::ResetPayload()
{
	PrivClearPayload();
}

bool PL_CAI_GameWrapper::AddToPayload(const PL_CAI_Type* aType)
{
	if (!aType)
		return false;
	const s64 cost = aType->GetCost(GetOwnRole());
	// Summed in 64 bits so that a large cost can't wrap and slip under the limits. The total
	// covers the whole payload: with a budget of 1000 and 800 already chosen, a type costing 300
	// makes 1100 and is refused.
	const s64 total = s64(myPayloadCost) + cost;
	// The points the game charges a drop against are the player's pool.
	if (cost < 0 || total > s64(myBudget) || total > s64(myPlayer->GetAP()))
		return false;
	if (s32(myPayload.size()) >= ourMaxPayload)
	{
		QC_ERROR("PL_CAI_GameWrapper::AddToPayload(): the payload already holds %d units", ourMaxPayload);
		return false;
	}
	myPayload.push_back(aType);
	myPayloadCost = u32(total);
	PrivMirror();
	return true;
}

s32 PL_CAI_GameWrapper::GetWorstPathTypeFromPayload()
{
	if (myPayload.empty())
	{
		// Asking about an empty payload also clears the submitted flag, so this query is not free
		// of side effects.
		myPayloadSubmittedFlag = false;
		PrivMirror();
		return 3;
	}
	// The result only goes down from 3, lower being more restrictive. Categories 3 and 0 plus an
	// amphibious category 1 give 2; adding a category 2 type without the amphibious mover gives 0
	// at once.
	s32 worst = 3;
	bool allCategoryZeroFlag = true;
	for (const PL_CAI_Type* type : myPayload)
	{
		const s32 category = type->myMetaCategory;
		if (category == 0)
			continue;
		allCategoryZeroFlag = false;
		// Category 3 is tested before the amphibious flag, so that flag has no effect on such a
		// type.
		if (category == 3)
			worst = std::min(worst, 3);
		else if (type->myAmphibiousTankMoverFlag)
			worst = std::min(worst, 2);
		else if (category == 1 || category == 2)
			return 0;
		else
			QC_LOG("INVALID MetaCategory: %i", category);
	}
	return allCategoryZeroFlag ? 1 : worst;
}

bool PL_CAI_GameWrapper::NotifyFirst()
{
	return myCallback ? myCallback->NotifyFirst() : true;
}

bool PL_CAI_GameWrapper::NotifySecond()
{
	return myCallback ? myCallback->NotifySecond() : true;
}

u8 PL_CAI_GameWrapper::GetOwnSlot() const
{
	return myPlayer->GetPlayerIndex();
}

PLCO_PlayerInfo* PL_CAI_GameWrapper::GetOwnPlayerRecord() const
{
	return myPlayer->GetPlayerInfo();
}

s32 PL_CAI_GameWrapper::GetOwnTeam() const
{
	const PLCO_PlayerInfo* record = GetOwnPlayerRecord();
	return record ? record->myTeam : 0;
}

u32 PL_CAI_GameWrapper::GetOwnRole() const
{
	const PLCO_PlayerInfo* record = GetOwnPlayerRecord();
	return record ? record->myRoleId : 0;
}

s32 PL_CAI_GameWrapper::GetOwnFaction() const
{
	PLCO_TeamPair factions;
	// The pair's default values stand when no mission is set.
	if (myMission)
		(void)PLCO_TeamDefinitions::ReadAllowedTeams(factions, myMission->GetMissionStats(), !myGame->IsSinglePlayer());
	const s32 team = GetOwnTeam();
	return team == 1 ? factions.myFirstTeam : (team == 2 ? factions.mySecondTeam : 0);
}

void* PL_CAI_GameWrapper::GetUnit(u32 anIndex) const
{
	return myUnitTable && anIndex < NUM_UNIT_SLOTS ? myUnitTable[anIndex] : nullptr;
}

void PL_CAI_GameWrapper::SetName(s32 aPlatoonId, const char* aText)
{
	// Indexing creates the entry for an id not seen before. A null text is stored as empty, since
	// a std::string can't be assigned from null.
	myDebugEntries[aPlatoonId].myName = aText ? aText : "";
}

void PL_CAI_GameWrapper::ShowMessage(s32 aPlatoonId, const char* aText, s32 /*aKind*/)
{
	myDebugEntries[aPlatoonId].myMessage = aText ? aText : "";
}

const std::string& PL_CAI_GameWrapper::GetDebugName(s32 aPlatoonId) const
{
	// The result is a reference, so the empty answer needs a string that outlives the call. Using
	// find instead of indexing keeps a lookup from adding entries.
	static const std::string locNone;
	const auto found = myDebugEntries.find(aPlatoonId);
	return found == myDebugEntries.end() ? locNone : found->second.myName;
}

const std::string& PL_CAI_GameWrapper::GetDebugMessage(s32 aPlatoonId) const
{
	static const std::string locNone;
	const auto found = myDebugEntries.find(aPlatoonId);
	return found == myDebugEntries.end() ? locNone : found->second.myMessage;
}
