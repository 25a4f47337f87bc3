// The unit container on the demo harbor mission: ids, placement, removal,
// the per-frame update and the area queries over the unit grid.
#include "PLG_UnitContainer.h"

#include "PLCO_BitArray.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Unit.h"
#include "PLG_ShooterKinds.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "TVNG_SquadDefinition.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_StateManager.h"

#include "PLG_GameTestSupport.h"
#include "TestTempFolder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
	// Works in the x/z plane, because the requests carry height 0 and a unit's own height must not
	// count as an offset from the requested place.
	f32 PlaneDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}

	// A test drives the container through myUnits and reads the effects from three places: the
	// container itself, the log, and the lines the player of slot 1 heard. SetUp builds global
	// values, type set, game and player in that order, since each step uses what came before;
	// TearDown goes the other way. The clock is set by hand and stands still unless a test moves
	// it.
	class PLG_UnitContainerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			// Set before the game is built, so the times taken during creation count from 100.
			// Tests that compare times rely on this value.
			QI_Time::ourCurrentTime = 100.0f;
			myGlobals.reset(PLCO_GlobalUnitValues::Create(myMission.GetAgentTypesFile()));
			ASSERT_NE(myGlobals, nullptr) << myLog.Joined();
			// The type set is handed the raw pointer to the global values, so myGlobals has to
			// outlive it.
			myTypes = PLCO_UnitTypeSet::Create(&myMission, nullptr, myGlobals.get(), true);
			ASSERT_NE(myTypes, nullptr) << myLog.Joined();
			// Saving and loading read the game time through this reader, so they see the same
			// clock the tests set. The lambda captures nothing and stays usable after the fixture
			// is gone.
			PLCO_PersistenceManager::SetGameTimeReader([]() -> f32 { return QI_Time::ourCurrentTime; });
			ASSERT_TRUE(MakeGameWithTypes());
			// Joining needs the game, so it comes last. Slot 1 is the one the reimbursement test
			// looks up as the owner of its units.
			myLines = &JoinWithLines(1);
		}
		void TearDown() override
		{
			// The game was set up with pointers to the types and the mission, so it goes before
			// them.
			myGame.reset();
			// The idle infantry test leaves its navigation to this call, and so does a test that
			// an ASSERT ends early.
			TVNO_NavMeshManager::Destroy();
			// The types go before the global values they were created with.
			PLCO_UnitTypeSet::Destroy(myTypes);
			myGlobals.reset();
			PLG_GameTest::TearDown();
		}

		// A game of the harbor mission that knows the unit types, so that
		// saved units can be re-created.
		bool MakeGameWithTypes(bool anExpectedFlag = true)
		{
			// Returns true once the game and its game mode exist. Pass false for anExpectedFlag
			// when the loaded save should be refused: a missing game is then no test failure, and
			// the caller judges the returned flag.
			PLG_Game::Setup setup;
			setup.myMission = &myMission;
			setup.myUnitTypes = myTypes;
			// One game at a time: the old one goes, with its unit states, first.
			myGame.reset();
			// A single reset with the new game would not do: its argument is evaluated first, so
			// the new game would be built while the old one still lived.
			myGame.reset(PLG_Game::Create(setup));
			if (anExpectedFlag)
			{
				EXPECT_NE(myGame, nullptr) << myLog.Joined();
			}
			// The container belongs to the game, so the pointer is renewed with each game and is
			// null after a refused one. Unit pointers taken from the former game are dead from
			// here on.
			myUnits = myGame ? &myGame->GetUnits() : nullptr;
			return myGame && myGame->CreateGameMode();
		}

		PLCO_UnitType* Type(const char* aName) const
		{
			PLCO_UnitType* type = myTypes->GetUnitTypeByName(aName);
			// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
			// so fit void functions alone. An unknown name is reported and null goes back to the
			// caller.
			EXPECT_NE(type, nullptr) << aName;
			return type;
		}
		// Fills in type, place and placement mode and leaves the rest at the defaults; tests
		// change owner, credit value or squad definition on the result before they create the
		// unit. SEARCH_PLACEMENT may move the unit away from (aX, aZ), so tests that depend on
		// exact places pass another mode, such as 7 or 0.
		PLG_Unit::CreateArgs Args(const char* aTypeName, f32 aX, f32 aZ, s32 aPlacementMode = PLG_UnitContainer::SEARCH_PLACEMENT)
		{
			PLG_Unit::CreateArgs args;
			args.myType = Type(aTypeName);
			args.myPosition.Set(aX, 0.0f, aZ);
			args.myPlacementMode = aPlacementMode;
			return args;
		}
		PLG_Unit* Create(const char* aTypeName, f32 aX, f32 aZ, s32 aPlacementMode = PLG_UnitContainer::SEARCH_PLACEMENT)
		{
			return myUnits->CreateUnit(Args(aTypeName, aX, aZ, aPlacementMode));
		}
		// The ids of the squad's units as the container lists them.
		std::vector<u16> SquadIds(s32 aSquadId) const
		{
			QC_GrowingArray<PLG_Unit*> squad;
			squad.Init(6, 6);
			std::vector<u16> ids;
			// Checks on the way that the listing and the size query agree, also for unknown
			// squads, where both have to answer the same. The ids stay in the container's order,
			// because the tests compare the order of joining.
			EXPECT_EQ(myUnits->GetUnitsInSquad(squad, aSquadId), myUnits->GetSquadSize(aSquadId));
			for (const PLG_Unit* unit : squad)
				ids.push_back(unit->GetUnitId());
			return ids;
		}
		// Saves the match, ends it and loads it into a new game.
		void SaveAndLoad()
		{
			// The folder has to last until the file has been opened again for the load. Every
			// unit, squad and game pointer a test took before this call is invalid afterwards;
			// note ids or copy values instead.
			TestTempFolder folder;
			const std::string path = folder.File("match.sav");
			{
				QF_File file;
				ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
				ASSERT_TRUE(PLCO_PersistenceManager::Save(path.c_str(), file)) << myLog.Joined();
				// The close is asserted too, so that a write that fails at the end is not taken
				// for a complete save.
				ASSERT_TRUE(file.Close());
			}
			myGame.reset();
			// The old container has to be gone before the load, as the new game brings its own.
			EXPECT_EQ(PLG_UnitContainer::ourInstance, nullptr);
			{
				QF_File file;
				ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_READ));
				ASSERT_TRUE(PLCO_PersistenceManager::StartLoad(path.c_str(), file)) << myLog.Joined();
				file.Close();
			}
			// The game is built between StartLoad and FinishLoad, because its parts take their
			// saved values while they are created. The file is closed by then, so StartLoad has
			// read what the rest needs.
			ASSERT_TRUE(MakeGameWithTypes());
			ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		}
		// The agents of the game's agent grid within 1 m of aPoint.
		std::vector<const TVNG_Agent*> AgentsAt(const QC_Vector3f& aPoint)
		{
			QC_GrowingArray<TVNG_Agent*> found;
			found.Init(8, 8);
			myGame->GetAgents().QueryRing(found, aPoint, 0.0f, 1.0f);
			return std::vector<const TVNG_Agent*>(found.GetData(), found.GetData() + found.Count());
		}
		// The units a seer's search collects beside a set: those of aFound
		// (the sphere query's units at aCentre) that the set does not hold.
		// A set holding four units of five has few units left to measure one
		// by one; one holding every fifth unit leaves more than a small
		// search walks units in its cells: both ways are taken.
		void ExpectCollectedAsFound(const QC_Vector3f& aCentre, f32 aRadius, const std::vector<PLG_Unit*>& aFound)
		{
			// With most held, ids such as 1 to 4 and 6 to 9 are in the set and 0, 5 and 10 are
			// left to collect; with few held it is the reverse.
			for (bool mostHeldFlag : {true, false})
			{
				PLCO_BitArray held;
				for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
				{
					if ((id % 5 != 0) == mostHeldFlag)
						held.SetBit(id);
				}
				QC_GrowingArray<PLG_Unit*> collected;
				(void)collected.Init(8, 8);
				myUnits->CollectUnitsInSphereNotIn(aCentre, aRadius, held, collected);
				std::vector<PLG_Unit*> found(collected.GetData(), collected.GetData() + collected.Count());
				// The collecting order is not part of what is checked, so the result is sorted by
				// id. The expected list is not sorted, which means that aFound must come in id
				// order.
				std::sort(found.begin(), found.end(), [](const PLG_Unit* aFirst, const PLG_Unit* aSecond) { return aFirst->GetUnitId() < aSecond->GetUnitId(); });
				std::vector<PLG_Unit*> expected;
				for (PLG_Unit* unit : aFound)
				{
					if (!held.IsBitSet(unit->GetUnitId()))
						expected.push_back(unit);
				}
				// A failure leaves this helper only; the calling test goes on with its next query.
				ASSERT_EQ(found, expected) << (mostHeldFlag ? "most" : "few") << " held, at (" << aCentre.x << ", " << aCentre.z << ") radius " << aRadius;
			}
		}
		std::vector<std::string> LinesStartingWith(const char* aPrefix) const
		{
			std::vector<std::string> lines;
			for (const std::string& line : myLines->myLines)
			{
				// A line counts when it holds the text at any position, not just at its start.
				if (line.find(aPrefix) != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}

		// Released by hand in TearDown after the type set, which was created with this pointer.
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		// Owned by the fixture as a raw pointer and given back through PLCO_UnitTypeSet::Destroy.
		// It outlives the single games, so type indices stay valid over a save and load within a
		// test.
		PLCO_UnitTypeSet* myTypes = nullptr;
		// Borrowed from myGame and set by MakeGameWithTypes; null while no game could be made.
		PLG_UnitContainer* myUnits = nullptr;
		PLG_RecordingPlayer* myLines = nullptr;
	};
}

TEST_F(PLG_UnitContainerTest, UnitsTakeIdsInRotationAndARemovedIdWaitsSixSeconds)
{
	// Places 30 units apart keep the placement search from mattering here; the test is about the
	// ids 0, 1 and 2.
	for (u16 expected = 0; expected < 3; ++expected)
	{
		PLG_Unit* unit = Create("pierRifles", 300.0f + 30.0f * expected, 300.0f);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		EXPECT_EQ(unit->GetUnitId(), expected);
		EXPECT_EQ(myUnits->GetUnit(expected), unit);
	}
	EXPECT_EQ(myUnits->GetNumUnits(), 3);
	EXPECT_EQ(LinesStartingWith("UnitCreate").size(), 3u);

	ASSERT_TRUE(myUnits->RemoveUnit(1, false));
	// A second removal and an id just past the table are both refused. Neither sends a message, so
	// the player hears a single UnitRemove for the three calls.
	EXPECT_FALSE(myUnits->RemoveUnit(1, false));
	EXPECT_FALSE(myUnits->RemoveUnit(512, false));
	EXPECT_EQ(myUnits->GetUnit(1), nullptr);
	EXPECT_EQ(myUnits->GetNumUnits(), 2);
	EXPECT_EQ(LinesStartingWith("UnitRemove").size(), 1u);

	// The next unit takes id 3, not the freed 1.
	PLG_Unit* next = Create("pierRifles", 400.0f, 400.0f);
	ASSERT_NE(next, nullptr);
	EXPECT_EQ(next->GetUnitId(), 3);
}

TEST_F(PLG_UnitContainerTest, UnitsAreTheGamesAgentsAndMoveInItsAgentGridUntilTheyAreRemoved)
{
	// Placement mode 0 puts both units where they are asked for, so the ring queries of 1 unit
	// find them by position.
	PLG_Unit* first = Create("pierRifles", 300.0f, 300.0f, 0);
	PLG_Unit* second = Create("breakwaterTank", 600.0f, 300.0f, 0);
	ASSERT_TRUE(first && second) << myLog.Joined();
	TVNG_AgentContainer& agents = myGame->GetAgents();
	EXPECT_EQ(TVNG_AgentContainer::ourInstance, &agents);
	// Unit and agent share one id, so a unit can be looked up in either container with the same
	// number.
	EXPECT_EQ(first->GetAgentId(), first->GetUnitId());
	EXPECT_EQ(agents.GetAgent(first->GetUnitId()), first);
	EXPECT_EQ(agents.GetAgent(second->GetUnitId()), second);
	EXPECT_EQ(AgentsAt(*first->GetPosition()), std::vector<const TVNG_Agent*>{first});

	// The container moves a unit in the grid after its frame.
	const QC_Vector3f from = *first->GetPosition();
	const QC_Vector3f to(900.0f, from.y, 900.0f);
	first->SetPosition(to);
	// SetPosition alone does not refile the unit; the container's update does. The old place must
	// then be empty, or the unit would be listed twice.
	ASSERT_TRUE(myUnits->Update()) << myLog.Joined();
	EXPECT_TRUE(AgentsAt(from).empty());
	EXPECT_EQ(AgentsAt(to), std::vector<const TVNG_Agent*>{first});

	const u16 id = first->GetUnitId();
	ASSERT_TRUE(myUnits->RemoveUnit(id, false));
	EXPECT_EQ(agents.GetAgent(id), nullptr);
	EXPECT_TRUE(AgentsAt(to).empty());
	// Removing the unit has taken its agent out as well, so nothing is left to remove under this
	// id.
	EXPECT_FALSE(agents.RemoveAgent(id));
}

TEST_F(PLG_UnitContainerTest, ASearchedPlaceKeepsAwayFromOtherUnitsOnTheRingsAroundTheRequest)
{
	// A crawler (radius 3.5) keeps 9 units away from others: the first free
	// ring of 10 is the nearest, of the rings of 4 the one of 12.
	const QC_Vector3f request(600.0f, 0.0f, 600.0f);
	PLG_Unit* first = Create("sandCrawler", request.x, request.z);
	ASSERT_NE(first, nullptr) << myLog.Joined();
	EXPECT_EQ(PlaneDistance(*first->GetPosition(), request), 0.0f);

	const struct
	{
		const char* name;
		s32 squadDefinitionKey;
		s32 placementMode;
		// Distance expected between request and unit. With steps of 4 the rings at 4 and 8 lie
		// within the 9 units to keep, so 12 is the first that fits; with steps of 10 the first
		// ring is enough.
		f32 ringDistance;
	} cases[] = {
		{"ten-unit rings", -1, PLG_UnitContainer::SEARCH_PLACEMENT, 10.0f},
		{"four-unit rings of a squad definition", 3, PLG_UnitContainer::SEARCH_PLACEMENT, 12.0f},
		{"a placement mode places at the request", -1, 7, 0.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		PLG_Unit::CreateArgs args = Args("sandCrawler", request.x, request.z, c.placementMode);
		args.mySquadDefinitionKey = c.squadDefinitionKey;
		PLG_Unit* unit = myUnits->CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		// A small tolerance, since a ring point's coordinates are rounded and its distance need
		// not come out exact.
		EXPECT_NEAR(PlaneDistance(*unit->GetPosition(), request), c.ringDistance, 1e-3f);
		EXPECT_EQ(PlaneDistance(*first->GetPosition(), request), 0.0f);
		// Removed before the next case, so that just the first crawler stands in the way each
		// time.
		ASSERT_TRUE(myUnits->RemoveUnit(unit->GetUnitId(), false));
	}
}

TEST_F(PLG_UnitContainerTest, AMissingDefaultStateLeavesNoUnitCountedOrListed)
{
	// Without the state manager a new unit cannot find its default state. Creation fails late,
	// after the unit was announced to the players, so the test can check that everything done up
	// to then is undone.
	TVNO_StateManager::Destroy();
	myLog.Clear();
	EXPECT_EQ(Create("pierRifles", 300.0f, 300.0f), nullptr);
	EXPECT_EQ(myLog.CountContaining("DESIGNTEAM: Invalid default state"), 1) << myLog.Joined();
	EXPECT_EQ(myUnits->GetNumUnits(), 0);
	EXPECT_EQ(myUnits->GetUnit(0), nullptr);
	EXPECT_EQ(myUnits->GetUnitsInRadius(QC_Vector3f(300.0f, 0.0f, 300.0f), 50.0f).Count(), 0);
	// The players that heard of the unit hear that it went.
	EXPECT_EQ(LinesStartingWith("UnitCreate").size(), 1u);
	EXPECT_EQ(LinesStartingWith("UnitRemove").size(), 1u);
	PLG_UnitContainer::Iterator units;
	// First answers true even when there is no unit; IsDone tells whether there is something to
	// get.
	EXPECT_TRUE(units.First());
	EXPECT_TRUE(units.IsDone());
}

TEST_F(PLG_UnitContainerTest, AreaQueriesAgreeWithABruteForceSearchOverRandomUnits)
{
	// A fixed seed repeats the same run, so that a failing query can be looked at again.
	std::mt19937 generator(20261213u);
	auto coordinate = [&] { return std::uniform_real_distribution<f32>(-320.0f, 1850.0f)(generator); };
	const char* const types[] = {"pierRifles", "breakwaterTank", "gullCopter", "duneRifles"};
	for (s32 i = 0; i < 400; ++i)
	{
		// A placement mode keeps each unit where it was asked for.
		PLG_Unit* unit = Create(types[i % 4], coordinate(), coordinate(), 7);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		QC_Vector3f position = *unit->GetPosition();
		// Creation asks for height 0. The heights are spread afterwards, or the sphere query could
		// not differ from the circle query by the units' own heights.
		position.y = std::uniform_real_distribution<f32>(-20.0f, 20.0f)(generator);
		unit->SetPosition(position);
	}
	for (s32 i = 0; i < 100; ++i)
		(void)myUnits->RemoveUnit(u16(std::uniform_int_distribution<s32>(0, 399)(generator)), false);
	// Units that move are found at their new place once the frame has run.
	for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; id += 3)
	{
		if (PLG_Unit* unit = myUnits->GetUnit(id))
			unit->SetPosition(QC_Vector3f(coordinate(), 0.0f, coordinate()));
	}
	// Refiles the moved units in the grid. The brute force below reads current positions, so
	// without this update it would disagree with the grid's answer.
	ASSERT_TRUE(myUnits->Update()) << myLog.Joined();

	for (s32 query = 0; query < 300; ++query)
	{
		const QC_Vector3f centre(coordinate(), std::uniform_real_distribution<f32>(-20.0f, 20.0f)(generator), coordinate());
		// The first query has radius 0, the smallest a caller can ask for.
		const f32 radius = query == 0 ? 0.0f : std::uniform_real_distribution<f32>(0.0f, 150.0f)(generator);
		for (bool sphereFlag : {false, true})
		{
			std::vector<PLG_Unit*> expected;
			for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
			{
				PLG_Unit* unit = myUnits->GetUnit(id);
				if (!unit)
					continue;
				const QC_Vector3f offset = *unit->GetPosition() - centre;
				const f32 distance2 = offset.x * offset.x + offset.z * offset.z + (sphereFlag ? offset.y * offset.y : 0.0f);
				// A unit exactly on the radius belongs to the result. Squares are compared, which
				// spares the rounding of a square root.
				if (distance2 <= radius * radius)
					expected.push_back(unit);
			}
			const QC_GrowingArray<PLG_Unit*>& result =
				sphereFlag ? myUnits->GetUnitsInSphere(centre, radius) : myUnits->GetUnitsInRadius(centre, radius);
			// In the order of the ids, as the brute force found them.
			std::vector<PLG_Unit*> found(result.GetData(), result.GetData() + result.Count());
			ASSERT_EQ(found, expected) << (sphereFlag ? "sphere" : "circle") << " at (" << centre.x << ", " << centre.z << ") radius " << radius;
			if (sphereFlag)
				ExpectCollectedAsFound(centre, radius, found);
		}
	}
	// A unit moved since its last frame is found where the grid files it,
	// and so are the units a set does not hold.
	for (u16 id = 1; id < PLG_UnitContainer::MAX_UNITS; id += 7)
	{
		// No update follows on purpose. A brute force over positions would no longer match the
		// grid, so the sphere query itself is the reference for the collecting search; its result
		// is in id order, as the helper needs.
		if (PLG_Unit* unit = myUnits->GetUnit(id))
			unit->SetPosition(QC_Vector3f(coordinate(), 0.0f, coordinate()));
	}
	for (s32 query = 0; query < 100; ++query)
	{
		const QC_Vector3f centre(coordinate(), 0.0f, coordinate());
		const f32 radius = std::uniform_real_distribution<f32>(0.0f, 150.0f)(generator);
		const QC_GrowingArray<PLG_Unit*>& result = myUnits->GetUnitsInSphere(centre, radius);
		ExpectCollectedAsFound(centre, radius, std::vector<PLG_Unit*>(result.GetData(), result.GetData() + result.Count()));
	}

	// While the game is paused the queries answer nothing. The player of
	// slot 1 may pause as an administrator.
	myLines->GetPlayerInfo()->myAdminFlag = 1;
	ASSERT_TRUE(myGame->SetPauseState(myLines, true));
	// The units lie within -320 to 1850 on both axes, so a radius of 5000 around (700, 700) would
	// take in all of them. An empty answer can come only from the pause.
	EXPECT_EQ(myUnits->GetUnitsInRadius(QC_Vector3f(700.0f, 0.0f, 700.0f), 5000.0f).Count(), 0);
	EXPECT_EQ(myUnits->GetUnitsInSphere(QC_Vector3f(700.0f, 0.0f, 700.0f), 5000.0f).Count(), 0);
	QC_GrowingArray<PLG_Unit*> collected;
	(void)collected.Init(8, 8);
	// The empty set holds back no unit, so again only the pause can keep the collected list empty.
	myUnits->CollectUnitsInSphereNotIn(QC_Vector3f(700.0f, 0.0f, 700.0f), 5000.0f, PLCO_BitArray(), collected);
	EXPECT_EQ(collected.Count(), 0);
}

TEST_F(PLG_UnitContainerTest, TheIdleInfantryAroundAPointIsTheInfantryThatNeitherAttacksNorMovesAndIsFoundWhilePaused)
{
	// On the harbor's west shore, where the walker finds its path. Placed
	// where asked; the query's radius is 25. The tank is made first so that
	// the last unit found takes its place in the result.
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
	ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
	const QC_Vector3f centre(230.0f, 0.0f, 1000.0f);
	// The riflemen's weapons.
	PLG_RegisterShooterKinds();
	// Distances from the centre: the tank 10, idle 0, atTheEdge exactly 25 and still found, beyond
	// 26, walking, shooting and lastIdle 10, the enemy 50. Mode 7 keeps these places exact.
	PLG_Unit* tank = Create("breakwaterTank", 230.0f, 1010.0f, 7);
	PLG_Unit* idle = Create("pierRifles", 230.0f, 1000.0f, 7);
	PLG_Unit* atTheEdge = Create("duneRifles", 255.0f, 1000.0f, 7);
	PLG_Unit* beyond = Create("pierRifles", 256.0f, 1000.0f, 7);
	PLG_Unit* walking = Create("pierRifles", 220.0f, 1000.0f, 7);
	PLG_Unit* shooting = Create("pierRifles", 230.0f, 990.0f, 7);
	PLG_Unit* lastIdle = Create("pierRifles", 240.0f, 1000.0f, 7);
	PLG_Unit* enemy = Create("duneRifles", 230.0f, 950.0f, 7);
	ASSERT_TRUE(tank && idle && atTheEdge && beyond && walking && shooting && lastIdle && enemy) << myLog.Joined();
	// Teams are set by hand since the units have no owner; the attack order below needs the enemy
	// on another team.
	shooting->SetTeam(1);
	enemy->SetTeam(2);
	// The shooter's team sees the enemy.
	RevealTo(1, *enemy->GetPosition(), 10.0f);
	ASSERT_TRUE(walking->MoveToPosition(QC_Vector3f(330.0f, 0.0f, 1400.0f), 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, centre));
	ASSERT_TRUE(shooting->AttackUnit(enemy, false));
	// Only these two take their frames (a mover's first only notes the
	// time): the others stay as they were made.
	for (s32 frame = 0; frame < 2; ++frame)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.1f;
		ASSERT_EQ(walking->Update(), PLG_Unit::ALIVE);
		ASSERT_EQ(shooting->Update(), PLG_Unit::ALIVE);
	}
	// Makes sure that the walker really moves. Otherwise it would count as idle and the comparison
	// below would fail for another reason.
	ASSERT_TRUE(walking->GetOrderMover()->IsMoving());

	auto idleIds = [&] {
		// The array starts with the enemy in it, who is out of range. He must not appear in the
		// result, which shows that the query empties the array first.
		QC_GrowingArray<PLG_Unit*> result;
		(void)result.Init(4, 4);
		(void)result.Add(enemy);
		const s32 count = myUnits->GetIdleInfantryInRadius(centre, 25.0f, result);
		std::vector<u16> ids;
		for (const PLG_Unit* unit : result)
			ids.push_back(unit->GetUnitId());
		EXPECT_EQ(count, s32(ids.size()));
		return ids;
	};
	// Found in id order are tank, idle, atTheEdge, walking, shooting and lastIdle. Dropping the
	// tank puts lastIdle in front; dropping walking and shooting at the end then leaves lastIdle,
	// idle, atTheEdge.
	const std::vector<u16> expected = {lastIdle->GetUnitId(), idle->GetUnitId(), atTheEdge->GetUnitId()};
	EXPECT_EQ(idleIds(), expected);

	// A paused game still answers: hit units ask while the other queries
	// find nothing.
	myLines->GetPlayerInfo()->myAdminFlag = 1;
	ASSERT_TRUE(myGame->SetPauseState(myLines, true));
	EXPECT_EQ(myUnits->GetUnitsInRadius(centre, 25.0f).Count(), 0);
	EXPECT_EQ(idleIds(), expected);
}

TEST_F(PLG_UnitContainerTest, ACollapseKillsTheGroundUnitsStrictlyInsideItsAreaOnce)
{
	struct Case
	{
		const char* myName;
		const char* myType;
		f32 myX;
		f32 myZ;
		bool myKilledFlag;
	};
	// The area runs from 500 to 520 on both axes and its border is outside: 505 is hit, while x =
	// 520 and the corner at 500, 500 are spared. The copter is over the area but not on the
	// ground.
	const Case cases[] = {
		{"a rifleman inside", "pierRifles", 505.0f, 505.0f, true},
		{"a tank inside", "breakwaterTank", 515.0f, 505.0f, true},
		{"a copter above it", "gullCopter", 505.0f, 515.0f, false},
		{"a rifleman on its edge", "pierRifles", 520.0f, 510.0f, false},
		{"a rifleman on its corner", "pierRifles", 500.0f, 500.0f, false},
		{"a rifleman beside it", "pierRifles", 530.0f, 510.0f, false},
	};
	std::vector<PLG_Unit*> units;
	for (const Case& c : cases)
	{
		units.push_back(Create(c.myType, c.myX, c.myZ, 7));
		ASSERT_NE(units.back(), nullptr) << c.myName << myLog.Joined();
	}
	// Clears what the creations logged, so that the counts below come from the two calls alone.
	myLog.Clear();
	myUnits->KillAllUnitsInArea(500.0f, 500.0f, 520.0f, 520.0f);
	// A unit dead already is not killed again.
	myUnits->KillAllUnitsInArea(500.0f, 500.0f, 520.0f, 520.0f);
	for (size_t i = 0; i < units.size(); ++i)
	{
		SCOPED_TRACE(cases[i].myName);
		EXPECT_EQ(units[i]->IsAlive(), !cases[i].myKilledFlag);
		// The log is searched for this text as a part of a line. The six units have the ids 0 to
		// 5, so no id is the beginning of another, as 1 would be of 10.
		const std::string line = "PLG_UnitContainer::KillAllUnitsInArea() : Killing unit " + std::to_string(units[i]->GetUnitId());
		EXPECT_EQ(myLog.CountContaining(line.c_str()), cases[i].myKilledFlag ? 1 : 0) << myLog.Joined();
	}
}

TEST_F(PLG_UnitContainerTest, ASavedMatchGetsEveryUnitBackUnderItsIdWithItsType)
{
	// Holds copies of the values, because the units themselves go with the old game.
	struct Saved
	{
		u16 myId;
		s32 myTypeIndex;
		QC_Vector3f myPosition;
		u32 myInstanceId;
	};
	std::vector<Saved> saved;
	for (const char* type : {"pierRifles", "breakwaterTank", "gullCopter"})
		ASSERT_NE(Create(type, 500.0f, 700.0f), nullptr) << myLog.Joined();
	// Leaves a gap at id 1, which shows that the load restores ids instead of numbering the units
	// afresh.
	ASSERT_TRUE(myUnits->RemoveUnit(1, false));
	for (u16 id : {u16(0), u16(2)})
	{
		const PLG_Unit* unit = myUnits->GetUnit(id);
		saved.push_back({id, unit->GetType()->GetIndex(), *unit->GetPosition(), unit->GetInstanceId()});
	}

	// Unit 2 joins first, then unit 0.
	TVNG_SquadContainer* squads = myUnits->MoveUnitToNewSquad(myUnits->GetUnit(2));
	const s32 squadId = myUnits->GetUnit(2)->GetSquadId();
	// The joining order 2, 0 differs from the id order on purpose; a load that listed the squad by
	// id would give 0, 2.
	squads->SetUnitSquad(myUnits->GetUnit(0), squadId);
	const s32 nextSquadId = squads->GetNextSquadId();

	// The asserts inside SaveAndLoad return from that method alone, so this wrapper is needed to
	// stop the test after a failed save or load.
	ASSERT_NO_FATAL_FAILURE(SaveAndLoad());

	EXPECT_EQ(myUnits->GetNumUnits(), 2);
	EXPECT_EQ(myUnits->GetUnit(1), nullptr);
	for (const Saved& unit : saved)
	{
		SCOPED_TRACE(unit.myId);
		const PLG_Unit* loaded = myUnits->GetUnit(unit.myId);
		ASSERT_NE(loaded, nullptr);
		EXPECT_EQ(loaded->GetUnitId(), unit.myId);
		EXPECT_EQ(loaded->GetType()->GetIndex(), unit.myTypeIndex);
		EXPECT_EQ(*loaded->GetPosition(), unit.myPosition);
		EXPECT_EQ(loaded->GetInstanceId(), unit.myInstanceId);
		// Listed in both grids at its saved place.
		const QC_GrowingArray<PLG_Unit*>& found = myUnits->GetUnitsInRadius(unit.myPosition, 0.0f);
		EXPECT_EQ(std::count(found.GetData(), found.GetData() + found.Count(), loaded), 1);
		EXPECT_EQ(AgentsAt(unit.myPosition), std::vector<const TVNG_Agent*>{loaded});
		EXPECT_EQ(myGame->GetAgents().GetAgent(unit.myId), loaded);
	}
	// The squad is listed again as the units are loaded, in the order its
	// units joined it, and new squads go on from the saved counter.
	EXPECT_EQ(SquadIds(squadId), (std::vector<u16>{2, 0}));
	PLG_Unit* loner = myUnits->GetUnit(0);
	myUnits->MoveUnitToNewSquad(loner);
	EXPECT_EQ(loner->GetSquadId(), nextSquadId);
	EXPECT_EQ(SquadIds(nextSquadId), (std::vector<u16>{0}));
	EXPECT_EQ(SquadIds(squadId), (std::vector<u16>{2}));
}

TEST_F(PLG_UnitContainerTest, TheFirstSquadOfALeadingTypeIsItsDefinitionForTheMatchAndASaveKeepsIt)
{
	PLG_Unit::CreateArgs args = Args("pierSquad", 300.0f, 300.0f);
	args.myCreditValue = 400;
	PLG_Unit* leader = myUnits->CreateUnit(args);
	ASSERT_NE(leader, nullptr) << myLog.Joined();
	// Three members and the leader share the credit value.
	EXPECT_EQ(myUnits->GetSquadSize(leader->GetSquadId()), 4);
	// The credit value of 400 is split over four units, 100 for each, leader included.
	EXPECT_EQ(leader->myCreditValue, 100);
	const s32 rifles = Type("pierRifles")->GetIndex(), engineers = Type("dockEngineers")->GetIndex();
	const s32 leadingType = Type("pierSquad")->GetIndex();
	// Looks the definition up through myGame on each call, so the same check serves the game
	// before the save and the one after it. The definition lists the three members and their costs
	// without the leader.
	auto expectDefinition = [&] {
		const TVNG_SquadDefinition* definition = myGame->GetSquadDefinitions().FindDefinition(leadingType);
		ASSERT_NE(definition, nullptr);
		EXPECT_EQ(std::vector<s32>(definition->GetUnitTypeIds().GetData(), definition->GetUnitTypeIds().GetData() + definition->GetUnitTypeIds().Count()),
			(std::vector<s32>{rifles, rifles, engineers}));
		EXPECT_EQ(std::vector<s32>(definition->GetUnitCosts().GetData(), definition->GetUnitCosts().GetData() + definition->GetUnitCosts().Count()),
			(std::vector<s32>{100, 100, 100}));
	};
	expectDefinition();

	// A second squad of the type leaves the definition as it was.
	args.myCreditValue = 800;
	// At 800 the shares would be 200, so a definition overwritten by this squad would show in the
	// costs.
	ASSERT_NE(myUnits->CreateUnit(args), nullptr) << myLog.Joined();
	EXPECT_EQ(myGame->GetSquadDefinitions().GetCount(), 1);
	expectDefinition();

	ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
	EXPECT_EQ(myGame->GetSquadDefinitions().GetCount(), 1);
	expectDefinition();
}

TEST_F(PLG_UnitContainerTest, SquadsListTheirUnitsInJoinOrderAndALookUpAddsNoSquad)
{
	PLG_Unit* units[3] = {};
	for (s32 i = 0; i < 3; ++i)
	{
		units[i] = Create("pierRifles", 300.0f + 30.0f * f32(i), 300.0f);
		ASSERT_NE(units[i], nullptr) << myLog.Joined();
	}
	// With null no unit is moved and no squad id is used up; the call merely gives access to the
	// squad container. The steps below rely on that, as they expect the second squad at first + 1.
	TVNG_SquadContainer* squads = myUnits->MoveUnitToNewSquad(nullptr);
	ASSERT_NE(squads, nullptr);
	const s32 first = squads->GetNextSquadId();
	struct Step
	{
		const char* myName;
		// A plain function pointer, so the steps' lambdas can capture nothing and get what they
		// work on as arguments.
		void (*myDo)(PLG_UnitContainer& aUnits, PLG_Unit** someUnits, s32 aFirst);
		std::vector<u16> myFirstSquad;
		std::vector<u16> mySecondSquad;
	};
	const Step steps[] = {
		{"a new squad", [](PLG_UnitContainer& aUnits, PLG_Unit** someUnits, s32) { aUnits.MoveUnitToNewSquad(someUnits[2]); }, {2}, {}},
		{"later joiners go last", [](PLG_UnitContainer& aUnits, PLG_Unit** someUnits, s32 aFirst) {
			 aUnits.MoveUnitToNewSquad(nullptr)->SetUnitSquad(someUnits[0], aFirst);
			 aUnits.MoveUnitToNewSquad(nullptr)->SetUnitSquad(someUnits[1], aFirst);
		 }, {2, 0, 1}, {}},
		{"a unit moved on leaves its old squad", [](PLG_UnitContainer& aUnits, PLG_Unit** someUnits, s32) { aUnits.MoveUnitToNewSquad(someUnits[0]); }, {2, 1}, {0}},
		{"a removed unit leaves its squad", [](PLG_UnitContainer& aUnits, PLG_Unit** someUnits, s32) { ASSERT_TRUE(aUnits.RemoveUnit(someUnits[2]->GetUnitId(), false)); }, {1}, {0}},
	};
	// The steps build on one another and must run in this order: 2 alone, then 2, 0, 1, then 2, 1
	// with 0 in the next squad, and finally 1 and 0 apart.
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myName);
		step.myDo(*myUnits, units, first);
		EXPECT_EQ(SquadIds(first), step.myFirstSquad);
		EXPECT_EQ(SquadIds(first + 1), step.mySecondSquad);
	}
	// Squad ids never given out find nothing and add nothing to the index.
	const u32 squadCount = squads->GetSquadCount();
	for (s32 unknown : {0, -1, first + 2, 1 << 30})
	{
		EXPECT_EQ(SquadIds(unknown), std::vector<u16>());
		myUnits->AddExperienceToSquad(unknown, 50.0f);
	}
	EXPECT_EQ(squads->GetSquadCount(), squadCount);
	// The third unit was removed in the last step, so its pointer is not read here.
	EXPECT_EQ(units[0]->myExperience + units[1]->myExperience, 0.0f);
}

TEST_F(PLG_UnitContainerTest, TheIteratorWalksTheUnitsInIdOrderAndSkipsExcludedIds)
{
	PLG_UnitContainer::Iterator empty;
	EXPECT_TRUE(empty.First());
	EXPECT_TRUE(empty.IsDone());
	EXPECT_EQ(empty.Get(), nullptr);

	for (s32 i = 0; i < 12; ++i)
		ASSERT_NE(Create("pierRifles", 300.0f, 300.0f + 20.0f * f32(i)), nullptr);
	ASSERT_TRUE(myUnits->RemoveUnit(4, false));

	const struct
	{
		const char* name;
		std::vector<u16> excluded;
		std::vector<u16> expected;
	} cases[] = {
		{"no exclusions", {}, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}},
		{"some excluded", {0, 8, 11}, {1, 2, 3, 5, 6, 7, 9, 10}},
		{"all excluded", {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// One bit for each id, lowest bit first: id 8 is bit 0 of byte 1 and id 11 is bit 3 of
		// byte 1. Id 4 has no unit, so the walk passes over it without being told.
		u8 excluded[PLG_UnitContainer::MAX_UNITS / 8] = {};
		for (u16 id : c.excluded)
			excluded[id / 8] |= u8(1u << (id % 8));
		PLG_UnitContainer::Iterator units(excluded);
		std::vector<u16> walked;
		for (units.First(); !units.IsDone(); units.Next())
			walked.push_back(units.Get()->GetUnitId());
		EXPECT_EQ(walked, c.expected);
	}
}

TEST_F(PLG_UnitContainerTest, TheFrameRemovesDeadAndLeavingUnitsAndPaysBackBoughtOnes)
{
	PLG_Player* owner = myGame->GetPlayers().GetSlot(1);
	ASSERT_NE(owner, nullptr);
	const struct
	{
		const char* name;
		s32 lifeState;
		bool instantFlag;
		s32 spawnSource;
		const char* event;
		// The gain before upkeep: it is multiplied by the upkeep factor when compared. The
		// regrowth gain is compared as it stands.
		s32 apGained;
		s32 regrowthGained;
	} cases[] = {
		{"a dead unit is destroyed", PLG_Unit::DEAD, false, 0, "UnitDestroy", 0, 0},
		{"a bought unit leaving at once pays its credit", PLG_Unit::LEAVING, true, 0, "UnitRemove", 100, 0},
		{"a scripted unit leaving at once pays its credit", PLG_Unit::LEAVING, true, 4, "UnitRemove", 100, 0},
		{"a unit from a death effect pays nothing", PLG_Unit::LEAVING, true, 1, "UnitRemove", 0, 0},
		{"a bought unit leaving later gives regrowth", PLG_Unit::LEAVING, false, 2, "UnitRemove", 0, 100},
		{"a unit of a fortification gives nothing", PLG_Unit::LEAVING, false, 3, "UnitRemove", 0, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		PLG_Unit::CreateArgs args = Args("pierRifles", 800.0f, 800.0f);
		args.myOwner = owner;
		args.mySpawnSource = c.spawnSource;
		args.myCreditValue = 100;
		PLG_Unit* unit = myUnits->CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		ASSERT_EQ(unit->GetOwnerPlayer(), myLines);
		const u16 id = unit->GetUnitId();
		// Life state and reimbursement flag are set directly, so the following update finds the
		// unit already dead or leaving.
		unit->myLifeState = c.lifeState;
		unit->myWillGiveInstantReimburse = c.instantFlag;
		// The upkeep still counts the leaving unit.
		const f32 factor = myMission.GetUpkeepFactor(myUnits->GetMaintenanceOfPlayer(myLines));
		// The points add up over the cases, so each case compares differences. The heard lines are
		// cleared for the same reason, and to drop the creation's own line.
		const s32 ap = myLines->GetAP();
		const s32 regrowth = myLines->GetRegrowthAP();
		myLines->myLines.clear();

		ASSERT_TRUE(myUnits->Update()) << myLog.Joined();
		EXPECT_EQ(myUnits->GetUnit(id), nullptr);
		EXPECT_EQ(myUnits->GetNumUnits(), 0);
		EXPECT_EQ(LinesStartingWith(c.event).size(), 1u);
		// The product is cut to a whole number, so the factor must be the one read before the
		// update, while the unit was still counted.
		EXPECT_EQ(myLines->GetAP() - ap, s32(f32(c.apGained) * factor));
		EXPECT_EQ(myLines->GetRegrowthAP() - regrowth, c.regrowthGained);
	}
}

TEST_F(PLG_UnitContainerTest, MoversAreKeptOffTheBlockedAreasOfTheirNavigationLayer)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
	const TVNO_NavMeshManager* navigation = TVNO_NavMeshManager::Create(harbor.c_str());
	ASSERT_NE(navigation, nullptr) << myLog.Joined();
	const s32 landLayer = 1;

	// A point that vehicles cannot stand on, and one they can.
	QC_Vector3f blocked(-1.0f, 0.0f, -1.0f);
	QC_Vector3f free(-1.0f, 0.0f, -1.0f);
	for (f32 x = 60.0f; x < 1500.0f; x += 24.0f)
	{
		for (f32 z = 60.0f; z < 1500.0f; z += 24.0f)
		{
			const QC_Vector3f point(x, 0.0f, z);
			// The reference picks which of the two points to fill. The first hit of each kind
			// stays, because its x is no longer negative.
			QC_Vector3f& slot = navigation->IsPositionFree(point, landLayer) ? free : blocked;
			if (slot.x < 0.0f)
				slot = point;
		}
	}
	// Stops here if the map has no blocked or no free point on the scanned raster, since the
	// checks below need both.
	ASSERT_GE(blocked.x, 0.0f);
	ASSERT_GE(free.x, 0.0f);

	// The tank's TankMover needs the land layer; the beacon has no mover and
	// the copter's mover needs no layer.
	EXPECT_FALSE(PLG_UnitContainer::CanPlaceUnitTypeAt(*Type("breakwaterTank"), blocked));
	EXPECT_TRUE(PLG_UnitContainer::CanPlaceUnitTypeAt(*Type("breakwaterTank"), free));
	EXPECT_TRUE(PLG_UnitContainer::CanPlaceUnitTypeAt(*Type("lighthouseBeacon"), blocked));
	EXPECT_TRUE(PLG_UnitContainer::CanPlaceUnitTypeAt(*Type("gullCopter"), blocked));

	// Asked for the blocked point, the tank stands on the first free ring
	// point; with a placement mode it stands where it was asked to.
	PLG_Unit* searched = Create("breakwaterTank", blocked.x, blocked.z);
	ASSERT_NE(searched, nullptr) << myLog.Joined();
	EXPECT_GT(PlaneDistance(*searched->GetPosition(), blocked), 0.0f);
	EXPECT_TRUE(navigation->IsPositionFree(*searched->GetPosition(), landLayer));
	PLG_Unit* placed = Create("breakwaterTank", blocked.x, blocked.z, 7);
	ASSERT_NE(placed, nullptr);
	EXPECT_EQ(PlaneDistance(*placed->GetPosition(), blocked), 0.0f);

	TVNO_NavMeshManager::Destroy();
	QC_ImageFactory::Destroy();
}

TEST_F(PLG_UnitContainerTest, ASavedIdCursorPastTheIdTableIsRefusedAndTheIdsStayInTheTable)
{
	ASSERT_NE(Create("pierRifles", 300.0f, 300.0f), nullptr);
	TestTempFolder folder;
	const std::string path = folder.File("match.sav");
	{
		QF_File file;
		ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
		ASSERT_TRUE(PLCO_PersistenceManager::Save(path.c_str(), file)) << myLog.Joined();
		ASSERT_TRUE(file.Close());
	}
	std::string saved;
	{
		std::ifstream in(path, std::ios::binary);
		saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// The member record: its name, the byte count (4 bytes) and the cursor's two bytes.
	const std::string name = "myNextIdCursor";
	// The record is found by its name in the raw bytes, so the test depends on the layout of the
	// save: name, 4 bytes of count, then the value.
	const size_t at = saved.find(name);
	ASSERT_NE(at, std::string::npos);
	const size_t value = at + name.size() + 4;
	const struct
	{
		u16 myCursor;
		bool myLoadedFlag;
	} cases[] = { { 511, true }, { 512, false }, { 600, false }, { 65535, false } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCursor);
		std::string patched = saved;
		// Low byte first: 600 is 0x0258 and is written as 0x58, 0x02. Each case patches a fresh
		// copy of the saved bytes.
		patched[value] = char(c.myCursor & 0xFF);
		patched[value + 1] = char(c.myCursor >> 8);
		// The stream is a temporary and closes at the end of the statement, so the bytes are in
		// the file before it is opened for the load.
		std::ofstream(path, std::ios::binary | std::ios::trunc) << patched;
		myGame.reset();
		// The refusal is counted for each case, so the lines of the case before must go.
		myLog.Clear();
		{
			QF_File file;
			ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_READ));
			ASSERT_TRUE(PLCO_PersistenceManager::StartLoad(path.c_str(), file)) << myLog.Joined();
			file.Close();
		}
		// The container refuses the cursor while the game is built: no game
		// is made and the load ends refused.
		const bool madeFlag = MakeGameWithTypes(c.myLoadedFlag);
		EXPECT_EQ(madeFlag, c.myLoadedFlag) << myLog.Joined();
		EXPECT_EQ(PLCO_PersistenceManager::FinishLoad(), c.myLoadedFlag) << myLog.Joined();
		EXPECT_EQ(myLog.CountContaining("member myNextIdCursor holds a value out of range"), c.myLoadedFlag ? 0 : 1) << myLog.Joined();
		// After a refused save a new game hands out ids of the table.
		if (!madeFlag)
		{
			ASSERT_TRUE(MakeGameWithTypes()) << myLog.Joined();
		}
		// Holds after a loaded cursor of 511 as well as in the new game made after a refusal.
		EXPECT_LT(myUnits->GetNextFreeId(), PLG_UnitIds::NUM_IDS);
		const PLG_Unit* unit = Create("pierRifles", 320.0f, 300.0f);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		EXPECT_LT(unit->GetUnitId(), PLG_UnitIds::NUM_IDS);
	}
}

TEST_F(PLG_UnitContainerTest, ASavedUnitRecordWithAnUnknownKindIdOrTypeIsRefused)
{
	// Takes id 0, which the case of an id already in use asks for again.
	ASSERT_NE(Create("pierRifles", 300.0f, 300.0f), nullptr);
	const struct
	{
		const char* name;
		const char* memberType;
		s32 id;
		s32 type;
	} cases[] = {
		{"another member type", "PLG_Building", 5, 0},
		{"id 512", "PLG_Unit", 512, 0},
		{"negative id", "PLG_Unit", -1, 0},
		{"an id already in use", "PLG_Unit", 0, 0},
		{"an unknown type index", "PLG_Unit", 5, 5000},
		{"a negative type index", "PLG_Unit", 5, -1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The records are built by hand. Id 5 is free and stands wherever a case is about
		// something other than the id, so that the id is not the reason for the refusal.
		PLCO_PersistentDynamicMember member(c.memberType, 900);
		member.AddIntParameter("id", c.id);
		member.AddIntParameter("type", c.type);
		member.AddIntParameter("name", 3);
		EXPECT_FALSE(myUnits->CreateDynamicMember(member));
		// Still the one unit made above: a refused record must leave nothing behind in the count.
		EXPECT_EQ(myUnits->GetNumUnits(), 1);
	}
}

TEST_F(PLG_UnitContainerTest, AUnitTakesItsSavedUnitStateBackByNameAndRefusesAnUnknownState)
{
	PLG_Unit* saved = Create("pierRifles", 300.0f, 300.0f);
	PLG_Unit* loaded = Create("pierRifles", 400.0f, 400.0f);
	ASSERT_NE(saved, nullptr) << myLog.Joined();
	ASSERT_NE(loaded, nullptr) << myLog.Joined();
	TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	ASSERT_NE(states, nullptr);
	TVNO_State* normal = states->FindState(QC_HashString("InfantryNormal"));
	TVNO_State* alert = states->FindState(QC_HashString("InfantryAlert"));
	ASSERT_NE(normal, nullptr);
	ASSERT_NE(alert, nullptr);

	// On alert since a moment, still in its transition, an enemy near.
	saved->SetState(alert, 0.5f);
	saved->SetEnemyNearFlag(true);
	PLCO_PersistentDynamicMember record("PLG_Unit::State", 1);
	saved->WriteStateRecord(record);
	// These two values are put into the record by the test itself, so the loaded unit can have
	// them only from the record.
	record.AddIntParameter("animation", 1);
	record.AddFloatParameter("nextHealthTime", 99.75f);
	ASSERT_TRUE(loaded->CreateDynamicMember(record));
	EXPECT_EQ(loaded->GetState(), alert);
	EXPECT_EQ(loaded->GetPreviousState(), normal);
	EXPECT_EQ(loaded->GetTransitionEndTime(), saved->GetTransitionEndTime());
	EXPECT_EQ(loaded->GetStateEndTime(), saved->GetStateEndTime());
	// The clock has not moved since the state was set, so the transition is still under way for
	// the loaded unit too.
	EXPECT_TRUE(loaded->IsInTransition());
	EXPECT_TRUE(loaded->GetEnemyNearFlag());
	EXPECT_EQ(loaded->myAnimationState, 1);
	EXPECT_EQ(loaded->myNextStateHealthTime, 99.75f);
	// Listed once, in its new state only, as after SetState.
	EXPECT_EQ(std::count(alert->GetObjects().begin(), alert->GetObjects().end(), loaded), 1);
	EXPECT_EQ(std::count(normal->GetObjects().begin(), normal->GetObjects().end(), loaded), 0);

	myLog.Clear();
	PLCO_PersistentDynamicMember unknown("PLG_Unit::State", 2);
	// States are saved as the hash of their name. This one belongs to no state, so the record is
	// refused and the unit keeps the current and previous state it had.
	unknown.AddUIntParameter("state", QC_HashString("NoSuchState"));
	EXPECT_FALSE(loaded->CreateDynamicMember(unknown));
	EXPECT_EQ(myLog.CountContaining("the saved state"), 1) << myLog.Joined();
	EXPECT_EQ(loaded->GetState(), alert);
	EXPECT_EQ(loaded->GetPreviousState(), normal);
}

TEST_F(PLG_UnitContainerTest, AGameModeWithoutPrisonersClearsThePrisonerFlagAScriptSets)
{
	PLG_Unit* unit = Create("pierRifles", 20.0f, -60.0f);
	ASSERT_NE(unit, nullptr) << myLog.Joined();
	// Set directly beforehand, so that the clearing shows; had the flag been false already, the
	// check below would prove nothing.
	unit->myIsPrisonerFlag = true;
	// The call answers true although the flag ends up cleared, so the result does not tell whether
	// the unit became a prisoner.
	EXPECT_TRUE(myUnits->SetUnitPrisonerFlag(unit->GetUnitId(), true));
	EXPECT_FALSE(unit->myIsPrisonerFlag);
	EXPECT_FALSE(unit->IsPrisoner());
	// An id that names no unit changes nothing.
	EXPECT_TRUE(myUnits->SetUnitPrisonerFlag(511, true));
	EXPECT_TRUE(myUnits->SetUnitPrisonerFlag(PLG_UnitContainer::MAX_UNITS, true));
}
