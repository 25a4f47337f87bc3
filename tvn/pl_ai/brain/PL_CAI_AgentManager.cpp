#include "PL_CAI_AgentManager.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_MissionPost.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Factors that keep an unsuited or unaffordable type rankable but
	// practically never first.
	constexpr f32 locUnsuited = 1e-9f;
	constexpr f32 locUnaffordable = 1e-5f;
	constexpr f32 locNoTransport = 1e-4f;
	constexpr f32 locNoNeededClass = 1e-7f;
	// R's position counts as the location's when the location lies this
	// near (world units).
	constexpr f32 locSameSpot = 5.0f;
	// Up to this many characters of the name are kept.
	constexpr size_t locMaxNameLength = 255;

	// The sum of the two damage values of the type's best weapon for a
	// target class; 0 without one.
	f32 locBestDamage(const PL_CAI_Type& aType, s32 aTargetClass)
	{
		const PL_CAI_ShooterEntry* shooter = aType.GetBestShooterForClass(aTargetClass);
		return shooter ? f32(shooter->myDirectDamage + shooter->myBlastDamage) : 0.0f;
	}

	bool locContains(const QC_GrowingArray<s16>& someIds, s32 anId)
	{
		return std::find(someIds.begin(), someIds.end(), anId) != someIds.end();
	}
}

PL_CAI_Manager* PL_CAI_AgentManager::CreateForTree(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper)
{
	const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	return Create(aData, bots ? bots->GetTypes() : nullptr, aNodeData, aWrapper);
}

PL_CAI_AgentManager* PL_CAI_AgentManager::Create(PL_CAI_CommanderAI_Data& aData, const PL_CAI_BaseTypeContainer* aTypes, const Ice* aNodeData,
	PL_CAI_GameWrapper* aWrapper)
{
	const char* name = Ice::GetMemberValue(aNodeData, "myManagedAgentType", Ice::FAIL_LOG);
	if (!aTypes)
	{
		QC_ERROR("PL_CAI_AgentManager::Create(): the match has no AI unit types for '%s'", name ? name : "");
		return nullptr;
	}
	const s32 typeId = aTypes->GetTypeIdForString(name);
	if (typeId < 0)
		return nullptr;
	return new PL_CAI_AgentManager(&aData, aTypes, typeId, aWrapper, name);
}

PL_CAI_AgentManager::PL_CAI_AgentManager(PL_CAI_CommanderAI_Data* aData, const PL_CAI_BaseTypeContainer* aTypes, s32 aTypeId,
	PL_CAI_GameWrapper* aWrapper, const char* aName)
	: PL_CAI_Manager(aData)
	, myTypes(aTypes)
	, myTypeId(aTypeId)
	, myGameWrapper(aWrapper)
	, myName(std::string(aName ? aName : "").substr(0, locMaxNameLength))
{
	const PL_CAI_Type& type = *PrivType();
	const PL_CAI_UnitStatistics* statistics = myTypes->GetStatistics();
	myPrice = type.GetCost(myData->GetSetup().myRole);

	// The type and its squad members: fire power and strength.
	f32 firePower = 0.0f;
	auto add = [&](const PL_CAI_Type& aMember) {
		if (type.myHasShooterFlag)
			firePower += PL_CAI_CombatRatings::GetFirePowerRating(aMember, statistics);
		const f32 health = aMember.myUnitType ? f32(u32(aMember.myUnitType->GetHealth())) : 0.0f;
		myStrength += PL_CAI_CombatRatings::GetScaledDefence(aMember, health, statistics);
	};
	add(type);
	for (const std::string& memberName : type.mySquadMemberNames)
	{
		if (const PL_CAI_Type* member = myTypes->GetType(myTypes->GetTypeIdForString(memberName.c_str())))
			add(*member);
	}
	myBallisticFlag = type.myHasShooterFlag && type.myHasBallisticShooterFlag;
	myTargetingType = type.myTargetClass;
	for (s32 k = 0; k < PL_CAI_Type::NUM_TARGET_CLASSES; ++k)
		myCanEngageFlags[k] = type.myCanHitClassFlags[k];
	const f32 average = statistics && statistics->myMeanFirePower != 0.0f ? statistics->myMeanFirePower : 1.0f;
	myFirePower = firePower / average;

	for (s32 k = 0; k < PL_CAI_Type::NUM_TARGET_CLASSES; ++k)
		myProfile.myCanEngageFlags[k] = myCanEngageFlags[k];
	myProfile.myTargetingType = myTargetingType;
	myProfile.myStrength = myStrength;
	myProfile.myFirePower = myFirePower;
	myProfile.myPrice = myPrice;
	myProfile.myBallisticFlag = myBallisticFlag;
	myProfile.myRepairerFlag = type.myIsRepairerFlag;
	myProfile.myCapacity = type.myCapacity;
	myProfile.myAirDamage = locBestDamage(type, PL_CAI_Type::TARGET_AIR);
	myProfile.myGroundDamage = locBestDamage(type, PL_CAI_Type::TARGET_GROUND);
}

const PL_CAI_Type* PL_CAI_AgentManager::PrivType() const
{
	return myTypes->GetType(myTypeId);
}

void PL_CAI_AgentManager::Update()
{
	const f32 price = f32(PrivType()->GetCost(myGameWrapper ? myGameWrapper->GetOwnRole() : myData->GetSetup().myRole));
	mySpent = price;
	for (const PL_CAI_GameUnit* unit : myData->myOwnUnits)
	{
		if (unit && unit->myTypeId == myTypeId)
			mySpent += price;
	}
	for (s32 awaited : myData->myAwaitedUnitTypeIds)
	{
		if (awaited == myTypeId)
			mySpent += price;
	}
}

bool PL_CAI_AgentManager::CanAfford(s32 aBudget)
{
	if (aBudget < myPrice)
		return false;
	const PLCO_UnitType* unitType = PrivType()->myUnitType;
	if (!unitType)
		return true;
	const QC_GrowingArray<u32>& excluded = unitType->GetRoleBlackList();
	for (s32 i = 0; i < excluded.Count(); ++i)
	{
		if (excluded[i] == myData->GetSetup().myRole)
			return false;
	}
	return true;
}

f32 PL_CAI_AgentManager::GetCost()
{
	return f32(PrivType()->GetCost(myData->GetSetup().myRole));
}

bool PL_CAI_AgentManager::Act(s32 /*aBudget*/, s32 /*aPassThrough*/)
{
	if (s32(myData->myOwnUnits.size()) >= myData->myMaxNrOfUnits || !myGameWrapper)
		return false;
	if (myGameWrapper->AddToPayload(PrivType()))
	{
		myData->myAwaitedUnitTypeIds.push_back(myTypeId);
		Update();
		return true;
	}
	return FlushOrder();
}

bool PL_CAI_AgentManager::FlushOrder()
{
	if (!myGameWrapper || !myGameWrapper->IsPayloadReady())
		return false;
	const bool submittedFlag = myGameWrapper->SubmitPayload();
	myData->myAwaitedUnitTypeIds.clear();
	return submittedFlag;
}

f32 PL_CAI_AgentManager::GetFitness(const void* aRequest, f32 aMinimumCost)
{
	mySiblingMinCost = aMinimumCost;
	if (!aRequest)
		return 1.0f;
	// The tree hands the brain's request on; the opponent factor raises one
	// of its entries for the managers asked after this one.
	TroopRequest& request = *const_cast<TroopRequest*>(static_cast<const TroopRequest*>(aRequest));
	Money money;
	if (myGameWrapper)
	{
		money.myBudget = f32(myGameWrapper->GetBudget());
		money.myPayloadCost = f32(myGameWrapper->GetPayloadCost());
		money.myPayloadCount = myGameWrapper->GetPayloadCount();
	}
	money.myActionPoints = f32(myData->myCurrentAP);
	const f32 rating = RateRequest(myProfile, money, request, aMinimumCost, myName.c_str());
	if (money.Left() < 0.0f)
		return 0.0f;
	if (request.myHasPosition && !PrivCanReachPosition(request))
		return 0.0f;
	return rating;
}

f32 PL_CAI_AgentManager::RateRequest(const Profile& aProfile, const Money& aMoney, TroopRequest& aRequest, f32 aMinimumCost, const char* aName)
{
	const f32 mobility = aRequest.myNeededMobillity > 0.0f ? 2.0f : 1.0f;

	f32 opponent = 1.0f;
	f32* opponentDamage = aRequest.myOpponentDamageVsTargetingType;
	if (opponentDamage[0] > 0.0f || opponentDamage[1] > 0.0f || opponentDamage[2] > 0.0f)
	{
		const f32 sum = opponentDamage[0] + opponentDamage[1] + opponentDamage[2];
		// A type of no class (3) reads the unused fourth entry.
		f32& own = opponentDamage[std::clamp(aProfile.myTargetingType, 0, 3)];
		if (own < 0.1f)
			own = 0.1f;
		opponent = std::max(sum, 0.1f) / own;
	}

	f32 need = 0.0f;
	const f32* neededDamage = aRequest.myNeededDamageVsTargetingType;
	if (neededDamage[0] > 0.0f || neededDamage[1] > 0.0f || neededDamage[2] > 0.0f)
	{
		const f32 total = neededDamage[0] + neededDamage[1] + neededDamage[2];
		for (s32 k = 0; k < 3; ++k)
		{
			if (aProfile.myCanEngageFlags[k])
				need += 2.0f * neededDamage[k] / total;
		}
		if (need == 0.0f)
			need = locNoNeededClass;
	}
	else
		need = 0.33f * (aProfile.myCanEngageFlags[0] ? 1.0f : 0.0f) + 0.33f * (aProfile.myCanEngageFlags[1] ? 1.0f : 0.0f);

	s32 engaged = 0;
	for (bool flag : aProfile.myCanEngageFlags)
		engaged += flag ? 1 : 0;
	const f32 firePower = engaged == 1 ? aProfile.myFirePower * 0.8f : aProfile.myFirePower;

	f32 price = f32(aProfile.myPrice);
	if (aProfile.myPrice <= 0)
	{
		QC_LOG("Unit scripted with 0 cost: %s", aName);
		QC_ERROR("Unit scripted with 0 cost: %s", aName);
		price = 1.0f;
	}

	const f32 money = aMoney.Left();
	if (money < 0.0f)
		return 0.0f;
	f32 affordability = std::min(money / price / aRequest.myBudgetDivisor, 1.0f);
	const s32 stillWanted = aRequest.myWantedUnitCount - aMoney.myPayloadCount;
	if (aRequest.myWantedUnitCount > 0 && stillWanted > 1)
	{
		// The money must leave room for the other wanted units at the
		// cheapest sibling's price.
		if (price > money - f32(stillWanted - 1) * aMinimumCost)
			affordability *= locUnaffordable;
	}
	else if (price > money)
		affordability *= locUnaffordable;

	return mobility * opponent * need * aProfile.myStrength * firePower * affordability * PrivKindFactor(aProfile, aRequest);
}

f32 PL_CAI_AgentManager::PrivKindFactor(const Profile& aProfile, const TroopRequest& aRequest)
{
	const f32 air = aProfile.myAirDamage;
	const f32 ground = aProfile.myGroundDamage;
	f32 factor = 1.0f;
	if (aRequest.myArtilleryFlag == 1)
		factor *= aProfile.myBallisticFlag ? 2.0f : locUnsuited;
	if (aRequest.myRepairFlag == 1)
		factor *= aProfile.myRepairerFlag ? 2.0f : locUnsuited;
	if (aRequest.myAntiAirFlag == 1)
		factor *= aProfile.myCanEngageFlags[PL_CAI_Type::TARGET_AIR] ? (air > 1.2f * ground ? 4.0f : 1.0f) : locUnsuited;
	if (aRequest.myGroundAttackFlag == 1)
	{
		const bool flyingAttackerFlag = aProfile.myTargetingType == PL_CAI_Type::TARGET_AIR && aProfile.myCanEngageFlags[PL_CAI_Type::TARGET_GROUND];
		factor *= flyingAttackerFlag ? (ground > 1.2f * air ? 4.0f : 1.0f) : locUnsuited;
	}
	if (aRequest.myTransportFlag == 1)
		factor *= aProfile.myCapacity > 0 ? 2.0f : locNoTransport;
	return factor;
}

bool PL_CAI_AgentManager::PrivCanReachPosition(const TroopRequest& aRequest) const
{
	const s32 pathType = PrivType()->myMovementClass;
	if (aRequest.myFlagFromCommander)
	{
		QC_LOG("Special case: should only arise on Seattle3 if bridge is blown");
		return pathType == PL_CAI_Type::MOVEMENT_AMPHIBIOUS || pathType == PL_CAI_Type::MOVEMENT_OTHER;
	}

	const f32 x = aRequest.myPosition[0];
	const f32 z = aRequest.myPosition[2];
	const PL_CAI_Zone* location = myData->GetVictoryLocationClosestToPosition(x, z);
	const f32 referenceX = location ? location->myPosition.x : -10.0f;
	const f32 referenceZ = location ? location->myPosition.z : 10.0f;

	// The side's reachable terrain ids for the type's path type (none for
	// a team that is neither of the match's two).
	const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	const s32 side = bots && myGameWrapper ? bots->GetTeamIndex(myGameWrapper->GetOwnTeam()) : 2;
	static const QC_GrowingArray<s16> ourNone;
	const QC_GrowingArray<s16>& reachable = side < 2 && pathType >= 0 && pathType < 4 ? bots->GetDeploymentRegions(side, pathType) : ourNone;

	if (std::hypot(referenceX - x, referenceZ - z) <= locSameSpot)
	{
		if (!location)
			return true;
		// Every perimeter point needs one of its cells of the type's layer
		// among the reachable ids.
		for (const PL_CAI_PerimeterPoint& point : location->myPerimeterPoints)
		{
			const std::vector<s32>& cells = point.myLayerCells[pathType];
			if (std::none_of(cells.begin(), cells.end(), [&reachable](s32 anId) { return locContains(reachable, anId); }))
				return false;
		}
		return true;
	}
	s32 terrainId = 1;
	if (pathType != PL_CAI_Type::MOVEMENT_OTHER)
	{
		const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
		terrainId = terrain ? terrain->GetTerrainValue(pathType, QC_Vector3f(x, 0.0f, z)) : 0;
	}
	return locContains(reachable, terrainId);
}
