// The host's slot allocator: gang reservations, their expiry, gang members
// taking their reserved slots, and the refusals.
#include "PLR_ReplicationTestSupport.h"
#include "PLR_RegistrationMessages.h"
#include "QN_Message.h"
#include "QVH_OnlineSettings.h"
// The test service of the online client, from its library's tests.
#include "../../../../framework/qvornhold/tests/QVH_TestService.h"

using namespace PLR_Test;

namespace
{
	using TVNR_SlotAllocator = HostFixture;

	TEST_F(TVNR_SlotAllocator, AGangGetsTheFirstFreeSlotsAndItsMembersTakeThemWithTheGangId)
	{
		StartHost();
		u8 slot = 16;
		u32 gang = 0;
		ASSERT_TRUE(myHost->PrivGetFreeSlot(slot, 3, gang));
		EXPECT_EQ(0, slot);
		EXPECT_NE(0u, gang);
		EXPECT_EQ(3u, myHost->GetNumGangReservations());
		EXPECT_EQ(3, myLog.CountContaining("Preallocating gang"));

		// A member with the gang id gets a reserved slot; the id is spent.
		u32 memberGang = gang;
		ASSERT_TRUE(myHost->PrivGetFreeSlot(slot, 0, memberGang));
		EXPECT_EQ(0, slot);
		EXPECT_EQ(0u, memberGang);
		u32 unknown = gang + 1;
		EXPECT_FALSE(myHost->PrivGetFreeSlot(slot, 0, unknown));
		EXPECT_EQ(16, slot);
		EXPECT_EQ(1, myLog.CountContaining("Client tried to connect as gangmember but no such gang allocated."));

		// The rest expire after 60 seconds.
		myClock.Advance(60001);
		u32 late = gang;
		EXPECT_FALSE(myHost->PrivGetFreeSlot(slot, 0, late));
		EXPECT_EQ(0u, myHost->GetNumGangReservations());
		EXPECT_EQ(2, myLog.CountContaining("Removing unused gang"));
	}

	// Free slots minus the reservations must cover the request, and more
	// than 8 is a protocol error.
	TEST_F(TVNR_SlotAllocator, RequestsBeyondTheSlotsLeftAreRefused)
	{
		StartHost();
		u8 slot = 16;
		u32 gang = 0;
		EXPECT_FALSE(myHost->PrivGetFreeSlot(slot, 9, gang));
		EXPECT_EQ(1, myLog.CountContaining("protocol error."));
		ASSERT_TRUE(myHost->PrivGetFreeSlot(slot, 8, gang));
		// 8 slots are free and 8 reserved: nothing is left for anyone.
		u32 other = 0;
		EXPECT_FALSE(myHost->PrivGetFreeSlot(slot, 1, other));
		EXPECT_EQ(16, slot);
		EXPECT_EQ(0u, other);
		myClock.Advance(60001);
		EXPECT_TRUE(myHost->PrivGetFreeSlot(slot, 1, other));
		EXPECT_EQ(0, slot);
	}

	TEST_F(TVNR_SlotAllocator, GangIdsAreNonZeroAndDistinct)
	{
		StartHost();
		std::set<u32> ids;
		for (int i = 0; i < 8; ++i)
		{
			u8 slot = 16;
			u32 gang = 0;
			ASSERT_TRUE(myHost->PrivGetFreeSlot(slot, 1, gang));
			EXPECT_NE(0u, gang);
			ids.insert(gang);
		}
		EXPECT_EQ(8u, ids.size());
	}

	TEST_F(TVNR_SlotAllocator, AnInvitationReservesASlotOnlyForAnInviterWhoPlaysHere)
	{
		StartHost();
		myTable.myPlayers[2].myProfileId = 500;
		myTable.myPlayers[3].myProfileId = 600;
		u32 gang = 0;
		EXPECT_TRUE(myHost->ReserveSlot(500, 700, gang));
		EXPECT_NE(0u, gang);
		EXPECT_TRUE(myHost->ReserveSlot(-1, 701, gang));
		EXPECT_FALSE(myHost->ReserveSlot(500, 600, gang));
		EXPECT_EQ(1, myLog.CountContaining("Client 500 tried to invite player 600 that is already playing on this server. Ignoring."));
		EXPECT_FALSE(myHost->ReserveSlot(999, 702, gang));
		EXPECT_EQ(1, myLog.CountContaining("Inviter 999 tried to invite invitee 702, but inviter is not on this server."));
		EXPECT_EQ(2u, myHost->GetNumGangReservations());

		// Invitations reach the host through the hosting registration once
		// the frame has joined its callbacks.
		// The service's reservation (150): the invitee's profile id, a byte,
		// the inviter; a queue spot is offered as (-1, its queue id).
		ASSERT_TRUE(QVH_TrackableServer::Create());
		QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		auto reserve = [&](s32 anInvitee, s32 anInviter) {
			EXPECT_TRUE(PLR_ServiceMessage(*registration, 150, [&](QN_WriteMessage& aFields) {
				aFields.WriteInt(anInvitee);
				aFields.WriteUChar(0);
				aFields.WriteInt(anInviter);
			}));
		};
		reserve(703, 500);
		EXPECT_EQ(2u, myHost->GetNumGangReservations());
		myHost->ListenAll();
		myHost->ListenAll();
		reserve(703, 500);
		EXPECT_EQ(3u, myHost->GetNumGangReservations());
		u32 result = 0;
		EXPECT_TRUE(myHost->HandleMessagingConnectionRequest(-1, 9, result));
		EXPECT_NE(0u, result) << "a queue spot needs no inviter";
		EXPECT_EQ(4u, myHost->GetNumGangReservations());
		const QVH_TrackableServer::Callbacks* callbacks = myHost.get();
		EXPECT_TRUE(registration->HasCallbacks(callbacks));
		myHost.reset();
		EXPECT_FALSE(registration->HasCallbacks(callbacks)) << "the factory leaves the registration when it goes";
		QVH_TrackableServer::Destroy();
	}
}

namespace
{
	// Against the test service's hosting role: the host's factory answers
	// every match request false and still reserves the slot that the
	// service asks for afterwards.
	TEST_F(TVNR_SlotAllocator, TheServicesReservationArrivesAfterItsMatchRequests)
	{
		StartHost();
		myTable.myPlayers[2].myProfileId = 500;
		QVH_TestService service;
		// The online client's packets carry no type tags.
		const bool typeChecking = QN_Message::GetTypeChecking();
		QN_Message::SetTypeChecking(false);
		QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
		const QVH_OnlineSettings saved = settings;
		settings.myPrimaryHost.Assign("127.0.0.1");
		settings.myBackupHost.Assign("127.0.0.1");
		settings.myPort = service.GetPort();
		ASSERT_TRUE(QVH_TrackableServer::Create());
		QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		registration->SetServerKey(settings.myServerKeyText.GetText());
		registration->ServerStarted(QVH_ServerStartupVariables());
		auto frame = [&] {
			myHost->ListenAll();
			EXPECT_TRUE(registration->Update());
		};
		ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [&] { return registration->IsRegistered(); }));
		service.Must(R"({"op": "hosting_send", "client": 1, "messages": [{"number": 227, "map": 7, "flag": true}, )"
					 R"({"number": 155, "values": [1, 2, 3]}, {"number": 150, "profile": 703, "value": 500}]})");
		std::string answer;
		ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [&] {
			const std::string count = QVH_TestService::Field(service.Request(R"({"op": "count", "client": 1})"), "messages");
			for (int i = 0; !count.empty() && i < std::stoi(count); ++i)
			{
				answer = service.Request(R"({"op": "message", "client": 1, "index": )" + std::to_string(i) + "}");
				if (QVH_TestService::Field(answer, "number") == "151")
					return true;
			}
			return false;
		}));
		EXPECT_EQ(QVH_TestService::Field(answer, "profile"), "703") << answer;
		EXPECT_NE(QVH_TestService::Field(answer, "result"), "0") << "a slot was reserved";
		EXPECT_EQ(1u, myHost->GetNumGangReservations()) << "one reservation";
		EXPECT_TRUE(registration->HasCallbacks(myHost.get()));
		QVH_TrackableServer::Destroy();
		settings = saved;
		QN_Message::SetTypeChecking(typeChecking);
	}
}
