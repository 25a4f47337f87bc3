// TVNVORN_ProfileMedalsScreenHandler: the profile pop-up's medals page (GUI
// "VornholdProfileMedals_WIP"): the viewed player's 19 medals (records 1 to
// 19, medals 1 to 19 of the data) followed by the 8 medals of the player's
// clan (records 20 to 27), each with its stars; a press on one opens the
// medal pop-up (TVNVORN_ProfileMedalPopUpScreenHandler, shared with the clan
// overview). Its tabs lead to the badges, statistics and guestbook pages.
//
// RequestMedals asks once per viewing: the clan's medals (message 203) when
// the player is cached with a clan, then the player's (197); the server
// tracker keeps one decoration listener, so a later decoration request of
// another screen takes the answers over. An answer with the wrong count
// ("incorrect number of medals from server") or for another profile or clan
// ("got data for wrong profile back") is logged and changes nothing. See
// TVNVORN_ProfileDecorationsPage for the rest.
#pragma once

#include "TVNVORN_ProfileDecorationsPage.h"

class TVNVORN_ProfileMedalPopUpScreenHandler;

class TVNVORN_ProfileMedalsScreenHandler : public TVNVORN_ProfileDecorationsPage
{
public:
	static constexpr s32 PLAYER_MEDALS = 19;
	static constexpr s32 CLAN_MEDALS = 8;

	TVNVORN_ProfileMedalsScreenHandler(QG_Manager* aManager, const Ice* aData, const Ice* aStrings);
	// Destroys the medal pop-up when this page made it.
	~TVNVORN_ProfileMedalsScreenHandler() override;

	static TVNVORN_ProfileMedalsScreenHandler* GetInstance() { return ourInstance; }

	void RequestMedals(u32 aProfileId);
	u32 GetAwaitedClanId() const { return myAwaitedClanId; }

	// QVH_IDecorationListener
	void ReceivePlayerMedals(const DecorationList& aList) override;
	void ReceivePlayerBadges(const DecorationList&) override {}
	void ReceiveClanMedals(const DecorationList& aList) override;

protected:
	TVNVORN_DecorationPopUpScreenHandler* PrivPopUp() override;

private:
	u32 myAwaitedClanId = 0;
	bool myOwnPopUpFlag = false;

	static TVNVORN_ProfileMedalsScreenHandler* ourInstance;
};
