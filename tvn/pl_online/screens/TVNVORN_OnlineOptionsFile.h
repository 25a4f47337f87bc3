// TVNVORN_OnlineOptionsFile: the online options the service does not keep,
// saved as one message (QN_WriteMessage, compression allowed) to
// "vornhold/options.qvh" in the user folder:
//
//   command  values
//   -        u8 version 7 (the first byte of the message's first packet)
//   1        u32 count n, n x u64 disliked map hashes
//   2        f32 preference slider; bool any, domination, assault, tug of
//            war; u8 rank balance
//   3        u32 download setting, u32 connection setting, u8 network flag
//            (not 0: true)
//   4        wide string, the last server name (at most 64 characters)
//
// Reading takes nothing unless the bytes split into whole packets and the
// version is 7; then commands are read to the end: an unknown number is
// passed over by itself, a command that fails to read resets every field
// (QVH_OnlineOptions::ResetAll) and ends the reading. The content and
// message flags are not in the file. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class QVH_OnlineOptions;

class TVNVORN_OnlineOptionsFile
{
public:
	static constexpr u8 VERSION = 7;
	// A list larger than this is not a list this program wrote.
	static constexpr u32 MAX_DISLIKED_MAPS = 4096;

	// "<user folder>/vornhold/options.qvh"; empty when the user folder
	// cannot be found.
	static std::string GetPath();
	// The bytes of a file as above; true when they were taken (version 7,
	// whole packets), whether or not a command failed.
	static bool Read(const u8* aBytes, u32 aLength, QVH_OnlineOptions& anOptions);
	static bool Load(const char* aPath, QVH_OnlineOptions& anOptions);
	// Writes by a temporary file and a rename; false when it cannot.
	static bool Save(const char* aPath, const QVH_OnlineOptions& anOptions);
};
