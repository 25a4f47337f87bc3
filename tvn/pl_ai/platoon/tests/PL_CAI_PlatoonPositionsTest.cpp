// The platoon's position search on a scripted position map: the rings each
// band asks for (widened on retreat, narrowed on offence), the search with
// buildings of infantry that may take houses, the slots and
// bands of the units, the copies of a lower band's candidates, the places
// handed out at least a quarter of pi apart, and the terrain id of a group.
#include "PL_CAI_PlatoonPositions.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_Type.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
	using Positions = PL_CAI_PlatoonPositions;
	using Ring = std::pair<f32, f32>;

	// Answers every search from a script and records what was asked.
	class ScriptedMap : public Positions::PositionMap
	{
	public:
		// The two search methods fill this struct by position in braces, so a new member belongs
		// at the end with a default; one put in between would shift the later values into the
		// wrong members.
		struct Call
		{
			f32 myMin;
			f32 myMax;
			s32 myTerrainId;
			bool myRetreatFlag;
			s32 myModeValue;
			// Asked with cells, for the movement class and the lead
			// position given.
			bool myCellsFlag = false;
			s32 myMovementClass = -1;
			QC_Vector3f myLead;
		};
		// The centre, the unnamed numbers and the final pointer are ignored, so a test sees only
		// what Call holds. A change in those arguments would go unnoticed here.
		s32 SearchPositions(s32 aTerrainId, Positions::Points& someOut, const QC_Vector3f&, f32 aMin, f32 aMax, s32, s32 aMovementClass,
			const QC_Vector3f& aLead, bool aRetreatFlag, s32 aModeValue, const QC_Vector2f*) const override
		{
			// The call is recorded before the script answers. A script may therefore read
			// myCalls.size() and finds 1 during the first search, which the amphibious test
			// depends on.
			myCalls.push_back({ aMin, aMax, aTerrainId, aRetreatFlag, aModeValue, false, aMovementClass, aLead });
			return PrivAnswer(aMin, aMax, someOut);
		}
		// The buildings of myBuildings come with every answer found.
		s32 SearchPositionsWithCells(QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, s32 aTerrainId, Positions::Points& someOut,
			const QC_Vector3f&, f32 aMin, f32 aMax, s32, s32 aMovementClass, const QC_Vector3f& aLead, bool aRetreatFlag, s32 aModeValue,
			const QC_Vector2f*, s32) const override
		{
			myCalls.push_back({ aMin, aMax, aTerrainId, aRetreatFlag, aModeValue, true, aMovementClass, aLead });
			const s32 code = PrivAnswer(aMin, aMax, someOut);
			// Buildings are handed over only with an OK answer, as the points are. After any other
			// code both lists stay as they came in.
			if (code == PL_CAI_POS_OK)
				for (const PL_CAI_BuildingRecord& building : myBuildings)
					someBuildings.Add(building);
			return code;
		}
		s32 GetTerrainValue(s32, const QC_Vector3f& aPosition) const override { return myTerrainValue(aPosition); }
		// No line is ever blocked on this map, so a refusal can come only from the script's code
		// or from the terrain value.
		bool LineTest(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return true; }

		// Gets the inner and outer radius of the ring asked for and fills the points. It replaces
		// the map's whole geometry: nothing checks that a scripted point lies in the ring.
		std::function<s32(f32, f32, std::vector<QC_Vector2f>&)> myScript;
		// The default 0 is no usable terrain id, so a group gets its id from its units unless a
		// test replaces this function.
		std::function<s32(const QC_Vector3f&)> myTerrainValue = [](const QC_Vector3f&) { return 0; };
		std::vector<PL_CAI_BuildingRecord> myBuildings;
		// Mutable because the map's search methods are const but still have to record their calls.
		mutable std::vector<Call> myCalls;

	private:
		// Both searches answer through here, so a ring gives the same code and points with or
		// without cells, and only the buildings differ.
		s32 PrivAnswer(f32 aMin, f32 aMax, Positions::Points& someOut) const
		{
			// Without a script every ring is refused. The caller then goes through its whole list
			// of rings, which is how the ring test gets to see all of them.
			if (!myScript)
				return PL_CAI_POS_BLOCKED;
			std::vector<QC_Vector2f> points;
			const s32 code = myScript(aMin, aMax, points);
			// Points that a script pushes together with another code are dropped, so a refused
			// ring cannot leak candidates into the result.
			if (code == PL_CAI_POS_OK)
				for (const QC_Vector2f& p : points)
					someOut.Add(p);
			return code;
		}
	};

	// The second argument is the world's z, with the height fixed at 0. Terrain id 1 is within the
	// accepted range of 1 to 4, so a group of default units needs no probing of the map.
	Positions::Unit MakeUnit(f32 anX, f32 aZ, s32 aTerrainId = 1, s32 aMovementClass = 1)
	{
		Positions::Unit unit;
		unit.myId = 1;
		unit.myPosition = QC_Vector3f(anX, 0.0f, aZ);
		unit.myTerrainId = aTerrainId;
		unit.myMovementClass = aMovementClass;
		return unit;
	}

	// Each pair is a mode or count first and the band second: { 2, 1 } is mode 2 in band 1. The
	// last pair also takes the units left over, so a single pair covers a group of any size.
	// Formation 4 forms no rows.
	Positions::Setup MakeSetup(s32 aKind, std::vector<std::pair<s32, s32>> someSlots, s32 aFormation = 4)
	{
		Positions::Setup setup;
		setup.mySituation = aKind;
		setup.myPairs = std::move(someSlots);
		setup.myFinalValue = aFormation;
		return setup;
	}

	// A point at aDistance from the origin on bearing aDegrees (atan2(x, z)).
	QC_Vector2f OnBearing(f32 aDegrees, f32 aDistance)
	{
		// Sine goes to x and cosine to z, so bearing 0 points along +z and 90 along +x:
		// OnBearing(90, 30) is about (30, 0). Swapping them would mirror the bearings that Degrees
		// reads back.
		const f32 r = aDegrees * 3.14159265f / 180.0f;
		return QC_Vector2f(aDistance * std::sin(r), aDistance * std::cos(r));
	}

	f32 Degrees(const QC_Vector2f& aPoint)
	{
		return Positions::Bearing(QC_Vector3f(0.0f, 0.0f, 0.0f), aPoint) * 180.0f / 3.14159265f;
	}

	class PL_CAI_PlatoonPositionsTest : public ::testing::Test
	{
	protected:
		Positions::Search MakeSearch(bool aSinglePlayerFlag = false)
		{
			Positions::Search search;
			search.myMap = &myMap;
			search.mySinglePlayerFlag = aSinglePlayerFlag;
			return search;
		}
		// Keeps the order in which the rings were asked. Comparing the whole vector therefore also
		// catches a missing, extra or swapped search.
		std::vector<Ring> Rings() const
		{
			std::vector<Ring> rings;
			for (const ScriptedMap::Call& call : myMap.myCalls)
				rings.emplace_back(call.myMin, call.myMax);
			return rings;
		}

		LogCapture myLog;
		ScriptedMap myMap;
		// The amphibious test's script reads this through the fixture, so each case can change the
		// first answer while the script stays the same.
		s32 myFirstCode = PL_CAI_POS_OK;
		const QC_Vector3f myCentre = QC_Vector3f(0.0f, 0.0f, 0.0f);
	};
}

TEST_F(PL_CAI_PlatoonPositionsTest, BandRingsWidenOnRetreatAndNarrowOnOffence)
{
	struct Case
	{
		const char* myName;
		s32 myKind;
		s32 myBand;
		bool mySinglePlayerFlag;
		f32 myNear;
		f32 myFar;
		std::vector<Ring> myRings;
	};
	// Band 1 starts at [near + 5, near + 25], so near 10 gives [15, 35], and a retreat adds rings
	// 30 wide from the last outer radius: [35, 65], [65, 95]. In single-player the outer edge is
	// near + 35. Band 0 is [0, near], band 2 starts at [near + 30, near + 60], and band 3 at [far
	// + 10, far + 30].
	const Case cases[] = {
		{ "retreat widens three times", Positions::KIND_RETREAT, 1, false, 10.0f, 100.0f, { { 15, 35 }, { 35, 65 }, { 65, 95 } } },
		{ "offence band 1 stops at 20 or below", Positions::KIND_OFFENSIVE, 1, false, 10.0f, 100.0f, { { 15, 35 } } },
		{ "offence band 1 narrows once", Positions::KIND_OFFENSIVE, 1, false, 40.0f, 100.0f, { { 45, 65 }, { 5, 35 } } },
		{ "single-player band 1 reaches 35", Positions::KIND_DEFENSIVE, 1, true, 10.0f, 100.0f, { { 15, 45 } } },
		{ "band 0 widens outside single-player", Positions::KIND_OFFENSIVE, 0, false, 30.0f, 100.0f, { { 0, 30 }, { 30, 60 }, { 60, 90 } } },
		{ "band 0 narrows in single-player", Positions::KIND_OFFENSIVE, 0, true, 30.0f, 100.0f, { { 0, 30 } } },
		{ "a small band 0 becomes [0, 20]", Positions::KIND_DEFENSIVE, 0, true, 5.0f, 100.0f, { { 0, 20 } } },
		{ "band 2", Positions::KIND_DEFENSIVE, 2, false, 10.0f, 100.0f, { { 40, 70 }, { 10, 40 } } },
		{ "band 3 from the far radius", Positions::KIND_OFFENSIVE, 3, false, 10.0f, 100.0f, { { 110, 130 }, { 70, 100 }, { 40, 70 } } },
	};
	for (const Case& c : cases)
	{
		// Calls pile up in the map over the whole test, so without this a case would be compared
		// with the rings of the cases before it too.
		myMap.myCalls.clear();
		Positions::Points out;
		out.Init(50, 50);
		const std::vector<Positions::Unit> units = { MakeUnit(200.0f, 0.0f) };
		// The far radius comes before the near one in this call, and both are plain f32, so
		// swapped arguments would still compile. The result is false because the map, having no
		// script, refuses every ring.
		EXPECT_FALSE(Positions::GetPositionsForRange(MakeSearch(c.mySinglePlayerFlag), c.myKind, c.myBand, units, out, c.myFar, c.myNear,
			QC_Vector2f(-1.0f, -1.0f), myCentre))
			<< c.myName;
		EXPECT_EQ(Rings(), c.myRings) << c.myName;
		for (const ScriptedMap::Call& call : myMap.myCalls)
		{
			// An offence searches with mode value 0, defence and retreat with 2. The retreat flag
			// below is what tells the last two apart.
			EXPECT_EQ(call.myModeValue, c.myKind == Positions::KIND_OFFENSIVE ? 0 : 2) << c.myName;
			EXPECT_EQ(call.myRetreatFlag, c.myKind == Positions::KIND_RETREAT) << c.myName;
			EXPECT_EQ(call.myTerrainId, 1) << c.myName;
		}
	}
}

TEST_F(PL_CAI_PlatoonPositionsTest, SinglePlayerBand2FollowsTheLargestFireRange)
{
	struct Case
	{
		f32 myMaxRange;
		f32 myViewRange;
		// The ring covers the last 20 before the range used: 80 gives [60, 80]. A range of 150
		// with a view of 100 is cut to 100 and gives [80, 100]. A fire range of 0 falls back on
		// the view range, so a view of 50 gives [30, 50].
		Ring myRing;
	};
	// A fire range beyond the view range counts as the view range; one of
	// 100000 or more gives the fallback ring.
	const Case cases[] = { { 80.0f, 100.0f, { 60, 80 } }, { 150.0f, 100.0f, { 80, 100 } }, { 0.0f, 50.0f, { 30, 50 } },
		{ 0.0f, 100000.0f, { 0, 20 } } };
	for (const Case& c : cases)
	{
		Positions::Unit unit = MakeUnit(0.0f, 0.0f);
		unit.myMaxRange = c.myMaxRange;
		unit.myViewRange = c.myViewRange;
		myMap.myCalls.clear();
		Positions::Points out;
		out.Init(50, 50);
		// The first ring already succeeds, so the single ring expected below also shows that the
		// search stops at the first success.
		myMap.myScript = [](f32, f32, std::vector<QC_Vector2f>& somePoints) {
			somePoints.push_back(QC_Vector2f(1.0f, 1.0f));
			return s32(PL_CAI_POS_OK);
		};
		EXPECT_TRUE(Positions::GetPositionsForRange(MakeSearch(true), 1, 2, { unit }, out, 100.0f, 10.0f, QC_Vector2f(-1.0f, -1.0f), myCentre));
		EXPECT_EQ(Rings(), std::vector<Ring>{ c.myRing }) << c.myMaxRange << " " << c.myViewRange;
	}
}

TEST_F(PL_CAI_PlatoonPositionsTest, InfantryThatMayTakeHousesAsksForCellsAndPutsTheBuildingsFirst)
{
	myMap.myScript = [](f32, f32, std::vector<QC_Vector2f>& somePoints) {
		somePoints.push_back(QC_Vector2f(5.0f, 0.0f));
		return s32(PL_CAI_POS_OK);
	};
	// The height 10 differs from the z value 30 on purpose of the check below: a candidate has to
	// take x and z, not x and y.
	myMap.myBuildings = { { 77u, QC_Vector3f(40.0f, 10.0f, 30.0f), 1 } };
	struct Case
	{
		const char* myName;
		bool myGoIntoHousesFlag;
		s32 myLeadCategory;
		bool myCellsFlag;
	};
	// Cells are asked for only when both conditions hold. Each of the two other cases breaks just
	// one of them.
	const Case cases[] = {
		{ "infantry lead, houses allowed", true, 0, true },
		{ "infantry lead, houses forbidden", false, 0, false },
		{ "a vehicle lead", true, 1, false },
	};
	for (const Case& c : cases)
	{
		myMap.myCalls.clear();
		Positions::Unit lead = MakeUnit(0.0f, 0.0f);
		lead.myCategory = c.myLeadCategory;
		Positions::Search search = MakeSearch();
		search.myGoIntoHousesFlag = c.myGoIntoHousesFlag;
		std::vector<QC_Vector2f> out;
		ASSERT_TRUE(Positions::GetPositionsForUnits(search, { lead }, out, MakeSetup(Positions::KIND_DEFENSIVE, { { 1, 0 } }), myCentre, 100.0f, 30.0f,
			QC_Vector2f(-1.0f, -1.0f)))
			<< c.myName;
		// An ASSERT, because the next line reads the first call and would index an empty vector if
		// no search had been made.
		ASSERT_EQ(myMap.myCalls.size(), 1u) << c.myName;
		EXPECT_EQ(myMap.myCalls[0].myCellsFlag, c.myCellsFlag) << c.myName;
	}

	// The building's place leads the band's candidates, the points follow.
	Positions::Points candidates;
	candidates.Init(50, 50);
	// The band search is called directly because GetPositionsForUnits returns only the places
	// chosen, not the order of the candidates behind them.
	ASSERT_TRUE(Positions::GetPositionsForRangeAlternative(MakeSearch(), Positions::KIND_DEFENSIVE, 0, { MakeUnit(0.0f, 0.0f) }, candidates, 100.0f,
		30.0f, QC_Vector2f(-1.0f, -1.0f), myCentre));
	ASSERT_EQ(candidates.Count(), 2);
	EXPECT_EQ(candidates[0].x, 40.0f);
	// The candidate's y holds the building's world z of 30. A value of 10 here would mean that the
	// height had been taken.
	EXPECT_EQ(candidates[0].y, 30.0f);
	EXPECT_EQ(candidates[1].x, 5.0f);
}

TEST_F(PL_CAI_PlatoonPositionsTest, AfterABlockedPathTheCellSearchAsksForAnAmphibiousUnit)
{
	// The first try finds the path blocked, the later ones find nothing.
	myMap.myScript = [this](f32, f32, std::vector<QC_Vector2f>&) {
		// Only the first search gets the case's code. The later ones are refused plainly, so a
		// change seen in them must come from that first answer.
		return s32(myMap.myCalls.size() == 1 ? myFirstCode : PL_CAI_POS_BLOCKED);
	};
	// This unit and byLand differ only in the movement class of their carrier. Any difference in
	// the results is therefore due to the carrier being amphibious and not to its position.
	Positions::Unit carried = MakeUnit(0.0f, 0.0f);
	carried.myCarrierMovementClass = PL_CAI_Type::MOVEMENT_AMPHIBIOUS;
	carried.myCarrierPosition = QC_Vector3f(7.0f, 0.0f, 8.0f);
	Positions::Unit byLand = MakeUnit(0.0f, 0.0f);
	byLand.myCarrierMovementClass = PL_CAI_Type::MOVEMENT_GROUND_VEHICLE;
	byLand.myCarrierPosition = QC_Vector3f(7.0f, 0.0f, 8.0f);
	struct Case
	{
		const char* myName;
		s32 myFirstCode;
		std::vector<Positions::Unit> myUnits;
		s32 myMovementClass;
		f32 myLeadX;
	};
	// In the first case the amphibious unit at x = 3 is used, although a later unit has an
	// amphibious carrier at x = 7. With the carried unit alone, the lead position becomes the
	// carrier's, x = 7. A carrier by land or another refusal code leaves the lead at x = 0.
	const Case cases[] = {
		{ "an amphibious unit of the group", PL_CAI_POS_PATHBLOCKED,
			{ MakeUnit(0.0f, 0.0f), MakeUnit(3.0f, 0.0f, 1, PL_CAI_Type::MOVEMENT_AMPHIBIOUS), carried }, PL_CAI_Type::MOVEMENT_AMPHIBIOUS, 3.0f },
		{ "the lead's amphibious carrier", PL_CAI_POS_PATHBLOCKED, { carried }, PL_CAI_Type::MOVEMENT_AMPHIBIOUS, 7.0f },
		{ "a carrier by land changes nothing", PL_CAI_POS_PATHBLOCKED, { byLand }, PL_CAI_Type::MOVEMENT_INFANTRY, 0.0f },
		{ "not a blocked path", PL_CAI_POS_LOSBLOCKED, { MakeUnit(0.0f, 0.0f), MakeUnit(3.0f, 0.0f, 1, PL_CAI_Type::MOVEMENT_AMPHIBIOUS) },
			PL_CAI_Type::MOVEMENT_INFANTRY, 0.0f },
	};
	for (const Case& c : cases)
	{
		myMap.myCalls.clear();
		myFirstCode = c.myFirstCode;
		Positions::Points candidates;
		candidates.Init(50, 50);
		// A retreat in band 1 with near 10 asks for three rings. That leaves two searches after
		// the blocked one in which the changed class and lead can be seen.
		EXPECT_FALSE(Positions::GetPositionsForRangeAlternative(MakeSearch(), Positions::KIND_RETREAT, 1, c.myUnits, candidates, 100.0f, 10.0f,
			QC_Vector2f(-1.0f, -1.0f), myCentre))
			<< c.myName;
		ASSERT_EQ(myMap.myCalls.size(), 3u) << c.myName;
		EXPECT_EQ(myMap.myCalls[0].myMovementClass, PL_CAI_Type::MOVEMENT_INFANTRY) << c.myName;
		// Both later searches are checked, since the switch has to last for the rest of the band
		// and not for one ring only.
		for (size_t i = 1; i < 3; ++i)
		{
			EXPECT_EQ(myMap.myCalls[i].myMovementClass, c.myMovementClass) << c.myName;
			EXPECT_EQ(myMap.myCalls[i].myLead.x, c.myLeadX) << c.myName;
		}
	}
	// The rings change as in the plain search.
	EXPECT_EQ(Rings(), (std::vector<Ring>{ { 15, 35 }, { 35, 65 }, { 65, 95 } }));
}

TEST_F(PL_CAI_PlatoonPositionsTest, TerrainIdOfAGroup)
{
	// Only places beyond x = 100 have an id. The unit at x = 101 can thus get 3 from the map,
	// while the one at the origin finds nothing but 0.
	myMap.myTerrainValue = [](const QC_Vector3f& aPosition) { return aPosition.x > 100.0f ? 3 : 0; };
	struct Case
	{
		const char* myName;
		std::vector<Positions::Unit> myUnits;
		u16 myId;
	};
	// Id 7 is outside 1 to 4 and is passed over, so the next unit's 2 wins before the 3 is
	// reached. The copter has id 0 and stands where the map also says 0, so its 1 comes from its
	// movement class.
	const Case cases[] = {
		{ "first unit with an id in 1 to 4", { MakeUnit(0, 0, 7), MakeUnit(0, 0, 2), MakeUnit(0, 0, 3) }, 2 },
		{ "a copter lead", { MakeUnit(0, 0, 0, 3) }, 1 },
		{ "probed around the lead", { MakeUnit(101.0f, 0, 0, 0) }, 3 },
		{ "nothing found", { MakeUnit(0, 0, 0, 0) }, 0 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(Positions::GetTerrainIdForUnits(&myMap, c.myUnits), c.myId) << c.myName;
	EXPECT_TRUE(myLog.Contains("TERRAIN ID==0 for all units")) << myLog.Joined();

	// A group without terrain id asks the map nothing and finds no place.
	std::vector<QC_Vector2f> out;
	// The output is filled even on failure: one entry per unit, holding the default place passed
	// in as the last argument. A caller can index it by unit whatever the result.
	EXPECT_FALSE(Positions::GetPositionsForUnits(MakeSearch(), { MakeUnit(0, 0, 0, 0) }, out, MakeSetup(1, { { 1, 0 } }), myCentre, 100.0f, 10.0f,
		QC_Vector2f(-1.0f, -1.0f)));
	// Only position searches are recorded, so this does not rule out terrain values being read
	// while the id was looked for.
	EXPECT_TRUE(myMap.myCalls.empty());
	ASSERT_EQ(out.size(), 1u);
	EXPECT_EQ(out[0].x, -1.0f);
	EXPECT_TRUE(myLog.Contains("Terrain id 0 returned.")) << myLog.Joined();
}

TEST_F(PL_CAI_PlatoonPositionsTest, SlotsGiveBandsToTheNearestUnitsFirst)
{
	// Slots: one unit to band 0, one to band 2, every further one to band 3.
	const Positions::Setup setup = MakeSetup(1, { { 1, 0 }, { 1, 2 }, { 1, 3 } });
	// The distances are 50, 10, 30 and 10. Units 1 and 3 tie, so unit 1 gets band 0 and unit 3
	// gets band 2; units 2 and 0 are left for band 3.
	const std::vector<Positions::Unit> units = { MakeUnit(50, 0), MakeUnit(10, 0), MakeUnit(30, 0), MakeUnit(10, 0) };
	std::vector<s32> bands;
	std::vector<s32> bandUnits[Positions::NUM_BANDS];
	Positions::AssignBandsByDistance(units, setup, myCentre, bands, bandUnits);
	// Equal distances: the lower index wins.
	EXPECT_EQ(bands, (std::vector<s32>{ 3, 0, 3, 2 }));
	// A band lists its units from near to far, not by index: unit 2 at 30 comes before unit 0 at
	// 50.
	EXPECT_EQ(bandUnits[3], (std::vector<s32>{ 2, 0 }));

	// A set-up of band 3 only puts every unit in [a + 10, a + 30].
	std::vector<QC_Vector2f> out;
	myMap.myScript = [](f32, f32, std::vector<QC_Vector2f>& somePoints) {
		somePoints.push_back(QC_Vector2f(0.0f, 120.0f));
		return s32(PL_CAI_POS_OK);
	};
	EXPECT_TRUE(Positions::GetPositionsForUnits(MakeSearch(), units, out, MakeSetup(1, { { 0, 3 } }), myCentre, 100.0f, 10.0f,
		QC_Vector2f(-1.0f, -1.0f)));
	// Four units in the band still cause one search only, because candidates are fetched per band
	// and then shared out.
	EXPECT_EQ(Rings(), std::vector<Ring>{ Ring(110, 130) });
	for (const QC_Vector2f& p : out)
		EXPECT_EQ(p.y, 120.0f);
}

TEST_F(PL_CAI_PlatoonPositionsTest, IndividualPlaces)
{
	struct Case
	{
		const char* myName;
		s32 myMissionType;
		std::vector<Positions::Unit> myUnits;
		std::vector<QC_Vector2f> myCandidates;
		std::vector<QC_Vector2f> myPlaces;
	};
	// In the second case (0, 45) is 5 from the units and goes first. (5, 35) lies about 11 from
	// it, under the limit of 20, while (30, 30) is about 34 away and stays free. For mission type
	// 15 distance plays no part: the third unit starts again at the first place.
	const Case cases[] = {
		{ "one unit takes the nearest", 0, { MakeUnit(0, 50) }, { { 50, 0 }, { 5, 40 }, { -50, 0 } }, { { 5, 40 } } },
		// The first unit's choice marks (5, 35), so the second takes (30, 30).
		{ "places closer than 20 are kept for the last units", 0, { MakeUnit(0, 50), MakeUnit(0, 50) },
			{ { 0, 45 }, { 5, 35 }, { 30, 30 } }, { { 0, 45 }, { 30, 30 } } },
		{ "a marked place serves when nothing else is left", 0, { MakeUnit(0, 50), MakeUnit(0, 50) }, { { 0, 45 }, { 5, 35 } },
			{ { 0, 45 }, { 5, 35 } } },
		{ "more units than places share the first unit's", 0, { MakeUnit(0, 50), MakeUnit(0, 50), MakeUnit(0, 50) }, { { 0, 40 } },
			{ { 0, 40 }, { 0, 40 }, { 0, 40 } } },
		{ "hold-area line missions take the places in order", 15, { MakeUnit(0, 50), MakeUnit(0, 50), MakeUnit(0, 50) },
			{ { 50, 0 }, { 0, 40 } }, { { 50, 0 }, { 0, 40 }, { 50, 0 } } },
	};
	for (const Case& c : cases)
	{
		myMap.myCalls.clear();
		myMap.myScript = [&c](f32, f32, std::vector<QC_Vector2f>& somePoints) {
			somePoints = c.myCandidates;
			return s32(PL_CAI_POS_OK);
		};
		Positions::Search search = MakeSearch();
		search.myMissionType = c.myMissionType;
		std::vector<QC_Vector2f> out;
		// The only pair is mode 1, so every unit looks for a place of its own. All units of a case
		// stand on the same spot, which leaves their index to decide who chooses first.
		ASSERT_TRUE(Positions::GetPositionsForUnits(search, c.myUnits, out, MakeSetup(1, { { 1, 0 } }), myCentre, 100.0f, 60.0f,
			QC_Vector2f(-1.0f, -1.0f)))
			<< c.myName;
		ASSERT_EQ(out.size(), c.myPlaces.size()) << c.myName;
		for (size_t i = 0; i < out.size(); ++i)
		{
			EXPECT_FLOAT_EQ(out[i].x, c.myPlaces[i].x) << c.myName << " unit " << i;
			EXPECT_FLOAT_EQ(out[i].y, c.myPlaces[i].y) << c.myName << " unit " << i;
		}
	}
}

TEST_F(PL_CAI_PlatoonPositionsTest, PairsStandAtLeastAQuarterOfPiApart)
{
	struct Case
	{
		const char* myName;
		std::vector<f32> myBearings;
		// Expected bearings of the mode 0 and mode 2 places.
		f32 myFirst;
		f32 mySecond;
	};
	// Units: the mode 0 lead near bearing 10, the mode 2 lead near 60.
	const Case cases[] = {
		{ "the nearest pair far enough apart", { 0.0f, 10.0f, 20.0f, 60.0f, 90.0f }, 10.0f, 60.0f },
		{ "a later candidate pairs with an earlier one only forward", { 60.0f, 10.0f }, 60.0f, 10.0f },
		{ "none a quarter of pi apart: the widest pair", { 0.0f, 10.0f, 30.0f }, 0.0f, 30.0f },
		{ "across the wrap of pi", { 170.0f, -170.0f, 100.0f }, 170.0f, 100.0f },
	};
	// A quarter of pi is 45 degrees. In the first case 10 and 60 are 50 apart and nearest to the
	// leads. With { 60, 10 } only the pair in list order is tried, so the mode 0 unit gets 60
	// although it stands near 10. Bearings 170 and -170 are 20 apart, not 340, so 170 pairs with
	// 100.
	for (const Case& c : cases)
	{
		myMap.myScript = [&c](f32, f32, std::vector<QC_Vector2f>& somePoints) {
			for (f32 b : c.myBearings)
				somePoints.push_back(OnBearing(b, 30.0f));
			return s32(PL_CAI_POS_OK);
		};
		// The leads stand 5 outside the circle of candidates, all of which are at 30, so the
		// nearest candidate is decided by the bearing alone.
		const QC_Vector2f lead0 = OnBearing(10.0f, 35.0f);
		const QC_Vector2f lead2 = OnBearing(60.0f, 35.0f);
		const std::vector<Positions::Unit> units = { MakeUnit(lead0.x, lead0.y), MakeUnit(lead2.x, lead2.y) };
		std::vector<QC_Vector2f> out;
		ASSERT_TRUE(Positions::GetPositionsForUnits(MakeSearch(), units, out, MakeSetup(1, { { 0, 1 }, { 2, 1 } }), myCentre, 100.0f, 10.0f,
			QC_Vector2f(-1.0f, -1.0f)))
			<< c.myName;
		// Compared with a tolerance because the bearing has gone through sine, cosine and back in
		// f32.
		EXPECT_NEAR(Degrees(out[0]), c.myFirst, 0.01f) << c.myName;
		EXPECT_NEAR(Degrees(out[1]), c.mySecond, 0.01f) << c.myName;
	}
}

TEST_F(PL_CAI_PlatoonPositionsTest, BandsOfOneModeFollowTheOuterBandsBearing)
{
	// Two mode 0 bands (1 and 3); only the outer ring finds candidates, so
	// band 1 copies them and takes the place on the outer band's bearing.
	myMap.myScript = [](f32 aMin, f32, std::vector<QC_Vector2f>& somePoints) {
		// Band 3 begins with [110, 130] for a far radius of 100, and that ring passes. Band 1
		// starts at 15 and stays empty, so it has to rely on the outer band's candidates.
		if (aMin < 100.0f)
			return s32(PL_CAI_POS_BLOCKED);
		for (f32 b : { -90.0f, 45.0f, 50.0f, 170.0f })
			somePoints.push_back(OnBearing(b, 120.0f));
		return s32(PL_CAI_POS_OK);
	};
	// This unit stands at bearing 40, where the candidate at 45 is nearer than the one at 50.
	// Getting 50 below therefore proves that it follows the outer band and does not pick for
	// itself.
	const QC_Vector2f near = OnBearing(40.0f, 20.0f);
	const QC_Vector2f far = OnBearing(50.0f, 200.0f);
	const std::vector<Positions::Unit> units = { MakeUnit(near.x, near.y), MakeUnit(far.x, far.y) };
	std::vector<QC_Vector2f> out;
	ASSERT_TRUE(Positions::GetPositionsForUnits(MakeSearch(), units, out, MakeSetup(0, { { 0, 1 }, { 0, 3 } }), myCentre, 100.0f, 10.0f,
		QC_Vector2f(-1.0f, -1.0f)));
	EXPECT_NEAR(Degrees(out[1]), 50.0f, 0.01f);
	// The inner band's candidates are a copy: (50, 120) went only from the
	// outer list, so the inner band takes it again, on the same bearing.
	EXPECT_NEAR(Degrees(out[0]), 50.0f, 0.01f);

	// With a mode 1 unit placed, the group keeps a quarter of pi from it.
	myMap.myScript = [](f32, f32, std::vector<QC_Vector2f>& somePoints) {
		// Taking 0 moves 50 to the front of the list.
		for (f32 b : { 0.0f, 20.0f, 100.0f, 50.0f })
			somePoints.push_back(OnBearing(b, 30.0f));
		return s32(PL_CAI_POS_OK);
	};
	const QC_Vector2f at0 = OnBearing(0.0f, 35.0f);
	const QC_Vector2f at20 = OnBearing(20.0f, 35.0f);
	// The mode 1 unit takes bearing 0. For the mode 0 unit at 20 the nearest candidate is only 20
	// degrees from that place and is ruled out; of the two left, 50 is nearer than 100.
	ASSERT_TRUE(Positions::GetPositionsForUnits(MakeSearch(), { MakeUnit(at0.x, at0.y), MakeUnit(at20.x, at20.y) }, out,
		MakeSetup(1, { { 1, 1 }, { 0, 1 } }), myCentre, 100.0f, 10.0f, QC_Vector2f(-1.0f, -1.0f)));
	EXPECT_NEAR(Degrees(out[0]), 0.0f, 0.01f);
	EXPECT_NEAR(Degrees(out[1]), 50.0f, 0.01f);
}

TEST_F(PL_CAI_PlatoonPositionsTest, NoCandidatesLeaveEveryUnitWithoutAPlace)
{
	std::vector<QC_Vector2f> out;
	EXPECT_FALSE(Positions::GetPositionsForUnits(MakeSearch(), { MakeUnit(0, 0), MakeUnit(1, 1) }, out, MakeSetup(0, { { 0, 1 } }), myCentre,
		100.0f, 10.0f, QC_Vector2f(-1.0f, -1.0f)));
	// The size is asserted first, since the loop below would pass without a check if the output
	// were empty.
	ASSERT_EQ(out.size(), 2u);
	for (const QC_Vector2f& p : out)
		EXPECT_TRUE(p.x == -1.0f && p.y == -1.0f);
	// Without a position map nothing is asked and nothing is found.
	Positions::Search none;
	// Only the return value is tested here; the output vector is the one from the call above.
	EXPECT_FALSE(Positions::GetPositionsForUnits(none, { MakeUnit(0, 0) }, out, MakeSetup(0, { { 0, 1 } }), myCentre, 100.0f, 10.0f,
		QC_Vector2f(-1.0f, -1.0f)));
}

TEST_F(PL_CAI_PlatoonPositionsTest, AFormationPutsABandsUnitsInRowsBesideEachHead)
{
	// Five units of one band share the place (0, 100) north of the centre;
	// the rows run along x, the positive side towards -x.
	myMap.myScript = [](f32, f32, std::vector<QC_Vector2f>& somePoints) {
		somePoints.push_back(QC_Vector2f(0.0f, 100.0f));
		return PL_CAI_POS_OK;
	};
	struct Case
	{
		const char* myName;
		s32 myFormation;
		// The terrain id under a row place (the group's is 1).
		std::function<s32(const QC_Vector3f&)> myTerrainValue;
		// Expected x per unit. Within a row the offsets go 0, -15, 15, -30, 30, so the step grows
		// by 15 after both sides have been used. When a row is full the next unit is a new head at
		// 0, and as there is one candidate only, the rows lie on top of each other.
		std::vector<f32> myXs;
	};
	// Returns the group's own terrain id for any place, so no row place is rejected and the plain
	// pattern shows.
	const auto everywhere = [](const QC_Vector3f&) { return 1; };
	const Case cases[] = {
		{ "rows of two: two heads with a neighbour each, the fifth keeps its place", 1, everywhere, { 0, -15, 0, -15, 0 } },
		{ "a rejected positive side closes it: the neighbour stands on the other", 1,
			[](const QC_Vector3f& aPoint) { return aPoint.x < 0.0f ? 2 : 1; }, { 0, 15, 0, 15, 0 } },
		{ "both sides rejected: every unit keeps its place", 1, [](const QC_Vector3f& aPoint) { return aPoint.x == 0.0f ? 1 : 2; },
			{ 0, 0, 0, 0, 0 } },
		{ "rows of four: one row alternating sides 15 apart", 2, everywhere, { 0, -15, 15, -30, 0 } },
		{ "rows of a hundred take every unit", 3, everywhere, { 0, -15, 15, -30, 30 } },
		{ "no formation", 4, everywhere, { 0, 0, 0, 0, 0 } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myMap.myTerrainValue = c.myTerrainValue;
		std::vector<Positions::Unit> units;
		// The units stand at x = 0 to 4 on one line, so their distance from the centre grows with
		// the index. That makes unit 0 the first head and fixes the order in which the rows fill.
		for (s32 i = 0; i < 5; ++i)
			units.push_back(MakeUnit(f32(i), 10.0f));
		std::vector<QC_Vector2f> out;
		ASSERT_TRUE(Positions::GetPositionsForUnits(MakeSearch(), units, out, MakeSetup(0, { { 0, 0 } }, c.myFormation), myCentre, 100.0f, 120.0f,
			QC_Vector2f(-1.0f, -1.0f)));
		ASSERT_EQ(out.size(), c.myXs.size());
		for (size_t u = 0; u < out.size(); ++u)
		{
			EXPECT_EQ(out[u].x, c.myXs[u]) << "unit " << u;
			// Rows shift a unit along x only; the place's distance north of the centre must
			// survive every formation.
			EXPECT_EQ(out[u].y, 100.0f) << "unit " << u;
		}
	}
}
