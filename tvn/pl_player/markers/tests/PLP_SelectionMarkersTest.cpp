// The selection's markers over the demo data and squads of the harbor's
// infantry: what Init reads, the move targets each squad shows (one merged
// marker, cover targets apart), directions, cover previews, order queues,
// the denied, tactical-aid and pick-up markers; and the outline around the
// union of the members' circles. The effects' world makes models without
// meshes: instances are told apart by their visibility.
#include "PLP_UnitHarborTestSupport.h"

#include "PL3D_Rep.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_Formation.h"
#include "PLP_GenericModel.h"
#include "PLP_SelectionMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
	using SelectionFeedback = TVNP_FeedbackMarkerContainer;
	using OutlineLine = PLP_SelectionMarkers::Line;
	using OutlineCircle = PLP_SelectionMarkers::Circle;

	// Counts world instances alone; the strategic map's list is left out, so a marker shown there
	// would not add to the result. Each instance must have a rep, since it is read without a test.
	u32 locSelectionShown(const SelectionFeedback& someMarkers, u32 aType)
	{
		u32 count = 0;
		for (const PLP_GenericModel* instance : someMarkers.GetType(aType).myWorldInstances)
			count += instance->GetRep()->IsVisibleFlag() ? 1u : 0u;
		return count;
	}

	f32 locOutlineLength(const OutlineLine& aLine) { return (aLine.myEnd - aLine.myStart).Length(); }
}

// Members are destroyed in reverse order of declaration, so the markers go before the context and
// the world that the context points to. Keep the world and the context declared above the markers.
class PLP_SelectionMarkersTest : public PLP_UnitHarborTest
{
protected:
	void SetUp() override
	{
		PLP_UnitHarborTest::SetUp();
		// A fatal assertion in the base SetUp only returns from that function, so the harbor may
		// be half built here. Without this test the code below would run on missing data.
		if (HasFatalFailure())
			return;
		// The context must hold the world before Init receives it; the tests below count instances
		// that exist only in a world.
		myContext.myWorld = &myWorld;
		myRoot = PLCO_DataDirectory::GetInstance()->GetDataRoot();
		myData = Ice::GetMember(myRoot, "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
		ASSERT_NE(myData, nullptr);
		ASSERT_TRUE(myMarkers.Init(myData, myRoot, myContext)) << myLog.Joined();
	}

	// A squad anId of aCount pierRifles around aCentre, sent to targets
	// 20 east of where each stands; those of someCover on cover.
	const PLP_PredefinedSquad* Squad(s32 anId, u16 aFirstUnit, u32 aCount, const QC_Vector3f& aCentre, std::vector<bool> someCover = {})
	{
		// Units stand 3 apart along x with consecutive ids: a first unit of 100, a count of 3 and
		// a centre at x 200 give units 100, 101 and 102 at x 200, 203 and 206. The checks are
		// EXPECT because an ASSERT cannot be used in a function that returns a value.
		for (u32 i = 0; i < aCount; ++i)
			EXPECT_NE(Make(u16(aFirstUnit + i), "pierRifles", aCentre + QC_Vector3f(3.0f * f32(i), 0.0f, 0.0f), 0.0f, anId), nullptr);
		PLP_PredefinedSquad* squad = mySquads.GetSquad(anId);
		EXPECT_NE(squad, nullptr);
		QC_GrowingArray<PLP_FormationSlot> slots;
		slots.Init(4, 4);
		for (u32 i = 0; i < aCount; ++i)
		{
			PLP_FormationSlot slot;
			// Targets keep the units' spacing, so with a centre at x 200 the slots lie at x 220,
			// 223, 226 and so on. The expected means and positions in the tests derive from these
			// offsets.
			slot.myPosition = aCentre + QC_Vector3f(20.0f + 3.0f * f32(i), 0.0f, 0.0f);
			slot.myHeading = 0.5f;
			// The size is tested first, so a cover list shorter than the squad is never read past
			// its end; units beyond it get plain targets, and an empty list means no cover at all.
			slot.myOnCover = i < someCover.size() && someCover[i] ? 1 : 0;
			(void)slots.Add(slot);
		}
		squad->AssignFormationSlots(slots, [](f32, f32) { return 0.0f; });
		// One slot per unit must remain after the assignment, because the tests derive their
		// expected marker counts from the number of units.
		EXPECT_EQ(squad->GetSlots().size(), aCount);
		return squad;
	}
	SelectionFeedback& Feedback() { return *myMarkers.GetFeedbackMarkers(); }

	PLP_EffectWorld3D myWorld{nullptr};
	PLP_EffectContext myContext;
	const Ice* myRoot = nullptr;
	const Ice* myData = nullptr;
	PLP_SelectionMarkers myMarkers;
};

// The expected values are those of the demo data, so a change there has to be repeated here. The
// buoys are read through the class and not through myMarkers: Init publishes them for users
// without an instance.
TEST_F(PLP_SelectionMarkersTest, InitReadsTheDemoDatasMarkersBuoysOutlineAndColours)
{
	for (u32 type = 0; type < SelectionFeedback::NUM_TYPES; ++type)
		EXPECT_TRUE(Feedback().IsEnabled(type)) << SelectionFeedback::ourMemberNames[type];
	EXPECT_EQ(PLP_SelectionMarkers::GetPublishedBuoys().myOrderBuoy, "models\\order_buoy.qrb");
	EXPECT_EQ(PLP_SelectionMarkers::GetPublishedBuoys().myOrderDeniedBouy, "models\\order_denied.qrb");
	EXPECT_FLOAT_EQ(PLP_SelectionMarkers::GetPublishedBuoys().myBuoyFadeoutTime, 2.0f);
	EXPECT_FLOAT_EQ(myMarkers.myVisualRadiusMultiplier, 1.2f);
	EXPECT_EQ(myMarkers.myNumSegments, 16u);
	EXPECT_EQ(myMarkers.myColor, 0xFF3CE63Cu);
	EXPECT_FLOAT_EQ(myMarkers.myLineWidth, 0.25f);
	EXPECT_EQ(myMarkers.myExperienceLevels[4], "TitlePlate");
	EXPECT_EQ(myMarkers.myGenericUnitMarkerPrefab, "TitlePlate");
	EXPECT_EQ(myMarkers.myRequestTextColor, 0xFFFFA0A0u);
	// The bytes are alpha, red, green and blue from the top: 0xFF78C8FF is 255, 120, 200, 255.
	EXPECT_EQ(Feedback().GetType(SelectionFeedback::MOVE).myCoverColor, 0xFF78C8FFu);
}

TEST_F(PLP_SelectionMarkersTest, InitFailsWithoutTheComponentsOrTheStrategicMap)
{
	struct Case
	{
		const char* myName;
		const Ice* myData;
		const Ice* myRoot;
		const char* myLogged;
	};
	// Each case breaks one lookup. The root taken as data has no myVisualComponents directly under
	// it, and the player's UI data taken as root passes the component step but has no myPlayState
	// to find the strategic map in.
	const Case cases[] = {
		{"no data", nullptr, myRoot, "myVisualComponents"},
		{"no components", myRoot, myRoot, "myVisualComponents"},
		{"no strategic map", myData, myData, "myPlayState.myStrategicMap"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// The first two cases expect the same text, so a message left from the first would let the
		// second pass without logging anything.
		myLog.Clear();
		PLP_SelectionMarkers markers;
		EXPECT_FALSE(markers.Init(test.myData, test.myRoot, myContext));
		EXPECT_TRUE(myLog.Contains(test.myLogged)) << myLog.Joined();
	}
}

// The expected count is one for the plain targets together, if there are any, plus one for each
// cover target: four units with one on cover give 1 + 1 = 2, and three on cover give 0 + 3 = 3.
TEST_F(PLP_SelectionMarkersTest, EachSquadShowsOneMergedMoveMarkerAndItsCoverTargetsApart)
{
	struct Case
	{
		const char* myName;
		u32 myCount;
		std::vector<bool> myCover;
		u32 myMarkers;
	};
	const Case cases[] = {
		{"one target", 1, {}, 1},
		{"three plain, one cover", 4, {false, true, false, false}, 2},
		{"all on cover", 3, {true, true, true}, 3},
	};
	// Ids run on across the cases so that no squad or unit is made twice: squads 10, 11 and 12
	// hold units 100, 101 to 104 and 105 to 107.
	s32 id = 10;
	u16 unit = 100;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// Must be computed before the next line raises the id. The centres come out at x 700, 750
		// and 800, which keeps the squads apart.
		const QC_Vector3f centre(200.0f + 50.0f * f32(id), 0.0f, 300.0f);
		const PLP_PredefinedSquad* squad = Squad(id++, unit, test.myCount, centre, test.myCover);
		unit = u16(unit + test.myCount);
		// Puts up a direction marker first, so that the zero expected below shows that the move
		// targets clear it.
		Feedback().ShowMarker(SelectionFeedback::MOVE_DIRECTION, true, centre, 1.0f, 0.0f, false);
		// The null squad must be passed over without adding a marker. Nothing is cleared between
		// the cases, so the counts also show that a new call replaces the last one's markers;
		// added up they would be 1, 3 and 6.
		myMarkers.ShowMoveTargetMarkers({squad, nullptr});
		const std::vector<PLP_SelectionMarkers::Entry>& listed = myMarkers.GetWorkList();
		ASSERT_EQ(listed.size(), test.myMarkers);
		EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), test.myMarkers);
		EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE_DIRECTION), 0u);
		const u32 cover = u32(std::count_if(listed.begin(), listed.end(), [](const auto& anEntry) { return anEntry.myCoverFlag; }));
		EXPECT_EQ(cover, u32(std::count(test.myCover.begin(), test.myCover.end(), true)));
		for (const PLP_SelectionMarkers::Entry& entry : listed)
		{
			// Cover targets, and a plain target with nothing to merge with, keep the radius of
			// their unit and the heading of 0.5 from their slot.
			if (entry.myCoverFlag || test.myCount == 1)
			{
				EXPECT_FLOAT_EQ(entry.myRadius, 1.5f);
				EXPECT_FLOAT_EQ(entry.myHeading, 0.5f);
				continue;
			}
			// The three plain targets at 20, 26 and 29 east: their mean, the
			// sum of their radii, no heading.
			EXPECT_FLOAT_EQ(entry.myPosition.x, centre.x + 25.0f);
			// Three plain radii of 1.5 add up to 4.5. The cover target at 23 east counts in
			// neither this sum nor the mean, which is (20 + 26 + 29) / 3 = 25.
			EXPECT_FLOAT_EQ(entry.myRadius, 4.5f);
			EXPECT_FLOAT_EQ(entry.myHeading, 0.0f);
		}
	}
}

// Directions take every target, on cover or not, so squads of three and two give 5. Previews take
// the cover targets alone, one from each squad, so 2.
TEST_F(PLP_SelectionMarkersTest, DirectionsAndCoverPreviewsListEveryTargetOfTheirKind)
{
	const PLP_PredefinedSquad* first = Squad(10, 100, 3, QC_Vector3f(200.0f, 0.0f, 300.0f), {true, false, false});
	const PLP_PredefinedSquad* second = Squad(11, 110, 2, QC_Vector3f(300.0f, 0.0f, 300.0f), {false, true});
	myMarkers.ShowMoveMarker(QC_Vector3f(250.0f, 0.0f, 300.0f));
	myMarkers.ShowMoveDirectionMarkers({first, second});
	EXPECT_EQ(myMarkers.GetWorkList().size(), 5u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE_DIRECTION), 5u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 0u);
	// No preview while the move marker still shows.
	myMarkers.ShowMoveMarker(QC_Vector3f(250.0f, 0.0f, 300.0f));
	// The refused preview must leave before it clears anything: the five directions from the call
	// above are still expected afterwards.
	myMarkers.ShowCoverPreview({first, second});
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::COVER_POSITION_PREVIEW), 0u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE_DIRECTION), 5u);
	// Once it has faded: the two cover targets, the directions cleared.
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 2.5f;
	// Only the clock has moved since the refusal and nothing was hidden, so the preview has to
	// judge the move marker by its time and not by its visibility.
	myMarkers.ShowCoverPreview({first, second});
	EXPECT_EQ(myMarkers.GetWorkList().size(), 2u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::COVER_POSITION_PREVIEW), 2u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE_DIRECTION), 0u);
	myMarkers.ClearCoverPreview();
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::COVER_POSITION_PREVIEW), 0u);
	// A move shows its targets and clears the preview.
	myMarkers.ShowCoverPreview({first});
	// One preview is up from the line before, so the zero that follows proves the clearing and not
	// just an empty start.
	myMarkers.ShowMoveTargetMarkers({first});
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::COVER_POSITION_PREVIEW), 0u);
	myMarkers.ClearMoveMarkers();
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 0u);
}

TEST_F(PLP_SelectionMarkersTest, TheOrderQueueShowsTheFirstLivingUnitsQueuedOrders)
{
	const PLP_PredefinedSquad* squad = Squad(10, 100, 2, QC_Vector3f(200.0f, 0.0f, 300.0f));
	PLP_Unit* first = myTable->GetUnit(100);
	PLP_Unit* second = myTable->GetUnit(101);
	ASSERT_TRUE(first && second);
	for (s32 i = 0; i < 3; ++i)
		ASSERT_TRUE(first->AddQueuedOrder(0, QC_Vector3f(220.0f + 10.0f * f32(i), 0.0f, 300.0f)));
	ASSERT_TRUE(second->AddQueuedOrder(0, QC_Vector3f(260.0f, 0.0f, 300.0f)));
	// This marker must be replaced by the queue's: three are expected next, not four. The second
	// unit's own order is not added either, as one unit speaks for the whole squad.
	myMarkers.ShowMoveMarker(QC_Vector3f(250.0f, 0.0f, 300.0f));
	myMarkers.ShowOrderQueueMarkers({squad});
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 3u);
	// Each with its unit type's radius.
	EXPECT_FLOAT_EQ(Feedback().GetType(SelectionFeedback::MOVE).myWorldInstances[0]->GetRep()->myScale[0], 1.5f);
	// With the first dead, the second's one order.
	first->myHealth = 0;
	myMarkers.ShowOrderQueueMarkers({squad});
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 1u);
	second->myHealth = 0;
	// With no living unit and a null squad there is nothing to list, yet the marker of the
	// previous call must still be hidden.
	myMarkers.ShowOrderQueueMarkers({squad, nullptr});
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 0u);
}

// Two move markers in a row leave one, since a move starts the type afresh, while tactical aids
// and pick-up spots pile up. The scale of an instance shows the radius it was given.
TEST_F(PLP_SelectionMarkersTest, SinglePointMarkersTakeTheirTypeAndRadius)
{
	myMarkers.ShowMoveMarker(QC_Vector3f(250.0f, 0.0f, 300.0f));
	myMarkers.ShowMoveMarker(QC_Vector3f(260.0f, 0.0f, 300.0f));
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 1u);
	EXPECT_FLOAT_EQ(Feedback().GetType(SelectionFeedback::MOVE).myWorldInstances[0]->GetRep()->myScale[0], 20.0f);
	Feedback().ShowMarker(SelectionFeedback::MOVE_DIRECTION, false, QC_Vector3f(), 1.0f, 0.0f, false);
	// A refused order clears the move's markers.
	myMarkers.ShowDeniedMarker(QC_Vector3f(255.0f, 0.0f, 300.0f));
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE), 0u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::MOVE_DIRECTION), 0u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::DENIED), 1u);
	EXPECT_FLOAT_EQ(Feedback().GetType(SelectionFeedback::DENIED).myWorldInstances[0]->GetRep()->myScale[0], 3.0f);
	// Tactical aids and pick-up spots add one each.
	for (s32 i = 0; i < 2; ++i)
	{
		myMarkers.ShowTacticalAidMarker(QC_Vector3f(100.0f * f32(i), 0.0f, 50.0f), 1.0f, 0.0f);
		myMarkers.ShowPickupSpotMarker(QC_Vector3f(100.0f * f32(i), 0.0f, 80.0f));
	}
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::TA_PLACED), 2u);
	EXPECT_EQ(locSelectionShown(Feedback(), SelectionFeedback::LOAD_PICKUP_SPOT), 2u);
	EXPECT_FLOAT_EQ(Feedback().GetType(SelectionFeedback::LOAD_PICKUP_SPOT).myWorldInstances[1]->GetRep()->myScale[0], 10.0f);
}

// Circles follow the order of the members and lie where the units stand, not at their targets: the
// third is at 200 + 2 * 3 = 206, with a radius of 1.5 * 1.2 = 1.8.
TEST_F(PLP_SelectionMarkersTest, ASquadsCirclesAreItsMembersWithTheRadiusMultiplied)
{
	const PLP_PredefinedSquad* squad = Squad(10, 100, 3, QC_Vector3f(200.0f, 0.0f, 300.0f));
	const std::vector<OutlineCircle> circles = myMarkers.GetSquadCircles(*squad);
	ASSERT_EQ(circles.size(), 3u);
	EXPECT_FLOAT_EQ(circles[2].myCentre.x, 206.0f);
	EXPECT_FLOAT_EQ(circles[0].myRadius, 1.5f * 1.2f);
}

TEST(PLP_SelectionOutlineTest, ALoneUnitGetsAFullCircleAndNoJoins)
{
	std::vector<OutlineLine> lines;
	// The centre is raised to a height of 2 on purpose: lines drawn at height 0 would be about
	// 2.83 from it instead of 2, so the distance check also covers the height.
	PLP_SelectionMarkers::BuildOutline({{QC_Vector3f(10.0f, 2.0f, 10.0f), 2.0f}}, 16, lines);
	ASSERT_EQ(lines.size(), 16u);
	for (const OutlineLine& line : lines)
	{
		EXPECT_NEAR((line.myStart - QC_Vector3f(10.0f, 2.0f, 10.0f)).Length(), 2.0f, 1e-4f);
		// A chord of one sixteenth of a circle is 2 r sin(pi / 16), here about 0.78.
		EXPECT_NEAR(locOutlineLength(line), 2.0f * 2.0f * std::sin(3.14159265f / 16.0f), 1e-4f);
	}
	// The last sample closes the circle where the first began.
	EXPECT_NEAR((lines.back().myEnd - lines.front().myStart).Length(), 0.0f, 1e-4f);
}

TEST(PLP_SelectionOutlineTest, OverlappingUnitsGetOneClosedOutline)
{
	struct Case
	{
		const char* myName;
		std::vector<OutlineCircle> myCircles;
		// Two joins for each overlapping pair, one at either crossing. In the row of three the
		// outer circles are 6 apart with radii of 2 and do not touch, so two pairs give 4.
		u32 myJoins;
	};
	const Case cases[] = {
		{"two side by side", {{QC_Vector3f(0.0f, 0.0f, 0.0f), 2.0f}, {QC_Vector3f(3.0f, 0.0f, 0.0f), 2.0f}}, 2},
		// The hidden arc of the second begins just after its first sample:
		// that sample's end is joined too.
		{"hidden after the first sample", {{QC_Vector3f(0.0f, 0.0f, 0.0f), 2.0f}, {QC_Vector3f(-2.15f, 0.0f, -2.57f), 2.0f}}, 2},
		{"three in a row", {{QC_Vector3f(0.0f, 0.0f, 0.0f), 2.0f}, {QC_Vector3f(3.0f, 0.0f, 0.0f), 2.0f}, {QC_Vector3f(6.0f, 0.0f, 0.0f), 2.0f}}, 4},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::vector<OutlineLine> lines;
		PLP_SelectionMarkers::BuildOutline(test.myCircles, 16, lines);
		// Every line end is shared by exactly one other line end: a closed
		// path (or closed paths), no loose end.
		for (u32 i = 0; i < lines.size(); ++i)
		{
			for (const QC_Vector3f* point : {&lines[i].myStart, &lines[i].myEnd})
			{
				// A count of 0 is a loose end and 2 or more a branch. Starts and ends are both
				// compared, so the lines need not all run the same way round.
				u32 shared = 0;
				for (u32 j = 0; j < lines.size(); ++j)
				{
					if (j == i)
						continue;
					shared += (lines[j].myStart - *point).Length() < 1e-3f ? 1u : 0u;
					shared += (lines[j].myEnd - *point).Length() < 1e-3f ? 1u : 0u;
				}
				EXPECT_EQ(shared, 1u) << "line " << i;
			}
		}
		// No line lies inside another member's circle, and the joins are
		// short.
		u32 joins = 0;
		for (const OutlineLine& line : lines)
		{
			// A chord's middle lies slightly inside its own circle: 2 * (1 - cos(pi / 16)) is
			// about 0.04 for a radius of 2. The slack of 0.1 below keeps a line from being counted
			// against the circle it belongs to.
			const QC_Vector3f middle = (line.myStart + line.myEnd) * 0.5f;
			u32 inside = 0;
			for (const OutlineCircle& circle : test.myCircles)
				inside += (middle - circle.myCentre).Length() < circle.myRadius - 0.1f ? 1u : 0u;
			EXPECT_EQ(inside, 0u);
			// A line is part of a circle only if both ends lie on it and its length is that of a
			// full chord. The length is needed because a short join could have both ends on the
			// same circle.
			const bool onOneCircle = std::any_of(test.myCircles.begin(), test.myCircles.end(), [&](const OutlineCircle& aCircle) {
				return std::fabs((line.myStart - aCircle.myCentre).Length() - aCircle.myRadius) < 1e-3f &&
					   std::fabs((line.myEnd - aCircle.myCentre).Length() - aCircle.myRadius) < 1e-3f &&
					   std::fabs(locOutlineLength(line) - 2.0f * aCircle.myRadius * std::sin(3.14159265f / 16.0f)) < 1e-3f;
			});
			if (!onOneCircle)
			{
				++joins;
				EXPECT_LT(locOutlineLength(line), 1.0f);
			}
		}
		EXPECT_EQ(joins, test.myJoins);
	}
}
