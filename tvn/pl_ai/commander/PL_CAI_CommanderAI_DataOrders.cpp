// The commander data's strategic-map orders: teammates' requests, the
// scripts' hold orders, acceptance and expiry.
//
// Requests reach the bot from human clients through the host, so the unit
// id a request names is looked up among the units the bot knows (ids of 512
// or more name none) and its position is clamped to the map.
#include "PL_CAI_CommanderAI_Data.h"

#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_UnitView.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_RoleManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	using Order = PL_CAI_StrategicMap_Order;

	// Ids are compared with this bound before they are narrowed to u16; without that, 65541 would
	// wrap to 5 and name another unit.
	constexpr s32 locMaxUnitId = 512;
	constexpr f32 locHoldAreaRadius = 100.0f;
	constexpr f32 locTacticalAidTime = 20.0f;

	f32 locNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// Inside the map's world rectangle; a value that is not a number is 0.
	void locClampToMap(f32& anX, f32& aZ)
	{
		// An infinite value also becomes 0 here instead of the nearer map edge. The test has to
		// come before the clamp, because std::clamp hands a NaN back unchanged.
		if (!std::isfinite(anX))
			anX = 0.0f;
		if (!std::isfinite(aZ))
			aZ = 0.0f;
		if (const PLCO_Map* map = PLCO_Map::GetInstance())
		{
			// The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when
			// its upper bound is below its lower one. Without a map the position is only made
			// finite.
			anX = std::clamp(anX, 0.0f, std::max(0.0f, map->GetWorldSizeX()));
			aZ = std::clamp(aZ, 0.0f, std::max(0.0f, map->GetWorldSizeZ()));
		}
	}

	// The types that are tied to a victory location. StrategicMapCreateOrder also counts them as
	// one kind when it looks for an order already standing at that location.
	bool locIsAreaType(s32 aType)
	{
		return aType == Order::TYPE_ATTACK_AREA || aType == Order::TYPE_FORTIFY_AREA || aType == Order::TYPE_DEFEND_AREA ||
			aType == Order::TYPE_HOLD_AREA;
	}
}

f32 PL_CAI_CommanderAI_Data::PrivObedienceFactor() const
{
	// An order stores this product when it is made, so a later change of either factor does not by
	// itself reach the orders already in the list.
	return myBalanceFactor * myParameters.myBaseObedienceFactor;
}

// Each lookup depends on the one before it, and a missing wrapper, player, sender, role manager or
// role ends in the default of 1. Only a sender in the support or air role gives 0.
s32 PL_CAI_CommanderAI_Data::PrivWantedRoleHelpOf(u8 aSenderSlot) const
{
	const PL_CAI_GameWrapper* wrapper = mySetup.myWrapper;
	const PLCO_IPlayer* player = wrapper ? wrapper->GetPlayer() : nullptr;
	const PLCO_PlayerInfo* sender = player ? player->GetPlayerTable().GetPlayer(aSenderSlot) : nullptr;
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* role = sender && roles ? roles->GetRole(sender->myRoleId) : nullptr;
	if (role && (role->myAIRoleType == TVNO_RoleManager::AIROLE_SUPPORT || role->myAIRoleType == TVNO_RoleManager::AIROLE_AIR))
		return 0;
	return 1;
}

// anX and aZ go in as the requested position and come out as the one to use. A negative unit id
// keeps the request's own position, clamped; a known unit replaces it with where the unit stands
// now. On false both are left as they were passed.
bool PL_CAI_CommanderAI_Data::PrivRequestPosition(s32 aTargetUnitId, f32& anX, f32& aZ) const
{
	if (aTargetUnitId >= 0)
	{
		const PL_CAI_GameUnit* unit = aTargetUnitId < locMaxUnitId ? FindUnit(u16(aTargetUnitId)) : nullptr;
		if (!unit)
		{
			QC_LOG("Unit for unit id: %i not found", aTargetUnitId);
			QC_LOG("Position passed: x,y: %f,%f", anX, aZ);
			return false;
		}
		anX = PL_CAI_UnitView::X(*unit);
		aZ = PL_CAI_UnitView::Z(*unit);
	}
	locClampToMap(anX, aZ);
	return true;
}

// The list owns the new order. The reference survives growth of the list, because the orders are
// held by pointer, but not the removal of that order.
PL_CAI_StrategicMap_Order& PL_CAI_CommanderAI_Data::PrivNewOrder()
{
	// Id 0 would ask for any free id, and an id a live order holds would be
	// refused: both are passed over.
	auto taken = [this](u32 anId) {
		return anId == 0 || std::any_of(myStrategicMapOrders.begin(), myStrategicMapOrders.end(),
								[anId](const std::unique_ptr<PL_CAI_StrategicMap_Order>& anOrder) { return anOrder->GetInstanceId() == anId; });
	};
	// Bot 3 with counter 7 gets id 300007. PrivLoadOrder divides a loaded id by the same 100000 to
	// recognise this bot's own orders, so the two must change together.
	u32 id = u32(mySetup.myAIIndex) * 100000u + u32(myStrategicMapOrderCounter);
	++myStrategicMapOrderCounter;
	// The counter moves on for each id passed over, so the loop does not try the same one twice.
	// Bot 0 with counter 0 yields id 0 and goes straight on to 1.
	while (taken(id))
	{
		id = u32(mySetup.myAIIndex) * 100000u + u32(myStrategicMapOrderCounter);
		++myStrategicMapOrderCounter;
	}
	myStrategicMapOrders.push_back(std::make_unique<PL_CAI_StrategicMap_Order>(id));
	return *myStrategicMapOrders.back();
}

// False means that the stance takes no requests or that the named unit is unknown. True does not
// promise a new order: duplicates, unknown types and area requests on a map without victory
// locations also return true.
bool PL_CAI_CommanderAI_Data::StrategicMapCreateOrder(s32 aRequestType, s32 anOrderId, u8 aSenderSlot, f32 anAcceptWindow, s32 aTargetUnitId, f32 anX,
	f32 aZ, u32 aTacticalAidName)
{
	// PrivNewScriptedOrder can change this stance, so a script's hold order given with stance 0 or
	// 1 also stops players' requests from here on.
	if (myParameters.myAIScriptStance != 2)
	{
		QC_LOG("AI got player request but is set to single player AI. AI no: %i", mySetup.myAINumber);
		return false;
	}
	const f32 obedience = PrivObedienceFactor();
	const f32 now = locNow();
	// Sets what the request types have in common. Target, position, expiry time and wanted role
	// help differ by type and are left to the branches below.
	auto fill = [&](Order& anOrder) {
		anOrder.myOrderType = aRequestType;
		anOrder.mySendingPlayerId = aSenderSlot;
		anOrder.myOrderId = anOrderId;
		anOrder.myExpireTimeForAccept = now + anAcceptWindow;
		anOrder.AcceptIsSent = false;
		anOrder.myObedienceFactor = obedience;
	};
	// The same type at the same target: the target unit when the request
	// names one, else exactly the same position.
	auto duplicate = [&](f32 aX, f32 aZ2) {
		for (const std::unique_ptr<Order>& order : myStrategicMapOrders)
		{
			if (order->myOrderType != aRequestType)
				continue;
			// Unit targets are compared by id because the stored position is only where the unit
			// stood when the order was made. Positions must match exactly, so a request slightly
			// beside an earlier one makes a second order.
			if (aTargetUnitId >= 0 ? order->myTargetUnitId == aTargetUnitId : (order->myPosition[0] == aX && order->myPosition[1] == aZ2))
				return true;
		}
		return false;
	};

	if (aRequestType == Order::TYPE_ARTILLERY_BARRAGE)
	{
		// A barrage is only ordered on a position; one that names a unit is answered with true and
		// makes no order.
		if (aTargetUnitId >= 0)
			return true;
		locClampToMap(anX, aZ);
		if (duplicate(anX, aZ))
			return true;
		Order& order = PrivNewOrder();
		fill(order);
		order.myTargetUnitId = aTargetUnitId;
		order.myPosition[0] = anX;
		order.myPosition[1] = aZ;
		order.myExpireTime = now + f32(myParameters.myArtilleryBarrageTimeInSeconds);
		order.myWantedRoleHelp = 2;
		return true;
	}
	if (locIsAreaType(aRequestType))
	{
		if (myOwnVictoryLocations.empty() && myNeutralVictoryLocations.empty() && myEnemyVictoryLocations.empty())
			return true;
		// Kept because PrivRequestPosition overwrites anX and aZ with the unit's position, while
		// the test near the origin below looks at what the request itself passed.
		const f32 givenX = anX, givenZ = aZ;
		if (!PrivRequestPosition(aTargetUnitId, anX, aZ))
			return false;
		const PL_CAI_Zone* location = GetVictoryLocationClosestToPosition(anX, aZ);
		if (!location)
			return true;
		// One area order per victory location, whatever its type: a request to attack is dropped
		// while a defend order lies closest to the same location.
		for (const std::unique_ptr<Order>& order : myStrategicMapOrders)
		{
			if (locIsAreaType(order->myOrderType) && GetVictoryLocationClosestToPosition(order->myPosition[0], order->myPosition[1]) == location)
				return true;
		}
		Order& order = PrivNewOrder();
		fill(order);
		order.myTargetUnitId = -1;
		// A passed coordinate below 1 on either axis places the order on the victory location
		// itself. A request at (0, 0) naming a unit at (400, 300) thus goes to the location
		// closest to that unit, not to the unit.
		const bool nearOrigin = givenX < 1.0f || givenZ < 1.0f;
		order.myPosition[0] = nearOrigin ? location->myPosition.x : anX;
		order.myPosition[1] = nearOrigin ? location->myPosition.z : aZ;
		order.myExpireTime = now + f32(myParameters.myHoldAreaTimeInSeconds);
		order.myHoldAreaRadius = locHoldAreaRadius;
		order.myWantedRoleHelp = PrivWantedRoleHelpOf(aSenderSlot);
		return true;
	}
	if (aRequestType == Order::TYPE_ANTI_AIR || aRequestType == Order::TYPE_AIR_ESCORT || aRequestType == Order::TYPE_TACTICAL_AID)
	{
		// This only logs which kind of support failed; the refusal itself comes from
		// PrivRequestPosition below.
		if (aTargetUnitId >= 0 && (aTargetUnitId >= locMaxUnitId || !FindUnit(u16(aTargetUnitId))))
			QC_LOG(aRequestType == Order::TYPE_TACTICAL_AID ? "Tactical aid support" : "Anti Air support");
		if (!PrivRequestPosition(aTargetUnitId, anX, aZ))
			return false;
		if (duplicate(anX, aZ))
			return true;
		Order& order = PrivNewOrder();
		fill(order);
		order.myTargetUnitId = aTargetUnitId;
		order.myPosition[0] = anX;
		order.myPosition[1] = aZ;
		if (aRequestType == Order::TYPE_TACTICAL_AID)
		{
			order.myOptionalTacAidName = aTacticalAidName;
			order.myExpireTime = now + locTacticalAidTime;
			order.myWantedRoleHelp = -1;
		}
		else
		{
			order.myExpireTime = now + f32(myParameters.myAntiAirTimeInSeconds);
			order.myWantedRoleHelp = aRequestType == Order::TYPE_AIR_ESCORT ? 1 : PrivWantedRoleHelpOf(aSenderSlot);
		}
		return true;
	}
	return true;
}

// The common start of the three scripted hold orders. A stance outside 0 .. 2 leaves the current
// one unchanged. All earlier orders are dropped, players' requests included, so pointers to them
// must not be kept across this call.
PL_CAI_StrategicMap_Order& PL_CAI_CommanderAI_Data::PrivNewScriptedOrder(s32 aStance)
{
	if (aStance >= 0 && aStance <= 2)
		myParameters.myAIScriptStance = aStance;
	ClearOrders();
	Order& order = PrivNewOrder();
	order.myOrderType = Order::TYPE_HOLD_AREA;
	order.mySendingPlayerId = Order::ourScriptSender;
	order.myOrderId = -1;
	order.myTargetUnitId = -1;
	order.myExpireTime = -1.0f;
	// A negative accept time makes ExpireOrders pass the order over, so it stands until it is
	// removed or cleared.
	order.myExpireTimeForAccept = -1.0f;
	order.AcceptIsSent = false;
	order.myIHaveAccepted = false;
	order.myWantedRoleHelp = 0;
	// A placeholder that only HoldCommandPointArea replaces; the line and zone orders carry their
	// place in their stripes or move zone.
	order.myPosition[0] = -1.0f;
	order.myPosition[1] = -1.0f;
	// A scripted order has an obedience of at least 1: a factor of 0.4 is raised to 1, while 1.5
	// stays.
	order.myObedienceFactor = std::max(1.0f, PrivObedienceFactor());
	return order;
}

void PL_CAI_CommanderAI_Data::PrivSetKillZones(PL_CAI_StrategicMap_Order& anOrder, const std::vector<PL_CAI_StrategicMap_Order::Point>& someCentres,
	const std::vector<f32>& someRadii)
{
	// Centres and radii are paired by index, so three centres with two radii give two zones and
	// the third centre is ignored without a log.
	size_t count = std::min(someCentres.size(), someRadii.size());
	if (count > Order::ourMaxAreas)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data: a hold order keeps %d of its %d kill zones", s32(Order::ourMaxAreas), s32(count));
		count = Order::ourMaxAreas;
	}
	for (size_t i = 0; i < count; ++i)
		anOrder.myKillZones.push_back(PL_CAI_Simple_Zone{ someCentres[i].myX, someCentres[i].myZ, someRadii[i] });
}

void PL_CAI_CommanderAI_Data::HoldAreaLine(s32 aStance, const std::vector<PL_CAI_StrategicMap_Order::Point>& someStripes, f32 aStripeWidth,
	const std::vector<PL_CAI_StrategicMap_Order::Point>& someKillZoneCentres, const std::vector<f32>& someKillZoneRadii, bool aSpreadOutFlag,
	bool aHeightAdvantageFlag, bool aFlankingFlag)
{
	Order& order = PrivNewScriptedOrder(aStance);
	PrivSetKillZones(order, someKillZoneCentres, someKillZoneRadii);
	size_t count = someStripes.size();
	if (count > Order::ourMaxAreas)
	{
		QC_ERROR("PL_CAI_CommanderAI_Data::HoldAreaLine(): keeps %d of its %d stripes", s32(Order::ourMaxAreas), s32(count));
		count = Order::ourMaxAreas;
	}
	order.myMoveStripes.assign(someStripes.begin(), someStripes.begin() + std::ptrdiff_t(count));
	order.myMoveAreaStripesWidth = aStripeWidth;
	order.myUseSpreadOutPositions = aSpreadOutFlag;
	order.myUseHeightAdv = aHeightAdvantageFlag;
	order.myUseFlanking = aFlankingFlag;
	order.mySpOrderType = Order::SP_HOLD_LINE;
}

void PL_CAI_CommanderAI_Data::HoldZone(s32 aStance, const std::vector<PL_CAI_StrategicMap_Order::Point>& someKillZoneCentres,
	const std::vector<f32>& someKillZoneRadii, f32 aRadius, f32 anX, f32 aZ)
{
	Order& order = PrivNewScriptedOrder(aStance);
	PrivSetKillZones(order, someKillZoneCentres, someKillZoneRadii);
	// A radius that is zero, negative or not a number gives a zone of -1 throughout, and the
	// passed position is then ignored.
	order.myMoveAreaZone = aRadius > 0.0f ? PL_CAI_Simple_Zone{ anX, aZ, aRadius } : PL_CAI_Simple_Zone{ -1.0f, -1.0f, -1.0f };
	order.mySpOrderType = Order::SP_HOLD_ZONE;
}

void PL_CAI_CommanderAI_Data::HoldCommandPointArea(s32 aStance, f32 anX, f32 aZ)
{
	Order& order = PrivNewScriptedOrder(aStance);
	order.myPosition[0] = anX;
	order.myPosition[1] = aZ;
	order.myHoldAreaRadius = locHoldAreaRadius;
	order.mySpOrderType = Order::SP_HOLD_COMMAND_POINT;
}

// When another player accepts the request, this bot drops its orders of that id. When the bot
// itself accepted, they are marked, which frees them from the accept window. Without a wrapper the
// acceptance counts as another player's.
void PL_CAI_CommanderAI_Data::OnRequestAccepted(s32 anOrderId, u8 aPlayerSlot)
{
	const bool ownFlag = mySetup.myWrapper && mySetup.myWrapper->GetOwnSlot() == aPlayerSlot;
	if (!ownFlag)
	{
		RemoveOrders(anOrderId);
		return;
	}
	for (const std::unique_ptr<Order>& order : myStrategicMapOrders)
	{
		if (order->myOrderId == anOrderId)
			order->myIHaveAccepted = true;
	}
}

PL_CAI_StrategicMap_Order* PL_CAI_CommanderAI_Data::FindOrder(s32 anOrderId) const
{
	for (const std::unique_ptr<Order>& order : myStrategicMapOrders)
	{
		if (order->myOrderId == anOrderId)
			return order.get();
	}
	return nullptr;
}

void PL_CAI_CommanderAI_Data::ExpireOrders()
{
	const f32 now = locNow();
	// Going from the back makes the swap removal work: the order moved into slot i comes from a
	// higher index and has already been checked. The list does not keep its order.
	for (size_t i = myStrategicMapOrders.size(); i-- > 0;)
	{
		const Order& order = *myStrategicMapOrders[i];
		if (order.myExpireTimeForAccept < 0.0f)
			continue;
		// With an accept time of 130 and an expiry time of 400, an order nobody accepted goes once
		// the clock passes 130, an accepted one once it passes 400.
		if ((now > order.myExpireTimeForAccept && !order.myIHaveAccepted) || now > order.myExpireTime)
		{
			myStrategicMapOrders[i] = std::move(myStrategicMapOrders.back());
			myStrategicMapOrders.pop_back();
		}
	}
}

// Removes every order with this id, not just the first, by the same backward swap as ExpireOrders.
// Pointers from FindOrder to a removed order dangle afterwards.
void PL_CAI_CommanderAI_Data::RemoveOrders(s32 anOrderId)
{
	for (size_t i = myStrategicMapOrders.size(); i-- > 0;)
	{
		if (myStrategicMapOrders[i]->myOrderId == anOrderId)
		{
			myStrategicMapOrders[i] = std::move(myStrategicMapOrders.back());
			myStrategicMapOrders.pop_back();
		}
	}
}

void PL_CAI_CommanderAI_Data::ClearOrders()
{
	myStrategicMapOrders.clear();
}
