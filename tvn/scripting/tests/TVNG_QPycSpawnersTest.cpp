// The spawner and zone functions of tvn.game: free drops for a script and
// for players, the players' drop zones and approach directions, and the
// single-player mission's deployment zones named by their keys.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Spawner.h"
#include "QC_Hash.h"
#include "TVNO_DeploymentZoneManager.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Script expressions drive the spawners, and the tests check the spawner objects in the player
	// records and the lines the players recorded. A record holds the player's own spawner, which
	// the drop zone functions read and turn, and a list of script spawners, which
	// CreateUnitsWithSpawner fills. The script's player 1 is slot 0, and the number 0 stands for
	// the script's own record at SCRIPT_SLOT. SetUp creates the image factory before the game and
	// then defines the script names and the position module that the expressions rely on.
	class TVNG_QPycSpawnersTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			// The deployment zones' masks are images.
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(StartGame()) << myLog.Joined();
			// Names defined by Run stay known to later expressions, so the tests can use V, rifles
			// and dune.
			ASSERT_EQ(Run("import tvn.common, tvn.common.math\nV = tvn.common.math.Vector3\n"
						  "rifles = tvn.common.StringToInt('pierRifles')\ndune = tvn.common.StringToInt('duneRifles')\n"),
				"");
			// The game scripts' positions print their coordinates.
			ASSERT_EQ(Run("import sys, types\nposition = types.ModuleType('position')\n"
						  "class Position(object):\n"
						  "    def __init__(self, x, y, z): self.text = '(%g, %g, %g)' % (x, y, z)\n"
						  "    def __repr__(self): return self.text\n"
						  "position.Position = Position\nsys.modules['position'] = position\n"),
				"");
		}
		// Goes in the reverse order of SetUp: the zones, whose masks are images, before the image
		// factory, and the base fixture last.
		void TearDown() override
		{
			TVNO_DeploymentZoneManager::DestroyInstance();
			QC_ImageFactory::Destroy();
			TVNG_ScriptFunctionsTest::TearDown();
		}

		// The slot must have a record, as the result is dereferenced at once.
		PLG_Player& Record(u32 aSlot) { return *myGame->GetPlayers().GetPlayerRecord(aSlot); }
		// The drop position of the slot's own spawner as the test's Position
		// prints it.
		std::string Position(u32 aSlot)
		{
			const f32* position = Record(aSlot).GetSpawner().GetSpawnPosition();
			char text[96];
			// Uses the same %g as the Python class, so both sides round alike. The brackets are
			// left to the caller, and three such numbers fit well within 96 characters.
			std::snprintf(text, sizeof(text), "%g, %g, %g", position[0], position[1], position[2]);
			return text;
		}
	};

	TEST_F(TVNG_QPycSpawnersTest, ADropIsAnnouncedToItsTeamAndLandsFree)
	{
		// Read before the drop, so that an unchanged value afterwards shows that it cost nothing.
		const s32 apBefore = Player(0).GetAP();
		ASSERT_EQ(Text("CreateUnitsWithSpawner([rifles, rifles], V(260, 0, 300), 1, 1, 7)"), "True") << myLog.Joined();
		ASSERT_EQ(Record(0).GetScriptSpawners().Count(), 1);
		const PLG_Spawner& spawner = *Record(0).GetScriptSpawners()[0];
		EXPECT_TRUE(spawner.IsSpawning());
		EXPECT_EQ(spawner.GetTeam(), 1);
		EXPECT_EQ(spawner.GetPythonKey(), 7);
		EXPECT_EQ(spawner.GetPayload().Count(), 2);
		EXPECT_EQ(Player(0).GetAP(), apBefore);
		// Without a direction the drop comes towards the map middle.
		f32 direction[3];
		spawner.GetSpawnDirection(direction);
		// The middle lies at 768, 768: from the drop at 260, 300 that is 508 in x and 468 in z.
		// Divided by the length of about 690.7 this gives roughly 0.735 and 0.678.
		const f32 length = std::sqrt(508.0f * 508.0f + 468.0f * 468.0f);
		EXPECT_NEAR(direction[0], 508.0f / length, 1e-5f);
		EXPECT_NEAR(direction[2], 468.0f / length, 1e-5f);
		// The numbers are the owner's slot, the team and the x position; the text stops there, so
		// the rest may be anything. Slot 1 must hear nothing of team 1's drop.
		EXPECT_EQ(Player(0).Count("SpawnerDeployed(0, 1, 260, "), 1);
		EXPECT_EQ(Player(2).Count("SpawnerDeployed(0, 1, 260, "), 1);
		EXPECT_EQ(Player(1).Count("SpawnerDeployed("), 0);

		ASSERT_EQ(Text("ShowAllDropships(1), CreateUnitsWithSpawner([rifles], V(300, 0, 300), 0, 2, 8, 1, V(0, 0, 2))"), "(True, True)");
		EXPECT_TRUE(myGame->GetPlayers().myShowAllDropshipsFlag);
		const PLG_Spawner& scripted = *Record(PLG_PlayerContainer::SCRIPT_SLOT).GetScriptSpawners()[0];
		// Comes from the 1 passed just ahead of the direction.
		EXPECT_TRUE(scripted.SpawnsInvulnerableUnits());
		scripted.GetSpawnDirection(direction);
		// The direction is brought to length one, so V(0, 0, 2) comes back with a z of 1.
		EXPECT_EQ(direction[2], 1.0f);
		EXPECT_EQ(Player(1).Count("SpawnerDeployed(255, 2, 300, "), 1);
	}

	TEST_F(TVNG_QPycSpawnersTest, BadOwnersTypesAndRefusedPayloadsRaise)
	{
		const TVNG_ScriptCase cases[] = {
			{"CreateUnitsWithSpawner([], V(260, 0, 300), 0, 1, 0)", "True"},
			{"CreateUnitsWithSpawner([rifles], V(260, 0, 300), 17, 1, 0)", "Exception: Attempt to create a unit with a nonexistent owner 17"},
			{"CreateUnitsWithSpawner([rifles], V(260, 0, 300), 9, 1, 0)", "Exception: Attempt to create a unit with a nonexistent owner 9"},
			{"CreateUnitsWithSpawner([rifles, 12345], V(260, 0, 300), 1, 1, 0)", "Exception: Attempt to create a unit with a nonexistent unit type 12345"},
			{"CreateUnitsWithSpawner([rifles, 'x'], V(260, 0, 300), 1, 1, 0)", "TypeError: 'str' object cannot be interpreted as an integer"},
			{"CreateUnitsWithSpawner(rifles, V(260, 0, 300), 1, 1, 0)", "TypeError: The unit types have to be a list of unit type ids."},
			{"CreateUnitsWithSpawner([rifles], V(float('nan'), 0, 300), 1, 1, 0)", "ValueError: The drop position has to be finite."},
			// A script gives a player of the first team the second team's
			// riflemen all the same.
			{"CreateUnitsWithSpawner([dune], V(260, 0, 300), 1, 1, 0)", "True"},
		};
		ExpectCases(cases);
		// The empty list was accepted for the script but made no spawner.
		EXPECT_EQ(Record(PLG_PlayerContainer::SCRIPT_SLOT).GetScriptSpawners().Count(), 0);
		// One bad entry refuses the whole list, even next to a valid type, so the single spawner
		// here is that of the last case.
		EXPECT_EQ(Record(0).GetScriptSpawners().Count(), 1);
	}

	TEST_F(TVNG_QPycSpawnersTest, DropZonesDirectionsAndCancellationReachThePlayers)
	{
		const TVNG_ScriptCase cases[] = {
			{"GetDropzone()", "(750, 20, 750)"},
			{"GetDropzone(9)", "Exception: TVNG_GetDropzone() failed Invalid Player"},
			{"SetSpawnerDirection(17, V(1, 0, 0))", "Exception: tvng.TVNG_SetSpawnerDirection: Player 17 not valid"},
			{"SetSpawnerDirection(1, V(0, 0, -3))", "True"},
			{"EnableDropzone(0)", "True"},
			{"ForceNewDeploymentPosition(), CancelAllSpawners()", "(True, True)"},
		};
		ExpectCases(cases);
		f32 direction[3];
		Record(0).GetSpawner().GetSpawnDirection(direction);
		// The given -3 was brought to length one.
		EXPECT_EQ(direction[2], -1.0f);
		EXPECT_EQ(Record(0).GetSpawner().myIsEnabledFlag, 0);
		// Counts over the whole list of cases above, so a case added there can change it.
		EXPECT_EQ(Player(0).Count("RemoveAllSpawners()"), 2);
		EXPECT_EQ(Player(0).Count("ForceNewDeploymentPosition()"), 1);

		ASSERT_EQ(Text("CreateUnitsWithSpawner([rifles], V(260, 0, 300), 3, 1, 0)"), "True");
		ASSERT_TRUE(Record(2).GetScriptSpawners()[0]->IsSpawning());
		ASSERT_EQ(Text("CancelAllSpawners()"), "True");
		// A cancelled spawner stays in the list and merely stops spawning.
		EXPECT_FALSE(Record(2).GetScriptSpawners()[0]->IsSpawning());
	}

	TEST_F(TVNG_QPycSpawnersTest, ThePlayerOfSlotZeroMustBeThereForItsDropZone)
	{
		// Clears the active flag only; the slot itself stays filled, which is the difference the
		// two groups of checks below rest on.
		myGame->GetPlayers().GetSlot(0)->myActiveFlag = false;
		const TVNG_ScriptCase cases[] = {
			{"SetDropzone(V(100, 0, 100))", "UnknownPlayerException: No valid player initialized"},
			{"EnableDropzone(1)", "UnknownPlayerException: No valid player initialized"},
		};
		ExpectCases(cases);
		// The slot only has to be filled for its drop zone to be read.
		EXPECT_EQ(Text("GetDropzone(1)"), "(" + Position(0) + ")");
	}

	TEST_F(TVNG_QPycSpawnersTest, DeploymentZonesAreNamedByTheMissionsKeys)
	{
		// The mission's mask names come as the data compiler writes files.
		const TVNG_ScriptCase cases[] = {
			{"GetDeploymentZoneFileName('pierZone')", "maps\\harbor\\harbor_zone_team1.tga"},
			{"GetDeploymentZoneFileName('noZone')", "ValueError: No valid DeploymentZone name (check your zadiv)"},
			{"AddDeploymentZone('noZone')", "Exception: No such member: noZone"},
			{"RemoveDeploymentZoneFromTeam('noZone', 1)", "Exception: No such member: noZone"},
			{"AddDeploymentZoneToTeam('quayZone', 1)", "0"},
			{"AddDeploymentZone('quayZone')", "True"},
		};
		// The order of the cases matters: quayZone cannot be given to a team before it has been
		// added, and that answers 0 instead of raising.
		ExpectCases(cases);
		EXPECT_EQ(Player(0).Count("AddDeployementZone(\"maps\\harbor\\harbor_zone_team2.tga\")"), 1);
		TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
		// FindZone answers with an index, and a negative one means that the zone is not there.
		ASSERT_GE(zones->FindZone("maps\\harbor\\harbor_zone_team2.tga"), 0) << myLog.Joined();
		// The zone exists by now, so the 0 for team 7 is due to the team, and the same call with
		// team 2 succeeds.
		const TVNG_ScriptCase teams[] = {
			{"AddDeploymentZoneToTeam('quayZone', 7)", "0"},
			{"AddDeploymentZoneToTeam('quayZone', 2)", "True"},
			{"RemoveDeploymentZoneFromTeam('quayZone', 2)", "True"},
			{"RemoveDeploymentZone('quayZone')", "True"},
		};
		ExpectCases(teams);
		EXPECT_EQ(Player(1).Count("AddDeployementZoneToTeam(\"maps\\harbor\\harbor_zone_team2.tga\", 2)"), 1);
		EXPECT_EQ(Player(1).Count("RemoveDeploymentZoneFromTeam(\"maps\\harbor\\harbor_zone_team2.tga\", 2)"), 1);
		EXPECT_LT(zones->FindZone("maps\\harbor\\harbor_zone_team2.tga"), 0);
	}
}
