/*
 * Reads the current ground's colour at a point, falling back to opaque white.
 */
#include "PLP_GroundColor.h"

#include "TVNP_GameObject_Ground.h"

u32 PLP_GetGroundColor(f32 anX, f32 aZ)
{
	u32 colour = 0xFFFFFFFFu;
	if (const TVNP_GameObject_Ground* ground = TVNP_GameObject_Ground::GetCurrent())
		(void)ground->GetMaterialAt(anX, aZ, &colour);
	return colour;
}
