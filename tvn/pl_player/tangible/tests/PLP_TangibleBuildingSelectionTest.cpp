// Garrisoned buildings under the pointer: a click on the local team's
// garrison selects its building, a right click on the ground then moves
// the residents out and over an enemy the buildings attack it; a garrison
// of another player is attacked through its building.
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_TangibleTestSupport.h"
#include "PLCO_DataDirectory.h"
#include "QC_Hash.h"
#include "TVNO_PropTypeSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class PLP_TangibleBuildingSelectionTest : public PLP_TangibleTest
	{
	protected:
		void SetUp() override
		{
			PLP_TangibleTest::SetUp();
			if (HasFatalFailure())
				return;
			myTypes.reset(TVNO_BuildingTypeSet::Create(&myBuilder->GetMission(), PLCO_DataDirectory::GetInstance()->GetDataRoot()));
			ASSERT_NE(myTypes, nullptr);
			myBuildings = std::make_unique<PLP_BuildingContainer>(nullptr, nullptr, nullptr, myBuilder->GetMission());
			ASSERT_TRUE(myBuildings->Init(*myTypes));
			myOffice = myBuildings->FindBuilding(s32(QC_HashString("harborOffice")));
			myMarket = myBuildings->FindBuilding(s32(QC_HashString("fishMarket")));
			ASSERT_TRUE(myOffice && myMarket);
			myUI.reset();
			PLP_TangibleUI::Links links = MakeLinks();
			links.myBuildings = myBuildings.get();
			links.myBuildingAttackUnits = [this](s32 aBuilding, const std::vector<u16>& someUnits) {
				myBuildingAttacks.push_back({ aBuilding, someUnits });
			};
			myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
			ASSERT_NE(myUI, nullptr);
		}
		void TearDown() override
		{
			myUI.reset();
			myBuildings.reset();
			myTypes.reset();
			PLP_TangibleTest::TearDown();
		}
		// Units of squad aSquad put into aBuilding.
		void Garrison(PLP_Building& aBuilding, u16 aFirstId, s32 aSquad, bool anOwnFlag)
		{
			const QC_Vector3f& at = *aBuilding.GetPosition();
			const u16 ids[] = { aFirstId, u16(aFirstId + 1) };
			for (u16 id : ids)
				ASSERT_NE(Place(id, "pierRifles", at.x, at.z, aSquad, anOwnFlag), nullptr);
			aBuilding.AddOccupants(ids, 2);
		}

		struct Attack
		{
			s32 myBuilding;
			std::vector<u16> myUnits;
		};
		std::unique_ptr<TVNO_BuildingTypeSet> myTypes;
		std::unique_ptr<PLP_BuildingContainer> myBuildings;
		PLP_Building* myOffice = nullptr;
		PLP_Building* myMarket = nullptr;
		std::vector<Attack> myBuildingAttacks;
	};
}

TEST_F(PLP_TangibleBuildingSelectionTest, AClickOnTheOwnGarrisonSelectsItsBuildingWhoseResidentsAndGunsTakeTheRightClick)
{
	Garrison(*myOffice, 10, 3, true);
	if (HasFatalFailure())
		return;
	ASSERT_NE(Place(5, "pierRifles", 900.0f, 900.0f, 20, false), nullptr);
	const QC_Vector3f& office = *myOffice->GetPosition();
	Click(0, office.x, office.z);
	EXPECT_EQ(myUI->GetFirstSelectedBuilding(), myOffice);
	EXPECT_TRUE(mySelection.mySquads.empty());

	// Over an enemy the building attacks it.
	PointAt(900.0f, 900.0f);
	Step();
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_ATTACK);
	myPointer.Press(1);
	Step();
	myPointer.Release(1);
	Step();
	ASSERT_EQ(myBuildingAttacks.size(), 1u);
	EXPECT_EQ(myBuildingAttacks[0].myBuilding, myOffice->GetName());
	EXPECT_EQ(myBuildingAttacks[0].myUnits, (std::vector<u16>{ 5 }));

	// On the ground the residents come out and move there.
	Click(1, 600.0f, 600.0f);
	EXPECT_FALSE(myUI->HasSelectedBuildings());
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 3 }));
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move" }));

	// A click on a building with no garrison selects nothing.
	mySelection.mySquads.clear();
	const QC_Vector3f& market = *myMarket->GetPosition();
	Click(0, market.x, market.z);
	EXPECT_FALSE(myUI->HasSelectedBuildings());
}

TEST_F(PLP_TangibleBuildingSelectionTest, ARightClickOnAnEnemyGarrisonAttacksItsBuilding)
{
	Garrison(*myMarket, 10, 30, false);
	if (HasFatalFailure())
		return;
	ASSERT_NE(Place(4, "breakwaterTank", 700.0f, 700.0f, 12), nullptr);
	mySelection.mySquads = { 12 };
	const QC_Vector3f& market = *myMarket->GetPosition();
	Click(1, market.x, market.z);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "attack building " + std::to_string(myMarket->GetName()) }));
}

// Evacuating the own garrison empties the building; its residents that are
// a squad of one go to the walkable ground beside it, one at a time, and the
// selection is left empty; a squad of several infantry stays where the
// building put it out.
TEST_F(PLP_TangibleBuildingSelectionTest, EvacuatingTheOwnGarrisonSendsItsSingleResidentsOutAndEmptiesIt)
{
	Garrison(*myOffice, 10, 3, true);
	if (HasFatalFailure())
		return;
	const QC_Vector3f& office = *myOffice->GetPosition();
	const u16 single = 12;
	ASSERT_NE(Place(single, "pierRifles", office.x, office.z, 4, true), nullptr);
	myOffice->AddOccupants(&single, 1);
	ASSERT_EQ(myOffice->GetOccupants().Count(), 3);

	EXPECT_TRUE(myUI->EvacuateBuilding(*myOffice));
	EXPECT_EQ(myOffice->GetOccupants().Count(), 0);
	EXPECT_FALSE(myOffice->IsSelectable());
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move" }));
	EXPECT_LT((mySelection.myMoveAt - office).Length(), 60.0f);
	EXPECT_TRUE(mySelection.mySquads.empty());
	for (u16 id : { u16(10), u16(11), single })
		EXPECT_EQ(myTable->GetUnit(id)->myBuildingId, PLP_Unit::NO_BUILDING) << id;

	// An empty building sends nobody.
	mySelection.myOrders.clear();
	EXPECT_FALSE(myUI->EvacuateBuilding(*myOffice));
	EXPECT_TRUE(mySelection.myOrders.empty());
}
