// TVNVORN_ProfileBadgesScreenHandler: the profile pop-up's badges page (GUI
// "VornholdProfileBadges_WIP"): the viewed player's 14 badges (badges 1 to
// 14 of the data) with their stars; a press on one opens the badge pop-up,
// which the page owns. Its tabs lead to the medals, statistics and guestbook
// pages.
//
// RequestBadges asks once per viewing (message 199); an answer with a count
// other than 14 ("incorrect number of badges from server") or for another
// profile ("got data for wrong profile back") is logged and changes
// nothing. See TVNVORN_ProfileDecorationsPage for the rest.
#pragma once

#include "TVNVORN_ProfileDecorationsPage.h"

#include <memory>

class TVNVORN_ProfileBadgePopUpScreenHandler;

class TVNVORN_ProfileBadgesScreenHandler : public TVNVORN_ProfileDecorationsPage
{
public:
	static constexpr s32 BADGES = 14;

	TVNVORN_ProfileBadgesScreenHandler(QG_Manager* aManager, const Ice* aData, const Ice* aStrings);
	~TVNVORN_ProfileBadgesScreenHandler() override;

	static TVNVORN_ProfileBadgesScreenHandler* GetInstance() { return ourInstance; }

	void RequestBadges(u32 aProfileId);

	// QVH_IDecorationListener
	void ReceivePlayerMedals(const DecorationList&) override {}
	void ReceivePlayerBadges(const DecorationList& aList) override;
	void ReceiveClanMedals(const DecorationList&) override {}

protected:
	TVNVORN_DecorationPopUpScreenHandler* PrivPopUp() override;

private:
	std::unique_ptr<TVNVORN_ProfileBadgePopUpScreenHandler> myPopUp;

	static TVNVORN_ProfileBadgesScreenHandler* ourInstance;
};
