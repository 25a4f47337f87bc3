// What a bot tells its teammates each brain update: its status posts and
// position reports, and the acknowledgement of the strategic-map orders its
// platoons have taken up (the game told the request is accepted, the
// sender sent a private chat line chosen by the order type). An order is
// acknowledged once: AcceptIsSent stays set.
#include "PL_CAI_MilitaryBrain.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_StrategicMapOrder.h"

namespace
{
	// The bot container's order texts, in its order.
	enum : u32
	{
		TEXT_ARTILLERY_BARRAGE = 0,
		TEXT_ATTACK_AREA = 1,
		TEXT_DEFEND_AREA = 2,
		TEXT_ANTI_AIR = 3,
		TEXT_ATTENTION = 4,
		TEXT_TA_BARRAGE = 6,
		TEXT_DEFAULT = 8,
	};
}

u32 PL_CAI_MilitaryBrain::GetOrderTextIndex(s32 anOrderType)
{
	switch (anOrderType)
	{
	case PL_CAI_StrategicMap_Order::TYPE_ATTACK_AREA:
		return TEXT_ATTENTION;
	case PL_CAI_StrategicMap_Order::TYPE_FORTIFY_AREA:
	case PL_CAI_StrategicMap_Order::TYPE_HOLD_AREA:
		return TEXT_ATTACK_AREA;
	case PL_CAI_StrategicMap_Order::TYPE_DEFEND_AREA:
		return TEXT_DEFEND_AREA;
	case PL_CAI_StrategicMap_Order::TYPE_ARTILLERY_BARRAGE:
		return TEXT_ARTILLERY_BARRAGE;
	case PL_CAI_StrategicMap_Order::TYPE_ANTI_AIR:
		return TEXT_ANTI_AIR;
	case PL_CAI_StrategicMap_Order::TYPE_TACTICAL_AID:
		return TEXT_TA_BARRAGE;
	default:
		return TEXT_DEFAULT;
	}
}

void PL_CAI_MilitaryBrain::ReportToTeammates()
{
	RefreshStatusPosts();
	AcknowledgeOrders();
}

void PL_CAI_MilitaryBrain::AcknowledgeOrders()
{
	if (!myCommanderData)
		return;
	const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myCommanderData->myPlatoons)
	{
		const s32 orderId = platoon->myMission.myOrderId;
		if (orderId == -1)
			continue;
		PL_CAI_StrategicMap_Order* order = nullptr;
		for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& candidate : myCommanderData->myStrategicMapOrders)
		{
			if (candidate->myOrderId == orderId)
			{
				order = candidate.get();
				break;
			}
		}
		if (!order || order->AcceptIsSent)
			continue;
		if (myGameWrapper)
			(void)myGameWrapper->AcceptRequest(u32(orderId));
		order->AcceptIsSent = true;
		if (myGameWrapper && bots)
			(void)myGameWrapper->SendPrivateChat(bots->GetOrderText(GetOrderTextIndex(order->myOrderType)).c_str(), order->mySendingPlayerId);
	}
}
