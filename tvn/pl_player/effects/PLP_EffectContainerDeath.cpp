// The effect container's unit death effects: one death effect per unit type
// of the match, read once when the match loads, and the death of a unit in
// view: a random death model of its type handed to the world as a death
// request, with the unit's pose and velocity, and its ground-following
// surface to the map.
#include "PLP_EffectContainer.h"

#include "PLP_EffectWorld.h"
#include "PLP_PhysRep.h"
#include "TVNP_DeathEffect.h"

#include "Ice.h"
#include "PL3D_CableContainer.h"
#include "PL3D_DeathObjects.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "TVNO_GetYObject.h"

#include <cstring>
#include <memory>

bool PLP_EffectContainer::CreateDeathEffects(const PLCO_UnitTypeSet* aUnitTypes)
{
	if (!aUnitTypes || aUnitTypes->GetCount() == 0)
		return false;
	for (s32 i = 0; i < aUnitTypes->GetCount(); ++i)
	{
		const PLCO_UnitType* type = aUnitTypes->GetUnitTypeByIndex(i);
		if (!type)
			return false;
		const bool precacheFlag = type->GetTeam() == 0 || (myContext.myIsPlayingFaction && myContext.myIsPlayingFaction(type->GetTeam()));
		TVNP_DeathEffect* effect = TVNP_DeathEffect::Create(type->GetDeathEffects(), int(type->GetNameHash()), precacheFlag);
		if (!effect)
			return false;
		myDeathEffects.push_back(effect);
		// The world's death requests name a death definition of their own.
		for (const PL3D_PhysPartDefinition& model : effect->GetModels())
			myDeathDefinitions[&model] = PL3D_DeathDefinitionOf(model);
	}
	return true;
}

const TVNP_DeathEffect* PLP_EffectContainer::FindDeathEffect(const PLCO_UnitType& aType) const
{
	for (const TVNP_DeathEffect* effect : myDeathEffects)
	{
		if (effect->GetName() == int(aType.GetNameHash()))
			return effect;
	}
	return nullptr;
}

bool PLP_EffectContainer::SpawnDeathEffect(const PLCO_UnitType& aType, PL3D_RenderInstance& aRecord)
{
	const TVNP_DeathEffect* effect = FindDeathEffect(aType);
	const PL3D_PhysPartDefinition* model = effect ? effect->GetRandomModel() : nullptr;
	if (!model)
		return false;
	const auto definition = myDeathDefinitions.find(model);
	aRecord.myDefinition = definition != myDeathDefinitions.end() ? &definition->second : nullptr;
	for (f32& component : aRecord.myVelocity)
		component *= model->myVelocityScale;
	aRecord.myDeathSound = s32(effect->GetRandomSound());
	if (myContext.myWorld)
		myContext.myWorld->QueueDeathModel(aRecord);
	// The wreck's ground-following surface ("myGetYFile") joins the map's
	// ground objects where the unit died, and the map keeps it. The world
	// plays the death sound with the death model.
	PLCO_Map* map = PLCO_Map::GetInstance();
	if (map && !model->myGetYFile.empty())
	{
		QC_Matrix44 transform;
		std::memcpy(transform.m, aRecord.myTransform, sizeof(transform.m));
		if (TVNO_GetYObject* ground = TVNO_GetYObject::CreateInstance(transform, model->myGetYFile.c_str()))
			map->AddGroundObject(ground);
	}
	return true;
}

void* PLP_EffectContainer::PrivCreateDeathPhysics(s32 aKind, QR_MainObject** aModelSlot, const PL3D_RenderInstance& aRequest)
{
	const auto create = [&](const PL3D_PhysPartDefinition& aModel) -> void* {
		PLP_DeathInfo info;
		info.myPhysFile = aModel.myPhysFile;
		info.myRagdollPhysFile = aModel.myRagdollPhysFile;
		info.myGibPhysFile = aModel.myGibPhysFile;
		info.myVelocity = QC_Vector3f(aRequest.myVelocity[0], aRequest.myVelocity[1], aRequest.myVelocity[2]);
		return PLP_PhysRep::CreateDeathEffect(aKind, aModelSlot, info);
	};
	// A physics part (a wreck part's debris, a cable's spark) names its own
	// death model.
	if (aRequest.myPart)
		return create(*aRequest.myPart);
	const PLP_EffectContainer* owner = ourDeathPhysicsOwner;
	if (!owner || !aRequest.myDefinition)
		return nullptr;
	for (const auto& [model, definition] : owner->myDeathDefinitions)
	{
		if (&definition == aRequest.myDefinition)
			return create(*model);
	}
	return nullptr;
}

void PLP_EffectContainer::PrivInstallDeathPhysics(bool anInstallFlag)
{
	if (anInstallFlag)
	{
		ourDeathPhysicsOwner = this;
		PL3D_DeathEffectHooks::ourCreate = &PrivCreateDeathPhysics;
		PL3D_DeathEffectHooks::ourDestroy = [](void* aRepresentation) { delete static_cast<PLP_PhysRep*>(aRepresentation); };
	}
	else if (ourDeathPhysicsOwner == this)
	{
		ourDeathPhysicsOwner = nullptr;
		PL3D_DeathEffectHooks::ourCreate = nullptr;
	}
}

bool PLP_EffectContainer::GiveSparkEffect(const Ice* aRenderFiles, PL3D_CableContainer& aCables)
{
	const char* file = Ice::GetMemberValue(aRenderFiles, "mySparkEffect", Ice::FAIL_SILENT);
	if (!file || !file[0])
		return false;
	Ice* root = Ice::Create(file);
	const Ice* node = Ice::GetMember(root, "SparkEffect", Ice::FAIL_SILENT);
	// The death effect copies what it reads: the file goes at once.
	std::shared_ptr<const TVNP_DeathEffect> effect(node ? TVNP_DeathEffect::Create(node, 0, false) : nullptr);
	Ice::Delete(root);
	if (!effect)
	{
		QC_LOG("No spark effect in %s: snapped wires throw no sparks", file);
		return false;
	}
	aCables.SetSparkEffect([effect]() { return effect->GetRandomModel(); });
	return true;
}

void PLP_EffectContainer::PrivDeleteDeathEffects()
{
	PrivInstallDeathPhysics(false);
	for (TVNP_DeathEffect* effect : myDeathEffects)
		delete effect;
	myDeathEffects.clear();
	myDeathDefinitions.clear();
}
