// The account screens on the account GUI file of data/gui (compiled without
// its skin, over the GUI tests' logging drawer) without a session: the
// downloaded texts as they are shown, a terms pass fed by hand on the test
// clock, the creation form's rule and country list, and the profile list
// with its dialog.
#include "TVNVORN_DownloadedText.h"
#include "TVNVORN_ILicenceListener.h"
#include "TVNVORN_LicenceScreenHandler.h"
#include "TVNVORN_ManageProfiles.h"
#include "TVNVORN_OnlineGuiSource.h"
#include "TVNVORN_TvNCreateAccountScreenHandler.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Handlers are driven straight from the tests: the fixture compiles a GUI source into a
	// script, loads it into its own manager, and each test builds a handler on that manager.
	// Button presses and selections reach the handler as events made by hand, downloaded bodies as
	// calls of ReceiveData and RequestComplete, and time moves by the test clock. A script has to
	// be loaded before a widget is looked up, and a handler has to exist before its screen is
	// activated. What the rules alone decide, such as decoding, the create button and profile
	// names, is checked by tables on static or free functions without any GUI.
	std::vector<u8> locBytes(const std::string& aText)
	{
		return std::vector<u8>(aText.begin(), aText.end());
	}
	// aText as UTF-16 little-endian after FF FE.
	std::vector<u8> locWide(const std::u16string& aText)
	{
		// The mark makes the decoder take the rest as 16-bit units, and the country file is
		// refused without it.
		std::vector<u8> bytes = {0xFF, 0xFE};
		// Low byte first: U+00FC becomes FC 00 and U+65E5 becomes E5 65. A character beyond U+FFFF
		// would come as two surrogates, each written as its own pair.
		for (const char16_t character : aText)
		{
			bytes.push_back(u8(character & 0xFF));
			bytes.push_back(u8(character >> 8));
		}
		return bytes;
	}

	// Keeps the results in the order of their arrival, so a test can check the last one and also
	// that no second one followed. Start is given its address and results come later, so it has to
	// live as long as a pass runs.
	struct Heard : TVNVORN_ILicenceListener
	{
		void LicenceResult(u32 aResult) override { myResults.push_back(aResult); }
		std::vector<u32> myResults;
	};

	class TVNVORN_AccountScreensTest : public QG_GuiTestBase
	{
	protected:
		// The button kind is registered before a test calls Load, because the tests ask for the
		// widgets as QG_Button. A failed assertion here skips the test's body, but TearDown still
		// runs.
		void SetUp() override
		{
			// The screens look up real buttons.
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			mySource = TVNVORN_OnlineGuiSource("online_account.zadiv");
			ASSERT_FALSE(mySource.empty());
			QVH_Clock::Set(&myClock);
		}
		void TearDown() override
		{
			// QVH_Clock was given the address of a fixture member, so it is cleared before the
			// fixture is destroyed.
			QVH_Clock::Set(nullptr);
			// Reached with a null pointer in each test that never calls MakeInfo.
			Ice::DeleteOwned(&myInfo);
		}

		// Compiling "account" yields the "account.ice" that is loaded next, so the order is fixed;
		// a failed compile skips the loading and gives false.
		bool Load(const std::string& aSource)
		{
			return myFixture.CompileSource("account", aSource) && myManager.LoadScript("account.ice", false);
		}
		// The data node of the creation form: the country file and the
		// fallback country.
		void MakeInfo(const std::vector<u8>& aCountries)
		{
			// The stream is a temporary, so the file is flushed and closed at the end of this
			// statement, before a form opens it. Binary mode matters for UTF-16: on Windows, text
			// mode would put a 0D before each 0A byte and shift the pairs after it.
			std::ofstream("countries.txt", std::ios::binary)
				.write(reinterpret_cast<const char*>(aCountries.data()), std::streamsize(aCountries.size()));
			// A failed assertion leaves this helper but not the test that called it, which is why
			// the callers wrap MakeInfo in ASSERT_NO_FATAL_FAILURE.
			ASSERT_TRUE(myFixture.CompileSource("info", "TEXT myCountryListFile countries.txt\nLOCTEXT myCountryCode \"SE\"\n"));
			myInfo = Ice::Create("info.ice");
			ASSERT_NE(myInfo, nullptr);
		}
		// GUIs and widgets are addressed by the hash of their name as a signed id. A misspelt name
		// therefore still compiles and simply matches nothing.
		bool IsActive(const char* aName) { return myManager.FindActiveGui(s32(QC_HashString(aName))); }
		// True when the manager took the call and the GUI is active afterwards. A form that
		// refuses its activation shows up as false, which ABadCountryFileRefusesTheForm relies on.
		bool Activate(const char* aName)
		{
			return myManager.ActivateGui(s32(QC_HashString(aName)), QG_Event::NoGuiId()) && IsActive(aName);
		}
		// aGui has to name a GUI of the loaded script. The tests that keep the returned pointers
		// assert them before use, since a widget may be missing.
		template <typename T> T* Widget(const char* aGui, const char* aName)
		{
			return myManager.GetGuiById(s32(QC_HashString(aGui)))->GetWidget<T>(aName, true);
		}
		// A press of the named widget of aGui, as the GUI hands it on.
		void Press(QG_Handler& aHandler, const char* aName)
		{
			// The event goes straight to the handler and not through the manager, so it arrives
			// even when the widget is hidden or disabled. This is how the tests prove that a
			// handler checks the state of its button itself.
			QG_Event event(&myManager, nullptr);
			event.myWidgetId = s32(QC_HashString(aName));
			event.myFlags = QG_Event::FLAG_BUTTON_DOWN | QG_Event::FLAG_PRESS_TAKEN;
			(void)aHandler.HandleEvent(event);
		}
		void Select(QG_Handler& aHandler, const char* aName)
		{
			// Tells the handler that a selection changed without changing it: the widget keeps the
			// entry it had.
			QG_Event event(&myManager, nullptr);
			event.myWidgetId = s32(QC_HashString(aName));
			event.myFlags = QG_Event::FLAG_SELECTION_CHANGED;
			(void)aHandler.HandleEvent(event);
		}
		void Feed(TVNVORN_LicenceScreenHandler& aTerms, const std::vector<u8>& aBytes)
		{
			// One whole body in a single piece, followed by its end, so each call stands for the
			// next document of the pass. ReceiveData is expected to return true even for a pass
			// that has already ended.
			EXPECT_TRUE(aTerms.ReceiveData(aBytes.data(), s32(aBytes.size()), -1));
			aTerms.RequestComplete();
		}

		QG_FixtureFolder myFixture;
		// The factory is a member of the base class, so it exists before the manager is built and
		// outlives it.
		QG_Manager myManager{myFactory};
		std::string mySource;
		// Null until MakeInfo or a test fills it; owned by the fixture and given to the forms as a
		// plain pointer.
		Ice* myInfo = nullptr;
		QVH_TestClock myClock;
		LogCapture myLog;
	};
} // namespace

// The decoder gets a pointer and a byte count, and the count alone bounds the text; no row relies
// on a closing zero.
TEST(TVNVORN_DownloadedTextTest, ShowsOnlyTheBytesHeldAsPlainText)
{
	struct Case
	{
		const char* myName;
		std::vector<u8> myBytes;
		std::u16string myShown;
	};
	std::vector<u8> odd = locWide(u"Terms");
	// The mark and five characters make 12 bytes; this thirteenth has no partner to form a
	// character with.
	odd.push_back('x');
	std::vector<u8> zeros = locBytes("ab");
	// The bytes are now 61 00 62, without a mark and so 8-bit text. The zero is dropped and does
	// not end the text.
	zeros.insert(zeros.begin() + 1, 0);
	// Tags are removed in rounds. In "<<#F00>#F00>x<</>/>" the inner pair goes first and leaves
	// "<#F00>x</>", which is a pair again, so "x" remains. With a single "</>" the first round
	// uses it up, and the "<#F00>" left over has no partner and stays as text. Of an escape
	// sequence only the control byte goes, hence the "[1m" in the result. The literal of the C1
	// row is split because "\x85b" would be read as one longer hex escape.
	const Case cases[] = {
		{"UTF-16 after FF FE, the mark not shown", locWide(u"Gr\u00fc\u00dfe \u65e5\u672c"), u"Gr\u00fc\u00dfe \u65e5\u672c"},
		{"an odd last byte dropped", odd, u"Terms"},
		{"8-bit text, each byte one character", locBytes("caf\xe9 au lait"), u"caf\u00e9 au lait"},
		{"markup shown as its text", locBytes("<#F00>red</> and <b>bold</>"), u"red and bold"},
		{"tags that form again when inner ones go", locBytes("<<#F00>#F00>x<</>/>"), u"x"},
		{"an opening tag left without a closing one is plain text", locBytes("<<#F00>#F00>x</>"), u"<#F00>x"},
		{"controls dropped, line breaks kept", locBytes("one\r\ntwo\tthree\x1b[1m\x7f"), u"one\ntwothree[1m"},
		{"a zero inside the text", zeros, u"ab"},
		{"C1 controls of 8-bit text", locBytes("a\x85" "b\x9f"), u"ab"},
		{"only the mark", locWide(u""), u""},
		{"nothing", {}, u""},
	};
	for (const Case& entry : cases)
		EXPECT_EQ(TVNVORN_DecodeDownloadedText(entry.myBytes.data(), u32(entry.myBytes.size())), entry.myShown)
			<< entry.myName;
	// A null pointer gives an empty text even when the count claims ten bytes.
	EXPECT_EQ(TVNVORN_DecodeDownloadedText(nullptr, 10), u"");
	// A full buffer ends where the bytes end, not at a zero after them.
	std::vector<u8> full(TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY + 16, 'z');
	// The 16 bytes beyond the count are 'z' as well, so a decoder reading past it would return too
	// many characters.
	EXPECT_EQ(TVNVORN_DecodeDownloadedText(full.data(), TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY).size(),
		size_t(TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY));
}

// Follows a pass through its phases: everything hidden while downloading, then one document after
// the other, and a single result at the end. The second document differs from the first in its
// opening letters, which shows that the list's content was replaced.
TEST_F(TVNVORN_AccountScreensTest, ATermsPassShowsEachTextUntilItIsScrolledToItsEnd)
{
	ASSERT_TRUE(Load(mySource));
	TVNVORN_LicenceScreenHandler terms(&myManager);
	// The constructor makes the handler the current instance.
	EXPECT_EQ(TVNVORN_LicenceScreenHandler::GetInstance(), &terms);
	Heard heard;
	terms.Start(&heard, {u"http://127.0.0.1:1/terms.txt", u"http://127.0.0.1:1/privacy.txt"}, nullptr);
	ASSERT_TRUE(IsActive("Licence_WIP"));
	QG_TextList* list = Widget<QG_TextList>("Licence_WIP", "myTextList_Licence");
	QG_Button* accept = Widget<QG_Button>("Licence_WIP", "myButton_Accept");
	QG_Button* decline = Widget<QG_Button>("Licence_WIP", "myButton_Decline");
	ASSERT_TRUE(list && accept && decline);
	// Hidden while the texts download: nothing to press, nothing drawn.
	EXPECT_EQ(accept->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(decline->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(list->GetState(), QG_Widget::STATE_HIDDEN);

	// Downloading: the first text, then the second; a body beyond the
	// buffer keeps what fits.
	std::vector<u8> first = locWide(u"Terms of service\nbe kind\nplay fair");
	Feed(terms, first);
	// One of two bodies is complete, and the pass goes on downloading: nothing is shown before the
	// last document has arrived.
	EXPECT_EQ(terms.GetPhase(), u32(TVNVORN_LicenceScreenHandler::PHASE_DOWNLOADING));
	// Leaves room for ten bytes. The next piece has eleven, so its last byte is lost and the count
	// stops at DOCUMENT_CAPACITY. ReceiveData still returns true, so an oversized body is cut and
	// does not fail the pass.
	std::vector<u8> second(TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY - 10, 'p');
	EXPECT_TRUE(terms.ReceiveData(second.data(), s32(second.size()), -1));
	EXPECT_TRUE(terms.ReceiveData("rivacy text", 11, -1));
	terms.RequestComplete();
	// The count is in raw bytes with the mark: 34 characters make 2 + 68 = 70.
	EXPECT_EQ(terms.GetReceivedCount(0), u32(first.size()));
	EXPECT_EQ(terms.GetReceivedCount(1), TVNVORN_LicenceScreenHandler::DOCUMENT_CAPACITY);
	EXPECT_EQ(terms.GetPhase(), u32(TVNVORN_LicenceScreenHandler::PHASE_SHOWING));

	// Each text: shown with Accept disabled until the end is reached.
	for (u32 document = 0; document < 2; ++document)
	{
		EXPECT_TRUE(terms.Update());
		// The whole text is one item despite its line breaks. In the second round a count of 1
		// also proves that the first document was taken out.
		ASSERT_EQ(list->GetItemCount(), 1) << document;
		QC_Str<char16_t> shown;
		ASSERT_TRUE(list->GetItemText(0, shown));
		EXPECT_EQ(std::u16string(shown.GetText()).substr(0, 5), document == 0 ? u"Terms" : u"ppppp") << document;
		EXPECT_EQ(decline->GetState(), QG_Widget::STATE_NORMAL) << document;
		// Several updates in a row, so an Accept button that came alive merely by updating would
		// be noticed.
		for (int update = 0; update < 3; ++update)
		{
			EXPECT_TRUE(terms.Update());
			EXPECT_EQ(accept->GetState(), QG_Widget::STATE_DISABLED) << document;
		}
		// A press of the disabled button is no acceptance.
		Press(terms, "myButton_Accept");
		EXPECT_EQ(terms.GetShownIndex(), document);
		// Scrolling alone does not touch the button; the Update after it sees the position and
		// enables Accept.
		list->ScrollToBottom();
		EXPECT_TRUE(terms.Update());
		EXPECT_EQ(accept->GetState(), QG_Widget::STATE_NORMAL) << document;
		// Holds in both rounds: accepting the first document moves on to the second and tells the
		// listener nothing.
		EXPECT_TRUE(heard.myResults.empty());
		Press(terms, "myButton_Accept");
	}
	// Both accepted: one result.
	EXPECT_EQ(heard.myResults, std::vector<u32>{TVNVORN_ILicenceListener::RESULT_ACCEPTED});
	EXPECT_FALSE(terms.IsRunning());
	// A finished pass takes further updates and presses quietly; the count of results must not
	// grow.
	EXPECT_TRUE(terms.Update());
	Press(terms, "myButton_Accept");
	EXPECT_EQ(heard.myResults.size(), 1u);

	// Declined in a second pass.
	terms.Start(&heard, {u"http://127.0.0.1:1/terms.txt"}, nullptr);
	// Start replaced the two addresses of the first pass and did not add to them.
	EXPECT_EQ(terms.GetDocumentCount(), 1u);
	Feed(terms, locBytes("short"));
	// Brings the text on screen. Unlike Accept, Decline needs no scrolling to the end.
	EXPECT_TRUE(terms.Update());
	Press(terms, "myButton_Decline");
	EXPECT_EQ(heard.myResults.back(), u32(TVNVORN_ILicenceListener::RESULT_DECLINED));
	EXPECT_FALSE(terms.IsRunning());
}

// One handler goes through several passes here, so each Start also has to clear what the pass
// before it left behind.
TEST_F(TVNVORN_AccountScreensTest, AFailedOrLateDownloadEndsThePass)
{
	ASSERT_TRUE(Load(mySource));
	TVNVORN_LicenceScreenHandler terms(&myManager);
	Heard heard;

	// A failure: result 3 once; what would have come after it does nothing.
	terms.Start(&heard, {u"http://127.0.0.1:1/terms.txt", u"http://127.0.0.1:1/privacy.txt"}, nullptr);
	// Fails during the first of two documents; the second is not waited for.
	terms.RequestFailed(7);
	EXPECT_EQ(1, myLog.CountContaining("Failed to get license data from server."));
	EXPECT_EQ(heard.myResults, std::vector<u32>{TVNVORN_ILicenceListener::RESULT_DOWNLOAD_FAILED});
	EXPECT_FALSE(terms.IsRunning());
	Feed(terms, locBytes("late"));
	EXPECT_TRUE(terms.Update());
	Press(terms, "myButton_Accept");
	// Well beyond the limit: a pass that already failed must not report a timeout as its second
	// result.
	myClock.Advance(u32(TVNVORN_LicenceScreenHandler::TIME_LIMIT_SECONDS) + 5);
	EXPECT_TRUE(terms.Update());
	EXPECT_EQ(heard.myResults.size(), 1u);

	// The next pass on the still active screen finds its widgets again.
	terms.Start(&heard, {u"http://127.0.0.1:1/terms.txt"}, nullptr);
	EXPECT_TRUE(terms.IsRunning());
	Feed(terms, locBytes("text"));
	EXPECT_TRUE(terms.Update());
	EXPECT_EQ(Widget<QG_TextList>("Licence_WIP", "myTextList_Licence")->GetItemCount(), 1);

	// The time limit counts calendar seconds from the start of the pass.
	terms.Start(&heard, {u"http://127.0.0.1:1/terms.txt"}, nullptr);
	// The pass before this one was neither accepted nor declined, so Start took its place and the
	// time counts anew. The limit itself is still in time; one second more ends the pass.
	myClock.Advance(u32(TVNVORN_LicenceScreenHandler::TIME_LIMIT_SECONDS));
	EXPECT_TRUE(terms.Update());
	EXPECT_TRUE(terms.IsRunning());
	myClock.Advance(1);
	EXPECT_TRUE(terms.Update());
	EXPECT_EQ(heard.myResults.back(), u32(TVNVORN_ILicenceListener::RESULT_TIMED_OUT));
	// Running out of time also closes the screen.
	EXPECT_FALSE(IsActive("Licence_WIP"));

	// A screen without its list cannot show a text: the pass fails at once.
	std::string source = mySource;
	// Only the first occurrence is renamed, and 18 is the length of the old name. Were the name
	// not in the source, find would return npos and replace would throw.
	source.replace(source.find("myTextList_Licence"), 18, "myTextList_Gone");
	// A manager of its own keeps the broken screen apart from the account GUI loaded above.
	QG_Manager manager(myFactory);
	ASSERT_TRUE(myFixture.CompileSource("broken", source) && manager.LoadScript("broken.ice", false));
	TVNVORN_LicenceScreenHandler broken(&manager);
	broken.Start(&heard, {u"http://127.0.0.1:1/terms.txt"}, nullptr);
	// The result is there without any Update: Start itself reports it.
	EXPECT_EQ(heard.myResults.back(), u32(TVNVORN_ILicenceListener::RESULT_DOWNLOAD_FAILED));
	EXPECT_EQ(1, myLog.CountContaining("Failed to find widget 'myTextList_Licence'"));
}

TEST(TVNVORN_CreateAccountRuleTest, TheCreateButtonWantsAWholeRepeatedAddressAndPassword)
{
	struct Case
	{
		const char16_t* myEmail;
		const char16_t* myVerifyEmail;
		const char16_t* myPassword;
		const char16_t* myVerifyPassword;
		bool myEnabledFlag;
	};
	// Each refused row with texts breaks a single rule: six characters at least, an "@", a ".",
	// the same address twice, the same password twice with case counting, and a password that is
	// not empty. Null texts are refused like empty ones.
	const Case cases[] = {
		{u"a@b.de", u"a@b.de", u"pw", u"pw", true},
		{u"a@b.d", u"a@b.d", u"pw", u"pw", false}, // five characters
		{u"ab.cde", u"ab.cde", u"pw", u"pw", false}, // no "@"
		{u"a@bcde", u"a@bcde", u"pw", u"pw", false}, // no "."
		{u"a@b.de", u"a@b.dx", u"pw", u"pw", false},
		{u"a@b.de", u"a@b.de", u"pw", u"pW", false},
		{u"a@b.de", u"a@b.de", u"", u"", false},
		{nullptr, nullptr, nullptr, nullptr, false},
	};
	// The label is made of the first three characters of the address, enough to tell most rows
	// apart; the null row needs its own word.
	for (const Case& entry : cases)
		EXPECT_EQ(TVNVORN_TvNCreateAccountScreenHandler::CanCreate(
					  entry.myEmail, entry.myVerifyEmail, entry.myPassword, entry.myVerifyPassword),
			entry.myEnabledFlag)
			<< (entry.myEmail ? std::string(entry.myEmail, entry.myEmail + 3) : "null");
}

TEST_F(TVNVORN_AccountScreensTest, TheCreationFormReadsItsCountriesAndSelectsTheSuggestedOne)
{
	ASSERT_TRUE(Load(mySource));
	// Five lines give four entries. The line without ";" is skipped, a further field as in
	// "Sverige;SE;x" is ignored, "JPN" is cut to two letters, and "Empty;" stays in the list with
	// an empty code.
	ASSERT_NO_FATAL_FAILURE(
		MakeInfo(locWide(u"Deutschland;DE\r\nno separator here\r\nSverige;SE;x\r\n\u65e5\u672c;JPN\r\nEmpty;\r\n")));
	// Built before the activation, because the form's reading of the country file decides whether
	// the screen may open.
	TVNVORN_TvNCreateAccountScreenHandler form(&myManager, nullptr, myInfo);
	ASSERT_TRUE(Activate("VornholdCreateAccount_WIP"));
	ASSERT_TRUE(form.IsReady());
	QG_ComboBox* countries = Widget<QG_ComboBox>("VornholdCreateAccount_WIP", "myDropDown_Menu");
	ASSERT_EQ(countries->GetItemCount(), 4);
	// Two letters and the closing zero.
	char code[3];
	const char* const codes[] = {"DE", "SE", "JP", ""};
	for (s32 entry = 0; entry < 4; ++entry)
	{
		TVNVORN_TvNCreateAccountScreenHandler::UnpackCountryCode(countries->GetItemData(entry), code);
		EXPECT_STREQ(code, codes[entry]) << entry;
	}
	// Hidden until the terms are accepted: every widget, and no rule.
	EXPECT_EQ(Widget<QG_Widget>("VornholdCreateAccount_WIP", "myEmailInput")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Widget<QG_Widget>("VornholdCreateAccount_WIP", "myCancelButton")->GetState(), QG_Widget::STATE_HIDDEN);

	// The service's suggestion, "--" for none (the data's country), and
	// nothing once the player chose.
	struct Case
	{
		const char* mySuggested;
		const char* mySelected;
	};
	// "--" and an empty suggestion fall back to the "SE" of the data node, and "JPN" matches by
	// its first two letters. The order counts: the last row leaves Japan selected, which the end
	// of the test builds on.
	const Case cases[] = {{"DE", "DE"}, {"--", "SE"}, {"", "SE"}, {"JPN", "JP"}};
	for (const Case& entry : cases)
	{
		form.OnPrepareCreateAccount(entry.mySuggested);
		TVNVORN_TvNCreateAccountScreenHandler::UnpackCountryCode(countries->GetSelectedItemData(), code);
		EXPECT_STREQ(code, entry.mySelected) << entry.mySuggested;
	}
	// The form is itself a licence listener, so the outcome of a terms pass can be handed to it
	// directly.
	form.LicenceResult(TVNVORN_ILicenceListener::RESULT_ACCEPTED);
	EXPECT_TRUE(form.AreTermsAccepted());
	EXPECT_EQ(Widget<QG_Widget>("VornholdCreateAccount_WIP", "myEmailInput")->GetState(), QG_Widget::STATE_NORMAL);
	// The event marks the form as touched while the entry stays "JP". The suggestion "DE" that
	// follows would move an untouched form, as the first row showed.
	Select(form, "myDropDown_Menu");
	EXPECT_TRUE(form.IsTouched());
	form.OnPrepareCreateAccount("DE");
	TVNVORN_TvNCreateAccountScreenHandler::UnpackCountryCode(countries->GetSelectedItemData(), code);
	EXPECT_STREQ(code, "JP");
}

TEST_F(TVNVORN_AccountScreensTest, ABadCountryFileRefusesTheForm)
{
	ASSERT_TRUE(Load(mySource));
	struct Case
	{
		const char* myName;
		std::vector<u8> myFile;
		// The text expected in the log; myLog without a row in front of it is the fixture's
		// capture.
		const char* myLog;
	};
	// The lone FF is half of the mark and too short to count. Unlike the downloaded terms, a
	// country file gets no 8-bit reading.
	const Case cases[] = {
		{"8-bit text", locBytes("Deutschland;DE\r\n"), "country file is not UNICODE. FAIL!"},
		{"one byte", locBytes("\xff"), "country file is not UNICODE. FAIL!"},
	};
	for (const Case& entry : cases)
	{
		ASSERT_NO_FATAL_FAILURE(MakeInfo(entry.myFile));
		TVNVORN_TvNCreateAccountScreenHandler form(&myManager, nullptr, myInfo);
		EXPECT_FALSE(Activate("VornholdCreateAccount_WIP")) << entry.myName;
		EXPECT_EQ(1, myLog.CountContaining(entry.myLog)) << entry.myName;
		// Both rows expect the same message, so without this the second count would be 2.
		myLog.Clear();
		Ice::DeleteOwned(&myInfo);
	}
	// Does not go through MakeInfo, which would write the file; here the named file has to be
	// absent.
	ASSERT_TRUE(myFixture.CompileSource("info", "TEXT myCountryListFile nowhere.txt\n"));
	myInfo = Ice::Create("info.ice");
	TVNVORN_TvNCreateAccountScreenHandler form(&myManager, nullptr, myInfo);
	EXPECT_FALSE(Activate("VornholdCreateAccount_WIP"));
	EXPECT_EQ(1, myLog.CountContaining("Could not open countrylist file."));
}

TEST(TVNVORN_ProfileNameTest, ANameNeedsThreeLettersAndNoMarkupCharacters)
{
	struct Case
	{
		const char16_t* myName;
		u32 myLetters;
		bool myStrangeFlag;
	};
	// Digits, spaces and underscores count neither as letters nor as strange. The two checks are
	// independent: "a=b^c" has its three letters and is strange all the same, while "ab1" is plain
	// but one letter short.
	const Case cases[] = {
		{u"ab1", 2, false},
		{u"abc", 3, false},
		{u"ab(c", 3, true},
		{u"\u00e4\u00f6\u00fc", 3, false}, // letters beyond ASCII, whatever the locale
		{u"\u65e5\u672c\u8a9e", 3, false},
		{u"1 2_3", 0, false},
		{u"x{y}", 2, true},
		{u"a\\b", 2, true},
		{u"a=b^c", 3, true},
		{u"", 0, false},
	};
	for (const Case& entry : cases)
	{
		EXPECT_EQ(TVNVORN_ManageProfiles::CountLetters(entry.myName), entry.myLetters);
		EXPECT_EQ(TVNVORN_ManageProfiles::HasStrangeCharacter(entry.myName), entry.myStrangeFlag);
	}
	// Placeholders are filled in one pass: a name holding one stays as it is.
	EXPECT_EQ(TVNVORN_ManageProfiles::Fill(u"Delete __PROFILENAME__ (__PROFILENAME__)?", u"__PROFILENAME__",
				  u"__PROFILENAME__x"),
		u"Delete __PROFILENAME__x (__PROFILENAME__x)?");
}

TEST_F(TVNVORN_AccountScreensTest, TheProfileListShowsRanksSelectsTheLastUsedAndLimitsAdding)
{
	ASSERT_TRUE(Load(mySource));
	TVNVORN_ManageProfiles profiles(&myManager, nullptr);
	EXPECT_EQ(TVNVORN_ManageProfiles::GetInstance(), &profiles);
	ASSERT_TRUE(Activate("New_ManageProfiles"));
	ASSERT_TRUE(profiles.IsReady());
	QG_MultiColumnTextList* list = Widget<QG_MultiColumnTextList>("New_ManageProfiles", "myMultiColumn_Profiles");
	QG_Button* add = Widget<QG_Button>("New_ManageProfiles", "myButton_Add");
	QG_Button* remove = Widget<QG_Button>("New_ManageProfiles", "myButton_Remove");
	QG_TextLabel* label = Widget<QG_TextLabel>("New_ManageProfiles", "myText_ActiveProfile");
	ASSERT_TRUE(list && add && remove && label);
	// The first column holds pictures, so the names are in the second, which is what
	// GetSelectedSecondColumn reads below.
	EXPECT_EQ(list->GetColumn(0)->myType, s32(QG_MultiColumnTextList::COLUMN_TEXTURE));

	QVH_Profile records[5];
	const char16_t* const names[] = {u"Anna", u"Bert", u"Cleo", u"Dora", u"Emil"};
	for (u32 index = 0; index < 5; ++index)
	{
		records[index].myName.Assign(names[index]);
		// Ids run from 100 to 104, so the 102 given as last used is Cleo, the third record.
		records[index].myProfileId = 100 + index;
	}
	// Four profiles: Add stays; the last used one is selected and named.
	profiles.SetProfiles(102, 4, records);
	EXPECT_TRUE(profiles.Update());
	EXPECT_EQ(add->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(list->GetItemCount(), 4);
	EXPECT_EQ(profiles.GetSelectedProfileId(), 102u);
	EXPECT_EQ(std::u16string(label->GetText()), u"Active profile: Cleo");
	QC_Str<char16_t> name;
	EXPECT_TRUE(list->GetSelectedSecondColumn(name));
	EXPECT_EQ(std::u16string(name.GetText()), u"Cleo");
	// Five: Add is disabled.
	profiles.SetProfiles(0, 5, records);
	EXPECT_TRUE(profiles.Update());
	EXPECT_EQ(add->GetState(), QG_Widget::STATE_DISABLED);
	// None: nothing to remove or to play with.
	profiles.SetProfiles(0, 0, records);
	// The label and Remove are expected to follow within SetProfiles, before any Update; Add is
	// looked at after one.
	EXPECT_EQ(std::u16string(label->GetText()), u"");
	EXPECT_EQ(remove->GetState(), QG_Widget::STATE_DISABLED);
	// Zero stands for no selection.
	EXPECT_EQ(profiles.GetSelectedProfileId(), 0u);
	// Add was disabled by the five profiles before; an Update with an empty list brings it back.
	EXPECT_TRUE(profiles.Update());
	EXPECT_EQ(add->GetState(), QG_Widget::STATE_NORMAL);

	// Add opens the dialog; a list arriving closes it.
	Press(profiles, "myButton_Add");
	EXPECT_TRUE(IsActive("New_ManageProfiles_Add"));
	profiles.SetProfiles(0, 1, records);
	EXPECT_FALSE(IsActive("New_ManageProfiles_Add"));
}

TEST_F(TVNVORN_AccountScreensTest, TheAddDialogEnablesOkForThreeLetters)
{
	ASSERT_TRUE(Load(mySource));
	TVNVORN_ManageProfiles profiles(&myManager, nullptr);
	// Opens the dialog without activating the profile list's own screen. The dialog has its own
	// handler, reached by GetAddProfile, and that one gets the updates and presses.
	profiles.ShowAddProfile();
	ASSERT_TRUE(IsActive("New_ManageProfiles_Add"));
	ASSERT_TRUE(profiles.GetAddProfile().IsReady());
	QG_TextInput* input = Widget<QG_TextInput>("New_ManageProfiles_Add", "myTextInput_ProfileName");
	QG_Button* ok = Widget<QG_Button>("New_ManageProfiles_Add", "myButton_OK");
	ASSERT_TRUE(input && ok);
	EXPECT_EQ(input->GetText(), std::u16string(u""));
	struct Case
	{
		const char16_t* myName;
		s32 myState;
	};
	// The rows share one dialog. The empty name at the end follows an enabled one, so OK also has
	// to go back to disabled.
	const Case cases[] = {{u"ab1", QG_Widget::STATE_DISABLED}, {u"abc", QG_Widget::STATE_NORMAL},
		{u"\u00c5sa", QG_Widget::STATE_NORMAL}, {u"", QG_Widget::STATE_DISABLED}};
	for (const Case& entry : cases)
	{
		input->SetText(entry.myName);
		// Setting the text does not switch the button by itself in this test; the state is checked
		// after the handler has updated, which also has to leave the focus on the input.
		EXPECT_TRUE(profiles.GetAddProfile().Update());
		EXPECT_EQ(ok->GetState(), entry.myState);
		EXPECT_TRUE(myManager.IsFocusWidget(input));
	}
	Press(profiles.GetAddProfile(), "myButton_Cancel");
	EXPECT_FALSE(IsActive("New_ManageProfiles_Add"));
}
