// Picking and area queries of the client unit table: the unit under the
// cursor (its screen rectangle first, then the pick ray against the model
// centres, then the collision shapes), the units of a screen rectangle, of a
// type near a point and of a squad. Every pass visits the slots in order.
#include "PLP_UnitContainer.h"

#include "PLCO_UnitType.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_VisualRep.h"
#include "QI_Time.h"

#include <cmath>
#include <map>

namespace
{
	// Four times -1 marks a unit without a screen rectangle; a single edge at -1 still counts as a
	// real one.
	bool locHasScreenRect(const PLP_Unit& aUnit)
	{
		const f32* r = aUnit.myScreenRect;
		return !(r[0] == -1.0f && r[1] == -1.0f && r[2] == -1.0f && r[3] == -1.0f);
	}
	// Once aRoom entries are in, further units are dropped silently, so the order of the calls
	// decides who is kept.
	void locAppend(std::vector<u16>& aList, u32 aRoom, u16 aUnit)
	{
		if (aList.size() < aRoom)
			aList.push_back(aUnit);
	}
}

bool PLP_UnitContainer::IsPickable(const PLP_Unit& aUnit) const
{
	// A unit with the container flag set can be picked only while it is free to act.
	return !aUnit.IsHidden() && (!aUnit.myHasContainerFlag || aUnit.IsFreeToAct());
}

QC_Vector3f PLP_UnitContainer::PrivModelCentre(const PLP_Unit& aUnit)
{
	if (const PLP_VisualRep* rep = aUnit.GetVisualRep())
	{
		const PLP_Pose& pose = rep->GetPose();
		// Raised by half the unit's radius, so the pick ray is measured against the body and not
		// the pose's origin. A unit without a visual representation uses its plain position.
		return QC_Vector3f(pose.myPosition[0], pose.myPosition[1] + aUnit.GetRadius() * 0.5f, pose.myPosition[2]);
	}
	return aUnit.myPosition;
}

bool PLP_UnitContainer::MatchesTypeMask(s32 aTypeMask, const PLP_Unit& aUnit, bool aSkipRestrictionFlag, const PickContext& aContext) const
{
	// One bit per kind, -1 for any: mask 5 lets kinds 0 and 2 through.
	if (aTypeMask != -1 && !(aTypeMask & (1 << s32(aUnit.myUnitType->GetKind()))))
		return false;
	if (aSkipRestrictionFlag || aUnit.GetTeam() == aContext.myLocalTeam || aUnit.GetTeam() == 0)
		return true;
	// Units of another team, except team 0, are refused only when squads are selected and the
	// targeting callback answers 3; without a callback they pass.
	return aContext.mySelectedSquads.empty() || !aContext.myTargeting || aContext.myTargeting(aUnit) != 3;
}

PLP_Unit* PLP_UnitContainer::PickUnitAlongRay(const QC_Vector3f& anOrigin, const QC_Vector3f& aDirection, bool anOwnTeamFlag,
	bool& aScreenHitFlag, bool aSkipRestrictionFlag, s32 aTypeMask, const PickContext& aContext)
{
	aScreenHitFlag = false;
	if (myFrozenFlag)
		return nullptr;
	// The end point is aDirection times 1000, so a normalised direction reaches 1000 units.
	return PickUnit(anOrigin + aDirection * 1000.0f, anOrigin, anOwnTeamFlag, aScreenHitFlag, aSkipRestrictionFlag, aTypeMask, aContext);
}

PLP_Unit* PLP_UnitContainer::PickUnit(const QC_Vector3f& anEnd, const QC_Vector3f& anOrigin, bool anOwnTeamFlag, bool& aScreenHitFlag,
	bool aSkipRestrictionFlag, s32 aTypeMask, const PickContext& aContext)
{
	aScreenHitFlag = false;
	myLastPickedBuildingUnit = nullptr;
	myPickCandidates.clear();
	const f32 mx = aContext.myMouse[0];
	const f32 my = aContext.myMouse[1];
	const QC_Vector3f direction = anEnd - anOrigin;

	// The screen pass.
	std::vector<PLP_Unit*> underCursor;
	underCursor.reserve(10);
	for (PLP_Unit* unit : mySlots)
	{
		if (!unit || !IsPickable(*unit) || unit->IsHeldBack() || !locHasScreenRect(*unit))
			continue;
		const f32* r = unit->myScreenRect;
		if (r[0] <= mx && mx <= r[2] && r[1] <= my && my <= r[3])
		{
			underCursor.push_back(unit);
			// Later passes skip units in buildings, so this pass alone can return them. With
			// several under the cursor the last slot is kept, whatever the type mask says.
			if (unit->myBuildingId != PLP_Unit::NO_BUILDING)
				myLastPickedBuildingUnit = unit;
		}
	}
	PLP_Unit* best = nullptr;
	f32 bestDistance = 10000.0f;
	for (PLP_Unit* unit : underCursor)
	{
		const f32* r = unit->myScreenRect;
		const f32 cx = (r[0] + r[2]) * 0.5f - mx;
		const f32 cy = (r[1] + r[3]) * 0.5f - my;
		// Squared distance from the cursor to the rectangle's centre. Where rectangles overlap,
		// the unit whose centre is nearest wins, and the first slot wins a tie.
		const f32 distance = cx * cx + cy * cy;
		if (distance < bestDistance && MatchesTypeMask(aTypeMask, *unit, aSkipRestrictionFlag, aContext))
		{
			best = unit;
			bestDistance = distance;
		}
	}
	if (best)
	{
		aScreenHitFlag = true;
		return best;
	}

	// The ray pass.
	PLP_Unit* rayAnswer = nullptr;
	f32 bestRay = 10000.0f;
	const f32 length2 = direction.Length2();
	for (PLP_Unit* unit : mySlots)
	{
		if (!unit || !IsPickable(*unit) || unit->myBuildingId != PLP_Unit::NO_BUILDING || unit->IsHeldBack())
			continue;
		const bool ownTeamFlag = unit->GetTeam() == aContext.myLocalTeam;
		if (!anOwnTeamFlag && ownTeamFlag)
			continue;
		const f32 factor = ownTeamFlag ? 2.0f : 1.5f;
		const QC_Vector3f c = PrivModelCentre(*unit);
		const QC_Vector3f m = c - anOrigin;
		// The fraction of the segment at which the centre projects onto the line. A segment of
		// zero length gives 0, which makes d the distance to the origin.
		const f32 along = length2 > 0.0f ? m.Dot(direction) / length2 : 0.0f;
		const f32 d = (m - direction * along).Length();
		// Own units get the wider margin and 7 is the floor: a selection radius of 3 gives 6 for
		// an own unit, raised to 7, while a radius of 6 gives 12 for an own unit and 9 for
		// another.
		if (d < std::fmax(unit->myUnitType->GetSelectionRadius() * factor, 7.0f))
		{
			// Listed before the type mask is applied; the collision pass checks the mask itself.
			myPickCandidates.push_back(unit);
			if (d < bestRay && MatchesTypeMask(aTypeMask, *unit, aSkipRestrictionFlag, aContext))
			{
				rayAnswer = unit;
				bestRay = d;
			}
		}
	}
	if (!rayAnswer)
	{
		// Without a ray answer the shapes of all pickable units outside buildings are tried. A
		// unit listed twice does no harm, as its second hit is not nearer than its first.
		for (PLP_Unit* unit : mySlots)
			if (unit && IsPickable(*unit) && unit->myBuildingId == PLP_Unit::NO_BUILDING)
				myPickCandidates.push_back(unit);
		if (anOwnTeamFlag)
			return nullptr;
	}

	// The collision pass.
	PLP_Unit* hit = nullptr;
	f32 bestHit = 1000000.0f;
	for (PLP_Unit* unit : myPickCandidates)
	{
		QC_Vector3f point;
		QC_Vector3f normal;
		if (!unit->IntersectSegment(anOrigin, anEnd, point, normal))
			continue;
		const f32 distance = (point - anOrigin).Length();
		if (distance < bestHit && MatchesTypeMask(aTypeMask, *unit, aSkipRestrictionFlag, aContext))
		{
			hit = unit;
			bestHit = distance;
		}
	}
	// A real hit on a shape beats the ray answer, which only passed close to the line.
	if (hit)
		return hit;
	if (!rayAnswer)
		return nullptr;
	// A unit marked until a later time is returned even when its squad is selected, so this test
	// has to precede the squad loop.
	if (s32(rayAnswer->myId) == aContext.myMarkedUnit && aContext.myMarkedUntil > f32(QI_Time::ourCurrentTime))
		return rayAnswer;
	// A near miss on a member of a selected squad counts as no pick; only a hit on its rectangle
	// or shape selects it.
	for (s32 squadId : aContext.mySelectedSquads)
	{
		const PLP_PredefinedSquad* squad = mySquads.GetSquad(squadId);
		if (squad && squad->HasMember(rayAnswer->myId))
			return nullptr;
	}
	return rayAnswer;
}

PLP_Unit* PLP_UnitContainer::FindUnitAt(f32 aX, f32 aZ) const
{
	if (myFrozenFlag)
		return nullptr;
	// Returns the first slot whose circle on the ground holds the point, not the nearest; height
	// is ignored.
	for (PLP_Unit* unit : mySlots)
	{
		if (!unit || !IsPickable(*unit) || unit->myBuildingId != PLP_Unit::NO_BUILDING)
			continue;
		const f32 dx = unit->myPosition.x - aX;
		const f32 dz = unit->myPosition.z - aZ;
		if (dx * dx + dz * dz < unit->myUnitType->GetRadiusSquared())
			return unit;
	}
	return nullptr;
}

void PLP_UnitContainer::CollectUnitsInRect(f32 aX0, f32 aY0, f32 aX1, f32 aY1, std::vector<u16>& aList, u32 aRoom,
	const PLCO_PlayerInfo* anOwner, const PickContext& aContext) const
{
	// Cleared before the frozen test, so a frozen table yields an empty list and not the previous
	// one.
	aList.clear();
	if (myFrozenFlag)
		return;
	for (PLP_Unit* unit : mySlots)
	{
		if (!unit || !IsPickable(*unit) || unit->myBuildingId != PLP_Unit::NO_BUILDING || !unit->myOwner || (anOwner && unit->myOwner != anOwner))
			continue;
		bool takenFlag = false;
		f32 screen[2] = { 0.0f, 0.0f };
		if (unit->myUnitType->GetKind() != KIND_INFANTRY && aContext.myProject && aContext.myProject(unit->myPosition, screen))
		{
			// The projected size is halved to a margin round the centre: a size of 0.04 gives
			// 0.02, so a centre at 0.09 still touches a rectangle that starts at 0.10.
			const f32 r = 0.5f * (aContext.myProjectedSize ? aContext.myProjectedSize(unit->myPosition, unit->myUnitType->GetSelectionRadius()) : 0.0f);
			takenFlag = screen[0] + r >= aX0 && screen[1] + r >= aY0 && aX1 >= screen[0] - r && aY1 >= screen[1] - r;
		}
		// Infantry, and units that the projection did not take, are tested by their screen
		// rectangle; touching edges count as overlap.
		if (!takenFlag && locHasScreenRect(*unit))
		{
			const f32* rect = unit->myScreenRect;
			takenFlag = rect[2] >= aX0 && aX1 >= rect[0] && rect[3] >= aY0 && aY1 >= rect[1];
		}
		if (takenFlag)
			locAppend(aList, aRoom, unit->myId);
	}
}

void PLP_UnitContainer::CollectUnitsOfTypeNear(const PLCO_UnitType* aType, const PLCO_PlayerInfo* anOwner, f32 aX, f32 aZ,
	f32 aRadius, std::vector<u16>& aList, u32 aRoom) const
{
	aList.clear();
	// Double keys: lowering a float key by 0.001 may leave it unchanged.
	std::map<f64, u16> nearest;
	for (PLP_Unit* unit : mySlots)
	{
		if (!unit || !IsPickable(*unit) || unit->myBuildingId != PLP_Unit::NO_BUILDING || unit->IsHeldBack()
			|| unit->myUnitType != aType || unit->myOwner != anOwner)
			continue;
		const f32 dx = unit->myPosition.x - aX;
		const f32 dz = unit->myPosition.z - aZ;
		f64 key = f64(dx * dx + dz * dz);
		if (!(key < f64(aRadius * aRadius)))
			continue;
		// Equal distances would overwrite each other in the map. Two units at squared distance 25
		// get the keys 25 and 24.999, so the later slot sorts first.
		while (nearest.count(key))
			key -= 0.001f;
		nearest[key] = unit->myId;
	}
	// The map runs from the smallest key up, so when aRoom is short the nearest units are the ones
	// kept.
	for (const auto& [key, id] : nearest)
		locAppend(aList, aRoom, id);
}

void PLP_UnitContainer::CollectSquadMates(std::vector<u16>& aList, u32 aRoom, const PLP_Unit& aUnit) const
{
	// Squad 0 means no squad, so the unit stands alone and is listed without the tests below. The
	// list is not cleared here: entries already in it stay and count towards aRoom.
	if (aUnit.mySquadId == 0)
	{
		locAppend(aList, aRoom, aUnit.myId);
		return;
	}
	for (PLP_Unit* unit : mySlots)
		if (unit && !unit->IsHidden() && (!unit->myHasContainerFlag || unit->IsFreeToAct()) && unit->mySquadId == aUnit.mySquadId)
			locAppend(aList, aRoom, unit->myId);
}
