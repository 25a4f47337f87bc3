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
};
