// The one log catcher of the tests: records the lines the logger hands out
// while it lives, for tests that check what was logged.
//
// It runs the logger for its lifetime (Init without a log file, Shutdown at
// the end), so one capture lives at a time; a test that needs a listener of
// its own beside it (another framing, say) registers a Listener after the
// capture is made. Log lines keep their position prefix ("file(line):
// function(): "); errors come as their bare message unless FRAMED_ERRORS is
// asked for. Lines are kept in the capture, so they stay readable after the
// logger has deleted the listener.
//
// Any thread may log while the capture lives (the logger calls listeners on
// the logging thread, several at once): lines are added under the capture's
// lock, and the counting readers, Joined and Clear take it too. Lines hands
// out the list itself: read it once the other threads that log have stopped.
#pragma once

#include "QC_Debug.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

class LogCapture
{
public:
	// The logger's tables the capture listens to.
	enum Tables
	{
		LOG_TABLE = 1,
		ERROR_TABLE = 2,
		BOTH_TABLES = 3,
	};
	enum Framing
	{
		BARE_ERRORS,
		FRAMED_ERRORS,
	};

	// Appends every line it receives to a list the caller keeps, under
	// aLock (null: a lock of its own), whichever thread logs. Register it
	// made with new: the logger deletes it at shutdown.
	class Listener : public QC_DebugListener
	{
	public:
		explicit Listener(std::vector<std::string>* aLines, Framing aFraming = BARE_ERRORS, std::mutex* aLock = nullptr)
			: myLines(aLines)
			, myLock(aLock ? aLock : &myOwnLock)
		{
			mySkipErrorFramingFlag = aFraming == BARE_ERRORS;
		}
		void DebugMessage(const char* aText) override
		{
			const std::lock_guard<std::mutex> guard(*myLock);
			myLines->push_back(aText);
		}
		void Close() override {}
		void Flush() override {}

	private:
		std::vector<std::string>* myLines;
		std::mutex myOwnLock;
		std::mutex* myLock;
	};

	explicit LogCapture(Tables aTables = BOTH_TABLES, Framing aFraming = BARE_ERRORS)
	{
		EXPECT_TRUE(QC_Debug::Init(nullptr));
		Listener* listener = new Listener(&myLines, aFraming, &myLock);
		if (aTables & LOG_TABLE)
		{
			EXPECT_TRUE(QC_Debug::AddDebugListener(listener));
		}
		if (aTables & ERROR_TABLE)
		{
			EXPECT_TRUE(QC_Debug::AddErrorListener(listener));
		}
	}
	~LogCapture() { QC_Debug::Shutdown(); }
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	const std::vector<std::string>& Lines() const { return myLines; }
	void Clear()
	{
		const std::lock_guard<std::mutex> guard(myLock);
		myLines.clear();
	}

	// Lines that contain aText.
	int CountContaining(const std::string& aText) const
	{
		const std::lock_guard<std::mutex> guard(myLock);
		int count = 0;
		for (const std::string& line : myLines)
			count += line.find(aText) != std::string::npos ? 1 : 0;
		return count;
	}
	bool Contains(const std::string& aText) const { return CountContaining(aText) > 0; }
	// Lines that end with aText (a log line begins with its position).
	int CountEndingWith(const std::string& aText) const
	{
		const std::lock_guard<std::mutex> guard(myLock);
		int count = 0;
		for (const std::string& line : myLines)
		{
			if (line.size() >= aText.size() && line.compare(line.size() - aText.size(), aText.size(), aText) == 0)
				++count;
		}
		return count;
	}
	// Every line, each followed by a line break, for failure messages.
	std::string Joined() const
	{
		const std::lock_guard<std::mutex> guard(myLock);
		std::string all;
		for (const std::string& line : myLines)
			all += line + "\n";
		return all;
	}

private:
	// Held by the listener while it adds a line.
	mutable std::mutex myLock;
	std::vector<std::string> myLines;
};
