// What a bot tells its teammates each brain update: its status posts and
// position reports, and the acknowledgement of the strategic-map orders its
// platoons have taken up (the game told the request is accepted, the
// sender sent a private chat line chosen by the order type). An order is
// acknowledged once: AcceptIsSent stays set.
#include "PL_CAI_MilitaryBrain.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_Zone.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The bot container's order texts, in its order.
	enum : u32
	{
		// The values are indices into the container's texts, so the gaps at 5 and 7 must stay.
		// Closing them would make later orders pick another text.
		TEXT_ARTILLERY_BARRAGE = 0,
		TEXT_ATTACK_AREA = 1,
		TEXT_DEFEND_AREA = 2,
		TEXT_ANTI_AIR = 3,
		TEXT_ATTENTION = 4,
		TEXT_TA_BARRAGE = 6,
		TEXT_DEFAULT = 8,
	};

	// An arrival time beyond this is no estimate: it is posted as the
	// unknown arrival.
	constexpr f32 locLatestArrival = 10000.0f;
	constexpr f32 locUnknownArrival = 2000.0f;
	// Squads this far or farther from the reference point are not reported.
	constexpr f32 locFarthestSquad = 10000.0f;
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
	// An order type without a case still gets a text, so the sender is not left without an answer.
	default:
		return TEXT_DEFAULT;
	}
}

void PL_CAI_MilitaryBrain::ReportToTeammates()
{
	RefreshStatusPosts();
	AcknowledgeOrders();
}

// Goes by platoons and not by orders: an order is acknowledged once some platoon's current mission
// carries its id. If two platoons share an order, the second finds AcceptIsSent set and is
// skipped.
void PL_CAI_MilitaryBrain::AcknowledgeOrders()
{
	if (!myCommanderData)
		return;
	// Null if there is no container or it is of another type. The request is then still accepted,
	// only the chat line is left out.
	const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myCommanderData->myPlatoons)
	{
		const s32 orderId = platoon->myMission.myOrderId;
		if (orderId == -1)
			continue;
		PL_CAI_StrategicMap_Order* order = myCommanderData->FindOrder(orderId);
		if (!order || order->AcceptIsSent)
			continue;
		if (myGameWrapper)
			(void)myGameWrapper->AcceptRequest(u32(orderId));
		// Set whatever the calls return, so an acknowledgement is tried once and not repeated at
		// the next update.
		order->AcceptIsSent = true;
		if (myGameWrapper && bots)
			(void)myGameWrapper->SendPrivateChat(bots->GetOrderText(GetOrderTextIndex(order->myOrderType)).c_str(), order->mySendingPlayerId);
	}
}

// Works on status posts that already exist and creates none. The first pass refreshes this bot's
// own posts in place, the second sends a position report for each of its platoons that wants air
// support and can be located.
void PL_CAI_MilitaryBrain::RefreshStatusPosts()
{
	if (!myCommanderData)
		return;
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	// 1: unit ids and request times.
	for (PL_CAI_StatusPost* post : posts)
	{
		// Posts of other players give null here and are passed over, so a bot writes only to its
		// own.
		PL_CAI_Platoon* platoon = post->myPlayerId == myPlayerId ? myCommanderData->FindPlatoon(u16(post->myPlatoonId)) : nullptr;
		if (!platoon)
			continue;
		// The post has room for 50 ids. A platoon of 60 units posts its first 50 and a count of
		// 50. Entries beyond the count keep their old values, so readers must go by myUnitCount.
		const size_t count = std::min(platoon->myUnitsId.size(), size_t(PL_CAI_StatusPost::MAX_UNITS));
		post->myUnitCount = s16(count);
		std::copy(platoon->myUnitsId.begin(), platoon->myUnitsId.begin() + std::ptrdiff_t(count), post->myUnitIds);
		if (post->myIsAreaMission)
		{
			// An arrival time of 10500 becomes 2000, while exactly 10000 is kept. The platoon's
			// own mission is changed too, not just the post.
			if (platoon->myMission.myEstimatedArrivalTime > locLatestArrival)
				platoon->myMission.myEstimatedArrivalTime = locUnknownArrival;
			post->myRequestTime = platoon->myMission.myEstimatedArrivalTime;
		}
	}
	// 2: where the platoons that want air support are, last post first. A
	// squad is its commanded unit.
	for (size_t i = posts.size(); i-- > 0;)
	{
		const PL_CAI_StatusPost& post = *posts[i];
		if (post.myPlayerId != myPlayerId || !post.myAirSupportWanted)
			continue;
		const PL_CAI_Platoon* platoon = myCommanderData->FindPlatoon(u16(post.myPlatoonId));
		if (!platoon)
			continue;
		// Stands for no reference point. It stays when the target is not a location and the
		// platoon commands no units; the check on reference.x then skips the search.
		QC_Vector3f reference(-1.0f, -1.0f, -1.0f);
		if (platoon->myMission.myTargetType == 0)
		{
			const PL_CAI_Zone* zone = myCommanderData->FindVictoryLocation(platoon->myMission.myTargetId);
			// With an unknown location no report is sent, and one posted earlier stays in the
			// list.
			if (!zone)
				continue;
			reference = zone->myPosition;
		}
		else if (!platoon->myUnitsToCommand.empty())
			reference = platoon->myUnitsToCommand.front()->myPosition;
		PL_CAI_PositionReport report{};
		report.myPlayerId = myPlayerId;
		report.myPlatoonId = platoon->GetId();
		report.myTeam = myTeam;
		report.myReportKind = PL_CAI_PositionReport::KIND_AIR_SUPPORT;
		report.myTargetId = platoon->myMission.myTargetId;
		report.myReportedUnitId = -1;
		// These values are posted as they are when no squad is found, so a report with unit -1
		// still replaces the older one.
		report.myPosition[0] = report.myPosition[1] = report.myPosition[2] = -1.0f;
		if (reference.x >= 0.0f)
		{
			f32 best = locFarthestSquad;
			for (const PL_CAI_GameUnit* squad : platoon->myUnitsToCommand)
			{
				// Distance is measured on the ground plane; the height is reported but does not
				// count.
				const f32 dx = squad->myPosition.x - reference.x;
				const f32 dz = squad->myPosition.z - reference.z;
				const f32 distance = std::sqrt(dx * dx + dz * dz);
				// On equal distance the earlier squad stays. If the target is not a location, the
				// first squad is its own reference at distance 0 and is therefore the one
				// reported.
				if (distance < best)
				{
					best = distance;
					report.myReportedUnitId = squad->myId;
					report.myPosition[0] = squad->myPosition.x;
					report.myPosition[1] = squad->myPosition.y;
					report.myPosition[2] = squad->myPosition.z;
				}
			}
		}
		PrivPostPositionReport(report);
	}
}

// Returns null if the shared lists, the status list or the post are absent. The pointer leads into
// the list's own storage, so it must not be kept across a change to that list.
PL_CAI_StatusPost* PL_CAI_MilitaryBrain::FindOwnStatusPost(s32 aPlatoonId) const
{
	PL_CAI_PostLists* lists = GetSharedPosts();
	PL_CAI_PostList* list = lists ? lists->FindList(MissionPost::KEY_STATUS) : nullptr;
	for (size_t i = 0; list && i < list->myPosts.size(); ++i)
	{
		PL_CAI_StatusPost& post = list->myPosts[i].myStatus;
		if (post.myPlayerId == myPlayerId && post.myPlatoonId == aPlatoonId)
			return &post;
	}
	return nullptr;
}

void PL_CAI_MilitaryBrain::PrivPostPositionReport(const PL_CAI_PositionReport& aReport) const
{
	PL_CAI_PostLists* lists = GetSharedPosts();
	PL_CAI_PostList* list = lists ? lists->FindList(MissionPost::KEY_POSITION_REPORT) : nullptr;
	if (!list)
		return;
	// Removing before adding keeps one report per player, platoon and kind. The target is not
	// compared, so a platoon that changes its target replaces its old report.
	std::erase_if(list->myPosts, [&aReport](const MissionPost& aPost) {
		return aPost.myReport.myPlayerId == aReport.myPlayerId && aPost.myReport.myPlatoonId == aReport.myPlatoonId &&
			aPost.myReport.myReportKind == aReport.myReportKind;
	});
	MissionPost post(MissionPost::KEY_POSITION_REPORT);
	post.myReport = aReport;
	list->myPosts.push_back(post);
}

// Removes reports of any kind, but only this bot's own, for the given platoon and target. Reports
// of the same platoon on another target stay.
void PL_CAI_MilitaryBrain::PrivRemovePositionReports(s32 aPlatoonId, s32 aTargetId) const
{
	PL_CAI_PostLists* lists = GetSharedPosts();
	if (PL_CAI_PostList* list = lists ? lists->FindList(MissionPost::KEY_POSITION_REPORT) : nullptr)
	{
		std::erase_if(list->myPosts, [&](const MissionPost& aPost) {
			return aPost.myReport.myPlayerId == myPlayerId && aPost.myReport.myPlatoonId == aPlatoonId && aPost.myReport.myTargetId == aTargetId;
		});
	}
}
