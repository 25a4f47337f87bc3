// Clouds in a game of the harbor mission: whom they damage and how often,
// what their hit tests answer, how they leave the object grid and the
// circle tree, what players learn of them, and how a save keeps them and
// refuses bad records. Cloud types are written here as data and read by the
// cloud type reader; slot 1 plays on team 1, slot 2 on team 2.
#include "PLG_Cloud.h"

#include "PLCO_CloudType.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_CloudContainer.h"
#include "PLG_CloudQuadTree.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PLCO_Map.h"
#include "PLG_Projectile.h"
#include "PLG_ProjectileContainer.h"
#include "QC_ImageFactory.h"

#include "PLG_GameTestSupport.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{
	// Every cloud type the tests use; the indices are the types' ids.
	const char* const locCloudClasses =
		"CLASS PP_Cloud\n{\n"
		"\tDECIMAL myTimeToLive\n\tNUMBER myBlockLOSFlag\n\tNUMBER myHealthChange\n\tDECIMAL myHealthChangeInterval\n"
		"\tNUMBER myEnergyChange\n\tDECIMAL myEnergyChangeInterval\n\tNUMBER myAffectEnemyFlag\n\tNUMBER myAffectFriendlyFlag\n"
		"\tDECIMAL myRadius\n\tNUMBER myAffectsInfantryFlag\n\tNUMBER myAffectsVehicleFlag\n\tNUMBER myAffectsTanksFlag\n"
		"\tDECIMAL myInfantryDamageTakenMultiplier\n\tDECIMAL myGroundDamageTakenMultiplier\n"
		"\tDECIMAL myHeavyArmorDamageTakenMultiplier\n\tDECIMAL myInitialLogicDelay\n\tNUMBER myDestroyProjectiles\n"
		"\tDECIMAL myDestroyProjectilesChangeTimeInterval\n\tDECIMAL myDestroyProjectilesCheckRange\n"
		"\tDECIMAL myDestroyProjectilesProbability\n}\n"
		"SCRIPTCLASS CloudList\n{\n\tPP_Cloud\n}\n";
	// SetUp numbers the types by their place in this list, so a type put in the middle would shift
	// every index the tests pass to Data. One added at the end would give the bad record with type
	// 6 a valid type.
	const char* const locCloudData =
		"INCLUDE cloud_classes.zadiv\n"
		"CloudList TestClouds\n{\n"
		// 0: gas that hurts enemies of every ground class.
		"\tPP_Cloud enemyGas\n\t{\n\t\tmyTimeToLive 10.0\n\t\tmyHealthChange -10\n\t\tmyHealthChangeInterval 1.0\n"
		"\t\tmyAffectEnemyFlag 1\n\t\tmyRadius 20.0\n\t\tmyAffectsInfantryFlag 1\n\t\tmyAffectsVehicleFlag 1\n"
		"\t\tmyAffectsTanksFlag 1\n\t\tmyInfantryDamageTakenMultiplier 1.0\n\t\tmyGroundDamageTakenMultiplier 1.5\n"
		"\t\tmyHeavyArmorDamageTakenMultiplier 0.5\n\t}\n"
		// 1: the same hurting friends only.
		"\tPP_Cloud friendlyGas\n\t{\n\t\tmyTimeToLive 10.0\n\t\tmyHealthChange -10\n\t\tmyHealthChangeInterval 1.0\n"
		"\t\tmyAffectFriendlyFlag 1\n\t\tmyRadius 20.0\n\t\tmyAffectsInfantryFlag 1\n\t\tmyAffectsVehicleFlag 1\n"
		"\t\tmyAffectsTanksFlag 1\n\t\tmyInfantryDamageTakenMultiplier 1.0\n\t\tmyGroundDamageTakenMultiplier 1.0\n"
		"\t\tmyHeavyArmorDamageTakenMultiplier 1.0\n\t}\n"
		// 2: neither flag: harmless.
		"\tPP_Cloud idleGas\n\t{\n\t\tmyTimeToLive 10.0\n\t\tmyHealthChange -10\n\t\tmyHealthChangeInterval 1.0\n"
		"\t\tmyRadius 20.0\n\t\tmyAffectsInfantryFlag 1\n\t\tmyAffectsVehicleFlag 1\n\t\tmyAffectsTanksFlag 1\n"
		"\t\tmyInfantryDamageTakenMultiplier 1.0\n\t\tmyGroundDamageTakenMultiplier 1.0\n\t}\n"
		// 3: smoke that blocks sight after a delay of 5 seconds.
		"\tPP_Cloud smoke\n\t{\n\t\tmyTimeToLive 20.0\n\t\tmyBlockLOSFlag 1\n\t\tmyRadius 10.0\n\t\tmyInitialLogicDelay 5.0\n"
		"\t\tmyHealthChange -10\n\t\tmyHealthChangeInterval 1.0\n\t\tmyAffectEnemyFlag 1\n\t\tmyAffectsInfantryFlag 1\n"
		"\t\tmyInfantryDamageTakenMultiplier 1.0\n\t}\n"
		// 4: a cloud that does not block sight.
		"\tPP_Cloud haze\n\t{\n\t\tmyTimeToLive 20.0\n\t\tmyRadius 10.0\n\t}\n"
		// 5: chaff that catches every passing enemy homing shot.
		"\tPP_Cloud chaff\n\t{\n\t\tmyTimeToLive 20.0\n\t\tmyRadius 10.0\n\t\tmyDestroyProjectiles 1\n"
		"\t\tmyDestroyProjectilesChangeTimeInterval 0.1\n\t\tmyDestroyProjectilesCheckRange 40.0\n"
		"\t\tmyDestroyProjectilesProbability 1.0\n\t}\n"
		"}\n";

	class PLG_CloudTest : public PLG_GameTest
	{
	protected:
		// Writes the type files, reads them back and makes the types before the match, so that the
		// game finds myCloudTypes filled when it is made.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			// Saving and loading take the game time from the same clock the tests set by hand.
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			// The classes go into a file of their own because the data file includes it by this
			// name.
			std::ofstream("cloud_classes.zadiv", std::ios::binary) << locCloudClasses;
			std::ofstream("cloud_types.zadiv", std::ios::binary) << locCloudData;
			myData.Reset(Ice::Create("cloud_types.ice"));
			ASSERT_NE(myData.Get(), nullptr) << myLog.Joined();
			const Ice* list = Ice::GetMember(myData, "TestClouds", Ice::FAIL_LOG);
			(void)myTypeList.Init(8, 8);
			// The index serves as the type's id, which is the number seen later in the CreateCloud
			// lines and in saved records.
			for (u32 i = 0; i < Ice::GetNumMembers(list, true); ++i)
				ASSERT_TRUE(myTypeList.Add(new PLCO_CloudType(i, Ice::GetMemberAtIndex(list, i))));
			myCloudTypes = &myTypeList;
			MakeMatch();
		}
		// The game goes first: its clouds refer to their types, which the fixture owns and deletes
		// here.
		void TearDown() override
		{
			myGame.reset();
			myTypeList.DeleteAll();
			PLG_GameTest::TearDown();
		}
		// Replaces any earlier game, so a test can call it again for a fresh match. The step at
		// the end moves the clock from 99.75 to 100, the time from which the tests count.
		void MakeMatch()
		{
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myFirst = &JoinWithLines(1);
			mySecond = &JoinWithLines(2);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myFirst, 1, false, false));
			ASSERT_TRUE(myGame->PlayerJoinTeam(mySecond, 2, false, false));
			// The game's first step only starts it.
			QI_Time::ourCurrentTime = 99.75f;
			(void)Step(0.25f);
		}

		// Asked of myGame on every call, because MakeMatch replaces the game and a container kept
		// from before would be gone.
		PLG_CloudContainer& Clouds() { return *myGame->GetClouds(); }
		PLG_Player* Record(u32 aSlot) { return myGame->GetPlayers().GetSlot(aSlot); }
		// The node a type was made from; CreateCloud finds the type by this node and not by its
		// number.
		const Ice* Data(s32 aType) const { return myTypeList[aType]->myData; }
		// Makes a unit at z 600 and height 0, so tests that put their cloud on the same line can
		// read distances off x alone.
		PLG_Unit& Make(const char* aTypeName, u32 aSlot, f32 anX)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = Record(aSlot);
			args.myType = myTypes->GetUnitTypeByName(aTypeName);
			args.myPosition.Set(anX, 0.0f, 600.0f);
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << aTypeName << myLog.Joined();
			return *unit;
		}
		// The lines of aPlayer naming anEvent, cleared afterwards.
		static std::vector<std::string> Take(PLG_RecordingPlayer& aPlayer, const std::string& anEvent)
		{
			// All lines are cleared, not just the matching ones, so events of other names are lost
			// too. An empty name looks for "] (", which suits a call made only to clear the lines.
			std::vector<std::string> lines;
			for (const std::string& line : aPlayer.myLines)
			{
				if (line.find("] " + anEvent + "(") != std::string::npos)
					lines.push_back(line);
			}
			aPlayer.myLines.clear();
			return lines;
		}
		// How many clouds the object grid and the circle tree list.
		s32 CountInGrid()
		{
			QC_GrowingArray<TVNG_GameObject*> found;
			(void)found.Init(16, 16);
			// The search reaches 300 around x 700, z 600. A cloud placed farther away would not be
			// counted, so the tests keep theirs between x 600 and 800.
			myGame->GetObjectGrid().GetGrid().FindInRadius(found, QC_Vector3f(700.0f, 0.0f, 600.0f), 300.0f);
			s32 count = 0;
			for (TVNG_GameObject* object : found)
				count += object->GetObjectType() == PLG_Cloud::ourObjectType ? 1 : 0;
			return count;
		}
		// Adds up the clouds listed at every node, not just at the leaves, since a cloud may be
		// filed on any level. A missing child counts 0, which ends the descent below a leaf.
		static s32 CountInTree(const PLG_CloudQuadTree* aNode)
		{
			if (!aNode)
				return 0;
			s32 count = aNode->GetClouds().Count();
			for (s32 i = 0; i < 4; ++i)
				count += CountInTree(aNode->GetChild(i));
			return count;
		}
		// Runs whole steps of 0.25 s, rounding up: 4.5 s are 18 steps. A quarter is exact in
		// binary, so the sum does not drift and no extra step creeps in.
		void RunFor(f32 aSeconds)
		{
			for (f32 t = 0.0f; t < aSeconds; t += 0.25f)
				(void)Step(0.25f);
		}

		// Holds the nodes the types were made from, so it has to live as long as the types do; as
		// a member it outlasts TearDown, where they are deleted.
		IceOwner myData;
		QC_GrowingArray<PLCO_CloudType*> myTypeList;
		// Both are set anew by MakeMatch; a test that calls it again must not go on using the
		// earlier players.
		PLG_RecordingPlayer* myFirst = nullptr;
		PLG_RecordingPlayer* mySecond = nullptr;
	};
}

TEST_F(PLG_CloudTest, ACloudDamagesTheUnitsItsTypeAndItsOwnersTeamSelect)
{
	struct Case
	{
		const char* myName;
		s32 myType;
		s32 myOwnerSlot; // 0: no owner
		const char* myUnitType;
		u32 myUnitSlot;
		s32 myLoss;
	};
	// The loss is the health change times the multiplier of the unit's class: 10 * 1.0 for
	// infantry, 10 * 1.5 for a vehicle, 10 * 0.5 for a tank. The types have no flag for copters.
	const Case cases[] = {
		{ "enemy infantry", 0, 1, "duneRifles", 2, 10 },
		{ "enemy vehicle, ground multiplier", 0, 1, "sandCrawler", 2, 15 },
		{ "enemy tank, heavy armour multiplier", 0, 1, "breakwaterTank", 2, 5 },
		{ "own infantry spared by an enemy-only cloud", 0, 1, "pierRifles", 1, 0 },
		{ "copters are not an affected class", 0, 1, "kiteCopter", 2, 0 },
		{ "friendly-only cloud hurts its own side", 1, 1, "pierRifles", 1, 10 },
		{ "friendly-only cloud spares enemies", 1, 1, "duneRifles", 2, 0 },
		{ "neither flag hurts friends", 2, 1, "pierRifles", 1, 0 },
		{ "neither flag hurts enemies", 2, 1, "duneRifles", 2, 0 },
		{ "no owner: nobody is an enemy", 0, 0, "duneRifles", 2, 0 },
		{ "no owner: everybody is a friend", 1, 0, "duneRifles", 2, 10 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// The unit stands 5 from the cloud's centre, well within its radius of 20, so position
		// never decides a case.
		PLG_Unit& unit = Make(c.myUnitType, c.myUnitSlot, 600.0f);
		const s32 before = unit.myHealth;
		ASSERT_TRUE(Clouds().CreateCloud(Data(c.myType), QC_Vector3f(605.0f, 0.0f, 600.0f), c.myOwnerSlot ? Record(c.myOwnerSlot) : nullptr, -1));
		(void)Step(0.25f);
		// One step is enough, because the first health change comes with the first step after
		// creation; a second would need a full interval more.
		EXPECT_EQ(before - unit.myHealth, c.myLoss);
		// The match is shared by all cases. A cloud left behind would hurt the next case's unit as
		// well and spoil its loss.
		Clouds().RemoveAllClouds();
		ASSERT_TRUE(myGame->GetUnits().RemoveUnit(unit.GetUnitId(), false));
	}
}

TEST_F(PLG_CloudTest, DamageComesOncePerIntervalAndNeverToAPassengerOrAUnitOutside)
{
	PLG_Unit& inside = Make("duneRifles", 2, 600.0f);
	// This one is 45 from the centre, beyond the radius of 20.
	PLG_Unit& outside = Make("duneRifles", 2, 650.0f);
	PLG_Unit& transport = Make("sandCrawler", 2, 610.0f);
	PLG_Unit& passenger = Make("duneMortar", 2, 612.0f);
	// The passenger is made 7 from the centre, inside the circle, and is infantry of the enemy
	// team. Only the containment can spare it.
	ASSERT_TRUE(myGame->GetUnitRelations().CreateRelation(PLG_UnitRelation::Contained, &transport, &passenger));
	const s32 insideHealth = inside.myHealth;
	const s32 passengerHealth = passenger.myHealth;
	const s32 outsideHealth = outside.myHealth;
	ASSERT_TRUE(Clouds().CreateCloud(Data(0), QC_Vector3f(605.0f, 0.0f, 600.0f), Record(1), 7));
	// Steps of 0.25 s: ticks at 100.25, 101.5 and 102.75 (each after the
	// next change time has passed).
	RunFor(3.0f);
	// Three ticks of 10. The third, at 102.75, sets the next change to 103.75, after the run has
	// ended at 103.
	EXPECT_EQ(insideHealth - inside.myHealth, 30);
	EXPECT_EQ(passenger.myHealth, passengerHealth);
	EXPECT_EQ(outside.myHealth, outsideHealth);
}

TEST_F(PLG_CloudTest, ADelayedCloudDoesNothingAndBlocksNothingUntilItsLogicStarts)
{
	PLG_Unit& enemy = Make("duneRifles", 2, 600.0f);
	const s32 health = enemy.myHealth;
	ASSERT_TRUE(Clouds().CreateCloud(Data(3), QC_Vector3f(600.0f, 0.0f, 600.0f), Record(1), -1));
	// The haze lies 200 away in z, so a segment through one cloud cannot touch the other.
	ASSERT_TRUE(Clouds().CreateCloud(Data(4), QC_Vector3f(600.0f, 0.0f, 800.0f), Record(1), -1));
	const PLG_Cloud& smoke = *Clouds().GetCloud(0);
	const PLG_Cloud& haze = *Clouds().GetCloud(1);
	// Asks with a segment of 100 through the cloud's own centre. With a radius of 10 it must cross
	// the circle, so a false answer comes from the flags or the delay, not from the geometry.
	const auto crosses = [](const PLG_Cloud& aCloud, u32 aFlags) {
		const QC_Vector3f& centre = *aCloud.GetPosition();
		return aCloud.TouchesSegment(centre - QC_Vector3f(50.0f, 0.0f, 0.0f), centre + QC_Vector3f(50.0f, 0.0f, 0.0f), aFlags, nullptr);
	};
	// The clock stands at 104.5, half a second before the smoke's logic starts at 105.
	RunFor(4.5f);
	EXPECT_EQ(enemy.myHealth, health);
	// During the delay even a query without flags passes through the smoke.
	EXPECT_FALSE(crosses(smoke, 0));
	EXPECT_FALSE(crosses(smoke, 1));

	// At 105.5 the logic has started and the first health change has been made.
	RunFor(1.0f);
	EXPECT_LT(enemy.myHealth, health);
	struct Case
	{
		const PLG_Cloud* myCloud;
		u32 myFlags;
		bool myHitFlag;
	};
	// Flag 1 tells the two clouds apart: the smoke, which blocks sight, is hit and the haze is
	// not. Flags 2 and 4 let the segment pass even the smoke, while 8 still hits the haze.
	const Case cases[] = {
		{ &smoke, 0, true }, { &smoke, 1, true }, { &smoke, 2, false }, { &smoke, 4, false },
		{ &haze, 0, true }, { &haze, 1, false }, { &haze, 8, true },
	};
	for (const Case& c : cases)
		EXPECT_EQ(crosses(*c.myCloud, c.myFlags), c.myHitFlag) << (c.myCloud == &smoke ? "smoke" : "haze") << " flags " << c.myFlags;
	// The object grid's first-hit query never stops at a cloud.
	QC_Vector3f hit;
	QC_Vector3f normal;
	TVNG_GameObject* object = nullptr;
	// A hit on something else is allowed, as the rifle unit stands on this very line; the test
	// fails only if the object returned is the smoke.
	EXPECT_FALSE(myGame->GetObjectGrid().FindFirstHit(QC_Vector3f(550.0f, 0.0f, 600.0f), QC_Vector3f(650.0f, 0.0f, 600.0f), hit, normal, object, nullptr)
		&& object == &smoke);
}

TEST_F(PLG_CloudTest, EveryWayACloudGoesTakesItOutOfTheGridAndTheTree)
{
	enum Way
	{
		EXPIRY,
		OWNER_LEAVES,
		CLEAR_COMMAND,
	};
	struct Case
	{
		const char* myName;
		Way myWay;
		s32 myLeft;
	};
	// The gas lives 10 s and the haze 20 s. Slot 1 owns both gas clouds, so expiry and the owner's
	// leaving each remove the same two and spare the haze.
	const Case cases[] = {
		{ "expiry of the two short-lived clouds", EXPIRY, 1 },
		{ "the owner of two leaves", OWNER_LEAVES, 1 },
		{ "the clear command", CLEAR_COMMAND, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Each case needs a match of its own, since the one before has lost clouds or even a
		// player.
		MakeMatch();
		ASSERT_TRUE(Clouds().CreateCloud(Data(0), QC_Vector3f(600.0f, 0.0f, 600.0f), Record(1), -1));
		ASSERT_TRUE(Clouds().CreateCloud(Data(4), QC_Vector3f(700.0f, 0.0f, 600.0f), Record(2), -1));
		ASSERT_TRUE(Clouds().CreateCloud(Data(0), QC_Vector3f(800.0f, 0.0f, 600.0f), Record(1), -1));
		ASSERT_EQ(CountInGrid(), 3);
		ASSERT_EQ(CountInTree(Clouds().GetTree()), 3);
		switch (c.myWay)
		{
		case EXPIRY:
			// Ends at 110.5, past the gas clouds' 10 s but far from the haze's 20 s.
			RunFor(10.5f);
			break;
		case OWNER_LEAVES:
			// The clouds are counted only after the step that follows the exit.
			EXPECT_TRUE(myGame->ExitGame(myFirst));
			(void)Step(0.25f);
			break;
		case CLEAR_COMMAND:
			// No step is run here: the command has to take the clouds away at once.
			EXPECT_TRUE(myGame->RemoveAllWarfilters());
			break;
		}
		// Container, grid and tree must agree. A cloud dropped from the container but still listed
		// in one of the others shows as a count that is too high.
		EXPECT_EQ(Clouds().GetCount(), c.myLeft);
		EXPECT_EQ(CountInGrid(), c.myLeft);
		EXPECT_EQ(CountInTree(Clouds().GetTree()), c.myLeft);
	}
}

TEST_F(PLG_CloudTest, PlayersLearnOfNewCloudsAndAJoiningPlayerOfTheLivingOnes)
{
	(void)Take(*myFirst, "");
	// The root of the data is not the node of any cloud type, so nothing is made. The exact list
	// of lines below also shows that no player was told of it.
	EXPECT_FALSE(Clouds().CreateCloud(myData.Get(), QC_Vector3f(600.0f, 0.0f, 600.0f), Record(1), -1));
	EXPECT_EQ(Clouds().GetCount(), 0);
	ASSERT_TRUE(Clouds().CreateCloud(Data(3), QC_Vector3f(600.0f, 1.0f, 610.0f), Record(2), -1));
	ASSERT_TRUE(Clouds().CreateCloud(Data(4), QC_Vector3f(650.0f, 0.0f, 600.0f), nullptr, -1));
	// The line gives the type's id, the position and, as the last number but one, the seconds left
	// to live. The last number is 2 for the cloud of slot 2 and 0 for the ownerless one.
	EXPECT_EQ(Take(*myFirst, "CreateCloud"),
		(std::vector<std::string>{ "[slot 1] CreateCloud(3, 600, 1, 610, 0, 20, 2)", "[slot 1] CreateCloud(4, 650, 0, 600, 0, 20, 0)" }));
	RunFor(2.0f);
	// The late player joins no team and no step is run, so the lines must come from joining
	// itself. They carry the time still left, 20 - 2 = 18, and not the type's full time.
	PLG_RecordingPlayer& late = JoinWithLines(3);
	EXPECT_EQ(Take(late, "CreateCloud"),
		(std::vector<std::string>{ "[slot 3] CreateCloud(3, 600, 1, 610, 0, 18, 2)", "[slot 3] CreateCloud(4, 650, 0, 600, 0, 18, 0)" }));
}

TEST_F(PLG_CloudTest, ASavedCloudComesBackWithItsTypeTimesAndOwner)
{
	ASSERT_TRUE(Clouds().CreateCloud(Data(3), QC_Vector3f(600.0f, 1.0f, 610.0f), Record(2), -1));
	RunFor(2.0f);
	const PLG_Cloud& saved = *Clouds().GetCloud(0);
	// Copied out now, because the cloud behind the reference goes with the game before the values
	// are compared.
	const f32 timeToDie = saved.GetTimeToDie();
	const f32 logicStart = saved.GetInitialLogicStartTime();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const f32 savedNow = QI_Time::ourCurrentTime;

	myGame.reset();
	// The load is opened before the match is made and finished after both players have joined, so
	// that slot 2 is filled when the cloud's owner is looked up.
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	MakeMatch();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	// MakeMatch has put the clock to 100, while the save was made at 102; the cloud's times belong
	// to the saved clock.
	QI_Time::ourCurrentTime = savedNow;
	ASSERT_EQ(Clouds().GetCount(), 1);
	const PLG_Cloud& loaded = *Clouds().GetCloud(0);
	EXPECT_EQ(loaded.GetType().GetName(), 3u);
	EXPECT_EQ(*loaded.GetPosition(), QC_Vector3f(600.0f, 1.0f, 610.0f));
	EXPECT_EQ(loaded.GetTimeToDie(), timeToDie);
	EXPECT_EQ(loaded.GetInitialLogicStartTime(), logicStart);
	EXPECT_EQ(loaded.GetOwner(), Record(2));
	EXPECT_EQ(loaded.GetOwnerTeam(), 2);
	// Loading must also file the cloud in the grid and the tree, or queries would miss it.
	EXPECT_EQ(CountInGrid(), 1);
	EXPECT_EQ(CountInTree(Clouds().GetTree()), 1);
}

TEST_F(PLG_CloudTest, ABadSavedCloudIsRefusedWithAReason)
{
	struct Case
	{
		const char* myName;
		const char* myMemberName;
		u32 myKey;
		const char* myType;
		const char* myX;
		const char* myMessage;
	};
	// The list holds types 0 to 5, so 6 is the first number past its end. Each record has a single
	// fault, and the message has to name that one.
	const Case cases[] = {
		{ "another member", "PLG_Unit", 5, "0", "1", "unknown member type PLG_Unit" },
		{ "type out of range", "PLG_Cloud", 5, "6", "1", "has no cloud type 6" },
		{ "negative type", "PLG_Cloud", 5, "-1", "1", "has no cloud type -1" },
		{ "type not a number", "PLG_Cloud", 5, "x", "1", "has no cloud type" },
		{ "position not finite", "PLG_Cloud", 5, "0", "nan", "has no valid position" },
		{ "position missing", "PLG_Cloud", 5, "0", nullptr, "has no valid position" },
		{ "key zero", "PLG_Cloud", 0, "0", "1", "its id is taken" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLCO_PersistentDynamicMember member(c.myMemberName, c.myKey);
		// Written as text, so that a case can hold something that is no number at all.
		member.AddStringParameter("type", c.myType);
		// A null x leaves the parameter out altogether, which is the missing position and not an
		// empty one.
		if (c.myX)
			member.AddStringParameter("position.x", c.myX);
		member.AddStringParameter("position.y", "0");
		member.AddStringParameter("position.z", "3");
		EXPECT_FALSE(Clouds().CreateDynamicMember(member));
		EXPECT_TRUE(myLog.Contains(c.myMessage)) << myLog.Joined();
		// A refused record must leave no half-made cloud behind.
		EXPECT_EQ(Clouds().GetCount(), 0);
	}
	PLCO_PersistentDynamicMember good("PLG_Cloud", 41);
	good.AddIntParameter("type", 4);
	good.AddFloatParameter("position.x", 1.0f);
	good.AddFloatParameter("position.y", 2.0f);
	good.AddFloatParameter("position.z", 3.0f);
	EXPECT_TRUE(Clouds().CreateDynamicMember(good));
	// The same record is refused the second time because key 41 is now held by the first cloud.
	EXPECT_FALSE(Clouds().CreateDynamicMember(good));
	EXPECT_EQ(Clouds().GetCount(), 1);
	// The record names no owner, which is allowed and gives a cloud without one.
	EXPECT_EQ(Clouds().GetCloud(0)->GetOwner(), nullptr);
}

TEST_F(PLG_CloudTest, AnAntiProjectileCloudRemovesEnemyHomingShotsOnly)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
	// The match made in SetUp came before the map; this one is made with the map in place.
	MakeMatch();
	// Gives a point 20 above the map's ground, so that cloud and shots keep clear of the terrain
	// whatever its height there.
	const auto ground = [](f32 anX, f32 aZ) { return QC_Vector3f(anX, PLCO_Map::GetInstance()->GetGroundY(anX, aZ, false, true) + 20.0f, aZ); };
	ASSERT_TRUE(Clouds().CreateCloud(Data(5), ground(600.0f, 600.0f), Record(1), -1));
	PLG_ProjectileContainer& projectiles = myGame->GetProjectiles();
	// Each shot starts 30 short of the cloud in x, outside its radius of 10 but within its check
	// range of 40, and flies towards it.
	const auto shot = [&](u8 aSlot) {
		PLG_IShooterProjectiles::Shot aimed;
		aimed.myUnitId = u16(PLG_ProjectileValues::NO_UNIT);
		aimed.myStart = ground(570.0f, 600.0f);
		aimed.myVelocity = QC_Vector3f(20.0f, 0.0f, 0.0f);
		aimed.myPlayerSlot = aSlot;
		return aimed;
	};
	// The type's probability is 1.0, so the outcome does not hang on chance.
	ASSERT_TRUE(projectiles.CreateStraightProjectile(shot(2)));
	// Three shots, one reason each: the first is an enemy's but flies straight, the second is an
	// enemy's and homing, the third is homing but belongs to the cloud's owner. Only the second
	// may go.
	ASSERT_TRUE(projectiles.CreateHomingProjectileAtPosition(shot(2), ground(700.0f, 600.0f), 30.0f));
	ASSERT_TRUE(projectiles.CreateHomingProjectileAtPosition(shot(1), ground(700.0f, 600.0f), 30.0f));
	// The enemy's homing shot was made first and so heads the list. Its id is read before the
	// steps, since the shot is gone after them.
	const u32 enemyHoming = projectiles.GetList(PLG_ProjectileContainer::LIST_HOMING)[0]->GetId();
	(void)Take(*myFirst, "");
	// Four steps make 0.2 s, enough for the check interval of 0.1 s. The shots move only 4 units
	// in that time and cannot reach their target.
	for (s32 i = 0; i < 4; ++i)
		(void)Step(0.05f);
	EXPECT_EQ(Take(*myFirst, "AntiProjectile"), (std::vector<std::string>{ "[slot 1] AntiProjectile(" + std::to_string(enemyHoming) + ")" }));
	EXPECT_EQ(projectiles.GetList(PLG_ProjectileContainer::LIST_STRAIGHT).Count(), 1);
	ASSERT_EQ(projectiles.GetList(PLG_ProjectileContainer::LIST_HOMING).Count(), 1);
	EXPECT_TRUE(projectiles.GetList(PLG_ProjectileContainer::LIST_HOMING)[0]->BelongsToPlayer(1));
	// The game goes before the map and the image factory it was made with, in the reverse order of
	// their creation.
	myGame.reset();
	PLCO_Map::Release();
	QC_ImageFactory::Destroy();
}
