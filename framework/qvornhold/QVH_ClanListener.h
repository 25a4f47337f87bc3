// Hears the clan results of the messaging service: the create-clan answer,
// full and brief clan information, invitations into a clan and the local
// player's own clan changes (learnt from the own profile's records).
// Registered with QVH_Messaging::AddClanListener; not owned by the service.
// Records live only for the call.
#pragma once

#include "QC_Types.h"

class QVH_ClanBriefInfo;
class QVH_ClanInfo;

class QVH_ClanListener
{
public:
	virtual ~QVH_ClanListener() {}
	// Message 44: aStatus 1 is success (aClanId the new clan's), 4 invalid
	// name, 5 tag taken, 6 other failure, 7 service failure. False takes this
	// listener off the clan listeners.
	virtual bool OnCreateClanResponse(u8 aStatus, u32 aClanId) = 0;
	// Message 48.
	virtual void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) = 0;
	// Message 50.
	virtual void OnBriefClanInfoResponse(const QVH_ClanBriefInfo& anInfo) = 0;
	// An invitation into a clan, from a "|clan|" instant message; the names
	// are cut to 24 and 31 characters. Answered by QVH_Messaging::AnswerClanInvite
	// with aMessageId and aClanId.
	virtual void ReceiveClanInvite(const char16_t* anInviterName, const char16_t* aClanName, u32 aMessageId, u32 aClanId) = 0;
	// The own profile came with a clan after none.
	virtual void OnJoinedClan() {}
	// The own profile came without a clan after one (left or kicked out).
	virtual void OnLeftClan() {}
};
