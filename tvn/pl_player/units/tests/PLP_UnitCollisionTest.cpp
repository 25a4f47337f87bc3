// The client units' collision: the type's shape taken at creation and
// carried with the unit's position and heading, and the picking's collision
// pass on a unit's shape rather than a sphere of its radius.
#include "PLP_UnitHarborTestSupport.h"

#include "Ice.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace
{
	// A vertical segment through (aX, aZ) from 100 above to 100 below.
	bool locHitsDown(const PLP_Unit& aUnit, f32 aX, f32 aZ)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		return aUnit.IntersectSegment(QC_Vector3f(aX, 100.0f, aZ), QC_Vector3f(aX, -100.0f, aZ), hit, normal);
	}
}

TEST_F(PLP_UnitHarborTest, UnitsShareTheirTypesSphereAndCarryItToEachNewPosition)
{
	PLP_Unit* first = Make(1, "pierRifles", QC_Vector3f(100.0f, 10.0f, 100.0f));
	PLP_Unit* second = Make(2, "pierRifles", QC_Vector3f(140.0f, 10.0f, 100.0f));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	const PLCO_UnitType& type = *Type("pierRifles");
	const TVNO_CollisionObject* shape = type.GetCollision().GetObject();
	ASSERT_NE(shape, nullptr) << "the first unit gives its type a shape";
	EXPECT_EQ(first->GetCollision().GetObject(), shape);
	EXPECT_EQ(second->GetCollision().GetObject(), shape);
	EXPECT_FLOAT_EQ(shape->GetRadius(), type.GetRadius());

	const f32 r = type.GetRadius();
	EXPECT_TRUE(locHitsDown(*first, 100.0f + 0.5f * r, 100.0f));
	EXPECT_FALSE(locHitsDown(*first, 100.0f + 1.5f * r, 100.0f));
	EXPECT_TRUE(locHitsDown(*second, 140.0f, 100.0f));

	first->ApplyFrame(QC_Vector3f(160.0f, 10.0f, 120.0f), 0.0f, 0.0f, 0.0f, 0.0f);
	EXPECT_TRUE(locHitsDown(*first, 160.0f, 120.0f)) << "the shape follows the unit";
	EXPECT_FALSE(locHitsDown(*first, 100.0f, 100.0f));

	// A type with a physics file keeps the hull it loaded.
	const TVNO_CollisionObject* hull = Type("quayTank")->GetCollision().GetObject();
	ASSERT_NE(hull, nullptr);
	PLP_Unit* tank = Make(3, "quayTank", QC_Vector3f(200.0f, 10.0f, 100.0f));
	ASSERT_NE(tank, nullptr);
	EXPECT_EQ(tank->GetCollision().GetObject(), hull);
	EXPECT_EQ(Type("quayTank")->GetCollision().GetObject(), hull);
}

TEST_F(PLP_UnitHarborTest, AStateWithACollisionModifierGivesTheUnitItsShapeWhereItStands)
{
	std::ofstream("unitstates.zadiv") << "INCLUDE types/states.zadiv\nState hull\n{\n\tmyName HullState\n\tmyModifiers\n\t{\n"
										 "\t\tStateModifier_Collision\n\t\t{\n\t\t\tmyPhysFile maps/harbor/vehicle_hull.ice\n\t\t}\n\t}\n}\n";
	IceOwner file(Ice::Create("unitstates.ice"));
	ASSERT_NE(file.Get(), nullptr) << myLog.Joined();
	auto state = std::make_unique<TVNO_State>();
	ASSERT_TRUE(state->Init(Ice::GetMember(file.Get(), "hull", Ice::FAIL_LOG))) << myLog.Joined();
	ASSERT_TRUE(state->GetHasCollisionFlag()) << myLog.Joined();
	ASSERT_NE(state->GetCollision().GetObject(), nullptr);

	// The hull is 4 wide (x) and 7 long (z); turned a quarter it lies
	// along the world's x.
	const QC_Vector3f at(220.0f, 10.0f, 180.0f);
	PLP_Unit* unit = Make(1, "pierRifles", at, 1.5707963f);
	ASSERT_NE(unit, nullptr);
	unit->SetState(state.get(), 0.0f);
	EXPECT_EQ(unit->GetCollision().GetObject(), state->GetCollision().GetObject());
	EXPECT_TRUE(locHitsDown(*unit, at.x + 3.2f, at.z));
	EXPECT_TRUE(locHitsDown(*unit, at.x - 3.2f, at.z));
	EXPECT_FALSE(locHitsDown(*unit, at.x, at.z + 2.5f));
	// The unit leaves the state before the state goes.
	myTable->DeleteAllUnits();
}

TEST_F(PLP_UnitHarborTest, PickingsCollisionPassHitsTheUnitsTurnedBoxBeyondItsRadius)
{
	PLCO_UnitType* type = Type("quayTank");
	ASSERT_NE(type, nullptr);
	// Offsets the ray pass does not reach, inside a box that long.
	const f32 offset = std::max(type->GetSelectionRadius() * 1.5f, 7.0f) + std::max(type->GetRadius(), 3.0f);
	TVNO_CollisionObject* box = new TVNO_CollisionObject_AABB(QC_Vector3f(offset + 5.0f, 3.0f, 2.0f), QC_Vector3f(0.0f, 3.0f, 0.0f), 0);
	box->AddReference();
	type->SetCollisionObject(box);
	box->Release();

	const QC_Vector3f at(200.0f, 10.0f, 200.0f);
	PLP_UnitContainer::PickContext context;
	context.myLocalTeam = 2;
	struct Case
	{
		const char* myName;
		f32 myHeading;
		f32 myOffset[2];
		bool myHitFlag;
	};
	const Case cases[] = {
		{ "heading 0, along the box", 0.0f, { offset, 0.0f }, true },
		{ "heading 0, across the box", 0.0f, { 0.0f, offset }, false },
		{ "turned a quarter, along the box", 1.5707963f, { 0.0f, -offset }, true },
		{ "turned a quarter, across the box", 1.5707963f, { offset, 0.0f }, false },
	};
	for (const Case& c : cases)
	{
		PLP_Unit* unit = Make(1, "quayTank", at, c.myHeading);
		ASSERT_NE(unit, nullptr) << c.myName;
		ASSERT_EQ(unit->GetCollision().GetObject(), box) << c.myName;
		unit->SetVisible(true);
		const f32 x = at.x + c.myOffset[0];
		const f32 z = at.z + c.myOffset[1];
		bool screenHitFlag = true;
		const PLP_Unit* picked
			= myTable->PickUnit(QC_Vector3f(x, -100.0f, z), QC_Vector3f(x, 100.0f, z), false, screenHitFlag, false, -1, context);
		EXPECT_EQ(picked, c.myHitFlag ? unit : nullptr) << c.myName;
		EXPECT_FALSE(screenHitFlag) << c.myName;
		myTable->DeleteAllUnits();
	}
}
