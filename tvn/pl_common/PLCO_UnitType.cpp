/*
 * Builds a unit type from its data node and answers questions about its costs, roles, orders and
 * sounds. Create constructs the object and runs Init, which calls Reload, then InitOrderSlots,
 * then RecollectSounds; the last two build on the node's parasite list and subtree. The object
 * keeps pointers to the node and to parts of it, so the node has to outlive the type. Names are
 * mostly compared as hashes, taken from one shared table. After loading, the setters change role
 * prices, health and the count of limited purchases in place.
 */
#include "PLCO_UnitType.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_EnumTable.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TruncateS32.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_Path.h"
#include "TVNO_CollisionObject_Sphere.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_SplinePath.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
	// Reload reads every member with the logging fail mode.
	const Ice* locTypeNode(const Ice* aNode, const char* aName) { return Ice::GetMember(aNode, aName, Ice::FAIL_LOG); }
	const char* locTypeText(const Ice* aNode, const char* aName) { return Ice::GetMemberValue(aNode, aName, Ice::FAIL_LOG); }
	s32 locTypeInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_LOG, aName, aNode); }
	f32 locTypeFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode); }
	// Null text hashes like empty text, so a missing member still gives a defined hash.
	u32 locHashOf(const char* aText) { return QC_HashString(aText ? aText : ""); }

	const char* const locParasiteTypeNames[] = {
		"InfantryMover", "InfantryNonMover", "VehicleMover", "SteeringMover", "VehicleNonMover", "TankMover",
		"TankNonMover", "HoverMover", "HoverNonMover", "WalkerMover", "WaterMover", "CopterMover", "PythonMover",
		"NonShooter", "StraightShooter", "BallisticShooter", "HomingShooter", "PythonShooter", "Containable",
		"Container", "EngineSoundSource", "Armor", "Seer", "TargetAcquirer", "Stealth", "ZoneCapturer", "Regenerator",
		"Resident", "Blower", "Repairer", "BlowerTrigger", "AntiMissile", "AutoCloudSpawner", "EMPTY_ORDER_SLOT",
		"ImmuneVsDamage", "Death", "ChaoticNeutral", "SelfDestruct", "Landable", "SupportMoverGround",
		"SupportMoverAir", "TankDirectControlMover", "VehicleDirectControlMover", "AimerSoundSource",
		"InfantryDirectControlMover", "CopterDirectControlMover", "MultipleShooter", "Squad", "AmphibiousTankMover",
		"ControlPointContainer", "CPC_Containable", "BridgeLayer", "DirectFireMode_Parasite", "SpecialAbility",
		"RandomShooter",
	};
	const u32 locNumParasiteTypes = sizeof(locParasiteTypeNames) / sizeof(locParasiteTypeNames[0]);
	// Guards the list against a lost comma, which would silently join two neighbouring names:
	// "Armor" "Seer" would become "ArmorSeer" and leave 54 entries. Adding a type means changing
	// this number as well.
	static_assert(locNumParasiteTypes == 55, "55 parasite types");

	// The type hashes the unit type compares parasites with, made once.
	struct TypeHashes
	{
		u32 myParasiteTypes[locNumParasiteTypes];
		u32 myImmuneVsDamage = QC_HashString("ImmuneVsDamage");
		u32 myArmor = QC_HashString("Armor");
		u32 myVehicleMover = QC_HashString("VehicleMover");
		u32 myTankMover = QC_HashString("TankMover");
		u32 myAmphibiousTankMover = QC_HashString("AmphibiousTankMover");
		u32 myInfantryMover = QC_HashString("InfantryMover");
		u32 myCopterMover = QC_HashString("CopterMover");
		u32 mySteeringMover = QC_HashString("SteeringMover");
		u32 myPythonMover = QC_HashString("PythonMover");
		u32 myHoverMover = QC_HashString("HoverMover");
		u32 myWalkerMover = QC_HashString("WalkerMover");
		u32 myWaterMover = QC_HashString("WaterMover");
		u32 myMultipleShooter = QC_HashString("MultipleShooter");
		u32 myStraightShooter = QC_HashString("StraightShooter");
		u32 myBallisticShooter = QC_HashString("BallisticShooter");
		u32 myHomingShooter = QC_HashString("HomingShooter");
		u32 myRandomShooter = QC_HashString("RandomShooter");
		u32 myPythonShooter = QC_HashString("PythonShooter");
		u32 myBridgeLayer = QC_HashString("BridgeLayer");
		u32 myContainer = QC_HashString("Container");
		u32 myControlPointContainer = QC_HashString("ControlPointContainer");
		u32 myBlower = QC_HashString("Blower");
		u32 myRepairer = QC_HashString("Repairer");
		u32 myDirectFireMode = QC_HashString("DirectFireMode_Parasite");
		u32 myEmptyOrderSlot = QC_HashString("EMPTY_ORDER_SLOT");
		u32 mySoundSource = QC_HashString("SoundSource");
		u32 myEngineSoundSource = QC_HashString("EngineSoundSource");
		u32 myAimerSoundSource = QC_HashString("AimerSoundSource");
		u32 myFPMRole = QC_HashString("FPM_ROLE");
		u32 mySPRole = QC_HashString("SINGLEPLAYER_ROLE");
		u32 mySPRoleUSSR = QC_HashString("SINGLEPLAYER_ROLE_USSR");

		TypeHashes()
		{
			for (u32 i = 0; i < locNumParasiteTypes; ++i)
				myParasiteTypes[i] = QC_HashString(locParasiteTypeNames[i]);
		}

		// Decides which parasites bring the movement orders in InitOrderSlots. The direct control
		// movers, such as TankDirectControlMover, are valid types but do not count here, so they
		// add no orders.
		bool IsMover(u32 aType) const
		{
			return aType == myTankMover || aType == myHoverMover || aType == myInfantryMover || aType == myWalkerMover ||
				aType == myWaterMover || aType == myCopterMover || aType == myVehicleMover || aType == myPythonMover ||
				aType == mySteeringMover || aType == myAmphibiousTankMover;
		}
		// Shooters that can bring the attack order. PythonShooter is not among them, though it
		// does count as a firing shooter for sounds.
		bool IsOrderShooter(u32 aType) const
		{
			return aType == myMultipleShooter || aType == myStraightShooter || aType == myBallisticShooter ||
				aType == myHomingShooter || aType == myRandomShooter;
		}
		// Shooters whose own node is searched for fire sounds. MultipleShooter and RandomShooter
		// are left out; a firing shooter nested inside one is still found, because
		// PrivCollectSounds walks down through the members.
		bool IsFiringShooter(u32 aType) const
		{
			return aType == myStraightShooter || aType == myBallisticShooter || aType == myHomingShooter ||
				aType == myPythonShooter;
		}
	};

	const TypeHashes& locHashes()
	{
		// Built on the first call and shared from then on, so the names are hashed once and not
		// once for each unit type.
		static const TypeHashes ourHashes;
		return ourHashes;
	}

	const PLCO_EnumTable<5>& locPriceTypes()
	{
		static const PLCO_EnumName ourNames[] = {
			{"REBATE_UNIQUE", REBATE_UNIQUE},
			{"REBATE_REBATED", REBATE_REBATED},
			{"REBATE_NORMAL", REBATE_NORMAL},
			{"REBATE_PREMIUM", REBATE_PREMIUM},
			{"REBATE_LIMITED", REBATE_LIMITED},
		};
		static const PLCO_EnumTable<5> ourTable(ourNames);
		return ourTable;
	}

	const PLCO_EnumTable<8>& locCombinedTypes()
	{
		static const PLCO_EnumName ourNames[] = {
			{"HEAVYARMOR", COMBINED_HEAVYARMOR},
			{"MEDIUMARMOR", COMBINED_MEDIUMARMOR},
			{"ARTILLERY", COMBINED_ARTILLERY},
			{"HELI", COMBINED_HELI},
			{"ATTACKHELI", COMBINED_ATTACKHELI},
			{"INFANTRY", COMBINED_INFANTRY},
			{"ANTIAIR", COMBINED_ANTIAIR},
			{"ENGINEER", COMBINED_ENGINEER},
		};
		static const PLCO_EnumTable<8> ourTable(ourNames);
		return ourTable;
	}

	const PLCO_EnumTable<7>& locUnitCategories()
	{
		static const PLCO_EnumName ourNames[] = {
			{"INFANTRY", CATEGORY_INFANTRY},
			{"VEHICLES", CATEGORY_VEHICLES},
			{"TANKS", CATEGORY_TANKS},
			{"COPTERS", CATEGORY_COPTERS},
			{"MISC", CATEGORY_MISC},
			{"DEEP_WATER", CATEGORY_DEEP_WATER},
			{"NONTARGETABLE", CATEGORY_NONTARGETABLE},
		};
		static const PLCO_EnumTable<7> ourTable(ourNames);
		return ourTable;
	}

	const PLCO_EnumTable<4>& locKinds()
	{
		static const PLCO_EnumName ourNames[] = {
			{"AIR", KIND_AIR},
			{"GROUND", KIND_GROUND},
			{"INFANTRY", KIND_INFANTRY},
			{"HEAVYARMOR", KIND_HEAVYARMOR},
		};
		static const PLCO_EnumTable<4> ourTable(ourNames);
		return ourTable;
	}

	const PLCO_EnumTable<7>& locRoleTypes()
	{
		static const PLCO_EnumName ourNames[] = {
			{"COMBAT", ROLE_COMBAT},
			{"FLANKER", ROLE_FLANKER},
			{"SCOUT", ROLE_SCOUT},
			{"SUPPORT", ROLE_SUPPORT},
			{"CARRIER", ROLE_CARRIER},
			{"SPECIAL", ROLE_SPECIAL},
			{"STATIONARY", ROLE_STATIONARY},
		};
		static const PLCO_EnumTable<7> ourTable(ourNames);
		return ourTable;
	}

	// "myPathType" of a PythonMover.
	const PLCO_EnumTable<5>& locPathTypes()
	{
		static const PLCO_EnumName ourNames[] = {
			{"INFANTRY", PATH_INFANTRY},
			{"VEHICLES", PATH_VEHICLES},
			{"AMPHIBIANS", PATH_AMPHIBIANS},
			{"HELICOPTERS", PATH_HELICOPTERS},
			{"STEERING_VEHICLES", PATH_STEERING_VEHICLES},
		};
		static const PLCO_EnumTable<5> ourTable(ourNames);
		return ourTable;
	}

	// True when a list entry of the shooter ("myPrimaryShooter", else
	// "mySecondaryShooter") may attack the ground.
	bool locListAttacksGround(const Ice* aList)
	{
		const u32 count = Ice::GetNumMembers(aList, true);
		for (u32 i = 0; i < count; ++i)
		{
			// One entry with a non-zero flag is enough, so the search stops there.
			if (Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myCanAttackGroundFlag", Ice::GetMemberAtIndex(aList, i)) != 0)
				return true;
		}
		return false;
	}

	bool locCanAttackGround(const Ice* aShooter)
	{
		return locListAttacksGround(Ice::GetMember(aShooter, "myPrimaryShooter", Ice::FAIL_SILENT)) ||
			locListAttacksGround(Ice::GetMember(aShooter, "mySecondaryShooter", Ice::FAIL_SILENT));
	}

	// USSR_TEAM has to match the position of "USSR" in the name table behind PLCO_GetTeamIndex,
	// because PrivReadHealth compares it with myTeam.
	enum : s32
	{
		SOUND_LIST_CAPACITY = 4,
		SOUND_LIST_GROW_STEP = 8,
		ROLE_LIST_CAPACITY = 5,
		ROLE_LIST_GROW_STEP = 1,
		SPAWN_PATH_CAPACITY = 4,
		SPAWN_PATH_GROW_STEP = 4,
		NUM_FIRE_SOUNDS = 3,
		USSR_TEAM = 3,
	};
}

PLCO_UnitType::PLCO_UnitType(u32 aNameHash, PLCO_DamageModel1* aDamageModel, const PLCO_GlobalUnitValues* aGlobalValues, bool aHealthFixedFlag)
	: myArmorSlopes{}
	, myArmorValues{}
	, myNameHash(aNameHash)
	, myWeight(0)
	, myTeam(0)
	, myMaterial(0)
	, myRadius(0.0f)
	, myRadiusSquared(0.0f)
	, mySelectionRadius(0.0f)
	, myWaterTrailWidth(0.0f)
	, myHealth(0)
	, myMaintenance(0)
	, myPresence(0)
	, myCost(0)
	, myScore(0)
	, myFeedbackType(0)
	, myDeathEffects(nullptr)
	, myDropshipOccupation(0)
	, myRoleType(ROLE_COMBAT)
	, myKind(KIND_AIR)
	, myUnitCategory(CATEGORY_COPTERS)
	, myCombinedType(COMBINED_HEAVYARMOR)
	, myDisableWhenKilledFlag(false)
	, myRep(nullptr)
	, myParasites(nullptr)
	, myImmuneToDamageFlag(false)
	, mySelectableFlag(false)
	, myDamageModel(aDamageModel)
	, myGlobalValues(aGlobalValues)
	, myIndex(-1)
	, myWorldIconPrefab(nullptr)
	, myMenuIconPrefab(nullptr)
	, myToolTipBitmap(nullptr)
	, myDefaultState(nullptr)
	, myHealthFixedFlag(aHealthFixedFlag)
	, myNode(nullptr)
	, myNumLimitedPurcasableLeft(0)
	, myPathType(PATH_NONE)
{
	for (s32& slot : myOrderSlots)
		slot = EMPTY_ORDER_SLOT;
	mySounds.Init(SOUND_LIST_CAPACITY, SOUND_LIST_GROW_STEP);
	myRoleBlackList.Init(ROLE_LIST_CAPACITY, ROLE_LIST_GROW_STEP);
	myRoleCosts.Init(ROLE_LIST_CAPACITY, ROLE_LIST_GROW_STEP);
	// The counter is registered by name and address before LoadMembers runs; a member registered
	// afterwards would be unknown to that call. Its initial 0 is already in place by then.
	AddMemoryMember("myNumLimitedPurcasableLeft", &myNumLimitedPurcasableLeft);
	LoadMembers();
}

PLCO_UnitType::~PLCO_UnitType()
{
	PrivReleaseSpawnPaths();
}

PLCO_UnitType* PLCO_UnitType::Create(const Ice* aNode, PLCO_DamageModel1* aDamageModel, s32 anIndex,
	const PLCO_GlobalUnitValues* aGlobalValues, bool aHealthMayChangeFlag)
{
	if (!aNode)
		return nullptr;
	// The flag is inverted here: a type created with aHealthMayChangeFlag true has
	// myHealthFixedFlag false, and only then does SetHealth accept a value.
	PLCO_UnitType* type = new PLCO_UnitType(Ice::GetName(aNode), aDamageModel, aGlobalValues, !aHealthMayChangeFlag);
	if (!type->Init(aNode, anIndex))
	{
		// Init may fail after some spline paths were loaded; the destructor releases them.
		delete type;
		return nullptr;
	}
	return type;
}

bool PLCO_UnitType::Init(const Ice* aNode, s32 anIndex)
{
	// The path array has to be set up before Reload, which adds splines to it through
	// PrivReadSpawnModel. Reload in turn has to come before InitOrderSlots, which reads the
	// myParasites node it stores.
	mySpawnModelPaths.Init(SPAWN_PATH_CAPACITY, SPAWN_PATH_GROW_STEP);
	if (!Reload(aNode, anIndex) || !InitOrderSlots())
		return false;
	return RecollectSounds(aNode);
}

// Fails when the node, one of the two role lists, the experience levels, the rep or the parasite
// list is missing, or when a list cannot grow or a spline cannot be loaded. Other missing members
// do not stop it. Fields read before a failure keep their new values. Order slots and sounds are
// not rebuilt here; Init does that in separate steps.
bool PLCO_UnitType::Reload(const Ice* aNode, s32 anIndex)
{
	if (!aNode)
		return false;
	myNode = aNode;
	// Classification comes first because later steps use it: PrivReadHealth looks at myTeam, and
	// PrivReadLooks picks the default state by myKind.
	PrivReadClassification(aNode);
	myRadius = locTypeFloat(aNode, "myRadius");
	myRadiusSquared = myRadius * myRadius;
	mySelectionRadius = locTypeFloat(aNode, "mySelectionRadius");
	// Written as a negated comparison so that NaN falls back to the radius as well as zero and
	// negative values. With a radius of 4 and a selection radius of 0, the selection radius
	// becomes 4.
	if (!(mySelectionRadius > 0.0f))
		mySelectionRadius = myRadius;
	myWaterTrailWidth = locTypeFloat(aNode, "myRep.myWaterTrailWidth");
	PrivReadHealth(aNode);
	myMaintenance = locTypeInt(aNode, "myMaintenance");
	myPresence = locTypeInt(aNode, "myPresence");
	myCost = locTypeInt(aNode, "myCost");
	myScore = locTypeInt(aNode, "myScore");
	myFeedbackType = locHashOf(locTypeText(aNode, "myUnitFeedbackType"));
	// A score of 0 means "same as the cost", so myCost has to be read before this point: score 0
	// and cost 1200 give a score of 1200.
	if (myScore == 0)
		myScore = myCost;
	if (!PrivReadRoleLists(aNode))
		return false;
	PrivReadLooks(aNode);
	const Ice* experienceLevels = locTypeNode(aNode, "myExperienceLevels");
	if (!experienceLevels)
		return false;
	myExperienceLevels.Read(experienceLevels);
	myRep = locTypeNode(aNode, "myRep");
	if (!myRep)
		return false;
	myParasites = locTypeNode(aNode, "myParasites");
	if (!myParasites || !ValidateParasiteTypes())
		return false;
	PrivScanParasites();
	// Needs myRep, which names the physics file, so it cannot move above the check of that node.
	PrivLoadCollision();
	myIndex = anIndex;
	return PrivReadSpawnModel(aNode);
}

void PLCO_UnitType::PrivReadClassification(const Ice* aNode)
{
	myTeam = PLCO_GetTeamIndex(locTypeText(aNode, "myTeam"));
	myKind = ParseKind(locTypeText(aNode, "myType"));
	myRoleType = ParseRoleType(locTypeText(aNode, "myRoleType"));
	myUnitCategory = ParseUnitCategory(locTypeText(aNode, "myUnitCategory"));
	myCombinedType = ParseCombinedType(locTypeText(aNode, "myCombinedType"));
}

void PLCO_UnitType::PrivReadHealth(const Ice* aNode)
{
	// The product is formed in floating point and its fraction is dropped at the end, not rounded:
	// a health of 1001 with a modifier of 0.5 and a global multiplier of 1 gives 500. Without
	// global values the multiplier is 1.
	const f32 health = f32(locTypeInt(aNode, "myHealth"));
	const f32 globalMultiplier = myGlobalValues ? myGlobalValues->myHealthMultiplier : 1.0f;
	if (myTeam == USSR_TEAM)
	{
		// For this team a further factor comes from the data root, not from the unit's own node,
		// so one value scales all its unit types.
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const f32 modifier = locTypeFloat(directory ? directory->GetDataRoot() : nullptr, "mySPHealthModifier");
		myHealth = PLCO_TruncateS32(health * modifier * globalMultiplier);
	}
	else
	{
		myHealth = PLCO_TruncateS32(health * globalMultiplier);
	}
}

bool PLCO_UnitType::PrivReadRoleLists(const Ice* aNode)
{
	// A second read replaces the lists, so no role is listed twice.
	myRoleCosts.SetSize(0);
	myRoleBlackList.SetSize(0);
	return ReadRoleLists(aNode, [this](const Ice* anEntry) {
		const RoleCost cost = {locHashOf(locTypeText(anEntry, "myRole")), locTypeInt(anEntry, "myPrice"), ParsePriceType(locTypeText(anEntry, "myPriceType"))};
		return myRoleCosts.Add(cost);
	}, myRoleBlackList);
}

// Cost entries go to a callback, so the caller decides what to keep of them, while black list
// roles are added straight to the array as hashes. Both nodes must exist, but either may be empty.
// A false from the callback ends the read; entries handed over before it are not taken back.
bool PLCO_UnitType::ReadRoleLists(const Ice* aNode, const std::function<bool(const Ice* anEntry)>& anAddCost, QC_GrowingArray<u32>& aBlackListOut)
{
	const Ice* roleCosts = locTypeNode(aNode, "myRoleCosts");
	if (!roleCosts)
		return false;
	const u32 costCount = Ice::GetNumMembers(roleCosts, true);
	for (u32 i = 0; i < costCount; ++i)
	{
		if (!anAddCost(Ice::GetMemberAtIndex(roleCosts, i)))
			return false;
	}

	const Ice* blackList = locTypeNode(aNode, "myRoleBlackList");
	if (!blackList)
		return false;
	const u32 roleCount = Ice::GetNumMembers(blackList, true);
	for (u32 i = 0; i < roleCount; ++i)
	{
		// Black list entries are bare values and not nodes with a "myRole" member. They are hashed
		// the same way as the roles in the cost list, so one role hash can be looked up in both.
		if (!aBlackListOut.Add(locHashOf(Ice::GetValue(Ice::GetMemberAtIndex(blackList, i)))))
			return false;
	}
	return true;
}

void PLCO_UnitType::PrivReadLooks(const Ice* aNode)
{
	myDisableWhenKilledFlag = locTypeInt(aNode, "myDisableWhenKilledFlag") != 0;
	myWeight = locTypeInt(aNode, "myWeight");
	// This flag is text and has to be exactly "TRUE"; "true" or "1" leaves the unit unselectable.
	// myDisableWhenKilledFlag above is a number, where any non-zero value counts.
	const char* selectable = locTypeText(aNode, "myIsSelectableFlag");
	mySelectableFlag = selectable && std::strcmp(selectable, "TRUE") == 0;
	myMaterial = locHashOf(locTypeText(aNode, "myMaterial"));
	myDeathEffects = locTypeNode(aNode, "myDeathEffects");
	myDropshipOccupation = locTypeInt(aNode, "myDropshipOccupation");
	myUIName = Ice::GetMemberValueLocString(aNode, "myUIName", Ice::FAIL_LOG);
	myToolTipText = Ice::GetMemberValueLocString(aNode, "myToolTipInfo", Ice::FAIL_LOG);
	myWorldIconPrefab = locTypeText(aNode, "myIconWorldPrefab");
	myMenuIconPrefab = locTypeText(aNode, "myIconMenuPrefab");
	myToolTipBitmap = locTypeText(aNode, "myIconToolTipBitmap");
	myDefaultState = locTypeText(aNode, "myDefaultState");
	// Missing and empty text are treated alike. myDefaultState may thus point to a string literal
	// instead of the node's text, so it must not be freed or written through.
	if (!myDefaultState || !myDefaultState[0])
		myDefaultState = myKind == KIND_INFANTRY ? "InfantryNormal" : "UnitNormal";
}

void PLCO_UnitType::PrivScanParasites()
{
	const TypeHashes& hashes = locHashes();
	// Cleared first, so that a reload can take the immunity away again when the parasite is no
	// longer listed.
	myImmuneToDamageFlag = false;
	const u32 count = Ice::GetNumMembers(myParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* parasite = Ice::GetMemberAtIndex(myParasites, i);
		const u32 type = Ice::GetType(parasite);
		if (type == hashes.myImmuneVsDamage)
		{
			myImmuneToDamageFlag = true;
		}
		else if (type == hashes.myArmor)
		{
			// Four values from the data cover six faces: left and right share the side value, top
			// and bottom share another. With several Armor parasites the last one in the list
			// wins.
			myArmorSlopes[ARMOR_FRONT] = locTypeFloat(parasite, "myFrontSlope");
			myArmorSlopes[ARMOR_LEFT] = myArmorSlopes[ARMOR_RIGHT] = locTypeFloat(parasite, "mySideSlope");
			myArmorSlopes[ARMOR_BACK] = locTypeFloat(parasite, "myBackSlope");
			myArmorSlopes[ARMOR_TOP] = myArmorSlopes[ARMOR_BOTTOM] = locTypeFloat(parasite, "myTopBottomSlope");
			myArmorValues[ARMOR_FRONT] = locTypeInt(parasite, "myFrontArmor");
			myArmorValues[ARMOR_LEFT] = myArmorValues[ARMOR_RIGHT] = locTypeInt(parasite, "mySideArmor");
			myArmorValues[ARMOR_BACK] = locTypeInt(parasite, "myBackArmor");
			myArmorValues[ARMOR_TOP] = myArmorValues[ARMOR_BOTTOM] = locTypeInt(parasite, "myTopBottomArmor");
		}
		else if (myPathType == PATH_NONE)
		{
			// The first mover that yields a path type decides, because this branch is entered only
			// while the type is PATH_NONE. For a TankMover followed by an InfantryMover the result
			// is PATH_VEHICLES. HoverMover, WalkerMover and WaterMover set nothing, and a
			// PythonMover names its path type in its own data.
			if (type == hashes.myVehicleMover || type == hashes.myTankMover)
				myPathType = PATH_VEHICLES;
			else if (type == hashes.myAmphibiousTankMover)
				myPathType = PATH_AMPHIBIANS;
			else if (type == hashes.myInfantryMover)
				myPathType = PATH_INFANTRY;
			else if (type == hashes.myCopterMover)
				myPathType = PATH_HELICOPTERS;
			else if (type == hashes.mySteeringMover)
				myPathType = PATH_STEERING_VEHICLES;
			else if (type == hashes.myPythonMover)
				myPathType = PLCO_PathType(locPathTypes().Parse(locTypeText(parasite, "myPathType"), PATH_NONE));
		}
	}
}

void PLCO_UnitType::PrivLoadCollision()
{
	// A collision object that is already there stays, so a reload does not read the physics file
	// again. This also holds for a sphere made by MakeCollisionSphereIfNone.
	if (myCollision.GetObject())
		return;
	const char* physicsFile = locTypeText(myRep, "myPhysFile");
	// Having no physics file is not an error. The collision stays empty, as it does after the
	// failures below, and MakeCollisionSphereIfNone can fill the gap.
	if (!physicsFile || !physicsFile[0])
		return;
	char path[QF_Path::MAX_DISK_PATH];
	if (!QF_Path::JoinConfined("", physicsFile, path, sizeof(path)))
		return;
	IceOwner description(Ice::Create(path));
	if (!description.Get())
		return;
	TVNO_CollisionObject_Hierarchy* hierarchy = TVNO_CollisionObject_Hierarchy::Create(description);
	if (hierarchy)
		myCollision.SetObject(hierarchy);
}

bool PLCO_UnitType::PrivReadSpawnModel(const Ice* aNode)
{
	// Paths of an earlier read are dropped first; otherwise a reload would append the same splines
	// again.
	PrivReleaseSpawnPaths();
	const Ice* spawnModel = locTypeNode(aNode, "mySpawnModel");
	// The spawn model is optional, so a missing node, file list or model name counts as success.
	// Once all three are present, one spline that cannot be loaded fails the whole read.
	if (!spawnModel)
		return true;
	const Ice* files = locTypeNode(spawnModel, "mySplineObjectFiles");
	const char* model = locTypeText(spawnModel, "myModel");
	if (!files || !model || !model[0])
		return true;
	mySpawnModelName = model;
	PLCO_SoundDescription::Read(locTypeNode(spawnModel, "mySoundFile"), mySpawnModelSound);
	const u32 count = Ice::GetNumMembers(files, true);
	for (u32 i = 0; i < count; ++i)
	{
		const char* name = Ice::GetValue(Ice::GetMemberAtIndex(files, i));
		char path[QF_Path::MAX_DISK_PATH];
		// A missing name, a path that JoinConfined refuses and a failed load all end up as a null
		// spline and share the error below.
		TVNO_SplinePath* spline = name && QF_Path::JoinConfined("", name, path, sizeof(path)) ? TVNO_SplinePath::Load(path) : nullptr;
		if (!spline)
		{
			QC_ERROR("Failed to create spline path '%s' for spawn model for unit type", name ? name : "");
			return false;
		}
		if (!mySpawnModelPaths.Add(spline))
		{
			// The array did not take the spline, so PrivReleaseSpawnPaths would not see it and its
			// reference has to be given up here.
			spline->Release();
			return false;
		}
	}
	return true;
}

void PLCO_UnitType::PrivReleaseSpawnPaths()
{
	// Each stored path holds a reference, which must be released before the array is emptied and
	// the pointers are lost.
	for (s32 i = 0; i < mySpawnModelPaths.Count(); ++i)
		mySpawnModelPaths[i]->Release();
	mySpawnModelPaths.SetSize(0);
}

// Moves aPosition on only after a successful write. A false result travels up through
// InitOrderSlots and Init, so a type with too many orders is not created.
bool PLCO_UnitType::PrivWriteOrder(s32& aPosition, s32 anOrder)
{
	if (aPosition >= NUM_ORDER_SLOTS)
	{
		QC_ERROR("PLCO_UnitType::InitOrderSlots(): unit had too many orders for the gui (more than %d)", s32(NUM_ORDER_SLOTS));
		return false;
	}
	myOrderSlots[aPosition++] = anOrder;
	return true;
}

// Fills the slots in the order of the parasite list, so that order decides the layout. An
// InfantryMover followed by a shooter that can attack the ground gives 0, 3, 8, 7, 2, 1; with the
// shooter first it is 1, 0, 3, 8, 7, 2. A mover other than InfantryMover adds 4 after the 2.
bool PLCO_UnitType::InitOrderSlots()
{
	const TypeHashes& hashes = locHashes();
	// HasOrderZero searches these slots during the loop, so a 0 left from an earlier call would
	// suppress the new one.
	for (s32& slot : myOrderSlots)
		slot = EMPTY_ORDER_SLOT;
	s32 position = 0;
	bool shooterDoneFlag = false;
	const u32 count = Ice::GetNumMembers(myParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* parasite = Ice::GetMemberAtIndex(myParasites, i);
		const u32 type = Ice::GetType(parasite);
		bool writtenFlag = true;
		if (hashes.IsMover(type))
		{
			// Movers and shooters both want order 0; whichever comes first writes it, and the
			// check keeps it from appearing twice.
			if (!HasOrderZero())
				writtenFlag = PrivWriteOrder(position, 0);
			// The && stops writing after the first failure, so a full slot array is reported once
			// per parasite and not once per order.
			for (s32 order : {3, 8, 7, 2})
				writtenFlag = writtenFlag && PrivWriteOrder(position, order);
			if (type != hashes.myInfantryMover)
				writtenFlag = writtenFlag && PrivWriteOrder(position, 4);
		}
		else if (hashes.IsOrderShooter(type))
		{
			// Only the first shooter that can attack the ground adds orders. One that cannot does
			// not set the flag, so a later shooter still gets its chance.
			if (!shooterDoneFlag && locCanAttackGround(parasite))
			{
				writtenFlag = PrivWriteOrder(position, 1);
				if (writtenFlag && !HasOrderZero())
					writtenFlag = PrivWriteOrder(position, 0);
				shooterDoneFlag = true;
			}
		}
		else if (type == hashes.myBridgeLayer)
		{
			writtenFlag = PrivWriteOrder(position, 9) && PrivWriteOrder(position, 10);
		}
		else if (type == hashes.myContainer || type == hashes.myControlPointContainer)
		{
			writtenFlag = PrivWriteOrder(position, 5);
		}
		else if (type == hashes.myBlower)
		{
			writtenFlag = PrivWriteOrder(position, 11);
		}
		else if (type == hashes.myRepairer)
		{
			writtenFlag = PrivWriteOrder(position, 6);
		}
		else if (type == hashes.myDirectFireMode)
		{
			writtenFlag = PrivWriteOrder(position, 12);
		}
		else if (type == hashes.myEmptyOrderSlot)
		{
			// Writes the value the slot already has, but uses up a position, which leaves a gap
			// before the next order.
			writtenFlag = PrivWriteOrder(position, EMPTY_ORDER_SLOT);
		}
		if (!writtenFlag)
			return false;
	}
	return true;
}

bool PLCO_UnitType::ValidateParasiteTypes() const
{
	if (!myParasites)
		return false;
	const u32 count = Ice::GetNumMembers(myParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const u32 type = Ice::GetType(Ice::GetMemberAtIndex(myParasites, i));
		// An unknown type is logged and otherwise tolerated; only a missing list makes this method
		// return false and stops Reload.
		if (!IsValidParasiteType(type))
			QC_ERROR("PLCO_UnitType::ValidateParasiteTypes(): invalid parasite type encountered %d", s32(type));
	}
	return true;
}

bool PLCO_UnitType::IsValidParasiteType(u32 aTypeHash)
{
	for (u32 hash : locHashes().myParasiteTypes)
	{
		if (hash == aTypeHash)
			return true;
	}
	return false;
}

const Ice* PLCO_UnitType::FindParasiteData(const char* aTypeName) const
{
	const u32 wanted = locHashOf(aTypeName);
	const u32 count = Ice::GetNumMembers(myParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* parasite = Ice::GetMemberAtIndex(myParasites, i);
		// With several parasites of one type, the first in the list is returned.
		if (Ice::GetType(parasite) == wanted)
			return parasite;
	}
	return nullptr;
}

// Empties the list before collecting, so it can be called again without piling up entries. Its
// result is always true.
bool PLCO_UnitType::RecollectSounds(const Ice* aNode)
{
	mySounds.SetSize(0);
	PrivCollectSounds(aNode);
	return true;
}

// Walks the tree depth first, taking a node's own sounds before those of its members. What is read
// depends on the node's type. Hashes are added without a check for duplicates, so a sound used by
// two nodes is listed twice.
void PLCO_UnitType::PrivCollectSounds(const Ice* aNode)
{
	const TypeHashes& hashes = locHashes();
	const u32 type = Ice::GetType(aNode);
	auto addSound = [this, aNode](const char* aMember)
	{
		// Read silently because these members are optional; a missing or empty sound adds nothing.
		const char* sound = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		if (sound && sound[0])
			mySounds.Add(QC_HashString(sound));
	};
	if (type == hashes.mySoundSource)
	{
		addSound("mySound");
	}
	else if (type == hashes.myEngineSoundSource || type == hashes.myAimerSoundSource)
	{
		addSound("myStartMovingSound");
		addSound("myStopMovingSound");
	}
	else if (hashes.IsFiringShooter(type))
	{
		for (s32 i = 1; i <= NUM_FIRE_SOUNDS; ++i)
		{
			// Holds "myFireSound1" to "myFireSound3", 12 characters and the terminator. A longer
			// name would be cut short by snprintf and not found.
			char name[16];
			std::snprintf(name, sizeof(name), "myFireSound%d", i);
			addSound(name);
		}
	}
	// References are not walked: one may lead back to an ancestor.
	const u32 count = Ice::IsReference(aNode) ? 0 : Ice::GetNumMembers(aNode, false);
	for (u32 i = 0; i < count; ++i)
		PrivCollectSounds(Ice::GetMemberAtIndex(aNode, i));
}

// Works only as long as EMPTY_ORDER_SLOT itself is not 0, since unused slots are searched too.
bool PLCO_UnitType::HasOrderZero() const
{
	for (s32 slot : myOrderSlots)
	{
		if (slot == 0)
			return true;
	}
	return false;
}

s32 PLCO_UnitType::GetOrderSlot(s32 anIndex) const
{
	return u32(anIndex) < u32(NUM_ORDER_SLOTS) ? myOrderSlots[anIndex] : s32(EMPTY_ORDER_SLOT);
}

// Takes the first entry of the role, while GetCostForRole takes the last. If a role is listed with
// 500 REBATE_REBATED and then 700 REBATE_NORMAL, the type is REBATE_REBATED and the price 700.
PLCO_PriceType PLCO_UnitType::GetPriceTypeForRole(u32 aRoleHash) const
{
	for (s32 i = 0; i < myRoleCosts.Count(); ++i)
	{
		if (myRoleCosts[i].myRoleHash == aRoleHash)
			return myRoleCosts[i].myPriceType;
	}
	return REBATE_NORMAL;
}

s32 PLCO_UnitType::GetCostForRole(u32 aRoleHash) const
{
	for (s32 i = myRoleCosts.Count() - 1; i >= 0; --i)
	{
		if (myRoleCosts[i].myRoleHash == aRoleHash)
			return myRoleCosts[i].myPrice;
	}
	// A role without an entry of its own pays the unit's general cost.
	return myCost;
}

bool PLCO_UnitType::IsLimitedForRole(u32 aRoleHash) const
{
	// Looks at the first matching entry only, so the answer agrees with GetPriceTypeForRole.
	for (s32 i = 0; i < myRoleCosts.Count(); ++i)
	{
		if (myRoleCosts[i].myRoleHash == aRoleHash)
			return myRoleCosts[i].myPriceType == REBATE_LIMITED;
	}
	return false;
}

// A role is allowed unless it is black-listed; it needs no cost entry, and an empty black list
// allows every role.
bool PLCO_UnitType::IsRoleAllowed(u32 aRoleHash) const
{
	for (s32 i = 0; i < myRoleBlackList.Count(); ++i)
	{
		if (myRoleBlackList[i] == aRoleHash)
			return false;
	}
	return true;
}

bool PLCO_UnitType::IsNamed(const char* aName) const
{
	return locHashOf(aName) == myNameHash;
}

// A negative price bans the role, any other price lifts the ban. With -1 the role goes on the
// black list and its price is stored as 0; a later call with 300 takes it off again and stores
// 300.
void PLCO_UnitType::PrivSetRoleCost(u32 aRoleHash, s32 aPrice, PLCO_PriceType aPriceType)
{
	if (aPrice < 0)
	{
		if (myRoleBlackList.AddUnique(aRoleHash) < 0)
			QC_ERROR("PLCO_UnitType: the role black list is full");
		aPrice = 0;
	}
	else
	{
		myRoleBlackList.RemoveCyclic(aRoleHash);
	}
	// Every entry of the role takes the price: the first one gives the price
	// type, the last one the price.
	bool foundFlag = false;
	for (s32 i = 0; i < myRoleCosts.Count(); ++i)
	{
		if (myRoleCosts[i].myRoleHash == aRoleHash)
		{
			myRoleCosts[i].myPrice = aPrice;
			myRoleCosts[i].myPriceType = aPriceType;
			foundFlag = true;
		}
	}
	// A role that had no entry gets one, so that GetCostForRole stops falling back to myCost for
	// it.
	if (!foundFlag)
		myRoleCosts.Add(RoleCost{aRoleHash, aPrice, aPriceType});
}

bool PLCO_UnitType::SetCostForFPMRole(s32 aPrice, PLCO_PriceType aPriceType)
{
	PrivSetRoleCost(GetFPMRoleHash(), aPrice, aPriceType);
	return true;
}

// Changes the SINGLEPLAYER_ROLE entry only; the role behind GetSPRoleUSSRHash has a different hash
// and keeps its price.
bool PLCO_UnitType::SetCostForSPRole(s32 aPrice, PLCO_PriceType aPriceType)
{
	PrivSetRoleCost(GetSPRoleHash(), aPrice, aPriceType);
	return true;
}

// Stores the value as given, without the multipliers that PrivReadHealth applies. A later Reload
// replaces it with the health from the data.
bool PLCO_UnitType::SetHealth(s32 aHealth)
{
	if (myHealthFixedFlag)
		return false;
	myHealth = aHealth;
	return true;
}

s32 PLCO_UnitType::AddLimitedPurchases(s32 aDelta)
{
	// The sum is formed in 64 bits so that it cannot overflow, then limited to 0 and the largest
	// s32: 2 left and a delta of -5 give 0, and adding 1 to 2147483647 changes nothing.
	const s64 count = s64(myNumLimitedPurcasableLeft) + aDelta;
	myNumLimitedPurcasableLeft = count < 0 ? 0 : count > std::numeric_limits<s32>::max() ? std::numeric_limits<s32>::max() : s32(count);
	return myNumLimitedPurcasableLeft;
}

bool PLCO_UnitType::TakeLimitedPurchase()
{
	if (myNumLimitedPurcasableLeft >= 1)
	{
		--myNumLimitedPurcasableLeft;
		return true;
	}
	// Reached with a count of 0 or less; a negative count is brought back to 0 here.
	myNumLimitedPurcasableLeft = 0;
	return false;
}

// REBATE_NORMAL is the fallback handed to the table, and GetPriceTypeForRole gives the same type
// for a role without an entry. The fallbacks of the four parsers below equal the constructor's
// initial values.
PLCO_PriceType PLCO_UnitType::ParsePriceType(const char* aText)
{
	return PLCO_PriceType(locPriceTypes().Parse(aText, REBATE_NORMAL));
}

PLCO_CombinedType PLCO_UnitType::ParseCombinedType(const char* aText)
{
	return PLCO_CombinedType(locCombinedTypes().Parse(aText, COMBINED_HEAVYARMOR));
}

PLCO_UnitCategory PLCO_UnitType::ParseUnitCategory(const char* aText)
{
	return PLCO_UnitCategory(locUnitCategories().Parse(aText, CATEGORY_COPTERS));
}

PLCO_UnitKind PLCO_UnitType::ParseKind(const char* aText)
{
	return PLCO_UnitKind(locKinds().Parse(aText, KIND_AIR));
}

PLCO_RoleType PLCO_UnitType::ParseRoleType(const char* aText)
{
	return PLCO_RoleType(locRoleTypes().Parse(aText, ROLE_COMBAT));
}

u32 PLCO_UnitType::GetFPMRoleHash()
{
	return locHashes().myFPMRole;
}

u32 PLCO_UnitType::GetSPRoleHash()
{
	return locHashes().mySPRole;
}

u32 PLCO_UnitType::GetSPRoleUSSRHash()
{
	return locHashes().mySPRoleUSSR;
}

// Gives a type without a collision object a sphere around the origin. It uses myRadius and
// myMaterial, so it belongs after Reload has read them; a later change of the radius does not
// reach an existing sphere, because the first check returns early.
void PLCO_UnitType::MakeCollisionSphereIfNone()
{
	if (myCollision.GetObject())
		return;
	// The type's instance holds the only reference once the local one is
	// given up.
	TVNO_CollisionObject* sphere = new TVNO_CollisionObject_Sphere(QC_Vector3f(0.0f, 0.0f, 0.0f), myRadius, myMaterial);
	sphere->AddReference();
	myCollision.SetObject(sphere);
	sphere->Release();
}
