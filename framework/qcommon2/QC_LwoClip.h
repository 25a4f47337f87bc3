// QC_LwoClip: an image clip of a LightWave object (from a "CLIP" chunk). The
// record and its reader belong to the renderer's scene objects, which install
// the reader at start-up; this layer knows only the list links and the index.
// Without an installed reader, CLIP chunks are skipped.
#pragma once

#include "QC_Types.h"

struct QC_LwoReadContext;

struct QC_LwoClip
{
	QC_LwoClip* myNext;
	QC_LwoClip* myPrev;
	s32 myIndex;

	// Reads one CLIP chunk of aLength bytes at the file's position, counting
	// in aContext; null on a failure.
	typedef QC_LwoClip* (*ReadFunction)(QC_LwoReadContext& aContext, u32 aLength);
	// Frees a record made by the reader and what it owns.
	typedef void (*FreeFunction)(QC_LwoClip* aClip);

	// Both or neither; set before objects are loaded.
	static void SetReader(ReadFunction aRead, FreeFunction aFree);
	static bool HasReader();
	[[nodiscard]] static QC_LwoClip* Read(QC_LwoReadContext& aContext, u32 aLength);
	// Null is accepted.
	static void Free(QC_LwoClip* aClip);
};
