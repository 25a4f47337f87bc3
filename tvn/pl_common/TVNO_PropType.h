// TVNO_PropType and TVNO_BuildingType: the read-only types of the props and
// buildings placed on a map, read from the mission's prop type data: the
// visual, shadow and physics model names, the collision shape built from the
// physics model, material, destruction and hurt-state timing, sound, the
// props that repair it, and the armour and health of its building template
// (TVNO_BuildingTemplate). A building type also has a slot file with its
// infantry positions.
//
// Texts and nodes are borrowed from the mission's type data, which must
// outlive the type; the type owns its wire file, its repair links, one
// reference on its collision shape and (a building) its slot file. Built by
// the type sets (TVNO_PropTypeSet.h) on the main thread; read-only
// afterwards.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_CollisionInstance.h"

class Ice;
class PLCO_SlotFile;
class TVNO_CollisionObject;

// One entry of the building template list: the armour and health that the
// types of a template get.
struct TVNO_BuildingTemplate
{
	u32 myType = 0; // name hash of "myBuildingTemplateType"
	s32 myArmor = 0;
	s32 myHealth = 0;
};

class TVNO_PropType
{
public:
	enum : s32
	{
		REPAIR_LINK_GROW_STEP = 3,
	};

	struct RepairLink
	{
		s32 myTeam = 0; // team index of "myFaction"
		u32 myRepairPropType = 0; // name hash of "myRepairProp"
	};

	explicit TVNO_PropType(u32 aName);
	virtual ~TVNO_PropType();
	TVNO_PropType(const TVNO_PropType&) = delete;
	TVNO_PropType& operator=(const TVNO_PropType&) = delete;

	// Reads aTypeData; armour and health come from aTemplate (null: 0).
	// Reading a prop type does not fail.
	bool Init(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate);
	// Holds aShape (null: none; the shape held before is released) with
	// identity placement and, for a shape, takes its bounding box.
	void SetCollisionObject(TVNO_CollisionObject* aShape);

	s32 GetArmor() const { return myArmor; }
	s32 GetHealth() const { return myHealth; }
	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }
	f32 GetFallOverRadius() const { return myFallOverRadius; }
	const char* GetVisualModel() const { return myVisualModel; }
	const char* GetShadowModel() const { return myShadowModel; }
	u32 GetMaterial() const { return myMaterial; }
	const char* GetGridFile() const { return myGridFile; }
	const char* GetGetYModel() const { return myGetYModel; }
	f32 GetTimeBeforeOvertake() const { return myTimeBeforeOvertake; }
	bool OnlyAffectsLos() const { return myOnlyAffectsLosFlag; }
	bool IsDestroyable() const { return myIsDestroyableFlag; }
	bool IsBlastable() const { return myIsBlastableFlag; }
	u32 GetName() const { return myName; }
	const Ice* GetData() const { return myData; }
	const char* GetPhysModel() const { return myPhysModel; }
	const Ice* GetDeathEffects() const { return myDeathEffects; }
	const Ice* GetWire() const { return myWire; }
	u32 GetDestructionSound() const { return myDestructionSound; }
	const char* GetAreaFile() const { return myAreaFile; }
	const QC_Vector3f& GetBoundingHalfExtents() const { return myBoundingHalfExtents; }
	const QC_Vector3f& GetBoundingMin() const { return myBoundingMin; }
	const QC_Vector3f& GetBoundingMax() const { return myBoundingMax; }
	bool DeathAffectsPathFinding() const { return myDeathAffectsPathFindingFlag; }
	bool IsForcedVisibleOnVeryLow() const { return myForceVisibleOnVeryLowFlag; }
	const Ice* GetConstantSoundSource() const { return myConstantSoundSource; }
	bool IsPitchable() const { return myIsPitchable; }
	bool IsWreckable() const { return myIsWreckable; }
	// Seconds; -1 for a type without "myChildProperties".
	f32 GetTimeToSecondHurtState() const { return myTimeToSecondHurtState; }
	f32 GetTimeToThirdHurtState() const { return myTimeToThirdHurtState; }
	const QC_GrowingArray<RepairLink>& GetRepairLinks() const { return myRepairLinks; }
	bool DoesNotMoveDown() const { return myDontMoveDownFlag; }

private:
	void PrivLoadCollision();

	s32 myArmor;
	s32 myHealth;
	TVNO_CollisionInstance myCollision;
	f32 myFallOverRadius;
	const char* myVisualModel;
	const char* myShadowModel;
	u32 myMaterial;
	const char* myGridFile;
	const char* myGetYModel;
	f32 myTimeBeforeOvertake;
	bool myOnlyAffectsLosFlag;
	bool myIsDestroyableFlag;
	bool myIsBlastableFlag;
	u32 myName;
	const Ice* myData;
	const char* myPhysModel;
	const Ice* myDeathEffects;
	Ice* myWire;
	u32 myDestructionSound;
	const char* myAreaFile;
	QC_Vector3f myBoundingHalfExtents;
	QC_Vector3f myBoundingMin;
	QC_Vector3f myBoundingMax;
	bool myDeathAffectsPathFindingFlag;
	bool myForceVisibleOnVeryLowFlag;
	const Ice* myConstantSoundSource;
	bool myIsPitchable;
	bool myIsWreckable;
	f32 myTimeToSecondHurtState;
	f32 myTimeToThirdHurtState;
	QC_GrowingArray<RepairLink> myRepairLinks;
	bool myDontMoveDownFlag;
};

class TVNO_BuildingType : public TVNO_PropType
{
public:
	explicit TVNO_BuildingType(u32 aName);
	~TVNO_BuildingType() override;

	// The prop type's Init, then "myParasites", "mySlotFile" and
	// "myMaxNumSquads"; false (logged) when the named slot file does not
	// load.
	[[nodiscard]] bool Init(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate);

	const Ice* GetParasites() const { return myParasites; }
	const char* GetSlotFile() const { return mySlotFile; }
	const PLCO_SlotFile* GetSlots() const { return mySlots; }
	s32 GetMaxNumSquads() const { return myMaxNumSquads; }

private:
	const Ice* myParasites;
	const char* mySlotFile;
	PLCO_SlotFile* mySlots;
	s32 myMaxNumSquads;
};
