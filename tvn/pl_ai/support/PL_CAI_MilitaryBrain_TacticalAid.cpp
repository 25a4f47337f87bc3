// The military brain's tactical aid and help requests: which help each
// platoon asks of the teammate bots (in its status post of the shared
// list 8), and whether the bot spends its tactical-aid points now. A
// barrage is a support request handed to the support-weapon tree's root
// with the points as budget and the platoon's id; the tree's managers pick
// the weapon and the aim.
//
// An ordered barrage reports true only when the tree has a root with
// something it can pay for and use: otherwise nothing is fired, and the
// callers go on looking for help as when no target was found.
//
// The help flags are written in this bot's status posts of the bots' shared
// list 8 (a platoon without one gets none), and the teammates' requests for
// tactical aid read from there. The targetable objects of the unit-targeted
// weapons are the bot container's (nothing in the match lists any yet).
#include "PL_CAI_MilitaryBrain.h"

#include "PLCO_Map.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_SupportRequest.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "PL_CAI_SupportTargets.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"
#include "QC_Math.h"
#include "QC_Vector2f.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_RoleManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locLockout = 30.0f;
	// Compared with <=, so exactly 10 points are still too few.
	constexpr f32 locLeastPoints = 10.0f;
	constexpr f32 locOwnSupportPoints = 12.0f;
	constexpr f32 locNearestPointLimit = 200.0f;
	constexpr f32 locOrderRadius = 100.0f;
	constexpr f32 locOrderValue = 10.0f;
	constexpr f32 locOwnChoiceValue = 250.0f;
	constexpr f32 locPointMargin = 20.0f;
	// A success value of 1.5 against enemies is below this limit but above the backup limit: the
	// platoon may ask for fire and air support, but not for backup.
	constexpr f32 locSupportProbability = 2.0f;
	constexpr f32 locBackupProbability = 1.0f;
	constexpr s32 locForestBit = 0x80;
	// Highest column and row the ground cells are read at; a cell is 3 world units wide, as
	// CollectThreatsToPlatoon divides positions by 3.
	constexpr s32 locLastGroundCell = 511;
	constexpr s32 locAirClass = 0;
	// Hold missions of scripts force a search over all enemy groups.
	constexpr s32 locScriptedHoldZone = 14;
	constexpr s32 locScriptedHoldLine = 15;
	constexpr s32 locBackupMission = 11;
	constexpr s32 locUnitListTarget = 4;
	constexpr s32 locGroundCategory = 1;
	constexpr const char16_t* locBarrageChat = u"[TA] Placing TA barrage - stay clear.";

	f32 locNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// Linear search by id; null when no platoon has it, so callers must check. The commander data
	// keeps ownership.
	PL_CAI_Platoon* locPlatoon(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : aData.myPlatoons)
		{
			if (platoon->GetId() == anId)
				return platoon.get();
		}
		return nullptr;
	}

	// The value of striking a group: a × b × c × (n / r) × S.
	f32 locGroupValue(PL_CAI_EnemyGroup& aGroup)
	{
		const f32 count = f32(aGroup.GetUnits().size());
		const f32 radius = aGroup.GroupCircle().myRadius;
		// Guards the division below. A value of 0 still beats the -1 the searches start from, but
		// fails the limits of 10 and 250 where those apply.
		if (radius <= 0.0f)
			return 0.0f;
		const f32 a = count > 4.0f ? 1.5f : 1.0f;
		const f32 b = aGroup.GroupHasFlaggedUnit(locNow()) ? 2.0f : 1.0f;
		const f32 c = aGroup.GroupMeanSpeed() <= 1.0f ? 2.0f : 1.0f;
		// Six standing units with a flagged one, radius 30 and strength 100 give 1.5 * 2 * 2 * (6
		// / 30) * 100 = 120: enough for a player's order (above 10), too little for the bot's own
		// choice (above 250).
		return a * b * c * (count / radius) * aGroup.GroupStrength();
	}

	// The larger of the map objects' and the ground's height at (x, z).
	f32 locTargetHeight(f32 anX, f32 aZ)
	{
		return PL_CAI_SupportTargets::GetTargetHeight(anX, aZ, true);
	}

	// This bot's status post of the platoon in the shared list 8; null when
	// the platoon has none.
	PL_CAI_StatusPost* locStatusPost(const PL_CAI_MilitaryBrain& aBrain, s32 aPlatoonId)
	{
		return aBrain.FindOwnStatusPost(aPlatoonId);
	}

	// Withdraws the platoon's fire-support request and resets its position to -1, -1. Does nothing
	// for a platoon without a post.
	void locClearFireSupport(const PL_CAI_MilitaryBrain& aBrain, s32 aPlatoonId)
	{
		if (PL_CAI_StatusPost* post = locStatusPost(aBrain, aPlatoonId))
		{
			post->myFireSupportWanted = false;
			post->myFireSupportPosition[0] = -1.0f;
			post->myFireSupportPosition[1] = -1.0f;
		}
	}

	// The recorded peak platoon strength of all bots (0 until the bots'
	// container records one).
	f32 locRecordedPeak()
	{
		// The cast gives null when the instance is absent or of another type; the peak is then 0.
		const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
		return bots ? bots->GetPeakPlatoonStrength() : 0.0f;
	}

	// In a lasting restricted circle of ground units (the terrain query
	// context's list B of category 1); none without terrain data.
	bool locInCircleB(const PL_CAI_CommanderAI_Data& aData, const QC_Vector2f& aPoint)
	{
		PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
		if (!terrain)
			return false;
		const PL_CAI_TerrainQueryContext context(PL_CAI_TerrainQueryContext::Source{ &aData.myForbiddenCircles, terrain }, nullptr);
		return context.IsInCircleB(locGroundCategory, QC_Vector3f(aPoint.x, 0.0f, aPoint.y));
	}

	// Hands the request to the support-weapon tree; false when the tree has
	// no root to act.
	bool locOrderBarrage(PL_CAI_CommanderAI_Data& aData, PL_CAI_SupportRequest& aRequest, s32 aPlatoonId)
	{
		PL_CAI_DecisionTree_Node* root = aData.mySupportWeaponTree ? aData.mySupportWeaponTree->GetCurrentRoot() : nullptr;
		// The fraction is cut off: 12.9 points make a budget of 12, for both the check and the
		// order.
		const s32 budget = s32(aData.myHonors);
		// A tree with nothing it can pay for and use now acts on nothing; the
		// manager it acts on may find nothing to strike: only an order the
		// game took is a barrage.
		if (!root || !root->CanAfford(budget))
			return false;
		// The request is a local variable of the caller, so the pointer is valid only during this
		// call.
		return root->Act(budget, &aRequest, aPlatoonId);
	}

	// Aims at the group's centre and passes its mean speed and radius on, so the managers can
	// judge how far the target may move or spread. The caller must have picked a group worth
	// striking; no value is checked here.
	bool locOrderGroupBarrage(PL_CAI_CommanderAI_Data& aData, PL_CAI_EnemyGroup& aGroup, s32 aPlatoonId, bool aRoleFlag)
	{
		const PL_CAI_EnemyGroup::Centre centre = aGroup.GroupCentre();
		PL_CAI_SupportRequest request;
		request.myWeight = aGroup.GroupMeanSpeed();
		request.myPosition = QC_Vector3f(centre.myX, locTargetHeight(centre.myX, centre.myZ), centre.myZ);
		request.myMode = PL_CAI_SupportRequest::MODE_GROUP;
		// The forced search passes false, which leaves the request's role type at its default.
		if (aRoleFlag)
			request.myRoleType = aData.GetAIRoleType();
		request.myGroupRadius = aGroup.GroupCircle().myRadius;
		return locOrderBarrage(aData, request, aPlatoonId);
	}

	// Aims at a fixed ground point, whose y is the world's z. With no group behind it, the weight
	// is a plain 1 and the radius -1.
	bool locOrderPointBarrage(PL_CAI_CommanderAI_Data& aData, const QC_Vector2f& aPoint, s32 aPlatoonId)
	{
		PL_CAI_SupportRequest request;
		request.myWeight = 1.0f;
		request.myPosition = QC_Vector3f(aPoint.x, locTargetHeight(aPoint.x, aPoint.y), aPoint.y);
		request.myMode = PL_CAI_SupportRequest::MODE_POSITION;
		request.myRoleType = aData.GetAIRoleType();
		request.myGroupRadius = -1.0f;
		return locOrderBarrage(aData, request, aPlatoonId);
	}

	// Ends exactly at the limit: after a use at time 100 the bot is locked out at 129.9 and free
	// at 130.
	bool locLockedOut(const PL_CAI_CommanderAI_Data& aData)
	{
		return locNow() < aData.myLastSupportWeaponUseTime + locLockout;
	}
}

// Goes through the platoons once per call, by role. Support and air bots only look for a barrage
// to fire; armor and infantry bots also write their platoons' wishes for help into the status
// posts. Other roles do nothing.
void PL_CAI_MilitaryBrain::UpdateTacticalAid()
{
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const s32 role = data.GetAIRoleType();
	if (role == TVNO_RoleManager::AIROLE_SUPPORT || role == TVNO_RoleManager::AIROLE_AIR)
	{
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data.myPlatoons)
		{
			const s32 type = platoon->myMission.myMissionType;
			// The first barrage taken ends the pass, so these roles fire at most one per update.
			if (ConsiderTacticalAid(platoon->GetId(), type == locScriptedHoldZone || type == locScriptedHoldLine))
				return;
		}
		return;
	}
	if (role != TVNO_RoleManager::AIROLE_ARMOR && role != TVNO_RoleManager::AIROLE_INFANTRY)
		return;
	bool askedFlag = false;
	bool modeHelpFlag = false;
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data.myPlatoons)
	{
		const s32 id = platoon->GetId();
		const PL_CAI_Mission& mission = platoon->myMission;
		// Platoons on scripted holds go straight to the forced search and skip the help requests
		// below.
		if (mission.myMissionType == locScriptedHoldZone || mission.myMissionType == locScriptedHoldLine)
		{
			(void)ConsiderTacticalAid(id, true);
			continue;
		}
		if (platoon->GetMissionId() == -1 || mission.myMissionType == locBackupMission || mission.myTargetType == locUnitListTarget)
			continue;
		// In these modes air support and backup are asked for whatever the odds, so this stands
		// before the check that skips platoons without a usable evaluation. The flag keeps the
		// conditional requests below from running as well.
		if (data.GetGameMode() == 1 || data.GetGameMode() == 2)
		{
			modeHelpFlag = true;
			RequestAirSupport(id, mission.myEstimatedArrivalTime);
			RequestBackup(id);
		}
		const f32 probability = platoon->myEvaluation.myCurrentSucessProbability;
		const f32 enemy = platoon->myEvaluation.myEnemyStrength;
		// Without a usable success value or units to command, nothing below applies and the post's
		// fire-support and tactical-aid fields stay as they were.
		if (probability == -1.0f || probability == 0.0f || platoon->GetUnitsToCommandCount() == 0)
			continue;
		if (probability < locSupportProbability && enemy > 0.0f)
		{
			// PostFireSupportRequest returns true when it found no threat to report; an older
			// request is then withdrawn.
			if (mission.myTargetType == 0 && PostFireSupportRequest(id))
				locClearFireSupport(*this, id);
		}
		else
			locClearFireSupport(*this, id);
		if (!modeHelpFlag)
		{
			// An enemy strength of 0 also asks for air support, even with a high success value.
			if ((probability < locSupportProbability || enemy == 0.0f) && mission.myTargetType == 0)
				RequestAirSupport(id, mission.myEstimatedArrivalTime);
			if (probability < locBackupProbability && enemy > 0.0f && mission.myTargetType == 0)
				RequestBackup(id);
		}
		if (data.myParameters.myFireTaOnlyOnRequest)
		{
			(void)ConsiderTacticalAid(id, false);
			continue;
		}
		if (probability < locBackupProbability && enemy > 0.0f)
		{
			// SupportPlatoonWithTacticalAid resets the flag on entry, so it must not be called
			// again once a barrage was fired: a later platoon would overwrite the result and a
			// second barrage could follow.
			if (!askedFlag && mission.myTargetType == 0)
				SupportPlatoonWithTacticalAid(id, mission.myTargetId, askedFlag);
		}
		else if (PL_CAI_StatusPost* post = locStatusPost(*this, id))
			post->myTacticalAidWanted = false;
	}
}

// Picks a target in a fixed order: a targetable object, players' orders, teammates' requests, then
// the bot's own choice. Orders, when there are any, decide the outcome alone, and so do requests
// that may be served: if they yield no strike, the later steps are not tried. The forced search
// replaces all of these steps. Returns true only when the support-weapon tree took the order.
bool PL_CAI_MilitaryBrain::ConsiderTacticalAid(s32 aPlatoonId, bool aForcedFlag)
{
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	if (locLockedOut(data) || data.myHonors <= locLeastPoints)
		return false;
	const bool onRequestFlag = data.myParameters.myFireTaOnlyOnRequest;
	if (aForcedFlag)
	{
		// The setting that allows fire only on request outranks a forced search.
		if (onRequestFlag)
			return false;
		PL_CAI_EnemyGroup* best = nullptr;
		f32 bestValue = -1.0f;
		const std::vector<PL_CAI_Simple_Zone>& zones = data.myParameters.myAllowedTAZones;
		for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : data.myEnemyGroups)
		{
			if (group->GetUnits().size() <= 1)
				continue;
			const PL_CAI_EnemyGroup::Circle circle = group->GroupCircle();
			// Without zones every place is allowed. Otherwise the group's circle centre must lie
			// inside one of them; the circle itself may reach beyond. The zone's y is the world's
			// z.
			const bool allowedFlag = zones.empty() || std::any_of(zones.begin(), zones.end(), [&](const PL_CAI_Simple_Zone& aZone) {
				return QC_Vector2f(circle.myX - aZone.myX, circle.myZ - aZone.myY).Length() < aZone.myRadius;
			});
			const f32 value = allowedFlag ? locGroupValue(*group) : -1.0f;
			if (allowedFlag && value > bestValue)
			{
				bestValue = value;
				best = group.get();
			}
		}
		// No least value applies here: the best allowed group of two or more units is enough.
		return best && locOrderGroupBarrage(data, *best, aPlatoonId, false);
	}
	if (UseUnitTargetedTacticalAid(aPlatoonId))
		return true;
	std::vector<s32> requests;
	CollectTeammateTacticalAidRequests(requests);
	std::vector<f32> positions;
	std::vector<s32> orderIds;
	CollectTacticalAidOrders(positions, orderIds);
	if (!orderIds.empty())
	{
		PL_CAI_EnemyGroup* best = nullptr;
		s32 bestOrder = -1;
		f32 bestValue = -1.0f;
		for (size_t o = 0; o < orderIds.size(); ++o)
		{
			// Two floats belong to each order id: order 2 reads positions[4] and positions[5].
			const QC_Vector2f order(positions[2 * o], positions[2 * o + 1]);
			for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : data.myEnemyGroups)
			{
				const PL_CAI_EnemyGroup::Circle circle = group->GroupCircle();
				if ((QC_Vector2f(circle.myX, circle.myZ) - order).Length() > locOrderRadius)
					continue;
				const f32 value = locGroupValue(*group);
				// One best group is sought over all orders together, and the order it lies near is
				// remembered, so that only this one is acknowledged.
				if (value > bestValue)
				{
					bestValue = value;
					best = group.get();
					bestOrder = orderIds[o];
				}
			}
		}
		if (!best || bestValue <= locOrderValue || !locOrderGroupBarrage(data, *best, aPlatoonId, true))
			return false;
		// Comes after the barrage was taken, so a player is not told of a strike that failed to
		// start.
		AcknowledgeTacticalAidOrder(bestOrder);
		return true;
	}
	if (!requests.empty() && !onRequestFlag)
	{
		f32 bestScore = -1.0f;
		QC_Vector2f bestPoint;
		for (s32 id : requests)
		{
			const PL_CAI_Zone* zone = data.FindVictoryLocation(id);
			// Ids that match no victory location are skipped.
			if (!zone)
				continue;
			for (const PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
			{
				std::vector<PL_CAI_GameUnit*> enemies;
				data.GetEnemiesNear(enemies, point.myPosition.x, point.myPosition.z, point.myRadius + locPointMargin);
				f32 score = 0.0f;
				// Slow units weigh more, as they are likelier to still be there: strength 100
				// counts 25 at speed 16, and the full 100 at speed 1 or below. The floor of 1 also
				// prevents a division by zero for standing units or those without a type.
				for (const PL_CAI_GameUnit* unit : enemies)
					score += data.GetUnitStrength(*unit) / std::max(1.0f, QC_Sqrt(unit->myType ? unit->myType->mySpeed : 0.0f));
				if (score > bestScore)
				{
					bestScore = score;
					bestPoint = QC_Vector2f(point.myPosition.x, point.myPosition.z);
				}
			}
		}
		// The score is tested first because bestPoint is set only when some point was scored. A
		// score of 0 means no enemy strength near any point.
		if (bestScore <= 0.0f || locInCircleB(data, bestPoint))
			return false;
		return locOrderPointBarrage(data, bestPoint, aPlatoonId);
	}
	if (onRequestFlag)
		return false;
	PL_CAI_EnemyGroup* best = nullptr;
	f32 bestValue = -1.0f;
	const f32 peak = locRecordedPeak();
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : data.myEnemyGroups)
	{
		// The bot's own choice ignores single units and groups weaker than the recorded peak
		// platoon strength; with a peak of 0 the strength filters out none.
		if (group->GetUnits().size() <= 1 || group->GroupStrength() < peak)
			continue;
		const f32 value = locGroupValue(*group);
		if (value > bestValue)
		{
			bestValue = value;
			best = group.get();
		}
	}
	// Unasked, the bot wants far more than the value of 10 that suffices for an order.
	if (!best || bestValue <= locOwnChoiceValue)
		return false;
	const PL_CAI_EnemyGroup::Centre centre = best->GroupCentre();
	if (locInCircleB(data, QC_Vector2f(centre.myX, centre.myZ)))
		return false;
	return locOrderGroupBarrage(data, *best, aPlatoonId, true);
}

// Lets the bot container choose an object for this bot's team. Returns false, so that callers try
// other targets, when the weapon, the container, the wrapper or an object is lacking, or the tree
// takes no order.
bool PL_CAI_MilitaryBrain::UseUnitTargetedTacticalAid(s32 aPlatoonId)
{
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	if (!data.myHasUnitTargetedWeaponFlag || !bots || !myGameWrapper)
		return false;
	const PL_CAI_TargetableObject* best = bots->ChooseTargetableObject(bots->GetTeamIndex(myGameWrapper->GetOwnTeam()));
	if (!best)
		return false;
	PL_CAI_SupportRequest request;
	request.myMode = PL_CAI_SupportRequest::MODE_OBJECT;
	// Only the mode and the object's id are set; position, weight and radius keep their defaults.
	request.myObjectId = best->myId;
	return locOrderBarrage(data, request, aPlatoonId);
}

// Helps a platoon attacking a victory location by striking the perimeter point nearest to it, or
// by asking the teammates when points are short. aFiredFlag is cleared first, so each early return
// reports that nothing was fired.
void PL_CAI_MilitaryBrain::SupportPlatoonWithTacticalAid(s32 aPlatoonId, s32 aVictoryLocationId, bool& aFiredFlag)
{
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	aFiredFlag = false;
	const PL_CAI_Platoon* platoon = locPlatoon(data, aPlatoonId);
	const PL_CAI_Zone* zone = data.FindVictoryLocation(aVictoryLocationId);
	if (locLockedOut(data) || !platoon || platoon->GetUnitsToCommandCount() == 0 || !zone)
		return;
	// The perimeter point nearest to the platoon's units.
	const QC_Vector3f centre = platoon->GetMeanPosition();
	const PL_CAI_PerimeterPoint* nearest = nullptr;
	f32 distance = 1e30f;
	for (const PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
	{
		const f32 d = QC_Vector2f(point.myPosition.x - centre.x, point.myPosition.z - centre.z).Length();
		if (d < distance)
		{
			distance = d;
			nearest = &point;
		}
	}
	// A zone without perimeter points leaves nearest null. A platoon more than 200 units from the
	// closest point gets no help yet.
	if (!nearest || distance > locNearestPointLimit)
		return;
	// Exactly 12 points still count as too few. The wish stays in the post until UpdateTacticalAid
	// finds the platoon's odds good enough, or no enemy strength, and clears it.
	if (data.myHonors <= locOwnSupportPoints)
	{
		if (PL_CAI_StatusPost* post = locStatusPost(*this, aPlatoonId))
			post->myTacticalAidWanted = true;
		return;
	}
	if (data.myParameters.myFireTaOnlyOnRequest)
		return;
	if (UseUnitTargetedTacticalAid(aPlatoonId))
	{
		aFiredFlag = true;
		return;
	}
	aFiredFlag = locOrderPointBarrage(data, QC_Vector2f(nearest->myPosition.x, nearest->myPosition.z), aPlatoonId);
}

// Appends without clearing: two floats and one id per order. The three pushes must stay together,
// since ConsiderTacticalAid finds an order's position by its index.
void PL_CAI_MilitaryBrain::CollectTacticalAidOrders(std::vector<f32>& somePositions, std::vector<s32>& someOrderIds)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& order : data.myStrategicMapOrders)
	{
		if (order->myOrderType != PL_CAI_StrategicMap_Order::TYPE_TACTICAL_AID)
			continue;
		QC_Vector2f position(order->myPosition[0], order->myPosition[1]);
		// A negative unit id marks an order for a place. Otherwise the unit's current position
		// replaces the one stored in the order.
		if (order->myTargetUnitId >= 0)
		{
			// A unit the bot does not see now is left for a later update.
			const PL_CAI_GameUnit* unit = data.FindUnit(u16(order->myTargetUnitId));
			if (!unit || !unit->myIsVisibleFlag)
				continue;
			position = QC_Vector2f(unit->myPosition.x, unit->myPosition.z);
		}
		somePositions.push_back(position.x);
		somePositions.push_back(position.y);
		someOrderIds.push_back(order->myOrderId);
	}
}

void PL_CAI_MilitaryBrain::AcknowledgeTacticalAidOrder(s32 anOrderId)
{
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	PL_CAI_GameWrapper* wrapper = data.GetSetup().myWrapper;
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& order : data.myStrategicMapOrders)
	{
		// The loop does not stop at a match, so each order with this id is marked.
		if (order->myOrderId != anOrderId)
			continue;
		order->AcceptIsSent = true;
		// Without a wrapper the order is still marked, but no acceptance or chat is sent.
		if (!wrapper)
			continue;
		(void)wrapper->AcceptRequest(u32(anOrderId));
		(void)wrapper->SendPrivateChat(locBarrageChat, order->mySendingPlayerId);
	}
}

void PL_CAI_MilitaryBrain::CollectTeammateTacticalAidRequests(std::vector<s32>& someVictoryLocationIds)
{
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	const s32 team = myGameWrapper ? myGameWrapper->GetOwnTeam() : myTeam;
	for (const PL_CAI_StatusPost* post : posts)
	{
		// The same id can be added more than once when several posts share a target.
		// ConsiderTacticalAid then scores that zone again, which cannot change its strict maximum.
		if (post->myTeam == team && post->myTacticalAidWanted)
			someVictoryLocationIds.push_back(post->myTargetId);
	}
}

// Appends the non-air enemies within the platoon's longest range that are suitable for fire
// support: immobile ones, those in buildings or forest, those of a class not all its units can
// hit, and visible ones standing still. Units without a type are left out. The order of the checks
// matters, as most of them end the unit's turn.
void PL_CAI_MilitaryBrain::CollectThreatsToPlatoon(s32 aPlatoonId, std::vector<PL_CAI_GameUnit*>& someUnits)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const PL_CAI_Platoon* platoon = locPlatoon(data, aPlatoonId);
	if (!platoon)
		return;
	const QC_Vector3f centre = platoon->GetMeanPosition();
	const f32 range = platoon->GetLongestRange();
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	for (s32 list = 0; list < 2; ++list)
	{
		const bool visibleFlag = list == 0;
		for (PL_CAI_GameUnit* unit : visibleFlag ? data.myVisibleEnemies : data.myRememberedEnemies)
		{
			const PL_CAI_Type* type = unit->myType;
			if (!type || type->myTargetClass == locAirClass)
				continue;
			if (QC_Vector2f(unit->myPosition.x - centre.x, unit->myPosition.z - centre.z).Length() > range)
				continue;
			if (type->mySpeed <= 0.1f)
			{
				someUnits.push_back(unit);
				continue;
			}
			// Cells are 3 units wide: x = 100 falls in column 33.
			const s32 column = s32(unit->myPosition.x / 3.0f);
			const s32 row = s32(unit->myPosition.z / 3.0f);
			if (terrain && terrain->GetBuildingAt(column, row) != -1)
			{
				someUnits.push_back(unit);
				if (!visibleFlag)
					continue;
			}
			// The bounds must be tested before the cell is read. Without a mesh the forest check
			// is skipped and the later ones still run.
			if (mesh && column >= 0 && row >= 0 && column <= locLastGroundCell && row <= locLastGroundCell &&
				(mesh->GetGroundCell(column, row) & locForestBit) != 0)
			{
				someUnits.push_back(unit);
				continue;
			}
			if (!platoon->AllUnitsCanHit(type->myTargetClass))
			{
				someUnits.push_back(unit);
				continue;
			}
			// Remembered enemies are excluded, as a speed measured earlier does not show that they
			// still stand there.
			if (visibleFlag && unit->myMeasuredSpeed <= 1.0f)
				someUnits.push_back(unit);
		}
	}
}

// Posts the position of the strongest threat as the platoon's fire-support target. The result is
// inverted from what one might expect: true means there was nothing to post, false that a threat
// exists, even if the platoon has no post to write it to.
bool PL_CAI_MilitaryBrain::PostFireSupportRequest(s32 aPlatoonId)
{
	std::vector<PL_CAI_GameUnit*> threats;
	CollectThreatsToPlatoon(aPlatoonId, threats);
	const PL_CAI_GameUnit* strongest = nullptr;
	f32 best = 0.0f;
	for (const PL_CAI_GameUnit* unit : threats)
	{
		const f32 strength = myCommanderData->GetUnitStrength(*unit);
		// Starting from 0 with a strict comparison, units of no strength are never chosen, and a
		// unit listed twice makes no difference.
		if (strength > best)
		{
			best = strength;
			strongest = unit;
		}
	}
	if (!strongest)
		return true;
	if (PL_CAI_StatusPost* post = locStatusPost(*this, aPlatoonId))
	{
		post->myFireSupportWanted = true;
		post->myFireSupportPosition[0] = strongest->myPosition.x;
		post->myFireSupportPosition[1] = strongest->myPosition.z;
	}
	return false;
}

void PL_CAI_MilitaryBrain::RequestAirSupport(s32 aPlatoonId, f32 aRequestTime)
{
	if (PL_CAI_StatusPost* post = locStatusPost(*this, aPlatoonId))
	{
		post->myAirSupportWanted = true;
		// UpdateTacticalAid passes the mission's estimated arrival time here, not the moment of
		// asking.
		post->myRequestTime = aRequestTime;
	}
}

// Only raises the flag; a platoon without a status post asks for nothing.
void PL_CAI_MilitaryBrain::RequestBackup(s32 aPlatoonId)
{
	if (PL_CAI_StatusPost* post = locStatusPost(*this, aPlatoonId))
		post->myBackupWanted = true;
}
