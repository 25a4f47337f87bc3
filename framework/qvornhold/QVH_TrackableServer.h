// The hosting registration: a hosted game server registers with the service
// on a master connection of its own, answers the service's challenge,
// reports its startup variables, map cycle, heartbeats and players, and
// receives its server id, the banned words, queue spots, slot reservations
// and the service's match requests, which it hands to the game host through
// Callbacks. A thread of its own (ThreadedPingHandler) answers the pings of
// players' server browsers. One registration per process.
//
// Messages on the registration's master connection (QN_WriteMessage fields):
//
//   number  way   fields
//   148     out   u16 protocol version, u32 server id (after a heartbeat)
//   149     in    - (acknowledgement)
//   150     in    u32 profile id, byte, u32 value (reserve a slot)
//   151     out   u32 profile id, u32 value, u32 result
//   152     out   the content requests (QVH_PCCProtocol), 10 s after the
//                 first one waiting
//   153     in    a content list, handed to the content listeners
//   154     out   byte context, u32 count (<= 32), count x (key, value)
//   155     in    u32, u32, u32, raw block <= 256 bytes (final match init)
//   156     out   the first two u32 of 155, byte accepted
//   157     out   u32 profile id, u32 value (a player connected)
//   158     in    u32 profile id (kick)
//   159/161 in    u32 queue id (joins / leaves the queue spots)
//   160     out   u32 queue id, u32 result (a queue spot got a slot)
//   162     out   - (banned words, please)
//   163     in    u32 count, count x wide word (<= 255 characters)
//   164     in    u32 count, count x u64 map hash (black-listed maps)
//   213     out   u16 protocol version, u32 key id (login)
//   214     in    u32 challenge;  215 out: u32 answer
//   216     in    byte reason (refused);  217 in: u32 server id
//   218     in    raw block <= 16 bytes (four network words), u32 value
//   220     out   the startup variables;  222 out: the heartbeat
//   224/237 in    ignored
//   225     out   u16 count, count x (u64 map hash, wide name)
//   225     in    u64 value: the service's hash of the cycle, which the ping
//                 handler answers with
//   227     in    u64 map hash, u32 value, bool (preload a map)
//   229     in    u32, u32, u64, u32, u32, u32 (tournament map)
//   231     in    - (tournament pending, logged)
//   232/233 out   first network word, second value of 229
//   235     out   u32 profile id, wide name (a player of the server)
//   236     out   bool ranked
//
// The challenge answer: the challenge's four little-endian bytes are
// deciphered with Block TEA under the server key text, the word v becomes
// (v * C) ^ (v >> 16) with C the setting myHostChallengeConstant, and is
// enciphered again.
//
// Callbacks stay registered whatever they answer: the game host's one
// callback answers the match requests false and would otherwise be dropped
// before the reservations it serves arrive.
//
// Threads: the main thread, but the ping handler's copy of the full
// information and its extra bytes are replaced under its lock.
#pragma once

#include "QVH_IMasterService.h"
#include "QVH_PCCProtocol.h"
#include "QVH_ServerStartupVariables.h"
#include "QVH_TrackableServerFullInfo.h"
#include "QVH_TrackableServerHeartbeat.h"

#include "QC_StaticString.h"
#include "QC_Types.h"

#include <string>
#include <vector>

class QN_WriteMessage;
class QVH_IPCCMessagingListener;
class QVH_MasterConnection;

class QVH_TrackableServer : public QVH_IMasterService
{
public:
	static constexpr u32 MAX_MAPS = 64;
	static constexpr u32 MAX_PLAYERS = 64;
	static constexpr u32 MAX_BANNED_WORDS = 255;
	static constexpr u32 MAX_WORD_LENGTH = 255;
	static constexpr u32 KEY_TEXT_CAPACITY = 14;
	static constexpr u32 HEARTBEAT_CHANGED_SECONDS = 30;
	static constexpr u32 HEARTBEAT_SAME_SECONDS = 120;
	static constexpr u32 PLAYER_REPORT_SECONDS = 300;
	static constexpr u32 BANNED_WORDS_FIRST_MS = 1000;
	static constexpr u32 BANNED_WORDS_MS = 1200000;
	static constexpr u32 MAX_METRICS_BATCH = 32;
	static constexpr u32 MAX_FINAL_INIT_BYTES = 256;
	static constexpr u32 CONTENT_REQUEST_MS = 10000;
	static constexpr u32 MAX_CONTENT_REQUESTS = 256;
	static constexpr u32 MAX_CONTENT_LISTENERS = 16;

	// What the service asks of the game host, in slot order. Every slot but
	// the first has a default that declines.
	class Callbacks
	{
	public:
		virtual ~Callbacks() {}
		// A slot for aProfileId (-1 for a queue spot, aValue its queue id);
		// true with a non-zero aResultOut when it was reserved.
		virtual bool HandleMessagingConnectionRequest(s32 aProfileId, s32 aValue, u32& aResultOut) = 0;
		virtual bool PreloadMap(u64, u32, bool) { return false; }
		virtual bool LoadTournamentMap(u32, u32, u64, u32, u32, const char*) { return false; }
		virtual bool FinalMatchInit(const u8*, u32) { return false; }
		virtual bool KickPlayer(s32) { return false; }
		virtual void RemoveMap(u64) {}
	};

	struct MapEntry
	{
		u64 myHash = 0;
		std::u16string myName;
	};

	class ThreadedPingHandler;

	static bool Create();
	static void Destroy();
	static QVH_TrackableServer* GetInstance() { return ourInstance; }

	void SetServerKey(const char* aKeyText);
	void ServerStarted(const QVH_ServerStartupVariables& aVariables);
	void SetMapList(const std::vector<MapEntry>& someMaps);
	void UpdateServerInfo(const QVH_TrackableServerFullInfo& anInfo);
	void StartPingHandler();
	void SetPingData(const u8* someBytes, u32 aLength);
	void AddPlayer(s32 aProfileId, const char16_t* aName);
	void PlayerConnected(s32 aProfileId, s32 aValue);
	// Asks the service for the picture of a profile (type 0) or a clan
	// (type 1); the requests go together once registered, 10 s after the
	// first one waiting.
	// Id 0, a request already waiting, one beyond 256 and any with the
	// option "disablepcc" are not queued.
	void AddContentRequest(u32 anId, u8 aContentType);
	// The lists of message 153 reach these, in the order added (no
	// duplicates, at most 16).
	void AddContentListener(QVH_IPCCMessagingListener* aListener);
	void RemoveContentListener(QVH_IPCCMessagingListener* aListener);
	// Every banned word in aText (compared lower-cased) becomes '*'s of its
	// length; empty words and words of '*' alone are skipped.
	void CensorText(char16_t* aText) const;
	void UpdateClientMetrics(u8 aContext, const char* const* someKeys, const char* const* someValues, u32 aCount);
	static void WriteRankedFlag(bool aFlag, QN_WriteMessage& aMessage);
	void SendUnranked();
	[[nodiscard]] bool Update();
	[[nodiscard]] bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) override;

	void AddCallbacks(Callbacks* aCallbacks);
	void RemoveCallbacks(Callbacks* aCallbacks);
	bool HasCallbacks(const Callbacks* aCallbacks) const;
	u32 GetServerId() const { return myServerId; }
	u16 GetPingPort() const;
	bool IsRegistered() const { return myRegisteredFlag; }
	bool IsStarted() const { return myStartedFlag; }
	const QVH_ServerStartupVariables& GetStartupVariables() const { return myStartup; }
	const QVH_TrackableServerFullInfo& GetFullInfo() const { return myFullInfo; }
	// How often UpdateServerInfo was given a record that differed.
	u32 GetInfoChanges() const { return myInfoChanges; }
	// The ping answerer's extra bytes (none without an answerer).
	std::vector<u8> GetPingData() const;
	QVH_MasterConnection& GetMasterConnection() { return *myMasterConnection; }
	const std::vector<MapEntry>& GetMapCycle() const { return myMapCycle; }
	const std::vector<std::u16string>& GetBannedWords() const { return myBannedWords; }
	const std::vector<u32>& GetQueueSpots() const { return myQueueSpots; }
	const std::vector<QVH_PCCProtocol::PCCRequest>& GetContentRequests() const { return myContentRequests; }

	// The challenge's answer under aKeyText and aConstant.
	static u32 AnswerChallenge(u32 aChallenge, const char* aKeyText, u32 aConstant);

private:
	QVH_TrackableServer();
	~QVH_TrackableServer() override;

	void PrivApplyReportFull();
	void PrivHeartbeat();
	void PrivSendMapCycle();
	void PrivOfferQueueSpots();
	bool PrivReadBannedWords(QN_ReadMessage& aMessage);
	bool PrivBlackListMaps(QN_ReadMessage& aMessage);
	void PrivSendContentRequests();
	void PrivHandleContentList(QN_ReadMessage& aMessage);

	static QVH_TrackableServer* ourInstance;

	std::vector<Callbacks*> myCallbacks;
	QVH_MasterConnection* myMasterConnection;
	QVH_TrackableServerFullInfo myFullInfo;
	QVH_TrackableServerHeartbeat myLastHeartbeat;
	bool myHeartbeatSentFlag = false;
	s64 myHeartbeatTime = 0;
	u32 myServerId = 0;
	u32 myNetworkWords[4] = {};
	u32 myNetworkValue = 0;
	bool myRegisteredFlag = false;
	bool myMapListSentFlag = false;
	bool myReportFullFlag = false;
	u32 myKeyId = 0;
	QC_StaticString<KEY_TEXT_CAPACITY> myKeyText;
	bool myKeySetFlag = false;
	bool myLoginSentFlag = false;
	bool myChallengeAnsweredFlag = false;
	bool myStartedFlag = false;
	bool myStartupSentFlag = false;
	QVH_ServerStartupVariables myStartup;
	std::vector<MapEntry> myMapCycle;
	struct PlayerEntry
	{
		s32 myProfileId = 0;
		std::u16string myName;
	};
	std::vector<PlayerEntry> myPlayers;
	s64 myFirstPlayerTime = 0;
	std::vector<u32> myQueueSpots;
	std::vector<std::u16string> myBannedWords;
	bool myReplaceBannedWordsFlag = false;
	u32 myBannedWordsDue = 0;
	ThreadedPingHandler* myPingHandler = nullptr;
	std::vector<QVH_PCCProtocol::PCCRequest> myContentRequests;
	u32 myFirstContentRequestTime = 0;
	std::vector<QVH_IPCCMessagingListener*> myContentListeners;
	u32 myInfoChanges = 0;
};
