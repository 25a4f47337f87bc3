// PL_BrowseServersHandler: the LAN server browser ("BrowseServers", beside
// the multiplayer menu). While it is active it owns a LAN game finder on the
// discovery port, reads at most one announcement a frame, lists every host
// heard in the last ten seconds (one row per address and port, replaced in
// place; at most ourMaxRows rows, further hosts are not listed), shows the
// selected host's details and players, and joins it: the play settings get
// the host's address and "EVENT_SET_PLAY_STATE" is posted, or "MP_Password"
// opens when the host has a password.
//
// Announcements are outside input: names lose backslashes and markup before
// they enter a row, and every copy into the play settings' fixed fields is
// bounded. Times are the frame clock's (QI_Time::ourCurrentTime), so tests
// step it. A finder that cannot be made or fails queues
// "myErrors.myGeneralNetworkError" (code 2) and returns to the main menu.
// Main thread only.
#pragma once

#include "PLR_GameFinder.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_MissionMetaInfo;
class PL_AppStateNavigator;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextInput;
class QG_TextList;
class QG_Widget;
struct PL_FrontEndContext;

class PL_BrowseServersHandler : public QG_Handler, public PLR_GameFinder::Client
{
public:
	// Hosts listed at most; a further host is not listed until a row goes.
	static constexpr s32 ourMaxRows = 128;
	// A host silent this long (frame clock, milliseconds) leaves the list.
	static constexpr u32 ourSilenceMilliseconds = 10000;
	// The port the finder listens on (tests and the "lanport" switch may
	// change it; 0 picks any free port).
	static inline u16 ourDiscoveryPort = PLR_GameFinder::ourDiscoveryPort;

	explicit PL_BrowseServersHandler(const PL_FrontEndContext& aContext);
	~PL_BrowseServersHandler() override;

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// PLR_GameFinder::Client: one valid announcement.
	bool TakeResponse(const PLR_GameFinder::Response& aResponse) override;

	// The row text of an announcement: "name\map\password icon\players/max\0\mod".
	std::u16string BuildRowText(const PLR_GameFinder::Response& aResponse, const PLCO_MissionMetaInfo* aMap,
		const char16_t* aModName) const;

	// Tests: the finder's bound port (0 without a finder), the kept copies.
	u16 GetBoundPort() const;
	s32 GetResponseCount() const { return s32(myResponses.size()); }
	QG_MultiColumnTextList* GetGamesList() const { return myGamesList; }

private:
	static u32 PrivNow();
	bool PrivFindWidgets();
	void PrivShowServerInfo();
	void PrivJoin();
	void PrivSavePlayerName();
	void PrivClearServerView();
	void PrivClearRows();
	void PrivRemoveSilentRows();
	void PrivUpdateJoinButton();
	const PLR_GameFinder::Response* PrivSelectedResponse() const;
	const PLCO_MissionMetaInfo* PrivFindMap(const PLR_GameFinder::Response& aResponse) const;

	const PL_FrontEndContext& myContext;
	const Ice* myGameText;
	PL_AppStateNavigator* myNavigator;
	std::unique_ptr<PLR_LANGameFinder> myGameFinder;
	// One copy per (address, port): a row's user data points at its copy.
	std::vector<std::unique_ptr<PLR_GameFinder::Response>> myResponses;

	QG_MultiColumnTextList* myGamesList = nullptr;
	QG_Widget* myMapPlate = nullptr;
	QG_TextInput* myPlayerNameInput = nullptr;
	QG_TextList* myServerInfoList = nullptr;
	QG_TextList* myPlayersList = nullptr;
	QG_Button* myInfoTabButton = nullptr;
	QG_Button* myPlayersTabButton = nullptr;
	QG_Button* myJoinButton = nullptr;
	QG_Button* myConnectToIPButton = nullptr;
	QG_Button* myCreateServerButton = nullptr;
	QG_Button* myWirelessButton = nullptr;
	QG_Button* myJoinServerButton = nullptr;
	// The information list under the info button, the player list under
	// the players button.
	QG_TabView myTabView;

	bool myNetworkErrorFlag = false;
	bool myTabsBuiltFlag = false;
	bool myRowCapLoggedFlag = false;
	f32 myLastClickTime = -1000.0f;
	s32 myLastClickIndex = -1;
};
