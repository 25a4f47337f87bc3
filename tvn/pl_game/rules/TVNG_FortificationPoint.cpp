/*
 * Takes one defensive structure from building to spawning and repair, as a state machine that
 * UpdateLevel steps with the perimeter point's current level. An idle point starts a timer, the
 * timer ends in a drop, and SetState_Done spawns the unit; later damage leads to repair, and the
 * loss of the unit leads back to idle. The phases share myTimer, first as the end of the build and
 * then as the end of the drop, and pauses push it forward. The unit is held by id and looked up
 * through GetUnit. Init has to succeed before the steps run, because repair divides by
 * myInitialDelay.
 */
#include "TVNG_FortificationPoint.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_GameMode.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNO_DebugRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	// Speed that each further owner adds once a perimeter point has more than one.
	const f32 locPlayerTeamPlayStep = 0.03f;
	const f32 locDebugTextHeight = 10.0f;
	// Unit type keys below this name no unit type.
	const u32 locFirstTypeKey = 2;

	f32 locNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// The mission's two playing team numbers (the team table's indices of
	// team ids 1 and 2).
	PLCO_TeamPair locTeamNumbers()
	{
		PLCO_TeamPair pair;
		// These numbers stand when there is no game or mission to ask.
		pair.myFirstTeam = 1;
		pair.mySecondTeam = 2;
		PLG_Game* game = PLG_Game::GetCurrent();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		if (mission)
			(void)PLCO_TeamDefinitions::ReadAllowedTeams(pair, mission->GetMissionStats(), !game->IsSinglePlayer());
		return pair;
	}

	// Turns a team id into the mission's team number, the index into myFortificationUnitTypes.
	// With playing numbers 3 and 5, id 2 gives 5 and id 0 gives 0.
	s32 locTeamNumberOf(s32 aTeamId)
	{
		const PLCO_TeamPair pair = locTeamNumbers();
		return aTeamId == 1 ? pair.myFirstTeam : aTeamId == 2 ? pair.mySecondTeam : 0;
	}

	// The reverse, for the unit and the player container, which are given team ids. With playing
	// numbers 3 and 5, number 5 gives 2 and number 4 gives 0.
	s32 locTeamIdOf(s32 aTeamNumber)
	{
		const PLCO_TeamPair pair = locTeamNumbers();
		return aTeamNumber == pair.myFirstTeam ? 1 : aTeamNumber == pair.mySecondTeam ? 2 : 0;
	}
}

TVNG_FortificationPoint::TVNG_FortificationPoint(s32 anId, s32 aLevel, TVNG_PerimeterPoint* aPerimeterPoint)
	: PLCO_Persistent<TVNG_FortificationPoint>(u32(anId))
	, myId(anId)
	, myLevel(aLevel)
	, myPerimeterPoint(aPerimeterPoint)
	, myTimer(0.0f)
	, myTimeAtLevelStart(0.0f)
	, myTimeAtLastRepairBlock(0.0f)
	, myPauseTimeStamp(0.0f)
	, myInitialDelay(0.0f)
	, myDropDelay(0.0f)
	, myState(STATE_IDLE)
	, myLastState(STATE_IDLE)
	, myUnitId(NO_UNIT_ID)
	, myUnitTeam(0)
	, myCurrentFortificationSpeed(0.0f)
	, myIsPausedFlag(false)
	, myScore(0)
	, myLastUpdateProgress(0.0f)
	, myFortificationUnitTypes{}
	, myPosition(0.0f, 0.0f, 0.0f)
	, myOrientation(0.0f, 0.0f, 0.0f)
{
	// The time members come back relative to the game time of the load;
	// nothing is to be shifted here.
	AddTimeMember("myTimer", &myTimer);
	AddTimeMember("myTimeAtLevelStart", &myTimeAtLevelStart);
	AddTimeMember("myTimeAtLastRepairBlock", &myTimeAtLastRepairBlock);
	AddTimeMember("myPauseTimeStamp", &myPauseTimeStamp);
	AddMemoryMember("myInitialDelay", &myInitialDelay);
	AddMemoryMember("myDropDelay", &myDropDelay);
	AddMemoryMember("myState", &myState);
	AddMemoryMember("myLastState", &myLastState);
	AddMemoryMember("myUnitId", &myUnitId);
	AddMemoryMember("myUnitTeam", &myUnitTeam);
	AddMemoryMember("myCurrentFortificationSpeed", &myCurrentFortificationSpeed);
	AddMemoryMember("myIsPausedFlag", &myIsPausedFlag);
	AddMemoryMember("myScore", &myScore);
	AddMemoryMember("myLastUpdateProgress", &myLastUpdateProgress);
	AddMemoryMember("myFortificationUnitTypes", &myFortificationUnitTypes);
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myOrientation", &myOrientation);
	// Comes last so that every member above is registered when saved values are taken over.
	LoadMembers();
}

TVNG_FortificationPoint::~TVNG_FortificationPoint() = default;

// Writes position, orientation, delays, score and unit types over whatever the constructor loaded
// for them; state, timers, unit id and team are left alone. After a failure some members may
// already be filled, so the point is usable only after true.
bool TVNG_FortificationPoint::Init()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	const Ice* definition = mission ? mission->FindAreaInstance(u32(myId)) : nullptr;
	if (!definition)
	{
		QC_ERROR("MAPTEAM: Failed to init FortificationPoint instance %u", u32(myId));
		return false;
	}
	myPosition = QC_Vector3f(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myX", definition),
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myY", definition),
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myZ", definition));
	// The mission's flat direction goes to x and z. The heading in SetState_Done uses just these
	// two, so the y of 1 has no effect on it: direction (1, 0) gives atan2(1, 0), a quarter turn.
	myOrientation = QC_Vector3f(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myX", definition), 1.0f,
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myY", definition));
	if (myOrientation.Length2() > 0.0f)
		myOrientation.Normalize();

	const char* typeName = Ice::GetMemberValue(definition, "mySpawnedAgentType", Ice::FAIL_SILENT);
	typeName = typeName ? typeName : "";
	TVNG_CommandPointContainer* container = game->GetCommandPoints();
	const TVNO_FortificationTypes::Type* type = container ? container->GetFortificationTypes().Find(QC_HashString(typeName)) : nullptr;
	if (!type)
	{
		QC_ERROR("DESIGNTEAM: Failed to init FortificationPoint instance %d, spawnedAgentType was : %s", myId, typeName);
		return false;
	}
	const PLCO_UnitTypeSet* unitTypes = game->GetUnitTypes();
	for (s32 i = 0; i < NUM_TEAMS; ++i)
	{
		const u32 key = type->mySpawnedAgentTypes[i];
		myFortificationUnitTypes[i] = key;
		// Keys 0 and 1 pass here: that team has no structure of this type, and SetState_Done logs
		// an error if it is asked to spawn one.
		if (key >= locFirstTypeKey && (!unitTypes || !unitTypes->GetUnitTypeById(key)))
		{
			QC_ERROR("DESIGNTEAM: Invalid fortification type %u in zadiv/defensivefortificationtype.zadiv for mySpawnedAgentType %s", key, typeName);
			return false;
		}
	}
	myInitialDelay = type->myInitialDelay;
	myDropDelay = type->myDropDelay;
	myScore = type->myFortificationScore;
	// The negated test also rejects NaN. PrivRepairTick divides by this delay without testing it
	// again.
	if (!(myInitialDelay > 0.0f))
	{
		QC_ERROR("DESIGNTEAM: myInitialDelay for a fortification is 0! CHECK YOUR ZADIV!");
		return false;
	}
	return true;
}

// Works out the speed first, since the ticks below use it, then advances the state. Idle and timer
// wait for the point's own level, while dropping, done and repairing go on whatever the current
// level is, so a finished level is still repaired while another one is being built.
void TVNG_FortificationPoint::UpdateLevel(s32 aCurrentLevel)
{
	PLG_Game* game = PLG_Game::GetCurrent();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	const s32 base = mission ? mission->GetFortificationBaseScoreValue() : 0;
	// Without a base value the capture value adds no speed.
	const f32 total = f32(myPerimeterPoint->GetCaptureTotal());
	// Only the capture value above the base counts: a total of 150 over a base of 100 gives 0.5,
	// and a total of 80 is held at 0 instead of slowing the build.
	myCurrentFortificationSpeed = base > 0 ? std::max(0.0f, total / f32(base) - 1.0f) : 0.0f;
	const s32 players = myPerimeterPoint->GetOwners().Count();
	// Continuing with 0.5 from above, three owners, a per-player value of 1 and a base bonus of
	// 0.1 give (3 - 1) * 0.03 + 0.5 + 0.1 = 0.66.
	if (players > 1 && mission)
		myCurrentFortificationSpeed = (f32(players) - mission->GetFortificationPerPlayerTeamPlayBonus()) * locPlayerTeamPlayStep +
									  myCurrentFortificationSpeed + mission->GetFortificationBaseTeamPlayBonus();

	switch (myState)
	{
	case STATE_IDLE:
		if (myLevel == aCurrentLevel && myPerimeterPoint->IsFortified())
			StartTimer();
		break;
	case STATE_TIMER:
		if (myLevel == aCurrentLevel)
		{
			// Restarts the timer when the last step still ended in idle, so the state was changed
			// between two calls. A timer started by the idle case above has myLastState set to
			// timer by the end of that same call.
			if (myLastState != STATE_TIMER && (myLastState == STATE_IDLE || myLastState == STATE_TIMER))
				StartTimer();
			PrivTimerTick();
		}
		break;
	case STATE_REPAIRING:
		PrivRepairTick();
		break;
	case STATE_DROPPING:
		// The drop runs on the clock alone: leaving the perimeter point no longer stops it.
		if (locNow() >= myTimer)
		{
			SetState_Done();
			// Cleared after SetState_Done, which sets both members to the current time.
			myTimer = 0.0f;
			myTimeAtLevelStart = 0.0f;
		}
		break;
	case STATE_DONE:
		// Done keeps watching the unit on each step. A spawn that failed also shows up here as a
		// missing unit and sends the point back to idle.
		if (const PLG_Unit* unit = GetUnit())
		{
			if (unit->IsBelowMaxHealth())
				StartRepair();
		}
		else
			PrivUnitGone();
		break;
	default:
		break;
	}
	myLastState = myState;
}

// Lets the build time run while the perimeter point is fortified, and otherwise pauses or abandons
// it. In assault mode the first branch is never taken, so a timer does not lead to a drop there.
void TVNG_FortificationPoint::PrivTimerTick()
{
	const TVNG_GameMode* mode = PLG_Unit::GetMatchGameMode();
	const bool assaultFlag = mode && mode->myModeType == TVNO_GameMode::MODE_ASSAULT;
	if (myPerimeterPoint->IsFortified() && !assaultFlag)
	{
		// The pause is closed first because that moves myTimer forward; otherwise the paused time
		// would count as build time in the test below.
		PrivEndPause();
		// The clock already takes its share, so the speed comes on top: at 0.5 and one step per
		// second, a delay of 30 is used up in about 20 steps.
		myTimer -= myCurrentFortificationSpeed;
		// Reported before StartDrop, which clears the level start and the last progress that the
		// report needs.
		PrivReportProgress();
		if (myTimer < locNow())
			StartDrop();
		return;
	}
	// A timer that lost its command point starts again from idle; one
	// whose team merely left waits.
	if (myPerimeterPoint->GetCommandPoint()->GetTeam() == 0)
		Reset();
	else
		PrivStartPause();
}

void TVNG_FortificationPoint::PrivRepairTick()
{
	PLG_Unit* unit = GetUnit();
	if (!unit)
	{
		// The unit went while it was being repaired: the point is free
		// again, whoever stands in it.
		PrivUnitGone();
		return;
	}
	// Healing stops but the state stays repairing, so the repair resumes once the point is
	// fortified again.
	if (!myPerimeterPoint->IsFortified())
	{
		PrivStartPause();
		return;
	}
	PrivEndPause();
	if (!unit->IsBelowMaxHealth())
	{
		SetState_Done();
		return;
	}
	if (myCurrentFortificationSpeed > 0.0f)
	{
		const f32 maximum = f32(unit->GetType()->GetHealth());
		const f32 missing = 1.0f - f32(unit->GetHealth()) / maximum;
		// The share of full health earned since the last block, capped at what is missing. With a
		// delay of 30, a speed of 0.5 and one second passed it is about 0.0167, so a unit of 1000
		// health gets 16 points after truncation.
		const f32 share = std::min((locNow() - myTimeAtLastRepairBlock) / myInitialDelay * myCurrentFortificationSpeed, missing);
		unit->Heal(s32(maximum * share));
		myTimeAtLastRepairBlock = locNow();
	}
}

// Moves the deadline by the length of the pause, so the remaining time is unchanged: paused at 100
// with the timer at 112 and resumed at 107, it ends at 119, still 12 seconds away.
void TVNG_FortificationPoint::PrivEndPause()
{
	if (!myIsPausedFlag)
		return;
	const f32 paused = locNow() - myPauseTimeStamp;
	myTimer += paused;
	// A level start of 0 means that no build is running, and it has to stay 0 because
	// PrivReportProgress tests for it.
	if (myTimeAtLevelStart > 0.0f)
		myTimeAtLevelStart += paused;
	// Without this the next heal would count the pause as repair time.
	myTimeAtLastRepairBlock = locNow();
	myIsPausedFlag = false;
}

// Called on each step of a pause, but only the first call sets the stamp; otherwise PrivEndPause
// would measure just the last step.
void TVNG_FortificationPoint::PrivStartPause()
{
	if (myIsPausedFlag)
		return;
	myIsPausedFlag = true;
	myPauseTimeStamp = locNow();
}

// Sends the percentage and the gain since the last report. With a delay of 30 and 12 seconds left,
// progress is 0.6, so 60 goes out; after an earlier 0.55 the step is 0.05.
void TVNG_FortificationPoint::PrivReportProgress()
{
	s32 percentage = NO_PERCENTAGE;
	f32 step = 0.0f;
	if (myTimeAtLevelStart > 0.0f)
	{
		f32 progress = myInitialDelay > 0.0f ? (myInitialDelay - (myTimer - locNow())) / myInitialDelay : 1.0f;
		percentage = s32(progress * 100.0f);
		step = progress - myLastUpdateProgress;
		// Past 100 the build counts as finished: NO_PERCENTAGE goes out and the step is what was
		// still missing to 1.
		if (percentage > 100)
		{
			myTimeAtLevelStart = 0.0f;
			percentage = NO_PERCENTAGE;
			step = 1.0f - myLastUpdateProgress;
		}
		if (progress < 0.0f)
			step = 0.0f;
		progress = std::clamp(progress, 0.0f, 1.0f);
		myLastUpdateProgress = progress;
	}
	myPerimeterPoint->ReportBuildProgress(myId, percentage, myPerimeterPoint->GetCommandPoint()->GetTeam(), step);
}

void TVNG_FortificationPoint::StartTimer()
{
	myState = STATE_TIMER;
	myTimer = locNow() + myInitialDelay;
	myTimeAtLevelStart = locNow();
	PrivTellStartTimer();
}

// Reuses myTimer for the end of the drop and fixes the team now, as a team number, so a later
// change of owner does not alter who gets the unit.
void TVNG_FortificationPoint::StartDrop()
{
	myState = STATE_DROPPING;
	myTimer = locNow() + myDropDelay;
	myTimeAtLevelStart = 0.0f;
	myUnitTeam = locTeamNumberOf(myPerimeterPoint->GetCommandPoint()->GetTeam());
	PrivTellArrival();
	myLastUpdateProgress = 0.0f;
}

// Reached after a drop, after a repair, and directly from Fortify and SpawnNow. With a living unit
// only the perimeter point's level is chosen anew; without one the unit is created for myUnitTeam,
// which must therefore be set before the call.
void TVNG_FortificationPoint::SetState_Done()
{
	myState = STATE_DONE;
	myLastUpdateProgress = 0.0f;
	myTimer = locNow();
	myTimeAtLevelStart = locNow();
	if (GetUnit())
	{
		if (!PrivIsFrozen())
			myPerimeterPoint->SelectCurrentLevel(false);
		return;
	}
	PLG_Game* game = PLG_Game::GetCurrent();
	// A team number outside 0 to 8 gives key 0 and ends in the error below, like a team without a
	// structure.
	const u32 key = myUnitTeam >= 0 && myUnitTeam < NUM_TEAMS ? myFortificationUnitTypes[myUnitTeam] : 0;
	PLCO_UnitType* type = game && game->GetUnitTypes() && key >= locFirstTypeKey ? game->GetUnitTypes()->GetUnitTypeById(key) : nullptr;
	if (!type)
	{
		QC_ERROR("DESIGNTEAM: Invalid fortification type %u in zadiv/defensivefortificationtype.zadiv", key);
		return;
	}
	PLG_PlayerContainer& players = game->GetPlayers();
	PLG_Unit::CreateArgs args;
	args.myOwner = players.GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
	args.myType = type;
	args.myPosition = myPosition;
	args.myHeading = std::atan2(myOrientation.x, myOrientation.z);
	args.mySpawnSource = 3;
	args.myPlacementMode = myId;
	PLG_Unit* unit = game->GetUnits().CreateUnit(args);
	if (!unit)
		return;
	myUnitId = unit->GetUnitId();
	// The script player owns the unit, so the side it fights for is set separately, as a team id,
	// on the unit and in the player container.
	const s32 team = locTeamIdOf(myUnitTeam);
	unit->SetTeam(team);
	players.UnitSetTeam(unit->GetUnitId(), team);
	// A frozen perimeter point still gets its unit; the script event and the choice of level are
	// left out.
	if (!PrivIsFrozen())
	{
		TVNG_CommandPointContainer::RaiseScriptEvent("OnFortificationCreated", myPerimeterPoint->GetId(), myPerimeterPoint->GetTeam(), myLevel);
		myPerimeterPoint->SelectCurrentLevel(true);
	}
	// GetUnit accepts only units with this flag. Without it the next step would take the unit for
	// lost.
	unit->myIsFortificationUnitFlag = true;
}

void TVNG_FortificationPoint::StartRepair()
{
	myState = STATE_REPAIRING;
	myTimer = locNow();
	// The first heal counts from here and not from an earlier repair.
	myTimeAtLastRepairBlock = locNow();
	PrivTellStartTimer();
}

// Forgets the unit without removing it from the game; Unfortify removes it before it gets here.
void TVNG_FortificationPoint::Reset()
{
	myState = STATE_IDLE;
	myUnitTeam = 0;
	myUnitId = NO_UNIT_ID;
	myPauseTimeStamp = locNow();
	myIsPausedFlag = false;
	myLastUpdateProgress = 0.0f;
	myPerimeterPoint->ReportBuildProgress(myId, 0, myPerimeterPoint->GetCommandPoint()->GetTeam(), 0.0f);
}

void TVNG_FortificationPoint::PrivUnitGone()
{
	// Reset comes first, so the point is already idle and without a unit when the perimeter point
	// hears of the loss.
	Reset();
	myPerimeterPoint->OnFortificationDestroyed(myLevel, myId);
}

// True means that no unit stood here, not that one was made, since SetState_Done can still fail.
// aTeam is stored as it is, without the conversion from a team id that StartDrop does.
bool TVNG_FortificationPoint::Fortify(s32 aTeam)
{
	if (GetUnit())
		return false;
	myUnitTeam = aTeam;
	PrivTellArrival();
	SetState_Done();
	return true;
}

bool TVNG_FortificationPoint::Unfortify(bool aKillFlag)
{
	if (myUnitId == NO_UNIT_ID)
		return false;
	PLG_Unit* unit = GetUnit();
	PLG_Game* game = PLG_Game::GetCurrent();
	// An id whose unit has already gone is just cleared; the state is left for UpdateLevel to sort
	// out.
	if (!unit || !game)
	{
		myUnitId = NO_UNIT_ID;
		return false;
	}
	const u16 unitId = unit->GetUnitId();
	if (aKillFlag)
		unit->Kill(PLG_Unit::NO_UNIT, PLG_RandomHorizontalDirection(), nullptr);
	(void)game->GetUnits().RemoveUnit(unitId, aKillFlag);
	PrivUnitGone();
	return true;
}

void TVNG_FortificationPoint::SpawnNow(s32 aTeam)
{
	if (GetUnit())
		return;
	myUnitTeam = aTeam;
	PrivTellArrival();
	SetState_Done();
}

PLG_Unit* TVNG_FortificationPoint::GetUnit() const
{
	// The id is used as an index into the unit slots; this range check also catches NO_UNIT_ID.
	if (myUnitId < 0 || myUnitId >= PLG_UnitContainer::MAX_UNITS)
		return nullptr;
	PLG_Game* game = PLG_Game::GetCurrent();
	PLG_Unit* unit = game ? game->GetUnits().GetUnitSlots()[myUnitId] : nullptr;
	// An id handed to another unit since is not this point's unit.
	return unit && unit->myIsFortificationUnitFlag ? unit : nullptr;
}

// While this is true the timer and arrival messages to the players are left out, but the states go
// on changing.
bool TVNG_FortificationPoint::PrivIsFrozen() const
{
	return myPerimeterPoint->AreFortificationsFrozen();
}

void TVNG_FortificationPoint::PrivTellStartTimer() const
{
	PLG_Game* game = PLG_Game::GetCurrent();
	if (game && !PrivIsFrozen())
		game->GetPlayers().StartCNMH_Timer(myId, myLevel);
}

void TVNG_FortificationPoint::PrivTellArrival() const
{
	PLG_Game* game = PLG_Game::GetCurrent();
	if (game && !PrivIsFrozen())
		game->GetPlayers().StartCNMH_Arrival(myId, myLevel);
}

// Draws the state above the point. The timer's percentage follows the formula of
// PrivReportProgress but is not clamped.
void TVNG_FortificationPoint::DebugDraw() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	char text[64];
	const f32 now = locNow();
	switch (myState)
	{
	case STATE_IDLE:
		std::snprintf(text, sizeof(text), "Idle");
		break;
	case STATE_TIMER:
		if (myIsPausedFlag)
			std::snprintf(text, sizeof(text), "Timer\nPaused");
		else
			std::snprintf(text, sizeof(text), "Timer\n%d", myInitialDelay > 0.0f ? s32((myInitialDelay - (myTimer - now)) / myInitialDelay * 100.0f) : 100);
		break;
	case STATE_REPAIRING:
	{
		const PLG_Unit* unit = GetUnit();
		if (myUnitId == NO_UNIT_ID)
			std::snprintf(text, sizeof(text), "Repairing\nNo Unit");
		else if (!unit)
			std::snprintf(text, sizeof(text), "Repairing\nInvalid unit %d", myUnitId);
		else if (myIsPausedFlag)
			std::snprintf(text, sizeof(text), "Repairing\nPaused");
		else
			std::snprintf(text, sizeof(text), "Repairing\n%d", s32(f32(unit->GetHealth()) * 100.0f / f32(std::max(1, unit->GetType()->GetHealth()))));
		break;
	}
	case STATE_DROPPING:
		std::snprintf(text, sizeof(text), "Dropping");
		break;
	default:
		std::snprintf(text, sizeof(text), "Done");
		break;
	}
	renderer->DrawText(QC_Vector3f(myPosition.x, myPosition.y + locDebugTextHeight, myPosition.z), text);
}
