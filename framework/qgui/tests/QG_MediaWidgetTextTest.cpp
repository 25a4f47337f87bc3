// The model and video widgets draw their own background and then the
// button's text over it, in the button's font and colour.
#include "QG_EditWidgetTestSupport.h"
#include "QG_Model.h"
#include "QG_Video.h"

namespace
{
	class QG_MediaWidgetTextTest : public QG_EditWidgetTest
	{
	};
}

TEST_F(QG_MediaWidgetTextTest, ModelAndVideoWidgetsEndWithTheirText)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_WidgetDefinition definition;
	definition.myUpPrefab = "Track";
	definition.myFont = "List";
	definition.myXPos = 256;
	definition.myYPos = 192;
	definition.myWidth = 512;
	definition.myHeight = 384;
	QG_Model model(1, nullptr);
	QG_Video video(2, nullptr);
	ASSERT_TRUE(model.Init(definition));
	ASSERT_TRUE(video.Init(definition));
	struct Case
	{
		const char* myTitle;
		QG_Button* myWidget;
	};
	// Both widgets go through the same steps by way of their QG_Button base.
	const Case cases[] = {{"model", &model}, {"video", &video}};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		// The font name must have resolved to an index, or the text check below would mean
		// nothing.
		ASSERT_GE(test.myWidget->myFont, 0);
		test.myWidget->SetText(u"Portrait");
		test.myWidget->myTextColor = 0xFF102030;
		test.myWidget->Draw();
		const std::vector<QG_DrawCommand>& commands = myDrawer->GetQueuedCommands(false);
		// The definition names neither a model nor a movie, so background and text are the whole
		// queue, in drawing order.
		ASSERT_EQ(commands.size(), 2u);
		EXPECT_EQ(commands[0].myKind, u32(QG_DrawCommand::KIND_PREFAB));
		EXPECT_EQ(commands[1].myKind, u32(QG_DrawCommand::KIND_TEXT));
		EXPECT_EQ(Narrow(myDrawer->GetCommandText(commands[1]).GetText()), "Portrait");
		// Masks out the alpha and compares only the colour: 0xFF102030 becomes 0x102030.
		EXPECT_EQ(commands[1].myColor & 0x00FFFFFFu, 0x102030u);
		// Empties the queue, so the hidden check and the next widget start from nothing. The
		// commands are held by reference and must be read before this.
		myDrawer->Flush();
		// Hidden, neither draws anything.
		test.myWidget->SetState(QG_Widget::STATE_HIDDEN);
		test.myWidget->Draw();
		EXPECT_TRUE(myDrawer->GetQueuedCommands(false).empty());
	}
}
