// The decision-tree manager of one offensive support weapon of a computer
// player (an artillery barrage, an air strike, a gas attack: a managing
// node with "OFFENSIVE_SUPPORTWEAPON_MANAGER" naming the weapon in
// "myManagedAgentType"). Asked by the support-weapon tree with the military
// brain's support request (PL_CAI_SupportRequest), it rates the strike and
// chooses the exact aim point and direction (PL_CAI_StrikeEvaluation); when
// the tree picks it, it fires through the game wrapper. Between uses it
// keeps the weapon's cooldown and what was spent on it.
//
// The weapon's record is the commander data's support-weapon record of the
// name (added at creation); its ready and used flags follow the game's
// events. A confirmed order books 0.75 x cost as spent and starts no
// cooldown (the record's ready flag keeps the weapon out until the game
// reports it ready); an unconfirmed one starts the cooldown and the
// commander data's 30-second tactical-aid lockout. A save keeps the
// record's marks, the spent value, the cooldown and the last evaluation's
// target and fitness, which the map-aimed managers act on in later
// evaluations (the commander data's "PL_CAI_SupportWeaponState" records),
// and a load gives them back to the
// managers its trees make anew: the game reports a weapon ready only once,
// so a loaded bot without its ready mark would never fire it again. Owned
// by the commander data; main thread only.
#pragma once

#include "PL_CAI_Manager.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

#include <string>

class Ice;
class PL_CAI_CommanderAI_Data;
class PL_CAI_GameWrapper;
struct PL_CAI_SavedSupportWeapon;
struct PL_CAI_StrikeWeapon;
struct PL_CAI_SupportRequest;

// The cooldown every support-weapon manager keeps (game seconds).
struct PL_CAI_SupportWeaponCooldown
{
	// The first call starts the cooldown at aNow; a cooldown ends once more
	// than myCooldown seconds have passed since the last use.
	void Update(f32 aNow);
	// Starts a cooldown at aNow.
	void Start(f32 aNow);

	f32 myCooldown = 0.0f;
	f32 myLastUse = 0.0f;
	bool myCoolingFlag = true;
	bool myCooldownEndedFlag = false;
	bool myFirstUpdateFlag = true;
};

// What every support-weapon manager of the trees keeps: the weapon's name
// (at most 255 characters) and its commander-data record (added at
// creation; its cost and cooldown read from it, 0 without one), the
// cooldown, the value spent on it, and the target and fitness of its last
// evaluation (whether a search found the target, for the map-aimed ones).
class PL_CAI_SupportWeaponManagerBase : public PL_CAI_Manager
{
public:
	void Update() override;
	// False while cooling; else cost <= budget.
	bool CanAfford(s32 aBudget) override;
	f32 GetSpent() override { return mySpent; }
	f32 GetCost() override { return 0.0f; }

	const std::string& GetName() const { return myName; }
	const QC_Vector3f& GetTarget() const { return myTarget; }
	f32 GetStoredFitness() const { return myFitness; }
	// A map-aimed manager's evaluation found its target (it orders only
	// then).
	bool HasTarget() const { return myHasTargetFlag; }
	const PL_CAI_SupportWeaponCooldown& GetCooldown() const { return myCooldown; }
	// What a save keeps of the manager (its index left to the caller), and
	// that state back: the spent value, the cooldown, the target, fitness
	// and found-target mark, and the marks of the weapon's record (no marks
	// without a record).
	void WriteSaved(PL_CAI_SavedSupportWeapon& aSaved) const;
	void ApplySaved(const PL_CAI_SavedSupportWeapon& aSaved);

protected:
	PL_CAI_SupportWeaponManagerBase(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper);
	// The weapon's name a tree node gives ("myManagedAgentType"); "" when
	// it gives none (logged).
	static const char* GetManagedName(const Ice* aNodeData);

	PL_CAI_GameWrapper* myWrapper;
	f32 mySpent = 0.0f;
	s32 myCost = 0;
	std::string myName;
	PL_CAI_SupportWeaponCooldown myCooldown;
	QC_Vector3f myTarget = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myFitness = -10.0f;
	bool myHasTargetFlag = false;
};

class PL_CAI_SupportWeaponManager final : public PL_CAI_SupportWeaponManagerBase
{
public:
	// Seconds after the commander data's last support-weapon use during
	// which a weapon still in its first cooldown answers 0.
	static constexpr f32 ourSharedLockout = 20.0f;
	static constexpr f32 ourSpentShare = 0.75f;

	// The tree factory's creator (always a manager; without a record of the
	// name cost and cooldown stay 0).
	static PL_CAI_Manager* Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);

	PL_CAI_SupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper);

	// Fires at the target of the last GetFitness when it was above 0.
	bool Act(s32 aBudget, s32 aPassThrough) override;
	// False without a record of the weapon; else as every support weapon.
	bool CanAfford(s32 aBudget) override;
	// aRequest: a PL_CAI_SupportRequest. Stores the fitness, target and
	// direction for Act.
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;

	const QC_Vector2f& GetDirection() const { return myDirection; }
	bool IsUnitTargeted() const { return myUnitTargetedFlag; }
	s32 GetPrice() const { return myCost; }

private:
	f32 PrivFitness(const PL_CAI_SupportRequest& aRequest);
	f32 PrivObjectFitness(const PL_CAI_SupportRequest& aRequest);
	f32 PrivPositionValue(const PL_CAI_SupportRequest& aRequest, const PL_CAI_StrikeWeapon& aWeapon);
	f32 PrivGroupValue(const PL_CAI_SupportRequest& aRequest, const PL_CAI_StrikeWeapon& aWeapon);

	QC_Vector2f myDirection = QC_Vector2f(-1.0f, -1.0f);
	bool myUnitTargetedFlag = false;
};
