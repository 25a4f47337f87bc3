/*
 * Checks how unit states are read from a file, looked up by hashed name and changed by inputs,
 * expired timers and enemies nearby. A test writes or picks a states file, creates the one manager
 * from it, adds objects by team, place and starting state, then sets the game clock and calls the
 * manager. The manager and the clock are global, so a test has to create the manager before it
 * looks up a state, and let go of its objects before the manager is destroyed. The last test does
 * the same with the states file of the demo mission.
 */
#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_GameObject.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_DemoHarborMission.h"
#include "TVNO_TestGameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const s32 locStateFirstTeam = 1;
	const s32 locStateSecondTeam = 2;

	// The states cover different cases. Calm has a timed transition, one without a time, one to a
	// state that does not exist and one on an input name that is not known. Alert sets movement
	// twice and names a collision file that is missing, Pinned has an unknown animation and a
	// duration, and Cover has a collision file that loads. Tests below depend on these numbers and
	// on the order of Calm's transitions.
	const char* const locStates = R"(
INCLUDE types/states.zadiv

State calm
{
	myName Calm
	myTransitions
	{
		StateTransition
		{
			myInput ENEMY_NEAR
			myTargetState Alert
			myTransitionTime 1.0
		}
		StateTransition
		{
			myInput SELF_UNDER_FIRE
			myTargetState Pinned
		}
		StateTransition
		{
			myInput EXPLOSION_NEAR
			myTargetState Nowhere
		}
		StateTransition
		{
			myInput SHOUTING
			myTargetState Alert
		}
	}
}

State alert
{
	myName Alert
	myModifiers
	{
		StateModifier_Movement
		{
			myMovementSpeedMultiplier 0.5
		}
		StateModifier_Animation
		{
			myAnimationState CROUCH
		}
		StateModifier_BuildingCollision
		{
			myBuildingCollisionState DESTROYED
		}
		StateModifier_ViewRange
		{
			myViewRangeMultiplier 0.75
		}
		StateModifier_PerceptionRange
		{
			myPerceptionRangeMultiplier 1.5
		}
		StateModifier_Restoration
		{
			myHealingRate 2.0
			myHealAmountPerTick 5.0
		}
		StateModifier_AmmoType
		{
			myShooterName mainGun
			myAmmoName smoke
		}
		StateModifier_TargetingFlags
		{
			myShooterName sideGun
			myCanTargetAirFlag 1
			myCanTargetInfantryFlag 2
			myCanAutoAcquireFlag 1
		}
		StateModifier_Movement
		{
			myMovementSpeedMultiplier 0.25
		}
		StateModifier_Collision
		{
			myPhysFile physics/missing.ice
		}
	}
	myTransitions
	{
		StateTransition
		{
			myInput NO_ENEMY_IN_RANGE
			myTargetState Calm
		}
	}
	myIsBlockingStateFlag 1
	myDropTargetFlag 1
}

State pinned
{
	myName Pinned
	myModifiers
	{
		StateModifier_Animation
		{
			myAnimationState SIDEWAYS
		}
	}
	myDuration 5.0
	myReturnTransitionTime 2.0
}

State cover
{
	myName Cover
	myModifiers
	{
		StateModifier_Collision
		{
			myPhysFile physics/hull.ice
		}
	}
}
)";

	// A states folder with the types of the demo content; the manager and the
	// game clock are reset after each test.
	class TVNO_StateManagerTest : public testing::Test
	{
	protected:
		// The target paths are relative, so the files land in the current folder. copy_file fails
		// on a target that exists, so each test needs a fresh folder; myFolder is built before
		// this body runs.
		TVNO_StateManagerTest()
		{
			const std::filesystem::path types = std::filesystem::path(TVN_SOURCE_DIR) / "data" / "types" / "states.zadiv";
			std::filesystem::create_directories("types");
			std::filesystem::copy_file(types, "types/states.zadiv");
			std::filesystem::create_directories("physics");
			std::filesystem::copy_file(std::filesystem::path(TVN_COLLISION_FIXTURES) / "collision_hierarchy.ice", "physics/hull.ice");
			SetTime(100.0f);
		}
		~TVNO_StateManagerTest() override
		{
			// Objects go first, since they point to states that belong to the manager. Destroy
			// also runs here after tests that made no manager or have already destroyed it.
			myObjects.clear();
			TVNO_StateManager::Destroy();
			SetTime(0.0f);
		}
		static void SetTime(f32 aTime) { QI_Time::ourCurrentTime.store(aTime); }

		TVNO_StateManager* CreateManager(const char* aText = locStates)
		{
			PLCO_DataFolder::Write("states.zadiv", aText);
			return CreateManagerFromFile("states.ice");
		}
		TVNO_StateManager* CreateManagerFromFile(const std::string& aPath)
		{
			// Null tells the caller that the load failed; team ids can be set only once there is
			// an instance.
			if (!TVNO_StateManager::Create(aPath.c_str()))
				return nullptr;
			TVNO_StateManager::GetInstance()->SetTeamIds(locStateFirstTeam, locStateSecondTeam);
			return TVNO_StateManager::GetInstance();
		}
		TVNO_State* State(const char* aName) const
		{
			return TVNO_StateManager::GetInstance()->FindState(QC_HashString(aName));
		}
		TVNO_TestGameObject& AddObject(s32 aTeam, f32 anX, f32 aZ, const char* aState)
		{
			// The vector holds pointers, so references returned earlier stay valid when it grows.
			// The transition time of 0 lets the object take inputs at once. Without a state name
			// it has no state, which is enough for an enemy that only has to be detected.
			myObjects.push_back(std::make_unique<TVNO_TestGameObject>(aTeam, QC_Vector3f(anX, 0.0f, aZ)));
			if (aState)
				myObjects.back()->SetState(State(aState), 0.0f);
			return *myObjects.back();
		}
		// Every object goes into the grids, as the unit update does once a
		// second.
		void RunProximity()
		{
			TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
			// Emptied first, so that no pointer from an earlier run stays in the list and no
			// object is entered twice.
			manager->GetWorkList().SetSize(0);
			for (const std::unique_ptr<TVNO_TestGameObject>& object : myObjects)
				manager->GetWorkList().Add(object.get());
			manager->UpdateProximity();
		}

		PLCO_DataFolder myFolder;
		LogCapture myLog;
		std::vector<std::unique_ptr<TVNO_TestGameObject>> myObjects;
	};
}

TEST_F(TVNO_StateManagerTest, StatesReadTheirModifiersTransitionsAndTimes)
{
	ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	ASSERT_EQ(manager->GetStates().Count(), 4);

	const TVNO_State* calm = State("Calm");
	ASSERT_NE(calm, nullptr);
	// Calm has no modifiers, so these are the defaults.
	EXPECT_FLOAT_EQ(calm->GetMovementSpeedMultiplier(), 1.0f);
	EXPECT_EQ(calm->GetAnimationState(), STATE_ANIMATION_UNCHANGED);
	EXPECT_EQ(calm->GetBuildingCollisionState(), STATE_BUILDING_COLLISION_UNCHANGED);
	EXPECT_FLOAT_EQ(calm->GetDuration(), 0.0f);
	ASSERT_EQ(calm->GetTransitions().Count(), 4);
	EXPECT_EQ(calm->GetTransitions()[0]->myInput, STATE_INPUT_ENEMY_NEAR);
	EXPECT_EQ(calm->GetTransitions()[0]->myTargetState, QC_HashString("Alert"));
	EXPECT_FLOAT_EQ(calm->GetTransitions()[0]->myTransitionTime, 1.0f);
	EXPECT_FLOAT_EQ(calm->GetTransitions()[1]->myTransitionTime, 0.0f);
	// The transition on SHOUTING stays in the list with an unknown input; it neither drops out nor
	// fails the load.
	EXPECT_EQ(calm->GetTransitions()[3]->myInput, STATE_INPUT_UNKNOWN);

	const TVNO_State* alert = State("Alert");
	ASSERT_NE(alert, nullptr);
	EXPECT_FLOAT_EQ(alert->GetMovementSpeedMultiplier(), 0.25f) << "a later modifier of a type overwrites an earlier one";
	EXPECT_EQ(alert->GetAnimationState(), STATE_ANIMATION_CROUCH);
	EXPECT_EQ(alert->GetBuildingCollisionState(), STATE_BUILDING_COLLISION_DESTROYED);
	EXPECT_FLOAT_EQ(alert->GetViewRangeMultiplier(), 0.75f);
	EXPECT_FLOAT_EQ(alert->GetPerceptionRangeMultiplier(), 1.5f);
	EXPECT_FLOAT_EQ(alert->GetHealingRate(), 2.0f);
	EXPECT_FLOAT_EQ(alert->GetHealAmountPerTick(), 5.0f);
	EXPECT_TRUE(alert->GetHasAmmoTypeFlag());
	EXPECT_STREQ(alert->GetShooterName(), "mainGun");
	EXPECT_STREQ(alert->GetAmmoName(), "smoke");
	EXPECT_TRUE(alert->GetHasTargetingFlagsFlag());
	EXPECT_STREQ(alert->GetTargetingShooterName(), "sideGun");
	// A value of 2 counts as set just as 1 does, as the infantry flag shows. Flags that the
	// modifier leaves out are false.
	EXPECT_TRUE(alert->GetCanTargetAirFlag());
	EXPECT_FALSE(alert->GetCanTargetGroundFlag());
	EXPECT_TRUE(alert->GetCanTargetInfantryFlag());
	EXPECT_FALSE(alert->GetCanTargetHeavyArmorFlag());
	EXPECT_FALSE(alert->GetCanAttackGroundFlag());
	EXPECT_TRUE(alert->GetCanAutoAcquireFlag());
	EXPECT_TRUE(alert->GetIsBlockingStateFlag());
	EXPECT_FALSE(alert->GetStopUnitFlag());
	EXPECT_TRUE(alert->GetDropTargetFlag());
	// A collision file that cannot be read leaves the state usable, without
	// collision.
	EXPECT_STREQ(alert->GetPhysFile(), "physics\\missing.ice");
	EXPECT_FALSE(alert->GetHasCollisionFlag());
	EXPECT_EQ(alert->GetCollision().GetObject(), nullptr);
	EXPECT_TRUE(myLog.Contains("Failed to init Ice physics\\missing.ice for physics object Alert")) << myLog.Joined();
	const TVNO_State* cover = State("Cover");
	ASSERT_NE(cover, nullptr);
	EXPECT_TRUE(cover->GetHasCollisionFlag());
	EXPECT_NE(cover->GetCollision().GetObject(), nullptr);

	const TVNO_State* pinned = State("Pinned");
	ASSERT_NE(pinned, nullptr);
	// An animation name that is not known gives UNKNOWN, distinct from the UNCHANGED of a state
	// without an animation modifier.
	EXPECT_EQ(pinned->GetAnimationState(), STATE_ANIMATION_UNKNOWN);
	EXPECT_FLOAT_EQ(pinned->GetDuration(), 5.0f);
	EXPECT_FLOAT_EQ(pinned->GetReturnTransitionTime(), 2.0f);
	EXPECT_EQ(manager->FindState(QC_HashString("Nowhere")), nullptr);
}

// Loads a ready-made file straight from the fixtures, so the reader is checked apart from the text
// that the other tests write.
TEST_F(TVNO_StateManagerTest, AStatesFileOfAnIndependentWriterReads)
{
	ASSERT_NE(CreateManagerFromFile(TVN_UNIT_FIXTURES "/states_usable.ice"), nullptr) << myLog.Joined();
	ASSERT_EQ(TVNO_StateManager::GetInstance()->GetStates().Count(), 3);
	const TVNO_State* calm = State("Calm");
	ASSERT_NE(calm, nullptr);
	ASSERT_EQ(calm->GetTransitions().Count(), 3);
	EXPECT_EQ(calm->GetTransitions()[0]->myInput, STATE_INPUT_ENEMY_NEAR);
	EXPECT_FLOAT_EQ(calm->GetTransitions()[0]->myTransitionTime, 0.5f);
	EXPECT_EQ(calm->GetTransitions()[2]->myInput, STATE_INPUT_UNKNOWN);
	const TVNO_State* alert = State("Alert");
	ASSERT_NE(alert, nullptr);
	EXPECT_EQ(alert->GetAnimationState(), STATE_ANIMATION_CROUCH);
	EXPECT_FLOAT_EQ(alert->GetMovementSpeedMultiplier(), 0.5f);
	EXPECT_TRUE(alert->GetCanTargetAirFlag());
	EXPECT_FALSE(alert->GetCanTargetGroundFlag());
	const TVNO_State* pinned = State("Pinned");
	ASSERT_NE(pinned, nullptr);
	EXPECT_FLOAT_EQ(pinned->GetDuration(), 5.0f);
	EXPECT_TRUE(pinned->GetStopUnitFlag());
}

// A state is listed under each known input it has a transition for. The transition to Nowhere
// counts as well, since its target is looked up only when it is taken, while SHOUTING puts Calm in
// none of the buckets walked here.
TEST_F(TVNO_StateManagerTest, BucketsListTheStatesThatReactToEachInput)
{
	ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	for (s32 input = 0; input < STATE_NUM_INPUTS; ++input)
	{
		std::vector<const TVNO_State*> expected;
		if (input == STATE_INPUT_ENEMY_NEAR || input == STATE_INPUT_SELF_UNDER_FIRE || input == STATE_INPUT_EXPLOSION_NEAR)
			expected.push_back(State("Calm"));
		if (input == STATE_INPUT_NO_ENEMY_IN_RANGE)
			expected.push_back(State("Alert"));
		const QC_GrowingArray<TVNO_State*>& bucket = manager->GetInputBucket(input);
		EXPECT_EQ(std::vector<const TVNO_State*>(bucket.begin(), bucket.end()), expected) << "input " << input;
	}
}

TEST_F(TVNO_StateManagerTest, AFileThatCannotBeUsedLeavesNoManager)
{
	struct Case
	{
		const char* myName;
		const char* myText; // null: myFile
		std::string myFile;
		const char* myLogLine;
	};
	const Case cases[] = {
		{ "no file", nullptr, "missing.ice", "Could not read state file missing.ice" },
		{ "another type", nullptr, TVN_UNIT_FIXTURES "/states_other_type.ice", "Invalid state type in instance number 1 in tvn_states.zadiv" },
		{ "a state without a name", "INCLUDE types/states.zadiv\nState a\n{\n}\n", "", "Failed to create state for state instance number 0 in tvn_states.zadiv" },
		{ "a transition without a target", "INCLUDE types/states.zadiv\nState a\n{\n\tmyName A\n\tmyTransitions\n\t{\n\t\tStateTransition\n\t\t{\n\t\t\tmyInput ENEMY_NEAR\n\t\t}\n\t}\n}\n", "", "Failed to create state for state instance number 0 in tvn_states.zadiv" },
	};
	for (const Case& c : cases)
	{
		// The log is shared by all cases, and the last two expect the same line. Only lines from
		// this index on are searched, so an earlier case cannot pass for a later one.
		const size_t firstLine = myLog.Lines().size();
		const bool created = (c.myText ? CreateManager(c.myText) : CreateManagerFromFile(c.myFile)) != nullptr;
		EXPECT_FALSE(created) << c.myName;
		// A failed Create must leave no instance behind, or the next case would be refused because
		// a manager exists.
		EXPECT_EQ(TVNO_StateManager::GetInstance(), nullptr) << c.myName;
		const std::vector<std::string> lines(myLog.Lines().begin() + firstLine, myLog.Lines().end());
		EXPECT_NE(std::find(lines.begin(), lines.end(), c.myLogLine), lines.end()) << c.myName << ": " << myLog.Joined();
	}
}

TEST_F(TVNO_StateManagerTest, ASecondCreateKeepsTheFirstManager)
{
	TVNO_StateManager* first = CreateManager();
	ASSERT_NE(first, nullptr) << myLog.Joined();
	EXPECT_FALSE(TVNO_StateManager::Create("states.ice"));
	EXPECT_EQ(TVNO_StateManager::GetInstance(), first);
}

TEST_F(TVNO_StateManagerTest, InputsFollowTransitionsAndAreDroppedDuringOne)
{
	ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	TVNO_TestGameObject& object = AddObject(locStateFirstTeam, 0.0f, 0.0f, "Calm");

	EXPECT_EQ(manager->DoInput(nullptr, STATE_INPUT_ENEMY_NEAR), nullptr);
	TVNO_TestGameObject stateless(locStateFirstTeam);
	EXPECT_EQ(manager->DoInput(&stateless, STATE_INPUT_ENEMY_NEAR), nullptr);
	EXPECT_EQ(manager->DoInput(&object, STATE_INPUT_FULL_HEALTH), nullptr);
	EXPECT_EQ(manager->DoInput(&object, STATE_INPUT_UNKNOWN), nullptr) << "a transition on an unknown input name is never taken";

	// A target that does not exist is noticed when taken.
	EXPECT_EQ(manager->DoInput(&object, STATE_INPUT_EXPLOSION_NEAR), nullptr);
	// The transition stores just the hash of its target's name, so the log shows a number.
	EXPECT_TRUE(myLog.Contains("Invalid target state for state transition: " + std::to_string(QC_HashString("Nowhere")))) << myLog.Joined();
	EXPECT_EQ(object.GetState(), State("Calm"));

	const TVNO_State::Transition* taken = manager->DoInput(&object, STATE_INPUT_ENEMY_NEAR);
	ASSERT_NE(taken, nullptr);
	// The result points at the transition inside Calm, not at a copy, so it must not be used after
	// the manager is destroyed.
	EXPECT_EQ(taken, State("Calm")->FindTransition(STATE_INPUT_ENEMY_NEAR));
	EXPECT_EQ(object.GetState(), State("Alert"));
	EXPECT_EQ(object.myNumSetStates, 2) << "the override runs";

	// The transition began at 100 s and takes 1 s. At 100.5 the input is dropped, not kept for
	// later, and at exactly 101.0 inputs count again.
	SetTime(100.5f);
	EXPECT_EQ(manager->DoInput(&object, STATE_INPUT_NO_ENEMY_IN_RANGE), nullptr) << "inside the transition time";
	EXPECT_EQ(object.GetState(), State("Alert"));
	SetTime(101.0f);
	EXPECT_NE(manager->DoInput(&object, STATE_INPUT_NO_ENEMY_IN_RANGE), nullptr);
	EXPECT_EQ(object.GetState(), State("Calm"));
}

TEST_F(TVNO_StateManagerTest, TimedStatesReturnTheirObjectsToThePreviousState)
{
	ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	TVNO_TestGameObject& first = AddObject(locStateFirstTeam, 0.0f, 0.0f, "Calm");
	TVNO_TestGameObject& second = AddObject(locStateFirstTeam, 0.0f, 0.0f, "Calm");
	TVNO_TestGameObject& third = AddObject(locStateFirstTeam, 0.0f, 0.0f, "Calm");
	// Put straight into Pinned, it has no earlier state to return to.
	TVNO_TestGameObject& withoutPrevious = AddObject(locStateFirstTeam, 0.0f, 0.0f, "Pinned");
	for (TVNO_TestGameObject* object : { &first, &second, &third })
		ASSERT_NE(manager->DoInput(object, STATE_INPUT_SELF_UNDER_FIRE), nullptr);
	// An object that enters Pinned now runs out at 102 + 5 = 107 s, so it must outlast the update
	// at 105.
	SetTime(102.0f);
	AddObject(locStateFirstTeam, 0.0f, 0.0f, "Calm");
	TVNO_TestGameObject& later = *myObjects.back();
	ASSERT_NE(manager->DoInput(&later, STATE_INPUT_SELF_UNDER_FIRE), nullptr);

	// The first three entered Pinned at 100 s with a duration of 5 s, so 104.9 is too early and
	// 105 is the first time they can go back.
	SetTime(104.9f);
	manager->UpdateStateTimers();
	EXPECT_EQ(first.GetState(), State("Pinned"));

	// Every expired object is restored in one call, although each restore
	// changes the list walked.
	SetTime(105.0f);
	manager->UpdateStateTimers();
	for (TVNO_TestGameObject* object : { &first, &second, &third })
	{
		EXPECT_EQ(object->GetState(), State("Calm"));
		// Going back takes Pinned's return time: 105 + 2 = 107 s.
		EXPECT_FLOAT_EQ(object->GetTransitionEndTime(), 107.0f);
	}
	EXPECT_EQ(later.GetState(), State("Pinned"));
	EXPECT_EQ(withoutPrevious.GetState(), State("Pinned"));
	const s32 setStates = withoutPrevious.myNumSetStates;

	SetTime(1000.0f);
	manager->UpdateStateTimers();
	EXPECT_EQ(later.GetState(), State("Calm"));
	EXPECT_EQ(withoutPrevious.GetState(), State("Pinned")) << "stays, visited on every call";
	EXPECT_EQ(withoutPrevious.myNumSetStates, setStates);
	EXPECT_EQ(first.GetState(), State("Calm")) << "a state without duration never ends by itself";
}

// Cells are 6 units wide, so 10.5 * 6 = 63 is the middle of cell 10. Distance is columns plus
// rows: (11, 12) is 1 + 2 = 3 cells from (10, 10) and near, while (12, 12) is 4 and not near. 1536
// is 256 * 6, the first position past the last column. Team 0 and the enemy's own team get no
// enemy even in the same cell.
TEST_F(TVNO_StateManagerTest, EnemiesWithinThreeCellsRaiseEnemyNear)
{
	struct Case
	{
		const char* myName;
		s32 myTeam;
		f32 myX;
		f32 myZ;
		bool myNearFlag;
	};
	// The enemy of the second team stands in cell (10, 10).
	const Case cases[] = {
		{ "3 cells along x", locStateFirstTeam, 13.5f * 6.0f, 10.5f * 6.0f, true },
		{ "3 cells city-block", locStateFirstTeam, 11.5f * 6.0f, 12.5f * 6.0f, true },
		{ "4 cells along x", locStateFirstTeam, 14.5f * 6.0f, 10.5f * 6.0f, false },
		{ "4 cells city-block", locStateFirstTeam, 12.5f * 6.0f, 12.5f * 6.0f, false },
		{ "the same cell, team 0", 0, 10.5f * 6.0f, 10.5f * 6.0f, false },
		{ "the same cell, second team", locStateSecondTeam, 10.5f * 6.0f, 10.5f * 6.0f, false },
		{ "outside the grid", locStateFirstTeam, 1536.0f, 10.5f * 6.0f, false },
		{ "below 0", locStateFirstTeam, -0.5f, 10.5f * 6.0f, false },
	};
	for (const Case& c : cases)
	{
		ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
		AddObject(locStateSecondTeam, 10.5f * 6.0f, 10.5f * 6.0f, nullptr);
		TVNO_TestGameObject& calm = AddObject(c.myTeam, c.myX, c.myZ, "Calm");
		// Both objects should end in the same state. With an enemy near, Calm moves to Alert and
		// Alert has no transition for that input; otherwise Calm stays and NO_ENEMY_IN_RANGE takes
		// Alert back to Calm.
		TVNO_TestGameObject& alert = AddObject(c.myTeam, c.myX, c.myZ, "Alert");
		RunProximity();

		EXPECT_EQ(calm.GetEnemyNearFlag(), c.myNearFlag) << c.myName;
		EXPECT_EQ(calm.GetState(), State(c.myNearFlag ? "Alert" : "Calm")) << c.myName;
		EXPECT_EQ(alert.GetState(), State(c.myNearFlag ? "Alert" : "Calm")) << c.myName;
		// Objects go before the manager, as in the destructor. The next case can create its
		// manager only after this Destroy, since Create refuses while one exists.
		myObjects.clear();
		TVNO_StateManager::Destroy();
	}
}

TEST_F(TVNO_StateManagerTest, ObjectsAtTheFarEdgeAreEnteredButNotSeenNear)
{
	ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
	// An enemy in the last column; a neighbour one cell away does not count
	// it, since the backward sweep starts over in that column.
	AddObject(locStateSecondTeam, 255.5f * 6.0f, 20.5f * 6.0f, nullptr);
	TVNO_TestGameObject& near = AddObject(locStateFirstTeam, 254.5f * 6.0f, 20.5f * 6.0f, "Calm");
	RunProximity();
	const TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	// With index 0 the grid holds the distance to the first team's enemies, so the cell where the
	// second team's object stands reads 0.
	EXPECT_EQ(manager->GetGridDistance(0, 255, 20), 0);
	EXPECT_EQ(manager->GetGridDistance(0, 255, 21), TVNO_StateManager::ourFarDistance);
	EXPECT_TRUE(near.GetEnemyNearFlag()) << "the cell left of it learns the distance from the last column";
}

// The pass looks only around each listed object; the whole distance field,
// made when it is read afterwards, agrees at every object: crowds in the
// corners and the middle, where the two passes start over at the edges.
TEST_F(TVNO_StateManagerTest, EnemyNearAgreesWithTheWholeDistanceFieldAtEveryObject)
{
	ASSERT_NE(CreateManager(), nullptr) << myLog.Joined();
	// Starts of three blocks 8 cells wide: 0 to 7, 124 to 131 and 248 to 255. Columns and rows
	// both use them, which makes nine blocks, the outer ones touching the grid's edges.
	const s32 regionStarts[3] = { 0, 124, 248 };
	u32 seed = 12345u;
	// A linear congruential generator in wrapping 32-bit arithmetic with a fixed seed, so each run
	// gets the same crowd. The lowest 8 bits repeat after short periods and are dropped. Of the
	// rest, bits % 3 picks the column's block and bits 2 to 4 the offset in it; the row uses the
	// bits from 5 up and bits 7 to 9. For bits = 13, 13 % 3 = 1 and 13 >> 2 = 3 give column 124 +
	// 3 = 127, and the row is 0.
	auto nextCell = [&]() {
		seed = seed * 1664525u + 1013904223u;
		const u32 bits = seed >> 8;
		const s32 column = regionStarts[bits % 3] + s32((bits >> 2) % 8);
		const s32 row = regionStarts[(bits >> 5) % 3] + s32((bits >> 7) % 8);
		return std::pair<s32, s32>(column, row);
	};
	for (s32 i = 0; i < 40; ++i)
	{
		const auto [column, row] = nextCell();
		// Adding 0.5 puts the object in the middle of its cell, away from the borders: column 3
		// gives 3.5 * 6 = 21.
		AddObject(locStateSecondTeam, (f32(column) + 0.5f) * 6.0f, (f32(row) + 0.5f) * 6.0f, nullptr);
	}
	std::vector<std::pair<TVNO_TestGameObject*, std::pair<s32, s32>>> own;
	for (s32 i = 0; i < 300; ++i)
	{
		const auto cell = nextCell();
		own.emplace_back(&AddObject(locStateFirstTeam, (f32(cell.first) + 0.5f) * 6.0f, (f32(cell.second) + 0.5f) * 6.0f, "Calm"),
			cell);
	}
	RunProximity();
	const TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	s32 nearCount = 0;
	for (const auto& [object, cell] : own)
	{
		const bool nearFlag = manager->GetGridDistance(0, cell.first, cell.second) <= TVNO_StateManager::ourEnemyNearDistance;
		EXPECT_EQ(object->GetEnemyNearFlag(), nearFlag) << cell.first << ", " << cell.second;
		nearCount += nearFlag ? 1 : 0;
	}
	// Agreement would prove little if nearly every object gave the same answer. The bounds demand
	// at least 31 near and 31 not near out of 300.
	EXPECT_GT(nearCount, 30);
	EXPECT_LT(nearCount, 270);
}

TEST(TVNO_StateManagerDemo, TheStatesFileRaisesEnemyNearAtThreeCellsAndNoEnemyInRangeAtFour)
{
	// Declared first, so it is destroyed last, after the mission and the objects, and it also runs
	// when an assertion returns early. This test has no fixture to reset the manager and the
	// clock.
	struct Cleanup
	{
		~Cleanup()
		{
			TVNO_StateManager::Destroy();
			QI_Time::ourCurrentTime.store(0.0f);
		}
	} cleanup;
	LogCapture log;
	PLCO_DemoHarborMission harbor;
	ASSERT_TRUE(harbor.Load()) << log.Joined();
	const char* statesFile = harbor.myMission.GetUnitStatesFile();
	ASSERT_NE(statesFile, nullptr);
	ASSERT_TRUE(TVNO_StateManager::Create(statesFile)) << log.Joined();
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	manager->SetTeamIds(locStateFirstTeam, locStateSecondTeam);
	auto state = [manager](const char* aName) { return manager->FindState(QC_HashString(aName)); };
	// The unit types' default states.
	ASSERT_NE(state("UnitNormal"), nullptr);
	ASSERT_NE(state("InfantryNormal"), nullptr);

	// Riflemen of the first team 3 and 4 cells from an enemy vehicle.
	QI_Time::ourCurrentTime.store(110.0f);
	{
		// The enemy stands in cell (40, 30), the others in (43, 30) and (40, 34), 3 and 4 cells
		// away. The inner block ends the objects' lives before Cleanup destroys the states they
		// point to.
		TVNO_TestGameObject enemy(locStateSecondTeam, QC_Vector3f(40.5f * 6.0f, 0.0f, 30.5f * 6.0f));
		TVNO_TestGameObject atThree(locStateFirstTeam, QC_Vector3f(43.5f * 6.0f, 0.0f, 30.5f * 6.0f));
		TVNO_TestGameObject atFour(locStateFirstTeam, QC_Vector3f(40.5f * 6.0f, 0.0f, 34.5f * 6.0f));
		enemy.SetState(state("UnitNormal"), 0.0f);
		atThree.SetState(state("InfantryNormal"), 0.0f);
		atFour.SetState(state("InfantryNormal"), 0.0f);
		// The enemy has to be in the list too, since objects enter the grids from it.
		auto runProximity = [&]() {
			manager->GetWorkList().SetSize(0);
			for (TVNO_GameObject* object : { &enemy, &atThree, &atFour })
				manager->GetWorkList().Add(object);
			manager->UpdateProximity();
		};
		runProximity();
		EXPECT_EQ(atThree.GetState(), state("InfantryAlert"));
		EXPECT_TRUE(atThree.GetEnemyNearFlag());
		EXPECT_EQ(atFour.GetState(), state("InfantryNormal"));
		EXPECT_FALSE(atFour.GetEnemyNearFlag());

		// The enemy moves one cell away: the rifleman on alert stands down.
		enemy.SetPosition(QC_Vector3f(39.5f * 6.0f, 0.0f, 30.5f * 6.0f));
		// From column 39 to 43 is 4 cells, so the rifleman now gets NO_ENEMY_IN_RANGE. The clock
		// moves on because inputs are dropped during a transition: the one into InfantryAlert has
		// to be over within this 1 s.
		QI_Time::ourCurrentTime.store(111.0f);
		runProximity();
		EXPECT_EQ(atThree.GetState(), state("InfantryNormal"));
		// The state just left is kept as the previous one, which is where a timed state would
		// return its object.
		EXPECT_EQ(atThree.GetPreviousState(), state("InfantryAlert"));
	}
}
