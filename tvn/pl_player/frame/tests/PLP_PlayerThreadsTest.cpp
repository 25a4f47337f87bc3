// The player view's two workers: the wind thread computes the map's wind
// field, each frame taking its newest field, the fog-of-war thread on what each frame gathers into the
// world's fog of war (the unit table's slots, the line-of-sight areas); both
// run from the end of the loading until the view goes. Run under
// ThreadSanitizer by `make tsan`.
#include "PLP_PlayerViewTestSupport.h"

#include "TV3D_FogOfWar.h"
#include "TV3D_WindSystem.h"
#include "TestYieldUntil.h"

#include <gtest/gtest.h>


namespace
{
	class PLP_PlayerThreads_HandOver : public PLP_PlayerViewTest
	{
	};
}

TEST_F(PLP_PlayerThreads_HandOver, TheWorkersTakeWhatEachFrameHandsOverAndStopWithTheView)
{
	PLP_Player& view = LoadView(true, true);
	ASSERT_TRUE(view.HasWindThread());
	ASSERT_TRUE(view.HasFowThread());
	view.SetLoadingDone();
	TV3D_FogOfWar* fogOfWar = view.GetFogOfWar();
	ASSERT_NE(fogOfWar, nullptr);

	// A script's circle of 60 around the playfield's middle, added before the
	// first frame's gather hands it over; then frames until the worker packed
	// a whole sweep (the snapshot then waits, unchanged, for its upload).
	const PLCO_MissionInfo::Bounds& bounds = view.GetMission()->GetPlayfieldBounds();
	const f32 x = 0.5f * (bounds.myMinX + bounds.myMaxX);
	const f32 z = 0.5f * (bounds.myMinZ + bounds.myMaxZ);
	EXPECT_TRUE(view.AddLOSArea(7, 0, x, z, 60.0f, 0.0f, 0.0f, 0.0f, TV3D_LOSArea::SHAPE_CIRCLE, 0.0f));
	u32 frame = 0;
	const bool packedFlag = TestYieldUntil([&] {
		QI_Time::ourCurrentTime = 100.0f + f32(frame++) * 0.01f;
		EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK);
		return fogOfWar->IsSnapshotReady();
	});
	ASSERT_TRUE(packedFlag);
	ASSERT_NE(view.GetWindSystem(), nullptr);
	EXPECT_GT(view.GetWindSystem()->GetFrontSerial(), 0u);

	// The block over the circle's centre is seen (index 0), a corner block
	// is not (all indices 3).
	const s32 n = fogOfWar->GetGridSize();
	const s32 column = s32((x - bounds.myMinX) / (bounds.myMaxX - bounds.myMinX) * f32(n));
	const s32 row = s32((z - bounds.myMinZ) / (bounds.myMaxZ - bounds.myMinZ) * f32(n));
	const std::vector<u8>& snapshot = fogOfWar->GetSnapshot();
	auto indexWord = [&](s32 aColumn, s32 aRow) {
		const size_t block = size_t(aRow / 4) * size_t(n / 4) + size_t(aColumn / 4);
		const u8* bytes = &snapshot[block * 8 + 4];
		return u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
	};
	EXPECT_EQ((indexWord(column, row) >> (8 * (row % 4) + 2 * (column % 4))) & 3u, 0u);
	EXPECT_EQ(indexWord(0, 0), 0xFFFFFFFFu);

	// The view stops both workers and ends its own fog of war.
	myView.reset();
	EXPECT_EQ(PLP_Player::GetCurrent(), nullptr);
	EXPECT_EQ(TV3D_FogOfWar::GetInstance(), nullptr);
}
