// The application's console commands through the real console: the replies
// and what they change, and the replay audio tool on a replay written here
// in the replay layout with the MP3 the build encodes; the application on
// the copy of the demo data.
#include "PL_AppDemoDataFixture.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_Campaign.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "QC_ByteReader.h"
#include "QC_ClockSource.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Factory.h"
#include "QN_NetStats.h"
#include "PL_PythonDebugHandler.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "TVNO_SaveGameManager.h"
#include "qrw_file.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
	const u32 COMMENTARY = QC_HashString("PlayCommentaryOverlay");
	const u32 MUSIC = QC_HashString("PlayMusicOverlay");
	const u32 UNIT_MOVED = QC_HashString("UnitMoved");

	std::string ReadBytes(const std::string& aPath)
	{
		std::ifstream in(aPath, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	// The whole logical stream of a book.
	std::string BookBytes(PLCO_BinTagFile& aBook)
	{
		std::string bytes(aBook.GetEndOffset(), '\0');
		if (!bytes.empty())
		{
			EXPECT_TRUE(aBook.GetDataBook().Read(0, bytes.data(), u32(bytes.size())));
		}
		return bytes;
	}

	// An "Event" chunk with its 8-byte record and, nested in it, the chunks
	// the caller adds.
	void WriteEvent(PLCO_BinTagFile& aBook, f32 aTime, u32 aHash)
	{
		u8 record[8];
		QC_StoreF32LE(record, aTime);
		QC_StoreU32LE(record + 4, aHash);
		ASSERT_TRUE(aBook.WriteChunk("Event", PLCO_BinTagFile::TYPE_DATA, record, sizeof(record)));
	}

	struct EventSeen
	{
		u32 myHash;
		std::string myAudio;
	};

	class PL_AppConsoleTest : public PL_AppDemoDataFixture
	{
	protected:
		void SetUp() override
		{
			PL_AppDemoDataFixture::SetUp();
			if (HasFatalFailure())
				return;
			myApp = Start();
			ASSERT_NE(nullptr, myApp);
			ASSERT_TRUE(myApp->IsInitialised()) << myLog.Joined();
			myApp->RegisterConsoleCommands(myConsole);
			myReplayFolder = PLCO_Directory::GetReplayDirectory();
			ASSERT_FALSE(myReplayFolder.empty());
		}

		// Runs a line and answers the lines the console printed for it,
		// joined by line feeds (empty when it printed none).
		std::string Run(const std::string& aLine)
		{
			myConsole.ClearOutput();
			myConsole.ExecCommand(aLine.c_str(), false);
			std::string printed;
			for (s32 i = 0; i < myConsole.GetOutputLineCount(); ++i)
				printed += (i ? "\n" : "") + std::string(myConsole.GetOutputLine(i));
			return printed;
		}

		std::string ReplayPath(const char* aName) const { return myReplayFolder + aName; }

		// A replay as the recorder writes it: the header with its members,
		// the total time, a unit stream (type 0) with two events and their
		// fields, an audio stream (type 2) holding a commentary and a music
		// track, and a camera stream (type 1).
		void WriteReplay(const std::string& aPath)
		{
			std::unique_ptr<PLCO_BinTagFile> file(PLCO_BinTagFile::Create(aPath.c_str()));
			ASSERT_TRUE(file->WriteInt("DemoFile", 1));
			PLCO_BinTagFile header;
			ASSERT_TRUE(header.WriteInt("DemoHeader", 1));
			ASSERT_TRUE(header.WriteWideString("SaveName", u"Harbor save"));
			ASSERT_TRUE(header.WriteInt("FileVersion", 7));
			ASSERT_TRUE(header.WriteWideString("ReplayName", u"Harbor at dawn"));
			ASSERT_TRUE(header.WriteString("MapFile", "maps/harbor/harbor.ice"));
			ASSERT_TRUE(header.WriteUInt("myVersion", 12));
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(header, *file));
			ASSERT_TRUE(file->WriteFloat("TotalTime", 95.5f));

			PLCO_BinTagFile units;
			ASSERT_TRUE(units.WriteInt("StreamType", 0));
			for (s32 i = 0; i < 2; ++i)
			{
				PLCO_BinTagFile event;
				WriteEvent(event, 1.5f * f32(i), UNIT_MOVED);
				ASSERT_TRUE(event.WriteInt("myUnitId", 40 + i));
				ASSERT_TRUE(event.WriteFloat("myPosition.x", 12.0f + f32(i)));
				ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(event, units));
			}
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(units, *file));

			PLCO_BinTagFile audio;
			ASSERT_TRUE(audio.WriteInt("StreamType", 2));
			const std::pair<u32, const char*> tracks[] = {{COMMENTARY, "old commentary"}, {MUSIC, "old music"}};
			for (const auto& [hash, bytes] : tracks)
			{
				PLCO_BinTagFile track;
				WriteEvent(track, 0.0f, hash);
				ASSERT_TRUE(track.WriteData("aAudioData", bytes, u32(std::strlen(bytes))));
				ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(track, audio));
			}
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(audio, *file));

			PLCO_BinTagFile camera;
			ASSERT_TRUE(camera.WriteInt("StreamType", 1));
			PLCO_BinTagFile cameraEvent;
			WriteEvent(cameraEvent, 3.0f, QC_HashString("CameraCut"));
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(cameraEvent, camera));
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(camera, *file));
			ASSERT_TRUE(file->Save());
		}

		// The streams of a replay in file order, each cut out whole.
		static std::vector<std::unique_ptr<PLCO_BinTagFile>> Streams(PLCO_BinTagFile& aFile)
		{
			std::vector<std::unique_ptr<PLCO_BinTagFile>> streams;
			aFile.SetCursor(0);
			for (;;)
			{
				auto stream = std::make_unique<PLCO_BinTagFile>();
				if (!aFile.GetChunkForTag("StreamType", *stream))
					break;
				streams.push_back(std::move(stream));
			}
			return streams;
		}

		// The events of a stream: their name hash and their audio data.
		static std::vector<EventSeen> Events(PLCO_BinTagFile& aStream)
		{
			std::vector<EventSeen> events;
			PLCO_BinTagFile event;
			aStream.SetCursor(0);
			while (aStream.GetChunkForTag("Event", event))
			{
				u8 record[8] = {};
				EXPECT_EQ(8u, event.ReadRootData(record));
				EventSeen seen{QC_LoadU32LE(record + 4), ""};
				std::vector<char> audio(1 << 20);
				event.SetCursor(0);
				const u32 size = event.ReadData("aAudioData", audio.data(), u32(audio.size()));
				seen.myAudio.assign(audio.data(), size);
				events.push_back(seen);
			}
			return events;
		}

		QR_Console myConsole;
		PL_App* myApp = nullptr;
		std::string myReplayFolder;
	};

	TEST_F(PL_AppConsoleTest, SetMaxFpsSetsTheMinimumStepOnlyFrom1To999)
	{
		const bool ownClockFlag = QI_Time::GetInstance() == nullptr;
		ASSERT_TRUE(QI_Time::Create());
		struct Case
		{
			const char* myArgument;
			const char* myReply;
			f32 myMinimum;
		};
		const Case cases[] = {
			{"60", "Setting Max FPS to 60", 1.0f / 60.0f},
			{"0", "Setting Max FPS to -1", -1.0f},
			{"1000", "Setting Max FPS to -1", -1.0f},
			{"fast", "Setting Max FPS to -1", -1.0f},
			{"999", "Setting Max FPS to 999", 1.0f / 999.0f},
		};
		for (const Case& c : cases)
		{
			QI_Time::GetInstance()->myMinFrameTime = 0.5f;
			EXPECT_EQ(c.myReply, Run(std::string("setmaxfps ") + c.myArgument)) << c.myArgument;
			EXPECT_FLOAT_EQ(c.myMinimum, QI_Time::GetInstance()->myMinFrameTime.load()) << c.myArgument;
		}
		if (ownClockFlag)
			QI_Time::Destroy();
	}

	TEST_F(PL_AppConsoleTest, StabilityFactorClampsTo0To100AndRepliesTheValue)
	{
		s32& factor = myApp->GetProfileManager()->GetGameOptions().myStabilityFactor;
		struct Case
		{
			const char* myLine;
			s32 myBefore;
			const char* myReply;
			s32 myAfter;
		};
		const Case cases[] = {
			{"StabilityFactor 250", 7, "100", 100},
			{"StabilityFactor -5", 7, "0", 0},
			{"StabilityFactor 30", 7, "30", 30},
			{"StabilityFactor", 42, "42", 42},
		};
		for (const Case& c : cases)
		{
			factor = c.myBefore;
			EXPECT_EQ(c.myReply, Run(c.myLine)) << c.myLine;
			EXPECT_EQ(c.myAfter, factor) << c.myLine;
		}
	}

	TEST_F(PL_AppConsoleTest, FixedRepliesAndVariables)
	{
		EXPECT_EQ("Build: 34.0001, protocol: 126", Run("version"));
		// Nothing in this program starts the interpreter: no allocation is
		// held, and the average is 0, not a division by zero. An earlier test
		// of the same process may have started it (a match's scripts): then
		// the reply gives the allocator's totals.
		const qrw_totals totals = qrw_gettotals();
		if (totals.myEver == 0)
			EXPECT_EQ("Python: 0 bytes in 0 allocs.   Num ever: 0   (avg size: 0 bytes)", Run("MEM_Python"));
		else
			EXPECT_EQ(0u, Run("MEM_Python").rfind("Python: " + std::to_string(totals.myBytes) + " bytes in " + std::to_string(totals.myBlocks) + " allocs.", 0));
		EXPECT_EQ("Toggled wireframe.", Run("GuiToggleWireframe"));
		const std::string memory = Run("MEM_Usage");
		s32 values[4] = {-1, -1, -1, -1};
		ASSERT_EQ(4, std::sscanf(memory.c_str(), "Available: %d/%d MB Physical: %d/%d MB", &values[0], &values[1], &values[2], &values[3]))
			<< memory;
		EXPECT_GT(values[3], 0);
		EXPECT_LE(values[2], values[3]);
		// The screenshot variables start at 0 and are set by the console.
		QR_ConsoleVariable* level = myConsole.FindVariable("SuperScreenShotLevel");
		ASSERT_NE(nullptr, level);
		EXPECT_EQ(QR_CONSOLE_VAR_INT, level->myType);
		EXPECT_EQ(0, *static_cast<s32*>(level->myAddress));
		Run("AutoBloomScreenShots 3");
		QR_ConsoleVariable* bloom = myConsole.FindVariable("AutoBloomScreenShots");
		ASSERT_NE(nullptr, bloom);
		EXPECT_EQ(3, *static_cast<s32*>(bloom->myAddress));
		// alt+enter and alt+return both run SwitchFullscreen.
		s32 bindings = 0;
		for (s32 i = 0; i < myConsole.GetBindingCount(); ++i)
			bindings += myConsole.GetBinding(i).myCommand == "SwitchFullscreen" ? 1 : 0;
		EXPECT_EQ(2, bindings);
	}

	// Every refused argument text leaves the replay as it was, and a name
	// that leaves the replay folder is refused even when the file exists
	// outside it.
	TEST_F(PL_AppConsoleTest, AddAudioRefusesBadArgumentsAndLeavesTheReplay)
	{
		WriteReplay(ReplayPath("match.tvndemo"));
		ASSERT_TRUE(std::filesystem::copy_file(TVN_TEST_MP3, ReplayPath("track.mp3")));
		// A replay and an audio file beside the replay folder.
		const std::string outside = std::filesystem::path(myReplayFolder).parent_path().parent_path().string();
		WriteReplay(outside + "/outside.tvndemo");
		ASSERT_TRUE(std::filesystem::copy_file(TVN_TEST_MP3, outside + "/outside.mp3"));
		const std::string replay = ReadBytes(ReplayPath("match.tvndemo"));
		const std::string outsideReplay = ReadBytes(outside + "/outside.tvndemo");

		struct Case
		{
			std::string myLine;
			std::string myReply;
		};
		const Case cases[] = {
			{"AddMusicToReplay", "ERROR: Invalid arguments."},
			{"AddMusicToReplay match.tvndemo", "ERROR: Invalid replay file: "},
			{"AddMusicToReplay match.tvndemo ", "ERROR: Invalid audio file: "},
			{"AddMusicToReplay match.TVNDEMO track.mp3", "ERROR: Invalid replay file: match.TVNDEMO"},
			{"AddMusicToReplay match.tvndemo track.MP3", "ERROR: Invalid audio file: track.MP3"},
			{"AddCommentaryToReplay match.tvndemo missing.mp3", "ERROR: Audio file not found: missing.mp3"},
			{"AddCommentaryToReplay missing.tvndemo track.mp3", "ERROR: Replay file not found: missing.tvndemo"},
			{"AddMusicToReplay ../outside.tvndemo track.mp3", "ERROR: Invalid replay file: ../outside.tvndemo"},
			{"AddMusicToReplay " + outside + "/outside.tvndemo track.mp3",
				"ERROR: Invalid replay file: " + outside + "/outside.tvndemo"},
			{"AddMusicToReplay match.tvndemo ../outside.mp3", "ERROR: Invalid audio file: ../outside.mp3"},
			{"AddMusicToReplay match.tvndemo " + outside + "/outside.mp3",
				"ERROR: Invalid audio file: " + outside + "/outside.mp3"},
		};
		for (const Case& c : cases)
		{
			EXPECT_EQ(c.myReply, Run(c.myLine)) << c.myLine;
			EXPECT_TRUE(replay == ReadBytes(ReplayPath("match.tvndemo"))) << "changed by " << c.myLine;
			EXPECT_TRUE(outsideReplay == ReadBytes(outside + "/outside.tvndemo")) << "changed by " << c.myLine;
		}
		EXPECT_FALSE(std::filesystem::exists(ReplayPath("missing.tvndemo")));
	}

	// A new music track replaces the old one and keeps the commentary; the
	// other streams keep their bytes and the audio stream moves to the end.
	TEST_F(PL_AppConsoleTest, AddMusicReplacesTheOldMusicAndKeepsEverythingElse)
	{
		WriteReplay(ReplayPath("match.tvndemo"));
		ASSERT_TRUE(std::filesystem::copy_file(TVN_TEST_MP3, ReplayPath("track.mp3")));
		const std::string mp3 = ReadBytes(TVN_TEST_MP3);
		ASSERT_GT(mp3.size(), 1000u);
		std::unique_ptr<PLCO_BinTagFile> before(PLCO_BinTagFile::Create(ReplayPath("match.tvndemo").c_str()));
		ASSERT_TRUE(before->Load());
		PLCO_BinTagFile oldHeader;
		ASSERT_TRUE(before->GetChunkForTag("DemoHeader", oldHeader));
		std::vector<std::unique_ptr<PLCO_BinTagFile>> oldStreams = Streams(*before);
		ASSERT_EQ(3u, oldStreams.size());

		// Leading and trailing blanks around the names are dropped.
		EXPECT_EQ("track.mp3 was successfully added to match.tvndemo.", Run("AddMusicToReplay match.tvndemo   track.mp3"));

		std::unique_ptr<PLCO_BinTagFile> after(PLCO_BinTagFile::Create(ReplayPath("match.tvndemo").c_str()));
		ASSERT_TRUE(after->Load());
		EXPECT_EQ(1, after->ReadIntFromStart("DemoFile"));
		PLCO_BinTagFile newHeader;
		after->SetCursor(0);
		ASSERT_TRUE(after->GetChunkForTag("DemoHeader", newHeader));
		EXPECT_TRUE(BookBytes(oldHeader) == BookBytes(newHeader));
		EXPECT_TRUE(after->ReadWideStringFromStart("SaveName", u"") == u"Harbor save");
		EXPECT_TRUE(after->ReadWideStringFromStart("ReplayName", u"") == u"Harbor at dawn");
		EXPECT_EQ(7, after->ReadIntFromStart("FileVersion"));
		EXPECT_FLOAT_EQ(95.5f, after->GetTotalTime());

		std::vector<std::unique_ptr<PLCO_BinTagFile>> streams = Streams(*after);
		ASSERT_EQ(3u, streams.size());
		EXPECT_EQ(0, streams[0]->GetRootInt());
		EXPECT_TRUE(BookBytes(*oldStreams[0]) == BookBytes(*streams[0]));
		EXPECT_EQ(1, streams[1]->GetRootInt());
		EXPECT_TRUE(BookBytes(*oldStreams[2]) == BookBytes(*streams[1]));
		EXPECT_EQ(2, streams[2]->GetRootInt());
		const std::vector<EventSeen> events = Events(*streams[2]);
		ASSERT_EQ(2u, events.size());
		EXPECT_EQ(COMMENTARY, events[0].myHash);
		EXPECT_EQ("old commentary", events[0].myAudio);
		EXPECT_EQ(MUSIC, events[1].myHash);
		EXPECT_TRUE(events[1].myAudio == mp3) << "the new track holds the whole MP3";

		// A commentary added next replaces only the commentary.
		EXPECT_EQ("track.mp3 was successfully added to match.tvndemo.", Run("AddCommentaryToReplay match.tvndemo track.mp3"));
		after.reset(PLCO_BinTagFile::Create(ReplayPath("match.tvndemo").c_str()));
		ASSERT_TRUE(after->Load());
		streams = Streams(*after);
		ASSERT_EQ(3u, streams.size());
		const std::vector<EventSeen> again = Events(*streams[2]);
		ASSERT_EQ(2u, again.size());
		EXPECT_EQ(MUSIC, again[0].myHash);
		EXPECT_EQ(COMMENTARY, again[1].myHash);
		EXPECT_TRUE(again[0].myAudio == mp3 && again[1].myAudio == mp3);

		// Bytes of 128 and above belong to the names (UTF-8 letters are not
		// trimmed as white space).
		ASSERT_TRUE(std::filesystem::copy_file(TVN_TEST_MP3, ReplayPath("\xC3\xBC" "ber.mp3")));
		EXPECT_EQ("\xC3\xBC" "ber.mp3 was successfully added to match.tvndemo.",
			Run("AddMusicToReplay match.tvndemo \xC3\xBC" "ber.mp3"));
	}

	// "fps2" counts its own calls and measures them once a second of the
	// frame clock has passed; the first call of a run replies 0.0.
	TEST_F(PL_AppConsoleTest, Fps2MeasuresItsCallsPerSecondOfTheFrameClock)
	{
		const f32 savedTime = QI_Time::ourCurrentTime.load();
		const std::pair<f32, const char*> calls[] = {
			{10.0f, "0.0"}, {10.5f, "0.0"}, {11.0f, "3.0"}, {11.25f, "3.0"}, {13.25f, "0.9"}};
		for (const auto& [time, reply] : calls)
		{
			QI_Time::ourCurrentTime = time;
			EXPECT_EQ(reply, Run("fps2")) << time;
		}
		QI_Time::ourCurrentTime = savedTime;
	}

	// The network statistics' seconds on a clock of the test.
	class PL_AppNetStatClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return u64(myMilliseconds) * 1000000ull; }
		u64 GetCounterFrequency() override { return 1000000000ull; }
		u32 ReadMilliseconds() override { return myMilliseconds; }
		void Sleep(u32 aMilliseconds) override { myMilliseconds += aMilliseconds; }
		u32 myMilliseconds = 1000000;
	};

	// The last whole second, then the averages over 10, 60 and 120 seconds
	// with the present second in them; without statistics the commands fail.
	TEST_F(PL_AppConsoleTest, NetStatRepliesTheLastSecondAndTheAverages)
	{
		EXPECT_EQ("netstat_sent failed ().", Run("netstat_sent"));
		EXPECT_EQ("netstat_received failed ().", Run("netstat_received"));

		PL_AppNetStatClock clock;
		QN_NetStats::Clocks clocks;
		clocks.mySecondClock = &clock;
		QN_NetStats::SetClocks(clocks);
		ASSERT_TRUE(QN_NetStats::Create());
		QN_NetStats::AddTcpSent(1200);
		QN_NetStats::AddUdpReceived(70);
		clock.myMilliseconds += 1000;
		QN_NetStats::AddUdpSent(600);
		QN_NetStats::AddTcpReceived(30);
		clock.myMilliseconds += 1000;
		QN_NetStats::AddTcpSent(5000);
		EXPECT_EQ("Sent:    600 bytes last second -    680/   113/    56 (avg. bytes/s last 10/60/120 seconds)\n",
			Run("netstat_sent"));
		EXPECT_EQ("Received:     30 bytes last second -     10/     1/     0 (avg. bytes/s last 10/60/120 seconds)\n",
			Run("netstat_received"));
		QN_NetStats::Destroy();
		QN_NetStats::SetClocks(QN_NetStats::Clocks());
	}

	// "pythondebugtoggle" shows and hides the script debug screen's GUI
	// "PythonDebug"; its history stays.
	TEST_F(PL_AppConsoleTest, PythonDebugToggleShowsAndHidesTheScriptDebugScreen)
	{
		PL_PythonDebugHandler* screen = PL_PythonDebugHandler::GetInstance();
		ASSERT_NE(nullptr, screen) << "the screen set makes the script debug screen";
		screen->AddLine(u"kept");
		for (const bool shownFlag : {true, false, true})
		{
			EXPECT_EQ("", Run("pythondebugtoggle"));
			EXPECT_EQ(shownFlag, screen->IsShown());
			EXPECT_EQ(shownFlag, myApp->GetGuiManager()->FindActiveGui(s32(QC_HashString("PythonDebug"))));
		}
		ASSERT_FALSE(screen->GetHistory().empty());
		EXPECT_TRUE(screen->GetHistory().back() == u"kept");
	}

	TEST_F(PL_AppConsoleTest, UnlockAllMapsWithoutACampaignSaveChangesNothing)
	{
		myApp->GetNavigator().myOldSaveFlag = true;
		EXPECT_EQ("No maps unlocked - Please load/create a valid campaign \"profile\" first", Run("UnlockAllMaps"));
		EXPECT_TRUE(myApp->GetNavigator().myOldSaveFlag);
	}

	// Every item of the current campaign becomes reachable, and the save
	// written again holds it when it is read back from its file.
	TEST_F(PL_AppConsoleTest, UnlockAllMapsMakesEveryItemReachableAndWritesTheSave)
	{
		PLCO_ProfileManager& profile = *myApp->GetProfileManager();
		PLCO_Campaign* const loaded = LoadCampaignFixtures(profile);
		ASSERT_NE(nullptr, loaded) << myLog.Joined();
		PLCO_Campaign& campaign = *loaded;
		TVNO_SaveGameManager& saves = *profile.GetSaveGameManager();
		const std::string folder = myFolder.File("saves");
		ASSERT_TRUE(saves.Init(folder.c_str(), u"Autosave"));
		campaign.SetProgressIndex(0);
		ASSERT_TRUE(saves.Save(u"Mine", false, "", 1, 0, nullptr, nullptr, &campaign));
		const s32 items = campaign.GetItemSet().GetNumItems();
		ASSERT_GT(items, 2);
		myApp->GetNavigator().myOldSaveFlag = true;
		myApp->GetNavigator().myCampaignStep = campaign.GetItemSet().GetItem(0);

		EXPECT_EQ("All maps unlocked!", Run("UnlockAllMaps"));
		EXPECT_EQ(items - 1, s32(campaign.GetFurthestIndex()));
		EXPECT_FALSE(myApp->GetNavigator().myOldSaveFlag);
		EXPECT_EQ(nullptr, myApp->GetNavigator().myCampaignStep);

		TVNO_SaveGameManager readBack;
		ASSERT_TRUE(readBack.Init(folder.c_str(), u"Autosave"));
		readBack.SetCampaignName(u"Commander");
		const TVNO_SaveGameManager::SaveGame* save = readBack.FindSaveGame(u"Mine");
		ASSERT_NE(nullptr, save);
		EXPECT_EQ(items - 1, s32(save->myFurthestItem));
	}
}
