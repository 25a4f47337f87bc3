// The group move: which squad takes which formation slot (the same as the
// slot model in tools/fixtures gives), the direction and facing of a click
// and of a drag, and the squads' units placed around their slots.
#include "PLP_SelectionTestSupport.h"

#include "PLP_Formation.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	struct SlotCase
	{
		const char* myName;
		s32 myKind;
		QC_Vector3f myClick;
		std::vector<QC_Vector3f> myCentres;
		std::vector<QC_Vector3f> mySlots;
		std::vector<s32> myAssigned;
	};

	QC_Vector3f locAt(f32 anX, f32 aZ) { return QC_Vector3f(anX, 0.0f, aZ); }

	// Five units of footprint 1 in a block facing +z at (500, 600): a row of
	// three in front, two behind.
	std::vector<QC_Vector3f> locBlockOfFive()
	{
		QC_GrowingArray<PLP_FormationUnit> units;
		units.Init(5, 5);
		for (s32 i = 0; i < 5; ++i)
			(void)units.Add(PLP_FormationUnit{});
		PLP_Formation::ClearSlots();
		PLP_Formation::Block(units, locAt(500.0f, 600.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
		std::vector<QC_Vector3f> slots;
		for (const PLP_FormationSlot& slot : PLP_Formation::GetSlots())
			slots.push_back(slot.myPosition);
		return slots;
	}

	std::vector<SlotCase> locCases()
	{
		const std::vector<QC_Vector3f> block = locBlockOfFive();
		return {
			// Slots given out of order: the squads keep their order across
			// the move, whichever way it goes.
			{ "a line moving north keeps its order", 1, locAt(10.0f, 100.0f), { locAt(0.0f, 0.0f), locAt(20.0f, 0.0f), locAt(10.0f, 0.0f) },
				{ locAt(25.0f, 100.0f), locAt(5.0f, 100.0f), locAt(15.0f, 100.0f) }, { 1, 0, 2 } },
			{ "a line moving south keeps its order", 1, locAt(10.0f, -100.0f), { locAt(0.0f, 0.0f), locAt(20.0f, 0.0f), locAt(10.0f, 0.0f) },
				{ locAt(25.0f, -100.0f), locAt(5.0f, -100.0f), locAt(15.0f, -100.0f) }, { 1, 0, 2 } },
			{ "a line moving east", 1, locAt(300.0f, 50.0f), { locAt(0.0f, 80.0f), locAt(0.0f, 20.0f) },
				{ locAt(300.0f, 40.0f), locAt(300.0f, 60.0f) }, { 1, 0 } },
			// The three squads in front take the front row, left to right;
			// the two behind the rear row.
			{ "five squads in a box: three in front, two behind", 0, locAt(500.0f, 600.0f),
				{ locAt(505.0f, 100.0f), locAt(490.0f, 110.0f), locAt(510.0f, 110.0f), locAt(495.0f, 100.0f), locAt(500.0f, 110.0f) },
				block, { 4, 0, 2, 3, 1 } },
			{ "one squad on its click", 0, locAt(0.0f, 0.0f), { locAt(0.0f, 0.0f) }, { locAt(3.0f, 4.0f) }, { 0 } },
		};
	}
}

TEST(PLP_GroupMoveSlots, EachSquadTakesTheSlotOfItsPlaceInTheFormation)
{
	for (const SlotCase& c : locCases())
	{
		std::vector<s32> assigned;
		PLP_UnitSelection::AssignFormationSlots(c.myClick, c.myCentres, c.mySlots, c.myKind, assigned);
		EXPECT_EQ(assigned, c.myAssigned) << c.myName;
	}
	// The block's rows are as the box expects: three in front.
	const std::vector<QC_Vector3f> block = locBlockOfFive();
	ASSERT_EQ(block.size(), 5u);
	EXPECT_EQ(block[0].z, 600.0f);
	EXPECT_EQ(block[2].z, 600.0f);
	EXPECT_LT(block[3].z, 600.0f);
}

// The integration check places units by the Python model of the
// assignment: it must give the slots the game gives.
TEST(PLP_GroupMoveSlots, ThePythonModelGivesTheSameSlots)
{
	const std::vector<SlotCase> cases = locCases();
	const std::string input = (std::filesystem::temp_directory_path() / "formation_slot_cases.txt").string();
	{
		std::ofstream file(input);
		for (const SlotCase& c : cases)
		{
			file << c.myKind << ' ' << c.myClick.x << ' ' << c.myClick.z << ' ' << c.myCentres.size();
			for (const QC_Vector3f& centre : c.myCentres)
				file << ' ' << centre.x << ' ' << centre.z;
			for (const QC_Vector3f& slot : c.mySlots)
				file << ' ' << slot.x << ' ' << slot.z;
			file << '\n';
		}
	}
	const std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_FORMATION_SLOTS_MODEL + " < '" + input + "'";
	FILE* pipe = popen(command.c_str(), "r");
	ASSERT_NE(pipe, nullptr);
	std::string output;
	char buffer[256];
	while (std::fgets(buffer, sizeof(buffer), pipe))
		output += buffer;
	EXPECT_EQ(pclose(pipe), 0) << output;
	std::remove(input.c_str());
	std::istringstream lines(output);
	for (const SlotCase& c : cases)
	{
		std::string line;
		ASSERT_TRUE(std::getline(lines, line)) << c.myName;
		std::istringstream values(line);
		std::vector<s32> model;
		for (s32 value; values >> value;)
			model.push_back(value);
		std::vector<s32> assigned;
		PLP_UnitSelection::AssignFormationSlots(c.myClick, c.myCentres, c.mySlots, c.myKind, assigned);
		EXPECT_EQ(model, assigned) << c.myName;
	}
}

TEST_F(PLP_SelectionTest, AClickFacesNowhereAndADragFacesAlongIt)
{
	ASSERT_NE(Squad(1, "pierRifles", 100.0f, 200.0f, 1), nullptr);
	ASSERT_NE(Squad(2, "pierRifles", 140.0f, 200.0f, 3), nullptr);
	Select({ 1 });
	const QC_Vector3f click(100.0f, 0.0f, 300.0f);
	// A single squad whose formation yields one place takes the move's
	// facing: none without a drag.
	EXPECT_TRUE(mySelection->PlanGroupMove(click, click, PLP_UnitSelection::FORMATION_NONE, 1.0f, false, false, 10.0f));
	EXPECT_EQ(mySelection->GetGroupMoveFacing(), PLP_UnitSelection::ourNoFacing);
	const PLP_PredefinedSquad* one = mySquads.GetSquad(1);
	ASSERT_EQ(one->GetSlots().size(), 1u);
	EXPECT_EQ(one->GetSlots()[0].myHeading, PLP_UnitSelection::ourNoFacing);
	EXPECT_NEAR(one->GetSlots()[0].myPosition.x, 100.0f, 1e-3f);
	EXPECT_NEAR(one->GetSlots()[0].myPosition.z, 300.0f, 1e-3f);
	EXPECT_EQ(mySelection->myLastGroupMoveX, 100.0f);
	EXPECT_EQ(mySelection->myLastGroupMoveZ, 300.0f);

	// A drag to the east faces east.
	EXPECT_TRUE(mySelection->PlanGroupMove(click, QC_Vector3f(120.0f, 0.0f, 300.0f), PLP_UnitSelection::FORMATION_NONE, 1.0f, true, false,
		10.0f));
	EXPECT_NEAR(mySelection->GetGroupMoveFacing(), std::atan2(1.0f, 0.0f), 1e-5f);
	EXPECT_NEAR(one->GetSlots()[0].myHeading, std::atan2(1.0f, 0.0f), 1e-5f);

	// Two squads: each gets a slot, and the squad of three its three places.
	Select({ 2 });
	EXPECT_TRUE(mySelection->PlanGroupMove(click, click, PLP_UnitSelection::FORMATION_LINE, 1.0f, false, false, 10.0f));
	ASSERT_EQ(mySelection->GetMovingSquads().size(), 2u);
	EXPECT_EQ(mySelection->GetAssignedSlots().size(), 2u);
	EXPECT_NE(mySelection->GetAssignedSlots()[0], mySelection->GetAssignedSlots()[1]);
	EXPECT_EQ(mySquads.GetSquad(2)->GetSlots().size(), 3u);
	// Squad 1 stands west of squad 2 and keeps its side.
	EXPECT_LT(one->GetSlots()[0].myPosition.x, mySquads.GetSquad(2)->GetSlots()[0].myPosition.x);

	// Nothing that can move: nothing changes, still true.
	mySelection->Clear();
	EXPECT_TRUE(mySelection->PlanGroupMove(click, click, PLP_UnitSelection::FORMATION_NONE, 1.0f, false, false, 10.0f));
	EXPECT_TRUE(mySelection->GetMovingSquads().empty());
}

namespace
{
	// A point of the harbor that the infantry layer's obstacles (water,
	// piers) hold, with free ground within 20 of it; false when the map has
	// none.
	bool locBlockedNearFree(const TVNO_NavMeshManager& aMesh, QC_Vector3f& aBlockedOut, QC_Vector3f& aFreeOut)
	{
		for (f32 z = 30.0f; z < 1500.0f; z += 15.0f)
			for (f32 x = 30.0f; x < 1500.0f; x += 15.0f)
			{
				const QC_Vector3f point(x, 0.0f, z);
				if (aMesh.IsPositionFree(point, 0))
					continue;
				for (const QC_Vector3f& step : { QC_Vector3f(20.0f, 0.0f, 0.0f), QC_Vector3f(-20.0f, 0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 20.0f),
						 QC_Vector3f(0.0f, 0.0f, -20.0f) })
					if (aMesh.IsPositionFree(point + step, 0))
					{
						aBlockedOut = point;
						aFreeOut = point + step;
						return true;
					}
			}
		return false;
	}
}

// The selection's ground is the navigation mesh of its units' layers: a
// point in the water is not reachable for infantry (an empty selection
// reaches everything), and a group move ordered into it puts the squad on
// free ground nearby.
TEST_F(PLP_SelectionTest, InfantryCannotReachTheWaterAndAGroupMoveIntoItStandsOnTheFreeGroundBeside)
{
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	ASSERT_NE(mesh, nullptr);
	QC_Vector3f blocked;
	QC_Vector3f free;
	ASSERT_TRUE(locBlockedNearFree(*mesh, blocked, free));
	EXPECT_TRUE(mySelection->IsPointReachable(blocked));

	ASSERT_NE(Squad(1, "pierRifles", free.x, free.z, 1), nullptr);
	Select({ 1 });
	EXPECT_FALSE(mySelection->IsPointReachable(blocked));
	EXPECT_TRUE(mySelection->IsPointReachable(free));

	EXPECT_TRUE(mySelection->PlanGroupMove(blocked, blocked, PLP_UnitSelection::FORMATION_NONE, 1.0f, false, false, 10.0f));
	const PLP_PredefinedSquad* squad = mySquads.GetSquad(1);
	ASSERT_EQ(squad->GetSlots().size(), 1u);
	const QC_Vector3f& place = squad->GetSlots()[0].myPosition;
	EXPECT_TRUE(mesh->IsPositionFree(place, 0)) << place.x << " " << place.z;
	EXPECT_LT((place - blocked).Length(), 40.0f);
}
