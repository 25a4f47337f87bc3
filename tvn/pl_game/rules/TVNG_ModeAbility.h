// The mode ability: switches its unit into the unit state "myStateName"
// (Processing, for the state's "myDuration" as the owner is told) until the
// unit's state changes again or the player ends it; then the unit returns
// to its type's "myDefaultState" and the ability recharges. Main thread
// only.
#pragma once

#include "QC_Str.h"
#include "TVNG_AbstractAbility.h"
#include "TVNO_GameObject.h"

class TVNG_ModeAbility : public TVNG_AbstractAbility, public TVNO_GameObject::StateChangeListener
{
public:
	// Null (logged) when a shared member cannot be read.
	[[nodiscard]] static TVNG_AbstractAbility* Create(PLG_Unit& aUnit, const Ice* aData);

	explicit TVNG_ModeAbility(PLG_Unit& aUnit);
	~TVNG_ModeAbility() override;

	using TVNG_AbstractAbility::Activate;
	// Only in Ready; false (logged) when the unit states have no such state.
	bool Activate() override;
	bool EndProcessing() override;
	void StartRecharge() override;
	void OnStateChanged(TVNO_GameObject* anObject, TVNO_State* aState, f32 aTransitionTime) override;

	[[nodiscard]] bool ReadSaved(const PLCO_PersistentDynamicMember& aRecord) override;

private:
	QC_Str<char> myStateName;
	u32 myStateNameHash;
	// Registered with the unit while Processing.
	bool myListeningFlag;
};
