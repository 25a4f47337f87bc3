// libFuzzer target: any bytes as a compiled data file holding a hit effects
// list ("myHitEffects") and a projectile ("myProjectile"): the projectile
// effect is built from them as the effect container's tables build it (its
// effect types, explosion entries, sounds, scorch marks and script), each
// effect type is picked by a material and its random entries drawn, and
// every set's effect types are read on their own. The effects draw into no
// world. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLP_EffectType.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_ProjectileEffect.h"

#include "Ice.h"
#include "QC_Hash.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/effects.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	Ice* root = Ice::Create(input.c_str());
	if (!root)
		return 0;
	PLP_EffectWorld3D world(nullptr);
	{
		PLP_ProjectileEffect effect(Ice::GetMember(root, "myProjectile", Ice::FAIL_SILENT));
		if (effect.Init(root, &world))
		{
			for (const char* material : {"GROUND_DEFAULT", "SAND", "ROCK", ""})
			{
				if (const PLP_EffectType* type = effect.GetEffectType(QC_HashString(material)))
				{
					(void)type->GetRandomExplosion();
					(void)type->GetRandomPostEffect();
					(void)type->GetRandomScorchMark();
					(void)type->GetRandomHitSound();
				}
			}
		}
	}
	const Ice* sets = Ice::GetMember(root, "myHitEffects", Ice::FAIL_SILENT);
	for (u32 s = 0; s < Ice::GetNumMembers(sets, true); ++s)
	{
		const Ice* types = Ice::GetMember(Ice::GetMemberAtIndex(sets, s), "myHitEffects", Ice::FAIL_SILENT);
		for (u32 t = 0; t < Ice::GetNumMembers(types, true); ++t)
			delete PLP_EffectType::Create(Ice::GetMemberAtIndex(types, t));
	}
	Ice::Delete(root);
	return 0;
}
