// One screen of the editable widgets drawn by the real drawer on the GL back
// end (headless, 256 x 192): a text input, a check box, a combo box with its
// choice, a server list with its title bar and a selected row, and an option
// list with a check-box and a button row. The frame goes to
// TVN_GOLDEN_FOLDER for check_golden_images.py.
#include "QG_EditWidgetTestSupport.h"
#include "QG_GlTestSupport.h"

#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_MultiColumnTextList.h"
#include "QG_OptionList.h"
#include "QG_WidgetDefinition.h"
#include "QR_Error.h"
#include "QR_GlTestContext.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_VertexShaderKey.h"

#include <cstdlib>
#include <filesystem>

namespace
{
	class QG_EditWidgetGlTest : public QG_GlDrawerTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartRenderer("editskin", QG_EditWidgetSkin(48, 40), 256, 192));
			ASSERT_NO_FATAL_FAILURE(CreateDrawer("editskin"));
		}

		// A definition at (x, y) of size (w, h) with the list looks.
		static QG_WidgetDefinition Definition(f32 anX, f32 aY, f32 aWidth, f32 aHeight)
		{
			QG_WidgetDefinition definition;
			definition.myXPos = anX;
			definition.myYPos = aY;
			definition.myWidth = aWidth;
			definition.myHeight = aHeight;
			definition.myFont = "List";
			definition.mySelectionPrefab = "Selection";
			definition.myMouseOverPrefab = "Hover";
			definition.myScrollBarBackgroundPrefab = "Track";
			definition.myScrollBarWidth = 40.0f;
			definition.myUpButtonUpPrefab = "Arrow";
			definition.myDownButtonUpPrefab = "Arrow";
			definition.myScrollBarUpPrefab = "Knob";
			definition.myButtonUpPrefab = "Field";
			definition.myCheckedPrefab = "Checked";
			definition.myUncheckedPrefab = "Unchecked";
			return definition;
		}
	};
}

TEST_F(QG_EditWidgetGlTest, EditWidgetsDrawOnTheGlBackEnd)
{
	QG_WidgetDefinition inputDefinition = Definition(30, 30, 440, 90);
	inputDefinition.myPrefab = "Field";
	QG_TextInput input(1, nullptr);
	ASSERT_TRUE(input.Init(inputDefinition));
	input.SetText(u"Commander");

	QG_CheckBox box(2, nullptr);
	ASSERT_TRUE(box.Init(Definition(500, 40, 70, 70)));
	box.SetChecked(true);

	QG_ComboBox combo(3, nullptr);
	ASSERT_TRUE(combo.Init(Definition(600, 30, 390, 90)));
	for (const char16_t* entry : {u"Skirmish", u"Domination"})
		combo.AddItem(entry, 0);
	ASSERT_TRUE(combo.SetSelectedIndex(1));

	QG_WidgetDefinition listDefinition = Definition(30, 230, 960, 260);
	listDefinition.myTitleBarHeight = 70.0f;
	listDefinition.myTitleBarFont = "Title";
	listDefinition.myTitleBarUpPrefab = "Title";
	listDefinition.myColumns = u"Name;50;Players;20;Map;30;";
	QG_MultiColumnTextList servers(4, nullptr);
	ASSERT_TRUE(servers.Init(listDefinition));
	servers.SetColumnType(1, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	for (const char16_t* row : {u"Harbor\\10\\coast", u"Bay\\100\\coast", u"Dunes\\9\\sand", u"Ridge\\4\\peaks"})
		(void)servers.AddItem(0xFFFFFFFFu, 0, row);
	servers.SortByColumn(1, false);
	ASSERT_TRUE(servers.SetSelectedIndex(1));

	QG_WidgetDefinition optionDefinition = Definition(30, 540, 960, 200);
	optionDefinition.myItemWidth = 300.0f;
	optionDefinition.myItemHeight = 70.0f;
	optionDefinition.myItemSpacing = 10.0f;
	optionDefinition.myCheckBoxWidth = 70.0f;
	optionDefinition.myCheckBoxHeight = 70.0f;
	QG_OptionList options(5, nullptr);
	ASSERT_TRUE(options.Init(optionDefinition));
	options.AddCheckBox(u"Fog", false);
	ASSERT_NE(options.AddButton(u"Keys", u"Reset", nullptr), nullptr);

	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff203040u, 1.0f, 0);
	input.Draw();
	box.Draw();
	combo.Draw();
	servers.Draw();
	options.Draw();
	myDrawer->Flush();
	std::vector<u32> pixels(256 * 192);
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	if (const char* folder = std::getenv("TVN_GOLDEN_FOLDER"); folder && folder[0])
	{
		EXPECT_TRUE(myRender->SaveScreenshot((std::string(folder) + "/editwidgets.bmp").c_str(), false, true));
	}
	myRender->EndScene();

	s32 changed = 0;
	for (u32 pixel : pixels)
		changed += pixel != 0xff203040u ? 1 : 0;
	// The field, the box, the combo field, the list's titles and rows and the
	// option rows cover well over a third of the frame.
	EXPECT_GT(changed, 256 * 192 / 3);
}
