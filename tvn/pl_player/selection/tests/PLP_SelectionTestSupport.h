// The unit selection's tests over the harbor's unit types: squads of the
// local player (and of another player) made in the test's unit table, a
// selection over them with a clock the test sets, and a game that records
// every command with the units and values that matter to the selection.
#pragma once

#include "PLCO_RecordingGame.h"
#include "PLP_UnitHarborTestSupport.h"
#include "PLP_UnitSelection.h"

#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

// The commands by name, with the unit (and the target or value) they carry
// for those the selection's orders are told apart by.
class PLP_SelectionRecordingGame : public PLCO_RecordingGame
{
public:
	using PLCO_RecordingGame::PLCO_RecordingGame;

	bool PlayerAction(PLCO_IPlayer* aPlayer, u32 anActionIndex) override
	{
		(void)PLCO_RecordingGame::PlayerAction(aPlayer, anActionIndex);
		myActions.push_back(anActionIndex);
		return myResult;
	}
	bool UseSpecialAbility(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 anAbility, f32 anX, f32 aY, f32 aZ, f32 anOption0, f32 anOption1,
		u32 someOptions) override
	{
		(void)PLCO_RecordingGame::UseSpecialAbility(aPlayer, aUnitId, anAbility, anX, aY, aZ, anOption0, anOption1, someOptions);
		myPairs.push_back({ aUnitId, 0 });
		return myResult;
	}
	bool RepairerRepair(PLCO_IPlayer* aPlayer, u16 aUnitId, u16 aTargetUnitId, bool aQueuedFlag) override
	{
		(void)PLCO_RecordingGame::RepairerRepair(aPlayer, aUnitId, aTargetUnitId, aQueuedFlag);
		myPairs.push_back({ aUnitId, aTargetUnitId });
		return myResult;
	}
	bool SetPatrolRoute(PLCO_IPlayer* aPlayer, u16 aUnitId, u32 aCount, const f32* somePoints, f32 aValue, f32 aSpeed, u32 someFlags) override
	{
		(void)PLCO_RecordingGame::SetPatrolRoute(aPlayer, aUnitId, aCount, somePoints, aValue, aSpeed, someFlags);
		myPairs.push_back({ aUnitId, u16(aCount) });
		return myResult;
	}
	bool MoveFormationToPosition(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const f32* someHeadings, const f32* someTargets,
		f32 aSpeed, u32 someFlags) override
	{
		(void)PLCO_RecordingGame::MoveFormationToPosition(aPlayer, aCount, someUnitIds, someHeadings, someTargets, aSpeed, someFlags);
		myMoves.emplace_back(someUnitIds, someUnitIds + aCount);
		myMoveFlags.push_back(someFlags);
		return myResult;
	}
	void Forget()
	{
		myCalls.clear();
		myActions.clear();
		myPairs.clear();
		myMoves.clear();
		myMoveFlags.clear();
	}

	std::vector<u32> myActions;
	std::vector<std::pair<u16, u16>> myPairs;
	std::vector<std::vector<u16>> myMoves;
	std::vector<u32> myMoveFlags;
};

// An observer that counts the changes it hears of and answers as told.
class PLP_CountingObserver : public PLP_UnitSelection::Observer
{
public:
	explicit PLP_CountingObserver(bool anAnswer = true)
		: myAnswer(anAnswer)
	{
	}
	bool OnSelectionChanged() override
	{
		++myCalls;
		return myAnswer;
	}
	bool myAnswer;
	s32 myCalls = 0;
};

class PLP_SelectionTest : public PLP_UnitHarborTest
{
protected:
	void SetUp() override
	{
		PLP_UnitHarborTest::SetUp();
		if (HasFatalFailure())
			return;
		mySelection = std::make_unique<PLP_UnitSelection>(MakeContext());
	}
	void TearDown() override
	{
		mySelection.reset();
		PLP_UnitHarborTest::TearDown();
	}

	PLP_UnitSelection::Context MakeContext()
	{
		PLP_UnitSelection::Context context;
		context.mySquads = &mySquads;
		context.myGame = &myGame;
		context.myLocalPlayer = myOwner;
		context.mySquadSelectedFlag = &mySquadSelectedFlag;
		context.myClock = [this]() { return myNow; };
		context.myGroundHeight = [](f32, f32) { return 0.0f; };
		context.myAssignedOwner = [this](u32 aKey) {
			const auto entry = myAssignedUnits.find(aKey);
			return entry == myAssignedUnits.end() ? nullptr : entry->second;
		};
		return context;
	}

	// A squad of aCount units of the type standing in a row along x from
	// (anX, aZ), 1 apart, in the next free slots; owned by the local player
	// unless anOwner is given.
	PLP_PredefinedSquad* Squad(s32 aSquadId, const char* aType, f32 anX, f32 aZ = 200.0f, s32 aCount = 1,
		const PLCO_PlayerInfo* anOwner = nullptr)
	{
		for (s32 i = 0; i < aCount; ++i)
		{
			PLP_Unit* unit = Make(myNextUnit++, aType, QC_Vector3f(anX + f32(i), 0.0f, aZ), 0.0f, aSquadId, anOwner);
			EXPECT_NE(unit, nullptr) << aType;
		}
		return mySquads.GetSquad(aSquadId);
	}
	PLP_UnitSelection::SquadSet& Current() { return mySelection->GetCurrentSelection(); }
	std::vector<s32> Ids(const QC_GrowingArray<s32>& someIds) const { return std::vector<s32>(someIds.begin(), someIds.end()); }
	std::vector<s32> Selected() { return Ids(Current().mySquads); }
	void Select(std::initializer_list<s32> someIds)
	{
		for (s32 id : someIds)
			mySelection->SelectSquad(mySquads.GetSquad(id), true, false);
	}

	PLP_SelectionRecordingGame myGame{ false };
	f32 myNow = 1.0f;
	bool mySquadSelectedFlag = false;
	u16 myNextUnit = 1;
	std::unique_ptr<PLP_UnitSelection> mySelection;
	// The player object's table of assigned units, as the game filled it.
	std::unordered_map<u32, const PLCO_PlayerInfo*> myAssignedUnits;
};
