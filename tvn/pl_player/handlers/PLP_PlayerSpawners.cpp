// The spawner, drop ship, resupply and tactical-aid message events of the
// player view, and the announcer it owns.
#include "PLP_Player.h"
#include "PLP_CombatGuiHandler.h"
#include "QG_Manager.h"
#include "PLP_UIHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_EffectContainer.h"
#include "PLP_GeneralFeedback.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TextFormat.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "TVNP_MiniMapHandler.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_SplinePath.h"
#include "TVNO_SupportManager.h"

#include <cmath>
#include <random>

namespace
{
	// The view's ground for landing units: the map's playable rectangle, the
	// client units, the water for the types that need or avoid it.
	class locDropGround : public PLP_DropGround
	{
	public:
		// Keeps a reference to the unit table, which must outlive this object, and looks the map
		// up once. The map may be null, so the tests below check it.
		explicit locDropGround(const PLP_UnitContainer& aUnits) : myUnits(aUnits), myMap(PLCO_Map::GetInstance()) {}
		bool IsPlayable(const QC_Vector3f& aPoint) const override
		{
			// With no map, every point counts as playable and IsBlocked refuses none, so units
			// alone limit the search.
			if (!myMap)
				return true;
			// The lower edges belong to the map and the upper ones do not: a width of 100 accepts
			// x from 0 up to, but not including, 300.
			return aPoint.x >= 0.0f && aPoint.z >= 0.0f && aPoint.x < f32(myMap->GetWidth()) * 3.0f &&
				aPoint.z < f32(myMap->GetHeight()) * 3.0f;
		}
		bool IsUnitWithin(const QC_Vector3f& aPoint, f32 aClearance) const override
		{
			// Every filled slot counts, whatever its owner or health. The distance is taken on the
			// ground plane, ignoring height, and a unit exactly at the clearance does not block.
			for (u16 i = 0; i < PLP_UnitContainer::NUM_SLOTS; ++i)
				if (const PLP_Unit* unit = myUnits.GetUnit(i))
				{
					const f32 dx = unit->myPosition.x - aPoint.x;
					const f32 dz = unit->myPosition.z - aPoint.z;
					if (dx * dx + dz * dz < aClearance * aClearance)
						return true;
				}
			return false;
		}
		bool IsBlocked(const PLCO_UnitType& aType, const QC_Vector3f& aPoint) const override
		{
			if (!myMap)
				return false;
			// Deep-water units need water at least 2 units deep; land units
			// (not amphibians or aircraft) stay out of the water.
			const f32 terrain = myMap->GetGroundY(aPoint.x, aPoint.z, false, false);
			const f32 water = myMap->GetWaterLevel();
			// Tested before the path type, so a deep-water unit never reaches the land rules. With
			// the water at 10, ground at 8 is accepted and ground at 8.5 is blocked.
			if (aType.GetUnitCategory() == CATEGORY_DEEP_WATER)
				return terrain > water - 2.0f;
			const PLCO_PathType path = aType.GetPathType();
			if (path == PATH_AMPHIBIANS || path == PATH_HELICOPTERS || aType.GetKind() == KIND_AIR)
				return false;
			return terrain < water;
		}
		f32 GetGroundHeight(f32 anX, f32 aZ) const override { return PLP_Player::GetGroundHeight(anX, aZ); }

	private:
		const PLP_UnitContainer& myUnits;
		const PLCO_Map* myMap;
	};

	// The support weapon database's entry at anIndex, in the order the
	// support manager reads it (categories, then their entries).
	const Ice* locAidEntry(u32 anIndex)
	{
		const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
		const Ice* database = manager ? manager->GetDatabase() : nullptr;
		const u32 categories = Ice::GetNumMembers(database, true);
		for (u32 category = 0; category < categories; ++category)
		{
			const Ice* entries = Ice::GetMemberAtIndex(database, category);
			const u32 count = Ice::GetNumMembers(entries, true);
			// Returning here keeps the unsigned subtraction below from wrapping. With categories
			// of 3 and 4 entries, index 5 passes the first, becomes 2 and picks the third entry of
			// the second.
			if (anIndex < count)
				return Ice::GetMemberAtIndex(entries, anIndex);
			anIndex -= count;
		}
		return nullptr;
	}

	const Ice* locPart(const PLCO_UnitType& aType, const char* aPartType)
	{
		const Ice* parasites = aType.GetParasites();
		const u32 count = Ice::GetNumMembers(parasites, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(parasites, i);
			if (Ice::IsType(entry, aPartType))
				return entry;
		}
		return nullptr;
	}
}

f32 PLP_Player::GetGroundHeight(f32 anX, f32 aZ)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return map ? map->GetGroundY(anX, aZ, false, true) : 0.0f;
}

// ---------------------------------------------------------------------------
// Spawners and drop ships

bool PLP_Player::CanSpawn() const
{
	// The drop zone is the UI handler's; a view without screens (and so
	// without a handler) goes by its own slot's position in single player,
	// as the handler's mark would.
	const u32 slot = GetPlayerIndex();
	const bool dropZoneFlag = myUIHandler ? myUIHandler->HasSetDropZone()
										  : !myMultiplayerFlag && slot < myDropZoneSetFlags.size() && myDropZoneSetFlags[slot];
	return mySpawnerAvailableFlag && mySpawnerEnabledFlag && dropZoneFlag;
}

// Turns the list of type indices into landing places. A type with its own drop model gets its own
// marker; the rest are counted and share one drop ship, sized after the loop. The record, clock
// and countdown follow from the same times.
bool PLP_Player::PrivSpawnerDeployed(u8 aPlayerId, s32 aTeam, const QC_Vector3f& aLanding, const QC_Vector3f& aDirection,
	u32 aCount, const u32* someTypes, f32 aTimeToDeployment, bool aNoDropShipFlag)
{
	const bool localFlag = aPlayerId == GetPlayerIndex();
	if (localFlag)
	{
		QC_LOG("Drop coming.");
		myGeneralFeedback->PlaySpawnerDeploying();
		// The minimap's drop-zone button says where the drop goes.
		if (myMiniMapScreen)
			myMiniMapScreen->BlinkGoToDropZone();
	}
	// The height sent with the landing point is ignored; the client's own ground height replaces
	// it.
	const QC_Vector3f landing(aLanding.x, GetGroundHeight(aLanding.x, aLanding.z), aLanding.z);
	const u32 teamIndex = PrivTeamIndex(aTeam);
	const f32 now = QI_Time::ourCurrentTime;
	// Only the players' slots keep a drop record; another slot value is the
	// game's own drop (255) or one the view refuses to index with.
	PLP_DropRecord* record = aPlayerId < myDropRecords.size() ? &myDropRecords[aPlayerId] : nullptr;
	// The slot's previous record is wiped first, so the types and places gathered below belong to
	// this drop alone.
	if (record)
	{
		*record = PLP_DropRecord();
		record->myArrivalTime = now + aTimeToDeployment;
	}
	const locDropGround ground(*myUnitTable);
	// Places already handed out in this drop. The ground object sees only units that are in the
	// client table, so the search needs this list to know about the ones still on their way.
	std::vector<QC_Vector3f> taken;
	u32 shipCount = 0;
	bool droppedFlag = false;
	// How far the drop's lead time has already run: with a delay before of 10 and 7 left to
	// deployment, the offset is 3. It goes negative when deployment is further off than the delay.
	const f32 timeOffset = myDropshipDelayBefore - aTimeToDeployment;
	for (u32 i = 0; i < aCount && someTypes; ++i)
	{
		const PLCO_UnitType* type = myUnitTypes ? myUnitTypes->GetUnitTypeByIndex(s32(someTypes[i])) : nullptr;
		if (!type)
		{
			QC_LOG("Invalid unit type %u", someTypes[i]);
			continue;
		}
		// Counts down from aCount to 1 over rows of five, 3 units apart. For six types the first
		// has place 6, column 1 and row 1, so it starts 4.5 units below the landing point on both
		// axes. A skipped type leaves its cell empty.
		const s32 place = s32(aCount - i);
		QC_Vector3f start(landing.x + (f32(place % 5) - 2.5f) * 3.0f, 0.0f, landing.z + (f32(place / 5) - 2.5f) * 3.0f);
		start.y = GetGroundHeight(start.x, start.z);
		// This moves only the point where the search begins: a z of 800 becomes 1800 and a z of
		// 700 becomes -300. The landing place itself comes from PLP_FindDropPosition.
		if (type->GetUnitCategory() == CATEGORY_DEEP_WATER)
			start.z += start.z > 750.0f ? 1000.0f : -1000.0f;
		QC_Vector3f position = PLP_FindDropPosition(start, type, taken, ground);
		// The place is stored before a flying height is added to the position, so the list holds
		// the place as the search returned it.
		taken.push_back(position);
		if (const Ice* copter = locPart(*type, "CopterMover"))
			position.y += Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMinFlyingHeightWhenIdle", copter);
		if (const Ice* squad = locPart(*type, "Squad"))
		{
			// One further place for each entry of the squad's member list.
			const s32 members = s32(Ice::GetNumMembers(Ice::GetMember(squad, "mySquadMembers", Ice::FAIL_SILENT), true));
			QC_Vector3f sum = position;
			for (s32 m = 0; m < members; ++m)
			{
				// Each member searches from the same start; what tells one search from the next is
				// the growing list of taken places.
				const QC_Vector3f member = PLP_FindDropPosition(start, type, taken, ground);
				taken.push_back(member);
				sum += member;
			}
			// The squad is placed at the average of all its places. Four members give five places
			// and a factor of 0.2; no members give a factor of 1 and leave the position unchanged.
			position = sum * (1.0f / f32(members + 1));
		}
		if (record)
		{
			// Types and places are pushed in pairs, so the same index in both lists describes one
			// delivery.
			record->myTypes.push_back(type);
			record->myPlaces.push_back(position);
		}
		const char* dropModel = type->GetSpawnModelName();
		const QC_GrowingArray<TVNO_SplinePath*>& paths = type->GetSpawnModelPaths();
		// Both a model and at least one path are needed to arrive alone. The path count check also
		// keeps the upper bound of the random pick, which is inclusive, from falling to -1.
		if (dropModel && dropModel[0] && paths.Count() > 0)
		{
			std::uniform_int_distribution<s32> pick(0, paths.Count() - 1);
			if (myEffects)
				(void)myEffects->AddSpawnerMarker(dropModel, position, aTimeToDeployment, aDirection, &type->GetSpawnModelSound(),
					paths[pick(myDropRandom)], aPlayerId, timeOffset, true);
			// Set even without an effect container, so the local player's countdown does not
			// depend on the marker being drawn.
			droppedFlag = true;
			continue;
		}
		++shipCount;
	}
	if (shipCount > 0)
	{
		droppedFlag = true;
		u32 size = 3;
		// The first hold that fits wins, so the spaces must be in ascending order. With spaces of
		// 4, 8 and 12, six deliveries give size 1 and thirteen keep size 3.
		for (u32 s = 0; s < 3; ++s)
			if (s32(shipCount) <= myCargoSpace[s])
			{
				size = s;
				break;
			}
		myLastDropShipSize = s32(size);
		const std::vector<std::string>* models = teamIndex < 2 ? &myDropshipModels[teamIndex] : nullptr;
		// An unknown team or a size past the model list gives an empty name, and the test below
		// then adds no ship.
		const char* model = models && size < models->size() ? (*models)[size].c_str() : "";
		if (!aNoDropShipFlag && myEffects && model[0])
			(void)myEffects->AddSpawnerMarker(model, landing, aTimeToDeployment + myDropshipDelayAfter, aDirection, nullptr, nullptr,
				aPlayerId, timeOffset, false);
	}
	if (droppedFlag && localFlag)
	{
		const f32 roundTrip = myDropshipDelayBefore + myDropshipDelayAfter;
		// With delays of 10 before and 5 after, and 7 to deployment, the round trip is 15 with 3
		// already gone. The clock ends 12 from now, matching what the countdown has left. An
		// offset at or past the round trip leaves nothing to count.
		if (roundTrip > timeOffset)
		{
			myDropShipClock[0] = now + aTimeToDeployment + myDropshipDelayAfter;
			myDropShipClock[1] = roundTrip * 0.5f;
			if (myCombatScreen)
				myCombatScreen->StartDropShipCountdown(roundTrip, timeOffset);
		}
		// Stays set until PrivSpawnerAvailable reports the spawner ready again, which also clears
		// the clock.
		myDropShipAwayFlag = true;
	}
	return true;
}

bool PLP_Player::PrivSpawnerSetPosition(const QC_Vector3f& aPosition, u8 aPlayerId)
{
	// The slot is checked before the lookup, and this check also covers the array writes below. A
	// player outside the two playing teams is logged and ignored, yet the event still answers
	// true.
	const PLCO_PlayerInfo* player = aPlayerId < NUM_SLOTS ? myPlayerTable.GetPlayer(aPlayerId) : nullptr;
	const s32 team = player ? player->myTeam : 0;
	if (!player || (team != myPlayingTeams.myFirstTeam && team != myPlayingTeams.mySecondTeam))
	{
		QC_LOG("Player %u has no allowed team!", u32(aPlayerId));
		return true;
	}
	// Zone and flag are stored before any marker is set, because the callback installed below
	// reads them from these arrays.
	myDropZones[aPlayerId] = aPosition;
	myDropZoneSetFlags[aPlayerId] = true;
	if (!myEffects)
		return true;
	// Installed once, then reads the current arrays at each call, so later moves need no new
	// callback. It captures this player, so it must not be called after the player is gone.
	if (!myEffects->GetContext().myDropZone)
		myEffects->GetContext().myDropZone = [this](u32 anIndex, QC_Vector3f& aZone) {
			if (anIndex >= myDropZones.size() || !myDropZoneSetFlags[anIndex])
				return false;
			aZone = myDropZones[anIndex];
			return true;
		};
	if (aPlayerId == GetPlayerIndex())
	{
		(void)myEffects->SetDropZoneMarker(aPlayerId, myPlayerMarkerModel.c_str());
		if (!myMultiplayerFlag && myUIHandler)
			myUIHandler->SetHasSetDropZone(true);
	}
	else
	{
		// The other players' markers take the same model until the roles
		// carry marker files of their own.
		(void)myEffects->SetDropZoneMarker(aPlayerId, myPlayerMarkerModel.c_str());
	}
	return true;
}

void PLP_Player::PrivEnableSpawner(bool anEnabledFlag)
{
	mySpawnerEnabledFlag = anEnabledFlag;
	// Disabling takes away the marker and the menu but keeps the stored zone and its flag, so
	// enabling again can set the marker without a new position event.
	if (!anEnabledFlag)
	{
		if (myEffects)
			myEffects->RemoveDropZoneMarker(GetPlayerIndex());
		if (myGuiManager)
			PrivCloseMenu(QC_HashString("Reinforcements_Menu"));
		return;
	}
	if (myEffects)
		(void)myEffects->SetDropZoneMarker(GetPlayerIndex(), myPlayerMarkerModel.c_str());
	if (myGuiManager && PrivIsGuiActive(QC_HashString("Combat")))
		(void)myGuiManager->ActivateGui(s32(QC_HashString("Reinforcements_Menu")), 0);
}

bool PLP_Player::PrivSpawnerAvailable(bool aFlag)
{
	if (IsSpectator())
		return true;
	// Compared with the old flag before it is overwritten below, so repeated ready events announce
	// once. Moving the assignment up would silence the announcement.
	if (aFlag && !mySpawnerAvailableFlag)
	{
		QC_LOG("Spawner ready.");
		myGeneralFeedback->PlaySpawnerReady();
	}
	mySpawnerAvailableFlag = aFlag;
	if (aFlag)
	{
		myDropShipAwayFlag = false;
		myDropShipClock[0] = 0.0f;
		myDropShipClock[1] = 0.0f;
	}
	return true;
}

bool PLP_Player::PrivSpawnerSpawning()
{
	QC_LOG("Spawner spawning.");
	myGeneralFeedback->PlaySpawnerSpawning();
	ArmFirstTimeTips(0);
	return true;
}

bool PLP_Player::PrivSpawnerSpawningDone(u32 aCount, const u16* someUnitIds)
{
	QC_LOG("Spawner completed.");
	// A null list makes an empty range whatever the count says, which clears the previous
	// delivery; the selection is then given the empty list.
	myLastSpawnedUnits.assign(someUnitIds, someUnitIds + (someUnitIds ? aCount : 0));
	if (mySelection)
		mySelection->SetLastDeliveredSquads(myLastSpawnedUnits);
	return true;
}

// ---------------------------------------------------------------------------
// Resupply

void PLP_Player::PrivReadResupplyInfo()
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* info = Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myResupplyInfo", Ice::FAIL_SILENT);
	const char* animation = Ice::GetMemberValue(info, "myDropAnimation", Ice::FAIL_SILENT);
	// A missing animation becomes an empty name, since a string must not be assigned from a null
	// pointer.
	myResupplyMarkers.mySettings.myDropAnimation = animation ? animation : "";
	myResupplyMarkers.mySettings.myDropDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDropDelay", info);
	myResupplyMarkers.mySettings.myFadeOutTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDropAnimationFadeOutTime", info);
}

bool PLP_Player::PrivResupplyBegin(u8 aPlayerId, u16 aSquadId, const QC_Vector3f& aPosition)
{
	(void)myResupplyMarkers.Begin(aSquadId, aPosition, myEffects.get());
	PLP_PredefinedSquad* squad = mySquads->GetSquad(aSquadId);
	if (!squad)
		return true;
	// Set for any player's squad and cleared in PrivResupplyEnd; only the voice answer below is
	// limited to the local player.
	squad->myIsResupplying = 1;
	// The local player's squad leader answers.
	PLP_Unit* leader = squad->GetLeader();
	if (leader && aPlayerId == GetPlayerIndex())
	{
		++myResupplyVoiceFeedbacks;
		if (myUnitFeedback)
			myUnitFeedback->PlayResupplyFeedback(*leader);
	}
	return true;
}

bool PLP_Player::PrivResupplyEnd(u16 aSquadId, bool aCanceledFlag)
{
	// The marker is ended before the squad is looked up, so a squad that has gone in the meantime
	// does not keep its marker from ending.
	myResupplyMarkers.End(aSquadId, aCanceledFlag, myEffects.get(), QI_Time::ourCurrentTime);
	if (PLP_PredefinedSquad* squad = mySquads->GetSquad(aSquadId))
		squad->myIsResupplying = 0;
	return true;
}

// ---------------------------------------------------------------------------
// Tactical-aid messages

bool PLP_Player::PrivSendTATaunt(u8 aFrom, u8 aTaunted, u32 anAidId)
{
	const Ice* aid = locAidEntry(anAidId);
	// Both slots index the player records: a slot past them is refused.
	const PLCO_PlayerInfo* sender = aFrom < NUM_SLOTS ? myPlayerTable.GetPlayer(aFrom) : nullptr;
	const PLCO_PlayerInfo* taunted = aTaunted < NUM_SLOTS ? myPlayerTable.GetPlayer(aTaunted) : nullptr;
	if (!aid || !sender || !taunted)
		return true;
	const std::u16string senderName = sender->myName;
	const std::u16string tauntedName = taunted->myName;
	std::u16string text;
	// The sender is tested first, so a local player who hits himself gets the text for hitting
	// another.
	if (aFrom == GetPlayerIndex())
		text = PLP_FormatText(PLP_LocText(aid, "myTauntTextYouHitPlayer"), { tauntedName });
	else if (aTaunted == GetPlayerIndex())
		text = PLP_FormatText(PLP_LocText(aid, "myTauntText"), { senderName });
	else
		text = PLP_FormatText(PLP_LocText(aid, "myTauntTextPlayerHitPlayer"), { senderName, tauntedName });
	// The text is kept in single player too; only the posted event is held back there.
	myTacticalAidMessages.push_back(text);
	if (myGame && !myGame->IsSinglePlayer())
		PostGameEvent(text.c_str(), 10.0f);
	return true;
}

bool PLP_Player::PrivShowGiveTANotification(u8 aFrom, u8 aTo, u16 aCount)
{
	const PLCO_PlayerInfo* giver = aFrom < NUM_SLOTS ? myPlayerTable.GetPlayer(aFrom) : nullptr;
	const PLCO_PlayerInfo* receiver = aTo < NUM_SLOTS ? myPlayerTable.GetPlayer(aTo) : nullptr;
	if (!giver || !receiver || !giver->myReadyFlag || !receiver->myReadyFlag || aCount == 0)
		return true;
	const std::u16string text = PLP_FormatText(PLP_LocText(myPlayerData, "myGiveTAMessage"),
		{ std::u16string(giver->myName), std::u16string(receiver->myName), s32(aCount) });
	myTacticalAidMessages.push_back(text);
	if (myMultiplayerFlag)
		PostGameEvent(text.c_str(), 10.0f);
	return true;
}

// ---------------------------------------------------------------------------
// The announcer

void PLP_Player::PrivReadGeneralFeedback()
{
	myGeneralFeedback = std::make_unique<PLP_GeneralFeedback>(QI_Time::ourCurrentTime);
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* fallback = directory ? directory->GetFeedbackData() : nullptr;
	for (s32 row = 0; row < 2; ++row)
	{
		// Row 1 takes the headquarters fetched with true and row 0 the other. A row whose
		// headquarters has no feedback data falls back to the shared data on its own, without
		// affecting the other row.
		const Ice* faction = myMission ? Ice::GetMember(myMission->GetHeadquarters(row == 1), "FeedbackData", Ice::FAIL_SILENT) : nullptr;
		myGeneralFeedback->ReadFeedbackData(row, faction ? faction : fallback);
	}
}

void PLP_Player::PrivUpdateGeneralFeedback()
{
	const u32 team = PrivTeamIndex(PrivOwnTeam());
	// Any team index other than 1, including one that is no playing team, uses row 0.
	myGeneralFeedback->SetRow(team == 1 ? 1 : 0);
	PLP_GeneralFeedback::MatchState state;
	// An unset mode is passed as -1, which keeps it apart from a mode that is really 0.
	state.myGameModeType = myGameModeData.IsIntSet(0) ? myGameModeData.GetInt(0) : -1;
	state.myRoundState = myGameModeData.GetInt(10);
	state.myTeamIndex = team == 1 ? 1 : 0;
	state.myRoundAnnouncementAllowedFlag = !IsSpectator();
	myGeneralFeedback->Update(PrivTimeLeft(), myGameModeData.GetBalanceFactor(), state, QI_Time::ourCurrentTime);
}

void PLP_Player::OnOwnUnitKilled(const PLP_Unit& aUnit)
{
	if (aUnit.myOwner != PrivLocalRecord() || !aUnit.myUnitType || aUnit.myUnitType->GetUnitCategory() == CATEGORY_NONTARGETABLE)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	// Time moves on only when an announcement plays. With deaths at 100, 104 and 111, the second
	// is silent and the third is heard, because it is measured from 100.
	if (now - myLastUnitKilledAnnouncement < 10.0f)
		return;
	myLastUnitKilledAnnouncement = now;
	myGeneralFeedback->PlayUnitKilled();
}
