// The server list's radar on a copy of the demo data (with a minimap of the
// test's own): a selected server on the local harbor map shows the
// harbor's minimap with the command
// points and units of its extended ping answer; a block cut short shows
// none, a server on a map that is not local none either. The
// join-same-server screen shows the harbor's picture for the server it
// finds and the radar of each extended ping answer on it.
#include "TVNVORN_ServerListScreenHandler.h"
#include "TVNVORN_JoinSameServerScreenHandler.h"

#include "LogCapture.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_MissionMetaInfo.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TestSupport.h"
#include "QN_WriteMessage.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "QVH_TrackableServerPingHandler.h"
#include "QVH_TrackableServerFullInfo.h"
#include "TVNO_MapList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

	class TVNVORN_ServerRadarTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(myData.Load()) << myLog.Joined();
			// The demo harbor names a minimap it does not ship: a grey one.
			QC_Image* minimap = QC_Image::Create(32, 100, 50);
			ASSERT_NE(nullptr, minimap);
			std::memset(minimap->myData, 0x80, size_t(minimap->mySize));
			ASSERT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), "maps/harbor/overview.dds", minimap, 32));
			QC_Image::Delete(minimap);
			myHarbor = myMaps.FindOrAddMap("maps/harbor/harbor.ice");
			ASSERT_NE(nullptr, myHarbor) << myLog.Joined();
			TVNVORN_ServerListScreenHandler::SetLocalMaps(&myMaps);
			TVNVORN_ServerListScreenHandler::SetFolder(myData.myFolder.Path());
			QVH_Clock::Set(&myClock);
			ASSERT_NE(nullptr, QVH_ServerTracker::Create(myOutgoing));
			ASSERT_TRUE(myManager.LoadScript("gui/online_servers.ice", false)) << myLog.Joined();
			myScreen = std::make_unique<TVNVORN_ServerListScreenHandler>(&myManager, nullptr, false);
			ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("VornholdServersList_WIP")), QG_Event::NoGuiId()));
			myScreen->Hide(false);
			TVNVORN_ServerListFilter::Settings any;
			myScreen->ApplySettings(any);
			(void)myScreen->OnNewListButton();
		}
		void TearDown() override
		{
			myScreen.reset();
			QVH_ServerTracker::Destroy();
			TVNVORN_ServerListScreenHandler::SetLocalMaps(nullptr);
			TVNVORN_ServerListScreenHandler::SetFolder("");
			QVH_Clock::Set(nullptr);
			myMaps.ReleaseMaps();
			// The list lives on to its destruction, which would give the
			// references back again.
			myMaps.EmptyWithoutRelease();
			QC_ImageFactory::Destroy();
		}
		// Server 5 on aMapHash selected, then its answer with aBytes.
		void Answer(u64 aMapHash, const std::vector<u8>& aBytes)
		{
			ServerInfo server;
			server.myServerId = 5;
			server.myMapHash = aMapHash;
			server.myAddress = 0x0100007F;
			server.myServerName.Assign(u"Radar");
			server.myMaxPlayers = 8;
			ASSERT_TRUE(myScreen->ReceiveMatchingServer(server));
			ASSERT_EQ(5u, myScreen->GetSelectedServerId());
			QVH_TrackableServerFullInfo info;
			info.myServerId = 5;
			info.myMapHash = aMapHash;
			ASSERT_TRUE(myScreen->ReceiveExtendedGameInfo(info, aBytes.data(), u32(aBytes.size())));
		}

		LogCapture myLog;
		PLCO_DemoHarborMission myData;
		TVNO_MapList myMaps;
		PLCO_MissionMetaInfo* myHarbor = nullptr;
		QVH_TestClock myClock;
		QN_WriteMessage myOutgoing{4096};
		QG_Manager myManager{myFactory};
		std::unique_ptr<TVNVORN_ServerListScreenHandler> myScreen;
	};
} // namespace

TEST_F(TVNVORN_ServerRadarTest, TheHarborsMinimapCarriesTheAnswersPointsAndUnits)
{
	// One point of the second team and one first-team unit.
	Answer(myHarbor->GetContentId(), {0, 1, 129, 129, 1, 128, 128, 0});
	const QC_Image* preview = myScreen->GetPreview();
	ASSERT_NE(nullptr, preview) << myLog.Joined();
	EXPECT_EQ(32u, preview->myBitsPerPixel);
	QC_Image* plain = QC_ImageFactory::LoadImage(myHarbor->GetOverviewMapFile(), 32, -1, -1);
	ASSERT_NE(nullptr, plain);
	ASSERT_EQ(plain->mySize, preview->mySize);
	// The unit's dot lies where its bytes say; the picture differs there.
	const s32 x = s32(s64(preview->myWidth) * (255 - 128) / 255);
	const s32 y = s32(s64(preview->myHeight) * 128 / 255);
	u8 drawn[4];
	u8 before[4];
	ASSERT_TRUE(preview->GetPixelRGBA(x, y, drawn));
	ASSERT_TRUE(plain->GetPixelRGBA(x, y, before));
	EXPECT_NE(0, std::memcmp(drawn, before, 4));
	QC_Image::Delete(plain);
}

TEST_F(TVNVORN_ServerRadarTest, ACutBlockOrAMapThatIsNotLocalShowsNoRadar)
{
	Answer(myHarbor->GetContentId(), {0, 3, 1, 2, 3, 4});
	EXPECT_EQ(nullptr, myScreen->GetPreview());
	EXPECT_EQ(1, myLog.CountContaining("data format error."));
	EXPECT_EQ(1, myLog.CountContaining("Could not create game radar!"));
	Answer(0x1234, {0, 0, 0, 0, 0});
	EXPECT_EQ(nullptr, myScreen->GetPreview());
	EXPECT_EQ(1, myLog.CountContaining("Received extended ping for unknown map"));
	// Fewer than 5 bytes: the plain minimap.
	Answer(myHarbor->GetContentId(), {0, 0});
	EXPECT_NE(nullptr, myScreen->GetPreview());
}

TEST_F(TVNVORN_ServerRadarTest, AMinimapNamedDdsIsFoundAsTheTgaBesideIt)
{
	// The demo data ships the harbor's picture as "overview.tga" only.
	ASSERT_EQ(0, std::remove("maps/harbor/overview.dds"));
	QC_Image* minimap = QC_Image::Create(32, 64, 32);
	ASSERT_NE(nullptr, minimap);
	std::memset(minimap->myData, 0x40, size_t(minimap->mySize));
	ASSERT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), "maps/harbor/overview.tga", minimap, 32));
	QC_Image::Delete(minimap);
	Answer(myHarbor->GetContentId(), {0, 1, 129, 129, 1, 128, 128, 0});
	const QC_Image* preview = myScreen->GetPreview();
	ASSERT_NE(nullptr, preview) << myLog.Joined();
	EXPECT_EQ(64, preview->myWidth);
	EXPECT_EQ(32, preview->myHeight);
}

// The server is found by its own host's answer to the screen's extended
// ping (the host's ping answerer on loopback): the view shows the harbor's
// picture with the answer's radar; a later answer without radar bytes
// shows the plain picture; a new search drops it.
TEST_F(TVNVORN_ServerRadarTest, TheJoinSameServerScreenShowsTheFoundServersMapWithItsRadar)
{
	ASSERT_TRUE(myManager.LoadScript("gui/online_joinsame.ice", false)) << myLog.Joined();
	TVNVORN_JoinSameServerScreenHandler join(&myManager, nullptr);
	QVH_TrackableServer::ThreadedPingHandler* host = new QVH_TrackableServer::ThreadedPingHandler();
	ASSERT_TRUE(host->HasSocket()) << myLog.Joined();
	QVH_TrackableServerFullInfo info;
	info.myServerId = 5;
	info.myMapHash = myHarbor->GetContentId();
	info.myServerName.AssignNarrow("Pier");
	info.myCommunicationPort = host->GetPort();
	host->SetInfo(info);
	// One point of the second team and one first-team unit.
	const std::vector<u8> radar = {0, 1, 129, 129, 1, 128, 128, 0};
	host->SetPingData(radar.data(), u32(radar.size()));
	ASSERT_TRUE(host->Start());

	join.FindServer(5, 0);
	ASSERT_TRUE(join.IsSearching());
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	tracker->AddPinger(0x0100007F, host->GetPort(), true);
	QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString("VornholdJoinSameServer_WIP")));
	ASSERT_NE(nullptr, gui);
	const QG_Widget* plate = gui->GetBaseWidget("myPlate_MapGfx", false);
	ASSERT_NE(nullptr, plate);
	auto step = [&] {
		myClock.myMilliseconds += 100;
		tracker->UpdateService();
		(void)join.Update();
	};
	ASSERT_TRUE(QVH_TestService::PumpUntil(step, [&] { return join.IsFound() && join.GetMapPicture(); }, 5000))
		<< myLog.Joined();
	EXPECT_EQ(QG_Widget::STATE_NORMAL, plate->GetState());
	QC_Image* plain = QC_ImageFactory::LoadImage(myHarbor->GetOverviewMapFile(), 32, -1, -1);
	ASSERT_NE(nullptr, plain);
	ASSERT_EQ(plain->mySize, join.GetMapPicture()->mySize);
	EXPECT_NE(0, std::memcmp(plain->myData, join.GetMapPicture()->myData, size_t(plain->mySize)));

	// The refresh's answer carries no radar: the plain picture.
	host->SetPingData(nullptr, 0);
	myClock.myMilliseconds += TVNVORN_JoinSameServerScreenHandler::REFRESH_MS;
	const QC_Image* before = join.GetMapPicture();
	ASSERT_TRUE(QVH_TestService::PumpUntil(step, [&] { return join.GetMapPicture() != before; }, 5000)) << myLog.Joined();
	ASSERT_NE(nullptr, join.GetMapPicture());
	EXPECT_EQ(0, std::memcmp(plain->myData, join.GetMapPicture()->myData, size_t(plain->mySize)));
	QC_Image::Delete(plain);

	join.FindServer(6, 0);
	EXPECT_EQ(nullptr, join.GetMapPicture());
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, plate->GetState());
	host->StopAndDelete();
}
