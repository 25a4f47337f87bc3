// A view's tests over the demo's in-game GUIs: the widget factory with the
// view's widgets, the harbor's unit types and unit states as the game loads
// them, the domination bar's fake models, the recording game and its calls.
// The fixture makes the GUI manager (MakeManager) and the view itself.
#pragma once

#include "PLP_PlayerViewTestSupport.h"

#include "PLP_BarModelFake.h"
#include "PLP_ViewWidgets.h"

#include "PLCO_RecordingGame.h"
#include "PLCO_UnitTypeSet.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "TVNO_StateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

class PLP_GuiViewTest : public PLP_PlayerViewTest
{
protected:
	void SetUp() override
	{
		PLP_PlayerViewTest::SetUp();
		PLP_BarModelFake::Install();
		if (HasFatalFailure())
			return;
		myFactory.RegisterDefaultKinds();
		PLP_RegisterViewWidgets(myFactory);
		myTypes = PLCO_UnitTypeSet::Create(const_cast<PLCO_MissionInfo*>(ourMission), nullptr, nullptr, true);
		ASSERT_NE(myTypes, nullptr) << myLog.Joined();
		// The units' states, as the game loads them.
		ASSERT_TRUE(TVNO_StateManager::Create(ourMission->GetUnitStatesFile())) << myLog.Joined();
	}
	void TearDown() override
	{
		myView.reset();
		TVNO_StateManager::Destroy();
		if (myTypes)
			PLCO_UnitTypeSet::Destroy(myTypes);
		myTypes = nullptr;
		myManager.reset();
		QG_DrawerModel::ourGetModel = nullptr;
		PLP_PlayerViewTest::TearDown();
	}
	// A fresh GUI manager with the demo's in-game GUIs.
	void MakeManager()
	{
		myView.reset();
		myManager = std::make_unique<QG_Manager>(myFactory);
		ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
	}
	size_t Count(const char* aCall) const { return size_t(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), aCall)); }

	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	PLCO_UnitTypeSet* myTypes = nullptr;
	PLCO_RecordingGame myGame{ false };
};
