// Every host-to-client message and every client-to-host command goes through
// the one writer and the one reader of its table row with boundary values,
// with and without type tags; the writer refuses values that do not fit a
// row; the byte layout of sample messages equals that of an encoder written
// separately in Python from the field lists (tools/fixtures/host_messages.py).
#include "PLR_WireTestSupport.h"
#include "PythonReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace PLR_WireTest;

namespace
{
	// Angles and packed positions come back quantised; everything else
	// exactly.
	::testing::AssertionResult SameValues(const PLR_WireMessage& aWritten, const PLR_WireMessage& aRead)
	{
		// The counts must match first, as the loop below indexes both lists with one index.
		if (aWritten.myValues.size() != aRead.myValues.size())
			return ::testing::AssertionFailure() << aWritten.myValues.size() << " values written, " << aRead.myValues.size() << " read";
		for (size_t i = 0; i < aWritten.myValues.size(); ++i)
		{
			const PLR_WireMessage::Value& a = aWritten.myValues[i];
			const PLR_WireMessage::Value& b = aRead.myValues[i];
			// Exact equality settles most values; only a pair that differs goes on to the
			// tolerance check, where class, integer and texts must still agree exactly.
			if (a == b)
				continue;
			bool closeFlag = a.myClass == b.myClass && a.myInt == b.myInt && a.myText == b.myText && a.myWide == b.myWide;
			// Packed positions span 1536 m, so vectors get the wider tolerance. ValueClass does
			// not tell AN from FL or P3 from V3, so the tolerance covers unpacked floats too. Near
			// 1.7e38 neighbouring floats lie far more than 0.025 apart, which makes the check
			// exact there.
			f32 tolerance = a.myClass == PLR_WireMessage::ValueClass::VECTOR ? 0.025f : 0.0003f;
			for (u32 k = 0; closeFlag && k < 3; ++k)
				closeFlag = std::fabs(a.myFloat[k] - b.myFloat[k]) <= tolerance;
			if (!closeFlag)
				return ::testing::AssertionFailure() << "value " << i << " differs";
		}
		return ::testing::AssertionSuccess();
	}

	// Picks one half of the table: myCommandFlag selects the rows and is handed to Write,
	// GetEncodedSize and Read alike, while myName only labels failures.
	struct Direction
	{
		const char* myName;
		bool myCommandFlag;
	};
	const Direction ourDirections[] = {{"host-to-client", false}, {"client-to-host", true}};
}

TEST(PLR_MessageTableTest, EveryRowRoundTripsWithBoundaryValuesWithAndWithoutTypeTags)
{
	for (bool taggedFlag : {false, true})
	{
		// Set before the writer and reader exist and held for the whole pass, so both ends of each
		// round trip agree on whether tags are present.
		TypeTags tags(taggedFlag);
		for (const Direction& direction : ourDirections)
		{
			u32 count = 0;
			const PLR_MessageDesc* rows = direction.myCommandFlag ? PLR_MessageTable::GetCommands(count) : PLR_MessageTable::GetHostMessages(count);
			for (u32 r = 0; r < count; ++r)
			{
				for (Variant variant : {Variant::ZERO, Variant::HIGH, Variant::LOW})
				{
					// The ASSERT macros leave the whole test at the first failure, so this trace
					// is what names the row. The variant prints as a number: 0 is ZERO, 1 is HIGH,
					// 2 is LOW.
					SCOPED_TRACE(std::string(direction.myName) + " " + rows[r].myName + " variant " + std::to_string(int(variant)) + (taggedFlag ? " tagged" : ""));
					PLR_WireMessage written = MakeMessage(rows[r], variant);
					QN_WriteMessage out(1364);
					ASSERT_TRUE(written.Write(out, direction.myCommandFlag));
					u32 size = 0;
					ASSERT_TRUE(written.GetEncodedSize(taggedFlag, direction.myCommandFlag, size));
					std::vector<u8> wire = Bytes(out);
					// The 2 is the packet header. Since wire holds everything that was sent, a
					// second packet would also break this equality.
					EXPECT_EQ(size + 2, wire.size()) << "the encoded size is the packet's payload";

					QN_ReadMessage in(1364);
					// BuildMe has to take every byte, which shows that the message arrived as one
					// complete packet.
					ASSERT_EQ(wire.size(), in.BuildMe(wire.data(), u32(wire.size())));
					u16 id = 0;
					// Read starts behind the delimiter, so the id must be taken off first.
					ASSERT_TRUE(in.ReadDelimiter(id));
					EXPECT_EQ(rows[r].myId, id);
					PLR_WireMessage read;
					ASSERT_TRUE(read.Read(in, id, direction.myCommandFlag));
					EXPECT_TRUE(SameValues(written, read));
					EXPECT_TRUE(in.AtEnd()) << "the reader stops at the next delimiter";
				}
			}
		}
	}
}

TEST(PLR_MessageTableTest, IdsWithoutRowsAreUnknown)
{
	for (u16 id : {u16(231), u16(234), u16(308), u16(309), u16(317), u16(319), u16(321), u16(0xFFFF)})
		EXPECT_EQ(nullptr, PLR_MessageTable::FindCommand(id)) << id;
	for (u16 id : {u16(231), u16(232), u16(0xFFFF)})
		EXPECT_EQ(nullptr, PLR_MessageTable::FindHostMessage(id)) << id;
	// ASSERT rather than EXPECT, because the next line dereferences the row.
	ASSERT_NE(nullptr, PLR_MessageTable::FindHostMessage(PLR_MSG_RESUME_DISPAND));
	EXPECT_STREQ("SH", PLR_MessageTable::FindHostMessage(PLR_MSG_RESUME_DISPAND)->myFields);
}

// Values a row cannot carry are refused before a byte is written: the
// earlier writers wrapped -1 into a UI (a representation the client
// refuses) and packed positions outside the map.
TEST(PLR_MessageTableTest, WriterRefusesValuesTheRowCannotCarry)
{
	struct Case
	{
		const char* myWhat;
		u16 myId;
		PLR_WireMessage myMessage;
	};
	// Only the representation varies; the other values suit row 50, so a refusal points to that
	// one integer.
	auto building = [](s64 aRepresentation) {
		PLR_WireMessage m(50);
		m.Int(1).Vector3(0, 0, 0).Vector3(1, 1, 1).Int(aRepresentation).Int(0).Int(0).Int(0).Int(0);
		return m;
	};
	// Header 5 has bit 0x2000 clear, which makes the position a packed one with the map's limits.
	// Adding the bit gives 0x2005, and the same x = 1600 is then accepted as a plain vector.
	auto frame = [](s64 aHeader, f32 anX) {
		PLR_WireMessage m(PLR_MSG_UNIT_FRAME_POSITION);
		m.Int(aHeader).Vector3(anX, 0.0f, 10.0f);
		return m;
	};
	std::vector<Case> cases;
	cases.push_back({"representation -1 in a UI", 50, building(-1)});
	cases.push_back({"a UC of 256", 115, PLR_WireMessage(115).Int(256).Int(0)});
	cases.push_back({"a float for an integer", 115, PLR_WireMessage(115).Float(1.0f).Int(0)});
	cases.push_back({"too few values", 115, PLR_WireMessage(115).Int(1)});
	cases.push_back({"too many values", 115, PLR_WireMessage(115).Int(1).Int(2).Int(3)});
	cases.push_back({"a packed position at x = 1600", 8, frame(5, 1600.0f)});
	cases.push_back({"a packed position below 0", 8, frame(5, -0.5f)});
	// The 256 entries match the stated count, so the list is consistent in itself and fails
	// because a UC count ends at 255.
	cases.push_back({"a list of 256 in a UC count", 69, [] {
		PLR_WireMessage m(69);
		m.Int(1).Int(256);
		for (int i = 0; i < 256; ++i)
			m.Int(i);
		return m;
	}()});
	// The angle range is open at the top: 8 is refused here, while the round trip writes -8 and
	// 7.999.
	cases.push_back({"an angle of 8", 9, PLR_WireMessage(9).Int(1).Float(8.0f)});
	for (const Case& c : cases)
	{
		// A fresh writer for each case, so that IsEmpty below speaks for this case alone; it also
		// proves that no delimiter was left behind.
		QN_WriteMessage out(1364);
		EXPECT_FALSE(c.myMessage.Write(out, false)) << c.myWhat;
		EXPECT_TRUE(out.IsEmpty()) << c.myWhat;
	}
	// Write takes a non-const reference, which cannot bind to a temporary; the dereferenced
	// unique_ptr gives an lvalue that lives until the end of the statement.
	EXPECT_TRUE(frame(5, 1536.0f).Write(*std::make_unique<QN_WriteMessage>(1364), false)) << "1536 is inside the map";
	EXPECT_TRUE(frame(5 | 0x2000, 1600.0f).Write(*std::make_unique<QN_WriteMessage>(1364), false)) << "a full position is a V3";
}

// With type tags, a list of 255 entries of some rows is larger than a
// packet: the writer refuses it whole (the caller caps it) instead of
// letting the message writer cut it short.
TEST(PLR_MessageTableTest, ListsThatDoNotFitAPacketAreRefusedWhole)
{
	TypeTags tags(true);
	const PLR_MessageDesc* row = PLR_MessageTable::FindCommand(245);
	ASSERT_NE(nullptr, row);
	// Texts are kept to 10 characters so that the number of entries decides the size: 255 must
	// fail and 100 must fit.
	PLR_WireMessage full = MakeMessage(*row, Variant::HIGH, 10, 255);
	QN_WriteMessage out(1364);
	EXPECT_FALSE(full.Write(out, true));
	EXPECT_TRUE(out.IsEmpty());
	PLR_WireMessage fits = MakeMessage(*row, Variant::HIGH, 10, 100);
	// The same writer can be used again because the refused Write left it empty.
	EXPECT_TRUE(fits.Write(out, true));
}

TEST(PLR_MessageTableTest, ListCountBeyondTheBytesLeftFailsTheRead)
{
	for (u16 id : {u16(38), u16(151), u16(200), u16(201), u16(228), u16(229)})
	{
		QN_WriteMessage out(1364);
		out.WriteDelimiter(id);
		// These two rows have a one-byte field ahead of their count, so it must be filled for the
		// next integer to land on the count.
		if (id == 200 || id == 201)
			out.WriteChar(1);
		// The count claims 2147483647 entries, but a single integer follows, so the read has to
		// run dry almost at once.
		out.WriteInt(INT32_MAX);
		out.WriteInt(5);
		std::vector<u8> wire = Bytes(out);
		QN_ReadMessage in(1364);
		ASSERT_EQ(wire.size(), in.BuildMe(wire.data(), u32(wire.size())));
		u16 delimiter = 0;
		ASSERT_TRUE(in.ReadDelimiter(delimiter));
		PLR_WireMessage read;
		EXPECT_FALSE(read.Read(in, delimiter, false)) << id;
		// Values read before the failure stay in the message. A handful shows that reading stopped
		// at the end of the bytes instead of following the count.
		EXPECT_LT(read.myValues.size(), 8u) << id;
	}
}

// The Python encoder writes sample messages from the field lists alone;
// the table's writer must produce the same bytes.
TEST(PLR_MessageTableTest, SampleMessagesMatchTheIndependentEncoder)
{
	PythonResult result = RunPythonReference("host_messages.py", {});
	ASSERT_EQ(0, result.myExitCode) << result.myOutput;
	std::map<std::string, std::string> expected;
	// Each output line is a sample name and its hex payload, split at white space, so neither may
	// be empty or contain a space.
	std::istringstream lines(result.myOutput);
	std::string name;
	std::string hex;
	while (lines >> name >> hex)
		expected[name] = hex;

	struct Sample
	{
		const char* myName;
		bool myTaggedFlag;
		bool myCommandFlag;
		PLR_WireMessage myMessage;
	};
	// Names, tag setting and values must mirror the encoder's samples. In frame_full the header 12
	// | (2 << 9) is 1036, which announces two shooters, so two groups of angle, angle, integer
	// close the message. In the python sample the letters "sixf" call for only three arguments, as
	// x carries no value.
	const std::vector<Sample> samples = {
		{"chat", false, false, PLR_WireMessage(20).Int(3).Wide(u"hi \u00e9").Int(1)},
		{"unit_create", false, false,
			PLR_WireMessage(2).Int(0xDEADBEEF).Int(255).Int(-1).Int(511).Int(7).Vector3(1.5f, -2.0f, 1600.0f).Float(3.0f).Int(100).Int(2)
				.Float(0.25f).Int(3).Int(-1).Int(9).Int(16).Int(1).Int(-7)},
		{"frame_full", false, false,
			PLR_WireMessage(5).Int(12 | (2 << 9)).Vector3(100.0f, 0.5f, 1500.0f).Float(1.0f).Float(-1.0f).Float(0.0f).Float(7.5f)
				.Float(0.5f).Float(-0.5f).Int(0x80 | 1).Float(-8.0f).Float(3.0f).Int(127)},
		{"frame_full_v3", true, false, PLR_WireMessage(5).Int(300 | 0x2000).Vector3(1600.0f, 1.0f, -3.0f).Float(0).Float(0).Float(0).Float(0)},
		{"shooter_change", true, false,
			PLR_WireMessage(10).Int(4).Float(0.1f).Float(0.2f).Float(0.3f).Int(1).Int(2).Float(1.0f).Float(2.0f).Int(1).Int(200)},
		{"round_info", true, false, PLR_WireMessage(38).Int(2).Float(1.5f).Float(2.5f).Int(0)},
		{"python", false, false, PLR_WireMessage(180).Text("fn").Text("sixf").Text("a").Int(-2).Float(0.5f)},
		{"game_start", false, false,
			PLR_WireMessage(181).Wide(u"Mission").Text("harbor").Wide(u"Game").Int(1).Int(0).Int(0).Int(1).Int(0).Int(77).Int(1).Int(0).Int(0)
				.Int(1).Int(2).Int(16).Int(3).Int(-1).Int(0).Int(0).Int(1).Int(1).Text("http://b").Int(0)},
		{"map_cycle_id", true, false, PLR_WireMessage(207).Int(0x0123456789ABCDEFll)},
		{"los", true, false, [] {
			std::vector<u8> mask(64, 0);
			// Marking the first and last byte with different patterns makes a reversed or
			// shortened mask show up in the hex.
			mask[0] = 0x81;
			mask[63] = 0x80;
			// Bits returns a reference to the temporary message, but the lambda's deduced return
			// type is a value, so the message is copied out before the temporary dies.
			return PLR_WireMessage(3).Bits(mask.data(), 64);
		}()},
		{"move", false, true, PLR_WireMessage(237).Int(42).Vector3(10.0f, 0.0f, 20.0f).Float(1.0f).Float(2.0f).Int(1).Int(0).Int(-1)},
		{"formation", true, true, PLR_WireMessage(238).Float(3.0f).Int(1).Int(0).Int(9).Int(1).Int(2).Int(5).Vector2(1.0f, 2.0f).Float(0.5f).Int(6).Vector2(-1.0f, -2.0f).Float(0.25f)},
		{"player_event", false, true, PLR_WireMessage(276).Text("ev").Text("if").Int(5).Float(2.0f)},
		{"player_info", false, true, PLR_WireMessage(320).Int(4).Wide(u"Name")},
	};
	for (const Sample& sample : samples)
	{
		TypeTags tags(sample.myTaggedFlag);
		QN_WriteMessage out(1364);
		ASSERT_TRUE(sample.myMessage.Write(out, sample.myCommandFlag)) << sample.myName;
		// Checked before the lookup because operator[] on a missing name would insert an empty
		// entry and distort the final size comparison.
		ASSERT_TRUE(expected.count(sample.myName)) << sample.myName << " missing from the encoder's output";
		EXPECT_EQ(expected[sample.myName], Hex(Payload(out))) << sample.myName;
	}
	// Catches the opposite gap: a sample that the encoder prints but this list lacks.
	EXPECT_EQ(samples.size(), expected.size());
}
