// The recording player of the simulation's tests: the harness's event
// printer that also keeps every event's line in myLines and answers myResult,
// so that a test can read what a player was told and make its events fail.
#pragma once

#include "PLG_EventPrinter.h"

#include <string>
#include <vector>

class PLG_RecordingPlayer : public PLG_EventPrinter
{
public:
	using PLG_EventPrinter::PLG_EventPrinter;

	std::vector<std::string> myLines;
	bool myResult = true;

protected:
	bool Record(const char* aName, const std::string& aLine) override
	{
		(void)PLG_EventPrinter::Record(aName, aLine);
		myLines.push_back(aLine);
		return myResult;
	}
};
