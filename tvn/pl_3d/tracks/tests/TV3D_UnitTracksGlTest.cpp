// The beatdown texture on the GL back end (llvmpipe): a line drawn white
// into it around the camera, the texture kept while the camera moves 3
// units, and after a move across the 8-unit lattice the old marks moved by
// the whole units moved. The texture is read back through the back buffer;
// the read-backs are compared with the numpy model of the line's drawing in
// tools/fixtures/track_recentre_reference.py. The pass's shader entries are
// kept from frame to frame.
#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTrackTestSupport.h"
#include "TV3D_UnitTracks.h"

#include "PL3D_ScriptVerdict.h"
#include "PL3D_GlTargetTestSupport.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theSize = TV3D_UnitTracks::TEXTURE_SIZE;

	// The numpy model's files: the line's segments (newest first) and each
	// read-back with its centre and whether the line itself was drawn in it.
	void locWriteSegments(const std::string& aFolder, const TV3D_UnitTrackEmitter& anEmitter)
	{
		std::ofstream out(aFolder + "/segments.txt");
		out.precision(9);
		for (s32 age = 0; age < anEmitter.GetCount(); ++age)
		{
			const TV3D_UnitTrackSegment& segment = anEmitter.GetSegment(age);
			out << segment.myLeft.x << ' ' << segment.myLeft.z << ' ' << segment.myRight.x << ' ' << segment.myRight.z << '\n';
		}
	}
	void locWriteFrame(const std::string& aFolder, const char* aName, const std::vector<u32>& somePixels,
		const f32* aCentre, bool aLineFlag)
	{
		std::ofstream(aFolder + "/" + aName, std::ios::binary)
			.write(reinterpret_cast<const char*>(somePixels.data()), std::streamsize(somePixels.size() * sizeof(u32)));
		std::ofstream(aFolder + "/frames.txt", std::ios::app)
			<< aName << ' ' << aCentre[0] << ' ' << aCentre[2] << ' ' << (aLineFlag ? 1 : 0) << '\n';
	}

	class TV3D_UnitTracksGlTest : public TV3D_TrackDataTest
	{
	protected:
		void SetUp() override
		{
			TV3D_TrackDataTest::SetUp();
			ASSERT_NO_FATAL_FAILURE(QR_GlMakeFactoryRender(myRender, myOldSettings));
			mySettings.myWidth = theSize;
			mySettings.myHeight = theSize;
			ASSERT_TRUE(myRender->Init(mySettings)) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
		}
		void TearDown() override
		{
			QR_View::ourCurrentView = nullptr;
			QR_GlReleaseFactoryRender(myOldSettings);
			TV3D_TrackDataTest::TearDown();
		}

		// One frame's beatdown update with the camera at (anX, aZ).
		void Frame(TV3D_UnitTracks& aTracks, f32 anX, f32 aZ)
		{
			PL3D_GlCameraFrame(*myRender, theSize, anX, aZ, [&aTracks] { aTracks.Update(); });
		}

		std::vector<u32> Read(QR_Texture* aTexture) { return PL3D_GlReadTarget(*myRender, aTexture, theSize); }

		static s32 Marked(const std::vector<u32>& somePixels)
		{
			s32 count = 0;
			for (u32 pixel : somePixels)
				count += (pixel & 0x00ffffffu) > 0x00808080u ? 1 : 0;
			return count;
		}

		QR_RenderD3D10* myRender = nullptr;
		QR_VertexShaderSettings myOldSettings;
		QR_RenderSettings mySettings;
	};
}

TEST_F(TV3D_UnitTracksGlTest, OldMarksMoveByTheWholeUnitsTheCentreMoved)
{
	TV3D_UnitTracks tracks(1);
	ASSERT_TRUE(tracks.Init());
	ASSERT_NE(tracks.GetCurrentTexture(), nullptr);
	// A line 4 wide along x from -30 to 30 at z = 10.
	TV3D_TrackTestModel model;
	model.Place(-30.0f, 10.0f);
	TV3D_UnitTrackEmitter* emitter = tracks.AddEmitter(&model.myModel, 4.0f, "textures/tracks/tank_tracks.tga", false, 80);
	for (s32 i = 1; i <= 120; ++i)
	{
		model.Place(-30.0f + 0.5f * f32(i), 10.0f);
		emitter->Lay();
	}
	ASSERT_GT(emitter->GetCount(), 30);
	TestTempFolder folder;
	locWriteSegments(folder.Path(), *emitter);

	ASSERT_NO_FATAL_FAILURE(Frame(tracks, 1.0f, 2.0f));
	EXPECT_EQ(tracks.GetCentre()[0], 0.0f);
	EXPECT_EQ(tracks.GetCentre()[2], 0.0f);
	const std::vector<u32> first = Read(tracks.GetCurrentTexture());
	locWriteFrame(folder.Path(), "first.u32", first, tracks.GetCentre(), true);
	// About 60 x 2.8 texels (the line drawn 15 % narrower on each side) and
	// its end cap.
	const s32 marked = Marked(first);
	EXPECT_GT(marked, 150);
	EXPECT_LT(marked, 260);

	// 3 units: the same lattice point, the same texture.
	QR_Texture* texture = tracks.GetCurrentTexture();
	ASSERT_NO_FATAL_FAILURE(Frame(tracks, 4.0f, 2.0f));
	EXPECT_EQ(tracks.GetCentre()[0], 0.0f);
	EXPECT_EQ(tracks.GetCurrentTexture(), texture);

	// Across the lattice line by more than 4: the centre moves 8 in x; with
	// the line stopped only the copied picture shows, 8 texels to the left.
	emitter->Stop();
	ASSERT_NO_FATAL_FAILURE(Frame(tracks, 13.0f, 2.0f));
	EXPECT_EQ(tracks.GetCentre()[0], 8.0f);
	EXPECT_NE(tracks.GetCurrentTexture(), texture);
	const std::vector<u32> moved = Read(tracks.GetCurrentTexture());
	locWriteFrame(folder.Path(), "moved.u32", moved, tracks.GetCentre(), false);
	EXPECT_EQ(Marked(moved), marked);
	s32 differences = 0;
	for (s32 row = 0; row < theSize; ++row)
		for (s32 column = 0; column + 8 < theSize; ++column)
			differences += moved[size_t(row * theSize + column)] != first[size_t(row * theSize + column + 8)] ? 1 : 0;
	EXPECT_EQ(differences, 0);

	// And 8 in z: the marks move 8 rows down the picture (z runs up it).
	ASSERT_NO_FATAL_FAILURE(Frame(tracks, 13.0f, 13.0f));
	EXPECT_EQ(tracks.GetCentre()[2], 8.0f);
	const std::vector<u32> down = Read(tracks.GetCurrentTexture());
	locWriteFrame(folder.Path(), "down.u32", down, tracks.GetCentre(), false);
	EXPECT_EQ(Marked(down), marked);
	differences = 0;
	for (s32 row = 0; row + 8 < theSize; ++row)
		for (s32 column = 0; column < theSize; ++column)
			differences += down[size_t((row + 8) * theSize + column)] != moved[size_t(row * theSize + column)] ? 1 : 0;
	EXPECT_EQ(differences, 0);

	// Each picture against the model: the line at the first centre, then
	// the old marks where the line lies in the world, seen from the moved
	// centres.
	const std::string verdict = PL3D_ScriptVerdict(
		std::string(TVN_SYSTEM_PYTHON) + " " + TVN_TRACK_RECENTRE_REFERENCE + " check '" + folder.Path() + "'");
	EXPECT_EQ(verdict.rfind("OK", 0), 0u) << verdict;
	RecordProperty("reference", verdict);
}

// The "Render tracks" pass frame after frame: its two passes' entries of the
// default shader are made at the first frame and kept, not compiled again
// and destroyed at each frame (nothing else holds them); the tracks give them
// back when they go.
TEST_F(TV3D_UnitTracksGlTest, ThePassesKeepTheirShaderEntriesFromFrameToFrame)
{
	const auto* shader = dynamic_cast<const QR_D3DVS_NormalMesh*>(QR_VertexShader::GetDefaultShader());
	ASSERT_NE(shader, nullptr);
	const size_t before = shader->GetEntries().size();
	std::vector<u32> serials;
	{
		TV3D_UnitTracks tracks(1);
		ASSERT_TRUE(tracks.Init());
		TV3D_TrackTestModel model;
		model.Place(-30.0f, 10.0f);
		TV3D_UnitTrackEmitter* emitter = tracks.AddEmitter(&model.myModel, 4.0f, "textures/tracks/tank_tracks.tga", false, 80);
		for (s32 i = 1; i <= 40; ++i)
		{
			model.Place(-30.0f + 0.5f * f32(i), 10.0f);
			emitter->Lay();
		}
		for (s32 frame = 0; frame < 3; ++frame)
		{
			ASSERT_NO_FATAL_FAILURE(PL3D_GlCameraFrame(*myRender, theSize, 0.0f, 0.0f, [&tracks] { tracks.Render(350.0f); }));
			ASSERT_EQ(shader->GetEntries().size(), before + 2) << frame;
			std::vector<u32> now;
			for (size_t e = before; e < shader->GetEntries().size(); ++e)
				now.push_back(shader->GetEntries()[e]->mySerial);
			if (frame == 0)
				serials = now;
			EXPECT_EQ(now, serials) << frame;
		}
	}
	EXPECT_EQ(shader->GetEntries().size(), before);
}
