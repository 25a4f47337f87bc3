/*
 * Holds what projectiles of one kind share: model file, flight sound, time to live after the hit
 * and a list of effect types by material. The constructor reads the plain values; Init must follow
 * to pick the hit effect set by name, build its types and precache the models. Init stops at the
 * first failure and leaves what it has built to the destructor.
 */
#include "PLP_ProjectileEffect.h"

#include "PLP_EffectType.h"
#include "PLP_EffectWorld.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cstring>

// Static because the base class needs the name before any member exists. It reads silently, as the
// constructor reads the same value again and logs there.
int PLP_ProjectileEffect::NameOf(const Ice* aProjectileData)
{
	const char* file = Ice::GetMemberValue(aProjectileData, "myModelFile", Ice::FAIL_SILENT);
	return file && file[0] ? int(QC_HashString(file)) : 0;
}

PLP_ProjectileEffect::PLP_ProjectileEffect(const Ice* aProjectileData)
	: PLCO_Named<int>(NameOf(aProjectileData))
	, myData(aProjectileData)
{
	const char* file = Ice::GetMemberValue(aProjectileData, "myModelFile", Ice::FAIL_LOG);
	myModelFile = file ? file : "";
	myPostHitTimeToLive = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myPostHitTimeToLive", aProjectileData);
}

PLP_ProjectileEffect::~PLP_ProjectileEffect()
{
	for (PLP_EffectType* type : myEffectTypes)
		delete type;
}

bool PLP_ProjectileEffect::Init(const Ice* aHitEffectsRoot, PLP_EffectWorld* aWorld)
{
	// 1. - 3.
	const char* wanted = Ice::GetMemberValue(myData, "myHitEffect", Ice::FAIL_LOG);
	if (!wanted)
		wanted = "";
	const Ice* sets = Ice::GetMember(aHitEffectsRoot, "myHitEffects", Ice::FAIL_LOG);
	const u32 setCount = sets ? Ice::GetNumMembers(sets, true) : 0;
	const Ice* chosen = nullptr;
	for (u32 i = 0; i < setCount; ++i)
	{
		const Ice* set = Ice::GetMemberAtIndex(sets, i);
		const char* name = Ice::GetMemberValue(set, "myName", Ice::FAIL_LOG);
		if (name && std::strcmp(name, wanted) == 0)
		{
			// The search goes on after a match, so of two sets with the same name the last one
			// wins, along with its index.
			chosen = set;
			myHitEffectIndex = s32(i);
		}
	}
	if (!chosen)
	{
		QC_ERROR("Could not find hiteffect set for %s", wanted);
		return false;
	}
	// 4.
	const Ice* nodes = Ice::GetMember(chosen, "myHitEffects", Ice::FAIL_LOG);
	const u32 nodeCount = nodes ? Ice::GetNumMembers(nodes, true) : 0;
	for (u32 i = 0; i < nodeCount; ++i)
	{
		PLP_EffectType* type = PLP_EffectType::Create(Ice::GetMemberAtIndex(nodes, i));
		// Stored before the test, so a failed type leaves a null entry; GetEffectType skips it in
		// its search and deleting it does nothing.
		myEffectTypes.push_back(type);
		if (!type)
		{
			QC_ERROR("Failed to Create Hit effect %d", s32(i));
			return false;
		}
	}
	// 5. - 6.
	(void)PLCO_SoundDescription::Read(Ice::GetMember(myData, "mySoundSource", Ice::FAIL_LOG), mySound);
	if (myModelFile.empty())
	{
		QC_ERROR("ARTTEAM: myModelFile not set for projectile used by hit effect: '%s'", wanted);
		return false;
	}
	// Without a world there is nothing to precache into, and that counts as success.
	if (!aWorld)
		return true;
	// 7. - 8.
	if (!aWorld->PrecacheQRB(myModelFile.c_str()))
	{
		QC_ERROR("Failed to pre cache qrb %s", myModelFile.c_str());
		return false;
	}
	for (size_t i = 0; i < myEffectTypes.size(); ++i)
	{
		const PLP_EffectType& type = *myEffectTypes[i];
		// The first failure stops both loops for this type.
		bool cachedFlag = true;
		for (s32 k = 0; cachedFlag && k < type.GetNumExplosions(); ++k)
			cachedFlag = aWorld->PrecacheQRB(type.GetExplosion(k)->myFile.c_str());
		for (s32 k = 0; cachedFlag && k < type.GetNumPostEffects(); ++k)
			cachedFlag = aWorld->PrecacheQRB(type.GetPostEffect(k)->myFile.c_str());
		if (!cachedFlag)
		{
			QC_ERROR("Failed to precache hit effect %d", s32(i));
			return false;
		}
	}
	return true;
}

const PLP_EffectType* PLP_ProjectileEffect::GetEffectType(u32 aMaterial) const
{
	for (const PLP_EffectType* type : myEffectTypes)
	{
		if (type && type->GetMaterial() == aMaterial)
			return type;
	}
	// A material without a type of its own gets the first in the list: with types for 3 and 5,
	// asking for 7 returns the one for 3.
	return myEffectTypes.empty() ? nullptr : myEffectTypes.front();
}
