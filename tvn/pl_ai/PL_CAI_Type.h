// The AI's condensed view of one unit type: what the computer players need
// to know of it (armour, shooters with their ranges and damage, movement
// class, the two special abilities, transport, repair and capture) read once
// from the unit type's parasite list, so that the AI never reads unit data
// while it plays. The AI's unit type container (PL_CAI_BaseTypeContainer)
// builds one per unit type of the match and owns it; nothing changes a type
// after Init. Main thread only.
//
// Target classes (can-hit flags, best shooters, primary and own target
// class): 0 air, 1 ground, 2 infantry; 3 none. Movement classes: 0 ground
// vehicle, 1 infantry, 2 amphibious, 3 anything else (copters, no mover).
#pragma once

#include "QC_Types.h"

#include <string>
#include <utility>
#include <vector>

class Ice;
class PLCO_UnitType;
class PL_CAI_BaseTypeContainer;

// One shooter of the chosen shooter list. Values come from the shooter's
// first ammunition type unless said otherwise.
struct PL_CAI_ShooterEntry
{
	f32 myMinRange = 0.0f;
	f32 myMaxRange = 0.0f;
	// From the shooter itself, in target-class order.
	bool myCanTargetAirFlag = false;
	bool myCanTargetGroundFlag = false;
	bool myCanTargetInfantryFlag = false;
	bool myIsBallisticFlag = false;
	bool myIsHomingFlag = false;
	// 0 for a homing shooter.
	f32 myAccuracy = 0.0f;
	// Of the ammunition's first "PP_BlastDamage" parasite.
	f32 myBlastRadius = 0.0f;
	f32 myFireRate = 0.0f;
	s32 myMagazineCapacity = 0;
	// Sums over the ammunition's "PP_DirectDamage" and "PP_BlastDamage"
	// parasites.
	s32 myDirectArmorPiercing = 0;
	s32 myBlastArmorPiercing = 0;
	s32 myDirectDamage = 0;
	s32 myBlastDamage = 0;
	f32 myReloadTime = 0.0f;
	f32 myProjectileSpeed = 0.0f;
	// Of the chosen shooter list node (0 when it has none).
	f32 myShooterOffsetY = 0.0f;

	bool CanTarget(s32 aTargetClass) const;
	// Both armour piercings and both damages added up.
	s32 GetStrength() const { return myDirectArmorPiercing + myBlastArmorPiercing + myDirectDamage + myBlastDamage; }
};

// One of a type's two special abilities. A record that no ability fills
// keeps the kind KIND_NONE, which is none of the five kinds.
struct PL_CAI_SpecialAbility
{
	enum : s32
	{
		KIND_NONE = -1,
		KIND_HEALING = 0,
		KIND_SUPPORT = 1,
		KIND_SHOOTER = 2,
		KIND_CLOUD = 3,
		KIND_MODE = 4,
	};
	enum : s32
	{
		MODE_INFANTRY_SPRINT = 0,
		MODE_FIELD_REPAIRS = 1,
	};

	s32 myKind = KIND_NONE;
	// Shooter ability.
	f32 myMinRange = 0.0f;
	f32 myMaxRange = 0.0f;
	bool myCanTargetAirFlag = false;
	bool myCanTargetGroundFlag = false;
	bool myCanTargetInfantryFlag = false;
	bool myIsBallisticFlag = false;
	bool myIsHomingFlag = false;
	f32 myAccuracy = 0.0f;
	f32 myBlastRadius = 0.0f;
	f32 myFireRate = 0.0f;
	s32 myMagazineCapacity = 0;
	s32 myDirectArmorPiercing = 0;
	s32 myBlastArmorPiercing = 0;
	s32 myDirectDamage = 0;
	s32 myBlastDamage = 0;
	// Healing ability.
	f32 myHealingValue = 0.0f;
	// Cloud ability: of its "myCloud" member.
	bool myBlockLOSFlag = false;
	bool myDestroyProjectilesFlag = false;
	f32 myCloudRadius = 0.0f;
	// Support ability.
	bool myIsDeployableFlag = false;
	bool myIsDeployMovementNeededFlag = false;
	s32 mySupportName = 0;
	f32 myRange = 0.0f;
	// Mode ability.
	s32 myMode = 0;
	// Name hash of the ability's data node.
	u32 myNameHash = 0;
};

struct PL_CAI_Type
{
	enum : s32
	{
		TARGET_AIR = 0,
		TARGET_GROUND = 1,
		TARGET_INFANTRY = 2,
		TARGET_NONE = 3,
		NUM_TARGET_CLASSES = 3,
	};
	enum : s32
	{
		MOVEMENT_GROUND_VEHICLE = 0,
		MOVEMENT_INFANTRY = 1,
		MOVEMENT_AMPHIBIOUS = 2,
		MOVEMENT_OTHER = 3,
	};
	enum : s32
	{
		NUM_ARMOR_FACINGS = 6,
	};

	// Fills the type from the unit type's parasite list; false (logged) on a
	// shooter without ammunition. The unit type gives the target class and
	// the prices.
	[[nodiscard]] bool Init(const Ice* someParasites);
	// Fills the offensive or the defensive record from one ability node;
	// someParasites is the list the ability belongs to (its shooter
	// abilities name a shooter of a "MultipleShooter" parasite there).
	void SetupSpecialAbility(const Ice* anAbility, const Ice* someParasites);

	// The price of the last role-cost entry of aRole, else the type's cost.
	s32 GetCost(u32 aRole) const;
	// The best shooter entry's ranges; 0 without one.
	f32 GetMinRange() const;
	f32 GetMaxRange() const;
	// The strongest entry that can hit aTargetClass, or null.
	const PL_CAI_ShooterEntry* GetBestShooterForClass(s32 aTargetClass) const;
	const PL_CAI_ShooterEntry* GetBestShooter() const;

	// Front, side, side, back, top, bottom; 0 without an "Armor" parasite.
	s32 myArmor[NUM_ARMOR_FACINGS] = {};
	// 1 when the armour values were read from an "Armor" parasite.
	u8 myArmorMark = 0;
	// Unit type names of a "Squad" parasite's "mySquadMembers"; empty for a
	// type that is no squad.
	std::vector<std::string> mySquadMemberNames;
	const PLCO_UnitType* myUnitType = nullptr;
	s32 myTypeId = -1;
	// "OFFENSIVE" by its visual representation; any other.
	PL_CAI_SpecialAbility myOffensiveAbility;
	PL_CAI_SpecialAbility myDefensiveAbility;
	const PL_CAI_BaseTypeContainer* myContainer = nullptr;
	bool myHasShooterFlag = false;
	bool myHasMoverFlag = false;
	bool myCanHitClassFlags[NUM_TARGET_CLASSES] = {};
	// Indices into myShooters; -1 when no entry can hit the class.
	s32 myBestShooterForClass[NUM_TARGET_CLASSES] = { -1, -1, -1 };
	std::vector<PL_CAI_ShooterEntry> myShooters;
	s32 myPrimaryTargetClass = TARGET_NONE;
	s32 myBestShooterIndex = -1;
	bool myHasBallisticShooterFlag = false;
	bool myHasHomingShooterFlag = false;
	s32 myMovementClass = MOVEMENT_OTHER;
	f32 mySpeed = 0.0f;
	f32 myViewRange = 0.0f;
	bool myIsZoneCapturerFlag = false;
	bool myIsResidentFlag = false;
	bool myIsRepairerFlag = false;
	bool myClaimableFlag = false;
	// The data's value plus 1; 0 when the type cannot be carried / carries
	// nothing.
	s32 myContainableType = 0;
	s32 myContainerType = 0;
	bool myIsBlowerFlag = false;
	f32 myBlowerBlastRadius = 0.0f;
	f32 myRepairRadius = 0.0f;
	s32 myRepairedDamagePerTimeInterval = 0;
	s32 myTimeIntervalInSeconds = 0;
	s32 myCapacity = 0;
	// The class a shooter must hit to fire at this type.
	s32 myTargetClass = TARGET_GROUND;
	f32 myMaxRange = 0.0f;

	// What the game wrapper reads when it puts a drop together: the game's
	// type id (the unit type's name hash), the price per role and the
	// default price for a view without a unit type, the meta category (the
	// unit category: 0 infantry, 1 vehicles, 2 tanks, 3 copters) and whether
	// the type moves with an "AmphibiousTankMover".
	u32 myGameTypeId = 0;
	std::vector<std::pair<u32, s32>> myRoleCosts;
	s32 myDefaultCost = 0;
	s32 myMetaCategory = 0;
	bool myAmphibiousTankMoverFlag = false;

private:
	[[nodiscard]] bool PrivReadShooters(const Ice* aParasite);
	void PrivChooseBestShooters();
	void PrivReadShooterAbility(const Ice* aShooter, PL_CAI_SpecialAbility& aRecord) const;
};
