// The fixture of the editable-widget tests: a skin with the prefabs and two
// fonts of the text input, the lists, the check box and the combo box, the
// real drawer over the recording renderer (1024 x 768, so that a pixel is one
// authoring unit), and a manager with one GUI file of such widgets, a logging
// handler, the GUI sounds and a scripted pointer. Texts are read back from the
// drawer's queue.
#pragma once

#include "QC_ImageFactory.h"
#include "QG_TestSupport.h"
#include "QR_FontTestRender.h"

#include <string>
#include <vector>

// The skin: every prefab is a cell of the Pillow-written ramp texture.
// The font sizes are pixels on a 768-line screen.
inline std::string QG_EditWidgetSkin(s32 aListSize, s32 aTitleSize)
{
	return std::string(QG_TEST_SKIN_HEAD("Edit") QG_TEST_PREFAB("Field", 0, 0, 16, 16) QG_TEST_PREFAB(
			   "Selection", 16, 0, 32, 16) QG_TEST_PREFAB("Hover", 32, 0, 48, 16) QG_TEST_PREFAB("Track", 48, 0, 64, 16)
			   QG_TEST_PREFAB("Arrow", 0, 16, 16, 32) QG_TEST_PREFAB("Knob", 16, 16, 32, 32)
				   QG_TEST_PREFAB("Checked", 32, 16, 48, 32) QG_TEST_PREFAB("Unchecked", 48, 16, 64, 32)
					   QG_TEST_PREFAB("Title", 0, 32, 64, 48) QG_TEST_PREFAB("Back", 0, 48, 64, 64)
		   "			}\n"
		   "			myFontData\n			{\n				PLP_FontFace Main\n				{\n					myHeightAdjustment 0\n				}\n			}\n"
		   "			myFonts\n			{\n"
		   "				PLP_SkinFont List\n				{\n					mySize ") + std::to_string(aListSize) +
		"\n				}\n"
		"				PLP_SkinFont Title\n				{\n					mySize " + std::to_string(aTitleSize) + "\n					myColorRed 255\n					myColorGreen 220\n					myColorBlue 120\n				}\n"
		   "			}\n		}\n	}\n}\n";
}

// The GUI of the tests: the members the lists and their scroll bars share.
#define QG_EDIT_LIST_LOOKS \
	"					myFont List\n					mySelectionPrefab Selection\n" \
	"					myMouseOverPrefab Hover\n					myScrollBarBackgroundPrefab Track\n" \
	"					myScrollBarWidth 20\n					myUpButtonUpPrefab Arrow\n" \
	"					myDownButtonUpPrefab Arrow\n					myScrollBarUpPrefab Knob\n"

// Logs "event <widget> flags 0x.." for the events of the GUI "Edit"; the
// widget names are the test's.
class QG_EditLogHandler : public QG_Handler
{
public:
	QG_EditLogHandler(QG_Manager* aManager, QG_TestLog& aLog, std::vector<std::string> aNames)
		: QG_Handler(aManager, "Edit"), myLog(aLog), myNames(std::move(aNames)) {}
	bool Activate() override { return true; }
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override
	{
		std::string name = anEvent.myWidgetId == 0 ? "none" : std::to_string(anEvent.myWidgetId);
		for (const std::string& candidate : myNames)
			if (anEvent.myWidgetId == s32(QC_HashString(candidate.c_str())))
				name = candidate;
		myLog.push_back(QG_TestFormat("event %s flags 0x%x", name.c_str(), anEvent.myFlags));
		return true;
	}

	QG_TestLog& myLog;
	std::vector<std::string> myNames;
};

class QG_EditWidgetTest : public testing::Test
{
public:
	static std::string Narrow(const char16_t* aText)
	{
		std::string result;
		for (const char16_t* c = aText; c && *c; ++c)
			result += *c == u'\n' ? '/' : (*c < 128 ? char(*c) : '#');
		return result;
	}

protected:
	QG_EditWidgetTest() : mySounds(myLog)
	{
		myRender.mySettings.myWidth = 1024;
		myRender.mySettings.myHeight = 768;
		EXPECT_TRUE(myFolder.CompileSource("editskin", QG_EditWidgetSkin(20, 16)));
		QG_GuiDrawer::SetInstance(nullptr);
		EXPECT_TRUE(QC_ImageFactory::Create());
		myDrawer = QG_GuiDrawer::Create("editskin.ice");
		myFactory.RegisterDefaultKinds();
	}
	~QG_EditWidgetTest() override
	{
		delete myHandler;
		delete myManager;
		QG_GuiDrawer::Destroy();
		QC_ImageFactory::Destroy();
	}

	// Loads one GUI "Edit" with these widget definitions and activates it.
	void LoadGui(const std::string& aWidgets, std::vector<std::string> aNames)
	{
		const std::string source = "INCLUDE types/gui.zadiv\nGuiFile myGuiFile\n{\n	myGuis\n	{\n		Gui Edit\n		{\n"
								   "			myName Edit\n			myWidgets\n			{\n" +
			aWidgets + "			}\n		}\n	}\n}\n";
		ASSERT_TRUE(myFolder.CompileSource("editgui", source));
		myManager = new QG_Manager(myFactory);
		ASSERT_TRUE(myManager->LoadScript("editgui.ice", false));
		ASSERT_TRUE(myManager->InitSounds("error.wav", "select.wav", "down.wav", "release.wav"));
		myHandler = new QG_EditLogHandler(myManager, myLog, std::move(aNames));
		ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Edit")), QG_Event::NoGuiId()));
		myLog.clear();
	}
	QG_Gui* Gui() { return myManager->GetGuiById(s32(QC_HashString("Edit"))); }
	template <typename T>
	T* Widget(const char* aName)
	{
		return dynamic_cast<T*>(Gui()->GetBaseWidgetById(s32(QC_HashString(aName)), true));
	}
	// One frame: the pointer at (x, y) authoring units, the left button, the
	// keys typed (GUI key codes), the wheel's direction.
	void Frame(f32 anX, f32 aY, bool aLeftFlag, std::initializer_list<s32> aKeys = {}, s32 aWheel = 0)
	{
		myDevice.Frame(anX, aY, aLeftFlag, false, aWheel);
		for (s32 key : aKeys)
			myManager->AddKey(key);
		(void)myManager->Update(&myDevice, true);
		mySounds.Listen();
	}
	// The texts queued since the last call ("x,y: text" in authoring units
	// with the caret and markup as queued); the queue is flushed.
	std::vector<std::string> TakeTexts()
	{
		std::vector<std::string> texts;
		for (bool lateFlag : {false, true})
			for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(lateFlag))
				if (command.myKind == QG_DrawCommand::KIND_TEXT)
					texts.push_back(QG_TestFormat("%.0f,%.0f: ", double(command.myRect[0] * 1024.0f),
										double(command.myRect[1] * 768.0f)) +
						Narrow(myDrawer->GetCommandText(command).GetText()));
		myDrawer->Flush();
		return texts;
	}

	QR_FontTestRender myRender;
	QG_FixtureFolder myFolder;
	QG_GuiDrawer* myDrawer = nullptr;
	QG_Factory myFactory;
	QG_TestLog myLog;
	QG_SoundListener mySounds;
	QG_Manager* myManager = nullptr;
	QG_EditLogHandler* myHandler = nullptr;
	QG_ScriptedDevice myDevice;
};
