/*
 * Sends the bot's orders for one unit to the game and answers questions about its ranges, firing
 * and capacity from its AI type. An order first passes the ownership check, is then marked
 * pending, and goes to the game last; a refusal turns the mark into failed. The type, the game
 * wrapper and the relations are borrowed pointers that may be null, and the queries then fall back
 * to 0, false or null.
 */
#include "PL_CAI_BaseUnit.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitRelation.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <cmath>

namespace
{
	// Room reserved up front to spare reallocations; it is no limit, and the vector grows past it.
	constexpr size_t locZoneDistanceCapacity = 100;
	constexpr f32 locPreferredRangeShare = 0.95f;

	f32 locNow()
	{
		return QI_Time::ourCurrentTime;
	}
}

// Both time stamps start at the current time, so the first frame's speed is measured from the
// creation position and moment. The order position starts at the unit itself, as no order exists
// yet.
PL_CAI_BaseUnit::PL_CAI_BaseUnit(const Identity& anIdentity)
	: myId(anIdentity.myId)
	, myOwner(anIdentity.myOwner)
	, myTeam(anIdentity.myTeam)
	, myPosition(anIdentity.myPosition)
	, myHeading(anIdentity.myHeading)
	, myLastFrameTime(locNow())
	, myType(anIdentity.myType)
	, myFortificaitonId(anIdentity.myFortificationId)
	, myHealth(anIdentity.myHealth)
	, myTypeId(anIdentity.myTypeId)
	, myOrderPosition(anIdentity.myPosition)
	, mySquadId(anIdentity.mySquadId)
	, myCreatationTimeStamp(locNow())
	, myGameWrapper(anIdentity.myGameWrapper)
	, myRelations(anIdentity.myRelations)
	, myExperience(anIdentity.myExperience)
{
}

PL_CAI_BaseUnit::~PL_CAI_BaseUnit() = default;

bool PL_CAI_BaseUnit::Init(const PL_CAI_BaseTypeContainer* aTypes, const Ice* anAIFile)
{
	myAnalyzer = std::make_unique<PL_CAI_BaseUnit_AnalyzerComponent>(aTypes, *this);
	(void)myAnalyzer->Init(anAIFile);
	myZoneDistances.reserve(locZoneDistanceCapacity);
	const f32 minRange = GetMinRange();
	// The point 95% of the way from minimum to maximum range: with 20 and 120 it is 20 + 100 *
	// 0.95 = 115. It is computed once here, so the type must be set before; without one it is 0.
	myPreferredRange = minRange + (GetMaxRange() - minRange) * locPreferredRangeShare;
	return true;
}

bool PL_CAI_BaseUnit::IsOwnedByBot() const
{
	return myGameWrapper && myGameWrapper->GetPlayer() && myOwner == myGameWrapper->GetOwnSlot();
}

// True guarantees that the wrapper, its player and its game are all there, which is why the orders
// use them without further checks. A missing game is refused with the same log line as a foreign
// unit.
bool PL_CAI_BaseUnit::PrivOwnedForOrder(const char* anOrderName)
{
	if (IsOwnedByBot() && myGameWrapper->GetGame())
		return true;
	QC_LOG("PL_CAI_BaseUnit::%s(): tried to give order to non-owned unit", anOrderName);
	myOrderResponse = RESPONSE_FAILED;
	return false;
}

// Writes only on a refusal, so a response stored while the game call was running is kept when the
// order is taken.
bool PL_CAI_BaseUnit::PrivSent(bool aTakenFlag)
{
	if (!aTakenFlag)
		myOrderResponse = RESPONSE_FAILED;
	return aTakenFlag;
}

bool PL_CAI_BaseUnit::ClearOrders()
{
	bool takenFlag = false;
	if (PrivOwnedForOrder("ClearOrders"))
	{
		myOrderResponse = RESPONSE_PENDING;
		takenFlag = PrivSent(myGameWrapper->GetGame()->Stop(myGameWrapper->GetPlayer(), myId));
	}
	myOrderPosition = myPosition;
	return takenFlag;
}

bool PL_CAI_BaseUnit::CeaseFire()
{
	if (!PrivOwnedForOrder("CeaseFire"))
		return false;
	myOrderResponse = RESPONSE_PENDING;
	return PrivSent(myGameWrapper->GetGame()->StopAttacking(myGameWrapper->GetPlayer(), myId));
}

bool PL_CAI_BaseUnit::Attack(u16 aTargetId)
{
	if (!PrivOwnedForOrder("Attack"))
		return false;
	myOrderResponse = RESPONSE_PENDING;
	// The game takes a list of targets; this is a list of one, pointing at the parameter, so it is
	// valid only during the call.
	return PrivSent(myGameWrapper->GetGame()->AttackUnits(myGameWrapper->GetPlayer(), myId, 1, &aTargetId, false, false));
}

bool PL_CAI_BaseUnit::CanAttack(u16 aTargetId) const
{
	// Without a game the order itself fails (and says why).
	PLCO_IGame* game = myGameWrapper ? myGameWrapper->GetGame() : nullptr;
	return !game || game->AttackTestForAI(myGameWrapper->GetPlayer(), myId, aTargetId);
}

bool PL_CAI_BaseUnit::Attack(const QC_Vector3f& aPosition)
{
	if (!PrivOwnedForOrder("Attack"))
		return false;
	// The ground below the point: the terrain or a map object on it,
	// whichever is higher.
	f32 height = 0.0f;
	// The height of aPosition is not used; without a map the order goes to height 0.
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		height = map->GetGroundY(aPosition.x, aPosition.z, false, true);
	myOrderResponse = RESPONSE_PENDING;
	return PrivSent(myGameWrapper->GetGame()->AttackPosition(myGameWrapper->GetPlayer(), myId, false, aPosition.x, height, aPosition.z));
}

const PL_CAI_ShooterEntry* PL_CAI_BaseUnit::GetBestShooter() const
{
	return myType ? myType->GetBestShooter() : nullptr;
}

bool PL_CAI_BaseUnit::IsInFiringCycle() const
{
	const PL_CAI_ShooterEntry* shooter = GetBestShooter();
	// A negative fire time means the unit never fired; without this test, early in a match, -1
	// could fall inside the cycle.
	if (!shooter || myLastFireTime < 0.0f)
		return false;
	// With a reload of 4 s, a fire rate of 0.5 s and a magazine of 6 the cycle is 4 + 0.5 * 6 = 7
	// s, so a shot at 100 counts up to and including 107.
	const f32 cycle = shooter->myReloadTime + shooter->myFireRate * f32(shooter->myMagazineCapacity);
	return myLastFireTime >= locNow() - cycle;
}

s32 PL_CAI_BaseUnit::GetFreeCapacity() const
{
	if (!myType)
		return 0;
	// Without relations the unit counts as carrying nothing, so the whole capacity is free.
	const s32 carried = myRelations ? myRelations->CountAsFirst(PL_CAI_UnitRelation::ourContainerKind, myId) : 0;
	return myType->myCapacity - carried;
}

f32 PL_CAI_BaseUnit::GetMinRange() const
{
	return myType ? myType->GetMinRange() : 0.0f;
}

f32 PL_CAI_BaseUnit::GetMaxRange() const
{
	return myType ? myType->GetMaxRange() : 0.0f;
}

s32 PL_CAI_BaseUnit::GetMaxHealth() const
{
	// The AI type can exist without its unit type, so both are tested.
	return myType && myType->myUnitType ? myType->myUnitType->GetHealth() : 0;
}

// Entry i belongs to position i of the argument, so callers must keep the same zone order. Height
// is ignored: an offset of 3 in x and 4 in z gives 5. The values hold for the position at the time
// of the call; a later SetFrame does not renew them.
void PL_CAI_BaseUnit::ComputeZoneDistances(const std::vector<QC_Vector3f>& someZonePositions)
{
	myZoneDistances.clear();
	for (const QC_Vector3f& position : someZonePositions)
	{
		const f32 dx = position.x - myPosition.x;
		const f32 dz = position.z - myPosition.z;
		myZoneDistances.push_back(std::sqrt(dx * dx + dz * dz));
	}
}
