/*
 * Rates one offensive support weapon against a support request and orders the strike. GetFitness
 * turns the request into a stored target, direction and fitness, and Act fires at exactly those
 * stored values, so an evaluation has to come before each order. The weapon's ready and used flags
 * live in the commander data's record, found by name at each use, while cost and cooldown length
 * are copied from it at construction. Update drives the cooldown with the game clock.
 */
#include "PL_CAI_SupportWeaponManager.h"

#include "Ice.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_StrikeEvaluation.h"
#include "PL_CAI_SupportRequest.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>

namespace
{
	// A victory location's perimeter point counts when nearer than this.
	constexpr f32 locPointSearch = 100000.0f;
	// Enemies near a perimeter point: its radius and this margin.
	constexpr f32 locWeaponPointMargin = 20.0f;
	// Share of a strip's length that is counted on: for a strike 100 long, perimeter points less
	// than 90 apart fit one strip, and enemy groups are searched within 90.
	constexpr f32 locLineReachFactor = 0.9f;
	// The targeting class an infantry request wants a unit able to engage.
	constexpr s32 locInfantryRole = 1;

	f32 locWeaponNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// Compares ground distances only. Null when the zone has no point in range; of equally near
	// points the first listed wins.
	const PL_CAI_PerimeterPoint* locNearestPoint(const PL_CAI_Zone& aZone, f32 anX, f32 aZ)
	{
		const PL_CAI_PerimeterPoint* nearest = nullptr;
		f32 best = locPointSearch;
		for (const PL_CAI_PerimeterPoint& point : aZone.myPerimeterPoints)
		{
			const f32 distance = QC_Vector2f(point.myPosition.x - anX, point.myPosition.z - aZ).Length();
			if (distance < best)
			{
				best = distance;
				nearest = &point;
			}
		}
		return nearest;
	}

	// The other point of the zone (another id) nearest to aPoint.
	const PL_CAI_PerimeterPoint* locNeighbour(const PL_CAI_Zone& aZone, const PL_CAI_PerimeterPoint& aPoint)
	{
		const PL_CAI_PerimeterPoint* nearest = nullptr;
		f32 best = locPointSearch;
		for (const PL_CAI_PerimeterPoint& point : aZone.myPerimeterPoints)
		{
			// Compared by id, not by address, so every entry with aPoint's id is skipped.
			if (point.myId == aPoint.myId)
				continue;
			const f32 distance = QC_Vector2f(point.myPosition.x - aPoint.myPosition.x, point.myPosition.z - aPoint.myPosition.z).Length();
			if (distance < best)
			{
				best = distance;
				nearest = &point;
			}
		}
		return nearest;
	}

	// The result's y holds the world z. Every 2D point and aim below follows this, which is why
	// aim.y is passed on as z.
	QC_Vector2f locGround(const QC_Vector3f& aPosition)
	{
		return QC_Vector2f(aPosition.x, aPosition.z);
	}
}

PL_CAI_SupportWeaponManagerBase::PL_CAI_SupportWeaponManagerBase(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper)
	: PL_CAI_Manager(&aData)
	, myWrapper(aWrapper)
	, myName(std::string(aName).substr(0, 255))
{
	// The record has to be added before the lookup below, which reads cost and cooldown from it.
	PL_CAI_SupportTargets::AddRecord(aData, myName.c_str());
	if (const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(aData, myName.c_str()))
	{
		myCost = s32(record->myCost);
		myCooldown.myCooldown = record->myCooldown;
	}
}

// Turns a missing name into "" because the constructor builds a std::string from it, which must
// not be given null.
const char* PL_CAI_SupportWeaponManagerBase::GetManagedName(const Ice* aNodeData)
{
	const char* name = Ice::GetMemberValue(aNodeData, "myManagedAgentType", Ice::FAIL_LOG);
	return name ? name : "";
}

// The fields mirror ApplySaved: state added to one has to be added to the other, or a loaded
// manager keeps its initial value for it.
void PL_CAI_SupportWeaponManagerBase::WriteSaved(PL_CAI_SavedSupportWeapon& aSaved) const
{
	aSaved.myName = myName;
	const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, myName.c_str());
	aSaved.myReadyFlag = record && record->myReadyFlag;
	aSaved.myInUseFlag = record && record->myInUseFlag;
	aSaved.mySpent = mySpent;
	aSaved.myLastUse = myCooldown.myLastUse;
	aSaved.myCoolingFlag = myCooldown.myCoolingFlag;
	aSaved.myCooldownEndedFlag = myCooldown.myCooldownEndedFlag;
	aSaved.myFirstUpdateFlag = myCooldown.myFirstUpdateFlag;
	aSaved.myTarget[0] = myTarget.x;
	aSaved.myTarget[1] = myTarget.y;
	aSaved.myTarget[2] = myTarget.z;
	aSaved.myFitness = myFitness;
	aSaved.myHasTargetFlag = myHasTargetFlag;
}

// Works on a manager already constructed: cost and cooldown length are not in the save and stay as
// the constructor read them.
void PL_CAI_SupportWeaponManagerBase::ApplySaved(const PL_CAI_SavedSupportWeapon& aSaved)
{
	if (PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, myName.c_str()))
	{
		record->myReadyFlag = aSaved.myReadyFlag;
		record->myInUseFlag = aSaved.myInUseFlag;
	}
	mySpent = aSaved.mySpent;
	myCooldown.myLastUse = aSaved.myLastUse;
	myCooldown.myCoolingFlag = aSaved.myCoolingFlag;
	myCooldown.myCooldownEndedFlag = aSaved.myCooldownEndedFlag;
	// Without this the first Update after a load would take itself for the very first one and
	// overwrite the restored last use with the current time.
	myCooldown.myFirstUpdateFlag = aSaved.myFirstUpdateFlag;
	myTarget = QC_Vector3f(aSaved.myTarget[0], aSaved.myTarget[1], aSaved.myTarget[2]);
	myFitness = aSaved.myFitness;
	myHasTargetFlag = aSaved.myHasTargetFlag;
}

void PL_CAI_SupportWeaponManagerBase::Update()
{
	myCooldown.Update(locWeaponNow());
}

// Without a record the cost is 0 and any budget from 0 up passes once the cooldown ends;
// PL_CAI_SupportWeaponManager therefore checks for the record first.
bool PL_CAI_SupportWeaponManagerBase::CanAfford(s32 aBudget)
{
	return !myCooldown.myCoolingFlag && myCost <= aBudget;
}

PL_CAI_Manager* PL_CAI_SupportWeaponManager::Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper)
{
	return new PL_CAI_SupportWeaponManager(aData, GetManagedName(aNodeData), aWrapper);
}

PL_CAI_SupportWeaponManager::PL_CAI_SupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper)
	: PL_CAI_SupportWeaponManagerBase(aData, aName, aWrapper)
{
	if (const PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(aData, myName.c_str()))
		myUnitTargetedFlag = record->myUnitTargetedFlag;
	// The mark is shared by the bot's weapons, so a weapon of the other kind leaves it alone
	// instead of writing false.
	if (myUnitTargetedFlag)
		aData.myHasUnitTargetedWeaponFlag = true;
}

void PL_CAI_SupportWeaponCooldown::Update(f32 aNow)
{
	if (myFirstUpdateFlag)
	{
		myLastUse = aNow;
		myFirstUpdateFlag = false;
	}
	// With a first update at 100 and a cooldown of 60, the weapon still cools at exactly 160 and
	// is free at the first update after that.
	if (myCoolingFlag && aNow - myLastUse > myCooldown)
	{
		myCooldownEndedFlag = true;
		myCoolingFlag = false;
	}
}

// Leaves myCooldownEndedFlag as it is: a weapon that has finished one cooldown stays exempt from
// the shared lockout in PrivFitness.
void PL_CAI_SupportWeaponCooldown::Start(f32 aNow)
{
	myCoolingFlag = true;
	myLastUse = aNow;
}

bool PL_CAI_SupportWeaponManager::CanAfford(s32 aBudget)
{
	// Without a record (a weapon the match lacks or the bot's role may not
	// use) nothing can be ordered: the tree must not report a barrage, nor
	// the bot acknowledge a teammate's order, for it.
	if (!PL_CAI_SupportTargets::FindRecord(*myData, myName.c_str()))
		return false;
	return PL_CAI_SupportWeaponManagerBase::CanAfford(aBudget);
}

bool PL_CAI_SupportWeaponManager::Act(s32 /*aBudget*/, s32 /*aPassThrough*/)
{
	if (myFitness <= 0.0f)
		return false;
	// A unit-targeted weapon keeps the exact position of its object; other weapons have their aim
	// scattered.
	if (!myUnitTargetedFlag)
		myData->ScatterPosition(myTarget.x, myTarget.z);
	PL_CAI_SupportTargets::ClearUsedFlags(*myData, myName);
	// The direction is a ground vector, so its y goes into the world z. Without a wrapper nothing
	// is ordered and the flag is false.
	const bool takenFlag = myWrapper && myWrapper->UseSupportWeapon(myName.c_str(), myTarget, QC_Vector3f(myDirection.x, 0.0f, myDirection.y));
	// The game confirms an order it took through the record's used flag.
	PL_CAI_SupportWeaponRecord* record = PL_CAI_SupportTargets::FindRecord(*myData, myName.c_str());
	if (record && record->myInUseFlag)
	{
		// A cost of 20 adds 15.
		mySpent += ourSpentShare * f32(myCost);
		record->myInUseFlag = false;
		return takenFlag;
	}
	// Also reached when the order was refused or there is no wrapper: the cooldown starts although
	// the result is false.
	myCooldown.Start(locWeaponNow());
	myData->myLastSupportWeaponUseTime = locWeaponNow();
	return takenFlag;
}

f32 PL_CAI_SupportWeaponManager::GetFitness(const void* aRequest, f32 /*aMinimumCost*/)
{
	// Cleared first so that an Act after a null request or a failed check does nothing.
	myFitness = 0.0f;
	if (!aRequest)
		return myFitness;
	const PL_CAI_SupportRequest& request = *static_cast<const PL_CAI_SupportRequest*>(aRequest);
	// Set before rating, because the position and group modes read myTarget as the requested place
	// and then replace it with their aim.
	myTarget = request.myPosition;
	myFitness = PrivFitness(request);
	return myFitness;
}

f32 PL_CAI_SupportWeaponManager::PrivFitness(const PL_CAI_SupportRequest& aRequest)
{
	// With the last use at 100, a weapon in its first cooldown is still held back at 120 and
	// passes just after it.
	if (!(locWeaponNow() > myData->myLastSupportWeaponUseTime + ourSharedLockout || myCooldown.myCooldownEndedFlag))
		return 0.0f;
	if (myData->myHonors < f32(myCost))
		return 0.0f;
	bool readyFlag = false;
	// Any record of the name may supply the ready flag, not just the first one that FindRecord
	// returns.
	for (const PL_CAI_SupportWeaponRecord& record : myData->mySupportWeapons)
		readyFlag = readyFlag || (record.myName == myName && record.myReadyFlag);
	if (!readyFlag)
		return 0.0f;
	// The modes answer on different scales: a fixed 1 for an object, value per cost and delay for
	// a position, and the plain strike value for a group.
	switch (aRequest.myMode)
	{
	case PL_CAI_SupportRequest::MODE_OBJECT:
		return PrivObjectFitness(aRequest);
	case PL_CAI_SupportRequest::MODE_POSITION:
	{
		const PL_CAI_StrikeWeapon weapon = PL_CAI_SupportTargets::GetStrikeWeapon(myName.c_str());
		const f32 value = PrivPositionValue(aRequest, weapon);
		// A value of 40 at cost 10, delay 4 and weight 0.5 gives 40 / 10 / 2 = 2. Both divisors
		// are at least 1, so a cost or delay of 0 cannot divide by zero.
		return value / f32(std::max(myCost, 1)) / std::max(weapon.myDelay * aRequest.myWeight, 1.0f);
	}
	case PL_CAI_SupportRequest::MODE_GROUP:
		return PrivGroupValue(aRequest, PL_CAI_SupportTargets::GetStrikeWeapon(myName.c_str()));
	default:
		return 0.0f;
	}
}

f32 PL_CAI_SupportWeaponManager::PrivObjectFitness(const PL_CAI_SupportRequest& aRequest)
{
	if (!myUnitTargetedFlag)
		return 0.0f;
	QC_Vector3f position;
	if (!PL_CAI_SupportTargets::FindTargetableObject(aRequest.myObjectId, position))
		return 0.0f;
	myTarget = position;
	myDirection = QC_Vector2f(0.0f, 1.0f);
	return 1.0f;
}

// Takes the perimeter point nearest the requested place, at the victory location closest to it,
// and gathers the units there. These units only decide where to aim; the value then comes from all
// collected enemies and friends. Gives 0 and keeps the target when there is no such point or no
// unit near it.
f32 PL_CAI_SupportWeaponManager::PrivPositionValue(const PL_CAI_SupportRequest& aRequest, const PL_CAI_StrikeWeapon& aWeapon)
{
	// A strip covers a group only as far as half its width: width 40 reaches 20. A circle of
	// radius 30 with a blast radius of 45 reaches 45.
	const f32 reach = aWeapon.IsLine() ? aWeapon.myStrikeWidth * 0.5f : std::max(aWeapon.myRadius, aWeapon.myLargestBlastRadius);
	const PL_CAI_Zone* zone = myData->GetVictoryLocationClosestToPosition(myTarget.x, myTarget.z);
	const PL_CAI_PerimeterPoint* point = zone ? locNearestPoint(*zone, myTarget.x, myTarget.z) : nullptr;
	if (!point)
		return 0.0f;
	std::vector<PL_CAI_GameUnit*> units;
	myData->GetFortificationsInSet(units, point->myFortificationIds);
	// Fewer than two fortifications do not make a group: the list is replaced, not extended, by
	// the enemies around the point.
	if (units.size() < 2)
	{
		units.clear();
		myData->GetEnemiesNear(units, point->myPosition.x, point->myPosition.z, point->myRadius + locWeaponPointMargin);
	}
	if (units.empty())
		return 0.0f;

	// The strongest unit able to engage what the requester fields, and
	// another one.
	const s32 wantedClass = aRequest.myRoleType == locInfantryRole ? 2 : 1;
	const PL_CAI_GameUnit* first = nullptr;
	f32 strongest = 0.0f;
	for (const PL_CAI_GameUnit* unit : units)
	{
		if (!unit->myType || !unit->myType->myCanHitClassFlags[wantedClass])
			continue;
		const f32 strength = myData->GetUnitStrength(*unit);
		// The test for a first unit lets one of strength 0 be chosen too.
		if (!first || strength > strongest)
		{
			first = unit;
			strongest = strength;
		}
	}
	// When no unit can engage the wanted class, the first listed one serves as the aim.
	if (!first)
		first = units.front();
	const PL_CAI_GameUnit* second = units.size() >= 2 ? (first == units.front() ? units[1] : units.front()) : nullptr;

	QC_Vector2f centre;
	for (const PL_CAI_GameUnit* unit : units)
		centre += locGround(unit->myPosition);
	centre *= 1.0f / f32(units.size());
	// Units at x 100 and 140 have their centre at 120 and a spread of 20. The tests below are
	// strict, so a reach of exactly 20 does not cover them.
	f32 spread = 0.0f;
	for (const PL_CAI_GameUnit* unit : units)
		spread = std::max(spread, (locGround(unit->myPosition) - centre).Length());

	std::vector<PL_CAI_StrikeUnit> enemies;
	std::vector<PL_CAI_StrikeUnit> friends;
	PL_CAI_SupportTargets::CollectUnits(*myData, enemies, friends);
	const PL_CAI_StrikeEvaluation evaluation(aWeapon, enemies, friends);
	const QC_Vector2f invalid(PL_CAI_StrikeEvaluation::ourInvalid, PL_CAI_StrikeEvaluation::ourInvalid);
	QC_Vector2f pointA = locGround(first->myPosition);
	// A second point is only wanted when the strike cannot cover the whole group; the invalid
	// point stands for none.
	QC_Vector2f pointB = second && !(reach > spread) ? locGround(second->myPosition) : invalid;
	f32 value = 0.0f;
	QC_Vector2f aim = pointA;
	if (reach > spread && !aWeapon.IsLine())
	{
		aim = centre;
		value = evaluation.EvaluateCircleAt(centre);
	}
	else if (!aWeapon.IsLine())
		value = evaluation.EvaluateCircleAt(pointA);
	else
	{
		// A strike that covers the group runs along the victory location's
		// edge when its points lie close enough for one strip.
		if (reach > spread && locLineReachFactor * aWeapon.myStrikeLength > point->myNearestNeighbourDistance)
		{
			pointA = locGround(point->myPosition);
			const PL_CAI_PerimeterPoint* neighbour = locNeighbour(*zone, *point);
			pointB = neighbour ? locGround(neighbour->myPosition) : invalid;
		}
		// For a line, aim comes back as the start of the strip, not its middle, together with the
		// strip's direction.
		value = evaluation.EvaluateLine(pointA, pointB, aim, myDirection, false, invalid);
	}
	// Takes the height of map objects into account, unlike the group mode, which uses the ground
	// alone.
	myTarget = QC_Vector3f(aim.x, PL_CAI_SupportTargets::GetTargetHeight(aim.x, aim.y, true), aim.y);
	return value;
}

// Rates a strike on the enemy groups near the requested place, starting from their value-weighted
// centre. As in the position mode, the value counts all collected enemies and friends, not just
// these groups.
f32 PL_CAI_SupportWeaponManager::PrivGroupValue(const PL_CAI_SupportRequest& /*aRequest*/, const PL_CAI_StrikeWeapon& aWeapon)
{
	const f32 reach = aWeapon.IsLine() ? locLineReachFactor * aWeapon.myStrikeLength : aWeapon.myRadius;
	std::vector<PL_CAI_EnemyGroup*> groups;
	myData->GetEnemyGroupsNear(groups, myTarget.x, myTarget.z, reach);
	std::vector<PL_CAI_StrikeUnit> groupUnits;
	for (const PL_CAI_EnemyGroup* group : groups)
	{
		for (const PL_CAI_GameUnit* unit : group->GetUnits())
			groupUnits.push_back(PL_CAI_SupportTargets::MakeStrikeUnit(*myData, *unit));
	}
	PL_CAI_StrikeEvaluation::UnitList list;
	// The list points into groupUnits, so it is filled only once that vector is complete: a later
	// push_back could move the units and leave the pointers dangling.
	for (const PL_CAI_StrikeUnit& unit : groupUnits)
		list.push_back(&unit);
	if (list.empty())
		return 0.0f;
	const QC_Vector2f centre = PL_CAI_StrikeEvaluation::ValueWeightedCentre(list);
	// The centre is (-1, -1) when the units have no value in total.
	if (centre.x < 0.0f)
		return 0.0f;

	std::vector<PL_CAI_StrikeUnit> enemies;
	std::vector<PL_CAI_StrikeUnit> friends;
	PL_CAI_SupportTargets::CollectUnits(*myData, enemies, friends);
	const PL_CAI_StrikeEvaluation evaluation(aWeapon, enemies, friends);
	QC_Vector2f aim;
	f32 value = 0.0f;
	if (aWeapon.IsLine())
	{
		// Where the group will be at impact: values 1 at x 0 and 3 at x 4, the second moving east
		// at 2, give a centre of 3 now and (0 + 30) / 4 = 7.5 after 3 seconds. The circle's
		// evaluation does its own prediction.
		const QC_Vector2f predicted = PL_CAI_StrikeEvaluation::PredictedValueWeightedCentre(list, aWeapon.myDelay);
		const QC_Vector2f invalid(PL_CAI_StrikeEvaluation::ourInvalid, PL_CAI_StrikeEvaluation::ourInvalid);
		value = evaluation.EvaluateLine(centre, invalid, aim, myDirection, true, predicted);
	}
	else
	{
		value = evaluation.EvaluateCircleAtPredictedCentre(centre, aim);
		// A circle has no direction; this drops one left by an earlier evaluation.
		myDirection = QC_Vector2f(-1.0f, -1.0f);
	}
	myTarget = QC_Vector3f(aim.x, PL_CAI_SupportTargets::GetTargetHeight(aim.x, aim.y, false), aim.y);
	return value;
}
