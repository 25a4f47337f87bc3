// The unit functions of tvn.game: queries, creation and state, and orders,
// checked against the units and against the calls the units' order parts
// receive (the simulation tests' recording parts), and the Unit type's
// order methods, which give the same orders.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "PLG_RecordingOrderParts.h"
#include "PLG_UnitContainer.h"
#include "QC_Hash.h"

#include <algorithm>

namespace
{
	// The game scripts' own classes the functions take: unit.Unit,
	// building.Building and position.Position, and the error class
	// unit.IllegalUnitException.
	constexpr const char* locScriptClasses = R"(import sys, types
unit = sys.modules['unit']
unit.IllegalUnitException = type('IllegalUnitException', (Exception,), {})
class Unit:
    def __init__(self, anId): self.__id = anId
unit.Unit = Unit
building = types.ModuleType('building')
class Building:
    def __init__(self, aName): self.__name = aName
building.Building = Building
sys.modules['building'] = building
position = types.ModuleType('position')
class Position:
    def __init__(self, x = 0.0, y = 0.0, z = 0.0): self.__x, self.__y, self.__z = x, y, z
    def __repr__(self): return '(%g, %g, %g)' % (self.__x, self.__y, self.__z)
position.Position = Position
sys.modules['position'] = position
from tvn.common import StringToInt
)";

	// An expression made of unit ids and the text of its value or error.
	struct Case
	{
		// Owned strings, because the expressions are put together from unit ids that are known
		// only once the units exist.
		std::string myExpression;
		std::string myExpected;
	};

	// Units are made with the script's own CreateUnit and then seen from two sides: the text of
	// the script's answer, and the unit itself or the journal in which its parts write the orders
	// they receive. Owners are numbered as the script does it, with 0 for the script and 1 to 3
	// for the slots 0 to 2. Most order functions accept only units of one kind of owner, so the
	// tests usually make one unit for the script and one for a human player.
	class TVNG_QPycUnitFunctionsTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			ASSERT_TRUE(StartGame()) << myLog.Joined();
			// Has to run before any expression that names Unit, Building or Position, and it also
			// imports StringToInt, which Create needs.
			ASSERT_EQ(Run(locScriptClasses), "");
		}

		// A unit made by the script function: its id; -1 on failure.
		s32 Create(const char* aType, s32 anOwner, s32 aTeam, f32 aX, f32 aZ)
		{
			// The height of 50 is not kept: the unit is put on the ground. std::to_string writes
			// six decimals, so the script receives 300.000000, which Python reads as a float.
			const std::string call = "CreateUnit(StringToInt('" + std::string(aType) + "'), Vector3(" + std::to_string(aX) + ", 50, " +
				std::to_string(aZ) + "), 0.5, " + std::to_string(anOwner) + ", " + std::to_string(aTeam) + ")";
			const std::string id = Text(call);
			// An EXPECT, because the ASSERT macros cannot be used in a function that returns a
			// value.
			EXPECT_NE(id, "-1") << call << myLog.Joined();
			// An error text does not start with a number and becomes 0 here, so the tests check
			// the units they made before they use them.
			return std::atoi(id.c_str());
		}
		// Gives null for an id that no unit has, which the tests use to see that a unit is gone.
		// The id is cut to 16 bits, so -1 is looked up as 65535.
		PLG_Unit* Unit(s32 anId) { return myGame->GetUnits().GetUnit(static_cast<u16>(anId)); }
		// The journal lines of the parts of unit anId.
		std::vector<std::string> Journal(s32 anId)
		{
			std::vector<std::string> lines;
			// The blank belongs to the match: without it, unit 1 would also collect the lines of
			// unit 12.
			const std::string start = std::to_string(anId) + " ";
			for (const std::string& line : myParts.myJournal)
			{
				if (line.compare(0, start.size(), start) == 0)
					lines.push_back(line.substr(start.size()));
			}
			return lines;
		}
		// The rest of the line after the id has to be equal as a whole; where it stands in the
		// journal and how often does not matter.
		bool Journaled(s32 anId, const std::string& aLine)
		{
			const std::vector<std::string> lines = Journal(anId);
			return std::find(lines.begin(), lines.end(), aLine) != lines.end();
		}

		// As a member it is built before SetUp runs, so it is in place before the game starts and
		// the first unit is made, and it lasts until after TearDown.
		PLG_RecordingOrderParts myParts;
	};

	TEST_F(TVNG_QPycUnitFunctionsTest, CreateUnitMakesAScriptUnitOnTheGroundOrRefusesItsOwnerOrType)
	{
		const s32 id = Create("breakwaterTank", 0, 2, 300.0f, 310.0f);
		PLG_Unit* unit = Unit(id);
		ASSERT_NE(unit, nullptr);
		EXPECT_EQ(unit->GetTeam(), 2);
		// Made at a height of 50 and found at 0, so the height passed by the script is replaced by
		// that of the ground.
		EXPECT_EQ(unit->myPosition.y, 0.0f);
		EXPECT_EQ(unit->mySpawnSource, 4);
		EXPECT_EQ(Player(1).Count("UnitSetTeam(" + std::to_string(id) + ", 2)"), 1);
		// 17 lies outside the range of owners, while 5 lies inside it but has no player, and the
		// two raise different texts. A tuple is refused although it holds three fitting numbers.
		const Case cases[] = {
			{"CreateUnit(StringToInt('pierRifles'), Vector3(1, 0, 1), 0.0, 17, 1)", "Exception: Attempt to create a unit with a nonexistent owner 17"},
			{"CreateUnit(StringToInt('pierRifles'), Vector3(1, 0, 1), 0.0, 5, 1)", "Exception: No such player 5"},
			{"CreateUnit(12345, Vector3(1, 0, 1), 0.0, 1, 1)", "Exception: No such unit type 12345"},
			{"CreateUnit(StringToInt('pierRifles'), (1, 0, 1), 0.0, 1, 1)", "TypeError: a position (Vector3 or Position) is required, not tuple"},
			{"GetUnitMember(" + std::to_string(id) + ", 'owner'), GetUnitMember(" + std::to_string(id) + ", 'type') == StringToInt('breakwaterTank')", "(0, True)"},
		};
		for (const Case& testCase : cases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, TheQueriesReadTheUnitAndRefuseIdsOfNoUnit)
	{
		const s32 tank = Create("breakwaterTank", 0, 2, 300.0f, 310.0f);
		// The two units stand 40 apart in x, which the area cases rely on: a radius of 20 around
		// the tank leaves the rifles out, while 25 around x 320 takes in both, each 20 away. The
		// height of 80 in the first area plays no part.
		const s32 rifles = Create("pierRifles", 3, 1, 340.0f, 310.0f);
		ASSERT_TRUE(Unit(tank) && Unit(rifles));
		const std::string t = std::to_string(tank);
		const std::string r = std::to_string(rifles);
		// Unknown ids are handled in different ways: most of the queries raise, but IsUnitInForest
		// answers False. A unit that was not killed gives 512 as its killer, an id no unit has
		// here, and a unit in no container gives -1. The member is read as 'invunerable', while
		// SetUnitData takes 'invulnerable'.
		const Case cases[] = {
			{"GetUnitMember(" + t + ", 'health') == GetUnitMember(" + t + ", 'maxhealth') > 0", "True"},
			{"GetUnitMember(" + r + ", 'owner'), GetUnitMember(" + r + ", 'team')", "(3, 1)"},
			{"GetUnitMember(" + t + ", 'invunerable'), GetUnitMember(" + t + ", 'isholdingfire'), GetUnitMember(" + t + ", 'iscontainer')", "(False, False, False)"},
			{"GetUnitMember(" + t + ", 'invulnerable')", "AttributeError: No such member, invulnerable"},
			{"type(GetUnitMember(" + t + ", 'uiname')).__name__, len(GetUnitMember(" + t + ", 'uiname'))", "('list', 1)"},
			{"GetUnitMember(" + t + ", 'position')", "(300, 0, 310)"},
			{"GetUnitMember(512, 'health')", "UnknownUnitException: Found no unit with id 512"},
			{"IsContainable(" + r + "), IsContainable(" + t + ")", "(1, 0)"},
			{"GetContainerId(" + r + ")", "-1"},
			{"GetContainerId(400)", "Exception: tvng.GetContainerId(): No such unit (400)"},
			{"GetMetaType(" + r + ") == METATYPE_INFANTRY", "True"},
			{"GetKillerUnit(" + t + "), GetKillerPlayer(" + t + ")", "(512, -1)"},
			{"GetExperienceLevel(-1)", "UnknownUnitException: No such unit ('-1')."},
			{"IsUnitInForest(" + t + "), IsUnitInForest(9999)", "(False, False)"},
			{"sorted(GetUnitsInAreaXZ(Vector3(300, 80, 310), 20))", "[" + t + "]"},
			{"sorted(GetUnitsInAreaXZ(Vector3(320, 0, 310), 25))", "[" + t + ", " + r + "]"},
		};
		for (const Case& testCase : cases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;

		ASSERT_EQ(Run("class U:\n    pass\nu = Unit(" + t + ")\nok = GetUnitData(u, 1)\n"), "");
		// Python stores a private member such as __owner of class Unit under the name
		// _Unit__owner, so GetUnitData has to write these longer names for the script's own
		// methods to find them.
		EXPECT_EQ(Text("ok, u._Unit__owner, u._Unit__team, u._Unit__isContainer, u._Unit__position"), "(True, 0, 2, False, (300, 0, 310))");
		// An object without the id that Unit stores as _Unit__id names no unit, and this raises
		// instead of answering False.
		EXPECT_EQ(Text("GetUnitData(U())"), "UnknownUnitException: Bogus unit info");
		// A fresh Unit has no type yet, so GetUnitData runs, and its True ends as False through
		// the "and". A type that was already there would give True, and a failure would give the
		// error text.
		EXPECT_EQ(Text("hasattr(Unit(" + r + "), '_Unit__type') or (GetUnitData(Unit(" + r + ")) and False)"), "False");

		const s32 next = std::atoi(Text("GetNextFreeSquadId()").c_str());
		// Reading the next id does not use it up, while the other function hands out the old value
		// and then moves on: from 5 the three calls give 5, 6 and 7.
		EXPECT_EQ(Text("GetAndIncNextFreeSquadId(), GetAndIncNextFreeSquadId(), GetNextFreeSquadId()"),
			"(" + std::to_string(next) + ", " + std::to_string(next + 1) + ", " + std::to_string(next + 2) + ")");
		EXPECT_EQ(Text("GetSquadSize(GetUnitMember(" + r + ", 'squadid'))"), "1");
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, OnlyUnitsOfAnotherTeamThatTheTeamSeesAreVisibleEnemies)
	{
		const s32 enemy = Create("pierRifles", 0, 2, 300.0f, 300.0f);
		const s32 neutral = Create("pierRifles", 0, 0, 305.0f, 300.0f);
		const s32 friendly = Create("pierRifles", 1, 1, 310.0f, 300.0f);
		ASSERT_TRUE(Unit(enemy) && Unit(neutral) && Unit(friendly));
		// Visibility is worked out in a pass over all the units, so it is started here to take in
		// the units just made.
		myGame->GetPlayers().GetLOSAreas().RebuildTeamVisibility(myGame->GetUnits(), 0.0f);
		// Stops the test if the enemy is not seen, as the lists below would then say nothing about
		// the choice by team.
		ASSERT_TRUE(Unit(enemy)->IsSeenByTeam(1));
		// The neutral unit and the friendly one stand 5 and 10 from the enemy and are still left
		// out, so the team decides and not the place.
		EXPECT_EQ(Text("GetVisibleEnemyUnits(1)"), "[" + std::to_string(enemy) + "]");
		EXPECT_EQ(Text("GetVisibleEnemyUnitsInArea(1, Vector3(300, 0, 300), 30)"), "[" + std::to_string(enemy) + "]");
		// Team 0 has no enemies, although units of both other teams are on the map.
		EXPECT_EQ(Text("GetVisibleEnemyUnitsInArea(1, Vector3(900, 0, 900), 30), GetVisibleEnemyUnits(0)"), "([], [])");
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, SetUnitDataChangesTheNamedMemberOfAUnitNotTheHumans)
	{
		const s32 tank = Create("breakwaterTank", 0, 2, 300.0f, 310.0f);
		const s32 human = Create("pierRifles", 1, 1, 340.0f, 310.0f);
		ASSERT_TRUE(Unit(tank) && Unit(human));
		const std::string t = std::to_string(tank);
		// The cases run in order on the same tank and build on each other. The owner goes to 3 and
		// back to 0 because the later cases need a tank that belongs to the script, such as the
		// refusals of the SetPlayerUnit functions and the tracking.
		const Case cases[] = {
			{"SetUnitData(" + t + ", 'team', 1), GetUnitMember(" + t + ", 'team')", "(True, 1)"},
			{"SetUnitData(" + t + ", 'health', 10), GetUnitMember(" + t + ", 'health')", "(True, 10)"},
			{"SetUnitData(" + t + ", 'isHoldingFire', 1), GetUnitMember(" + t + ", 'isholdingfire')", "(True, True)"},
			{"SetUnitData(" + t + ", 'invulnerable', True), GetUnitMember(" + t + ", 'invunerable')", "(True, True)"},
			{"SetUnitData(" + t + ", 'position', Vector3(320, 0, 330)), GetUnitMember(" + t + ", 'position')", "(True, (320, 0, 330))"},
			{"SetUnitData(" + t + ", 'owner', 17)", "ValueError: Trying to set unit owner outside range"},
			{"SetUnitData(" + t + ", 'health', 'x')", "TypeError: The unit's health must be an int"},
			{"SetUnitData(" + t + ", 'Heading', 1.0)", "AttributeError: Unit have no 'Heading' attribute"},
			{"SetUnitData(" + t + ", 'owner', 3), GetUnitMember(" + t + ", 'owner')", "(True, 3)"},
			{"SetUnitData(" + t + ", 'owner', 0), GetUnitMember(" + t + ", 'owner')", "(True, 0)"},
			{"SetUnitData(" + std::to_string(human) + ", 'team', 2)", "Exception: Tried to alter unit owned by a human player."},
			{"SetUnitData(600, 'team', 2)", "UnknownUnitException: Found no unit with id 600"},
			{"SetPlayerUnitHealth(" + t + ", 5)", "Exception: Tried to set health on unit not owned by a huamn player."},
			{"SetPlayerUnitInvulnerable(" + t + ", 1)", "Exception: Tried to set invulnerable on unit owned by script player."},
			{"SetExperienceLevel(" + std::to_string(human) + ", 1)", "Exception: Tried to set experience level on unit not owned by the script player."},
			{"TrackUnit(" + t + ", 6), UnTrackUnit(" + t + ", 2)", "(True, True)"},
			{"TrackUnit(700)", "UnknownUnitException: No known unit with the ID 700"},
			{"RemoveUnit(" + std::to_string(human) + ", 0)", "Exception: Tried to remove unit owned by a human player."},
			{"RemoveUnit(701, 0)", "UnknownUnitException: found no unit (701)."},
			{"IgnoreUnit(" + t + ", 900, 1)", "UnknownUnitException: No such unit ('900')."},
			{"ForceSetStance(" + t + ", 'PRONE'), ForceSetStance(999, 'CROUCH')", "(None, None)"},
			{"UseDefensiveSpecialAbility(" + t + ", 1)", "None"},
		};
		for (const Case& testCase : cases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
		// TrackUnit adds the bits of 6, that is 4 and 2, and UnTrackUnit takes the 2 away again,
		// which leaves 4.
		EXPECT_EQ(Unit(tank)->GetScriptEventMask(), 4u);
		// Only the change to team 1 is counted; the line for team 2 from the creation has a
		// different text.
		EXPECT_EQ(Player(0).Count("UnitSetTeam(" + t + ", 1)"), 1);

		EXPECT_EQ(Text("SetPlayerUnitHealth(" + std::to_string(human) + ", 7), GetUnitMember(" + std::to_string(human) + ", 'health')"), "(True, 7)");
		// Each unit goes by the function for its kind of owner. RemoveUnit was refused for the
		// human's unit above, and that unit is still there to be removed here.
		EXPECT_EQ(Text("RemovePlayerUnit(" + std::to_string(human) + ", 1), RemoveUnit(" + t + ", 0)"), "(True, True)");
		EXPECT_EQ(Unit(human), nullptr);
		EXPECT_EQ(Unit(tank), nullptr);
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, ChangeUnitsOwnerHandsEveryUnitOfAPlayerOverAndRefusesNoPlayer)
	{
		const s32 first = Create("pierRifles", 1, 1, 300.0f, 300.0f);
		const s32 second = Create("pierRifles", 1, 1, 320.0f, 300.0f);
		const s32 other = Create("pierRifles", 2, 2, 340.0f, 300.0f);
		ASSERT_TRUE(Unit(first) && Unit(second) && Unit(other));
		EXPECT_EQ(Text("ChangeUnitsOwner(0, 16)"), "ValueError: Trying to set unit owner outside range");
		EXPECT_EQ(Text("ChangeUnitsOwner(0, 2)"), "[" + std::to_string(first) + ", " + std::to_string(second) + "]");
		// ChangeUnitsOwner names the giving player by slot, so 0 means the script's player 1. The
		// target 2 is a slot as well, and GetUnitMember then reports it as owner 3.
		EXPECT_EQ(Text("GetUnitMember(" + std::to_string(first) + ", 'owner')"), "3");
		EXPECT_EQ(Text("ChangeUnitsOwner(2, 0)"), "[" + std::to_string(first) + ", " + std::to_string(second) + "]");
		// A target of 0 does not mean slot 0: the units go to the script, whose owner number is 0.
		// The third unit belongs to slot 1, which was never the giver, so it keeps owner 2.
		EXPECT_EQ(Text("GetUnitMember(" + std::to_string(second) + ", 'owner'), GetUnitMember(" + std::to_string(other) + ", 'owner')"), "(0, 2)");
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, MovesAndAttacksReachTheUnitsPartsOnlyForScriptUnits)
	{
		const s32 tank = Create("breakwaterTank", 0, 2, 300.0f, 310.0f);
		const s32 target = Create("pierRifles", 1, 1, 380.0f, 310.0f);
		// This type has no mover, which the refusal of MoveUnit below depends on.
		const s32 beacon = Create("lighthouseBeacon", 0, 2, 500.0f, 500.0f);
		ASSERT_TRUE(Unit(tank) && Unit(target) && Unit(beacon));
		const std::string t = std::to_string(tank);
		const std::string speed = std::to_string(static_cast<double>(Unit(tank)->GetMaxSpeed()));
		// Drops the lines from the creation, so that a match can only come from the orders given
		// below.
		myParts.myJournal.clear();
		EXPECT_EQ(Text("MoveUnit(" + t + ", Vector3(320, 40, 330), 1.5, 0.0)"), "True");
		char move[128];
		// The speed of 0.0 in the call stands for the unit's own top speed, so the expected line
		// takes it from the unit. The height of 40 becomes 0, the ground.
		std::snprintf(move, sizeof(move), "mover MoveToPosition 320 0 330 1.5 %g 0 -1", static_cast<double>(Unit(tank)->GetMaxSpeed()));
		EXPECT_TRUE(Journaled(tank, move)) << speed;
		EXPECT_EQ(Text("UnitAttackUnit(" + t + ", " + std::to_string(target) + ")"), "True");
		// The last number may be either 0 or 1; what counts is that the shooter got the right
		// target.
		EXPECT_TRUE(Journaled(tank, "shooter SetTarget " + std::to_string(target) + " 0 0") || Journaled(tank, "shooter SetTarget " + std::to_string(target) + " 0 1"));
		EXPECT_EQ(Text("UnitAttackPosition(" + t + ", Vector3(400, 9, 420))"), "True");
		// The height of 9 is replaced by the ground here too.
		EXPECT_TRUE(Journaled(tank, "shooter SetTargetPosition 400 0 420"));
		// Attack takes a Unit object and a Position where UnitAttackPosition takes an id and a
		// Vector3, and both end in the same order to the shooter.
		EXPECT_EQ(Text("Attack(Unit(" + t + "), Position(410, 0, 430))"), "True");
		EXPECT_TRUE(Journaled(tank, "shooter SetTargetPosition 410 0 430"));
		EXPECT_EQ(Text("UnitStop(" + t + ")"), "True");

		const std::string h = std::to_string(target);
		// The same reason can raise different types: for a human's unit UnitAttackPosition raises
		// IllegalUnitException, while UnitAttackUnit raises a plain Exception. PlayerStopUnit
		// accepts the human's unit that UnitStop refuses.
		const Case refusals[] = {
			{"MoveUnit(" + h + ", Vector3(1, 0, 1), 0.0, 0.0)", "Exception: Tried to move unit not owned by the scriptplayer."},
			{"MoveUnit(" + std::to_string(beacon) + ", Vector3(1, 0, 1), 0.0, 0.0)", "Exception: Tried to move a unit without a mover."},
			{"MoveUnit(511, Vector3(1, 0, 1), 0.0, 0.0)", "UnknownUnitException: No such unit ('511')."},
			{"UnitAttackUnit(" + h + ", " + t + ")", "Exception: Trying to issue Attack order to a unit not owned by Script player."},
			{"UnitAttackPosition(" + h + ", Vector3())", "IllegalUnitException: Trying to issue Attack order on a unit not owned by Script player."},
			{"UnitStop(" + h + ")", "Exception: Trying to issue Stop order on a unit not owned by Script player."},
			{"Attack(Unit(" + t + "), (1, 2, 3))", "ValueError: Trying to attack unknown/unsupported target type."},
			{"Attack(" + t + ", Position())", "Exception: Only Unit instances handled as attackers so far"},
			{"Attack(Unit(" + h + "), Position())", "Exception: Trying to issue Attack order to a unit not owned by Script player."},
			{"PlayerStopUnit(" + h + ")", "True"},
		};
		for (const Case& testCase : refusals)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
		// Vector3() is the origin, so an attack carried out in spite of the refusal would have
		// left this line. The journal need not be empty, since PlayerStopUnit was accepted.
		EXPECT_TRUE(Journal(target).empty() || !Journaled(target, "shooter SetTargetPosition 0 0 0"));
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, TransportsLoadTheSquadOfTheUnitAndUnloadForTheScriptOnly)
	{
		const s32 transport = Create("tideRunner", 0, 2, 300.0f, 300.0f);
		const s32 rifles = Create("pierRifles", 0, 2, 320.0f, 300.0f);
		const s32 human = Create("pierRifles", 1, 1, 340.0f, 300.0f);
		ASSERT_TRUE(Unit(transport) && Unit(rifles) && Unit(human));
		const std::string c = std::to_string(transport);
		const std::string r = std::to_string(rifles);
		// A transport loads whole squads, so the order names the squad of the unit and not the
		// unit.
		const std::string squad = std::to_string(Unit(rifles)->GetSquadId());
		myParts.myJournal.clear();
		EXPECT_EQ(Text("UnitEnterContainer(" + r + ", " + c + ", 1)"), "True");
		EXPECT_TRUE(Journaled(transport, "container LoadSquad " + squad + " 1"));
		EXPECT_EQ(Text("UnitEnter(" + r + ", Unit(" + c + "))"), "True");
		// UnitEnter passes no last argument on and the order carries 0, where the 1 given to
		// UnitEnterContainer arrived as 1.
		EXPECT_TRUE(Journaled(transport, "container LoadSquad " + squad + " 0"));
		EXPECT_EQ(Text("UnitUnloadContainer(" + c + ")"), "True");
		EXPECT_TRUE(Journaled(transport, "container UnloadAll"));
		// Unit and container must both belong to the script: the human's rifles are refused even
		// though the transport is the script's.
		const Case refusals[] = {
			{"UnitEnterContainer(" + r + ", 300)", "UnknownUnitException: No such container ('300')."},
			{"UnitEnterContainer(" + std::to_string(human) + ", " + c + ")", "Exception: Both unit and container myst be owned by the Script player."},
			{"UnitEnter(" + r + ", Unit(444))", "UnknownUnitException: No such container ('444')."},
			{"UnitEnter(" + r + ", 5)", "Exception: You have to supply either a unit or a building instance"},
			{"UnitEnter(" + std::to_string(human) + ", Building('fishMarket'))", "Exception: Trying to issue order on a unit not owned by Script player."},
			// The command takes a building it does not know as no fault of
			// the sender's: logged, nothing ordered.
			{"UnitEnterBuilding(" + r + ", 'noSuchBuilding')", "True"},
			{"UnitUnloadContainer(" + std::to_string(human) + ")", "Exception: Both unit and container myst be owned by the Script player."},
			{"UnitRepair(" + r + ", 450)", "UnknownUnitException: No such unit ('450')."},
		};
		for (const Case& testCase : refusals)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
		// The script was told True, so the log is where the unknown building shows.
		EXPECT_TRUE(myLog.Contains("Not valid building to enter")) << myLog.Joined();
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, PlacementsAndTeleportsKeepTheUnitsWhereTheyBelong)
	{
		const s32 first = Create("pierRifles", 0, 2, 300.0f, 300.0f);
		const s32 second = Create("pierRifles", 0, 2, 320.0f, 300.0f);
		const s32 human = Create("pierRifles", 1, 1, 340.0f, 300.0f);
		ASSERT_TRUE(Unit(first) && Unit(second) && Unit(human));
		const std::string ids = "[" + std::to_string(first) + ", " + std::to_string(second) + "]";
		// The result has one position for each id, in the order of the ids. Here these are the
		// places where the units stand, not the target at 500, 500.
		EXPECT_EQ(Text("MoveUnits(" + ids + ", Vector3(500, 0, 500), Vector3(0, 0, 1))"), "[(300, 0, 300), (320, 0, 300)]");
		// A direction of zero length is accepted; only the number of positions is compared.
		EXPECT_EQ(Text("len(MoveUnits(" + ids + ", Vector3(500, 0, 500), Vector3(0, 0, 0), 1, 10.0))"), "2");
		EXPECT_EQ(Text("MoveUnits([" + std::to_string(first) + ", 'x'], Vector3(), Vector3())"), "TypeError: Unit ids must be integers");
		// The first id is valid, so one unknown id is enough to refuse the whole list.
		EXPECT_EQ(Text("MoveUnitsCover([" + std::to_string(first) + ", 480], Vector3())"), "UnknownUnitException: No such unit ('480').");

		// Two units above the ground stay two units above it.
		Unit(human)->SetPosition(QC_Vector3f(340.0f, 2.0f, 300.0f));
		EXPECT_EQ(Text("TeleportPlayerUnit(" + std::to_string(human) + ", Vector3(600, 50, 610))"), "True");
		EXPECT_EQ(Unit(human)->myPosition.x, 600.0f);
		// The 50 in the call plays no part: the unit was 2 above the ground and is still at 2
		// after the move.
		EXPECT_EQ(Unit(human)->myPosition.y, 2.0f);
		EXPECT_EQ(Text("TeleportPlayerUnit(" + std::to_string(first) + ", Vector3())"), "Exception: Tried to teleport unit not owned by a human player.");
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, TheUnitTypesOrderMethodsGiveTheUnitItsOrders)
	{
		const s32 tank = Create("breakwaterTank", 0, 2, 300.0f, 310.0f);
		const s32 transport = Create("tideRunner", 0, 2, 300.0f, 350.0f);
		const s32 rifles = Create("pierRifles", 0, 2, 320.0f, 350.0f);
		ASSERT_TRUE(Unit(tank) && Unit(transport) && Unit(rifles));
		// Units gives objects of the built-in Unit type, which carry the order methods, unlike the
		// script's own Unit class that merely stores an id. The names stay known to the
		// expressions below.
		ASSERT_EQ(Run("tank = Units[" + std::to_string(tank) + "]\ntransport = Units[" + std::to_string(transport) + "]\nrifles = Units[" +
					  std::to_string(rifles) + "]\n"),
			"");
		myParts.myJournal.clear();
		EXPECT_EQ(Text("tank.Move(Vector3(310, 0, 320), 0.25, 3.0)"), "True");
		// A speed other than zero is passed on as given, here 3.
		EXPECT_TRUE(Journaled(tank, "mover MoveToPosition 310 0 320 0.25 3 0 -1"));
		// The rifles are of the tank's own team, and the order is accepted all the same.
		EXPECT_EQ(Text("tank.Attack(rifles), tank.Attack(Vector3(1, 2, 3))"), "(True, True)");
		// Unlike UnitAttackPosition, this method keeps the height: the 2 arrives as 2.
		EXPECT_TRUE(Journaled(tank, "shooter SetTargetPosition 1 2 3"));
		// The tank is no container, so its UnloadAll answers False, whereas an Enter that cannot
		// be done raises, as the tank's does below.
		EXPECT_EQ(Text("rifles.Enter(transport, 1), transport.UnloadAll(), tank.UnloadAll(), tank.Stop()"), "(True, True, False, True)");
		EXPECT_TRUE(Journaled(transport, "container LoadSquad " + std::to_string(Unit(rifles)->GetSquadId()) + " 1"));
		EXPECT_EQ(Text("tank.Enter(transport)"), "RuntimeError: The unit cannot be contained");
		EXPECT_EQ(Text("tank.IsMoving(), tank.HasActiveExplicitAttackOrder()"), "(False, False)");
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, ResupplyAndAbilitySwitchesReachTheUnitsOwner)
	{
		// This type makes a squad of several units, and CreateUnit returns the id of one of them.
		const s32 leader = Create("pierSquad", 1, 1, 300.0f, 300.0f);
		ASSERT_NE(Unit(leader), nullptr);
		const s32 squad = Unit(leader)->GetSquadId();
		std::vector<u16> members;
		// The other members are found by their common squad id. Empty slots are null and have to
		// be skipped.
		for (const PLG_Unit* unit : myGame->GetUnits().GetUnitSlots())
		{
			if (unit && unit->GetSquadId() == squad && unit->GetUnitId() != leader)
				members.push_back(unit->GetUnitId());
		}
		// Guards members[0] below, which must not be read from an empty list.
		ASSERT_FALSE(members.empty());
		// Takes one member away so that the squad is short and the resupply has something to do:
		// one task for the one squad.
		ASSERT_TRUE(myGame->GetUnits().RemoveUnit(members[0], true));
		EXPECT_EQ(Text("ResupplyPlayerSquads()"), "None");
		EXPECT_EQ(myGame->GetResupply().GetTaskCount(), 1) << myLog.Joined();

		EXPECT_EQ(Text("EnableSpecialAbilitiesForUnit(" + std::to_string(leader) + ", 0)"), "None");
		// The 0 in the call switches the abilities off, and the word goes to slot 0, since the
		// unit belongs to player 1.
		EXPECT_EQ(Player(0).Count("DisableSpecialAbilities(" + std::to_string(leader) + ", true)"), 1);
		EXPECT_EQ(Text("EnableSpecialAbilitiesForUnit(510, 1)"), "SystemError: Invalid unit id: 510");
		EXPECT_TRUE(myLog.Contains("Invalid unit id: 510"));
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, AForcedUseOfAnAbilityEndsItsRechargeFirst)
	{
		// The recharge needs an ability that really works, so the real part is put back in place
		// of the recording one before any unit is made.
		myParts.Restore("SpecialAbility");
		const s32 flares = Create("pierFlareTeam", 1, 1, 300.0f, 300.0f);
		const s32 target = Create("pierRifles", 2, 2, 330.0f, 300.0f);
		ASSERT_TRUE(Unit(flares) && Unit(target));
		// Ends after the id and its comma, so it matches whatever the last argument is.
		const std::string ready = "EnableSpecialAbility(" + std::to_string(flares) + ", ";
		// Left open so that the last argument can be added: 0 for a normal use and 1 for a forced
		// one.
		const std::string call = "UseOffensiveSpecialAbilityOnUnit(" + std::to_string(flares) + ", " + std::to_string(target);
		// The flare team's one ability is offensive: no defensive one to use.
		EXPECT_EQ(Text("UseDefensiveSpecialAbility(" + std::to_string(flares) + ", 1)"), "None");
		// This normal use starts the recharge that the forced one has to end; without it the
		// second count would prove nothing.
		EXPECT_EQ(Text(call + ", 0)"), "None");
		EXPECT_EQ(Player(0).Count(ready), 0);
		EXPECT_EQ(Text(call + ", 1)"), "None");
		// The forced use comes during the recharge, and the one line telling the owner that the
		// ability is ready shows that the recharge was ended first.
		EXPECT_EQ(Player(0).Count(ready), 1);
	}

	TEST_F(TVNG_QPycUnitFunctionsTest, AUnitsAbilitiesAreFoundByNameAndNameTheirAbilityWhileTheUnitLives)
	{
		myParts.Restore("SpecialAbility");
		const s32 flares = Create("pierFlareTeam", 1, 1, 300.0f, 300.0f);
		const s32 target = Create("pierRifles", 2, 2, 330.0f, 300.0f);
		ASSERT_TRUE(Unit(flares) && Unit(target));
		// The ability object is kept under a script name, so that it is still held after its unit
		// has gone.
		ASSERT_EQ(Run("abilities = Units[" + std::to_string(flares) + "].SpecialAbilities\nflare = abilities['flareShot']\ntarget = " +
					  std::to_string(target) + "\n"),
			"");
		// The same target is refused as an Agent but accepted as a Unit. For the accepted call
		// only the type of the answer is compared, not whether the ability could be used.
		const TVNG_ScriptCase cases[] = {
			{"len(abilities), type(flare).__name__, flare.Id == StringToInt('flareShot'), flare.Type", "(1, 'AbstractAbility', True, 0)"},
			{"abilities['smoke']", "UnknownAbstractAbilityException: Special ability have no abstract ability named smoke."},
			{"flare.Activate(Vector3(1, 0, 1))",
				"RuntimeError: To activate an AbstractAbility on a position your second argument needs to be a direction as a Vector3."},
			{"flare.Activate(Agents[target])", "TypeError: AbstractAbilitiex cannot be activated with a tvn.game.Agent as it's first argument."},
			{"type(flare.Activate(Units[target])).__name__", "bool"},
		};
		ExpectCases(cases);

		// The unit goes: its ability objects raise.
		ASSERT_TRUE(myGame->GetUnits().RemoveUnit(static_cast<u16>(flares), true));
		// The script can keep the object longer than its unit lives, so reading it has to raise
		// with the unit's id instead of reaching for a unit that is gone.
		EXPECT_EQ(Text("flare.Id"), "UnknownUnitException: There is currently no unit with the id " + std::to_string(flares) + ".");
	}
}
