// Hears whether the group may join a server on its own (message 69), the
// answer to QVH_Messaging::RequestExclusiveJoinRights; the session
// implements it. Not owned by the service.
#pragma once

class QVH_IGangExclusiveJoinServerRights
{
public:
	virtual ~QVH_IGangExclusiveJoinServerRights() {}
	virtual void ReceiveExlusiveJoinRights(bool aGrantedFlag) = 0;
};
