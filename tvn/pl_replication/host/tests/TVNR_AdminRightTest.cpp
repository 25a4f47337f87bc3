// The server-admin right of a client belongs to its connection in its slot:
// two clients behind one address (both on the loopback here) do not share
// it, and a client that leaves takes it along, so the next client in that
// slot starts without it.
#include "PLR_ReplicationTestSupport.h"

#include "PLR_Client.h"

using namespace PLR_Test;

namespace
{
	using TVNR_AdminRight = HostFixture;

	TEST_F(TVNR_AdminRight, TheRightIsKeyedOnTheConnectionAndSlotNotTheAddress)
	{
		StartHost();
		AddJoiner(u"Admin");
		AddJoiner(u"Other");
		ASSERT_TRUE(PumpUntil([&] { return myHost->GetNumClients() == 2; })) << myLog.Joined();
		const u8 admin = myClients[0]->myFactory->GetApproval().mySlot;
		const u8 other = myClients[1]->myFactory->GetApproval().mySlot;
		ASSERT_STREQ(myHost->GetClient(admin)->GetAddress(), myHost->GetClient(other)->GetAddress());

		myHost->SetSlotAdmin(true, admin);
		EXPECT_TRUE(myHost->IsSlotAdmin(admin));
		EXPECT_FALSE(myHost->IsSlotAdmin(other)) << "the same address gives no right";

		// A new match: the record of each slot takes the slot's right.
		ASSERT_TRUE(myHost->InitAllPlayers());
		EXPECT_EQ(1, myTable.myPlayers[admin].myAdminFlag);
		EXPECT_EQ(0, myTable.myPlayers[other].myAdminFlag);

		// The admin leaves; the next client that takes the slot has no right.
		myHost->RemoveClient(admin);
		myClients[0]->myFactory->Disconnect();
		myClients[0]->myFailedFlag = true;
		EXPECT_FALSE(myHost->IsSlotAdmin(admin));
		AddJoiner(u"Next");
		ASSERT_TRUE(PumpUntil([&] { return myHost->GetNumClients() == 2; })) << myLog.Joined();
		EXPECT_EQ(admin, myClients[2]->myFactory->GetApproval().mySlot);
		EXPECT_FALSE(myHost->IsSlotAdmin(admin));
		EXPECT_EQ(0, myTable.myPlayers[admin].myAdminFlag);
	}
}
