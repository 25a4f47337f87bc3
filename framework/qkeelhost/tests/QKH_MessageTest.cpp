#include "QKH_MemoryStream.h"
#include "QKH_ReadMessage.h"
#include "QKH_TestBytes.h"
#include "QKH_WriteMessage.h"
#include "QKH_WriteableMemoryStream.h"

#include "LogCapture.h"

#include "QC_Str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	const QKH_Bytes ourTwoSections = {0x00, 0x0E, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
		0x00, 0x02, 0xAA, 0xBB, 0x00, 0x06, 0x00, 0x00, 0x08, 0xFF, 0xFF, 0xFF, 0xFE};

	void WriteTwoSections(QKH_WriteMessage& aMessage)
	{
		const u8 data[2] = {0xAA, 0xBB};
		aMessage.WriteDelimiter(7);
		aMessage.WriteUInt64(258);
		aMessage.WriteRawData(data, 2);
		aMessage.WriteDelimiter(8);
		aMessage.WriteInt(-2);
	}

	// A reader over a copy of the bytes.
	struct BytesReader
	{
		explicit BytesReader(const QKH_Bytes& aBytes) : myBytes(aBytes), myStream(myBytes.data(), u32(myBytes.size()), false), myReader(&myStream) {}
		QKH_Bytes myBytes;
		QKH_MemoryStream myStream;
		QKH_ReadMessage myReader;
	};
}

TEST(QKH_WriteMessage, WritesTheDocumentedSectionBytes)
{
	struct Case
	{
		const char* myName;
		QKH_WriteMessage::Type myType;
		void (*myWrite)(QKH_WriteMessage&);
		QKH_Bytes myExpected;
	};
	const Case cases[] = {
		{"delimiter 0 alone", QKH_WriteMessage::TYPE_DEFAULT, [](QKH_WriteMessage& m) { m.WriteDelimiter(0); },
			{0x00, 0x02, 0x00, 0x00, 0x00}},
		{"system flag", QKH_WriteMessage::TYPE_DEFAULT,
			[](QKH_WriteMessage& m) {
				m.SetSystemFlag();
				m.WriteDelimiter(0);
			},
			{0x00, 0x02, 0x02, 0x00, 0x00}},
		{"type-checked delimiter", QKH_WriteMessage::TYPE_CHECKED, [](QKH_WriteMessage& m) { m.WriteDelimiter(0); },
			{0x00, 0x02, 0x01, 0x01, 0x00, 0x00}},
		{"type-checked UInt", QKH_WriteMessage::TYPE_CHECKED,
			[](QKH_WriteMessage& m) {
				m.WriteDelimiter(5);
				m.WriteUInt(1);
			},
			{0x00, 0x07, 0x01, 0x01, 0x00, 0x05, 0x08, 0x00, 0x00, 0x00, 0x01}},
		{"unchecked string abc", QKH_WriteMessage::TYPE_UNCHECKED,
			[](QKH_WriteMessage& m) {
				m.WriteDelimiter(13);
				m.WriteString("abc");
			},
			{0x00, 0x07, 0x00, 0x00, 0x0D, 0x00, 0x03, 0x61, 0x62, 0x63}},
		{"type-checked UChar, Int and UInt64", QKH_WriteMessage::TYPE_CHECKED,
			[](QKH_WriteMessage& m) {
				m.WriteDelimiter(1);
				m.WriteUChar(0x80);
				m.WriteInt(-1);
				m.WriteUInt64(0x0102030405060708ull);
			},
			{0x00, 0x12, 0x01, 0x01, 0x00, 0x01, 0x04, 0x80, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x01, 0x02, 0x03, 0x04,
				0x05, 0x06, 0x07, 0x08}},
		{"two sections, unchecked", QKH_WriteMessage::TYPE_DEFAULT, WriteTwoSections, ourTwoSections},
	};
	for (const Case& c : cases)
	{
		QKH_WriteMessage message(c.myType);
		EXPECT_TRUE(message.IsEmpty()) << c.myName;
		c.myWrite(message);
		EXPECT_FALSE(message.IsEmpty()) << c.myName;
		EXPECT_EQ(QKH_MessageBytes(message), c.myExpected) << c.myName;
		// Closing again changes nothing.
		EXPECT_EQ(QKH_MessageBytes(message), c.myExpected) << c.myName;
	}
}

TEST(QKH_WriteMessage, AValuePastTheSectionLimitIsReportedAndLeftOutWhole)
{
	LogCapture log;
	QKH_WriteMessage message;
	message.WriteDelimiter(3);
	std::vector<u8> data(32760, 0x11);
	EXPECT_TRUE(message.WriteRawData(data.data(), u16(data.size())));
	EXPECT_FALSE(message.WriteUInt(5));
	EXPECT_EQ(log.CountContaining("Assert failed (An QKH_WriteMessage can't be longer than 32k.)"), 1);
	EXPECT_TRUE(message.WriteUChar(9));
	QKH_Bytes bytes = QKH_MessageBytes(message);
	ASSERT_EQ(bytes.size(), 3u + 32765u);
	EXPECT_EQ(bytes[0], 0x7F);
	EXPECT_EQ(bytes[1], 0xFD);
	EXPECT_EQ(bytes.back(), 9);
}

TEST(QKH_WriteMessage, ValuesBeforeTheFirstDelimiterAreReportedAtClosing)
{
	LogCapture log;
	QKH_WriteMessage message;
	message.WriteUChar(1);
	(void)message.GetHeadBuffer();
	EXPECT_EQ(log.CountContaining("Assert failed (You need to have atleast one delimiter in the message.)"), 1);
}

TEST(QKH_ReadMessage, ReadsTheTwoSectionExampleOnceSeventeenBytesAreBuffered)
{
	QKH_WriteableMemoryStream stream;
	QKH_ReadMessage reader(&stream);
	for (u8 byte : QKH_Bytes(ourTwoSections.begin(), ourTwoSections.begin() + 16))
		stream.Write(&byte, 1);
	EXPECT_FALSE(reader.IsComplete());
	stream.Write(&ourTwoSections[16], 1);
	EXPECT_TRUE(reader.IsComplete());
	stream.Write(&ourTwoSections[17], u32(ourTwoSections.size() - 17));

	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	EXPECT_EQ(reader.GetDelimiter(), 7);
	u64 value = 0;
	ASSERT_TRUE(reader.ReadUInt64(value));
	EXPECT_EQ(value, 258u);
	u8 data[4] = {};
	u32 length = 0;
	ASSERT_TRUE(reader.ReadRawData(data, sizeof(data), length));
	EXPECT_EQ(length, 2u);
	EXPECT_EQ(data[1], 0xBB);
	EXPECT_TRUE(reader.EndSection());

	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	EXPECT_EQ(reader.GetDelimiter(), 8);
	s32 number = 0;
	ASSERT_TRUE(reader.ReadInt(number));
	EXPECT_EQ(number, -2);
	EXPECT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_INCOMPLETE);
}

TEST(QKH_ReadMessage, ReadsBackEveryValueOfATypeCheckedSection)
{
	QKH_WriteMessage message(QKH_WriteMessage::TYPE_CHECKED);
	message.SetSystemFlag();
	message.WriteDelimiter(300);
	message.WriteUChar(200);
	message.WriteInt(-7);
	message.WriteUInt(4000000000u);
	message.WriteUInt64(~0ull);
	message.WriteString("text");
	message.WriteString("");
	BytesReader bytes(QKH_MessageBytes(message));
	QKH_ReadMessage& reader = bytes.myReader;
	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	EXPECT_TRUE(reader.IsTypeChecked());
	EXPECT_TRUE(reader.GetSystemFlag());
	EXPECT_EQ(reader.GetDelimiter(), 300);
	u8 uchar = 0;
	s32 sint = 0;
	u32 uint = 0;
	u64 uint64 = 0;
	QC_Str<char> text;
	QC_Str<char> empty("x");
	EXPECT_TRUE(reader.ReadUChar(uchar));
	EXPECT_TRUE(reader.ReadInt(sint));
	EXPECT_TRUE(reader.ReadUInt(uint));
	EXPECT_TRUE(reader.ReadUInt64(uint64));
	EXPECT_TRUE(reader.ReadString(text));
	EXPECT_TRUE(reader.ReadString(empty));
	EXPECT_EQ(uchar, 200);
	EXPECT_EQ(sint, -7);
	EXPECT_EQ(uint, 4000000000u);
	EXPECT_EQ(uint64, ~0ull);
	EXPECT_STREQ(text, "text");
	EXPECT_STREQ(empty, "");
	EXPECT_EQ(reader.GetSectionBytesLeft(), 0u);
}

TEST(QKH_ReadMessage, RefusesBadHeadersTagsAndValuesPastTheSection)
{
	struct Case
	{
		const char* myName;
		QKH_Bytes myBytes;
		bool (*myRead)(QKH_ReadMessage&);
	};
	const Case cases[] = {
		{"four bytes are not complete", {0x00, 0x02, 0x00, 0x00}, [](QKH_ReadMessage& r) { return r.BeginSection() != QKH_ReadMessage::SECTION_INCOMPLETE; }},
		{"size below 2", {0x00, 0x01, 0x00, 0x00, 0x00}, [](QKH_ReadMessage& r) { return r.ReadHeader(); }},
		{"delimiter tag not 1", {0x00, 0x02, 0x01, 0x02, 0x00, 0x00}, [](QKH_ReadMessage& r) { return r.ReadHeader(); }},
		{"header with no bytes", {0x00, 0x02}, [](QKH_ReadMessage& r) { return r.ReadHeader(); }},
		{"wrong value tag", {0x00, 0x04, 0x01, 0x01, 0x00, 0x05, 0x07, 0x00},
			[](QKH_ReadMessage& r) {
				u32 value;
				return r.BeginSection() == QKH_ReadMessage::SECTION_READY && r.ReadUInt(value);
			}},
		{"value past the section's end", {0x00, 0x04, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00},
			[](QKH_ReadMessage& r) {
				u32 value;
				return r.BeginSection() == QKH_ReadMessage::SECTION_READY && r.ReadUInt(value);
			}},
		{"string count past the section's end", {0x00, 0x06, 0x00, 0x00, 0x09, 0x01, 0xF4, 0x61, 0x62, 0x00, 0x02, 0x00, 0x00},
			[](QKH_ReadMessage& r) {
				QC_Str<char> text;
				return r.BeginSection() == QKH_ReadMessage::SECTION_READY && r.ReadString(text);
			}},
		{"raw data larger than the destination", {0x00, 0x07, 0x00, 0x00, 0x09, 0x00, 0x03, 0x61, 0x62, 0x63},
			[](QKH_ReadMessage& r) {
				u8 data[2];
				u32 length;
				return r.BeginSection() == QKH_ReadMessage::SECTION_READY && r.ReadRawData(data, sizeof(data), length);
			}},
	};
	for (const Case& c : cases)
	{
		BytesReader bytes(c.myBytes);
		EXPECT_FALSE(c.myRead(bytes.myReader)) << c.myName;
	}
}

TEST(QKH_ReadMessage, BoolIsTrueOnlyForOne)
{
	BytesReader bytes({0x00, 0x05, 0x00, 0x00, 0x01, 0x01, 0x02, 0x00});
	QKH_ReadMessage& reader = bytes.myReader;
	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	bool values[3] = {false, true, true};
	for (bool& value : values)
		ASSERT_TRUE(reader.ReadBool(value));
	EXPECT_TRUE(values[0]);
	EXPECT_FALSE(values[1]);
	EXPECT_FALSE(values[2]);
}

TEST(QKH_ReadMessage, EndSectionSkipsWhatAHandlerLeftSoTheNextSectionStaysInStep)
{
	// An unknown command with values nobody reads, one whose string count
	// runs past its end, then a known one.
	QKH_WriteMessage message;
	message.WriteDelimiter(4242);
	message.WriteUInt(1);
	message.WriteString("ignored");
	message.WriteDelimiter(9);
	message.WriteUInt(0x01F40000);
	message.WriteDelimiter(10);
	message.WriteString("kept");
	BytesReader bytes(QKH_MessageBytes(message));
	QKH_ReadMessage& reader = bytes.myReader;

	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	EXPECT_EQ(reader.GetDelimiter(), 4242);
	EXPECT_TRUE(reader.EndSection());

	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	QC_Str<char> text;
	EXPECT_FALSE(reader.ReadString(text));
	EXPECT_TRUE(reader.EndSection());

	ASSERT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_READY);
	EXPECT_EQ(reader.GetDelimiter(), 10);
	ASSERT_TRUE(reader.ReadString(text));
	EXPECT_STREQ(text, "kept");
	EXPECT_TRUE(reader.EndSection());
	EXPECT_EQ(reader.BeginSection(), QKH_ReadMessage::SECTION_INCOMPLETE);
}

TEST(QKH_ReadMessage, QueuedSectionsPopInOrderWithTheirHeaderValues)
{
	QKH_WriteMessage message(QKH_WriteMessage::TYPE_CHECKED);
	message.SetSystemFlag();
	message.WriteDelimiter(21);
	message.WriteString("first");
	message.WriteDelimiter(22);
	std::vector<u8> big(3000, 0x42);
	message.WriteRawData(big.data(), u16(big.size()));
	BytesReader bytes(QKH_MessageBytes(message));
	QKH_ReadMessage& reader = bytes.myReader;

	QKH_WriteableMemoryStream queue;
	while (reader.BeginSection() == QKH_ReadMessage::SECTION_READY)
	{
		ASSERT_TRUE(reader.QueueTo(queue));
		EXPECT_TRUE(reader.EndSection());
	}
	EXPECT_EQ(queue.GetUsed(), 12u + 8u + 12u + 3003u);

	QKH_WriteableMemoryStream body;
	QKH_ReadMessage popped;
	ASSERT_TRUE(popped.PopFrom(queue, body));
	EXPECT_EQ(popped.GetDelimiter(), 21);
	EXPECT_TRUE(popped.IsTypeChecked());
	EXPECT_TRUE(popped.GetSystemFlag());
	// The first section is left unread: the next pop drops its rest.
	ASSERT_TRUE(popped.PopFrom(queue, body));
	EXPECT_EQ(popped.GetDelimiter(), 22);
	std::vector<u8> data(4000);
	u32 length = 0;
	ASSERT_TRUE(popped.ReadRawData(data.data(), u32(data.size()), length));
	EXPECT_EQ(std::vector<u8>(data.begin(), data.begin() + length), big);
	EXPECT_FALSE(popped.PopFrom(queue, body));
}

TEST(QKH_ReadMessage, PopFromLeavesAnIncompleteRecordWhereItIs)
{
	QKH_WriteableMemoryStream queue;
	const u8 bytes[11] = {};
	queue.Write(bytes, sizeof(bytes));
	QKH_WriteableMemoryStream body;
	QKH_ReadMessage reader;
	EXPECT_FALSE(reader.PopFrom(queue, body));
	EXPECT_EQ(queue.GetUsed(), 11u);
}

TEST(QKH_ReadMessage, QueueToBeforeAnyHeaderIsACallerError)
{
	LogCapture log;
	QKH_WriteableMemoryStream queue;
	QKH_ReadMessage reader;
	EXPECT_FALSE(reader.QueueTo(queue));
	EXPECT_EQ(log.CountContaining("Assert failed (myPacketSize >= sizeof(myDelimiter))"), 1);
	EXPECT_EQ(queue.GetUsed(), 0u);
}
