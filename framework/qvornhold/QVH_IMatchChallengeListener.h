// Hears clan matches: reserved servers, challenges and their answers, match
// invitations and their answers and the service's word on the server (the
// challenge screen and the match lobby). Registered with
// QVH_Messaging::AddMatchChallengeListener; not owned by the service.
// Records live only for the call.
#pragma once

class QVH_ClanMatchChallenge;
class QVH_GameServerReservation;
class QVH_MatchChallengeResponse;
class QVH_MatchInvite;
class QVH_MatchInviteResponse;
class QVH_MatchServerAck;

class QVH_IMatchChallengeListener
{
public:
	virtual ~QVH_IMatchChallengeListener() {}
	virtual void GameServerReserved(const QVH_GameServerReservation& aReservation) = 0;
	virtual void ClanChallengeReqReceived(const QVH_ClanMatchChallenge& aChallenge) = 0;
	virtual void ClanChallengeRspReceived(const QVH_MatchChallengeResponse& aResponse) = 0;
	virtual void MatchInviteReqReceived(const QVH_MatchInvite& anInvite) = 0;
	virtual void MatchInviteRspReceived(const QVH_MatchInviteResponse& aResponse) = 0;
	virtual void ReceiveMatchServerAck(const QVH_MatchServerAck& anAck) = 0;
};
