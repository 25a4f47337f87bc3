// PLP_CommandPoints: what the player view keeps of the match's command
// points beside the client objects (TVNP_CommandPointContainer, which holds
// the points, their perimeter points, owners and flags; the fortification
// zones are TVNP_CNMH_Container's): the checks of the
// map data a new point is built from, the five minimap markers of each
// perimeter point (neutral, ours, enemy, contested, assault enemy next, in
// the minimap's list, named by the perimeter point's name hash), of which
// exactly the one of its owner is active, and the round times of the
// assault mode.
//
// A command point needs its definition (an area instance of the mission,
// found by the definition name) and its instance's "myCommandPointType"; a
// perimeter point needs its area instance. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class PLCO_MissionInfo;
class PLP_MapMarker;
class PLP_MapMarkerList;
class TVNP_CommandPointContainer;

class PLP_CommandPoints
{
public:
	enum Marker : s32
	{
		MARKER_NEUTRAL,
		MARKER_OURS,
		MARKER_ENEMY,
		MARKER_CONTESTED,
		MARKER_ASSAULT_ENEMY_NEXT,
		NUM_MARKERS,
	};
	// The minimap icon settings of perimeter points and the command point
	// colours.
	struct MarkerLook
	{
		std::string myIconFile;
		f32 myIconRadius = 0.0f;
		s32 myNumFlashes = 0;
		u32 myFriendlyColor = 0;
		u32 myEnemyColor = 0;
		u32 myNeutralColor = 0;
	};

	// True when the map data holds the point's definition and type; false
	// (logged) when either is missing.
	static bool CheckCommandPoint(const PLCO_MissionInfo* aMission, s32 aName, const char* aDefinition);
	// Makes (or reuses) the five markers of a perimeter point, inactive;
	// false (logged) when one cannot be made.
	static bool AddMarkers(PLP_MapMarkerList& aMarkers, const MarkerLook& aLook, s32 aName, const QC_Vector3f& aPosition);
	// True when the perimeter point's area instance exists; false (logged)
	// otherwise.
	static bool CheckPerimeterPoint(const PLCO_MissionInfo* aMission, s32 aName);
	// The name hash of a perimeter point's marker.
	static u32 GetMarkerName(s32 aPerimeterPoint, s32 aMarker);
	// The marker shown (its owner's), -1 when none is.
	static s32 GetActiveMarker(const PLP_MapMarkerList& aMarkers, s32 aPerimeterPoint);
	// A perimeter point's owner: its owner's marker becomes the active one
	// (ours when the owner is anOwnTeam).
	static void ShowOwner(PLP_MapMarkerList& aMarkers, s32 aPerimeterPoint, s32 aTeam, s32 anOwnTeam);
	// Every perimeter point's marker again, after the own team changed.
	static void RefreshMarkers(PLP_MapMarkerList& aMarkers, const TVNP_CommandPointContainer& aPoints, s32 anOwnTeam);

	std::vector<f32> myRound1Times;
	std::vector<f32> myRound2Times;
};
