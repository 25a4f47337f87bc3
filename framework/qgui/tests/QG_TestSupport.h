// Stand-ins of the GUI tests: a scripted pointer device, a drawer that logs
// its queue and runs custom draws at its flush, the sound engine heard
// through its post-mix tap, a pressable widget kind (for "PLP_Button"), a handler that logs
// its calls, and the compiled two-GUI fixture.
#pragma once

#include "Ice.h"
#include "QC_Hash.h"
#include "QG_CustomDraw.h"
#include "QG_Device.h"
#include "QG_GuiDrawer.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_GuiSoundSet.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_Widget.h"
#include "QS2_SoundTestSupport.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef std::vector<std::string> QG_TestLog;

// Skin sources over the tests' skin texture (guiskin.tga). QG_TEST_SKIN is
// the skin aSkin with the prefabs aPrefabs, then aRest (its font data and
// fonts); QG_TEST_SKIN_HEAD opens the skin and its prefabs.
// QG_TEST_PREFAB is a prefab over the texels (x0, y0) to (x1, y1), its
// inner part the whole.
#define QG_TEST_SKIN_HEAD(aSkin) \
	"INCLUDE types/gui.zadiv\nSkinFile mySkinFile\n{\n	mySkins\n	{\n		PLP_Skin " aSkin "\n		{\n" \
	"			myFileName " TVN_GUI_FIXTURES "/guiskin.tga\n" \
	"			myPrefabs\n			{\n"
#define QG_TEST_SKIN(aSkin, aPrefabs, aRest) \
	QG_TEST_SKIN_HEAD(aSkin) aPrefabs "			}\n" aRest "		}\n	}\n}\n"
#define QG_TEST_PREFAB(aName, aX0, aY0, aX1, aY1) \
	"				PLP_Prefab " aName "\n				{\n" \
	"					myStart\n					{\n						x " #aX0 "\n						z " #aY0 "\n					}\n" \
	"					myEnd\n					{\n						x " #aX1 "\n						z " #aY1 "\n					}\n" \
	"					myInnerStart\n					{\n						x " #aX0 "\n						z " #aY0 "\n					}\n" \
	"					myInnerEnd\n					{\n						x " #aX1 "\n						z " #aY1 "\n					}\n" \
	"				}\n"

inline std::string QG_TestFormat(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
inline std::string QG_TestFormat(const char* aFormat, ...)
{
	char line[256];
	va_list arguments;
	va_start(arguments, aFormat);
	std::vsnprintf(line, sizeof(line), aFormat, arguments);
	va_end(arguments);
	return line;
}

// A pointer whose position (authoring units) and buttons the test sets each
// frame; "went down" and "went up" follow from the previous frame's state.
class QG_ScriptedDevice : public QG_Device
{
public:
	void Draw() override {}
	u32 GetNumButtons() override { return myButtonCount; }
	bool IsButtonDown(u32 aButton) override { return aButton < 8 && myDown[aButton]; }
	bool WasButtonPressed(u32 aButton) override { return aButton < 8 && myDown[aButton] && !myWasDown[aButton]; }
	bool WasButtonReleased(u32 aButton) override { return aButton < 8 && !myDown[aButton] && myWasDown[aButton]; }
	s32 GetWheelDirection() override { return myWheel; }
	// The widgets' own conversion, so that authored edges meet exactly.
	f32 GetX() override { return QG_Widget::ToScreenX(myX); }
	f32 GetY() override { return QG_Widget::ToScreenY(myY); }
	void SetToolTip(const char16_t* aText) override { myToolTip = aText; }
	void ClearToolTip() override { myToolTip.clear(); }
	QG_ToolTipInfo* GetToolTipInfo() override { return &myToolTipInfo; }
	void Update() override {}

	// The next frame: the pointer, the buttons held in it and the wheel's
	// direction (-1, 0 or 1; 1 scrolls a list down).
	void Frame(f32 anX, f32 aY, bool aLeftFlag, bool aRightFlag, s32 aWheel = 0)
	{
		myWheel = aWheel;
		for (s32 i = 0; i < 8; ++i)
			myWasDown[i] = myDown[i];
		myX = anX;
		myY = aY;
		myDown[0] = aLeftFlag;
		myDown[1] = aRightFlag;
	}

	f32 myX = 0.0f;
	f32 myY = 0.0f;
	bool myDown[8] = {};
	bool myWasDown[8] = {};
	s32 myWheel = 0;
	u32 myButtonCount = 2;
	std::u16string myToolTip;
	QG_ToolTipInfo myToolTipInfo{this};
};

// Prefabs and fonts by name (unknown names log as the drawer does); draws go
// to a log; custom draws wait in the queue until Flush.
class QG_LoggingDrawer : public QG_GuiDrawer
{
public:
	s32 GetPrefabIndex(const char* aName) override { return PrivIndex(myPrefabs, aName); }
	s32 GetFontIndex(const char* aName) override { return PrivIndex(myFonts, aName); }
	s32 LoadTexture(const char* aFileName) override { return PrivIndex(myTextures, aFileName) - 1; }
	s32 SetTextureFromImage(const char*, const QC_Image*) override { return -1; }
	void DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor) override
	{
		myLog.push_back(QG_TestFormat("prefab %d %.1f %.1f %.1f %.1f 0x%08x", aPrefab, double(aRect[0] * 1024.0f),
			double(aRect[1] * 768.0f), double(aRect[2] * 1024.0f), double(aRect[3] * 768.0f), aColor));
	}
	// A turned texture logs its rotation in radians.
	void DrawTexture(const f32[4], s32 aTexture, u32 aColor, f32 aRotation) override
	{
		myLog.push_back(aRotation == 0.0f ? QG_TestFormat("texture %d 0x%08x", aTexture, aColor)
										  : QG_TestFormat("texture %d 0x%08x rotated %.4f", aTexture, aColor,
												double(aRotation)));
	}
	void DrawCustom(const f32 aRect[4], QG_CustomDraw* aWidget, bool aCustomFlag) override
	{
		myLog.push_back("custom queued");
		myCustomQueue.push_back({aWidget, aCustomFlag});
		(void)aRect;
	}
	// Runs the queued custom draws in queue order and empties the queue.
	void Flush()
	{
		for (const CustomEntry& entry : myCustomQueue)
			entry.myWidget->DrawCustom(entry.myFlag);
		myCustomQueue.clear();
	}

	struct CustomEntry
	{
		QG_CustomDraw* myWidget;
		bool myFlag;
	};
	// Known names; index = position + 1 (0 is the drawer's first entry).
	std::vector<std::string> myPrefabs;
	std::vector<std::string> myFonts;
	std::vector<std::string> myTextures;
	QG_TestLog myLog;
	std::vector<CustomEntry> myCustomQueue;

private:
	static s32 PrivIndex(const std::vector<std::string>& aNames, const char* aName)
	{
		for (size_t i = 0; i < aNames.size(); ++i)
			if (aNames[i] == aName)
				return s32(i) + 1;
		return 0;
	}
};

// The sound engine without output, its mix rendered on demand and heard
// through a post-mix tap. The GUI sounds of the fixtures ("down.wav",
// "release.wav", "select.wav", "error.wav": 80 ms tones of their own pitch)
// are copied into the working folder. Listen renders 0.1 s of the mix and
// logs "sound <file>" for each GUI sound heard in it.
class QG_SoundListener
{
public:
	explicit QG_SoundListener(QG_TestLog& aLog) : myLog(aLog)
	{
		for (const Tone& tone : ourTones)
			std::filesystem::copy_file(std::string(TVN_GUI_FIXTURES "/") + tone.myFile, tone.myFile,
				std::filesystem::copy_options::overwrite_existing);
		QS2_MilesEngine::ourRenderOnDemandFlag = true;
		myReadyFlag = QS2_MilesEngine::Create("", 2, nullptr);
		myTap.Start();
	}
	~QG_SoundListener()
	{
		myTap.Stop();
		QS2_Engine::Shutdown();
		QS2_MilesEngine::ourRenderOnDemandFlag = false;
	}
	QG_SoundListener(const QG_SoundListener&) = delete;
	QG_SoundListener& operator=(const QG_SoundListener&) = delete;

	void Listen()
	{
		if (!myReadyFlag)
			return;
		myTap.myFrames.clear();
		static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine)->RenderBlock(4410);
		// The frame's update, as the game makes it: voices that ended are free
		// again for the next play of their sound.
		QS2_Engine::ourEngine->Update();
		for (const Tone& tone : ourTones)
			if (ToneMagnitude(myTap.myFrames, 0, myTap.FrameCount(), tone.myFrequency) > 500.0)
				myLog.push_back(std::string("sound ") + tone.myFile);
	}

	QG_TestLog& myLog;
	CapturingTap myTap;
	bool myReadyFlag = false;

private:
	struct Tone
	{
		const char* myFile;
		double myFrequency;
	};
	static constexpr Tone ourTones[4] = {
		{"down.wav", 500.0}, {"release.wav", 700.0}, {"select.wav", 900.0}, {"error.wav", 1100.0}};
};

// A pressable widget as the buttons are: it takes the press (flag 131072,
// the new pressed widget, the down sound) when the left button goes down on
// it, and keeps the pointer while the button is held.
class QG_TestPressable : public QG_Widget
{
public:
	QG_TestPressable(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) { myCaptureFlag = true; }
	bool Setup(const QG_WidgetDefinition& aDefinition)
	{
		(void)QG_Widget::Setup(aDefinition);
		myHandleEscapeFlag = aDefinition.myHandleEscapeFlag;
		return true;
	}
	void OnMouseOver(QG_Event& anEvent) override
	{
		QG_Widget::OnMouseOver(anEvent);
		if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) == 0)
			return;
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		anEvent.myNewPressedWidget = this;
		if (QG_GuiSoundSet* sounds = GetSounds())
			sounds->PlayDown();
	}
	bool OnEscape(QG_Manager*) override
	{
		++myEscapeCount;
		return myTakesEscapeFlag;
	}

	s32 myEscapeCount = 0;
	bool myTakesEscapeFlag = true;
};

// Logs "<gui> Activate", "<gui> event <widget> flags 0x..", ...; what it does
// on a click or an escape is set by the test.
class QG_LoggingHandler : public QG_Handler
{
public:
	QG_LoggingHandler(QG_Manager* aManager, const char* aGuiName, QG_TestLog& aLog)
		: QG_Handler(aManager, aGuiName), myName(aGuiName), myLog(aLog) {}

	bool Activate() override
	{
		myLog.push_back(myName + " Activate");
		return myActivateFlag;
	}
	bool Deactivate() override
	{
		myLog.push_back(myName + " Deactivate");
		return myDeactivateFlag;
	}
	bool HandleEvent(QG_Event& anEvent) override
	{
		myLog.push_back(QG_TestFormat("%s event %s flags 0x%x", myName.c_str(), WidgetName(anEvent.myWidgetId).c_str(),
			anEvent.myFlags));
		if ((anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && myClickTarget.size() &&
			anEvent.myWidgetId == s32(QC_HashString(myClickWidget.c_str())))
		{
			myLog.push_back(myName + " click " + myClickWidget + ": activate " + myClickTarget);
			anEvent.ActivateGui(s32(QC_HashString(myClickTarget.c_str())));
		}
		if ((anEvent.myFlags & QG_Event::FLAG_ESCAPE) && myTakesEscapeFlag)
		{
			myLog.push_back(myName + " takes escape: deactivate " + myName);
			anEvent.myFlags &= ~u32(QG_Event::FLAG_ESCAPE);
			(void)myManager->DeactivateGui(myGuiId);
		}
		return myEventResultFlag;
	}

	static std::string WidgetName(s32 anId)
	{
		static const char* const ourNames[] = {"Background", "Play", "Options", "Corner", "Frame", "Ok"};
		if (anId == 0)
			return "none";
		for (const char* name : ourNames)
			if (anId == s32(QC_HashString(name)))
				return name;
		return std::to_string(anId);
	}

	std::string myName;
	QG_TestLog& myLog;
	bool myActivateFlag = true;
	bool myDeactivateFlag = true;
	bool myEventResultFlag = true;
	bool myTakesEscapeFlag = false;
	std::string myClickWidget;
	std::string myClickTarget;
};

// A folder with the GUI types and the test sources, made the current folder
// while it lives; Compile writes "<name>.ice" from "<name>.zadiv".
class QG_FixtureFolder
{
public:
	QG_FixtureFolder() : myPrevious(std::filesystem::current_path())
	{
		std::filesystem::create_directories(myFolder.Path() + "/types");
		std::filesystem::copy_file(TVN_SOURCE_DIR "/data/types/gui.zadiv", myFolder.Path() + "/types/gui.zadiv");
		std::filesystem::current_path(myFolder.Path());
	}
	~QG_FixtureFolder() { std::filesystem::current_path(myPrevious); }

	// Compiles a source of the tests' data folder; true when the ".ice" was written.
	bool CompileTestSource(const char* aName)
	{
		const std::string base = std::string(aName);
		std::filesystem::copy_file(std::string(TVN_TEST_DIR "/data/") + base + ".zadiv", base + ".zadiv",
			std::filesystem::copy_options::overwrite_existing);
		return ZadivToIce::Priv_ConvertZadivToIce((base + ".zadiv").c_str(), (base + ".ice").c_str());
	}
	bool CompileSource(const char* aName, const std::string& aSource)
	{
		const std::string base = std::string(aName);
		TestTempFolder::Write(base + ".zadiv", aSource);
		return ZadivToIce::Priv_ConvertZadivToIce((base + ".zadiv").c_str(), (base + ".ice").c_str());
	}

	TestTempFolder myFolder;
	std::filesystem::path myPrevious;
};

// The factory with the plain kind and the pressable stand-in for buttons,
// and a logging drawer installed for the test's lifetime.
class QG_GuiTestBase : public testing::Test
{
protected:
	QG_GuiTestBase()
	{
		myFactory.RegisterDefaultKinds();
		myFactory.RegisterKind<QG_TestPressable>("PLP_Button");
		myDrawer.myPrefabs = {"MenuBack", "CornerPlate", "DialogBack"};
		QG_GuiDrawer::SetInstance(&myDrawer);
	}
	~QG_GuiTestBase() override { QG_GuiDrawer::SetInstance(nullptr); }

	QG_LoggingDrawer myDrawer;
	QG_Factory myFactory;
};
