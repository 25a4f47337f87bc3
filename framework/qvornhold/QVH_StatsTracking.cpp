#include "QVH_StatsTracking.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QKH_IoCore.h"
#include "QKH_MessageHandler.h"
#include "QKH_RawUDPSocket.h"
#include "QKH_ReadMessage.h"
#include "QKH_TCPConnection.h"
#include "QKH_WriteMessage.h"
#include "QN_NetworkReport.h"
#include "QT_Thread.h"
#include "QVH_Clock.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Tiger.h"

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	QVH_StatsTracking* ourInstance = nullptr;

	// Datagrams from the host are not read.
	class IgnoringHandler : public QKH_MessageHandler
	{
	public:
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage&) override { return true; }
	};

	// "host:port" into its parts; false when either is missing or the port
	// is not 1-65535.
	bool locSplitHost(const char* aSetting, QC_StaticString<256>& aHostOut, u16& aPortOut)
	{
		const char* colon = std::strrchr(aSetting, ':');
		if (!colon || colon == aSetting)
			return false;
		char* end = nullptr;
		const long port = std::strtol(colon + 1, &end, 10);
		if (end == colon + 1 || *end || port < 1 || port > 65535)
			return false;
		char host[256] = {};
		const size_t length = size_t(colon - aSetting);
		if (length >= sizeof(host))
			return false;
		std::memcpy(host, aSetting, length);
		aHostOut.Assign(host);
		aPortOut = u16(port);
		return true;
	}
}

QVH_StatsTracking* QVH_StatsTracking::GetInstance(const char* anIdentityText)
{
	if (!ourInstance)
		ourInstance = new QVH_StatsTracking();
	if (anIdentityText)
		ourInstance->SetIdentityText(anIdentityText);
	return ourInstance;
}

void QVH_StatsTracking::Destroy()
{
	QVH_StatsTracking* tracking = ourInstance;
	if (!tracking)
		return;
	ourInstance = nullptr;
	tracking->Stop();
	tracking->myWakeEvent.Set();
	// The thread and a lookup still under way both call into the tracker.
	for (;;)
	{
		bool pendingFlag = false;
		{
			QT_MutexLock lock(tracking->myMutex);
			pendingFlag = tracking->myResolvePendingFlag;
		}
		if (!pendingFlag && !tracking->IsRunning())
			break;
		QT_Sleep(1);
	}
	delete tracking;
}

QVH_StatsTracking::QVH_StatsTracking()
{
	myWakeEvent.Create();
	myNoTrackingFlag = QC_CommandLine::IsPresent("nostatstracking");
	myLastKeepAlive = QVH_Clock::Get().GetMilliseconds();
	const QVH_CryptoHash digest = [] {
		const u64 value = QN_NetworkReport::GetHashedHardwareAddressValue();
		u8 bytes[8];
		for (u32 i = 0; i < 8; ++i)
			bytes[i] = u8(value >> (8 * i));
		return QVH_Tiger::Hash(bytes, sizeof(bytes));
	}();
	myMachineId = u64(digest.GetWord(0)) | (u64(digest.GetWord(1)) << 32);

	QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
	char option[256] = {};
	if (settings.myStatsHost.IsEmpty() && QC_CommandLine::GetStringValue("statshost", option, sizeof(option)))
		settings.myStatsHost.Assign(option);
	QC_StaticString<256> host;
	const char* setting = settings.myStatsHost.GetText();
	if (!setting[0] || !locSplitHost(setting, host, myHostPort))
	{
		if (setting[0])
			QC_LOG("statistics host '%s' is not host:port; nothing is tracked", setting);
		myEnabledFlag = false;
		return;
	}
	if (QKH_IoCore::GetInstance().Start(2, 1) != 0)
	{
		QC_LOG("the statistics connection's network workers could not start");
		myEnabledFlag = false;
		return;
	}
	myResolvePendingFlag = true;
	QKH_Resolver::GetInstance().Resolve(host.GetText(), this);
	myConnection = new QKH_TCPConnection(host.GetText(), myHostPort);
	if (!myNoTrackingFlag)
	{
		QKH_WriteMessage hello;
		hello.WriteDelimiter(EVENT_HELLO);
		myConnection->Send(hello);
	}
	if (!Start())
		QC_LOG("the statistics thread could not start; the host's answer is not read");
}

QVH_StatsTracking::~QVH_StatsTracking()
{
	if (myConnection)
		myConnection->Delete(false);
	if (myUdpSocket)
	{
		myUdpSocket->Close();
		myUdpSocket->Release();
	}
	delete myUdpHandler;
}

void QVH_StatsTracking::OnResolveComplete(const char*, const sockaddr_in* anAddress, u32 anAddressLength)
{
	QT_MutexLock lock(myMutex);
	myResolvePendingFlag = false;
	if (!anAddress || anAddressLength == 0)
		return;
	myHostAddress = *anAddress;
	myHostAddress.sin_port = htons(myHostPort);
	const s32 handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	sockaddr_in local = {};
	local.sin_family = AF_INET;
	if (handle < 0 || ::bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0
		|| ::connect(handle, reinterpret_cast<const sockaddr*>(&myHostAddress), sizeof(myHostAddress)) != 0)
	{
		// The keep-alive is left out; the program goes on.
		QC_LOG("Could not bind UDP to port %u", unsigned(myHostPort));
		if (handle >= 0)
			::close(handle);
		return;
	}
	myUdpHandler = new IgnoringHandler();
	myUdpSocket = new QKH_RawUDPSocket(handle);
	myUdpSocket->Retain();
	myUdpSocket->SetMessageHandler(myUdpHandler);
	if (myUdpSocket->RegisterWithIoCore() != 0)
	{
		QC_LOG("Could not bind UDP to port %u", unsigned(myHostPort));
		myUdpSocket->Close();
		myUdpSocket->Release();
		myUdpSocket = nullptr;
	}
}

bool QVH_StatsTracking::PrivTakeAnswer()
{
	QT_MutexLock lock(myMutex);
	if (!myConnection)
		return true;
	QKH_ReadMessage reader;
	while (myConnection->GetNextMessage(reader))
	{
		if (reader.GetDelimiter() != EVENT_ANSWER)
			continue;
		bool enabledFlag = false;
		if (!reader.ReadBool(enabledFlag))
			enabledFlag = false;
		myEnabledFlag = enabledFlag;
		myAnswerFlag = true;
		if (!enabledFlag)
		{
			myConnection->Delete(true);
			myConnection = nullptr;
		}
		return true;
	}
	// A closed connection never answers.
	return myConnection->IsDisconnected();
}

void QVH_StatsTracking::Run()
{
	QT_SetThreadName("Statistics");
	while (!IsStopRequested())
	{
		if (PrivTakeAnswer())
			return;
		QKH_TCPConnection* connection = nullptr;
		{
			QT_MutexLock lock(myMutex);
			connection = myConnection;
		}
		// The connection's event wakes the wait at the first section; once
		// it is set, the steps are the tracker's own.
		bool signalledFlag = false;
		if (!connection || connection->WaitForEvent(ANSWER_POLL_MS))
			myWakeEvent.Wait(ANSWER_POLL_MS, signalledFlag);
	}
}

u8 QVH_StatsTracking::PrivInstallationFields(u32& aFirstOut, u32& aSecondOut) const
{
	aFirstOut = 0xFFFFFFFFu;
	aSecondOut = 0xFFFFFFFFu;
	if (myIdentityText.IsEmpty())
		return 0xFF;
	const QVH_CryptoHash digest = QVH_Tiger::Hash(myIdentityText.GetText(), myIdentityText.GetLength());
	aFirstOut = digest.GetWord(0);
	aSecondOut = digest.GetWord(1);
	return digest.myData[8];
}

u8 QVH_StatsTracking::PrivWriteIdentification(QKH_WriteMessage& aMessage, u8 aType)
{
	u32 first = 0;
	u32 second = 0;
	const u8 last = PrivInstallationFields(first, second);
	aMessage.WriteDelimiter(aType);
	aMessage.WriteUInt64(myMachineId);
	aMessage.WriteUInt(first);
	aMessage.WriteUInt(second);
	if (aType != EVENT_MISSION)
		aMessage.WriteUChar(last);
	return last;
}

void QVH_StatsTracking::PrivReport(u8 aType, s32 aValue, QKH_WriteMessage& aMessage)
{
	{
		QT_MutexLock lock(myMutex);
		RecentEvent& recent = myRecentEvents[myNumRecentEvents % RECENT_EVENTS];
		recent.myType = aType;
		recent.myValue = aValue;
		++myNumRecentEvents;
	}
	PrivSend(aMessage);
}

void QVH_StatsTracking::PrivSend(QKH_WriteMessage& aMessage)
{
	if (myNoTrackingFlag)
		return;
	QT_MutexLock lock(myMutex);
	if (myEnabledFlag && myConnection)
		myConnection->Send(aMessage);
}

void QVH_StatsTracking::ReportStart()
{
	QKH_WriteMessage message;
	PrivWriteIdentification(message, EVENT_START);
	PrivReport(EVENT_START, 0, message);
}

void QVH_StatsTracking::ReportMission(s32 aValue)
{
	QKH_WriteMessage message;
	const u8 last = PrivWriteIdentification(message, EVENT_MISSION);
	message.WriteUChar(u8(aValue));
	message.WriteUChar(last);
	PrivReport(EVENT_MISSION, aValue, message);
}

void QVH_StatsTracking::ReportLogin()
{
	QKH_WriteMessage message;
	PrivWriteIdentification(message, EVENT_LOGIN);
	PrivReport(EVENT_LOGIN, 0, message);
}

void QVH_StatsTracking::ReportHostStart()
{
	QKH_WriteMessage message;
	PrivWriteIdentification(message, EVENT_HOST_START);
	PrivReport(EVENT_HOST_START, 0, message);
}

void QVH_StatsTracking::ReportGameStatistic(u32 aStatistic, s32 aValue, s32 aFlag, s32 aFourth)
{
	QKH_WriteMessage message;
	PrivWriteIdentification(message, EVENT_GAME_STATISTIC);
	message.WriteUInt(aStatistic);
	message.WriteInt(aValue);
	message.WriteInt(aFlag);
	message.WriteInt(aFourth);
	PrivReport(EVENT_GAME_STATISTIC, s32(aStatistic), message);
}

void QVH_StatsTracking::Update()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	if (QVH_Clock::IsEarlier(now - myKeepAliveInterval, myLastKeepAlive))
		return;
	myLastKeepAlive = now;
	if (myNoTrackingFlag)
		return;
	QKH_WriteMessage message;
	message.WriteDelimiter(EVENT_KEEP_ALIVE);
	message.WriteUInt(QVH_OnlineSettings::Get().myProtocolVersion);
	u32 first = 0;
	u32 second = 0;
	const u8 last = PrivInstallationFields(first, second);
	message.WriteUInt(myIdentityText.IsEmpty() ? 0u : last);
	message.WriteString(myExtraText);
	QT_MutexLock lock(myMutex);
	if (myUdpSocket)
		(void)myUdpSocket->SendTo(myHostAddress, message);
}

void QVH_StatsTracking::SetIdentityText(const char* aText)
{
	myIdentityText.Assign(aText ? aText : "");
}

void QVH_StatsTracking::SetExtraText(const char* aText)
{
	std::memset(myExtraText, 0, sizeof(myExtraText));
	if (aText)
		std::strncpy(myExtraText, aText, MAX_EXTRA_TEXT);
}

bool QVH_StatsTracking::HasAnswer()
{
	QT_MutexLock lock(myMutex);
	return myAnswerFlag;
}

bool QVH_StatsTracking::IsEnabled()
{
	QT_MutexLock lock(myMutex);
	return myEnabledFlag;
}

bool QVH_StatsTracking::HasDatagramSocket()
{
	QT_MutexLock lock(myMutex);
	return myUdpSocket != nullptr;
}
