/*
 * Turns a data node into two lists, death models and hashed sound names, and hands out random
 * entries from them. Create allocates an object and runs Init, which fills both lists and, if
 * asked, precaches the model files. The two getters then draw from the lists without changing
 * them. Init appends without clearing, so a second call on the same object would add to the first
 * call's entries.
 */
#include "TVNP_DeathEffect.h"

#include "Ice.h"
#include "PL3D_World.h"
#include "PLCO_GameOptions.h"
#include "QC_Hash.h"
#include "QP_Maths.h"

#include <algorithm>
#include <cctype>

namespace
{
	constexpr s32 locDeathSilent = Ice::FAIL_SILENT;
	constexpr f32 locMinLifeTime = 60.0f;
	constexpr f32 locMinVelocityScale = 0.01f;

	std::string locDeathText(const Ice* aNode, const char* aName)
	{
		// A null value has to become an empty text here, since building a std::string from a null
		// pointer is undefined.
		const char* value = Ice::GetMemberValue(aNode, aName, locDeathSilent);
		return value ? std::string(value) : std::string();
	}
	u32 StateId(const Ice* aNode, const char* aName)
	{
		const char* value = Ice::GetMemberValue(aNode, aName, locDeathSilent);
		return value ? QC_HashString(value) : 0u;
	}
	bool ContainsQrb(const std::string& aName)
	{
		std::string lower = aName;
		// The cast to u8 matters: std::tolower is undefined for negative values, which a plain
		// char can hold for non-ASCII bytes.
		std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(u8(c))); });
		return lower.find(".qrb") != std::string::npos;
	}
	// A random index below aCount from the physics wrapper's sequence.
	s32 RandomIndex(s32 aCount) { return std::clamp(s32(QP_RandomUnit() * f32(aCount)), 0, aCount - 1); }

	PL3D_PhysPartDefinition ReadModel(const Ice* aNode)
	{
		PL3D_PhysPartDefinition model;
		// The member's presence is tested first, so an absent flag is false whatever the number
		// lookup yields for it.
		model.myStatesDependOnHitDirectionFlag = Ice::GetMember(aNode, "myStatesDependOnHitDirectionFlag", locDeathSilent)
			&& Ice::GetMemberValueInt(locDeathSilent, "myStatesDependOnHitDirectionFlag", aNode) != 0;
		if (model.myStatesDependOnHitDirectionFlag)
		{
			model.myFrontStateId = StateId(aNode, "myStates.myFrontStateId");
			model.myLeftStateId = StateId(aNode, "myStates.myLeftStateId");
			model.myBackStateId = StateId(aNode, "myStates.myBackStateId");
			model.myRightStateId = StateId(aNode, "myStates.myRightStateId");
		}
		model.myLifeTime = std::max(Ice::GetMemberValueFloat(locDeathSilent, "myLifeTime", aNode), locMinLifeTime);
		model.myModelFile = locDeathText(aNode, "myFileName");
		model.myPhysFile = locDeathText(aNode, "myPhysFile");
		model.myGetYFile = locDeathText(aNode, "myGetYFile");
		model.myShadowFile = locDeathText(aNode, "myShadowFileName");
		model.myRagdollModel = locDeathText(aNode, "myRagdollData.myRagdollModel");
		model.myRagdollPhysFile = locDeathText(aNode, "myRagdollData.myRagdollPhysFile");
		model.myGibModel = locDeathText(aNode, "myRagdollData.myGibModel");
		model.myGibPhysFile = locDeathText(aNode, "myRagdollData.myGibPhysFile");
		model.myHasRagdollFlag = Ice::GetMember(aNode, "myHasRagdollFlag", locDeathSilent)
			&& Ice::GetMemberValueInt(locDeathSilent, "myHasRagdollFlag", aNode) != 0;
		const f32 scale = Ice::GetMemberValueFloat(locDeathSilent, "myVelocityScale", aNode);
		// A scale that is too small, zero or negative is replaced by 1, not raised to the limit:
		// 0.005 becomes 1, while 0.5 stays 0.5.
		model.myVelocityScale = scale < locMinVelocityScale ? 1.0f : scale;
		return model;
	}
}

TVNP_DeathEffect::TVNP_DeathEffect(int aKey) : PLCO_Named<const int>(aKey)
{
	(void)myModels.Init(2, 4);
	(void)mySounds.Init(2, 4);
}

// The caller owns the returned object.
TVNP_DeathEffect* TVNP_DeathEffect::Create(const Ice* aNode, int aKey, bool aPrecacheFlag)
{
	auto* effect = new TVNP_DeathEffect(aKey);
	if (!effect->Init(aNode, aPrecacheFlag))
	{
		delete effect;
		return nullptr;
	}
	return effect;
}

bool TVNP_DeathEffect::Init(const Ice* aNode, bool aPrecacheFlag)
{
	// 1.
	const Ice* sounds = Ice::GetMember(aNode, "mySounds", locDeathSilent);
	for (u32 i = 0; i < Ice::GetNumMembers(sounds, true); ++i)
		if (const char* name = Ice::GetValue(Ice::GetMemberAtIndex(sounds, i)))
			(void)mySounds.Add(QC_HashString(name));
	// 2.
	const std::string replacement = locDeathText(aNode, "myVeryLowReplacement");
	const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
	const bool lowDetailFlag = options && options->myVeryLowQualityFlag.myValue;
	// Both conditions must hold: with the option on but no ".qrb" in the replacement's name, the
	// full list is read instead.
	if (lowDetailFlag && ContainsQrb(replacement))
	{
		// Only the file name is set; the other fields keep the definition's own defaults, as
		// ReadModel is not run for it.
		PL3D_PhysPartDefinition model;
		model.myModelFile = replacement;
		(void)myModels.Add(model);
	}
	else
	{
		// 3.
		const Ice* list = Ice::GetMember(aNode, "myDeathEffects", locDeathSilent);
		for (u32 i = 0; i < Ice::GetNumMembers(list, true); ++i)
			if (const Ice* entry = Ice::GetMemberAtIndex(list, i))
				(void)myModels.Add(ReadModel(entry));
	}
	// 4.
	if (aPrecacheFlag)
		Precache();
	return true;
}

const PL3D_PhysPartDefinition* TVNP_DeathEffect::GetRandomModel() const
{
	if (myModels.Count() == 0)
		return nullptr;
	// A single model is returned without a draw, so the random sequence does not advance. With
	// three models a draw of 0.5 gives s32(1.5), index 1. The pointer refers into myModels and
	// must not outlive this effect.
	return &myModels[myModels.Count() == 1 ? 0 : RandomIndex(myModels.Count())];
}

u32 TVNP_DeathEffect::GetRandomSound() const
{
	if (mySounds.Count() == 0)
		return 0;
	return mySounds[mySounds.Count() == 1 ? 0 : RandomIndex(mySounds.Count())];
}

void TVNP_DeathEffect::Precache() const
{
	PL3D_World* world = PL3D_World::ourInstance;
	// Without a world nothing is precached, and Init still succeeds.
	if (!world)
		return;
	for (const PL3D_PhysPartDefinition& model : myModels)
		if (!model.myModelFile.empty())
			(void)world->PrecacheQRB(model.myModelFile.c_str());
}
