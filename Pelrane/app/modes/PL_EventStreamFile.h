#pragma once
// PL_EventStreamFile: a watching player of a single-player match that writes
// every event the game sends it to a file, one line per event, in the event
// printer's form (the form the match simulator writes with --events), so that
// two runs of a match can be compared line by line. Each line is flushed, so
// that a run stopped from outside leaves every line it wrote.
#include "PLG_EventPrinter.h"

#include <cstdio>
#include <cstring>

class PL_EventStreamFile : public PLG_EventPrinter
{
public:
	// The slot the watcher takes (the last of the 16).
	static constexpr u32 ourSlot = 15;

	PL_EventStreamFile(PLCO_PlayerInfoTable& aPlayerTable, const PLCO_TeamPair& someTeams, FILE* aFile)
		: PLG_EventPrinter(aPlayerTable, ourSlot, someTeams, -1.0f)
		, myFile(aFile)
	{
	}
	~PL_EventStreamFile() override
	{
		if (myFile)
			std::fclose(myFile);
	}
	PL_EventStreamFile(const PL_EventStreamFile&) = delete;
	PL_EventStreamFile& operator=(const PL_EventStreamFile&) = delete;

protected:
	bool Record(const char* aName, const std::string& aLine) override
	{
		// Unit frames are left out, as the match simulator leaves them out
		// of its stream unless asked.
		if (std::strcmp(aName, "UnitFrame") == 0)
			return true;
		std::fputs(aLine.c_str(), myFile);
		std::fputc('\n', myFile);
		std::fflush(myFile);
		return PLG_EventPrinter::Record(aName, aLine);
	}

private:
	FILE* myFile;
};
