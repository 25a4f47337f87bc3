// The small unit parts on harbor units: the sapper's self-destruction, the
// non-shooter's weapon heading, the copter's landing marker and the
// halftrack's repairs and its report as a unit any player may take under
// direct fire.
#include "PLCO_UnitType.h"
#include "PLG_GameTestSupport.h"
#include "PLG_Repair.h"
#include "PLG_SmallParasites.h"
#include "PLG_Unit.h"

namespace
{
	class PLG_SmallParasitesTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		}
		PLG_Unit* Make(const char* aType)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
			args.myType = myTypes->GetUnitTypeByName(aType);
			args.myPosition.Set(300.0f, 0.0f, 300.0f);
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << aType << myLog.Joined();
			return unit;
		}
		template <typename Part>
		static Part* PartOf(const PLG_Unit& aUnit)
		{
			for (PLG_UnitParasite* part : aUnit.GetParasites())
			{
				if (Part* found = dynamic_cast<Part*>(part))
					return found;
			}
			return nullptr;
		}
	};
}

TEST_F(PLG_SmallParasitesTest, ASelfDestructingUnitDiesOnceItsTimeIsUp)
{
	QI_Time::ourCurrentTime = 10.0f;
	PLG_Unit* sapper = Make("duneSapper");
	ASSERT_NE(sapper, nullptr);
	PLG_SelfDestruct* part = PartOf<PLG_SelfDestruct>(*sapper);
	ASSERT_NE(part, nullptr);
	EXPECT_FLOAT_EQ(part->GetTimeOfDeath(), 610.0f);
	QI_Time::ourCurrentTime = 609.0f;
	EXPECT_TRUE(part->Update());
	EXPECT_TRUE(sapper->IsAlive());
	QI_Time::ourCurrentTime = 610.0f;
	EXPECT_TRUE(part->Update());
	EXPECT_FALSE(sapper->IsAlive());

	// No time to live: the first update.
	PLG_Unit* other = Make("duneSapper");
	ASSERT_NE(other, nullptr);
	PLG_SelfDestruct instant(other, 0.0f);
	EXPECT_TRUE(instant.Update());
	EXPECT_FALSE(other->IsAlive());
}

TEST_F(PLG_SmallParasitesTest, ANonShooterKeepsItsWeaponOnItsBodyHeadingAndTheCopterIsLandable)
{
	PLG_Unit* unit = Make("duneRifles");
	ASSERT_NE(unit, nullptr);
	unit->myBodyHeading = 2.0f;
	unit->myLookHeading = 0.5f;
	unit->myLookPitch = 0.3f;
	PLG_NonShooter part(unit);
	EXPECT_TRUE(part.Update());
	EXPECT_FLOAT_EQ(unit->myLookHeading, 2.0f);
	EXPECT_FLOAT_EQ(unit->myLookPitch, 0.0f);

	PLG_Unit* copter = Make("kiteCopter");
	ASSERT_NE(copter, nullptr);
	EXPECT_NE(PartOf<PLG_Landable>(*copter), nullptr);
}

TEST_F(PLG_SmallParasitesTest, ARepairerTakesADamagedAlliedVehicleAndRepairsItToFullHealthByInterval)
{
	QI_Time::ourCurrentTime = 10.0f;
	PLG_Unit* repairer = Make("duneHalftrack");
	PLG_Unit* rifles = Make("duneRifles");
	PLG_Unit* damaged = Make("duneHalftrack");
	ASSERT_TRUE(repairer && rifles && damaged);
	for (PLG_Unit* unit : {repairer, rifles, damaged})
		unit->SetTeam(2);
	PLG_Repair* part = PartOf<PLG_Repair>(*repairer);
	ASSERT_NE(part, nullptr);
	ASSERT_EQ(repairer->GetOrderRepairer(), part);
	rifles->myHealth = 10;
	const s32 full = damaged->GetType()->GetHealth();
	damaged->myHealth = full - 12;
	// Its own damaged partner: refused as itself; infantry it may not
	// repair; the damaged vehicle is taken.
	EXPECT_FALSE(part->SetTarget(repairer, false));
	EXPECT_FALSE(part->SetTarget(rifles, false));
	PLG_UnitRelation& relations = myGame->GetUnitRelations();
	EXPECT_TRUE(part->Update());
	EXPECT_EQ(relations.GetRelatedUnit(PLG_UnitRelation::RepairOrdered, nullptr, repairer), damaged);
	EXPECT_EQ(relations.GetRelatedUnit(PLG_UnitRelation::Repairing, nullptr, repairer), damaged);
	EXPECT_EQ(damaged->GetHealth(), full - 4);
	EXPECT_FLOAT_EQ(part->GetNextRepairTime(), 12.0f);

	// Nothing before the interval has passed; then full health ends it.
	QI_Time::ourCurrentTime = 11.0f;
	EXPECT_TRUE(part->Update());
	EXPECT_EQ(damaged->GetHealth(), full - 4);
	QI_Time::ourCurrentTime = 12.5f;
	EXPECT_TRUE(part->Update());
	EXPECT_EQ(damaged->GetHealth(), full);
	EXPECT_EQ(relations.GetRelatedUnit(PLG_UnitRelation::RepairOrdered, nullptr, repairer), nullptr);
	EXPECT_EQ(relations.GetRelatedUnit(PLG_UnitRelation::Repairing, nullptr, repairer), nullptr);
	// A unit at full health is refused; so is another team's.
	EXPECT_FALSE(part->SetTarget(damaged, false));
	damaged->myHealth = full - 1;
	damaged->SetTeam(1);
	EXPECT_FALSE(part->SetTarget(damaged, true));
}

// A repair under way at a save goes on at its pace after the load: nothing
// before the next repair time, the next health step once it has passed.
TEST_F(PLG_SmallParasitesTest, ARepairUnderWayKeepsItsNextRepairTimeOverASave)
{
	QI_Time::ourCurrentTime = 10.0f;
	PLG_Unit* repairer = Make("duneHalftrack");
	PLG_Unit* damaged = Make("duneHalftrack");
	ASSERT_TRUE(repairer && damaged);
	repairer->SetTeam(2);
	damaged->SetTeam(2);
	const s32 full = damaged->GetType()->GetHealth();
	damaged->myHealth = full - 12;
	// The repairer takes up the damaged vehicle itself.
	ASSERT_TRUE(PartOf<PLG_Repair>(*repairer)->Update());
	ASSERT_EQ(damaged->GetHealth(), full - 4);
	const u16 repairerId = repairer->GetUnitId();
	const u16 damagedId = damaged->GetUnitId();
	QI_Time::ourCurrentTime = 11.0f;
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	QI_Time::ourCurrentTime = 11.0f;
	PLG_Unit* loadedRepairer = myGame->GetUnits().GetUnit(repairerId);
	PLG_Unit* loadedDamaged = myGame->GetUnits().GetUnit(damagedId);
	ASSERT_TRUE(loadedRepairer && loadedDamaged);
	PLG_Repair* part = PartOf<PLG_Repair>(*loadedRepairer);
	ASSERT_NE(part, nullptr);
	EXPECT_FLOAT_EQ(part->GetNextRepairTime(), 12.0f);
	QI_Time::ourCurrentTime = 11.5f;
	EXPECT_TRUE(part->Update());
	EXPECT_EQ(loadedDamaged->GetHealth(), full - 4);
	QI_Time::ourCurrentTime = 12.5f;
	EXPECT_TRUE(part->Update());
	EXPECT_EQ(loadedDamaged->GetHealth(), full);
}

// The script's half-track (a direct-fire part) takes any player as its
// direct-fire controller, so each player hears it created as handed to him: the creation's direct-fire slot is his own. The script's
// rifles, without the part, are handed to no one (255).
TEST_F(PLG_SmallParasitesTest, TheScriptsDirectFireUnitIsReportedAsHandedToEachPlayer)
{
	PLG_RecordingPlayer& first = JoinWithLines(0);
	PLG_RecordingPlayer& second = JoinWithLines(3);
	const PLG_Unit* halftrack = Make("duneHalftrack");
	const PLG_Unit* rifles = Make("duneRifles");
	ASSERT_TRUE(halftrack && rifles);
	// The creation's direct-fire slot (its 16th value) as the player heard it.
	auto slotOf = [](const PLG_RecordingPlayer& aPlayer, u16 aUnit) -> std::string {
		for (const std::string& line : aPlayer.myLines)
		{
			const size_t open = line.find("UnitCreate(");
			if (open == std::string::npos)
				continue;
			std::vector<std::string> values;
			size_t at = open + 11;
			for (size_t comma; (comma = line.find(", ", at)) != std::string::npos; at = comma + 2)
				values.push_back(line.substr(at, comma - at));
			if (values.size() >= 16 && values[3] == std::to_string(aUnit))
				return values[15];
		}
		return "no creation";
	};
	EXPECT_EQ(slotOf(first, halftrack->GetUnitId()), "0") << ::testing::PrintToString(first.myLines);
	EXPECT_EQ(slotOf(second, halftrack->GetUnitId()), "3");
	EXPECT_EQ(slotOf(first, rifles->GetUnitId()), "255");
	EXPECT_EQ(slotOf(second, rifles->GetUnitId()), "255");
}
