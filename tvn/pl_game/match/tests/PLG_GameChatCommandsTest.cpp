// Chat, pause, the administrator password, script events and gifts of
// tactical-aid points on the demo harbor, each with senders that may not do
// what they ask.
#include "PLG_GameTestSupport.h"

#include "PLCO_PlayerInfoTable.h"
#include "TVNG_RecordingScriptHost.h"


namespace
{
	// Publishes a recording script host for the life of a test.
	class ScriptHostForTest : public RecordingScriptHost
	{
	public:
		ScriptHostForTest() { TVNG_Python::ourInstance = this; }
		~ScriptHostForTest() override { TVNG_Python::ourInstance = nullptr; }
	};
}

TEST_F(PLG_GameTest, OnlyTheHostAnAdministratorOrASinglePlayerMayPause)
{
	struct Case
	{
		bool mySinglePlayerFlag;
		u8 mySlot;
		bool myAdminFlag;
		bool myPausedFlag;
	};
	const Case cases[] = {
		{ false, 0, false, true },
		{ false, 2, false, false },
		{ false, 2, true, true },
		{ true, 0, false, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "slot " << u32(c.mySlot) << " admin " << c.myAdminFlag);
		ASSERT_NE(MakeGame(c.mySinglePlayerFlag), nullptr) << myLog.Joined();
		myPlayers.clear();
		myGame->myHostedFlag = !c.mySinglePlayerFlag;
		PLCO_RecordingPlayer& host = Join(0);
		PLCO_RecordingPlayer& sender = c.mySlot == 0 ? host : Join(c.mySlot);
		myMission.GetPlayerTable().myPlayers[c.mySlot].myAdminFlag = c.myAdminFlag;
		EXPECT_TRUE(myGame->SetPauseState(&sender, true));
		EXPECT_EQ(myGame->IsPaused(), c.myPausedFlag);
		EXPECT_EQ(CountCalls(host, "SetPauseState"), c.myPausedFlag ? 1 : 0);
		myMission.GetPlayerTable().myPlayers[c.mySlot].myAdminFlag = 0;
		myGame.reset();
	}
}

TEST_F(PLG_GameTest, TheAdministratorPasswordMatchesExactlyIsTriedAFewTimesAndNeverLogged)
{
	std::u16string(u"Quay7x").copy(mySettings.myAdminPassword, 6);
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	myGame->myHostedFlag = true;
	PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
	Join(0);
	PLCO_RecordingPlayer& guest = Join(2);
	PLCO_RecordingPlayer& guesser = Join(3);

	EXPECT_TRUE(myGame->AdminPassword(&guest, u"quay7x"));
	EXPECT_EQ(table.myPlayers[2].myAdminFlag, 0);
	EXPECT_TRUE(myGame->AdminPassword(&guest, u"Quay7x"));
	EXPECT_EQ(table.myPlayers[2].myAdminFlag, 1);
	// Three wrong tries, and the slot's next try is not looked at.
	for (const char16_t* guess : { u"a", u"Quay7", u"Quay7xx" })
		EXPECT_TRUE(myGame->AdminPassword(&guesser, guess));
	EXPECT_TRUE(myGame->AdminPassword(&guesser, u"Quay7x"));
	EXPECT_EQ(table.myPlayers[3].myAdminFlag, 0);
	EXPECT_EQ(myLog.CountContaining("too many wrong passwords from player 3"), 1);
	EXPECT_EQ(myLog.CountContaining("uay7"), 0) << myLog.Joined();
	// Without a password nobody becomes an administrator.
	mySettings.myAdminPassword[0] = 0;
	EXPECT_TRUE(myGame->AdminPassword(&guest, u""));
	EXPECT_EQ(table.myPlayers[2].myAdminFlag, 0);
}

TEST_F(PLG_GameTest, EveryPlayerOfTheMatchRaisesScriptEventsAndAStrangerNone)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	myGame->myHostedFlag = true;
	ScriptHostForTest script;
	PLCO_RecordingPlayer& host = Join(0);
	PLCO_RecordingPlayer& remote = Join(2);
	PLCO_RecordingPlayer& bot = Join(3);
	myMission.GetPlayerTable().myPlayers[2].myPlayerType = PLCO_PlayerInfoTable::PLAYER_HUMAN;
	myMission.GetPlayerTable().myPlayers[3].myPlayerType = PLCO_PlayerInfoTable::PLAYER_AI;
	PLCO_RecordingPlayer stranger(myMission.GetPlayerTable(), 6, myTeams, -1.0f);
	// The joins' own events ("OnPlayerConnected", "OnPlayerReady") are not
	// asked for here.
	script.myEvents.clear();

	EXPECT_TRUE(myGame->PlayerEvent(&host, "OnSecret", "x"));
	EXPECT_TRUE(myGame->PlayerEvent(&remote, "OnSecret", "x"));
	EXPECT_TRUE(myGame->PlayerEvent(&stranger, "OnWave", nullptr));
	EXPECT_TRUE(myGame->PlayerEvent(&remote, nullptr, nullptr));
	EXPECT_TRUE(myGame->PlayerEvent(&remote, "OnWave", nullptr));
	EXPECT_TRUE(myGame->PlayerEvent(&bot, "OnSecret", nullptr));
	// A remote player's events reach the script as the host's do (a client
	// script sends them over the wire); the script's handler decides.
	EXPECT_EQ(script.myEvents, (std::vector<std::string>{ "OnPlayerEvent OnSecret 0 x", "OnPlayerEvent OnSecret 2 x", "OnPlayerEvent OnWave 2",
								   "OnPlayerEvent OnSecret 3" }));
	// A failing script call is the sender's failure.
	script.myStatus = TVNG_Python::CALL_FAILED;
	EXPECT_FALSE(myGame->PlayerEvent(&host, "OnWave", nullptr));

	// Player actions are named from their table; an index past it is refused.
	script.myStatus = TVNG_Python::CALL_RAN;
	script.myEvents.clear();
	EXPECT_TRUE(myGame->PlayerAction(&remote, 3));
	EXPECT_TRUE(myGame->PlayerAction(&remote, 51));
	EXPECT_TRUE(myGame->MessageBoxClosed(&stranger, 4));
	EXPECT_TRUE(myGame->MessageBoxClosed(&remote, 4));
	EXPECT_EQ(script.myEvents, (std::vector<std::string>{ "OnPlayerAction 2 UNIT_BOUGHT", "OnMessageBoxClosed 4" }));
}

TEST_F(PLG_GameTest, TheFourthChatLineInTheWindowMutesItsSender)
{
	mySettings.myChatFloodWindow = 10;
	mySettings.myChatFloodMaxLines = 3;
	mySettings.myChatFloodMuteTime = 30;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	myGame->myHostedFlag = true;
	PLCO_RecordingPlayer& listener = Join(0);
	PLCO_RecordingPlayer& talker = Join(1);
	for (s32 line = 0; line < 5; ++line)
	{
		EXPECT_TRUE(myGame->SendChat(&talker, u"hello", false));
		Step();
	}
	EXPECT_EQ(CountCalls(listener, "PlayerReceiveChat"), 3);
	EXPECT_EQ(CountCalls(talker, "ShowSystemMessage"), 1);
	EXPECT_TRUE(myGame->GetPlayers().GetSlot(1)->myChatMutedFlag);
	// Private lines of a muted sender are dropped too, and a line to an
	// empty slot reaches nobody.
	EXPECT_TRUE(myGame->SendChatPrivate(&talker, u"psst", 0));
	EXPECT_TRUE(myGame->SendChatPrivate(&listener, u"psst", 9));
	EXPECT_TRUE(myGame->SendChatPrivate(&listener, u"psst", 1));
	EXPECT_EQ(CountCalls(listener, "PlayerReceiveChatPrivate"), 0);
	EXPECT_EQ(CountCalls(talker, "PlayerReceiveChatPrivate"), 1);
	// A spectator's line is dropped where spectator chat is restricted.
	myMission.GetPlayerTable().myPlayers[0].mySpectatorFlag = 1;
	mySettings.mySpectatorChatFlag = true;
	const s32 heard = CountCalls(talker, "PlayerReceiveChat");
	EXPECT_TRUE(myGame->SendChat(&listener, u"from the stands", false));
	EXPECT_EQ(CountCalls(talker, "PlayerReceiveChat"), heard);
}

TEST_F(PLG_GameTest, TacticalAidGoesOnlyToTeamMatesAndOnlyWhatTheGiverHas)
{
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& giver = Join(0);
	PLCO_RecordingPlayer& mate = Join(1);
	PLCO_RecordingPlayer& enemy = Join(2);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&giver, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&mate, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&enemy, 2, false, false));
	(void)giver.ChangeHonors(10.0f);

	EXPECT_TRUE(myGame->GiveAllyTA(&giver, 2, 5));
	EXPECT_TRUE(myGame->GiveAllyTA(&giver, 0, 5));
	EXPECT_TRUE(myGame->GiveAllyTA(&giver, 1, 50));
	EXPECT_FLOAT_EQ(giver.GetHonors(), 10.0f);
	EXPECT_FLOAT_EQ(enemy.GetHonors(), 0.0f);
	EXPECT_TRUE(myGame->GiveAllyTA(&giver, 1, 4));
	EXPECT_FLOAT_EQ(giver.GetHonors(), 6.0f);
	EXPECT_GT(mate.GetHonors(), 0.0f);
	EXPECT_EQ(CountCalls(mate, "ShowPlayerGiveTANotification"), 1);
	EXPECT_EQ(CountCalls(enemy, "ShowPlayerGiveTANotification"), 0);
}
