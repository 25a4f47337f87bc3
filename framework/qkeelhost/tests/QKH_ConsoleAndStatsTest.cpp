/*
 * The console commands are tested through their wire form: Ask builds a request, RunCommand turns
 * it into bytes, reads it back and runs the command found for its delimiter, and Reply opens the
 * returned bytes for reading. The remaining tests use the statistics classes directly or compare
 * the bytes a counter writes. The pool and the "Keelhost" counters are shared by the whole
 * process, so expected values are set up by a purge or taken from a reading made in the same test.
 */
#include "QKH_Console.h"
#include "QKH_Counters.h"
#include "QKH_ReadMessage.h"
#include "QKH_Stats.h"
#include "QKH_StatsContext.h"
#include "QKH_TestBytes.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include "LogCapture.h"

#include "QC_Str.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
	// Runs the command of aRequest's first section against a console with
	// the library's commands; the reply's bytes come back in aReplyOut.
	bool RunCommand(QKH_WriteMessage& aRequest, QKH_Bytes& aReplyOut)
	{
		// The console is made on the first call and kept to the end of the process, so all tests
		// that come through here share it.
		static QKH_Console* ourConsole = []() {
			QKH_Console* console = new QKH_Console();
			QKH_AddConsoleCommands(*console);
			return console;
		}();
		QKH_Bytes request = QKH_MessageBytes(aRequest);
		QKH_MemoryStream stream(request.data(), u32(request.size()), false);
		QKH_ReadMessage reader(&stream);
		EXPECT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
		QKH_Console::IConsoleCommand* command = ourConsole->FindCommand(reader.GetDelimiter());
		EXPECT_NE(command, nullptr);
		QKH_WriteMessage reply;
		// EXPECT_NE does not stop the function, so the null test here keeps an unknown delimiter
		// from being called through and turns it into a false answer.
		bool answer = command && command->OnMessage(reader, reply);
		// The reply is taken even when the answer is false, because a command may have written
		// part of it before it gave up.
		aReplyOut = QKH_MessageBytes(reply);
		return answer;
	}

	// A reader standing in the reply's section.
	struct Reply
	{
		explicit Reply(const QKH_Bytes& aBytes) : myBytes(aBytes), myStream(myBytes.data(), u32(myBytes.size()), false), myReader(&myStream)
		{
			EXPECT_EQ(myReader.BeginSection(), QKH_ReadMessage::SECTION_READY);
		}
		std::string String()
		{
			QC_Str<char> text;
			EXPECT_TRUE(myReader.ReadString(text));
			return text.GetText();
		}
		// The order of these three matters: members are initialised as declared, the stream is
		// built from the bytes and the reader from the stream.
		QKH_Bytes myBytes;
		QKH_MemoryStream myStream;
		QKH_ReadMessage myReader;
	};

	QKH_Bytes Ask(u16 aDelimiter, std::vector<const char*> aStrings = {}, bool* aAnswerOut = nullptr)
	{
		// The request keeps its chunk until this function returns, so the pool counts that a
		// command reports include it as in use.
		QKH_WriteMessage request;
		request.WriteDelimiter(aDelimiter);
		for (const char* text : aStrings)
			request.WriteString(text);
		QKH_Bytes reply;
		bool answer = RunCommand(request, reply);
		if (aAnswerOut)
			*aAnswerOut = answer;
		return reply;
	}

	const std::set<std::string> ourLibraryCounters = {"NumActiveConnections", "NumGracePeriodConnections", "NumActiveThreads",
		"NumGracePeriodsExpired", "NumRegisteredConnections", "NumAllocatedBuffers", "NumFreeBuffers", "NumCheckedOutBuffers"};
}

TEST(QKH_Console, PingAndBufferCommandsReplyWithTheirCounts)
{
	// The bytes are size 2 for the delimiter alone, flags 0, and delimiter 2, which is the reply's
	// number.
	EXPECT_EQ(Ask(QKH_CONSOLE_PING), (QKH_Bytes{0x00, 0x02, 0x00, 0x00, 0x02}));

	// Two free chunks and one in use. While a command runs, its request
	// holds one chunk from the pool, and its reply one more from its first
	// write on.
	(void)QKH_WriteBufferPool::GetInstance().PurgeFreeBuffers();
	// The purge emptied the pool, so these come from the heap. Releasing two of them leaves
	// exactly two free.
	QKH_WriteBuffer* chunks[3] = {QKH_WriteBuffer::Allocate(), QKH_WriteBuffer::Allocate(), QKH_WriteBuffer::Allocate()};
	chunks[0]->Release();
	chunks[1]->Release();
	const QKH_Counters& counters = QKH_Counters::Get();
	s32 checkedOut = counters.myNumCheckedOutBuffers->Get();

	Reply counts(Ask(QKH_CONSOLE_BUFFER_COUNTS));
	EXPECT_EQ(counts.myReader.GetDelimiter(), 4);
	s32 freeCount = -1;
	s32 used = -1;
	ASSERT_TRUE(counts.myReader.ReadInt(freeCount));
	ASSERT_TRUE(counts.myReader.ReadInt(used));
	// The request takes one of the two free chunks and the reply's first write takes the other, so
	// the command sees 0 free and two more in use than before.
	EXPECT_EQ(freeCount, 0);
	EXPECT_EQ(used, checkedOut + 2);
	// Both chunks went back when the request and the reply were destroyed.
	EXPECT_EQ(counters.myNumFreeBuffers->Get(), 2);

	// The purge runs before the reply takes its chunk.
	Reply purge(Ask(QKH_CONSOLE_PURGE_FREE_BUFFERS));
	EXPECT_EQ(purge.myReader.GetDelimiter(), 6);
	s32 purged = -1;
	ASSERT_TRUE(purge.myReader.ReadInt(purged));
	// The request takes one of the two free chunks, so the purge finds one to delete. The reply
	// then needs a new chunk from the heap, and after both are returned the pool holds two again.
	EXPECT_EQ(purged, 1);
	EXPECT_EQ(counters.myNumFreeBuffers->Get(), 2);
	EXPECT_EQ(counters.myNumCheckedOutBuffers->Get(), checkedOut);
	chunks[2]->Release();
}

TEST(QKH_Console, ListCommandNamesTheLibraryContextAndItsEightCounters)
{
	(void)QKH_Counters::Get();
	// The reply holds the number of contexts, then the context's name, its number of values and
	// their names.
	Reply list(Ask(QKH_CONSOLE_LIST_STATS));
	EXPECT_EQ(list.myReader.GetDelimiter(), 8);
	u32 contexts = 0;
	ASSERT_TRUE(list.myReader.ReadUInt(contexts));
	ASSERT_EQ(contexts, 1u);
	EXPECT_EQ(list.String(), "Keelhost");
	u32 values = 0;
	ASSERT_TRUE(list.myReader.ReadUInt(values));
	ASSERT_EQ(values, 8u);
	// A set makes the listing order irrelevant. As eight names are read, a repeated one would
	// leave the set short and fail the comparison.
	std::set<std::string> names;
	for (u32 i = 0; i < values; ++i)
		names.insert(list.String());
	EXPECT_EQ(names, ourLibraryCounters);
	EXPECT_EQ(list.myReader.GetSectionBytesLeft(), 0u);
}

TEST(QKH_Console, StatCommandReadsAValueOrNamesWhatIsUnknown)
{
	QKH_Counters::Get().myNumGracePeriodsExpired->Add(3);
	// The value is read back after the addition because other code in the process may already have
	// raised this counter.
	s32 expired = QKH_Counters::Get().myNumGracePeriodsExpired->Get();
	struct Case
	{
		const char* myContext;
		const char* myValue;
		std::string myExpected;
	};
	// One case finds its value, one has a known context with an unknown value, and the last names
	// a value that exists in "Keelhost", so it fails on the context alone.
	const Case cases[] = {
		{"Keelhost", "NumGracePeriodsExpired", "Value: " + std::to_string(expired)},
		{"Keelhost", "Nothing", "unknown stat"},
		{"Other", "NumFreeBuffers", "unknown context"},
	};
	for (const Case& c : cases)
	{
		bool answer = false;
		Reply reply(Ask(QKH_CONSOLE_STAT, {c.myContext, c.myValue}, &answer));
		// An unknown name is still a valid request: it gets a text reply and a true answer, unlike
		// the request that cannot be parsed in the next test.
		EXPECT_TRUE(answer) << c.myValue;
		EXPECT_EQ(reply.myReader.GetDelimiter(), 10) << c.myValue;
		EXPECT_EQ(reply.String(), c.myExpected) << c.myValue;
	}
}

TEST(QKH_Console, AStatRequestMissingItsSecondStringAsksToDisconnect)
{
	LogCapture log;
	// It starts as true, so the check below fails if the answer is not passed on.
	bool answer = true;
	QKH_Bytes reply = Ask(QKH_CONSOLE_STAT, {"Keelhost"}, &answer);
	EXPECT_FALSE(answer);
	// The reply's delimiter, 10, was already written when parsing failed, so the section holds its
	// 2 bytes and no text.
	EXPECT_EQ(reply, (QKH_Bytes{0x00, 0x02, 0x00, 0x00, 0x0A}));
	EXPECT_EQ(log.CountContaining("failed to parse stat command from user, disconnecting"), 1);
}

TEST(QKH_Console, ADelimiterAddedTwiceIsRefused)
{
	LogCapture log;
	QKH_Console console;
	QKH_AddConsoleCommands(console);
	QKH_Console::IConsoleCommand* ping = console.FindCommand(QKH_CONSOLE_PING);
	struct Other : QKH_Console::IConsoleCommand
	{
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage&) override { return false; }
	};
	EXPECT_FALSE(console.AddCommand(QKH_CONSOLE_PING, new Other()));
	EXPECT_EQ(log.CountContaining("Assert failed (don't add the same delimiter twice)"), 1);
	// Finding the same pointer as before shows that the refused command did not replace the first.
	EXPECT_EQ(console.FindCommand(QKH_CONSOLE_PING), ping);
	// 2 is the delimiter of the ping reply and has no command of its own, so the lookup gives
	// null.
	EXPECT_EQ(console.FindCommand(2), nullptr);
}

TEST(QKH_Stats, ContextsAndValuesAreFoundListedAndNotAddedTwice)
{
	LogCapture log;
	QKH_Stats stats;
	QKH_StatsContext* game = stats.AddContext("Game");
	ASSERT_NE(game, nullptr);
	ASSERT_NE(stats.AddContext("Voice"), nullptr);
	EXPECT_EQ(stats.AddContext("Game"), nullptr);
	EXPECT_EQ(log.CountContaining("Assert failed (myContextTable.HasKey(aName) == false)"), 1);
	EXPECT_EQ(stats.GetContext("Game"), game);
	EXPECT_TRUE(stats.HasContext("Voice"));
	EXPECT_FALSE(stats.HasContext("Other"));

	QKH_SimpleCounterStat* kills = new QKH_SimpleCounterStat();
	ASSERT_TRUE(game->AddValue("Kills", kills));
	// This counter is a local variable, so the test relies on a refused AddValue neither keeping
	// nor deleting it.
	QKH_SimpleCounterStat twice;
	EXPECT_FALSE(game->AddValue("Kills", &twice));
	EXPECT_EQ(log.CountContaining("Assert failed (myValues.HasKey(aName) == false)"), 1);
	EXPECT_EQ(game->GetValue("Kills"), kills);
	EXPECT_FALSE(game->HasValue("Deaths"));

	QKH_HybridArray<QC_Str<char>, 32> names;
	// Both calls append to the same array, so the context names come first and the value name
	// after them.
	stats.ListContextNames(names);
	game->ListValueNames(names);
	std::vector<std::string> listed;
	for (s32 i = 0; i < names.Count(); ++i)
		listed.push_back(names[i].GetText());
	// Only the two context names are sorted, as their order is not part of the test. "Kills" has
	// to be third by itself.
	std::sort(listed.begin(), listed.begin() + 2);
	EXPECT_EQ(listed, (std::vector<std::string>{"Game", "Voice", "Kills"}));
}

TEST(QKH_Stats, ACounterWritesItsValueAsIntAndAsText)
{
	QKH_SimpleCounterStat counter;
	// The counter goes from 0 to -3 and then to -2, a negative value that tests the sign in both
	// forms.
	counter.Add(-3);
	counter.Increment();
	QKH_WriteMessage message;
	message.WriteDelimiter(1);
	counter.WriteValue(message);
	counter.WriteText(message);
	// The size 0x11 is 17: 2 for the delimiter, 4 for the Int, 2 for the string's count and 9 for
	// "Value: -2". The message is not type-checked, so no tags appear, and -2 is written as FF FF
	// FF FE.
	EXPECT_EQ(QKH_MessageBytes(message), (QKH_Bytes{0x00, 0x11, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x09, 'V', 'a',
											  'l', 'u', 'e', ':', ' ', '-', '2'}));
}
