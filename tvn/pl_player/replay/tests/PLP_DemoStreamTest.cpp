// The replay stream: the throttles of writing, the delivery of due events,
// the look-ahead, what a damaged stream group gives, and a unit frame's look
// angles.
#include "PLCO_BinTagFile.h"
#include "PLCO_BitArray.h"
#include "PLP_DemoStream.h"
#include "PLP_UnitFrame.h"
#include "QC_Hash.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
	// The stream takes the time of a written event from this clock, so the tests move it by hand
	// instead of waiting.
	void locSetTime(f32 aSeconds)
	{
		QI_Time::ourCurrentTime.store(aSeconds);
	}

	struct Written
	{
		std::string myName;
		f32 myTime;
	};

	// The events of a written stream: name hashes and times, read back
	// through a reading stream.
	std::vector<std::pair<u32, f32>> locReadBack(const PLP_DemoStream& aWriter)
	{
		// Reads straight from the writer's stream file in memory; nothing goes through the disk.
		std::vector<std::pair<u32, f32>> events;
		PLP_DemoStream reader(aWriter.GetKey());
		EXPECT_TRUE(reader.InitForReading(*aWriter.GetStreamFile()));
		// The guard ends the loop if a stream never runs out. The release is needed because an
		// event that is not released is offered again by the next call.
		for (u32 guard = 0; guard < 1000 && reader.NextEvent(1.0e9f); ++guard)
		{
			events.push_back({ reader.GetCurrentHash(), reader.GetCurrentTime() });
			reader.ReleaseEvent();
		}
		return events;
	}

	class PLP_DemoStreamTest : public ::testing::Test
	{
	protected:
		void SetUp() override { locSetTime(100.0f); }
		void TearDown() override { locSetTime(0.0f); }
	};

	// A stream group built chunk by chunk: "StreamType" and events whose
	// "Event" chunk may be damaged.
	class GroupBuilder
	{
	public:
		// The type chunk comes first in each group built here; InitForReading refuses a group that
		// lacks it.
		GroupBuilder() { myGroup.WriteInt("StreamType", 0); }
		// Appends one event to the group: its "Event" chunk, then the fields queued by Raw. The
		// chunk is the time as a float followed by the name hash, 8 bytes in all. A size of 4 cuts
		// off the hash and 12 adds four zero bytes; sizes above 16 would read past the payload.
		GroupBuilder& Event(f32 aTime, const char* aName, u32 aPayloadSize = 8)
		{
			PLCO_BinTagFile event;
			u8 payload[16] = {};
			const u32 hash = QC_HashString(aName);
			std::memcpy(payload, &aTime, 4);
			std::memcpy(payload + 4, &hash, 4);
			event.WriteData("Event", payload, aPayloadSize);
			for (const auto& [name, bytes] : myFields)
				event.WriteData(name.c_str(), bytes.data(), u32(bytes.size()));
			// The queued fields belong to this event alone; left in place they would be written
			// into the next one too.
			myFields.clear();
			EXPECT_TRUE(PLCO_BinTagFile::CopyChunkTo(event, myGroup));
			return *this;
		}
		// A raw field of the next event.
		GroupBuilder& Raw(const char* aName, std::vector<u8> someBytes)
		{
			// Fields are held back until Event is called, so Raw has to come before the event it
			// belongs to.
			myFields.push_back({ aName, std::move(someBytes) });
			return *this;
		}
		PLCO_BinTagFile myGroup;

	private:
		std::vector<std::pair<std::string, std::vector<u8>>> myFields;
	};
}

// Eight of the twelve calls survive. UpdateLOS is dropped after 1 second and kept after 3. Unit 5
// is dropped after 0.2 seconds and kept after 0.5, while unit 6 passes at 100.2 because units are
// timed separately. The Int event passes twice at the same moment, the Float event does not pass
// again after 0.1 seconds, and unit 600 lies outside the 512 units.
TEST_F(PLP_DemoStreamTest, ThrottlesDropEventsThatComeTooSoon)
{
	PLP_DemoStream stream(0);
	ASSERT_TRUE(stream.InitForWriting(0, "test.tvndemo"));
	const struct
	{
		f32 myTime;
		const char* myName;
		u16 myUnit;
	} calls[] = {
		{ 100.0f, "UpdateLOS", 0 }, { 100.0f, "UnitFrame", 5 }, { 100.2f, "UnitFrame", 5 }, { 100.2f, "UnitFrame", 6 },
		{ 100.5f, "UnitFrame", 5 }, { 101.0f, "UpdateLOS", 0 }, { 101.0f, "SetGameModeData_Int", 0 },
		{ 101.0f, "SetGameModeData_Int", 0 }, { 101.0f, "SetGameModeData_Float", 0 }, { 101.1f, "SetGameModeData_Float", 0 },
		{ 103.0f, "UpdateLOS", 0 }, { 103.0f, "UnitFrame", 600 },
	};
	for (const auto& call : calls)
	{
		locSetTime(call.myTime);
		// BeginEvent receives just the name, so the unit must be set before it for the throttle of
		// that unit to apply.
		stream.SetCurrentUnit(call.myUnit);
		stream.BeginEvent(call.myName);
		// Field and end calls are made for dropped events too: a caller need not know whether the
		// throttle let the event through.
		stream.WriteInt32("aDataType", 1);
		stream.EndEvent();
	}
	const std::vector<std::pair<u32, f32>> events = locReadBack(stream);
	const std::vector<Written> expected = { { "UpdateLOS", 0.0f }, { "UnitFrame", 0.0f }, { "UnitFrame", 0.2f },
		{ "UnitFrame", 0.5f }, { "SetGameModeData_Int", 1.0f }, { "SetGameModeData_Int", 1.0f },
		{ "SetGameModeData_Float", 1.0f }, { "UpdateLOS", 3.0f } };
	ASSERT_EQ(events.size(), expected.size());
	for (size_t index = 0; index < expected.size(); ++index)
	{
		EXPECT_EQ(events[index].first, QC_HashString(expected[index].myName.c_str())) << index;
		// Times are differences of floats near 100, so 100.2 - 100 is not exactly 0.2.
		EXPECT_NEAR(events[index].second, expected[index].myTime, 1e-4f) << index;
	}
}

// Time counts from the first event, not from InitForWriting: made at 100 and first used at 142,
// the stream stores 0 and not 42.
TEST_F(PLP_DemoStreamTest, TheFirstEventHasTimeZeroWhenTheStreamWasMadeEarlier)
{
	PLP_DemoStream stream(1);
	ASSERT_TRUE(stream.InitForWriting(1, "test.tvndemo"));
	locSetTime(142.0f);
	stream.BeginEvent("CameraPosition");
	stream.EndEvent();
	const std::vector<std::pair<u32, f32>> events = locReadBack(stream);
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].second, 0.0f);
}

// Playback starts at 10, so the events fall due at 10, 10.5 and 12. The poll at 11 finds the
// second, the one at 11.9 finds nothing, and the one at 12.0 shows that the exact moment counts as
// due. The clock still stood at 100 when the stream was opened, so opening does not fix the start.
TEST_F(PLP_DemoStreamTest, EventsAreDeliveredWhenDueAndOfferedAgainUntilReleased)
{
	GroupBuilder builder;
	builder.Event(0.0f, "StartGameTime").Event(0.5f, "StartGameLogic").Event(2.0f, "SendMatchReadyCheck");
	PLP_DemoStream stream(0);
	ASSERT_TRUE(stream.InitForReading(builder.myGroup));
	locSetTime(10.0f);
	const struct
	{
		f32 myPoll;
		std::vector<const char*> myDelivered;
	} polls[] = { { 10.0f, { "StartGameTime" } }, { 11.0f, { "StartGameLogic" } }, { 11.9f, {} }, { 12.0f, { "SendMatchReadyCheck" } } };
	for (const auto& poll : polls)
	{
		std::vector<u32> delivered;
		while (stream.NextEvent(poll.myPoll))
		{
			delivered.push_back(stream.GetCurrentHash());
			// Not released yet: offered again.
			ASSERT_TRUE(stream.NextEvent(poll.myPoll));
			EXPECT_EQ(stream.GetCurrentHash(), delivered.back());
			stream.ReleaseEvent();
		}
		ASSERT_EQ(delivered.size(), poll.myDelivered.size()) << poll.myPoll;
		for (size_t index = 0; index < delivered.size(); ++index)
			EXPECT_EQ(delivered[index], QC_HashString(poll.myDelivered[index]));
	}
	// After the last release the stream is at its end and no longer active, however late the poll.
	EXPECT_FALSE(stream.NextEvent(100.0f));
	EXPECT_FALSE(stream.IsActive());
}

// With the start at 50 the events lie at 50, 51 and 53. An upcoming event must be strictly later
// than the time asked for: CameraOrientation is found from 50.5 but not from 51, CameraPosition
// from 52 but not from 53.
TEST_F(PLP_DemoStreamTest, LookAheadFindsLaterEventsAndKeepsThePosition)
{
	GroupBuilder builder;
	builder.Event(0.0f, "CameraPosition").Event(1.0f, "CameraOrientation").Event(3.0f, "CameraPosition");
	PLP_DemoStream stream(1);
	ASSERT_TRUE(stream.InitForReading(builder.myGroup));
	locSetTime(50.0f);
	ASSERT_TRUE(stream.NextEvent(50.0f));
	PLCO_BinTagFile scratch;
	EXPECT_TRUE(stream.HasUpcomingEvent("CameraPosition", 50.0f, scratch));
	EXPECT_TRUE(stream.HasUpcomingEvent("CameraOrientation", 50.5f, scratch));
	EXPECT_TRUE(stream.HasUpcomingEvent("CameraPosition", 52.0f, scratch));
	EXPECT_FALSE(stream.HasUpcomingEvent("CameraOrientation", 51.0f, scratch));
	EXPECT_FALSE(stream.HasUpcomingEvent("CameraPosition", 53.0f, scratch));
	EXPECT_FALSE(stream.HasUpcomingEvent("UnitFrame", 50.0f, scratch));
	// The held event and the walk are untouched.
	EXPECT_EQ(stream.GetCurrentHash(), QC_HashString("CameraPosition"));
	stream.ReleaseEvent();
	ASSERT_TRUE(stream.NextEvent(51.0f));
	EXPECT_EQ(stream.GetCurrentHash(), QC_HashString("CameraOrientation"));
}

TEST_F(PLP_DemoStreamTest, FieldsAreFoundByNameAndMissingOnesReadEmpty)
{
	PLP_DemoStream writer(0);
	ASSERT_TRUE(writer.InitForWriting(0, "test.tvndemo"));
	writer.BeginEvent("MoverIsMoving");
	writer.WriteFloat("aPosition.x", 1.5f);
	writer.WriteFloat("aPosition.y", 2.5f);
	writer.WriteUInt16("aMover", 0xABCD);
	writer.EndEvent();
	PLP_DemoStream reader(0);
	ASSERT_TRUE(reader.InitForReading(*writer.GetStreamFile()));
	ASSERT_TRUE(reader.NextEvent(1.0e9f));
	// Starting at -1 shows that the reader writes all three: z has no chunk and must come back as
	// 0 instead of keeping its old value.
	f32 x = -1.0f, y = -1.0f, z = -1.0f;
	reader.ReadVector3("aPosition", x, y, z);
	EXPECT_EQ(x, 1.5f);
	EXPECT_EQ(y, 2.5f);
	EXPECT_EQ(z, 0.0f);
	EXPECT_EQ(reader.ReadUInt16("aMover"), 0xABCD);
	// A narrower read of the same chunk keeps the low byte: 0xABCD gives 0xCD.
	EXPECT_EQ(reader.ReadUInt8("aMover"), 0xCD);
	EXPECT_EQ(reader.ReadFloat("aHeading"), 0.0f);
	EXPECT_FALSE(reader.ReadBool("anAdvanceVisibleQueue"));
}

TEST_F(PLP_DemoStreamTest, DamagedStreamGroupsAreRefusedOrSkipped)
{
	// A full header with no entries behind it. Bytes 28 and 29 give unit 9, which is valid, and
	// byte 30 claims 255 shooters, which would need 31 + 2550 bytes. The refusal therefore comes
	// from the count.
	const u8 fullFrameCount255[31] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 255 };
	struct Case
	{
		// myOpenFlag is what InitForReading must return, and myDelivered the names that must come
		// out afterwards, in order.
		const char* myName;
		bool myOpenFlag;
		std::vector<const char*> myDelivered;
		std::function<void(GroupBuilder&)> myBuild;
	};
	const Case cases[] = {
		{ "a short Event chunk in the middle is skipped", true, { "StartGameTime", "StartGameLogic" },
			[](GroupBuilder& aGroup) { aGroup.Event(0.0f, "StartGameTime").Event(0.0f, "SendMatchReadyCheck", 4).Event(0.0f, "StartGameLogic"); } },
		{ "a long Event chunk is skipped", true, { "StartGameTime", "StartGameLogic" },
			[](GroupBuilder& aGroup) { aGroup.Event(0.0f, "StartGameTime").Event(1.0f, "SendMatchReadyCheck", 12).Event(2.0f, "StartGameLogic"); } },
		{ "a bad first Event refuses the opening", false, {}, [](GroupBuilder& aGroup) { aGroup.Event(0.0f, "SendMatchReadyCheck", 4); } },
		{ "an unknown event is delivered for the dispatch to skip", true, { "NoSuchEvent", "StartGameLogic" },
			[](GroupBuilder& aGroup) { aGroup.Event(0.0f, "NoSuchEvent").Event(0.0f, "StartGameLogic"); } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		GroupBuilder builder;
		c.myBuild(builder);
		PLP_DemoStream stream(0);
		EXPECT_EQ(stream.InitForReading(builder.myGroup), c.myOpenFlag);
		std::vector<u32> delivered;
		// Also run after a refused opening, where the stream must deliver nothing.
		for (u32 guard = 0; guard < 100 && stream.NextEvent(1.0e9f); ++guard)
		{
			delivered.push_back(stream.GetCurrentHash());
			stream.ReleaseEvent();
		}
		ASSERT_EQ(delivered.size(), c.myDelivered.size());
		for (size_t index = 0; index < delivered.size(); ++index)
			EXPECT_EQ(delivered[index], QC_HashString(c.myDelivered[index]));
	}

	// A group without "StreamType" holds no events.
	PLCO_BinTagFile noType;
	noType.WriteInt("Something", 3);
	PLP_DemoStream untyped(0);
	EXPECT_FALSE(untyped.InitForReading(noType));
	EXPECT_FALSE(untyped.NextEvent(1.0e9f));

	// Short or lying records of an event are refused by their readers.
	GroupBuilder records;
	// Ten bytes cover just 80 bits, too few for a line-of-sight set.
	records.Raw("aLOSSet", std::vector<u8>(10, 0xFF)).Event(0.0f, "UpdateLOS");
	records.Raw("UnitFrameData", std::vector<u8>(fullFrameCount255, fullFrameCount255 + 31)).Event(0.0f, "UnitFrame");
	// One byte short of the 16-byte compact header. The event after it carries no record at all,
	// and the last one an audio chunk without bytes.
	records.Raw("UnitFrameDataCompact", std::vector<u8>(15, 0)).Event(0.0f, "UnitFrame");
	records.Event(0.0f, "UnitFrame");
	records.Raw("aAudioData", {}).Event(0.0f, "PlayMusicOverlay");
	PLP_DemoStream stream(0);
	ASSERT_TRUE(stream.InitForReading(records.myGroup));
	ASSERT_TRUE(stream.NextEvent(1.0e9f));
	PLCO_BitArray set;
	EXPECT_FALSE(stream.ReadLOSSet(set));
	stream.ReleaseEvent();
	// The three damaged unit frames in the order they were added: the false count, the short
	// compact header and the missing record. Each refused read must still leave the stream able to
	// go on to the next event.
	for (u32 frame = 0; frame < 3; ++frame)
	{
		ASSERT_TRUE(stream.NextEvent(1.0e9f));
		PLP_UnitFrame read;
		PLP_UnitFrameShooter shooters[PLP_UnitFrame::MAX_COMPACT_SHOOTERS];
		EXPECT_FALSE(stream.ReadUnitFrame(read, shooters, PLP_UnitFrame::MAX_COMPACT_SHOOTERS)) << frame;
		stream.ReleaseEvent();
	}
	ASSERT_TRUE(stream.NextEvent(1.0e9f));
	std::vector<u8> audio;
	EXPECT_FALSE(stream.ReadAudio(audio));
}

// A unit frame's look angles travel whole beside its record; a replay made
// before frames carried them reads as looking along the heading, level; a
// damaged look angles chunk refuses the frame.
TEST_F(PLP_DemoStreamTest, AUnitFramesLookAnglesComeBackAndOlderReplaysReadLevel)
{
	// Unit 7 at (100, 20, 300), heading 64 of 256 steps, no shooters.
	PLP_UnitFrame frame = PLP_UnitFrame::FromEvent(7, 100.0f, 20.0f, 300.0f, 64, 0, 0, 0xFFFF, 1.25f, 6.2f, 0.375f);
	u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
	bool compact = false;
	// No shooter array is needed since the frame's count is 0.
	const u32 size = frame.Encode(nullptr, record, compact);
	ASSERT_GT(size, 0u);
	const std::vector<u8> recordBytes(record, record + size);
	// The chunk name tells the reader which encoding the bytes have, so it must follow the flag
	// Encode returned.
	const char* recordName = compact ? "UnitFrameDataCompact" : "UnitFrameData";
	// Three raw floats in the chunk's order: look heading, look pitch, roll.
	auto angles = [](f32 aHeading, f32 aPitch, f32 aRoll) {
		std::vector<u8> bytes(12);
		const f32 values[3] = { aHeading, aPitch, aRoll };
		std::memcpy(bytes.data(), values, sizeof(values));
		return bytes;
	};
	// The packed heading 64 as an angle: 64 * 2 pi / 256 = 1.5707964. Without the chunk the look
	// heading must equal it.
	const f32 quarterTurn = 6.2831855f / 4.0f;
	struct Case
	{
		const char* myName;
		std::vector<u8> myAngles; // empty: no chunk
		bool myReadFlag;
		f32 myLook[3];
	};
	const Case cases[] = {
		{ "the angles as written", angles(1.25f, 6.2f, 0.375f), true, { 1.25f, 6.2f, 0.375f } },
		{ "an older replay: along the heading, level", {}, true, { quarterTurn, 0.0f, 0.0f } },
		{ "a short chunk", std::vector<u8>(8, 0), false, {} },
		{ "a long chunk", std::vector<u8>(16, 0), false, {} },
		{ "an angle that is no number", angles(0.0f, std::numeric_limits<f32>::quiet_NaN(), 0.0f), false, {} },
		{ "an infinite angle", angles(std::numeric_limits<f32>::infinity(), 0.0f, 0.0f), false, {} },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		GroupBuilder builder;
		builder.Raw(recordName, recordBytes);
		// An empty vector stands for a frame without the chunk, which is readable, unlike a chunk
		// of the wrong size.
		if (!c.myAngles.empty())
			builder.Raw("UnitFrameAngles", c.myAngles);
		builder.Event(0.0f, "UnitFrame");
		PLP_DemoStream stream(0);
		ASSERT_TRUE(stream.InitForReading(builder.myGroup));
		ASSERT_TRUE(stream.NextEvent(1.0e9f));
		PLP_UnitFrame read;
		PLP_UnitFrameShooter shooters[1];
		ASSERT_EQ(stream.ReadUnitFrame(read, shooters, 1), c.myReadFlag);
		// For a refused frame the return value is all that is checked; its contents are not
		// compared.
		if (!c.myReadFlag)
			continue;
		EXPECT_EQ(read.myUnit, 7);
		for (u32 index = 0; index < 3; ++index)
			EXPECT_FLOAT_EQ(read.myLookAngles[index], c.myLook[index]) << index;
	}

	// Written by the stream, read by the stream.
	PLP_DemoStream writer(0);
	ASSERT_TRUE(writer.InitForWriting(0, "test.tvndemo"));
	writer.SetCurrentUnit(7);
	writer.BeginEvent("UnitFrame");
	// The look angles are written by this call along with the record, so a caller does not add
	// their chunk itself.
	writer.WriteUnitFrame(frame, nullptr);
	writer.EndEvent();
	PLP_DemoStream reader(0);
	ASSERT_TRUE(reader.InitForReading(*writer.GetStreamFile()));
	ASSERT_TRUE(reader.NextEvent(1.0e9f));
	PLP_UnitFrame read;
	PLP_UnitFrameShooter shooters[1];
	ASSERT_TRUE(reader.ReadUnitFrame(read, shooters, 1));
	// Exact equality holds because these angles are stored as whole floats even when the record
	// beside them is compact.
	EXPECT_EQ(read.myLookAngles[0], 1.25f);
	EXPECT_EQ(read.myLookAngles[1], 6.2f);
	EXPECT_EQ(read.myLookAngles[2], 0.375f);
}
