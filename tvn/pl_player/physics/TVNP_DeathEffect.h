// TVNP_DeathEffect: what remains when a unit, prop, bridge or cable is
// destroyed, as the game data describe it: death models (a replacement model
// with its shadow, physics, ground-following, ragdoll and gib files) of
// which one is chosen at random, and death sounds of which one is chosen at
// random. Read once from the object type's data node and kept by its owner;
// immutable afterwards. With the very-low-detail option a single cheap
// replacement model takes the place of the whole list.
//
// Members read (lookups silent):
//
//   member                                kind    use
//   mySounds                              texts   the death sounds (name hashes), in order
//   myVeryLowReplacement                  text    the replacement model (".qrb" in any case)
//   myDeathEffects                        list    the death models, in order
//   .myStates.myFrontStateId (Left, Back, Right)  texts   hashed; read only with the flag below
//   .myStatesDependOnHitDirectionFlag     number  absent: false
//   .myLifeTime                           decimal absent or below 60: 60 (seconds)
//   .myFileName, .myPhysFile, .myGetYFile, .myShadowFileName   texts
//   .myRagdollData.myRagdollModel, .myRagdollPhysFile, .myGibModel, .myGibPhysFile   texts
//   .myHasRagdollFlag                     number  absent: false
//   .myVelocityScale                      decimal absent or below 0.01: 1
//
// The very-low-detail option is the world's graphics options' very-low
// quality switch; precaching asks the current 3D world.
//
// The random choices draw from the physics wrapper's own sequence: a death's
// presentation never moves the match's random sequence.
#pragma once

#include "PL3D_RenderInstance.h"
#include "PLCO_Named.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;

class TVNP_DeathEffect : public PLCO_Named<const int>
{
public:
	explicit TVNP_DeathEffect(int aKey);
	~TVNP_DeathEffect() override = default;
	// A new death effect read from aNode, or null when Init fails.
	[[nodiscard]] static TVNP_DeathEffect* Create(const Ice* aNode, int aKey, bool aPrecacheFlag);
	// Reads the node; true.
	bool Init(const Ice* aNode, bool aPrecacheFlag);
	// Null when there is none.
	[[nodiscard]] const PL3D_PhysPartDefinition* GetRandomModel() const;
	// 0 when there is none.
	[[nodiscard]] u32 GetRandomSound() const;
	void Precache() const;

	[[nodiscard]] const QC_GrowingArray<PL3D_PhysPartDefinition>& GetModels() const { return myModels; }
	[[nodiscard]] const QC_GrowingArray<u32>& GetSounds() const { return mySounds; }

private:
	QC_GrowingArray<PL3D_PhysPartDefinition> myModels;
	QC_GrowingArray<u32> mySounds;
};
