// The platoon tests' set-up. PL_CAI_PlatoonFixture: a bot's commander made
// from the AI files the test wrote, one platoon of it on the brain's mission
// post lists (or none) commanding through the test's game wrapper (or giving
// no commands), and the units, zones and state the test makes, all released
// in the order the commander data needs. PL_CAI_MissionStateFixture on it:
// the bot's game wrapper in slot 2 on a recording game, and a platoon whose
// units the bot owns, for the mission state tests: the game keeps every
// attack and fire-behaviour command with its arguments, and a scripted
// position map offers, for each search, the point of the ring's middle east
// of its centre (or nothing).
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
#include "PL_CAI_Zone.h"
#include "QC_Random.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The next draw of the engine's generator is above 0.8 (aHighFlag) or not.
inline void ArrangeNextDraw(bool aHighFlag)
{
	for (s32 i = 0; i < 1000; ++i)
	{
		const QC_Random::State state = QC_Random::GetState();
		if ((QC_Random::GetFloat() > 0.8f) == aHighFlag)
		{
			(void)QC_Random::SetState(state);
			return;
		}
	}
}

class PL_CAI_MissionStateGame : public PLCO_RecordingGame
{
public:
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
		myFireBehaviours.push_back({ aUnitId, 0.0f, 0.0f, aBehaviour });
		return PLCO_RecordingGame::SetUnitFireBehaviour(aPlayer, aUnitId, aBehaviour);
	}
	std::vector<Command> myAttackPositions;
	std::vector<Command> myFireBehaviours;
};

class PL_CAI_MissionStateMap : public PL_CAI_PlatoonPositions::PositionMap
{
public:
	s32 SearchPositions(s32, PL_CAI_PlatoonPositions::Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32, s32, const QC_Vector3f&,
		bool, s32, const QC_Vector2f*) const override
	{
		mySearches.push_back({ aCentre, aMin, aMax });
		if (myFailFlag)
			return PL_CAI_POS_BLOCKED;
		(void)someOut.Add(QC_Vector2f(aCentre.x + 0.5f * (aMin + aMax), aCentre.z));
		return PL_CAI_POS_OK;
	}
	s32 GetTerrainValue(s32, const QC_Vector3f&) const override { return 1; }
	bool LineTest(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return true; }

	struct Search
	{
		QC_Vector3f myCentre;
		f32 myMin = 0.0f;
		f32 myMax = 0.0f;
	};
	bool myFailFlag = false;
	mutable std::vector<Search> mySearches;
};

class PL_CAI_PlatoonFixture : public ::testing::Test
{
protected:
	// Releases the state, the platoon, the commander data's lists of what
	// the test made, the units and zones, then the commander; gives back the
	// game time SetGameTime replaced.
	void TearDown() override
	{
		myState.reset();
		myPlatoon.reset();
		if (myData)
		{
			myData->myOwnUnits.clear();
			myData->myVisibleEnemies.clear();
			myData->myRememberedEnemies.clear();
			myData->myEnemyFortifications.clear();
			myData->myTeammateFortifications.clear();
			myData->myEnemyGroups.clear();
			myData->myPerimeterPoints.clear();
			for (std::vector<PL_CAI_Zone*>* list :
				{ &myData->myOwnVictoryLocations, &myData->myEnemyVictoryLocations, &myData->myNeutralVictoryLocations })
				list->clear();
		}
		myUnits.clear();
		myZones.clear();
		myCommander.reset();
		myData = nullptr;
		PLCO_PersistenceManager::ShutdownTypes();
		if (myGameTimeSetFlag)
			QI_Time::ourCurrentTime = mySavedTime;
		myGameTimeSetFlag = false;
	}

	// The game time is aTime (seconds) until the test ends.
	void SetGameTime(f32 aTime)
	{
		if (!myGameTimeSetFlag)
			mySavedTime = QI_Time::ourCurrentTime;
		myGameTimeSetFlag = true;
		QI_Time::ourCurrentTime = aTime;
	}
	// The commander of "bot.ice", from the files the test wrote.
	void MakeCommander(const PL_CAI_CommanderAI_Data::Setup& aSetup = PL_CAI_CommanderAI_Data::Setup())
	{
		myCommander.reset(PL_CAI_CommanderAI::Create("bot.ice", aSetup));
		ASSERT_NE(myCommander, nullptr) << myLog.Joined();
		myData = myCommander->GetData();
	}
	// The platoon, on the brain's mission post lists when aPostsFlag,
	// commanding through aWrapper (null: it gives no commands).
	void MakePlatoon(PL_CAI_GameWrapper* aWrapper, bool aPostsFlag = true)
	{
		if (aPostsFlag)
			for (const s32 key : { 1, 2, 0, 3, 4, 5, 6 })
				(void)myPosts.GetOrCreateList(key);
		myPlatoon.reset(PL_CAI_Platoon::Create(myData, myCommander->GetAIFile(), aPostsFlag ? &myPosts : nullptr, aWrapper));
		ASSERT_NE(myPlatoon, nullptr);
	}

	// A unit of aType at full health, kept until the test ends.
	PL_CAI_GameUnit* NewUnit(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition, s32 aSquad, s32 aHealth = 100,
		PL_CAI_GameWrapper* aWrapper = nullptr, u8 anOwner = PL_CAI_BaseUnit::ourNoOwner)
	{
		PL_CAI_BaseUnit::Identity identity;
		identity.myId = anId;
		identity.myType = &aType;
		identity.myTypeId = 0;
		identity.myHealth = aHealth;
		identity.mySquadId = aSquad;
		identity.myPosition = aPosition;
		identity.myGameWrapper = aWrapper;
		identity.myOwner = anOwner;
		myUnits.push_back(std::make_unique<PL_CAI_GameUnit>(0u, identity));
		return myUnits.back().get();
	}
	// The unit becomes one of the bot's units, in the platoon.
	void Enlist(PL_CAI_GameUnit* aUnit)
	{
		myData->myOwnUnits.push_back(aUnit);
		myPlatoon->AddUnit(aUnit, false);
	}
	// An empty zone, kept until the test ends.
	PL_CAI_Zone* NewZone()
	{
		myZones.push_back(std::make_unique<PL_CAI_Zone>());
		return myZones.back().get();
	}

	LogCapture myLog;
	PLCO_DataFolder myFolder;
	std::unique_ptr<PL_CAI_CommanderAI> myCommander;
	PL_CAI_CommanderAI_Data* myData = nullptr;
	PL_CAI_PostLists myPosts;
	std::unique_ptr<PL_CAI_Platoon> myPlatoon;
	std::unique_ptr<PL_CAI_Platoon_State> myState;
	std::vector<std::unique_ptr<PL_CAI_GameUnit>> myUnits;
	std::vector<std::unique_ptr<PL_CAI_Zone>> myZones;

private:
	f32 mySavedTime = 0.0f;
	bool myGameTimeSetFlag = false;
};

class PL_CAI_MissionStateFixture : public PL_CAI_PlatoonFixture
{
protected:
	static constexpr u8 ourSlot = 2;

	void SetUp() override
	{
		SetGameTime(100.0f);
		WriteMinimalBotFiles();
		PL_CAI_CommanderAI_Data::Setup setup;
		setup.mySinglePlayerFlag = SinglePlayer();
		ASSERT_NO_FATAL_FAILURE(MakeCommander(setup));
		ASSERT_NO_FATAL_FAILURE(MakePlatoon(&myWrapper));
	}
	virtual bool SinglePlayer() const { return false; }

	// Gives the platoon the mission and installs a state of class T on the
	// scripted position map.
	template <typename T>
	T* Install(const PL_CAI_Mission& aMission)
	{
		myPlatoon->myMission = aMission;
		myPlatoon->myMissionId = aMission.myMissionId;
		T* state = PL_CAI_CreateMissionState<T>(myPlatoon.get(), myData, &myWrapper);
		myState.reset(state);
		if (state)
			state->myPositionMap = &myMap;
		return state;
	}
	PL_CAI_GameUnit* Make(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition, u8 anOwner)
	{
		PL_CAI_GameUnit* unit = NewUnit(anId, aType, aPosition, anId, 100, &myWrapper, anOwner);
		unit->myLastValidTerrainId = 1;
		return unit;
	}
	// One of the bot's units in the platoon, idle where it stands.
	PL_CAI_GameUnit* Own(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition)
	{
		PL_CAI_GameUnit* unit = Make(anId, aType, aPosition, ourSlot);
		Enlist(unit);
		unit->myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
		unit->myOrderPosition = aPosition;
		unit->myDestination = aPosition;
		return unit;
	}
	PL_CAI_GameUnit* Enemy(u16 anId, const PL_CAI_Type& aType, const QC_Vector3f& aPosition, bool aVisibleFlag = true)
	{
		PL_CAI_GameUnit* unit = Make(anId, aType, aPosition, 7);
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
			type.myCanHitClassFlags[c] = true;
			type.myBestShooterForClass[c] = 0;
			type.myPrimaryTargetClass = c;
		}
		type.myShooters.push_back(shooter);
		type.myBestShooterIndex = 0;
		type.myMaxRange = aMax;
		return type;
	}
	// The last fire behaviour the game was sent for the unit; -1 for none.
	s32 FireBehaviourOf(u16 aUnit) const
	{
		s32 value = -1;
		for (const PL_CAI_MissionStateGame::Command& c : myGame.myFireBehaviours)
			if (c.myUnit == aUnit)
				value = c.myValue;
		return value;
	}
	// The unit's fire power as its analyser rates it.
	static void Rate(PL_CAI_GameUnit& aUnit, f32 aFirePower)
	{
		aUnit.myAnalyzer = std::make_unique<PL_CAI_BaseUnit_AnalyzerComponent>(nullptr, aUnit);
		aUnit.myAnalyzer->myFirePower = aFirePower;
	}
	// A lasting forbidden circle of the target class.
	void Forbid(s32 aTargetClass, f32 anX, f32 aZ, f32 aRadius)
	{
		myData->myForbiddenCircles.myLastingCentres[aTargetClass].push_back({ anX, aZ });
		myData->myForbiddenCircles.myLastingRadii[aTargetClass].push_back(aRadius);
	}
	static PL_CAI_Mission MissionOf(s32 aType, s32 aTargetKind)
	{
		PL_CAI_Mission mission = PL_CAI_Mission();
		mission.myMissionType = aType;
		mission.myMissionId = 40;
		mission.myTargetType = aTargetKind;
		return mission;
	}

	PLCO_PlayerInfoTable myTable;
	PLCO_TeamPair myTeams;
	PLCO_RecordingPlayer myPlayer{ myTable, ourSlot, myTeams, -1.0f };
	PL_CAI_MissionStateGame myGame;
	PL_CAI_GameWrapper myWrapper{ 0, &myPlayer, &myGame, nullptr };
	PL_CAI_MissionStateMap myMap;
};
