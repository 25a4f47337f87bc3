/*
 * Decides who holds a zone by comparing the owners of its perimeter points, and passes each change
 * on to players, scripts and the game mode. Update gathers the owners once per interval and either
 * drops a contested point to neutral or hands a neutral one to PrivCapture. Both routes go through
 * SetOwner, which keeps the perimeter points, myTeam and myInternalState in step. The constructor
 * registers the saved members and loads them, and the perimeter points are saved and made again as
 * dynamic members.
 */
#include "TVNG_CommandPoint.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_GameMode.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNO_DebugRenderer.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Written into save games and compared on loading, as is the parameter name below; changing
	// either cuts the link to existing saves.
	const char* const locPerimeterMember = "TVNG_PerimeterPoint";
	const char* const locNameParameter = "myName";
	const s32 locListRoom = 4;
	const s32 locListStep = 4;
	const f32 locEvaluationInterval = 1.0f;
	const u32 locPerimeterColour = 0xFFFFFF00;
	const u32 locPointColour = 0xFF00FFFF;

	// Null when no game is current, which callers have to test.
	TVNG_GameMode* locMode()
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		return game ? game->GetGameMode() : nullptr;
	}

	PLG_PlayerContainer* locPlayers()
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		return game ? &game->GetPlayers() : nullptr;
	}
}

TVNG_CommandPoint::TVNG_CommandPoint(s32 anId, const char* aDefinition, const QC_Vector3f& aPosition, f32 aTicketTime,
	s32 aTeam, const char* aDeploymentZoneName)
	: PLCO_Named<int>(anId)
	, PLCO_Persistent<TVNG_CommandPoint>(u32(anId))
	, myPosition(aPosition)
	, myIsCapturableFlag(true)
	, myTeam(aTeam)
	, myInternalState(aTeam != 0 ? STATE_HELD : STATE_NEUTRAL)
	, myNextUpdateTime(QI_Time::ourCurrentTime)
	, myNextTicketTime(0.0f)
	, myTicketTime(aTicketTime)
	, myNumUniquePlayersHoldingZone(0)
	, myDefinition(aDefinition ? aDefinition : "")
	, myIsActiveFlag(true)
	, myAssaultCaptureOrder(0)
	, myToWCaptureOrder(0)
	, myTickWeight(0)
	, myDeploymentZoneName(aDeploymentZoneName ? aDeploymentZoneName : "")
{
	(void)myPerimeterPoints.Init(locListRoom, locListStep);
	(void)myCapturingPlayers.Init(locListRoom, locListStep);
	(void)myCapturingUnits.Init(locListRoom, locListStep);
	// Each member must be registered before LoadMembers runs, or a loading game has nowhere to put
	// its value. The capturing lists, the capture orders and the tick weight are not registered
	// and so start fresh.
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myIsCapturableFlag", &myIsCapturableFlag);
	AddMemoryMember("myTeam", &myTeam);
	AddMemoryMember("myInternalState", &myInternalState);
	AddTimeMember("myNextUpdateTime", &myNextUpdateTime);
	AddTimeMember("myNextTicketTime", &myNextTicketTime);
	AddTimeMember("myTicketTime", &myTicketTime);
	AddMemoryMember("myNumUniquePlayersHoldingZone", &myNumUniquePlayersHoldingZone);
	AddStringMember("myDefinition", &myDefinition);
	AddMemoryMember("myIsActiveFlag", &myIsActiveFlag);
	// Kept with the point so that the holder still gets its zone after a
	// load (the script that named it does not run its set-up again).
	AddStringMember("myDeploymentZoneName", &myDeploymentZoneName);
	// Runs after the lists have their room, because loading makes the saved perimeter points again
	// and appends them to myPerimeterPoints.
	LoadMembers();
	// Must follow LoadMembers: a point made from a save is constructed with an empty definition
	// name, and the real one arrives with the loaded members.
	ReadCaptureOrders();
}

TVNG_CommandPoint::~TVNG_CommandPoint()
{
	// Only the perimeter points are owned; the capturing lists hold borrowed players and units.
	myPerimeterPoints.DeleteAll();
}

void TVNG_CommandPoint::ReadCaptureOrders()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	const Ice* definition = mission ? mission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, myDefinition.GetText()) : nullptr;
	// Without a game, a mission or a matching definition the three values stay as they are, 0
	// after construction.
	if (!definition)
		return;
	myAssaultCaptureOrder = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAssaultCaptureOrder", definition);
	myToWCaptureOrder = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myToWCaptureOrder", definition);
	myTickWeight = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myTickWeight", definition);
}

// Works in two rhythms: the owner re-check runs on every call, everything below the time test once
// per interval. The capturing lists are emptied at each evaluation, so what a capture put there
// lasts until the next one.
void TVNG_CommandPoint::Update()
{
	for (TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
		perimeter->RecheckOwner();
	const f32 now = QI_Time::ourCurrentTime;
	if (myNextUpdateTime > now)
		return;
	myNextUpdateTime = now + locEvaluationInterval;
	(void)myCapturingPlayers.SetSize(0);
	(void)myCapturingUnits.SetSize(0);

	// The distinct owners of the perimeter points (0 counts as one).
	QC_GrowingArray<s32> owners;
	(void)owners.Init(locListRoom, locListStep);
	bool allOccupiedFlag = true;
	for (TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
	{
		// Evaluate comes before the two reads, so that GetTeam and IsOccupied describe this
		// evaluation and not the last.
		perimeter->Evaluate();
		(void)owners.AddUnique(perimeter->GetTeam());
		allOccupiedFlag = allOccupiedFlag && perimeter->IsOccupied();
	}
	const s32 ownerCount = owners.Count();
	myNumUniquePlayersHoldingZone = ownerCount;

	if (myInternalState == STATE_HELD)
	{
		// Perimeter owners 1, 1 and 0 give two distinct owners, so a point held by team 1 counts
		// as contested even though no other team owns a part. A point without perimeter points has
		// no owners and is neither contested nor captured.
		const bool contestedFlag = ownerCount > 1 || (ownerCount == 1 && owners[0] != myTeam);
		if (contestedFlag)
		{
			if (myIsCapturableFlag && myTeam != 0)
			{
				// Sets myTeam to 0, so the event raised below carries 0 and not the team that lost
				// the point. SetOwner raises no event for team 0, which makes this the only
				// "OnZoneTaken" of a loss.
				SetOwner(0);
				if (PLG_PlayerContainer* players = locPlayers())
					players->SetCommandPointOwner(GetId(), 0);
				myInternalState = STATE_NEUTRAL;
				TVNG_CommandPointContainer::RaiseScriptEvent("OnZoneTaken", GetId(), myTeam);
				if (TVNG_GameMode* mode = locMode())
					(void)mode->OnSetCommandPointOwner(GetId(), 0);
			}
			// Reached for a contested point even when it is not capturable: the owner then stays,
			// but the fortifications are still released.
			PrivReleaseFortifications();
		}
	}
	else if (myInternalState == STATE_NEUTRAL)
	{
		// Occupation is required as well as ownership: perimeter points that all belong to one
		// team do not give it the zone while one of them stands unoccupied.
		if (allOccupiedFlag && ownerCount == 1 && owners[0] != 0 && myIsCapturableFlag && owners[0] != myTeam)
			PrivCapture(owners[0]);
	}

	// Moves the ticket time on from now, not from the old deadline: with a ticket time of 5, an
	// evaluation at 12.3 that finds it passed sets 17.3. A neutral point leaves it untouched.
	if (myTeam != 0 && now > myNextTicketTime)
		myNextTicketTime = now + myTicketTime;
}

// Changes the owner first, then lists and credits the capturers, then raises the second round of
// events. The lists are still empty while SetOwner raises the first round and are filled by the
// second.
void TVNG_CommandPoint::PrivCapture(s32 aTeam)
{
	SetOwner(aTeam);
	// The capturing players (one entry per run of units of one owner) and
	// their units.
	for (const TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
	{
		for (PLG_Unit* unit : perimeter->GetUnits())
		{
			PLCO_IPlayer* player = unit->GetPlayer();
			// Only the last entry is compared, so units owned by A, A, B, A give the players A, B,
			// A.
			if (myCapturingPlayers.Count() == 0 || myCapturingPlayers[myCapturingPlayers.Count() - 1] != player)
				(void)myCapturingPlayers.Add(player);
			(void)myCapturingUnits.Add(unit);
		}
	}
	PrivCreditCapture();
	myInternalState = STATE_HELD;
	TVNG_CommandPointContainer::RaiseScriptEvent("OnZoneTaken", GetId(), myTeam);
	if (TVNG_GameMode* mode = locMode())
		(void)mode->OnSetCommandPointOwner(GetId(), myTeam);
	PrivReleaseFortifications();
	TVNG_CommandPointContainer::RaiseScriptEvent("OnCommandPointCaptured", GetId(), myTeam);
}

// Gives each entry of myCapturingPlayers the full zone score, not a share of it. The score grows
// with the size of the zone: 3 perimeter points at 10 each make 30. If the data root is missing,
// the score per perimeter point is 0.
void TVNG_CommandPoint::PrivCreditCapture()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	if (!game || myCapturingUnits.Count() == 0)
		return;
	PLG_PlayerContainer& players = game->GetPlayers();
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	const f32 perMinizone = root ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myZoneInfo.myScorePerMinizone", root) : 0.0f;
	// Filled by DescribeScoredUnits from all capturing units, so each player's credit is sent with
	// the same unit list. The early return above ensures that the room asked for is at least 1.
	QC_GrowingArray<PLG_PlayerContainer::ScoredUnit> scored;
	(void)scored.Init(myCapturingUnits.Count());
	const f32 factor = TVNG_CommandPointContainer::DescribeScoredUnits(myCapturingUnits, scored);
	const f32 score = f32(myPerimeterPoints.Count()) * perMinizone;
	for (PLCO_IPlayer* player : myCapturingPlayers)
		players.AddZoneScore(player, score, factor, scored.GetData(), u32(scored.Count()));
}

void TVNG_CommandPoint::PrivReleaseFortifications()
{
	for (TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
		perimeter->ReleaseFortifications();
}

// Can also be called from outside, and then skips the capturable flag, the score and the release
// of fortifications, which belong to Update and PrivCapture. The perimeter points follow the new
// owner so that the next evaluation does not see their old teams.
void TVNG_CommandPoint::SetOwner(s32 aTeam)
{
	for (TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
		perimeter->SetOwner(aTeam);
	myTeam = aTeam;
	if (PLG_PlayerContainer* players = locPlayers())
		players->SetCommandPointOwner(GetId(), aTeam);
	// The mode gets a team index here, not a team id: for team 0 it is told 2.
	if (TVNG_GameMode* mode = locMode())
		(void)mode->OnSetCommandPointOwner(GetId(), TeamIndexOf(aTeam));
	if (aTeam != 0)
	{
		myInternalState = STATE_HELD;
		TVNG_CommandPointContainer::RaiseScriptEvent("OnZoneTaken", GetId(), aTeam);
		TVNG_CommandPointContainer::RaiseScriptEvent("OnCommandPointCaptured", GetId(), aTeam);
	}
	else
		myInternalState = STATE_NEUTRAL;
}

void TVNG_CommandPoint::SetActive(bool anActiveFlag)
{
	myIsActiveFlag = anActiveFlag;
	if (PLG_PlayerContainer* players = locPlayers())
		players->SetCommandPointActive(GetId(), anActiveFlag);
}

// While the flag is false, Update neither takes the point from its holder nor gives it to a new
// one; SetOwner still does both.
void TVNG_CommandPoint::SetCapturable(bool aCapturableFlag)
{
	myIsCapturableFlag = aCapturableFlag;
	if (PLG_PlayerContainer* players = locPlayers())
		players->SetCommandPointCapturable(GetId(), aCapturableFlag);
}

// Takes ownership on success, so the caller must not delete the point afterwards. Points made
// again from a save bypass this method and are not announced by it.
bool TVNG_CommandPoint::AddPerimeterPoint(TVNG_PerimeterPoint* aPoint)
{
	if (!aPoint)
	{
		QC_ERROR("TVNG_CommandPoint::AddPerimeterPoint(): no perimeter point for command point %d", GetId());
		return false;
	}
	(void)myPerimeterPoints.Add(aPoint);
	if (PLG_PlayerContainer* players = locPlayers())
	{
		const QC_Vector3f& position = aPoint->GetPosition();
		players->AddPerimeterPoint(aPoint->GetId(), GetId(), position.x, position.y, position.z, aPoint->GetRadius(), aPoint->GetTeam());
	}
	return true;
}

// Goes from parent to child, since each perimeter point is sent with the id of its command point
// and each fortification point with the id of its perimeter point.
bool TVNG_CommandPoint::ReportCreation(PLCO_IPlayer& aPlayer) const
{
	(void)aPlayer.AddCommandPoint(GetId(), myDefinition.GetText(), myPosition.x, myPosition.y, myPosition.z, myTeam, myIsCapturableFlag);
	for (const TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
	{
		const QC_Vector3f& position = perimeter->GetPosition();
		(void)aPlayer.AddPerimeterPoint(perimeter->GetId(), GetId(), position.x, position.y, position.z, perimeter->GetRadius(), perimeter->GetTeam());
		for (s32 i = 0; i < perimeter->GetNumFortificationPoints(); ++i)
		{
			const TVNG_FortificationPoint* fortification = perimeter->GetFortificationPoint(i);
			(void)aPlayer.AddCNMH_Zone(perimeter->GetId(), fortification->GetId(), fortification->GetLevel());
		}
	}
	(void)aPlayer.SetCommandPointCapturable(GetId(), myIsCapturableFlag);
	return aPlayer.SetCommandPointActive(GetId(), myIsActiveFlag);
}

void TVNG_CommandPoint::DebugDraw() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	f32 largest = 0.0f;
	for (const TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
	{
		if (renderer)
			renderer->DrawGroundCircle(perimeter->GetPosition(), perimeter->GetRadius(), 1.0f, locPerimeterColour);
		perimeter->DebugDraw();
		largest = std::max(largest, perimeter->GetRadius());
	}
	// The outer circle is half as wide again as the largest perimeter circle, but at least 10: a
	// largest radius of 20 gives 30, one of 4 gives 10.
	if (renderer)
		renderer->DrawGroundCircle(myPosition, std::max(10.0f, 1.5f * largest), 1.0f, locPointColour);
}

TVNG_PerimeterPoint* TVNG_CommandPoint::FindPerimeterPoint(s32 anId) const
{
	for (TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
	{
		if (perimeter->GetId() == anId)
			return perimeter;
	}
	return nullptr;
}

TVNG_FortificationPoint* TVNG_CommandPoint::FindFortificationPoint(s32 anId) const
{
	for (const TVNG_PerimeterPoint* perimeter : myPerimeterPoints)
	{
		if (TVNG_FortificationPoint* found = perimeter->FindFortificationPoint(anId))
			return found;
	}
	return nullptr;
}

TVNG_PerimeterPoint* TVNG_CommandPoint::GetPerimeterPoint(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myPerimeterPoints.Count() ? myPerimeterPoints[anIndex] : nullptr;
}

bool TVNG_CommandPoint::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myPerimeterPoints.Count(); ++i)
	{
		// Instance numbers start at 1 and follow the list order; the id inside the record is what
		// identifies the point on loading.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locPerimeterMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter(locNameParameter, myPerimeterPoints[i]->GetId());
	}
	return true;
}

bool TVNG_CommandPoint::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locPerimeterMember) != 0)
	{
		QC_ERROR("TVNG_CommandPoint::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	const s32 id = aMember.GetIntParameter(locNameParameter);
	// Ids are the lookup key, and FindPerimeterPoint returns the first match, so a second point
	// with the same id could never be found.
	if (FindPerimeterPoint(id))
	{
		QC_ERROR("TVNG_CommandPoint::CreateDynamicMember(): perimeter point %d saved twice", id);
		return false;
	}
	// The record supplies only the id; position, radius and team are given as zeros here.
	return myPerimeterPoints.Add(new TVNG_PerimeterPoint(id, this, QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0));
}

s32 TVNG_CommandPoint::TeamIndexOf(s32 aTeam)
{
	return aTeam == 0 ? NO_TEAM_INDEX : PLG_GameStatics::SideOfTeam(aTeam);
}
