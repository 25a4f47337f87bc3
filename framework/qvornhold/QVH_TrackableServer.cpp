/*
 * Keeps a hosting server registered with the messaging service and turns the service's messages
 * into calls on the registered callbacks. Update is the sending side: it writes heartbeats, the
 * login, the start-up values and, once registered, the waiting requests into the master
 * connection's outgoing message, then updates that connection. HandleMessage is the receiving
 * side, and the flags it sets let Update take its next step. Registration needs SetServerKey and
 * ServerStarted first. Both sides share the map cycle, the banned words and the queue spots.
 */
#include "QVH_TrackableServer.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_BlockTEA.h"
#include "QVH_Clock.h"
#include "QVH_IPCCMessagingListener.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TrackableServerPingHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// These numbers go over the wire as message delimiters, so they must match what the service
	// uses.
	enum : u16
	{
		MSG_KEEP_ALIVE = 148,
		MSG_ACK = 149,
		MSG_RESERVE_SLOT = 150,
		MSG_RESERVE_ANSWER = 151,
		MSG_CONTENT_LIST = 153,
		MSG_CLIENT_METRICS = 154,
		MSG_FINAL_INIT = 155,
		MSG_FINAL_INIT_ANSWER = 156,
		MSG_PLAYER_CONNECTED = 157,
		MSG_KICK = 158,
		MSG_QUEUE_JOIN = 159,
		MSG_QUEUE_SLOT = 160,
		MSG_QUEUE_LEAVE = 161,
		MSG_BANNED_WORDS_REQUEST = 162,
		MSG_BANNED_WORDS = 163,
		MSG_BLACK_LIST = 164,
		MSG_LOGIN = 213,
		MSG_CHALLENGE = 214,
		MSG_CHALLENGE_ANSWER = 215,
		MSG_REFUSED = 216,
		MSG_REGISTERED = 217,
		MSG_NETWORK_INFO = 218,
		MSG_STARTUP = 220,
		MSG_HEARTBEAT = 222,
		MSG_IGNORED = 224,
		MSG_MAP_CYCLE = 225,
		MSG_PRELOAD = 227,
		MSG_TOURNAMENT_MAP = 229,
		MSG_TOURNAMENT_PENDING = 231,
		MSG_TOURNAMENT_ACCEPTED = 232,
		MSG_TOURNAMENT_REFUSED = 233,
		MSG_PLAYER = 235,
		MSG_RANKED = 236,
		MSG_IGNORED_TOO = 237,
	};

	char16_t locLower(char16_t aCharacter)
	{
		// Covers ASCII and the Latin-1 capitals, whose small letters lie 32 higher: 0xC4 becomes
		// 0xE4. 0xD7 is the multiplication sign and has no small form. One character always gives
		// one, which CensorText relies on.
		if ((aCharacter >= u'A' && aCharacter <= u'Z') || (aCharacter >= 0xC0 && aCharacter <= 0xDE && aCharacter != 0xD7))
			return char16_t(aCharacter + 32);
		return aCharacter;
	}

	bool locSameHeartbeat(const QVH_TrackableServerHeartbeat& aFirst, const QVH_TrackableServerHeartbeat& aSecond)
	{
		// The player counts are compared before the profile ids, so the last comparison runs only
		// over equally many ids; entries past the count are ignored.
		return aFirst.myMapHash == aSecond.myMapHash && aFirst.myFirstServerWord == aSecond.myFirstServerWord
			&& aFirst.myMaxPlayers == aSecond.myMaxPlayers && aFirst.myPlayerCount == aSecond.myPlayerCount
			&& aFirst.myGameTime == aSecond.myGameTime
			&& std::memcmp(aFirst.myReserved, aSecond.myReserved, sizeof(aFirst.myReserved)) == 0
			&& std::equal(aFirst.myProfileIds, aFirst.myProfileIds + aFirst.myPlayerCount, aSecond.myProfileIds);
	}
}

QVH_TrackableServer* QVH_TrackableServer::ourInstance = nullptr;

bool QVH_TrackableServer::Create()
{
	if (!ourInstance)
		ourInstance = new QVH_TrackableServer();
	return ourInstance != nullptr;
}

void QVH_TrackableServer::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

QVH_TrackableServer::QVH_TrackableServer()
	: myMasterConnection(new QVH_MasterConnection(QVH_OnlineSettings::Get()))
{
	// Makes this object the receiver of the service's messages; the connection itself is started
	// by ServerStarted.
	myMasterConnection->SetService(QVH_SERVICE_TRACKABLE_SERVER, this);
	myBannedWordsDue = QVH_Clock::Get().GetMilliseconds() + BANNED_WORDS_FIRST_MS;
}

QVH_TrackableServer::~QVH_TrackableServer()
{
	QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__);
	// The handler has a thread of its own, so it is told to stop and delete itself instead of
	// being deleted here.
	if (myPingHandler)
		myPingHandler->StopAndDelete();
	delete myMasterConnection;
}

void QVH_TrackableServer::SetServerKey(const char* aKeyText)
{
	// Only the first key counts; later calls change nothing.
	if (myKeySetFlag)
		return;
	// With an id of 0 Update takes the challenge as answered as soon as the login is written.
	myKeyId = 0;
	myKeyText.Assign(aKeyText ? aKeyText : "");
	myKeySetFlag = true;
}

void QVH_TrackableServer::ServerStarted(const QVH_ServerStartupVariables& aVariables)
{
	QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__);
	myMasterConnection->Start();
	myStartup = aVariables;
	myStartedFlag = true;
}

void QVH_TrackableServer::SetMapList(const std::vector<MapEntry>& someMaps)
{
	QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__);
	if (someMaps.size() > MAX_MAPS)
		QC_LOG("Map list too large. Only using the first %u maps", unsigned(MAX_MAPS));
	// Copies at most MAX_MAPS entries. Update sends the list once after registration, and
	// PrivBlackListMaps sends it again.
	myMapCycle.assign(someMaps.begin(), someMaps.begin() + std::min<size_t>(someMaps.size(), MAX_MAPS));
}

void QVH_TrackableServer::PrivApplyReportFull()
{
	// Makes the server look full by raising the count to the maximum. Copying new information over
	// myFullInfo brings the real count back, so this has to run again after each copy.
	if (myReportFullFlag)
		myFullInfo.SetPlayerCount(myFullInfo.GetMaxPlayers());
}

void QVH_TrackableServer::PrivHeartbeat()
{
	// The four words come with MSG_NETWORK_INFO and travel in every heartbeat; while all are zero
	// there is nothing to send.
	if (!myNetworkWords[0] && !myNetworkWords[1] && !myNetworkWords[2] && !myNetworkWords[3])
		return;
	QVH_TrackableServerHeartbeat heartbeat(myFullInfo);
	std::copy(myNetworkWords, myNetworkWords + 4, heartbeat.myReserved);
	const s64 now = QVH_Clock::Get().GetSeconds();
	// The first heartbeat goes out at once. After that an unchanged one and a changed one each
	// have their own interval, so a change does not go out immediately either.
	const bool sameFlag = myHeartbeatSentFlag && locSameHeartbeat(heartbeat, myLastHeartbeat);
	const s64 interval = sameFlag ? HEARTBEAT_SAME_SECONDS : HEARTBEAT_CHANGED_SECONDS;
	if (myHeartbeatSentFlag && now - myHeartbeatTime < interval)
		return;
	QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
	out.WriteDelimiter(MSG_HEARTBEAT);
	heartbeat.ToStream(out);
	// The keep-alive rides along with the heartbeat and has no timer of its own.
	if (myMasterConnection->IsConnected())
	{
		out.WriteDelimiter(MSG_KEEP_ALIVE);
		out.WriteUShort(QVH_OnlineSettings::Get().myProtocolVersion);
		out.WriteUInt(myServerId);
	}
	myLastHeartbeat = heartbeat;
	myHeartbeatTime = now;
	myHeartbeatSentFlag = true;
}

// Sends the complete list, even an empty one.
void QVH_TrackableServer::PrivSendMapCycle()
{
	QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
	out.WriteDelimiter(MSG_MAP_CYCLE);
	out.WriteUShort(u16(myMapCycle.size()));
	for (const MapEntry& map : myMapCycle)
	{
		out.WriteUInt64(map.myHash);
		out.WriteLocStringChars(map.myName.c_str(), u16(map.myName.size()));
	}
}

void QVH_TrackableServer::UpdateServerInfo(const QVH_TrackableServerFullInfo& anInfo)
{
	// Equal information takes over just the player count: the change counter stays and no
	// heartbeat is tried.
	if (anInfo == myFullInfo)
		myFullInfo.SetPlayerCount(anInfo.GetPlayerCount());
	else
	{
		++myInfoChanges;
		myFullInfo = anInfo;
		// Between the copy and the heartbeat on purpose: the copy brought the real player count,
		// and the heartbeat should carry the reported one.
		PrivApplyReportFull();
		PrivHeartbeat();
	}
	PrivOfferQueueSpots();
	// The copy above also took the caller's server id, so the registered one is put back before
	// the ping handler gets the information.
	myFullInfo.myServerId = myServerId;
	if (myPingHandler)
		myPingHandler->SetInfo(myFullInfo);
}

void QVH_TrackableServer::PrivOfferQueueSpots()
{
	// The player count does not change in this loop; it ends when the queue is empty or no
	// callback grants a spot.
	while (!myQueueSpots.empty() && myFullInfo.GetPlayerCount() < myFullInfo.GetMaxPlayers())
	{
		const u32 queueId = myQueueSpots.front();
		u32 result = 0;
		// Here -1 stands in the place of the profile id and the queue id in that of the value. The
		// first callback that returns true ends the search.
		for (Callbacks* callbacks : myCallbacks)
			if (callbacks->HandleMessagingConnectionRequest(-1, s32(queueId), result))
				break;
		// Without a spot the id stays at the front, keeps its turn and is tried again at the next
		// UpdateServerInfo.
		if (result == 0)
			return;
		myQueueSpots.erase(myQueueSpots.begin());
		QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
		out.WriteDelimiter(MSG_QUEUE_SLOT);
		out.WriteUInt(queueId);
		out.WriteUInt(result);
	}
}

void QVH_TrackableServer::StartPingHandler()
{
	if (myPingHandler)
		return;
	myPingHandler = new ThreadedPingHandler();
	// Given before the thread starts, so the handler has the information from its first moment.
	myPingHandler->SetInfo(myFullInfo);
	if (!myPingHandler->Start())
		QC_LOG("the ping answerer's thread could not start");
}

void QVH_TrackableServer::SetPingData(const u8* someBytes, u32 aLength)
{
	// Data set before StartPingHandler is not kept.
	if (myPingHandler)
		myPingHandler->SetPingData(someBytes, aLength);
}

std::vector<u8> QVH_TrackableServer::GetPingData() const
{
	return myPingHandler ? myPingHandler->GetPingData() : std::vector<u8>();
}

u16 QVH_TrackableServer::GetPingPort() const
{
	return myPingHandler ? myPingHandler->GetPort() : 0;
}

void QVH_TrackableServer::AddPlayer(s32 aProfileId, const char16_t* aName)
{
	// A player added while the connection is down, or while MAX_PLAYERS are waiting, is not
	// reported later.
	if (!myMasterConnection->IsConnected() || myPlayers.size() >= MAX_PLAYERS)
		return;
	// The first waiting player starts the clock for the whole batch; those added after do not
	// extend the wait.
	if (myPlayers.empty())
		myFirstPlayerTime = QVH_Clock::Get().GetSeconds();
	PlayerEntry entry;
	entry.myProfileId = aProfileId;
	entry.myName = aName ? aName : u"";
	myPlayers.push_back(entry);
}

void QVH_TrackableServer::PlayerConnected(s32 aProfileId, s32 aValue)
{
	QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
	out.WriteDelimiter(MSG_PLAYER_CONNECTED);
	out.WriteInt(aProfileId);
	out.WriteInt(aValue);
}

void QVH_TrackableServer::AddContentRequest(u32 anId, u8 aContentType)
{
	if (anId == 0 || QC_CommandLine::IsPresent("disablepcc"))
		return;
	// The same id with another type is a separate request; only an equal pair is dropped.
	for (const QVH_PCCProtocol::PCCRequest& request : myContentRequests)
		if (request.myContentId == anId && request.myContentType == aContentType)
			return;
	if (myContentRequests.size() >= MAX_CONTENT_REQUESTS)
	{
		QC_ERROR("QVH_TrackableServer: content request %u (type %u) refused, %u wait already", anId, unsigned(aContentType),
			unsigned(MAX_CONTENT_REQUESTS));
		return;
	}
	// As with the players, the oldest request sets the time, so requests made close together leave
	// in one message.
	if (myContentRequests.empty())
		myFirstContentRequestTime = QVH_Clock::Get().GetMilliseconds();
	QVH_PCCProtocol::PCCRequest request;
	request.myContentId = anId;
	request.myContentType = aContentType;
	myContentRequests.push_back(request);
}

void QVH_TrackableServer::PrivSendContentRequests()
{
	if (myContentRequests.empty() || QVH_Clock::Get().GetMilliseconds() - myFirstContentRequestTime < CONTENT_REQUEST_MS)
		return;
	QVH_PCCProtocol::WritePCCRequests(myContentRequests.data(), u32(myContentRequests.size()), true,
		myMasterConnection->GetOutgoingMessage());
	myContentRequests.clear();
}

void QVH_TrackableServer::AddContentListener(QVH_IPCCMessagingListener* aListener)
{
	// Null and repeated listeners are ignored, so a listener gets each list once.
	if (!aListener || std::find(myContentListeners.begin(), myContentListeners.end(), aListener) != myContentListeners.end())
		return;
	if (myContentListeners.size() >= MAX_CONTENT_LISTENERS)
	{
		QC_ERROR("QVH_TrackableServer: a content listener refused, %u are registered", unsigned(MAX_CONTENT_LISTENERS));
		return;
	}
	myContentListeners.push_back(aListener);
}

void QVH_TrackableServer::RemoveContentListener(QVH_IPCCMessagingListener* aListener)
{
	myContentListeners.erase(std::remove(myContentListeners.begin(), myContentListeners.end(), aListener), myContentListeners.end());
}

void QVH_TrackableServer::PrivHandleContentList(QN_ReadMessage& aMessage)
{
	// The records read before a field that is missing are handed over all
	// the same; the list is always taken.
	QC_GrowingArray<QVH_PCCProtocol::PCCInfo> records;
	if (!QVH_PCCProtocol::ReadPCCInfoList(aMessage, records))
	{
		QC_ERROR("QVH_TrackableServer: content list cut after %d records", records.Count());
		(void)aMessage.NextPacket();
	}
	// A listener may take itself out while it is told.
	const std::vector<QVH_IPCCMessagingListener*> listeners = myContentListeners;
	// Walks the copy but checks the live list, so a listener taken out by an earlier one is no
	// longer called.
	for (QVH_IPCCMessagingListener* listener : listeners)
		if (std::find(myContentListeners.begin(), myContentListeners.end(), listener) != myContentListeners.end())
			listener->ReceivePCCInfo(records);
}

// Masks banned words in place, one star for each character, so the length stays the same. The text
// must be writable and end with a zero.
void QVH_TrackableServer::CensorText(char16_t* aText) const
{
	if (!aText)
		return;
	// The search runs on a lower-case copy whose positions match the original: with the banned
	// word "bad", "Bad luck" becomes "*** luck".
	std::u16string lower(aText);
	for (char16_t& character : lower)
		character = locLower(character);
	for (const std::u16string& word : myBannedWords)
	{
		// An empty word, or one of stars, would be found again in its own
		// replacement.
		if (word.empty() || word.find_first_not_of(u'*') == std::u16string::npos)
			continue;
		for (size_t at = lower.find(word); at != std::u16string::npos; at = lower.find(word, at + word.size()))
			for (size_t i = 0; i < word.size(); ++i)
			{
				aText[at + i] = u'*';
				// The copy is starred too, so a later word cannot match characters that are
				// already masked.
				lower[at + i] = u'*';
			}
	}
}

void QVH_TrackableServer::UpdateClientMetrics(u8 aContext, const char* const* someKeys, const char* const* someValues, u32 aCount)
{
	// From the last to the first, in batches of 32.
	u32 left = aCount;
	while (left > 0)
	{
		// For 70 metrics the batches are 32, 32 and 6, the first holding entries 69 down to 38.
		// Each batch is a full message with its own context and count.
		const u32 batch = std::min(left, MAX_METRICS_BATCH);
		QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
		out.WriteDelimiter(MSG_CLIENT_METRICS);
		out.WriteUChar(aContext);
		out.WriteUInt(batch);
		for (u32 i = 0; i < batch; ++i)
		{
			out.WriteString(someKeys[left - 1 - i]);
			out.WriteString(someValues[left - 1 - i]);
		}
		left -= batch;
	}
}

void QVH_TrackableServer::WriteRankedFlag(bool aFlag, QN_WriteMessage& aMessage)
{
	aMessage.WriteDelimiter(MSG_RANKED);
	aMessage.WriteBool(aFlag);
}

void QVH_TrackableServer::SendUnranked()
{
	WriteRankedFlag(false, myMasterConnection->GetOutgoingMessage());
}

// Decrypts the challenge with the key, mixes it with the constant and encrypts the result with the
// same key. The bytes are taken lowest first on every host.
u32 QVH_TrackableServer::AnswerChallenge(u32 aChallenge, const char* aKeyText, u32 aConstant)
{
	QVH_BlockTEA cipher;
	cipher.SetKey(aKeyText);
	u8 bytes[4] = {u8(aChallenge), u8(aChallenge >> 8), u8(aChallenge >> 16), u8(aChallenge >> 24)};
	cipher.Decrypt(bytes, sizeof(bytes));
	u32 value = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
	// Both terms use the old value, and the product wraps at 32 bits. With the value 0x00020003
	// and the constant 5, the product 0x000A000F and the shifted 0x0002 give 0x000A000D.
	value = (value * aConstant) ^ (value >> 16);
	for (u32 i = 0; i < 4; ++i)
		bytes[i] = u8(value >> (8 * i));
	cipher.Encrypt(bytes, sizeof(bytes));
	return u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
}

bool QVH_TrackableServer::Update()
{
	// Repeated on each update, since UpdateServerInfo may have put the real count back.
	PrivApplyReportFull();
	PrivHeartbeat();
	QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
	QVH_Clock& clock = QVH_Clock::Get();
	// One branch runs per call, so login and start-up go out in separate updates, and neither is
	// sent any more once the server is registered.
	if (myRegisteredFlag)
	{
		// Requests wait for the registration: before it nothing would carry
		// them.
		PrivSendContentRequests();
		if (!myMapListSentFlag)
		{
			PrivSendMapCycle();
			myMapListSentFlag = true;
		}
		// The whole batch goes out when its first player has waited long enough, one message a
		// player; emptying the list lets the next player start a new clock.
		if (!myPlayers.empty() && clock.GetSeconds() - myFirstPlayerTime >= PLAYER_REPORT_SECONDS)
		{
			for (const PlayerEntry& player : myPlayers)
			{
				out.WriteDelimiter(MSG_PLAYER);
				out.WriteInt(player.myProfileId);
				out.WriteLocStringChars(player.myName.c_str(), u16(player.myName.size()));
			}
			myPlayers.clear();
		}
	}
	else if (!myLoginSentFlag && myKeySetFlag)
	{
		out.WriteDelimiter(MSG_LOGIN);
		out.WriteUShort(QVH_OnlineSettings::Get().myProtocolVersion);
		out.WriteUInt(myKeyId);
		myLoginSentFlag = true;
		// No challenge is waited for without a key id, so the start-up values can follow at the
		// next update.
		if (myKeyId == 0)
			myChallengeAnsweredFlag = true;
	}
	else if (myChallengeAnsweredFlag && myStartedFlag && !myStartupSentFlag)
	{
		out.WriteDelimiter(MSG_STARTUP);
		myStartup.ToStream(out);
		myStartupSentFlag = true;
	}
	const u32 now = clock.GetMilliseconds();
	if (!QVH_Clock::IsEarlier(now, myBannedWordsDue))
	{
		out.WriteDelimiter(MSG_BANNED_WORDS_REQUEST);
		myBannedWordsDue = now + BANNED_WORDS_MS;
		// Marks the next word list as a replacement; the old words stay in use until it arrives.
		myReplaceBannedWordsFlag = true;
	}
	// Comes last, so that everything written above is already in the outgoing message when the
	// connection is updated.
	return myMasterConnection->Update();
}

bool QVH_TrackableServer::PrivReadBannedWords(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
		return false;
	// Only the first message after a request clears the list; further ones add to it, so a long
	// list can come in several messages.
	if (myReplaceBannedWordsFlag)
	{
		myBannedWords.clear();
		myReplaceBannedWordsFlag = false;
	}
	for (u32 i = 0; i < count; ++i)
	{
		char16_t word[MAX_WORD_LENGTH + 1] = {};
		// The buffer has one character more than the longest word, for the terminator. A failed
		// read keeps the words added before it.
		if (!aMessage.ReadLocStringChars(word, MAX_WORD_LENGTH + 1))
			return false;
		std::u16string lower(word);
		for (char16_t& character : lower)
			character = locLower(character);
		// A repeated word, or one past the limit, has still been read, so the next word is found
		// in its place.
		if (myBannedWords.size() < MAX_BANNED_WORDS && std::find(myBannedWords.begin(), myBannedWords.end(), lower) == myBannedWords.end())
			myBannedWords.push_back(lower);
	}
	return true;
}

bool QVH_TrackableServer::PrivBlackListMaps(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		u64 hash = 0;
		if (!aMessage.ReadUInt64(hash))
			return false;
		for (size_t at = 0; at < myMapCycle.size(); ++at)
		{
			if (myMapCycle[at].myHash != hash)
				continue;
			std::string name;
			// The log takes plain characters, so anything outside ASCII is shown as a question
			// mark.
			for (char16_t character : myMapCycle[at].myName)
				name.push_back(character < 128 ? char(character) : '?');
			QC_ERROR("map %s (hash %llu) is black listed by Vornhold and removed from your map cycle.", name.c_str(),
				static_cast<unsigned long long>(hash));
			QC_ERROR("Your map might be outdated. Please consider upgrading to the latest version of the map.");
			for (Callbacks* callbacks : myCallbacks)
				callbacks->RemoveMap(hash);
			myMapCycle.erase(myMapCycle.begin() + s64(at));
			// Erasing moves the later entries down, so the search stops here; one entry is removed
			// for each hash named.
			break;
		}
	}
	// Sent even when no map matched, so the service gets the list as it now stands. A message that
	// breaks off returns earlier, without this answer.
	PrivSendMapCycle();
	return true;
}

// Returns false when an expected field cannot be read. A cut content list and an unknown number
// both count as handled.
bool QVH_TrackableServer::HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber)
{
	QN_WriteMessage& out = myMasterConnection->GetOutgoingMessage();
	switch (aMessageNumber)
	{
		case MSG_ACK:
			QC_LOG("Received ack from Messaging Server.");
			return true;
		case MSG_RESERVE_SLOT:
		{
			QC_LOG("Received reserver spot request from Messaging Server.");
			s32 profileId = 0;
			u8 kind = 0;
			s32 value = 0;
			if (!aMessage.ReadInt(profileId) || !aMessage.ReadUChar(kind) || !aMessage.ReadInt(value))
			{
				QC_LOG("failed to parse data from vornhold");
				return false;
			}
			u32 result = 0;
			// The first callback that returns true decides; if none does, the answer still goes
			// out with whatever result holds, 0 at the start.
			for (Callbacks* callbacks : myCallbacks)
				if (callbacks->HandleMessagingConnectionRequest(profileId, value, result))
					break;
			out.WriteDelimiter(MSG_RESERVE_ANSWER);
			out.WriteInt(profileId);
			out.WriteInt(value);
			out.WriteUInt(result);
			return true;
		}
		case MSG_CONTENT_LIST:
			PrivHandleContentList(aMessage);
			return true;
		case MSG_FINAL_INIT:
		{
			u32 values[3] = {};
			u8 data[MAX_FINAL_INIT_BYTES] = {};
			u16 length = 0;
			if (!aMessage.ReadUInt(values[0]) || !aMessage.ReadUInt(values[1]) || !aMessage.ReadUInt(values[2])
				|| !aMessage.ReadRawData(data, s32(sizeof(data)), &length))
			{
				QC_LOG("Silently discarding crap data");
				return false;
			}
			bool acceptedFlag = false;
			// The call stands before the ||, so every callback gets the data even after one has
			// accepted; one acceptance is enough.
			for (Callbacks* callbacks : myCallbacks)
				acceptedFlag = callbacks->FinalMatchInit(data, length) || acceptedFlag;
			out.WriteDelimiter(MSG_FINAL_INIT_ANSWER);
			// The first two numbers go back with the answer; the third is read only to reach the
			// data behind it.
			out.WriteUInt(values[0]);
			out.WriteUInt(values[1]);
			out.WriteUChar(acceptedFlag ? 1 : 0);
			return true;
		}
		case MSG_KICK:
		{
			s32 profileId = 0;
			if (!aMessage.ReadInt(profileId))
			{
				QC_LOG("failed to parse data from vornhold");
				return false;
			}
			// Profile 0 kicks nobody; for any other id all callbacks are told, whatever they
			// return.
			if (profileId != 0)
				for (Callbacks* callbacks : myCallbacks)
					(void)callbacks->KickPlayer(profileId);
			return true;
		}
		case MSG_QUEUE_JOIN:
		case MSG_QUEUE_LEAVE:
		{
			u32 queueId = 0;
			if (!aMessage.ReadUInt(queueId))
			{
				QC_LOG("failed to parse data from vornhold");
				return false;
			}
			// A second join keeps the id's earlier place, and leaving without being queued does
			// nothing. Spots are offered later, from UpdateServerInfo.
			auto at = std::find(myQueueSpots.begin(), myQueueSpots.end(), queueId);
			if (aMessageNumber == MSG_QUEUE_LEAVE && at != myQueueSpots.end())
				myQueueSpots.erase(at);
			else if (aMessageNumber == MSG_QUEUE_JOIN && at == myQueueSpots.end())
				myQueueSpots.push_back(queueId);
			return true;
		}
		case MSG_BANNED_WORDS:
			if (!PrivReadBannedWords(aMessage))
			{
				QC_LOG("failed to parse banned words from vornhold");
				return false;
			}
			return true;
		case MSG_BLACK_LIST:
			if (!PrivBlackListMaps(aMessage))
			{
				QC_LOG("failed to parse data from vornhold");
				return false;
			}
			return true;
		case MSG_CHALLENGE:
		{
			u32 challenge = 0;
			if (!aMessage.ReadUInt(challenge))
			{
				QC_LOG("failed to read my quiz from network");
				return false;
			}
			out.WriteDelimiter(MSG_CHALLENGE_ANSWER);
			out.WriteUInt(AnswerChallenge(challenge, myKeyText.GetText(), QVH_OnlineSettings::Get().myHostChallengeConstant));
			// Lets Update send the start-up values.
			myChallengeAnsweredFlag = true;
			return true;
		}
		case MSG_REFUSED:
		{
			u8 reason = 0;
			if (!aMessage.ReadUChar(reason))
				return false;
			static const char* const flags[] = {"RankedFlag", "TournamentFlag", "ClanMatchFlag"};
			static const char* const kinds[] = {"ranked", "a tournament server", "a clan match server"};
			// Reasons 2 to 4 index the two tables from 0: reason 3 names "a tournament server" and
			// TournamentFlag. Other reasons get just the general line below.
			if (reason >= 2 && reason <= 4)
			{
				QC_ERROR("FAILED TO AUTHENTICATE TO VORNHOLD, your server claims that it is %s but vornhold don't think it is.",
					kinds[reason - 2]);
				QC_ERROR("Did you set [%s] to 1 by mistake?", flags[reason - 2]);
			}
			QC_ERROR("Please review your server configuration file (tvn_ds.ini) and contact vornhold support if the problem persists.");
			return true;
		}
		case MSG_REGISTERED:
			myRegisteredFlag = true;
			if (!aMessage.ReadUInt(myServerId))
			{
				QC_LOG("Protocol id error.");
				return false;
			}
			// Heartbeats are built from myFullInfo, so the id is copied there; the ping handler
			// gets it with the next UpdateServerInfo.
			myFullInfo.myServerId = myServerId;
			QC_LOG("Registered with Vornhold: server id %u", unsigned(myServerId));
			return true;
		case MSG_NETWORK_INFO:
		{
			if (myNetworkWords[0] || myNetworkWords[1] || myNetworkWords[2] || myNetworkWords[3])
				QC_LOG("Possible protocol error.");
			// Read into a local, so a failure at the number after it leaves the stored words as
			// they were.
			u8 words[16] = {};
			u16 length = 0;
			if (!aMessage.ReadRawData(words, s32(sizeof(words)), &length))
			{
				QC_LOG("Protocol error 1.");
				return false;
			}
			if (!aMessage.ReadUInt(myNetworkValue))
			{
				QC_LOG("Protocol error 2.");
				return false;
			}
			// The first words that are not all zero stay; a later message changes only
			// myNetworkValue. Setting them is what lets PrivHeartbeat begin.
			if (!myNetworkWords[0] && !myNetworkWords[1] && !myNetworkWords[2] && !myNetworkWords[3])
				std::memcpy(myNetworkWords, words, sizeof(words));
			return true;
		}
		case MSG_MAP_CYCLE:
		{
			u64 value = 0;
			if (!aMessage.ReadUInt64(value))
				return false;
			QC_LOG("The service names the map cycle %llu", static_cast<unsigned long long>(value));
			// Without a ping handler the value is logged and not kept.
			if (myPingHandler)
				myPingHandler->SetServiceValue(value);
			return true;
		}
		case MSG_PRELOAD:
		{
			u64 hash = 0;
			u32 value = 0;
			bool flag = false;
			if (!aMessage.ReadUInt64(hash) || !aMessage.ReadUInt(value) || !aMessage.ReadBool(flag))
				return false;
			for (Callbacks* callbacks : myCallbacks)
				(void)callbacks->PreloadMap(hash, value, flag);
			return true;
		}
		case MSG_TOURNAMENT_MAP:
		{
			u32 first = 0;
			u32 second = 0;
			u64 hash = 0;
			u32 rest[3] = {};
			if (!aMessage.ReadUInt(first) || !aMessage.ReadUInt(second) || !aMessage.ReadUInt64(hash)
				|| !aMessage.ReadUInt(rest[0]) || !aMessage.ReadUInt(rest[1]) || !aMessage.ReadUInt(rest[2]))
				return false;
			// A u32 has at most ten digits, so the text always fits with its terminator.
			char text[16] = {};
			std::snprintf(text, sizeof(text), "%u", unsigned(rest[2]));
			bool acceptedFlag = false;
			for (Callbacks* callbacks : myCallbacks)
				if ((acceptedFlag = callbacks->LoadTournamentMap(first, second, hash, rest[0], rest[1], text)))
					break;
			out.WriteDelimiter(acceptedFlag ? MSG_TOURNAMENT_ACCEPTED : MSG_TOURNAMENT_REFUSED);
			out.WriteUInt(myNetworkWords[0]);
			out.WriteUInt(second);
			return true;
		}
		case MSG_TOURNAMENT_PENDING:
			QC_LOG("DELIMITER_SERVERPROTOCOL_SERVER_TOURNAMENT_PENDING received");
			return true;
		case MSG_IGNORED:
		case MSG_IGNORED_TOO:
			return true;
		default:
			// An unknown number is logged and reported as handled; its fields are not read here.
			QC_LOG("GOT UNKNOWN COMMAND %u", unsigned(aMessageNumber));
			return true;
	}
}

void QVH_TrackableServer::AddCallbacks(Callbacks* aCallbacks)
{
	// A second entry would get every call twice. The message loops walk this list itself, not a
	// copy, so a callback must not add or remove entries while it is being called.
	if (!HasCallbacks(aCallbacks))
		myCallbacks.push_back(aCallbacks);
}

void QVH_TrackableServer::RemoveCallbacks(Callbacks* aCallbacks)
{
	// Removing callbacks that were never added changes nothing.
	myCallbacks.erase(std::remove(myCallbacks.begin(), myCallbacks.end(), aCallbacks), myCallbacks.end());
}

bool QVH_TrackableServer::HasCallbacks(const Callbacks* aCallbacks) const
{
	return std::find(myCallbacks.begin(), myCallbacks.end(), aCallbacks) != myCallbacks.end();
}
