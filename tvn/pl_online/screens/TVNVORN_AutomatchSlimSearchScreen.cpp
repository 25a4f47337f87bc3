/*
 * Runs the automatic match behind a small screen. Start stores the request and opens the GUI,
 * Activate builds a QVH_AutoMatch with this object as its acceptor, and Update polls it until
 * there is a server to join or the search settles without one. mySearch is the state these steps
 * share: while it is null, Update does nothing.
 */
#include "TVNVORN_AutomatchSlimSearchScreen.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_AutomatchScore.h"
#include "TVNVORN_ServerListScreenHandler.h"

TVNVORN_AutomatchSlimSearchScreen* TVNVORN_AutomatchSlimSearchScreen::ourInstance = nullptr;

namespace
{
	const char* const locGuiName = "VornholdAutomatchSearchScreen_WIP";

	// Counts the ids whose profile has the server's id as its myOnlineStatus. Server ids 0 and 1
	// give 0, as does a missing messaging service, and a profile that cannot be fetched is not
	// counted. For server 7 and statuses 7, 0, 7 the result is 2.
	u32 locOnServer(const u32* anIds, s32 aCount, u32 aServerId)
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		u32 count = 0;
		for (s32 index = 0; messaging && aServerId > 1 && index < aCount; ++index)
		{
			QVH_Profile profile;
			if (messaging->GetProfileCache().GetProfile(anIds[index], profile) && profile.myOnlineStatus == aServerId)
				++count;
		}
		return count;
	}
} // namespace

TVNVORN_AutomatchSlimSearchScreen::TVNVORN_AutomatchSlimSearchScreen(QG_Manager* aManager, const Ice* aTexts)
	: QG_Handler(aManager, locGuiName)
	, myTexts(aTexts)
{
	ourInstance = this;
}

TVNVORN_AutomatchSlimSearchScreen::~TVNVORN_AutomatchSlimSearchScreen()
{
	// The search holds a pointer to this object as its acceptor, so it ends while the object is
	// still whole.
	mySearch.reset();
	// A screen made later may have taken the pointer over; it must stay registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_AutomatchSlimSearchScreen::SetRequest(u32 aSearchValue, const QVH_ServerFilter& aFilter)
{
	mySearchValue = aSearchValue;
	myFilter = aFilter;
}

void TVNVORN_AutomatchSlimSearchScreen::Start(u32 aSearchValue, const QVH_ServerFilter& aFilter)
{
	SetRequest(aSearchValue, aFilter);
	const s32 gui = s32(QC_HashString(locGuiName));
	// With the GUI already open only the request is stored: a running search keeps the values it
	// began with.
	if (myManager && !myManager->FindActiveGui(gui))
		(void)myManager->ActivateGui(gui, QG_Event::NoGuiId());
}

bool TVNVORN_AutomatchSlimSearchScreen::Activate()
{
	if (!myGui)
		return false;
	myCancelButton = myGui->GetWidget<QG_Button>("myCancelButton", true);
	mySearchingLabel = myGui->GetWidget<QG_TextLabel>("mySearchingLabel", true);
	myNoneFoundLabel = myGui->GetWidget<QG_TextLabel>("myNoneFoundLabel", true);
	if (!myCancelButton || !mySearchingLabel || !myNoneFoundLabel)
	{
		QC_LOG("could not find widgets");
		return false;
	}
	// A repeated activation keeps the running search and its labels; only the widget pointers are
	// fetched again.
	if (mySearch)
		return true;
	myRunningFlag = true;
	myNoneFoundLabel->SetState(QG_Widget::STATE_HIDDEN);
	mySearchingLabel->SetState(QG_Widget::STATE_NORMAL);
	mySearch = std::make_unique<QVH_AutoMatch>(this);
	myFilter.myBuildNumber = QVH_ServerFilter::GAME_BUILD;
	myFilter.myProtocolNumber = QVH_ServerFilter::NETWORK_PROTOCOL;
	// A failed start is only logged. The screen stays open and Update goes on polling the search.
	if (!mySearch->BeginAutomatchSearch(mySearchValue, myFilter))
		QC_LOG("the automatic match found no server tracker");
	return true;
}

bool TVNVORN_AutomatchSlimSearchScreen::Deactivate()
{
	mySearch.reset();
	return true;
}

void TVNVORN_AutomatchSlimSearchScreen::PrivDeactivateGui()
{
	const s32 gui = s32(QC_HashString(locGuiName));
	if (myManager && myManager->FindActiveGui(gui))
		(void)myManager->DeactivateGui(gui);
}

void TVNVORN_AutomatchSlimSearchScreen::Cancel()
{
	mySearch.reset();
	PrivDeactivateGui();
	myRunningFlag = false;
}

bool TVNVORN_AutomatchSlimSearchScreen::HandleEvent(QG_Event& anEvent)
{
	if ((myCancelButton && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myCancelButton->GetId())
		|| (anEvent.myFlags & QG_Event::FLAG_ESCAPE))
	{
		anEvent.myFlags &= ~QG_Event::FLAG_ESCAPE;
		Cancel();
	}
	return true;
}

bool TVNVORN_AutomatchSlimSearchScreen::Update()
{
	if (!mySearch)
		return true;
	// Progress falls from 1 towards 0. Below 0.0005 the search has settled, up to 0.3 a best
	// server is already good enough, and above that the wait goes on. At 0.2 a found server is
	// joined at once, while with none found the next update polls again.
	f32 progress = 1.0f;
	ServerInfo best;
	const bool bestFlag = mySearch->GetBestServer(progress, best);
	if (progress < 0.0005f)
	{
		mySearch.reset();
		mySearchingLabel->SetState(QG_Widget::STATE_HIDDEN);
		myNoneFoundLabel->SetState(QG_Widget::STATE_NORMAL);
		const QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
		if (tracker && !tracker->CanReceivePingAnswers())
		{
			QC_LOG("A firewall is probably not letting me communicate over UDP.");
			if (myNotice)
				myNotice("myVornholdStatusMessages.ProbableFirewall");
		}
	}
	else if (progress > 0.3f)
		return true;
	if (!bestFlag)
		return true;
	// The server was copied into a local, so it outlives the search. The screen is closed before
	// the join runs.
	mySearch.reset();
	PrivDeactivateGui();
	myRunningFlag = false;
	if (myJoin)
		(void)myJoin(best);
	return true;
}

bool TVNVORN_AutomatchSlimSearchScreen::AcceptServer(const ServerInfo& aServer)
{
	const QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	const QVH_ServerTracker::MapCycle* cycle = tracker ? tracker->GetMapCycle(aServer.myMapCycleHash) : nullptr;
	if (!cycle)
		return false;
	// One map without a local name refuses the server; a known cycle with no maps is accepted.
	for (s32 index = 0; index < cycle->myMapHashes.Count(); ++index)
		if (!TVNVORN_ServerListScreenHandler::GetLocalMapName(cycle->myMapHashes[index]))
			return false;
	return true;
}

s32 TVNVORN_AutomatchSlimSearchScreen::ScoreServer(const ServerInfo& aServer)
{
	TVNVORN_AutomatchScore::Contacts contacts;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		contacts.myFriends = locOnServer(messaging->GetFriends().GetIds(), messaging->GetFriends().Count(), aServer.myServerId);
		contacts.myClanMembers =
			locOnServer(messaging->GetClanMembers().GetIds(), messaging->GetClanMembers().Count(), aServer.myServerId);
		// Acquaintances are records, not a plain id array, so each id is passed as a list of one.
		// A profile in several lists counts in each of them.
		for (s32 index = 0; index < messaging->GetAcquaintances().Count(); ++index)
		{
			const u32 id = messaging->GetAcquaintances()[index].myProfileId;
			contacts.myAcquaintances += locOnServer(&id, 1, aServer.myServerId);
		}
	}
	return TVNVORN_AutomatchScore::Score(aServer, contacts, QVH_OnlineOptions::GetInstance());
}
