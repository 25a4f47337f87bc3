// PL_FrontEndScreens_StandIn: the front-end screen handlers (menus, loading
// screen, credits, overlay, script-debug screen) until the front-end screens
// exist. It shows nothing: a GUI it is asked to show is remembered (tests
// read it), the credits are never shown, the loading screen completes at
// once.
//
// Threads: the main thread.
#pragma once

#include "QC_Hash.h"
#include "QC_Types.h"
#include "QG_Event.h"
#include "QG_Manager.h"

#include <string>
#include <vector>

class Ice;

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
	bool LoadingComplete(bool aNoClickFlag, s32 aValue)
	{
		myLoadingCompletions.push_back({aNoClickFlag, aValue});
		return !myRefuseLoadingCompleteFlag;
	}

	std::string myShownGui;
	std::string myShownSubScreen;

	// The script-debug display ("pythondebugtoggle"): switched on it
	// activates the GUI "PythonDebug", switched off it deactivates it.
	void TogglePythonDebug()
	{
		myPythonDebugFlag = !myPythonDebugFlag;
		if (!myGuiManager)
			return;
		const s32 guiId = s32(QC_HashString("PythonDebug"));
		if (myPythonDebugFlag)
			myGuiManager->ActivateGui(guiId, QG_Event::NoGuiId());
		else
			myGuiManager->DeactivateGui(guiId);
	}
	bool IsPythonDebugShown() const { return myPythonDebugFlag; }
	// The GUI manager the screens were made on (may be null).
	QG_Manager* GetGuiManager() const { return myGuiManager; }

	// The loading screen's completions (no-click flag, value), and a refusal
	// as the real screen gives when the player's GUIs cannot start (tests).
	struct LoadingCompletion
	{
		bool myNoClickFlag;
		s32 myValue;
	};
	std::vector<LoadingCompletion> myLoadingCompletions;
	bool myRefuseLoadingCompleteFlag = false;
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
	bool myPythonDebugFlag = false;
	const Ice* myGameText = nullptr;
};
