// Requests a player sends to its team ("need artillery", "defend here", ...)
// and their acceptance. The sender must hold a slot of the match, name a
// request type that exists and, for a request on a unit, a unit the type may
// be placed on; on a host its requests are limited like chat lines.
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"
#include "TVNO_Request.h"

#include <cstring>

namespace
{
	// Requests are saved under this name and CreateDynamicMember picks them out by it, so a
	// changed name would send the requests of existing saves to PrivCreateUnitTypeCopy.
	constexpr const char* locRequestMemberName = "TVNO_Request";

	const Ice* locDataRoot()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return directory ? directory->GetDataRoot() : nullptr;
	}
}

// SendRequest and AcceptRequest both pass through here, so sent requests and acceptances share one
// count and one mute. The call itself counts, so it belongs once in each command, and only after
// the slot is known to have a record, because the slot is dereferenced at once.
bool PLG_Game::PrivPassesRequestFloodControl(u32 aSlot)
{
	PLG_Player& record = *myPlayers.GetSlot(aSlot);
	if (!myHostedFlag)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	// A mute ends lazily, on the first command after its time has passed; at exactly
	// myRequestMutedUntil the player is still muted.
	if (record.myRequestMutedFlag && now > record.myRequestMutedUntil)
		record.myRequestMutedFlag = false;
	// Leaving before CountRequest means that commands sent while muted neither lengthen the mute
	// nor enter the count.
	if (record.myRequestMutedFlag)
	{
		QC_LOG("PLG_Game: a request of muted player %u dropped", aSlot);
		return false;
	}
	// A negative maximum switches the limit off, and nothing is counted then. With a maximum of 3,
	// a count of 3 passes and a count of 4 mutes.
	if (mySettings->myRequestFloodMaxRequests >= 0 &&
		s64(record.CountRequest(f32(mySettings->myRequestFloodWindow), now)) > s64(mySettings->myRequestFloodMaxRequests))
	{
		QC_LOG("PLG_Game: player %u muted for flooding requests", aSlot);
		record.myRequestMutedFlag = true;
		// With a block time of 30, a player muted at 100 is heard again once the clock is past
		// 130.
		record.myRequestMutedUntil = now + f32(mySettings->myRequestFloodBlockTime);
		(void)record.myPlayer->ShowSystemMessage(26, mySettings->myRequestFloodBlockTime, false, nullptr);
		return false;
	}
	return true;
}

// A dropped request also returns true, so the result does not tell the caller whether anything was
// sent.
bool PLG_Game::SendRequest(PLCO_IPlayer* aPlayer, s32 aRequestType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 aSupportThingId, const char16_t* aText)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("SendRequest", { aX, aZ }))
		return true;
	const u32 slot = PrivSenderSlot(aPlayer);
	const PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	// This has to come before flood control, which needs a valid slot, and before the type is used
	// in the placement checks. Requests refused here are not counted against the player, while
	// those refused later for their unit are.
	if (!record || aRequestType < 0 || aRequestType >= TVNO_Request::NUM_TYPES)
	{
		QC_LOG("PLG_Game::SendRequest(): illegal client request");
		return true;
	}
	if (!PrivPassesRequestFloodControl(slot))
		return true;
	const PLG_Unit* unit = nullptr;
	if (aTargetUnitId >= 0)
	{
		// The range is checked before the cast to u16, since 65536 would otherwise wrap to 0 and
		// name a different unit. A negative id skips this block and means a request without a
		// unit.
		unit = aTargetUnitId < s32(PLG_UnitContainer::MAX_UNITS) ? myUnits.GetUnit(static_cast<u16>(aTargetUnitId)) : nullptr;
		if (!unit)
			return PrivIgnoreMissing("unit", u32(aTargetUnitId));
		// Units of team 0 are treated as allied to everyone.
		const bool alliedFlag = unit->GetTeam() == 0 || unit->GetTeam() == record->myTeam;
		if (alliedFlag ? !TVNO_Request::CanBePlacedOnAllies(aRequestType) : !TVNO_Request::CanBePlacedOnEnemies(aRequestType))
			return PrivIgnore("SendRequest", "a request its type may not place on that unit ignored");
	}
	if (!PrivIsGameModeOver())
	{
		if (TVNO_StatsManager::Stats* stats = myStats.GetStatsForPlayer(s32(slot)))
			stats->AddRequestsSent();
	}
	myLastRequestId = TVNO_Request::NextRequestId();
	const f32 now = QI_Time::ourCurrentTime;
	// Any negative target becomes -1 here, the one negative value that CreateDynamicMember accepts
	// when the request is loaded.
	TVNO_Request* request = new TVNO_Request(aRequestType, myLastRequestId, static_cast<u8>(slot), unit ? aTargetUnitId : -1, aX, aZ,
		s32(aSupportThingId), aText, now, locDataRoot());
	// Receivers are told the time remaining, not the moment of expiry: an expiry of 130 at time
	// 100 is sent as 30.
	const f32 timeLeft = request->myExpiryTime - now;
	// The lambda reads from the request, so every call must come before the request is deleted at
	// the end.
	auto tell = [&](PLCO_IPlayer& aReceiver) {
		(void)aReceiver.RequestSent(u32(request->myType), u32(request->myRequestId), request->mySenderSlot, timeLeft,
			request->myTargetUnitId, aX, aZ, aSupportThingId, request->myText.GetText());
	};
	const PLCO_IPlayer* owner = unit ? unit->GetOwnerPlayer() : nullptr;
	// A unit without an owner, or one owned by the sender, falls through to the whole team even
	// for a solo type.
	if (unit && TVNO_Request::IsSoloIfPlacedOnAlly(aRequestType) && owner && owner != aPlayer)
	{
		// A request on another player's unit goes to that player alone,
		// and back to its sender.
		const u32 ownerSlot = myPlayers.FindSlot(owner);
		const PLCO_PlayerInfo* ownerRecord = myPlayers.GetRecord(ownerSlot);
		if (myPlayers.IsActive(ownerSlot) && ownerRecord && !ownerRecord->mySpectatorFlag && ownerRecord->myTeam == record->myTeam)
			tell(*myPlayers.GetSlot(ownerSlot)->myPlayer);
		if (!record->mySpectatorFlag)
			tell(*aPlayer);
	}
	else
	{
		// The sender gets its own copy through this loop, as an active member of the team who is
		// not a spectator.
		for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
		{
			const PLCO_PlayerInfo* mate = myPlayers.GetRecord(i);
			if (myPlayers.IsActive(i) && mate && !mate->mySpectatorFlag && mate->myTeam == record->myTeam)
				tell(*myPlayers.GetSlot(i)->myPlayer);
		}
	}
	// Only persisting types are kept, so only they can be found by AcceptRequest or written to a
	// save. Any other request has done its work once the players are told.
	if (TVNO_Request::IsPersisting(aRequestType))
		myRequests.Add(request);
	else
		delete request;
	return true;
}

bool PLG_Game::AcceptRequest(PLCO_IPlayer* aPlayer, u32 aRequestId)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "AcceptRequest");
	const PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record || !PrivPassesRequestFloodControl(slot))
		return true;
	const TVNO_Request* request = nullptr;
	// The loop stops at the first match, and request stays null if the id is unknown or belongs to
	// a type that was not kept.
	for (s32 i = 0; i < myRequests.Count() && !request; ++i)
		request = myRequests[i]->myRequestId == s32(aRequestId) ? myRequests[i] : nullptr;
	if (!request)
	{
		QC_LOG("Invalid request acceptance encountered from player %u, request id = %u", slot, aRequestId);
		return true;
	}
	if (request->mySenderSlot == slot)
		return PrivIgnore("AcceptRequest", "a player's acceptance of its own request ignored");
	// The accepting player is told as well. The request stays in myRequests, so another player can
	// still accept it afterwards.
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* mate = myPlayers.GetRecord(i);
		if (myPlayers.IsActive(i) && mate && !mate->mySpectatorFlag && mate->myTeam == record->myTeam)
			(void)myPlayers.GetSlot(i)->myPlayer->RequestAccepted(aRequestId, static_cast<u8>(slot));
	}
	return true;
}

bool PLG_Game::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// The lump writes the game's members only after every object has filled
	// its lump, so the random state taken here is the one that is saved.
	PrivTakeRandomState();
	if (!PrivPersistUnitTypeCopies(aLump))
		return false;
	for (s32 i = 0; i < myRequests.Count(); ++i)
	{
		const TVNO_Request& request = *myRequests[i];
		// The request id serves as the member's key and comes back through GetKey, so a loaded
		// request can be accepted under the id the players already know.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locRequestMemberName, u32(request.myRequestId));
		if (!member)
			return false;
		member->AddIntParameter("type", request.myType);
		member->AddIntParameter("sender", request.mySenderSlot);
		// A moment of the frame clock, as the match's other times.
		member->AddFloatParameter("expiry", request.myExpiryTime);
		member->AddIntParameter("unit", request.myTargetUnitId);
		member->AddFloatParameter("x", request.myPositionX);
		member->AddFloatParameter("z", request.myPositionZ);
		member->AddIntParameter("extra", request.myExtraValue);
		member->AddLocStringParameter("myText", request.myText.GetText());
	}
	return true;
}

bool PLG_Game::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locRequestMemberName) != 0)
		return PrivCreateUnitTypeCopy(aMember);
	const s32 type = aMember.GetIntParameter("type");
	const s32 sender = aMember.GetIntParameter("sender");
	const s32 unit = aMember.GetIntParameter("unit");
	// The sender is checked before it is narrowed to u8, where 256 would turn into slot 0. A unit
	// of -1 is valid and stands for no unit.
	if (type < 0 || type >= TVNO_Request::NUM_TYPES || sender < 0 || sender >= s32(PLG_PlayerContainer::NUM_SLOTS) || unit < -1 ||
		unit >= s32(PLG_UnitContainer::MAX_UNITS))
	{
		QC_ERROR("PLG_Game: a saved request with type %d, sender %d, unit %d refused", type, sender, unit);
		return false;
	}
	TVNO_Request* request = new TVNO_Request(type, s32(aMember.GetKey()), static_cast<u8>(sender), unit, aMember.GetFloatParameter("x"),
		aMember.GetFloatParameter("z"), aMember.GetIntParameter("extra"), aMember.GetTextParameter(), 0.0f, locDataRoot());
	// The constructor was given 0 as its time, so the expiry it holds is replaced by the saved one
	// before the request joins the list.
	request->myExpiryTime = aMember.GetFloatParameter("expiry");
	myRequests.Add(request);
	return true;
}
