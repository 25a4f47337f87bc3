/*
 * Connects two inputs to one list: the LAN finder passes announcements to TakeResponse, and the
 * GUI passes clicks and edits to HandleEvent. An accepted announcement is kept as a heap copy in
 * myResponses while its list row carries a raw pointer to that copy, so the two have to be added
 * and removed together. Update drives the finder, reports a failure noted earlier and drops silent
 * hosts. Selecting a row fills the detail views, and joining copies the selected announcement into
 * the shared play settings before the state event is posted.
 */
#include "PL_BrowseServersHandler.h"

#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_MultiplayerScreens.h"
#include "PL_NetworkText.h"
#include "PL_ScreenSwitch.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_ModList.h"
#include "PLCO_OptionList.h"
#include "PLCO_ProfileManager.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
	using namespace PL_FrontEndWidgets;

	// Longest gap, in seconds, between two presses on the same row that still counts as a double
	// click.
	constexpr f32 locRowDoubleClickSeconds = 0.3f;
	constexpr s32 locPlayerNameChars = 23;

	// Taking s64 lets the unsigned player counts and the signed time parts share one helper
	// without losing range.
	std::u16string locNumber(s64 aValue)
	{
		return PL_NetworkText::Widen(std::to_string(aValue).c_str());
	}

	// A line "label:\value" of the information list.
	void locAddInfo(QG_TextList* aList, const std::u16string& aLabel, const std::u16string& aValue)
	{
		const std::u16string line = aLabel + u":\\" + aValue;
		aList->AddItem(0, 0, line.c_str());
	}
}

// The context is held by reference, so it has to outlive this handler. The game text and navigator
// pointers are read from it once, here.
PL_BrowseServersHandler::PL_BrowseServersHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "BrowseServers")
	, myContext(aContext)
	, myGameText(aContext.myGameText)
	, myNavigator(aContext.myNavigator)
{
}

PL_BrowseServersHandler::~PL_BrowseServersHandler()
{
	// The GUI goes first (the base unregisters it), then the copies.
	myGameFinder.reset();
}

// Turns the frame clock's seconds into whole milliseconds, the unit of ourSilenceMilliseconds:
// 12.5 seconds gives 12500.
u32 PL_BrowseServersHandler::PrivNow()
{
	return u32(QI_Time::ourCurrentTime.load() * 1000.0f);
}

u16 PL_BrowseServersHandler::GetBoundPort() const
{
	return myGameFinder ? myGameFinder->GetBoundPort() : 0;
}

// The chain stops at the first widget that is not found, which makes Activate fail. A widget added
// here therefore becomes a requirement for opening the screen.
bool PL_BrowseServersHandler::PrivFindWidgets()
{
	return Find(myGui, "myGamesList", myGamesList) && Find(myGui, "MapImagePlate", myMapPlate)
		&& Find(myGui, "PlayerNameInput", myPlayerNameInput) && Find(myGui, "myServerInfo", myServerInfoList)
		&& Find(myGui, "myPlayers", myPlayersList) && Find(myGui, "myButton_Info", myInfoTabButton)
		&& Find(myGui, "myButton_Players", myPlayersTabButton) && Find(myGui, "myButton_Join", myJoinButton)
		&& Find(myGui, "myButton_ConnectToIP", myConnectToIPButton)
		&& Find(myGui, "myButton_CreateServer", myCreateServerButton)
		&& Find(myGui, "myButton_Wireless", myWirelessButton) && Find(myGui, "myButton_JoinServer", myJoinServerButton);
}

bool PL_BrowseServersHandler::Activate()
{
	// A failure left over from an earlier visit must not send the player straight back to the main
	// menu.
	myNetworkErrorFlag = false;
	// If an error is still queued, the error dialog is opened along with this screen.
	if (PLCO_OptionList::GetCurrent(myContext.myErrors) && myManager)
		myManager->ActivateGui(Id("TvN_GenericErrorDialog"), QG_Event::NoGuiId());
	if (!PrivFindWidgets())
		return false;
	myPlayerNameInput->SetMaxLength(locPlayerNameChars);
	myPlayerNameInput->SetText(myContext.myProfiles ? myContext.myProfiles->GetPlayerName() : u"");
	// The tabs and column types are set up on the first activation only; repeating this on a later
	// visit would add the same two tabs again.
	if (!myTabsBuiltFlag)
	{
		auto* info = new QG_TabView::Compound();
		info->AddWidget(myServerInfoList);
		auto* players = new QG_TabView::Compound();
		players->myValue = 1;
		players->AddWidget(myPlayersList);
		myTabView.AddTab(info, myInfoTabButton, myInfoTabButton->myPrefab, myInfoTabButton->myPrefab);
		myTabView.AddTab(players, myPlayersTabButton, myPlayersTabButton->myPrefab, myPlayersTabButton->myPrefab);
		myTabView.myCurrentTab = 0;
		myTabView.Show();
		myGamesList->SetSelectedIndex(-1);
		// One pair of type and alignment per column, in the order in which BuildRowText writes its
		// fields: name, map, password icon, players, the constant 0 and mod. A change to one needs
		// the same change to the other.
		const s32 kinds[6][2] = {{QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN},
			{QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN},
			{QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN},
			{QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_CENTRE},
			{QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_CENTRE},
			{QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN}};
		// A list laid out with fewer than six columns just gets the settings for the columns it
		// has.
		for (s32 column = 0; column < 6; ++column)
			if (column < myGamesList->GetColumnCount())
				myGamesList->SetColumnType(column, kinds[column][0], kinds[column][1]);
		// No ad-hoc wireless service on this platform.
		myWirelessButton->SetState(STATE_HIDDEN);
		myTabsBuiltFlag = true;
	}
	// Each activation makes a new finder with this object as its client; Deactivate releases it,
	// so the port is not held while the screen is closed.
	myGameFinder.reset(PLR_LANGameFinder::Create(this, ourDiscoveryPort));
	if (!myGameFinder)
	{
		// Activation still succeeds here, because it is the next Update that queues the error and
		// leaves for the main menu.
		myNetworkErrorFlag = true;
		return true;
	}
	PrivClearServerView();
	PrivClearRows();
	if (myManager)
		myManager->SetFocusWidget(myGamesList);
	return true;
}

bool PL_BrowseServersHandler::Deactivate()
{
	// The name is saved on the way out as well, so an edit that was never committed is kept. The
	// input is null if the widgets were never found.
	if (myPlayerNameInput)
		PrivSavePlayerName();
	// The finder goes before the rows, so that its client callback cannot add a row to a list that
	// has just been emptied.
	myGameFinder.reset();
	PrivClearRows();
	PrivClearServerView();
	return true;
}

void PL_BrowseServersHandler::PrivClearRows()
{
	// Rows go before the copies, since their item data points into myResponses and would otherwise
	// dangle.
	if (myGamesList)
		myGamesList->Clear();
	myResponses.clear();
}

void PL_BrowseServersHandler::PrivClearServerView()
{
	if (myMapPlate)
		myMapPlate->SetImage(nullptr);
	if (myServerInfoList)
		myServerInfoList->Clear();
	if (myPlayersList)
		myPlayersList->Clear();
}

bool PL_BrowseServersHandler::Update()
{
	if (myNetworkErrorFlag)
	{
		// Clearing the flag first makes a failure get reported once, even though the calls below
		// change which screens are active.
		myNetworkErrorFlag = false;
		const std::u16string text = PL_NetworkText::GameText(myGameText, "myErrors.myGeneralNetworkError");
		(void)PLCO_OptionList::AddItem(text.c_str(), myContext.myErrors, 2);
		if (myManager)
		{
			myManager->DeactivateAllGuis();
			myManager->ActivateGui(Id("Backdrop"), QG_Event::NoGuiId());
		}
		if (myContext.mySwitch)
			myContext.mySwitch->SwitchGui("Menu_Main", "");
		return true;
	}
	// A failing finder only sets the flag; the screen change waits for the next Update, so the
	// rest of this frame still runs with the finder and rows in place.
	if (myGameFinder && !myGameFinder->Update())
		myNetworkErrorFlag = true;
	if (myPlayerNameInput)
	{
		const char16_t* name = myPlayerNameInput->GetText();
		const std::u16string clean = PL_NetworkText::WithoutBackslashes(name);
		// Stripping can only shorten the text, so comparing lengths is enough to detect a
		// backslash. The input is rewritten only in that case and is otherwise left alone while
		// the player types.
		if (name && clean.size() != std::char_traits<char16_t>::length(name))
			myPlayerNameInput->SetText(clean.c_str());
	}
	// Runs after the finder's turn, so a host heard in this very frame has its receive time
	// renewed before its age is checked.
	PrivRemoveSilentRows();
	return true;
}

void PL_BrowseServersHandler::PrivRemoveSilentRows()
{
	if (!myGamesList)
		return;
	const u32 now = PrivNow();
	bool selectedGoneFlag = false;
	// Walks from the last row to the first, because removing a row shifts those after it, and
	// these have already been checked.
	for (s32 row = myGamesList->GetItemCount() - 1; row >= 0; --row)
	{
		auto* response = reinterpret_cast<PLR_GameFinder::Response*>(myGamesList->GetItemData(row));
		// A host last heard at 5000 stays up to and including 15000 and goes at 15001. A row
		// without a copy is removed as well.
		if (response && now - response->myReceiveTime <= ourSilenceMilliseconds)
			continue;
		// Has to be tested before RemoveItem, while the row number still refers to the same entry
		// as the selection.
		if (row == myGamesList->GetSelectedIndex())
			selectedGoneFlag = true;
		if (response)
			QC_LOG("The game at '%s','%d' went silent: it leaves the list", response->myHostAddress.c_str(), s32(response->myPort));
		// The row is taken out before its copy is freed, so the list at no time holds a pointer to
		// a deleted announcement.
		myGamesList->RemoveItem(row);
		std::erase_if(myResponses, [response](const auto& aCopy) { return aCopy.get() == response; });
	}
	if (selectedGoneFlag)
		PrivClearServerView();
}

// Looks the map up by its 64-bit key, passed as low half, then high half: 0x0000000200000001 is
// searched as 1 and 2. Null means either no match list or an unknown map, and callers treat both
// as unknown.
const PLCO_MissionMetaInfo* PL_BrowseServersHandler::PrivFindMap(const PLR_GameFinder::Response& aResponse) const
{
	const TVNO_MapList* maps = myContext.myMatchMaps;
	return maps ? maps->FindMapByHash(u32(aResponse.myMapKey), u32(aResponse.myMapKey >> 32)) : nullptr;
}

std::u16string PL_BrowseServersHandler::BuildRowText(const PLR_GameFinder::Response& aResponse,
	const PLCO_MissionMetaInfo* aMap, const char16_t* aModName) const
{
	// The backslash separates columns, so the names are cleaned before they are appended; a stray
	// one would shift the fields that follow.
	std::u16string row = PL_NetworkText::CleanName(aResponse.myServerName.c_str());
	row += u'\\';
	if (aMap)
		row += PL_NetworkText::CleanName(aMap->GetName());
	else
		row += PL_NetworkText::GameText(myGameText, "myMultiplayerFrontend.myUnknownMap");
	row += u'\\';
	const char* icon = Ice::GetMemberValue(myContext.myRoot,
		aResponse.myPasswordFlag ? "myVornholdInfo.myGameIcons.myPasswordIcon" : "myVornholdInfo.myGameIcons.myNoPasswordIcon",
		Ice::FAIL_SILENT);
	row += PL_NetworkText::Widen(icon);
	row += u'\\';
	// The shown count is capped at the maximum: an announcement of 12 players with a maximum of 8
	// reads 8/8, and 3 of 8 reads 3/8.
	row += locNumber(std::min(aResponse.myNumPlayers, aResponse.myMaxPlayers));
	row += u'/';
	row += locNumber(aResponse.myMaxPlayers);
	row += u"\\0\\";
	row += PL_NetworkText::CleanName(aModName);
	return row;
}

bool PL_BrowseServersHandler::TakeResponse(const PLR_GameFinder::Response& aResponse)
{
	if (!myGamesList)
		return true;
	const PLCO_MissionMetaInfo* map = PrivFindMap(aResponse);
	std::u16string modName;
	// A game that needs a mod not installed here is skipped. If it already had a row, that row is
	// no longer refreshed and ages out in PrivRemoveSilentRows. Id 0 means no mod and leaves the
	// name empty.
	if (aResponse.myModId != 0)
	{
		PLCO_ModList* mods = PLCO_ModList::GetInstance();
		if (!mods || !mods->HasMod(u32(aResponse.myModId)))
			return true;
		QC_Str<char> name;
		modName = PL_NetworkText::Widen(mods->GetModName(u32(aResponse.myModId), name));
	}
	const std::u16string text = BuildRowText(aResponse, map, modName.c_str());

	s32 row = -1;
	for (s32 index = 0; index < myGamesList->GetItemCount(); ++index)
	{
		auto* copy = reinterpret_cast<PLR_GameFinder::Response*>(myGamesList->GetItemData(index));
		// Address and port together identify a host, so two games on one machine get separate rows
		// while a renamed server keeps its row.
		if (copy && copy->myHostAddress == aResponse.myHostAddress && copy->myPort == aResponse.myPort)
		{
			row = index;
			break;
		}
	}
	if (row >= 0)
	{
		// The announcement is assigned into the existing copy, so the pointer in the row stays
		// valid and the host keeps its place in the list.
		auto* copy = reinterpret_cast<PLR_GameFinder::Response*>(myGamesList->GetItemData(row));
		*copy = aResponse;
		myGamesList->SetItemText(row, text.c_str());
	}
	else
	{
		// The limit applies to new hosts only; those already listed go on being refreshed when the
		// list is full. The message is logged once in the handler's lifetime.
		if (myGamesList->GetItemCount() >= ourMaxRows)
		{
			if (!myRowCapLoggedFlag)
				QC_LOG("The server list is full (%d rows): further hosts are not listed", ourMaxRows);
			myRowCapLoggedFlag = true;
			return true;
		}
		// Each copy is allocated on its own, so growth of the vector moves only the owning
		// pointers and not the objects the rows point to.
		myResponses.push_back(std::make_unique<PLR_GameFinder::Response>(aResponse));
		PLR_GameFinder::Response* copy = myResponses.back().get();
		const std::string name = PL_NetworkText::Narrow(PL_NetworkText::CleanName(copy->myServerName.c_str()).c_str());
		QC_LOG("Received info about a game ('%s','%s','%d')", name.c_str(), copy->myHostAddress.c_str(), s32(copy->myPort));
		row = myGamesList->AddItem(0, reinterpret_cast<intptr_t>(copy), text.c_str());
	}
	// With nothing selected, the first row is chosen so that the details are not blank. Otherwise
	// they are rebuilt only if the announcement belongs to the selected row.
	if (myGamesList->GetSelectedIndex() < 0 && myGamesList->GetItemCount() > 0)
	{
		myGamesList->SetSelectedIndex(0);
		PrivShowServerInfo();
	}
	else if (row == myGamesList->GetSelectedIndex())
		PrivShowServerInfo();
	return true;
}

// The result is borrowed from myResponses and is valid only until the row is removed or the list
// cleared, so callers use it at once and do not keep it.
const PLR_GameFinder::Response* PL_BrowseServersHandler::PrivSelectedResponse() const
{
	if (!myGamesList)
		return nullptr;
	const s32 row = myGamesList->GetSelectedIndex();
	if (row < 0 || row >= myGamesList->GetItemCount())
		return nullptr;
	return reinterpret_cast<const PLR_GameFinder::Response*>(myGamesList->GetItemData(row));
}

void PL_BrowseServersHandler::PrivShowServerInfo()
{
	if (!myGamesList || myGamesList->GetSelectedIndex() < 0)
		return;
	myServerInfoList->Clear();
	myPlayersList->Clear();
	const PLR_GameFinder::Response* response = PrivSelectedResponse();
	if (!response)
	{
		myMapPlate->SetImage(nullptr);
		return;
	}
	const auto text = [this](const char* aKey) { return PL_NetworkText::GameText(myGameText, aKey); };
	if (const PLCO_MissionMetaInfo* map = PrivFindMap(*response))
	{
		myMapPlate->SetImage(map->GetOverviewMapFile());
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* modes = directory ? directory->GetGameModes() : nullptr;
		// The mode's display name is reached through several optional steps; if one of them yields
		// nothing, the line shows the text for unknown.
		const Ice* mode = modes && map->GetGameMode() ? Ice::GetMember(modes, map->GetGameMode(), Ice::FAIL_SILENT) : nullptr;
		const char16_t* modeName = mode ? Ice::GetMemberValueLocString(mode, "myDisplayName", Ice::FAIL_SILENT) : nullptr;
		locAddInfo(myServerInfoList, text("myMultiplayerFrontend.myGameMode"),
			modeName ? std::u16string(modeName) : text("myMultiplayerFrontend.myUnknown"));
	}
	else
		myMapPlate->SetImage(nullptr);
	u32 spectators = 0;
	for (const PLR_GameFinder::Player& player : response->myPlayers)
		spectators += player.mySpectatorFlag ? 1 : 0;
	// Spectators are part of the announced count: 10 with 3 spectators shows 7 players. The
	// comparison keeps the unsigned subtraction from wrapping when the player list holds more
	// spectators than the count admits.
	const u32 players = response->myNumPlayers > spectators ? response->myNumPlayers - spectators : 0;
	locAddInfo(myServerInfoList, text("myMultiplayerFrontend.myPlayers"),
		locNumber(players) + u"/" + locNumber(response->myMaxPlayers));
	locAddInfo(myServerInfoList, text("myMultiplayerFrontend.mySpectators"), locNumber(spectators));
	// A LAN announcement carries no ranking: LAN games are unranked.
	locAddInfo(myServerInfoList, text("myMultiplayerFrontend.myRanked"), text("myMultiplayerFrontend.myNo"));
	// The finite test comes first because clamp lets a NaN through, and converting that to an
	// integer is undefined. The upper bound fits an s32. A value of 125.9 becomes 125 seconds and
	// is shown as 2:05.
	const f32 left = std::isfinite(response->myGameModeValue) ? std::clamp(response->myGameModeValue, 0.0f, 1.0e7f) : 0.0f;
	const s32 seconds = s32(left);
	std::u16string time = locNumber(seconds / 60) + u":";
	if (seconds % 60 < 10)
		time += u"0";
	time += locNumber(seconds % 60);
	locAddInfo(myServerInfoList, text("myMultiplayerFrontend.myTimeLeft"), time);
	locAddInfo(myServerInfoList, text("myMultiplayerFrontend.myIpNumber"),
		PL_NetworkText::CleanName(PL_NetworkText::Widen(response->myHostAddress.c_str()).c_str()));
	for (const PLR_GameFinder::Player& player : response->myPlayers)
	{
		const std::u16string name = PL_NetworkText::CleanName(player.myName.c_str());
		if (!name.empty())
			myPlayersList->AddItem(0, 0, name.c_str());
	}
}

// Writes the name to the profile and, where present, to the match's own copy, so that both hold
// the same text without backslashes.
void PL_BrowseServersHandler::PrivSavePlayerName()
{
	if (!myPlayerNameInput || !myContext.myProfiles)
		return;
	const std::u16string name = PL_NetworkText::WithoutBackslashes(myPlayerNameInput->GetText());
	myContext.myProfiles->SetPlayerName(name.c_str());
	if (myContext.myMatchPlayerName)
		*myContext.myMatchPlayerName = name;
}

void PL_BrowseServersHandler::PrivJoin()
{
	PrivSavePlayerName();
	TVNO_GameSetup* settings = myContext.myPlaySettings;
	// Empties the password so that one typed for an earlier join is not carried over to this host.
	if (settings)
		settings->myJoinPassword[0] = 0;
	if (myContext.myOnlineSessionSuspendedFlag)
		*myContext.myOnlineSessionSuspendedFlag = true;
	const PLR_GameFinder::Response* response = PrivSelectedResponse();
	if (!response || !settings)
		return;
	// The mod is checked again before the play type or join address is touched, so a refusal
	// leaves those settings as they were.
	if (response->myModId != 0)
	{
		PLCO_ModList* mods = PLCO_ModList::GetInstance();
		if (!mods || !mods->HasMod(u32(response->myModId)))
			return;
	}
	if (myNavigator)
	{
		myNavigator->myCampaignStep = nullptr;
		myNavigator->myOldSaveFlag = false;
	}
	settings->myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN;
	const PLCO_MissionMetaInfo* map = PrivFindMap(*response);
	// A map unknown here does not stop the join; its name is simply left empty.
	settings->myMapName = map && map->GetMapFile() ? map->GetMapFile() : "";
	PL_NetworkText::CopyBounded(settings->myJoinAddress, sizeof(settings->myJoinAddress), response->myHostAddress.c_str());
	settings->myJoinPort = response->myPort;
	const std::u16string name = PL_NetworkText::CleanName(response->myServerName.c_str());
	PL_NetworkText::CopyBounded(settings->myGameName, sizeof(settings->myGameName) / sizeof(char16_t), name.c_str());
	// A LAN announcement does not say whether the game is an FPM game.
	settings->myFPMModeFlag = false;
	// With a password, only the dialog opens: the settings are already filled in, but neither the
	// connecting screen nor the state event follows from here.
	if (response->myPasswordFlag)
	{
		if (myManager)
			myManager->ActivateGui(Id("MP_Password"), QG_Event::NoGuiId());
		return;
	}
	if (myManager)
		myManager->ActivateGui(Id("Connecting"), QG_Event::NoGuiId());
	if (myNavigator)
		myNavigator->SetEvent(EVENT_SET_PLAY_STATE);
}

void PL_BrowseServersHandler::PrivUpdateJoinButton()
{
	QG_Button* button = nullptr;
	Find(myGui, "JoinGameButton", button);
	if (!button)
		return;
	const PLR_GameFinder::Response* response = PrivSelectedResponse();
	// A game at its maximum, such as 8 of 8, disables the button, as does having no selection.
	const bool fullFlag = response && response->myNumPlayers >= response->myMaxPlayers;
	button->SetState(!response || fullFlag ? STATE_DISABLED : STATE_NORMAL);
}

bool PL_BrowseServersHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myGamesList)
		return true;
	const s32 widget = anEvent.myWidgetId;
	if ((anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && widget == myGamesList->GetId())
		PrivShowServerInfo();
	if ((anEvent.myFlags & FLAG_COMMITTED) && widget == myPlayerNameInput->GetId())
		PrivSavePlayerName();
	if (anEvent.myFlags & FLAG_ACTIVATED)
	{
		if (widget == myInfoTabButton->GetId() || widget == myPlayersTabButton->GetId())
			myTabView.OnTabButton(widget == myInfoTabButton->GetId() ? myInfoTabButton : myPlayersTabButton);
		else if (widget == myJoinButton->GetId())
			PrivJoin();
		else if (widget == myConnectToIPButton->GetId())
		{
			// Saved before another screen opens, since the edit may not have been committed yet.
			PrivSavePlayerName();
			if (myManager)
				myManager->ActivateGui(Id("ConnectToIP"), QG_Event::NoGuiId());
		}
		else if (widget == myCreateServerButton->GetId())
		{
			PrivSavePlayerName();
			PL_ShowServerCreation(myContext);
			return true;
		}
		if (widget == myGamesList->GetId())
			PrivUpdateJoinButton();
		else if (widget == myWirelessButton->GetId() && myContext.mySwitch)
			myContext.mySwitch->SwitchGui("Menu_Multiplayer", "Wireless");
	}
	if ((anEvent.myFlags & FLAG_PRESSED) && widget == myGamesList->GetId())
	{
		const f32 now = QI_Time::ourCurrentTime.load();
		const s32 row = myGamesList->GetSelectedIndex();
		// Presses on row 3 at 5.0 and 5.2 seconds join. The stored time is then set back to 4.9,
		// so a press at 5.4 is 0.5 away and does not join again. The starting index of -1 keeps
		// the very first press from pairing.
		const bool doubleFlag = now - myLastClickTime < locRowDoubleClickSeconds && row >= 0 && row == myLastClickIndex;
		myLastClickTime = now;
		myLastClickIndex = row;
		if (doubleFlag)
		{
			// A third click starts a new pair.
			myLastClickTime = now - locRowDoubleClickSeconds;
			PrivJoin();
		}
	}
	return true;
}
