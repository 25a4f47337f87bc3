// TV3D_UnitTrackType: the tracks of one track texture: its name, the bump
// and diffuse materials drawn with it (the engine set-up data's surfaces with
// the texture as override; null without a renderer or surface) and the
// emitters that use it (not owned: the tracks module owns them).
#pragma once

#include "QC_GrowingArray.h"

class TV3D_UnitTrackEmitter;
class QR_SurfaceInstance;

struct TV3D_UnitTrackType
{
	char myName[256] = {};
	QR_SurfaceInstance* myBumpMaterial = nullptr; // owned
	QR_SurfaceInstance* myDiffuseMaterial = nullptr; // owned
	QC_GrowingArray<TV3D_UnitTrackEmitter*> myEmitters;
};
