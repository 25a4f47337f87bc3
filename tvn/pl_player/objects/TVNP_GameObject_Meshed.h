// TVNP_GameObject_Meshed: a client world object with a model. Props,
// virtual props, deployables and bridges derive from it; they keep their
// representation and answer GetModel and GetWorldCell. The material name is
// the model template's name. Main thread only.
#pragma once

#include "TVNP_GameObject_Static.h"

class TVNP_GameObject_Meshed : public TVNP_GameObject_Static
{
public:
	explicit TVNP_GameObject_Meshed(TVNO_CollisionObject* aShape)
		: TVNP_GameObject_Static(aShape)
	{
	}
	const char* GetClassName() const override { return "TVNP_GameObject_Meshed"; }
	const char* GetMaterialName() const override;
	// One of the type's images at random, projected onto the model along
	// the projectile's last flight (from its previous position to 25 past
	// its current one), radius min + (max - min) * u; nothing without a
	// model, images or a flight of at least 0.001.
	void CreateScorchMark(const PLP_EffectType& aType, const TVNP_ProjectileImpact& anImpact) override;
};
