/*
 * Drives a launcher without a real window: the tests call its event methods directly and check the
 * state, the pictures and the recorded commands. Open writes the fixture data, replaces the
 * resolver with a hook that stores the callback, and starts the dialog. A test then decides when
 * the host name is answered, and a timer tick carries that answer into the dialog. Callbacks must
 * be answered once and then cleared, because the answer gives up the resolver's hold on the
 * report.
 */
#include "TVN_LauncherTestSupport.h"

#include "TVN_LauncherButton.h"

#include <memory>
#include <thread>

namespace
{
	class TVN_LauncherDialogTest : public TVN_LauncherTestBase
	{
	protected:
		// A host-name check still waiting gets its answer: the report's
		// record is freed once both sides have let go.
		void TearDown() override
		{
			if (myCallback)
				myCallback->OnResolveComplete("127.0.0.1", nullptr, 0);
			TVN_LauncherTestBase::TearDown();
		}
		// A launcher over aData whose host-name check never answers (the
		// test answers it when it wants).
		std::unique_ptr<TVN_Launcher> Open(const TVN_LauncherFixtureData& aData = TVN_LauncherFixtureData())
		{
			WriteData(aData);
			// A check left over from an earlier Open is answered before its pointer is dropped;
			// otherwise its report would keep a holder and stay allocated.
			if (myCallback)
				myCallback->OnResolveComplete("127.0.0.1", nullptr, 0);
			myCallback = nullptr;
			// Set before InitDialog, which starts the host-name check and so fills myCallback by
			// the time Open returns.
			TVN_Launcher::VornholdFetcher::ourResolve = [this](const char*, QKH_Resolver::Callback* aCallback) {
				myCallback = aCallback;
			};
			std::unique_ptr<TVN_Launcher> launcher = std::make_unique<TVN_Launcher>();
			launcher->InitDialog();
			return launcher;
		}
		// The result is used as a point: only its position counts and its size stays 0.
		static TVN_LauncherRect Centre(const TVN_LauncherButton& aButton)
		{
			return {aButton.myRect.myX + aButton.myRect.myWidth / 2, aButton.myRect.myY + aButton.myRect.myHeight / 2,
				0, 0};
		}
		void Click(TVN_Launcher& aLauncher, s32 anId)
		{
			// Sends the order of a real click: the pointer arrives, presses and releases at one
			// point. The id must belong to an existing control, as the lookup is dereferenced at
			// once.
			const TVN_LauncherRect at = Centre(*aLauncher.FindButtonById(anId));
			aLauncher.OnMouseMove(at.myX, at.myY, false);
			aLauncher.OnLeftButtonDown(at.myX, at.myY);
			aLauncher.OnLeftButtonUp(at.myX, at.myY);
		}

		// Not null while a check awaits its answer. A test that answers it sets it back to null,
		// or Open or TearDown would answer a second time through a record that may already be
		// freed.
		QKH_Resolver::Callback* myCallback = nullptr;
	};
}

TEST_F(TVN_LauncherDialogTest, RunSkipsTheWindowForBenchmarksAndWithoutADisplay)
{
	const struct
	{
		// No display is opened for ":99": the hook below stands in for the dialog, so a non-empty
		// value is all that the last case needs.
		const char* myCommandLine;
		const char* myDisplay;
		bool myShownFlag;
	} cases[] = {
		{"tvn -benchmark", ":99", false},
		{"tvn -benchmarksaveandexit", ":99", false},
		{"tvn -benchmarkautoexit", ":99", false},
		{"tvn -headless", ":99", false},
		{"tvn", "", false},
		{"tvn", ":99", true},
	};
	const char* display = std::getenv("DISPLAY");
	// The value is copied because setenv may invalidate the pointer from getenv; afterwards the
	// pointer only tells whether the variable was set at all.
	const std::string saved = display ? display : "";
	const char* wayland = std::getenv("WAYLAND_DISPLAY");
	const std::string savedWayland = wayland ? wayland : "";
	// With this variable gone, DISPLAY alone decides whether a case has a display.
	unsetenv("WAYLAND_DISPLAY");
	WriteData(TVN_LauncherFixtureData());
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCommandLine);
		ASSERT_TRUE(SetCommandLine(c.myCommandLine));
		setenv("DISPLAY", c.myDisplay, 1);
		bool shownFlag = false;
		// The hook answers RESULT_CLOSED while a skipped dialog is expected to give
		// RESULT_START_GAME, so the result as well as the flag shows which path Run took.
		TVN_Launcher::ourShowDialog = [&](TVN_Launcher&) {
			shownFlag = true;
			return s32(TVN_Launcher::RESULT_CLOSED);
		};
		EXPECT_EQ(TVN_Launcher::Run(), c.myShownFlag ? TVN_Launcher::RESULT_CLOSED : TVN_Launcher::RESULT_START_GAME);
		EXPECT_EQ(shownFlag, c.myShownFlag);
	}
	// A variable that was absent must be removed again: an empty DISPLAY would not be the state
	// the test found.
	if (display)
		setenv("DISPLAY", saved.c_str(), 1);
	else
		unsetenv("DISPLAY");
	if (wayland)
		setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST_F(TVN_LauncherDialogTest, TheLanguageCodeComesFromTheSwitchUpperCasedOrFromTheDirectoryUnchanged)
{
	const struct
	{
		const char* myCommandLine;
		const char* myDirectoryCode;
		const char* myCode;
	} cases[] = {
		{"tvn -langcode de", "en", "DE"},
		{"tvn -langcode fra", "en", "FR"},
		{"tvn -langcode x", "en", "X"},
		{"tvn", "enGB", "enGB"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCommandLine);
		ASSERT_TRUE(SetCommandLine(c.myCommandLine));
		TVN_LauncherFixtureData data;
		data.myLanguageCode = c.myDirectoryCode;
		WriteData(data);
		// The code is settled by the constructor; InitDialog is not needed for it.
		TVN_Launcher launcher;
		EXPECT_EQ(launcher.GetLanguageCode(), c.myCode);
	}
}

TEST_F(TVN_LauncherDialogTest, TheDialogShowsItsTextsAndOnlyTheActiveControls)
{
	// The host-name check is still unanswered here, which is why the support, forum and logo
	// controls are expected hidden and the news box holds its fallback text.
	std::unique_ptr<TVN_Launcher> launcher = Open();
	EXPECT_EQ(std::string(launcher->GetTitle()), "Torvane - Pressvane");
	EXPECT_EQ(launcher->GetHeaderText(), u"Vornhold News");
	EXPECT_EQ(launcher->GetNewsBoxText(), u"The news could not be reached.");
	ASSERT_EQ(launcher->GetButtonCount(), 5);
	const struct
	{
		s32 myId;
		TVN_LauncherButton::State myState;
		const char16_t* myText;
	} controls[] = {
		{TVN_Launcher::ID_START_GAME, TVN_LauncherButton::STATE_NORMAL, u"Start Game"},
		{TVN_Launcher::ID_SUPPORT, TVN_LauncherButton::STATE_HIDDEN, u"Support"},
		{TVN_Launcher::ID_VISIT_FORUMS, TVN_LauncherButton::STATE_HIDDEN, u"Visit Forums"},
		{TVN_Launcher::ID_CLOSE, TVN_LauncherButton::STATE_NORMAL, u""},
		{TVN_Launcher::ID_LOGO, TVN_LauncherButton::STATE_HIDDEN, u""},
	};
	for (const auto& control : controls)
	{
		SCOPED_TRACE(control.myId);
		const TVN_LauncherButton* button = launcher->FindButtonById(control.myId);
		ASSERT_NE(button, nullptr);
		EXPECT_EQ(button->myState, control.myState);
		EXPECT_EQ(button->myText, control.myText);
	}
	// The close control's odd-sized pictures are rounded up to even sides.
	const TVN_LauncherButton* close = launcher->FindButtonById(TVN_Launcher::ID_CLOSE);
	ASSERT_NE(close->myNormal, nullptr);
	EXPECT_EQ(close->myNormal->myWidth, 18);
	EXPECT_EQ(close->myNormal->myHeight, 18);
	EXPECT_EQ(close->myCursor, TVN_LauncherButton::CURSOR_ARROW);
	EXPECT_EQ(launcher->FindButtonById(TVN_Launcher::ID_LOGO)->myCursor, TVN_LauncherButton::CURSOR_HAND);
}

// Escape is the odd case: the dialog stays open, and its result already reads RESULT_START_GAME
// before anything has ended it. The other four actions each end the dialog.
TEST_F(TVN_LauncherDialogTest, StartGameEnterCloseAndTheCloseCommandEndTheDialogWithTheirResults)
{
	enum Action
	{
		CLICK_START,
		PRESS_ENTER,
		PRESS_ESCAPE,
		CLICK_CLOSE,
		CLOSE_WINDOW,
	};
	const struct
	{
		Action myAction;
		bool myEndedFlag;
		s32 myResult;
	} cases[] = {
		{CLICK_START, true, TVN_Launcher::RESULT_START_GAME},
		{PRESS_ENTER, true, TVN_Launcher::RESULT_START_GAME},
		{PRESS_ESCAPE, false, TVN_Launcher::RESULT_START_GAME},
		{CLICK_CLOSE, true, TVN_Launcher::RESULT_CLOSED},
		{CLOSE_WINDOW, true, TVN_Launcher::RESULT_CLOSED},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(int(c.myAction));
		std::unique_ptr<TVN_Launcher> launcher = Open();
		switch (c.myAction)
		{
		case CLICK_START:
			Click(*launcher, TVN_Launcher::ID_START_GAME);
			break;
		case PRESS_ENTER:
			launcher->OnKey(true);
			break;
		case PRESS_ESCAPE:
			launcher->OnKey(false);
			break;
		case CLICK_CLOSE:
			Click(*launcher, TVN_Launcher::ID_CLOSE);
			break;
		case CLOSE_WINDOW:
			launcher->OnClose();
			break;
		}
		EXPECT_EQ(launcher->IsEnded(), c.myEndedFlag);
		EXPECT_EQ(launcher->GetResult(), c.myResult);
		// Ending releases the resources: the requester and the fetcher go.
		EXPECT_EQ(launcher->GetRequester() == nullptr, c.myEndedFlag);
		EXPECT_EQ(launcher->GetFetcher() == nullptr, c.myEndedFlag);
		EXPECT_TRUE(myCommands.empty());
		// The launcher goes first so that the answer below reaches a report whose fetcher has
		// already let go; the resolver's side is then the last holder.
		launcher.reset();
		// The host-name check answers after the dialog has gone.
		if (myCallback)
			myCallback->OnResolveComplete("127.0.0.1", nullptr, 0);
		myCallback = nullptr;
	}
}

// Pointer positions are relative to the window, so moving the window changes what the same screen
// point reads as. The support control is hidden until the host resolves, so a press on it counts
// as one on the bare dialog.
TEST_F(TVN_LauncherDialogTest, APressOnAHiddenControlDragsTheWindowAndOpensNothing)
{
	std::unique_ptr<TVN_Launcher> launcher = Open();
	launcher->SetWindowPosition(100, 50);
	const TVN_LauncherRect at = Centre(*launcher->FindButtonById(TVN_Launcher::ID_SUPPORT));
	launcher->OnLeftButtonDown(at.myX, at.myY);
	EXPECT_TRUE(launcher->IsDragging());
	// The pointer moves 30 right and 20 down on the screen: the window
	// follows, and the next point (in the moved window) keeps it going.
	launcher->OnMouseMove(at.myX + 30, at.myY + 20, true);
	// The window was at (100, 50) and the pointer went (30, 20) from the press point, which gives
	// (130, 70).
	EXPECT_EQ(launcher->GetWindowX(), 130);
	EXPECT_EQ(launcher->GetWindowY(), 70);
	launcher->OnMouseMove(at.myX + 5, at.myY, true);
	// The pointer is now only 5 right of the press point inside the moved window, so the window
	// goes from 130 to 135. Measuring from the window's first place would give 105.
	EXPECT_EQ(launcher->GetWindowX(), 135);
	EXPECT_EQ(launcher->GetWindowY(), 70);
	launcher->OnLeftButtonUp(at.myX + 5, at.myY);
	EXPECT_FALSE(launcher->IsDragging());
	EXPECT_TRUE(myCommands.empty());
	EXPECT_FALSE(launcher->IsEnded());
	// A command from the hidden control is ignored as well.
	launcher->OnCommand(TVN_Launcher::ID_SUPPORT, launcher->FindButtonById(TVN_Launcher::ID_SUPPORT)->myWidget);
	EXPECT_TRUE(myCommands.empty());
}

// A link format is accepted with at most a string conversion followed by a number conversion,
// taking the language code and the flag. Precision and padding work, so "%.1s-%03x" with DE and 0
// gives "D-000". A number first, a third conversion, "%n", "*", positions, length letters and a
// lone "%" are refused, as are other schemes and an address with a blank.
TEST_F(TVN_LauncherDialogTest, LinkFormatsTakeTheLanguageCodeAndTheIronfallFlagAndOpenOnlyWebAddresses)
{
	const struct
	{
		const char* myFormat;
		bool myIronfallFlag;
		// Empty: nothing opened.
		const char* myAddress;
	} cases[] = {
		{"https://forum.example.org/%s/?sa=%d", false, "https://forum.example.org/DE/?sa=0"},
		{"https://forum.example.org/%s/?sa=%d", true, "https://forum.example.org/DE/?sa=1"},
		{"http://forum.example.org/plain", false, "http://forum.example.org/plain"},
		{"https://forum.example.org/%s?%%20x", false, "https://forum.example.org/DE?%20x"},
		{"https://forum.example.org/%.1s-%03x", false, "https://forum.example.org/D-000"},
		{"https://forum.example.org/%d", false, ""},
		{"https://forum.example.org/%s%s", false, ""},
		{"https://forum.example.org/%s%d%d", false, ""},
		{"https://forum.example.org/%s%n", false, ""},
		{"https://forum.example.org/%*s", false, ""},
		{"https://forum.example.org/%1$s", false, ""},
		{"https://forum.example.org/%ls", false, ""},
		{"https://forum.example.org/%", false, ""},
		{"file:///etc/passwd?%s", false, ""},
		{"javascript:alert(%d)", false, ""},
		{"https://forum.example.org/a b", false, ""},
	};
	ASSERT_TRUE(SetCommandLine("tvn -langcode de"));
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myFormat);
		// The file's presence is the flag. It is set or removed in each round because the previous
		// case may have left the other state, and it must be settled before Open.
		if (c.myIronfallFlag)
			TestTempFolder::Write("ironfall.dat", "x");
		else
			std::filesystem::remove("ironfall.dat");
		TVN_LauncherFixtureData data;
		data.myForumLink = c.myFormat;
		std::unique_ptr<TVN_Launcher> launcher = Open(data);
		// Drops what earlier rounds opened, so the count below belongs to this format alone.
		myCommands.clear();
		// The forum button shows once the host has resolved.
		myCallback->OnResolveComplete("127.0.0.1", nullptr, 4);
		myCallback = nullptr;
		// The answer only fills the report; this tick reads it and shows the forum button, without
		// which the click would open nothing.
		launcher->TimerProc();
		Click(*launcher, TVN_Launcher::ID_VISIT_FORUMS);
		if (c.myAddress[0])
		{
			ASSERT_EQ(myCommands.size(), 1u);
			// The command is compared as separate arguments, so the address must arrive whole as a
			// single one.
			EXPECT_EQ(myCommands[0], (std::vector<std::string>{"xdg-open", c.myAddress}));
		}
		else
			EXPECT_TRUE(myCommands.empty());
		EXPECT_FALSE(launcher->IsEnded());
	}
	// The file would otherwise change the link flag and the background for tests that run later in
	// the same folder.
	std::filesystem::remove("ironfall.dat");
}

TEST_F(TVN_LauncherDialogTest, WithIronfallPresentTheBackgroundComesFromItsOwnMember)
{
	TVN_LauncherFixtureData data;
	data.myBackgroundSA = "big_normal.tga";
	// The order matters: the first round needs the file absent, and the second one creates it. The
	// two backgrounds are told apart by width, 160 against the dialog's own.
	for (bool presentFlag : {false, true})
	{
		SCOPED_TRACE(presentFlag);
		if (presentFlag)
			TestTempFolder::Write("ironfall.dat", "x");
		std::unique_ptr<TVN_Launcher> launcher = Open(data);
		ASSERT_NE(launcher->GetBackground(), nullptr);
		EXPECT_EQ(launcher->GetBackground()->myWidth, presentFlag ? 160 : TVN_Launcher::DIALOG_WIDTH);
	}
	std::filesystem::remove("ironfall.dat");
}

TEST_F(TVN_LauncherDialogTest, TheSupportAndBannerLinksOpenTheirAddresses)
{
	ASSERT_TRUE(SetCommandLine("tvn -langcode de"));
	std::unique_ptr<TVN_Launcher> launcher = Open();
	// Answered before the ticks, so that they find the host resolved. The logo control also starts
	// hidden and gets its picture from a download, hence ticking on until the timer stops rather
	// than just once.
	myCallback->OnResolveComplete("127.0.0.1", nullptr, 4);
	myCallback = nullptr;
	ASSERT_TRUE(TickUntilStopped(*launcher));
	Click(*launcher, TVN_Launcher::ID_SUPPORT);
	Click(*launcher, TVN_Launcher::ID_LOGO);
	ASSERT_EQ(myCommands.size(), 2u);
	EXPECT_EQ(myCommands[0], (std::vector<std::string>{"xdg-open", "http://support.example.org/help_DE.html"}));
	EXPECT_EQ(myCommands[1], (std::vector<std::string>{"xdg-open", "https://www.example.org/banner/DE"}));
}

// The rules are not symmetric: SetShown(true) leaves a greyed control greyed and SetGreyed(true)
// leaves a hidden one hidden, but SetGreyed(false) turns a hidden one to normal. Mouse entry and
// leave do not touch a greyed control.
TEST_F(TVN_LauncherDialogTest, ControlStatesChangeOnlyAlongTheirRules)
{
	using S = TVN_LauncherButton::State;
	const struct
	{
		S myFrom;
		// 0 SetShown(false), 1 SetShown(true), 2 SetGreyed(false), 3
		// SetGreyed(true), 4 mouse entry, 5 mouse leave.
		s32 myOperation;
		S myTo;
	} cases[] = {
		{S::STATE_HIDDEN, 1, S::STATE_NORMAL},
		{S::STATE_GREYED, 1, S::STATE_GREYED},
		{S::STATE_HOVER, 0, S::STATE_HIDDEN},
		{S::STATE_GREYED, 0, S::STATE_HIDDEN},
		{S::STATE_HIDDEN, 0, S::STATE_HIDDEN},
		{S::STATE_NORMAL, 3, S::STATE_GREYED},
		{S::STATE_HOVER, 3, S::STATE_GREYED},
		{S::STATE_HIDDEN, 3, S::STATE_HIDDEN},
		{S::STATE_GREYED, 2, S::STATE_NORMAL},
		{S::STATE_HIDDEN, 2, S::STATE_NORMAL},
		{S::STATE_HOVER, 2, S::STATE_HOVER},
		{S::STATE_NORMAL, 4, S::STATE_HOVER},
		{S::STATE_GREYED, 4, S::STATE_GREYED},
		{S::STATE_HIDDEN, 4, S::STATE_HIDDEN},
		{S::STATE_HOVER, 5, S::STATE_NORMAL},
		{S::STATE_GREYED, 5, S::STATE_GREYED},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myFrom << " op " << c.myOperation);
		// A fresh button for each case, so its repaint count starts at 0 and the last check sees
		// this one operation only.
		TVN_LauncherButton button;
		button.myState = c.myFrom;
		switch (c.myOperation)
		{
		case 0:
		case 1:
			button.SetShown(c.myOperation == 1);
			break;
		case 2:
		case 3:
			button.SetGreyed(c.myOperation == 3);
			break;
		case 4:
			(void)button.OnMouseMove();
			break;
		default:
			button.OnMouseLeave();
			break;
		}
		EXPECT_EQ(button.myState, c.myTo);
		// A change repaints once; no change, no repaint.
		EXPECT_EQ(button.myRepaintCount, c.myFrom == c.myTo ? 0 : 1);
	}
}

TEST_F(TVN_LauncherDialogTest, AnImageButtonWithOneFileForBothStatesSharesOnePicture)
{
	// No launcher is opened in this test, so the image factory that loads the pictures is created
	// here and destroyed at the end.
	ASSERT_TRUE(QC_ImageFactory::Create());
	TVN_LauncherButton button;
	button.SetImages("close_normal.tga", "close_normal.tga");
	EXPECT_NE(button.myNormal, nullptr);
	EXPECT_EQ(button.myNormal, button.myHover);
	button.SetImages("close_normal.tga", "close_focused.tga");
	EXPECT_NE(button.myHover, nullptr);
	EXPECT_NE(button.myNormal, button.myHover);
	// Without a hover file the normal picture serves for both states.
	button.SetImages("close_normal.tga", nullptr);
	EXPECT_EQ(button.myNormal, button.myHover);
	// The fallback works one way only: when the normal file is missing, its picture stays null and
	// the hover picture does not take its place.
	button.SetImages("missing.tga", "close_focused.tga");
	EXPECT_EQ(button.myNormal, nullptr);
	EXPECT_NE(button.myHover, nullptr);
	EXPECT_EQ(button.myGreyed, nullptr);
	QC_ImageFactory::Destroy();
}

// Each state of a small text button on the background, for the goldens
// "button_<state>": the state's picture with the background around it (the
// picture is smaller than the control), and nothing but the background
// when hidden.
TEST_F(TVN_LauncherDialogTest, EachButtonStateDrawsItsPictureOverTheBackground)
{
	std::unique_ptr<TVN_Launcher> launcher = Open();
	TVN_LauncherButton* support = launcher->FindButtonById(TVN_Launcher::ID_SUPPORT);
	ASSERT_NE(support, nullptr);
	const TVN_LauncherRect rect = support->myRect;
	const struct
	{
		TVN_LauncherButton::State myState;
		const char* myName;
		// The picture's inside colour, or the background's when hidden.
		u8 myFill[3];
	} cases[] = {
		{TVN_LauncherButton::STATE_NORMAL, "button_normal", {30, 140, 40}},
		{TVN_LauncherButton::STATE_HOVER, "button_hover", {120, 230, 120}},
		{TVN_LauncherButton::STATE_GREYED, "button_greyed", {90, 90, 90}},
		{TVN_LauncherButton::STATE_HIDDEN, "button_hidden", {0, 0, 0}},
	};
	std::unique_ptr<QC_Image, void (*)(QC_Image*)> canvas(
		QC_Image::Create(24, rect.myWidth, rect.myHeight), [](QC_Image* anImage) { QC_Image::Delete(anImage); });
	ASSERT_NE(canvas, nullptr);
	// The button drawn at the canvas's origin, its background snapshot
	// still the dialog's under its place.
	TVN_LauncherButton button = *support;
	button.myRect.myX = 0;
	button.myRect.myY = 0;
	std::unique_ptr<TVN_LauncherText> text = TVN_LauncherText::Create();
	ASSERT_NE(text, nullptr);
	u8 background[3];
	// Read at the control's place in the dialog, while the painted corner is read at the canvas's
	// origin; both mean the same point of the control.
	Pixel(*launcher->GetBackground(), rect.myX + rect.myWidth - 1, rect.myY + rect.myHeight - 1, background);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		button.myState = c.myState;
		button.Paint(*canvas, text.get());
		SaveForGolden(*canvas, c.myName);
		u8 inside[3];
		// The point (10, 10) lies inside the 150 x 30 picture and clear of its edge, so it shows
		// the fill colour.
		Pixel(*canvas, 10, 10, inside);
		u8 corner[3];
		Pixel(*canvas, rect.myWidth - 1, rect.myHeight - 1, corner);
		// The bottom-right corner lies outside the 150 x 30 picture.
		EXPECT_EQ(std::vector<u8>(corner, corner + 3), std::vector<u8>(background, background + 3));
		if (c.myState == TVN_LauncherButton::STATE_HIDDEN)
		{
			// This overwrites the corner colour that the check above uses, which works because the
			// hidden case is the last in the table; a case added after it would compare with the
			// wrong pixel.
			Pixel(*launcher->GetBackground(), rect.myX + 10, rect.myY + 10, background);
			EXPECT_EQ(std::vector<u8>(inside, inside + 3), std::vector<u8>(background, background + 3));
		}
		else
			EXPECT_EQ(std::vector<u8>(inside, inside + 3), std::vector<u8>(c.myFill, c.myFill + 3));
	}
}

TEST_F(TVN_LauncherDialogTest, AButtonTextLongerThan31CharactersIsCutWhenPainted)
{
	std::unique_ptr<TVN_LauncherText> text = TVN_LauncherText::Create();
	ASSERT_NE(text, nullptr);
	// The 26 letters and 5 more make exactly 31 characters, the most that Paint draws.
	const std::u16string cut = u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE";
	ASSERT_EQ(cut.size(), TVN_LauncherButton::MAX_PAINTED_TEXT);
	const TVN_LauncherRect rect = {0, 0, 400, 30};
	// Paints a text on a new canvas and returns a copy of its bytes, since the canvas is freed
	// when the call ends. Equal bytes mean that the same characters were drawn.
	const auto paint = [&](const std::u16string& aText) {
		std::unique_ptr<QC_Image, void (*)(QC_Image*)> canvas(
			QC_Image::Create(24, rect.myWidth, rect.myHeight), [](QC_Image* anImage) { QC_Image::Delete(anImage); });
		TVN_LauncherButton button;
		button.myRect = rect;
		button.myBackground = TVN_LauncherButton::TakeSnapshot(nullptr, rect);
		button.myText = aText;
		button.Paint(*canvas, text.get());
		return std::vector<u8>(canvas->myData, canvas->myData + canvas->mySize);
	};
	EXPECT_EQ(paint(cut + u"FGHIJ"), paint(cut));
	// The counterpart of the check above: 30 characters must look different from 31. This shows
	// that the 31st is really painted, and that the first check does not pass just because nothing
	// was drawn.
	EXPECT_NE(paint(cut.substr(0, 30)), paint(cut));
}
