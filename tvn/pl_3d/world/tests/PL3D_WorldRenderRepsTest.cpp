// Frames of the harbor with the demo models in it: the death-effect draw
// list stays bounded over many frames, with and without the water
// reflection, a plain model in view is updated and queued by the frame, and
// the reflection draws a surround mesh once.
#include "PL3D_WorldRepsTestSupport.h"

#include "MapRenderer.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_WorldLod.h"
#include "PL3D_Environment.h"
#include "PL3D_Rep.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTestTemplates.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Matrix33.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PL3D_WorldRenderRepsTest : public PL3D_WorldRepsTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldRepsTest::SetUp();
			myOptions.myWaterQuality.myValue = 1;
			PL3D_World::ourGraphicsOptions = &myOptions;
		}
		void TearDown() override
		{
			PL3D_WorldRepsTest::TearDown();
			PL3D_World::ourGraphicsOptions = nullptr;
		}

		// The loaded harbor with its camera at the origin looking along +z.
		PL3D_World& LoadAndPlace()
		{
			PL3D_World& world = LoadWorld();
			QR_Camera camera;
			camera.myWorldMatrix.m[3][1] = 10.0f;
			camera.SetViewport(0, 0, 640, 480, 0.0f);
			world.SetCamera(camera);
			return world;
		}

		PLCO_GameOptions myOptions;
	};
}

TEST_F(PL3D_WorldRenderRepsTest, TheDeathEffectDrawListStaysBoundedOverAThousandFrames)
{
	PL3D_DeathDefinition definition;
	std::strcpy(definition.myModelFile, "models/crate.qrb");
	definition.myLifeTime = 5000.0f;
	for (const bool reflectionFlag : {false, true})
	{
		PL3D_World& world = LoadAndPlace();
		ASSERT_NE(world.GetWaterReflectionTexture(), nullptr);
		world.myRenderReflectionFlag = reflectionFlag;
		PL3D_RenderInstance request;
		request.myDefinition = &definition;
		request.myTransform[3][1] = 10.0f;
		request.myTransform[3][2] = 20.0f;
		ASSERT_TRUE(world.CreateDeathObject(request));
		for (s32 frame = 0; frame < 1000; ++frame)
		{
			++QR_MainObject::ourRenderFrame;
			SetTime(100.0f + f32(frame) * 0.05f);
			world.Render();
			ASSERT_EQ(world.GetDeathEffectDrawList().Count(), 0) << "frame " << frame << " reflection " << reflectionFlag;
		}
		EXPECT_EQ(world.myReflectionPassCount, reflectionFlag ? 1000 : 0);
		EXPECT_EQ(world.GetDeathObjects().Count(), 1);
		myWorld.reset();
	}
}

TEST_F(PL3D_WorldRenderRepsTest, APlainModelInViewIsUpdatedByTheFrame)
{
	PL3D_World& world = LoadAndPlace();
	const f32 inView[3] = {0.0f, 10.0f, 30.0f};
	const f32 behind[3] = {0.0f, 10.0f, -30.0f};
	PL3D_Rep* seen = world.CreateModel(QC_Matrix33(), "models/crate.qrb", inView, 0.0f);
	PL3D_Rep* unseen = world.CreateModel(QC_Matrix33(), "models/crate.qrb", behind, 0.0f);
	ASSERT_NE(seen, nullptr);
	ASSERT_NE(unseen, nullptr);
	++QR_MainObject::ourRenderFrame;
	world.Render();
	EXPECT_EQ(seen->myModel->myLastUpdateFrame, s32(QR_MainObject::ourRenderFrame));
	EXPECT_NE(unseen->myModel->myLastUpdateFrame, s32(QR_MainObject::ourRenderFrame));
	// The frame's lists are empty again at its end.
	EXPECT_EQ(world.GetVisiblePropReps().Count(), 0);
}

TEST_F(PL3D_WorldRenderRepsTest, TheReflectionLeavesOutObjectsTooFarFromTheWater)
{
	PL3D_World& world = LoadAndPlace();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	const f32 h = map->GetWaterLevel();
	// A spot well away from the water and one beside it.
	f32 far[2] = {-1.0f, -1.0f};
	f32 near[2] = {-1.0f, -1.0f};
	const f32 size = world.GetCellSizeX() * 16.0f;
	for (f32 z = 30.0f; z < size - 30.0f && (far[0] < 0.0f || near[0] < 0.0f); z += 6.0f)
	{
		for (f32 x = 30.0f; x < size - 30.0f; x += 6.0f)
		{
			const s32 distance = map->GetWaterDistance(x, z);
			if (distance >= 5 && far[0] < 0.0f)
				far[0] = x, far[1] = z;
			if (distance == 1 && near[0] < 0.0f)
				near[0] = x, near[1] = z;
		}
	}
	ASSERT_GE(far[0], 0.0f) << "the harbor has land far from the water";
	ASSERT_GE(near[0], 0.0f) << "the harbor has a shore";
	struct Case
	{
		const char* myWhat;
		const f32* mySpot;
		bool myCullingFlag;
		s32 myCulled;
	};
	const Case cases[] = {{"far from the water", far, true, 1}, {"beside the water", near, true, 0},
		{"far, with the culling off", far, false, 0}};
	for (const Case& test : cases)
	{
		// The camera at the water level (its mirror is itself) 20 units
		// before a projectile one unit above the water.
		QR_Camera camera;
		camera.myWorldMatrix.m[3][0] = test.mySpot[0];
		camera.myWorldMatrix.m[3][1] = h;
		camera.myWorldMatrix.m[3][2] = test.mySpot[1] - 20.0f;
		camera.SetViewport(0, 0, 640, 480, 0.0f);
		world.SetCamera(camera);
		const f32 position[3] = {test.mySpot[0], h + 1.0f, test.mySpot[1]};
		PL3D_Rep* projectile = world.CreateProjectile("models/crate.qrb", position);
		ASSERT_NE(projectile, nullptr);
		world.myExtraReflectionCullingFlag = test.myCullingFlag;
		world.GetView()->Activate();
		ASSERT_TRUE(projectile->myModel->IsVisible()) << test.myWhat;
		world.RenderWaterReflection();
		EXPECT_EQ(PL3D_World::ourReflectionCullCounts[PL3D_World::REFLECTION_CULL_PROJECTILES], test.myCulled)
			<< test.myWhat;
		delete projectile;
	}
}

TEST_F(PL3D_WorldRenderRepsTest, CinematicShadowsKeepTheFramesShadowsOutOfTheQueue)
{
	ASSERT_TRUE(TV3D_ShadowManager::Create("", "", ""));
	TV3D_ShadowManager& shadows = *TV3D_ShadowManager::GetInstance();
	PL3D_Environment environment;
	environment.myCurrent.myShadowFactor = 0.5f;
	PL3D_Environment::ourEnvironment = &environment;
	myOptions.myShadowQuality.myValue = 1;
	PL3D_World& world = LoadAndPlace();
	world.myShadowsEnableFlag = true;
	auto* unit = new PL3D_Rep(PL3D_Rep::KIND_UNIT);
	unit->SetModel(QR_MainObject::Create("models/crate.qrb", QR_LOADFLAG_ALL));
	ASSERT_NE(unit->myModel, nullptr);
	unit->myModel->myMatrix.m[3][1] = 10.0f;
	unit->myModel->myMatrix.m[3][2] = 20.0f;
	unit->SetShadowInstance(TV3D_MakeTestBlob(unit->myModel));
	ASSERT_TRUE(world.GetUnitReps().Add(unit));
	for (const bool cinematicFlag : {false, true})
	{
		shadows.myQueuedEntries = 0;
		world.myShadowsCinEnableFlag = cinematicFlag;
		++QR_MainObject::ourRenderFrame;
		world.Render();
		EXPECT_EQ(shadows.myQueuedEntries, cinematicFlag ? 0 : 1) << cinematicFlag;
		EXPECT_TRUE(world.myShadowsEnableFlag) << cinematicFlag;
	}
	myWorld.reset();
	PL3D_Environment::ourEnvironment = nullptr;
	TV3D_ShadowManager::Destroy();
}

TEST_F(PL3D_WorldRenderRepsTest, TheSurfaceColourCodeForcesEveryMeshToItsCodePass)
{
	PL3D_World& world = LoadAndPlace();
	const f32 position[3] = {0.0f, 10.0f, 30.0f};
	PL3D_Rep* crate = world.CreateModel(QC_Matrix33(), "models/crate.qrb", position, 0.0f);
	ASSERT_NE(crate, nullptr);
	QR_MainObject& model = *crate->myModel;
	ASSERT_NE(model.myTemplate, nullptr);
	ASSERT_GE(model.myTemplate->myBoneCount, 1u);
	// The recording renderer loads no surfaces: the first mesh gets an
	// instance of its own (the model owns it), without a code pass.
	QR_SurfaceInstance*& instance = model.myBones[0].mySurfaceInstance;
	if (!instance)
		instance = new QR_SurfaceInstance();
	const s32 codePass = instance->mySurface ? QR_Surface::GetPassIndex(instance->mySurface, "surfacecodepass") : -1;
	instance->myPassIndex = 7;
	const s32 first = myConsole.GetOutputLineCount();
	myConsole.ExecCommand("SurfacesColorCode 1", false);
	ASSERT_GT(myConsole.GetOutputLineCount(), first);
	EXPECT_STREQ(myConsole.GetOutputLine(myConsole.GetOutputLineCount() - 1),
		"Nmap Diffuse: Red, Nmap Spec: Green, NMap SpecBump: Blue, NMap Bump Env: Yellow");
	EXPECT_EQ(instance->myPassIndex, codePass);
	instance->myPassIndex = 7;
	const s32 before = myConsole.GetOutputLineCount();
	myConsole.ExecCommand("SurfacesColorCode 0", false);
	EXPECT_EQ(instance->myPassIndex, -1);
	EXPECT_LE(myConsole.GetOutputLineCount(), before + 1) << "the command line itself at most";
}

TEST_F(PL3D_WorldRenderRepsTest, QueuedModelsAreLoadedByTheNextFrame)
{
	PL3D_World& world = LoadAndPlace();
	const f32 direction[3] = {0.0f, 0.0f, 1.0f};
	const f32 position[3] = {0.0f, 10.0f, 30.0f};
	std::unique_ptr<PL3D_Rep> queued(world.QueueModel("models/crate.qrb", direction, position));
	ASSERT_NE(queued, nullptr);
	EXPECT_EQ(queued->myModel, nullptr);
	++QR_MainObject::ourRenderFrame;
	world.Render();
	EXPECT_EQ(world.GetPendingModelCount(), 0);
	EXPECT_NE(queued->myModel, nullptr);
}

// A plain model gets the map models' automatic level of detail (its meshes
// never fade); "Autolod.RecalculateLod" makes the frame's end apply the
// settings again: the plain models as units (their meshes fade again), the
// wires' distance and the landscape's distance scale.
TEST_F(PL3D_WorldRenderRepsTest, RecalculateLodAppliesTheSettingsAgainAtTheFrameEnd)
{
	PL3D_World& world = LoadAndPlace();
	const f32 inView[3] = {0.0f, 10.0f, 30.0f};
	PL3D_Rep* crate = world.CreateModel(QC_Matrix33(), "models/crate.qrb", inView, 0.0f);
	ASSERT_NE(crate, nullptr);
	const QR_TemplateObject* model = crate->myModel->myTemplate;
	ASSERT_NE(model, nullptr);
	EXPECT_TRUE(model->myFlags & QR_TEMPLATEFLAG_LOD_COMPUTED);
	const QR_TemplateBone* meshBone = nullptr;
	for (u32 b = 0; b < model->myBoneCount && !meshBone; ++b)
		meshBone = model->myBones[b].myMesh ? &model->myBones[b] : nullptr;
	ASSERT_NE(meshBone, nullptr);
	EXPECT_EQ(meshBone->myDrawDistanceLimit, 1.0e15f);

	const PL3D_AutolodSettings saved = PL3D_AutolodSettings::ourSettings;
	const f32 wires = PL3D_World::ourGlobals.myWireDistance;
	PL3D_AutolodSettings::ourSettings.myLandscapeScale = 1.5f;
	PL3D_AutolodSettings::ourSettings.myPropsWiresScale = 123.0f;
	PL3D_AutolodSettings::ourRecalculateLodFlag = true;
	++QR_MainObject::ourRenderFrame;
	world.Render();
	PL3D_AutolodSettings::ourRecalculateLodFlag = false;
	EXPECT_LT(meshBone->myDrawDistanceLimit, 1.0e15f);
	EXPECT_EQ(PL3D_World::ourGlobals.myWireDistance, 123.0f);
	if (MapRenderer* landscape = world.GetMapRenderer())
	{
		EXPECT_EQ(landscape->myLodDistanceScale, 1.5f);
	}
	PL3D_AutolodSettings::ourSettings = saved;
	PL3D_World::ourGlobals.myWireDistance = wires;
}

// A surround mesh sits in the general list of special meshes too: the
// reflection draws it once, from its own list, and not at all with the
// surround meshes turned off.
TEST_F(PL3D_WorldRenderRepsTest, TheReflectionDrawsASurroundMeshOnceAndNotWhenTheyAreOff)
{
	PL3D_World& world = LoadAndPlace();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	// The camera at the water level (its mirror is itself), the mesh 30
	// units before it.
	const f32 h = map->GetWaterLevel();
	QR_Camera camera;
	camera.myWorldMatrix.m[3][1] = h;
	camera.SetViewport(0, 0, 640, 480, 0.0f);
	world.SetCamera(camera);
	world.myExtraReflectionCullingFlag = false;
	const f32 inView[3] = {0.0f, h + 1.0f, 30.0f};
	PL3D_Rep* hills = world.CreateSurroundMesh("models/crate.qrb", inView, QC_Matrix33());
	ASSERT_NE(hills, nullptr);
	// The queued meshes drawn through their shaders.
	struct DrawerScope
	{
		QR_ModelItemDrawer myDrawer;
		QR_ViewItemDrawer* mySaved = QR_View::ourItemDrawer;
		DrawerScope() { QR_View::ourItemDrawer = &myDrawer; }
		~DrawerScope() { QR_View::ourItemDrawer = mySaved; }
	} drawerScope;
	const auto drawnMeshes = [&](bool aSurroundFlag) {
		world.myRenderSurrMeshesFlag = aSurroundFlag;
		myShaderLog.myLines.clear();
		world.GetView()->Activate();
		world.RenderWaterReflection();
		std::vector<std::string> drawn;
		for (const std::string& line : myShaderLog.myLines)
			if (line.rfind("DrawMesh", 0) == 0)
				drawn.push_back(line);
		return drawn;
	};
	const std::vector<std::string> on = drawnMeshes(true);
	ASSERT_FALSE(on.empty()) << "the surround mesh is in the reflection's view";
	std::vector<std::string> distinct = on;
	std::sort(distinct.begin(), distinct.end());
	distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
	EXPECT_EQ(on.size(), distinct.size()) << "a mesh of the surround drawn twice";
	EXPECT_TRUE(drawnMeshes(false).empty());
}
