// The world's representations: listing, unregistering on deletion and
// deletion at teardown, and the creation of models and projectiles over the
// demo harbor's models.
#include "PL3D_WorldRepsTestSupport.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

namespace
{
	constexpr f32 locOrigin[3] = {10.0f, 2.0f, 30.0f};
}

TEST_F(PL3D_WorldRepsTest, AModelIsListedTwiceAndDeletedOnceWithTheWorld)
{
	{
		PL3D_World& world = LoadWorld();
		PL3D_Rep* rep = world.CreateModel(QC_Matrix33(), "models/crate.qrb", locOrigin, 0.0f);
		ASSERT_NE(rep, nullptr) << myLog.Joined();
		EXPECT_EQ(rep->myKind, PL3D_Rep::KIND_MODEL);
		ASSERT_NE(rep->myModel, nullptr);
		EXPECT_EQ(rep->myModel->myMatrix.m[3][0], locOrigin[0]);
		EXPECT_EQ(rep->myModel->myMatrix.m[3][2], locOrigin[2]);
		EXPECT_EQ(world.GetModelReps().Count(), 1);
		EXPECT_EQ(world.GetSpecialMeshReps().Count(), 1);
		EXPECT_EQ(PL3D_Rep::ourLiveCount, 1);
	}
	// Deleting the model list and then the special-mesh list must not delete
	// the representation a second time.
	myWorld.reset();
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
	EXPECT_EQ(QR_TemplateObject::FindCached("models/crate.qrb"), nullptr);
}

TEST_F(PL3D_WorldRepsTest, ADeletedRepresentationLeavesEveryListOfTheWorld)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* model = world.CreateModel(QC_Matrix33(), "models/crate.qrb", locOrigin, 0.0f);
	PL3D_Rep* projectile = world.CreateProjectile("models/crate.qrb", locOrigin);
	ASSERT_NE(model, nullptr);
	ASSERT_NE(projectile, nullptr);
	EXPECT_EQ(projectile->myKind, PL3D_Rep::KIND_PROJECTILE);
	EXPECT_NE(projectile->myModel->myFlags & QR_OBJECTFLAG_FULL_RATE, 0u);
	(void)world.GetCells()[0].myReps.Add(model);
	model->FadeOut(-1.0f);
	EXPECT_EQ(world.GetFadingReps().Count(), 1);
	delete model;
	delete projectile;
	EXPECT_EQ(world.GetModelReps().Count(), 0);
	EXPECT_EQ(world.GetSpecialMeshReps().Count(), 0);
	EXPECT_EQ(world.GetFadingReps().Count(), 0);
	EXPECT_EQ(world.GetProjectileReps().Count(), 0);
	EXPECT_EQ(world.GetCells()[0].myReps.Count(), 0);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
}

TEST_F(PL3D_WorldRepsTest, ModelsThatCannotBeHadGiveNull)
{
	PL3D_World& world = LoadWorld();
	EXPECT_EQ(world.CreateModel(QC_Matrix33(), "models/missing.qrb", locOrigin, 0.0f), nullptr);
	EXPECT_EQ(myLog.CountContaining("QRB:models/missing.qrb"), 1) << myLog.Joined();
	EXPECT_EQ(world.CreateProjectile("", locOrigin), nullptr);
	EXPECT_EQ(myLog.CountContaining("ARTTEAM: No filename set for projectile model, can't load"), 1);
	EXPECT_EQ(world.GetModelReps().Count(), 0);
	EXPECT_EQ(world.GetProjectileReps().Count(), 0);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
}

TEST_F(PL3D_WorldRepsTest, QueuedModelsAreMadeByTheNextLoadAndADeletedOneIsDropped)
{
	PL3D_World& world = LoadWorld();
	const f32 east[3] = {1.0f, 0.5f, 0.0f};
	PL3D_Rep* crate = world.QueueModel("models/crate.qrb", east, locOrigin);
	PL3D_Rep* missing = world.QueueModel("models/missing.qrb", east, locOrigin);
	PL3D_Rep* dropped = world.QueueModel("models/crate.qrb", east, locOrigin);
	EXPECT_EQ(world.QueueModel("", east, locOrigin), nullptr);
	ASSERT_NE(crate, nullptr);
	EXPECT_EQ(crate->myKind, PL3D_Rep::KIND_QUEUED_MODEL);
	EXPECT_EQ(crate->myModel, nullptr);
	EXPECT_EQ(world.GetPendingModelCount(), 3);
	// Deleted before its frame: its load must not touch it.
	delete dropped;
	EXPECT_EQ(world.GetPendingModelCount(), 2);
	world.LoadPendingModels();
	EXPECT_EQ(world.GetPendingModelCount(), 0);
	ASSERT_NE(crate->myModel, nullptr);
	EXPECT_EQ(missing->myModel, nullptr) << "kept without a model";
	// Upright, its z axis along the direction across the ground.
	const QC_Matrix44& m = crate->myModel->myMatrix;
	EXPECT_FLOAT_EQ(m.m[2][0], 1.0f);
	EXPECT_FLOAT_EQ(m.m[2][1], 0.0f);
	EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
	EXPECT_FLOAT_EQ(m.m[0][2], -1.0f);
	EXPECT_EQ(m.m[3][2], locOrigin[2]);
	delete crate;
	delete missing;
}

TEST_F(PL3D_WorldRepsTest, ACachedModelIsLoadedOnceAndReleasedWithTheWorld)
{
	{
		PL3D_World& world = LoadWorld();
		EXPECT_TRUE(world.CacheModel("models/crate.qrb"));
		EXPECT_TRUE(world.CacheModel("MODELS/Crate.qrb"));
		EXPECT_FALSE(world.CacheModel("models/missing.qrb"));
		EXPECT_EQ(world.GetCachedModelCount(), 1);
		EXPECT_NE(QR_TemplateObject::FindCached("models/crate.qrb"), nullptr);
	}
	myWorld.reset();
	EXPECT_EQ(QR_TemplateObject::FindCached("models/crate.qrb"), nullptr);
}

TEST_F(PL3D_WorldRepsTest, TheSurroundMeshStandsAtItsCentre)
{
	PL3D_World& world = LoadWorld();
	QR_TemplateObject* crate = QR_TemplateObject::GetTemplate("models/crate.qrb", QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	const f32 before[3] = {crate->myBoundCentre[0], crate->myBoundCentre[1], crate->myBoundCentre[2]};
	PL3D_Rep* rep = world.CreateSurroundMesh("models/crate.qrb", locOrigin, QC_Matrix33());
	ASSERT_NE(rep, nullptr);
	EXPECT_EQ(rep->myKind, PL3D_Rep::KIND_SURROUND_MESH);
	for (s32 i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(crate->myBoundCentre[i], 0.0f, 1e-5f) << i;
		EXPECT_FLOAT_EQ(rep->myModel->myMatrix.m[3][i], locOrigin[i] + before[i]) << i;
	}
	QR_TemplateObject::Release(crate);
	EXPECT_EQ(world.GetSpecialMeshReps().Count(), 1);
	EXPECT_EQ(world.CreateSurroundMesh("models/missing.qrb", locOrigin, QC_Matrix33()), nullptr);
}
