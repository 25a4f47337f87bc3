// TV3D_WaterTestBoat: a boat of the wakes' developer aid
// ("Water.Trails.Test"): a wake of its own that the water module moves,
// heading for a target on the water at its own speed. The module owns its
// test boats and deletes them when the aid is switched off or the module
// goes.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TV3D_WaterTrail.h"

struct TV3D_WaterTestBoat
{
	TV3D_WaterTrail myTrail;
	QC_Vector3f myTarget;
	f32 mySpeed = 5.0f;
};
