// A unit's parts: made through the part registry from the demo harbor's
// types (and from small part lists compiled by the data loader), called in
// list order and deleted last first. The parts are recording stand-ins.
#include "PLG_Unit.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Mover.h"
#include "PLG_UnitParasiteRegistry.h"
#include "QC_Hash.h"
#include "QI_Time.h"

#include "PLCO_DemoHarborMission.h"
#include "PLCO_PersistenceTestSupport.h"
#include "PLG_RecordingParasites.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
	typedef std::vector<std::string> Lines;

	// Units (id 7, no owner) of the demo harbor's types at game time 100.
	class PLG_UnitPartsTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			QI_Time::ourCurrentTime = 100.0f;
			ASSERT_TRUE(myHarbor.Load()) << AllLines();
			// The tide layer's folding bridge is built data, not a source.
			std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/tidebridge.ice", myHarbor.myFolder.Path() + "/data/maps/harbor/tidebridge.ice",
				std::filesystem::copy_options::overwrite_existing);
			myTypes = PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, nullptr, true);
			ASSERT_NE(myTypes, nullptr) << AllLines();
			myServices.myUnitTypes = myTypes;
		}
		void TearDown() override
		{
			myUnit.reset();
			myParts.reset();
			PLCO_UnitTypeSet::Destroy(myTypes);
			Fixture::TearDown();
			QI_Time::ourCurrentTime = 0.0f;
		}

		// Recording parts for someBlocks; the unit made before goes first.
		PLG_RecordingParasites& Record(const Lines& someBlocks)
		{
			myUnit.reset();
			myParts.reset();
			myParts.emplace(someBlocks);
			return *myParts;
		}

		// The unit, or null when it cannot be made.
		PLG_Unit* Make(const char* aTypeName)
		{
			PLG_Unit::CreateArgs args;
			args.myUnitId = 7;
			args.myType = myTypes->GetUnitTypeByName(aTypeName);
			EXPECT_NE(args.myType, nullptr) << aTypeName;
			myUnit.reset(PLG_Unit::Create(0, myServices, args));
			return myUnit.get();
		}

		// The journal's lines since the last call.
		Lines Take(PLG_RecordingParasites& aParts)
		{
			Lines lines;
			lines.swap(aParts.myJournal);
			return lines;
		}

		PLCO_DemoHarborMission myHarbor;
		PLCO_UnitTypeSet* myTypes = nullptr;
		PLG_Unit::Services myServices;
		// The parts' journal outlives the unit.
		std::optional<PLG_RecordingParasites> myParts;
		std::unique_ptr<PLG_Unit> myUnit;
	};

	Lines ForEachPart(const std::string& aCall) { return {"Seer " + aCall, "Death " + aCall, "Landable " + aCall}; }
}

// The kite copter's blocks: CopterMover, Container, Seer, Death, Landable and
// an engine sound source, which makes no part.
TEST_F(PLG_UnitPartsTest, ADemoUnitsPartsComeInDataOrderAndHearUpdateKillAndRestoreInThatOrder)
{
	PLG_RecordingParasites& parts = Record({"Seer", "Death", "Landable"});
	PLG_Unit* unit = Make("kiteCopter");
	ASSERT_NE(unit, nullptr) << AllLines();
	const std::string id = std::to_string(unit->GetInstanceId());
	EXPECT_EQ(Take(parts), (Lines{"Seer made " + id, "Death made " + id, "Landable made " + id, "Seer OnUnitInit true",
							   "Death OnUnitInit true", "Landable OnUnitInit true"}));
	// The copter's own mover and container parts come first, in data order.
	ASSERT_EQ(unit->GetParasites().Count(), 5);
	EXPECT_EQ(unit->myMover, unit->GetParasites()[0]);
	EXPECT_EQ(PLG_Mover::Of(*unit), unit->myMover);
	EXPECT_EQ(unit->myContainer, unit->GetParasites()[1]);
	EXPECT_EQ(unit->mySeer, unit->GetParasites()[2]);

	char unknown[96];
	std::snprintf(unknown, sizeof(unknown), "PLG_Unit::Infest(): unit 7: entry of type 0x%08x makes no part, skipped",
		QC_HashString("EngineSoundSource"));
	EXPECT_EQ(CountLines(unknown), 1) << AllLines();

	EXPECT_EQ(unit->Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(Take(parts), ForEachPart("Update"));

	unit->EnterKilledState();
	EXPECT_EQ(unit->GetLifeState(), PLG_Unit::DEAD);
	EXPECT_EQ(Take(parts), ForEachPart("OnUnitKilled"));
	// A destroyed unit is told once and its parts stand still.
	unit->EnterKilledState();
	EXPECT_EQ(unit->Update(), PLG_Unit::DEAD);
	EXPECT_EQ(Take(parts), Lines{});

	unit->EnterRestoredState();
	EXPECT_EQ(unit->GetLifeState(), PLG_Unit::ALIVE);
	EXPECT_EQ(Take(parts), ForEachPart("OnUnitRestored"));
	EXPECT_EQ(unit->Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(Take(parts), ForEachPart("Update"));

	myUnit.reset();
	EXPECT_EQ(Take(parts), (Lines{"Landable deleted", "Death deleted", "Seer deleted"}));
}

// The demo types are the fixture kit of every later unit scenario: together
// they name every block of the part table (but "SupportMoverAir", which no
// unit mover serves), belong to both sides (faction values 1 and 3; the
// machine gunners to none),
// and each of them can be made.
TEST_F(PLG_UnitPartsTest, TheDemoTypesOfBothTeamsNameEveryPartBlockAndEachCanBeMade)
{
	const char* const blocks[] = {"Squad", "AmphibiousTankMover", "TankMover", "InfantryMover", "PythonMover", "VehicleMover",
		"SteeringMover", "CopterMover", "MultipleShooter", "NonShooter", "Container", "Containable", "CPC_Containable", "Seer",
		"Stealth", "BridgeLayer", "ZoneCapturer", "Regenerator", "Blower", "BlowerTrigger", "Repairer", "Resident", "Armor",
		"Death", "SelfDestruct", "Landable", "ControlPointContainer", "DirectFireMode_Parasite", "SpecialAbility"};
	std::set<u32> named;
	std::set<s32> teams;
	ASSERT_GE(myTypes->GetCount(), 12);
	for (s32 i = 0; i < myTypes->GetCount(); ++i)
	{
		const PLCO_UnitType* type = myTypes->GetUnitTypeByIndex(i);
		ASSERT_NE(type, nullptr) << i;
		teams.insert(type->GetTeam());
		for (u32 k = 0; k < Ice::GetNumMembers(type->GetParasites(), true); ++k)
			named.insert(Ice::GetType(Ice::GetMemberAtIndex(type->GetParasites(), k)));
	}
	for (const char* block : blocks)
		EXPECT_EQ(named.count(QC_HashString(block)), 1u) << block;
	EXPECT_EQ(teams, (std::set<s32>{0, 1, 3}));

	for (s32 i = 0; i < myTypes->GetCount(); ++i)
	{
		SCOPED_TRACE(i);
		PLG_Unit::CreateArgs args;
		args.myUnitId = 7;
		args.myType = myTypes->GetUnitTypeByIndex(i);
		myUnit.reset(PLG_Unit::Create(0, myServices, args));
		EXPECT_NE(myUnit, nullptr) << AllLines();
	}
	EXPECT_EQ(CountLines("PLG_Unit::Init(): failed to infest"), 0) << AllLines();
}

TEST_F(PLG_UnitPartsTest, AUnitDisabledFor12AndAHalfSecondsShiftsEachPartsTimesBy12AndAHalf)
{
	PLG_RecordingParasites& parts = Record({"Seer", "Death", "Landable"});
	PLG_Unit* unit = Make("kiteCopter");
	ASSERT_NE(unit, nullptr) << AllLines();
	(void)Take(parts);
	unit->Freeze();
	QI_Time::ourCurrentTime = 112.5f;
	EXPECT_EQ(unit->Update(), PLG_Unit::ALIVE);
	EXPECT_EQ(Take(parts), Lines{});
	unit->Unfreeze();
	EXPECT_EQ(Take(parts), ForEachPart("ShiftTimes 12.5"));
	// Enabling a unit that is not disabled shifts nothing.
	unit->Unfreeze();
	EXPECT_EQ(Take(parts), Lines{});
}

TEST_F(PLG_UnitPartsTest, APartThatKillsOrFailsItsUnitKeepsThePartsBehindItFromUpdating)
{
	struct Case
	{
		const char* myName;
		bool myKillFlag;
		s32 myResult;
		Lines myJournal;
	};
	const Case cases[] = {
		{"kill", true, PLG_Unit::DEAD,
			{"Seer Update", "Death Update", "Seer OnUnitKilled", "Death OnUnitKilled", "Landable OnUnitKilled"}},
		{"error", false, PLG_Unit::UPDATE_FAILED, {"Seer Update", "Death Update"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLG_RecordingParasites& parts = Record({"Seer", "Death", "Landable"});
		(c.myKillFlag ? parts.myKillingBlock : parts.myErrorBlock) = "Death";
		PLG_Unit* unit = Make("kiteCopter");
		ASSERT_NE(unit, nullptr) << AllLines();
		(void)Take(parts);
		EXPECT_EQ(unit->Update(), c.myResult);
		EXPECT_EQ(Take(parts), c.myJournal);
	}
}

TEST_F(PLG_UnitPartsTest, APartThatCannotBeMadeFailsTheUnitAndThePartsMadeGoLastFirst)
{
	struct Case
	{
		const char* myFailingBlock;
		const char* myMessage;
		Lines myJournal;
	};
	const Case cases[] = {
		{"Landable", "PLG_Unit::Infest(): failed to create LANDABLE", {"Seer", "Death", "Death deleted", "Seer deleted"}},
		{"Death", "PLG_Unit::Infest(): failed to create DEATH", {"Seer", "Seer deleted"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myFailingBlock);
		myLog.emplace();
		PLG_RecordingParasites& parts = Record({"Seer", "Death", "Landable"});
		parts.myFailingBlock = c.myFailingBlock;
		EXPECT_EQ(Make("kiteCopter"), nullptr);
		Lines journal = Take(parts);
		// Only the block names of the "made" lines: the instance ids vary.
		for (std::string& line : journal)
		{
			if (line.find(" made ") != std::string::npos)
				line.erase(line.find(' '));
		}
		EXPECT_EQ(journal, c.myJournal);
		EXPECT_EQ(CountLines(c.myMessage), 1) << AllLines();
		const std::string failure = "PLG_Unit::Init(): failed to infest unit 7 of type " +
			std::to_string(s32(myTypes->GetUnitTypeByName("kiteCopter")->GetNameHash()));
		EXPECT_EQ(CountLines(failure), 1) << AllLines();
	}
}

// Part lists written here and compiled by the data loader: a refused mover
// and a second weapon set, on a unit whose own parts are not registered.
TEST_F(PLG_UnitPartsTest, SupportMoverAirIsRefusedAndASecondWeaponSetIsSkipped)
{
	// The harbor's data folder is the working folder.
	TestTempFolder::Write("unitparttypes.zadiv",
		"CLASS Death\n{\n\tTEXT myExplosion\n}\n"
		"CLASS Landable\n{\n}\n"
		"CLASS SupportMoverAir\n{\n\tDECIMAL mySpeed\n}\n"
		"CLASS MultipleShooter\n{\n\tNUMBER myKey\n}\n"
		"SCRIPTCLASS UnitPartList\n{\n\tDeath\n\tLandable\n\tSupportMoverAir\n\tMultipleShooter\n}\n");
	TestTempFolder::Write("unitparts.zadiv",
		"INCLUDE unitparttypes.zadiv\n"
		"UnitPartList withSupportMover\n{\n\tDeath\n\t{\n\t\tmyExplosion a\n\t}\n"
		"\tSupportMoverAir\n\t{\n\t\tmySpeed 9.0\n\t}\n\tLandable\n\t{\n\t}\n}\n"
		"UnitPartList withTwoWeaponSets\n{\n\tMultipleShooter\n\t{\n\t\tmyKey 1\n\t}\n"
		"\tMultipleShooter\n\t{\n\t\tmyKey 2\n\t}\n}\n");
	IceOwner lists(Ice::Create("unitparts.ice"));
	ASSERT_NE(lists.Get(), nullptr) << AllLines();
	PLG_RecordingParasites& parts = Record({"Death", "Landable", "MultipleShooter"});
	PLG_Unit* unit = Make("lighthouseBeacon");
	ASSERT_NE(unit, nullptr) << AllLines();
	// The beacon's own seer.
	ASSERT_EQ(unit->GetParasites().Count(), 1);

	EXPECT_FALSE(unit->Infest(Ice::GetMember(lists.Get(), "withSupportMover", Ice::FAIL_LOG), 5));
	EXPECT_EQ(CountLines("PLG_Unit::Infest(): failed to create CopterMover"), 1) << AllLines();
	EXPECT_EQ(Take(parts), Lines{"Death made 5"});
	EXPECT_EQ(unit->myMover, nullptr);
	EXPECT_EQ(PLG_Mover::Of(*unit), nullptr);
	EXPECT_FALSE(PLG_UnitParasiteRegistry::Register("SupportMoverAir", nullptr));

	EXPECT_TRUE(unit->Infest(Ice::GetMember(lists.Get(), "withTwoWeaponSets", Ice::FAIL_LOG), 5));
	EXPECT_EQ(Take(parts), Lines{"MultipleShooter made 5"});
	ASSERT_EQ(unit->GetParasites().Count(), 3);
	EXPECT_EQ(unit->myShooter, unit->GetParasites()[2]);
}
