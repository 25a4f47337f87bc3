// The zone missions' fighting core: at which sub-area of a zone the platoon
// fights and how it places, arms and spreads its units there
// (EngageEnemyGroup), and how it holds a zone of its own (DefendGroupArea).
//
// Both sort the enemies the bot's team knows (the units of the commander's
// enemy groups) by sub-area once per call: near a sub-area, approaching the
// one nearest to them (distances in x and z), or neither. A zone may have
// any number of sub-areas; the per-sub-area lists grow with it and are gone
// when the call returns. A position search that finds nothing leaves the
// units concerned with the orders they had.
#include "PL_CAI_Platoon_State.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonStateHelpers.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_PositionSetup.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// Unit categories 0 infantry, 1 vehicles, 2 tanks, 3 copters, 4 misc,
	// 5 deep water, 6 non-targetable.
	constexpr s32 locCategoryCount = 7;
	constexpr s32 locInfantry = 0;
	constexpr s32 locTanks = 2;
	// Target keys of the position set-ups: an area or sub-area, tanks,
	// infantry.
	constexpr s32 locAreaKey = 5;
	constexpr s32 locTankKey = 2;
	constexpr s32 locInfantryKey = 3;
	constexpr f32 locNearMargin = 5.0f;
	constexpr f32 locEngageApproach = 100.0f;
	constexpr f32 locDefendApproach = 150.0f;
	constexpr f32 locStrengthMargin = 20.0f;
	constexpr f32 locAreaFarRadius = 100.0f;
	constexpr f32 locFocusNearRadius = 30.0f;
	constexpr f32 locNoNearest = 100000.0f;
	constexpr f32 locNoStrength = 1e14f;
	constexpr f32 locWatchReach = 2000.0f;
	constexpr f32 locDefenderReach = 1000000.0f;
	constexpr f32 locDefendNoDistance = 2000.0f;
	constexpr f32 locAnswerNearMinimum = 20.0f;
	constexpr f32 locAnswerNearMaximum = 40.0f;

	using UnitList = std::vector<PL_CAI_GameUnit*>;
	using CategoryLists = std::array<UnitList, locCategoryCount>;

	// What one call knows of one sub-area.
	struct SubArea
	{
		UnitList myFortificationUnits;
		UnitList myNear;
		UnitList myApproaching;
		f32 myStrength = 0.0f;
		f32 myNearestDistance = locDefendNoDistance;
		bool myActiveFlag = false;
		bool myStrongFlag = false;
		bool myThreatenedFlag = false;
	};

	bool locUnset(const QC_Vector3f& aPosition)
	{
		return aPosition.x == -1.0f && aPosition.z == -1.0f;
	}

	// The near radius of a place around a sub-area: radius - 5, at least 5.
	f32 locInnerRadius(const PL_CAI_PerimeterPoint& anArea)
	{
		const f32 inner = anArea.myRadius - locNearMargin;
		return inner > locNearMargin ? inner : locNearMargin;
	}

	s32 locZoneCategory(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myMetaCategory : -1;
	}

	bool locIsFree(const PL_CAI_GameUnit& aUnit)
	{
		return Unit::FortificationId(aUnit) == -1;
	}

	// The units of the commander's enemy groups (the step's list entries,
	// which the state orders against but never changes), the bound ones too
	// unless aFreeOnlyFlag.
	UnitList locCollectEnemies(const PL_CAI_CommanderAI_Data& aData, bool aFreeOnlyFlag)
	{
		UnitList enemies;
		for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : aData.myEnemyGroups)
		{
			for (const PL_CAI_GameUnit* unit : group->GetUnits())
			{
				if (unit && (!aFreeOnlyFlag || locIsFree(*unit)))
					enemies.push_back(const_cast<PL_CAI_GameUnit*>(unit));
			}
		}
		return enemies;
	}

	// The first sub-area whose centre lies within its radius + aMargin of
	// the point; -1 for none.
	s32 locAreaHolding(const std::vector<PL_CAI_PerimeterPoint>& someAreas, const QC_Vector3f& aPoint, f32 aMargin)
	{
		for (size_t i = 0; i < someAreas.size(); ++i)
		{
			if (PL_CAI_Distance2D(aPoint, someAreas[i].myPosition) <= someAreas[i].myRadius + aMargin)
				return s32(i);
		}
		return -1;
	}

	// The sub-area nearest the point (the first on a tie) and its distance.
	s32 locNearestArea(const std::vector<PL_CAI_PerimeterPoint>& someAreas, const QC_Vector3f& aPoint, f32& aDistance)
	{
		s32 nearest = -1;
		aDistance = locNoNearest;
		for (size_t i = 0; i < someAreas.size(); ++i)
		{
			const f32 d = PL_CAI_Distance2D(aPoint, someAreas[i].myPosition);
			if (d < aDistance)
			{
				aDistance = d;
				nearest = s32(i);
			}
		}
		return nearest;
	}

	// The units by category; units of another category are in no list.
	CategoryLists locSplitByCategory(const UnitList& someUnits)
	{
		CategoryLists lists;
		for (PL_CAI_GameUnit* unit : someUnits)
		{
			const s32 category = unit ? locZoneCategory(*unit) : -1;
			if (category >= 0 && category < locCategoryCount)
				lists[size_t(category)].push_back(unit);
		}
		return lists;
	}

	// Takes out of someUnits the unit nearest the point, nearer than aReach;
	// null for none.
	PL_CAI_GameUnit* locTakeNearest(UnitList& someUnits, const QC_Vector3f& aPoint, f32 aReach)
	{
		size_t best = someUnits.size();
		f32 bestDistance = aReach;
		for (size_t k = 0; k < someUnits.size(); ++k)
		{
			const f32 d = PL_CAI_Distance2D(Unit::Position(*someUnits[k]), aPoint);
			if (d < bestDistance)
			{
				bestDistance = d;
				best = k;
			}
		}
		if (best == someUnits.size())
			return nullptr;
		PL_CAI_GameUnit* unit = someUnits[best];
		someUnits.erase(someUnits.begin() + std::ptrdiff_t(best));
		return unit;
	}

	s32 locOwnTeam(const PL_CAI_GameWrapper* aWrapper)
	{
		return aWrapper && aWrapper->GetPlayer() ? aWrapper->GetOwnTeam() : -1;
	}

	// The chosen sub-areas share the commanded units out (DistributeUnits,
	// then the assignment memory): per chosen sub-area its units. aRestored
	// tells whether remembered assignments were put back.
	std::vector<UnitList> locShareOut(PL_CAI_Platoon_State& aState, const std::vector<PL_CAI_PerimeterPoint>& someAreas,
		const std::vector<size_t>& someChosen, bool& aRestoredFlag)
	{
		const UnitList& commanded = aState.myPlatoon->myUnitsToCommand;
		std::vector<QC_Vector3f> centres;
		std::vector<s32> ids;
		for (size_t i : someChosen)
		{
			centres.push_back(someAreas[i].myPosition);
			ids.push_back(someAreas[i].myId);
		}
		std::vector<s32> given = aState.myPlatoon->DistributeUnits(centres, commanded);
		aRestoredFlag = aState.StabiliseAssignments(ids, commanded, given);
		std::vector<UnitList> shares(someChosen.size());
		for (size_t u = 0; u < commanded.size() && u < given.size(); ++u)
		{
			if (commanded[u] && given[u] >= 0 && size_t(given[u]) < shares.size())
				shares[size_t(given[u])].push_back(commanded[u]);
		}
		return shares;
	}

	// Engaging with no sub-area to fight at: the units spread over the
	// chosen sub-areas, each category in its own places (band 0 singles
	// when the assignments were just restored).
	void locEngageSpread(PL_CAI_Platoon_State& aState, const std::vector<PL_CAI_PerimeterPoint>& someAreas, const std::vector<size_t>& someChosen)
	{
		PL_CAI_Platoon& platoon = *aState.myPlatoon;
		bool restoredFlag = false;
		const std::vector<UnitList> shares = locShareOut(aState, someAreas, someChosen, restoredFlag);
		const s32 kind = platoon.myMission.myMissionType == PL_CAI_Platoon::MISSION_DEFEND ? PL_CAI_PlatoonPositions::KIND_DEFENSIVE
																						   : PL_CAI_PlatoonPositions::KIND_OFFENSIVE;
		for (size_t c = 0; c < someChosen.size(); ++c)
		{
			const PL_CAI_PerimeterPoint& area = someAreas[someChosen[c]];
			const CategoryLists categories = locSplitByCategory(shares[c]);
			for (s32 category = 0; category < locCategoryCount; ++category)
			{
				const UnitList& units = categories[size_t(category)];
				const PL_CAI_PositionSetup::Rule* found = units.empty() ? nullptr : aState.FindPositionSetup(category, kind, locAreaKey);
				if (!found)
					continue;
				PL_CAI_PositionSetup::Rule setup = *found;
				if (restoredFlag)
					setup.myPairs = { { 1, 0 } };
				const std::vector<QC_Vector3f> places =
					aState.GetPositionsForUnits(units, setup, area.myPosition, locAreaFarRadius, locInnerRadius(area), nullptr);
				for (size_t u = 0; u < units.size() && u < places.size(); ++u)
				{
					if (locUnset(places[u]))
						continue;
					const QC_Vector3f place(places[u].x, 0.0f, places[u].z);
					if (category == locInfantry)
						platoon.MoveUnitTo(units[u], place);
					else
						platoon.MoveUnit(place, units[u], false);
				}
			}
		}
		aState.myTargetUnit = nullptr;
		aState.myTargetUnitId = -1;
	}

	// What the fight at one sub-area needs of the call's sorting.
	struct Fight
	{
		const PL_CAI_PerimeterPoint* myArea = nullptr;
		const SubArea* myLists = nullptr;
		s32 myIndex = -1;
		// The sub-area is the one the state kept from its last call.
		bool myKeptFlag = false;
	};

	// The units attack what is at the sub-area, or face it; attackers
	// leave their category list.
	void locEngageAttacks(PL_CAI_Platoon_State& aState, const Fight& aFight, CategoryLists& someCategories, bool aSinglePlayerFlag)
	{
		const SubArea& lists = *aFight.myLists;
		const QC_Vector3f& centre = aFight.myArea->myPosition;
		const s32 targetBefore = aState.myTargetUnitId;
		const QC_Vector3f point = lists.myNear.empty() ? aState.ChooseTargetFromLists(centre, lists.myApproaching, lists.myFortificationUnits)
													   : aState.ChooseTargetFromLists(centre, lists.myNear, lists.myFortificationUnits);
		const UnitList& enemies = lists.myNear.empty() ? lists.myApproaching : lists.myNear;
		for (UnitList& units : someCategories)
		{
			if (units.empty())
				continue;
			if (!aSinglePlayerFlag)
			{
				if (!enemies.empty())
					aState.OrderAttacks(units, enemies, centre, 1);
				else
					aState.FaceTowardsPoint(point, units);
			}
			else if (!aState.myTargetUnit)
				aState.FaceTowardsPoint(point, units);
			else if (aState.myTargetUnitId == targetBefore)
				aState.AttackTargetInRange(*aState.myTargetUnit, units);
		}
	}

	// The units left take places by category: around the focus enemy when
	// there is one, else in the sub-area.
	void locEngagePlaces(PL_CAI_Platoon_State& aState, const Fight& aFight, const CategoryLists& someCategories, const PL_CAI_GameUnit* aFocus)
	{
		const SubArea& lists = *aFight.myLists;
		QC_Vector3f centre = aFight.myArea->myPosition;
		f32 farRadius = locAreaFarRadius;
		f32 nearRadius = locInnerRadius(*aFight.myArea);
		s32 targetKey = aState.myTargetSubAreaIndex >= 0 && (!lists.myNear.empty() || !lists.myFortificationUnits.empty()) ? locTankKey : locAreaKey;
		if (aFocus)
		{
			const PL_CAI_Type* type = Unit::Type(*aFocus);
			centre = Unit::Position(*aFocus);
			farRadius = type ? type->GetMaxRange() : 0.0f;
			nearRadius = locFocusNearRadius;
			targetKey = PL_CAI_PlatoonStateHelpers::GetPositioningKey(locZoneCategory(*aFocus));
		}
		for (s32 category = 0; category < locCategoryCount; ++category)
		{
			const UnitList& units = someCategories[size_t(category)];
			const PL_CAI_PositionSetup::Rule* setup =
				units.empty() ? nullptr : aState.FindPositionSetup(category, PL_CAI_PlatoonPositions::KIND_OFFENSIVE, targetKey);
			if (!setup)
				continue;
			std::vector<QC_Vector3f> places = aState.GetPositionsForUnits(units, *setup, centre, farRadius, nearRadius, nullptr);
			aState.GiveOutPositions(units, places, false);
		}
	}

	// Single units watch the other sub-areas the bot holds or stands in.
	void locEngageWatch(PL_CAI_Platoon_State& aState, const std::vector<PL_CAI_PerimeterPoint>& someAreas, size_t aTarget, s32 anOwnTeam)
	{
		PL_CAI_Platoon& platoon = *aState.myPlatoon;
		const UnitList& commanded = platoon.myUnitsToCommand;
		std::vector<size_t> watched;
		for (size_t i = 0; i < someAreas.size(); ++i)
		{
			if (i == aTarget)
				continue;
			const PL_CAI_PerimeterPoint& area = someAreas[i];
			const bool standsIn = std::any_of(commanded.begin(), commanded.end(), [&area](const PL_CAI_GameUnit* aUnit) {
				return aUnit && PL_CAI_Distance2D(Unit::Position(*aUnit), area.myPosition) <= area.myRadius - locNearMargin;
			});
			if (area.myOwnerTeam == anOwnTeam || standsIn)
				watched.push_back(i);
		}
		if (watched.empty())
			return;
		UnitList pool;
		for (PL_CAI_GameUnit* unit : commanded)
			if (unit)
				pool.push_back(unit);
		std::vector<PL_CAI_GameUnit*> watchers;
		for (size_t i : watched)
			watchers.push_back(locTakeNearest(pool, someAreas[i].myPosition, locWatchReach));
		for (size_t w = 0; w < watched.size(); ++w)
		{
			const PL_CAI_PositionSetup::Rule* setup =
				watchers[w] ? aState.FindPositionSetup(locTanks, PL_CAI_PlatoonPositions::KIND_DEFENSIVE, locAreaKey) : nullptr;
			if (!setup)
				continue;
			const PL_CAI_PerimeterPoint& area = someAreas[watched[w]];
			const std::vector<QC_Vector3f> places =
				aState.GetPositionsForUnits({ watchers[w] }, *setup, area.myPosition, locAreaFarRadius, locInnerRadius(area), nullptr);
			if (!places.empty() && !locUnset(places[0]))
				platoon.MoveUnit(QC_Vector3f(places[0].x, 0.0f, places[0].z), watchers[w], false);
		}
	}

	// The fight at the chosen sub-area.
	void locEngageFight(PL_CAI_Platoon_State& aState, const std::vector<PL_CAI_PerimeterPoint>& someAreas, const Fight& aFight,
		CategoryLists& someCategories, s32 anOwnTeam)
	{
		const PL_CAI_CommanderAI_Data& data = *aState.myCommanderData;
		const SubArea& lists = *aFight.myLists;
		aState.myAssignments.clear();
		aState.myRememberedPlaces.clear();
		const s32 stance = data.myParameters.myAIScriptStance;
		const bool holdFireFlag = stance == 0 && !lists.myNear.empty() && !aState.myNearEnemiesFlag;
		const bool enemiesFlag = !lists.myNear.empty() || !lists.myFortificationUnits.empty() || !lists.myApproaching.empty();
		if (aFight.myKeptFlag && !holdFireFlag && (lists.myActiveFlag || lists.myStrongFlag) && enemiesFlag)
			locEngageAttacks(aState, aFight, someCategories, data.GetSetup().mySinglePlayerFlag);

		PL_CAI_GameUnit* focus = aState.myTargetUnit;
		if (!focus && !lists.myFortificationUnits.empty())
			focus = lists.myFortificationUnits.front();
		if (!focus && !lists.myNear.empty())
			focus = lists.myNear.front();
		locEngagePlaces(aState, aFight, someCategories, focus);
		if (stance == 0)
			locEngageWatch(aState, someAreas, size_t(aFight.myIndex), anOwnTeam);

		aState.myTargetSubAreaIndex = aFight.myIndex;
		aState.myTargetUnit = focus;
		aState.myTargetUnitId = focus ? Unit::Id(*focus) : -1;
	}
}

void PL_CAI_Platoon_State::EngageEnemyGroup(const PL_CAI_Zone& aZone)
{
	const std::vector<PL_CAI_PerimeterPoint>& areas = aZone.myPerimeterPoints;
	if (areas.empty() || !myCommanderData || !myPlatoon)
		return;
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const size_t count = areas.size();
	std::vector<SubArea> lists(count);

	// The enemies by sub-area: bound ones count only through the
	// fortifications of their sub-area.
	for (size_t i = 0; i < count; ++i)
		data.GetEnemyFortificationsInSet(lists[i].myFortificationUnits, areas[i].myFortificationIds);
	const UnitList free = locCollectEnemies(data, true);
	const f32 approachLimit = areas[0].myRadius + locEngageApproach;
	for (size_t k = free.size(); k-- > 0;)
	{
		const QC_Vector3f at = Unit::Position(*free[k]);
		const s32 holding = locAreaHolding(areas, at, locNearMargin);
		if (holding >= 0)
		{
			lists[size_t(holding)].myNear.push_back(free[k]);
			continue;
		}
		f32 distance = 0.0f;
		const s32 nearest = locNearestArea(areas, at, distance);
		if (nearest >= 0 && distance < approachLimit)
			lists[size_t(nearest)].myApproaching.push_back(free[k]);
	}

	const s32 ownTeam = locOwnTeam(myGameWrapper ? myGameWrapper : data.GetSetup().myWrapper);
	for (size_t i = 0; i < count; ++i)
	{
		SubArea& area = lists[i];
		const s32 owner = areas[i].myOwnerTeam;
		area.myActiveFlag = (owner != 0 && owner != ownTeam) || !area.myFortificationUnits.empty() || !area.myNear.empty();
		area.myStrength = data.EnemyUnitStrengthNear(areas[i].myRadius + locStrengthMargin, areas[i].myPosition.x, areas[i].myPosition.z);
		area.myStrongFlag = area.myStrength > 1.0f;
	}
	CategoryLists categories = locSplitByCategory(myPlatoon->myUnitsToCommand);

	// The sub-area to fight at: the one of the last call while it is
	// active, else the weakest candidate (the nearest for a break mission).
	const s32 missionType = myPlatoon->myMission.myMissionType;
	const bool tugOfWarCaptureFlag = data.GetGameMode() == PL_CAI_PositionSetup::MODE_TUG_OF_WAR && missionType == PL_CAI_Platoon::MISSION_CAPTURE;
	s32 target = -1;
	bool keptFlag = false;
	if (myTargetSubAreaIndex >= 0 && size_t(myTargetSubAreaIndex) < count && lists[size_t(myTargetSubAreaIndex)].myActiveFlag)
	{
		target = myTargetSubAreaIndex;
		keptFlag = true;
	}
	else
		myTargetSubAreaIndex = -1;
	std::vector<size_t> candidates;
	for (size_t i = 0; i < count; ++i)
	{
		if (lists[i].myActiveFlag || tugOfWarCaptureFlag)
			candidates.push_back(i);
	}
	if (!keptFlag && !candidates.empty())
	{
		if (missionType != PL_CAI_Platoon::MISSION_BREAK)
		{
			f32 lowest = locNoStrength;
			for (size_t i : candidates)
			{
				if (lists[i].myStrength < lowest)
				{
					lowest = lists[i].myStrength;
					target = s32(i);
				}
			}
		}
		if (target < 0)
		{
			std::vector<const PL_CAI_PerimeterPoint*> choices;
			for (size_t i : candidates)
				choices.push_back(&areas[i]);
			const s32 nearest = myPlatoon->FindNearestAreaForUnits(choices);
			target = nearest >= 0 ? s32(candidates[size_t(nearest)]) : -1;
		}
	}

	// A target unit the team no longer sees is dropped.
	if (myTargetUnitId != -1)
	{
		const PL_CAI_GameUnit* known = Unit::FindEnemyUnit(data, myTargetUnitId);
		if (!known || !Unit::IsVisible(*known))
		{
			myTargetUnit = nullptr;
			myTargetUnitId = -1;
		}
	}

	if (tugOfWarCaptureFlag || candidates.empty())
	{
		// No sub-area to fight at (or a "TugOfWar" capture, which holds
		// every sub-area): a backup platoon spreads over the sub-areas
		// without fortification units nobody else covers, the others (and
		// a backup that finds none) over the quiet sub-areas.
		std::vector<size_t> spread = candidates;
		if (candidates.empty() && missionType == PL_CAI_Platoon::MISSION_BACKUP)
		{
			for (size_t i = 0; i < count; ++i)
			{
				if (lists[i].myFortificationUnits.empty() &&
					!data.FriendlyCapturerNear(areas[i].myPosition.x, areas[i].myPosition.z, areas[i].myRadius, myPlatoon->GetId()))
					spread.push_back(i);
			}
		}
		if (spread.empty())
		{
			for (size_t i = 0; i < count; ++i)
			{
				if (!lists[i].myActiveFlag)
					spread.push_back(i);
			}
		}
		locEngageSpread(*this, areas, spread);
	}
	else if (target >= 0)
	{
		const Fight fight{ &areas[size_t(target)], &lists[size_t(target)], target, keptFlag };
		locEngageFight(*this, areas, fight, categories, ownTeam);
	}

	if (data.GetSetup().mySinglePlayerFlag)
		myNearEnemiesFlag = target >= 0 && !lists[size_t(target)].myNear.empty();
}

void PL_CAI_Platoon_State::DefendGroupArea(const PL_CAI_Zone& aZone)
{
	const std::vector<PL_CAI_PerimeterPoint>& areas = aZone.myPerimeterPoints;
	if (areas.empty() || !myCommanderData || !myPlatoon)
		return;
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const size_t count = areas.size();
	std::vector<SubArea> lists(count);

	// Every enemy the team knows: inside a sub-area it is near (a bound
	// one is left to the fortifications), elsewhere it approaches the
	// sub-area nearest to it and measures how close the threat is.
	const UnitList enemies = locCollectEnemies(data, false);
	const f32 approachLimit = areas[0].myRadius + locDefendApproach;
	for (size_t k = enemies.size(); k-- > 0;)
	{
		const QC_Vector3f at = Unit::Position(*enemies[k]);
		const s32 inside = locAreaHolding(areas, at, -locNearMargin);
		if (inside >= 0)
		{
			if (locIsFree(*enemies[k]))
				lists[size_t(inside)].myNear.push_back(enemies[k]);
			continue;
		}
		f32 distance = 0.0f;
		const s32 nearest = locNearestArea(areas, at, distance);
		if (nearest < 0)
			continue;
		SubArea& area = lists[size_t(nearest)];
		area.myNearestDistance = std::min(area.myNearestDistance, distance);
		if (distance < approachLimit)
			area.myApproaching.push_back(enemies[k]);
	}
	bool unmannedFlag = false;
	bool threatFlag = false;
	for (size_t i = 0; i < count; ++i)
	{
		data.GetFortificationsInSet(lists[i].myFortificationUnits, areas[i].myFortificationIds);
		unmannedFlag = unmannedFlag || lists[i].myFortificationUnits.empty();
		lists[i].myThreatenedFlag = lists[i].myNearestDistance < areas[i].myRadius + locDefendApproach;
		threatFlag = threatFlag || lists[i].myThreatenedFlag;
	}

	const UnitList& commanded = myPlatoon->myUnitsToCommand;
	if (threatFlag)
	{
		// Each sub-area without fortification units gets the nearest unit,
		// the rest answer the strongest capturer near the zone.
		UnitList pool;
		for (PL_CAI_GameUnit* unit : commanded)
			if (unit)
				pool.push_back(unit);
		for (size_t i = 0; i < count && unmannedFlag; ++i)
		{
			if (!lists[i].myFortificationUnits.empty())
				continue;
			UnitList candidates = pool;
			PL_CAI_GameUnit* unit = locTakeNearest(candidates, areas[i].myPosition, locDefenderReach);
			QC_Vector2f place;
			if (!unit || !GetPositionForUnit(*unit, areas[i].myPosition, areas[i].myRadius, place))
				continue;
			myPlatoon->MoveUnit(QC_Vector3f(place.x, 0.0f, place.y), unit, false);
			pool.erase(std::find(pool.begin(), pool.end(), unit));
		}
		if (pool.empty())
			return;
		PL_CAI_GameUnit* danger = nullptr;
		f32 highest = -1.0f;
		for (const SubArea& area : lists)
		{
			for (const UnitList* list : { &area.myNear, &area.myApproaching })
			{
				for (PL_CAI_GameUnit* enemy : *list)
				{
					const PL_CAI_Type* type = Unit::Type(*enemy);
					const f32 power = Unit::FirePower(*enemy);
					if (type && type->myIsZoneCapturerFlag && myPlatoon->AnyUnitCanHit(type->myTargetClass) && power > highest)
					{
						highest = power;
						danger = enemy;
					}
				}
			}
		}
		if (!danger)
			return;
		const PL_CAI_Type& type = *Unit::Type(*danger);
		const f32 nearRadius =
			!type.GetBestShooter() || type.GetMinRange() < locAnswerNearMinimum ? locAnswerNearMinimum : std::min(type.GetMinRange(), locAnswerNearMaximum);
		const PL_CAI_PositionSetup::Rule* setup = FindPositionSetup(locTanks, PL_CAI_PlatoonPositions::KIND_DEFENSIVE,
			type.myTargetClass == PL_CAI_Type::TARGET_INFANTRY ? locInfantryKey : locTankKey);
		std::vector<QC_Vector2f> places;
		if (!setup || !GetPositionsForUnits(pool, places, *setup, Unit::Position(*danger), type.GetMaxRange(), nearRadius))
			return;
		for (size_t u = 0; u < pool.size() && u < places.size(); ++u)
		{
			if (places[u].x != -1.0f || places[u].y != -1.0f)
				myPlatoon->MoveUnit(QC_Vector3f(places[u].x, 0.0f, places[u].y), pool[u], false);
		}
		return;
	}

	// Holding: the sub-areas whose fortifications lack units (all of them
	// when none does) share the platoon out.
	std::vector<size_t> chosen;
	for (size_t i = 0; i < count; ++i)
	{
		if (lists[i].myFortificationUnits.size() < areas[i].myFortificationIds.size())
			chosen.push_back(i);
	}
	const bool lackingFlag = !chosen.empty();
	if (!lackingFlag)
	{
		for (size_t i = 0; i < count; ++i)
			chosen.push_back(i);
	}
	bool restoredFlag = false;
	const std::vector<UnitList> shares = locShareOut(*this, areas, chosen, restoredFlag);
	const PL_CAI_PositionSetup::Rule setup = MakeSetup(SETUP_DEFENSIVE, lackingFlag || restoredFlag ? 0 : 2);
	for (size_t c = 0; c < chosen.size(); ++c)
	{
		if (shares[c].empty())
			continue;
		const PL_CAI_PerimeterPoint& area = areas[chosen[c]];
		const std::vector<QC_Vector3f> places = GetPositionsForUnits(shares[c], setup, area.myPosition, locAreaFarRadius, locInnerRadius(area), nullptr);
		for (size_t u = 0; u < shares[c].size() && u < places.size(); ++u)
		{
			if (!locUnset(places[u]))
				myPlatoon->MoveUnit(QC_Vector3f(places[u].x, 0.0f, places[u].z), shares[c][u], false);
		}
	}
}
