// The teams' visibility sets: the half-second rebuild, the always-visible
// units and the line-of-sight areas, on the harbor's unit types; how a save
// keeps the areas and refuses bad ones.
#include "PLG_GameTestSupport.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_PlacedUnits.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "TVNG_LOSAreaList.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
	class TVNG_LOSAreaListTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myTeam1 = &JoinWithLines(1);
			myTeam2 = &JoinWithLines(2);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myTeam1, 1, true, false));
			ASSERT_TRUE(myGame->PlayerJoinTeam(myTeam2, 2, true, false));
		}

		// A dune rifleman (its seer looks 55 units and perceives nothing
		// closer) of the player of aSlot (0: no owner), placed at (aX, 0, aZ).
		PLG_Unit* Spawn(u32 aSlot, f32 aX, f32 aZ, const char* aType = "duneRifles")
		{
			PLG_Unit* unit = PLG_SpawnPlaced(*myGame, *myTypes, aType, aSlot, aX, aZ);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			return unit;
		}
		TVNG_LOSAreaList& Sight() { return myGame->GetPlayers().GetLOSAreas(); }
		void Rebuild() { Sight().RebuildTeamVisibility(myGame->GetUnits(), QI_Time::ourCurrentTime); }
		static s32 CountLines(const PLG_RecordingPlayer& aPlayer, const std::string& anEvent)
		{
			const std::string call = "] " + anEvent + "(";
			return static_cast<s32>(std::count_if(aPlayer.myLines.begin(), aPlayer.myLines.end(),
				[&call](const std::string& aLine) { return aLine.find(call) != std::string::npos; }));
		}

		PLG_RecordingPlayer* myTeam1 = nullptr;
		PLG_RecordingPlayer* myTeam2 = nullptr;
	};
}

TEST(TVNG_LOSArea, CirclesRevealWithinTheirRadiusAndRectanglesOnlyAheadOfTheirBasePoint)
{
	TVNG_LOSAreaList::Area circle;
	circle.myKind = TVNG_LOSAreaList::KIND_CIRCLE;
	circle.myX = 100.0f;
	circle.myZ = 100.0f;
	circle.myRadius = 10.0f;
	TVNG_LOSAreaList::Area rectangle;
	rectangle.myKind = TVNG_LOSAreaList::KIND_RECTANGLE;
	rectangle.myX = 100.0f;
	rectangle.myZ = 100.0f;
	rectangle.myWidth = 8.0f;
	rectangle.myLength = 30.0f;
	// Pointing along +x: the direction of heading pi / 2.
	rectangle.myAngle = 1.5707964f;
	struct Case
	{
		const TVNG_LOSAreaList::Area* myArea;
		f32 myX;
		f32 myZ;
		bool myInsideFlag;
	};
	const Case cases[] = {
		{ &circle, 106.0f, 108.0f, true },
		{ &circle, 110.0f, 100.0f, true },
		{ &circle, 108.0f, 108.0f, false },
		{ &rectangle, 120.0f, 100.0f, true },
		{ &rectangle, 129.0f, 103.5f, true },
		{ &rectangle, 120.0f, 105.0f, false },
		{ &rectangle, 131.0f, 100.0f, false },
		// Behind the base point.
		{ &rectangle, 95.0f, 100.0f, false },
		{ &rectangle, 100.0f, 120.0f, false },
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.myArea->Contains(c.myX, c.myZ), c.myInsideFlag) << c.myX << ", " << c.myZ;
	EXPECT_EQ(circle.GetReach(), 10.0f);
	EXPECT_EQ(rectangle.GetReach(), std::sqrt(8.0f * 8.0f + 30.0f * 30.0f));
}

TEST_F(TVNG_LOSAreaListTest, TheSetsAreRebuiltOnEachFrameThatPassesAHalfSecondAndOnceForALongFrame)
{
	// Frames of 1/8 s from 0 to 3 s: the game's first step only starts the
	// match; then rebuilds at 0.625, 1.125, ... 2.625.
	for (s32 i = 0; i < 24; ++i)
		ASSERT_EQ(Step(0.125f), 0) << myLog.Joined();
	EXPECT_EQ(Sight().GetRebuildCount(), 5u);
	EXPECT_EQ(CountLines(*myTeam1, "UpdateLOS"), 5);
	EXPECT_EQ(CountLines(*myTeam2, "UpdateLOS"), 5);
	// A frame of 200 s rebuilds once; the next frame in the same half
	// second does not.
	ASSERT_EQ(Step(200.25f), 0);
	EXPECT_EQ(Sight().GetRebuildCount(), 6u);
	ASSERT_EQ(Step(0.125f), 0);
	EXPECT_EQ(Sight().GetRebuildCount(), 6u);
}

TEST_F(TVNG_LOSAreaListTest, AFixedStepOfATenthRebuildsEveryFifthFrameThroughALongMatch)
{
	// The window's fixed step: frame k ends at k steps of 0.1 s, as the
	// frame clock reads it (a 32-bit float). The frame starting on each half
	// second rebuilds, also where the clock's rounding puts a frame's start
	// past its multiple (32 s to 64 s, 512 s to 1024 s).
	const f32 step = 1.0f / 10.0f;
	for (s32 frame = 1; frame <= 12000; ++frame)
	{
		const f32 now = static_cast<f32>(static_cast<f64>(frame) * static_cast<f64>(step));
		Sight().UpdateTeamVisibility(myGame->GetUnits(), now, step);
		ASSERT_EQ(Sight().GetRebuildCount(), u32((frame - 1) / 5 + 1)) << "frame " << frame << " at " << now;
	}
}

TEST_F(TVNG_LOSAreaListTest, NeutralUnitsAreSeenByBothTeamsUnlessTheyRide)
{
	PLG_Unit* neutral = Spawn(0, 400.0f, 400.0f);
	PLG_Unit* transport = Spawn(0, 600.0f, 600.0f, "sandCrawler");
	PLG_Unit* passenger = Spawn(0, 605.0f, 600.0f);
	PLG_Unit* enemy = Spawn(2, 1000.0f, 1000.0f);
	ASSERT_TRUE(neutral && transport && passenger && enemy);
	ASSERT_TRUE(myGame->GetUnitRelations().CreateRelation(PLG_UnitRelation::Contained, transport, passenger));
	Rebuild();
	for (s32 team = 1; team <= 2; ++team)
	{
		EXPECT_TRUE(Sight().IsSeenByTeam(team, neutral->GetUnitId()));
		EXPECT_TRUE(Sight().IsSeenByTeam(team, transport->GetUnitId()));
		EXPECT_FALSE(Sight().IsSeenByTeam(team, passenger->GetUnitId()));
	}
	// Team 2 sees its own unit through the unit's seer; team 1 does not.
	EXPECT_TRUE(Sight().IsSeenByTeam(2, enemy->GetUnitId()));
	EXPECT_FALSE(Sight().IsSeenByTeam(1, enemy->GetUnitId()));
}

TEST_F(TVNG_LOSAreaListTest, AnAreaRevealsToItsTeamOnlyAndARemovedAreaLastsUntilTheNextRebuild)
{
	PLG_Unit* enemy = Spawn(2, 1000.0f, 1000.0f);
	PLG_Unit* transport = Spawn(2, 1010.0f, 1000.0f, "sandCrawler");
	PLG_Unit* passenger = Spawn(2, 1012.0f, 1000.0f);
	ASSERT_TRUE(enemy && transport && passenger);
	ASSERT_TRUE(myGame->GetUnitRelations().CreateRelation(PLG_UnitRelation::Contained, transport, passenger));

	EXPECT_EQ(Sight().AddLOSCircle(QC_Vector3f(1000.0f, 0.0f, 1000.0f), 0.0f, 1), -1);
	const s32 circle = Sight().AddLOSCircle(QC_Vector3f(1000.0f, 0.0f, 1000.0f), 30.0f, 1);
	EXPECT_EQ(circle, 0);
	// Only team 1 hears of its area.
	EXPECT_EQ(CountLines(*myTeam1, "AddLOSArea"), 1);
	EXPECT_EQ(CountLines(*myTeam2, "AddLOSArea"), 0);
	Rebuild();
	EXPECT_TRUE(Sight().IsSeenByTeam(1, enemy->GetUnitId()));
	EXPECT_TRUE(Sight().IsSeenByTeam(1, transport->GetUnitId()));
	EXPECT_FALSE(Sight().IsSeenByTeam(1, passenger->GetUnitId()));

	// Removed by script at match clock 0 (which as a time to die would
	// mean "never"): the area ends all the same; the sets keep what it
	// revealed until the next rebuild, which drops it.
	ASSERT_EQ(QI_Time::ourCurrentTime, 0.0f);
	EXPECT_TRUE(Sight().RemoveLOSArea(circle));
	EXPECT_FALSE(Sight().RemoveLOSArea(17));
	EXPECT_EQ(CountLines(*myTeam1, "SetLOSAreaTimeToDie"), 1);
	EXPECT_EQ(Sight().GetAreas().Count(), 1);
	QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.5f;
	Rebuild();
	EXPECT_EQ(Sight().GetAreas().Count(), 0);
	EXPECT_FALSE(Sight().IsSeenByTeam(1, enemy->GetUnitId()));

	// A rectangle for every team from (1000, 970) towards +z reaches the
	// enemy 30 ahead; one pointing away does not.
	const s32 away = Sight().AddLOSRectangle(QC_Vector3f(1000.0f, 0.0f, 990.0f), 10.0f, 50.0f, 3.1415927f, 0);
	Rebuild();
	EXPECT_FALSE(Sight().IsSeenByTeam(1, enemy->GetUnitId()));
	EXPECT_TRUE(Sight().SetLOSAreaTimeToDie(away, QI_Time::ourCurrentTime));
	const s32 ahead = Sight().AddLOSRectangle(QC_Vector3f(1000.0f, 0.0f, 970.0f), 10.0f, 50.0f, 0.0f, 0);
	EXPECT_EQ(ahead, 2);
	EXPECT_EQ(CountLines(*myTeam2, "AddLOSArea"), 2);
	Rebuild();
	EXPECT_TRUE(Sight().IsSeenByTeam(1, enemy->GetUnitId()));
	EXPECT_FALSE(Sight().IsSeenByTeam(1, passenger->GetUnitId()));
}

TEST_F(TVNG_LOSAreaListTest, SavedAreasComeBackWithTheirIdsAndEndsAndRevealAfterTheLoad)
{
	PLG_Unit* enemy = Spawn(2, 1000.0f, 1000.0f);
	ASSERT_NE(enemy, nullptr);
	const u16 enemyId = enemy->GetUnitId();
	QI_Time::ourCurrentTime = 5.0f;
	const s32 circle = Sight().AddLOSCircle(QC_Vector3f(1000.0f, 0.0f, 1000.0f), 30.0f, 1);
	const s32 rectangle = Sight().AddLOSRectangle(QC_Vector3f(400.0f, 0.0f, 380.0f), 10.0f, 50.0f, 0.25f, 0);
	ASSERT_TRUE(Sight().SetLOSAreaTimeToDie(rectangle, 20.0f));
	// Ended before the save: not saved, and its id is not given again.
	const s32 removed = Sight().AddLOSCircle(QC_Vector3f(10.0f, 0.0f, 10.0f), 5.0f, 0);
	ASSERT_TRUE(Sight().RemoveLOSArea(removed));
	const QC_GrowingArray<TVNG_LOSAreaList::Area> saved = Sight().GetAreas();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();

	myGame.reset();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// The players come back before the load ends: the enemy's owner is one.
	myLinePlayers.clear();
	for (u8 slot : { u8(1), u8(2) })
	{
		myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
		ASSERT_TRUE(myGame->AddPlayer(myLinePlayers.back().get()));
	}
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	ASSERT_EQ(Sight().GetAreas().Count(), 2);
	for (s32 i = 0; i < 2; ++i)
	{
		const TVNG_LOSAreaList::Area& before = saved[i];
		const TVNG_LOSAreaList::Area& after = Sight().GetAreas()[i];
		EXPECT_EQ(after.myId, before.myId);
		EXPECT_EQ(after.myKind, before.myKind);
		EXPECT_EQ(after.myTeam, before.myTeam);
		EXPECT_EQ(after.myX, before.myX);
		EXPECT_EQ(after.myZ, before.myZ);
		EXPECT_EQ(after.myRadius, before.myRadius);
		EXPECT_EQ(after.myWidth, before.myWidth);
		EXPECT_EQ(after.myLength, before.myLength);
		EXPECT_EQ(after.myAngle, before.myAngle);
		EXPECT_EQ(after.myTimeToDie, before.myTimeToDie);
	}
	EXPECT_EQ(Sight().GetAreas()[0].myId, circle);
	EXPECT_EQ(Sight().AddLOSCircle(QC_Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0), removed + 1);

	// The loaded circle reveals the loaded enemy to team 1; the rectangle
	// ends at its saved time.
	ASSERT_NE(myGame->GetUnits().GetUnit(enemyId), nullptr);
	Rebuild();
	EXPECT_TRUE(Sight().IsSeenByTeam(1, enemyId));
	QI_Time::ourCurrentTime = 20.0f;
	Rebuild();
	EXPECT_EQ(Sight().GetAreas().Count(), 2);
	EXPECT_EQ(Sight().GetAreas()[1].myId, removed + 1);
}

TEST_F(TVNG_LOSAreaListTest, ABadSavedAreaIsDroppedWithAnError)
{
	struct Case
	{
		const char* myName;
		const char* myParameter;
		const char* myValue;
	};
	const Case cases[] = {
		{ "id missing", "id", nullptr },
		{ "id negative", "id", "-1" },
		{ "id not a number", "id", "seven" },
		{ "unknown kind", "kind", "3" },
		{ "team negative", "team", "-2" },
		{ "x not a number", "x", "nan" },
		{ "z infinite", "z", "inf" },
		{ "x far off any map", "x", "1e9" },
		{ "circle without radius", "radius", "0" },
		{ "radius negative", "radius", "-4" },
		{ "radius huge", "radius", "3e38" },
		{ "time left negative", "timeLeft", "-1" },
		{ "time left infinite", "timeLeft", "inf" },
	};
	const auto fill = [](PLCO_PersistentDynamicMember& aSaved, const char* aParameter, const char* aValue, const char* aKind) {
		const std::pair<const char*, const char*> values[] = { { "id", "4" }, { "kind", aKind }, { "team", "1" }, { "x", "10" },
			{ "z", "20" }, { "radius", "5" }, { "width", "3" }, { "length", "6" }, { "angle", "0.5" }, { "timeLeft", "2" } };
		for (const auto& [name, value] : values)
		{
			const char* text = std::strcmp(name, aParameter) == 0 ? aValue : value;
			if (text)
				aSaved.AddStringParameter(name, text);
		}
	};
	const auto offer = [&](const char* aParameter, const char* aValue, const char* aKind) {
		PLCO_PersistentDynamicMember saved("TVNG_LOSAreaList::myAreas", 1);
		fill(saved, aParameter, aValue, aKind);
		return Sight().CreateDynamicMember(saved);
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myLog.Clear();
		EXPECT_TRUE(offer(c.myParameter, c.myValue, "1"));
		EXPECT_TRUE(myLog.Contains("saved line-of-sight area 1 is not whole")) << myLog.Joined();
		EXPECT_EQ(Sight().GetAreas().Count(), 0);
	}
	// A rectangle's own sizes and angle.
	const Case rectangleCases[] = {
		{ "width negative", "width", "-1" },
		{ "length huge", "length", "1e30" },
		{ "angle huge", "angle", "1e20" },
	};
	for (const Case& c : rectangleCases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_TRUE(offer(c.myParameter, c.myValue, "2"));
		EXPECT_EQ(Sight().GetAreas().Count(), 0);
	}
	// A whole one is taken; a second of the same id is not.
	EXPECT_TRUE(offer("", nullptr, "2"));
	EXPECT_EQ(Sight().GetAreas().Count(), 1);
	EXPECT_TRUE(offer("", nullptr, "1"));
	EXPECT_TRUE(myLog.Contains("has the id 4 of another")) << myLog.Joined();
	ASSERT_EQ(Sight().GetAreas().Count(), 1);
	EXPECT_EQ(Sight().GetAreas()[0].myKind, TVNG_LOSAreaList::KIND_RECTANGLE);
	EXPECT_EQ(Sight().GetAreas()[0].myTimeToDie, QI_Time::ourCurrentTime + 2.0f);
}
