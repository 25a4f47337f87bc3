// Group-move formation: the slots of the three shapes for sets of units and
// directions, and their fitting to a ground with an obstacle.
#include "PLP_Formation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace
{
	// Open ground with one square obstacle (for class 0 only) and an edge.
	class TestGround : public PLP_FormationGround
	{
	public:
		bool IsBlocked(s32 aClass, const QC_Vector3f& aPoint) const override
		{
			return aClass == 0 && aPoint.x >= myBlock[0] && aPoint.x <= myBlock[1] && aPoint.z >= myBlock[2] && aPoint.z <= myBlock[3];
		}
		bool CrossesObstacle(s32 aClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override
		{
			for (s32 i = 0; i <= 20; ++i)
				if (IsBlocked(aClass, aFrom + (aTo - aFrom) * (f32(i) / 20.0f)))
					return true;
			return false;
		}
		bool IsPlayable(const QC_Vector3f& aPoint) const override { return aPoint.x >= 0.0f && aPoint.z >= 0.0f && aPoint.x <= myEdge; }
		bool IsOccupied(const QC_Vector3f&, const QC_GrowingArray<PLP_FormationUnit>&, const PLP_FormationUnit&) const override
		{
			return false;
		}
		f32 myBlock[4] = {-1.0f, -1.0f, -1.0f, -1.0f}; // x min, x max, z min, z max
		f32 myEdge = 10000.0f;
	};

	QC_GrowingArray<PLP_FormationUnit> Units(std::initializer_list<f32> someSizes, bool anAirFlag = false)
	{
		QC_GrowingArray<PLP_FormationUnit> units;
		(void)units.Init(8, 8);
		for (const f32 size : someSizes)
		{
			PLP_FormationUnit unit;
			unit.mySize = size;
			unit.myAirFlag = anAirFlag;
			(void)units.Add(unit);
		}
		return units;
	}
}

TEST(PLP_Formation, ShapesPlaceOneSlotPerUnitFacingTheOrder)
{
	const QC_Vector3f target(500.0f, 0.0f, 500.0f);
	const f32 r = 4.0f / 3.1415927f * 1.3f;
	struct
	{
		const char* myName;
		std::initializer_list<f32> mySizes;
		s32 myType;
		QC_Vector3f myDirection;
		std::vector<QC_Vector3f> mySlots; // offsets from the target
	} const cases[] = {
		{"one unit of a block stands on the target", {1.0f}, PLP_Formation::TYPE_BLOCK, {0.0f, 0.0f, 1.0f}, {{0, 0, 0}}},
		// Five units of footprint 1 facing +z: 3 columns; the side axis is
		// +x, the back axis -z; rows of 3 and 2.
		{"block of five", {1, 1, 1, 1, 1}, PLP_Formation::TYPE_BLOCK, {0.0f, 0.0f, 1.0f},
			{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-2, 0, -1}, {0, 0, -1}}},
		// Four facing +x: 2 columns; the side axis is -z, the back axis -x.
		{"block of four facing east", {1, 1, 1, 1}, PLP_Formation::TYPE_BLOCK, {1.0f, 0.0f, 0.0f},
			{{0, 0, 1}, {0, 0, -1}, {-1, 0, 1}, {-1, 0, -1}}},
		// Footprints 1 and 3: total width 8, slots at +3 and -1 along +x.
		{"line of two", {1, 3}, PLP_Formation::TYPE_LINE, {0.0f, 0.0f, 1.0f}, {{3, 0, 0}, {-1, 0, 0}}},
		// Facing -z the side axis would point to -x: it is turned back.
		{"line facing south", {1, 3}, PLP_Formation::TYPE_LINE, {0.0f, 0.0f, -1.0f}, {{3, 0, 0}, {-1, 0, 0}}},
		// Four of footprint 1: radius 4 / pi x 1.3, angles 0, pi/2, pi, 3pi/2 (x 1.05).
		{"circle of four", {1, 1, 1, 1}, PLP_Formation::TYPE_CIRCLE, {0.0f, 0.0f, 1.0f},
			{{0, 0, r}, {std::sin(1.05f * 1.5707964f) * r, 0, std::cos(1.05f * 1.5707964f) * r},
				{std::sin(1.05f * 3.1415927f) * r, 0, std::cos(1.05f * 3.1415927f) * r},
				{std::sin(1.05f * 4.712389f) * r, 0, std::cos(1.05f * 4.712389f) * r}}},
	};
	for (const auto& entry : cases)
	{
		const QC_GrowingArray<PLP_FormationUnit> units = Units(entry.mySizes);
		PLP_Formation::ClearSlots();
		if (entry.myType == PLP_Formation::TYPE_BLOCK)
			PLP_Formation::Block(units, target, entry.myDirection);
		else if (entry.myType == PLP_Formation::TYPE_LINE)
			PLP_Formation::Line(units, target, entry.myDirection);
		else
			PLP_Formation::Circle(units, target, entry.myDirection);
		const QC_GrowingArray<PLP_FormationSlot>& slots = PLP_Formation::GetSlots();
		ASSERT_EQ(slots.Count(), s32(entry.mySlots.size())) << entry.myName;
		for (s32 i = 0; i < slots.Count(); ++i)
		{
			const QC_Vector3f expected = target + entry.mySlots[size_t(i)];
			// (A line turns its side axis by 1.57, not quite pi / 2.)
			EXPECT_NEAR(slots[i].myPosition.x, expected.x, 1e-3f) << entry.myName << " slot " << i;
			EXPECT_NEAR(slots[i].myPosition.z, expected.z, 3e-3f) << entry.myName << " slot " << i;
			EXPECT_FLOAT_EQ(slots[i].mySize, *(entry.mySizes.begin() + i)) << entry.myName;
		}
	}
	// The circle's slots face outwards.
	EXPECT_NEAR(PLP_Formation::GetSlots()[1].myHeading, 1.5707964f, 1e-5f);
}

TEST(PLP_Formation, FittingSpreadsSlotsCloserThanTheirFootprints)
{
	// A block's rows lie one footprint apart: fitting moves the second row
	// until no slot is closer to a placed one than their two footprints.
	TestGround ground;
	const QC_GrowingArray<PLP_FormationUnit> units = Units({1, 1, 1, 1, 1});
	(void)PLP_Formation::Compute(units, QC_Vector3f(500.0f, 0.0f, 500.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), PLP_Formation::TYPE_BLOCK, 0,
		ground);
	const QC_GrowingArray<PLP_FormationSlot>& slots = PLP_Formation::GetSlots();
	ASSERT_EQ(slots.Count(), 5);
	for (s32 i = 0; i < 3; ++i)
		EXPECT_NEAR(slots[i].myPosition.z, 500.0f, 1e-4f) << "the first row stays";
	for (s32 i = 0; i < 5; ++i)
		for (s32 j = 0; j < i; ++j)
		{
			const f32 dx = slots[i].myPosition.x - slots[j].myPosition.x;
			const f32 dz = slots[i].myPosition.z - slots[j].myPosition.z;
			EXPECT_GE(dx * dx + dz * dz, 4.0f - 1e-3f) << i << " and " << j;
		}
}

TEST(PLP_Formation, TheCurrentTypeIsTheSelectionsAndStoringItChangesNothing)
{
	PLP_Formation::SelectionType selection;
	EXPECT_EQ(selection.myType, PLP_Formation::TYPE_LINE);
	selection.Set(PLP_Formation::TYPE_CIRCLE);
	selection.Set(PLP_Formation::TYPE_CURRENT);
	EXPECT_EQ(selection.myType, PLP_Formation::TYPE_CIRCLE);
	TestGround ground;
	const QC_GrowingArray<PLP_FormationUnit> units = Units({1, 1});
	(void)PLP_Formation::Compute(units, QC_Vector3f(500.0f, 0.0f, 500.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), PLP_Formation::TYPE_CURRENT,
		selection.myType, ground);
	ASSERT_EQ(PLP_Formation::GetSlots().Count(), 2);
	// A circle of two: radius 2 / pi x 1.3 ahead and behind.
	EXPECT_NEAR(PLP_Formation::GetSlots()[0].myPosition.z, 500.0f + 2.0f / 3.1415927f * 1.3f, 1e-3f);
	EXPECT_FALSE(PLP_Formation::Compute(units, {}, {0.0f, 0.0f, 1.0f}, 0, 0, ground));
	EXPECT_TRUE(PLP_Formation::FitToGround(Units({}), {}, ground)) << "only an empty list answers true";
}

TEST(PLP_Formation, SlotsInAnObstacleMoveToTheFirstFreeRingPoint)
{
	const QC_Vector3f target(500.0f, 0.0f, 500.0f);
	TestGround ground;
	// An obstacle over the right slot of a line of two (at x 501), reaching
	// 12 units out: the ring at 10 is still inside it ahead, free behind.
	ground.myBlock[0] = 500.5f;
	ground.myBlock[1] = 520.0f;
	ground.myBlock[2] = 490.0f;
	ground.myBlock[3] = 510.5f;
	const QC_GrowingArray<PLP_FormationUnit> units = Units({1, 1});
	(void)PLP_Formation::Compute(units, target, QC_Vector3f(0.0f, 0.0f, 1.0f), PLP_Formation::TYPE_LINE, 0, ground);
	const QC_GrowingArray<PLP_FormationSlot>& slots = PLP_Formation::GetSlots();
	ASSERT_EQ(slots.Count(), 2);
	EXPECT_NEAR(slots[1].myPosition.x, 499.0f, 1e-4f) << "the free slot stays";
	const QC_Vector3f moved = slots[0].myPosition;
	EXPECT_FALSE(ground.IsBlocked(0, moved));
	EXPECT_NEAR(std::sqrt((moved.x - 501.0f) * (moved.x - 501.0f) + (moved.z - 500.0f) * (moved.z - 500.0f)), 10.0f, 1e-3f);
	// The search starts towards the target (-x): the first ring point there
	// is free.
	EXPECT_NEAR(moved.x, 491.0f, 1e-3f);
	// An air unit ignores the obstacle.
	(void)PLP_Formation::Compute(Units({1, 1}, true), target, QC_Vector3f(0.0f, 0.0f, 1.0f), PLP_Formation::TYPE_LINE, 0, ground);
	EXPECT_NEAR(PLP_Formation::GetSlots()[0].myPosition.x, 501.0f, 1e-4f);
	// Nothing free out to 160 units: the slot keeps its place.
	ground.myBlock[0] = 300.0f;
	ground.myBlock[1] = 700.0f;
	ground.myBlock[2] = 300.0f;
	ground.myBlock[3] = 700.0f;
	(void)PLP_Formation::Compute(Units({1}), target, QC_Vector3f(0.0f, 0.0f, 1.0f), PLP_Formation::TYPE_LINE, 0, ground);
	EXPECT_NEAR(PLP_Formation::GetSlots()[0].myPosition.x, 500.0f, 1e-4f);
	EXPECT_NEAR(PLP_Formation::GetSlots()[0].myPosition.z, 500.0f, 1e-4f);
}
