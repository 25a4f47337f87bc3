// PLP_ProjectileEffect: how one kind of projectile looks, sounds and ends,
// built from a projectile data node (an ammunition type's "myProjectile" or a
// support weapon's): the model ("myModelFile", whose name hash is the
// effect's name), the model's fade after the impact ("myPostHitTimeToLive"),
// the flight sound ("mySoundSource") and the effect types of the hit effect
// set that "myHitEffect" names in the world's hit effects file.
//
// Built once when the match loads (PLP_EffectContainer's tables); the data
// node is borrowed for the match's life. Owns its effect types. Main thread.
#pragma once

#include "PLCO_Named.h"
#include "PLCO_SoundDescription.h"
#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;
class PLP_EffectType;
class PLP_EffectWorld;

class PLP_ProjectileEffect : public PLCO_Named<int>
{
public:
	explicit PLP_ProjectileEffect(const Ice* aProjectileData);
	~PLP_ProjectileEffect() override;
	PLP_ProjectileEffect(const PLP_ProjectileEffect&) = delete;
	PLP_ProjectileEffect& operator=(const PLP_ProjectileEffect&) = delete;

	// Finds the hit effect set in aHitEffectsRoot (its "myHitEffects" list;
	// the last set of the wanted "myName" wins), makes its effect types,
	// reads the sound and precaches the models through aWorld (none: nothing
	// is precached). False, logged, at the first failure.
	[[nodiscard]] bool Init(const Ice* aHitEffectsRoot, PLP_EffectWorld* aWorld);

	// The first effect type of aMaterial; the first of the set when none
	// matches; null when the set has none.
	const PLP_EffectType* GetEffectType(u32 aMaterial) const;

	const std::string& GetModelFile() const { return myModelFile; }
	f32 GetPostHitTimeToLive() const { return myPostHitTimeToLive; }
	const PLCO_SoundDescription& GetSound() const { return mySound; }
	// The set's place in the hit effects file (craters); -1 before Init.
	s32 GetHitEffectIndex() const { return myHitEffectIndex; }
	s32 GetNumEffectTypes() const { return s32(myEffectTypes.size()); }
	// The set's effect type at anIndex (null for a node that failed or an
	// index out of range).
	const PLP_EffectType* GetEffectTypeAt(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < GetNumEffectTypes() ? myEffectTypes[size_t(anIndex)] : nullptr;
	}
	const Ice* GetData() const { return myData; }

	// The name hash of a projectile data node's "myModelFile" (0 for none).
	static int NameOf(const Ice* aProjectileData);

private:
	std::string myModelFile;
	f32 myPostHitTimeToLive = 0.0f;
	PLCO_SoundDescription mySound;
	s32 myHitEffectIndex = -1;
	std::vector<PLP_EffectType*> myEffectTypes;
	const Ice* myData;
};
