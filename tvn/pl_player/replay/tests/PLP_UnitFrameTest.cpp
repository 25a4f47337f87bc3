// The unit frame's three encodings, the choice between them, the refusal of
// damaged records, and the interface's frame carried through the record.
#include "PLP_UnitFrame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// Each encoding case runs through Encode and Decode, and the test checks the record size, the
	// compact flag and the values that come back. Records carry no mark of their header form, so
	// the flag Encode sets must reach Decode together with the bytes and the size. Further tests
	// cut or patch valid records and expect Decode to refuse them, and send interface values
	// through FromEvent, Encode, Decode and ToEvent. Positions and angles may come back slightly
	// rounded, but the interface's bytes and target must come back exactly.
	struct EncodingCase
	{
		const char* myName;
		PLP_UnitFrame myFrame;
		u32 myShooterCount;
		s8 myShooterState;
		bool myCompactChunkFlag;
		u32 mySize;
	};

	PLP_UnitFrame locFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 anAngle = 0.0f)
	{
		PLP_UnitFrame frame;
		frame.myUnit = aUnit;
		frame.myPosition[0] = aX;
		frame.myPosition[1] = aY;
		frame.myPosition[2] = aZ;
		frame.myHeading = aHeading;
		frame.myAngles[0] = anAngle;
		return frame;
	}
}

TEST(PLP_UnitFrameTest, EachFrameTakesTheEncodingItsValuesAllow)
{
	// The expected sizes are header plus entries: a compact header takes 16 bytes and a full one
	// 31, a compact entry 5 and a full one 10. Three shooters thus give 16 + 15 = 31 in compact
	// form, and 16 + 30 = 46 when one state does not fit the compact entry. Eight shooters give 31
	// + 80 = 111.
	const EncodingCase cases[] = {
		{ "no shooters, compact", locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f), 0, 0, true, 16 },
		{ "x beyond the compact range", locFrame(7, 1600.0f, 20.0f, 300.0f, 1.5f), 0, 0, false, 31 },
		{ "an angle of 10", locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f, 10.0f), 0, 0, false, 31 },
		{ "a negative height", locFrame(7, 100.0f, -2.0f, 300.0f, 1.5f), 0, 0, false, 31 },
		{ "8 shooters need the full header", locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f), 8, 3, false, 31 + 80 },
		{ "3 compact shooters", locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f), 3, 3, true, 16 + 15 },
		{ "state 127 forces full entries", locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f), 3, 127, true, 16 + 30 },
		{ "99 shooters", locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f), 99, 3, false, 31 + 990 },
	};
	for (const EncodingCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLP_UnitFrameShooter shooters[PLP_UnitFrame::MAX_SHOOTERS];
		// Only the shooter at index 1 gets the case's state, the others get 2, so a single state
		// of 127 must switch all entries to the full form.
		for (u32 index = 0; index < c.myShooterCount; ++index)
			shooters[index] = { 0.5f, 1.0f, u8(index & 1), index == 1 ? c.myShooterState : s8(2) };
		PLP_UnitFrame frame = c.myFrame;
		frame.myShooterCount = u8(c.myShooterCount);
		u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
		bool compact = false;
		ASSERT_EQ(frame.Encode(shooters, record, compact), c.mySize);
		EXPECT_EQ(compact, c.myCompactChunkFlag);

		PLP_UnitFrame read;
		PLP_UnitFrameShooter readShooters[PLP_UnitFrame::MAX_SHOOTERS];
		ASSERT_TRUE(read.Decode(record, c.mySize, compact, readShooters, PLP_UnitFrame::MAX_SHOOTERS));
		EXPECT_EQ(read.myUnit, 7);
		EXPECT_EQ(read.myShooterCount, c.myShooterCount);
		// The tolerances leave room for the rounding of the compact forms; the same limits are
		// applied to full records.
		for (u32 axis = 0; axis < 3; ++axis)
			EXPECT_NEAR(read.myPosition[axis], frame.myPosition[axis], 0.05f);
		EXPECT_NEAR(read.myHeading, frame.myHeading, 0.0005f);
		EXPECT_NEAR(read.myAngles[0], frame.myAngles[0], 0.0005f);
		for (u32 index = 0; index < c.myShooterCount; ++index)
		{
			EXPECT_EQ(readShooters[index].myState, shooters[index].myState);
			EXPECT_EQ(readShooters[index].myFlag, shooters[index].myFlag);
			EXPECT_NEAR(readShooters[index].myAngle2, 1.0f, 0.0005f);
		}
	}
}

TEST(PLP_UnitFrameTest, CompactFrameWithoutShootersSetsTheCompactEntriesBit)
{
	PLP_UnitFrame frame = locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f);
	u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
	bool compact = false;
	ASSERT_EQ(frame.Encode(nullptr, record, compact), 16u);
	// The first two bytes are a little-endian word: unit 7 in the low bits and bit 15 set, which
	// gives 0x8007 even with no entries behind the header.
	EXPECT_EQ(record[0] | (record[1] << 8), 0x8007);
}

TEST(PLP_UnitFrameTest, DamagedRecordsAreRefused)
{
	PLP_UnitFrame frame = locFrame(7, 100.0f, 20.0f, 300.0f, 1.5f);
	PLP_UnitFrameShooter shooters[PLP_UnitFrame::MAX_SHOOTERS] = {};
	frame.myShooterCount = 8;
	u8 full[PLP_UnitFrame::MAX_RECORD_SIZE];
	bool compact = true;
	ASSERT_EQ(frame.Encode(shooters, full, compact), 111u);
	ASSERT_FALSE(compact);
	frame.myShooterCount = 3;
	u8 small[PLP_UnitFrame::MAX_RECORD_SIZE];
	// Three compact shooters also make 31 bytes, the length of a bare full header, so length alone
	// cannot tell the two forms apart.
	ASSERT_EQ(frame.Encode(shooters, small, compact), 31u);
	ASSERT_TRUE(compact);

	struct Case
	{
		const char* myName;
		const u8* myBytes;
		u32 mySize;
		bool myCompactFlag;
		u32 myRoom;
		// Changes the record before it is read: byte index and value.
		s32 myPatchAt;
		u8 myPatch;
	};
	// The sizes fall just short of a boundary: 30 of 31 header bytes, 15 of 16, or 30 of 31 with
	// the last compact entry one byte short. The room of 7 is one less than the 8 shooters
	// recorded. Byte 30 of a full record is the shooter count, which the second case raises to
	// 255.
	const Case cases[] = {
		{ "a count beyond the caller's room", full, 111, false, 7, -1, 0 },
		{ "a count of 255 beyond the chunk", full, 111, false, 99, 30, 255 },
		{ "entries cut off", full, 100, false, 99, -1, 0 },
		{ "a header cut off", full, 30, false, 99, -1, 0 },
		{ "a unit id of 512", full, 111, false, 99, 29, 2 },
		{ "a compact header cut off", small, 15, true, 99, -1, 0 },
		{ "compact entries cut off", small, 30, true, 99, -1, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		u8 bytes[PLP_UnitFrame::MAX_RECORD_SIZE];
		// Every case patches its own copy, so a changed byte cannot leak into the next case.
		std::memcpy(bytes, c.myBytes, PLP_UnitFrame::MAX_RECORD_SIZE);
		if (c.myPatchAt >= 0)
			bytes[c.myPatchAt] = c.myPatch;
		PLP_UnitFrame read;
		PLP_UnitFrameShooter readShooters[PLP_UnitFrame::MAX_SHOOTERS];
		EXPECT_FALSE(read.Decode(bytes, c.mySize, c.myCompactFlag, readShooters, c.myRoom));
	}
}

TEST(PLP_UnitFrameTest, InterfaceFramesComeBackExactlyFromBothEncodings)
{
	const u16 targets[] = { 0, 1, 7, 511, 12345, 0xFFFF };
	for (u32 value = 0; value < 256; ++value)
	{
		for (u16 target : targets)
		{
			// An x of 1700 is beyond the compact range, as 1600 already is in the table above, so
			// it forces the full header.
			for (f32 x : { 100.25f, 1700.0f })
			{
				// The three bytes run differently so that swapped fields would show. The product
				// wraps at 256, for example 37 * 7 = 259 becomes 3, and as 7 is odd the flags
				// still take each byte value once.
				const PLP_UnitFrame frame = PLP_UnitFrame::FromEvent(3, x, 10.0f, 20.0f, u8(value), u8(255 - value), u8(value * 7), target);
				u8 record[PLP_UnitFrame::MAX_RECORD_SIZE];
				bool compact = false;
				const u32 size = frame.Encode(nullptr, record, compact);
				PLP_UnitFrame read;
				// With no shooters in the record, a null array and a room of 0 must be accepted.
				ASSERT_TRUE(read.Decode(record, size, compact, nullptr, 0));
				u8 heading = 0, speed = 0, flags = 0;
				u16 readTarget = 0;
				read.ToEvent(heading, speed, flags, readTarget);
				ASSERT_EQ(heading, u8(value)) << x;
				ASSERT_EQ(speed, u8(255 - value));
				ASSERT_EQ(flags, u8(value * 7));
				ASSERT_EQ(readTarget, target) << value << " " << x;
			}
		}
	}
}
