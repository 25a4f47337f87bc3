// Death objects: the requests of dying units and the physics parts queued,
// their life time, the model each becomes and its removal once its time is
// over.
#include "PL3D_World.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_ErrorScope.h"
#include "PL3D_Instance.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldLod.h"

#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	constexpr const char* locOilRigWreck = "russian/europe/house/eur_oilrig/eur_oilrig_wreck.qrb";

	void locNormalise(f32 (&aVector)[3])
	{
		const f32 length = std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
		if (length > 0.0f)
		{
			for (f32& v : aVector)
				v /= length;
		}
	}

	void locCross(const f32 (&aA)[3], const f32 (&aB)[3], f32 (&aOut)[3])
	{
		aOut[0] = aA[1] * aB[2] - aA[2] * aB[1];
		aOut[1] = aA[2] * aB[0] - aA[0] * aB[2];
		aOut[2] = aA[0] * aB[1] - aA[1] * aB[0];
	}

	// A queued record owns its pose and its copy of its part.
	void locDeleteRequest(PL3D_RenderInstance* aRequest)
	{
		delete aRequest->myPose;
		delete aRequest->myPart;
		delete aRequest;
	}
}

PL3D_DeathDefinition PL3D_DeathDefinitionOf(const PL3D_PhysPartDefinition& aModel)
{
	PL3D_DeathDefinition definition;
	std::snprintf(definition.myModelFile, sizeof(definition.myModelFile), "%s", aModel.myModelFile.c_str());
	definition.myLifeTime = aModel.myLifeTime;
	definition.myDirectionalFlag = aModel.myStatesDependOnHitDirectionFlag;
	// PL3D_DeathAnimation picks by index, so the order front, right, back, left must stay: 0 and 2
	// lie along the body's z axis, 1 and 3 across it.
	definition.myDirectionAnimations[0] = aModel.myFrontStateId;
	definition.myDirectionAnimations[1] = aModel.myRightStateId;
	definition.myDirectionAnimations[2] = aModel.myBackStateId;
	definition.myDirectionAnimations[3] = aModel.myLeftStateId;
	definition.myPhysicsFlag = aModel.myHasRagdollFlag;
	std::snprintf(definition.myVariantName, sizeof(definition.myVariantName), "%s", aModel.myGibModel.c_str());
	if (!aModel.myPhysFile.empty() || !aModel.myGibPhysFile.empty())
		std::snprintf(definition.myDeathEffect, sizeof(definition.myDeathEffect), "physics");
	return definition;
}

// With the physics flag the choice is between three body animations, and the variant goes before
// the physics death. Without it, a definition that ignores direction takes STND, and the others
// pick one of four by the velocity relative to the body.
u32 PL3D_DeathAnimation(const PL3D_DeathDefinition& aDefinition, bool aPhysicsDeathFlag, bool aVariantFlag,
	const f32 (&aVelocity)[3], const f32 (&aZAxis)[4])
{
	if (aDefinition.myPhysicsFlag)
		return QR_MakeAnimationId(aVariantFlag ? "BOGI" : (aPhysicsDeathFlag ? "BODE" : "BODS"));
	if (!aDefinition.myDirectionalFlag)
		return QR_MakeAnimationId("STND");
	// The horizontal velocity (x, -z) turned by minus the heading of the z
	// axis.
	const f32 x = aVelocity[0];
	const f32 z = -aVelocity[2];
	const f32 heading = std::atan2(aZAxis[0], aZAxis[2]);
	const f32 c = std::cos(heading);
	const f32 s = std::sin(heading);
	const f32 rotatedX = x * c - z * s;
	const f32 rotatedZ = x * s + z * c;
	// With the z axis at (0, 0, 1) the heading is 0: a velocity of (1, 0, -3) gives x 1 and z 3,
	// so index 0, while (3, 0, -1) gives x 3 and z 1, and the larger sideways part makes it 1.
	// Equal parts keep the choice along z.
	s32 index = rotatedZ > 0.0f ? 0 : 2;
	if (std::fabs(rotatedX) > std::fabs(rotatedZ))
		index = rotatedX > 0.0f ? 1 : 3;
	return aDefinition.myDirectionAnimations[index];
}

// Takes over the pose in either branch and sets the caller's pointer to null, so the caller must
// not count on it afterwards. The definition is only pointed to and must stay alive until the
// request is handled.
bool PL3D_World::QueueDeathObject(PL3D_RenderInstance& aRequest)
{
	if (!aRequest.myDefinition)
	{
		delete aRequest.myPose;
		aRequest.myPose = nullptr;
		return true;
	}
	auto* request = new PL3D_RenderInstance(aRequest);
	request->myPart = nullptr;
	(void)myPendingDeathObjects.Add(request);
	aRequest.myPose = nullptr;
	return true;
}

void PL3D_World::QueuePhysPart(const PL3D_RenderInstance& aRecord)
{
	if (!aRecord.myPart)
		return;
	// The queue keeps a copy of the part: its owner (a wreck part, a cable's
	// spark effect) may go before the part is made.
	auto* request = new PL3D_RenderInstance(aRecord);
	// With no definition, CreateDeathObject takes its physics part path. The pose stays with the
	// record's owner, since the queue deletes what its requests hold.
	request->myDefinition = nullptr;
	request->myPose = nullptr;
	request->myDeathKind = PL3D_RENDER_INSTANCE_PHYS_PART;
	request->myPart = new PL3D_PhysPartDefinition(*aRecord.myPart);
	(void)myPendingDeathObjects.Add(request);
}

void PL3D_World::PrivQueuePhysPartHook(const PL3D_RenderInstance& aRecord)
{
	if (ourInstance)
		ourInstance->QueuePhysPart(aRecord);
}

bool PL3D_World::GetDeathLifeTime(const PL3D_RenderInstance& aRequest, f32& aLifeTimeOut) const
{
	const PL3D_DeathDefinition* definition = aRequest.myDefinition;
	if (!definition)
		return false;
	// 1.
	f32 life = definition->myLifeTime;
	if (life < 4.0f)
	{
		if (aRequest.myDeathKind == 1)
			return false;
		if (aRequest.myDeathKind == 0)
			life = 4.0f;
	}
	// 2. Far from the camera the body goes sooner.
	if (myView)
	{
		const QC_Matrix44& camera = myView->GetCamera().myWorldMatrix;
		f32 d2 = 0.0f;
		for (s32 i = 0; i < 3; ++i)
		{
			const f32 d = camera.m[3][i] - aRequest.myTransform[3][i];
			d2 += d * d;
		}
		// Nothing changes up to 250 units; beyond that the loss grows with the squared distance.
		// At 650 units d2 is 422500, so (422500 - 62500) / 1440000 = 0.25 and a life of 8 becomes
		// 6. A life of 4 that is shortened here fails the next test, unless the kind is 2.
		if (d2 > 62500.0f)
			life *= 1.0f - std::min(d2 - 62500.0f, 1440000.0f) / 1440000.0f;
	}
	// 3.
	if (life < 4.0f && aRequest.myDeathKind != 2)
		return false;
	// 4.
	if (ourGraphicsOptions && ourGraphicsOptions->myVeryLowQualityFlag.myValue)
		life = std::strcmp(definition->myModelFile, locOilRigWreck) == 0 ? 2000.0f : 4.0f;
	aLifeTimeOut = life;
	return true;
}

bool PL3D_World::CreateDeathObject(PL3D_RenderInstance& aRequest)
{
	// A physics part dies as a death request whose definition its death
	// model gives.
	if (!aRequest.myDefinition && aRequest.myPart)
	{
		const PL3D_DeathDefinition definition = PL3D_DeathDefinitionOf(*aRequest.myPart);
		PL3D_RenderInstance request = aRequest;
		request.myDefinition = &definition;
		// The pose moves to the copy, whose inner call deletes it; if it stayed here too,
		// locDeleteRequest would delete it a second time.
		aRequest.myPose = nullptr;
		return CreateDeathObject(request);
	}
	// Deletes the pose on every way out from here, early returns included, and clears the pointer
	// for the request's later clean-up.
	struct PoseDeleter
	{
		PL3D_RenderInstance& myRequest;
		~PoseDeleter()
		{
			delete myRequest.myPose;
			myRequest.myPose = nullptr;
		}
	} poseDeleter{aRequest};
	// 1.
	f32 life = 0.0f;
	// A rejected request counts as done, hence true; false is for a template or a model that could
	// not be had.
	if (!GetDeathLifeTime(aRequest, life))
		return true;
	const PL3D_DeathDefinition& definition = *aRequest.myDefinition;
	// 2.
	const bool physicsDeathFlag = definition.myPhysicsFlag && aRequest.myStrength > 0.0f;
	bool variantFlag = false;
	if (physicsDeathFlag)
		variantFlag = (std::rand() % 2) == 0 && definition.myVariantName[0] != 0;
	// 3. Closed before the pose is deleted.
	PL3D_ErrorScope scope("ARTTEAM", definition.myModelFile);
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(definition.myModelFile, QR_LOADFLAG_ALL);
	if (!found)
		return false;
	// 4.
	QC_Matrix44 matrix;
	const f32(&t)[4][4] = aRequest.myTransform;
	if (physicsDeathFlag)
	{
		// The body's z axis points against the horizontal velocity. For a velocity of (5, 0, 0)
		// and an upright body, z is (-1, 0, 0), x = y0 cross z is (0, 0, 1) and y = z cross x is
		// (0, 1, 0). y is built again because the old one need not be at right angles to z.
		f32 z[3] = {-aRequest.myVelocity[0], 0.0f, -aRequest.myVelocity[2]};
		if (z[0] * z[0] + z[2] * z[2] <= 1e-5f)
			z[0] = z[2] = 0.0f;
		locNormalise(z);
		const f32 y0[3] = {t[1][0], t[1][1], t[1][2]};
		f32 x[3];
		locCross(y0, z, x);
		locNormalise(x);
		f32 y[3];
		locCross(z, x, y);
		locNormalise(y);
		for (s32 i = 0; i < 3; ++i)
		{
			matrix.m[0][i] = x[i];
			matrix.m[1][i] = y[i];
			matrix.m[2][i] = z[i];
			matrix.m[3][i] = t[3][i];
		}
	}
	else
	{
		for (s32 r = 0; r < 4; ++r)
			for (s32 c = 0; c < 4; ++c)
				matrix.m[r][c] = t[r][c];
	}
	// 5.
	QR_MainObject* model = PL3D_CreateInstance(found, matrix);
	if (!model)
		return false;
	// A restored pose takes the place of the death animation. A physics death does not use the
	// pose, and a failed restore falls back to the animation.
	bool posedFlag = false;
	if (!physicsDeathFlag && aRequest.myPose)
		posedFlag = model->RestoreAnimationState(*aRequest.myPose);
	// 6.
	const u32 animation = PL3D_DeathAnimation(definition, physicsDeathFlag, variantFlag, aRequest.myVelocity, t[2]);
	if (animation != 0 && !posedFlag)
		(void)model->PlayAnimation(animation, -1, false, true);
	// 9. The death objects' level-of-detail category (a model with its own
	// distances keeps them).
	ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myDeathParticleScale, AUTOLOD_DEATH, 1.0f);
	// 8.
	auto* object = new PL3D_DeathObject();
	object->myModel = model;
	const f32 now = QI_Time::ourCurrentTime;
	object->myStartTime = now;
	// The fade starts 2 before the end: made at 100 with a life of 6, the object fades from 104
	// and ends at 106.
	object->myFadeStartTime = now + life - 2.0f;
	object->myEndTime = now + life;
	// 10.
	if (definition.myDeathEffect[0] != 0 && (!definition.myPhysicsFlag || variantFlag) && PL3D_DeathEffectHooks::ourCreate)
	{
		PL3D_RenderInstance parameters = aRequest;
		parameters.myPose = nullptr;
		if (variantFlag)
		{
			f32 (&direction)[3] = parameters.myDirection;
			if (direction[0] == 0.0f && direction[1] == 0.0f && direction[2] == 0.0f)
				direction[2] = 1.0f;
			locNormalise(direction);
			for (f32& component : direction)
				component *= 4.0f;
		}
		// The effect gets the address of the object's model pointer, so the object has to exist
		// with its model set before this call.
		object->myPhysRep = PL3D_DeathEffectHooks::ourCreate(variantFlag ? 2 : 0, &object->myModel, parameters);
	}
	// 11.
	if (aRequest.myDeathSound != 0 && QS2_Engine::ourEngine)
		(void)QS2_Utility::PlayAtPosition(aRequest.myDeathSound, aRequest.myTransform[3][0], aRequest.myTransform[3][1], aRequest.myTransform[3][2]);
	// 12.
	(void)myDeathObjects.Add(object);
	return true;
}

void PL3D_World::PrivDeleteDeathObject(PL3D_DeathObject* anObject)
{
	// The draw list holds plain pointers; an entry left there would point to a deleted object.
	myDeathEffectDrawList.RemoveCyclic(anObject);
	// Its physics goes before the model it moves.
	if (anObject->myPhysRep && PL3D_DeathEffectHooks::ourDestroy)
		PL3D_DeathEffectHooks::ourDestroy(anObject->myPhysRep);
	anObject->myPhysRep = nullptr;
	delete anObject->myModel;
	delete anObject;
}

void PL3D_World::UpdateDeathObjects()
{
	const f32 now = QI_Time::ourCurrentTime;
	const PL3D_RenderTuning& tuning = PL3D_RenderTuning::ourTuning;
	// 1. Last first; an ended one gives its place to the last.
	for (s32 i = myDeathObjects.Count() - 1; i >= 0; --i)
	{
		PL3D_DeathObject* object = myDeathObjects[i];
		// The tuning value shifts the removal of all objects alike, but not the fade and end times
		// stored in them.
		if (now < object->myEndTime + tuning.myOverrideDeathEffectLifeTime)
			continue;
		PrivDeleteDeathObject(object);
		(void)myDeathObjects.RemoveCyclic(object);
	}
	// 2. A few waiting requests a frame.
	s32 handled = 0;
	while (tuning.myMaxCreateDeathEffectPerFrame >= 1 && myPendingDeathObjects.Count() != 0
		&& handled < tuning.myMaxCreateDeathEffectPerFrame)
	{
		// The request goes whether or not an object came of it, so a failed one is not tried
		// again. The last request then takes the first place: of A, B, C, D the second handled is
		// D.
		PL3D_RenderInstance* request = myPendingDeathObjects[0];
		(void)CreateDeathObject(*request);
		locDeleteRequest(request);
		const s32 last = myPendingDeathObjects.Count() - 1;
		myPendingDeathObjects[0] = myPendingDeathObjects[last];
		(void)myPendingDeathObjects.RemoveAtIndex(last);
		++handled;
	}
}

void PL3D_World::PrivDeleteDeathObjects()
{
	myDeathEffectDrawList.Clear();
	for (s32 i = myDeathObjects.Count() - 1; i >= 0; --i)
		PrivDeleteDeathObject(myDeathObjects[i]);
	myDeathObjects.Clear();
	for (PL3D_RenderInstance* request : myPendingDeathObjects)
		locDeleteRequest(request);
	myPendingDeathObjects.Clear();
}
