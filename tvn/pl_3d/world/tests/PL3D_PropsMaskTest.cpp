// The props mask commands: their arguments (bounded), options in any case,
// the cut-out model's name, and the replies.
#include "PL3D_PropsMask.h"

#include "PL3D_WorldTestSupport.h"

#include <cstring>
#include <string>

TEST_F(PL3D_WorldTest, PropsMaskArgumentsAndOptionsParse)
{
	PL3D_PropsMaskArguments a;
	ASSERT_TRUE(PL3D_ParsePropsMaskArguments("mask.tga (1024,512) (0,8,256,128) noprops NOTREES cutLWOs", a));
	EXPECT_STREQ(a.myFile, "mask.tga");
	EXPECT_EQ(a.myWidth, 1024);
	EXPECT_EQ(a.myHeight, 512);
	EXPECT_EQ(a.myRect[1], 8);
	EXPECT_EQ(a.myRect[3], 128);
	EXPECT_TRUE(a.myNoPropsFlag);
	EXPECT_TRUE(a.myNoTreesFlag);
	EXPECT_TRUE(a.myCutLwosFlag);
	EXPECT_FALSE(a.myNoRoadsFlag);
	EXPECT_FALSE(a.myNoWaterFlag);
	ASSERT_TRUE(PL3D_ParsePropsMaskArguments("mask.tga (1024,1024) (0,0,512,512)", a));
	EXPECT_FALSE(a.myNoPropsFlag);
	EXPECT_STREQ(a.myOptions, "");
	EXPECT_FALSE(PL3D_ParsePropsMaskArguments("mask.tga", a));
	EXPECT_FALSE(PL3D_ParsePropsMaskArguments("mask.tga (1024,1024) (0,0,512)", a));
	// A file name longer than its buffer is cut to 255 characters and the
	// rest no longer parses as the size.
	const std::string longName(400, 'm');
	EXPECT_FALSE(PL3D_ParsePropsMaskArguments((longName + " (1024,1024) (0,0,512,512)").c_str(), a));
	EXPECT_EQ(std::strlen(a.myFile), 255u);
	const std::string longOptions(2000, 'x');
	ASSERT_TRUE(PL3D_ParsePropsMaskArguments(("m.tga (8,8) (0,0,8,8) " + longOptions + " noRoads").c_str(), a));
	EXPECT_EQ(std::strlen(a.myOptions), 511u);
}

TEST_F(PL3D_WorldTest, TheCutOutNameDropsTheExtensionOnlyOfANameThatHasOne)
{
	char name[64] = "untouched";
	ASSERT_TRUE(PL3D_CutOutModelName("props/house.lwo", name, sizeof(name)));
	EXPECT_STREQ(name, "props/house_cut.lwo");
	std::strcpy(name, "untouched");
	EXPECT_FALSE(PL3D_CutOutModelName("abc", name, sizeof(name)));
	EXPECT_STREQ(name, "untouched");
	EXPECT_FALSE(PL3D_CutOutModelName("", name, sizeof(name)));
	EXPECT_FALSE(PL3D_CutOutModelName(nullptr, name, sizeof(name)));
	EXPECT_FALSE(PL3D_CutOutModelName("props/a_very_long_model_name_indeed.lwo", name, 16));
}

TEST_F(PL3D_WorldTest, PropsMaskCommandsReplyWithTheirUsageOrTheirResult)
{
	LoadWorld();
	const struct
	{
		const char* myCommand;
		const char* myArguments;
		const char* myReplyStart;
		const char* myLogLine = nullptr;
	} cases[] = {
		{"GeneratePropsMask", "mask.tga", "usage example: GeneratePropsMask filename.tga (1024,1024) (x,y,w,h) "
										  "(optional: noProps noTrees) (x,y,w,h is in 513 space)"},
		{"GeneratePropsMaskGPU", "mask.tga",
			"usage example: GeneratePropsMaskGPU filename.tga (1024,1024) (x,y,w,h) (optional: noProps noTrees "
			"textures)\n(x,y,w,h is in 513 space, only generate square masks with height and width in multiples "
			"of 1024)"},
		// A mask image too wide to be made: the failure reply (with its typo).
		{"GeneratePropsMask", "mask.tga (70000,16) (0,0,512,512) noProps",
			"Faid! Search for \"GeneratePropsMask\" in TVN debug file...",
			"GeneratePropsMask: a mask of 70000 x 16 pixels is larger than 16384 x 16384"},
		// A GPU mask narrower than 512 (no tile): its failure reply.
		{"GeneratePropsMaskGPU", "mask.tga (500,500) (0,0,512,512) textures",
			"Failed! Search for \"GeneratePropsMask\" in TVN debug file..."},
		// A GPU mask of 34 x 34 tiles of 2048 is refused before anything is
		// drawn.
		{"GeneratePropsMaskGPU", "mask.tga (70000,70000) (0,0,512,512)",
			"Failed! Search for \"GeneratePropsMask\" in TVN debug file...",
			"GeneratePropsMaskGPU: a mask 70000 wide asks for 69632 x 69632 pixels, more than 16384 x 16384"},
	};
	for (const auto& c : cases)
	{
		std::vector<const QR_ConsoleCommand*> commands;
		ASSERT_EQ(myConsole.FindCommands(c.myCommand, commands), 1) << c.myCommand;
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", c.myArguments);
		EXPECT_FALSE(commands[0]->myHandler(text));
		EXPECT_STREQ(text, c.myReplyStart) << c.myCommand << " " << c.myArguments;
		if (c.myLogLine)
			EXPECT_EQ(myLog.CountContaining(c.myLogLine), 1) << myLog.Joined();
	}
}
