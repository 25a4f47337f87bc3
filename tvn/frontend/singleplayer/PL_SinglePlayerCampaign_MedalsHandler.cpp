/*
 * Shows the medals of one faction and leads to the neighbouring single-player screens. Activate
 * looks up the widgets, collects the numbered medal buttons and then fills the medals and the
 * faction list from the profile's current campaign. The page number given at construction ties the
 * parts together: it picks the GUI, filters the missions by side and is the selected row of the
 * list. Choosing another row opens the other page's GUI through the screen switch; this object
 * never changes its page.
 */
#include "PL_SinglePlayerCampaign_MedalsHandler.h"

#include "PLCO_ProfileManager.h"
#include "PLCO_TeamDefinitions.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextList.h"

#include <cstdio>

namespace
{
	const char* const locMedalsMyCampaignButton = "myButton_MyCampaign";
	const char* const locMedalsSaveGamesButton = "myButton_SaveGames";
	const char* const locMedalsCampaignList = "myDropDown_Campaign";

	// The given default is used when the team data, the team or its name is missing, so the list
	// row always has a text.
	const char16_t* locMedalsFactionName(const PL_FrontEndContext& aContext, const char* aFaction, const char16_t* aDefault)
	{
		const PLCO_TeamDefinitions::Team* team = aContext.myTeams ? aContext.myTeams->GetTeam(PLCO_GetTeamIndex(aFaction)) : nullptr;
		return team && team->myTeamName ? team->myTeamName : aDefault;
	}
}

// Pass only 0 or 1: any non-zero page gets the second GUI, but the medal filter compares the exact
// number with a mission's side.
PL_SinglePlayerCampaign_MedalsHandler::PL_SinglePlayerCampaign_MedalsHandler(const PL_FrontEndContext& aContext, s32 aPage)
	: QG_Handler(aContext.myManager, aPage == 0 ? "Singleplayer_Medals" : "Singleplayer_Medals2")
	, myContext(aContext)
	, myPage(aPage)
{
	myMedalButtons.reserve(5);
}

PL_SinglePlayerCampaign_MedalsHandler::~PL_SinglePlayerCampaign_MedalsHandler() = default;

bool PL_SinglePlayerCampaign_MedalsHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	if (!Find(myGui, locMedalsMyCampaignButton, myMyCampaignButton) || !Find(myGui, locMedalsSaveGamesButton, mySaveGamesButton)
		|| !Find(myGui, locMedalsCampaignList, myCampaignList))
		return false;
	// The screen can be activated again, and the buttons found last time must not be listed twice.
	myMedalButtons.clear();
	// The buttons end at the first number missing, looked up quietly.
	for (s32 number = 1;; ++number)
	{
		// The prefix has 15 characters, so 32 bytes hold it with any s32 number and the
		// terminator.
		char name[32];
		std::snprintf(name, sizeof(name), "myButton_Medal_%d", number);
		QG_Button* button = dynamic_cast<QG_Button*>(myGui->GetBaseWidget(name, true));
		if (!button)
			break;
		myMedalButtons.push_back(button);
	}
	PrivFillMedals();
	PrivFillFactions();
	return true;
}

// Deals the medals out to the buttons in campaign order; medals beyond the last button are not
// shown.
void PL_SinglePlayerCampaign_MedalsHandler::PrivFillMedals()
{
	for (QG_Button* button : myMedalButtons)
	{
		// All buttons are blanked first, so the early return without a campaign and any spare
		// buttons leave nothing from an earlier visit.
		button->ClearImage();
		button->SetState(PL_FrontEndWidgets::STATE_DISABLED);
	}
	const PLCO_Campaign* campaign = myContext.myProfiles ? myContext.myProfiles->GetCurrentCampaign() : nullptr;
	if (!campaign)
		return;
	// The slot counter runs on across missions. If the first two missions of this side have 3 and
	// 2 medals, they take buttons 1 to 3 and 4 to 5.
	size_t next = 0;
	for (s32 i = 0; i < campaign->GetItemSet().GetNumItems() && next < myMedalButtons.size(); ++i)
	{
		const PLCO_Campaign::Item* item = campaign->GetItemSet().GetItem(i);
		if (item->myType != PLCO_Campaign::ITEM_MISSION || item->myUSSRSide != myPage)
			continue;
		QC_GrowingArray<const TVNO_Medal*> earned;
		earned.Init(8, 8);
		// With false the list holds only earned medals. They are matched by address below, so the
		// entries must point into the item's own medal array.
		campaign->GetItemMedals(earned, *item, false);
		// The slot advances for an unearned medal too, which keeps each medal at a fixed button
		// whether or not it has been won.
		for (s32 m = 0; m < item->myMedals.Count() && next < myMedalButtons.size(); ++m, ++next)
		{
			const TVNO_Medal* medal = &item->myMedals[m];
			bool earnedFlag = false;
			for (s32 e = 0; e < earned.Count(); ++e)
				earnedFlag = earnedFlag || earned[e] == medal;
			if (!earnedFlag)
				continue;
			(void)myMedalButtons[next]->SetImage(medal->myImage.GetText());
			myMedalButtons[next]->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		}
	}
}

void PL_SinglePlayerCampaign_MedalsHandler::PrivFillFactions()
{
	if (myCampaignList->GetList())
		myCampaignList->GetList()->Clear();
	myCampaignList->ClearText();
	// The rows must stay in page order, as the page number is used as the row to select and the
	// chosen row decides which page opens.
	myCampaignList->AddItem(locMedalsFactionName(myContext, "US", u"US"), 0);
	const PLCO_ProfileManager* profile = myContext.myProfiles;
	// The second faction is offered only while a campaign entry other than the first is current.
	if (profile && profile->GetCurrentCampaign() && profile->GetCurrentCampaignIndex() != 0)
		myCampaignList->AddItem(locMedalsFactionName(myContext, "USSR", u"USSR"), 0);
	(void)myCampaignList->SetSelectedIndex(myPage);
}

bool PL_SinglePlayerCampaign_MedalsHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	// Without a screen switch there is nothing to do, since each action here is a change of
	// screen.
	if (!(anEvent.myFlags & FLAG_ACTIVATED) || !myContext.mySwitch)
		return true;
	const s32 widget = anEvent.myWidgetId;
	if (widget == Id(locMedalsMyCampaignButton))
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_MyCampaign");
	else if (widget == Id(locMedalsSaveGamesButton))
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_SaveGames");
	else if (widget == Id(locMedalsCampaignList) && myCampaignList)
		myContext.mySwitch->SwitchGui("Menu_Singleplayer",
			myCampaignList->GetSelectedIndex() != 0 ? "Singleplayer_Medals2" : "Singleplayer_Medals");
	return true;
}
