// TVNP_CarWreck: a wrecked car or similar prop ("myIsWreckable" in its
// type's "myChildProperties") that vehicles crush: the first vehicle over
// one of its parts starts a timed collapse through the hurt states 2 (after
// "myTimeToSecondHurtState" seconds) and 3 (after
// "myTimeToThirdHurtState"), after which the prop counts as destroyed, its
// ground object leaves the map and the wreck is removed. Its parts are
// TVNP_CarWreckPart, fence-like pieces the fence container makes from the
// prop's physics data and tests against units.
//
// The prop is borrowed; the parts belong to the fence container, which
// owns the wrecks too. The hurt states reach the prop through the view's
// prop-damaged road (the callback the container is given). Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "TVNP_Fence.h"

#include <functional>
#include <vector>

class TVNP_CarWreckPart;

class TVNP_CarWreck
{
public:
	// The view's prop-damaged event: prop id, state, effects.
	using PropDamaged = std::function<void(s32, s32, bool)>;

	// Null when there is no prop or it has no representation. aPropDamaged
	// (the fence container's road, read when a state comes) must outlive
	// the wreck.
	[[nodiscard]] static TVNP_CarWreck* Create(TVNP_Prop* aProp, const PropDamaged& aPropDamaged);

	// Starts the collapse (a part was crushed), unless it runs or is over.
	void Start();
	// Once a frame; false when the wreck is done and goes.
	bool UpdateWreck();
	// The prop's physical representation was struck: a started wreck ends
	// at the next update, an idle one is destroyed at once.
	void Notify();
	void RemovePart(TVNP_CarWreckPart* aPart);

	std::vector<TVNP_CarWreckPart*>& GetParts() { return myParts; }
	TVNP_Prop* GetProp() const { return myProp; }
	bool IsStarted() const { return myStartedFlag; }
	bool IsFinished() const { return myFinishedFlag; }
	bool HasReachedSecondState() const { return mySecondStateFlag; }

private:
	TVNP_CarWreck(TVNP_Prop& aProp, const PropDamaged& aPropDamaged);
	// State 3: the prop destroyed, its ground object out of the map.
	void PrivDestroy();

	std::vector<TVNP_CarWreckPart*> myParts;
	TVNP_Prop* myProp;
	f32 myTimeToSecondState;
	f32 myTimeToThirdState;
	f32 myStartTime = 0.0f;
	bool myStartedFlag = false;
	bool mySecondStateFlag = false;
	bool myFinishedFlag = false;
	const PropDamaged& myPropDamaged;
};

// A part of a car wreck: crushed by a unit driving over it (a unit whose
// type may crush wrecks and whose shape a vertical segment through the part
// touches), it leaves the wreck's parts and starts the wreck; a blast only
// detaches it. It never falls: a knocked part lies down at once.
class TVNP_CarWreckPart : public TVNP_Fence
{
public:
	[[nodiscard]] static TVNP_CarWreckPart* Create(TVNP_CarWreck& aWreck, TVNP_Prop& anOwner, const char* anAnimatedNode,
		const char* aPositionNode, const QC_Matrix33& anElementRotation, f32 aHalfLength);

	void KnockOver(const QC_Vector3f& aFrom, f32 aSpeed, f32 aDelay) override;
	void KnockOverByBlast(const QC_Vector3f& aFrom, f32 aSpeed, f32 aDelay) override;
	bool UpdateFall(f32 /*aFrameTime*/) override { return false; }
	bool OverlapsUnit(const PLP_Unit& aUnit) const override;
	bool TouchesGround(const QC_Matrix33& /*aRotation*/) const override { return myPitch >= 1.0f; }

	bool IsDetached() const { return myDetachedFlag; }

private:
	TVNP_CarWreckPart(TVNP_CarWreck& aWreck, TVNP_Prop& anOwner, s32 aPositionNode, s32 anAnimatedNode, const QC_Matrix33& anElementRotation,
		f32 aHalfLength);

	TVNP_CarWreck* myWreck;
	bool myDetachedFlag = false;
};
