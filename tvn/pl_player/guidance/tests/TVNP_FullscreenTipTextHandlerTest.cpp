// The full-screen tip page on the demo's "FullscreenTipText" GUI with the
// test mission's tips: the page of a tip, a tip the mission lacks, the
// view's pause with and without the objective browser, and the check box
// that switches help tips off.
#include "TVNP_FullscreenTipTextHandler.h"

#include "TVNP_GuidanceTestSupport.h"

#include "PLCO_GameOptions.h"
#include "QC_Hash.h"
#include "QG_CheckBox.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
	class TVNP_FullscreenTipTextHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myGuis.IsLoaded()) << myLog.Joined();
			myMission = TVNP_GuidanceTestMission::Read();
			ASSERT_NE(myMission.get(), nullptr) << myLog.Joined();
			TVNP_FullscreenTipTextHandler::Links links;
			links.myTipTexts = [this]() { return Ice::GetMember(myMission.get(), "mySinglePlayerMissionStats.myTipTexts", Ice::FAIL_SILENT); };
			links.myOptions = [this]() { return &myOptions; };
			links.mySaveOptions = [this]() { myCalls.push_back("save options"); };
			links.myObjectiveBrowserActive = [this]() { return myBrowserFlag; };
			links.myFreeCursor = [this]() { myCalls.push_back("free cursor"); };
			links.myStartViewPause = [this]() { myCalls.push_back("pause view"); };
			links.myEndViewPause = [this]() { myCalls.push_back("end pause"); };
			links.myClearModesAndCloseMenus = [this]() { myCalls.push_back("close menus"); };
			links.myHideHelpBox = [this]() { myCalls.push_back("hide help box"); };
			myPage = std::make_unique<TVNP_FullscreenTipTextHandler>(myGuis.GetManager(), std::move(links));
		}
		void TearDown() override { myPage.reset(); }
		std::u16string Heading()
		{
			const auto* heading = dynamic_cast<QG_TextLabel*>(myGuis.Widget("FullscreenTipText", "myText_Heading"));
			return heading->GetText() ? heading->GetText() : u"";
		}
		QG_TextList* Text() { return dynamic_cast<QG_TextList*>(myGuis.Widget("FullscreenTipText", "myTextList_Text")); }

		LogCapture myLog;
		TVNP_MessagesGuis myGuis;
		std::unique_ptr<Ice, void (*)(Ice*)> myMission{ nullptr, &Ice::Delete };
		std::unique_ptr<TVNP_FullscreenTipTextHandler> myPage;
		PLCO_GameOptions myOptions;
		std::vector<std::string> myCalls;
		bool myBrowserFlag = false;
	};
}

// A tip fills the page; a tip the mission lacks reports false and leaves
// the page as it was.
TEST_F(TVNP_FullscreenTipTextHandlerTest, ATipFillsThePageAndAMissingOneLeavesIt)
{
	ASSERT_TRUE(myPage->ShowTip(QC_HashString("myFirstTip")));
	ASSERT_TRUE(myGuis.Activate("FullscreenTipText")) << myLog.Joined();
	EXPECT_EQ(myCalls, (std::vector<std::string>{ "free cursor", "pause view", "close menus", "hide help box" }));
	EXPECT_EQ(Heading(), u"Orders");
	ASSERT_EQ(Text()->GetItemCount(), 1);
	QC_Str<char16_t> line;
	ASSERT_TRUE(Text()->GetItemText(0, line));
	EXPECT_EQ(std::u16string(line.GetText()), u"Right click gives an order.");

	EXPECT_FALSE(myPage->ShowTip(QC_HashString("myThirdTip")));
	EXPECT_EQ(Heading(), u"Orders");
	EXPECT_EQ(Text()->GetItemCount(), 1);

	ASSERT_TRUE(myPage->ShowTip(QC_HashString("mySecondTip")));
	EXPECT_EQ(Heading(), u"Cover");
	ASSERT_EQ(Text()->GetItemCount(), 1);
}

// Over the objective browser the page neither pauses the view again nor
// ends the pause when it closes; on its own it does both.
TEST_F(TVNP_FullscreenTipTextHandlerTest, OverTheObjectiveBrowserThePausePassesUntouched)
{
	const s32 gui = s32(QC_HashString("FullscreenTipText"));
	for (bool browserFlag : { true, false })
	{
		myBrowserFlag = browserFlag;
		myCalls.clear();
		ASSERT_TRUE(myGuis.Activate("FullscreenTipText")) << myLog.Joined();
		ASSERT_TRUE(myGuis.GetManager()->DeactivateGui(gui));
		const bool pausedFlag = std::find(myCalls.begin(), myCalls.end(), "pause view") != myCalls.end();
		const bool endedFlag = std::find(myCalls.begin(), myCalls.end(), "end pause") != myCalls.end();
		EXPECT_EQ(pausedFlag, !browserFlag);
		EXPECT_EQ(endedFlag, !browserFlag);
	}
}

// The check box shows the profile's switch and writes it back.
TEST_F(TVNP_FullscreenTipTextHandlerTest, TheCheckBoxSwitchesHelpTipsOffInTheProfile)
{
	myOptions.myDisableHelpTipsFlag = true;
	ASSERT_TRUE(myGuis.Activate("FullscreenTipText")) << myLog.Joined();
	auto* box = dynamic_cast<QG_CheckBox*>(myGuis.Widget("FullscreenTipText", "myCheck_DisableToolTips"));
	ASSERT_NE(box, nullptr);
	EXPECT_TRUE(box->IsChecked());
	box->SetChecked(false);
	QG_Event event = TVNP_PressOn(box);
	ASSERT_TRUE(myPage->HandleEvent(event));
	EXPECT_FALSE(myOptions.myDisableHelpTipsFlag);
	EXPECT_EQ(myCalls.back(), "save options");
}
