// The profile pop-up on its medals page drawn on GL (headless, llvmpipe)
// over the demo's GUIs, skin, online texts and decoration pictures: a
// player with medals at every level and star count, his clan's medals below.
// With TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "TVNVORN_OnlineGlTest.h"

#include "TVNVORN_ProfileMedalsScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestMessages.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	// Keeps what the services are given by reference or address, the two outgoing messages and the
	// own profile, as members, so that they outlive the services.
	class TVNVORN_ProfileGlTest : public TVNVORN_OnlineGlTest
	{
	protected:
		void TearDown() override
		{
			// Both services go before the stage closes, in the reverse of the order the test
			// creates them.
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			CloseStage();
		}

		QVH_Test::BareValues myBare;
		QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
		QN_WriteMessage myTrackerOut{QVH_Test::CAPACITY};
		QVH_Profile myOwn;
	};
} // namespace

TEST_F(TVNVORN_ProfileGlTest, TheMedalsPageIsDrawn)
{
	ASSERT_NO_FATAL_FAILURE(OpenStage({"gui/online_profile.ice", "gui/online_guestbook.ice"}));
	ASSERT_NO_FATAL_FAILURE(LoadTexts());

	myOwn.myName.Assign(u"Sturmvogel");
	myOwn.myProfileId = 7001;
	ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
	ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
	QVH_Profile player;
	player.myName.Assign(u"Brid");
	player.myProfileId = 88;
	player.myClanId = 45;
	player.myRank = 6;
	player.myOnlineStatus = 1;
	QVH_Messaging::GetInstance()->AddProfileToCache(player);
	auto popUp = std::make_unique<TVNVORN_ProfilePopUpScreenHandler>(myManager.get(), nullptr, myTexts, myTexts);
	ASSERT_TRUE(myManager->ActivateGui(popUp->GetGuiId(), QG_Event::NoGuiId())) << myLog.Joined();
	popUp->DisplayProfile(88);
	QVH_IDecorationListener::DecorationList medals;
	medals.myId = 88;
	// Nineteen pairs: the first value runs 0 to 3 over and over, the second goes up by one every
	// four entries and stays 0 where the first is 0. Entry 5 is {1, 1}, entry 15 is {3, 3} and
	// entry 18 is {2, 0}.
	for (u8 n = 0; n < 19; ++n)
		medals.myEntries.push_back({u8(n % 4), u8(n % 4 == 0 ? 0 : n / 4 % 4)});
	QVH_IDecorationListener::DecorationList clan;
	clan.myId = 45;
	// The first value falls while the second rises, {3, 0} to {0, 3}, and entries 4 to 7 repeat
	// the first four.
	for (u8 n = 0; n < 8; ++n)
		clan.myEntries.push_back({u8(3 - n % 4), u8(n % 4)});
	popUp->GetMedalsPage()->ReceiveClanMedals(clan);
	popUp->GetMedalsPage()->ReceivePlayerMedals(medals);
	QVH_IPlayerLadderListener::Page ladder;
	// The display's ladder request, the first the tracker sent.
	const std::vector<u8> sent = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myTrackerOut));
	// Guards the reads up to byte 17 below.
	ASSERT_GE(sent.size(), 18u);
	// The request id is put together from bytes 14 to 17, lowest first, so that the laid-in answer
	// matches what was asked. The top byte is widened to u32 before its shift, which keeps it out
	// of an int's sign bit.
	ladder.myRequestId = sent[14] | (sent[15] << 8) | (sent[16] << 16) | (u32(sent[17]) << 24);
	ladder.myFirstPlace = 12;
	ladder.myEntries.resize(1);
	ladder.myEntries[0].myProfile.myProfileId = 88;
	popUp->ReceivePlayerLadder(ladder);
	QVH_ProfileEditableVariablesProtocol::Editables editables;
	editables.myMotto.Assign(u"Hold the line");
	editables.myHomepage.Assign(u"example.org/brid");
	popUp->ReceiveProfileEditables(editables);
	EXPECT_TRUE(popUp->Update());
	EXPECT_FALSE(popUp->GetMedalsPage()->IsHidden());

	// More than a quarter of 640 by 480, that is over 76800 pixels, has to be lit.
	EXPECT_GT(Lit(Drawn("online_profile_medals")), 640 * 480 / 4);

	// The pop-up goes while the manager and both services still exist; TearDown ends those
	// afterwards.
	popUp.reset();
}
