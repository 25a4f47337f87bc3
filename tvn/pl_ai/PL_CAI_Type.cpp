/*
 * Distils a unit's parasite data into the figures the AI compares: movement, shooters, armour,
 * carrying, abilities and cost. Init goes through the parasites once and dispatches on the hash of
 * each type name; weapon groups go to PrivReadShooters and abilities to SetupSpecialAbility. Both
 * weapon paths condense an ammunition type with Summarise and copy it with Apply, so units and
 * abilities are measured alike. After each weapon group PrivChooseBestShooters refreshes the best
 * indices, which the range and best-shooter getters rely on.
 */
#include "PL_CAI_Type.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <string_view>

namespace
{
	// The data type names the AI tells parasites, shooters and abilities
	// apart by, hashed once.
	struct TypeHashes
	{
		u32 myInfantryMover = QC_HashString("InfantryMover");
		u32 myVehicleMover = QC_HashString("VehicleMover");
		u32 myTankMover = QC_HashString("TankMover");
		u32 myHoverMover = QC_HashString("HoverMover");
		u32 myWalkerMover = QC_HashString("WalkerMover");
		u32 myCopterMover = QC_HashString("CopterMover");
		u32 myAmphibiousTankMover = QC_HashString("AmphibiousTankMover");
		u32 myMultipleShooter = QC_HashString("MultipleShooter");
		u32 myContainable = QC_HashString("Containable");
		u32 myContainer = QC_HashString("Container");
		u32 mySeer = QC_HashString("Seer");
		u32 myArmor = QC_HashString("Armor");
		u32 myRepairer = QC_HashString("Repairer");
		u32 myResident = QC_HashString("Resident");
		u32 myZoneCapturer = QC_HashString("ZoneCapturer");
		u32 myBlower = QC_HashString("Blower");
		u32 mySquad = QC_HashString("Squad");
		u32 mySpecialAbility = QC_HashString("SpecialAbility");
		u32 myStraightShooter = QC_HashString("StraightShooter");
		u32 myBallisticShooter = QC_HashString("BallisticShooter");
		u32 myHomingShooter = QC_HashString("HomingShooter");
		u32 mySpecialAbilityShooter = QC_HashString("SpecialAbilityShooter");
		u32 myDirectDamage = QC_HashString("PP_DirectDamage");
		u32 myBlastDamage = QC_HashString("PP_BlastDamage");
		u32 myCloudAbility = QC_HashString("CloudAbility");
		u32 myHealingAbility = QC_HashString("HealingAbility");
		u32 mySupportAbility = QC_HashString("SupportAbility");
		u32 myShooterAbility = QC_HashString("ShooterAbility");
		u32 myModeAbility = QC_HashString("ModeAbility");
		u32 myOffensive = QC_HashString("OFFENSIVE");
		u32 myInfantrySprint = QC_HashString("SPECIAL_InfantrySprint");
		u32 myFieldRepairs = QC_HashString("SPECIAL_FieldRepairs");
	};

	// The table is built on the first call and shared from then on. Its names must match the
	// data's spelling exactly, as only hashes are compared.
	const TypeHashes& Hashes()
	{
		static const TypeHashes ourHashes;
		return ourHashes;
	}

	// Makes the readers below log a missing member. Optional members are read with FAIL_SILENT
	// instead.
	constexpr s32 locLog = Ice::FAIL_LOG;

	s32 ReadInt(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueInt(locLog, aName, aNode);
	}
	f32 ReadFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(locLog, aName, aNode);
	}
	// Flags are stored as integers in the data; any value but 0 is true.
	bool ReadFlag(const Ice* aNode, const char* aName)
	{
		return ReadInt(aNode, aName) != 0;
	}

	// What one ammunition type gives a shooter entry or a shooter ability.
	struct AmmoSummary
	{
		f32 myMinRange = 0.0f;
		f32 myMaxRange = 0.0f;
		f32 myAccuracy = 0.0f;
		f32 myFireRate = 0.0f;
		s32 myMagazineCapacity = 0;
		f32 myReloadTime = 0.0f;
		f32 myProjectileSpeed = 0.0f;
		f32 myBlastRadius = 0.0f;
		s32 myDirectArmorPiercing = 0;
		s32 myBlastArmorPiercing = 0;
		s32 myDirectDamage = 0;
		s32 myBlastDamage = 0;
	};

	// Adds up the damage of all the ammunition's damage parasites, kept apart as direct and blast.
	// Two direct parasites of 30 and 20 give a direct damage of 50, and their armour piercing is
	// summed the same way. Other parasite types are ignored.
	AmmoSummary Summarise(const Ice* anAmmo, bool anAccuracyFlag)
	{
		const TypeHashes& hashes = Hashes();
		AmmoSummary summary;
		summary.myMinRange = ReadFloat(anAmmo, "myMinRange");
		summary.myMaxRange = ReadFloat(anAmmo, "myMaxRange");
		// Skipped on request, so that ammunition not expected to have an accuracy does not log a
		// missing member.
		summary.myAccuracy = anAccuracyFlag ? ReadFloat(anAmmo, "myAccuracy") : 0.0f;
		summary.myFireRate = ReadFloat(anAmmo, "myFireRate");
		summary.myMagazineCapacity = ReadInt(anAmmo, "myMagazineCapacity");
		summary.myReloadTime = ReadFloat(anAmmo, "myReloadTime");
		summary.myProjectileSpeed = ReadFloat(anAmmo, "myProjectileSpeed");
		const Ice* parasites = Ice::GetMember(anAmmo, "myParasites", locLog);
		bool blastSeenFlag = false;
		const u32 count = Ice::GetNumMembers(parasites, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(parasites, i);
			const u32 type = Ice::GetType(parasite);
			if (type == hashes.myDirectDamage)
			{
				summary.myDirectDamage += ReadInt(parasite, "myDamage");
				summary.myDirectArmorPiercing += ReadInt(parasite, "myArmorPiercing");
			}
			else if (type == hashes.myBlastDamage)
			{
				summary.myBlastDamage += ReadInt(parasite, "myDamage");
				summary.myBlastArmorPiercing += ReadInt(parasite, "myArmorPiercing");
				// Damage is summed over the blasts, but the radius is that of the first one.
				if (!blastSeenFlag)
					summary.myBlastRadius = ReadFloat(parasite, "myBlastRadius");
				blastSeenFlag = true;
			}
		}
		return summary;
	}

	// A template because shooter entries and ability records are separate types with the same
	// field names. Reload time and projectile speed are left out here; PrivReadShooters copies
	// them for entries itself.
	template <typename R>
	void Apply(const AmmoSummary& aSummary, R& aRecord)
	{
		aRecord.myMinRange = aSummary.myMinRange;
		aRecord.myMaxRange = aSummary.myMaxRange;
		aRecord.myAccuracy = aSummary.myAccuracy;
		aRecord.myFireRate = aSummary.myFireRate;
		aRecord.myMagazineCapacity = aSummary.myMagazineCapacity;
		aRecord.myBlastRadius = aSummary.myBlastRadius;
		aRecord.myDirectArmorPiercing = aSummary.myDirectArmorPiercing;
		aRecord.myBlastArmorPiercing = aSummary.myBlastArmorPiercing;
		aRecord.myDirectDamage = aSummary.myDirectDamage;
		aRecord.myBlastDamage = aSummary.myBlastDamage;
	}

	template <typename R>
	void ReadTargetFlags(const Ice* aShooter, u32 aShooterType, R& aRecord)
	{
		aRecord.myCanTargetAirFlag = ReadFlag(aShooter, "myCanTargetAirFlag");
		aRecord.myCanTargetGroundFlag = ReadFlag(aShooter, "myCanTargetGroundFlag");
		aRecord.myCanTargetInfantryFlag = ReadFlag(aShooter, "myCanTargetInfantryFlag");
		// These two come from the shooter's type and not from a data flag; a straight shooter
		// leaves both false.
		aRecord.myIsBallisticFlag = aShooterType == Hashes().myBallisticShooter;
		aRecord.myIsHomingFlag = aShooterType == Hashes().myHomingShooter;
	}

	// Ability shooter groups are deliberately not in the list, which keeps their weapons out of
	// the unit's ordinary shooters.
	bool IsShooterType(u32 aType)
	{
		const TypeHashes& hashes = Hashes();
		return aType == hashes.myStraightShooter || aType == hashes.myBallisticShooter || aType == hashes.myHomingShooter;
	}
}

bool PL_CAI_ShooterEntry::CanTarget(s32 aTargetClass) const
{
	switch (aTargetClass)
	{
	case PL_CAI_Type::TARGET_AIR:
		return myCanTargetAirFlag;
	case PL_CAI_Type::TARGET_GROUND:
		return myCanTargetGroundFlag;
	case PL_CAI_Type::TARGET_INFANTRY:
		return myCanTargetInfantryFlag;
	default:
		// An unknown class is simply not targetable.
		return false;
	}
}

// Fills the record from the parasite list. False means a shooter had no ammunition types; Init
// then stops at once, so parasites further on, the target class and the maximum range are not set.
bool PL_CAI_Type::Init(const Ice* someParasites)
{
	const TypeHashes& hashes = Hashes();
	bool squadFlag = false;
	const u32 count = Ice::GetNumMembers(someParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* parasite = Ice::GetMemberAtIndex(someParasites, i);
		const u32 type = Ice::GetType(parasite);
		// Any of the seven movers sets speed and movement class; if a unit had several, the last
		// one read would stand.
		if (type == hashes.myInfantryMover || type == hashes.myVehicleMover || type == hashes.myTankMover || type == hashes.myHoverMover
			|| type == hashes.myWalkerMover || type == hashes.myCopterMover || type == hashes.myAmphibiousTankMover)
		{
			myHasMoverFlag = true;
			mySpeed = ReadFloat(parasite, "mySpeed");
			if (type == hashes.myInfantryMover)
				myMovementClass = MOVEMENT_INFANTRY;
			else if (type == hashes.myHoverMover || type == hashes.myAmphibiousTankMover)
				myMovementClass = MOVEMENT_AMPHIBIOUS;
			else if (type == hashes.myCopterMover)
				myMovementClass = MOVEMENT_OTHER;
			else
				myMovementClass = MOVEMENT_GROUND_VEHICLE;
			if (type == hashes.myAmphibiousTankMover)
				myAmphibiousTankMoverFlag = true;
		}
		else if (type == hashes.myMultipleShooter)
		{
			if (!PrivReadShooters(parasite))
				return false;
		}
		else if (type == hashes.myContainable)
			myContainableType = ReadInt(parasite, "myContainableType") + 1;
		else if (type == hashes.myContainer)
		{
			myContainerType = ReadInt(parasite, "myContainerType") + 1;
			myCapacity = ReadInt(parasite, "myCapacity");
			myClaimableFlag = ReadFlag(parasite, "myClaimableFlag");
		}
		else if (type == hashes.mySeer)
			myViewRange = ReadFloat(parasite, "myViewRange");
		else if (type == hashes.myArmor)
		{
			// The data has four armour values for six faces: the side value fills slots 1 and 2,
			// the top and bottom value slots 4 and 5.
			myArmor[0] = ReadInt(parasite, "myFrontArmor");
			myArmor[1] = ReadInt(parasite, "mySideArmor");
			myArmor[2] = myArmor[1];
			myArmor[3] = ReadInt(parasite, "myBackArmor");
			myArmor[4] = ReadInt(parasite, "myTopBottomArmor");
			myArmor[5] = myArmor[4];
			myArmorMark = 1;
		}
		else if (type == hashes.myRepairer)
		{
			myIsRepairerFlag = true;
			myRepairRadius = ReadFloat(parasite, "myRepairRadius");
			myRepairedDamagePerTimeInterval = ReadInt(parasite, "myRepairedDamagePerTimeInterval");
			myTimeIntervalInSeconds = ReadInt(parasite, "myTimeIntervalInSeconds");
		}
		else if (type == hashes.myResident)
			myIsResidentFlag = true;
		else if (type == hashes.myZoneCapturer)
			myIsZoneCapturerFlag = true;
		else if (type == hashes.myBlower)
		{
			myIsBlowerFlag = true;
			myBlowerBlastRadius = ReadFloat(parasite, "myBlastRadius");
		}
		else if (type == hashes.mySquad)
		{
			squadFlag = true;
			const Ice* members = Ice::GetMember(parasite, "mySquadMembers", locLog);
			const u32 memberCount = Ice::GetNumMembers(members, true);
			for (u32 m = 0; m < memberCount; ++m)
			{
				const char* name = Ice::GetValue(Ice::GetMemberAtIndex(members, m));
				// A null value becomes an empty name, so the list keeps one entry for each member
				// in the data.
				mySquadMemberNames.emplace_back(name ? name : "");
			}
		}
		else if (type == hashes.mySpecialAbility)
		{
			const Ice* abilities = Ice::GetMember(parasite, "mySpecialAbilities", locLog);
			const u32 abilityCount = Ice::GetNumMembers(abilities, true);
			for (u32 a = 0; a < abilityCount; ++a)
				SetupSpecialAbility(Ice::GetMemberAtIndex(abilities, a), someParasites);
		}
	}
	// Drops names left from before this call when the data has no squad.
	if (!squadFlag)
		mySquadMemberNames.clear();
	if (myUnitType)
	{
		// From the text: the unit type reads a name it does not know as air,
		// the AI counts it with the ground.
		const char* kind = Ice::GetMemberValue(myUnitType->GetNode(), "myType", Ice::FAIL_SILENT);
		// A missing type becomes empty text and so falls to the ground class.
		const std::string_view text = kind ? kind : "";
		myTargetClass = text == "AIR" ? TARGET_AIR : text == "INFANTRY" ? TARGET_INFANTRY : TARGET_GROUND;
	}
	// Done after the loop, when every weapon group has been read. Without a shooter, or with a
	// negative range, the stored maximum is 0.
	const PL_CAI_ShooterEntry* best = GetBestShooter();
	myMaxRange = best && best->myMaxRange > 0.0f ? best->myMaxRange : 0.0f;
	return true;
}

// Appends one entry for each ordinary shooter of a weapon group. An error returns false straight
// away, before the best shooters are chosen again for this group.
bool PL_CAI_Type::PrivReadShooters(const Ice* aParasite)
{
	// The shooters may sit in a primary list, in a secondary list or directly under the parasite.
	// The first non-empty one in that order is used; a filled primary list means the secondary one
	// is not read.
	const Ice* list = aParasite;
	const Ice* primary = Ice::GetMember(aParasite, "myPrimaryShooter", locLog);
	const Ice* secondary = Ice::GetMember(aParasite, "mySecondaryShooter", locLog);
	if (Ice::GetNumMembers(primary, true) > 0)
		list = primary;
	else if (Ice::GetNumMembers(secondary, true) > 0)
		list = secondary;
	// Read from the chosen list and given to every shooter in it. It may be absent, hence the
	// silent read.
	const f32 offsetY = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myShooterOffsetY", list);

	// A unit can have more than one weapon group; comparing with the earlier size shows whether
	// this one added anything.
	const size_t before = myShooters.size();
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* shooter = Ice::GetMemberAtIndex(list, i);
		const u32 type = Ice::GetType(shooter);
		// When the parasite itself is the list, its children include members that are not
		// shooters; they are stepped over.
		if (!IsShooterType(type))
			continue;
		const Ice* ammoTypes = Ice::GetMember(shooter, "myAmmoTypes", Ice::FAIL_SILENT);
		if (!ammoTypes)
		{
			QC_ERROR("No ammo types in shooter parasite %u", Ice::GetName(shooter));
			return false;
		}
		if (Ice::GetNumMembers(ammoTypes, true) == 0)
		{
			QC_ERROR("Zero ammo types scripted in shooter parasite %u, at least one is required", Ice::GetName(shooter));
			return false;
		}
		const bool homingFlag = type == Hashes().myHomingShooter;
		// Only the first ammunition type is taken as the shooter's measure. Homing shooters have
		// no accuracy read and keep 0.
		const AmmoSummary summary = Summarise(Ice::GetMemberAtIndex(ammoTypes, 0), !homingFlag);
		PL_CAI_ShooterEntry entry;
		Apply(summary, entry);
		ReadTargetFlags(shooter, type, entry);
		entry.myReloadTime = summary.myReloadTime;
		entry.myProjectileSpeed = summary.myProjectileSpeed;
		entry.myShooterOffsetY = offsetY;
		myHasBallisticShooterFlag = myHasBallisticShooterFlag || entry.myIsBallisticFlag;
		myHasHomingShooterFlag = myHasHomingShooterFlag || entry.myIsHomingFlag;
		myShooters.push_back(entry);
	}
	if (myShooters.size() > before)
	{
		myHasShooterFlag = true;
		// Chooses over all entries so far, not just the new ones, so a stronger weapon from an
		// earlier group keeps its place.
		PrivChooseBestShooters();
	}
	return true;
}

// Finds the strongest entry for each target class and then overall. Take strengths 5 (ground), 8
// (air only) and 8 (ground): ground picks index 2, air index 1, and overall index 1, because a tie
// keeps the earlier entry. Indices are stored rather than pointers, since the vector may move its
// entries as it grows.
void PL_CAI_Type::PrivChooseBestShooters()
{
	for (s32 targetClass = 0; targetClass < NUM_TARGET_CLASSES; ++targetClass)
	{
		s32 best = -1;
		for (size_t i = 0; i < myShooters.size(); ++i)
		{
			// The first of equally strong entries wins.
			if (myShooters[i].CanTarget(targetClass) && (best < 0 || myShooters[i].GetStrength() > myShooters[size_t(best)].GetStrength()))
				best = s32(i);
		}
		myCanHitClassFlags[targetClass] = best >= 0;
		myBestShooterForClass[targetClass] = best;
	}
	// The overall choice looks at strength alone and ignores what the entry can target.
	myBestShooterIndex = -1;
	for (size_t i = 0; i < myShooters.size(); ++i)
	{
		if (myBestShooterIndex < 0 || myShooters[i].GetStrength() > myShooters[size_t(myBestShooterIndex)].GetStrength())
			myBestShooterIndex = s32(i);
	}
	// A fixed preference, not a matter of strength: a unit able to hit both ground and air counts
	// ground as primary. If no class can be hit, the former value stays.
	if (myCanHitClassFlags[TARGET_GROUND])
		myPrimaryTargetClass = TARGET_GROUND;
	else if (myCanHitClassFlags[TARGET_AIR])
		myPrimaryTargetClass = TARGET_AIR;
	else if (myCanHitClassFlags[TARGET_INFANTRY])
		myPrimaryTargetClass = TARGET_INFANTRY;
}

// Reads one ability into the offensive or the defensive record. There is one of each, so a later
// ability of the same side writes into the same record.
void PL_CAI_Type::SetupSpecialAbility(const Ice* anAbility, const Ice* someParasites)
{
	const TypeHashes& hashes = Hashes();
	const char* visualType = Ice::GetMemberValue(anAbility, "myVisualRep.myType", locLog);
	// Everything that is not marked OFFENSIVE, a missing mark included, is kept as defensive.
	PL_CAI_SpecialAbility& record = visualType && QC_HashString(visualType) == hashes.myOffensive ? myOffensiveAbility : myDefensiveAbility;
	record.myNameHash = Ice::GetName(anAbility);

	const u32 type = Ice::GetType(anAbility);
	if (type == hashes.myCloudAbility)
	{
		const Ice* cloud = Ice::GetMember(anAbility, "myCloud", locLog);
		record.myKind = PL_CAI_SpecialAbility::KIND_CLOUD;
		record.myBlockLOSFlag = ReadFlag(cloud, "myBlockLOSFlag");
		record.myDestroyProjectilesFlag = ReadFlag(cloud, "myDestroyProjectiles");
		record.myCloudRadius = ReadFloat(cloud, "myRadius");
	}
	else if (type == hashes.myHealingAbility)
	{
		record.myKind = PL_CAI_SpecialAbility::KIND_HEALING;
		record.myHealingValue = ReadFloat(anAbility, "myHealingValue");
	}
	else if (type == hashes.mySupportAbility)
	{
		record.myKind = PL_CAI_SpecialAbility::KIND_SUPPORT;
		record.mySupportName = ReadInt(anAbility, "mySupportName");
		record.myIsDeployMovementNeededFlag = ReadFlag(anAbility, "myIsDeployMovementNeededFlag");
		record.myIsDeployableFlag = ReadFlag(anAbility, "myIsDeployableFlag");
		record.myRange = ReadFloat(anAbility, "myRange");
	}
	else if (type == hashes.myShooterAbility)
	{
		// The ability holds only the weapon's name. The weapon is looked up by that hash in the
		// SpecialAbilityShooter groups inside the MultipleShooter parasites.
		const char* shooterName = Ice::GetMemberValue(anAbility, "myShooterName", locLog);
		const u32 wanted = QC_HashString(shooterName ? shooterName : "");
		const u32 count = Ice::GetNumMembers(someParasites, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(someParasites, i);
			if (Ice::GetType(parasite) != hashes.myMultipleShooter)
				continue;
			const u32 memberCount = Ice::GetNumMembers(parasite, true);
			for (u32 m = 0; m < memberCount; ++m)
			{
				const Ice* member = Ice::GetMemberAtIndex(parasite, m);
				if (Ice::GetType(member) != hashes.mySpecialAbilityShooter)
					continue;
				const Ice* shooter = Ice::GetMemberHashed(member, wanted);
				// The first match that has content wins and ends the search. An empty match is
				// passed over without an error, and the search goes on.
				if (shooter && Ice::GetNumMembers(shooter, true) > 0)
				{
					PrivReadShooterAbility(shooter, record);
					return;
				}
				// Logged for each group that lacks the name; a later group may still supply the
				// weapon.
				if (!shooter)
					QC_ERROR("DESIGNTEAM: Invalid special ability shooter %u scripted", wanted);
			}
		}
	}
	else if (type == hashes.myModeAbility)
	{
		const char* state = Ice::GetMemberValue(anAbility, "myStateName", locLog);
		const u32 stateHash = QC_HashString(state ? state : "");
		// Other modes leave the kind and mode as they were; only the name hash set above is
		// recorded for them.
		if (stateHash == hashes.myInfantrySprint || stateHash == hashes.myFieldRepairs)
		{
			record.myKind = PL_CAI_SpecialAbility::KIND_MODE;
			record.myMode = stateHash == hashes.myInfantrySprint ? PL_CAI_SpecialAbility::MODE_INFANTRY_SPRINT : PL_CAI_SpecialAbility::MODE_FIELD_REPAIRS;
		}
	}
}

// Measures the ability's weapon as PrivReadShooters measures an ordinary one, by its first
// ammunition type and without accuracy for homing. It writes to the given record alone, so such a
// weapon never counts among the unit's shooters or in its best ranges.
void PL_CAI_Type::PrivReadShooterAbility(const Ice* aShooter, PL_CAI_SpecialAbility& aRecord) const
{
	const u32 type = Ice::GetType(aShooter);
	const Ice* ammoTypes = Ice::GetMember(aShooter, "myAmmoTypes", locLog);
	aRecord.myKind = PL_CAI_SpecialAbility::KIND_SHOOTER;
	Apply(Summarise(Ice::GetMemberAtIndex(ammoTypes, 0), type != Hashes().myHomingShooter), aRecord);
	ReadTargetFlags(aShooter, type, aRecord);
}

// The unit type's own price takes precedence. The default cost and the role list serve only when
// there is no unit type.
s32 PL_CAI_Type::GetCost(u32 aRole) const
{
	if (myUnitType)
		return myUnitType->GetCostForRole(aRole);
	s32 cost = myDefaultCost;
	// Runs to the end without stopping, so the last entry for a role wins: a default of 100 with
	// entries of 120 and then 150 for the role gives 150.
	for (const std::pair<u32, s32>& entry : myRoleCosts)
	{
		if (entry.first == aRole)
			cost = entry.second;
	}
	return cost;
}

// Null for a class outside the range or one no shooter can hit. The pointer leads into the shooter
// list and holds only until that list changes.
const PL_CAI_ShooterEntry* PL_CAI_Type::GetBestShooterForClass(s32 aTargetClass) const
{
	if (aTargetClass < 0 || aTargetClass >= NUM_TARGET_CLASSES || myBestShooterForClass[aTargetClass] < 0)
		return nullptr;
	return &myShooters[size_t(myBestShooterForClass[aTargetClass])];
}

// Null until a weapon group has added a shooter; the two range getters below turn that into 0.
const PL_CAI_ShooterEntry* PL_CAI_Type::GetBestShooter() const
{
	return myBestShooterIndex >= 0 ? &myShooters[size_t(myBestShooterIndex)] : nullptr;
}

f32 PL_CAI_Type::GetMinRange() const
{
	const PL_CAI_ShooterEntry* best = GetBestShooter();
	return best ? best->myMinRange : 0.0f;
}

// Returns the best shooter's range as read, whereas the stored myMaxRange is also kept from going
// below 0.
f32 PL_CAI_Type::GetMaxRange() const
{
	const PL_CAI_ShooterEntry* best = GetBestShooter();
	return best ? best->myMaxRange : 0.0f;
}
