// TVNO_SplinePath: a keyframed motion read from a LightWave motion file
// (text, "LWMO" version 3), evaluated at a time to one float per channel. A
// full motion has position x, y, z in channels 0 to 2, heading, pitch and bank
// (radians) in channels 3 to 5, then the scale channels; a path has 1 to 9
// channels.
//
// All channels share one time line. Channels that never change are kept once
// as constants; the keys hold only the channels that vary. Evaluation
// allocates nothing and reads only the keys of the span it needs.
//
// Ownership: Load gives a private path that belongs to its caller, who lets
// go of it with Release (or deletes it). Acquire shares one path per file
// through a process-wide cache keyed by the file name lower-cased with every
// '\' turned into '/'; each Acquire is balanced by one Release, and the last
// Release takes the path out of the cache and frees it. The cache holds no
// reference of its own.
//
// File names are used as given: a name that comes from game data is joined to
// its root with QF_Path::JoinConfined by the caller.
//
// Threads: the cache has no lock; loading, acquiring and releasing belong to
// the game update (one thread at a time). A loaded path is read-only, so
// Evaluate may run on any thread.
//
// Failure: Load and Acquire give null. A file that is not a well-formed
// motion file is refused with an error line naming the file; a missing file
// is not logged here, its callers report it in their own words.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_SplinePath
{
public:
	// The keys have room for channels 0 to 8.
	static constexpr u32 MAX_CHANNELS = 9;
	// Reference count of a path that is not in the cache.
	static constexpr s32 NOT_CACHED = -1000;
	// Longest cache key (a normalised file name).
	static constexpr u32 MAX_NAME_LENGTH = 259;
	// Longest line of a motion file, in characters.
	static constexpr u32 MAX_LINE_LENGTH = 255;

	// Reads a motion file into a new private path (reference count
	// NOT_CACHED). Null when the file cannot be opened or is not a motion file.
	[[nodiscard]] static TVNO_SplinePath* Load(const char* aFileName);
	// The cached path of a file, one more reference on it; loads and caches it
	// (count 1) when it is not cached yet. Null when the file does not load or
	// its name is longer than MAX_NAME_LENGTH.
	[[nodiscard]] static TVNO_SplinePath* Acquire(const char* aFileName);
	// Lets go of one reference. A cached path is freed, and leaves the cache,
	// with its last reference; a private path is freed at once. The pointer
	// must not be used afterwards in either case.
	void Release();

	// Writes the value of every channel at aTime (seconds) into aValuesOut,
	// which has room for GetChannelCount() floats, in channel order. Times
	// before the first key give the first key's values; times past the end
	// start again from the beginning on a looping path and give the last
	// key's values otherwise.
	void Evaluate(f32 aTime, f32* aValuesOut) const;
	// Channels 0 to 2 (position) and 3 to 5 (heading, pitch, bank) at aTime;
	// a channel the path lacks reads 0.
	QC_Vector3f GetPosition(f32 aTime) const;
	QC_Vector3f GetAngles(f32 aTime) const;

	// 1 / the last key's time in seconds (1 when that time is not positive):
	// the factor that turns seconds into the path's normalised time. Users
	// that play a path over a length of their own set it.
	f32 GetTimeScale() const { return myTimeScale; }
	void SetTimeScale(f32 aTimeScale) { myTimeScale = aTimeScale; }
	u32 GetChannelCount() const { return myChannelCount; }
	bool GetLoopFlag() const { return myLoopFlag; }
	s32 GetReferenceCount() const { return myReferenceCount; }

	// The packed form, for inspection. Bit c of the mask is set when channel c
	// varies. A packed key is: normalised time; interpolation type (a 32-bit
	// integer in a float's place); for each varying channel in channel order
	// its value and, when GetSecondValueFlag(), its second value (tangent or
	// control value). GetKeyCount() is 1 and GetPackedKeys() null when no
	// channel varies. The constants are the values of the channels that do not
	// vary, in channel order.
	u32 GetVaryingMask() const { return myVaryingMask; }
	u32 GetSecondValueFlag() const { return mySecondValueFlag; }
	u32 GetFloatsPerKey() const { return myFloatsPerKey; }
	u32 GetKeyCount() const { return myKeyCount; }
	const f32* GetPackedKeys() const { return myKeys; }
	const f32* GetConstants() const { return myConstants; }

	// Paths held in the cache (0 when there is no cache).
	static u32 GetCachedPathCount();

	// Frees the two arrays.
	~TVNO_SplinePath();
	TVNO_SplinePath(const TVNO_SplinePath&) = delete;
	TVNO_SplinePath& operator=(const TVNO_SplinePath&) = delete;

private:
	struct SourceKey;
	class MotionReader;

	TVNO_SplinePath();

	// The last key's time in seconds, or -1 when the file cannot be read.
	f32 PrivRead(const char* aFileName);
	void PrivPack(SourceKey* aKeys, u32 aKeyCount);
	// The channel values at packed key aKey.
	void PrivValuesAtKey(u32 aKey, f32* aValuesOut) const;
	f32 PrivKeyTime(u32 aKey) const { return myKeys[aKey * myFloatsPerKey]; }
	s32 PrivKeyType(u32 aKey) const;

	s32 myReferenceCount;
	f32 myTimeScale;
	u32 myFloatsPerKey;
	u32 myChannelCount;
	u32 myVaryingMask;
	u32 mySecondValueFlag;
	f32* myConstants;
	f32* myKeys;
	u32 myKeyCount;
	bool myLoopFlag;
};
