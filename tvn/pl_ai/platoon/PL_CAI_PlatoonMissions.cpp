// Taking, bidding for, switching and finishing missions: the platoon's side
// of the brain's mission posts.
#include "PL_CAI_Platoon.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Platoon_State_Idle.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// The ids of an enemy-group target that can name units.
	std::vector<u16> locTargetIds(const PL_CAI_Mission& aMission)
	{
		// The stored count is clamped to the array, and ids are range-checked before they are
		// narrowed: an unused -1 would otherwise turn into unit 65535.
		std::vector<u16> ids;
		const s32 count = std::clamp(aMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count; ++i)
		{
			if (aMission.myTargetUnitIds[i] >= 0 && aMission.myTargetUnitIds[i] < PL_CAI_Platoon::MAX_UNIT_ID)
				ids.push_back(u16(aMission.myTargetUnitIds[i]));
		}
		return ids;
	}
}

// Stores the mission before assessing the situation, so the assessment can see the new one. The
// ratios are zeroed last and start at 0 whatever the assessment did. No state is built here:
// UpdateMissionState does that when it sees a mission id other than the one its state was built
// for.
void PL_CAI_Platoon::SetMission(const PL_CAI_Mission& aMission)
{
	myMissionId = aMission.myMissionId;
	myMission = aMission;
	AssesSituation();
	for (f32& ratio : myClassStrengthRatios)
		ratio = 0.0f;
}

// Drops the mission and hands back the reserved units. Unlike MissionFinished it posts no
// withdrawal and does not make the platoon idle, and a second call does nothing.
void PL_CAI_Platoon::ClearMission()
{
	if (myMissionId == NO_MISSION)
		return;
	// Releasing a unit can shrink myUnits during the walk. Going from the end avoids skipping
	// units, and the index is tested again in case more than one has gone.
	for (size_t i = myUnits.size(); i-- > 0;)
	{
		if (i < myUnits.size() && Unit::IsReserved(*myUnits[i]))
			ReleaseUnit(Unit::Id(*myUnits[i]));
	}
	myMissionId = NO_MISSION;
	PrivDropLoadedState();
	if (myGameWrapper)
		myGameWrapper->ShowMessage(myId, "No Mission", 0);
}

// Ends the mission from the platoon's side: the withdrawal is posted, then the platoon goes idle.
// The id comes from myMission, which keeps its contents after myMissionId is cleared.
void PL_CAI_Platoon::MissionFinished()
{
	if (myMissionPosts)
	{
		MissionPost post(MissionPost::KEY_WITHDRAWN_MISSION);
		post.myWithdrawal.myMissionId = myMission.myMissionId;
		post.myWithdrawal.myPlatoonId = myId;
		(void)myMissionPosts->Post(post);
	}
	myMissionId = NO_MISSION;
	PrivDropLoadedState();
	PrivBecomeIdle();
	if (myGameWrapper)
		myGameWrapper->ShowMessage(myId, "Mission Finished", 0);
}

void PL_CAI_Platoon::PrivDropLoadedState()
{
	// A loaded state record no state took belongs to the mission that just
	// ended: no later state may read it, nor a save keep it.
	myLoadedStateRecord.clear();
	myLoadedStateMissionId = NO_MISSION;
}

// Tells whether the target still exists in the form the mission type needs. BidForMissions asks
// this before the costlier evaluation. Types not listed, such as escort and the support missions,
// give false, so the platoon does not bid for them here.
bool PL_CAI_Platoon::IsMissionTargetValid(const PL_CAI_Mission& aMission) const
{
	const s32 kind = aMission.myTargetType;
	switch (aMission.myMissionType)
	{
	case MISSION_ATTACK:
		if (kind == TARGET_ZONE)
			return Unit::FindNeutralZone(*myCommanderData, aMission.myTargetId) != nullptr;
		if (kind == TARGET_POSITION)
			return true;
		if (kind == TARGET_ENEMY_GROUP)
		{
			// The group is found through the unit ids the mission lists, so a mission without
			// usable ids is invalid, as is one whose units belong to no known group.
			const std::vector<u16> ids = locTargetIds(aMission);
			return !ids.empty() && myCommanderData->FindEnemyGroupTouchingUnits(ids) != nullptr;
		}
		return false;
	case MISSION_CAPTURE:
		return kind == TARGET_POSITION || (kind == TARGET_ZONE && Unit::FindNeutralZone(*myCommanderData, aMission.myTargetId));
	case MISSION_BREAK:
		return kind == TARGET_POSITION || (kind == TARGET_ZONE && Unit::FindEnemyZone(*myCommanderData, aMission.myTargetId));
	case MISSION_DEFEND:
		if (kind == TARGET_ZONE)
			return Unit::FindOwnZone(*myCommanderData, aMission.myTargetId) != nullptr;
		// A bare position is not enough to defend: the objective named by the mission must also
		// exist.
		return kind == TARGET_POSITION && Unit::HasObjective(*myCommanderData, aMission.myObjectiveName);
	case MISSION_5:
		return true;
	case MISSION_OBJECTIVE:
		return Unit::HasObjective(*myCommanderData, aMission.myObjectiveName);
	default:
		return false;
	}
}

// Evaluates the offered missions and posts one bid, for the best of them. Returns false when there
// are no posts to read, nothing scores 0 or more, or the post fails. Bidding does not take the
// mission; the platoon's current one is left as it is.
bool PL_CAI_Platoon::BidForMissions()
{
	const PL_CAI_PostList* offered = myMissionPosts ? myMissionPosts->FindList(MissionPost::KEY_OFFERED_MISSION) : nullptr;
	if (!offered)
		return false;
	PL_CAI_MissionEvaluation best = PL_CAI_MissionEvaluation();
	// Starting at -1 keeps out refused missions, which score -1 or less. A best score between -1
	// and 0 is dropped after the loop, while exactly 0 still bids.
	best.myMissionValue = -1.0f;
	for (const MissionPost& post : offered->myPosts)
	{
		if (!IsMissionTargetValid(post.myMission))
			continue;
		const PL_CAI_MissionEvaluation evaluation = EvaluateMission(post.myMission);
		// Strictly greater: of equal bids the first offered stays.
		if (evaluation.myMissionValue > best.myMissionValue)
			best = evaluation;
	}
	if (!(best.myMissionValue >= 0.0f))
		return false;
	MissionPost bid(MissionPost::KEY_PLATOON_ANALYSIS);
	bid.myTroopRequest.myAnalysis = best;
	bid.myTroopRequest.myPlatoonId = myId;
	return myMissionPosts->Post(bid);
}

// Checks that the current mission still stands and keeps the matching state object. The switch
// only picks a maker, or sets keepFlag; with neither, the mission is finished. The state is built
// when the mission differs from the one it was made for, so repeated calls with the same mission
// leave a running state alone.
void PL_CAI_Platoon::UpdateMissionState()
{
	const s32 type = myMission.myMissionType;
	const s32 kind = myMission.myTargetType;
	const s32 zoneId = myMission.myTargetId;
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	if (data.GetSetup().mySinglePlayerFlag && kind == TARGET_ZONE && !Unit::FindZone(data, zoneId))
	{
		MissionFinished();
		return;
	}
	// When no assigned post has this mission's id, the platoon's own copy is used. A group that is
	// found but has no units left counts as gone.
	const auto groupAlive = [this]() {
		// The assigned copy of the mission names the group.
		PL_CAI_Mission mission = myMission;
		if (const PL_CAI_PostList* assigned = myMissionPosts ? myMissionPosts->FindList(MissionPost::KEY_ASSIGNED_MISSION) : nullptr)
		{
			for (const MissionPost& post : assigned->myPosts)
			{
				if (post.myMission.myMissionId == myMission.myMissionId)
				{
					mission = post.myMission;
					break;
				}
			}
		}
		const std::vector<u16> ids = locTargetIds(mission);
		PL_CAI_EnemyGroup* group = ids.empty() ? nullptr : myCommanderData->FindEnemyGroupTouchingUnits(ids);
		return group && !group->GetUnits().empty();
	};
	// A mission whose id is in the checked list no longer stands; the healing and fire support
	// cases end by this.
	const auto notCancelled = [&data, this]() {
		return std::find(data.myCheckedMissionIds.begin(), data.myCheckedMissionIds.end(), myMission.myMissionId) == data.myCheckedMissionIds.end();
	};
	const bool anyZoneFlag = kind == TARGET_ZONE && Unit::FindZone(data, zoneId);
	// An escort, anti-air or backup mission on a zone stands while what
	// asked for it does: a mission answering a strategic-map order while
	// that order is listed, any other while a bot of the platoon's team
	// posts the status of a mission on the zone (the brain posts each
	// platoon's status before handing it the mission).
	const auto requestStands = [&data, zoneId, this]() {
		if (myMission.myOrderId >= 0)
			return data.FindOrder(myMission.myOrderId) != nullptr;
		const PL_AIPlayerContainer* container = PL_AIPlayerContainer::ourInstance;
		return container && myGameWrapper && myGameWrapper->GetPlayer() && container->HasZoneStatusPost(myGameWrapper->GetOwnTeam(), zoneId);
	};
	const bool roleThreeFlag = data.GetAIRoleType() == 3;
	PL_CAI_CommanderAI_Data* commander = myCommanderData;
	PL_CAI_GameWrapper* wrapper = myGameWrapper;

	using Maker = PL_CAI_Platoon_State* (*)(PL_CAI_Platoon*, PL_CAI_CommanderAI_Data*, PL_CAI_GameWrapper*);
	Maker maker = nullptr;
	bool keepFlag = false;
	bool activateFlag = false;
	// The tag carries the state's type without creating a state. The inner lambda captures
	// nothing, so it converts to the plain function pointer, and construction waits until the old
	// state is gone.
	const auto make = [](auto aTag) -> Maker {
		using T = typename decltype(aTag)::type;
		return [](PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aData, PL_CAI_GameWrapper* aWrapper) -> PL_CAI_Platoon_State* {
			return PL_CAI_CreateMissionState<T>(aPlatoon, aData, aWrapper);
		};
	};
	switch (type)
	{
	case MISSION_ATTACK:
	case MISSION_BACKUP:
		if (kind == TARGET_ZONE && type == MISSION_ATTACK && Unit::FindNeutralZone(data, zoneId))
			maker = make(std::type_identity<PL_CAI_Platoon_State_Attack_Area>());
		else if (kind == TARGET_ZONE && type == MISSION_BACKUP && anyZoneFlag && requestStands())
			maker = make(std::type_identity<PL_CAI_Platoon_State_Area_Backup>());
		else if (kind == TARGET_ENEMY_GROUP && groupAlive())
			maker = roleThreeFlag ? make(std::type_identity<PL_CAI_Platoon_State_Air_Escort>()) : make(std::type_identity<PL_CAI_Platoon_State_Attack_Area>());
		break;
	case MISSION_CAPTURE:
		if (kind == TARGET_ZONE && Unit::FindNeutralZone(data, zoneId))
			maker = make(std::type_identity<PL_CAI_Platoon_State_Capture_Area>());
		break;
	case MISSION_BREAK:
		if (kind == TARGET_ZONE && Unit::FindEnemyZone(data, zoneId))
			maker = make(std::type_identity<PL_CAI_Platoon_State_Break_Area>());
		break;
	case MISSION_DEFEND:
		if (kind == TARGET_ZONE && Unit::FindOwnZone(data, zoneId))
		{
			maker = make(std::type_identity<PL_CAI_Platoon_State_Defend_Area>());
			// Applied further down where the state is built, so a defence wakes the platoon once
			// and not on each update.
			activateFlag = true;
		}
		break;
	case MISSION_AIR_ESCORT:
		if (anyZoneFlag && requestStands())
			maker = make(std::type_identity<PL_CAI_Platoon_State_Air_Escort>());
		break;
	case MISSION_HEALING_SUPPORT:
		if (kind == TARGET_ZONE && notCancelled())
			maker = make(std::type_identity<PL_CAI_Platoon_State_Healing_Support>());
		break;
	case MISSION_FIRE_SUPPORT:
		if (kind == TARGET_POSITION && notCancelled())
			maker = make(std::type_identity<PL_CAI_Platoon_State_Fire_Support>());
		break;
	case MISSION_ANTI_AIR_SUPPORT:
		if (kind == TARGET_POSITION || (anyZoneFlag && requestStands()))
			maker = make(std::type_identity<PL_CAI_Platoon_State_AA_Support>());
		break;
	case MISSION_ATTACK_POSITION:
		if (kind == TARGET_POSITION)
		{
			// An unbound radius keeps the mission going without enemies. Otherwise it lasts while
			// a visible enemy is less than 100 away in the ground plane; at exactly 100 it ends.
			// The second element of myTargetPosition is the z coordinate.
			bool nearFlag = myMission.myTargetRadius == ourUnboundRadius;
			for (const PL_CAI_GameUnit* enemy : data.myVisibleEnemies)
			{
				const QC_Vector3f p = Unit::Position(*enemy);
				const f32 dx = p.x - myMission.myTargetPosition[0];
				const f32 dz = p.z - myMission.myTargetPosition[1];
				nearFlag = nearFlag || std::sqrt(dx * dx + dz * dz) < 100.0f;
			}
			if (nearFlag)
				maker = make(std::type_identity<PL_CAI_Platoon_State_Attack_Area>());
		}
		break;
	case MISSION_HOLD_AREA:
		if (kind == TARGET_POSITION || (kind == TARGET_ZONE && (anyZoneFlag || data.GetSetup().mySinglePlayerFlag)))
		{
			// This state is made by its wrapper's own Create and not by the shared template, so it
			// needs a lambda of its own.
			maker = [](PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aData, PL_CAI_GameWrapper* aWrapper) -> PL_CAI_Platoon_State* {
				return PL_CAI_Platoon_State_Hold_Area_Wrapper::Create(aPlatoon, aData, aWrapper);
			};
		}
		break;
	case MISSION_HOLD_AREA_SP:
	case MISSION_HOLD_AREA_SP_LINE:
		if (kind == TARGET_REQUEST_AREAS)
			maker = make(std::type_identity<PL_CAI_Platoon_State_Hold_Area_SP>());
		break;
	case MISSION_OBJECTIVE:
		// An objective mission has no state class here: while the objective exists the mission
		// goes on with whatever state the platoon already has.
		keepFlag = Unit::HasObjective(data, myMission.myObjectiveName);
		break;
	default:
		break;
	}
	// This one test ends a mission for a lost target, a withdrawn request or a type without a
	// case, so a new case must set maker or keepFlag to stay alive.
	if (!maker && !keepFlag)
	{
		MissionFinished();
		return;
	}
	// A load's record of the state built for this mission stands for that
	// state: it is built anew to take the record.
	const bool loadedStateFlag = !myLoadedStateRecord.empty() && myLoadedStateMissionId == myMission.myMissionId;
	if (maker && (myStateMissionId != myMission.myMissionId || loadedStateFlag))
	{
		// The old state is destroyed before the maker runs. With a single reset the new state
		// would be constructed while the old one still existed, and both would act on the same
		// platoon.
		myState.reset();
		myState.reset(maker(this, commander, wrapper));
		// A loaded match goes on with the state the saved one had.
		if (myState && !myLoadedStateRecord.empty() && myLoadedStateMissionId == myMission.myMissionId)
			(void)myState->ReadRecord(myLoadedStateRecord);
		else if (!myLoadedStateRecord.empty())
			QC_LOG("PL_CAI_Platoon::UpdateMissionState(): platoon %d drops the loaded state of mission %d: its state is built for mission %d", myId,
				myLoadedStateMissionId, myMission.myMissionId);
		// The record is used once. If it stayed, loadedStateFlag would hold on the next update too
		// and the state would be rebuilt each time.
		myLoadedStateRecord.clear();
		myLoadedStateMissionId = NO_MISSION;
		if (activateFlag)
			myActiveFlag = true;
	}
	// Recorded even if the maker returned no state, so the same mission is not tried again on the
	// next update.
	myStateMissionId = myMission.myMissionId;
}
