// The unit part that carries a unit's special abilities (TVNG_AbstractAbility
// and its kinds), made by the unit's infestation from the "SpecialAbility"
// block and kept in the unit's special-ability pointer. Its
// "mySpecialAbilities" list makes one ability per member, in order, by the
// member's type: "ShooterAbility", "CloudAbility", "HealingAbility",
// "SupportAbility", "ModeAbility"; a member of any other type is skipped.
//
// The game's ability commands reach the abilities only through the use
// operations here: each finds the first ability of the id, cancels every
// pending ability of the unit (the found one too), activates the found one
// and, when it accepts, raises the script event "OnSpecialAbilityFired"
// (the ability and the unit id). The unit's orders cancel the pending
// abilities (PLG_OrderAbilities), its change of owner has them told to the
// new owner, and its shooters report every shot (PLG_ShooterAbilityListener).
//
// Persistent type "TVNG_SpecialAbility" with the unit's instance id, so that
// a loaded match goes on as the one that never stopped: every ability is
// one dynamic member "TVNG_SpecialAbility::Ability" keyed by its place in
// the list (1, 2, ...) with its id, state, ready time and recharge time and
// its kind's values (see the kinds' WriteSaved). A saved record that names
// no ability of the unit, or whose values are out of range, is refused
// (logged) and the load fails. The abilities themselves are made from the
// data again.
//
// The part owns its abilities (deleted last first). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_ShooterServices.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class TVNG_AbstractAbility;
class TVNG_GameObject_Destroyable;

class TVNG_SpecialAbility : public PLG_UnitParasite,
							public PLCO_Persistent<TVNG_SpecialAbility>,
							public PLG_OrderAbilities,
							public PLG_ShooterAbilityListener
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_SpecialAbility";
	static constexpr const char* ourAbilityRecordName = "TVNG_SpecialAbility::Ability";

	// The part, or null when "mySpecialAbilities" is missing (logged) or an
	// ability cannot be made (nothing is left allocated).
	[[nodiscard]] static TVNG_SpecialAbility* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aData);
	// The part factory of the registry.
	[[nodiscard]] static PLG_UnitParasite* CreatePart(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's part, or null when it has none.
	static TVNG_SpecialAbility* Of(const PLG_Unit& aUnit);

	TVNG_SpecialAbility(PLG_Unit& aUnit, u32 anInstanceId);
	~TVNG_SpecialAbility() override;

	// Every ability's Update, in order; true.
	[[nodiscard]] bool Update() override;

	// The use operations of the commands and scripts: false when no ability
	// has the id or the ability refused.
	bool UseAbility(u32 anAbilityId);
	bool UseAbilityOnProp(u32 anAbilityId, TVNG_GameObject_Destroyable& aProp);
	bool UseAbilityOnBuilding(u32 anAbilityId, PLG_OrderBuilding& aBuilding);
	bool UseAbilityOnUnit(u32 anAbilityId, PLG_Unit& aTarget);
	bool UseAbilityOnPosition(u32 anAbilityId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	// The ability's EndProcessing; false when no ability has the id.
	bool EndProcessing(u32 anAbilityId);
	// Appends an ability the part then owns (a part made without data, as
	// the fuzz target of the saved records makes one); false when the list
	// has no room (the ability is not taken).
	bool AdoptAbility(TVNG_AbstractAbility* anAbility) { return myAbilities.Add(anAbility); }
	// The first ability of the id; null when none.
	TVNG_AbstractAbility* GetAbility(u32 anAbilityId) const;
	const QC_GrowingArray<TVNG_AbstractAbility*>& GetAbilities() const { return myAbilities; }
	// Every ability tells the owner its state (after a change of owner).
	void SendStates();
	void CancelAllPending();

	// PLG_OrderAbilities and PLG_ShooterAbilityListener.
	void CancelAbilities() override { CancelAllPending(); }
	void SendAbilityStates() override { SendStates(); }
	void OnShooterFired(u32 aShooterNameHash, u32 aRoundsLeft) override;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	// Steps 1, 2 and 4 of every use around anActivation (the found ability's
	// activation).
	template <typename Activation>
	bool PrivUse(u32 anAbilityId, Activation anActivation);
	void PrivRaiseFired(const TVNG_AbstractAbility& anAbility) const;

	QC_GrowingArray<TVNG_AbstractAbility*> myAbilities;
};
