// The tutorial overlay on the demo's "TutorialHelper" GUI with a small test
// mission's texts: its elements, its message and the lesson buttons as the
// game hears them, Finish unpausing before it leaves the match.
#include "TVNP_TutorialHelperHandler.h"

#include "TVNP_GuidanceTestSupport.h"

#include "QG_TextLabel.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
	const char* const locWidgets[] = { "myPlate_MoveForward", "myPlate_MoveBackward", "myPlate_MoveLeft", "myPlate_MoveRight",
		"myPlate_PanUp", "myPlate_PanDown", "myPlate_PanLeft", "myPlate_PanRight", "myPlate_Message", "myText_Message",
		"myButton_Restart", "myButton_Skip", "myButton_Next", "myButton_Finish" };

	class TVNP_TutorialHelperHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myGuis.IsLoaded()) << myLog.Joined();
			myMission = TVNP_GuidanceTestMission::Read();
			ASSERT_NE(myMission.get(), nullptr) << myLog.Joined();
			TVNP_TutorialHelperHandler::Links links;
			links.myPlayerAction = [this](u32 anAction) { myCalls.push_back("PlayerAction " + std::to_string(anAction)); };
			links.mySetPauseState = [this](bool aPausedFlag) {
				myCalls.push_back(std::string("SetPauseState ") + (aPausedFlag ? "1" : "0") +
					(myGuis.IsActive("TutorialHelper") ? " (tutorial shown)" : ""));
			};
			links.myExitGame = [this]() { myCalls.push_back("ExitGame"); };
			links.myArmMenuDelay = [this]() { myCalls.push_back("ArmMenuDelay"); };
			links.myLocStrings = [this]() { return myStringsFlag ? Ice::GetMember(myMission.get(), "mySinglePlayerMissionStats.myLocStrings", Ice::FAIL_SILENT) : nullptr; };
			links.myPointerBusy = [this]() { return myBusyFlag; };
			links.myCancelWorldMouseInput = [this]() { ++myCancels; };
			myTutorial = std::make_unique<TVNP_TutorialHelperHandler>(myGuis.GetManager(), std::move(links));
			ASSERT_TRUE(myGuis.Activate("TutorialHelper")) << myLog.Joined();
		}
		void TearDown() override { myTutorial.reset(); }
		std::vector<s32> States()
		{
			std::vector<s32> states;
			for (const char* widget : locWidgets)
				states.push_back(myGuis.Widget("TutorialHelper", widget)->GetState());
			return states;
		}
		void Press(const char* aWidget)
		{
			QG_Event event = TVNP_PressOn(myGuis.Widget("TutorialHelper", aWidget));
			ASSERT_TRUE(myTutorial->HandleEvent(event));
		}

		LogCapture myLog;
		TVNP_MessagesGuis myGuis;
		std::unique_ptr<Ice, void (*)(Ice*)> myMission{ nullptr, &Ice::Delete };
		std::unique_ptr<TVNP_TutorialHelperHandler> myTutorial;
		std::vector<std::string> myCalls;
		bool myStringsFlag = true;
		bool myBusyFlag = false;
		s32 myCancels = 0;
	};
}

// Each element shows its widgets (8 the message plate with its label);
// outside 0 to 12 nothing changes; HideAll hides all fourteen.
TEST_F(TVNP_TutorialHelperHandlerTest, EachElementShowsItsWidgetsAndHideAllHidesThem)
{
	const std::vector<s32> hidden(14, QG_Widget::STATE_HIDDEN);
	ASSERT_EQ(States(), hidden) << "the activation hides them";
	struct Case
	{
		s32 myElement;
		std::vector<s32> myShown;
	};
	const Case cases[] = { { 0, { 0 } }, { 7, { 7 } }, { 8, { 8, 9 } }, { 9, { 10 } }, { 12, { 13 } }, { 13, {} }, { -1, {} } };
	for (const Case& c : cases)
	{
		myTutorial->HideAll();
		myTutorial->ShowElement(c.myElement);
		std::vector<s32> expected = hidden;
		for (s32 index : c.myShown)
			expected[size_t(index)] = QG_Widget::STATE_NORMAL;
		EXPECT_EQ(States(), expected) << c.myElement;
	}
}

// The message is the test mission's text of its key; a mission without
// texts leaves it.
TEST_F(TVNP_TutorialHelperHandlerTest, TheMessageIsTheMissionsTextOfItsKey)
{
	const auto* message = dynamic_cast<QG_TextLabel*>(myGuis.Widget("TutorialHelper", "myText_Message"));
	myTutorial->SetMessage("myLessonMove");
	EXPECT_EQ(std::u16string(message->GetText()), u"Move the camera with the keys.");
	myStringsFlag = false;
	myTutorial->SetMessage("myLessonPan");
	EXPECT_EQ(std::u16string(message->GetText()), u"Move the camera with the keys.");
}

// Restart, Skip and Next are player actions 16, 17 and 18; Finish closes
// every GUI, unpauses the game, then leaves the match and arms the menu
// delay. While the in-world interface owns the pointer nothing is taken.
TEST_F(TVNP_TutorialHelperHandlerTest, TheLessonButtonsReachTheGameAndFinishUnpausesBeforeLeaving)
{
	myBusyFlag = true;
	Press("myButton_Next");
	EXPECT_TRUE(myCalls.empty());
	EXPECT_EQ(myCancels, 0);
	myBusyFlag = false;
	for (const char* button : { "myButton_Restart", "myButton_Skip", "myButton_Next", "myPlate_Message" })
		Press(button);
	EXPECT_EQ(myCancels, 4);
	EXPECT_EQ(myCalls, (std::vector<std::string>{ "PlayerAction 16", "PlayerAction 17", "PlayerAction 18" }));
	myCalls.clear();
	Press("myButton_Finish");
	EXPECT_EQ(myCalls, (std::vector<std::string>{ "SetPauseState 0", "ExitGame", "ArmMenuDelay" }));
	EXPECT_FALSE(myGuis.IsActive("TutorialHelper"));
}
