// Carriers and carried units: boarding hides a unit in its carrier and
// leaving shows it again, a squad's all-aboard report, the seats of a
// control point container, repairs; and the visual representation's damage
// look, alert and visibility that the containers and the other parts drive.
#include "PLP_UnitPartsTestSupport.h"

#include "Ice.h"
#include "PLCO_BitArray.h"
#include "PLP_Container.h"
#include "PLP_VisualRep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace
{
	constexpr u32 locCarried = 2;
	constexpr u32 locRepair = 4;

	class PLP_ContainerTest : public PLP_UnitPartsTest
	{
	protected:
		void Show(std::initializer_list<u16> someUnits)
		{
			PLCO_BitArray seen;
			for (u16 unit : someUnits)
				seen.SetBit(unit);
			myTable->ApplyVisibility(seen);
		}
	};
}

TEST_F(PLP_ContainerTest, ABoardingUnitHidesInItsTransportAndReappearsWhenItLeaves)
{
	PLP_Unit* runner = Make(1, "tideRunner", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* rifles = Make(2, "pierRifles", QC_Vector3f(305.0f, 0.0f, 300.0f));
	ASSERT_TRUE(runner && rifles);
	ASSERT_NE(runner->GetContainer(), nullptr);
	EXPECT_FALSE(runner->GetContainer()->IsStationary());
	EXPECT_TRUE(runner->GetContainer()->CanContain(*rifles));
	Show({ 1, 2 });
	Frame(1.5f);
	ASSERT_TRUE(rifles->IsModelShown());
	const s32 hidden = rifles->GetHideCount();

	ASSERT_TRUE(myRelations.AddRelation(locCarried, 1, 2));
	EXPECT_EQ(rifles->GetContainerOf(), runner);
	EXPECT_FALSE(rifles->IsModelShown());
	EXPECT_EQ(rifles->GetHideCount(), hidden + 2);
	EXPECT_FALSE(rifles->GetVisualRep()->IsFree());
	// A carrier holding a unit takes no other.
	EXPECT_FALSE(runner->GetContainer()->CanContain(*rifles));
	Frame(2.0f);
	EXPECT_FALSE(rifles->IsModelShown());

	EXPECT_EQ(myRelations.RemoveRelations(locCarried, 1, 2), 1u);
	EXPECT_EQ(rifles->GetHideCount(), hidden);
	EXPECT_EQ(rifles->GetContainerOf(), nullptr);
	Frame(0.5f);
	EXPECT_FALSE(rifles->IsModelShown());
	Frame(0.6f);
	EXPECT_TRUE(rifles->IsModelShown());
	EXPECT_EQ(myRelations.myBoardings, 1u);
	EXPECT_EQ(myRelations.myLeavings, 1u);
}

TEST_F(PLP_ContainerTest, TheLocalPlayersCarriersTellTheGameWhoBoardsAndLeaves)
{
	PLP_Unit* ours = Make(1, "tideRunner", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* theirs = Make(5, "tideRunner", QC_Vector3f(320.0f, 0.0f, 300.0f), 0.0f, 0, myOther);
	ASSERT_TRUE(Make(2, "pierRifles", QC_Vector3f(305.0f, 0.0f, 300.0f)) && Make(3, "pierRifles", QC_Vector3f(325.0f, 0.0f, 300.0f)));
	ASSERT_TRUE(ours && theirs);
	std::vector<u32> actions;
	myRelations.myPlayerAction = [&](u32 anAction) { actions.push_back(anAction); };
	ASSERT_TRUE(myRelations.AddRelation(locCarried, 1, 2));
	ASSERT_TRUE(myRelations.AddRelation(locCarried, 5, 3));
	EXPECT_EQ(myRelations.RemoveRelations(locCarried, PLP_UnitRelations::ANY_UNIT, PLP_UnitRelations::ANY_UNIT), 2u);
	// ENTER_VEHICLE and EXIT_VEHICLE of our carrier only.
	EXPECT_EQ(actions, (std::vector<u32>{ 36, 37 }));
	myRelations.myPlayerAction = nullptr;
}

TEST_F(PLP_ContainerTest, DropModelsHangAtTheCarrierWhileUnitsLeaveThenStayThreeAndAHalfSeconds)
{
	PLP_Unit* runner = Make(1, "tideRunner", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* rifles = Make(2, "pierRifles", QC_Vector3f(305.0f, 0.0f, 300.0f));
	ASSERT_TRUE(runner && rifles);
	// The riflemen leave the carrier (list 1: leaving unit, carrier).
	ASSERT_TRUE(myRelations.AddRelation(1, 2, 1));
	runner->AddSplineDropModel("", QC_Vector3f(), 0.0f, 0.0f);
	runner->AddSplineDropModel("rope.qrb", QC_Vector3f(0.0f, 3.0f, 0.0f), 0.0f, 0.0f);
	runner->AddSplineDropModel("rope.qrb", QC_Vector3f(1.0f, 3.0f, 0.0f), 0.0f, 0.0f);
	ASSERT_EQ(runner->GetSplineDropModels().size(), 2u);
	Frame(0.5f);
	EXPECT_EQ(runner->GetSplineDropModels().size(), 2u) << "kept while a unit leaves";
	EXPECT_TRUE(myEffects->GetEnds().empty());
	// Nobody leaves any more: the models are carried and end in 3.5 s; one
	// the effects lost meanwhile is dropped.
	myRelations.RemoveAllRelationsOf(2);
	myEffects->EndGenericModel(runner->GetSplineDropModels()[1].myModel, 0.0f);
	myEffects->Update();
	Frame(0.5f);
	EXPECT_TRUE(runner->GetSplineDropModels().empty());
	ASSERT_EQ(runner->GetCarriedModels().size(), 1u);
	ASSERT_EQ(myEffects->GetEnds().size(), 2u);
	EXPECT_EQ(myEffects->GetEnds()[1].mySeconds, 3.5f);
	EXPECT_TRUE(runner->mySplineDropFlag);
	// At their end the carrier lets them go.
	Frame(3.6f);
	myEffects->Update();
	Frame(0.1f);
	EXPECT_TRUE(runner->GetCarriedModels().empty());
	Frame(0.1f);
	EXPECT_FALSE(runner->mySplineDropFlag);
	// A carrier that goes ends the models still hanging at it.
	ASSERT_TRUE(myRelations.AddRelation(1, 2, 1));
	runner->AddSplineDropModel("rope.qrb", QC_Vector3f(0.0f, 3.0f, 0.0f), 0.0f, 0.0f);
	const size_t ends = myEffects->GetEnds().size();
	ASSERT_TRUE(myTable->RemoveUnit(1));
	ASSERT_EQ(myEffects->GetEnds().size(), ends + 1);
	EXPECT_EQ(myEffects->GetEnds().back().mySeconds, 0.0f);
}

TEST_F(PLP_ContainerTest, TheLastMemberOfASquadToBoardBringsTheAllAboardReportOnce)
{
	PLP_Unit* runner = Make(1, "tideRunner", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* other = Make(5, "tideRunner", QC_Vector3f(320.0f, 0.0f, 300.0f));
	for (u16 id = 2; id <= 4; ++id)
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(300.0f + f32(id), 0.0f, 310.0f), 0.0f, 7), nullptr);
	ASSERT_TRUE(runner && other);
	std::vector<u16> voices;
	myRelations.myAllAboardVoice = [&](PLP_Unit& aUnit) { voices.push_back(aUnit.myId); };
	for (u16 id = 2; id <= 4; ++id)
	{
		(void)myRelations.AddRelation(locCarried, 1, id);
		EXPECT_EQ(myRelations.myAllAboardReports, id == 4 ? 1u : 0u) << id;
	}
	// The last to board answers.
	EXPECT_EQ(voices, std::vector<u16>{ 4 });
	// A squad split over two carriers is never all aboard.
	for (u16 id = 6; id <= 7; ++id)
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(300.0f + f32(id), 0.0f, 320.0f), 0.0f, 8), nullptr);
	(void)myRelations.AddRelation(locCarried, 1, 6);
	(void)myRelations.AddRelation(locCarried, 5, 7);
	EXPECT_EQ(myRelations.myAllAboardReports, 1u);
	EXPECT_EQ(voices.size(), 1u);
	myRelations.myAllAboardVoice = nullptr;
}

TEST_F(PLP_ContainerTest, AGunPitsSeatsGoByTypeAndADeadGunnerLeavesItsSeatToTheStore)
{
	PLP_Unit* gun = Make(1, "pierGun", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* first = Make(2, "pierSquad", QC_Vector3f(302.0f, 0.0f, 300.0f));
	PLP_Unit* second = Make(3, "pierSquad", QC_Vector3f(304.0f, 0.0f, 300.0f));
	ASSERT_TRUE(gun && first && second);
	auto* pit = dynamic_cast<PLP_ControlPointContainer*>(gun->GetContainer());
	ASSERT_NE(pit, nullptr);
	EXPECT_TRUE(pit->IsStationary());
	EXPECT_TRUE(pit->CanContain(*first));
	Show({ 1, 2, 3 });
	const s32 hidden = first->GetHideCount();
	(void)myRelations.AddRelation(locCarried, 1, 2);
	(void)myRelations.AddRelation(locCarried, 1, 3);
	// Both prefer the single gunner's seat: the second has none.
	EXPECT_EQ(pit->GetSeat(0).myOccupant, 2);
	EXPECT_EQ(pit->GetSeat(1).myOccupant, PLP_ControlPointContainer::FREE_SEAT);
	EXPECT_EQ(pit->GetSeatPosition(*second), gun->myPosition);
	EXPECT_EQ(pit->GetSeatHeading(*second), 0.0f);
	// The gunner sits 1.5 to the left and 1 behind the gun's centre.
	const QC_Vector3f seat = pit->GetSeatPosition(*first);
	EXPECT_NEAR(seat.x, gun->myPosition.x - 1.5f, 1e-4f);
	EXPECT_NEAR(seat.z, gun->myPosition.z - 1.0f, 1e-4f);
	// Held by a stationary carrier: hidden once, by the container.
	EXPECT_TRUE(first->myHiddenByContainerFlag);
	EXPECT_EQ(first->GetHideCount(), hidden + 1);
	EXPECT_FALSE(gun->IsFreeToAct());

	// The gunner dies: its relations go, it shows again, its hide count
	// falls once, and the seat is free at the gun's next frame.
	myRelations.RemoveAllRelationsOf(2);
	EXPECT_EQ(first->GetHideCount(), hidden);
	EXPECT_TRUE(first->GetVisualRep()->IsVisible());
	Frame(0.1f);
	EXPECT_EQ(pit->GetSeat(0).myOccupant, PLP_ControlPointContainer::FREE_SEAT);
}

// A seated unit's model faces the carrier's heading turned by its seat's
// heading offset (degrees in the data); in a carrier without seats, the
// carrier's heading. The harbor's gun pit gives its seats no offset: a pit of
// the test's own data (its own schema) takes the gun's place.
TEST_F(PLP_ContainerTest, ASeatedUnitFacesItsCarrierTurnedByItsSeatsHeading)
{
	std::ofstream("seat_pit_types.zadiv", std::ios::binary) << "CLASS TestSeat\n{\n\tDECIMAL myHeadingOffset\n\tTEXT myType\n}\n"
		"CLASS TestPit\n{\n\tNUMBER myCPC_ContainerType\n\tTestSeat mySlot1\n}\n";
	std::ofstream("seat_pit.zadiv", std::ios::binary) << "INCLUDE seat_pit_types.zadiv\n"
		"TestPit pit\n{\n\tmyCPC_ContainerType 1\n\tmySlot1\n\t{\n\t\tmyHeadingOffset 90.0\n\t\tmyType gunner\n\t}\n}\n";
	std::unique_ptr<Ice, void (*)(Ice*)> data(Ice::Create("seat_pit.ice"), &Ice::Delete);
	ASSERT_NE(data, nullptr) << myLog.Joined();
	PLP_Unit* gun = Make(1, "pierGun", QC_Vector3f(300.0f, 0.0f, 300.0f), 0.5f);
	PLP_Unit* gunner = Make(2, "pierSquad", QC_Vector3f(302.0f, 0.0f, 300.0f));
	PLP_Unit* runner = Make(3, "tideRunner", QC_Vector3f(320.0f, 0.0f, 300.0f), 1.0f);
	PLP_Unit* rifles = Make(4, "pierRifles", QC_Vector3f(325.0f, 0.0f, 300.0f));
	ASSERT_TRUE(gun && gunner && runner && rifles);
	std::unique_ptr<PLP_ControlPointContainer> pit(PLP_ControlPointContainer::Create(*gun, Ice::GetMember(data.get(), "pit", Ice::FAIL_LOG)));
	ASSERT_NE(pit, nullptr);
	PLP_Container* own = gun->myContainer;
	gun->myContainer = pit.get();
	Show({ 1, 2, 3, 4 });
	Frame(0.1f);
	ASSERT_TRUE(myRelations.AddRelation(locCarried, 1, 2));
	ASSERT_TRUE(myRelations.AddRelation(locCarried, 3, 4));
	Frame(0.1f);
	EXPECT_NEAR(gunner->GetVisualRep()->GetPose().myHeading, gun->GetModelPose().myHeading + 1.5707963f, 1e-4f);
	EXPECT_NEAR(rifles->GetVisualRep()->GetPose().myHeading, runner->GetModelPose().myHeading, 1e-4f);
	myRelations.RemoveAllRelationsOf(2);
	myRelations.RemoveAllRelationsOf(4);
	gun->myContainer = own;
}

TEST_F(PLP_ContainerTest, ARepairPlaysItsAnimationsOnBothUnits)
{
	PLP_Unit* repairer = Make(1, "tideRunner", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* tank = Make(2, "breakwaterTank", QC_Vector3f(310.0f, 0.0f, 300.0f));
	ASSERT_TRUE(repairer && tank);
	(void)myRelations.AddRelation(locRepair, 1, 2);
	EXPECT_EQ(repairer->GetVisualRep()->GetAnimation(), "ENRM");
	EXPECT_EQ(tank->GetVisualRep()->GetAnimation(), "HEAL");
	(void)myRelations.RemoveRelations(locRepair, PLP_UnitRelations::ANY_UNIT, 2);
	EXPECT_EQ(repairer->GetVisualRep()->GetAnimation(), "ERPM");
	EXPECT_EQ(tank->GetVisualRep()->GetAnimation(), "NHEL");
	EXPECT_EQ(tank->GetVisualRep()->GetAnimationIndex(), PLP_VisualRep::ANIM_NHEL);
}

TEST_F(PLP_ContainerTest, TheDamageLookFollowsTheHealthAndInfantryKeepsToItsAnimationTable)
{
	PLP_Unit* tank = Make(1, "breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	const s32 maximum = tank->myUnitType->GetHealth();
	ASSERT_EQ(maximum % 4, 0);
	struct Case
	{
		s32 myHealth;
		const char* myLook;
	};
	// A unit starts at "HUR0": only a change of look plays.
	const Case cases[] = {
		{ maximum * 3 / 4 + 1, "STND" },
		{ maximum * 3 / 4, "HUR1" },
		{ maximum / 2, "HUR2" },
		{ maximum / 4, "HUR3" },
		{ maximum, "HUR0" },
	};
	for (const Case& c : cases)
	{
		tank->SetHealth(c.myHealth, 0, false);
		EXPECT_EQ(tank->GetVisualRep()->GetAnimation(), c.myLook) << c.myHealth;
	}
	// Infantry plays none of these from its representation.
	PLP_Unit* rifles = Make(2, "pierRifles", QC_Vector3f(310.0f, 0.0f, 300.0f));
	ASSERT_NE(rifles, nullptr);
	const u32 starts = rifles->GetVisualRep()->GetAnimationStarts();
	rifles->SetHealth(1, 0, false);
	rifles->GetVisualRep()->PlayAnimationByIndex(PLP_VisualRep::ANIM_ON01);
	EXPECT_EQ(rifles->GetVisualRep()->GetAnimationStarts(), starts);
}

TEST_F(PLP_ContainerTest, AnAlertWakesAnIdleUnitOnly)
{
	PLP_Unit* tank = Make(1, "breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	PLP_VisualRep& rep = *tank->GetVisualRep();
	rep.PlayAnimationByIndex(20);
	EXPECT_EQ(rep.GetAnimation(), "IDL2");
	rep.Alert();
	EXPECT_EQ(rep.GetAnimation(), "STND");
	EXPECT_EQ(rep.GetAnimationIndex(), 0);
	rep.PlayAnimationByIndex(1);
	rep.Alert();
	EXPECT_EQ(rep.GetAnimation(), "WALK");
}

TEST_F(PLP_ContainerTest, AUnitHiddenAndSeenAgainWithinASecondIsShownAtOnce)
{
	PLP_Unit* tank = Make(1, "breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	PLP_VisualRep& rep = *tank->GetVisualRep();
	EXPECT_FALSE(rep.IsModelShown());
	rep.SetVisible(true);
	EXPECT_TRUE(rep.IsModelShown());
	rep.SetVisible(false);
	EXPECT_EQ(rep.GetShowTimer(), 1.0f);
	// Without a model there is nothing to fade: it is hidden at once.
	EXPECT_FALSE(rep.IsModelShown());
	Frame(0.5f);
	rep.SetVisible(true);
	EXPECT_EQ(rep.GetShowTimer(), -1.0f);
	EXPECT_TRUE(rep.IsModelShown());
}
