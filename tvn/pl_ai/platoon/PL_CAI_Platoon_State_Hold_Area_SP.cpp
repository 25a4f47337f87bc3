/*
 * Keeps a platoon in a circular zone, along a line of stripes or, without an area, near a target
 * circle, and lets it fight what threatens that place. The constructor copies the geometry from
 * the mission, and the first update samples candidate places that later searches choose from.
 * UpdateState picks the sub-state, on which UpdateHoldAreaSP then moves units in, engages threats
 * or retreats. Searches limited to candidates or to the zone put a CandidateMap into myPositionMap
 * while they run. Failed searches fill myBlockedPoints, and CollectAreaThreats ignores enemies
 * near those points.
 */
#include "PL_CAI_Platoon_State_Hold_Area_SP.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_WatchGrid.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// The position map's candidate list and zone restriction for one
	// search: with candidates, the search offers those in its ring that
	// stand on the unit's ground and outside the forbidden circles of its
	// class, instead of searching the grid; with a restriction, only
	// places inside the circle are offered.
	class CandidateMap : public PL_CAI_PlatoonPositions::PositionMap
	{
	public:
		CandidateMap(const PL_CAI_PlatoonPositions::PositionMap* anInner, const PL_CAI_Platoon& aPlatoon) : myInner(anInner), myPlatoon(aPlatoon) {}

		s32 SearchPositions(s32 aTerrainId, PL_CAI_PlatoonPositions::Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax,
			s32 aTargetClass, s32 aMovementClass, const QC_Vector3f& aLeadPosition, bool aRetreatFlag, s32 aModeValue,
			const QC_Vector2f* aReference) const override
		{
			// Places are gathered in a local list first, so that the restriction below can drop
			// some before they reach someOut.
			PL_CAI_PlatoonPositions::Points found;
			found.Init(50, 50);
			if (myCandidates)
			{
				for (const QC_Vector2f& candidate : *myCandidates)
				{
					const f32 d = std::hypot(candidate.x - aCentre.x, candidate.y - aCentre.z);
					const QC_Vector3f point(candidate.x, 0.0f, candidate.y);
					// The ring includes both of its bounds, and the candidate's y is a world z.
					// The class MOVEMENT_OTHER skips the ground test; other classes must find the
					// same terrain id under the candidate as the caller asked for.
					if (d >= aMin && d <= aMax && !myPlatoon.IsForbidden(aTargetClass, candidate.x, candidate.y) &&
						(aMovementClass == PL_CAI_Type::MOVEMENT_OTHER || GetTerrainValue(aMovementClass, point) == aTerrainId))
						(void)found.Add(candidate);
				}
			}
			else if (!myInner || myInner->SearchPositions(aTerrainId, found, aCentre, aMin, aMax, aTargetClass, aMovementClass, aLeadPosition,
									 aRetreatFlag, aModeValue, aReference) != PL_CAI_POS_OK)
				return myInner ? PL_CAI_POS_PATHBLOCKED : PL_CAI_POS_BLOCKED;
			// Counts what this call adds, so places already in someOut do not make an empty search
			// look successful.
			s32 count = 0;
			for (s32 i = 0; i < found.Count(); ++i)
			{
				if (myRestrictionFlag && std::hypot(found[i].x - myRestriction.myX, found[i].y - myRestriction.myY) > myRestriction.myRadius)
					continue;
				(void)someOut.Add(found[i]);
				++count;
			}
			return count > 0 ? PL_CAI_POS_OK : PL_CAI_POS_PATHBLOCKED;
		}
		s32 GetTerrainValue(s32 aMovementClass, const QC_Vector3f& aPosition) const override
		{
			return myInner ? myInner->GetTerrainValue(aMovementClass, aPosition) : PL_CAI_Platoon::GetTerrainId(aPosition, aMovementClass);
		}
		bool LineTest(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override
		{
			return !myInner || myInner->LineTest(aMovementClass, aFrom, aTo);
		}

		// Borrowed for the length of a search. Null means that the inner map is searched, while a
		// list without entries means that there is nothing to offer.
		const std::vector<QC_Vector2f>* myCandidates = nullptr;
		bool myRestrictionFlag = false;
		PL_CAI_Simple_Zone myRestriction;

	private:
		const PL_CAI_PlatoonPositions::PositionMap* myInner;
		const PL_CAI_Platoon& myPlatoon;
	};

	// The state's searches ask aMap for the scope's life.
	class MapSwap
	{
	public:
		// The slot is held by reference and gets its old map back at the end of the scope, so both
		// the slot and the new map must outlive this object.
		MapSwap(const PL_CAI_PlatoonPositions::PositionMap*& aSlot, const PL_CAI_PlatoonPositions::PositionMap* aMap) : mySlot(aSlot), myOld(aSlot)
		{
			mySlot = aMap;
		}
		~MapSwap() { mySlot = myOld; }
		MapSwap(const MapSwap&) = delete;
		MapSwap& operator=(const MapSwap&) = delete;

	private:
		const PL_CAI_PlatoonPositions::PositionMap*& mySlot;
		const PL_CAI_PlatoonPositions::PositionMap* myOld;
	};

	// Stands for "no point" in the searches here; PrivSendUnits skips a place with these
	// coordinates.
	const QC_Vector2f locNone(-1.0f, -1.0f);

	f32 locDistance(const QC_Vector2f& aFirst, const QC_Vector2f& aSecond)
	{
		return std::hypot(aFirst.x - aSecond.x, aFirst.y - aSecond.y);
	}

	QC_Vector2f locXZ(const QC_Vector3f& aPoint)
	{
		return QC_Vector2f(aPoint.x, aPoint.z);
	}

	QC_Vector3f locPoint(const QC_Vector2f& aPoint)
	{
		return QC_Vector3f(aPoint.x, 0.0f, aPoint.y);
	}

	QC_Vector2f locCentre(const PL_CAI_Simple_Zone& aZone)
	{
		return QC_Vector2f(aZone.myX, aZone.myY);
	}

	s32 locTargetClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
	}

	bool locIsIn(const std::vector<PL_CAI_ForbiddenCircles::Centre>& someCentres, const std::vector<f32>& someRadii, const QC_Vector2f& aPoint)
	{
		// The loop ends with the shorter list, so a centre without a radius is ignored. A point on
		// the edge counts as inside.
		for (size_t i = 0; i < someCentres.size() && i < someRadii.size(); ++i)
		{
			if (std::hypot(someCentres[i].myX - aPoint.x, someCentres[i].myZ - aPoint.y) <= someRadii[i])
				return true;
		}
		return false;
	}

	PL_CAI_PositionSearch::Points locPoints(const std::vector<QC_Vector2f>& somePositions)
	{
		PL_CAI_PositionSearch::Points points;
		// The size is at least 1, so an empty list does not ask for an array of size 0.
		points.Init(std::max(s32(somePositions.size()), 1), 16);
		for (const QC_Vector2f& position : somePositions)
			(void)points.Add(position);
		return points;
	}

	// Whether aPoint lies within the blocked radius of a point already
	// blocked (such a point is no threat to hold against).
	bool locNearBlocked(const std::vector<QC_Vector2f>& someBlocked, const QC_Vector2f& aPoint)
	{
		return std::any_of(someBlocked.begin(), someBlocked.end(), [&aPoint](const QC_Vector2f& aBlocked) {
			return locDistance(aBlocked, aPoint) < PL_CAI_Platoon_State_Hold_Area_SP::ourBlockedPointRadius;
		});
	}

	// Blocks aPoint; a point near one already blocked adds nothing (the
	// same search fails again on every update, and the list would grow
	// for as long as the state lives).
	void locBlock(std::vector<QC_Vector2f>& someBlocked, const QC_Vector2f& aPoint)
	{
		if (!locNearBlocked(someBlocked, aPoint))
			someBlocked.push_back(aPoint);
	}
}

// Reads the mission's circles, zone and stripe points once, so a later change to them in the
// mission does not reach this state. PrivIsLine, however, reads the mission type anew at each
// call. The platoon is dereferenced at once and must not be null.
PL_CAI_Platoon_State_Hold_Area_SP::PL_CAI_Platoon_State_Hold_Area_SP(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon)
	: PL_CAI_Platoon_State(aGameWrapper, aPlatoon)
{
	const PL_CAI_Mission& mission = aPlatoon->myMission;
	myTargetCircles.reserve(2);
	// The count is clamped because it indexes the mission's fixed arrays; a value out of range
	// would read beyond them.
	const s32 circles = std::clamp(mission.myKillZoneCount, 0, s32(PL_CAI_Mission::MAX_POINTS));
	for (s32 i = 0; i < circles; ++i)
		myTargetCircles.push_back({ mission.myKillZoneCentres[i][0], mission.myKillZoneCentres[i][1], mission.myKillZoneRadii[i] });
	if (mission.myMissionType == PL_CAI_Platoon::MISSION_HOLD_AREA_SP)
	{
		myZone = { mission.myMoveAreaZone[0], mission.myMoveAreaZone[1], mission.myMoveAreaZone[2] };
		// A zone whose centre has a coordinate of 0 or less counts as no area, just like one
		// without a radius.
		myHasAreaFlag = myZone.myX > 0.0f && myZone.myY > 0.0f && myZone.myRadius > 0.0f;
	}
	else if (mission.myMissionType == PL_CAI_Platoon::MISSION_HOLD_AREA_SP_LINE)
	{
		myStripeWidth = mission.myStripeWidth;
		myUseSpreadOutPositions = mission.mySpreadOut;
		myUseHeightAdv = mission.myHeightAdvantage;
		myUseFlanking = mission.myFlanking;
		myStripes.reserve(10);
		myStripeCentres.reserve(10);
		// A point (-1, -1) is left out: the next real point joins the last
		// real one.
		const s32 points = std::clamp(mission.myStripeCount, 0, s32(PL_CAI_Mission::MAX_POINTS));
		bool previousFlag = false;
		QC_Vector2f previous;
		for (s32 i = 0; i < points; ++i)
		{
			const QC_Vector2f point(mission.myStripePoints[i][0], mission.myStripePoints[i][1]);
			if (point.x == -1.0f && point.y == -1.0f)
				continue;
			if (previousFlag)
			{
				// The points (100, 100), (-1, -1) and (300, 100) give one stripe with centre (200,
				// 100), length 200 and direction (200, 0). The direction keeps its length;
				// IsInRectangle divides by it.
				Stripe stripe;
				stripe.myStart = previous;
				stripe.myEnd = point;
				stripe.myCentre = QC_Vector2f(0.5f * (previous.x + point.x), 0.5f * (previous.y + point.y));
				stripe.myLength = locDistance(previous, point);
				stripe.myDirection = QC_Vector2f(point.x - previous.x, point.y - previous.y);
				myStripeCentres.push_back(locPoint(stripe.myCentre));
				myStripes.push_back(std::move(stripe));
			}
			previous = point;
			previousFlag = true;
		}
		// This is set even when fewer than two real points left no stripe. UpdateState then
		// reports the platoon as blocked, which keeps the moving step from reading the first
		// stripe of an empty list.
		myHasAreaFlag = true;
	}
	myBlockedPoints.reserve(50);
}

// The counterpart of PrivSetFireBehaviour: a platoon that had target circles was told to fire at
// will, and is told to hold fire when the state ends. The unit list is read here, so the platoon
// must still exist at this point.
PL_CAI_Platoon_State_Hold_Area_SP::~PL_CAI_Platoon_State_Hold_Area_SP()
{
	if (!myTargetCircles.empty() && myGameWrapper && myPlatoon)
	{
		std::vector<u16> ids;
		for (const PL_CAI_GameUnit* unit : myPlatoon->myUnits)
			ids.push_back(u16(Unit::Id(*unit)));
		(void)myGameWrapper->HoldFire(ids);
	}
}

bool PL_CAI_Platoon_State_Hold_Area_SP::PrivIsLine() const
{
	return myPlatoon->myMission.myMissionType == PL_CAI_Platoon::MISSION_HOLD_AREA_SP_LINE;
}

f32 PL_CAI_Platoon_State_Hold_Area_SP::GetStripeSampleCount(f32 aWidth, f32 aTotalLength, f32 aCellSize)
{
	// A cell size of 0 comes from a missing map; the count of 0 then makes PrivSampleStripes stop
	// early.
	if (aCellSize <= 0.0f)
		return 0.0f;
	// Before the caps, a width of 40, a total length of 200 and cells of 2 give 20 x 100 / 8 = 250
	// samples.
	const f32 count = (aWidth / aCellSize) * (aTotalLength / aCellSize) / (4.0f * aCellSize);
	if (count > ourMostSamples)
		return ourMostSamples;
	return count > ourManySamples ? ourManySamples : count;
}

// Both extents are measured from the centre, so they are half of the rectangle's sides, and a
// point exactly on the edge is outside. With centre (200, 100), direction (200, 0) and point (250,
// 110), along is 50 x 200 / 200 = 50 and across is the root of 2600 - 2500, which is 10. A
// direction of no length contains nothing.
bool PL_CAI_Platoon_State_Hold_Area_SP::IsInRectangle(const QC_Vector2f& aCentre, const QC_Vector2f& aDirection, f32 anAlong, f32 anAcross,
	const QC_Vector2f& aPoint)
{
	const f32 length = std::hypot(aDirection.x, aDirection.y);
	if (length == 0.0f)
		return false;
	const QC_Vector2f w(aPoint.x - aCentre.x, aPoint.y - aCentre.y);
	const f32 along = std::abs(w.x * aDirection.x + w.y * aDirection.y) / length;
	// Rounding can make the difference slightly negative for a point on the axis; the lower limit
	// of 0 keeps the root valid.
	const f32 across = std::sqrt(std::max(w.x * w.x + w.y * w.y - along * along, 0.0f));
	return anAlong > along && anAcross > across;
}

bool PL_CAI_Platoon_State_Hold_Area_SP::IsPositionInArea(f32 anX, f32 aZ)
{
	const QC_Vector2f point(anX, aZ);
	if (PrivIsLine())
		return std::any_of(myStripes.begin(), myStripes.end(), [&](const Stripe& aStripe) {
			return IsInRectangle(aStripe.myCentre, aStripe.myDirection, aStripe.myLength, 0.5f * myStripeWidth, point);
		});
	if (myHasAreaFlag)
		return locDistance(point, locCentre(myZone)) < myZone.myRadius;
	// Without an area there is no limit, so any position is accepted.
	return true;
}

bool PL_CAI_Platoon_State_Hold_Area_SP::IsUnitInsideHoldArea(const PL_CAI_GameUnit& aUnit) const
{
	QC_Vector2f position = locXZ(Unit::Position(aUnit));
	// A moving unit is judged by where it will arrive, so one already on its way in is not sent
	// again on each update.
	if (aUnit.myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING)
		position = locXZ(aUnit.myDestination);
	else if (aUnit.myCurrentOrder != PL_CAI_BaseUnit::ORDER_ATTACKING && aUnit.myCurrentOrder != PL_CAI_BaseUnit::ORDER_IDLE && myHasAreaFlag)
		return true;
	const s32 targetClass = locTargetClass(aUnit);
	if (myCommanderData && myCommanderData->myParameters.myShouldBlockForArtillerySP && targetClass >= 0 &&
		targetClass < PL_CAI_ForbiddenCircles::ourNumClasses &&
		locIsIn(myCommanderData->myForbiddenCircles.myLastingCentres[targetClass], myCommanderData->myForbiddenCircles.myLastingRadii[targetClass],
			position))
		return false;
	// A unit in a lasting circle counts as outside the area, even in its middle, so the callers
	// look for another place for it.
	if (myHasAreaFlag)
	{
		if (PrivIsLine())
			return std::any_of(myStripes.begin(), myStripes.end(), [&](const Stripe& aStripe) {
				return IsInRectangle(aStripe.myCentre, aStripe.myDirection, 0.5f * aStripe.myLength, 0.5f * myStripeWidth, position);
			});
		return locDistance(position, locCentre(myZone)) < myZone.myRadius;
	}
	if (myTargetCircles.empty())
		return false;
	const f32 d = locDistance(position, locCentre(myTargetCircles.front()));
	// The same rule as at the end of UpdateState, and the two should change together: at speed 10
	// a unit 190 away needs 19 s and counts as inside, one 210 away does not.
	return d < 150.0f || d / std::max(myPlatoon->GetSlowestSpeed(), 0.1f) < 20.0f;
}

s32 PL_CAI_Platoon_State_Hold_Area_SP::UpdateState()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (platoon.myMissionId == PL_CAI_Platoon::NO_MISSION)
		return SUBSTATE_NOTHING;
	const PL_CAI_GameUnit* lead = GetLeadUnit();
	// Without units nothing is forbidden.
	const auto forbidden = [&](const QC_Vector2f& aPoint) { return lead && platoon.IsForbidden(locTargetClass(*lead), aPoint.x, aPoint.y); };
	if (PrivIsLine())
	{
		if (myStripes.empty())
			return SUBSTATE_BLOCKED;
		for (const Stripe& stripe : myStripes)
		{
			// The first stripe whose centre is not forbidden decides, but arrival is then tested
			// against the centres of all stripes. The platoon is blocked only when every centre is
			// forbidden.
			if (!forbidden(stripe.myCentre))
				return platoon.IsNearAnyPoint(myStripeCentres) ? SUBSTATE_EXECUTING : SUBSTATE_MOVING;
		}
		return SUBSTATE_BLOCKED;
	}
	QC_Vector2f target;
	if (myHasAreaFlag)
		target = locCentre(myZone);
	else if (!myTargetCircles.empty())
		target = locCentre(myTargetCircles.front());
	else
		return SUBSTATE_MOVING;
	if (forbidden(target))
		return SUBSTATE_BLOCKED;
	const s32 nearest = platoon.FindNearestCommandedUnit(target.x, target.y);
	// No commanded unit near enough counts as still on the way, not as nothing to do.
	if (nearest < 0)
		return SUBSTATE_MOVING;
	const f32 d = locDistance(locXZ(Unit::Position(*platoon.myUnitsToCommand[size_t(nearest)])), target);
	const f32 speed = std::max(platoon.GetSlowestSpeed(), 0.1f);
	if (myHasAreaFlag)
	{
		// This is the distance to the zone's edge: 30 from the centre of a zone of radius 50 gives
		// -20, which is arrived. As the speed is at least 0.1, the time has the sign of the
		// distance and adds no margin outside the edge.
		const f32 r = d - myZone.myRadius;
		return r <= 0.0f || r / speed <= 0.0f ? SUBSTATE_EXECUTING : SUBSTATE_MOVING;
	}
	return d < 150.0f || d / speed < 20.0f ? SUBSTATE_EXECUTING : SUBSTATE_MOVING;
}

bool PL_CAI_Platoon_State_Hold_Area_SP::ExecuteState()
{
	// The flag lasts for one update; UpdateHoldAreaSP sets it again while the commander's hold
	// mark stands and there is an area.
	myHoldFlag = false;
	UpdateHoldAreaSP();
	return true;
}

void PL_CAI_Platoon_State_Hold_Area_SP::PrivSetFireBehaviour(const std::vector<PL_CAI_GameUnit*>& someUnits)
{
	// Without target circles the units keep the fire mode they have.
	if (myTargetCircles.empty() || !myGameWrapper)
		return;
	std::vector<u16> ids;
	for (const PL_CAI_GameUnit* unit : someUnits)
		ids.push_back(u16(Unit::Id(*unit)));
	(void)myGameWrapper->FireAtWill(ids);
}

void PL_CAI_Platoon_State_Hold_Area_SP::PrivSampleStripes()
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	const f32 cell = map ? map->GetWorldSizeX() / 513.0f : 0.0f;
	f32 total = 0.0f;
	for (const Stripe& stripe : myStripes)
		total += stripe.myLength;
	const f32 count = GetStripeSampleCount(myStripeWidth, total, cell);
	// A line of no length (or no map or terrain) has nothing to sample.
	if (total <= 0.0f || count <= 0.0f || !terrain)
		return;
	// Samples are shared out by length: 250 samples over a total of 200 is 1.25 per unit of
	// length, so a stripe of 80 asks for 100.
	const f32 density = count / total;
	const PL_CAI_TerrainQueryContext context(
		PL_CAI_TerrainQueryContext::Source{ myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr, terrain },
		myGameWrapper ? myGameWrapper->GetGame() : nullptr);
	// The samples of each stripe are its highest free cells, scored by
	// their height.
	QC_GrowingArray<PL_CAI_QuadrantCandidate> scored;
	scored.Init(s32(count) + 5, std::max(s32(count * 0.5f), 5));
	for (Stripe& stripe : myStripes)
	{
		const f32 asked = stripe.myLength * density;
		PL_CAI_PositionSearch::Points samples;
		samples.Init(std::max(s32(asked), 5), 10);
		// The scored list is handed on from stripe to stripe, while samples starts empty for each.
		// The corridor is a little narrower than the stripe, for example 38 for a width of 40.
		PL_CAI_PositionSearch::FindHighGroundInCorridor(context, stripe.myStart, stripe.myEnd, 0.95f * myStripeWidth, s32(asked), scored, samples);
		stripe.mySamples.assign(samples.begin(), samples.end());
	}
	// The height-advantage search relies on this order, highest first. The sort is stable, so
	// samples of equal height keep the order in which they were found.
	std::stable_sort(scored.begin(), scored.end(),
		[](const PL_CAI_QuadrantCandidate& aFirst, const PL_CAI_QuadrantCandidate& aSecond) { return aFirst.myHeight > aSecond.myHeight; });
	myCandidatePositions.reserve(size_t(scored.Count()));
	for (const PL_CAI_QuadrantCandidate& sample : scored)
		myCandidatePositions.push_back(QC_Vector2f(sample.x, sample.z));
}

void PL_CAI_Platoon_State_Hold_Area_SP::PrivPrepare()
{
	myFirstUpdateFlag = false;
	// Orders that came with a loaded game are kept; otherwise the units start idle, without
	// whatever they were doing before this mission.
	if (!TakeOrdersLoadedMark())
	{
		for (PL_CAI_GameUnit* unit : myPlatoon->myUnits)
			Unit::Idle(*unit);
	}
	PrivSetFireBehaviour(myPlatoon->myUnits);
	PrivPrepareCandidates();
	if (myHasAreaFlag && !PrivIsLine() && myCandidatePositions.empty())
		QC_LOG("No positions found for AI");
}

void PL_CAI_Platoon_State_Hold_Area_SP::PrivPrepareCandidates()
{
	// The lists are emptied first because this runs both from the first update and after a record
	// is read, and the samples of a line are appended to the candidates.
	myCandidatePositions.clear();
	for (Stripe& stripe : myStripes)
		stripe.mySamples.clear();
	if (!myHasAreaFlag)
		return;
	if (PrivIsLine())
		PrivSampleStripes();
	else
	{
		// About a hundred free cells of the circle, on the match's terrain.
		PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
		// The candidate list stays empty in this case, and a search that is handed an empty list
		// finds no place.
		if (!terrain)
			return;
		const PL_CAI_TerrainQueryContext context(
			PL_CAI_TerrainQueryContext::Source{ myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr, terrain },
			myGameWrapper ? myGameWrapper->GetGame() : nullptr);
		PL_CAI_PositionSearch::Points points;
		points.Init(105, 50);
		(void)PL_CAI_PositionSearch::GetPositionsInDisc(locCentre(myZone), context, myZone.myRadius, points);
		myCandidatePositions.assign(points.begin(), points.end());
	}
}

// Writes the first-update flag, the number of blocked points and then x and z of each, so two
// points take six words. ReadOwnRecordWords expects the same order. The candidates are not
// written, since they can be sampled again.
void PL_CAI_Platoon_State_Hold_Area_SP::WriteOwnRecordWords(std::vector<u32>& someWords) const
{
	someWords.push_back(myFirstUpdateFlag ? 1u : 0u);
	someWords.push_back(u32(myBlockedPoints.size()));
	for (const QC_Vector2f& point : myBlockedPoints)
	{
		someWords.push_back(RecordWord(point.x));
		someWords.push_back(RecordWord(point.y));
	}
}

bool PL_CAI_Platoon_State_Hold_Area_SP::ReadOwnRecordWords(const u32*& aWord, const u32* anEnd)
{
	// The blocked points (one per spot, kept for the life of the state):
	// as many as the record holds.
	u32 flags = 0;
	u32 count = 0;
	// The state is left untouched until both leading words have been accepted. A flag word above 1
	// is refused.
	if (!TakeRecordWord(aWord, anEnd, flags) || flags > 1u || !TakeRecordCount(aWord, anEnd, 2, ~0u, count))
		return false;
	myFirstUpdateFlag = flags != 0;
	myBlockedPoints.clear();
	// The caller's pointer moves on by two words for each point, so it ends just behind this
	// state's own words.
	for (u32 i = 0; i < count; ++i, aWord += 2)
		myBlockedPoints.emplace_back(RecordFloat(aWord[0]), RecordFloat(aWord[1]));
	// The first update normally prepares the candidates. When the record says it is already over,
	// they have to be rebuilt here, or later searches would have nothing to choose from.
	if (!myFirstUpdateFlag)
		PrivPrepareCandidates();
	return true;
}

std::vector<QC_Vector2f> PL_CAI_Platoon_State_Hold_Area_SP::PrivSearchCandidates(bool aSpreadOutFlag, bool aHeightFlag) const
{
	// Spread out: at random (over the stripes in equal shares); with the
	// height advantage the candidates keep their order, highest first.
	PL_CAI_PositionSearch::Points collected;
	collected.Init(s32(ourSearchCandidates), 16);
	const PL_CAI_PositionSearch::Points candidates = locPoints(myCandidatePositions);
	if (!PrivIsLine())
		PL_CAI_PositionSearch::CollectPositions(candidates, collected, aSpreadOutFlag, aHeightFlag);
	else
	{
		std::vector<PL_CAI_PositionSearch::Points> samples;
		std::vector<const PL_CAI_PositionSearch::Points*> areas;
		samples.reserve(myStripes.size());
		for (const Stripe& stripe : myStripes)
			samples.push_back(locPoints(stripe.mySamples));
		// The addresses are taken in a second loop, once samples has its final size; a vector that
		// still grew could move its elements and leave the pointers dangling.
		for (const PL_CAI_PositionSearch::Points& stripeSamples : samples)
			areas.push_back(&stripeSamples);
		PL_CAI_PositionSearch::CollectAreaPositions(areas.data(), s32(areas.size()), candidates, collected, aSpreadOutFlag, aHeightFlag);
	}
	return std::vector<QC_Vector2f>(collected.begin(), collected.end());
}

bool PL_CAI_Platoon_State_Hold_Area_SP::PrivSearch(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector2f>* someCandidates,
	const PL_CAI_PositionSetup::Rule& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector3f* aReference,
	std::vector<QC_Vector3f>& somePositions)
{
	const PL_CAI_PlatoonPositions::MapScope scope(myPositionMap, myGameWrapper ? myGameWrapper->GetGame() : nullptr,
		myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr);
	CandidateMap map(scope.Get(), *myPlatoon);
	map.myCandidates = someCandidates;
	map.myRestrictionFlag = myRestrictionFlag;
	map.myRestriction = myZone;
	std::vector<QC_Vector2f> places;
	bool foundFlag = false;
	{
		// The inner block puts the old map back before map and scope are destroyed, so
		// myPositionMap does not end up pointing at a dead object.
		const MapSwap swap(myPositionMap, &map);
		foundFlag = GetPositionsForUnits(someUnits, places, aSetup, aCentre, aFarRadius, aNearRadius, aReference ? locXZ(*aReference) : locNone);
	}
	// The caller's list is replaced even when the search fails, so the result has to be checked
	// before the places are used.
	somePositions.clear();
	for (const QC_Vector2f& place : places)
		somePositions.push_back(locPoint(place));
	return foundFlag;
}

// Place i belongs to unit i, so the two lists must have the same order. A unit whose place is (-1,
// -1), or that lies beyond the shorter list, keeps its order.
void PL_CAI_Platoon_State_Hold_Area_SP::PrivSendUnits(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector3f>& somePositions)
{
	for (size_t i = 0; i < someUnits.size() && i < somePositions.size(); ++i)
	{
		if (somePositions[i].x != -1.0f || somePositions[i].z != -1.0f)
			myPlatoon->MoveUnit(QC_Vector3f(somePositions[i].x, 0.0f, somePositions[i].z), someUnits[i], false);
	}
}

void PL_CAI_Platoon_State_Hold_Area_SP::PrivRetreatFromForbiddenDestinations(bool aCandidateFlag)
{
	if (!aCandidateFlag)
	{
		RetreatUnitsWithForbiddenDestinations();
		return;
	}
	// The retreat chooses among the area's own candidates, spread out and without regard to
	// height, so units that leave a forbidden circle stay with the area they hold.
	const std::vector<QC_Vector2f> candidates = PrivSearchCandidates(true, false);
	const PL_CAI_PlatoonPositions::MapScope scope(myPositionMap, myGameWrapper ? myGameWrapper->GetGame() : nullptr,
		myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr);
	CandidateMap map(scope.Get(), *myPlatoon);
	map.myCandidates = &candidates;
	const MapSwap swap(myPositionMap, &map);
	RetreatUnitsWithForbiddenDestinations();
}

void PL_CAI_Platoon_State_Hold_Area_SP::PrivStopSquads(const std::vector<PL_CAI_GameUnit*>& someUnits)
{
	std::vector<s32> squads;
	// The squad ids are read before the first stop order, because the caller may pass the
	// platoon's own list; the second loop no longer depends on it. A squad with several units in
	// the list is stopped once for each of them.
	for (const PL_CAI_GameUnit* unit : someUnits)
		squads.push_back(Unit::SquadId(*unit));
	for (const s32 squad : squads)
		myPlatoon->IdleSquad(squad);
}

void PL_CAI_Platoon_State_Hold_Area_SP::UpdateHoldAreaSP()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (myFirstUpdateFlag)
	{
		PrivPrepare();
		// With an area the first update only prepares, and orders begin with the next one. Without
		// an area there are no candidates to sample and the update goes on.
		if (myHasAreaFlag)
			return;
	}
	if (myCommanderData && myCommanderData->myHoldMark && myHasAreaFlag)
	{
		if (PL_CAI_WatchGrid* grid = platoon.GetWatchGrid())
		{
			std::vector<PL_CAI_WatchGrid::Point> watched;
			for (const PL_CAI_Simple_Zone& circle : myTargetCircles)
				watched.push_back({ circle.myX, circle.myY });
			grid->Setup(myZone.myRadius, watched, { myZone.myX, myZone.myY });
		}
		// With the flag set, the steps below take every commanded unit for a new place, including
		// those that already stand inside the area.
		myHoldFlag = true;
	}
	switch (myCurrentSubState)
	{
	case SUBSTATE_NOTHING:
		myTargetUnitId = -1;
		myTargetUnit = nullptr;
		PrivSetFireBehaviour(platoon.myUnitsToCommand);
		// The sub-area index is reset here but kept in the blocked case below, which drops only
		// the target unit.
		myTargetSubAreaIndex = -1;
		PrivRetreatFromForbiddenDestinations(false);
		break;
	case SUBSTATE_MOVING:
		PrivSetFireBehaviour(platoon.myUnits);
		UpdateMovingStateSP();
		break;
	case SUBSTATE_EXECUTING:
		// A target left over from another sub-state is dropped on entry, but kept while the
		// platoon goes on executing.
		if (myPreviousSubState != SUBSTATE_EXECUTING)
		{
			myTargetUnitId = -1;
			myTargetUnit = nullptr;
		}
		UpdateExecuteStateSP();
		break;
	default:
		myTargetUnitId = -1;
		myTargetUnit = nullptr;
		PrivSetFireBehaviour(platoon.myUnitsToCommand);
		PrivRetreatFromForbiddenDestinations(myHasAreaFlag);
		break;
	}
}

void PL_CAI_Platoon_State_Hold_Area_SP::UpdateMovingStateSP()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	std::vector<PL_CAI_GameUnit*> units;
	for (PL_CAI_GameUnit* unit : platoon.myUnitsToCommand)
	{
		// Normally only idle units outside the area are sent. Idle units inside it turn towards
		// the first target circle, and units busy with another order are left alone.
		if (myHoldFlag)
			units.push_back(unit);
		else if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE && !IsUnitInsideHoldArea(*unit))
			units.push_back(unit);
		else if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE && !myTargetCircles.empty())
			platoon.FaceSquadTowards(locPoint(locCentre(myTargetCircles.front())), unit);
	}
	if (units.empty())
		return;
	std::vector<QC_Vector3f> positions;
	if (myHasAreaFlag)
	{
		const std::vector<QC_Vector2f> candidates = PrivSearchCandidates(myUseSpreadOutPositions, myUseHeightAdv);
		const PL_CAI_PositionSetup::Rule* found = FindPositionSetup(2, 0, 0);
		// The rule is copied because flanking changes its first pair; the rule that
		// FindPositionSetup returned stays as it is. A missing rule leaves an empty copy, and the
		// search is then not run.
		PL_CAI_PositionSetup::Rule setup = found ? *found : PL_CAI_PositionSetup::Rule();
		bool foundFlag = false;
		QC_Vector2f blocked;
		if (PrivIsLine())
		{
			if (myUseFlanking && !setup.myPairs.empty())
				setup.myPairs[0].first = 0;
			// The search is centred on the first target circle when there is one, so the places
			// are measured from what is to be fought rather than from the line.
			const QC_Vector2f centre = !myTargetCircles.empty() ? locCentre(myTargetCircles.front()) : myStripes.front().myCentre;
			blocked = centre;
			foundFlag = found && PrivSearch(units, &candidates, setup, locPoint(centre), 250.0f, myStripeWidth, nullptr, positions);
		}
		else
		{
			const QC_Vector2f reference = !myTargetCircles.empty() ? locCentre(myTargetCircles.front()) : locCentre(myZone);
			blocked = reference;
			const QC_Vector3f referencePoint = locPoint(reference);
			foundFlag = found && PrivSearch(units, &candidates, setup, locPoint(locCentre(myZone)), 250.0f, myZone.myRadius, &referencePoint, positions);
		}
		if (!foundFlag)
		{
			// After a failed search the point is blocked: enemies close to it no longer count as
			// threats. The units keep their present orders.
			locBlock(myBlockedPoints, blocked);
			return;
		}
	}
	else
	{
		const PL_CAI_PositionSetup::Rule* setup = FindPositionSetup(2, 0, 2);
		if (myTargetCircles.empty() || !setup)
			return;
		const PL_CAI_Simple_Zone& first = myTargetCircles.front();
		// The near radius is half of the circle's, for example 30 for a radius of 60. A failure
		// here blocks no point, unlike the search in an area.
		if (!PrivSearch(units, nullptr, *setup, locPoint(locCentre(first)), 200.0f, 0.5f * first.myRadius, nullptr, positions))
			return;
	}
	PrivSendUnits(units, positions);
}

void PL_CAI_Platoon_State_Hold_Area_SP::UpdateExecuteStateSP()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	std::vector<PL_CAI_GameUnit*> threats;
	threats.reserve(20);
	// The threats are collected before any squad is stopped, so the orders given below do not
	// affect which enemies are found.
	CollectAreaThreats(threats);
	if (!myHoldFlag)
	{
		if (const PL_CAI_InfluenceMapView* view = platoon.GetInfluenceMap())
		{
			for (const PL_CAI_GameUnit* unit : platoon.myUnitsToCommand)
			{
				// A moving unit is entered at its destination and an idle one where it stands.
				// Units on other orders add no circle.
				if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING)
					AddFrameCircle(*view, PL_CAI_Type::TARGET_GROUND, unit->myDestination, 4.0f);
				else if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE)
					AddFrameCircle(*view, PL_CAI_Type::TARGET_GROUND, Unit::Position(*unit), 4.0f);
			}
		}
		if (!myTargetCircles.empty() && myCommanderData)
		{
			std::vector<PL_CAI_GameUnit*> strays;
			for (PL_CAI_GameUnit* unit : platoon.myUnitsToCommand)
			{
				if (unit->myCurrentOrder != PL_CAI_BaseUnit::ORDER_ATTACKING)
					continue;
				const PL_CAI_GameUnit* target = Unit::FindAnyUnit(*myCommanderData, unit->myTargetId);
				const PL_CAI_Type* type = Unit::Type(*unit);
				const s32 targetClass = target ? locTargetClass(*target) : -1;
				// The class is -1 when the target can't be found, and the range test keeps that
				// value from indexing the flags.
				const bool hittableFlag = type && targetClass >= 0 && targetClass < PL_CAI_Type::NUM_TARGET_CLASSES && type->myCanHitClassFlags[targetClass];
				const bool insideFlag = target && std::any_of(myTargetCircles.begin(), myTargetCircles.end(), [&](const PL_CAI_Simple_Zone& aCircle) {
					return locDistance(locXZ(Unit::Position(*target)), locCentre(aCircle)) < aCircle.myRadius;
				});
				// An attack goes on only while its target is known, can be hit by this unit and
				// stands within a target circle. Otherwise the whole squad is stopped, not just
				// the unit.
				if (!target || !hittableFlag || !insideFlag)
					strays.push_back(unit);
			}
			PrivStopSquads(strays);
		}
	}
	else
		PrivStopSquads(platoon.myUnitsToCommand);
	if (!threats.empty())
		EngageThreats(platoon.myUnitsToCommand, threats);
	else if (myHasAreaFlag)
		UpdateMovingStateSP();
}

// Works in two ways. With target circles it reports each hittable enemy inside one of them.
// Without circles it reports at most one enemy, the first near enough to the area, and visible
// enemies come before remembered ones. In both cases an enemy near a blocked point is left out.
void PL_CAI_Platoon_State_Hold_Area_SP::CollectAreaThreats(std::vector<PL_CAI_GameUnit*>& anOut) const
{
	if (!myCommanderData)
		return;
	std::vector<PL_CAI_GameUnit*> candidates;
	for (const std::vector<PL_CAI_GameUnit*>* list : { &myCommanderData->myVisibleEnemies, &myCommanderData->myRememberedEnemies })
	{
		for (PL_CAI_GameUnit* enemy : *list)
		{
			const QC_Vector2f p = locXZ(Unit::Position(*enemy));
			if (!locNearBlocked(myBlockedPoints, p) && myPlatoon->AnyUnitCanHit(locTargetClass(*enemy)))
				candidates.push_back(enemy);
		}
	}
	if (myTargetCircles.empty())
	{
		const bool lineFlag = PrivIsLine();
		if (lineFlag && myStripes.empty())
			return;
		const QC_Vector2f centre = lineFlag ? myStripes.front().myCentre : locCentre(myZone);
		const f32 edge = lineFlag ? myStripeWidth : myZone.myRadius;
		const f32 range = myPlatoon->GetShortestRange();
		for (PL_CAI_GameUnit* enemy : candidates)
		{
			// The distance is taken from the area's edge: with radius 50 and a shortest range of
			// 100, an enemy 130 from the centre gives 80, which is below 90 and a threat, while
			// one at 145 gives 95 and is not.
			if (locDistance(locXZ(Unit::Position(*enemy)), centre) - edge < range - 10.0f)
			{
				anOut.push_back(enemy);
				return;
			}
		}
		return;
	}
	for (PL_CAI_GameUnit* enemy : candidates)
	{
		const QC_Vector2f p = locXZ(Unit::Position(*enemy));
		if (std::any_of(myTargetCircles.begin(), myTargetCircles.end(),
				[&](const PL_CAI_Simple_Zone& aCircle) { return locDistance(p, locCentre(aCircle)) < aCircle.myRadius; }))
			anOut.push_back(enemy);
	}
}

// Removes from someUnits those that have a shot at a threat from where they stand or are heading,
// so the caller is left with the units that need a new place. The first suitable threat in list
// order is taken, not the nearest.
void PL_CAI_Platoon_State_Hold_Area_SP::AttackEnemiesInRange(const std::vector<PL_CAI_GameUnit*>& someThreats, std::vector<PL_CAI_GameUnit*>& someUnits)
{
	PLCO_IGame* game = myGameWrapper ? myGameWrapper->GetGame() : nullptr;
	for (size_t u = someUnits.size(); u-- > 0;)
	{
		PL_CAI_GameUnit& unit = *someUnits[u];
		const bool movingFlag = unit.myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING;
		const QC_Vector3f from = movingFlag ? unit.myDestination : Unit::Position(unit);
		const PL_CAI_Type* type = Unit::Type(unit);
		const f32 maxRange = type ? type->GetMaxRange() : 0.0f;
		const f32 minRange = type ? type->GetMinRange() : 0.0f;
		for (PL_CAI_GameUnit* threat : someThreats)
		{
			const QC_Vector3f to = Unit::Position(*threat);
			const f32 m = locDistance(locXZ(from), locXZ(to));
			// Both range bounds are exclusive: with ranges 20 and 100, threats at exactly 20 or
			// 100 are passed over. The line of sight runs from 1.5 above one point to 1.5 above
			// the other. Without a game no unit qualifies.
			if (maxRange <= m || minRange >= m || !game || !game->LosTestForAI(from.x, from.y + 1.5f, from.z, to.x, to.y + 1.5f, to.z, -1, -1))
				continue;
			// A moving unit gets no attack order, as its destination already offers the shot; it
			// is only taken off the list and travels on.
			if (!movingFlag)
				unit.AttackOrder(*threat, true);
			// The last unit fills the gap. As the loop runs backwards, that unit has been looked
			// at already: with three units and u at 1, unit 2 moves to slot 1 and the loop goes on
			// with 0.
			someUnits[u] = someUnits.back();
			someUnits.pop_back();
			break;
		}
	}
}

// Moves units to places from which they can fight the chosen target, or attacks it directly when
// no places are found. When no target can be chosen, units outside the area are brought back to it
// instead.
void PL_CAI_Platoon_State_Hold_Area_SP::EngageThreats(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<PL_CAI_GameUnit*>& someThreats)
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	const PL_CAI_GameUnit* lead = GetLeadUnit();
	PL_CAI_GameUnit* target = lead ? ChooseTarget(someThreats, *lead) : nullptr;
	const bool lineFlag = PrivIsLine();
	// For a circular zone, places outside it are refused during the searches below. The flag is
	// cleared at the end, so a return added in between would leave later searches restricted.
	myRestrictionFlag = !lineFlag && myHasAreaFlag;
	std::vector<PL_CAI_GameUnit*> units;
	std::vector<QC_Vector3f> positions;
	if (target)
	{
		std::vector<PL_CAI_GameUnit*> inRange;
		for (PL_CAI_GameUnit* unit : someUnits)
		{
			const bool insideFlag = IsUnitInsideHoldArea(*unit);
			if (myHoldFlag || !insideFlag)
				units.push_back(unit);
			else if (unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE || unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING)
				inRange.push_back(unit);
		}
		if (!myHoldFlag)
		{
			AttackEnemiesInRange(someThreats, inRange);
			// Units inside the area without a shot join those outside it. Units inside that are
			// already attacking are in neither list and go on.
			units.insert(units.end(), inRange.begin(), inRange.end());
		}
		if (!units.empty())
		{
			const QC_Vector3f targetPosition = Unit::Position(*target);
			const PL_CAI_Type* targetType = Unit::Type(*target);
			const f32 far = targetType ? targetType->GetMaxRange() : 0.0f;
			const bool insideZoneFlag = !myHasAreaFlag || locDistance(locXZ(targetPosition), locCentre(myZone)) < myZone.myRadius;
			bool foundFlag = false;
			bool blockFlag = true;
			if (lineFlag)
			{
				const std::vector<QC_Vector2f> candidates = PrivSearchCandidates(myUseSpreadOutPositions, myUseHeightAdv);
				const PL_CAI_PositionSetup::Rule* found = FindPositionSetup(2, 0, 0);
				PL_CAI_PositionSetup::Rule setup = found ? *found : PL_CAI_PositionSetup::Rule();
				if (myUseFlanking && !setup.myPairs.empty())
					setup.myPairs[0].first = 0;
				foundFlag = found && PrivSearch(units, &candidates, setup, targetPosition, far, myStripeWidth, nullptr, positions);
			}
			else if (insideZoneFlag)
			{
				// A target inside the zone is surrounded directly, and a failure does not block
				// its position; otherwise an enemy within the zone itself would stop counting as a
				// threat.
				blockFlag = false;
				const PL_CAI_PositionSetup::Rule* setup = FindPositionSetup(2, 0, 2);
				foundFlag = setup && PrivSearch(units, nullptr, *setup, targetPosition, far, 15.0f, nullptr, positions);
			}
			else
			{
				const std::vector<QC_Vector2f> candidates = PrivSearchCandidates(myUseSpreadOutPositions, myUseHeightAdv);
				const PL_CAI_PositionSetup::Rule* setup = FindPositionSetup(2, 0, 0);
				// The target lies outside, so the search stays centred on the zone and the target
				// is only the reference point.
				foundFlag = setup &&
					PrivSearch(units, &candidates, *setup, locPoint(locCentre(myZone)), far, myZone.myRadius, &targetPosition, positions);
			}
			if (!foundFlag)
			{
				// Blocking keeps the same hopeless search from being repeated for this enemy; the
				// units still attack it now.
				if (blockFlag)
					locBlock(myBlockedPoints, locXZ(targetPosition));
				for (PL_CAI_GameUnit* unit : units)
					unit->AttackOrder(*target, true);
			}
			else
			{
				std::vector<QC_Vector3f> found;
				// Entries without a place are dropped, which breaks the pairing with units by
				// index, so the remaining places are distributed anew.
				for (const QC_Vector3f& p : positions)
					if (p.x != -1.0f || p.z != -1.0f)
						found.push_back(p);
				PrivSendUnits(units, platoon.DistributeUnitsToPoints(found, units));
			}
		}
	}
	else
	{
		for (PL_CAI_GameUnit* unit : someUnits)
		{
			if (myHoldFlag || !IsUnitInsideHoldArea(*unit))
				units.push_back(unit);
		}
		const PL_CAI_PositionSetup::Rule* setup = FindPositionSetup(2, 0, 0);
		if (!units.empty() && setup)
		{
			QC_Vector2f centre;
			f32 far = 0.0f;
			f32 near = 0.0f;
			bool searchFlag = true;
			if (myHasAreaFlag && lineFlag)
			{
				centre = myStripes.empty() ? locNone : myStripes.front().myCentre;
				far = std::max(myStripeWidth, 100.0f);
				near = myStripeWidth;
				searchFlag = !myStripes.empty();
			}
			else if (myHasAreaFlag)
			{
				centre = locCentre(myZone);
				far = std::max(myZone.myRadius, 100.0f);
				near = myZone.myRadius;
			}
			else if (!myTargetCircles.empty())
			{
				centre = locCentre(myTargetCircles.front());
				far = std::max(myTargetCircles.front().myRadius, 100.0f);
				near = 15.0f;
			}
			else
				searchFlag = false;
			if (searchFlag && PrivSearch(units, nullptr, *setup, locPoint(centre), far, near, nullptr, positions))
				PrivSendUnits(units, positions);
		}
	}
	// The restriction ends here, because the moving step and the retreat use the same member and
	// choose their places without it.
	myRestrictionFlag = false;
	if (!myTargetCircles.empty() && myGameWrapper && myGameWrapper->GetGame())
		PrivSetFireBehaviour(units);
}
