// The default graphics table: id lists, every line form (damaged ones too)
// and the choice of the vendor's and the card's block.
#include "PL3D_DefaultGfxTable.h"

#include "PLCO_GameOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	struct IdListCase
	{
		const char* myList;
		u32 myId;
		bool myMatchFlag;
	};

	PL3D_DefaultGfxResult ApplyTable(const std::string& aText, u32 aVendor, u32 aDevice, PLCO_GameOptions& anOptions)
	{
		return PL3D_ApplyDefaultGfxTable(aText.data(), aText.size(), aVendor, aDevice, anOptions);
	}
}

TEST(PL3D_DefaultGfxTableTest, IdListsMatchNumbersAndRangesUpToTheFirstForeignSeparator)
{
	const IdListCase cases[] = {
		{"0x0400-0x04ff,0x0600", 0x0450, true},
		{"0x0400-0x04ff,0x0600", 0x0600, true},
		{"0x0400-0x04ff,0x0600", 0x0500, false},
		{"0x0400 - 0x04ff", 0x0400, true}, // blanks end the list after the first number
		{"0x0400 - 0x04ff", 0x0450, false},
		{"4318", 4318, true}, // decimal
		{"010", 8, true}, // a leading 0 is octal
		{"010", 10, false},
		{"1,2,3", 3, true},
		{"1;2", 2, false}, // another separator ends the list
		{"", 0, false},
		{"-5", 5, false}, // no number before the minus
		{"5-", 5, false}, // a range without its end
		{"0x10005", 0x10005, true},
		{"0-0xffffffff", 0xfffffffeu, true},
		{"99999999999", 0, false}, // too large: cut to 32 bits, no crash
		{"x12", 0x12, false},
	};
	for (const IdListCase& c : cases)
		EXPECT_EQ(c.myMatchFlag, PL3D_IdListContains(c.myList, c.myId)) << c.myList << " " << c.myId;
}

// Every line form of a block: each setting key, the text settings with
// their exact spellings, unknown keys, lines without a colon, comments and
// blanks, and damaged values.
TEST(PL3D_DefaultGfxTableTest, EveryLineFormSetsItsOptionAndDamagedLinesChangeNothingElse)
{
	PLCO_GameOptions options;
	(void)options.SetQualityLevel(PLCO_GameOptions::QUALITY_MEDIUM);
	const std::string table = "Vendor: 0x10de\r\n"
							  "   Quality:   Very High   // with blanks and a comment\r\n"
							  "ShadowQuality: Full\n"
							  "WaterQuality: high\n" // lower case: not "High"
							  "TextureQuality: high\n" // lower case gives 0
							  "Resolution4_3: 1280x960\n"
							  "UsePixelShaderVersion: 0x200\n"
							  "FSAA: 4\n"
							  "WaterReflectionSize: 512\n"
							  "SpeedTreeLodFactor: 1.25\n"
							  "DecalsFlag: 0\n"
							  "PostFXFlag: 7\n"
							  "quality: Low\n" // keys are case-sensitive: unknown
							  "Unknown: 1\n"
							  "NoColonHere\n"
							  "AnisotropicFiltering: banana\n" // not a number: 0
							  "Resolution4_3: wide\n" // damaged: the resolution stays
							  "Quality: Ultra\n" // another value is ignored
							  "//Device: 1\n"
							  "\n";
	const PL3D_DefaultGfxResult result = ApplyTable(table, 0x10de, 0x0191, options);
	EXPECT_TRUE(result.myVendorFoundFlag);
	EXPECT_EQ(1280, result.myResolution4x3[0]);
	EXPECT_EQ(960, result.myResolution4x3[1]);
	EXPECT_EQ(1, options.myShadowQuality.myValue);
	EXPECT_EQ(0, options.myWaterQuality.myValue);
	EXPECT_EQ(0, options.myTextureQuality.myValue);
	EXPECT_EQ(1, options.myUsePixelShaderVersion);
	EXPECT_EQ(4u, options.myFSAA.myValue);
	EXPECT_EQ(512u, options.myWaterReflectionSize.myValue);
	EXPECT_FLOAT_EQ(1.25f, options.mySpeedTreeLodFactor.myValue);
	EXPECT_FALSE(options.myDecalsFlag.myValue);
	EXPECT_TRUE(options.myPostFXFlag.myValue);
	EXPECT_EQ(0u, options.myAnisotropicFiltering.myValue);
	// "Very High" applied its preset: the options it did not override have it.
	EXPECT_EQ(options.myWiresQuality.myPresets[PLCO_GameOptions::QUALITY_VERY_HIGH], options.myWiresQuality.myValue);
}

struct BlockCase
{
	const char* myName;
	u32 myVendor;
	u32 myDevice;
	bool myFoundFlag;
	u32 myFsaa; // 99: unchanged
};

// Settings right after "Vendor" apply to every card and the first "Device"
// ends the block; else the settings after the first matching "Device" up to
// the next "Device" or "Vendor"; two "Device" lines in a row: the second
// decides; only the first block of a vendor counts; the table's last line
// applies too.
TEST(PL3D_DefaultGfxTableTest, TheVendorsFirstBlockAndTheCardsLinesApply)
{
	const std::string table = "Vendor: 1,2\n"
							  "FSAA: 1\n"
							  "Device: 5\n"
							  "FSAA: 2\n"
							  "Vendor: 3\n"
							  "Device: 7\n"
							  "Device: 8\n"
							  "FSAA: 3\n"
							  "Device: 9\n"
							  "FSAA: 4\n"
							  "Vendor: 3\n"
							  "Device: 10\n"
							  "FSAA: 5\n"
							  "Vendor: 4\n"
							  "Device: 11\n"
							  "FSAA: 6";
	const BlockCase cases[] = {
		{"vendor-wide settings", 2, 5, true, 1},
		{"second of two device lines: 7 does not decide", 3, 7, true, 99},
		{"second of two device lines: 8 decides", 3, 8, true, 3},
		{"a later device of the block", 3, 9, true, 4},
		{"a later block of the vendor is not read", 3, 10, true, 99},
		{"the last line of the file", 4, 11, true, 6},
		{"unknown vendor", 6, 1, false, 99},
		{"the largest vendor id stops the search", 0xFFFFFFFFu, 1, false, 99},
	};
	for (const BlockCase& c : cases)
	{
		PLCO_GameOptions options;
		options.myFSAA.myValue = 99;
		const PL3D_DefaultGfxResult result = ApplyTable(table, c.myVendor, c.myDevice, options);
		EXPECT_EQ(c.myFoundFlag, result.myVendorFoundFlag) << c.myName;
		EXPECT_EQ(c.myFsaa, options.myFSAA.myValue) << c.myName;
	}
}

// The shipped table's Mesa row: Low with the costly passes off, 1024 x 768.
TEST(PL3D_DefaultGfxTableTest, TheShippedTablesMesaRowGivesItsDefaults)
{
	FILE* file = std::fopen(TVN_SOURCE_DIR "/data/tvn_default_gfx.txt", "rb");
	ASSERT_NE(file, nullptr);
	std::string text;
	char buffer[4096];
	size_t count = 0;
	while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
		text.append(buffer, count);
	std::fclose(file);
	PLCO_GameOptions options;
	const PL3D_DefaultGfxResult result = ApplyTable(text, 0x10005, 0, options);
	ASSERT_TRUE(result.myVendorFoundFlag);
	EXPECT_EQ(options.myWiresQuality.myPresets[PLCO_GameOptions::QUALITY_LOW], options.myWiresQuality.myValue);
	EXPECT_EQ(1, options.myTextureQuality.myValue);
	EXPECT_FALSE(options.myPostFXFlag.myValue);
	EXPECT_EQ(0u, options.myFSAA.myValue);
	EXPECT_EQ(1024, result.myResolution4x3[0]);
	EXPECT_EQ(768, result.myResolution4x3[1]);
}
