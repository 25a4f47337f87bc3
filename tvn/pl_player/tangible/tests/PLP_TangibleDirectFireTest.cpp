// The in-world interface's direct fire on the harbor's half-track left to the
// no-player record (an unowned emplacement the player may command): the
// fade in front of the change, the request to the game, its confirmation,
// an aim record every frame, one shot command as the button goes down and
// one as it is let go; leaving again; the requests it refuses.
#include "PLP_TangibleTestSupport.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLP_UnitParts.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	class PLP_TangibleDirectFireTest : public PLP_TangibleTest
	{
	protected:
		void ChangeLinks(PLP_TangibleUI::Links& someLinks) override
		{
			someLinks.myPlayers = &myBuilder->GetMission().GetPlayerTable();
			someLinks.mySetDirectFireMode = [this](u16 aUnit, bool anOnFlag) {
				myCommands.push_back(std::string(anOnFlag ? "direct on " : "direct off ") + std::to_string(aUnit));
			};
			someLinks.myDirectAttackAim = [this](u16, const QC_Vector3f& aPoint) {
				++myAims;
				myAimPoint = aPoint;
			};
			someLinks.myDirectAttackShoot = [this](u16 aUnit, bool aFiringFlag) {
				myCommands.push_back(std::string(aFiringFlag ? "shoot " : "cease ") + std::to_string(aUnit));
			};
			someLinks.myOverlayFade = [this](bool anInFlag, f32) { myCommands.push_back(anInFlag ? "fade in" : "fade out"); };
			someLinks.mySwitchToGameCamera = [this](u16 aUnit) { myCommands.push_back("game camera " + std::to_string(aUnit)); };
			someLinks.myRestorePreviousCamera = [this]() { myCommands.push_back("previous camera"); };
			someLinks.myDirectControlTaken = [this]() { myCommands.push_back("taken"); };
		}
		void SetUp() override
		{
			PLP_TangibleTest::SetUp();
			if (HasFatalFailure())
				return;
			// The emplacement: a half-track of nobody's at (400, 500).
			PLP_UnitContainer::CreateInfo info;
			info.myId = 30;
			info.myOwner = myBuilder->GetMission().GetPlayerTable().GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex);
			info.myTeam = 0;
			info.myType = Type("duneHalftrack");
			info.myPosition = QC_Vector3f(400.0f, 0.0f, 500.0f);
			info.myHealth = info.myType ? info.myType->GetHealth() : 0;
			info.mySquadId = 30;
			myGun = myTable->CreateUnit(info);
			ASSERT_NE(myGun, nullptr);
			ASSERT_TRUE(mySquads.AddUnit(*myGun));
			ASSERT_NE(myGun->myDirectFireMode, nullptr);
		}
		// Frames until the fade has run out (0.2 s at 0.05 s a frame).
		void RunFade()
		{
			for (s32 i = 0; i < 5; ++i)
				Step();
		}

		PLP_Unit* myGun = nullptr;
		std::vector<std::string> myCommands;
		u32 myAims = 0;
		QC_Vector3f myAimPoint;
	};
}

// Taking the emplacement: the fade starts, at its end the request goes to
// the game; the game's confirmation for the local player turns the mode on
// (the tactical aids close, the game camera follows the unit, the unit is
// marked). Then every frame aims, pointing at the sky 950 along the view
// ray; a press fires once, the held button nothing more, the release ceases
// once. A toggle asks to leave; the game's answer turns the mode off.
TEST_F(PLP_TangibleDirectFireTest, TheEmplacementIsTakenAimedFiredAndLeft)
{
	mySelection.mySquads = { 30 };
	mySelection.myCommandableFlag = true;
	ASSERT_TRUE(myUI->CanToggleDirectFire());
	myUI->StartOverlayFade();
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "fade in" }));
	RunFade();
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "fade in", "fade out", "direct on 30" }));
	EXPECT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_OFF) << "until the game confirms";

	myCommands.clear();
	myUI->OnDirectControlConfirmed(u8(1)); // another player's confirmation
	EXPECT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_OFF);
	myUI->OnDirectControlConfirmed(u8(0));
	EXPECT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_ON);
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "taken", "game camera 30" }));
	EXPECT_TRUE(myGun->myDirectControlFlag);

	myCommands.clear();
	const u32 notified = mySelection.myNotified;
	PointAt(700.0f, 800.0f);
	for (s32 i = 0; i < 3; ++i)
		Step();
	EXPECT_EQ(myAims, 3u) << "an aim record each frame";
	EXPECT_TRUE(myUI->GetPointerBusyFlag());
	// The fixture's camera looks straight down from 500 up: nothing is hit.
	EXPECT_FLOAT_EQ(myAimPoint.x, 700.0f);
	EXPECT_FLOAT_EQ(myAimPoint.y, 500.0f - 950.0f);
	EXPECT_FLOAT_EQ(myAimPoint.z, 800.0f);
	EXPECT_FLOAT_EQ(myUI->GetAimRecord()[1], 500.0f - 950.0f);
	EXPECT_EQ(mySelection.myNotified, notified) << "no selection in direct fire";

	myPointer.Press(0);
	Step();
	Step();
	Step();
	myPointer.Release(0);
	Step();
	Step();
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "shoot 30", "cease 30" }));
	EXPECT_FALSE(myUI->IsDirectShooting());

	myCommands.clear();
	myUI->RequestDirectFireToggle();
	RunFade();
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "fade in", "fade out", "previous camera", "direct off 30" }));
	EXPECT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_ON) << "until the game says the unit left";
	myGun->myDirectFireMode->myControllingPlayer = 0;
	myUI->OnUnitLeftDirectFire(30);
	EXPECT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_OFF);
	EXPECT_FALSE(myUI->GetPointerBusyFlag());
	EXPECT_FALSE(myGun->myDirectControlFlag);
	EXPECT_EQ(myGun->myDirectFireMode->myControllingPlayer, -1);
	EXPECT_EQ(myUI->GetDirectFireUnit(), 30) << "kept after the mode";
}

// Refused: a toggle with one of the player's own units selected does
// nothing after the fade; nor with two units, nor with nobody's unit that
// the game did not hand to the player, nor with a handed unit that is not
// nobody's; an id of 512 or more leaving is ignored. A switch event for
// another player only marks the current unit; the unit gone while in
// direct fire ends it.
TEST_F(PLP_TangibleDirectFireTest, OnlyACommandableUnitOfNobodysIsTaken)
{
	ASSERT_NE(Place(20, "duneHalftrack", 300.0f, 300.0f, 20), nullptr);
	mySelection.mySquads = { 20 };
	EXPECT_FALSE(myUI->CanToggleDirectFire());
	myUI->StartOverlayFade();
	RunFade();
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "fade in", "fade out" }));
	mySelection.myCommandableFlag = true;
	EXPECT_FALSE(myUI->CanToggleDirectFire()) << "the player's own unit is no one's to hand";
	mySelection.myCommandableFlag = false;
	mySelection.mySquads = { 30, 20 };
	EXPECT_FALSE(myUI->CanToggleDirectFire());
	mySelection.mySquads = { 30 };
	EXPECT_FALSE(myUI->CanToggleDirectFire()) << "nobody's unit the game did not hand";
	myUI->OnUnitLeftDirectFire(600);

	mySelection.myCommandableFlag = true;
	myUI->StartOverlayFade();
	RunFade();
	myUI->OnDirectControlConfirmed(u8(0));
	ASSERT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_ON);
	myGun->myDirectControlFlag = false;
	myUI->OnDirectFireUnitSwitched(20, u8(1));
	EXPECT_TRUE(myGun->myDirectControlFlag);
	EXPECT_EQ(myUI->GetDirectFireUnit(), 30);

	myCommands.clear();
	myTable->DeleteAllUnits();
	myLog.Clear();
	Step();
	EXPECT_EQ(myUI->GetDirectFireState(), PLP_TangibleUI::DIRECT_FIRE_OFF);
	EXPECT_EQ(myCommands, (std::vector<std::string>{ "previous camera" }));
	EXPECT_TRUE(myLog.Contains("the directly controlled unit is gone")) << myLog.Joined();
}
