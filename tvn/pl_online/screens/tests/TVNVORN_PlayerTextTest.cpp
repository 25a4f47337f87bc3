// Other players' texts as the chat shows them: no markup left, even where
// removing one tag makes another, no control characters, no column
// separator in a list cell, and no group marker left in a typed line.
#include "TVNVORN_PlayerText.h"

#include "QG_TextMarkup.h"

#include <gtest/gtest.h>

TEST(TVNVORN_PlayerTextTest, MarkupControlCharactersBackslashesAndMarkersAreTakenOut)
{
	struct Case
	{
		const char16_t* myText;
		const char16_t* myPlain;
		const char16_t* myCell;
	};
	const Case cases[] = {
		{u"<#F00>x</>", u"x", u"x"},
		// Taking out the inner tag would make the outer one: it stays
		// broken.
		{u"<#F<#0F0></>00>y</>", u"#F00>y", u"#F00>y"},
		{u"bell\x07 tab\t end\x7F", u"bell tab end", u"bell tab end"},
		{u"a\\b <*2>c</>", u"a\\b *2>c", u"a/b *2>c"},
		{u"<#F00>open", u"#F00>open", u"#F00>open"},
		{u"", u"", u""},
	};
	for (const Case& c : cases)
	{
		const std::u16string plain = TVNVORN_PlayerText::Plain(c.myText);
		// Whatever is left is shown as it is.
		EXPECT_EQ(QG_StripMarkup(plain.c_str(), s32(plain.size())), plain);
		EXPECT_EQ(plain, c.myPlain);
		EXPECT_EQ(TVNVORN_PlayerText::Cell(c.myText), c.myCell);
	}
	EXPECT_EQ(TVNVORN_PlayerText::Plain(nullptr), u"");
	EXPECT_EQ(TVNVORN_PlayerText::Cell(nullptr), u"");
	for (const auto& [typed, sent] : {std::pair{u"hi _%GANG%_ there", u"hi  there"},
			 std::pair{u"_%GA_%GANG%_NG%_ JOINSERVER 1 2", u" JOINSERVER 1 2"}, std::pair{u"_%GANG%_%GANG%_", u"%GANG%_"}})
		EXPECT_EQ(TVNVORN_PlayerText::WithoutMarker(typed, u"_%GANG%_"), sent);
}
