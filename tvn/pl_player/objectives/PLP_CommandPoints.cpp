/*
 * Checks a mission's command and perimeter points against its data, and keeps the map markers that
 * show who holds each perimeter point. A perimeter point has one marker per look, found by a hash
 * of the point's id and the look. AddMarkers creates them inactive, then ShowOwner switches on the
 * one that fits the owner. The only state is the active flag of the markers in the caller's list.
 */
#include "PLP_CommandPoints.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLP_MapMarker.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_PerimeterPoint.h"

#include <cstdio>

namespace
{
	std::string locText(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text ? text : "";
	}

	const Ice* locInstance(const PLCO_MissionInfo* aMission, s32 aName)
	{
		return aMission ? aMission->FindAreaInstance(u32(aName)) : nullptr;
	}

	// Indexed by marker number, like the failure texts and the colours in AddMarkers, so all three
	// must keep the order of the MARKER_ values.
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

bool PLP_CommandPoints::CheckCommandPoint(const PLCO_MissionInfo* aMission, s32 aName, const char* aDefinition)
{
	const char* definitionName = aDefinition ? aDefinition : "";
	const Ice* definition = aMission ? aMission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, definitionName) : nullptr;
	if (!definition)
	{
		QC_ERROR("failed to find Command Point ('%s')", definitionName);
		return false;
	}
	// The type is read from the instance aName, not from the definition found above.
	if (locText(locInstance(aMission, aName), "myCommandPointType").empty())
	{
		QC_ERROR("Could not retrieve prop definition from Command Point file.");
		return false;
	}
	return true;
}

bool PLP_CommandPoints::AddMarkers(PLP_MapMarkerList& aMarkers, const MarkerLook& aLook, s32 aName, const QC_Vector3f& aPosition)
{
	const u32 colours[NUM_MARKERS] = { aLook.myNeutralColor, aLook.myFriendlyColor, aLook.myEnemyColor, aLook.myNeutralColor,
		aLook.myNeutralColor };
	for (s32 i = 0; i < NUM_MARKERS; ++i)
	{
		PLP_MapMarker* marker = aMarkers.FindOrCreate(GetMarkerName(aName, i), aPosition, aLook.myIconRadius,
			aLook.myIconFile.c_str(), aLook.myNumFlashes, colours[i]);
		if (!marker)
		{
			QC_ERROR("%s", locMarkerFailures[i]);
			// Markers made before the failure stay in the list, inactive.
			return false;
		}
		marker->myActiveFlag = 0;
	}
	return true;
}

bool PLP_CommandPoints::CheckPerimeterPoint(const PLCO_MissionInfo* aMission, s32 aName)
{
	const Ice* instance = locInstance(aMission, aName);
	if (!instance || !Ice::IsType(instance, "AreaInstance"))
	{
		QC_ERROR("ARTTEAM: Invalid perimeter point instance %u", u32(aName));
		return false;
	}
	return true;
}

// Id 12 with marker 1 hashes "pp_12_ours". aMarker indexes the table unchecked, so it must be
// within 0 .. NUM_MARKERS - 1.
u32 PLP_CommandPoints::GetMarkerName(s32 aPerimeterPoint, s32 aMarker)
{
	char name[64];
	(void)std::snprintf(name, sizeof(name), locMarkerNames[aMarker], aPerimeterPoint);
	return QC_HashString(name);
}

s32 PLP_CommandPoints::GetActiveMarker(const PLP_MapMarkerList& aMarkers, s32 aPerimeterPoint)
{
	for (s32 i = 0; i < NUM_MARKERS; ++i)
		if (const PLP_MapMarker* marker = aMarkers.Find(GetMarkerName(aPerimeterPoint, i)); marker && marker->myActiveFlag)
			return i;
	return -1;
}

void PLP_CommandPoints::ShowOwner(PLP_MapMarkerList& aMarkers, s32 aPerimeterPoint, s32 aTeam, s32 anOwnTeam)
{
	// Team 0 is tested first, so an unowned point is neutral even when anOwnTeam is 0; owner 2
	// seen by team 1 is enemy.
	const s32 shown = aTeam == 0 ? MARKER_NEUTRAL : aTeam == anOwnTeam ? MARKER_OURS : MARKER_ENEMY;
	// Clears the contested and assault markers too, as shown is never one of them; markers not in
	// the list are skipped.
	for (s32 i = 0; i < NUM_MARKERS; ++i)
		if (PLP_MapMarker* marker = aMarkers.Find(GetMarkerName(aPerimeterPoint, i)))
			marker->myActiveFlag = i == shown ? 1 : 0;
}

void PLP_CommandPoints::RefreshMarkers(PLP_MapMarkerList& aMarkers, const TVNP_CommandPointContainer& aPoints, s32 anOwnTeam)
{
	for (s32 i = 0; i < aPoints.Count(); ++i)
	{
		const TVNP_CommandPoint* point = aPoints.Get(i);
		for (s32 p = 0; p < point->GetPerimeterPointCount(); ++p)
		{
			const TVNP_PerimeterPoint* perimeter = point->GetPerimeterPoint(p);
			// The id must equal the aName given to AddMarkers, or the hashed names differ and
			// nothing changes.
			ShowOwner(aMarkers, perimeter->GetId(), perimeter->GetOwner(), anOwnTeam);
		}
	}
}
