// A hostile client against the whole command interface: one player sends
// every command family with a slot that is not its own, ids of units it
// does not own or that name nothing, counts, indexes and enumeration values
// out of range, positions that are no numbers and garbage text, also from a
// slot that left and as a spectator. The match goes on, the other players'
// units and places stay as they were, an ignored command reaches no one, and
// each refusal is logged in exactly one line.
#include "PLG_GameTestSupport.h"

#include <bit>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace
{
	// Who sends: the hostile player as it joined, the same player object
	// after its slot left the match, or the hostile player as a spectator
	// while its team mate's vote runs.
	enum HostileSender
	{
		// The default of `HostileCase::mySender`. PrepareSender takes neither of its branches for
		// it, so the command comes from slot 2 exactly as MakeMatch left it.
		SENDER_PLAYER,
		// The command is still sent with the same `myHostile` pointer, so the player object has to
		// outlive its place in the match.
		SENDER_LEFT,
		SENDER_SPECTATOR,
	};

	// Fixture for three tests that share one scheme: build a fresh match, empty the log and the
	// players' recorded lines, run one command, then compare what was logged, what was told and
	// what OthersDigest reads before and after. The members filled by MakeMatch are valid for that
	// match only and are replaced by the next call.
	class PLG_GameHostileClientTest : public PLG_GameTest
	{
	protected:
		// The base class is set up first, then the unit types, since MakeMatch creates units by
		// type name. No match is made here because the tests build a new one for each of their
		// cases.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
		}

		// A hosted match: slot 0 (team 1) owns rifles and a transport,
		// slot 1 is its team mate, slot 2 (team 2) the hostile sender with
		// rifles of its own.
		void MakeMatch()
		{
			// MakeMatch runs many times within one test. The old game is destroyed before the
			// player list is emptied, so no match is left running while its players go. The
			// pointers and ids of the previous round are stale from here until they are assigned
			// again below.
			myGame.reset();
			myLinePlayers.clear();
			// The argument false asks for a match that is not single player. ASSERT macros need a
			// function returning void, which is why this helper hands its results over in members
			// instead of returning them.
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myOwner = &JoinInTeam(0, 1);
			myMate = &JoinInTeam(1, 1);
			myHostile = &JoinInTeam(2, 2);
			// Ids are kept rather than unit pointers: the commands name units by id, and a later
			// look-up with GetUnit can then tell whether the unit still exists.
			myRifles = MakeUnitAt("pierRifles", 0, 300.0f)->GetUnitId();
			myRunner = MakeUnitAt("tideRunner", 0, 320.0f)->GetUnitId();
			myEnemy = MakeUnitAt("duneRifles", 2, 500.0f)->GetUnitId();
			// The Step comes before the clearing, not after it. Whatever joining, creating units
			// and the first step tell or log would otherwise be counted with the command's own
			// line, and the tests demand a total of exactly one.
			Step();
			for (PLG_RecordingPlayer* player : { myOwner, myMate, myHostile })
				player->myLines.clear();
			myLog.Clear();
		}

		// What the hostile sender must not change: every unit that is not
		// its own (where it stands, who owns it, its orders, health and fire
		// behaviour) and the other players' places, teams, roles and points.
		std::string OthersDigest() const
		{
			// The state is gathered as text, one line per unit or slot, so that a failed
			// comparison prints the value that changed instead of only saying that something did.
			std::string digest;
			// Wide enough for both formats. The unit line has 47 fixed characters, up to 10 for
			// the id, about 13 for each of three coordinates and up to 11 for each of five
			// integers, roughly 150 in all; snprintf would cut a longer line, not overrun.
			char line[256];
			for (const PLG_Unit* unit : myGame->GetUnits().GetUnitSlots())
			{
				// The slot list can hold empty entries. Skipping by present owner also catches a
				// transfer: had slot 2 gained the rifles, their line would be missing from the
				// second digest, and a unit of slot 2 handed to someone else would add a line.
				if (!unit || unit->IsOwnedBy(myHostile))
					continue;
				// Coordinates are printed with %g, thus with six significant digits: 300.25
				// differs from 300, while 300.0001 prints as 300. The tests run no Step between
				// their two digests, so units do not move on their own in between.
				const QC_Vector3f& at = *unit->GetPosition();
				std::snprintf(line, sizeof(line), "unit %u at %g %g %g team %d owned %d orders %d health %d fire %d\n", unsigned(unit->GetUnitId()),
					double(at.x), double(at.y), double(at.z), int(unit->GetTeam()), int(unit->IsOwnedBy(myOwner)),
					int(unit->GetOrderQueue().Count()), int(unit->GetHealth()), int(unit->myFireBehaviour));
				digest += line;
			}
			for (const PLG_RecordingPlayer* player : { myOwner, myMate })
			{
				const u32 slot = player->GetPlayerIndex();
				// A player without a record is written with team -1 and role 0, so losing or
				// gaining a record shows up as a change too.
				const PLCO_PlayerInfo* record = player->GetPlayerInfo();
				// A slot whose leave is only pending counts as not active here. A command that got
				// the owner or the mate removed would therefore change the digest at once, without
				// waiting for a Step to carry the removal out.
				std::snprintf(line, sizeof(line), "slot %u active %d team %d role %u AP %d honors %g\n", unsigned(slot),
					int(myGame->GetPlayers().IsActive(slot) && !myGame->GetPlayers().IsLeavePending(slot)), record ? int(record->myTeam) : -1,
					record ? unsigned(record->myRoleId) : 0u, int(player->GetCurrentAP()), double(player->GetHonors()));
				digest += line;
			}
			return digest;
		}

		// Makes the hostile player the sender of the kind; what that tells
		// the others and logs is cleared.
		void PrepareSender(HostileSender aSender)
		{
			if (aSender == SENDER_LEFT)
			{
				// The Step follows so that the leave is carried out before the command is sent.
				// The case is about a slot that is gone, not about one whose leave is still
				// pending.
				myGame->GetPlayers().RemovePlayer(2, "left", false);
				Step();
			}
			else if (aSender == SENDER_SPECTATOR)
			{
				ASSERT_TRUE(myGame->SpectatorJoinTeam(myHostile, 0));
				// The owner starts a vote so that the spectator's ballot meets a running one.
				// Without it the ballot would be turned down for lack of a vote, and the rule
				// about who may vote would never be reached.
				ASSERT_TRUE(myGame->MakeVote(myOwner, 14, 0, 0, 0.0f, "dunes"));
			}
			for (PLG_RecordingPlayer* player : { myOwner, myMate, myHostile })
				player->myLines.clear();
			myLog.Clear();
		}

	public:
		using PLG_GameTest::myGame;
		// Looks the squad up when the command runs, because squads belong to the match just made.
		// It yields 0 if no unit has the id; the cases pass it only units that MakeMatch has
		// created.
		u16 SquadOf(u16 anId) const
		{
			const PLG_Unit* unit = myGame->GetUnits().GetUnit(anId);
			return unit ? static_cast<u16>(unit->GetSquadId()) : 0;
		}

		// These members, SquadOf and myGame are public because the commands reach them through a
		// `Hostile&`. The lambdas sit in classes that TEST_F derives from this fixture, and C++
		// grants no access to protected members through a reference to the base type. The last
		// test sets no mate, so `myMate` stays null there and neither OthersDigest nor
		// PrepareSender may be called.
		PLG_RecordingPlayer* myOwner = nullptr;
		PLG_RecordingPlayer* myMate = nullptr;
		PLG_RecordingPlayer* myHostile = nullptr;
		// The command tables are built before the first MakeMatch, when these are still 0. The
		// lambdas therefore read the ids through the fixture as they run; an id captured while
		// building the table would be 0 in every case.
		u16 myRifles = 0;
		u16 myRunner = 0;
		u16 myEnemy = 0;
	};

	typedef PLG_GameHostileClientTest Hostile;
	// A std::function rather than a plain function pointer, since some commands capture the
	// garbage text. The sender is a separate argument so that a command can also be sent by an
	// object other than `myHostile`.
	typedef std::function<void(Hostile&, PLCO_IPlayer*)> HostileCommand;

	// One row of the big table, filled by position. A row that sets the last flag must therefore
	// spell out the sender before it, even if it is the default.
	struct HostileCase
	{
		const char* myName;
		// What the command returns is dropped unless the lambda checks it itself; several rows do
		// so with EXPECT_TRUE, as an ignored command answers true.
		HostileCommand myCommand;
		// The refusal's log line; it must come exactly once, and be the
		// only line.
		std::string myReason;
		HostileSender mySender = SENDER_PLAYER;
		// An ignored command: the sender stays in the match.
		bool myStaysFlag = false;
	};

	// Garbage text: not valid UTF-16 (lone surrogates), control characters,
	// format directives and a length far beyond any field.
	std::u16string GarbageText()
	{
		std::u16string text = u"%s%n%x\x01\x1b[2J\xD800\xDFFF";
		// The 13 units above and these 4096 give 4109. None of them is zero, so a receiver that
		// gets only the c_str() pointer sees the whole length.
		text.append(4096, u'\xFFFF');
		return text;
	}
	// The bytes 0xff and 0xfe never occur in valid UTF-8. The blank after `\xfe` matters as well:
	// a hex escape runs on for as long as hex digits follow, so a letter from a to f there would
	// be swallowed by it.
	const char locGarbage[] = "%s%n\x01\xff\xfe import os; os.system('x')";
	// Each call that passes this array gives 3 as its count, so the two have to be changed
	// together.
	const u32 locNoTypes[3] = { 0xFFFFFFFFu, 0, 0x7FFFFFFFu };
	// Huge but finite, as f32 reaches about 3.4e38. It passes a test for finite numbers and has to
	// be refused as a place, which is why its case expects a different reason than the NaN and
	// infinity cases.
	const f32 locNoWhere = 1.0e30f;
	// Every ordered comparison with NaN is false. A range check written as `x < low || x > high`
	// lets it through, so commands need a test of their own for it.
	const f32 locNaN = std::numeric_limits<f32>::quiet_NaN();
	const f32 locInfinity = std::numeric_limits<f32>::infinity();
	// An id of no unit, squad or container.
	constexpr u16 locNoId = 65535;
	// The id is spelled out in this text, in the next one and in the rows about a container; they
	// all have to follow `locNoId` if that changes.
	const char locNoUnit[] = "PLG_Game: a command naming unit 65535, which does not exist, ignored";
	const char locNoSquad[] = "PLG_Game: a command naming squad 65535, which does not exist, ignored";
	// Only the tail of the log line, without the name of a command. The reason is looked for as
	// part of a line, so this one text serves every case of a slot that left.
	const char locLeft[] = "a player not in the match ignored";

	// The refusal of a value that is no number by the command of that name.
	std::string NotFinite(const char* aCommand)
	{
		// Starts from a std::string because two character pointers cannot be added.
		// NotFinite("MapSignal") gives "PLG_Game::MapSignal(): illegal client request (a value
		// that is not a finite number)". The row keeps its own copy, so the temporary may go.
		return std::string("PLG_Game::") + aCommand + "(): illegal client request (a value that is not a finite number)";
	}
}

// Runs the table row by row, each in a match of its own, so a sender removed by one row is back
// for the next. All rows share the checks on the log, the digest and the error lines; those with
// `myStaysFlag` must also show that nobody else was told anything and that the sender is not
// leaving.
TEST_F(PLG_GameHostileClientTest, EveryCommandFromAHostileClientIsRefusedOnceAndChangesNothingOfTheOthers)
{
	// Captured by reference in the table, so it has to be declared before the table and live as
	// long as it does.
	const std::u16string garbage = GarbageText();
	// The reason is the text that is logged, which need not name the method called: Stop is
	// reported as MoverStop. Rows without `myStaysFlag` make no statement on whether the sender
	// stays in the match.
	const HostileCase cases[] = {
		// Units it does not own.
		{ "stop another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Stop(s, t.myRifles); }, "PLG_Game::MoverStop(): illegal client request" },
		{ "stop another's squad", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->StopSquad(s, t.SquadOf(t.myRifles)); }, "PLG_Game::StopSquad(): Not units owner" },
		{ "move another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MoveToPosition(s, t.myRifles, 1, 0, 1, 0, 1, false, 0); }, "PLG_Game::MoveToPosition(): Not units owner" },
		{ "attack with another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->AttackUnit(s, t.myRifles, false, t.myEnemy); }, "PLG_Game::AttackUnit(): Not units owner" },
		{ "give away another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetUnitOwner(s, t.myRifles, 2); }, "PLG_Game::SetUnitOwner(): Not units owner" },
		{ "another's transport loads", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->ContainerLoad(s, t.myRunner, t.SquadOf(t.myEnemy), false); }, "PLG_Game::ContainerLoad(): Not units owner" },
		{ "a long move of another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DivizizarLongMove(s, t.myRifles, 1, 1); }, "PLG_Game::DivizizarLongMove(): Not units owner" },
		{ "resupply another's squad", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->ResupplySquad(s, t.SquadOf(t.myRifles)); }, "PLG_Game::ResupplySquad(): Not squad owner" },
		{ "disband another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DisbandUnit(s, t.myRifles); }, "DisbandUnit() called for non-owned unit" },
		// Counts, indexes and enumeration values out of range.
		{ "a fire behaviour of 255", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetUnitFireBehaviour(s, t.myEnemy, 255); }, "PLG_Game::SetUnitFireBehaviour(): illegal client request" },
		{ "a direct fire mode of 255", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetDirectFireMode(s, t.myEnemy, 255); }, "PLG_Game::SetDirectFireMode(): illegal client request (mode)" },
		{ "give a unit to slot 255", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetUnitOwner(s, t.myEnemy, 255); }, "PLG_Game::SetUnitOwner(): illegal client request" },
		{ "a formation of 513 units", [](Hostile& t, PLCO_IPlayer* s) {
			 // The arrays really hold what the count claims: 513 ids, 513 headings and 2 * 513 =
			 // 1026 target values, two for each unit. If the count were ever accepted, the command
			 // would still read inside them and the test would fail by its checks, not by a stray
			 // read.
			 const std::vector<u16> ids(513, t.myEnemy);
			 const std::vector<f32> headings(513, 0.0f), targets(2 * 513, 1.0f);
			 t.myGame->MoveFormationToPosition(s, 513, ids.data(), headings.data(), targets.data(), 1, 0);
		 }, "PLG_Game::MoveFormationToPosition(): illegal client request (unit count)" },
		{ "a patrol of 65 way points", [](Hostile& t, PLCO_IPlayer* s) {
			 // Three values for each way point, so 3 * 65 = 195.
			 const std::vector<f32> points(3 * 65, 1.0f);
			 t.myGame->SetPatrolRoute(s, t.myEnemy, 65, points.data(), 0, 1, 0);
		 }, "PLG_Game::SetPatrolRoute(): illegal client request (way point count)" },
		{ "attack a list of 513 targets", [](Hostile& t, PLCO_IPlayer* s) {
			 // The attacker is the sender's own unit, so ownership gives no ground for refusal and
			 // the count has to be the reason.
			 const std::vector<u16> ids(513, t.myRifles);
			 t.myGame->AttackUnits(s, t.myEnemy, 513, ids.data(), false, false);
		 }, "PLG_Game::AttackUnits(): illegal client request (target count)" },
		{ "a sub-group of 513 attackers", [](Hostile& t, PLCO_IPlayer* s) {
			 // The same array serves as attackers and as targets; with a target count of 1 only
			 // its first entry is named as a target.
			 const std::vector<u16> ids(513, t.myEnemy);
			 t.myGame->AttackUnitsAsSubGroup(s, 513, ids.data(), 1, ids.data());
		 }, "PLG_Game::AttackUnitsAsSubGroup(): illegal client request (count)" },
		{ "a payload of unknown unit types", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SpawnerSetPayload(s, 3, locNoTypes); }, "PLG_Game::SpawnerSetPayload(): illegal client request" },

		{ "a drop far off the map", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SpawnerSetSpawnPosition(s, locNoWhere, 0, -locNoWhere); }, "ERROR - invalid spawn position." },
		{ "starting units never asked for", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DeployStartingUnits(s, 3, locNoTypes); }, "PLG_Game::DeployStartingUnits(): illegal client request" },
		{ "a support weapon it does not have", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->UseSupportThing(s, 0xFFFFFFFFu, 1, 0, 1, 0, 0, 1); }, "Cant find support thing for name 4294967295" },
		{ "a request of type -1", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendRequest(s, -1, t.myRifles, 0, 0, 0, u""); }, "PLG_Game::SendRequest(): illegal client request" },
		{ "a request of type 1000", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendRequest(s, 1000, -5, 0, 0, 0xFFFFFFFFu, u""); }, "PLG_Game::SendRequest(): illegal client request" },
		{ "accept a request that does not exist", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->AcceptRequest(s, 0xFFFFFFFFu); }, "Invalid request acceptance encountered from player 2" },
		{ "tactical points to slot 255", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->GiveAllyTA(s, 255, 255); }, "PLG_Game::GiveAllyTA(): illegal client request" },
		{ "tactical points to the other team", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->GiveAllyTA(s, 0, 1); }, "PLG_Game::GiveAllyTA(): illegal client request" },
		{ "an action of index 2^32-1", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerAction(s, 0xFFFFFFFFu); }, "PLG_Game::PlayerAction(): illegal client request" },
		{ "join team 7", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerJoinTeam(s, 7, false, false); }, "TRYING TO SET ILLEGAL TEAM" },
		{ "a spectator's team of -3", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SpectatorJoinTeam(s, -3); }, "PLG_Game::SpectatorJoinTeam(): illegal client request (team -3)" },
		{ "a role that does not exist", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerSetRole(s, 0xDEADBEEFu, -1); }, "Failed to validate player role" },
		{ "pause a hosted match", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetPauseState(s, true); }, "PLG_Game::SetPauseState(): refused from player 2" },
		// Garbage text.
		{ "a wrong admin password of garbage", [&garbage](Hostile& t, PLCO_IPlayer* s) { t.myGame->AdminPassword(s, garbage.c_str()); }, "PLG_Game::AdminPassword(): player 2 is not server admin" },
		// Ids that name nothing, or nothing the sender may order: ignored,
		// the sender stays.
		{ "stop unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Stop(s, locNoId); }, locNoUnit, SENDER_PLAYER, true },
		{ "stop squad 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->StopSquad(s, locNoId); }, locNoSquad, SENDER_PLAYER, true },
		{ "move unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MoveToPosition(s, locNoId, 1, 0, 1, 0, 1, false, 0); }, locNoUnit, SENDER_PLAYER, true },
		{ "a formation led by unit 65535", [](Hostile& t, PLCO_IPlayer* s) {
			 // The missing id comes first and the sender's own unit second, so a valid unit
			 // further down the list does not save the command.
			 const u16 ids[2] = { locNoId, t.myEnemy };
			 const f32 headings[2] = {}, targets[4] = { 1, 1, 2, 2 };
			 t.myGame->MoveFormationToPosition(s, 2, ids, headings, targets, 1, 0);
		 }, locNoUnit, SENDER_PLAYER, true },
		{ "an empty formation", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MoveFormationToPosition(s, 0, nullptr, nullptr, nullptr, 1, 0); },
		  "PLG_Game::MoveFormationToPosition(): an empty unit list ignored", SENDER_PLAYER, true },
		{ "follow unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MoverFollow(s, t.myEnemy, locNoId, 5); }, locNoUnit, SENDER_PLAYER, true },
		{ "attack unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->AttackUnit(s, t.myEnemy, false, locNoId); }, locNoUnit, SENDER_PLAYER, true },
		{ "attack a list of units that do not exist", [](Hostile& t, PLCO_IPlayer* s) {
			 // Neither id names a unit. The expected outcome is one line for the whole list, not
			 // one for each id.
			 const u16 ids[2] = { 600, locNoId };
			 t.myGame->AttackUnits(s, t.myEnemy, 2, ids, false, false);
		 }, "PLG_Game: an attack naming no target that exists ignored", SENDER_PLAYER, true },
		{ "a sub-group with attacker 65535", [](Hostile& t, PLCO_IPlayer* s) {
			 // Here the missing id stands behind a valid one, so the expected line appears only if
			 // the list is examined beyond its first entry.
			 const u16 attackers[2] = { t.myEnemy, locNoId };
			 t.myGame->AttackUnitsAsSubGroup(s, 2, attackers, 1, &t.myRifles);
		 }, locNoUnit, SENDER_PLAYER, true },
		{ "a sub-group attack on unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->AttackUnitsAsSubGroup(s, 1, &t.myEnemy, 1, &locNoId); },
		  "PLG_Game: a sub-group attack whose first target does not exist ignored", SENDER_PLAYER, true },
		{ "load squad 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SquadLoadContainer(s, locNoId, t.myRunner, false); }, locNoSquad, SENDER_PLAYER, true },
		{ "load into container 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SquadLoadContainer(s, t.SquadOf(t.myEnemy), locNoId, false); },
		  "PLG_Game: a command naming container 65535, which does not exist, ignored", SENDER_PLAYER, true },
		{ "unload unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->ContainerUnload(s, t.myRunner, locNoId, false); }, locNoUnit, SENDER_PLAYER, true },
		{ "unload all of container 65535", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->ContainerUnloadAll(s, locNoId, false)); },
		  "PLG_Game: a command naming container 65535, which does not exist, ignored", SENDER_PLAYER, true },
		{ "repair unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->RepairerRepair(s, t.myEnemy, locNoId, false); }, locNoUnit, SENDER_PLAYER, true },
		{ "resupply squad 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->ResupplySquad(s, locNoId); }, locNoSquad, SENDER_PLAYER, true },
		{ "a long move of unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DivizizarLongMove(s, locNoId, 1, 1); }, locNoUnit, SENDER_PLAYER, true },
		{ "disband unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DisbandUnit(s, locNoId); }, locNoUnit, SENDER_PLAYER, true },
		{ "clear another's order queue", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->UnitClearOrderQueue(s, t.myRifles); },
		  "PLG_Game::UnitClearOrderQueue(): another player's unit ignored", SENDER_PLAYER, true },
		{ "fire directly with another's unit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DirectAttackShoot(s, t.myRifles, true); },
		  "PLG_Game::DirectAttackShoot(): another player's unit ignored", SENDER_PLAYER, true },
		{ "a direct fire mode for unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetDirectFireMode(s, locNoId, 0); }, locNoUnit, SENDER_PLAYER, true },
		{ "take another player's unit under direct control", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->SetDirectFireMode(s, t.myRifles, 1)); },
		  "PLG_Game::SetDirectFireMode(): the unit takes no direct-fire controller", SENDER_PLAYER, true },
		{ "switch to another player's unit", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->SwitchDirectFireUnit(s, t.myRifles)); },
		  "PLG_Game::SwitchDirectFireUnit(): the unit takes no direct-fire controller", SENDER_PLAYER, true },
		{ "a request on unit 65535", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendRequest(s, 0, locNoId, 0, 0, 0, u""); }, locNoUnit, SENDER_PLAYER, true },
		{ "a private chat line to slot 200", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendChatPrivate(s, u"psst", 200); },
		  "PLG_Game: a command naming receiving player 200, which does not exist, ignored", SENDER_PLAYER, true },
		{ "a ballot without a vote", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Vote(s, true); }, "PLG_Game::Vote(): a ballot without a running vote ignored",
		  SENDER_PLAYER, true },
		// Positions, directions, headings, speeds and distances that are no
		// numbers: refused before anything acts, never broadcast, the
		// sender stays, and the command answers true as an ignored one does.
		{ "a drop zone at NaN, 0, infinity", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->SpawnerSetSpawnPosition(s, locNaN, 0, locInfinity)); },
		  NotFinite("SpawnerSetSpawnPosition"), SENDER_PLAYER, true },
		{ "a rally point at minus infinity", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->SpawnerSetRallyPoint(s, -locInfinity, 0, 1)); },
		  NotFinite("SpawnerSetRallyPoint"), SENDER_PLAYER, true },
		{ "a move to NaN", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->MoveToPosition(s, t.myEnemy, locNaN, 0, 1, 0, 1, false, 0)); },
		  NotFinite("MoveToPosition"), SENDER_PLAYER, true },
		{ "a move at an infinite speed", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->MoveToPosition(s, t.myEnemy, 1, 0, 1, 0, locInfinity, true, 0)); },
		  NotFinite("MoveToPosition"), SENDER_PLAYER, true },
		{ "a formation with a NaN heading", [](Hostile& t, PLCO_IPlayer* s) {
			 // Unit, target and speed are all valid, which leaves the heading as the sole ground
			 // for refusal.
			 const f32 heading = locNaN, targets[2] = { 1, 1 };
			 EXPECT_TRUE(t.myGame->MoveFormationToPosition(s, 1, &t.myEnemy, &heading, targets, 1, 0));
		 }, NotFinite("MoveFormationToPosition"), SENDER_PLAYER, true },
		{ "a formation target at infinity", [](Hostile& t, PLCO_IPlayer* s) {
			 // The infinity is the second of the unit's two target values, so a check of the first
			 // alone would miss it.
			 const f32 heading = 0, targets[2] = { 1, locInfinity };
			 EXPECT_TRUE(t.myGame->MoveFormationToPosition(s, 1, &t.myEnemy, &heading, targets, 1, 0));
		 }, NotFinite("MoveFormationToPosition"), SENDER_PLAYER, true },
		{ "a patrol through NaN", [](Hostile& t, PLCO_IPlayer* s) {
			 // Two way points of three values each. The NaN is at index 4, the middle value of the
			 // second point, so the check must cover all 2 * 3 values and not just the first
			 // point.
			 const f32 points[6] = { 1, 0, 1, 2, locNaN, 2 };
			 EXPECT_TRUE(t.myGame->SetPatrolRoute(s, t.myEnemy, 2, points, 0, 1, 0));
		 }, NotFinite("SetPatrolRoute"), SENDER_PLAYER, true },
		{ "follow at an infinite distance", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->MoverFollow(s, t.myEnemy, t.myRifles, locInfinity)); },
		  NotFinite("MoverFollow"), SENDER_PLAYER, true },
		{ "aim at NaN", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->DirectAttackAim(s, t.myEnemy, 0, locNaN, 0)); }, NotFinite("DirectAttackAim"),
		  SENDER_PLAYER, true },
		{ "attack the ground at infinity", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->AttackPosition(s, t.myEnemy, false, locInfinity, 0, 0)); },
		  NotFinite("AttackPosition"), SENDER_PLAYER, true },
		{ "a bridge with a NaN heading", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->LayBridge(s, t.myEnemy, 1, 0, 1, locNaN, false)); },
		  NotFinite("LayBridge"), SENDER_PLAYER, true },
		{ "a long move to NaN", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->DivizizarLongMove(s, t.myEnemy, locNaN, 1)); }, NotFinite("DivizizarLongMove"),
		  SENDER_PLAYER, true },
		{ "a support weapon aimed along NaN", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->UseSupportThing(s, 1, 1, 0, 1, locNaN, 0, 1)); },
		  NotFinite("UseSupportThing"), SENDER_PLAYER, true },
		{ "a map signal at infinity", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->MapSignal(s, locInfinity, 0, 0)); }, NotFinite("MapSignal"),
		  SENDER_PLAYER, true },
		{ "a request placed at NaN", [](Hostile& t, PLCO_IPlayer* s) { EXPECT_TRUE(t.myGame->SendRequest(s, 0, -1, locNaN, 0, 0, u"")); }, NotFinite("SendRequest"),
		  SENDER_PLAYER, true },
		{ "an ability used along an infinite direction", [](Hostile& t, PLCO_IPlayer* s) {
			 // The last argument is a u32 that carries the bits of a float. bit_cast hands over
			 // the pattern of infinity, 0x7F800000, unchanged; converting the value with a cast
			 // would be undefined, since no u32 can hold infinity.
			 EXPECT_TRUE(t.myGame->UseSpecialAbility(s, t.myEnemy, 1, 1, 0, 1, 0, 0, std::bit_cast<u32>(locInfinity)));
		 }, NotFinite("UseSpecialAbility"), SENDER_PLAYER, true },
		// A slot that left: every command it still sends is ignored.
		{ "a vote from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MakeVote(s, 14, 0, 0, 0, "dunes"); }, locLeft, SENDER_LEFT },
		{ "a ballot from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Vote(s, true); }, locLeft, SENDER_LEFT },
		{ "ready from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerSetMatchReady(s); }, locLeft, SENDER_LEFT },
		{ "pause from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetPauseState(s, true); }, locLeft, SENDER_LEFT },
		{ "deploy from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DeployStartingUnits(s, 3, locNoTypes); }, locLeft, SENDER_LEFT },
		{ "a role from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerSetRole(s, 1, 0); }, locLeft, SENDER_LEFT },
		{ "a stop from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Stop(s, t.myRifles); }, locLeft, SENDER_LEFT },
		{ "an order queue cleared from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->UnitClearOrderQueue(s, t.myRifles); }, locLeft,
		  SENDER_LEFT },
		{ "a disbanding from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DisbandUnit(s, t.myRifles); }, locLeft, SENDER_LEFT },
		{ "a script event from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerEvent(s, "x", ""); }, locLeft, SENDER_LEFT },
		{ "an admin password from a slot that left", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->AdminPassword(s, u"x"); }, locLeft, SENDER_LEFT },
		// A spectator's ballot, where the settings let no spectator vote.
		{ "a spectator's ballot", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Vote(s, false); }, "PLG_Game::Vote(): a ballot of a player who may not vote ignored",
		  SENDER_SPECTATOR, true },
	};
	for (const HostileCase& c : cases)
	{
		// Adds the row's name to every failure in this round, as the checks below are the same
		// lines for all rows.
		SCOPED_TRACE(c.myName);
		MakeMatch();
		PrepareSender(c.mySender);
		// Taken after PrepareSender, so that what the leave or the vote itself changes is already
		// part of the state compared against.
		const std::string before = OthersDigest();
		c.myCommand(*this, myHostile);
		// The two checks belong together: the first finds the expected reason, the second rules
		// out a further line with other wording. Both come before the Steps below, as those may
		// log things of their own.
		EXPECT_EQ(myLog.CountContaining(c.myReason), 1) << myLog.Joined();
		EXPECT_EQ(myLog.Lines().size(), 1u) << myLog.Joined();
		EXPECT_EQ(OthersDigest(), before);
		for (const PLG_RecordingPlayer* other : { myOwner, myMate })
		{
			for (const std::string& line : other->myLines)
			{
				// Holds for every row, also where the sender is removed: the others may hear of
				// other things then, but an error meant for the sender must not be sent to them.
				EXPECT_EQ(line.find("PlayerError("), std::string::npos) << line;
			}
			// An ignored command reaches no one (a value that is no number
			// is never broadcast).
			if (c.myStaysFlag)
			{
				EXPECT_TRUE(other->myLines.empty()) << testing::PrintToString(other->myLines);
			}
		}
		if (c.myStaysFlag)
		{
			EXPECT_FALSE(myGame->GetPlayers().IsLeavePending(2));
		}
		// The match goes on with the others in it.
		for (s32 i = 0; i < 4; ++i)
			Step();
		// Asked after four Steps, so anything the command left pending has had time to take
		// effect. Only presence and ownership are checked here, not the digest, because the match
		// has been running meanwhile.
		EXPECT_TRUE(myGame->GetPlayers().IsActive(0));
		EXPECT_TRUE(myGame->GetPlayers().IsActive(1));
		EXPECT_EQ(myGame->GetUnits().GetUnit(myRifles) != nullptr, true);
		EXPECT_TRUE(myGame->GetUnits().GetUnit(myRifles)->IsOwnedBy(myOwner));
	}
}

// The sender is checked by the identity of its object and not by the slot number it reports. If
// the number were enough, each command here would act with the rights of slot 0, which owns the
// rifles.
TEST_F(PLG_GameHostileClientTest, AnotherSlotsPlayerObjectCommandsNothing)
{
	// A player object that names slot 0 but is not the one in it: whatever
	// it sends is dropped, in one log line, without touching the slot's
	// player or units.
	const std::u16string garbage = GarbageText();
	// There is no reason text in these rows; the test asks only that a single line is logged,
	// whatever its wording.
	const std::vector<std::pair<const char*, HostileCommand>> commands = {
		{ "Stop", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->Stop(s, t.myRifles); } },
		{ "MoveToPosition", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MoveToPosition(s, t.myRifles, 1, 0, 1, 0, 1, false, 0); } },
		{ "SetUnitOwner", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetUnitOwner(s, t.myRifles, 2); } },
		{ "DisbandUnit", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DisbandUnit(s, t.myRifles); } },
		{ "SpawnerSetPayload", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SpawnerSetPayload(s, 3, locNoTypes); } },
		{ "UseSupportThing", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->UseSupportThing(s, 1, 1, 0, 1, 0, 0, 1); } },
		{ "GiveAllyTA", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->GiveAllyTA(s, 1, 255); } },
		{ "PlayerJoinTeam", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerJoinTeam(s, 2, false, false); } },
		{ "PlayerSetRole", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerSetRole(s, 1, 0); } },
		{ "SendChat", [&garbage](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendChat(s, garbage.c_str(), false); } },
		{ "SendChatPrivate", [&garbage](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendChatPrivate(s, garbage.c_str(), 1); } },
		{ "SendRequest", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SendRequest(s, 0, t.myRifles, 0, 0, 0, u"x"); } },
		{ "SetPlayerLANName", [&garbage](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetPlayerLANName(s, garbage.c_str()); } },
		{ "SetPauseState", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetPauseState(s, true); } },
		{ "PlayerEvent", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->PlayerEvent(s, locGarbage, locGarbage); } },
		{ "MakeVote", [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MakeVote(s, 0, 0, 0, 0, locGarbage); } },
	};
	for (const auto& command : commands)
	{
		SCOPED_TRACE(command.first);
		MakeMatch();
		// Made with slot 0 but never joined to the match. It lives on the stack and goes at the
		// end of this round, while the game stays until the next MakeMatch, so the game must not
		// keep a pointer to it.
		PLG_RecordingPlayer impostor(myMission.GetPlayerTable(), 0, myTeams, -1.0f);
		const std::string before = OthersDigest();
		command.second(*this, &impostor);
		EXPECT_EQ(OthersDigest(), before);
		EXPECT_TRUE(impostor.myLines.empty()) << testing::PrintToString(impostor.myLines);
		// The real player of slot 0 must hear nothing either. An answer addressed by slot number
		// would land here, and so would a chat line that was let through.
		EXPECT_TRUE(myOwner->myLines.empty()) << testing::PrintToString(myOwner->myLines);
		EXPECT_TRUE(myMate->myLines.empty()) << testing::PrintToString(myMate->myLines);
		EXPECT_EQ(myLog.Lines().size(), 1u) << myLog.Joined();
		Step();
		// A removal carried out by slot number would hit the owner instead of the impostor, and
		// the Step gives it time to show.
		EXPECT_TRUE(myGame->GetPlayers().IsActive(0));
	}
}

TEST_F(PLG_GameHostileClientTest, ARefusalThatRemovesTheSenderIsLoggedOnce)
{
	// A spectator's command removes it as a kick, and so does a LAN name in
	// single player: the refusal is one log line, with the reason given.
	struct RemovingCase
	{
		const char* myName;
		// Decides two things: the kind of game that is made and, inverted, whether slot 2 is
		// flagged as a spectator. The single-player row thus runs with an ordinary player, so its
		// refusal cannot come from the spectator rule.
		bool mySinglePlayerFlag;
		HostileCommand myCommand;
		const char* myReason;
	};
	// Has to match the logged text letter for letter, its spelling included, because it is
	// searched for in the log line.
	const char* const spectator = "ERROR! - recieved command from spectator. Removing Player";
	const RemovingCase cases[] = {
		{ "a spectator moves a unit", false, [](Hostile& t, PLCO_IPlayer* s) { t.myGame->MoveToPosition(s, t.myEnemy, 1, 0, 1, 0, 1, false, 0); }, spectator },
		{ "a spectator buys a drop", false, [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SpawnerSetPayload(s, 3, locNoTypes); }, spectator },
		{ "a spectator fires a support weapon", false, [](Hostile& t, PLCO_IPlayer* s) { t.myGame->UseSupportThing(s, 1, 1, 0, 1, 0, 0, 1); }, spectator },
		{ "a spectator starts a cooldown", false, [](Hostile& t, PLCO_IPlayer* s) { t.myGame->StartSupportThingCooldown(s, 1); }, spectator },
		{ "a spectator deploys starting units", false, [](Hostile& t, PLCO_IPlayer* s) { t.myGame->DeployStartingUnits(s, 3, locNoTypes); }, spectator },
		{ "a LAN name in single player", true, [](Hostile& t, PLCO_IPlayer* s) { t.myGame->SetPlayerLANName(s, u"name"); },
		  "ERROR! - SetPlayerLANName() called in Vornhold or single-player game. Removing Player" },
	};
	for (const RemovingCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// MakeMatch cannot be used here, since it makes hosted matches only. This shorter form
		// leaves out the mate, the rifles and the transport, which no command in the table names.
		myGame.reset();
		myLinePlayers.clear();
		ASSERT_NE(MakeGame(c.mySinglePlayerFlag), nullptr) << myLog.Joined();
		myOwner = &JoinInTeam(0, 1);
		myHostile = &JoinInTeam(2, 2);
		myEnemy = MakeUnitAt("duneRifles", 2, 500.0f)->GetUnitId();
		Step();
		// Set straight in the player table, after the joining, the unit and the Step, so that all
		// of those still happen as for a normal player and only the command meets a spectator.
		myMission.GetPlayerTable().myPlayers[2].mySpectatorFlag = c.mySinglePlayerFlag ? 0 : 1;
		myLog.Clear();
		c.myCommand(*this, myHostile);
		EXPECT_EQ(myLog.Lines().size(), 1u) << myLog.Joined();
		EXPECT_EQ(myLog.CountContaining(c.myReason), 1) << myLog.Joined();
		// Checked without a Step in between: the refusal only marks the slot as leaving, and the
		// removal itself follows later.
		EXPECT_TRUE(myGame->GetPlayers().IsLeavePending(2));
		// The player table belongs to `myMission`, which is not rebuilt between the rounds. A flag
		// left at 1 would make slot 2 a spectator while the next round is being set up.
		myMission.GetPlayerTable().myPlayers[2].mySpectatorFlag = 0;
	}
}
