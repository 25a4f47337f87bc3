// The clan match tests' log-in: "Tester" (7001) logged in to the test
// service (tools/onlinesvc) as leader of clan 1, and his own record with
// the clan as the service pushes it, whose name and members then follow.
#pragma once

#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_TestService.h"

#include <string>

// The service's side: Tester's connection (client 1) of clan 1's leader.
inline void PLVORN_LogInClanLeader(QVH_TestService& aService)
{
	(void)aService.Must(R"({"op": "social_login", "client": 1, "id": 7001, "name": "Tester", "clan": 1, "clan_rank": 1})");
	(void)aService.Must(R"({"op": "clans_login", "client": 1, "id": 7001, "name": "Tester", "clan": 1, "clan_rank": 1})");
	(void)aService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 106}]})");
}

// The session's side: the own record with clan 1 and rank 1.
inline void PLVORN_GiveOwnRecordItsClan(QVH_Messaging& aMessaging)
{
	QVH_Profile own = *aMessaging.GetOwnProfile();
	own.myName.Assign(u"Tester");
	own.myClanId = 1;
	own.myClanRank = 1;
	own.myOnlineStatus = 1;
	aMessaging.SetUpdatedProfileInfo(own);
}
