// The button in a GUI: presses and releases told to the script layer, the
// target GUI and the close-on-click flag, the escape flag, the disabled
// look.
#include "LogCapture.h"
#include "QG_Button.h"
#include "QG_TestSupport.h"

#include <algorithm>

namespace
{
	const char* const BUTTON_GUIS = R"(INCLUDE types/gui.zadiv
GuiFile myGuiFile
{
	mySkinFile gui/skins/test.zadiv
	myGuis
	{
		Gui Menu
		{
			myName Menu
			myWidgets
			{
				PLP_Button Go
				{
					myXPos 100
					myYPos 100
					myWidth 200
					myHeight 50
					myTargetGui Dialog
					myCloseGuiOnClickFlag TRUE
				}
				PLP_Button Idle
				{
					myXPos 100
					myYPos 300
					myWidth 200
					myHeight 50
				}
			}
		}
		Gui Dialog
		{
			myName Dialog
			myWidgets
			{
				PLP_Button Back
				{
					myXPos 400
					myYPos 400
					myWidth 100
					myHeight 50
					myCloseGuiOnClickFlag TRUE
					myHandleEscapeFlag TRUE
				}
			}
		}
	}
}
)";

	QG_TestLog* ourButtonLog = nullptr;

	void QG_ButtonTestCallback(const char* anEventName, QG_Gui*, s32 aWidgetId)
	{
		if (std::string(anEventName).rfind("OnButton", 0) != 0)
			return;
		const char* name = aWidgetId == s32(QC_HashString("Go")) ? "Go"
			: aWidgetId == s32(QC_HashString("Idle"))            ? "Idle"
																 : "Back";
		ourButtonLog->push_back(std::string(anEventName) + " " + name);
	}

	class QG_ButtonTest : public QG_GuiTestBase
	{
	protected:
		QG_ButtonTest()
		{
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			ourButtonLog = &myLog;
			QG_Widget::SetScriptCallback(&QG_ButtonTestCallback);
		}
		~QG_ButtonTest() override
		{
			QG_Widget::SetScriptCallback(nullptr);
			ourButtonLog = nullptr;
		}

		QG_FixtureFolder myFixture;
		QG_TestLog myLog;
	};
}

TEST_F(QG_ButtonTest, PressesReleasesTargetsAndEscape)
{
	ASSERT_TRUE(myFixture.CompileSource("buttons", BUTTON_GUIS));
	QG_Manager manager(myFactory);
	ASSERT_TRUE(manager.LoadScript("buttons.ice", false));
	QG_LoggingHandler menu(&manager, "Menu", myLog);
	QG_LoggingHandler dialog(&manager, "Dialog", myLog);
	QG_ScriptedDevice device;
	ASSERT_TRUE(manager.ActivateGui(s32(QC_HashString("Menu")), QG_Event::NoGuiId()));
	struct Step
	{
		const char* myTitle;
		f32 myX, myY;
		bool myLeftFlag;
		bool myEscapeFlag;
	};
	const Step steps[] = {
		{"press Idle", 150, 325, true, false},
		{"release Idle", 150, 325, false, false},
		{"press Idle", 150, 325, true, false},
		{"release over Go", 150, 125, false, false},
		{"press Go", 150, 125, true, false},
		{"release", 150, 125, false, false},
		{"escape", 150, 125, false, true},
	};
	for (const Step& step : steps)
	{
		myLog.push_back(step.myTitle);
		device.Frame(step.myX, step.myY, step.myLeftFlag, false);
		if (step.myEscapeFlag)
			manager.AddKey(QG_Manager::TranslateKey(27));
		(void)manager.Update(&device, true);
	}
	// The handler's event lines aside: a release counts only over the
	// pressed button; Go closes its GUI and opens its target; the escape
	// nobody takes reaches Back, which closes the dialog.
	QG_TestLog calls;
	for (const std::string& line : myLog)
		if (line.find(" event ") == std::string::npos)
			calls.push_back(line);
	const QG_TestLog expected = {"Menu Activate", "press Idle", "OnButtonPressed Idle", "release Idle",
		"OnButtonReleased Idle", "press Idle", "OnButtonPressed Idle", "release over Go", "press Go",
		"OnButtonPressed Go", "Menu Deactivate", "Dialog Activate", "release", "escape", "Dialog Deactivate"};
	EXPECT_EQ(calls, expected) << testing::PrintToString(myLog);
	EXPECT_NE(std::find(myLog.begin(), myLog.end(), QG_TestFormat("Menu event %d flags 0x20043", s32(QC_HashString("Go")))),
		myLog.end());
}

// A disabled button draws its prefab with the colour masked by 0xFF7F7F7F
// and refuses the escape; with an image and no inset flag no prefab is drawn.
TEST_F(QG_ButtonTest, DisabledLookAndImages)
{
	QG_Button button(1, nullptr);
	button.myUpPrefab = 2;
	button.myInsidePrefab = 3;
	button.myHandleEscapeFlag = true;
	button.myCloseGuiOnClickFlag = true;
	button.SetSizeRaw(0.5f, 0.5f);
	button.SetState(QG_Widget::STATE_DISABLED);
	button.Draw();
	EXPECT_FALSE(button.OnEscape(nullptr));
	button.SetState(QG_Widget::STATE_NORMAL);
	button.myImage = 4;
	button.Draw();
	button.myImageInsetFlag = true;
	button.Draw();
	const QG_TestLog expected = {"prefab 2 0.0 0.0 512.0 384.0 0xff7f7f7f", "texture 4 0xffffffff",
		"prefab 2 0.0 0.0 512.0 384.0 0xffffffff", "texture 4 0xffffffff"};
	EXPECT_EQ(myDrawer.myLog, expected);
}

// Buttons made in code (the parts of lists and combo boxes): the prefab is
// the background and the up look, the rectangle is in authoring units, a
// null font draws no text, and the alignment names read "LEFT", "RIGHT" or
// centre, "TOP", "BOTTOM" or middle, in any case.
TEST_F(QG_ButtonTest, CodeMadeButtonsTakeTheirLooksFontAndAlignment)
{
	myDrawer.myFonts = {"Title"};
	QG_Button* button = QG_Button::Create(nullptr, 7, "MenuBack", 256.0f, 384.0f, 512.0f, 96.0f, "Title", "LEFT",
		"TOP", "CornerPlate", "DialogBack", true, QC_Str<char16_t>(u"tip"), QC_Str<char>("ref"));
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(button->GetId(), 7);
	EXPECT_EQ(button->myPrefab, 1);
	EXPECT_EQ(button->GetPrefab(QG_Button::LOOK_NORMAL), 1);
	EXPECT_EQ(button->GetPrefab(QG_Button::LOOK_HOVER), 2);
	EXPECT_EQ(button->GetPrefab(QG_Button::LOOK_SELECTED), 3);
	EXPECT_EQ(button->myFont, 1);
	EXPECT_FLOAT_EQ(button->myX, 0.25f);
	EXPECT_FLOAT_EQ(button->myY, 0.5f);
	EXPECT_FLOAT_EQ(button->GetWidth(), 0.5f);
	EXPECT_FLOAT_EQ(button->GetHeight(), 0.125f);
	EXPECT_TRUE(button->myIgnoreEventsFlag);
	EXPECT_EQ(std::u16string(button->myToolTip.GetText()), u"tip");
	EXPECT_STREQ(button->myToolTipRef.GetText(), "ref");
	delete button;

	struct Case
	{
		const char* myHAlign;
		const char* myVAlign;
		s32 myH;
		s32 myV;
	};
	const Case cases[] = {
		{"LEFT", "TOP", 1, 0},
		{"right", "Bottom", 3, 2},
		{"CENTER", "CENTER", 2, 1},
		{"", "MIDDLE", 2, 1},
		{nullptr, nullptr, 2, 1},
	};
	for (const Case& item : cases)
	{
		QG_Button* made = QG_Button::Create(nullptr, -1, "", 0.0f, 0.0f, 10.0f, 10.0f, nullptr, item.myHAlign,
			item.myVAlign, "", "", false, QC_Str<char16_t>(), QC_Str<char>());
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->myHAlign, item.myH) << (item.myHAlign ? item.myHAlign : "null");
		EXPECT_EQ(made->myVAlign, item.myV) << (item.myVAlign ? item.myVAlign : "null");
		EXPECT_EQ(made->myFont, -1);
		delete made;
	}
}

// The image of a button is its normal look's too, optionally inset in the up
// prefab's border; an empty name removes it, a texture that cannot be loaded
// fails and leaves none.
TEST_F(QG_ButtonTest, SetImageSetsTheNormalLookAndTheInset)
{
	myDrawer.myTextures = {"blank", "gui/icon.tga"};
	QG_Button button(1, nullptr);
	struct Case
	{
		const char* myName;
		bool myInsetFlag;
		bool myResult;
		s32 myImage;
	};
	const Case cases[] = {
		{"gui/icon.tga", true, true, 1},
		{"gui/missing.tga", false, false, -1},
		{"gui/icon.tga", false, true, 1},
		{"", true, true, -1},
	};
	for (const Case& item : cases)
	{
		EXPECT_EQ(button.SetImage(item.myName, item.myInsetFlag), item.myResult) << item.myName;
		EXPECT_EQ(button.myImage, item.myImage) << item.myName;
		EXPECT_EQ(button.GetStateImage(QG_Button::LOOK_NORMAL), item.myImage) << item.myName;
		EXPECT_EQ(button.myImageInsetFlag, item.myInsetFlag) << item.myName;
	}
}
