/*
 * Lists the custom maps and starts the chosen one. Each row carries its map's index in
 * myCustomMaps as item data, and both the details panel and Play go from the selected row through
 * that index to the map, so the rows depend on the map list staying as it was when Activate filled
 * them. Activate selects and shows the first row; after that, selection events refresh the panel
 * and the play button starts the match.
 */
#include "PL_SinglePlayerCustomMissionHandler.h"

#include "PLCO_MissionMetaInfo.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextList.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"

namespace
{
	const char* const locCustomMissionList = "myCustomMissionList";
	const char* const locCustomImagePlate = "MapImagePlate";
	const char* const locCustomBriefingList = "myTextListMissionBriefing";
	const char* const locCustomPlayButton = "PlayMissionButton";

	constexpr u32 locCustomBriefingColour = 0xff000000;
}

PL_SinglePlayerCustomMissionHandler::PL_SinglePlayerCustomMissionHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_CustomMission")
	, myContext(aContext)
{
}

PL_SinglePlayerCustomMissionHandler::~PL_SinglePlayerCustomMissionHandler() = default;

bool PL_SinglePlayerCustomMissionHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	if (!Find(myGui, locCustomMissionList, myMissionList) || !(myMapImagePlate = FindBase(myGui, locCustomImagePlate))
		|| !Find(myGui, locCustomBriefingList, myBriefingList) || !Find(myGui, locCustomPlayButton, myPlayButton))
		return false;
	myMissionList->Clear();
	const TVNO_MapList* maps = myContext.myCustomMaps;
	// Without a map list the loop does not run and the screen opens with no rows.
	for (s32 i = 0; maps && i < maps->GetCount(); ++i)
		myMissionList->AddItem(myMissionList->GetTextColor(), intptr_t(i), maps->GetMap(i)->GetName());
	(void)myMissionList->SetSelectedIndex(myMissionList->GetItemCount() > 0 ? 0 : -1);
	// Row 0 is selected if there is one, else -1, so this call either shows the first map or
	// disables Play.
	PrivShowSelection();
	return true;
}

void PL_SinglePlayerCustomMissionHandler::PrivShowSelection()
{
	using namespace PL_FrontEndWidgets;
	if (!myMissionList || !myBriefingList || !myMapImagePlate || !myPlayButton)
		return;
	// Cleared before the lookup, so that without a map the last briefing and picture do not stay
	// on show.
	myBriefingList->Clear();
	myMapImagePlate->ClearImage();
	const s32 selected = myMissionList->GetSelectedIndex();
	const PLCO_MissionMetaInfo* map =
		selected >= 0 && myContext.myCustomMaps ? myContext.myCustomMaps->GetMap(s32(myMissionList->GetItemData(selected))) : nullptr;
	if (!map)
	{
		myPlayButton->SetState(STATE_DISABLED);
		return;
	}
	myBriefingList->AddItem(locCustomBriefingColour, 0, map->GetDescription());
	// A null or empty picture name leaves the plate cleared.
	if (map->GetOverviewMapFile() && map->GetOverviewMapFile()[0])
		(void)myMapImagePlate->SetImage(map->GetOverviewMapFile());
	myPlayButton->SetState(STATE_NORMAL);
}

void PL_SinglePlayerCustomMissionHandler::PrivPlay()
{
	if (!myMissionList || !myContext.myCustomMaps)
		return;
	const s32 selected = myMissionList->GetSelectedIndex();
	// Nothing selected plays the first map; an empty list plays nothing.
	const PLCO_MissionMetaInfo* map =
		myContext.myCustomMaps->GetMap(selected >= 0 ? s32(myMissionList->GetItemData(selected)) : 0);
	if (!map)
		return;
	if (myContext.myPlaySettings)
	{
		// A null file name becomes an empty one, because a string must not be assigned from a null
		// pointer.
		myContext.myPlaySettings->myMapName = map->GetMapFile() ? map->GetMapFile() : "";
		myContext.myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
	}
	if (myContext.myNavigator)
	{
		// No step means a match outside the campaign. It is cleared explicitly since the navigator
		// may still hold the step of an earlier campaign or cutscene start.
		myContext.myNavigator->myCampaignStep = nullptr;
		myContext.myNavigator->myOldSaveFlag = false;
		// Sent last, after the settings and the step it relies on are in place.
		myContext.myNavigator->SetEvent(EVENT_SET_PLAY_STATE);
	}
}

bool PL_SinglePlayerCustomMissionHandler::HandleEvent(QG_Event& anEvent)
{
	using namespace PL_FrontEndWidgets;
	if ((anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && anEvent.myWidgetId == Id(locCustomMissionList))
		PrivShowSelection();
	else if ((anEvent.myFlags & FLAG_ACTIVATED) && anEvent.myWidgetId == Id(locCustomPlayButton))
		PrivPlay();
	return true;
}
