// The chat over byte buffers: crafted packets of the service through its
// handler, profiles through a messaging service of the test's, what it
// writes read back from the outgoing message.
#include "LogCapture.h"
#include "QVH_Chat.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestPlayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVH_Test::Narrow;
using QVH_Test::Payload;

using RoomHeard = QVH_Test::ChatHeard;

// Wires a chat to a messaging service and a settable clock without any connection. Packets go in
// through Dispatch, profiles through Known, and what the chat writes is taken from myOutgoing with
// TakeSent.
class QVH_ChatTest : public ::testing::Test
{
protected:
	// The clock is set globally, so TearDown takes it out again before the fixture's clock is
	// gone.
	void SetUp() override { QVH_Clock::Set(&myClock); }
	void TearDown() override { QVH_Clock::Set(nullptr); }

	// The master connection's loop over one packet: false when the chat
	// failed a message.
	bool Dispatch(const Payload& aPayload)
	{
		std::unique_ptr<QN_ReadMessage> reader = aPayload.Reader();
		// One packet may carry several messages. Each handler has to read exactly its own fields,
		// or the next delimiter would be taken from the wrong place.
		while (!reader->AtEnd())
		{
			u16 number = 0;
			if (!reader->ReadDelimiter(number) || !myChat.HandleMessage(*reader, number))
				return false;
		}
		return true;
	}
	// Joins aName and has the service confirm it with anId.
	void Joined(const std::u16string& aName, u32 anId)
	{
		myChat.JoinRoom(aName.c_str(), nullptr, &myHeard);
		// 245 carries the name asked for, the name the service gives the room, and the room's id.
		ASSERT_TRUE(Dispatch(Payload().U16(245).Wide(aName).Wide(aName).U32(anId)));
	}
	void Known(u32 anId, const char16_t* aName)
	{
		// The chat hears of the new profile within this call, so lines held for anId reach the
		// listener before Known returns.
		myMessaging.SetUpdatedProfileInfo(QVH_Test::MakeProfile(aName, anId, 0, 1, 0, 0));
	}
	static Payload Line(u32 aRoom, u32 aSender, const std::u16string& aText)
	{
		return Payload().U16(251).U32(aRoom).U32(aSender).Wide(aText);
	}
	// The bytes written since the last call.
	std::vector<u8> TakeSent()
	{
		std::vector<u8> bytes = QVH_Test::BytesOf(myOutgoing);
		// Without this the next comparison would find the earlier messages again.
		myOutgoing.Clear();
		return bytes;
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestClock myClock;
	QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
	QVH_Profile myOwn = QVH_Test::MakeProfile(u"Me", 1000, 0, 1, 0, 0);
	// The order of these members matters: the messaging is built on myOutgoing and myOwn, and the
	// chat on myOutgoing and myMessaging. They are destroyed in reverse, so the chat goes first.
	QVH_Messaging myMessaging{myOutgoing, &myOwn};
	QVH_Chat myChat{myOutgoing, &myMessaging};
	RoomHeard myHeard;
};
} // namespace

TEST_F(QVH_ChatTest, ALineWaitsForItsSendersRecordAndComesBeforeTheSendersLaterLines)
{
	Joined(u"Lobby", 5);
	Known(8, u"Cato");
	// One packet with a line and a member's coming, both for sender 7, whose profile is not known
	// yet. Both have to wait.
	ASSERT_TRUE(Dispatch(Line(5, 7, u"one").Ref().U16(253).U32(5).U32(7)));
	// Cato's profile is known, so his line passes the ones already held. Order is kept for each
	// sender, not for the room.
	ASSERT_TRUE(Dispatch(Line(5, 8, u"two")));
	ASSERT_TRUE(Dispatch(Line(5, 7, u"three")));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"join Lobby 1", "Lobby Cato: two"}));
	// The count takes in the member's coming as well as the lines "one" and "three".
	EXPECT_EQ(myChat.GetHeldLineCount(), 3);
	// The held lines made the chat want profile 7; after this Update it is among the profiles in
	// flight.
	myMessaging.Update();
	EXPECT_TRUE(myMessaging.GetProfilesInFlight().Contains(7));
	Known(7, u"Brann");
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"join Lobby 1", "Lobby Cato: two", "Lobby Brann: one",
									"Lobby in: Brann", "Lobby Brann: three"}));
	EXPECT_EQ(myChat.GetHeldLineCount(), 0);
}

TEST_F(QVH_ChatTest, HeldLinesAreBounded)
{
	// Lines of a room that is not listed are not kept at all.
	for (int i = 0; i < 10000; ++i)
		ASSERT_TRUE(Dispatch(Line(99, 7, u"spam")));
	EXPECT_EQ(myChat.GetHeldLineCount(), 0);
	EXPECT_EQ(myLog.CountContaining("which is not listed, dropped"), 10000);

	// A room keeps 256 of a sender whose record does not come, for 30 s.
	Joined(u"Lobby", 5);
	// 300 lines against a bound of 256: the last 44 are not kept, yet HandleMessage still
	// succeeds.
	for (int i = 0; i < 300; ++i)
		ASSERT_TRUE(Dispatch(Line(5, 7, u"waiting")));
	EXPECT_EQ(myChat.GetHeldLineCount(), QVH_Chat::MAX_HELD_LINES_PER_ROOM);
	// Exactly at the lifetime the lines are still held; the one millisecond added below drops
	// them.
	myClock.myMilliseconds += QVH_Chat::HELD_LINE_LIFETIME_MS;
	myChat.Update();
	EXPECT_EQ(myChat.GetHeldLineCount(), QVH_Chat::MAX_HELD_LINES_PER_ROOM);
	myClock.myMilliseconds += 1;
	myChat.Update();
	EXPECT_EQ(myChat.GetHeldLineCount(), 0);
	// One log line for each expired line. The 44 turned away earlier are not among them.
	EXPECT_EQ(myLog.CountContaining("held for 30 s without the sender's record, dropped"), 256);

	// Leaving drops the room's lines: the record coming later finds none.
	ASSERT_TRUE(Dispatch(Line(5, 9, u"gone")));
	myChat.LeaveRoom(u"Lobby");
	EXPECT_EQ(myChat.GetHeldLineCount(), 0);
	Known(9, u"Dara");
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"join Lobby 1", "leave Lobby"}));
}

TEST_F(QVH_ChatTest, JoinAnswersAndWhatTheServiceMayNotSend)
{
	// Each case gives one message to a chat with an open join of "Lobby". myHeard is what the
	// join's listener hears, and myRooms the chat's room count afterwards, where an open join
	// counts as a room.
	struct Case
	{
		const char* myWhat;
		Payload myPayload;
		bool myResult;
		std::vector<std::string> myHeard;
		s32 myRooms;
	};
	// The refusals 241 to 243 become the results 2 to 4 and remove the room. Names are compared
	// with case, so "lobby" leaves the join of "Lobby" open. An answer that fits no open join is
	// passed over with true, while a message cut short, an overlong name or an unknown number
	// fails. In "join Lobby 2 1" the name is "Lobby 2" and the result 1.
	Case cases[] = {
		{"denied 241", Payload().U16(241).Wide(u"Lobby"), true, {"join Lobby 2"}, 0},
		{"denied 242", Payload().U16(242).Wide(u"Lobby"), true, {"join Lobby 3"}, 0},
		{"denied 243", Payload().U16(243).Wide(u"Lobby"), true, {"join Lobby 4"}, 0},
		{"denied for another room", Payload().U16(241).Wide(u"lobby"), true, {}, 1},
		{"joined under the service's name", Payload().U16(245).Wide(u"Lobby").Wide(u"Lobby 2").U32(6), true,
			{"join Lobby 2 1"}, 1},
		{"joined a room not asked for", Payload().U16(245).Wide(u"Other").Wide(u"Other").U32(6), true, {}, 1},
		{"a leave from the service", Payload().U16(246).U32(6), false, {}, 1},
		{"a number of nobody", Payload().U16(240), false, {}, 1},
		{"a line cut short", Payload().U16(251).U32(6).U32(7), false, {}, 1},
		{"a member cut short", Payload().U16(253).U32(6), false, {}, 1},
		{"a room name too long", Payload().U16(241).Wide(std::u16string(40, u'x')), false, {}, 1},
	};
	for (Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		// A new chat for each case, since an open join or a joined room would carry over into the
		// next count.
		QVH_Chat chat(myOutgoing, &myMessaging);
		RoomHeard heard;
		chat.JoinRoom(u"Lobby", u"secret", &heard);
		std::unique_ptr<QN_ReadMessage> reader = c.myPayload.Reader();
		u16 number = 0;
		ASSERT_TRUE(reader->ReadDelimiter(number));
		EXPECT_EQ(chat.HandleMessage(*reader, number), c.myResult);
		EXPECT_EQ(heard.myLines, c.myHeard);
		EXPECT_EQ(chat.GetRoomCount(), c.myRooms);
	}
	EXPECT_TRUE(myLog.Contains("Protocol error!"));
}

TEST_F(QVH_ChatTest, WhatIsSentToARoom)
{
	myChat.JoinRoom(u"Lobby", nullptr, &myHeard);
	// The join is written at once, and the null password goes out as an empty string.
	EXPECT_EQ(TakeSent(), Payload().U16(244).Wide(u"Lobby").Wide(u"").Packet());
	// Not confirmed yet: nothing.
	myChat.SendMessageToRoom(u"hello", u"Lobby");
	EXPECT_TRUE(TakeSent().empty());
	ASSERT_TRUE(Dispatch(Payload().U16(245).Wide(u"Lobby").Wide(u"Lobby").U32(5)));
	// A line of blanks alone is empty after trimming, and "Elsewhere" was never joined, so neither
	// writes anything.
	myChat.SendMessageToRoom(u" \t ", u"Lobby");
	myChat.SendMessageToRoom(u"hello", u"Elsewhere");
	EXPECT_TRUE(TakeSent().empty());
	myChat.SendMessageToRoom(u"  hello  ", u"Lobby");
	// 2001 characters are cut to MAX_LINE_LENGTH: the x and MAX_LINE_LENGTH - 1 of the y.
	myChat.SendMessageToRoom((u"x" + std::u16string(2000, u'y')).c_str(), u"Lobby");
	EXPECT_EQ(TakeSent(), Payload()
							  .U16(247)
							  .U32(5)
							  .Wide(u"hello")
							  .U16(247)
							  .U32(5)
							  .Wide(u"x" + std::u16string(QVH_Chat::MAX_LINE_LENGTH - 1, u'y'))
							  .Packet());
	myChat.LeaveRoom(u"Lobby");
	// The room is gone after the first leave, so the second one just logs and writes no message.
	myChat.LeaveRoom(u"Lobby");
	EXPECT_EQ(TakeSent(), Payload().U16(246).U32(5).Packet());
	EXPECT_TRUE(myLog.Contains("cannot leave a room we're not part of"));
}

TEST_F(QVH_ChatTest, ARoomsListenerThatAnswersFalseHearsNoMore)
{
	// 249 describes one room, and its last byte, when set, adds "locked" to the line heard. 250
	// ends the list.
	const Payload rooms = Payload()
							  .U16(249).Wide(u"Lobby").U32(3).U8(0).U8(0)
							  .U16(249).Wide(u"Den").U32(1).U8(0).U8(1)
							  .U16(250);
	myChat.RequestRoomList(&myHeard);
	ASSERT_TRUE(Dispatch(rooms));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"room Lobby 3", "room Den 1 locked", "no more rooms"}));
	RoomHeard once;
	// The listener answers false to the first room, so it hears neither the second nor the end of
	// the list. Dispatch still succeeds, as the remaining messages must be read to keep the packet
	// in step.
	once.myKeepListingFlag = false;
	myChat.RequestRoomList(&once);
	ASSERT_TRUE(Dispatch(rooms));
	EXPECT_EQ(once.myLines, (std::vector<std::string>{"room Lobby 3"}));
	// The two bytes after the member count are missing, so the message fails.
	EXPECT_FALSE(Dispatch(Payload().U16(249).Wide(u"Cut").U32(3)));
}

TEST_F(QVH_ChatTest, AListenerMayLeaveRoomsWhileItHearsALine)
{
	Joined(u"One", 1);
	Joined(u"Two", 2);
	RoomHeard third;
	myChat.JoinRoom(u"Three", nullptr, &third);
	// "Three" has its own recorder, because myHeard serves both rooms that will be left.
	ASSERT_TRUE(Dispatch(Payload().U16(245).Wide(u"Three").Wide(u"Three").U32(3)));
	// The first line heard leaves its own room and the second.
	myHeard.myOnLine = [this] {
		myHeard.myOnLine = nullptr;
		myChat.LeaveRoom(u"One");
		myChat.LeaveRoom(u"Two");
	};
	ASSERT_TRUE(Dispatch(Line(1, 7, u"a").Ref().U16(251).U32(2).U32(7).Wide(u"b")));
	ASSERT_TRUE(Dispatch(Line(3, 7, u"c").Ref().U16(251).U32(1).U32(7).Wide(u"d")));
	// Releases a, b, c and d, held for rooms 1, 2, 3 and 1, in one go. Hearing a leaves rooms 1
	// and 2, so b and d must vanish while c still arrives. The chat therefore has to cope with
	// rooms and held lines disappearing during a listener's call.
	Known(7, u"Brann");
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"join One 1", "join Two 1", "One Brann: a", "leave One",
									"leave Two"}));
	EXPECT_EQ(third.myLines, (std::vector<std::string>{"join Three 1", "Three Brann: c"}));
	EXPECT_EQ(myChat.GetHeldLineCount(), 0);
	EXPECT_EQ(myChat.GetRoomCount(), 1);
}
