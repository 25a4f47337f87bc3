// PL_FrontEndOverlay_StandIn: the front-end operations that are not built
// yet: the laptop overlay, the credits screen and the script-debug screen.
// The credits are never shown and the overlay does nothing; the script-debug
// display switches the GUI "PythonDebug" on and off.
//
// Threads: the main thread.
#pragma once

#include "QC_Hash.h"
#include "QC_Types.h"
#include "QG_Event.h"
#include "QG_Manager.h"

class PL_FrontEndOverlay_StandIn
{
public:
	explicit PL_FrontEndOverlay_StandIn(QG_Manager* aGuiManager) : myGuiManager(aGuiManager) {}

	bool IsCreditsShown() const { return false; }
	void DrawCredits() {}
	// The overlay's clock and battery level.
	void UpdateOverlay() {}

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

private:
	QG_Manager* myGuiManager;
	bool myPythonDebugFlag = false;
};
