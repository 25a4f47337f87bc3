// TV3D_ShadowBlobBucket: the blob shadows of one texture, owned by the shadow
// manager. Each frame the queued blob grids of that texture are linked into
// the bucket's item list (newest first) and counted, so that RenderBlobs
// draws the bucket in as few draws as the dynamic buffers allow; the list
// and the totals are emptied after every blob pass. Main thread.
#pragma once

#include "QC_Types.h"

class QR_SurfaceInstance;
class TV3D_ShadowBlobInstance;

// One queued grid: where it lies from the camera, which part of which
// instance, and the next item of the same bucket (-1 ends the list).
struct TV3D_ShadowBlobItem
{
	f32 myDistance = 0.0f;
	s32 myPart = 0;
	TV3D_ShadowBlobInstance* myInstance = nullptr;
	s32 myNext = -1;
};

struct TV3D_ShadowBlobBucket
{
	char myTextureName[256] = {}; // without its extension, "/" for "\\"
	QR_SurfaceInstance* mySurface = nullptr; // owned: the blob surface with the texture
	s32 myFirstItem = -1;
	s32 myVertexTotal = 0;
	s32 myIndexTotal = 0;
};
