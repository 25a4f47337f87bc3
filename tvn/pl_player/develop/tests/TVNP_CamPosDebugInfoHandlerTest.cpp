// The map testers' camera position screen on the demo's in-game GUIs: made
// with the view's screens, storing the main camera's pose, stepping through
// the records with the filters, the description as stored in the list file,
// and the list file written and read back by the next session.
#include "PLP_PlayerViewTestSupport.h"

#include "TVNP_CamPosDebugInfoHandler.h"

#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "PLP_ViewWidgets.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	const char* const locListFile = "maps/harbor/grounded/CameraPosDebugInfo.zadiv";

	class TVNP_CamPosDebugInfoTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			std::error_code ignored;
			std::filesystem::remove_all("maps/harbor/grounded", ignored);
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
		}
		void TearDown() override
		{
			myView.reset();
			myManager.reset();
			std::error_code ignored;
			std::filesystem::remove_all("maps/harbor/grounded", ignored);
			PLP_PlayerViewTest::TearDown();
		}
		// A view with its screens; the screen's camera links replaced by a
		// camera of the test's own.
		TVNP_CamPosDebugInfoHandler& MakeScreen()
		{
			PLP_Player& view = LoadView(false);
			view.SetGuiManager(myManager.get());
			EXPECT_TRUE(view.SetUpGuis()) << myLog.Joined();
			TVNP_CamPosDebugInfoHandler* screen = view.GetCamPosDebugInfo();
			EXPECT_NE(screen, nullptr);
			return *screen;
		}
		// A screen of its own over the same GUI (the view's is dropped first),
		// with the test's camera.
		std::unique_ptr<TVNP_CamPosDebugInfoHandler> MakeOwnScreen()
		{
			TVNP_CamPosDebugInfoHandler::Links links;
			links.myGetCamera = [this](QC_Vector3f& aPosition, f32(&anAngles)[2]) {
				aPosition = myCameraPosition;
				anAngles[0] = myCameraAngles[0];
				anAngles[1] = myCameraAngles[1];
				return true;
			};
			links.mySetCamera = [this](const QC_Vector3f& aPosition, const f32(&anAngles)[2]) {
				myCameraPosition = aPosition;
				myCameraAngles[0] = anAngles[0];
				myCameraAngles[1] = anAngles[1];
				++myCameraMoves;
			};
			links.myMessageLine = [this](const char16_t* aLine) {
				QC_Str<char> line;
				QC_WideToUtf8(line, aLine);
				myMessages.push_back(line.GetText() ? line.GetText() : "");
			};
			return std::unique_ptr<TVNP_CamPosDebugInfoHandler>(TVNP_CamPosDebugInfoHandler::Create(myManager.get(),
				PlayerData(), "maps/harbor/grounded", std::move(links)));
		}
		QG_Gui* Gui() { return myManager->GetGuiById(s32(QC_HashString("CamPosDebugInfo"))); }
		template <typename T>
		T* Widget(const char* aName)
		{
			return Gui()->GetWidget<T>(aName, true);
		}
		bool Enabled(const char* aName)
		{
			return Gui()->GetBaseWidget(aName, true)->GetState() == QG_Widget::STATE_NORMAL;
		}
		std::string Status()
		{
			QC_Str<char> text;
			QC_WideToUtf8(text, Widget<QG_TextLabel>("myStatusText")->GetText());
			return text.GetText() ? text.GetText() : "";
		}
		// A click as the GUI reports it: a button when it goes down, a check
		// box when it comes up (after it changed its state).
		void Click(TVNP_CamPosDebugInfoHandler& aScreen, const char* aWidget)
		{
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = s32(QC_HashString(aWidget));
			event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			if (QG_CheckBox* box = Widget<QG_CheckBox>(aWidget))
				box->SetChecked(!box->IsChecked());
			else
				event.myFlags |= QG_Event::FLAG_BUTTON_DOWN;
			EXPECT_TRUE(aScreen.HandleEvent(event));
		}
		void Type(TVNP_CamPosDebugInfoHandler& aScreen, const char16_t* aText)
		{
			Widget<QG_TextInput>("myDescription")->SetText(aText);
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = s32(QC_HashString("myDescription"));
			event.myFlags = QG_Event::FLAG_CHANGE_NOTIFY;
			EXPECT_TRUE(aScreen.HandleEvent(event));
		}
		void StoreAt(TVNP_CamPosDebugInfoHandler& aScreen, f32 anX, f32 aZ)
		{
			myCameraPosition = QC_Vector3f(anX, 40.0f, aZ);
			myCameraAngles[0] = 0.5f;
			myCameraAngles[1] = anX / 100.0f;
			aScreen.AddCurrentPosition();
		}

		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		QC_Vector3f myCameraPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
		f32 myCameraAngles[2] = { 0.0f, 0.0f };
		s32 myCameraMoves = 0;
		std::vector<std::string> myMessages;
	};

	std::string locReadListFile(const char* aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}
}

// The view makes the screen with the others, bound to its GUI, reading its
// folder from the map data; no records: the report says 0 of 0 and closing
// writes no file.
TEST_F(TVNP_CamPosDebugInfoTest, TheViewMakesTheScreenAndAnEmptyListWritesNoFile)
{
	TVNP_CamPosDebugInfoHandler& screen = MakeScreen();
	EXPECT_EQ(screen.GetListFile(), locListFile);
	EXPECT_EQ(screen.GetRecordCount(), 0);
	screen.OnKeys(true, false);
	EXPECT_TRUE(Gui()->myActiveFlag);
	EXPECT_EQ(Status(), "Camera position 0 of 0");
	for (const char* control : { "myFirstButton", "myPreviousButton", "myNextButton", "myLastButton", "myDeleteButton",
			 "myFixedCheckBox", "myShowFixedCheckBox", "myShowUnfixedCheckBox" })
		EXPECT_FALSE(Enabled(control)) << control;
	screen.OnKeys(true, false);
	EXPECT_FALSE(Gui()->myActiveFlag);
	myView.reset();
	EXPECT_FALSE(std::filesystem::exists(locListFile));
}

// Storing positions, stepping through them, marking one fixed under the
// default filters (it disappears and the first visible one shows), showing
// fixed ones, deleting a fixed one; the camera moves to each record shown.
TEST_F(TVNP_CamPosDebugInfoTest, StoredPositionsAreSteppedFilteredAndDeleted)
{
	MakeScreen();
	myView.reset();
	std::unique_ptr<TVNP_CamPosDebugInfoHandler> screen = MakeOwnScreen();
	ASSERT_NE(screen, nullptr);

	StoreAt(*screen, 100.0f, 200.0f);
	EXPECT_TRUE(Gui()->myActiveFlag);
	EXPECT_EQ(myMessages, std::vector<std::string>{ "Camera position stored: describe what is wrong here." });
	EXPECT_EQ(Status(), "Camera position 1 of 1");
	// With one record every stepping button is off; an unfixed record
	// cannot be deleted.
	for (const char* control : { "myFirstButton", "myPreviousButton", "myNextButton", "myLastButton", "myDeleteButton" })
		EXPECT_FALSE(Enabled(control)) << control;
	StoreAt(*screen, 300.0f, 400.0f);
	StoreAt(*screen, 500.0f, 600.0f);
	EXPECT_EQ(screen->GetCurrentIndex(), 2);
	EXPECT_EQ(Status(), "Camera position 3 of 3");
	EXPECT_STREQ(screen->GetRecordValue(1, "myPos.myX"), "300.000000");
	EXPECT_STREQ(screen->GetRecordValue(1, "myOri.z"), "3.000000");

	Click(*screen, "myFirstButton");
	EXPECT_EQ(screen->GetCurrentIndex(), 0);
	EXPECT_EQ(myCameraPosition.x, 100.0f);
	EXPECT_EQ(myCameraPosition.z, 200.0f);
	Click(*screen, "myNextButton");
	EXPECT_EQ(myCameraPosition.x, 300.0f);
	EXPECT_FLOAT_EQ(myCameraAngles[1], 3.0f);

	// Marking the second fixed hides it: the first visible record shows.
	Click(*screen, "myFixedCheckBox");
	EXPECT_STREQ(screen->GetRecordValue(1, "myConsideredToBeFixedFlag"), "1");
	EXPECT_EQ(screen->GetVisibleCount(), 2);
	EXPECT_EQ(screen->GetCurrentIndex(), 0);
	EXPECT_EQ(myCameraPosition.x, 100.0f);
	EXPECT_EQ(Status(), "Camera position 1 of 2");

	// Fixed ones shown too: the fixed record can be reached and deleted.
	Click(*screen, "myShowFixedCheckBox");
	EXPECT_EQ(screen->GetVisibleCount(), 3);
	Click(*screen, "myNextButton");
	EXPECT_EQ(myCameraPosition.x, 300.0f);
	EXPECT_TRUE(Enabled("myDeleteButton"));
	Click(*screen, "myDeleteButton");
	EXPECT_EQ(screen->GetRecordCount(), 2);
	EXPECT_EQ(screen->GetCurrentIndex(), 0);
	EXPECT_EQ(myCameraPosition.x, 100.0f);
	Click(*screen, "myLastButton");
	EXPECT_EQ(myCameraPosition.x, 500.0f);
	EXPECT_FALSE(Enabled("myNextButton"));
	EXPECT_TRUE(Enabled("myPreviousButton"));
}

// The keypad's keys also type their signs, queued for the frame's GUI pass:
// the plus that stores a position does not reach the description box the
// store gives the focus to, and the letters typed next do.
TEST_F(TVNP_CamPosDebugInfoTest, TheKeypadsSignsTypeNothingIntoTheDescription)
{
	MakeScreen();
	myView.reset();
	std::unique_ptr<TVNP_CamPosDebugInfoHandler> screen = MakeOwnScreen();
	ASSERT_NE(screen, nullptr);
	const auto description = [this]() {
		QC_Str<char> text;
		QC_WideToUtf8(text, Widget<QG_TextInput>("myDescription")->GetText());
		return std::string(text.GetText() ? text.GetText() : "");
	};
	myManager->AddKey('-');
	screen->OnKeys(true, false);
	(void)myManager->Update(nullptr, false);
	ASSERT_TRUE(Gui()->myActiveFlag);
	myManager->AddKey('+');
	screen->OnKeys(false, true);
	(void)myManager->Update(nullptr, false);
	EXPECT_EQ(Status(), "Camera position 1 of 1");
	ASSERT_TRUE(screen->IsEditingDescription());
	EXPECT_EQ(description().find('+'), std::string::npos) << description();
	for (s32 key : { 'a', '+', 'b' })
		myManager->AddKey(key);
	(void)myManager->Update(nullptr, false);
	EXPECT_NE(description().find("a+b"), std::string::npos) << description();
}

// The description is kept on one line of the list file ("\n" for a line
// break, two backslashes for "//"), committed when the record changes; the
// list file written on leaving reads back in the next session with its
// records, flags and descriptions.
TEST_F(TVNP_CamPosDebugInfoTest, TheListFileKeepsDescriptionsAndReadsBackInTheNextSession)
{
	MakeScreen();
	myView.reset();
	{
		std::unique_ptr<TVNP_CamPosDebugInfoHandler> screen = MakeOwnScreen();
		ASSERT_NE(screen, nullptr);
		StoreAt(*screen, 10.0f, 20.0f);
		Type(*screen, u"tree floats\nsee http://docs");
		StoreAt(*screen, 30.0f, 40.0f);
		EXPECT_STREQ(screen->GetRecordValue(0, "myDescription"), "tree floats\\nsee http:\\\\docs");
		EXPECT_STREQ(screen->GetRecordValue(1, "myDescription"), " ");
		Click(*screen, "myFixedCheckBox");
	}
	ASSERT_TRUE(std::filesystem::exists(locListFile));
	const std::string text = locReadListFile(locListFile);
	EXPECT_NE(text.find("INCLUDE types/camposdebuginfo.zadiv"), std::string::npos) << text;

	std::unique_ptr<TVNP_CamPosDebugInfoHandler> again = MakeOwnScreen();
	ASSERT_NE(again, nullptr) << myLog.Joined();
	ASSERT_EQ(again->GetRecordCount(), 2) << text;
	EXPECT_STREQ(again->GetRecordValue(0, "myDescription"), "tree floats\\nsee http:\\\\docs");
	EXPECT_STREQ(again->GetRecordValue(1, "myConsideredToBeFixedFlag"), "1");
	EXPECT_STREQ(again->GetRecordValue(1, "myPos.myZ"), "40.000000");
	// Only the unfixed record is visible; a new one gets a fresh name.
	EXPECT_EQ(again->GetVisibleCount(), 1);
	StoreAt(*again, 50.0f, 60.0f);
	EXPECT_EQ(again->GetRecordCount(), 3);
}
