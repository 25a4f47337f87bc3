/*
 * Turns one rigid-body definition into a physics body tied to a model bone, then keeps body, bone
 * and owner in step until the part fades. Init must succeed before the rest is useful: it finds
 * the bone, converts events, makes the body and last the force actions. World reports go into one
 * static queue shared by all parts, and ProcessContacts later hands each to the part that owns the
 * body, where it may count bounces, fire events or advance a wreck. A second static structure, a
 * linked list, holds the parts whose lifetime clock is running. The destructor takes the part out
 * of both.
 */
#include "PLP_PhysPart.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLP_PhysRep.h"
#include "PLP_Physics.h"
#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QP_Action.h"
#include "QP_Constraint.h"
#include "QP_Engine.h"
#include "QP_Explosion.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QS2_Utility.h"
#include "TV3D_PhysicsData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Definitions with a time of death below this count as having no lifetime.
	constexpr f32 locMinLifetime = 0.001f;
	// Marks a clock that must not start. A clock waiting to start holds -1, so the tests for
	// "below 0 but above this value" tell the two apart.
	constexpr f32 locNeverClock = -1000000.0f;
	constexpr f32 locEventSpeed = 4.0f;
	constexpr f32 locTinyBox = 0.05f; // half of 0.1
	constexpr f32 locHiddenBoneHeight = -30.0f;
	constexpr f32 locSplashFadeSeconds = 4.0f;

	// The low-physics mode of the visual options (very low quality).
	bool LowPhysics()
	{
		const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
		return options && options->myVeryLowQualityFlag.myValue;
	}

	// Rows of the rotation of heading (about y), pitch (about x) and bank
	// (about z), applied in that order to row vectors.
	QC_Matrix44 RotationHPB(const QC_Vector3f& anHPB, const QC_Vector3f& aPosition)
	{
		const f32 ch = std::cos(anHPB.x), sh = std::sin(anHPB.x);
		const f32 cp = std::cos(anHPB.y), sp = std::sin(anHPB.y);
		const f32 cb = std::cos(anHPB.z), sb = std::sin(anHPB.z);
		// With heading pi/2 and no pitch or bank the rows are (0, 0, -1), (0, 1, 0) and (1, 0, 0),
		// so local z ends up along world x.
		QC_Vector3f rows[3] = {
			QC_Vector3f(ch * cb + sh * sp * sb, cp * sb, -sh * cb + ch * sp * sb),
			QC_Vector3f(-ch * sb + sh * sp * cb, cp * cb, sh * sb + ch * sp * cb),
			QC_Vector3f(sh * cp, -sp, ch * cp),
		};
		QC_Matrix44 matrix;
		for (s32 r = 0; r < 3; ++r)
		{
			if (rows[r].Length2() > 0.0f)
				rows[r].Normalize();
			matrix.m[r][0] = rows[r].x;
			matrix.m[r][1] = rows[r].y;
			matrix.m[r][2] = rows[r].z;
		}
		matrix.m[3][0] = aPosition.x;
		matrix.m[3][1] = aPosition.y;
		matrix.m[3][2] = aPosition.z;
		return matrix;
	}

	// Gram-Schmidt on the three rotation rows.
	void Orthonormalise(QC_Matrix44& aMatrix)
	{
		// Only the direction of x survives unchanged; y merely fixes the plane, and z is rebuilt
		// from both, so scale and shear are dropped. The position row is not touched. A vanishing
		// x or y row gives the identity rotation instead of a division by zero.
		QC_Vector3f x(aMatrix.m[0][0], aMatrix.m[0][1], aMatrix.m[0][2]);
		QC_Vector3f y(aMatrix.m[1][0], aMatrix.m[1][1], aMatrix.m[1][2]);
		if (x.Length2() < 1e-12f || y.Length2() < 1e-12f)
		{
			const QC_Matrix44 identity;
			for (s32 r = 0; r < 3; ++r)
				for (s32 c = 0; c < 3; ++c)
					aMatrix.m[r][c] = identity.m[r][c];
			return;
		}
		x.Normalize();
		QC_Vector3f z = x.Cross(y);
		if (z.Length2() < 1e-12f)
			z = QC_Vector3f(0.0f, 0.0f, 1.0f);
		z.Normalize();
		y = z.Cross(x);
		const QC_Vector3f rows[3] = {x, y, z};
		for (s32 r = 0; r < 3; ++r)
		{
			aMatrix.m[r][0] = rows[r].x;
			aMatrix.m[r][1] = rows[r].y;
			aMatrix.m[r][2] = rows[r].z;
			aMatrix.m[r][3] = 0.0f;
		}
		aMatrix.m[3][3] = 1.0f;
	}

	QP_Shape* ElementShape(const TV3D_PhysicsData::Element& anElement)
	{
		// The caller owns one reference to the result. Null comes back for an unknown type or a
		// convex element without vertices, and PrivMakeBody then leaves that element out.
		switch (anElement.myType)
		{
		case TV3D_PhysicsData::ELEMENT_BOX:
			return QP_Shape::CreateBox(anElement.myHalfExtents.x, anElement.myHalfExtents.y, anElement.myHalfExtents.z);
		case TV3D_PhysicsData::ELEMENT_SPHERE:
			return QP_Shape::CreateSphere(anElement.myRadius);
		case TV3D_PhysicsData::ELEMENT_CAPSULE:
			return QP_Shape::CreateCapsule(anElement.myRadius, anElement.myLength);
		case TV3D_PhysicsData::ELEMENT_CONVEX:
			return anElement.myVertices.empty() ? nullptr
				: QP_Shape::CreateConvexHull(s32(anElement.myVertices.size()), anElement.myVertices.data());
		case TV3D_PhysicsData::ELEMENT_CYLINDER:
			return QP_Shape::CreateCylinder(anElement.myRadius, anElement.myLength);
		default:
			return nullptr;
		}
	}

	f32 ElementDiameter(const TV3D_PhysicsData::Element& anElement)
	{
		// A box counts with its full diagonal: half extents (1, 2, 2) have length 3 and give 6. A
		// capsule of radius 0.5 and length 2 gives 3, both caps included.
		switch (anElement.myType)
		{
		case TV3D_PhysicsData::ELEMENT_BOX: return 2.0f * anElement.myHalfExtents.Length();
		case TV3D_PhysicsData::ELEMENT_SPHERE: return 2.0f * anElement.myRadius;
		default: return 2.0f * anElement.myRadius + anElement.myLength;
		}
	}

	QC_Vector3f PositionOf(const QC_Matrix44& aMatrix) { return QC_Vector3f(aMatrix.m[3][0], aMatrix.m[3][1], aMatrix.m[3][2]); }
}

// The representation is kept by reference and used again in the destructor, so it must outlive the
// part.
PLP_PhysPart::PLP_PhysPart(PLP_PhysRep& aRep, bool aMainWishFlag) : myRep(aRep), myMainFlag(aMainWishFlag)
{
	(void)myImpactEvents.Init(2, 1);
	(void)myHitEvents.Init(2, 1);
	(void)myStates.Init(4, 4);
	(void)myForceActions.Init(4, 4);
}

PLP_PhysPart::~PLP_PhysPart()
{
	delete myWreckLink;
	myWreckLink = nullptr;
	QP_Engine* world = myRep.GetWorld();
	// The force actions were created on myBody, so they leave the world and are released before
	// the body goes.
	for (QP_Action* action : myForceActions)
	{
		if (world)
			world->Remove(action);
		action->Release();
	}
	myForceActions.Clear();
	// Reports still queued must not reach this part or its body.
	for (s32 i = ourContacts.Count() - 1; i >= 0; --i)
	{
		if (ourContacts[i].myOtherBody == myBody)
			ourContacts[i].myOtherBody = nullptr;
		if (ourContacts[i].myOwnBody == myBody)
			(void)ourContacts.RemoveAtIndex(i);
	}
	if (myBody)
	{
		// Releasing drops only this part's reference. Owner and listeners are cleared first so
		// that a body kept alive elsewhere cannot call back into a deleted part.
		myBody->SetOwner(nullptr);
		myBody->RemoveActivationListener(this);
		myBody->RemoveCollisionListener(this);
		if (world && myBody->IsInWorld())
			world->Remove(myBody);
		myBody->Release();
		myBody = nullptr;
	}
	UnlinkLifetime();
}

bool PLP_PhysPart::Init(const TV3D_PhysicsData& aData, s32 anIndex)
{
	// The index is not checked here; the caller must pass one that exists in the data. After a
	// false return the part may be half built, which the destructor copes with because it tests
	// the body and the link state.
	const TV3D_PhysicsData::Body& definition = aData.myRigidBodies[size_t(anIndex)];
	// 1.
	myKind = definition.myInteractionLayer == 0 ? KIND_DEBRIS : definition.myInteractionLayer;
	// A driven part is never dynamic, whatever its flags say, since its body is made keyframed.
	myDynamicFlag = myKind != KIND_DRIVEN && (definition.myFlags & TV3D_PhysicsData::BODY_DYNAMIC) != 0;
	if (!definition.HasPhysicalElement())
		return false;
	// 2.
	myName = definition.myName;
	QR_MainObject* model = myRep.GetModel();
	myBone = model ? model->GetBoneIndex(myName.c_str()) : -1;
	// Values outside 1 to 10 are replaced, not clamped to the nearer end: both 0 and 25 give 10.
	myMaxBounces = u8(definition.myMaxVsUnitCollisions >= 1 && definition.myMaxVsUnitCollisions <= 10 ? definition.myMaxVsUnitCollisions : 10);
	myWaterDepth = u8(std::clamp(definition.myWaterDepth, 0, 3));
	// Without a model the bone is -1, so this test also guarantees a model for the unchecked uses
	// below and in PrivMakeBody.
	if (myBone < 0 || myBone > 255)
	{
		const char* file = model && model->myTemplate && model->myTemplate->myName ? model->myTemplate->myName : "";
		QC_ERROR("ARTTEAM: Physics: No bone named '%s' in QRB %s!", myName.c_str(), file);
		return false;
	}
	// 3.
	for (const std::string& state : definition.myStates)
		if (const u32 id = PLP_FourCharacterId(state))
			(void)myStates.Add(id);
	myLifetime = definition.myTouchOfDeathTime < locMinLifetime ? ourNoLifetime : definition.myTouchOfDeathTime;
	// With a lifetime the clock waits at -1; the first visual update or a bounce against a driven
	// part adds 1 and so starts it at 0.
	myClock = definition.myTouchOfDeathTime < locMinLifetime ? locNeverClock : -1.0f;
	// A mesh on the bone itself or on a direct child counts; deeper descendants are not searched.
	myHasMeshesFlag = model->myBones[myBone].myMesh != nullptr;
	for (u32 b = 0; !myHasMeshesFlag && model->myBoneParents && b < model->myBoneCountAtBind; ++b)
		myHasMeshesFlag = model->myBoneParents[b] == myBone && model->myBones[b].myMesh;
	// 4.
	if (!definition.myWreckState.empty() && !definition.myMeshBone.empty())
	{
		// A bad mesh bone is only logged; the part then carries on with its ordinary kind and no
		// wreck link.
		const s32 meshBone = model->GetBoneIndex(definition.myMeshBone.c_str());
		if (meshBone < 0)
			QC_ERROR("%s: Could not setup wreck due to bad myMeshBone value in ICE.", myName.c_str());
		else
		{
			myWreckLink = new WreckLink();
			std::string state = definition.myWreckState.substr(0, 4);
			myWreckLink->myState = PLP_FourCharacterId(state);
			myWreckLink->myMeshBone = meshBone;
			myKind = KIND_WRECK;
		}
	}
	// 5. to 7.
	PrivConvertEvents(aData, anIndex);
	// The force actions need myBody, so they can only follow a successful body.
	if (!PrivMakeBody(aData, anIndex))
		return false;
	// 8.
	PrivMakeForceActions(aData, anIndex);
	return true;
}

void PLP_PhysPart::PrivConvertEvents(const TV3D_PhysicsData& aData, s32 anIndex)
{
	for (const TV3D_PhysicsData::Event& source : aData.myRigidBodies[size_t(anIndex)].myEvents)
	{
		Event event;
		// The word NONE leaves the state at 0, which PrivTryEvent reads as no animation.
		if (source.myTriggerState != "NONE")
			event.myTriggerState = PLP_FourCharacterId(source.myTriggerState);
		event.mySoundFile = source.mySoundFile;
		event.myRadius = source.myRadius;
		event.myStrength = source.myStrength;
		// Zero means not given here: a count of 0 becomes two firings, and a delay near 0 becomes
		// two seconds.
		event.myMaxCount = source.myCount == 0 ? 2 : source.myCount;
		event.myMinInterval = source.myDelay < 0.00001f ? 2.0f : source.myDelay;
		event.myJointFlags = source.myJointFlags;
		// An event needs an animation, a sound or an explosion with both radius and strength to be
		// enabled; joint flags alone do not enable it.
		const bool enabledFlag = event.myTriggerState != 0 || !event.mySoundFile.empty()
			|| (event.myRadius > 0.001f && event.myStrength > 0.001f);
		event.myDisabledFlag = !enabledFlag;
		(void)(source.myType == 0 ? myHitEvents : myImpactEvents).Add(event);
	}
}

bool PLP_PhysPart::PrivMakeBody(const TV3D_PhysicsData& aData, s32 anIndex)
{
	const TV3D_PhysicsData::Body& definition = aData.myRigidBodies[size_t(anIndex)];
	PLP_PhysRepCacheEntry* entry = myRep.GetCacheEntry();
	// Low physics only cheapens death effects; other representations keep full bodies.
	const bool cheapFlag = LowPhysics() && myRep.IsDeathEffect();
	// 5. The shape, shared through the cache entry.
	QP_Shape* shape = entry && anIndex < entry->myShapes.Count() ? entry->myShapes[anIndex] : nullptr;
	// Measured even when the shape comes from the cache, because a wreck link needs it for its
	// sinking depth.
	f32 largest = 0.0f;
	for (const TV3D_PhysicsData::Element& element : definition.myElements)
		if (!element.myNoPhysicsFlag)
			largest = std::max(largest, ElementDiameter(element));
	// Whichever branch supplies the shape, this method then holds exactly one reference, dropped
	// after the body has been created.
	if (shape)
		shape->AddRef();
	else if (cheapFlag)
		shape = QP_Shape::CreateBox(locTinyBox, locTinyBox, locTinyBox);
	else
	{
		QC_GrowingArray<QP_Shape*> parts;
		QC_GrowingArray<QC_Matrix44> transforms;
		(void)parts.Init(4, 4);
		(void)transforms.Init(4, 4);
		for (const TV3D_PhysicsData::Element& element : definition.myElements)
		{
			if (element.myNoPhysicsFlag)
				continue;
			if (QP_Shape* part = ElementShape(element))
			{
				(void)parts.Add(part);
				(void)transforms.Add(RotationHPB(element.myHeadingPitchBank, element.myPosition));
			}
		}
		if (parts.Count() != 0)
			shape = QP_Shape::CreateCompound(parts, transforms, !myDynamicFlag, nullptr);
		// The single shapes were needed only to build the compound, so their creation references
		// are given back, also when no compound came out.
		for (QP_Shape* part : parts)
			part->Release();
	}
	if (!shape)
		return false;
	if (entry && anIndex < entry->myShapes.Count() && !entry->myShapes[anIndex])
	{
		// The cache entry gets a reference of its own, separate from the one released below.
		entry->myShapes[anIndex] = shape;
		shape->AddRef();
	}
	// 7. The body on the bone's current pose.
	QR_MainObject* model = myRep.GetModel();
	QP_RigidBodyInfo info;
	(void)model->GetBoneMatrix(myBone, info.myTransform);
	// The bone matrix may carry scale, but the body is to start from a pure rotation and position.
	Orthonormalise(info.myTransform);
	info.myShape = shape;
	info.myCollisionLayer = myKind;
	info.myMass = definition.myWeight;
	info.myCentreOfMass[0] = definition.myCentreOfGravity.x;
	info.myCentreOfMass[1] = definition.myCentreOfGravity.y;
	info.myCentreOfMass[2] = definition.myCentreOfGravity.z;
	info.myFriction = definition.myFriction;
	info.myRestitution = definition.myElasticity;
	info.myMotionKind = myKind == KIND_DRIVEN ? QP_RigidBodyInfo::MOTION_KIND_KEYFRAMED
		: (myDynamicFlag ? QP_RigidBodyInfo::MOTION_KIND_DYNAMIC : QP_RigidBodyInfo::MOTION_KIND_FIXED);
	// The cheap body overrides motion and layer only in the creation info; myKind keeps its value.
	// Being fixed, it also gets no listeners below and so queues no reports.
	if (cheapFlag)
	{
		info.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_FIXED;
		info.myCollisionLayer = 0;
	}
	if (myWreckLink)
	{
		myWreckLink->myLargestDiameter = largest;
		myWreckLink->myStartPosition = PositionOf(info.myTransform);
	}
	myBody = new QP_RigidBody();
	const bool madeFlag = myBody->CreateHavokBody(info) != nullptr;
	shape->Release();
	if (!madeFlag)
	{
		// Clearing the pointer keeps the destructor from touching a body that was never made.
		myBody->Release();
		myBody = nullptr;
		return false;
	}
	myBody->SetOwner(this);
	if (info.myMotionKind != QP_RigidBodyInfo::MOTION_KIND_FIXED)
	{
		myBody->AddCollisionListener(this);
		myBody->AddActivationListener(this);
	}
	// Applies to loose debris and wrecks of a representation that is not a death effect; the parts
	// of a death effect are left free from the start.
	if (myDynamicFlag && (myKind == KIND_DEBRIS || myKind == KIND_WRECK) && !myRep.IsDeathEffect() && !cheapFlag)
		myBody->MakeFixedUntilHit();
	myBody->SetName(myName.c_str());
	if (QP_Engine* world = myRep.GetWorld())
		world->Insert(myBody);
	return true;
}

void PLP_PhysPart::PrivMakeForceActions(const TV3D_PhysicsData& aData, s32 anIndex)
{
	QP_Engine* world = myRep.GetWorld();
	for (const TV3D_PhysicsData::ForceAction& source : aData.myRigidBodies[size_t(anIndex)].myForceActions)
	{
		// Each action belongs to one variant of the representation, and the others are skipped.
		if (source.myVariant != myRep.GetVariant())
			continue;
		QP_Action* action = nullptr;
		// Bit 2 of the flags picks the decaying force; without it the force acts at an offset on
		// the body.
		if (source.myFlags & 2u)
			action = QP_DecayForceAction::Create(myBody, source.myMinDelay, source.myMaxDelay, source.myMinDuration, source.myMaxDuration,
				source.myMinDecay, source.myMaxDecay, source.myForceFactor);
		else
			action = QP_PositionalForceAction::Create(myBody, source.myOffset, source.myMinForce, source.myMaxForce, source.myMinDelay,
				source.myMaxDelay, source.myMinDuration, source.myMaxDuration, source.myMinDecay, source.myMaxDecay, source.myFlags);
		if (!action)
			continue;
		(void)myForceActions.Add(action);
		if (world)
			world->Insert(action);
	}
}

void PLP_PhysPart::UpdateVisualRep(bool aForceFlag)
{
	QR_MainObject* model = myRep.GetModel();
	// Wreck parts are left out because PrivAdvanceWreck poses them through their animation.
	if (!myVisibleFlag || myWreckLink || !model || !myBody)
		return;
	if (myVisualFrame == PLP_PhysRep::GetFrame() && !aForceFlag)
		return;
	myVisualFrame = PLP_PhysRep::GetFrame();
	// 1.
	const bool drivenMainFlag = myKind == KIND_DRIVEN && (myMainFlag || myRep.GetParts().Count() == 1);
	// A driven main part, or a driven part that is the only one, follows the representation's
	// transform; others follow their simulated body.
	QC_Matrix44 pose = drivenMainFlag ? myRep.GetTransform() : myBody->GetTransform();
	if (myMainFlag && myKind == KIND_DRIVEN)
		PrivClampToMap(pose);
	// 2.
	f32 rotation[9];
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			rotation[3 * r + c] = pose.m[r][c];
	(void)model->SetBoneOverride(rotation, myBone, 0.0f);
	const f32 position[3] = {pose.m[3][0], pose.m[3][1], pose.m[3][2]};
	(void)model->SetBonePositionOverride(position, myBone);
	// 3.
	if (!myMainFlag || myKind != KIND_DRIVEN)
		model->myFlags |= QR_OBJECTFLAG_OVERRIDDEN;
	else
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				model->myMatrix.m[r][c] = pose.m[r][c];
	if (myMainFlag)
	{
		// The pivot offset is in the part's local axes, so it is turned by the pose before being
		// added. With position (10, 0, 5), pivot (0, 0, 2) and a third row of (1, 0, 0) the owner
		// is placed at (12, 0, 5).
		const QC_Vector3f& pivot = myRep.GetPivotOffset();
		f32 place[3];
		for (s32 c = 0; c < 3; ++c)
			place[c] = pose.m[3][c] + pivot.x * pose.m[0][c] + pivot.y * pose.m[1][c] + pivot.z * pose.m[2][c];
		if (PL3D_Rep* owner = myRep.GetOwner())
			owner->SetPosition(place);
		else
			for (s32 c = 0; c < 3; ++c)
				model->myMatrix.m[3][c] = place[c];
	}
	// 4.
	if (!myStartedFlag && (myKind == KIND_DEBRIS || myKind == KIND_BOUNCED_OUT))
	{
		// The first shown update starts a waiting clock, -1 + 1 = 0, and links the part. If a
		// bounce has already started it, the test below fails and the clock runs on undisturbed.
		myStartedFlag = true;
		if (myClock < 0.0f && myClock > locNeverClock)
		{
			myClock += 1.0f;
			if (myClock >= 0.0f)
				LinkLifetime();
		}
	}
}

void PLP_PhysPart::PrivClampToMap(QC_Matrix44& aPose)
{
	const f32 width = PLP_PhysRep::GetMapWidth();
	const f32 depth = PLP_PhysRep::GetMapDepth();
	const f32 x = aPose.m[3][0], y = aPose.m[3][1], z = aPose.m[3][2];
	// Height alone never triggers a correction; it is raised to 0 only when x or z is outside. On
	// a map 512 wide, x = -3 becomes 0.1 and x = 600 becomes 512. Width and depth must be at least
	// 0.1, as std::clamp requires ordered bounds.
	if (x <= width && z <= depth && x >= 0.0f && z >= 0.0f)
		return;
	const f32 nx = std::clamp(x, 0.1f, width);
	const f32 nz = std::clamp(z, 0.1f, depth);
	const f32 ny = std::max(y, 0.0f);
	QC_LOG("%p: Out of range, moving (%.1f, %.1f, %.1f) to (%.1f, %.1f, %.1f)", static_cast<void*>(&myRep), x, y, z, nx, ny, nz);
	aPose.m[3][0] = nx;
	aPose.m[3][1] = ny;
	aPose.m[3][2] = nz;
	// The caller shows the corrected pose, so the body is moved to match, and its motion is
	// stopped lest it carry on outwards.
	myBody->SetTransform(aPose);
	myBody->StopMotion();
}

void PLP_PhysPart::PrivStop()
{
	// With the clock at the never value, neither the visual update nor a bounce can start this
	// lifetime again.
	myLifetime = ourNoLifetime;
	myClock = locNeverClock;
	UnlinkLifetime();
}

void PLP_PhysPart::UpdateLifetime(f32 aFrameTime)
{
	if (myClock < 0.0f)
		return;
	myClock += aFrameTime;
	if (myClock < myLifetime)
		return;
	PL3D_Rep* owner = myRep.GetOwner();
	// Nothing needs to fade on a hidden owner, so the lifetime simply ends.
	if (owner && !owner->IsVisibleFlag())
	{
		PrivStop();
		return;
	}
	QR_MainObject* model = myRep.GetModel();
	// While another visible part with meshes has time left, only this part disappears: its bone is
	// dropped far below the ground. A sibling without a lifetime counts as having time left, since
	// its clock stays below its lifetime. The last such part falls through and fades the whole
	// model.
	if (myHasMeshesFlag)
		for (PLP_PhysPart* sibling : myRep.GetParts())
			if (sibling && sibling != this && sibling->myHasMeshesFlag && sibling->myVisibleFlag && sibling->myClock < sibling->myLifetime)
			{
				if (model)
				{
					QC_Matrix44 pose = myBody->GetTransform();
					const f32 below[3] = {pose.m[3][0], locHiddenBoneHeight, pose.m[3][2]};
					(void)model->SetBonePositionOverride(below, myBone);
				}
				// Once this is false UpdateVisualRep returns early, so it cannot lift the bone
				// back up.
				myVisibleFlag = false;
				UnlinkLifetime();
				return;
			}
	if (!owner)
	{
		// Without an owner the model fades here over one second: lifetime 5 and clock 5.25 give
		// 191. The part stays linked so that later updates continue the fade, which is held at 0.
		const f32 alpha = std::max(0.0f, 255.0f * (1.0f - (myClock - myLifetime)));
		if (model)
			model->SetAlpha(u32(alpha), -1);
		return;
	}
	(void)owner->FadeOut(false, 1.0f);
	// Stopping makes the owner's fade a single request instead of one per update.
	PrivStop();
}

void PLP_PhysPart::SetKind(s32 aKind)
{
	myKind = aKind;
	if (myBody)
		myBody->SetCollisionLayer(aKind);
}

void PLP_PhysPart::ResetToBone()
{
	QR_MainObject* model = myRep.GetModel();
	if (!model || !myBody)
		return;
	QC_Matrix44 pose;
	if (!model->GetBoneMatrix(myBone, pose))
		return;
	Orthonormalise(pose);
	myBody->SetTransform(pose);
	// PrivAdvanceWreck places the body from this position, so leaving it old would throw the wreck
	// back at the next hit.
	if (myWreckLink)
		myWreckLink->myStartPosition = PositionOf(pose);
}

void PLP_PhysPart::LinkLifetime()
{
	// Linking twice would make the part its own neighbour and the walk endless.
	if (myLinkedFlag)
		return;
	myNext = ourLifetimeHead;
	myPrevious = nullptr;
	if (ourLifetimeHead)
		ourLifetimeHead->myPrevious = this;
	ourLifetimeHead = this;
	myLinkedFlag = true;
}

void PLP_PhysPart::UnlinkLifetime()
{
	if (!myLinkedFlag)
		return;
	// Without a predecessor the part is the head, so the head moves on instead.
	if (myPrevious)
		myPrevious->myNext = myNext;
	else
		ourLifetimeHead = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	myNext = myPrevious = nullptr;
	myLinkedFlag = false;
}

s32 PLP_PhysPart::GetLifetimeListCount()
{
	s32 count = 0;
	for (const PLP_PhysPart* part = ourLifetimeHead; part; part = part->myNext)
		++count;
	return count;
}

void PLP_PhysPart::UpdateLifetimes(f32 aFrameTime)
{
	for (PLP_PhysPart* part = ourLifetimeHead; part;)
	{
		// Fetched beforehand because the update may unlink the part, which clears its myNext.
		PLP_PhysPart* next = part->myNext;
		part->UpdateLifetime(aFrameTime);
		part = next;
	}
}

PLP_PhysPart* PLP_PhysPart::FromListener(QP_Listener* aListener) { return dynamic_cast<PLP_PhysPart*>(aListener); }

void PLP_PhysPart::OnEvent(const QP_Event& anEvent)
{
	Contact contact;
	contact.myPosition = anEvent.myPosition;
	contact.myNormal = anEvent.myDirection;
	contact.mySpeed = anEvent.myValue;
	switch (anEvent.myKind)
	{
	case QP_Event::KIND_ACTIVATED:
		contact.myOwnBody = myBody;
		contact.myKind = Contact::KIND_ACTIVATED;
		break;
	case QP_Event::KIND_CONTACT:
	{
		auto* second = static_cast<QP_RigidBody*>(anEvent.mySecondObject);
		contact.myOwnBody = myBody;
		// This part's body may be either one of the pair; the other body is whichever is not
		// myBody.
		contact.myOtherBody = anEvent.myFirstBody == myBody ? second : anEvent.myFirstBody;
		contact.myKind = Contact::KIND_CONTACT;
		break;
	}
	case QP_Event::KIND_ENTERED_PHANTOM:
		// Here the body comes from the event, so ProcessContacts finds the part through that
		// body's owner, which need not be this listener.
		contact.myOwnBody = anEvent.myFirstBody;
		contact.myKind = Contact::KIND_WATER;
		break;
	default:
		return;
	}
	// The queue is static and no constructor sets it up, so the first report does.
	if (ourContacts.GetGrowStep() == 0)
		(void)ourContacts.Init(64, 64);
	(void)ourContacts.Add(contact);
}

void PLP_PhysPart::ProcessContacts()
{
	// Handling may delete nothing, but may queue no new reports either: the
	// world does not step meanwhile.
	for (s32 i = 0; i < ourContacts.Count(); ++i)
	{
		const Contact contact = ourContacts[i];
		// The part is looked up when the report is handled; a body whose owner has been cleared is
		// skipped.
		PLP_PhysPart* part = contact.myOwnBody ? FromListener(contact.myOwnBody->GetOwner()) : nullptr;
		if (!part)
			continue;
		switch (contact.myKind)
		{
		case Contact::KIND_CONTACT:
			part->PrivContact(contact);
			part->myRep.OnPartActivated();
			break;
		case Contact::KIND_ACTIVATED:
			part->myRep.OnPartActivated();
			break;
		case Contact::KIND_WATER:
			part->PrivSplash(contact);
			break;
		default:
			break;
		}
	}
	ourContacts.SetSize(0);
}

void PLP_PhysPart::PrivSplash(const Contact& aContact)
{
	PLP_Physics* physics = PLP_Physics::GetInstance();
	PL3D_World* world = PL3D_World::ourInstance;
	if (!physics || physics->GetSplashModel().empty() || !world || !aContact.myOwnBody)
		return;
	// Only the horizontal direction turns the splash: its third row becomes the flattened normal.
	// A purely vertical normal has no heading and leaves the default rotation.
	QC_Vector3f facing(aContact.myNormal.x, 0.0f, aContact.myNormal.z);
	QC_Matrix33 rotation;
	if (facing.Length2() > 0.0f)
	{
		facing.Normalize();
		rotation = QC_Matrix33(facing.z, 0.0f, -facing.x, 0.0f, 1.0f, 0.0f, facing.x, 0.0f, facing.z);
	}
	const QC_Vector3f position = aContact.myOwnBody->GetPosition();
	// The splash sits at the body's x and z but on the water surface, not at the body's height.
	const f32 place[3] = {position.x, physics->GetWaterHeight(), position.z};
	if (PL3D_Rep* splash = world->CreateModel(rotation, physics->GetSplashModel().c_str(), place, QI_Time::ourCurrentTime))
		(void)splash->FadeOut(true, locSplashFadeSeconds);
}

void PLP_PhysPart::PrivContact(const Contact& aContact)
{
	QP_RigidBody* other = aContact.myOtherBody;
	PLP_PhysPart* otherPart = other ? FromListener(other->GetOwner()) : nullptr;
	const bool fastFlag = std::fabs(aContact.mySpeed) > locEventSpeed;
	if (otherPart)
	{
		PrivCountBounce(*otherPart);
		if (fastFlag)
		{
			// Between two parts the slower one counts as being hit and the faster one as hitting;
			// at equal speed the impact events fire. Against anything else only impact events are
			// tried.
			const bool slowerFlag = myBody->GetLinearVelocity().Length() < other->GetLinearVelocity().Length();
			for (Event& event : slowerFlag ? myHitEvents : myImpactEvents)
				if (!event.myDisabledFlag)
					PrivTryEvent(event, aContact.myPosition);
		}
	}
	else if (fastFlag)
		for (Event& event : myImpactEvents)
			if (!event.myDisabledFlag)
				PrivTryEvent(event, aContact.myPosition);
	if (myWreckLink && otherPart && !otherPart->myWreckLink && other->GetShape())
	{
		// The lower bound keeps the division below finite when no time has passed.
		const f32 frameTime = std::max(f32(QI_Time::ourElapsedTime), 0.001f);
		// Mass 1000, size 2, frame time 0.05 and speed 5 give 1000 / 0.005 * 0.001 + 5 = 205,
		// which advances the wreck by 0.00205. The upper limit of 100000 corresponds to complete
		// wreckage in one hit.
		const f32 impact = std::clamp(other->GetMass() / (other->GetShape()->GetSizeMeasure() * frameTime * frameTime) * 0.001f + aContact.mySpeed,
			0.0f, 100000.0f);
		if (myWreckLink->myProgress < 1.0f)
			PrivAdvanceWreck(impact * 0.00001f);
	}
}

void PLP_PhysPart::PrivCountBounce(const PLP_PhysPart& anOther)
{
	if (myKind != KIND_DEBRIS || anOther.myKind != KIND_DRIVEN)
		return;
	if (myClock < 0.0f && myClock > locNeverClock)
	{
		myClock += 1.0f;
		if (myClock >= 0.0f)
			LinkLifetime();
	}
	const f32 now = QI_Time::ourCurrentTime;
	// Touches within 0.1 seconds belong to the same bounce and do not move the stored time. A gap
	// above 0.3 seconds starts over at 0; gaps between count. With a limit of 10 and touches every
	// 0.2 seconds, the eleventh after the reset changes the kind, which also ends the counting.
	if (now - myLastBounceTime < 0.1f)
		return;
	if (now - myLastBounceTime > 0.3f)
		myBounceCount = 0;
	else if (++myBounceCount > myMaxBounces)
		SetKind(KIND_BOUNCED_OUT);
	myLastBounceTime = now;
}

void PLP_PhysPart::PrivTryEvent(Event& anEvent, const QC_Vector3f& aPosition)
{
	const f32 now = QI_Time::ourCurrentTime;
	// With a count of 2 and an interval of 2 seconds, an event fired at 10 is refused at 11, fires
	// again at 12 and then never more.
	if (anEvent.myFiredCount >= anEvent.myMaxCount || now - anEvent.myLastFireTime < anEvent.myMinInterval)
		return;
	if (!anEvent.mySoundFile.empty())
	{
		++ourSoundRequests;
		(void)QS2_Utility::PlayAtPosition(s32(QC_HashString(anEvent.mySoundFile.c_str())), aPosition.x, aPosition.y, aPosition.z);
	}
	QR_MainObject* model = myRep.GetModel();
	if (anEvent.myTriggerState && model)
		(void)model->PlayAnimation(anEvent.myTriggerState, -1, false, true);
	if (anEvent.myRadius > 0.001f && anEvent.myStrength > 0.001f)
	{
		// Only pushable parts of this same representation are pushed directly; the spawn hook,
		// when set, is told about the explosion separately.
		for (PLP_PhysPart* part : myRep.GetParts())
			if (part && part->myKind == KIND_PUSHABLE && part->myBody && part->myBody->IsWithinDistance(aPosition, anEvent.myRadius))
				QP_Explosion::ApplyToBody(aPosition, anEvent.myStrength, part->myBody);
		if (PLP_PhysRep::ourSpawnExplosion)
			PLP_PhysRep::ourSpawnExplosion(aPosition, anEvent.myRadius, anEvent.myStrength * 0.1f, anEvent.myStrength, 0.0f);
	}
	// Bit 1 frees ball joints and bit 2 hinges, limited to joints on this body. They leave the
	// world but stay in the representation's list, so IsInWorld skips them on a later firing.
	if (anEvent.myJointFlags & 3u)
		if (QP_Engine* world = myRep.GetWorld())
			for (QP_Constraint* joint : myRep.GetJoints())
			{
				const bool ballFlag = joint->GetJointKind() == QP_Constraint::JOINT_BALL_AND_SOCKET && (anEvent.myJointFlags & 1u);
				const bool hingeFlag = joint->GetJointKind() == QP_Constraint::JOINT_HINGE && (anEvent.myJointFlags & 2u);
				if ((ballFlag || hingeFlag) && joint->IsInWorld() && joint->IsAttachedTo(myBody))
					world->Remove(joint);
			}
	++anEvent.myFiredCount;
	anEvent.myLastFireTime = now;
}

void PLP_PhysPart::PrivAdvanceWreck(f32 anAmount)
{
	// Progress is stored before the checks below, so it advances even when there is no model or no
	// usable animation length.
	myWreckLink->myProgress = std::clamp(myWreckLink->myProgress + anAmount, 0.0f, 1.0f);
	QR_MainObject* model = myRep.GetModel();
	if (!model)
		return;
	const f32 length = model->GetAnimationLength(myWreckLink->myState);
	if (length <= 0.0f || length >= 1e30f)
		return;
	(void)model->PlayAnimationAtTime(myWreckLink->myState, myWreckLink->myProgress * length, myWreckLink->myMeshBone, true, false);
	QC_Matrix44 pose = myBody->GetTransform();
	pose.m[3][0] = myWreckLink->myStartPosition.x;
	// The sinking is computed from the start position, so repeated hits do not add up errors. A
	// diameter of 4 at progress 0.5 lowers the body by 0.5; a finished wreck lies a quarter of its
	// diameter deeper.
	pose.m[3][1] = myWreckLink->myStartPosition.y - myWreckLink->myLargestDiameter * myWreckLink->myProgress * 0.25f;
	pose.m[3][2] = myWreckLink->myStartPosition.z;
	myBody->SetTransform(pose);
}
