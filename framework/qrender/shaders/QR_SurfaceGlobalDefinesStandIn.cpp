/*
 * Keeps one process-wide vector of distinct names; adding, removing and testing all rest on the
 * same exact linear search.
 */
#include "QR_SurfaceGlobalDefinesStandIn.h"

#include <string>
#include <vector>

namespace
{
	std::vector<std::string>& locDefines()
	{
		// Built on the first call, so that static initialisers elsewhere can already use the list.
		static std::vector<std::string> ourDefines;
		return ourDefines;
	}

	s32 locFind(const char* aName)
	{
		const std::vector<std::string>& defines = locDefines();
		for (size_t i = 0; i < defines.size(); ++i)
			if (defines[i] == aName)
				return s32(i);
		return -1;
	}
}

void QR_SurfaceGlobalDefinesStandIn::AddGlobalDefine(const char* aName)
{
	if (locFind(aName) < 0)
		locDefines().emplace_back(aName);
}

bool QR_SurfaceGlobalDefinesStandIn::RemoveGlobalDefine(const char* aName)
{
	s32 index = locFind(aName);
	if (index < 0)
		return false;
	std::vector<std::string>& defines = locDefines();
	// A last entry is not moved onto itself; removing A from A B C leaves C B.
	if (size_t(index) + 1 < defines.size())
		defines[size_t(index)] = std::move(defines.back());
	defines.pop_back();
	return true;
}

bool QR_SurfaceGlobalDefinesStandIn::HasGlobalDefine(const char* aName)
{
	return locFind(aName) >= 0;
}
