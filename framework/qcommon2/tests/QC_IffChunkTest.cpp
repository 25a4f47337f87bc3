/*
 * Checks reading and writing of IFF data, a format of nested chunks that each have a four-byte id,
 * a big-endian size and a body padded to even length. Reading starts with OpenIffFromMemory; the
 * caller then reads the form's type with ReadU32 before NextChunk steps through the chunks inside.
 * Small builders assemble both valid and damaged data in memory, while a separate Python script
 * writes or describes whole files, so the class is not merely tested against itself. Damaged data
 * must end in empty chunks, zeros or empty texts.
 */
#include "QC_IffChunk.h"

#include "LogCapture.h"
#include "PythonReference.h"
#include "QF_File.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	std::vector<u8> BytesOfText(const std::string& aText)
	{
		return std::vector<u8>(aText.begin(), aText.end());
	}

	std::string BigEndian(u32 aValue)
	{
		// The result is always four characters long, zero bytes included, because the list
		// constructor does not stop at a zero.
		return std::string{char(aValue >> 24), char(aValue >> 16), char(aValue >> 8), char(aValue)};
	}

	std::string Chunk(const char* anId, const std::string& aBody)
	{
		// The stored size leaves out the pad byte: a body of "abc" is stored with size 3 but takes
		// 8 + 3 + 1 = 12 bytes.
		std::string chunk = std::string(anId, 4) + BigEndian(u32(aBody.size())) + aBody;
		if (aBody.size() & 1)
			chunk += '\0';
		return chunk;
	}

	std::string Form(const char* aType, const std::string& aBody)
	{
		// A form's size counts its four-byte type as well as the body.
		return "FORM" + BigEndian(u32(aBody.size() + 4)) + aType + aBody;
	}
}

TEST(QC_IffChunk, ReadsAFormWrittenByAnIndependentWriter)
{
	TestTempFolder folder;
	std::string path = folder.File("sample.iff");
	PythonResult made = RunPythonReference("iff_reference.py", {"make", path});
	ASSERT_EQ(made.myExitCode, 0) << made.myOutput;
	std::vector<u8> data = BytesOfText(TestTempFolder::Read(path));

	QC_IffChunk form = OpenIffFromMemory(data.data(), u32(data.size()));
	ASSERT_FALSE(form.IsEmpty());
	EXPECT_EQ(form.GetId(), QC_IffChunk::ID_FORM);
	EXPECT_EQ(form.ReadU32(), QC_IffId('T', 'E', 'S', 'T'));

	QC_IffChunk name = form.NextChunk();
	EXPECT_EQ(name.GetId(), QC_IffId('N', 'A', 'M', 'E'));
	EXPECT_STREQ(name.ReadString(), "abc");
	EXPECT_STREQ(name.ReadString(), "xy");
	EXPECT_EQ(name.GetRemaining(), 0u);

	QC_IffChunk vector = form.NextChunk();
	f32 xyz[3];
	vector.ReadVector(xyz);
	// Exact comparison works because all three values can be represented exactly as binary floats.
	EXPECT_EQ(xyz[0], 1.5f);
	EXPECT_EQ(xyz[1], -2.0f);
	EXPECT_EQ(xyz[2], 1024.25f);

	QC_IffChunk odd = form.NextChunk();
	EXPECT_EQ(odd.GetId(), QC_IffId('O', 'D', 'D', '_'));
	// The body is left unread on purpose: the form has already stepped past it and its pad byte,
	// so the next call still finds NUMS.
	EXPECT_EQ(odd.GetRemaining(), 3u);

	QC_IffChunk numbers = form.NextChunk();
	EXPECT_EQ(numbers.GetId(), QC_IffId('N', 'U', 'M', 'S'));
	EXPECT_EQ(numbers.ReadU32(), 0xDEADBEEFu);
	EXPECT_EQ(numbers.ReadU32(), 7u);
	EXPECT_EQ(numbers.ReadU8(), 9u);

	QC_IffChunk inner = form.NextChunk();
	EXPECT_EQ(inner.GetId(), QC_IffChunk::ID_FORM);
	EXPECT_EQ(inner.ReadU32(), QC_IffId('I', 'N', 'N', 'R'));
	QC_IffChunk text = inner.NextChunk();
	EXPECT_STREQ(text.ReadString(), "deep");
	EXPECT_TRUE(inner.NextChunk().IsEmpty());

	EXPECT_EQ(form.GetRemaining(), 0u);
	EXPECT_TRUE(form.NextChunk().IsEmpty());
}

TEST(QC_IffChunk, ASubChunkStaysReadableAfterItsFormIsGone)
{
	// The explicit length of 5 keeps the terminator in the body; without it ReadString would
	// return an empty text.
	std::vector<u8> data = BytesOfText(Form("TEST", Chunk("TEXT", std::string("kept\0", 5))));
	QC_IffChunk text;
	{
		QC_IffChunk form = OpenIffFromMemory(data.data(), u32(data.size()));
		form.ReadU32();
		text = form.NextChunk();
	}
	EXPECT_STREQ(text.ReadString(), "kept");
}

TEST(QC_IffChunk, RefusesDataThatIsNoFormOrWhoseSizesDoNotFit)
{
	struct Case
	{
		std::string myData;
		const char* myLogLine;
	};
	// In order: no data, too little for a header, a wrong id with a size that fits, a size one
	// byte too large, and the largest size. Adding the 8 header bytes to 0xFFFFFFFF in 32 bits
	// wraps to 7, so a check by such a sum would let it through.
	const Case cases[] = {
		{"", "Failed to read broken IFF data!"},
		{"FORM", "Failed to read broken IFF data!"},
		{"LIST" + BigEndian(4) + "TEST", "First chunk in IFF data not FORM!"},
		{"FORM" + BigEndian(5) + "TEST", "Failed to read broken IFF data!"},
		{"FORM" + BigEndian(0xFFFFFFFF) + "TEST", "Failed to read broken IFF data!"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLogLine);
		// The capture has to exist before the data is opened, since opening writes the log line
		// that is counted.
		LogCapture capture(LogCapture::LOG_TABLE);
		std::vector<u8> data = BytesOfText(c.myData);
		EXPECT_TRUE(OpenIffFromMemory(data.data(), u32(data.size())).IsEmpty());
		EXPECT_EQ(capture.CountEndingWith(c.myLogLine), 1);
	}
}

TEST(QC_IffChunk, NeverReadsPastTheEndOfAChunk)
{
	// A sub-chunk that claims more bytes than its form holds.
	std::vector<u8> data = BytesOfText(Form("TEST", "HUGE" + BigEndian(1000) + "abcd"));
	QC_IffChunk form = OpenIffFromMemory(data.data(), u32(data.size()));
	ASSERT_FALSE(form.IsEmpty());
	form.ReadU32();
	EXPECT_TRUE(form.NextChunk().IsEmpty());
	// The rest of the form is used up as well, so a loop over its chunks ends here.
	EXPECT_EQ(form.GetRemaining(), 0u);

	// Fewer than 8 bytes left: no chunk.
	std::vector<u8> shortData = BytesOfText(Form("TEST", "ABCDEFG"));
	QC_IffChunk shortForm = OpenIffFromMemory(shortData.data(), u32(shortData.size()));
	shortForm.ReadU32();
	EXPECT_TRUE(shortForm.NextChunk().IsEmpty());

	// Reads beyond the body give zeros and an empty text.
	std::vector<u8> textData = BytesOfText(Form("TEST", Chunk("TEXT", "no terminator") + Chunk("NUMS", "ab")));
	QC_IffChunk textForm = OpenIffFromMemory(textData.data(), u32(textData.size()));
	textForm.ReadU32();
	QC_IffChunk text = textForm.NextChunk();
	// An unterminated text is not returned in part, and its bytes are consumed.
	EXPECT_STREQ(text.ReadString(), "");
	EXPECT_EQ(text.GetRemaining(), 0u);
	QC_IffChunk numbers = textForm.NextChunk();
	EXPECT_EQ(numbers.ReadU32(), 0u);
	// Two bytes were too few for the u32, yet this read gives 0 and not 'a': the failed read used
	// them up.
	EXPECT_EQ(numbers.ReadU8(), 0u);
	f32 xyz[3] = {1, 1, 1};
	numbers.ReadVector(xyz);
	EXPECT_EQ(xyz[2], 0.0f);

	QC_IffChunk empty;
	EXPECT_EQ(empty.ReadU32(), 0u);
	EXPECT_STREQ(empty.ReadString(), "");
	EXPECT_TRUE(empty.NextChunk().IsEmpty());
}

TEST(QC_IffChunk, RefusesChunksNestedDeeperThanTheLimit)
{
	// Wraps "leaf" in aLevels chunks, one inside the other. Four bytes are too few for a chunk
	// header, so the innermost body also ends the walk below.
	auto nested = [](u32 aLevels) {
		std::string body = "leaf";
		for (u32 i = 0; i < aLevels; ++i)
			body = Chunk("NEST", body);
		return Form("TEST", body);
	};
	for (u32 levels : {u32(QC_IffChunk::MAX_DEPTH), u32(QC_IffChunk::MAX_DEPTH) + 1})
	{
		std::vector<u8> data = BytesOfText(nested(levels));
		QC_IffChunk chunk = OpenIffFromMemory(data.data(), u32(data.size()));
		chunk.ReadU32();
		u32 depth = 0;
		// Each step replaces a chunk with the first one inside it. The form itself is not counted,
		// so MAX_DEPTH levels can be reached and one more comes back empty.
		for (QC_IffChunk next = chunk.NextChunk(); !next.IsEmpty(); next = next.NextChunk())
		{
			++depth;
			chunk = next;
		}
		EXPECT_EQ(depth, std::min(levels, u32(QC_IffChunk::MAX_DEPTH)));
	}
}

TEST(QC_IffChunk, WritesChunksThatAnIndependentReaderAccepts)
{
	TestTempFolder folder;
	std::string path = folder.File("written.iff");
	QF_File file;
	ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
	// The size goes ahead of the body, so it is added up by hand: type 4, ODD3 8 + 3 + 1, EVEN 8 +
	// 4, NONE 8 and SHRT 8 + 3 + 1, together 48.
	const u32 formSize = 4 + 12 + 12 + 8 + 12;
	ASSERT_TRUE(QC_IffChunk::WriteU32(file, QC_IffChunk::ID_FORM));
	ASSERT_TRUE(QC_IffChunk::WriteU32(file, formSize));
	ASSERT_TRUE(QC_IffChunk::WriteU32(file, QC_IffId('T', 'E', 'S', 'T')));
	// The return value counts header, body and pad byte; 0 means failure, as the unopened file at
	// the end shows.
	EXPECT_EQ(QC_IffChunk::WriteChunk(file, QC_IffId('O', 'D', 'D', '3'), "abc", 3), 12u);
	EXPECT_EQ(QC_IffChunk::WriteToFile(file, QC_IffId('E', 'V', 'E', 'N'), "abcd", 4), 12u);
	EXPECT_EQ(QC_IffChunk::WriteChunk(file, QC_IffId('N', 'O', 'N', 'E'), nullptr, 0), 8u);
	ASSERT_TRUE(QC_IffChunk::WriteU32(file, QC_IffId('S', 'H', 'R', 'T')));
	ASSERT_TRUE(QC_IffChunk::WriteU32(file, 3));
	ASSERT_TRUE(QC_IffChunk::WriteU16(file, 0x1234));
	ASSERT_TRUE(QC_IffChunk::WriteU8(file, 0x56));
	// A chunk written field by field gets no automatic padding, so this byte evens out the body of
	// 3.
	ASSERT_TRUE(QC_IffChunk::WriteU8(file, 0));
	// Closing comes before the script runs, so that the complete file is there for it to read.
	ASSERT_TRUE(file.Close());

	PythonResult described = RunPythonReference("iff_reference.py", {"describe", path});
	EXPECT_EQ(described.myExitCode, 0);
	EXPECT_EQ(described.myOutput,
		"FORM TEST 48\n"
		"ODD3 3 616263\n"
		"EVEN 4 61626364\n"
		"NONE 0 \n"
		"SHRT 3 123456\n");

	QF_File closed;
	EXPECT_EQ(QC_IffChunk::WriteChunk(closed, QC_IffId('O', 'D', 'D', '3'), "abc", 3), 0u);
}
