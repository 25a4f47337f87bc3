// The cinematic camera's path model: items, keyframes, the key lists and
// their evaluation with the three spline types, the shakes and the moods.
#include "TV3D_CinematicCamera.h"

#include "TV3D_MoodManager.h"
#include "TV3D_WarFilter.h"

#include "QC_Debug.h"
#include "QC_Math.h"
#include "QC_Random.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	constexpr s32 locCinArrayRoom = 64;

	// Takes the first entry equal to anItem out of the array without deleting the item. An item
	// that is not there changes nothing, so destructors can call this freely.
	template <typename T>
	void locCinRemove(QC_GrowingArray<T*>& anArray, T* anItem)
	{
		for (s32 i = 0; i < anArray.Count(); ++i)
			if (anArray[i] == anItem)
			{
				anArray.RemoveAtIndex(i);
				return;
			}
	}

	// Keeps the array ascending by myTime, with an item placed after those of equal time: 2 put
	// into 1, 2, 2, 3 goes to index 3.
	template <typename T>
	void locCinInsertSorted(QC_GrowingArray<T*>& anArray, T* anItem)
	{
		s32 index = 0;
		while (index < anArray.Count() && !(anArray[index]->myTime > anItem->myTime))
			++index;
		(void)anArray.InsertAt(index, anItem);
	}

	// The vector at length 1, or the fallback unchanged when its length is not above aMinLength,
	// which also keeps the division away from 0.
	QC_Vector3f locCinNormalizedOr(const QC_Vector3f& aVector, const QC_Vector3f& aFallback, f32 aMinLength)
	{
		f32 length = aVector.Length();
		return length > aMinLength ? aVector * (1.0f / length) : aFallback;
	}
}

// ---------------------------------------------------------------------------
// Items

TV3D_CinematicCamera::Data::Data(TV3D_CinematicCamera& aCamera, f32 aTime)
	: myTime(aTime)
	, myCamera(aCamera)
{
	// Sorting needs just myTime, which is already set here although the derived part of the item
	// is not yet built.
	myCamera.PrivInsertItem(this);
}

TV3D_CinematicCamera::Data::~Data()
{
	myCamera.PrivRemoveItem(this);
}

// Maps a key type to the list that holds it. Several types share a list, and a keyframe has one
// slot per list, so a fixed position and a unit orbit exclude each other at one time. Types not
// named here go to the field of view list.
TV3D_CinematicCamera::KeyList TV3D_CinematicCamera::SplineKey::ListOf(s32 aType)
{
	switch (aType)
	{
	case KEY_CAMPOS:
	case KEY_CAMORBITUNIT:
		return LIST_POSITION;
	case KEY_LOOKFORWARD:
	case KEY_LOOKAT:
	case KEY_LOOKATUNIT:
		return LIST_LOOK;
	case KEY_UPVECTOR:
		return LIST_UP;
	default:
		return LIST_FOV;
	}
}

TV3D_CinematicCamera::SplineKey::SplineKey(
	TV3D_CinematicCamera& aCamera, s32 aValueKind, const f32 (&aValues)[3], s32 aUnitId, f32 aTime, s32 aType)
	: Data(aCamera, aTime)
	, myType(aType)
	, myValueKind(aValueKind)
	, myValue{aValues[0], aValues[1], aValues[2]}
	, myUnitId(aUnitId)
	, myKeyframe(aCamera.FindKeyframe(aTime))
{
	// The keyframe was found or created by FindKeyframe in the initialisers. This overwrites the
	// slot without a check; AddSplineKey makes sure beforehand that it is free.
	myKeyframe->myKeys[ListOf(aType)] = this;
	aCamera.PrivInsertKey(this);
}

TV3D_CinematicCamera::SplineKey::~SplineKey()
{
	// The slot is cleared just when it still points at this key, so another key's entry survives.
	// The keyframe must still exist at this point.
	if (myKeyframe && myKeyframe->myKeys[ListOf(myType)] == this)
		myKeyframe->myKeys[ListOf(myType)] = nullptr;
	locCinRemove(myCamera.myKeyLists[ListOf(myType)], this);
}

TV3D_CinematicCamera::CamShake::CamShake(TV3D_CinematicCamera& aCamera, f32 aTime, s32 aType)
	: Data(aCamera, aTime)
	, myType(aType)
{
	(void)aCamera.myShakes.Add(this);
}

TV3D_CinematicCamera::CamShake::~CamShake()
{
	locCinRemove(myCamera.myShakes, this);
}

TV3D_CinematicCamera::MoodChange::MoodChange(TV3D_CinematicCamera& aCamera, f32 aTime, f32 aMood)
	: Data(aCamera, aTime)
	, myMood(aMood)
{
	(void)aCamera.myMoodChanges.Add(this);
}

TV3D_CinematicCamera::MoodChange::~MoodChange()
{
	locCinRemove(myCamera.myMoodChanges, this);
}

TV3D_CinematicCamera::Explosion::Explosion(TV3D_CinematicCamera& aCamera, f32 aTime)
	: Data(aCamera, aTime)
{
	(void)aCamera.myExplosions.Add(this);
}

TV3D_CinematicCamera::Explosion::~Explosion()
{
	locCinRemove(myCamera.myExplosions, this);
}

// ---------------------------------------------------------------------------
// The camera

TV3D_CinematicCamera::TV3D_CinematicCamera(QR_Camera* aMainCamera)
	: myNextExplosion(0)
	, myDuration(0.0f)
	, myPlayTime(0.0f)
	, myPreviousPlayTime(0.0f)
	, myPlayingFlag(false)
	, myPausedFlag(false)
	, myStartTime(0.0f)
	, myDemoOffset(0.0f)
	, myLastGameTime(0.0f)
	, myLastKeyGameTime(0.0f)
	, mySelectedKeyframe(NO_KEYFRAME)
	, myHoveredKeyframe(NO_KEYFRAME)
	, myShowPathFlag(true)
	, myEnabledFlag(false)
	, myKeysActiveFlag(true)
	, myLoopFlag(false)
	, myWaitGameTimeFlag(true)
	, myAutoRecordVideoFlag(false)
	, myAutoRecordAudioFlag(false)
	, myFreeModeFlag(false)
	, mySplineType(SPLINE_CATMULL_ROM)
	, myBasisDirtyFlag(true)
	, myKnotCount(0)
	, myMainCamera(aMainCamera ? aMainCamera : &myOwnCamera)
{
	// The lists get their room before the camera is published as the instance and the console is
	// registered.
	PrivResetArrays();
	ourInstance = this;
	PrivRegisterConsole();
}

TV3D_CinematicCamera::~TV3D_CinematicCamera()
{
	// The items hold a reference to this camera and unlink themselves from its lists, so they must
	// go while those lists still exist.
	Clear();
	// A camera made later may have taken over ourInstance; its pointer is kept.
	if (ourInstance == this)
		ourInstance = nullptr;
	PrivRemoveConsoleVariables();
}

void TV3D_CinematicCamera::PrivResetArrays()
{
	(void)myItems.Init(locCinArrayRoom, locCinArrayRoom);
	(void)myKeyframes.Init(locCinArrayRoom, locCinArrayRoom);
	for (QC_GrowingArray<SplineKey*>& list : myKeyLists)
		(void)list.Init(locCinArrayRoom, locCinArrayRoom);
	(void)myExplosions.Init(locCinArrayRoom, locCinArrayRoom);
	(void)myMoodChanges.Init(locCinArrayRoom, locCinArrayRoom);
	(void)myShakes.Init(locCinArrayRoom, locCinArrayRoom);
}

// Deletes the whole path and puts the playback values back to the start. The item loop takes from
// the end and ends because each deleted item removes itself; the arrays are then given their
// initial room again, ready for new keys.
void TV3D_CinematicCamera::Clear()
{
	mySelectedKeyframe = 0;
	myHoveredKeyframe = 0;
	myPlayingFlag = false;
	myDuration = 0.0f;
	myPlayTime = 0.0f;
	myPreviousPlayTime = 0.0f;
	myStartTime = 0.0f;
	myLastGameTime = 0.0f;
	myNextExplosion = 0;
	myBasisDirtyFlag = true;
	myKnots.Clear();
	myBasis.Clear();
	myKnotCount = 0;
	// Each item takes itself out of myItems and its lists.
	while (myItems.Count() > 0)
		delete myItems[myItems.Count() - 1];
	// Keyframes go after the items, because a spline key's destructor still writes to its
	// keyframe's slot.
	for (Keyframe* keyframe : myKeyframes)
		delete keyframe;
	myItems.Clear();
	myKeyframes.Clear();
	for (QC_GrowingArray<SplineKey*>& list : myKeyLists)
		list.Clear();
	myExplosions.Clear();
	myMoodChanges.Clear();
	myShakes.Clear();
	PrivResetArrays();
}

void TV3D_CinematicCamera::PrivInsertItem(Data* anItem)
{
	locCinInsertSorted(myItems, anItem);
}

void TV3D_CinematicCamera::PrivRemoveItem(Data* anItem)
{
	locCinRemove(myItems, anItem);
}

void TV3D_CinematicCamera::PrivInsertKey(SplineKey* aKey)
{
	locCinInsertSorted(myKeyLists[SplineKey::ListOf(aKey->myType)], aKey);
}

// Returns null when the list already has a key at exactly this time. Otherwise the new key enters
// the item list, its key list and its keyframe from its constructors, and the camera owns it:
// Clear deletes it.
TV3D_CinematicCamera::SplineKey* TV3D_CinematicCamera::AddSplineKey(
	s32 aType, s32 aValueKind, const f32 (&aValues)[3], s32 aUnitId, f32 aTime)
{
	// Every key of the list at this time counts, not only the latest: a
	// second key would overwrite the keyframe's slot and leave the first
	// one pointing at it.
	KeyList list = SplineKey::ListOf(aType);
	for (const Keyframe* keyframe : myKeyframes)
		if (keyframe->myTime == aTime && keyframe->myKeys[list])
			return nullptr;
	// The non-uniform basis depends on the keyframes, and the key's constructor may add one.
	myBasisDirtyFlag = true;
	return new SplineKey(*this, aValueKind, aValues, aUnitId, aTime, aType);
}

TV3D_CinematicCamera::CamShake* TV3D_CinematicCamera::AddShake(s32 aType, f32 aTime)
{
	return new CamShake(*this, aTime, aType);
}

TV3D_CinematicCamera::MoodChange* TV3D_CinematicCamera::AddMoodChange(f32 aTime, f32 aMood)
{
	return new MoodChange(*this, aTime, aMood);
}

TV3D_CinematicCamera::Explosion* TV3D_CinematicCamera::AddExplosion(f32 aTime)
{
	return new Explosion(*this, aTime);
}

// Finds the keyframe at exactly this time or creates an empty one, so it never returns null. Times
// are compared without tolerance: two nearly equal times give two keyframes.
TV3D_CinematicCamera::Keyframe* TV3D_CinematicCamera::FindKeyframe(f32 aTime)
{
	s32 index = 0;
	for (; index < myKeyframes.Count(); ++index)
	{
		if (myKeyframes[index]->myTime == aTime)
			return myKeyframes[index];
		// The array ascends by time, so the first later keyframe proves that none matches and
		// marks the place to insert.
		if (myKeyframes[index]->myTime > aTime)
			break;
	}
	Keyframe* keyframe = new Keyframe();
	keyframe->myTime = aTime;
	(void)myKeyframes.InsertAt(index, keyframe);
	myBasisDirtyFlag = true;
	return keyframe;
}

// Null is ignored. The keys go first, since each destructor takes its key out of the item and key
// lists and clears its slot in the keyframe.
void TV3D_CinematicCamera::DeleteKeyframe(Keyframe* aKeyframe)
{
	if (!aKeyframe)
		return;
	for (SplineKey*& key : aKeyframe->myKeys)
		if (key)
			delete key; // clears its slot
	locCinRemove(myKeyframes, aKeyframe);
}

void TV3D_CinematicCamera::Message(const char* aText)
{
	myLastMessage = aText ? aText : "";
	// The text is passed as an argument and not as the format, so percent signs in it are printed
	// as they are.
	QC_LOG("%s", aText ? aText : "");
	if (ourLinks.myMessage)
		ourLinks.myMessage(aText ? aText : "");
}

// ---------------------------------------------------------------------------
// Evaluation

QC_Vector3f TV3D_CinematicCamera::SplineKey::GetPoint() const
{
	// Returned when a unit cannot be found or the value kind is unknown, so the evaluation always
	// has a point to work with.
	const QC_Vector3f invalid(0.0f, 0.0f, 1.0f);
	auto unitPosition = [this](QC_Vector3f& aOut) {
		// The low 16 bits of the id are the unit's slot: 0x00020005 gives slot 5. The lookup fails
		// for a slot out of range, without a link, or when the link finds no position.
		s32 unit = myUnitId & 0xFFFF;
		f32 position[3];
		if (unit >= UNIT_SLOTS || !ourLinks.myUnitPosition || !ourLinks.myUnitPosition(unit, position))
			return false;
		aOut.Set(position[0], position[1], position[2]);
		return true;
	};
	switch (myValueKind)
	{
	case VALUE_FIXED:
		return QC_Vector3f(myValue[0], myValue[1], myValue[2]);
	case VALUE_UNIT:
	{
		QC_Vector3f position;
		return unitPosition(position) ? position : invalid;
	}
	case VALUE_FORWARD:
	{
		// A point 100 units ahead on the path, taken at the play time and not at the time being
		// evaluated. Since it calls GetPosition, such a value must not stand in the position list,
		// where it would call itself.
		f32 time = myCamera.myPlayTime;
		return myCamera.GetPosition(time) + myCamera.GetTravelDirection(time) * 100.0f;
	}
	case VALUE_ORBIT:
	{
		QC_Vector3f position;
		if (!unitPosition(position))
			return invalid;
		// An orbit time of 0 stands still at angle 0.
		f32 angle = myValue[2] != 0.0f ? 2.0f * QC_PI * myCamera.myPlayTime / myValue[2] : 0.0f;
		// The three values are distance, pitch in radians and the time of one turn. Angle 0 lies
		// towards +z: with a turn of 20 and play time 5 the angle is pi / 2, which puts the point
		// towards +x.
		f32 distance = myValue[0];
		f32 pitch = myValue[1];
		return QC_Vector3f(position.x + distance * std::cos(pitch) * std::sin(angle), position.y + distance * std::sin(pitch),
			position.z + distance * std::cos(pitch) * std::cos(angle));
	}
	default:
		return invalid;
	}
}

// Gives the index of the key that ends the segment, the first one not before aTime. With keys at
// 0, 2 and 5, time 2 gives 1 and time 3 gives 2; time 6 gives 2, or 0 in a loop, where the path
// runs back to the first key. An empty list can give -1, which EvaluateSegment handles.
s32 TV3D_CinematicCamera::PrivSegment(KeyList aList, f32 aTime) const
{
	const QC_GrowingArray<SplineKey*>& keys = myKeyLists[aList];
	for (s32 i = 0; i < keys.Count(); ++i)
		if (keys[i]->myTime >= aTime)
			return i;
	return myLoopFlag ? 0 : keys.Count() - 1;
}

QC_Vector3f TV3D_CinematicCamera::PrivEvaluateList(KeyList aList, f32 aTime)
{
	return EvaluateSegment(aList, aTime, PrivSegment(aList, aTime));
}

QC_Vector3f TV3D_CinematicCamera::GetPosition(f32 aTime)
{
	if (myKeyLists[LIST_POSITION].Count() == 0)
		return QC_Vector3f(100.0f, 100.0f, 100.0f);
	return PrivEvaluateList(LIST_POSITION, aTime);
}

// Look keys give points, not directions, so the position at the same time is subtracted. If both
// coincide, the zero vector is returned.
QC_Vector3f TV3D_CinematicCamera::GetLookDirection(f32 aTime)
{
	if (myKeyLists[LIST_LOOK].Count() == 0)
		return QC_Vector3f(1.0f, 0.0f, 0.0f);
	QC_Vector3f difference = PrivEvaluateList(LIST_LOOK, aTime) - GetPosition(aTime);
	return locCinNormalizedOr(difference, difference, 0.0f);
}

QC_Vector3f TV3D_CinematicCamera::GetUpVector(f32 aTime)
{
	if (myKeyLists[LIST_UP].Count() == 0)
		return QC_Vector3f(0.0f, 1.0f, 0.0f);
	// Blending opposed up vectors can pass close to zero, where no direction is left; +y then
	// stands in.
	return locCinNormalizedOr(PrivEvaluateList(LIST_UP, aTime), QC_Vector3f(0.0f, 1.0f, 0.0f), 0.01f);
}

// The value is carried in x of the key's point; without keys the main camera's present field of
// view is used.
f32 TV3D_CinematicCamera::GetFov(f32 aTime)
{
	if (myKeyLists[LIST_FOV].Count() == 0)
		return myMainCamera->myFieldOfView;
	return PrivEvaluateList(LIST_FOV, aTime).x;
}

// The direction of movement as the difference of two positions 0.1 apart, or +x where the path
// stands still.
QC_Vector3f TV3D_CinematicCamera::GetTravelDirection(f32 aTime)
{
	// Close to the end the pair is moved back, because a path that does not loop stops there and
	// would show no movement. With a duration of 10, time 9.95 samples 9.85 and 9.95.
	f32 start = aTime > myDuration - 0.1f ? aTime - 0.1f : aTime;
	QC_Vector3f difference = GetPosition(start + 0.1f) - GetPosition(start);
	return locCinNormalizedOr(difference, QC_Vector3f(1.0f, 0.0f, 0.0f), 0.0001f);
}

// Evaluates one list between the key before aSegment and the key at aSegment, with one more
// neighbour on either side. Unit, orbit and forward values are looked up afresh on each call.
QC_Vector3f TV3D_CinematicCamera::EvaluateSegment(KeyList aList, f32 aTime, s32 aSegment)
{
	const QC_GrowingArray<SplineKey*>& keys = myKeyLists[aList];
	const s32 n = keys.Count();
	if (n == 0)
		return QC_Vector3f();
	const s32 c = std::clamp(aSegment, 0, n - 1);
	// Without a loop the path holds its end; F would otherwise pass 1 and extrapolate the cubic.
	if (aTime > keys[n - 1]->myTime && !myLoopFlag)
		aTime = keys[n - 1]->myTime;
	// This type finds its own interval from the knots of all keyframes, so neither the segment nor
	// the loop flag is used in it.
	if (mySplineType == SPLINE_NONUNIFORM_B)
		return PrivEvaluateNonUniform(aList, aTime);

	// R and S bound the segment, Q and U are the outer neighbours. Where a neighbour is lacking,
	// an end key is repeated, or in a loop one is taken from the other end of the list.
	const SplineKey* q = c >= 2 ? keys[c - 2] : myLoopFlag ? keys[std::max(n - 2, 0)] : keys[0];
	const SplineKey* r = c >= 1 ? keys[c - 1] : myLoopFlag ? keys[n - 1] : keys[0];
	const SplineKey* s = keys[c];
	const SplineKey* u = c <= n - 2 ? keys[c + 1] : myLoopFlag ? keys[0] : keys[n - 1];
	QC_Vector3f Q = q->GetPoint();
	QC_Vector3f R = r->GetPoint();
	QC_Vector3f S = s->GetPoint();
	QC_Vector3f U = u->GetPoint();
	f32 m = s->myTime - r->myTime;
	f32 h = r->myTime - q->myTime;
	f32 l = u->myTime - s->myTime;
	// Spans across the loop's seam come out negative until the duration is added: last key at 8,
	// first at 0 and a duration of 10 give m = 0 - 8 + 10 = 2.
	if (myLoopFlag)
	{
		if (c == 0)
			m += myDuration;
		if (c == 1)
			h += myDuration;
		if (c == n - 1)
			l += myDuration;
	}
	// The Catmull-Rom weights assume equal spacing, so the outer points are scaled to the length
	// of this segment. With m = 2 and h = 4 the offset from R to Q is halved. Spans of 0 are left
	// out to avoid the division.
	if (mySplineType == SPLINE_CATMULL_ROM)
	{
		if (h > 0.0f)
			Q = R + (Q - R) * (m / h);
		if (l > 0.0f)
			U = S + (U - S) * (m / l);
	}
	// Before the first key of a path without loop, R and S are the same key and m is 0; F = 0 then
	// holds that key.
	f32 F = m > 0.0f ? (aTime - r->myTime) / m : 0.0f;
	// A time before the first key belongs to the end of the seam segment. With keys from 1 to 8
	// and a duration of 10, m is 3 and time 0.5 gives (0.5 - 8 + 10) / 3 = 0.83.
	if (myLoopFlag && c == 0 && aTime < r->myTime && m > 0.0f)
		F = (aTime - r->myTime + myDuration) / m;
	const f32 F2 = F * F;
	const f32 F3 = F2 * F;
	// F = 0 gives exactly R and F = 1 exactly S, so this curve passes through its keys.
	if (mySplineType == SPLINE_CATMULL_ROM)
		return (Q * (2.0f * F2 - F - F3) + R * (2.0f - 5.0f * F2 + 3.0f * F3) + S * (F + 4.0f * F2 - 3.0f * F3) + U * (F3 - F2)) * 0.5f;
	// The uniform B-spline, which is smoother but passes near its keys: F = 0 gives (Q + 4 R + S)
	// / 6.
	const f32 G = 1.0f - F;
	return (Q * (G * G * G) + R * (3.0f * F3 - 6.0f * F2 + 4.0f) + S * (1.0f + 3.0f * F + 3.0f * F2 - 3.0f * F3) + U * F3) * (1.0f / 6.0f);
}

namespace
{
	// A cubic as coefficients of t^3, t^2, t and 1.
	struct CinCubic
	{
		f64 c[4] = {};

		// (a t + b) times this.
		CinCubic TimesLinear(f64 a, f64 b) const
		{
			CinCubic out;
			// The t^4 term has no place and is dropped. The basis starts from a constant and
			// multiplies three times, so it does not get beyond t^3.
			for (s32 i = 1; i < 4; ++i)
				out.c[i - 1] += a * c[i];
			for (s32 i = 0; i < 4; ++i)
				out.c[i] += b * c[i];
			return out;
		}
		CinCubic operator+(const CinCubic& anOther) const
		{
			CinCubic out;
			for (s32 i = 0; i < 4; ++i)
				out.c[i] = c[i] + anOther.c[i];
			return out;
		}
	};
}

// Builds the knots from the times of all keyframes, whichever lists they have keys in, and the
// cubic pieces of every basis function. It is run on demand when myBasisDirtyFlag is set, and
// leaves both tables empty without keyframes.
void TV3D_CinematicCamera::PrivBuildNonUniformBasis()
{
	myBasisDirtyFlag = false;
	const s32 count = myKeyframes.Count();
	myKnots.Clear();
	myBasis.Clear();
	myKnotCount = 0;
	if (count == 0)
		return;
	// Three knots before the keyframes and six after them. Keyframes at 0 and 4 give -0.3, -0.2,
	// -0.1, 0, 4, 4, 4.1, 4.2, 4.3, 4.4, 4.5; the last time stands twice.
	const s32 knotCount = count + 9;
	(void)myKnots.Init(knotCount, 16);
	const f32 first = myKeyframes[0]->myTime;
	const f32 last = myKeyframes[count - 1]->myTime;
	for (s32 i = 0; i < 3; ++i)
		(void)myKnots.Add(first - 0.3f + 0.1f * f32(i));
	for (s32 j = 0; j < count; ++j)
		(void)myKnots.Add(myKeyframes[j]->myTime);
	for (s32 i = 0; i < 3; ++i)
		(void)myKnots.Add(last + 0.1f * f32(i));
	for (s32 i = 0; i < 3; ++i)
		(void)myKnots.Add(last + 0.3f + 0.1f * f32(i));
	myKnotCount = knotCount;

	// A cubic basis function j reaches from knot j to knot j + 4. Each has four pieces of four
	// coefficients, hence 16 numbers, and this count keeps the highest knot read inside the array.
	const s32 spans = knotCount - 5;
	(void)myBasis.Init(spans * 16, 64);
	auto knot = [this](s32 anIndex) { return f64(myKnots[anIndex]); };
	for (s32 j = 0; j < spans; ++j)
	{
		for (s32 k = 0; k < 4; ++k)
		{
			// Degree 0 over the intervals j .. j + 3: only j + k is 1.
			CinCubic level[4];
			level[k].c[3] = 1.0;
			// The Cox-de Boor recursion, done on polynomials instead of numbers. With a single
			// interval switched on at degree 0, level[0] ends as the piece valid on that interval.
			// Terms over equal knots count as 0, which the repeated last time needs.
			for (s32 p = 1; p <= 3; ++p)
			{
				for (s32 i = 0; i + p <= 3; ++i)
				{
					const s32 index = j + i;
					CinCubic sum;
					f64 left = knot(index + p) - knot(index);
					if (left != 0.0)
						sum = sum + level[i].TimesLinear(1.0 / left, -knot(index) / left);
					f64 right = knot(index + p + 1) - knot(index + 1);
					if (right != 0.0)
						sum = sum + level[i + 1].TimesLinear(-1.0 / right, knot(index + p + 1) / right);
					// Overwriting in place works because i ascends: level[i + 1] still holds the
					// lower degree when it is read.
					level[i] = sum;
				}
			}
			for (f64 coefficient : level[0].c)
				(void)myBasis.Add(coefficient);
		}
	}
}

QC_Vector3f TV3D_CinematicCamera::PrivEvaluateNonUniform(KeyList aList, f32 aTime)
{
	if (myBasisDirtyFlag)
		PrivBuildNonUniformBasis();
	const s32 count = myKeyframes.Count();
	if (count == 0)
		return QC_Vector3f();
	const f64 t = aTime;
	f64 sum[3] = {};
	for (s32 I = 0; I <= count; ++I)
	{
		f64 weight = 0.0;
		for (s32 k = 0; k < 4; ++k)
		{
			s32 table = 4 * I + k;
			if (I + k + 1 >= myKnotCount || (table + 1) * 4 > myBasis.Count())
				continue;
			// Open on the left and closed on the right: a time on a knot falls into one piece, and
			// an interval of length 0 matches nothing.
			if (f64(myKnots[I + k]) < t && t <= f64(myKnots[I + k + 1]))
			{
				const f64* c = &myBasis[table * 4];
				weight += ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
			}
		}
		const Keyframe* keyframe = myKeyframes[std::clamp(I - 1, 0, count - 1)];
		const SplineKey* key = keyframe->myKeys[aList];
		// A keyframe without a key in this list adds nothing, and a weight of 0 saves the point's
		// lookup.
		if (!key || weight == 0.0)
			continue;
		QC_Vector3f point = key->GetPoint();
		sum[0] += weight * point.x;
		sum[1] += weight * point.y;
		sum[2] += weight * point.z;
	}
	return QC_Vector3f(f32(sum[0]), f32(sum[1]), f32(sum[2]));
}

// ---------------------------------------------------------------------------
// Shakes and moods

void TV3D_CinematicCamera::AccumulateShakes(f32 aTime, bool aSuppressWarFilterFlag, QC_Vector3f& aPositionOut, QC_Vector3f& aRotationOut)
{
	aPositionOut = QC_Vector3f();
	aRotationOut = QC_Vector3f();
	for (const CamShake* shake : myShakes)
	{
		const f32 start = shake->myTime;
		const f32 duration = shake->myDuration;
		// The end is exclusive, so a shake of duration 0 is never active and the fade below does
		// not divide by 0.
		if (!(start <= aTime && aTime < start + duration))
			continue;
		const f32 elapsed = aTime - start;
		// The frequency is in cycles per unit of time: at frequency 2 the wave peaks 0.125 after
		// the start. A fade over a duration of 1 leaves 0.875 of the amplitude there.
		const f32 wave = std::sin(2.0f * QC_PI * elapsed * shake->myFrequency);
		const f32 fade = shake->myFadeFlag ? 1.0f - elapsed / duration : 1.0f;
		const QC_Vector3f amplitude(shake->myAmplitude[0], shake->myAmplitude[1], shake->myAmplitude[2]);
		switch (shake->myType)
		{
		case SHAKE_POSITION:
			aPositionOut += amplitude * (wave * fade);
			break;
		case SHAKE_ROTATION:
			aRotationOut += amplitude * (wave * fade);
			break;
		case SHAKE_RANDOM:
		{
			const f32 strength = shake->myAmplitude[0];
			// Masking gives 0 to 1023, which is mapped to -2.5 to 2.5 degrees, turned into
			// radians, and to -0.25 to 0.25 in height, both before strength and fade. New numbers
			// are drawn on each call, so the same time does not repeat the same shake.
			const f32 r1 = f32(QC_Rand15() & 1023);
			const f32 r2 = f32(QC_Rand15() & 1023);
			aRotationOut.z = ((r1 / 1023.0f) * 5.0f - 2.5f) * strength * fade * QC_PI / 180.0f;
			aPositionOut.y += ((r2 / 1023.0f) * 0.5f - 0.25f) * strength * fade;
			break;
		}
		case SHAKE_WARFILTER:
			// The flash runs by itself once started, so it is triggered when playback crosses the
			// start and not on each later call within the duration.
			if (!aSuppressWarFilterFlag && myPreviousPlayTime < start)
				if (TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance())
					filter->StartFlash(shake->myAmplitude[0], duration);
			break;
		default:
			break;
		}
	}
}

void TV3D_CinematicCamera::ApplyMood(f32 aTime)
{
	const s32 count = myMoodChanges.Count();
	if (count == 0)
		return;
	// Stands when no change lies at or after aTime: the last mood is held. Before the first
	// change, the first mood applies.
	f32 value = myMoodChanges[count - 1]->myMood;
	for (s32 i = 0; i < count; ++i)
	{
		const MoodChange* change = myMoodChanges[i];
		if (!(change->myTime >= aTime))
			continue;
		if (i == 0)
			value = change->myMood;
		else
		{
			const MoodChange* previous = myMoodChanges[i - 1];
			f32 span = change->myTime - previous->myTime;
			// Linear between the two changes: 0.25 at time 2 and 0.65 at time 10 give 0.45 at time
			// 6. Two changes at one time take the later entry instead of dividing by 0.
			f32 f = span != 0.0f ? (aTime - previous->myTime) / span : 1.0f;
			value = (1.0f - f) * previous->myMood + f * change->myMood;
		}
		break;
	}
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	if (!moods)
		return;
	const s32 moodCount = moods->GetFrameCount();
	const f32 scaled = f32(moodCount) * value;
	// A value that picks no mood (below the first) is left alone.
	if (!std::isfinite(scaled))
		return;
	// The scaled value counts frames from 1: with 10 frames, 0.45 gives 4.5, cut to 4, index 3.
	// Clamping comes before the cast because converting a float outside the integer's range is
	// undefined; the finite check above is needed as clamp lets NaN through.
	const s32 index = s32(std::trunc(std::clamp(scaled, -1.0f, f32(moodCount) + 1.0f))) - 1;
	if (index >= 0)
		(void)moods->SetMoodFrame(index, 0.0f);
}
