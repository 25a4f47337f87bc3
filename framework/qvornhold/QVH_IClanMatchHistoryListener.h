// QVH_IClanMatchHistoryListener: a clan's match listing and one match's
// details over the server tracker (QVH_ServerTracker::GetClanMatchListing,
// GetClanMatchDetails).
#pragma once

#include "QVH_ClanMatchHistoryProtocol.h"

class QVH_IClanMatchHistoryListener
{
public:
	virtual ~QVH_IClanMatchHistoryListener() = default;
	virtual void ReceiveClanMatchListing(const QVH_ClanMatchHistoryProtocol::GetListingRsp& aListing) = 0;
	virtual void ReceiveClanMatchDetails(const QVH_ClanMatchHistoryProtocol::GetDetailedRsp& aDetails) = 0;
};
