/*
 * Runs a cloud frame by frame: once the initial delay is over, Update starts a health and energy
 * scan and a projectile scan, each when its own clock is due. Both scans fill scratch lists shared
 * with other clouds, so they empty them before and after use. A health change starts from the
 * type's figure, is scaled for the target, and reaches it together with the owner's interface. The
 * owner is a persistent pointer, so team and interface look-ups go through GetOwner, which checks
 * what it points at.
 */
#include "PLG_Cloud.h"

#include "PLCO_CloudType.h"
#include "PLCO_DamageModel.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Player.h"
#include "PLG_Projectile.h"
#include "PLG_ProjectileContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "QC_Geometry.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_Agent.h"
#include "TVNO_CollisionObject_Sphere.h"

#include <cstring>

namespace
{
	constexpr u32 locLineOfSightFlag = 1;
	constexpr u32 locNeverHitFlags = 2 | 4;
	constexpr s32 locBuildingObjectType = 2;
	// Unit ids lie below 512, so this value names no unit as the source of the damage.
	constexpr u16 locNoUnit = 512;

	TVNO_CollisionObject* locSphere(const PLCO_CloudType& aType)
	{
		// The sphere is centred on the object's own origin; SetPosition in the constructor puts it
		// in the world.
		return new TVNO_CollisionObject_Sphere(QC_Vector3f(0.0f, 0.0f, 0.0f), aType.myRadius, 0);
	}

	// A missing player and a player without info both count as team 0.
	s32 locTeamOf(const PLCO_IPlayer* aPlayer)
	{
		const PLCO_PlayerInfo* info = aPlayer ? aPlayer->GetPlayerInfo() : nullptr;
		return info ? info->myTeam : 0;
	}

	// The damage-taken multiplier of a unit kind (air, ground, infantry,
	// heavy armour).
	f32 locKindMultiplier(const PLCO_CloudType& aType, s32 aKind)
	{
		switch (aKind)
		{
		case KIND_AIR:
			return aType.myAirDamageTakenMultiplier;
		case KIND_GROUND:
			return aType.myGroundDamageTakenMultiplier;
		case KIND_INFANTRY:
			return aType.myInfantryDamageTakenMultiplier;
		case KIND_HEAVYARMOR:
			return aType.myHeavyArmorDamageTakenMultiplier;
		default:
			// An unknown kind scales the change to 0, so such a unit neither loses nor gains
			// health.
			return 0.0f;
		}
	}
}

// The life time includes the initial delay: a cloud made at 100 with a delay of 2 and a life of 10
// may act from 102 and expires at 110. The check times start at 0, so the first scans come as soon
// as the delay is over, not one interval later.
PLG_Cloud::PLG_Cloud(u32 anId, const PLCO_CloudType& aType, const QC_Vector3f& aPosition, PLG_Player* anOwner, s32 aCauseId, f32 aNow,
	const ScratchLists& someScratchLists)
	: PLCO_Persistent<PLG_Cloud>(anId)
	, TVNG_GameObject_Static(locSphere(aType))
	, myType(&aType)
	, myPosition(aPosition)
	, myOwner(anOwner)
	, myTimeToDie(aNow + aType.myTimeToLive)
	, myHealthChangeTime(0.0f)
	, myEnergyChangeTime(0.0f)
	, myProjectileCheckTime(0.0f)
	, myInitialLogicStartTime(aNow + aType.myInitialLogicDelay)
	, myScratchLists(someScratchLists)
	, myCauseId(aCauseId)
{
	(void)myConsideredProjectiles.Init(10, 10);
	// The position is held twice, in the base for the collision sphere and in myPosition for the
	// scans, and the two must agree.
	SetPosition(aPosition);
	// Members have to be registered before LoadMembers, which can then replace the starting values
	// set above. The names are the keys in a save, so changing one cuts the link to older saves.
	// The projectile check time and the considered shots are not registered and start afresh after
	// a load.
	AddPointerMember("myOwner", &myOwner);
	AddMemoryMember("myTimeToDie", &myTimeToDie);
	AddMemoryMember("myHealthChangeTime", &myHealthChangeTime);
	AddMemoryMember("myEnergyChangeTime", &myEnergyChangeTime);
	AddMemoryMember("myInitialLogicStartTime", &myInitialLogicStartTime);
	(void)LoadMembers();
}

PLG_Cloud::~PLG_Cloud() = default;

bool PLG_Cloud::Update(f32 aNow)
{
	// A cloud can also expire during its delay, so the time to die is checked here too.
	if (aNow < myInitialLogicStartTime)
		return myTimeToDie > aNow;
	// A type with a change of 0 is never due.
	const bool healthDue = myType->myHealthChange != 0 && aNow > myHealthChangeTime;
	const bool energyDue = myType->myEnergyChange != 0 && aNow > myEnergyChangeTime;
	if (healthDue || energyDue)
		PrivChangeHealth(aNow);
	if (myType->myDestroyProjectiles && aNow > myProjectileCheckTime)
		PrivDestroyProjectiles(aNow);
	// Expiry is tested after the scans, so a cloud still acts in the frame in which it ends.
	return myTimeToDie > aNow;
}

bool PLG_Cloud::AffectsUnitClass(s32 aUnitClass) const
{
	switch (aUnitClass)
	{
	case CATEGORY_INFANTRY:
		return myType->myAffectsInfantryFlag;
	case CATEGORY_VEHICLES:
		return myType->myAffectsVehicleFlag;
	case CATEGORY_TANKS:
		return myType->myAffectsTanksFlag;
	case CATEGORY_COPTERS:
		return myType->myAffectsCoptersFlag;
	case CATEGORY_MISC:
		return myType->myAffectsMiscFlag;
	default:
		return false;
	}
}

PLG_Player* PLG_Cloud::GetOwner() const
{
	// A save may name any object as the owner: only a player record counts.
	if (!myOwner || std::strcmp(myOwner->GetTypeName(), PLG_Player::ourPersistentTypeName) != 0)
		return nullptr;
	// The cast is valid because the type name was compared just above; a pointer to another kind
	// of record must not get this far.
	return static_cast<PLG_Player*>(myOwner);
}

// Null also when the owner's record has no player attached, so callers must test the interface
// even if GetOwner gives a record.
PLCO_IPlayer* PLG_Cloud::GetOwnerInterface() const
{
	const PLG_Player* owner = GetOwner();
	return owner ? owner->myPlayer : nullptr;
}

s32 PLG_Cloud::GetOwnerTeam() const
{
	return locTeamOf(GetOwnerInterface());
}

bool PLG_Cloud::SkipsSegmentTests(u32 aFlags, const TVNO_GameObject*) const
{
	// True takes the cloud out of the test before its sphere is looked at. The frame clock is read
	// because no time is passed in. With flags 1 the type's blocking flag decides; with flags 0
	// the sphere is tested whatever that flag says.
	if (QI_Time::ourCurrentTime < myInitialLogicStartTime || (aFlags & locNeverHitFlags) != 0)
		return true;
	return (aFlags & locLineOfSightFlag) != 0 && !myType->myBlockLOSFlag;
}

bool PLG_Cloud::PrivAffects(bool anEnemyFlag) const
{
	return anEnemyFlag ? myType->myAffectEnemyFlag : myType->myAffectFriendlyFlag;
}

void PLG_Cloud::PrivChangeHealth(f32 aNow)
{
	// The list is shared, so nothing called from the loop below may start another cloud's scan:
	// that would empty the list while it is being walked.
	QC_GrowingArray<TVNG_GameObject*>& objects = *myScratchLists.myObjects;
	(void)objects.SetSize(0);
	// Units are not listed in the object grid: they come from the unit
	// container, the world objects from the grid, both within the radius in
	// three dimensions.
	if (PLG_UnitContainer* units = PLG_UnitContainer::ourInstance)
	{
		for (PLG_Unit* unit : units->GetUnitsInSphere(myPosition, myType->myRadius))
			(void)objects.Add(unit);
		if (PLG_ObjectGrid* grid = units->GetObjectGrid())
			grid->GetGrid().FindInRadius(objects, myPosition, myType->myRadius);
	}
	// Worked out again because Update also calls this when the energy change alone is due; the
	// loop is then skipped and the health clock stays as it is.
	const bool healthDue = myType->myHealthChange != 0 && aNow > myHealthChangeTime;
	for (s32 i = 0; healthDue && i < objects.Count(); ++i)
	{
		TVNG_GameObject* object = objects[i];
		// The object type is what makes the cast to PLG_Unit valid. Objects that are neither units
		// nor buildings are passed over.
		if (object->GetObjectType() == PLG_Unit::OBJECT_TYPE)
			PrivChangeUnitHealth(*static_cast<PLG_Unit*>(object));
		else if (object->GetObjectType() == locBuildingObjectType)
			PrivChangeBuildingHealth(*object);
	}
	(void)objects.SetSize(0);
	// The next time counts from this frame, not from the moment the change fell due: after a long
	// frame there is one change, and missed intervals are not made up.
	if (healthDue)
		myHealthChangeTime = aNow + myType->myHealthChangeInterval;
	if (aNow > myEnergyChangeTime)
		myEnergyChangeTime = aNow + myType->myEnergyChangeInterval;
}

void PLG_Cloud::PrivChangeUnitHealth(PLG_Unit& aUnit) const
{
	const PLCO_UnitType* type = aUnit.GetType();
	if (!type || !AffectsUnitClass(type->GetUnitCategory()) || !PrivAffects(aUnit.IsEnemyTeam(GetOwnerTeam())) || !aUnit.IsAlive())
		return;
	// The amount stays a float through all the factors and loses its fraction once, at the end:
	// -10 * 0.75 * 0.5 is -3.75 and is applied as -3.
	f32 amount = f32(myType->myHealthChange) * locKindMultiplier(*myType, type->GetKind());
	PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
	PLCO_DamageModel* damageModel = units ? units->GetDamageModel() : nullptr;
	const PLG_UnitRelation* relations = units ? units->GetUnitRelations() : nullptr;
	// The first matching case decides: the building factor, then no effect at all on a unit
	// contained in another, then the forest factor. With the ignore flag set, a unit in a building
	// goes on to the other two tests. Without a damage model the amount stays unscaled.
	if (aUnit.IsInsideBuilding() && !myType->myIgnoreBuildingDamageReductionFlag)
	{
		if (damageModel)
			amount *= damageModel->GetBuildingDamageMultiplier();
	}
	else if (relations && relations->CountRelations(PLG_UnitRelation::Contained, &aUnit, nullptr) > 0)
		return;
	else if (!myType->myIgnoreForestDamageReductionFlag && aUnit.IsInForest() && damageModel)
		amount *= damageModel->GetForestDamageMultiplier();
	aUnit.ChangeHealth(s32(amount), GetOwnerInterface(), nullptr, myCauseId);
}

void PLG_Cloud::PrivChangeBuildingHealth(TVNG_GameObject& aBuilding) const
{
	if (!myType->myAffectsBuildingsFlag || !PrivAffects(TVNG_Agent::AreEnemyTeams(GetOwnerTeam(), aBuilding.GetTeam())))
		return;
	const f32 amount = f32(myType->myHealthChange) * myType->myBuildingDamageTakenMultiplier;
	// Health changes are negative for harm while damage is positive, hence the minus sign: -20 at
	// a multiplier of 0.5 becomes 10 damage.
	aBuilding.TakeDirectDamage(-s32(amount), locNoUnit, -1, myPosition, GetOwnerInterface(), false);
}

void PLG_Cloud::PrivDestroyProjectiles(f32 aNow)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	QC_GrowingArray<PLG_Projectile*>& projectiles = *myScratchLists.myProjectiles;
	(void)projectiles.SetSize(0);
	// The search takes x and z, so height plays no part until PrivCatches tests the path in three
	// dimensions. Without a match the list stays empty, and the loop that uses game never runs.
	if (game)
		(void)game->GetProjectiles().FindInRadius(myType->myDestroyProjectilesCheckRange, myPosition.x, myPosition.z, projectiles);
	const PLCO_IPlayer* owner = GetOwnerInterface();
	const u32 ownerSlot = owner ? owner->GetPlayerIndex() : u32(PLG_ProjectileValues::GAME_SLOT);
	for (PLG_Projectile* projectile : projectiles)
	{
		// The order matters: PrivWasConsidered also records the id, so shots of the owner's team
		// are sorted out first and never enter the list.
		if (projectile->IsSameTeam(ownerSlot) || PrivWasConsidered(projectile->GetId()))
			continue;
		// The shot is already recorded, so a failed roll or path test is final for this cloud. The
		// roll comes first and spares most of the path tests when the probability is low.
		if (QC_RandFloat01() < myType->myDestroyProjectilesProbability && PrivCatches(*projectile, aNow, game->GetObjectGrid()))
			game->GetProjectiles().AntiProjectile(projectile);
	}
	(void)projectiles.SetSize(0);
	myProjectileCheckTime = aNow + myType->myDestroyProjectilesChangeTimeInterval;
}

// The list grows for as long as the cloud lives and is searched from the front, so the cost rises
// with the number of shots it has met.
bool PLG_Cloud::PrivWasConsidered(u32 aProjectileId)
{
	for (u32 id : myConsideredProjectiles)
	{
		if (id == aProjectileId)
			return true;
	}
	(void)myConsideredProjectiles.Add(aProjectileId);
	return false;
}

bool PLG_Cloud::PrivCatches(const PLG_Projectile& aProjectile, f32 aNow, PLG_ObjectGrid& aGrid) const
{
	const QC_Vector3f from = aProjectile.GetPosition();
	// The end point assumes constant velocity for the rest of the shot's life: 100 per second with
	// 2 seconds left reaches 200 ahead.
	const QC_Vector3f to = from + aProjectile.GetVelocity() * (aProjectile.GetTimeToDie() - aNow);
	if (!QC_IntersectSegmentSphere(to, myPosition, myType->myRadius, from))
		return false;
	// Something the shot hits before it reaches the cloud keeps it.
	QC_Vector3f hit;
	QC_Vector3f normal;
	TVNG_GameObject* object = nullptr;
	if (!aGrid.FindFirstHit(from, to, hit, normal, object, nullptr))
		return true;
	// The distance to the sphere's nearest point: from 50 away with a radius of 20 it is 30, so an
	// obstacle hit at 25 keeps the shot and one at 30 or more does not. For a shot already inside
	// the cloud the value is negative, so no obstacle can be nearer and the cloud catches it.
	const f32 nearEdge = (from - myPosition).Length() - myType->myRadius;
	return !((hit - from).Length() < nearEdge);
}
