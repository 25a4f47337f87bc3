// The match and player events of the view: sequences of events against the
// view's state and the player table afterwards, the slots a host message or
// a replay may name, and the recording that comes first.
#include "PLP_Player.h"
#include "PL3D_PauseMode.h"

#include "LogCapture.h"
#include "PLCO_PlayerInfo.h"
#include "PLP_ChatManager.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QI_Time.h"
#include "QVH_PCCCache.h"
#include "TestTempFolder.h"
#include "TVNO_PresetTeamInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	// Each test gets one player table and one view that points into it. The members are declared
	// in the order they depend on each other: destruction runs backwards, so the view goes before
	// the table and the team pair it was set up with.
	class PLP_PlayerMatchEventsTest : public ::testing::Test
	{
	protected:
		// The clock is a global that the views read, so the exact times expected below (100.0 for
		// a freeze, 101.25 for leaving) count from this value. TearDown puts it back so that no
		// later test inherits it.
		void SetUp() override { QI_Time::ourCurrentTime = 100.0f; }
		void TearDown() override { QI_Time::ourCurrentTime = 0.0f; }

		// A view on aSlot of a fresh table; aNetworkFlag: a joined network
		// match (multiplayer too).
		PLP_Player& MakeView(u8 aSlot, bool aNetworkFlag = false, bool aFreeRolesFlag = false, bool aPresetTeamsFlag = false)
		{
			// The old view must go before the next line replaces the table. Otherwise it would
			// live on for a while with a pointer to a destroyed table.
			myView.reset();
			myTable = std::make_unique<PLCO_PlayerInfoTable>();
			PLP_Player::Setup setup;
			setup.myPlayerTable = myTable.get();
			// Unlike the table, the team pair is not renewed here: each view made within one test
			// is given the same one.
			setup.myPlayingTeams = &myTeams;
			setup.mySlot = aSlot;
			setup.myNetworkPlayFlag = aNetworkFlag;
			setup.myMultiplayerFlag = aNetworkFlag;
			setup.myFreeRolesFlag = aFreeRolesFlag;
			setup.myPresetTeamsFlag = aPresetTeamsFlag;
			myView = std::make_unique<PLP_Player>(setup);
			// The reference holds only until the next MakeView call, which destroys this view and
			// its table.
			return *myView;
		}
		// The pointer is used unchecked, so aSlot must name a record: 0 to 15, or 255 for the
		// observer.
		PLCO_PlayerInfo& Record(u32 aSlot) { return *myTable->GetPlayer(aSlot); }

		LogCapture myLog;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLCO_PlayerInfoTable> myTable;
		std::unique_ptr<PLP_Player> myView;
	};

	// One row of the sequence test: a view on mySlot is made, myEvents sends it events, then
	// myExpect reads the outcome. The view is const in myExpect, so the checks cannot send it
	// further events.
	struct MatchCase
	{
		const char* myName;
		u8 mySlot;
		bool myNetworkFlag;
		std::function<void(PLP_Player&, PLCO_PlayerInfoTable&)> myEvents;
		std::function<void(const PLP_Player&, PLCO_PlayerInfoTable&)> myExpect;
	};
}

TEST_F(PLP_PlayerMatchEventsTest, EventSequencesLeaveTheViewAndThePlayerTableAsTheEventsTell)
{
	// Teams are numbered 1 and 2 in events and records, with 0 for no team, while the view's
	// per-team getters count from 0. Team 2 is therefore index 1 in GetFreeRoleHolder and
	// GetTeamMaxAP.
	const MatchCase cases[] = {
		{ "the own slot joins the second team with three changes left", 2, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_TRUE(aView.PlayerJoinedTeam(2, 2, 3)); },
			[](const PLP_Player&, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(aTable.GetPlayer(2)->myTeam, 2);
				EXPECT_EQ(aTable.GetPlayer(2)->myTeamChangesLeft, 3);
				EXPECT_EQ(aTable.GetPlayer(2)->mySpectatorFlag, 0);
			} },
		{ "another slot joins a team, then spectates the first team seeing all", 2, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				EXPECT_TRUE(aView.PlayerJoinedTeam(5, 1, 0));
				EXPECT_TRUE(aView.SpectatorJoinedTeam(5, 1, 2));
			},
			[](const PLP_Player&, PLCO_PlayerInfoTable& aTable) {
				// Spectating leaves the team from the earlier join in place; only the spectator
				// flag and mode change on top of it.
				EXPECT_EQ(aTable.GetPlayer(5)->myTeam, 1);
				EXPECT_EQ(aTable.GetPlayer(5)->mySpectatorFlag, 1);
				EXPECT_EQ(aTable.GetPlayer(5)->mySpectatorMode, 2);
				// The view's own slot is 2, and events that name slot 5 must not touch it.
				EXPECT_EQ(aTable.GetPlayer(2)->myTeam, 0);
			} },
		{ "the observer's own spectator team goes into the observer record", 255, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_TRUE(aView.SpectatorJoinedTeam(255, 0, 2)); },
			[](const PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(aTable.GetPlayer(255)->mySpectatorMode, 2);
				// This compares pointers, not contents: a view on slot 255 works on the table's
				// own observer record, so a change to one is seen through the other.
				EXPECT_EQ(aView.GetPlayerInfo(), aTable.GetPlayer(255));
			} },
		{ "a player entering copies its record and is in the game", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// The record is a local of this lambda and is gone when the expectations run, so
				// they hold only if the table took a copy.
				PLCO_PlayerInfo entering;
				entering.Set(1, 2, u"Ann", "", 0, 7, -1, false);
				EXPECT_TRUE(aView.PlayerEntersGame(4, entering));
			},
			[](const PLP_Player&, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(std::u16string(aTable.GetPlayer(4)->myName), u"Ann");
				EXPECT_EQ(aTable.GetPlayer(4)->myTeam, 2);
				EXPECT_EQ(aTable.GetPlayer(4)->myRoleId, 7u);
				EXPECT_EQ(aTable.GetPlayer(4)->myInGameFlag, 1);
			} },
		{ "the own player leaving asks to leave and clears every record's flags", 1, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				// Slot 6 is a bystander, flagged by hand first, so that the zeros read afterwards
				// show that the own player's leaving cleared it.
				aTable.GetPlayer(6)->myReadyFlag = 1;
				aTable.GetPlayer(6)->myInGameFlag = 1;
				EXPECT_TRUE(aView.PlayerLeavesGame(1, 30.0f));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(aView.GetExitRequest(), PLP_Player::PLAYER_EXIT);
				EXPECT_EQ(aTable.GetPlayer(6)->myReadyFlag, 0);
				EXPECT_EQ(aTable.GetPlayer(6)->myInGameFlag, 0);
			} },
		{ "leaving after an error keeps the error", 1, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// The order matters: leaving alone would request PLAYER_EXIT, as in the case
				// above, but a request already set to PLAYER_ERROR must survive it.
				EXPECT_TRUE(aView.PlayerError("lost"));
				EXPECT_TRUE(aView.PlayerLeavesGame(1, 30.0f));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_EQ(aView.GetExitRequest(), PLP_Player::PLAYER_ERROR); } },
		{ "the host shutting down is an error", 1, true,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_TRUE(aView.Error()); },
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_EQ(aView.GetExitRequest(), PLP_Player::PLAYER_ERROR); } },
		{ "another player leaving only leaves the game", 1, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				// Slot 3 is not the view's slot 1, so the same event clears the flag in that
				// record and leaves the exit request at PLAYER_OK.
				aTable.GetPlayer(3)->myInGameFlag = 1;
				EXPECT_TRUE(aView.PlayerLeavesGame(3, 30.0f));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(aView.GetExitRequest(), PLP_Player::PLAYER_OK);
				EXPECT_EQ(aTable.GetPlayer(3)->myInGameFlag, 0);
			} },
		{ "a role for the own slot without a playing team is refused", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_FALSE(aView.PlayerSetRole(0, 11)); },
			[](const PLP_Player&, PLCO_PlayerInfoTable& aTable) { EXPECT_EQ(aTable.GetPlayer(0)->myRoleId, 0u); } },
		{ "a role for the own slot in a team, and one for another slot", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// The join has to come first, since the case above shows the same role refused
				// while the own slot is in no team. Slot 9 never joins and still gets its role, so
				// that demand is made of the own slot only.
				EXPECT_TRUE(aView.PlayerJoinedTeam(0, 1, 0));
				EXPECT_TRUE(aView.PlayerSetRole(0, 11));
				EXPECT_TRUE(aView.PlayerSetRole(9, 12));
			},
			[](const PLP_Player&, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(aTable.GetPlayer(0)->myRoleId, 11u);
				EXPECT_EQ(aTable.GetPlayer(9)->myRoleId, 12u);
			} },
		{ "a team's free role is held, then freed when its holder leaves", 0, true,
			[](PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				// The record is put on team 2 directly, without a join event. The role's holder is
				// then looked up by team, which gives slot 3 at index 1; -1 means that nobody
				// holds it.
				aTable.GetPlayer(3)->myTeam = 2;
				aTable.GetPlayer(3)->mySpectatorFlag = 0;
				EXPECT_TRUE(aView.PlayerSetESLFreeRole(3, true));
				EXPECT_EQ(aView.GetFreeRoleHolder(1), 3);
				EXPECT_TRUE(aView.PlayerLeavesGame(3, 1.0f));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_EQ(aView.GetFreeRoleHolder(1), -1); } },
		{ "the winning team and its kind are kept", 4, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// The own slot must be on the team that wins: IsOwnTeamWinner compares the two,
				// here 2 and 2.
				EXPECT_TRUE(aView.PlayerJoinedTeam(4, 2, 0));
				EXPECT_TRUE(aView.TeamWins(2, 1));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) {
				EXPECT_EQ(aView.GetWinningTeam(), 2);
				EXPECT_EQ(aView.GetWinType(), 1);
				EXPECT_TRUE(aView.IsOwnTeamWinner());
			} },
		{ "pause then resume", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				EXPECT_TRUE(aView.SetPauseState(true));
				EXPECT_TRUE(aView.IsPaused());
				EXPECT_TRUE(aView.SetPauseState(false));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_FALSE(aView.IsPaused()); } },
		{ "a map cycle announced after an older one", 0, true,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// The cycle is read through a static getter, so it does not belong to one view.
				// The pair 9, 9 stands for an older announcement, and only the clear keeps it from
				// staying in front of the two new entries.
				EXPECT_TRUE(aView.AddToMapCycle(9, 9));
				EXPECT_TRUE(aView.ClearMapCycle());
				EXPECT_TRUE(aView.AddToMapCycle(1, 2));
				EXPECT_TRUE(aView.AddToMapCycle(3, 4));
			},
			[](const PLP_Player&, PLCO_PlayerInfoTable&) {
				// The size is asserted because the next lines index entry 1. A failure leaves only
				// this lambda, and the loop goes on with the next case.
				ASSERT_EQ(PLP_Player::GetMapCycle().size(), 2u);
				EXPECT_EQ(PLP_Player::GetMapCycle()[1].myLow, 3u);
				EXPECT_EQ(PLP_Player::GetMapCycle()[1].myHigh, 4u);
			} },
		{ "destruction cells inside the grid change, those outside do not", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// 2024 is the last index inside the grid and 2025 the first outside. The calls for
				// 2025 and -1 still return true: such cells are skipped, not refused.
				EXPECT_TRUE(aView.SetDestructionCell(2024, 0.5f));
				EXPECT_TRUE(aView.SetDestructionCell(2025, 0.7f));
				EXPECT_TRUE(aView.SetDestructionCell(-1, 0.7f));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) {
				EXPECT_EQ(aView.GetDestructionCell(2024), 0.5f);
				EXPECT_TRUE(aView.IsDestructionCellChanged(2024));
				EXPECT_FALSE(aView.IsDestructionCellChanged(0));
			} },
		{ "a frozen single-player presentation resumes", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				aView.FreezePresentation(true);
				// This is checked between the two calls because resuming wipes it. The freeze time
				// is the clock at the moment of freezing, 100.0 from SetUp, and -1 means not
				// frozen.
				EXPECT_EQ(aView.GetFreezeTime(), 100.0f);
				aView.FreezePresentation(false);
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_EQ(aView.GetFreezeTime(), -1.0f); } },
		{ "a network match does not freeze", 0, true,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) { aView.FreezePresentation(true); },
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) { EXPECT_EQ(aView.GetFreezeTime(), -1.0f); } },
		{ "the maximum action points go to the own team's place", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// Joining team 2 decides where the 40 is stored: index 1 takes it and index 0
				// stays at 0.
				EXPECT_TRUE(aView.PlayerJoinedTeam(0, 2, 0));
				EXPECT_TRUE(aView.SetMaxAP(40));
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable&) {
				EXPECT_EQ(aView.GetCurrentMaxAP(), 40);
				EXPECT_EQ(aView.GetTeamMaxAP(1), 40);
				EXPECT_EQ(aView.GetTeamMaxAP(0), 0);
			} },
		{ "a name for slot 16 changes nothing, one for slot 2 is cut to 24 characters", 0, true,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				// Slot 16 is past the last player slot, yet the event returns true and is merely
				// without effect. The name for slot 2 has 26 letters, so the cut drops y and z.
				EXPECT_TRUE(aView.SetPlayerLANName(16, u"Nobody"));
				EXPECT_TRUE(aView.SetPlayerLANName(2, u"abcdefghijklmnopqrstuvwxyz"));
			},
			[](const PLP_Player&, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(std::u16string(aTable.GetPlayer(2)->myName), u"abcdefghijklmnopqrstuvwx");
			} },
		{ "ready, bot mode and statistics", 0, false,
			[](PLP_Player& aView, PLCO_PlayerInfoTable&) {
				EXPECT_TRUE(aView.SetPlayerReady(3));
				// Slot 200 names no record, but this event also returns true, unlike the team and
				// role events, which refuse such a slot.
				EXPECT_TRUE(aView.SetPlayerReady(200));
				EXPECT_TRUE(aView.BotModeChanged(2));
				EXPECT_TRUE(aView.SetStatsReported());
			},
			[](const PLP_Player& aView, PLCO_PlayerInfoTable& aTable) {
				EXPECT_EQ(aTable.GetPlayer(3)->myReadyFlag, 1);
				EXPECT_EQ(aView.GetBotMode(), 2u);
				EXPECT_TRUE(aView.AreStatsReported());
			} },
	};
	for (const MatchCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// A fresh view and table for each row keep one sequence from leaking into the next. Free
		// roles are switched on for all rows, although only one uses them.
		PLP_Player& view = MakeView(c.mySlot, c.myNetworkFlag, true);
		c.myEvents(view, *myTable);
		c.myExpect(view, *myTable);
	}
}

TEST_F(PLP_PlayerMatchEventsTest, AJoiningPlayerOfPresetTeamsFreesItsSlotEntry)
{
	// The flags in order: a network match, no free roles, preset teams.
	PLP_Player& view = MakeView(0, true, false, true);
	TVNO_PresetTeamInfo preset;
	preset.Reset();
	// The teams a tournament prescribes: slot 4's and slot 5's players on
	// team 2.
	preset.SetTeamIds(1, 2);
	// The index is the player slot, and the entry's second value is the team that GetTeam gives
	// back for it.
	preset.myEntries[4] = TVNO_PresetTeamInfo::Entry{ 77, 2 };
	preset.myEntries[5] = TVNO_PresetTeamInfo::Entry{ 78, 2 };
	view.SetPresetTeams(preset);
	EXPECT_EQ(view.GetTeamSlots().GetTeam(4), 2);
	// Joining uses up the entry of the slot that joined: slot 4 goes from 2 to -1, while slot 5,
	// still awaited, keeps team 2.
	EXPECT_TRUE(view.PlayerJoinedTeam(4, 2, 0));
	EXPECT_EQ(view.GetTeamSlots().GetTeam(4), -1);
	EXPECT_EQ(view.GetTeamSlots().GetTeam(5), 2);
}

TEST_F(PLP_PlayerMatchEventsTest, SlotsOutsideThePlayerTableAreRefusedAndChangeNothing)
{
	// A host message or a replay may name any byte as a slot: 0 to 15 and
	// 255 name records, every other slot is refused before the table is read.
	const u8 badSlots[] = { 16, 17, 100, 254 };
	// The record itself is well formed, so the slot is the only reason left for a refusal.
	PLCO_PlayerInfo entering;
	entering.Set(1, 2, u"Eve", "", 0, 7, -1, true);
	for (u8 slot : badSlots)
	{
		// The cast makes the trace print a number; a u8 would be streamed as a character.
		SCOPED_TRACE(u32(slot));
		PLP_Player& view = MakeView(0);
		EXPECT_FALSE(view.PlayerEntersGame(slot, entering));
		EXPECT_FALSE(view.PlayerJoinedTeam(slot, 2, 1));
		EXPECT_FALSE(view.SpectatorJoinedTeam(slot, 2, 2));
		EXPECT_FALSE(view.PlayerLeavesGame(slot, 1.0f));
		EXPECT_FALSE(view.PlayerSetRole(slot, 3));
		EXPECT_FALSE(view.PlayerSetESLFreeRole(slot, true));
		// These three checks cover state outside the table: a refused leave must not request an
		// exit, and a refused free role must not gain a holder for either team.
		EXPECT_EQ(view.GetExitRequest(), PLP_Player::PLAYER_OK);
		EXPECT_EQ(view.GetFreeRoleHolder(0), -1);
		EXPECT_EQ(view.GetFreeRoleHolder(1), -1);
		// Each refusal is logged.
		EXPECT_GE(std::count_if(myLog.Lines().begin(), myLog.Lines().end(),
					  [](const std::string& aLine) { return aLine.find("refused") != std::string::npos; }),
			6);
	}
	// The observer record is a slot like the others.
	PLP_Player& view = MakeView(0);
	EXPECT_TRUE(view.PlayerJoinedTeam(255, 1, 0));
	EXPECT_EQ(Record(255).myTeam, 1);
}

TEST_F(PLP_PlayerMatchEventsTest, EveryKeptEventIsRecordedBeforeItActsEvenWhenActingFails)
{
	PLP_Player& view = MakeView(0);
	// Both calls fail on purpose, the first because the own slot has no team, the second because
	// slot 40 names no record. The counts of 1 below show that the recording does not wait for the
	// handler's verdict.
	EXPECT_FALSE(view.PlayerSetRole(0, 11));
	EXPECT_FALSE(view.PlayerJoinedTeam(40, 1, 0));
	const u32 setRole = PLP_EventTable::FindOperation("PlayerSetRole");
	EXPECT_EQ(view.GetDemoRecorder().GetCount(setRole), 1u);
	EXPECT_EQ(view.GetDemoRecorder().GetCount(PLP_EventTable::FindOperation("PlayerJoinedTeam")), 1u);
	EXPECT_EQ(view.GetArrivals(setRole), 1u);
	// An event replays do not keep reaches its handler unrecorded.
	EXPECT_TRUE(view.SetPlayerReady(1));
	EXPECT_EQ(view.GetDemoRecorder().GetCount(PLP_EventTable::FindOperation("SetPlayerReady")), 0u);
	EXPECT_EQ(view.GetDemoRecorder().GetFieldMismatches(), 0u);
}

TEST_F(PLP_PlayerMatchEventsTest, ShutdownWarningsAndSystemMessagesPickTheirTexts)
{
	struct WarningCase
	{
		u32 mySeconds;
		const char* myText;
		u32 myValue;
	};
	// Up to 60 the warning counts seconds; above that it counts minutes, rounded to the nearest.
	// 89 seconds are 1.48 minutes and give 1, while 90 are exactly 1.5 and give 2.
	const WarningCase warnings[] = {
		{ 60, "myServerMessages.myShutdownWarningSecs", 60 },
		{ 61, "myServerMessages.myShutdownWarningMins", 1 },
		{ 89, "myServerMessages.myShutdownWarningMins", 1 },
		{ 90, "myServerMessages.myShutdownWarningMins", 2 },
	};
	for (const WarningCase& c : warnings)
	{
		// No row expects 0, so a call that left the value unwritten would fail.
		u32 value = 0;
		EXPECT_STREQ(PLP_Player::GetShutdownWarningText(c.mySeconds, value), c.myText) << c.mySeconds;
		EXPECT_EQ(value, c.myValue) << c.mySeconds;
	}
	// For code 23 the second argument chooses the text: -1, 0 and a positive number each have
	// their own. Code 31 has no text, and the caller gets null, which it must check for.
	EXPECT_STREQ(PLP_Player::GetSystemMessageText(23, -1), "myErrors.myDisconnectedKickBanMessage_Indefinitely");
	EXPECT_STREQ(PLP_Player::GetSystemMessageText(23, 0), "myErrors.myDisconnectedKickBanMessage_KickOnly");
	EXPECT_STREQ(PLP_Player::GetSystemMessageText(23, 5), "myErrors.myDisconnectedKickBanMessage");
	EXPECT_EQ(PLP_Player::GetSystemMessageText(31, 0), nullptr);

	// A system line is cut to 64 characters.
	PLP_Player& view = MakeView(0);
	const std::u16string longLine(100, u'x');
	EXPECT_TRUE(view.ShowSystemMessage(0, 0, false, longLine.c_str()));
	// Asserted because back() on an empty log is undefined.
	ASSERT_FALSE(PLP_ChatManager::GetChatLog().empty());
	EXPECT_EQ(PLP_ChatManager::GetChatLog().back(), std::u16string(64, u'x'));
	// The chat log is static. Emptying it here lets the last check of this test prove that the
	// pop-ups added no line.
	PLP_ChatManager::ClearChatLog();

	// A pop-up goes to the application's message box, cut to 320
	// characters, with the code as its kind; none set: nothing is shown.
	static std::vector<std::pair<std::u16string, s32>> boxes;
	// Being static, the list can be used by the handler below without a capture. It also outlives
	// a run of the test, hence the clear.
	boxes.clear();
	PLP_Player::ourApplicationMessageBox = [](const char16_t* aText, s32 aKind) { boxes.emplace_back(aText, aKind); };
	const std::u16string longBox(400, u'y');
	EXPECT_TRUE(view.ShowSystemMessage(0, 0, true, longBox.c_str()));
	EXPECT_TRUE(view.ShowSystemMessage(0, 0, true, u"short"));
	// Removing the handler sets up the last call, which must cope with none, and keeps the static
	// hook from outliving this test.
	PLP_Player::ourApplicationMessageBox = nullptr;
	EXPECT_TRUE(view.ShowSystemMessage(0, 0, true, u"unseen"));
	EXPECT_EQ(boxes, (std::vector<std::pair<std::u16string, s32>>{ { std::u16string(320, u'y'), 0 }, { u"short", 0 } }));
	EXPECT_TRUE(PLP_ChatManager::GetChatLog().empty()) << "a pop-up is no chat line";
}

TEST_F(PLP_PlayerMatchEventsTest, TheLeaveTimerKeepsItsFirstTimeAndEndsTheMatchForThePlayer)
{
	PLP_Player& view = MakeView(0);
	// Armed at 100.0, the timer is due at 101.25, a delay of 1.25. Arming again at 101.0 would
	// give 102.25 if it replaced the first time.
	view.ArmMenuDelay();
	QI_Time::ourCurrentTime = 101.0f;
	view.ArmMenuDelay();
	EXPECT_EQ(view.GetLeaveTime(), 101.25f);
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
	// The frame the time is reached leaves the own slot; the next one ends
	// the match.
	QI_Time::ourCurrentTime = 101.25f;
	// Reaching the time still returns PLAYER_OK. This frame sets the timer back to 0, its unarmed
	// value, and only the following Update reports the exit, though the clock has not moved in
	// between.
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
	EXPECT_EQ(view.GetLeaveTime(), 0.0f);
	EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_EXIT);
	EXPECT_EQ(PLP_Player::GetCurrent(), &view);
}

TEST_F(PLP_PlayerMatchEventsTest, TheHostCallsOnlyFunctionsTheClientScriptOffersAndNeverRunsText)
{
	PLP_Player& view = MakeView(0, true);
	// The "s" declares a single string argument. Without this registration even the good call
	// below would be refused, so the test stops here on failure.
	ASSERT_TRUE(view.GetClientCommands().Register("ShowTipText", "s"));
	EXPECT_TRUE(view.ClientPythonCommand("ShowTipText", "('myTips.myFirst',)"));
	EXPECT_EQ(view.GetClientScriptHost().GetCallCount(), 1u);
	// What a hostile host or a doctored replay may send: each is refused,
	// logged, and reaches no script.
	const char* const refused[][2] = {
		{ "exec", "('import os',)" },
		{ "__import__", "('os',)" },
		{ "_ShowTipText", "('x',)" },
		{ "ShowTipText", "(open('/etc/passwd').read(),)" },
		{ "ShowTipText", "(1,)" },
		{ "import os; os.system('x')", "()" },
	};
	// The rows fail for different reasons: a name that was never registered, an argument that is
	// an expression instead of a literal, and a number where the signature wants a string.
	for (const auto& call : refused)
	{
		SCOPED_TRACE(call[0]);
		EXPECT_FALSE(view.ClientPythonCommand(call[0], call[1]));
	}
	EXPECT_EQ(view.GetClientScriptHost().GetCallCount(), 1u);
	EXPECT_GE(std::count_if(myLog.Lines().begin(), myLog.Lines().end(),
				  [](const std::string& aLine) { return aLine.find("ClientPythonCommand") != std::string::npos; }),
		6);
	// Arrivals count the one accepted call and the six refused ones, so an event is counted before
	// its content is judged.
	EXPECT_EQ(view.GetArrivals(PLP_EventTable::FindOperation("ClientPythonCommand")), 7u);
}

// A match the game pauses keeps its live world: the pause picture is the
// screens' that ask for it, and the pause key acts only while it is off
// (a picture started by the pause left the key unable to resume).
TEST_F(PLP_PlayerMatchEventsTest, APausedMatchLeavesThePausePictureToTheScreens)
{
	// Declared before the pause mode, which keeps a pointer to it, so that it is destroyed after
	// it.
	bool freeze = false;
	PL3D_PauseMode pause(&freeze);
	// The view is handed no pause mode, so a picture it started would have to go through this
	// instance.
	ASSERT_EQ(PL3D_PauseMode::GetInstance(), &pause);
	PLP_Player& view = MakeView(0);
	EXPECT_TRUE(view.SetPauseState(true));
	// Checking after a frame has ended catches both a start that is still waiting and one that has
	// already taken effect.
	pause.PostFrame();
	EXPECT_FALSE(pause.IsStartPending());
	EXPECT_FALSE(pause.IsActive());
	EXPECT_FALSE(freeze);
	EXPECT_TRUE(view.SetPauseState(false));
	EXPECT_FALSE(pause.IsActive());
}

// A content record the host propagates goes to the online client's picture
// cache: with the picture on the disk it is there at once; without a cache
// the view only logs it.
TEST_F(PLP_PlayerMatchEventsTest, TheHostsContentRecordsReachThePictureCache)
{
	// No cache exists yet, so this first record can only be logged.
	PLP_Player& view = MakeView(0, true);
	EXPECT_TRUE(view.PropagatePCC(4711, 3, 1, "http://127.0.0.1:9/clan.dds"));
	EXPECT_TRUE(myLog.Contains("Added PCC Info for: id: 4711 type: 1 seqnum: 3 url: http://127.0.0.1:9/clan.dds"));

	TestTempFolder folder;
	std::filesystem::create_directories(folder.Path() + "/pcc");
	// The name is built from type, id and sequence number, padded to 3, 12 and 3 digits: type 1,
	// id 4711 and sequence 3 give 001_000000004711_003. The file must be there before the record
	// arrives, or the picture would not be available at once.
	TestTempFolder::Write(folder.Path() + "/pcc/001_000000004711_003.dds", "DDS ");
	QVH_PCCCache* cache = QVH_PCCCache::Create(folder.Path().c_str());
	ASSERT_NE(cache, nullptr);
	EXPECT_TRUE(view.PropagatePCC(4711, 3, 1, "http://127.0.0.1:9/clan.dds"));
	// The lookup takes id and type without the sequence number. Null means the picture is not
	// there, and building a std::string from null is undefined, hence the assert.
	ASSERT_NE(cache->PrivGetInCache(4711, 1), nullptr);
	EXPECT_EQ(std::string(cache->PrivGetInCache(4711, 1)), folder.Path() + "/pcc/001_000000004711_003.dds");
	// Only the second record counts; the one sent before the cache existed was not kept for it.
	EXPECT_EQ(cache->GetItemCount(), 1);
	// The cache is a shared instance that the fixture does not own. Left alive, it would reach
	// later tests while still naming a folder that is gone.
	QVH_PCCCache::Destroy();
}
