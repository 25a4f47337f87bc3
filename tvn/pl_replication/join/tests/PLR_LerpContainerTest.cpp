// Unit frames on a joining client: sequences of frames (steady motion, turns,
// a unit appearing and vanishing, late and lost frames) against the shown
// position and heading at chosen times. The frame clock runs in ticks of
// 0.05 s; each tick applies the frames due, then steps, as the join mode's
// update does (receive, then interpolate).
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLR_LerpContainer.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locTick = 0.05f;
	constexpr u16 locUnit = 7;

	struct Event
	{
		enum Kind
		{
			CREATE,
			SHOW,
			HIDE,
			FRAME,
		};
		s32 myTick;
		Kind myKind;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myHeading = 0.0f;
		f32 myAngle1 = 0.0f;
	};

	struct Check
	{
		s32 myTick;
		f32 myX;
		f32 myHeading;
		f32 myAngle1;
		f32 myTolerance;
	};

	struct Sequence
	{
		const char* myName;
		bool myExtrapolateFlag;
		std::vector<Event> myEvents;
		std::vector<Check> myChecks;
		s32 myLastTick;
	};

	// A unit driving along +x at 10 units a second from anX, reported every
	// 0.3 s from tick 0 up to aLastFrameTick.
	std::vector<Event> PrivDrive(f32 anX, s32 aLastFrameTick)
	{
		std::vector<Event> events = {{0, Event::CREATE, anX, 500.0f}, {0, Event::SHOW}};
		for (s32 tick = 0; tick <= aLastFrameTick; tick += 6)
			events.push_back({tick, Event::FRAME, anX + 0.5f * f32(tick), 500.0f});
		return events;
	}

	class PLR_LerpContainerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedNow = QI_Time::ourCurrentTime.load();
			mySavedStep = QI_Time::ourElapsedTime.load();
			SetTick(0);
		}
		void TearDown() override
		{
			QI_Time::ourCurrentTime = mySavedNow;
			QI_Time::ourElapsedTime = mySavedStep;
		}
		static void SetTick(s32 aTick)
		{
			QI_Time::ourCurrentTime = f32(aTick) * locTick;
			QI_Time::ourElapsedTime = locTick;
		}
		static void Apply(PLR_LerpContainer& aContainer, const Event& anEvent)
		{
			const f32 position[3] = {anEvent.myX, 0.0f, anEvent.myZ};
			u8 mask[64] = {};
			switch (anEvent.myKind)
			{
			case Event::CREATE: aContainer.ResetUnit(locUnit, position, anEvent.myHeading, 1); break;
			case Event::SHOW:
				mask[locUnit / 8] = u8(1u << (locUnit % 8));
				aContainer.SetVisibility(mask, sizeof(mask));
				break;
			case Event::HIDE: aContainer.SetVisibility(mask, sizeof(mask)); break;
			case Event::FRAME:
			{
				PLR_UnitFrameRecord frame;
				frame.myPosition[0] = anEvent.myX;
				frame.myPosition[2] = anEvent.myZ;
				frame.myHeading = anEvent.myHeading;
				frame.myAngles[0] = anEvent.myAngle1;
				frame.myShooterCount = 1;
				aContainer.ApplyFrame(locUnit, frame, false);
				break;
			}
			}
		}
		// Runs the events tick by tick; aVisit sees the container after each
		// tick's step.
		template <typename Visit>
		static void Run(PLR_LerpContainer& aContainer, const std::vector<Event>& someEvents, s32 aLastTick, Visit aVisit)
		{
			for (s32 tick = 0; tick <= aLastTick; ++tick)
			{
				SetTick(tick);
				for (const Event& event : someEvents)
					if (event.myTick == tick)
						Apply(aContainer, event);
				aContainer.Step();
				aVisit(tick);
			}
		}

		f32 mySavedNow = 0.0f;
		f32 mySavedStep = 0.0f;
	};

	// A player view that keeps the frames it is given.
	class FramePlayer : public PLCO_RecordingPlayer
	{
	public:
		using PLCO_RecordingPlayer::PLCO_RecordingPlayer;
		bool UnitFrame(u16 aUnit, f32 aX, f32 /*aY*/, f32 /*aZ*/, u8 aPackedHeading, u8 /*aPackedSpeed*/, u8 aStateFlags, u16 /*aTargetUnit*/,
			f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 /*aShooterCount*/, const PLCO_AimRecord* /*someAimRecords*/) override
		{
			myFrames[aUnit] = {aX, aPackedHeading, aStateFlags, {aLookHeading, aLookPitch, aRoll}};
			return myResult;
		}
		struct Shown
		{
			f32 myX;
			u8 myHeading;
			u8 myFlags;
			f32 myLookAngles[3];
		};
		std::map<u16, Shown> myFrames;
	};
}

TEST_F(PLR_LerpContainerTest, FrameSequencesGiveTheShownPositionAndHeading)
{
	// A unit reported every 0.3 s trails its frames by the lag margin plus
	// one frame (0.4 s): at 10 units a second it is shown 4 units behind
	// the latest frame and moves at the unit's speed. With frames stopped
	// it goes on at full speed for 0.7 s, then slows to nothing over one
	// second (12 units in all). A heading change of one radian turns the
	// unit at 2.5 rad/s; with extrapolation it keeps turning for 0.45 s
	// after the frame, without it stops on the frame's heading. The first
	// frame after the unit comes into view places it at once.
	std::vector<Event> turn = {{0, Event::CREATE, 300.0f, 300.0f}, {0, Event::SHOW}, {0, Event::FRAME, 300.0f, 300.0f},
		{6, Event::FRAME, 300.0f, 300.0f, 1.0f, 0.5f}};
	std::vector<Event> appear = {{0, Event::CREATE, 50.0f, 50.0f}, {4, Event::FRAME, 80.0f, 50.0f}, {10, Event::SHOW},
		{12, Event::FRAME, 90.0f, 50.0f, 2.0f}};
	std::vector<Event> lost = PrivDrive(100.0f, 60);
	lost.erase(lost.end() - 2); // the frame of tick 54 never comes
	const Sequence sequences[] = {
		// (The tick of a frame also steps: 0.5 units of the 4 are made up.)
		{"steady motion", true, PrivDrive(100.0f, 180), {{179, 100.0f + 0.5f * 179.0f - 3.5f, 0.0f, 0.0f, 0.05f}}, 179},
		{"steady motion without extrapolation", false, PrivDrive(100.0f, 180), {{180, 100.0f + 90.0f - 3.5f, 0.0f, 0.0f, 0.05f}}, 180},
		{"frames stop", true, PrivDrive(100.0f, 180), {{193, 193.0f, 0.0f, 0.0f, 0.05f}, {260, 186.0f + 12.0f, 0.0f, 0.0f, 0.3f}}, 260},
		{"turn with extrapolation", true, turn, {{10, 300.0f, 0.625f, 0.3125f, 0.01f}, {30, 300.0f, 1.125f, 0.5f, 0.13f}}, 30},
		{"turn without extrapolation", false, turn, {{10, 300.0f, 0.625f, 0.3125f, 0.01f}, {30, 300.0f, 1.0f, 0.5f, 0.001f}}, 30},
		{"unit appears", true, appear, {{12, 90.0f, 2.0f, 0.0f, 0.001f}, {16, 90.0f, 2.0f, 0.0f, 0.001f}}, 16},
		// One lost frame is no stall: the next frame (0.6 s after the
		// previous) is applied and the unit is back on its track.
		{"one frame lost", true, lost, {{60, 100.0f + 30.0f - 4.0f + 0.5f, 0.0f, 0.0f, 0.6f}}, 60},
	};
	for (const Sequence& sequence : sequences)
	{
		SCOPED_TRACE(sequence.myName);
		PLR_LerpContainer container;
		container.SetExtrapolation(sequence.myExtrapolateFlag, true);
		u32 checked = 0;
		Run(container, sequence.myEvents, sequence.myLastTick, [&](s32 aTick) {
			for (const Check& check : sequence.myChecks)
			{
				if (check.myTick != aTick)
					continue;
				const PLR_LerpContainer::Frame& shown = container.GetRecord(locUnit).myShown;
				EXPECT_NEAR(check.myX, shown.myPosition[0], check.myTolerance) << "tick " << aTick;
				EXPECT_NEAR(check.myHeading, shown.myHeading, check.myTolerance) << "tick " << aTick;
				EXPECT_NEAR(check.myAngle1, shown.myAngles[0], check.myTolerance) << "tick " << aTick;
				++checked;
			}
		});
		EXPECT_EQ(sequence.myChecks.size(), checked);
	}
}

TEST_F(PLR_LerpContainerTest, DeadReckoningStopsAtTheMapEdge)
{
	PLR_LerpContainer container;
	f32 largest = 0.0f;
	Run(container, PrivDrive(1480.0f, 108), 200, [&](s32) { largest = std::max(largest, container.GetRecord(locUnit).myShown.myPosition[0]); });
	EXPECT_LE(largest, 1536.0f);
	EXPECT_GT(largest, 1535.0f);
}

TEST_F(PLR_LerpContainerTest, FramesAfterAStallAreDroppedUntilTheUnitIsInStep)
{
	// Frames at 0 and 0.3 s, then 1.0 s of silence: the frame at 1.3 s
	// (two frames behind) is dropped, so is the one 0.3 s later; the frame
	// after that is applied.
	PLR_LerpContainer container;
	std::vector<Event> events = {{0, Event::CREATE, 100.0f, 100.0f}, {0, Event::SHOW}, {0, Event::FRAME, 100.0f, 100.0f},
		{6, Event::FRAME, 103.0f, 100.0f}, {26, Event::FRAME, 200.0f, 100.0f}, {32, Event::FRAME, 210.0f, 100.0f},
		{38, Event::FRAME, 220.0f, 100.0f}};
	std::map<s32, f32> targets;
	Run(container, events, 38, [&](s32 aTick) { targets[aTick] = container.GetRecord(locUnit).myTarget.myPosition[0]; });
	EXPECT_EQ(103.0f, targets[26]);
	EXPECT_EQ(103.0f, targets[32]);
	EXPECT_EQ(220.0f, targets[38]);
}

TEST_F(PLR_LerpContainerTest, TheSkipCounterNeverPassesTen)
{
	// A gap of 4 s puts the unit 12 frames behind: past 10 the counter
	// starts again at 0 and the frame is applied.
	PLR_LerpContainer container;
	std::vector<Event> events = {{0, Event::CREATE, 100.0f, 100.0f}, {0, Event::SHOW}, {0, Event::FRAME, 100.0f, 100.0f},
		{6, Event::FRAME, 103.0f, 100.0f}, {86, Event::FRAME, 150.0f, 100.0f}};
	Run(container, events, 86, [](s32) {});
	EXPECT_EQ(150.0f, container.GetRecord(locUnit).myTarget.myPosition[0]);
	EXPECT_EQ(0, container.GetRecord(locUnit).mySkipCounter);
}

TEST_F(PLR_LerpContainerTest, ASharpTurnAfterASilenceKeepsTheUnitWhereItIsShown)
{
	// Driving along +x, then 0.8 s without frames (the frame that ends the
	// silence is dropped), then a frame off to +z: the unit stays where it
	// is shown.
	PLR_LerpContainer container;
	std::vector<Event> events = PrivDrive(100.0f, 60);
	events.push_back({76, Event::FRAME, 140.0f, 540.0f});
	events.push_back({78, Event::FRAME, 140.0f, 541.0f});
	f32 shownBefore[3] = {};
	Run(container, events, 90, [&](s32 aTick) {
		const PLR_LerpContainer::Record& record = container.GetRecord(locUnit);
		if (aTick == 77)
			std::copy(record.myShown.myPosition, record.myShown.myPosition + 3, shownBefore);
		if (aTick >= 78)
		{
			EXPECT_FLOAT_EQ(shownBefore[0], record.myShown.myPosition[0]) << "tick " << aTick;
			EXPECT_FLOAT_EQ(shownBefore[2], record.myShown.myPosition[2]) << "tick " << aTick;
		}
	});
	EXPECT_FLOAT_EQ(shownBefore[0], container.GetRecord(locUnit).myTarget.myPosition[0]);
}

TEST_F(PLR_LerpContainerTest, TwoFramesInOneUpdateShareTheirStart)
{
	PLR_LerpContainer container;
	std::vector<Event> events = {{0, Event::CREATE, 100.0f, 100.0f}, {0, Event::SHOW}, {0, Event::FRAME, 100.0f, 100.0f},
		{6, Event::FRAME, 104.0f, 100.0f}, {6, Event::FRAME, 108.0f, 100.0f}};
	Run(container, events, 5, [](s32) {});
	SetTick(6);
	Apply(container, events[3]);
	const f32 start = container.GetRecord(locUnit).myStart.myPosition[0];
	Apply(container, events[4]);
	EXPECT_EQ(start, container.GetRecord(locUnit).myStart.myPosition[0]);
	// 8 units over 0.4 s from the shared start; each frame may add no more
	// than 6 units a second (0, then 6, then 12).
	EXPECT_FLOAT_EQ(12.0f, container.GetRecord(locUnit).mySpeed);
}

TEST_F(PLR_LerpContainerTest, TheLagMarginGrowsWithLateBatchesAndDecays)
{
	struct Row
	{
		f32 myBatchTime;
		f32 myMargin;
	};
	// On time (0.3 s apart): unchanged. Late: +0.03, at most once per
	// 0.5 s, never above 0.45.
	const Row rows[] = {{0.3f, 0.1f}, {0.6f, 0.1f}, {1.2f, 0.13f}, {1.6f, 0.13f}, {2.5f, 0.16f}};
	PLR_LerpContainer container(true);
	for (const Row& row : rows)
	{
		QI_Time::ourCurrentTime = row.myBatchTime;
		container.StartUnitFrames(0.3f);
		EXPECT_NEAR(row.myMargin, container.GetLagMargin(), 1e-5f) << row.myBatchTime;
	}
	for (f32 time = 3.0f; time < 100.0f; time += 1.0f)
	{
		QI_Time::ourCurrentTime = time;
		container.StartUnitFrames(0.3f);
	}
	EXPECT_NEAR(PLR_LerpContainer::ourMaxMargin, container.GetLagMargin(), 1e-5f);
	// 0.0022222223 a second of game time, down to 0.1.
	QI_Time::ourElapsedTime = 45.0f;
	container.Step();
	EXPECT_NEAR(0.35f, container.GetLagMargin(), 1e-4f);
	QI_Time::ourElapsedTime = 1000.0f;
	container.Step();
	EXPECT_NEAR(0.1f, container.GetLagMargin(), 1e-6f);
}

TEST_F(PLR_LerpContainerTest, OnlyVisibleLiveUnitsReachThePlayerView)
{
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	FramePlayer player(table, 0, teams, -1.0f);
	PLR_LerpContainer container;
	const f32 position[3] = {10.0f, 0.0f, 20.0f};
	container.ResetUnit(3, position, 0.0f, 1);
	container.ResetUnit(4, position, 0.0f, 1);
	container.ResetUnit(600, position, 0.0f, 1);
	u8 mask[64] = {};
	mask[0] = (1u << 3) | (1u << 4);
	container.SetVisibility(mask, sizeof(mask));
	container.Deactivate(4);
	PLR_UnitFrameRecord frame;
	frame.myPosition[0] = 12.0f;
	frame.myHeading = 3.14159265f;
	frame.myShooterCount = 1;
	frame.myShooters[0].myFlag = 1;
	container.ApplyFrame(3, frame, false);
	container.Update(&player);
	ASSERT_EQ(1u, player.myFrames.size());
	EXPECT_FLOAT_EQ(12.0f, player.myFrames[3].myX);
	EXPECT_EQ(128, player.myFrames[3].myHeading);
	EXPECT_EQ(1, player.myFrames[3].myFlags);
	// A shooter count beyond the record's eight, and a frame for an id of
	// 512 or more, change nothing.
	frame.myShooterCount = 200;
	container.ApplyFrame(3, frame, false);
	container.ApplyFrame(512, frame, false);
	EXPECT_EQ(8u, container.GetRecord(3).myTarget.myShooters.size());
}
