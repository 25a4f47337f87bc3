#include "DS_Scene.h"

#include "DS_Png.h"

#include "PLCO_Map.h"
#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_WaveSaver.h"
#include "QG_BinkMovie.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QG_MovieWriter.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "QP_Engine.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"
#include "QR_CompoundParticleEmittor.h"
#include "QR_DecalManager.h"
#include "QR_Error.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_ParticleRender.h"
#include "QR_ParticleScheduler.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"
#include "QR_SharedParticleData.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "QS2_AudioDevice.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
	// The harbor's ground: 513 x 513 samples 3 units apart, height = sample / 512.
	constexpr const char* DS_HEIGHT_MAP = "maps/harbor/height.tga";
	constexpr f32 DS_GROUND_SIZE = 1536.0f;
	constexpr f32 DS_GROUND_SCALE = 512.0f;
	constexpr f32 DS_SAMPLE_SPACING = 3.0f;
	constexpr s32 DS_TERRAIN_LAYER = 20;
	constexpr s32 DS_DEBRIS_LAYER = 1;
	// The flat patch the debris falls on: samples of one height this many
	// samples each way from its centre.
	constexpr s32 DS_FLAT_REACH = 3;

	// The debris: unit boxes (half extent 0.5, 5 kg) dropped over the flat
	// patch, offsets from its centre in metres; the last falls onto the first.
	struct DS_DebrisDrop
	{
		f32 myX;
		f32 myZ;
		f32 myDropHeight; // above the ground
	};
	constexpr DS_DebrisDrop DS_DEBRIS[] = {
		{-3.0f, -2.0f, 2.0f},
		{0.0f, -2.0f, 3.0f},
		{3.0f, -2.0f, 4.0f},
		{-1.5f, 2.5f, 5.0f},
		{1.5f, 2.5f, 2.5f},
		{-3.0f, -2.0f, 6.0f},
	};
	constexpr f32 DS_DEBRIS_HALF = 0.5f;
	constexpr f32 DS_DEBRIS_MASS = 5.0f;
	// Slower than this a box counts as at rest.
	constexpr f32 DS_REST_SPEED = 0.05f;

	// The scene's sound set: files of data/sounds/demoscene, each started at
	// its step, 2D, at volume 1 in category 0.
	struct DS_SoundCue
	{
		const char* myFile;
		s32 myStep;
	};
	constexpr DS_SoundCue DS_SOUNDS[] = {
		{"sounds/demoscene/harbor_wind.wav", 0},
		{"sounds/demoscene/debris_fall.wav", 20},
		{"sounds/demoscene/gull.wav", 45},
	};

	// The models of data/models placed around the patch (offsets in metres),
	// each playing its animation in its team colour (0xRRGGBB) at a pace (a
	// factor on the rates of the file's motions). The figure's walk cycle
	// lasts a second: at 0.7 of it the frames the test captures (steps 30,
	// 90 and 239) catch it in three different poses.
	struct DS_ModelPlace
	{
		const char* myFile;
		const char* myAnimation;
		f32 myX;
		f32 myZ;
		u32 myColor;
		f32 myPace;
	};
	constexpr DS_ModelPlace DS_MODELS[] = {
		{"models/crate.qrb", "STND", 4.0f, 4.0f, 0xb08040u, 1.0f},
		{"models/infantry.qrb", "WALK", -4.0f, 4.0f, 0xe0c040u, 0.7f},
		{"models/wreck.qrb", "STND", 0.0f, 8.0f, 0x8090a0u, 1.0f},
	};
	// The smoke and fire of the wreck (data/particles).
	constexpr const char* DS_EFFECT = "particles/wreck_fire";
	constexpr u32 DS_EFFECT_SEED = 104;
	// The scorch mark under the wreck: a ground decal of this size (metres)
	// through surfaces/game/decal.sur, the whole atlas, for ever.
	constexpr f32 DS_DECAL_SIZE = 6.0f;

	// The harbor lamp: a light that shows only its flare (surfaces/smoke.sur
	// with the fire texture), hanging above the patch between the crate and
	// the wreck (offsets in metres), warm, seen from every side.
	constexpr const char* DS_LAMP_SURFACE = "surfaces/smoke.sur";
	constexpr const char* DS_LAMP_TEXTURE = "textures/fire.tga";
	constexpr f32 DS_LAMP_PLACE[3] = {2.0f, 3.5f, 6.0f};
	constexpr f32 DS_LAMP_RANGE = 16.0f; // the flare's half size is a sixteenth of it
	constexpr f32 DS_LAMP_COLOR[3] = {1.0f, 0.85f, 0.6f};

	// The movie of the screen's video widget: the movie layer's test clip
	// (64 x 48, 24 frames at 25 a second), written with FFmpeg's encoder into
	// the data folder when it is not there.
	constexpr const char* DS_MOVIE = "movies/demoscene.mkv";

	constexpr u32 DS_CLEAR_COLOR = 0xff28323cu;

	// Keeps every block of the final mix.
	class DS_MixTap : public QS2_PostmixProcess
	{
	public:
		void OnPostmix(s16* aSamples, u32 aFrameCount) override { myFrames.insert(myFrames.end(), aSamples, aSamples + aFrameCount * 2); }
		std::vector<s16> myFrames;
	};
}

struct DS_Scene::Parts
{
	// Renderer
	bool myRendererFlag = false;
	QR_Scene myScene; // the lamp
	QR_View myView{&myScene};
	QR_Light myLamp;
	std::vector<QR_MainObject*> myModels;
	std::vector<s32> myQueuedItems; // per model, at the last step
	QR_CompoundParticleEmittor* myEffect = nullptr;
	QC_Matrix44 myEffectMatrix;
	s32 myParticles = 0; // at the last step
	s32 myParticlePeak = 0; // the most at one step
	bool myDecalManagerFlag = false;
	bool myDecalFlag = false;
	// GUI
	std::unique_ptr<QG_Factory> myGuiFactory;
	std::unique_ptr<QG_Manager> myGui;
	bool myDrawerFlag = false;
	QG_TextLabel* myCaption = nullptr;
	QG_TextList* myDebrisList = nullptr;
	bool myVideoFlag = false;
	s32 myRestingShown = -1;
	// Sound
	bool mySoundFlag = false;
	DS_MixTap myTap;
	std::vector<QS2_SoundInstance*> myPlaying;
	std::vector<std::string> mySoundLog; // "<file> <first tap frame>"
	u32 myFramesPerStep = 0;
	// Physics
	std::unique_ptr<QP_Engine> myPhysics;
	u16* myGroundSamples = nullptr;
	s32 myGroundWidth = 0;
	s32 myGroundHeight = 0;
	QP_RigidBody* myTerrain = nullptr;
	std::vector<QP_RigidBody*> myDebris;
	f32 myPatchX = 0.0f;
	f32 myPatchZ = 0.0f;
	f32 myPatchHeight = 0.0f;
	bool myImageFactoryFlag = false;
};

DS_Scene::DS_Scene() = default;

DS_Scene::~DS_Scene()
{
	Close();
}

bool DS_Scene::Open(const DS_SceneOptions& anOptions)
{
	Close();
	myOptions = anOptions;
	myParts = std::make_unique<Parts>();
	myStepIndex = 0;
	// The scene's clocks start at 0 before anything is made: emitters start
	// when they are made (the models' ones among them) and keep the latest
	// spawn time they saw, so a clock left at the end of an earlier scene
	// would hold their spawning back until it came round again.
	QI_Time::ourCurrentTime = 0.0f;
	QI_Time::ourElapsedTime = myOptions.myStep;
	QR_ParticleClock::ourTime = 0.0f;
	QR_ParticleClock::ourFrame = 1;
	if (!myOptions.myOutFolder.empty())
	{
		std::error_code error;
		std::filesystem::create_directories(myOptions.myOutFolder, error);
	}
	myParts->myImageFactoryFlag = QC_ImageFactory::Create();
	return myParts->myImageFactoryFlag && PrivOpenRenderer() && PrivOpenGui() && PrivOpenSound() && PrivOpenPhysics()
		&& PrivOpenModelsAndEffect();
}

bool DS_Scene::PrivOpenRenderer()
{
	s32 type = QR_RENDERER_NO_DEVICE;
	if (myOptions.myDeviceFlag)
	{
		QR_RenderD3D10::ourContext = nullptr;
		QR_RenderD3D10::Register();
		type = QR_RENDERER_D3D10;
	}
	else
		QR_RenderDummy::Register();
	// What the game installs at start-up: the emitters of models and the
	// view's drawer of model meshes and particle batches.
	QR_ModelEmitterHook::Install();
	QR_ModelItemDrawer::Install();
	if (!QR_RenderFactory::CreateRenderer(nullptr, type))
	{
		std::fprintf(stderr, "demoscene: the renderer of type %d could not be made\n", type);
		return false;
	}
	myParts->myRendererFlag = true;
	QR_RenderSettings settings;
	settings.myWidth = myOptions.myWidth;
	settings.myHeight = myOptions.myHeight;
	if (!QR_Render::ourRenderer->Init(settings))
	{
		std::fprintf(stderr, "demoscene: the renderer could not be set up: %d %s\n", QR_Error::GetLastError(),
			QR_Error::GetErrorDetails());
		return false;
	}
	return true;
}

bool DS_Scene::PrivOpenGui()
{
	if (!QG_GuiDrawer::Create("gui/skins/demo.ice"))
	{
		std::fprintf(stderr, "demoscene: the GUI skin gui/skins/demo.ice could not be loaded\n");
		return false;
	}
	myParts->myDrawerFlag = true;
	std::error_code error;
	if (!std::filesystem::exists(DS_MOVIE, error))
	{
		std::filesystem::create_directories(std::filesystem::path(DS_MOVIE).parent_path(), error);
		if (!QG_WriteClip(DS_MOVIE))
		{
			std::fprintf(stderr, "demoscene: the movie %s could not be written\n", DS_MOVIE);
			return false;
		}
	}
	QG_GuiVideo::Install();
	myParts->myVideoFlag = true;
	myParts->myGuiFactory = std::make_unique<QG_Factory>();
	myParts->myGuiFactory->RegisterDefaultKinds();
	myParts->myGui = std::make_unique<QG_Manager>(*myParts->myGuiFactory);
	if (!myParts->myGui->LoadScript("gui/demoscene.ice", false)
		|| !myParts->myGui->ActivateGui(s32(QC_HashString("DemoScene")), QG_Event::NoGuiId()))
	{
		std::fprintf(stderr, "demoscene: the screen DemoScene of gui/demoscene.ice could not be shown\n");
		return false;
	}
	QG_Gui* screen = myParts->myGui->GetGuiById(s32(QC_HashString("DemoScene")));
	myParts->myCaption = screen ? screen->GetWidget<QG_TextLabel>("Caption", false) : nullptr;
	myParts->myDebrisList = screen ? screen->GetWidget<QG_TextList>("Debris", false) : nullptr;
	if (myParts->myDebrisList)
		for (size_t i = 0; i < std::size(DS_DEBRIS); ++i)
			(void)myParts->myDebrisList->AddItem(0xffffffffu, intptr_t(i), u"");
	return myParts->myCaption != nullptr && myParts->myDebrisList != nullptr;
}

bool DS_Scene::PrivOpenSound()
{
	if (!myOptions.mySoundFlag)
		return true;
	// The mixer renders only when asked: one step's samples after each step.
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	if (!QS2_MilesEngine::Create("", 2, nullptr))
	{
		std::fprintf(stderr, "demoscene: the sound engine could not be made\n");
		return false;
	}
	myParts->mySoundFlag = true;
	myParts->myTap.Start();
	myParts->myFramesPerStep = u32(std::lround(f64(myOptions.myStep) * f64(u32(QS2_AudioDevice::RATE))));
	return true;
}

bool DS_Scene::PrivOpenPhysics()
{
	Parts& parts = *myParts;
	if (!PLCO_Map::LoadMapData(DS_HEIGHT_MAP, parts.myGroundSamples, parts.myGroundWidth, parts.myGroundHeight))
	{
		std::fprintf(stderr, "demoscene: the height map %s could not be read\n", DS_HEIGHT_MAP);
		return false;
	}
	// The first patch of equal samples above the water, searched from the
	// map's middle rows.
	const s32 width = parts.myGroundWidth;
	const s32 height = parts.myGroundHeight;
	bool foundFlag = false;
	for (s32 z = height / 2; z < height - DS_FLAT_REACH && !foundFlag; ++z)
		for (s32 x = DS_FLAT_REACH; x < width - DS_FLAT_REACH && !foundFlag; ++x)
		{
			const u16 sample = parts.myGroundSamples[x + z * width];
			bool flatFlag = f32(sample) / DS_GROUND_SCALE > 1.0f;
			for (s32 dz = -DS_FLAT_REACH; dz <= DS_FLAT_REACH && flatFlag; ++dz)
				for (s32 dx = -DS_FLAT_REACH; dx <= DS_FLAT_REACH && flatFlag; ++dx)
					flatFlag = parts.myGroundSamples[(x + dx) + (z + dz) * width] == sample;
			if (flatFlag)
			{
				foundFlag = true;
				parts.myPatchX = f32(x) * DS_SAMPLE_SPACING;
				parts.myPatchZ = f32(z) * DS_SAMPLE_SPACING;
				parts.myPatchHeight = f32(sample) / DS_GROUND_SCALE;
			}
		}
	if (!foundFlag)
	{
		std::fprintf(stderr, "demoscene: the harbor has no flat patch for the debris\n");
		return false;
	}

	parts.myPhysics = std::make_unique<QP_Engine>(nullptr, true);
	parts.myPhysics->EnableCollisionsBetween(DS_DEBRIS_LAYER, DS_TERRAIN_LAYER);
	parts.myPhysics->EnableCollisionsBetween(DS_DEBRIS_LAYER, DS_DEBRIS_LAYER);
	QP_Shape* ground = QP_Shape::CreateHeightField(parts.myGroundSamples, width, height, DS_GROUND_SIZE, DS_GROUND_SCALE,
		DS_GROUND_SIZE, true);
	if (!ground)
	{
		std::fprintf(stderr, "demoscene: the ground's height field could not be made\n");
		return false;
	}
	QP_RigidBodyInfo info;
	info.myShape = ground;
	info.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_FIXED;
	info.myMass = 0.0f;
	info.myCollisionLayer = DS_TERRAIN_LAYER;
	parts.myTerrain = new QP_RigidBody;
	const bool terrainFlag = parts.myTerrain->CreateHavokBody(info) != nullptr;
	ground->Release();
	if (!terrainFlag)
		return false;
	parts.myPhysics->Insert(parts.myTerrain);

	QP_Shape* box = QP_Shape::CreateBox(DS_DEBRIS_HALF, DS_DEBRIS_HALF, DS_DEBRIS_HALF);
	for (const DS_DebrisDrop& drop : DS_DEBRIS)
	{
		QP_RigidBodyInfo debris;
		debris.myShape = box;
		debris.myTransform.m[3][0] = parts.myPatchX + drop.myX;
		debris.myTransform.m[3][1] = parts.myPatchHeight + drop.myDropHeight;
		debris.myTransform.m[3][2] = parts.myPatchZ + drop.myZ;
		debris.myMotionKind = QP_RigidBodyInfo::MOTION_KIND_DYNAMIC;
		debris.myMass = DS_DEBRIS_MASS;
		debris.myCollisionLayer = DS_DEBRIS_LAYER;
		QP_RigidBody* body = new QP_RigidBody;
		if (!body->CreateHavokBody(debris))
		{
			body->Release();
			box->Release();
			return false;
		}
		parts.myDebris.push_back(body);
		parts.myPhysics->Insert(body);
	}
	box->Release();
	parts.myPhysics->ApplyCollisionFilter();

	return true;
}

bool DS_Scene::PrivOpenModelsAndEffect()
{
	Parts& parts = *myParts;
	for (const DS_ModelPlace& place : DS_MODELS)
	{
		QR_MainObject* model = QR_MainObject::Create(place.myFile, QR_LOADFLAG_ALL);
		if (!model)
		{
			std::fprintf(stderr, "demoscene: the model %s could not be loaded\n", place.myFile);
			return false;
		}
		parts.myModels.push_back(model);
		parts.myQueuedItems.push_back(0);
		model->myMatrix.m[3][0] = parts.myPatchX + place.myX;
		model->myMatrix.m[3][1] = parts.myPatchHeight;
		model->myMatrix.m[3][2] = parts.myPatchZ + place.myZ;
		model->SetColor(place.myColor, -1);
		char id[5] = {};
		std::memcpy(id, place.myAnimation, 4);
		const u32 animation = QR_MakeAnimationId(id);
		for (u32 b = 0; b < model->myBoneCountAtBind; ++b)
		{
			const QR_TemplateBone& bone = model->myTemplate->myBones[b];
			for (u32 m = 0; m < bone.myMotionCount; ++m)
				if (bone.myMotions[m].myAnimationId == animation)
					model->myBones[b].myRates[m] *= place.myPace;
		}
		if (!model->PlayAnimation(animation, -1, false, true))
		{
			std::fprintf(stderr, "demoscene: the model %s has no animation %s\n", place.myFile, place.myAnimation);
			return false;
		}
	}
	// The camera: 14 m south of the patch and 9 m up, looking at it.
	QR_Camera& camera = parts.myView.myCamera;
	const f32 eye[3] = {parts.myPatchX, parts.myPatchHeight + 9.0f, parts.myPatchZ - 14.0f};
	f32 forward[3] = {0.0f, -9.0f, 14.0f + DS_MODELS[2].myZ * 0.5f};
	const f32 length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
	for (f32& f : forward)
		f /= length;
	// right = up x forward with up (0, 1, 0); up = forward x right.
	const f32 flat = std::sqrt(forward[0] * forward[0] + forward[2] * forward[2]);
	const f32 right[3] = {forward[2] / flat, 0.0f, -forward[0] / flat};
	const f32 up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
		forward[0] * right[1] - forward[1] * right[0]};
	for (s32 i = 0; i < 3; ++i)
	{
		camera.myWorldMatrix.m[0][i] = right[i];
		camera.myWorldMatrix.m[1][i] = up[i];
		camera.myWorldMatrix.m[2][i] = forward[i];
		camera.myWorldMatrix.m[3][i] = eye[i];
	}
	camera.SetNearFar(0.5f, 300.0f);
	// No fog over the patch; the sun from the south-west, high.
	parts.myView.myFogStart = 1000.0f;
	parts.myView.myFogEnd = 2000.0f;
	parts.myView.mySunDirection[0] = 0.6f;
	parts.myView.mySunDirection[1] = -0.64f;
	parts.myView.mySunDirection[2] = 0.48f;
	camera.SetViewport(0, 0, myOptions.myWidth, myOptions.myHeight, f32(myOptions.myWidth) / f32(myOptions.myHeight));

	// The decal: cast down onto the ground's triangles around the wreck.
	parts.myDecalManagerFlag = QR_DecalManager::Create();
	const s32 set = parts.myDecalManagerFlag ? QR_DecalManager::ourManager->AddDecalSet(0, nullptr) : -1;
	if (set >= 0)
	{
		const s32 centreX = s32(std::lround((parts.myPatchX + DS_MODELS[2].myX) / DS_SAMPLE_SPACING));
		const s32 centreZ = s32(std::lround((parts.myPatchZ + DS_MODELS[2].myZ) / DS_SAMPLE_SPACING));
		std::vector<f32> vertices;
		std::vector<u16> indices;
		const s32 reach = 3;
		for (s32 z = -reach; z <= reach; ++z)
			for (s32 x = -reach; x <= reach; ++x)
			{
				const s32 sx = centreX + x;
				const s32 sz = centreZ + z;
				vertices.insert(vertices.end(), {f32(sx) * DS_SAMPLE_SPACING,
													f32(parts.myGroundSamples[sx + sz * parts.myGroundWidth]) / DS_GROUND_SCALE,
													f32(sz) * DS_SAMPLE_SPACING});
			}
		const s32 side = 2 * reach + 1;
		for (s32 z = 0; z + 1 < side; ++z)
			for (s32 x = 0; x + 1 < side; ++x)
			{
				const u16 a = u16(x + z * side), b = u16(a + 1), c = u16(a + side), d = u16(c + 1);
				// Split along the (x, z)-(x + 1, z + 1) diagonal, as the ground is.
				indices.insert(indices.end(), {a, d, b, a, c, d});
			}
		const f32 top[3] = {parts.myPatchX + DS_MODELS[2].myX, parts.myPatchHeight + 20.0f, parts.myPatchZ + DS_MODELS[2].myZ};
		const f32 bottom[3] = {top[0], parts.myPatchHeight - 20.0f, top[2]};
		const f32 atlasOrigin[2] = {0.0f, 0.0f};
		const f32 atlasEnd[2] = {1.0f, 1.0f};
		parts.myDecalFlag = QR_DecalManager::ourManager->AddGroundDecal(set, top, bottom, vertices.data(), indices.data(),
			s32(indices.size()), 0, DS_DECAL_SIZE, atlasOrigin, atlasEnd, -1.0f);
	}
	if (!parts.myDecalFlag)
		std::fprintf(stderr, "demoscene: the ground decal could not be added: renderer error %d %s\n",
			QR_Error::GetLastError(), QR_Error::GetErrorDetails());

	// The lamp's flare (none without a device: its surface is of version 2).
	parts.myLamp.myType = QR_LIGHT_FLARE_ONLY;
	parts.myLamp.myPosition[0] = parts.myPatchX + DS_LAMP_PLACE[0];
	parts.myLamp.myPosition[1] = parts.myPatchHeight + DS_LAMP_PLACE[1];
	parts.myLamp.myPosition[2] = parts.myPatchZ + DS_LAMP_PLACE[2];
	parts.myLamp.myRange = DS_LAMP_RANGE;
	std::copy_n(DS_LAMP_COLOR, 3, parts.myLamp.myColor);
	parts.myLamp.myFlare = QR_Surface::GetInstanceWithTexture(DS_LAMP_SURFACE, DS_LAMP_TEXTURE);
	if (parts.myLamp.myFlare)
		parts.myScene.myLights.push_back(&parts.myLamp);
	else if (myOptions.myDeviceFlag)
		std::fprintf(stderr, "demoscene: the lamp's flare %s with %s could not be made: renderer error %d %s\n",
			DS_LAMP_SURFACE, DS_LAMP_TEXTURE, QR_Error::GetLastError(), QR_Error::GetErrorDetails());

	QR_SharedParticleData* definition = QR_SharedParticleData::GetSharedData(DS_EFFECT);
	parts.myEffect = dynamic_cast<QR_CompoundParticleEmittor*>(QR_ParticleEmittor::Create(definition));
	if (definition)
		definition->Release();
	if (!parts.myEffect || parts.myEffect->myChildren.empty())
	{
		// Logged and reported in scene.txt; the rest of the scene runs.
		std::fprintf(stderr, "demoscene: the effect %s could not be loaded: renderer error %d %s\n", DS_EFFECT,
			QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		delete parts.myEffect;
		parts.myEffect = nullptr;
		return true;
	}
	u32 seed = DS_EFFECT_SEED;
	for (QR_ParticleEmittor* child : parts.myEffect->myChildren)
		if (auto* generic = dynamic_cast<QR_GenericParticleEmittor*>(child))
			generic->SetRandomSeed(seed++);
	// Over the wreck's deck: the parent matrix of the effect's emitters.
	parts.myEffectMatrix.m[3][0] = parts.myPatchX + DS_MODELS[2].myX;
	parts.myEffectMatrix.m[3][1] = parts.myPatchHeight + 1.2f;
	parts.myEffectMatrix.m[3][2] = parts.myPatchZ + DS_MODELS[2].myZ;
	parts.myEffect->Start();
	return true;
}

void DS_Scene::PrivStepModelsAndEffect()
{
	// The models pose and queue themselves in the view, the effect spawns and
	// simulates (on the worker pool when one is set); the view then draws
	// its queues through the renderer's item drawer, the decal, and last the
	// lamp's flare.
	Parts& parts = *myParts;
	QR_ParticleClock::ourStep = myOptions.myStep;
	QR_ParticleClock::ourTime = QI_Time::ourCurrentTime;
	QR_ParticleClock::ourFrame = myStepIndex + 2;
	parts.myView.BeginFrame(false, DS_CLEAR_COLOR);
	parts.myView.Activate();
	for (size_t i = 0; i < parts.myModels.size(); ++i)
	{
		QR_MainObject* model = parts.myModels[i];
		model->Update(model->myMatrix, false);
		s32 objects = 0, sortedBefore = 0, sorted = 0;
		parts.myView.GetQueueSizes(objects, sortedBefore);
		const s32 objectsBefore = objects;
		model->Render(0x9);
		parts.myView.GetQueueSizes(objects, sorted);
		parts.myQueuedItems[i] = objects - objectsBefore + sorted - sortedBefore;
	}
	parts.myParticles = 0;
	if (parts.myEffect)
	{
		parts.myEffect->Update(&parts.myEffectMatrix, true);
		QR_ParticleScheduler::FinishSimulations();
		for (QR_ParticleEmittor* child : parts.myEffect->myChildren)
			parts.myParticles += child->myNumParticles;
		parts.myParticlePeak = std::max(parts.myParticlePeak, parts.myParticles);
	}
	parts.myView.RenderDepthSorted();
	parts.myView.RenderObjects();
	if (parts.myDecalFlag)
		QR_DecalManager::ourManager->Render(&parts.myView);
	parts.myView.RenderZFeatherPass(parts.myView.myFlareLights);
	parts.myView.EndFrame(false);
}

s32 DS_Scene::GetParticleCount() const
{
	return myParts ? myParts->myParticles : 0;
}

s32 DS_Scene::GetDebrisCount() const
{
	return myParts ? s32(myParts->myDebris.size()) : 0;
}

bool DS_Scene::Step()
{
	Parts& parts = *myParts;
	QI_Time::ourElapsedTime = myOptions.myStep;
	QI_Time::ourCurrentTime = f32(myStepIndex + 1) * myOptions.myStep;
	parts.myPhysics->Step(myOptions.myStep);
	PrivStepSound();
	const bool drawnFlag = PrivDrawFrame();
	++myStepIndex;
	return drawnFlag;
}

void DS_Scene::PrivStepSound()
{
	Parts& parts = *myParts;
	if (!parts.mySoundFlag)
		return;
	auto* engine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
	for (const DS_SoundCue& cue : DS_SOUNDS)
	{
		if (cue.myStep != myStepIndex)
			continue;
		QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(cue.myFile, 0, nullptr, 0);
		if (!instance || !instance->Play(false, 0.0f, 1))
		{
			std::fprintf(stderr, "demoscene: the sound %s could not be played\n", cue.myFile);
			if (instance)
				instance->Destroy();
			continue;
		}
		parts.myPlaying.push_back(instance);
		parts.mySoundLog.push_back(std::string(cue.myFile) + " " + std::to_string(parts.myTap.myFrames.size() / 2));
	}
	engine->Update();
	engine->RenderBlock(parts.myFramesPerStep);
}

void DS_Scene::PrivShowDebrisAtRest()
{
	// The list says per box whether it is falling or at rest, the caption
	// counts the boxes that came to rest.
	Parts& parts = *myParts;
	s32 resting = 0;
	for (size_t i = 0; i < parts.myDebris.size(); ++i)
	{
		const bool restingFlag = parts.myDebris[i]->GetLinearVelocity().Length() < DS_REST_SPEED;
		resting += restingFlag ? 1 : 0;
		char line[48];
		std::snprintf(line, sizeof(line), "Box %zu: %s", i + 1, restingFlag ? "at rest" : "falling");
		const std::u16string text(line, line + std::strlen(line));
		QC_Str<char16_t> shown;
		if (parts.myDebrisList && (!parts.myDebrisList->GetItemText(s32(i), shown) || text != shown.GetText()))
			(void)parts.myDebrisList->SetItemText(s32(i), text.c_str());
	}
	if (resting == parts.myRestingShown || !parts.myCaption)
		return;
	parts.myRestingShown = resting;
	char text[64];
	std::snprintf(text, sizeof(text), "Debris at rest: %d of %d", resting, s32(parts.myDebris.size()));
	std::u16string caption(text, text + std::strlen(text));
	parts.myCaption->SetText(caption.c_str());
}

bool DS_Scene::PrivDrawFrame()
{
	Parts& parts = *myParts;
	QR_Render* render = QR_Render::ourRenderer;
	QR_Render::EnterDeviceLock();
	if (!render->BeginScene())
	{
		QR_Render::LeaveDeviceLock();
		std::fprintf(stderr, "demoscene: step %d: the frame could not begin\n", myStepIndex);
		return false;
	}
	// The particle batcher's frame step (emit rate, detail texture) before
	// the view draws.
	if (render->myParticleBatcher)
		render->myParticleBatcher->Update(myOptions.myStep);
	render->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, DS_CLEAR_COLOR, 1.0f, 0);
	PrivStepModelsAndEffect();
	PrivShowDebrisAtRest();
	(void)parts.myGui->Update(nullptr, false);
	parts.myGui->Draw();
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		drawer->Flush();

	bool writtenFlag = true;
	const bool chosenFlag = std::find(myOptions.myCapturedSteps.begin(), myOptions.myCapturedSteps.end(), myStepIndex)
		!= myOptions.myCapturedSteps.end();
	if (chosenFlag && myOptions.myDeviceFlag && !myOptions.myOutFolder.empty())
	{
		char name[32];
		std::snprintf(name, sizeof(name), "frame_%04d.png", myStepIndex);
		const std::string path = myOptions.myOutFolder + "/" + name;
		QC_Image* image = render->GetScreenImage(false);
		writtenFlag = image && DS_WritePng(path.c_str(), *image);
		QC_Image::Delete(image);
		if (writtenFlag)
			myWrittenFiles.push_back(path);
		else
			std::fprintf(stderr, "demoscene: the frame of step %d could not be written\n", myStepIndex);
	}
	render->EndScene();
	QR_Render::LeaveDeviceLock();
	return writtenFlag;
}

bool DS_Scene::Finish()
{
	if (!myParts || myOptions.myOutFolder.empty())
		return true;
	Parts& parts = *myParts;
	bool okFlag = true;
	if (parts.mySoundFlag)
	{
		const std::string path = myOptions.myOutFolder + "/mix.wav";
		QC_WaveFormat format{1, 2, QS2_AudioDevice::RATE, QS2_AudioDevice::RATE * 4, 4, 16};
		QC_WaveSaver saver;
		const bool savedFlag = saver.Open(format, path.c_str())
			&& saver.Write(parts.myTap.myFrames.data(), u32(parts.myTap.myFrames.size() * 2)) && saver.Close();
		if (savedFlag)
			myWrittenFiles.push_back(path);
		okFlag = okFlag && savedFlag;
		const std::string cues = myOptions.myOutFolder + "/sounds.txt";
		std::ofstream out(cues);
		for (const std::string& line : parts.mySoundLog)
			out << line << "\n";
		out.close();
		if (out)
			myWrittenFiles.push_back(cues);
		okFlag = okFlag && bool(out);
	}
	// The models with the view items each queued at the last step, the decal,
	// and the effect's particles: the most at one step and at the last.
	const std::string scene = myOptions.myOutFolder + "/scene.txt";
	if (FILE* out = std::fopen(scene.c_str(), "w"))
	{
		for (size_t i = 0; i < parts.myModels.size(); ++i)
			std::fprintf(out, "model %s bones %u queued %d\n", DS_MODELS[i].myFile,
				parts.myModels[i]->myTemplate->myBoneCount, parts.myQueuedItems[i]);
		std::fprintf(out, "decal %s\n", parts.myDecalFlag ? "on the ground" : "not added");
		std::fprintf(out, "lamp flare %s\n", parts.myLamp.myFlare ? "made" : "not made");
		if (parts.myEffect)
			std::fprintf(out, "effect %s emitters %zu particles %d at most, %d at the end\n", DS_EFFECT,
				parts.myEffect->myChildren.size(), parts.myParticlePeak, parts.myParticles);
		else
			std::fprintf(out, "effect %s not loaded\n", DS_EFFECT);
		std::fprintf(out, "particles drawn %d\n", QR_ParticleRender::ourParticlesDrawn.load());
		okFlag = std::fclose(out) == 0 && okFlag;
		myWrittenFiles.push_back(scene);
	}
	else
		okFlag = false;
	// The debris: the patch (centre x, z and ground height), then per box its
	// drop point and where it came to rest, with its speed.
	const std::string path = myOptions.myOutFolder + "/debris.txt";
	if (FILE* out = std::fopen(path.c_str(), "w"))
	{
		std::fprintf(out, "patch %.3f %.3f %.4f\n", parts.myPatchX, parts.myPatchZ, parts.myPatchHeight);
		for (size_t i = 0; i < parts.myDebris.size(); ++i)
		{
			const QC_Vector3f at = parts.myDebris[i]->GetPosition();
			const QC_Vector3f speed = parts.myDebris[i]->GetLinearVelocity();
			std::fprintf(out, "debris %zu drop %.3f %.3f %.3f rest %.4f %.4f %.4f speed %.4f\n", i,
				parts.myPatchX + DS_DEBRIS[i].myX, parts.myPatchHeight + DS_DEBRIS[i].myDropHeight,
				parts.myPatchZ + DS_DEBRIS[i].myZ, at.x, at.y, at.z, speed.Length());
		}
		okFlag = std::fclose(out) == 0 && okFlag;
		myWrittenFiles.push_back(path);
	}
	else
		okFlag = false;
	return okFlag;
}

void DS_Scene::Close()
{
	if (!myParts)
		return;
	Parts& parts = *myParts;
	delete parts.myEffect;
	parts.myEffect = nullptr;
	parts.myScene.myLights.clear();
	delete parts.myLamp.myFlare;
	parts.myLamp.myFlare = nullptr;
	if (parts.myDecalManagerFlag)
		QR_DecalManager::Destroy();
	for (QR_MainObject* model : parts.myModels)
		delete model;
	parts.myModels.clear();
	for (QS2_SoundInstance* instance : parts.myPlaying)
		instance->Destroy();
	parts.myPlaying.clear();
	if (parts.mySoundFlag)
	{
		parts.myTap.Stop();
		QS2_Engine::Shutdown();
		QS2_MilesEngine::ourRenderOnDemandFlag = false;
	}
	for (QP_RigidBody* body : parts.myDebris)
	{
		parts.myPhysics->Remove(body);
		body->Release();
	}
	parts.myDebris.clear();
	if (parts.myTerrain)
	{
		parts.myPhysics->Remove(parts.myTerrain);
		parts.myTerrain->Release();
	}
	parts.myPhysics.reset();
	delete[] parts.myGroundSamples;
	if (parts.myGui)
		parts.myGui->Shutdown();
	parts.myGui.reset();
	parts.myGuiFactory.reset();
	if (parts.myVideoFlag)
		QG_DrawerVideo::ourGetVideo = nullptr;
	if (parts.myDrawerFlag)
		QG_GuiDrawer::Destroy();
	if (parts.myRendererFlag && QR_Render::ourRenderer)
		QR_Render::DestroyRenderer();
	if (parts.myImageFactoryFlag)
		QC_ImageFactory::Destroy();
	myParts.reset();
}
