// The options pages' fixture: the screen set over the demo data with live
// options, a display of the test's own and counted graphics and sound
// set-ups.
#pragma once

#include "PL_FrontEndTestSupport.h"

#include "PLCO_GameOptions.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"

#include <vector>

class PL_OptionsTest : public PL_FrontEndTest
{
protected:
	PL_GlobalGui& MakeOptionsScreens(const char* aSubGuiName)
	{
		FillContext(myContext);
		// A test may take the texts away.
		if (myNoGameTextFlag)
			myContext.myGameText = nullptr;
		myContext.myGameOptions = &myLive;
		myContext.mySetupGraphics = [this] {
			++myGraphicsSetups;
			return myGraphicsSetupFlag;
		};
		myContext.mySetupSound = [this] {
			++mySoundSetups;
			mySoundSetupOptions = myLive;
			return true;
		};
		myContext.mySaveProfile = [this] {
			++mySaves;
			return true;
		};
		myContext.myReadDisplay = [this](PL_FrontEndContext::DisplayInfo& anInfo) {
			anInfo = myDisplay;
			return true;
		};
		myContext.myOptionsTooHigh = [this](const PLCO_GameOptions&) { return myTooHighFlag; };
		myScreens.reset(PL_GlobalGui::Create(myContext, "Menu_Options", aSubGuiName));
		EXPECT_NE(nullptr, myScreens) << myLog.Joined();
		return *myScreens;
	}
	// One 1024 x 768 mode besides aModes, in use; plenty of memory.
	void SetUpDisplay(std::vector<PL_FrontEndContext::DisplayMode> aModes = {})
	{
		myDisplay.myModes = {{1024, 768, 32}};
		myDisplay.myModes.insert(myDisplay.myModes.end(), aModes.begin(), aModes.end());
		myDisplay.myMaxWidth = 4096;
		myDisplay.myMaxHeight = 4096;
		myDisplay.myBackBufferWidth = 1024;
		myDisplay.myBackBufferHeight = 768;
		myDisplay.myPhysicalMemory = 8ull << 30;
		myLive.myWidth = 1024;
		myLive.myHeight = 768;
	}
	void Activated(const char* aGuiName, const char* aWidgetName) { Send(aGuiName, aWidgetName, FLAG_ACTIVATED); }
	QG_Handler* Handler(const char* aGuiName) { return myManager->GetHandler(Id(aGuiName)); }

	static constexpr u32 FLAG_ACTIVATED = QG_Event::FLAG_PRESS_TAKEN;

	PL_FrontEndContext myContext;
	PLCO_GameOptions myLive;
	PL_FrontEndContext::DisplayInfo myDisplay;
	bool myGraphicsSetupFlag = true;
	bool myTooHighFlag = false;
	bool myNoGameTextFlag = false;
	s32 myGraphicsSetups = 0;
	s32 mySoundSetups = 0;
	s32 mySaves = 0;
	PLCO_GameOptions mySoundSetupOptions;
};
