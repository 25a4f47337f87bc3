// Hears group invitations and the answers to the local player's own (the
// main menu and the chat screen). Registered with
// QVH_Messaging::AddGangListener; not owned by the service. Records live
// only for the call.
#pragma once

class QVH_Profile;

class QVH_IGangListener
{
public:
	virtual ~QVH_IGangListener() {}
	// An invitation that passed the service's rules; answered later with
	// QVH_Messaging::AnswerGangInvite.
	virtual void GangReceiveInviteToGang(const QVH_Profile& anInviter, const char16_t* aRoomName) = 0;
	virtual void GangReceiveInviteResponse(const QVH_Profile& anAnswering, bool anAcceptedFlag) = 0;
};
