/*
 * Lays and takes up a unit's bridge as a state machine run by a clock. WillLayBridge and
 * WillRemoveBridge change the state and start the animations; Update finishes each step once
 * enough time has passed. When a lay ends, the unit's collision is exchanged for the bridge's and
 * a ground-height object can join the map; a finished removal reverses both. Meanwhile one bone's
 * pitch swings by a limited step per Update. The ghost bridge for previews is independent of these
 * states.
 */
#include "PLP_BridgeLayer.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "PLP_Unit.h"
#include "PLP_UnitEffects.h"
#include "PLP_PhysRep.h"
#include "PLP_VisualRep.h"
#include "QC_Matrix44.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_GetYObject.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locPi = 3.14159265f;
	constexpr f32 locTwoPi = 6.2831853f;
	const char* const locBoneName = "Bridge_Pitch";

	// The clamp stops rounding from pushing the value past 1, where asin gives NaN. A forward y of
	// 0.5 gives a pitch of -0.5236.
	f32 locPitchOf(const f32 aForwardY)
	{
		return -std::asin(std::clamp(aForwardY, -1.0f, 1.0f));
	}
}

// The caller owns the part; null when Init fails. Later methods use the visual representation
// unchecked, relying on Init having found one.
PLP_BridgeLayer* PLP_BridgeLayer::Create(const Ice* aData, PLP_Unit& aUnit)
{
	PLP_BridgeLayer* part = new PLP_BridgeLayer(aUnit);
	part->myMaxAngle = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMaxAngle", aData);
	part->myBridgeLength = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBridgeLength", aData);
	part->myDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDelay", aData);
	// During a removal the bone swings back only after this time: with myDelay 8 it waits 3 and
	// has the last 5 for the swing. A myDelay under 5 makes this negative, so the swing starts at
	// once.
	part->myRemovePitchDelay = part->myDelay - 5.0f;
	const char* sound = Ice::GetMemberValue(aData, "mySound", Ice::FAIL_SILENT);
	part->mySound = sound ? sound : "";
	const char* ground = Ice::GetMemberValue(aData, "myBridgeGetYObject", Ice::FAIL_SILENT);
	part->myBridgeGetYObject = ground ? ground : "";
	if (!part->Init(aData))
	{
		delete part;
		return nullptr;
	}
	return part;
}

PLP_BridgeLayer::~PLP_BridgeLayer()
{
	if (myGroundObject)
	{
		// The map must let go of the object before it is deleted, or it would keep a dangling
		// pointer.
		if (PLCO_Map* map = PLCO_Map::GetInstance())
			map->RemoveGroundObject(myGroundObject);
		TVNO_GetYObject::DeleteInstance(myGroundObject);
		myGroundObject = nullptr;
	}
	// The collision object held by myBridgeCollision loses its reference
	// with it.
}

bool PLP_BridgeLayer::Init(const Ice* aData)
{
	// 1. The ghost bridge, hidden until the lay preview places it.
	if (myUnit.myEffectContainer)
	{
		myGhostBridgeModel = myUnit.myEffectContainer->CreateGenericModel(Ice::GetMemberValue(aData, "myGhostBridge", Ice::FAIL_SILENT),
			myUnit.myPosition, 0.0f, QC_Vector3f(1.0f, 0.0f, 0.0f), -1);
		if (PL3D_Rep* ghost = myUnit.myEffectContainer->GetGenericModelRep(myGhostBridgeModel))
			ghost->myFlags &= ~u32(PL3D_Rep::FLAG_ACTIVE);
	}
	// 2.
	const PLP_VisualRep* rep = myUnit.GetVisualRep();
	if (!rep)
		return false;
	// 3. The bone's distance from the unit.
	const s32 bone = PrivBone();
	// Row 3 of the bone's matrix is its position, so the offset is a straight 3D distance: 3 along
	// and 4 up gives 5.
	QC_Matrix44 matrix;
	if (bone >= 0 && rep->GetMainObject()->GetBoneMatrix(bone, matrix))
		myBridgeOffset = (QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]) - myUnit.myPosition).Length();
	// 4. The bridge's collision.
	const char* path = Ice::GetMemberValue(aData, "myBridgePath", Ice::FAIL_SILENT);
	Ice* description = path && path[0] ? Ice::Create(path) : nullptr;
	if (!description)
		return false;
	myBridgeCollision.SetObject(TVNO_CollisionObject_Hierarchy::Create(description));
	Ice::Delete(description);
	return true;
}

s32 PLP_BridgeLayer::PrivBone() const
{
	const PLP_VisualRep* rep = myUnit.GetVisualRep();
	return rep ? rep->GetBoneIndex(locBoneName) : -1;
}

bool PLP_BridgeLayer::WillLayBridge(const QC_Vector3f& aPosition, bool anAlreadyABridgeFlag, f32 aHeading)
{
	const f32 now = QI_Time::ourCurrentTime;
	// 1.
	myLayHeading = aHeading;
	myStateTime = now;
	myState = STATE_LAYING;
	// 2.
	myUnit.SetPosition(aPosition);
	myUnit.myHeading = aHeading;
	myUnit.myAimHeading = aHeading;
	// 3.
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	if (!anAlreadyABridgeFlag)
		rep->PlayAnimation("FIR1");
	else
	{
		rep->PlayStateAt("FIR1", myDelay);
		myStateTime = now + myDelay;
	}
	// 4.
	myTargetPitch = 0.0f;
	// Remembers the pitch a removal swings back to. A model lacking the bone never swings and
	// needs none.
	if (PrivBone() >= 0 || !rep->GetMainObject())
		myOriginalPitch = rep->GetModelPitch();
	return true;
}

bool PLP_BridgeLayer::WillRemoveBridge()
{
	switch (myState)
	{
	case STATE_IDLE:
		break;
	case STATE_LAYING:
		// The clock is not restarted, so the lay runs its full time first: with myDelay 8, a
		// removal asked for at 3 begins once 8 has passed since the lay started.
		myState = STATE_REMOVE_PENDING;
		break;
	default:
		myStateTime = QI_Time::ourCurrentTime;
		myState = STATE_REMOVING;
		myUnit.GetVisualRep()->PlayAnimation("RELD");
		break;
	}
	return true;
}

void PLP_BridgeLayer::Update()
{
	const f64 elapsed = f64(QI_Time::ourCurrentTime) - myStateTime;
	switch (myState)
	{
	case STATE_LAYING:
		if (elapsed > f64(myDelay))
		{
			myState = STATE_LAID;
			if (PLP_PhysRep* physics = myUnit.GetPhysRep())
				physics->RemoveFromWorld();
			PrivBuild();
			myIsBridgeBuiltFlag = true;
		}
		PrivSwing(myTargetPitch);
		break;
	case STATE_REMOVING:
		if (elapsed > f64(myDelay))
		{
			if (QR_MainObject* model = myUnit.GetVisualRep()->GetMainObject(); model && PrivBone() >= 0)
				model->ClearBoneOverride(PrivBone());
			myBoneOverrideFlag = false;
			// A removal asked for during the lay never reached PrivBuild; swapping then would
			// leave the unit with the bridge's collision.
			if (myIsBridgeBuiltFlag)
				PrivTakeDown();
			myState = STATE_IDLE;
		}
		else if (elapsed > f64(myRemovePitchDelay))
			PrivSwing(myOriginalPitch);
		break;
	case STATE_REMOVE_PENDING:
		if (elapsed > f64(myDelay))
		{
			myStateTime = QI_Time::ourCurrentTime;
			myState = STATE_REMOVING;
			myUnit.GetVisualRep()->PlayAnimation("RELD");
		}
		break;
	default:
		break;
	}
}

void PLP_BridgeLayer::PrivBuild()
{
	// 1. The ground-height object at the bone's height, and its static body.
	f32 height = myUnit.myPosition.y;
	QC_Matrix44 matrix;
	if (const s32 bone = PrivBone(); bone >= 0 && myUnit.GetVisualRep()->GetMainObject()->GetBoneMatrix(bone, matrix))
		height = matrix.m[3][1];
	if (!myBridgeGetYObject.empty())
		myGroundObject = TVNO_GetYObject::CreateInstanceFromAngles(myLayHeading, 0.0f, 0.0f, myBridgeGetYObject.c_str(),
			QC_Vector3f(myUnit.myPosition.x, height, myUnit.myPosition.z));
	if (myGroundObject)
	{
		if (PLCO_Map* map = PLCO_Map::GetInstance())
			map->AddGroundObject(myGroundObject);
		// The static body comes with the player-side physics.
		myStaticBodyFlag = true;
	}
	// 2. The collision swap: the bridge's collision in the unit's place.
	TVNO_CollisionInstance bridge(myBridgeCollision);
	// The bridge takes over the unit's rotation and position before the exchange, because
	// afterwards myBridgeCollision holds the unit's own collision until PrivTakeDown.
	bridge.SetTransform(myUnit.myCollision.GetRotation());
	bridge.SetPosition(myUnit.myCollision.GetPosition());
	myBridgeCollision = myUnit.myCollision;
	myUnit.myCollision = bridge;
}

void PLP_BridgeLayer::PrivTakeDown()
{
	// 1. and 2.
	if (myGroundObject)
	{
		if (PLCO_Map* map = PLCO_Map::GetInstance())
			map->RemoveGroundObject(myGroundObject);
		TVNO_GetYObject::DeleteInstance(myGroundObject);
		myGroundObject = nullptr;
	}
	myStaticBodyFlag = false;
	// 3. The swap undone.
	TVNO_CollisionInstance bridge(myUnit.myCollision);
	// No transform is copied on the way back: the unit's collision returns with the rotation and
	// position it had when the bridge was built.
	myUnit.myCollision = myBridgeCollision;
	myBridgeCollision = bridge;
	// 4.
	if (PLP_PhysRep* physics = myUnit.GetPhysRep())
	{
		// The body is placed at the current pose before it enters the physics world again.
		myUnit.GetVisualRep()->PlaceBody(myUnit.GetVisualRep()->GetPose(), true);
		physics->AddToWorld();
	}
	// 5.
	myIsBridgeBuiltFlag = false;
}

// Turns the shorter way round by at most SWING_SPEED x aFrameTime, and wraps a changed angle into
// 0 to two pi. From 0.1 to 6.2 the difference 6.1 becomes -0.183; with a limit of 0.15 the result
// is -0.05, returned as 6.233. The frame time must not be negative, since clamp needs its lower
// bound first.
f32 PLP_BridgeLayer::SwingStep(f32 aCurrent, f32 aTarget, f32 aFrameTime)
{
	f32 d = aTarget - aCurrent;
	if (d == 0.0f)
		return aCurrent;
	if (d >= locPi)
		d -= locTwoPi;
	else if (d < -locPi)
		d += locTwoPi;
	const f32 limit = SWING_SPEED * aFrameTime;
	d = std::clamp(d, -limit, limit);
	f32 pitch = std::fmod(aCurrent + d, locTwoPi);
	if (pitch < 0.0f)
		pitch += locTwoPi;
	return pitch;
}

f32 PLP_BridgeLayer::GetBridgePitch() const
{
	const PLP_VisualRep* rep = myUnit.GetVisualRep();
	const QR_MainObject* model = rep->GetMainObject();
	const s32 bone = PrivBone();
	// Entry 7 is taken as the y of the bone's forward axis. The arcsine only yields pitches within
	// a quarter turn of level, so an angle stored as 6.233 reads back as about -0.05; SwingStep's
	// wrapping copes with either form.
	if (model && bone >= 0 && model->myBones[bone].myRotationOverride)
		return locPitchOf(model->myBones[bone].myRotationOverride[7]);
	// A representation without a model keeps the bone's pitch itself.
	if (!model && myBoneOverrideFlag)
		return myBonePitch;
	return rep->GetModelPitch();
}

void PLP_BridgeLayer::PrivSwing(f32 aTarget)
{
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	const s32 bone = PrivBone();
	// 1. A model without the bone does not swing.
	if (rep->GetMainObject() && bone < 0)
		return;
	// 2. and 3.
	const f32 pitch = SwingStep(GetBridgePitch(), aTarget, QI_Time::ourElapsedTime);
	// 4.
	myBonePitch = pitch;
	myBoneOverrideFlag = true;
	rep->SetBoneRotation(bone, rep->GetModelHeading(), pitch, 0.0f);
}

void PLP_BridgeLayer::ShowGhostBridge(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
{
	myGhostFrom = aFrom;
	myGhostTo = aTo;
	// The ghost belongs to the effect container, which deletes every effect
	// when the game destroys all projectiles: a ghost it no longer holds is
	// let go, never touched.
	PL3D_Rep* ghost = myUnit.myEffectContainer ? myUnit.myEffectContainer->GetGenericModelRep(myGhostBridgeModel) : nullptr;
	if (!ghost)
	{
		myGhostBridgeModel = nullptr;
		return;
	}
	QC_Vector3f direction = aTo - aFrom;
	const f32 length = direction.Length();
	// Equal points would divide by zero; the direction then stays zero and the ghost is placed at
	// aFrom itself.
	if (length > 0.0f)
		direction = direction * (1.0f / length);
	ghost->SetAnimationState(QR_MakeAnimationId("WALK"), 0.0f);
	// Moves the ghost back by the bone's distance from the unit: from x 100 heading along +x with
	// an offset of 6, it is placed at x 94.
	const QC_Vector3f position = aFrom - direction * myBridgeOffset;
	const f32 place[3] = { position.x, position.y, position.z };
	ghost->SetPosition(place);
	const f32 forward[3] = { direction.x, direction.y, direction.z };
	ghost->SetDirection(forward);
	if (!(ghost->myFlags & PL3D_Rep::FLAG_ACTIVE))
	{
		ghost->SetAlpha(255);
		ghost->myFlags |= PL3D_Rep::FLAG_ACTIVE;
	}
	// It stays only while the preview keeps placing it.
	(void)ghost->FadeOut(false, 0.5f);
}
