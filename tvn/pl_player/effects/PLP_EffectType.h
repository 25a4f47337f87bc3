// PLP_EffectType: what an impact on one ground or object material produces,
// read from one effect type node of a hit effect set: explosion models, post
// effects spawned with a chance, hit sounds, scorch marks and an effect
// script. A projectile effect (PLP_ProjectileEffect) holds one per node of
// its set; the object hit picks one by its material.
//
// Effect type node ("myMaterial" text, "myExplosions" and "myPostEffects"
// lists of explosion entries, "myPostEffectsSpawningPercentage" integer,
// "myHitSounds" list of sound names, "myScorchMarkImages" list of images
// with "myScorchMarkMinRadius" and "myScorchMarkMaxRadius", "myEffectScript"
// list of lines). Explosion entry: "myTimeToLive" (seconds, negative: stays),
// "myFile", "myImpactOrientation", "myPhysFile", "myRandomStates" and the
// "myWindEffect" gust and debris values.
//
// Built once when the match loads, immutable afterwards; main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

template <typename T> class QC_Vector3;
typedef QC_Vector3<float> QC_Vector3f;

class Ice;

class PLP_EffectType
{
public:
	enum Orientation : s32
	{
		WORLD_Y_UP_RANDOM_ROT = 0,
		HIT_ALIGNED_AND_DIRECTED = 1,
		HIT_ALIGNED_RANDOM_ROT = 2,
		WORLD_ALIGNED = 3,
	};

	// One model an impact spawns.
	struct Explosion
	{
		f32 myTimeToLive = 0.0f;
		Orientation myOrientation = WORLD_Y_UP_RANDOM_ROT;
		std::string myFile;
		std::string myPhysFile;
		std::vector<std::string> myRandomStates;
		f32 myWindSpeed = 0.0f;
		f32 myWindExpandTime = 0.0f;
		f32 myWindTime = 0.0f;
		f32 myWindRadius = 0.0f;
		f32 myDebrisRadius = 0.0f;
		f32 myDebrisForce = 0.0f;
		f32 myDebrisSpreadSpeed = 0.0f;
		f32 myDebrisTime = 0.0f;
	};
	struct ScorchMark
	{
		u32 myImage = 0; // name hash, 0 for an entry without a value
		std::string myImageName;
		f32 myMinRadius = 0.0f;
		f32 myMaxRadius = 0.0f;
	};

	// The type of aNode; null (logged by the data layer) when a required
	// list is missing or an entry cannot be read.
	[[nodiscard]] static PLP_EffectType* Create(const Ice* aNode);
	// The orientation a text names (exact case); 0 for any other.
	static Orientation ReadOrientation(const char* aText);
	// One explosion entry; false when it cannot be read.
	[[nodiscard]] static bool ReadExplosion(const Ice* aNode, Explosion& anOut);

	u32 GetMaterial() const { return myMaterial; }
	s32 GetPostEffectChance() const { return myPostEffectChance; }
	s32 GetNumExplosions() const { return s32(myExplosions.size()); }
	const Explosion* GetExplosion(s32 anIndex) const;
	s32 GetNumPostEffects() const { return s32(myPostEffects.size()); }
	const Explosion* GetPostEffect(s32 anIndex) const;
	// Random picks (the effects' own sequence); null or 0 when empty.
	const Explosion* GetRandomExplosion() const;
	const Explosion* GetRandomPostEffect() const;
	const ScorchMark* GetRandomScorchMark() const;
	u32 GetRandomHitSound() const;
	// One of the hit sounds at aPoint (the managed sound of that name), when
	// a sound engine exists; true when one started.
	bool PlayHitSound(const QC_Vector3f& aPoint) const;
	const std::vector<u32>& GetHitSounds() const { return myHitSounds; }
	const std::vector<ScorchMark>& GetScorchMarks() const { return myScorchMarks; }
	const std::string& GetEffectScript() const { return myEffectScript; }

private:
	PLP_EffectType() = default;
	[[nodiscard]] bool PrivInit(const Ice* aNode);

	u32 myMaterial = 0;
	s32 myPostEffectChance = 0;
	std::vector<ScorchMark> myScorchMarks;
	std::string myEffectScript;
	std::vector<u32> myHitSounds;
	std::vector<Explosion> myPostEffects;
	std::vector<Explosion> myExplosions;
};
