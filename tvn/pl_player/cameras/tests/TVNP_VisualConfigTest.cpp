// The visual configuration read from the demo data, read again when the
// visual options change (the alternative set, a changed file), and kept
// when its file cannot be loaded.
#include "TVNP_VisualConfig.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_DemoMapFixture.h"

#include <fstream>

namespace
{
	class TVNP_VisualConfigTest : public DemoMap
	{
	protected:
		void TearDown() override
		{
			TVNP_VisualConfig::GetInstance().myAlternativeFlag = false;
			PLCO_DataDirectory::Destroy();
			DemoMap::TearDown();
		}
	};
}

TEST_F(TVNP_VisualConfigTest, TheColoursLoadFromTheDataAndReloadWhenTheOptionsChange)
{
	TVNP_VisualConfig& config = TVNP_VisualConfig::GetInstance();
	config.myColorSwapFlag = true;
	ASSERT_TRUE(config.Reload()) << myLog.Joined();
	EXPECT_FLOAT_EQ(config.mySelfUnitMarkerSize.myBigSize, 12.0f);
	EXPECT_FLOAT_EQ(config.myEnemyUnitMarkerSize.mySmallSize, 5.5f);
	EXPECT_EQ(config.mySelfPlayerColors.myStandardColor, 0xff3cc83cu);
	EXPECT_EQ(config.mySelfDiscreteColorCopy, config.mySelfPlayerColors.myDiscreteColor);
	EXPECT_EQ(config.mySelfHighlightColorCopy, config.mySelfPlayerColors.myHighlightColor);
	EXPECT_EQ(config.myNeutralCommandPointColor, 0xc8c8c8c8u);
	EXPECT_EQ(config.myCustomColors[7].myHighlightColor, 0xffe68c0au);
	EXPECT_EQ(config.myHealthBelow25Color, 0xffe61414u);
	// Only "myR" 255: red with alpha, green and blue 0.
	EXPECT_EQ(config.myVOIPColor, 0x00ff0000u);
	EXPECT_FALSE(config.myColorSwapFlag);
	EXPECT_EQ(config.myEntries[3][0], -1);
	EXPECT_EQ(config.myEntries[3][1], -1);

	// The options change to the alternative set.
	config.myAlternativeFlag = true;
	ASSERT_TRUE(config.Reload());
	EXPECT_EQ(config.mySelfPlayerColors.myStandardColor, 0xff286ee6u);
	EXPECT_EQ(config.myFriendlyPlayerColors.myStandardColor, 0xff4682ffu);

	// The file changes and the options are applied again.
	config.myAlternativeFlag = false;
	std::remove("playstate/visualconfig.ice");
	{
		std::ofstream file("playstate/visualconfig.zadiv");
		file << "INCLUDE types/playstate.zadiv\n"
				"VisualConfig VisualConfigDefinitions\n{\n"
				"\tmySelfUnitMarkerSize\n\t{\n\t\tmySmallSize 3.0\n\t}\n"
				"\tmyVOIPColor\n\t{\n\t\tmyA 1\n\t\tmyB 2\n\t}\n}\n";
	}
	ASSERT_TRUE(config.Reload()) << myLog.Joined();
	EXPECT_FLOAT_EQ(config.mySelfUnitMarkerSize.mySmallSize, 3.0f);
	EXPECT_FLOAT_EQ(config.mySelfUnitMarkerSize.myBigSize, 0.0f);
	EXPECT_EQ(config.myVOIPColor, 0x01000002u);
	EXPECT_EQ(config.mySelfPlayerColors.myStandardColor, 0u);

	// A file that does not load: the error, and the values stay.
	std::remove("playstate/visualconfig.zadiv");
	std::remove("playstate/visualconfig.ice");
	myLog.Clear();
	EXPECT_FALSE(config.Reload());
	EXPECT_TRUE(myLog.Contains("Could not reload visual config.")) << myLog.Joined();
	EXPECT_EQ(config.myVOIPColor, 0x01000002u);
}
