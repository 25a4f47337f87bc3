// PL_ReplayHeader: what the replay list shows of one replay file: its save
// name, file version, replay name and length, read from the leading chunks
// of the bin-tag file alone (the match streams behind them are never read),
// and the list line made of them.
//
// A replay is outside input: Read loads at most the first pages of the file
// (HEADER_BYTE_LIMIT), and a length that is no finite, non-negative number
// of seconds counts as 0.
//
// Threads: any; no state outside the object.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class PL_ReplayHeader
{
public:
	enum : s32
	{
		// The version text and two page records: the header chunks lie in
		// the first page.
		HEADER_BYTE_LIMIT = 2 + 13 + 2 * (4 + 18432),
		// The newest replay layout this program plays.
		NEWEST_PLAYABLE_VERSION = 1,
	};

	// Reads the header of the replay at aPath ("SaveName", "FileVersion",
	// "ReplayName", "TotalTime"; missing members read as empty or 0). False
	// when the file cannot be loaded as a bin-tag file.
	[[nodiscard]] bool Read(const char* aPath);

	// "<replay name> - <save name>(<m>m<s>s) - [<file name>]"; the replay
	// name is the file name without its extension when the file gives none.
	void FormatLine(const char* aFileName, QC_Str<char16_t>& aLineOut) const;

	// The replay is of a version this program plays.
	bool IsPlayable() const { return myFileVersion <= NEWEST_PLAYABLE_VERSION; }

	QC_Str<char16_t> mySaveName;
	s32 myFileVersion = 0;
	QC_Str<char16_t> myReplayName;
	f32 myTotalTime = 0.0f;
};
