// The credits screen: reading and splitting its text, the roll's place on
// the stepped frame clock with its logos and restart, and the two ways out.
#include "PL_CreditsScreenHandler.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PL_FrontEndTestSupport.h"
#include "QG_Widget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
	// Writes aText as UTF-16 little-endian, replacing the file's content. aMarkFlag decides
	// whether the byte-order mark comes first, so the same text can serve as a good and as a
	// refused file.
	void WriteUtf16(const std::filesystem::path& aPath, const std::u16string& aText, bool aMarkFlag)
	{
		std::ofstream file(aPath, std::ios::binary);
		if (aMarkFlag)
			file.write("\xFF\xFE", 2);
		for (char16_t c : aText)
		{
			// The low byte goes first whatever the byte order of the machine: 'A' (0x0041) becomes
			// 41 00.
			const char bytes[2] = {char(c & 0xFF), char(c >> 8)};
			file.write(bytes, 2);
		}
	}
}

TEST(PL_CreditsScreenText, SplitsAtCarriageReturnLineFeedOnly)
{
	struct Case
	{
		const char* myName;
		std::u16string myText;
		std::vector<std::u16string> myLines;
	};
	// A text has one line more than it has CR LF pairs, which is why the empty text gives one
	// empty line and a closing line end adds another.
	const Case cases[] = {
		{"three lines", u"One\r\nTwo\r\nThree", {u"One", u"Two", u"Three"}},
		{"line feeds only: one long line", u"One\nTwo\nThree", {u"One\nTwo\nThree"}},
		{"a lone carriage return stays", u"A\rB\r\nC", {u"A\rB", u"C"}},
		{"a closing line end leaves an empty line", u"A\r\n", {u"A", u""}},
		{"empty text", u"", {u""}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myLines, PL_CreditsScreenHandler::SplitLines(c.myText.data(), c.myText.size())) << c.myName;
}

TEST(PL_CreditsScreenText, TheSplitStopsAtTheLineTablesRoom)
{
	std::u16string text;
	// 5000 line ends would give 5001 lines, beyond the table's 4096.
	for (s32 i = 0; i < 5000; ++i)
		text += u"line\r\n";
	const std::vector<std::u16string> lines = PL_CreditsScreenHandler::SplitLines(text.data(), text.size());
	// Fatal on a mismatch, because back() on an empty vector is undefined.
	ASSERT_EQ(PL_CreditsScreenHandler::MAX_LINES, lines.size());
	EXPECT_TRUE(lines.back() == u"line") << "the last kept line ends at its own line end";
}

TEST(PL_CreditsScreenText, ReadsOnlyUtf16WithItsByteOrderMark)
{
	TestTempFolder folder;
	const std::filesystem::path good = std::filesystem::path(folder.Path()) / "good.txt";
	const std::filesystem::path unmarked = std::filesystem::path(folder.Path()) / "unmarked.txt";
	const std::filesystem::path odd = std::filesystem::path(folder.Path()) / "odd.txt";
	WriteUtf16(good, u"Torvane\r\nThe team", true);
	WriteUtf16(unmarked, u"Torvane\r\nThe team", false);
	WriteUtf16(odd, u"AB", true);
	// Appends one byte after the mark and two units, which makes seven bytes: the last one is half
	// a unit.
	std::ofstream(odd, std::ios::binary | std::ios::app).write("C", 1);
	LogCapture log;
	std::vector<std::u16string> lines;
	ASSERT_TRUE(PL_CreditsScreenHandler::ReadText(good.string().c_str(), lines));
	EXPECT_EQ((std::vector<std::u16string>{u"Torvane", u"The team"}), lines);
	ASSERT_TRUE(PL_CreditsScreenHandler::ReadText(odd.string().c_str(), lines)) << "an odd last byte is left out";
	EXPECT_EQ((std::vector<std::u16string>{u"AB"}), lines);
	EXPECT_FALSE(PL_CreditsScreenHandler::ReadText(unmarked.string().c_str(), lines));
	// The vector still held "AB" from the read before, so being empty shows that a refused file
	// also clears the result.
	EXPECT_TRUE(lines.empty());
	EXPECT_FALSE(PL_CreditsScreenHandler::ReadText((std::filesystem::path(folder.Path()) / "missing.txt").string().c_str(), lines));
	EXPECT_FALSE(PL_CreditsScreenHandler::ReadText(nullptr, lines));
}

TEST(PL_CreditsScreenRoll, TheTextRisesTheLogosShowAndTheRollRestarts)
{
	// A speed of 1 line a second, lines of 0.03 of the screen: 30 fit.
	const s64 count = 18;
	struct Case
	{
		f64 mySeconds;
		s64 myFirst;
		bool myPlatesFlag;
		bool myRestartFlag;
	};
	// The first position is the whole lines scrolled minus the 30 that fit: 48 - 30 = 18. The
	// logos show once it passes the count of 18. At 78 lines it is 48, exactly count plus visible,
	// and the roll still stands; at 79 it goes back to -30 with the logos off.
	const Case cases[] = {
		{0.0, -30, false, false},
		{5.0, -25, false, false},
		{30.0 + 18.0, 18, false, false},
		{30.0 + 19.0, 19, true, false}, // the last line has left
		{30.0 + 18.0 + 30.0, 48, true, false},
		{30.0 + 18.0 + 31.0, -30, false, true}, // lines plus visible: again
	};
	for (const Case& c : cases)
	{
		const PL_CreditsScreenHandler::Roll roll = PL_CreditsScreenHandler::ComputeRoll(c.mySeconds, 0.03f, count);
		EXPECT_EQ(30, roll.myVisible) << c.mySeconds;
		EXPECT_EQ(c.myFirst, roll.myFirst) << c.mySeconds;
		EXPECT_EQ(c.myPlatesFlag, roll.myPlatesFlag) << c.mySeconds;
		EXPECT_EQ(c.myRestartFlag, roll.myRestartFlag) << c.mySeconds;
	}
	// Half a line on, the lines stand half a line higher.
	EXPECT_NEAR(0.05 + 0.03, PL_CreditsScreenHandler::ComputeRoll(2.0, 0.03f, count).myY, 1e-6);
	// The first line's height falls by the scrolled fraction of a line: 0.5 of 0.03 takes 0.015
	// off the 0.08 it has at a whole line.
	EXPECT_NEAR(0.05 + 0.015, PL_CreditsScreenHandler::ComputeRoll(2.5, 0.03f, count).myY, 1e-6);
	// A font without height fits no line and never divides by it.
	for (const f32 height : {0.0f, -0.1f})
	{
		// 100 scrolled lines are far beyond the 18 of the text with none visible, yet a roll that
		// fits no line must not report a restart.
		const PL_CreditsScreenHandler::Roll roll = PL_CreditsScreenHandler::ComputeRoll(100.0, height, count);
		EXPECT_EQ(0, roll.myVisible);
		EXPECT_FALSE(roll.myRestartFlag);
	}
}

// Adds controller options to the front-end fixture, so that a test can force a key action and have
// the credits screen see it.
class PL_CreditsScreenTest : public PL_FrontEndTest
{
protected:
	PL_CreditsScreenHandler* MakeCredits()
	{
		PL_FrontEndContext context;
		FillContext(context);
		context.myControllerOptions = &myKeys;
		myScreens.reset(PL_GlobalGui::Create(context, "Menu_Main", ""));
		// A fatal assertion cannot be used in a function that returns a value, so this one only
		// records the failure and the callers assert on the returned pointer.
		EXPECT_NE(nullptr, myScreens) << myLog.Joined();
		return myScreens ? myScreens->Find<PL_CreditsScreenHandler>("Credits") : nullptr;
	}
	PLCO_ControllerOptions myKeys;
};

TEST_F(PL_CreditsScreenTest, ActivatesOverTheDemoTextAndStartsTheRollAgainEachTime)
{
	PL_CreditsScreenHandler* credits = MakeCredits();
	ASSERT_NE(nullptr, credits);
	ASSERT_TRUE(Activate("Credits")) << myLog.Joined();
	ASSERT_FALSE(credits->GetLines().empty());
	EXPECT_TRUE(credits->GetLines().front() == u"TORVANE");
	EXPECT_EQ(PL_FrontEndWidgets::STATE_HIDDEN, State("Credits", "Plate1"));
	EXPECT_EQ(PL_FrontEndWidgets::STATE_HIDDEN, State("Credits", "Plate2"));
	EXPECT_DOUBLE_EQ(100.0, credits->GetStartTime());
	// The top and bottom frames are drawn every frame.
	myDrawer.myLog.clear();
	credits->DrawCredits();
	// Exactly two entries also means that no text line is drawn at the start of the roll, when the
	// text is still below the screen.
	EXPECT_EQ(2u, myDrawer.myLog.size());
	ASSERT_TRUE(myManager->DeactivateGui(Id("Credits")));
	EXPECT_TRUE(credits->GetLines().empty()) << "the text goes with the screen";
	// Moves the clock on while the screen is closed, so a start time kept from the first showing
	// (100) would differ from the expected 160.
	QI_Time::ourRealCurrentTime = 160.0;
	ASSERT_TRUE(Activate("Credits"));
	EXPECT_DOUBLE_EQ(160.0, credits->GetStartTime());
}

TEST_F(PL_CreditsScreenTest, TheBackButtonAndCloseOrSkipEndTheCredits)
{
	PL_CreditsScreenHandler* credits = MakeCredits();
	ASSERT_NE(nullptr, credits);
	ASSERT_TRUE(Activate("Credits")) << myLog.Joined();
	EXPECT_TRUE(credits->Update());
	EXPECT_NE(EVENT_END_CREDITS, myNavigator.GetEvent()) << "nothing pressed";
	Send("Credits", "BackButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_END_CREDITS, myNavigator.GetEvent());
	// Clears the button's result; otherwise the check after the key action would pass on the event
	// posted before.
	myNavigator.SetEvent(EVENT_OK);
	// The order matters: the action is forced, the options take it up in their Update, and only
	// then does the screen's Update look for it.
	myKeys.ForceAction(PLCO_GameActions::CLOSE_OR_SKIP);
	myKeys.Update();
	EXPECT_TRUE(credits->Update());
	EXPECT_EQ(EVENT_END_CREDITS, myNavigator.GetEvent());
}

TEST_F(PL_CreditsScreenTest, AFileWithoutItsMarkKeepsTheCreditsClosed)
{
	// Overwrites the demo's credits text. The file is read on activation, so the screen set is
	// still created and only Activate fails.
	WriteUtf16("gui/credits.txt", u"No mark\r\n", false);
	ASSERT_NE(nullptr, MakeCredits());
	EXPECT_FALSE(Activate("Credits"));
	EXPECT_TRUE(myLog.Contains("byte-order mark")) << myLog.Joined();
}
