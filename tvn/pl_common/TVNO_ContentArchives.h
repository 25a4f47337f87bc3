// TVNO_ContentArchives: mounting the game's content archives (".sdf") at
// start-up, before any data is read, and building the mod list after them.
//
// Order of MountContentArchives (every mount not prioritised; a file that
// does not exist is passed over without a message):
//   1. downloaded maps: the archives of "<content download folder>maps" that
//      were verified when they were downloaded (see below)
//   2. user maps: every archive of "usermaps", with its update parts
//   3. "tvn_ds.sdf", only when asked for (dedicated servers)
//   4. the numbered archives "tvn%i.sdf" and "tvnloc%i.sdf", n = 1, 2, ...
//      until 30 numbers in a row found neither file
//   5. "divizizar.sdf"
//   6. the mod list (PLCO_ModList::Create and Populate)
// Folder listings are taken in byte order of the names, so every machine
// mounts the same archives in the same order.
//
// Update parts of an archive "<folder>/dune.sdf" are
// "usermapsupdate/dune_1.sdf", "usermapsupdate/dune_2.sdf", ... up to the first
// number that does not exist. "europe3.sdf" and "usfarmland5.sdf" (any case)
// are never mounted.
//
// Downloaded maps come from other machines, so one is mounted only when it is
// what the program asked for:
//   - every entry of "<folder>/<name>.sdf" lies under "maps/<name>/";
//   - the map "maps/<name>/<name>.ice", read through the mounted archive,
//     has the map hash that was announced for it (computed by the reader
//     that start-up installs with SetMapHashReader; without one nothing
//     downloaded is mounted).
// A map mounted by MountDownloadedMap is recorded with its hash in the record
// file of the download folder (layout beside its reader in the .cpp), and
// start-up mounts only recorded archives whose hash still matches.
//
// Main thread only (start-up and the content-download screen).
#pragma once

#include "QC_Types.h"

class TVNO_ContentArchives
{
public:
	enum : u32
	{
		NUMBERED_MISS_LIMIT = 30,
		// Longest update-part name with its prefix, without the terminator.
		MAX_UPDATE_NAME = 259,
	};

	// The start-up sequence above. False only when the mod list could not be
	// built.
	[[nodiscard]] static bool MountContentArchives(bool aDedicatedServerFlag = false);

	// Mounts, with their update parts, the "sdf" files (any case) of a folder,
	// not of its sub-folders.
	static void MountArchiveFolder(const char* aFolder);
	// Mounts one archive and then its update parts. False for a skip-listed
	// or unreadable archive; true when the archive itself was mounted.
	static bool MountArchiveWithUpdates(const char* aPath);
	// For n = 1, 2, ...: formats every pattern (one integer placeholder, %i)
	// with n and mounts the files that exist. A number that found a file gives
	// aMissLimit more tries; the others use one up.
	static void MountNumberedArchives(const char* const* aPatterns, u32 aPatternCount, u32 aMissLimit);
	// True for "europe3.sdf" and "usfarmland5.sdf", by the path's file name,
	// ignoring case.
	static bool IsSkipListed(const char* aPath);

	// Computes the map hash of a map data file ("maps/<name>/<name>.ice") as
	// the files can be read now; false when it cannot.
	typedef bool (*MapHashReader)(const char* aMapFilePath, u64& aMapHash);
	// Null removes it (then nothing downloaded is mounted).
	static void SetMapHashReader(MapHashReader aReader);

	// Mounts a downloaded map archive with its update parts when it is the map
	// announced with aMapHash (see above), and records it for later runs.
	// False, logged, with the archive not mounted, otherwise.
	[[nodiscard]] static bool MountDownloadedMap(const char* aArchivePath, u64 aMapHash);
	// Step 1 of the start-up sequence.
	static void MountDownloadedMaps();
	// Mounts a map archive "<folder>/<name>.sdf" of the custom-maps folder,
	// not prioritised, when every entry lies under "maps/<name>/" (as for a
	// downloaded map, without the hash check); false, logged, with the
	// archive not mounted, otherwise.
	[[nodiscard]] static bool MountMapArchive(const char* anArchivePath);

private:
	static bool PrivMountVerified(const char* aArchivePath, u64 aMapHash);
	static void PrivMountUpdates(const char* aPath);
};
