// The HUD's GL pictures' screens: the demo's in-game GUIs on a GUI manager
// with the view's widget kinds, the combat screen and the order palette over
// the player data (the palette's pointer aPointer; may be null).
#pragma once

#include "PLP_CombatGuiHandler.h"
#include "PLP_OrderPaletteHandler.h"
#include "PLP_ViewWidgets.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "QG_Factory.h"
#include "QG_Manager.h"

#include <gtest/gtest.h>

#include <memory>

struct PLP_HudScreensGl
{
	// Call in ASSERT_NO_FATAL_FAILURE.
	void Make(QG_Device* aPointer)
	{
		myFactory.RegisterDefaultKinds();
		PLP_RegisterViewWidgets(myFactory);
		myManager = std::make_unique<QG_Manager>(myFactory);
		ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false));
		const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
		myPlayerData = Ice::GetMember(root, "myPlayState.myPlayer", Ice::FAIL_SILENT);
		PLP_CombatGuiHandler::Setup setup;
		setup.myGuiManager = myManager.get();
		setup.myData = myPlayerData;
		myCombat.reset(PLP_CombatGuiHandler::Create(setup));
		myPalette.reset(PLP_OrderPaletteHandler::Create(myManager.get(), nullptr, myPlayerData, aPointer,
			Ice::GetMember(root, "myPlayState", Ice::FAIL_SILENT), nullptr));
		ASSERT_TRUE(myCombat && myPalette);
	}
	// The screens go before their manager.
	void Release()
	{
		myPalette.reset();
		myCombat.reset();
		myManager.reset();
	}

	QG_Factory myFactory;
	std::unique_ptr<QG_Manager> myManager;
	std::unique_ptr<PLP_CombatGuiHandler> myCombat;
	std::unique_ptr<PLP_OrderPaletteHandler> myPalette;
	const Ice* myPlayerData = nullptr;
};
