// Collects the engine log lines written while it lives, for tests that check
// what was logged.
#pragma once

#include "QC_Debug.h"

#include <string>
#include <vector>

class LogCapture : public QC_DebugListener
{
public:
	LogCapture() { myAddedFlag = QC_Debug::AddDebugListener(this); }
	~LogCapture() override
	{
		if (myAddedFlag)
			QC_Debug::RemoveDebugListener(this);
	}

	void DebugMessage(const char* aText) override { myLines.push_back(aText); }
	void Close() override {}
	void Flush() override {}

	// Lines that end with aText.
	int CountEndingWith(const std::string& aText) const
	{
		int count = 0;
		for (const std::string& line : myLines)
		{
			if (line.size() >= aText.size() && line.compare(line.size() - aText.size(), aText.size(), aText) == 0)
				++count;
		}
		return count;
	}
	// Lines that contain aText.
	int CountContaining(const std::string& aText) const
	{
		int count = 0;
		for (const std::string& line : myLines)
		{
			if (line.find(aText) != std::string::npos)
				++count;
		}
		return count;
	}

	bool myAddedFlag = false;
	std::vector<std::string> myLines;
};
