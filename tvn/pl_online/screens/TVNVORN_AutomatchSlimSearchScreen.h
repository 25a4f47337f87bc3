// TVNVORN_AutomatchSlimSearchScreen: the small screen of the automatic
// match (GUI "VornholdAutomatchSearchScreen_WIP": "myCancelButton",
// "mySearchingLabel", "myNoneFoundLabel"). While shown, a QVH_AutoMatch
// searches the server list with the request's filter; this screen accepts
// a server only when the tracker knows its map cycle and every map of it is
// local, and scores it (TVNVORN_AutomatchScore). When the search settles
// (or has improved rarely enough) the best server is joined; none found
// switches the labels, and with servers listed but no ping answer ever
// seen the player is told that a firewall probably blocks UDP
// ("myVornholdStatusMessages.ProbableFirewall"). Cancel ends the search.
// Made by the session with its screens (GetInstance while it lives). Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QVH_AutoMatch.h"
#include "QVH_ServerFilter.h"

#include <functional>
#include <memory>

class Ice;
class QG_Button;
class QG_TextLabel;

class TVNVORN_AutomatchSlimSearchScreen : public QG_Handler, public QVH_AutoMatch::ServerAcceptor
{
public:
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;
	// The join of the best server (the session's); the firewall notice.
	using JoinFunction = std::function<bool(const ServerInfo& aServer)>;
	using NoticeFunction = std::function<void(const char* aKey)>;

	TVNVORN_AutomatchSlimSearchScreen(QG_Manager* aManager, const Ice* aTexts);
	~TVNVORN_AutomatchSlimSearchScreen() override;

	static TVNVORN_AutomatchSlimSearchScreen* GetInstance() { return ourInstance; }
	void SetJoinFunction(JoinFunction aJoin) { myJoin = std::move(aJoin); }
	void SetNoticeFunction(NoticeFunction aNotice) { myNotice = std::move(aNotice); }
	// The request of the next activation: the local rank times 100 and the
	// filter (its two numbers are set at the activation).
	void SetRequest(u32 aSearchValue, const QVH_ServerFilter& aFilter);
	bool IsSearching() const { return mySearch != nullptr; }
	bool IsRunning() const { return myRunningFlag; }
	// Opens the screen (its GUI activated) and starts the search.
	void Start(u32 aSearchValue, const QVH_ServerFilter& aFilter);
	void Cancel();

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// QVH_AutoMatch::ServerAcceptor
	bool AcceptServer(const ServerInfo& aServer) override;
	s32 ScoreServer(const ServerInfo& aServer) override;

private:
	void PrivDeactivateGui();

	const Ice* myTexts;
	QG_Button* myCancelButton = nullptr;
	QG_TextLabel* mySearchingLabel = nullptr;
	QG_TextLabel* myNoneFoundLabel = nullptr;
	u32 mySearchValue = 0;
	QVH_ServerFilter myFilter;
	std::unique_ptr<QVH_AutoMatch> mySearch;
	bool myRunningFlag = false;
	JoinFunction myJoin;
	NoticeFunction myNotice;

	static TVNVORN_AutomatchSlimSearchScreen* ourInstance;
};
