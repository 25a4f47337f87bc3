// The online main menu, its home page, the notification pop-up and the
// promotion picture's download on the GUI file data/gui/online_menu.zadiv
// (compiled without its skin, over the GUI tests' logging drawer) with the
// demo's online texts. The web pages come from the loopback test service
// (tools/onlinesvc, its web host); times from the scripted clock.
#include "TVNVORN_ButtonDownloader.h"
#include "TVNVORN_CreateGameScreenHandler.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "TVNVORN_WebText.h"

#include "TVNVORN_GuiDriver.h"
#include "TVNVORN_OnlineGuiSource.h"

#include "Ice.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Reads the whole file as bytes, so line ends arrive unchanged. A file that can't be opened
	// gives an empty string rather than an error; SetUp notices this for the GUI source, since its
	// search for the skin line then fails.
	std::string locReadScreenSource(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	// The GUI file and the texts compiled in a folder of the test's own.
	class TVNVORN_MainMenuTest : public QG_GuiTestBase
	{
	protected:
		// Prepares the sources but compiles nothing: each test calls LoadGuis and LoadTexts
		// itself, so it can alter a source first. What is registered and listed here has to be in
		// place before a test loads a GUI.
		void SetUp() override
		{
			// Widgets of this kind are made as QG_Button, which the tests rely on when they cast a
			// button widget to read its text or its selected flag.
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			myDrawer.myPrefabs = {"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "TVN_logo"};
			myDrawer.myTextures = {"banner.tga"};
			// The clock is a member of the fixture, so the pointer set here is valid only while
			// the fixture lives; TearDown takes it back.
			QVH_Clock::Set(&myClock);
			mySource = locReadScreenSource(TVN_SOURCE_DIR "/data/gui/online_menu.zadiv");
			const size_t skin = mySource.find("\tmySkinFile");
			ASSERT_NE(skin, std::string::npos);
			// Cuts the skin's line out whole, from its leading tab through its line break. With
			// the tab at 120 and the break at 150 the count is 150 + 1 - 120 = 31 characters, so
			// no blank line stays behind.
			mySource.erase(skin, mySource.find('\n', skin) + 1 - skin);
			// The type files go beside the sources that the fixture compiles. copy_file throws
			// when the target exists already, so a type file may be copied just once per fixture.
			for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
				std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/types/") + types,
					myFixture.myFolder.Path() + "/types/" + types);
			myTextSource = locReadScreenSource(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv");
		}
		// Runs before the fixture's members are destroyed, so the messaging goes while the profile
		// and the outgoing message it was given still exist. The options and the texts are
		// released here too, also for tests that made neither.
		void TearDown() override
		{
			QVH_Messaging::Destroy();
			QVH_OnlineOptions::Destroy();
			Ice::DeleteOwned(&myTextFile);
			QVH_Clock::Set(nullptr);
		}

		// Compiles the texts with aKey's value replaced (when given).
		void LoadTexts(const char* aKey = nullptr, const std::string& aValue = "")
		{
			// Works on a copy, so that a second call starts from the texts as they were read and
			// not from an earlier replacement.
			std::string source = myTextSource;
			if (aKey)
			{
				// The tab before and the blank after the key make it match as a whole word:
				// newsDiaUrl would not be found inside a longer key. An ASSERT in this helper
				// leaves only the helper, so the calling test goes on after a failure.
				const size_t at = source.find(std::string("\t") + aKey + " ");
				ASSERT_NE(at, std::string::npos) << aKey;
				const size_t value = source.find('"', at);
				// Replaces everything from the value's opening quote to the end of the line. The
				// new value goes in without escaping, so it must not hold a quote or a backslash
				// of its own.
				source.replace(value, source.find('\n', at) - value, "\"" + aValue + "\"");
			}
			ASSERT_TRUE(myFixture.CompileSource("vornholdtext", source));
			Ice::DeleteOwned(&myTextFile);
			// The old file is released before the new one is made, so a pointer into the earlier
			// texts is dead after a second call. Load the texts before creating the handlers that
			// are given myTexts.
			myTextFile = Ice::Create("vornholdtext.ice");
			myTexts = Ice::GetMember(myTextFile, "myVornholdText", Ice::FAIL_LOG);
			ASSERT_NE(myTexts, nullptr);
		}
		bool LoadGuis(const std::string& aSource)
		{
			// The script is loaded only when it compiled, so a broken source makes this false
			// instead of loading an earlier result.
			return myFixture.CompileSource("online_menu", aSource) && myManager.LoadScript("online_menu.ice", false);
		}
		bool Activate(const char* aName) { return myGuis.Activate(aName); }
		bool IsActive(const char* aName) { return myGuis.IsActive(aName); }
		QG_Widget* Widget(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName); }
		// A press of the widget as the GUI's input pass reports it.
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		// Fills the own profile before the messaging is created with its address. The id 77 tells
		// the own profile apart from others, such as the inviter with id 12; a clan id of 0 means
		// no clan.
		void LogIn(const char16_t* aName, u32 aClanId)
		{
			myOwn.myName.Assign(aName);
			myOwn.myProfileId = 77;
			myOwn.myClanId = aClanId;
			ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
		}

		QVH_TestClock myClock;
		QG_FixtureFolder myFixture;
		// Members are built in the order they stand in and destroyed in reverse: the manager
		// before the driver that works on it. Moving myGuis above myManager would hand it a
		// manager not yet built.
		QG_Manager myManager{myFactory};
		TVNVORN_GuiDriver myGuis{myManager};
		std::string mySource;
		std::string myTextSource;
		// Owned through a plain pointer and freed by LoadTexts or TearDown. myTexts below is only
		// a view of one of its members and must not be freed.
		Ice* myTextFile = nullptr;
		const Ice* myTexts = nullptr;
		QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
		QVH_Profile myOwn;
	};

	// The requester the screens share, updated by the test.
	struct MenuRequester
	{
		// Create and Destroy work on one shared requester, so a test holds one of these at a time.
		// The tests declare it after the web host and before the screens, which makes the screens
		// go first, then the requester, then the host.
		MenuRequester() : myRequester(QN_NetRequester::Create()) {}
		~MenuRequester() { QN_NetRequester::Destroy(); }
		// Updates the requester again and again until aDone is true, and returns whether that
		// happened. Downloads move on only through these updates, so a test that waits without
		// pumping sees no progress.
		bool PumpUntil(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil([this] { (void)QN_NetRequester::Update(myRequester); }, aDone);
		}
		QN_NetRequester* myRequester;
	};

	// The test service with its web host; pages go at their paths.
	struct MenuWebHost
	{
		// The service chooses the port and reports it in its answer; Url puts it into each
		// address. A test therefore has to build its addresses at run time and patch them into the
		// texts.
		MenuWebHost() { myPort = QVH_TestService::Field(myService.Must(R"({"op": "web_start"})"), "port"); }
		std::string Url(const char* aPath) const { return "http://127.0.0.1:" + myPort + aPath; }
		// aFields is spliced into the request as raw JSON, so the caller writes the quotes.
		// Page("/news.txt", R"("text": "ab")") sends {"op": "web_page", "path": "/news.txt",
		// "text": "ab"}. Setting a path again replaces its page.
		void Page(const char* aPath, const std::string& aFields)
		{
			(void)myService.Must(std::string(R"({"op": "web_page", "path": ")") + aPath + "\", " + aFields + "}");
		}
		// Gives the paths asked for since the host started, in order and separated by blanks. The
		// list only grows, so a test that looks at one step has to skip what was there before.
		std::string Requests() { return QVH_TestService::Field(myService.Must(R"({"op": "web_requests"})"), "paths"); }

		QVH_TestService myService;
		std::string myPort;
	};

	// One call as an owner heard it. The action is 0 for a press and 1 for a notification that ran
	// out, as the expected lines "1:0" and "1:1" below show.
	struct MenuHeardNotification
	{
		uintptr_t myData;
		s32 myAction;
	};

	// An owner of notifications that notes what it hears and may act then.
	class NotificationOwner : public TVNVORN_Notification::Callback
	{
	public:
		// Notes the call before running the hook, so the entry is there even when the hook changes
		// the queue from inside the callback.
		void OnNotification(uintptr_t aUserData, s32 anAction) override
		{
			myHeard.push_back({aUserData, anAction});
			// Most owners set no hook, and calling an empty std::function throws.
			if (myOnHeard)
				myOnHeard(aUserData);
		}
		std::vector<MenuHeardNotification> myHeard;
		std::function<void(uintptr_t)> myOnHeard;
	};
} // namespace

// --- the body of a web page --------------------------------------------------

TEST(TVNVORN_WebText, AnAddressWithoutSchemeGetsHttpAndAWholeOneIsUsedAsItIs)
{
	struct Case
	{
		const char16_t* myAddress;
		bool myResult;
		const char* myUrl;
	};
	// The last two rows hold the refusal: an empty or null address returns false and leaves the
	// url empty. "host" shows that no dot or path is needed for the scheme to be put in front.
	const Case cases[] = {
		{u"vornhold.invalid/status/status.txt", true, "http://vornhold.invalid/status/status.txt"},
		{u"http://vornhold.invalid/launcher/news.txt", true, "http://vornhold.invalid/launcher/news.txt"},
		{u"https://127.0.0.1:8443/news", true, "https://127.0.0.1:8443/news"},
		{u"host", true, "http://host"},
		{u"", false, ""},
		{nullptr, false, ""},
	};
	for (const Case& c : cases)
	{
		// A new string for each row, so the empty result expected of a refused address cannot be
		// text left by the row before.
		QC_StaticString<512> url;
		EXPECT_EQ(TVNVORN_WebText::MakeUrl(c.myAddress, url), c.myResult) << c.myUrl;
		EXPECT_STREQ(url.GetText(), c.myUrl);
	}
}

TEST(TVNVORN_WebText, TheBodyIsDecodedFromTheBytesHeldAndShownAsPlainText)
{
	struct Case
	{
		const char* myName;
		// A std::string with an explicit length, because some bodies hold NUL bytes. The UTF-16
		// mark is a literal of its own where an 'a' follows: written together, \xFEa would be read
		// as one hex escape.
		std::string myBytes;
		std::u16string myText;
	};
	// The order of the steps shows in the last rows. Control characters go first, so
	// "<\x01#F00>x</>" becomes "<#F00>x</>" and then "x". Tags are taken out until none is left:
	// "<<#F00>#0F0>x<</>/>" becomes "<#0F0>x</>" and then "x". A single pass would leave a working
	// tag in text meant to be plain.
	const Case cases[] = {
		{"8-bit text", "Server up\nall well", u"Server up\nall well"},
		{"8-bit text ends at its NUL", std::string("up\0hidden", 9), u"up"},
		{"8-bit high bytes", "caf\xE9", u"caf\u00E9"},
		{"UTF-16", std::string("\xFF\xFE" "O\0k\0", 6), u"Ok"},
		{"UTF-16 drops an odd last byte", std::string("\xFF\xFE" "O\0k\0!", 7), u"Ok"},
		{"UTF-16 ends at its NUL", std::string("\xFF\xFE" "a\0\0\0b\0", 8), u"a"},
		{"UTF-16 beyond Latin", std::string("\xFF\xFE\x16\x04", 4), u"\u0416"},
		{"a tag is taken out", "<#F00>Down</> now", u"Down now"},
		{"a lone tag is plain text", "<#F00> red?", u"<#F00> red?"},
		{"what the removal joins is taken out too", "<<#F00>#0F0>x<</>/>", u"x"},
		{"control characters go, line breaks stay, a tab is a blank", "a\r\n\tb\x1B[1m\x7F", u"a\n b[1m"},
		{"a control character cannot join a tag", "<\x01#F00>x</>", u"x"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(TVNVORN_WebText::Decode(reinterpret_cast<const u8*>(c.myBytes.data()), u32(c.myBytes.size())), c.myText)
			<< c.myName;

	// 70 KiB are cut at 64 KiB; the text holds what was kept, no more.
	auto body = std::make_unique<TVNVORN_WebText>();
	const std::string block(1024, 'n');
	// Adds 70 * 1024 = 71680 bytes. The first 64 blocks fill the 65536 bytes exactly, and the
	// other six must be dropped without raising the count.
	for (int i = 0; i < 70; ++i)
		body->Append(block.data(), s32(block.size()));
	EXPECT_EQ(body->GetCount(), TVNVORN_WebText::CAPACITY);
	EXPECT_EQ(body->GetText().size(), size_t(TVNVORN_WebText::CAPACITY));
	// The buffer is full here, so without the reset the next bytes would be dropped. The result
	// "a" also shows that the encoding is found anew from the first bytes of the new body.
	body->Reset();
	body->Append(std::string("\xFF\xFE" "a\0", 4).data(), 4);
	EXPECT_EQ(body->GetText(), u"a");
}

TEST(TVNVORN_Template, EachPlaceholderIsFilledOnceWhereItStands)
{
	struct Case
	{
		const char16_t* myTemplate;
		const char16_t* myPlayer;
		const char16_t* myClan;
		std::u16string myText;
	};
	// Values are put in during a single pass over the template. Replacing one name after the other
	// would turn the player name "__CLANNAME__" into "Wolves". Names may touch:
	// "__PLAYERNAME____PLAYERNAME__" is two placeholders, giving "aa". An unfinished one stays as
	// text, and a null template gives an empty text.
	const Case cases[] = {
		{u"__PLAYERNAME__ asks you to __CLANNAME__", u"Ada", u"Wolves", u"Ada asks you to Wolves"},
		// What is put in is not read again.
		{u"__PLAYERNAME__ / __CLANNAME__", u"__CLANNAME__", u"Wolves", u"__CLANNAME__ / Wolves"},
		{u"__CLANNAME__ __PLAYERNAME__", u"x", u"__PLAYERNAME__", u"__PLAYERNAME__ x"},
		{u"__PLAYERNAME____PLAYERNAME__", u"a", nullptr, u"aa"},
		{u"no placeholder", u"a", u"b", u"no placeholder"},
		{u"__CLANNAME_", u"a", u"b", u"__CLANNAME_"},
		{nullptr, u"a", u"b", u""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(TVNVORN_FillTemplate(c.myTemplate, {{u"__PLAYERNAME__", c.myPlayer}, {u"__CLANNAME__", c.myClan}}),
			c.myText);
}

// --- notifications -------------------------------------------------------------

TEST_F(TVNVORN_MainMenuTest, NotificationsShowOneAtATimeAndGoByPressOrAfterThirtySeconds)
{
	ASSERT_TRUE(LoadGuis(mySource));
	const char* gui = "Vornhold_Notification_WIP";
	struct Case
	{
		const char* myName;
		std::function<void(TVNVORN_Notification&, NotificationOwner&, NotificationOwner&)> myRun;
		// What the first owner heard, as data:action.
		std::vector<std::string> myHeard;
		// How many notifications are still queued when the row ends, the one being shown included.
		s32 myLeft;
	};
	// Turns what an owner heard into lines such as "2:1", data 2 with action 1, so that a mismatch
	// prints readable values.
	const auto heard = [](const NotificationOwner& anOwner) {
		std::vector<std::string> lines;
		for (const MenuHeardNotification& entry : anOwner.myHeard)
			lines.push_back(std::to_string(entry.myData) + ":" + std::to_string(entry.myAction));
		return lines;
	};
	const Case cases[] = {
		{"left alone it runs out after 30 s, not before",
			[this](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner&) {
				aPopUp.AddNotification(u"one", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				// Stops 1 ms short of the limit, and the step of 2 below goes 1 ms past it. The
				// exact moment of 30000 ms is left open on purpose by the pair 29999 and 30001.
				myClock.myMilliseconds += 29999;
				(void)aPopUp.Update();
				EXPECT_EQ(anOwner.myHeard.size(), 0u);
				myClock.myMilliseconds += 2;
				(void)aPopUp.Update();
			},
			{"1:1"}, 0},
		{"three show one after another, each for 30 s from its own showing",
			[this](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner&) {
				for (uintptr_t data = 1; data <= 3; ++data)
					aPopUp.AddNotification(u"n", u"Go", &anOwner, data, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				myClock.myMilliseconds += 10000;
				(void)aPopUp.Update();
				EXPECT_EQ(anOwner.myHeard.size(), 0u);
				// Brings the first to 10000 + 20001 = 30001 ms, so this Update ends it and shows
				// the second. The second's time starts now: were it counted from its adding, it
				// would end in this Update as well.
				myClock.myMilliseconds += 20001;
				(void)aPopUp.Update();
				EXPECT_EQ(anOwner.myHeard.size(), 1u);
				myClock.myMilliseconds += 29999;
				(void)aPopUp.Update();
				EXPECT_EQ(anOwner.myHeard.size(), 1u) << "the second counts from its own showing";
				myClock.myMilliseconds += 2;
				(void)aPopUp.Update();
				myClock.myMilliseconds += 30001;
				(void)aPopUp.Update();
			},
			{"1:1", "2:1", "3:1"}, 0},
		{"a press tells the owner of the one shown and the next shows",
			[this, gui](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner& anOther) {
				aPopUp.AddNotification(u"first", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"second", u"Look", &anOther, 2, TVNVORN_VornholdMainScreenHandler::KIND_CLAN_MATCH);
				// The press goes to the pop-up, which tells only the owner of the shown
				// notification, then puts the next one's text and button label into the same GUI.
				Press(aPopUp, gui, "myButton_Notice");
				EXPECT_EQ(aPopUp.GetFrontText(), u"second");
				auto* label = static_cast<QG_TextLabel*>(Widget(gui, "myText_NotificationText"));
				EXPECT_EQ(std::u16string(label->GetText()), u"second");
				EXPECT_EQ(std::u16string(static_cast<QG_Button*>(Widget(gui, "myButton_Notice"))->GetText()), u"Look");
				EXPECT_EQ(anOther.myHeard.size(), 0u);
			},
			{"1:0"}, 1},
		{"a callback cancelling its own tag handles the pressed one once and drops the rest",
			[gui, this](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner& anOther) {
				// The hook changes the queue while the pop-up is still handling the press. The
				// pressed notification has to be out of the queue by then, or be guarded, so that
				// it is heard once; "b" has the same kind and goes unheard, while "c" has another
				// kind and stays.
				anOwner.myOnHeard = [&aPopUp](uintptr_t) { aPopUp.CancelNotifications(TVNVORN_VornholdMainScreenHandler::KIND_GROUP); };
				aPopUp.AddNotification(u"a", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"b", u"Go", &anOwner, 2, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"c", u"Go", &anOther, 3, TVNVORN_VornholdMainScreenHandler::KIND_CLAN_MATCH);
				Press(aPopUp, gui, "myButton_Notice");
				EXPECT_EQ(aPopUp.GetFrontText(), u"c");
				EXPECT_TRUE(IsActive(gui));
			},
			{"1:0"}, 1},
		{"each one shows over every other GUI, so that the pointer reaches its button",
			[this, gui](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner& anOther) {
				// The manager knows a GUI by the hash of its name. The GUI at the last index is
				// the topmost one, which is what onTop compares.
				QG_Gui* popUp = myManager.GetGuiById(s32(QC_HashString(gui)));
				const auto onTop = [this, popUp] { return myManager.GetGuiAt(myManager.GetGuiCount() - 1) == popUp; };
				aPopUp.AddNotification(u"first", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"second", u"Go", &anOther, 2, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				EXPECT_TRUE(onTop());
				(void)myManager.RaiseGui(s32(QC_HashString("VornholdFriend")));
				// Another GUI was raised over the pop-up just before. Showing the next
				// notification in the GUI that is already active must therefore raise it again,
				// not only fill in its texts.
				Press(aPopUp, gui, "myButton_Notice");
				EXPECT_TRUE(onTop()) << "the next one shows on top again";
			},
			{"1:0"}, 1},
		{"another screen closing every GUI empties the queue silently",
			[this](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner&) {
				aPopUp.AddNotification(u"a", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"b", u"Go", &anOwner, 2, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				(void)myManager.DeactivateAllGuis();
				// Twice the limit passes after the GUIs were closed. Nothing may be heard, neither
				// at the closing nor as a late timeout, and the count has to be 0.
				myClock.myMilliseconds += 60000;
				(void)aPopUp.Update();
			},
			{}, 0},
		{"removing an owner's takes only its own, the shown one too",
			[this, gui](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner& anOther) {
				aPopUp.AddNotification(u"a", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"b", u"Go", &anOther, 2, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"c", u"Go", &anOwner, 3, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				// Takes away "a", which is shown, and "c", which waits behind another owner's. The
				// GUI stays open for "b" and closes only when the last one is removed.
				aPopUp.RemoveNotifications(&anOwner);
				EXPECT_EQ(aPopUp.GetFrontText(), u"b");
				EXPECT_TRUE(IsActive(gui));
				aPopUp.RemoveNotifications(&anOther);
				EXPECT_FALSE(IsActive(gui));
			},
			{}, 0},
		{"a deleted owner hears nothing more",
			[this, gui](TVNVORN_Notification& aPopUp, NotificationOwner&, NotificationOwner& anOther) {
				// The owner is deleted while its notification is on show, without a call to
				// RemoveNotifications by the test. Its destruction must take its entries out, or
				// the press below would call through a dead pointer.
				auto gone = std::make_unique<NotificationOwner>();
				aPopUp.AddNotification(u"a", u"Go", gone.get(), 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				aPopUp.AddNotification(u"b", u"Go", &anOther, 2, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				gone.reset();
				EXPECT_EQ(aPopUp.GetFrontText(), u"b");
				Press(aPopUp, gui, "myButton_Notice");
				EXPECT_EQ(anOther.myHeard.size(), 1u);
			},
			{}, 0},
		{"the clock's wrap does not end a notification early",
			[this](TVNVORN_Notification& aPopUp, NotificationOwner& anOwner, NotificationOwner&) {
				// Starts 4096 ms before a 32-bit clock wraps, so 20000 ms later it reads 15904.
				// Only the unsigned difference gives the true 20000. A stored end time would have
				// wrapped to 25904 and, compared plainly with the start value, would seem long
				// past.
				myClock.myMilliseconds = 0xFFFFF000u;
				aPopUp.AddNotification(u"a", u"Go", &anOwner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
				myClock.myMilliseconds += 20000;
				(void)aPopUp.Update();
				EXPECT_EQ(anOwner.myHeard.size(), 0u);
				myClock.myMilliseconds += 10001;
				(void)aPopUp.Update();
			},
			{"1:1"}, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Set anew for each row, since one row leaves the clock just past its wrap.
		myClock.myMilliseconds = 5000;
		// The owners stand before the pop-up, so the pop-up is destroyed first and cannot reach an
		// owner that is gone.
		NotificationOwner owner;
		NotificationOwner other;
		TVNVORN_Notification popUp(&myManager);
		ASSERT_EQ(TVNVORN_Notification::GetInstance(), &popUp);
		c.myRun(popUp, owner, other);
		EXPECT_EQ(heard(owner), c.myHeard);
		EXPECT_EQ(popUp.GetCount(), c.myLeft);
		(void)myManager.DeactivateAllGuis();
	}
	// Each pop-up made itself the shared instance when it was built and must have cleared that
	// when it was destroyed.
	EXPECT_EQ(TVNVORN_Notification::GetInstance(), nullptr);
}

// --- the home page ---------------------------------------------------------------

TEST_F(TVNVORN_MainMenuTest, TheHomePageGreetsThePlayerAndShowsTheNewsAsPlainText)
{
	MenuWebHost web;
	ASSERT_TRUE(web.myService.IsRunning());
	MenuRequester requester;
	ASSERT_TRUE(LoadGuis(mySource));
	// The news address carries the port the host has just been given, so the texts are compiled
	// only after the host runs and before the home page receives them.
	LoadTexts("newsDiaUrl", web.Url("/news.txt"));
	LogIn(u"Sturmvogel", 0);
	const char* gui = "VornholdMain_WIP";
	auto* list = static_cast<QG_TextList*>(Widget(gui, "myTextList_News"));
	auto* label = static_cast<QG_TextLabel*>(Widget(gui, "myText_PlayerInfo"));
	ASSERT_NE(list, nullptr);
	ASSERT_NE(label, nullptr);
	// Gives "?" unless the list holds exactly one readable item, so an empty list or a second item
	// fails as a plain text mismatch.
	const auto shown = [list] {
		QC_Str<char16_t> text;
		return list->GetItemCount() == 1 && list->GetItemText(0, text) ? std::u16string(text.GetText()) : u"?";
	};

	struct Case
	{
		const char* myName;
		std::string myPage; // fields of web_page; empty: no page (404)
		std::u16string myShown;
	};
	// A page of two bytes counts as no news yet and leaves the waiting text, whereas a failed
	// request replaces it. The last row sends 71680 characters and expects the 65536 that the body
	// holds.
	const Case cases[] = {
		{"8-bit news with a colour tag", R"("text": "<#F00>Harbor</> is up")", u"Harbor is up"},
		{"UTF-16 news", R"("text": "Neuigkeiten: \u00dcbung", "utf16": true)", u"Neuigkeiten: \u00DCbung"},
		{"two bytes leave the waiting text", R"("text": "ab")", u"Getting the news..."},
		{"a failed request says so", "", u"The news could not be read."},
		{"70 KiB are cut at 64 KiB", R"("text": "n", "repeat": 71680)", std::u16string(65536, u'n')},
	};
	// One handler serves all the rows, so each activation has to start over: the waiting text
	// returns, and nothing of the previous body may mix with the new one.
	TVNVORN_HomeScreenHandler home(&myManager, myTexts);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		if (!c.myPage.empty())
			web.Page("/news.txt", c.myPage);
		else
			web.Page("/news.txt", R"("status": 404)");
		ASSERT_TRUE(Activate(gui));
		EXPECT_TRUE(home.IsHidden());
		EXPECT_EQ(shown(), u"Getting the news...");
		// A request can be waiting for its host to be resolved or be running already, so both
		// counts must be 0 before the shown text is final.
		EXPECT_TRUE(requester.PumpUntil([&] {
			return requester.myRequester->GetActiveCount() == 0 && requester.myRequester->GetUnresolvedCount() == 0;
		}));
		EXPECT_EQ(shown(), c.myShown);
		// Closed again so that the next row's activation is a real one and asks for the news anew.
		EXPECT_TRUE(myManager.DeactivateGui(s32(QC_HashString(gui))));
	}
	// One request for each activation, also after a failed one: the page is neither kept from the
	// last time nor asked for twice.
	EXPECT_EQ(web.Requests(), "/news.txt /news.txt /news.txt /news.txt /news.txt");

	// Shown: every widget in state 0, the greeting filled, the last-server
	// button disabled without a last server, the banner still empty.
	ASSERT_TRUE(Activate(gui));
	EXPECT_EQ(Widget(gui, "myAutomatchButton")->GetState(), QG_Widget::STATE_HIDDEN);
	home.Hide(false);
	EXPECT_FALSE(home.IsHidden());
	EXPECT_EQ(std::u16string(label->GetText()), u"Welcome, Sturmvogel");
	EXPECT_EQ(Widget(gui, "myAutomatchButton")->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(Widget(gui, "myButton_LastServer")->GetState(), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(Widget(gui, "myPlate_Banner")->myImage, -1);
	// A new name of the own profile shows at once; another profile's does
	// not matter.
	QVH_Profile renamed = myOwn;
	// The new name looks like a placeholder itself. It has to appear as it is, which fails if the
	// filled greeting is read a second time.
	renamed.myName.Assign(u"__PROFILENAME__");
	QVH_Messaging::GetInstance()->SetUpdatedProfileInfo(renamed);
	EXPECT_EQ(std::u16string(label->GetText()), u"Welcome, __PROFILENAME__");
	// A last server recorded enables its button, with its name as tooltip.
	QVH_OnlineOptions::Create();
	// Copies 12 units: the 11 characters of the name and its closing NUL. The options are created
	// only now, so the earlier showing had no last server to offer.
	std::char_traits<char16_t>::copy(QVH_OnlineOptions::GetInstance()->myLastServerName, u"Harbor 24/7", 12);
	// Hidden and shown once more, so that the button's state and tooltip are looked at after a
	// showing that could read the recorded name.
	home.Hide(true);
	EXPECT_EQ(Widget(gui, "myText_PlayerInfo")->GetState(), QG_Widget::STATE_HIDDEN);
	home.Hide(false);
	EXPECT_EQ(Widget(gui, "myButton_LastServer")->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(std::u16string(Widget(gui, "myButton_LastServer")->myToolTip.GetText()), u"Harbor 24/7");
}

TEST_F(TVNVORN_MainMenuTest, AMissingWidgetRefusesTheHomePageAndTheMenu)
{
	LoadTexts();
	// Each name lies in a different GUI: the home page, the menu's frame and the pop-up. Renaming
	// one shows which of the three then refuses to activate.
	for (const char* name : {"myTextList_News", "myButton_Contacts_Active", "myButton_Notice"})
	{
		SCOPED_TRACE(name);
		// Every pass has a manager of its own, so a GUI with a renamed widget cannot mix with one
		// loaded in an earlier pass.
		QG_Manager manager(myFactory);
		std::string source = mySource;
		// Appends "Gone" to the first place the name stands. If the GUI file no longer held the
		// name, replace would get npos as its position and throw, so the test cannot pass by
		// changing nothing.
		source.replace(source.find(name), std::string(name).size(), std::string(name) + "Gone");
		ASSERT_TRUE(myFixture.CompileSource("online_menu", source) && manager.LoadScript("online_menu.ice", false));
		LogCapture log;
		// No home page handler is made here, yet activating the home GUI is refused in the first
		// pass: the menu brings the handler for that page with it.
		TVNVORN_VornholdMainScreenHandler menu(&manager, myTexts);
		TVNVORN_Notification popUp(&manager);
		const bool home = manager.ActivateGui(s32(QC_HashString("VornholdMain_WIP")), QG_Event::NoGuiId());
		const bool frame = manager.ActivateGui(s32(QC_HashString("Menu_and_Background_KLX")), QG_Event::NoGuiId());
		EXPECT_EQ(home, std::string(name) != "myTextList_News");
		// The menu does not depend on its pages' GUIs.
		EXPECT_EQ(frame, std::string(name) != "myButton_Contacts_Active");
		// The log is captured after the scripts were loaded, so it holds only what the handlers
		// report. A missing pop-up button is no reason to refuse and logs no such message.
		EXPECT_EQ(log.Contains("Could not find all widgets"), std::string(name) != "myButton_Notice");
		// The pop-up shows, its texts unset.
		NotificationOwner owner;
		// This owner is destroyed before the pop-up, as it was declared later. That is allowed
		// because an owner's destruction takes out its own notifications.
		popUp.AddNotification(u"text", u"Go", &owner, 1, TVNVORN_VornholdMainScreenHandler::KIND_GROUP);
		EXPECT_EQ(popUp.GetCount(), 1);
	}
}

// --- the promotion picture -----------------------------------------------------

TEST_F(TVNVORN_MainMenuTest, ThePromotionPictureIsOfferedOnlyOnceItIsComplete)
{
	MenuWebHost web;
	MenuRequester requester;
	TestTempFolder downloads;
	// Ends in a slash because the downloader joins its own "button/button.tga" to the folder it is
	// given.
	const std::string folder = downloads.Path() + "/";
	web.Page("/DE/button.txt", R"("text": "http://example.invalid/offer")");
	// The 44 hex digits are 22 bytes, the file size checked further down to show that the whole
	// picture was stored.
	web.Page("/DE/button.tga", R"("hex": "000002000000000000000000010001002000ffffffff")");
	web.Page("/long.txt", R"("text": "l", "repeat": 256)");
	web.Page("/edge.txt", R"("text": "l", "repeat": 255)");
	struct Case
	{
		const char* myName;
		std::string myLink;
		std::string myPicture;
		bool myPictureFlag;
		std::string myRequests;
	};
	// The link text is fetched first, and the picture only if that went well, so a link text of
	// 256 bytes leaves a single request. 255 bytes is the longest one accepted. LANG_REPLACE
	// becomes the language passed to Start, here DE, in both addresses.
	const Case cases[] = {
		{"the link text and the picture, the language in both", web.Url("/LANG_REPLACE/button.txt"),
			web.Url("/LANG_REPLACE/button.tga"), true, "/DE/button.txt /DE/button.tga"},
		{"a link text of 255 bytes is taken", web.Url("/edge.txt"), web.Url("/DE/button.tga"), true,
			"/edge.txt /DE/button.tga"},
		{"a link text of 256 bytes ends without a picture", web.Url("/long.txt"), web.Url("/DE/button.tga"), false,
			"/long.txt"},
		{"a missing picture ends without one", web.Url("/DE/button.txt"), web.Url("/none.tga"), false,
			"/DE/button.txt /none.tga"},
		{"no link address ends at once", "", web.Url("/DE/button.tga"), false, ""},
	};
	TVNVORN_ButtonDownloader* downloader = TVNVORN_ButtonDownloader::GetInstance();
	// Asking again gives the same downloader. It outlives each row and has to be destroyed by hand
	// at the end of the test.
	ASSERT_EQ(TVNVORN_ButtonDownloader::GetInstance(), downloader);
	std::string before = web.Requests();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Clears the previous row's picture, so a file left on the disk cannot be taken for the
		// result of this row.
		std::filesystem::remove_all(folder + "button");
		// Start returns true even for an empty link address; that row then finishes without a
		// request and without a picture. Success is read from GetPicturePath, not from this value.
		EXPECT_TRUE(downloader->Start(c.myLink.c_str(), c.myPicture.c_str(), "DE", folder.c_str()));
		QC_StaticString<256> path;
		EXPECT_FALSE(downloader->GetPicturePath(path)) << "nothing is offered while it downloads";
		EXPECT_TRUE(requester.PumpUntil([&] { return downloader->GetState() == TVNVORN_ButtonDownloader::STATE_FINISHED; }));
		EXPECT_EQ(downloader->GetPicturePath(path), c.myPictureFlag);
		if (c.myPictureFlag)
		{
			EXPECT_EQ(std::string(path.GetText()), folder + "button/button.tga");
			EXPECT_EQ(std::filesystem::file_size(path.GetText()), 22u);
		}
		else
			EXPECT_STREQ(path.GetText(), "");
		const std::string requests = web.Requests();
		// The host's list is cumulative, so the old part and the blank after it are skipped.
		// "/DE/button.txt /DE/button.tga" has 29 characters, so the new paths begin at 30. When
		// nothing was asked for, the list is no longer than that and the result is empty.
		const size_t skipped = before.empty() ? 0 : before.size() + 1;
		EXPECT_EQ(requests.size() > skipped ? requests.substr(skipped) : "", c.myRequests);
		before = requests;
	}
	// The home page's banner plate takes the complete picture.
	ASSERT_TRUE(downloader->Start(cases[0].myLink.c_str(), cases[0].myPicture.c_str(), "DE", folder.c_str()));
	ASSERT_TRUE(requester.PumpUntil([&] { return downloader->GetState() == TVNVORN_ButtonDownloader::STATE_FINISHED; }));
	// The drawer now knows just the downloaded file, so an image index of 0 on the banner can mean
	// no other picture.
	myDrawer.myTextures = {folder + "button/button.tga"};
	LoadTexts("newsDiaUrl", web.Url("/news.txt"));
	ASSERT_TRUE(LoadGuis(mySource));
	// Made after the download has finished; the plate takes the picture that is complete when the
	// page is opened and shown.
	TVNVORN_HomeScreenHandler home(&myManager, myTexts);
	ASSERT_TRUE(Activate("VornholdMain_WIP"));
	home.Hide(false);
	EXPECT_EQ(Widget("VornholdMain_WIP", "myPlate_Banner")->myImage, 0);
	// The downloader is shared by the whole program, so it is removed here to keep its finished
	// state and path out of the tests that follow.
	TVNVORN_ButtonDownloader::DestroyInstance();
}

// --- the menu ------------------------------------------------------------------------

TEST_F(TVNVORN_MainMenuTest, TheMenuShowsTheHomePageAndSwitchesPagesByItsBars)
{
	LoadTexts();
	ASSERT_TRUE(LoadGuis(mySource));
	LogIn(u"Sturmvogel", 0);
	TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
	ASSERT_EQ(TVNVORN_VornholdMainScreenHandler::GetInstance(), &menu);
	const char* frame = "Menu_and_Background_KLX";
	ASSERT_TRUE(Activate(frame));
	// Activated hidden, with the home page's GUI; the session shows it.
	EXPECT_TRUE(menu.IsHidden());
	// Activating the frame brings up the home page's GUI too, but everything stays hidden until
	// Hide(false) is called.
	EXPECT_TRUE(IsActive("VornholdMain_WIP"));
	EXPECT_EQ(Widget(frame, "myButton_Home")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Widget(frame, "myPlate_tvnlogo")->myPrefab, myDrawer.GetPrefabIndex("TVN_logo"));
	menu.Hide(false);
	EXPECT_FALSE(menu.IsHidden());
	EXPECT_FALSE(menu.GetHomeScreen()->IsHidden());
	EXPECT_TRUE(IsActive("Menu_VornholdMain_WIP"));
	EXPECT_TRUE(static_cast<QG_Button*>(Widget(frame, "myButton_Home"))->mySelectedFlag);
	// Without a clan: create clan, no clan button.
	EXPECT_EQ(Widget(frame, "myButton_Clan")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Widget(frame, "myButton_CreateClan")->GetState(), QG_Widget::STATE_NORMAL);
	QVH_Profile clanned = myOwn;
	clanned.myClanId = 9;
	clanned.myClanRank = QVH_Profile::CLAN_RANK_MEMBER;
	// The update carries the own profile id. The open menu listens for it and swaps the two clan
	// buttons at once, without being shown again.
	QVH_Messaging::GetInstance()->SetUpdatedProfileInfo(clanned);
	EXPECT_EQ(Widget(frame, "myButton_Clan")->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(Widget(frame, "myButton_CreateClan")->GetState(), QG_Widget::STATE_HIDDEN);

	// The options tab: its bar replaces the main bar, its first page shows.
	TVNVORN_VornholdMainScreenHandler::MenuScreen& main = menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_MAIN);
	// Each bar is a handler with a GUI of its own. A press has to go to the bar whose GUI holds
	// the button, while the frame's buttons, such as Home, go to the menu itself.
	TVNVORN_VornholdMainScreenHandler::MenuScreen& options = menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_OPTIONS);
	Press(main, "Menu_VornholdMain_WIP", "myButton_Options");
	EXPECT_FALSE(IsActive("Menu_VornholdMain_WIP"));
	EXPECT_TRUE(IsActive("Menu_VornholdOptions_WIP"));
	// The option pages are numbered in the bar's order: PCC is page 0, opened with the bar, and
	// DOWNLOAD is page 2.
	EXPECT_EQ(menu.GetCurrentScreen(), &menu.GetOptionPage(0));
	EXPECT_TRUE(menu.GetHomeScreen()->IsHidden());
	EXPECT_TRUE(static_cast<QG_Button*>(Widget("Menu_VornholdOptions_WIP", "myButton_PCC"))->mySelectedFlag);
	Press(options, "Menu_VornholdOptions_WIP", "myButton_DOWNLOAD");
	EXPECT_EQ(menu.GetCurrentScreen(), &menu.GetOptionPage(2));
	EXPECT_FALSE(static_cast<QG_Button*>(Widget("Menu_VornholdOptions_WIP", "myButton_PCC"))->mySelectedFlag);
	EXPECT_TRUE(static_cast<QG_Button*>(Widget("Menu_VornholdOptions_WIP", "myButton_DOWNLOAD"))->mySelectedFlag);
	// Home: back to the home page and the main bar.
	Press(menu, frame, "myButton_Home");
	EXPECT_EQ(menu.GetCurrentScreen(), menu.GetHomeScreen());
	EXPECT_FALSE(menu.GetHomeScreen()->IsHidden());
	EXPECT_TRUE(IsActive("Menu_VornholdMain_WIP"));
	EXPECT_FALSE(IsActive("Menu_VornholdOptions_WIP"));
	// The mark is taken off a button whose bar is no longer active, so the options bar does not
	// open with an old page marked.
	EXPECT_FALSE(static_cast<QG_Button*>(Widget("Menu_VornholdOptions_WIP", "myButton_DOWNLOAD"))->mySelectedFlag);

	// Hidden for a match and restored after it.
	menu.Hide(true);
	EXPECT_EQ(Widget(frame, "myButton_Logout")->GetState(), QG_Widget::STATE_HIDDEN);
	// Brings back the page that was current when the menu was hidden, here the home page, without
	// a press.
	menu.RestoreShownScreen();
	EXPECT_FALSE(menu.IsHidden());
	EXPECT_EQ(menu.GetCurrentScreen(), menu.GetHomeScreen());

	// Deactivation stops listening: a profile change leaves the buttons.
	EXPECT_TRUE(myManager.DeactivateGui(s32(QC_HashString(frame))));
	EXPECT_FALSE(IsActive("VornholdMain_WIP"));
	// Had the closed menu still listened, this update would have shown one of the two clan
	// buttons: the clan's for a profile with a clan, the create button for one without.
	QVH_Messaging::GetInstance()->SetUpdatedProfileInfo(myOwn);
	EXPECT_EQ(Widget(frame, "myButton_Clan")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Widget(frame, "myButton_CreateClan")->GetState(), QG_Widget::STATE_HIDDEN);
}

// A group invitation passes through two stages, a notification and, once pressed, a question; a
// clan invitation becomes a question directly. The menu keeps a pending record for each until it
// is answered, runs out or is taken away.
TEST_F(TVNVORN_MainMenuTest, InvitationsBecomeNotificationsAndQuestionsThatNoDeletedMenuHears)
{
	LoadTexts();
	ASSERT_TRUE(LoadGuis(mySource));
	LogIn(u"Sturmvogel", 0);
	QVH_Profile inviter;
	// A player name that reads like a placeholder has to come out unchanged in the invitation's
	// text. The menu is given only the id 12 and finds the name through the profile put into the
	// cache.
	inviter.myName.Assign(u"__CLANNAME__");
	inviter.myProfileId = 12;
	QVH_Messaging::GetInstance()->AddProfileToCache(inviter);
	TVNVORN_Notification popUp(&myManager);
	// The pop-up and the questions are made before the menu and outlive it. The menu is held by
	// pointer so that the test can delete it while both still hold entries of it.
	TVNVORN_QuestionYesNo questions(&myManager);
	auto menu = std::make_unique<TVNVORN_VornholdMainScreenHandler>(&myManager, myTexts);
	ASSERT_TRUE(Activate("Menu_and_Background_KLX"));
	menu->Hide(false);
	const char* notice = "Vornhold_Notification_WIP";

	// A group invitation: a notification, then its question; yes takes
	// the other group notifications away.
	menu->OnGroupInvitation(12, u"group");
	// The same invitation again is not merged: two notifications wait, so there is one left to be
	// taken away when the first is accepted.
	menu->OnGroupInvitation(12, u"group");
	ASSERT_EQ(popUp.GetCount(), 2);
	EXPECT_EQ(popUp.GetFrontText(), u"__CLANNAME__ invites you to the group. Join it?");
	EXPECT_TRUE(IsActive(notice));
	// The press moves the first invitation from the notifications to the questions. The second
	// notification stays until the answer, where 1 means yes and removes it along with the pending
	// records.
	Press(popUp, notice, "myButton_Notice");
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	EXPECT_EQ(questions.GetFrontText(), u"__CLANNAME__ invites you to the group. Join it?");
	questions.Answer(1);
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	EXPECT_EQ(popUp.GetCount(), 0);
	EXPECT_EQ(menu->GetPendingCount(), 0u);
	// One left alone runs out and takes its record along.
	menu->OnGroupInvitation(12, u"group");
	myClock.myMilliseconds += 30001;
	(void)popUp.Update();
	EXPECT_EQ(popUp.GetCount(), 0);
	EXPECT_EQ(menu->GetPendingCount(), 0u);

	// Two clan invitations: taking one declines the other.
	menu->OnClanInvitation(u"Ada", u"Wolves", 1, 2);
	// The third argument identifies the invitation, as the log line checked below names 3 for this
	// one.
	menu->OnClanInvitation(u"Bo", u"Bears", 3, 4);
	ASSERT_EQ(questions.GetQueuedCount(), 2);
	EXPECT_EQ(questions.GetFrontText(), u"Ada invites you to the clan Wolves. Join it?");
	LogCapture log;
	questions.Answer(1);
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	EXPECT_TRUE(log.Contains("Declining clan invitation 3"));
	EXPECT_EQ(menu->GetPendingCount(), 0u);

	// Deactivated, the menu's notifications go; deleted (a cut connection
	// rebuilds the screens) its questions and notifications go too and
	// answering what is shown reaches no deleted menu.
	menu->OnGroupInvitation(12, u"group");
	// Deactivation takes the menu's notifications away although the menu object still exists, and
	// the menu can be activated again afterwards.
	EXPECT_TRUE(myManager.DeactivateGui(s32(QC_HashString("Menu_and_Background_KLX"))));
	EXPECT_EQ(popUp.GetCount(), 0);
	ASSERT_TRUE(Activate("Menu_and_Background_KLX"));
	menu->OnGroupInvitation(12, u"group");
	menu->OnClanInvitation(u"Ada", u"Wolves", 1, 2);
	NotificationOwner other;
	// A notification of a different owner and kind, so the deletion below can be seen to take only
	// the menu's own. The count of 2 leaves out the clan invitation, which waits among the
	// questions.
	popUp.AddNotification(u"other", u"Go", &other, 5, TVNVORN_VornholdMainScreenHandler::KIND_CLAN_MATCH);
	ASSERT_EQ(popUp.GetCount(), 2);
	menu.reset();
	EXPECT_EQ(popUp.GetCount(), 1);
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	// The menu's notification stood in front of this one. With it gone, the press has to reach the
	// other owner with its data 5.
	Press(popUp, notice, "myButton_Notice");
	ASSERT_EQ(other.myHeard.size(), 1u);
	EXPECT_EQ(other.myHeard[0].myData, 5u);
	EXPECT_EQ(TVNVORN_VornholdMainScreenHandler::GetInstance(), nullptr);
}

// The menu is neither activated nor logged in here: the dialog opens by itself, takes the focus
// for its input and works through a handler of its own.
TEST_F(TVNVORN_MainMenuTest, TheRecruitDialogTakesAnAddressOnlyWhenOneIsTyped)
{
	LoadTexts();
	ASSERT_TRUE(LoadGuis(mySource));
	TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
	menu.ShowRecruitAFriend();
	const char* gui = "VornholdFriend";
	ASSERT_TRUE(IsActive(gui));
	auto* input = static_cast<QG_TextInput*>(Widget(gui, "myTextInput_Email"));
	// The test has no direct access to the dialog's handler, so it takes it from the GUI that the
	// handler is attached to.
	QG_Handler* dialog = myManager.GetGuiById(s32(QC_HashString(gui)))->myHandler;
	ASSERT_NE(dialog, nullptr);
	EXPECT_TRUE(myManager.IsFocusWidget(input));
	(void)dialog->Update();
	EXPECT_EQ(Widget(gui, "myButton_Ok")->GetState(), QG_Widget::STATE_DISABLED);
	// Setting the text does not change the button at once; the dialog looks at the input in its
	// Update, which is why one is run before each check.
	input->SetText(u"friend@example.invalid");
	(void)dialog->Update();
	EXPECT_EQ(Widget(gui, "myButton_Ok")->GetState(), QG_Widget::STATE_NORMAL);
	Press(*dialog, gui, "myButton_Cancel");
	// Cancel empties the input, so an address typed and given up is not there at the next opening.
	EXPECT_EQ(std::u16string(input->GetText()), u"");
	input->SetText(u"friend@example.invalid");
	// Not connected: the dialog closes, nothing is sent.
	Press(*dialog, gui, "myButton_Ok");
	EXPECT_FALSE(IsActive(gui));
}

// The servers bar's create button shows the create page (the front end's
// server settings screen, not made here) and the join button hides it again.
TEST_F(TVNVORN_MainMenuTest, TheServersBarsCreateButtonShowsTheCreatePage)
{
	LoadTexts();
	ASSERT_TRUE(LoadGuis(mySource));
	LogIn(u"Sturmvogel", 0);
	TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
	ASSERT_TRUE(Activate("Menu_and_Background_KLX"));
	menu.Hide(false);
	// The menu makes the create page itself; the test only looks it up. It exists without the
	// front end's settings GUI, so just its hidden state and its place as current page are
	// checked.
	TVNVORN_CreateGameScreenHandler* page = TVNVORN_CreateGameScreenHandler::GetInstance();
	ASSERT_NE(page, nullptr);
	EXPECT_TRUE(page->IsHidden());
	Press(menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_MAIN), "Menu_VornholdMain_WIP", "myButton_Servers");
	ASSERT_TRUE(IsActive("Menu_VornholdServers_WIP"));
	TVNVORN_VornholdMainScreenHandler::MenuScreen& servers = menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_SERVERS);
	Press(servers, "Menu_VornholdServers_WIP", "myButton_Create");
	EXPECT_EQ(menu.GetCurrentScreen(), page);
	EXPECT_FALSE(page->IsHidden());
	Press(servers, "Menu_VornholdServers_WIP", "myButton_Join");
	EXPECT_NE(menu.GetCurrentScreen(), page);
	EXPECT_TRUE(page->IsHidden());
}

TEST_F(TVNVORN_MainMenuTest, TheJoinPagePressedAgainKeepsTheListsPings)
{
	LoadTexts();
	ASSERT_TRUE(LoadGuis(mySource));
	LogIn(u"Sturmvogel", 0);
	QN_WriteMessage trackerOutgoing{4096};
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	// Uses a tracker that exists already and destroys only one that was made here, so another
	// holder's tracker is left alone.
	const bool ownTrackerFlag = !tracker;
	if (ownTrackerFlag)
		tracker = QVH_ServerTracker::Create(trackerOutgoing);
	ASSERT_NE(tracker, nullptr);
	{
		TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
		ASSERT_TRUE(Activate("Menu_and_Background_KLX"));
		menu.Hide(false);
		Press(menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_MAIN), "Menu_VornholdMain_WIP", "myButton_Servers");
		TVNVORN_VornholdMainScreenHandler::MenuScreen& servers = menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_SERVERS);
		Press(servers, "Menu_VornholdServers_WIP", "myButton_Join");
		// The first press opens the list and starts its search. The servers are added only after
		// that, or the start could have thrown them away.
		ASSERT_EQ(menu.GetCurrentScreen(), menu.GetServerList());
		ASSERT_FALSE(menu.GetServerList()->IsHidden());
		// The search named two servers still to be pinged.
		tracker->AddPinger(0x0100007F, 23001, false);
		tracker->AddPinger(0x0100007F, 23002, false);
		// The page is the current one already. Hiding and showing it again would end the search
		// and drop both waiting pings, so the press has to leave it as it is.
		Press(servers, "Menu_VornholdServers_WIP", "myButton_Join");
		EXPECT_FALSE(menu.GetServerList()->IsHidden());
		EXPECT_EQ(2, tracker->GetQueuedPingCount());
		// Another page ends the search.
		Press(servers, "Menu_VornholdServers_WIP", "myButton_Favorites");
		EXPECT_TRUE(menu.GetServerList()->IsHidden());
		// Leaving the page, unlike pressing its button again, must empty the queue. The block
		// closes after this so that the menu is gone before the tracker is destroyed.
		EXPECT_EQ(0, tracker->GetQueuedPingCount());
	}
	if (ownTrackerFlag)
		QVH_ServerTracker::Destroy();
}

// As a page of the online menu the front end's server settings lie in the
// menu's page area, each widget clear of the others, of the frame's
// buttons (Log out among them), the servers bar and the contacts panel;
// hidden again they are where the front end has them.
TEST_F(TVNVORN_MainMenuTest, TheCreatePageLiesInThePageAreaApartFromTheFrameAndTheContacts)
{
	ASSERT_TRUE(LoadGuis(mySource));
	// The contacts GUI needs one more type file than SetUp provides, and it has to be there before
	// that source is compiled.
	std::filesystem::copy_file(TVN_SOURCE_DIR "/data/types/onlinecontacts.zadiv",
		myFixture.myFolder.Path() + "/types/onlinecontacts.zadiv");
	for (const char* file : {"frontend", "online_contacts"})
	{
		const std::string source = TVNVORN_OnlineGuiSource((std::string(file) + ".zadiv").c_str());
		ASSERT_FALSE(source.empty()) << file;
		ASSERT_TRUE(myFixture.CompileSource(file, source)) << file;
		ASSERT_TRUE(myManager.LoadScript((std::string(file) + ".ice").c_str(), false)) << file;
	}
	struct Rect
	{
		std::string myName;
		f32 myLeft, myTop, myRight, myBottom;
	};
	// Widgets hold their place as fractions of the screen; this turns them into units of 1024 by
	// 768. A widget at 0.25 across and 0.5 down lies at 256, 384.
	const auto rectOf = [](QG_Widget& aWidget, const std::string& aName) {
		const f32 x = aWidget.myX * 1024.0f;
		const f32 y = aWidget.myY * 768.0f;
		return Rect{aName, x, y, x + aWidget.myWidth * 1024.0f, y + aWidget.myHeight * 768.0f};
	};
	// Edges may touch or cross by up to half a unit, which absorbs rounding. With a's right edge
	// at 300 and b's left at 299.6, 300.1 is not below 300 and the two count as apart.
	const auto overlap = [](const Rect& a, const Rect& b) {
		return a.myLeft + 0.5f < b.myRight && b.myLeft + 0.5f < a.myRight && a.myTop + 0.5f < b.myBottom
			&& b.myTop + 0.5f < a.myBottom;
	};
	// What the page must keep clear of.
	std::vector<Rect> frame;
	for (const char* name : {"myButton_Home", "myButton_Chat", "myButton_ClanWars", "myButton_Profile", "myButton_Clan",
			 "myButton_CreateClan", "myButton_Contacts_Active", "myButton_Logout"})
		frame.push_back(rectOf(*Widget("Menu_and_Background_KLX", name), name));
	frame.push_back(rectOf(*Widget("Menu_VornholdServers_WIP", "myPlate_BarBack"), "the servers bar"));
	frame.push_back(rectOf(*Widget("VornholdContacts_WIP", "myPlate_ContactsBack"), "the contacts panel"));

	QG_Gui* settings = myManager.GetGuiById(s32(QC_HashString("New_VornholdServersCreate_ServerSettings")));
	ASSERT_NE(settings, nullptr);
	std::vector<Rect> before;
	// The first places are noted before PlaceOnline moves anything, as they are what PlaceBack is
	// measured against at the end.
	for (const TVNVORN_CreateGameScreenHandler::Place& place : TVNVORN_CreateGameScreenHandler::GetOnlinePlaces())
	{
		QG_Widget* widget = settings->GetBaseWidget(place.myName, true);
		ASSERT_NE(widget, nullptr) << place.myName;
		before.push_back(rectOf(*widget, place.myName));
	}
	std::vector<TVNVORN_CreateGameScreenHandler::Kept> kept;
	// Moves the widgets and fills kept with what PlaceBack needs. Its count must equal the GUI's
	// widget count, so a widget added to the screen without a place in the list fails the check
	// below.
	TVNVORN_CreateGameScreenHandler::PlaceOnline(*settings, kept);
	// Every widget of the screen has its place.
	EXPECT_EQ(s32(kept.size()), settings->GetWidgetCount());
	const Rect area{"the page area", 228, 144, 1008, 700};
	std::vector<Rect> page;
	for (const Rect& was : before)
		page.push_back(rectOf(*settings->GetBaseWidget(was.myName.c_str(), true), was.myName));
	// The index matters: entry 0 of the places is the back plate, which may lie under the contacts
	// panel and the page's own widgets. Putting another entry first would exempt that one from
	// these checks instead.
	for (size_t at = 0; at < page.size(); ++at)
	{
		const Rect& widget = page[at];
		EXPECT_TRUE(widget.myLeft >= area.myLeft && widget.myTop >= area.myTop && widget.myRight <= area.myRight
			&& widget.myBottom <= area.myBottom)
			<< widget.myName;
		// The back plate lies under the contacts panel, which the page
		// raises over itself, and under the page's own widgets.
		for (const Rect& other : frame)
			if (at > 0 || other.myName != "the contacts panel")
			{
				EXPECT_FALSE(overlap(widget, other)) << widget.myName << " covers " << other.myName;
			}
		// Starts behind the current widget, so each pair is compared once and no widget with
		// itself.
		for (size_t next = at + 1; at > 0 && next < page.size(); ++next)
			EXPECT_FALSE(overlap(widget, page[next])) << widget.myName << " covers " << page[next].myName;
	}
	TVNVORN_CreateGameScreenHandler::PlaceBack(*settings, kept);
	for (const Rect& was : before)
	{
		const Rect now = rectOf(*settings->GetBaseWidget(was.myName.c_str(), true), was.myName);
		// Compared with a small tolerance, since the places are floats that were scaled to screen
		// units.
		EXPECT_TRUE(std::abs(now.myLeft - was.myLeft) < 0.01f && std::abs(now.myTop - was.myTop) < 0.01f
			&& std::abs(now.myRight - was.myRight) < 0.01f && std::abs(now.myBottom - was.myBottom) < 0.01f)
			<< was.myName;
	}
}
