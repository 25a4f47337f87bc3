// Two players through the test service (tools/onlinesvc): friends and
// presence, the search and the ignore list, instant messages through the
// privacy switches, the service's control texts and the message cap.
#include "QVH_TestPlayers.h"

#include "QN_WriteMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using QVH_Test::TwoPlayers;

namespace
{
// Drives two messaging clients, Alda (profile 1000) and Brann (2000), against a live test service
// and checks each effect from both ends. A test seeds the service with JSON operations through
// Must(), calls a client method, then pumps until a condition holds, since answers come later over
// the connection. Results are read from the client's own lists, from the lines its listener heard,
// from the log, and from the service's state and journal. To show that something did not happen,
// the tests first wait for a later event on the same path and only then look.
class QVH_SocialServiceTest : public TwoPlayers
{
protected:
	QVH_Messaging& Alda() { return *myAlda->myMessaging; }
	QVH_Messaging& Brann() { return *myBrann->myMessaging; }
	QVH_Profile Cached(QVH_Messaging& aMessaging, u32 anId)
	{
		// The result is dropped, so a caller learns nothing of a miss here; the tests wait on
		// HasName() or the status of the returned copy instead.
		QVH_Profile profile;
		(void)aMessaging.GetProfile(anId, profile);
		return profile;
	}
	bool IsHeld(const std::string& anId)
	{
		std::istringstream held(State(1000, "held"));
		// Compares whole words, so looking for id 12 does not match a held 112.
		for (std::string word; held >> word;)
		{
			if (word == anId)
				return true;
		}
		return false;
	}
	int JournalCount(const std::string& aText)
	{
		// The journal keeps growing through a test, so a caller either compares with a count taken
		// earlier or searches for a text that only one step can produce.
		const std::string journal = myService.Must(R"({"op": "journal"})");
		int count = 0;
		for (size_t at = journal.find(aText); at != std::string::npos; at = journal.find(aText, at + 1))
			++count;
		return count;
	}
	// Sets all four switches at once, so none is left over from the previous round of a table.
	void SetSwitches(bool aFriends, bool aClan, bool anAcquaintances, bool anEveryone)
	{
		myOptions->myMessagesFromFriends = aFriends;
		myOptions->myMessagesFromClanMembers = aClan;
		myOptions->myMessagesFromAcquaintances = anAcquaintances;
		myOptions->myMessagesFromEveryone = anEveryone;
	}
};
} // namespace

TEST_F(QVH_SocialServiceTest, FriendsPresenceSearchAndTheIgnoreList)
{
	// Alda adds Brann: the service answers with Brann's record, offline.
	Alda().AddFriend(2000);
	ASSERT_TRUE(Pump([&] { return Cached(Alda(), 2000).HasName(); }));
	EXPECT_EQ(Cached(Alda(), 2000).myOnlineStatus, 0u);
	EXPECT_EQ(State(1000, "friends"), "2000");

	// Brann comes online, then plays: Alda sees both.
	Brann().SetStatusOnline();
	// The status is 0 for offline and 1 for online; while playing it is the number given to
	// SetStatusPlaying, here 77. Brann's own GetStatus() says 2 in that state.
	ASSERT_TRUE(Pump([&] { return Cached(Alda(), 2000).myOnlineStatus == 1; }));
	Brann().SetStatusPlaying(77);
	ASSERT_TRUE(Pump([&] { return Cached(Alda(), 2000).myOnlineStatus == 77; }));
	EXPECT_EQ(Brann().GetStatus(), 2u);
	EXPECT_FALSE(Brann().GetAcceptGroupInvitations());

	// The contacts again from the service, acquaintances with them.
	myService.Must(R"({"op": "social_lists", "id": 1000, "acquaintances": [[3000, 2]]})");
	// Stored before the contacts are requested, because Alda gets the name in a record of its own,
	// apart from the list that makes 3000 an acquaintance. The wait below needs both.
	myService.Must(R"({"op": "social_profile", "id": 3000, "name": "Brannoc"})");
	Alda().RequestContactsFromServer();
	ASSERT_TRUE(Pump([&] { return Alda().IsAcquaintance(3000) && Cached(Alda(), 3000).HasName(); }));
	EXPECT_TRUE(Alda().IsFriend(2000));
	EXPECT_FALSE(Alda().IsFriend(1000));

	// A search: Brann is cached, Brannoc too; "zz" finds nobody.
	Alda().FindProfiles(u"bRaN", 100, &myAlda->myHeard);
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("search end: found"); }));
	// Looked at without another wait: the end of a search is heard after its results.
	EXPECT_TRUE(myAlda->myHeard.Has("found Brann"));
	EXPECT_TRUE(myAlda->myHeard.Has("found Brannoc"));
	Alda().FindProfiles(u"zz", 100, &myAlda->myHeard);
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("search end: none"); }));

	// Ignored on the service, and the list read back.
	Alda().IgnoreProfile(3000, true);
	// The list must have reached the service before it is asked for again, or the answer could
	// lack 3000.
	ASSERT_TRUE(Pump([&] { return State(1000, "ignored") == "3000"; }));
	Alda().RequestIgnoreList();
	// Checked before any pumping. It is still false here, so the true that follows can only come
	// from the service's answer.
	EXPECT_FALSE(Alda().IsIgnored(3000));
	ASSERT_TRUE(Pump([&] { return Alda().IsIgnored(3000); }));

	// Removed on the service: Alda hears of it.
	myService.Must(R"({"op": "social_remove_friend", "id": 1000, "friend": 2000})");
	ASSERT_TRUE(Pump([&] { return !Alda().IsFriend(2000); }));

	// Brann's connection goes: offline for those who list him.
	Alda().AddFriend(2000);
	// Brann has to be on Alda's list at the service before his connection closes, since only those
	// who list him are told.
	ASSERT_TRUE(Pump([&] { return State(1000, "friends") == "2000"; }));
	myBrann->myConnection.CloseConnection();
	// Pumps Alda's connection alone, Brann's being closed.
	ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myAlda->myConnection.Update()); },
		[&] { return Cached(Alda(), 2000).myOnlineStatus == 0; }));
}

// Each round gives Brann one relation to Alda, sets her switches, sends one text and expects
// delivery or a logged refusal. A switch covers its own relation only: a clan mate is refused when
// just friends are allowed. Being ignored outweighs all of them, even with every switch on.
TEST_F(QVH_SocialServiceTest, PrivacySwitchesAgainstTheSender)
{
	enum Sender
	{
		FRIEND,
		CLAN_MATE,
		ACQUAINTANCE,
		STRANGER,
		IGNORED_FRIEND,
	};
	struct Case
	{
		const char* myName;
		Sender mySender;
		bool myFriends, myClan, myAcquaintances, myEveryone;
		bool myDeliveredFlag;
	};
	const Case cases[] = {
		{"friend, friends allowed", FRIEND, true, false, false, false, true},
		{"friend, all switches off", FRIEND, false, false, false, false, false},
		{"clan mate, clan allowed", CLAN_MATE, false, true, false, false, true},
		{"clan mate, friends allowed", CLAN_MATE, true, false, false, false, false},
		{"acquaintance, acquaintances allowed", ACQUAINTANCE, false, false, true, false, true},
		{"stranger, all but everyone", STRANGER, true, true, true, false, false},
		{"stranger, everyone allowed", STRANGER, false, false, false, true, true},
		{"ignored friend, friends allowed", IGNORED_FRIEND, true, false, false, false, false},
		{"ignored friend, everyone allowed", IGNORED_FRIEND, true, true, true, true, false},
	};
	// Counts the refused messages, which stay held at the service. Rounds 2, 4, 6, 8 and 9 are
	// refused, so this ends at 5.
	size_t refused = 0;
	int round = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const bool friendFlag = c.mySender == FRIEND || c.mySender == IGNORED_FRIEND;
		const bool clanFlag = c.mySender == CLAN_MATE;
		// All three lists are written every round, empty ones too, so that the relation of the
		// round before is replaced. An acquaintance round sends friends [], acquaintances [[2000,
		// 3]] and ignored [].
		const std::string lists = std::string(R"({"op": "social_lists", "id": 1000, "friends": )")
			+ (friendFlag ? "[2000]" : "[]") + R"(, "acquaintances": )"
			+ (c.mySender == ACQUAINTANCE ? "[[2000, 3]]" : "[]") + R"(, "ignored": )"
			+ (c.mySender == IGNORED_FRIEND ? "[2000]" : "[]") + "}";
		myService.Must(lists);
		myService.Must(std::string(R"({"op": "social_profile", "id": 2000, "name": "Brann", "clan": )")
			+ (clanFlag ? "7" : "0") + "}");
		// Alda stays in clan 7 throughout; Brann becomes a clan mate by carrying 7 in his record,
		// or stops being one with 0.
		myAlda->myOwn.myClanId = 7;
		Alda().RequestContactsFromServer();
		Alda().RequestIgnoreList();
		// The clan member list comes of the members' records.
		Alda().SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Brann", 2000, clanFlag ? 7 : 0, 1, 0, 0));
		// Waits for the relations that must be gone as well as for the one that must be there.
		// Requests in flight have to finish too, as a late record could change the clan relation
		// while the message is being judged.
		ASSERT_TRUE(Pump([&] {
			return Alda().IsFriend(2000) == friendFlag && Alda().IsAcquaintance(2000) == (c.mySender == ACQUAINTANCE)
				&& Alda().IsIgnored(2000) == (c.mySender == IGNORED_FRIEND) && Alda().IsClanMember(2000) == clanFlag
				&& Alda().GetProfilesInFlight().IsEmpty();
		}));
		SetSwitches(c.myFriends, c.myClan, c.myAcquaintances, c.myEveryone);

		const std::string text = "round " + std::to_string(++round);
		// Every refusal logs the same line, so only a rise above this count proves that this
		// round's message was refused.
		const int refusals = myLog.CountContaining("Ignoring message from player not matching my privacy criterias.");
		Brann().SendInstantMessage(1000, std::u16string(text.begin(), text.end()).c_str());
		if (c.myDeliveredFlag)
		{
			ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("message 2000: " + text); }));
			// Acknowledged by the listener: the service forgets it.
			ASSERT_TRUE(Pump([&] { return HeldCount(1000) == refused; }));
		}
		else
		{
			ASSERT_TRUE(Pump([&] {
				return myLog.CountContaining("Ignoring message from player not matching my privacy criterias.") > refusals;
			}));
			// Meaningful only after the log line: by then the client has judged the message, so
			// silence is not just delay.
			EXPECT_FALSE(myAlda->myHeard.Has("message 2000: " + text));
			++refused;
			EXPECT_EQ(HeldCount(1000), refused);
		}
	}

	// Next login, nobody ignored and everyone allowed: the service delivers
	// what it held.
	myService.Must(R"({"op": "social_lists", "id": 1000, "friends": [], "ignored": []})");
	Alda().RequestIgnoreList();
	ASSERT_TRUE(Pump([&] { return !Alda().IsIgnored(2000); }));
	SetSwitches(false, false, false, true);
	myAlda->myHeard.myLines.clear();
	Alda().CheckPendingInstantMessages();
	// Each held message must arrive exactly once: five lines heard since the clear, and nothing
	// left at the service.
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.myLines.size() == refused && HeldCount(1000) == 0; }));
}

// Puts control texts into the service as if Brann had sent them and follows each to one of three
// ends: a listener hears it, the client declines it, or the client logs it and leaves it held. Own
// clan, status and options are set again for every case because the client keeps them between
// cases.
TEST_F(QVH_SocialServiceTest, ControlTextsReachTheirListenerOrTheirDecline)
{
	struct Case
	{
		const char* myText;
		bool myInClanFlag;
		bool myPlayingFlag;
		// What the listeners heard ("" nothing), else the log line waited for.
		const char* myHeard;
		const char* myLogged;
		// Whether the client acknowledges by itself. A clan invitation that was heard stays held,
		// while a clan message that was heard is acknowledged at once.
		bool myAcknowledgedFlag;
		// The decline (52) after its acknowledgement.
		bool myDeclinedFlag;
		// Clan invitations only from friends (Brann is none).
		bool myFriendsOnlyFlag;
	};
	// Names in an invitation are cut, here to 24 characters for the player and 31 for the clan.
	// The clan id must be a whole number that fits 32 bits: 4294967296 is one more than the
	// largest, and is rejected rather than wrapped to 0. An invitation is declined when Alda is in
	// a clan already, or when she takes them from friends only.
	const Case cases[] = {
		{"|clan|12|Brann|Iron Owls|", false, false, "clan invite 12: Brann/Iron Owls", nullptr, false, false, false},
		{"|clan|13|Brannoc the Longwinded Herald|The Order of the Very Long Clan Name|", false, false,
			"clan invite 13: Brannoc the Longwinded H/The Order of the Very Long Clan", nullptr, false, false, false},
		{"|clan|12|Brann|Iron Owls|", true, false, nullptr, "", true, true, false},
		{"|clan|12|Brann|Iron Owls|", false, false, nullptr, "", true, true, true},
		{"|clan|4294967296|Brann|Iron Owls|", false, false, nullptr, "invalid persistent control message", false, false, false},
		{"|clan|12x|Brann|Iron Owls|", false, false, nullptr, "invalid persistent control message", false, false, false},
		{"|clan||Brann|Iron Owls|", false, false, nullptr, "invalid persistent control message", false, false, false},
		{"|sysm|Maintenance at noon", false, false, "system: |sysm|Maintenance at noon", nullptr, false, false, false},
		{"|clms|Training tonight", false, false, "clan message: |clms|Training tonight", nullptr, true, false, false},
		{"|clms|Training tonight", false, true, nullptr, "clan message held back while playing", false, false, false},
		{"|abcd|what", false, false, nullptr, "invalid persistent control message (|abcd|what).", false, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.myText) + (c.myInClanFlag ? " in a clan" : "") + (c.myPlayingFlag ? " playing" : "")
			+ (c.myFriendsOnlyFlag ? " from friends only" : ""));
		myAlda->myOwn.myClanId = c.myInClanFlag ? 9 : 0;
		if (c.myPlayingFlag)
			Alda().SetStatusPlaying(5);
		else
			Alda().SetStatusOnline();
		myOptions->myMessagesWhilePlaying = 0;
		myOptions->myClanInvitesFromFriendsOnly = c.myFriendsOnlyFlag;
		myAlda->myHeard.myLines.clear();
		const int logged = c.myLogged ? myLog.CountContaining(c.myLogged) : 0;
		// The text goes into the JSON unescaped, so a new case must not contain quotes or
		// backslashes.
		std::string reply = myService.Must(R"({"op": "social_im", "to": 1000, "from": 2000, "text": ")"
			+ std::string(c.myText) + "\"}");
		const std::string id = QVH_TestService::Field(reply, "message_id");
		const std::string acknowledged = "client 1 sent 35 message_id=" + id;
		std::string journal;
		if (c.myHeard)
		{
			ASSERT_TRUE(Pump([&] { return !myAlda->myHeard.myLines.empty(); }));
			EXPECT_EQ(myAlda->myHeard.myLines, std::vector<std::string>{c.myHeard});
		}
		else if (c.myDeclinedFlag)
		{
			ASSERT_TRUE(Pump([&] {
				journal = myService.Must(R"({"op": "journal"})");
				return journal.find("client 1 sent 52 ") != std::string::npos && HeldCount(1000) == 0;
			}));
			// The journal still has the entries of earlier cases, so the last match of each is
			// taken. A smaller position means sent earlier, which puts the acknowledgement before
			// the decline.
			size_t acknowledgement = journal.rfind(acknowledged);
			size_t decline = journal.rfind("client 1 sent 52 accept=0 clan=12 zero=0");
			EXPECT_NE(acknowledgement, std::string::npos);
			EXPECT_NE(decline, std::string::npos);
			EXPECT_LT(acknowledgement, decline);
			EXPECT_TRUE(myAlda->myHeard.myLines.empty());
		}
		else
		{
			ASSERT_TRUE(Pump([&] { return myLog.CountContaining(c.myLogged) > logged; }));
			EXPECT_TRUE(myAlda->myHeard.myLines.empty());
		}
		if (c.myAcknowledgedFlag)
		{
			ASSERT_TRUE(Pump([&] { return !IsHeld(id); }));
		}
		else
		{
			// A request behind whatever Alda answered: once the service has
			// it, an acknowledgement would have come before.
			const int asked = JournalCount("client 1 sent 37");
			Alda().GetCommunicationOptions();
			ASSERT_TRUE(Pump([&] { return JournalCount("client 1 sent 37") > asked; }));
			EXPECT_TRUE(IsHeld(id));
		}
		// Clears the store for the next case.
		Alda().AcknowledgeInstantMessage(u32(std::stoul(id)));
		// The declined cases wait for a held count of 0, which a message left over from an earlier
		// case would never let them reach.
		ASSERT_TRUE(Pump([&] { return HeldCount(1000) == 0; }));
	}
}

TEST_F(QVH_SocialServiceTest, APlayersControlTextArrivesAsAnOrdinaryMessageOrIsRefused)
{
	SetSwitches(false, false, false, true);
	// Sent past the client's own rewriting, as a forger would: the markers
	// of the service's system and clan-wide messages are refused, any other
	// control text arrives with its "|" rewritten.
	QN_WriteMessage& outgoing = myBrann->myConnection.GetOutgoingMessage();
	for (const char16_t* text : {u"|sysm|You have been banned|", u"|clms|Clan war at noon", u"|clan|12|Brann|Owls|"})
	{
		QVH_InstantMessageListener::InstantMessage forged;
		forged.mySender = myBrann->myOwn;
		forged.myRecipientId = 1000;
		forged.myText.Assign(text);
		// Writes the message by hand in the order the client uses: number 33, the message itself,
		// then a closing integer.
		outgoing.WriteDelimiter(33);
		forged.ToStream(outgoing);
		outgoing.WriteUInt(0);
	}
	// Typed: the client turns the first "|" into "I" itself.
	Brann().SendInstantMessage(1000, u"  |clms|typed  ");
	// Two lines are enough to wait for: the refused texts went out earlier on the same connection,
	// so they were dealt with before the typed one arrived. The exact comparison then shows that
	// they never came through.
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.myLines.size() >= 2; }));
	EXPECT_EQ(myAlda->myHeard.myLines,
		(std::vector<std::string>{"message 2000: IclanI12IBrannIOwlsI", "message 2000: IclmsItyped"}));
	EXPECT_EQ(JournalCount("service refused 33 of profile 2000: a service marker"), 2);
	// Nothing of the refused texts is held for Alda either.
	EXPECT_EQ(State(1000, "texts").find("sysm"), std::string::npos);
	EXPECT_EQ(State(1000, "texts").find("Clan war"), std::string::npos);
}

TEST_F(QVH_SocialServiceTest, AFullStoreGivesTheSenderTheCap)
{
	// With every switch off Alda refuses the first text and leaves it held, which fills a store
	// whose cap is 1. The second is then turned away and does not replace the first.
	SetSwitches(false, false, false, false);
	myService.Must(R"({"op": "social_cap", "cap": 1})");
	Brann().SendInstantMessage(1000, u"first");
	Brann().SendInstantMessage(1000, u"second");
	ASSERT_TRUE(Pump([&] { return myBrann->myHeard.Has("cap reached"); }));
	EXPECT_EQ(State(1000, "texts"), "first");
}

TEST_F(QVH_SocialServiceTest, ContactListsAsTheServiceSendsThem)
{
	// 98 friends on the service: the 99th is added, the 100th is not.
	std::string friends;
	for (u32 id = 5001; id <= 5098; ++id)
		friends += (friends.empty() ? "" : ", ") + std::to_string(id);
	// One id twice: one entry, one request.
	myService.Must(R"({"op": "social_lists", "id": 1000, "friends": [)" + friends + ", 5001]}");
	Alda().RequestContactsFromServer();
	ASSERT_TRUE(Pump([&] { return Alda().GetFriends().Count() == 98; }));
	std::string requested;
	ASSERT_TRUE(Pump([&] {
		requested = QVH_TestService::Field(myService.Must(R"({"op": "messaging_requests", "client": 1})"), "ids");
		return !requested.empty();
	}));
	// The records are requested from the end of the list backwards. Finding 5001 at the same place
	// from both ends means it was requested once.
	EXPECT_EQ(requested.substr(0, 10), "5098 5097 ");
	EXPECT_EQ(requested.find("5001"), requested.rfind("5001"));
	// 98 ids of four digits with a space between them: 98 * 5 - 1 = 489 characters.
	EXPECT_EQ(requested.size(), 98u * 5 - 1);
	Alda().AddFriend(2000);
	Alda().AddFriend(2001);
	// The status message (80) leaves after both additions, so once the journal shows it, a request
	// (29) for 2001 would be there too.
	Alda().SetStatusOnline();
	ASSERT_TRUE(Pump([&] { return JournalCount("client 1 sent 80 ") > 0; }));
	EXPECT_EQ(JournalCount("client 1 sent 29 profile=2000"), 1);
	EXPECT_EQ(JournalCount("client 1 sent 29 profile=2001"), 0);
	EXPECT_EQ(Alda().GetFriends().Count(), QVH_Messaging::MAX_FRIENDS);

	// An acquaintance's count changes: its one entry takes the new count.
	myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 28, "hex": ")"
				   "02000000" "b80b000002000000" "b80b000005000000"
				   R"("}, {"number": 28, "hex": "01000000b80b000007000000"}]})");
	ASSERT_TRUE(Pump([&] { return Alda().IsAcquaintance(3000) && Alda().GetAcquaintances()[0].myCount == 7; }));
	EXPECT_EQ(Alda().GetAcquaintances().Count(), 1);

	// A friend's profile gone from the service: removed (30), acquaintance too.
	myService.Must(R"({"op": "social_lists", "id": 1000, "acquaintances": [[2000, 1]]})");
	// The same layout: one entry, 2000 (d0 07), with a count of 1.
	myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 28, "hex": "01000000d007000001000000"}]})");
	ASSERT_TRUE(Pump([&] { return Alda().IsAcquaintance(2000); }));
	myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 25, "name": "", "id": 2000}]})");
	ASSERT_TRUE(Pump([&] { return JournalCount("client 1 sent 30 profile=2000") == 1; }));
	// Needs no wait: by the time the service has the removal (30), Alda has already dropped 2000
	// from both lists.
	EXPECT_FALSE(Alda().IsFriend(2000));
	EXPECT_FALSE(Alda().IsAcquaintance(2000));
}

TEST_F(QVH_SocialServiceTest, SearchResultsNotCachedEndOnlyWithTheLastRecord)
{
	myService.Must(R"({"op": "social_profile", "id": 3000, "name": "Cato"})");
	myService.Must(R"({"op": "social_profile", "id": 3001, "name": "Catorix"})");
	Alda().FindProfiles(u"cato", 100, &myAlda->myHeard);
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("search end: found"); }));
	// The records come in the order of their answer, the end after them.
	std::vector<std::string> heard = myAlda->myHeard.myLines;
	// Only the found lines are sorted, their order being open. The last line stays in place, so an
	// end heard too early fails the comparison.
	std::sort(heard.begin(), heard.end() - 1);
	EXPECT_EQ(heard, (std::vector<std::string>{"found Cato", "found Catorix", "search end: found"}));
	// The limit is the service's to keep.
	myAlda->myHeard.myLines.clear();
	// Alda has both records by now, yet one result is heard, so the client adds none from its
	// cache.
	Alda().FindProfiles(u"cato", 1, &myAlda->myHeard);
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("search end: found"); }));
	EXPECT_EQ(myAlda->myHeard.myLines, (std::vector<std::string>{"found Cato", "search end: found"}));
	// Cancelled: nothing more is heard.
	myAlda->myHeard.myLines.clear();
	myService.Must(R"({"op": "social_profile", "id": 3002, "name": "Catullus"})");
	Alda().FindProfiles(u"catu", 100, &myAlda->myHeard);
	// Nothing is pumped between the search and its cancelling, so any answer arrives after the
	// cancel.
	Alda().CancelProfileSearch();
	// Waits until Alda has the record or the journal shows the answer, so that there was something
	// to hear before silence is checked.
	ASSERT_TRUE(Pump([&] { return Cached(Alda(), 3002).HasName() || JournalCount("84 x 1, 85") > 0; }));
	Alda().SetStatusOnline();
	ASSERT_TRUE(Pump([&] { return JournalCount("client 1 sent 80 ") > 0; }));
	EXPECT_TRUE(myAlda->myHeard.myLines.empty());
}

TEST_F(QVH_SocialServiceTest, WhatASentTextBecomes)
{
	SetSwitches(false, false, false, true);
	struct Case
	{
		std::u16string myTyped;
		std::string myArrived;
	};
	const Case cases[] = {
		{u" \t  ", ""},
		{u"", ""},
		{u"  hello there \t", "hello there"},
		{u"|sysm|typed", "IsysmItyped"},
		{std::u16string(300, u'z'), std::string(QVH_Messaging::MAX_SENT_TEXT_LENGTH, 'z')},
	};
	std::vector<std::string> expected;
	for (const Case& c : cases)
	{
		Brann().SendInstantMessage(1000, c.myTyped.c_str());
		if (!c.myArrived.empty())
			expected.push_back("message 2000: " + c.myArrived);
	}
	Brann().SendInstantMessage(1000, u"last");
	expected.push_back("message 2000: last");
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("message 2000: last"); }));
	EXPECT_EQ(myAlda->myHeard.myLines, expected);
	// Three of the five cases arrive, and "last" makes four. Four messages (33) in the journal
	// show that the blank texts never left Brann's client.
	EXPECT_EQ(JournalCount("client 2 sent 33 "), int(expected.size()));
}
