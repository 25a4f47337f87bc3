// The HUD screens' tests: the demo's in-game GUIs ("gui/ingameslim.ice") on
// a real GUI manager, a UI handler without a view over a unit selection of
// the harbor's squads (PLP_SelectionTest), the harbor's buildings, and the
// events a screen is handed: a widget's id with the input flags.
#pragma once

#include "PLP_SelectionTestSupport.h"

#include "PLP_IngameGuiTestSupport.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_UIHandler.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_Widget.h"
#include "TVNO_PropTypeSet.h"

#include <gtest/gtest.h>

#include <memory>

class PLP_HudTest : public PLP_SelectionTest
{
protected:
	// The input flags of an event.
	static constexpr u32 ourLeftDown = QG_Event::FLAG_BUTTON_DOWN;
	static constexpr u32 ourRightHeld = QG_Event::FLAG_BUTTON_HELD << 1;
	static constexpr u32 ourPressed = QG_Event::FLAG_PRESS_TAKEN | QG_Event::FLAG_BUTTON_DOWN;

	void SetUp() override
	{
		PLP_SelectionTest::SetUp();
		if (HasFatalFailure())
			return;
		PLP_LoadIngameGuis(myRender, myFactory, myManager);
		if (HasFatalFailure())
			return;
		MakeHandler(nullptr);
	}
	// The UI handler, speaking for aPlayer (null: for nobody).
	void MakeHandler(PLCO_IPlayer* aPlayer)
	{
		myHandler.reset();
		PLP_UIHandler::Setup setup;
		setup.myGuiManager = myManager.get();
		setup.mySelection = mySelection.get();
		setup.myGame = &myGame;
		setup.myGamePlayer = aPlayer;
		setup.myTangibleData = Ice::GetMember(Root(), "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
		setup.myTextData = PlayerData();
		myHandler.reset(PLP_UIHandler::Create(setup));
		ASSERT_NE(myHandler, nullptr) << myLog.Joined();
	}
	void TearDown() override
	{
		myHandler.reset();
		PLP_ReleaseIngameGuis(myManager);
		myBuildings.reset();
		myBuildingTypes.reset();
		QI_Time::ourCurrentTime = 0.0f;
		PLP_SelectionTest::TearDown();
	}

	static const Ice* Root() { return PLCO_DataDirectory::GetInstance()->GetDataRoot(); }
	static const Ice* PlayerData() { return Ice::GetMember(Root(), "myPlayState.myPlayer", Ice::FAIL_SILENT); }
	static const Ice* PlayState() { return Ice::GetMember(Root(), "myPlayState", Ice::FAIL_SILENT); }

	bool Activate(const char* aGui) { return myManager->ActivateGui(s32(QC_HashString(aGui)), 0); }
	bool IsActive(const char* aGui) { return myManager->FindActiveGui(s32(QC_HashString(aGui))); }
	QG_Gui* Gui(const char* aGui) { return myManager->GetGuiById(s32(QC_HashString(aGui))); }
	QG_Widget* Widget(const char* aGui, const char* aWidget)
	{
		QG_Gui* gui = Gui(aGui);
		return gui ? gui->GetBaseWidget(aWidget, true) : nullptr;
	}
	// A copy of the GUI file's GUI aGui without the widget aWidget, loaded
	// in its place.
	void RemoveWidget(const char* aGui, const char* aWidget)
	{
		QG_Gui* gui = Gui(aGui);
		ASSERT_NE(gui, nullptr) << aGui;
		QG_Widget* widget = gui->GetBaseWidget(aWidget, true);
		ASSERT_NE(widget, nullptr) << aWidget;
		for (s32 i = 0; i < gui->myChildren.Count(); ++i)
			if (gui->myChildren[i] == widget)
			{
				(void)gui->myChildren.RemoveAtIndex(i);
				break;
			}
		delete widget;
	}
	// An event of aWidget of aGui with the flags.
	bool Send(QG_Handler& aScreen, const char* aGui, const char* aWidget, u32 someFlags)
	{
		QG_Widget* widget = Widget(aGui, aWidget);
		EXPECT_NE(widget, nullptr) << aWidget;
		QG_Event event(myManager.get(), nullptr);
		event.myWidgetId = widget ? widget->GetId() : 0;
		event.myFlags = someFlags;
		return aScreen.HandleEvent(event);
	}

	// The harbor's buildings; aBuilding garrisoned by a squad aSquad of two
	// rifles, the local player's or the other's.
	PLP_Building* Garrison(const char* aBuilding, u16 aFirstId, s32 aSquad, bool anOwnFlag)
	{
		if (!myBuildings)
		{
			myBuildingTypes.reset(TVNO_BuildingTypeSet::Create(&myBuilder->GetMission(), Root()));
			myBuildings = std::make_unique<PLP_BuildingContainer>(nullptr, nullptr, nullptr, myBuilder->GetMission());
			EXPECT_TRUE(myBuildingTypes && myBuildings->Init(*myBuildingTypes));
		}
		PLP_Building* building = myBuildings->FindBuilding(s32(QC_HashString(aBuilding)));
		EXPECT_NE(building, nullptr) << aBuilding;
		if (!building)
			return nullptr;
		const QC_Vector3f& at = *building->GetPosition();
		const u16 ids[] = { aFirstId, u16(aFirstId + 1) };
		for (u16 id : ids)
			EXPECT_NE(Make(id, "pierRifles", at, 0.0f, aSquad, anOwnFlag ? nullptr : myOther), nullptr);
		building->AddOccupants(ids, 2);
		return building;
	}

	QR_RecordingRender myRender;
	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	std::unique_ptr<PLP_UIHandler> myHandler;
	std::unique_ptr<TVNO_BuildingTypeSet> myBuildingTypes;
	std::unique_ptr<PLP_BuildingContainer> myBuildings;
};
