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
	const char* const MENU_SKIN = R"(INCLUDE types/gui.zadiv
SkinFile mySkinFile
{
	mySkins
	{
		PLP_Skin Menu
		{
			myFileName )" TVN_GUI_FIXTURES R"(/guiskin.tga
			myPrefabs
			{
				PLP_Prefab Back
				{
					myStart
					{
						x 0
						z 0
					}
					myEnd
					{
						x 16
						z 16
					}
					myInnerStart
					{
						x 0
						z 0
					}
					myInnerEnd
					{
						x 16
						z 16
					}
				}
			}
			myFontData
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
		}
	}
}
)";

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
