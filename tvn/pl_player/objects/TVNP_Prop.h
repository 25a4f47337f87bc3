// TVNP_Prop: a placed map object with a model (a tree stump, a post, a
// wreck, a house that is not a building): its 3D representation made by the
// world from the type's data, its type's collision shape, its name and its
// four damage states (0 "STND", 1 "HUR1", 2 "HUR2", 3 "HUR3"; destroyed
// props are invisible to segment queries), its death effect (the type's
// "myDeathEffects") and its physical representation (of the type's
// "myPhysModel", when the representation has physics parts or the
// physical-props switch is on). Kind 4. Made by the prop container from the
// mission's prop instances; bridges derive from it.
//
// Its type's constant sound ("myConstantSoundSource") loops where it stands
// until it is destroyed or thrown away.
//
// Owns its representation, physical representation, death effect and the
// holder of its constant sound; the type and the world are borrowed. Main
// thread only.
#pragma once

#include "PLCO_Named.h"
#include "TVNP_GameObject_Meshed.h"

#include <string>

class Ice;
class PL3D_Rep;
class PLCO_MapOverlay;
class PL3D_CableContainer;
class PLP_ConstantPropSoundSource;
class PLP_PhysRep;
class TVNO_PropType;
class TVNP_DeathEffect;

class TVNP_Prop : public PLCO_Named<int>, public TVNP_GameObject_Meshed
{
public:
	enum : s32
	{
		STATE_STANDING = 0,
		STATE_HURT1 = 1,
		STATE_HURT2 = 2,
		STATE_DESTROYED = 3,
	};
	// The smallest change of ground height (world units) that moves a prop.
	static constexpr f32 ourMinHeightChange = 0.25f;

	// State 0, no representation.
	TVNP_Prop(s32 anId, TVNO_PropType& aType, const char* aName, const QC_Vector3f& aPosition);
	~TVNP_Prop() override;

	// The representation (the world's, from the type's data node and
	// anInstance's overrides), its tint (aColour 0..255 per channel) and
	// alpha, the collision shape at the place. False (logged) when the
	// representation cannot be made: the creator deletes the prop.
	virtual bool Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&aColour)[3], u8 anAlpha,
		const Ice* anInstance);

	// The prop's cables, from its type's wire data ("myExports"): an
	// attach point with a non-zero "myExternalFlag" lets other props'
	// cables hang on it; each of "myInternalWires" strings a wire through
	// the nodes its "myPoints" name on the prop's model (a missing node,
	// logged "Wires not ok: %s", ends the prop's wires), its segments the
	// first-to-last distance over "myDivisions", with "myStiffness",
	// "myElasticLimit", "myMass" and "myMaterial". A prop with either is
	// registered with the world's cable container (its id, name and model).
	// Nothing without a cable container or a model.
	virtual void InitWires();
	// The prop's own wires leave the wire system and the cables hanging on
	// its model hang free.
	void DetachWires();

	// The representation switches to the state's animation; in state 3 the
	// wires are detached, the constant sound stops, the prop's decals go and, with anEffectsFlag, its death effect plays
	// (PlayDeathEffect). The state is stored in every case.
	void SetDamageState(s32 aState, bool anEffectsFlag);
	// One of the death effect's models at random, when it names one, goes
	// to the world's death objects at aRep's place (with the death model's
	// life time and one of its sounds); nothing without a world.
	static void PlayDeathEffect(const TVNP_DeathEffect* anEffect, const PL3D_Rep* aRep);
	// A crater changed the ground under the prop: the map's deformation
	// depth there (over the representation's bounding radius; through the
	// prop's shape when the type has a fall-over radius) lowers it when the
	// new height differs from the placement height by 0.25 or more, unless
	// the type does not move down.
	void ApplyCrater(const PLCO_MapOverlay& aCrater);
	// The representation's bounding radius (0 without one).
	f32 GetRepRadius() const;
	// A crater threw the prop away: its wires, constant sound and decals
	// go, its representation fades
	// out over one second (the world deletes it) and is forgotten, and its
	// physical representation is deleted.
	void RemoveFromPlay();
	// Whether a crater of aRadius around aCentre throws the prop away: its
	// representation is visible and its physical representation's main
	// body waits to be hit (fixed until hit) within aRadius of aCentre.
	bool IsThrownByCrater(const QC_Vector3f& aCentre, f32 aRadius) const;

	// The constant sound stops (it stays with the prop, silent).
	void StopConstantSound();

	// The global physical-props switch: every prop with a physics model
	// gets a physical representation, not only those whose representation
	// has physics parts.
	static inline bool ourPhysicalPropsFlag = false;

	static const char* GetStateName(s32 aState);

	s32 GetObjectType() const override { return 4; }
	PL3D_Rep* GetModel() const override { return myRep; }
	s32 GetWorldCell() const override { return 0; }
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial,
		u32 aFlags) const override;
	bool IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const override;

	TVNO_PropType& GetType() const { return myType; }
	s32 GetDamageState() const { return myDamageState; }
	const std::string& GetPropName() const { return myPropName; }
	f32 GetPlacementHeight() const { return myPlacementHeight; }
	f32 GetFallOverRadius() const { return myFallOverRadius; }
	const std::string& GetPhysModel() const { return myPhysModel; }
	PLP_PhysRep* GetPhysRep() const { return myPhysRep; }
	const TVNP_DeathEffect* GetDeathEffect() const { return myDeathEffect; }
	// The holder of the type's constant sound (null none).
	const PLP_ConstantPropSoundSource* GetConstantSound() const { return myConstantSound; }
	bool HasExternalAttachPoints() const { return myHasExternalAttachPointsFlag; }
	bool HasInternalWires() const { return myHasInternalWiresFlag; }

protected:
	// The type's shape at the place; the placement height is the place's.
	void PlaceShape(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation);
	// The world's representation of the type's model at the place (none
	// without a world or model).
	void CreateRep(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation);

	TVNO_PropType& myType;
	PL3D_Rep* myRep = nullptr;
	std::string myPhysModel;
	bool myHasExternalAttachPointsFlag = false;
	bool myHasInternalWiresFlag = false;
	f32 myFallOverRadius = 0.0f;
	PLP_PhysRep* myPhysRep = nullptr;
	TVNP_DeathEffect* myDeathEffect = nullptr;
	PL3D_CableContainer* myWireSystem = nullptr;
	PLP_ConstantPropSoundSource* myConstantSound = nullptr;
	u32 myDestructionSound = 0;
	s32 myDamageState = STATE_STANDING;
	std::string myPropName;
	f32 myPlacementHeight = 0.0f;
};
