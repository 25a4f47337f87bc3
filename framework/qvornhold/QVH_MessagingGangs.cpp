// Groups ("gangs"), invitations to the server played on and clan matches
// of the messaging service. Incoming invitations pass the local player's
// rules before any screen hears them; the failing ones are declined at once
// (groups) or only logged (servers).
//
//   number  dir  fields
//   57      out  u32 cookie, u8, u32 opponent clan id, u32 named member id
//   58      in   game server reservation (QVH_GameServerReservation.h)
//   59      both clan-match challenge (QVH_ClanMatchChallenge.h)
//   60      both challenge answer (QVH_MatchChallengeResponse.h)
//   63      in   match server word (QVH_MatchServerAck.h)
//   64      both match invitation (QVH_MatchInvite.h)
//   65      both match invitation answer (QVH_MatchInviteResponse.h)
//   66      out  u32 invited profile id, wide string group room, u32 0
//   66      in   wide string group room, inviting profile record
//   67      out  u32 inviting profile id, u8 accept (1 yes), u32 0
//   67      in   answering profile record, u8 accepted (1 yes)
//   68      out  wide string group room
//   69      in   u8 granted (1 yes)
//   70      out  u32 invited profile id, u32 server id (the one played on)
//   70      in   u32 inviting id, u32 invited id, u32 server id, u32
//                reservation (0: no free slot, or declined)
//   71      out  3 x u32 (the lobby's), raw data (u16 length, the bytes)
//   142     out  can-play request (QVH_CanPlayClanMatchRequest.h)
//   143     in   can-play answer (QVH_CanPlayClanMatchResponse.h)
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_ClanMatchChallenge.h"
#include "QVH_GameServerReservation.h"
#include "QVH_ICanPlayClanMatchListener.h"
#include "QVH_IGangExclusiveJoinServerRights.h"
#include "QVH_IGangListener.h"
#include "QVH_IMatchChallengeListener.h"
#include "QVH_IProfileListener.h"
#include "QVH_IServerInviteListener.h"
#include "QVH_LogEntry.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_MatchServerAck.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"

namespace
{
// Turns numbered service messages about gangs, server invitations and clan matches into listener
// calls, and writes the outgoing ones to the shared myOutgoing. PrivHandleGangMessage picks a
// handler by number, and the handler reads the whole record before it changes state or calls a
// listener. The gang part rests on three members that belong together: myGangRoom, where empty
// means not in a gang, myGangMembers and myPendingGangInvites. SetGangRoom clears both id lists,
// so it has to run before members are added or invitations sent for the new room. The clan-match
// part keeps no state here and passes records between the stream and the listeners.
enum : u16
{
	MSG_REQUEST_CLAN_MATCH_SERVER = 57,
	MSG_GAME_SERVER_RESERVED = 58,
	MSG_CLAN_MATCH_CHALLENGE = 59,
	MSG_CLAN_MATCH_CHALLENGE_RESPONSE = 60,
	MSG_MATCH_SERVER_ACK = 63,
	MSG_MATCH_INVITE = 64,
	MSG_MATCH_INVITE_RESPONSE = 65,
	MSG_GANG_INVITE = 66,
	MSG_GANG_INVITE_RESPONSE = 67,
	MSG_REQUEST_EXCLUSIVE_JOIN_RIGHTS = 68,
	MSG_EXCLUSIVE_JOIN_RIGHTS = 69,
	MSG_INVITE_TO_SERVER = 70,
	MSG_CLAN_MATCH_SETUP = 71,
	MSG_CAN_PLAY_CLAN_MATCH = 142,
	MSG_CAN_PLAY_CLAN_MATCH_RESPONSE = 143,
};
} // namespace

// The two results are separate: the return value tells whether the number belongs to this group,
// and aReadFlag whether its fields could be read. A malformed message 66 therefore gives true with
// aReadFlag false. For a number not listed here aReadFlag is left untouched, so a caller may look
// at it only after true.
bool QVH_Messaging::PrivHandleGangMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag)
{
	// The numbers that are only sent, 57, 68, 71 and 142, have no case and end in the default
	// branch if they ever arrive.
	switch (aNumber)
	{
	case MSG_GAME_SERVER_RESERVED:
		aReadFlag = PrivHandleGameServerReserved(aMessage);
		return true;
	case MSG_CLAN_MATCH_CHALLENGE:
		aReadFlag = PrivHandleClanMatchChallenge(aMessage);
		return true;
	case MSG_CLAN_MATCH_CHALLENGE_RESPONSE:
		aReadFlag = PrivHandleClanMatchChallengeResponse(aMessage);
		return true;
	case MSG_MATCH_SERVER_ACK:
		aReadFlag = PrivHandleMatchServerAck(aMessage);
		return true;
	case MSG_MATCH_INVITE:
		aReadFlag = PrivHandleMatchInviteReq(aMessage);
		return true;
	case MSG_MATCH_INVITE_RESPONSE:
		aReadFlag = PrivHandleMatchInviteRsp(aMessage);
		return true;
	case MSG_GANG_INVITE:
		aReadFlag = PrivHandleIncomingGangInviteRequest(aMessage);
		return true;
	case MSG_GANG_INVITE_RESPONSE:
		aReadFlag = PrivHandleIncomingGangInviteResponse(aMessage);
		return true;
	case MSG_EXCLUSIVE_JOIN_RIGHTS:
		aReadFlag = PrivHandleExclusiveJoinRights(aMessage);
		return true;
	case MSG_INVITE_TO_SERVER:
		aReadFlag = PrivHandleIncomingInviteToServerResponse(aMessage);
		return true;
	case MSG_CAN_PLAY_CLAN_MATCH_RESPONSE:
		aReadFlag = PrivHandleCanPlayClanMatch(aMessage);
		return true;
	default:
		return false;
	}
}

// ---------------------------------------------------------------------------
// Groups

void QVH_Messaging::InviteToGang(u32 aProfileId, const char16_t* aRoomName)
{
	// One open invitation for each player. The id stays pending until the player answers, is added
	// or removed as a member, or SetGangRoom changes the room; until then a second call sends
	// nothing.
	if (myPendingGangInvites.Contains(aProfileId))
	{
		QC_LOG("The player hasn't responded to your previous ganginvite yet.");
		return;
	}
	(void)myPendingGangInvites.Insert(aProfileId);
	// The fields carry no names on the wire, so the order of the writes after the delimiter is the
	// format. Swapping two of them would make the receiver read one value as another.
	myOutgoing->WriteDelimiter(MSG_GANG_INVITE);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteLocString(QC_Str<char16_t, 0>(aRoomName));
	myOutgoing->WriteUInt(0);
}

// Sends the answer and changes nothing locally. Accepting does not enter the room: myGangRoom
// stays as it was until SetGangRoom is called, and further invitations keep reaching the listeners
// until then.
void QVH_Messaging::AnswerGangInvite(u32 anInviterId, bool anAcceptFlag)
{
	myOutgoing->WriteDelimiter(MSG_GANG_INVITE_RESPONSE);
	myOutgoing->WriteUInt(anInviterId);
	myOutgoing->WriteUChar(anAcceptFlag ? 1 : 0);
	myOutgoing->WriteUInt(0);
}

// Entering and leaving both go through here; null or an empty name means leaving. Members and
// pending invitations belong to the old room, so both are dropped even when the same name is set
// again.
void QVH_Messaging::SetGangRoom(const char16_t* aRoomName)
{
	myGangRoom = aRoomName ? aRoomName : u"";
	myGangMembers.RemoveAll();
	myPendingGangInvites.RemoveAll();
}

// Clearing the pending mark lets the player be invited again after leaving the gang. The local
// player is not added along with the member here, as happens when an accepted invitation is
// answered.
void QVH_Messaging::AddGangMember(u32 aProfileId)
{
	(void)myPendingGangInvites.Remove(aProfileId);
	(void)myGangMembers.Insert(aProfileId);
}

// Also works for a player who was only invited, in which case just the pending mark goes. The room
// stays set when the last member is removed, so incoming invitations are still declined until
// SetGangRoom clears it.
void QVH_Messaging::RemoveGangMember(u32 aProfileId)
{
	(void)myPendingGangInvites.Remove(aProfileId);
	(void)myGangMembers.Remove(aProfileId);
}

u32 QVH_Messaging::GetGangSize() const
{
	// An empty list counts as the local player alone. With own id 3, an accepted answer from
	// player 7 stores both 7 and 3, and the size goes from 1 to 2.
	return myGangMembers.Count() > 0 ? u32(myGangMembers.Count()) : 1;
}

// Judges by the cached profiles and asks the service nothing, so the result is as fresh as the
// cache. The local player does not count.
bool QVH_Messaging::AnyGangMemberPlaying()
{
	// Without an own profile the id to skip is 0.
	const u32 ownId = myOwnProfile ? myOwnProfile->myProfileId : 0;
	for (s32 i = 0; i < myGangMembers.Count(); ++i)
	{
		QVH_Profile profile;
		// A status of 2 or more counts as playing, 1 does not. A member whose profile the cache
		// does not deliver is passed over as not playing.
		if (myGangMembers[i] != ownId && myProfileCache.GetProfile(myGangMembers[i], profile) && profile.myOnlineStatus > 1)
			return true;
	}
	return false;
}

void QVH_Messaging::RequestExclusiveJoinRights(QVH_IGangExclusiveJoinServerRights* aListener)
{
	QVH_LOG_ENTRY();
	// There is one slot, not a list: a later request replaces the listener, and the answer to an
	// earlier one then goes to the new listener. The pointer is used after this method returns, so
	// the object must live until it is replaced.
	myExclusiveJoinListener = aListener;
	myOutgoing->WriteDelimiter(MSG_REQUEST_EXCLUSIVE_JOIN_RIGHTS);
	myOutgoing->WriteLocString(myGangRoom);
}

// Returns false only when the record cannot be read. A declined invitation still returns true,
// because the message itself was fine.
bool QVH_Messaging::PrivHandleIncomingGangInviteRequest(QN_ReadMessage& aMessage)
{
	QC_Str<char16_t, 0> room;
	QVH_Profile inviter;
	if (!aMessage.ReadLocString(room) || !inviter.FromStream(aMessage))
	{
		QC_ERROR("Could not parse message.");
		return false;
	}
	// The profile is stored and announced before the rules are checked, so even a declined
	// invitation refreshes what is known about the inviter. Gang listeners called further down can
	// already find it in the cache.
	myProfileCache.AddOrUpdateProfile(inviter);
	myProfileListeners.ForEach([&inviter](QVH_IProfileListener& aListener) { (void)aListener.ReceiveProfileUpdate(inviter); });
	const u32 inviterId = inviter.myProfileId;
	const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	// The local player's own id does not count as a clan mate. Without an own profile the member
	// list alone decides.
	const bool clanMateFlag = myClanMembers.Contains(inviterId) && (!myOwnProfile || inviterId != myOwnProfile->myProfileId);
	// The order of the tests decides which reason is logged; each failing one sends exactly one
	// decline. Being in a gang comes first and holds whatever the settings are. Without an options
	// object the friends-only rule does not apply, and with it clan mates pass as friends do.
	if (!myGangRoom.IsEmpty())
	{
		QC_LOG("Got Gang invitation but I'm already in a gang. Declining.");
		AnswerGangInvite(inviterId, false);
	}
	else if (!myAcceptGroupInvitationsFlag)
	{
		QC_LOG("Not allowing gang invites. Declining invitation.");
		AnswerGangInvite(inviterId, false);
	}
	else if (options && options->myGroupInvitesFromFriendsOnly && !IsFriend(inviterId) && !clanMateFlag)
	{
		QC_LOG("Not allowing group invites from people not on my friends list");
		AnswerGangInvite(inviterId, false);
	}
	else
	{
		// The answer is left to the listeners, through AnswerGangInvite. Both the profile and the
		// room name are locals of this handler, so a listener that needs them later must copy
		// them.
		myGangListeners.ForEach([&](QVH_IGangListener& aListener) { aListener.GangReceiveInviteToGang(inviter, room.GetText()); });
	}
	return true;
}

bool QVH_Messaging::PrivHandleIncomingGangInviteResponse(QN_ReadMessage& aMessage)
{
	QVH_Profile answering;
	u8 accepted = 0;
	if (!answering.FromStream(aMessage) || !aMessage.ReadUChar(accepted))
	{
		QC_ERROR("Could not parse message.");
		return false;
	}
	const u32 id = answering.myProfileId;
	(void)myPendingGangInvites.Remove(id);
	myProfileCache.AddOrUpdateProfile(answering);
	myProfileListeners.ForEach([&answering](QVH_IProfileListener& aListener) { (void)aListener.ReceiveProfileUpdate(answering); });
	RequestProfileName(id, false);
	// Only the value 1 is a yes; 0, 2 or anything else counts as declined.
	const bool acceptedFlag = accepted == 1;
	if (acceptedFlag)
	{
		// The room may have been left while the invitation was open. A late yes is then dropped
		// without telling the gang listeners, since adding the player would fill a member list
		// that has no room. A late no still reaches them.
		if (myGangRoom.IsEmpty())
		{
			QC_LOG("Got gang invite response to gang I am no longer part of.");
			return true;
		}
		(void)myGangMembers.Insert(id);
		// The first accepted answer is what turns a lone player into a gang, so the own id is
		// stored too and GetGangSize includes the local player.
		if (myOwnProfile)
			(void)myGangMembers.Insert(myOwnProfile->myProfileId);
	}
	myGangListeners.ForEach([&](QVH_IGangListener& aListener) { aListener.GangReceiveInviteResponse(answering, acceptedFlag); });
	return true;
}

bool QVH_Messaging::PrivHandleExclusiveJoinRights(QN_ReadMessage& aMessage)
{
	u8 granted = 0;
	if (!aMessage.ReadUChar(granted))
		return false;
	// With no listener stored the answer is read and dropped. The listener stays stored after the
	// call and would hear a further answer as well.
	if (myExclusiveJoinListener)
		myExclusiveJoinListener->ReceiveExlusiveJoinRights(granted == 1);
	return true;
}

// ---------------------------------------------------------------------------
// Server invitations

void QVH_Messaging::InviteToServer(u32 aProfileId)
{
	QC_LOG("Inviting %u to join server", unsigned(aProfileId));
	myOutgoing->WriteDelimiter(MSG_INVITE_TO_SERVER);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteUInt(myServerPlayedOn);
}

// One number carries two meanings, told apart by the inviting id: the own id marks an answer to an
// invitation sent from here, another id an invitation from somebody else.
bool QVH_Messaging::PrivHandleIncomingInviteToServerResponse(QN_ReadMessage& aMessage)
{
	u32 inviterId = 0;
	u32 invitedId = 0;
	u32 serverId = 0;
	u32 reservation = 0;
	if (!aMessage.ReadUInt(inviterId) || !aMessage.ReadUInt(invitedId) || !aMessage.ReadUInt(serverId)
		|| !aMessage.ReadUInt(reservation))
		return false;
	// This must come before the friends rule, which would otherwise test the local player as the
	// inviter. Without an own profile the message is treated as an invitation.
	if (myOwnProfile && inviterId == myOwnProfile->myProfileId)
	{
		if (reservation != 0)
			QC_LOG("%u accepted my invite to join this server", unsigned(invitedId));
		else
			QC_LOG("%u declined my invite to join this server", unsigned(invitedId));
		return true;
	}
	const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	// Unlike gang invitations, clan mates get no exception here, and nothing is sent back to the
	// inviter.
	if (options && options->myServerInvitesFromFriendsOnly && !IsFriend(inviterId))
	{
		QC_LOG("Not listening for server invites from not friends.");
		return true;
	}
	// Listeners only ever see a reservation other than 0, so they need not check for a full
	// server.
	if (reservation == 0)
	{
		QC_LOG("%d tried to invite me but there was no available slots on the server", int(inviterId));
		return true;
	}
	// The join-same-server screen asks the user before it joins.
	myServerInviteListeners.ForEach(
		[&](QVH_IServerInviteListener& aListener) { aListener.ReceiveServerInvite(inviterId, serverId, reservation); });
	return true;
}

// ---------------------------------------------------------------------------
// Clan matches

void QVH_Messaging::RequestClanMatchServer(u32 aCookie, u8 aByte, u32 anOpponentClanId, u32 aNamedMemberId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REQUEST_CLAN_MATCH_SERVER);
	myOutgoing->WriteUInt(aCookie);
	myOutgoing->WriteUChar(aByte);
	myOutgoing->WriteUInt(anOpponentClanId);
	myOutgoing->WriteUInt(aNamedMemberId);
}

void QVH_Messaging::MakeClanChallenge(const QVH_ClanMatchChallenge& aChallenge)
{
	QC_LOG("Challenging %u to a clanmatch", unsigned(aChallenge.myChallengedId));
	myOutgoing->WriteDelimiter(MSG_CLAN_MATCH_CHALLENGE);
	aChallenge.ToStream(*myOutgoing);
}

void QVH_Messaging::RespondClanChallenge(const QVH_MatchChallengeResponse& aResponse)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_CLAN_MATCH_CHALLENGE_RESPONSE);
	aResponse.ToStream(*myOutgoing);
}

void QVH_Messaging::MakeMatchInvite(const QVH_MatchInvite& anInvite)
{
	QC_LOG("Inviting %u to match %u", unsigned(anInvite.myInvitedId), unsigned(anInvite.myMatchId));
	myOutgoing->WriteDelimiter(MSG_MATCH_INVITE);
	anInvite.ToStream(*myOutgoing);
}

void QVH_Messaging::RespondMatchInvite(const QVH_MatchInviteResponse& aResponse)
{
	QC_LOG("Sending response on match invite %u, accepted: %u", unsigned(aResponse.myProfileId),
		unsigned(aResponse.myAcceptedFlag ? 1 : 0));
	myOutgoing->WriteDelimiter(MSG_MATCH_INVITE_RESPONSE);
	aResponse.ToStream(*myOutgoing);
}

void QVH_Messaging::SendClanMatchSetup(u32 aFirst, u32 aSecond, u32 aThird, const void* aData, u16 aLength)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_CLAN_MATCH_SETUP);
	myOutgoing->WriteUInt(aFirst);
	myOutgoing->WriteUInt(aSecond);
	myOutgoing->WriteUInt(aThird);
	// Null data is sent as a block of length 0 whatever aLength says: null with 40 writes 0. The
	// field is still written, so the message keeps its shape.
	myOutgoing->WriteRawData(aData, aData ? aLength : 0);
}

void QVH_Messaging::RequestCanPlayClanMatch(const QVH_CanPlayClanMatchRequest& aRequest)
{
	// Tested before the delimiter is written, so a refused request leaves nothing half-written in
	// myOutgoing. The list is not shortened: exactly MAX_IDS ids are sent, one more drops the
	// whole request, and the caller learns of it only through the log.
	if (u32(aRequest.myProfileIds.Count()) > QVH_CanPlayClanMatchRequest::MAX_IDS)
	{
		QC_ERROR("can-play request of %d ids not sent", int(aRequest.myProfileIds.Count()));
		return;
	}
	myOutgoing->WriteDelimiter(MSG_CAN_PLAY_CLAN_MATCH);
	aRequest.ToStream(*myOutgoing);
}

bool QVH_Messaging::PrivHandleGameServerReserved(QN_ReadMessage& aMessage)
{
	QVH_GameServerReservation reservation;
	if (!reservation.FromStream(aMessage))
		return false;
	myMatchChallengeListeners.ForEach([&](QVH_IMatchChallengeListener& aListener) { aListener.GameServerReserved(reservation); });
	return true;
}

bool QVH_Messaging::PrivHandleClanMatchChallenge(QN_ReadMessage& aMessage)
{
	QVH_ClanMatchChallenge challenge;
	if (!challenge.FromStream(aMessage))
		return false;
	// A challenger waits for an answer that a listener would normally give. With nobody to ask,
	// the challenge is answered here as busy, with the cookie and ids copied back so that it can
	// be matched to its challenge.
	if (myMatchChallengeListeners.Count() == 0)
	{
		QC_LOG("NO CLAN MATCH LISTENER SET?!");
		QVH_MatchChallengeResponse busy;
		busy.myCookie = challenge.myCookie;
		busy.myChallengerId = challenge.myChallengerId;
		busy.myServerId = challenge.myServerId;
		busy.myCode = QVH_MatchChallengeResponse::BUSY;
		RespondClanChallenge(busy);
		return true;
	}
	// From here the listeners own the answer and send it through RespondClanChallenge; this
	// handler sends none itself.
	myMatchChallengeListeners.ForEach([&](QVH_IMatchChallengeListener& aListener) { aListener.ClanChallengeReqReceived(challenge); });
	return true;
}

bool QVH_Messaging::PrivHandleClanMatchChallengeResponse(QN_ReadMessage& aMessage)
{
	QVH_MatchChallengeResponse response;
	if (!response.FromStream(aMessage))
		return false;
	myMatchChallengeListeners.ForEach([&](QVH_IMatchChallengeListener& aListener) { aListener.ClanChallengeRspReceived(response); });
	return true;
}

bool QVH_Messaging::PrivHandleMatchServerAck(QN_ReadMessage& aMessage)
{
	QVH_MatchServerAck ack;
	if (!ack.FromStream(aMessage))
		return false;
	myMatchChallengeListeners.ForEach([&](QVH_IMatchChallengeListener& aListener) { aListener.ReceiveMatchServerAck(ack); });
	return true;
}

bool QVH_Messaging::PrivHandleMatchInviteReq(QN_ReadMessage& aMessage)
{
	QVH_LOG_ENTRY();
	QVH_MatchInvite invite;
	if (!invite.FromStream(aMessage))
		return false;
	// An invitation that finds no listener registered is dropped without an answer, unlike a
	// challenge, which is answered as busy.
	myMatchChallengeListeners.ForEach([&](QVH_IMatchChallengeListener& aListener) { aListener.MatchInviteReqReceived(invite); });
	return true;
}

bool QVH_Messaging::PrivHandleMatchInviteRsp(QN_ReadMessage& aMessage)
{
	QVH_LOG_ENTRY();
	QVH_MatchInviteResponse response;
	if (!response.FromStream(aMessage))
		return false;
	myMatchChallengeListeners.ForEach([&](QVH_IMatchChallengeListener& aListener) { aListener.MatchInviteRspReceived(response); });
	return true;
}

bool QVH_Messaging::PrivHandleCanPlayClanMatch(QN_ReadMessage& aMessage)
{
	QVH_CanPlayClanMatchResponse response;
	if (!response.FromStream(aMessage))
		return false;
	// These answers go to a listener list of their own, so a listener registered only for match
	// challenges does not hear them.
	myCanPlayClanMatchListeners.ForEach([&](QVH_ICanPlayClanMatchListener& aListener) { aListener.ReceiveCanPlayClanMatchRsp(response); });
	return true;
}
