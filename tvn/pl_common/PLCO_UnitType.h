// PLCO_UnitType: the static description of one kind of unit, read from one
// child of "UnitTypes" in the mission's unit-type file: its team and
// classification, size, health and prices, which roles may buy it and at
// what price, its armour, experience levels, the orders of its order palette,
// the sounds it uses and an optional spawn model. The game, replication, the
// computer players and the presentation share it; apart from the limited
// purchase counter and the overrides below (role prices, health of copies)
// it does not change after it is read.
//
// The type keeps the data node it was read from and hands out its sub-nodes
// ("myRep", "myParasites", "myDeathEffects") and icon texts, all borrowed
// from the unit-type file, which the unit type set keeps loaded. It owns its
// UI name, tool-tip text, spawn model name, the spawn model's spline paths,
// its arrays, and one reference to its collision shape.
//
// Persistence: the persistent type "PLCO_UnitType" saves one member,
// "myNumLimitedPurcasableLeft" (4 bytes), the limited purchases still open;
// a type built while a save game loads takes the saved counter.
//
// Main thread only (built, reloaded and changed by the game update).
#pragma once

#include "PLCO_ExperienceLevels.h"
#include "PLCO_Persistent.h"
#include "PLCO_SoundDescription.h"
#include "PLCO_UnitTypeEnums.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "TVNO_CollisionInstance.h"

#include <functional>

class Ice;
class PLCO_DamageModel1;
class PLCO_GlobalUnitValues;
class TVNO_SplinePath;

// Its own experience levels ("myExperienceLevels") answer through
// PLCO_ExperienceLevelOwner.
class PLCO_UnitType : public PLCO_Persistent<PLCO_UnitType>, public PLCO_ExperienceLevelOwner
{
public:
	static constexpr const char* ourPersistentTypeName = "PLCO_UnitType";

	enum : s32
	{
		NUM_ORDER_SLOTS = 11,
		EMPTY_ORDER_SLOT = 19,
		NUM_ARMOR_SIDES = 6,
	};
	// Armour sides, in the order of the armour arrays.
	enum ArmorSide : s32
	{
		ARMOR_FRONT = 0,
		ARMOR_LEFT,
		ARMOR_RIGHT,
		ARMOR_BACK,
		ARMOR_TOP,
		ARMOR_BOTTOM,
	};

	struct RoleCost
	{
		u32 myRoleHash;
		s32 myPrice;
		PLCO_PriceType myPriceType;
	};

	// A type keyed by aNameHash that is not read yet (index -1). The damage
	// model and the global values are the set's (not owned; null global
	// values scale no health). A fixed health cannot be changed by SetHealth.
	PLCO_UnitType(u32 aNameHash, PLCO_DamageModel1* aDamageModel, const PLCO_GlobalUnitValues* aGlobalValues, bool aHealthFixedFlag);
	~PLCO_UnitType() override;

	// A new type keyed by aNode's name hash, read by Init; null (nothing left
	// allocated) when Init fails. The caller owns it.
	[[nodiscard]] static PLCO_UnitType* Create(const Ice* aNode, PLCO_DamageModel1* aDamageModel, s32 anIndex,
		const PLCO_GlobalUnitValues* aGlobalValues, bool aHealthMayChangeFlag);

	// Reload, then InitOrderSlots, then the sound list; false at the first
	// step that fails.
	[[nodiscard]] bool Init(const Ice* aNode, s32 anIndex);
	// Reads every member of aNode (the role lists are emptied first, and the
	// spawn paths released). False, after the Ice miss line, when
	// "myRoleCosts", "myRoleBlackList", "myExperienceLevels", "myRep" or
	// "myParasites" is missing, and when a spawn path does not load.
	[[nodiscard]] bool Reload(const Ice* aNode, s32 anIndex);
	// Fills the 11 order slots from the parasites; false (logged) when they
	// need more than 11.
	[[nodiscard]] bool InitOrderSlots();
	// Logs every parasite whose type is not a parasite type; false only when
	// the type has no parasite list.
	bool ValidateParasiteTypes() const;
	// Empties the sound list and collects the sounds of aNode again.
	bool RecollectSounds(const Ice* aNode);

	static bool IsValidParasiteType(u32 aTypeHash);
	// The first parasite of that type, or null.
	const Ice* FindParasiteData(const char* aTypeName) const;

	bool HasOrderZero() const;
	// Slot 0..10; 19 (empty) for any other index.
	s32 GetOrderSlot(s32 anIndex) const;

	// The first role-cost entry of the role decides the price type
	// (REBATE_NORMAL without one); the last decides the price (the type's cost
	// without one).
	PLCO_PriceType GetPriceTypeForRole(u32 aRoleHash) const;
	s32 GetCostForRole(u32 aRoleHash) const;
	bool IsLimitedForRole(u32 aRoleHash) const;
	bool IsRoleAllowed(u32 aRoleHash) const;
	bool IsNamed(const char* aName) const;

	// The price of the role "FPM_ROLE" / "SINGLEPLAYER_ROLE": a negative price
	// black-lists the role (price 0), any other takes it off the black list.
	// Every role-cost entry of the role takes the price and type; without one,
	// one is added. Always true.
	bool SetCostForFPMRole(s32 aPrice, PLCO_PriceType aPriceType);
	bool SetCostForSPRole(s32 aPrice, PLCO_PriceType aPriceType);
	// False, nothing changed, when the health is fixed.
	bool SetHealth(s32 aHealth);

	// Adds aDelta (clamped at 0); the new count.
	s32 AddLimitedPurchases(s32 aDelta);
	// Takes one when at least one is open; otherwise the counter becomes 0
	// and the result is false.
	bool TakeLimitedPurchase();
	s32 GetLimitedPurchasesLeft() const { return myNumLimitedPurcasableLeft; }
	void SetLimitedPurchasesLeft(s32 aCount) { myNumLimitedPurcasableLeft = aCount < 0 ? 0 : aCount; }

	static PLCO_PriceType ParsePriceType(const char* aText);
	static PLCO_CombinedType ParseCombinedType(const char* aText);
	static PLCO_UnitCategory ParseUnitCategory(const char* aText);
	static PLCO_UnitKind ParseKind(const char* aText);
	static PLCO_RoleType ParseRoleType(const char* aText);
	// The role lists of a unit type's or a support thing's data node: each
	// entry of "myRoleCosts" in turn to anAddCost, then the hash of each
	// role name of "myRoleBlackList" appended to aBlackListOut. False when
	// a member is missing, anAddCost refuses an entry or the list a hash.
	static bool ReadRoleLists(const Ice* aNode, const std::function<bool(const Ice* anEntry)>& anAddCost, QC_GrowingArray<u32>& aBlackListOut);
	// The role hashes of "FPM_ROLE", "SINGLEPLAYER_ROLE" and
	// "SINGLEPLAYER_ROLE_USSR".
	static u32 GetFPMRoleHash();
	static u32 GetSPRoleHash();
	static u32 GetSPRoleUSSRHash();

	f32 GetArmorSlope(ArmorSide aSide) const { return myArmorSlopes[aSide]; }
	s32 GetArmorValue(ArmorSide aSide) const { return myArmorValues[aSide]; }
	u32 GetNameHash() const { return myNameHash; }
	s32 GetWeight() const { return myWeight; }
	const QC_GrowingArray<u32>& GetSounds() const { return mySounds; }
	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }
	// A shape for a type that has none (the unit factory's sphere); the type
	// takes its own reference.
	void SetCollisionObject(TVNO_CollisionObject* anObject) { myCollision.SetObject(anObject); }
	// Gives a type without a shape a sphere of its radius and material, kept
	// by the type and shared by every unit of it (the simulation's and the
	// player view's unit factories).
	void MakeCollisionSphereIfNone();
	s32 GetTeam() const { return myTeam; }
	u32 GetMaterial() const { return myMaterial; }
	f32 GetRadius() const { return myRadius; }
	f32 GetRadiusSquared() const { return myRadiusSquared; }
	f32 GetSelectionRadius() const { return mySelectionRadius; }
	f32 GetWaterTrailWidth() const { return myWaterTrailWidth; }
	s32 GetHealth() const { return myHealth; }
	s32 GetMaintenance() const { return myMaintenance; }
	s32 GetPresence() const { return myPresence; }
	s32 GetCost() const { return myCost; }
	s32 GetScore() const { return myScore; }
	u32 GetFeedbackType() const { return myFeedbackType; }
	const Ice* GetDeathEffects() const { return myDeathEffects; }
	s32 GetDropshipOccupation() const { return myDropshipOccupation; }
	PLCO_RoleType GetRoleType() const { return myRoleType; }
	PLCO_UnitKind GetKind() const { return myKind; }
	PLCO_UnitCategory GetUnitCategory() const { return myUnitCategory; }
	PLCO_CombinedType GetCombinedType() const { return myCombinedType; }
	bool IsDisabledWhenKilled() const { return myDisableWhenKilledFlag; }
	const Ice* GetRep() const { return myRep; }
	const Ice* GetParasites() const { return myParasites; }
	bool IsImmuneToDamage() const { return myImmuneToDamageFlag; }
	bool IsSelectable() const { return mySelectableFlag; }
	const QC_GrowingArray<u32>& GetRoleBlackList() const { return myRoleBlackList; }
	const QC_GrowingArray<RoleCost>& GetRoleCosts() const { return myRoleCosts; }
	PLCO_DamageModel1* GetDamageModel() const { return myDamageModel; }
	const PLCO_GlobalUnitValues* GetGlobalValues() const { return myGlobalValues; }
	u32 GetExperienceLevelCount() const { return myExperienceLevels.GetCount(); }
	s32 GetIndex() const { return myIndex; }
	const char16_t* GetUIName() const { return myUIName; }
	const char16_t* GetToolTipText() const { return myToolTipText; }
	const char* GetWorldIconPrefab() const { return myWorldIconPrefab; }
	const char* GetMenuIconPrefab() const { return myMenuIconPrefab; }
	const char* GetToolTipBitmap() const { return myToolTipBitmap; }
	const char* GetDefaultState() const { return myDefaultState; }
	bool IsHealthFixed() const { return myHealthFixedFlag; }
	const Ice* GetNode() const { return myNode; }
	const char* GetSpawnModelName() const { return mySpawnModelName; }
	const QC_GrowingArray<TVNO_SplinePath*>& GetSpawnModelPaths() const { return mySpawnModelPaths; }
	const PLCO_SoundDescription& GetSpawnModelSound() const { return mySpawnModelSound; }
	PLCO_PathType GetPathType() const { return myPathType; }

private:
	void PrivReadClassification(const Ice* aNode);
	void PrivReadHealth(const Ice* aNode);
	[[nodiscard]] bool PrivReadRoleLists(const Ice* aNode);
	void PrivReadLooks(const Ice* aNode);
	void PrivScanParasites();
	void PrivLoadCollision();
	[[nodiscard]] bool PrivReadSpawnModel(const Ice* aNode);
	void PrivReleaseSpawnPaths();
	void PrivCollectSounds(const Ice* aNode);
	void PrivSetRoleCost(u32 aRoleHash, s32 aPrice, PLCO_PriceType aPriceType);
	// Writes an order at slot aPosition and advances it; false (logged) past
	// the last slot.
	[[nodiscard]] bool PrivWriteOrder(s32& aPosition, s32 anOrder);

	f32 myArmorSlopes[NUM_ARMOR_SIDES];
	s32 myArmorValues[NUM_ARMOR_SIDES];
	u32 myNameHash;
	s32 myWeight;
	QC_GrowingArray<u32> mySounds;
	TVNO_CollisionInstance myCollision;
	s32 myTeam;
	u32 myMaterial;
	f32 myRadius;
	f32 myRadiusSquared;
	f32 mySelectionRadius;
	f32 myWaterTrailWidth;
	s32 myHealth;
	s32 myMaintenance;
	s32 myPresence;
	s32 myCost;
	s32 myScore;
	u32 myFeedbackType;
	const Ice* myDeathEffects;
	s32 myDropshipOccupation;
	PLCO_RoleType myRoleType;
	PLCO_UnitKind myKind;
	PLCO_UnitCategory myUnitCategory;
	PLCO_CombinedType myCombinedType;
	bool myDisableWhenKilledFlag;
	const Ice* myRep;
	const Ice* myParasites;
	s32 myOrderSlots[NUM_ORDER_SLOTS];
	bool myImmuneToDamageFlag;
	bool mySelectableFlag;
	QC_GrowingArray<u32> myRoleBlackList;
	QC_GrowingArray<RoleCost> myRoleCosts;
	PLCO_DamageModel1* myDamageModel;
	const PLCO_GlobalUnitValues* myGlobalValues;
	s32 myIndex;
	QC_Str<char16_t> myUIName;
	QC_Str<char16_t> myToolTipText;
	const char* myWorldIconPrefab;
	const char* myMenuIconPrefab;
	const char* myToolTipBitmap;
	const char* myDefaultState;
	bool myHealthFixedFlag;
	const Ice* myNode;
	s32 myNumLimitedPurcasableLeft;
	QC_Str<char> mySpawnModelName;
	QC_GrowingArray<TVNO_SplinePath*> mySpawnModelPaths;
	PLCO_SoundDescription mySpawnModelSound;
	PLCO_PathType myPathType;
};
