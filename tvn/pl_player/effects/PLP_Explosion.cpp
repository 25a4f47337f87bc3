/*
 * Creates, moves, fades and removes one timed model. Both factories build the object first and
 * delete it again if the world yields no model, so an explosion handed out has a representation
 * from the start. Update then runs against the QI_Time clock: it recomputes the place from the
 * holder's transform, lowers the alpha, and returns false once the end time is reached. While a
 * holder is followed, the stored position and rotation are relative to it; otherwise they are
 * world values.
 */
#include "PLP_Explosion.h"

#include "PLP_EffectContext.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectWorld.h"
#include "PLP_PhysRep.h"

#include "PL3D_Rep.h"
#include "QC_Matrix33.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SwayWave.h"

namespace
{
	f32 locNow() { return QI_Time::ourCurrentTime; }

	// Packs up to four leading characters into one number, the first in the lowest byte: "fire"
	// gives 0x65726966. Later characters are ignored, so "idle1" and "idle" share an id. The cast
	// to u8 keeps characters above 127 from spreading sign bits over the other bytes.
	u32 locStateId(const char* aState)
	{
		u32 id = 0;
		for (s32 i = 0; i < 4 && aState[i]; ++i)
			id |= u32(u8(aState[i])) << (8 * i);
		return id;
	}
}

// Keeps aContext by reference, so the context must outlive the explosion. With the clock at 100
// and a time to live of 4, the end is 104 and the fade starts at 102. A negative time to live is
// stored as -1, and Update returns on that before it reads the fade start.
PLP_Explosion::PLP_Explosion(const PLP_EffectContext& aContext, f32 aTimeToLive, bool aFadesFlag)
	: PLP_Effect(KIND_EXPLOSION)
	, myContext(aContext)
	, myEndTime(aTimeToLive < 0.0f ? -1.0f : locNow() + aTimeToLive)
	, myFadesFlag(aFadesFlag)
	, myFadeStart(locNow() + aTimeToLive * 0.5f)
{
}

PLP_Explosion::~PLP_Explosion()
{
	// The parts drive the model's bones: they go first.
	delete myPhysRep;
	myPhysRep = nullptr;
	if (myContext.myWorld && myRep)
		myContext.myWorld->ReleaseRep(myRep, 0.0f);
	// The holder lists this explosion by pointer and would keep a dangling one. After EndAt the
	// link is already cleared and no call is made, so the holder must drop its entry itself.
	if (myFollowed)
		myFollowed->RemoveAttachedExplosion(this);
}

bool PLP_Explosion::AttachTo(Holder& aHolder)
{
	QC_Matrix33 rotation;
	QC_Vector3f position;
	// Nothing has been written yet, so a refused attachment leaves the explosion where it was.
	if (!aHolder.GetWorldTransform(rotation, position))
		return false;
	// World = local x R + P (row vectors): local = (world - P) x R^T, and
	// the rotation likewise.
	QC_Matrix33 inverse;
	// The transpose equals the inverse only for a pure rotation; a holder matrix with scale in it
	// would give a wrong local place.
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			inverse.m[r][c] = rotation.m[c][r];
	// With an unturned holder at (10, 0, 0), an explosion at (12, 0, 0) gets the local position
	// (2, 0, 0), and Update adds the holder's position back.
	myPosition = (myPosition - position) * inverse;
	myRotation = myRotation * inverse;
	myFollowed = &aHolder;
	return true;
}

PLP_Explosion* PLP_Explosion::Create(const PLP_EffectContext& aContext, const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive)
{
	PLP_Explosion* explosion = new PLP_Explosion(aContext, aTimeToLive, false);
	explosion->myPosition = aPosition;
	explosion->myRep = aContext.myWorld ? aContext.myWorld->CreateProp(aModelFile, aPosition, explosion->myRotation) : nullptr;
	if (!explosion->myRep)
	{
		delete explosion;
		return nullptr;
	}
	return explosion;
}

QC_Matrix33 PLP_Explosion::OrientationOf(PLP_EffectType::Orientation anOrientation, const QC_Vector3f& aNormal, const QC_Vector3f& aDirection)
{
	QC_Vector3f right;
	QC_Vector3f up;
	QC_Vector3f forward;
	switch (anOrientation)
	{
	case PLP_EffectType::WORLD_Y_UP_RANDOM_ROT:
	{
		// Two random numbers give a random heading: right and forward are perpendicular for any a
		// and b, as a * b - b * a = 0. With a = 0.3 and b = 0.4, right becomes (0.6, 0, -0.8) and
		// forward (0.8, 0, 0.6) once normalized.
		const f32 a = PLP_EffectRandom::Centered();
		const f32 b = PLP_EffectRandom::Centered();
		right = QC_Vector3f(a, 0.0f, -b);
		up = QC_Vector3f(0.0f, 1.0f, 0.0f);
		forward = QC_Vector3f(b, 0.0f, a);
		break;
	}
	case PLP_EffectType::HIT_ALIGNED_AND_DIRECTED:
		up = aNormal;
		// Forward comes out as the flight direction flattened onto the surface: normal (0, 1, 0)
		// and direction (1, -1, 0) give right (0, 0, -1) and forward (1, 0, 0).
		right = aNormal.Cross(aDirection);
		forward = right.Cross(aNormal);
		break;
	case PLP_EffectType::HIT_ALIGNED_RANDOM_ROT:
	{
		// Drawn into locals because C++ leaves the evaluation order of call arguments open, which
		// could swap the components.
		const f32 x = PLP_EffectRandom::Centered();
		const f32 y = PLP_EffectRandom::Centered();
		const f32 z = PLP_EffectRandom::Centered();
		up = aNormal;
		right = aNormal.Cross(QC_Vector3f(x, y, z));
		forward = right.Cross(aNormal);
		break;
	}
	default:
		return QC_Matrix33();
	}
	// A degenerate frame (a flight along the normal) stays unturned.
	if (forward.Length2() < 0.00001f || right.Length2() == 0.0f || up.Length2() == 0.0f)
		return QC_Matrix33();
	// The test above keeps zero vectors away from the normalizing. For unit vectors its limit is
	// an angle of about 0.18 degrees between flight and normal.
	QC_Matrix33 rows;
	rows.SetRow(0, right.GetNormalized());
	rows.SetRow(1, up.GetNormalized());
	rows.SetRow(2, forward.GetNormalized());
	return rows;
}

PLP_Explosion* PLP_Explosion::CreateFromEffectType(const PLP_EffectContext& aContext, const PLP_EffectType::Explosion& anEntry,
	const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, const QC_Vector3f& aNormal, bool aFadesFlag)
{
	// The gust and the debris push are sent before the model is requested, so they take place even
	// when this returns null.
	PLP_Explosion* explosion = new PLP_Explosion(aContext, anEntry.myTimeToLive, aFadesFlag);
	// 1. The gust through the trees (none in the trees' simple mode); 2.
	// the debris push goes to the world.
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	if (anEntry.myWindTime > 0.0f && trees && !trees->mySimpleModeFlag)
	{
		TV3D_SwayWave wave;
		wave.myPosition[0] = aPosition.x;
		wave.myPosition[1] = aPosition.y;
		wave.myPosition[2] = aPosition.z;
		wave.myRadius = anEntry.myWindRadius;
		wave.myStrength = anEntry.myWindSpeed;
		wave.myAmplitude = 0.1f;
		wave.myFrequency = 1.0f;
		wave.myDuration = anEntry.myWindTime;
		wave.myExpansionTime = anEntry.myWindExpandTime * 5.0f;
		trees->AddSwayWave(wave);
	}
	// The wind time switches the debris as well: an entry with debris values but no wind time
	// pushes nothing.
	if (anEntry.myWindTime > 0.0f && anEntry.myDebrisRadius > 0.0f && anEntry.myDebrisSpreadSpeed > 0.0f && aContext.myWorld)
	{
		PLP_EffectWorld::DebrisPush push;
		push.myPosition = aPosition;
		push.myRadius = anEntry.myDebrisRadius;
		push.mySpreadSpeed = anEntry.myDebrisSpreadSpeed;
		push.myForce = anEntry.myDebrisForce;
		push.myTime = anEntry.myDebrisTime;
		aContext.myWorld->AddDebrisPush(push);
	}
	// 3. - 5.
	explosion->myRotation = OrientationOf(anEntry.myOrientation, aNormal, aDirection);
	explosion->myPosition = aPosition;
	explosion->myRep = aContext.myWorld ? aContext.myWorld->CreateProp(anEntry.myFile.c_str(), aPosition, explosion->myRotation) : nullptr;
	if (!explosion->myRep)
	{
		delete explosion;
		return nullptr;
	}
	// 6. The model's physical parts (the debris its physics file throws).
	if (!anEntry.myPhysFile.empty())
		explosion->myPhysRep = PLP_PhysRep::Create(anEntry.myPhysFile.c_str(), explosion->myRep);
	// 7.
	if (!anEntry.myRandomStates.empty())
	{
		const std::string& state = anEntry.myRandomStates[size_t(PLP_EffectRandom::Pick(s32(anEntry.myRandomStates.size())))];
		// Points into the entry's string without copying it, so the effect type must stay alive
		// and unchanged as long as GetState may be called.
		explosion->myState = state.c_str();
		explosion->myRep->SetAnimationState(locStateId(state.c_str()), -1.0f);
	}
	return explosion;
}

bool PLP_Explosion::Update()
{
	// 1.
	if (myEndTime < 0.0f)
		return true;
	const f32 now = locNow();
	// 2.
	QC_Matrix33 rotation;
	QC_Vector3f position;
	if (myFollowed && myFollowed->GetWorldTransform(rotation, position) && myContext.myWorld && myRep)
	{
		// Reverses AttachTo: local position times the holder's rotation, plus the holder's
		// position.
		const QC_Vector3f world = myPosition * rotation + position;
		const QC_Matrix33 combined = myRotation * rotation;
		// PlaceRep also sets an orientation, here zero angles, so the combined rotation is written
		// into the model's matrix afterwards. A representation without a model only gets the
		// position.
		myContext.myWorld->PlaceRep(*myRep, world, 0.0f, 0.0f, 0.0f);
		if (myRep->myModel)
		{
			for (s32 row = 0; row < 3; ++row)
			{
				for (s32 k = 0; k < 3; ++k)
					myRep->myModel->myMatrix.m[row][k] = combined.m[row][k];
			}
		}
	}
	// 3.
	if (myFadesFlag && now > myFadeStart)
	{
		// With the fade from 102 to 104, time 103 gives 255 - 1 * 255 / 2 = 127.5, cut to 127.
		// EndAt moves the end but not the fade start, so an earlier end shortens the span and
		// speeds the fade; an end at or before the fade start gives alpha 0.
		const f32 span = myEndTime - myFadeStart;
		const f32 value = span > 0.0f ? 255.0f - (now - myFadeStart) * 255.0f / span : 0.0f;
		// Past the end the value turns negative; without the clamp it would wrap to a huge
		// unsigned alpha.
		myAlpha = value > 0.0f ? u32(s32(value)) : 0u;
		if (myRep)
			myRep->SetAlpha(myAlpha);
	}
	// 4.
	return now < myEndTime;
}

void PLP_Explosion::DebugDraw()
{
	f32 screen[2];
	if (!myContext.myWorld || !myContext.myDrawer || !myContext.myWorld->WorldToScreen(myPosition, screen))
		return;
	// Screen coordinates run from 0 to 1, so the text box covers 5 percent of the render target
	// each way.
	const f32 rect[4] = {screen[0], screen[1], screen[0] + 0.05f, screen[1] + 0.05f};
	myContext.myDrawer->PrintTextA(0, rect, "E", 0xFFFFFFFFu, false);
}
