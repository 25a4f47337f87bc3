// PLCO_MissionMetaInfo: what the menus, the campaigns and the network set-up
// know of a map without loading it: names and descriptions, the overview map,
// the playfield, the allowed teams, action points and tickets, the game mode
// and a 64-bit content identifier by which two installations tell whether
// they hold the same map.
//
// The identifier: one MD5 over the map's data files in a fixed order (the
// map's ".ice" file, the server script, the generated server script and the
// four path block files), each file fed in 16,384-byte chunks so that it
// counts as its content padded with zero bytes to a multiple of 16,384. The
// upper-case hex digest and its terminator are copied into a 128-byte block
// of 0x01 bytes; the identifier is the first 8 bytes of the block's Tiger
// hash (low word first). When a file is missing the digest text stays empty
// and the block holds the map path instead (cut at 127 bytes).
//
// The script members name the Python server scripts; their ".py" sources are
// hashed as they are named (no compiled ".pyo" form exists in this build).
// File names read from the map data are confined to the data root.
//
// Sharing: Get hands out one reference-counted object per map path (exact
// bytes), built on first use; every Get is matched by one Release, and the
// last Release deletes it. Main thread only; the cache has no lock.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_MissionMetaInfo
{
public:
	enum : u32
	{
		DIGEST_CHUNK_SIZE = 16384,
		DIGEST_BLOCK_SIZE = 128,
		NUM_PATH_BLOCK_FILES = 4,
		// The map, two scripts and the path block files.
		NUM_DIGEST_FILES = 3 + NUM_PATH_BLOCK_FILES,
	};

	// The shared object of aMapFile: an existing one gains a reference,
	// otherwise a new one is built and cached. Null when the map's data file
	// does not load (nothing is cached then).
	[[nodiscard]] static PLCO_MissionMetaInfo* Get(const char* aMapFile);
	// Gives one reference back; the last one removes the object from the
	// cache and deletes it. Null is ignored.
	static void Release(PLCO_MissionMetaInfo* aInfo);

	PLCO_MissionMetaInfo();
	~PLCO_MissionMetaInfo();
	PLCO_MissionMetaInfo(const PLCO_MissionMetaInfo&) = delete;
	PLCO_MissionMetaInfo& operator=(const PLCO_MissionMetaInfo&) = delete;

	// Reads the map's data file and its files' digest. False, with the error
	// "Failed to read mission meta data for file %s", when the data file does
	// not load; missing members and missing files never fail it.
	[[nodiscard]] bool Init(const char* aMapFile);

	s32 GetInitialAp() const { return myInitialAp; }
	s32 GetInitialTickets() const { return myInitialTickets; }
	s32 GetMaxAp() const { return myMaxAp; }
	const char* GetGameMode() const { return myGameMode; }
	// 32 upper-case hex digits, or empty when a file was missing.
	const char* GetDigest() const { return myDigest; }
	u64 GetContentId() const { return myContentId; }
	const char* GetMapFile() const { return myMapFile; }
	const char16_t* GetName() const { return myName; }
	const char16_t* GetSPName() const { return mySPName; }
	const char16_t* GetDescription() const { return myDescription; }
	const char16_t* GetSPDescription() const { return mySPDescription; }
	const char16_t* GetLoadingScreenText() const { return myLoadingScreenText; }
	const char* GetOverviewMapFile() const { return myOverviewMapFile; }
	f32 GetPlayfieldMinX() const { return myPlayfieldMinX; }
	f32 GetPlayfieldMinZ() const { return myPlayfieldMinZ; }
	f32 GetPlayfieldMaxX() const { return myPlayfieldMaxX; }
	f32 GetPlayfieldMaxZ() const { return myPlayfieldMaxZ; }
	s32 GetAllowedTeam1() const { return myAllowedTeam1; }
	s32 GetAllowedTeam2() const { return myAllowedTeam2; }
	const char* GetMapListName() const { return myMapListName; }
	s32 GetReferenceCount() const { return myReferenceCount; }

private:
	void PrivReadDigest(const char* const* aFiles, u32 aNumFiles);

	s32 myInitialAp;
	s32 myInitialTickets;
	s32 myMaxAp;
	QC_Str<char> myGameMode;
	char myDigest[33];
	u64 myContentId;
	QC_Str<char> myMapFile;
	QC_Str<char16_t> myName;
	QC_Str<char16_t> mySPName;
	QC_Str<char16_t> myDescription;
	QC_Str<char16_t> mySPDescription;
	QC_Str<char16_t> myLoadingScreenText;
	QC_Str<char> myOverviewMapFile;
	f32 myPlayfieldMinX;
	f32 myPlayfieldMinZ;
	f32 myPlayfieldMaxX;
	f32 myPlayfieldMaxZ;
	s32 myAllowedTeam1;
	s32 myAllowedTeam2;
	QC_Str<char> myMapListName;
	s32 myReferenceCount;
};
