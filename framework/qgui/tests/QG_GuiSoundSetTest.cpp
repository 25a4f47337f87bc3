// The GUI sound set: the release sound pairs with a down sound, a selection
// inside a press stays silent, and without a sound engine all is silent.
#include "QG_TestSupport.h"

TEST(QG_GuiSoundSet, PlaysThePairedSoundsOfScriptedPressesReleasesAndSelections)
{
	struct Case
	{
		const char* myName;
		const char* mySteps; // d down, r release, s select, e error
		QG_TestLog myExpected;
	};
	const Case cases[] = {
		{"press and release", "dr", {"sound down.wav", "sound release.wav"}},
		{"release alone", "r", {}},
		{"select inside a press", "dsr", {"sound down.wav", "sound release.wav"}},
		{"select after the release", "drs", {"sound down.wav", "sound release.wav", "sound select.wav"}},
		{"press while a selection is armed", "sdr", {"sound select.wav", "sound release.wav"}},
		{"error", "e", {"sound error.wav"}},
	};
	for (const Case& c : cases)
	{
		QG_TestLog log;
		QG_LoggingSoundEngine engine(log);
		QG_SoundEngineStandIn::SetInstance(&engine);
		{
			QG_GuiSoundSet sounds;
			ASSERT_TRUE(sounds.Init("down.wav", "release.wav", "select.wav", "error.wav"));
			for (const char* step = c.mySteps; *step; ++step)
			{
				if (*step == 'd')
					sounds.PlayDown();
				else if (*step == 'r')
					sounds.PlayRelease();
				else if (*step == 's')
					sounds.PlaySelect();
				else
					sounds.PlayError();
			}
		}
		EXPECT_EQ(log, c.myExpected) << c.myName;
		EXPECT_TRUE(engine.myFiles.empty()) << c.myName << ": the set destroys its sounds";
		QG_SoundEngineStandIn::SetInstance(nullptr);
	}
}

TEST(QG_GuiSoundSet, SilentWithoutAnEngineOrANameAndInitFailsOnASoundThatCannotBeMade)
{
	QG_GuiSoundSet silent;
	EXPECT_TRUE(silent.Init("down.wav", "release.wav", "select.wav", "error.wav"));
	silent.PlayDown();
	silent.PlayRelease();
	EXPECT_FALSE(silent.myReleaseSoundArmedFlag);

	QG_TestLog log;
	QG_LoggingSoundEngine engine(log);
	QG_SoundEngineStandIn::SetInstance(&engine);
	{
		QG_GuiSoundSet unnamed;
		ASSERT_TRUE(unnamed.Init("", "release.wav", "", ""));
		unnamed.PlayDown();
		unnamed.PlayRelease();
		EXPECT_EQ(log, QG_TestLog({"sound release.wav"}));

		engine.myMissing.insert("select.wav");
		QG_GuiSoundSet missing;
		EXPECT_FALSE(missing.Init("down.wav", "release.wav", "select.wav", "error.wav"));
	}
	QG_SoundEngineStandIn::SetInstance(nullptr);
}
