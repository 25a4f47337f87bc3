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
