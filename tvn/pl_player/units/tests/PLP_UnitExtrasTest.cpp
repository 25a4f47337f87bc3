// The presentation extras of client units: the wake on the water (made below
// the water level, its width and sizes, restarted by a sharp turn, gone once
// it has faded out of the water) and the unload and idle animations.
#include "PLP_UnitHarborTestSupport.h"

#include "PLCO_BitArray.h"
#include "PLCO_Map.h"
#include "PLP_Pose.h"
#include "TV3D_Water.h"
#include "TV3D_WaterTrail.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	class PLP_UnitWakeTest : public PLP_UnitHarborTest
	{
	protected:
		// A shown unit of the type at (x, water level + aHeight, z).
		PLP_Unit* MakeShown(u16 anId, const char* aType, f32 aHeight)
		{
			myWater = PLCO_Map::GetInstance()->GetWaterLevel();
			PLP_Unit* unit = Make(anId, aType, QC_Vector3f(400.0f, myWater + aHeight, 400.0f));
			if (unit)
			{
				PLCO_BitArray seen;
				seen.SetBit(anId);
				myTable->ApplyVisibility(seen);
			}
			return unit;
		}
		// A unit frame aStep seconds on, aDelta from where the unit stands,
		// then the table's frame.
		void Move(PLP_Unit& aUnit, const QC_Vector3f& aDelta, f32 aStep = 0.25f)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			aUnit.ApplyFrame(aUnit.myPosition + aDelta, std::atan2(aDelta.x, aDelta.z), 0.0f, 0.0f, 0.0f);
			QI_Time::ourElapsedTime = aStep;
			myTable->Update();
		}
		f32 myWater = 0.0f;
	};
}

TEST_F(PLP_UnitWakeTest, AUnitOnLandNeverGetsAWake)
{
	PLP_Unit* tank = MakeShown(1, "breakwaterTank", 3.0f);
	ASSERT_NE(tank, nullptr);
	for (s32 i = 0; i < 10; ++i)
		Move(*tank, QC_Vector3f(0.0f, 0.0f, 2.0f));
	EXPECT_EQ(tank->GetWaterTrail(), nullptr);
}

TEST_F(PLP_UnitWakeTest, AWakeBelowTheWaterTakesTheTypesWidthOrTwiceTheUnitsExtent)
{
	struct Case
	{
		const char* myType;
		f32 myWidth; // the type's, or twice the x extent
		f32 myExtentZ;
	};
	const Case cases[] = { { "tideRunner", 2.5f, 3.0f }, { "breakwaterTank", 8.0f, 4.0f } };
	u16 id = 2;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myType);
		PLP_Unit* boat = MakeShown(id++, c.myType, -1.0f);
		ASSERT_NE(boat, nullptr);
		// Standing or just started, the wake restarts every frame (its
		// turn test sees no motion); straight on it builds up.
		for (s32 i = 0; i < 6; ++i)
			Move(*boat, QC_Vector3f(0.0f, 0.0f, 2.0f));
		const TV3D_WaterTrail* trail = boat->GetWaterTrail();
		ASSERT_NE(trail, nullptr);
		const f32 w = c.myWidth;
		const f32 l = -0.8f * c.myExtentZ;
		EXPECT_FLOAT_EQ(trail->myEmitterOffsets[TV3D_WaterTrail::LEFT].x, -0.3f * w);
		EXPECT_FLOAT_EQ(trail->myEmitterOffsets[TV3D_WaterTrail::RIGHT].x, 0.3f * w);
		EXPECT_FLOAT_EQ(trail->myEmitterOffsets[TV3D_WaterTrail::RIGHT].z, l);
		EXPECT_FLOAT_EQ(trail->myVScale, 25.0f / (w + 5.0f));
		const f32 s = std::sqrt(2.0f * w * w);
		EXPECT_FLOAT_EQ(trail->myWidthScale, 0.035f * s + 0.3f);
		EXPECT_FLOAT_EQ(trail->myLifetimeBase, 0.5f * s + 4.0f);
		EXPECT_EQ(trail->myPosition.x, boat->myPosition.x);
		EXPECT_GT(trail->myIntensity, 0.0f);
	}
}

TEST_F(PLP_UnitWakeTest, ASharpTurnRestartsTheWakeAndAFadedWakeOutOfTheWaterGoes)
{
	PLP_Unit* boat = MakeShown(5, "tideRunner", -1.0f);
	ASSERT_NE(boat, nullptr);
	for (s32 i = 0; i < 8; ++i)
		Move(*boat, QC_Vector3f(0.0f, 0.0f, 2.0f));
	ASSERT_NE(boat->GetWaterTrail(), nullptr);
	EXPECT_GT(boat->GetWaterTrail()->myIntensity, 0.0f);
	// A turn of 45 degrees keeps it; one of 90 restarts it at intensity 0
	// (then the frame's own fade keeps it there).
	Move(*boat, QC_Vector3f(1.41421f, 0.0f, 1.41421f));
	Move(*boat, QC_Vector3f(1.41421f, 0.0f, 1.41421f));
	EXPECT_GT(boat->GetWaterTrail()->myIntensity, 0.0f);
	Move(*boat, QC_Vector3f(2.0f, 0.0f, -2.0f));
	EXPECT_EQ(boat->GetWaterTrail()->myIntensity, 0.0f);
	// Out of the water: the wake fades and goes.
	Move(*boat, QC_Vector3f(2.0f, 3.0f, -2.0f));
	for (s32 i = 0; i < 20 && boat->GetWaterTrail(); ++i)
		Move(*boat, QC_Vector3f(2.0f, 0.0f, -2.0f));
	EXPECT_EQ(boat->GetWaterTrail(), nullptr);
}

TEST_F(PLP_UnitWakeTest, AUnitsWakeIsListedByTheWaterAndOutlivesAWorldTornDownFirst)
{
	TV3D_Water* water = TV3D_Water::Create(nullptr, false, 0, nullptr);
	ASSERT_NE(water, nullptr);
	PLP_Unit* boat = MakeShown(6, "tideRunner", -1.0f);
	ASSERT_NE(boat, nullptr);
	for (s32 i = 0; i < 6; ++i)
		Move(*boat, QC_Vector3f(0.0f, 0.0f, 2.0f));
	ASSERT_NE(boat->GetWaterTrail(), nullptr);
	EXPECT_EQ(boat->GetWaterTrail()->GetWater(), water);
	ASSERT_EQ(water->GetTrails().Count(), 1);
	// The world (and its water) goes before the units: the water unlinks
	// the wake, the unit keeps feeding it and deletes it with itself.
	water->Destroy();
	ASSERT_NE(boat->GetWaterTrail(), nullptr);
	EXPECT_EQ(boat->GetWaterTrail()->GetWater(), nullptr);
	Move(*boat, QC_Vector3f(0.0f, 0.0f, 2.0f));
	myTable.reset();
}

TEST_F(PLP_UnitHarborTest, AnUnloadedUnitPlaysItsUnloadAnimationUntilItNoLongerLeavesItsCarrier)
{
	// A containable vehicle plays its own animations; infantry plays from
	// its animation table.
	PLP_Unit* carrier = Make(1, "breakwaterTank", QC_Vector3f(0.0f, 0.0f, 0.0f));
	PLP_Unit* rifles = Make(2, "pierRifles", QC_Vector3f(0.0f, 0.0f, 0.0f));
	ASSERT_NE(carrier, nullptr);
	ASSERT_NE(rifles, nullptr);
	ASSERT_TRUE(rifles->IsContainableAndFree());
	(void)myRelations.Add(1, 2, 1);
	rifles->PlayUnload(0.0f, 0.5f);
	EXPECT_TRUE(rifles->myUnloadFlag);
	EXPECT_EQ(rifles->myPendingAnimation, 10);
	EXPECT_FLOAT_EQ(rifles->GetModelPose().myHeading, -0.5f);
	Frame(0.1f);
	EXPECT_TRUE(rifles->myUnloadFlag);
	(void)myRelations.Remove(1, 2, 1);
	Frame(0.1f);
	EXPECT_FALSE(rifles->myUnloadFlag);
	// Not containable: nothing.
	carrier->PlayUnload(0.0f, 0.5f);
	EXPECT_FALSE(carrier->myUnloadFlag);
}
