/*
 * Asks the server tracker for the medals of a player and of the player's clan and writes both
 * answers into one record array. RequestMedals notes the awaited ids, and the two Receive methods
 * check their answer against them before they take it. The base class does the rest of the page.
 */
#include "TVNVORN_ProfileMedalsScreenHandler.h"

#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_ProfileMedalPopUpScreenHandler.h"

TVNVORN_ProfileMedalsScreenHandler* TVNVORN_ProfileMedalsScreenHandler::ourInstance = nullptr;

namespace
{
const TVNVORN_ProfileDecorationsPage::Kind locMedals = {"VornholdProfileMedals_WIP", "myPlate_Medal_", "myMedals",
	"myMedal", TVNVORN_ProfileMedalsScreenHandler::PLAYER_MEDALS + TVNVORN_ProfileMedalsScreenHandler::CLAN_MEDALS,
	{TVNVORN_ProfileTabs::BADGES, TVNVORN_ProfileTabs::STATS, TVNVORN_ProfileTabs::GUESTBOOK}};
}

TVNVORN_ProfileMedalsScreenHandler::TVNVORN_ProfileMedalsScreenHandler(
	QG_Manager* aManager, const Ice* aData, const Ice* aStrings)
	: TVNVORN_ProfileDecorationsPage(aManager, aData, aStrings, locMedals)
{
	// Must be read before GetOrCreate, which would make the answer false every time; the
	// destructor destroys the pop-up only if this page made it.
	myOwnPopUpFlag = TVNVORN_ProfileMedalPopUpScreenHandler::GetInstance() == nullptr;
	(void)TVNVORN_ProfileMedalPopUpScreenHandler::GetOrCreate(aManager);
	ourInstance = this;
}

TVNVORN_ProfileMedalsScreenHandler::~TVNVORN_ProfileMedalsScreenHandler()
{
	// The tracker holds a plain pointer to this page and must let go of it first.
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearDecorationListener(this);
	if (myOwnPopUpFlag)
		TVNVORN_ProfileMedalPopUpScreenHandler::DestroyInstance();
	if (ourInstance == this)
		ourInstance = nullptr;
}

TVNVORN_DecorationPopUpScreenHandler* TVNVORN_ProfileMedalsScreenHandler::PrivPopUp()
{
	return TVNVORN_ProfileMedalPopUpScreenHandler::GetInstance();
}

void TVNVORN_ProfileMedalsScreenHandler::RequestMedals(u32 aProfileId)
{
	if (myRequestedFlag)
		return;
	myRequestedFlag = true;
	myAwaitedProfileId = aProfileId;
	myAwaitedClanId = 0;
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
		return;
	QVH_Profile profile;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Without a cached profile or a clan the awaited clan id stays 0 and only the player's medals
	// are asked for.
	if (messaging && messaging->GetProfile(aProfileId, profile) && profile.myClanId != 0)
	{
		myAwaitedClanId = profile.myClanId;
		tracker->GetClanMedals(profile.myClanId, this);
	}
	tracker->GetPlayerMedals(aProfileId, this);
}

void TVNVORN_ProfileMedalsScreenHandler::ReceivePlayerMedals(const DecorationList& aList)
{
	if (!PrivIsAwaited(aList, PLAYER_MEDALS, myAwaitedProfileId, "incorrect number of medals from server"))
		return;
	// Player medals fill the records from index 0, clan medals those from PLAYER_MEDALS: indices 0
	// to 18 and 19 to 26. The two answers can therefore come in either order.
	TVNVORN_MedalRecord::TakeLevels(myRecords, 0, aList);
	myAwaitedProfileId = 0;
	PrivReceived();
}

void TVNVORN_ProfileMedalsScreenHandler::ReceiveClanMedals(const DecorationList& aList)
{
	if (!PrivIsAwaited(aList, CLAN_MEDALS, myAwaitedClanId, "incorrect number of medals from server"))
		return;
	TVNVORN_MedalRecord::TakeLevels(myRecords, size_t(PLAYER_MEDALS), aList);
	myAwaitedClanId = 0;
}
