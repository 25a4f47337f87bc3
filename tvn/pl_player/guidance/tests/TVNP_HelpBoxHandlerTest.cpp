// The help box on the demo's "HelpBox" GUI: shown with or without its
// icon, the text's place, and hidden again.
#include "TVNP_HelpBoxHandler.h"

#include "TVNP_GuidanceTestSupport.h"

#include "QG_TextLabel.h"

#include <memory>
#include <string>

namespace
{
	class TVNP_HelpBoxHandlerTest : public TVNP_MessagesDemoTest
	{
	};
}

TEST_F(TVNP_HelpBoxHandlerTest, WithoutAnIconTheTextStartsWhereTheIconStands)
{
	// Declared ahead of the GUIs, so the failure messages below can print what was logged while
	// they loaded.
	LogCapture log;
	TVNP_MessagesGuis guis;
	ASSERT_TRUE(guis.IsLoaded()) << log.Joined();
	TVNP_HelpBoxHandler box(guis.GetManager());
	ASSERT_TRUE(guis.Activate("HelpBox")) << log.Joined();
	QG_Widget* icon = guis.Widget("HelpBox", "myPlate_Icon");
	auto* label = dynamic_cast<QG_TextLabel*>(guis.Widget("HelpBox", "myText_Message"));
	ASSERT_TRUE(icon && label);
	// Both places are read before the first Show, because a text without an icon moves the label;
	// labelX is what the last position check compares against.
	const f32 iconX = icon->myX;
	const f32 labelX = label->myX;
	// If the two places were equal, the position checks below would pass even when the label never
	// moved.
	ASSERT_LT(iconX, labelX);
	EXPECT_EQ(label->GetState(), QG_Widget::STATE_HIDDEN);

	box.Show("", u"Right click moves the selected squads.");
	ASSERT_TRUE(box.Update());
	EXPECT_EQ(icon->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(label->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_FLOAT_EQ(label->myX, iconX);
	EXPECT_EQ(std::u16string(label->GetText()), u"Right click moves the selected squads.");

	// The same box is reused without a new activation, so the label has to come back from iconX to
	// labelX.
	box.Show("ButtonDown", u"Drag to select.");
	ASSERT_TRUE(box.Update());
	EXPECT_EQ(icon->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_FLOAT_EQ(label->myX, labelX);

	box.Hide();
	EXPECT_FALSE(box.IsShown());
	// No Update runs after Hide, so Hide itself must have set these states.
	for (const char* widget : { "myPlate_Background", "myPlate_Icon", "myText_Message" })
		EXPECT_EQ(guis.Widget("HelpBox", widget)->GetState(), QG_Widget::STATE_HIDDEN) << widget;
}
