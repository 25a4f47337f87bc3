/*
 * Checks that a ragdoll is built from a skeleton's bones, falls and settles in the engine, and
 * writes its pose back to the bones. TestSkeleton plays both ends: it hands out fixed bone
 * matrices and records each override in maps, so a test can compare what was written with where
 * the bones stood. The ragdoll holds on to the skeleton it was created with, so the skeleton has
 * to outlive it.
 */
#include "LogCapture.h"
#include "PhysicsTestBodies.h"
#include "QP_BonePose.h"
#include "QP_Ragdoll.h"

#include <strings.h>

#include <cmath>
#include <map>

using namespace PhysicsTest;

namespace
{
// A ten-bone soldier standing with its feet at the origin of its frame,
// turned by aYaw about y and placed at aPlace; it records the overrides a
// ragdoll writes. It stands in for the model instance, which does not exist
// yet: only what a ragdoll reads and drives.
class TestSkeleton : public QP_BonePose
{
public:
	TestSkeleton(const QC_Vector3f& aPlace, float aYaw, const char* aMissingBone = nullptr)
	{
		struct
		{
			const char* myName;
			// An index into this table, -1 for the root. Leaving out a bone shifts those after it,
			// so only the last one, R_Hand, can go without upsetting the parents.
			s32 myParent;
			QC_Vector3f myPosition;
		} const bones[] = {
			{"Pelvis", -1, {0.0f, 1.0f, 0.0f}},
			{"Shoulders", 0, {0.0f, 1.5f, 0.0f}},
			{"L_Thigh", 0, {-0.15f, 0.95f, 0.0f}},
			{"L_Foot", 2, {-0.15f, 0.1f, 0.0f}},
			{"R_Thigh", 0, {0.15f, 0.95f, 0.0f}},
			{"R_Foot", 4, {0.15f, 0.1f, 0.0f}},
			{"L_Arm", 1, {-0.25f, 1.45f, 0.0f}},
			{"L_Hand", 6, {-0.75f, 1.45f, 0.0f}},
			{"R_Arm", 1, {0.25f, 1.45f, 0.0f}},
			{"R_Hand", 8, {0.75f, 1.45f, 0.0f}},
		};
		const float c = std::cos(aYaw);
		const float s = std::sin(aYaw);
		for (const auto& bone : bones)
		{
			if (aMissingBone && !strcasecmp(aMissingBone, bone.myName))
				continue;
			Bone record;
			record.myName = bone.myName;
			record.myParent = bone.myParent;
			// Rows: x -> (c, 0, -s), z -> (s, 0, c).
			record.myMatrix.m[0][0] = c;
			record.myMatrix.m[0][2] = -s;
			record.myMatrix.m[2][0] = s;
			record.myMatrix.m[2][2] = c;
			// Row 3 holds the place. With yaw 1.2 at (800, 10, 800), L_Arm at x = -0.25 lands near
			// (799.909, 11.45, 800.233).
			record.myMatrix.m[3][0] = aPlace.x + bone.myPosition.x * c + bone.myPosition.z * s;
			record.myMatrix.m[3][1] = aPlace.y + bone.myPosition.y;
			record.myMatrix.m[3][2] = aPlace.z - bone.myPosition.x * s + bone.myPosition.z * c;
			myBones.push_back(record);
		}
	}

	// Ignores case, as the model's names may be spelled differently from the ragdoll's. Returns -1
	// when no bone matches.
	s32 FindBone(const char* aName) const override
	{
		for (size_t i = 0; i < myBones.size(); ++i)
			if (!strcasecmp(myBones[i].myName, aName))
				return s32(i);
		return -1;
	}
	s32 GetBoneParent(s32 aBone) const override { return myBones[size_t(aBone)].myParent; }
	QC_Matrix44 GetBoneWorldMatrix(s32 aBone) const override { return myBones[size_t(aBone)].myMatrix; }
	void SetBoneOverride(const float (&aRotation)[4], s32 aBone, float aBlendTime) override
	{
		myRotations[aBone] = btQuaternion(aRotation[0], aRotation[1], aRotation[2], aRotation[3]);
		myBlendTimes[aBone] = aBlendTime;
	}
	void SetBonePositionOverride(s32 aBone, const QC_Vector3f& aPosition) override { myPositions[aBone] = aPosition; }

	// Gives the bone's original place, not an override. The name must belong to a bone that is
	// present, since the index is used unchecked.
	QC_Vector3f PositionOf(const char* aName) const
	{
		const QC_Matrix44& m = myBones[size_t(FindBone(aName))].myMatrix;
		return QC_Vector3f(m.m[3][0], m.m[3][1], m.m[3][2]);
	}

	struct Bone
	{
		const char* myName;
		s32 myParent;
		QC_Matrix44 myMatrix;
	};
	std::vector<Bone> myBones;
	// Keyed by bone, so a later override replaces an earlier one and the size counts the bones
	// driven.
	std::map<s32, btQuaternion> myRotations;
	std::map<s32, float> myBlendTimes;
	std::map<s32, QC_Vector3f> myPositions;
};

// The two lists run in parallel and in the order of the ragdoll's bodies: entry i names the bones
// at the two ends of GetBody(i), with the torso first.
const char* const ourStartBones[] = {"Pelvis", "L_Thigh", "R_Thigh", "L_Arm", "R_Arm"};
const char* const ourEndBones[] = {"Shoulders", "L_Foot", "R_Foot", "L_Hand", "R_Hand"};
}

TEST(QP_Ragdoll, RightAfterCreationTheBonesComeBackWhereTheyWere)
{
	for (const float yaw : {0.0f, 1.2f})
	{
		TestSkeleton skeleton(QC_Vector3f(800.0f, 10.0f, 800.0f), yaw);
		QP_Ragdoll* ragdoll = new QP_Ragdoll(&skeleton);
		ASSERT_TRUE(ragdoll->HasPhysicsSystem());
		EXPECT_EQ(ragdoll->GetBodyCount(), 5);
		EXPECT_EQ(ragdoll->GetJointCount(), 4);
		// No step has run, so the bodies still stand where they were created and the bones must
		// come back unchanged.
		ragdoll->ApplyToModelBones();
		// Comes before the reads below, because operator[] on a map adds a missing entry and would
		// hide a bone that was never written.
		ASSERT_EQ(skeleton.myPositions.size(), 5u);
		const btQuaternion expected = QP_TransformFromMatrix(skeleton.GetBoneWorldMatrix(0)).getRotation();
		for (size_t i = 0; i < 5; ++i)
		{
			const s32 bone = skeleton.FindBone(ourStartBones[i]);
			const QC_Vector3f at = skeleton.myPositions[bone];
			const QC_Vector3f was = skeleton.PositionOf(ourStartBones[i]);
			EXPECT_NEAR((at - was).Length(), 0.0f, 1e-4f) << ourStartBones[i] << " yaw " << yaw;
			// A quaternion and its negative are the same rotation, so the dot product may be 1 or
			// -1.
			EXPECT_NEAR(std::fabs(skeleton.myRotations[bone].dot(expected)), 1.0f, 1e-5f) << ourStartBones[i] << " yaw " << yaw;
			EXPECT_EQ(skeleton.myBlendTimes[bone], 0.0f);
			// The capsule spans its two bones, each body of mass 10.
			btRigidBody* body = ragdoll->GetBody(s32(i));
			const btCapsuleShape* capsule = static_cast<const btCapsuleShape*>(body->getCollisionShape());
			const QC_Vector3f end = skeleton.PositionOf(ourEndBones[i]);
			// Bullet's half height leaves out the round caps, so twice that is the distance
			// between the two bones: 0.95 - 0.1 = 0.85 for a thigh.
			EXPECT_NEAR(capsule->getHalfHeight() * 2.0f, (end - was).Length(), 1e-4f) << ourStartBones[i];
			const QC_Vector3f centre = QP_FromKit(body->getWorldTransform().getOrigin());
			EXPECT_NEAR((centre - (was + end) * 0.5f).Length(), 0.0f, 1e-4f) << ourStartBones[i] << " yaw " << yaw;
			EXPECT_FLOAT_EQ(body->getMass(), 10.0f);
		}
		// The joints hold each limb to the torso at the limb's start bone.
		const char* const pivots[] = {"L_Arm", "R_Arm", "L_Thigh", "R_Thigh"};
		for (s32 i = 0; i < 4; ++i)
		{
			const btPoint2PointConstraint* joint = static_cast<const btPoint2PointConstraint*>(ragdoll->GetJoint(i));
			const QC_Vector3f pivot = skeleton.PositionOf(pivots[i]);
			// Each body stores the pivot in its own frame. Brought into the world, both copies
			// must meet at the limb's start bone, or the first step would jerk the limbs.
			const QC_Vector3f onA = QP_FromKit(joint->getRigidBodyA().getWorldTransform() * joint->getPivotInA());
			const QC_Vector3f onB = QP_FromKit(joint->getRigidBodyB().getWorldTransform() * joint->getPivotInB());
			EXPECT_NEAR((onA - pivot).Length(), 0.0f, 1e-3f) << pivots[i];
			EXPECT_NEAR((onB - pivot).Length(), 0.0f, 1e-3f) << pivots[i];
			EXPECT_EQ(&joint->getRigidBodyB(), ragdoll->GetBody(0)) << pivots[i];
		}
		const float radii[] = {0.15f, 0.06f, 0.06f, 0.05f, 0.05f};
		for (s32 i = 0; i < 5; ++i)
			EXPECT_FLOAT_EQ(static_cast<const btCapsuleShape*>(ragdoll->GetBody(i)->getCollisionShape())->getRadius(), radii[i]);
		ragdoll->Release();
	}
}

TEST(QP_Ragdoll, FallsSettlesOnTheGroundAndLeavesTheWorldEmpty)
{
	QP_Engine engine(nullptr, true);
	for (const s32 layer : {13, 14})
		for (const s32 other : {1, 2, 3, 4, 5, 9, 20})
			engine.EnableCollisionsBetween(layer, other);
	QP_RigidBody* ground = MakeGround(0.0f, 20);
	engine.Insert(ground);
	engine.ApplyCollisionFilter();
	// Puts the ground in now, so that the count of 6 below is the ground plus five ragdoll bodies.
	engine.DoInserts();
	// Standing a little above the ground, leaning: it falls over.
	TestSkeleton skeleton(QC_Vector3f(800.0f, 0.3f, 800.0f), 0.3f);
	QP_Ragdoll* ragdoll = new QP_Ragdoll(&skeleton);
	// A push about x on the torso tips the figure over.
	ragdoll->GetBody(0)->setAngularVelocity(btVector3(2.0f, 0.0f, 0.0f));
	engine.Insert(ragdoll);
	// Read without a step in between: the ragdoll's bodies and joints do not wait for one.
	EXPECT_EQ(engine.GetWorldObjectCount(), 6);
	EXPECT_EQ(engine.GetWorldConstraintCount(), 4);
	// Standing height is 0.3 + 1.0 = 1.3, so the fallen pelvis must end below 0.8.
	const float pelvisBefore = skeleton.PositionOf("Pelvis").y;
	// Thin limbs roll a while about their axes before they sleep.
	Steps(engine, 1500);
	ragdoll->ApplyToModelBones();
	const s32 pelvis = skeleton.FindBone("Pelvis");
	// Fallen: the pelvis lies near the ground, no longer at standing height.
	EXPECT_LT(skeleton.myPositions[pelvis].y, pelvisBefore - 0.5f);
	for (s32 i = 0; i < ragdoll->GetBodyCount(); ++i)
	{
		btRigidBody* body = ragdoll->GetBody(i);
		EXPECT_GT(body->getWorldTransform().getOrigin().y(), 0.0f) << ourStartBones[i];
		EXPECT_LT(body->getWorldTransform().getOrigin().y(), 0.5f) << ourStartBones[i];
		EXPECT_LT(body->getLinearVelocity().length(), 0.02f) << ourStartBones[i];
		// Possible only because the engine was created with sleeping allowed.
		EXPECT_FALSE(body->isActive()) << ourStartBones[i];
	}
	EXPECT_EQ(skeleton.myPositions.size(), 5u);
	// Takes the five bodies and four joints out with it, leaving the ground alone. The step that
	// follows runs on what remains.
	ragdoll->Release();
	EXPECT_EQ(engine.GetWorldObjectCount(), 1);
	EXPECT_EQ(engine.GetWorldConstraintCount(), 0);
	engine.Step(ourStep);
	ground->Release();
	EXPECT_EQ(engine.GetWorldObjectCount(), 0);
}

TEST(QP_Ragdoll, AMissingBoneGivesNoRagdollAndALogLine)
{
	LogCapture log;
	QP_Engine engine(nullptr, true);
	// Written in lower case on purpose: it matches R_Hand all the same, while the log line shows
	// the ragdoll's own spelling.
	TestSkeleton skeleton(QC_Vector3f(800.0f, 1.0f, 800.0f), 0.0f, "r_hand");
	QP_Ragdoll* ragdoll = new QP_Ragdoll(&skeleton);
	EXPECT_TRUE(log.Contains("QP_Ragdoll: the model has no bone \"R_Hand\": no ragdoll"));
	EXPECT_FALSE(ragdoll->HasPhysicsSystem());
	// A ragdoll without bodies can still be inserted, applied and released; none of these calls
	// adds to the world or writes to a bone.
	engine.Insert(ragdoll);
	EXPECT_EQ(engine.GetWorldObjectCount(), 0);
	ragdoll->ApplyToModelBones();
	EXPECT_TRUE(skeleton.myPositions.empty());
	ragdoll->Release();
}
