/*
 * Fetches a player's badge levels and hands them to the shared decorations page for display.
 * RequestBadges notes the awaited profile and passes this page to the tracker as listener;
 * ReceivePlayerBadges checks the answer against that id, fills the records and lets the base show
 * them.
 */
#include "TVNVORN_ProfileBadgesScreenHandler.h"

#include "QVH_ServerTracker.h"
#include "TVNVORN_ProfileBadgePopUpScreenHandler.h"

TVNVORN_ProfileBadgesScreenHandler* TVNVORN_ProfileBadgesScreenHandler::ourInstance = nullptr;

namespace
{
const TVNVORN_ProfileDecorationsPage::Kind locBadges = {"VornholdProfileBadges_WIP", "myPlate_Badge_", "myBadges",
	"myBadge", TVNVORN_ProfileBadgesScreenHandler::BADGES,
	{TVNVORN_ProfileTabs::MEDALS, TVNVORN_ProfileTabs::STATS, TVNVORN_ProfileTabs::GUESTBOOK}};
}

TVNVORN_ProfileBadgesScreenHandler::TVNVORN_ProfileBadgesScreenHandler(
	QG_Manager* aManager, const Ice* aData, const Ice* aStrings)
	: TVNVORN_ProfileDecorationsPage(aManager, aData, aStrings, locBadges)
	, myPopUp(std::make_unique<TVNVORN_ProfileBadgePopUpScreenHandler>(aManager))
{
	ourInstance = this;
}

TVNVORN_ProfileBadgesScreenHandler::~TVNVORN_ProfileBadgesScreenHandler()
{
	// The tracker was given this object as listener, so it is withdrawn before the object goes
	// away.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearDecorationListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

TVNVORN_DecorationPopUpScreenHandler* TVNVORN_ProfileBadgesScreenHandler::PrivPopUp()
{
	return myPopUp.get();
}

void TVNVORN_ProfileBadgesScreenHandler::RequestBadges(u32 aProfileId)
{
	// Repeated calls send nothing more until Reset clears the flag.
	if (myRequestedFlag)
		return;
	myRequestedFlag = true;
	myAwaitedProfileId = aProfileId;
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->GetPlayerBadges(aProfileId, this);
}

void TVNVORN_ProfileBadgesScreenHandler::ReceivePlayerBadges(const DecorationList& aList)
{
	if (!PrivIsAwaited(aList, BADGES, myAwaitedProfileId, "incorrect number of badges from server"))
		return;
	TVNVORN_MedalRecord::TakeLevels(myRecords, 0, aList);
	// Id 0 is refused by PrivIsAwaited, so a second copy of the same answer changes nothing. The
	// records are filled by now, as PrivReceived may draw them.
	myAwaitedProfileId = 0;
	PrivReceived();
}
