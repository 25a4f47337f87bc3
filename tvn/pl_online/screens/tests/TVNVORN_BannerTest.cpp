// The banner manager and the banner strip against the test service's web
// host (tools/onlinesvc, its downloads), with the messaging service on an
// outgoing message of its own and the online clock in the test's hand: the
// pictures downloaded and proven by their digest, rotated, refused and
// downloaded again, the history read back, and the strip's cadence.
#include "TVNVORN_BannerManager.h"
#include "TVNVORN_BannerScreenHandler.h"
#include "TVNVORN_IBannerListener.h"
#include "TVNVORN_OnlineGuiSource.h"

#include "LogCapture.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_TestSupport.h"
#include "QN_NetRequester.h"
#include "QVH_Banner.h"
#include "QVH_BannerAnswer.h"
#include "QVH_BannerList.h"
#include "QVH_CryptoHash.h"
#include "QVH_Messaging.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "QVH_Tiger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	constexpr u16 MSG_REQUEST_BANNER_LIST = 72;
	constexpr u16 MSG_REQUEST_BANNER = 74;
	constexpr u16 MSG_BANNER_SHOWN = 76;

	std::string locHex(const std::string& aBytes)
	{
		static const char digits[] = "0123456789abcdef";
		std::string hex;
		for (const unsigned char byte : aBytes)
		{
			hex.push_back(digits[byte >> 4]);
			hex.push_back(digits[byte & 15]);
		}
		return hex;
	}
	u64 locIdOf(const std::string& aBytes)
	{
		const QVH_CryptoHash digest = QVH_Tiger::Hash(aBytes.data(), u32(aBytes.size()));
		return u64(digest.GetWord(0)) | u64(digest.GetWord(1)) << 32;
	}

	struct BannerHeard : TVNVORN_IBannerListener
	{
		void BannerReady(const char* aPath) override { myPaths.push_back(aPath); }
		std::vector<std::string> myPaths;
	};

	// A message the manager sent: its number and the banner id or key.
	struct BannerSent
	{
		u16 myNumber;
		u64 myValue;
		bool operator==(const BannerSent& anOther) const { return myNumber == anOther.myNumber && myValue == anOther.myValue; }
	};

	class TVNVORN_BannerTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			QVH_Clock::Set(&myClock);
			myFolder = myFixture.myFolder.Path() + "/banners";
			TVNVORN_BannerManager::SetCacheFolder(myFolder.c_str());
			myPort = QVH_TestService::Field(myService.Must(R"({"op": "web_start"})"), "port");
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			ASSERT_NE(myMessaging, nullptr);
			myOutgoing.Clear();
			myRequester = QN_NetRequester::Create();
		}
		void TearDown() override
		{
			TVNVORN_BannerManager::Destroy();
			TVNVORN_BannerManager::SetCacheFolder(nullptr);
			QN_NetRequester::Destroy();
			QVH_Messaging::Destroy();
			QVH_Clock::Set(nullptr);
		}
		// A picture on the web host; its address.
		std::string Serve(const std::string& aPath, const std::string& aBytes)
		{
			(void)myService.Must(R"({"op": "download_file", "path": ")" + aPath + R"(", "hex": ")" + locHex(aBytes) + "\"}");
			return "http://127.0.0.1:" + myPort + aPath;
		}
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil([this] { (void)QN_NetRequester::Update(myRequester); }, aDone);
		}
		// The manager's work, 5 s of the clock later each time.
		bool Work(TVNVORN_BannerManager& aManager)
		{
			myClock.myMilliseconds += TVNVORN_BannerManager::WORK_INTERVAL_MS;
			return aManager.Update();
		}
		std::vector<BannerSent> TakeSent()
		{
			const std::vector<u8> bytes = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myOutgoing));
			myOutgoing.Clear();
			std::vector<BannerSent> sent;
			size_t at = 0;
			auto u = [&bytes](size_t anAt, int aCount) {
				u64 value = 0;
				for (int index = aCount - 1; index >= 0; --index)
					value = value << 8 | bytes[anAt + size_t(index)];
				return value;
			};
			while (at + 2 <= bytes.size())
			{
				const u16 number = u16(u(at, 2));
				if (number == MSG_REQUEST_BANNER_LIST && at + 10 <= bytes.size())
					sent.push_back({number, u(at + 2, 4)}), at += 10;
				else if (number == MSG_REQUEST_BANNER && at + 14 <= bytes.size())
					sent.push_back({number, u(at + 2, 8)}), at += 14;
				else if (number == MSG_BANNER_SHOWN && at + 15 <= bytes.size())
					sent.push_back({number, u(at + 2, 8)}), at += 15;
				else
				{
					ADD_FAILURE() << "unexpected message " << number;
					break;
				}
			}
			return sent;
		}
		void List(TVNVORN_BannerManager& aManager, u32 aKey, const std::vector<std::pair<std::string, u64>>& anItems, u8 aKind)
		{
			QVH_BannerList list;
			list.myKey = aKey;
			for (const auto& [address, id] : anItems)
			{
				QVH_BannerList::Item item;
				item.myAddress.Assign(address.c_str());
				item.myBannerId = id;
				item.myKind = aKind;
				(void)list.myItems.Add(item);
			}
			aManager.ReceiveBannerList(list);
		}
		void Answer(TVNVORN_BannerManager& aManager, u64 anId, u8 aFlags)
		{
			QVH_BannerAnswer answer;
			answer.myBannerId = anId;
			answer.myFlags = aFlags;
			aManager.ReceiveBannerAnswer(answer);
		}

		QVH_Test::BareValues myBare;
		QVH_TestService myService;
		QG_FixtureFolder myFixture;
		QVH_TestClock myClock;
		LogCapture myLog;
		QN_WriteMessage myOutgoing{4096};
		QVH_Profile myOwn = QVH_Test::MakeProfile(u"Me", 1000, 0, 1, 0, 0);
		QVH_Messaging* myMessaging = nullptr;
		QN_NetRequester* myRequester = nullptr;
		std::string myFolder;
		std::string myPort;
	};
} // namespace

// Two rotation banners of one key: the strip asks at its activation, the
// service's word lets the proven picture through, and the next one comes
// an interval later on the clock; the two take turns.
TEST_F(TVNVORN_BannerTest, TwoBannersTakeTurnsOnTheClock)
{
	const std::string first = "DDS first banner picture", second = "DDS second banner picture, longer";
	const u64 firstId = locIdOf(first), secondId = locIdOf(second);
	TVNVORN_BannerManager* manager = TVNVORN_BannerManager::Create();
	QG_Manager guis(myFactory);
	ASSERT_TRUE(myFixture.CompileSource("options", TVNVORN_OnlineGuiSource("online_options.zadiv")));
	ASSERT_TRUE(guis.LoadScript("options.ice", false));
	TVNVORN_BannerScreenHandler strip(&guis);
	List(*manager, 5, {{Serve("/banners/a.dds", first), firstId}, {Serve("/banners/b.dds", second), secondId}}, 0);
	ASSERT_TRUE(guis.ActivateGui(strip.GetGuiId(), QG_Event::NoGuiId()));

	// The activation asks at once: the first banner, downloaded and proven.
	ASSERT_TRUE(strip.Update());
	EXPECT_EQ(TakeSent(), (std::vector<BannerSent>{{MSG_BANNER_SHOWN, firstId}}));
	ASSERT_TRUE(Pump([manager] { return manager->GetEntries().back().myCachedFlag || manager->GetEntries()[0].myCachedFlag; }));
	BannerHeard heard;
	Answer(*manager, firstId, QVH_BannerAnswer::MAY_SHOW);
	EXPECT_EQ(strip.GetInterval(), TVNVORN_BannerManager::DEFAULT_ROTATION_MS);

	// 59 s on: nothing; 60 s on: the second banner.
	for (u32 step = 0; step < 59; ++step)
	{
		myClock.myMilliseconds += 1000;
		ASSERT_TRUE(strip.Update());
	}
	EXPECT_TRUE(TakeSent().empty());
	myClock.myMilliseconds += 1000;
	ASSERT_TRUE(strip.Update());
	EXPECT_EQ(TakeSent(), (std::vector<BannerSent>{{MSG_BANNER_SHOWN, secondId}}));
	ASSERT_TRUE(Pump([manager] {
		for (const TVNVORN_BannerManager::Entry& entry : manager->GetEntries())
			if (!entry.myCachedFlag)
				return false;
		return true;
	}));
	myClock.myMilliseconds += 60000;
	ASSERT_TRUE(strip.Update());
	EXPECT_EQ(TakeSent(), (std::vector<BannerSent>{{MSG_BANNER_SHOWN, firstId}}));

	// The picture reaches a listener once the service agreed, as the path
	// built from the id.
	manager->PickBanner(&heard);
	EXPECT_EQ(TakeSent(), (std::vector<BannerSent>{{MSG_BANNER_SHOWN, secondId}}));
	EXPECT_TRUE(heard.myPaths.empty());
	Answer(*manager, secondId, QVH_BannerAnswer::MAY_SHOW);
	EXPECT_EQ(heard.myPaths, std::vector<std::string>{myFolder + "/" + TVNVORN_BannerManager::FileNameOf(secondId)});

	// A deactivated strip drops what comes later.
	ASSERT_TRUE(guis.DeactivateGui(strip.GetGuiId()));
	Answer(*manager, firstId, QVH_BannerAnswer::MAY_SHOW | 0x05);
	EXPECT_EQ(strip.GetInterval(), TVNVORN_BannerManager::DEFAULT_ROTATION_MS);
}

// The service's word on the interval: the low seven bits are minutes.
TEST_F(TVNVORN_BannerTest, TheAnswerSetsTheRotationInterval)
{
	struct Case
	{
		u8 myFlags;
		u32 myInterval;
	};
	const Case cases[] = {{0x05, 300000}, {0x80, 60000}, {0x81, 60000}, {0x7F, 127 * 60000}};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(int(test.myFlags));
		TVNVORN_BannerManager* manager = TVNVORN_BannerManager::Create();
		Answer(*manager, 1, test.myFlags);
		EXPECT_EQ(manager->GetRotationInterval(), test.myInterval);
		TVNVORN_BannerManager::Destroy();
	}
}

// A picture whose digest does not begin with its id is deleted and the
// banner dropped; one that went bad in the cache is downloaded again; one
// larger than 4 MiB is refused.
TEST_F(TVNVORN_BannerTest, APictureThatIsNotItsIdIsDownloadedAgain)
{
	const std::string picture = "DDS the right picture";
	const u64 id = locIdOf(picture);
	TVNVORN_BannerManager* manager = TVNVORN_BannerManager::Create();
	List(*manager, 7, {{Serve("/banners/wrong.dds", "DDS another picture"), id}}, 0);
	ASSERT_TRUE(Work(*manager));
	ASSERT_TRUE(Pump([manager] { return manager->GetEntries().empty(); }));
	EXPECT_FALSE(std::filesystem::exists(myFolder + "/" + TVNVORN_BannerManager::FileNameOf(id)));

	List(*manager, 7, {{Serve("/banners/right.dds", picture), id}}, 0);
	ASSERT_TRUE(Work(*manager));
	ASSERT_TRUE(Pump([manager] { return !manager->GetEntries().empty() && manager->GetEntries()[0].myCachedFlag; }));
	const std::string path = myFolder + "/" + TVNVORN_BannerManager::FileNameOf(id);
	std::ofstream(path, std::ios::binary) << "DDS spoiled on disk";
	// The shown banner's proof fails: not delivered, and the next work
	// downloads it again.
	BannerHeard heard;
	manager->PickBanner(&heard);
	Answer(*manager, id, QVH_BannerAnswer::MAY_SHOW);
	EXPECT_TRUE(heard.myPaths.empty());
	ASSERT_FALSE(manager->GetEntries()[0].myCachedFlag);
	(void)TakeSent();
	ASSERT_TRUE(Work(*manager));
	ASSERT_TRUE(Pump([manager] { return manager->GetEntries()[0].myCachedFlag; }));
	std::ifstream file(path, std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), picture);

	const std::string large(size_t(TVNVORN_BannerManager::MAX_PICTURE_BYTES) + 1, 'x');
	const u64 largeId = locIdOf(large);
	const std::string largeFile = myFixture.myFolder.Path() + "/large.dds";
	std::ofstream(largeFile, std::ios::binary) << large;
	(void)myService.Must(R"({"op": "download_file", "path": "/banners/large.dds", "file": ")" + largeFile + "\"}");
	List(*manager, 7, {{"http://127.0.0.1:" + myPort + "/banners/large.dds", largeId}}, 0);
	ASSERT_TRUE(Work(*manager));
	ASSERT_TRUE(Pump([manager] { return manager->GetEntries().size() == 1; }));
	EXPECT_FALSE(std::filesystem::exists(myFolder + "/" + TVNVORN_BannerManager::FileNameOf(largeId)));
}

// The history keeps ids, counts, keys and kinds; a banner known only from
// it is asked of the service (74) and leaves the list; reading stops at a
// name longer than 32 bytes, and the stored name never makes a path.
TEST_F(TVNVORN_BannerTest, TheHistoryIsReadBackAndItsNamesAreNotTrusted)
{
	auto record = [](u64 anId, u32 aCount, u32 aKey, u8 aKind, const std::string& aName) {
		std::string bytes;
		for (int at = 0; at < 8; ++at)
			bytes.push_back(char(anId >> (8 * at)));
		for (u32 value : {aCount, aKey})
			for (int at = 0; at < 4; ++at)
				bytes.push_back(char(value >> (8 * at)));
		bytes.push_back(char(aKind));
		bytes.push_back(char(aName.size()));
		return bytes + aName;
	};
	std::filesystem::create_directories(myFolder);
	std::ofstream(myFolder + "/history.dat", std::ios::binary)
		<< record(0x11, 3, 5, 0, std::string("../../victim.txt").append(16, '\0'))
		<< record(0x11, 9, 5, 0, std::string(32, '\0')) << record(0x22, 1, 6, 1, std::string(32, 'n'))
		<< record(0x33, 1, 6, 1, std::string(33, 'n')) << record(0x44, 1, 6, 1, std::string(32, 'n'));
	std::ofstream(myFixture.myFolder.Path() + "/victim.txt") << "kept";
	TVNVORN_BannerManager* manager = TVNVORN_BannerManager::Create();
	ASSERT_EQ(manager->GetEntries().size(), 2u);
	EXPECT_EQ(manager->GetEntries()[0].myBannerId, 0x11u);
	EXPECT_EQ(manager->GetEntries()[0].myShownCount, 9u);
	EXPECT_EQ(manager->GetEntries()[1].myKind, 1);
	EXPECT_EQ(manager->PathOf(manager->GetEntries()[0]), myFolder + "/0000000000000011.dds");

	ASSERT_TRUE(Work(*manager));
	EXPECT_TRUE(manager->GetEntries().empty());
	EXPECT_EQ(TakeSent(), (std::vector<BannerSent>{{MSG_REQUEST_BANNER, 0x11}, {MSG_REQUEST_BANNER, 0x22}}));
	EXPECT_TRUE(std::filesystem::exists(myFixture.myFolder.Path() + "/victim.txt"));

	// Two works 4 s apart do the work once.
	QVH_Banner banner;
	banner.myBannerId = 0x55;
	banner.myKey = 6;
	manager->ReceiveBanner(banner);
	myClock.myMilliseconds += 4000;
	ASSERT_TRUE(manager->Update());
	EXPECT_TRUE(TakeSent().empty());
}
