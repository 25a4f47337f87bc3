// Joining a listed server through the session and the session's client
// reports. The session runs without a service: the server tracker and the
// messaging service write into messages of the test (the map cycles the
// service would send are handed to the tracker as its messages), the user
// folder is a temporary one, and the texts come from a data folder of the
// test's own. The crash logs are small files each case writes.
#include "PLVORN_Client.h"
#include "PLVORN_ClientReports.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "PL_JoinPasswordMPScreenHandler.h"
#include "QC_Crash.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestMessages.h"
#include "QVH_TrackableServer.h"
#include "TVNO_GameSetup.h"
#include "TVNP_IngameMenuExitHandler.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_ServerListScreenHandler.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;
	// 65536, the capacity given to the messages the fixture and its tests write and read, so that
	// a message written here fits the reader that takes it back.
	constexpr u32 locJoinCapacity = 1 << 16;
	// Not part of the bytes locSendCycle writes: the number goes to HandleMessage beside the
	// reader, which stands at the first field of the body.
	constexpr u16 locJoinCycleMessage = 182;
	constexpr u16 locJoinMetricsMessage = 90;

	// The texts of a join: each names itself, the maps' text with its
	// placeholder.
	void WriteJoinTexts()
	{
		// The names are relative, so the files land in the current folder; SetUp has to enter the
		// temporary folder before it calls this. Each stream is a temporary that closes at the end
		// of its statement, so a file is complete before anything reads it.
		std::ofstream("roottypes.zadiv") << "CLASS VornholdInfo\n{\n\tTEXT myVornholdTextFile\n\tTEXT myLanguageCode\n}\n";
		// The root names vornholdtext.ice, while the file written below is vornholdtext.zadiv;
		// SetUp likewise opens root.ice. That is why ZadivToIce is installed before the first
		// Ice::Create.
		std::ofstream("root.zadiv") << "INCLUDE roottypes.zadiv\nVornholdInfo myVornholdInfo\n{\n"
									   "\tmyVornholdTextFile vornholdtext.ice\n\tmyLanguageCode \"EN\"\n}\n";
		std::ofstream("texttypes.zadiv")
			<< "CLASS ContentTexts\n{\n\tLOCTEXT MissingMapDialogHeader\n\tLOCTEXT MissingMapDialogBody\n"
			   "\tLOCTEXT MissingModDialogHeader\n\tLOCTEXT MissingModDialogBody\n}\n"
			   "CLASS ConnectTexts\n{\n\tLOCTEXT HangOnLockHeader\n\tLOCTEXT HangOnLockMessage\n}\n"
			   "CLASS VornholdText\n{\n\tContentTexts myContentStrings\n\tConnectTexts myConnect\n}\n";
		// The join puts the missing maps' names where __REPLACE__ stands: with Harbor and
		// Dunes\East the body reads "Missing: Harbor, Dunes/East.". The tests compare these texts
		// word for word, so a change here has to be made there too.
		std::ofstream("vornholdtext.zadiv")
			<< "INCLUDE texttypes.zadiv\nVornholdText myVornholdText\n{\n\tmyContentStrings\n\t{\n"
			   "\t\tMissingMapDialogHeader \"Maps\"\n\t\tMissingMapDialogBody \"Missing: __REPLACE__.\"\n"
			   "\t\tMissingModDialogHeader \"Mod\"\n\t\tMissingModDialogBody \"Another mod\"\n\t}\n"
			   "\tmyConnect\n\t{\n\t\tHangOnLockHeader \"Queue\"\n\t\tHangOnLockMessage \"Wait for a slot?\"\n\t}\n}\n";
	}

	// A cycle of 0 stands for a server without a known map cycle, and joins with it go on without
	// the question about maps. The backslash in the name is deliberate: the game name is expected
	// with a slash in its place, the favourites with the backslash kept.
	ServerInfo locJoinServer(u32 anAddress, u64 aCycle = 0)
	{
		ServerInfo server;
		server.myAddress = anAddress;
		server.myGamePort = 48100;
		server.myServerId = 31;
		server.myMapCycleHash = aCycle;
		server.myServerName.Assign(u"Harbor\\night");
		return server;
	}

	// Message 182 as the service sends it: the cycle, its maps and names.
	void locSendCycle(QVH_ServerTracker& aTracker, u64 aCycle, const std::vector<std::pair<u64, const char16_t*>>& aMaps)
	{
		// The body is the cycle's u64, a u16 count, then for each map its u64 and its name. For
		// two maps the count is 2 and two pairs follow; the reader has no other way to know where
		// the list ends.
		QN_WriteMessage message(locJoinCapacity);
		message.WriteUInt64(aCycle);
		message.WriteUShort(u16(aMaps.size()));
		for (const auto& map : aMaps)
		{
			message.WriteUInt64(map.first);
			message.WriteLocString(map.second);
		}
		// The message goes through plain bytes, as it would over a connection. BuildMe returns how
		// many bytes it took, and it has to take them all: a smaller number would mean the tracker
		// is handed a cut message.
		const std::vector<u8> bytes = QVH_Test::BytesOf(message);
		QN_ReadMessage reader(locJoinCapacity);
		ASSERT_EQ(u32(bytes.size()), reader.BuildMe(bytes.data(), u32(bytes.size())));
		ASSERT_TRUE(aTracker.HandleMessage(reader, locJoinCycleMessage));
	}

	// Read as binary so that the "\r\n" a test compares arrives unchanged. A file that cannot be
	// opened gives an empty text, so the comparison fails with a readable message.
	std::string locJoinFileText(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	// The session works with process-wide objects (tracker, messaging, wall clock, crash log name,
	// environment, current folder). SetUp and the tests change them and TearDown puts them back,
	// so that a test does not depend on which one ran before it.
	class PLVORN_JoinTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			// Kept before the folder is changed, as TearDown returns to it. The change itself has
			// to come before WriteJoinTexts and Ice::Create, which use relative names.
			myOldFolder = std::filesystem::current_path();
			std::filesystem::current_path(myFolder.Path());
			for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
			{
				// Copied into a string before setenv runs, since the pointer getenv returns may
				// not outlive a change of the variable. A variable that was not set is kept as an
				// empty string, which TearDown takes as the sign to unset it.
				const char* value = std::getenv(name);
				mySavedEnvironment[name] = value ? value : "";
				setenv(name, myFolder.Path().c_str(), 1);
			}
			ZadivToIce::Install();
			WriteJoinTexts();
			myRoot = Ice::Create("root.ice");
			ASSERT_NE(myRoot, nullptr);
			// The two question boxes exist before the session and are destroyed after it, so the
			// session has them for its whole life. The tests read what was asked, and give the
			// player's answer, through them.
			myQuestions = std::make_unique<TVNVORN_GenericQuestion>(&myManager, nullptr);
			myYesNo = std::make_unique<TVNVORN_QuestionYesNo>(&myManager);
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, &mySettings));
			ASSERT_NE(mySession, nullptr);
			// The messaging service is not made here: most of a join works without a profile, and
			// a test that needs one calls MakeMessaging.
			ASSERT_NE(nullptr, QVH_ServerTracker::Create(myTrackerOutgoing));
			// The clock reads myNow at each call, so a test could move the time by changing the
			// field. It captures the fixture, so TearDown has to take it away before the fixture
			// is gone.
			PLVORN_Client::SetWallClock([this] { return myNow; });
		}
		void TearDown() override
		{
			PLVORN_Client::SetWallClock(nullptr);
			QC_SetCrashLogName(mySavedCrashLog.c_str());
			// The session goes first, as it was made with the root, the manager and the settings
			// and works with the question boxes and the services; those are taken down after it.
			mySession.reset();
			myQuestions.reset();
			myYesNo.reset();
			QVH_Messaging::Destroy();
			QVH_ServerTracker::Destroy();
			QVH_ServerTracker::ForgetMapNames();
			Ice::DeleteOwned(&myRoot);
			ZadivToIce::Uninstall();
			for (const auto& [name, value] : mySavedEnvironment)
				if (value.empty())
					unsetenv(name.c_str());
				else
					setenv(name.c_str(), value.c_str(), 1);
			// With an error code the call reports a failure instead of throwing out of TearDown.
			// The process leaves the temporary folder here, before the fixture's members, the
			// folder among them, are destroyed.
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}
		// Call it inside ASSERT_NO_FATAL_FAILURE: a failed ASSERT leaves this helper but not the
		// test. The profile's 7001 and 55 are the profile and clan ids a join is later expected to
		// hand over.
		void MakeMessaging()
		{
			myOwn = QVH_Test::MakeProfile(u"Mara", 7001, 55, 1, 4, 2);
			ASSERT_NE(nullptr, QVH_Messaging::Create(myOutgoing, &myOwn));
			// Drops what the creation may have written, so that SentMetrics starts at the first
			// message the test itself causes.
			myOutgoing.Clear();
		}
		// The client metrics sent since the last call, by context, each
		// context's records in the order sent.
		std::map<u8, std::vector<QVH_ClientMetric>> SentMetrics()
		{
			// The bytes are copied out before the message is cleared; the clearing is what makes
			// the next call return just what was sent after this one.
			const std::vector<u8> bytes = QVH_Test::BytesOf(myOutgoing);
			myOutgoing.Clear();
			QN_ReadMessage reader(locJoinCapacity);
			(void)reader.BuildMe(bytes.data(), u32(bytes.size()));
			std::map<u8, std::vector<QVH_ClientMetric>> sent;
			u16 number = 0;
			// Reads message after message until no delimiter is left. A message with another
			// number ends the loop, since its length is not known here and it cannot be skipped;
			// metrics behind it would not be returned.
			while (reader.ReadDelimiter(number))
			{
				u8 context = 0;
				u32 count = 0;
				if (number != locJoinMetricsMessage || !reader.ReadUChar(context) || !reader.ReadUInt(count))
					break;
				for (u32 index = 0; index < count; ++index)
				{
					QVH_ClientMetric metric;
					if (!metric.FromStream(reader))
						return sent;
					// Appends, so two messages for one context come out as one list. A context
					// that sent no record has no entry at all, which is what the tests' count()
					// checks rely on.
					sent[context].push_back(metric);
				}
			}
			return sent;
		}
		u32 Address(const char* aDotted)
		{
			u32 parts[4] = {};
			std::sscanf(aDotted, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
			return parts[0] | parts[1] << 8 | parts[2] << 16 | parts[3] << 24;
		}

		QVH_Test::BareValues myBareValues;
		LogCapture myLog;
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		std::map<std::string, std::string> mySavedEnvironment;
		// Read while the fixture is constructed, before a test can set its own name.
		std::string mySavedCrashLog = QC_GetCrashLogName();
		Ice* myRoot = nullptr;
		QG_Manager myManager{myFactory};
		PLCO_OptionList myErrors;
		TVNO_GameSetup mySettings;
		std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
		std::unique_ptr<TVNVORN_QuestionYesNo> myYesNo;
		std::unique_ptr<PLVORN_Client> mySession;
		// Separate from myOutgoing, so that what the tracker writes never turns up among the
		// messages SentMetrics reads.
		QN_WriteMessage myTrackerOutgoing{locJoinCapacity};
		QN_WriteMessage myOutgoing{locJoinCapacity};
		QVH_Profile myOwn;
		// In seconds, and fixed, so that a stamp made by subtracting days from it has an exact
		// age.
		u64 myNow = 1767225600;
	};
} // namespace

// Both cases run in one session, the second over the settings the first left behind, so each value
// has to be written by the join and not merely be right from before.
TEST_F(PLVORN_JoinTest, AJoinWritesTheLastServerAndHandsTheServerToTheJoinMode)
{
	struct Case
	{
		const char* myAddress;
		u32 myCookie;
		u8 mySlotsAsked;
		u32 myHostPeerId; // the entry's third further server word
	};
	// The first case is a plain join: no cookie, one slot asked for, no host peer. The second has
	// a cookie, so it asks for 0 slots, and a peer id that has to reach the settings.
	const Case cases[] = {{"10.0.0.7", 0, 1, 0}, {"127.0.0.1", 0x5A17, 0, 7002}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myAddress);
		ServerInfo server = locJoinServer(Address(c.myAddress));
		server.myThirdServerWord = c.myHostPeerId;
		// A leftover of another join. The first case expects 0 afterwards, which shows that the
		// join overwrites the field even when the server has no peer id.
		mySettings.myPeerId = 5;
		ASSERT_TRUE(mySession->JoinServer(server, c.myCookie, true, u"pier", false));
		// A host behind a router is reached through NAT negotiation by its
		// profile id; any other by its address.
		EXPECT_EQ(c.myHostPeerId, mySettings.myPeerId);
		const std::string lastServer = PLVORN_Client::GetLastServerFilePath();
		// Position 0 means the path begins with the temporary folder: the environment set in SetUp
		// is followed and the real user folder is left alone.
		EXPECT_EQ(0u, lastServer.find(myFolder.Path())) << lastServer;
		EXPECT_EQ(std::string(c.myAddress) + "\r\n", locJoinFileText(lastServer));
		EXPECT_STREQ(c.myAddress, mySettings.myJoinAddress);
		EXPECT_EQ(48100, mySettings.myJoinPort);
		EXPECT_EQ(TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN, mySettings.myPlayType);
		EXPECT_EQ(std::u16string(u"Harbor/night"), std::u16string(mySettings.myGameName));
		EXPECT_EQ(std::u16string(u"pier"), std::u16string(mySettings.myJoinPassword));
		// A reserved slot is asked for with its cookie and no slots of its own.
		EXPECT_EQ(c.myCookie, mySettings.myOnlineJoin.mySlotCookie);
		EXPECT_EQ(c.mySlotsAsked, mySettings.myOnlineJoin.mySlotCount);
		EXPECT_EQ(31u, mySession->GetCurrentServer().myServerId);
		// The score sheet's button: the server among the favourites, once by
		// its name however often it is played.
		mySession->AddCurrentServerToFavorites();
		// The list outlives the loop's turn. In the second case the same name comes with another
		// address, and the count still has to be 1.
		const auto& favourites = TVNVORN_ServerListScreenHandler::GetFavouriteServers();
		EXPECT_EQ(1, std::count_if(favourites.begin(), favourites.end(), [](const auto& aFavourite) {
			return std::u16string(aFavourite.myServer.myServerName.GetText()) == u"Harbor\\night";
		}));
		EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
		// Ends this case's match, so that the next JoinServer is not treated as a join during a
		// match.
		ASSERT_TRUE(mySession->ReactivateGuis());
	}
}

TEST_F(PLVORN_JoinTest, TwoMissingMapsAreAskedOnceAndJoinGoesOn)
{
	// The test's data folder holds no maps, so both of these are missing. The cycle 0x77 has to
	// match the one in the server below; that is how the join finds the names.
	locSendCycle(*QVH_ServerTracker::GetInstance(), 0x77, {{0x1001, u"Harbor"}, {0x1002, u"Dunes\\East"}});
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.7"), 0x77), 0, true, nullptr, false));
	// JoinServer has returned true, yet nothing is pending: the join is held back until the player
	// answers, and the address is checked after the answer.
	EXPECT_FALSE(mySession->IsJoinPending());
	ASSERT_EQ(1, myQuestions->GetQueuedCount());
	EXPECT_EQ(u"Maps", myQuestions->GetFrontHeadline());
	EXPECT_EQ(u"Missing: Harbor, Dunes/East.", myQuestions->GetFrontMessage());
	EXPECT_EQ(TVNVORN_GenericQuestion::KIND_FORUMS, myQuestions->GetFrontKind(0));
	EXPECT_EQ(TVNVORN_GenericQuestion::KIND_JOIN, myQuestions->GetFrontKind(1));
	// The answer does two things: it takes the question from the queue and lets the held join go
	// on to where Update starts the match.
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_JOIN);
	EXPECT_EQ(0, myQuestions->GetQueuedCount());
	EXPECT_TRUE(mySession->IsJoinPending());
	EXPECT_STREQ("10.0.0.7", mySettings.myJoinAddress);
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
}

TEST_F(PLVORN_JoinTest, APasswordServerPromptsUnlessTheQueueGaveASlot)
{
	// The prompt is made with the same manager and settings as the session, and it has to exist
	// before JoinServer, which turns to it for the password.
	PL_FrontEndContext context;
	context.myManager = &myManager;
	context.myPlaySettings = &mySettings;
	PL_JoinPasswordMPScreenHandler prompt(context);
	ServerInfo server = locJoinServer(Address("10.0.0.8"));
	server.myFlags = ServerInfo::FLAG_PASSWORD;

	ASSERT_TRUE(mySession->JoinServer(server, 0, true, nullptr, false));
	EXPECT_FALSE(mySession->IsJoinPending());
	ASSERT_TRUE(prompt.IsOnlineJoin());
	// Stands for the player confirming the prompt. It needs no server: the session has kept the
	// one from the JoinServer call above.
	mySession->SetPasswordAndJoin(u"lantern");
	EXPECT_EQ(std::u16string(u"lantern"), std::u16string(mySettings.myJoinPassword));
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	ASSERT_TRUE(mySession->ReactivateGuis());

	// From the server queue, with the reserved slot's cookie: no prompt.
	ASSERT_TRUE(mySession->JoinServer(server, 0x44, true, nullptr, false));
	// The server still has its password flag; the cookie 0x44 alone makes the difference, and the
	// join is pending at once.
	EXPECT_TRUE(mySession->IsJoinPending());
}

TEST_F(PLVORN_JoinTest, AJoinDuringAMatchWaitsForTheOnlineScreens)
{
	mySession->SetInGame(true);
	// True here means that the join was accepted, not that it started: it is kept as postponed,
	// and Update reports nothing to do while the match runs.
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.9")), 0, true, nullptr, false));
	EXPECT_TRUE(mySession->IsJoinPostponed());
	EXPECT_FALSE(mySession->IsJoinPending());
	EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	// Returning to the online screens takes the postponed join up by itself. The address appears
	// in the settings and the next Update starts the match, without a second JoinServer.
	ASSERT_TRUE(mySession->ReactivateGuis());
	EXPECT_FALSE(mySession->IsJoinPostponed());
	EXPECT_STREQ("10.0.0.9", mySettings.myJoinAddress);
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
}

// A joined server that answered full: when the online screens come back
// the player is asked, once, whether to wait in its queue. A later join
// clears what the full answer left.
TEST_F(PLVORN_JoinTest, AServerThatAnsweredFullOffersItsQueueWhenTheScreensComeBack)
{
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.7")), 0, true, nullptr, false));
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	// Just notes the answer. No question may appear yet, as the online screens are not back;
	// ReactivateGuis asks it.
	mySession->ServerFull();
	EXPECT_TRUE(mySession->IsServerFull());
	ASSERT_EQ(myQuestions->GetQueuedCount(), 0);
	ASSERT_TRUE(mySession->ReactivateGuis());
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1) << myLog.Joined();
	EXPECT_EQ(myQuestions->GetFrontHeadline(), u"Queue");
	EXPECT_EQ(myQuestions->GetFrontMessage(), u"Wait for a slot?");
	// Asking uses the note up, which is why the second ReactivateGuis below, after the answer
	// "no", asks nothing.
	EXPECT_FALSE(mySession->IsServerFull());
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	ASSERT_TRUE(mySession->ReactivateGuis());
	EXPECT_EQ(myQuestions->GetQueuedCount(), 0);

	// The same note again, but now another join follows before the screens return. If the join did
	// not clear it, the player would be asked about the queue of a server he has already left
	// behind.
	mySession->ServerFull();
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.8")), 0, true, nullptr, false));
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	ASSERT_TRUE(mySession->ReactivateGuis());
	EXPECT_EQ(myQuestions->GetQueuedCount(), 0);
}

// Back from a match the player left himself (by the in-game exit menu), the
// messages pending then are skipped; after the play-now button's automatch the message the match's
// end left is passed over and the automatch is no longer pending.
TEST_F(PLVORN_JoinTest, TheScreensComeBackPastTheMessagesOfAMatchThePlayerLeft)
{
	mySession->ShowMessageText(u"first", 1);
	mySession->ShowMessageText(u"second", 2);
	ASSERT_NE(PLCO_OptionList::GetCurrent(&myErrors), nullptr);
	// Coming back alone does not drop messages. This first round is the control for the one after
	// NotifyLeavingMatch, where both are gone.
	ASSERT_TRUE(mySession->ReactivateGuis());
	EXPECT_NE(PLCO_OptionList::GetCurrent(&myErrors), nullptr) << "nothing asked to skip them";
	// The result says whether there was a group to ask, and here there is none. The call still
	// marks the match as left by the player, which the next ReactivateGuis acts on.
	EXPECT_FALSE(TVNP_IngameMenuExitHandler::NotifyLeavingMatch()) << "no group to ask";
	ASSERT_TRUE(mySession->ReactivateGuis());
	EXPECT_EQ(PLCO_OptionList::GetCurrent(&myErrors), nullptr);

	mySession->ShowMessageText(u"left", 3);
	mySession->ShowMessageText(u"kept", 4);
	mySession->SetInGame(true);
	// Unlike a match the player left, an automatch passes over a single message: of codes 3 and 4,
	// the first is dropped and 4 is the current one afterwards.
	mySession->RequestAutomatch();
	EXPECT_TRUE(mySession->IsAutomatchPending());
	ASSERT_TRUE(mySession->ReactivateGuis());
	EXPECT_FALSE(mySession->IsAutomatchPending());
	EXPECT_FALSE(mySession->IsInGame());
	ASSERT_NE(PLCO_OptionList::GetCurrent(&myErrors), nullptr);
	EXPECT_EQ(PLCO_OptionList::GetCurrent(&myErrors)->myCode, 4);
}

TEST_F(PLVORN_JoinTest, TheLoadingMapReportsPlayingOnceAndTheMatchStartEndsIt)
{
	ASSERT_NO_FATAL_FAILURE(MakeMessaging());
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.7")), 0, true, nullptr, false));
	EXPECT_EQ(7001u, mySettings.myOnlineJoin.myProfileId);
	EXPECT_EQ(55u, mySettings.myOnlineJoin.myClanId);
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	myOutgoing.Clear();
	// The call is made every frame while a map loads, so it has to be harmless when repeated:
	// three calls, one status report in the log.
	for (int frame = 0; frame < 3; ++frame)
		mySession->SetIsLoadingMap();
	EXPECT_TRUE(mySession->IsLoadingMap());
	EXPECT_TRUE(myQuestions->IsSuspended());
	EXPECT_TRUE(myYesNo->IsSuspended());
	EXPECT_EQ(1, myLog.CountContaining("SetStatusPlaying")) << myLog.Joined();
	// The end of loading is checked after the next Update, which lifts the loading state and lets
	// both question boxes ask again.
	mySession->SetMapLoadFinished();
	EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	EXPECT_FALSE(mySession->IsLoadingMap());
	EXPECT_FALSE(myQuestions->IsSuspended());
	EXPECT_FALSE(myYesNo->IsSuspended());
}

TEST_F(PLVORN_JoinTest, AMatchStartedOnlineIsPlayedUnderTheProfilesNameAndAHostReportsItsServerOnceRegistered)
{
	std::u16string playerName = u"PLAYER";
	TVNVORN_LoginLinks links;
	links.myPlayerName = &playerName;
	// Destroyed in a step of its own. In reset(Create(...)) the new session is made before the old
	// one is deleted, and two would exist at the same time.
	mySession.reset();
	mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, &mySettings, &links));
	ASSERT_NE(mySession, nullptr);
	ASSERT_NO_FATAL_FAILURE(MakeMessaging());
	QVH_Messaging& messaging = *QVH_Messaging::GetInstance();

	// Joining: the front end's "PLAYER" gives way to the profile's name,
	// and group invitations are declined from here on.
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.7")), 0, true, nullptr, false));
	ASSERT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	EXPECT_EQ(u"Mara", playerName);
	EXPECT_FALSE(messaging.GetAcceptGroupInvitations());
	ASSERT_TRUE(mySession->ReactivateGuis());

	// Hosting: the server's id is reported as played once the hosting
	// registration has one, and only then.
	messaging.SetAcceptGangInvites(true);
	// Set back to the front end's name, as the join above has already replaced it; otherwise the
	// check after hosting would pass without the hosting start doing anything.
	playerName = u"PLAYER";
	mySettings.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST;
	// Hosting has no JoinServer call, so the start is requested directly. Update then goes by the
	// play type set above.
	mySession->SetStartJoinPending();
	ASSERT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	EXPECT_EQ(u"Mara", playerName);
	ASSERT_TRUE(QVH_TrackableServer::Create());
	// The join earlier in this test may have logged the status as well, so the checks compare with
	// this count and not with a fixed number.
	const int reported = myLog.CountContaining("SetStatusPlaying");
	EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	EXPECT_EQ(reported, myLog.CountContaining("SetStatusPlaying"));
	// Here the number is written into the stream, unlike in locSendCycle, so it has to be read off
	// again before HandleMessage gets the body with the id 7301.
	QN_WriteMessage registered(locJoinCapacity);
	registered.WriteDelimiter(217);
	registered.WriteUInt(7301);
	const std::vector<u8> bytes = QVH_Test::BytesOf(registered);
	QN_ReadMessage reader(locJoinCapacity);
	ASSERT_TRUE(reader.BuildMe(bytes.data(), u32(bytes.size())));
	u16 number = 0;
	ASSERT_TRUE(reader.ReadDelimiter(number));
	ASSERT_TRUE(QVH_TrackableServer::GetInstance()->HandleMessage(reader, number));
	for (int frame = 0; frame < 3; ++frame)
		EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	EXPECT_EQ(reported + 1, myLog.CountContaining("SetStatusPlaying"));
	EXPECT_EQ(2u, messaging.GetStatus());
	// Made by this test and not by SetUp, so it is taken down here; TearDown does not know of it.
	QVH_TrackableServer::Destroy();
}

// Over the match the layouts take every GUI down (side and role choice,
// in-game menus); the in-game contacts come back at the next update, and
// stay down once the menus are back.
TEST_F(PLVORN_JoinTest, OverTheMatchTheInGameContactsComeBackAfterTheLayoutsTakeTheGuisDown)
{
	ASSERT_NO_FATAL_FAILURE(MakeMessaging());
	auto* gui = new QG_Gui("VornholdContacts_Ingame_WIP");
	// The list is added under the name hash the contacts look for, and it is the GUI's one child
	// here.
	gui->myChildren.Add(new QG_MultiColumnTextList(s32(QC_HashString("myMultiColumnTextList_Contacts")), gui));
	myManager.AddGui(gui);
	const s32 id = s32(QC_HashString("VornholdContacts_Ingame_WIP"));
	ASSERT_TRUE(mySession->JoinServer(locJoinServer(Address("10.0.0.7")), 0, true, nullptr, false));
	EXPECT_EQ(PLVORN_Client::UPDATE_START_MATCH, mySession->Update());
	mySession->SetIsLoadingMap();
	mySession->SetMapLoadFinished();
	EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	ASSERT_TRUE(myManager.FindActiveGui(id)) << myLog.Joined();
	// Twice, since the layouts can change more than once in a match: the contacts have to return
	// after each change, not just after the first.
	for (int change = 0; change < 2; ++change)
	{
		ASSERT_TRUE(myManager.DeactivateAllGuis());
		EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
		EXPECT_TRUE(myManager.FindActiveGui(id)) << change;
	}
	// The match is over from here. The contacts are then closed by hand, and the Update that would
	// have brought them back during the match has to leave them closed.
	ASSERT_TRUE(mySession->ReactivateGuis());
	(void)myManager.DeactivateGui(id);
	(void)mySession->Update();
	EXPECT_FALSE(myManager.FindActiveGui(id));
}

TEST_F(PLVORN_JoinTest, AWeekOldSystemReportIsSentAgainAndACrashOnlyOnce)
{
	ASSERT_NO_FATAL_FAILURE(MakeMessaging());
	const std::string crashLog = myFolder.Path() + "/Debug/boom.txt";
	std::filesystem::create_directories(myFolder.Path() + "/Debug");
	struct Case
	{
		const char* myWhat;
		u64 myStampAge; // seconds before now; 0: no stamp
		bool mySystemFlag;
	};
	// The limit is seven days, 604800 seconds: six days are 518400 and not due, eight are 691200
	// and due. With no stamp there is nothing to measure from, and the report is due.
	const Case cases[] = {
		{"six days old", 6 * 86400, false},
		{"eight days old", 8 * 86400, true},
		{"no stamp", 0, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWhat);
		// Written again for each case, because the first one deletes it. The later cases thus show
		// that the session remembers its crash report, and not merely that the log is gone.
		std::ofstream(crashLog) << "build 34.01\nAccess violation in harbor.cpp\nVirtual mem: 1/2 MB\n";
		QC_SetCrashLogName(crashLog.c_str());
		std::vector<QVH_ClientMetric> stored;
		if (c.myStampAge)
			stored.emplace_back("#qvh_time", std::to_string(myNow - c.myStampAge).c_str());
		// The first argument is the request's result, 0 for success. Without a stamp the list is
		// empty, and the count of 0 tells the session so.
		mySession->ReceiveClientMetrics(0, stored.data(), u32(stored.size()));
		std::map<u8, std::vector<QVH_ClientMetric>> sent = SentMetrics();
		EXPECT_EQ(c.mySystemFlag, sent.count(PLVORN_ClientReports::CONTEXT_SYSTEM) == 1);
		EXPECT_EQ(c.mySystemFlag, sent.count(PLVORN_ClientReports::CONTEXT_TIME) == 1);
		if (c.mySystemFlag)
		{
			ASSERT_EQ(1u, sent[PLVORN_ClientReports::CONTEXT_TIME].size());
			// The new stamp is the session's own clock, so the next report falls due a week after
			// this one and not after the old stamp.
			EXPECT_STREQ(std::to_string(myNow).c_str(), sent[PLVORN_ClientReports::CONTEXT_TIME][0].myValue);
			EXPECT_EQ(14u, sent[PLVORN_ClientReports::CONTEXT_SYSTEM].size());
		}
		// The crash of the previous run goes once per session: the first
		// case sends it and deletes the log, the later ones find it again
		// but the session has sent its report.
		EXPECT_EQ(&c == &cases[0], sent.count(PLVORN_ClientReports::CONTEXT_CRASH) == 1);
		if (&c == &cases[0])
		{
			EXPECT_EQ(PLVORN_ClientReports::CRASH_ENTRY_COUNT, sent[PLVORN_ClientReports::CONTEXT_CRASH].size());
			EXPECT_FALSE(std::filesystem::exists(crashLog));
		}
	}
	// A failed request sends nothing.
	mySession->ReceiveClientMetrics(1, nullptr, 0);
	EXPECT_TRUE(SentMetrics().empty());
}

namespace
{
	class PLVORN_CrashReportTest : public ::testing::Test
	{
	protected:
		// The hardware is fixed, so the lines built from it can be compared exactly: 8192 << 20
		// bytes come out as "8192mb". The file is written anew at each call. EXPECT is used
		// because ASSERT cannot leave a function that returns a value.
		PLVORN_ClientReports::CrashReport Build(const std::string& aText)
		{
			const std::string path = myFolder.Path() + "/boom.txt";
			std::ofstream(path, std::ios::binary) << aText;
			PLVORN_ClientReports::Hardware hardware;
			hardware.myAdapterName = "llvmpipe";
			hardware.myVideoMemoryMb = 256;
			hardware.myVersion = "1.34.1.126";
			hardware.myRendererSuffix = ", DX10";
			hardware.myTotalPhysicalBytes = u64(8192) << 20;
			hardware.myTotalVirtualBytes = u64(4096) << 20;
			hardware.myOperatingSystem = "Linux";
			PLVORN_ClientReports::CrashReport report;
			EXPECT_TRUE(PLVORN_ClientReports::BuildCrashReport(path.c_str(), hardware, report));
			return report;
		}
		static std::string Lines(int aCount)
		{
			std::string text;
			for (int line = 1; line <= aCount; ++line)
				text += "crash line " + std::to_string(line) + "\n";
			return text;
		}
		TestTempFolder myFolder;
	};
} // namespace

TEST_F(PLVORN_CrashReportTest, TheLinesFillTheirKeysAndTheHardwareTakesWhatRoomIsLeft)
{
	struct Case
	{
		int myLines;
		u32 myFilled;
		const char* myLastKey;
		const char* myLastValue;
	};
	// Entry 0 is the id and is not in the filled count, so the count is also the index of the last
	// entry. Three lines take 1 to 3 and the hardware 4 and 5. Thirty lines leave room for one
	// hardware line, at 31.
	const Case cases[] = {
		{3, 5, "hardware2", "8192mb Ram, 4096mb Virtual, Linux"},
		{30, 31, "hardware1", "llvmpipe (256mb) - 1.34.1.126, DX10"},
		// Every entry taken by a line: no hardware line, nothing past the 32.
		{31, 31, "line30", "crash line 31"},
		{40, 31, "line30", "crash line 31"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLines);
		const PLVORN_ClientReports::CrashReport report = Build(Lines(c.myLines));
		EXPECT_EQ(c.myFilled, report.myFilledCount);
		EXPECT_TRUE(report.mySendFlag);
		EXPECT_STREQ("boomId", report.myEntries[0].myKey);
		EXPECT_STREQ(std::to_string(report.myHash).c_str(), report.myEntries[0].myValue);
		EXPECT_STREQ("build", report.myEntries[1].myKey);
		EXPECT_STREQ("crash line 1", report.myEntries[1].myValue);
		EXPECT_STREQ("line01", report.myEntries[2].myKey);
		EXPECT_STREQ(c.myLastKey, report.myEntries[c.myFilled].myKey);
		EXPECT_STREQ(c.myLastValue, report.myEntries[c.myFilled].myValue);
	}
}

TEST_F(PLVORN_CrashReportTest, UserPathsAreCutAndOnlyTheLinesBeforeTheMemoryLineAreHashed)
{
	struct Case
	{
		const char* myLine;
		const char* myKept;
	};
	// A line is cut when its first word is a path with a folder in it: what precedes the last
	// separator goes. "/tvn" has no folder to hide, a line without a blank has no end to its path,
	// and a path later in the line is left as it is.
	const Case cases[] = {
		{"/home/alice/games/tvn crashed at 0x1f", "tvn crashed at 0x1f"},
		{"C:\\Users\\bob\\tvn.exe crashed", "tvn.exe crashed"},
		{"/tvn crashed", "/tvn crashed"},
		{"/home/alice/no-blank", "/home/alice/no-blank"},
		{"in /home/alice/x y", "in /home/alice/x y"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myKept, PLVORN_ClientReports::CutUserPath(c.myLine)) << c.myLine;

	// The empty line and the "Minidump:" line take no entry, so the path line is entry 2, right
	// after "build", and the 200 characters are entry 3, shortened to the value length.
	const PLVORN_ClientReports::CrashReport report =
		Build("build\n\nMinidump: crash.dmp\n/home/alice/tvn crashed\n" + std::string(200, 'x') + "\n");
	EXPECT_STREQ("tvn crashed", report.myEntries[2].myValue);
	EXPECT_EQ(PLVORN_ClientReports::CRASH_VALUE_LENGTH, std::strlen(report.myEntries[3].myValue));
	const std::string head = "build\nfault in harbor\n";
	// Memory figures and what follows them differ between two runs of one fault. Leaving them out
	// of the hash gives both reports the same id, while another fault line above still changes it.
	const u32 hash = Build(head + "Virtual mem: 1/2 MB\nstack a\n").myHash;
	EXPECT_EQ(hash, Build(head + "Virtual mem: 3/4 MB\nstack b\n").myHash);
	EXPECT_NE(hash, Build("build\nfault in dunes\nVirtual mem: 1/2 MB\nstack a\n").myHash);
}

TEST(PLVORN_ClientReports, TheSystemReportIsDueOnceAWeekAndHasItsFourteenRecords)
{
	const u64 now = 1767225600;
	struct Case
	{
		const char* myStamp;
		bool myDueFlag;
	};
	// Against the time above the stamps are 518400 seconds old, 691200 seconds old, and 86400
	// seconds ahead. The last one guards the subtraction: done unsigned, a stamp in the future
	// would look immensely old. A stamp that is no number counts as none.
	const Case cases[] = {
		{nullptr, true},
		{"1766707200", false}, // six days before
		{"1766534400", true},  // eight days before
		{"1767312000", false}, // tomorrow
		{"soon", true},
	};
	for (const Case& c : cases)
	{
		// Another record stands first, so the stamp has to be found by its key and not by its
		// place.
		std::vector<QVH_ClientMetric> metrics = {QVH_ClientMetric("#other", "1")};
		if (c.myStamp)
			metrics.emplace_back("#qvh_time", c.myStamp);
		EXPECT_EQ(c.myDueFlag, PLVORN_ClientReports::IsSystemReportDue(metrics.data(), u32(metrics.size()), now))
			<< (c.myStamp ? c.myStamp : "none");
	}
	const std::vector<QVH_ClientMetric> report = PLVORN_ClientReports::BuildSystemMetrics();
	// The order matters as well as the names: the checks below reach into the report by position,
	// 2 being "cpuarch", 5 "cpucaps" and 9 to 11 "Lefthand" to "#mbuttons".
	const char* const keys[] = {"#ram_free", "#ram_total", "cpuarch", "cpuid", "cpuname", "cpucaps", "OS", "Country",
		"Lang", "Lefthand", "#monitors", "#mbuttons", "#cpus", "#cpu_logical"};
	// An ASSERT, because a shorter report would make the indexes below read past its end.
	ASSERT_EQ(std::size(keys), report.size());
	for (size_t index = 0; index < report.size(); ++index)
		EXPECT_STREQ(keys[index], report[index].myKey);
	// Without a display: no monitor, no buttons, not left-handed.
	if (!std::getenv("DISPLAY"))
	{
		EXPECT_STREQ("0", report[10].myValue);
		EXPECT_STREQ("0", report[11].myValue);
		EXPECT_STREQ("no", report[9].myValue);
	}
#if defined(__x86_64__)
	// SSE2 belongs to every x86-64 processor, so this holds on any such machine. The blank in the
	// search text makes it match the whole name in the list.
	EXPECT_NE(nullptr, std::strstr(report[5].myValue, "SSE2 "));
	EXPECT_STREQ("x64 (AMD or Intel)", report[2].myValue);
#endif
}
