// What a NAT-negotiated game connection needs of the online session: the
// master connection (its local address), the messaging service (the
// negotiation's requests and answers), the account's authentication token
// (for the negotiation server) and the own profile id. FromSession takes
// the session's process-wide objects; any of them may be missing.
#pragma once

#include "QC_Types.h"

class QVH_AuthToken;
class QVH_MasterConnection;
class QVH_Messaging;

struct TVNR_OnlineServices
{
	QVH_MasterConnection* myMaster = nullptr;
	QVH_Messaging* myMessaging = nullptr;
	const QVH_AuthToken* myToken = nullptr;
	u32 myProfileId = 0;

	static TVNR_OnlineServices FromSession();
};
