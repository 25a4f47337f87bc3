// PL_ScreenSwitch: the front end's two-level screen switch. A main screen
// (the menu column: "Menu_Main", "Menu_Multiplayer", "Menu_Options") with an
// optional sub screen beside it, both drawn over the background screen
// "Menu_Background" except while the main menu itself is shown. Requests for
// "Menu_Singleplayer" change nothing. A request for a menu takes down the
// loading screen ("Loading") and the join's "Connecting" first.
//
// The screen set (PL_GlobalGui) is the one switch; handlers reach it through
// PL_FrontEndContext::mySwitch. The recorded main and sub screen are the
// switch's only state: a GUI closed by other means stays recorded, and the
// next request for it shows it again. Main thread only.
#pragma once

#include "QC_Types.h"

class QG_Manager;

class PL_ScreenSwitch
{
public:
	explicit PL_ScreenSwitch(QG_Manager* aManager) : myManager(aManager) {}
	virtual ~PL_ScreenSwitch() = default;
	PL_ScreenSwitch(const PL_ScreenSwitch&) = delete;
	PL_ScreenSwitch& operator=(const PL_ScreenSwitch&) = delete;

	// Shows aMainGuiName with aSubGuiName beside it (either may be empty or
	// null for none). Without a manager nothing happens.
	void SwitchGui(const char* aMainGuiName, const char* aSubGuiName);

	s32 GetCurrentMainGuiId() const { return myCurrentMainGuiId; }
	s32 GetCurrentSubGuiId() const { return myCurrentSubGuiId; }
	// The screen that was shown beside the menu when the current one
	// replaced it (ourNoGuiId when none was shown).
	s32 GetOpenedFromSubGuiId() const { return myOpenedFromSubGuiId; }

	// The id of no GUI: the hash of the empty name.
	static constexpr s32 ourNoGuiId = 1;

protected:
	QG_Manager* myManager;
	s32 myCurrentMainGuiId = ourNoGuiId;
	s32 myCurrentSubGuiId = ourNoGuiId;
	s32 myOpenedFromSubGuiId = ourNoGuiId;
};
