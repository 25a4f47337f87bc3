// The join mode takes the host's game start only with a slot of the player
// table (0 to 15) or the observer's (255), a map below the map folders and no
// mod; a refused game start loads nothing. Against a host written as a
// script: a host that answers full, a map that is not installed, the host's map cycle, a silent host,
// the map's type tables, the host's banner and message of the day. (The whole join, a host and
// its clients as processes, is Pelrane/tests/check_join.py.)
#include "TVNP_Python.h"
#include "PL_MultiPlayerJoinMode.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_OptionList.h"
#include "PLR_Game.h"
#include "QN_Resolver.h"
#include "QN_WriteMessage.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

TEST(PL_MultiPlayerJoinModeTest, AGameStartWithAForeignSlotMapOrModIsRefused)
{
	struct Row
	{
		const char* myWhat;
		u8 mySlot;
		const char* myMap;
		s32 myMod;
	};
	const Row rows[] = {
		{"slot 16", 16, "maps/harbor/harbor.ice", 0},
		{"slot 254", 254, "maps/harbor/harbor.ice", 0},
		{"a map up the tree", 3, "maps/../../etc/passwd", 0},
		{"a map outside the map folders", 3, "savegames/harbor.ice", 0},
		{"an absolute map", 3, "/maps/harbor/harbor.ice", 0},
		{"a mod", 3, "maps/harbor/harbor.ice", 12},
	};
	TVNO_GameSetup settings;
	std::strcpy(settings.myJoinAddress, "127.0.0.1");
	// Nothing listens there: the connection is made on the first update,
	// which no row reaches.
	settings.myJoinPort = 9;
	PLCO_OptionList errors;
	PL_MultiPlayerJoinMode::Setup setup;
	setup.myGameSetup = &settings;
	setup.myErrors = &errors;
	std::unique_ptr<PL_MultiPlayerJoinMode> mode(PL_MultiPlayerJoinMode::Create(setup));
	ASSERT_NE(nullptr, mode);
	EXPECT_TRUE(PL_MultiPlayerJoinMode::IsInLobby());
	QN_WriteMessage outgoing(1364);
	PLR_Game game(outgoing);
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.myWhat);
		TVNO_GameSetup host;
		host.myModId = row.myMod;
		EXPECT_FALSE(mode->ReceiveGame(&game, row.mySlot, row.myMap, u"Harbor", host));
		EXPECT_FALSE(mode->IsLoading());
		EXPECT_EQ(nullptr, mode->GetPlayer());
	}
	EXPECT_EQ(1u, errors.GetCount());
	EXPECT_TRUE(PL_MultiPlayerJoinMode::IsMapInMapFolder("custom_maps/cove/cove.ice"));
	mode.reset();
	EXPECT_FALSE(PL_MultiPlayerJoinMode::IsInLobby());
	QN_Resolver::Shutdown();
}

// A joining client against a host written as a script over loopback: it
// approves the client (slot 3) and sends the host messages a test gives.
// The client loads the harbor as the host names it, its view in the slot.
#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLP_Player.h"
#include "PLP_SoundTrack.h"
#include "PLCO_Directory.h"
#include "QC_ImageFactory.h"
#include "QC_Md5.h"
#include "QN_NetRequester.h"
#include "QVH_ServerBannerDownloader.h"
#include "QVH_TestService.h"
#include "PLR_Client.h"
#include "PLR_MessageTable.h"
#include "PLR_WireMessage.h"
#include "PL_AppStateNavigator.h"
#include "PL_CAI_HarborBotTest.h"
#include "PLCO_DataDirectory.h"
#include "PLVORN_Client.h"
#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_TestSupport.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "TVNR_Handshake.h"
#include "TVNO_StateManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace
{
	class ScriptedHost
	{
	public:
		~ScriptedHost() { QN_Connection::CloseAndDelete(myConnection); }
		bool Listen()
		{
			sockaddr_in address = {};
			if (!myListener.EnableListening(0, false, htonl(INADDR_LOOPBACK)) || !myListener.GetListenAddress(address))
				return false;
			myPort = ntohs(address.sin_port);
			return true;
		}
		// Accepts the client and, once its request arrived, approves it or
		// denies it with anAnswer.
		bool Answer(u16 anAnswer = CONN_APPROVED)
		{
			if (!myConnection && !(myListener.AcceptConnection(myConnection, true) && myConnection))
				return false;
			QN_ReadMessage request(TVNR_Handshake::ourClientReadCapacity);
			if (request.ReceiveFromConnection(*myConnection) != QN_CONN_OK)
				return false;
			QN_WriteMessage out(PLR_Client::ourMessageSize);
			if (anAnswer != CONN_APPROVED)
			{
				out.WriteDelimiter(anAnswer);
				return out.SendMe(*myConnection, false) == QN_CONN_OK;
			}
			TVNR_Handshake::Approval approval;
			approval.mySlot = 3;
			approval.mySerial = 1;
			TVNR_Handshake::WriteApproval(out, approval);
			return out.SendMe(*myConnection, true) == QN_CONN_OK;
		}
		bool Send(const std::vector<PLR_WireMessage>& someMessages)
		{
			QN_WriteMessage out(PLR_Client::ourMessageSize);
			for (const PLR_WireMessage& message : someMessages)
				if (!message.Write(out, false))
					return false;
			return out.SendMe(*myConnection, false) == QN_CONN_OK;
		}
		// The client's commands are read and dropped.
		void Drain()
		{
			QN_ReadMessage in(4096);
			while (myConnection && in.ReceiveFromConnection(*myConnection) == QN_CONN_OK)
				in.Clear();
		}
		// The fifth number is the FPM flag.
		static PLR_WireMessage GameStart(const char* aMap, const char16_t* aMissionName, const char* aBanner = "", bool anFpmFlag = false)
		{
			PLR_WireMessage start(PLR_MSG_GAME_START);
			start.Wide(aMissionName).Text(aMap).Wide(u"Game");
			for (int i = 0; i < 10; ++i)
				start.Int(i == 4 && anFpmFlag ? 1 : 0);
			start.Int(2).Int(16).Int(0);
			for (int i = 0; i < 4; ++i)
				start.Int(0);
			return start.Int(0).Text(aBanner).Int(0);
		}

		QN_TcpServerConnectionFactory myListener;
		QN_Connection* myConnection = nullptr;
		u16 myPort = 0;
	};

	class PL_MultiPlayerJoinModeMatchTest : public PL_CAI_BuiltHarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_BuiltHarborMatchTest::SetUp();
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(QT_PooledThread::CreatePool());
			myTexts.Reset(Ice::Create("gametext.ice"));
			// The online session over the demo data, without GUIs.
			mySession.reset(PLVORN_Client::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot(), nullptr, nullptr, nullptr));
			ASSERT_NE(nullptr, mySession) << myLog.Joined();
			ASSERT_NE(nullptr, Ice::GetMember(myTexts, "myGameText", Ice::FAIL_SILENT)) << myLog.Joined();
			Connect();
		}
		// A new client joined to a new scripted host, which answers its
		// request with anAnswer.
		void Connect(u16 anAnswer = CONN_APPROVED)
		{
			myMode.reset();
			myHost = std::make_unique<ScriptedHost>();
			PLCO_OptionList::Clear(&myErrors);
			ASSERT_TRUE(myHost->Listen());
			std::strcpy(mySettings.myJoinAddress, "127.0.0.1");
			mySettings.myJoinPort = myHost->myPort;
			PL_MultiPlayerJoinMode::Setup setup;
			setup.myNavigator = &myNavigator;
			setup.myGameSetup = &mySettings;
			setup.myErrors = &myErrors;
			setup.myErrorTexts = Ice::GetMember(myTexts, "myGameText", Ice::FAIL_SILENT);
			setup.myOnlineSession = mySession.get();
			setup.myMusicTrack = &myMusicTrack;
			setup.myControllerOptions = &myControls;
			setup.myGameOptions = &myOptions;
			QI_Time::ourCurrentTime = 0.0f;
			myMode.reset(PL_MultiPlayerJoinMode::Create(setup));
			ASSERT_NE(nullptr, myMode);
			ASSERT_TRUE(QN_Test::WaitFor([&] {
				EXPECT_EQ(EVENT_OK, myMode->Update(true));
				return myHost->Answer(anAnswer);
			})) << myLog.Joined();
		}
		void TearDown() override
		{
			myMode.reset();
			mySession.reset();
			myHost.reset();
			PLP_Player::ourMapCycleFlag = false;
			QN_Resolver::Shutdown();
			QT_PooledThread::ShutdownPool();
			myTexts.Reset(nullptr);
			PL_CAI_BuiltHarborMatchTest::TearDown();
		}
		// A frame of the client, aStep seconds after the last.
		s32 Frame(f32 aStep = 0.25f)
		{
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			const s32 event = myMode->Update(true);
			myHost->Drain();
			return event;
		}
		// Frames until the game start the host sent has loaded (or failed).
		s32 LoadGameStart(const char* aMap, const char16_t* aMissionName, const char* aBanner = "", bool anFpmFlag = false)
		{
			EXPECT_TRUE(myHost->Send({ScriptedHost::GameStart(aMap, aMissionName, aBanner, anFpmFlag)}));
			s32 event = EVENT_OK;
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				event = myMode->Update(true);
				return event != EVENT_OK && event != EVENT_PLAY_STATE_LOADING_INTERNAL;
			}, 120000)) << myLog.Joined();
			// The play state takes the loaded match.
			myNavigator.SetEvent(EVENT_OK);
			return event;
		}

		QN_Test::ScriptedNetClock myClock;
		PL_AppStateNavigator myNavigator;
		std::unique_ptr<ScriptedHost> myHost;
		TVNO_GameSetup mySettings;
		PLCO_OptionList myErrors;
		IceOwner myTexts;
		std::unique_ptr<PLVORN_Client> mySession;
		PLP_SoundTrack myMusicTrack;
		PLCO_ControllerOptions myControls;
		PLCO_GameOptions myOptions;
		std::unique_ptr<PL_MultiPlayerJoinMode> myMode;
	};

	// A host that closes the connection ends the match, and the online
	// session hears that the game host was lost (once).
	TEST_F(PL_MultiPlayerJoinModeMatchTest, AHostThatDropsTheConnectionEndsTheMatchAndTellsTheOnlineSession)
	{
		ASSERT_EQ(EVENT_OK, Frame()) << myLog.Joined();
		mySession->SetInGame(true);
		QN_Connection::CloseAndDelete(myHost->myConnection);
		myHost->myConnection = nullptr;
		s32 event = EVENT_OK;
		ASSERT_TRUE(QN_Test::WaitFor([&] { return (event = Frame(0.0f)) != EVENT_OK; })) << myLog.Joined();
		EXPECT_EQ(EVENT_GAME_EXIT, event);
		EXPECT_FALSE(mySession->IsInGame()) << "the session heard that the match ended";
		EXPECT_FALSE(mySession->IsServerFull());
		EXPECT_EQ(1, myLog.CountContaining("myServerFactory.Receive() failed"));
	}

	// A host that answers the join full ends it, and the online session
	// hears that the server is full (its screens then offer the queue).
	TEST_F(PL_MultiPlayerJoinModeMatchTest, AHostThatAnswersFullTellsTheOnlineSessionTheServerIsFull)
	{
		ASSERT_NO_FATAL_FAILURE(Connect(CONN_DENIED_SERVER_FULL));
		s32 event = EVENT_OK;
		ASSERT_TRUE(QN_Test::WaitFor([&] { return (event = Frame(0.0f)) != EVENT_OK; })) << myLog.Joined();
		EXPECT_EQ(EVENT_GAME_EXIT, event);
		EXPECT_TRUE(mySession->IsServerFull()) << myLog.Joined();
		EXPECT_EQ(1, myLog.CountContaining("CONN_DENIED_SERVER_FULL"));
	}

	// The joined view is made with the FPM role when the host's game start
	// says FPM, and with none otherwise.
	TEST_F(PL_MultiPlayerJoinModeMatchTest, TheJoinedViewHasTheFPMRoleWhenTheHostPlaysFPM)
	{
		for (const bool fpmFlag : {true, false})
		{
			SCOPED_TRACE(fpmFlag ? "FPM" : "not FPM");
			if (!fpmFlag)
			{
				ASSERT_NO_FATAL_FAILURE(Connect());
			}
			ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, LoadGameStart("maps/harbor/harbor.ice", u"Harbor", "", fpmFlag));
			ASSERT_NE(nullptr, myMode->GetPlayer());
			EXPECT_EQ(fpmFlag, myMode->GetMatchSettings().myFPMModeFlag);
			EXPECT_EQ(fpmFlag ? PLCO_UnitType::GetFPMRoleHash() : 0u, myMode->GetPlayer()->GetPlayerRole());
		}
	}

	TEST_F(PL_MultiPlayerJoinModeMatchTest, AMapThatIsNotInstalledIsNamedByItsDisplayName)
	{
		EXPECT_EQ(EVENT_GAME_EXIT, LoadGameStart("maps/nowhere/nowhere.ice", u"Nowhere Bay"));
		EXPECT_EQ(nullptr, myMode->GetPlayer());
		const PLCO_OptionList::Item* error = PLCO_OptionList::GetCurrent(&myErrors);
		ASSERT_NE(nullptr, error);
		EXPECT_EQ(15, error->myCode);
		EXPECT_EQ(std::u16string(u"The host plays Nowhere Bay, which is not installed."), error->myText);
		EXPECT_EQ(1, myLog.CountContaining("InitMission() failed for map maps/nowhere/nowhere.ice"));
	}

	// The host's next map loads the match again in the same mode; while the
	// host announces its map cycle the connection is not watched; a host
	// silent for longer than 30 s ends the match with the connection-lost
	// error, after a warning every 2 s.
	TEST_F(PL_MultiPlayerJoinModeMatchTest, AMapChangeLoadsAgainAndASilentHostEndsTheMatch)
	{
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, LoadGameStart("maps/harbor/harbor.ice", u"Harbor"));
		ASSERT_EQ(EVENT_OK, Frame()) << myLog.Joined();
		ASSERT_NE(nullptr, myMode->GetPlayer());
		EXPECT_EQ(3, myMode->GetSlot());
		EXPECT_EQ(1, myLog.CountContaining("(Own) player created: 3"));
		// The host's settings are the mode's match settings; the
		// application's own stay as they were.
		EXPECT_EQ(std::u16string(u"Game"), std::u16string(myMode->GetMatchSettings().myGameName));
		EXPECT_EQ(std::u16string(), std::u16string(mySettings.myGameName));
		// The client's unit table ends its units' timed states (taking
		// cover) itself.
		ASSERT_NE(nullptr, TVNO_StateManager::GetInstance());
		EXPECT_TRUE(TVNO_StateManager::GetInstance()->GetClientTimersFlag());
		// The mission's client script runs on the joined client.
		ASSERT_NE(nullptr, TVNP_Python::ourInstance);
		EXPECT_EQ(PLP_ClientScriptHost::ourHost, TVNP_Python::ourInstance);
		// The view drives the application's music track.
		EXPECT_EQ(&myMusicTrack, myMode->GetPlayer()->GetMusicTrack());
		// Its cameras read the user's bindings and options.
		EXPECT_EQ(&myControls, myMode->GetPlayer()->GetControllerOptions());
		EXPECT_EQ(&myOptions, myMode->GetPlayer()->GetGameOptions());

		// The map cycle: silence is expected until the next game start.
		ASSERT_TRUE(myHost->Send({PLR_WireMessage(PLR_MSG_MAP_CYCLE_NOTICE)}));
		for (int i = 0; i < 160; ++i)
			ASSERT_EQ(EVENT_OK, Frame()) << myLog.Joined();
		EXPECT_EQ(0, myLog.CountContaining("myErrors.myConnectionLostMessage"));

		ASSERT_TRUE(myHost->Send({ScriptedHost::GameStart("maps/harbor/harbor.ice", u"Harbor")}));
		s32 event = EVENT_OK;
		ASSERT_TRUE(QN_Test::WaitFor([&] { return (event = Frame(0.0f)) != EVENT_OK; }));
		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, event) << "the view goes and the match loads again";
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			event = myMode->Update(true);
			return event != EVENT_PLAY_STATE_LOADING_INTERNAL;
		}, 120000)) << myLog.Joined();
		EXPECT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, event);
		myNavigator.SetEvent(EVENT_OK);
		ASSERT_EQ(EVENT_OK, Frame()) << myLog.Joined();
		ASSERT_NE(nullptr, myMode->GetPlayer());
		EXPECT_EQ(2, myLog.CountContaining("(Own) player created: 3"));
		// The new match has a client script host of its own, and a state
		// manager that ends timed states.
		EXPECT_NE(nullptr, TVNP_Python::ourInstance);
		ASSERT_NE(nullptr, TVNO_StateManager::GetInstance());
		EXPECT_TRUE(TVNO_StateManager::GetInstance()->GetClientTimersFlag());
		// The new view hears the host once.
		ASSERT_TRUE(myHost->Send({PLR_WireMessage(120)}));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			EXPECT_EQ(EVENT_OK, Frame(0.0f));
			return myMode->GetLatestHostMessageTime() == QI_Time::ourCurrentTime.load();
		}));

		// Silence: a warning every 2 s, then the match ends after 30 s.
		for (int i = 0; i < 12; ++i)
			ASSERT_EQ(EVENT_OK, Frame());
		EXPECT_GE(myLog.CountContaining("myErrors.myConnectionLostMessage"), 1);
		EXPECT_EQ(0u, myErrors.GetCount());
		event = EVENT_OK;
		for (int i = 0; i < 120 && event == EVENT_OK; ++i)
			event = Frame();
		EXPECT_EQ(EVENT_GAME_EXIT, event);
		// About every 2 s (a frame past each deadline) over the 30 s.
		EXPECT_GE(myLog.CountContaining("myErrors.myConnectionLostMessage"), 12);
		EXPECT_LE(myLog.CountContaining("myErrors.myConnectionLostMessage"), 15);
		const PLCO_OptionList::Item* error = PLCO_OptionList::GetCurrent(&myErrors);
		ASSERT_NE(nullptr, error);
		EXPECT_EQ(3, error->myCode);
		EXPECT_EQ(std::u16string(u"The connection to the host was lost."), error->myText);
	}

	// The map's building and prop types, loaded with the mission as the
	// host's game loads them, check what the host's messages name: a
	// building representation past the map's buildings or a support weapon
	// of no catalogue entry ends the connection. (A cloud's type is its
	// place in the cloud type list, which the prop types do not check: see
	// PLR_ServerTest.)
	TEST_F(PL_MultiPlayerJoinModeMatchTest, TheMapsTypeTablesCheckWhatTheHostNames)
	{
		struct Row
		{
			const char* myWhat;
			PLR_WireMessage myMessage;
			const char* myLine;
		};
		const Row rows[] = {
			{"a building past the list", PLR_WireMessage(50).Int(7).Vector3(100, 0, 100).Vector3(0, 0, 1).Int(100000).Int(0).Int(0).Int(0).Int(0),
				"invalid rep id 100000"},
			{"an unknown support weapon", PLR_WireMessage(26).Int(1).Int(12345).Vector3(100, 0, 100).Vector3(0, 0, 1).Int(0),
				"ParseProjectileStraightSupportCreate() failed"},
		};
		for (const Row& row : rows)
		{
			SCOPED_TRACE(row.myWhat);
			Connect();
			ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, LoadGameStart("maps/harbor/harbor.ice", u"Harbor"));
			ASSERT_EQ(EVENT_OK, Frame()) << myLog.Joined();
			myLog.Clear();
			ASSERT_TRUE(myHost->Send({row.myMessage}));
			s32 event = EVENT_OK;
			ASSERT_TRUE(QN_Test::WaitFor([&] { return (event = Frame(0.0f)) != EVENT_OK; })) << myLog.Joined();
			EXPECT_EQ(EVENT_GAME_EXIT, event);
			EXPECT_EQ(1, myLog.CountContaining(row.myLine)) << myLog.Joined();
		}
	}

	// The host's banner address starts a download into the content
	// download folder's "banners/" (http and https only); a banner that
	// arrives before the view is kept and handed to the view on its first
	// update, a failed one is forgotten.
	TEST_F(PL_MultiPlayerJoinModeMatchTest, TheHostsBannerIsDownloadedAndHandedToTheViewOnceItExists)
	{
		QVH_ServerBannerDownloader* downloader = QVH_ServerBannerDownloader::GetInstance();
		ASSERT_NE(downloader, nullptr);
		// Port 9 of the loopback: nothing answers, nothing leaves the machine.
		const char* address = "http://127.0.0.1:9/banner.png";
		ASSERT_TRUE(myHost->Send({ScriptedHost::GameStart("maps/harbor/harbor.ice", u"Harbor", address)}));
		ASSERT_TRUE(QN_Test::WaitFor([&] { return myMode->Update(true) == EVENT_PLAY_STATE_LOADING_INTERNAL || myMode->IsLoading(); }));
		const std::string folder = std::string(PLCO_Directory::GetContentDownloadDirectory()) + "banners/";
		EXPECT_EQ(folder, downloader->GetFolder());
		char digits[QC_MD5_TEXT_SIZE];
		QC_Md5(address, std::strlen(address), digits);
		EXPECT_EQ(folder + digits + ".png", downloader->GetLocalFileName());
		EXPECT_TRUE(downloader->IsDownloading());
		EXPECT_EQ(myMode.get(), downloader->GetCallback());
		// Downloaded while the match loads: kept for the view.
		myMode->ReceiveBanner(0, "banners/5f2b.png");
		EXPECT_EQ("banners/5f2b.png", myMode->GetPendingBannerFile());
		s32 event = EVENT_OK;
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			event = myMode->Update(true);
			return event != EVENT_PLAY_STATE_LOADING_INTERNAL && event != EVENT_OK;
		})) << myLog.Joined();
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, event);
		myNavigator.SetEvent(EVENT_OK);
		ASSERT_EQ(EVENT_OK, Frame());
		EXPECT_EQ("", myMode->GetPendingBannerFile());
		// This headless view has no choice screens to take a banner: one
		// that arrives now waits for the view's next update, which hands it
		// over once more and forgets it.
		myMode->ReceiveBanner(0, "banners/6a1c.png");
		EXPECT_EQ("banners/6a1c.png", myMode->GetPendingBannerFile());
		ASSERT_EQ(EVENT_OK, Frame());
		EXPECT_EQ("", myMode->GetPendingBannerFile());
		myMode->ReceiveBanner(1, "");
		EXPECT_EQ("", myMode->GetPendingBannerFile());

		// No download from another scheme.
		Connect();
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, LoadGameStart("maps/harbor/harbor.ice", u"Harbor", "ftp://example.org/banner.png"));
		EXPECT_EQ(folder + digits + ".png", downloader->GetLocalFileName());
		myMode.reset();
		EXPECT_EQ(nullptr, downloader->GetCallback()) << "a mode that goes stops hearing of its download";
		QVH_ServerBannerDownloader::DestroyInstance();
	}

	// The host's message of the day goes to the view's two choice screens
	// (as UTF-8). One that comes while the match loads is kept for the
	// view's first update, which hands it over once more and forgets it; so
	// is one the view refuses (this headless view has no screens).
	// The host's banner from the test service's web host: the MD5-named
	// file reaches the mode with status 0; an address whose last segment
	// has no extension starts nothing; a missing banner gives status 1 and
	// leaves no file.
	TEST_F(PL_MultiPlayerJoinModeMatchTest, TheHostsBannerIsFetchedFromItsAddress)
	{
		QVH_TestService service;
		ASSERT_TRUE(service.IsRunning());
		const std::string port = QVH_TestService::Field(service.Must(R"({"op": "web_start"})"), "port");
		(void)service.Must(R"({"op": "picture_put", "path": "/banner.tga", "kind": "tga", "width": 32, "height": 8})");
		const bool madeFactoryFlag = !QC_ImageFactory::GetInstance();
		ASSERT_TRUE(QC_ImageFactory::Create());
		QN_NetRequester* requester = QN_NetRequester::Create();
		QVH_ServerBannerDownloader* downloader = QVH_ServerBannerDownloader::GetInstance();
		ASSERT_NE(downloader, nullptr);
		const std::string address = "http://127.0.0.1:" + port + "/banner.tga";
		char digits[QC_MD5_TEXT_SIZE];
		QC_Md5(address.c_str(), address.size(), digits);
		const std::string file = std::string(PLCO_Directory::GetContentDownloadDirectory()) + "banners/" + digits + ".tga";
		(void)std::remove(file.c_str());
		ASSERT_TRUE(myHost->Send({ScriptedHost::GameStart("maps/harbor/harbor.ice", u"Harbor", address.c_str())}));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			(void)myMode->Update(true);
			(void)QN_NetRequester::Update(requester);
			return myMode->GetPendingBannerFile() == file || (!downloader->IsDownloading() && std::filesystem::exists(file));
		}, 120000)) << myLog.Joined();
		EXPECT_TRUE(std::filesystem::exists(file));
		std::error_code ignored;
		std::filesystem::remove(file, ignored);

		// Nothing starts for an address whose last segment has no extension.
		downloader->Start("http://127.0.0.1:9/banner?a.b/c", myMode.get());
		EXPECT_FALSE(downloader->IsDownloading());
		EXPECT_EQ(downloader->GetCallback(), myMode.get());

		// A missing banner: status 1, the pending file forgotten, no file.
		const std::string missing = "http://127.0.0.1:" + port + "/missing.tga";
		downloader->Start(missing.c_str(), myMode.get());
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			(void)QN_NetRequester::Update(requester);
			return !downloader->IsDownloading();
		})) << myLog.Joined();
		EXPECT_EQ("", myMode->GetPendingBannerFile());
		EXPECT_FALSE(std::filesystem::exists(downloader->GetLocalFileName()));
		myMode.reset();
		QVH_ServerBannerDownloader::DestroyInstance();
		QN_NetRequester::Destroy();
		if (madeFactoryFlag)
			QC_ImageFactory::Destroy();
	}

	TEST_F(PL_MultiPlayerJoinModeMatchTest, TheMessageOfTheDayIsHandedToTheViewOnceItRuns)
	{
		ASSERT_TRUE(myHost->Send({ScriptedHost::GameStart("maps/harbor/harbor.ice", u"Harbor")}));
		ASSERT_TRUE(QN_Test::WaitFor([&] { return myMode->Update(true) == EVENT_PLAY_STATE_LOADING_INTERNAL || myMode->IsLoading(); }));
		EXPECT_TRUE(myMode->ReceiveMotd(u"Loading caf\u00e9"));
		EXPECT_TRUE(myMode->IsMessageOfTheDayPending());
		s32 event = EVENT_OK;
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			event = myMode->Update(true);
			return event != EVENT_PLAY_STATE_LOADING_INTERNAL && event != EVENT_OK;
		}, 120000)) << myLog.Joined();
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, event);
		myNavigator.SetEvent(EVENT_OK);
		ASSERT_EQ(EVENT_OK, Frame()) << myLog.Joined();
		ASSERT_NE(nullptr, myMode->GetPlayer());
		EXPECT_FALSE(myMode->IsMessageOfTheDayPending());

		// The host's segments while the view runs: refused by the view, handed
		// over once more by the same update and forgotten.
		ASSERT_TRUE(myHost->Send({PLR_WireMessage(PLR_MSG_MOTD_SEGMENT).Wide(u"Welcome, "), PLR_WireMessage(PLR_MSG_MOTD_SEGMENT).Wide(u"crew")}));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			EXPECT_EQ(EVENT_OK, Frame(0.0f));
			return myMode->GetMessageOfTheDay() == u"Welcome, crew";
		})) << myLog.Joined();
		EXPECT_FALSE(myMode->IsMessageOfTheDayPending());
	}
}
