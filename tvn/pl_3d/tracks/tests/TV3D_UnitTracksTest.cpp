#include "TV3D_UnitTracks.h"
#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTrackStrip.h"
#include "TV3D_UnitTrackTestSupport.h"
#include "TV3D_UnitTrackType.h"

#include "QR_View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// A straight line of aSegments segments along +x from anX, driven in
	// half units.
	TV3D_UnitTrackEmitter* locLine(TV3D_UnitTracks& aTracks, TV3D_TrackTestModel& aModel, f32 anX, f32 aZ, s32 aSegments)
	{
		aModel.Place(anX, aZ);
		TV3D_UnitTrackEmitter* emitter = aTracks.AddEmitter(&aModel.myModel, 2.0f, "tracks", false, aSegments + 4);
		for (s32 i = 1; emitter->GetCount() < aSegments; ++i)
		{
			aModel.Place(anX + 0.5f * f32(i), aZ);
			emitter->Lay();
		}
		return emitter;
	}

	u32 locColor(const std::vector<f32>& aFloats, size_t anIndex)
	{
		u32 color;
		std::memcpy(&color, &aFloats[anIndex], 4);
		return color;
	}

	// The harbor's data with the recording renderer.
	class TV3D_UnitTracksRenderTest : public TV3D_TrackDataTest
	{
	protected:
		TV3D_TrackTestRender myRender;
	};
}

TEST(TV3D_UnitTracksTest, PackDirectionPacksTheUnitVectorAsAColour)
{
	struct Case
	{
		QC_Vector3f myVector;
		u32 myExpected;
	} cases[] = {
		{{1.0f, 0.0f, 0.0f}, 0xFF7F7FFEu},
		{{0.0f, 0.0f, -3.0f}, 0xFF007F7Fu},
		{{0.0f, 2.0f, 0.0f}, 0xFF7FFE7Fu},
		{{3.0f, 0.0f, 4.0f}, 0xFFE47FCBu}, // (0.6, 0, 0.8): 228.6 -> 228, 203.2 -> 203
		{{0.0f, 0.0f, 0.0f}, 0xFF7F7F7Fu},
	};
	for (const Case& c : cases)
		EXPECT_EQ(TV3D_UnitTracks::PackDirection(c.myVector), c.myExpected)
			<< c.myVector.x << " " << c.myVector.y << " " << c.myVector.z;
}

TEST(TV3D_UnitTracksTest, TheTextureFollowsTheCameraOnTheEightUnitLattice)
{
	struct Case
	{
		f32 myCentre[3];
		f32 myCamera[3];
		bool myExpectedFlag;
		f32 myExpectedX, myExpectedZ;
	} cases[] = {
		{{0, 0, 0}, {3.0f, 10.0f, 0.0f}, false, 0, 0}, // 3 units: same lattice point
		{{0, 0, 0}, {7.9f, 10.0f, 3.0f}, false, 0, 0},
		{{0, 0, 0}, {8.5f, 10.0f, 0.0f}, true, 8, 0}, // across the line, 8 from the centre
		{{16, 0, 16}, {13.0f, 5.0f, 25.0f}, true, 8, 24},
		{{16, 0, 16}, {-1.0f, 5.0f, 16.0f}, true, -8, 16},
	};
	for (const Case& c : cases)
	{
		f32 centre[3] = {-1, -1, -1};
		EXPECT_EQ(TV3D_UnitTracks::SnapCentre(c.myCentre, c.myCamera, centre), c.myExpectedFlag) << c.myCamera[0];
		if (c.myExpectedFlag)
		{
			EXPECT_EQ(centre[0], c.myExpectedX);
			EXPECT_EQ(centre[1], c.myCamera[1]);
			EXPECT_EQ(centre[2], c.myExpectedZ);
		}
	}
}

TEST(TV3D_UnitTracksTest, AddEmitterSharesATypePerTextureIgnoringCase)
{
	TV3D_UnitTracks tracks(9);
	EXPECT_EQ(tracks.GetPairCount(), TV3D_UnitTracks::MAX_PAIRS);
	EXPECT_EQ(TV3D_UnitTracks(0).GetPairCount(), 1);
	EXPECT_EQ(TV3D_UnitTracks::ourInstance, nullptr); // the second one went
	TV3D_TrackTestModel a;
	TV3D_TrackTestModel b;
	TV3D_UnitTracks shown(2);
	TV3D_UnitTrackEmitter* first = shown.AddEmitter(&a.myModel, 3.0f, "Tracks/Tank.tga", false, 40);
	TV3D_UnitTrackEmitter* second = shown.AddEmitter(&b.myModel, 2.0f, "tracks/tank.TGA", true, -5);
	EXPECT_EQ(shown.GetTypes().size(), 1u);
	EXPECT_EQ(first->myType, second->myType);
	EXPECT_EQ(first->myType->myEmitters.Count(), 2);
	EXPECT_EQ(second->GetCapacity(), TV3D_UnitTrackEmitter::MIN_CAPACITY);
	(void)shown.AddEmitter(&b.myModel, 2.0f, "tracks/wheels.tga", true, 20);
	EXPECT_EQ(shown.GetTypes().size(), 2u);
	// A representation that goes takes its emitter with it.
	TV3D_UnitTrackType* type = first->myType;
	shown.RemoveEmitter(first);
	ASSERT_EQ(type->myEmitters.Count(), 1);
	EXPECT_EQ(type->myEmitters[0], second);
	shown.RemoveEmitter(first); // no longer ours: nothing
	shown.RemoveEmitter(second);
	EXPECT_EQ(type->myEmitters.Count(), 0);
}

TEST(TV3D_UnitTracksTest, ShortAndFarLinesAreNotDrawnIntoTheTexture)
{
	TV3D_TrackTestRender render;
	TV3D_UnitTracks tracks(1);
	const f32 centre[3] = {0, 0, 0};
	tracks.SetCentre(0, centre);
	TV3D_TrackTestModel near2, near3, far, edge;
	TV3D_UnitTrackEmitter* two = locLine(tracks, near2, 0.0f, 0.0f, 2);
	EXPECT_FALSE(TV3D_UnitTracks::IsLineVisible(*two, centre));
	TV3D_UnitTrackEmitter* three = locLine(tracks, near3, 0.0f, 10.0f, 3);
	EXPECT_TRUE(TV3D_UnitTracks::IsLineVisible(*three, centre));
	// Beyond 180 units although its start lies inside the texture's square.
	TV3D_UnitTrackEmitter* outside = locLine(tracks, far, 125.0f, 125.0f, 10);
	EXPECT_FALSE(TV3D_UnitTracks::IsLineVisible(*outside, centre));
	TV3D_UnitTrackEmitter* inside = locLine(tracks, edge, 170.0f, 0.0f, 4);
	EXPECT_TRUE(TV3D_UnitTracks::IsLineVisible(*inside, centre));

	render.myDraws.clear();
	tracks.DrawLines(false);
	ASSERT_EQ(render.myDraws.size(), 1u);
	// Two lines: 3 and 4 segments, each its points but the head, doubled
	// first vertex, the end cap pair and the last vertex again.
	const size_t expected = size_t((1 + 2 * 2 + 3) + (1 + 2 * 3 + 3));
	ASSERT_EQ(render.myDraws[0].size(), expected * 6);
	// White, 15 % narrower: the line at z = 10 is 2 wide, drawn 1.4 wide.
	const std::vector<f32>& v = render.myDraws[0];
	EXPECT_EQ(locColor(v, 3), 0xFFFFFFFFu);
	EXPECT_NEAR(std::fabs(v[1 * 6 + 2] - v[2 * 6 + 2]), 1.4f, 1e-4f);
	// The end cap lies 3 units beyond the last drawn point.
	EXPECT_NEAR(v[5 * 6 + 0] - v[3 * 6 + 0], 3.0f, 1e-4f);
}

TEST(TV3D_UnitTracksTest, ALongLineIsDrawnOverSeveralLocksWithoutVertexPastALock)
{
	TV3D_TrackTestRender render;
	TV3D_UnitTracks tracks(1);
	const f32 centre[3] = {0, 0, 0};
	tracks.SetCentre(0, centre);
	// 700 segments along x from -100 (the mean lies near the centre).
	TV3D_TrackTestModel model;
	locLine(tracks, model, -500.0f, 0.0f, 700);
	render.myDraws.clear();
	render.Calls().clear();
	tracks.DrawLines(false);
	ASSERT_GE(render.myDraws.size(), 2u);
	size_t locks = 0;
	for (const std::string& call : render.Calls())
		if (call.rfind("LockDynamicBuffers", 0) == 0)
		{
			EXPECT_EQ(call, "LockDynamicBuffers dynvb dynib 1000 1000 stride=24");
			++locks;
		}
	EXPECT_EQ(locks, render.myDraws.size());
	// Each draw holds at most a lock's vertices; each after the first goes on
	// from the last two vertices of the one before.
	size_t total = 0;
	for (size_t d = 0; d < render.myDraws.size(); ++d)
	{
		const std::vector<f32>& draw = render.myDraws[d];
		ASSERT_LE(draw.size(), size_t(TV3D_UnitTrackStrip::LOCK_VERTICES) * 6);
		ASSERT_EQ(draw.size() % 6, 0u);
		total += draw.size() / 6 - (d == 0 ? 0 : 2);
		if (d == 0)
			continue;
		const std::vector<f32>& previous = render.myDraws[d - 1];
		EXPECT_EQ(std::memcmp(draw.data(), previous.data() + previous.size() - 12, 12 * sizeof(f32)), 0) << d;
	}
	// The whole line: 699 points, the doubled first, the cap and the last.
	EXPECT_EQ(total, size_t(1 + 2 * 699 + 3));
	for (const std::string& call : render.Calls())
	{
		if (call.rfind("DrawIndexedVertexBuffer", 0) == 0)
		{
			EXPECT_NE(call.find("type=1"), std::string::npos) << call;
		}
	}
}

// The "Render tracks" pass: the colour strip through the diffuse material,
// then the same strip with each segment's packed tangent through the bump
// material; the camera's near and far planes pushed out by near / 1500
// while it draws and restored after; the first pass builds the terrain
// texture.
TEST_F(TV3D_UnitTracksRenderTest, ThePassDrawsTheColourThenTheBumpStripWithThePlanesPushedOut)
{
	TV3D_UnitTracks tracks(1);
	ASSERT_TRUE(tracks.Init());
	TV3D_TrackTestModel model;
	TV3D_UnitTrackEmitter* emitter = locLine(tracks, model, -10.0f, 10.0f, 12);
	ASSERT_EQ(tracks.GetTypes().size(), 1u);
	ASSERT_NE(tracks.GetTypes()[0]->myDiffuseMaterial, nullptr);
	ASSERT_NE(tracks.GetTypes()[0]->myBumpMaterial, nullptr);
	EXPECT_TRUE(tracks.IsTerrainTextureDirty());

	// 40 units south of the line and 20 above it, looking north.
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][0] = 0.0f;
	view.myCamera.myWorldMatrix.m[3][1] = emitter->GetSegment(0).myLeft.y + 20.0f;
	view.myCamera.myWorldMatrix.m[3][2] = -30.0f;
	view.myCamera.SetViewport(0, 0, 640, 480, 0.0f);
	view.myCamera.SetNearFar(1.5f, 3000.0f);
	view.BeginFrame(false, 0);
	view.Activate();
	myRender.myDraws.clear();
	tracks.Render(350.0f);

	EXPECT_FALSE(tracks.IsTerrainTextureDirty());
	ASSERT_EQ(myRender.myStrides, (std::vector<s32>{36, 40}));
	for (f32 nearPlane : myRender.myNearPlanes)
		EXPECT_FLOAT_EQ(nearPlane, 1.5f + 1.5f / 1500.0f);
	EXPECT_EQ(view.myCamera.myNearPlane, 1.5f);
	EXPECT_EQ(view.myCamera.myFarPlane, 3000.0f);
	// The same vertices, the bump one with the tangent of its segment (the
	// first vertex: the oldest segment's left corner, written twice).
	const std::vector<f32>& colour = myRender.myDraws[0];
	const std::vector<f32>& bump = myRender.myDraws[1];
	ASSERT_EQ(colour.size() / 9, bump.size() / 10);
	for (size_t v = 0; v < colour.size() / 9; ++v)
	{
		EXPECT_EQ(std::memcmp(&colour[v * 9], &bump[v * 10], 7 * sizeof(f32)), 0) << v;
		EXPECT_EQ(std::memcmp(&colour[v * 9 + 7], &bump[v * 10 + 8], 2 * sizeof(f32)), 0) << v;
	}
	EXPECT_EQ(locColor(bump, 7), emitter->GetSegment(emitter->GetCount() - 1).myTangent);
	view.EndFrame(false);
}
