// What a key building gives whoever holds it: the parts a building type
// lists under "myParasites", made when the building is built and run in the
// building's update. Each works on the building's residents (the units with
// an INSIDE_BUILDING relation to the building's id, in relation-table
// order).
//   KBP_Healer        every "myTimeInterval" s (0: every update) each
//                     resident below its type's health regains
//                     "myHealedAmountPerTimeInterval", never above the
//                     maximum; credited to the building's owner.
//   KBP_Protector     a resident's armour modification factor is multiplied
//                     by "myDefensiveBonusMultiplier" once when it enters
//                     and divided by it again when it leaves (a missing or
//                     zero multiplier is 1, which changes nothing).
//   KBP_UnitUnlocker  while anyone holds the building, the player of its
//                     first resident may buy the unit types of
//                     "myAdditionalUnits"; they are taken back from that
//                     player when the building is empty again.
//
// The healer is persistent ("PLG_Healer", its next heal time
// "myTimeToNextHeal" stored relative to the match clock, so a loaded
// healer heals when the one that never stopped would have). The protector
// and the unit unlocker keep nothing that a load must bring back: the
// factors live in the units, and an unlocker finds its holder again.
//
// The building owns its parts; the parts borrow the building, the relation
// table and the player container. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
class PLCO_IPlayer;
class PLG_BuildingRelation;
class PLG_PlayerContainer;
class PLG_Unit;
class TVNG_Building;

class PLG_KeyBuildingParasite
{
public:
	PLG_KeyBuildingParasite(TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations)
		: myBuilding(aBuilding)
		, myRelations(aRelations)
	{
	}
	virtual ~PLG_KeyBuildingParasite() = default;
	PLG_KeyBuildingParasite(const PLG_KeyBuildingParasite&) = delete;
	PLG_KeyBuildingParasite& operator=(const PLG_KeyBuildingParasite&) = delete;

	// The text the building's debug view shows and its height above the
	// building.
	virtual const char* GetLabel() const = 0;
	virtual f32 GetLabelHeight() const = 0;
	// The label at the building's position raised by the label's height;
	// nothing without a debug renderer.
	void DebugDraw() const;
	// One step of the part's effect.
	virtual void Update() = 0;
	// A unit became a resident or stopped being one.
	virtual void OnResidentEntered(PLG_Unit&) {}
	virtual void OnResidentLeft(PLG_Unit&) {}

protected:
	// The residents' units, in relation-table order, into aUnits.
	void CollectResidents(QC_GrowingArray<PLG_Unit*>& aUnits) const;

	TVNG_Building& myBuilding;
	PLG_BuildingRelation* myRelations;
};

class PLG_Healer : public PLG_KeyBuildingParasite, public PLCO_Persistent<PLG_Healer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Healer";

	// Reads the block; takes its saved next heal time while a load runs.
	PLG_Healer(const Ice* aBlock, TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations, u32 anInstanceId);
	const char* GetLabel() const override { return "Healer"; }
	f32 GetLabelHeight() const override { return 12.0f; }
	void Update() override;

	s32 GetHealAmount() const { return myHealAmount; }
	f32 GetInterval() const { return myInterval; }
	f32 GetTimeToNextHeal() const { return myTimeToNextHeal; }

private:
	s32 myHealAmount;
	f32 myInterval;
	f32 myTimeToNextHeal;
};

class PLG_Protector : public PLG_KeyBuildingParasite
{
public:
	PLG_Protector(const Ice* aBlock, TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations);
	const char* GetLabel() const override { return "Protector"; }
	f32 GetLabelHeight() const override { return 6.0f; }
	// The factor is applied on entry and taken back on exit only.
	void Update() override {}
	void OnResidentEntered(PLG_Unit& aUnit) override;
	void OnResidentLeft(PLG_Unit& aUnit) override;

	f32 GetMultiplier() const { return myMultiplier; }

private:
	f32 myMultiplier;
};

class PLG_UnitUnlocker : public PLG_KeyBuildingParasite
{
public:
	PLG_UnitUnlocker(const Ice* aBlock, TVNG_Building& aBuilding, PLG_BuildingRelation* aRelations, PLG_PlayerContainer* aPlayers);
	const char* GetLabel() const override { return "Unit unlocker"; }
	f32 GetLabelHeight() const override { return 18.0f; }
	void Update() override;

	bool IsUnlocked() const { return myUnlockedFlag; }
	const QC_GrowingArray<u32>& GetKeys() const { return myKeys; }

private:
	QC_GrowingArray<u32> myKeys;
	bool myUnlockedFlag;
	PLCO_IPlayer* myPlayer;
	PLG_PlayerContainer* myPlayers;
};
