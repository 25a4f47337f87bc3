// The small services of the messaging service: clan wars (sign-up, listing
// and the page's filter weights), banners, offered content, the server
// queue and map reports.
//
//   number  dir  fields
//   72      out  u32 key, u32 0
//   73      in   banner list (QVH_BannerList.h)
//   74      out  u64 banner id, u32 0
//   75      in   banner (QVH_Banner.h)
//   76      out  u64 banner id, u32 0, u8 kind
//   77      in   banner answer (QVH_BannerAnswer.h)
//   114     out  narrow string language code
//   115     in   u32 n, n x offered map (QVH_OptionalContent.h)
//   116     out  narrow string language code, u64 map hash, s32 n, n x u32
//                mirror id tried
//   117     in   offered map
//   131     out  u32 server id (a queue spot)
//   132     in   u32 server id, u32 reservation value
//   133     out  u32 server id (leaving the queue)
//   134     out  clan-wars settings (QVH_ClanColosseumSettings.h)
//   135     out  -
//   136     out  s32 listing id
//   137     in   clan-wars listing (QVH_ClanColosseumListing.h)
//   139     in   6 x f32 filter weights (finite; the sixth, which the page
//                divides by, not 0)
//   144     out  u64 map hash
//
// Banner messages reach their listeners even when they do not read whole;
// every other answer that does not read reaches nobody.
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_Banner.h"
#include "QVH_BannerAnswer.h"
#include "QVH_BannerList.h"
#include "QVH_ClanColosseumListing.h"
#include "QVH_ClanColosseumSettings.h"
#include "QVH_IBannerMessagingListener.h"
#include "QVH_IClanColosseumListener.h"
#include "QVH_IOptionalContentsListener.h"
#include "QVH_IWaitForSlotListener.h"
#include "QVH_LogEntry.h"
#include "QVH_Messaging.h"
#include "QVH_OptionalContent.h"

namespace
{
// Sent and received numbers share this enum. The received ones also need a case in
// PrivHandleClanWarsMessage, or that method reports them as not its own.
enum : u16
{
	MSG_REQUEST_BANNER_LIST = 72,
	MSG_BANNER_LIST = 73,
	MSG_REQUEST_BANNER = 74,
	MSG_BANNER = 75,
	MSG_BANNER_SHOWN = 76,
	MSG_BANNER_ANSWER = 77,
	MSG_REQUEST_OPTIONAL_CONTENTS = 114,
	MSG_OPTIONAL_CONTENTS = 115,
	MSG_REQUEST_OPTIONAL_CONTENTS_RETRY = 116,
	MSG_OPTIONAL_CONTENTS_RETRY = 117,
	MSG_REQUEST_QUEUE_SPOT = 131,
	MSG_QUEUE_SPOT = 132,
	MSG_LEAVE_QUEUE = 133,
	MSG_REGISTER_CLAN_COLOSSEUM = 134,
	MSG_UNREGISTER_CLAN_COLOSSEUM = 135,
	MSG_GET_CLAN_COLOSSEUM_LISTING = 136,
	MSG_CLAN_COLOSSEUM_LISTING = 137,
	MSG_CLAN_WARS_WEIGHTS = 139,
	MSG_BLACKLIST_MAP = 144,
};

// The received flags of a banner answer rotated right by one bit.
u8 RotateBannerFlags(u8 aReceived)
{
	// Bit 0 wraps round to bit 7 and the others move down one: 0x05 becomes 0x02 | 0x80 = 0x82.
	// The inner cast drops what the left shift carries past bit 7.
	return u8((aReceived >> 1) | ((aReceived & 1) << 7));
}
} // namespace

// Two results come back: the return value says whether the number belongs to this group, aReadFlag
// whether its fields were read. For a foreign number aReadFlag is left untouched, so it means
// something only after a true return.
bool QVH_Messaging::PrivHandleClanWarsMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag)
{
	switch (aNumber)
	{
	case MSG_BANNER_LIST:
		aReadFlag = PrivHandleBannerList(aMessage);
		return true;
	case MSG_BANNER:
		aReadFlag = PrivHandleBanner(aMessage);
		return true;
	case MSG_BANNER_ANSWER:
		aReadFlag = PrivHandleBannerAnswer(aMessage);
		return true;
	case MSG_OPTIONAL_CONTENTS:
		aReadFlag = PrivHandleOptionalContentsResponse(aMessage);
		return true;
	case MSG_OPTIONAL_CONTENTS_RETRY:
		aReadFlag = PrivHandleOptionalContentsRetryResponse(aMessage);
		return true;
	case MSG_QUEUE_SPOT:
		aReadFlag = PrivHandleDSQueueSpotRsp(aMessage);
		return true;
	case MSG_CLAN_COLOSSEUM_LISTING:
		aReadFlag = PrivHandleClanColosseumGetRsp(aMessage);
		return true;
	case MSG_CLAN_WARS_WEIGHTS:
		aReadFlag = PrivHandleClanWarsFilterWeightsRsp(aMessage);
		return true;
	default:
		return false;
	}
}

// ---------------------------------------------------------------------------
// Requests

void QVH_Messaging::RequestBannerList(u32 aKey)
{
	// No listener is passed in: the answer goes to whoever is in myBannerListeners when it
	// arrives. The same holds for the single banner and the banner answer.
	myOutgoing->WriteDelimiter(MSG_REQUEST_BANNER_LIST);
	myOutgoing->WriteUInt(aKey);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::RequestBanner(u64 aBannerId)
{
	myOutgoing->WriteDelimiter(MSG_REQUEST_BANNER);
	myOutgoing->WriteUInt64(aBannerId);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::NotifyBannerShown(u64 aBannerId, u8 aKind)
{
	myOutgoing->WriteDelimiter(MSG_BANNER_SHOWN);
	myOutgoing->WriteUInt64(aBannerId);
	// The zero stands before the kind, and the kind is one byte, so the order and widths of these
	// writes must stay as they are.
	myOutgoing->WriteUInt(0);
	myOutgoing->WriteUChar(aKind);
}

void QVH_Messaging::RequestOptionalContents(QVH_IOptionalContentsListener* aListener, const char* aLanguageCode)
{
	QVH_LOG_ENTRY();
	// There is one slot for this listener, shared with the retry request. A later call of either
	// replaces it, and answers still under way then go to the new listener. The handlers do not
	// clear it, so it must be replaced before the listener is destroyed.
	myOptionalContentsListener = aListener;
	myOutgoing->WriteDelimiter(MSG_REQUEST_OPTIONAL_CONTENTS);
	// A null code is sent as an empty string, so the field is still present in the message.
	myOutgoing->WriteString(aLanguageCode ? aLanguageCode : "");
}

void QVH_Messaging::RequestOptionalContentsRetry(QVH_IOptionalContentsListener* aListener, const char* aLanguageCode,
	u64 aMapHash, const u32* aTriedMirrors, u32 aTriedCount)
{
	QVH_LOG_ENTRY();
	myOptionalContentsListener = aListener;
	// Without a list the count becomes 0 before it is written. The count sent then matches the ids
	// that follow, and the loop never reads through the null pointer.
	if (!aTriedMirrors)
		aTriedCount = 0;
	myOutgoing->WriteDelimiter(MSG_REQUEST_OPTIONAL_CONTENTS_RETRY);
	myOutgoing->WriteString(aLanguageCode ? aLanguageCode : "");
	myOutgoing->WriteUInt64(aMapHash);
	myOutgoing->WriteInt(s32(aTriedCount));
	for (u32 i = 0; i < aTriedCount; ++i)
		myOutgoing->WriteUInt(aTriedMirrors[i]);
}

// Nothing about the request is kept here. The answer goes to every wait-for-slot listener, and the
// server id in it is what tells one queue from another.
void QVH_Messaging::RequestDSQueueSpot(u32 aServerId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REQUEST_QUEUE_SPOT);
	myOutgoing->WriteUInt(aServerId);
}

void QVH_Messaging::LeaveDSQueue(u32 aServerId)
{
	// Leaving changes no local state, so a reservation that arrives afterwards is still passed to
	// the listeners.
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_LEAVE_QUEUE);
	myOutgoing->WriteUInt(aServerId);
}

void QVH_Messaging::RegisterClanColosseumEntry(const QVH_ClanColosseumSettings& aSettings)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REGISTER_CLAN_COLOSSEUM);
	// The settings write their own fields, so the layout after the number is decided in ToStream.
	aSettings.ToStream(*myOutgoing);
}

void QVH_Messaging::UnregisterClanColosseumEntry()
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_UNREGISTER_CLAN_COLOSSEUM);
}

void QVH_Messaging::GetClanColosseumListing(QVH_IClanColosseumListener* aListener, s32 aListingId)
{
	QVH_LOG_ENTRY();
	// The listener is added before the request is written and is not taken off when the listing
	// arrives, so it also hears listings asked for by others.
	myClanColosseumListeners.Add(aListener);
	myOutgoing->WriteDelimiter(MSG_GET_CLAN_COLOSSEUM_LISTING);
	myOutgoing->WriteInt(aListingId);
}

void QVH_Messaging::BlacklistMap(u64 aMapHash)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_BLACKLIST_MAP);
	myOutgoing->WriteUInt64(aMapHash);
}

// ---------------------------------------------------------------------------
// Answers

bool QVH_Messaging::PrivHandleBannerList(QN_ReadMessage& aMessage)
{
	QVH_BannerList list;
	u32 count = 0;
	bool readFlag = aMessage.ReadUInt(count);
	// The count only limits the loop; the first failed read or failed Add ends it, however large
	// the count is. With a count of 5 and a break inside the third item, the list holds the first
	// two.
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		QVH_BannerList::Item item;
		readFlag = aMessage.ReadStringChars(item.myAddress.GetBuffer(), QVH_BannerList::ADDRESS_CAPACITY)
			&& aMessage.ReadUInt64(item.myBannerId) && aMessage.ReadUChar(item.myKind) && list.myItems.Add(item);
	}
	// Skipped after a failed item, because the stream no longer stands at these fields.
	readFlag = readFlag && aMessage.ReadUInt(list.myKey) && aMessage.ReadUInt(list.myFurtherValue);
	myBannerListeners.ForEach([&list](QVH_IBannerMessagingListener& aListener) { aListener.ReceiveBannerList(list); });
	return readFlag;
}

bool QVH_Messaging::PrivHandleBanner(QN_ReadMessage& aMessage)
{
	QVH_Banner banner;
	const bool readFlag = aMessage.ReadUInt64(banner.myBannerId)
		&& aMessage.ReadStringChars(banner.myAddress.GetBuffer(), QVH_Banner::ADDRESS_CAPACITY)
		&& aMessage.ReadUInt(banner.myKey) && aMessage.ReadUChar(banner.myKind) && aMessage.ReadUInt(banner.myFurtherValue);
	// Any failed field empties the address, even one that was itself read whole, so listeners
	// never get an address from a broken banner.
	if (!readFlag)
		banner.myAddress.Clear();
	myBannerListeners.ForEach([&banner](QVH_IBannerMessagingListener& aListener) { aListener.ReceiveBanner(banner); });
	return readFlag;
}

bool QVH_Messaging::PrivHandleBannerAnswer(QN_ReadMessage& aMessage)
{
	QVH_BannerAnswer answer;
	u8 received = 0;
	bool readFlag = aMessage.ReadUInt64(answer.myBannerId) && aMessage.ReadUChar(received);
	if (readFlag)
		answer.myFlags = RotateBannerFlags(received);
	// The test uses the received byte, not the rotated one. Bit 0 clear means a replacement id and
	// address follow: 0x02 gives flags 0x01 and reads both, while 0x03 gives flags 0x81 and goes
	// straight on to the further value. Reading them in the wrong case would shift every later
	// field.
	if (readFlag && (received & 1) == 0)
	{
		readFlag = aMessage.ReadUInt64(answer.myReplacementId)
			&& aMessage.ReadStringChars(answer.myAddress.GetBuffer(), QVH_BannerAnswer::ADDRESS_CAPACITY);
		// A partly read address is emptied before the listeners see the answer. If only the
		// further value below fails, the address stays.
		if (!readFlag)
			answer.myAddress.Clear();
	}
	readFlag = readFlag && aMessage.ReadUInt(answer.myFurtherValue);
	myBannerListeners.ForEach([&answer](QVH_IBannerMessagingListener& aListener) { aListener.ReceiveBannerAnswer(answer); });
	return readFlag;
}

bool QVH_Messaging::PrivHandleOptionalContentsResponse(QN_ReadMessage& aMessage)
{
	QC_HybridArray<QVH_OptionalContent, 4> contents;
	u32 count = 0;
	bool readFlag = aMessage.ReadUInt(count);
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		QVH_OptionalContent content;
		readFlag = content.FromStream(aMessage);
		// A map hash already held is dropped and the first entry wins. The repeated entry has
		// still been read in full, which keeps the stream in step for the next one.
		bool knownFlag = false;
		for (s32 at = 0; readFlag && at < contents.Count() && !knownFlag; ++at)
			knownFlag = contents[at].myMapHash == content.myMapHash;
		if (readFlag && !knownFlag)
			readFlag = contents.Add(content);
	}
	if (!readFlag)
	{
		QC_ERROR("Failed to parse optional contents response from server");
		return false;
	}
	// Reached only when every entry was read, so the listener gets the whole list or no call at
	// all. A count of 0 gives it an empty list.
	if (myOptionalContentsListener)
		myOptionalContentsListener->ReceiveOptionalContents(contents);
	return true;
}

bool QVH_Messaging::PrivHandleOptionalContentsRetryResponse(QN_ReadMessage& aMessage)
{
	QVH_OptionalContent content;
	if (!content.FromStream(aMessage))
	{
		QC_ERROR("Failed to parse optional contents response from server");
		return false;
	}
	if (myOptionalContentsListener)
		myOptionalContentsListener->ReceiveOptionalContentsRetry(content);
	return true;
}

bool QVH_Messaging::PrivHandleDSQueueSpotRsp(QN_ReadMessage& aMessage)
{
	u32 serverId = 0;
	u32 reservation = 0;
	// Both values are read before any listener is called, so a reservation is never passed on
	// without its value.
	if (!aMessage.ReadUInt(serverId) || !aMessage.ReadUInt(reservation))
	{
		QC_ERROR("failed to parse broken data from vornhold");
		return false;
	}
	myWaitForSlotListeners.ForEach([&](QVH_IWaitForSlotListener& aListener) { aListener.ReceiveSlotReservation(serverId, reservation); });
	return true;
}

bool QVH_Messaging::PrivHandleClanColosseumGetRsp(QN_ReadMessage& aMessage)
{
	QVH_ClanColosseumListing listing;
	if (!listing.FromStream(aMessage))
	{
		QC_ERROR("failed to parse incomming clan wars listing rsp");
		return false;
	}
	myClanColosseumListeners.ForEach([&listing](QVH_IClanColosseumListener& aListener) { aListener.ReceiveClanColosseumListing(listing); });
	return true;
}

bool QVH_Messaging::PrivHandleClanWarsFilterWeightsRsp(QN_ReadMessage& aMessage)
{
	// The reader refuses values that are not finite.
	f32 weights[CLAN_WARS_WEIGHTS];
	bool readFlag = true;
	// After a failed read the remaining weights are skipped and may hold no value.
	for (f32& weight : weights)
		readFlag = readFlag && aMessage.ReadFloat(weight);
	// The order matters: a failed read ends the test before the last weight, which may be unset,
	// is looked at. Negative zero compares equal to 0.0f and is refused too.
	if (!readFlag || weights[CLAN_WARS_WEIGHTS - 1] == 0.0f)
	{
		QC_ERROR("failed to parse clan wars filter weights from vornhold");
		// A zero last weight still returns true, since all six fields were read and the stream is
		// in step; only the values are refused.
		return readFlag;
	}
	// Copied only after all checks, so a refused message leaves the previous weights complete
	// rather than mixed with new ones.
	for (u32 i = 0; i < CLAN_WARS_WEIGHTS; ++i)
		myClanWarsWeights[i] = weights[i];
	return true;
}
