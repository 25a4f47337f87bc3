/*
 * Exercises the launcher dialog's news and logo downloads together with its host-name check, and
 * asserts what the dialog shows afterwards. One test plays the requester and feeds a news task by
 * hand; the others compile a data file, open a dialog through one helper, then tick it until its
 * timer stops or close it early. Two tests swap the static resolver hook, so they hold the
 * callback and choose when, and on which thread, the report comes. That hook and the requester's
 * limits are process-wide, and the base fixture's TearDown puts both back.
 */
#include "TVN_LauncherTestSupport.h"

#include "QC_Image.h"

#include <memory>
#include <thread>

namespace
{
	class TVN_LauncherDownloadsTest : public TVN_LauncherTestBase
	{
	protected:
		void SetUp() override
		{
			TVN_LauncherTestBase::SetUp();
			// The server is started once for the suite, so its result is looked at here before
			// each test. A fatal failure in SetUp keeps the test body from running.
			ASSERT_TRUE(ourServerFlag) << "the local HTTP server did not start";
		}
		std::unique_ptr<TVN_Launcher> Open(const TVN_LauncherFixtureData& aData)
		{
			// The data is compiled before the dialog initialises, so the dialog opens on the data
			// of this call. An ASSERT that fails inside WriteData leaves only WriteData: the test
			// is marked failed, but Open goes on.
			WriteData(aData);
			std::unique_ptr<TVN_Launcher> launcher = std::make_unique<TVN_Launcher>();
			launcher->InitDialog();
			return launcher;
		}
		// The address of a loopback port where nothing listens.
		static std::string ClosedServer()
		{
			u16 port = 0;
			// The call fills in the port it listened on, and closing the descriptor at once leaves
			// a port number that refuses connections.
			close(QN_Test::ListenLoopback(port));
			return "http://127.0.0.1:" + std::to_string(port);
		}
	};
}

TEST_F(TVN_LauncherDownloadsTest, NewsTextKeepsACharacterSplitBetweenPiecesAndEndsAtANul)
{
	const std::u16string hello = u"Hello\nWorld";
	const std::string helloBytes(reinterpret_cast<const char*>(hello.data()), hello.size() * 2);
	// The length is given because the literal holds NULs and would otherwise end after "H". As
	// little-endian UTF-16 the bytes are H, i, NUL, x; the pieces of 3 and 5 cut the "i" in half,
	// and the "x" must not be shown.
	const std::string withNul("H\0i\0\0\0x\0", 8);
	const struct
	{
		const char* myName;
		std::string myBytes;
		// The sizes add up to the length of myBytes: 11 characters are 22 bytes, and 3 + 5 + 1 +
		// 13 = 22. An odd size leaves half a character for the next piece to finish.
		std::vector<size_t> myPieces;
		// The shown text starts with a line break even when nothing arrived, and a lone \n becomes
		// \r\n.
		const char16_t* myShown;
	} cases[] = {
		{"whole", helloBytes, {helloBytes.size()}, u"\r\nHello\r\nWorld"},
		{"byte by byte", helloBytes, std::vector<size_t>(helloBytes.size(), 1), u"\r\nHello\r\nWorld"},
		{"odd pieces", helloBytes, {3, 5, 1, 13}, u"\r\nHello\r\nWorld"},
		{"nothing", "", {}, u"\r\n"},
		{"a NUL ends it", withNul, {3, 5}, u"\r\nHi"},
	};
	WriteData(TVN_LauncherFixtureData());
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		TVN_Launcher launcher;
		TVN_DownloadNewsTask task(&launcher, "");
		size_t at = 0;
		for (size_t piece : c.myPieces)
		{
			EXPECT_TRUE(task.ReceiveData(c.myBytes.data() + at, s32(piece), -1));
			at += piece;
		}
		task.RequestComplete();
		EXPECT_TRUE(task.IsDone());
		EXPECT_EQ(launcher.GetNewsBoxText(), c.myShown);
		EXPECT_EQ(launcher.GetStoredNews(), c.myShown);
	}
}

// Under Xvfb or not, the whole dialog once the local server's news and logo
// have arrived: golden "launcher_downloaded".
TEST_F(TVN_LauncherDownloadsTest, TheNewsAndTheLogoArriveAndTheLinkButtonsShow)
{
	std::unique_ptr<TVN_Launcher> launcher = Open(TVN_LauncherFixtureData());
	ASSERT_TRUE(TickUntilStopped(*launcher));
	EXPECT_EQ(launcher->GetHostState(), TVN_Launcher::HOST_RESOLVED);
	EXPECT_EQ(launcher->GetNewsBoxText(), u"\r\nHello");
	const TVN_LauncherButton* logo = launcher->FindButtonById(TVN_Launcher::ID_LOGO);
	EXPECT_EQ(logo->myState, TVN_LauncherButton::STATE_NORMAL);
	ASSERT_NE(logo->myNormal, nullptr);
	EXPECT_EQ(logo->myNormal->myWidth, 500);
	// One picture serves both states, so the pointers themselves are equal.
	EXPECT_EQ(logo->myNormal, logo->myHover);
	for (s32 id : {TVN_Launcher::ID_SUPPORT, TVN_Launcher::ID_VISIT_FORUMS})
		EXPECT_EQ(launcher->FindButtonById(id)->myState, TVN_LauncherButton::STATE_NORMAL);
	// The logo was written inside the user's folder.
	EXPECT_TRUE(std::filesystem::exists(myHome + "/Documents/Torvane/Downloaded/button/button.tga"));

	std::unique_ptr<QC_Image, void (*)(QC_Image*)> canvas(
		TVN_Launcher::CreateCanvas(), [](QC_Image* anImage) { QC_Image::Delete(anImage); });
	ASSERT_NE(canvas, nullptr);
	launcher->Paint(*canvas);
	SaveForGolden(*canvas, "launcher_downloaded");
	// The logo's yellow at the banner's top-left, the background in the
	// dialog's top-left corner.
	u8 pixel[3];
	Pixel(*canvas, logo->myRect.myX + 2, logo->myRect.myY + 2, pixel);
	EXPECT_EQ(std::vector<u8>(pixel, pixel + 3), (std::vector<u8>{240, 210, 40}));
	Pixel(*canvas, 0, 0, pixel);
	EXPECT_EQ(std::vector<u8>(pixel, pixel + 3), (std::vector<u8>{0, 0, 96}));
}

TEST_F(TVN_LauncherDownloadsTest, FailedOrHostileDownloadsLeaveTheFallbacks)
{
	const std::string closed = ClosedServer();
	u16 stallPort = 0;
	// Accepts connections (the kernel does) and never answers.
	const int stalling = QN_Test::ListenLoopback(stallPort);
	const std::string stalled = "http://127.0.0.1:" + std::to_string(stallPort);
	// The offline text is expected only where the host name is unknown as well. With a host that
	// resolves, news that fails leaves the downloading text standing.
	const char16_t* offline = u"The news could not be reached.";
	const char16_t* downloading = u"Downloading the news...";
	const struct
	{
		const char* myName;
		std::string myServer;
		std::string myWebHost;
		std::string myNews;
		std::string myLogo;
		const char16_t* myShown;
		bool myLogoFlag;
	} cases[] = {
		{"server down, host resolves", closed, "127.0.0.1", "news.txt", "logo.tga", downloading, false},
		{"server down, host unknown", closed, "", "news.txt", "logo.tga", offline, false},
		{"a 10 MB news text", "", "127.0.0.1", "huge.txt", "logo.tga", downloading, true},
		{"a logo that is not a picture", "", "127.0.0.1", "news.txt", "notapicture.tga", u"\r\nHello", false},
		{"an empty logo and news", "", "127.0.0.1", "empty.txt", "empty.txt", u"\r\n", false},
		{"a missing file", "", "127.0.0.1", "missing.txt", "missing.tga", downloading, false},
		{"a server that stalls", stalled, "127.0.0.1", "news.txt", "logo.tga", downloading, false},
	};
	// Short limits make the stalling server end in a timeout soon enough for TickUntilStopped to
	// see the timer stop.
	QN_NetRequester::Limits limits;
	limits.myConnectTimeoutSeconds = 2;
	limits.myStallSeconds = 1;
	QN_NetRequester::SetLimits(limits);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Removes the logo file an earlier case may have written, so that no case starts with
		// another's download.
		std::filesystem::remove_all(myHome + "/Documents");
		TVN_LauncherFixtureData data;
		data.myServer = c.myServer;
		data.myWebHost = c.myWebHost;
		data.myNews = c.myNews;
		data.myLogo = c.myLogo;
		std::unique_ptr<TVN_Launcher> launcher = Open(data);
		ASSERT_TRUE(TickUntilStopped(*launcher));
		EXPECT_EQ(launcher->GetNewsBoxText(), c.myShown);
		const TVN_LauncherButton* logo = launcher->FindButtonById(TVN_Launcher::ID_LOGO);
		EXPECT_EQ(logo->myState, c.myLogoFlag ? TVN_LauncherButton::STATE_NORMAL : TVN_LauncherButton::STATE_HIDDEN);
		// The link buttons follow the host-name check alone: they show even in the cases where
		// both downloads fail.
		const bool resolvedFlag = !c.myWebHost.empty();
		EXPECT_EQ(launcher->FindButtonById(TVN_Launcher::ID_SUPPORT)->myState,
			resolvedFlag ? TVN_LauncherButton::STATE_NORMAL : TVN_LauncherButton::STATE_HIDDEN);
		// Nothing is written outside the user's folder: the only file is the
		// logo's.
		for (const auto& entry : std::filesystem::recursive_directory_iterator(myFolder.Path()))
		{
			if (entry.is_regular_file() && entry.path().string().rfind(myHome, 0) == 0)
			{
				EXPECT_EQ(entry.path().string(), myHome + "/Documents/Torvane/Downloaded/button/button.tga");
			}
		}
	}
	// Kept open through the whole loop, since the kernel accepts connections only while the socket
	// listens.
	close(stalling);
}

// The dialog closes while the host-name check is still on its way: the
// report comes later on another thread and touches nothing of the launcher
// (run under the address and thread sanitizers).
TEST_F(TVN_LauncherDownloadsTest, ClosingBeforeTheHostNameReportCancelsTheRequestsAndTheLateReportIsHarmless)
{
	QKH_Resolver::Callback* callback = nullptr;
	// Takes the place of the real lookup and only keeps the callback, so the check stays pending
	// until the test reports.
	TVN_Launcher::VornholdFetcher::ourResolve = [&](const char*, QKH_Resolver::Callback* aCallback) {
		callback = aCallback;
	};
	std::unique_ptr<TVN_Launcher> launcher = Open(TVN_LauncherFixtureData());
	ASSERT_NE(callback, nullptr);
	ASSERT_NE(launcher->GetRequester(), nullptr);
	// The news and the logo make two requests. Each may still be resolving or already be active,
	// so only the sum is certain.
	EXPECT_EQ(launcher->GetRequester()->GetUnresolvedCount() + launcher->GetRequester()->GetActiveCount(), 2);
	launcher->TimerProc();
	launcher->OnClose();
	EXPECT_TRUE(launcher->IsEnded());
	EXPECT_EQ(launcher->GetFetcher(), nullptr);
	// The launcher is destroyed before the report is made, so the callback object has to outlive
	// it.
	launcher.reset();
	std::thread resolver([callback] {
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		callback->OnResolveComplete("127.0.0.1", &address, sizeof(address));
	});
	resolver.join();
}

// The report arrives on the resolver's thread while the dialog ticks: the
// tick shows the link buttons and the news once it has seen it.
TEST_F(TVN_LauncherDownloadsTest, AHostNameReportFromAnotherThreadTakesEffectOnTheNextTick)
{
	QKH_Resolver::Callback* callback = nullptr;
	TVN_Launcher::VornholdFetcher::ourResolve = [&](const char*, QKH_Resolver::Callback* aCallback) {
		callback = aCallback;
	};
	TVN_LauncherFixtureData data;
	// The downloads fail quickly here, which leaves the host-name report as the thing the ticking
	// waits for.
	data.myServer = ClosedServer();
	std::unique_ptr<TVN_Launcher> launcher = Open(data);
	ASSERT_NE(callback, nullptr);
	std::thread resolver([callback] {
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		callback->OnResolveComplete("127.0.0.1", &address, sizeof(address));
	});
	// The tasks end, but the timer keeps running until the report is seen.
	ASSERT_TRUE(TickUntilStopped(*launcher));
	resolver.join();
	EXPECT_EQ(launcher->GetHostState(), TVN_Launcher::HOST_RESOLVED);
	EXPECT_EQ(launcher->GetNewsBoxText(), u"Downloading the news...");
	EXPECT_EQ(launcher->FindButtonById(TVN_Launcher::ID_VISIT_FORUMS)->myState, TVN_LauncherButton::STATE_NORMAL);
}
