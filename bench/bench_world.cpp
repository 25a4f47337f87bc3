// The harbor's world frame at 1280 x 720 on the GL back end (headless,
// llvmpipe) with 200 units standing on its ground, in the same run as a bare
// GL loop that issues the frame's draws: one frame's GL work is recorded as
// the back end issues it and replayed (bench_GlFrameTrace.h): the same
// draws with the same programs, buffers, constants, textures, targets and
// state, the same clears, copies and uploads, with no engine between them.
// The counters give the frame's CPU time up to glFinish, the whole frame
// with glFinish, the bare loop's time and the ratio of the two (the goal:
// within 1.25 of the bare loop), what the replay leaves out, and the GL
// state calls of the frame against the replay's (which changes only what
// differs from the draw before: the frame's surplus is redundant). The whole
// atmosphere is on: the sun and the clouds with their light shafts, the
// moods, the war filter (a fixed grade), the "default" bloom set-up and the
// fog of war, whose worker sweeps on a thread of its own over the units the
// frame gathers; its CPU time per frame is counted.
// The harbor's forests stand in the world with their ground shadows.
// The sun's occlusion query results that waited out their 200 ms are
// counted too (the goal: none). The map's water is drawn with its
// reflection, and a tideRunner circles on the lake with its wake; the clock
// steps a thirtieth of a second a frame. The argument: 0 no shadows, 1 every
// unit casting hard stencil shadows, 2 soft ones through the post effects'
// blur.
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
#include "bench_GlFrameTrace.h"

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
		bool myStencilFlag = false; // the stencil test was on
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

	// Records the GL work of the back end while a frame is measured: the
	// back end's calls reach GL through the entry points below, which this
	// executable defines over the GL library's (the library's own are found
	// with RTLD_NEXT). Each draw is counted (its triangles and samples by
	// queries, its textures by its programs) and, with every clear, copy,
	// attachment change and upload, put in the frame's trace for the bare
	// loop to replay.
	class DrawRecorder
	{
	public:
		static inline DrawRecorder* ourActive = nullptr;

		// The recorder of this thread's calls, if one is on.
		static DrawRecorder* Active()
		{
			DrawRecorder* recorder = ourActive;
			return recorder && recorder->myTrace.IsRecording() && !recorder->myInsideFlag ? recorder : nullptr;
		}

		// Around one draw: its state, its triangles and samples counted by
		// queries (the samples only outside the frame's own occlusion
		// queries), its textures by the programs bound.
		template <typename Draw>
		void Record(BenchGlCommand&& aCommand, Draw aDraw)
		{
			myInsideFlag = true;
			aCommand.myState = myTrace.CaptureState();
			GLint occlusion = 0;
			glGetQueryiv(GL_SAMPLES_PASSED, GL_CURRENT_QUERY, &occlusion);
			GLuint queries[2] = {};
			glGenQueries(2, queries);
			glBeginQuery(GL_PRIMITIVES_GENERATED, queries[0]);
			if (occlusion == 0)
				glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
			aDraw();
			if (occlusion == 0)
				glEndQuery(GL_SAMPLES_PASSED);
			glEndQuery(GL_PRIMITIVES_GENERATED);
			DrawLoad load;
			GLuint64 value = 0;
			glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &value);
			load.myTriangles = value;
			value = 0;
			if (occlusion == 0)
				glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &value);
			load.mySamples = value;
			glDeleteQueries(2, queries);
			load.myTextures = PrivBoundTextures();
			load.myStencilFlag = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
			myDraws.push_back(load);
			myTrace.Add(std::move(aCommand));
			myInsideFlag = false;
		}
		// A clear or a copy: the state it runs under and its arguments.
		void RecordWithState(BenchGlCommand&& aCommand)
		{
			myInsideFlag = true;
			aCommand.myState = myTrace.CaptureState();
			myInsideFlag = false;
			myTrace.Add(std::move(aCommand));
		}
		// An upload or a framebuffer change: its arguments and bytes.
		void RecordPlain(BenchGlCommand&& aCommand) { myTrace.Add(std::move(aCommand)); }

		std::vector<DrawLoad> myDraws;
		BenchGlFrameTrace myTrace;
		bool myInsideFlag = false;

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

	// One frame drawn with its draws counted and its GL work recorded.
	struct FrameLoad
	{
		std::vector<DrawLoad> myDraws;
		s32 myTextures = 0;
		BenchGlFrameTrace myTrace;
	};

	// The GL state calls made on the counting thread while counting is on,
	// by entry point: the frame's against the replay's, which changes only
	// what differs from the draw before.
	struct StateCallCount
	{
		static inline bool ourOnFlag = false;
		static inline std::thread::id ourThread;
		static inline std::map<std::string, s64> ourCalls;

		static void Start()
		{
			ourCalls.clear();
			ourThread = std::this_thread::get_id();
			ourOnFlag = true;
		}
		static std::map<std::string, s64> Stop()
		{
			ourOnFlag = false;
			return ourCalls;
		}
		static void Count(const char* aName)
		{
			if (ourOnFlag && std::this_thread::get_id() == ourThread)
				++ourCalls[aName];
		}
	};

	std::unique_ptr<FrameLoad> MeasureFrame(HarborFrame& aFrame, std::map<std::string, s64>& aStateCallsOut)
	{
		auto load = std::make_unique<FrameLoad>();
		DrawRecorder recorder;
		DrawRecorder::ourActive = &recorder;
		StateCallCount::Start();
		aFrame.Draw();
		aStateCallsOut = StateCallCount::Stop();
		DrawRecorder::ourActive = nullptr;
		load->myDraws = std::move(recorder.myDraws);
		load->myTrace = std::move(recorder.myTrace);
		load->myTextures = CountTextures();
		return load;
	}

	// The back buffer's pixels (RGBA, 8 bits each).
	std::vector<u32> ReadPicture(GLuint aFramebuffer)
	{
		GLint read = 0;
		glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, aFramebuffer);
		std::vector<u32> pixels(size_t(theWidth) * size_t(theHeight));
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
		glReadPixels(0, 0, theWidth, theHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
		return pixels;
	}

	// A command of aKind with its first integers.
	BenchGlCommand MakeCommand(BenchGlCommand::Kind aKind, std::initializer_list<GLint> anInts)
	{
		BenchGlCommand command;
		command.myKind = aKind;
		std::copy(anInts.begin(), anInts.end(), command.myInts);
		return command;
	}

	template <typename Function>
	Function RealGl(const char* aName)
	{
		return reinterpret_cast<Function>(dlsym(RTLD_NEXT, aName));
	}
}

// The GL entry points of this executable the back end's frame work passes
// through to the GL library's, recorded while a frame is measured.
extern "C" void glDrawArrays(GLenum aMode, GLint aFirst, GLsizei aCount)
{
	static const auto real = RealGl<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::DRAW_ARRAYS, {GLint(aMode), aFirst, aCount});
		recorder->Record(std::move(command), [&] { real(aMode, aFirst, aCount); });
	}
	else
		real(aMode, aFirst, aCount);
}

extern "C" void glDrawElements(GLenum aMode, GLsizei aCount, GLenum aType, const void* anIndices)
{
	static const auto real = RealGl<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::DRAW_ELEMENTS, {GLint(aMode), aCount, GLint(aType),
			GLint(reinterpret_cast<intptr_t>(anIndices))});
		recorder->Record(std::move(command), [&] { real(aMode, aCount, aType, anIndices); });
	}
	else
		real(aMode, aCount, aType, anIndices);
}

namespace
{
	// The values a clear of aBuffer reads.
	s32 ClearValues(GLenum aBuffer) { return aBuffer == GL_COLOR ? 4 : 1; }
}

extern "C" void glClearBufferfv(GLenum aBuffer, GLint aDrawBuffer, const GLfloat* aValue)
{
	static const auto real = RealGl<void (*)(GLenum, GLint, const GLfloat*)>("glClearBufferfv");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::CLEAR_BUFFER_FV, {GLint(aBuffer), aDrawBuffer});
		std::memcpy(command.myFloats, aValue, size_t(ClearValues(aBuffer)) * sizeof(GLfloat));
		recorder->RecordWithState(std::move(command));
	}
	real(aBuffer, aDrawBuffer, aValue);
}

extern "C" void glClearNamedFramebufferfi(GLuint aFramebuffer, GLenum aBuffer, GLint aDrawBuffer, GLfloat aDepth,
	GLint aStencil)
{
	static const auto real = RealGl<void (*)(GLuint, GLenum, GLint, GLfloat, GLint)>("glClearNamedFramebufferfi");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::CLEAR_NAMED_FI, {GLint(aFramebuffer), GLint(aBuffer),
			aDrawBuffer, aStencil});
		command.myFloats[0] = aDepth;
		recorder->RecordWithState(std::move(command));
	}
	real(aFramebuffer, aBuffer, aDrawBuffer, aDepth, aStencil);
}

extern "C" void glClearNamedFramebufferfv(GLuint aFramebuffer, GLenum aBuffer, GLint aDrawBuffer, const GLfloat* aValue)
{
	static const auto real = RealGl<void (*)(GLuint, GLenum, GLint, const GLfloat*)>("glClearNamedFramebufferfv");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::CLEAR_NAMED_FV, {GLint(aFramebuffer), GLint(aBuffer),
			aDrawBuffer});
		std::memcpy(command.myFloats, aValue, size_t(ClearValues(aBuffer)) * sizeof(GLfloat));
		recorder->RecordWithState(std::move(command));
	}
	real(aFramebuffer, aBuffer, aDrawBuffer, aValue);
}

extern "C" void glClearNamedFramebufferiv(GLuint aFramebuffer, GLenum aBuffer, GLint aDrawBuffer, const GLint* aValue)
{
	static const auto real = RealGl<void (*)(GLuint, GLenum, GLint, const GLint*)>("glClearNamedFramebufferiv");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::CLEAR_NAMED_IV, {GLint(aFramebuffer), GLint(aBuffer),
			aDrawBuffer});
		std::memcpy(&command.myInts[3], aValue, size_t(ClearValues(aBuffer)) * sizeof(GLint));
		recorder->RecordWithState(std::move(command));
	}
	real(aFramebuffer, aBuffer, aDrawBuffer, aValue);
}

extern "C" void glBlitNamedFramebuffer(GLuint aRead, GLuint aDraw, GLint aX0, GLint aY0, GLint aX1, GLint aY1,
	GLint aDestX0, GLint aDestY0, GLint aDestX1, GLint aDestY1, GLbitfield aMask, GLenum aFilter)
{
	static const auto real = RealGl<void (*)(GLuint, GLuint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint,
		GLbitfield, GLenum)>("glBlitNamedFramebuffer");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::BLIT, {GLint(aRead), GLint(aDraw), aX0, aY0, aX1, aY1,
			aDestX0, aDestY0, aDestX1, aDestY1, GLint(aMask), GLint(aFilter)});
		recorder->RecordWithState(std::move(command));
	}
	real(aRead, aDraw, aX0, aY0, aX1, aY1, aDestX0, aDestY0, aDestX1, aDestY1, aMask, aFilter);
}

extern "C" void glCopyImageSubData(GLuint aSource, GLenum aSourceTarget, GLint aSourceLevel, GLint aSourceX,
	GLint aSourceY, GLint aSourceZ, GLuint aDestination, GLenum aDestinationTarget, GLint aDestinationLevel,
	GLint aDestinationX, GLint aDestinationY, GLint aDestinationZ, GLsizei aWidth, GLsizei aHeight, GLsizei aDepth)
{
	static const auto real = RealGl<void (*)(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint, GLenum, GLint, GLint,
		GLint, GLint, GLsizei, GLsizei, GLsizei)>("glCopyImageSubData");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::COPY_IMAGE, {GLint(aSource), GLint(aSourceTarget),
			aSourceLevel, aSourceX, aSourceY, aSourceZ, GLint(aDestination), GLint(aDestinationTarget),
			aDestinationLevel, aDestinationX, aDestinationY, aDestinationZ, aWidth, aHeight, aDepth});
		recorder->RecordPlain(std::move(command));
	}
	real(aSource, aSourceTarget, aSourceLevel, aSourceX, aSourceY, aSourceZ, aDestination, aDestinationTarget,
		aDestinationLevel, aDestinationX, aDestinationY, aDestinationZ, aWidth, aHeight, aDepth);
}

extern "C" void* glMapNamedBufferRange(GLuint aBuffer, GLintptr anOffset, GLsizeiptr aLength, GLbitfield anAccess)
{
	static const auto real = RealGl<void* (*)(GLuint, GLintptr, GLsizeiptr, GLbitfield)>("glMapNamedBufferRange");
	void* mapped = real(aBuffer, anOffset, aLength, anAccess);
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		if (mapped && (anAccess & GL_MAP_WRITE_BIT) && !(anAccess & GL_MAP_READ_BIT))
			recorder->myTrace.myOpenMaps.push_back({aBuffer, anOffset, aLength, anAccess});
	}
	return mapped;
}

extern "C" GLboolean glUnmapNamedBuffer(GLuint aBuffer)
{
	static const auto real = RealGl<GLboolean (*)(GLuint)>("glUnmapNamedBuffer");
	const GLboolean result = real(aBuffer);
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		auto& open = recorder->myTrace.myOpenMaps;
		for (size_t k = 0; k < open.size(); ++k)
			if (open[k].myBuffer == aBuffer)
			{
				// The bytes written, read back once the map is closed.
				BenchGlCommand command = MakeCommand(BenchGlCommand::MAP_WRITE, {GLint(aBuffer),
					GLint(open[k].myOffset), GLint(open[k].myLength), GLint(open[k].myAccess)});
				command.myBytes.resize(size_t(open[k].myLength));
				glGetNamedBufferSubData(aBuffer, open[k].myOffset, open[k].myLength, command.myBytes.data());
				recorder->RecordPlain(std::move(command));
				open.erase(open.begin() + std::ptrdiff_t(k));
				break;
			}
	}
	return result;
}

extern "C" void glNamedBufferSubData(GLuint aBuffer, GLintptr anOffset, GLsizeiptr aSize, const void* aData)
{
	static const auto real = RealGl<void (*)(GLuint, GLintptr, GLsizeiptr, const void*)>("glNamedBufferSubData");
	if (DrawRecorder* recorder = DrawRecorder::Active(); recorder && aData)
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::BUFFER_SUB_DATA, {GLint(aBuffer), GLint(anOffset)});
		const u8* bytes = static_cast<const u8*>(aData);
		command.myBytes.assign(bytes, bytes + aSize);
		recorder->RecordPlain(std::move(command));
	}
	real(aBuffer, anOffset, aSize, aData);
}

namespace
{
	// A texture upload's bytes into aCommand (false when they cannot be
	// sized: the upload is counted as left out).
	bool TakeUpload(DrawRecorder& aRecorder, BenchGlCommand& aCommand, const void* aPixels, size_t aBytes)
	{
		if (!aPixels || aBytes == 0)
		{
			++aRecorder.myTrace.myUnsizedUploads;
			return false;
		}
		const u8* bytes = static_cast<const u8*>(aPixels);
		aCommand.myBytes.assign(bytes, bytes + aBytes);
		return true;
	}
	GLint UnpackAlignment()
	{
		GLint alignment = 4;
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
		return alignment;
	}
}

extern "C" void glTextureSubImage2D(GLuint aTexture, GLint aLevel, GLint aX, GLint aY, GLsizei aWidth, GLsizei aHeight,
	GLenum aFormat, GLenum aType, const void* aPixels)
{
	static const auto real = RealGl<void (*)(GLuint, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)>(
		"glTextureSubImage2D");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::TEXTURE_SUB_IMAGE_2D, {GLint(aTexture), aLevel, aX, aY,
			aWidth, aHeight, GLint(aFormat), GLint(aType), 0, UnpackAlignment()});
		if (TakeUpload(*recorder, command, aPixels, BenchUploadBytes(aFormat, aType, aWidth, aHeight, 1)))
			recorder->RecordPlain(std::move(command));
	}
	real(aTexture, aLevel, aX, aY, aWidth, aHeight, aFormat, aType, aPixels);
}

extern "C" void glTextureSubImage3D(GLuint aTexture, GLint aLevel, GLint aX, GLint aY, GLint aZ, GLsizei aWidth,
	GLsizei aHeight, GLsizei aDepth, GLenum aFormat, GLenum aType, const void* aPixels)
{
	static const auto real = RealGl<void (*)(GLuint, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum,
		GLenum, const void*)>("glTextureSubImage3D");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::TEXTURE_SUB_IMAGE_3D, {GLint(aTexture), aLevel, aX, aY,
			aZ, aWidth, aHeight, aDepth, GLint(aFormat), GLint(aType), 0, UnpackAlignment()});
		if (TakeUpload(*recorder, command, aPixels, BenchUploadBytes(aFormat, aType, aWidth, aHeight, aDepth)))
			recorder->RecordPlain(std::move(command));
	}
	real(aTexture, aLevel, aX, aY, aZ, aWidth, aHeight, aDepth, aFormat, aType, aPixels);
}

extern "C" void glCompressedTextureSubImage2D(GLuint aTexture, GLint aLevel, GLint aX, GLint aY, GLsizei aWidth,
	GLsizei aHeight, GLenum aFormat, GLsizei aBytes, const void* aData)
{
	static const auto real = RealGl<void (*)(GLuint, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLsizei,
		const void*)>("glCompressedTextureSubImage2D");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::COMPRESSED_SUB_IMAGE_2D, {GLint(aTexture), aLevel, aX, aY,
			aWidth, aHeight, GLint(aFormat)});
		if (TakeUpload(*recorder, command, aData, size_t(aBytes)))
			recorder->RecordPlain(std::move(command));
	}
	real(aTexture, aLevel, aX, aY, aWidth, aHeight, aFormat, aBytes, aData);
}

extern "C" void glCompressedTextureSubImage3D(GLuint aTexture, GLint aLevel, GLint aX, GLint aY, GLint aZ,
	GLsizei aWidth, GLsizei aHeight, GLsizei aDepth, GLenum aFormat, GLsizei aBytes, const void* aData)
{
	static const auto real = RealGl<void (*)(GLuint, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum,
		GLsizei, const void*)>("glCompressedTextureSubImage3D");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::COMPRESSED_SUB_IMAGE_3D, {GLint(aTexture), aLevel, aX, aY,
			aZ, aWidth, aHeight, aDepth, GLint(aFormat)});
		if (TakeUpload(*recorder, command, aData, size_t(aBytes)))
			recorder->RecordPlain(std::move(command));
	}
	real(aTexture, aLevel, aX, aY, aZ, aWidth, aHeight, aDepth, aFormat, aBytes, aData);
}

extern "C" void glNamedFramebufferTexture(GLuint aFramebuffer, GLenum anAttachment, GLuint aTexture, GLint aLevel)
{
	static const auto real = RealGl<void (*)(GLuint, GLenum, GLuint, GLint)>("glNamedFramebufferTexture");
	if (DrawRecorder* recorder = DrawRecorder::Active())
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::FRAMEBUFFER_TEXTURE, {GLint(aFramebuffer),
			GLint(anAttachment), GLint(aTexture), aLevel});
		recorder->RecordPlain(std::move(command));
	}
	real(aFramebuffer, anAttachment, aTexture, aLevel);
}

extern "C" void glNamedFramebufferDrawBuffers(GLuint aFramebuffer, GLsizei aCount, const GLenum* aBuffers)
{
	static const auto real = RealGl<void (*)(GLuint, GLsizei, const GLenum*)>("glNamedFramebufferDrawBuffers");
	if (DrawRecorder* recorder = DrawRecorder::Active(); recorder && aCount <= 16)
	{
		BenchGlCommand command = MakeCommand(BenchGlCommand::FRAMEBUFFER_DRAW_BUFFERS, {GLint(aFramebuffer), aCount});
		for (GLsizei k = 0; k < aCount; ++k)
			command.myInts[2 + k] = GLint(aBuffers[k]);
		recorder->RecordPlain(std::move(command));
	}
	real(aFramebuffer, aCount, aBuffers);
}

// The state entry points, counted.
#define BENCH_COUNTED_GL(aName, aParameters, anArguments)                                 \
	extern "C" void aName aParameters                                                       \
	{                                                                                       \
		static const auto real = RealGl<void(*) aParameters>(#aName);                        \
		StateCallCount::Count(#aName);                                                      \
		real anArguments;                                                                   \
	}
BENCH_COUNTED_GL(glUseProgramStages, (GLuint aPipeline, GLbitfield aStages, GLuint aProgram), (aPipeline, aStages, aProgram))
BENCH_COUNTED_GL(glBindTextures, (GLuint aFirst, GLsizei aCount, const GLuint* aNames), (aFirst, aCount, aNames))
BENCH_COUNTED_GL(glBindSamplers, (GLuint aFirst, GLsizei aCount, const GLuint* aNames), (aFirst, aCount, aNames))
BENCH_COUNTED_GL(glVertexArrayVertexBuffers,
	(GLuint anArray, GLuint aFirst, GLsizei aCount, const GLuint* aBuffers, const GLintptr* anOffsets, const GLsizei* aStrides),
	(anArray, aFirst, aCount, aBuffers, anOffsets, aStrides))
BENCH_COUNTED_GL(glVertexArrayElementBuffer, (GLuint anArray, GLuint aBuffer), (anArray, aBuffer))
BENCH_COUNTED_GL(glBindBufferRange, (GLenum aTarget, GLuint anIndex, GLuint aBuffer, GLintptr anOffset, GLsizeiptr aSize),
	(aTarget, anIndex, aBuffer, anOffset, aSize))
BENCH_COUNTED_GL(glBindFramebuffer, (GLenum aTarget, GLuint aFramebuffer), (aTarget, aFramebuffer))
BENCH_COUNTED_GL(glEnable, (GLenum aCap), (aCap))
BENCH_COUNTED_GL(glDisable, (GLenum aCap), (aCap))
BENCH_COUNTED_GL(glEnablei, (GLenum aCap, GLuint anIndex), (aCap, anIndex))
BENCH_COUNTED_GL(glDisablei, (GLenum aCap, GLuint anIndex), (aCap, anIndex))
BENCH_COUNTED_GL(glColorMaski, (GLuint anIndex, GLboolean aRed, GLboolean aGreen, GLboolean aBlue, GLboolean anAlpha),
	(anIndex, aRed, aGreen, aBlue, anAlpha))
BENCH_COUNTED_GL(glBlendFuncSeparate, (GLenum aSource, GLenum aDestination, GLenum aSourceAlpha, GLenum aDestinationAlpha),
	(aSource, aDestination, aSourceAlpha, aDestinationAlpha))
BENCH_COUNTED_GL(glDepthFunc, (GLenum aFunction), (aFunction))
BENCH_COUNTED_GL(glDepthMask, (GLboolean aFlag), (aFlag))
BENCH_COUNTED_GL(glStencilFuncSeparate, (GLenum aFace, GLenum aFunction, GLint aReference, GLuint aMask),
	(aFace, aFunction, aReference, aMask))
BENCH_COUNTED_GL(glStencilOpSeparate, (GLenum aFace, GLenum aFail, GLenum aDepthFail, GLenum aPass),
	(aFace, aFail, aDepthFail, aPass))
BENCH_COUNTED_GL(glPolygonOffset, (GLfloat aFactor, GLfloat aUnits), (aFactor, aUnits))
BENCH_COUNTED_GL(glViewport, (GLint anX, GLint aY, GLsizei aWidth, GLsizei aHeight), (anX, aY, aWidth, aHeight))
BENCH_COUNTED_GL(glScissor, (GLint anX, GLint aY, GLsizei aWidth, GLsizei aHeight), (anX, aY, aWidth, aHeight))
#undef BENCH_COUNTED_GL

extern "C" void glBeginQuery(GLenum aTarget, GLuint aQuery)
{
	static const auto real = RealGl<void (*)(GLenum, GLuint)>("glBeginQuery");
	if (DrawRecorder* recorder = DrawRecorder::Active())
		++recorder->myTrace.myQueries;
	real(aTarget, aQuery);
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
	// Two frames to settle the caches and the shaders, then the frame whose
	// GL work the bare loop replays.
	frame.Draw();
	frame.Draw();
	glFinish();
	std::map<std::string, s64> frameStateCalls;
	const std::unique_ptr<FrameLoad> measured = MeasureFrame(frame, frameStateCalls);
	const FrameLoad& load = *measured;
	glFinish();
	// The measured frame's picture, to hold the replay's against.
	const GLuint backBuffer = frame.GetDevice()->myBackBufferFramebuffer;
	const std::vector<u32> framePicture = ReadPicture(backBuffer);
	while (glGetError() != GL_NO_ERROR)
	{
	}
	BenchGlReplay bare(load.myTrace);
	// Once outside the timing: the replay's own shader variants settle, and
	// its picture and errors are checked.
	bare.SaveState();
	// (A picture the replay must draw over: a drawn one shows no magenta.)
	const GLfloat magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
	glClearNamedFramebufferfv(backBuffer, GL_COLOR, 0, magenta);
	StateCallCount::Start();
	bare.Replay();
	const std::map<std::string, s64> bareStateCalls = StateCallCount::Stop();
	s32 replayErrors = 0;
	while (glGetError() != GL_NO_ERROR)
		++replayErrors;
	glFinish();
	const std::vector<u32> replayPicture = ReadPicture(backBuffer);
	bare.RestoreState();
	s64 differingPixels = 0;
	for (size_t p = 0; p < framePicture.size() && p < replayPicture.size(); ++p)
		differingPixels += framePicture[p] != replayPicture[p] ? 1 : 0;

	double cpuTotal = 0.0;
	double frameTotal = 0.0;
	double bareTotal = 0.0;
	s64 frames = 0;
	const double fogStart = frame.FogWorkerMilliseconds();
	const u64 sweepsStart = frame.FogSweeps();
	const double hudStart = frame.HudMilliseconds();
	const double inputStart = frame.InputMilliseconds();
	double threadTotal = 0.0;
	double bareThreadTotal = 0.0;
	for (auto _ : aState)
	{
		auto start = std::chrono::steady_clock::now();
		const double threadStart = ThreadMilliseconds();
		frame.Draw();
		threadTotal += ThreadMilliseconds() - threadStart;
		cpuTotal += BenchMilliseconds(start);
		glFinish();
		frameTotal += BenchMilliseconds(start);

		// The GL state the back end keeps a shadow of goes back after the
		// replay, outside its time.
		bare.SaveState();
		start = std::chrono::steady_clock::now();
		const double bareThreadStart = ThreadMilliseconds();
		bare.Replay();
		bareThreadTotal += ThreadMilliseconds() - bareThreadStart;
		glFinish();
		bareTotal += BenchMilliseconds(start);
		bare.RestoreState();
		++frames;
	}
	aState.counters["frame_cpu_ms"] = cpuTotal / double(frames);
	// The calling thread's CPU time in the frame (the rest of frame_ms is
	// the GL's rasterizer threads).
	aState.counters["frame_thread_ms"] = threadTotal / double(frames);
	aState.counters["frame_ms"] = frameTotal / double(frames);
	aState.counters["bare_ms"] = bareTotal / double(frames);
	// The bare loop's calling thread up to glFinish: the GL calls alone.
	aState.counters["bare_thread_ms"] = bareThreadTotal / double(frames);
	// What the replay leaves out: the frame's occlusion queries (their draws
	// are replayed) and texture uploads it could not size.
	// The replay's picture against the frame's (the pixels that differ) and
	// the GL errors it raised: both 0 when it is the frame's work.
	aState.counters["replay_differing_pixels"] = double(differingPixels);
	aState.counters["replay_gl_errors"] = double(replayErrors);
	// The GL state calls of the frame and of the replay, and by entry point
	// where they differ (frame / replay).
	s64 frameCalls = 0;
	s64 bareCalls = 0;
	std::string callsText;
	std::map<std::string, std::pair<s64, s64>> calls;
	for (const auto& [name, count] : frameStateCalls)
		calls[name].first = count;
	for (const auto& [name, count] : bareStateCalls)
		calls[name].second = count;
	for (const auto& [name, counts] : calls)
	{
		frameCalls += counts.first;
		bareCalls += counts.second;
		if (counts.first != counts.second)
			callsText += " " + name + " " + std::to_string(counts.first) + "/" + std::to_string(counts.second);
	}
	aState.counters["frame_state_calls"] = double(frameCalls);
	aState.counters["bare_state_calls"] = double(bareCalls);
	std::printf("Mode %lld GL state calls, frame/replay:%s\n", static_cast<long long>(aState.range(0)), callsText.c_str());
	std::fflush(stdout);
	aState.counters["queries_left_out"] = double(load.myTrace.myQueries);
	aState.counters["uploads_left_out"] = double(load.myTrace.myUnsizedUploads);
	// The frame's copies, its buffer writes and texture uploads and their
	// bytes.
	u64 uploadBytes = 0;
	s64 copies = 0;
	s64 bufferWrites = 0;
	s64 textureUploads = 0;
	for (const BenchGlCommand& command : load.myTrace.myCommands)
	{
		uploadBytes += command.myBytes.size();
		const BenchGlCommand::Kind kind = command.myKind;
		copies += kind == BenchGlCommand::BLIT || kind == BenchGlCommand::COPY_IMAGE ? 1 : 0;
		bufferWrites += kind == BenchGlCommand::MAP_WRITE || kind == BenchGlCommand::BUFFER_SUB_DATA ? 1 : 0;
		textureUploads += kind >= BenchGlCommand::TEXTURE_SUB_IMAGE_2D && kind <= BenchGlCommand::COMPRESSED_SUB_IMAGE_3D;
	}
	aState.counters["upload_bytes"] = double(uploadBytes);
	aState.counters["copies"] = double(copies);
	aState.counters["buffer_writes"] = double(bufferWrites);
	aState.counters["texture_uploads"] = double(textureUploads);
	aState.counters["gl_states"] = double(load.myTrace.myStates.size());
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
	for (const DrawLoad& draw : load.myDraws)
		stencilDraws += draw.myStencilFlag ? 1 : 0;
	aState.counters["stencil_draws"] = double(stencilDraws);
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
