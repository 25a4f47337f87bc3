// The messaging service's instant messages: players' texts through the
// privacy switches and the ignore list, and the service's control texts.
//
//   number  dir  fields
//   32      out  - (send me what you hold for me)
//   33      out  message record (QVH_InstantMessageListener.h), u32 0
//   34      in   message record
//   35      out  u32 message id (acknowledged: the service forgets it)
//   52      out  clan invitation answer (AnswerClanInvite, QVH_MessagingClans.cpp)
//   128     in   - (the recipient's store is full)
//
// Control texts, a tag and fields separated by "|" (QVH_ControlText.h):
//
//   "|clan|" clan id "|" inviter (<= 24) "|" clan name (<= 31) "|"
//   "|sysm|" ...   the whole record to the system-message listeners
//   "|clms|" ...   the whole text to the clan-message listeners, acknowledged
//   "|iait|", "|irit|", "|itmr|", "|itmw|", "|itml|": tournament texts
//
// Any sender may put a tag in front of a text: the service rewrites every
// "|" that a player sends (tools/onlinesvc does), and the client rewrites
// the first character of its own texts.
#include "QVH_Messaging.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanListener.h"
#include "QVH_ControlText.h"
#include "QVH_IProfileListener.h"
#include "QVH_ISystemMessageListener.h"
#include "QVH_LogEntry.h"
#include "QVH_OnlineOptions.h"

namespace
{
enum : u16
{
	MSG_GET_PENDING_MESSAGES = 32,
	MSG_SEND_MESSAGE = 33,
	MSG_ACKNOWLEDGE_MESSAGE = 35,
};

// Characters of the names of a clan invitation, terminator included.
constexpr u32 INVITER_NAME_CAPACITY = 25;
constexpr u32 CLAN_NAME_CAPACITY = 32;

// A text for the log.
QC_Str<char, 0> NarrowOf(const char16_t* aText)
{
	QC_Str<char, 0> narrow;
	narrow = aText;
	return narrow;
}

} // namespace

void QVH_Messaging::SendInstantMessage(u32 aRecipientId, const char16_t* aText)
{
	QVH_InstantMessageListener::InstantMessage message;
	QC_Str<char16_t, 0> text(aText ? aText : u"");
	text.TrimLeft();
	text.TrimRight();
	if (text.IsEmpty())
		return;
	// Room for the record's text (more would not be read by its recipient).
	if (text.GetLength() > MAX_SENT_TEXT_LENGTH)
	{
		text.SetLength(MAX_SENT_TEXT_LENGTH);
		text.TrimRight();
	}
	message.myText.Assign(text.GetText());
	if (message.myText.GetBuffer()[0] == u'|')
		message.myText.GetBuffer()[0] = u'I';
	if (myOwnProfile)
		message.mySender = *myOwnProfile;
	message.myRecipientId = aRecipientId;
	myOutgoing->WriteDelimiter(MSG_SEND_MESSAGE);
	message.ToStream(*myOutgoing);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::AcknowledgeInstantMessage(u32 aMessageId)
{
	myOutgoing->WriteDelimiter(MSG_ACKNOWLEDGE_MESSAGE);
	myOutgoing->WriteUInt(aMessageId);
}

void QVH_Messaging::CheckPendingInstantMessages()
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_GET_PENDING_MESSAGES);
}

bool QVH_Messaging::PrivHandleIncomingRecieveInstantMessage(QN_ReadMessage& aMessage)
{
	QVH_InstantMessageListener::InstantMessage message;
	if (!message.FromStream(aMessage))
		return false;
	const QVH_Profile& sender = message.mySender;
	myProfileCache.AddOrUpdateProfile(sender);
	myProfileListeners.ForEach([&sender](QVH_IProfileListener& aListener) { (void)aListener.ReceiveProfileUpdate(sender); });
	if (message.myText.GetText()[0] == u'|')
	{
		PrivHandleControlText(message);
		return true;
	}
	if (!PrivIsPlayerMessageAccepted(sender.myProfileId))
	{
		QC_LOG("Ignoring message from player not matching my privacy criterias.");
		return true;
	}
	myInstantMessageListeners.ForEach(
		[&message](QVH_InstantMessageListener& aListener) { aListener.ReceiveInstantMessage(message); });
	return true;
}

bool QVH_Messaging::PrivIsPlayerMessageAccepted(u32 aSenderId) const
{
	const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	if (!options)
		return false;
	const bool allowedFlag = (options->myMessagesFromFriends && IsFriend(aSenderId))
		|| (options->myMessagesFromClanMembers && IsClanMember(aSenderId))
		|| (options->myMessagesFromAcquaintances && IsAcquaintance(aSenderId)) || options->myMessagesFromEveryone;
	return allowedFlag && !IsIgnored(aSenderId);
}

void QVH_Messaging::PrivHandleControlText(const QVH_InstantMessageListener::InstantMessage& aMessage)
{
	const char16_t* text = aMessage.myText.GetText();
	if (QVH_ControlText::HasTag(text, u"|clan|"))
	{
		PrivHandleClanInviteText(aMessage);
	}
	else if (HandleTournamentText(text, aMessage.myMessageId, aMessage.myTime))
	{
		// Taken (and acknowledged where its rules say) by the tournaments.
	}
	else if (QVH_ControlText::HasTag(text, u"|sysm|"))
	{
		mySystemMessageListeners.ForEach(
			[&aMessage](QVH_ISystemMessageListener& aListener) { aListener.ReceiveSystemMessage(aMessage); });
	}
	else if (QVH_ControlText::HasTag(text, u"|clms|"))
	{
		const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
		const bool whilePlayingFlag = options && options->myMessagesWhilePlaying;
		if (myStatus == 2 && !whilePlayingFlag)
		{
			// Comes again after the next login.
			QC_LOG("clan message held back while playing");
			return;
		}
		const u32 time = aMessage.myTime;
		myClanMessageListeners.ForEach([text, time](QVH_ClanMessageProtocol::IClanMessageListener& aListener) {
			aListener.ReceiveClanMessage(text, time);
		});
		AcknowledgeInstantMessage(aMessage.myMessageId);
	}
	else
	{
		QC_ERROR("invalid persistent control message (%s).", NarrowOf(text).GetText());
	}
}

void QVH_Messaging::PrivHandleClanInviteText(const QVH_InstantMessageListener::InstantMessage& aMessage)
{
	QVH_ControlText fields(aMessage.myText.GetText());
	u32 clanId = 0;
	char16_t inviter[INVITER_NAME_CAPACITY] = {};
	char16_t clanName[CLAN_NAME_CAPACITY] = {};
	if (!fields.ReadNumber(clanId) || clanId == 0 || !fields.ReadText(inviter, INVITER_NAME_CAPACITY)
		|| !fields.ReadText(clanName, CLAN_NAME_CAPACITY))
	{
		QC_ERROR("invalid persistent control message (%s).", NarrowOf(aMessage.myText.GetText()).GetText());
		return;
	}
	const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	if (options && options->myClanInvitesFromFriendsOnly && !IsFriend(aMessage.mySender.myProfileId))
	{
		QC_LOG("Not listening for clan invites from non-friends");
		AnswerClanInvite(false, clanId, aMessage.myMessageId);
		return;
	}
	if (myOwnProfile && myOwnProfile->myClanId != 0)
	{
		AnswerClanInvite(false, clanId, aMessage.myMessageId);
		return;
	}
	const u32 messageId = aMessage.myMessageId;
	myClanListeners.ForEach([&](QVH_ClanListener& aListener) { aListener.ReceiveClanInvite(inviter, clanName, messageId, clanId); });
}

void QVH_Messaging::PrivHandleMessageCapReached()
{
	myInstantMessageListeners.ForEach([](QVH_InstantMessageListener& aListener) { aListener.ReceiveMessageCapReached(); });
}
