/*
 * Reads a map's ".ice" data file into a PLCO_MissionMetaInfo and shares one object per map path
 * through a process-wide cache. Get runs Init on a cache miss; Init copies the members out of the
 * data, then hands the map and the six files named in it to PrivReadDigest, which sets the digest
 * text and the content identifier. Release undoes Get through the count kept in the object.
 */
#include "PLCO_MissionMetaInfo.h"

#include "Ice.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QC_Md5.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QVH_Tiger.h"

#include <cinttypes>
#include <cstring>

namespace
{
	typedef QC_HashMap<const char*, PLCO_MissionMetaInfo*> MetaInfoCache;

	// Made on first use and kept to the end of the process, so no static
	// destructor runs while objects may still be released.
	MetaInfoCache& locMetaInfoCache()
	{
		static MetaInfoCache* ourCache = new MetaInfoCache();
		return *ourCache;
	}

	// With "startingap" the maximum is its value and the start 2000 less.
	const s32 locStartingApMargin = 2000;

	const char* const locPathBlockMembers[PLCO_MissionMetaInfo::NUM_PATH_BLOCK_FILES] = {
		"myPathBlockFile1", "myPathBlockFile2", "myPathBlockFile3", "myPathBlockFile4",
	};

	// The 128-byte block of 0x01 bytes that starts with aText and its
	// terminator (aText cut to fit).
	u64 locContentIdOf(const char* aText)
	{
		u8 block[PLCO_MissionMetaInfo::DIGEST_BLOCK_SIZE];
		std::memset(block, 0x01, sizeof(block));
		size_t length = std::strlen(aText);
		// Leaves room for the terminator: a text of 200 bytes is cut to 127, so the zero lands on
		// the last byte at most. A 32-digit digest fills bytes 0 to 31, its terminator is byte 32
		// and the other 95 bytes stay 0x01.
		if (length > sizeof(block) - 1)
			length = sizeof(block) - 1;
		std::memcpy(block, aText, length);
		block[length] = 0;
		QVH_CryptoHash hash = QVH_Tiger::Hash(block, sizeof(block));
		return u64(hash.GetWord(0)) | u64(hash.GetWord(1)) << 32;
	}

	// Feeds a file in whole zeroed chunks; false when it does not open.
	bool locDigestFile(QC_Md5Context& aContext, const char* aName)
	{
		// An empty name counts as a missing file, so a name refused by locConfinedName makes the
		// whole digest fall back.
		if (!aName || !aName[0])
			return false;
		QF_File file;
		if (!file.Open(aName, QF_File::MODE_READ))
			return false;
		u8 chunk[PLCO_MissionMetaInfo::DIGEST_CHUNK_SIZE];
		for (;;)
		{
			// Cleared on each round because the whole chunk is hashed even when the last read
			// fills only part of it; bytes left from the previous chunk would otherwise enter the
			// digest. A file of 20,000 bytes counts as 32,768.
			std::memset(chunk, 0, sizeof(chunk));
			if (!file.Read(chunk, sizeof(chunk)))
				break;
			QC_Md5Update(&aContext, chunk, sizeof(chunk));
		}
		file.Close();
		return true;
	}

	// A file name from the map data, kept inside the data root; empty when
	// the member is missing or the name would leave the root.
	void locConfinedName(const char* aName, char (&aOut)[QF_Path::MAX_DISK_PATH])
	{
		aOut[0] = 0;
		if (aName && aName[0] && !QF_Path::JoinConfined("", aName, aOut, sizeof(aOut)))
			aOut[0] = 0;
	}
}

PLCO_MissionMetaInfo* PLCO_MissionMetaInfo::Get(const char* aMapFile)
{
	MetaInfoCache& cache = locMetaInfoCache();
	PLCO_MissionMetaInfo* info = nullptr;
	if (cache.Find(aMapFile, info))
	{
		++info->myReferenceCount;
		return info;
	}
	info = new PLCO_MissionMetaInfo();
	if (!info->Init(aMapFile))
	{
		delete info;
		return nullptr;
	}
	// No increment here: the constructor starts the count at 1, and that is this caller's
	// reference.
	cache.GetOrAdd(aMapFile) = info;
	return info;
}

void PLCO_MissionMetaInfo::Release(PLCO_MissionMetaInfo* aInfo)
{
	if (!aInfo)
		return;
	if (aInfo->myReferenceCount >= 2)
	{
		--aInfo->myReferenceCount;
		return;
	}
	MetaInfoCache& cache = locMetaInfoCache();
	PLCO_MissionMetaInfo* cached = nullptr;
	// The constructor and Init are public, so an object built without Get can carry a path whose
	// cache entry is another object; the comparison leaves that entry alone. Removal comes before
	// the delete because the key is read from the object itself.
	if (cache.Find(aInfo->myMapFile, cached) && cached == aInfo)
		cache.RemoveKey(aInfo->myMapFile);
	delete aInfo;
}

PLCO_MissionMetaInfo::PLCO_MissionMetaInfo()
	: myInitialAp(0)
	, myInitialTickets(0)
	, myMaxAp(0)
	, myContentId(0)
	, myPlayfieldMinX(0.0f)
	, myPlayfieldMinZ(0.0f)
	, myPlayfieldMaxX(0.0f)
	, myPlayfieldMaxZ(0.0f)
	, myAllowedTeam1(0)
	, myAllowedTeam2(0)
	, myReferenceCount(1)
{
	myDigest[0] = 0;
}

PLCO_MissionMetaInfo::~PLCO_MissionMetaInfo() = default;

bool PLCO_MissionMetaInfo::Init(const char* aMapFile)
{
	IceOwner file(Ice::Create(aMapFile));
	if (!file.Get())
	{
		QC_ERROR("Failed to read mission meta data for file %s", aMapFile ? aMapFile : "");
		return false;
	}
	// Set before the digest is read, because PrivReadDigest falls back on this path.
	myMapFile = aMapFile;

	const Ice* map = Ice::GetMember(file, "myTvnedMap", Ice::FAIL_LOG);
	const Ice* stats = Ice::GetMember(map, "myMissionStats", Ice::FAIL_LOG);

	myName = Ice::GetMemberValueLocString(stats, "myName", Ice::FAIL_LOG);
	mySPName = Ice::GetMemberValueLocString(stats, "mySPName", Ice::FAIL_LOG);
	if (mySPName.IsEmpty())
		mySPName = myName;
	myDescription = Ice::GetMemberValueLocString(stats, "myDescription", Ice::FAIL_LOG);
	mySPDescription = Ice::GetMemberValueLocString(stats, "mySPDescription", Ice::FAIL_LOG);
	if (mySPDescription.IsEmpty())
		mySPDescription = myDescription;
	myLoadingScreenText = Ice::GetMemberValueLocString(stats, "myLoadingScreenText", Ice::FAIL_SILENT);
	myGameMode = Ice::GetMemberValue(stats, "myGameMode", Ice::FAIL_LOG);
	myMapListName = Ice::GetMemberValue(stats, "myMapListName", Ice::FAIL_LOG);
	myAllowedTeam1 = PLCO_GetTeamIndex(Ice::GetMemberValue(stats, "myAllowedTeam1", Ice::FAIL_LOG));
	myAllowedTeam2 = PLCO_GetTeamIndex(Ice::GetMemberValue(stats, "myAllowedTeam2", Ice::FAIL_LOG));

	myOverviewMapFile = Ice::GetMemberValue(map, "myOverViewMapFile", Ice::FAIL_LOG);
	myPlayfieldMinX = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myPlayfieldMinCoord.x", map);
	myPlayfieldMinZ = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myPlayfieldMinCoord.z", map);
	myPlayfieldMaxX = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myPlayfieldMaxCoord.x", map);
	myPlayfieldMaxZ = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myPlayfieldMaxCoord.z", map);

	s32 startingAp = 0;
	if (QC_CommandLine::GetIntValue("startingap", startingAp))
	{
		myMaxAp = startingAp;
		myInitialAp = startingAp - locStartingApMargin;
	}
	else
	{
		myInitialAp = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myInitialAp", stats);
		myMaxAp = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myMaxAp", stats);
	}
	myInitialTickets = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myInitialTickets", stats);

	// Slots 0 and 1 hold the scripts, 2 to 5 the path block files. The files array below points
	// into these buffers, so they must outlive the PrivReadDigest call. The order is part of the
	// identifier: swapping two different files would change it.
	char names[NUM_DIGEST_FILES - 1][QF_Path::MAX_DISK_PATH];
	locConfinedName(Ice::GetMemberValue(map, "myPythonServerScript", Ice::FAIL_LOG), names[0]);
	locConfinedName(Ice::GetMemberValue(map, "myPythonServerAutogenScript", Ice::FAIL_LOG), names[1]);
	for (u32 i = 0; i < NUM_PATH_BLOCK_FILES; ++i)
		locConfinedName(Ice::GetMemberValue(map, locPathBlockMembers[i], Ice::FAIL_LOG), names[2 + i]);

	const char* files[NUM_DIGEST_FILES];
	files[0] = aMapFile;
	for (u32 i = 1; i < NUM_DIGEST_FILES; ++i)
		files[i] = names[i - 1];
	PrivReadDigest(files, NUM_DIGEST_FILES);
	return true;
}

void PLCO_MissionMetaInfo::PrivReadDigest(const char* const* aFiles, u32 aNumFiles)
{
	QC_Md5Context context;
	QC_Md5Init(&context);
	for (u32 i = 0; i < aNumFiles; ++i)
	{
		if (!locDigestFile(context, aFiles[i]))
		{
			// One file that does not open discards what was hashed so far, and the remaining files
			// are not read. The identifier then depends on the map path alone.
			myDigest[0] = 0;
			myContentId = locContentIdOf(myMapFile);
			QC_LOG("%s - %" PRIu64 " (2)", myDigest, myContentId);
			return;
		}
	}
	QC_Md5HexDigest(&context, myDigest);
	myContentId = locContentIdOf(myDigest);
}
