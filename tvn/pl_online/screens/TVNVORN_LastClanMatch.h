// TVNVORN_LastClanMatch: the small file that lets a player find the server
// of his last clan match again, "lastclanmatch.qvh" in the "vornhold"
// folder of the user folder. The lobby writes it when it sends the player
// onto the match's server; the join-same-server screen reads it and joins
// such a server at once with the match's password.
//
// The file is one packet of the message framing, uncompressed, type tags as
// the process's messages have them, no message number, these values:
//
//   #  field       type  meaning
//   1  server id   u32   the server the lobby sent the player to
//   2  password    u32   the match's server password
//   3  profile id  u32   the local player's profile id when written
//   4  clan id     u32   the local player's clan id when written
//   5  time        u64   seconds since 1970 when written
//
// It is the user's alone: written anew owner-only (0600) and renamed over
// the old one. A file that cannot be read, is empty, is longer than its
// packet or misses a value is no last clan match.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

#include <vector>

struct TVNVORN_LastClanMatch
{
	// A match is offered again for this long after it was written.
	static constexpr u64 KEEP_SECONDS = 1800;
	// Bytes the reader takes at most.
	static constexpr u32 READ_CAPACITY = 8192;

	u32 myServerId = 0;
	u32 myPassword = 0;
	u32 myProfileId = 0;
	u32 myClanId = 0;
	u64 myTime = 0;

	// The file's path in the user folder (its folder made when missing);
	// false when there is no user folder.
	static bool GetPath(QC_Str<char>& aPathOut);
	// The values of a file's bytes: false unless the packet takes exactly
	// aCount bytes and holds all five.
	[[nodiscard]] static bool Parse(const void* someBytes, u32 aCount, TVNVORN_LastClanMatch& aMatchOut);
	[[nodiscard]] static bool Load(const char* aPath, TVNVORN_LastClanMatch& aMatchOut);
	// The file's bytes.
	std::vector<u8> ToBytes() const;
	// Replaces the file at aPath; false (logged) when it cannot be written.
	bool Save(const char* aPath) const;

	// Written by aProfileId of aClanId no more than KEEP_SECONDS before aNow.
	bool IsFor(u32 aProfileId, u32 aClanId, u64 aNow) const;
	// The user folder's file, when it is for aProfileId of aClanId at aNow:
	// true with its server and password.
	static bool ReadFor(u32 aProfileId, u32 aClanId, u64 aNow, u32& aServerIdOut, u32& aPasswordOut);
};
