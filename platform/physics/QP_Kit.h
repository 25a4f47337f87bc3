// What the physics sources share about Bullet (never included by a header):
// the kit's headers, conversions between the engine's vectors and matrices
// and Bullet's, and how a kit collision object carries the wrapper's data.
//
// Every collision object the wrapper makes carries its 32-bit collision
// filter info in its user index (the layer in the low five bits) and its
// wrapper in its user pointer: a QP_RigidBody for rigid bodies, the
// QP_Object (explosion or box phantom) for ghost objects.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Vector3.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

class QP_RigidBody;

[[nodiscard]] inline btVector3 QP_ToKit(const QC_Vector3f& aVector) { return btVector3(aVector.x, aVector.y, aVector.z); }
[[nodiscard]] inline QC_Vector3f QP_FromKit(const btVector3& aVector) { return QC_Vector3f(aVector.x(), aVector.y(), aVector.z()); }

// A QC_Matrix44 (row vectors: rows 0 to 2 the rotation, row 3 the position)
// as a kit transform, its rotation rows made orthonormal first.
[[nodiscard]] btTransform QP_TransformFromMatrix(const QC_Matrix44& aMatrix);
[[nodiscard]] QC_Matrix44 QP_MatrixFromTransform(const btTransform& aTransform);

[[nodiscard]] inline u32 QP_FilterInfoOf(const btCollisionObject* anObject) { return u32(anObject->getUserIndex()); }
// The wrapper of a kit rigid body, null for other collision objects.
[[nodiscard]] inline QP_RigidBody* QP_BodyOf(const btCollisionObject* anObject)
{
	if (!anObject || anObject->getInternalType() != btCollisionObject::CO_RIGID_BODY)
		return nullptr;
	return static_cast<QP_RigidBody*>(anObject->getUserPointer());
}

// The most linear (m/s) and angular (rad/s) speed of a body, kept in its
// second and third user indices; the engine clamps the velocities after each
// step.
inline void QP_SetVelocityLimits(btRigidBody& aBody, s32 aLinear, s32 anAngular)
{
	aBody.setUserIndex2(aLinear);
	aBody.setUserIndex3(anAngular);
}

// The damping every body gets: none on its motion, a little on its spin, so
// that rolling debris and ragdolls come to rest.
inline constexpr float QP_LINEAR_DAMPING = 0.0f;
inline constexpr float QP_ANGULAR_DAMPING = 0.05f;
