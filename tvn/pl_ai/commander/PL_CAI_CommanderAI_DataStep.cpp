// The commander data's per-step analysis: what one due AI step turns the
// step's unit and zone lists into before the platoons and the military brain
// run (danger areas, assumed enemies, enemy groups, influence steps, free
// units, perimeter points), the impact prediction of ballistic projectiles
// and the support-weapon records.
#include "PL_CAI_CommanderAI_Data.h"

#include "PLCO_Map.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_Analyser.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Manager.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"
#include "PL_CAI_Zone.h"
#include "PLCO_SupportThing.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace
{
	constexpr f32 locStepGroupSeenWithin = 20.0f;
	constexpr s32 locStepGroupPasses = 4;
	constexpr s32 locStepMaxUnitIndex = 512;
	// Both factors follow from a fall acceleration of about 9.82: 2 / 9.82 = 0.203666 and 1 / 9.82
	// = 0.101833. PredictImpact relies on these and the squared value belonging together, so
	// change all three at once.
	constexpr f32 locImpactTwoOverG = 0.203666f;
	constexpr f32 locImpactOneOverG = 0.101833f;
	constexpr f32 locImpactOneOverGSquared = 0.010369958f;
	constexpr f32 locImpactHeightTolerance = 5.0f;

	f32 locStepNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// The position is held apart from the unit because an assumed enemy is grouped where it was
	// heard, not where the unit really stands.
	struct GroupCandidate
	{
		PL_CAI_GameUnit* myUnit;
		f32 myX;
		f32 myZ;
	};

	// A unit's radius in a group: the smaller of its sight and its weapon's
	// range, 0 without a weapon.
	f32 locGroupRadius(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = PL_CAI_UnitView::Type(aUnit);
		if (!type || !type->myHasShooterFlag)
			return 0.0f;
		return std::min(type->myViewRange, type->GetMaxRange());
	}
}

// The three arrays run in parallel: entry i has its x at 2 * i and its z at 2 * i + 1 in
// myPositions, and its radius and expiry at i. Every change has to touch all of them.
void PL_CAI_DangerSet::Add(f32 anX, f32 aZ, f32 aRadius, f32 anExpiry)
{
	myPositions.push_back(anX);
	myPositions.push_back(aZ);
	myRadii.push_back(aRadius);
	myExpiryTimes.push_back(anExpiry);
}

// Removes by moving the last entry into the gap, so the order of the points is not kept. An entry
// whose expiry equals the current time stays for now.
void PL_CAI_DangerSet::Expire(f32 aNow)
{
	for (size_t i = 0; i < myRadii.size();)
	{
		if (!(myExpiryTimes[i] < aNow))
		{
			++i;
			continue;
		}
		// The index is not advanced after a removal, since the entry moved into slot i has not
		// been tested yet. When i is already the last entry, it is copied onto itself and dropped.
		const size_t last = myRadii.size() - 1;
		myPositions[2 * i] = myPositions[2 * last];
		myPositions[2 * i + 1] = myPositions[2 * last + 1];
		myRadii[i] = myRadii[last];
		myExpiryTimes[i] = myExpiryTimes[last];
		myPositions.resize(2 * last);
		myRadii.pop_back();
		myExpiryTimes.pop_back();
	}
}

void PL_CAI_DangerSet::Clear()
{
	myPositions.clear();
	myRadii.clear();
	myExpiryTimes.clear();
}

// The order of calls carries data forward: assumed enemies are settled before the groups that
// include them, and the perimeter points are rebuilt before the units measure their distances to
// them.
void PL_CAI_CommanderAI_Data::Step()
{
	// The statistics are made once for the match, after the first bots.
	if (const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance))
		myUnitStatistics = bots->GetTypes() ? bots->GetTypes()->GetStatistics() : nullptr;
	PrivExpireDangerSets();
	UpdateTacticalAidWait();
	// Runs until a non-zero average is found and then keeps it for good, whoever holds the zones
	// later. Zones giving 2, 4 and 6 yield 4; with no zones yet the value stays 0 and the next
	// step tries again.
	if (myAverageAPsPerSecond == 0.0f)
	{
		f32 total = 0.0f;
		s32 count = 0;
		for (const std::vector<PL_CAI_Zone*>* list : { &myOwnVictoryLocations, &myEnemyVictoryLocations, &myNeutralVictoryLocations })
		{
			for (const PL_CAI_Zone* zone : *list)
			{
				total += zone->myAPsPerSecond;
				++count;
			}
		}
		if (count > 0)
			myAverageAPsPerSecond = total / f32(count);
	}
	PrivUpdateAssumedEnemies();
	PrivBuildEnemyGroups();
	PrivNoteSpawnerWeapons();

	// The counter runs from 0 up to and including myInfluenceUpdateStep, so a cycle is one step
	// longer than that value. With 10, the refresh falls due when the counter is 5, once in 11
	// steps; the first update forces it regardless.
	++myInfluenceStepCounter;
	if (myInfluenceStepCounter > myInfluenceUpdateStep)
		myInfluenceStepCounter = 0;
	const bool stepBDue = myFirstUpdateFlag || myInfluenceStepCounter == myInfluenceUpdateStep / 2;

	for (const std::unique_ptr<PL_CAI_StepAnalyser>& analyser : myAnalysers)
		analyser->Analyse();
	if (myScoutMap)
		myScoutMap->Decay();
	if (stepBDue)
	{
		RefreshOpponentActivity();
		RebuildInfluenceGrid();
	}
	// Each platoon's per-step analysis: its unit lists against the own
	// units, and the enemies in its range.
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myPlatoons)
		(void)platoon->RefreshUnits();
	PrivRebuildPerimeterPoints();
	// The zone-area list follows the points' owners (own, neutral, enemy),
	// so its order changes when a point changes hands, and the units move:
	// each own unit's distances are measured again against the list as it
	// is now, or a platoon would read another point's distance, or the one
	// from where its unit joined it.
	std::vector<QC_Vector3f> zonePositions;
	// Index i in this list matches index i in myPerimeterPoints, so the distances a unit computes
	// can be looked up by point.
	zonePositions.reserve(myPerimeterPoints.size());
	for (const PL_CAI_PerimeterPoint* point : myPerimeterPoints)
		zonePositions.push_back(point->myPosition);
	// The own units: their zone distances, what they see now, then their
	// order state machine. The AI types carry no stealth value: a unit
	// reveals its view range, scaled by the constants' stealth compensation.
	for (PL_CAI_GameUnit* unit : std::vector<PL_CAI_GameUnit*>(myOwnUnits))
	{
		unit->ComputeZoneDistances(zonePositions);
		if (myScoutMap)
		{
			const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
			myScoutMap->Reveal(PL_CAI_UnitView::X(*unit), PL_CAI_UnitView::Z(*unit), (type ? type->myViewRange : 0.0f) * myStealthCompenstationFactor);
		}
		(void)unit->Update();
	}
	Update();
	// Comes after the updates above, so that the split into free and platoon units reflects
	// membership as they left it.
	PrivRebuildFreeUnits();
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myEnemyGroups)
		group->GroupCentre();
	ExpireOrders();
	// The request is one-shot: it is served once and then cleared until someone sets it again.
	if (myPeakReportRequestFlag)
	{
		RaisePeakPlatoonStrength();
		myPeakReportRequestFlag = false;
	}
	// Cleared last, because the influence check earlier in the step still needs to see it set.
	myFirstUpdateFlag = false;
}

void PL_CAI_CommanderAI_Data::PrivExpireDangerSets()
{
	const f32 now = locStepNow();
	for (s32 i = 0; i < 3; ++i)
	{
		myDangerSets[i].Expire(now);
		// The copy is taken after expiry, so a point added between steps is carried into the
		// shared sets by the next step's copy.
		mySharedDangerSets[i] = myDangerSets[i];
	}
}

// Goes into sets 1 and 2 only; set 0 does not receive these points.
void PL_CAI_CommanderAI_Data::AddDangerPoint(f32 anX, f32 aZ, f32 aRadius, f32 anExpiry)
{
	myDangerSets[1].Add(anX, aZ, aRadius, anExpiry);
	myDangerSets[2].Add(anX, aZ, aRadius, anExpiry);
}

// Solves the flight as a parabola without drag, first as if it landed at launch height, then once
// more with the ground height found there. In single player nothing is predicted unless the
// artillery blocking parameter is on.
void PL_CAI_CommanderAI_Data::PredictImpact(const QC_Vector3f& aVelocity, const QC_Vector3f& aPosition)
{
	const bool blockFlag = myParameters.myShouldBlockForArtillerySP;
	if (mySetup.mySinglePlayerFlag && !blockFlag)
		return;
	f32 t = locImpactTwoOverG * aVelocity.y;
	f32 x = aPosition.x + aVelocity.x * t;
	f32 z = aPosition.z + aVelocity.z * t;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Without a map the ground is taken to be at launch height, which leaves the flat solution
	// standing.
	const f32 ground = map ? map->GetGroundY(x, z, false, true) : aPosition.y;
	const f32 dh = ground - aPosition.y;
	if (std::fabs(dh) > locImpactHeightTolerance)
	{
		// The later root of the height equation, the one on the way down. With an upward speed of
		// 50 and ground 20 higher, d is about 25.92 - 4.07 = 21.85, so t is about 5.09 + 4.67 =
		// 9.77 seconds instead of 10.18. A negative d means the projectile never climbs to that
		// height, and no point is added.
		const f32 d = locImpactOneOverGSquared * aVelocity.y * aVelocity.y - locImpactTwoOverG * dh;
		if (d < 0.0f)
			return;
		t = locImpactOneOverG * aVelocity.y + std::sqrt(d);
		x = aPosition.x + aVelocity.x * t;
		z = aPosition.z + aVelocity.z * t;
	}
	// The point expires at the predicted moment of impact, so PrivExpireDangerSets drops it on the
	// first step after that.
	AddDangerPoint(x, z, mySetup.mySinglePlayerFlag && blockFlag ? 14.0f : 10.0f, locStepNow() + t);
}

// Works in three passes: carry over the records still fresh, append one for each usable unseen
// shot, then filter the result back into myAssumedEnemies.
void PL_CAI_CommanderAI_Data::PrivUpdateAssumedEnemies()
{
	const f32 now = locStepNow();
	std::vector<PL_CAI_AssumedEnemy> kept;
	for (PL_CAI_AssumedEnemy& record : myAssumedEnemies)
	{
		// The unit is looked up anew each step: a unit that left the match
		// leaves no dangling reference behind.
		const PL_CAI_GameUnit* unit = myObjects ? myObjects->GetUnit(record.myUnitIndex) : nullptr;
		if (!unit || now - record.myCreationTime > myAssumedEnemyRememberTime)
			continue;
		record.myUnit = unit;
		kept.push_back(record);
	}
	// Shots by units of the bot's own team are ignored. The -1 stands in when there is no wrapper
	// to ask.
	const s32 ownTeam = mySetup.myWrapper ? mySetup.myWrapper->GetOwnTeam() : -1;
	for (const PL_CAI_UnseenShot& shot : myUnseenShots)
	{
		if (shot.myUnitIndex >= locStepMaxUnitIndex)
			continue;
		const PL_CAI_GameUnit* unit = myObjects ? myObjects->GetUnit(shot.myUnitIndex) : nullptr;
		if (!unit || PL_CAI_UnitView::Team(*unit) == ownTeam)
			continue;
		PL_CAI_AssumedEnemy record;
		record.myUnit = unit;
		record.myCreationTime = now;
		record.myPosition[0] = shot.myPosition[0];
		record.myPosition[1] = shot.myPosition[1];
		record.myPosition[2] = shot.myPosition[2];
		record.myUnitIndex = shot.myUnitIndex;
		const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
		record.myWeaponRange = type ? type->GetMaxRange() : 0.0f;
		kept.push_back(record);
	}
	// The shots are consumed here, so each one is considered in a single step only.
	myUnseenShots.clear();
	myAssumedEnemies.clear();
	for (const PL_CAI_AssumedEnemy& record : kept)
	{
		// Carried-over records come before new ones in kept, so the older record of a unit wins: a
		// further shot changes neither its position nor its creation time while that record lives.
		// Units already among the remembered enemies are dropped, which also keeps them from being
		// grouped twice.
		const bool firstOfItsUnit = std::none_of(myAssumedEnemies.begin(), myAssumedEnemies.end(),
			[&record](const PL_CAI_AssumedEnemy& anOther) { return anOther.myUnitIndex == record.myUnitIndex; });
		const bool remembered = std::find(myRememberedEnemies.begin(), myRememberedEnemies.end(), record.myUnit) != myRememberedEnemies.end();
		if (firstOfItsUnit && !remembered)
			myAssumedEnemies.push_back(record);
	}
}

// Groups greedily around seeds, taking visible enemies first, then remembered, then assumed ones.
// All groups are destroyed and built anew, so a pointer to one does not outlive the step.
void PL_CAI_CommanderAI_Data::PrivBuildEnemyGroups()
{
	myEnemyGroups.clear();
	const f32 now = locStepNow();
	std::vector<GroupCandidate> candidates;
	for (PL_CAI_GameUnit* unit : myVisibleEnemies)
		candidates.push_back(GroupCandidate{ unit, PL_CAI_UnitView::X(*unit), PL_CAI_UnitView::Z(*unit) });
	for (PL_CAI_GameUnit* unit : myRememberedEnemies)
	{
		if (PL_CAI_UnitView::IsCombatType(*unit) && now - PL_CAI_UnitView::LastSeenTime(*unit) < locStepGroupSeenWithin)
			candidates.push_back(GroupCandidate{ unit, PL_CAI_UnitView::X(*unit), PL_CAI_UnitView::Z(*unit) });
	}
	for (const PL_CAI_AssumedEnemy& record : myAssumedEnemies)
	{
		PL_CAI_GameUnit* unit = const_cast<PL_CAI_GameUnit*>(record.myUnit);
		if (!unit || !PL_CAI_UnitView::IsCombatType(*unit))
			continue;
		// A visible unit is already a candidate at its true position; without this check it could
		// enter the groups twice.
		if (std::find(myVisibleEnemies.begin(), myVisibleEnemies.end(), unit) != myVisibleEnemies.end())
			continue;
		// Where it was heard: the bot does not see where it is now.
		candidates.push_back(GroupCandidate{ unit, record.myPosition[0], record.myPosition[2] });
	}

	for (size_t seed = 0; seed < candidates.size(); ++seed)
	{
		const GroupCandidate first = candidates[seed];
		const PL_CAI_GameUnit& seedUnit = *first.myUnit;
		// A candidate that fails this test starts no group, yet it may already have joined an
		// earlier seed's group, where only combat type, team and distance count. Once passed over
		// as a seed it is not looked at again.
		if (!PL_CAI_UnitView::IsCombatType(seedUnit) || !PL_CAI_UnitView::HasBeenSeen(seedUnit) ||
			!(now - PL_CAI_UnitView::LastSeenTime(seedUnit) < locStepGroupSeenWithin))
			continue;
		std::unique_ptr<PL_CAI_EnemyGroup> group(
			new PL_CAI_EnemyGroup(first.myUnit, first.myX, first.myZ, locGroupRadius(seedUnit), myEnemyGroupDistance, myUnitStatistics));
		const s32 team = PL_CAI_UnitView::Team(seedUnit);
		bool addedFlag = true;
		// The circle is measured once per pass, so units joining in this pass extend the reach
		// only from the next one on. This lets a group spread along a chain of units, for at most
		// four passes, and it stops early when nobody joined.
		for (s32 pass = 0; pass < locStepGroupPasses && addedFlag; ++pass)
		{
			addedFlag = false;
			group->InvalidateCache();
			const PL_CAI_EnemyGroup::Circle circle = group->GroupCircle();
			for (size_t i = seed + 1; i < candidates.size();)
			{
				const GroupCandidate& candidate = candidates[i];
				const f32 dx = candidate.myX - circle.myX;
				const f32 dz = candidate.myZ - circle.myZ;
				const f32 reach = group->GetGroupingDistance() + circle.myRadius;
				// Distances are compared squared, edge included. With a grouping distance of 30
				// and a circle radius of 10 the reach is 40, so a unit offset by 24 and 32 lies
				// exactly at 40 and joins.
				if (PL_CAI_UnitView::IsCombatType(*candidate.myUnit) && PL_CAI_UnitView::Team(*candidate.myUnit) == team &&
					dx * dx + dz * dz <= reach * reach)
				{
					group->AddUnit(candidate.myUnit, candidate.myX, candidate.myZ, locGroupRadius(*candidate.myUnit));
					// Erasing the unit keeps it out of later groups. The next candidate slides
					// into index i, hence no increment.
					candidates.erase(candidates.begin() + std::ptrdiff_t(i));
					addedFlag = true;
					continue;
				}
				++i;
			}
		}
		myEnemyGroups.push_back(std::move(group));
	}
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myEnemyGroups)
	{
		group->InvalidateCache();
		group->GroupCentre();
	}
}

void PL_CAI_CommanderAI_Data::PrivNoteSpawnerWeapons()
{
	mySupportWeaponsWithSpawners.clear();
	for (size_t i = 0; i < mySupportWeapons.size(); ++i)
	{
		// What gets stored is the index into mySupportWeapons, and only for a spawner whose unit
		// type the type container knows.
		const PL_CAI_SupportWeaponRecord& weapon = mySupportWeapons[i];
		if (!weapon.myUnitSpawnerFlag || weapon.mySpawnedUnitType.empty())
			continue;
		const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
		const PL_CAI_BaseTypeContainer* types = bots ? bots->GetTypes() : nullptr;
		if (types && types->GetTypeIdForString(weapon.mySpawnedUnitType.c_str()) >= 0)
			mySupportWeaponsWithSpawners.push_back(s32(i));
	}
}

void PL_CAI_CommanderAI_Data::PrivRebuildPerimeterPoints()
{
	myPerimeterPoints.clear();
	myVictoryLocationIds.clear();
	for (const std::vector<PL_CAI_Zone*>* list : { &myOwnVictoryLocations, &myNeutralVictoryLocations, &myEnemyVictoryLocations })
	{
		for (PL_CAI_Zone* zone : *list)
		{
			// These are pointers into the zones' own arrays, valid only as long as those arrays
			// are not resized.
			for (PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
				myPerimeterPoints.push_back(&point);
			myVictoryLocationIds.push_back(zone->myId);
		}
	}
}

void PL_CAI_CommanderAI_Data::PrivRebuildFreeUnits()
{
	mySupportWeaponsWithSpawners.clear();
	myFreeUnits.clear();
	myFreeUnitsWithObjective.clear();
	// An own unit without a platoon lands in exactly one of the two lists, depending on whether it
	// has a forced objective.
	for (PL_CAI_GameUnit* unit : myOwnUnits)
	{
		if (FindPlatoonOfUnit(*unit))
			continue;
		if (PL_CAI_UnitView::HasForcedObjective(*unit))
			myFreeUnitsWithObjective.push_back(unit);
		else
			myFreeUnits.push_back(unit);
	}
}

void PL_CAI_CommanderAI_Data::AddSupportWeapon(const char* aName)
{
	// A null name, a weapon already recorded and a name the support manager does not know all
	// leave the list unchanged.
	if (!aName || HasSupportWeapon(aName))
		return;
	const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* thing = supports ? supports->FindSupportThingById(QC_HashString(aName)) : nullptr;
	if (!thing)
		return;
	PL_CAI_SupportWeaponRecord record;
	record.myName = std::string(aName).substr(0, 255);
	record.myNameHash = thing->GetNameHash();
	// The bot's role's own price when the thing has one, else its default.
	record.myCost = thing->GetCost(0);
	const QC_GrowingArray<PLCO_SupportThing::RoleCost>& roleCosts = thing->GetRoleCosts();
	for (s32 i = 0; i < roleCosts.Count(); ++i)
	{
		if (roleCosts[i].myRoleHash == mySetup.myRole)
		{
			record.myCost = f32(roleCosts[i].myCosts[0]);
			break;
		}
	}
	record.myRadius = f32(thing->GetDeviationRadius());
	record.myCooldown = thing->GetRechargeTime(1.0f);
	// The area of the deviation circle: a radius of 10 gives about 314.
	record.myArea = std::numbers::pi_v<f32> * record.myRadius * record.myRadius;
	mySupportWeapons.push_back(record);
}
