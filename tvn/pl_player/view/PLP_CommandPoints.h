// PLP_CommandPoints: the command points of the match as the player view
// sees them, with their perimeter points, the fortification zones attached
// to those and the round times of the assault mode. The game reports each
// through the view's events; points are found by their 32-bit name hash, a
// perimeter point through the command point that holds it, in the order
// they were added.
//
// The view builds command points and perimeter points from the map data: a
// command point needs its definition (an area instance of the mission,
// found by the definition name) and its instance's "myCommandPointType"; a
// perimeter point needs its parent and its area instance, and gets five
// minimap markers (neutral, ours, enemy, contested, assault enemy next), of
// which exactly the one of its owner is active.
//
// Until the client game objects exist, this record is the view's own
// (documented in tools/coverage/accounted.txt). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class PLCO_MissionInfo;
class PLP_MapMarker;
class PLP_MapMarkerList;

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
	enum : s32
	{
		NUM_TEXTS = 4,
		NUM_SOUNDS = 12,
	};
	// The zone states the view sets: timer started, arrival, delivery.
	enum ZoneState : s32
	{
		ZONE_IDLE = 0,
		ZONE_TIMER = 1,
		ZONE_ARRIVAL = 2,
		ZONE_DELIVERY = 3,
		ZONE_ABORTED = 4,
	};

	struct PerimeterPoint
	{
		s32 myName = 0;
		s32 myParent = 0;
		QC_Vector3f myPosition;
		f32 myRadius = 0.0f;
		s32 myOwner = 0;
		std::string myType;
		std::string myMegaMapType;
		QC_Vector3f myDirection = QC_Vector3f(0.0f, 0.0f, 1.0f);
		// The markers' name hashes (the markers live in the minimap's list).
		std::array<u32, NUM_MARKERS> myMarkers = {};
		std::vector<s32> myZones;
		// The marker shown (its owner's), -1 when none is.
		s32 GetActiveMarker(const PLP_MapMarkerList& aMarkers) const;
	};
	struct CommandPoint
	{
		s32 myName = 0;
		std::string myDefinition;
		QC_Vector3f myPosition;
		s32 myOwner = 0;
		bool myCapturableFlag = true;
		bool myActiveFlag = true;
		std::string myType;
		s32 myAssaultCaptureOrder = 0;
		// "myUiName", "myWeLostText", "myEnemyCapturedText",
		// "myWeCapturedText" and the twelve announcement sounds (empty when
		// the definition has none).
		std::array<std::string, NUM_TEXTS> myTexts;
		std::array<std::string, NUM_SOUNDS> mySounds;
		std::vector<PerimeterPoint> myPerimeterPoints;
	};
	// A fortification zone, or an offensive fortification point.
	struct Zone
	{
		s32 myId = 0;
		s32 myLevel = 0;
		s32 myPerimeterPoint = 0;
		s32 myOffensiveId = -1;
		QC_Vector3f myPosition;
		s32 myState = ZONE_IDLE;
		s32 myPercentage = 0;
		bool myContributingFlag = false;
		u8 myOwner = 0;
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

	static const char* const ourTextNames[NUM_TEXTS];
	static const char* const ourSoundNames[NUM_SOUNDS];

	// True when the point exists already or was made; false (logged) when
	// its definition or its type is missing.
	bool AddCommandPoint(const PLCO_MissionInfo* aMission, s32 aName, const char* aDefinition, const QC_Vector3f& aPosition,
		s32 aTeam, bool anIsCapturableFlag);
	// True also when the parent is missing (ignored, logged); false when a
	// marker cannot be made or the instance is not a perimeter point.
	bool AddPerimeterPoint(const PLCO_MissionInfo* aMission, PLP_MapMarkerList& aMarkers, const MarkerLook& aLook, s32 aName,
		s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam, s32 anOwnTeam);

	CommandPoint* FindCommandPoint(s32 aName);
	PerimeterPoint* FindPerimeterPoint(s32 aName);
	const CommandPoint* FindCommandPoint(s32 aName) const { return const_cast<PLP_CommandPoints*>(this)->FindCommandPoint(aName); }
	s32 GetCount() const { return s32(myPoints.size()); }
	const CommandPoint& GetAt(s32 anIndex) const { return *myPoints[size_t(anIndex)]; }

	// A perimeter point's new owner: its owner's marker becomes the active
	// one (ours when the owner is anOwnTeam).
	static void SetPerimeterPointOwner(PLP_MapMarkerList& aMarkers, PerimeterPoint& aPoint, s32 aTeam, s32 anOwnTeam);
	// Every perimeter point's marker again, after the own team changed.
	void RefreshMarkers(PLP_MapMarkerList& aMarkers, s32 anOwnTeam);

	// Fortification zones, by their index in the order they were added.
	void AddZone(PerimeterPoint& aPoint, s32 aZoneId, s32 aLevel);
	void AddOffensivePoint(const QC_Vector3f& aPosition, s32 anId, s32 anOffensiveId);
	Zone* GetZone(s32 anIndex) { return anIndex >= 0 && anIndex < s32(myZones.size()) ? &myZones[size_t(anIndex)] : nullptr; }
	s32 GetZoneCount() const { return s32(myZones.size()); }

	std::vector<f32> myRound1Times;
	std::vector<f32> myRound2Times;

private:
	std::vector<std::unique_ptr<CommandPoint>> myPoints;
	std::vector<Zone> myZones;
};
