// Helpers of the options, bindings and account tests: a temporary home (the
// user-folder fixture), a default settings file compiled from Zadiv source,
// a scripted keyboard and mouse (FakeInputSource of the framework's tests),
// the command line, the power hook and the renderer hooks, each undone at
// the end of the test.
#pragma once

#include "FakeInputSource.h"
#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DefaultSettings.h"
#include "PLCO_GameOptions.h"
#include "PLCO_UserFolderFixture.h"
#include "QC_CommandLine.h"
#include "QC_System.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QI_Time.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// The types of the default settings file (declared in a file of their own,
// as data files include them).
inline const char* DefaultSettingsTypes()
{
	return "CLASS KeyboardAction\n"
		"{\n"
		"\tTEXT myAction\n"
		"\tLOCTEXT myLocName\n"
		"\tNUMBER myKey1\n"
		"\tNUMBER myKey2 0\n"
		"}\n"
		"SCRIPTCLASS KeyboardActionList\n"
		"{\n"
		"\tKeyboardAction\n"
		"}\n";
}

// The default settings file of the tests: the keyboard defaults of a few
// actions (with a two-key one and one whose name is unknown) and the
// interface and sound defaults.
inline const char* DefaultSettingsSource()
{
	return "INCLUDE default_settings_types.zadiv\n"
		"KeyboardActionList myKeyboardActions\n"
		"{\n"
		"\tKeyboardAction forward\n\t{\n\t\tmyAction \"CONTROL_FORWARD\"\n\t\tmyLocName \"Move forward\"\n\t\tmyKey1 17\n\t}\n"
		"\tKeyboardAction back\n\t{\n\t\tmyAction \"CONTROL_BACK\"\n\t\tmyLocName \"Move back\"\n\t\tmyKey1 31\n\t}\n"
		"\tKeyboardAction chat\n\t{\n\t\tmyAction \"CHAT\"\n\t\tmyLocName \"Chat\"\n\t\tmyKey1 25\n\t}\n"
		"\tKeyboardAction pause\n\t{\n\t\tmyAction \"PAUSE\"\n\t\tmyLocName \"Pause\"\n\t\tmyKey1 197\n\t}\n"
		"\tKeyboardAction screenshot\n\t{\n\t\tmyAction \"GRAB_SCREENSHOT\"\n\t\tmyLocName \"Screenshot\"\n\t\tmyKey1 29\n\t\tmyKey2 88\n\t}\n"
		"\tKeyboardAction squad\n\t{\n\t\tmyAction \"SELECT_SQUAD_1\"\n\t\tmyLocName \"Squad 1\"\n\t\tmyKey1 3\n\t}\n"
		"\tKeyboardAction console\n\t{\n\t\tmyAction \"TOGGLE_CONSOLE\"\n\t\tmyLocName \"Console\"\n\t\tmyKey1 41\n\t}\n"
		"\tKeyboardAction unknown\n\t{\n\t\tmyAction \"NO_SUCH_ACTION\"\n\t\tmyLocName \"Nothing\"\n\t\tmyKey1 30\n\t}\n"
		"}\n"
		"NUMBER myAutoActivateVoipFlag 1\n"
		"NUMBER myMuteVOIPFlag 0\n"
		"NUMBER myHighlightOnVOIPFlag 0\n"
		"TEXT myShowCutsceneSubtitles \"ALL\"\n"
		"DECIMAL mySoundEffectsVolume 0.25\n"
		"DECIMAL myMusicVolume 0.7\n"
		"DECIMAL myMovieVolume 1.0\n"
		"DECIMAL myVoiceVolume 0.04\n"
		"DECIMAL myVoipInVolume 0.5\n"
		"DECIMAL myVoipOutVolume 0.9\n"
		"DECIMAL myVoipThreshold 0.125\n"
		"NUMBER myShowAllHealthbarsFlag 1\n"
		"NUMBER myDisableHelpTipsFlag 0\n"
		"NUMBER myRotatingMinimapFlag 1\n"
		"NUMBER myDualScreenWidth 2560\n"
		"DECIMAL myUnitWorldIconScale 1.5\n"
		"DECIMAL myUnitBarIconScale 0.75\n"
		"NUMBER myUseMoodChangesFlag 0\n";
}

// Hooks that answer what a test sets.
struct PLCO_TestHooks
{
	static bool& D3D10Available()
	{
		static bool ourFlag = true;
		return ourFlag;
	}
	static u8& PixelShaderGrade()
	{
		static u8 ourGrade = 0;
		return ourGrade;
	}
	static u8& BatteryFlag()
	{
		static u8 ourFlag = 128;
		return ourFlag;
	}
	static bool QueryD3D10() { return D3D10Available(); }
	static u8 QueryPixelShaderGrade() { return PixelShaderGrade(); }
	static bool ReadPower(u8& anACLineStatusOut, u8& aBatteryFlagOut)
	{
		anACLineStatusOut = 1;
		aBatteryFlagOut = BatteryFlag();
		return true;
	}
};

// A temporary home with the user folder, the test hooks installed and, on
// request, the default settings file, the command line and the devices.
class PLCO_OptionsTest : public PLCO_UserFolderTest
{
protected:
	void SetUp() override
	{
		PLCO_UserFolderTest::SetUp();
		PLCO_TestHooks::D3D10Available() = true;
		PLCO_TestHooks::PixelShaderGrade() = 0;
		PLCO_TestHooks::BatteryFlag() = 128;
		PLCO_GameOptions::SetD3D10Query(&PLCO_TestHooks::QueryD3D10);
		PLCO_GameOptions::SetPixelShaderGradeQuery(&PLCO_TestHooks::QueryPixelShaderGrade);
		PLCO_GameOptions::SetWirelessServiceFound(false);
		QC_SetPowerStatusHook(&PLCO_TestHooks::ReadPower);
		QI_InputDInput::SetSource(&mySource);
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse("tvn"));
	}

	void TearDown() override
	{
		QI_Input::Destroy();
		QI_InputDInput::SetSource(nullptr);
		PLCO_DefaultSettings::Set(nullptr);
		Ice::DeleteOwned(&myDefaults);
		ZadivToIce::Uninstall();
		PLCO_GameOptions::SetD3D10Query(nullptr);
		PLCO_GameOptions::SetPixelShaderGradeQuery(nullptr);
		PLCO_GameOptions::SetWirelessServiceFound(false);
		QC_SetPowerStatusHook(nullptr);
		QC_CommandLine::Destroy();
		PLCO_UserFolderTest::TearDown();
	}

	// Compiles the default settings source in the working folder and makes
	// it the default settings file.
	void LoadDefaultSettings(const char* aSource = DefaultSettingsSource())
	{
		WriteFile(Work() + "/default_settings_types.zadiv", DefaultSettingsTypes());
		WriteFile(Work() + "/default_settings.zadiv", aSource);
		ZadivToIce::Install();
		myDefaults = Ice::Create("default_settings.ice");
		ASSERT_NE(myDefaults, nullptr);
		PLCO_DefaultSettings::Set(myDefaults);
	}

	// Replaces the command line, e.g. "tvn -width 1280".
	static void SetCommandLine(const char* aText)
	{
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(aText));
	}

	// A keyboard (device 0) and a three-axis, eight-button mouse (device 1),
	// with display names for a few of their objects.
	void CreateKeyboardAndMouse()
	{
		FakeDevice& keyboard = mySource.AddKeyboard();
		keyboard.myKeyDisplayNames[17] = u"W";
		keyboard.myKeyDisplayNames[29] = u"Ctrl";
		keyboard.myKeyDisplayNames[57] = u"Space\tbar";
		FakeDevice& mouse = mySource.AddMouse();
		mouse.myObjectNames[{QI_INPUT_OBJECT_AXIS, 0}] = u"X Axis";
		mouse.myObjectNames[{QI_INPUT_OBJECT_AXIS, 1}] = u"Y Axis";
		mouse.myObjectNames[{QI_INPUT_OBJECT_AXIS, 2}] = u"Wheel";
		mouse.myObjectNames[{QI_INPUT_OBJECT_BUTTON, 0}] = u"Left Button";
		mouse.myObjectNames[{QI_INPUT_OBJECT_BUTTON, 1}] = u"Right Button";
		CreateInput();
	}

	void CreateInput()
	{
		ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
		myInput = QI_Input::GetInstance();
		ASSERT_NE(myInput, nullptr);
	}

	FakeDevice& Keyboard() { return mySource.Device(0); }
	FakeDevice& Mouse() { return mySource.Device(1); }

	// One frame at game time aNow: the devices read what was pushed, then
	// the bindings are evaluated.
	void Frame(PLCO_ControllerOptions& anOptions, f32 aNow)
	{
		myInput->Update();
		QI_Time::ourCurrentTime.store(aNow);
		anOptions.Update();
	}

	std::string OptionsFile() const { return UserFolder() + "/Game Options - Divizizar.txt"; }
	std::string BindingsFile() const { return UserFolder() + "/Controller Options - Divizizar.txt"; }

	static std::string ReadFile(const std::string& aPath)
	{
		std::ifstream in(aPath, std::ios::binary);
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}

	FakeInputSource mySource;
	QI_Input* myInput = nullptr;
	Ice* myDefaults = nullptr;
};
