// PL3D_WindHooks: the wind field as the world's objects ask for it, two
// process-wide hooks that may be unset. HasWind (x, y, z) answers whether
// the position lies over the wind field and remembers its cell for the
// calling thread; Wind then gives that cell's wind, at most 15 long. Ask both
// from one thread, one right after the other. Install points them at a wind
// system (the player view does, for the field it owns), Uninstall unsets
// them before that system goes. Install and Uninstall on the main thread.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class TV3D_WindSystem;

struct PL3D_WindHooks
{
	typedef bool (*HasWindFunction)(f32 anX, f32 aY, f32 aZ);
	typedef QC_Vector3f (*WindFunction)();

	static inline HasWindFunction ourHasWind = nullptr;
	static inline WindFunction ourWind = nullptr;

	static constexpr f32 MAX_WIND = 15.0f;

	static void Install(const TV3D_WindSystem* aSystem, f32 aMapSizeX, f32 aMapSizeZ);
	static void Uninstall();
};
