// Shared by the persistence tests: a fixture that records every log and error
// line, drives the game clock by hand, and ends every persistent type after
// each test; and helpers that save to and load from a file in a temporary
// folder.
#pragma once

#include "PLCO_PersistenceManager.h"
#include "QC_Debug.h"
#include "QF_File.h"

#include "../../../framework/qcommon2/tests/TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PLCO_PersistenceTest
{
	inline f32 ourClock = 0.0f;
	inline f32 ReadClock() { return ourClock; }

	// Bare messages of both tables, in order.
	class LineRecorder : public QC_DebugListener
	{
	public:
		explicit LineRecorder(std::vector<std::string>* aLines)
			: myLines(aLines)
		{
			mySkipErrorFramingFlag = true;
		}
		void DebugMessage(const char* aText) override { myLines->push_back(aText); }
		void Close() override {}
		void Flush() override {}

	private:
		std::vector<std::string>* myLines;
	};

	class Fixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ourClock = 0.0f;
			PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
			ASSERT_TRUE(QC_Debug::Init(nullptr));
			LineRecorder* recorder = new LineRecorder(&myLines);
			ASSERT_TRUE(QC_Debug::AddDebugListener(recorder));
			ASSERT_TRUE(QC_Debug::AddErrorListener(recorder));
		}
		void TearDown() override
		{
			if (PLCO_PersistenceManager::IsLoading())
				(void)PLCO_PersistenceManager::FinishLoad();
			PLCO_PersistenceManager::ShutdownTypes();
			PLCO_PersistenceManager::SetGameTimeReader(nullptr);
			QC_Debug::Shutdown();
		}

		// The number of recorded lines that contain aText.
		s32 CountLines(const std::string& aText) const
		{
			s32 count = 0;
			for (const std::string& line : myLines)
				count += line.find(aText) != std::string::npos ? 1 : 0;
			return count;
		}
		std::string AllLines() const
		{
			std::string all;
			for (const std::string& line : myLines)
				all += line + "\n";
			return all;
		}

		// Saves every persistent object into a new file and returns its bytes.
		std::string SaveStream(bool aExpectedResult = true)
		{
			std::string path = myFolder.File("save.bin");
			QF_File file;
			EXPECT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
			EXPECT_EQ(PLCO_PersistenceManager::Save(path.c_str(), file), aExpectedResult);
			EXPECT_TRUE(file.Close());
			return TestTempFolder::Read(path);
		}

		// Starts a load from a file holding aBytes.
		bool StartLoadFrom(const std::string& aBytes)
		{
			std::string path = myFolder.File("load.bin");
			TestTempFolder::Write(path, aBytes);
			QF_File file;
			if (!file.Open(path.c_str(), QF_File::MODE_READ))
				return false;
			bool startedFlag = PLCO_PersistenceManager::StartLoad(path.c_str(), file);
			file.Close();
			return startedFlag;
		}

		std::vector<std::string> myLines;
		TestTempFolder myFolder;
	};

	// Little-endian pieces of a hand-made stream.
	inline std::string U32(u32 aValue)
	{
		std::string bytes;
		for (int i = 0; i < 4; ++i)
			bytes += char((aValue >> (8 * i)) & 0xFF);
		return bytes;
	}
	inline std::string Text(const std::string& aText) { return U32(u32(aText.size())) + aText; }
}
