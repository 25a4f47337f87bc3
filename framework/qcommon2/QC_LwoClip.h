// QC_LwoClip: an image clip of a LightWave object, read from an LWO2 "CLIP"
// chunk or made for an image an LWOB surface names. A record from the C
// allocator, zero-filled; names and blocks are owned by the record and freed
// with QC_LwoFreeClip.
//
// CLIP chunk (big-endian; sub-chunks: ID4, U2 length padded to even):
//
//   field       | content
//   ------------|--------------------------------------------------------
//   index       | U4
//   source      | the first sub-chunk, its id is the clip type:
//               |   STIL  S0 name
//               |   ISEQ  U1 digits, U1 flags, I2 offset, I2 start, I2 end,
//               |         S0 prefix, S0 suffix
//               |   ANIM  S0 file name, S0 server name, the rest as data
//               |   XREF  U4 index, S0 name
//               |   STCC  I2 low, I2 high, S0 name
//   TIME        | F4 start time, F4 duration, F4 frame rate
//   CONT BRIT   | F4 contrast, brightness, saturation, hue, gamma, each
//   SATR HUE    | with a VX envelope index
//   GAMM        |
//   NEGA        | U2 negative
//   IFLT PFLT   | an image or pixel filter: S0 name, U2 flags, the rest as
//               | data
//
// Unknown sub-chunks are skipped. A sub-chunk that overruns its length or
// the chunk fails the clip.
#pragma once

#include "QC_Types.h"

struct QC_LwoPlugin;
struct QC_LwoReadContext;

struct QC_LwoClipEnveloped
{
	f32 myValue;
	s32 myEnvelope;
};

struct QC_LwoClip
{
	QC_LwoClip* myNext;
	QC_LwoClip* myPrev;
	s32 myIndex;
	u32 myType; // STIL, ISEQ, ANIM, XREF or STCC (0 for another source)
	// The source of its type.
	char* myName; // STIL, XREF, STCC: the image; ANIM: the file
	char* myPrefix; // ISEQ
	char* mySuffix; // ISEQ
	char* myServer; // ANIM
	void* myData; // ANIM
	u32 myDataSize;
	s32 myDigits; // ISEQ
	s32 myFlags; // ISEQ
	s32 myOffset; // ISEQ
	s32 myStart; // ISEQ
	s32 myEnd; // ISEQ
	s32 myXrefIndex; // XREF
	s32 myLow; // STCC
	s32 myHigh; // STCC
	f32 myStartTime;
	f32 myDuration;
	f32 myFrameRate;
	QC_LwoClipEnveloped myContrast;
	QC_LwoClipEnveloped myBrightness;
	QC_LwoClipEnveloped mySaturation;
	QC_LwoClipEnveloped myHue;
	QC_LwoClipEnveloped myGamma;
	s32 myNegative;
	QC_LwoPlugin* myImageFilters;
	s32 myImageFilterCount;
	QC_LwoPlugin* myPixelFilters;
	s32 myPixelFilterCount;
};

// A clip with contrast, brightness, saturation and gamma 1; null without
// memory.
[[nodiscard]] QC_LwoClip* QC_LwoNewClip();
// Reads one CLIP chunk of aLength bytes at the file's position, counting in
// aContext; null on a failure.
[[nodiscard]] QC_LwoClip* QC_LwoReadClip(QC_LwoReadContext& aContext, u32 aLength);
// Frees a clip and what it owns; null is accepted.
void QC_LwoFreeClip(QC_LwoClip* aClip);
