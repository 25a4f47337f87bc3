// The game script module on a game of the harbor mission: its containers,
// Player, Agent and Unit with the live position view, the objects that
// outlive what they name, GameModeBase with the scripted game mode, and the
// data type Ice.
#include "TVNG_PythonC.h"
#include "TVNG_PythonGameMode.h"

#include "PLCO_UnitType.h"
#include "PLG_GameTestSupport.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_PerimeterPoint.h"
#include "ScriptTestInterpreter.h"

namespace
{
	// Tests of the game script module against a real game, where each case is a line of script
	// whose printed value or "Type: message" error is compared as text. SetUp builds the game and
	// joins three players, then starts an interpreter and a namespace holding the module's names;
	// TearDown takes them apart in the opposite order. Tests make a unit or point in C++, reach it
	// from script by its id or name, and then read the C++ object to see that a script's write
	// arrived. The game, the interpreter and the namespace are new for each test, so no script
	// name or unit carries over.
	class TVNG_PythonCTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			for (u8 slot = 0; slot < 3; ++slot)
			{
				// Slots 0 and 2 join team 1 and slot 1 joins team 2. The ally, enemy and shared
				// maximum checks below rest on this split.
				PLCO_RecordingPlayer& player = Join(slot);
				ASSERT_TRUE(myGame->PlayerJoinTeam(&player, slot == 1 ? 2 : 1, false, false));
			}
			// The game module is registered before Start, because a running interpreter keeps its
			// modules as they were entered; the last test shows this for added functions.
			ASSERT_TRUE(TVNG_PythonC::RegisterModules());
			ScriptTest::Start();
			myNamespace = ScriptTest::NewNamespace();
			// Both forms are needed: class texts and the last test write tvn.game.X in full, while
			// most expressions use bare names such as Units and Players.
			ASSERT_EQ(Run("import tvn.game\nfrom tvn.game import *\n"), "");
		}
		void TearDown() override
		{
			// The mode goes while the interpreter that holds its script instance still runs. The
			// namespace's reference must also be dropped before Shutdown; Py_CLEAR does nothing on
			// null, so this also works after a SetUp that stopped early.
			myMode.reset();
			Py_CLEAR(myNamespace);
			TVNO_PythonC::Shutdown();
			PLG_GameTest::TearDown();
		}

		// Makes a unit at (anX, 0, 300) for the player in slot aSlot, counted from 0, unlike the
		// script's player ids. The result can be null, so tests check it before they use its id.
		PLG_Unit* MakeUnit(u32 aSlot, f32 anX)
		{
			PLG_Unit::CreateArgs args;
			args.myType = myTypes->GetUnitTypeByName("pierRifles");
			args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
			args.myPosition.Set(anX, 0.0f, 300.0f);
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			return myGame->GetUnits().CreateUnit(args);
		}

		// Run executes statements and Text evaluates one expression. Both use the same namespace,
		// so names that one Run binds (u, a, p) are there for later calls.
		std::string Run(const std::string& aCode) { return ScriptTest::Run(myNamespace, aCode); }
		std::string Text(const std::string& anExpression) { return ScriptTest::Text(myNamespace, anExpression); }

		PyObject* myNamespace = nullptr;
		std::unique_ptr<TVNG_PythonGameMode> myMode;
	};

	// One expression and its expected text. Only expressions fit here, so refused writes are
	// spelled setattr or delattr. A tuple prints its strings with quotes, as in ('US', 1.5), while
	// a lone string would print without them.
	struct ScriptCase
	{
		const char* myExpression;
		const char* myExpected;
	};

	TEST_F(TVNG_PythonCTest, UnitsAndAgentsReadChangeAndRefuseAsTheScriptsExpect)
	{
		// Slot 0's unit, so the script must see team 1 and owner id 1.
		PLG_Unit* unit = MakeUnit(0, 300.0f);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		const std::string id = std::to_string(unit->GetUnitId());
		ASSERT_EQ(Run("u = Units[" + id + "]\na = Agents[" + id + "]\n"), "");
		// A plain number given to IsAlly or IsEnemy is a team: 0 counts as an ally and 2 as an
		// enemy of this team 1 unit. Players[2] is slot 1's player, on team 2, hence no ally.
		// len(Units) counts the one living unit, while the out of bounds error speaks of the 512
		// places.
		const ScriptCase cases[] = {
			{"type(a).__name__", "Agent"},
			{"type(u).__name__", "Unit"},
			{"u.Team, u.Owner.Id, u.MaxHealth, u.MetaType", "(1, 1, 90, 2)"},
			{"u.IsAlly(0), u.IsEnemy(0), u.IsEnemy(2), u.IsAlly(2), u.IsAlly(Players[2])", "(True, False, True, False, False)"},
			{"u.IsAlly(a), u.IsNeutral()", "(True, False)"},
			{"u.IsAlly('x')", "TypeError: IsAlly needs an agent, a player or a team id to compare with. Got a str instead."},
			{"u.SetPosition(1.0, 2.0)", "TypeError: A unit position must be either a Vector3 or a 3 floats"},
			{"u.SetPosition('x')", "TypeError: SetPosition needs either a Vector3 or 3 floats. A str was found instead."},
			{"setattr(u, 'Health', 1.5)", "TypeError: Unithealth should be set to an int"},
			{"setattr(u, 'HoldFire', 1)", "TypeError: HoldFire should be either True or False"},
			{"setattr(u, 'Owner', 'me')", "TypeError: The owner of a unit have to be a Player"},
			{"delattr(u, 'Owner')", "TypeError: Cannot delete the owner of a Unit"},
			{"u.Move(1)", "TypeError: The destination have to be a Vector3"},
			{"u.Enter(u)", "RuntimeError: The target unit is not a container"},
			{"u.SpecialAbilities['smoke']", "UnknownAbstractAbilityException: Special ability have no abstract ability named smoke."},
			{"u.SpecialAbilities[3]", "TypeError: Abstract abilities can only be fetched with their name. int doesn't work as subscripts."},
			{"len(u.SpecialAbilities), len(Units), len(CommandPoints), len(Buildings)", "(0, 1, 0, 0)"},
			{"Units[512]", "UnknownUnitException: Trying to get a unit out of bounds. There is only 512 units"},
			{"Units[-3]", "UnknownUnitException: There is currently no unit with the id -3."},
			{"Agents[1.5]", "TypeError: Agents can only be fetched with their name or id. float doesn't work as subscripts."},
			{"CommandPoints[0]", "UnknownCommandPointException: Trying to get a commandpoint out of bounds. There is only 0 commandpoints"},
			{"CommandPoint().Owner", "UnknownCommandPointException: This CommandPoint refers to no commandpoint."},
			{"PerimeterPoint().Team", "UnknownCommandPointException: This PerimeterPoint refers to no perimeter point."},
			{"Building().Position", "UnknownBuildingException: This Building refers to no building."},
			{"AbstractAbility().Activate(Vector3())", "RuntimeError: To activate an AbstractAbility on a position your second argument needs to be a direction as a Vector3."},
			{"AbstractAbility().Activate(a)", "TypeError: AbstractAbilitiex cannot be activated with a tvn.game.Agent as it's first argument."},
			{"Agent().GetHealth()", "UnknownAgentException: This Agent refers to no agent."},
		};
		for (const ScriptCase& testCase : cases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;

		// Writes reach the unit; the team is told to every player.
		ASSERT_EQ(Run("u.Health = 25\nu.Team = 2\nu.Invulnerable = True\nu.BodyHeading = 1.0\nu.AddDamageModification(2.0)\n"), "");
		// Run stops at the first statement that raises, so its empty result already means that all
		// five writes were accepted; these checks show that they arrived.
		EXPECT_EQ(unit->GetHealth(), 25);
		EXPECT_EQ(unit->GetTeam(), 2);
		EXPECT_TRUE(unit->IsInvulnerable());
		EXPECT_FLOAT_EQ(unit->GetBodyHeading(), 1.0f);
		EXPECT_FLOAT_EQ(unit->GetDamageModifier(), 2.0f);
		// Counted switches and flags.
		ASSERT_EQ(Run("u.LosDisabled = True\nu.LosDisabled = True\nu.LosDisabled = False\nu.Track(TRACK_UNDER_ATTACK | TRACK_TAKING_DAMAGE)\nu.UnTrack(TRACK_UNDER_ATTACK)\n"), "");
		EXPECT_TRUE(unit->GetLosFlag());
		// Two switches on and one off leave 2 - 1 = 1, so the flag above is still set. A plain
		// boolean would have been cleared by the single False.
		EXPECT_EQ(unit->GetLosCounter(), 1);
		// Both events were tracked and TRACK_UNDER_ATTACK was taken out again, so the 4 left is
		// the bit of TRACK_TAKING_DAMAGE.
		EXPECT_EQ(unit->GetScriptEventMask(), 4u);
		// The owner by a Player and by a slot number.
		ASSERT_EQ(Run("u.Owner = Players[3]\n"), "");
		// Players[3] is a script id, one more than the slot, so the owner is slot 2's player.
		EXPECT_EQ(unit->GetOwner(), myGame->GetPlayers().GetSlot(2));
		// Here the number is a slot, not a script id: 1 must give slot 1, where Players[1] would
		// mean slot 0.
		ASSERT_EQ(Run("u.SetOwner(1)\n"), "");
		EXPECT_EQ(unit->GetOwner(), myGame->GetPlayers().GetSlot(1));
	}

	TEST_F(TVNG_PythonCTest, ThePositionViewMovesTheUnitAndEveryKeptObjectRaisesOnceTheUnitIsGone)
	{
		PLG_Unit* unit = MakeUnit(0, 300.0f);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		// Copied now, since the unit cannot be asked for its id after its removal, and the
		// expected error texts contain it.
		const u16 id = unit->GetUnitId();
		ASSERT_EQ(Run("u = Units[" + std::to_string(id) + "]\np = u.Position\na = Agents[" + std::to_string(id) + "]\n"), "");
		// Attribute and index writes both go through to the unit; index 2 is Z.
		ASSERT_EQ(Run("p.X = 7.0\np[2] = 9.0\n"), "");
		EXPECT_FLOAT_EQ(unit->myPosition.x, 7.0f);
		EXPECT_FLOAT_EQ(unit->myPosition.z, 9.0f);
		// A method that changes the view reaches the unit at the view's next
		// use; the view always shows where the unit is.
		ASSERT_EQ(Run("p.Set(1.0, 2.0, 3.0)\n"), "");
		// This read has to come before the check of the unit: it is the use of the view that
		// carries the y of p.Set over.
		EXPECT_EQ(Text("p.Y"), "2.0");
		EXPECT_FLOAT_EQ(unit->myPosition.y, 2.0f);
		// Moved from C++ behind the script's back. The view must then give 4 + 5 = 9 for X + Y,
		// and 6 + 1 = 7 for the Z of the sum.
		unit->myPosition.Set(4.0f, 5.0f, 6.0f);
		EXPECT_EQ(Text("p.X + p.Y, (p + Vector3(1.0, 1.0, 1.0)).Z"), "(9.0, 7.0)");
		// The in-place addition moves x from 4 to 5 and must leave p a view of the unit. If it
		// bound p to a plain Vector3, the p rows below would not raise.
		ASSERT_EQ(Run("p += Vector3(1.0, 0.0, 0.0)\n"), "");
		EXPECT_FLOAT_EQ(unit->myPosition.x, 5.0f);

		ASSERT_TRUE(myGame->GetUnits().RemoveUnit(id, true));
		const std::string gone = "UnknownUnitException: There is currently no unit with the id " + std::to_string(id) + ".";
		// Each expression gets at the dead unit by a different way (attribute, index, str, sum,
		// negation, abilities), and all must end in the same error.
		for (const char* expression : {"u.Health", "u.Position", "p.X", "p[0]", "str(p)", "p + Vector3()", "-p", "u.SpecialAbilities['x']"})
			EXPECT_EQ(Text(expression), gone) << expression;
		// Assignments are statements, which Text cannot evaluate, so they go through Run.
		EXPECT_EQ(Run("p.X = 1.0"), gone);
		EXPECT_EQ(Run("u.Position = Vector3()"), gone);
		// An Agent kept for the same id raises its own exception class, not the Unit's.
		EXPECT_EQ(Text("a.GetHealth()"), "UnknownAgentException: There is currently no agent with the id " + std::to_string(id) + ".");
		// The view's storage still holds numbers, never freed memory: the
		// number types read it as a plain Vector3.
		EXPECT_EQ(Text("Vector3(p).X"), "5.0");
	}

	TEST_F(TVNG_PythonCTest, PlayersAreNamedBySlotAndARefusedMaxAPChangesNoPlayer)
	{
		// Id is the slot plus one. Players[0] stands for slot 255 and so reads 256, and an Id can
		// be used as an index again, as Players[Players[2].Id] does.
		EXPECT_EQ(Text("Players[0].Id, Players[1].Id, Players[Players[2].Id].Id"), "(256, 1, 2)");
		// The error names the slot, one less than the index: 17 gives slot 16. Players[5] below
		// gives slot 4, which nobody joined.
		EXPECT_EQ(Text("Players[17]"), "UnknownPlayerException: There is no active player in slot 16");
		EXPECT_EQ(Text("Players[5]"), "UnknownPlayerException: There is no active player in slot 4");
		EXPECT_EQ(Text("Player().MaxAP"), "UnknownPlayerException: This Player refers to no player.");
		EXPECT_EQ(Text("Players[1].SetObjective('take', 4)"), "ValueError: State not valid. Use the constants in tvn.game beginning with OBJECTIVE_STATE_");
		EXPECT_EQ(Text("Players[1].AddObjective('take', 'x')"), "TypeError: An objective target have to be either a Vector3 or a unit id.");
		EXPECT_EQ(Text("setattr(Players[1], 'CurrentTA', 1)"), "TypeError: The value of CurrentTA should be a float.");
		EXPECT_EQ(Text("setattr(Players[1], 'Name', 'nobodyKnowsMe')"), "TypeError: Could not find mySinglePlayerNames in directory root");

		// Team 1 is slots 0 and 2: the second holds more AP in use than the
		// value, so nobody changes.
		PLCO_IPlayer* first = myGame->GetPlayers().GetSlot(0)->myPlayer;
		PLCO_IPlayer* mate = myGame->GetPlayers().GetSlot(2)->myPlayer;
		const s32 teamMax = myGame->GetSettings().GetTeamMaxAP(0);
		ASSERT_TRUE(mate->SetAP(0, 0, -1.0f));
		// A precondition of the refusal below: the mate's figure must exceed the 10 that the
		// script asks for, or nothing would stand against the new maximum.
		ASSERT_GT(mate->GetAPRoom(), 10);
		// Taken after SetAP, so that the comparisons below show only what the MaxAP writes did.
		const s32 firstMax = first->GetCurrentAP();
		const s32 mateMax = mate->GetCurrentAP();
		// The write goes through Players[1], whose own AP is not the obstacle. All members must be
		// checked before one is changed, so both players and the team's setting are compared
		// afterwards.
		EXPECT_EQ(Run("Players[1].MaxAP = 10\n"), "Exception: Can't set MaxAP because a player has more AP in use than the selected MaxAP amount.");
		EXPECT_EQ(first->GetCurrentAP(), firstMax);
		EXPECT_EQ(mate->GetCurrentAP(), mateMax);
		EXPECT_EQ(myGame->GetSettings().GetTeamMaxAP(0), teamMax);
		// A larger maximum moves both by the difference.
		ASSERT_EQ(Run("Players[1].MaxAP = " + std::to_string(teamMax + 100) + "\n"), "");
		// Team 1 has index 0 in the settings.
		EXPECT_EQ(myGame->GetSettings().GetTeamMaxAP(0), teamMax + 100);
		EXPECT_EQ(first->GetCurrentAP(), firstMax + 100);
		EXPECT_EQ(mate->GetCurrentAP(), mateMax + 100);
	}

	TEST_F(TVNG_PythonCTest, TheModuleFunctionsNumberPlayersAndUnitsAndRaiseTheGameScriptsOwnErrors)
	{
		// Pairs of script id and slot, -1 meaning no slot. Ids 1 to 16 give slots 0 to 15; 0 and
		// 256 both give 255, and 257 wraps round to slot 0. 17 would be slot 16, which is refused.
		const s32 cases[][2] = {{0, 255}, {1, 0}, {16, 15}, {17, -1}, {256, 255}, {257, 0}, {-1, -1}};
		for (const s32* testCase : cases)
			EXPECT_EQ(TVNG_PythonC::SlotOfScriptPlayerId(testCase[0]), testCase[1]) << testCase[0];
		// The way back is not a full mirror: slot 255 gives 0, never 256, although a Player's Id
		// reads 256 for it.
		EXPECT_EQ(TVNG_PythonC::ScriptPlayerIdOfSlot(255), 0);
		EXPECT_EQ(TVNG_PythonC::ScriptPlayerIdOfSlot(15), 16);
		EXPECT_EQ(TVNG_PythonC::ScriptPlayerIdOfSlot(16), -1);

		// The game scripts' module "unit" and its class.
		ASSERT_EQ(Run("import sys, types\nunit = types.ModuleType('unit')\nclass UnknownUnitException(Exception): pass\n"
					  "unit.UnknownUnitException = UnknownUnitException\nsys.modules['unit'] = unit\n"),
			"");
		EXPECT_EQ(TVNG_PythonC::GetUnitOrRaise(512), nullptr);
		// TakeError also clears the exception, so that the calls after it start with none pending.
		EXPECT_EQ(ScriptTest::TakeError(), "UnknownUnitException: No such unit ('512').");
		PLG_Unit* unit = MakeUnit(0, 300.0f);
		ASSERT_NE(unit, nullptr);
		EXPECT_EQ(TVNG_PythonC::GetUnitOrRaise(unit->GetUnitId()), unit);
		// A class that cannot be found leaves a plain Exception.
		EXPECT_EQ(TVNG_PythonC::RaiseScriptError("building", "UnknownBuildingException", "No such building."), nullptr);
		EXPECT_EQ(ScriptTest::TakeError(), "Exception: No such building.");
	}

	// Mode's answers are picked to tell cases apart: WasFlawlessVictory returns 1 instead of True,
	// OnPlayerJoinsTeam accepts slot 1 only, and Update ends the match itself. Incomplete has
	// eight of the nine methods and lacks just OnSetCommandPointOwner.
	const char locModeClasses[] = R"(
class Mode(tvn.game.GameModeBase):
    def Init(self): return True
    def StartGameTime(self): return True
    def Update(self):
        self.GameOver(1)
        return 1
    def GetCurrentWinner(self): return 2
    def WasFlawlessVictory(self): return 1
    def InitDeploymentZones(self): return True
    def OnPlayerJoinsTeam(self, aSlot, aTeam): return aSlot == 1
    def OnPlayerChangedTeam(self, aSlot, aTeam): return True
    def OnSetCommandPointOwner(self, aPoint, aTeam): return True

class Incomplete(tvn.game.GameModeBase):
    def Init(self): return True
    def StartGameTime(self): return True
    def Update(self): return 1
    def GetCurrentWinner(self): return 0
    def WasFlawlessVictory(self): return False
    def InitDeploymentZones(self): return True
    def OnPlayerJoinsTeam(self, aSlot, aTeam): return True
    def OnPlayerChangedTeam(self, aSlot, aTeam): return True
)";

	TEST_F(TVNG_PythonCTest, TheScriptedGameModeCallsItsClassAndGameModeBaseEndsTheMatch)
	{
		// The mode looks its class up by module and class name, so the classes go into __main__
		// and not into the fixture's namespace. Module and dictionary are borrowed references;
		// only the run's result is released.
		PyObject* main = PyImport_AddModule("__main__");
		PyObject* globals = PyModule_GetDict(main);
		// The import comes first because the class statements read tvn.game.GameModeBase as soon
		// as they run, and __main__ does not share the fixture's imports.
		PyObject* result = PyRun_String((std::string("import tvn.game\n") + locModeClasses).c_str(), Py_file_input, globals, globals);
		ASSERT_NE(result, nullptr) << ScriptTest::TakeError();
		Py_DECREF(result);
		const Ice* modes = PLCO_DataDirectory::GetInstance()->GetGameModes();

		TVNG_PythonGameMode incomplete(nullptr, "__main__", "Incomplete");
		EXPECT_FALSE(incomplete.Init(*myGame->GetMissionInfo(), modes, "Scripted", true));
		EXPECT_TRUE(myLog.Contains("Failed to create python game mode. The given class Incomplete in module __main__ is missing the mandatory >>OnSetCommandPointOwner<< method"))
			<< myLog.Joined();

		// Held by the fixture, not by a local, so the test can end the mode midway and TearDown
		// still drops it before Shutdown when an assertion stops the test early.
		myMode = std::make_unique<TVNG_PythonGameMode>(nullptr, "__main__", "Mode");
		ASSERT_TRUE(myMode->Init(*myGame->GetMissionInfo(), modes, "Scripted", true)) << myLog.Joined();
		EXPECT_EQ(myMode->GetCurrentWinner(), 2);
		// Only True itself counts as true.
		EXPECT_FALSE(myMode->WasFlawlessVictory());
		// The slot reaches the script unchanged, without the plus one of player ids: 1 is accepted
		// and 0 refused.
		EXPECT_TRUE(myMode->OnPlayerJoinsTeam(1, 2));
		EXPECT_FALSE(myMode->OnPlayerJoinsTeam(0, 2));
		EXPECT_TRUE(myMode->StartGameLogic());
		myMode->Update();
		EXPECT_TRUE(myMode->IsGameOver());
		// The winner is the 2 of GetCurrentWinner, not the 1 that the script passed to GameOver.
		EXPECT_EQ(myMode->GetWinner(), 2);
		EXPECT_EQ(myMode->GetGameOverReason(), TVNG_PythonC::GAME_OVER_REASON_SCRIPT);

		// The instance a script keeps outlives its mode without reaching it.
		ASSERT_EQ(Run("import __main__\nkept = [m for m in __import__('gc').get_objects() if type(m).__name__ == 'Mode'][0]\n"), "");
		// The tuple is evaluated from left to right: read, write (setattr gives None), read again.
		// It shows that the instance, found through the garbage collector's list, still reaches
		// its mode.
		EXPECT_EQ(Text("kept.GameStatus, setattr(kept, 'GameStatus', 0), kept.GameStatus"), "(0, None, 0)");
		EXPECT_EQ(Text("setattr(kept, 'DisplayTime', 5)"), "TypeError: Display time should be a float");
		myMode.reset();
		// Reading the status needs the mode and raises once it is gone, while UpdateTick below
		// still answers without one.
		EXPECT_EQ(Text("kept.GameStatus"), "RuntimeError: This GameModeBase belongs to no running game mode.");
		EXPECT_EQ(Text("kept.UpdateTick(1, 2)"), "True");
	}

	TEST_F(TVNG_PythonCTest, IceReadsGameDataAndRefusesWritesAndMissingMembers)
	{
		const PLCO_UnitType* type = myTypes->GetUnitTypeByName("pierRifles");
		ASSERT_NE(type, nullptr);
		PyObject* node = TVNO_QPycbase::NewIce(type->GetNode());
		ASSERT_NE(node, nullptr);
		ASSERT_EQ(PyDict_SetItemString(myNamespace, "rifles", node), 0);
		// The dictionary took a reference of its own, so the one from NewIce is given back and the
		// namespace alone keeps the object.
		Py_DECREF(node);
		// A dotted name walks down several levels, and Name is the number that StringToInt gives
		// for the text. There is one role cost, so index 1 is the first that fails. An Ice of a
		// file that does not exist reads as 0 instead of raising.
		const ScriptCase cases[] = {
			{"rifles.myHealth.GetValueInt(), rifles.GetMemberValueInt('myHealth')", "(60, 60)"},
			{"rifles.GetMember('myRep.myModel').GetValue().endswith('rifles.qrb'), rifles.myRoleCosts.GetMember(0).GetMemberValueInt('myPrice')", "(True, 120)"},
			{"rifles.IsNamed('pierRifles'), rifles.Name == StringToInt('pierRifles'), rifles.IsType('AgentType')", "(True, True, True)"},
			{"rifles.myTeam.GetValue(), rifles.myRadius.GetValueFloat()", "('US', 1.5)"},
			{"rifles.GetMember()", "UnknownIceMemberException: Ice.GetMember need a member name or index"},
			{"rifles.myRoleCosts.GetMember(1)", "UnknownIceMemberException: Ice.GetMember found no member at index 1"},
			{"rifles.myArmour", "UnknownIceMemberException: Ice object have no member named myArmour"},
			{"rifles.GetMemberValueBool('nothing')", "UnknownIceMemberException: Ice.GetMemberValueBool found no member named nothing"},
			{"rifles.GetValueVector3()", "UnknownIceMemberException: This Ice have no myPosition member"},
			{"Ice().GetMember('x')", "UnknownIceMemberException: Ice.GetMember found no member named x"},
			{"Ice('no/such/file.ice').GetValueInt(), SupportWeapon().GetGuiName()", "(0, '')"},
		};
		for (const ScriptCase& testCase : cases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
		EXPECT_EQ(Run("rifles.myHealth = 5\n"), "RuntimeError: Ice objects are Read-Only!");
		// The refused write must also have left the value alone.
		EXPECT_EQ(Text("rifles.GetMemberValueInt('myHealth')"), "60");
		// A member keeps the data of the object it came from.
		ASSERT_EQ(Run("import gc\nmember = Ice('maps/harbor/agenttypes.ice').GetMemberAtIndex(0)\ngc.collect()\n"), "");
		EXPECT_EQ(Text("member.GetNumMembers(0) > 0"), "True");
	}

	TEST_F(TVNG_PythonCTest, CommandPointsAndTheirPerimeterPointsAreFoundByNameAndIndexAndReadTheMatchsPoints)
	{
		TVNG_CommandPointContainer* points = myGame->GetCommandPoints();
		ASSERT_NE(points, nullptr);
		// The script's Name is the number 7, and the text is its Definition, which is also the key
		// in CommandPoints['cpWarehouse'].
		ASSERT_TRUE(points->AddCommandPoint(7, "cpWarehouse", QC_Vector3f(300.0f, 0.0f, 300.0f), 10.0f, 1, "warehouseZone")) << myLog.Joined();
		TVNG_CommandPoint* point = points->FindCommandPoint(7);
		// The point's id is the hash of its name. The script finds it through
		// StringToInt('ppNorth'), so both functions must give the same number; the bare string is
		// refused below.
		ASSERT_TRUE(point->AddPerimeterPoint(new TVNG_PerimeterPoint(s32(QC_HashString("ppNorth")), point, QC_Vector3f(300.0f, 0.0f, 285.0f), 10.0f, 1)));
		ASSERT_EQ(Run("c = CommandPoints['cpWarehouse']\np = c.GetPerimeterPoint(StringToInt('ppNorth'))\n"), "");
		const ScriptCase cases[] = {
			{"len(CommandPoints), CommandPoints[0].Name, c.Owner, c.Definition", "(1, 7, 1, 'cpWarehouse')"},
			{"c.GetCaptureOrderNumber(), c.GetToWCaptureOrderNumber(), c.GetDeploymentZoneImageName()", "(1, 1, 'warehouseZone')"},
			{"c.GetNumberOfPerimeterPoints(), p.Team, p.Radius, p.HasActiveFortifications()", "(1, 1, 10.0, False)"},
			{"c.GetPerimeterPointByIndex(0).Name == p.Name", "True"},
			{"c.GetPerimeterPointByIndex(1)", "ValueError: Trying to fetch PP out of bounds. This CP only have 1 perimeter points."},
			{"c.GetPerimeterPoint('ppNorth')", "TypeError: 'str' object cannot be interpreted as an integer"},
			{"CommandPoints[1]", "UnknownCommandPointException: Trying to get a commandpoint out of bounds. There is only 1 commandpoints"},
			{"CommandPoints['nowhere']", "UnknownCommandPointException: Found no commandpoint named nowhere"},
			{"setattr(c, 'Owner', 'me')", "TypeError: CommandPoint owner must be set to an int"},
			{"setattr(p, 'Team', 1.0)", "TypeError: PerimeterPoint team must be set to an int"},
		};
		for (const ScriptCase& testCase : cases)
			EXPECT_EQ(Text(testCase.myExpression), testCase.myExpected) << testCase.myExpression;
		// Writes reach the points.
		ASSERT_EQ(Run("c.Owner = 2\n"), "");
		EXPECT_EQ(point->GetTeam(), 2);
		// Setting the command point's owner takes its perimeter point along, from team 1 to 2.
		EXPECT_EQ(point->GetPerimeterPoint(0)->GetTeam(), 2);
		ASSERT_EQ(Run("p.Team = 0\n"), "");
		EXPECT_EQ(point->GetPerimeterPoint(0)->GetTeam(), 0);
	}

	// A family that a library above the bindings adds (as the computer
	// players' functions are added).
	PyObject* locAddedAnswer(PyObject*, PyObject*)
	{
		// A new reference, which passes to the caller.
		return PyLong_FromLong(42);
	}
	// The interpreter's function objects point into this table, so it has to outlive them and
	// cannot be a local of the test. The null row ends it.
	PyMethodDef locAddedFunctions[] = {
		{"AddedAnswer", locAddedAnswer, METH_NOARGS, "An added family's function"},
		{nullptr, nullptr, 0, nullptr},
	};

	TEST_F(TVNG_PythonCTest, AnAddedFunctionFamilyJoinsBothModuleNamesAtTheInterpretersNextStart)
	{
		// Added while the interpreter is already running, which is why the function may not show
		// up before a restart.
		ASSERT_TRUE(TVNG_PythonC::AddFunctionFamily(locAddedFunctions));
		ASSERT_TRUE(TVNG_PythonC::AddFunctionFamily(locAddedFunctions)) << "adding again changes nothing";
		EXPECT_EQ(Text("hasattr(tvn.game, 'AddedAnswer')"), "False") << "the running interpreter's module stays as it was entered";
		// Released while its own interpreter still runs; objects of the old interpreter must not
		// be carried into the next one.
		Py_CLEAR(myNamespace);
		TVNO_PythonC::Shutdown();
		// Only the common modules are registered again. The game module and the added family must
		// come back from the registrations made before the shutdown.
		ScriptTest::Start();
		myNamespace = ScriptTest::NewNamespace();
		// The new namespace holds just the common names, so the game module is imported again,
		// this time under both of its names.
		ASSERT_EQ(Run("import tvn.game, tvng\n"), "");
		// GetGameData shows that the added family joins the module's own functions and does not
		// replace them.
		EXPECT_EQ(Text("tvn.game.AddedAnswer(), tvng.AddedAnswer(), callable(tvn.game.GetGameData)"), "(42, 42, True)");
	}
}
