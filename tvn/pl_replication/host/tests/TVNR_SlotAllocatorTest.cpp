// The host's slot allocator: gang reservations, their expiry, gang members
// taking their reserved slots, and the refusals.
#include "PLR_ReplicationTestSupport.h"
#include "QVH_TrackableServer_StandIn.h"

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
		QVH_TrackableServer_StandIn* registration = QVH_TrackableServer_StandIn::Create();
		EXPECT_FALSE(registration->RequestReservation(500, 703, gang));
		myHost->ListenAll();
		myHost->ListenAll();
		EXPECT_TRUE(registration->RequestReservation(500, 703, gang));
		EXPECT_EQ(3u, myHost->GetNumGangReservations());
		myHost.reset();
		EXPECT_FALSE(registration->RequestReservation(500, 704, gang));
		QVH_TrackableServer_StandIn::Destroy();
	}
}
