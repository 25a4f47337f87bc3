// TVNVORN_ServerListScreenHandler: the online server browser, two pages of
// the online main menu: the server list (GUI "VornholdServersList_WIP") and
// the favourites (GUI "VornholdServersFavorites_WIP"). The server list asks
// the server tracker for the servers the filter widgets name; the favourites
// ping the favourite servers with a known address and look the others up by
// their name key (at most every 10 s). Both apply the list's own tests
// (TVNVORN_ServerListFilter), show one row per kept server, count the
// responding, matched and total servers, and show the selected server's
// details and players from its extended ping answer, and the live radar
// (TVNVORN_GameRadar) on the local map's minimap in "myMapDisplay". The filter settings
// (TVNVORN_ServerFilterFile) and the favourites (TVNVORN_FavouriteServersFile)
// are shared by both pages and survive a restart.
//
// Rows: friend, ranked and password icons, name, mod, map, players/maximum,
// ping, backslash-separated (TVNVORN_PlayerText::Cell for the
// names of other hosts); a row's data is its server id. Two clicks on one
// row within 500 ms join it, as the join button does.
//
// The main menu keeps both GUIs active and shows them through
// QG_IHideableScreen. A list survives a hidden spell of up to 30 s. Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IServerTrackerListener.h"
#include "TVNVORN_ServerListFilter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Ice;
class QC_Image;
class QG_Button;
class QG_ComboBox;
class QG_TextInput;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_Widget;
class TVNO_MapList;

class TVNVORN_ServerListScreenHandler : public QG_Handler,
										public QG_IHideableScreen,
										public QVH_IServerTrackerListener
{
public:
	static constexpr u32 DOUBLE_CLICK_MS = 500;
	static constexpr u32 KEEP_LIST_MS = 30000;
	static constexpr u32 EXTENDED_REPEAT_MS = 5000;
	static constexpr u32 LOOKUP_REPEAT_MS = 10000;
	static constexpr u32 NO_SERVER = 0xFFFFFFFF;

	struct Favourite
	{
		u32 myKey = 0;
		ServerInfo myServer;
		bool myKnownFlag = false;
	};
	// How a join is started (the session's; empty: nothing). False when the
	// join was refused.
	using JoinFunction = std::function<bool(const ServerInfo& aServer)>;

	// aTexts: the online texts (the session's "myVornholdText").
	TVNVORN_ServerListScreenHandler(QG_Manager* aManager, const Ice* aTexts, bool aFavouritesFlag);
	~TVNVORN_ServerListScreenHandler() override;

	static TVNVORN_ServerListScreenHandler* GetServerList() { return ourServerList; }
	static TVNVORN_ServerListScreenHandler* GetFavourites() { return ourFavouritesList; }
	static const std::vector<Favourite>& GetFavouriteServers() { return ourFavourites; }
	// aServer among the favourites (once, by its name) and the favourites
	// file written, as the add-to-favourites button does.
	static void AddFavourite(const ServerInfo& aServer);
	static void SetJoinFunction(JoinFunction aJoin) { ourJoin = std::move(aJoin); }
	// The maps a match may be played on (the application's; null: none is
	// local).
	static void SetLocalMaps(const TVNO_MapList* aMaps) { ourLocalMaps = aMaps; }
	// The display name of a local map; null when the map is not local.
	static const char16_t* GetLocalMapName(u64 aMapHash);
	// The minimap of aMapHash's local map with the radar bytes drawn on it
	// (the plain minimap without them; owned by the caller); null (logged)
	// when it cannot be made. Also the join-same-server screen's.
	static QC_Image* CreateGameRadar(u64 aMapHash, const u8* aRadarBytes, u32 aByteCount);
	// Where the two files lie (tests; empty: the user folder).
	static void SetFolder(const std::string& aFolder) { ourFolder = aFolder; }

	bool Init();
	bool IsHidden() const { return myHiddenFlag; }
	s32 GetRowCount() const;
	const ServerInfo* GetRecord(u32 aServerId) const;
	u32 GetSelectedServerId() const { return mySelectedServerId; }
	const TVNVORN_ServerListFilter::Settings& GetSettings() const { return mySettings; }
	u32 GetRespondingCount() const { return myRespondingCount; }
	u32 GetMatchedCount() const { return myMatchedCount; }
	// The radar picture shown (null: none).
	const QC_Image* GetPreview() const { return myPreview; }

	// A new list: cleared, then the search (server list) or the pings of
	// the favourites.
	bool OnNewListButton();
	bool OnJoinButton();
	void OnSelectGameInList();
	// The filter widgets' settings into the widgets and back.
	void ApplySettings(const TVNVORN_ServerListFilter::Settings& aSettings);
	void ReadSettings();

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QVH_IServerTrackerListener
	bool ReceiveMatchingServer(const ServerInfo& aServer) override;
	bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
		u32 aByteCount) override;
	void IncrementMatchingServerCount() override;
	void ReceiveNumTotalServers(u32 aCount) override;

private:
	const char16_t* PrivText(const char* aKey) const;
	std::string PrivPath(const char* aName) const;
	// aName (one of the two files) in the user folder or the tests' folder.
	static std::string PrivFilePath(const char* aName);
	void PrivClearList();
	void PrivSetCount(QG_TextLabel* aLabel, u32 aCount);
	std::u16string PrivRowText(const ServerInfo& aServer) const;
	s32 PrivFindRow(u32 aServerId) const;
	void PrivLoadServerFilters();
	void PrivSaveServerFilters();
	static void PrivLoadFavourites();
	static void PrivSaveFavourites();
	static s32 PrivFindFavourite(u32 aKey);
	void PrivUpdateFavouriteButton();
	void PrivFillDetails(const QVH_TrackableServerFullInfo& anInfo);
	void PrivDropPreview();
	void PrivListen(bool aFlag);
	TVNVORN_ServerListFilter::Context PrivContext() const;

	const Ice* myTexts;
	const bool myFavouritesFlag;
	bool myReadyFlag = false;
	bool myHiddenFlag = true;
	bool myFiltersChangedFlag = false;
	u32 mySelectedServerId = NO_SERVER;
	u32 myShownServerId = NO_SERVER;
	u32 myLastExtendedRequest = 0;
	u32 myLastDeactivate = 0;
	bool myDeactivatedFlag = false;
	u32 myRespondingCount = 0;
	u32 myMatchedCount = 0;
	TVNVORN_ServerListFilter::Settings mySettings;
	// As the filter file holds them.
	TVNVORN_ServerListFilter::Settings mySavedSettings;
	std::map<u32, ServerInfo> myRecords;
	// The maps of the shown rotation that are not local (rows point here).
	std::vector<u64> myUnknownMaps;

	QG_Button* myJoinButton = nullptr;
	QG_MultiColumnTextList* myList = nullptr;
	QG_Button* myFavouriteButton = nullptr;
	QG_Button* myUpdateButton = nullptr;
	QG_Button* myDetailsButton = nullptr;
	QG_Button* myPlayersButton = nullptr;
	QG_MultiColumnTextList* myDetailsList = nullptr;
	QG_MultiColumnTextList* myPlayersList = nullptr;
	QG_Widget* myMapDisplay = nullptr;
	// The radar picture shown ("QVH_GAMERADAR").
	QC_Image* myPreview = nullptr;
	QG_ComboBox* myCombos[TVNVORN_ServerListFilter::COMBO_COUNT] = {};
	QG_TextInput* myInputs[TVNVORN_ServerListFilter::TEXT_COUNT] = {};
	QG_TextLabel* myRespondingLabel = nullptr;
	QG_TextLabel* myMatchedLabel = nullptr;
	QG_TextLabel* myTotalLabel = nullptr;
	QG_TabView myDetailTabs;

	static TVNVORN_ServerListScreenHandler* ourServerList;
	static TVNVORN_ServerListScreenHandler* ourFavouritesList;
	static std::vector<Favourite> ourFavourites;
	static bool ourFavouritesLoadedFlag;
	static u32 ourLastLookup;
	static bool ourLookedUpFlag;
	static u32 ourLastClickedServer;
	static u32 ourLastClickTime;
	static JoinFunction ourJoin;
	static std::string ourFolder;
	static const TVNO_MapList* ourLocalMaps;
	// The command-point icon the game radar stamps ("myMinimapIconFile"),
	// loaded by the first CreateGameRadar and freed with the screen.
	static QC_Image* ourRadarIcon;
};
