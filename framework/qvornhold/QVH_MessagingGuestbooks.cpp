// Guestbooks of clans and players and the players' editable texts. The
// service keeps none of it: each answer goes straight to the listeners,
// which match it to their request by the request id.
//
//   number  dir  fields
//   53      out  u32 clan id, u32 flag, u32 request id, wide string text
//   54      out  u32 request id, u32 clan id
//   55      in   clan guestbook (QVH_ClanGuestbook.h)
//   56      out  u32 message id, u8 flag (1: every post of its author)
//   118     out  u32 profile id, u32 flag, u32 request id, wide string text
//   119     out  u32 request id, u32 profile id
//   120     in   profile guestbook (QVH_ProfileGuestbookProtocol.h)
//   121     out  u32 message id, u8 flag
//   122     out  wide string motto, wide string homepage
//   123     out  u32 profile id
//   124     in   wide string motto, wide string homepage (each count <= 256)
//
// An answer that cannot be read reaches no listener.
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanGuestbook.h"
#include "QVH_GuestbookDeletion.h"
#include "QVH_GuestbookPost.h"
#include "QVH_GuestbookRequest.h"
#include "QVH_IClanGuestbookListener.h"
#include "QVH_LogEntry.h"
#include "QVH_Messaging.h"

namespace
{
enum : u16
{
	MSG_POST_CLAN_GUESTBOOK_ENTRY = 53,
	MSG_GET_CLAN_GUESTBOOK = 54,
	MSG_CLAN_GUESTBOOK = 55,
	MSG_DELETE_CLAN_GUESTBOOK_ENTRY = 56,
	MSG_POST_PROFILE_GUESTBOOK_ENTRY = 118,
	MSG_GET_PROFILE_GUESTBOOK = 119,
	MSG_PROFILE_GUESTBOOK = 120,
	MSG_DELETE_PROFILE_GUESTBOOK_ENTRY = 121,
	MSG_SET_PROFILE_EDITABLES = 122,
	MSG_GET_PROFILE_EDITABLES = 123,
	MSG_PROFILE_EDITABLES = 124,
};

void WriteRequest(QN_WriteMessage& aMessage, u16 aNumber, const QVH_GuestbookRequest& aRequest)
{
	aMessage.WriteDelimiter(aNumber);
	aMessage.WriteUInt(aRequest.myRequestId);
	aMessage.WriteUInt(aRequest.myOwnerId);
}

void WriteDeletion(QN_WriteMessage& aMessage, u16 aNumber, const QVH_GuestbookDeletion& aDeletion)
{
	aMessage.WriteDelimiter(aNumber);
	aMessage.WriteUInt(aDeletion.myMessageId);
	aMessage.WriteUChar(aDeletion.myAllOfAuthorFlag ? 1 : 0);
}
} // namespace

bool QVH_Messaging::PrivHandleGuestbookMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag)
{
	switch (aNumber)
	{
	case MSG_CLAN_GUESTBOOK:
		aReadFlag = PrivHandleClanGuestbook(aMessage);
		return true;
	case MSG_PROFILE_GUESTBOOK:
		aReadFlag = PrivHandleProfileGuestbook(aMessage);
		return true;
	case MSG_PROFILE_EDITABLES:
		aReadFlag = PrivHandleProfileEditables(aMessage);
		return true;
	default:
		return false;
	}
}

void QVH_Messaging::PrivWriteGuestbookPost(u16 aNumber, const QVH_GuestbookPost& aPost)
{
	myOutgoing->WriteDelimiter(aNumber);
	myOutgoing->WriteUInt(aPost.myOwnerId);
	myOutgoing->WriteUInt(aPost.myOwnerFlag);
	myOutgoing->WriteUInt(aPost.myRequestId);
	myOutgoing->WriteLocString(aPost.myText);
}

void QVH_Messaging::PostClanGuestbookEntry(const QVH_GuestbookPost& aPost)
{
	QVH_LOG_ENTRY();
	PrivWriteGuestbookPost(MSG_POST_CLAN_GUESTBOOK_ENTRY, aPost);
}

void QVH_Messaging::GetClanGuestbook(const QVH_GuestbookRequest& aRequest)
{
	QVH_LOG_ENTRY();
	WriteRequest(*myOutgoing, MSG_GET_CLAN_GUESTBOOK, aRequest);
}

void QVH_Messaging::DeleteClanGuestbookEntry(const QVH_GuestbookDeletion& aDeletion)
{
	QVH_LOG_ENTRY();
	WriteDeletion(*myOutgoing, MSG_DELETE_CLAN_GUESTBOOK_ENTRY, aDeletion);
}

void QVH_Messaging::PostProfileGuestbookEntry(const QVH_GuestbookPost& aPost)
{
	QVH_LOG_ENTRY();
	PrivWriteGuestbookPost(MSG_POST_PROFILE_GUESTBOOK_ENTRY, aPost);
}

void QVH_Messaging::GetProfileGuestbook(const QVH_GuestbookRequest& aRequest)
{
	QVH_LOG_ENTRY();
	WriteRequest(*myOutgoing, MSG_GET_PROFILE_GUESTBOOK, aRequest);
}

void QVH_Messaging::DeleteProfileGuestbookEntry(const QVH_GuestbookDeletion& aDeletion)
{
	QVH_LOG_ENTRY();
	WriteDeletion(*myOutgoing, MSG_DELETE_PROFILE_GUESTBOOK_ENTRY, aDeletion);
}

void QVH_Messaging::SetProfileEditables(const QVH_ProfileEditableVariablesProtocol::Editables& anEditables)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_SET_PROFILE_EDITABLES);
	anEditables.ToStream(*myOutgoing);
}

void QVH_Messaging::GetProfileEditables(u32 aProfileId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_GET_PROFILE_EDITABLES);
	myOutgoing->WriteUInt(aProfileId);
}

bool QVH_Messaging::PrivHandleClanGuestbook(QN_ReadMessage& aMessage)
{
	QVH_ClanGuestbook guestbook;
	if (!guestbook.FromStream(aMessage))
		return false;
	myClanGuestbookListeners.ForEach([&guestbook](QVH_IClanGuestbookListener& aListener) { aListener.ReceiveClanGuestbook(guestbook); });
	return true;
}

bool QVH_Messaging::PrivHandleProfileGuestbook(QN_ReadMessage& aMessage)
{
	QVH_ProfileGuestbookProtocol::Guestbook guestbook;
	if (!guestbook.FromStream(aMessage))
	{
		QC_ERROR("Failed to read profile guestbook response");
		return false;
	}
	myProfileGuestbookListeners.ForEach([&guestbook](QVH_ProfileGuestbookProtocol::QVH_IProfileGuestbookListener& aListener) {
		aListener.ReceiveProfileGuestbook(guestbook);
	});
	return true;
}

bool QVH_Messaging::PrivHandleProfileEditables(QN_ReadMessage& aMessage)
{
	QVH_ProfileEditableVariablesProtocol::Editables editables;
	if (!editables.FromStream(aMessage))
	{
		QC_ERROR("Failed to read profile editables response");
		return false;
	}
	myProfileEditablesListeners.ForEach([&editables](QVH_ProfileEditableVariablesProtocol::QVH_IProfileEditablesListener& aListener) {
		aListener.ReceiveProfileEditables(editables);
	});
	return true;
}
