/*
 * Scores the servers a tracker search reports and remembers the highest scoring one that still has
 * a free slot. BeginAutomatchSearch has to come first; the tracker then calls
 * ReceiveMatchingServer while the owner polls GetBestServer. That poll is also what ends the
 * search, so without it the object stays a listener until it is destroyed.
 */
#include "QVH_AutoMatch.h"

#include "QC_Debug.h"
#include "QVH_Clock.h"
#include "QVH_LogEntry.h"
#include "QVH_ServerTracker.h"

QVH_AutoMatch::QVH_AutoMatch(ServerAcceptor* anAcceptor)
	: mySearchValue(0)
	, myBestScore(-1)
	, mySearchingFlag(false)
	, myImprovements(0)
	, myStartTime(0)
	, myLastAcceptTime(0)
	, myAcceptor(anAcceptor)
{
}

QVH_AutoMatch::~QVH_AutoMatch()
{
	if (mySearchingFlag)
	{
		if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
			tracker->RemoveListener(this);
	}
}

bool QVH_AutoMatch::BeginAutomatchSearch(u32 aSearchValue, const QVH_ServerFilter& aFilter)
{
	QVH_LOG_ENTRY();
	mySearchValue = aSearchValue;
	myFilter = aFilter;
	mySearchingFlag = true;
	myStartTime = QVH_Clock::Get().GetMilliseconds();
	myLastAcceptTime = myStartTime;
	// Below zero, so that a score of 0 can still win; a negative score is never kept.
	myBestScore = -1;
	myImprovements = 0;
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!tracker)
		return false;
	tracker->AddListener(this);
	return tracker->FindMatchingServers(myFilter);
}

bool QVH_AutoMatch::ReceiveMatchingServer(const ServerInfo& aServer)
{
	if (!mySearchingFlag)
		return false;
	if (myAcceptor && myAcceptor->AcceptServer(aServer))
	{
		// Counts for full servers and low scores too, so an accepted server puts off settling even
		// when it is not kept.
		myLastAcceptTime = QVH_Clock::Get().GetMilliseconds();
		if (aServer.myPlayerCount < aServer.myMaxPlayers)
		{
			const s32 score = myAcceptor->ScoreServer(aServer);
			if (score > myBestScore)
			{
				myBestServer = aServer;
				++myImprovements;
				myBestScore = score;
				QC_LOG("Best serverscore is %u for server %u", unsigned(score), unsigned(aServer.myServerId));
			}
		}
	}
	return mySearchingFlag;
}

bool QVH_AutoMatch::ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo&, const u8*, u32)
{
	return mySearchingFlag;
}

bool QVH_AutoMatch::GetBestServer(f32& aProgressOut, ServerInfo& aBestOut)
{
	aBestOut = myBestServer;
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// Unsigned differences stay right when the clock wraps. Started at 1000 with the last accept
	// at 7000, the search settles at the first poll from 12000 on.
	if (now - myLastAcceptTime >= SETTLE_MS && now - myStartTime >= SETTLE_MS)
	{
		aProgressOut = -1.0f;
		QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
		if (mySearchingFlag && tracker)
		{
			tracker->RemoveListener(this);
			mySearchingFlag = false;
		}
	}
	else
	{
		// 5 improvements give 2 and so 0.5; up to 3 give 1.0.
		const u32 halves = myImprovements / 2;
		aProgressOut = 1.0f / f32(halves > 1 ? halves : 1);
	}
	return myImprovements > 0;
}
