// Two players in the test service's chat (tools/onlinesvc/chat.py): a room
// joined by both, a line seen by the other, members coming and going, the
// refused joins and the room list.
#include "QVH_Chat.h"
#include "QVH_TestPlayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using QVH_Test::ChatHeard;

// Gives each of the two players a chat that writes into the player's outgoing message and gets its
// packets from the player's connection. The two ChatHeard members record what the listeners hear
// as lines of text.
class QVH_ChatServiceTest : public QVH_Test::TwoPlayers
{
protected:
	void SetUp() override
	{
		TwoPlayers::SetUp();
		myAldaChat = std::make_unique<QVH_Chat>(myAlda->myConnection.GetOutgoingMessage(), myAlda->myMessaging.get());
		myBrannChat = std::make_unique<QVH_Chat>(myBrann->myConnection.GetOutgoingMessage(), myBrann->myMessaging.get());
		myAlda->myConnection.SetService(QVH_SERVICE_CHAT, myAldaChat.get());
		myBrann->myConnection.SetService(QVH_SERVICE_CHAT, myBrannChat.get());
	}
	void TearDown() override
	{
		// The connection was given a plain pointer, so the chat is taken out of it before it is
		// destroyed. Both chats go before the base class tears down the connections and messaging
		// they were built on.
		myAlda->myConnection.SetService(QVH_SERVICE_CHAT, nullptr);
		myBrann->myConnection.SetService(QVH_SERVICE_CHAT, nullptr);
		myAldaChat.reset();
		myBrannChat.reset();
		TwoPlayers::TearDown();
	}

	std::unique_ptr<QVH_Chat> myAldaChat;
	std::unique_ptr<QVH_Chat> myBrannChat;
	ChatHeard myAldaHeard;
	ChatHeard myBrannHeard;
};
} // namespace

TEST_F(QVH_ChatServiceTest, BothJoinALineIsSeenByTheOtherAndTheLeaveToo)
{
	myAldaChat->JoinRoom(u"Lobby", nullptr, &myAldaHeard);
	// Waiting here fixes the order of the joins: Alda is a member before Brann asks. The number
	// after the room name is the join's result, 1 for joined.
	ASSERT_TRUE(Pump([&] { return myAldaHeard.Has("join Lobby 1"); }));
	myBrannChat->JoinRoom(u"Lobby", nullptr, &myBrannHeard);
	// Each hears of the other once the other's record came from the service.
	ASSERT_TRUE(Pump([&] { return myBrannHeard.Has("Lobby in: Alda") && myAldaHeard.Has("Lobby in: Brann"); }));
	// The blanks around the text are trimmed, and the sender hears the line too.
	myAldaChat->SendMessageToRoom(u"  well met  ", u"Lobby");
	ASSERT_TRUE(Pump([&] { return myBrannHeard.Has("Lobby Alda: well met") && myAldaHeard.Has("Lobby Alda: well met"); }));
	myBrannChat->LeaveRoom(u"Lobby");
	ASSERT_TRUE(Pump([&] { return myAldaHeard.Has("Lobby left: Brann"); }));
	// Brann's own leave is heard as "leave Lobby", while Alda hears "left: Brann" for it.
	EXPECT_EQ(myBrannHeard.myLines, (std::vector<std::string>{"join Lobby 1", "Lobby in: Alda", "Lobby Alda: well met", "leave Lobby"}));
	EXPECT_EQ(myAldaChat->GetHeldLineCount(), 0);
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "chat_state", "name": "Lobby"})"), "members"), "1000");
}

TEST_F(QVH_ChatServiceTest, RefusedJoinsAndTheRoomList)
{
	// A limit of 0 makes the room full for the first to come, and "deny" names the refusal the
	// service answers with. Full, Locked and Banned thus give the results 2, 3 and 4.
	myService.Must(R"({"op": "chat_room", "name": "Full", "limit": 0})");
	myService.Must(R"({"op": "chat_room", "name": "Locked", "password": "owl"})");
	myService.Must(R"({"op": "chat_room", "name": "Banned", "deny": 243})");
	myAldaChat->JoinRoom(u"Full", nullptr, &myAldaHeard);
	myAldaChat->JoinRoom(u"Locked", u"crow", &myAldaHeard);
	myAldaChat->JoinRoom(u"Banned", nullptr, &myAldaHeard);
	// The right password goes through Alda's chat too, but with the other recorder, so myAldaHeard
	// holds just the three refusals. Two joins for "Locked" are open at once here, and each answer
	// has to reach its own listener.
	myAldaChat->JoinRoom(u"Locked", u"owl", &myBrannHeard);
	ASSERT_TRUE(Pump([&] { return myAldaHeard.myLines.size() == 3 && myBrannHeard.Has("join Locked 1"); }));
	EXPECT_EQ(myAldaHeard.myLines, (std::vector<std::string>{"join Full 2", "join Locked 3", "join Banned 4"}));
	// Refused joins leave no room behind in the chat.
	EXPECT_EQ(myAldaChat->GetRoomCount(), 1);

	myBrannChat->RequestRoomList(&myBrannHeard);
	ASSERT_TRUE(Pump([&] { return myBrannHeard.Has("no more rooms"); }));
	// Each line gives the name, the number of members and "locked" for a room with a password.
	// Brann sees Locked with one member without being in it.
	EXPECT_EQ(myBrannHeard.myLines, (std::vector<std::string>{"join Locked 1", "room Banned 0", "room Full 0",
										"room Locked 1 locked", "no more rooms"}));
}

TEST_F(QVH_ChatServiceTest, ALeaveFromTheServiceFailsTheConnectionsUpdate)
{
	// 246 is the number the chat itself writes to leave a room, so it is a protocol error when it
	// comes from the service. The hex is a little-endian 32-bit room id, 5.
	myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 246, "hex": "05000000"}]})");
	bool failedFlag = false;
	// Update is called in the pumping step itself, so that its false answer can be caught and end
	// the wait.
	ASSERT_TRUE(QVH_TestService::PumpUntil([&] { failedFlag = !myAlda->myConnection.Update(); }, [&] { return failedFlag; }));
	EXPECT_TRUE(myLog.Contains("Protocol error!"));
}
