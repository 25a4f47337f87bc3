// The military brain's troop requests and reinforcements: the initial
// purchase, the platoons' troop requests, the purchases they lead to, the
// drop of a submitted payload and the hand-out of the units that arrive.
//
// Every purchase asks the main decision tree's current root with a budget
// of 10000 and the platoon's id. A purchase repeats its tree request until
// the payload is submitted, but no further than a request moves the
// payload on (a unit taken, or the payload submitted): a tree that cannot
// complete a payload (no root, nothing affordable, the unit cap reached)
// ends the purchase for this update instead of asking forever.
#include "PL_CAI_MilitaryBrain.h"

#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PL_AIPlayer.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"
#include "QC_Random.h"
#include "QC_Vector2f.h"
#include "TVNO_RoleManager.h"

#include <algorithm>
#include <limits>

namespace
{
	constexpr s32 locTreeBudget = 10000;
	// More tree requests than any payload has units.
	constexpr s32 locMaxTreeRequests = 64;
	constexpr f32 locMapCentre = 750.0f;
	constexpr s32 locNoMission = -1;
	// A support payload whose first unit is of this meta category drops by
	// the directional search.
	constexpr s32 locSupportCategory = 2;
	// Meta category of the aircraft an air bot keeps in its second platoon.
	constexpr s32 locAircraftCategory = 3;
	constexpr s32 locNumSides = 4;

	PL_CAI_BotContainer* locContainer()
	{
		return dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	}

	// 0 for the match's first team, 1 for the second, 2 otherwise.
	s32 locTeamIndex(const PL_CAI_GameWrapper& aWrapper)
	{
		const s32 team = aWrapper.GetOwnTeam();
		if (const PL_CAI_BotContainer* container = locContainer())
			return container->GetTeamIndex(team);
		return team == 1 ? 0 : (team == 2 ? 1 : 2);
	}

	s32 locSquadCount(const PL_CAI_Platoon& aPlatoon)
	{
		return aPlatoon.GetUnitsToCommandCount();
	}

	// The index of the platoon with the fewest squads (the first of equals);
	// -1 without platoons.
	s32 locFewestSquads(const std::vector<std::unique_ptr<PL_CAI_Platoon>>& somePlatoons, bool anAssignedOnlyFlag)
	{
		s32 best = -1;
		for (size_t i = 0; i < somePlatoons.size(); ++i)
		{
			if (anAssignedOnlyFlag && somePlatoons[i]->GetMissionId() == locNoMission)
				continue;
			if (best < 0 || locSquadCount(*somePlatoons[i]) < locSquadCount(*somePlatoons[size_t(best)]))
				best = s32(i);
		}
		return best;
	}

	bool locAnyMission(const std::vector<std::unique_ptr<PL_CAI_Platoon>>& somePlatoons)
	{
		return std::any_of(somePlatoons.begin(), somePlatoons.end(),
			[](const std::unique_ptr<PL_CAI_Platoon>& aPlatoon) { return aPlatoon->GetMissionId() != locNoMission; });
	}

	// One request to the main tree's current root; false when there is no
	// root to ask.
	bool locTreeRequest(PL_CAI_CommanderAI_Data& aData, TroopRequest& aRequest, s32 aPlatoonId)
	{
		PL_CAI_DecisionTree_Node* root = aData.myMainTree ? aData.myMainTree->GetCurrentRoot() : nullptr;
		if (!root)
			return false;
		root->Act(locTreeBudget, &aRequest, aPlatoonId);
		return true;
	}

	// Asks aRequestOnce until the payload is submitted, while each request
	// moves the payload on. aRequestOnce answers false when it asked
	// nothing.
	template <typename F>
	void locRequestUntilSubmitted(const PL_CAI_GameWrapper& aWrapper, F aRequestOnce)
	{
		for (s32 i = 0; i < locMaxTreeRequests && !aWrapper.IsPayloadSubmitted(); ++i)
		{
			const s32 count = aWrapper.GetPayloadCount();
			if (!aRequestOnce())
				return;
			if (!aWrapper.IsPayloadSubmitted() && aWrapper.GetPayloadCount() == count)
				return;
		}
	}

	TroopRequest locZeroedRequest()
	{
		TroopRequest request = TroopRequest();
		request.myBudgetDivisor = 1.0f;
		return request;
	}

	QC_Vector2f locRandomPerimeterPoint(const PL_CAI_Zone& aZone)
	{
		if (aZone.myPerimeterPoints.empty())
			return QC_Vector2f(aZone.myPosition.x, aZone.myPosition.z);
		const size_t count = aZone.myPerimeterPoints.size();
		const size_t index = std::min(size_t(QC_Random::GetFloat() * f32(count)), count - 1);
		const QC_Vector3f& point = aZone.myPerimeterPoints[index].myPosition;
		return QC_Vector2f(point.x, point.z);
	}

	// The side the team drops from: the mission's deployment direction for
	// the first team, the opposite side for any other. A direction the
	// mission does not give as 0 to 3 counts as 0.
	s32 locSpawnSide(const PL_CAI_CommanderAI_Data& aData, s32 aTeamIndex)
	{
		const PLCO_MissionInfo* mission = aData.GetSetup().myMission;
		s32 direction = mission ? mission->GetTeam1DeploymentDirection() : 0;
		if (direction < 0 || direction >= locNumSides)
			direction = 0;
		return aTeamIndex == 0 ? direction : (direction + 2) % locNumSides;
	}
	// The purchase threshold of the current action points (step 4.2).
	f32 locPurchaseThreshold(const PL_CAI_CommanderAI_Data& aData, f32 aShare, s32 aPlatoons)
	{
		if (aPlatoons > 1)
			return aShare * 0.95f;
		f32 threshold = aShare * (aData.GetSetup().myFPMFlag ? 0.5f : 0.8f);
		const f32 maximum = f32(aData.myAPLimit);
		const f32 own = f32(aData.myMaxAP);
		if (own > 0.2f * maximum && 0.9f * own < threshold)
			threshold = 0.9f * own;
		return threshold;
	}

	// One purchase for the open requests (step 4 of HandleTroopRequests).
	void locPurchase(PL_CAI_MilitaryBrain& aBrain)
	{
		PL_CAI_CommanderAI_Data& data = *aBrain.myCommanderData;
		PL_CAI_GameWrapper& wrapper = *aBrain.myGameWrapper;
		const std::vector<std::unique_ptr<PL_CAI_Platoon>>& platoons = data.myPlatoons;
		const s32 count = s32(platoons.size());
		const f32 share = f32(data.myAPLimit) / f32(std::max(count, 1));
		if (f32(data.myCurrentAP) < locPurchaseThreshold(data, share, count) || count == 0)
			return;
		const s32 k = locFewestSquads(platoons, false);
		const s32 requestIndex = k < s32(aBrain.myOpenRequests.size()) ? k : s32(aBrain.myOpenRequests.size()) - 1;
		wrapper.ResetPayload();
		wrapper.SetBudget(u32(std::max(share, 0.0f)));
		// No flag of the commander data says more of a drop's position yet.
		const bool commanderFlag = false;
		TroopRequestRecord& open = aBrain.myOpenRequests[size_t(requestIndex)];
		const s32 role = data.GetAIRoleType();
		locRequestUntilSubmitted(wrapper, [&]() {
			switch (role)
			{
			case TVNO_RoleManager::AIROLE_SUPPORT:
			{
				s32 index = requestIndex;
				if (count > 1 && !platoons.front()->myUnits.empty() && index == 0)
					index = 1;
				TroopRequest request = locZeroedRequest();
				(index == 0 ? request.myArtilleryFlag : request.myAntiAirFlag) = 1;
				return locTreeRequest(data, request, platoons[size_t(std::min(index, count - 1))]->GetId());
			}
			case TVNO_RoleManager::AIROLE_INFANTRY:
			{
				s32 infantry = 0;
				s32 carriable = 0;
				for (const PL_CAI_Type* type : wrapper.GetPayload())
				{
					if (type->myUnitType && type->myUnitType->GetCombinedType() == COMBINED_INFANTRY)
						++infantry;
					else if (type->myContainableType > 0)
						++carriable;
				}
				TroopRequest& request = open.myAnalysis.myTroopRequest;
				if (infantry > carriable)
				{
					request.myTransportFlag = 1;
					request.myFlagFromCommander = commanderFlag;
				}
				else
				{
					request.myTransportFlag = 0;
					request.myNeededMobillity = 1.0f;
				}
				if (request.myBudgetDivisor == 0.0f)
					request.myBudgetDivisor = 1.0f;
				return locTreeRequest(data, request, open.myPlatoonId);
			}
			case TVNO_RoleManager::AIROLE_AIR:
			{
				const bool emptyFlag = std::any_of(platoons.begin(), platoons.end(),
					[](const std::unique_ptr<PL_CAI_Platoon>& aPlatoon) { return locSquadCount(*aPlatoon) == 0; });
				if (!emptyFlag)
					return false;
				TroopRequest request = locZeroedRequest();
				(k % 2 == 0 ? request.myGroundAttackFlag : request.myAntiAirFlag) = 1;
				return locTreeRequest(data, request, platoons[size_t(std::min(requestIndex, count - 1))]->GetId());
			}
			case TVNO_RoleManager::AIROLE_ARMOR:
			{
				TroopRequest& request = open.myAnalysis.myTroopRequest;
				if (request.myBudgetDivisor == 0.0f)
					request.myBudgetDivisor = 1.0f;
				request.myFlagFromCommander = commanderFlag;
				return locTreeRequest(data, request, open.myPlatoonId);
			}
			default:
				return false;
			}
		});
	}

	// The last new unit and every other new unit of its squad join
	// aPlatoon; they leave the new-unit list.
	void locGiveLastWithSquad(std::vector<PL_CAI_GameUnit*>& someUnits, PL_CAI_Platoon& aPlatoon)
	{
		PL_CAI_GameUnit* last = someUnits.back();
		someUnits.pop_back();
		aPlatoon.AddUnit(last, false);
		if (last->mySquadId < 0)
			return;
		for (size_t i = someUnits.size(); i-- > 0;)
		{
			if (someUnits[i]->mySquadId == last->mySquadId)
			{
				PL_CAI_GameUnit* mate = someUnits[i];
				someUnits.erase(someUnits.begin() + std::ptrdiff_t(i));
				aPlatoon.AddUnit(mate, false);
			}
		}
	}

	// Step 5 of HandleTroopRequests.
	void locHandOutNewUnits(PL_CAI_MilitaryBrain& aBrain)
	{
		PL_CAI_CommanderAI_Data& data = *aBrain.myCommanderData;
		const std::vector<std::unique_ptr<PL_CAI_Platoon>>& platoons = data.myPlatoons;
		std::vector<PL_CAI_GameUnit*>& units = data.myFreeUnits;
		if (platoons.empty())
			return;
		const s32 role = data.GetAIRoleType();
		if (platoons.size() == 1 || role == TVNO_RoleManager::AIROLE_AIR || role == TVNO_RoleManager::AIROLE_SUPPORT)
		{
			while (!units.empty())
			{
				const PL_CAI_Type* type = units.back()->myType;
				size_t target = 0;
				if (platoons.size() > 1 && role == TVNO_RoleManager::AIROLE_AIR)
					target = type && type->myMetaCategory == locAircraftCategory ? 1 : 0;
				else if (platoons.size() > 1 && role == TVNO_RoleManager::AIROLE_SUPPORT && !(type && type->myHasBallisticShooterFlag))
				{
					target = 1;
					for (size_t i = 2; i < platoons.size(); ++i)
					{
						if (platoons[i]->myUnits.size() < platoons[target]->myUnits.size())
							target = i;
					}
				}
				locGiveLastWithSquad(units, *platoons[target]);
			}
			return;
		}
		// Armour and infantry: the weakest platoon is refilled with the new
		// units; its old units go to the last other platoon.
		const s32 refilled = locFewestSquads(platoons, false);
		PL_CAI_Platoon& platoon = *platoons[size_t(refilled)];
		platoon.ReleaseAllUnits();
		platoon.ClearUnits();
		while (!units.empty())
			locGiveLastWithSquad(units, platoon);
		data.CollectFreeUnits();
		const s32 other = refilled == s32(platoons.size()) - 1 ? s32(platoons.size()) - 2 : s32(platoons.size()) - 1;
		while (!units.empty())
			locGiveLastWithSquad(units, *platoons[size_t(other)]);
		data.CollectFreeUnits();
	}
}

void PL_CAI_MilitaryBrain::SetUpInitialPurchase()
{
	if (!myGameWrapper)
		return;
	const s32 platoons = s32(myCommanderData->myPlatoons.size());
	f32 budget = f32(myCommanderData->myAPLimit) / f32(std::max(platoons, 1));
	if (platoons == 1)
		budget *= 0.6f;
	else if (platoons > 1 && myCommanderData->GetSetup().myFPMFlag && myGameWrapper->GetPlayer())
		budget = f32(myGameWrapper->GetPlayer()->GetCurrentAP());
	myGameWrapper->ResetPayload();
	myGameWrapper->SetBudget(u32(std::max(budget, 0.0f)));
}

void PL_CAI_MilitaryBrain::ContinueInitialPurchase()
{
	if (!myGameWrapper)
		return;
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	PL_CAI_GameWrapper& wrapper = *myGameWrapper;
	if (!data.myOwnUnits.empty() || !wrapper.IsPayloadReady() || wrapper.GetPayloadCost() > wrapper.GetBudget() || data.myPlatoons.empty())
		return;
	TroopRequest request = locZeroedRequest();
	request.myPosition[0] = locMapCentre;
	request.myPosition[2] = locMapCentre;
	const s32 role = data.GetAIRoleType();
	if (role == TVNO_RoleManager::AIROLE_SUPPORT)
	{
		request.myArtilleryFlag = 1;
		const s32 platoonId = data.myPlatoons.front()->GetId();
		locRequestUntilSubmitted(wrapper, [&]() { return locTreeRequest(data, request, platoonId); });
		return;
	}
	if (const PL_CAI_Zone* zone = FindDeploymentZone(locTeamIndex(wrapper)))
	{
		const QC_Vector2f point = locRandomPerimeterPoint(*zone);
		request.myPosition[0] = point.x;
		request.myPosition[2] = point.y;
		request.myHasPosition = true;
	}
	// No flag of the commander data says more of a drop's position yet.
	const bool commanderFlag = false;
	switch (role)
	{
	case TVNO_RoleManager::AIROLE_INFANTRY:
		request.myWantedUnitCount = data.MaxPerimeterPointCount();
		request.myBudgetDivisor = 9.0f;
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data.myPlatoons)
		{
			request.myNeededDamageVsTargetingType[1] = 1000.0f;
			for (s32 c = 0; c < 3; ++c)
				request.myOpponentDamageVsTargetingType[c] = 1000.0f;
			if (wrapper.GetPayloadCount() < 2)
			{
				request.myFirstWaveFlag = 1;
				request.myTransportFlag = 0;
			}
			else
			{
				request.myTransportFlag = 1;
				request.myFlagFromCommander = commanderFlag;
			}
			(void)locTreeRequest(data, request, platoon->GetId());
		}
		break;
	case TVNO_RoleManager::AIROLE_AIR:
		request.myGroundAttackFlag = 1;
		request.myWantedUnitCount = 0;
		(void)locTreeRequest(data, request, data.myPlatoons.front()->GetId());
		break;
	case TVNO_RoleManager::AIROLE_ARMOR:
		request.myWantedUnitCount = data.MaxPerimeterPointCount();
		request.myBudgetDivisor = 9.0f;
		request.myNeededDamageVsTargetingType[1] = 100.0f;
		request.myFlagFromCommander = commanderFlag;
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : data.myPlatoons)
			(void)locTreeRequest(data, request, platoon->GetId());
		break;
	default:
		break;
	}
}

bool PL_CAI_MilitaryBrain::IsRequestRejected(s32 aMissionId)
{
	for (const TroopRequestRecord& record : myOpenRequests)
	{
		if (record.myAnalysis.myMissionId == aMissionId)
			return true;
	}
	return !locAnyMission(myCommanderData->myPlatoons);
}

void PL_CAI_MilitaryBrain::HandleTroopRequests()
{
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	// 1. Collect: one open request per platoon.
	myResourceRequests.clear();
	if (PL_CAI_PostList* requests = myMissionPosts ? myMissionPosts->FindList(MissionPost::KEY_TROOP_REQUEST) : nullptr)
	{
		for (const MissionPost& post : requests->myPosts)
		{
			const TroopRequestRecord& record = post.myTroopRequest;
			const bool openFlag = std::any_of(myOpenRequests.begin(), myOpenRequests.end(),
				[&](const TroopRequestRecord& anOpen) { return anOpen.myPlatoonId == record.myPlatoonId; });
			if (openFlag || IsRequestRejected(record.myAnalysis.myMissionId))
				continue;
			myOpenRequests.push_back(record);
			myResourceRequests.push_back(record);
		}
		myMissionPosts->Clear(MissionPost::KEY_TROOP_REQUEST);
	}
	if (myOpenRequests.empty())
		return;
	if (!locAnyMission(data.myPlatoons))
	{
		myOpenRequests.clear();
		return;
	}
	if (data.myFreeUnits.empty() && myGameWrapper && myGameWrapper->IsPayloadReady() && data.myParameters.myAICanBuy)
		locPurchase(*this);
	if (!data.myFreeUnits.empty())
		locHandOutNewUnits(*this);
}

PL_CAI_Zone* PL_CAI_MilitaryBrain::FindDeploymentZone(s32 aTeamIndex)
{
	const PL_CAI_BotContainer* container = locContainer();
	if (!container)
		return nullptr;
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const std::vector<PL_CAI_Zone*>* lists[3] = { &data.myNeutralVictoryLocations, &data.myEnemyVictoryLocations, &data.myOwnVictoryLocations };
	// The first and the third area layer.
	for (s32 layer : { 0, 2 })
	{
		for (const std::vector<PL_CAI_Zone*>* list : lists)
		{
			for (PL_CAI_Zone* zone : *list)
			{
				const bool coveredFlag = std::all_of(zone->myPerimeterPoints.begin(), zone->myPerimeterPoints.end(),
					[&](const PL_CAI_PerimeterPoint& aPoint) { return container->IsInDeploymentRegion(layer, aPoint.myPosition, aTeamIndex); });
				if (coveredFlag)
					return zone;
			}
		}
	}
	return nullptr;
}

namespace
{
	// Where a drop for aPlatoon's mission aims (armour and infantry).
	QC_Vector2f locMissionAim(const PL_CAI_CommanderAI_Data& aData, const PL_CAI_Platoon& aPlatoon)
	{
		const PL_CAI_Mission& mission = aPlatoon.myMission;
		const QC_Vector2f centre(locMapCentre, locMapCentre);
		switch (mission.myTargetType)
		{
		case 0:
		{
			const PL_CAI_Zone* zone = aData.FindVictoryLocation(mission.myTargetId);
			return zone ? locRandomPerimeterPoint(*zone) : centre;
		}
		case 3:
			return QC_Vector2f(mission.myTargetPosition[0], mission.myTargetPosition[1]);
		case 7:
			// A scripted hold line aims at its second point, a hold zone at
			// its first line end when set, else at its first point.
			if (mission.myMissionType == 15 && mission.myStripeCount >= 2)
				return QC_Vector2f(mission.myStripePoints[1][0], mission.myStripePoints[1][1]);
			if (mission.myMissionType == 14 && mission.myStripePoints[0][0] != -1.0f && mission.myStripePoints[0][1] != -1.0f)
				return QC_Vector2f(mission.myStripePoints[0][0], mission.myStripePoints[0][1]);
			if (mission.myTargetPointCount > 0)
				return QC_Vector2f(mission.myTargetPoints[0][0], mission.myTargetPoints[0][2]);
			return centre;
		case 4:
			for (s32 i = 0; i < std::min(mission.myTargetUnitCount, s32(PL_CAI_Mission::MAX_TARGET_UNITS)); ++i)
			{
				const s16 id = mission.myTargetUnitIds[i];
				if (const PL_CAI_GameUnit* unit = id >= 0 ? aData.FindUnit(u16(id)) : nullptr)
					return QC_Vector2f(unit->myPosition.x, unit->myPosition.z);
			}
			return centre;
		default:
			return centre;
		}
	}
}

void PL_CAI_MilitaryBrain::DropReinforcements()
{
	if (!myGameWrapper)
		return;
	PL_CAI_CommanderAI_Data& data = *myCommanderData;
	PL_CAI_GameWrapper& wrapper = *myGameWrapper;
	if (!wrapper.IsPayloadSubmitted())
		return;
	QC_Vector3f position(-1.0f, 0.0f, -1.0f);
	const s32 pathType = wrapper.GetWorstPathTypeFromPayload();
	const s32 teamIndex = locTeamIndex(wrapper);
	const s32 zoneTeam = wrapper.GetOwnTeam();
	PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	const std::vector<std::unique_ptr<PL_CAI_Platoon>>& platoons = data.myPlatoons;
	s32 role = data.GetAIRoleType();
	if (role == TVNO_RoleManager::AIROLE_SUPPORT && !wrapper.GetPayload().empty() && wrapper.GetPayload().front()->myMetaCategory != locSupportCategory)
		role = TVNO_RoleManager::AIROLE_ARMOR;
	bool directionalFlag = role == TVNO_RoleManager::AIROLE_SUPPORT;
	if (role == TVNO_RoleManager::AIROLE_ARMOR || role == TVNO_RoleManager::AIROLE_INFANTRY)
	{
		const s32 index = locFewestSquads(platoons, false);
		if (index < 0 || platoons[size_t(index)]->GetMissionId() == locNoMission)
			directionalFlag = true;
		else if (terrain)
		{
			const QC_Vector2f aim = locMissionAim(data, *platoons[size_t(index)]);
			(void)terrain->GetValidSpawnPosition(aim.x, aim.y, position, pathType, teamIndex, false, zoneTeam);
		}
	}
	else if (role == TVNO_RoleManager::AIROLE_AIR)
	{
		const s32 index = locFewestSquads(platoons, true);
		QC_Vector2f aim(locMapCentre, locMapCentre);
		if (index >= 0)
		{
			const PL_CAI_Mission& mission = platoons[size_t(index)]->myMission;
			const PL_CAI_Zone* zone = mission.myTargetType == 0 ? data.FindVictoryLocation(mission.myTargetId) : nullptr;
			if (zone && !zone->myPerimeterPoints.empty())
				aim = QC_Vector2f(zone->myPerimeterPoints.front().myPosition.x, zone->myPerimeterPoints.front().myPosition.z);
			else if (mission.myTargetType == 3)
				aim = QC_Vector2f(mission.myTargetPosition[0], mission.myTargetPosition[1]);
		}
		if (!terrain || !terrain->GetValidSpawnPosition(aim.x, aim.y, position, pathType, teamIndex, false, zoneTeam))
			return;
	}
	if (directionalFlag &&
		(!terrain || !terrain->GetValidSpawnPositionDirectional(zoneTeam, position, pathType, teamIndex, locSpawnSide(data, teamIndex))))
		return;
	position.y = 0.0f;
	if (PL_CAI_BotContainer* container = locContainer())
	{
		for (const std::unique_ptr<PL_AIPlayer>& bot : container->GetBots())
		{
			if (s32(bot->GetPlayerIndex()) == data.GetSetup().myAINumber)
				bot->RecordDrop(position.x, position.z);
		}
	}
	(void)wrapper.SetSpawnPosition(position);
	(void)wrapper.StartSpawn();
}
