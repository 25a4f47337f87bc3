// PL_FrontEndScreens_StandIn: the front-end screen handlers (menus, loading
// screen, credits, overlay, script-debug screen) until the front-end screens
// exist. It shows nothing: a GUI it is asked to show is remembered (tests
// read it), the credits are never shown, the loading screen completes at
// once.
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;
class QG_Manager;

class PL_FrontEndScreens_StandIn
{
public:
	// Never null but when allocation fails.
	static PL_FrontEndScreens_StandIn* Create(QG_Manager* aGuiManager, const char* aGuiName, const char* aSubScreenName)
	{
		auto* screens = new PL_FrontEndScreens_StandIn(aGuiManager);
		screens->ShowGui(aGuiName, aSubScreenName);
		return screens;
	}

	// Shows a GUI with a sub-screen ("Menu_Singleplayer" with
	// "Singleplayer_MyCampaign"); either may be empty.
	bool ShowGui(const char* aGuiName, const char* aSubScreenName)
	{
		myShownGui = aGuiName ? aGuiName : "";
		myShownSubScreen = aSubScreenName ? aSubScreenName : "";
		return true;
	}
	bool IsCreditsShown() const { return false; }
	void DrawCredits() {}
	// The overlay's clock and battery level.
	void UpdateOverlay() {}
	// The loading screen switches to its finished state.
	bool LoadingComplete(bool /*aNoClickFlag*/, s32 /*aValue*/) { return true; }

	std::string myShownGui;
	std::string myShownSubScreen;

	// Created by the application's global GUI with the game text its screens
	// read; a mod reload hands them the new one (SetGameText) before the old
	// one is freed.
	static PL_FrontEndScreens_StandIn* Create(QG_Manager* aGuiManager, const Ice* aGameText, const char* aGuiName,
		const char* aSubScreenName)
	{
		PL_FrontEndScreens_StandIn* screens = Create(aGuiManager, aGuiName, aSubScreenName);
		if (screens)
			screens->myGameText = aGameText;
		return screens;
	}
	void SetGameText(const Ice* aGameText) { myGameText = aGameText; }
	const Ice* GetGameText() const { return myGameText; }

private:
	explicit PL_FrontEndScreens_StandIn(QG_Manager* aGuiManager) : myGuiManager(aGuiManager) {}
	QG_Manager* myGuiManager;
	const Ice* myGameText = nullptr;
};
