// The basic controls page's fixture: the options pages' screen set over a
// keyboard and a mouse of the test's own, the demo's default bindings as the
// controller options, and the written bindings file read back.
#pragma once

#include "PL_OptionsTestSupport.h"

#include "PL_KeyBinder.h"
#include "PL_OptionsControlsAdvancedHandler.h"
#include "PL_OptionsControlsBasicHandler.h"

#include "FakeInputSource.h"
#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DefaultSettings.h"
#include "PLCO_GameActions.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_OptionList.h"
#include "QG_Slider.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"

#include <cctype>
#include <fstream>
#include <string>

namespace
{
	using Controls = PLCO_ControllerOptions;
	using KeyActions = PLCO_GameActions;

	enum : s32
	{
		locKeyboard = 0,
		locMouse = 1,
		locEscape = 1,
		locKey5 = 6,
		locKeyW = 17,
		locKeyA = 30,
		locLeftCtrl = 29,
		locLeftShift = 42,
		// Bound to nothing by the demo's defaults.
		locKeyT = 20,
	};
}

// The basic controls page over a keyboard and a mouse of the test's own;
// each frame updates the devices, then the page, as the program's frame does.
class PL_KeyBinderTest : public PL_OptionsTest
{
protected:
	void SetUp() override
	{
		PL_OptionsTest::SetUp();
		QI_InputDInput::SetSource(&mySource);
		mySource.AddKeyboard();
		mySource.AddMouse();
		ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
		Ice* defaults = Ice::Create("ui/default_settings.ice");
		ASSERT_NE(nullptr, defaults) << myLog.Joined();
		PLCO_DefaultSettings::Set(defaults);
		myControls.ResetToDefaults();
		ASSERT_NE(nullptr, myControls.FindMapping(KeyActions::CONTROL_FORWARD));
		myContext.myControllerOptions = &myControls;
		myFile = (std::filesystem::path(myFolder.Path()) / "bindings.txt").string();
	}
	void TearDown() override
	{
		myScreens.reset();
		QI_Input::Destroy();
		QI_InputDInput::SetSource(nullptr);
		PLCO_DefaultSettings::Release();
		PL_OptionsTest::TearDown();
	}
	void Open()
	{
		MakeOptionsScreens("OptionsControlsBasic_WIP");
		ASSERT_TRUE(IsActive("OptionsControlsBasic_WIP")) << myLog.Joined();
	}
	PL_OptionsControlsBasicHandler& Page()
	{
		return *static_cast<PL_OptionsControlsBasicHandler*>(Handler("OptionsControlsBasic_WIP"));
	}
	void Frame()
	{
		QI_Input::GetInstance()->Update();
		(void)Page().Update();
	}
	void Key(s32 aKey, bool aDownFlag)
	{
		mySource.Device(locKeyboard).PushButton(aKey, aDownFlag);
		Frame();
	}
	void Tap(s32 aKey)
	{
		Key(aKey, true);
		Key(aKey, false);
	}
	QG_Button* Button(const char* aName) { return Widget<QG_Button>("OptionsControlsBasic_WIP", aName); }
	std::u16string Text(const char* aName)
	{
		const char16_t* text = Button(aName) ? Button(aName)->GetText() : nullptr;
		return text ? text : u"";
	}
	// The action's binding as the bindings file gives it back.
	Controls::Mapping Written(s32 anAction)
	{
		EXPECT_TRUE(myControls.Save(myFile.c_str()));
		Controls readBack;
		EXPECT_TRUE(readBack.Load(myFile.c_str()));
		const Controls::Mapping* mapping = readBack.FindMapping(anAction);
		EXPECT_NE(nullptr, mapping) << anAction;
		return mapping ? *mapping : Controls::Mapping{};
	}
	// The bindings file's line of the action ("bind control_forward w").
	std::string Line(const char* anActionName)
	{
		EXPECT_TRUE(myControls.Save(myFile.c_str()));
		std::ifstream in(myFile);
		const std::string start = std::string("bind ") + anActionName + " ";
		for (std::string line; std::getline(in, line);)
			if (line.rfind(start, 0) == 0)
				return line.substr(0, line.find_last_not_of("\r") + 1);
		return {};
	}
	static std::string KeyName(s32 aKey)
	{
		std::string name = QI_Input::GetKeyName(aKey);
		for (char& c : name)
			c = char(std::tolower(u8(c)));
		return name;
	}
	s32 DefaultKey(s32 anAction) { return myControls.FindMapping(anAction)->myInputs[0].myInput; }

	FakeInputSource mySource;
	Controls myControls;
	std::string myFile;
};
