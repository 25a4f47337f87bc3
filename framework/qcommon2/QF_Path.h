// Path services of the file layer on Linux. Paths accept '\' and '/' and are
// handed to the system with '/'. A name is found on disk ignoring ASCII case
// when the exact name does not exist, as names in archives are.
//
// Names that come from outside the program (game data, mods, downloads,
// replays, the network) are joined to their root with JoinConfined, never by
// hand, so they cannot leave it.
//
// All functions write into caller buffers; any thread may call them. Resolve
// keeps the entries of the folders it read, each with the folder's identity
// and times, and reads a folder again when it changed (a folder changed in
// the last seconds is not kept).
#pragma once

#include "QC_Types.h"

class QF_Path
{
public:
	enum : u32
	{
		// Longest path handed to the system, terminator included.
		MAX_DISK_PATH = 4096,
	};

	static bool IsSeparator(char aChar) { return aChar == '/' || aChar == '\\'; }

	// Copies aPath with '/' separators into aOut. When the exact path does not
	// exist, every component that is missing is matched ignoring case against
	// the entries of its folder (the smallest name wins among several); a
	// component found in no case, and all after it, stay as given. False, with
	// an empty out, only when the path does not fit.
	[[nodiscard]] static bool Resolve(const char* aPath, char* aOut, u32 aCapacity);

	// aRoot + '/' + aName with '/' separators, for a name that comes from
	// outside. Refuses, with an error line and an empty out, a null or empty
	// name, a name that starts with a separator, a name with a ".." component,
	// and a result that does not fit. An empty root gives the name alone.
	[[nodiscard]] static bool JoinConfined(const char* aRoot, const char* aName, char* aOut, u32 aCapacity);
};
