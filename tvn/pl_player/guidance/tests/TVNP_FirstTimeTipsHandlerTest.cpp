// The first-time tips on the demo's "FirstTimeTips" GUI with the test
// mission's settings and a stepped clock: each tip once in a network match,
// its flag saved in the profile's options file; none in single player or
// with help tips off; arming from a later tip.
#include "TVNP_FirstTimeTipsHandler.h"

#include "TVNP_GuidanceTestSupport.h"

#include "PLCO_GameOptions.h"
#include "QF_TestSupport.h"
#include "QG_TextLabel.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class TVNP_FirstTimeTipsHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myGuis.IsLoaded()) << myLog.Joined();
			myMission = TVNP_GuidanceTestMission::Read();
			ASSERT_NE(myMission.get(), nullptr) << myLog.Joined();
			myOptionsFile = myFolder.Join("first_time_tips_options.txt");
			QI_Time::ourCurrentTime = 10.0f;
			Make();
		}
		void TearDown() override
		{
			myTips.reset();
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		void Make()
		{
			myTips.reset();
			(void)myGuis.GetManager()->DeactivateAllGuis();
			TVNP_FirstTimeTipsHandler::Links links;
			links.mySinglePlayer = [this]() { return mySingleFlag; };
			links.myOptions = [this]() { return &myOptions; };
			links.mySaveOptions = [this]() { ASSERT_TRUE(myOptions.Save(myOptionsFile.c_str())); };
			links.mySettings = [this]() { return Ice::GetMember(myMission.get(), "myFirstTimeTips", Ice::FAIL_SILENT); };
			links.myTacticalAidPoints = [this]() { return myPoints; };
			myTips = std::make_unique<TVNP_FirstTimeTipsHandler>(myGuis.GetManager(), std::move(links));
			ASSERT_TRUE(myGuis.Activate("FirstTimeTips")) << myLog.Joined();
		}
		// Steps the clock a second at a time for aSeconds; the tip texts
		// shown, each once, in their order.
		void Run(s32 aSeconds)
		{
			const auto* label = dynamic_cast<QG_TextLabel*>(myGuis.Widget("FirstTimeTips", "myText_TipText"));
			for (s32 i = 0; i < aSeconds; ++i)
			{
				TVNP_StepClock(1.0f);
				ASSERT_TRUE(myTips->Update());
				const bool shownFlag = label->GetState() == QG_Widget::STATE_NORMAL;
				const std::u16string text = label->GetText() ? label->GetText() : u"";
				if (shownFlag && (myShown.empty() || myShown.back() != text || !myWasShownFlag))
					myShown.push_back(text);
				myWasShownFlag = shownFlag;
			}
		}
		// The flags the options file holds.
		std::vector<bool> SavedFlags()
		{
			PLCO_GameOptions loaded;
			if (!loaded.Load(myOptionsFile.c_str()))
				return {};
			return { loaded.myDisableFirstTimeTipFlags[0], loaded.myDisableFirstTimeTipFlags[1], loaded.myDisableFirstTimeTipFlags[2],
				loaded.myDisableFirstTimeTipFlags[3] };
		}

		// The tests run side by side: each its own options file.
		QF_TestFolder myFolder;
		LogCapture myLog;
		TVNP_MessagesGuis myGuis;
		std::unique_ptr<Ice, void (*)(Ice*)> myMission{ nullptr, &Ice::Delete };
		std::unique_ptr<TVNP_FirstTimeTipsHandler> myTips;
		PLCO_GameOptions myOptions;
		std::string myOptionsFile;
		std::vector<std::u16string> myShown;
		bool myWasShownFlag = false;
		bool mySingleFlag = false;
		f32 myPoints = 0.0f;
	};
}

// Each tip shows once, one at a time, and its flag reaches the options
// file; a second match with the same profile shows none.
TEST_F(TVNP_FirstTimeTipsHandlerTest, EachTipShowsOnceInANetworkMatchAndItsFlagIsSaved)
{
	myTips->Arm(0);
	Run(30);
	myPoints = 150.0f;
	Run(60);
	const std::vector<std::u16string> all = { u"Move the camera.", u"Deploy units.", u"Drop a tactical aid.", u"Give an order." };
	EXPECT_EQ(myShown, all);
	EXPECT_EQ(SavedFlags(), (std::vector<bool>{ true, true, true, true }));
	EXPECT_FALSE(myTips->IsShowing());

	myShown.clear();
	Make();
	myTips->Arm(0);
	myTips->Arm(1);
	Run(60);
	EXPECT_TRUE(myShown.empty());
}

// Neither in single player nor with help tips off does a tip show; help
// tips off sets no flag either.
TEST_F(TVNP_FirstTimeTipsHandlerTest, NoTipShowsInSinglePlayerOrWithHelpTipsOff)
{
	for (bool singleFlag : { true, false })
	{
		mySingleFlag = singleFlag;
		myOptions.myDisableHelpTipsFlag = !singleFlag;
		myPoints = 500.0f;
		Make();
		myTips->Arm(0);
		Run(60);
		EXPECT_TRUE(myShown.empty()) << singleFlag;
	}
	EXPECT_EQ(std::vector<bool>(std::begin(myOptions.myDisableFirstTimeTipFlags), std::end(myOptions.myDisableFirstTimeTipFlags)),
		(std::vector<bool>{ false, false, false, false }));
	EXPECT_FALSE(std::filesystem::exists(myOptionsFile));
}

// Arming from tip 2 leaves 0 and 1 unarmed; outside 0 to 2 nothing is
// armed and outside 0 to 3 nothing shows.
TEST_F(TVNP_FirstTimeTipsHandlerTest, ArmingFromALaterTipLeavesTheEarlierOnesAndOtherTipsChangeNothing)
{
	myTips->Arm(2);
	EXPECT_EQ(myTips->GetArmTime(0), 0.0f);
	EXPECT_EQ(myTips->GetArmTime(1), 0.0f);
	EXPECT_FLOAT_EQ(myTips->GetArmTime(2), 50.0f);
	myTips->Arm(3);
	myTips->Arm(-1);
	myTips->ShowTip(4);
	myTips->ShowTip(-1);
	EXPECT_FALSE(myTips->IsShowing());
	Run(45);
	EXPECT_EQ(myShown, (std::vector<std::u16string>{ u"Give an order." }));
}
