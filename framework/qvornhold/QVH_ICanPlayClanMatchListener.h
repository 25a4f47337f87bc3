// Hears the answer to QVH_Messaging::RequestCanPlayClanMatch (message 143).
// Registered with QVH_Messaging::AddCanPlayClanMatchListener and removed by
// the listener when it has its answer; not owned by the service.
#pragma once

class QVH_CanPlayClanMatchResponse;

class QVH_ICanPlayClanMatchListener
{
public:
	virtual ~QVH_ICanPlayClanMatchListener() {}
	virtual void ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse) = 0;
};
