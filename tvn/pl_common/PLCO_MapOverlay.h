// One deformation of the terrain: a small grid of signed height changes over
// a rectangle of map cells (a crater, the explosion brush template a crater is
// cut from, or a prop's ground wreck). Deformations are made and shared
// through a cache keyed by name (see PLCO_Map's GetExplosionBrush,
// GetCrater and GetGroundWreck), registered with PLCO_Map::AddOverlay and applied by
// PLCO_Map::UpdateDeformations in eight steps.
//
// Ownership: reference counted, 1 at creation. Whoever gets one from the map
// owns one reference and gives it back with Release; the last Release takes
// the deformation out of the cache and frees it (a crater then lets go of its
// template). Not synchronised: the map's thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class PLCO_MapOverlay
{
public:
	enum Kind : s32
	{
		KIND_GROUND_WRECK = 1,
		KIND_BRUSH_TEMPLATE = 2,
		KIND_CRATER = 3,
	};

	static constexpr s32 ourStepCount = 8;
	static constexpr s32 ourDefaultLargestChange = 96;

	void AddReference() { ++myReferenceCount; }
	void Release();

	// The cached deformation of that name with one more reference, or null.
	[[nodiscard]] static PLCO_MapOverlay* FindCached(const char* aName);
	// Takes every cache entry that refers to anOverlay out; the count removed.
	static s32 RemoveAllForOwner(const PLCO_MapOverlay* anOverlay);
	// A new deformation of aKind with aWidth x aHeight cleared changes, stored
	// in the cache under aName; null when the size is not positive.
	[[nodiscard]] static PLCO_MapOverlay* CreateCached(const char* aName, Kind aKind, s32 aWidth, s32 aHeight);

	// The changes a template or wreck owns and fills; null for a crater.
	s8* GetOwnChanges() { return myOwnChanges; }

	// The part of change aChange that step aStep moves (-16 to 16).
	[[nodiscard]] static s32 StepPart(s32 aChange, s32 aStep);

	s32 myReferenceCount = 1;
	Kind myKind = KIND_BRUSH_TEMPLATE;
	std::string myName;
	s32 myFirstColumn = 0;
	s32 myFirstRow = 0;
	s32 myWidth = 0;
	s32 myHeight = 0;
	// myWidth x myHeight, row by row; a crater points at its template's.
	const s8* myChanges = nullptr;
	// Allocated and cleared while registered, else null.
	s8* myApplied = nullptr;
	// Ground wrecks only; null otherwise.
	u8* myTextureMask = nullptr;
	PLCO_MapOverlay* myTemplate = nullptr;
	bool myFinishedFlag = false;
	s32 myStepCount = 0;
	float myLastStepTime = 0.0f;
	s32 myLargestChange = ourDefaultLargestChange;
	u8 myChangedTiles[64] = {};
	bool myNegligibleFlag = false;
	s8 myDeepestOffset = 0;

private:
	PLCO_MapOverlay() = default;
	~PLCO_MapOverlay();
	PLCO_MapOverlay(const PLCO_MapOverlay&) = delete;
	PLCO_MapOverlay& operator=(const PLCO_MapOverlay&) = delete;

	// The changes this deformation owns (null for a crater).
	s8* myOwnChanges = nullptr;
};
