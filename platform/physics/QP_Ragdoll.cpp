/*
 * Turns a posed skeleton into capsules and ball joints, and later the simulated capsules back into
 * a pose. The constructor reads the model's world matrices through AddBone and AddJoint;
 * PrivEnterWorld and PrivLeaveWorld then move the bodies and joints in and out of a Bullet world,
 * and ApplyToModelBones writes the result to the model. Joints refer to bodies by index, so bodies
 * must be made first. The ragdoll owns its shapes, bodies and joints, in a world or not.
 */
#include "QP_Ragdoll.h"

#include "QC_Debug.h"
#include "QP_BonePose.h"
#include "QP_Engine.h"
#include "QP_Kit.h"

#include <vector>

namespace
{
struct BoneSpec
{
	const char* myEnd;
	const char* myStart;
	float myRadius;
	u32 myLayer;
};
// The order fixes the body indices that locJoints uses: 0 is the torso, 1 and 2 the legs, 3 and 4
// the arms. Inserting an entry anywhere but at the end means changing those indices too.
constexpr BoneSpec locBones[] = {
	{"Shoulders", "Pelvis", 0.15f, 13},
	{"L_Foot", "L_Thigh", 0.06f, 13},
	{"R_Foot", "R_Thigh", 0.06f, 13},
	{"L_Hand", "L_Arm", 0.05f, 14},
	{"R_Hand", "R_Arm", 0.05f, 14},
};
struct JointSpec
{
	const char* myPivot;
	const char* mySecond;
	s32 myFirst;
	s32 mySecondBody;
};
constexpr JointSpec locJoints[] = {
	{"L_Arm", "Shoulders", 3, 0},
	{"R_Arm", "Shoulders", 4, 0},
	{"L_Thigh", "Shoulders", 1, 0},
	{"R_Thigh", "Shoulders", 2, 0},
};
constexpr float locBoneMass = 10.0f;
}

struct QP_Ragdoll::Bone
{
	s32 myBone;
	btCapsuleShape* myShape;
	btRigidBody* myBody;
	// From the body's centre to the start bone, in the body's frame.
	btVector3 myOffset;
	// The start bone's rotation in the body's frame (the capsule lies along
	// the body's y).
	btQuaternion myBoneRotation;
};

struct QP_Ragdoll::Joints
{
	std::vector<btTypedConstraint*> myList;
};

QP_Ragdoll::QP_Ragdoll(QP_BonePose* aModel)
	: QP_Object(TYPE_RAGDOLL)
	, myModel(aModel)
	, myJoints(new Joints)
{
	myBodies.Init(6, 6);
	if (!myModel)
		return;
	// Names are checked before the first body is made, so the constructor builds either the whole
	// set or nothing, and no missing bone can shift the indices of later bodies.
	for (const BoneSpec& bone : locBones)
		for (const char* name : {bone.myEnd, bone.myStart})
			if (myModel->FindBone(name) < 0)
			{
				QC_ERROR("QP_Ragdoll: the model has no bone \"%s\": no ragdoll", name);
				return;
			}
	for (const BoneSpec& bone : locBones)
		(void)AddBone(bone.myEnd, bone.myStart, bone.myRadius, bone.myLayer);
	for (const JointSpec& joint : locJoints)
		(void)AddJoint(joint.myPivot, joint.mySecond, joint.myFirst, joint.mySecondBody);
}

QP_Ragdoll::~QP_Ragdoll()
{
	// Bullet's world keeps plain pointers to joints and bodies, so they leave it before they are
	// deleted; joints go before the bodies they refer to, and each body before its shape.
	PrivLeaveWorld();
	for (btTypedConstraint* joint : myJoints->myList)
		delete joint;
	delete myJoints;
	for (Bone* bone : myBodies)
	{
		delete bone->myBody;
		delete bone->myShape;
		delete bone;
	}
}

btRigidBody* QP_Ragdoll::GetBody(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myBodies.Count() ? myBodies[anIndex]->myBody : nullptr;
}

s32 QP_Ragdoll::GetJointCount() const
{
	return s32(myJoints->myList.size());
}

btTypedConstraint* QP_Ragdoll::GetJoint(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < GetJointCount() ? myJoints->myList[size_t(anIndex)] : nullptr;
}

s32 QP_Ragdoll::AddBone(const char* anEndBone, const char* aStartBone, float aRadius, u32 aFilterInfo)
{
	const s32 end = myModel ? myModel->FindBone(anEndBone) : -1;
	const s32 start = myModel ? myModel->FindBone(aStartBone) : -1;
	if (end < 0 || start < 0)
	{
		QC_ERROR("QP_Ragdoll::AddBone: no bone \"%s\"", end < 0 ? anEndBone : aStartBone);
		return -1;
	}
	const btTransform endTransform = QP_TransformFromMatrix(myModel->GetBoneWorldMatrix(end));
	const btTransform startTransform = QP_TransformFromMatrix(myModel->GetBoneWorldMatrix(start));
	// For a start bone at (0, 1, 0) and an end bone at (0, 0.2, 0), half is (0, 0.4, 0), the
	// length 0.8 and the body's centre (0, 0.6, 0). The caps come on top: with radius 0.06 the
	// capsule measures 0.92 from tip to tip.
	const btVector3 half = (startTransform.getOrigin() - endTransform.getOrigin()) * 0.5f;
	const btVector3 offset = startTransform.getBasis().transpose() * half;
	// A capsule from offset to -offset: its axis along the offset.
	const float length = offset.length() * 2.0f;
	btCapsuleShape* shape = new btCapsuleShape(aRadius, length);
	// The kit's capsule lies along y: turn y onto the offset.
	btTransform body = startTransform;
	btVector3 up(0, 1, 0);
	// Two bones at the same point give length zero, which cannot be normalised; y then stands in
	// as the axis and the capsule is a plain sphere.
	btVector3 axis = length > 0.0f ? offset.normalized() : up;
	const btQuaternion toAxis = shortestArcQuatNormalize2(up, axis);
	body.setRotation(startTransform.getRotation() * toAxis);
	// The body's centre is halfway between the two bones.
	body.setOrigin(startTransform.getOrigin() - half);
	btVector3 inertia;
	shape->calculateLocalInertia(locBoneMass, inertia);
	btRigidBody::btRigidBodyConstructionInfo construction(locBoneMass, nullptr, shape, inertia);
	construction.m_startWorldTransform = body;
	construction.m_friction = 1.0f;
	construction.m_restitution = 0.0f;
	construction.m_linearDamping = QP_LINEAR_DAMPING;
	construction.m_angularDamping = QP_ANGULAR_DAMPING;
	btRigidBody* kitBody = new btRigidBody(construction);
	// No user pointer is set, so QP_BodyOf returns null for a ragdoll's bodies.
	kitBody->setUserIndex(s32(aFilterInfo));
	QP_SetVelocityLimits(*kitBody, 80, 3);
	// The start bone sits at the +y end of the capsule. The inverse of toAxis cancels the turn
	// made above, so body rotation times myBoneRotation gives the bone's own rotation again.
	Bone* bone = new Bone{start, shape, kitBody, btVector3(0, length * 0.5f, 0), toAxis.inverse()};
	myBodies.Add(bone);
	return myBodies.Count() - 1;
}

bool QP_Ragdoll::AddJoint(const char* aPivotBone, const char* aSecondBone, s32 aFirst, s32 aSecond)
{
	(void)aSecondBone;
	const s32 pivotBone = myModel ? myModel->FindBone(aPivotBone) : -1;
	btRigidBody* first = GetBody(aFirst);
	btRigidBody* second = GetBody(aSecond);
	if (pivotBone < 0 || !first || !second)
	{
		QC_ERROR("QP_Ragdoll::AddJoint: no joint at \"%s\"", aPivotBone);
		return false;
	}
	// One world point, written in the frame of each body, so the joint is satisfied from the start
	// and pulls at nothing. This holds only while the model keeps the pose from which AddBone made
	// the bodies.
	const btVector3 pivot = QP_TransformFromMatrix(myModel->GetBoneWorldMatrix(pivotBone)).getOrigin();
	btPoint2PointConstraint* joint = new btPoint2PointConstraint(*first, *second, first->getWorldTransform().inverse() * pivot,
		second->getWorldTransform().inverse() * pivot);
	joint->setUserConstraintPtr(nullptr);
	myJoints->myList.push_back(joint);
	return true;
}

void QP_Ragdoll::ApplyToModelBones()
{
	if (!myModel || !HasPhysicsSystem())
		return;
	for (const Bone* bone : myBodies)
	{
		const btTransform& transform = bone->myBody->getWorldTransform();
		const btQuaternion rotation = transform.getRotation() * bone->myBoneRotation;
		const btVector3 position = transform * bone->myOffset;
		const float quaternion[4] = {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
		myModel->SetBoneOverride(quaternion, bone->myBone, 0.0f);
		myModel->SetBonePositionOverride(bone->myBone, QP_FromKit(position));
	}
}

bool QP_Ragdoll::PrivEnterWorld(btDiscreteDynamicsWorld& aWorld, QP_Engine& anEngine)
{
	if (myWorld)
		return false;
	myWorld = &aWorld;
	myEngine = &anEngine;
	for (Bone* bone : myBodies)
		aWorld.addRigidBody(bone->myBody);
	// Joined bodies do not collide (the layer filter keeps the other pairs
	// of one ragdoll apart too).
	for (btTypedConstraint* joint : myJoints->myList)
		aWorld.addConstraint(joint, true);
	return true;
}

void QP_Ragdoll::PrivLeaveWorld()
{
	if (!myWorld)
		return;
	for (btTypedConstraint* joint : myJoints->myList)
		myWorld->removeConstraint(joint);
	for (Bone* bone : myBodies)
		myWorld->removeRigidBody(bone->myBody);
	// The engine drops its pointer here, as the ragdoll may be about to be destroyed. The cleared
	// pointers below make a second call do nothing and let the ragdoll enter a world again.
	if (myEngine)
		myEngine->PrivForgetRagdoll(this);
	myWorld = nullptr;
	myEngine = nullptr;
}
