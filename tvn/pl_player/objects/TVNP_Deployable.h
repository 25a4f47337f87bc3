// TVNP_Deployable: the client side of an object a player deploys during a
// match (a mine, a beacon): its type's model, made by the 3D world at the
// place turned by the heading, and its type's collision shape in the main
// object container, so that projectiles hit it and the cursor picks it.
// Kind 0. The owner value and the extra pointer given at creation are kept
// for their readers; the health is the game's, as its events last gave it.
//
// Owns its representation; the type is borrowed. Main thread only.
#pragma once

#include "TVNP_GameObject_Meshed.h"

class PL3D_Rep;
class TVNO_DeployableType;

class TVNP_Deployable : public TVNP_GameObject_Meshed
{
public:
	// A deployable of aType at aPosition turned by aHeading (radians); null
	// when its model cannot be made.
	[[nodiscard]] static TVNP_Deployable* Create(const QC_Vector3f& aPosition, s32 anId, const TVNO_DeployableType& aType, f32 aHeading,
		s32 anOwner, void* anExtra);
	~TVNP_Deployable() override;

	PL3D_Rep* GetModel() const override { return myRep; }
	s32 GetId() const { return myId; }
	s32 GetOwnerValue() const { return myOwnerValue; }
	void* GetExtra() const { return myExtra; }
	const TVNO_DeployableType& GetType() const { return myType; }
	s32 GetHealth() const { return myHealth; }
	void SetHealth(s32 aHealth) { myHealth = aHealth; }

private:
	TVNP_Deployable(const QC_Vector3f& aPosition, s32 anId, const TVNO_DeployableType& aType, s32 anOwner, void* anExtra);

	const TVNO_DeployableType& myType;
	s32 myId;
	s32 myOwnerValue;
	PL3D_Rep* myRep = nullptr;
	void* myExtra;
	s32 myHealth = 0;
};
