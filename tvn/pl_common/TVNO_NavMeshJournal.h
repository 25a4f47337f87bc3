// The changes a navigation mesh template's copy kept since it was copied
// (TVNO_NavMeshManager::Journal): what lets the template hand a copy that
// its match changed to the next match on the same map, as long as that
// match makes the same changes first. Included by the manager's and the
// template's sources only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "TVNO_NavMeshManager.h"

#include <cstring>
#include <vector>

class TVNO_NavMeshTemplate;

struct TVNO_NavMeshManager::Change
{
	enum Kind : u8
	{
		CUT,
		ADD_HULL,
		DEACTIVATE,
		REACTIVATE,
		CLEAR_GROUND,
		BURN,
	};

	// The ground grid's changes; the others change the meshes.
	bool IsGround() const { return myKind == CLEAR_GROUND || myKind == BURN; }
	// The same operation with the same arguments, bit for bit.
	bool operator==(const Change& anOther) const
	{
		return myKind == anOther.myKind && myLayer == anOther.myLayer && std::memcmp(myValues, anOther.myValues, sizeof(myValues)) == 0 &&
			myPoints.size() == anOther.myPoints.size() &&
			(myPoints.empty() || std::memcmp(myPoints.data(), anOther.myPoints.data(), myPoints.size() * sizeof(QC_Vector2f)) == 0);
	}

	Kind myKind = CUT;
	s32 myLayer = 0;
	// The operation's other arguments (points as x, y, z), zero past them.
	float myValues[12] = {};
	// The hull's corners (CUT, ADD_HULL).
	std::vector<QC_Vector2f> myPoints;
	// What the operation answered.
	bool myResult = true;
};

struct TVNO_NavMeshManager::Journal
{
	// The changes of one part in order, and how far the current match has
	// repeated them.
	struct Track
	{
		std::vector<Change> myChanges;
		size_t myRepeated = 0;
		// The part holds changes past myRepeated that the match has not made.
		bool myAheadFlag = false;
	};

	// The template this manager is a copy of; null once it went.
	const TVNO_NavMeshTemplate* myTemplate = nullptr;
	Track myMeshes;
	Track myGround;
	// A change that cannot be held was made (a hull of another kind, whose
	// working record the meshes read): the manager cannot serve another match.
	bool myBrokenFlag = false;

	Track& TrackOf(const Change& aChange) { return aChange.IsGround() ? myGround : myMeshes; }
};
