// The in-world markers and the information box drawn on GL (headless,
// llvmpipe) over the harbor, paused (the frame clock stands still): the
// selection's range rings with a force attack's smallest area beside them;
// the playfield border half faded in at the map's corner with a forest's
// border near the pointer; the line of fire of a squad beside the harbor
// office, cut by the buildings and the ground of the collision world; the
// information box over a unit icon and over the palette's stop button with
// the key bound to it. One set-up (the harbor's match data and its GL world)
// for all pictures. With TVN_GOLDEN_FOLDER set the frames go there for
// check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_HudInput.h"
#include "PLP_HudScreensGlSupport.h"
#include "PLP_RecordPointer.h"
#include "PLP_TangibleTestSupport.h"
#include "TVNP_InformationBoxHandler.h"

#include "FakeInputSource.h"
#include "Ice.h"
#include "PL3D_Primitives.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DataDirectory.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Ground.h"

#include <memory>

namespace
{
	class PLP_HudMarkersGlTest : public PLP_TangibleTest
	{
	protected:
		void SetUp() override
		{
			PLP_TangibleTest::SetUp();
			if (HasFatalFailure())
				return;
			PLCO_MissionInfo& mission = myBuilder->GetMission();
			PLCO_MissionInfo::SetCurrent(&mission);
			const char* failed = CreateGlWorld(myOptions, myHome, mission, "tvn", true);
			ASSERT_EQ(failed, nullptr) << failed << "\n" << myLog.Joined();
			myRender = PL3D_Render::GetInstance();
			// The collision world of the line of fire: the ground, the water
			// and the harbor's buildings.
			const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
			myObjects = std::make_unique<TVNP_GameObjectContainer>(TVNP_GameObjectContainer::ourWorldMin,
				TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax, TVNP_GameObjectContainer::ourWorldMax);
			myObjects->InitGroundAndWater(Ice::GetMember(root, "myMaterials", Ice::FAIL_SILENT), *PLCO_Map::GetInstance(), &mission);
			myTypes.reset(TVNO_BuildingTypeSet::Create(&mission, root));
			ASSERT_NE(myTypes, nullptr);
			myBuildings = std::make_unique<PLP_BuildingContainer>(myObjects.get(), nullptr, nullptr, mission);
			ASSERT_TRUE(myBuildings->Init(*myTypes));
			// Paused: no time passes between the frames.
			QI_Time::ourCurrentTime = 50.0f;
			QI_Time::ourElapsedTime = 0.00001f;
			myForest.assign(512 * 512, 0);
		}
		void TearDown() override
		{
			myUI.reset();
			myBox.reset();
			myScreens.Release();
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			// The units' models and the buildings go before the world.
			if (myTable)
				myTable->DeleteAllUnits();
			myBuildings.reset();
			myTypes.reset();
			myObjects.reset();
			QG_GuiDrawer::Destroy();
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			QI_Time::ourCurrentTime = 0.0f;
			PLP_TangibleTest::TearDown();
		}
		// The in-world interface over the fixture's pointer, selection and
		// units, drawing through the renderer's ground lines and rings and
		// tracing through the collision world, as the UI handler links it.
		void MakeInterface()
		{
			myUI.reset();
			PLP_TangibleUI::Links links = MakeLinks();
			links.myDrawGroundLine = [this](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, f32 aWidth, u32 aColor,
										 QR_SurfaceInstance* aSurface) { myRender->DrawGroundLine(aFrom, aTo, aWidth, aColor, aSurface, false); };
			links.myDrawGroundRing = [this](const QC_Vector3f& aCentre, f32 aRadius, f32 aWidth, u32 aColor, QR_SurfaceInstance* aSurface) {
				myRender->DrawGroundRing(aCentre, aRadius, aWidth, aColor, aSurface);
			};
			links.myForestCell = [this](s32 aColumn, s32 aRow) { return myForest[size_t(aRow) * 512 + size_t(aColumn)]; };
			links.myTerrainHeight = [](f32 anX, f32 aZ) { return PL3D_Primitives::TerrainHeight(anX, aZ); };
			links.myWaterLevel = PLCO_Map::GetInstance()->GetWaterLevel();
			links.myTraceSegment = [this](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, u32 aFlags, const PLP_Unit*,
									   QC_Vector3f& aHitOut) {
				QC_Vector3f normal;
				TVNP_GameObject* object = nullptr;
				u32 material = 0;
				if (!myObjects->FindClosestHit(aFrom, aTo, aHitOut, normal, object, material, aFlags, nullptr))
					return s32(PLP_TangibleUI::TRACE_NONE);
				return object == myObjects->GetGround() ? s32(PLP_TangibleUI::TRACE_GROUND) : s32(PLP_TangibleUI::TRACE_OBJECT);
			};
			const s32* area = PLCO_Map::GetInstance()->GetPlayableArea();
			for (s32 i = 0; i < 4; ++i)
				links.myPlayfield[i] = f32(area[i]) * 3.0f;
			myUI = PLP_TangibleUI::Create(links, nullptr, PLCO_DataDirectory::GetInstance()->GetDataRoot(), "group.nif",
				"building.nif", 20.0f);
			ASSERT_NE(myUI, nullptr);
		}
		// One frame of the renderer owner, read back; with aGoldenName also
		// saved for the golden check.
		std::vector<u32> DrawFrame(const char* aGoldenName = nullptr)
		{
			return PL3D_RenderFrameTest::DrawFrameOf(*myRender, aGoldenName, myLog);
		}
		QC_Vector3f Ground(f32 anX, f32 aZ) const { return QC_Vector3f(anX, PL3D_Primitives::TerrainHeight(anX, aZ), aZ); }

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		PL3D_Render* myRender = nullptr;
		std::unique_ptr<TVNP_GameObjectContainer> myObjects;
		std::unique_ptr<TVNO_BuildingTypeSet> myTypes;
		std::unique_ptr<PLP_BuildingContainer> myBuildings;
		std::vector<u8> myForest;
		FakeInputSource mySource;
		PLCO_ControllerOptions myControls;
		PLP_RecordPointer myPointer;
		PLP_HudScreensGl myScreens;
		std::unique_ptr<TVNP_InformationBoxHandler> myBox;
	};
}

TEST_F(PLP_HudMarkersGlTest, TheMarkersAndTheInformationBoxDrawOverTheHarbor)
{
	ASSERT_NO_FATAL_FAILURE(MakeInterface());
	// Nothing asked for: the frame without markers.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), { 700.0f, 140.0f, 620.0f }, 0.0f, 0.85f);
	const std::vector<u32> bare = DrawFrame();

	// The range rings (10 and 45 units) around the selection, fully grown.
	mySelection.myCentre = Ground(700.0f, 740.0f);
	mySelection.myMinRange = 10.0f;
	mySelection.myMaxRange = 45.0f;
	(void)myUI->Update();
	myUI->ShowRangeRings();
	QI_Time::ourCurrentTime = 60.0f;
	myUI->Draw();
	const std::vector<u32> rings = DrawFrame("hud_markers_rings");
	EXPECT_NE(rings, bare) << "the rings drew nothing";
	// The first drawing registered the selection box's console variables.
	ASSERT_NE(QR_Console::ourConsole, nullptr);
	EXPECT_NE(QR_Console::ourConsole->FindVariable("SelectionBox.FrameAlpha"), nullptr);
	EXPECT_NE(QR_Console::ourConsole->FindVariable("SelectionBox.ContentAlpha"), nullptr);

	// The smallest attack area (2.5) seen from close by.
	(void)myUI->Update();
	myUI->ShowAttackArea(Ground(700.0f, 740.0f), 2.5f);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), { 700.0f, Ground(700.0f, 730.0f).y + 14.0f, 730.0f }, 0.0f, 0.95f);
	myUI->Draw();
	(void)DrawFrame("hud_markers_attack_area");

	// The playfield border halfway through its fade-in at the playable
	// area's north east corner, and the border of a forest block near the
	// pointer.
	(void)myUI->Update();
	const s32* area = PLCO_Map::GetInstance()->GetPlayableArea();
	const f32 x1 = f32(area[2]) * 3.0f;
	const f32 z1 = f32(area[3]) * 3.0f;
	PL3D_Render::PlaceCamera(myRender->GetCamera(), { x1 - 75.0f, 70.0f, z1 - 85.0f }, 0.785f, 0.7f);
	for (s32 r = 0; r < 512; ++r)
		for (s32 c = 0; c < 512; ++c)
			if (f32(c) * 3.0f >= x1 - 40.0f && f32(r) * 3.0f >= z1 - 90.0f && f32(r) * 3.0f < z1 - 40.0f)
				myForest[size_t(r) * 512 + size_t(c)] = 200;
	myUI->RaisePlayfieldBorder();
	QI_Time::ourCurrentTime = 60.0f + 0.5f * myUI->myPlayfieldBorder.myTime;
	myUI->Draw();
	myUI->DrawForestBorder(Ground(x1 - 50.0f, z1 - 45.0f));
	const std::vector<u32> border = DrawFrame("hud_markers_border_forest");
	EXPECT_NE(border, bare);

	// The line of fire of the one selected squad south of the harbor
	// office, cut short by the buildings in its way.
	ASSERT_NO_FATAL_FAILURE(MakeInterface());
	PLP_Building* office = myBuildings->FindBuilding(s32(QC_HashString("harborOffice")));
	ASSERT_NE(office, nullptr);
	const QC_Vector3f at = *office->GetPosition();
	PLP_Unit* rifles = Place(1, "pierRifles", at.x, at.z - 20.0f, 3);
	ASSERT_NE(rifles, nullptr);
	rifles->myPosition.y = Ground(at.x, at.z - 20.0f).y;
	mySelection.mySquads = { 3 };
	myHeld = { "SHOW_ALL_HEALTH_MARKERS" };
	PL3D_Render::PlaceCamera(myRender->GetCamera(), { at.x, rifles->myPosition.y + 80.0f, at.z - 85.0f }, 0.0f, 0.85f);
	myUI->Draw();
	const size_t points = myUI->GetLineOfFirePolyline().size() / 3;
	EXPECT_GT(points, 36u) << "the buildings cut the ring nowhere";
	(void)DrawFrame("hud_markers_line_of_fire");
	myHeld.clear();
	myUI.reset();

	// The information box over the HUD.
	QI_InputDInput::SetSource(&mySource);
	mySource.AddKeyboard();
	ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
	myControls.ResetToDefaults();
	const PLCO_ControllerOptions::Action* stop = myControls.FindAction("STOP_UNITS");
	ASSERT_NE(stop, nullptr);
	(void)myControls.SetMapping(stop->myId, false, 0, 0x1F, PLCO_ControllerOptions::KIND_BUTTON_DOWN);
	ASSERT_NO_FATAL_FAILURE(myScreens.Make(&myPointer)) << myLog.Joined();
	QG_Manager* manager = myScreens.myManager.get();
	const Ice* player = myScreens.myPlayerData;
	myBox.reset(TVNP_InformationBoxHandler::Create(manager, player, nullptr, &myPointer));
	myBox->SetKeyBindings(&myControls);
	ASSERT_TRUE(manager->ActivateGui(s32(QC_HashString("Combat")), 0)) << myLog.Joined();
	ASSERT_TRUE(manager->FindActiveGui(s32(QC_HashString("InformationBox"))));
	ASSERT_TRUE(myScreens.myCombat->Update());
	ASSERT_TRUE(myScreens.myPalette->Update());

	// Over a unit icon: the unit bar's record of a garrisoned squad holding
	// fire.
	myPointer.myInfo.SetRich(u"Pier Rifles", u"Riflemen of the pier: good in buildings and in the forest.", "",
		u"Right click: the camera looks at the unit.", u"In a building", u"Holding fire", "");
	ASSERT_TRUE(myBox->Update());
	manager->Draw();
	const std::vector<u32> unit = DrawFrame("hud_infobox_unit");

	// Over the palette's stop button: its entry and the key bound to stop.
	PLP_HudInformationBox(&myPointer, player, "myInformationBoxes.myPaletteStop");
	ASSERT_TRUE(myBox->Update());
	const QG_TextLabel* shortcut = dynamic_cast<QG_TextLabel*>(
		manager->GetGuiById(s32(QC_HashString("InformationBox")))->GetBaseWidget("myTextLabel_Shortcut", true));
	ASSERT_NE(shortcut, nullptr);
	EXPECT_EQ(std::u16string(shortcut->GetText()), u"S");
	manager->Draw();
	const std::vector<u32> palette = DrawFrame("hud_infobox_palette");
	EXPECT_NE(palette, unit);

	// A headline of three lines moves what lies below it down by two
	// thirds of the label's height (the skin's font wraps it).
	QG_Gui* gui = manager->GetGuiById(s32(QC_HashString("InformationBox")));
	const auto y = [gui](const char* aName) { return gui->GetBaseWidget(aName, true)->myY; };
	myPointer.myInfo.SetTexts(u"Short", u"Text.", "");
	ASSERT_TRUE(myBox->Update());
	const f32 gap = y("myTextLabel_Description") - y("myTextLabel_Headline");
	myPointer.myInfo.SetTexts(u"A headline long enough to wrap over three lines of the box", u"Text.", "");
	ASSERT_TRUE(myBox->Update());
	QG_TextLabel* headline = dynamic_cast<QG_TextLabel*>(gui->GetBaseWidget("myTextLabel_Headline", true));
	ASSERT_NE(headline, nullptr);
	ASSERT_EQ(headline->GetTextHeight(nullptr), 3);
	EXPECT_NEAR(y("myTextLabel_Description") - y("myTextLabel_Headline"), gap + headline->myHeight * 2.0f / 3.0f, 1e-5f);
}
