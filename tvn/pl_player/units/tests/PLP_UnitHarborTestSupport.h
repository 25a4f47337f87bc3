// The client units' tests over the harbor's own unit types and object
// states: the harbor's match is built as the game builds one (its unit
// types, its states, its data directory), without players; the tests make a
// client unit table of their own (with its relation store and squads, and
// the infantry's animation table the view loads from the game data) and
// units of the harbor's types in it. The frame clock is the test's.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_Mover.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_MapDrawer.h"
#include "PLP_SpringManager.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitRelations.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_InfantryAnimations.h"
#include "QI_Time.h"
#include "TVNP_AnimationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PLP_UnitHarborTest : public PLP_HarborMatchTest
{
protected:
	void SetUp() override
	{
		PLP_HarborMatchTest::SetUp();
		if (HasFatalFailure())
			return;
		ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
		QI_Time::ourElapsedTime = 0.1f;
		myOwner = myBuilder->GetMission().GetPlayerTable().GetPlayer(0);
		myOther = myBuilder->GetMission().GetPlayerTable().GetPlayer(1);
		myTable = std::make_unique<PLP_UnitContainer>(myRelations, mySquads, myOwner);
		UseAnimationTable(Ice::GetMemberValue(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myUnitAnimationTablesFile", Ice::FAIL_SILENT));
		// The spring suspension on the map's ground, as the view makes it.
		ASSERT_TRUE(PLP_SpringManager::Create([](f32 anX, f32 aZ, f32) { return PLP_MapDrawer::GetGroundHeight(anX, aZ); }));
		PLP_Mover::ourRemoteGameFlag = false;
	}
	void TearDown() override
	{
		myTable.reset();
		myAnimationSets.DeleteAll();
		mySquadsOwned.reset();
		PLP_SpringManager::Destroy();
		PLP_Mover::ourRemoteGameFlag = false;
		PLP_Unit::ourGroundMap = nullptr;
		PLP_Unit::ourFailVisualRepFlag = false;
		PLP_HarborMatchTest::TearDown();
	}

	// The infantry made from now on plays the "AnimationTable" of aFile.
	void UseAnimationTable(const char* aFile)
	{
		myAnimationSets.DeleteAll();
		(void)myAnimationSets.Init(1, 1);
		ASSERT_TRUE(TVNP_AnimationManager::Init(myAnimationSets, aFile)) << myLog.Joined();
		myAnimations.SetSet(TVNP_AnimationManager::FindAnimationTable(myAnimationSets));
		ASSERT_NE(myAnimations.GetSet(), nullptr);
		myTable->SetAnimationTable(&myAnimations);
	}
	PLCO_UnitType* Type(const char* aName) const
	{
		PLCO_UnitType* type = myBuilder->GetUnitTypes()->GetUnitTypeByName(aName);
		EXPECT_NE(type, nullptr) << aName;
		return type;
	}
	// A unit of the named type in slot anId; owned by the local player
	// unless anOwner is given.
	PLP_Unit* Make(u16 anId, const char* aTypeName, const QC_Vector3f& aPosition, f32 aHeading = 0.0f, s32 aSquadId = 0,
		const PLCO_PlayerInfo* anOwner = nullptr, s32 aSpawnSource = 0)
	{
		PLP_UnitContainer::CreateInfo info;
		info.myId = anId;
		info.myOwner = anOwner ? anOwner : myOwner;
		info.myTeam = 1;
		info.myType = Type(aTypeName);
		info.myPosition = aPosition;
		info.myHeading = aHeading;
		info.myHealth = info.myType ? info.myType->GetHealth() : 0;
		info.mySquadId = aSquadId;
		info.mySpawnSource = aSpawnSource;
		PLP_Unit* unit = myTable->CreateUnit(info);
		if (unit)
			(void)mySquads.AddUnit(*unit);
		return unit;
	}
	// Advances the frame clock by aStep and runs the table's frame.
	void Frame(f32 aStep)
	{
		QI_Time::ourElapsedTime = aStep;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
		myTable->Update();
	}

	const PLCO_PlayerInfo* myOwner = nullptr;
	const PLCO_PlayerInfo* myOther = nullptr;
	PLP_UnitRelations myRelations;
	// Saved with save games like the view's, so gone before the match's
	// persistent types shut down (TearDown).
	std::unique_ptr<PLP_SquadContainer> mySquadsOwned = std::make_unique<PLP_SquadContainer>();
	PLP_SquadContainer& mySquads = *mySquadsOwned;
	QC_GrowingArray<TVNP_AnimationSet*> myAnimationSets;
	PLP_InfantryAnimations myAnimations;
	std::unique_ptr<PLP_UnitContainer> myTable;
};
