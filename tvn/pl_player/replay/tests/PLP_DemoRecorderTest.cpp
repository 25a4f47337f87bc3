// The recorder writes every event a replay keeps with every field, and the
// saved file reads back field by field through the engine's stream and
// through an independent reader (tools/fixtures/replay_reader.py); saving
// twice, file names and the header.
#include "PLCO_BinTagFile.h"
#include "PLCO_BitArray.h"
#include "PLP_DemoEvent.h"
#include "PLCO_AimRecord.h"
#include "PLP_DemoRecorder.h"
#include "PLP_DemoStream.h"
#include "PLP_EventTable.h"
#include "PLP_Player.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "QC_CommandLine.h"
#include "PLP_ReplayEventTable.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QI_Time.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Nine significant digits bring any 32-bit float back unchanged, so comparing the printed text
	// compares the exact value: 1.5f prints as 1.5, 0.1f as 0.100000001.
	std::string locG(f32 aValue)
	{
		char text[64];
		std::snprintf(text, sizeof(text), "%.9g", double(aValue));
		return text;
	}

	// Runs the reader on the saved file through a shell and gives its standard output line by
	// line. anExitCode becomes -1 when the pipe cannot be opened or the process ends without a
	// normal exit, so a caller comparing with 0 catches both.
	std::vector<std::string> locRunReader(const std::string& aPath, int& anExitCode)
	{
		const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_REPLAY_READER + " '" + aPath + "'";
		std::vector<std::string> lines;
		FILE* pipe = popen(command.c_str(), "r");
		if (!pipe)
		{
			anExitCode = -1;
			return lines;
		}
		std::string line;
		for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
		{
			// A line is added once its newline arrives, and the newline itself is not kept.
			if (c == '\n')
				lines.push_back(line), line.clear();
			else
				line += char(c);
		}
		const int status = pclose(pipe);
		// pclose gives a wait status, not an exit code; the code may be taken from it only after a
		// normal exit.
		anExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return lines;
	}

	// The values handed over for one event: kept alive while it is recorded,
	// and the reader's expected line and the engine's expected read-back.
	struct Sample
	{
		const PLP_ReplayEventTable::Event* myEvent = nullptr;
		u32 mySerial = 0;
		std::vector<std::string> myTexts;
		std::vector<std::u16string> myWideTexts;
		// Three words of four bytes, read back as 12 raw bytes. The last one has its top bit set
		// and must print as 4294967295, not as -1.
		std::vector<u32> myList32 = { 1, 2, 0xFFFFFFFFu };
		std::vector<u16> myList16 = { 3, 9, 511 };
		// A unit frame's two shooters: one aiming idle, one at a target of
		// slot 2.
		const PLCO_AimRecord myAims[2] = { { 0.3f, -0.1f, 0, 16, { 0, 0 } }, { -2.75f, 0.0625f, 1, 2, { 0, 0 } } };
		// The set holds both ends of the first byte (bits 0 and 7) and bit 300, whose index does
		// not fit a byte.
		PLCO_BitArray myLOS;
		std::string myExpectedFields;

		explicit Sample(const PLP_ReplayEventTable::Event& anEvent, u32 aSerial) : myEvent(&anEvent), mySerial(aSerial)
		{
			myLOS.SetBit(0);
			myLOS.SetBit(7);
			myLOS.SetBit(300);
			// Build hands out c_str() pointers into these vectors. A vector that grows moves its
			// strings, and the characters of a short string may move with them, so room for eight
			// of each kind is taken first. An event with more text fields of one kind needs a
			// larger reserve.
			myTexts.reserve(8);
			myWideTexts.reserve(8);
		}

		// Derives the value from serial and field index alone, so Build and CheckReadBack reach
		// the same number without storing it. Kind 'i' with serial 3 and index 2 gives -1000 - 21
		// - 2 = -1023. The ranges catch a wrong width or sign: -300 does not fit eight bits,
		// 3000000000 does not fit a signed word, and 200 turns negative as a signed byte.
		static s64 IntOf(char aKind, u32 aSerial, u32 anIndex)
		{
			switch (aKind)
			{
			case 'i': return -1000 - s64(aSerial) * 7 - anIndex;
			case 'c': return -5 - s64(anIndex);
			case 'h': return -300 - s64(anIndex);
			case 'u': return 3000000000LL + aSerial;
			case 'b': return 200 + anIndex;
			case 'w': return 500 - anIndex;
			default: return 1;
			}
		}

		// Fills the event and the reader's expected text in one walk over the kinds, so both
		// follow the field order of the table. It must run before myExpectedFields is compared,
		// and once per sample, since the texts are appended.
		PLP_DemoEvent Build()
		{
			PLP_DemoEvent event(myEvent->mySlot);
			char name[64];
			std::ostringstream expected;
			for (u32 index = 0; myEvent->myKinds[index]; ++index)
			{
				const char kind = myEvent->myKinds[index];
				PLP_ReplayEventTable::GetFieldName(*myEvent, index, name, sizeof(name));
				// A sum of quarters and halves, which a float holds exactly, so the read-back can
				// be compared for equality. Serial 4 and index 1 give 5.75. CheckReadBack repeats
				// this formula, and the two must change together.
				const f32 f = 1.25f + f32(mySerial) + 0.5f * f32(index);
				const s64 value = IntOf(kind, mySerial, index);
				switch (kind)
				{
				case 'i': case 'c': case 'h': case 'I':
					event.Add(s32(value));
					expected << ' ' << name << '=' << value;
					break;
				case 'u': case 'b': case 'w': case 'F':
					event.Add(u32(value));
					expected << ' ' << name << '=' << value;
					break;
				case 'f':
					event.Add(f);
					expected << ' ' << name << '=' << locG(f);
					break;
				case 'B':
					event.Add(true);
					expected << ' ' << name << "=1";
					break;
				case 's':
					// Every other text is empty: a one-byte chunk.
					myTexts.push_back(mySerial % 2 ? "" : "text " + std::to_string(mySerial));
					event.Add(myTexts.back().c_str());
					expected << ' ' << name << "=\"" << myTexts.back() << '"';
					break;
				case 'W':
					// An empty wide text writes no chunk.
					myWideTexts.push_back(mySerial % 2 ? u"" : u"wide");
					event.Add(myWideTexts.back().c_str());
					if (!myWideTexts.back().empty())
						expected << ' ' << name << "=\"wide\"";
					break;
				case '3':
					// The three components differ, so swapped or repeated ones are noticed: 5.75
					// gives 5.75, -5.75 and 11.5.
					event.Position(f, -f, 2.0f * f);
					expected << ' ' << name << ".x=" << locG(f) << ' ' << name << ".y=" << locG(-f) << ' ' << name << ".z=" << locG(2.0f * f);
					break;
				case '2':
					event.Position(f, 3.0f * f);
					expected << ' ' << name << ".x=" << locG(f) << ' ' << name << ".y=" << locG(3.0f * f);
					break;
				case 'r':
					event.List(u32(myList32.size()), myList32.data());
					expected << ' ' << name << "=1,2,4294967295";
					break;
				case 't':
					event.List(u32(myList16.size()), myList16.data());
					expected << ' ' << name << "=3,9,511";
					break;
				case 'L':
					event.Add(myLOS);
					expected << ' ' << name << "=0,7,300";
					break;
				case 'U':
				{
					// Kept below 512 because Decode refuses larger unit ids.
					const u16 unit = u16(mySerial % 512);
					const f32 look[3] = { 1.5f + f32(mySerial), 6.1f, 0.125f };
					event.Add(unit).Position(100.0f + mySerial, 20.0f, 300.0f).Add(u8(17)).Add(u8(3)).Add(u8(129)).Add(u16(42))
						.Add(look[0]).Add(look[1]).Add(look[2]).List(2, myAims);
					// The same frame built directly, to learn what the encoding leaves of it. The
					// look angles are left out here since they are not part of the record; they
					// are added to the expected text from the look array below.
					PLP_UnitFrame frame = PLP_UnitFrame::FromEvent(unit, 100.0f + mySerial, 20.0f, 300.0f, 17, 3, 129, 42);
					PLP_UnitFrameShooter shooters[2];
					frame.myShooterCount = PLP_UnitFrame::ShootersFromAims(myAims, 2, shooters);
					u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
					bool compact = false;
					// Encoding and decoding into the same frame replaces the exact values by those
					// a reader gets. In the compact encoding the packed heading 17 is 0.417243
					// radians, becomes word 22086 and reads back as 0.4171, and that is the number
					// the line must show.
					const u32 size = frame.Encode(shooters, record, compact);
					EXPECT_TRUE(frame.Decode(record, size, compact, shooters, 2));
					expected << ' ' << (compact ? "UnitFrameDataCompact" : "UnitFrameData") << "=frame(" << unit;
					for (f32 v : { frame.myPosition[0], frame.myPosition[1], frame.myPosition[2], frame.myHeading, frame.myAngles[0],
						frame.myAngles[1], frame.myAngles[2] })
						expected << ',' << locG(v);
					// Each shooter's aim as the encoding keeps it: flag/slot/heading/pitch.
					expected << ",2;";
					// The address comparison finds the first shooter, which takes no comma before
					// it.
					for (const PLP_UnitFrameShooter& shooter : shooters)
						expected << (&shooter == shooters ? "" : ",") << u32(shooter.myFlag) << '/' << s32(shooter.myState) << '/'
								 << locG(shooter.myAngle1) << '/' << locG(shooter.myAngle2);
					expected << ')';
					// The look angles whole, beside the record.
					expected << " UnitFrameAngles=angles(" << locG(look[0]) << ',' << locG(look[1]) << ',' << locG(look[2]) << ')';
					break;
				}
				default:
					// A kind letter in the table that has no case here fails the test instead of
					// going unchecked.
					ADD_FAILURE() << "kind " << kind;
				}
			}
			myExpectedFields = expected.str();
			return event;
		}

		// The engine's reader gives back what was handed over.
		void CheckReadBack(PLP_DemoStream& aStream) const
		{
			// Walks the kinds in the same order as Build and reads each field by name from the
			// event the stream currently holds, so the caller must have a successful NextEvent
			// behind it and must not have released the event yet.
			char name[64];
			for (u32 index = 0; myEvent->myKinds[index]; ++index)
			{
				const char kind = myEvent->myKinds[index];
				PLP_ReplayEventTable::GetFieldName(*myEvent, index, name, sizeof(name));
				SCOPED_TRACE(name);
				const f32 f = 1.25f + f32(mySerial) + 0.5f * f32(index);
				const s64 value = IntOf(kind, mySerial, index);
				u8 raw[64] = {};
				f32 x = 0, y = 0, z = 0;
				QC_Str<char> text;
				QC_Str<char16_t> wide;
				switch (kind)
				{
				// Kind 'h' is read through the 32-bit reader, so its -300 also shows that the sign
				// survives the widening.
				case 'i': case 'h': EXPECT_EQ(aStream.ReadInt32(name), value); break;
				case 'c': EXPECT_EQ(aStream.ReadInt8(name), value); break;
				case 'I': EXPECT_EQ(aStream.ReadInt32(name), 1); break;
				case 'u': EXPECT_EQ(aStream.ReadUInt32(name), u32(value)); break;
				case 'b': EXPECT_EQ(aStream.ReadUInt8(name), u8(value)); break;
				case 'w': EXPECT_EQ(aStream.ReadUInt16(name), u16(value)); break;
				case 'F': EXPECT_EQ(aStream.ReadUInt32(name), 1u); break;
				case 'f': EXPECT_EQ(aStream.ReadFloat(name), f); break;
				case 'B': EXPECT_TRUE(aStream.ReadBool(name)); break;
				case 's':
					aStream.ReadString(name, text);
					EXPECT_STREQ(text.GetText(), mySerial % 2 ? "" : ("text " + std::to_string(mySerial)).c_str());
					break;
				case 'W':
					aStream.ReadWideString(name, wide);
					EXPECT_EQ(std::u16string(wide.GetText()), mySerial % 2 ? u"" : u"wide");
					break;
				case '3':
					aStream.ReadVector3(name, x, y, z);
					EXPECT_EQ(x, f);
					EXPECT_EQ(y, -f);
					EXPECT_EQ(z, 2.0f * f);
					break;
				case '2':
					aStream.ReadVector2(name, x, y);
					EXPECT_EQ(x, f);
					EXPECT_EQ(y, 3.0f * f);
					break;
				case 'r':
					// The size is asserted first: a short read would leave zeros in raw and make
					// the comparison below misleading.
					ASSERT_EQ(aStream.ReadRaw(name, raw, sizeof(raw)), 12u);
					EXPECT_EQ(std::memcmp(raw, myList32.data(), 12), 0);
					break;
				case 't':
					ASSERT_EQ(aStream.ReadRaw(name, raw, sizeof(raw)), 6u);
					EXPECT_EQ(std::memcmp(raw, myList16.data(), 6), 0);
					break;
				case 'L':
				{
					PLCO_BitArray set;
					ASSERT_TRUE(aStream.ReadLOSSet(set));
					// The whole range of 512 is compared, so a bit that was set by mistake fails
					// as well as one that was lost.
					for (u16 bit = 0; bit < 512; ++bit)
						EXPECT_EQ(set.IsBitSet(bit), myLOS.IsBitSet(bit)) << bit;
					break;
				}
				case 'U':
				{
					PLP_UnitFrame frame;
					PLP_UnitFrameShooter shooters[2];
					ASSERT_TRUE(aStream.ReadUnitFrame(frame, shooters, 2));
					PLCO_AimRecord aims[2];
					ASSERT_EQ(frame.myShooterCount, 2);
					PLP_UnitFrame::AimsFromShooters(shooters, 2, aims);
					// The angles within the compact encoding's step.
					for (u32 i = 0; i < 2; ++i)
					{
						// The tolerance is one step of the compact angle, 1 / 5000. A heading of
						// 0.3 becomes word 21500 and reads back as 0.2999.
						EXPECT_NEAR(aims[i].myHeading, myAims[i].myHeading, 2e-4f);
						EXPECT_NEAR(aims[i].myPitch, myAims[i].myPitch, 2e-4f);
						EXPECT_EQ(aims[i].myHasTargetFlag, myAims[i].myHasTargetFlag);
						EXPECT_EQ(aims[i].myTargetPlayerIndex, myAims[i].myTargetPlayerIndex);
					}
					u8 heading = 0, speed = 0, flags = 0;
					u16 target = 0;
					frame.ToEvent(heading, speed, flags, target);
					EXPECT_EQ(frame.myUnit, mySerial % 512);
					// A compact position step is 1 / 42, about 0.024, so 0.05 leaves room for two
					// steps. Position 100 becomes word 4200 and reads back as about 99.988.
					EXPECT_NEAR(frame.myPosition[0], 100.0f + mySerial, 0.05f);
					// The packed bytes come back exactly although the angles do not: a byte step
					// is 2 pi / 256, about 0.0245, far wider than the loss. 0.4171 radians is
					// 16.99 steps and rounds to 17.
					EXPECT_EQ(heading, 17);
					EXPECT_EQ(speed, 3);
					EXPECT_EQ(flags, 129);
					EXPECT_EQ(target, 42);
					// The look angles are stored as whole floats, never packed into words, so
					// equality holds here.
					EXPECT_EQ(frame.myLookAngles[0], 1.5f + f32(mySerial));
					EXPECT_EQ(frame.myLookAngles[1], 6.1f);
					EXPECT_EQ(frame.myLookAngles[2], 0.125f);
					break;
				}
				default:
					break;
				}
			}
		}
	};

	// Gives each test a fixed clock and a documents folder of its own, and puts the environment
	// back afterwards. Both are shared by the whole process, so without the restoring one test
	// would leak into the next.
	class PLP_DemoRecorderTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The clock starts away from zero, so event times that are relative to the recording
			// cannot be mistaken for clock readings: 1010 must be stored as 10.
			QI_Time::ourCurrentTime.store(1000.0f);
			const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
			myKeptDocuments = documents ? documents : "";
			// Remembers whether the variable existed at all, because an empty value and an unset
			// one need different restoring.
			myKeptFlag = documents != nullptr;
			ASSERT_EQ(setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1), 0);
		}
		void TearDown() override
		{
			QI_Time::ourCurrentTime.store(0.0f);
			if (myKeptFlag)
				(void)setenv("XDG_DOCUMENTS_DIR", myKeptDocuments.c_str(), 1);
			else
				(void)unsetenv("XDG_DOCUMENTS_DIR");
		}

		// The tests compare the reader's header line with these values, so a change here changes
		// the expected text too. The two mode flags not set here are expected as 0.
		PLP_DemoRecorder::Header MakeHeader() const
		{
			PLP_DemoRecorder::Header header;
			header.myMapFile = "maps/harbor/harbor.juice";
			header.myRecordingSlot = 3;
			header.myMatchModeFlag = true;
			header.myClanMatchFlag = true;
			header.myGameName = u"Harbor game";
			return header;
		}

		TestTempFolder myFolder;
		std::string myKeptDocuments;
		bool myKeptFlag = false;
	};
}

// One sample per kept event is recorded and saved, then the same file is checked twice. The
// samples live until the end because both passes need their expected values.
TEST_F(PLP_DemoRecorderTest, EveryKeptEventReadsBackFieldByFieldInBothReaders)
{
	PLP_DemoRecorder recorder(true);
	// Without this the recorder drops unit frames and still reports success, and the file would
	// hold fewer events than there are samples.
	recorder.SetMultiplayer(true);
	ASSERT_TRUE(recorder.StartRecording(MakeHeader()));
	std::vector<Sample*> samples;
	for (u32 index = 0; index < PLP_ReplayEventTable::GetCount(); ++index)
	{
		const PLP_ReplayEventTable::Event& event = *PLP_ReplayEventTable::GetEvent(index);
		// Leaves out table entries that have no operation slot to build an event from, and those
		// that exist for playback alone.
		if (event.mySlot == PLP_ReplayEventTable::NO_SLOT || event.myPlaybackOnlyFlag)
			continue;
		// Four seconds apart: no throttle drops an event.
		QI_Time::ourCurrentTime.store(1000.0f + 4.0f * f32(samples.size()));
		samples.push_back(new Sample(event, u32(samples.size())));
		const PLP_DemoEvent handed = samples.back()->Build();
		// A unit frame is a single kind in the table but is handed over as ten fields: the unit,
		// the position, three packed bytes, the target, three look angles and the list of aims.
		EXPECT_EQ(handed.GetFieldCount(), event.myKinds[0] == 'U' ? 10u : PLP_ReplayEventTable::CountKinds(event)) << event.myName;
		ASSERT_TRUE(recorder.Record(handed));
	}
	// The camera events go to the second stream, so the loop over stream 0 below does not meet
	// them. That stream's time begins with its own first event, which is why both are expected at
	// time 0 although the clock has moved on.
	ASSERT_TRUE(recorder.CameraPosition(1.0f, 2.0f, 3.0f));
	ASSERT_TRUE(recorder.CameraOrientation(0.5f, 1.5f));
	const std::string path = myFolder.File("all.tvndemo");
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u"Alpha"));

	// The engine's reader.
	PLCO_BinTagFile file(path.c_str());
	ASSERT_TRUE(file.Load());
	PLCO_BinTagFile group;
	ASSERT_TRUE(file.GetChunkForTag("StreamType", group));
	PLP_DemoStream stream(0);
	ASSERT_TRUE(stream.InitForReading(group));
	for (const Sample* sample : samples)
	{
		SCOPED_TRACE(sample->myEvent->myName);
		// A time this far ahead makes the next event due at once, whatever its own time is.
		ASSERT_TRUE(stream.NextEvent(1.0e9f));
		EXPECT_EQ(stream.GetCurrentHash(), sample->myEvent->myHash);
		EXPECT_EQ(stream.GetCurrentTime(), 4.0f * f32(sample->mySerial));
		sample->CheckReadBack(stream);
		stream.ReleaseEvent();
	}
	// The stream must end here, otherwise the recorder wrote an event nobody handed over.
	EXPECT_FALSE(stream.NextEvent(1.0e9f));

	// The independent reader.
	int exitCode = 0;
	const std::vector<std::string> lines = locRunReader(path, exitCode);
	ASSERT_EQ(exitCode, 0) << (lines.empty() ? "" : lines.back());
	// Four lines for header and top chunks, one for "stream 0", one per sample, then "stream 1"
	// and its two camera events.
	ASSERT_EQ(lines.size(), 4 + samples.size() + 1 + 3);
	EXPECT_EQ(lines[0], "header DemoHeader=0 MapFile=\"maps/harbor/harbor.juice\" RecordingPlayerSlot=3 myVersion=34 "
		"myFPMModeFlag=0 myMatchModeFlag=1 myIsTournamentMatchFlag=0 myIsClanMatchFlag=1 myGameName=\"Harbor game\"");
	// rfind from position 0 tests for a prefix; what follows the name is left unchecked.
	EXPECT_EQ(lines[1].rfind("top SaveName=\"Alpha - ", 0), 0u) << lines[1];
	EXPECT_EQ(lines[2].rfind("top TotalTime=", 0), 0u);
	EXPECT_EQ(lines[3], "top FileVersion=1");
	EXPECT_EQ(lines[4], "stream 0");
	for (const Sample* sample : samples)
	{
		EXPECT_EQ(lines[5 + sample->mySerial],
			"event 0 " + locG(4.0f * f32(sample->mySerial)) + " " + sample->myEvent->myName + sample->myExpectedFields);
	}
	EXPECT_EQ(lines[5 + samples.size()], "stream 1");
	EXPECT_EQ(lines[6 + samples.size()], "event 1 0 CameraPosition aPosition.x=1 aPosition.y=2 aPosition.z=3");
	EXPECT_EQ(lines[7 + samples.size()], "event 1 0 CameraOrientation anOrientation.x=0.5 anOrientation.y=1.5");
	for (Sample* sample : samples)
		delete sample;
}

// Saving does not end the recording: an event recorded after the first save joins the earlier one
// in the second file, and neither event nor stream may appear twice. The empty name leaves out the
// SaveName line.
TEST_F(PLP_DemoRecorderTest, ASecondSaveHoldsEachStreamOnce)
{
	PLP_DemoRecorder recorder(true);
	ASSERT_TRUE(recorder.StartRecording(MakeHeader()));
	ASSERT_TRUE(recorder.Record(PLP_DemoEvent(PLP_EventTable::FindOperation("StartGameTime"))));
	const std::string path = myFolder.File("twice.tvndemo");
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u""));
	QI_Time::ourCurrentTime.store(1010.0f);
	ASSERT_TRUE(recorder.Record(PLP_DemoEvent(PLP_EventTable::FindOperation("StartGameLogic"))));
	ASSERT_TRUE(recorder.SaveReplayAs(path.c_str(), u""));
	int exitCode = 0;
	const std::vector<std::string> lines = locRunReader(path, exitCode);
	ASSERT_EQ(exitCode, 0);
	// The total time is 1010 - 1000 = 10. The camera stream is listed although it holds no events.
	const std::vector<std::string> expected = { "header DemoHeader=0 MapFile=\"maps/harbor/harbor.juice\" RecordingPlayerSlot=3 "
		"myVersion=34 myFPMModeFlag=0 myMatchModeFlag=1 myIsTournamentMatchFlag=0 myIsClanMatchFlag=1 myGameName=\"Harbor game\"",
		"top TotalTime=10", "top FileVersion=1", "stream 0", "event 0 0 StartGameTime", "event 0 10 StartGameLogic", "stream 1" };
	EXPECT_EQ(lines, expected);
}

TEST_F(PLP_DemoRecorderTest, FileNamesTakeTheNextFreeNumber)
{
	PLP_DemoRecorder recorder(true);
	QC_Str<char> path;
	ASSERT_TRUE(recorder.MakeFileName(path));
	const std::string first = path.GetText();
	// The suffix "/demo01.tvndemo" is 15 characters long; the size is checked before it is cut
	// off.
	ASSERT_GE(first.size(), 15u);
	EXPECT_EQ(first.substr(first.size() - 15), "/demo01.tvndemo");
	const std::string folder = first.substr(0, first.size() - 15);
	for (int number = 1; number <= 3; ++number)
	{
		char name[64];
		// At least two digits: 4 gives demo04, while 100 simply takes three, as the last name
		// expected below does.
		std::snprintf(name, sizeof(name), "/demo%.2d.tvndemo", number);
		// The content is no replay, so it is the existence of the file that makes its number
		// taken.
		TestTempFolder::Write(folder + name, "x");
	}
	ASSERT_TRUE(recorder.MakeFileName(path));
	EXPECT_EQ(std::string(path.GetText()), folder + "/demo04.tvndemo");
	for (int number = 4; number <= 99; ++number)
	{
		char name[64];
		std::snprintf(name, sizeof(name), "/demo%.2d.tvndemo", number);
		TestTempFolder::Write(folder + name, "x");
	}
	ASSERT_TRUE(recorder.MakeFileName(path));
	EXPECT_EQ(std::string(path.GetText()), folder + "/demo100.tvndemo");

	// Nothing recorded: a save writes nothing and succeeds.
	EXPECT_TRUE(recorder.SaveReplay(u"Alpha"));
	// StartRecording was never called on this recorder, so the save above had nothing to store and
	// no path to remember.
	EXPECT_STREQ(recorder.GetLastSavedPath(), "");
}

// Two recorders that leave events out in different ways: the disabled one refuses the event but
// counts it, the single-player one accepts a unit frame and drops it silently.
TEST_F(PLP_DemoRecorderTest, WithoutRecordingNothingIsWrittenAndEventsAreStillCounted)
{
	PLP_DemoRecorder disabled(false);
	ASSERT_TRUE(disabled.StartRecording(MakeHeader()));
	const u32 slot = PLP_EventTable::FindOperation("StartGameTime");
	EXPECT_FALSE(disabled.Record(PLP_DemoEvent(slot)));
	EXPECT_EQ(disabled.GetCount(slot), 1u);
	EXPECT_EQ(disabled.GetStream(0), nullptr);

	// A single-player recording keeps no unit frames.
	PLP_DemoRecorder single(true);
	ASSERT_TRUE(single.StartRecording(MakeHeader()));
	PLP_DemoEvent frame(PLP_EventTable::FindOperation("UnitFrame"));
	frame.Add(u16(4)).Position(1.0f, 2.0f, 3.0f).Add(u8(1)).Add(u8(2)).Add(u8(3)).Add(u16(5));
	EXPECT_TRUE(single.Record(frame));
	const std::string path = myFolder.File("single.tvndemo");
	ASSERT_TRUE(single.SaveReplayAs(path.c_str(), u""));
	int exitCode = 0;
	const std::vector<std::string> lines = locRunReader(path, exitCode);
	ASSERT_EQ(exitCode, 0);
	// Header, TotalTime, FileVersion and the two stream lines. An empty name gives no SaveName
	// line, and a kept unit frame would add a sixth.
	ASSERT_EQ(lines.size(), 5u);
	EXPECT_EQ(lines[3], "stream 0");
	EXPECT_EQ(lines[4], "stream 1");
}

TEST_F(PLP_DemoRecorderTest, WithQuickReplayTheLocalPlayersLeavingSavesTheReplayUnderItsName)
{
	// The command line is shared by the process, so an earlier one is dropped before parsing. The
	// option is in place before the player is made and removed after its scope has closed.
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tests -quickreplay"));
	PLCO_PlayerInfoTable table;
	ASSERT_TRUE(table.LoadPlayers(nullptr, nullptr, true));
	table.GetPlayer(2)->SetName(u"Ann");
	PLCO_TeamPair teams{};
	PLP_Player::Setup setup;
	setup.myPlayerTable = &table;
	setup.myPlayingTeams = &teams;
	// The slot decides whose leaving triggers the save, and the name set on that slot in the table
	// becomes the start of the save name.
	setup.mySlot = 2;
	setup.myMultiplayerFlag = true;
	{
		PLP_Player view(setup);
		ASSERT_TRUE(view.GetDemoRecorder().StartRecording(MakeHeader()));
		// Another player's leaving saves nothing.
		(void)view.PlayerLeavesGame(3, 4.0f);
		EXPECT_STREQ(view.GetDemoRecorder().GetLastSavedPath(), "");
		// One second later, so the two leaving events can be told apart by their times 0 and 1.
		QI_Time::ourCurrentTime.store(1001.0f);
		(void)view.PlayerLeavesGame(2, 5.0f);
		const std::string path = view.GetDemoRecorder().GetLastSavedPath();
		ASSERT_GE(path.size(), 15u);
		EXPECT_EQ(path.substr(path.size() - 15), "/demo01.tvndemo");
		int exitCode = 0;
		const std::vector<std::string> lines = locRunReader(path, exitCode);
		ASSERT_EQ(exitCode, 0);
		// Four leading lines, "stream 0" and two events. The local player's own leaving must
		// already be in the file, so it has to be recorded before the save starts.
		ASSERT_GE(lines.size(), 7u);
		EXPECT_EQ(lines[1].rfind("top SaveName=\"Ann - ", 0), 0u) << lines[1];
		EXPECT_EQ(lines[5], "event 0 0 PlayerLeavesGame aSlot=3 anElapsedMissionTime=4");
		EXPECT_EQ(lines[6], "event 0 1 PlayerLeavesGame aSlot=2 anElapsedMissionTime=5");
	}
	QC_CommandLine::Destroy();
}
