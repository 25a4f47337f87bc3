// TV3D_ShadowInstance_StandIn: a shadow instance with its template (the
// atmosphere's shadows, subsystem 27, TV3D_ShadowInstance and
// TV3D_ShadowTemplate) until they are built: the fields the world's shadow
// queueing reads. TV3D_ShadowInstance replaces it.
#pragma once

#include "QC_Types.h"

#include <vector>

class QR_MainObject;

class TV3D_ShadowInstance_StandIn
{
public:
	enum : s32
	{
		KIND_BLOB = 1,
		KIND_STENCIL = 2,
	};

	// A template's sub-shadow entry.
	struct Entry
	{
		f32 myDrawDistance = 0.0f;
		f32 myOffset = 0.0f;
	};

	struct Template
	{
		s32 myKind = KIND_BLOB;
		s32 mySubShadowCount = 0;
		bool myPerSubShadowFlag = false;
		std::vector<Entry> myEntries; // the first n sub-shadows
		f32 myDrawDistance = 0.0f;
		f32 myOffset = 0.0f;
		const Template* myCompanion = nullptr; // the soft-shadow companion
	};

	const Template* myTemplate = nullptr;
	// The position each sub-shadow follows (that of its model).
	std::vector<const f32*> mySubShadowPositions;
	f32 myLongestReach = 0.0f;
	bool mySwitchedOffFlag = false;
	s32 myRefreshCount = 0;

	// Refreshes the instance when its stamp differs from its model's: the
	// stand-in only counts the refreshes.
	void RefreshIfStale() { ++myRefreshCount; }
};
