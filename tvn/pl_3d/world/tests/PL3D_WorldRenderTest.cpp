// One frame of the loaded harbor on the recording renderer: the passes in
// their order (read from the frame's markers), the targets and clears, the
// water reflection's conditions, the colour correction, the shadow colour,
// the per-frame lists, the frame-rate statistics and the frame update.
#include "PL3D_WorldFrameTestSupport.h"
#include "PL3D_WorldTestSupport.h"

#include "AutoProp.h"
#include "PL3D_WindHooks.h"
#include "PL3D_Distort_VShader.h"
#include "PL3D_Environment.h"
#include "PL3D_MovieObjects.h"
#include "PL3D_WorldConsole.h"
#include "TV3D_BloomManager.h"
#include "TV3D_BloomSetup.h"
#include "QR_Surface.h"
#include "TV3D_WarFilter.h"
#include "TV3D_Water.h"
#include "TV3D_WanderingLight.h"
#include "QR_D3DVS_NormalMesh.h"
#include "TV3D_MoodManager.h"
#include "TV3D_MoodTestFiles.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "QC_Vector3.h"
#include "QR_Camera.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_MeshTestSupport.h"
#include "QR_ParticleScheduler.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "QT_PooledThread.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
	// Runs whole frames of a world against a renderer that logs its calls as text, so the tests
	// compare log lines instead of pixels. The engine's statics (renderer, options, environment,
	// screen size) point into this fixture for the length of a test. A test that needs several
	// freshly loaded worlds drops the current one with myWorld.reset() before it loads the next.
	class PL3D_WorldRenderTest : public PL3D_WorldTest
	{
	protected:
		void SetUp() override
		{
			// The base goes first, so that the recording renderer set next is the one in force
			// when a test loads its world.
			PL3D_WorldTest::SetUp();
			QR_Render::ourRenderer = &myFrameRender;
			myFrameRender.mySettings.myWidth = 640;
			myFrameRender.mySettings.myHeight = 480;
			// The device's dynamic buffers, as its set-up reserves them.
			ASSERT_TRUE(myFrameRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
			ASSERT_TRUE(myFrameRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
			// Must be set before a world is loaded: the reflection's target exists only if the
			// water quality was above 0 at load, and the pass looks at the quality again in each
			// frame.
			myOptions.myWaterQuality.myValue = 1;
			myOptions.myPostFXFlag.myValue = true;
			myOptions.myPostFXHeatHazeFlag.myValue = true;
			PL3D_World::ourGraphicsOptions = &myOptions;
			// The same 640 by 480 as the renderer's settings and the camera's viewport; the tests
			// recognise the scene's clear by this size.
			PL3D_World::ourScreenWidth = 640;
			PL3D_World::ourScreenHeight = 480;
			PL3D_Environment::ourEnvironment = &myEnvironment;
			// These are the values last handed to the device, and being static they outlive a
			// world. Zeroed, they match a new world's settings, so no test starts with a colour
			// change left over from another.
			std::fill(std::begin(PL3D_World::ourAppliedColorCorrection), std::end(PL3D_World::ourAppliedColorCorrection),
				0.0f);
		}
		void TearDown() override
		{
			// The list is static: an item left in it would be there for the next test's frame as
			// well.
			PL3D_DistortionList::Clear();
			PL3D_WorldTest::TearDown();
			PL3D_World::ourGraphicsOptions = nullptr;
			PL3D_World::ourScreenWidth = 0;
			PL3D_World::ourScreenHeight = 0;
			PL3D_Environment::ourEnvironment = nullptr;
			// Tests switch single tuning values, such as the soft shadows or the reflection's
			// display; putting back a default-constructed set undoes them all at once.
			PL3D_RenderTuning::ourTuning = PL3D_RenderTuning();
			QR_View::ourCurrentView = nullptr;
		}

		// The loaded harbor with its camera 60 units above the middle of
		// the map, looking north and a little down.
		PL3D_World& LoadAndPlace()
		{
			PL3D_World& world = LoadWorld();
			QR_Camera camera;
			// The map is 16 cells wide, so 8 cells is its middle on both axes.
			const f32 middle = world.GetCellSizeX() * 8.0f;
			// Row 3 of the matrix is the position. The rotation rows are left as a new QR_Camera
			// has them.
			camera.myWorldMatrix.m[3][0] = middle;
			camera.myWorldMatrix.m[3][1] = 60.0f;
			camera.myWorldMatrix.m[3][2] = middle;
			camera.SetViewport(0, 0, 640, 480, 0.0f);
			world.SetCamera(camera);
			return world;
		}

		// The markers the frame began, in order.
		std::vector<std::string> Markers() const
		{
			std::vector<std::string> markers;
			// "Marker " is 7 characters long, so "Marker Sun" gives "Sun". The "EndMarker" lines
			// start differently and stay out.
			for (const std::string& line : myFrameRender.LinesStartingWith("Marker "))
				markers.push_back(line.substr(7));
			return markers;
		}

		PL3D_FrameRecordingRender myFrameRender;
		PLCO_GameOptions myOptions;
		PL3D_Environment myEnvironment;
	};
}

TEST_F(PL3D_WorldRenderTest, TheFramesPassesRunInTheirOrder)
{
	PL3D_World& world = LoadAndPlace();
	ASSERT_NE(world.GetWaterReflectionTexture(), nullptr);
	world.myRenderReflectionFlag = true;
	world.myShadowsEnableFlag = true;
	// The order expected below holds only with stencil shadows and with the far objects drawn
	// apart. These two checks tie it to the defaults, so a changed default fails here and not as a
	// puzzling difference of lists.
	ASSERT_EQ(myOptions.myShadowQuality.myValue, 1);
	ASSERT_TRUE(PL3D_RenderTuning::ourTuning.myOptimizeRenderingOfFarObjectsFlag);
	// Something distorts, so that the heat haze draws.
	QR_Mesh* mesh = QR_Mesh::Create("render_order_distortion");
	PL3D_DistortItem item{};
	item.myMesh = mesh;
	QC_GrowingArray<PL3D_DistortItem>& items = PL3D_DistortionList::Items();
	// The list is shared by the whole process and may already have its storage from earlier use,
	// so it is set up only while it has none.
	if (items.Capacity() == 0)
		(void)items.Init(64, 64);
	ASSERT_TRUE(items.Add(item));
	// The markers are read from the whole log, so everything recorded while loading has to go
	// first.
	myFrameRender.Calls().clear();

	world.Render();

	// The order the passes of a frame must keep; with stencil shadows the
	// far objects have a sunlight pass of their own, and the lighting pass
	// follows the shadows.
	const std::vector<std::string> expected = {"Render water reflection", "Render landscape (reflection)",
		"Force Flush Opaque Objects", "UpdateBeatdownMap", "Update/Render sky box", "End sky view",
		"Draw all cache objects (surround mesh pass)", "Draw all void objects", "Draw all void objects",
		"Draw all cache objects (sunlight pass)", "Draw all cache objects (sunlight pass)", "Draw all death objects",
		"Render speed trees", "Render grass", "Render landscape (normal)", "Render tracks", "Render blob shadows",
		"Render stencil shadows", "Sun", "Draw all cache objects (ambience & point lights)", "Render decals", "Render water",
		"Render verlet cloth", "Render autoprops", "Draw all transparent objects", "Render distortions",
		"End main view"};
	// The whole list is compared, so a pass that is added, dropped or run twice fails as surely as
	// one out of place. The void objects and the sunlight pass do appear twice.
	EXPECT_EQ(Markers(), expected);
	// Compares counts only: as many markers are ended as were begun, whatever their nesting.
	EXPECT_EQ(myFrameRender.LinesStartingWith("Marker ").size(), myFrameRender.LinesStartingWith("EndMarker").size());
	// Let go only after the frame, because the distortion item refers to the mesh by its bare
	// pointer while the frame draws it.
	QR_Mesh::Release(mesh);
}

TEST_F(PL3D_WorldRenderTest, TheReflectionDrawsIntoItsTargetBeforeTheSceneIsCleared)
{
	PL3D_World& world = LoadAndPlace();
	world.myRenderReflectionFlag = true;
	myFrameRender.Calls().clear();
	world.Render();
	const std::vector<std::string>& calls = myFrameRender.Calls();
	// Gives the index of the first call with the prefix, or calls.size() if there is none. The
	// checks against the size must therefore come before the order is compared: a missing scene
	// clear would otherwise count as lying after the reflection's.
	const auto find = [&](const std::string& aPrefix) {
		return std::find_if(calls.begin(), calls.end(),
				   [&](const std::string& aLine) { return aLine.compare(0, aPrefix.size(), aPrefix) == 0; })
			- calls.begin();
	};
	const auto reflectionTarget = find("Target pl_waterreflection 1 0");
	// The reflection's viewport is its texture's size.
	const QR_Texture* texture = world.GetWaterReflectionTexture();
	ASSERT_NE(texture, nullptr);
	// If the texture reports no width, the size asked for in the options stands in. The target is
	// square, so the one number serves for both sides.
	const std::string size =
		std::to_string(texture->myWidth > 0 ? u32(texture->myWidth) : myOptions.myWaterReflectionSize.myValue);
	const auto reflectionClear = find("Clear 0 0 " + size + " " + size + " 7 0xff444444 1 0");
	// Only the size tells this clear from the reflection's in the search, as both carry the same 7
	// after it.
	const auto sceneClear = find("Clear 0 0 640 480 7 ");
	ASSERT_LT(reflectionTarget, std::ptrdiff_t(calls.size()));
	ASSERT_LT(reflectionClear, std::ptrdiff_t(calls.size())) << "the reflection is cleared to dark grey"
		<< ::testing::PrintToString(myFrameRender.LinesStartingWith("Clear"));
	ASSERT_LT(sceneClear, std::ptrdiff_t(calls.size()));
	EXPECT_LT(reflectionTarget, reflectionClear);
	EXPECT_LT(reflectionClear, sceneClear);
	// The scene's clear writes the stencil value the road passes test for.
	EXPECT_NE(calls[size_t(sceneClear)].find(" 1 32"), std::string::npos) << calls[size_t(sceneClear)];
	// The reflection ends with its backdrop: two draws into alpha, the
	// depth test off and then on.
	std::vector<std::string> backdrop;
	// Other draws set states for pass -1 too; the colour mask 8 picks out the backdrop's two.
	for (const std::string& line : myFrameRender.LinesStartingWith("States -1 test="))
		if (line.find("colour=8") != std::string::npos)
			backdrop.push_back(line);
	ASSERT_EQ(backdrop.size(), 2u);
	EXPECT_NE(backdrop[0].find("test=0 write=0 colour=8 blend=1 2 1 cull=0"), std::string::npos) << backdrop[0];
	EXPECT_NE(backdrop[1].find("test=1 write=0 colour=8 blend=1 2 1 cull=0"), std::string::npos) << backdrop[1];
	// One quad per backdrop draw, each of 4 vertices and 2 triangles, sent through the dynamic
	// buffers that SetUp reserved.
	EXPECT_EQ(myFrameRender.LinesStartingWith("DrawIndexedVertexBuffer dynvb dynib type=0 vertices=4 primitives=2").size(), 2u);
}

TEST_F(PL3D_WorldRenderTest, TheReflectionRunsOnlyWhenSwitchedOnWithItsTargetAndWaterQuality)
{
	struct Case
	{
		const char* myWhat;
		// Decides whether the world gets a reflection target at all; it is in force only while the
		// world loads.
		s32 myQualityAtLoad;
		bool myFlag;
		// The quality the frame itself sees, set after loading. Keeping the two apart lets a case
		// have a target with quality 0, or quality 1 without a target.
		s32 myQuality;
		bool myPassFlag;
	};
	// The first case has all three conditions, and each of the others takes away exactly one, so a
	// failure names the condition that was ignored.
	const Case cases[] = {
		{"on", 1, true, 1, true},
		{"switched off", 1, false, 1, false},
		{"water quality 0", 1, true, 0, false},
		{"no reflection target", 0, true, 1, false},
	};
	for (const Case& test : cases)
	{
		myOptions.myWaterQuality.myValue = test.myQualityAtLoad;
		PL3D_World& world = LoadAndPlace();
		world.myRenderReflectionFlag = test.myFlag;
		myOptions.myWaterQuality.myValue = test.myQuality;
		myFrameRender.Calls().clear();
		world.Render();
		EXPECT_EQ(world.myReflectionPassCount, test.myPassFlag ? 1 : 0) << test.myWhat;
		EXPECT_EQ(myFrameRender.LinesStartingWith("Target pl_waterreflection").size(), test.myPassFlag ? 1u : 0u)
			<< test.myWhat;
		// The next case needs a world loaded under its own quality, with a pass count that starts
		// from 0 again.
		myWorld.reset();
	}
}

namespace
{
	// The in-engine movie player's in-map models as the world's frame asks
	// for them: every call in order.
	class RecordingMovieObjects final : public PL3D_MovieObjects
	{
	public:
		// A missing view is logged in other words, so a frame that passes none fails the
		// comparison of the lists instead of going unnoticed.
		void UpdateModelsAndEmitters(QR_View* aView) override { myCalls.push_back(aView ? "update" : "update without a view"); }
		void RenderModels(s32 aPass, s32 aLightMask) override
		{
			// Logged as the pass and then the light mask: "render 9 4" is pass 9 with mask 4.
			myCalls.push_back("render " + std::to_string(aPass) + " " + std::to_string(aLightMask));
		}
		void UpdateModelsForReflection() override { myCalls.push_back("update for the reflection"); }
		void RenderShadowReps() override { myCalls.push_back("queue shadows"); }
		bool RendersWaterReflections() const override { return myReflectedFlag; }
		// Left out of the log, so the cases say nothing about whether or when the texts are drawn.
		void RenderTexts() override {}

		std::vector<std::string> myCalls;
		// The movie's own wish to be mirrored. The world has to combine it with the option to
		// reflect props, and the last two cases differ in that option alone.
		bool myReflectedFlag = false;
	};
}

TEST_F(PL3D_WorldRenderTest, AnInMapMoviesModelsAreDrawnInTheObjectPassesAndMirroredWhenItsPageAsks)
{
	struct Case
	{
		const char* myWhat;
		s32 myShadowQuality;
		bool myReflectedFlag;
		bool myReflectPropsFlag;
		std::vector<std::string> myCalls;
	};
	// Mask -5 is the bit complement of 4, so passes 9 and 1 share no light bit and together cover
	// them all; -1 is every bit. In the mirrored case the reflection's update and draw come before
	// the main view's, as its pass runs first.
	const Case cases[] = {
		{"stencil shadows: the sunlight and both lighting passes", 1, false, true,
			{"update", "queue shadows", "render 9 4", "render 1 -5", "render 6 -1"}},
		{"without stencil shadows: the sunlight pass alone", 0, false, true, {"update", "render -1 -1"}},
		{"a page mirrored in the water", 0, true, true, {"update for the reflection", "render 3 -1", "update", "render -1 -1"}},
		{"mirrored, but props are not reflected", 0, true, false, {"update", "render -1 -1"}},
	};
	RecordingMovieObjects movie;
	// The static points at an object on this test's stack, so it is taken back at the end, after
	// the last world is gone.
	PL3D_MovieObjects::ourInstance = &movie;
	for (const Case& test : cases)
	{
		myOptions.myShadowQuality.myValue = test.myShadowQuality;
		myOptions.myWaterReflectProps.myValue = test.myReflectPropsFlag;
		PL3D_World& world = LoadAndPlace();
		world.myRenderReflectionFlag = true;
		movie.myReflectedFlag = test.myReflectedFlag;
		// Cleared after loading, so that only the calls of the one frame are compared.
		movie.myCalls.clear();
		world.Render();
		EXPECT_EQ(movie.myCalls, test.myCalls) << test.myWhat;
		myWorld.reset();
	}
	PL3D_MovieObjects::ourInstance = nullptr;
}

TEST_F(PL3D_WorldRenderTest, TheReflectionLeavesBothCamerasAsItFoundThem)
{
	PL3D_World& world = LoadAndPlace();
	// Copies, not references: the view is changed in place during the reflection and would
	// otherwise be compared with itself.
	const QR_Camera before = world.GetView()->myCamera;
	const QC_Matrix44 viewProjection = world.GetView()->myViewProjection;
	// Called directly and not through Render, so nothing later in a frame can put the camera right
	// before it is checked.
	world.RenderWaterReflection();
	const QR_Camera& after = world.GetView()->myCamera;
	EXPECT_TRUE(after.myWorldMatrix == before.myWorldMatrix);
	EXPECT_TRUE(after.myProjection == before.myProjection);
	// The reflection draws at its texture's size. Were that viewport left behind, the scene would
	// be drawn at the wrong size.
	EXPECT_EQ(after.myViewportWidth, before.myViewportWidth);
	EXPECT_EQ(after.myViewportHeight, before.myViewportHeight);
	// The combined matrix is stored beside the camera, so putting back the camera alone would not
	// be enough.
	EXPECT_TRUE(world.GetView()->myViewProjection == viewProjection);
	// Set only for the length of the reflection, so it must be off again when the pass returns.
	EXPECT_FALSE(PL3D_World::ourGetYReflectionFlag);
}

TEST_F(PL3D_WorldRenderTest, NothingIsDrawnBeforeTheWorldIsLoaded)
{
	// The world is made but not loaded; Render has to return without touching the renderer at all.
	PL3D_World& world = MakeWorld();
	myFrameRender.Calls().clear();
	world.Render();
	EXPECT_TRUE(myFrameRender.Calls().empty());
}

TEST_F(PL3D_WorldRenderTest, TheColourCorrectionIsAppliedOnlyWhenAValueChanges)
{
	PL3D_World& world = LoadAndPlace();
	// Two frames, so that both the first comparison with the zeros from SetUp and a repeated frame
	// are seen to set nothing.
	world.Render();
	world.Render();
	EXPECT_TRUE(myFrameRender.LinesStartingWith("SetGamma").empty()) << "all five at 0 set nothing";
	world.myContrast = 0.5f;
	world.myBrightnessRed = -0.25f;
	world.Render();
	world.Render();
	const std::vector<std::string> gamma = myFrameRender.LinesStartingWith("SetGamma");
	// Two values changed and two frames drawn give one call: the first frame applies both
	// together, and the second finds them already applied.
	ASSERT_EQ(gamma.size(), 1u);
	EXPECT_EQ(gamma[0], "SetGamma -0.250 0.000 0.000 0.000");
}

TEST_F(PL3D_WorldRenderTest, ShadowsFadeOutBetweenHeights120And360)
{
	struct Case
	{
		// The camera's height. Its sign does not matter: -120 gives the same as 100.
		f32 myHeight;
		bool mySoftFlag;
		f32 myColor[4];
		u32 myPacked;
		u32 myAlpha;
	};
	// Factor 0.8, colour (255, 0, 0).
	const Case cases[] = {
		{100.0f, false, {1.0f, 0.2f, 0.2f, 0.8f}, 0xCCFF3232u, 0xCC000000u},
		{-120.0f, false, {1.0f, 0.2f, 0.2f, 0.8f}, 0xCCFF3232u, 0xCC000000u},
		{240.0f, false, {1.0f, 0.6f, 0.6f, 0.4f}, 0x66FF9999u, 0x66000000u},
		{400.0f, false, {1.0f, 1.0f, 1.0f, 0.0f}, 0x00FFFFFFu, 0x00000000u},
		{100.0f, true, {1.0f, 0.0f, 0.0f, 0.8f}, 0xCCFF0000u, 0u},
	};
	// The strength is 0.8 up to height 120 and falls in a line to 0 at 360: at 240 it is 0.8 *
	// (360 - 240) / 240 = 0.4. Hard shadows mix the colour with white by it, so green is 1 - 0.4 =
	// 0.6. Soft shadows keep the pure colour, and their separate alpha is 0.
	myEnvironment.myCurrent.myShadowFactor = 0.8f;
	myEnvironment.myShadowColor[0] = 255;
	PL3D_World& world = LoadAndPlace();
	for (const Case& test : cases)
	{
		PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag = test.mySoftFlag;
		// Written straight into the view's camera, so that one loaded world serves for all
		// heights; activating the view then makes it take up the change.
		world.GetView()->myCamera.myWorldMatrix.m[3][1] = test.myHeight;
		world.GetView()->Activate();
		f32 color[4];
		u32 packed = 0;
		u32 alpha = 0;
		world.ComputeShadowColor(color, packed, alpha);
		for (s32 i = 0; i < 4; ++i)
			EXPECT_NEAR(color[i], test.myColor[i], 1e-4) << test.myHeight << " channel " << i;
		// Packed as alpha, red, green, blue, with fractions cut off: 0.8 * 255 = 204 is 0xCC,
		// while green at just under 0.2 * 255 = 51 becomes 50, 0x32. An expected value of 0x33
		// would be wrong by that rounding.
		EXPECT_EQ(packed, test.myPacked) << test.myHeight;
		EXPECT_EQ(alpha, test.myAlpha) << test.myHeight;
	}
}

TEST_F(PL3D_WorldRenderTest, RepresentationsActivatedForAFrameLoseTheirActiveBitAtItsEnd)
{
	PL3D_World& world = LoadAndPlace();
	PL3D_Rep marker;
	marker.myFlags = 0;
	// Sets the bit at once and enters the representation in the frame's list; that list is how the
	// end of the frame finds whose bit to clear.
	world.ActivateForFrame(&marker);
	EXPECT_TRUE(marker.myFlags & PL3D_Rep::FLAG_ACTIVE);
	world.Render();
	EXPECT_FALSE(marker.myFlags & PL3D_Rep::FLAG_ACTIVE);
	// Clearing again once the frame has done so must change nothing.
	world.ClearFrameLists();
	EXPECT_FALSE(marker.myFlags & PL3D_Rep::FLAG_ACTIVE);
}

TEST_F(PL3D_WorldRenderTest, FrameRatesAreMeasuredFromFiveSecondsOnOverOneSecondWindows)
{
	// The statistics need no loaded map, only the times passed in.
	PL3D_World& world = MakeWorld();
	// The first call only notes the starting time, 10. The call at 15 is exactly 5 seconds on,
	// which is not yet enough.
	world.UpdateFrameRateStatistics(10.0f, 0.05f);
	world.UpdateFrameRateStatistics(15.0f, 0.05f); // not more than 5 seconds yet
	world.UpdateFrameRateStatistics(15.5f, 0.05f); // from here on frames count
	EXPECT_EQ(world.myMaxFramesPerSecond, 0.0f);
	// 17 frames of 1/16 s fill a window of just over a second: 16 a second;
	// then 5 frames of 1/4 s: 4 a second.
	for (s32 frame = 0; frame < 17; ++frame)
		world.UpdateFrameRateStatistics(16.0f, 0.0625f);
	// A window closes only once it is longer than a second: 16 frames make exactly 1.0, and the
	// 17th closes it at 1.0625, giving 17 / 1.0625 = 16. The clock argument stays at 16.0 all the
	// while, so the windows are measured by the frame times. The first window sets both the
	// minimum and the maximum.
	EXPECT_NEAR(world.myMaxFramesPerSecond, 16.0f, 0.01f);
	EXPECT_NEAR(world.myMinFramesPerSecond, 16.0f, 0.01f);
	for (s32 frame = 0; frame < 5; ++frame)
		world.UpdateFrameRateStatistics(20.0f, 0.25f);
	// Four frames make exactly 1.0 second, and the fifth closes the window: 5 / 1.25 = 4. That
	// lowers the minimum and leaves the maximum where it was.
	EXPECT_NEAR(world.myMinFramesPerSecond, 4.0f, 0.01f);
	EXPECT_NEAR(world.myMaxFramesPerSecond, 16.0f, 0.01f);
}

TEST_F(PL3D_WorldRenderTest, TheFrameUpdateSetsTheSkyPlanesAndTheLightingIntensity)
{
	struct Case
	{
		f32 mySkyRadius;
		f32 mySpecular;
		f32 myNear, myFar, myIntensity;
	};
	// The far plane is twice the sky's radius. The near plane is 600 * 0.002 = 1.2 for the small
	// sky, but 100 for the large one, where the same factor would give 120. The intensity is 1
	// plus the modifier and not below 0: 1 - 3 gives 0, 1 + 2.5 gives 3.5.
	const Case cases[] = {{600.0f, 0.0f, 1.2f, 1200.0f, 1.0f}, {60000.0f, -3.0f, 100.0f, 120000.0f, 0.0f},
		{600.0f, 2.5f, 1.2f, 1200.0f, 3.5f}};
	PL3D_World& world = LoadAndPlace();
	for (const Case& test : cases)
	{
		myEnvironment.mySkyRadius = test.mySkyRadius;
		myEnvironment.myGlobalSpecModifier = test.mySpecular;
		QR_Camera camera;
		camera.myWorldMatrix.m[3][1] = 50.0f;
		world.Update(camera);
		EXPECT_NEAR(world.GetSkyView()->myCamera.myNearPlane, test.myNear, 1e-3) << test.mySkyRadius;
		EXPECT_NEAR(world.GetSkyView()->myCamera.myFarPlane, test.myFar, 1e-3) << test.mySkyRadius;
		EXPECT_NEAR(world.GetView()->myLightScale, test.myIntensity, 1e-5) << test.mySpecular;
		// The planes come from the globals and not from the camera passed in, of which the
		// position is taken over.
		EXPECT_EQ(world.GetView()->myCamera.myNearPlane, PL3D_World::ourGlobals.myNearPlane);
		EXPECT_EQ(world.GetView()->myCamera.myFarPlane, PL3D_World::ourGlobals.myFarPlane);
		EXPECT_EQ(world.GetView()->myCamera.myWorldMatrix.m[3][1], 50.0f);
	}
}

// Each frame's update moves the wandering light's point (not while the clock
// stands) and hands it to the mesh shaders as their wind block's point.
TEST_F(PL3D_WorldRenderTest, TheFrameUpdateHandsTheWanderingLightsPointToTheMeshShaders)
{
	PL3D_World& world = LoadAndPlace();
	const f32 savedElapsed = QI_Time::ourElapsedTime.load();
	// A start at 100 with direction 1 makes the point move towards larger x, which is what the
	// comparison below looks for.
	TV3D_WanderingLightPosition[0] = TV3D_WanderingLightPosition[2] = 100.0f;
	TV3D_WanderingLightDirection = 1.0f;
	for (const f32 elapsed : {0.5f, 0.0f})
	{
		QI_Time::ourElapsedTime = elapsed;
		// Read anew for each step, since the first update has already moved the point.
		const f32 before = TV3D_WanderingLightPosition[0];
		world.Update(world.GetView()->myCamera);
		EXPECT_EQ(TV3D_WanderingLightPosition[0] > before, elapsed > 0.0f) << elapsed;
		for (s32 k = 0; k < 3; ++k)
			EXPECT_EQ(QR_D3DVS_NormalMesh::ourWindReference[k], TV3D_WanderingLightPosition[k]) << elapsed << " " << k;
	}
	QI_Time::ourElapsedTime = savedElapsed;
	// Both arrays are static; zeroed again, they hand no wind on to later tests.
	TV3D_WanderingLightPosition[0] = TV3D_WanderingLightPosition[2] = 0.0f;
	for (f32& value : QR_D3DVS_NormalMesh::ourWindReference)
		value = 0.0f;
}

TEST_F(PL3D_WorldRenderTest, MoodChangesSwitchTheBloomAndTheCameraEffectOncePerChange)
{
	PL3D_World& world = LoadAndPlace();
	world.myPostFXFlag = true;
	myOptions.myPostFXBloomFlag.myValue = true;
	// Each mood's bloom set-up is a set-up of one file.
	const std::string file = testing::TempDir() + "mood_bloom.ini";
	{
		std::ofstream out(file);
		out << "<bloom myVersion=\"1\">\n";
		for (const char* name : {"bloom1", "bloom2", "bloom3", "bloom4"})
			out << "\t<setup name=\"" << name << "\">\n\t\t<phase myBloomType=\"HIRES\">\n\t\t</phase>\n\t</setup>\n";
		out << "</bloom>\n";
	}
	TV3D_BloomManager bloom;
	TV3D_BloomManager::ourInstance = &bloom;
	// Five moods: 0 sets nothing, 1 and 2 both set-ups, 3 the bloom only, 4
	// both with p 0.5.
	const auto setup = [&file](const char* aName, const char* aSetup, f32 aP, f32 aF) {
		// The name decides the form: a bloom entry names the shared file and, as its text, the
		// set-up inside it, whereas a camera effect gives its own name as the file and leaves the
		// text empty.
		const bool bloomFlag = std::string(aSetup).rfind("bloom", 0) == 0;
		return TV3D_MoodTest::Variable(aName, "MOOD_DATATYPE_FILE_AND_TEXT", aP, aF, 0.0f, 1, 0,
			bloomFlag ? file : std::string(aSetup), bloomFlag ? aSetup : "");
	};
	const std::string none = TV3D_MoodTest::Variable("myFog.myFogStart", "", 1.0f);
	const std::string one = setup("myBloom.mySetup", "bloom1", 0.0f, 0.0f)
		+ setup("myCameraEffectObject.mySetup", "snow1", 0.0f, 0.0f);
	const std::string two = setup("myBloom.mySetup", "bloom2", 0.0f, 3.0f)
		+ setup("myCameraEffectObject.mySetup", "snow2", 0.0f, 0.0f);
	const std::string three = setup("myBloom.mySetup", "bloom3", 0.0f, 0.0f);
	const std::string four = setup("myBloom.mySetup", "bloom4", 0.5f, 0.0f)
		+ setup("myCameraEffectObject.mySetup", "snow4", 0.5f, 0.0f);
	// The position in this array is the mood's index, which the steps use as their target.
	const std::string* bodies[] = {&none, &one, &two, &three, &four};
	std::vector<std::pair<std::string, std::string>> entries;
	for (s32 i = 0; i < 5; ++i)
	{
		const std::string stem = "moodtest_setups" + std::to_string(i);
		TV3D_MoodTest::WriteFile(stem, bodies[i]);
		entries.emplace_back("mood" + std::to_string(i), stem);
	}
	IceOwner list(TV3D_MoodTest::WriteList("moodtest_setups", entries));
	TV3D_MoodManager& moods = *TV3D_MoodManager::GetInstance();
	moods.LoadMoods(TV3D_MoodTest::List(list));
	ASSERT_EQ(moods.GetFrameCount(), 5) << myLog.Joined();
	// The blend runs from mood 1 to mood 2, so crossing the middle upwards must pick bloom2 and
	// snow2, and crossing it downwards bloom1 and snow1.
	moods.myPreviousFrame = 1;
	moods.myCurrentFrame = 2;
	struct Step
	{
		const char* myWhat;
		f32 myBlend;
		f32 myDuration;
		s32 myTarget;
		// Changes counted from the start of the test, not per step: a step that switches nothing
		// repeats the numbers before it.
		s32 myBloomChanges;
		const char* myBloomFile;
		f32 myTimes[2];
		s32 myCameraChanges;
		const char* myCameraFile;
		f32 myCameraFade;
	};
	// Reaching 0.5 exactly counts as crossing, from either side. Without a duration the bloom
	// times are the entry's 3 seconds, or 5 where it gives 0, and the camera effect fades over 10.
	// A timed change of 4 seconds is split by p: the wait is 4 * (1 + p) / 2 and the fade-in 4 *
	// (1 - p) / 2, so p 0 gives 2 and 2, and p 0.5 gives 3 and 1.
	const Step steps[] = {
		{"falling from 0.5 to 0.3 crosses nothing", 0.3f, -1.0f, 2, 0, "", {0, 0}, 0, "", 0},
		{"rising to 0.5 switches to the target", 0.5f, -1.0f, 2, 1, "bloom2", {3, 3}, 1, "snow2", 10},
		{"rising further to 0.9 switches nothing", 0.9f, -1.0f, 2, 1, "bloom2", {3, 3}, 1, "snow2", 10},
		{"falling to 0.6 switches nothing", 0.6f, -1.0f, 2, 1, "bloom2", {3, 3}, 1, "snow2", 10},
		{"falling to 0.5 switches to the previous", 0.5f, -1.0f, 2, 2, "bloom1", {5, 5}, 2, "snow1", 10},
		{"a timed change of 4 s with p 0", 0.1f, 4.0f, 3, 3, "bloom3", {2, 2}, 2, "snow1", 10},
		{"a timed change of 4 s with p 0.5", 0.1f, 4.0f, 4, 4, "bloom4", {3, 1}, 3, "snow4", 3},
	};
	// Loading the world may already have counted a change; the steps count from 0.
	myEnvironment.myCameraEffectChangeCount = 0;
	for (const Step& step : steps)
	{
		moods.myBlendFactor = step.myBlend;
		moods.myBlendLength = step.myDuration;
		moods.myCurrentFrame = step.myTarget;
		// The world's update advances the blend itself: a timed change
		// starts it again at 0.
		moods.myBlendStart = QI_Time::ourCurrentTime;
		world.Update(world.GetView()->myCamera);
		// Every change puts the new set-up first: it waits for the one in
		// force to fade out, then fades in.
		EXPECT_EQ(bloom.GetSetupCount(), step.myBloomChanges) << step.myWhat;
		if (step.myBloomChanges > 0)
		{
			const TV3D_BloomSetup& first = *bloom.GetSetup(0);
			EXPECT_EQ(first.myName, step.myBloomFile) << step.myWhat;
			EXPECT_FLOAT_EQ(first.myDelay, step.myTimes[0]) << step.myWhat;
			EXPECT_FLOAT_EQ(first.myFadeIn, step.myTimes[1]) << step.myWhat;
			if (step.myBloomChanges > 1)
			{
				// The set-up pushed to second place fades out in just the time the new one waits,
				// so the two follow each other without a gap.
				EXPECT_FLOAT_EQ(bloom.GetSetup(1)->myFadeOutDuration, step.myTimes[0]) << step.myWhat;
			}
		}
		EXPECT_EQ(myEnvironment.myCameraEffectChangeCount, step.myCameraChanges) << step.myWhat;
		if (step.myCameraChanges > 0)
		{
			// Looked at only after a first change, because until then the effect is whatever
			// loading left.
			EXPECT_EQ(myEnvironment.myCameraEffectObject, step.myCameraFile) << step.myWhat;
			EXPECT_FLOAT_EQ(myEnvironment.myCameraEffectFadeTime, step.myCameraFade) << step.myWhat;
		}
	}
	// Mood 3 has no camera-effect entry: the camera effect stayed with mood
	// 1 then, and its index says so, so the lookup is repeated.
	EXPECT_EQ(world.myCameraEffectSetupIndex, 4);
	EXPECT_EQ(world.myBloomSetupIndex, 4);
	// The manager is a local object, so the static must not keep pointing at it once the test
	// returns.
	TV3D_BloomManager::ourInstance = nullptr;
}

TEST_F(PL3D_WorldRenderTest, ThePictureIsCopiedForTheWarFilterBeforeTheDistortions)
{
	PL3D_World& world = LoadAndPlace();
	// The copy needs this target to go into; without it the test would count no copies for the
	// wrong reason.
	ASSERT_NE(world.Get3DViewTexture(), nullptr);
	world.myPostFXFlag = true;
	world.myHeatHazeMode = 0; // the heat haze copies nothing itself
	TV3D_WarFilter filter;
	QR_SurfaceInstance surface; // any surface: the filter draws once it has one
	filter.mySurface = &surface;
	for (const bool activeFlag : {false, true})
	{
		filter.SetEnabled(activeFlag);
		filter.myCurrentGrade.myStrength = 0.5f;
		myFrameRender.Calls().clear();
		world.Render();
		EXPECT_EQ(myFrameRender.LinesStartingWith("Copy pl_3dview whole").size(), activeFlag ? 1u : 0u) << activeFlag;
	}
	// The surface is declared after the filter and so is destroyed before it; the filter must not
	// hold its address by then.
	filter.mySurface = nullptr;
}

TEST_F(PL3D_WorldRenderTest, TheReflectionsNearPlaneIsTheWaterPlane)
{
	PL3D_World& world = LoadAndPlace();
	const f32 h = PLCO_Map::GetInstance()->GetWaterLevel();
	// A camera 10 units under the water looking up at 30 degrees, as the
	// mirrored main camera of a camera above it.
	QR_Camera camera;
	// 0.5236 is 30 degrees in radians. The third row, (0, sin, cos), is the viewing direction and
	// rises by 0.5 for each unit of length.
	const f32 c = std::cos(0.5236f), s = std::sin(0.5236f);
	const f32 rows[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
	for (s32 r = 0; r < 3; ++r)
		for (s32 k = 0; k < 3; ++k)
			camera.myWorldMatrix.m[r][k] = rows[r][k];
	camera.myWorldMatrix.m[3][1] = h - 10.0f;
	camera.SetViewport(0, 0, 640, 480, 0.0f);
	world.SetCamera(camera);
	const QR_View& view = *world.GetView();
	// A copy, because the call rewrites the matrix it is given; the view keeps its ordinary
	// projection.
	QC_Matrix44 projection = view.myCamera.myProjection;
	world.ApplyReflectionClipPlane(view.myViewMatrix, projection);
	QC_Matrix44 clip;
	QC_Matrix44::Multiply(clip, view.myViewMatrix, projection);
	struct Case
	{
		f32 myHeight; // above the water
		f32 myDistance;
		const char* myWhere; // "near": on the near plane, "in": inside, "out": clipped
	};
	// Points on the water have depth 0 at 40 units and at 200 alike, which shows that the near
	// plane lies in the water's surface and not square to the view. Whatever is under the water
	// falls in front of that plane and is cut off.
	const Case cases[] = {{0.0f, 40.0f, "near"}, {0.0f, 200.0f, "near"}, {5.0f, 60.0f, "in"}, {30.0f, 300.0f, "in"},
		{-2.0f, 60.0f, "out"}, {-20.0f, 100.0f, "out"}};
	for (const Case& test : cases)
	{
		const f32 point[4] = {3.0f, h + test.myHeight, test.myDistance, 1.0f};
		f32 out[4];
		clip.MultiplyVector4(point, out);
		// Behind the camera w is negative, and the division would turn the depth's sign round. The
		// point 5 above the water at 60 lies 15 * 0.5 + 60 * 0.866 = 59.5 units ahead.
		ASSERT_GT(out[3], 0.0f) << test.myHeight << " " << test.myDistance;
		const f32 depth = out[2] / out[3];
		const std::string where = test.myWhere;
		if (where == "near")
			EXPECT_NEAR(depth, 0.0f, 1e-3) << test.myHeight << " " << test.myDistance;
		else if (where == "in")
			EXPECT_TRUE(depth > 0.0f && depth < 1.0f) << test.myHeight << " " << test.myDistance << ": " << depth;
		else
			EXPECT_LT(depth, 0.0f) << test.myHeight << " " << test.myDistance;
	}
}

TEST_F(PL3D_WorldRenderTest, TheReflectionCanBeShownOverTwoThirdsOfTheView)
{
	PL3D_World& world = LoadAndPlace();
	world.Render();
	EXPECT_TRUE(myFrameRender.LinesStartingWith("Show").empty());
	PL3D_RenderTuning::ourTuning.myDebugDisplayReflectionFlag = true;
	world.Render();
	const std::vector<std::string> shown = myFrameRender.LinesStartingWith("Show");
	ASSERT_EQ(shown.size(), 1u);
	// Two thirds of 640 is 426.67, cut to 426; two thirds of 480 is 320.
	EXPECT_EQ(shown[0], "Show pl_waterreflection 0 0 426 320");
}

TEST_F(PL3D_WorldRenderTest, TargetsAreClearedAtTheFrameStartWhenAsked)
{
	PL3D_World& world = LoadAndPlace();
	ASSERT_NE(world.Get3DViewTexture(), nullptr);
	world.myRenderReflectionFlag = false;
	world.Render();
	// Shows that an ordinary frame here does not use the target, so finding it in the next frame
	// can only come from the switch.
	EXPECT_TRUE(myFrameRender.LinesStartingWith("Target pl_3dview").empty());
	world.myClearRTsAtBeginningOfFrameFlag = true;
	myFrameRender.Calls().clear();
	world.Render();
	const std::vector<std::string>& calls = myFrameRender.Calls();
	const auto at = std::find(calls.begin(), calls.end(), "Target pl_3dview 0 0");
	ASSERT_NE(at, calls.end());
	// The clear is looked for in the very next call, so there has to be one before it is read.
	ASSERT_NE(at + 1, calls.end());
	// The clear must follow the target's selection directly, or it would wipe some other target.
	EXPECT_EQ((at + 1)->rfind("Clear 0 0 ", 0), 0u) << *(at + 1);
	EXPECT_NE((at + 1)->find(" 1 0x00000000 "), std::string::npos) << *(at + 1);
}

TEST_F(PL3D_WorldRenderTest, TheAutomaticPropsDrawInTheirPassWhileSwitchedOn)
{
	// The stones' model names the normal-mesh vertex shader.
	QR_RecordingLog shaderLog;
	// In place before the world loads the stones' model, which looks the shader up by this name.
	QR_MeshTestShader normalMesh(&shaderLog, "NORMAL_MESH");
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(world.InitAutoProps(ourMission->GetAutoPropTypeList()));
	ASSERT_NE(world.GetAutoProps(), nullptr) << myLog.Joined();
	// The harbor's patches of stones seen from cameras looking at them: south
	// of the valley's (around (600, 900)), and the benchmark camera path's
	// stop over the western shore road (tools/fixtures/make_campaths.py),
	// looking down at the office and the fish market over their yard's.
	struct Case
	{
		const char* myName;
		f32 myPosition[3];
		f32 myLookAt[3];
	};
	const Case cases[] = {
		{"the valley", {600.0f, 60.0f, 860.0f}, {600.0f, 60.0f, 900.0f}},
		{"the western shore road", {200.0f, 50.0f, 560.0f}, {130.0f, 16.0f, 700.0f}},
	};
	for (const Case& view : cases)
	{
		SCOPED_TRACE(view.myName);
		QR_Camera camera;
		const QC_Vector3f forward = (QC_Vector3f(view.myLookAt[0], view.myLookAt[1], view.myLookAt[2])
			- QC_Vector3f(view.myPosition[0], view.myPosition[1], view.myPosition[2])).GetNormalized();
		// This is the cross product of the world's up axis with the viewing direction: looking
		// along +z, (0, 0, 1), it gives (1, 0, 0), and the up vector then comes out as (0, 1, 0).
		// It has no length for a camera looking straight up or down, so the cases avoid that.
		const QC_Vector3f right = QC_Vector3f(forward.z, 0.0f, -forward.x).GetNormalized();
		const QC_Vector3f up = forward.Cross(right);
		const QC_Vector3f rows[3] = {right, up, forward};
		for (s32 r = 0; r < 3; ++r)
		{
			camera.myWorldMatrix.m[r][0] = rows[r].x;
			camera.myWorldMatrix.m[r][1] = rows[r].y;
			camera.myWorldMatrix.m[r][2] = rows[r].z;
			// The loop index serves twice: as the row of an axis and, here, as the column of the
			// position in row 3.
			camera.myWorldMatrix.m[3][r] = view.myPosition[r];
		}
		camera.SetViewport(0, 0, 640, 480, 0.0f);
		world.SetCamera(camera);
		// The counter runs on over frames and is not reset between them, so each check compares it
		// with an earlier reading.
		const s32 before = AutoProp::ourStatistics.myProps;
		world.myRenderAutopropsFlag = true;
		world.Render();
		const s32 drawn = AutoProp::ourStatistics.myProps;
		EXPECT_GT(drawn, before);
		world.myRenderAutopropsFlag = false;
		world.Render();
		// Exactly equal: with the props switched off, the frame must not add a single one.
		EXPECT_EQ(AutoProp::ourStatistics.myProps, drawn);
	}
	// The world goes here and not in TearDown, because the shader and its log are locals of this
	// test and are gone by then.
	myWorld.reset();
}

namespace
{
	// A wind field of (3, 0, 4) over x below 1000.
	bool locHasWind(f32 anX, f32 /*aY*/, f32 /*aZ*/) { return anX < 1000.0f; }
	// Its length is the 5 the test expects: the square root of 3 * 3 + 4 * 4.
	QC_Vector3f locWind() { return QC_Vector3f(3.0f, 0.0f, 4.0f); }
}

TEST_F(PL3D_WorldRenderTest, TheAutomaticPropsSwayInTheWindFieldsWindAtTheCamera)
{
	QR_RecordingLog shaderLog;
	QR_MeshTestShader normalMesh(&shaderLog, "NORMAL_MESH");
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(world.InitAutoProps(ourMission->GetAutoPropTypeList()));
	world.myRenderAutopropsFlag = true;
	// The wind's strength counts only where the field covers the camera: x 600 is inside, x 1200
	// is not. Without the hooks there is no wind, even at 600.
	const struct
	{
		bool myFieldFlag;
		f32 myCameraX;
		f32 myStrength;
	} cases[] = {
		{true, 600.0f, 5.0f},
		{true, 1200.0f, 0.0f},
		{false, 600.0f, 0.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCameraX);
		PL3D_WindHooks::ourHasWind = c.myFieldFlag ? &locHasWind : nullptr;
		PL3D_WindHooks::ourWind = c.myFieldFlag ? &locWind : nullptr;
		QR_Camera camera;
		camera.myWorldMatrix.m[3][0] = c.myCameraX;
		camera.myWorldMatrix.m[3][1] = 60.0f;
		camera.myWorldMatrix.m[3][2] = 860.0f;
		camera.SetViewport(0, 0, 640, 480, 0.0f);
		world.SetCamera(camera);
		// No wind strength can be -1, so a result of 0 proves that the frame wrote it and did not
		// merely leave it alone.
		AutoProp::ourWindStrength = -1.0f;
		world.Render();
		EXPECT_FLOAT_EQ(AutoProp::ourWindStrength, c.myStrength);
	}
	PL3D_WindHooks::ourHasWind = nullptr;
	PL3D_WindHooks::ourWind = nullptr;
	myWorld.reset();
}

namespace
{
	// The frame's markers, each with the pool the particle emitters
	// simulate on when it begins.
	class PL3D_ParticlePoolRecordingRender : public PL3D_FrameRecordingRender
	{
	public:
		void BeginPerfEvent(u32 aColor, const wchar_t* aName) override
		{
			PL3D_FrameRecordingRender::BeginPerfEvent(aColor, aName);
			std::string text;
			// Narrows one character at a time, which is enough for the plain ASCII marker names; a
			// null name gives an empty text.
			for (const wchar_t* c = aName; c && *c; ++c)
				text += char(*c);
			// The pool is read at the moment the marker begins, because the frame sets it and
			// takes it away again while it runs.
			myPools.emplace_back(text, QR_ParticleScheduler::GetSupervisor());
		}
		QT_Supervisor* PoolAt(const std::string& aMarker) const
		{
			for (const auto& [marker, pool] : myPools)
				if (marker == aMarker)
					return pool;
			// A null pool is a proper answer, meaning the drawing thread simulates. A marker that
			// was never recorded therefore has to fail by itself, or a misspelt name would pass
			// the checks that expect null.
			ADD_FAILURE() << "no marker " << aMarker;
			return nullptr;
		}
		std::vector<std::pair<std::string, QT_Supervisor*>> myPools;
	};
}

// With ParticleThreading on and the worker pool there, the emitters the
// frame's object passes update simulate as jobs of the pool; the jobs end
// before the transparent objects, the particles among them, are drawn.
TEST_F(PL3D_WorldRenderTest, ParticlesSimulateOnTheWorkerPoolFromTheObjectPassesToTheTransparentObjects)
{
	// The two flags remember what this test created, so that the end takes down only that and
	// leaves alone a pool that was there before.
	const bool poolFlag = QT_PooledThread::CreatePool();
	const bool supervisorFlag = QT_Supervisor::GetProcessSupervisor() == nullptr && QT_Supervisor::CreateProcessSupervisor();
	QT_Supervisor* pool = QT_Supervisor::GetProcessSupervisor();
	ASSERT_NE(pool, nullptr);
	PL3D_ParticlePoolRecordingRender render;
	// This renderer takes the place of the one SetUp prepared, so it needs the same settings and
	// buffers, and all of it before the world loads.
	render.mySettings = myFrameRender.mySettings;
	ASSERT_TRUE(render.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
	ASSERT_TRUE(render.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
	QR_Render::ourRenderer = &render;
	PL3D_World& world = LoadAndPlace();
	ASSERT_TRUE(PL3D_World::ourGlobals.myParticleThreadingFlag);

	world.Render();
	EXPECT_EQ(render.PoolAt("Draw all cache objects (sunlight pass)"), pool);
	EXPECT_EQ(render.PoolAt("Render decals"), pool);
	// The pool is already withdrawn here, since the particles are about to be drawn and no job may
	// still be changing them.
	EXPECT_EQ(render.PoolAt("Draw all transparent objects"), nullptr);
	EXPECT_EQ(QR_ParticleScheduler::GetSupervisor(), nullptr);
	EXPECT_EQ(QR_ParticleScheduler::GetOutstandingJobs(), 0);

	// Switched off, the emitters simulate on the drawing thread.
	PL3D_World::ourGlobals.myParticleThreadingFlag = false;
	// PoolAt gives the first entry with a name, so the first frame's entries would otherwise
	// answer for the second.
	render.myPools.clear();
	world.Render();
	PL3D_World::ourGlobals.myParticleThreadingFlag = true;
	EXPECT_EQ(render.PoolAt("Draw all cache objects (sunlight pass)"), nullptr);

	// The order matters: the world goes while its renderer is still alive, and then the static
	// turns back to the fixture's renderer, before this local one is destroyed.
	myWorld.reset();
	QR_Render::ourRenderer = &myFrameRender;
	// Taken down in the reverse of the order of creation, the supervisor before the threads.
	if (supervisorFlag)
		QT_Supervisor::DestroyProcessSupervisor();
	if (poolFlag)
		QT_PooledThread::ShutdownPool();
}

// The harbor's two moods: halfway through the change from the clear morning
// to the smoke, the fog distances and the sun's colour stand halfway
// between the two frames' values.
TEST_F(PL3D_WorldRenderTest, HalfwayBetweenTheHarborsMoodsTheFogAndTheSunStandHalfway)
{
	PL3D_World& world = LoadAndPlace();
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	ASSERT_NE(moods, nullptr);
	ASSERT_EQ(moods->GetFrameCount(), 2) << myLog.Joined();
	const f32 savedTime = QI_Time::ourCurrentTime;
	struct Stage
	{
		const char* myFrame;
		f32 myLength;
		f32 mySecondsOn;
		f32 myFogStart;
		f32 myFogEnd;
		f32 mySun[3];
	};
	// The middle stage is 2 seconds into a change of 4: fog from (1200 + 300) / 2 = 750 to (3000 +
	// 1400) / 2 = 2200, and the sun's green at (240 + 165) / 2 = 202.5. The last stage is the end
	// of the same change.
	const Stage stages[] = {
		{"clear", 0.0f, 0.0f, 1200.0f, 3000.0f, {255.0f, 240.0f, 210.0f}},
		{"smoke", 4.0f, 2.0f, 750.0f, 2200.0f, {245.0f, 202.5f, 160.0f}},
		{"smoke", 4.0f, 4.0f, 300.0f, 1400.0f, {235.0f, 165.0f, 110.0f}},
	};
	QI_Time::ourCurrentTime = 10.0f;
	for (const Stage& stage : stages)
	{
		SCOPED_TRACE(std::string(stage.myFrame) + " after " + std::to_string(stage.mySecondsOn));
		const s32 frame = moods->FindMoodFrame(QC_HashString(stage.myFrame));
		// The third stage keeps the mood of the second. Setting it again would start the change
		// afresh instead of letting it run to its end.
		if (frame != moods->myCurrentFrame)
		{
			ASSERT_TRUE(moods->SetMoodFrame(frame, stage.myLength));
		}
		// The clock is placed relative to the start the manager noted, so no real time has to
		// pass.
		QI_Time::ourCurrentTime = moods->myBlendStart + stage.mySecondsOn;
		world.Update(world.GetView()->myCamera);
		EXPECT_NEAR(world.GetView()->myFogStart, stage.myFogStart, 0.01f);
		EXPECT_NEAR(world.GetView()->myFogEnd, stage.myFogEnd, 0.01f);
		ASSERT_NE(world.GetSunLight(), nullptr);
		for (s32 i = 0; i < 3; ++i)
			EXPECT_NEAR(world.GetSunLight()->myColor[i] * 255.0f, stage.mySun[i], 0.01f) << i;
	}
	QI_Time::ourCurrentTime = savedTime;
}

// The cloud shadow's frame: set from the view's camera and the sun (the
// frame's depth pass with cloud shadows calls it), and handed to the water
// with the frame's draw.
TEST_F(PL3D_WorldRenderTest, TheWaterDrawsWithTheWorldsCloudShadowFrame)
{
	PL3D_World& world = LoadAndPlace();
	TV3D_Water* water = TV3D_Water::GetInstance();
	ASSERT_NE(water, nullptr);
	ASSERT_NE(world.GetSunLight(), nullptr);
	// Called here so that the frame is set whether or not the coming Render runs the pass that
	// does it.
	world.UpdateCloudShadowFrame();
	const f32(&m)[4][4] = world.GetView()->myCamera.myWorldMatrix.m;
	const f32* sunDirection = world.GetSunLight()->myPosition;
	f32 centre[3];
	f32 axis1[3];
	f32 axis2[3];
	// The expected values are worked out by the same function from the same camera and sun, which
	// is why the comparisons below can ask for exact equality.
	ASSERT_TRUE(PL3D_World::ComputeCloudShadowFrame({m[3][0], m[3][1], m[3][2]},
		{sunDirection[0], sunDirection[1], sunDirection[2]}, centre, axis1, axis2));
	world.Render();
	// What the water was last given, so it is read only after the frame has been drawn.
	const TV3D_WaterFrame& frame = water->myFrame;
	for (s32 k = 0; k < 3; ++k)
	{
		EXPECT_EQ(frame.myCloudShadowCenter[k], centre[k]) << k;
		EXPECT_EQ(frame.myCloudShadowAxis1[k], axis1[k]) << k;
		EXPECT_EQ(frame.myCloudShadowAxis2[k], axis2[k]) << k;
	}
	EXPECT_LE(centre[1], 100.0f);
}
