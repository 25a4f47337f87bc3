// The support ability: calls in the support weapon "mySupportName" of the
// owner's player record (PLG_Support::UseAsSpecialAbility), at an area, a
// unit's position, a building or a prop. Without "myIsDeployableFlag" the
// weapon fires at once. With it the ability goes Pending; once the unit
// stands at the target (within 4 m, x-z, when "myIsDeployMovementNeededFlag"
// sends it there; at once otherwise) it places a deployable of type
// "myDeployable" and is Processing. Ending the processing (the player, or
// the deployable's destruction) damages the building or prop target by
// "myAgentDirectDamage", removes the deployable and fires the weapon.
//
// The ability observes its deployable and removes it when it is destroyed
// itself. Positions are world units; times game seconds. Main thread only.
#pragma once

#include "QC_Str.h"
#include "TVNG_AbstractAbility.h"
#include "TVNG_IDeployableObservable.h"

class TVNG_SupportAbility : public TVNG_AbstractAbility, public TVNG_IDeployableObservable
{
public:
	// Null (logged) when a shared member cannot be read.
	[[nodiscard]] static TVNG_AbstractAbility* Create(PLG_Unit& aUnit, const Ice* aData);

	explicit TVNG_SupportAbility(PLG_Unit& aUnit);
	~TVNG_SupportAbility() override;

	using TVNG_AbstractAbility::Activate;
	bool Activate(TVNG_GameObject_Destroyable& aProp) override;
	bool Activate(PLG_OrderBuilding& aBuilding) override;
	bool Activate(PLG_Unit& aTarget) override;
	bool Activate(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) override;
	bool EndProcessing() override;
	void Update() override;
	void DeployableDestroyed(u32 aDeployableId) override;

	void WriteSaved(PLCO_PersistentDynamicMember& aRecord) const override;
	[[nodiscard]] bool ReadSaved(const PLCO_PersistentDynamicMember& aRecord) override;

	const QC_Vector3f& GetTargetPosition() const { return myTargetPosition; }
	s32 GetDeployableId() const { return myDeployableId; }
	s32 GetBuildingTarget() const { return myBuildingTarget; }
	s32 GetPropTarget() const { return myPropTarget; }

private:
	// The area step of Activate(position, direction), after the target test.
	bool PrivActivateAt(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	// Pending when the owner's record exists, else Ready without an event.
	void PrivPendOrReady();
	// Places the deployable at aPosition: Processing.
	void PrivStartProcessing(const QC_Vector3f& aPosition);
	// Fires the support weapon; aImmediateFlag as the weapon's use wants it.
	void PrivFire(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool anImmediateFlag);
	void PrivRemoveDeployable();
	// The point the unit walks to for a prop at aPropPosition.
	QC_Vector3f PrivPropApproach(const QC_Vector3f& aPropPosition, s32 aPathType) const;
	// Registers as the observer of the deployable myDeployableId (a load).
	void PrivObserveDeployable();

	QC_Str<char> mySupportName;
	u32 mySupportNameHash;
	s32 mySupportLevel;
	f32 myAgentDirectDamage;
	QC_Vector3f myTargetPosition;
	QC_Vector3f myDirection;
	s32 myDeployableId;
	s32 myBuildingTarget;
	u8 myIsDeployMovementNeededFlag;
	s32 myPropTarget;
	const Ice* myDeployable;
};
