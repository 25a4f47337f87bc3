// The server queue on the GUI file data/gui/online_servers.zadiv (its
// "VornholdLeaveQueue"), the generic question and the messaging service's
// outgoing message: asking, queueing (131), the slot answer's join with its
// reservation, leaving (133) once, and a join of another server.
#include "TVNVORN_HangOnTheLockScreenHandler.h"
#include "TVNVORN_ServerGuiTest.h"

#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TestSupport.h"
#include "QN_ReadMessage.h"
#include "QVH_Messaging.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

	ServerInfo locServer(u32 anId)
	{
		ServerInfo server;
		server.myServerId = anId;
		server.myAddress = 0x0100007F;
		server.myGamePort = 48000;
		server.myFlags = ServerInfo::FLAG_DEDICATED;
		server.myPlayerCount = 8;
		server.myMaxPlayers = 8;
		return server;
	}

	class TVNVORN_ServerQueueTest : public TVNVORN_ServerGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(TVNVORN_ServerGuiTest::SetUp());
			myOwn.myProfileId = 77;
			ASSERT_NE(nullptr, QVH_Messaging::Create(myOutgoing, &myOwn));
			// What the service's creation wrote is not the queue's.
			myOutgoing.Clear();
			myQuestions = std::make_unique<TVNVORN_GenericQuestion>(&myManager, nullptr);
			myQueue = std::make_unique<TVNVORN_HangOnTheLockScreenHandler>(&myManager, nullptr);
			myQueue->SetJoinFunction([this](const ServerInfo& aServer, u32 aCookie, const char16_t* aPassword) {
				myJoins.push_back({aServer.myServerId, aCookie});
				myPasswords.push_back(aPassword ? aPassword : u"");
				return true;
			});
			ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("VornholdLeaveQueue")), QG_Event::NoGuiId()));
			ASSERT_TRUE(myQueue->IsHidden());
		}
		void TearDown() override
		{
			myQueue.reset();
			myQuestions.reset();
			QVH_Messaging::Destroy();
		}
		// The messages written since the last call: number and first word.
		std::vector<std::pair<u16, u32>> Sent()
		{
			const std::vector<u8> bytes = QVH_Test::BytesOf(myOutgoing);
			myOutgoing.Clear();
			QN_ReadMessage reader(QVH_Test::CAPACITY);
			(void)reader.BuildMe(bytes.data(), u32(bytes.size()));
			std::vector<std::pair<u16, u32>> sent;
			u16 number = 0;
			u32 value = 0;
			while (reader.ReadDelimiter(number) && reader.ReadUInt(value))
				sent.push_back({number, value});
			return sent;
		}

		QVH_Test::BareValues myBareValues;
		QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
		QVH_Profile myOwn;
		std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
		std::unique_ptr<TVNVORN_HangOnTheLockScreenHandler> myQueue;
		std::vector<std::pair<u32, u32>> myJoins;
		std::vector<std::u16string> myPasswords;
	};
	using Sends = std::vector<std::pair<u16, u32>>;
} // namespace

TEST_F(TVNVORN_ServerQueueTest, AFullServerQueuesAndTheSlotAnswerJoinsWithItsReservation)
{
	myQueue->SetLastJoinedServerDetails(locServer(40), u"secret");
	ASSERT_TRUE(myQueue->AskToJoinQueue());
	EXPECT_TRUE(Sent().empty());
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ((Sends{{131, 40}}), Sent());
	EXPECT_FALSE(myQueue->IsHidden());

	// A reservation of 0 or for another server is not a slot.
	myQueue->ReceiveSlotReservation(40, 0);
	myQueue->ReceiveSlotReservation(41, 9);
	EXPECT_TRUE(myJoins.empty());
	myQueue->ReceiveSlotReservation(40, 0xC0C0);
	ASSERT_EQ((std::vector<std::pair<u32, u32>>{{40, 0xC0C0}}), myJoins);
	EXPECT_EQ(std::u16string(u"secret"), myPasswords[0]);

	// Leaving sends 133 once, however often it is asked.
	myQueue->LeaveQueue();
	myQueue->LeaveQueue();
	EXPECT_EQ((Sends{{133, 40}}), Sent());
	EXPECT_TRUE(myQueue->IsHidden());
	EXPECT_EQ(TVNVORN_HangOnTheLockScreenHandler::NO_SERVER, myQueue->GetQueuedServerId());
}

TEST_F(TVNVORN_ServerQueueTest, JoiningAnotherServerLeavesTheQueueFirstAndTheLeaveButtonAsks)
{
	myQueue->SetLastJoinedServerDetails(locServer(40), nullptr);
	myQueue->JoinQueue();
	EXPECT_EQ((Sends{{131, 40}}), Sent());
	// The same server again keeps the queue.
	myQueue->SetLastJoinedServerDetails(locServer(40), nullptr);
	EXPECT_TRUE(Sent().empty());
	myQueue->SetLastJoinedServerDetails(locServer(50), nullptr);
	EXPECT_EQ((Sends{{133, 40}}), Sent());
	EXPECT_EQ(50u, myQueue->GetQueuedServerId());

	myQueue->JoinQueue();
	(void)Sent();
	QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString("VornholdLeaveQueue")));
	ASSERT_NE(nullptr, gui);
	QG_Event event(&myManager, nullptr);
	event.myWidgetId = gui->GetBaseWidget("myButton_LeaveQueue", true)->GetId();
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	EXPECT_TRUE(myQueue->HandleEvent(event));
	// "No" keeps the queue; "yes" to a second asking leaves it.
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_TRUE(Sent().empty());
	EXPECT_TRUE(myQueue->HandleEvent(event));
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ((Sends{{133, 50}}), Sent());
}

TEST_F(TVNVORN_ServerQueueTest, InAGroupNothingIsAskedAndNoSlotIsTaken)
{
	myQueue->SetLastJoinedServerDetails(locServer(40), nullptr);
	myQueue->JoinQueue();
	(void)Sent();
	QVH_Messaging::GetInstance()->AddGangMember(91);
	EXPECT_FALSE(myQueue->AskToJoinQueue());
	myQueue->ReceiveSlotReservation(40, 7);
	EXPECT_TRUE(myJoins.empty());
}
