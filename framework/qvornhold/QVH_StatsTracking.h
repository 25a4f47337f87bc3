// The program's usage events (start, missions, logins, hosted servers, the
// game's statistics) and a keep-alive datagram, reported to the service's
// statistics host. The host is the setting QVH_OnlineSettings::myStatsHost,
// "host:port" (the option "statshost" fills it when it is empty); while it
// is empty (the default) nothing is connected and nothing leaves the
// machine. With the option "nostatstracking" the
// connection is made and the host's answer read, but nothing is sent.
//
// The TCP connection (Keelhost sections, big-endian) carries one section an
// event; the host's first answer says whether it wants them:
//
//   delimiter  values after it                          sent
//   0          -                                        once, at the start
//   1          Bool enabled                             by the host
//   2, 4, 5    identification                           start, login, host start
//   3          machine id, install a, install b,        a mission started
//              mission (UChar), install byte
//   6          identification, UInt statistic, value,   one game statistic
//              flag, fourth
//   14 (UDP)   UInt protocol version, UInt identity     the keep-alive, every
//              byte (0 without identity), String extra   60 s
//
//   identification: UInt64 machine id (the first 8 bytes of the Tiger digest
//   of the hashed adapter value), UInt install a, UInt install b, UChar
//   install byte (digest words 0 and 1 and byte 8 of the identity text's
//   Tiger digest; all bits set without an identity text).
//
// An answer of false closes the connection: later events are dropped; the
// keep-alive goes on. The datagram socket is made on the resolver's thread
// once the host's address is known.
//
// Threads: Update and the setters on the main thread, events on any thread
// once the tracker exists (the game's statistics come from the match's
// thread); the answer is read on the tracker's own thread; the resolver's
// callback on the resolver's thread. The connection, the enabled flag, the
// datagram socket and the latest events are guarded by one mutex.
#pragma once

#include "QKH_Resolver.h"

#include "QC_StaticString.h"
#include "QT_Mutex.h"
#include "QT_Thread.h"

#include "QC_Types.h"

#include <netinet/in.h>

class QKH_RawUDPSocket;
class QKH_TCPConnection;
class QKH_WriteMessage;
class QKH_MessageHandler;

class QVH_StatsTracking : public QKH_Resolver::Callback, public QT_Thread
{
public:
	static constexpr u32 KEEP_ALIVE_INTERVAL_MS = 60000;
	static constexpr u32 ANSWER_POLL_MS = 500;
	static constexpr u32 MAX_EXTRA_TEXT = 2;
	static constexpr u32 RECENT_EVENTS = 16;

	enum EventType : u8
	{
		EVENT_HELLO = 0,
		EVENT_ANSWER = 1,
		EVENT_START = 2,
		EVENT_MISSION = 3,
		EVENT_LOGIN = 4,
		EVENT_HOST_START = 5,
		EVENT_GAME_STATISTIC = 6,
		EVENT_KEEP_ALIVE = 14,
	};

	// An event built, kept in a short list of the latest (for the developer
	// and the tests; the list holds them whether or not they were sent).
	struct RecentEvent
	{
		u8 myType = 0;
		s32 myValue = 0;
	};

	// The process-wide tracker, made on the first call; an identity text
	// given (not null) replaces the stored one.
	static QVH_StatsTracking* GetInstance(const char* anIdentityText = nullptr);
	// Deletes the tracker (waits for its thread and its pending lookup).
	static void Destroy();

	void ReportStart();
	// aValue: the mission's number (plus 100 in one of the campaign's modes).
	void ReportMission(s32 aValue);
	void ReportLogin();
	void ReportHostStart();
	void ReportGameStatistic(u32 aStatistic, s32 aValue, s32 aFlag, s32 aFourth);

	// Per frame: the keep-alive when it is due.
	void Update();

	void SetIdentityText(const char* aText);
	// Up to two characters sent with the keep-alive (the language code).
	void SetExtraText(const char* aText);

	// The host answered (either way) / wants the events.
	bool HasAnswer();
	bool IsEnabled();
	// The host's address is known and the datagram socket made.
	bool HasDatagramSocket();
	u32 GetNumRecentEvents() const { return myNumRecentEvents; }
	const RecentEvent& GetRecentEvent(u32 anIndex) const { return myRecentEvents[anIndex % RECENT_EVENTS]; }
	void ClearRecentEvents() { myNumRecentEvents = 0; }

	void OnResolveComplete(const char* aHostName, const sockaddr_in* anAddress, u32 anAddressLength) override;
	void Run() override;

private:
	QVH_StatsTracking();
	~QVH_StatsTracking() override;

	// The two installation values and the byte (returned).
	u8 PrivInstallationFields(u32& aFirstOut, u32& aSecondOut) const;
	// The delimiter and the identification (a mission's without its byte,
	// which follows the mission); returns the installation byte.
	u8 PrivWriteIdentification(QKH_WriteMessage& aMessage, u8 aType);
	void PrivReport(u8 aType, s32 aValue, QKH_WriteMessage& aMessage);
	void PrivSend(QKH_WriteMessage& aMessage);
	// The first answer of the host, when it has come: true once read.
	bool PrivTakeAnswer();

	QT_Mutex myMutex;
	bool myEnabledFlag = true;
	bool myAnswerFlag = false;
	bool myNoTrackingFlag = false;
	bool myResolvePendingFlag = false;
	QC_StaticString<256> myIdentityText;
	u32 myKeepAliveInterval = KEEP_ALIVE_INTERVAL_MS;
	u32 myLastKeepAlive = 0;
	char myExtraText[MAX_EXTRA_TEXT + 1] = {};
	QKH_RawUDPSocket* myUdpSocket = nullptr;
	QKH_MessageHandler* myUdpHandler = nullptr;
	sockaddr_in myHostAddress = {};
	u16 myHostPort = 0;
	QKH_TCPConnection* myConnection = nullptr;
	u64 myMachineId = 0;
	QT_Event myWakeEvent;
	RecentEvent myRecentEvents[RECENT_EVENTS];
	u32 myNumRecentEvents = 0;
};
