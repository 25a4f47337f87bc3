// TV3D_GrassWindTexture: the shared grass wind texture "pl_grasswind_tex",
// which the water's surface reads in its last slot and the grass will bend
// by. One object in the process, made by the first owner that asks for it
// (Acquire) and deleted when the last one lets go (Release); the water
// updates it once per frame. Until the wind field exists the texture is a
// still wind: every texel 0x80808080 (no bend, mid strength).
//
// Main thread; the texture is made under the renderer's device lock and
// needs a renderer (without one the object exists and holds no texture).
#pragma once

#include "QC_Types.h"

class QR_Texture;

class TV3D_GrassWindTexture
{
public:
	enum : s32
	{
		SIDE = 64,
	};

	// The shared object with one more reference (made when missing).
	static TV3D_GrassWindTexture* Acquire();
	// Drops a reference; the object goes at the last.
	static void Release();
	// The object while any owner holds it; else null.
	static TV3D_GrassWindTexture* GetInstance() { return ourInstance; }

	// The frame's wind into the texture (still wind: nothing changes).
	void Update();

	QR_Texture* myTexture = nullptr;
	s32 myRefCount = 0;
	u32 myUpdateCount = 0;

private:
	TV3D_GrassWindTexture();
	~TV3D_GrassWindTexture();

	static inline TV3D_GrassWindTexture* ourInstance = nullptr;
};
