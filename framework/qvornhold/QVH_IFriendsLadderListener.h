// QVH_IFriendsLadderListener: the friends ladder's answer (186) over the
// server tracker. False: the listener is done and is cleared; the master
// connection goes on either way.
#pragma once

#include "QVH_FriendsLadderProtocol.h"

class QVH_IFriendsLadderListener
{
public:
	virtual ~QVH_IFriendsLadderListener() = default;
	virtual bool ReceiveFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderRsp& anAnswer) = 0;
};
