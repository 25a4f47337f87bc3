/*
 * Runs the screen where the player picks a campaign, browses its reached missions and replays one.
 * Activate finds the widgets, fills the lists and shows the last mission; after that, selection
 * events redraw the mission panel or change the campaign, and button events replay or leave. The
 * rows of the mission list carry pointers to the campaign's items, which both the panel and the
 * replay read back, so the list must be refilled whenever the current campaign changes. A replay
 * stores the chosen difficulty in the profile and posts the campaign event.
 */
#include "PL_SinglePlayerCampaign_MyCampaignHandler.h"

#include "PLCO_ProfileManager.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_ScreenSwitch.h"
#include "PL_SinglePlayerCampaign.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "TVNO_SaveGameManager.h"

#include <algorithm>
#include <cstdio>

namespace
{
	const char* const locCampaignSaveGamesButton = "myButton_SaveGames";
	const char* const locCampaignMedalStatsButton = "myButton_MedalStats";
	const char* const locCampaignSetAsActiveButton = "myButton_SetAsActive";
	const char* const locCampaignList = "myDropDown_Menu";
	const char* const locCampaignMissionList = "myTextList_ListOfMissions";
	const char* const locCampaignScreenshotPlate = "myPlate_Screenshot";
	const char* const locCampaignMissionInfoLabel = "myText_MissionInfo";
	const char* const locCampaignMissionInfoList = "myTextList_MissionInfo";
	const char* const locCampaignReplayButton = "myButton_Replay";
	const char* const locCampaignDifficultyList = "myDropDown_Difficulty";

	// Lets the panel code set states without checking each widget for null first.
	void locCampaignSetState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}
}

PL_SinglePlayerCampaign_MyCampaignHandler::PL_SinglePlayerCampaign_MyCampaignHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_MyCampaign")
	, myContext(aContext)
{
	myNewMissionNames.reserve(6);
}

PL_SinglePlayerCampaign_MyCampaignHandler::~PL_SinglePlayerCampaign_MyCampaignHandler() = default;

// Stops at the first missing widget and returns false before a list is touched. The lists are then
// rebuilt from the profile and the save games, so each activation shows the present state.
bool PL_SinglePlayerCampaign_MyCampaignHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	if (!Find(myGui, locCampaignSaveGamesButton, mySaveGamesButton) || !Find(myGui, locCampaignMedalStatsButton, myMedalStatsButton)
		|| !Find(myGui, locCampaignSetAsActiveButton, mySetAsActiveButton) || !Find(myGui, locCampaignList, myCampaignList)
		|| !Find(myGui, locCampaignMissionList, myMissionList)
		|| !(myScreenshotPlate = FindBase(myGui, locCampaignScreenshotPlate))
		|| !Find(myGui, locCampaignMissionInfoLabel, myMissionInfoLabel)
		|| !Find(myGui, locCampaignMissionInfoList, myMissionInfoList))
		return false;
	// Widget numbers start at 1 and array slots at 0: slot 0 is "myButton_Medal_1" with
	// "myText_MedalName_1".
	for (s32 i = 0; i < MEDAL_SLOTS; ++i)
	{
		char button[32];
		char label[32];
		std::snprintf(button, sizeof(button), "myButton_Medal_%d", i + 1);
		std::snprintf(label, sizeof(label), "myText_MedalName_%d", i + 1);
		if (!Find(myGui, button, myMedalButtons[i]) || !Find(myGui, label, myMedalLabels[i]))
			return false;
	}
	if (!Find(myGui, locCampaignReplayButton, myReplayButton) || !Find(myGui, locCampaignDifficultyList, myDifficultyList))
		return false;

	const s32 difficulty = myContext.myProfiles ? myContext.myProfiles->GetLastSelectedDifficulty() : 1;
	PL_SinglePlayerCampaign::FillDifficulties(myContext, *myDifficultyList, difficulty);
	// Gives the mission list the keyboard focus as soon as the screen opens.
	if (myManager)
		myManager->SetFocusWidget(myMissionList);
	if (myCampaignList->GetList())
		myCampaignList->GetList()->Clear();
	myCampaignList->ClearText();
	if (myContext.mySaveGames)
	{
		QC_GrowingArray<QC_Str<char16_t>> names;
		names.Init(8, 8);
		myContext.mySaveGames->GetCampaignNames(names);
		const char16_t* current = myContext.myProfiles ? myContext.myProfiles->GetCampaignName() : u"";
		// The first campaign is preselected if the profile's name is not found, and -1 stands for
		// an empty list. With names A, B and current name B, the loop moves the selection from 0
		// to 1.
		s32 selected = names.Count() > 0 ? 0 : -1;
		for (s32 i = 0; i < names.Count(); ++i)
		{
			myCampaignList->AddItem(names[i].GetText(), 0);
			// The name from the profile is checked for null before the comparison.
			if (current && names[i] == current)
				selected = i;
		}
		(void)myCampaignList->SetSelectedIndex(selected);
	}
	// The new missions must be known before the list is filled, because filling decides the colour
	// of each row by them.
	PrivCollectNewMissions();
	PrivFillMissions();
	// Allows one replay for each visit: PrivReplay sets the flag and ignores further presses until
	// the screen is activated again.
	myIsReplayingFlag = false;
	return true;
}

// Gathers the missions that the second campaign entry has and the first lacks. Once names were
// found they are kept and the work is skipped; while the result is empty, each activation tries
// again, so an unlock file that appears later is still noticed.
void PL_SinglePlayerCampaign_MyCampaignHandler::PrivCollectNewMissions()
{
	if (!myNewMissionNames.empty() || !myContext.myProfiles || !PL_SinglePlayerCampaign::IsUnlockFilePresent())
		return;
	const PLCO_CampaignList& campaigns = myContext.myProfiles->GetCampaigns();
	const PLCO_Campaign* first = campaigns.GetCampaign(0);
	const PLCO_Campaign* second = campaigns.GetCampaign(1);
	if (!first || !second)
		return;
	for (s32 i = 0; i < second->GetItemSet().GetNumItems(); ++i)
	{
		const PLCO_Campaign::Item* item = second->GetItemSet().GetItem(i);
		// Missions are matched by file name, as the two entries hold separate item objects whose
		// addresses say nothing about being the same mission.
		if (item->myType == PLCO_Campaign::ITEM_MISSION && !first->GetItemSet().FindItem(item->myFile.GetText()))
			myNewMissionNames.push_back(item->myFile.GetText());
	}
}

// Rebuilds the mission list from the current campaign, selects the last row and brings the panel
// and the difficulty into line with it.
void PL_SinglePlayerCampaign_MyCampaignHandler::PrivFillMissions()
{
	if (!myMissionList)
		return;
	myMissionList->Clear();
	const PLCO_Campaign* campaign = myContext.myProfiles ? myContext.myProfiles->GetCurrentCampaign() : nullptr;
	if (campaign)
	{
		QC_GrowingArray<PLCO_Campaign::Item*> items;
		items.Init(8, 8);
		campaign->GetReachedItems(items, true, false);
		// Without a furthest index the campaign's next item is offered as well, so a fresh
		// campaign need not show an empty list. The search through the reached items keeps it from
		// being listed twice.
		if (campaign->GetFurthestIndex() == PLCO_Campaign::NO_INDEX)
		{
			PLCO_Campaign::Item* next = campaign->GetNextItem(nullptr, false);
			bool listedFlag = false;
			for (s32 i = 0; i < items.Count() && next; ++i)
				listedFlag = listedFlag || items[i] == next;
			if (next && !listedFlag)
				items.Add(next);
		}
		for (s32 i = 0; i < items.Count(); ++i)
		{
			const PLCO_Campaign::Item* item = items[i];
			// A mission counts as new if its file name was collected above; its name is then
			// wrapped in a colour tag for the list.
			const bool newFlag = std::find(myNewMissionNames.begin(), myNewMissionNames.end(), item->myFile.GetText())
				!= myNewMissionNames.end();
			QC_Str<char16_t> line;
			if (newFlag)
				line.Format(u"<#eb1>%s</>", item->myName.GetText());
			else
				line = item->myName.GetText();
			// The item's address goes in as row data and is cast back in PrivShowMission and
			// PrivReplay. The campaign's items must therefore outlive these rows.
			myMissionList->AddItem(myMissionList->GetTextColor(), intptr_t(item), line.GetText());
		}
	}
	(void)myMissionList->SetSelectedIndex(myMissionList->GetItemCount() - 1);
	// Also needed for an empty list, where the selected index is -1 and the panel has to be
	// cleared and disabled.
	PrivShowMission();
	// Selected again here because a campaign change, which also comes through this method, can
	// load another state into the profile.
	if (myDifficultyList && myContext.myProfiles)
		(void)myDifficultyList->SetSelectedIndex(myContext.myProfiles->GetLastSelectedDifficulty());
}

// Works in two passes: it first clears everything the previous mission left, then fills in what
// the selected one has. Medal slots end up hidden (no such medal), disabled (not earned) or normal
// (earned).
void PL_SinglePlayerCampaign_MyCampaignHandler::PrivShowMission()
{
	using namespace PL_FrontEndWidgets;
	for (s32 i = 0; i < MEDAL_SLOTS; ++i)
	{
		if (myMedalButtons[i])
		{
			myMedalButtons[i]->ClearImage();
			myMedalButtons[i]->SetState(STATE_HIDDEN);
		}
		if (myMedalLabels[i])
		{
			myMedalLabels[i]->SetText(u"");
			myMedalLabels[i]->SetState(STATE_HIDDEN);
		}
	}
	const PLCO_Campaign* campaign = myContext.myProfiles ? myContext.myProfiles->GetCurrentCampaign() : nullptr;
	// Row data is the item pointer that PrivFillMissions stored.
	const auto* item = myMissionList
		? reinterpret_cast<const PLCO_Campaign::Item*>(myMissionList->GetItemData(myMissionList->GetSelectedIndex()))
		: nullptr;
	if (myScreenshotPlate)
		myScreenshotPlate->ClearImage();
	if (myMissionInfoList)
		myMissionInfoList->Clear();
	if (myMissionInfoLabel)
		myMissionInfoLabel->SetText(u"");
	// Nothing to show: the texts and images are already cleared, and disabling Replay keeps a
	// mission from being started without a selection.
	if (!item || !campaign)
	{
		locCampaignSetState(myReplayButton, STATE_DISABLED);
		locCampaignSetState(myScreenshotPlate, STATE_DISABLED);
		locCampaignSetState(myMissionInfoLabel, STATE_DISABLED);
		locCampaignSetState(myMissionInfoList, STATE_DISABLED);
		return;
	}
	locCampaignSetState(myReplayButton, STATE_NORMAL);
	locCampaignSetState(myScreenshotPlate, STATE_NORMAL);
	locCampaignSetState(myMissionInfoLabel, STATE_NORMAL);
	locCampaignSetState(myMissionInfoList, STATE_NORMAL);
	// A mission without an overview map keeps the plate blank from the clearing above.
	if (myScreenshotPlate && !item->myOverviewMapFile.IsEmpty())
		(void)myScreenshotPlate->SetImage(item->myOverviewMapFile.GetText());
	if (myMissionInfoLabel)
		myMissionInfoLabel->SetText(item->myName.GetText());
	if (myMissionInfoList)
		myMissionInfoList->AddItem(myMissionInfoList->GetTextColor(), 0, item->myDescription.GetText());

	QC_GrowingArray<const TVNO_Medal*> all;
	all.Init(8, 8);
	// With true the call lists all medals of the mission; with false, further down, only those
	// earned.
	campaign->GetItemMedals(all, *item, true);
	QC_GrowingArray<const TVNO_Medal*> earned;
	earned.Init(8, 8);
	campaign->GetItemMedals(earned, *item, false);
	// Shows one disabled slot for each medal that can be won, up to the number of slots. The
	// earned ones are raised to normal afterwards, so this loop has to run first.
	for (s32 i = 0; i < all.Count() && i < MEDAL_SLOTS; ++i)
	{
		locCampaignSetState(myMedalButtons[i], STATE_DISABLED);
		locCampaignSetState(myMedalLabels[i], STATE_DISABLED);
	}
	// Earned medals fill the slots from the first one on. With three medals and one earned, slot 1
	// shows its image and name while slots 2 and 3 stay blank and disabled. The widgets are used
	// unchecked, which relies on Activate having found them all.
	for (s32 i = 0; i < earned.Count() && i < MEDAL_SLOTS; ++i)
	{
		(void)myMedalButtons[i]->SetImage(earned[i]->myImage.GetText());
		myMedalButtons[i]->SetState(STATE_NORMAL);
		myMedalLabels[i]->SetText(earned[i]->myName.GetText());
		myMedalLabels[i]->SetState(STATE_NORMAL);
	}
}

// Finds where a replay begins, so that the cutscene leading into a mission is played too. With the
// items cutscene, mission A, cutscene, cutscene, mission B, a replay of B starts at index 2, right
// after A, and a replay of A starts at index 0. With no cutscene directly after the previous
// mission, the replay starts at the mission itself.
const PLCO_Campaign::Item* PL_SinglePlayerCampaign_MyCampaignHandler::GetReplayStart(const PLCO_Campaign& aCampaign,
	const PLCO_Campaign::Item& aMission)
{
	const PLCO_Campaign::ItemSet& items = aCampaign.GetItemSet();
	s32 index = -1;
	// Compares addresses, so the mission must be an item of this very campaign and not a copy; the
	// loop ends at the first match.
	for (s32 i = 0; i < items.GetNumItems() && index < 0; ++i)
		index = items.GetItem(i) == &aMission ? i : -1;
	// A mission that is not part of the set is simply its own start.
	if (index < 0)
		return &aMission;
	s32 previousMission = -1;
	for (s32 i = index - 1; i >= 0 && previousMission < 0; --i)
		previousMission = items.GetItem(i)->myType == PLCO_Campaign::ITEM_MISSION ? i : -1;
	if (previousMission >= 0)
	{
		// The index is in range: the previous mission lies before this one, so the item after it
		// is at the latest the mission itself.
		const PLCO_Campaign::Item* after = items.GetItem(previousMission + 1);
		return after && after->myType == PLCO_Campaign::ITEM_CUTSCENE ? after : &aMission;
	}
	// No earlier mission exists, so the search goes backwards from this one and takes the nearest
	// cutscene, passing over items of other types.
	for (s32 i = index - 1; i >= 0; --i)
	{
		if (items.GetItem(i)->myType == PLCO_Campaign::ITEM_CUTSCENE)
			return items.GetItem(i);
	}
	return &aMission;
}

// Starts the selected mission again, from the item that GetReplayStart gives.
void PL_SinglePlayerCampaign_MyCampaignHandler::PrivReplay()
{
	const PLCO_Campaign* campaign = myContext.myProfiles ? myContext.myProfiles->GetCurrentCampaign() : nullptr;
	const auto* mission = myMissionList
		? reinterpret_cast<const PLCO_Campaign::Item*>(myMissionList->GetItemData(myMissionList->GetSelectedIndex()))
		: nullptr;
	// The flag check drops a second press while the first replay is already on its way.
	if (!campaign || !mission || myIsReplayingFlag)
		return;
	myIsReplayingFlag = true;
	// A negative index means that no difficulty is chosen; the level already in the profile then
	// stays in force.
	const s32 difficulty = myDifficultyList ? myDifficultyList->GetSelectedIndex() : -1;
	if (difficulty >= 0)
		myContext.myProfiles->SetLastSelectedDifficulty(difficulty);
	// The level has to be stored before this call, which reads it from the profile. The false says
	// that no old save is involved.
	PL_SinglePlayerCampaign::PostCampaignEvent(myContext, GetReplayStart(*campaign, *mission), false);
}

// Makes the campaign selected in the drop-down the profile's current one, loads the state of one
// of its saves and rebuilds the screen. Failures are logged and do not stop the rebuild, so the
// lists show whatever state the profile ended up in.
void PL_SinglePlayerCampaign_MyCampaignHandler::PrivChangeCampaign()
{
	PLCO_ProfileManager* profile = myContext.myProfiles;
	TVNO_SaveGameManager* saves = myContext.mySaveGames;
	QC_Str<char16_t> selected;
	if (!profile || !saves || !myCampaignList || !myCampaignList->GetList()
		|| !myCampaignList->GetList()->GetSelectedText(selected))
		return;
	const std::u16string name(selected.GetText());
	profile->SetCampaignName(name.c_str());
	// Searched only after the profile has its new campaign name; no particular save is asked for
	// by name.
	const TVNO_SaveGameManager::SaveGame* newest = saves->FindSaveGame(nullptr);
	// Without a save there is no state to select, and neither the profile nor the current save
	// name is written.
	if (!newest)
		QC_ERROR("Failed to change campaign \"profile\" name");
	else
	{
		// An own copy of the name, used for the selection and then handed to the callback.
		const std::u16string saveName(newest->mySaveName.GetText());
		if (!saves->SelectSaveGame(saveName.c_str(), *profile))
			QC_ERROR("Failed to load campaign state");
		// Saved after the selection, so that the stored profile includes the outcome of the
		// change.
		if (!profile->SaveIfInitialised())
			QC_ERROR("PL_SinglePlayerCampaign_MyCampaignHandler: the profile could not be saved");
		if (myContext.mySetCurrentSaveName)
			myContext.mySetCurrentSaveName(saveName);
	}
	// The old rows point to items of the earlier state, so they are replaced before anything reads
	// them again.
	PrivFillMissions();
	if (myManager)
	{
		// The menu is closed and opened again so that it is set up anew for the changed campaign;
		// the switch below then asks for this sub screen beside it.
		const s32 menu = s32(QC_HashString("Menu_Singleplayer"));
		(void)myManager->DeactivateGui(menu);
		(void)myManager->ActivateGui(menu, QG_Event::NoGuiId());
	}
	if (myContext.mySwitch)
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_MyCampaign");
}

// Selection changes are dealt with first and end the handling, so an event with both flags never
// reaches the buttons. The campaign changes either by a new selection in the drop-down or by the
// set-as-active button, both through PrivChangeCampaign.
bool PL_SinglePlayerCampaign_MyCampaignHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	const s32 widget = anEvent.myWidgetId;
	if (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED)
	{
		if (widget == Id(locCampaignMissionList))
			PrivShowMission();
		else if (widget == Id(locCampaignList))
			PrivChangeCampaign();
		return true;
	}
	if (!(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (widget == Id(locCampaignSetAsActiveButton))
		PrivChangeCampaign();
	else if (widget == Id(locCampaignReplayButton))
		PrivReplay();
	else if (widget == Id(locCampaignSaveGamesButton) && myContext.mySwitch)
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_SaveGames");
	else if (widget == Id(locCampaignMedalStatsButton) && myContext.mySwitch)
		myContext.mySwitch->SwitchGui("Menu_Singleplayer", "Singleplayer_Medals");
	return true;
}
