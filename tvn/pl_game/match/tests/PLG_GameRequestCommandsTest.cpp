// Requests to the team and their acceptance on the demo harbor, with senders
// that flood, name no request type or accept their own request.
#include "PLG_GameTestSupport.h"

#include "TVNO_Request.h"


TEST_F(PLG_GameTest, RequestsReachTheTeamLastAsTheirTypeSaysAndAFloodingSenderIsBlocked)
{
	mySettings.myRequestFloodWindow = 10;
	mySettings.myRequestFloodMaxRequests = 2;
	mySettings.myRequestFloodBlockTime = 20;
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	myGame->myHostedFlag = true;
	PLCO_RecordingPlayer& sender = Join(0);
	PLCO_RecordingPlayer& mate = Join(1);
	PLCO_RecordingPlayer& enemy = Join(2);
	ASSERT_TRUE(myGame->PlayerJoinTeam(&sender, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&mate, 1, false, false));
	ASSERT_TRUE(myGame->PlayerJoinTeam(&enemy, 2, false, false));
	PLCO_RecordingPlayer stranger(myMission.GetPlayerTable(), 6, myTeams, -1.0f);

	// Refused: a type that does not exist, a unit that does not exist, a
	// sender outside the match.
	EXPECT_TRUE(myGame->SendRequest(&sender, TVNO_Request::NUM_TYPES, -1, 1.0f, 2.0f, 0, u"x"));
	EXPECT_TRUE(myGame->SendRequest(&stranger, TVNO_Request::REQ_ATTENTION, -1, 1.0f, 2.0f, 0, u"x"));
	EXPECT_TRUE(myGame->SendRequest(&enemy, TVNO_Request::REQ_ATTENTION, 300, 1.0f, 2.0f, 0, u"x"));
	EXPECT_EQ(CountCalls(sender, "RequestSent"), 0);

	// A lasting request stays in the game, a passing one does not; the
	// third within the window blocks the sender.
	EXPECT_TRUE(myGame->SendRequest(&sender, TVNO_Request::REQ_ATTENTION, -1, 1.0f, 2.0f, 0, u"here"));
	EXPECT_TRUE(myGame->SendRequest(&sender, TVNO_Request::REQ_SORRY, -1, 1.0f, 2.0f, 0, nullptr));
	EXPECT_TRUE(myGame->SendRequest(&sender, TVNO_Request::REQ_ATTENTION, -1, 1.0f, 2.0f, 0, u"again"));
	EXPECT_EQ(CountCalls(mate, "RequestSent"), 2);
	EXPECT_EQ(CountCalls(enemy, "RequestSent"), 0);
	EXPECT_EQ(CountCalls(sender, "ShowSystemMessage"), 1);
	ASSERT_EQ(myGame->GetRequests().Count(), 1);
	const TVNO_Request& lasting = *myGame->GetRequests()[0];
	EXPECT_EQ(lasting.mySenderSlot, 0);
	EXPECT_FLOAT_EQ(lasting.myExpiryTime, QI_Time::ourCurrentTime + 30.0f);
	EXPECT_EQ(myGame->GetStatsManager()->GetStatsForPlayer(0)->GetRequestsSent(), 2);

	// Accepting one's own request, or one that does not exist, tells nobody.
	EXPECT_TRUE(myGame->AcceptRequest(&mate, 999));
	EXPECT_TRUE(myGame->AcceptRequest(&mate, u32(lasting.myRequestId)));
	EXPECT_EQ(CountCalls(sender, "RequestAccepted"), 1);
	EXPECT_EQ(CountCalls(enemy, "RequestAccepted"), 0);
	EXPECT_EQ(myLog.CountContaining("Invalid request acceptance encountered from player 1, request id = 999"), 1);
	const s32 accepted = CountCalls(mate, "RequestAccepted");
	EXPECT_TRUE(myGame->AcceptRequest(&sender, u32(lasting.myRequestId)));
	EXPECT_EQ(CountCalls(mate, "RequestAccepted"), accepted);
	// The request goes once its time to live has passed.
	for (s32 i = 0; i < 130; ++i)
		Step();
	EXPECT_EQ(myGame->GetRequests().Count(), 0);
}
