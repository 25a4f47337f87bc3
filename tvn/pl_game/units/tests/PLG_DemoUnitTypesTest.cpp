// The demo content's unit types as the game uses them: each moves with its
// own mover across the harbor at its own speed, and a match does not start
// on a unit type whose block makes no part.
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Hash.h"

#include "PLG_HarborMatchTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	f32 locDemoFlatDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}

	struct MoveCase
	{
		const char* myType;
		// The "mySpeed" of its mover block.
		f32 mySpeed;
	};

	// Every unit type of the demo harbor that moves; the others stand
	// (lighthouseBeacon, pierGun, pierMortarPit) or are moved by the server
	// script (duneDrone).
	const MoveCase locMovers[] = {
		{"pierRifles", 4.5f}, {"dockEngineers", 4.0f}, {"tideRunner", 11.0f}, {"breakwaterTank", 5.5f}, {"gullCopter", 16.0f},
		{"duneRifles", 4.5f}, {"duneMachineGunners", 4.5f}, {"duneMortar", 3.5f}, {"sandCrawler", 9.0f}, {"kiteCopter", 15.0f}, {"pierSquad", 4.5f},
		{"tideLayer", 4.5f}, {"duneSapper", 6.0f}, {"duneHalftrack", 10.0f}, {"pierMarksmen", 4.5f}, {"pierFlareTeam", 4.5f},
		{"duneMarksmen", 4.5f}, {"quayTank", 6.0f}, {"duneTank", 6.0f}, {"duneHowitzer", 7.0f},
	};
	const char* const locStanding[] = {"lighthouseBeacon", "pierGun", "pierMortarPit", "duneDrone"};

	// Open ground south of the harbor basin: 80 m north.
	const QC_Vector3f locFrom(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locTo(300.0f, 0.0f, 380.0f);
	constexpr f32 locStep = 0.25f;

	class PLG_DemoUnitTypesTest : public PLG_HarborMatchTest
	{
	};
}

// Each moving unit type, alone in a new match, is ordered 80 m north at its
// own speed (0): its mover carries it there step by step, no step further
// than its speed allows, and it arrives within twice the time its speed
// needs plus 10 s for turning and speeding up. A unit that creeps (a mover
// without turning values), moves at 1 m/s or jumps fails.
TEST_F(PLG_DemoUnitTypesTest, EveryMovingUnitTypeCrossesTheHarborWithItsOwnMoverAtItsOwnSpeed)
{
	// The table covers every unit type of the mission.
	for (s32 i = 0; i < myTypes->GetCount(); ++i)
	{
		const PLCO_UnitType* type = myTypes->GetUnitTypeByIndex(i);
		if (!type)
			continue;
		const bool listedFlag = std::any_of(std::begin(locMovers), std::end(locMovers),
									[type](const MoveCase& aCase) { return QC_HashString(aCase.myType) == type->GetNameHash(); }) ||
			std::any_of(std::begin(locStanding), std::end(locStanding),
				[type](const char* aName) { return QC_HashString(aName) == type->GetNameHash(); });
		EXPECT_TRUE(listedFlag) << "unit type 0x" << std::hex << type->GetNameHash() << " is in no table";
	}
	for (const MoveCase& moveCase : locMovers)
	{
		SCOPED_TRACE(moveCase.myType);
		ASSERT_TRUE(MakeMatch(false));
		PLG_Unit* unit = Spawn(moveCase.myType, locFrom, 1, false);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		const PLG_Mover* mover = PLG_Mover::Of(*unit);
		ASSERT_NE(mover, nullptr);
		const f32 speed = mover->GetBaseSpeed();
		EXPECT_FLOAT_EQ(speed, moveCase.mySpeed);
		ASSERT_GT(speed, 0.0f);
		const u16 id = static_cast<u16>(unit->GetUnitId());
		ASSERT_TRUE(myGame->MoveToPosition(myLinePlayers[0].get(), id, locTo.x, 0.0f, locTo.z, 100.0f, 0.0f, false, 0));
		const f32 distance = locDemoFlatDistance(locFrom, locTo);
		const s32 maxSteps = static_cast<s32>((2.0f * distance / speed + 10.0f) / locStep);
		QC_Vector3f last = *unit->GetPosition();
		f32 longestStep = 0.0f;
		s32 movingSteps = 0;
		s32 steps = 0;
		for (; steps < maxSteps && mover->IsMoving(); ++steps)
		{
			Step(locStep);
			const f32 moved = locDemoFlatDistance(last, *unit->GetPosition());
			longestStep = std::max(longestStep, moved);
			movingSteps += moved > 0.001f ? 1 : 0;
			last = *unit->GetPosition();
		}
		EXPECT_FALSE(mover->IsMoving()) << "still moving after " << steps * locStep << " s at " << last.x << ", " << last.z;
		EXPECT_LT(locDemoFlatDistance(last, locTo), unit->GetRadius() + 3.0f) << last.x << ", " << last.z;
		EXPECT_LE(longestStep, speed * locStep * 1.05f + 0.01f);
		EXPECT_GE(movingSteps, static_cast<s32>(0.9f * distance / (speed * locStep)));
	}
}

// A block of a unit type's parts list that makes no part and that no other
// reader takes (here a rifle squad's weapon given as a bare straight shooter
// instead of inside a multiple shooter, which would leave the squad
// unarmed) stops the match start, naming the type and the block.
TEST_F(PLG_GameTest, AMatchDoesNotStartOnAUnitTypeBlockThatMakesNoPart)
{
	const std::string path = myFolder.Path() + "/data/maps/harbor/agenttypes.zadiv";
	std::string text;
	{
		std::ifstream in(path);
		std::stringstream buffer;
		buffer << in.rdbuf();
		text = buffer.str();
	}
	const std::size_t type = text.find("AgentType duneRifles\n");
	ASSERT_NE(type, std::string::npos);
	const std::size_t block = text.find("\t\t\tMultipleShooter\n", type);
	ASSERT_NE(block, std::string::npos);
	text.replace(block + 3, std::string("MultipleShooter").size(), "StraightShooter");
	{
		std::ofstream out(path, std::ios::trunc);
		out << text;
	}
	LoadUnitTypes();
	EXPECT_EQ(MakeGame(false), nullptr);
	char line[128];
	std::snprintf(line, sizeof(line), "unit type 0x%08x: entry of type 0x%08x makes no part", QC_HashString("duneRifles"),
		QC_HashString("StraightShooter"));
	EXPECT_NE(myLog.Joined().find(line), std::string::npos) << myLog.Joined();
}
