// A soldier's body after death (type code 5): five capsules (torso, thighs,
// arms) joined to the torso by four ball-and-socket joints, built from the
// model's bones by name, and afterwards driving those bones. Insert puts the
// whole ragdoll into the world at once; its destruction takes its bodies and
// joints out again.
//
// Bodies (end bone, start bone, radius, layer): Shoulders-Pelvis 0.15 on 13,
// L_Foot-L_Thigh and R_Foot-R_Thigh 0.06 on 13, L_Hand-L_Arm and
// R_Hand-R_Arm 0.05 on 14; each of mass 10. Joints at L_Arm, R_Arm, L_Thigh
// and R_Thigh to the torso. A model that lacks one of the ten bones gets no
// ragdoll (an error line; HasPhysicsSystem is false and nothing happens).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Vector3.h"
#include "QP_Object.h"

class btRigidBody;
class btTypedConstraint;
class btDiscreteDynamicsWorld;
class QP_BonePose;
class QP_Engine;

class QP_Ragdoll : public QP_Object
{
public:
	// aModel is not owned and must outlive the ragdoll.
	explicit QP_Ragdoll(QP_BonePose* aModel);

	// A capsule from the end bone to the start bone; returns its index, -1
	// when a bone is missing.
	s32 AddBone(const char* anEndBone, const char* aStartBone, float aRadius, u32 aFilterInfo);
	// A ball-and-socket joint at the pivot bone between two bodies.
	bool AddJoint(const char* aPivotBone, const char* aSecondBone, s32 aFirst, s32 aSecond);
	// Writes every body's pose into its start bone: rotation override (blend
	// time 0) and position override. Nothing without a physics system.
	void ApplyToModelBones();

	[[nodiscard]] bool HasPhysicsSystem() const { return myBodies.Count() > 0; }
	[[nodiscard]] s32 GetBodyCount() const { return myBodies.Count(); }
	[[nodiscard]] btRigidBody* GetBody(s32 anIndex) const;
	[[nodiscard]] s32 GetJointCount() const;
	[[nodiscard]] btTypedConstraint* GetJoint(s32 anIndex) const;

private:
	friend class QP_Engine;
	struct Bone;
	struct Joints;

	~QP_Ragdoll() override;
	bool PrivEnterWorld(btDiscreteDynamicsWorld& aWorld, QP_Engine& anEngine);
	void PrivLeaveWorld();

	QP_BonePose* myModel;
	QC_GrowingArray<Bone*> myBodies;
	Joints* myJoints;
	btDiscreteDynamicsWorld* myWorld = nullptr;
	QP_Engine* myEngine = nullptr;
};
