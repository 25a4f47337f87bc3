// The joining client's side: each verdict of a host becomes its error entry,
// an approval the client cannot use is refused, and a host that never
// answers ends the join at the connect deadline.
#include "PLR_ReplicationTestSupport.h"

#include "PLR_Server.h"
#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_WriteMessage.h"

using namespace PLR_Test;

namespace
{
	class TVNR_ServerFactoryTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QI_Time::ourCurrentTime = 0.0f;
			ASSERT_TRUE(myListener.EnableListening(0, false, htonl(INADDR_LOOPBACK)));
			sockaddr_in address = {};
			ASSERT_TRUE(myListener.GetListenAddress(address));
			myParameters.myPort = ntohs(address.sin_port);
			myFactory = std::make_unique<TVNR_ServerFactory>(&myParameters, u"Joiner", nullptr, &myErrors);
		}
		void TearDown() override
		{
			myFactory.reset();
			QN_Connection::CloseAndDelete(myHostSide);
			QN_Resolver::Shutdown();
			QI_Time::ourCurrentTime = 0.0f;
		}

		// Connects and reads the client's request on the host side.
		void ConnectAndReadRequest()
		{
			ASSERT_TRUE(myFactory->Connect(&myParameters));
			ASSERT_TRUE(QN_Test::WaitFor([&] {
				EXPECT_TRUE(myFactory->Receive());
				QN_Connection* connection = nullptr;
				if (!myHostSide && myListener.AcceptConnection(connection, true))
					myHostSide = connection;
				return myHostSide && myFactory->GetState() == TVNR_ServerFactory::RELIABLE_CONNECTED;
			}));
			QN_ReadMessage request(4096);
			ASSERT_TRUE(QN_Test::WaitFor([&] { return request.ReceiveFromConnection(*myHostSide) == QN_CONN_OK; }));
			u16 id = 0;
			ASSERT_TRUE(request.ReadDelimiter(id));
			EXPECT_EQ(CONN_REQUEST, id);
			ASSERT_TRUE(TVNR_Handshake::CheckVersion(request));
			TVNR_Handshake::Request values;
			ASSERT_TRUE(TVNR_Handshake::ReadRequestValues(request, values));
			EXPECT_EQ(std::u16string(u"Joiner"), std::u16string(values.myPlayerName));
			EXPECT_EQ(1, values.mySlotCount);
		}

		// Sends aVerdict from the host and runs the client until it decides.
		bool Answer(QN_WriteMessage& aVerdict)
		{
			EXPECT_EQ(QN_CONN_OK, aVerdict.SendMe(*myHostSide, true));
			bool resultFlag = true;
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				resultFlag = myFactory->Receive();
				return !resultFlag || myFactory->GetState() == TVNR_ServerFactory::CONNECTED;
			}));
			return resultFlag;
		}

		QN_Test::ThreadedLogCapture myLog;
		QN_Test::ScriptedNetClock myClock;
		QN_TcpServerConnectionFactory myListener;
		QN_Connection* myHostSide = nullptr;
		TVNR_JoinParameters myParameters;
		PLCO_OptionList myErrors;
		std::unique_ptr<TVNR_ServerFactory> myFactory;
	};

	TEST_F(TVNR_ServerFactoryTest, EachDenialBecomesItsErrorEntry)
	{
		struct Case
		{
			u16 myAnswer;
			s32 myCode;
			const char* myLog;
		};
		const Case cases[] = {
			{CONN_DENIED_SERVER_FULL, 7, "CONN_DENIED_SERVER_FULL"},
			{CONN_DENIED_WRONG_VERSION, 10, "CONN_DENIED_WRONG_VERSION"},
			{CONN_DENIED_WRONG_PASSWORD, 11, "CONN_DENIED_WRONG_PASSWORD"},
			{CONN_DENIED_AUTHENTICATION, 8, "Authentication failed."},
			{CONN_DENIED_BANNED_IP, 6, "CONN_DENIED_BANNED_IP"},
			{CONN_DENIED_ERROR, 4, "CONN_DENIED_ERROR"},
			// Before an approval, anything else is a bogus answer.
			{CONN_DENIED_TIMEOUT, 3, "received bogus ID '311'"},
			{400, 3, "received bogus ID '400'"},
		};
		for (const Case& c : cases)
		{
			SetUp();
			ConnectAndReadRequest();
			QN_WriteMessage verdict(1364);
			verdict.WriteDelimiter(c.myAnswer);
			EXPECT_FALSE(Answer(verdict)) << c.myAnswer;
			ASSERT_EQ(1u, myErrors.GetCount()) << c.myAnswer;
			EXPECT_EQ(c.myCode, PLCO_OptionList::GetCurrent(&myErrors)->myCode) << c.myAnswer;
			EXPECT_EQ(1, myLog.CountContaining(c.myLog)) << c.myAnswer;
			// The denial is kept for the join (a full server: the online
			// session hears it); a bogus answer is none.
			EXPECT_EQ(c.myCode == 3 ? 0 : c.myAnswer, myFactory->GetDenial()) << c.myAnswer;
			TearDown();
			PLCO_OptionList::Clear(&myErrors);
		}
	}

	// The slot becomes the client id of 16-entry tables and the rate's
	// reciprocal the unit-frame period: a slot beyond 15 or a rate of 0 is
	// refused.
	TEST_F(TVNR_ServerFactoryTest, AnApprovalIsTakenOnlyWithAUsableSlotAndRate)
	{
		struct Case
		{
			u8 mySlot;
			f32 myRate;
			bool myTakenFlag;
		};
		const Case cases[] = {
			{15, 10.0f / 3.0f, true},
			{16, 10.0f / 3.0f, false},
			{255, 10.0f / 3.0f, false},
			{3, 0.0f, false},
			{3, -1.0f, false},
		};
		// The log runs on over the rows.
		s32 refusals = 0;
		for (const Case& c : cases)
		{
			SetUp();
			ConnectAndReadRequest();
			TVNR_Handshake::Approval approval;
			approval.mySlot = c.mySlot;
			approval.mySerial = 9;
			approval.myGangId = 77;
			approval.myUnitFrameRate = c.myRate;
			QN_WriteMessage verdict(1364);
			TVNR_Handshake::WriteApproval(verdict, approval);
			EXPECT_EQ(c.myTakenFlag, Answer(verdict)) << int(c.mySlot) << " " << c.myRate;
			if (c.myTakenFlag)
			{
				EXPECT_EQ(TVNR_ServerFactory::CONNECTED, myFactory->GetState());
				EXPECT_EQ(9u, myFactory->GetConnectionSerial());
				EXPECT_EQ(77u, myParameters.myGangId);
				ASSERT_NE(nullptr, myFactory->GetServerProxy());
				EXPECT_FLOAT_EQ(0.3f, myFactory->GetServerProxy()->GetUnitFrameInterval());
				EXPECT_EQ(1, myLog.CountContaining("Connection approved by server: 9 / 15"));
				// The first send carries command 320 with the slot and name.
				EXPECT_TRUE(myFactory->Send());
				QN_ReadMessage command(4096);
				ASSERT_TRUE(QN_Test::WaitFor([&] { return command.ReceiveFromConnection(*myHostSide) == QN_CONN_OK; }));
				u16 id = 0;
				u8 slot = 0;
				QC_Str<char16_t, 0> name;
				ASSERT_TRUE(command.ReadDelimiter(id) && command.ReadUChar(slot) && command.ReadLocString(name));
				EXPECT_EQ(320, id);
				EXPECT_EQ(15, slot);
				EXPECT_EQ(std::u16string(u"Joiner"), std::u16string(name.GetText()));
			}
			else
			{
				ASSERT_EQ(1u, myErrors.GetCount());
				EXPECT_EQ(3, PLCO_OptionList::GetCurrent(&myErrors)->myCode);
				EXPECT_EQ(nullptr, myFactory->GetServerProxy());
				// The approval is named as such, not as an unknown answer.
				EXPECT_EQ(++refusals, myLog.CountContaining("received an approval (CONN_APPROVED) that cannot be taken"));
				EXPECT_EQ(0, myLog.CountContaining("bogus"));
			}
			TearDown();
			PLCO_OptionList::Clear(&myErrors);
		}
	}

	TEST_F(TVNR_ServerFactoryTest, AHostThatNeverAnswersEndsTheJoinAtTheDeadline)
	{
		ConnectAndReadRequest();
		QI_Time::ourCurrentTime = 29.9f;
		EXPECT_TRUE(myFactory->Receive());
		QI_Time::ourCurrentTime = 30.1f;
		EXPECT_FALSE(myFactory->Receive());
		ASSERT_EQ(1u, myErrors.GetCount());
		EXPECT_EQ(5, PLCO_OptionList::GetCurrent(&myErrors)->myCode);
		EXPECT_EQ(1, myLog.CountContaining("connection to server failed (1)!"));
	}

	TEST_F(TVNR_ServerFactoryTest, ASecondConnectWhileConnectingFails)
	{
		ASSERT_TRUE(myFactory->Connect(&myParameters));
		EXPECT_FALSE(myFactory->Connect(&myParameters));
		EXPECT_EQ(1, myLog.CountContaining("TVNR_ServerFactory::Connect(): already connecting"));
		TVNR_ServerFactory idle(&myParameters, u"Idle", nullptr, &myErrors);
		EXPECT_TRUE(idle.Receive());
		EXPECT_TRUE(idle.Send());
		EXPECT_EQ(TVNR_ServerFactory::NO_CONNECT, idle.GetState());

		// A peer id asks for a negotiated connection, which needs the online
		// service: it fails before any attempt.
		TVNR_JoinParameters byPeer;
		byPeer.myPeerId = 5;
		TVNR_ServerFactory negotiated(&byPeer, u"Peer", nullptr, &myErrors);
		EXPECT_FALSE(negotiated.Connect(&byPeer));
		EXPECT_EQ(TVNR_ServerFactory::NO_CONNECT, negotiated.GetState());
		EXPECT_EQ(1, myLog.CountContaining("TVNR_ServerFactory::Connect(): messaging is bad"));
	}
}
