#include "TVNP_PlayerContentSource.h"

const char* TVNP_PlayerContentSource::FindUnitContent(u32 aProfileId)
{
	const TVNP_PlayerContentSource* source = ourSource;
	if (!source || !source->IsContentCacheActive())
		return nullptr;
	Switches switches;
	if (source->GetContentSwitches(switches))
	{
		if (!switches.myShowContentFlag)
			return nullptr;
		// A friend's picture is shown by the friends switch alone: the
		// switch of everybody else's pictures does not hide it.
		if (source->IsFriend(aProfileId) ? !switches.myShowFriendsContentFlag : !switches.myShowOthersContentFlag)
			return nullptr;
	}
	return source->FindCachedContent(aProfileId, CONTENT_PROFILE);
}
