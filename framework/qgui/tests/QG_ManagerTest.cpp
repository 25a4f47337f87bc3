// The GUI manager driving the two-GUI fixture: a scripted pointer and key
// queue through Update, checked against a golden log; activation, handler
// registration and escape handling.
#include "LogCapture.h"
#include "QG_TestSupport.h"

#include <fstream>

namespace
{
	// Gives each test a fixture folder and a helper that loads the same two GUIs, Menu and Dialog.
	// Each test builds its own manager on the factory, so activation, focus and handler
	// registration do not carry over from one test to the next.
	class QG_ManagerTest : public QG_GuiTestBase
	{
	protected:
		// A failed ASSERT returns only from this helper, not from the test. Callers therefore wrap
		// the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a manager that holds no
		// GUIs.
		void LoadTwoGuis(QG_Manager& aManager)
		{
			ASSERT_TRUE(myFixture.CompileTestSource("twogui"));
			ASSERT_TRUE(aManager.LoadScript("twogui.ice", false));
			ASSERT_EQ(aManager.GetGuiCount(), 2);
		}

		QG_FixtureFolder myFixture;
	};

	// A file that cannot be opened gives an empty vector, not an error, so the caller has to check
	// for that.
	std::vector<std::string> ReadLines(const std::string& aPath)
	{
		std::vector<std::string> lines;
		std::ifstream in(aPath);
		for (std::string line; std::getline(in, line);)
			lines.push_back(line);
		return lines;
	}

	// GUIs are addressed by the hash of their name. The cast to signed matters where the id is
	// printed with %d or compared with the manager's ids.
	s32 GuiId(const char* aName)
	{
		return s32(QC_HashString(aName));
	}
}

TEST_F(QG_ManagerTest, ScriptedPointerAndKeysThroughTwoGuisGiveTheGoldenHandlerLog)
{
	QG_TestLog log;
	QG_SoundListener sounds(log);
	ASSERT_TRUE(sounds.myReadyFlag);
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	ASSERT_TRUE(manager.InitSounds("error.wav", "select.wav", "down.wav", "release.wav"));
	// The handlers keep a reference to the log and register with the manager, so they are declared
	// after both and destroyed before them.
	QG_LoggingHandler menu(&manager, "Menu", log);
	QG_LoggingHandler dialog(&manager, "Dialog", log);
	menu.myClickWidget = "Play";
	menu.myClickTarget = "Dialog";
	dialog.myTakesEscapeFlag = true;
	QG_ScriptedDevice device;

	// The button flags are the state held during the frame, not events. A press is a true after a
	// false, and a release is the false that follows, as in frames 2 and 3.
	struct Step
	{
		const char* myTitle;
		f32 myX;
		f32 myY;
		bool myLeftFlag;
		bool myRightFlag;
		bool myEscapeFlag;
	};
	const Step steps[] = {
		{"frame 1: pointer 150 125", 150, 125, false, false, false},
		{"frame 2: pointer 150 125, left down", 150, 125, true, false, false},
		{"frame 3: pointer 500 420, left up", 500, 420, false, false, false},
		{"frame 4: pointer 500 420, right down", 500, 420, false, true, false},
		{"frame 5: escape", 500, 420, false, false, true},
		{"frame 6: pointer 150 225", 150, 225, false, false, false},
	};
	// Each title is pushed before the action it names, so the handler lines that follow belong to
	// it.
	log.push_back("frame 0: activate Menu");
	ASSERT_TRUE(manager.ActivateGui(GuiId("Menu"), QG_Event::NoGuiId()));
	for (const Step& step : steps)
	{
		log.push_back(step.myTitle);
		device.Frame(step.myX, step.myY, step.myLeftFlag, step.myRightFlag);
		// The key has to be queued before Update, which uses up the queue. The other escape tests
		// add KEY_ESCAPE directly; here the raw code 27 also goes through TranslateKey.
		if (step.myEscapeFlag)
			manager.AddKey(QG_Manager::TranslateKey(27));
		const s32 result = manager.Update(&device, true);
		// Listening between Update and the result line keeps what the listener logs within the
		// frame that caused it.
		sounds.Listen();
		log.push_back(QG_TestFormat("update %d", result));
		std::string tip;
		// Narrowing each character is enough for plain ASCII tips. An empty tip is logged as a
		// dash, so every frame has its tooltip line.
		for (char16_t character : device.myToolTip)
			tip += char(character);
		log.push_back("tooltip " + (tip.empty() ? std::string("-") : tip));
	}

	const std::vector<std::string> golden = ReadLines(TVN_TEST_DIR "/data/twogui.golden.txt");
	// Stops on an unreadable golden file instead of reporting the whole log as a mismatch.
	ASSERT_FALSE(golden.empty());
	EXPECT_EQ(log, golden) << testing::PrintToString(log);
	EXPECT_FALSE(manager.FindActiveGui(GuiId("Dialog")));
	EXPECT_TRUE(manager.FindActiveGui(GuiId("Menu")));
	// The pointer rested over Options last: its tooltip reference reached the device.
	EXPECT_EQ(std::string(device.myToolTipInfo.myRef.GetText()), "tip_options");
	EXPECT_TRUE(device.myToolTipInfo.myRefSetFlag);
}

TEST_F(QG_ManagerTest, ASecondHandlerForAGuiIdLeavesTheFirstRegisteredWhenItGoes)
{
	QG_TestLog log;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	QG_LoggingHandler first(&manager, "Menu", log);
	ASSERT_TRUE(manager.ActivateGui(GuiId("Menu"), QG_Event::NoGuiId()));
	{
		// The second handler lives only in this block. If its destruction unregistered by GUI id
		// alone, it would take the first handler's entry with it.
		QG_LoggingHandler second(&manager, "Menu", log);
		EXPECT_EQ(manager.GetHandler(GuiId("Menu")), &first);
	}
	EXPECT_EQ(manager.GetHandler(GuiId("Menu")), &first);
	EXPECT_TRUE(manager.FindActiveGui(GuiId("Menu")));
	// No deactivation line: the GUI stayed active and its handler was not asked again.
	EXPECT_EQ(log, QG_TestLog({"Menu Activate"}));
}

TEST_F(QG_ManagerTest, DestroyingTheHandlerOfAnActiveGuiDeactivatesItWithoutAskingTheHandler)
{
	QG_TestLog log;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	{
		QG_LoggingHandler menu(&manager, "Menu", log);
		ASSERT_TRUE(manager.ActivateGui(GuiId("Menu"), QG_Event::NoGuiId()));
	}
	EXPECT_FALSE(manager.FindActiveGui(GuiId("Menu")));
	EXPECT_EQ(manager.GetHandler(GuiId("Menu")), nullptr);
	// The GUI is inactive although the log has no "Menu Deactivate" line, so the handler had no
	// chance to refuse.
	EXPECT_EQ(log, QG_TestLog({"Menu Activate"}));
}

TEST_F(QG_ManagerTest, ActivationRefusalsAndRepeatsFollowTheHandler)
{
	QG_TestLog log;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	QG_LoggingHandler menu(&manager, "Menu", log);

	menu.myActivateFlag = false;
	// The 7 is a marker: an unknown GUI has to be refused before the requesting id is overwritten
	// with 99.
	manager.myRequestingGuiId = 7;
	EXPECT_FALSE(manager.ActivateGui(GuiId("Nowhere"), 99));
	EXPECT_EQ(manager.myRequestingGuiId, 7);
	EXPECT_FALSE(manager.ActivateGui(GuiId("Menu"), 5));
	EXPECT_FALSE(manager.FindActiveGui(GuiId("Menu")));
	// A refused activation must not leave the handler attached to the GUI.
	EXPECT_EQ(menu.myGui, nullptr);

	menu.myActivateFlag = true;
	EXPECT_TRUE(manager.ActivateGui(GuiId("Menu"), 5));
	manager.SetGuiUpdateFlags();
	// Activating a GUI that is already active succeeds. The three calls for Menu leave only two
	// "Menu Activate" lines in the final log.
	EXPECT_TRUE(manager.ActivateGui(GuiId("Menu"), 5));
	EXPECT_FALSE(manager.GetGuiById(GuiId("Menu"))->myInputSuspendedFlag);

	menu.myDeactivateFlag = false;
	// DeactivateGui returns true even though the handler refuses and the GUI stays active, so its
	// result does not tell whether the GUI has gone. DeactivateAllGuis reports the same refusal as
	// false.
	EXPECT_TRUE(manager.DeactivateGui(GuiId("Menu")));
	EXPECT_TRUE(manager.FindActiveGui(GuiId("Menu")));
	EXPECT_FALSE(manager.DeactivateAllGuis());
	menu.myDeactivateFlag = true;

	// The dialog has no handler: the proxy handler activates it.
	EXPECT_TRUE(manager.ActivateGui(GuiId("Dialog"), 0));
	EXPECT_EQ(manager.GetGuiById(GuiId("Dialog"))->myHandler, manager.myDefaultHandler);
	EXPECT_EQ(log, QG_TestLog({"Menu Activate", "Menu Activate", "Menu Deactivate", "Menu Deactivate"}));
}

TEST_F(QG_ManagerTest, EscapeGoesToTheFocusWidgetOrElseToTheTopmostGuiAndItsEscapeWidgets)
{
	QG_TestLog log;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	QG_LoggingHandler menu(&manager, "Menu", log);
	QG_LoggingHandler dialog(&manager, "Dialog", log);
	ASSERT_TRUE(manager.ActivateGui(GuiId("Menu"), 0));
	ASSERT_TRUE(manager.ActivateGui(GuiId("Dialog"), 0));
	auto* ok = manager.GetGuiById(GuiId("Dialog"))->GetWidget<QG_TestPressable>("Ok", false);
	auto* play = manager.GetGuiById(GuiId("Menu"))->GetWidget<QG_TestPressable>("Play", false);
	ASSERT_NE(ok, nullptr);
	ASSERT_NE(play, nullptr);
	EXPECT_EQ(manager.GetGuiById(GuiId("Dialog"))->GetWidget<QG_TestPressable>("Frame", false), nullptr);
	// Drops the activation lines, so the comparisons below see escape events only.
	log.clear();

	// A focus widget that keeps the focus keeps the escape from the GUIs.
	manager.SetFocusWidget(play);
	manager.AddKey(QG_Manager::KEY_ESCAPE);
	// Update accepts a null device and still works through the queued keys.
	EXPECT_EQ(manager.Update(nullptr, false), QG_Manager::UPDATE_DONE);
	EXPECT_TRUE(log.empty()) << testing::PrintToString(log);

	// Without focus the topmost GUI's handler hears it first; left untaken,
	// the widgets with the escape flag are offered it.
	manager.SetFocusWidget(nullptr);
	manager.AddKey(QG_Manager::KEY_ESCAPE);
	// Enter is queued behind the escape, yet the log below holds a single event: only the escape
	// reaches the handler.
	manager.AddKey(QG_Manager::KEY_ENTER);
	EXPECT_EQ(manager.Update(nullptr, false), QG_Manager::UPDATE_DONE);
	EXPECT_EQ(log, QG_TestLog({"Dialog event none flags 0x100000"}));
	EXPECT_EQ(ok->myEscapeCount, 1);
	// Covers both updates: neither the escape sent while Play had the focus nor the one offered to
	// the Dialog's widgets raises Play's count.
	EXPECT_EQ(play->myEscapeCount, 0);

	// The earlier GUI raised lies on top of the one loaded after it: drawn
	// last and the topmost for the escape.
	log.clear();
	EXPECT_TRUE(manager.RaiseGui(GuiId("Menu")));
	EXPECT_TRUE(manager.HasChanged());
	ASSERT_EQ(manager.GetGuiCount(), 2);
	// Index order runs from bottom to top, so raising moves Menu from 0 to 1 and Dialog down to 0.
	// The lookup by id has to follow the move.
	EXPECT_EQ(manager.GetGuiAt(0)->myId, GuiId("Dialog"));
	EXPECT_EQ(manager.GetGuiAt(1)->myId, GuiId("Menu"));
	EXPECT_EQ(manager.GetGuiById(GuiId("Menu")), manager.GetGuiAt(1));
	manager.AddKey(QG_Manager::KEY_ESCAPE);
	(void)manager.Update(nullptr, false);
	EXPECT_EQ(log, QG_TestLog({"Menu event none flags 0x100000"}));
	// The topmost raised again, or a GUI the manager does not hold: no change.
	EXPECT_TRUE(manager.RaiseGui(GuiId("Menu")));
	EXPECT_EQ(manager.GetGuiAt(1)->myId, GuiId("Menu"));
	EXPECT_FALSE(manager.RaiseGui(GuiId("Nowhere")));
	EXPECT_EQ(manager.GetGuiAt(0)->myId, GuiId("Dialog"));
}

TEST_F(QG_ManagerTest, AFailingHandlerEventMakesTheUpdateAnErrorAndStillEmptiesTheKeys)
{
	QG_TestLog log;
	LogCapture capture;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	QG_LoggingHandler menu(&manager, "Menu", log);
	ASSERT_TRUE(manager.ActivateGui(GuiId("Menu"), 0));
	menu.myEventResultFlag = false;
	QG_ScriptedDevice device;
	device.Frame(150, 125, false, false);
	// Gives the queue something to empty when the update fails.
	manager.AddKey('a');
	EXPECT_EQ(manager.Update(&device, true), QG_Manager::UPDATE_ERROR);
	EXPECT_EQ(manager.myKeys.Count(), 0);
	// The failure is reported twice, first by the GUI with the widget under the pointer, then by
	// the manager.
	EXPECT_TRUE(capture.Contains("QG_Gui::Update(): error while handling event (event flags: 1 - widget id: " +
		std::to_string(GuiId("Play")) + ")"))
		<< capture.Joined();
	EXPECT_TRUE(capture.Contains("QG_Manager::Update(): error while updating active gui")) << capture.Joined();
}

TEST_F(QG_ManagerTest, ASecondFileWithAKnownGuiReplacesTheOlderOne)
{
	LogCapture capture;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	ASSERT_TRUE(myFixture.CompileSource("second",
		"INCLUDE types/gui.zadiv\nGuiFile myGuiFile\n{\n\tmyGuis\n\t{\n\t\tGui Menu\n\t\t{\n\t\t\tmyName Menu\n"
		"\t\t\tmyWidgets\n\t\t\t{\n\t\t\t\tPLP_Plate Lone\n\t\t\t\t{\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n"));
	ASSERT_TRUE(manager.LoadScript("second.ice", false));
	// Still two GUIs: the old Menu is dropped and the new one appended, which moves Dialog to
	// index 0. The single widget below shows that the new Menu is the one found by id.
	ASSERT_EQ(manager.GetGuiCount(), 2);
	EXPECT_EQ(manager.GetGuiAt(0)->myId, GuiId("Dialog"));
	EXPECT_EQ(manager.GetGuiAt(1)->myId, GuiId("Menu"));
	EXPECT_EQ(manager.GetGuiById(GuiId("Menu"))->GetWidgetCount(), 1);
	// The index in the message is the GUI's place in its file, not in the manager, where it is 1.
	EXPECT_TRUE(capture.Contains(QG_TestFormat(
		"Loading multiple guis with same ID (%d, new gui is index 0 in file second.ice)! Waste! Waste!", GuiId("Menu"))))
		<< capture.Joined();
	// The first file stays held, since Dialog still comes from it.
	EXPECT_EQ(manager.myGuiFiles.Count(), 2);
}

namespace
{
	// Logs each shortcut call with the handler's tag, so two handlers on the same GUI can be told
	// apart. Activation and events succeed without a line. The log and the tag are not copied and
	// must outlive the handler.
	class QG_LoggingShortcutHandler : public QG_ShortcutHandler
	{
	public:
		QG_LoggingShortcutHandler(QG_Manager* aManager, const char* aGuiName, QG_TestLog& aLog, const char* aTag)
			: QG_ShortcutHandler(aManager, aGuiName), myLog(aLog), myTag(aTag) {}
		bool Activate() override { return true; }
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event&) override { return true; }
		void OnShortcutSlot(s32 anIndex, bool anAlternateFlag) override
		{
			myLog.push_back(QG_TestFormat("%s slot %d %d", myTag, anIndex, anAlternateFlag ? 1 : 0));
		}
		void OnShortcutCycle(bool aFlag) override { myLog.push_back(QG_TestFormat("%s cycle %d", myTag, aFlag ? 1 : 0)); }
		void OnShortcutSelect(s32 anIndex) override { myLog.push_back(QG_TestFormat("%s select %d", myTag, anIndex)); }

		QG_TestLog& myLog;
		const char* myTag;
	};
}

TEST_F(QG_ManagerTest, ShortcutsReachOnlyTheRegisteredHandlerOfAnActiveGui)
{
	QG_TestLog log;
	QG_Manager manager(myFactory);
	ASSERT_NO_FATAL_FAILURE(LoadTwoGuis(manager));
	QG_LoggingShortcutHandler first(&manager, "Menu", log, "first");
	manager.SendShortcutSlot(3, true);
	EXPECT_TRUE(log.empty()) << "the GUI is not active";
	ASSERT_TRUE(manager.ActivateGui(GuiId("Menu"), 0));
	{
		// Created and destroyed while the first is registered; afterwards the shortcuts must still
		// reach the first.
		QG_LoggingShortcutHandler second(&manager, "Menu", log, "second");
	}
	manager.SendShortcutSlot(3, true);
	manager.SendShortcutCycle(false);
	manager.SendShortcutSelect(4);
	// One slot line only: the shortcut sent before activation was dropped, not kept for later.
	EXPECT_EQ(log, QG_TestLog({"first slot 3 1", "first cycle 0", "first select 4"}));
}
