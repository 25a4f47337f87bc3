// The administrator's side in the player view, through the real console:
// the login goes to the game, the host's SetServerAdmin brings the fourteen
// commands for the local player only (and takes them away), and each command
// asks the game for its vote with its parameters, or prints its usage and
// fails.
#include "PLP_PlayerViewTestSupport.h"

#include "PLCO_RecordingGame.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QR_Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	const char* const locAdminCommands[] = { "AdminDisallowSpec", "AdminAllowSpec", "AdminDisallowFreeSpec", "AdminAllowFreeSpec",
		"AdminDisallowTeamSpec", "AdminAllowTeamSpec", "AdminSetMatchMode", "AdminExitMatchMode", "AdminLockTeams", "AdminUnlockTeams",
		"AdminKickBanPlayer", "AdminWhatIsThis", "AdminPauseGame", "AdminResumeGame" };

	// The game's side: every vote request and the administrator password.
	class VoteGame : public PLCO_RecordingGame
	{
	public:
		VoteGame()
			: PLCO_RecordingGame(false)
		{
		}
		struct Request
		{
			s32 myType;
			u32 myTarget;
			s32 mySecond;
			f32 myFloat;
			std::string myText;
			bool operator==(const Request& anOther) const
			{
				return myType == anOther.myType && myTarget == anOther.myTarget && mySecond == anOther.mySecond && myFloat == anOther.myFloat
					&& myText == anOther.myText;
			}
		};
		bool MakeVote(PLCO_IPlayer* /*aPlayer*/, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText) override
		{
			myRequests.push_back({ aVoteType, aValueUInt, aValueInt, aValueFloat, aText ? aText : "" });
			return myResult;
		}
		bool AdminPassword(PLCO_IPlayer* /*aPlayer*/, const char16_t* aPassword) override
		{
			QC_Str<char> password;
			QC_WideToUtf8(password, aPassword);
			myPasswords.push_back(password.GetText() ? password.GetText() : "");
			return true;
		}
		std::vector<Request> myRequests;
		std::vector<std::string> myPasswords;
	};

	class PLP_PlayerAdminTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			QR_Console::ourConsole = &myConsole;
			myTable = std::make_unique<PLCO_PlayerInfoTable>();
			myTeams.myFirstTeam = 1;
			myTeams.mySecondTeam = 2;
			// The local player in slot 2; players in slots 0 and 5.
			for (const auto& [slot, name] : { std::pair<u32, const char16_t*>{ 0, u"Ann" }, { 2, u"Me" }, { 5, u"Bo" } })
				myTable->GetPlayer(slot)->Set(1, 1, name, "", PLCO_PlayerInfoTable::PLAYER_HUMAN, 0, -1, false);
			PLP_Player::Setup setup;
			setup.myPlayerTable = myTable.get();
			setup.myPlayingTeams = &myTeams;
			setup.mySlot = 2;
			setup.myGame = &myGame;
			setup.myNetworkPlayFlag = true;
			setup.myMultiplayerFlag = true;
			setup.myMission = ourMission;
			myView = std::make_unique<PLP_Player>(setup);
		}
		void TearDown() override
		{
			myView.reset();
			QR_Console::ourConsole = nullptr;
			PLP_PlayerViewTest::TearDown();
		}
		// Runs a line; what the console printed, joined.
		std::string Run(const std::string& aLine) { return PLP_RunConsoleLine(myConsole, aLine); }
		s32 CountEntries(const char* aName)
		{
			std::vector<const QR_ConsoleCommand*> commands;
			(void)myConsole.FindCommands(aName, commands);
			s32 count = 0;
			for (const QR_ConsoleCommand* command : commands)
				count += std::string(command->myName.GetText() ? command->myName.GetText() : "") == aName ? 1 : 0;
			return count;
		}

		QR_Console myConsole;
		VoteGame myGame;
	};
}

// The login goes to the game as typed; the host's answer for the local slot
// brings each of the fourteen commands once, even when it comes twice; for
// another slot it only changes that record; a cleared flag and the view's
// end take the commands away.
TEST_F(PLP_PlayerAdminTest, TheLocalPlayersAdministratorFlagBringsAndTakesTheCommands)
{
	(void)Run("Admin s3cret word");
	EXPECT_EQ(myGame.myPasswords, std::vector<std::string>{ "s3cret word" });
	for (const char* name : locAdminCommands)
		EXPECT_EQ(CountEntries(name), 0) << name;

	ASSERT_TRUE(myView->SetServerAdmin(5, true));
	EXPECT_EQ(myTable->GetPlayer(5)->myAdminFlag, 1);
	EXPECT_EQ(CountEntries("AdminLockTeams"), 0);
	ASSERT_TRUE(myView->SetServerAdmin(255, true));
	EXPECT_EQ(myTable->GetPlayer(255)->myAdminFlag, 1);
	// A slot no record has changes nothing.
	EXPECT_TRUE(myView->SetServerAdmin(40, true));

	ASSERT_TRUE(myView->SetServerAdmin(2, true));
	ASSERT_TRUE(myView->SetServerAdmin(2, true));
	EXPECT_EQ(myTable->GetPlayer(2)->myAdminFlag, 1);
	for (const char* name : locAdminCommands)
		EXPECT_EQ(CountEntries(name), 1) << name;
	EXPECT_EQ(myView->GetArrivals(PLP_EventTable::FindOperation("SetServerAdmin")), 5u);

	ASSERT_TRUE(myView->SetServerAdmin(2, false));
	EXPECT_EQ(myTable->GetPlayer(2)->myAdminFlag, 0);
	for (const char* name : locAdminCommands)
		EXPECT_EQ(CountEntries(name), 0) << name;
	EXPECT_EQ(myTable->GetPlayer(5)->myAdminFlag, 1);

	ASSERT_TRUE(myView->SetServerAdmin(2, true));
	myView.reset();
	for (const char* name : locAdminCommands)
		EXPECT_EQ(CountEntries(name), 0) << name;
}

// Each command asks for its vote type with its target, second value and
// text (the float always 0); wrong arguments print the usage and fail
// without asking.
TEST_F(PLP_PlayerAdminTest, EachCommandAsksForItsVoteOrPrintsItsUsage)
{
	ASSERT_TRUE(myView->SetServerAdmin(2, true));
	using Request = VoteGame::Request;
	// The usage as printed (its last line break gives an empty line).
	const std::string kickUsage = "Usage: AdminKickBanPlayer playerId banTime[optional] reason[optional].\n"
								  "playerId: 1-16, pick from list below\n"
								  "time: -1: perm ban, 0: kick only, >0: ban time in minutes\n"
								  "--------------------------------\n"
								  "1. Ann\n3. Me\n6. Bo\n";
	const struct
	{
		const char* myLine;
		std::vector<Request> myRequests;
		// What the console printed: the argument of a command that
		// succeeded, a usage and the failure line, or the command's text.
		std::string myPrinted;
	} cases[] = {
		{ "AdminDisallowSpec", { { 0, 0, 0, 0.0f, "" } }, "" },
		{ "AdminAllowSpec", { { 1, 0, 0, 0.0f, "" } }, "" },
		{ "AdminDisallowFreeSpec", { { 2, 0, 0, 0.0f, "" } }, "" },
		{ "AdminAllowFreeSpec", { { 3, 0, 0, 0.0f, "" } }, "" },
		{ "AdminDisallowTeamSpec 1", { { 4, 1, 0, 0.0f, "" } }, "1" },
		{ "AdminAllowTeamSpec 2", { { 5, 2, 0, 0.0f, "" } }, "2" },
		{ "AdminSetMatchMode", { { 6, 0, 0, 0.0f, "" } }, "" },
		{ "AdminExitMatchMode", { { 7, 0, 0, 0.0f, "" } }, "" },
		{ "AdminLockTeams", { { 8, 0, 0, 0.0f, "" } }, "" },
		{ "AdminUnlockTeams", { { 9, 0, 0, 0.0f, "" } }, "" },
		{ "AdminPauseGame", { { 11, 0, 0, 0.0f, "" } }, "" },
		{ "AdminResumeGame", { { 12, 0, 0, 0.0f, "" } }, "" },
		{ "AdminKickBanPlayer 3", { { 10, 2, 0, 0.0f, "" } }, "3" },
		{ "AdminKickBanPlayer 3 -1 cheating", { { 10, 2, -1, 0.0f, "cheating" } }, "3 -1 cheating" },
		{ "AdminKickBanPlayer 3 60", { { 10, 2, 60, 0.0f, "" } }, "3 60" },
		{ "AdminKickBanPlayer 3 spamming   the chat", { { 10, 2, 0, 0.0f, "spamming   the chat" } }, "3 spamming   the chat" },
		{ "AdminKickBanPlayer 6  5   too  slow ", { { 10, 5, 5, 0.0f, "too  slow " } }, "6  5   too  slow " },
		{ "AdminKickBanPlayer 17", {}, kickUsage + "\nAdminKickBanPlayer failed (17)." },
		{ "AdminKickBanPlayer", {}, kickUsage + "\nAdminKickBanPlayer failed ()." },
		{ "AdminKickBanPlayer 2", {}, kickUsage + "\nAdminKickBanPlayer failed (2)." },
		{ "AdminKickBanPlayer %s%n", {}, kickUsage + "\nAdminKickBanPlayer failed (%s%n)." },
		{ "AdminAllowTeamSpec 3", {}, "Usage: AdminAllowTeamSpec teamNum. teamNum: 1 (" },
		{ "AdminDisallowTeamSpec red", {}, "Usage: AdminDisallowTeamSpec teamNum. teamNum: 1 (" },
		{ "AdminWhatIsThis", {}, "A last hurrah from Keldrath.\nSee you guys around, it's been a blast!" },
	};
	for (const auto& entry : cases)
	{
		myGame.myRequests.clear();
		const std::string printed = Run(entry.myLine);
		EXPECT_EQ(myGame.myRequests, entry.myRequests) << entry.myLine;
		if (entry.myPrinted.rfind("Usage: Admin", 0) == 0 && entry.myPrinted.find("TeamSpec") != std::string::npos)
			EXPECT_EQ(printed.rfind(entry.myPrinted, 0), 0u) << entry.myLine << ": " << printed;
		else
			EXPECT_EQ(printed, entry.myPrinted) << entry.myLine;
	}
}

// The game's refusal and a vote the client knows to be in progress make the
// command fail; an administrator's two commands in a row both reach the game.
TEST_F(PLP_PlayerAdminTest, ARefusedOrBlockedVoteFailsTheCommand)
{
	ASSERT_TRUE(myView->SetServerAdmin(2, true));
	EXPECT_EQ(Run("AdminLockTeams"), "");
	EXPECT_EQ(Run("AdminUnlockTeams"), "");
	EXPECT_EQ(myGame.myRequests.size(), 2u);
	myGame.myResult = false;
	EXPECT_EQ(Run("AdminLockTeams x"), "AdminLockTeams failed (x).");
	EXPECT_EQ(myGame.myRequests.size(), 3u);
	myGame.myResult = true;
	ASSERT_TRUE(myView->MakeVote(3, 13, 1, 0, 0.0f, ""));
	EXPECT_EQ(Run("AdminPauseGame"), "AdminPauseGame failed ().");
	EXPECT_EQ(myGame.myRequests.size(), 3u);
}
