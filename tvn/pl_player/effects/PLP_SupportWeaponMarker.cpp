/*
 * Shows a model, a sound or both moving along a path for a limited time, all driven by the current
 * game time. Create builds the marker through PrivInit and gives back null when that fails; from
 * then on Update has to run each frame until it returns false. PrivPathPoint turns path time into
 * a world position and is used both for the starting place and for each later step. Path time runs
 * ahead of the marker's age by the time offset, so that a marker made late joins its flight
 * midway. The representation can go before the marker does, so myRep may be null while Update
 * still returns true.
 */
#include "PLP_SupportWeaponMarker.h"

#include "PLP_EffectContext.h"
#include "PLP_EffectSound.h"
#include "PLP_EffectWorld.h"

#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "TVNO_SplinePath.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locMarkerPi = 3.14159265358979f;

	f32 locWrap(f32 anAngle)
	{
		// fmod keeps the sign of its input, so a negative rest is lifted by a full turn: -pi/2
		// becomes 3pi/2. The result lies between 0 and 2pi.
		const f32 full = 2.0f * locMarkerPi;
		anAngle = std::fmod(anAngle, full);
		return anAngle < 0.0f ? anAngle + full : anAngle;
	}

	// aVector turned about the vertical so that a heading h becomes h + anAngle.
	QC_Vector3f locTurn(const QC_Vector3f& aVector, f32 anAngle)
	{
		// Headings are atan2(x, z), so the vector (0, 0, 1) of heading 0 becomes (sin a, 0, cos
		// a), which has heading a. The height is left alone.
		const f32 c = std::cos(anAngle);
		const f32 s = std::sin(anAngle);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, aVector.z * c - aVector.x * s);
	}

	f32 locGroundY(f32 aX, f32 aZ)
	{
		// Without a map the ground is put far below everything, so the std::max in PrivPathPoint
		// leaves the path's own height as it is.
		const PLCO_Map* map = PLCO_Map::GetInstance();
		return map ? map->GetGroundY(aX, aZ, false, true) : -1.0e9f;
	}
}

PLP_SupportWeaponMarker::PLP_SupportWeaponMarker(const PLP_EffectContext& aContext)
	: PLP_Effect(KIND_SUPPORT_WEAPON_MARKER)
	, myContext(aContext)
	, myId(ourNextId++)
{
}

PLP_SupportWeaponMarker::~PLP_SupportWeaponMarker()
{
	// Update may already have stopped the sound, but the instance is still owned and is released
	// only here.
	PLP_EffectSound::Release(mySoundInstance);
	if (myRep)
	{
		if (myContext.myWorld)
			myContext.myWorld->ReleaseRep(myRep, 0.0f);
		else
			delete myRep;
	}
}

PLP_SupportWeaponMarker* PLP_SupportWeaponMarker::Create(const PLP_EffectContext& aContext, const Description& aDescription)
{
	PLP_SupportWeaponMarker* marker = new PLP_SupportWeaponMarker(aContext);
	// A marker that failed halfway can be deleted like a complete one, because its members start
	// as null and the destructor tests myRep.
	if (!marker->PrivInit(aDescription))
	{
		delete marker;
		return nullptr;
	}
	return marker;
}

f32 PLP_SupportWeaponMarker::PrivTurn() const
{
	return -locWrap(std::atan2(myDirection.x, myDirection.z) + locMarkerPi);
}

// Needs a path: both callers test myPath first.
QC_Vector3f PLP_SupportWeaponMarker::PrivPathPoint(f32 aTime, QC_Vector3f* aDirectionOut) const
{
	QC_Vector3f point = locTurn(myPath->GetPosition(aTime), PrivTurn()) + myBasePosition;
	// The ground is a lower limit and not a fixed height: over ground at 5, a path point at 30
	// stays at 30 and one at 2 is raised to 5.
	point.y = std::max(point.y, locGroundY(point.x, point.z));
	if (aDirectionOut)
	{
		const f32 heading = myPath->GetAngles(aTime).x;
		*aDirectionOut = locTurn(QC_Vector3f(std::sin(heading), 0.0f, std::cos(heading)), PrivTurn());
	}
	return point;
}

bool PLP_SupportWeaponMarker::PrivInit(const Description& aDescription)
{
	const f32 now = QI_Time::ourCurrentTime;
	myCreationTime = now;
	myTimeOffset = aDescription.myTimeOffset;
	// Starting at the offset and not at 0 keeps the first Update's delta down to the time that
	// really passed since the marker was made.
	myPathTime = aDescription.myTimeOffset;
	// A marker made late ends when one made on time would.
	myEndTime = now + aDescription.myLifetime - aDescription.myTimeOffset;
	// Only the pointer is kept, so the path has to outlive the marker, while the name and the
	// sound description below are copied.
	myPath = aDescription.myPath;
	myModelFollowsPathFlag = aDescription.myModelFollowsPathFlag;
	myName = aDescription.myName ? aDescription.myName : "";
	if (aDescription.mySound)
	{
		mySound = *aDescription.mySound;
		myHasSoundFlag = true;
	}
	// 1.
	myBasePosition = aDescription.myPosition;
	myDirection = aDescription.myDirection;
	if (aDescription.myOwnerSlot != NO_OWNER)
	{
		myOwnerSlot = aDescription.myOwnerSlot;
		// NO_OWNER_ALT is stored but has no team to look up; Update skips both owner values, so
		// such markers never end early through a team change.
		if (myOwnerSlot != NO_OWNER_ALT)
			myOwnerTeam = myContext.GetSlotTeam(myOwnerSlot);
	}
	// 2.
	const char* file = aDescription.myModelFile;
	if (!file || !file[0])
		return false;
	myRep = myContext.myWorld ? myContext.myWorld->CreateModel(file, myBasePosition, QC_Matrix33(), myTimeOffset) : nullptr;
	if (!myRep)
	{
		QC_ERROR("PLP_SupportWeaponMarker::Init: Failed to Create Model for file %s", file);
		return false;
	}
	// 3.
	myPosition = myPath ? PrivPathPoint(myTimeOffset, nullptr) : myBasePosition;
	myNextPosition = myPosition;
	// 4.
	if (myHasSoundFlag)
		mySoundInstance = PLP_EffectSound::Create(mySound);
	if (mySoundInstance)
	{
		// There is no earlier position to measure from yet, so the sound starts with speed 0.
		PLP_EffectSound::Follow(mySoundInstance, myPosition, 0.0f);
		// A marker made late also joins its sound at the offset, in step with the path.
		mySoundInstance->SetStartPosition(myTimeOffset, true);
		(void)mySoundInstance->Play(true, ourSoundFadeIn, 0);
	}
	// 5.
	if (!myModelFollowsPathFlag || !myPath)
	{
		// Both parts are negated to face against the direction: (1, 0, 0) gives -pi/2, which looks
		// along -x.
		myModelHeading = std::atan2(-myDirection.x, -myDirection.z);
		// myWorld needs no test here, since myRep can only have been made through it.
		myContext.myWorld->PlaceRep(*myRep, myBasePosition, myModelHeading, 0.0f, 0.0f);
	}
	else
	{
		myContext.myWorld->PlaceRep(*myRep, myPosition, myModelHeading, 0.0f, 0.0f);
	}
	// 6.
	(void)myRep->FadeIn(0.5f);
	myRep->myFlags |= PL3D_Rep::FLAG_MEGAMAP;
	return true;
}

bool PLP_SupportWeaponMarker::Update()
{
	const f32 now = QI_Time::ourCurrentTime;
	// 1.
	const f32 t = now - myCreationTime + myTimeOffset;
	// Path time gained since the last update; it divides the distance moved to get the sound's
	// speed.
	const f32 delta = t - myPathTime;
	myPathTime = t;
	// 2.
	if (now >= myEndTime)
	{
		if (mySoundInstance && QS2_Engine::ourEngine && mySoundInstance->IsPlaying())
			mySoundInstance->Stop();
		if (myRep)
		{
			if (myContext.myWorld)
				myContext.myWorld->ReleaseRep(myRep, 0.0f);
			else
				delete myRep;
			// Cleared so that the destructor doesn't release the representation a second time.
			myRep = nullptr;
		}
		return false;
	}
	// 3.
	if (myPath)
	{
		QC_Vector3f pathDirection;
		myNextPosition = PrivPathPoint(t, &pathDirection);
		const f32 frame = QI_Time::ourElapsedTime;
		// Worked out before myPosition takes the new place below, as both the velocity and the
		// distance need the old one. A frame of zero length gives zero velocity instead of a
		// division by zero.
		myVelocity = frame > 0.0f ? (myNextPosition - myPosition) * (1.0f / frame) : QC_Vector3f();
		const f32 moved = (myNextPosition - myPosition).Length();
		PLP_EffectSound::Follow(mySoundInstance, myNextPosition, delta > 0.0f ? moved / delta : moved);
		if (myModelFollowsPathFlag && myRep && myContext.myWorld)
		{
			const f32 life = myEndTime - myCreationTime;
			const f32 share = life > 0.0f ? std::min(1.0f, t / life) : 1.0f;
			// Squaring lets the path's own direction rule early on: at half the life the weight of
			// myDirection is only 0.25, and at a share of 1 the model faces myDirection alone.
			const f32 w = share * share;
			const QC_Vector3f blended = pathDirection * (1.0f - w) + myDirection * w;
			myModelHeading = std::atan2(blended.x, blended.z);
			myContext.myWorld->PlaceRep(*myRep, myNextPosition, myModelHeading, 0.0f, 0.0f);
		}
		myPosition = myNextPosition;
	}
	// 4.
	if (myOwnerSlot != NO_OWNER && myOwnerSlot != NO_OWNER_ALT)
	{
		const s32 team = myContext.GetSlotTeam(myOwnerSlot);
		if (team != myOwnerTeam)
		{
			// The change can only shorten the life: with 10 seconds left 4 remain, with 2 left it
			// stays at 2.
			const f32 remaining = std::min(myEndTime - now, ourTeamChangeLife);
			if (myRep)
			{
				if (myContext.myWorld)
					myContext.myWorld->ReleaseRep(myRep, remaining);
				else
					delete myRep;
				// The marker, its path and its sound go on without a model until the new end time,
				// and a further team change finds nothing to release.
				myRep = nullptr;
			}
			myEndTime = now + remaining;
			myOwnerTeam = team;
		}
	}
	return true;
}
