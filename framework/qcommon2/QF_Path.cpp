#include "QF_Path.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QT_Mutex.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
	bool PrivExists(const char* aPath)
	{
		struct stat info;
		return lstat(aPath, &info) == 0;
	}

	// The entry names of a folder as read once, with what tells the folder
	// changed since: a name added, removed or renamed in it gives it a new
	// modification time, and the folder replaced is another file.
	struct FolderListing
	{
		dev_t myDevice = 0;
		ino_t myNode = 0;
		timespec myModified = {};
		timespec myChanged = {};
		std::vector<std::string> myNames;
	};

	// Folders kept at most; past that the listings start over.
	constexpr std::size_t MAX_KEPT_FOLDERS = 256;

	// A listing is kept only when the folder's modification time lies this
	// far before the reading: a name changed later, within the same tick of
	// the file system's clock, would leave that time as it was.
	constexpr time_t SETTLED_SECONDS = 2;

	QT_Mutex& PrivListingLock()
	{
		static QT_Mutex ourLock;
		return ourLock;
	}

	// By the folder's path as given.
	std::unordered_map<std::string, FolderListing>& PrivListings()
	{
		static std::unordered_map<std::string, FolderListing> ourListings;
		return ourListings;
	}

	bool PrivSameTime(const timespec& aFirst, const timespec& aSecond)
	{
		return aFirst.tv_sec == aSecond.tv_sec && aFirst.tv_nsec == aSecond.tv_nsec;
	}

	bool PrivSameFolder(const FolderListing& aListing, const struct stat& anInfo)
	{
		return aListing.myDevice == anInfo.st_dev && aListing.myNode == anInfo.st_ino && PrivSameTime(aListing.myModified, anInfo.st_mtim)
			&& PrivSameTime(aListing.myChanged, anInfo.st_ctim);
	}

	// The name of aListing that equals aName ignoring case (the smallest
	// among several) into aBest; false when none does.
	bool PrivBestMatch(const FolderListing& aListing, const char* aName, u32 aNameLength, char (&aBest)[256])
	{
		bool foundFlag = false;
		for (const std::string& name : aListing.myNames)
		{
			if (name.size() != aNameLength || QC_CompareNoCaseN(name.c_str(), aName, aNameLength) != 0)
				continue;
			if (!foundFlag || std::strcmp(name.c_str(), aBest) < 0)
			{
				std::memcpy(aBest, name.c_str(), aNameLength + 1);
				foundFlag = true;
			}
		}
		return foundFlag;
	}

	// The entry of aFolderName whose name equals aName ignoring case (the
	// smallest name among several) into aBest. False when none matches or the
	// folder cannot be read.
	bool PrivFindMatch(const char* aFolderName, const char* aName, u32 aNameLength, char (&aBest)[256])
	{
		struct stat info;
		if (stat(aFolderName, &info) != 0 || !S_ISDIR(info.st_mode))
			return false;
		{
			QT_MutexLock lock(PrivListingLock());
			const auto found = PrivListings().find(aFolderName);
			if (found != PrivListings().end() && PrivSameFolder(found->second, info))
				return PrivBestMatch(found->second, aName, aNameLength, aBest);
		}
		timespec now = {};
		clock_gettime(CLOCK_REALTIME, &now);
		FolderListing listing;
		DIR* folder = opendir(aFolderName);
		if (!folder)
			return false;
		while (dirent* entry = readdir(folder))
			listing.myNames.emplace_back(entry->d_name);
		closedir(folder);
		listing.myDevice = info.st_dev;
		listing.myNode = info.st_ino;
		listing.myModified = info.st_mtim;
		listing.myChanged = info.st_ctim;
		const bool foundFlag = PrivBestMatch(listing, aName, aNameLength, aBest);
		QT_MutexLock lock(PrivListingLock());
		std::unordered_map<std::string, FolderListing>& listings = PrivListings();
		if (info.st_mtim.tv_sec + SETTLED_SECONDS > now.tv_sec)
			listings.erase(aFolderName);
		else
		{
			if (listings.size() >= MAX_KEPT_FOLDERS)
				listings.clear();
			listings.insert_or_assign(aFolderName, std::move(listing));
		}
		return foundFlag;
	}

	// Finds the entry of aFolder whose name equals aName ignoring case and
	// appends it to aOut (which holds aFolder). False when none matches.
	bool PrivAppendMatch(char* aOut, u32 aLength, u32 aCapacity, const char* aName, u32 aNameLength)
	{
		char best[256] = {};
		if (!PrivFindMatch(aLength ? aOut : ".", aName, aNameLength, best) || aLength + aNameLength >= aCapacity)
			return false;
		std::memcpy(aOut + aLength, best, aNameLength + 1);
		return true;
	}
}

bool QF_Path::Resolve(const char* aPath, char* aOut, u32 aCapacity)
{
	if (!aCapacity)
		return false;
	aOut[0] = 0;
	if (!aPath)
		return false;
	u32 length = u32(std::strlen(aPath));
	if (length >= aCapacity)
		return false;
	for (u32 i = 0; i <= length; ++i)
		aOut[i] = IsSeparator(aPath[i]) ? '/' : aPath[i];
	if (!length || PrivExists(aOut))
		return true;

	// Rebuild component by component into the same buffer; the resolved
	// prefix never grows longer than the original text it replaces.
	char given[MAX_DISK_PATH];
	if (length >= sizeof(given))
	{
		aOut[0] = 0;
		return false;
	}
	std::memcpy(given, aOut, length + 1);
	u32 out = 0;
	u32 at = 0;
	if (given[0] == '/')
	{
		aOut[out++] = '/';
		at = 1;
	}
	aOut[out] = 0;
	bool missingFlag = false;
	while (at < length)
	{
		u32 end = at;
		while (end < length && given[end] != '/')
			++end;
		u32 partLength = end - at;
		if (partLength)
		{
			if (out && aOut[out - 1] != '/')
				aOut[out++] = '/';
			std::memcpy(aOut + out, given + at, partLength);
			aOut[out + partLength] = 0;
			if (!missingFlag && !PrivExists(aOut))
			{
				char part[256];
				if (partLength < sizeof(part))
				{
					std::memcpy(part, given + at, partLength);
					part[partLength] = 0;
					aOut[out] = 0;
					if (!PrivAppendMatch(aOut, out, aCapacity, part, partLength))
					{
						std::memcpy(aOut + out, part, partLength + 1);
						missingFlag = true;
					}
				}
				else
					missingFlag = true;
			}
			out += partLength;
		}
		at = end + 1;
	}
	if (given[length - 1] == '/' && out && aOut[out - 1] != '/')
		aOut[out++] = '/';
	aOut[out] = 0;
	return true;
}

bool QF_Path::JoinConfined(const char* aRoot, const char* aName, char* aOut, u32 aCapacity)
{
	if (aCapacity)
		aOut[0] = 0;
	if (!aName || !aName[0])
	{
		QC_ERROR("Refused an empty file name");
		return false;
	}
	if (IsSeparator(aName[0]))
	{
		QC_ERROR("Refused the absolute file name '%s'", aName);
		return false;
	}
	for (const char* part = aName; *part;)
	{
		const char* end = part;
		while (*end && !IsSeparator(*end))
			++end;
		if (end - part == 2 && part[0] == '.' && part[1] == '.')
		{
			QC_ERROR("Refused the file name '%s', which leaves its folder", aName);
			return false;
		}
		part = *end ? end + 1 : end;
	}

	u32 rootLength = aRoot ? u32(std::strlen(aRoot)) : 0;
	u32 nameLength = u32(std::strlen(aName));
	bool separatorFlag = rootLength && !IsSeparator(aRoot[rootLength - 1]);
	u64 total = u64(rootLength) + (separatorFlag ? 1 : 0) + nameLength;
	if (total >= aCapacity)
	{
		QC_ERROR("Refused the file name '%s': the path is too long", aName);
		return false;
	}
	u32 out = 0;
	for (u32 i = 0; i < rootLength; ++i)
		aOut[out++] = IsSeparator(aRoot[i]) ? '/' : aRoot[i];
	if (separatorFlag)
		aOut[out++] = '/';
	for (u32 i = 0; i < nameLength; ++i)
		aOut[out++] = IsSeparator(aName[i]) ? '/' : aName[i];
	aOut[out] = 0;
	return true;
}
