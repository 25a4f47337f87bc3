// The server banner downloader: the extension and name of an address, the
// seven days a banner is reused, and the downloads from the test service's
// web host (tools/onlinesvc, pictures.py) with their faults.
#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QC_Md5.h"
#include "QVH_ServerBannerDownloader.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utime.h>
#include <vector>

namespace
{
class BannerHeard : public QVH_ServerBannerDownloader::Callback
{
public:
	void ReceiveBanner(u32 aStatus, const char* aFileName) override
	{
		myResults.push_back(std::to_string(aStatus) + " " + (aFileName ? aFileName : "(null)"));
	}
	std::vector<std::string> myResults;
};

std::string Md5Of(const std::string& aText)
{
	char digits[QC_MD5_TEXT_SIZE];
	QC_Md5(aText.data(), aText.size(), digits);
	return digits;
}

class QVH_ServerBannerDownloaderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QVH_Clock::Set(&myClock);
		ASSERT_TRUE(QC_ImageFactory::Create());
		myRequester = QN_NetRequester::Create();
		myDownloader = QVH_ServerBannerDownloader::GetInstance();
		ASSERT_NE(myDownloader, nullptr);
		myBanners = myFolder.Path() + "/banners/";
		myDownloader->SetFolder(myBanners.c_str());
	}
	void TearDown() override
	{
		QVH_ServerBannerDownloader::DestroyInstance();
		QN_NetRequester::Destroy();
		QC_ImageFactory::Destroy();
		QVH_Clock::Set(nullptr);
	}

	std::vector<std::string> Files() const
	{
		std::vector<std::string> names;
		std::error_code ignored;
		for (const auto& entry : std::filesystem::directory_iterator(myBanners, ignored))
			names.push_back(entry.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	}
	std::string Address(const std::string& aPath) const { return "http://127.0.0.1:" + myWebPort + aPath; }
	void StartWeb()
	{
		ASSERT_TRUE(myService.IsRunning());
		myWebPort = QVH_TestService::Field(myService.Must(R"({"op": "web_start"})"), "port");
	}
	// The requester's updates until a result arrives.
	bool WaitForResult(const BannerHeard& aHeard)
	{
		return QVH_TestService::PumpUntil([this] { (void)QN_NetRequester::Update(myRequester); },
			[&] { return !aHeard.myResults.empty(); });
	}

	LogCapture myLog;
	QVH_TestClock myClock;
	TestTempFolder myFolder;
	std::string myBanners;
	QVH_ServerBannerDownloader* myDownloader = nullptr;
	QN_NetRequester* myRequester = nullptr;
	QVH_TestService myService;
	std::string myWebPort;
	BannerHeard myHeard;
};
} // namespace

// The extension comes from the last path segment, before any query or
// fragment: one to five letters and digits after its last dot, else none.
TEST(QVH_ServerBannerExtensionTest, TheExtensionIsTheLastSegmentsLettersAfterItsDot)
{
	struct Case
	{
		const char* myAddress;
		const char* myExtension;
	};
	const Case cases[] = {
		{"http://h/banner.png", "png"},
		{"http://h/banners/v2.1/banner.TGA", "TGA"},
		{"http://h/b.tga?size=1.png", "tga"},
		{"http://h/b.dds#part.png", "dds"},
		{"http://h/banner?a.b/c", ""},
		{"http://h.example/banner", ""},
		{"http://h/a.b/c", ""},
		{"http://h/b.", ""},
		{"http://h/b.jpeg2", "jpeg2"},
		{"http://h/b.jpeg20", ""},
		{"http://h/b.p-g", ""},
		{"http://h/b.p%2e", ""},
		{"", ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(QVH_ServerBannerDownloader::GetAddressExtension(c.myAddress), c.myExtension) << c.myAddress;
	EXPECT_EQ(QVH_ServerBannerDownloader::GetAddressExtension(nullptr), "");
}

// A banner is fetched once, decoded, named after the address's digest and
// reused unasked for seven days; at seven days and a second it is fetched
// again.
TEST_F(QVH_ServerBannerDownloaderTest, ABannerIsDownloadedOnceAndReusedForSevenDays)
{
	StartWeb();
	(void)myService.Must(R"({"op": "picture_put", "path": "/banner.tga", "kind": "tga", "width": 64, "height": 16})");
	const std::string address = Address("/banner.tga");
	const std::string name = myBanners + Md5Of(address) + ".tga";
	myDownloader->Start(address.c_str(), &myHeard);
	EXPECT_TRUE(myDownloader->IsDownloading());
	ASSERT_TRUE(WaitForResult(myHeard)) << myLog.Joined();
	EXPECT_EQ(myHeard.myResults, std::vector<std::string>{"0 " + name});
	EXPECT_EQ(Files(), std::vector<std::string>{Md5Of(address) + ".tga"});
	EXPECT_FALSE(myDownloader->IsDownloading());

	struct Case
	{
		s64 myAgeSeconds;
		bool myFetchedFlag;
	};
	const Case cases[] = {{3600, false}, {604800, false}, {604801, true}};
	for (const Case& c : cases)
	{
		utimbuf times;
		times.actime = times.modtime = time_t(myClock.mySeconds - c.myAgeSeconds);
		ASSERT_EQ(utime(name.c_str(), &times), 0);
		myHeard.myResults.clear();
		myDownloader->Start(address.c_str(), &myHeard);
		EXPECT_EQ(myDownloader->IsDownloading(), c.myFetchedFlag) << c.myAgeSeconds;
		if (c.myFetchedFlag)
		{
			ASSERT_TRUE(WaitForResult(myHeard)) << myLog.Joined();
		}
		EXPECT_EQ(myHeard.myResults, std::vector<std::string>{"0 " + name}) << c.myAgeSeconds;
	}
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "web_requests"})"), "paths"), "/banner.tga /banner.tga");
}

// Every failure reports status 1 with an empty name and leaves no file:
// a stale banner that cannot be fetched again goes too.
TEST_F(QVH_ServerBannerDownloaderTest, AFailedBannerReportsStatusOneAndLeavesNoFile)
{
	StartWeb();
	struct Case
	{
		const char* myWhat;
		const char* myPut; // fields of picture_put, "" for none (404)
	};
	const Case cases[] = {
		{"no such banner", ""},
		{"a cut transfer", R"("kind": "tga", "cut": 30)"},
		{"a body of 2 MiB and a byte", R"("kind": "tga", "size": 2097153)"},
		{"no picture of its extension", R"("kind": "dds")"},
		{"a picture cut short", R"("kind": "tga", "width": 64, "height": 64, "size": 100)"},
	};
	s32 index = 0;
	for (const Case& c : cases)
	{
		const std::string path = "/bad" + std::to_string(index++) + ".tga";
		if (*c.myPut)
			(void)myService.Must(R"({"op": "picture_put", "path": ")" + path + "\", " + c.myPut + "}");
		const std::string address = Address(path);
		// An old banner of the address is there.
		std::filesystem::create_directories(myBanners);
		const std::string stale = myBanners + Md5Of(address) + ".tga";
		TestTempFolder::Write(stale, "old");
		utimbuf times;
		times.actime = times.modtime = time_t(myClock.mySeconds - 604801);
		ASSERT_EQ(utime(stale.c_str(), &times), 0);
		myHeard.myResults.clear();
		myDownloader->Start(address.c_str(), &myHeard);
		ASSERT_TRUE(WaitForResult(myHeard)) << c.myWhat << myLog.Joined();
		EXPECT_EQ(myHeard.myResults, std::vector<std::string>{"1 "}) << c.myWhat;
		EXPECT_EQ(Files(), std::vector<std::string>{}) << c.myWhat;
	}

	// A body of exactly 2 MiB that decodes is taken.
	(void)myService.Must(R"({"op": "picture_put", "path": "/full.tga", "kind": "tga", "size": 2097152})");
	myHeard.myResults.clear();
	myDownloader->Start(Address("/full.tga").c_str(), &myHeard);
	ASSERT_TRUE(WaitForResult(myHeard)) << myLog.Joined();
	EXPECT_EQ(myHeard.myResults, std::vector<std::string>{"0 " + myBanners + Md5Of(Address("/full.tga")) + ".tga"});
}

// An address without an extension starts and reports nothing; a file that
// cannot be made fails at once; a second start cancels the first, whose
// callback hears nothing; a forgotten callback hears nothing.
TEST_F(QVH_ServerBannerDownloaderTest, StartsThatEndAtOnceOrReplaceEachOther)
{
	StartWeb();
	myDownloader->Start(Address("/banner?a.b/c").c_str(), &myHeard);
	EXPECT_FALSE(myDownloader->IsDownloading());
	EXPECT_TRUE(myHeard.myResults.empty());
	EXPECT_EQ(Files(), std::vector<std::string>{});

	// The banner folder is a file.
	const std::string blocked = myFolder.File("blocked");
	TestTempFolder::Write(blocked, "x");
	myDownloader->SetFolder((blocked + "/").c_str());
	myDownloader->Start(Address("/banner.tga").c_str(), &myHeard);
	EXPECT_EQ(myHeard.myResults, std::vector<std::string>{"1 "});
	EXPECT_FALSE(myDownloader->IsDownloading());
	myDownloader->SetFolder(myBanners.c_str());

	(void)myService.Must(R"({"op": "picture_put", "path": "/second.tga", "kind": "tga"})");
	BannerHeard first;
	BannerHeard second;
	myDownloader->Start(Address("/first.tga").c_str(), &first);
	ASSERT_TRUE(myDownloader->IsDownloading());
	myDownloader->Start(Address("/second.tga").c_str(), &second);
	ASSERT_TRUE(WaitForResult(second)) << myLog.Joined();
	EXPECT_TRUE(first.myResults.empty());
	EXPECT_EQ(second.myResults, std::vector<std::string>{"0 " + myBanners + Md5Of(Address("/second.tga")) + ".tga"});
	EXPECT_EQ(Files(), std::vector<std::string>{Md5Of(Address("/second.tga")) + ".tga"});

	BannerHeard gone;
	(void)myService.Must(R"({"op": "picture_put", "path": "/third.tga", "kind": "tga"})");
	myDownloader->Start(Address("/third.tga").c_str(), &gone);
	myDownloader->Forget(&gone);
	myDownloader->Start(Address("/second.tga").c_str(), &second);
	EXPECT_TRUE(gone.myResults.empty());
}

// The name stays within 511 characters: a folder of 480 leaves room for 31
// of the digits and no extension.
TEST_F(QVH_ServerBannerDownloaderTest, ALongFolderCutsTheNameTo511Characters)
{
	std::string folder = myFolder.Path() + "/";
	while (folder.size() < 480)
		folder += "d";
	folder.resize(479);
	folder += "/";
	myDownloader->SetFolder(folder.c_str());
	const std::string address = "http://127.0.0.1:9/banner.png";
	myDownloader->Start(address.c_str(), &myHeard);
	EXPECT_EQ(myDownloader->GetLocalFileName(), folder + Md5Of(address).substr(0, 31));
}
