// The ground queries the world answers for the renderer's particles.
#include "PL3D_WorldTestSupport.h"

#include "PLCO_Map.h"

// Particles against the ground: one that falls through the ground from above
// stops 0.002 above it with the ground's normal; one that starts under the
// ground, or any with the landscape switch off, goes on.
TEST_F(PL3D_WorldTest, ParticlesFallingThroughTheGroundStopOnIt)
{
	LoadWorld();
	const bool savedFlag = PL3D_World::ourGlobals.myParticlePhysicsLandscapeFlag;
	const f32 x = 900.0f;
	const f32 z = 600.0f;
	const f32 ground = myMap->GetY(myMap->GetHeightMap(), x, z, false, false);
	const struct
	{
		f32 myFromY;
		f32 myToY;
		bool mySwitchFlag;
		bool myHitFlag;
	} cases[] = {
		{ground + 5.0f, ground - 1.0f, true, true},
		{ground + 5.0f, ground + 1.0f, true, false},
		{ground - 2.0f, ground - 3.0f, true, false},
		{ground + 5.0f, ground - 1.0f, false, false},
	};
	for (const auto& c : cases)
	{
		PL3D_World::ourGlobals.myParticlePhysicsLandscapeFlag = c.mySwitchFlag;
		const f32 from[3] = {x - 0.5f, c.myFromY, z};
		const f32 to[3] = {x, c.myToY, z};
		f32 hit[3] = {};
		f32 normal[3] = {};
		EXPECT_EQ(PL3D_World::CollisionHook(from, to, hit, normal, 0), c.myHitFlag) << c.myFromY << " " << c.myToY;
		if (c.myHitFlag)
		{
			EXPECT_FLOAT_EQ(hit[1], ground + 0.002f);
			EXPECT_EQ(hit[0], x);
			EXPECT_GT(normal[1], 0.5f);
		}
	}
	PL3D_World::ourGlobals.myParticlePhysicsLandscapeFlag = savedFlag;
}
