// libFuzzer target: any bytes as the packets the service sends to the
// messaging service, dispatched message by message as the master connection
// does (one reader per packet), with a listener of every kind registered
// and the options record made; between packets the service's per-frame
// step runs and asks for profiles. Type tags off, as the service sends.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanListener.h"
#include "QVH_ClientMetric.h"
#include "QVH_IProfileListener.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_VornholdNotifications.h"

#include <cstddef>

namespace
{
	class Listener : public QVH_IProfileListener,
					 public QVH_ClanListener,
					 public QVH_VornholdNotifications,
					 public QVH_ClientMetric::Listener
	{
	public:
		bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override
		{
			// Ask for someone else, so the queues work.
			QVH_Messaging::GetInstance()->RequestProfileName(aProfile.myProfileId ^ 1, (aProfile.myRank & 1) != 0);
			return true;
		}
		void ReceiveNotification(u32) override {}
		void ReceiveClientMetrics(u8, const QVH_ClientMetric*, u32) override {}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const u8* aData, size_t aSize)
{
	QN_Message::SetTypeChecking(false);
	QVH_OnlineOptions::Create();
	QN_WriteMessage outgoing(4096);
	QVH_Profile own;
	own.myProfileId = 1;
	QVH_Messaging* messaging = QVH_Messaging::Create(outgoing, &own);
	Listener listener;
	messaging->AddProfileListener(&listener);
	messaging->AddClanListener(&listener);
	messaging->AddNotificationListener(&listener);
	messaging->GetClientMetrics(&listener);

	size_t at = 0;
	while (at + 2 <= aSize)
	{
		u32 length = ((aData[at] | (aData[at + 1] << 8)) & 0x3FFF) + 2;
		if (length > aSize - at)
			break;
		QN_ReadMessage packet(4096);
		if (packet.ParseReceivedPackets(aData + at, length) == 0)
			break;
		at += length;
		while (!packet.AtEnd())
		{
			u16 number = 0;
			if (!packet.ReadDelimiter(number))
				break;
			if (number >= 23 && number <= 144)
				(void)messaging->HandleMessage(packet, number);
		}
		messaging->Update();
		outgoing.Clear();
	}
	QVH_Messaging::Destroy();
	QVH_OnlineOptions::Destroy();
	return 0;
}
