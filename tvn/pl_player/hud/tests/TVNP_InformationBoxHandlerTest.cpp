// The information box over the demo's in-game GUIs: what it shows of the
// pointer's record in each mode, the key binding of the command, the rows it
// stacks and how the box grows upwards from its bottom edge.
#include "PLP_HudTestSupport.h"
#include "PLP_RecordPointer.h"
#include "FakeInputSource.h"
#include "TVNP_InformationBoxHandler.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QG_Device.h"
#include "QG_TextLabel.h"

#include <memory>
#include <string>

namespace
{
	class TVNP_InformationBoxHandlerTest : public PLP_HudTest
	{
	protected:
		void SetUp() override
		{
			PLP_HudTest::SetUp();
			if (HasFatalFailure())
				return;
			// A keyboard (device 0) and a mouse (device 1).
			QI_InputDInput::SetSource(&mySource);
			mySource.AddKeyboard();
			mySource.AddMouse();
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			myControls.ResetToDefaults();
			myTextFile.Reset(Ice::Create("gametext.ice"));
			myBox = std::make_unique<TVNP_InformationBoxHandler>(myManager.get(), PlayerData(),
				Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT), &myPointer);
			myBox->SetKeyBindings(&myControls);
		}
		void TearDown() override
		{
			myBox.reset();
			myTextFile.Reset(nullptr);
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			PLP_HudTest::TearDown();
		}
		void Bind(const char* anAction, s32 aKey)
		{
			const PLCO_ControllerOptions::Action* action = myControls.FindAction(anAction);
			ASSERT_NE(action, nullptr) << anAction;
			(void)myControls.SetMapping(action->myId, false, 0, aKey, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
		}
		s32 State(const char* aWidget) { return Widget("InformationBox", aWidget)->GetState(); }
		std::u16string Text(const char* aWidget)
		{
			const QG_TextLabel* label = dynamic_cast<QG_TextLabel*>(Widget("InformationBox", aWidget));
			return label && label->GetText() ? label->GetText() : u"";
		}
		f32 Y(const char* aWidget) { return Widget("InformationBox", aWidget)->myY; }

		FakeInputSource mySource;
		PLCO_ControllerOptions myControls;
		IceOwner myTextFile;
		PLP_RecordPointer myPointer;
		std::unique_ptr<TVNP_InformationBoxHandler> myBox;
	};
}

// A key names the entry of "myInformationBoxes": its headline, its
// command's key and its description; an unknown key gives the bare box.
TEST_F(TVNP_InformationBoxHandlerTest, AKeyShowsItsEntrysTextsAndTheKeyOfItsCommand)
{
	ASSERT_TRUE(Activate("InformationBox")) << myLog.Joined();
	EXPECT_EQ(State("myPlate_Background"), QG_Widget::STATE_HIDDEN);
	Bind("STOP_UNITS", 0x1F);
	myPointer.myInfo.SetRef("myPaletteStop");
	ASSERT_TRUE(myBox->Update());
	EXPECT_TRUE(myBox->IsShown());
	EXPECT_EQ(Text("myTextLabel_Headline"), u"Stop");
	EXPECT_EQ(Text("myTextLabel_Description"), u"The selected units stop.");
	EXPECT_EQ(Text("myTextLabel_Shortcut"), std::u16string(u"S"));
	EXPECT_EQ(State("myTextLabel_Shortcut"), QG_Widget::STATE_NORMAL);
	// The record holds for one frame.
	ASSERT_TRUE(myBox->Update());
	EXPECT_FALSE(myBox->IsShown());
	EXPECT_EQ(State("myTextLabel_Headline"), QG_Widget::STATE_HIDDEN);

	myPointer.myInfo.SetRef("myNoSuchEntry");
	ASSERT_TRUE(myBox->Update());
	EXPECT_EQ(State("myPlate_Background"), QG_Widget::STATE_NORMAL);
	for (const char* label : { "myTextLabel_Headline", "myTextLabel_Shortcut", "myTextLabel_Description" })
		EXPECT_EQ(State(label), QG_Widget::STATE_HIDDEN) << label;
}

// The binding's text: a key, two keys, the mouse wheel, a mouse button with
// its number, nothing when unbound.
TEST_F(TVNP_InformationBoxHandlerTest, AShortcutNamesTheKeysOrTheMouseInputOfTheBinding)
{
	PLCO_ControllerOptions& controls = myControls;
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	PLCO_ControllerOptions::FindDevices(pad, keyboard, mouse);
	ASSERT_EQ(keyboard, 0);
	ASSERT_EQ(mouse, 1);
	struct Case
	{
		const char* myAction;
		s32 myDevice;
		s32 myInput;
		s32 myKind;
		s32 mySecondInput;
		std::u16string myText;
	};
	const Case cases[] = {
		{ "STOP_UNITS", 0, 0x1F, PLCO_ControllerOptions::KIND_BUTTON_DOWN, -1, u"S" },
		{ "MOVE", 0, 0x1D, PLCO_ControllerOptions::KIND_BUTTON_DOWN, 0x32, u"LCTRL+M" },
		{ "REPAIR", 1, 0, PLCO_ControllerOptions::KIND_AXIS_NEGATIVE, -1, u"Mouse wheel down" },
		{ "FOLLOW", 1, 2, PLCO_ControllerOptions::KIND_BUTTON_DOWN, -1, u"Mouse button 2" },
	};
	for (const Case& c : cases)
	{
		const PLCO_ControllerOptions::Action* action = controls.FindAction(c.myAction);
		ASSERT_NE(action, nullptr) << c.myAction;
		if (c.mySecondInput >= 0)
			(void)controls.SetMapping(action->myId, false, c.myDevice, c.myInput, c.myKind, c.myDevice, c.mySecondInput, c.myKind);
		else
			(void)controls.SetMapping(action->myId, false, c.myDevice, c.myInput, c.myKind);
	}
	for (const Case& c : cases)
		EXPECT_EQ(myBox->GetShortcutText(c.myAction), c.myText) << c.myAction;
	while (controls.RemoveMapping(controls.FindAction("STOP_UNITS")->myId))
	{
	}
	EXPECT_TRUE(myBox->GetShortcutText("STOP_UNITS").empty());
	EXPECT_TRUE(myBox->GetShortcutText("NO_SUCH_ACTION").empty());
}

// A unit in a building holding fire: its state and hold-fire text in one
// line; two facts give two rows and leave the third hidden.
TEST_F(TVNP_InformationBoxHandlerTest, AUnitsStateAndTheFactsFillTheirRows)
{
	ASSERT_TRUE(Activate("InformationBox")) << myLog.Joined();
	myPointer.myInfo.SetRich(u"Pier Rifles", u"Riflemen of the pier.", "", u"Right click: look at it", u"In a building",
		u"Holding fire", "");
	ASSERT_TRUE(myBox->Update());
	EXPECT_EQ(Text("myTextLabel_UnitState"), u"In a building - Holding fire");
	EXPECT_EQ(Text("myTextLabel_Instruction"), u"Right click: look at it");
	EXPECT_EQ(State("myPlate_UnitImage"), QG_Widget::STATE_HIDDEN);
	EXPECT_LT(Y("myTextLabel_Headline"), Y("myTextLabel_UnitState"));
	EXPECT_LT(Y("myTextLabel_UnitState"), Y("myTextLabel_Description"));
	EXPECT_LT(Y("myTextLabel_Description"), Y("myTextLabel_Instruction"));

	const char* const pictures[3] = { "", "", "" };
	const char16_t* const facts[3] = { u"Range 60", u"Armour 2", u"" };
	myPointer.myInfo.SetTextsWithLines(u"Mortar", u"Fires over buildings.", "", pictures, facts);
	ASSERT_TRUE(myBox->Update());
	EXPECT_EQ(State("myTextLabel_UnitState"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Text("myTextLabel_Fact1"), u"Range 60");
	EXPECT_EQ(Text("myTextLabel_Fact2"), u"Armour 2");
	EXPECT_EQ(State("myTextLabel_Fact2"), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(State("myPlate_Fact2"), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(State("myTextLabel_Fact3"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State("myPlate_Fact3"), QG_Widget::STATE_HIDDEN);
	// The box ends at its bottom edge: the background's bottom stays.
	const QG_Widget* background = Widget("InformationBox", "myPlate_Background");
	const QG_Widget* dummy = Widget("InformationBox", "myDummy_Background");
	EXPECT_NEAR(background->myY + background->myHeight, dummy->myY + dummy->myHeight, 1e-5f);
	EXPECT_LT(background->myY, Y("myTextLabel_Headline"));
}

// A missing widget keeps the box from opening.
TEST_F(TVNP_InformationBoxHandlerTest, AMissingWidgetFailsTheActivation)
{
	RemoveWidget("InformationBox", "myDummy_Fact2");
	EXPECT_FALSE(Activate("InformationBox"));
	EXPECT_TRUE(myLog.Contains("Failed to find widget 'myDummy_Fact2'")) << myLog.Joined();
}
