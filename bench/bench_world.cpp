// The harbor's world frame at 1280 x 720 on the GL back end (headless,
// llvmpipe) with 200 units standing on its ground, in the same run as a bare
// GL loop that issues the frame's draws: each with the triangles, the
// samples and the number of textures of the frame's draw it stands for,
// from as many textures as the frame keeps alive. The counters give the
// frame's CPU time up to glFinish, the whole frame with glFinish, the bare
// loop's time and the ratio of the two (the goal: within 1.25 of the bare
// loop). The whole atmosphere is on: the sun and the clouds with their
// light shafts, the moods, the war filter (a fixed grade), the "default"
// bloom set-up and the fog of war, whose worker sweeps on a thread of its
// own over the units the frame gathers; its CPU time per frame is counted.
// The harbor's forests stand in the world with their ground shadows.
// The sun's occlusion query results that waited out their 200 ms are
// counted too (the goal: none). The map's water is drawn with its
// reflection, and a tideRunner circles on the lake with its wake; the clock
// steps a thirtieth of a second a frame. The argument: 0 no shadows, 1 every
// unit casting hard stencil shadows, 2 soft ones through the post effects'
// blur; the bare loop then issues the frame's stencil draws with the stencil
// test and the colour writes the frame's had, each over as many pixels as it
// rasterized (its fragments: most of a volume's fail the depth test, and a
// fill's the stencil test), and its full-screen passes as the draws they are.
// Argument 3 is the whole harbor as a player sees it: the soft shadows of 2,
// the map's grass, the tracks and the decals switched on, the strategy
// camera 30 over the meadow by the palm grove with the 200 units on the
// meadow before it, driving north at walking pace (their tracks laid), and
// the in-game HUD and input in the frame: the GUI manager with the demo's
// in-game screens in the play layout, the combat screen, the order palette,
// the UI handler (no selection) and the cursor, fed each frame a pointer
// moving over the screen, a click now and then and a key press; their CPU
// time per frame is counted (hud_ms: the screens' update and drawing,
// input_ms: the devices, the key bindings, the cursor and the handler), and
// their draws are among the frame's. The run ends with a note of the whole
// harbor's ratio, draws and triangles and of the HUD's and input's share.
#include "PL3D_Environment.h"
#include "PL3D_Grass.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Render.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "TV3D_BloomManager.h"
#include "TV3D_FogOfWar.h"
#include "TV3D_GrassLayerDesc.h"
#include "TV3D_PostFX.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_WarFilter.h"
#include "TV3D_Water.h"
#include "TV3D_WaterTrail.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_Cursor.h"
#include "PLP_OrderPaletteHandler.h"
#include "PLP_UIHandler.h"
#include "PLP_ViewWidgets.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_ImageFactory.h"
#include "QG_Factory.h"
#include "QG_GuiDrawer.h"
#include "QG_GuiModel.h"
#include "QG_Manager.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QI_Time.h"
#include "QR_GlApi.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"

#include "FakeInputSource.h"
#include "PL3D_HeadlessGlMachine.h"
#include "PLCO_DemoHarborMission.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <map>
#include <pthread.h>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theWidth = 1280;
	constexpr s32 theHeight = 720;
	constexpr s32 theUnitCount = 200;
	constexpr s32 theTextureSide = 256;
	constexpr f32 theFrameStep = 1.0f / 30.0f;
	// The boat's circle on the harbor's lake and its speed (the tideRunner's).
	constexpr f32 theLakeCentre[2] = {360.0f, 1200.0f};
	constexpr f32 theBoatCircle = 40.0f;
	constexpr f32 theBoatSpeed = 11.0f;

	double BenchMilliseconds(std::chrono::steady_clock::time_point aStart)
	{
		return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aStart).count();
	}

	// The calling thread's CPU time so far (milliseconds).
	double ThreadMilliseconds()
	{
		timespec time{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
		return double(time.tv_sec) * 1000.0 + double(time.tv_nsec) / 1e6;
	}

	// The modes of the argument.
	enum : s32
	{
		MODE_NO_SHADOWS = 0,
		MODE_HARD_SHADOWS = 1,
		MODE_SOFT_SHADOWS = 2,
		MODE_WHOLE_HARBOR = 3,
	};
	// The whole harbor's units drive north at this speed (units a second).
	constexpr f32 theDriveSpeed = 2.5f;

	// The in-game HUD and input of a match over the renderer owner's GUI
	// drawer: the demo's in-game GUIs in the play layout, the combat screen,
	// the order palette, the UI handler and the cursor over a scripted
	// keyboard and window pointer. One at a time (it owns the process's
	// input and cursor while it lives).
	class BenchHud
	{
	public:
		BenchHud()
		{
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			const Ice* root = directory ? directory->GetDataRoot() : nullptr;
			const Ice* playerData = root ? Ice::GetMember(root, "myPlayState.myPlayer", Ice::FAIL_SILENT) : nullptr;
			if (!playerData)
				return;
			// The GUI drawer with the player's skin, as the program makes it.
			const char* skin = Ice::GetMemberValue(playerData, "myEffects.myDrawerSkinFile", Ice::FAIL_SILENT);
			if (!skin || !QG_GuiDrawer::Create(skin))
				return;
			myDrawerFlag = true;
			// The GUI models (the domination bar's team models), as the
			// program installs them.
			QG_GuiModel::Install();
			QI_InputDInput::SetSource(&mySource);
			mySource.AddKeyboard();
			if (!QI_InputDInput::Create(FakeWindow()))
				return;
			myInputFlag = true;
			myControls.ResetToDefaults();
			for (size_t k = 0; k < std::size(theKeys); ++k)
				(void)myControls.SetMapping(theKeys[k].myAction, false, 0, theKeys[k].myKey, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
			myControls.SetReady(true);
			ourPointer[0] = theWidth / 2;
			ourPointer[1] = theHeight / 2;
			PLP_Cursor::ourWindowPointer = [](s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut) {
				aXOut = ourPointer[0];
				aYOut = ourPointer[1];
				aWidthOut = theWidth;
				aHeightOut = theHeight;
				return true;
			};
			myCursor.reset(PLP_Cursor::Create(QR_Render::ourRenderer, &myControls,
				Ice::GetMember(root, "myGuiMouse", Ice::FAIL_SILENT), true));
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			if (!myCursor || !myManager->LoadScript("gui/ingameslim.ice", false))
				return;
			PLP_UIHandler::Setup setup;
			setup.myGuiManager = myManager.get();
			setup.myControls = &myControls;
			setup.myTextData = playerData;
			setup.myTangibleData = Ice::GetMember(playerData, "myTangibleUI", Ice::FAIL_SILENT);
			// (Without the view's unit table the unit icons and the unit bar
			// are not made: the data root is left out.)
			myHandler.reset(PLP_UIHandler::Create(setup));
			PLP_CombatGuiHandler::Setup combat;
			combat.myGuiManager = myManager.get();
			combat.myCursor = myCursor.get();
			combat.myInput = &myControls;
			combat.myData = playerData;
			myCombat.reset(PLP_CombatGuiHandler::Create(combat));
			myPalette.reset(PLP_OrderPaletteHandler::Create(myManager.get(), nullptr, playerData, myCursor.get(),
				Ice::GetMember(root, "myPlayState", Ice::FAIL_SILENT), nullptr));
			if (!myHandler || !myCombat || !myPalette)
				return;
			myHandler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
			myReadyFlag = myHandler->Update();
			ourInstance = this;
			PL3D_Render::ourRenderGuiHook = [](bool /*aSecondScreenFlag*/) {
				const double start = ThreadMilliseconds();
				ourInstance->Draw();
				ourDrawMilliseconds += ThreadMilliseconds() - start;
				// The GUI drawer's flush follows; the frame's present ends it.
				ourFlushStart = ThreadMilliseconds();
			};
		}
		~BenchHud()
		{
			PL3D_Render::ourRenderGuiHook = nullptr;
			ourInstance = nullptr;
			// The screens go before their manager.
			myPalette.reset();
			myCombat.reset();
			myHandler.reset();
			myManager.reset();
			myCursor.reset();
			PLP_Cursor::ourWindowPointer = nullptr;
			if (myInputFlag)
				QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			if (myDrawerFlag)
				QG_GuiDrawer::Destroy();
			QG_DrawerModel::ourGetModel = nullptr;
		}
		BenchHud(const BenchHud&) = delete;
		BenchHud& operator=(const BenchHud&) = delete;

		bool IsReady() const { return myReadyFlag; }

		// The frame's input: the pointer a step further along its loop over
		// the screen, every 20th frame a left click where it stands and a key
		// of the list down (up the frame after), then the devices, the key
		// bindings, the cursor and the handler's input and update, as the
		// program's frame runs them.
		void Input()
		{
			++myFrame;
			const f32 angle = 0.05f * f32(myFrame);
			ourPointer[0] = s32(f32(theWidth) * (0.5f + 0.35f * std::cos(angle)));
			ourPointer[1] = s32(f32(theHeight) * (0.45f + 0.3f * std::sin(1.3f * angle)));
			const bool pressFlag = myFrame % 20 == 0;
			const bool releaseFlag = myFrame % 20 == 1;
			const s32 key = theKeys[size_t(myFrame / 20) % std::size(theKeys)].myKey;
			if (pressFlag || releaseFlag)
			{
				mySource.Device(0).PushButton(key, pressFlag);
				(void)myCursor->QueueClick(ourPointer[0], ourPointer[1], 0, pressFlag);
			}
			// The input update steps the frame clock; the frame keeps its own.
			const f32 now = QI_Time::ourCurrentTime;
			QI_Input::GetInstance()->Update();
			QI_Time::ourCurrentTime = now;
			myControls.Update();
			myCursor->Update();
			myHandler->HandleInput();
			(void)myHandler->Update();
		}

		// The screens' update before the frame: the GUI manager's with the
		// cursor, the combat screen's and the palette's, and the handler's
		// in-world interface.
		void Update()
		{
			(void)myManager->Update(myCursor.get(), true);
			(void)myCombat->Update();
			(void)myPalette->Update();
			myHandler->Render();
		}
		// In the frame, over the world (the renderer owner's GUI hook, as
		// the program's): the GUIs, the handler's overlays over them and the
		// cursor, which the GUI drawer's flush then draws.
		void Draw()
		{
			myManager->Draw();
			myHandler->RenderOverGuis();
			myCursor->Draw();
		}

	private:
		struct Key
		{
			s32 myAction;
			s32 myKey;
		};
		// Keys a player presses in a match without a selection: the score
		// sheet, a group, stop, the order palette's attack and move.
		static constexpr Key theKeys[] = {{PLCO_GameActions::SHOW_SCORE, 2}, {PLCO_GameActions::SELECT_SQUAD_1, 3},
			{PLCO_GameActions::STOP_UNITS, 4}, {PLCO_GameActions::ATTACK, 5}, {PLCO_GameActions::MOVE, 6}};
		static inline s32 ourPointer[2] = {0, 0};
		static inline BenchHud* ourInstance = nullptr;

	public:
		// The CPU time of the GUIs' drawing in the frames so far, and of the
		// GUI drawer's flush (from the hook's end to the frame's present,
		// which flushes the GL: the flush and the overlays and console after
		// it); ourFlushStart is negative outside that stretch.
		static inline double ourDrawMilliseconds = 0.0;
		static inline double ourFlushMilliseconds = 0.0;
		static inline double ourFlushStart = -1.0;

	private:

		FakeInputSource mySource;
		PLCO_ControllerOptions myControls;
		std::unique_ptr<PLP_Cursor> myCursor;
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::unique_ptr<PLP_UIHandler> myHandler;
		std::unique_ptr<PLP_CombatGuiHandler> myCombat;
		std::unique_ptr<PLP_OrderPaletteHandler> myPalette;
		s64 myFrame = 0;
		bool myDrawerFlag = false;
		bool myInputFlag = false;
		bool myReadyFlag = false;
	};

	// One draw of the world frame: the triangles the vertex stage made, the
	// samples that passed the depth test and the textures its shaders sample.
	struct DrawLoad
	{
		u64 myTriangles = 0;
		u64 mySamples = 0;
		s32 myTextures = 0;
		u64 myFragments = 0; // fragment shader invocations
		bool myStencilFlag = false; // the stencil test was on
		bool myColorFlag = true; // any colour channel was written
	};

	// What one world frame hands the GL: its draws and the textures alive
	// while it draws.
	struct FrameLoad
	{
		std::vector<DrawLoad> myDraws;
		s32 myTextures = 0;
	};

	// The harbor mission, its map, the renderer owner at 1280 x 720, the
	// world with its environment and 200 units, for as long as it lives.
	class HarborFrame
	{
	public:
		// aMode: MODE_...
		explicit HarborFrame(s32 aMode)
		{
			myWholeFlag = aMode == MODE_WHOLE_HARBOR;
			const s32 aShadows = myWholeFlag ? 2 : aMode;
			myShadows = aShadows;
			(void)QC_Debug::Init(nullptr);
			(void)QC_ImageFactory::Create();
			const bool loadedFlag = myHarbor.Load();
			// As a play mode leaves them once the mission is read.
			TVNO_RoleManager::Destroy();
			PLCO_DataDirectory::Destroy();
			if (!loadedFlag || !PLCO_Map::Create(myHarbor.myMission))
				return;
			myMapFlag = true;
			QI_Time::ourCurrentTime = 0.0f;
			PLCO_MissionInfo::SetCurrent(&myHarbor.myMission);
			setenv("XDG_CACHE_HOME", (myHarbor.myFolder.Path() + "/cache").c_str(), 1);
			setenv("XDG_CONFIG_HOME", (myHarbor.myFolder.Path() + "/config").c_str(), 1);
			QC_CommandLine::Destroy();
			if (!QC_CommandLine::Parse("tvn"))
				return;
			SetHeadlessGlMachine(myOptions, theWidth, theHeight);
			myOptions.myPostFXFlag.myValue = true;
			myOptions.myPostFXBloomFlag.myValue = true;
			myOptions.myShadowQuality.myValue = aShadows > 0 ? 1 : 0;
			myOptions.myPostFXSoftShadowsFlag.myValue = aShadows == 2;
			if (!PL3D_Render::CreateEngine(nullptr, &myOptions, "console", "14", nullptr))
				return;
			myRender = PL3D_Render::GetInstance();
			const Ice* waterData = Ice::GetMember(myHarbor.myMission.GetMapData(), "myWaterData", Ice::FAIL_SILENT);
			myWorld = myRender ? myRender->CreateWorld(PLCO_Map::GetInstance(), nullptr, nullptr,
									 "effects/bloom/defaultbloom.ini", "default", waterData)
							   : nullptr;
			if (!myWorld)
				return;
			PL3D_Environment* environment = PL3D_Environment::Create();
			if (!environment
				|| !environment->Init(myHarbor.myMission.GetEnvironment(), myHarbor.myMission.GetWeathers()))
				return;
			// The harbor's forests, with their ground shadows.
			myOptions.mySpeedTreeShadowsFlag.myValue = true;
			if (!myWorld->InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"))
				return;
			// The whole harbor: the map's grass as the player view loads it,
			// and the grass, the tracks and the decals drawn.
			if (myWholeFlag)
			{
				const Ice* grassData = Ice::GetMember(myHarbor.myMission.GetMapData(), "myGrassData", Ice::FAIL_SILENT);
				QC_GrowingArray<TV3D_GrassLayerDesc> grass;
				(void)grass.Init(2, 2);
				if (!grassData)
					return;
				PL3D_ReadGrassTypes(grassData, grass);
				if (grass.Count() == 0 || !myWorld->LoadGrassLayers(grass))
					return;
				myWorld->myRenderGrassFlag = true;
				myWorld->myRenderTracksFlag = true;
				myWorld->myRenderDecalsFlag = true;
			}
			// The war filter's grade as a battle's mood gives it (the filter
			// is not initialised, so the world's update keeps it).
			TV3D_WarFilter* warFilter = TV3D_WarFilter::GetInstance();
			if (!warFilter || !TV3D_BloomManager::ourInstance || TV3D_BloomManager::ourInstance->GetSetupCount() != 1)
				return;
			warFilter->myCurrentGrade = {0.35f, 0.6f, 1.1f, 1.0f, 0.9f, 10.0f, 240.0f, 0.2f};
			myFog = TV3D_FogOfWar::GetInstance();
			if (!myFog)
				return;
			myFog->SetMap(PLCO_Map::GetInstance());
			myReadyFlag = PrivPlaceUnits() && PrivLaunchBoat();
			if (myReadyFlag && myWholeFlag)
			{
				myHud = std::make_unique<BenchHud>();
				myReadyFlag = myHud->IsReady();
			}
			if (myReadyFlag)
				myWorker = std::thread([this] {
					// As "UpdateFOWThread" runs it: a pass, then 1 ms asleep.
					while (!myStopFlag.load())
					{
						myFog->Step();
						std::this_thread::sleep_for(std::chrono::milliseconds(1));
					}
				});
		}
		~HarborFrame()
		{
			myStopFlag.store(true);
			if (myWorker.joinable())
				myWorker.join();
			myWake.reset();
			myHud.reset();
			for (PL3D_Rep* unit : myUnits)
				delete unit;
			if (myRender)
				PL3D_Render::DestroyInstance();
			for (s32 type = 0; type < QR_RenderFactory::TYPE_COUNT; ++type)
				QR_RenderFactory::ourConstructors[type] = nullptr;
			QC_CommandLine::Destroy();
			PL3D_HardwareInfo::ourInfo.Reset();
			PLCO_MissionInfo::SetCurrent(nullptr);
			if (myMapFlag)
				PLCO_Map::Release();
		}
		HarborFrame(const HarborFrame&) = delete;
		HarborFrame& operator=(const HarborFrame&) = delete;

		bool IsReady() const { return myReadyFlag; }
		QR_RenderD3D10* GetDevice() const { return static_cast<QR_RenderD3D10*>(QR_Render::ourRenderer); }

		// One frame: the camera's update and the frame's drawing, without
		// waiting for the GL.
		void Draw()
		{
			QI_Time::ourElapsedTime = theFrameStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + theFrameStep;
			if (myHud)
			{
				const double start = ThreadMilliseconds();
				myHud->Input();
				myInputMilliseconds += ThreadMilliseconds() - start;
			}
			PrivMoveBoat();
			PrivDriveUnits();
			const TV3D_FowViewer viewer;
			myFog->GatherUnits(mySamples, viewer, QI_Time::ourCurrentTime);
			myRender->UpdateCamera(false);
			if (myHud)
			{
				const double start = ThreadMilliseconds();
				myHud->Update();
				myHudMilliseconds += ThreadMilliseconds() - start;
			}
			myRender->Render(true, false);
		}

		// The HUD's and the input's CPU time so far (milliseconds; 0 without
		// them).
		double HudMilliseconds() const
		{
			return myHudMilliseconds + BenchHud::ourDrawMilliseconds + BenchHud::ourFlushMilliseconds;
		}
		double InputMilliseconds() const { return myInputMilliseconds; }

		// The fog of war worker's CPU time so far (milliseconds) and its
		// sweeps.
		double FogWorkerMilliseconds()
		{
			clockid_t clock;
			timespec time{};
			if (!myWorker.joinable() || pthread_getcpuclockid(myWorker.native_handle(), &clock) != 0
				|| clock_gettime(clock, &time) != 0)
				return 0.0;
			return double(time.tv_sec) * 1000.0 + double(time.tv_nsec) / 1e6;
		}
		u64 FogSweeps() const { return myFog ? myFog->GetSweepCount() : 0; }
		// The triangles of the wakes the last frame drew.
		s32 WakeTriangles() const { return TV3D_Water::ourSwitches.myTrailsTriangleCount; }

	private:
		// 200 units of the harbor's 24 types in rows of 20, 8 apart, north of
		// the warehouse's command point, under a strategy camera south of
		// them looking north and down.
		bool PrivPlaceUnits()
		{
			Ice* types = Ice::Create("maps/harbor/agenttypes.ice");
			const Ice* list = types ? Ice::GetMember(types, "UnitTypes", Ice::FAIL_SILENT) : nullptr;
			const u32 count = list ? Ice::GetNumMembers(list, true) : 0;
			const PLCO_Map* map = PLCO_Map::GetInstance();
			for (s32 k = 0; count > 0 && k < theUnitCount; ++k)
			{
				const Ice* type = Ice::GetMemberAtIndex(list, u32(k) % count);
				PL3D_ModelDesc desc;
				PL3D_World::ReadUnitModelDesc(type, desc);
				const char* model = Ice::GetMemberValue(type, "myRep.myModel", Ice::FAIL_SILENT);
				if (!model)
					continue;
				std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", model);
				const f32 origin[2] = {myWholeFlag ? 530.0f : 230.0f, myWholeFlag ? 590.0f : 330.0f};
				f32 at[3] = {origin[0] + 8.0f * f32(k % 20), 0.0f, origin[1] + 8.0f * f32(k / 20)};
				at[1] = map->GetY(map->GetHeightMap(), at[0], at[2], true, false);
				if (PL3D_Rep* unit = myWorld->CreateUnit(desc, at, 0.7853982f * f32(k % 8), 0.0f, 0.0f))
					myUnits.push_back(unit);
				// The fog of war sees them as the player view gathers them:
				// the local side's, each with the sight of a unit in the
				// open.
				TV3D_FowUnitSample& sample = mySamples[k];
				sample.myPresentFlag = true;
				sample.myUnitId = u16(k + 1);
				sample.myFriendlyFlag = true;
				sample.mySightRadius = 120.0f;
				sample.myPosition[0] = at[0];
				sample.myPosition[1] = at[1];
				sample.myPosition[2] = at[2];
			}
			Ice::Delete(types);
			if (myWholeFlag)
			{
				// 30 over the meadow, south of the units, looking north and
				// down over them to the palm grove.
				const f32 eye[2] = {605.0f, 540.0f};
				const f32 ground = map->GetY(map->GetHeightMap(), eye[0], eye[1], true, false);
				PL3D_Render::PlaceCamera(myRender->GetCamera(), {eye[0], ground + 30.0f, eye[1]}, 0.0f, 0.45f);
			}
			else
				PL3D_Render::PlaceCamera(myRender->GetCamera(), {305.0f, 85.0f, 270.0f}, 0.0f, 0.7f);
			if (myShadows > 0)
			{
				// Every unit casts the shadow of its model's file.
				TV3D_ShadowManager::ourShadowMode = 1;
				PL3D_RenderTuning::ourTuning.myShadowsSoftEnabledFlag = myShadows == 2;
				myWorld->myShadowsEnableFlag = true;
				myWorld->myPostFXFlag = true;
				for (PL3D_Rep* unit : myUnits)
				{
					if (!unit->myShadowInstance)
						myWorld->AttachShadow(unit, 0);
					if (!unit->myShadowInstance)
						return false;
				}
				// The soft shadows' blur targets, as the options' post effects
				// make them.
				TV3D_PostFX* postFX = TV3D_PostFX::ourInstance;
				if (myShadows == 2 && postFX && !postFX->IsCreated())
				{
					TV3D_PostFX::ourCapabilityFlag = true;
					(void)postFX->Create();
				}
				if (myShadows == 2 && !(postFX && postFX->IsCreated()))
					return false;
			}
			else
				myWorld->myShadowsEnableFlag = false;
			return s32(myUnits.size()) == theUnitCount;
		}

		// A tideRunner on the lake (the harbor's water must have its mesh)
		// with its wake, as a vessel's presentation keeps it.
		bool PrivLaunchBoat()
		{
			TV3D_Water* water = TV3D_Water::GetInstance();
			if (!water || water->GetNumReflections() == 0)
				return false;
			Ice* types = Ice::Create("maps/harbor/agenttypes.ice");
			const Ice* type = types ? Ice::GetMember(Ice::GetMember(types, "UnitTypes", Ice::FAIL_SILENT), "tideRunner", Ice::FAIL_SILENT)
									: nullptr;
			const char* model = type ? Ice::GetMemberValue(type, "myRep.myModel", Ice::FAIL_SILENT) : nullptr;
			if (model)
			{
				PL3D_ModelDesc desc;
				PL3D_World::ReadUnitModelDesc(type, desc);
				std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", model);
				const f32 at[3] = {theLakeCentre[0] + theBoatCircle, water->myWaterY, theLakeCentre[1]};
				myBoat = myWorld->CreateUnit(desc, at, 0.0f, 0.0f, 0.0f);
				if (myBoat)
					myUnits.push_back(myBoat);
			}
			Ice::Delete(types);
			if (!myBoat)
				return false;
			myWake = std::make_unique<TV3D_WaterTrail>();
			myWake->SetVesselSize(4.0f, 11.0f);
			PrivMoveBoat();
			myWake->myPreviousPosition = myWake->myPosition;
			// Four seconds under way before the frames: a wake of its length.
			QI_Time::ourElapsedTime = theFrameStep;
			for (s32 step = 0; step < 120; ++step)
			{
				PrivMoveBoat();
				s32 vertices = 0;
				s32 indices = 0;
				myWake->Update(theFrameStep, vertices, indices);
			}
			return myWake->GetWater() == water;
		}
		// Along the circle, counter-clockwise seen from above.
		void PrivMoveBoat()
		{
			if (!myBoat || !myWake)
				return;
			myBoatAngle += theBoatSpeed / theBoatCircle * QI_Time::ourElapsedTime;
			const f32 c = std::cos(myBoatAngle);
			const f32 s = std::sin(myBoatAngle);
			const f32 y = TV3D_Water::GetInstance() ? TV3D_Water::GetInstance()->myWaterY : 0.0f;
			const f32 at[3] = {theLakeCentre[0] + theBoatCircle * c, y, theLakeCentre[1] + theBoatCircle * s};
			const f32 forward[3] = {-s, 0.0f, c};
			myBoat->SetPosition(at);
			myBoat->SetDirection(forward);
			myWake->myPosition = QC_Vector3f(at[0], at[1], at[2]);
			myWake->myForward = QC_Vector3f(forward[0], 0.0f, forward[2]);
			myWake->myRight = QC_Vector3f(forward[2], 0.0f, -forward[0]);
		}

		// The whole harbor's units (not the boat) a frame's step north on the
		// ground, facing north, their fog of war samples with them.
		void PrivDriveUnits()
		{
			if (!myWholeFlag)
				return;
			const PLCO_Map* map = PLCO_Map::GetInstance();
			const f32 north[3] = {0.0f, 0.0f, 1.0f};
			for (size_t k = 0; k < myUnits.size(); ++k)
			{
				PL3D_Rep* unit = myUnits[k];
				if (unit == myBoat)
					continue;
				TV3D_FowUnitSample& sample = mySamples[k];
				sample.myPosition[2] += theDriveSpeed * QI_Time::ourElapsedTime;
				sample.myPosition[1] = map->GetY(map->GetHeightMap(), sample.myPosition[0], sample.myPosition[2], true, false);
				unit->SetPosition(sample.myPosition);
				unit->SetDirection(north);
			}
		}

		PLCO_DemoHarborMission myHarbor;
		PLCO_GameOptions myOptions;
		PL3D_Render* myRender = nullptr;
		PL3D_World* myWorld = nullptr;
		std::vector<PL3D_Rep*> myUnits;
		TV3D_FowUnitSample mySamples[TV3D_FogOfWar::NUM_RECORDS] = {};
		TV3D_FogOfWar* myFog = nullptr;
		std::thread myWorker;
		std::atomic<bool> myStopFlag{false};
		bool myMapFlag = false;
		bool myReadyFlag = false;
		PL3D_Rep* myBoat = nullptr; // one of myUnits
		std::unique_ptr<TV3D_WaterTrail> myWake;
		f32 myBoatAngle = 0.0f;
		s32 myShadows = 0;
		bool myWholeFlag = false;
		std::unique_ptr<BenchHud> myHud;
		double myHudMilliseconds = 0.0;
		double myInputMilliseconds = 0.0;
	};

	// The texture names alive in the context (names are handed out from 1
	// upwards).
	s32 CountTextures()
	{
		s32 count = 0;
		for (GLuint name = 1; name < 65536; ++name)
			count += glIsTexture(name) ? 1 : 0;
		return count;
	}

	// The textures a program samples: its active sampler uniforms (the
	// compiler drops the ones its code does not read), arrays by their size.
	s32 CountSampledTextures(GLuint aProgram)
	{
		if (aProgram == 0)
			return 0;
		GLint uniforms = 0;
		glGetProgramInterfaceiv(aProgram, GL_UNIFORM, GL_ACTIVE_RESOURCES, &uniforms);
		s32 count = 0;
		for (GLint k = 0; k < uniforms; ++k)
		{
			const GLenum properties[2] = {GL_TYPE, GL_ARRAY_SIZE};
			GLint values[2] = {};
			glGetProgramResourceiv(aProgram, GL_UNIFORM, GLuint(k), 2, properties, 2, nullptr, values);
			switch (GLenum(values[0]))
			{
			case GL_SAMPLER_1D:
			case GL_SAMPLER_2D:
			case GL_SAMPLER_3D:
			case GL_SAMPLER_CUBE:
			case GL_SAMPLER_2D_SHADOW:
			case GL_SAMPLER_2D_ARRAY:
			case GL_SAMPLER_2D_MULTISAMPLE:
			case GL_SAMPLER_CUBE_SHADOW:
			case GL_SAMPLER_2D_RECT:
			case GL_SAMPLER_BUFFER:
			case GL_INT_SAMPLER_2D:
			case GL_UNSIGNED_INT_SAMPLER_2D:
				count += std::max(values[1], 1);
				break;
			default:
				break;
			}
		}
		return count;
	}

	// Records the draws of the GL back end while a frame is measured: the
	// back end's draw calls reach GL through the two entry points below,
	// which this executable defines over the GL library's (the library's own
	// are found with RTLD_NEXT).
	class DrawRecorder
	{
	public:
		static inline DrawRecorder* ourActive = nullptr;

		using DrawArrays = void (*)(GLenum, GLint, GLsizei);
		using DrawElements = void (*)(GLenum, GLsizei, GLenum, const void*);
		static DrawArrays RealDrawArrays()
		{
			static const auto real = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
			return real;
		}
		static DrawElements RealDrawElements()
		{
			static const auto real = reinterpret_cast<DrawElements>(dlsym(RTLD_NEXT, "glDrawElements"));
			return real;
		}

		// Around one draw: its triangles and samples counted by queries, its
		// textures by the programs bound.
		template <typename Draw>
		void Record(Draw aDraw)
		{
			GLuint queries[3] = {};
			glGenQueries(3, queries);
			glBeginQuery(GL_PRIMITIVES_GENERATED, queries[0]);
			glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
			glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS, queries[2]);
			aDraw();
			glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS);
			glEndQuery(GL_SAMPLES_PASSED);
			glEndQuery(GL_PRIMITIVES_GENERATED);
			DrawLoad load;
			GLuint64 value = 0;
			glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &value);
			load.myTriangles = value;
			glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &value);
			load.mySamples = value;
			// The stencil draws' cost is the area they rasterize, most of
			// which fails the depth or stencil test: their fragments count.
			value = 0;
			glGetQueryObjectui64v(queries[2], GL_QUERY_RESULT, &value);
			load.myFragments = value;
			glDeleteQueries(3, queries);
			load.myTextures = PrivBoundTextures();
			load.myStencilFlag = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
			GLboolean mask[4] = {};
			glGetBooleanv(GL_COLOR_WRITEMASK, mask);
			load.myColorFlag = mask[0] || mask[1] || mask[2] || mask[3];
			myDraws.push_back(load);
		}

		std::vector<DrawLoad> myDraws;

	private:
		// The programs of the draw: the current program, else the stages of
		// the bound pipeline.
		s32 PrivBoundTextures()
		{
			GLint program = 0;
			glGetIntegerv(GL_CURRENT_PROGRAM, &program);
			if (program != 0)
				return PrivTexturesOf(GLuint(program));
			GLint pipeline = 0;
			glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
			if (pipeline == 0)
				return 0;
			GLint vertex = 0;
			GLint fragment = 0;
			glGetProgramPipelineiv(GLuint(pipeline), GL_VERTEX_SHADER, &vertex);
			glGetProgramPipelineiv(GLuint(pipeline), GL_FRAGMENT_SHADER, &fragment);
			return PrivTexturesOf(GLuint(vertex)) + (fragment != vertex ? PrivTexturesOf(GLuint(fragment)) : 0);
		}
		s32 PrivTexturesOf(GLuint aProgram)
		{
			const auto known = myProgramTextures.find(aProgram);
			if (known != myProgramTextures.end())
				return known->second;
			return myProgramTextures[aProgram] = CountSampledTextures(aProgram);
		}

		std::map<GLuint, s32> myProgramTextures;
	};

	FrameLoad MeasureFrame(HarborFrame& aFrame)
	{
		FrameLoad load;
		DrawRecorder recorder;
		DrawRecorder::ourActive = &recorder;
		aFrame.Draw();
		DrawRecorder::ourActive = nullptr;
		load.myDraws = std::move(recorder.myDraws);
		load.myTextures = CountTextures();
		return load;
	}

	// The bare loop's objects: one vertex buffer with a patch of quads per
	// draw, as many triangles as the frame's draw made and covering as many
	// pixels as its samples, spread over the screen; textures of 256 x 256;
	// a program per number of textures a draw samples, each texture read
	// once a pixel.
	class BareLoop
	{
	public:
		explicit BareLoop(const FrameLoad& aLoad)
		{
			std::vector<f32> vertices;
			s32 mostTextures = 0;
			for (size_t d = 0; d < aLoad.myDraws.size(); ++d)
			{
				const DrawLoad& draw = aLoad.myDraws[d];
				const s32 quads = std::max<s32>(1, s32((draw.myTriangles + 1) / 2));
				const s32 side = std::max(1, s32(std::ceil(std::sqrt(f64(quads)))));
				// A rectangle of the screen's shape with the draw's samples (the
				// whole screen at most) at a place of its own.
				const u64 area = draw.myStencilFlag ? std::max(draw.mySamples, draw.myFragments) : draw.mySamples;
				const f64 share = std::sqrt(std::min(f64(area) / (f64(theWidth) * f64(theHeight)), 1.0));
				const f32 extentX = f32(2.0 * share);
				const f32 extentY = f32(2.0 * share);
				const f32 left = -1.0f + (2.0f - extentX) * f32((d * 37) % 101) / 100.0f;
				const f32 bottom = -1.0f + (2.0f - extentY) * f32((d * 53) % 101) / 100.0f;
				myDraws.push_back(
					{GLint(vertices.size() / 4), GLsizei(quads * 6), draw.myTextures, draw.myStencilFlag, draw.myColorFlag});
				// Rows of quads over the rectangle, the last row's quads wider
				// when it has fewer.
				const s32 rows = (quads + side - 1) / side;
				for (s32 q = 0; q < quads; ++q)
				{
					const s32 row = q / side;
					const s32 inRow = row + 1 < rows ? side : quads - side * row;
					const f32 x0 = left + extentX * f32(q % side) / f32(inRow);
					const f32 y0 = bottom + extentY * f32(row) / f32(rows);
					const f32 x1 = x0 + extentX / f32(inRow);
					const f32 y1 = y0 + extentY / f32(rows);
					const f32 corners[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y0, 0, 0},
						{x1, y1, 1, 1}, {x0, y1, 0, 1}};
					for (const auto& corner : corners)
						vertices.insert(vertices.end(), corner, corner + 4);
				}
				mostTextures = std::max(mostTextures, draw.myTextures);
			}
			glCreateBuffers(1, &myVertices);
			glNamedBufferData(myVertices, GLsizeiptr(vertices.size() * sizeof(f32)), vertices.data(), GL_STATIC_DRAW);
			glCreateVertexArrays(1, &myArray);
			glVertexArrayVertexBuffer(myArray, 0, myVertices, 0, 4 * sizeof(f32));
			glEnableVertexArrayAttrib(myArray, 0);
			glVertexArrayAttribFormat(myArray, 0, 4, GL_FLOAT, GL_FALSE, 0);
			glVertexArrayAttribBinding(myArray, 0, 0);
			glCreateBuffers(1, &myConstants);
			glNamedBufferData(myConstants, 16, nullptr, GL_STREAM_DRAW);

			const char* vertex = "#version 450 core\n"
								 "layout(location = 0) in vec4 aVertex;\n"
								 "layout(std140, binding = 0) uniform Offset { vec4 myOffset; };\n"
								 "out vec2 vUv;\n"
								 "out gl_PerVertex { vec4 gl_Position; };\n"
								 "void main() { vUv = aVertex.zw + myOffset.zw; gl_Position = vec4(aVertex.xy + myOffset.xy, 0.5, 1.0); }\n";
			myVertexProgram = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &vertex);
			myValidFlag = myVertexProgram != 0;
			for (s32 count = 0; count <= mostTextures; ++count)
			{
				std::string fragment = "#version 450 core\nin vec2 vUv;\nout vec4 oColour;\n";
				if (count > 0)
					fragment += "layout(binding = 0) uniform sampler2D uTextures[" + std::to_string(count) + "];\n";
				fragment += "void main()\n{\n\toColour = vec4(0.2, 0.3, 0.4, 1.0);\n";
				for (s32 k = 0; k < count; ++k)
					fragment += "\toColour += texture(uTextures[" + std::to_string(k) + "], vUv);\n";
				fragment += "}\n";
				const char* text = fragment.c_str();
				const GLuint program = glCreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &text);
				GLint linked = 0;
				glGetProgramiv(program, GL_LINK_STATUS, &linked);
				myValidFlag = myValidFlag && program != 0 && linked == GL_TRUE;
				GLuint pipeline = 0;
				glCreateProgramPipelines(1, &pipeline);
				glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, myVertexProgram);
				glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, program);
				myFragmentPrograms.push_back(program);
				myPipelines.push_back(pipeline);
			}

			myTextures.resize(size_t(std::max(aLoad.myTextures, std::max(mostTextures, 1))));
			glCreateTextures(GL_TEXTURE_2D, GLsizei(myTextures.size()), myTextures.data());
			std::vector<u32> pixels(size_t(theTextureSide) * theTextureSide);
			for (size_t t = 0; t < myTextures.size(); ++t)
			{
				for (size_t p = 0; p < pixels.size(); ++p)
					pixels[p] = 0xff000000u | u32(t * 2654435761u + p * 40503u);
				glTextureStorage2D(myTextures[t], 1, GL_RGBA8, theTextureSide, theTextureSide);
				glTextureSubImage2D(myTextures[t], 0, 0, 0, theTextureSide, theTextureSide, GL_RGBA,
					GL_UNSIGNED_BYTE, pixels.data());
				glTextureParameteri(myTextures[t], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
				glTextureParameteri(myTextures[t], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
			}
		}
		~BareLoop()
		{
			glDeleteTextures(GLsizei(myTextures.size()), myTextures.data());
			glDeleteProgramPipelines(GLsizei(myPipelines.size()), myPipelines.data());
			glDeleteProgram(myVertexProgram);
			for (GLuint program : myFragmentPrograms)
				glDeleteProgram(program);
			glDeleteBuffers(1, &myConstants);
			glDeleteBuffers(1, &myVertices);
			glDeleteVertexArrays(1, &myArray);
		}
		BareLoop(const BareLoop&) = delete;
		BareLoop& operator=(const BareLoop&) = delete;

		bool IsValid() const { return myValidFlag; }

		// The frame's draws into the back buffer: a clear, then per draw its
		// constants, its textures, its program and its patch.
		void Draw(GLuint aFramebuffer)
		{
			// The back end keeps a shadow of the GL state it set: what the loop
			// changes is put back after it.
			GLint saved[5] = {};
			glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved[0]);
			glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &saved[1]);
			glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &saved[2]);
			glGetIntegerv(GL_CURRENT_PROGRAM, &saved[3]);
			glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &saved[4]);
			GLint savedTextures[theSavedUnits] = {};
			for (s32 unit = 0; unit < theSavedUnits; ++unit)
			{
				glActiveTexture(GLenum(GL_TEXTURE0 + unit));
				glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTextures[unit]);
			}
			glActiveTexture(GL_TEXTURE0);
			GLint64 uniformStart = 0;
			GLint64 uniformSize = 0;
			glGetInteger64i_v(GL_UNIFORM_BUFFER_START, 0, &uniformStart);
			glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, 0, &uniformSize);
			GLint viewport[4] = {};
			glGetIntegerv(GL_VIEWPORT, viewport);
			GLfloat clear[4] = {};
			glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
			GLboolean mask[4] = {};
			glGetBooleanv(GL_COLOR_WRITEMASK, mask);
			// Both faces' stencil state and the stencil clear value.
			const GLenum stencilNames[2][7] = {{GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_FAIL,
													GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_WRITEMASK},
				{GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF, GL_STENCIL_BACK_VALUE_MASK, GL_STENCIL_BACK_FAIL,
					GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS, GL_STENCIL_BACK_WRITEMASK}};
			GLint stencil[2][7] = {};
			for (s32 face = 0; face < 2; ++face)
				for (s32 k = 0; k < 7; ++k)
					glGetIntegerv(stencilNames[face][k], &stencil[face][k]);
			GLint stencilClear = 0;
			glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClear);
			const GLenum switches[4] = {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_CULL_FACE};
			GLboolean enabled[4] = {};
			for (s32 k = 0; k < 4; ++k)
				enabled[k] = glIsEnabled(switches[k]);

			glBindFramebuffer(GL_FRAMEBUFFER, aFramebuffer);
			glViewport(0, 0, theWidth, theHeight);
			glDisable(GL_DEPTH_TEST);
			glDisable(GL_STENCIL_TEST);
			glDisable(GL_BLEND);
			glDisable(GL_CULL_FACE);
			glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
			glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
			glClearStencil(32);
			glStencilMask(0xFF);
			glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
			glUseProgram(0);
			glBindVertexArray(myArray);
			glBindBufferBase(GL_UNIFORM_BUFFER, 0, myConstants);
			std::vector<GLuint> bound;
			for (size_t d = 0; d < myDraws.size(); ++d)
			{
				const BareDraw& draw = myDraws[d];
				const f32 offset[4] = {0.0f, 0.0f, f32(d % 7) * 0.1f, f32(d % 5) * 0.1f};
				glNamedBufferSubData(myConstants, 0, sizeof(offset), offset);
				bound.clear();
				for (s32 k = 0; k < draw.myTextures; ++k)
					bound.push_back(myTextures[(d * 7 + size_t(k)) % myTextures.size()]);
				if (!bound.empty())
					glBindTextures(0, GLsizei(bound.size()), bound.data());
				glBindProgramPipeline(myPipelines[size_t(draw.myTextures)]);
				// The frame's stencil draws count into the stencil buffer, the
				// volumes without colour writes.
				if (draw.myStencilFlag)
				{
					glEnable(GL_STENCIL_TEST);
					glStencilFunc(GL_ALWAYS, 0, 0xFF);
					glStencilOp(GL_KEEP, GL_KEEP, GL_INCR_WRAP);
				}
				else
					glDisable(GL_STENCIL_TEST);
				const GLboolean colour = draw.myColorFlag ? GL_TRUE : GL_FALSE;
				glColorMask(colour, colour, colour, colour);
				glDrawArrays(GL_TRIANGLES, draw.myFirst, draw.myCount);
			}

			glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved[0]));
			glBindVertexArray(GLuint(saved[1]));
			glUseProgram(GLuint(saved[3]));
			glBindProgramPipeline(GLuint(saved[2]));
			if (saved[4] != 0 && uniformSize > 0)
				glBindBufferRange(GL_UNIFORM_BUFFER, 0, GLuint(saved[4]), GLintptr(uniformStart), GLsizeiptr(uniformSize));
			else
				glBindBufferBase(GL_UNIFORM_BUFFER, 0, GLuint(saved[4]));
			for (s32 unit = 0; unit < theSavedUnits; ++unit)
				glBindTextureUnit(GLuint(unit), GLuint(savedTextures[unit]));
			glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
			glClearColor(clear[0], clear[1], clear[2], clear[3]);
			for (s32 face = 0; face < 2; ++face)
			{
				const GLenum side = face == 0 ? GL_FRONT : GL_BACK;
				glStencilFuncSeparate(side, GLenum(stencil[face][0]), stencil[face][1], GLuint(stencil[face][2]));
				glStencilOpSeparate(side, GLenum(stencil[face][3]), GLenum(stencil[face][4]), GLenum(stencil[face][5]));
				glStencilMaskSeparate(side, GLuint(stencil[face][6]));
			}
			glClearStencil(stencilClear);
			glColorMask(mask[0], mask[1], mask[2], mask[3]);
			for (s32 k = 0; k < 4; ++k)
			{
				if (enabled[k])
					glEnable(switches[k]);
				else
					glDisable(switches[k]);
			}
		}

	private:
		// The texture units whose bindings the loop puts back: the most a
		// pass of the back end binds.
		static constexpr s32 theSavedUnits = 16;
		struct BareDraw
		{
			GLint myFirst;
			GLsizei myCount;
			s32 myTextures;
			bool myStencilFlag;
			bool myColorFlag;
		};
		std::vector<BareDraw> myDraws;
		GLuint myVertices = 0;
		GLuint myArray = 0;
		GLuint myConstants = 0;
		GLuint myVertexProgram = 0;
		std::vector<GLuint> myFragmentPrograms;
		std::vector<GLuint> myPipelines;
		std::vector<GLuint> myTextures;
		bool myValidFlag = false;
	};
}

// The GL draw entry points of this executable: the back end's draws pass
// through them to the GL library's, recorded while a frame is measured.
extern "C" void glDrawArrays(GLenum aMode, GLint aFirst, GLsizei aCount)
{
	if (DrawRecorder* recorder = DrawRecorder::ourActive)
		recorder->Record([&] { DrawRecorder::RealDrawArrays()(aMode, aFirst, aCount); });
	else
		DrawRecorder::RealDrawArrays()(aMode, aFirst, aCount);
}

extern "C" void glDrawElements(GLenum aMode, GLsizei aCount, GLenum aType, const void* anIndices)
{
	if (DrawRecorder* recorder = DrawRecorder::ourActive)
		recorder->Record([&] { DrawRecorder::RealDrawElements()(aMode, aCount, aType, anIndices); });
	else
		DrawRecorder::RealDrawElements()(aMode, aCount, aType, anIndices);
}

// The frame's present flushes the GL: the end of the GUI drawer's flush in
// the whole harbor's frames.
extern "C" void glFlush()
{
	static const auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glFlush"));
	if (BenchHud::ourFlushStart >= 0.0)
	{
		BenchHud::ourFlushMilliseconds += ThreadMilliseconds() - BenchHud::ourFlushStart;
		BenchHud::ourFlushStart = -1.0;
	}
	real();
}

static void BM_HarborFrameWith200UnitsAgainstBareGl(benchmark::State& aState)
{
	HarborFrame frame(s32(aState.range(0)));
	if (!frame.IsReady())
	{
		aState.SkipWithError("the harbor's world did not load");
		return;
	}
	// Two frames to settle the caches and the shaders, then the frame's load.
	frame.Draw();
	frame.Draw();
	glFinish();
	const FrameLoad load = MeasureFrame(frame);
	glFinish();
	BareLoop bare(load);
	if (!bare.IsValid())
	{
		aState.SkipWithError("the bare loop's shaders did not compile");
		return;
	}
	QR_RenderD3D10* device = frame.GetDevice();

	double cpuTotal = 0.0;
	double frameTotal = 0.0;
	double bareTotal = 0.0;
	s64 frames = 0;
	const double fogStart = frame.FogWorkerMilliseconds();
	const u64 sweepsStart = frame.FogSweeps();
	const double hudStart = frame.HudMilliseconds();
	const double inputStart = frame.InputMilliseconds();
	double threadTotal = 0.0;
	for (auto _ : aState)
	{
		auto start = std::chrono::steady_clock::now();
		const double threadStart = ThreadMilliseconds();
		frame.Draw();
		threadTotal += ThreadMilliseconds() - threadStart;
		cpuTotal += BenchMilliseconds(start);
		glFinish();
		frameTotal += BenchMilliseconds(start);

		start = std::chrono::steady_clock::now();
		bare.Draw(device->myBackBufferFramebuffer);
		glFinish();
		bareTotal += BenchMilliseconds(start);
		++frames;
	}
	aState.counters["frame_cpu_ms"] = cpuTotal / double(frames);
	// The calling thread's CPU time in the frame (the rest of frame_ms is
	// the GL's rasterizer threads).
	aState.counters["frame_thread_ms"] = threadTotal / double(frames);
	aState.counters["frame_ms"] = frameTotal / double(frames);
	aState.counters["bare_ms"] = bareTotal / double(frames);
	aState.counters["ratio"] = bareTotal > 0.0 ? frameTotal / bareTotal : 0.0;
	// The fog of war's worker beside the frames: its CPU time per frame and
	// its sweeps over the grid.
	aState.counters["fog_cpu_ms"] = (frame.FogWorkerMilliseconds() - fogStart) / double(frames);
	aState.counters["fog_sweeps"] = double(frame.FogSweeps() - sweepsStart);
	// The sun's occlusion queries are read a frame late: none should wait out.
	aState.counters["occlusion_timeouts"] = double(QR_RenderD3D10::ourOcclusionTimeOuts);
	aState.counters["wake_triangles"] = double(frame.WakeTriangles());
	u64 triangles = 0;
	u64 samples = 0;
	u64 sampled = 0;
	u64 reads = 0;
	for (const DrawLoad& draw : load.myDraws)
	{
		triangles += draw.myTriangles;
		samples += draw.mySamples;
		sampled += u64(draw.myTextures);
		reads += draw.mySamples * u64(draw.myTextures);
	}
	aState.counters["draws"] = double(load.myDraws.size());
	aState.counters["triangles"] = double(triangles);
	aState.counters["samples"] = double(samples);
	aState.counters["textures"] = double(load.myTextures);
	aState.counters["draw_textures"] = double(sampled);
	s64 stencilDraws = 0;
	u64 stencilFragments = 0;
	for (const DrawLoad& draw : load.myDraws)
		if (draw.myStencilFlag)
		{
			++stencilDraws;
			stencilFragments += draw.myFragments;
		}
	aState.counters["stencil_draws"] = double(stencilDraws);
	aState.counters["stencil_fragments"] = double(stencilFragments);
	aState.counters["texture_reads"] = double(reads);
	if (aState.range(0) == MODE_WHOLE_HARBOR)
	{
		// The HUD's and the input's CPU time per frame and their share of
		// the frame.
		const double hud = (frame.HudMilliseconds() - hudStart) / double(frames);
		const double input = (frame.InputMilliseconds() - inputStart) / double(frames);
		const double frameMs = frameTotal / double(frames);
		aState.counters["hud_ms"] = hud;
		aState.counters["input_ms"] = input;
		aState.counters["hud_share"] = frameMs > 0.0 ? hud / frameMs : 0.0;
		aState.counters["input_share"] = frameMs > 0.0 ? input / frameMs : 0.0;
		std::printf("The whole harbor (water with its reflection, soft shadows, fog of war, clouds, sun, trees, grass, "
					"tracks, 200 units and a boat, the HUD and the input): frame %.1f ms, bare GL loop %.1f ms, ratio %.2f "
					"(goal 1.25); %zu draws, %llu triangles; HUD %.2f ms (%.1f %%), input %.2f ms (%.1f %%) a frame\n",
			frameMs, bareTotal / double(frames), bareTotal > 0.0 ? frameTotal / bareTotal : 0.0, load.myDraws.size(),
			static_cast<unsigned long long>(triangles), hud, 100.0 * hud / frameMs, input, 100.0 * input / frameMs);
		std::fflush(stdout);
	}
}
BENCHMARK(BM_HarborFrameWith200UnitsAgainstBareGl)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(MODE_NO_SHADOWS)->Arg(MODE_HARD_SHADOWS)->Arg(MODE_SOFT_SHADOWS)->Arg(MODE_WHOLE_HARBOR);
