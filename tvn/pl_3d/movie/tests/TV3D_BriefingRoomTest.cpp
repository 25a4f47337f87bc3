// The briefing room and the in-engine movie backdrop on the GL renderer
// owner (headless): the backdrop of the harbor's demo movie drawn by the
// renderer's frame in place of a world (golden frame), its settings change,
// the room's side light parameters and its cube map names; the passes of
// scenes written here (the harbor's tank under a point light and a
// projector) seen through the view's item drawer, their stencil shadows,
// the shadow strengths, the bloom set-up and the heat haze.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Distort_VShader.h"
#include "PL3D_RAdeziBackdrop.h"
#include "TV3D_BloomManager.h"
#include "TV3D_BloomSetup.h"
#include "TV3D_BriefingRoom.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowTemplate.h"

#include "QM_Movie.h"
#include "QR_Console.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_TemplateObject.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
	// A light of a test scene: LightType (0 distant, 1 point, 2 projector),
	// position, heading and pitch (radians), whether it casts shadows.
	struct locSceneLight
	{
		s32 myType;
		f32 myPosition[3];
		f32 myHeading;
		f32 myPitch;
		bool myShadowFlag;
	};

	void locMotion(std::ostringstream& anOut, const f32 (&aValues)[9])
	{
		anOut << "NumChannels 9\n";
		for (s32 c = 0; c < 9; ++c)
			anOut << "Channel " << c << "\n{ Envelope\n  1\n  Key " << aValues[c] << " 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n";
	}

	// A 4 s scene in the working folder (the demo data's copy): the tank at
	// the origin (excluded from the lights of anExcludedLight, -1 none), a
	// camera 10 units before it and the lights.
	std::string locWriteScene(const char* aName, const std::vector<locSceneLight>& aLights, s32 anExcludedLight = -1)
	{
		std::ostringstream scene;
		scene << "LWSC\n3\n\nFirstFrame 1\nFramesPerSecond 30\nAmbientColor 1 1 1\nAmbientIntensity 0.2\n\n";
		scene << "LoadObjectLayer 1 units/coast/tank.lwo\nShowObject 6 3\nObjectMotion\n";
		locMotion(scene, {0, 0, 0, 0, 0, 0, 1, 1, 1});
		if (anExcludedLight >= 0)
			scene << "ExcludeLight " << anExcludedLight << "\n";
		scene << "\nAddCamera 30000000\nCameraName Camera\nCameraMotion\n";
		locMotion(scene, {0, 3, -10, 0, 0.2f, 0, 1, 1, 1});
		scene << "ZoomFactor 3.2\n";
		for (size_t i = 0; i < aLights.size(); ++i)
		{
			const locSceneLight& light = aLights[i];
			scene << "\nAddLight 2000000" << i << "\nLightName Light" << i << "\nLightMotion\n";
			locMotion(scene, {light.myPosition[0], light.myPosition[1], light.myPosition[2], light.myHeading, light.myPitch,
								 0, 1, 1, 1});
			scene << "LightColor 1 1 1\nLightIntensity 1\nLightRange 100\nLightType " << light.myType << "\n";
			if (light.myShadowFlag)
				scene << "ShadowType 1\n";
		}
		const std::string path = std::string("movies/") + aName + ".lws";
		std::ofstream(path) << scene.str();
		return path;
	}

	// The light sets the models were given in the view's last frame that
	// hold aLight: a model lit in a light's pass gets a set of that light.
	s32 locSetsWith(const QR_View& aView, const QR_Light* aLight)
	{
		s32 count = 0;
		for (const QR_LightSet& set : aView.myLightSets)
			for (s32 i = 0; i < set.myLightCount; ++i)
				count += set.myLights[i] == aLight ? 1 : 0;
		return count;
	}

	class TV3D_BriefingRoomTest : public PL3D_RenderFrameTest
	{
	protected:
		void TearDown() override
		{
			myRender->SetBackdrop(nullptr);
			myBackdrop.reset();
			TV3D_ShadowManager::Destroy();
			// A shadow file a test wrote beside the tank's model.
			std::remove("units/coast/tank.sdw");
			PL3D_RenderFrameTest::TearDown();
		}

		// The backdrop of a scene, drawn by the renderer's frame from now on.
		TV3D_BriefingRoom* ShowScene(const std::string& aPath)
		{
			myBackdrop.reset(PL3D_RAdeziBackdrop::Create(aPath.c_str()));
			if (!myBackdrop)
				return nullptr;
			(void)myBackdrop->GetRoom()->GetMovie()->SetTime(1.0f);
			myRender->SetBackdrop(myBackdrop.get());
			return myBackdrop->GetRoom();
		}

		static QM_MovieItem* ModelItem(const TV3D_BriefingRoom& aRoom)
		{
			for (QM_MovieItem* item : aRoom.GetMovie()->myItems)
				if (item->myType == QM_ITEM_MODEL && item->GetMainObject())
					return item;
			return nullptr;
		}

		static f32 ShadowStrength(s32 anIndex)
		{
			return QR_Render::ourRenderer
				->myCustomConstants[TV3D_BriefingRoom::SHADOW_STRENGTH_CONSTANT + anIndex / 4][anIndex % 4];
		}

		std::unique_ptr<PL3D_RAdeziBackdrop> myBackdrop;
	};

	// A point light beside the tank and a projector 20 units above it
	// looking straight up, both casting shadows.
	const std::vector<locSceneLight> locPointAndProjector = {
		{1, {3.0f, 3.0f, -3.0f}, 0.0f, 0.0f, true},
		{2, {0.0f, 20.0f, 0.0f}, 0.0f, -1.5707963f, true},
	};
}

TEST_F(TV3D_BriefingRoomTest, TheDemoMovieBackdropDrawsBehindTheMenus)
{
	EXPECT_TRUE(PL3D_RAdeziBackdrop::IsInEngineMovieName("movies/demo/harbor_demo.MOVIE"));
	EXPECT_FALSE(PL3D_RAdeziBackdrop::IsInEngineMovieName("movies/intro.bik"));
	EXPECT_EQ(PL3D_RAdeziBackdrop::Create("movies/demo/no_such_movie.lws"), nullptr);

	std::unique_ptr<PL3D_RAdeziBackdrop> backdrop(PL3D_RAdeziBackdrop::Create("movies/demo/harbor_demo.lws"));
	ASSERT_NE(backdrop, nullptr) << myLog.Joined();
	EXPECT_FALSE(backdrop->IsFinished());
	QM_Movie* movie = backdrop->GetRoom()->GetMovie();
	ASSERT_NE(movie, nullptr);
	movie->myClearColor[0] = 20;
	movie->myClearColor[1] = 30;
	movie->myClearColor[2] = 40;
	(void)movie->SetTime(1.0f);
	myRender->SetBackdrop(backdrop.get());
	const std::vector<u32> pixels = DrawFrame("movie_backdrop");
	// The room's background around the model, the model in the middle.
	EXPECT_EQ(pixels[5 * 640 + 5] & 0xFFFFFF, 0x141E28u);
	EXPECT_NE(pixels[240 * 640 + 320] & 0xFFFFFF, 0x141E28u);
	// A settings change gives the movie's view the whole device.
	movie->myView->myCamera.SetViewport(0, 0, 10, 10, 0.0f);
	backdrop->OnSettingsChanged();
	EXPECT_EQ(movie->myView->myCamera.myViewportWidth, 640);
	EXPECT_EQ(movie->myView->myCamera.myViewportHeight, 480);
	myRender->SetBackdrop(nullptr);
}

TEST_F(TV3D_BriefingRoomTest, SideLightParametersAndCubeMapNames)
{
	TV3D_BriefingRoom room;
	const f32 defaults[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
	for (s32 i = 0; i < 5; ++i)
		EXPECT_FLOAT_EQ(room.mySideLight[i], defaults[i]);
	room.SetSideLightParams("255 128 0 2 30");
	EXPECT_FLOAT_EQ(room.mySideLight[0], 1.0f);
	EXPECT_NEAR(room.mySideLight[1], 0.502f, 0.001f);
	EXPECT_FLOAT_EQ(room.mySideLight[2], 0.0f);
	EXPECT_FLOAT_EQ(room.mySideLight[3], 2.0f);
	EXPECT_FLOAT_EQ(room.mySideLight[4], 30.0f);

	// Empty names load nothing and succeed; a missing map falls back to the
	// default cube map, which the demo data hold.
	EXPECT_TRUE(room.Init("", "", ""));
	EXPECT_EQ(room.GetCubeMap(), nullptr);
	EXPECT_TRUE(room.Init("textures/no_such_map.cube", "", ""));
	ASSERT_NE(room.GetCubeMap(), nullptr);
	EXPECT_STREQ(room.GetCubeMap()->myName.GetText(), "surfaces/textures/defaultcubemap");
	EXPECT_EQ(myLog.Joined().find("Couldn't load map cubemap"), std::string::npos);
	EXPECT_FALSE(room.LoadRAdezi("movies/demo/no_such_movie.lws"));
	EXPECT_EQ(room.GetMovie(), nullptr);
}

TEST_F(TV3D_BriefingRoomTest, TheSideLightFollowsTheCameraTurnedByItsYaw)
{
	TV3D_BriefingRoom* room = ShowScene(locWriteScene("room_side_light", locPointAndProjector));
	ASSERT_NE(room, nullptr) << myLog.Joined();
	room->SetSideLightParams("255 128 0 2 30");
	(void)DrawFrame();
	const QR_View& view = *room->GetMovie()->myView;
	EXPECT_FLOAT_EQ(view.myRimLightData[2][0], 1.0f);
	EXPECT_NEAR(view.myRimLightData[2][1], 0.502f, 0.001f);
	EXPECT_FLOAT_EQ(view.myRimLightData[2][2], 0.0f);
	EXPECT_FLOAT_EQ(view.myRimLightData[2][3], 32.0f);
	// The two directions lie the half field of view either side of the
	// camera's backward direction turned by 30 degrees, at its height.
	const f32* forward = view.myCamera.myWorldMatrix.m[2];
	const f32 back = std::atan2(-forward[0], -forward[2]);
	const f32 half = view.myCamera.myFieldOfView * 0.5f;
	for (s32 index = 0; index < 2; ++index)
	{
		const f32* direction = view.myRimLightData[index];
		const f32 expected = back + 30.0f * 0.017453292f + (index == 0 ? -half : half);
		f32 difference = std::atan2(direction[0], direction[2]) - expected;
		difference = std::remainder(difference, 6.2831853f);
		EXPECT_NEAR(difference, 0.0f, 0.0001f) << index;
		EXPECT_FLOAT_EQ(direction[1], -forward[1]);
		EXPECT_FLOAT_EQ(direction[3], 1.0f);
	}
}

TEST_F(TV3D_BriefingRoomTest, EachLightLightsTheModelsItDoesNotExcludeAndProjectorsTheirCone)
{
	TV3D_BriefingRoom* room = ShowScene(locWriteScene("room_lights", locPointAndProjector));
	ASSERT_NE(room, nullptr) << myLog.Joined();
	QM_Movie* movie = room->GetMovie();
	QR_Light* point = movie->FindLight("Light0");
	QR_Light* projector = movie->FindLight("Light1");
	ASSERT_TRUE(point && projector);
	ASSERT_EQ(point->myType, QR_LIGHT_POINT);
	ASSERT_EQ(projector->myType, QR_LIGHT_PROJECTOR);
	QR_MainObject* tank = ModelItem(*room)->GetMainObject();
	// The tank's template is made lit, with projectors in its light choice,
	// for this test (its meshes are drawn unlit).
	QR_TemplateObject& tankTemplate = *tank->myTemplate;
	const u32 savedFlags = tankTemplate.myFlags;
	const bool savedLitFlag = tankTemplate.myLitFlag;
	tankTemplate.myFlags |= QR_TEMPLATEFLAG_PROJECTED_LIGHTS;
	tankTemplate.myLitFlag = true;
	ASSERT_NE(QR_Console::ourConsole->FindVariable("MovieCullProjected"), nullptr);

	struct
	{
		bool myCullFlag;
		bool myProjectorLitFlag;
	} cases[] = {{true, false}, {false, true}};
	for (const auto& c : cases)
	{
		room->MovieCullProjected = c.myCullFlag;
		(void)DrawFrame();
		const QR_View& view = *movie->myView;
		EXPECT_EQ(locSetsWith(view, point), 1) << "cull " << c.myCullFlag;
		EXPECT_EQ(locSetsWith(view, projector), c.myProjectorLitFlag ? 1 : 0) << "cull " << c.myCullFlag;
		// The lights' and the model's masks are theirs again.
		EXPECT_EQ(point->myLightMask, 1);
		EXPECT_EQ(tank->myLightMask, -1);
	}

	// Excluded from light 0, the tank is lit by the projector alone.
	room = ShowScene(locWriteScene("room_excluded", locPointAndProjector, 0));
	ASSERT_NE(room, nullptr) << myLog.Joined();
	room->MovieCullProjected = false;
	(void)DrawFrame();
	movie = room->GetMovie();
	EXPECT_EQ(locSetsWith(*movie->myView, movie->FindLight("Light0")), 0);
	EXPECT_EQ(locSetsWith(*movie->myView, movie->FindLight("Light1")), 1);
	tankTemplate.myFlags = savedFlags;
	tankTemplate.myLitFlag = savedLitFlag;
}

TEST_F(TV3D_BriefingRoomTest, StencilShadowsAreRenderedOnlyWhenForcedWithoutSoftShadows)
{
	ASSERT_TRUE(TV3D_ShadowManager::Create("", "", ""));
	TV3D_ShadowManager& shadows = *TV3D_ShadowManager::GetInstance();
	const std::string scene = locWriteScene("room_shadows", locPointAndProjector);

	// An empty shadow file is logged and leaves the tank without shadow.
	std::ofstream("units/coast/tank.sdw").flush();
	TV3D_BriefingRoom* room = ShowScene(scene);
	ASSERT_NE(room, nullptr) << myLog.Joined();
	EXPECT_EQ(ModelItem(*room)->myAttachment, nullptr);
	EXPECT_NE(myLog.Joined().find("couldn't load (units/coast/tank.sdw)"), std::string::npos) << myLog.Joined();

	// A shadow file of one whole-model triangle.
	{
		std::ifstream in(std::string(TVN_SHADOW_FIXTURES) + "/triangle_v3.sdw", std::ios::binary);
		std::ofstream("units/coast/tank.sdw", std::ios::binary) << in.rdbuf();
	}
	room = ShowScene(scene);
	ASSERT_NE(room, nullptr);
	const auto* shadow = static_cast<const TV3D_ShadowInstance*>(ModelItem(*room)->myAttachment);
	ASSERT_NE(shadow, nullptr) << myLog.Joined();
	EXPECT_EQ(shadow->GetTemplate()->GetType(), TV3D_ShadowTemplate::TYPE_STENCIL);

	// Soft shadows are never available here: without forced shadows no light
	// renders stencil shadows and the strengths are 0.
	for (s32 i = 0; i < 8; ++i)
		QR_Render::ourRenderer->myCustomConstants[TV3D_BriefingRoom::SHADOW_STRENGTH_CONSTANT + i / 4][i % 4] = 0.5f;
	(void)DrawFrame();
	EXPECT_EQ(shadows.myStartCount, 0);
	for (s32 i = 0; i < 8; ++i)
		EXPECT_EQ(ShadowStrength(i), 0.0f) << i;

	// Forced: the point light shadows the tank; the projector, looking
	// away, only with MovieCullProjected off. The sun-shadow switch is put
	// back.
	room->myForceShadowsFlag = true;
	struct
	{
		bool myCullFlag;
		s32 myShadowsRendered;
	} cases[] = {{true, 1}, {false, 2}};
	for (const auto& c : cases)
	{
		room->MovieCullProjected = c.myCullFlag;
		shadows.myStartCount = 0;
		shadows.myRenderedEntries = 0;
		(void)DrawFrame();
		EXPECT_EQ(shadows.myStartCount, 2) << "cull " << c.myCullFlag;
		EXPECT_EQ(shadows.myRenderedEntries, c.myShadowsRendered) << "cull " << c.myCullFlag;
		EXPECT_TRUE(shadows.GetQueue().empty());
		EXPECT_TRUE(TV3D_ShadowManager::ourSettings.myLightElevationClampFlag);
		for (s32 i = 0; i < 8; ++i)
			EXPECT_EQ(ShadowStrength(i), 1.0f) << i;
	}

	// A light of kind 2 or 3 gets no pass: only the projector's shadows are
	// rendered when the point light becomes one of them.
	QR_Light* point = room->GetMovie()->FindLight("Light0");
	QR_Light* projector = room->GetMovie()->FindLight("Light1");
	for (const s32 kind : {2, 3})
	{
		point->myType = kind;
		shadows.myStartCount = 0;
		(void)DrawFrame();
		EXPECT_EQ(shadows.myStartCount, 1) << kind;
		EXPECT_FLOAT_EQ(TV3D_ShadowManager::ourFrameLight.myLightPosition[0], projector->myPosition[0]) << kind;
		EXPECT_FLOAT_EQ(TV3D_ShadowManager::ourFrameLight.myLightPosition[2], projector->myPosition[2]) << kind;
	}
}

TEST_F(TV3D_BriefingRoomTest, TheBloomSetUpIsAppliedDrawnAfterTheRoomAndRemovedWithTheMovie)
{
	TV3D_BloomManager* bloom = TV3D_BloomManager::ourInstance;
	ASSERT_NE(bloom, nullptr);
	myOptions.myPostFXFlag.myValue = true;
	myOptions.myPostFXBloomFlag.myValue = true;
	bloom->myEnabledFlag = false;

	auto room = std::make_unique<TV3D_BriefingRoom>();
	// Without a set-up name or file nothing is applied.
	EXPECT_TRUE(room->Init("", "Briefing", ""));
	EXPECT_FALSE(room->IsBloomApplied());
	EXPECT_TRUE(room->Init("", "glow", "effects/bloom/defaultbloom.ini"));
	EXPECT_TRUE(room->IsBloomApplied());
	EXPECT_TRUE(bloom->myEnabledFlag);
	ASSERT_EQ(bloom->GetSetupCount(), 1) << myLog.Joined();
	EXPECT_EQ(bloom->GetSetup(0)->myName, "glow");

	ASSERT_TRUE(room->LoadRAdezi(locWriteScene("room_bloom", locPointAndProjector).c_str())) << myLog.Joined();
	(void)room->GetMovie()->SetTime(1.0f);
	const s32 before = bloom->myFrameNumber;
	(void)QR_Render::ourRenderer->BeginDraw(true);
	room->Render();
	QR_Render::ourRenderer->EndDraw(true);
	EXPECT_EQ(bloom->myFrameNumber, before + 1);

	room->ClearMovie();
	EXPECT_FALSE(room->IsBloomApplied());
	EXPECT_EQ(bloom->GetSetupCount(), 0);
	room.reset();
	EXPECT_EQ(QR_Console::ourConsole->FindVariable("MovieCullProjected"), nullptr);
}

TEST_F(TV3D_BriefingRoomTest, AHeatSubMeshShimmersTheRoomOnlyWithTheBloomSetUpAndIsNeverLeftQueued)
{
	PL3D_Distort_VShader* distort = PL3D_Distort_VShader::ourInstance;
	ASSERT_NE(distort, nullptr);
	ASSERT_NE(myRender->GetViewTexture(), nullptr);
	TV3D_BriefingRoom* room = ShowScene(locWriteScene("room_heat", {}));
	ASSERT_NE(room, nullptr) << myLog.Joined();
	// The tank's turret becomes a heat sub-mesh, as a model naming
	// "DISTORT" for it has it: the shader, its entry and a segment. The
	// hull and the background lie behind it.
	QR_Mesh* turret = ModelItem(*room)->GetMainObject()->myTemplate->myBones[1].myMesh;
	ASSERT_NE(turret, nullptr);
	QR_VertexShader* normal = turret->myVertexShader;
	QR_VertexShaderEntry* normalEntry = turret->myCompiledEntry;
	turret->myVertexShader = distort;
	turret->myCompiledEntry = distort->GetCompiledShader(QR_VertexShaderKey());
	ASSERT_NE(turret->myCompiledEntry, nullptr);
	PL3D_DistortSegment segment;
	segment.myOffsets[2] = 1.0f;
	segment.myOffsets[3] = 1.0f;
	distort->SetMeshSegments(turret, {segment});

	// Without a bloom set-up the turret is queued, not drawn, and the queue
	// is emptied with the frame all the same, frame after frame.
	const std::vector<u32> without = DrawFrame();
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);
	EXPECT_EQ(DrawFrame(), without);
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);

	// With it the turret shows the room's picture displaced where it
	// stands; the rest of the picture is untouched.
	ASSERT_TRUE(room->Init("", "Briefing", "bloom/briefing.ini"));
	ASSERT_TRUE(room->IsBloomApplied());
	const std::vector<u32> hazy = DrawFrame();
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);
	s32 differing = 0;
	for (size_t i = 0; i < hazy.size(); ++i)
		differing += hazy[i] != without[i] ? 1 : 0;
	EXPECT_GT(differing, 0);
	EXPECT_LT(differing, 640 * 480 / 8);
	for (const size_t corner : {size_t(0), size_t(639), size_t(479 * 640), size_t(479 * 640 + 639)})
		EXPECT_EQ(hazy[corner], without[corner]) << corner;

	distort->ReleaseCompiledShader(turret->myCompiledEntry);
	turret->myVertexShader = normal;
	turret->myCompiledEntry = normalEntry;
}
