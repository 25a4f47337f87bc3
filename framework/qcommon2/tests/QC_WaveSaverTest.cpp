/*
 * Records known sample bytes and compares the files with a description printed by a Python script,
 * so that a second reader judges the header sizes and the data. Samples makes the bytes, Expected
 * builds the line the script should print, and Describe runs the script on the finished file.
 * Since the sizes must be final by then, each recording is closed, finished, replaced by another
 * Open or destroyed before it is described.
 */
#include "QC_WaveSaver.h"

#include "LogCapture.h"
#include "PythonReference.h"
#include "QC_Md5.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
	// 16-bit stereo PCM at 22050 samples per second.
	const QC_WaveFormat ourStereo16 = {1, 2, 22050, 22050 * 4, 4, 16};

	// Each byte is the seed plus 7 times its index, cut to 8 bits: seed 3 gives 3, 10, 17. The
	// pattern repeats after 256 bytes.
	std::vector<u8> Samples(u32 aCount, u32 aSeed)
	{
		std::vector<u8> samples(aCount);
		for (u32 i = 0; i < aCount; ++i)
			samples[i] = u8(i * 7 + aSeed);
		return samples;
	}

	// What tools/fixtures/wave_describe.py prints for a stereo 16-bit file
	// holding aSamples.
	std::string Expected(const std::vector<u8>& aSamples)
	{
		char md5[QC_MD5_TEXT_SIZE];
		QC_Md5(aSamples.data(), aSamples.size(), md5);
		// The header takes 44 bytes, and the RIFF size leaves out the first 8 of them, hence 36. A
		// frame is two channels of two bytes: 1000 bytes of samples give riff=1036, length=1044
		// and frames=250.
		u32 size = u32(aSamples.size());
		return "riff=" + std::to_string(size + 36) + " data=" + std::to_string(size) + " length=" + std::to_string(size + 44)
			+ " channels=2 width=2 rate=22050 frames=" + std::to_string(size / 4) + " md5=" + md5 + "\n";
	}

	std::string Describe(const std::string& aPath)
	{
		PythonResult result = RunPythonReference("wave_describe.py", {aPath});
		EXPECT_EQ(result.myExitCode, 0) << result.myOutput;
		return result.myOutput;
	}
}

TEST(QC_WaveSaver, WritesFilesThatPythonsWaveModuleReads)
{
	struct Case
	{
		const char* myName;
		std::vector<u32> myWrites;
	};
	// Counting the 44 header bytes, the first two writes of the last case come to 4 bytes more
	// than the buffer, and its last write alone is twice the buffer's size.
	const Case cases[] = {
		{"nothing", {}},
		{"two writes", {400, 600}},
		{"across the buffer", {4, QC_WaveSaver::BUFFER_SIZE - 44, 40000, 4, QC_WaveSaver::BUFFER_SIZE * 2}},
	};
	TestTempFolder folder;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		std::string path = folder.File("sub/folder/take.wav");
		QC_WaveSaver saver;
		ASSERT_TRUE(saver.Open(ourStereo16, path.c_str()));
		std::vector<u8> all;
		for (u32 count : c.myWrites)
		{
			// The size so far is the seed, so the blocks start differently: the second of "two
			// writes" has seed 400, which as a byte is 144.
			std::vector<u8> samples = Samples(count, u32(all.size()));
			ASSERT_TRUE(saver.Write(samples.data(), count));
			all.insert(all.end(), samples.begin(), samples.end());
		}
		EXPECT_EQ(saver.GetDataSize(), all.size());
		EXPECT_TRUE(saver.Close());
		EXPECT_FALSE(saver.Close());
		EXPECT_EQ(Describe(path), Expected(all));
	}
}

TEST(QC_WaveSaver, StreamsSamplesToTheDiskWhileRecording)
{
	TestTempFolder folder;
	std::string path = folder.File("long.wav");
	QC_WaveSaver saver;
	ASSERT_TRUE(saver.Open(ourStereo16, path.c_str()));
	std::vector<u8> samples = Samples(QC_WaveSaver::BUFFER_SIZE, 3);
	for (int i = 0; i < 4; ++i)
		ASSERT_TRUE(saver.Write(samples.data(), u32(samples.size())));
	// The recording is still open here, so at most one buffer of the four may be waiting in
	// memory.
	EXPECT_GE(std::filesystem::file_size(path), 3u * QC_WaveSaver::BUFFER_SIZE);
	EXPECT_TRUE(saver.Close());
	EXPECT_EQ(std::filesystem::file_size(path), 4u * QC_WaveSaver::BUFFER_SIZE + 44);
}

TEST(QC_WaveSaver, EveryCloseLeavesAValidFile)
{
	TestTempFolder folder;
	std::string first = folder.File("first.wav");
	std::string second = folder.File("second.wav");
	std::string third = folder.File("third.wav");
	std::vector<u8> firstSamples = Samples(40, 1);
	std::vector<u8> secondSamples = Samples(80, 2);
	std::vector<u8> thirdSamples = Samples(12, 3);
	{
		QC_WaveSaver saver;
		ASSERT_TRUE(saver.Open(ourStereo16, first.c_str()));
		ASSERT_TRUE(saver.Write(firstSamples.data(), 40));
		// Opening over a running recording must complete the first file, as nothing else closes it
		// before it is described.
		ASSERT_TRUE(saver.Open(ourStereo16, second.c_str()));
		ASSERT_TRUE(saver.Write(secondSamples.data(), 80));
		EXPECT_TRUE(saver.Finish());
		ASSERT_TRUE(saver.Open(ourStereo16, third.c_str()));
		// The third recording is left open, so the destructor at the end of this block has to
		// complete the file.
		ASSERT_TRUE(saver.Write(thirdSamples.data(), 12));
	}
	EXPECT_EQ(Describe(first), Expected(firstSamples));
	EXPECT_EQ(Describe(second), Expected(secondSamples));
	EXPECT_EQ(Describe(third), Expected(thirdSamples));
}

TEST(QC_WaveSaver, StopsARecordingCleanlyBeforeTheSizeLimit)
{
	TestTempFolder folder;
	std::string path = folder.File("limited.wav");
	LogCapture capture(LogCapture::LOG_TABLE);
	// The limit counts sample bytes without the header: 600 + 400 reach 1000 exactly and are
	// accepted. The next 4 are refused whole, and that refusal closes the file with the first 1000
	// bytes in it.
	QC_WaveSaver saver(1000);
	ASSERT_TRUE(saver.Open(ourStereo16, path.c_str()));
	std::vector<u8> samples = Samples(1000, 5);
	ASSERT_TRUE(saver.Write(samples.data(), 600));
	ASSERT_TRUE(saver.Write(samples.data() + 600, 400));
	EXPECT_FALSE(saver.Write(samples.data(), 4));
	EXPECT_FALSE(saver.IsOpen());
	EXPECT_EQ(capture.CountContaining("Recording stopped"), 1);
	EXPECT_FALSE(saver.Write(samples.data(), 4));
	EXPECT_EQ(Describe(path), Expected(samples));
}

TEST(QC_WaveSaver, RefusesWritesWithoutAFileAndReportsAPathThatCannotBeCreated)
{
	TestTempFolder folder;
	std::string blocker = folder.File("blocker");
	TestTempFolder::Write(blocker, "a file where a folder should be");
	LogCapture capture(LogCapture::LOG_TABLE);
	QC_WaveSaver saver;
	u8 sample[4] = {};
	EXPECT_FALSE(saver.Write(sample, 4));
	EXPECT_FALSE(saver.Close());
	// No file can be created below a regular file, whatever rights the test runs with.
	std::string badPath = blocker + "/take.wav";
	EXPECT_FALSE(saver.Open(ourStereo16, badPath.c_str()));
	EXPECT_EQ(capture.CountEndingWith("Failed opening file: " + badPath), 1);
	EXPECT_FALSE(saver.Open(ourStereo16, ""));
	EXPECT_FALSE(saver.IsOpen());

	ASSERT_TRUE(saver.Open(ourStereo16, folder.File("ok.wav").c_str()));
	// A null pointer is refused only when there are bytes to write, and the refusal leaves the
	// recording open, as the Close below still succeeds.
	EXPECT_FALSE(saver.Write(nullptr, 4));
	EXPECT_TRUE(saver.Write(nullptr, 0));
	EXPECT_TRUE(saver.Close());
}
