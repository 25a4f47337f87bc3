// The parts of the LightWave 5 "LWOB" reader (QC_LwoLoadLwob, declared in
// QC_LwoObject.h) that tests reach directly. Internal to the LightWave object
// reader; the records are those of QC_LwoObject.h.
//
// LWOB file (big-endian IFF; chunks: ID4, U4 length padded to even):
//
//   chunk | content
//   ------+------------------------------------------------------------------
//   PNTS  | 3 F4 per point
//   POLS  | polygons: U2 vertex count n, n U2 point indices, I2 surface
//         | number (1-based; negative: a U2 count of detail polygons follows,
//         | which come next as ordinary polygons)
//   SRFS  | S0 surface names (the tag list)
//   SURF  | S0 name, sub-chunks (ID4, U2 length padded to even): colour,
//         | flags, shading values, shaders and textures (QC_LwoLwob.cpp)
//
// Other chunks are skipped.
#pragma once

#include "QC_Types.h"

struct QC_LwoLayer;
struct QC_LwoObject;
struct QC_LwoReadContext;
struct QC_LwoSurface;
struct QC_LwoTexture;

// A POLS chunk of aLength bytes into the layer's polygons; point indices
// count from the layer's last PNTS and must lie inside the layer's points.
[[nodiscard]] bool QC_LwoReadLwobPolygons(QC_LwoReadContext& aReader, u32 aLength, QC_LwoLayer* aLayer);
// A SURF chunk of aLength bytes; null on a failure.
[[nodiscard]] QC_LwoSurface* QC_LwoReadLwobSurface(QC_LwoReadContext& aReader, u32 aLength, QC_LwoObject* anObject);
// A texture for a texture sub-chunk's text (taken over: freed, or kept as the
// procedural name).
[[nodiscard]] QC_LwoTexture* QC_LwoCreateLwobTexture(char* aText);
// Three linear position envelopes moving aCentre by 30 x aVelocity in one
// second; the index of the first.
s32 QC_LwoAddTextureVelocity(const f32* aVelocity, const f32* aCentre, QC_LwoObject* anObject);
// A clip for an image name ("name (sequence)": an image sequence of prefix
// "name"); its index (the object's new clip count), or 0 without memory.
s32 QC_LwoAddImageClip(const char* aName, QC_LwoObject* anObject);
