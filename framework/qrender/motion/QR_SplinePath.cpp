/*
 * Packs keyframed motions of up to nine channels into float arrays and evaluates them at a time in
 * seconds. Each key holds its time, the bits of its shape and, per animated channel, a value
 * followed by myNumParams parameters; channels whose value stays the same lie once in myConstants.
 * Read can hand its keys to a registry that paths share under the renderer's resource lock, where
 * Clone adds a reference and FreeKeys drops one. Evaluate scales the time, finds the span around
 * it and lets PrivEvaluateSpan interpolate by the shape of the span's end key. GetMatrix passes
 * the resulting values on to BuildMatrix.
 */
#include "QR_SplinePath.h"

#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QC_Math.h"
#include "QC_Matrix44.h"
#include "QF_File.h"
#include "QR_Render.h"

#include <cmath>
#include <cstring>
#include <vector>

std::atomic<bool> QR_SplinePath::ourShareKeyData(true);
std::atomic<s32> QR_SplinePath::ourMemoryUsed(0);

namespace
{
	// Position and angles rest at 0, the three scales at 1.
	constexpr float ourRestPose[QR_SplinePath::MAX_CHANNELS] = {0, 0, 0, 0, 0, 0, 1, 1, 1};

	// The key registry: content hash -> bucket of blocks, block -> its hash.
	struct QR_SplineKeyBlock
	{
		s32 myReferences;
		u32 myFloatCount;
		float* myData;
	};
	typedef std::vector<QR_SplineKeyBlock> QR_SplineKeyBucket;

	// The two maps change together: myHashes leads from a block's address to its bucket, so a
	// release needs no new hash over the contents.
	struct QR_SplineKeyRegistry
	{
		QC_HashMap<u32, QR_SplineKeyBucket*> myBuckets;
		QC_HashMap<const float*, u32> myHashes;
	};

	QR_SplineKeyRegistry& PrivRegistry()
	{
		// Built on first use, so it does not depend on the order in which static objects are
		// initialised.
		static QR_SplineKeyRegistry ourRegistry;
		return ourRegistry;
	}

	// Holds the renderer's resource lock for a scope.
	struct QR_SplineResourceLock
	{
		// Being tied to the scope, the lock is also released on the early returns of the registry
		// methods.
		QR_SplineResourceLock() { QR_Render::EnterResourceLock(); }
		~QR_SplineResourceLock() { QR_Render::LeaveResourceLock(); }
	};

	u32 PrivHashKeyBlock(const float* aBlock, u32 aFloatCount)
	{
		// Bytes are taken as signed and sign-extended before the xor. The hash only picks a
		// bucket; ShareKeyData compares the contents itself.
		const s8* bytes = reinterpret_cast<const s8*>(aBlock);
		u32 hash = 0;
		for (u32 i = 0; i < aFloatCount * 4; ++i)
			hash = (hash ^ u32(s32(bytes[i]))) * 214013u + 2531011u;
		return hash;
	}

	// The bucket entry of a registered block, or null.
	QR_SplineKeyBlock* PrivFindBlock(const float* aBlock, QR_SplineKeyBucket*& aBucketOut, u32& aHashOut)
	{
		// The caller holds the resource lock. The returned pointer points into the bucket's
		// vector, so it is good only until an entry is added or removed.
		QR_SplineKeyRegistry& registry = PrivRegistry();
		if (!registry.myHashes.Find(aBlock, aHashOut) || !registry.myBuckets.Find(aHashOut, aBucketOut))
			return nullptr;
		for (QR_SplineKeyBlock& entry : *aBucketOut)
			if (entry.myData == aBlock)
				return &entry;
		return nullptr;
	}

	// The number of parameters per channel that a key of this shape needs; stepped and linear keys
	// need none.
	s32 PrivShapeNeed(s32 aShape)
	{
		switch (aShape)
		{
		case QR_SPLINE_BEZIER2D: return 4;
		case QR_SPLINE_TCB: return 3;
		case QR_SPLINE_HERMITE:
		case QR_SPLINE_BEZIER: return 2;
		default: return 0;
		}
	}

	float PrivShapeAsFloat(s32 aShape)
	{
		// The integer's bits are copied, not converted, so that it fits in a float array;
		// PrivShape copies them back. The stored float has no meaning as a number.
		float stored;
		std::memcpy(&stored, &aShape, 4);
		return stored;
	}

	// A Bezier cubic through y0..y3 at s, as a s^3 + b s^2 + c s + y0.
	float PrivCubic(float aY0, float aY1, float aY2, float aY3, float aS)
	{
		// At s = 0 the result is y0; at s = 1 the terms a + b + c + y0 add up to y3.
		const float c = 3 * (aY1 - aY0);
		const float b = 3 * (aY2 - aY1) - c;
		const float a = aY3 - aY0 - c - b;
		return ((a * aS + b) * aS + c) * aS + aY0;
	}
}

QR_SplinePath::QR_SplinePath()
{
	PrivClear();
}

// Drops the pointers without freeing them, so owned data has to be released first. Looping is on
// afterwards; Reset turns it off again.
void QR_SplinePath::PrivClear()
{
	myTimeScale = 1.0f;
	myKeyStride = 0;
	myNumChannels = 0;
	myAnimatedMask = 0;
	myNumParams = 0;
	myConstants = nullptr;
	myKeys = nullptr;
	myNumKeys = 0;
	myFlags = 0;
	myLoop = 1;
	myStartTime = 0.0f;
}

void QR_SplinePath::Reset()
{
	delete[] myKeys;
	delete[] myConstants;
	PrivClear();
	myLoop = 0;
	myNumChannels = 6;
	myNumKeys = 1;
	myConstants = new float[6]();
}

void QR_SplinePath::FreeKeys()
{
	// Shared keys may still serve other paths, so they go back to the registry, and only a private
	// block is deleted here. The flag is cleared so that a second call does not release the
	// reference again.
	if (myFlags & FLAG_SHARED_KEYS)
		ReleaseKeyData(myKeys);
	else
		delete[] myKeys;
	myFlags &= u16(~FLAG_SHARED_KEYS);
	delete[] myConstants;
	myKeys = nullptr;
	myConstants = nullptr;
}

void QR_SplinePath::SetLength(float aSeconds)
{
	// Example: 4 seconds give the scale 0.25, so a time of 2 seconds becomes 0.5. A length that is
	// not above 0 leaves seconds unscaled.
	myTimeScale = aSeconds > 0.0f ? 1.0f / aSeconds : 1.0f;
}

// --- Building ---

bool QR_SplinePath::SetKeys(const QR_SplineKeyframe* aRecords, u32 aCount, u32 aChannelCount)
{
	PrivClear();
	if (!aRecords || aCount == 0 || aChannelCount == 0 || aChannelCount > MAX_CHANNELS)
	{
		QC_ERROR("Spline path of %u keys and %u channels refused", aCount, aChannelCount);
		return false;
	}
	for (u32 i = 0; i < aCount; ++i)
	{
		// Equal neighbouring times are accepted; only a step backwards or a time that is not
		// finite is refused.
		if (!std::isfinite(aRecords[i].myTime) || (i > 0 && aRecords[i].myTime < aRecords[i - 1].myTime))
		{
			QC_ERROR("Spline path key %u of %u has the time %g out of order", i, aCount, double(aRecords[i].myTime));
			return false;
		}
	}
	myNumChannels = aChannelCount;
	myStartTime = aRecords[0].myTime;

	// Keys have one common stride, so the neediest shape sets the parameter count for all. A mix
	// of linear (0), Hermite (2) and TCB (3) keys stores 3 per channel.
	s32 need = 0;
	for (u32 i = 0; i < aCount; ++i)
	{
		const s32 shapeNeed = PrivShapeNeed(aRecords[i].myShape);
		need = shapeNeed > need ? shapeNeed : need;
	}
	myNumParams = u16(need);

	// A NaN compares unequal, so it counts as a change.
	for (u32 i = 1; i < aCount; ++i)
		for (u32 c = 0; c < aChannelCount; ++c)
			if (!(aRecords[i].myValue[c] == aRecords[i - 1].myValue[c]))
				myAnimatedMask |= u16(1u << c);

	const u32 animated = QC_PopCount(myAnimatedMask);
	if (animated < aChannelCount)
	{
		// Constants are packed in channel order without gaps, and readers count through them in
		// that same order.
		myConstants = new float[aChannelCount - animated];
		u32 next = 0;
		for (u32 c = 0; c < aChannelCount; ++c)
			if (!(myAnimatedMask & (1u << c)))
				myConstants[next++] = aRecords[0].myValue[c];
	}
	// A motion that does not move needs no key array. Its first time survives in myStartTime,
	// where GetStartTime looks when there are no keys.
	if (animated == 0)
	{
		myNumParams = 0;
		myNumKeys = 1;
		return true;
	}

	// Example: 6 animated channels with 3 parameters take 6 * 4 + 2 = 26 floats per key.
	myKeyStride = animated * (myNumParams + 1u) + 2u;
	myNumKeys = aCount;
	// The zero fill matters: parameter slots that a key's own shape does not write must read as 0.
	myKeys = new float[aCount * myKeyStride]();
	for (u32 i = 0; i < aCount; ++i)
	{
		const QR_SplineKeyframe& record = aRecords[i];
		float* key = myKeys + i * myKeyStride;
		// The last key lands on exactly 1 whatever its record says, since Evaluate treats 1 as the
		// end. Record times are therefore expected to be normalised already.
		key[0] = i + 1 == aCount ? 1.0f : record.myTime;
		key[1] = PrivShapeAsFloat(record.myShape);
		float* slot = key + 2;
		for (u32 c = 0; c < aChannelCount; ++c)
		{
			if (!(myAnimatedMask & (1u << c)))
				continue;
			slot[0] = record.myValue[c];
			float* params = slot + 1;
			if (record.myShape == QR_SPLINE_TCB)
			{
				params[0] = record.myP1[c];
				params[1] = record.myP2[c];
				params[2] = record.myP3[c];
			}
			else if (record.myShape == QR_SPLINE_BEZIER2D)
			{
				params[0] = record.myP1[c];
				params[1] = record.myP2[c];
				params[2] = record.myP3[c];
				params[3] = record.myP4[c];
			}
			else
			{
				// Here parameter 0 is the incoming tangent and parameter 1 the outgoing one, as
				// the tangent methods read them. The checks keep the writes inside the slot when
				// fewer parameters are stored.
				if (myNumParams >= 1)
					params[0] = record.myP4[c];
				if (myNumParams >= 2)
					params[1] = record.myP5[c];
			}
			slot += myNumParams + 1;
		}
	}
	return true;
}

void QR_SplinePath::SetTwoPoseLinear(const QR_SplinePose* aPoses)
{
	FreeKeys();
	PrivClear();
	// Only the second pose's time counts, as the length; the keys themselves sit at 0 and 1. The
	// stride of 8 is time, shape and six values without parameters.
	SetLength(aPoses[1].myTime);
	myKeyStride = 8;
	myNumChannels = 6;
	myAnimatedMask = 0x3F;
	myNumKeys = 2;
	myKeys = new float[16];
	for (u32 i = 0; i < 2; ++i)
	{
		float* key = myKeys + i * 8;
		key[0] = float(i);
		key[1] = PrivShapeAsFloat(QR_SPLINE_LINEAR);
		std::memcpy(key + 2, aPoses[i].myPosition, 3 * sizeof(float));
		key[5] = aPoses[i].myHeading;
		key[6] = aPoses[i].myPitch;
		key[7] = aPoses[i].myBank;
	}
}

// --- Model files ---

// The path block of a model file:
//
//   field           | type                  | meaning
//   ----------------|-----------------------|---------------------------------
//   time scale      | f32                   | myTimeScale
//   loop            | u32                   | nonzero: myLoop = 1
//   channel count   | u32                   | myNumChannels, 1 to 9
//   animated mask   | u32                   | low 16 bits: myAnimatedMask
//   parameter count | u32                   | low 16 bits: myNumParams, 0 to 4
//   key count       | u32                   | myNumKeys (1 when none animated)
//   keys            | keys x stride x f32   | when a channel is animated; the
//                   |                       | stride is computed, not stored
//   constants       | (channels - animated) | when a channel is constant
//                   | x f32                 |
//
// The 32-bit fields follow the file's byte order; the two float arrays are
// read as stored.
bool QR_SplinePath::Read(QF_File& aFile)
{
	PrivClear();
	u32 fields[6];
	for (u32& field : fields)
	{
		if (!QC_FileReadU32(aFile, &field))
		{
			QC_ERROR("Spline path in %s ends early", aFile.GetName());
			return false;
		}
	}
	std::memcpy(&myTimeScale, &fields[0], 4);
	myLoop = fields[1] != 0 ? 1 : 0;
	const u32 channels = fields[2];
	const u16 mask = u16(fields[3]);
	const u16 params = u16(fields[4]);
	const u32 keys = fields[5];
	const u32 animated = QC_PopCount(mask);
	// The mask may not name channels beyond the count, and an animated path needs at least two
	// keys to form a span.
	if (channels == 0 || channels > MAX_CHANNELS || (mask >> channels) != 0 || params > MAX_PARAMS ||
		(animated == 0 && keys != 1) || (animated > 0 && keys < 2))
	{
		QC_ERROR("Spline path in %s refused: %u channels, mask 0x%x, %u parameters, %u keys", aFile.GetName(), channels,
			unsigned(mask), unsigned(params), keys);
		PrivClear();
		return false;
	}
	const u32 stride = animated > 0 ? animated * (params + 1u) + 2u : 0u;
	// The sizes are computed in 64 bits and compared with the rest of the file before anything is
	// allocated, so a damaged key count cannot wrap around or cause a huge allocation.
	const u64 keyFloats = u64(keys) * (animated > 0 ? stride : 0u);
	const u64 bytes = (keyFloats + (channels - animated)) * 4u;
	if (bytes > u64(aFile.GetSize() - aFile.GetPosition()))
	{
		QC_ERROR("Spline path in %s needs %llu bytes, more than the file holds", aFile.GetName(),
			static_cast<unsigned long long>(bytes));
		return false;
	}

	myNumChannels = channels;
	myAnimatedMask = mask;
	myNumParams = params;
	myNumKeys = keys;
	myKeyStride = stride;
	if (keyFloats > 0)
		myKeys = new float[keyFloats];
	if (animated < channels)
		myConstants = new float[channels - animated];
	const bool readFlag = (!myKeys || aFile.Read(myKeys, u32(keyFloats * 4))) &&
		(!myConstants || aFile.Read(myConstants, (channels - animated) * 4));
	if (!readFlag || (myKeys && !PrivCheckKeys(aFile.GetName())))
	{
		if (!readFlag)
			QC_ERROR("Spline path in %s ends early", aFile.GetName());
		FreeKeys();
		PrivClear();
		return false;
	}
	if (myKeys && myNumParams == 1)
	{
		// TCB needs three parameters, Hermite and Bezier two. With just one stored, such keys are
		// turned into linear ones.
		for (u32 k = 0; k < myNumKeys; ++k)
		{
			const s32 shape = PrivShape(k);
			if (shape == QR_SPLINE_TCB || shape == QR_SPLINE_HERMITE || shape == QR_SPLINE_BEZIER)
				myKeys[k * myKeyStride + 1] = PrivShapeAsFloat(QR_SPLINE_LINEAR);
		}
	}
	// Sharing comes last because the steps above still write to the keys, and a shared block must
	// not change under other paths.
	PrivShareOrCount();
	return true;
}

// Sets the last key's time to 1 and checks that the times are finite and do
// not decrease.
bool QR_SplinePath::PrivCheckKeys(const char* aWhere)
{
	// The end time is set before the check, so an earlier key with a time above 1 is refused as
	// out of order.
	myKeys[(myNumKeys - 1) * myKeyStride] = 1.0f;
	for (u32 k = 0; k < myNumKeys; ++k)
	{
		const float time = PrivTime(k);
		if (!std::isfinite(time) || (k > 0 && time < PrivTime(k - 1)))
		{
			QC_ERROR("Spline path in %s refused: key %u of %u has the time %g out of order", aWhere, k, myNumKeys,
				double(time));
			return false;
		}
	}
	return true;
}

void QR_SplinePath::PrivShareOrCount()
{
	const u32 floats = myKeys ? myNumKeys * myKeyStride : 0u;
	if (ourShareKeyData.load() && floats >= SHARE_MIN_FLOATS)
	{
		bool foundFlag = false;
		// ShareKeyData may delete the block passed in, so myKeys has to take the returned pointer.
		// Key bytes are counted only when the block was new to the registry.
		myKeys = ShareKeyData(myKeys, floats, foundFlag);
		myFlags |= FLAG_SHARED_KEYS;
		ourMemoryUsed += RECORD_BYTES + (foundFlag ? 0 : s32(floats * 4));
		return;
	}
	ourMemoryUsed += RECORD_BYTES + s32(floats * 4);
}

void QR_SplinePath::Clone(const QR_SplinePath& aSource)
{
	*this = aSource;
	// The assignment has copied the source's pointers, so the constants need their own array, or
	// both paths would delete the same one. This path must hold no data beforehand, as its old
	// pointers are overwritten.
	if (aSource.myConstants)
	{
		const u32 count = myNumChannels - QC_PopCount(myAnimatedMask);
		myConstants = new float[count];
		std::memcpy(myConstants, aSource.myConstants, count * sizeof(float));
	}
	if (ourShareKeyData.load() && (aSource.myFlags & FLAG_SHARED_KEYS))
	{
		if (!AddKeyDataRef(aSource.myKeys))
		{
			// With no keys and a key count of 0, Evaluate falls back to the rest pose instead of
			// using a block this path has no reference to.
			myKeys = nullptr;
			myNumKeys = 0;
			myFlags &= u16(~FLAG_SHARED_KEYS);
			QC_ERROR("SERIOUS ERROR IN QR_SplinePath::Clone() (couldn't ref count shared key data)");
		}
		ourMemoryUsed += RECORD_BYTES;
		return;
	}
	// The copy below is private even when the source's keys are shared, so the copied flag must
	// go; otherwise FreeKeys would look for the block in the registry.
	myFlags &= u16(~FLAG_SHARED_KEYS);
	const u32 floats = aSource.myKeys ? myNumKeys * myKeyStride : 0u;
	if (floats > 0)
	{
		myKeys = new float[floats];
		std::memcpy(myKeys, aSource.myKeys, floats * sizeof(float));
	}
	ourMemoryUsed += RECORD_BYTES + s32(floats * 4);
}

// --- Key registry ---

float* QR_SplinePath::ShareKeyData(float* aBlock, u32 aFloatCount, bool& aFoundFlag)
{
	// Takes over aBlock, which must come from new[]. The hash is computed before the lock is
	// taken, which keeps the lock short.
	aFoundFlag = false;
	const u32 hash = PrivHashKeyBlock(aBlock, aFloatCount);
	QR_SplineResourceLock lock;
	QR_SplineKeyRegistry& registry = PrivRegistry();
	QR_SplineKeyBucket*& bucket = registry.myBuckets.GetOrAdd(hash);
	if (!bucket)
		bucket = new QR_SplineKeyBucket();
	for (QR_SplineKeyBlock& entry : *bucket)
	{
		// Different contents can have the same hash, so length and bytes decide. On a match the
		// caller's copy is deleted and the registered block gains a reference.
		if (entry.myFloatCount == aFloatCount && std::memcmp(entry.myData, aBlock, aFloatCount * sizeof(float)) == 0)
		{
			++entry.myReferences;
			delete[] aBlock;
			aFoundFlag = true;
			return entry.myData;
		}
	}
	bucket->push_back({1, aFloatCount, aBlock});
	registry.myHashes.GetOrAdd(aBlock) = hash;
	return aBlock;
}

bool QR_SplinePath::AddKeyDataRef(const float* aBlock)
{
	QR_SplineResourceLock lock;
	QR_SplineKeyBucket* bucket = nullptr;
	u32 hash = 0;
	QR_SplineKeyBlock* entry = PrivFindBlock(aBlock, bucket, hash);
	if (!entry)
		return false;
	++entry->myReferences;
	return true;
}

void QR_SplinePath::ReleaseKeyData(const float* aBlock)
{
	QR_SplineResourceLock lock;
	QR_SplineKeyBucket* bucket = nullptr;
	u32 hash = 0;
	QR_SplineKeyBlock* entry = PrivFindBlock(aBlock, bucket, hash);
	// An unknown block is left alone, and a block with references remaining stays registered.
	if (!entry || --entry->myReferences > 0)
		return;
	// The bucket's last entry then fills the gap, so the order of entries is not kept. After the
	// delete, aBlock serves only as a lookup key and is not read through.
	delete[] entry->myData;
	*entry = bucket->back();
	bucket->pop_back();
	QR_SplineKeyRegistry& registry = PrivRegistry();
	registry.myHashes.RemoveKey(aBlock);
	if (bucket->empty())
	{
		registry.myBuckets.RemoveKey(hash);
		delete bucket;
	}
}

u32 QR_SplinePath::GetSharedBlockCount()
{
	QR_SplineResourceLock lock;
	return PrivRegistry().myHashes.Count();
}

// --- Evaluation ---

float QR_SplinePath::PrivTime(u32 aKey) const
{
	return myKeys[aKey * myKeyStride];
}

s32 QR_SplinePath::PrivShape(u32 aKey) const
{
	s32 shape;
	std::memcpy(&shape, &myKeys[aKey * myKeyStride + 1], 4);
	return shape;
}

float QR_SplinePath::PrivValue(u32 aKey, u32 aSlot) const
{
	// A slot counts animated channels only. With 3 parameters, slot 2 has its value at float 2 + 2
	// * 4 = 10 of the key, and its parameters follow from float 11.
	return myKeys[aKey * myKeyStride + 2 + aSlot * (myNumParams + 1u)];
}

// A parameter the key does not store reads as 0.
float QR_SplinePath::PrivParam(u32 aKey, u32 aSlot, u32 aIndex) const
{
	if (aIndex >= myNumParams)
		return 0.0f;
	return myKeys[aKey * myKeyStride + 3 + aSlot * (myNumParams + 1u) + aIndex];
}

// Writes only the path's own channels, leaving further entries of the caller's array as they were.
// Slots and constants each advance by their own counter.
void QR_SplinePath::PrivCopyKey(u32 aKey, float* aValuesOut) const
{
	u32 slot = 0;
	u32 constant = 0;
	for (u32 c = 0; c < myNumChannels; ++c)
		aValuesOut[c] = (myAnimatedMask & (1u << c)) ? PrivValue(aKey, slot++) : myConstants[constant++];
}

void QR_SplinePath::Evaluate(float aTime, float* aValuesOut) const
{
	if (!myKeys)
	{
		// One key: every channel is constant. A path that lost its shared keys
		// gives the rest pose.
		for (u32 c = 0; c < myNumChannels; ++c)
			aValuesOut[c] = myNumKeys == 1 && myConstants ? myConstants[c] : ourRestPose[c];
		return;
	}
	float time = aTime * myTimeScale;
	// A path that does not loop holds its last key from here on. A looping one keeps only the
	// fraction, so 1.25 becomes 0.25 and exactly 1 returns to 0.
	if (time >= 1.0f)
	{
		if (!myLoop)
		{
			PrivCopyKey(myNumKeys - 1, aValuesOut);
			return;
		}
		float whole;
		time = QC_Modf(time, whole);
	}
	// Written as a negated comparison so that a NaN time also ends up at the first key.
	if (!(time >= PrivTime(0)))
	{
		PrivCopyKey(0, aValuesOut);
		return;
	}
	u32 key = 0;
	// Shrinking steps bring the key close, and the loop below finishes the search. Throughout, the
	// time of key is not above the wanted time. With 10 keys and a time just past key 8, step 5
	// moves to key 5, step 2 to key 7, and the loop then reaches key 8.
	if (myNumKeys > 4)
	{
		u32 step = myNumKeys;
		do
		{
			step /= 2;
			if (key + step + 1 < myNumKeys && time >= PrivTime(key + step + 1))
				key += step;
		} while (step > 4);
	}
	while (key + 1 < myNumKeys && time >= PrivTime(key + 1))
		++key;
	if (key + 1 >= myNumKeys)
	{
		PrivCopyKey(myNumKeys - 1, aValuesOut);
		return;
	}
	PrivEvaluateSpan(key, time, aValuesOut);
}

// The slope on leaving aKey, already multiplied by the span's length, so the Hermite sum needs no
// further time factor. The spread weights it by this span's part of the time between both
// neighbours; at the first key it is 1.
float QR_SplinePath::PrivOutgoingTangent(u32 aKey, u32 aSlot) const
{
	const float t0 = PrivTime(aKey);
	const float t1 = PrivTime(aKey + 1);
	const float v0 = PrivValue(aKey, aSlot);
	const float d = PrivValue(aKey + 1, aSlot) - v0;
	const bool previousFlag = aKey > 0;
	const float spread = previousFlag ? (t1 - t0) / (t1 - PrivTime(aKey - 1)) : 1.0f;
	const float back = previousFlag ? v0 - PrivValue(aKey - 1, aSlot) : 0.0f;
	switch (PrivShape(aKey))
	{
	case QR_SPLINE_TCB:
	{
		const float tension = PrivParam(aKey, aSlot, 0);
		const float continuity = PrivParam(aKey, aSlot, 1);
		const float bias = PrivParam(aKey, aSlot, 2);
		// With all three parameters 0 this matches the linear case. For values 0, 2, 6 at times 0,
		// 0.25, 0.5, the middle key gets (2 + 4) * 0.5 = 3.
		const float a = (1 - tension) * (1 + continuity) * (1 + bias);
		const float b = (1 - tension) * (1 - continuity) * (1 - bias);
		return previousFlag ? (a * back + b * d) * spread : b * d;
	}
	case QR_SPLINE_HERMITE:
	case QR_SPLINE_BEZIER:
		return PrivParam(aKey, aSlot, 1) * spread;
	case QR_SPLINE_LINEAR:
		return previousFlag ? (back + d) * spread : d;
	case QR_SPLINE_BEZIER2D:
	{
		const float timeOffset = PrivParam(aKey, aSlot, 2);
		const float valueOffset = PrivParam(aKey, aSlot, 3);
		// A time offset close to 0 is replaced by 0.00001, which avoids a division by zero and
		// gives a very steep tangent.
		return std::fabs(timeOffset) > 1e-5f ? valueOffset * (t1 - t0) / timeOffset : valueOffset * (t1 - t0) * 100000.0f;
	}
	default:
		return 0.0f;
	}
}

float QR_SplinePath::PrivIncomingTangent(u32 aKey, u32 aSlot) const
{
	// aKey is the span's end key.
	const float t0 = PrivTime(aKey - 1);
	const float t1 = PrivTime(aKey);
	const float v1 = PrivValue(aKey, aSlot);
	const float d = v1 - PrivValue(aKey - 1, aSlot);
	// The mirror image of the outgoing case: the neighbour is the key after the span, and at the
	// last key the spread is 1.
	const bool nextFlag = aKey + 1 < myNumKeys;
	const float spread = nextFlag ? (t1 - t0) / (PrivTime(aKey + 1) - t0) : 1.0f;
	const float ahead = nextFlag ? PrivValue(aKey + 1, aSlot) - v1 : 0.0f;
	switch (PrivShape(aKey))
	{
	case QR_SPLINE_TCB:
	{
		const float tension = PrivParam(aKey, aSlot, 0);
		const float continuity = PrivParam(aKey, aSlot, 1);
		const float bias = PrivParam(aKey, aSlot, 2);
		const float a = (1 - tension) * (1 - continuity) * (1 + bias);
		const float b = (1 - tension) * (1 + continuity) * (1 - bias);
		return nextFlag ? (b * ahead + a * d) * spread : a * d;
	}
	case QR_SPLINE_HERMITE:
	case QR_SPLINE_BEZIER:
		return PrivParam(aKey, aSlot, 0) * spread;
	case QR_SPLINE_LINEAR:
		return nextFlag ? (ahead + d) * spread : d;
	case QR_SPLINE_BEZIER2D:
	{
		const float timeOffset = PrivParam(aKey, aSlot, 0);
		const float valueOffset = PrivParam(aKey, aSlot, 1);
		return std::fabs(timeOffset) > 1e-5f ? valueOffset * (t1 - t0) / timeOffset : valueOffset * (t1 - t0) * 100000.0f;
	}
	default:
		return 0.0f;
	}
}

void QR_SplinePath::PrivEvaluateSpan(u32 aKey, float aTime, float* aValuesOut) const
{
	const u32 end = aKey + 1;
	const float t0 = PrivTime(aKey);
	const float t1 = PrivTime(end);
	// The end key's shape selects the curve for the whole span; the start key's shape only affects
	// the outgoing side.
	const s32 shape = PrivShape(end);
	// A span of no length (equal key times) holds its start value.
	const bool emptyFlag = !(t1 > t0);
	const float u = emptyFlag ? 0.0f : (aTime - t0) / (t1 - t0);
	u32 slot = 0;
	u32 constant = 0;
	for (u32 c = 0; c < myNumChannels; ++c)
	{
		if (!(myAnimatedMask & (1u << c)))
		{
			aValuesOut[c] = myConstants[constant++];
			continue;
		}
		const float v0 = PrivValue(aKey, slot);
		const float v1 = PrivValue(end, slot);
		float value;
		if (emptyFlag || shape == QR_SPLINE_STEPPED)
			value = v0;
		else if (shape == QR_SPLINE_LINEAR)
			value = v0 + (v1 - v0) * u;
		else if (shape == QR_SPLINE_BEZIER2D)
		{
			const bool fromBezierFlag = PrivShape(aKey) == QR_SPLINE_BEZIER2D;
			// Stored time offsets are in seconds, so the time scale brings them to key time. A
			// start key of another shape has no time offset, and its control point goes a third of
			// the way into the span.
			const float x1 = t0 + (fromBezierFlag ? PrivParam(aKey, slot, 2) * myTimeScale : (t1 - t0) / 3);
			const float x2 = t1 + PrivParam(end, slot, 0) * myTimeScale;
			const float y1 = v0 + (fromBezierFlag ? PrivParam(aKey, slot, 3) : PrivParam(aKey, slot, 1) / 3);
			const float y2 = v1 + PrivParam(end, slot, 1);
			float low = 0.0f;
			float high = 1.0f;
			float s;
			// The curve gives time and value as functions of s, so s is first found by halving,
			// which relies on time rising with s. The width limit ends the search after at most 14
			// halvings, even if the time tolerance is not met.
			for (;;)
			{
				s = low + (high - low) / 2;
				const float x = PrivCubic(t0, x1, x2, t1, s);
				if (std::fabs(aTime - x) <= 1e-5f || high - low <= 0.0001f)
					break;
				if (x > aTime)
					high = s;
				else
					low = s;
			}
			value = PrivCubic(v0, y1, y2, v1, s);
		}
		else
		{
			// The Hermite weights: h1 and h2 for the end values, h3 and h4 for the tangents. At u
			// = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
			const float u2 = u * u;
			const float u3 = u2 * u;
			const float h2 = 3 * u2 - 2 * u3;
			const float h1 = 1 - h2;
			const float h4 = u3 - u2;
			const float h3 = h4 - u2 + u;
			value = h1 * v0 + h2 * v1 + h3 * PrivOutgoingTangent(aKey, slot) + h4 * PrivIncomingTangent(end, slot);
		}
		aValuesOut[c] = value;
		++slot;
	}
}

void QR_SplinePath::GetStartValues(float* aValuesOut) const
{
	if (!myKeys)
	{
		std::memcpy(aValuesOut, ourRestPose, sizeof(ourRestPose));
		return;
	}
	PrivCopyKey(0, aValuesOut);
}

float QR_SplinePath::GetStartTime() const
{
	// Key times are normalised, so dividing by the time scale gives seconds again.
	return (myKeys ? PrivTime(0) : myStartTime) / myTimeScale;
}

void QR_SplinePath::GetMatrix(float aTime, QC_Matrix44& aMatrixOut) const
{
	float values[MAX_CHANNELS];
	// Evaluate fills only the channels the path has, so the others must start from the rest pose.
	// Scale is applied only when all nine channels exist.
	std::memcpy(values, ourRestPose, sizeof(values));
	Evaluate(aTime, values);
	BuildMatrix(values, myNumChannels == MAX_CHANNELS, aMatrixOut);
}

void QR_SplinePath::BuildMatrix(const float* aValues, bool aScaleFlag, QC_Matrix44& aMatrixOut)
{
	// Angles are in radians: heading, pitch, bank. For row vectors the matrix applies bank about z
	// first, then pitch about x, then heading about y. Column 3 is not written and keeps the
	// caller's values.
	const float ch = std::cos(aValues[3]);
	const float sh = std::sin(aValues[3]);
	const float cp = std::cos(aValues[4]);
	const float sp = std::sin(aValues[4]);
	const float cb = std::cos(aValues[5]);
	const float sb = std::sin(aValues[5]);
	float (&m)[4][4] = aMatrixOut.m;
	m[0][0] = ch * cb + sh * sp * sb;
	m[0][1] = cp * sb;
	m[0][2] = ch * sp * sb - sh * cb;
	m[1][0] = sh * sp * cb - ch * sb;
	m[1][1] = cp * cb;
	m[1][2] = sh * sb + ch * sp * cb;
	m[2][0] = sh * cp;
	m[2][1] = -sp;
	m[2][2] = ch * cp;
	m[3][0] = aValues[0];
	m[3][1] = aValues[1];
	m[3][2] = aValues[2];
	if (!aScaleFlag)
		return;
	// Scaling whole rows stretches along the object's own axes, before the rotation takes effect;
	// the translation row is left out.
	for (u32 row = 0; row < 3; ++row)
		for (u32 column = 0; column < 3; ++column)
			m[row][column] *= aValues[6 + row];
}
