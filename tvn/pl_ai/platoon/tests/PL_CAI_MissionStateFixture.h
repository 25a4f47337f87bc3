// A bot's commander data, its game wrapper in slot 2 on a recording game,
// and a platoon whose units the bot owns, for the mission state tests: the
// game keeps every attack and fire-behaviour command with its arguments, and
// a scripted position map offers, for each search, the point of the ring's
// middle east of its centre (or nothing).
#pragma once

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_BaseUnit_AnalyzerComponent.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Type.h"
#include "QC_Random.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The next draw of the engine's generator is above 0.8 (aHighFlag) or not.
inline void ArrangeNextDraw(bool aHighFlag)
{
	// Each rejected draw stays consumed, so the loop walks along the generator's sequence until a
	// value on the wanted side of 0.8 comes up.
	for (s32 i = 0; i < 1000; ++i)
	{
		// Taken before the draw: putting this state back makes the accepted value come again as
		// the next draw, this time for the code being tested.
		const QC_Random::State state = QC_Random::GetState();
		if ((QC_Random::GetFloat() > 0.8f) == aHighFlag)
		{
			(void)QC_Random::SetState(state);
			return;
		}
	}
}

// Both overrides note the command first and then pass it on, so the base's own recording and its
// return value stay as they were.
class PL_CAI_MissionStateGame : public PLCO_RecordingGame
{
public:
	// One record serves both lists: an attack fills the position and leaves myValue 0, a fire
	// behaviour fills myValue and leaves the position 0.
	struct Command
	{
		u16 myUnit = 0;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		s32 myValue = 0;
	};
	PL_CAI_MissionStateGame() : PLCO_RecordingGame(true) {}
	bool AttackPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, bool aQueuedFlag, f32 aX, f32 aY, f32 aZ) override
	{
		myAttackPositions.push_back({ aUnitId, aX, aZ, 0 });
		return PLCO_RecordingGame::AttackPosition(aPlayer, aUnitId, aQueuedFlag, aX, aY, aZ);
	}
	bool SetUnitFireBehaviour(PLCO_IPlayer* aPlayer, u16 aUnitId, u8 aBehaviour) override
	{
		// The u8 behaviour widens to s32 here, which leaves -1 free for FireBehaviourOf to mean
		// that nothing was sent.
		myFireBehaviours.push_back({ aUnitId, 0.0f, 0.0f, aBehaviour });
		return PLCO_RecordingGame::SetUnitFireBehaviour(aPlayer, aUnitId, aBehaviour);
	}
	std::vector<Command> myAttackPositions;
	std::vector<Command> myFireBehaviours;
};

class PL_CAI_MissionStateMap : public PL_CAI_PlatoonPositions::PositionMap
{
public:
	// A ring of 20 to 60 around x 100, z 50 offers the single point x 100 + 0.5 * 80 = 140, z 50,
	// so a test can work out a destination by hand.
	s32 SearchPositions(s32, PL_CAI_PlatoonPositions::Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32, s32, const QC_Vector3f&,
		bool, s32, const QC_Vector2f*) const override
	{
		// Noted before the fail flag is tested, so blocked searches are listed as well.
		mySearches.push_back({ aCentre, aMin, aMax });
		if (myFailFlag)
			return PL_CAI_POS_BLOCKED;
		(void)someOut.Add(QC_Vector2f(aCentre.x + 0.5f * (aMin + aMax), aCentre.z));
		return PL_CAI_POS_OK;
	}
	// The same terrain number that Make gives its units as their last valid terrain.
	s32 GetTerrainValue(s32, const QC_Vector3f&) const override { return 1; }
	bool LineTest(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return true; }

	struct Search
	{
		QC_Vector3f myCentre;
		f32 myMin = 0.0f;
		f32 myMax = 0.0f;
	};
	bool myFailFlag = false;
	// Mutable because SearchPositions is const in the interface and still has to record.
	mutable std::vector<Search> mySearches;
};

// A test makes its units with Own and Enemy, gives a mission to Install and then drives the
// returned state. The fixture owns all of these, so the pointers it hands out are valid until
// TearDown at the latest.
class PL_CAI_MissionStateFixture : public ::testing::Test
{
protected:
	static constexpr u8 ourSlot = 2;

	void SetUp() override
	{
		// The game time is a global that outlives the test, so the old value is kept for TearDown
		// to put back.
		mySavedTime = QI_Time::ourCurrentTime;
		QI_Time::ourCurrentTime = 100.0f;
		WriteMinimalBotFiles();
		PL_CAI_CommanderAI_Data::Setup setup;
		// A virtual call, so a derived fixture has its say before the commander is created;
		// changing the answer later has no effect on it.
		setup.mySinglePlayerFlag = SinglePlayer();
		myCommander.reset(PL_CAI_CommanderAI::Create("bot.ice", setup));
		ASSERT_NE(myCommander, nullptr) << myLog.Joined();
		myData = myCommander->GetData();
		for (const s32 key : { 0, 1, 2, 3, 4, 5, 6 })
			(void)myPosts.GetOrCreateList(key);
		myPlatoon.reset(PL_CAI_Platoon::Create(myData, myCommander->GetAIFile(), &myPosts, &myWrapper));
		ASSERT_NE(myPlatoon, nullptr);
	}
	void TearDown() override
	{
		// The order matters: the state was made on the platoon's raw pointer and goes first, and
		// the commander, whose data the platoon was made on, goes after both.
		myState.reset();
		myPlatoon.reset();
		// These lists hold raw pointers into myUnits, so they are emptied while the data still
		// exists and before the units are freed.
		myData->myOwnUnits.clear();
		myData->myVisibleEnemies.clear();
		myData->myRememberedEnemies.clear();
		myUnits.clear();
		myCommander.reset();
		PLCO_PersistenceManager::ShutdownTypes();
		QI_Time::ourCurrentTime = mySavedTime;
	}
	virtual bool SinglePlayer() const { return false; }

	// Gives the platoon the mission and installs a state of class T on the
	// scripted position map.
	template <typename T>
	T* Install(const PL_CAI_Mission& aMission)
	{
		// The mission id is held twice, in the mission and in the platoon itself; both are set
		// here so that they agree before the state is created.
		myPlatoon->myMission = aMission;
		myPlatoon->myMissionId = aMission.myMissionId;
		T* state = PL_CAI_CreateMissionState<T>(myPlatoon.get(), myData, &myWrapper);
		// Frees the state of an earlier Install, whose returned pointer must not be used after
		// this.
		myState.reset(state);
		if (state)
			state->myPositionMap = &myMap;
		return state;
	}
	// The identity takes the address of aType, so keep a Shooter result in a named variable for as
	// long as the unit is used. The squad id equals the unit id, which puts each unit in a squad
	// of its own.
	PL_CAI_GameUnit* Make(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition, u8 anOwner)
	{
		PL_CAI_BaseUnit::Identity identity;
		identity.myId = anId;
		identity.myType = &aType;
		identity.myTypeId = 0;
		identity.myHealth = 100;
		identity.mySquadId = anId;
		identity.myPosition = aPosition;
		identity.myGameWrapper = &myWrapper;
		identity.myOwner = anOwner;
		// The vector holds owning pointers, so the raw pointers handed out stay valid when it
		// grows.
		myUnits.push_back(std::make_unique<PL_CAI_GameUnit>(0u, identity));
		PL_CAI_GameUnit* unit = myUnits.back().get();
		unit->myLastValidTerrainId = 1;
		return unit;
	}
	// One of the bot's units in the platoon, idle where it stands.
	PL_CAI_GameUnit* Own(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition)
	{
		PL_CAI_GameUnit* unit = Make(anId, aType, aPosition, ourSlot);
		myData->myOwnUnits.push_back(unit);
		myPlatoon->AddUnit(unit, false);
		// Set after AddUnit, so the unit starts from these values; order position and destination
		// both equal its place, leaving it nowhere to go.
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
		unit->myOrderPosition = aPosition;
		unit->myDestination = aPosition;
		return unit;
	}
	PL_CAI_GameUnit* Enemy(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition, bool aVisibleFlag = true)
	{
		// Owner 7 is a different slot from the bot's 2.
		PL_CAI_GameUnit* unit = Make(anId, aType, aPosition, 7);
		// The flag and the choice of list come from the same argument, so an enemy is never marked
		// visible while listed as remembered.
		unit->myIsVisibleFlag = aVisibleFlag;
		(aVisibleFlag ? myData->myVisibleEnemies : myData->myRememberedEnemies).push_back(unit);
		return unit;
	}
	// A type whose only shooter reaches [aMin, aMax].
	static PL_CAI_Type Shooter(s32 aTargetClass, s32 aMovementClass, f32 aMin, f32 aMax, std::initializer_list<s32> someHitClasses)
	{
		PL_CAI_Type type;
		type.myTargetClass = aTargetClass;
		type.myMovementClass = aMovementClass;
		type.myHasShooterFlag = true;
		type.myHasMoverFlag = true;
		type.mySpeed = 10.0f;
		PL_CAI_ShooterEntry shooter;
		shooter.myMinRange = aMin;
		shooter.myMaxRange = aMax;
		for (const s32 c : someHitClasses)
		{
			// With hit classes { 1, 3 } both name shooter 0, and the primary class ends as 3
			// because each pass overwrites it. An empty list leaves the type's defaults.
			type.myCanHitClassFlags[c] = true;
			type.myBestShooterForClass[c] = 0;
			type.myPrimaryTargetClass = c;
		}
		// The only entry, so it lands at index 0, the index that the per-class table and
		// myBestShooterIndex refer to.
		type.myShooters.push_back(shooter);
		type.myBestShooterIndex = 0;
		type.myMaxRange = aMax;
		return type;
	}
	// The last fire behaviour the game was sent for the unit; -1 for none.
	s32 FireBehaviourOf(u16 aUnit) const
	{
		// The scan runs to the end without stopping at a match, so a later command replaces an
		// earlier one.
		s32 value = -1;
		for (const PL_CAI_MissionStateGame::Command& c : myGame.myFireBehaviours)
			if (c.myUnit == aUnit)
				value = c.myValue;
		return value;
	}
	// The unit's fire power as its analyser rates it.
	static void Rate(PL_CAI_GameUnit& aUnit, f32 aFirePower)
	{
		// Replaces an analyser the unit may already have, together with its ratings.
		aUnit.myAnalyzer = std::make_unique<PL_CAI_BaseUnit_AnalyzerComponent>(nullptr, aUnit);
		aUnit.myAnalyzer->myFirePower = aFirePower;
	}
	// A lasting forbidden circle of the target class.
	void Forbid(s32 aTargetClass, f32 anX, f32 aZ, f32 aRadius)
	{
		// Centres and radii are parallel lists matched by index: add to both or neither.
		myData->myForbiddenCircles.myLastingCentres[aTargetClass].push_back({ anX, aZ });
		myData->myForbiddenCircles.myLastingRadii[aTargetClass].push_back(aRadius);
	}
	static PL_CAI_Mission MissionOf(s32 aType, s32 aTargetKind)
	{
		// The target id, position and unit list are not filled in here; a test that needs them
		// sets them before Install.
		PL_CAI_Mission mission = PL_CAI_Mission();
		mission.myMissionType = aType;
		mission.myMissionId = 40;
		mission.myTargetType = aTargetKind;
		return mission;
	}

	f32 mySavedTime = 0.0f;
	LogCapture myLog;
	PLCO_DataFolder myFolder;
	PLCO_PlayerInfoTable myTable;
	PLCO_TeamPair myTeams;
	// Built from myTable and myTeams, so it has to be declared after them; myWrapper in turn takes
	// the addresses of the player and the game above it.
	PLCO_RecordingPlayer myPlayer{ myTable, ourSlot, myTeams, -1.0f };
	PL_CAI_MissionStateGame myGame;
	PL_CAI_GameWrapper myWrapper{ 0, &myPlayer, &myGame, nullptr };
	std::unique_ptr<PL_CAI_CommanderAI> myCommander;
	PL_CAI_CommanderAI_Data* myData = nullptr;
	// Declared before myPlatoon, which is given its address, so it is also destroyed later.
	PL_CAI_PostLists myPosts;
	std::unique_ptr<PL_CAI_Platoon> myPlatoon;
	std::unique_ptr<PL_CAI_Platoon_State> myState;
	PL_CAI_MissionStateMap myMap;
	std::vector<std::unique_ptr<PL_CAI_GameUnit>> myUnits;
};
