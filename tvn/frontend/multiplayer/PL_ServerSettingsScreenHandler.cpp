// The server settings screen of PL_CreateMPScreenHandler.
#include "PL_CreateMPScreenHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_MultiplayerCombo.h"
#include "PL_NetworkText.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_ProfileManager.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "TVNO_BotOptions.h"
#include "TVNO_GameSetup.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace PL_FrontEndWidgets;

namespace
{
	// Two selection events on the same line of the same list, less than this apart, count as a
	// double click.
	constexpr f32 locMapDoubleClickSeconds = 0.3f;
	// Limits for typing only; PrivStartGame bounds the copies again by the size of the settings'
	// fields.
	constexpr s32 locServerNameChars = 63;
	constexpr s32 locPasswordChars = 14;
	constexpr u16 locHostPort = 48000;

	const char* const locRoundTimeKeys[5] = {"myFrontEnd.myRoundTimeVeryShort", "myFrontEnd.myRoundTimeShort",
		"myFrontEnd.myRoundTimeNormal", "myFrontEnd.myRoundTimeLong", "myFrontEnd.myRoundTimeVeryLong"};
	const f32 locRoundTimeFactors[5] = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f};

	// The GUIs of the LAN bot screens by bot mode.
	const char* const locBotScreens[4] = {"MultiplayerLANCreateBots_None", "MultiplayerLANCreateBots_Even",
		"MultiplayerLANCreateBots_PvsB", "MultiplayerLANCreateBots_Advanced"};

	// No list, no selection and a failed read all give an empty text, so callers have one case to
	// test.
	std::u16string locSelectedText(QG_TextList* aList)
	{
		QC_Str<char16_t> text;
		if (!aList || aList->GetSelectedIndex() < 0 || !aList->GetSelectedText(text) || !text.GetText())
			return u"";
		return text.GetText();
	}

	// A disabled box counts as unchecked even if its tick is still set.
	bool locIsChecked(const QG_CheckBox* aBox)
	{
		return aBox->IsChecked() && aBox->GetState() == STATE_NORMAL;
	}
}

PL_CreateMPScreenHandler::ServerSettingsScreenHandler::ServerSettingsScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "New_VornholdServersCreate_ServerSettings")
	, myContext(aContext)
	, myGameText(aContext.myGameText)
	, myMapList(aContext.myMatchMaps)
	, myPlaySettings(aContext.myPlaySettings)
	, myBotOptions(aContext.myBotOptions)
{
}

PL_CreateMPScreenHandler::ServerSettingsScreenHandler::~ServerSettingsScreenHandler()
{
	// The rotation borrows the application's maps.
	myMapRotation.EmptyWithoutRelease();
}

// An index outside the table, such as the -1 of a combo without a selection, leaves the match
// length unscaled.
f32 PL_CreateMPScreenHandler::ServerSettingsScreenHandler::GetRoundTimeFactor(s32 anIndex)
{
	return anIndex >= 0 && anIndex < 5 ? locRoundTimeFactors[anIndex] : 1.0f;
}

std::u16string PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivText(const char* aKey) const
{
	return PL_NetworkText::GameText(myGameText, aKey);
}

bool PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivFindWidgets()
{
	// The chain stops at the first missing widget; Activate then fails with myHasWidgetsFlag still
	// false, and the next activation looks them all up again.
	return Find(myGui, "myTextInput", myServerNameInput) && Find(myGui, "myTextInput_Password", myPasswordInput)
		&& Find(myGui, "myCombo_MaxPlayers", myMaxPlayersCombo) && Find(myGui, "myCheckBox_FPMMode", myFPMModeCheckBox)
		&& Find(myGui, "myCombo_RoundTime", myRoundTimeCombo) && Find(myGui, "myCombo_AutoEven", myAutoEvenCombo)
		&& Find(myGui, "myButton_AddBots", myAddBotsButton) && Find(myGui, "myText_BotsAdded", myBotsAddedLabel)
		&& Find(myGui, "myCheckBox_RandomMaps", myRandomMapsCheckBox)
		&& Find(myGui, "myTextList_AvailableMaps", myAvailableMapsList)
		&& Find(myGui, "myTextList_SelectedMaps", mySelectedMapsList) && Find(myGui, "myButton_AddMap", myAddMapButton)
		&& Find(myGui, "myButton_RemoveMap", myRemoveMapButton) && Find(myGui, "myButton_MoveUp", myMoveUpButton)
		&& Find(myGui, "myButton_MoveDown", myMoveDownButton) && Find(myGui, "myButton_ClearAll", myClearAllButton)
		&& Find(myGui, "myText_MapName", myMapNameLabel) && Find(myGui, "myText_MapGameMode", myMapGameModeLabel)
		&& Find(myGui, "myText_MapMatchLength", myMapMatchLengthLabel) && Find(myGui, "myPlate_Map", myMapPlate)
		&& Find(myGui, "myTextList_MapInfoText", myMapInfoList) && Find(myGui, "myButton_CreateServer", myCreateButton);
}

// Player count decides over FPM mode, and FPM mode over automatic teams, so the box must be
// settled before the combo below reads it. The player lines are 2, 4, 6 and so on, which makes
// index 2 six players. Going back to four players enables the box again but does not restore its
// tick.
void PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivApplyFPMRule()
{
	// Six players or more: no FPM mode.
	if (myMaxPlayersCombo->GetSelectedIndex() >= 2)
	{
		myFPMModeCheckBox->SetChecked(false);
		myFPMModeCheckBox->SetState(STATE_DISABLED);
	}
	else
		myFPMModeCheckBox->SetState(STATE_NORMAL);
	myAutoEvenCombo->SetState(locIsChecked(myFPMModeCheckBox) ? STATE_DISABLED : STATE_NORMAL);
}

bool PL_CreateMPScreenHandler::ServerSettingsScreenHandler::Activate()
{
	// Lookup and default choices happen once; later activations keep the settings and the selected
	// maps the user left. The part below this block runs every time.
	if (!myHasWidgetsFlag)
	{
		if (!PrivFindWidgets())
			return false;
		myServerNameInput->SetMaxLength(locServerNameChars);
		myPasswordInput->SetMaxLength(locPasswordChars);
		std::vector<std::u16string> roundTimes;
		for (const char* key : locRoundTimeKeys)
			roundTimes.push_back(PrivText(key));
		PL_MultiplayerCombo::Fill(myRoundTimeCombo, roundTimes, 2);
		// The lines are 2, 4 up to 16, eight in all, so index 7 starts the screen at 16 players.
		PL_MultiplayerCombo::Fill(myMaxPlayersCombo, PL_MultiplayerCombo::Numbers(2, 16, 2), 7);
		// Needs the player combo filled first: the rule reads its index, and at 16 players it
		// starts with FPM mode disabled.
		PrivApplyFPMRule();
		PL_MultiplayerCombo::Fill(myAutoEvenCombo,
			{PrivText("myMultiplayerFrontend.myYes"), PrivText("myMultiplayerFrontend.myNo")}, 1);
		myHasWidgetsFlag = true;
	}
	// The last used name goes only into an empty field, so a name typed before survives closing
	// and reopening the screen.
	const char16_t* name = myServerNameInput->GetText();
	if ((!name || !name[0]) && myContext.myProfiles)
		myServerNameInput->SetText(myContext.myProfiles->GetLastGameName());
	if (myManager)
		myManager->SetFocusWidget(myServerNameInput);
	// The first map is selected at once, because the selected available map is the one hosted when
	// the user puts none into the rotation.
	PrivFillAvailableMaps();
	if (myAvailableMapsList->GetItemCount() > 0)
		myAvailableMapsList->SetSelectedIndex(0);
	PrivShowMapInfo(myAvailableMapsList);
	myStartingFlag = false;
	// Disabled until Update finds a server name.
	myCreateButton->SetState(STATE_DISABLED);
	return true;
}

bool PL_CreateMPScreenHandler::ServerSettingsScreenHandler::Deactivate()
{
	// The bot screens lie over this page and must go with it. Only those the manager has a handler
	// for are closed, and closing this way does not save their choices.
	for (const char* screen : locBotScreens)
	{
		const s32 id = Id(screen);
		if (myManager && myManager->GetHandler(id))
			myManager->DeactivateGui(id);
	}
	return true;
}

void PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivFillAvailableMaps()
{
	myAvailableMapsList->Clear();
	if (!myMapList)
		return;
	// Runs backwards, so the last map comes first in the list. With that order and skipped null
	// maps a line number is not a map index, which is why maps are found again by display name.
	for (s32 index = myMapList->GetCount() - 1; index >= 0; --index)
		if (const PLCO_MissionMetaInfo* map = myMapList->GetMap(index))
			myAvailableMapsList->AddItem(0, 0, map->GetName() ? map->GetName() : u"");
}

bool PL_CreateMPScreenHandler::ServerSettingsScreenHandler::Update()
{
	if (!myHasWidgetsFlag)
		return true;
	const char16_t* name = myServerNameInput->GetText();
	// Removal can only shorten the text, so comparing lengths tells whether a backslash was there;
	// the field is rewritten only then.
	const std::u16string clean = PL_NetworkText::WithoutBackslashes(name);
	if (name && clean.size() != std::char_traits<char16_t>::length(name))
		myServerNameInput->SetText(clean.c_str());
	// Read on each update, so a mode confirmed on a bot screen shows here without any message
	// between the two.
	const bool botsFlag = myBotOptions && myBotOptions->myBotMode != TVNO_BotOptions::BOT_MODE_NONE;
	myBotsAddedLabel->SetText(PrivText(botsFlag ? "myFrontEnd.myBotsEnabled" : "myFrontEnd.myBotsDisabled").c_str());
	// Repeated on each update, so a changed player count or FPM tick takes effect without an event
	// of its own.
	PrivApplyFPMRule();
	myAvailableMapsList->SetState(STATE_NORMAL);
	const s32 lines = mySelectedMapsList->GetItemCount();
	if (lines > 0)
	{
		const s32 selected = mySelectedMapsList->GetSelectedIndex();
		// Up is off for no selection (-1) and for the top line (0). Of three lines with the last
		// one selected, up is on and down is off.
		myMoveUpButton->SetState(selected <= 0 ? STATE_DISABLED : STATE_NORMAL);
		myMoveDownButton->SetState(selected < 0 || selected >= lines - 1 ? STATE_DISABLED : STATE_NORMAL);
		mySelectedMapsList->SetState(STATE_NORMAL);
		myRemoveMapButton->SetState(STATE_NORMAL);
		myClearAllButton->SetState(STATE_NORMAL);
	}
	else
	{
		myMoveUpButton->SetState(STATE_DISABLED);
		myMoveDownButton->SetState(STATE_DISABLED);
		mySelectedMapsList->SetState(STATE_DISABLED);
		myRemoveMapButton->SetState(STATE_DISABLED);
		myClearAllButton->SetState(STATE_DISABLED);
	}
	// Read again because the backslash removal may have replaced the text: a name of just one
	// backslash is empty by now and keeps the button disabled.
	const char16_t* current = myServerNameInput->GetText();
	myCreateButton->SetState(current && current[0] && !myStartingFlag ? STATE_NORMAL : STATE_DISABLED);
	return true;
}

// Serves both map lists; the selected line's text is the key to the map. Without a match it
// empties the whole panel, disables the add button and returns false, so no details of an earlier
// map remain.
bool PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivShowMapInfo(QG_TextList* aList)
{
	myMapInfoList->Clear();
	const std::u16string line = locSelectedText(aList);
	const PLCO_MissionMetaInfo* map = !line.empty() && myMapList ? myMapList->FindMapByDisplayName(line.c_str()) : nullptr;
	if (!map)
	{
		myMapNameLabel->SetText(u"");
		myMapGameModeLabel->SetText(u"");
		myMapMatchLengthLabel->SetText(u"");
		myMapPlate->SetImage(nullptr);
		myAddMapButton->SetState(STATE_DISABLED);
		return false;
	}
	myAddMapButton->SetState(STATE_NORMAL);
	myMapNameLabel->SetText(PL_NetworkText::FillIn(PrivText("myFrontEnd.myMapName"), line).c_str());
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* modes = directory ? directory->GetGameModes() : nullptr;
	// Each step passes a null on: without the data directory or the map's mode, the mode name
	// stays empty and the length is 0, while the rest of the map is still shown.
	const Ice* mode = modes && map->GetGameMode() ? Ice::GetMember(modes, map->GetGameMode(), Ice::FAIL_SILENT) : nullptr;
	const char16_t* modeName = mode ? Ice::GetMemberValueLocString(mode, "myDisplayName", Ice::FAIL_SILENT) : nullptr;
	myMapGameModeLabel->SetText(PL_NetworkText::FillIn(PrivText("myFrontEnd.myGameMode"), modeName ? modeName : u"").c_str());
	if (map->GetDescription() && map->GetDescription()[0])
		myMapInfoList->AddItem(0, 0, map->GetDescription());
	const char* picture = map->GetOverviewMapFile();
	myMapPlate->SetImage(picture && picture[0] ? picture : nullptr);
	const f32 length = mode ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGameLength", mode) : 0.0f;
	// The cast drops the fraction: a length of 15 at factor 0.25 gives 3.75 and shows 3, while 20
	// at 1.5 shows 30.
	const s32 minutes = s32(length * GetRoundTimeFactor(myRoundTimeCombo->GetSelectedIndex()));
	myMapMatchLengthLabel->SetText(
		PL_NetworkText::FillIn(PrivText("myFrontEnd.myMatchTime"), PL_NetworkText::Widen(std::to_string(minutes).c_str())).c_str());
	return true;
}

void PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivAddMap(s32 anIndex)
{
	QC_Str<char16_t> text;
	// The index comes from a list selection and may be -1. There is no test for duplicates, so a
	// map can stand in the rotation more than once.
	if (anIndex < 0 || !myAvailableMapsList->GetItemText(anIndex, text) || !text.GetText())
		return;
	const s32 line = mySelectedMapsList->AddItem(0, 0, text.GetText());
	mySelectedMapsList->SetSelectedIndex(line);
}

void PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivRemoveSelectedMap()
{
	const s32 selected = mySelectedMapsList->GetSelectedIndex();
	if (selected < 0 || !mySelectedMapsList->RemoveItem(selected))
		return;
	const s32 lines = mySelectedMapsList->GetItemCount();
	// The selection stays at the same place, now the next map, or moves to the new last line. Of
	// three lines, removing index 1 selects index 1 again; removing index 2 also selects index 1.
	if (lines > 0)
		mySelectedMapsList->SetSelectedIndex(selected < lines ? selected : lines - 1);
	// With the list now empty there is no selection, and this clears the panel.
	PrivShowMapInfo(mySelectedMapsList);
}

void PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivOpenBotScreen()
{
	// The saved mode picks the screen, so the page reopens on the mode confirmed last. Without
	// options the -1 opens none.
	const s32 mode = myBotOptions ? myBotOptions->myBotMode : -1;
	if (mode >= 0 && mode < 4 && myManager)
	{
		myManager->ActivateGui(Id(locBotScreens[mode]), QG_Event::NoGuiId());
		// Over this page: hosting online, the page lies over the online
		// screens' frame, whose background would hide the bots screen of
		// the front end's file and take its pointer.
		(void)myManager->RaiseGui(Id(locBotScreens[mode]));
	}
}

// Builds the rotation, fills the play settings and calls the listener last, when the settings are
// complete. If no starting map is found it leaves before touching the settings.
void PL_CreateMPScreenHandler::ServerSettingsScreenHandler::PrivStartGame()
{
	if (!myPlaySettings)
		return;
	// Drops the maps of an earlier start, which would otherwise stay ahead of the new ones. They
	// belong to the application, so they are not released.
	myMapRotation.EmptyWithoutRelease();
	const s32 lines = mySelectedMapsList->GetItemCount();
	bool firstFoundFlag = false;
	std::string firstMap;
	if (lines > 0)
	{
		for (s32 line = 0; line < lines; ++line)
		{
			QC_Str<char16_t> text;
			PLCO_MissionMetaInfo* map = mySelectedMapsList->GetItemText(line, text) && text.GetText() && myMapList
				? myMapList->FindMapByDisplayName(text.GetText())
				: nullptr;
			if (!map)
				continue;
			myMapRotation.AppendMap(map);
			// The first line names the map to start on; later lines only extend the rotation.
			if (line == 0)
			{
				firstFoundFlag = true;
				firstMap = map->GetMapFile() ? map->GetMapFile() : "";
			}
		}
		if (firstFoundFlag && myRandomMapsCheckBox->IsChecked())
		{
			// Picks from the whole rotation; the first line's map stays when the pick gives no
			// file.
			const PLCO_MissionMetaInfo* pick = myMapRotation.PickRandomMap();
			firstMap = pick && pick->GetMapFile() ? pick->GetMapFile() : firstMap;
		}
	}
	else
	{
		// No map chosen: the one selected among the available maps (none
		// when the list is empty).
		const std::u16string line = locSelectedText(myAvailableMapsList);
		PLCO_MissionMetaInfo* map = !line.empty() && myMapList ? myMapList->FindMapByDisplayName(line.c_str()) : nullptr;
		if (map)
		{
			myMapRotation.AppendMap(map);
			firstFoundFlag = true;
			firstMap = map->GetMapFile() ? map->GetMapFile() : "";
		}
	}
	if (!firstFoundFlag)
	{
		QC_LOG("No map to host: the game is not started");
		return;
	}
	TVNO_GameSetup& settings = *myPlaySettings;
	settings.myMapName = firstMap;
	settings.myGameLengthFactor = GetRoundTimeFactor(myRoundTimeCombo->GetSelectedIndex());
	settings.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST;
	const char16_t* players = myMaxPlayersCombo->GetText();
	s32 maxPlayers = 0;
	// Reads the leading digits of the combo's text: "16" gives 1, then 1 * 10 + 6 = 16. An empty
	// text gives 0, and the limit tested before each step keeps the number below 10000.
	for (const char16_t* c = players; c && *c >= u'0' && *c <= u'9' && maxPlayers < 1000; ++c)
		maxPlayers = maxPlayers * 10 + s32(*c - u'0');
	settings.myMaxPlayers = maxPlayers;
	settings.myFPMModeFlag = locIsChecked(myFPMModeCheckBox);
	// Stripped again because an event can start the game before Update has treated the latest
	// input.
	const std::u16string name = PL_NetworkText::WithoutBackslashes(myServerNameInput->GetText());
	// The capacity is counted in char16_t units, not bytes; a longer name is cut and still
	// terminated.
	PL_NetworkText::CopyBounded(settings.myGameName, sizeof(settings.myGameName) / sizeof(char16_t), name.c_str());
	PL_NetworkText::CopyBounded(settings.myJoinPassword, sizeof(settings.myJoinPassword) / sizeof(char16_t),
		myPasswordInput->GetText());
	settings.myTeamBalanceFlag = myAutoEvenCombo->GetSelectedIndex() == 0 && myAutoEvenCombo->GetState() == STATE_NORMAL;
	myRandomMapsFlag = myRandomMapsCheckBox->IsChecked();
	settings.myHostPort = locHostPort;
	// A LAN game is played offline; the online create page's listener
	// starts its game through the online session, which keeps running.
	if (myContext.myOnlineSessionSuspendedFlag && myStartListener == PL_CreateMPScreenHandler::GetInstance())
		*myContext.myOnlineSessionSuspendedFlag = true;
	if (myContext.myProfiles)
	{
		myContext.myProfiles->SetLastGameName(name.c_str());
		if (myContext.myMatchPlayerName)
			*myContext.myMatchPlayerName = myContext.myProfiles->GetPlayerName();
	}
	// FPM mode has the last word over the team balance set above, even if the combo was not yet
	// disabled when the game was started.
	if (settings.myFPMModeFlag)
	{
		settings.myMatchModeFlag = true;
		settings.myTeamBalanceFlag = false;
	}
	// Only the mode goes into the play settings here; the details stay in the bot options.
	settings.myBotMode = myBotOptions ? myBotOptions->myBotMode : TVNO_BotOptions::BOT_MODE_NONE;
	if (myStartListener)
		myStartListener->DoStartGame();
}

// Flags are bits and one event may carry several, so Tab, selection, create and activation are
// tested one after the other. Every path returns true.
bool PL_CreateMPScreenHandler::ServerSettingsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myHasWidgetsFlag)
		return true;
	const s32 widget = anEvent.myWidgetId;
	const u32 flags = anEvent.myFlags;
	if ((flags & QG_Event::FLAG_TAB) && myManager)
	{
		// Tab goes from the name to the password, the available maps, the selected maps and back
		// to the name. An empty selected list is passed over, and any other focus leads to the
		// name.
		QG_Widget* focus = myManager->myFocusWidget;
		if (focus == myServerNameInput)
			myManager->SetFocusWidget(myPasswordInput);
		else if (focus == myPasswordInput)
		{
			myManager->SetFocusWidget(myAvailableMapsList);
			// Scrolls to the selected line, or to the top when the selection is -1.
			myAvailableMapsList->SetScrollPosition(std::max(myAvailableMapsList->GetSelectedIndex(), 0));
			PrivShowMapInfo(myAvailableMapsList);
		}
		else if (focus == myAvailableMapsList && mySelectedMapsList->GetItemCount() > 0)
		{
			myManager->SetFocusWidget(mySelectedMapsList);
			mySelectedMapsList->SetScrollPosition(std::max(mySelectedMapsList->GetSelectedIndex(), 0));
			PrivShowMapInfo(mySelectedMapsList);
		}
		else
			myManager->SetFocusWidget(myServerNameInput);
	}
	if (flags & QG_Event::FLAG_SELECTION_CHANGED)
	{
		const f32 now = QI_Time::ourCurrentTime.load();
		const bool quickFlag = now - myLastClickTime < locMapDoubleClickSeconds;
		if (widget == myAvailableMapsList->GetId())
		{
			PrivShowMapInfo(myAvailableMapsList);
			const s32 line = myAvailableMapsList->GetSelectedIndex();
			if (quickFlag && line >= 0 && line == myLastAvailableClickIndex)
				PrivAddMap(line);
			myLastClickTime = now;
			myLastAvailableClickIndex = line;
		}
		else if (widget == mySelectedMapsList->GetId())
		{
			PrivShowMapInfo(mySelectedMapsList);
			// Taken before a removal, which moves the selection; the line remembered below is thus
			// the one clicked.
			const s32 line = mySelectedMapsList->GetSelectedIndex();
			myLastClickTime = now;
			if (quickFlag && line >= 0 && line == myLastSelectedClickIndex)
			{
				PrivRemoveSelectedMap();
				// A third click starts a new pair.
				myLastClickTime = now - locMapDoubleClickSeconds;
			}
			myLastSelectedClickIndex = line;
		}
	}
	// Enter creates the server only when no widget has the focus, so pressing it in a text field
	// does not.
	const bool createFlag = ((flags & FLAG_ACTIVATED) && widget == myCreateButton->GetId())
		|| ((flags & FLAG_ENTER) && (!myManager || !myManager->myFocusWidget));
	if (createFlag)
	{
		// Enter counts only while create could be pressed: once per activation.
		const char16_t* name = myServerNameInput->GetText();
		if (!myStartingFlag && name && name[0])
		{
			// Set before the start, so a further event during PrivStartGame cannot start a second
			// game; Update also keeps the button disabled while it is set.
			myStartingFlag = true;
			myCreateButton->SetState(STATE_DISABLED);
			PrivStartGame();
		}
		return true;
	}
	if (!(flags & FLAG_ACTIVATED))
		return true;
	// The shown match length depends on the round time factor, so it is worked out again.
	if (widget == myRoundTimeCombo->GetId())
		PrivShowMapInfo(myAvailableMapsList);
	else if (widget == myAddBotsButton->GetId())
		PrivOpenBotScreen();
	else if (widget == myRandomMapsCheckBox->GetId())
	{
		if (!myRandomMapsCheckBox->IsChecked())
			PrivShowMapInfo(myAvailableMapsList);
	}
	else if (widget == myAddMapButton->GetId())
		PrivAddMap(myAvailableMapsList->GetSelectedIndex());
	else if (widget == myRemoveMapButton->GetId())
		PrivRemoveSelectedMap();
	else if (widget == myMoveUpButton->GetId() || widget == myMoveDownButton->GetId())
	{
		const s32 selected = mySelectedMapsList->GetSelectedIndex();
		const s32 other = widget == myMoveUpButton->GetId() ? selected - 1 : selected + 1;
		QC_Str<char16_t> first;
		QC_Str<char16_t> second;
		if (selected >= 0 && other >= 0 && other < mySelectedMapsList->GetItemCount()
			&& mySelectedMapsList->GetItemText(selected, first) && mySelectedMapsList->GetItemText(other, second))
		{
			// Both texts are held before either line is written, and the selection follows the
			// moved map, so repeated presses carry it further.
			const std::u16string moved = first.GetText() ? first.GetText() : u"";
			const std::u16string kept = second.GetText() ? second.GetText() : u"";
			mySelectedMapsList->SetItemText(other, moved.c_str());
			mySelectedMapsList->SetItemText(selected, kept.c_str());
			mySelectedMapsList->SetSelectedIndex(other);
		}
	}
	else if (widget == myClearAllButton->GetId())
		mySelectedMapsList->Clear();
	return true;
}
