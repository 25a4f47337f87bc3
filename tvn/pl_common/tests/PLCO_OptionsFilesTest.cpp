// The two settings files across program starts: the first start finds none
// and writes both from the defaults, the next start reads them back and
// writes them again unchanged, and the bindings read from a file drive the
// actions of a scripted keyboard and mouse.
#include "PLCO_OptionsTestSupport.h"

namespace
{
	typedef PLCO_GameActions A;

	std::string Golden(const char* aName)
	{
		std::ifstream in(std::string(TVN_TEST_DIR) + "/golden/" + aName, std::ios::binary);
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}

	// What a start does with the two files: read them, then write them.
	struct Start
	{
		PLCO_GameOptions myOptions;
		PLCO_ControllerOptions myBindings;
		bool myOptionsReadFlag = false;
		bool myBindingsReadFlag = false;

		void Run()
		{
			myOptionsReadFlag = myOptions.Load();
			myBindingsReadFlag = myBindings.Load();
			EXPECT_TRUE(myOptions.Save());
			EXPECT_TRUE(myBindings.Save());
		}
	};

	class PLCO_OptionsFilesTest : public PLCO_OptionsTest
	{
	protected:
		void SetUp() override
		{
			PLCO_OptionsTest::SetUp();
			LoadDefaultSettings();
			CreateKeyboardAndMouse();
		}

		void Press(s32 aKey) { Keyboard().PushButton(aKey, true); }
		void Release(s32 aKey) { Keyboard().PushButton(aKey, false); }
	};
}

TEST_F(PLCO_OptionsFilesTest, AFirstStartWritesBothFilesAndTheNextReadsThemBackUnchanged)
{
	{
		LogCapture log;
		Start first;
		first.Run();
		EXPECT_FALSE(first.myOptionsReadFlag);
		EXPECT_FALSE(first.myBindingsReadFlag);
		// The mouselook button has no localised name in the defaults: its
		// comment line is left out and the data is reported.
		EXPECT_TRUE(log.Contains("DESIGNTEAM: Missing default key mapping in ui/default_settings.zadiv: 8."));
	}
	std::string options = ReadFile(OptionsFile());
	std::string bindings = ReadFile(BindingsFile());
	EXPECT_EQ(options, Golden("Game Options - Divizizar.txt"));
	EXPECT_EQ(bindings, Golden("Controller Options - Divizizar.txt"));

	Start second;
	second.Run();
	EXPECT_TRUE(second.myOptionsReadFlag);
	EXPECT_TRUE(second.myBindingsReadFlag);
	EXPECT_EQ(ReadFile(OptionsFile()), options);
	EXPECT_EQ(ReadFile(BindingsFile()), bindings);
	EXPECT_EQ(second.myOptions.GetQualityLevel(), 3);
	EXPECT_EQ(second.myBindings.GetMappingCount(), 16);
}

TEST_F(PLCO_OptionsFilesTest, EditedBindLinesRoundTripAndDriveTheScriptedDevices)
{
	WriteFile(BindingsFile(),
		"bind control_forward e\r\n"
		"bind grab_screenshot lctrl+p\r\n"
		"bind cursor_left +y\r\n"
		"bind attack mbutton\r\n"
		"bind switch_mouselook tbutton\r\n"
		"bind vote_yes joy_button_1\r\n"
		"mouse_sensitivity 7\r\n"
		"mouselook_sensitivity 4.5\r\n"
		"invert_mousezoom 1\r\n");
	std::string written;
	{
		Start first;
		first.Run();
		ASSERT_TRUE(first.myBindingsReadFlag);
		written = ReadFile(BindingsFile());
	}
	EXPECT_NE(written.find("bind control_forward e\r\n"), std::string::npos) << written;
	EXPECT_NE(written.find("bind grab_screenshot lctrl+p\r\n"), std::string::npos);
	EXPECT_NE(written.find("bind cursor_left +y\r\n"), std::string::npos);
	EXPECT_NE(written.find("bind attack mbutton\r\n"), std::string::npos);
	EXPECT_NE(written.find("bind vote_yes joy_button_1\r\n\r\nmouse_sensitivity 7\r\nmouselook_sensitivity 4.5\r\ninvert_mouselook 0\r\ninvert_mousezoom 1\r\n"), std::string::npos);

	// The next start moves the binding that a file line took away (written
	// as key_0) behind the defaults; from then on the file stays as it is.
	std::string rewritten;
	{
		Start second;
		second.Run();
		rewritten = ReadFile(BindingsFile());
	}
	EXPECT_NE(rewritten.find("bind control_down +wheel\r\nbind cursor_down key_0\r\nbind attack mbutton\r\n"), std::string::npos) << rewritten;
	Start third;
	third.Run();
	EXPECT_EQ(ReadFile(BindingsFile()), rewritten);
	PLCO_ControllerOptions& bindings = third.myBindings;
	EXPECT_EQ(bindings.GetMouseSpeed(), 15);

	// E moves forward and W (the default) no longer does.
	Press(17);
	Frame(bindings, 1.0f);
	EXPECT_FALSE(bindings.IsPressed(A::CONTROL_FORWARD));
	Release(17);
	Press(18);
	Frame(bindings, 1.1f);
	EXPECT_TRUE(bindings.IsPressed(A::CONTROL_FORWARD));
	Release(18);
	// Ctrl+P takes a screenshot; P alone opens the chat, and so does Ctrl+P,
	// since the chat's binding comes first in the list.
	Press(29);
	Press(25);
	Frame(bindings, 1.2f);
	EXPECT_TRUE(bindings.IsPressed(A::GRAB_SCREENSHOT));
	EXPECT_TRUE(bindings.IsPressed(A::CHAT));
	Release(25);
	Release(29);
	Frame(bindings, 1.3f);
	Press(25);
	Frame(bindings, 1.4f);
	EXPECT_TRUE(bindings.IsPressed(A::CHAT));
	EXPECT_FALSE(bindings.IsPressed(A::GRAB_SCREENSHOT));
	Release(25);
	// The mouse: moving down drives the rebound cursor action alone, the middle
	// button attacks, the fourth button switches to mouselook.
	Mouse().PushAxis(1, 40);
	Mouse().PushButton(2, true);
	Mouse().PushButton(3, true);
	Frame(bindings, 1.5f);
	EXPECT_TRUE(bindings.IsPressed(A::CURSOR_LEFT));
	EXPECT_TRUE(bindings.IsAxisDriven(A::CURSOR_LEFT));
	EXPECT_FALSE(bindings.IsPressed(A::CURSOR_DOWN)) << "its input went to the rebound action";
	EXPECT_TRUE(bindings.IsPressed(A::ATTACK));
	EXPECT_TRUE(bindings.IsPressed(A::SWITCH_MOUSELOOK));
}
