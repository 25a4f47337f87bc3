/*
 * Offers the player a choice between a new campaign and the old one, in a notice that opens over
 * another screen. IsDue decides whether to open it, and Activate binds the widgets. HandleEvent
 * turns a press or key into an answer or a plain dismissal, and both end in PrivClose. The
 * profile's detected flag ties the two ends together: PrivClose sets it after an answer, and IsDue
 * then returns false.
 */
#include "PL_SinglePlayerRecommendNewCampaignHandler.h"

#include "PLCO_ProfileManager.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "PL_SinglePlayerCampaign.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

namespace
{
	const char* const locRecommendIconPlate = "myPlate_Icon";
	const char* const locRecommendStartNewButton = "myButton_StartNewCampaign";
	const char* const locRecommendContinueOldButton = "myButton_ContinueOldCampaign";
}

PL_SinglePlayerRecommendNewCampaignHandler::PL_SinglePlayerRecommendNewCampaignHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_RecommendNewCampaign")
	, myContext(aContext)
{
}

PL_SinglePlayerRecommendNewCampaignHandler::~PL_SinglePlayerRecommendNewCampaignHandler() = default;

bool PL_SinglePlayerRecommendNewCampaignHandler::IsDue(const PL_FrontEndContext& aContext)
{
	// The profile pointer is tested first because the later terms dereference it. Without a
	// profile the notice is not due.
	return aContext.myProfiles && PL_SinglePlayerCampaign::IsUnlockFilePresent() && !aContext.myProfiles->GetSADetectedFlag()
		&& aContext.myProfiles->GetCurrentCampaignIndex() == 0;
}

bool PL_SinglePlayerRecommendNewCampaignHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	// The flag is set once all three widgets are found, so a failed lookup is tried again at the
	// next activation, while later activations keep the pointers and the icon.
	if (myHasWidgetsFlag)
		return true;
	if (!(myIconPlate = FindBase(myGui, locRecommendIconPlate)) || !Find(myGui, locRecommendStartNewButton, myStartNewButton)
		|| !Find(myGui, locRecommendContinueOldButton, myContinueOldButton))
		return false;
	myHasWidgetsFlag = true;
	(void)myIconPlate->SetImage(ourIcon);
	return true;
}

void PL_SinglePlayerRecommendNewCampaignHandler::PrivClose(bool anAnsweredFlag)
{
	if (myManager)
		(void)myManager->DeactivateGui(myGuiId);
	// The notice is already closed here, so a failed save is logged and the flag stays set in
	// memory.
	if (!anAnsweredFlag || !myContext.myProfiles)
		return;
	myContext.myProfiles->SetSADetectedFlag(true);
	if (!myContext.myProfiles->Save())
		QC_ERROR("PL_SinglePlayerRecommendNewCampaignHandler: the profile could not be saved");
}

bool PL_SinglePlayerRecommendNewCampaignHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	const bool pressedFlag = (anEvent.myFlags & FLAG_PRESSED) != 0;
	// Enter counts as the start button whatever widget the event names, and it wins over a press
	// on the other button.
	if ((pressedFlag && anEvent.myWidgetId == Id(locRecommendStartNewButton)) || (anEvent.myFlags & FLAG_ENTER))
	{
		if (myContext.mySwitch)
			myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_StartNew");
		PrivClose(true);
	}
	else if (pressedFlag && anEvent.myWidgetId == Id(locRecommendContinueOldButton))
		PrivClose(true);
	else if (anEvent.myFlags & FLAG_ESCAPE)
	{
		// Clearing the bit keeps code that reads the event afterwards from acting on the same
		// Escape.
		anEvent.myFlags &= ~u32(FLAG_ESCAPE);
		PrivClose(false);
	}
	return true;
}
