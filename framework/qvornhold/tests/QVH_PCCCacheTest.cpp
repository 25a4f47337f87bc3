// The content cache of profile and clan pictures: its names, the rules of
// adding records, the downloads from the test service's web host
// (tools/onlinesvc, pictures.py) with their faults, the listeners and the
// teardown's removal of old files; and a picture asked for over the master
// connection: messaging's request (107) reaches the test service, whose
// records (108) go to the cache, which downloads the picture from the
// service's web host and tells the screen that asked.
#include "LogCapture.h"
#include "QVH_IPCCContentReadyListener.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace
{
class PictureHeard : public QVH_IPCCContentReadyListener
{
public:
	void ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName) override
	{
		myLines.push_back(std::to_string(aContentType) + " " + std::to_string(aContentId) + " " + aLocalFileName);
	}
	std::vector<std::string> myLines;
};

QVH_PCCProtocol::PCCInfo PictureRecord(u32 anId, u32 aSequence, u8 aType, const std::string& anAddress)
{
	QVH_PCCProtocol::PCCInfo record;
	record.myContentId = anId;
	record.mySequenceNumber = aSequence;
	record.myContentType = aType;
	record.myAddress.Assign(anAddress.c_str());
	return record;
}

void SetPictureAge(const std::string& aPath, s64 aNow, s64 anAgeSeconds)
{
	utimbuf times;
	times.actime = time_t(aNow - anAgeSeconds);
	times.modtime = time_t(aNow - anAgeSeconds);
	ASSERT_EQ(utime(aPath.c_str(), &times), 0) << aPath;
}

class QVH_PCCCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QVH_Clock::Set(&myClock);
		ASSERT_FALSE(myFolder.Path().empty());
		myCache = QVH_PCCCache::Create(myFolder.Path().c_str());
		ASSERT_NE(myCache, nullptr);
		ASSERT_TRUE(QVH_PCCCache::AddContentReadyListener(&myHeard));
	}
	void TearDown() override
	{
		QVH_PCCCache::Destroy();
		QVH_Clock::Set(nullptr);
	}

	std::string Pictures() const { return myFolder.Path() + "/pcc"; }
	std::string Picture(const char* aName) const { return Pictures() + "/" + aName; }
	// Every file of the "pcc" folder, sorted.
	std::vector<std::string> Files() const
	{
		std::vector<std::string> names;
		std::error_code ignored;
		for (const auto& entry : std::filesystem::directory_iterator(Pictures(), ignored))
			names.push_back(entry.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	}
	void Touch(const char* aName, s64 anAgeSeconds = 0)
	{
		std::filesystem::create_directories(Pictures());
		TestTempFolder::Write(Picture(aName), "DDS ");
		SetPictureAge(Picture(aName), myClock.mySeconds, anAgeSeconds);
	}
	// Queue steps 500 ms apart until aDone.
	bool Pump(const std::function<bool()>& aDone)
	{
		return QVH_TestService::PumpUntil(
			[this] {
				myClock.myMilliseconds += QVH_PCCCache::UPDATE_INTERVAL_MS;
				QVH_PCCCache::Update();
			},
			aDone);
	}
	std::string Address(const char* aPath) const { return "http://127.0.0.1:" + myWebPort + aPath; }
	void StartWeb()
	{
		ASSERT_TRUE(myService.IsRunning());
		myWebPort = QVH_TestService::Field(myService.Must(R"({"op": "web_start"})"), "port");
	}

	LogCapture myLog;
	QVH_TestClock myClock;
	TestTempFolder myFolder;
	QVH_PCCCache* myCache = nullptr;
	PictureHeard myHeard;
	QVH_TestService myService;
	std::string myWebPort;
};
} // namespace

// Names are unsigned decimals ('/' between the parts), so an id above 2^31
// stays positive; a picture already on the disk is in the cache at once and
// the listeners hear of it before AddPCC returns; a removed listener hears
// nothing more.
TEST_F(QVH_PCCCacheTest, PicturesOnTheDiskAreFoundByTheirNames)
{
	Touch("001_000000004711_003.dds");
	Touch("000_004294967295_4000000000.dds");
	QVH_PCCCache::AddPCC(PictureRecord(4711, 3, 1, "http://127.0.0.1:9/clan.dds"));
	ASSERT_EQ(myHeard.myLines, (std::vector<std::string>{"1 4711 " + Picture("001_000000004711_003.dds")}));
	EXPECT_EQ(std::string(myCache->PrivGetInCache(4711, 1)), Picture("001_000000004711_003.dds"));
	EXPECT_EQ(myCache->PrivGetInCache(4711, 0), nullptr);
	QVH_PCCCache::RemoveContentReadyListener(&myHeard);
	QVH_PCCCache::AddPCC(PictureRecord(4294967295u, 4000000000u, 0, "http://127.0.0.1:9/me.dds"));
	EXPECT_EQ(myHeard.myLines.size(), 1u);
	EXPECT_EQ(std::string(myCache->PrivGetInCache(4294967295u, 0)), Picture("000_004294967295_4000000000.dds"));
	EXPECT_TRUE(myLog.Contains("found in cache"));
}

// Records of one id and type against the items there: the table's rows run
// in order on one cache.
TEST_F(QVH_PCCCacheTest, NewerRecordsReplaceOlderOnesAndOutdatedOnesAddNothing)
{
	struct Case
	{
		const char* myWhat;
		QVH_PCCProtocol::PCCInfo myRecord;
		std::vector<std::string> myItems; // "id/type/sequence/address" after the row
	};
	const Case cases[] = {
		{"a first record", PictureRecord(7, 3, 1, "http://h/a.dds"), {"7/1/3/http://h/a.dds"}},
		{"another type of the same id", PictureRecord(7, 3, 0, "http://h/p.dds"), {"7/1/3/http://h/a.dds", "7/0/3/http://h/p.dds"}},
		{"the same record again", PictureRecord(7, 3, 1, "http://h/a.dds"), {"7/1/3/http://h/a.dds", "7/0/3/http://h/p.dds"}},
		{"a newer picture purges the old", PictureRecord(7, 5, 1, "http://h/b.dds"), {"7/0/3/http://h/p.dds", "7/1/5/http://h/b.dds"}},
		{"an outdated record", PictureRecord(7, 3, 1, "http://h/a.dds"), {"7/0/3/http://h/p.dds", "7/1/5/http://h/b.dds"}},
		{"withdrawn: an empty address", PictureRecord(7, 5, 1, ""), {"7/0/3/http://h/p.dds", "7/1/5/"}},
	};
	for (const Case& c : cases)
	{
		QVH_PCCCache::AddPCC(c.myRecord);
		std::vector<std::string> items;
		for (s32 i = 0; i < myCache->GetItemCount(); ++i)
		{
			const QVH_PCCCache::CacheItem& item = myCache->GetItem(i);
			items.push_back(std::to_string(item.GetContentId()) + "/" + std::to_string(item.GetContentType()) + "/"
				+ std::to_string(item.GetSequenceNumber()) + "/" + item.GetAddress());
			EXPECT_TRUE(item.IsPending()) << c.myWhat;
		}
		EXPECT_EQ(items, c.myItems) << c.myWhat;
	}
	EXPECT_TRUE(myLog.Contains("PCC Got outdated data from DS"));
	EXPECT_TRUE(myLog.Contains("PCC removing revoked item"));
}

// Two pictures download one after the other; each lands under its name,
// the listeners hear of it, and a second session finds both unasked.
TEST_F(QVH_PCCCacheTest, PicturesDownloadOneAtATimeAndServeTheNextSession)
{
	StartWeb();
	(void)myService.Must(R"({"op": "picture_put", "path": "/clan.dds", "width": 16, "height": 8})");
	(void)myService.Must(R"({"op": "picture_put", "path": "/me.dds"})");
	QVH_PCCCache::AddPCC(PictureRecord(4711, 3, 1, Address("/clan.dds")));
	QVH_PCCCache::AddPCC(PictureRecord(1000, 1, 0, Address("/me.dds")));
	ASSERT_TRUE(Pump([this] { return myCache->GetItem(0).IsDownloading(); }));
	EXPECT_FALSE(myCache->GetItem(1).IsDownloading());
	ASSERT_TRUE(Pump([this] { return myHeard.myLines.size() == 2; })) << myLog.Joined();
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"1 4711 " + Picture("001_000000004711_003.dds"),
		"0 1000 " + Picture("000_000000001000_001.dds")}));
	EXPECT_EQ(Files(), (std::vector<std::string>{"000_000000001000_001.dds", "001_000000004711_003.dds"}));
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "web_requests"})"), "paths"), "/clan.dds /me.dds");

	QVH_PCCCache::Destroy();
	myHeard.myLines.clear();
	myCache = QVH_PCCCache::Create(myFolder.Path().c_str());
	ASSERT_TRUE(QVH_PCCCache::AddContentReadyListener(&myHeard));
	QVH_PCCCache::AddPCC(PictureRecord(4711, 3, 1, Address("/clan.dds")));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"1 4711 " + Picture("001_000000004711_003.dds")}));
	for (s32 i = 0; i < 4; ++i)
		(void)Pump([] { return true; });
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "web_requests"})"), "paths"), "/clan.dds /me.dds");
}

// What a download may meet: each leaves no file at all (neither the
// picture nor its partial file), the item goes at the next queue step, the
// listeners hear nothing, and the queue goes on with the next picture.
TEST_F(QVH_PCCCacheTest, FailedDownloadsLeaveNoFileAndTheQueueGoesOn)
{
	StartWeb();
	struct Case
	{
		const char* myWhat;
		const char* myPut; // fields of picture_put, "" for none (404)
		const char* myLine;
	};
	const Case cases[] = {
		{"no such picture", "", "Failed to fetch PCC file"},
		{"a cut transfer", R"("cut": 100)", "Failed to fetch PCC file"},
		{"a body of 2 MiB", R"("size": 2097152)", "is larger than 1048576 bytes"},
		{"a body just above 1 MiB", R"("size": 1048577)", "is larger than 1048576 bytes"},
		{"no DDS picture", R"("kind": "tga")", "is no readable picture"},
		{"a DDS header with its blocks cut off", R"("size": 140)", "is no readable picture"},
	};
	u32 id = 1;
	for (const Case& c : cases)
	{
		myLog.Clear();
		const std::string path = "/bad" + std::to_string(id) + ".dds";
		if (*c.myPut)
			(void)myService.Must(R"({"op": "picture_put", "path": ")" + path + "\", " + c.myPut + "}");
		QVH_PCCCache::AddPCC(PictureRecord(id, 1, 1, Address(path.c_str())));
		ASSERT_TRUE(Pump([this] { return myCache->GetItemCount() == 0; })) << c.myWhat << myLog.Joined();
		EXPECT_TRUE(myLog.Contains(c.myLine)) << c.myWhat << myLog.Joined();
		EXPECT_TRUE(myLog.Contains("PCC removing broken download")) << c.myWhat;
		EXPECT_EQ(Files(), std::vector<std::string>{}) << c.myWhat;
		++id;
	}
	EXPECT_TRUE(myHeard.myLines.empty());

	// A picture size exactly at the cap is taken.
	(void)myService.Must(R"({"op": "picture_put", "path": "/full.dds", "size": 1048576})");
	QVH_PCCCache::AddPCC(PictureRecord(99, 1, 1, Address("/full.dds")));
	ASSERT_TRUE(Pump([this] { return !myHeard.myLines.empty(); })) << myLog.Joined();
	EXPECT_EQ(Files(), std::vector<std::string>{"001_000000000099_001.dds"});
}

// A picture whose file cannot be made is broken at once, and the next one
// still downloads; a download cut by a newer record leaves no partial file.
TEST_F(QVH_PCCCacheTest, AFileThatCannotBeMadeDoesNotStopTheQueue)
{
	StartWeb();
	(void)myService.Must(R"({"op": "picture_put", "path": "/ok.dds"})");
	std::filesystem::create_directories(Picture("001_000000000005_001.dds.part"));
	QVH_PCCCache::AddPCC(PictureRecord(5, 1, 1, Address("/ok.dds")));
	QVH_PCCCache::AddPCC(PictureRecord(6, 1, 1, Address("/ok.dds")));
	ASSERT_TRUE(Pump([this] { return !myHeard.myLines.empty(); })) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("Cannot write"));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"1 6 " + Picture("001_000000000006_001.dds")}));
	EXPECT_EQ(myCache->GetItemCount(), 1);

	// Started, then purged by a newer picture before any byte is read.
	QVH_PCCCache::AddPCC(PictureRecord(8, 1, 1, Address("/ok.dds")));
	ASSERT_TRUE(Pump([this] { return myCache->GetItem(1).IsDownloading(); }));
	QVH_PCCCache::AddPCC(PictureRecord(8, 2, 1, ""));
	EXPECT_FALSE(std::filesystem::exists(Picture("001_000000000008_001.dds.part")));
	EXPECT_FALSE(std::filesystem::exists(Picture("001_000000000008_001.dds")));
}

// Teardown: pictures (and partial files) more than seven days old go;
// seven days exactly, a time in the future and other files stay.
TEST_F(QVH_PCCCacheTest, TeardownRemovesPicturesOlderThanSevenDays)
{
	Touch("001_000000000001_001.dds", 604801);
	Touch("001_000000000002_001.dds", 604800);
	Touch("001_000000000003_001.dds", -3600);
	Touch("001_000000000004_001.dds.part", 604801);
	Touch("notes.txt", 604801 * 2);
	std::filesystem::create_directories(Picture("old.dds"));
	QVH_PCCCache::Destroy();
	EXPECT_EQ(Files(), (std::vector<std::string>{"001_000000000002_001.dds", "001_000000000003_001.dds", "notes.txt", "old.dds"}));
	EXPECT_EQ(myLog.CountContaining("deleting old PCC file"), 2);
	myCache = nullptr;
}

// Without a cache nothing is kept and no listener is taken.
TEST(QVH_PCCCacheAbsentTest, RecordsAndListenersNeedTheCache)
{
	PictureHeard heard;
	QVH_PCCCache::AddPCC(PictureRecord(1, 1, 1, "http://h/a.dds"));
	EXPECT_FALSE(QVH_PCCCache::AddContentReadyListener(&heard));
	QVH_PCCCache::Update();
	EXPECT_EQ(QVH_PCCCache::GetInstance(), nullptr);
}

TEST(QVH_PCCServiceTest, APictureAskedForArrivesThroughTheServiceAndItsWebHost)
{
	QVH_Test::BareValues bare;
	LogCapture log;
	QVH_TestService service;
	ASSERT_TRUE(service.IsRunning());
	QVH_TestClock clock;
	QVH_Clock::Set(&clock);
	TestTempFolder folder;
	QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
	const QVH_OnlineSettings saved = settings;
	settings.myPrimaryHost.Assign("127.0.0.1");
	settings.myPort = service.GetPort();
	(void)QVH_OnlineOptions::Create();
	QVH_MasterConnection* connection = QVH_MasterConnection::GetInstance();
	connection->Start();
	const auto pump = [&](const std::function<bool()>& aDone) {
		return QVH_TestService::PumpUntil(
			[&] {
				clock.myMilliseconds += QVH_PCCCache::UPDATE_INTERVAL_MS;
				EXPECT_TRUE(connection->Update());
			},
			aDone);
	};
	ASSERT_TRUE(pump([&] { return connection->IsConnected(); }));
	service.Must(R"({"op": "wait_client"})");
	QVH_Profile own;
	own.myName.Assign(u"Me");
	own.myProfileId = 1000;
	QVH_Messaging* messaging = QVH_Messaging::Create(connection->GetOutgoingMessage(), &own);
	ASSERT_NE(messaging, nullptr);
	ASSERT_NE(QVH_PCCCache::Create(folder.Path().c_str()), nullptr);

	const std::string port = QVH_TestService::Field(service.Must(R"({"op": "web_start"})"), "port");
	(void)service.Must(R"({"op": "picture_put", "path": "/clans/4711.dds", "width": 32, "height": 32})");
	(void)service.Must(R"({"op": "pcc_record", "id": 4711, "type": 1, "sequence": 3, "address": "http://127.0.0.1:)" + port
		+ R"(/clans/4711.dds"})");
	PictureHeard heard;
	ASSERT_TRUE(QVH_PCCCache::AddContentReadyListener(&heard));
	messaging->RequestPCC(1, 4711);
	// A picture the service knows nothing of gets an empty list.
	messaging->RequestPCC(0, 1000);
	const std::string picture = folder.Path() + "/pcc/001_000000004711_003.dds";
	ASSERT_TRUE(pump([&] { return !heard.myLines.empty(); })) << log.Joined();
	EXPECT_EQ(heard.myLines, std::vector<std::string>{"1 4711 " + picture});
	EXPECT_TRUE(std::filesystem::exists(picture));
	EXPECT_EQ(std::string(QVH_PCCCache::GetInstance()->PrivGetInCache(4711, 1)), picture);
	EXPECT_EQ(QVH_PCCCache::GetInstance()->GetItemCount(), 1);
	EXPECT_EQ(QVH_TestService::Field(service.Must(R"({"op": "pcc_requests"})"), "requests"), "4711:1 1000:0");
	EXPECT_FALSE(log.Contains("Failed to parse PCC response from server"));

	QVH_PCCCache::RemoveContentReadyListener(&heard);
	QVH_PCCCache::Destroy();
	QVH_Messaging::Destroy();
	QVH_MasterConnection::DeleteInstance();
	QVH_OnlineOptions::Destroy();
	settings = saved;
	QVH_Clock::Set(nullptr);
}
