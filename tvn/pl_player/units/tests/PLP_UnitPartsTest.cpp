// The small parts of a client unit: the direct-fire penalty and camera
// settings, the repair categories and the turret's traverse sounds.
#include "PLP_UnitPartsTestSupport.h"

#include "PLCO_BitArray.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_UnitParts.h"

#include <gtest/gtest.h>

#include <memory>

// Checks the small parts of a client unit by making each one directly from a weapon node of the
// fixture's data, beside whatever the unit's own type gives it. Each test makes its units first,
// then creates the part for one of them, drives it through the static clock in QI_Time and reads
// its fields or answers. The parts are locals, so they are gone before the fixture's TearDown
// runs.
TEST_F(PLP_UnitPartsTest, ShotsRaiseTheDirectFirePenaltyToItsMaximumAndItCoolsBackToItsMinimum)
{
	PLP_Unit* tank = Make(1, "breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	std::unique_ptr<TVNP_DirectFireModeParasite> part(TVNP_DirectFireModeParasite::Create(*tank, Weapon("handAimed")));
	ASSERT_NE(part, nullptr);
	EXPECT_EQ(part->myCameraType, 1);
	// The data says 3.7: the fraction is dropped, where rounding would give 4.
	EXPECT_EQ(part->myZoomSteps, 3);
	EXPECT_EQ(part->myZoomedInFov, 20.0f);
	EXPECT_EQ(part->myPenalty, 2.0f);
	// Each shot adds 4 to the starting 2, so five would reach 22 and the maximum cuts it to 20.
	for (s32 i = 0; i < 5; ++i)
		part->AddFiringPenalty();
	EXPECT_EQ(part->myPenalty, 20.0f);
	// 20 / 5 = 4 a second.
	QI_Time::ourElapsedTime = 1.0f;
	part->Update();
	EXPECT_FLOAT_EQ(part->myPenalty, 16.0f);
	// The elapsed time is still one second, so these are ten more seconds, enough to reach the
	// floor of 2 and be held there.
	for (s32 i = 0; i < 10; ++i)
		part->Update();
	EXPECT_EQ(part->myPenalty, 2.0f);

	std::unique_ptr<TVNP_DirectFireModeParasite> odd(TVNP_DirectFireModeParasite::Create(*tank, Weapon("oddCamera")));
	// A camera type the data misspells falls back to 0 and the part is still made, even without an
	// accuracy model.
	EXPECT_EQ(odd->myCameraType, 0);
}

TEST_F(PLP_UnitPartsTest, ARepairerRepairsTheCategoriesItsDataSaysExactlyTrue)
{
	PLP_Unit* runner = Make(1, "tideRunner", QC_Vector3f(300.0f, 0.0f, 300.0f));
	PLP_Unit* rifles = Make(2, "pierRifles", QC_Vector3f(310.0f, 0.0f, 300.0f));
	PLP_Unit* tank = Make(3, "breakwaterTank", QC_Vector3f(320.0f, 0.0f, 300.0f));
	PLP_Unit* copter = Make(4, "gullCopter", QC_Vector3f(330.0f, 20.0f, 300.0f));
	PLP_Unit* beacon = Make(5, "lighthouseBeacon", QC_Vector3f(340.0f, 0.0f, 300.0f));
	ASSERT_TRUE(runner && rifles && tank && copter && beacon);
	std::unique_ptr<PLP_Repair> repair(PLP_Repair::Create(Weapon("mechanic"), *runner));
	EXPECT_TRUE(repair->CanRepair(*rifles));
	// "true" in lower case is not "TRUE".
	EXPECT_FALSE(repair->CanRepair(*tank));
	EXPECT_TRUE(repair->CanRepair(*copter));
	// The mechanic's data has flags for infantry, vehicles and aircraft only, and none of them
	// lets it repair the beacon.
	EXPECT_FALSE(repair->CanRepair(*beacon));
}

TEST_F(PLP_UnitPartsTest, ATurretThatStopsTurningSoundsItsStopAtTheNextSample)
{
	PLP_Unit* tank = Make(1, "breakwaterTank", QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(tank, nullptr);
	PLP_Shooter* shooter = tank->GetMultipleShooter() ? tank->GetMultipleShooter()->GetCurrentShooter() : nullptr;
	ASSERT_NE(shooter, nullptr);
	std::unique_ptr<PLP_AimerSoundSource> aimer(PLP_AimerSoundSource::Create(*tank, Weapon("traverse")));
	ASSERT_NE(aimer, nullptr);
	auto frame = [&](f32 aHeading) {
		QI_Time::ourElapsedTime = 0.1f;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.1f;
		// The shooter must turn before the aimer updates, so that the aimer meets this frame's
		// heading.
		shooter->SetAim(aHeading, 0.0f);
		shooter->Update();
		aimer->Update();
	};
	// A hidden unit's turret is silent.
	for (s32 i = 0; i < 4; ++i)
		frame(0.1f * f32(i));
	EXPECT_EQ(aimer->myStartsPlayed, 0u);
	aimer->SetVisible(true);
	for (s32 i = 0; i < 4; ++i)
		frame(0.5f + 0.1f * f32(i));
	EXPECT_EQ(aimer->myStartsPlayed, 1u);
	EXPECT_EQ(aimer->myStopsPlayed, 0u);
	// Held still: the stop comes with the next 0.2 s sample, once.
	frame(0.8f);
	frame(0.8f);
	frame(0.8f);
	// Three still frames last 0.3 s, so a 0.2 s sample falls among them wherever the last one was.
	EXPECT_EQ(aimer->myStopsPlayed, 1u);
	frame(0.8f);
	frame(0.8f);
	EXPECT_EQ(aimer->myStopsPlayed, 1u);
	EXPECT_FALSE(aimer->myMovingFlag);
}
