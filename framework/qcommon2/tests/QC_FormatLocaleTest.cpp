// Numbers must be written with a point whatever locale the process runs in:
// these tests switch the process to a German locale, compiled for the test.
#include "QC_Str.h"
#include "QC_StringUtil.h"
#include "QC_WideFormat.h"

#include "GermanLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
	class QC_FormatLocale : public testing::Test
	{
	protected:
		// A skip raised here keeps the test body from running, so a machine without the locale
		// reports skipped tests and not false passes.
		void SetUp() override
		{
			myGerman = std::make_unique<GermanLocale>();
			if (!myGerman->IsActive())
				GTEST_SKIP() << "no German locale could be made (localedef status " << myGerman->GetLocaledefStatus() << ")";
		}

		void TearDown() override { myGerman.reset(); }

		std::unique_ptr<GermanLocale> myGerman;
	};
}

TEST_F(QC_FormatLocale, NarrowFormattingWritesAPoint)
{
	char buffer[32];
	QC_Format(buffer, sizeof(buffer), "%.9g|%.2f", 0.25, 1.5);
	EXPECT_STREQ(buffer, "0.25|1.50");
	QC_Str<char> text;
	text.Format("%g", 2.5);
	EXPECT_STREQ(text.GetText(), "2.5");
	char block[1024];
	EXPECT_STREQ(QC_FormatToBuffer(block, "%.1f", 3.5), "3.5");
}

TEST_F(QC_FormatLocale, WideFormattingWritesAPoint)
{
	char16_t buffer[32];
	QC_WideFormat(buffer, 32, u"%.2f|%e", 1.5, 2.0);
	EXPECT_EQ(std::u16string(buffer), u"1.50|2.000000e+00");
}

TEST_F(QC_FormatLocale, TheCallersLocaleIsBackAfterFormatting)
{
	char buffer[32];
	QC_Format(buffer, sizeof(buffer), "%.1f", 0.5);
	// std::snprintf follows the process locale, so the comma shows that the German locale is in
	// force again once QC_Format has returned.
	std::snprintf(buffer, sizeof(buffer), "%.1f", 0.5);
	EXPECT_STREQ(buffer, "0,5");
}

TEST_F(QC_FormatLocale, NumbersAreReadWithAPointAndWhatIsWrittenReadsBackTheSame)
{
	const char* end = nullptr;
	EXPECT_EQ(QC_ParseDouble("12.5 rest", &end), 12.5);
	EXPECT_STREQ(end, " rest");
	EXPECT_EQ(QC_ParseFloat("  -0.25e1", &end), -2.5f);
	EXPECT_STREQ(end, "");
	// Without a number the end pointer stays at the start of the text, which lets a caller tell a
	// failed read from a real 0.
	EXPECT_EQ(QC_ParseFloat("no number", &end), 0.0f);
	EXPECT_STREQ(end, "no number");
	EXPECT_EQ(QC_ParseDouble(nullptr, &end), 0.0);

	// Nine significant digits are enough to bring back a 32-bit float exactly. The list holds the
	// largest finite float, the smallest normal one, and 16777217, which is 2^24 + 1 and is
	// already rounded to 16777216 when stored.
	const f32 values[] = {0.1f, 12.5f, -1.0e-7f, 3.40282347e38f, 1.17549435e-38f, 16777217.0f, 2.0f / 3.0f};
	for (f32 value : values)
	{
		char text[64];
		QC_Format(text, sizeof(text), "%.9g", double(value));
		EXPECT_EQ(QC_ParseFloat(text), value) << text;
		EXPECT_EQ(f32(QC_ParseDouble(text)), value) << text;
	}
}
