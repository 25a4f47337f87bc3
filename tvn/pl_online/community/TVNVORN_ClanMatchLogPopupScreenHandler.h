// TVNVORN_ClanMatchLogPopupScreenHandler: the details of one clan match
// (GUI "VornholdClanMatches_POPUP"): both clans with their pictures and
// sides (team one the winner, team two the loser), the players of each
// team with role, name and score, and the summary lines (date, map, mode,
// length, winner, loser, scores, critical hits, each clan's game-mode
// result). RequestDetails asks the server tracker for a match; only the
// answer for the match last asked shows the pop-up.
//
// Sides, modes and roles are bytes of the service's answer: a side outside
// the eight team names shows "unknown", an unknown role no icon. Made by the
// match log page; one instance (GetInstance while it lives). Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IClanMatchHistoryListener.h"
#include "QVH_IPCCContentReadyListener.h"

#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

class TVNVORN_ClanMatchLogPopupScreenHandler : public QG_Handler,
											   public QG_IHideableScreen,
											   public QVH_IClanMatchHistoryListener,
											   public QVH_IPCCContentReadyListener
{
public:
	static constexpr u32 TEAM_COUNT = 8;
	static constexpr u32 NO_MATCH = 0xFFFFFFFFu;

	TVNVORN_ClanMatchLogPopupScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ClanMatchLogPopupScreenHandler() override;

	static TVNVORN_ClanMatchLogPopupScreenHandler* GetInstance() { return ourInstance; }

	// The team name of a side byte ("unknown" outside the eight).
	static const char16_t* TeamName(u32 aFaction);
	// aValue of 65535 as "%.2f %" of it.
	static std::u16string ShareText(u16 aValue);

	void RequestDetails(u32 aMatchId);
	bool IsHidden() const { return myHiddenFlag; }
	u32 GetRequestedMatch() const { return myRequestedMatch; }
	QG_TextList* GetDetails() const { return myDetails; }
	QG_MultiColumnTextList* GetTeam(u32 anIndex) const { return anIndex == 0 ? myTeamOneList : myTeamTwoList; }
	QG_TextLabel* GetTeamLabel(u32 anIndex) const { return anIndex == 0 ? myTeamOneLabel : myTeamTwoLabel; }

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// QVH_IClanMatchHistoryListener
	void ReceiveClanMatchListing(const QVH_ClanMatchHistoryProtocol::GetListingRsp&) override {}
	void ReceiveClanMatchDetails(const QVH_ClanMatchHistoryProtocol::GetDetailedRsp& aDetails) override;
	// QVH_IPCCContentReadyListener
	void ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName) override;

private:
	bool PrivInit();
	void PrivPicture(u32 aClanId, QG_Widget* aPlate);
	void PrivAddPlayer(const QVH_ClanMatchHistoryProtocol::Player& aPlayer, QG_MultiColumnTextList* aList);
	void PrivAddSummary(const QVH_ClanMatchHistoryProtocol::GetDetailedRsp& aDetails, const std::u16string& aWinner,
		const std::u16string& aLoser);
	void PrivLine(const std::u16string& aText);
	std::u16string PrivClanName(u32 aClanId) const;

	PLVORN_Client* mySession;
	const Ice* myTexts;
	u32 myRequestedMatch = NO_MATCH;
	u32 myWinnerClan = 0;
	u32 myLoserClan = 0;

	QG_Button* myCloseButton = nullptr;
	QG_Widget* myTeamOnePlate = nullptr;
	QG_Widget* myTeamTwoPlate = nullptr;
	QG_TextLabel* myTeamOneLabel = nullptr;
	QG_TextLabel* myTeamTwoLabel = nullptr;
	QG_TextList* myDetails = nullptr;
	QG_MultiColumnTextList* myTeamOneList = nullptr;
	QG_MultiColumnTextList* myTeamTwoList = nullptr;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanMatchLogPopupScreenHandler* ourInstance;
	static std::u16string ourTeamOneTemplate;
	static std::u16string ourTeamTwoTemplate;
};
