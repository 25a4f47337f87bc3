// TVNVORN_ServerFilterFile: the server list's filter settings on disk,
// "vornhold/serverfilters.qvh" in the user folder (both lists share it).
//
//   field          type                          meaning
//   version        u32 LE                        2
//   8 indexes      u32 LE each                   friends, password, population,
//                                                dedicated, ranked, mod, rank
//                                                balance, game mode
//   map name       UTF-16 LE, zero-terminated    at most 512 characters
//   server name    UTF-16 LE, zero-terminated    at most 512 characters
//   maximum ping   UTF-16 LE, zero-terminated    at most 512 characters
//
// Reading takes nothing unless the whole file is sound: the version is 2,
// every index lies within its combo's items, and each text ends with its
// zero inside both the file and the 512 characters. A file of another
// version is logged as an old format and left alone.
#pragma once

#include "QC_Types.h"
#include "TVNVORN_ServerListFilter.h"

class TVNVORN_ServerFilterFile
{
public:
	static constexpr u32 VERSION = 2;
	static constexpr u32 TEXT_LIMIT = 512;
	static constexpr const char* FILE_NAME = "vornhold/serverfilters.qvh";

	enum Result : u32
	{
		LOADED,
		MISSING,
		OLD_VERSION,
		DAMAGED,
	};

	// The filter settings' file in the user folder; false without one.
	static bool GetPath(std::string& aPathOut);
	// The settings of aBytes into aSettings (untouched unless LOADED).
	static Result Read(const u8* aBytes, u32 aCount, TVNVORN_ServerListFilter::Settings& aSettings);
	static Result Load(const char* aPath, TVNVORN_ServerListFilter::Settings& aSettings);
	// False (logged "failed to save server filters") when a write fails.
	static bool Save(const char* aPath, const TVNVORN_ServerListFilter::Settings& aSettings);
};
