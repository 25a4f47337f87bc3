/*
 * Delegates a platoon's mission to one owned inner state, which is swapped whenever the mission's
 * target classifies differently than at the last ExecuteState. Create starts with an idle inner
 * state and kind INNER_NONE; ExecuteState then classifies the target, replaces the inner state if
 * the kind changed, and runs it. UpdateState and IsPositionInArea forward to the inner state and
 * have fallback answers when there is none. The kind of the previous pass feeds back into
 * ClassifyTarget, so it is stored last and is part of the saved record.
 */
#include "PL_CAI_Platoon_State_Hold_Area_Wrapper.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_Platoon_State_Break_Area.h"
#include "PL_CAI_Platoon_State_Capture_Area.h"
#include "PL_CAI_Platoon_State_Defend_Area.h"
#include "PL_CAI_Platoon_State_Hold_Area.h"
#include "PL_CAI_Platoon_State_Idle.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Zone.h"

#include <algorithm>

namespace Unit = PL_CAI_PlatoonUnit;

PL_CAI_Platoon_State_Hold_Area_Wrapper* PL_CAI_Platoon_State_Hold_Area_Wrapper::Create(PL_CAI_Platoon* aPlatoon,
	PL_CAI_CommanderAI_Data* aCommanderData, PL_CAI_GameWrapper* aGameWrapper)
{
	PL_CAI_Platoon_State_Hold_Area_Wrapper* state =
		PL_CAI_CreateMissionState<PL_CAI_Platoon_State_Hold_Area_Wrapper>(aPlatoon, aCommanderData, aGameWrapper);
	if (!state)
		return nullptr;
	// INNER_NONE is a kind ClassifyTarget never returns, so the first ExecuteState replaces this
	// idle state. The mission's state kind is written only after this succeeds, so a failed Create
	// leaves that field as it was here.
	if (!state->PrivMakeInnerState(INNER_NONE))
	{
		delete state;
		return nullptr;
	}
	aPlatoon->myMission.mySubMissionType = PL_CAI_Platoon::ourHoldWrapperStateKind;
	return state;
}

PL_CAI_Platoon_State_Hold_Area_Wrapper::~PL_CAI_Platoon_State_Hold_Area_Wrapper() = default;

s32 PL_CAI_Platoon_State_Hold_Area_Wrapper::GetMissionStateKind(s32 anInnerKind)
{
	switch (anInnerKind)
	{
	case INNER_CAPTURE:
		return 2;
	case INNER_BREAK:
		return 3;
	case INNER_DEFEND:
		return 4;
	default:
		return PL_CAI_Platoon::ourHoldWrapperStateKind;
	}
}

s32 PL_CAI_Platoon_State_Hold_Area_Wrapper::UpdateState()
{
	// The inner state is null after a failed PrivMakeInnerState or a record that holds none.
	if (!myInnerState)
		return SUBSTATE_NOTHING;
	myInnerState->myPreviousSubState = myInnerState->myCurrentSubState;
	myInnerState->myCurrentSubState = myInnerState->UpdateState();
	return myInnerState->myCurrentSubState;
}

bool PL_CAI_Platoon_State_Hold_Area_Wrapper::IsPositionInArea(f32 anX, f32 aZ)
{
	return !myInnerState || myInnerState->IsPositionInArea(anX, aZ);
}

s32 PL_CAI_Platoon_State_Hold_Area_Wrapper::ClassifyTarget(PL_CAI_Zone*& aZone) const
{
	aZone = nullptr;
	if (!myCommanderData)
		return INNER_HOLD;
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const PL_CAI_Mission& mission = myPlatoon->myMission;
	s32 kind = INNER_HOLD;
	if (mission.myTargetType != PL_CAI_Platoon::TARGET_POSITION)
	{
		// The lookups run in the order own, enemy, neutral, and the first hit wins. When all three
		// miss, aZone holds the null of the last one and the kind stays INNER_HOLD.
		if ((aZone = Unit::FindOwnZone(data, mission.myTargetId)))
			kind = INNER_DEFEND;
		else if ((aZone = Unit::FindEnemyZone(data, mission.myTargetId)))
			kind = INNER_BREAK;
		else if ((aZone = Unit::FindNeutralZone(data, mission.myTargetId)))
			kind = INNER_CAPTURE;
	}
	// myInnerKind is still the kind of the previous pass here. Example: it is 3 (defend), the zone
	// now classifies as 1 (capture), and one perimeter point belongs to the own team, so the
	// result is 3 again and the running defend state is kept. Once the kind has become capture,
	// this rule no longer applies.
	if (aZone && data.myParameters.myAIScriptStance == 0 && myInnerKind == INNER_DEFEND && kind == INNER_CAPTURE)
	{
		// A zone just lost keeps its defenders while the team still holds
		// a sub-area of it.
		// Owner team 0 is nobody's.
		const s32 ownTeam = myGameWrapper && myGameWrapper->GetPlayer() ? myGameWrapper->GetOwnTeam() : 0;
		const bool holdingFlag = std::any_of(aZone->myPerimeterPoints.begin(), aZone->myPerimeterPoints.end(),
			[ownTeam](const PL_CAI_PerimeterPoint& anArea) { return anArea.myOwnerTeam != 0 && anArea.myOwnerTeam == ownTeam; });
		if (holdingFlag)
			kind = INNER_DEFEND;
	}
	return kind;
}

bool PL_CAI_Platoon_State_Hold_Area_Wrapper::ExecuteState()
{
	if (myFirstUpdateFlag)
	{
		myFirstUpdateFlag = false;
		// After a load the units keep the orders they were saved with.
		if (!TakeOrdersLoadedMark())
		{
			for (PL_CAI_GameUnit* unit : myPlatoon->myUnits)
			{
				if (unit)
					Unit::Idle(*unit);
			}
		}
	}
	PL_CAI_Zone* zone = nullptr;
	const s32 kind = ClassifyTarget(zone);
	if (zone && myCommanderData && myCommanderData->myParameters.myAIScriptStance == 0)
		myPlatoon->myMission.mySubMissionType = GetMissionStateKind(kind);
	if (kind != myInnerKind)
		PrivReplaceInnerState(kind);
	if (myInnerState)
		(void)myInnerState->ExecuteState();
	// Stored only now, because ClassifyTarget and the comparison above need the previous kind.
	myInnerKind = kind;
	return true;
}

bool PL_CAI_Platoon_State_Hold_Area_Wrapper::PrivMakeInnerState(s32 anInnerKind)
{
	// The old inner state is destroyed before the new one is created, so the two never exist
	// together, and a failure leaves the wrapper without one.
	myInnerState.reset();
	PL_CAI_Platoon_State* inner = nullptr;
	switch (anInnerKind)
	{
	case INNER_NONE:
		inner = PL_CAI_Platoon_State_Idle::Create(myPlatoon, myCommanderData, myGameWrapper);
		break;
	case INNER_CAPTURE:
		inner = PL_CAI_Platoon_State_Capture_Area::Create(myPlatoon, myCommanderData, myGameWrapper);
		break;
	case INNER_BREAK:
		inner = PL_CAI_Platoon_State_Break_Area::Create(myPlatoon, myCommanderData, myGameWrapper);
		break;
	case INNER_DEFEND:
		inner = PL_CAI_Platoon_State_Defend_Area::Create(myPlatoon, myCommanderData, myGameWrapper);
		break;
	default:
		inner = PL_CAI_Platoon_State_Hold_Area::Create(myPlatoon, myCommanderData, myGameWrapper);
		break;
	}
	myInnerState.reset(inner);
	if (!myInnerState)
		return false;
	myInnerState->myPositionMap = myPositionMap;
	return true;
}

void PL_CAI_Platoon_State_Hold_Area_Wrapper::PrivReplaceInnerState(s32 anInnerKind)
{
	if (!PrivMakeInnerState(anInnerKind))
		return;
	// A fresh state gets its sub-state here, since ExecuteState runs it right after the swap.
	myInnerState->myPreviousSubState = myInnerState->myCurrentSubState;
	myInnerState->myCurrentSubState = myInnerState->UpdateState();
}

void PL_CAI_Platoon_State_Hold_Area_Wrapper::WriteOwnRecordWords(std::vector<u32>& someWords) const
{
	someWords.push_back(u32(myInnerKind));
	someWords.push_back(myFirstUpdateFlag ? 1u : 0u);
	someWords.push_back(myInnerState ? 1u : 0u);
	if (myInnerState)
		myInnerState->WriteRecordWords(someWords);
}

bool PL_CAI_Platoon_State_Hold_Area_Wrapper::ReadOwnRecordWords(const u32*& aWord, const u32* anEnd)
{
	// All three header words are checked before anything is changed. The unsigned comparison also
	// rejects a negative kind: -1 reads as 0xFFFFFFFF, above 4.
	if (anEnd - aWord < 3 || aWord[0] > u32(INNER_HOLD) || aWord[1] > 1u || aWord[2] > 1u)
		return false;
	myInnerKind = s32(aWord[0]);
	myFirstUpdateFlag = aWord[1] != 0;
	const bool innerFlag = aWord[2] != 0;
	aWord += 3;
	if (!innerFlag)
	{
		myInnerState.reset();
		return true;
	}
	// The inner state has to exist before it can read its own words, which follow the header.
	// Example: 3, 0, 1 makes a defend state past its first update; if the target still classifies
	// as 3, the next ExecuteState keeps this loaded state.
	return PrivMakeInnerState(myInnerKind) && myInnerState->ReadRecordWords(aWord, anEnd);
}
