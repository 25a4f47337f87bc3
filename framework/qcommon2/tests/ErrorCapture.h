// Starts the logger with a listener in its error table that records each
// error as its bare message, and shuts the logger down when it goes. One at a
// time: the shutdown deletes every listener.
#pragma once

#include "QC_Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ErrorCapture
{
public:
	ErrorCapture()
	{
		EXPECT_TRUE(QC_Debug::Init(nullptr));
		EXPECT_TRUE(QC_Debug::AddErrorListener(new Listener(&myLines)));
	}
	~ErrorCapture() { QC_Debug::Shutdown(); }
	ErrorCapture(const ErrorCapture&) = delete;
	ErrorCapture& operator=(const ErrorCapture&) = delete;

	void Clear() { myLines.clear(); }
	// Errors whose message contains aText.
	int CountContaining(const std::string& aText) const
	{
		int count = 0;
		for (const std::string& line : myLines)
			count += line.find(aText) != std::string::npos ? 1 : 0;
		return count;
	}

private:
	// Owned by the logger once registered.
	class Listener : public QC_DebugListener
	{
	public:
		explicit Listener(std::vector<std::string>* aLines) : myLines(aLines) { mySkipErrorFramingFlag = true; }
		void DebugMessage(const char* aText) override { myLines->push_back(aText); }
		void Close() override {}
		void Flush() override {}

	private:
		std::vector<std::string>* myLines;
	};

	std::vector<std::string> myLines;
};
