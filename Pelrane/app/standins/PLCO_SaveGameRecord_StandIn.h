// PLCO_SaveGameRecord_StandIn: the current save-game record until the
// common game data's record exists. The application owns one and publishes
// it through the process-wide pointer; it holds the file and the name of
// the save being played or loaded (the campaign entries come with the real
// record).
//
// Threads: the main thread.
#pragma once

#include <string>

class PLCO_SaveGameRecord_StandIn
{
public:
	// The published record, or null.
	static inline PLCO_SaveGameRecord_StandIn* ourCurrent = nullptr;

	~PLCO_SaveGameRecord_StandIn()
	{
		if (ourCurrent == this)
			ourCurrent = nullptr;
	}

	std::string myFile;
	std::u16string myName;
};
