/*
 * Runs one page of the server browser, the searched list or the favourites, as the constructor's
 * flag says. Init fetches the widgets once; Hide(false) listens to the tracker and asks for
 * servers when the list is empty. The answers come back through ReceiveMatchingServer, which
 * filters them into myRecords and the rows, and ReceiveExtendedGameInfo, which fills the selected
 * server's details. Rows and records are tied by server id, and mySelectedServerId names the one
 * the buttons act on. Favourites, look-up time, last click and radar icon are static, so both
 * pages share them.
 */
#include "TVNVORN_ServerListScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerFilter.h"
#include "QVH_ServerTracker.h"
#include "QVH_TrackableServerFullInfo.h"
#include "PLCO_DataDirectory.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "TVNP_VisualConfig.h"
#include "TVNVORN_GameRadar.h"
#include "TVNVORN_PlayerText.h"
#include "PLCO_MissionMetaInfo.h"
#include "TVNO_MapList.h"
#include "TVNVORN_FavouriteServersFile.h"
#include "TVNVORN_ServerDetails.h"
#include "TVNVORN_ServerFilterFile.h"

#include <cstdio>

TVNVORN_ServerListScreenHandler* TVNVORN_ServerListScreenHandler::ourServerList = nullptr;
TVNVORN_ServerListScreenHandler* TVNVORN_ServerListScreenHandler::ourFavouritesList = nullptr;
std::vector<TVNVORN_ServerListScreenHandler::Favourite> TVNVORN_ServerListScreenHandler::ourFavourites;
bool TVNVORN_ServerListScreenHandler::ourFavouritesLoadedFlag = false;
u32 TVNVORN_ServerListScreenHandler::ourLastLookup = 0;
bool TVNVORN_ServerListScreenHandler::ourLookedUpFlag = false;
u32 TVNVORN_ServerListScreenHandler::ourLastClickedServer = TVNVORN_ServerListScreenHandler::NO_SERVER;
u32 TVNVORN_ServerListScreenHandler::ourLastClickTime = 0;
TVNVORN_ServerListScreenHandler::JoinFunction TVNVORN_ServerListScreenHandler::ourJoin;
std::string TVNVORN_ServerListScreenHandler::ourFolder;
const TVNO_MapList* TVNVORN_ServerListScreenHandler::ourLocalMaps = nullptr;
QC_Image* TVNVORN_ServerListScreenHandler::ourRadarIcon = nullptr;

namespace
{
	using Filter = TVNVORN_ServerListFilter;

	const char* const locComboNames[Filter::COMBO_COUNT] = {"myCombo_Friends", "myCombo_Password",
		"myCombo_Population", "myCombo_Dedicated", "myCombo_Ranked", "myCombo_Mod", "myCombo_Rankbalance",
		"myCombo_Gamemode"};
	// The position of a text is the item's filter value, so the order must stay that of the
	// filter's combo indexes. Rows with three items end in a null that is not read, because Init
	// stops at ourComboItemCounts.
	const char* const locComboTexts[Filter::COMBO_COUNT][4] = {
		{"myFilters.NoFilter", "myFilters.FriendsOnServer", "myFilters.ContactOnServer", "myFilters.NoFriendsOnServer"},
		{"myFilters.NoFilter", "myFilters.NoPassword", "myFilters.NeedPassword", nullptr},
		{"myFilters.NoFilter", "myFilters.NotFull", "myFilters.NotEmpty", "myFilters.NotFullNotEmpty"},
		{"myFilters.NoFilter", "myFilters.Dedicated", "myFilters.NonDedicated", nullptr},
		{"myFilters.NoFilter", "myFilters.Ranked", "myFilters.Unranked", nullptr},
		{"myFilters.NoFilter", "myFilters.modOnServer", "myFilters.modNotOnServer", nullptr},
		{"myFilters.NoFilter", "myFilters.rankBalanced", "myFilters.notRankBalanced", nullptr},
		{"myFilters.NoFilter", "myFilters.domination", "myFilters.assault", "myFilters.tow"},
	};
	const char* const locInputNames[Filter::TEXT_COUNT] = {"myTextInput_MapName", "myTextInput_ServerName",
		"myTextInput_MaxPing"};
	const s32 locInputLengths[Filter::TEXT_COUNT] = {16, 16, 4};

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		// The widget pointer may be null, which counts as not pressed. The flag is needed as well
		// as the id, because a list also reports selection changes under the same id.
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::u16string locNumber(u32 aValue)
	{
		// The largest u32 has 10 digits, so 16 characters hold it with its zero.
		char text[16];
		std::snprintf(text, sizeof(text), "%u", aValue);
		return std::u16string(text, text + std::char_traits<char>::length(text));
	}

	std::u16string locAddress(u32 anAddress)
	{
		// Network byte order: the first byte in memory is the first part.
		const u8* parts = reinterpret_cast<const u8*>(&anAddress);
		char text[20];
		std::snprintf(text, sizeof(text), "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
		return std::u16string(text, text + std::char_traits<char>::length(text));
	}

	bool locSameSettings(const Filter::Settings& aFirst, const Filter::Settings& aSecond)
	{
		for (u32 combo = 0; combo < Filter::COMBO_COUNT; ++combo)
			if (aFirst.myCombos[combo] != aSecond.myCombos[combo])
				return false;
		for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
			if (aFirst.myTexts[text] != aSecond.myTexts[text])
				return false;
		return true;
	}

	// A cached profile of one of anIds plays on the server.
	bool locAnyOnServer(const u32* anIds, s32 aCount, u32 aServerId)
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		// Ids 0 and 1 are refused before any comparison, so a profile whose online status is 0 or
		// 1 is not taken to be on a server.
		if (!messaging || aServerId <= 1)
			return false;
		for (s32 index = 0; index < aCount; ++index)
		{
			QVH_Profile profile;
			// Only cached profiles are looked at; a friend whose profile is not in the cache
			// counts as not on the server.
			if (messaging->GetProfileCache().GetProfile(anIds[index], profile) && profile.myOnlineStatus == aServerId)
				return true;
		}
		return false;
	}
} // namespace

TVNVORN_ServerListScreenHandler::TVNVORN_ServerListScreenHandler(QG_Manager* aManager, const Ice* aTexts,
	bool aFavouritesFlag)
	: QG_Handler(aManager, aFavouritesFlag ? "VornholdServersFavorites_WIP" : "VornholdServersList_WIP")
	, myTexts(aTexts)
	, myFavouritesFlag(aFavouritesFlag)
{
	(aFavouritesFlag ? ourFavouritesList : ourServerList) = this;
}

TVNVORN_ServerListScreenHandler::~TVNVORN_ServerListScreenHandler()
{
	QC_LOG("TVNVORN_ServerListScreenHandler::~TVNVORN_ServerListScreenHandler()");
	// The tracker must forget this listener before the object goes, or it would call into a
	// destroyed page.
	PrivListen(false);
	myRecords.clear();
	PrivDropPreview();
	// Either page deletes the shared icon; the null set after it makes CreateGameRadar load it
	// again when the other page needs it.
	QC_Image::Delete(ourRadarIcon);
	ourRadarIcon = nullptr;
	// The favourites are dropped with their own page only. Clearing the loaded flag makes the next
	// Init read them from disk again.
	if (myFavouritesFlag)
	{
		ourFavourites.clear();
		ourFavouritesLoadedFlag = false;
	}
	if (ourServerList == this)
		ourServerList = nullptr;
	if (ourFavouritesList == this)
		ourFavouritesList = nullptr;
}

const char16_t* TVNVORN_ServerListScreenHandler::PrivText(const char* aKey) const
{
	// The result is not null: a text that is missing becomes an empty string, so callers can
	// append it unchecked.
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

std::string TVNVORN_ServerListScreenHandler::PrivPath(const char* aName) const
{
	return PrivFilePath(aName);
}

std::string TVNVORN_ServerListScreenHandler::PrivFilePath(const char* aName)
{
	// A folder set in ourFolder replaces the user folder for both files. Without it, a name other
	// than the filter file's gets the favourites' path, and the path stays empty when GetPath
	// finds none.
	if (!ourFolder.empty())
		return ourFolder + "/" + aName;
	std::string path;
	if (std::string(aName) == TVNVORN_ServerFilterFile::FILE_NAME)
		(void)TVNVORN_ServerFilterFile::GetPath(path);
	else
		(void)TVNVORN_FavouriteServersFile::GetPath(path);
	return path;
}

bool TVNVORN_ServerListScreenHandler::Init()
{
	// A second call changes nothing, so Activate can call this each time without doubling the
	// combo items and tabs.
	if (myReadyFlag)
		return true;
	if (!myGui)
		return false;
	myJoinButton = myGui->GetWidget<QG_Button>("myButton_JoinServer", true);
	myList = myGui->GetWidget<QG_MultiColumnTextList>(myFavouritesFlag ? "myFavoritesList" : "myGamesList", true);
	myFavouriteButton = myGui->GetWidget<QG_Button>(
		myFavouritesFlag ? "myButton_RemoveFromFavorites" : "myButton_AddToFavorites", true);
	myUpdateButton = myGui->GetWidget<QG_Button>("myButton_Update", true);
	myDetailsButton = myGui->GetWidget<QG_Button>("myServerDetailsButton", true);
	myPlayersButton = myGui->GetWidget<QG_Button>("myButton_PlayersOnServer", true);
	myDetailsList = myGui->GetWidget<QG_MultiColumnTextList>("myGameDetailsList", true);
	myPlayersList = myGui->GetWidget<QG_MultiColumnTextList>("myPlayersList", true);
	myMapDisplay = myGui->GetBaseWidget("myMapDisplay", true);
	myRespondingLabel = myGui->GetWidget<QG_TextLabel>("myText_RespondingNum", true);
	myMatchedLabel = myGui->GetWidget<QG_TextLabel>("myText_MatchedNum", true);
	myTotalLabel = myGui->GetWidget<QG_TextLabel>("myText_TotalNum", true);
	bool foundFlag = myJoinButton && myList && myFavouriteButton && myUpdateButton && myDetailsButton
		&& myPlayersButton && myDetailsList && myPlayersList && myMapDisplay && myRespondingLabel && myMatchedLabel && myTotalLabel;
	// The look-up stands before foundFlag in the condition, so it runs for each widget even after
	// one was missing; the other way round, the && would skip the rest.
	for (u32 combo = 0; combo < Filter::COMBO_COUNT; ++combo)
		foundFlag = (myCombos[combo] = myGui->GetWidget<QG_ComboBox>(locComboNames[combo], true)) && foundFlag;
	for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
		foundFlag = (myInputs[text] = myGui->GetWidget<QG_TextInput>(locInputNames[text], true)) && foundFlag;
	// A missing widget ends Init before items or tabs are added and before myReadyFlag is set. The
	// other methods test that flag before they use the widgets.
	if (!foundFlag)
	{
		QC_LOG("Could not find all widgets.");
		return false;
	}
	for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
		myInputs[text]->SetMaxLength(locInputLengths[text]);
	for (u32 combo = 0; combo < Filter::COMBO_COUNT; ++combo)
	{
		// The item index is also stored as the item's data, and ReadSettings takes the selected
		// index itself as the filter value.
		for (u32 item = 0; item < Filter::ourComboItemCounts[combo]; ++item)
			myCombos[combo]->AddItem(PrivText(locComboTexts[combo][item]), intptr_t(item));
		(void)myCombos[combo]->SetSelectedIndex(0);
	}
	// The columns follow the cells of PrivRowText: 0 to 2 are the friend, ranked and password
	// icons, 6 is the players and 7 the ping.
	for (s32 column : {0, 1, 2})
		myList->SetColumnType(column, QG_MultiColumnTextList::COLUMN_PREFAB, QG_MultiColumnTextList::ALIGN_CENTRE);
	for (s32 column : {6, 7})
		myList->SetColumnType(column, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	// These match the three cells PrivFillDetails writes for a player: an empty one, the name and
	// the score.
	myPlayersList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myPlayersList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
	myPlayersList->SetColumnType(2, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	myDetailsList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	auto* detailsPage = new QG_TabView::Compound;
	detailsPage->AddWidget(myDetailsList);
	auto* playersPage = new QG_TabView::Compound;
	playersPage->AddWidget(myPlayersList);
	// The details tab is added first and so is tab 0, the one Hide selects whenever the page is
	// shown.
	myDetailTabs.AddTab(detailsPage, myDetailsButton, 0, 0);
	myDetailTabs.AddTab(playersPage, myPlayersButton, 0, 0);
	// The flag has to be set before the calls below: PrivClearList would leave the widgets alone,
	// and ApplySettings would not write the loaded filters into them.
	myReadyFlag = true;
	PrivClearList();
	PrivLoadServerFilters();
	// The page that is set up second finds the shared favourites loaded and leaves them as they
	// are, with the addresses learned so far.
	if (!ourFavouritesLoadedFlag)
		PrivLoadFavourites();
	return true;
}

void TVNVORN_ServerListScreenHandler::PrivListen(bool aFlag)
{
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
		return;
	// Removing first keeps the page registered once, however often it is told to listen; Hide and
	// OnNewListButton both do so in one showing.
	tracker->RemoveListener(this);
	if (aFlag)
		tracker->AddListener(this);
}

bool TVNVORN_ServerListScreenHandler::Activate()
{
	if (!Init())
		return false;
	// The page starts hidden here; Hide(false) is what shows it and starts the requests.
	Hide(true);
	// A list left for longer than KEEP_LIST_MS is emptied, which makes the next Hide(false) ask
	// for a new one. After a shorter absence the old rows are still there.
	if (myDeactivatedFlag && QVH_Clock::Get().GetMilliseconds() - myLastDeactivate > KEEP_LIST_MS)
		PrivClearList();
	return true;
}

bool TVNVORN_ServerListScreenHandler::Deactivate()
{
	QC_LOG("TVNVORN_ServerListScreenHandler::Deactivate()");
	// Activate measures the absence from this moment to decide whether the rows are still worth
	// keeping.
	myLastDeactivate = QVH_Clock::Get().GetMilliseconds();
	myDeactivatedFlag = true;
	PrivSaveServerFilters();
	myHiddenFlag = true;
	PrivListen(false);
	return true;
}

void TVNVORN_ServerListScreenHandler::Hide(bool aHideFlag)
{
	if (aHideFlag)
	{
		// Saved on hiding because both pages share the filter file: the page shown next reads it
		// in its own Hide(false).
		PrivSaveServerFilters();
		// Only a list that was shown ends the search: hiding the hidden
		// page must not drop the pings of the page shown.
		QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
		// This tests the state from before the call, so myHiddenFlag may only be set further down.
		if (tracker && !myHiddenFlag)
			tracker->CancelFindMatchingServers();
		if (myReadyFlag)
			myGui->SetAllWidgetsState(QG_Widget::STATE_HIDDEN);
		PrivListen(false);
		myHiddenFlag = true;
		return;
	}
	myHiddenFlag = false;
	if (!myReadyFlag)
		return;
	PrivListen(true);
	// The filters must be in the widgets before OnNewListButton below, which reads its settings
	// back from them.
	PrivLoadServerFilters();
	// This also tries again when an earlier load failed or found nothing.
	if (ourFavourites.empty())
		PrivLoadFavourites();
	// This wakes every widget of the page, so the disabled buttons and the choice of tab have to
	// be set after it.
	myGui->SetAllWidgetsState(QG_Widget::STATE_NORMAL);
	myJoinButton->SetState(QG_Widget::STATE_DISABLED);
	myDetailTabs.myCurrentTab = 0;
	myDetailTabs.Show();
	myFavouriteButton->SetState(QG_Widget::STATE_DISABLED);
	// An empty list starts a request at once; otherwise the old rows stay and only the selected
	// server is asked again.
	if (myList->GetItemCount() == 0)
		(void)OnNewListButton();
	else if (myList->GetSelectedIndex() >= 0)
	{
		PrivUpdateFavouriteButton();
		OnSelectGameInList();
	}
}

void TVNVORN_ServerListScreenHandler::ApplySettings(const Filter::Settings& aSettings)
{
	// The settings are kept even before the widgets exist, so PrivLoadServerFilters can build on
	// them later.
	mySettings = aSettings;
	if (!myReadyFlag)
		return;
	for (u32 combo = 0; combo < Filter::COMBO_COUNT; ++combo)
		(void)myCombos[combo]->SetSelectedIndex(s32(aSettings.myCombos[combo]));
	for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
		myInputs[text]->SetText(aSettings.myTexts[text].c_str());
}

void TVNVORN_ServerListScreenHandler::ReadSettings()
{
	if (!myReadyFlag)
		return;
	for (u32 combo = 0; combo < Filter::COMBO_COUNT; ++combo)
	{
		// A combo without a selection reports a negative index, which is stored as 0, no filter.
		const s32 index = myCombos[combo]->GetSelectedIndex();
		mySettings.myCombos[combo] = index > 0 ? u32(index) : 0;
	}
	for (u32 text = 0; text < Filter::TEXT_COUNT; ++text)
		mySettings.myTexts[text] = myInputs[text]->GetText() ? myInputs[text]->GetText() : u"";
}

void TVNVORN_ServerListScreenHandler::PrivLoadServerFilters()
{
	Filter::Settings settings = mySettings;
	// These are the values used when the file cannot be taken: ranked, dedicated and rank-balanced
	// servers. Load replaces all of the settings or none, so a damaged file leaves exactly these
	// and the present values of the others.
	settings.myCombos[Filter::COMBO_RANKED] = 1;
	settings.myCombos[Filter::COMBO_DEDICATED] = 1;
	settings.myCombos[Filter::COMBO_RANK_BALANCE] = 1;
	(void)TVNVORN_ServerFilterFile::Load(PrivPath(TVNVORN_ServerFilterFile::FILE_NAME).c_str(), settings);
	ApplySettings(settings);
	// PrivSaveServerFilters compares with this copy, so showing and hiding the page without
	// touching a filter writes no file.
	mySavedSettings = settings;
}

void TVNVORN_ServerListScreenHandler::PrivSaveServerFilters()
{
	if (!myReadyFlag)
		return;
	// Any change of a filter widget since the file was read or written.
	ReadSettings();
	myFiltersChangedFlag = myFiltersChangedFlag || !locSameSettings(mySavedSettings, mySettings);
	if (!myFiltersChangedFlag)
		return;
	// The saved copy moves on only when the write succeeded. After a failure the settings still
	// differ from it, so the next call tries again although the flag below is cleared.
	if (TVNVORN_ServerFilterFile::Save(PrivPath(TVNVORN_ServerFilterFile::FILE_NAME).c_str(), mySettings))
		mySavedSettings = mySettings;
	myFiltersChangedFlag = false;
}

void TVNVORN_ServerListScreenHandler::PrivLoadFavourites()
{
	std::vector<u32> keys;
	const std::string path = PrivFilePath(TVNVORN_FavouriteServersFile::FILE_NAME);
	// When loading fails the present favourites stay untouched.
	if (TVNVORN_FavouriteServersFile::Load(path.c_str(), keys, QVH_ServerTracker::GetInstance()))
	{
		ourFavourites.clear();
		// The search runs over the entries added so far, so a key that stands twice in the file is
		// taken once.
		for (u32 key : keys)
			if (PrivFindFavourite(key) < 0)
			{
				Favourite favourite;
				favourite.myKey = key;
				ourFavourites.push_back(favourite);
			}
	}
	// Set after a failed load too, so Init does not try again; Hide does, as long as the list is
	// empty.
	ourFavouritesLoadedFlag = true;
}

void TVNVORN_ServerListScreenHandler::AddFavourite(const ServerInfo& aServer)
{
	// A favourite is known by the hash of its server's name: servers of the same name share one
	// entry, and a renamed server no longer matches its old one.
	const u32 key = QC_HashWideString(aServer.myServerName.GetText());
	if (PrivFindFavourite(key) < 0)
	{
		Favourite favourite;
		favourite.myKey = key;
		favourite.myServer = aServer;
		// The server record comes with the address, so this favourite can be pinged directly and
		// needs no look-up by key.
		favourite.myKnownFlag = true;
		ourFavourites.push_back(favourite);
	}
	PrivSaveFavourites();
	// A favourites page on screen asks again at once so that the new server appears; a hidden one
	// is left alone.
	if (ourFavouritesList && !ourFavouritesList->IsHidden())
		(void)ourFavouritesList->OnNewListButton();
}

void TVNVORN_ServerListScreenHandler::PrivSaveFavourites()
{
	std::vector<u32> keys;
	for (const Favourite& favourite : ourFavourites)
		keys.push_back(favourite.myKey);
	const std::string path = PrivFilePath(TVNVORN_FavouriteServersFile::FILE_NAME);
	(void)TVNVORN_FavouriteServersFile::Save(path.c_str(), keys, QVH_ServerTracker::GetInstance());
}

s32 TVNVORN_ServerListScreenHandler::PrivFindFavourite(u32 aKey)
{
	for (size_t index = 0; index < ourFavourites.size(); ++index)
		if (ourFavourites[index].myKey == aKey)
			return s32(index);
	return -1;
}

void TVNVORN_ServerListScreenHandler::PrivSetCount(QG_TextLabel* aLabel, u32 aCount)
{
	if (aLabel)
		aLabel->SetText(locNumber(aCount).c_str());
}

void TVNVORN_ServerListScreenHandler::PrivClearList()
{
	myRespondingCount = 0;
	myMatchedCount = 0;
	mySelectedServerId = NO_SERVER;
	myShownServerId = NO_SERVER;
	// Pointers from GetRecord point into this container and must not be used after this call.
	myRecords.clear();
	if (!myReadyFlag)
		return;
	myList->Clear();
	// On a hidden page the disabled state would replace the hidden one and bring the button back
	// on screen.
	if (!myHiddenFlag)
		myFavouriteButton->SetState(QG_Widget::STATE_DISABLED);
	myDetailsList->Clear();
	myPlayersList->Clear();
	PrivDropPreview();
	for (QG_TextLabel* label : {myRespondingLabel, myMatchedLabel, myTotalLabel})
		PrivSetCount(label, 0);
}

s32 TVNVORN_ServerListScreenHandler::GetRowCount() const
{
	return myReadyFlag ? myList->GetItemCount() : 0;
}

const QVH_IServerTrackerListener::ServerInfo* TVNVORN_ServerListScreenHandler::GetRecord(u32 aServerId) const
{
	const auto found = myRecords.find(aServerId);
	return found == myRecords.end() ? nullptr : &found->second;
}

s32 TVNVORN_ServerListScreenHandler::PrivFindRow(u32 aServerId) const
{
	// A row is found by the server id stored as its data, not by its position. The callers make
	// sure myList exists.
	for (s32 row = 0; row < myList->GetItemCount(); ++row)
		if (u32(myList->GetItemData(row)) == aServerId)
			return row;
	return -1;
}

const char16_t* TVNVORN_ServerListScreenHandler::GetLocalMapName(u64 aMapHash)
{
	// The 64-bit hash is passed as its low and high halves. Null means the map is not local, while
	// a local map without a name gives an empty string; callers rely on that difference.
	const PLCO_MissionMetaInfo* map = ourLocalMaps ? ourLocalMaps->FindMapByHash(u32(aMapHash), u32(aMapHash >> 32)) : nullptr;
	return map ? (map->GetName() ? map->GetName() : u"") : nullptr;
}

Filter::Context TVNVORN_ServerListScreenHandler::PrivContext() const
{
	Filter::Context context;
	// The functions capture nothing and ask for the messaging service on each call, so they hold
	// no pointer to the page or to the service.
	context.myFriendOnServer = [](u32 aServerId) {
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging
			&& locAnyOnServer(messaging->GetFriends().GetIds(), messaging->GetFriends().Count(), aServerId);
	};
	context.myContactOnServer = [](u32 aServerId) {
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		if (!messaging)
			return false;
		// The acquaintances are records, not plain ids, so their ids are gathered into an array
		// that locAnyOnServer can take.
		std::vector<u32> acquaintances;
		for (s32 index = 0; index < messaging->GetAcquaintances().Count(); ++index)
			acquaintances.push_back(messaging->GetAcquaintances()[index].myProfileId);
		return locAnyOnServer(acquaintances.data(), s32(acquaintances.size()), aServerId)
			|| locAnyOnServer(messaging->GetClanMembers().GetIds(), messaging->GetClanMembers().Count(), aServerId)
			|| locAnyOnServer(messaging->GetFriends().GetIds(), messaging->GetFriends().Count(), aServerId);
	};
	context.myLocalMapName = [](u64 aMapHash) { return GetLocalMapName(aMapHash); };
	return context;
}

std::u16string TVNVORN_ServerListScreenHandler::PrivRowText(const ServerInfo& aServer) const
{
	const Filter::Context context = PrivContext();
	const bool friendOn = context.myFriendOnServer(aServer.myServerId);
	const char16_t* mapName = context.myLocalMapName(aServer.myMapHash);
	if (!mapName)
		QC_LOG("Got info for unknown map ('%llu')", static_cast<unsigned long long>(aServer.myMapHash));
	// The row has eight cells split by backslashes: friend, ranked, password, name, mod, map,
	// players and ping. Names pass through Cell so that they cannot add a separator of their own,
	// which would shift the cells after them.
	std::u16string row;
	row += PrivText(friendOn ? "myGameIcons.myFriendIcon" : "myGameIcons.myNoFriendIcon");
	row += u'\\';
	row += PrivText(aServer.HasFlag(ServerInfo::FLAG_RANKED) ? "myGameIcons.myRankedIcon" : "myGameIcons.myUnrankedIcon");
	row += u'\\';
	row += PrivText(
		aServer.HasFlag(ServerInfo::FLAG_PASSWORD) ? "myGameIcons.myPasswordIcon" : "myGameIcons.myNoPasswordIcon");
	row += u'\\';
	row += TVNVORN_PlayerText::Cell(aServer.myServerName.GetText());
	row += u'\\';
	// A server without a mod gets an empty cell, but the separator after it must still be written.
	row += aServer.myModId ? locNumber(aServer.myModId) : u"";
	row += u'\\';
	bool missingFlag = false;
	const QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	// One map of the cycle that is not local is enough to turn the map cell red, even when the map
	// being played is local. With an unknown cycle the cell keeps its normal colour.
	if (const QVH_ServerTracker::MapCycle* cycle = tracker ? tracker->GetMapCycle(aServer.myMapCycleHash) : nullptr)
		for (s32 index = 0; index < cycle->myMapHashes.Count() && !missingFlag; ++index)
			missingFlag = !GetLocalMapName(cycle->myMapHashes[index]);
	const std::u16string mapCell = mapName ? TVNVORN_PlayerText::Cell(mapName) : std::u16string(u"???");
	row += missingFlag ? u"<#F00>" + mapCell + u"</>" : mapCell;
	row += u'\\';
	// The count is capped at the maximum, so 9 players on a server for 8 show as 8/8.
	row += locNumber(aServer.myPlayerCount < aServer.myMaxPlayers ? aServer.myPlayerCount : aServer.myMaxPlayers);
	row += u'/';
	row += locNumber(aServer.myMaxPlayers);
	row += u'\\';
	row += locNumber(aServer.myPing);
	return row;
}

bool TVNVORN_ServerListScreenHandler::OnNewListButton()
{
	QC_LOG("TVNVORN_ServerListScreenHandler::OnNewListButton()");
	// Emptying the list first also resets the selection and the counts that the answers will build
	// up again.
	PrivClearList();
	ReadSettings();
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
		return false;
	PrivListen(true);
	if (!myFavouritesFlag)
	{
		QVH_ServerFilter filter;
		Filter::MakeServerFilter(mySettings, filter);
		return tracker->FindMatchingServers(filter);
	}
	// The favourites page sends no search. Its matched count starts at the number of favourites,
	// and ReceiveMatchingServer takes one off for each server it refuses.
	myMatchedCount = u32(ourFavourites.size());
	PrivSetCount(myMatchedLabel, myMatchedCount);
	PrivSetCount(myTotalLabel, myMatchedCount);
	std::vector<u32> unknown;
	// A favourite with a known address is pinged directly. The others are only known by key and
	// must first be looked up; their answer arrives in ReceiveExtendedGameInfo.
	for (const Favourite& favourite : ourFavourites)
		if (favourite.myKnownFlag)
			tracker->AddPinger(favourite.myServer.myAddress, favourite.myServer.myCommunicationPort, false);
		else
			unknown.push_back(favourite.myKey);
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// The look-up is repeated only after LOOKUP_REPEAT_MS, however often the button is pressed.
	// The flag lets the first one through whatever the clock says, and the unsigned difference
	// stays right when the clock wraps.
	if (!unknown.empty() && (!ourLookedUpFlag || now - ourLastLookup > LOOKUP_REPEAT_MS))
	{
		// The request carries its count in a byte.
		for (size_t first = 0; first < unknown.size(); first += 255)
			tracker->GetServersIdentifiedBy(unknown.data() + first,
				s32(unknown.size() - first < 255 ? unknown.size() - first : 255));
		ourLastLookup = now;
		ourLookedUpFlag = true;
	}
	return true;
}

bool TVNVORN_ServerListScreenHandler::OnJoinButton()
{
	QC_LOG("TVNVORN_ServerListScreenHandler::OnJoinButton()");
	// The running search is ended first, even when no server turns out to be selected.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->CancelFindMatchingServers();
	const ServerInfo* server = GetRecord(mySelectedServerId);
	// False without a selected record or a join function; HandleEvent then stops handling a double
	// click.
	if (!server || !ourJoin)
		return false;
	return ourJoin(*server);
}

void TVNVORN_ServerListScreenHandler::PrivUpdateFavouriteButton()
{
	// Setting a state on a hidden page would make the button visible again.
	if (!myReadyFlag || myHiddenFlag)
		return;
	const ServerInfo* server = GetRecord(mySelectedServerId);
	if (!server)
	{
		myFavouriteButton->SetState(QG_Widget::STATE_DISABLED);
		return;
	}
	const bool favouriteFlag = PrivFindFavourite(QC_HashWideString(server->myServerName.GetText())) >= 0;
	// On the favourites page the button removes, so it works for any selected record; on the
	// server list it adds and is disabled for a server that is a favourite already.
	myFavouriteButton->SetState(
		myFavouritesFlag || !favouriteFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

void TVNVORN_ServerListScreenHandler::OnSelectGameInList()
{
	// Update counts the time to the next request from here, so each call, whoever makes it, puts
	// off the automatic one.
	myLastExtendedRequest = QVH_Clock::Get().GetMilliseconds();
	const ServerInfo* server = GetRecord(mySelectedServerId);
	if (!server)
		return;
	// The lists are emptied only when another server is chosen. For a repeated request the old
	// details stay on screen until the answer replaces them.
	if (server->myServerId != myShownServerId)
	{
		myDetailsList->Clear();
		myPlayersList->Clear();
	}
	myShownServerId = server->myServerId;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->AddPinger(server->myAddress, server->myCommunicationPort, true);
	PrivUpdateFavouriteButton();
}

bool TVNVORN_ServerListScreenHandler::ReceiveMatchingServer(const ServerInfo& aServer)
{
	if (!myReadyFlag)
		return true;
	bool keptFlag = true;
	if (myFavouritesFlag)
	{
		// The page takes only servers whose name matches a favourite. The stored record is renewed
		// even if the filters then refuse the server, so a later refresh pings the address seen
		// last.
		const s32 favourite = PrivFindFavourite(QC_HashWideString(aServer.myServerName.GetText()));
		keptFlag = favourite >= 0;
		if (keptFlag)
		{
			ourFavourites[size_t(favourite)].myServer = aServer;
			ourFavourites[size_t(favourite)].myKnownFlag = true;
		}
	}
	keptFlag = keptFlag && Filter::Accepts(mySettings, aServer, PrivContext());
	if (!keptFlag)
	{
		// The server was counted as a match before the list's own tests refused it, so it is taken
		// off again; the test for 0 keeps the unsigned count from wrapping.
		if (myMatchedCount > 0)
			--myMatchedCount;
		PrivSetCount(myMatchedLabel, myMatchedCount);
		return true;
	}
	myRecords[aServer.myServerId] = aServer;
	const std::u16string text = PrivRowText(aServer);
	const s32 row = PrivFindRow(aServer.myServerId);
	// A further answer from a listed server renews its row and does not raise the responding count
	// again.
	if (row >= 0)
	{
		(void)myList->SetItemText(row, text.c_str());
		if (aServer.myServerId == mySelectedServerId)
			OnSelectGameInList();
		return true;
	}
	const s32 added = myList->AddItem(0xFFFFFFFFu, intptr_t(aServer.myServerId), text.c_str());
	PrivSetCount(myRespondingLabel, ++myRespondingCount);
	// The first server to arrive is selected so that the details fill without a click. The id is
	// stored here directly, since OnSelectGameInList works from mySelectedServerId and not from
	// the list.
	if (myList->GetItemCount() == 1 && added >= 0)
	{
		(void)myList->SetSelectedIndex(added);
		mySelectedServerId = aServer.myServerId;
		OnSelectGameInList();
	}
	return true;
}

void TVNVORN_ServerListScreenHandler::IncrementMatchingServerCount()
{
	// Raised for each match the tracker announces; ReceiveMatchingServer lowers it when the list
	// drops the server.
	PrivSetCount(myMatchedLabel, ++myMatchedCount);
}

void TVNVORN_ServerListScreenHandler::ReceiveNumTotalServers(u32 aCount)
{
	PrivSetCount(myTotalLabel, aCount);
}

bool TVNVORN_ServerListScreenHandler::ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo,
	const u8* aRadarBytes, u32 aByteCount)
{
	if (myFavouritesFlag && myReadyFlag && !myHiddenFlag)
	{
		// The answer to the look-up by name key gives a favourite without an
		// address its server, which is pinged for its row.
		const s32 favourite = PrivFindFavourite(QC_HashWideString(anInfo.myServerName.GetText()));
		// Only a favourite still without an address is handled here. For a known one the
		// information goes on to the details below.
		if (favourite >= 0 && !ourFavourites[size_t(favourite)].myKnownFlag)
		{
			ourFavourites[size_t(favourite)].myServer.SetFromFullInfo(anInfo);
			ourFavourites[size_t(favourite)].myKnownFlag = true;
			if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
				tracker->AddPinger(anInfo.myAddress, anInfo.myCommunicationPort, false);
			return true;
		}
	}
	// An answer that arrives after the user has chosen another server is dropped, so the details
	// belong to the selected row.
	if (!myReadyFlag || mySelectedServerId == NO_SERVER || anInfo.myServerId != mySelectedServerId)
		return true;
	auto found = myRecords.find(anInfo.myServerId);
	if (found == myRecords.end())
		return true;
	found->second.SetFromFullInfo(anInfo);
	const s32 row = PrivFindRow(anInfo.myServerId);
	if (row >= 0)
		(void)myList->SetItemText(row, PrivRowText(found->second).c_str());
	PrivFillDetails(anInfo);
	// The old picture has to go before myPreview is overwritten below; its pointer would be lost
	// otherwise.
	PrivDropPreview();
	if (!GetLocalMapName(anInfo.myMapHash))
		QC_LOG("Received extended ping for unknown map %llu", static_cast<unsigned long long>(anInfo.myMapHash));
	else if (!(myPreview = CreateGameRadar(anInfo.myMapHash, aRadarBytes, aByteCount)))
		QC_LOG("Could not create game radar!");
	else
		(void)myMapDisplay->SetImageFromMemory("QVH_GAMERADAR", myPreview);
	return true;
}

void TVNVORN_ServerListScreenHandler::PrivDropPreview()
{
	// The display lets go of the image before it is deleted, so it is not left drawing from freed
	// memory. The display is null when Init has not found it, as the destructor may see.
	if (myMapDisplay)
		myMapDisplay->ClearImage();
	QC_Image::Delete(myPreview);
	myPreview = nullptr;
}

QC_Image* TVNVORN_ServerListScreenHandler::CreateGameRadar(u64 aMapHash, const u8* aRadarBytes, u32 aByteCount)
{
	// The caller owns the returned image. Null comes back when the map is not local or names no
	// picture, when the icon cannot be loaded, and when the radar bytes are malformed.
	const PLCO_MissionMetaInfo* map = ourLocalMaps ? ourLocalMaps->FindMapByHash(u32(aMapHash), u32(aMapHash >> 32)) : nullptr;
	const char* minimapFile = map ? map->GetOverviewMapFile() : nullptr;
	if (!minimapFile || !minimapFile[0])
	{
		QC_LOG("No minimap associated with map!");
		return nullptr;
	}
	// The map names its picture as the renderer finds a texture: a ".dds"
	// name that is not there is the ".tga" beside it.
	std::string file = minimapFile;
	if (!QC_FileExists(file.c_str()) && file.size() > 4 && file.compare(file.size() - 4, 4, ".dds") == 0)
		file.replace(file.size() - 4, 4, ".tga");
	QC_Image* minimap = QC_ImageFactory::LoadImage(file.c_str(), 32, -1, -1);
	// Without enough radar bytes the plain minimap is returned, so the page still shows the map.
	// If the picture failed to load, this returns null.
	if (!minimap || !aRadarBytes || aByteCount < TVNVORN_GameRadar::MIN_BYTES)
		return minimap;
	if (!ourRadarIcon)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* points = Ice::GetMember(Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myPlayState",
			Ice::FAIL_SILENT), "myGlobalCommandPointDefinitions", Ice::FAIL_SILENT);
		const char* iconFile = Ice::GetMemberValue(points, "myMinimapIconFile", Ice::FAIL_SILENT);
		// The icon is scaled to 4 % of the minimap's sides: a picture 256 pixels wide gives an
		// icon of 10.
		ourRadarIcon = iconFile ? QC_ImageFactory::LoadImage(iconFile, 32, s32(f32(minimap->myWidth) * 0.04f),
			s32(f32(minimap->myHeight) * 0.04f)) : nullptr;
		if (!ourRadarIcon)
		{
			// The minimap is still owned here, so each failing way out has to delete it.
			QC_Image::Delete(minimap);
			return nullptr;
		}
	}
	TVNP_VisualConfig& visual = TVNP_VisualConfig::GetInstance();
	// Both colours being 0 is taken as a configuration that has not been loaded yet.
	if (visual.myNeutralCommandPointColor == 0 && visual.myEnemyCommandPointColor == 0)
		(void)visual.Reload();
	TVNVORN_GameRadar::Colours colours;
	colours.myNeutralPoint = visual.myNeutralCommandPointColor;
	colours.mySecondTeamPoint = visual.myEnemyCommandPointColor;
	colours.myFirstTeamPoint = visual.mySecondEnemyCommandPointColor;
	colours.myFirstTeamUnit = visual.GetEnemyHighlight();
	colours.mySecondTeamUnit = visual.GetSecondEnemyHighlight();
	// Draw paints into the minimap itself, so after a format error the picture is thrown away and
	// not shown half drawn.
	if (TVNVORN_GameRadar::Draw(*minimap, ourRadarIcon, aRadarBytes, aByteCount, colours)
		== TVNVORN_GameRadar::FORMAT_ERROR)
	{
		QC_Image::Delete(minimap);
		return nullptr;
	}
	return minimap;
}

void TVNVORN_ServerListScreenHandler::PrivFillDetails(const QVH_TrackableServerFullInfo& anInfo)
{
	// The lists are rebuilt with each answer for the selected server, so the selected rows are
	// noted first and set again at the end.
	const s32 detailsRow = myDetailsList->GetSelectedIndex();
	const s32 playersRow = myPlayersList->GetSelectedIndex();
	myDetailsList->Clear();
	myPlayersList->Clear();
	const char16_t* yes = PrivText("myGames.Yes");
	const char16_t* no = PrivText("myGames.No");
	const char16_t* mapName = PrivContext().myLocalMapName(anInfo.myMapHash);
	// A server without a mod shows the word for "no" in this row, not a number.
	const std::u16string modName = anInfo.myModId ? locNumber(anInfo.myModId) : std::u16string(no);
	const struct
	{
		const char* myKey;
		std::u16string myValue;
	} rows[] = {
		{"myGames.ServerDetails_Servername", TVNVORN_PlayerText::Cell(anInfo.myServerName.GetText())},
		{"myGames.ServerDetails_Gametime",
			TVNVORN_ServerDetails::GameTimeText(PrivText("myGames.TimeDisplayFormat"), anInfo.myGameTime)},
		{"myGames.ServerDetails_IP", locAddress(anInfo.myAddress)},
		{"myGames.ServerDetails_Numplayers",
			locNumber(TVNVORN_ServerDetails::PlayersWithoutSpectators(anInfo.GetPlayerCount(), anInfo.GetSpectatorCount()))},
		{"myGames.ServerDetails_Numspectators", locNumber(anInfo.GetSpectatorCount())},
		{"myGames.ServerDetails_MaxPlayers", locNumber(anInfo.GetMaxPlayers())},
		{"myGames.ServerDetails_Ping", locNumber(anInfo.myPing)},
		{"myGames.ServerDetails_GameVersion", locNumber(anInfo.myGameVersion)},
		{"myGames.ServerDetails_ModName", modName},
		{"myGames.ServerDetails_IsDedicated", anInfo.HasFlag(QVH_TrackableServerFullInfo::FLAG_DEDICATED) ? yes : no},
		{"myGames.ServerDetails_IsRanked", anInfo.HasFlag(QVH_TrackableServerFullInfo::FLAG_RANKED) ? yes : no},
		{"myGames.ServerDetails_RequiresPassword", anInfo.IsPasswordRequired() ? yes : no},
		{"myGames.ServerDetails_map", mapName ? TVNVORN_PlayerText::Cell(mapName) : std::u16string(u"???")},
		{"myGames.ServerDetails_ReliablePort", locNumber(anInfo.myGamePort)},
		{"myGames.ServerDetails_VornholdCommPort", locNumber(anInfo.myCommunicationPort)},
		{"myGames.ServerDetails_RankBalanced",
			anInfo.HasFlag(QVH_TrackableServerFullInfo::FLAG_RANK_BALANCED) ? yes : no},
	};
	for (const auto& row : rows)
	{
		// The backslash splits the row into its two cells, label and value.
		const std::u16string text = std::u16string(PrivText(row.myKey)) + u"\\" + row.myValue;
		(void)myDetailsList->AddItem(0xFFFFFFFFu, 0, text.c_str());
	}
	// The map rotation when the tracker knows the cycle: maps that are not
	// local in red under the name the tracker was told; their rows carry
	// their hash.
	myUnknownMaps.clear();
	const QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (const QVH_ServerTracker::MapCycle* cycle = tracker ? tracker->GetMapCycle(anInfo.myMapCycleHash) : nullptr)
	{
		(void)myDetailsList->AddItem(0xFFFFFFFFu, 0, u" \\ ");
		(void)myDetailsList->AddItem(0xFFFFFFFFu, 0, (std::u16string(PrivText("myGames.MapRotation")) + u"\\").c_str());
		// The rows below store the address of an element of myUnknownMaps. Reserving room for the
		// whole cycle keeps push_back from moving the elements, which would leave those addresses
		// dangling.
		myUnknownMaps.reserve(size_t(cycle->myMapHashes.Count()));
		for (s32 index = 0; index < cycle->myMapHashes.Count(); ++index)
		{
			const u64 hash = cycle->myMapHashes[index];
			// A local map's row keeps 0 as its data; only the rows of maps that are not local
			// point to a hash.
			if (const char16_t* local = GetLocalMapName(hash))
			{
				(void)myDetailsList->AddItem(0xFFFFFFFFu, 0, (TVNVORN_PlayerText::Cell(local) + u"\\ ").c_str());
				continue;
			}
			const char16_t* name = QVH_ServerTracker::GetMapName(hash);
			// A map whose name the tracker does not know shows as question marks, without the red.
			const std::u16string text = (name ? u"<#F00>" + TVNVORN_PlayerText::Cell(name) + u"</>" : std::u16string(u"???")) + u"\\ ";
			myUnknownMaps.push_back(hash);
			(void)myDetailsList->AddItem(0xFFFFFFFFu, intptr_t(&myUnknownMaps.back()), text.c_str());
		}
	}
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// The player count may be larger than the number of records the information can hold, so the
	// loop is bound by both.
	for (u32 index = 0; index < anInfo.GetPlayerCount() && index < QVH_TrackableServerFullInfo::MAX_PLAYER_RECORDS;
		 ++index)
	{
		const QVH_TrackablePlayerVariables& player = anInfo.myPlayers[index];
		if (player.myProfileId == 0)
			continue;
		QVH_Profile profile;
		std::u16string text;
		intptr_t data = 0;
		// A cached profile gives the row its name and its profile id as data. Otherwise the name
		// stays blank, the data stays 0 and the name is requested; a later answer from the same
		// server rebuilds the row with it once it is cached.
		if (messaging && messaging->GetProfileCache().GetProfile(player.myProfileId, profile))
		{
			text = u"\\" + TVNVORN_PlayerText::Cell(profile.myName.GetText());
			data = intptr_t(player.myProfileId);
		}
		else
		{
			QC_LOG("retrieving profile id %u", player.myProfileId);
			text = u" \\ ";
			if (messaging)
				messaging->RequestProfileName(player.myProfileId, true);
		}
		char score[16];
		std::snprintf(score, sizeof(score), "%i", s32(player.myScore));
		text += u"\\";
		text += std::u16string(score, score + std::char_traits<char>::length(score));
		(void)myPlayersList->AddItem(0xFFFFFFFFu, data, text.c_str());
	}
	myPlayersList->SortByColumn(1, false);
	// The new list may be shorter than the old one, so a row that no longer exists is not
	// selected. This follows the sort, which changes the row numbers.
	if (detailsRow >= 0 && detailsRow < myDetailsList->GetItemCount())
		(void)myDetailsList->SetSelectedIndex(detailsRow);
	if (playersRow >= 0 && playersRow < myPlayersList->GetItemCount())
		(void)myPlayersList->SetSelectedIndex(playersRow);
}

bool TVNVORN_ServerListScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// A hidden page ignores events, so a press meant for the other page does not act here.
	if (!myReadyFlag || myHiddenFlag)
		return true;
	if (locPressed(anEvent, myUpdateButton))
	{
		if (!OnNewListButton())
			QC_LOG("PLVORN_GamesScreenHandler::HandleEvent(): OnNewListButton() failed");
	}
	else if (locPressed(anEvent, myJoinButton))
		(void)OnJoinButton();
	else if (myDetailTabs.OnTabButton(anEvent.myPressedWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
					 ? anEvent.myPressedWidget
					 : nullptr))
	{
	}
	else if (locPressed(anEvent, myFavouriteButton))
	{
		const ServerInfo* server = GetRecord(mySelectedServerId);
		if (!server)
			return true;
		const u32 key = QC_HashWideString(server->myServerName.GetText());
		const s32 index = PrivFindFavourite(key);
		if (myFavouritesFlag && index >= 0)
		{
			// The last entry takes the place of the removed one, so removal changes the order of
			// the favourites. Code that holds an index must look it up again.
			ourFavourites[size_t(index)] = ourFavourites.back();
			ourFavourites.pop_back();
			PrivSaveFavourites();
			(void)OnNewListButton();
		}
		else if (!myFavouritesFlag)
		{
			// The button is disabled right away, because this server is now a favourite and cannot
			// be added twice.
			AddFavourite(*server);
			myFavouriteButton->SetState(QG_Widget::STATE_DISABLED);
		}
	}
	else if (locPressed(anEvent, myList) || (anEvent.myWidgetId == myList->GetId()
												&& (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED)))
	{
		const s32 row = myList->GetSelectedIndex();
		if (row < 0)
			return true;
		const u32 serverId = u32(myList->GetItemData(row));
		// The picture belongs to the server selected before. It goes at once, while a click on the
		// same row keeps it until the next answer.
		if (serverId != mySelectedServerId)
			PrivDropPreview();
		// This has to come before the double-click test, because OnJoinButton joins the server
		// named here.
		mySelectedServerId = serverId;
		// Only presses are clicks: a press on another row reports the
		// selection it changed in an event of its own, which is no second
		// click.
		if (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
		{
			// Both clicks must hit the same server id within DOUBLE_CLICK_MS, so two quick clicks
			// on different rows join nothing.
			const u32 now = QVH_Clock::Get().GetMilliseconds();
			if (serverId == ourLastClickedServer && now - ourLastClickTime < DOUBLE_CLICK_MS)
			{
				// Forgetting the server makes a third quick click count as a first one, not as
				// another double click.
				ourLastClickedServer = NO_SERVER;
				if (!OnJoinButton())
					return true;
			}
			else
			{
				ourLastClickedServer = serverId;
				ourLastClickTime = now;
			}
		}
		OnSelectGameInList();
	}
	return true;
}

bool TVNVORN_ServerListScreenHandler::Update()
{
	if (!QVH_ServerTracker::GetInstance() || !myReadyFlag || myHiddenFlag)
		return true;
	const bool selectedFlag = GetRecord(mySelectedServerId) != nullptr;
	// The button follows the record, not the list's selection, so it goes dead as soon as
	// PrivClearList empties the records.
	myJoinButton->SetState(selectedFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	// The selected server is asked again at this interval, which keeps its details, players and
	// radar up to date. OnSelectGameInList restarts the interval itself.
	if (selectedFlag && QVH_Clock::Get().GetMilliseconds() - myLastExtendedRequest > EXTENDED_REPEAT_MS)
		OnSelectGameInList();
	return true;
}
