// TVNVORN_FavouriteServersFile: the favourite servers on disk,
// "vornhold/favoriteservers2.qvh" in the user folder: one message of the
// service's framing (QN_WriteMessage) sent to the file, each packet stored
// zlib-compressed when that is shorter (the reader takes both):
//
//   item                   form
//   version                byte 3
//   per favourite          delimiter 1, u32 favourite key (the hash of the
//                          server name, QC_HashWideString)
//   map cycles             delimiter 2, the tracker's map-cycle table as
//                          QVH_ServerTracker::WriteMapCycles writes it
//                          (absent without a tracker)
//
// Reading takes nothing unless the packets fill the file exactly and the
// version is 3; then it takes delimiters until the end: 1 a key, 2 the rest
// to QVH_ServerTracker::ReadMapCycles (which checks every count against the
// bytes left), anything else or a short read ends the reading.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QVH_ServerTracker;

class TVNVORN_FavouriteServersFile
{
public:
	static constexpr u8 VERSION = 3;
	static constexpr u32 PACKET_CAPACITY = 4096;
	static constexpr const char* FILE_NAME = "vornhold/favoriteservers2.qvh";
	// Keys past this many are not read.
	static constexpr u32 MAX_FAVOURITES = 4096;

	static bool GetPath(std::string& aPathOut);
	// The keys of aBytes (appended to aKeysOut); false when the file is not
	// taken. aTracker (may be null) gets the map cycles.
	static bool Read(const u8* aBytes, u32 aCount, std::vector<u32>& aKeysOut, QVH_ServerTracker* aTracker);
	static bool Load(const char* aPath, std::vector<u32>& aKeysOut, QVH_ServerTracker* aTracker);
	static bool Save(const char* aPath, const std::vector<u32>& aKeys, const QVH_ServerTracker* aTracker);
};
