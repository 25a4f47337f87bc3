// The unit order commands against hostile senders: every refusal of every
// command family removes the sender with its own reason and leaves the
// other players' units as they were; a sender that is not the player of the
// slot it names, and a spectator, change nothing either.
#include "PLG_GameTestSupport.h"
#include "PLG_Mover.h"
#include "PLG_Player.h"
#include "PLG_UnitOrderParts.h"
#include "QC_Hash.h"

#include <functional>

namespace
{
	// A building of the lookup the building commands use: of team 1, owned
	// by slot 0's player. A unit stands in for its world object.
	class TestBuilding : public PLG_OrderBuilding, public PLG_OrderBuildingLookup
	{
	public:
		// The one id this lookup knows. The cases hand it to the game wherever a command names a
		// building, so any other number reaches FindOrderBuilding as an unknown building.
		enum : s32
		{
			ID = 700,
		};
		s32 GetBuildingId() const override { return ID; }
		// Team 1 is the team of slots 0 and 1, so for slot 2, which joins team 2, this is another
		// team's building. The cases in which a foreign building attacks rest on that.
		s32 GetBuildingTeam() const override { return 1; }
		PLG_Player* GetBuildingOwner() const override { return myOwner; }
		s32 GetBuildingState() const override { return 0; }
		// The access point is the asker's own position, so a unit sent to the building has no way
		// to walk.
		QC_Vector3f GetAccessPoint(const QC_Vector3f& aPosition) const override { return aPosition; }
		PLCO_PersistentBase* GetPersistentBuilding() override { return nullptr; }
		TVNO_GameObject* GetBuildingObject() override { return myObject; }
		// The lookup and the building are the same object. The method is const but has to hand out
		// a building that can be changed, hence the cast; 700 gives this object, and every other
		// id gives null.
		PLG_OrderBuilding* FindOrderBuilding(s32 aBuildingId) const override { return aBuildingId == ID ? const_cast<TestBuilding*>(this) : nullptr; }
		// No game object is found through this lookup, whatever the id.
		TVNO_GameObject* FindGameObject(u16 /*anObjectId*/) const override { return nullptr; }

		// The game's player record of slot 0, set by MakeMatch. It belongs to the current game and
		// must be set again whenever a new game is made.
		PLG_Player* myOwner = nullptr;
		// Borrowed from the current game as well: MakeMatch points it at the enemy riflemen's
		// unit, so it is good only as long as that unit exists.
		TVNO_GameObject* myObject = nullptr;
	};

	// The fixture of the command tests. MakeMatch builds a fresh match of three players and stores
	// unit ids; a test then sends a command as one of the players and reads the result from the
	// units, the players' recorded lines and the log. MakeMatch can run many times in one test,
	// since loading the unit types is done once, in SetUp.
	class PLG_GameUnitCommandsTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			// The base comes first because it loads the harbor mission, from which LoadUnitTypes
			// reads. The types must in turn be there before MakeMatch, as MakeGame passes them to
			// the game.
			PLG_GameTest::SetUp();
			LoadUnitTypes();
		}
		void TearDown() override
		{
			// The static pointer refers to a member of this fixture, which is destroyed after the
			// test. Left set, it would point to freed memory for whatever asks for a building
			// next.
			PLG_OrderBuildingLookup::ourInstance = nullptr;
			PLG_GameTest::TearDown();
		}

		// A hosted match: slot 0 (team 1) owns a rifle squad and a
		// transport, slot 1 is its team mate, slot 2 (team 2) the hostile
		// sender with rifles and a transport of its own; the building of
		// slot 0 is in the lookup.
		void MakeMatch()
		{
			// The game was given raw pointers to the players in AddPlayer, so it has to go before
			// they do. MakeGame resets the old game too, but by then the players would already be
			// gone.
			myGame.reset();
			myLinePlayers.clear();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			// The players are held by unique_ptr, so the addresses taken here stay good while the
			// next two joins make the vector grow. They end with the next MakeMatch, which clears
			// the vector.
			myOwner = &JoinInTeam(0, 1);
			myMate = &JoinInTeam(1, 1);
			myHostile = &JoinInTeam(2, 2);
			// Ids are kept instead of pointers, because a test may remove a unit; Unit then looks
			// the id up afresh. The rifles and the transport of slot 0 stand at x 300 and 320, the
			// units of slot 2 at 500 and 520.
			myRifles = MakeUnitAt("pierRifles", 0, 300.0f)->GetUnitId();
			myRunner = MakeUnitAt("tideRunner", 0, 320.0f)->GetUnitId();
			myEnemy = MakeUnitAt("duneRifles", 2, 500.0f)->GetUnitId();
			// The beacon has no mover and no weapon set; the riflemen have both.
			myEnemyCarrier = MakeUnitAt("lighthouseBeacon", 2, 520.0f)->GetUnitId();
			// Two different members share this name: the building's is the game's record of slot
			// 0, the fixture's is the recording player that sits in that slot.
			myBuilding.myOwner = myGame->GetPlayers().GetSlot(0);
			// This needs the unit made above, and must be repeated for each match, since the
			// object of the last match went with its game.
			myBuilding.myObject = Unit(myEnemy);
			PLG_OrderBuildingLookup::ourInstance = &myBuilding;
			// Past the first step, whose status check removes no one.
			Step();
			// Joining, creating units and the first step may all have been recorded. With the
			// lines cleared, whatever a test finds in them comes from its own command.
			for (PLG_RecordingPlayer* player : { myOwner, myMate, myHostile })
				player->myLines.clear();
		}
	public:
		// The cases' commands reach these from outside the fixture.
		using PLG_GameTest::myGame;
		// Null when the id names no unit, so a test may use the result directly only while the
		// unit is known to exist.
		PLG_Unit* Unit(u16 anId) const { return myGame->GetUnits().GetUnit(anId); }
		// 0, which names no squad, for a unit that is gone.
		u16 SquadOf(u16 anId) const { return Unit(anId) ? static_cast<u16>(Unit(anId)->GetSquadId()) : 0; }
		// Picks the recorded lines that contain anEvent anywhere, in the order they were received.
		// Callers pass the event's name with its opening bracket, as in "PlayerError(", so that a
		// longer name that starts the same way does not match.
		static std::vector<std::string> Lines(const PLG_RecordingPlayer& aPlayer, const char* anEvent)
		{
			std::vector<std::string> lines;
			for (const std::string& line : aPlayer.myLines)
			{
				if (line.find(anEvent) != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}

		PLG_RecordingPlayer* myOwner = nullptr;
		PLG_RecordingPlayer* myMate = nullptr;
		PLG_RecordingPlayer* myHostile = nullptr;
		u16 myRifles = 0;
		u16 myRunner = 0;
		u16 myEnemy = 0;
		u16 myEnemyCarrier = 0;
		TestBuilding myBuilding;
	};

	// A short name for the fixture, which the many lambdas in the tables below take as their first
	// parameter.
	typedef PLG_GameUnitCommandsTest UnitCommands;
	// Who sends a case's command; it is also the player whose answers fail
	// when the case asks for it.
	enum Sender
	{
		// Slot 2's player of team 2, for whom the rifles and the transport of slot 0 are another's
		// units.
		HOSTILE,
		// Slot 0's player, for a refusal that the hostile sender could not show because the
		// ownership of the building would already stop it.
		OWNER,
	};
	// One refusal: who sends which command, and the reason expected for it. The test builds a new
	// match for each, so a case can rely on the state MakeMatch leaves and not on the cases before
	// it.
	struct RefusalCase
	{
		const char* myName;
		Sender mySender;
		// The sender's events answer false (the unit's order fails on them).
		bool myFailingEventsFlag;
		// Gets the fixture and the sender, and returns the game's answer. The unit ids are read
		// from the fixture when the command runs, because MakeMatch stores new ones for every
		// case.
		std::function<bool(UnitCommands&, PLCO_IPlayer*)> myCommand;
		// The full text of the reason, compared to its last character. Some reasons end in a full
		// stop or a space, which must be kept.
		const char* myReason;
		// The sender leaves as a kick: no PlayerError, the reason is logged.
		bool myKickFlag = false;
	};

	// The value 4 in the path type bits and nothing in the others. The cases expect the sender to
	// be removed for it, unlike a real mesh that the unit may not use, which is refused while the
	// sender stays.
	const u32 locBadPathType = 4u << PLCO_IGame::ORDER_PATH_TYPE_SHIFT;
	// Also passed along with a count of 513, although it has two entries. Those commands must be
	// refused on the count alone, before any id is read, or the read would run past the end.
	const u16 locTwoIds[] = { 0, 0 };
	// Four floats, enough for the two units of the largest formation whose ids are really read.
	const f32 locTwoTargets[] = { 1.0f, 2.0f, 3.0f, 4.0f };
	const f32 locTwoHeadings[] = { 0.0f, 0.0f };
	// Room for 65 way points of three floats each, all zero, so the patrol of 65 points has data
	// for its whole count. The patrols of one or two points use the start of it.
	const f32 locPoints[3 * 65] = {};
}

// The table covers each check of a command with a case of its own, because the reason tells which
// check refused. The sender must get the reason, be marked to leave and be gone after the next
// step, while the other players get no error.
TEST_F(PLG_GameUnitCommandsTest, EveryRefusalRemovesTheSenderWithItsReasonAndLeavesOtherUnitsAlone)
{
	// Where the event flag is true, the order is a queued one and fails because the sender's
	// events answer false. The ids come from the sender's own units there, so ownership is not
	// what stops it.
	const RefusalCase cases[] = {
		// Stopping.
		{ "stop another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->Stop(s, t.myRifles); }, "PLG_Game::MoverStop(): illegal client request" },
		{ "stop another's squad", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->StopSquad(s, t.SquadOf(t.myRifles)); }, "PLG_Game::StopSquad(): Not units owner" },
		{ "stop attacking with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->StopAttacking(s, t.myRifles); }, "PLG_Game::StopAttacking(): Not units owner" },
		{ "stop attacking without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->StopAttacking(s, t.myEnemyCarrier); }, "PLG_Game::StopAttacking(): illegal client request" },
		// Moving.
		{ "move another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoveToPosition(s, t.myRifles, 1, 0, 1, 0, 1, false, 0); }, "PLG_Game::MoveToPosition(): Not units owner" },
		{ "move on no path type", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoveToPosition(s, t.myEnemy, 1, 0, 1, 0, 1, false, locBadPathType); }, "PLG_Game::MoveToPosition(): Override path type not valid. " },
		{ "move a unit without a mover", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoveToPosition(s, t.myEnemyCarrier, 1, 0, 1, 0, 1, false, 0); }, "PLG_Game::MoveToPosition(): illegal client request (MoveToPosition)" },
		{ "a queued move the unit refuses", HOSTILE, true, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoveToPosition(s, t.myEnemyCarrier, 1, 0, 1, 0, 1, true, 0); }, "PLG_Game::MoveToPosition(): illegal client request (MoveToPositionQueued)" },
		{ "a formation of 513 units", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoveFormationToPosition(s, 513, locTwoIds, locTwoHeadings, locTwoTargets, 1, 0); }, "PLG_Game::MoveFormationToPosition(): illegal client request (unit count)" },
		{ "a formation on no path type", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myEnemy }; return t.myGame->MoveFormationToPosition(s, 1, ids, locTwoHeadings, locTwoTargets, 1, locBadPathType); }, "PLG_Game::MoveFormationToPosition(): Override path type not valid. " },
		{ "a formation led by another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myRifles, t.myEnemy }; return t.myGame->MoveFormationToPosition(s, 2, ids, locTwoHeadings, locTwoTargets, 1, 0); }, "PLG_Game::MoveFormationToPosition(): Not units owner." },
		{ "a formation of units without movers", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myEnemyCarrier }; return t.myGame->MoveFormationToPosition(s, 1, ids, locTwoHeadings, locTwoTargets, 1, 0); }, "PLG_Game::MoveToPosition(): illegal client request (MoveToPosition)" },
		{ "follow with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoverFollow(s, t.myRifles, t.myEnemy, 5); }, "PLG_Game::MoverFollow(): Not units owner" },
		{ "follow without a mover", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoverFollow(s, t.myEnemyCarrier, t.myRifles, 5); }, "PLG_Game::MoverFollow(): illegal client request" },
		{ "patrol with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetPatrolRoute(s, t.myRifles, 1, locPoints, 0, 1, 0); }, "PLG_Game::SetPatrolRoute(): Not units owner" },
		{ "a patrol of 65 way points", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetPatrolRoute(s, t.myEnemy, 65, locPoints, 0, 1, 0); }, "PLG_Game::SetPatrolRoute(): illegal client request (way point count)" },
		{ "patrol without a mover", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetPatrolRoute(s, t.myEnemyCarrier, 2, locPoints, 0, 1, 0); }, "PLG_Game::SetPatrolRoute(): illegal client request (SetPatrolRoute)" },
		// Aiming and direct control.
		{ "aim with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->DirectAttackAim(s, t.myRifles, 1, 0, 1); }, "PLG_Game::DirectAttackAim(): Not units owner" },
		{ "aim without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->DirectAttackAim(s, t.myEnemyCarrier, 1, 0, 1); }, "PLG_Game::DirectAttackAim(): illegal client request" },
		{ "aim at a unit with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->DirectAttackAimUnit(s, t.myRifles, t.myEnemy); }, "PLG_Game::DirectAttackAimUnit(): Not units owner" },
		{ "aim at a unit without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->DirectAttackAimUnit(s, t.myEnemyCarrier, t.myRifles); }, "PLG_Game::DirectAttackAimUnit(): illegal client request" },
		{ "a direct fire mode of 2", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetDirectFireMode(s, t.myEnemy, 2); }, "PLG_Game::SetDirectFireMode(): illegal client request (mode)" },
		{ "direct control of another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->EnterDirectControlModeForUnit(s, t.myRifles); }, "PLG_Game::EnterDirectControlModeForUnit(): Not units owner" },
		// Attacking.
		{ "attack ground with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackPosition(s, t.myRifles, false, 1, 0, 1); }, "PLG_Game::AttackPosition(): Not units owner" },
		{ "a queued ground attack the unit refuses", HOSTILE, true, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackPosition(s, t.myEnemy, true, 1, 0, 1); }, "PLG_Game::AttackPosition(): illegal client request (AttackPositionQueued)" },
		{ "attack ground without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackPosition(s, t.myEnemyCarrier, false, 1, 0, 1); }, "PLG_Game::AttackPosition(): illegal client request" },
		{ "attack with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackUnit(s, t.myRifles, false, t.myEnemy); }, "PLG_Game::AttackUnit(): Not units owner" },
		{ "a queued attack the unit refuses", HOSTILE, true, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackUnit(s, t.myEnemy, true, t.myRifles); }, "PLG_Game::AttackUnit(): illegal client request (AttackUnitQueued)" },
		{ "attack without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackUnit(s, t.myEnemyCarrier, false, t.myRifles); }, "PLG_Game::AttackUnit(): illegal client request" },
		{ "attack a list with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myEnemy }; return t.myGame->AttackUnits(s, t.myRifles, 1, ids, false, false); }, "PLG_Game::AttackUnits(): Not units owner" },
		{ "attack a list of 513 targets", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackUnits(s, t.myEnemy, 513, locTwoIds, false, false); }, "PLG_Game::AttackUnits(): illegal client request (target count)" },
		{ "a queued list attack the unit refuses", HOSTILE, true, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myRifles }; return t.myGame->AttackUnits(s, t.myEnemy, 1, ids, true, false); }, "PLG_Game::AttackUnits(): illegal client request (AttackUnitsQueued)" },
		{ "attack a list without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myRifles }; return t.myGame->AttackUnits(s, t.myEnemyCarrier, 1, ids, false, false); }, "PLG_Game::AttackUnits(): illegal client request" },
		{ "a sub-group of 513 attackers", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackUnitsAsSubGroup(s, 513, locTwoIds, 1, locTwoIds); }, "PLG_Game::AttackUnitsAsSubGroup(): illegal client request (count)" },
		{ "a sub-group of another's units", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myEnemy, t.myRifles }; return t.myGame->AttackUnitsAsSubGroup(s, 2, ids, 1, ids); }, "PLG_Game::AttackUnitsAsSubGroup(): Not units owner" },
		{ "attack buildings with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u32 ids[] = { TestBuilding::ID }; return t.myGame->AttackBuildings(s, t.myRifles, 1, ids, false, false); }, "PLG_Game::AttackBuildings(): Not units owner" },
		{ "attack 513 buildings", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u32 ids[2] = {}; return t.myGame->AttackBuildings(s, t.myEnemy, 513, ids, false, false); }, "PLG_Game::AttackBuildings(): illegal client request (building count)" },
		{ "a queued building attack the unit refuses", HOSTILE, true, [](UnitCommands& t, PLCO_IPlayer* s) { const u32 ids[] = { TestBuilding::ID }; return t.myGame->AttackBuildings(s, t.myEnemy, 1, ids, true, false); }, "PLG_Game::AttackBuildings(): illegal client request (AttackUnitsQueued)" },
		{ "attack buildings without a weapon set", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u32 ids[] = { TestBuilding::ID }; return t.myGame->AttackBuildings(s, t.myEnemyCarrier, 1, ids, false, false); }, "PLG_Game::AttackBuildings(): illegal client request" },
		{ "a building sub-group of 513", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackBuildingAsSubGroup(s, 513, locTwoIds, TestBuilding::ID, false); }, "PLG_Game::AttackBuildingAsSubGroup(): illegal client request (count)" },
		{ "a building sub-group of another's units", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myRifles }; return t.myGame->AttackBuildingAsSubGroup(s, 1, ids, TestBuilding::ID, false); }, "PLG_Game::AttackBuildingAsSubGroup(): Not units owner" },
		// Buildings.
		{ "another team's building attacks", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myEnemy }; return t.myGame->BuildingAttackUnits(s, TestBuilding::ID, 1, ids); }, "PLG_Game::BuildingAttackUnits: illegal client request" },
		{ "a building attacks 513 units", OWNER, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->BuildingAttackUnits(s, TestBuilding::ID, 513, locTwoIds); }, "PLG_Game::BuildingAttackUnits: illegal client request" },
		{ "another team's building attacks a building", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->BuildingAttackBuilding(s, TestBuilding::ID, TestBuilding::ID); }, "PLG_Game::BuildingAttackBuilding: illegal client request" },
		{ "another's unit enters a building", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ResidentEnterBuilding(s, t.myRifles, TestBuilding::ID, false, false); }, "PLG_Game::ResidentEnterBuilding(): Not units owner" },
		{ "a unit without a resident part enters", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ResidentEnterBuilding(s, t.myEnemy, TestBuilding::ID, false, false); }, "PLG_Game::ResidentEnterBuilding(): illegal client request" },
		// Transports.
		{ "another's squad boards", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SquadLoadContainer(s, t.SquadOf(t.myRifles), t.myEnemyCarrier, false); }, "PLG_Game::SquadLoadContainer(): Not units owner" },
		{ "a squad boards another team's transport", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SquadLoadContainer(s, t.SquadOf(t.myEnemy), t.myRunner, false); }, "PLG_Game::SquadLoadContainer(): Cannot enter another teams unit" },
		{ "a squad boards a transport without a container", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SquadLoadContainer(s, t.SquadOf(t.myEnemy), t.myEnemyCarrier, false); }, "PLG_Game::SquadLoadContainer(): illegal client request" },
		{ "a transport loads another's squad", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ContainerLoad(s, t.myEnemyCarrier, t.SquadOf(t.myRifles), false); }, "PLG_Game::ContainerLoad(): Not units owner" },
		{ "another's transport loads", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ContainerLoad(s, t.myRunner, t.SquadOf(t.myEnemy), false); }, "PLG_Game::ContainerLoad(): Not units owner" },
		{ "a transport without a container loads", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ContainerLoad(s, t.myEnemyCarrier, t.SquadOf(t.myEnemy), false); }, "PLG_Game::ContainerLoad(): illegal client request" },
		{ "unload from another's transport", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ContainerUnload(s, t.myRunner, t.myRifles, false); }, "PLG_Game::ContainerUnload(): illegal client request" },
		{ "unload all of another team's transport", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ContainerUnloadAll(s, t.myRunner, false); }, "PLG_Game::ContainerUnloadAll(): illegal client request" },
		// Abilities, fire behaviour, ownership.
		{ "blow another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->BlowerBlow(s, t.myRifles); }, "PLG_Game::BlowerBlow(): Not units owner" },
		{ "blow without a blower", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->BlowerBlow(s, t.myEnemy); }, "PLG_Game::BlowerBlow(): illegal client request" },
		{ "repair with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->RepairerRepair(s, t.myRifles, t.myEnemy, false); }, "PLG_Game::RepairerRepair(): Not units owner" },
		{ "repair another team's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->RepairerRepair(s, t.myEnemy, t.myRifles, false); }, "PLG_Game::RepairerRepair(): Not units owner" },
		{ "repair without a repairer", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->RepairerRepair(s, t.myEnemy, t.myEnemyCarrier, false); }, "PLG_Game::RepairerRepair(): illegal client request" },
		{ "lay a bridge with another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->LayBridge(s, t.myRifles, 1, 0, 1, 0, false); }, "PLG_Game::LayBridge(): Not units owner" },
		{ "lay a bridge without a bridge layer", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->LayBridge(s, t.myEnemy, 1, 0, 1, 0, false); }, "PLG_Game::LayBridge(): illegal client request" },
		{ "another's unit's fire behaviour", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitFireBehaviour(s, t.myRifles, 2); }, "PLG_Game::SetUnitFireBehaviour(): Not units owner" },
		{ "a fire behaviour of 3", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitFireBehaviour(s, t.myEnemy, 3); }, "PLG_Game::SetUnitFireBehaviour(): illegal client request" },
		{ "give away another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitOwner(s, t.myRifles, 2); }, "PLG_Game::SetUnitOwner(): Not units owner" },
		{ "give a unit to slot 16", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitOwner(s, t.myEnemy, 16); }, "PLG_Game::SetUnitOwner(): illegal client request" },
		{ "give a unit to an empty slot", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitOwner(s, t.myEnemy, 7); }, "PLG_Game::SetUnitOwner(): illegal client request" },
		// Squads and disbanding.
		{ "resupply another's squad", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ResupplySquad(s, t.SquadOf(t.myRifles)); }, "PLG_Game::ResupplySquad(): Not squad owner" },
		{ "cancel another's resupply", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->CancelResupplySquad(s, t.SquadOf(t.myRifles)); }, "PLG_Game::CancelResupplySquad(): Not squad owner" },
		{ "disband another's unit", HOSTILE, false, [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->DisbandUnit(s, t.myRifles); }, "DisbandUnit() called for non-owned unit", true },
	};
	for (const RefusalCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// A new match is needed each time, since the case before removed its sender from the game.
		MakeMatch();
		PLG_RecordingPlayer& sender = c.mySender == HOSTILE ? *myHostile : *myOwner;
		// Set only now, after the joins, the creation of the units and the first step, so that
		// these still got true answers and just the command meets failing events.
		sender.myResult = !c.myFailingEventsFlag;
		// A copy of the position, not the pointer, because the comparison further down has to be
		// with the value from before the command.
		const QC_Vector3f before = *Unit(myRifles)->GetPosition();
		// A refusal answers false, and so does the kick for disbanding another's unit.
		EXPECT_FALSE(c.myCommand(*this, &sender));
		// The answers are good again before the step below, so that the removal there runs with a
		// sender whose events succeed.
		sender.myResult = true;
		const std::vector<std::string> errors = Lines(sender, "PlayerError(");
		// The closing quote and bracket belong to the text looked for, so the whole reason must
		// match. Without them "PLG_Game::AttackUnit(): illegal client request" would also be found
		// in the reason that goes on with "(AttackUnitQueued)", and the wrong check could pass for
		// the right one.
		bool foundFlag = false;
		for (const std::string& error : errors)
			foundFlag = foundFlag || error.find(std::string("PlayerError(\"") + c.myReason + "\")") != std::string::npos;
		// A kick sends no PlayerError, so for that case the log check that follows is what looks
		// at the reason.
		EXPECT_TRUE(foundFlag || c.myKickFlag) << testing::PrintToString(errors);
		// A lower bound and not an exact count: the log is kept through all cases, and some
		// reasons are expected by two of them, such as the two refusals of BuildingAttackUnits.
		EXPECT_GE(myLog.CountContaining(c.myReason), 1);
		// The command only marks the sender to leave. The player is still in the game at this
		// point, which is why the checks on the others can run before the step.
		EXPECT_TRUE(myGame->GetPlayers().IsLeavePending(sender.GetPlayerIndex()));
		// The others keep their place and their units their orders.
		for (PLG_RecordingPlayer* other : { myOwner, myMate, myHostile })
		{
			if (other != &sender)
			{
				// Only errors are ruled out here; other events may reach the other players.
				EXPECT_TRUE(Lines(*other, "PlayerError(").empty()) << testing::PrintToString(other->myLines);
			}
		}
		// When the owner is the sender, the rifles are the sender's own and the checks on
		// another's unit do not apply.
		if (c.mySender == HOSTILE)
		{
			// No step has run since the command, so an order that slipped through would still be
			// waiting in the queue.
			EXPECT_EQ(Unit(myRifles)->GetOrderQueue().Count(), 0);
			EXPECT_EQ(*Unit(myRifles)->GetPosition(), before);
			// Guards against the case that gives the rifles away to slot 2.
			EXPECT_TRUE(Unit(myRifles)->IsOwnedBy(myOwner));
			// The case on another's fire behaviour asks for 2, so a value of 0 shows that it was
			// not applied.
			EXPECT_EQ(Unit(myRifles)->myFireBehaviour, 0);
			// The mark that disbanding would leave on the unit, checked for the case that tries it
			// on the rifles.
			EXPECT_FALSE(Unit(myRifles)->myIsDyingBecauseOfRoleChange);
		}
		// The removal takes effect at the next step's status check.
		Step();
		// Together with the pending check before the step this fixes the order: marked by the
		// command, removed by the step.
		EXPECT_FALSE(myGame->GetPlayers().IsPresent(sender.GetPlayerIndex()));
	}
}

// Three kinds of command that are ignored: from a player object that is not in the game, on a unit
// that is gone, and from a spectator. Each answers true, where a refusal in the test above answers
// false; of the three, only the spectator is removed.
TEST_F(PLG_GameUnitCommandsTest, ImpostorsSpectatorsAndVanishedIdsChangeNothing)
{
	// Every unit command, as one table for the three kinds of sender below.
	typedef std::function<bool(UnitCommands&, PLCO_IPlayer*)> Command;
	// The orders that can be queued are sent as queued, so that one which got through would show
	// in the rifles' order count. In the same way, a fire behaviour of 2 and slot 1 as new owner
	// differ from the values the rifles start with.
	const std::vector<std::pair<const char*, Command>> commands = {
		{ "Stop", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->Stop(s, t.myRifles); } },
		{ "MoveToPosition", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->MoveToPosition(s, t.myRifles, 1, 0, 1, 0, 1, true, 0); } },
		{ "MoveFormationToPosition", [](UnitCommands& t, PLCO_IPlayer* s) { const u16 ids[] = { t.myRifles }; return t.myGame->MoveFormationToPosition(s, 1, ids, locTwoHeadings, locTwoTargets, 1, 0); } },
		{ "SetPatrolRoute", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetPatrolRoute(s, t.myRifles, 2, locPoints, 0, 1, PLCO_IGame::ORDER_QUEUED); } },
		{ "AttackPosition", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackPosition(s, t.myRifles, true, 1, 0, 1); } },
		{ "AttackUnit", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->AttackUnit(s, t.myRifles, true, t.myEnemy); } },
		{ "ContainerLoad", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ContainerLoad(s, t.myRunner, t.SquadOf(t.myRifles), true); } },
		{ "SetUnitFireBehaviour", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitFireBehaviour(s, t.myRifles, 2); } },
		{ "SetUnitOwner", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->SetUnitOwner(s, t.myRifles, 1); } },
		{ "BuildingAttackBuilding", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->BuildingAttackBuilding(s, TestBuilding::ID, TestBuilding::ID); } },
		{ "ResupplySquad", [](UnitCommands& t, PLCO_IPlayer* s) { return t.myGame->ResupplySquad(s, t.SquadOf(t.myRifles)); } },
	};
	// One match serves the whole first loop, because none of its commands may change anything; the
	// state is checked once, after the last of them.
	MakeMatch();
	// A player object that names slot 0 but is not the one in it.
	PLG_RecordingPlayer impostor(myMission.GetPlayerTable(), 0, myTeams, -1.0f);
	// The impostor reports slot 0, which owns the rifles. If the game went by the slot number
	// alone, these commands would pass as the owner's, so it has to compare the player object
	// itself.
	for (const auto& command : commands)
	{
		SCOPED_TRACE(command.first);
		EXPECT_TRUE(command.second(*this, &impostor));
		// No event goes to the impostor, not even an error.
		EXPECT_TRUE(impostor.myLines.empty());
	}
	EXPECT_EQ(Unit(myRifles)->GetOrderQueue().Count(), 0);
	EXPECT_EQ(Unit(myRifles)->myFireBehaviour, 0);
	EXPECT_TRUE(Unit(myRifles)->IsOwnedBy(myOwner));
	// The real player of slot 0 must not suffer for commands sent in its name: it gets no error
	// and no other event.
	EXPECT_TRUE(myOwner->myLines.empty()) << testing::PrintToString(myOwner->myLines);

	// The owner's commands on ids that name no unit (any more) are ignored.
	for (const auto& command : commands)
	{
		SCOPED_TRACE(command.first);
		// The rifles are removed in every round, so each command needs a match that still has
		// them.
		MakeMatch();
		// From here on myRifles is an id without a unit, and SquadOf gives 0 for it. Of the
		// commands, only the building's attack does not depend on the rifles.
		ASSERT_TRUE(myGame->GetUnits().RemoveUnit(myRifles, true));
		// The removal itself may be recorded, and the error check below should see only what the
		// command caused.
		myOwner->myLines.clear();
		// An order can name a unit that was lost just before it arrived, so it is dropped with a
		// true answer and costs the sender nothing.
		EXPECT_TRUE(command.second(*this, myOwner));
		EXPECT_TRUE(Lines(*myOwner, "PlayerError(").empty());
		EXPECT_TRUE(myGame->GetPlayers().IsActive(0));
	}

	// A spectator is removed as a kick, before anything else is looked at.
	for (const auto& command : commands)
	{
		SCOPED_TRACE(command.first);
		MakeMatch();
		// Set after MakeMatch, so that slot 0 joins its team and owns its units as a normal player
		// first. The command then comes from a spectator who owns the unit, and ownership cannot
		// be what stops it.
		myMission.GetPlayerTable().myPlayers[0].mySpectatorFlag = 1;
		// True although the sender is being removed, so the answer alone does not tell whether a
		// player stays; the pending leave does.
		EXPECT_TRUE(command.second(*this, myOwner));
		EXPECT_TRUE(myGame->GetPlayers().IsLeavePending(0));
		EXPECT_EQ(Unit(myRifles)->GetOrderQueue().Count(), 0);
		EXPECT_EQ(Unit(myRifles)->myFireBehaviour, 0);
		// The mission outlives the game, so the flag would otherwise still be set when the next
		// MakeMatch lets slot 0 join.
		myMission.GetPlayerTable().myPlayers[0].mySpectatorFlag = 0;
	}
}

// Needs no game, as the check is a static function of two numbers. The rule is not symmetric: a
// mover of type 0 may take 1, but one of type 1 may not take 0.
TEST(PLG_MoverOverridePathType, EachMoverTakesOnlyTheMeshesItMayUse)
{
	// Own path type, override, valid.
	const struct
	{
		// The mover's own type, including 7 and -1, for which an override of 0 is refused.
		s32 myOwn;
		// The type asked for by the order. For type 7, an override of -1 is valid while 0 is not.
		s32 myOverride;
		bool myValidFlag;
	} cases[] = {
		{ 0, 1, true }, { 0, 4, true }, { 0, 2, false }, { 0, 3, false },
		{ 1, 0, false }, { 1, 4, true },
		{ 2, 1, true }, { 2, 2, true }, { 2, 0, false },
		{ 3, 0, true }, { 3, 5, true }, { 3, 6, false },
		{ 4, 1, false }, { 5, 5, true }, { 5, 0, false },
		{ 7, -1, true }, { 7, 0, false }, { -1, 0, false },
	};
	// The function takes the override first and the own type second, the reverse of the table's
	// columns. Row 1, 4 thus calls it with 4, 1 and expects true, while row 4, 1 calls it with 1,
	// 4 and expects false.
	for (const auto& c : cases)
		EXPECT_EQ(PLG_Mover::IsOverridePathTypeValid(c.myOverride, c.myOwn), c.myValidFlag) << c.myOwn << " " << c.myOverride;
}

// The milder of the two path type refusals: the order fails and is logged, but the sender gets no
// error and is not removed.
TEST_F(PLG_GameUnitCommandsTest, AMeshTheUnitMayNotUseIsRefusedButTheSenderStays)
{
	// Riflemen walk on the infantry mesh: the vehicle mesh may be ordered,
	// the amphibian mesh may not.
	const u32 vehicles = PLCO_IGame::MakeOrderFlags(false, false, 1);
	// Made with MakeOrderFlags, so the value names a real mesh; what fails is the match with this
	// unit, not the number itself.
	const u32 amphibians = PLCO_IGame::MakeOrderFlags(false, false, 2);
	MakeMatch();
	const u16 ids[] = { myRifles };
	// The same mesh is tried in the three ways a move can be ordered: at once, queued and as a
	// formation of one.
	EXPECT_FALSE(myGame->MoveToPosition(myOwner, myRifles, 1, 0, 1, 0, 0, false, amphibians));
	EXPECT_FALSE(myGame->MoveToPosition(myOwner, myRifles, 1, 0, 1, 0, 0, true, amphibians));
	EXPECT_FALSE(myGame->MoveFormationToPosition(myOwner, 1, ids, locTwoHeadings, locTwoTargets, 0, amphibians));
	// The count is 3 because the two single moves log the same text as the formation, under the
	// formation's name. The log belongs to this test's own fixture, so an exact count works here.
	EXPECT_EQ(myLog.CountContaining("PLG_Game::MoveFormationToPosition(): Override path type not valid. "), 3);
	EXPECT_EQ(Unit(myRifles)->GetOrderQueue().Count(), 0);
	EXPECT_TRUE(Lines(*myOwner, "PlayerError(").empty());
	EXPECT_FALSE(myGame->GetPlayers().IsLeavePending(0));

	// Queued, so that the accepted order can be counted. With the refused ones having left
	// nothing, the count is exactly 1.
	EXPECT_TRUE(myGame->MoveToPosition(myOwner, myRifles, 1, 0, 1, 0, 0, true, vehicles));
	EXPECT_EQ(Unit(myRifles)->GetOrderQueue().Count(), 1);
}

// The script's player sits in a slot of its own and sends commands like the others. It passes and
// fails the same ownership checks, but a refusal removes none of the match's players.
TEST_F(PLG_GameUnitCommandsTest, TheScriptPlayerOrdersOnlyItsOwnUnitsThroughTheSameChecks)
{
	MakeMatch();
	// The record of the script's slot, used in two ways: as the owner of a new unit, and through
	// myPlayer as the sender of commands.
	PLG_Player* script = myGame->GetPlayers().GetPlayerRecord(PLG_PlayerContainer::SCRIPT_SLOT);
	ASSERT_TRUE(script && script->myPlayer);
	PLG_Unit::CreateArgs args;
	// Set by hand because MakeUnitAt takes the owner from a player slot, while this one is the
	// script's record.
	args.myOwner = script;
	args.myType = myTypes->GetUnitTypeByName("duneRifles");
	args.myPosition.Set(540.0f, 0.0f, 300.0f);
	PLG_Unit* guard = myGame->GetUnits().CreateUnit(args);
	ASSERT_NE(guard, nullptr) << myLog.Joined();

	// Its own unit takes the order.
	EXPECT_TRUE(myGame->AttackPosition(script->myPlayer, guard->GetUnitId(), true, 1, 0, 1));
	// The order is queued, so it stays countable; the last check of the test relies on this 1.
	EXPECT_EQ(guard->GetOrderQueue().Count(), 1);

	// A player's unit is refused with the command's reason; no player of the
	// match is removed for it.
	myLog.Clear();
	// The same call as before with only the unit changed, so ownership is the one difference that
	// can make it fail.
	EXPECT_FALSE(myGame->AttackPosition(script->myPlayer, myRifles, true, 1, 0, 1));
	// The log was cleared just before, so the reason must come from this command. It is read from
	// the log because the script's player is not one of the recording players.
	EXPECT_TRUE(myLog.Contains("PLG_Game::AttackPosition(): Not units owner")) << myLog.Joined();
	EXPECT_EQ(Unit(myRifles)->GetOrderQueue().Count(), 0);
	// The three slots of the match are 0, 1 and 2.
	for (u32 slot = 0; slot < 3; ++slot)
		EXPECT_TRUE(myGame->GetPlayers().IsActive(slot)) << slot;

	// Its unload goes through the same checks: another player's unit is
	// refused with the command's reason.
	myLog.Clear();
	EXPECT_FALSE(myGame->ContainerUnloadAll(script->myPlayer, myRifles, false));
	EXPECT_TRUE(myLog.Contains("PLG_Game::ContainerUnloadAll(): illegal client request")) << myLog.Joined();
	for (u32 slot = 0; slot < 3; ++slot)
		EXPECT_TRUE(myGame->GetPlayers().IsActive(slot)) << slot;

	// A player may still not order the script's unit.
	EXPECT_FALSE(myGame->AttackPosition(myHostile, guard->GetUnitId(), true, 1, 0, 1));
	// Still the script's own order and no second one. The hostile player owns riflemen of the same
	// type, but the owner of the unit decides, not its type.
	EXPECT_EQ(guard->GetOrderQueue().Count(), 1);
}
