// A tank's tracks on the harbor's meadow drawn on GL (headless, llvmpipe):
// an emitter of the world's tracks module laid along an S-bend by a bare
// model driven over the ground, then the frame with the tracks pass on (the
// track texture of tools/fixtures/make_track_texture.py through the demo
// data's track surfaces). With TVN_GOLDEN_FOLDER set the frame goes there
// for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_World.h"
#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTrackType.h"
#include "TV3D_UnitTracks.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QR_MainObject.h"

#include <cmath>
#include <vector>

TEST_F(PL3D_RenderFrameTest, ATanksTracksLieOnTheHarborsMeadow)
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ASSERT_NE(directory, nullptr);
	TV3D_UnitTracks::ourRenderFiles = Ice::GetMember(directory->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT);
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	TV3D_UnitTracks* tracks = world->GetTracks();
	ASSERT_NE(tracks, nullptr);
	world->myRenderTracksFlag = true;

	// Looking down at the meadow.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {700.0f, 75.0f, 640.0f}, 0.0f, 0.6f);
	const std::vector<u32> bare = DrawFrame();

	// An S-bend northwards, 100 units, in steps of half a unit.
	QR_MainObject model;
	model.myMatrix.m[3][0] = 700.0f;
	model.myMatrix.m[3][1] = myMap->GetY(myMap->GetHeightMap(), 700.0f, 650.0f, true, true);
	model.myMatrix.m[3][2] = 650.0f;
	TV3D_UnitTrackEmitter* emitter = tracks->AddEmitter(&model, 3.2f, "textures/tracks/tank_tracks.tga", false, 200);
	ASSERT_NE(emitter, nullptr);
	for (s32 i = 0; i <= 200; ++i)
	{
		const f32 z = 650.0f + 0.5f * f32(i);
		const f32 x = 700.0f + 12.0f * std::sin(f32(i) * 0.025f);
		model.myMatrix.m[3][0] = x;
		model.myMatrix.m[3][1] = myMap->GetY(myMap->GetHeightMap(), x, z, true, true);
		model.myMatrix.m[3][2] = z;
		emitter->Lay();
	}
	EXPECT_GE(emitter->GetCount(), 66);
	const std::vector<u32> drawn = DrawFrame("harbor_unit_tracks");
	s32 changed = 0;
	for (size_t i = 0; i < bare.size(); ++i)
		changed += bare[i] != drawn[i] ? 1 : 0;
	EXPECT_GT(changed, 3000);
	TV3D_UnitTracks::ourRenderFiles = nullptr;
}
