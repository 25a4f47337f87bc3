/*
 * Runs a small state machine that takes a group member to the leader's server: searching, counting
 * down, then joining, or leaving the group when the search runs out of time. Follow starts it and
 * Update, called every frame, moves it on; myDeadline serves first the search and then the
 * countdown. When the follow ends in Update, the state goes idle before the callbacks run, so they
 * find it already over.
 */
#include "TVNVORN_GangFollow.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QVH_Clock.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ServerLookup.h"
#include "TVNVORN_Template.h"

#include <string>

TVNVORN_GangFollow::TVNVORN_GangFollow(const Ice* aTexts, Finder aFinder, Join aJoin, std::function<void()> aLeaveGang)
	: myTexts(aTexts)
	, myFinder(std::move(aFinder))
	, myJoin(std::move(aJoin))
	, myLeaveGang(std::move(aLeaveGang))
	, myLookup(std::make_unique<TVNVORN_ServerLookup>())
{
}

TVNVORN_GangFollow::~TVNVORN_GangFollow() = default;

bool TVNVORN_GangFollow::PrivFind()
{
	if (myFinder)
		return myFinder(myServerId, myServer);
	const QVH_IServerTrackerListener::ServerInfo* found = myLookup->GetFound();
	if (!found)
		return false;
	// Copied out, because Update stops the lookup as soon as the server is found and the join
	// comes only seconds later.
	myServer.myAddress = TVNVORN_ServerLookup::GetAddressText(*found);
	myServer.myPort = found->myGamePort;
	return true;
}

void TVNVORN_GangFollow::PrivStop(State aState)
{
	myState = aState;
	myLookup->Stop();
}

const char16_t* TVNVORN_GangFollow::PrivText(const char* aKey) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

void TVNVORN_GangFollow::PrivSetStatus(const char* aKey, u32 aSeconds)
{
	const std::string seconds = std::to_string(aSeconds);
	const std::u16string wide(seconds.begin(), seconds.end());
	myStatus = TVNVORN_FillTemplate(PrivText(aKey),
		{{u"__PLAYERNAME__", TVNVORN_PlayerText::Plain(myLeader.myName.GetText()).c_str()},
			{u"__SECONDS__", wide.c_str()}});
	PrivTell();
}

void TVNVORN_GangFollow::PrivTell()
{
	if (myStatusListener && !myStatus.empty())
		myStatusListener(myStatus);
}

void TVNVORN_GangFollow::Follow(const QVH_Profile& aLeader, u32 aServerId, u32 aKey)
{
	myLeader = aLeader;
	myServerId = aServerId;
	myKey = aKey;
	myServer = Server();
	myState = STATE_SEARCHING;
	myDeadline = QVH_Clock::Get().GetMilliseconds() + SEARCH_MS;
	// No countdown value is 0, so the first second counted always differs and is told.
	myShownSeconds = 0;
	if (!myFinder)
		(void)myLookup->FindById(aServerId);
	PrivSetStatus("myGangStrings.GettingGangServer", 0);
	Update();
}

void TVNVORN_GangFollow::Cancel()
{
	PrivStop(STATE_IDLE);
	myServerId = 0;
}

u32 TVNVORN_GangFollow::GetSecondsLeft() const
{
	if (myState != STATE_COUNTING)
		return 0;
	const u32 left = myDeadline - QVH_Clock::Get().GetMilliseconds();
	// Rounded up: 4200 ms left show 5, 4000 ms show 4. Past the deadline the unsigned difference
	// would be huge, so it counts as 0 here and is raised to 1 below.
	const u32 seconds = QVH_Clock::IsEarlier(myDeadline, QVH_Clock::Get().GetMilliseconds()) ? 0 : (left + 999) / 1000;
	return seconds < 1 ? 1 : seconds > 5 ? 5 : seconds;
}

void TVNVORN_GangFollow::Update()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	if (myState == STATE_SEARCHING)
	{
		// Tried before the deadline is tested, so a server found in the last frame still counts.
		if (PrivFind())
		{
			QC_LOG("Found the group's server %u at %s:%u", unsigned(myServerId), myServer.myAddress.c_str(),
				unsigned(myServer.myPort));
			// Control goes on to the counting part below, so the status with 5 seconds is told in
			// this same call.
			PrivStop(STATE_COUNTING);
			myDeadline = now + COUNTDOWN_MS;
		}
		else if (!QVH_Clock::IsEarlier(now, myDeadline))
		{
			PrivStop(STATE_IDLE);
			myStatus = PrivText("myGames.JoinSame_Error");
			PrivTell();
			QC_LOG("Leaving gang since gang is joining a server I can't connect to");
			if (myLeaveGang)
				myLeaveGang();
			return;
		}
	}
	if (myState != STATE_COUNTING)
		return;
	if (!QVH_Clock::IsEarlier(now, myDeadline))
	{
		myState = STATE_IDLE;
		QC_LOG("Joining the group's server %u", unsigned(myServerId));
		if (myJoin)
			myJoin(myServer, myKey);
		return;
	}
	const u32 seconds = GetSecondsLeft();
	if (seconds != myShownSeconds)
	{
		myShownSeconds = seconds;
		PrivSetStatus("myGangStrings.DoGangJoin", seconds);
		QC_LOG("Joining the group's server in %u", unsigned(seconds));
	}
}
