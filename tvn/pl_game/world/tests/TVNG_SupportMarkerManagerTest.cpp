// The support markers of a harbor match with slot 1 on team 1 and slot 2 on
// team 2: who is told of a marker at once, who later when an observer of
// the other team comes near, when the other team's players are told that
// it stopped, and when a marker expires.
#include "TVNG_SupportMarkerManager.h"

#include "PLG_Seer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLG_GameTestSupport.h"

#include <string>
#include <vector>

namespace
{
	class TVNG_SupportMarkerManagerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myFirst = &JoinWithLines(1);
			mySecond = &JoinWithLines(2);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myFirst, 1, false, false));
			ASSERT_TRUE(myGame->PlayerJoinTeam(mySecond, 2, false, false));
		}
		TVNG_SupportMarkerManager& Markers() { return myGame->GetSupportMarkers(); }
		// A unit of slot 2 (team 2) with its seer at (anX, 600).
		PLG_Unit& Observer(f32 anX)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(2);
			args.myType = myTypes->GetUnitTypeByName("duneRifles");
			args.myPosition.Set(anX, 0.0f, 600.0f);
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			EXPECT_NE(dynamic_cast<PLG_Seer*>(unit->mySeer), nullptr);
			return *unit;
		}
		static const PLG_Seer& SeerOf(const PLG_Unit& aUnit) { return *dynamic_cast<const PLG_Seer*>(aUnit.mySeer); }
		// A team-1 marker of slot 1 at (anX, 600) lasting 10 seconds.
		TVNG_SupportMarkerManager::Marker Marker(f32 anX)
		{
			TVNG_SupportMarkerManager::Marker marker;
			marker.myId = Markers().GetNextId();
			Markers().AdvanceNextId();
			marker.myTimeLeft = 10.0f;
			marker.myTeam = 1;
			marker.myPlayerSlot = 1;
			marker.myPosition.Set(anX, 0.0f, 600.0f);
			marker.myValue = 2;
			marker.myDirection.Set(0.0f, 0.0f, 1.0f);
			return marker;
		}
		static s32 Count(PLG_RecordingPlayer& aPlayer, const std::string& anEvent)
		{
			s32 count = 0;
			for (const std::string& line : aPlayer.myLines)
				count += line.find("] " + anEvent + "(") != std::string::npos ? 1 : 0;
			aPlayer.myLines.clear();
			return count;
		}

		PLG_RecordingPlayer* myFirst = nullptr;
		PLG_RecordingPlayer* mySecond = nullptr;
	};
}

TEST_F(TVNG_SupportMarkerManagerTest, TheOtherTeamLearnsOfAMarkerOnlyWhileAnObserverSeesIt)
{
	PLG_Unit& near = Observer(600.0f);
	const f32 range = SeerOf(near).GetViewRange();
	ASSERT_GT(range, 10.0f);
	Markers().AddObserver(near, SeerOf(near));
	(void)Count(*myFirst, "");
	(void)Count(*mySecond, "");

	// In view: both teams at once; out of view: the marker's own team only.
	Markers().AddMarker(Marker(600.0f + range - 1.0f));
	EXPECT_EQ(Count(*myFirst, "SupportThingMarker"), 1);
	EXPECT_EQ(Count(*mySecond, "SupportThingMarker"), 1);
	Markers().AddMarker(Marker(600.0f + range + 50.0f));
	EXPECT_EQ(Count(*myFirst, "SupportThingMarker"), 1);
	EXPECT_EQ(Count(*mySecond, "SupportThingMarker"), 0);
	EXPECT_TRUE(Markers().IsSeenByOtherTeam(1, QC_Vector3f(600.0f + range - 1.0f, 0.0f, 600.0f)));
	EXPECT_FALSE(Markers().IsSeenByOtherTeam(2, QC_Vector3f(600.0f + range - 1.0f, 0.0f, 600.0f)));

	// An observer made near the second marker shows it to team 2.
	PLG_Unit& far = Observer(600.0f + range + 40.0f);
	Markers().AddObserver(far, SeerOf(far));
	EXPECT_EQ(Count(*myFirst, "SupportThingMarker"), 0);
	EXPECT_EQ(Count(*mySecond, "SupportThingMarker"), 2);

	// The far observer goes: the second marker stops for team 2 only; the
	// first is still seen by the near one.
	Markers().RemoveObserver(far.GetUnitId());
	EXPECT_EQ(Count(*mySecond, "SupportThingMarkerStopped"), 1);
	EXPECT_EQ(Count(*myFirst, "SupportThingMarkerStopped"), 0);
	Markers().RemoveObserver(near.GetUnitId());
	EXPECT_EQ(Count(*mySecond, "SupportThingMarkerStopped"), 2);
	EXPECT_EQ(Markers().GetObserverCount(), 0);
}

TEST_F(TVNG_SupportMarkerManagerTest, MarkersExpireAfterTheirTimeWhetherSeenOrNot)
{
	Markers().AddMarker(Marker(100.0f));
	TVNG_SupportMarkerManager::Marker shorter = Marker(200.0f);
	shorter.myTimeLeft = 0.5f;
	Markers().AddMarker(shorter);
	Markers().AddMarker(Marker(300.0f));
	ASSERT_EQ(Markers().GetMarkerCount(), 3);
	// The game's first step only starts it.
	for (s32 i = 0; i < 4; ++i)
		(void)Step(0.25f);
	ASSERT_EQ(Markers().GetMarkerCount(), 2);
	// The last marker took the expired one's place and was counted down.
	EXPECT_EQ(Markers().GetMarker(1).myPosition.x, 300.0f);
	EXPECT_EQ(Markers().GetMarker(0).myTimeLeft, Markers().GetMarker(1).myTimeLeft);
	for (s32 i = 0; i < 40; ++i)
		(void)Step(0.25f);
	EXPECT_EQ(Markers().GetMarkerCount(), 0);
}
