// The program's own AVI writer against an independent reader
// (tools/fixtures/avi_reader.py): the header's layout, the RIFF segments
// (the segment limit lowered so that "AVIX" segments occur), the two-level
// index and every frame as it was given.
#include "TV3D_AviWriter.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>

namespace
{
	struct ReaderResult
	{
		std::map<std::string, std::string> myFields;
		std::vector<std::string> myFrames;
		std::vector<std::string> myErrors;
		int myExitCode = -1;

		std::string operator[](const std::string& aName) const
		{
			auto found = myFields.find(aName);
			return found == myFields.end() ? std::string() : found->second;
		}
	};

	ReaderResult locRead(const std::string& aPath)
	{
		ReaderResult result;
		const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_AVI_READER + " '" + aPath + "'";
		FILE* pipe = popen(command.c_str(), "r");
		if (!pipe)
			return result;
		std::string line;
		auto take = [&]() {
			const size_t space = line.find(' ');
			const std::string name = line.substr(0, space);
			const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
			if (name == "frame")
				result.myFrames.push_back(value.substr(value.find(' ') + 1));
			else if (name == "error")
				result.myErrors.push_back(value);
			else
				result.myFields[name] = value;
			line.clear();
		};
		for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
			if (c == '\n')
				take();
			else
				line += char(c);
		const int status = pclose(pipe);
		result.myExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return result;
	}

	// Frame aNumber of aSize bytes: each byte from the frame's and the
	// byte's number, so that a frame out of place shows.
	std::vector<u8> locFrame(u32 aNumber, u32 aSize)
	{
		std::vector<u8> frame(aSize);
		for (u32 i = 0; i < aSize; ++i)
			frame[i] = u8(aNumber * 131 + i * 7 + (i >> 8));
		return frame;
	}

	// What the reader prints of a frame: the sum of its bytes and its first
	// eight bytes in hex.
	std::string locFrameText(const std::vector<u8>& aFrame)
	{
		u32 sum = 0;
		for (u8 byte : aFrame)
			sum += byte;
		char text[64];
		std::snprintf(text, sizeof(text), "%u ", sum);
		std::string out = text;
		for (size_t i = 0; i < 8 && i < aFrame.size(); ++i)
		{
			std::snprintf(text, sizeof(text), "%02x", aFrame[i]);
			out += text;
		}
		return out;
	}

	// The hooks back at their defaults after each test.
	class TV3D_AviWriterTest : public testing::Test
	{
	protected:
		void TearDown() override
		{
			TV3D_AviWriter::ourSegmentLimit = TV3D_AviWriter::SEGMENT_LIMIT;
			TV3D_AviWriter::ourIndexSpanLimit = u64(1) << 32;
		}

		// Writes aFrames frames of aWidth x aHeight into aName; the frames
		// written (fewer when the writer refuses one).
		u32 Write(TV3D_AviWriter& aWriter, const std::string& aName, s32 aWidth, s32 aHeight, u32 aFrames, bool aKeepFlag = true)
		{
			const s32 stream = aWriter.GetStreamCount() > 0 ? 0 : aWriter.AddVideoStream(aWidth, aHeight, 25);
			EXPECT_EQ(stream, 0);
			EXPECT_TRUE(aWriter.Open(aName.c_str()));
			const u32 size = u32(aWidth) * u32(aHeight) * 3;
			u32 written = 0;
			for (; written < aFrames; ++written)
			{
				std::vector<u8> frame = locFrame(written, size);
				if (!aWriter.WriteFrame(frame.data(), size, stream))
					break;
				if (aKeepFlag)
					myFrames.push_back(locFrameText(frame));
			}
			EXPECT_TRUE(aWriter.Close());
			return written;
		}

		TestTempFolder myFolder;
		std::vector<std::string> myFrames;
	};
}

TEST_F(TV3D_AviWriterTest, OneSegmentHasTheHeaderLayoutAndEveryFrameThroughTheIndex)
{
	TV3D_AviWriter writer;
	const std::string name = myFolder.File("takes/one.avi");
	ASSERT_EQ(Write(writer, name, 16, 10, 12), 12u);
	const ReaderResult read = locRead(name);
	EXPECT_EQ(read.myExitCode, 0);
	EXPECT_TRUE(read.myErrors.empty()) << read.myErrors.front();
	EXPECT_EQ(read["header_size"], "4608");
	EXPECT_EQ(read["avih_offset"], "24");
	EXPECT_EQ(read["strh_offset"], "100");
	EXPECT_EQ(read["strf_offset"], "164");
	EXPECT_EQ(read["indx_offset"], "212");
	EXPECT_EQ(read["dmlh_offset"], "4352");
	const u32 frameSize = 16 * 10 * 3;
	// The header, the "movi" list, the chunks, one index chunk of 12 entries.
	const u32 fileSize = 4608 + 12 + 12 * (8 + frameSize) + 32 + 12 * 8;
	EXPECT_EQ(read["file_size"], std::to_string(fileSize));
	EXPECT_EQ(read["segments"], "AVI:" + std::to_string(fileSize - 8));
	EXPECT_EQ(read["avih.usec_per_frame"], "40000");
	EXPECT_EQ(read["avih.total_frames"], "12");
	EXPECT_EQ(read["avih.max_bytes_per_second"], std::to_string(frameSize * 25));
	EXPECT_EQ(read["avih.flags"], "16");
	EXPECT_EQ(read["avih.suggested_buffer_size"], std::to_string(frameSize));
	EXPECT_EQ(read["avih.width"], "16");
	EXPECT_EQ(read["strh.type"], "vids");
	EXPECT_EQ(read["strh.handler"], "DIB ");
	EXPECT_EQ(read["strh.rate"], "25");
	EXPECT_EQ(read["strh.length"], "12");
	EXPECT_EQ(read["strh.frame"], "0 0 16 10");
	EXPECT_EQ(read["strf.bits"], "24");
	EXPECT_EQ(read["strf.image_size"], std::to_string(frameSize));
	EXPECT_EQ(read["dmlh_total_frames"], "12");
	EXPECT_EQ(read["chunk_id"], "00db");
	EXPECT_EQ(read["index_chunks"], "12");
	EXPECT_EQ(read["movi_chunks"], "12");
	EXPECT_EQ(read.myFrames, myFrames);

	// The streams stay for the next file, which starts afresh.
	myFrames.clear();
	const std::string second = myFolder.File("two.avi");
	ASSERT_EQ(Write(writer, second, 16, 10, 3), 3u);
	const ReaderResult again = locRead(second);
	EXPECT_TRUE(again.myErrors.empty());
	EXPECT_EQ(again["strh.length"], "3");
	EXPECT_EQ(again.myFrames, myFrames);
}

TEST_F(TV3D_AviWriterTest, FramesPastTheSegmentLimitGoIntoAvixSegments)
{
	// 10 frames of 486 bytes to a segment.
	TV3D_AviWriter::ourSegmentLimit = 4900;
	TV3D_AviWriter writer;
	const std::string name = myFolder.File("long.avi");
	ASSERT_EQ(Write(writer, name, 18, 9, 35), 35u);
	const ReaderResult read = locRead(name);
	EXPECT_EQ(read.myExitCode, 0);
	EXPECT_TRUE(read.myErrors.empty()) << read.myErrors.front();
	const std::string segments = read["segments"];
	EXPECT_EQ(segments.substr(0, 4), "AVI:");
	// Four segments of frames (10, 10, 10, 5), the index chunk fits the last.
	EXPECT_EQ(std::count(segments.begin(), segments.end(), ':'), 4) << segments;
	EXPECT_NE(segments.find(" AVIX:"), std::string::npos);
	// The main header counts the first segment's frames, "dmlh" all.
	EXPECT_EQ(read["avih.total_frames"], "10");
	EXPECT_EQ(read["dmlh_total_frames"], "35");
	EXPECT_EQ(read["strh.length"], "35");
	EXPECT_EQ(read["movi_chunks"], "35");
	EXPECT_EQ(read.myFrames, myFrames);
}

TEST_F(TV3D_AviWriterTest, IndexChunksHoldAtMost8192EntriesWithinTheirSpan)
{
	// 20 000 frames of 64 x 64.
	{
		TV3D_AviWriter writer;
		const std::string name = myFolder.File("many.avi");
		ASSERT_EQ(Write(writer, name, 64, 64, 20000, false), 20000u);
		const ReaderResult read = locRead(name);
		EXPECT_TRUE(read.myErrors.empty());
		EXPECT_EQ(read["index_chunks"], "8192 8192 3616");
		EXPECT_EQ(read.myFrames.size(), 20000u);
		std::remove(name.c_str());
	}
	// A span of 4096 bytes holds 11 chunks of 8 + 384 bytes; the writer
	// refuses the frame that could need a 257th index chunk, and the file
	// it closes is whole.
	TV3D_AviWriter::ourIndexSpanLimit = 4096;
	TV3D_AviWriter writer;
	const std::string name = myFolder.File("span.avi");
	const u32 written = Write(writer, name, 16, 8, 4000);
	EXPECT_GE(written, 2560u);
	EXPECT_LE(written, 256u * 11u);
	const ReaderResult read = locRead(name);
	EXPECT_TRUE(read.myErrors.empty());
	std::istringstream chunks(read["index_chunks"]);
	std::vector<u32> entries;
	for (u32 count = 0; chunks >> count;)
		entries.push_back(count);
	ASSERT_FALSE(entries.empty());
	EXPECT_LE(entries.size(), 256u);
	EXPECT_EQ(entries.front(), 11u);
	EXPECT_EQ(read.myFrames, myFrames);
}

TEST_F(TV3D_AviWriterTest, RefusedStreamsFilesAndFrames)
{
	TV3D_AviWriter writer;
	EXPECT_TRUE(writer.Close());
	EXPECT_FALSE(writer.Open(myFolder.File("nostream.avi").c_str()));
	for (const auto& [width, height, rate] : std::vector<std::tuple<s32, s32, s32>>{{64, 64, 0}, {64, 64, -5}, {0, 64, 30}, {64, -1, 30}})
		EXPECT_EQ(writer.AddVideoStream(width, height, rate), -1) << width << " " << height << " " << rate;
	ASSERT_EQ(writer.AddVideoStream(4, 2, 30), 0);
	// A path through a file, and a disk that is full.
	TestTempFolder::Write(myFolder.File("plain"), "x");
	EXPECT_FALSE(writer.Open(myFolder.File("plain/x.avi").c_str()));
	EXPECT_FALSE(writer.Open("/dev/full"));
	ASSERT_TRUE(writer.Open(myFolder.File("ok.avi").c_str()));
	EXPECT_FALSE(writer.Open(myFolder.File("again.avi").c_str()));
	EXPECT_EQ(writer.AddVideoStream(4, 2, 30), -1);
	const std::vector<u8> frame(24, 7);
	EXPECT_FALSE(writer.WriteFrame(frame.data(), 23, 0));
	EXPECT_FALSE(writer.WriteFrame(frame.data(), 24, 1));
	EXPECT_TRUE(writer.WriteFrame(frame.data(), 24, 0));
	EXPECT_TRUE(writer.Close());
	const ReaderResult read = locRead(myFolder.File("ok.avi"));
	EXPECT_TRUE(read.myErrors.empty());
	EXPECT_EQ(read["strh.length"], "1");
}
