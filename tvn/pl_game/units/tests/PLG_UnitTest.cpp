/*
 * Exercises a game unit against a small demo mission: creation, angles, timers, line tests, states
 * and the save round trip. The base fixture loads the mission, builds the unit types from it, then
 * a player, its owner object and a unit container; Args and Make turn these into one current unit
 * that a test changes by hand and reads back. Tests drive time by writing the QI_Time values
 * themselves. Recording players keep what they are told as text lines, which tests compare. A
 * second fixture adds an enemy, a watching player and the state manager. Raw pointers link these
 * objects, so teardown starts with the units and ends with the mission.
 */
#include "PLG_Unit.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitContainer.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"

#include "PLCO_DemoHarborMission.h"
#include "PLCO_PersistenceTestSupport.h"
#include "PLG_RecordingPlayer.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Units of the demo harbor's types, owned by a recording player in slot 0 of
// team 1 with the infantry role.
namespace
{
	class PLG_UnitTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		// The order follows the dependencies: types are read from the loaded mission, and team and
		// role are put in the player record before the player and any unit are made from it. A
		// failed ASSERT ends SetUp early; gtest then skips the test body but still runs TearDown.
		void SetUp() override
		{
			Fixture::SetUp();
			// The clock starts at 100 rather than 0, and the absolute times in the tests count
			// from here: a role change at 100.5 is half a second away.
			QI_Time::ourCurrentTime = 100.0f;
			QI_Time::ourElapsedTime = 0.0f;
			// Saved times follow the frame clock.
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			ASSERT_TRUE(myHarbor.Load()) << AllLines();
			myTypes = PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, nullptr, true);
			ASSERT_NE(myTypes, nullptr) << AllLines();
			PLCO_PlayerInfo* record = myHarbor.myMission.GetPlayerTable().GetPlayer(0);
			ASSERT_NE(record, nullptr);
			record->myTeam = 1;
			record->myRoleId = QC_HashString("ROLE_INFANTRY");
			myPlayer = std::make_unique<PLG_RecordingPlayer>(myHarbor.myMission.GetPlayerTable(), 0, myTeams, -1.0f);
			myOwner = std::make_unique<PLG_Player>(myPlayer.get(), 0, 0.0f);
			myContainer = std::make_unique<PLG_UnitContainer>();
			// The services hold plain pointers, so the container and the types must outlive every
			// unit created with them.
			myServices.myUnitContainer = myContainer.get();
			myServices.myUnitTypes = myTypes;
		}
		void TearDown() override
		{
			// The unit goes first because it points at the owner, the type and the container
			// released after it. Resetting an empty pointer does nothing, so this also works when
			// SetUp stopped early.
			myUnit.reset();
			// The container is persistent: it goes before its type ends.
			myContainer.reset();
			myOwner.reset();
			// The types were built from the mission, so they end before the base fixture takes its
			// turn.
			PLCO_UnitTypeSet::Destroy(myTypes);
			Fixture::TearDown();
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}

		// Gives each test the same starting arguments, to be changed before creation. The unit id
		// 7 comes back in the expected log lines and player messages, so changing it breaks those
		// strings. Without the owned flag the unit has no owner, and with it no team.
		PLG_Unit::CreateArgs Args(const char* aTypeName, bool anOwnedFlag = true)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = anOwnedFlag ? myOwner.get() : nullptr;
			args.myUnitId = 7;
			args.myType = myTypes->GetUnitTypeByName(aTypeName);
			EXPECT_NE(args.myType, nullptr) << aTypeName;
			args.myPosition = QC_Vector3f(100.0f, 2.0f, 200.0f);
			args.myHeading = 1.5f;
			return args;
		}

		PLG_Unit& Make(const PLG_Unit::CreateArgs& anArgs)
		{
			// The new unit is created before reset destroys the old one, so both exist for a
			// moment. The returned reference is good only until the next Make or reset.
			myUnit.reset(PLG_Unit::Create(0, myServices, anArgs));
			EXPECT_NE(myUnit, nullptr) << AllLines();
			return *myUnit;
		}

		PLCO_DemoHarborMission myHarbor;
		PLCO_TeamPair myTeams;
		PLCO_UnitTypeSet* myTypes = nullptr;
		std::unique_ptr<PLG_RecordingPlayer> myPlayer;
		std::unique_ptr<PLG_Player> myOwner;
		std::unique_ptr<PLG_UnitContainer> myContainer;
		PLG_Unit::Services myServices;
		// Declared last, so it is destroyed first even without TearDown, while the objects it
		// points at still exist.
		std::unique_ptr<PLG_Unit> myUnit;
	};

	// Every saved member of a unit, as text, in the save format's order.
	std::vector<std::string> SavedMembers(const PLG_Unit& aUnit)
	{
		// std::to_string writes six decimals, so two floats that differ by less than that compare
		// as equal text.
		auto f = [](f32 aValue) { return std::to_string(aValue); };
		auto v = [&](const QC_Vector3f& aValue) { return f(aValue.x) + " " + f(aValue.y) + " " + f(aValue.z); };
		auto b = [](bool aValue) { return std::string(aValue ? "true" : "false"); };
		// The owner is written as type name and instance id, not as an address: the load test
		// builds a new owner object, and only the id can match.
		const PLCO_PersistentBase* owner = aUnit.myOwner;
		// The labels are the names in the save, which differ from some fields: myState comes from
		// myLifeState and myPythonTrackingFlags from myScriptEventMask. The role change time must
		// stay last, because the load test replaces the final entry.
		return {
			"myPurchaseCost " + std::to_string(aUnit.myPurchaseCost),
			"myGameOwner " + (owner ? std::string(owner->GetTypeName()) + " " + std::to_string(owner->GetInstanceId()) : "none"),
			"myPosition " + v(aUnit.myPosition),
			"myBodyHeading " + f(aUnit.myBodyHeading),
			"myLookHeading " + f(aUnit.myLookHeading),
			"myLookPitch " + f(aUnit.myLookPitch),
			"myHealth " + std::to_string(aUnit.myHealth),
			"myState " + std::to_string(aUnit.myLifeState),
			"myEnabledFlag " + b(aUnit.myEnabledFlag),
			"myFireBehaviour " + std::to_string(aUnit.myFireBehaviour),
			"myExperience " + f(aUnit.myExperience),
			"myTeam " + std::to_string(aUnit.GetTeam()),
			"myExcludedFlag " + b(aUnit.GetIgnoreLineTestsFlag()),
			"myExcludeStack " + std::to_string(aUnit.GetIgnoreLineTestsCount()),
			"myLosDisabledFlag " + b(aUnit.myLosFlag),
			"myLosDisabledStack " + std::to_string(aUnit.myLosCounter),
			"mySquadId " + std::to_string(aUnit.mySquadId),
			"myTargetAqcuireDisabledStack " + std::to_string(aUnit.myTargetAqcuireDisabledStack),
			"myTargetAqcuireDisabledFlag " + b(aUnit.myTargetAqcuireDisabledFlag),
			"myIsPrisonerFlag " + b(aUnit.myIsPrisonerFlag),
			"myIsReplacementUnitFlag " + b(aUnit.myIsReplacementUnitFlag),
			"myPointCapturerFlag " + b(aUnit.myPointCapturerFlag),
			"myContainableType " + std::to_string(aUnit.myContainableType),
			"myCPC_ContainableType " + std::to_string(aUnit.myCPC_ContainableType),
			"myDirectFireMode " + b(aUnit.myDirectFireMode),
			"myDcMovement " + std::to_string(aUnit.myDcMovement),
			"myDcTurning " + std::to_string(aUnit.myDcTurning),
			"mySpawnSource " + std::to_string(aUnit.mySpawnSource),
			"myCreditValue " + std::to_string(aUnit.myCreditValue),
			"myLoadPosition " + v(aUnit.myLoadPosition),
			"myIsFortificationUnitFlag " + b(aUnit.myIsFortificationUnitFlag),
			"myHoveringDownSplineEndTime " + f(aUnit.myHoveringDownSplineEndTime),
			"myHoveringDownSplineStartTime " + f(aUnit.myHoveringDownSplineStartTime),
			"myHoveringDownSplineStartPos " + v(aUnit.myHoveringDownSplineStartPos),
			"myInvulnerableFlag " + b(aUnit.myInvulnerableFlag),
			"myInvulnerableTimer " + f(aUnit.myInvulnerableTimer),
			"mySquadDefinitionKey " + std::to_string(aUnit.mySquadDefinitionKey),
			"myPythonTrackingFlags " + std::to_string(aUnit.myScriptEventMask),
			"myIsDyingBecauseOfRoleChange " + b(aUnit.myIsDyingBecauseOfRoleChange),
			"myWillGiveInstantReimburse " + b(aUnit.myWillGiveInstantReimburse),
			"myRoleChangeBasedDeathTime " + f(aUnit.myRoleChangeBasedDeathTime),
		};
	}

	// Writes one line per order in queue order. The instance id is part of the line, so a loaded
	// queue must bring back the same ids as well as the same contents and sequence.
	std::vector<std::string> QueuedOrders(const PLG_Unit& aUnit)
	{
		std::vector<std::string> orders;
		for (const PLG_Unit::QueuedOrder* order : aUnit.GetOrderQueue())
		{
			std::string line = std::to_string(order->GetInstanceId()) + " type " + std::to_string(order->myType) + " at " +
				std::to_string(order->myPosition.x) + " " + std::to_string(order->myPosition.z) + " heading " +
				std::to_string(order->myHeading) + " speed " + std::to_string(order->mySpeed) + " back " +
				std::to_string(order->myMoveBackwardsFlag) + " path " + std::to_string(order->myPathTypeOverride) + " targets";
			// Goes through the whole target list, unused entries included, so stray values there
			// would show up in the comparison too.
			for (u16 target : order->myTargetList)
				line += " " + std::to_string(target);
			line += " unit " + std::to_string(order->myUnit) + " waypoint " + std::to_string(order->myWaypoint) + " keeper " +
				std::to_string(order->myFormationKeeper);
			orders.push_back(line);
		}
		return orders;
	}
}

// Round trip: change the members, take a text picture, save, destroy unit and owner, load at a
// later time and compare with the picture.
TEST_F(PLG_UnitTest, ASavedAndLoadedUnitHasIdenticalMembersAndQueuedOrders)
{
	// The beacon has no mover that would put the unit back where the mover
	// stood when the test moves the unit by hand.
	PLG_Unit& unit = Make(Args("lighthouseBeacon"));
	// Kept because the unit is gone by the time of the load, and Create needs this id to match the
	// new unit with its saved data.
	const u32 instanceId = unit.GetInstanceId();
	// Every saved member away from its constructed value.
	unit.myPurchaseCost = 777;
	// The angles are body heading, look heading, look pitch and roll. All lie within one turn, so
	// the setter stores them unchanged.
	unit.SetPositionAndAngles(QC_Vector3f(310.5f, 4.25f, 99.0f), 2.0f, 3.0f, 0.25f, 0.0f);
	unit.myHealth = 123;
	unit.myLifeState = PLG_Unit::DISABLED;
	unit.myEnabledFlag = false;
	unit.myFireBehaviour = 2;
	unit.myExperience = 42.5f;
	// Called twice so that the nesting count is saved as well as the flag; a flag alone could not
	// tell one call from two.
	unit.SetIgnoreLineTests(true);
	unit.SetIgnoreLineTests(true);
	unit.myLosCounter = 2;
	unit.myLosFlag = true;
	unit.mySquadId = 31;
	unit.PushTargetAcquireDisabled(true);
	unit.myIsPrisonerFlag = true;
	unit.myIsReplacementUnitFlag = true;
	unit.myPointCapturerFlag = true;
	unit.myContainableType = 3;
	unit.myCPC_ContainableType = 4;
	unit.myDirectFireMode = true;
	unit.myDcMovement = -1;
	unit.myDcTurning = 1;
	unit.mySpawnSource = 4;
	unit.myCreditValue = 555;
	unit.myLoadPosition = QC_Vector3f(1.0f, 2.0f, 3.0f);
	unit.myIsFortificationUnitFlag = true;
	unit.myHoveringDownSplineEndTime = 104.0f;
	unit.myHoveringDownSplineStartTime = 101.0f;
	unit.myHoveringDownSplineStartPos = QC_Vector3f(0.0f, -12.0f, 1.5f);
	unit.myInvulnerableFlag = true;
	unit.myInvulnerableTimer = 3.5f;
	unit.mySquadDefinitionKey = 9;
	unit.myScriptEventMask = 5;
	unit.myIsDyingBecauseOfRoleChange = true;
	unit.myWillGiveInstantReimburse = true;
	// Ten seconds after the current 100.0. This remaining time is what has to survive the load.
	unit.myRoleChangeBasedDeathTime = 110.0f;
	const s32 kinds[] = {PLG_Unit::QueuedOrder::MOVE, PLG_Unit::QueuedOrder::REPAIR, PLG_Unit::QueuedOrder::BOARD_CONTAINER};
	// The loop number feeds every field, so a swapped or lost field shows. Order 2 is a REPAIR at
	// (2, 0, -2) with heading 1.0, speed 12, moving backwards, first target 102, waypoint -2 and
	// keeper 4.
	for (s32 kind = 1; kind <= 3; ++kind)
	{
		auto* order = new PLG_Unit::QueuedOrder(0, kinds[kind - 1]);
		order->myPosition = QC_Vector3f(f32(kind), 0.0f, f32(-kind));
		order->myHeading = 0.5f * kind;
		order->mySpeed = 10.0f + kind;
		order->myMoveBackwardsFlag = kind == 2;
		order->myPathTypeOverride = u16(kind);
		order->myTargetList[0] = u16(kind + 100);
		order->myUnit = kind;
		order->myWaypoint = -kind;
		order->myFormationKeeper = 2 * kind;
		// The test keeps no pointer to the order and never deletes it once it is in the queue.
		ASSERT_TRUE(unit.AddQueuedOrder(order));
	}
	const std::vector<std::string> members = SavedMembers(unit);
	const std::vector<std::string> orders = QueuedOrders(unit);
	const u32 ownerId = myOwner->GetInstanceId();

	// The save is taken while unit and owner are both alive. They are then destroyed, unit first,
	// so that nothing compared later can come from the old objects.
	const std::string stream = SaveStream();
	myUnit.reset();
	myOwner.reset();
	// The load runs 20 s later: the time member moves with the clock, the
	// hovering-down times are absolute.
	QI_Time::ourCurrentTime = 120.0f;
	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	// The owner is rebuilt between the start and the end of the load and must get its old instance
	// id, because the unit's saved owner reference names that id.
	myOwner = std::make_unique<PLG_Player>(myPlayer.get(), 0, 0.0f);
	ASSERT_EQ(myOwner->GetInstanceId(), ownerId);
	// These arguments contradict the save on purpose: no owner, and squad 5 where 31 was saved. If
	// creation arguments won over saved values, the comparison below would fail.
	PLG_Unit::CreateArgs loaded = Args("lighthouseBeacon", false);
	loaded.mySquadId = 5;
	loaded.myInvulnerableFlag = true;
	myUnit.reset(PLG_Unit::Create(instanceId, myServices, loaded));
	ASSERT_NE(myUnit, nullptr) << AllLines();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();

	std::vector<std::string> expected = members;
	// Saved at 100 with 110 as its time, the role change had 10 s left; loaded at 120 it falls due
	// at 130. The hovering-down times stay at 104 and 101, so only this entry changes.
	expected.back() = "myRoleChangeBasedDeathTime " + std::to_string(130.0f);
	EXPECT_EQ(SavedMembers(*myUnit), expected);
	EXPECT_EQ(QueuedOrders(*myUnit), orders);
	// Loading brings back the owner object but not the player interface behind it. GetOwnerPlayer
	// stays null until RestoreOwnerInterface is called, so code that runs after a load has to make
	// that call first.
	EXPECT_EQ(myUnit->GetOwner(), myOwner.get());
	EXPECT_EQ(myUnit->GetOwnerPlayer(), nullptr);
	myUnit->RestoreOwnerInterface();
	EXPECT_EQ(myUnit->GetOwnerPlayer(), myPlayer.get());
}

TEST_F(PLG_UnitTest, TheSaveHoldsTheMembersInTheFormatsOrderWithTheBlankOfTheTargetAcquireStack)
{
	Make(Args("pierRifles"));
	const std::string stream = SaveStream();
	// The blank inside the quotes of myTargetAqcuireDisabledStack belongs to the stored name. It
	// counts in the length, 29 instead of 28, so trimming it would make the record impossible to
	// find.
	const char* const names[] = {"myPurchaseCost", "myGameOwner", "myPosition", "myBodyHeading", "myLookHeading",
		"myLookPitch", "myHealth", "myState", "myEnabledFlag", "myFireBehaviour", "myExperience", "myTeam",
		"myExcludedFlag", "myExcludeStack", "myLosDisabledFlag", "myLosDisabledStack", "mySquadId",
		"myTargetAqcuireDisabledStack ", "myTargetAqcuireDisabledFlag", "myIsPrisonerFlag", "myIsReplacementUnitFlag",
		"myPointCapturerFlag", "myContainableType", "myCPC_ContainableType", "myDirectFireMode", "myDcMovement",
		"myDcTurning", "mySpawnSource", "myCreditValue", "myLoadPosition", "myIsFortificationUnitFlag",
		"myHoveringDownSplineEndTime", "myHoveringDownSplineStartTime", "myHoveringDownSplineStartPos",
		"myInvulnerableFlag", "myInvulnerableTimer", "mySquadDefinitionKey", "myPythonTrackingFlags",
		"myIsDyingBecauseOfRoleChange", "myWillGiveInstantReimburse", "myRoleChangeBasedDeathTime",
		// Saved beyond the format's members: a killed unit's report, the
		// unhealed friendly damage and the count of containers it is in;
		// then the spawn shield, the modifiers, the last position and the
		// time the unit was frozen.
		"myKillerId", "myKillerSlot", "myDeathDirection", "myDeathImpact", "myFriendlyFireDamage", "myInContainerCount",
		"myShieldTimer", "myShieldFlag", "mySpeedModifier", "myFireRateModifier", "myMaxRangeModifier", "myMinRangeModifier",
		"myViewRangeModifier", "myDamageModifier", "myArmorModifier", "myLastPosition", "myDisabledSince"};
	// The search below would not notice an extra member between two known ones; the count does.
	EXPECT_EQ(myUnit->GetMemberCount(), s32(std::size(names)));
	// Each name is written with its length in front; each follows the last.
	size_t position = stream.find("PLG_Unit");
	// The search begins at this first match, so equal member names earlier in the stream do not
	// count.
	ASSERT_NE(position, std::string::npos);
	for (const char* name : names)
	{
		const u32 length = u32(std::strlen(name));
		// The length is copied as its four bytes in memory, which ties the expected text to the
		// byte order of the machine. With the length in front, a name cannot match as the start of
		// a longer one.
		const std::string record = std::string(reinterpret_cast<const char*>(&length), 4) + name;
		const size_t found = stream.find(record, position);
		ASSERT_NE(found, std::string::npos) << "'" << name << "' missing or out of order";
		position = found + record.size();
	}
}

TEST_F(PLG_UnitTest, ConstructionReadsTheTypeOwnerAndArguments)
{
	struct Case
	{
		const char* myName;
		const char* myType;
		bool myOwnedFlag;
		// With -1 the credit value equals the purchase cost, 1200 and 1200 for the tank. With 50
		// only the credit changes and the purchase cost stays 1200.
		s32 myCreditArgument;
		bool myInvulnerableFlag;
		bool myShieldFlag;
		// From here on the fields are expected results. A unit without owner costs nothing, has no
		// credit and is on team 0.
		s32 myPurchaseCost;
		s32 myCreditValue;
		s32 myTeam;
		f32 myArmor[6];
		s32 myContainableType;
		bool myCapturerFlag;
		// Only the nontargetable beacon starts with a count of 1. The flag must agree with the
		// count, so it is checked as count above zero.
		s32 myLosStack;
		// A protected unit starts with 6 s of invulnerability and a shielded one with 3 s. The two
		// are independent: the beacon has the shield alone.
		f32 myInvulnerableTimer;
		f32 myShieldTimer;
		// The parts this build makes: the weapon sets, the movers, the
		// residents, the seers, the death parts and the special abilities.
		s32 myPartCount;
	};
	const Case cases[] = {
		// The infantry role pays the later of the tank's role prices.
		{"tank of the infantry role", "breakwaterTank", true, -1, false, false, 1200, 1200, 1, {120, 80, 80, 40, 30, 30}, 0, false, 0, 0.0f, 0.0f, 4},
		{"credit argument", "breakwaterTank", true, 50, false, false, 1200, 50, 1, {120, 80, 80, 40, 30, 30}, 0, false, 0, 0.0f, 0.0f, 4},
		{"no owner", "sandCrawler", false, -1, false, false, 0, 0, 0, {60, 40, 40, 20, 10, 10}, 0, false, 0, 0.0f, 0.0f, 5},
		{"infantry without armour", "pierRifles", true, -1, true, true, 120, 120, 1, {0, 0, 0, 0, 0, 0}, 1, true, 0, 6.0f, 3.0f, 4},
		{"nontargetable", "lighthouseBeacon", true, -1, false, true, 0, 0, 1, {0, 0, 0, 0, 0, 0}, 0, false, 1, 0.0f, 3.0f, 1},
	};
	for (const Case& c : cases)
	{
		PLG_Unit::CreateArgs args = Args(c.myType, c.myOwnedFlag);
		args.myCreditValue = c.myCreditArgument;
		args.myInvulnerableFlag = c.myInvulnerableFlag;
		args.myShieldFlag = c.myShieldFlag;
		PLG_Unit& unit = Make(args);
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(unit.myPurchaseCost, c.myPurchaseCost);
		EXPECT_EQ(unit.myCreditValue, c.myCreditValue);
		EXPECT_EQ(unit.GetTeam(), c.myTeam);
		for (s32 side = 0; side < PLG_Unit::NUM_ARMOR_SIDES; ++side)
			EXPECT_EQ(unit.myArmor[side], c.myArmor[side]) << side;
		EXPECT_EQ(unit.myContainableType, c.myContainableType);
		EXPECT_EQ(unit.myPointCapturerFlag, c.myCapturerFlag);
		EXPECT_EQ(unit.myLosCounter, c.myLosStack);
		EXPECT_EQ(unit.myLosFlag, c.myLosStack > 0);
		EXPECT_EQ(unit.myInvulnerableTimer, c.myInvulnerableTimer);
		EXPECT_EQ(unit.myShieldTimer, c.myShieldTimer);
		// A new unit starts at the full health of its type.
		EXPECT_EQ(unit.myHealth, unit.GetType()->GetHealth());
		EXPECT_EQ(unit.GetParasites().Count(), c.myPartCount);
		EXPECT_NE(unit.GetType()->GetCollision().GetObject(), nullptr);
		// Unit and type share one collision object: the pointers are equal, so the unit has no
		// copy of its own.
		EXPECT_EQ(unit.GetCollision().GetObject(), unit.GetType()->GetCollision().GetObject());
		// Without this, Make would create the next case's unit while this one still exists.
		myUnit.reset();
	}
}

// The running squad number moves only when a unit comes without a squad: the units get 1, then the
// given 12, then 2 and 3. A given id neither uses up a number nor moves the counter to 13.
TEST_F(PLG_UnitTest, AUnitWithoutSquadTakesTheNextSquadIdAndSkipsThePartsNotBuiltWithALogLine)
{
	EXPECT_EQ(Make(Args("pierRifles")).mySquadId, 1);
	PLG_Unit::CreateArgs inSquad = Args("pierRifles");
	inSquad.mySquadId = 12;
	EXPECT_EQ(Make(inSquad).mySquadId, 12);
	EXPECT_EQ(Make(Args("duneRifles")).mySquadId, 2);
	// The drone's script-driven mover comes only with the script bindings.
	EXPECT_EQ(Make(Args("duneDrone")).mySquadId, 3);
	EXPECT_EQ(CountLines("PLG_Unit::Infest(): unit 7: no PythonMover part in this build, entry skipped"), 1) << AllLines();
}

TEST_F(PLG_UnitTest, AngleSettersBringEachAngleIntoOneTurnByOneStep)
{
	PLG_Unit& unit = Make(Args("pierRifles"));
	const struct
	{
		f32 myAngle;
		f32 myStored;
	} cases[] = {{7.0f, 7.0f - 6.2831855f}, {-0.5f, 6.2831855f - 0.5f}, {13.0f, 13.0f - 6.2831855f}, {1.0f, 1.0f}};
	for (const auto& c : cases)
	{
		unit.SetBodyHeading(c.myAngle);
		EXPECT_FLOAT_EQ(unit.myBodyHeading, c.myStored) << c.myAngle;
		unit.SetPositionAndAngles(unit.myPosition, 0.0f, c.myAngle, c.myAngle, c.myAngle);
		EXPECT_FLOAT_EQ(unit.myLookHeading, c.myStored) << c.myAngle;
		EXPECT_FLOAT_EQ(unit.myLookPitch, c.myStored) << c.myAngle;
		EXPECT_FLOAT_EQ(unit.myRoll, c.myStored) << c.myAngle;
	}
}

// The rows of the matrix are right, up and forward. Heading 0 looks along +z and grows towards +x:
// at 0.5 the forward row is about (0.479, 0, 0.878) and the right row (0.878, 0, -0.479).
TEST_F(PLG_UnitTest, AnInfantryUnitStandsUprightFacingItsHeadingAndCarriesItsCollision)
{
	PLG_Unit& unit = Make(Args("pierRifles"));
	unit.SetBodyHeading(0.5f);
	const QC_Matrix33& rows = *unit.GetOrientation();
	EXPECT_FLOAT_EQ(rows.m[2][0], std::sin(0.5f));
	EXPECT_FLOAT_EQ(rows.m[2][2], std::cos(0.5f));
	EXPECT_FLOAT_EQ(rows.m[1][1], 1.0f);
	EXPECT_FLOAT_EQ(rows.m[0][0], std::cos(0.5f));
	EXPECT_FLOAT_EQ(rows.m[0][2], -std::sin(0.5f));
	// The collision must follow at once; no Update runs between the move and the check.
	unit.SetPosition(QC_Vector3f(50.0f, 1.0f, 60.0f));
	EXPECT_EQ(unit.GetCollision().GetPosition().x, 50.0f);
	EXPECT_EQ(unit.GetCollision().GetPosition().z, 60.0f);
}

// Two clocks are at work. The protection timers count down by the elapsed time of the step, while
// the role change compares its absolute time with the current time.
TEST_F(PLG_UnitTest, UpdateRunsTheTimersAndARoleChangeWhoseTimeHasCome)
{
	PLG_Unit::CreateArgs args = Args("pierRifles");
	args.myInvulnerableFlag = true;
	args.myShieldFlag = true;
	PLG_Unit& unit = Make(args);
	// Shorter than the 1 s step, so the timer must stop at 0 and not go to -0.5; the flag falls
	// with it. The shield still has 2 of its 3 s left.
	unit.myInvulnerableTimer = 0.5f;
	unit.myUnitValue = 0.05f;
	unit.myIsDyingBecauseOfRoleChange = true;
	unit.myRoleChangeBasedDeathTime = 100.5f;
	QI_Time::ourElapsedTime = 1.0f;
	// The clock still reads 100.0, before the role change at 100.5, so the unit stays alive. Only
	// at 101.0 does Update report that it is leaving.
	EXPECT_EQ(unit.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(unit.myInvulnerableTimer, 0.0f);
	EXPECT_FALSE(unit.myInvulnerableFlag);
	EXPECT_FLOAT_EQ(unit.myShieldTimer, 2.0f);
	EXPECT_TRUE(unit.myShieldFlag);
	EXPECT_EQ(unit.myUnitValue, 0.0f);
	QI_Time::ourCurrentTime = 101.0f;
	EXPECT_EQ(unit.Update(), PLG_Unit::LEAVING);
}

// A dropped unit is protected for 6 s and shielded for 3 s; steps that add
// up to exactly that time must end the protection, or the unit stays
// untouchable (and no enemy ever takes it as a target) for the whole match.
TEST_F(PLG_UnitTest, ProtectionEndsWhenTheStepsEndExactlyOnItsTime)
{
	PLG_Unit::CreateArgs args = Args("pierRifles");
	args.myInvulnerableFlag = true;
	args.myShieldFlag = true;
	PLG_Unit& unit = Make(args);
	// A quarter is exact in binary, so twelve steps add up to exactly 3 s and the timer lands on 0
	// without a rounding rest. A step such as 0.1 would not test this edge.
	QI_Time::ourElapsedTime = 0.25f;
	for (s32 step = 0; step < 12; ++step)
		EXPECT_EQ(unit.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(unit.myShieldTimer, 0.0f);
	EXPECT_FALSE(unit.myShieldFlag);
	// At 3 s the shield is over but the invulnerability is only half spent; twelve more steps
	// bring it to 6 s.
	EXPECT_TRUE(unit.IsInvulnerable());
	for (s32 step = 0; step < 12; ++step)
		EXPECT_EQ(unit.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(unit.myInvulnerableTimer, 0.0f);
	EXPECT_FALSE(unit.IsInvulnerable());
}

// Time spent frozen is not taken off later: the 1 s step while frozen leaves 6.0, and the first
// step after Unfreeze gives 5.0, not 4.0.
TEST_F(PLG_UnitTest, AFrozenUnitKeepsItsTimersUntilUnfrozen)
{
	PLG_Unit::CreateArgs args = Args("pierRifles");
	args.myInvulnerableFlag = true;
	PLG_Unit& unit = Make(args);
	unit.Freeze();
	EXPECT_TRUE(unit.IsDisabled());
	QI_Time::ourElapsedTime = 1.0f;
	EXPECT_EQ(unit.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(unit.myInvulnerableTimer, 6.0f);
	unit.Unfreeze();
	EXPECT_FALSE(unit.IsDisabled());
	EXPECT_EQ(unit.Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(unit.myInvulnerableTimer, 5.0f);
}

TEST_F(PLG_UnitTest, SegmentTestsSkipTheTesterIgnoredAndFriendlyUnits)
{
	PLG_Unit& target = Make(Args("breakwaterTank"));
	target.SetPosition(QC_Vector3f(100.0f, 0.0f, 100.0f));
	// The segment runs along x at height 1, straight through the tank at x 100, so a miss can only
	// come from the skip rules.
	const QC_Vector3f from(90.0f, 1.0f, 100.0f), to(110.0f, 1.0f, 100.0f);
	// Created directly, because Make would replace the target. Both testers stand at the default
	// position, z 200, well away from the segment.
	std::unique_ptr<PLG_Unit> friendUnit(PLG_Unit::Create(0, myServices, Args("pierRifles")));
	std::unique_ptr<PLG_Unit> neutral(PLG_Unit::Create(0, myServices, Args("pierRifles", false)));
	ASSERT_TRUE(friendUnit && neutral);
	// Flag 2 has an effect only when a tester is given. Under flag 4 a tester without a team is
	// treated like a friend, so the target is skipped for it as well.
	const struct
	{
		const char* myName;
		u32 myFlags;
		const PLG_Unit* myTester;
		bool myHit;
	} cases[] = {
		{"no flags, no tester", 0, nullptr, true},
		{"the unit itself", 0, &target, false},
		{"flag 1", PLG_Unit::SEGMENT_SKIP_UNITS, nullptr, false},
		{"flag 2 with a tester", PLG_Unit::SEGMENT_SKIP_WITH_AGENT, friendUnit.get(), false},
		{"flag 2 without a tester", PLG_Unit::SEGMENT_SKIP_WITH_AGENT, nullptr, true},
		{"flag 4, friendly tester", PLG_Unit::SEGMENT_SKIP_FRIENDS_AND_HIDDEN, friendUnit.get(), false},
		{"flag 4, teamless tester", PLG_Unit::SEGMENT_SKIP_FRIENDS_AND_HIDDEN, neutral.get(), false},
	};
	for (const auto& c : cases)
	{
		QC_Vector3f hit, normal;
		// The two queries must follow the same rules; IntersectSegment additionally takes places
		// for the hit point and normal.
		EXPECT_EQ(target.IntersectSegment(from, to, hit, normal, c.myFlags, c.myTester), c.myHit) << c.myName;
		EXPECT_EQ(target.TouchesSegment(from, to, c.myFlags, c.myTester), c.myHit) << c.myName;
	}
	// An ignored unit is missed even with no flags set. The call with false takes this back, so
	// the next check tests the line-of-sight flag alone.
	target.SetIgnoreLineTests(true);
	EXPECT_FALSE(target.TouchesSegment(from, to, 0, nullptr));
	target.SetIgnoreLineTests(false);
	// This flag hides the unit only from tests that pass flag 4, even without a tester; a plain
	// test still hits.
	target.myLosFlag = true;
	EXPECT_FALSE(target.TouchesSegment(from, to, PLG_Unit::SEGMENT_SKIP_FRIENDS_AND_HIDDEN, nullptr));
	EXPECT_TRUE(target.TouchesSegment(from, to, 0, nullptr));
}

TEST_F(PLG_UnitTest, AJoiningPlayerLearnsTheUnit)
{
	PLG_Unit::CreateArgs args = Args("pierRifles");
	args.myInvulnerableFlag = true;
	args.myPlacementMode = 44;
	args.myCreationByte = 3;
	args.mySpawnSource = 2;
	PLG_Unit& unit = Make(args);
	unit.myIsDyingBecauseOfRoleChange = true;
	PLG_RecordingPlayer joiner(myHarbor.myMission.GetPlayerTable(), 1, myTeams, -1.0f);
	EXPECT_TRUE(unit.SendUnitCreate(&joiner));
	ASSERT_EQ(joiner.myLines.size(), 2u);
	// rfind with start 0 can only match at the very beginning, so this checks the front of the
	// line. The numbers between this front and the tail checked next are left uncompared.
	EXPECT_EQ(joiner.myLines[0].rfind("[slot 1] UnitCreate(" + std::to_string(unit.GetInstanceId()) + ", 0, 1, 7, 0, ", 0), 0u) << joiner.myLines[0];
	// Squad 1, placement 44, creation byte 3, an invulnerable new unit, source 2.
	EXPECT_NE(joiner.myLines[0].find(", 1, 44, 3, false, 2)"), std::string::npos) << joiner.myLines[0];
	// A unit already dying from a role change needs this second message, or the joiner would know
	// the unit but not that it is on its way out.
	EXPECT_EQ(joiner.myLines[1], "[slot 1] ResumeDispand(7)");
}

// Units in the unit states of a states file, watched by a player container
// whose slot 1 player records what every player is told.
class PLG_UnitStateTest : public PLG_UnitTest
{
protected:
	void SetUp() override
	{
		PLG_UnitTest::SetUp();
		// A fatal failure in the base SetUp only returns from that function, so it has to be
		// checked here before the mission's player table is used.
		if (HasFatalFailure())
			return;
		PLCO_PlayerInfo* enemyRecord = myHarbor.myMission.GetPlayerTable().GetPlayer(2);
		ASSERT_NE(enemyRecord, nullptr);
		enemyRecord->myTeam = 2;
		myEnemyPlayer = std::make_unique<PLG_RecordingPlayer>(myHarbor.myMission.GetPlayerTable(), 2, myTeams, -1.0f);
		myEnemyOwner = std::make_unique<PLG_Player>(myEnemyPlayer.get(), 0, 0.0f);
		myPlayers = std::make_unique<PLG_PlayerContainer>(myHarbor.myMission.GetPlayerTable());
		myWatcher = std::make_unique<PLG_RecordingPlayer>(myHarbor.myMission.GetPlayerTable(), 1, myTeams, -1.0f);
		PLG_Player* record = myPlayers->AddPlayer(myWatcher.get());
		ASSERT_NE(record, nullptr);
		record->myActiveFlag = true;
		// Drops anything recorded while the watcher was added, so the tests see only what the
		// units cause.
		myWatcher->myLines.clear();
		myServices.myPlayerContainer = myPlayers.get();
	}
	void TearDown() override
	{
		// Both units go before the state manager, whose states they may still point at, and before
		// the players and owners they refer to.
		myEnemy.reset();
		myUnit.reset();
		TVNO_StateManager::Destroy();
		myPlayers.reset();
		myEnemyOwner.reset();
		PLG_UnitTest::TearDown();
	}

	// The manager of a states file (the demo's when aSource is empty, else
	// a file of aSource written beside it), the playing teams 1 and 2.
	void LoadStates(const std::string& aSource = "")
	{
		std::string path = myHarbor.myMission.GetUnitStatesFile();
		if (!aSource.empty())
		{
			path = "test_states.zadiv";
			// The INCLUDE line keeps the demo's own states available beside those a test adds.
			TestTempFolder::Write(path, "INCLUDE types/states.zadiv\n" + aSource);
		}
		ASSERT_TRUE(TVNO_StateManager::Create(path.c_str())) << AllLines();
		// The same team numbers the two fixtures write into the player records; enemy detection
		// depends on them matching.
		TVNO_StateManager::GetInstance()->SetTeamIds(1, 2);
	}

	// The counterpart of Make for a unit of team 2. It has its own id, 8, and its own pointer, so
	// it can stand beside the current unit.
	PLG_Unit& MakeEnemy(const char* aTypeName, const QC_Vector3f& aPosition)
	{
		PLG_Unit::CreateArgs args = Args(aTypeName);
		args.myOwner = myEnemyOwner.get();
		args.myUnitId = 8;
		args.myPosition = aPosition;
		myEnemy.reset(PLG_Unit::Create(0, myServices, args));
		EXPECT_NE(myEnemy, nullptr) << AllLines();
		return *myEnemy;
	}

	// Advances the clock by aStep and refreshes the states of both units.
	void Refresh(f32 aStep)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
		// The empty middle entry checks that gaps in the unit list are passed over. Without an
		// enemy the last entry is null too.
		PLG_Unit* units[] = {myUnit.get(), nullptr, myEnemy.get()};
		PLG_Unit::RefreshStates(&myNextRefresh, units, 3);
	}

	u32 StateName() const { return myUnit->GetState() ? myUnit->GetState()->GetName() : 0; }

	std::unique_ptr<PLG_RecordingPlayer> myEnemyPlayer;
	std::unique_ptr<PLG_Player> myEnemyOwner;
	std::unique_ptr<PLG_PlayerContainer> myPlayers;
	std::unique_ptr<PLG_RecordingPlayer> myWatcher;
	std::unique_ptr<PLG_Unit> myEnemy;
	// RefreshStates receives its address, so the time of the next pass carries over between calls.
	// Starting at 0, the first call is always due.
	f32 myNextRefresh = 0.0f;
};

// Distance is counted in cell steps along x plus steps along z. From cell (10, 10), cell (12, 11)
// is 2 + 1 = 3 steps and (12, 12) is 2 + 2 = 4. The larger of the two differences would be 2 both
// times and could not tell them apart.
TEST_F(PLG_UnitStateTest, InfantryGoesOnAlertWithAnEnemyThreeCellsAwayAndBackAtFour)
{
	LoadStates();
	// Cell (10, 10) of the 6-unit proximity grid.
	PLG_Unit& rifles = Make(Args("pierRifles"));
	rifles.SetPosition(QC_Vector3f(63.0f, 0.0f, 63.0f));
	ASSERT_TRUE(rifles.SetDefaultState());
	EXPECT_EQ(StateName(), QC_HashString("InfantryNormal"));
	EXPECT_EQ(myWatcher->myLines, std::vector<std::string>{"[slot 1] SetState_Unit(7, " + std::to_string(s32(QC_HashString("InfantryNormal"))) + ", 0)"});
	myWatcher->myLines.clear();
	// Setting the state the unit already has succeeds but sends nothing, so repeated calls cause
	// no traffic.
	EXPECT_TRUE(rifles.SetDefaultState());
	EXPECT_TRUE(myWatcher->myLines.empty()) << "the state it has already";

	// Cell (12, 11): three cells away.
	MakeEnemy("duneRifles", QC_Vector3f(75.0f, 0.0f, 69.0f)).SetDefaultState();
	myWatcher->myLines.clear();
	Refresh(1.0f);
	EXPECT_EQ(StateName(), QC_HashString("InfantryAlert"));
	EXPECT_TRUE(rifles.GetEnemyNearFlag());
	EXPECT_EQ(rifles.myAnimationState, 1) << "crouching";
	// The players' side runs its own proximity pass: nothing is sent.
	EXPECT_TRUE(myWatcher->myLines.empty());

	// Cell (12, 12): four cells away.
	myEnemy->SetPosition(QC_Vector3f(75.0f, 0.0f, 75.0f));
	// The first pass ran at 101.0. At 101.5 the enemy has already moved off, but no pass is due;
	// the one at 102.0 notices it.
	Refresh(0.5f);
	EXPECT_EQ(StateName(), QC_HashString("InfantryAlert")) << "once a second";
	Refresh(0.5f);
	EXPECT_EQ(StateName(), QC_HashString("InfantryNormal"));
	EXPECT_FALSE(rifles.GetEnemyNearFlag());
}

TEST_F(PLG_UnitStateTest, StateInputsTakeTheTransitionAndUnknownStatesAreRefused)
{
	LoadStates();
	PLG_Unit& rifles = Make(Args("pierRifles"));
	EXPECT_FALSE(rifles.SetStateByName(QC_HashString("NoSuchState")));
	// Without a state there is nothing to look transitions up in, so the result is null until
	// SetDefaultState has run.
	EXPECT_EQ(rifles.FindStateTransition(0), nullptr);
	ASSERT_TRUE(rifles.SetDefaultState());
	ASSERT_NE(rifles.FindStateTransition(0), nullptr);
	EXPECT_FALSE(rifles.DoStateInput(4)) << "no transition on NO_ENEMY_IN_RANGE";
	myWatcher->myLines.clear();
	// Input 0 has a transition from the normal state, input 4 has none and is refused. The watcher
	// must hear of the stop before the new state.
	EXPECT_TRUE(rifles.DoStateInput(0));
	EXPECT_EQ(StateName(), QC_HashString("InfantryTakingCover"));
	EXPECT_EQ(rifles.myAnimationState, 2) << "lying";
	// Taking cover stops the unit's mover.
	EXPECT_EQ(myWatcher->myLines, (std::vector<std::string>{"[slot 1] UnitStopped(7)",
									  "[slot 1] SetState_Unit(7, " + std::to_string(s32(QC_HashString("InfantryTakingCover"))) + ", 0.5)"}));
}

TEST_F(PLG_UnitStateTest, AHealingStateChangesHealthOnceEveryRate)
{
	LoadStates(R"(
State Field
{
	myName Field
}
State Medic
{
	myName Medic
	myModifiers
	{
		StateModifier_Restoration
		{
			myHealingRate 2.0
			myHealAmountPerTick 5.9
		}
	}
}
)");
	PLG_Unit& rifles = Make(Args("pierRifles"));
	rifles.myHealth = 10;
	// Half a second passes in a state without modifiers first, so the healing clock must start on
	// entering Medic and not earlier.
	ASSERT_TRUE(rifles.SetStateByName(QC_HashString("Field")));
	QI_Time::ourElapsedTime = 0.5f;
	EXPECT_EQ(rifles.Update(), PLG_Unit::ALIVE);
	ASSERT_TRUE(rifles.SetStateByName(QC_HashString("Medic")));
	std::vector<s32> healths;
	for (s32 step = 0; step < 9; ++step)
	{
		// Healing follows the current time, so each step moves the clock by the same half second
		// that the elapsed time holds.
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
		EXPECT_EQ(rifles.Update(), PLG_Unit::ALIVE);
		healths.push_back(rifles.myHealth);
	}
	// Entered at 100.0: ticks at 102.0 and 104.0, five points each.
	EXPECT_EQ(healths, (std::vector<s32>{10, 10, 10, 15, 15, 15, 15, 20, 20}));
}

TEST_F(PLG_UnitTest, AVehicleLeansWithTheGroundAndStaysUprightInDeepWater)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	ASSERT_TRUE(PLCO_Map::Create(myHarbor.myMission)) << AllLines();
	const PLCO_Map& map = *PLCO_Map::GetInstance();
	// Must be set before Make, since the unit is created with these services and needs the map to
	// lean with the ground.
	myServices.myMap = &map;
	// A sloped spot on land and a spot in deep water, found on the map.
	QC_Vector3f slope(-1.0f, 0.0f, 0.0f), deep(-1.0f, 0.0f, 0.0f);
	QC_Vector3f slopeNormal;
	// The scan covers the map in steps of 7 and stays 10 units off the edges; a cell is 3 units
	// wide. A negative x means nothing found yet, so the first match of each kind is kept.
	for (f32 z = 10.0f; z < map.GetHeight() * 3.0f - 10.0f; z += 7.0f)
	{
		for (f32 x = 10.0f; x < map.GetWidth() * 3.0f - 10.0f; x += 7.0f)
		{
			QC_Vector3f normal;
			const f32 ground = map.GetYAndNormal(map.GetHeightMap(), x, z, &normal, false, true);
			// The sea floor must be slightly sloped too. On flat ground the unit would be upright
			// anyway and the last check would prove nothing.
			if (map.GetWaterLevel() - 1.9f > ground && deep.x < 0.0f && normal.y < 0.999f)
				deep = QC_Vector3f(x, ground, z);
			// A normal with y below 0.95 means a slope steeper than about 18 degrees, enough for
			// the lean to stand out clearly from the tolerances used below.
			if (map.GetWaterLevel() < ground && slope.x < 0.0f && normal.y < 0.95f)
			{
				slope = QC_Vector3f(x, ground, z);
				slopeNormal = normal;
			}
		}
	}
	ASSERT_GE(slope.x, 0.0f) << "no slope on the demo map";
	ASSERT_GE(deep.x, 0.0f) << "no sloped sea floor on the demo map";

	PLG_Unit& tank = Make(Args("breakwaterTank"));
	tank.SetPositionAndAngles(slope, 0.7f, 0.0f, 0.0f, 0.0f);
	const QC_Matrix33& rows = *tank.GetOrientation();
	const QC_Vector3f right = rows.GetRow(0), up = rows.GetRow(1), forward = rows.GetRow(2);
	EXPECT_NEAR(up.x, slopeNormal.x, 1e-6f);
	EXPECT_NEAR(up.y, slopeNormal.y, 1e-6f);
	EXPECT_NEAR(up.z, slopeNormal.z, 1e-6f);
	// Up equals the ground normal, so the other two rows must be turned to fit it. Unit lengths
	// and right angles show that the matrix is a pure rotation, without stretch or skew.
	EXPECT_NEAR(right.Length(), 1.0f, 1e-5f);
	EXPECT_NEAR(forward.Length(), 1.0f, 1e-5f);
	EXPECT_NEAR(right.Dot(up), 0.0f, 1e-5f);
	EXPECT_NEAR(forward.Dot(up), 0.0f, 1e-5f);
	EXPECT_NEAR(forward.Dot(right), 0.0f, 1e-5f);
	// The body faces its heading: the axle is square to it.
	const QC_Vector3f heading(std::sin(0.7f), 0.0f, std::cos(0.7f));
	EXPECT_NEAR(right.Dot(heading), 0.0f, 1e-5f);
	// The right angle above would also hold for a tank facing backwards; the sign rules that out.
	EXPECT_GT(forward.Dot(heading), 0.0f);

	tank.SetPosition(deep);
	EXPECT_EQ(tank.GetOrientation()->GetRow(1), QC_Vector3f(0.0f, 1.0f, 0.0f));
	// The unit goes before the map it was given through the services.
	myUnit.reset();
	PLCO_Map::Release();
}
