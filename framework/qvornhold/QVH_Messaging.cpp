/*
 * Serves the messaging part of the online session: it writes requests into the connection's shared
 * outgoing message and turns the answers into cached state and listener calls. HandleMessage is
 * the way in for received messages; it picks a handler by number and contains a broken message by
 * dropping the rest of its packet. Profile requests are gathered in queues, and Update sends them
 * in batches. Each arriving profile passes through SetUpdatedProfileInfo, which refreshes the
 * cache, the own profile or the clan list, and then the listeners. Create must come before use of
 * the instance, and the outgoing message and own profile it is given must outlive it.
 */
#include "QVH_Messaging.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanListener.h"
#include "QVH_Clock.h"
#include "QVH_IProfileListener.h"
#include "QVH_LogEntry.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineOptions.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "QVH_Profile.h"
#include "QVH_VornholdNotifications.h"

#include <cstring>
#include <new>

QVH_Messaging* QVH_Messaging::ourInstance = nullptr;

namespace
{
// Message numbers of this service.
enum : u16
{
	// These numbers all lie within 23-144, the range QVH_MasterConnection::GetServiceOfMessage
	// assigns to messaging. Some serve both ways: 39, 89, 106 and 113 are written as requests here
	// and also handled when received.
	MSG_REQUEST_PROFILES = 24,
	MSG_PROFILE = 25,
	MSG_FRIENDS = 27,
	MSG_ACQUAINTANCES = 28,
	MSG_FRIEND_REMOVED = 31,
	MSG_INSTANT_MESSAGE = 34,
	MSG_SET_COMMUNICATION_OPTIONS = 36,
	MSG_GET_COMMUNICATION_OPTIONS = 37,
	MSG_COMMUNICATION_OPTIONS = 38,
	MSG_IM_SETTINGS = 39,
	MSG_GET_PINGS_PER_SECOND = 41,
	MSG_PINGS_PER_SECOND = 42,
	MSG_REQUEST_FULL_CLAN_INFO = 47,
	MSG_CLAN_OPERATION_STATUS = 78,
	MSG_PLAYER_JOINED_CLAN = 79,
	MSG_PROFILE_SEARCH_RESULTS = 84,
	MSG_PROFILE_SEARCH_END = 85,
	MSG_CLIENT_METRICS = 89,
	MSG_STORE_CLIENT_METRICS = 90,
	MSG_ONLINE_READY = 106,
	MSG_REPORT_ABUSE = 113,
	MSG_GET_IGNORE_LIST = 126,
	MSG_IGNORE_LIST = 127,
	MSG_MESSAGE_CAP_REACHED = 128,
	MSG_KEPT_VALUES = 130,
	MSG_GET_CLAN_WARS_WEIGHTS = 138,
	MSG_RECRUIT_FRIEND = 140,
	MSG_RECRUIT_FRIEND_ANSWER = 141,
};

constexpr s32 QUEUE_ROOM = 32;
constexpr s32 IN_FLIGHT_ROOM = 256;
constexpr s32 CLAN_MEMBER_ROOM = 32;
constexpr s32 FRIEND_ROOM = 32;
constexpr s32 ACQUAINTANCE_ROOM = 256;
constexpr s32 SEARCH_ROOM = 32;
constexpr s32 GANG_ROOM = 8;
constexpr s32 MATCH_CHALLENGE_LISTENER_ROOM = 4;
constexpr s32 CAN_PLAY_LISTENER_ROOM = 2;
} // namespace

QVH_Messaging* QVH_Messaging::Create(QN_WriteMessage& aOutgoing, QVH_Profile* aOwnProfile)
{
	QVH_LOG_ENTRY();
	// An earlier instance is taken down first, so there is one at a time and the connection does
	// not keep a pointer to the old one.
	if (ourInstance)
		Destroy();
	ourInstance = new (std::nothrow) QVH_Messaging(aOutgoing, aOwnProfile);
	if (!ourInstance)
		return nullptr;
	// These requests carry no fields; the bare number is the whole message.
	aOutgoing.WriteDelimiter(MSG_IM_SETTINGS);
	aOutgoing.WriteDelimiter(MSG_GET_PINGS_PER_SECOND);
	aOutgoing.WriteDelimiter(MSG_GET_CLAN_WARS_WEIGHTS);
	aOutgoing.WriteDelimiter(MSG_GET_IGNORE_LIST);
	QVH_MasterConnection* connection = QVH_MasterConnection::PeekInstance();
	// Registers only when aOutgoing belongs to the session's connection, because answers would
	// otherwise arrive somewhere else. PeekInstance is used so that this check does not create a
	// connection.
	if (connection && &connection->GetOutgoingMessage() == &aOutgoing)
		connection->SetService(QVH_SERVICE_MESSAGING, ourInstance);
	return ourInstance;
}

void QVH_Messaging::Destroy()
{
	QVH_LOG_ENTRY();
	if (!ourInstance)
		return;
	QVH_MasterConnection* connection = QVH_MasterConnection::PeekInstance();
	// The service slot is released only if it still points here, so a service registered by
	// someone else stays. This must happen before the delete, or the connection would call a dead
	// object.
	if (connection && connection->GetService(QVH_SERVICE_MESSAGING) == ourInstance)
		connection->SetService(QVH_SERVICE_MESSAGING, nullptr);
	QVH_Messaging* instance = ourInstance;
	// Cleared before the delete, so GetInstance already returns null while the destructor runs.
	ourInstance = nullptr;
	delete instance;
}

QVH_Messaging* QVH_Messaging::GetInstance()
{
	return ourInstance;
}

// Keeps pointers to aOutgoing and aOwnProfile and takes no ownership. aOwnProfile may be null;
// when set, PrivUpdateOwnProfile writes received records straight into it.
QVH_Messaging::QVH_Messaging(QN_WriteMessage& aOutgoing, QVH_Profile* aOwnProfile)
	: myOutgoing(&aOutgoing)
	, myOwnProfile(aOwnProfile)
	, mySendQueue(QUEUE_ROOM, QUEUE_ROOM)
	, myWaitingQueue(QUEUE_ROOM, QUEUE_ROOM)
	, myInFlight(IN_FLIGHT_ROOM, IN_FLIGHT_ROOM)
	, myWaitingDeadline(0)
	, myClanMembers(CLAN_MEMBER_ROOM, CLAN_MEMBER_ROOM)
	, myClanSearchListener(nullptr)
	, myClanSearchCount(0)
	, myGangMembers(GANG_ROOM, GANG_ROOM)
	, myPendingGangInvites(GANG_ROOM, GANG_ROOM)
	, myExclusiveJoinListener(nullptr)
	, myMatchChallengeListeners(MATCH_CHALLENGE_LISTENER_ROOM)
	, myCanPlayClanMatchListeners(CAN_PLAY_LISTENER_ROOM)
	, myOptionalContentsListener(nullptr)
	, myTournamentInfoFlag(false)
	, myFriends(FRIEND_ROOM, FRIEND_ROOM)
	, myServerPlayedOn(0)
	, myAcceptGroupInvitationsFlag(true)
	, myProfileSearchListener(nullptr)
	, mySearchWaiting(SEARCH_ROOM, SEARCH_ROOM)
	, mySearchResultCount(0)
	, myStatus(0)
	, myLastCommunicationOptions(0)
	, myCommunicationOptionsSentFlag(false)
	, myImSettingsFlag(false)
	, myKeptValuesFlag(false)
{
	(void)myAcquaintances.Init(ACQUAINTANCE_ROOM, ACQUAINTANCE_ROOM);
	// Null entries mean that nobody listens for that context, which the metrics handler tests
	// before calling.
	std::memset(myClientMetricListeners, 0, sizeof(myClientMetricListeners));
	std::memset(myImSettings, 0, sizeof(myImSettings));
	std::memset(myKeptValues, 0, sizeof(myKeptValues));
	for (f32& weight : myClanWarsWeights)
		weight = 1.0f;
}

QVH_Messaging::~QVH_Messaging() = default;

// ---------------------------------------------------------------------------
// Dispatch

bool QVH_Messaging::HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber)
{
	// Stays true for messages without fields to read, so only a failed read leads to dropping the
	// packet's rest.
	bool readFlag = true;
	switch (aMessageNumber)
	{
	case MSG_PROFILE:
		readFlag = PrivHandleIncomingProfileName(aMessage);
		break;
	case MSG_PLAYER_JOINED_CLAN:
		readFlag = PrivHandleIncomingPlayerJoinedClan(aMessage);
		break;
	case MSG_FRIENDS:
		readFlag = PrivHandleIncomingGetFriend(aMessage);
		break;
	case MSG_ACQUAINTANCES:
		readFlag = PrivHandleIncomingGetAcquaintance(aMessage);
		break;
	case MSG_FRIEND_REMOVED:
		readFlag = PrivHandleIncomingFriendRemoved(aMessage);
		break;
	case MSG_PROFILE_SEARCH_RESULTS:
		readFlag = PrivHandleIncomingProfileSearchResult(aMessage);
		break;
	case MSG_PROFILE_SEARCH_END:
		PrivHandleIncomingProfileSearchEnd();
		break;
	case MSG_IGNORE_LIST:
		readFlag = PrivHandleIncomingIgnoreList(aMessage);
		break;
	case MSG_INSTANT_MESSAGE:
		readFlag = PrivHandleIncomingRecieveInstantMessage(aMessage);
		break;
	case MSG_MESSAGE_CAP_REACHED:
		PrivHandleMessageCapReached();
		break;
	case MSG_IM_SETTINGS:
		readFlag = PrivHandleGetImSettings(aMessage);
		break;
	case MSG_COMMUNICATION_OPTIONS:
		readFlag = PrivHandleCommunicationOptions(aMessage);
		break;
	case MSG_PINGS_PER_SECOND:
		readFlag = PrivHandlePingsPerSecond(aMessage);
		break;
	case MSG_CLAN_OPERATION_STATUS:
		readFlag = PrivHandleClanOperationStatus(aMessage);
		break;
	case MSG_CLIENT_METRICS:
		readFlag = PrivHandleGetIncomingClientMetrics(aMessage);
		break;
	case MSG_ONLINE_READY:
		PrivNotify(QVH_VornholdNotifications::ONLINE_READY);
		break;
	case MSG_REPORT_ABUSE:
		PrivNotify(QVH_VornholdNotifications::ABUSE_REPORTED);
		break;
	case MSG_KEPT_VALUES:
		readFlag = PrivHandleKeptValues(aMessage);
		break;
	case MSG_RECRUIT_FRIEND_ANSWER:
		readFlag = PrivHandleRecruitFriend(aMessage);
		break;
	case QVH_PCCProtocol::MSG_CLIENT_RECORDS:
		readFlag = PrivHandlePCCResponse(aMessage);
		break;
	default:
		// Tried in turn until one group returns true to claim the number; the later groups are
		// then not asked.
		if (PrivHandleClanMessage(aMessage, aMessageNumber, readFlag)
			|| PrivHandleGangMessage(aMessage, aMessageNumber, readFlag)
			|| PrivHandleGuestbookMessage(aMessage, aMessageNumber, readFlag)
			|| PrivHandleClanWarsMessage(aMessage, aMessageNumber, readFlag)
			|| PrivHandleTournamentMessage(aMessage, aMessageNumber, readFlag)
			|| PrivHandleNATMessage(aMessage, aMessageNumber, readFlag))
			break;
		QC_ERROR("unknown delim: %u", unsigned(aMessageNumber));
		break;
	}
	if (!readFlag)
	{
		QC_ERROR("message %u broken: the rest of its packet dropped", unsigned(aMessageNumber));
		PrivDropRestOfPacket(aMessage);
	}
	// True even after a broken message: false would make the master connection's Update fail,
	// while here only the rest of the packet is lost.
	return true;
}

void QVH_Messaging::PrivDropRestOfPacket(QN_ReadMessage& aMessage)
{
	// The master connection parses one packet per reader, so this ends the
	// packet's dispatch; a reader of several packets goes on with the next.
	(void)aMessage.NextPacket();
}

// ---------------------------------------------------------------------------
// Profiles

bool QVH_Messaging::GetProfile(u32 aProfileId, QVH_Profile& aProfileOut)
{
	return myProfileCache.GetProfile(aProfileId, aProfileOut);
}

void QVH_Messaging::AddProfileToCache(const QVH_Profile& aProfile)
{
	myProfileCache.AddOrUpdateProfile(aProfile);
}

// Asks for a profile without sending at once. An id already in flight or queued for sending is
// ignored, and it stays in flight until SetUpdatedProfileInfo sees a record for it. Other ids wait
// a short time so that several can share one message.
void QVH_Messaging::RequestProfileName(u32 aProfileId, bool anUrgentFlag)
{
	if (myInFlight.Contains(aProfileId) || mySendQueue.Contains(aProfileId))
		return;
	// An urgent id takes the waiting ones along: with 5 and 9 waiting, an urgent 7 puts 5, 7 and 9
	// into the send queue.
	if (anUrgentFlag)
	{
		(void)mySendQueue.Insert(aProfileId);
		// A deadline already set stays set: it passes with nothing to move.
		mySendQueue.TakeAll(myWaitingQueue);
		return;
	}
	// Only the first waiting id sets the deadline. Later ones do not extend it, so a steady flow
	// of requests cannot hold the batch back.
	if (myWaitingDeadline == 0)
	{
		myWaitingDeadline = QVH_Clock::Get().GetMilliseconds() + PROFILE_WAIT_MS;
		// 0 means none.
		if (myWaitingDeadline == 0)
			myWaitingDeadline = 1;
	}
	(void)myWaitingQueue.Insert(aProfileId);
}

void QVH_Messaging::Update()
{
	// Moving the ids before PrivSendProfileRequests lets them go out in this same update.
	if (myWaitingDeadline != 0 && QVH_Clock::IsEarlier(myWaitingDeadline, QVH_Clock::Get().GetMilliseconds()))
	{
		mySendQueue.TakeAll(myWaitingQueue);
		myWaitingDeadline = 0;
	}
	PrivSendProfileRequests();
	QVH_PCCCache::Update();
}

// Written straight to the outgoing message as a list of one; unlike profile requests there is no
// queue and no check for duplicates here.
void QVH_Messaging::RequestPCC(u8 aContentType, u32 aContentId)
{
	QVH_PCCProtocol::PCCRequest request;
	request.myContentId = aContentId;
	request.myContentType = aContentType;
	QVH_PCCProtocol::WritePCCRequests(&request, 1, false, *myOutgoing);
}

bool QVH_Messaging::PrivHandlePCCResponse(QN_ReadMessage& aMessage)
{
	QC_GrowingArray<QVH_PCCProtocol::PCCInfo> records;
	if (!QVH_PCCProtocol::ReadPCCInfoList(aMessage, records))
	{
		QC_ERROR("Failed to parse PCC response from server");
		return false;
	}
	// Reached only when the whole list was read, so a broken answer adds no record to the cache.
	for (const QVH_PCCProtocol::PCCInfo& record : records)
		QVH_PCCCache::AddPCC(record);
	return true;
}

void QVH_Messaging::PrivSendProfileRequests()
{
	s32 count = mySendQueue.Count();
	// What exceeds the batch limit stays queued for the next update.
	if (count > MAX_PROFILE_BATCH)
		count = MAX_PROFILE_BATCH;
	if (count == 0)
		return;
	myOutgoing->WriteDelimiter(MSG_REQUEST_PROFILES);
	myOutgoing->WriteUShort(u16(count));
	// Ids are taken from the end so that RemoveLargest drops exactly those written. With 3, 8 and
	// 12 queued and a limit of 2, the message carries 12 and 8, and 3 remains. This needs the
	// queue in ascending order.
	const s32 last = mySendQueue.Count() - 1;
	for (s32 i = 0; i < count; ++i)
	{
		u32 id = mySendQueue[last - i];
		myOutgoing->WriteUInt(id);
		(void)myInFlight.Insert(id);
	}
	mySendQueue.RemoveLargest(count);
}

bool QVH_Messaging::PrivHandleIncomingProfileName(QN_ReadMessage& aMessage)
{
	QVH_Profile profile;
	if (!profile.FromStream(aMessage))
	{
		QC_ERROR("corrupt data.");
		return false;
	}
	// The removals run before SetUpdatedProfileInfo, so the listeners it calls are told
	// afterwards. The nameless record itself is still cached and passed on.
	if (!profile.HasName())
	{
		// The profile no longer exists.
		if (IsFriend(profile.myProfileId))
			RemoveFriend(profile.myProfileId);
		(void)myClanMembers.Remove(profile.myProfileId);
		PrivRemoveAcquaintance(profile.myProfileId);
	}
	SetUpdatedProfileInfo(profile);
	return true;
}

// The message carries a plain profile; the clan id inside it is what makes PrivUpdateClanMember
// add the player.
bool QVH_Messaging::PrivHandleIncomingPlayerJoinedClan(QN_ReadMessage& aMessage)
{
	return PrivHandleIncomingProfileName(aMessage);
}

// The common path for a fresh profile record. The id leaves the in-flight set first, so it can be
// requested again from here on, and the cache and clan list are updated before the listeners run,
// so they see the new state.
void QVH_Messaging::SetUpdatedProfileInfo(const QVH_Profile& aProfile)
{
	(void)myInFlight.Remove(aProfile.myProfileId);
	myProfileCache.AddOrUpdateProfile(aProfile);
	if (myOwnProfile && aProfile.myProfileId == myOwnProfile->myProfileId)
		PrivUpdateOwnProfile(aProfile);
	else
		PrivUpdateClanMember(aProfile);
	myProfileListeners.ForEach([&aProfile](QVH_IProfileListener& aListener) { (void)aListener.ReceiveProfileUpdate(aProfile); });
	PrivOfferSearchResult(aProfile);
	// Any record of an invited player ends the wait for the answer.
	(void)myPendingGangInvites.Remove(aProfile.myProfileId);
}

void QVH_Messaging::PrivUpdateOwnProfile(const QVH_Profile& aProfile)
{
	// Must be read before the assignment below overwrites it: joining and leaving are recognised
	// only by comparing the old and new clan ids. From 0 to 7 is a join, from 7 to 0 a departure.
	const u32 oldClanId = myOwnProfile->myClanId;
	*myOwnProfile = aProfile;
	if (aProfile.myClanId == 0)
	{
		myOwnClanName.Clear();
		myClanMembers.RemoveAll();
		// A record that merely confirms having no clan clears the lists again but does not call
		// OnLeftClan.
		if (oldClanId != 0)
		{
			QC_LOG("I was in a clan but was kicked by leader.");
			myClanListeners.ForEach([](QVH_ClanListener& aListener) { aListener.OnLeftClan(); });
		}
	}
	else if (oldClanId == 0)
	{
		// The full clan info is requested before the listeners hear of the join, so the request
		// precedes anything they write to the same message.
		RequestFullClanInfo(aProfile.myClanId);
		myClanListeners.ForEach([](QVH_ClanListener& aListener) { aListener.OnJoinedClan(); });
	}
}

void QVH_Messaging::PrivUpdateClanMember(const QVH_Profile& aProfile)
{
	// Without an own profile or clan this is 0, which the test below excludes; otherwise every
	// clanless player would count as a fellow member.
	const u32 ownClanId = myOwnProfile ? myOwnProfile->myClanId : 0;
	const u32 id = aProfile.myProfileId;
	const bool listedFlag = myClanMembers.Contains(id);
	if (ownClanId != 0 && aProfile.myClanId == ownClanId)
	{
		// A known member's update changes nothing here, as the list holds ids only and the details
		// sit in the profile cache.
		if (!listedFlag)
			(void)myClanMembers.Insert(id);
		return;
	}
	// Out of the own clan: without a clan, or in another one.
	if (listedFlag)
	{
		QC_LOG("%u has left my clan.", unsigned(id));
		(void)myClanMembers.Remove(id);
	}
}

void QVH_Messaging::RequestFullClanInfo(u32 aClanId)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REQUEST_FULL_CLAN_INFO);
	myOutgoing->WriteUInt(aClanId);
	myOutgoing->WriteUInt(0);
}

// ---------------------------------------------------------------------------
// Communication options, client metrics and notifications

void QVH_Messaging::SetCommunicationsOptions(u32 aWord)
{
	// The flag is needed because the remembered word starts at 0: a first call with 0 must still
	// be sent, while a second 0 is skipped.
	if (myCommunicationOptionsSentFlag && aWord == myLastCommunicationOptions)
		return;
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_SET_COMMUNICATION_OPTIONS);
	myOutgoing->WriteUInt(aWord);
	myLastCommunicationOptions = aWord;
	myCommunicationOptionsSentFlag = true;
}

void QVH_Messaging::GetCommunicationOptions()
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_GET_COMMUNICATION_OPTIONS);
}

void QVH_Messaging::UpdateClientMetrics(u8 aContext, const QVH_ClientMetric* aMetrics, u32 aCount)
{
	QVH_LOG_ENTRY();
	// A null array is accepted with a count of 0, since the loop below then touches no element.
	if (!aMetrics && aCount > 0)
	{
		QC_ERROR("%u client metrics without an array", unsigned(aCount));
		return;
	}
	u32 unsent = aCount;
	// Splits the metrics into messages of at most MAX_METRICS_PER_MESSAGE, working from the end of
	// the array: three metrics that fit one message go out as elements 2, 1, 0. The test at the
	// bottom means a count of 0 still sends one empty message.
	do
	{
		u32 count = unsent < MAX_METRICS_PER_MESSAGE ? unsent : MAX_METRICS_PER_MESSAGE;
		myOutgoing->WriteDelimiter(MSG_STORE_CLIENT_METRICS);
		myOutgoing->WriteUChar(aContext);
		myOutgoing->WriteUInt(count);
		for (u32 i = 0; i < count; ++i)
			aMetrics[unsent - 1 - i].ToStream(*myOutgoing);
		unsent -= count;
	} while (unsent > 0);
}

void QVH_Messaging::GetClientMetrics(QVH_ClientMetric::Listener* aListener)
{
	QVH_LOG_ENTRY();
	// Stored under context 0, the same context that is requested below, so the answer finds this
	// listener. A later call replaces it, and null leaves the answer unheard.
	myClientMetricListeners[0] = aListener;
	myOutgoing->WriteDelimiter(MSG_CLIENT_METRICS);
	myOutgoing->WriteUChar(0);
}

void QVH_Messaging::SendOnlineReady()
{
	myOutgoing->WriteDelimiter(MSG_ONLINE_READY);
	myOutgoing->WriteUInt(0);
	myOutgoing->WriteUInt(0);
}

void QVH_Messaging::ReportAbuse(u32 aProfileId, const char16_t* aText, u8 aKind)
{
	QVH_LOG_ENTRY();
	myOutgoing->WriteDelimiter(MSG_REPORT_ABUSE);
	myOutgoing->WriteUInt(aProfileId);
	myOutgoing->WriteLocString(QC_Str<char16_t, 0>(aText));
	myOutgoing->WriteUChar(aKind);
}

void QVH_Messaging::RecruitFriend(const char* anEmailAddress)
{
	QVH_LOG_ENTRY();
	// One character longer than the copy limit and filled with zeros, so the text stays terminated
	// even when a long address is cut. A null address is sent as an empty string.
	char address[MAX_EMAIL_LENGTH + 1] = {};
	if (anEmailAddress)
		std::strncpy(address, anEmailAddress, MAX_EMAIL_LENGTH);
	myOutgoing->WriteDelimiter(MSG_RECRUIT_FRIEND);
	myOutgoing->WriteString(address);
}

// Fills the output in either case; false means that no settings have arrived yet and the four
// bytes are zeros.
bool QVH_Messaging::GetImSettings(u8 aSettingsOut[4]) const
{
	std::memcpy(aSettingsOut, myImSettings, sizeof(myImSettings));
	return myImSettingsFlag;
}

bool QVH_Messaging::GetKeptValues(u32 aValuesOut[3]) const
{
	std::memcpy(aValuesOut, myKeptValues, sizeof(myKeptValues));
	return myKeptValuesFlag;
}

bool QVH_Messaging::PrivHandleGetImSettings(QN_ReadMessage& aMessage)
{
	// Read into a local array first, so a message that breaks off halfway leaves the previous
	// settings whole.
	u8 settings[4];
	for (u8& setting : settings)
	{
		if (!aMessage.ReadUChar(setting))
		{
			QC_ERROR("corrupt data.");
			return false;
		}
	}
	std::memcpy(myImSettings, settings, sizeof(settings));
	myImSettingsFlag = true;
	return true;
}

bool QVH_Messaging::PrivHandleCommunicationOptions(QN_ReadMessage& aMessage)
{
	u32 word = 0;
	if (!aMessage.ReadUInt(word))
	{
		QC_ERROR("corrupt data.");
		return false;
	}
	// Without an options object the word is dropped, but the message was still read in full and
	// counts as good.
	if (QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
		options->SetCommunicationOptions(word);
	return true;
}

bool QVH_Messaging::PrivHandlePingsPerSecond(QN_ReadMessage& aMessage)
{
	s32 pings = 0;
	if (!aMessage.ReadInt(pings))
	{
		QC_ERROR("corrupt data.");
		return false;
	}
	if (QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
		options->SetPingsPerSecond(pings);
	return true;
}

bool QVH_Messaging::PrivHandleClanOperationStatus(QN_ReadMessage& aMessage)
{
	u8 status = 0;
	if (!aMessage.ReadUChar(status))
	{
		QC_ERROR("corrupt data.");
		return false;
	}
	// Status 1 raises no notification; any other value is passed on unchanged as the notification
	// code.
	if (status != 1)
		PrivNotify(status);
	return true;
}

bool QVH_Messaging::PrivHandleGetIncomingClientMetrics(QN_ReadMessage& aMessage)
{
	u8 context = 0;
	u32 count = 0;
	// The count is checked before any metric is read, because it bounds the writes into the fixed
	// array below.
	if (!aMessage.ReadUChar(context) || !aMessage.ReadUInt(count) || count > MAX_METRICS_PER_MESSAGE)
	{
		QC_ERROR("FATAL ERROR (%u).", unsigned(count));
		return false;
	}
	QVH_ClientMetric metrics[MAX_METRICS_PER_MESSAGE];
	for (u32 i = 0; i < count; ++i)
	{
		if (!metrics[i].FromStream(aMessage))
		{
			QC_ERROR("corrupt data.");
			return false;
		}
	}
	// The array lives on this stack frame, so a listener must copy what it wants to keep. With no
	// listener the fields have been read anyway, and the next message in the packet can follow.
	if (QVH_ClientMetric::Listener* listener = myClientMetricListeners[context])
		listener->ReceiveClientMetrics(context, metrics, count);
	else
		QC_LOG("No listener. Ignoring.");
	return true;
}

bool QVH_Messaging::PrivHandleKeptValues(QN_ReadMessage& aMessage)
{
	u32 values[3];
	if (!aMessage.ReadUInt(values[0]) || !aMessage.ReadUInt(values[1]) || !aMessage.ReadUInt(values[2]))
	{
		QC_ERROR("corrupt data.");
		return false;
	}
	// Stored only after all three reads succeeded, so the kept values always come from one
	// message.
	std::memcpy(myKeptValues, values, sizeof(values));
	myKeptValuesFlag = true;
	return true;
}

bool QVH_Messaging::PrivHandleRecruitFriend(QN_ReadMessage& aMessage)
{
	u8 valid = 0;
	if (!aMessage.ReadUChar(valid))
	{
		QC_ERROR("corrupt data.");
		return false;
	}
	// Only 1 counts as valid; every other byte reports the recruiter as unknown.
	PrivNotify(valid == 1 ? QVH_VornholdNotifications::RECRUITER_VALID : QVH_VornholdNotifications::RECRUITER_UNKNOWN);
	return true;
}

void QVH_Messaging::PrivNotify(u32 aCode)
{
	// Calls go through ForEach, so a listener may remove itself while it handles the code.
	myNotificationListeners.ForEach([aCode](QVH_VornholdNotifications& aListener) { aListener.ReceiveNotification(aCode); });
}
