// The GUI sound set, heard in the sound engine's mix: the release sound pairs
// with a down sound, a selection inside a press stays silent, and without a
// sound engine all is silent.
#include "QG_TestSupport.h"
#include "QS2_Utility.h"

TEST(QG_GuiSoundSet, PlaysThePairedSoundsOfScriptedPressesReleasesAndSelections)
{
	struct Case
	{
		const char* myName;
		const char* mySteps; // d down, r release, s select, e error
		QG_TestLog myExpected;
	};
	// A release is heard only when a press armed it, so "r" alone logs nothing. In "sdr" the
	// earlier selection silences the down sound, but the press still arms the release: the log
	// reads select, release.
	const Case cases[] = {
		{"press and release", "dr", {"sound down.wav", "sound release.wav"}},
		{"release alone", "r", {}},
		{"select inside a press", "dsr", {"sound down.wav", "sound release.wav"}},
		{"select after the release", "drs", {"sound down.wav", "sound release.wav", "sound select.wav"}},
		{"press while a selection is armed", "sdr", {"sound select.wav", "sound release.wav"}},
		{"error", "e", {"sound error.wav"}},
	};
	TestTempFolder folder;
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(folder.Path());
	for (const Case& c : cases)
	{
		QG_TestLog log;
		QG_SoundListener listener(log);
		ASSERT_TRUE(listener.myReadyFlag);
		{
			// The inner scope ends the set's life while the listener still runs, so the count of 0
			// after it is taken with the set gone and the engine present.
			QG_GuiSoundSet sounds;
			ASSERT_TRUE(sounds.Init("down.wav", "release.wav", "select.wav", "error.wav"));
			EXPECT_EQ(QS2_Utility::GetManagedCount(), 4u) << c.myName;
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
				// Listening after each step, not once at the end, puts the sounds in the log in
				// the order of the steps.
				listener.Listen();
			}
		}
		EXPECT_EQ(log, c.myExpected) << c.myName;
		EXPECT_EQ(QS2_Utility::GetManagedCount(), 0u) << c.myName << ": the set destroys its sounds";
	}
	std::filesystem::current_path(previous);
}

TEST(QG_GuiSoundSet, SilentWithoutAnEngineOrANameAndInitFailsOnASoundThatCannotBeMade)
{
	QG_GuiSoundSet silent;
	EXPECT_TRUE(silent.Init("down.wav", "release.wav", "select.wav", "error.wav"));
	silent.PlayDown();
	silent.PlayRelease();
	// Without an engine, Init still succeeds, and a press and release leave no armed release
	// behind.
	EXPECT_FALSE(silent.myReleaseSoundArmedFlag);

	TestTempFolder folder;
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(folder.Path());
	{
		QG_TestLog log;
		QG_SoundListener listener(log);
		ASSERT_TRUE(listener.myReadyFlag);
		QG_GuiSoundSet unnamed;
		ASSERT_TRUE(unnamed.Init("", "release.wav", "", ""));
		unnamed.PlayDown();
		listener.Listen();
		unnamed.PlayRelease();
		listener.Listen();
		// A release without a press is silent, so this entry shows that PlayDown armed the release
		// though it made no sound itself.
		EXPECT_EQ(log, QG_TestLog({"sound release.wav"}));

		QG_GuiSoundSet missing;
		// One sound that cannot be made is enough to fail the whole Init.
		EXPECT_FALSE(missing.Init("down.wav", "release.wav", "nowhere.wav", "error.wav"));
	}
	std::filesystem::current_path(previous);
}
