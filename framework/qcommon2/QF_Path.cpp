#include "QF_Path.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace
{
	bool PrivExists(const char* aPath)
	{
		struct stat info;
		return lstat(aPath, &info) == 0;
	}

	// Finds the entry of aFolder whose name equals aName ignoring case and
	// appends it to aOut (which holds aFolder). False when none matches.
	bool PrivAppendMatch(char* aOut, u32 aLength, u32 aCapacity, const char* aName, u32 aNameLength)
	{
		DIR* folder = opendir(aLength ? aOut : ".");
		if (!folder)
			return false;
		char best[256] = {};
		bool foundFlag = false;
		while (dirent* entry = readdir(folder))
		{
			if (std::strlen(entry->d_name) != aNameLength || QC_CompareNoCaseN(entry->d_name, aName, aNameLength) != 0)
				continue;
			if (!foundFlag || std::strcmp(entry->d_name, best) < 0)
			{
				std::memcpy(best, entry->d_name, aNameLength + 1);
				foundFlag = true;
			}
		}
		closedir(folder);
		if (!foundFlag || aLength + aNameLength >= aCapacity)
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
