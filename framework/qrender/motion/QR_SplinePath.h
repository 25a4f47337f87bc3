// QR_SplinePath: the renderer's keyframed motion. Up to nine float channels
// (position x, y, z; heading, pitch, bank in radians; scale x, y, z), sampled
// from LightWave-style envelope keys and evaluated at any time. Light colour
// paths have three channels (red, green, blue); range, intensity and zoom
// paths one.
//
// Channels that never change are kept once in myConstants; the keys hold only
// the animated channels. One key is myKeyStride floats:
//
//   float      | meaning
//   -----------|------------------------------------------------------------
//   0          | time, normalised: the last key's is exactly 1.0; times
//              | never decrease
//   1          | span shape of the span that ENDS at this key (a 32-bit
//              | integer stored in the float's bytes), QR_SplineShape
//   2 + ...    | per animated channel in ascending order: the value, then
//              | myNumParams parameters P0..P3
//
// Parameters by shape: TCB (tension, continuity, bias); Hermite and Bezier
// (incoming, outgoing tangent); two-dimensional Bezier (incoming time offset,
// incoming value offset, outgoing time offset, outgoing value offset; the
// time offsets in seconds, scaled by myTimeScale when evaluated).
//
// A path is a plain record: copies are made only with Clone. Key arrays of
// more than 31 floats read from model files are shared between paths through
// a process-wide registry (under the renderer's resource lock) while
// ourShareKeyData is on; myFlags bit FLAG_SHARED_KEYS tells that myKeys
// belongs to the registry. Callers release key data with FreeKeys before a
// path is filled again or deleted.
//
// Threads: Evaluate, GetMatrix and GetStartValues only read and may run on any
// thread; the registry operations take the resource lock themselves.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QC_Matrix44;
class QF_File;

enum QR_SplineShape : s32
{
	QR_SPLINE_TCB = 0,
	QR_SPLINE_HERMITE = 1,
	QR_SPLINE_BEZIER = 2,
	QR_SPLINE_LINEAR = 3,
	QR_SPLINE_STEPPED = 4,
	QR_SPLINE_BEZIER2D = 5,
};

// One key time of a motion, as the motion reader fills it (224 bytes): the
// value and the parameters of every channel's key line at that time.
struct QR_SplineKeyframe
{
	float myTime; // normalised by the caller; the last record's is 1.0
	float myValue[9];
	float myP4[9];
	float myP5[9];
	float myP1[9];
	float myP2[9];
	float myP3[9];
	s32 myShape; // QR_SplineShape of the span ending at this key
};
static_assert(sizeof(QR_SplineKeyframe) == 224, "the keyframe record is 224 bytes");

// A pose for SetTwoPoseLinear (28 bytes).
struct QR_SplinePose
{
	float myTime; // seconds
	float myPosition[3];
	float myHeading;
	float myPitch;
	float myBank;
};
static_assert(sizeof(QR_SplinePose) == 28, "the pose record is 28 bytes");

class QR_SplinePath
{
public:
	static constexpr u32 MAX_CHANNELS = 9;
	static constexpr u32 MAX_PARAMS = 4;
	// myFlags: myKeys belongs to the key registry.
	static constexpr u16 FLAG_SHARED_KEYS = 1;
	// Key arrays longer than this many floats are shared.
	static constexpr u32 SHARE_MIN_FLOATS = 32;
	// Bytes counted in ourMemoryUsed for each path read or cloned.
	static constexpr s32 RECORD_BYTES = 36;

	QR_SplinePath();

	// Frees the key data (which must not be shared) and makes a static
	// six-channel path of zeros that does not loop.
	void Reset();
	// Builds the path from aCount keyframe records of aChannelCount channels;
	// the caller sets myTimeScale afterwards. False, with the path left empty
	// and an error logged, when there are no records, the channel count is
	// not 1 to 9, or the record times are not finite and non-decreasing.
	[[nodiscard]] bool SetKeys(const QR_SplineKeyframe* aRecords, u32 aCount, u32 aChannelCount);
	// A two-key linear motion over six channels from aPoses[0] to aPoses[1],
	// lasting aPoses[1].myTime seconds.
	void SetTwoPoseLinear(const QR_SplinePose* aPoses);
	// Reads the path block of a model file at the file's position (32-bit
	// values through the file's byte order, float arrays as stored). False,
	// with the path left empty and an error logged, when the file ends early
	// or the block is not a well-formed path (channels 1 to 9, mask within the
	// channels, at most four parameters, keys only with animated channels and
	// at least two of them, times finite and non-decreasing).
	[[nodiscard]] bool Read(QF_File& aFile);
	// Makes this path a copy of aSource; its own key data must be freed first.
	void Clone(const QR_SplinePath& aSource);
	// Releases myKeys (to the registry when shared) and myConstants.
	void FreeKeys();

	// Writes myNumChannels floats for aTime seconds into aValuesOut.
	void Evaluate(float aTime, float* aValuesOut) const;
	// The rotation (heading, pitch, bank), position and, for nine channels,
	// scale at aTime as rows 0 to 3 of aMatrixOut (row vectors); the fourth
	// column is left as the caller set it.
	void GetMatrix(float aTime, QC_Matrix44& aMatrixOut) const;
	// The channel values of the first key into aValuesOut (room for nine);
	// a path without a key array gives the rest pose 0, 0, 0, 0, 0, 0, 1, 1, 1.
	void GetStartValues(float* aValuesOut) const;
	// Rows 0 to 3 of aMatrixOut from channel values (position, heading,
	// pitch, bank, then scale x, y, z multiplied into rows 0 to 2 when
	// aScaleFlag is set), as GetMatrix writes them.
	static void BuildMatrix(const float* aValues, bool aScaleFlag, QC_Matrix44& aMatrixOut);
	// Seconds of the first key.
	float GetStartTime() const;
	// myTimeScale = 1 / aSeconds, or 1 when aSeconds is 0 or less.
	void SetLength(float aSeconds);

	// The key registry. ShareKeyData takes ownership of aBlock (new float[])
	// and returns the registered block, which is aBlock unless an equal one
	// was registered (aBlock is then freed and aFoundFlag set).
	[[nodiscard]] static float* ShareKeyData(float* aBlock, u32 aFloatCount, bool& aFoundFlag);
	// One more reference on a registered block; false when it is not
	// registered.
	[[nodiscard]] static bool AddKeyDataRef(const float* aBlock);
	// One reference less; the last frees the block. Unregistered blocks are
	// ignored.
	static void ReleaseKeyData(const float* aBlock);
	// Registered blocks (for tests and statistics).
	static u32 GetSharedBlockCount();

	static std::atomic<bool> ourShareKeyData;
	static std::atomic<s32> ourMemoryUsed;

	float myTimeScale;
	u32 myKeyStride;
	u32 myNumChannels;
	u16 myAnimatedMask;
	u16 myNumParams;
	float* myConstants;
	float* myKeys;
	u32 myNumKeys;
	u16 myFlags;
	u8 myLoop;
	float myStartTime;

private:
	void PrivClear();
	[[nodiscard]] bool PrivCheckKeys(const char* aWhere);
	void PrivShareOrCount();
	void PrivEvaluateSpan(u32 aKey, float aTime, float* aValuesOut) const;
	float PrivParam(u32 aKey, u32 aSlot, u32 aIndex) const;
	float PrivValue(u32 aKey, u32 aSlot) const;
	float PrivTime(u32 aKey) const;
	s32 PrivShape(u32 aKey) const;
	float PrivOutgoingTangent(u32 aKey, u32 aSlot) const;
	float PrivIncomingTangent(u32 aKey, u32 aSlot) const;
	void PrivCopyKey(u32 aKey, float* aValuesOut) const;
};
