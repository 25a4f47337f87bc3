// TVNP_Bridge: a destroyable prop that a faction can rebuild, with one
// repair variant per faction of its type's repair links (another prop type
// with its own model), and the walkable ground that follows its state: an
// intact bridge puts its variant's deck (the repair type's "myGetYModel")
// into the map's ground objects, a destroyed one its ruin instead. Kind 5;
// unlike a plain prop it stays hittable in every state. Bridge states
// 0 "STND" .. 3 "HUR3"; a bridge starts in state 3 with no faction until
// the first repairable-prop event with a faction chooses its variant.
//
// Owns its variants' representations and ground objects (the map lists
// them while they are in it). Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "TVNP_Prop.h"

class TVNP_DeathEffect;
class PL3D_Rep;
class TVNO_GetYObject;
class TVNO_PropTypeSet;

class TVNP_Bridge : public TVNP_Prop
{
public:
	struct Variant
	{
		s32 myFaction = -1;
		TVNO_PropType* myType = nullptr;
		PL3D_Rep* myRep = nullptr;
		TVNO_GetYObject* myIntact = nullptr;
		bool myIntactRemovedFlag = true;
		TVNO_GetYObject* myRuin = nullptr;
		bool myRuinRemovedFlag = true;
		// The repair type's death effect; its first death model's ground
		// file is the ruin's.
		TVNP_DeathEffect* myDeathEffect = nullptr;
	};

	// Constructs and initialises a bridge; null when that fails.
	static TVNP_Bridge* Create(const QC_Vector3f& aPosition, TVNO_PropType& aType, s32 anId, const QC_Matrix33& aRotation,
		const f32 (&aColour)[3], u8 anAlpha, const char* aName, TVNO_PropTypeSet& aTypes);

	TVNP_Bridge(s32 anId, TVNO_PropType& aType, const char* aName, const QC_Vector3f& aPosition, TVNO_PropTypeSet& aTypes);
	~TVNP_Bridge() override;

	// The prop's Init, then one variant per repair link; false for a type
	// without links.
	bool Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&aColour)[3], u8 anAlpha, const Ice* anInstance) override;
	// Shows the faction's variant (the first one, logged, for a faction
	// without one) and moves the ground objects with it.
	void Repair(s32 aFaction);
	// A repairable-prop event: health, and for a new state the variant's
	// ground (deck in state 0, ruin in state 3) and look.
	void SetBridgeState(s32 aFaction, s32 aHealth, s32 aState, bool anEffectsFlag);

	// The health bar's timing: a request renews the bar (its health was
	// reported). The bar shows once requests have kept coming for 0.15 s,
	// the request of the current moment being the trigger, stays while each
	// request is at most 0.2 s old and goes 0.2 s after the last one.
	void MarkActive(f32 aTime) { myBarRequestTime = aTime; }
	// Whether the bar shows now (game time); asked once a frame.
	bool IsHealthBarShown();

	s32 GetObjectType() const override { return 5; }
	PL3D_Rep* GetModel() const override { return myCurrentRep ? myCurrentRep : myRep; }
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
		u32 aFlags) const override;
	bool IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const override;

	s32 GetBridgeState() const { return myBridgeState; }
	s32 GetCurrentFaction() const { return myCurrentFaction; }
	s32 GetHealth() const { return myHealth; }
	s32 GetMaxHealth() const { return myMaxHealth; }
	bool IsInitialised() const { return myInitialisedFlag; }
	const QC_GrowingArray<Variant>& GetVariants() const { return myVariants; }
	const Variant* GetCurrentVariant() const { return myCurrentVariant < 0 ? nullptr : &myVariants[myCurrentVariant]; }

private:
	static void PrivAddGround(TVNO_GetYObject* anObject, bool& aRemovedFlag);
	static void PrivRemoveGround(TVNO_GetYObject* anObject, bool& aRemovedFlag);

	TVNO_PropTypeSet& myTypes;
	bool myInitialisedFlag = false;
	PL3D_Rep* myCurrentRep = nullptr;
	s32 myBridgeState = STATE_DESTROYED;
	QC_GrowingArray<Variant> myVariants;
	s32 myCurrentVariant = -1;
	s32 myCurrentFaction = -1;
	s32 myHealth = 0;
	s32 myMaxHealth = 0;
	f32 myBarRequestTime = 0.0f;
	f32 myBarHoldStart = 0.0f; // 0: no hold runs
	bool myBarShownFlag = false;
};
