// The map downloads of the online options' network tab as the session runs
// them, against the test service's web host (tools/onlinesvc, its
// downloads): the player's consent, the content terms, a transfer cut by a
// match that loads and resumed 16,384 bytes before the end of its part, the
// archive proven by its map hash and listed; a map of another hash and a
// name that would leave the folder are refused, the file tree as it was.
// The GUIs are data/gui's (without their skin, over the GUI tests' logging
// drawer), the texts the demo's online text file; the archives are written
// by tools/fixtures/make_sdf.py.
#include "PLVORN_Client.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "QC_Hash.h"
#include "QF_File.h"
#include "QF_PackedFile.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QG_TextList.h"
#include "QN_Message.h"
#include "QN_NetRequester.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OptionalContent.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNO_ContentArchives.h"
#include "TVNVORN_LicenceScreenHandler.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_OptionsNetworkHandler.h"
#include "TVNVORN_OptionsScreenHandler.h"
#include "TVNVORN_QuestionYesNo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Reads in binary so line ends stay as they are on disk. A file that can't be opened gives an
	// empty string and no error, so callers notice it only when they search or compile the text.
	std::string locMapSource(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}
	// The GUI source has to hold a mySkinFile line: without one the search gives npos and erase
	// throws std::out_of_range.
	std::string locMapGuis(const char* aFile)
	{
		std::string source = locMapSource(std::string(TVN_SOURCE_DIR "/data/gui/") + aFile);
		const size_t skin = source.find("\tmySkinFile");
		// The count runs from the tab before mySkinFile through the line break, so no blank line
		// is left behind.
		source.erase(skin, source.find('\n', skin) + 1 - skin);
		return source;
	}
	// The map hash of the test: the byte hash of the map file as it reads now.
	bool locMapHash(const char* aMapFilePath, u64& aMapHash)
	{
		// QF_File also reads inside mounted archives, which lets WriteArchive hash a map that
		// exists only in its archive. On a failed open aMapHash is left as it was.
		QF_File file;
		if (!file.Open(aMapFilePath, QF_File::MODE_READ))
			return false;
		aMapHash = 0x2000000000ull + QC_HashBytes(file.GetData(), s32(file.GetSize()));
		return true;
	}
	// Every file under aRoot with its size.
	std::set<std::string> locFileTree(const std::string& aRoot)
	{
		// Each entry reads "path size" with the path relative to aRoot, and the set makes the
		// order of the walk irrelevant. Folders are left out, and a change of content that keeps
		// the size doesn't show. A missing aRoot throws.
		std::set<std::string> files;
		for (const auto& entry : std::filesystem::recursive_directory_iterator(aRoot))
			if (entry.is_regular_file())
				files.insert(entry.path().string().substr(aRoot.size()) + " " + std::to_string(entry.file_size()));
		return files;
	}

	using NetworkTab = TVNVORN_OptionsScreenHandler::NetworkOptionsHandler;

	// Runs a real session, its requester and the options screen against a local web host, with
	// everything written below the fixture's folder. Process-wide settings (environment, clock,
	// hash reader, message flags) are replaced in SetUp and put back in TearDown, so a new one
	// needs a line in both.
	class PLVORN_MapDownloadTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			// The button kind has to be known to the factory before the GUI scripts below are
			// loaded.
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			myRoot = myFixture.myFolder.Path();
			// The documents folder moves under myRoot, which is why the tests look for downloads
			// in myRoot/documents/Downloaded. An unset variable is remembered as an empty string,
			// which TearDown turns back into unset.
			const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
			mySavedDocuments = documents ? documents : "";
			setenv("XDG_DOCUMENTS_DIR", (myRoot + "/documents").c_str(), 1);
			mySavedCompression = QN_Message::GetCompression();
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			QN_Message::SetTypeChecking(false);
			QVH_Clock::Set(&myClock);
			// The session proves a download with the same function WriteArchive uses to compute
			// the offered hash, so the two agree exactly when the map file's bytes do.
			TVNO_ContentArchives::SetMapHashReader(locMapHash);
			// The port is known only once the web host has started, so this comes before the
			// terms' address and the offers are put together from myWeb.
			myWeb = "http://127.0.0.1:" + QVH_TestService::Field(myService.Must(R"({"op": "web_start"})"), "port");

			for (const char* file : {"online_options.zadiv", "online_account.zadiv"})
			{
				// Cuts the six characters of ".zadiv": "online_options.zadiv" becomes
				// "online_options", compiled under that name and loaded as "online_options.ice".
				const std::string name = std::string(file).substr(0, std::string(file).size() - 6);
				ASSERT_TRUE(myFixture.CompileSource(name.c_str(), locMapGuis(file)));
				ASSERT_TRUE(myManager.LoadScript((name + ".ice").c_str(), false));
			}
			for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
				std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/types/") + types,
					myRoot + "/types/" + types, std::filesystem::copy_options::overwrite_existing);
			std::string texts = locMapSource(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv");
			// Points the terms' address at the local host. The replaced range ends before the line
			// break, so the following entry keeps its own line.
			const size_t eula = texts.find("\t\tmyEulaUrl ");
			ASSERT_NE(eula, std::string::npos);
			texts.replace(eula, texts.find('\n', eula) - eula, "\t\tmyEulaUrl \"" + myWeb + "/content/eula.txt\"");
			ASSERT_TRUE(myFixture.CompileSource("vornholdtext", texts));
			// The root names vornholdtext.ice, so the texts are compiled before it.
			ASSERT_TRUE(myFixture.CompileSource("root",
				"INCLUDE types/launcher.zadiv\nVornholdInfo myVornholdInfo\n{\n\tmyVornholdTextFile vornholdtext.ice\n"
				"\tmyLanguageCode \"EN\"\n}\n"));
			(void)myService.Must(R"({"op": "download_file", "path": "/content/eula.txt", "text": "Content terms: share fairly."})");
			myRootData = Ice::Create("root.ice");
			ASSERT_NE(myRootData, nullptr);
			myLinks.myRequester = QN_NetRequester::Create();
			// Stands in for the map list: it records each path and reports success, so the tests
			// can check both what was listed and how often.
			myLinks.myAddMap = [this](const char* aMapPath) {
				myListed.push_back(aMapPath);
				return true;
			};
			// The session gets plain pointers to the root data, manager, message list and links,
			// all of which have to stay alive until TearDown resets it.
			mySession.reset(PLVORN_Client::Create(myRootData, &myManager, &myErrors, nullptr, &myLinks));
			ASSERT_NE(mySession, nullptr);
			myQuestions = std::make_unique<TVNVORN_QuestionYesNo>(&myManager);
			myOptions = TVNVORN_OptionsScreenHandler::GetInstance();
			ASSERT_NE(myOptions, nullptr);
			ASSERT_TRUE(myManager.ActivateGui(myOptions->GetGuiId(), QG_Event::NoGuiId())) << myLog.Joined();
			myOptions->Hide(false);
		}
		void TearDown() override
		{
			// The users go before what they use: the questions and the session first, then the
			// requester and the root data the session was created with.
			myQuestions.reset();
			mySession.reset();
			QN_NetRequester::Destroy();
			Ice::DeleteOwned(&myRootData);
			QF_PackedFile::Unmount(nullptr);
			TVNO_ContentArchives::SetMapHashReader(nullptr);
			QVH_Clock::Set(nullptr);
			QN_Message::SetTypeChecking(mySavedTypeChecking);
			QN_Message::SetCompression(mySavedCompression);
			if (mySavedDocuments.empty())
				unsetenv("XDG_DOCUMENTS_DIR");
			else
				setenv("XDG_DOCUMENTS_DIR", mySavedDocuments.c_str(), 1);
		}

		// An archive of the map aStem with aPadding bytes of a stored file;
		// its map hash.
		u64 WriteArchive(const std::string& aStem, u32 aPadding, const std::string& aPath)
		{
			// The padding is stored uncompressed, so the archive is at least aPadding bytes long
			// and a cut can be placed inside it. Its bytes repeat only every 251, and 16,384
			// leaves a remainder of 69 by 251, so a resumed part written 16,384 bytes off would
			// not match the served file.
			const std::string script = "import sys; sys.path.insert(0, '" TVN_SOURCE_DIR "/tools/fixtures'); import make_sdf\n"
				"a = make_sdf.Archive()\n"
				"a.add('maps/" + aStem + "/" + aStem + ".ice', b'the map " + aStem + "\\n', make_sdf.ZLIB)\n"
				"a.add('maps/" + aStem + "/padding.bin', bytes((i * 7) % 251 for i in range(" + std::to_string(aPadding)
				+ ")), make_sdf.STORED)\n"
				"open('" + aPath + "', 'wb').write(a.build())\n";
			// The stream is a temporary, closed at the end of this statement, so the script is
			// complete on disk before python3 reads it.
			std::ofstream(myRoot + "/write_archive.py") << script;
			// EXPECT and not ASSERT, since ASSERT returns without a value and this method returns
			// the hash.
			EXPECT_EQ(std::system(("python3 " + myRoot + "/write_archive.py").c_str()), 0);
			QF_PackedFile::Mount(aPath.c_str(), false);
			u64 hash = 0;
			EXPECT_TRUE(locMapHash(("maps/" + aStem + "/" + aStem + ".ice").c_str(), hash));
			// Unmounted again so that the map can't be found before a download mounts it; both
			// tests look its files up afterwards.
			QF_PackedFile::Unmount(aPath.c_str());
			return hash;
		}
		// anExtra is raw JSON placed after the file's closing quote, so it has to begin with a
		// comma, as in , "cut": 40000. The path goes in unescaped, so callers escape it
		// themselves.
		void Serve(const std::string& aPath, const std::string& aFile, const std::string& anExtra = "")
		{
			(void)myService.Must(R"({"op": "download_file", "path": ")" + aPath + R"(", "file": ")" + aFile + "\"" + anExtra + "}");
		}
		QVH_OptionalContent Offer(u64 aHash, const char* aName, const std::string& anAddress)
		{
			QVH_OptionalContent content;
			content.myMapHash = aHash;
			content.myName.Assign(aName);
			content.myAddress.Assign(anAddress.c_str());
			content.myMirrorId = 1;
			return content;
		}
		NetworkTab& Tab() { return myOptions->GetNetwork(); }
		// The session, the requester and the two screens, as the
		// application's frame runs them, until aDone.
		bool Pump(const std::function<bool()>& aDone)
		{
			// One round updates the session, then the requester, then the tab, then the terms
			// screen. That screen is looked up anew each round because it may not exist yet.
			return QVH_TestService::PumpUntil(
				[this] {
					(void)mySession->Update();
					(void)QN_NetRequester::Update(myLinks.myRequester);
					(void)Tab().Update();
					if (TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance())
						(void)terms->Update();
				},
				aDone);
		}
		// The question answered yes, the terms read to their end and accepted.
		void Agree()
		{
			// Exactly one question is expected however many maps are offered; the second test
			// offers two and comes through here as well.
			ASSERT_TRUE(Pump([this] { return myQuestions->GetQueuedCount() == 1; }));
			EXPECT_EQ(myQuestions->GetFrontText(), u"New maps are available. Download them?");
			myQuestions->Answer(1);
			// Nothing is pumped between the answer and this lookup, so the terms screen has to
			// exist by the time Answer returns.
			TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance();
			ASSERT_NE(terms, nullptr);
			QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString("Licence_WIP")));
			QG_TextList* text = gui->GetWidget<QG_TextList>("myTextList_Licence", true);
			QG_Button* accept = gui->GetWidget<QG_Button>("myButton_Accept", true);
			// The terms come from the web host, so their text appears only after some rounds of
			// updates.
			ASSERT_TRUE(Pump([text] { return text->GetItemCount() == 1; })) << myLog.Joined();
			QC_Str<char16_t> shown;
			ASSERT_TRUE(text->GetItemText(0, shown));
			EXPECT_EQ(std::u16string(shown.GetText()), u"Content terms: share fairly.");
			text->ScrollToBottom();
			// The press waits until the accept button is in its normal state, which is checked
			// only after the text has been scrolled to its end.
			ASSERT_TRUE(Pump([accept] { return accept->GetState() == QG_Widget::STATE_NORMAL; }));
			// The press is built by hand and given straight to the handler, so it needs no mouse
			// position or layout.
			QG_Event press(&myManager, nullptr);
			press.myWidgetId = accept->GetId();
			press.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			(void)terms->HandleEvent(press);
		}
		std::string Requests()
		{
			// The requests come as "path@offset" in order, separated by spaces; an offset above 0
			// is a resumed transfer.
			return QVH_TestService::Field(myService.Must(R"({"op": "download_requests"})"), "requests");
		}

		QVH_TestService myService;
		QG_FixtureFolder myFixture;
		// Built on the factory of the base class, which is constructed before any member here.
		QG_Manager myManager{myFactory};
		QVH_TestClock myClock;
		LogCapture myLog;
		PLCO_OptionList myErrors;
		// Declared before mySession, so it also outlives the session when the fixture is
		// destroyed.
		TVNVORN_LoginLinks myLinks;
		Ice* myRootData = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
		std::unique_ptr<TVNVORN_QuestionYesNo> myQuestions;
		TVNVORN_OptionsScreenHandler* myOptions = nullptr;
		std::vector<std::string> myListed;
		std::string myRoot;
		std::string myWeb;
		std::string mySavedDocuments;
		bool mySavedCompression = false;
		bool mySavedTypeChecking = false;
	};
} // namespace

TEST_F(PLVORN_MapDownloadTest, AnOfferedMapIsDownloadedResumedProvenAndListed)
{
	const std::string archive = myRoot + "/harbor.sdf";
	const u64 hash = WriteArchive("harbor", 60000, archive);
	const s64 size = s64(std::filesystem::file_size(archive));
	// Keeps the cut at 40,000 inside the archive; a shorter one would arrive whole and leave
	// nothing to resume.
	ASSERT_GT(size, 50000);
	// The first answer stops after 40,000 bytes and holds the line.
	Serve("/maps/harbor.sdf", archive, R"(, "cut": 40000)");
	QC_HybridArray<QVH_OptionalContent, 4> offered;
	(void)offered.Add(Offer(hash, "Harbor", myWeb + "/maps/harbor.sdf"));
	Tab().ReceiveOptionalContents(offered);
	ASSERT_NO_FATAL_FAILURE(Agree());
	ASSERT_EQ(Tab().GetItems().size(), 1u);
	// The reference is held to the end of the test, so the item has to stay the same object
	// through pause, resume and completion.
	const NetworkTab::ItemToDownload& item = *Tab().GetItems()[0];
	ASSERT_TRUE(Pump([&item] { return item.myReceived >= 40000; })) << myLog.Joined();
	EXPECT_EQ(item.myState, NetworkTab::STATE_DOWNLOADING);

	// A match loads with the download setting 1: the transfer stops, its
	// part stays; back on the page, it resumes 16,384 bytes before its end.
	mySession->SetIsLoadingMap(true);
	// Checked without pumping: SetIsLoadingMap itself has to pause the transfer, not a later
	// update.
	EXPECT_EQ(item.myState, NetworkTab::STATE_PAUSED);
	EXPECT_TRUE(Tab().IsPaused());
	mySession->SetIsLoadingMap(false);
	myOptions->Hide(true);
	// Closing and reopening the tab's GUI stands for the player coming back to the page.
	ASSERT_TRUE(myManager.DeactivateGui(Tab().GetGuiId()));
	ASSERT_TRUE(myManager.ActivateGui(Tab().GetGuiId(), QG_Event::NoGuiId()));
	ASSERT_TRUE(Pump([&item] { return item.myState == NetworkTab::STATE_COMPLETED; })) << myLog.Joined();
	// The resume starts at 40000 - 16384 = 23616. The terms are fetched once, and the exact list
	// also rules out a restart from 0.
	EXPECT_EQ(Requests(), "/content/eula.txt@0 /maps/harbor.sdf@0 /maps/harbor.sdf@" + std::to_string(40000 - 16384));

	// The whole archive, mounted and listed once proven.
	const std::string downloaded = myRoot + "/documents/Downloaded/maps/harbor.sdf";
	std::ifstream served(archive, std::ios::binary), kept(downloaded, std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
		std::string(std::istreambuf_iterator<char>(served), std::istreambuf_iterator<char>()));
	EXPECT_FALSE(std::filesystem::exists(downloaded + ".tmp"));
	EXPECT_EQ(myListed, std::vector<std::string>{"maps/harbor/harbor.ice"});
	// WriteArchive unmounted its own copy, so this file can be found only if the downloaded
	// archive is mounted.
	EXPECT_TRUE(QF_File::GetFileInfo("maps/harbor/padding.bin"));
	// The messages: downloading, then the map ready.
	std::vector<std::u16string> messages;
	// Takes the messages off the list one by one until none is left, so the comparison below
	// covers their number and order too.
	while (PLCO_OptionList::Item* message = PLCO_OptionList::GetCurrent(&myErrors))
	{
		EXPECT_EQ(message->myCode, PLVORN_Client::MESSAGE_INFORMATION);
		messages.emplace_back(message->myText.begin(), message->myText.end());
		(void)PLCO_OptionList::Next(&myErrors);
	}
	EXPECT_EQ(messages, (std::vector<std::u16string>{u"The maps are downloading; the options' network tab shows how far.",
							u"The map Harbor is ready."}));
}

TEST_F(PLVORN_MapDownloadTest, AMapOfAnotherHashOrANameLeavingTheFolderIsRefused)
{
	const std::string archive = myRoot + "/dune.sdf";
	const u64 hash = WriteArchive("dune", 100, archive);
	Serve("/maps/dune.sdf", archive);
	// (JSON escapes the backslash.)
	Serve("/maps/..\\\\x.sdf", archive);
	const std::string documents = myRoot + "/documents";
	// Made beforehand because locFileTree throws on a missing folder.
	std::filesystem::create_directories(documents + "/Downloaded/maps");
	const std::set<std::string> before = locFileTree(documents);
	// The first offer is a good archive under a hash one too high, so it fails only after the
	// transfer. In the second the address ends in ..\x.sdf once the C++ escape is resolved.
	QC_HybridArray<QVH_OptionalContent, 4> offered;
	(void)offered.Add(Offer(hash + 1, "Dune", myWeb + "/maps/dune.sdf"));
	(void)offered.Add(Offer(hash + 2, "Escape", myWeb + "/maps/..\\x.sdf"));
	Tab().ReceiveOptionalContents(offered);
	ASSERT_NO_FATAL_FAILURE(Agree());
	const auto& items = Tab().GetItems();
	ASSERT_EQ(items.size(), 2u);
	// Without the messaging service no further address comes: both stay
	// failed.
	ASSERT_TRUE(Pump([&items] {
		return items[0]->myState == NetworkTab::STATE_FAILED && items[0]->myRetriedFlag
			&& items[1]->myState == NetworkTab::STATE_FAILED;
	})) << myLog.Joined();
	// The second file is served but not requested: its name is refused before any transfer starts.
	EXPECT_EQ(Requests(), "/content/eula.txt@0 /maps/dune.sdf@0");
	// Equal trees also mean that the refused archive left no partial file behind.
	EXPECT_EQ(locFileTree(documents), before);
	EXPECT_TRUE(myListed.empty());
	EXPECT_FALSE(QF_File::GetFileInfo("maps/dune/dune.ice"));
	// Where the second name would land if its ".." were followed up from Downloaded/maps.
	EXPECT_FALSE(std::filesystem::exists(myRoot + "/documents/Downloaded/x.sdf"));
	EXPECT_TRUE(myLog.Contains("is not the map offered"));
}
