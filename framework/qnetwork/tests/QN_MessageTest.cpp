/*
 * Builds messages with QN_WriteMessage, captures what SendMe hands to a sink, and checks the
 * result byte by byte or by feeding it to QN_ReadMessage. The wire is a run of packets, each a
 * 16-bit little-endian header and a payload. The header's low 14 bits hold the payload length, bit
 * 14 marks typed values and bit 15 a zlib stream. Reads have to follow the order of the writes.
 * Type checking and compression are process-wide switches, so most tests set them first through
 * the fixture, which puts the old values back.
 */
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include "LogCapture.h"
#include "QC_BitVector.h"
#include "QC_Str.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <functional>
#include <vector>

using namespace QN_Test;

namespace
{
	typedef std::vector<u8> Bytes;

	// Sets the two process-wide switches for a test and restores them.
	class QN_MessageWire : public ::testing::Test
	{
	protected:
		// Saving here lets a test change both switches freely. googletest runs TearDown even when
		// the body stops at a failed ASSERT, so the next test still starts from the saved values.
		void SetUp() override
		{
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			mySavedCompression = QN_Message::GetCompression();
		}
		void TearDown() override
		{
			QN_Message::SetTypeChecking(mySavedTypeChecking);
			QN_Message::SetCompression(mySavedCompression);
		}
		static void Use(bool aTypeCheckingFlag, bool aCompressionFlag)
		{
			QN_Message::SetTypeChecking(aTypeCheckingFlag);
			QN_Message::SetCompression(aCompressionFlag);
		}

		bool mySavedTypeChecking = true;
		bool mySavedCompression = false;
	};

	// Joins the sink's sends into one stream, so callers need not know how many sends it took. It
	// uses EXPECT because a fatal ASSERT can't be used in a function that returns a value.
	Bytes Send(QN_WriteMessage& aMessage, bool aNoCompressionFlag = false)
	{
		RecordingSink sink;
		EXPECT_EQ(QN_CONN_OK, aMessage.SendMe(sink, aNoCompressionFlag));
		return sink.All();
	}

	// zlib's own inflate, apart from the code under test.
	Bytes Inflate(const u8* aData, u32 aSize)
	{
		Bytes out(65536);
		// uncompress reads this as the room available and overwrites it with the bytes produced.
		// Output above 65536 bytes would give Z_BUF_ERROR and fail the expectation.
		uLongf size = out.size();
		EXPECT_EQ(Z_OK, uncompress(out.data(), &size, aData, aSize));
		out.resize(size);
		return out;
	}

	// Level 9 matters to the test that picks a payload by its compressed length: the stream made
	// here must be as long as the writer's own.
	Bytes Deflate(const Bytes& aData)
	{
		Bytes out(compressBound(aData.size()));
		uLongf size = out.size();
		EXPECT_EQ(Z_OK, compress2(out.data(), &size, aData.data(), aData.size(), 9));
		out.resize(size);
		return out;
	}

	// The packets of a byte stream, each inflated when it is compressed:
	// {header, message bytes}.
	std::vector<std::pair<u16, Bytes>> SplitPackets(const Bytes& aStream)
	{
		std::vector<std::pair<u16, Bytes>> packets;
		size_t at = 0;
		// A lone trailing byte can't hold a header, so the loop stops there and the final
		// comparison of at with the stream size reports it.
		while (at + 2 <= aStream.size())
		{
			u16 header = u16(aStream[at] | (aStream[at + 1] << 8));
			// 0x3FFF strips the two flag bits. For the bytes 06 40 the header is 0x4006, which
			// gives a length of 6 with bit 14 set.
			u32 length = header & 0x3FFF;
			EXPECT_LE(at + 2 + length, aStream.size());
			const u8* payload = aStream.data() + at + 2;
			Bytes bytes = (header & 0x8000) ? Inflate(payload, length) : Bytes(payload, payload + length);
			packets.emplace_back(header, bytes);
			at += 2 + length;
		}
		EXPECT_EQ(at, aStream.size());
		return packets;
	}

	// One row of the wire table. myBytes is the full packet with its two header bytes, which is
	// also what GetSize has to count.
	struct WireCase
	{
		const char* myName;
		bool myTypeCheckedFlag;
		std::function<void(QN_WriteMessage&)> myWrite;
		Bytes myBytes;
	};

	// Pins the format itself. A round trip alone would still pass if writer and reader changed
	// together, so the expected bytes are spelled out here.
	TEST_F(QN_MessageWire, ValuesAreWrittenInTheirWireForm)
	{
		const WireCase cases[] = {
			{"uint 7, tagged", true, [](QN_WriteMessage& m) { m.WriteUInt(7); }, {0x06, 0x40, 0x49, 0x55, 0x07, 0x00, 0x00, 0x00}},
			{"command 258, uchar 5, \"ab\"", false,
				[](QN_WriteMessage& m) {
					m.WriteDelimiter(258);
					m.WriteUChar(5);
					m.WriteString("ab");
				},
				{0x08, 0x00, 0x02, 0x01, 0x05, 0x03, 0x00, 0x61, 0x62, 0x00}},
			{"command 258, uchar 5, \"ab\", tagged", true,
				[](QN_WriteMessage& m) {
					m.WriteDelimiter(258);
					m.WriteUChar(5);
					// Tagging adds two bytes each to the delimiter and the uchar but none to the
					// string, so the payload grows from 8 bytes to 12 (4 + 3 + 5).
					m.WriteString("ab");
				},
				{0x0C, 0x40, 0x4C, 0x44, 0x02, 0x01, 0x43, 0x55, 0x05, 0x03, 0x00, 0x61, 0x62, 0x00}},
			{"empty strings", false,
				[](QN_WriteMessage& m) {
					// String counts include the terminator, so an empty string has a count of 1.
					// The narrow one takes 2 + 1 bytes and the wide one 2 + 2, 7 in all. Wide
					// counts are in characters, not bytes: the two-letter string in the next case
					// has a count of 3 and 6 bytes behind it.
					m.WriteString("");
					m.WriteLocString(QC_Str<char16_t>());
				},
				{0x07, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
			{"wide string", false, [](QN_WriteMessage& m) { m.WriteLocString(QC_Str<char16_t>(u"h\u00e9")); },
				{0x08, 0x00, 0x03, 0x00, 0x68, 0x00, 0xE9, 0x00, 0x00, 0x00}},
			{"angles 0 and -8", false,
				[](QN_WriteMessage& m) {
					// Angles map from -8 upward onto 16 bits, with the fraction dropped: 0 lands
					// on 32767 (FF 7F) and -8 on 0.
					m.WriteAngle(0.0f);
					m.WriteAngle(-8.0f);
				},
				{0x04, 0x00, 0xFF, 0x7F, 0x00, 0x00}},
			{"packed position (1, 2, 3)", false, [](QN_WriteMessage& m) { m.WritePackedPosition(QC_Vector3f(1, 2, 3)); },
				{0x06, 0x00, 42, 0, 85, 0, 127, 0}},
			{"bool, short, int64, tagged", true,
				[](QN_WriteMessage& m) {
					// Tags go out low byte first, so the bool's 4C 42 is the tag that log lines
					// print as BL. The payload is 3 + 4 + 10 = 17 bytes, 0x11.
					m.WriteBool(true);
					m.WriteShort(-2);
					m.WriteInt64(-1);
				},
				{0x11, 0x40, 0x4C, 0x42, 0x01, 0x48, 0x53, 0xFE, 0xFF, 0x36, 0x49, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
			{"raw data", false, [](QN_WriteMessage& m) { m.WriteRawData("xyz", 3); }, {0x05, 0x00, 0x03, 0x00, 'x', 'y', 'z'}},
		};
		for (const WireCase& entry : cases)
		{
			// The switches are set before the message is built, because the tags are written along
			// with the values.
			Use(entry.myTypeCheckedFlag, false);
			QN_WriteMessage message(1364);
			entry.myWrite(message);
			EXPECT_EQ(entry.myBytes, Send(message)) << entry.myName;
			// GetSize includes the packet header: the tagged uint counts 2 + 2 + 4 = 8.
			EXPECT_EQ(s32(entry.myBytes.size()), message.GetSize()) << entry.myName;
		}
	}

	// Writes one value of each kind and reads them back in the same order, once plain and once
	// tagged. The numbers lie near the ends of their ranges or need the sign bit, so a wrong width
	// or signedness would show.
	TEST_F(QN_MessageWire, EveryValueComesBackAsWritten)
	{
		for (bool typeCheckedFlag : {false, true})
		{
			Use(typeCheckedFlag, false);
			QN_WriteMessage message(1364);
			QC_BitVector bits;
			bits.Init(20);
			bits.SetBit(3);
			bits.SetBit(19);
			message.WriteDelimiter(0xBEEF);
			message.WriteBool(false);
			message.WriteChar(-5);
			message.WriteUChar(250);
			message.WriteShort(-30000);
			message.WriteUShort(60000);
			message.WriteInt(-2000000000);
			message.WriteUInt(4000000000u);
			message.WriteInt64(-5000000000ll);
			message.WriteUInt64(0xFEDCBA9876543210ull);
			message.WriteFloat(-1.5f);
			message.WriteAngle(1.0f);
			message.WritePackedPosition(QC_Vector3f(100.0f, 0.5f, 1500.0f));
			message.WriteVector2(QC_Vector2f(1.25f, -2.5f));
			message.WriteVector3(QC_Vector3f(3.0f, 4.0f, -5.0f));
			message.WriteRawData("\x01\x02", 2);
			message.WriteBitVector(bits);
			message.WriteString("narrow");
			message.WriteLocString(QC_Str<char16_t>(u"wide \u20ac"));
			Bytes wire = Send(message);

			QN_ReadMessage reader(1364);
			// BuildMe returns the bytes it took from the buffer. Equality with the wire size means
			// that no packet was left behind.
			ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
			EXPECT_EQ(typeCheckedFlag, reader.IsTypeChecked());
			u16 delimiter = 0;
			// Starts as the opposite of the value sent, so the check after ReadBool proves that
			// the reader stored something.
			bool flag = true;
			s8 c = 0;
			u8 uc = 0;
			s16 s = 0;
			u16 us = 0;
			s32 i = 0;
			u32 ui = 0;
			s64 i6 = 0;
			u64 u6 = 0;
			f32 f = 0, angle = 0;
			QC_Vector3f position, v3;
			QC_Vector2f v2;
			u8 raw[4] = {};
			u16 rawLength = 0;
			QC_BitVector readBits;
			// The receiving vector has to be sized beforehand: ReadBitVector refuses data larger
			// than the vector it is given.
			readBits.Init(20);
			QC_Str<char> narrow;
			QC_Str<char16_t> wide;
			ASSERT_TRUE(reader.ReadDelimiter(delimiter));
			EXPECT_EQ(0xBEEF, delimiter);
			EXPECT_EQ(0xBEEF, reader.GetLastDelimiter());
			ASSERT_TRUE(reader.ReadBool(flag));
			EXPECT_FALSE(flag);
			ASSERT_TRUE(reader.ReadChar(c));
			EXPECT_EQ(-5, c);
			ASSERT_TRUE(reader.ReadUChar(uc));
			EXPECT_EQ(250, uc);
			ASSERT_TRUE(reader.ReadShort(s));
			EXPECT_EQ(-30000, s);
			ASSERT_TRUE(reader.ReadUShort(us));
			EXPECT_EQ(60000, us);
			ASSERT_TRUE(reader.ReadInt(i));
			EXPECT_EQ(-2000000000, i);
			ASSERT_TRUE(reader.ReadUInt(ui));
			EXPECT_EQ(4000000000u, ui);
			ASSERT_TRUE(reader.ReadInt64(i6));
			EXPECT_EQ(-5000000000ll, i6);
			ASSERT_TRUE(reader.ReadUInt64(u6));
			EXPECT_EQ(0xFEDCBA9876543210ull, u6);
			ASSERT_TRUE(reader.ReadFloat(f));
			EXPECT_EQ(-1.5f, f);
			ASSERT_TRUE(reader.ReadAngle(angle));
			// Packing an angle drops less than one step, about 16 / 65535 = 0.00024, so the
			// tolerance sits just above a step.
			EXPECT_NEAR(1.0f, angle, 0.0003f);
			ASSERT_TRUE(reader.ReadPackedPosition(position));
			// A position step is about 1 / 42.67 = 0.0234, hence 0.024. The floats and vectors
			// further down are sent unpacked and compare exactly.
			EXPECT_NEAR(100.0f, position.x, 0.024f);
			EXPECT_NEAR(0.5f, position.y, 0.024f);
			EXPECT_NEAR(1500.0f, position.z, 0.024f);
			ASSERT_TRUE(reader.ReadVector2(v2));
			EXPECT_EQ(1.25f, v2.x);
			EXPECT_EQ(-2.5f, v2.y);
			ASSERT_TRUE(reader.ReadVector3(v3));
			EXPECT_EQ(-5.0f, v3.z);
			// The 4 is the room in raw, not the expected length. The 2 bytes sent fit, and
			// rawLength reports the count found on the wire.
			ASSERT_TRUE(reader.ReadRawData(raw, 4, &rawLength));
			EXPECT_EQ(2, rawLength);
			EXPECT_EQ(2, raw[1]);
			ASSERT_TRUE(reader.ReadBitVector(readBits));
			EXPECT_TRUE(readBits.IsBitSet(3));
			EXPECT_TRUE(readBits.IsBitSet(19));
			EXPECT_FALSE(readBits.IsBitSet(4));
			ASSERT_TRUE(reader.ReadString(narrow));
			EXPECT_STREQ("narrow", narrow.GetText());
			// Checked just before the last read, so that an AtEnd that is true too early is caught
			// as well.
			ASSERT_FALSE(reader.AtEnd());
			ASSERT_TRUE(reader.ReadLocString(wide));
			EXPECT_EQ(std::u16string(u"wide \u20ac"), std::u16string(wide.GetText()));
			EXPECT_TRUE(reader.AtEnd());
			EXPECT_FALSE(reader.ReadUChar(uc));
		}
	}

	TEST_F(QN_MessageWire, AngleAndPositionDecodeWithTheirSteps)
	{
		Use(false, false);
		// A plain packet of 8 payload bytes: the angle 0x7FFF, then the coordinates 0, 0xFFFF and
		// 0.
		const u8 wire[] = {0x08, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
		QN_ReadMessage reader(1364);
		ASSERT_EQ(10u, reader.BuildMe(wire, 10));
		f32 angle = 1;
		ASSERT_TRUE(reader.ReadAngle(angle));
		// Zero has no exact code. It is packed as 32767, which decodes to 32767 * 16 / 65535 - 8,
		// about -0.00012, half a step below zero.
		EXPECT_NEAR(-0.00012f, angle, 0.00002f);
		QC_Vector3f position;
		ASSERT_TRUE(reader.ReadPackedPosition(position));
		EXPECT_EQ(0.0f, position.x);
		// The reader takes the numbers as unsigned: the top of the range.
		EXPECT_NEAR(1536.0f, position.y, 0.01f);
		// Values outside the range keep the low 16 bits of the truncation.
		EXPECT_EQ(0, QN_WriteMessage::EncodeAngle(std::nanf("")));
		// -1 scales to -42.67, truncates to -42 and wraps to 65494. Going through s32 first keeps
		// the conversion defined, since casting a negative float straight to an unsigned type is
		// undefined.
		EXPECT_EQ(u16(s32(-1.0f * 42.66666f)), QN_WriteMessage::EncodePositionCoordinate(-1.0f));
	}

	// A command, meaning a delimiter and the values after it, has to lie within one packet. When a
	// value no longer fits, the writer moves the whole started command to a new packet.
	TEST_F(QN_MessageWire, CommandsNeverCrossAPacket)
	{
		Use(true, false);
		LogCapture log;
		QN_WriteMessage message(1364);
		// 51-byte commands (tagged): 26 fit in 1361 bytes, the 27th moves on
		// with the bytes of it already written.
		const int COMMANDS = 100;
		u8 block[30] = {};
		for (int command = 0; command < COMMANDS; ++command)
		{
			message.WriteDelimiter(u16(command));
			message.WriteInt(command);
			for (u8& byte : block)
				byte = u8(command);
			// With tags, a command takes 4 bytes for the delimiter, 6 for the int, 34 for the
			// block with its count and 7 for the string, 51 together.
			message.WriteRawData(block, sizeof(block));
			message.WriteString("abcd");
		}
		Bytes wire = Send(message);
		std::vector<std::pair<u16, Bytes>> packets = SplitPackets(wire);
		// 26 * 51 = 1326 bytes fit and 27 * 51 = 1377 do not, so the hundred commands split into
		// 26, 26, 26 and 22.
		ASSERT_EQ(4u, packets.size());
		for (const auto& packet : packets)
		{
			EXPECT_LE(packet.second.size(), 1361u);
			// A remainder would mean that a command was torn across two packets or that its moved
			// bytes were left behind in the old one.
			EXPECT_EQ(0u, packet.second.size() % 51);
			// Each packet starts with a delimiter's tag.
			EXPECT_EQ(0x4C, packet.second[0]);
			EXPECT_EQ(0x44, packet.second[1]);
		}

		QN_ReadMessage reader(1364);
		ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
		for (int command = 0; command < COMMANDS; ++command)
		{
			u16 delimiter = 0;
			s32 value = -1;
			u8 read[30] = {};
			QC_Str<char> text;
			ASSERT_TRUE(reader.ReadDelimiter(delimiter));
			EXPECT_EQ(command, delimiter);
			ASSERT_TRUE(reader.ReadInt(value));
			EXPECT_EQ(command, value);
			ASSERT_TRUE(reader.ReadRawData(read, 30, nullptr));
			// The last byte of the block is the one most likely to be wrong if a moved command was
			// copied short.
			EXPECT_EQ(u8(command), read[29]);
			ASSERT_TRUE(reader.ReadString(text));
		}
		EXPECT_TRUE(reader.AtEnd());
		// Moving to a new packet is normal operation. The design error is reserved for a command
		// that can't fit in a packet of its own.
		EXPECT_EQ(0, log.CountContaining("PROTOCOL DESIGN ERROR"));
	}

	TEST_F(QN_MessageWire, CommandLargerThanAPacketIsLoggedAndCutShort)
	{
		Use(false, false);
		LogCapture log;
		// Two of the 100 bytes go to the packet header, which leaves the 98 named in the log text.
		QN_WriteMessage message(100);
		message.WriteDelimiter(7);
		std::vector<u8> block(120, 1);
		// Needs 2 bytes for its count and 120 for the data. With the 2 of the delimiter that makes
		// the 124 in the log, more than even a fresh packet holds.
		message.WriteRawData(block.data(), u16(block.size()));
		// A dropped value doesn't close the message: this byte is still written, directly behind
		// the delimiter.
		message.WriteUChar(9);
		EXPECT_EQ(1, log.CountContaining("QN_WriteMessage::WriteOverflow(): Cannot create new packet, command data is larger than maximum "
										 "buffer size\n\nDelimiter: 7\nData length: 124\nMaximum buffer size: 98\n\nTHIS IS AN "
										 "APPLICATION PROTOCOL DESIGN ERROR!"));
		EXPECT_EQ(1, log.CountContaining("FATAL: Too much data for packet, discarding"));
		// The delimiter and the char went out; the block left no count behind.
		std::vector<std::pair<u16, Bytes>> packets = SplitPackets(Send(message));
		ASSERT_EQ(1u, packets.size());
		EXPECT_EQ((Bytes{0x07, 0x00, 0x09}), packets[0].second);
	}

	TEST_F(QN_MessageWire, CompressedPacketsInflateToTheMessageBytes)
	{
		Use(false, true);
		// Too small to gain: the plain packet, bit 15 clear.
		{
			QN_WriteMessage message(1364);
			message.WriteDelimiter(258);
			message.WriteUChar(5);
			message.WriteString("ab");
			EXPECT_EQ((Bytes{0x08, 0x00, 0x02, 0x01, 0x05, 0x03, 0x00, 0x61, 0x62, 0x00}), Send(message));
			// Without compression asked for, the same.
			EXPECT_EQ((Bytes{0x08, 0x00, 0x02, 0x01, 0x05, 0x03, 0x00, 0x61, 0x62, 0x00}), Send(message, true));
		}
		// A 200-byte payload that packs well: one compressed packet.
		{
			QN_WriteMessage message(1364);
			message.WriteDelimiter(1);
			// 196 zeros plus the 2-byte count and the 2-byte delimiter make up the 200 bytes.
			std::vector<u8> zeros(196, 0);
			message.WriteRawData(zeros.data(), u16(zeros.size()));
			RecordingSink sink;
			ASSERT_EQ(QN_CONN_OK, message.SendMe(sink, false));
			ASSERT_EQ(1u, sink.mySends.size());
			Bytes wire = sink.mySends[0];
			u16 header = u16(wire[0] | (wire[1] << 8));
			// The mask covers both flag bits: the packet has to be compressed and, with type
			// checking off, untagged.
			EXPECT_EQ(0x8000, header & 0xC000);
			EXPECT_EQ(wire.size() - 2, size_t(header & 0x3FFF));
			EXPECT_LT(wire.size(), 40u);
			Bytes payload = Inflate(wire.data() + 2, u32(wire.size() - 2));
			ASSERT_EQ(200u, payload.size());
			EXPECT_EQ(0x01, payload[0]);
			EXPECT_EQ(196, payload[2]);

			QN_ReadMessage reader(1364);
			ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
			u16 delimiter = 0;
			u16 length = 0;
			ASSERT_TRUE(reader.ReadDelimiter(delimiter));
			// With a null target and -1 as the limit, the data is skipped and its length still
			// reported, which is why AtEnd holds afterwards.
			ASSERT_TRUE(reader.ReadRawData(nullptr, -1, &length));
			EXPECT_EQ(196, length);
			EXPECT_TRUE(reader.AtEnd());
		}
	}

	// Pins the exact point where the writer switches form. The plain packet takes 302 + 2 = 304
	// bytes; a zlib stream of 303 bytes is sent compressed, one of 304 is not.
	TEST_F(QN_MessageWire, PacketTravelsCompressedOnlyWhenThatIsSmallerThanItsPlainForm)
	{
		Use(false, true);
		const s32 extras[] = {1, 2};
		for (s32 extra : extras)
		{
			// A raw block of 300 bytes behind its count (the payload L): random
			// bytes after a run of zeros whose length makes zlib's stream
			// exactly L + extra bytes long.
			Bytes block;
			Bytes payload;
			// Longer runs of zeros compress better, so stepping through the run lengths moves the
			// stream size in small steps until it hits the wanted one.
			for (u32 zeros = 0; zeros < 300; ++zeros)
			{
				Bytes raw(300, 0);
				// The fixed seed restarts for each candidate, so the search gives the same block
				// on each run with a given zlib.
				u32 state = 777;
				for (u32 i = zeros; i < 300; ++i)
				{
					state = state * 1103515245u + 12345u;
					raw[i] = u8(state >> 16);
				}
				// 0x012C is 300, the count that WriteRawData puts before the block. The candidate
				// must match the real payload byte for byte, or its compressed size would tell
				// nothing about the packet.
				Bytes candidate = {0x2C, 0x01};
				candidate.insert(candidate.end(), raw.begin(), raw.end());
				if (s32(Deflate(candidate).size()) == s32(candidate.size()) + extra)
				{
					block = raw;
					payload = candidate;
					break;
				}
			}
			// Stops here if no run length gave the wanted size, for instance with a zlib that
			// packs differently, since the checks below would then be meaningless.
			ASSERT_FALSE(payload.empty()) << extra;
			QN_WriteMessage message(1364);
			message.WriteRawData(block.data(), u16(block.size()));
			Bytes wire = Send(message);
			u16 header = u16(wire[0] | (wire[1] << 8));
			if (extra < 2)
			{
				EXPECT_EQ(0x8000, header & 0x8000) << extra;
				// For an extra of 1 the wire is 302 + 1 + 2 = 305 bytes.
				EXPECT_EQ(payload.size() + extra + 2, wire.size()) << extra;
			}
			else
			{
				EXPECT_EQ(0, header & 0x8000) << extra;
				EXPECT_EQ(payload.size() + 2, wire.size()) << extra;
			}
			// Whichever form was chosen, the receiver has to end up with the same message bytes.
			EXPECT_EQ(payload, SplitPackets(wire)[0].second) << extra;
		}
	}

	// With compression on, several packets may share one send. The sum of a batch has to stay
	// within 1362 bytes, and the joined sends still have to parse as one stream.
	TEST_F(QN_MessageWire, CompressedBatchStaysWithinOnePacketsSize)
	{
		Use(true, true);
		QN_WriteMessage message(1364);
		// Little gain per packet: several batches.
		u32 state = 99;
		for (int command = 0; command < 200; ++command)
		{
			message.WriteDelimiter(u16(command));
			for (int value = 0; value < 8; ++value)
			{
				state = state * 1103515245u + 12345u;
				// The mask clears one byte in four, which leaves zlib a little to gain. A command
				// takes 4 + 8 * 6 = 52 bytes, so the message is 10400 bytes before compression.
				message.WriteUInt(state & 0xFFFF00FFu);
			}
		}
		RecordingSink sink;
		ASSERT_EQ(QN_CONN_OK, message.SendMe(sink, false));
		ASSERT_GT(sink.mySends.size(), 1u);
		for (const Bytes& send : sink.mySends)
			EXPECT_LE(send.size(), 1362u);
		Bytes wire = sink.All();
		QN_ReadMessage reader(1364);
		ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
		// Restarting the generator from the same seed reproduces the values written, so they need
		// not be stored.
		state = 99;
		for (int command = 0; command < 200; ++command)
		{
			u16 delimiter = 0;
			ASSERT_TRUE(reader.ReadDelimiter(delimiter));
			ASSERT_EQ(command, delimiter);
			for (int value = 0; value < 8; ++value)
			{
				state = state * 1103515245u + 12345u;
				u32 read = 0;
				ASSERT_TRUE(reader.ReadUInt(read));
				EXPECT_EQ(state & 0xFFFF00FFu, read);
			}
		}
		EXPECT_TRUE(reader.AtEnd());
	}

	TEST_F(QN_MessageWire, SendReportsWhatTheSinkSaysAndNothingForAnEmptyMessage)
	{
		Use(false, false);
		RecordingSink sink;
		QN_WriteMessage empty(1364);
		// A message without packets doesn't reach the sink, and NODATA lets the caller tell this
		// from a successful send.
		EXPECT_EQ(QN_CONN_NODATA, empty.SendMe(sink, false));
		EXPECT_TRUE(sink.mySends.empty());

		QN_WriteMessage message(1364);
		message.WriteUChar(1);
		sink.myStatus = QN_CONN_BROKEN;
		EXPECT_EQ(QN_CONN_BROKEN, message.SendMe(sink, false));
		// Repeats the failing send with compression on, because the sink's status has to come back
		// by that path too.
		Use(false, true);
		EXPECT_EQ(QN_CONN_BROKEN, message.SendMe(sink, false));
		// The message keeps its packets and can be sent again.
		sink.myStatus = QN_CONN_OK;
		EXPECT_EQ(QN_CONN_OK, message.SendMe(sink, true));
		EXPECT_EQ((Bytes{0x01, 0x00, 0x01}), sink.mySends.back());
		// SendMe leaves the packets in place, so a message that is to be reused for new data has
		// to be cleared explicitly.
		message.Clear();
		EXPECT_TRUE(message.IsEmpty());
		EXPECT_EQ(0, message.GetSize());
	}

	// myConsumed is the return value expected from BuildMe, and myPackets is how often NextPacket
	// succeeds afterwards.
	struct ParseCase
	{
		const char* myName;
		Bytes myWire;
		u32 myConsumed;
		s32 myPackets;
	};

	// A stream can be cut anywhere, so BuildMe takes whole packets and tells the caller how much
	// to drop. What remains has to be offered again once more bytes have arrived.
	TEST_F(QN_MessageWire, OnlyWholePacketsAreTaken)
	{
		Bytes large(2 + 200, 7);
		// A length of 200 makes a packet of 202 bytes, which exceeds the reader's 100.
		large[0] = 200;
		large[1] = 0;
		Bytes afterGood = {0x01, 0x00, 0x05};
		afterGood.insert(afterGood.end(), large.begin(), large.end());
		// Takes 3 + 2 = 5 bytes: the good packet and the empty header. The packet with 06 behind
		// them stays for a later call.
		Bytes emptyPacket = {0x01, 0x00, 0x05, 0x00, 0x00, 0x01, 0x00, 0x06};
		const ParseCase cases[] = {
			{"one and a half packets", {0x02, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01}, 4, 1},
			{"a header alone", {0x05, 0x00}, 0, 0},
			{"header and part of the payload", {0x05, 0x00, 0x01, 0x02}, 0, 0},
			{"two packets", {0x01, 0x00, 0x05, 0x02, 0x00, 0x06, 0x07}, 7, 2},
			// Larger than the reader takes: it stays whole for the next call.
			{"a packet too large for the reader after a good one", afterGood, 3, 1},
			// An empty packet ends the parse and is taken.
			{"an empty packet", emptyPacket, 5, 1},
		};
		for (const ParseCase& entry : cases)
		{
			LogCapture log;
			QN_ReadMessage reader(100);
			EXPECT_EQ(entry.myConsumed, reader.BuildMe(entry.myWire.data(), u32(entry.myWire.size()))) << entry.myName;
			s32 packets = 0;
			while (reader.NextPacket())
				++packets;
			EXPECT_EQ(entry.myPackets, packets) << entry.myName;
		}
	}

	// A compressed packet that doesn't inflate properly makes BuildMe return 0, and the good
	// packet in front of it is not counted as taken either.
	TEST_F(QN_MessageWire, BrokenOrOversizedCompressedPacketRefusesTheWholeBuild)
	{
		Bytes good = {0x01, 0x00, 0x05};
		Bytes packed = Deflate(Bytes(100, 3));
		Bytes broken = packed;
		broken[broken.size() / 2] ^= 0x55;
		// The last byte belongs to zlib's Adler-32 checksum, so the stream stays invalid even if
		// the flip in the middle still decodes.
		broken.back() ^= 0x01;
		// 10 x the capacity of 100 bytes is the most a packet may inflate to.
		Bytes bomb = Deflate(Bytes(1001, 0));
		// The stream itself is whole here, but one byte follows it inside the packet, so its end
		// and the length in the header disagree.
		Bytes trailing = packed;
		trailing.push_back(0);
		// The last entry is a valid stream that inflates to nothing, which is refused as well.
		const Bytes payloads[] = {broken, bomb, trailing, Deflate(Bytes())};
		for (const Bytes& payload : payloads)
		{
			Bytes wire = good;
			wire.push_back(u8(payload.size()));
			// The high byte carries the compressed flag, bit 15 of the header, together with the
			// upper bits of the length.
			wire.push_back(u8(0x80 | (payload.size() >> 8)));
			wire.insert(wire.end(), payload.begin(), payload.end());
			QN_ReadMessage reader(100);
			EXPECT_EQ(0u, reader.BuildMe(wire.data(), u32(wire.size())));
		}
		// The same stream whole inflates and is taken.
		Bytes wire = good;
		wire.push_back(u8(packed.size()));
		wire.push_back(0x80);
		wire.insert(wire.end(), packed.begin(), packed.end());
		QN_ReadMessage reader(200);
		EXPECT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
	}

	TEST_F(QN_MessageWire, BadValuesFailTheirRead)
	{
		LogCapture log;
		// Tagged: a delimiter, then a bool tag with the byte 2, a float tag
		// with a NaN, then raw data of 20 bytes.
		Bytes wire = {0, 0x40, 0x4C, 0x44, 0x09, 0x00, 0x4C, 0x42, 0x02, 0x4C, 0x46, 0x00, 0x00, 0xC0, 0x7F, 0x44, 0x52, 20, 0};
		wire.insert(wire.end(), 20, 0xAA);
		wire[0] = u8(wire.size() - 2);
		QN_ReadMessage reader(1364);
		ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
		u16 delimiter = 0;
		ASSERT_TRUE(reader.ReadDelimiter(delimiter));
		// A char where a bool is: both tags and the last delimiter are logged;
		// the tag is consumed.
		s8 c = 0;
		EXPECT_FALSE(reader.ReadChar(c));
		EXPECT_EQ(1, log.CountContaining("Typecheck failed. Data type was BL, should have been CH. Last delimiter was 9"));
		u8 byte = 0;
		// The failed ReadChar used up only the tag, so this read takes the bool's value byte and
		// the byte after it as a tag, and fails too.
		EXPECT_FALSE(reader.ReadUChar(byte));
		// The bool byte is 2: the read fails and the byte is consumed.
		Bytes rebuilt(wire.begin(), wire.end());
		// Building again replaces the old contents and starts at the first packet, so the one
		// reader can be used for the next case.
		reader.BuildMe(rebuilt.data(), u32(rebuilt.size()));
		ASSERT_TRUE(reader.ReadDelimiter(delimiter));
		bool flag = false;
		EXPECT_FALSE(reader.ReadBool(flag));
		f32 value = 0;
		// This works only because the failed bool read used up both its tag and its byte, which
		// leaves the float's tag next. The refused NaN is still stored in value.
		EXPECT_FALSE(reader.ReadFloat(value));
		EXPECT_TRUE(std::isnan(value));
		u8 raw[20];
		// 20 bytes are announced and the caller has room for 10, so the read fails rather than
		// filling the buffer in part.
		EXPECT_FALSE(reader.ReadRawData(raw, 10, nullptr));

		// An int whose bytes are not all there, then nothing at all.
		Bytes shortInt = {0x07, 0x40, 0x4C, 0x44, 0x09, 0x00, 0x4E, 0x49, 0x01};
		ASSERT_EQ(shortInt.size(), reader.BuildMe(shortInt.data(), u32(shortInt.size())));
		ASSERT_TRUE(reader.ReadDelimiter(delimiter));
		s32 number = 0;
		// The tag matches, but a single byte is left where four are needed. That is a failed read
		// without a type error, so no such line is logged.
		EXPECT_FALSE(reader.ReadInt(number));
		EXPECT_EQ(0, log.CountContaining("but there was no data available"));
		// With the tag gone, too few bytes remain for another one, and this is what logs that no
		// data was available.
		EXPECT_FALSE(reader.ReadInt(number));
		EXPECT_EQ(1, log.CountContaining("Typecheck failed. Data type should have been IN but there was no data available. Last delimiter was 9"));
	}

	TEST_F(QN_MessageWire, FloatsThatAreNotZeroOrNormalAreRefused)
	{
		Use(false, false);
		// In order: the smallest and the largest denormal, both infinities, a NaN, and the float
		// just above 2^127. The last is finite but lies beyond the largest magnitude the reader
		// takes.
		const u32 refused[] = {0x00000001, 0x007FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0x7F000001};
		// Both zeros, the smallest normal number, 2^127 as the upper limit, and 1.
		const u32 taken[] = {0x00000000, 0x80000000, 0x00800000, 0x7F000000, 0x3F800000};
		for (u32 bits : refused)
		{
			QN_WriteMessage message(64);
			message.WriteFloat(std::bit_cast<f32>(bits));
			Bytes wire = Send(message);
			QN_ReadMessage reader(64);
			reader.BuildMe(wire.data(), u32(wire.size()));
			f32 value = 0;
			EXPECT_FALSE(reader.ReadFloat(value)) << std::hex << bits;
			// The refused value still reaches the caller, bit for bit, so the return value has to
			// be checked before the float is used.
			EXPECT_EQ(bits, std::bit_cast<u32>(value));
		}
		for (u32 bits : taken)
		{
			QN_WriteMessage message(64);
			message.WriteFloat(std::bit_cast<f32>(bits));
			Bytes wire = Send(message);
			QN_ReadMessage reader(64);
			reader.BuildMe(wire.data(), u32(wire.size()));
			f32 value = 0;
			EXPECT_TRUE(reader.ReadFloat(value)) << std::hex << bits;
		}
	}

	TEST_F(QN_MessageWire, StringReadsStayWithinTheirBuffersAndThePacket)
	{
		Use(false, false);
		// "hello" (count 6), then a count of 50 with only 3 bytes behind it.
		Bytes wire = {0, 0, 6, 0, 'h', 'e', 'l', 'l', 'o', 0, 50, 0, 'a', 'b', 'c'};
		wire[0] = u8(wire.size() - 2);
		QN_ReadMessage reader(1364);
		ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));

		// Too small a buffer: emptied, and the count stays pending.
		char small[4] = {'x', 'x', 'x', 'x'};
		// The text needs 6 bytes with its terminator. Because the count stays pending, the caller
		// can try again with a larger buffer, as the next read does.
		EXPECT_FALSE(reader.ReadStringChars(small, 4));
		EXPECT_EQ(0, small[0]);
		char fits[6];
		ASSERT_TRUE(reader.ReadStringChars(fits, 6));
		EXPECT_STREQ("hello", fits);

		QC_Str<char> text("old");
		EXPECT_FALSE(reader.ReadString(text));
		// The count of 50 runs past the packet, and this kind of failure leaves the caller's
		// string alone.
		EXPECT_STREQ("old", text.GetText());
		// The pending count of 50 is used again without reading a count.
		char16_t wide[64];
		EXPECT_FALSE(reader.ReadLocStringChars(wide, 64));
		EXPECT_FALSE(reader.ReadStringChars(fits, 6));
		// The failed reads took none of the three letters, so the reader isn't at its end.
		EXPECT_FALSE(reader.AtEnd());
	}

	TEST_F(QN_MessageWire, StringWithoutTerminatorEndsAtItsCount)
	{
		Use(false, false);
		// A count of 3 with no zero among its characters, followed by a second string whose count
		// is 0.
		Bytes wire = {7, 0, 3, 0, 'a', 'b', 'c', 0, 0};
		QN_ReadMessage reader(1364);
		ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
		QC_Str<char> text;
		ASSERT_TRUE(reader.ReadString(text));
		// The last counted character gives way to the terminator, so a count of 3 yields two
		// letters.
		EXPECT_STREQ("ab", text.GetText());
		// A count of 0 fails and gives the empty string.
		text = "x";
		EXPECT_FALSE(reader.ReadString(text));
		EXPECT_STREQ("", text.GetText());
	}

	TEST_F(QN_MessageWire, BitVectorLargerThanTheCallersIsRefused)
	{
		Use(false, false);
		// The two vectors are named by their bytes: 64 bits take 8 and 16 bits take 2.
		QC_BitVector eight;
		eight.Init(64);
		QN_WriteMessage message(1364);
		message.WriteBitVector(eight);
		Bytes wire = Send(message);
		QC_BitVector two;
		two.Init(16);
		QN_ReadMessage reader(1364);
		reader.BuildMe(wire.data(), u32(wire.size()));
		LogCapture log;
		EXPECT_FALSE(reader.ReadBitVector(two));
		// The refused read must not resize or replace the caller's vector.
		EXPECT_EQ(2, two.GetByteCount());
	}

	TEST(QN_ReadMessageBuffer, ReaderGrowsItsThreadsInflateBufferToTenTimesItsCapacity)
	{
		QN_ReadMessage small(1000);
		u32 before = QN_ReadMessage::GetDecompressBufferSize();
		// Only a lower bound: the buffer is shared by the readers of a thread and doesn't shrink,
		// so an earlier test may have left it larger.
		EXPECT_GE(before, 10000u);
		QN_ReadMessage large(8192);
		// 8192 * 10. The exact match relies on no earlier reader in this thread having asked for
		// more.
		EXPECT_EQ(81920u, QN_ReadMessage::GetDecompressBufferSize());
		// The first reader inflates into the grown buffer.
		Bytes payload(500, 9);
		Bytes packed = Deflate(payload);
		Bytes wire = {u8(packed.size()), 0x80};
		wire.insert(wire.end(), packed.begin(), packed.end());
		EXPECT_EQ(wire.size(), small.BuildMe(wire.data(), u32(wire.size())));
		// The size counts the packet as unpacked: 500 bytes and the 2 of its header.
		EXPECT_EQ(502, small.GetSize());
	}
}
