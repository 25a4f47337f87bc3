/*
 * Drives the QC_Debug logger through listeners that record each line in lists owned by the tests.
 * Log lines and errors go to separate listener tables, and an error reaches ordinary listeners as
 * a frame of several lines. The logger is global, so each test starts it and the fixture shuts it
 * down, which also deletes the listeners still registered. Further tests cover load progress,
 * timing statistics, channel files, callbacks and the serious error box.
 */
#include "QC_Debug.h"

#include "QC_CommandLine.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace
{
	typedef std::vector<std::string> Lines;

	// Records what it receives in a list owned by the test, so the lines stay
	// readable after the logger deleted the listener.
	class RecordingListener : public QC_DebugListener
	{
	public:
		// The counters are optional and, like the list, belong to the test, so they can be read
		// after the listener is gone.
		explicit RecordingListener(Lines* aLines, const char* aTag = "", s32* aDeletions = nullptr, s32* aCloses = nullptr)
			: myLines(aLines), myTag(aTag), myDeletions(aDeletions), myCloses(aCloses) {}
		~RecordingListener() override
		{
			if (myDeletions)
				++*myDeletions;
		}
		void DebugMessage(const char* aText) override { myLines->push_back(myTag + aText); }
		void Close() override
		{
			if (myCloses)
				++*myCloses;
		}
		void Flush() override {}

	private:
		Lines* myLines;
		std::string myTag;
		s32* myDeletions;
		s32* myCloses;
	};

	class QC_DebugTest : public testing::Test
	{
	protected:
		// Drops a command line left by earlier code, since its options would change what the
		// logger writes.
		void SetUp() override { QC_CommandLine::Destroy(); }
		void TearDown() override
		{
			// Runs after the test body, when the lists local to it no longer exist. Nothing may be
			// logged to the remaining listeners between the end of the body and this call.
			QC_Debug::Shutdown();
			QC_CommandLine::Destroy();
		}

		// Parses aCommandLine (when given) and starts the logger without file.
		void Start(const char* aCommandLine = nullptr)
		{
			if (aCommandLine)
			{
				// The options must be parsed before Init, as they take effect when logging starts.
				// A failed ASSERT leaves only this helper, not the calling test.
				ASSERT_TRUE(QC_CommandLine::Parse(aCommandLine));
			}
			ASSERT_TRUE(QC_Debug::Init(nullptr));
		}

		// A recording listener in the log table (owned by the logger).
		void ListenToLog(Lines* aLines)
		{
			ASSERT_TRUE(QC_Debug::AddDebugListener(new RecordingListener(aLines)));
		}

		// With aSkipFramingFlag the listener gets the message text alone; without it, the whole
		// frame with position and context.
		void ListenToErrors(Lines* aLines, bool aSkipFramingFlag = false)
		{
			RecordingListener* listener = new RecordingListener(aLines);
			listener->mySkipErrorFramingFlag = aSkipFramingFlag;
			ASSERT_TRUE(QC_Debug::AddErrorListener(listener));
		}
	};

	const char* const START = "***************  ERROR START *************";
	// The line feed belongs to the last line of the frame; in a log file it leaves an empty line
	// after each error.
	const char* const END = "***************  ERROR END ***************\n";
}

TEST_F(QC_DebugTest, LogLinesCarryTheFileAndFunctionOfTheirCallSite)
{
	struct Case
	{
		const char* myFile;
		const char* myFunction;
		u32 myLine;
		const char* myExpected;
	};
	const Case cases[] = {
		{"C:\\Src\\Framework\\QC_Thing.CPP", "QC_Thing::Run", 12, "qc_thing.cpp(12): Run(): value 5"},
		{"../framework/qcommon2/QF_File.cpp", "QF::Deep::Open", 3, "qf_file.cpp(3): Open(): value 5"},
		{".\\Plain.h", "FreeFunction", 1, "plain.h(1): FreeFunction(): value 5"},
		{"src/x.cpp", "", 5, "x.cpp(5): value 5"},
		{"tools/Makefile", "Build", 7, "(7): Build(): value 5"},
	};
	Start();
	Lines lines;
	ListenToLog(&lines);
	for (const Case& c : cases)
	{
		lines.clear();
		QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, c.myFile, c.myFunction, c.myLine)("value %d", 5);
		EXPECT_EQ(lines, Lines{c.myExpected}) << c.myFile << " / " << c.myFunction;
	}

	lines.clear();
	// Gives the line of the QC_LOG call, which must therefore stay directly below.
	u32 line = __LINE__ + 1;
	QC_LOG("hello %s", "there");
	EXPECT_EQ(lines, Lines{"qc_debugtest.cpp(" + std::to_string(line) + "): TestBody(): hello there"});
}

TEST_F(QC_DebugTest, ANullFormatLogsTheLoggersOwnPosition)
{
	Start();
	Lines lines;
	ListenToLog(&lines);
	const char* noFormat = nullptr;
	QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, "a.cpp", "F", 1)(noFormat);
	ASSERT_EQ(lines.size(), 1u);
	// The position given, a.cpp(1), is replaced by the logger's own. Its line number is not
	// compared, so edits to the logger's source do not break the test.
	EXPECT_EQ(lines[0].rfind("qc_debug.cpp(", 0), 0u) << lines[0];
	EXPECT_NE(lines[0].find("): operator ()()"), std::string::npos) << lines[0];
}

TEST_F(QC_DebugTest, VerboseLinesNeedDebugspamWhenLoggingStarts)
{
	struct Case
	{
		const char* myCommandLine;
		bool myWrittenFlag;
	};
	const Case cases[] = {
		{nullptr, false},
		{"tvn -debug", false},
		{"tvn -debug -debugspam", true},
	};
	for (const Case& c : cases)
	{
		Start(c.myCommandLine);
		Lines lines;
		ListenToLog(&lines);
		QC_Debug::InternalPosTracer(QC_Debug::KIND_VERBOSE, "a.cpp", "F", 1)("detail");
		EXPECT_EQ(lines.size(), c.myWrittenFlag ? 1u : 0u) << (c.myCommandLine ? c.myCommandLine : "no command line");
		// Each case needs a fresh start, as the option is looked at when logging begins. Shutdown
		// must also come before lines goes out of scope, because the listener points to it.
		QC_Debug::Shutdown();
		QC_CommandLine::Destroy();
	}
}

TEST_F(QC_DebugTest, AnErrorIsFramedWithItsContext)
{
	Start();
	Lines errors;
	Lines log;
	ListenToErrors(&errors);
	ListenToLog(&log);
	// These notes supply the context lines of the next error frame. The file name keeps its
	// capitals there.
	QC_Debug::NoteIceFileOpened("data/units.ice");
	QC_Debug::NoteFileOpened("data/Units.zadiv", false, 10);
	QC_Debug::NoteIceMemberRead("myHealth");

	QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, "src/Units.cpp", "PLCO_Units::Load", 40)("Missing %s", "thing");

	// The frame has seven lines. The member line shows four slots, each followed by a comma and a
	// blank, so one noted member leaves three of them empty.
	EXPECT_EQ(errors, (Lines{
		START,
		"units.cpp(40): Load(): Error Missing thing",
		"Last opened Ice File: data/units.ice",
		"Last opened file: data/Units.zadiv",
		"\tRecently accessed Ice members:",
		"\tmyHealth, , , , ",
		END,
	}));
	// The error does not reach a listener that is only in the log table.
	EXPECT_TRUE(log.empty());
}

TEST_F(QC_DebugTest, ArtTeamErrorsAboutCinematicsAreRetagged)
{
	struct Case
	{
		const char* myMessage;
		const char* myExpected;
	};
	// The tag must be in capitals, while "cutscenes" or "cinematics" is found in either case. Only
	// the tag changes, and it needs no colon: "ARTTEAMcutscenes" becomes "CINTEAMcutscenes". An
	// ART message without either word and another team's tag stay as they are.
	const Case cases[] = {
		{"ARTTEAM: missing texture in Data/Cutscenes/intro.dds", "CINTEAM: missing texture in Data/Cutscenes/intro.dds"},
		{"ARTTEAM: the CINEMATICS camera is broken", "CINTEAM: the CINEMATICS camera is broken"},
		{"ARTTEAMcutscenes", "CINTEAMcutscenes"},
		{"artteam: missing texture in cutscenes", "artteam: missing texture in cutscenes"},
		{"ARTTEAM: missing tank texture", "ARTTEAM: missing tank texture"},
		{"TECHTEAM: cutscenes are slow", "TECHTEAM: cutscenes are slow"},
	};
	Start();
	Lines bare;
	ListenToErrors(&bare, true);
	for (const Case& c : cases)
	{
		bare.clear();
		// The second argument is the position text of the framed form; a listener that skips
		// framing does not get it.
		QC_Debug::ReportError(c.myMessage, "x.cpp(1): Error ");
		EXPECT_EQ(bare, Lines{c.myExpected});
	}
}

TEST_F(QC_DebugTest, FourLongMembersSplitIntoTwoLines)
{
	Start();
	Lines errors;
	ListenToErrors(&errors);
	// Four names fill the four slots, the last one in slot 3. Output begins there and wraps round:
	// slots 3, 0, 1, then 2. Three names of 40 with their separators and the tab make 127
	// characters; the fourth goes to a second line.
	const std::string members[] = {std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'c'), std::string(40, 'd')};
	for (const std::string& member : members)
		QC_Debug::NoteIceMemberRead(member.c_str());

	QC_Debug::ReportError("Broken", "x.cpp(1): Error ");

	// From the latest member's slot on, in slot order.
	ASSERT_EQ(errors.size(), 8u);
	EXPECT_EQ(errors[5], "\t" + members[3] + ", " + members[0] + ", " + members[1] + ", ");
	EXPECT_EQ(errors[6], "\t" + members[2] + ", ");
	EXPECT_EQ(errors[7], END);
}

TEST_F(QC_DebugTest, ASkipFramingListenerGetsOnlyTheBareMessage)
{
	Start();
	Lines bare;
	Lines framed;
	ListenToErrors(&bare, true);
	ListenToErrors(&framed);
	QC_Debug::NoteIceMemberRead("myRange");

	QC_ERROR("Bad value %d", 7);

	// Both listeners hear the same error, but this one gets neither position nor context.
	EXPECT_EQ(bare, Lines{"Bad value 7"});
	EXPECT_EQ(framed.size(), 7u);
}

TEST_F(QC_DebugTest, ShhhSilencesErrorReportsButNotLogLines)
{
	Start("tvn -shhh");
	Lines errors;
	Lines log;
	ListenToErrors(&errors);
	ListenToLog(&log);
	QC_ERROR("Not to be seen");
	QC_LOG("Seen");
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(log.size(), 1u);
}

TEST_F(QC_DebugTest, RegisteringTheSameListenerTwiceKeepsOneEntry)
{
	Start();
	Lines lines;
	// Held by the test because it is removed before shutdown, and the logger deletes only what is
	// still registered. The list is declared first so that it outlives the listener.
	std::unique_ptr<RecordingListener> leaving(new RecordingListener(&lines, "leaving:"));
	RecordingListener* staying = new RecordingListener(&lines, "staying:");
	// Init without a file name registers no listener, so there is nothing to log to yet.
	EXPECT_FALSE(QC_Debug::IsLogging());
	ASSERT_TRUE(QC_Debug::AddDebugListener(leaving.get()));
	EXPECT_TRUE(QC_Debug::IsLogging());
	ASSERT_TRUE(QC_Debug::AddDebugListener(staying));
	// Registering again succeeds but adds nothing; a second entry would write each line twice.
	ASSERT_TRUE(QC_Debug::AddDebugListener(staying));
	QC_Debug::Log("once");
	EXPECT_EQ(lines, (Lines{"leaving:once", "staying:once"}));

	// A free entry in front of the listener's own does not make a second one.
	QC_Debug::RemoveDebugListener(leaving.get());
	ASSERT_TRUE(QC_Debug::AddDebugListener(staying));
	lines.clear();
	QC_Debug::Log("still once");
	EXPECT_EQ(lines, Lines{"staying:still once"});
}

TEST_F(QC_DebugTest, ARemovedListenersEntryIsReusedAndTheTableRefusesThe33rd)
{
	Start();
	Lines errors;
	ListenToErrors(&errors, true);
	Lines lines;
	std::unique_ptr<RecordingListener> first(new RecordingListener(&lines, "first:"));
	ASSERT_TRUE(QC_Debug::AddDebugListener(first.get()));
	// Starts at 1 because the first listener already holds an entry: 1 + 31 fills the 32.
	for (s32 i = 1; i < 32; ++i)
		ASSERT_TRUE(QC_Debug::AddDebugListener(new RecordingListener(&lines, "other:")));

	EXPECT_TRUE(QC_Debug::RemoveDebugListener(first.get()));
	QC_Debug::Log("after removal");
	EXPECT_EQ(lines.size(), 31u);
	EXPECT_EQ(lines[0], "other:after removal");

	// The freed first entry takes the next listener, so it hears first.
	ASSERT_TRUE(QC_Debug::AddDebugListener(new RecordingListener(&lines, "reuser:")));
	lines.clear();
	QC_Debug::Log("again");
	EXPECT_EQ(lines.size(), 32u);
	EXPECT_EQ(lines[0], "reuser:again");

	// A refused listener stays with the caller, so the test has to delete it.
	std::unique_ptr<RecordingListener> refused(new RecordingListener(&lines, "refused:"));
	EXPECT_FALSE(QC_Debug::AddDebugListener(refused.get()));
	// The full table is itself reported as an error. The count is taken before the null calls
	// below, so it says nothing about them.
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_NE(errors[0].find("listener table is full"), std::string::npos) << errors[0];
	EXPECT_FALSE(QC_Debug::AddDebugListener(nullptr));
	EXPECT_FALSE(QC_Debug::RemoveDebugListener(nullptr));
}

TEST_F(QC_DebugTest, ARemovedListenerHearsNothingOnceRemovalReturns)
{
	// Counts lines that arrive while it is not registered.
	class WatchingListener : public QC_DebugListener
	{
	public:
		void DebugMessage(const char*) override
		{
			if (myRemovedFlag.load())
				myLateLines.fetch_add(1);
		}
		void Close() override {}
		void Flush() override {}
		// Starts as true because the watcher is not registered yet.
		std::atomic<bool> myRemovedFlag{true};
		std::atomic<s32> myLateLines{0};
	};

	Start();
	// Lives on the stack, so it must be out of the table before Shutdown, which would delete it.
	WatchingListener watcher;
	std::atomic<bool> stopFlag{false};
	std::vector<std::thread> loggers;
	// Four threads log without pause, so that a removal is likely to meet a line being delivered.
	for (s32 t = 0; t < 4; ++t)
		loggers.emplace_back([&stopFlag] {
			while (!stopFlag.load())
				QC_Debug::Divizizar("busy");
		});
	for (s32 round = 0; round < 200; ++round)
	{
		// The flag is cleared before registering and set only after removal has returned. A line
		// seen with the flag set thus came too late, which would be a use after deletion for a
		// listener freed at that point.
		watcher.myRemovedFlag.store(false);
		ASSERT_TRUE(QC_Debug::AddDebugListener(&watcher));
		QC_Debug::RemoveDebugListener(&watcher);
		watcher.myRemovedFlag.store(true);
	}
	stopFlag.store(true);
	// The threads use stopFlag by reference and may still be logging, so they must end before the
	// count is read.
	for (std::thread& logger : loggers)
		logger.join();
	EXPECT_EQ(watcher.myLateLines.load(), 0);
}

TEST_F(QC_DebugTest, ShutdownClosesAndDeletesAListenerInBothTablesOnce)
{
	Start();
	Lines lines;
	s32 deletions = 0;
	s32 closes = 0;
	RecordingListener* listener = new RecordingListener(&lines, "", &deletions, &closes);
	ASSERT_TRUE(QC_Debug::AddDebugListener(listener));
	ASSERT_TRUE(QC_Debug::AddErrorListener(listener));
	QC_Debug::Shutdown();
	// The listener is in both tables, yet it is closed once and deleted once; handling each table
	// on its own would delete it twice.
	EXPECT_EQ(deletions, 1);
	EXPECT_EQ(closes, 1);

	lines.clear();
	// Logging after shutdown is allowed and does nothing.
	QC_LOG("after shutdown");
	QC_ERROR("after shutdown");
	EXPECT_TRUE(lines.empty());
}

TEST_F(QC_DebugTest, FileOpensReachTheLoadProgressListenerUnlessMuted)
{
	Start();
	Lines progress;
	QC_Debug::SetLoadProgressListener(new RecordingListener(&progress));

	// This name and the next differ in case and slashes but count as one file, so the second open
	// shows 2. The second size is the running total: twice 1,234,567 bytes gives 2M. Small files
	// still show 1M as their own size.
	QC_Debug::NoteFileOpened("Data\\Maps\\Big.ICE", false, 1234567);
	QC_Debug::NoteFileOpened("data/maps/big.ice", false, 1234567);
	QC_Debug::NoteFileOpened("small.txt", false, 999);
	QC_Debug::NoteFileOpened("mid.txt", false, 1000);
	// The flag marks a file opened for writing, which gives no progress line.
	QC_Debug::NoteFileOpened("written.txt", true, 5);
	// Returns the previous state, so a caller can restore it. Muting holds back direct texts as
	// well as file opens.
	EXPECT_FALSE(QC_Debug::SetLoadProgressMuted(true));
	QC_Debug::NoteFileOpened("muted.txt", false, 5);
	QC_Debug::SendLoadProgress("muted text");
	EXPECT_TRUE(QC_Debug::SetLoadProgressMuted(false));
	QC_Debug::SendLoadProgress("Loading units");

	EXPECT_EQ(progress, (Lines{
		"FileOpen(  1)(   1M,    1M):   1.234.567 bytes in    0 millis - data/maps/big.ice",
		"FileOpen(  2)(   1M,    2M):   1.234.567 bytes in    0 millis - data/maps/big.ice",
		"FileOpen(  1)(   1M,    2M):         999 bytes in    0 millis - small.txt",
		"FileOpen(  1)(   1M,    2M):       1.000 bytes in    0 millis - mid.txt",
		"Loading units",
	}));
}

TEST_F(QC_DebugTest, TimingStatisticsAreWrittenAtShutdown)
{
	TestTempFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	Start();
	// Comes before a statistics file is named, so this value is dropped and has no row in the
	// result.
	QC_Debug::AddTiming("ignored", 1);
	QC_Debug::SetStatisticsFileName(folder.File("stats.txt").c_str());
	QC_Debug::AddTiming("frame", 10);
	QC_Debug::AddTiming("load", 5);
	QC_Debug::AddTiming("frame", 30);
	QC_Debug::Shutdown();
	// The two values for "frame", 10 and 30, give the average 20.
	EXPECT_EQ(TestTempFolder::Read(folder.File("stats.txt")),
		"      NumberOf        Average            Min            Max, Statistics variable\r\n"
		"             2,            20,            10,            30, frame\r\n"
		"             1,             5,             5,             5, load\r\n");
}

TEST_F(QC_DebugTest, ChannelAndCallbackLinesAreAlsoBroadcast)
{
	TestTempFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	Start();
	Lines log;
	ListenToLog(&log);

	// Without a file for the channel or a callback, the line is dropped altogether: the log
	// listeners do not get it either.
	QC_Debug::LogToChannel(3, "nowhere");
	EXPECT_EQ(QC_Debug::LogToCallback("nowhere"), 0);
	EXPECT_TRUE(log.empty());

	ASSERT_TRUE(QC_Debug::SetChannelFile(3, folder.File("channel3.txt").c_str()));
	// Channel 10 is out of range and refused.
	EXPECT_FALSE(QC_Debug::SetChannelFile(10, folder.File("channel10.txt").c_str()));
	QC_Debug::LogToChannel(3, "a\nb %d", 1);
	// Static because the callback is a plain function pointer: its lambda cannot capture a local
	// variable.
	static std::string ourCallbackText;
	QC_Debug::SetLineCallback([](const char* aText) -> s32 {
		ourCallbackText = aText;
		return 7;
	});
	EXPECT_EQ(QC_Debug::LogToCallback("to %s", "callback"), 7);
	QC_Debug::SetLineCallback(nullptr);

	EXPECT_EQ(ourCallbackText, "to callback");
	EXPECT_EQ(log, (Lines{"a\nb 1", "to callback"}));
	QC_Debug::FlushAll();
	// The file gets CR LF for the line feed inside the text and another at its end, while the
	// listener received the text unchanged. The flush must come before the read.
	EXPECT_EQ(TestTempFolder::Read(folder.File("channel3.txt")), "a\r\nb 1\r\n");
}

TEST_F(QC_DebugTest, TheSeriousErrorBoxGoesToTheLogAndTheHook)
{
	Start();
	Lines log;
	ListenToLog(&log);
	static std::string ourShown;
	// Only the address is used, to show that the window set here reaches the hook.
	int window = 0;
	QC_Debug::SetMainWindow(&window);
	QC_Debug::SetSeriousErrorBoxHook([](void* aMainWindow, const char* aTitle, const char* aText) {
		ourShown = std::string(aTitle) + "|" + aText + (aMainWindow ? "|window" : "|none");
	});
	QC_Debug::SeriousErrorBox("Out of %s", "disk");
	// Hook and window are global and would outlast this test, leaving a pointer to a dead local
	// variable.
	QC_Debug::SetSeriousErrorBoxHook(nullptr);
	QC_Debug::SetMainWindow(nullptr);
	EXPECT_EQ(log, Lines{"Out of disk"});
	EXPECT_EQ(ourShown, "Serious error!|Out of disk|window");
}

TEST_F(QC_DebugTest, TheDebugLogNameLiesInTheUserFolder)
{
	char name[64];
	EXPECT_TRUE(QC_Debug::MakeDebugLogFileName("/home/ann/Documents/Torvane", "box", name, sizeof(name)));
	EXPECT_STREQ(name, "/home/ann/Documents/Torvane/Debug/tvn_box_debug.txt");
	// The folder alone has 42 characters and the buffer is given as 40, so the call reports
	// failure. The name above needs 52 bytes with its end and fits in 64.
	EXPECT_FALSE(QC_Debug::MakeDebugLogFileName("/a/very/long/user/folder/that/does/not/fit", "box", name, 40));
}
