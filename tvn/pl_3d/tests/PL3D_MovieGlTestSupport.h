// The fixture of the movie backdrops' GL tests: the GL back end on a
// headless context in a fixture folder (QG_GlDrawerTestBase: the data
// folder's surfaces copied in), the GUI drawer over a skin with the
// subtitle font "SubtitleFont", and the frame clock moving by 0.04 s a draw,
// so that each draw of a 25-per-second movie shows its next frame.
#pragma once

#include "QG_GlTestSupport.h"
#include "QI_Time.h"

#include <string>

// The tests' skin: one prefab and the subtitle font of the fallback face.
#define PL3D_MOVIE_TEST_SKIN(aSize) \
	QG_TEST_SKIN("Movies", QG_TEST_PREFAB("Frame", 0, 0, 16, 16), \
		"			myFontData\n			{\n				PLP_FontFace Main\n				{\n" \
		"					myHeightAdjustment 0\n				}\n			}\n" \
		"			myFonts\n			{\n				PLP_SkinFont SubtitleFont\n				{\n" \
		"					mySize " #aSize "\n				}\n			}\n")

class PL3D_MovieGlTest : public QG_GlDrawerTestBase
{
protected:
	void SetUp() override
	{
		mySavedElapsed = QI_Time::ourElapsedTime.load();
		QI_Time::ourElapsedTime = 0.04f;
	}
	void TearDown() override
	{
		QI_Time::ourElapsedTime = mySavedElapsed;
		QG_GlDrawerTestBase::TearDown();
	}
	// The renderer at aWidth x aHeight and the drawer over the skin source
	// aSkinSource compiled as "<aSkinName>.ice". Call it through
	// ASSERT_NO_FATAL_FAILURE.
	void StartMovieRenderer(const char* aSkinName, const std::string& aSkinSource, s32 aWidth, s32 aHeight)
	{
		ASSERT_NO_FATAL_FAILURE(StartRenderer(aSkinName, aSkinSource, aWidth, aHeight));
		ASSERT_NO_FATAL_FAILURE(CreateDrawer(aSkinName));
	}
	// A subtitle file "<aName>.ice" of the subtitle entries aSubtitles
	// ("PLP_Subtitle" members).
	bool WriteSubtitles(const char* aName, const std::string& aSubtitles)
	{
		return myFolder.CompileSource(aName,
			"INCLUDE types/gui.zadiv\nSubtitleFile mySubtitleFile\n{\nmySubtitles\n{\n" + aSubtitles + "}\n}\n");
	}

	f32 mySavedElapsed = 0.0f;
};
