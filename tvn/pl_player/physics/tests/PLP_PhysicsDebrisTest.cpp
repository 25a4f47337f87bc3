// Destroyed things break into their physics parts on the harbor: a building's
// ruin knocked apart by an explosion, a vehicle wreck thrown up by its death,
// a killed soldier's ragdoll; every part comes to rest on the map's ground
// (or on another part) and drives its model bone; the hits on the ground
// sound.
#include "PLP_PhysicsTestSupport.h"

#include "PL3D_Rep.h"
#include "QP_Engine.h"

namespace
{
	// The half extents of the bodies of the debris descriptions
	// (tools/fixtures/make_debris_physics.py).
	QC_Vector3f HalfOf(const PLP_PhysPart& aPart)
	{
		const TV3D_PhysicsData& data = aPart.GetRep().GetCacheEntry()->myData;
		for (const TV3D_PhysicsData::Body& body : data.myRigidBodies)
			if (body.myName == aPart.GetName())
				return body.myElements[0].myHalfExtents;
		return QC_Vector3f(0.0f, 0.0f, 0.0f);
	}
}

class PLP_PhysicsDebrisTest : public PLP_PhysicsTest
{
protected:
	// Every part of aRep is still, not below the ground under it, and lies
	// on the ground or on another part of aRep.
	void ExpectSettled(PLP_PhysRep& aRep)
	{
		for (PLP_PhysPart* part : aRep.GetParts())
		{
			QP_RigidBody& body = *part->GetBody();
			const QC_Vector3f half = HalfOf(*part);
			f32 low = 0.0f;
			f32 high = 0.0f;
			GroundRange(body, half, low, high);
			const f32 bottom = Bottom(body, half);
			EXPECT_LT(body.GetLinearVelocity().Length(), 0.1f) << part->GetName();
			EXPECT_GE(bottom, low - 0.1f) << part->GetName() << " sank into the ground";
			bool supportedFlag = bottom <= high + 0.1f;
			for (PLP_PhysPart* other : aRep.GetParts())
			{
				if (other == part)
					continue;
				const QC_Vector3f otherHalf = HalfOf(*other);
				const f32 top = 2.0f * other->GetBody()->GetPosition().y - Bottom(*other->GetBody(), otherHalf);
				const QC_Vector3f d = other->GetBody()->GetPosition() - body.GetPosition();
				const f32 reach = half.Length() + otherHalf.Length();
				supportedFlag = supportedFlag || (std::fabs(top - bottom) < 0.2f && d.x * d.x + d.z * d.z < reach * reach);
			}
			EXPECT_TRUE(supportedFlag) << part->GetName() << " rests on nothing at bottom " << bottom << ", ground " << low << " .. " << high;
			// The model's bone is where the body is.
			QC_Matrix44 bone;
			Pose(*aRep.GetModel());
			ASSERT_TRUE(aRep.GetModel()->GetBoneMatrix(part->GetBone(), bone));
			if (part->GetBody()->IsDynamic())
			{
				EXPECT_NEAR(bone.m[3][1], body.GetPosition().y, 0.01f) << part->GetName();
			}
		}
	}
};

TEST_F(PLP_PhysicsDebrisTest, ADestroyedBuildingBreaksIntoPartsThatSettleOnTheGround)
{
	const QC_Vector3f place = FindLevelGround();
	PL3D_Rep owner(PL3D_Rep::KIND_PROP);
	owner.SetModel(Model("models/ruin.qrb", place).release());
	ASSERT_NE(owner.myModel, nullptr) << myLog.Joined();
	std::unique_ptr<PLP_PhysRep> rep(PLP_PhysRep::Create("maps/harbor/ruin_debris.ice", &owner));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	ASSERT_EQ(rep->GetParts().Count(), 4);
	EXPECT_EQ(rep->GetMainPart()->GetName(), "floor");
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 1);
	// Standing (its owner gives it its state), the pieces wait: they take
	// part in nothing before the destroyed state and are held until
	// something hits them.
	rep->SetState(PLP_FourCharacterId("STND"));
	const QC_Vector3f roofStart = rep->GetParts()[3]->GetBody()->GetPosition();
	Run(1.0f);
	EXPECT_NEAR((rep->GetParts()[3]->GetBody()->GetPosition() - roofStart).Length(), 0.0f, 1e-4f);
	for (PLP_PhysPart* part : rep->GetParts())
		EXPECT_EQ(part->GetBody()->GetCollisionLayer(), 0) << part->GetName();
	// The roof's dust explosion fired at its bone 0.2 s after the making.
	EXPECT_EQ(PLP_PhysPart::ourSoundRequests, 1u);
	EXPECT_EQ(PLP_PhysRep::GetPendingCount(), 0);

	rep->SetState(PLP_FourCharacterId("HUR3"));
	EXPECT_EQ(rep->GetParts()[0]->GetBody()->GetCollisionLayer(), 0) << "the floor lists no state";
	for (s32 i = 1; i < 4; ++i)
		EXPECT_EQ(rep->GetParts()[i]->GetBody()->GetCollisionLayer(), 1) << rep->GetParts()[i]->GetName();
	myPhysics->AddExplosion(place + QC_Vector3f(0.5f, 0.5f, 0.0f), 100.0f, 8.0f);
	Run(15.0f);

	for (s32 i = 1; i < 4; ++i)
		EXPECT_GT((rep->GetParts()[i]->GetBody()->GetPosition() - (place + QC_Vector3f(0.0f, 2.0f, 0.0f))).Length(), 0.5f)
			<< rep->GetParts()[i]->GetName() << " never moved";
	ExpectSettled(*rep);
	// The pieces' hits sounded, each piece at most three times.
	EXPECT_GT(PLP_PhysPart::ourSoundRequests, 1u);
	EXPECT_LE(PLP_PhysPart::ourSoundRequests, 1u + 9u);
	for (PLP_PhysPart* part : rep->GetParts())
		for (const PLP_PhysPart::Event& event : part->GetImpactEvents())
			EXPECT_LE(event.myFiredCount, 3) << part->GetName();
	rep.reset();
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 0);
}

TEST_F(PLP_PhysicsDebrisTest, ADestroyedVehicleIsThrownUpAndItsWreckSettlesOnTheGround)
{
	const QC_Vector3f place = FindLevelGround();
	QR_MainObject* model = Model("models/wreck.qrb", place).release();
	ASSERT_NE(model, nullptr) << myLog.Joined();
	PLP_DeathInfo info;
	info.myPhysFile = "maps/harbor/vehicle_wreck.ice";
	info.myVelocity = QC_Vector3f(1.0f, 6.0f, 0.5f);
	std::unique_ptr<PLP_PhysRep> rep(PLP_PhysRep::CreateDeathEffect(PLP_PhysRep::DEATH_PHYSICS, &model, info));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	EXPECT_TRUE(rep->IsDeathEffect());
	EXPECT_EQ(PLP_PhysRep::GetDeathEffectCount(), 1);
	ASSERT_EQ(rep->GetParts().Count(), 2);
	EXPECT_EQ(rep->GetJoints().Count(), 1);
	EXPECT_EQ(rep->GetMainPart()->GetName(), "hull");
	// Thrown up: every part starts with the death's velocity.
	for (PLP_PhysPart* part : rep->GetParts())
		EXPECT_NEAR(part->GetBody()->GetLinearVelocity().y, 6.0f, 1e-4f) << part->GetName();
	Run(0.5f);
	EXPECT_GT(rep->GetMainBody()->GetPosition().y, place.y + 1.0f);
	Run(12.0f);
	ExpectSettled(*rep);
	// The hull landed hard enough to sound; the model follows its main body.
	EXPECT_GE(PLP_PhysPart::ourSoundRequests, 1u);
	EXPECT_NEAR(model->myMatrix.m[3][0], rep->GetMainBody()->GetPosition().x + rep->GetPivotOffset().x * model->myMatrix.m[0][0]
		+ rep->GetPivotOffset().y * model->myMatrix.m[1][0] + rep->GetPivotOffset().z * model->myMatrix.m[2][0], 0.01f);
	rep.reset();
	delete model;
	EXPECT_EQ(PLP_PhysRep::GetDeathEffectCount(), 0);
}

TEST_F(PLP_PhysicsDebrisTest, AKilledSoldiersRagdollSettlesOnTheGround)
{
	const QC_Vector3f place = FindLevelGround();
	QR_MainObject* model = Model("models/infantry.qrb", place).release();
	ASSERT_NE(model, nullptr) << myLog.Joined();
	PLP_DeathInfo info;
	info.myRagdollPhysFile = "maps/harbor/infantry_ragdoll.ice";
	info.myVelocity = QC_Vector3f(2.0f, 0.0f, 0.0f);
	std::unique_ptr<PLP_PhysRep> rep(PLP_PhysRep::CreateDeathEffect(PLP_PhysRep::DEATH_RAGDOLL, &model, info));
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	ASSERT_TRUE(rep->HasRagdoll());
	EXPECT_EQ(PLP_PhysRep::GetRagdollCount(), 1);
	EXPECT_EQ(rep->GetParts().Count(), 0);
	const s32 top = model->GetBoneIndex("b30");
	// The shell that killed him lands beside him.
	myPhysics->AddExplosion(place + QC_Vector3f(-1.0f, 0.3f, 0.0f), 100.0f, 5.0f);
	Run(6.0f);
	Pose(*model);
	QC_Matrix44 bone;
	ASSERT_TRUE(model->GetBoneMatrix(top, bone));
	const f32 settled = bone.m[3][1];
	Run(1.0f);
	Pose(*model);
	ASSERT_TRUE(model->GetBoneMatrix(top, bone));
	// Fallen over: the head end lies near the ground and no longer moves.
	EXPECT_NEAR(bone.m[3][1], settled, 0.02f);
	EXPECT_LT(bone.m[3][1], place.y + 0.6f);
	EXPECT_GT(bone.m[3][1], Ground(bone.m[3][0], bone.m[3][2]) - 0.05f);
	rep.reset();
	delete model;
	EXPECT_EQ(PLP_PhysRep::GetRagdollCount(), 0);
}
