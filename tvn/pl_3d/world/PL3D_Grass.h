// Grass types and layers: the map's "myGrassData" read into a flat list of
// layer descriptions (type by type, each layer carrying its type's tint),
// which PL3D_World::LoadGrassLayers hands to the grass system, and the
// console command "GrassLoad" that adds one layer typed on the console.
// Loading thread (the reader and LoadGrassLayers) and main thread (the
// console command).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "TV3D_GrassLayerDesc.h"

class Ice;

// Fills aLayers from the grass data node aGrassData (never null; the caller
// tests it). Count 0 means no grass.
void PL3D_ReadGrassTypes(const Ice* aGrassData, QC_GrowingArray<TV3D_GrassLayerDesc>& aLayers);

// The member readers of the type reader: text (up to 255 characters and the
// terminator; empty when missing), integer and float (the default when
// missing; a text member is converted from its text).
void PL3D_ReadGrassText(const Ice* aNode, const char* aName, char (&aOut)[TV3D_GrassLayerDesc::NAME_SIZE]);
s32 PL3D_ReadGrassInt(const Ice* aNode, const char* aName, s32 aDefault);
f32 PL3D_ReadGrassFloat(const Ice* aNode, const char* aName, f32 aDefault);

// The options text of a layer ("weightthreshold=%f", "windfactor=%f",
// searched in the lower-cased text): a value that does not parse leaves its
// field unchanged.
void PL3D_ApplyGrassOptions(const char* anOptions, TV3D_GrassLayerDesc& aLayer);

// Parses the argument of "GrassLoad" into aLayer; false unless all eleven
// values parse. The four file names are read at most 255 characters each.
[[nodiscard]] bool PL3D_ParseGrassLoad(const char* anArguments, TV3D_GrassLayerDesc& aLayer);
