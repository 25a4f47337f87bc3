// The script debug screen: the kept history of the last 100 lines and its
// listing when shown.
#include "PL_PythonDebugHandler.h"

#include "PL_FrontEndTestSupport.h"
#include "QG_TextList.h"

#include <gtest/gtest.h>

#include <string>

class PL_PythonDebugTest : public PL_FrontEndTest
{
protected:
	std::vector<std::u16string> Listed()
	{
		std::vector<std::u16string> lines;
		QG_TextList* list = Widget<QG_TextList>("PythonDebug", "DebugHistory");
		EXPECT_NE(nullptr, list);
		for (s32 i = 0; list && i < list->GetItemCount(); ++i)
		{
			QC_Str<char16_t> text;
			EXPECT_TRUE(list->GetItemText(i, text));
			lines.emplace_back(text.GetText());
		}
		return lines;
	}
	static std::u16string Line(s32 aNumber)
	{
		const std::string text = "line " + std::to_string(aNumber);
		return std::u16string(text.begin(), text.end());
	}
};

TEST_F(PL_PythonDebugTest, After150LinesTheLast100AreListedOldestFirst)
{
	MakeScreens();
	PL_PythonDebugHandler* screen = PL_PythonDebugHandler::GetInstance();
	ASSERT_NE(nullptr, screen);
	ASSERT_EQ(screen, myScreens->GetHandlerAt(0)) << "the set's first member";
	// Lines added while hidden show when the screen is.
	for (s32 i = 1; i <= 120; ++i)
		screen->AddLine(Line(i).c_str());
	EXPECT_TRUE(screen->Toggle());
	EXPECT_TRUE(IsActive("PythonDebug"));
	for (s32 i = 121; i <= 150; ++i)
		screen->AddLine(Line(i).c_str());
	const std::vector<std::u16string> listed = Listed();
	ASSERT_EQ(100u, listed.size());
	EXPECT_TRUE(listed.front() == Line(51));
	EXPECT_TRUE(listed.back() == Line(150));
	// Hiding and showing again keeps the history; the list loses the focus.
	QG_TextList* list = Widget<QG_TextList>("PythonDebug", "DebugHistory");
	(void)myManager->SetFocusWidget(list);
	ASSERT_TRUE(myManager->IsFocusWidget(list));
	EXPECT_FALSE(screen->Toggle());
	EXPECT_FALSE(myManager->IsFocusWidget(list));
	EXPECT_FALSE(IsActive("PythonDebug"));
	screen->AddLine(nullptr);
	EXPECT_TRUE(screen->Toggle());
	EXPECT_EQ(100u, Listed().size());
	EXPECT_TRUE(Listed().back().empty());
	// Closed by other means, the next toggle shows it again.
	ASSERT_TRUE(myManager->DeactivateGui(Id("PythonDebug")));
	EXPECT_FALSE(screen->IsShown());
	EXPECT_TRUE(screen->Toggle());
}
