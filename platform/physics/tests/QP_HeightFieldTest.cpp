#include "PhysicsTestBodies.h"

using namespace PhysicsTest;

namespace
{
// The first 3 x 3 block of equal samples above the ground's lowest level,
// searched from the map's middle: a flat spot a box can rest on.
bool FindFlatSpot(const HarborGround& aGround, s32& aX, s32& aZ)
{
	for (s32 z = 200; z < aGround.myHeight - 2; ++z)
		for (s32 x = 100; x < aGround.myWidth - 2; ++x)
		{
			const float h = aGround.Sample(x, z);
			bool flatFlag = h > 1.0f;
			for (s32 dz = 0; dz < 3 && flatFlag; ++dz)
				for (s32 dx = 0; dx < 3 && flatFlag; ++dx)
					flatFlag = aGround.Sample(x + dx, z + dz) == h;
			if (flatFlag)
			{
				aX = x + 1;
				aZ = z + 1;
				return true;
			}
		}
	return false;
}
}

TEST(QP_HeightField, ABoxDroppedOnTheHarborSettlesAtTheGroundHeight)
{
	HarborGround ground;
	ASSERT_EQ(ground.myWidth, 513);
	ASSERT_EQ(ground.myHeight, 513);
	s32 x = 0;
	s32 z = 0;
	ASSERT_TRUE(FindFlatSpot(ground, x, z));
	const float height = ground.Sample(x, z);
	for (const bool triangleFlag : {false, true})
	{
		QP_Engine engine(nullptr, true);
		engine.EnableCollisionsBetween(1, 20);
		QP_RigidBody* terrain = MakeHarborTerrain(ground, triangleFlag);
		engine.Insert(terrain);
		engine.ApplyCollisionFilter();
		QP_RigidBody* box = MakeBox(QC_Vector3f(0.5f, 0.5f, 0.5f), QC_Vector3f(float(x) * 3.0f, height + 4.0f, float(z) * 3.0f),
			QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 5.0f, 1);
		engine.Insert(box);
		Steps(engine, 240);
		EXPECT_NEAR(box->GetPosition().y, height + 0.5f, 0.03f) << "triangle flag " << triangleFlag << " at sample " << x << ", " << z;
		// Still on the flat spot (the landing may slide it a little).
		EXPECT_NEAR(box->GetPosition().x, float(x) * 3.0f, 0.5f);
		EXPECT_NEAR(box->GetPosition().z, float(z) * 3.0f, 0.5f);
		EXPECT_LT(box->GetLinearVelocity().Length(), 0.05f);
		box->Release();
		terrain->Release();
	}
}

TEST(QP_HeightField, RaysDownHitTheGroundAtItsTriangleHeight)
{
	HarborGround ground;
	QP_Engine engine(nullptr, true);
	engine.EnableCollisionsBetween(1, 20);
	QP_RigidBody* terrain = MakeHarborTerrain(ground, true);
	engine.Insert(terrain);
	engine.ApplyCollisionFilter();
	engine.DoInserts();
	// Points across the map: both halves of a cell (x fraction above and
	// below the z fraction), the hill's slopes, far from the origin.
	const QC_Vector3f points[] = {
		{900.5f, 0.0f, 600.2f},  // fx 0.17 > fz 0.07
		{900.2f, 0.0f, 600.5f},  // fx 0.07 < fz 0.17
		{870.0f, 0.0f, 640.0f},  // the hill's flank
		{1400.7f, 0.0f, 1400.1f},
		{100.4f, 0.0f, 1300.9f},
		{1000.0f, 0.0f, 1000.0f}, // a sample
	};
	for (const QC_Vector3f& point : points)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		ASSERT_TRUE(engine.CastRay(QC_Vector3f(point.x, 300.0f, point.z), QC_Vector3f(point.x, -100.0f, point.z), hit, normal, 1))
			<< point.x << ", " << point.z;
		EXPECT_NEAR(hit.y, ground.HeightAt(point.x, point.z), 2e-3f) << point.x << ", " << point.z;
		EXPECT_GT(normal.y, 0.0f);
	}
	terrain->Release();
}
