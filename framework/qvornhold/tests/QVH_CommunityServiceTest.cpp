// Clans, groups, clan matches and guestbooks between two players on the
// loopback test service (tools/onlinesvc, a process of its own): each player
// has a master connection and a messaging service of its own, and the
// service relays between them as it keeps clans, groups and guestbooks.
#include "LogCapture.h"
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_ClanColosseumSettings.h"
#include "QVH_ClanMatchChallenge.h"
#include "QVH_ClanPage.h"
#include "QVH_CommunityRecorder.h"
#include "QVH_GuestbookDeletion.h"
#include "QVH_GuestbookPost.h"
#include "QVH_GuestbookRequest.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_TestMessages.h"
#include "QVH_TestPlayers.h"
#include "QVH_TestService.h"
#include "QVH_TournamentInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using QVH_Test::CommunityRecorder;

// A player whose recorder hears the community's listeners and the
// notifications.
struct Player : QVH_Test::PlayerOf<CommunityRecorder>
{
	using PlayerOf::PlayerOf;
	// Hooks the recorder up for notifications on top of what the base start does. The
	// "notification N" lines that the clan creation test looks for depend on this registration.
	void Begin()
	{
		PlayerOf::Begin();
		myMessaging->AddNotificationListener(&myHeard);
	}
};

// Fixture shared by all tests here. Alda is client 1 with profile 1000, Brann is client 2 with
// profile 2000. Calls on a messaging service only send; the effect comes back through the service
// process, so a test acts first and then pumps until a recorded line, a journal line or a state
// appears. Checking right after the call would be too early.
class QVH_CommunityServiceTest : public QVH_Test::TwoPlayersOf<Player>
{
protected:
	QVH_CommunityServiceTest()
		: TwoPlayersOf("clans_login")
	{
	}
	// Looks through everything the player has heard so far, not only what is new, so a line
	// recorded earlier in the test satisfies it at once. Tests therefore use fresh cookies and
	// request numbers per step. A miss is only an EXPECT failure; callers that can't go on without
	// the line wrap the result in ASSERT_TRUE.
	bool PumpUntilHeard(Player& aPlayer, const std::string& aLine)
	{
		bool heard = Pump([&] { return aPlayer.myHeard.Has(aLine); });
		EXPECT_TRUE(heard) << aLine;
		return heard;
	}
	// Updates until the journal holds aText; the journal.
	std::string PumpUntilJournal(const std::string& aText)
	{
		std::string journal;
		// The journal is fetched anew on every try and searched as one text, so aText may be any
		// part of a line, and older entries count too. When the wait fails, the last copy fetched
		// is still returned for the checks that follow.
		bool found = Pump([&] {
			journal = myService.Request(R"({"op": "journal"})");
			return journal.find(aText) != std::string::npos;
		});
		EXPECT_TRUE(found) << aText;
		return journal;
	}
	// One value out of the service's answer, as text. Lists come back in a single string: ids,
	// ranks and members are separated by spaces, guestbook texts by "~".
	std::string Field(const std::string& aRequest, const char* aKey)
	{
		return QVH_TestService::Field(myService.Must(aRequest), aKey);
	}
};
} // namespace

TEST_F(QVH_CommunityServiceTest, AClanIsCreatedAndAnInvitedPlayerJoinsIt)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	QVH_Messaging& brann = *myBrann->myMessaging;
	alda.CreateClan(u"Ravens", u"RV", "[%t] %n");
	// Status 1 is success and 100 is the new clan's id. The refusals in the status test carry 4 to
	// 7 and the id 0 instead.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "create 1 100"));
	// The service's record of the leader follows, then the clan's full
	// information, which the service asked for with 47.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "full 100 Ravens [RV]  members 1000 (1) week 0"));
	EXPECT_TRUE(myAlda->myHeard.Has("joined clan"));
	EXPECT_EQ(myAlda->myOwn.myClanRank, QVH_Profile::CLAN_RANK_LEADER);
	EXPECT_EQ(QVH_Test::Text(alda.GetOwnClanName()), "Ravens");
	std::string journal = myService.Request(R"({"op": "journal"})");
	EXPECT_NE(journal.find("client 1 sent 43 name=Ravens pattern=[%t] %n tag=RV zero=0"), std::string::npos) << journal;

	// Brann is not cached yet: no invitation is offered.
	EXPECT_FALSE(alda.CanInviteToClan(2000));
	alda.AddProfileToCache(QVH_Test::MakeProfile(u"Brann", 2000, 0, 1, 0, 0));
	EXPECT_TRUE(alda.CanInviteToClan(2000));
	// Nothing tells Alda that the invitation went out, so the journal is awaited before the
	// invitation's id is read; asked too early, the service could still have none to report.
	alda.InviteToClan(2000);
	PumpUntilJournal("service invited 2000 into clan 100 as message");
	const std::string invitation = Field(R"({"op": "clans_invitations"})", "ids");
	ASSERT_FALSE(invitation.empty());

	// The invitation's instant message is acknowledged before the answer.
	brann.AnswerClanInvite(true, 100, u32(std::stoul(invitation)));
	journal = PumpUntilJournal("client 2 sent 52 accept=1 clan=100 zero=0");
	// This also fails when the acknowledgement is missing: find then returns npos, the largest
	// value, which is not less than the position of message 52.
	EXPECT_LT(journal.find("client 2 sent 35 message_id=" + invitation), journal.find("client 2 sent 52 "));
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "full 100 Ravens [RV]  members 1000 2000 (2) week 0"));
	EXPECT_EQ(myBrann->myOwn.myClanId, 100u);
	EXPECT_EQ(myBrann->myOwn.myClanRank, QVH_Profile::CLAN_RANK_RECRUIT);
	// Alda didn't ask for this change; her own member list has to follow from what the service
	// sends her. Once Brann is in it, he can't be invited again, which the next line checks.
	ASSERT_TRUE(Pump([&] { return alda.GetClanMembers().Contains(2000); }));
	EXPECT_FALSE(alda.CanInviteToClan(2000));

	// The leader edits the page and promotes the recruit.
	QVH_ClanPage page;
	page.myMotto.Assign(u"Onwards");
	page.myHomepage.Assign(u"https://ravens.example");
	page.myPlayerOfTheWeek = 2000;
	alda.UpdateClanPage(page);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "full 100 Ravens [RV] Onwards members 1000 2000 (2) week 2000"));
	// The recorded "full" line shows the motto and the player of the week but not the homepage, so
	// that one is read from the service's own state.
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 100})", "homepage"), "https://ravens.example");
	alda.SetClanRank(2000, QVH_Profile::CLAN_RANK_OFFICER);
	ASSERT_TRUE(Pump([&] { return myBrann->myOwn.myClanRank == QVH_Profile::CLAN_RANK_OFFICER; }));
	// Ranks are listed in the order of the members: 1000 is the leader with 1, 2000 the officer
	// with 2.
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 100})", "ranks"), "1 2");

	// Brief information and the clan-name cache.
	brann.RequestBriefClanInfo(100);
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "brief 100 Ravens [RV]"));
	QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> name;
	ASSERT_TRUE(brann.GetClanName(100, name));
	EXPECT_EQ(QVH_Test::Text(name.GetText()), "Ravens");

	// Brann leaves: his own record without a clan, and Alda's list drops him.
	brann.SetClanRank(2000, 0);
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "left clan"));
	ASSERT_TRUE(Pump([&] { return !alda.GetClanMembers().Contains(2000); }));
	EXPECT_TRUE(QVH_Test::Text(brann.GetOwnClanName()).empty());
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 100})", "members"), "1000");
}

// The service keeps the clan's rights itself: a grunt may neither promote,
// demote nor remove anyone nor name the player of the week; an officer may
// only remove a grunt; each refusal is logged and changes nothing.
TEST_F(QVH_CommunityServiceTest, ClanRankChangesWithoutTheRightAreRefused)
{
	QVH_Messaging& brann = *myBrann->myMessaging;
	// The clan is set up directly in the service, without CreateClan or invitations. The leader
	// comes first in its lists, so the ranks "1 3 3 3" belong to 1000, 2000, 3000 and 3001, with
	// Brann as a grunt.
	myService.Must(R"({"op": "clans_clan", "id": 300, "name": "Ravens", "members": [2000, 3000, 3001], "leader": 1000})");
	const std::string ranks = "1 3 3 3";
	ASSERT_EQ(Field(R"({"op": "clans_state", "clan": 300})", "ranks"), ranks);
	struct Case
	{
		u32 myTarget;
		u32 myRank;
	};
	// Brann tries to make himself leader, then officer; to demote and to remove the leader; to
	// remove and to promote another grunt. {2000, 0} is left out because leaving is allowed.
	const Case asGrunt[] = {{2000, 1}, {2000, 2}, {1000, 3}, {1000, 0}, {3000, 0}, {3000, 2}};
	for (const Case& test : asGrunt)
	{
		brann.SetClanRank(test.myTarget, test.myRank);
		// The journal keeps old refusals, so each wait needs a text of its own. Rank and target
		// differ from case to case, and the sender's rank at the end tells this loop's {3000, 2}
		// from the officer's further down.
		PumpUntilJournal("service refused rank " + std::to_string(test.myRank) + " for " + std::to_string(test.myTarget)
			+ " from 2000 (rank 3)");
	}
	QVH_ClanPage page;
	page.myMotto.Assign(u"Mine now");
	page.myPlayerOfTheWeek = 2000;
	brann.UpdateClanPage(page);
	PumpUntilJournal("service refused 45 of profile 2000: not the clan's leader");
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 300})", "ranks"), ranks);
	// The page was refused as a whole: the player of the week is still 0, not the 2000 that Brann
	// put in.
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 300})", "player_of_the_week"), "0");

	// As an officer: the grunts may be removed, nothing more.
	myService.Must(R"({"op": "clans_login", "client": 2, "id": 2000, "name": "Brann", "clan": 300, "clan_rank": 2})");
	// Promoting a grunt to officer, giving him rank 4, and removing or demoting the leader: all
	// outside an officer's rights. The one thing he may do, {3000, 0}, comes after the loop.
	const Case asOfficer[] = {{3000, 2}, {3000, 4}, {1000, 0}, {1000, 2}};
	for (const Case& test : asOfficer)
	{
		brann.SetClanRank(test.myTarget, test.myRank);
		PumpUntilJournal("service refused rank " + std::to_string(test.myRank) + " for " + std::to_string(test.myTarget)
			+ " from 2000 (rank 2)");
	}
	brann.UpdateClanPage(page);
	PumpUntilJournal("service refused 45 of profile 2000: not the clan's leader");
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 300})", "ranks"), "1 2 3 3");
	// The same request that was refused while Brann was a grunt. Now 3000 disappears from the
	// members and the others stay.
	brann.SetClanRank(3000, 0);
	ASSERT_TRUE(Pump([&] { return Field(R"({"op": "clans_state", "clan": 300})", "members") == "1000 2000 3001"; }));
}

TEST_F(QVH_CommunityServiceTest, CreateClanStatusesReachTheListenersAndTheNotifications)
{
	struct Case
	{
		u32 myStatus;
		const char* myHeard;
		bool myNotifiedFlag;
	};
	// Refusals come with clan id 0 and are also raised as a notification of the same number;
	// success has no notification. The success stands last because the clan it creates keeps the
	// tag RV, which the check after the loop needs to be taken. Its id is 100, so the four
	// refusals before it used up none.
	const Case cases[] = {
		{4, "create 4 0", true},
		{5, "create 5 0", true},
		{6, "create 6 0", true},
		{7, "create 7 0", true},
		{1, "create 1 100", false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myStatus);
		// The status has to be scripted before CreateClan is called, since it decides the answer
		// to that creation.
		myService.Must(R"({"op": "clans_create_status", "status": )" + std::to_string(c.myStatus) + "}");
		myAlda->myMessaging->CreateClan(u"Ravens", u"RV", "%n");
		ASSERT_TRUE(PumpUntilHeard(*myAlda, c.myHeard));
		EXPECT_EQ(myAlda->myHeard.Has("notification " + std::to_string(c.myStatus)), c.myNotifiedFlag);
	}
	// A taken tag is the service's own refusal.
	myBrann->myMessaging->CreateClan(u"Crows", u"RV", "%n");
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "create 5 0"));
}

TEST_F(QVH_CommunityServiceTest, AClanSearchOverSeveralMessagesEndsOnce)
{
	// All 105 names match the search for "clan", which ignores case, so it is the limit of 100
	// that ends the list. With 30 clans to a message the results arrive as 30, 30, 30 and 10, yet
	// the listener may hear only one end.
	for (int clan = 1; clan <= 105; ++clan)
		myService.Must(R"({"op": "clans_clan", "id": )" + std::to_string(clan) + R"(, "name": "Clan)" + std::to_string(clan) + "\"}");
	myService.Must(R"({"op": "clans_search_chunk", "size": 30})");
	CommunityRecorder& heard = myAlda->myHeard;
	myAlda->myMessaging->FindClans(u"clan", 100, &heard);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "search end: found"));
	EXPECT_EQ(heard.myFoundClans, 100);
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 86 limit=100 text=clan zero=0"), std::string::npos);

	// Nothing found; a search withdrawn before its end hears nothing.
	myAlda->myMessaging->FindClans(u"owls", 100, &heard);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "search end: none"));
	// "clan1" matches Clan1, Clan10 to Clan19 and Clan100 to Clan105, 17 clans in all. They fit
	// into one message of up to 30, hence the "87 x1, 88" awaited below: one message of results,
	// then the end. The service does answer; it is the withdrawn listener that must stay silent.
	myAlda->myMessaging->FindClans(u"clan1", 100, &heard);
	myAlda->myMessaging->RemoveClanSearchListener(&heard);
	PumpUntilJournal("service sent profile 1000 87 x1, 88");
	// Silence can't be waited for, so the connection gets a fixed number of updates in which the
	// results could arrive. The count then has to be the 100 of the first search, and the two ends
	// are those of the first two searches.
	for (int update = 0; update < 20; ++update)
		EXPECT_TRUE(myAlda->myConnection.Update());
	EXPECT_EQ(heard.myFoundClans, 100);
	EXPECT_EQ(heard.Starting("search end").size(), 2u);
}

TEST_F(QVH_CommunityServiceTest, AGroupIsFormedAndItsInvitationsFollowTheRules)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	QVH_Messaging& brann = *myBrann->myMessaging;
	alda.SetGangRoom(u"grp.alda");
	alda.InviteToGang(2000, u"grp.alda");
	// A second invitation before the answer sends nothing.
	alda.InviteToGang(2000, u"grp.alda");
	EXPECT_TRUE(myLog.Contains("The player hasn't responded to your previous ganginvite yet."));
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "gang invite 1000 grp.alda"));
	std::string journal = myService.Request(R"({"op": "journal"})");
	// First and last occurrence being the same means that message 66 was sent once. That it was
	// sent at all is shown by the invitation Brann has already heard.
	EXPECT_EQ(journal.find("client 1 sent 66 "), journal.rfind("client 1 sent 66 "));
	brann.AnswerGangInvite(1000, true);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "gang answer 2000 yes"));
	EXPECT_TRUE(alda.IsGangMember(2000));
	EXPECT_TRUE(alda.IsGangMember(1000));
	EXPECT_EQ(alda.GetGangSize(), 2u);
	// The answer clears the pending invitation. Without that, the invitations in the loop below
	// would be held back like the second one above.
	EXPECT_FALSE(alda.HasPendingGangInvite(2000));

	// Declined by Brann's service without his listeners: while playing, while
	// in a group, from a stranger when only friends or clan mates may invite.
	struct Case
	{
		const char* myName;
		std::function<void()> mySetUp;
		const char* myLog;
	};
	// Each set-up breaks one rule, and the log text names the rule that declined. An answer of
	// "no" alone wouldn't show which one it was.
	const Case cases[] = {
		{"playing", [&] { brann.SetAcceptGangInvites(false); }, "Not allowing gang invites. Declining invitation."},
		{"in a group", [&] { brann.SetGangRoom(u"grp.brann"); }, "Got Gang invitation but I'm already in a gang. Declining."},
		{"stranger", [&] { myOptions->myGroupInvitesFromFriendsOnly = 1; },
			"Not allowing group invites from people not on my friends list"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Back to a state in which Brann would accept: invitations allowed, no group, strangers
		// welcome. Otherwise a setting from the previous round could decline first and hide the
		// rule under test.
		brann.SetAcceptGangInvites(true);
		brann.SetGangRoom(u"");
		myOptions->myGroupInvitesFromFriendsOnly = 0;
		c.mySetUp();
		// The recorder keeps the lines of earlier rounds and the "no" answers look alike, so the
		// round compares counts: one more answer for Alda, and no further invitation for Brann's
		// listeners.
		const size_t heardBefore = myBrann->myHeard.Starting("gang invite").size();
		const size_t answersBefore = myAlda->myHeard.Starting("gang answer 2000 no").size();
		alda.SetGangRoom(u"grp.alda");
		alda.InviteToGang(2000, u"grp.alda");
		ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Starting("gang answer 2000 no").size() > answersBefore; }));
		EXPECT_TRUE(myLog.Contains(c.myLog));
		EXPECT_EQ(myBrann->myHeard.Starting("gang invite").size(), heardBefore);
	}

	// A clan mate passes the friends-only rule.
	brann.SetAcceptGangInvites(true);
	brann.SetGangRoom(u"");
	myOptions->myGroupInvitesFromFriendsOnly = 1;
	// Both records go to Brann's messaging service, his own and Alda's, with the same clan 7. That
	// is how his side can tell that the inviter is a clan mate while the friends-only option stays
	// on.
	brann.SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Brann", 2000, 7, 1, 0, 3));
	brann.SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Alda", 1000, 7, 1, 0, 1));
	alda.SetGangRoom(u"grp.clan");
	alda.InviteToGang(2000, u"grp.clan");
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "gang invite 1000 grp.clan"));

	// Exclusive join rights for the group.
	alda.RequestExclusiveJoinRights(&myAlda->myHeard);
	// The request names no room. The room in message 68 is the one last given to SetGangRoom, here
	// "grp.clan".
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "join rights yes"));
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 68 room=grp.clan"), std::string::npos);
}

TEST_F(QVH_CommunityServiceTest, ServerInvitationsReachTheJoinScreenOnlyWithASlot)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	// By default only friends may invite (the options' default).
	myOptions->myServerInvitesFromFriendsOnly = 0;
	// InviteToServer takes only the invited player; the server in the invitation is the 55 set
	// here as the one Alda plays on.
	alda.SetStatusPlaying(55);
	alda.InviteToServer(2000);
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "server invite 1000 server 55 reservation 1"));
	// The test never answers for Brann: his messaging service replies by itself once there is a
	// slot. The log holds the lines of both players, as both run in this process.
	ASSERT_TRUE(Pump([&] { return myLog.Contains("2000 accepted my invite to join this server"); }));

	// No slot: both sides only log.
	myService.Must(R"({"op": "groups_script", "reservation": 0})");
	alda.InviteToServer(2000);
	ASSERT_TRUE(Pump([&] { return myLog.Contains("1000 tried to invite me but there was no available slots on the server"); }));
	ASSERT_TRUE(Pump([&] { return myLog.Contains("2000 declined my invite to join this server"); }));

	// Only friends may invite, and Alda is none of Brann's.
	myService.Must(R"({"op": "groups_script", "reservation": 3})");
	myOptions->myServerInvitesFromFriendsOnly = 1;
	alda.InviteToServer(2000);
	ASSERT_TRUE(Pump([&] { return myLog.Contains("Not listening for server invites from not friends."); }));
	// Three invitations were sent and one was heard, the first. Neither the full server nor the
	// friends-only rule let theirs through to the listeners.
	EXPECT_EQ(myBrann->myHeard.Starting("server invite").size(), 1u);
}

TEST_F(QVH_CommunityServiceTest, ClanMatchChallengesInvitationsAndServers)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	QVH_Messaging& brann = *myBrann->myMessaging;
	QVH_ClanMatchChallenge challenge;
	challenge.myClanName.Assign(u"Ravens");
	// A value that needs the full 64 bits of a map hash: in decimal it is 1234605616436508552, as
	// in the line Brann hears. If half of it were lost on the way, the line would differ.
	challenge.myMapHash = 0x1122334455667788ull;
	challenge.myCookie = 31;
	challenge.myChallengerId = 1000;
	challenge.myChallengedId = 2000;
	challenge.myServerId = 9;
	challenge.myTeamSize = 5;
	alda.MakeClanChallenge(challenge);
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "challenge Ravens cookie 31 from 1000 map 1234605616436508552 size 5"));
	QVH_MatchChallengeResponse accept;
	accept.myCookie = 31;
	accept.myChallengerId = 1000;
	accept.myServerId = 9;
	accept.myCode = QVH_MatchChallengeResponse::ACCEPTED;
	brann.RespondClanChallenge(accept);
	// The cookie ties an answer to its challenge, which is why the next challenge gets 32: its
	// answer can't be mistaken for this one.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "challenge answer 31 code 1"));

	// Nobody listens on Brann's side: his service answers busy at once.
	brann.RemoveMatchChallengeListener(&myBrann->myHeard);
	challenge.myCookie = 32;
	alda.MakeClanChallenge(challenge);
	// Code 4 is the busy answer. The test doesn't call RespondClanChallenge for cookie 32, so it
	// can only come from Brann's messaging service itself.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "challenge answer 32 code 4"));
	EXPECT_TRUE(myLog.Contains("NO CLAN MATCH LISTENER SET?!"));
	brann.AddMatchChallengeListener(&myBrann->myHeard);

	// A match invitation and its answer, which names the answering player.
	QVH_MatchInvite invite;
	invite.myMatchType = 1;
	invite.myInviterId = 1000;
	invite.myInvitedId = 2000;
	invite.myMatchId = 44;
	invite.myHostFlag = true;
	invite.myOpposingClanName.Assign(u"Crows");
	alda.MakeMatchInvite(invite);
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "match invite 44 from 1000 vs Crows hosting"));
	QVH_MatchInviteResponse answer;
	// On the way out this is the inviter, the player the answer goes to. Alda hears 2000 instead,
	// because the id is replaced by that of the answering player before it reaches her.
	answer.myProfileId = 1000;
	answer.myDeclineReason = 3;
	brann.RespondMatchInvite(answer);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "match answer 2000 no reason 3"));

	// A server for the match, and who may play.
	myService.Must(R"({"op": "groups_script", "server": 12, "maps": [1, 2, 3], "refused": [3000]})");
	alda.RequestClanMatchServer(44, 1, 0, 0);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "reserved 44 server 12 maps 3"));
	QVH_CanPlayClanMatchRequest request;
	request.myKind = 2;
	for (u32 id : {1000u, 2000u, 3000u})
		(void)request.myProfileIds.Add(id);
	alda.RequestCanPlayClanMatch(request);
	// One sign per requested profile, in the order of the request: 1000 and 2000 may play, 3000 is
	// on the scripted list of refused players.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "can play 2 number 0:++-"));
	const u8 data[] = {1, 2, 3};
	alda.SendClanMatchSetup(5, 6, 7, data, sizeof(data));
	PumpUntilJournal("client 1 sent 71 data=010203 first=5 second=6 third=7");
}

TEST_F(QVH_CommunityServiceTest, GuestbookPostsAndProfileTextsRoundTrip)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	QVH_Messaging& brann = *myBrann->myMessaging;
	QVH_GuestbookPost post;
	post.myText = u"Well met";
	post.myOwnerId = 2000;
	post.myRequestId = 1;
	alda.PostProfileGuestbookEntry(post);
	post.myText = u"Again";
	alda.PostProfileGuestbookEntry(post);
	post.myText = u"Own words";
	post.myOwnerFlag = 1;
	brann.PostProfileGuestbookEntry(post);
	PumpUntilJournal("client 2 sent 118 flag=1 owner=2000 request=1 text=Own words");
	// The first number is the request's own and comes back in the recorded line, followed by the
	// count of posts in brackets. A new number for every read keeps a wait from matching an
	// earlier answer.
	brann.GetProfileGuestbook({7, 2000});
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "profile guestbook 7 (3)"));

	// Field by field as the service keeps them.
	const std::string state = myService.Must(R"({"op": "guestbooks_state", "kind": "profile", "owner": 2000})");
	std::string expected;
	// A separator is added at the end of each list so that the last item ends like the others and
	// can be cut off in the same way.
	std::string texts = QVH_TestService::Field(state, "texts") + "~";
	std::string times = QVH_TestService::Field(state, "times") + " ";
	std::string authors = QVH_TestService::Field(state, "authors") + " ";
	std::string ids = QVH_TestService::Field(state, "ids") + " ";
	for (const std::string& entry : myBrann->myHeard.myLastEntries)
	{
		// Cuts the first item and its separator off the list and returns the item: "12 13 " gives
		// "12" and leaves "13 ". The order in which the four calls below run doesn't matter, since
		// each works on a list of its own.
		auto take = [](std::string& aList, char aSeparator) {
			std::string first = aList.substr(0, aList.find(aSeparator));
			aList.erase(0, first.size() + 1);
			return first;
		};
		std::string line = take(texts, '~') + "|" + take(times, ' ') + "|" + take(authors, ' ') + "|" + take(ids, ' ');
		EXPECT_EQ(entry, line);
	}
	// The loop would also pass with no entries at all, so the number is asserted here, before the
	// first entry is read.
	ASSERT_EQ(myBrann->myHeard.myLastEntries.size(), 3u);
	EXPECT_EQ(myBrann->myHeard.myLastEntries[0].substr(0, 9), "Well met|");

	// Every post of Alda's goes with the author flag.
	const std::string firstId = QVH_TestService::Field(state, "ids").substr(0, 4);
	// The id belongs to one of Alda's two posts, yet both are deleted: of three posts one remains,
	// Brann's own.
	brann.DeleteProfileGuestbookEntry({u32(std::stoul(firstId)), true});
	brann.GetProfileGuestbook({8, 2000});
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "profile guestbook 8 (1)"));
	EXPECT_EQ(Field(R"({"op": "guestbooks_state", "kind": "profile", "owner": 2000})", "texts"), "Own words");

	// A book that refuses Alda's posts says so.
	myService.Must(R"({"op": "guestbooks_refuse", "owner": 2000})");
	alda.GetProfileGuestbook({9, 2000});
	// Refusing posts doesn't stop Alda from reading: the answer carries the refusal together with
	// the one post left in the book.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "profile guestbook 9 refused (1)"));

	// The clan's book: posted, read, one post removed by the clan's leader.
	myService.Must(R"({"op": "clans_clan", "id": 100, "name": "Ravens", "leader": 1000})");
	post.myText = u"For the clan";
	post.myOwnerId = 100;
	// The post object is reused and still holds the owner's flag from Brann's entry in his own
	// book, so it has to be cleared for the clan's.
	post.myOwnerFlag = 0;
	alda.PostClanGuestbookEntry(post);
	post.myText = u"Second";
	brann.PostClanGuestbookEntry(post);
	brann.GetClanGuestbook({3, 100});
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "clan guestbook 3 (2)"));
	const std::string clanIds = Field(R"({"op": "guestbooks_state", "kind": "clan", "owner": 100})", "ids");
	// The ids are in the order of posting, so the part up to the first space is Alda's "For the
	// clan". With the author flag off just this one goes, and "Second" is what the next read
	// finds.
	alda.DeleteClanGuestbookEntry({u32(std::stoul(clanIds.substr(0, clanIds.find(' ')))), false});
	alda.GetClanGuestbook({4, 100});
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "clan guestbook 4 (1)"));
	EXPECT_EQ(myAlda->myHeard.myLastEntries[0].substr(0, 7), "Second|");
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 56 flag=0 message_id="), std::string::npos);

	// Profile texts, then both emptied.
	QVH_ProfileEditableVariablesProtocol::Editables texts2;
	texts2.myMotto.Assign(u"Steady");
	texts2.myHomepage.Assign(u"https://brann.example");
	brann.SetProfileEditables(texts2);
	// Alda asks over a connection of her own, and nothing orders her request after Brann's.
	// Waiting for his message in the journal makes sure the service has his texts before she asks.
	PumpUntilJournal("client 2 sent 122 homepage=https://brann.example motto=Steady");
	alda.GetProfileEditables(2000);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "texts motto=Steady homepage=https://brann.example"));
	brann.SetProfileEditables(QVH_ProfileEditableVariablesProtocol::Editables());
	// The space right after "homepage=" keeps this from matching the earlier message, which has an
	// address there.
	PumpUntilJournal("client 2 sent 122 homepage= motto=");
	alda.GetProfileEditables(2000);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "texts motto= homepage="));
}

// The service checks the owner's and the leader's rights itself: each
// request from a player without the right is refused and changes nothing.
TEST_F(QVH_CommunityServiceTest, RequestsWithoutTheOwnersOrTheLeadersRightAreRefused)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	QVH_Messaging& brann = *myBrann->myMessaging;
	myService.Must(R"({"op": "clans_clan", "id": 300, "name": "Ravens", "leader": 1000})");
	// The texts of one book as the service holds them, oldest first and joined by "~". The checks
	// below compare whole books, so a post wrongly kept, lost or moved would show.
	auto texts = [this](const char* aKind, u32 anOwner) {
		return Field(R"({"op": "guestbooks_state", "kind": ")" + std::string(aKind) + R"(", "owner": )"
				+ std::to_string(anOwner) + "}",
			"texts");
	};
	// What differs between the two kinds of guestbook: the owner, the message numbers for posting
	// and deleting that the service logs, and the calls that send them. The steps in the loop are
	// the same for both.
	struct Book
	{
		const char* myKind;
		u32 myOwner;
		u16 myPost;
		u16 myDelete;
		std::function<void(QVH_Messaging&, const QVH_GuestbookPost&)> myPoster;
		std::function<void(QVH_Messaging&, const QVH_GuestbookDeletion&)> myDeleter;
	};
	// Brann is a visitor in both: the profile is Alda's, and clan 300 has her as leader without
	// him among its members.
	const Book books[] = {
		{"profile", 1000, 118, 121, [](QVH_Messaging& m, const QVH_GuestbookPost& p) { m.PostProfileGuestbookEntry(p); },
			[](QVH_Messaging& m, const QVH_GuestbookDeletion& d) { m.DeleteProfileGuestbookEntry(d); }},
		{"clan", 300, 53, 56, [](QVH_Messaging& m, const QVH_GuestbookPost& p) { m.PostClanGuestbookEntry(p); },
			[](QVH_Messaging& m, const QVH_GuestbookDeletion& d) { m.DeleteClanGuestbookEntry(d); }},
	};
	for (const Book& book : books)
	{
		const std::string refused = "service refused " + std::to_string(book.myPost) + " of profile 2000: ";
		QVH_GuestbookPost post;
		post.myOwnerId = book.myOwner;
		post.myRequestId = 1;
		// A visitor: three posts in a row, the fourth refused.
		for (const char16_t* text : {u"one", u"two", u"three", u"four"})
		{
			post.myText = text;
			book.myPoster(brann, post);
		}
		PumpUntilJournal(refused + "a visitor's fourth post in a row");
		// The fourth post was sent like the others, but the service didn't keep it.
		EXPECT_EQ(texts(book.myKind, book.myOwner), "one~two~three") << book.myKind;
		// The owner's flag from a visitor.
		post.myText = u"flagged";
		post.myOwnerFlag = 1;
		book.myPoster(brann, post);
		PumpUntilJournal(refused + "the post flag without the owner's right");
		// The owner posts, and may post a fourth time in a row.
		post.myOwnerFlag = 1;
		for (const char16_t* text : {u"a", u"b", u"c", u"d"})
		{
			post.myText = text;
			book.myPoster(alda, post);
		}
		PumpUntilJournal("client 1 sent " + std::to_string(book.myPost) + " flag=1 owner=" + std::to_string(book.myOwner)
			+ " request=1 text=d");
		// The journal line only shows that the last message came in; the state is polled until all
		// four posts are in the book. Seven texts also prove that Brann's fourth and his flagged
		// post never got in.
		ASSERT_TRUE(Pump([&] { return texts(book.myKind, book.myOwner) == "one~two~three~a~b~c~d"; })) << book.myKind;
		// A visitor's deletion, one post or all of an author's.
		const std::string ids = Field(R"({"op": "guestbooks_state", "kind": ")" + std::string(book.myKind)
				+ R"(", "owner": )" + std::to_string(book.myOwner) + "}",
			"ids");
		// The oldest post in the book, "one", which is Brann's. Even its author may not delete it,
		// since the right belongs to the book's owner.
		const u32 first = u32(std::stoul(ids.substr(0, ids.find(' '))));
		book.myDeleter(brann, {first, false});
		book.myDeleter(brann, {first, true});
		PumpUntilJournal("service refused " + std::to_string(book.myDelete) + " of profile 2000: not the book's owner");
		EXPECT_EQ(texts(book.myKind, book.myOwner), "one~two~three~a~b~c~d") << book.myKind;
		// The owner deletes every post of the visitor's.
		book.myDeleter(alda, {first, true});
		ASSERT_TRUE(Pump([&] { return texts(book.myKind, book.myOwner) == "a~b~c~d"; })) << book.myKind;
	}

	// A member who is not the leader edits no page, writes to nobody and
	// signs up for no clan wars; the clan's officers may delete posts.
	myService.Must(R"({"op": "clans_clan", "id": 301, "name": "Owls", "leader": 1000, "members": [2000]})");
	QVH_ClanPage page;
	page.myMotto.Assign(u"Taken over");
	brann.UpdateClanPage(page);
	PumpUntilJournal("service refused 45 of profile 2000: not the clan's leader");
	EXPECT_EQ(Field(R"({"op": "clans_state", "clan": 301})", "motto"), "");
	brann.MessageAllClanMembers(u"hello all");
	PumpUntilJournal("service refused 61 of profile 2000: not the clan's leader");
	QVH_ClanColosseumSettings settings;
	brann.RegisterClanColosseumEntry(settings);
	PumpUntilJournal("service refused 134 of profile 2000: not the clan's leader or officer");
	brann.GetClanColosseumListing(nullptr, 21);
	// Nothing after the colon means that no clan is listed, so the refused sign-up left no entry.
	// The number 21 is the one given in the request.
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "listing 21 rating 0:"));
	alda.RegisterClanColosseumEntry(settings);
	// Brann's request to sign off travels over another connection, so the entry has to reach the
	// service first; only then does his refusal show that an existing entry is protected.
	PumpUntilJournal("client 1 sent 134");
	brann.UnregisterClanColosseumEntry();
	PumpUntilJournal("service refused 135 of profile 2000: not the clan's leader or officer");
	brann.GetClanColosseumListing(nullptr, 22);
	// The entry is still there after Brann's attempt, with Alda, who signed the clan up, as its
	// contact.
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "listing 22 rating 0: clan 301 contact 1000 place 0 rating 0 pro 0 places 0-0 team 0 maps"));
}

TEST_F(QVH_CommunityServiceTest, ClanWarsBannersContentQueueAndMapReportsRoundTrip)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	QVH_Messaging& brann = *myBrann->myMessaging;
	CommunityRecorder& aldaHeard = myAlda->myHeard;

	// Clan wars: Brann lists, Alda's clan signs up, Brann hears the change.
	myService.Must(R"({"op": "clans_clan", "id": 300, "name": "Ravens", "leader": 1000})");
	myService.Must(R"({"op": "extras_script", "rating": 1.5})");
	// Asking for the list also makes Brann hear later changes: when Alda signs up, a listing
	// reaches him without a new request and carries -1 in place of a request number.
	brann.GetClanColosseumListing(nullptr, 12);
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "listing 12 rating 1.5:"));
	QVH_ClanColosseumSettings settings;
	settings.myProRules = -1;
	settings.myLadderPlaceFrom = 3;
	settings.myLadderPlaceTo = 40;
	settings.myTeamSize = 4;
	// The second hash is 2^64 - 2, or 18446744073709551614. It doesn't fit a signed 64-bit number,
	// so it would come back negative if any step treated the hash as signed.
	for (u64 hash : {7ull, 0xFFFFFFFFFFFFFFFEull})
		(void)settings.myWantedMaps.Add(hash);
	alda.RegisterClanColosseumEntry(settings);
	const std::string entry = "clan 300 contact 1000 place 0 rating 1.5 pro -1 places 3-40 team 4 maps 7 18446744073709551614";
	ASSERT_TRUE(PumpUntilHeard(*myBrann, "listing -1 rating 1.5: " + entry));
	PumpUntilJournal("client 1 sent 134 from=3 maps=7 18446744073709551614 pro=-1 team=4 to=40");
	alda.GetClanColosseumListing(&aldaHeard, 13);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "listing 13 rating 1.5: " + entry));
	alda.UnregisterClanColosseumEntry();
	alda.GetClanColosseumListing(&aldaHeard, 14);
	// An empty list again. It shows that signing off was handled before the request that followed
	// it on the same connection.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "listing 14 rating 1.5:"));
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 135"), std::string::npos);

	// Banners: a list, one banner, and the answers to shown banners.
	myService.Must(R"({"op": "extras_script", "banners": [["https://b.example/1.png", 11, 0], ["https://b.example/2.png", 12, 1]]})");
	alda.RequestBannerList(5);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "banner list key 5: https://b.example/1.png#11/0 https://b.example/2.png#12/1"));
	alda.RequestBanner(12);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "banner 12 https://b.example/2.png key 0 kind 1"));
	struct Flags
	{
		int mySent;
		const char* myHeard;
	};
	// The flags heard are the sent byte turned right by one bit: 0x01 becomes 0x80 and 0x14
	// becomes 0x0A. Both rounds script the replacement 13 and its address, but they are only heard
	// with the second value; with the first the replacement is 0 and the address empty.
	const Flags flags[] = {
		{0x01, "banner answer 11 flags 0x80 replacement 0 "},
		{0x14, "banner answer 11 flags 0x0A replacement 13 https://b.example/3.png"},
	};
	for (const Flags& f : flags)
	{
		SCOPED_TRACE(f.mySent);
		myService.Must(R"({"op": "extras_script", "answer_flags": )" + std::to_string(f.mySent)
			+ R"(, "answer_replacement": 13, "answer_address": "https://b.example/3.png"})");
		alda.NotifyBannerShown(11, 0);
		ASSERT_TRUE(PumpUntilHeard(*myAlda, f.myHeard));
	}
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 76 id=11 kind=0 zero=0"), std::string::npos);

	// Offered maps, the same map twice delivered once, then its other mirror.
	myService.Must(R"({"op": "extras_script", "contents": [[21, "Harbor", "https://m.example/a", 1],)"
		R"( [21, "Harbor2", "https://m.example/b", 2], [22, "Delta", "https://m.example/c", 1]]})");
	// Map 21 is offered twice under different mirrors, and the list holds only the first, from
	// mirror 1. The second stays in reserve for the retry.
	alda.RequestOptionalContents(&aldaHeard, "en");
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "contents: 21=Harbor@https://m.example/a/1 22=Delta@https://m.example/c/1"));
	const u32 tried[] = {1};
	// The list names the mirrors that were tried already, followed by their number. With 1 tried,
	// the offer from mirror 2 comes back.
	alda.RequestOptionalContentsRetry(&aldaHeard, "en", 21, tried, 1);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "retry 21=Harbor2@https://m.example/b/2"));
	const u32 both[] = {1, 2};
	alda.RequestOptionalContentsRetry(&aldaHeard, "en", 21, both, 2);
	// With mirrors 1 and 2 both tried there is nothing left to offer. The listener is still
	// called, with map 0 and an empty name and address, so a caller isn't left waiting.
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "retry 0=@/0"));
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 116 language=en map=21 tried=1 2"), std::string::npos);

	// The queue of a full server, and a map report.
	myService.Must(R"({"op": "extras_script", "reservation": 77})");
	alda.RequestDSQueueSpot(66);
	ASSERT_TRUE(PumpUntilHeard(*myAlda, "slot 66 reservation 77"));
	alda.LeaveDSQueue(66);
	// 2^63 + 1, or 9223372036854775809, again a hash beyond the signed range.
	alda.BlacklistMap(0x8000000000000001ull);
	// Leaving the queue brings no answer to wait for. It was sent before the map report on the
	// same connection, so once 144 is in the journal, 133 must be there as well.
	PumpUntilJournal("client 1 sent 144 map=9223372036854775809");
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("client 1 sent 133 server=66"), std::string::npos);
}

TEST_F(QVH_CommunityServiceTest, TournamentMessagesFromTheServiceAreKept)
{
	QVH_Messaging& alda = *myAlda->myMessaging;
	myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [)"
		R"({"number": 94, "kind": 0, "summary": {"name": "Cup", "id": 5}, "stages": [10, 20], "participants": 2},)"
		R"({"number": 94, "kind": 1, "participants": [[7, "Ann"], [8, "Bo"]]},)"
		R"({"number": 94, "kind": 2, "matches": [[1, 2, 3, 4, 5, 6, 7], [0, 0, 0, 0, 0, 0, 0], [9, 9, 9, 9, 9, 9, 9]], "closing": [3, 4]},)"
		R"({"number": 95, "summary": {"name": "Cup", "id": 5}, "participant": 3, "name": "Alda", "further": 1},)"
		R"({"number": 96, "match_id": 31, "tournament": 5, "value": 7},)"
		R"({"number": 96, "match_id": 32, "tournament": 6, "value": 8}]})");
	// The two messages 96 come last in the batch. When both matches are there, the tournament's
	// three parts and the participation before them have been handled too, and the checks below
	// need no further wait.
	ASSERT_TRUE(Pump([&] { return alda.GetTournamentMatches().Count() == 2; }));
	const QVH_TournamentInfo* info = alda.GetTournamentInfo();
	ASSERT_NE(info, nullptr);
	// The three messages 94 add to one record: kind 0 brings the summary and the stages, kind 1
	// the participants, kind 2 the matches and the closing bytes. The checks read later elements
	// of the lists, which a mistake in reading the earlier ones would shift.
	EXPECT_EQ(info->mySummary.myTournamentId, 5u);
	EXPECT_EQ(info->myStageValues[1], 20u);
	EXPECT_EQ(QVH_Test::Text(info->myParticipants[1].myName.GetText()), "Bo");
	EXPECT_EQ(info->myMatches[2][6], 9u);
	EXPECT_EQ(info->myClosingBytes[1], 4);
	ASSERT_EQ(alda.GetTournamentParticipations().Count(), 1);
	EXPECT_EQ(QVH_Test::Text(alda.GetTournamentParticipations()[0].myParticipantName.GetText()), "Alda");
	EXPECT_EQ(alda.GetTournamentMatches()[0].GetMatchValue(), 7u);

	myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 100, "tournament": 5}]})");
	// Message 100 ends tournament 5 and takes its participation and match 31 with it. Match 32
	// belongs to tournament 6, so it stays and moves up to index 0.
	ASSERT_TRUE(Pump([&] { return alda.GetTournamentMatches().Count() == 1; }));
	EXPECT_EQ(alda.GetTournamentParticipations().Count(), 0);
	EXPECT_EQ(alda.GetTournamentMatches()[0].GetMatchId(), 32u);
}
