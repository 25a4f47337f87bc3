// Two players in the test service's chat (tools/onlinesvc/chat.py): a room
// joined by both, a line seen by the other, members coming and going, the
// refused joins and the room list.
#include "QVH_Chat.h"
#include "QVH_IChatRoomListener.h"
#include "QVH_IChatRoomsListener.h"
#include "QVH_TestPlayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using QVH_Test::Narrow;

class ChatHeard : public QVH_IChatRoomListener, public QVH_IChatRoomsListener
{
public:
	void OnJoinRoom(const char16_t* aRoomName, u32 aCode) override
	{
		myLines.push_back("join " + Narrow(aRoomName) + " " + std::to_string(aCode));
	}
	void OnLeaveRoom(const char16_t* aRoomName) override { myLines.push_back("leave " + Narrow(aRoomName)); }
	void ReceiveChatMessage(const char16_t*, const QVH_Profile& aSender, const char16_t* aText) override
	{
		myLines.push_back(Narrow(aSender.myName) + ": " + Narrow(aText));
	}
	void ReceiveChatUserLeave(const char16_t*, const QVH_Profile& aProfile) override
	{
		myLines.push_back("left: " + Narrow(aProfile.myName));
	}
	void ReceiveChatUserInRoom(const char16_t*, const QVH_Profile& aProfile) override
	{
		myLines.push_back("in: " + Narrow(aProfile.myName));
	}
	bool ReceiveRoom(const char16_t* aRoomName, u32 aUsers, u8, bool aPasswordFlag) override
	{
		myLines.push_back("room " + Narrow(aRoomName) + " " + std::to_string(aUsers) + (aPasswordFlag ? " locked" : ""));
		return true;
	}
	void NoMoreRooms() override { myLines.push_back("no more rooms"); }
	bool Has(const std::string& aLine) const
	{
		for (const std::string& line : myLines)
		{
			if (line == aLine)
				return true;
		}
		return false;
	}
	std::vector<std::string> myLines;
};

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
	ASSERT_TRUE(Pump([&] { return myAldaHeard.Has("join Lobby 1"); }));
	myBrannChat->JoinRoom(u"Lobby", nullptr, &myBrannHeard);
	// Each hears of the other once the other's record came from the service.
	ASSERT_TRUE(Pump([&] { return myBrannHeard.Has("in: Alda") && myAldaHeard.Has("in: Brann"); }));
	myAldaChat->SendMessageToRoom(u"  well met  ", u"Lobby");
	ASSERT_TRUE(Pump([&] { return myBrannHeard.Has("Alda: well met") && myAldaHeard.Has("Alda: well met"); }));
	myBrannChat->LeaveRoom(u"Lobby");
	ASSERT_TRUE(Pump([&] { return myAldaHeard.Has("left: Brann"); }));
	EXPECT_EQ(myBrannHeard.myLines, (std::vector<std::string>{"join Lobby 1", "in: Alda", "Alda: well met", "leave Lobby"}));
	EXPECT_EQ(myAldaChat->GetHeldLineCount(), 0);
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "chat_state", "name": "Lobby"})"), "members"), "1000");
}

TEST_F(QVH_ChatServiceTest, RefusedJoinsAndTheRoomList)
{
	myService.Must(R"({"op": "chat_room", "name": "Full", "limit": 0})");
	myService.Must(R"({"op": "chat_room", "name": "Locked", "password": "owl"})");
	myService.Must(R"({"op": "chat_room", "name": "Banned", "deny": 243})");
	myAldaChat->JoinRoom(u"Full", nullptr, &myAldaHeard);
	myAldaChat->JoinRoom(u"Locked", u"crow", &myAldaHeard);
	myAldaChat->JoinRoom(u"Banned", nullptr, &myAldaHeard);
	myAldaChat->JoinRoom(u"Locked", u"owl", &myBrannHeard);
	ASSERT_TRUE(Pump([&] { return myAldaHeard.myLines.size() == 3 && myBrannHeard.Has("join Locked 1"); }));
	EXPECT_EQ(myAldaHeard.myLines, (std::vector<std::string>{"join Full 2", "join Locked 3", "join Banned 4"}));
	EXPECT_EQ(myAldaChat->GetRoomCount(), 1);

	myBrannChat->RequestRoomList(&myBrannHeard);
	ASSERT_TRUE(Pump([&] { return myBrannHeard.Has("no more rooms"); }));
	EXPECT_EQ(myBrannHeard.myLines, (std::vector<std::string>{"join Locked 1", "room Banned 0", "room Full 0",
										"room Locked 1 locked", "no more rooms"}));
}
