// The context menu with a real font: where it opens at the screen's edges,
// which entry the pointer hovers (the lower margin hovers the last one),
// the selection of enabled entries only, and closing.
#include "QC_ImageFactory.h"
#include "QG_ContextMenu.h"
#include "QG_TestSupport.h"
#include "QR_FontTestRender.h"

namespace
{
	// One plain prefab over the tests' skin texture and one font of the
	// fallback face.
	const char* const MENU_SKIN = QG_TEST_SKIN("Menu", QG_TEST_PREFAB("Back", 0, 0, 16, 16), R"(			myFontData
			{
				PLP_FontFace Main
				{
					myHeightAdjustment 0
				}
			}
			myFonts
			{
				PLP_SkinFont Entries
				{
					mySize 24
				}
			}
)");

	class QG_ContextMenuTest : public testing::Test
	{
	protected:
		QG_ContextMenuTest()
		{
			myRender.mySettings.myWidth = 1024;
			myRender.mySettings.myHeight = 768;
			EXPECT_TRUE(myFolder.CompileSource("menuskin", MENU_SKIN));
			QG_GuiDrawer::SetInstance(nullptr);
			EXPECT_TRUE(QC_ImageFactory::Create());
			myDrawer = QG_GuiDrawer::Create("menuskin.ice");
		}
		~QG_ContextMenuTest() override
		{
			QG_GuiDrawer::Destroy();
			QC_ImageFactory::Destroy();
		}

		QR_FontTestRender myRender;
		QG_FixtureFolder myFolder;
		QG_GuiDrawer* myDrawer = nullptr;
	};
}

TEST_F(QG_ContextMenuTest, OpensInsideTheScreenAndHoversByLine)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_ContextMenu menu(nullptr);
	menu.SetFont("Entries");
	menu.SetPrefab("Back");
	menu.SetSelPrefab("Nothing");
	EXPECT_EQ(menu.mySelPrefab, 0);
	EXPECT_EQ(menu.AddItem(u"Attack", 10, true), 0);
	EXPECT_EQ(menu.AddItem(u"Hold position", 20, false), 1);
	EXPECT_EQ(menu.AddItem(u"Retreat", 30, true), 2);
	const f32 line = myDrawer->GetFontLineHeight(menu.myFont);
	ASSERT_GT(line, 0.0f);
	const f32 width = myDrawer->GetTextWidth(menu.myFont, u"Hold position", -1) + 25.0f / 1024.0f;
	const f32 height = 3.0f * line;
	// From the pointer to the far side: the margins and the pointer offset.
	const f32 fullWidth = width + 10.0f / 1024.0f;
	const f32 fullHeight = height + 10.0f / 768.0f;

	struct Case
	{
		const char* myTitle;
		f32 myX, myY; // fractions
		bool myLeftFlag, myAboveFlag;
	};
	const Case cases[] = {
		{"right of and below the pointer", 0.3f, 0.3f, false, false},
		{"to the left at the right edge", 1.0f - fullWidth + 0.001f, 0.3f, true, false},
		{"just fits at the right edge", 1.0f - fullWidth - 0.001f, 0.3f, false, false},
		{"above at the bottom edge", 0.3f, 1.0f - fullHeight + 0.001f, false, true},
		{"left and above in the corner", 0.99f, 0.99f, true, true},
	};
	QG_ScriptedDevice device;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		menu.myOpenFlag = false;
		device.Frame(test.myX * 1024.0f, test.myY * 768.0f, false, false);
		menu.UpdateHover(&device);
		ASSERT_TRUE(menu.IsShown());
		const f32 x = device.GetX();
		const f32 y = device.GetY();
		// The rectangle is the text block and its margins, on either side.
		EXPECT_NEAR(menu.myLeft, test.myLeftFlag ? x - fullWidth : x + 2.0f / 1024.0f, 1e-5f);
		EXPECT_NEAR(menu.myRight - menu.myLeft, width + 8.0f / 1024.0f, 1e-5f);
		EXPECT_NEAR(menu.myTop, test.myAboveFlag ? y - fullHeight : y + 2.0f / 768.0f, 1e-5f);
		EXPECT_NEAR(menu.myBottom - menu.myTop, height + 8.0f / 768.0f, 1e-5f);
		EXPECT_LE(menu.myRight, 1.0f);
		EXPECT_LE(menu.myBottom, 1.0f);
		EXPECT_GE(menu.myLeft, 0.0f);
	}

	// Hovering, with the menu opened at (0.3, 0.3): the entries start 4
	// pixels below the top.
	menu.myOpenFlag = false;
	device.Frame(0.3f * 1024.0f, 0.3f * 768.0f, false, false);
	menu.UpdateHover(&device);
	const f32 firstLine = menu.myTop + 4.0f / 768.0f;
	struct Hover
	{
		const char* myTitle;
		f32 myY;
		s32 myHovered, mySelected;
	};
	const Hover hovers[] = {
		{"the first entry", firstLine + 0.5f * line, 0, 0},
		{"a disabled entry is hovered, not selected", firstLine + 1.5f * line, 1, -1},
		{"the last entry", firstLine + 2.5f * line, 2, 2},
		{"the lower margin hovers the last entry", menu.myBottom - 0.0001f, 2, 2},
		{"outside", menu.myBottom + 0.01f, -1, -1},
	};
	for (const Hover& hover : hovers)
	{
		SCOPED_TRACE(hover.myTitle);
		device.Frame((menu.myLeft + 0.01f) * 1024.0f, hover.myY * 768.0f, false, false);
		menu.UpdateHover(&device);
		EXPECT_EQ(menu.myHoveredEntry, hover.myHovered);
		EXPECT_EQ(menu.GetSelectedEntry(), hover.mySelected);
	}
	EXPECT_EQ(menu.GetEntryValue(2), 30);
	menu.ClearEntryValue(2);
	EXPECT_EQ(menu.GetEntryValue(2), 0);
	menu.myUserValueA = 5;
	menu.Close();
	EXPECT_FALSE(menu.IsShown());
	EXPECT_FALSE(menu.HasEntries());
	EXPECT_EQ(menu.myUserValueA, -1);
	EXPECT_EQ(menu.myHoveredEntry, -1);
	EXPECT_EQ(menu.AddItem(u"Again", 1, true), 0);
}

namespace
{
	const char* const CONTEXT_MENU_GUIS = R"(INCLUDE types/gui.zadiv
GuiFile myGuiFile
{
	mySkinFile gui/skins/test.zadiv
	myContextMenu
	{
		myPrefab Back
		mySelPrefab Back
		myFont Entries
	}
	myGuis
	{
		Gui Units
		{
			myName Units
			myWidgets
			{
				PLP_Plate Tank
				{
					myXPos 100
					myYPos 100
					myWidth 300
					myHeight 300
				}
				PLP_Plate Jeep
				{
					myXPos 600
					myYPos 100
					myWidth 200
					myHeight 100
				}
			}
		}
	}
}
)";

	// Fills every menu with three entries, the second disabled; logs the
	// set-ups and the selections.
	class QG_MenuHandler : public QG_LoggingHandler
	{
	public:
		using QG_LoggingHandler::QG_LoggingHandler;
		bool SetupContextMenu(QG_ContextMenu& aMenu) override
		{
			myLog.push_back("setup " + WidgetName(aMenu.myOwnerId));
			(void)aMenu.AddItem(u"Attack", 1, true);
			(void)aMenu.AddItem(u"Hold", 2, false);
			(void)aMenu.AddItem(u"Retreat", 3, true);
			return true;
		}
		void HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry) override
		{
			myLog.push_back(QG_TestFormat("select %d value %d", anEntry, aMenu.GetEntryValue(anEntry)));
		}
		static std::string WidgetName(s32 anId)
		{
			return anId == s32(QC_HashString("Tank")) ? "Tank" : anId == s32(QC_HashString("Jeep")) ? "Jeep" : "?";
		}
	};
}

TEST_F(QG_ContextMenuTest, RightPressesOpenClicksSelectAndEscapeCloses)
{
	ASSERT_NE(myDrawer, nullptr);
	ASSERT_TRUE(myFolder.CompileSource("menus", CONTEXT_MENU_GUIS));
	QG_Factory factory;
	factory.RegisterDefaultKinds();
	QG_Manager manager(factory);
	ASSERT_TRUE(manager.LoadScript("menus.ice", false));
	QG_TestLog log;
	QG_MenuHandler handler(&manager, "Units", log);
	ASSERT_TRUE(manager.ActivateGui(s32(QC_HashString("Units")), QG_Event::NoGuiId()));
	QG_Gui* gui = manager.GetGuiById(s32(QC_HashString("Units")));
	QG_ContextMenu& tank = gui->GetBaseWidget("Tank", false)->myContextMenu;
	QG_ContextMenu& jeep = gui->GetBaseWidget("Jeep", false)->myContextMenu;
	const f32 line = myDrawer->GetFontLineHeight(myDrawer->GetFontIndex("Entries"));
	ASSERT_GT(line, 0.0f);
	// Tank's menu opens at (150, 150): its entries start 2 + 4 pixels lower
	// and 2 + 25 further right.
	const f32 entryX = 150.0f + 40.0f;
	auto entryY = [&](f32 anEntry) { return 156.0f + anEntry * line * 768.0f; };
	QG_ScriptedDevice device;
	struct Step
	{
		const char* myTitle;
		f32 myX, myY;
		bool myLeftFlag, myRightFlag, myEscapeFlag;
		bool myTankShownFlag, myJeepShownFlag;
		QG_TestLog myCalls;
	};
	const Step steps[] = {
		{"right press on Tank", 150, 150, false, true, false, false, false, {"setup Tank"}},
		{"release: laid out at the pointer", 150, 150, false, false, false, true, false, {}},
		{"right press inside the filled menu", entryX, entryY(0.5f), false, true, false, true, false, {}},
		{"release", entryX, entryY(0.5f), false, false, false, true, false, {}},
		{"left press on the disabled entry", entryX, entryY(1.5f), true, false, false, false, false, {}},
		{"release", entryX, entryY(1.5f), false, false, false, false, false, {}},
		{"right press on Tank again", 150, 150, false, true, false, false, false, {"setup Tank"}},
		{"release", 150, 150, false, false, false, true, false, {}},
		{"left press on Retreat", entryX, entryY(2.5f), true, false, false, false, false, {"select 2 value 3"}},
		{"release", entryX, entryY(2.5f), false, false, false, false, false, {}},
		{"right press on Tank", 150, 150, false, true, false, false, false, {"setup Tank"}},
		{"release", 150, 150, false, false, false, true, false, {}},
		{"a right press on Jeep closes Tank's menu", 650, 150, false, true, false, false, false, {"setup Jeep"}},
		{"release", 650, 150, false, false, false, false, true, {}},
		{"escape closes every menu", 650, 150, false, false, true, false, false, {}},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myTitle);
		log.clear();
		device.Frame(step.myX, step.myY, step.myLeftFlag, step.myRightFlag);
		if (step.myEscapeFlag)
			manager.AddKey(QG_Manager::TranslateKey(27));
		(void)manager.Update(&device, true);
		QG_TestLog calls;
		for (const std::string& entry : log)
			if (entry.find(" event ") == std::string::npos)
				calls.push_back(entry);
		EXPECT_EQ(calls, step.myCalls) << testing::PrintToString(log);
		EXPECT_EQ(tank.IsShown(), step.myTankShownFlag);
		EXPECT_EQ(jeep.IsShown(), step.myJeepShownFlag);
	}

	// A left click outside an open menu closes it and reaches the widget.
	device.Frame(650, 150, false, true);
	(void)manager.Update(&device, true);
	device.Frame(650, 150, false, false);
	(void)manager.Update(&device, true);
	ASSERT_TRUE(jeep.IsShown());
	log.clear();
	device.Frame(150, 150, true, false);
	(void)manager.Update(&device, true);
	EXPECT_FALSE(jeep.IsShown());
	EXPECT_EQ(log, QG_TestLog({QG_TestFormat("Units event %d flags 0x43", s32(QC_HashString("Tank")))}));
}
