/*
 * Builds the view's command points and perimeter points from mission data and keeps their minimap
 * markers and fortification zones in step. A command point has to be added before its perimeter
 * points, because those are stored inside the parent. Markers live in the caller's list and are
 * reached by hashed name, so the methods that show or change them take that list as an argument.
 * SetPerimeterPointOwner stores the owning team and picks the marker, both for a new point and
 * when the markers are refreshed.
 */
#include "PLP_CommandPoints.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLP_MapMarker.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cmath>
#include <cstdio>

const char* const PLP_CommandPoints::ourTextNames[NUM_TEXTS] = {
	"myUiName",
	"myWeLostText",
	"myEnemyCapturedText",
	"myWeCapturedText",
};

// AddCommandPoint copies entry i into mySounds[i], so the order fixes each index: 6 for the second
// assault round, plus 3 for team 2, plus 0 for capture, 1 for lost or 2 for enemy captured.
// myAssaultRound2Team2LostSound is 6 + 3 + 1 = 10.
const char* const PLP_CommandPoints::ourSoundNames[NUM_SOUNDS] = {
	"myTeam1CaptureSound",
	"myTeam1LostSound",
	"myTeam1EnemyCapturedSound",
	"myTeam2CaptureSound",
	"myTeam2LostSound",
	"myTeam2EnemyCapturedSound",
	"myAssaultRound2Team1CaptureSound",
	"myAssaultRound2Team1LostSound",
	"myAssaultRound2Team1EnemyCapturedSound",
	"myAssaultRound2Team2CaptureSound",
	"myAssaultRound2Team2LostSound",
	"myAssaultRound2Team2EnemyCapturedSound",
};

namespace
{
	// An absent value becomes an empty string, which is how AddCommandPoint notices a missing
	// type.
	std::string locText(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text ? text : "";
	}

	const Ice* locInstance(const PLCO_MissionInfo* aMission, s32 aName)
	{
		return aMission ? aMission->FindAreaInstance(u32(aName)) : nullptr;
	}

	// The order follows the Marker enum, since the same index selects the colour and the failure
	// text. %d prints the name as signed, so hash 4294967295 gives "pp_-1_ours".
	const char* const locMarkerNames[PLP_CommandPoints::NUM_MARKERS] = {
		"pp_%d_neutral",
		"pp_%d_ours",
		"pp_%d_enemy",
		"pp_%d_contested",
		"pp_%d_assaultenemynext",
	};

	const char* const locMarkerFailures[PLP_CommandPoints::NUM_MARKERS] = {
		" myMiniMapGui->AddMarker() for neutral failed",
		" myMiniMapGui->AddMarker() for Ours failed",
		" myMiniMapGui->AddMarker() for Enemy failed",
		" myMiniMapGui->AddMarker() for Contested failed",
		" myMiniMapGui->AddMarker() for Assault Enemy Next failed",
	};
}

// The lowest index wins if several are active; a marker no longer in the list is skipped.
s32 PLP_CommandPoints::PerimeterPoint::GetActiveMarker(const PLP_MapMarkerList& aMarkers) const
{
	for (s32 i = 0; i < NUM_MARKERS; ++i)
		if (const PLP_MapMarker* marker = aMarkers.Find(myMarkers[size_t(i)]); marker && marker->myActiveFlag)
			return i;
	return -1;
}

bool PLP_CommandPoints::AddCommandPoint(const PLCO_MissionInfo* aMission, s32 aName, const char* aDefinition,
	const QC_Vector3f& aPosition, s32 aTeam, bool anIsCapturableFlag)
{
	// A repeated report succeeds but changes nothing: the first owner, position and texts stay.
	if (FindCommandPoint(aName))
		return true;
	const char* definitionName = aDefinition ? aDefinition : "";
	const Ice* definition = aMission ? aMission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, definitionName) : nullptr;
	if (!definition)
	{
		QC_ERROR("failed to find Command Point ('%s')", definitionName);
		return false;
	}
	// The definition supplies texts and sounds; the instance, found by the point's own hash,
	// supplies type and capture order.
	const Ice* instance = locInstance(aMission, aName);
	const std::string type = locText(instance, "myCommandPointType");
	if (type.empty())
	{
		QC_ERROR("Could not retrieve prop definition from Command Point file.");
		return false;
	}
	// Allocated separately so that a pointer from FindCommandPoint stays valid while myPoints
	// grows.
	auto point = std::make_unique<CommandPoint>();
	point->myName = aName;
	point->myDefinition = definitionName;
	point->myPosition = aPosition;
	point->myOwner = aTeam;
	point->myCapturableFlag = anIsCapturableFlag;
	point->myType = type;
	point->myAssaultCaptureOrder = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myAssaultCaptureOrder", instance);
	for (s32 i = 0; i < NUM_TEXTS; ++i)
		point->myTexts[size_t(i)] = locText(definition, ourTextNames[i]);
	for (s32 i = 0; i < NUM_SOUNDS; ++i)
		point->mySounds[size_t(i)] = locText(definition, ourSoundNames[i]);
	myPoints.push_back(std::move(point));
	return true;
}

bool PLP_CommandPoints::AddPerimeterPoint(const PLCO_MissionInfo* aMission, PLP_MapMarkerList& aMarkers,
	const MarkerLook& aLook, s32 aName, s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam, s32 anOwnTeam)
{
	CommandPoint* parent = FindCommandPoint(aParent);
	if (!parent)
	{
		QC_LOG("Could not find parent Command Point ('%d') for new Perimeter Point! Ignoring Perimeter Point.", aParent);
		return true;
	}
	const u32 colours[NUM_MARKERS] = { aLook.myNeutralColor, aLook.myFriendlyColor, aLook.myEnemyColor, aLook.myNeutralColor,
		aLook.myNeutralColor };
	std::array<u32, NUM_MARKERS> markers = {};
	for (s32 i = 0; i < NUM_MARKERS; ++i)
	{
		char name[64];
		(void)std::snprintf(name, sizeof(name), locMarkerNames[i], aName);
		markers[size_t(i)] = QC_HashString(name);
		PLP_MapMarker* marker = aMarkers.FindOrCreate(markers[size_t(i)], aPosition, aLook.myIconRadius,
			aLook.myIconFile.c_str(), aLook.myNumFlashes, colours[i]);
		if (!marker)
		{
			QC_ERROR("%s", locMarkerFailures[i]);
			return false;
		}
		// Start inactive, even if the list already held this marker; the owner's one is switched
		// on below.
		marker->myActiveFlag = 0;
	}
	const Ice* instance = locInstance(aMission, aName);
	if (!instance || !Ice::IsType(instance, "AreaInstance"))
	{
		QC_ERROR("ARTTEAM: Invalid perimeter point instance %u", u32(aName));
		return false;
	}
	PerimeterPoint point;
	point.myName = aName;
	point.myParent = aParent;
	point.myPosition = aPosition;
	point.myRadius = aRadius;
	point.myType = locText(instance, "myPerimeterPointType");
	point.myMegaMapType = locText(instance, "myPerimeterPointTypeMegaMap");
	point.myMarkers = markers;
	if (Ice::GetMember(instance, "myDirection", Ice::FAIL_SILENT))
	{
		// The direction on the ground: x, and z kept in the second member.
		QC_Vector3f direction(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myX", instance), 0.0f,
			Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDirection.myY", instance));
		// Scaled to unit length: (3, 4) has length 5 and becomes (0.6, 0.8). A zero vector is left
		// undivided, fails the 0.997 test and falls back to +z.
		const f32 length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
		if (length > 0.0f)
			direction = direction * (1.0f / length);
		if (direction.x * direction.x + direction.z * direction.z < 0.997f)
			direction = QC_Vector3f(0.0f, 0.0f, 1.0f);
		point.myDirection = direction;
	}
	// Must precede the move, which empties the local point into the parent.
	SetPerimeterPointOwner(aMarkers, point, aTeam, anOwnTeam);
	parent->myPerimeterPoints.push_back(std::move(point));
	return true;
}

PLP_CommandPoints::CommandPoint* PLP_CommandPoints::FindCommandPoint(s32 aName)
{
	for (const std::unique_ptr<CommandPoint>& point : myPoints)
		if (point->myName == aName)
			return point.get();
	return nullptr;
}

// Perimeter points are stored by value, so adding another to the same parent can invalidate the
// returned pointer.
PLP_CommandPoints::PerimeterPoint* PLP_CommandPoints::FindPerimeterPoint(s32 aName)
{
	for (const std::unique_ptr<CommandPoint>& point : myPoints)
		for (PerimeterPoint& perimeter : point->myPerimeterPoints)
			if (perimeter.myName == aName)
				return &perimeter;
	return nullptr;
}

void PLP_CommandPoints::SetPerimeterPointOwner(PLP_MapMarkerList& aMarkers, PerimeterPoint& aPoint, s32 aTeam, s32 anOwnTeam)
{
	aPoint.myOwner = aTeam;
	// Team 0 is tested first, so an unowned point is neutral even when anOwnTeam is 0. Owner 2
	// seen by team 1 gives MARKER_ENEMY.
	const s32 shown = aTeam == 0 ? MARKER_NEUTRAL : aTeam == anOwnTeam ? MARKER_OURS : MARKER_ENEMY;
	for (s32 i = 0; i < NUM_MARKERS; ++i)
		if (PLP_MapMarker* marker = aMarkers.Find(aPoint.myMarkers[size_t(i)]))
			marker->myActiveFlag = i == shown ? 1 : 0;
}

// Reapplies each stored owner: when the own team changes from 1 to 2, a point owned by 2 switches
// from enemy to ours.
void PLP_CommandPoints::RefreshMarkers(PLP_MapMarkerList& aMarkers, s32 anOwnTeam)
{
	for (const std::unique_ptr<CommandPoint>& point : myPoints)
		for (PerimeterPoint& perimeter : point->myPerimeterPoints)
			SetPerimeterPointOwner(aMarkers, perimeter, perimeter.myOwner, anOwnTeam);
}

void PLP_CommandPoints::AddZone(PerimeterPoint& aPoint, s32 aZoneId, s32 aLevel)
{
	Zone zone;
	zone.myId = aZoneId;
	zone.myLevel = aLevel;
	zone.myPerimeterPoint = aPoint.myName;
	zone.myPosition = aPoint.myPosition;
	// Taken before the push, the size is the new zone's index: with three zones present it is 3.
	// An index survives reallocation of myZones, a Zone pointer may not.
	aPoint.myZones.push_back(s32(myZones.size()));
	myZones.push_back(zone);
}

// Shares the index sequence with AddZone, but no perimeter point refers to it.
void PLP_CommandPoints::AddOffensivePoint(const QC_Vector3f& aPosition, s32 anId, s32 anOffensiveId)
{
	Zone zone;
	zone.myId = anId;
	zone.myOffensiveId = anOffensiveId;
	zone.myPosition = aPosition;
	myZones.push_back(zone);
}
