/*
 * Keeps deformations in one cache by name and counts the references to them; the cache holds plain
 * pointers and no reference of its own, so an overlay lives only as long as its users hold it.
 */
#include "PLCO_MapOverlay.h"

#include "QC_Debug.h"

#include <algorithm>
#include <map>

namespace
{
	// Name -> deformation. Several names may refer to one deformation.
	std::map<std::string, PLCO_MapOverlay*>& locCache()
	{
		static std::map<std::string, PLCO_MapOverlay*> cache;
		return cache;
	}
}

PLCO_MapOverlay::~PLCO_MapOverlay()
{
	delete[] myOwnChanges;
	delete[] myApplied;
	delete[] myTextureMask;
	if (myTemplate)
		myTemplate->Release();
}

void PLCO_MapOverlay::Release()
{
	if (--myReferenceCount > 0)
		return;
	// The cache entries go first, or FindCached could hand out the deleted overlay.
	RemoveAllForOwner(this);
	delete this;
}

PLCO_MapOverlay* PLCO_MapOverlay::FindCached(const char* aName)
{
	auto found = locCache().find(aName);
	if (found == locCache().end())
		return nullptr;
	found->second->AddReference();
	return found->second;
}

s32 PLCO_MapOverlay::RemoveAllForOwner(const PLCO_MapOverlay* anOverlay)
{
	s32 removed = 0;
	auto& cache = locCache();
	for (auto entry = cache.begin(); entry != cache.end();)
	{
		if (entry->second == anOverlay)
		{
			entry = cache.erase(entry);
			++removed;
		}
		else
			++entry;
	}
	return removed;
}

PLCO_MapOverlay* PLCO_MapOverlay::CreateCached(const char* aName, Kind aKind, s32 aWidth, s32 aHeight)
{
	if (aWidth <= 0 || aHeight <= 0)
		return nullptr;
	PLCO_MapOverlay* overlay = new PLCO_MapOverlay();
	overlay->myKind = aKind;
	overlay->myName = aName;
	overlay->myWidth = aWidth;
	overlay->myHeight = aHeight;
	if (aKind != KIND_CRATER)
	{
		overlay->myOwnChanges = new s8[size_t(aWidth) * size_t(aHeight)]();
		overlay->myChanges = overlay->myOwnChanges;
	}
	locCache()[aName] = overlay;
	return overlay;
}

// Deals a change out in portions of 16: -40 goes as -16, -16, -8 and then 0. Eight steps cover
// 128, the largest change an s8 can hold.
s32 PLCO_MapOverlay::StepPart(s32 aChange, s32 aStep)
{
	if (aChange <= 0)
		return std::clamp(aChange + 16 * aStep, -16, 0);
	return std::clamp(aChange - 16 * aStep, 0, 16);
}
