// Clans, groups, clan matches and guestbooks of the messaging service over
// byte buffers: what its requests write, and what its dispatch makes of
// crafted answers (the master connection's loop stands in as Dispatch).
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_CommunityRecorder.h"
#include "QVH_GuestbookPost.h"
#include "QVH_MessagingBuffers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using QVH_Test::CommunityRecorder;
using QVH_Test::Payload;

// Appends a profile in the order the messages carry it: the name, three 32-bit fields, then the
// two ranks as single bytes. It returns the same payload, so a caller can write on behind the
// record, as the group answer does with its U8(1).
Payload& AddProfile(Payload& aPayload, const QVH_Profile& aProfile)
{
	return aPayload.Wide(aProfile.myName.GetText())
		.U32(aProfile.myProfileId)
		.U32(aProfile.myClanId)
		.U32(aProfile.myOnlineStatus)
		.U8(aProfile.myRank)
		.U8(aProfile.myClanRank);
}

// A listener of create-clan results that answers as it is told.
class CreateListener : public CommunityRecorder
{
public:
	CreateListener(std::vector<std::string>& aCalls, const char* aName, bool aKeepFlag)
		: myCalls(aCalls), myName(aName)
	{
		// The flag decides whether this listener stays after an answer: the ones made with false
		// hear one answer, the one made with true hears the next as well.
		myKeepOnCreateFlag = aKeepFlag;
	}
	bool OnCreateClanResponse(u8 aStatus, u32 aClanId) override
	{
		// Noted before the base class answers, in a list the listeners share, so the list shows
		// the order of calls across them: "first:4" is status 4 at the listener named "first:".
		myCalls.push_back(myName + std::to_string(aStatus));
		return CommunityRecorder::OnCreateClanResponse(aStatus, aClanId);
	}
	std::vector<std::string>& myCalls;
	std::string myName;
};

class QVH_CommunityTest : public QVH_Test::MessagingBuffers
{
protected:
	void SetUp() override
	{
		// The base's SetUp has to come first, since myMessaging is dereferenced right after it.
		// The notification listener is added by a call of its own, so taking myHeard off as a clan
		// listener later leaves it hearing notifications.
		MessagingBuffers::SetUp();
		myHeard.Listen(*myMessaging);
		myMessaging->AddNotificationListener(&myHeard);
	}

	// A full information of aCount members 1.. (aWritten of them written).
	static Payload FullInfo(u32 aClanId, u32 aCount, u32 aWritten)
	{
		Payload payload;
		// aCount is only what the message claims; the loop below writes aWritten ids. Different
		// values make a message whose count does not fit its contents.
		payload.U16(48).Wide(u"Ravens").Wide(u"RV").Wide(u"m").Wide(u"d").Wide(u"h").U32(aCount);
		for (u32 id = 1; id <= aWritten; ++id)
			payload.U32(id);
		// The clan id and the week follow the members, so a reader reaches them only after going
		// past every id, including those it does not keep.
		return payload.U32(aClanId).U32(7);
	}

	CommunityRecorder myHeard;
};
} // namespace

TEST_F(QVH_CommunityTest, AFullInformationOfMoreThan512MembersKeeps512AndItsClanId)
{
	myOwn.myClanId = 77;
	// The next message of the packet is still read.
	Payload packet = FullInfo(77, 513, 513);
	// Placed directly behind the 513 ids. Were the last id left unread, it would be taken for the
	// clan id, and this message would be read from the wrong byte.
	packet.U16(50).Wide(u"Crows").Wide(u"CR").U32(78);
	Dispatch(packet);
	EXPECT_TRUE(myHeard.Has("full 77 Ravens [RV] m members 1 2 3 4 (512) week 7"));
	EXPECT_TRUE(myHeard.Has("brief 78 Crows [CR]"));
	// Ids 1 to 512 fill the list; 513, the last one read, is the one left out.
	EXPECT_EQ(myMessaging->GetClanMembers().Count(), 512);
	EXPECT_FALSE(myMessaging->GetClanMembers().Contains(513));
	EXPECT_EQ(QVH_Test::Text(myMessaging->GetOwnClanName()), "Ravens");
	// Every member not cached is asked for at once.
	myMessaging->Update();
	std::vector<u8> sent = TakeSent();
	ASSERT_GE(sent.size(), 4u);
	// The message number is 16 bits with the low byte first, so its 24 is byte 0 and the next
	// field starts at byte 2. That field's low byte is 128; for all 512 members it would be 0.
	EXPECT_EQ(sent[0], 24);
	EXPECT_EQ(sent[2], 128);

	// A count the message cannot hold fails at its end: nothing heard, the
	// packet's rest dropped.
	const size_t heard = myHeard.myLines.size();
	// Only three ids are written, so the reader goes on through the clan id, the week and the
	// brief information behind them as if they were ids, until the bytes run out. Clan 79 is
	// therefore never heard.
	Payload broken = FullInfo(77, 0xFFFFFFFFu, 3);
	broken.U16(50).Wide(u"Owls").Wide(u"OW").U32(79);
	Dispatch(broken);
	EXPECT_EQ(myHeard.myLines.size(), heard);
}

TEST_F(QVH_CommunityTest, CreateClanListenersTakenOffAreCalledOnceAndTheOthersStillHear)
{
	// Leaves the three listeners below as the ones under test. myHeard is still a notification
	// listener, which the checks for "notification" rely on.
	myMessaging->RemoveClanListener(&myHeard);
	std::vector<std::string> calls;
	CreateListener first(calls, "first:", false);
	CreateListener second(calls, "second:", true);
	CreateListener third(calls, "third:", false);
	myMessaging->AddClanListener(&first);
	myMessaging->AddClanListener(&second);
	myMessaging->AddClanListener(&third);
	// Two answers in one packet: status 4 without a clan, then status 1 for clan 12. The listeners
	// taken off by the first must already be gone when the second is read.
	Dispatch(Payload().U16(44).U8(4).U32(0).U16(44).U8(1).U32(12));
	// All three hear status 4, although first leaves while the answer is still being handed out;
	// skipping second or third because of that would show here. Only second is left for status 1.
	EXPECT_EQ(calls, (std::vector<std::string>{"first:4", "second:4", "third:4", "second:1"}));
	EXPECT_TRUE(myHeard.Has("notification 4"));
	EXPECT_FALSE(myHeard.Has("notification 1"));

	// A short answer: "protocol error", nobody hears it.
	Dispatch(Payload().U16(44).U8(1));
	EXPECT_TRUE(myLog.Contains("protocol error"));
	EXPECT_EQ(calls.size(), 4u);
}

TEST_F(QVH_CommunityTest, TheClanNameCacheKeepsTheFirstNameAndNothingOfABrokenList)
{
	Dispatch(Payload().U16(62).U32(2).U32(5).Wide(u"First").U32(6).Wide(u"Sixth"));
	Dispatch(Payload().U16(50).Wide(u"Second").Wide(u"S").U32(5));
	QC_StaticLocString<QVH_Messaging::CLAN_NAME_CAPACITY> name;
	ASSERT_TRUE(myMessaging->GetClanName(5, name));
	// The brief information for clan 5 came later with another name, but the cached one stays. The
	// listener still gets "Second" as it was sent.
	EXPECT_EQ(QVH_Test::Text(name.GetText()), "First");
	EXPECT_TRUE(myHeard.Has("brief 5 Second [S]"));

	// The second entry's name is longer than 31 characters.
	Dispatch(Payload().U16(62).U32(2).U32(8).Wide(u"Eighth").U32(9).Wide(std::u16string(32, u'x')));
	EXPECT_TRUE(myLog.Contains("failed to parse QVH_ClanNamesProtocol::GetRsp from server"));
	// Clan 8's entry was complete and valid. It is missing because names enter the cache only when
	// the whole list has been read.
	EXPECT_FALSE(myMessaging->GetClanName(8, name));
	EXPECT_FALSE(myMessaging->GetClanName(9, name));
}

TEST_F(QVH_CommunityTest, ClanSearchResults)
{
	// Without a search, results are read and skipped.
	Dispatch(Payload().U16(87).U32(1).Wide(u"A").Wide(u"a").U32(1).U16(88));
	EXPECT_EQ(myHeard.myFoundClans, 0);
	EXPECT_TRUE(myHeard.Starting("search end").empty());

	myMessaging->FindClans(u"  ravens", 1, &myHeard);
	// The search text is sent with its leading spaces, unlike the text to all clan members, which
	// is trimmed.
	EXPECT_EQ(TakeSent(), Payload().U16(86).U32(1).Wide(u"  ravens").U32(0).myBytes);
	// The second clan breaks off after a text of 11 characters. The first has been handed on by
	// then and stays counted, so a broken result does not take back earlier ones, unlike the list
	// of clan names.
	Dispatch(Payload().U16(87).U32(2).Wide(u"A").Wide(u"a").U32(1).Wide(std::u16string(11, u't')));
	EXPECT_TRUE(myLog.Contains("corrupt clan in result"));
	EXPECT_EQ(myHeard.myFoundClans, 1);
	// The first end closes the search and the second finds none open, so the listener hears a
	// single end.
	Dispatch(Payload().U16(88).U16(88));
	EXPECT_EQ(myHeard.Starting("search end"), (std::vector<std::string>{"search end: found"}));
}

TEST_F(QVH_CommunityTest, WhoMayBeInvitedIntoTheClan)
{
	struct Case
	{
		const char* myName;
		u8 myRank;
		s32 myMembers;
		u32 myProfileId;
		bool myCachedFlag;
		u32 myTheirClan;
		bool myExpected;
	};
	// The rows step over one condition at a time. With 499 members a leader or an officer may
	// invite, with 500 no longer; the target must be cached, be without a clan and not be the
	// local player, whose id is 1000.
	const Case cases[] = {
		{"leader", QVH_Profile::CLAN_RANK_LEADER, 499, 7, true, 0, true},
		{"officer", QVH_Profile::CLAN_RANK_OFFICER, 499, 7, true, 0, true},
		{"member", QVH_Profile::CLAN_RANK_MEMBER, 10, 7, true, 0, false},
		{"officer of 500", QVH_Profile::CLAN_RANK_OFFICER, 500, 7, true, 0, false},
		{"not cached", QVH_Profile::CLAN_RANK_LEADER, 10, 7, false, 0, false},
		{"in a clan", QVH_Profile::CLAN_RANK_LEADER, 10, 7, true, 4, false},
		{"the own id", QVH_Profile::CLAN_RANK_LEADER, 10, 1000, true, 0, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Each row needs a new instance: "You" with id 7, cached by an earlier row, would
		// otherwise make the "not cached" row pass as cached. The old one is destroyed before the
		// profile it was created with is overwritten.
		QVH_Messaging::Destroy();
		myOwn = QVH_Test::MakeProfile(u"Me", 1000, 77, 1, 0, c.myRank);
		myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
		// Claimed and written counts are the same here, so the clan has exactly the row's number
		// of members.
		Dispatch(FullInfo(77, u32(c.myMembers), u32(c.myMembers)));
		if (c.myCachedFlag)
			myMessaging->AddProfileToCache(QVH_Test::MakeProfile(u"You", c.myProfileId, c.myTheirClan, 1, 0, 0));
		EXPECT_EQ(myMessaging->CanInviteToClan(c.myProfileId), c.myExpected);
		myOutgoing.Clear();
	}
}

TEST_F(QVH_CommunityTest, ClanRequestsWriteTheirFields)
{
	struct Case
	{
		const char* myName;
		std::function<void(QVH_Messaging&)> myCall;
		Payload myExpected;
	};
	// Answering an invitation writes two messages: 35 with the last argument, then 52 with the
	// second argument and the answer as a byte. A text to all members is trimmed first; if nothing
	// is left, nothing is sent, and 300 characters are cut to 255.
	const Case cases[] = {
		{"decline", [](QVH_Messaging& m) { m.AnswerClanInvite(false, 9, 41); },
			Payload().U16(35).U32(41).U16(52).U32(9).U8(0).U32(0)},
		{"accept", [](QVH_Messaging& m) { m.AnswerClanInvite(true, 9, 42); },
			Payload().U16(35).U32(42).U16(52).U32(9).U8(1).U32(0)},
		{"create", [](QVH_Messaging& m) { m.CreateClan(u"Ravens", u"RV", "%t"); },
			Payload().U16(43).Wide(u"Ravens").Wide(u"RV").Narrow("%t").U32(0)},
		{"rank", [](QVH_Messaging& m) { m.SetClanRank(5, 2); }, Payload().U16(46).U32(5).U32(2)},
		{"brief", [](QVH_Messaging& m) { m.RequestBriefClanInfo(5); }, Payload().U16(49).U32(5).U32(0)},
		{"invite", [](QVH_Messaging& m) { m.InviteToClan(5); }, Payload().U16(51).U32(5).U32(0)},
		{"blank text", [](QVH_Messaging& m) { m.MessageAllClanMembers(u" \t  "); }, Payload()},
		{"trimmed text", [](QVH_Messaging& m) { m.MessageAllClanMembers(u"  hi all "); }, Payload().U16(61).Wide(u"hi all")},
		{"long text", [](QVH_Messaging& m) { m.MessageAllClanMembers(std::u16string(300, u'w').c_str()); },
			Payload().U16(61).Wide(std::u16string(255, u'w'))},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		c.myCall(*myMessaging);
		// Compares all the bytes written, so an extra message fails a row as much as a wrong field
		// does. Taking them also empties the buffer for the next row.
		EXPECT_EQ(TakeSent(), c.myExpected.myBytes);
	}
}

TEST_F(QVH_CommunityTest, GroupInvitationsAndTheirAnswers)
{
	myMessaging->SetGangRoom(u"grp");
	myMessaging->InviteToGang(5, u"grp");
	myMessaging->InviteToGang(5, u"grp");
	// One message for two calls: while the first invitation to player 5 is unanswered, the second
	// writes nothing.
	EXPECT_EQ(TakeSent(), Payload().U16(66).U32(5).Wide(u"grp").U32(0).myBytes);
	// Any record of the invited player ends the wait.
	Dispatch(AddProfile(Payload().U16(25).Ref(), QVH_Test::MakeProfile(u"Five", 5, 0, 1, 0, 0)));
	EXPECT_FALSE(myMessaging->HasPendingGangInvite(5));

	// An acceptance after the local player left the group only logs.
	myMessaging->InviteToGang(6, u"grp");
	// An empty room name means leaving the group. The invitation to 6 is still open at this point,
	// so the acceptance below comes too late.
	myMessaging->SetGangRoom(u"");
	Payload answer;
	AddProfile(answer.U16(67).Ref(), QVH_Test::MakeProfile(u"Six", 6, 0, 1, 0, 0)).U8(1);
	Dispatch(answer);
	EXPECT_TRUE(myLog.Contains("Got gang invite response to gang I am no longer part of."));
	EXPECT_TRUE(myHeard.Starting("gang answer").empty());
	EXPECT_FALSE(myMessaging->HasGangMembers());
	// The size counts the local player, so it is 1 even without any members.
	EXPECT_EQ(myMessaging->GetGangSize(), 1u);

	// A member cached as playing.
	myMessaging->SetGangRoom(u"grp");
	myMessaging->AddGangMember(1000);
	myMessaging->AddGangMember(6);
	EXPECT_FALSE(myMessaging->AnyGangMemberPlaying());
	// Status 2 counts as playing. Player 6 was already a member; the cached record alone changes
	// the result.
	myMessaging->AddProfileToCache(QVH_Test::MakeProfile(u"Six", 6, 0, 2, 0, 0));
	EXPECT_TRUE(myMessaging->AnyGangMemberPlaying());
	// The record with status 2 stays in the cache, but it no longer counts once 6 is not a member.
	myMessaging->RemoveGangMember(6);
	EXPECT_FALSE(myMessaging->AnyGangMemberPlaying());

	// Only friends may invite: a friend's invitation reaches the listeners,
	// a stranger's is declined.
	myMessaging->SetGangRoom(u"");
	QVH_OnlineOptions* options = QVH_OnlineOptions::Create();
	ASSERT_NE(options, nullptr);
	options->myGroupInvitesFromFriendsOnly = 1;
	myMessaging->AddFriend(7);
	TakeSent();
	// Player 7 was made a friend above, 8 was not. Both send the same invitation, so the friend
	// list alone decides which of them is heard.
	for (u32 inviter : {7u, 8u})
	{
		Payload invitation;
		AddProfile(invitation.U16(66).Wide(u"grp.f").Ref(), QVH_Test::MakeProfile(u"Them", inviter, 0, 1, 0, 0));
		Dispatch(invitation);
	}
	EXPECT_EQ(myHeard.Starting("gang invite"), (std::vector<std::string>{"gang invite 7 grp.f"}));
	EXPECT_TRUE(myLog.Contains("Not allowing group invites from people not on my friends list"));

	// A short invitation is dropped with the rest of its packet.
	TakeSent();
	Dispatch(Payload().U16(66).Wide(u"grp").U32(5).U16(69).U8(1));
	EXPECT_TRUE(myLog.Contains("Could not parse message."));
	// Message 66 has a bare number where the inviter's record belongs. Nothing is sent, neither a
	// refusal of the invitation nor anything for the 69 behind it.
	EXPECT_TRUE(TakeSent().empty());
}

TEST_F(QVH_CommunityTest, AChallengeWithoutListenerIsAnsweredBusy)
{
	myMessaging->RemoveMatchChallengeListener(&myHeard);
	Payload challenge;
	// The map's 64-bit hash is written low half first: 0x55667788, then 0x11223344 give
	// 0x1122334455667788, the 1234605616436508552 expected further down.
	challenge.U16(59).Wide(u"Crows").U32(0x55667788).U32(0x11223344).U8(1).U32(31).U32(2000).U32(1000).U32(9).U32(0);
	challenge.U8(0).U8(1).U8(2).U8(5);
	Dispatch(challenge);
	EXPECT_TRUE(myLog.Contains("NO CLAN MATCH LISTENER SET?!"));
	// The answer returns the challenge's 31, 2000 and 9, so the sender can match it to what it
	// asked. The final 4 is the reason given when nobody listens.
	EXPECT_EQ(TakeSent(), Payload().U16(60).U32(31).U32(2000).U32(9).U32(0).U8(0).U8(0).U8(4).myBytes);

	// Heard when a listener is there; a short record reaches nobody.
	myMessaging->AddMatchChallengeListener(&myHeard);
	Dispatch(challenge);
	EXPECT_TRUE(myHeard.Has("challenge Crows cookie 31 from 2000 map 1234605616436508552 size 5"));
	// With a listener present the dispatch sends nothing itself; the answer is left to the
	// listener.
	EXPECT_TRUE(TakeSent().empty());
	// The last byte, the yes or no, is missing. The same message with it is heard below.
	Dispatch(Payload().U16(63).U32(0).U32(31));
	EXPECT_TRUE(myHeard.Starting("server ack").empty());
	Dispatch(Payload().U16(63).U32(0).U32(31).U8(1));
	EXPECT_TRUE(myHeard.Has("server ack 31 yes"));
}

TEST_F(QVH_CommunityTest, CanPlayAnswersGrowBeyondTheirInlineRoom)
{
	Payload answer;
	answer.U16(143).U32(1).U32(3).U32(40);
	for (u32 i = 0; i < 40; ++i)
		answer.U32(100 + i).U8(i % 2);
	Dispatch(answer);
	ASSERT_EQ(myHeard.Starting("can play").size(), 1u);
	// One sign for each id in the order sent: 100 has 0 and gives "-", 101 has 1 and gives "+",
	// and so on for all 40.
	EXPECT_EQ(myHeard.Starting("can play")[0], "can play 1 number 3:" + [] {
		std::string pattern;
		for (int i = 0; i < 40; ++i)
			pattern += i % 2 ? "+" : "-";
		return pattern;
	}());

	// A count beyond the message reaches nobody.
	Dispatch(Payload().U16(143).U32(1).U32(3).U32(1000000).U32(5).U8(1));
	EXPECT_EQ(myHeard.Starting("can play").size(), 1u);

	// A request of more than 4084 ids writes nothing.
	QVH_CanPlayClanMatchRequest request;
	// One id over the limit, 4085 in all. The request is then dropped whole instead of being cut
	// to the ids that fit.
	for (u32 i = 0; i < QVH_CanPlayClanMatchRequest::MAX_IDS + 1; ++i)
		(void)request.myProfileIds.Add(i);
	myMessaging->RequestCanPlayClanMatch(request);
	EXPECT_TRUE(TakeSent().empty());
	// The request is used again, so the list has to be emptied first; with the old ids still in
	// it, it would stay over the limit.
	request.myProfileIds.RemoveAll();
	(void)request.myProfileIds.Add(8);
	request.myKind = 2;
	myMessaging->RequestCanPlayClanMatch(request);
	EXPECT_EQ(TakeSent(), Payload().U16(142).U32(2).U32(1).U32(8).myBytes);
}

TEST_F(QVH_CommunityTest, GuestbookAnswers)
{
	// Writes the count and that many posts of aLength characters. The numbers rise with the index,
	// so post 0 has 1700000000 and 900, post 1 has 1700000001 and 901.
	auto entries = [](Payload& aPayload, u32 aCount, size_t aLength) -> Payload& {
		aPayload.U32(aCount);
		for (u32 i = 0; i < aCount; ++i)
			aPayload.Wide(std::u16string(aLength, u'p')).U32(1700000000 + i).U32(5).U32(900 + i);
		return aPayload;
	};
	struct Case
	{
		const char* myName;
		Payload myPacket;
		// Null means that nothing may be heard. A null myLog only means that the log is not
		// checked, as for the clan post of 128 characters.
		const char* myHeard;
		const char* myLog;
	};
	Payload forty;
	entries(forty.U16(55).U32(3), 40, 12);
	Payload empty;
	entries(empty.U16(120).U32(4).U8(1), 0, 0);
	Payload tooLong;
	entries(tooLong.U16(120).U32(5).U8(0), 2, 128);
	Payload tooLongClan;
	entries(tooLongClan.U16(55).U32(6), 1, 128);
	Payload longest;
	entries(longest.U16(55).U32(7), 1, 127);
	// 127 characters are the longest post that is read; one of 128 drops the whole answer. Profile
	// answers (120) carry a byte after the request id that clan answers (55) lack, and a 1 in it
	// is heard as "refused".
	const Case cases[] = {
		{"forty posts", forty, "clan guestbook 3 (40)", nullptr},
		{"no posts", empty, "profile guestbook 4 refused (0)", nullptr},
		{"a post of 128", tooLong, nullptr, "Failed to read profile guestbook response"},
		{"a clan post of 128", tooLongClan, nullptr, nullptr},
		{"a post of 127", longest, "clan guestbook 7 (1)", nullptr},
		{"texts", Payload().U16(124).Wide(u"Motto").Wide(u"home").Ref(), "texts motto=Motto homepage=home", nullptr},
		{"texts too long", Payload().U16(124).Wide(std::u16string(256, u'm')).Wide(u"").Ref(), nullptr,
			"Failed to read profile editables response"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const size_t heard = myHeard.myLines.size();
		myLog.Clear();
		Dispatch(c.myPacket);
		if (c.myHeard)
		{
			// An assertion, because back() on the next line needs a line to be there.
			ASSERT_EQ(myHeard.myLines.size(), heard + 1);
			EXPECT_EQ(myHeard.myLines.back(), c.myHeard);
		}
		else
		{
			EXPECT_EQ(myHeard.myLines.size(), heard);
		}
		if (c.myLog)
		{
			EXPECT_TRUE(myLog.Contains(c.myLog));
		}
	}
	// The last guestbook heard was the one with the post of 127 characters, so its only entry is
	// still at the front and shows that no character was cut.
	EXPECT_EQ(myHeard.myLastEntries.front(), std::string(127, 'p') + "|1700000000|5|900");

	// The requests' fields; the motto goes first.
	QVH_GuestbookPost post;
	post.myText = std::u16string(130, u'q').c_str();
	post.myOwnerId = 2;
	post.myOwnerFlag = 1;
	post.myRequestId = 3;
	myMessaging->PostClanGuestbookEntry(post);
	myMessaging->GetProfileGuestbook({4, 5});
	myMessaging->DeleteProfileGuestbookEntry({6, true});
	QVH_ProfileEditableVariablesProtocol::Editables texts;
	// Set in the opposite order to the one expected in message 122, so the bytes show that the
	// order written does not depend on the order of assignment.
	texts.myHomepage.Assign(u"h");
	texts.myMotto.Assign(u"m");
	myMessaging->SetProfileEditables(texts);
	myMessaging->GetProfileEditables(8);
	EXPECT_EQ(TakeSent(), Payload()
		.U16(53).U32(2).U32(1).U32(3).Wide(std::u16string(130, u'q'))
		.U16(119).U32(4).U32(5)
		.U16(121).U32(6).U8(1)
		.U16(122).Wide(u"m").Wide(u"h")
		.U16(123).U32(8).myBytes);
}

TEST_F(QVH_CommunityTest, ClanWarsAnswersThatDoNotRead)
{
	// Writes one listing entry and returns the payload, so calls can be nested: the inner call
	// writes the first entry, the outer one the second. A map count of -1 is written as it is,
	// with no maps behind it.
	auto entry = [](Payload& aPayload, s32 aClanId, s32 aMapCount) -> Payload& {
		aPayload.U32(u32(aClanId)).U32(2).U32(0).U32(0x3F800000).U8(1).U32(1).U32(9).U8(4).U32(u32(aMapCount));
		for (s32 i = 0; i < aMapCount; ++i)
			aPayload.U32(u32(i)).U32(0);
		return aPayload;
	};
	struct Case
	{
		const char* myName;
		Payload myPacket;
		bool myHeardFlag;
	};
	Payload good;
	entry(entry(good.U16(137).U32(4).U32(0).U32(2), 1, 1), 2, 0);
	Payload secondBroken;
	// Cuts the last four bytes, half of the second entry's third map. The size is read after both
	// entries are written, because C++17 evaluates the object of a call before its arguments.
	entry(entry(secondBroken.U16(137).U32(4).U32(0).U32(2), 1, 1), 2, 3).myBytes.resize(secondBroken.myBytes.size() - 4);
	Payload negativeCount;
	negativeCount.U16(137).U32(4).U32(0).U32(0xFFFFFFFF);
	Payload negativeMaps;
	entry(negativeMaps.U16(137).U32(4).U32(0).U32(1), 1, -1);
	const Case cases[] = {
		{"two entries", good, true},
		{"the second entry short", secondBroken, false},
		{"a negative count", negativeCount, false},
		{"a negative map count", negativeMaps, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myLog.Clear();
		const size_t heard = myHeard.Starting("listing").size();
		Dispatch(c.myPacket);
		EXPECT_EQ(myHeard.Starting("listing").size(), heard + (c.myHeardFlag ? 1 : 0));
		// Checked both ways: a good listing must not log the failure either. One unreadable entry
		// refuses the whole listing, so the first entry of "secondBroken" is not heard.
		EXPECT_EQ(myLog.Contains("failed to parse incomming clan wars listing rsp"), !c.myHeardFlag);
	}

	// The weights: 1.0 each at first; a sixth of 0 or a value that is not
	// finite is refused and the weights stay.
	for (u32 i = 0; i < QVH_Messaging::CLAN_WARS_WEIGHTS; ++i)
		EXPECT_EQ(myMessaging->GetClanWarsFilterWeight(i), 1.0f);
	// Takes the sixth weight before the first, though the message has them the other way round.
	// The values are float bits: 0x3F800000 is 1.0, 0x40000000 is 2.0, 0x40400000 is 3.0,
	// 0x40800000 is 4.0 and 0x7FC00000 is not a number.
	auto weights = [](u32 aSixth, u32 aFirst) { return Payload().U16(139).U32(aFirst).U32(0x40000000).U32(0).U32(0).U32(0).U32(aSixth); };
	Dispatch(weights(0, 0x40400000));
	Dispatch(weights(0x3F800000, 0x7FC00000));
	// Either refused message would have changed this weight, to 3.0 or to not a number, so 1.0
	// shows that neither was taken even in part.
	EXPECT_EQ(myMessaging->GetClanWarsFilterWeight(0), 1.0f);
	Dispatch(weights(0x40800000, 0x40400000));
	EXPECT_EQ(myMessaging->GetClanWarsFilterWeight(0), 3.0f);
	// A zero is accepted here; of the six weights sent, it is the sixth that must not be 0.
	EXPECT_EQ(myMessaging->GetClanWarsFilterWeight(2), 0.0f);
	EXPECT_EQ(myMessaging->GetClanWarsFilterWeight(5), 4.0f);
}

TEST_F(QVH_CommunityTest, BannersOfferedMapsAndQueueSpotsThatDoNotRead)
{
	// A banner list short of its second item: the first still reaches the
	// listeners.
	Payload list;
	// The second item ends after its address, without the numbers and the byte that the first one
	// has.
	list.U16(73).U32(2).Narrow("https://b/1").U32(11).U32(0).U8(0).Narrow("https://b/2");
	Dispatch(list);
	EXPECT_TRUE(myHeard.Has("banner list key 0: https://b/1#11/0"));
	// The flag byte is heard rotated right by one bit: 0x14 becomes 0x0A, and 0x01 below becomes
	// 0x80 as its lowest bit moves to the top. The number behind it is not followed by a whole
	// replacement, so 0 is reported.
	Dispatch(Payload().U16(77).U32(11).U32(0).U8(0x14).U32(13));
	EXPECT_TRUE(myHeard.Has("banner answer 11 flags 0x0A replacement 0 "));
	Dispatch(Payload().U16(77).U32(11).U32(0).U8(0x01).U32(5));
	EXPECT_TRUE(myHeard.Has("banner answer 11 flags 0x80 replacement 0 "));

	// Offered maps without a listener are read and dropped; one that does
	// not read reaches nobody.
	Payload contents;
	contents.U16(115).U32(1).U32(21).U32(0).Narrow("Harbor").Narrow("https://m/a").U32(1);
	Dispatch(contents);
	EXPECT_TRUE(myHeard.Starting("contents").empty());
	// This call both sends the request and names the listener, so the same contents that were
	// dropped above are heard when they come again.
	myMessaging->RequestOptionalContents(&myHeard, "de");
	EXPECT_EQ(TakeSent(), Payload().U16(114).Narrow("de").myBytes);
	Dispatch(contents);
	EXPECT_TRUE(myHeard.Has("contents: 21=Harbor@https://m/a/1"));
	Dispatch(Payload().U16(117).U32(21).U32(0).Narrow("Harbor"));
	EXPECT_TRUE(myLog.Contains("Failed to parse optional contents response from server"));
	EXPECT_TRUE(myHeard.Starting("retry").empty());
	Dispatch(Payload().U16(132).U32(5));
	EXPECT_TRUE(myLog.Contains("failed to parse broken data from vornhold"));
	EXPECT_TRUE(myHeard.Starting("slot").empty());

	// Requests without fields beyond their number.
	myMessaging->UnregisterClanColosseumEntry();
	// The -1 is sent as 0xFFFFFFFF. The message before it, 135, is a bare number.
	myMessaging->GetClanColosseumListing(nullptr, -1);
	EXPECT_EQ(TakeSent(), Payload().U16(135).U16(136).U32(0xFFFFFFFF).myBytes);
}
