// The capture-point functions of tvn.game: command and perimeter points made
// from the harbor mission's entries, their owners and active flags, and the
// fortification points of the warehouse's perimeter point with the
// structure a script puts on them and takes away.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "PLG_Unit.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_PerimeterPoint.h"

namespace
{
	// The tests share one layout made by script calls in SetUp: two command points with a
	// perimeter point each, and two fortification points at the warehouse. They change it with
	// further expressions and read the outcome from the expression's text, from the objects in the
	// current container and from the players' lines. Perimeter and Level look their object up on
	// each use, so no test keeps a point's address across script calls. SetUp clears the lines
	// left by the creation, so counts in a test start at zero.
	const s32 locWarehouse = static_cast<s32>(QC_HashString("cpWarehouse"));

	class TVNG_QPycPointsTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			ASSERT_TRUE(StartGame()) << myLog.Joined();
			// The order is needed: a perimeter point names an existing command point, and a
			// fortification point names both. Run gives back the error text, so an empty string
			// means that all the statements ran.
			ASSERT_EQ(Run("CreateCommandPointEx('cpWarehouse', 0, 0)\nCreatePerimeterPointEx('cpWarehouse', 'cpWarehouse')\n"
						  "CreateCommandPointEx('cpBreakwater', 0, 0)\nCreatePerimeterPointEx('cpBreakwater', 'cpBreakwater')\n"
						  "CreateFortificationPointEx('fortWarehouseNest', 'cpWarehouse', 'cpWarehouse')\n"
						  "CreateFortificationPointEx('fortWarehousePit', 'cpWarehouse', 'cpWarehouse')\n"),
				"")
				<< myLog.Joined();
			ClearLines();
		}

		// Dereferences the result at once, so it may only be used after SetUp has made the
		// warehouse's point.
		TVNG_PerimeterPoint& Perimeter() { return *TVNG_CommandPointContainer::GetCurrent()->FindPerimeterPoint(locWarehouse); }
		// Searches by level, as a point's place in the list need not be its level. When no level
		// matches it returns the first point, so a wrong level yields a point of another level and
		// no error.
		TVNG_FortificationPoint& Level(s32 aLevel)
		{
			for (s32 i = 0; i < Perimeter().GetNumFortificationPoints(); ++i)
			{
				if (Perimeter().GetFortificationPoint(i)->GetLevel() == aLevel)
					return *Perimeter().GetFortificationPoint(i);
			}
			return *Perimeter().GetFortificationPoint(0);
		}
	};

	TEST_F(TVNG_QPycPointsTest, UnknownNamesAndLevelsRaiseTheirErrors)
	{
		// An unknown name gives -1 when the owner is read but raises when it is set. The perimeter
		// point is looked up at the named command point: cpBreakwater exists, yet counts as not
		// defined at cpWarehouse. A level of -1 is printed unsigned, as 4294967295.
		const TVNG_ScriptCase cases[] = {
			{"GetCommandPointOwner('nowhere')", "-1"},
			{"SetCommandPointOwner('nowhere', 1)", "Exception: CommandPoint (nowhere) doesn't exist."},
			{"SetCommandPointActive('nowhere', 1)", "ValueError: Can't set active state on non-existing Command point"},
			{"CreateCommandPointEx('noEntry', 0, 0)", "Exception: CommandPoint (noEntry) doesn't exist. Check your zadiv."},
			{"CreatePerimeterPointEx('cpWarehouse', 'cpWarehouse')", "ValueError: CommandPoint 'cpWarehouse' already have a PerimeterPoint 'cpWarehouse'"},
			{"CreateFortificationPointEx('noFort', 'cpWarehouse', 'cpWarehouse')", "Exception: Fortification point noFort not defined"},
			{"CreateFortificationPointEx('fortBreakwaterNest', 'cpWarehouse', 'noPoint')", "Exception: Command point noPoint not defined"},
			{"CreateFortificationPointEx('fortBreakwaterNest', 'cpBreakwater', 'cpWarehouse')", "Exception: Perimeter point cpBreakwater not defined"},
			{"CreateFortificationPointEx('fortWarehouseNest', 'cpWarehouse', 'cpWarehouse')", "Exception: Could not create fortification point fortWarehouseNest"},
			{"FreezeFortifications('nowhere', 1)", "Exception: Found no PerimeterPoint with name nowhere"},
			{"SetFortificationLevel('nowhere', 1, 1)", "Exception: Perimeter point nowhere not defined"},
			{"SetFortificationLevel('cpWarehouse', 3, 1)", "Exception: Invalid fortification point with level 3"},
			{"RemoveFortification('cpWarehouse', -1, 1)", "Exception: Invalid fortification point with level 4294967295"},
			{"RemoveFortification('cpWarehouse', 1, 1)", "Exception: Could not unfortify with level 1"},
			{"CheckFortificationLevel('nowhere', 1, 1)", "Exception: Perimeter point nowhere not defined"},
			{"SetFortificationLevel('cpWarehouse', 'one', 1)", "TypeError: 'str' object cannot be interpreted as an integer"},
		};
		ExpectCases(cases);
		// Still the two points of SetUp: the refused creations left none behind.
		EXPECT_EQ(TVNG_CommandPointContainer::GetCurrent()->GetCount(), 2);
	}

	TEST_F(TVNG_QPycPointsTest, AnOwnerAndAnActiveFlagReachEveryPlayer)
	{
		// Creating an existing point again answers True but leaves its owner at 0 in spite of the
		// 2 passed here.
		EXPECT_EQ(Text("CreateCommandPointEx('cpWarehouse', 2, 0), GetCommandPointOwner('cpWarehouse')"), "(True, 0)");
		EXPECT_EQ(Text("SetCommandPointOwner('cpWarehouse', 2), GetCommandPointOwner('cpWarehouse')"), "(True, 2)");
		// The perimeter point follows the owner of its command point.
		EXPECT_EQ(Perimeter().GetTeam(), 2);
		EXPECT_EQ(Text("SetCommandPointActive('cpWarehouse', 0)"), "True");
		EXPECT_FALSE(TVNG_CommandPointContainer::GetCurrent()->FindCommandPoint(locWarehouse)->IsActive());
		for (u32 slot = 0; slot < 3; ++slot)
		{
			const std::vector<std::string>& lines = Player(slot).myLines;
			const std::string prefix = "[slot " + std::to_string(slot) + "] ";
			// The whole line has to match, with the id printed as a signed number.
			EXPECT_NE(std::find(lines.begin(), lines.end(), prefix + "SetPerimeterPointOwner(" + std::to_string(locWarehouse) + ", 2)"), lines.end());
			EXPECT_NE(std::find(lines.begin(), lines.end(), prefix + "SetCommandPointActive(" + std::to_string(locWarehouse) + ", false)"), lines.end());
		}
	}

	TEST_F(TVNG_QPycPointsTest, AScriptFortifiesALevelOnceAndTakesTheStructureAway)
	{
		ASSERT_EQ(Text("SetCommandPointOwner('cpWarehouse', 1)"), "True");
		EXPECT_EQ(Text("CheckFortificationLevel('cpWarehouse', 1, 1)"), "False");
		ASSERT_EQ(Text("SetFortificationLevel('cpWarehouse', 1, 1)"), "True") << myLog.Joined();
		const PLG_Unit* structure = Level(1).GetUnit();
		ASSERT_NE(structure, nullptr);
		EXPECT_EQ(structure->GetTeam(), 1);
		EXPECT_EQ(Player(0).Count("StartCNMH_Arrival(" + std::to_string(Level(1).GetId()) + ", 1)"), 1);
		// The check is true only for the level and team that were fortified, and a level that has
		// its structure refuses a second one.
		const TVNG_ScriptCase fortified[] = {
			{"CheckFortificationLevel('cpWarehouse', 1, 1)", "True"},
			{"CheckFortificationLevel('cpWarehouse', 1, 2)", "False"},
			{"CheckFortificationLevel('cpWarehouse', 2, 1)", "False"},
			{"SetFortificationLevel('cpWarehouse', 1, 1)", "Exception: Could not fortify with level 1"},
		};
		ExpectCases(fortified);

		// Copied before the removal, because the unit must not be read through the pointer once it
		// is gone.
		const u16 unitId = structure->GetUnitId();
		EXPECT_EQ(Text("RemoveFortification('cpWarehouse', 1, 0)"), "True");
		EXPECT_EQ(myGame->GetUnits().GetUnitSlots()[unitId], nullptr);
		// Both ends of the link have to be cleared, the game's unit slot and the id kept by the
		// point.
		EXPECT_EQ(Level(1).GetUnitId(), TVNG_FortificationPoint::NO_UNIT_ID);
		EXPECT_EQ(Text("CheckFortificationLevel('cpWarehouse', 1, 1)"), "False");
	}

	TEST_F(TVNG_QPycPointsTest, AFrozenPerimeterPointFortifiesWithoutTellingThePlayers)
	{
		ASSERT_EQ(Text("FreezeFortifications('cpWarehouse', 1)"), "True");
		EXPECT_TRUE(Perimeter().AreFortificationsFrozen());
		ASSERT_EQ(Text("SetFortificationLevel('cpWarehouse', 1, 1)"), "True");
		EXPECT_NE(Level(1).GetUnit(), nullptr);
		// The same call on a perimeter point that is not frozen gives one such line, so freezing
		// silences the message and not the building.
		EXPECT_EQ(Player(0).Count("StartCNMH_Arrival("), 0);
		EXPECT_EQ(Text("FreezeFortifications('cpWarehouse', 0)"), "True");
		EXPECT_FALSE(Perimeter().AreFortificationsFrozen());
	}
}
