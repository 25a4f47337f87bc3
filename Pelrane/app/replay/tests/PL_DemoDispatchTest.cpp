// The replay player's dispatch of damaged and special events: unknown
// events are skipped, unit ids and player slots from outside the tables end
// the replay, long target lists are cut, effects are skipped on request; a
// unit frame moves a unit in sight and brings its look angles.
#include "PL_DemoReplayer.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_BitArray.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLP_DemoStream.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
	// One row of the dispatch test: myWrite fills a fresh stream, the replayer plays it, and both
	// the result of Replay and the player's recorded calls must match. myCalls is compared whole
	// and in order, so an extra, missing or swapped call fails the row.
	struct DispatchCase
	{
		const char* myName;
		std::function<void(PLP_DemoStream&)> myWrite;
		bool mySkipEffectsFlag;
		// What Replay must return: 0 when the stream was played, 1 when an event ended the replay.
		s32 myResult;
		std::vector<std::string> myCalls;
	};

	// Writes one whole event: the fields have to come between BeginEvent and EndEvent. Without
	// someFields the event is written with its name alone.
	void locEvent(PLP_DemoStream& aStream, const char* aName, const std::function<void(PLP_DemoStream&)>& someFields = {})
	{
		aStream.BeginEvent(aName);
		// Calling an empty std::function would throw, so the default argument has to be caught
		// here.
		if (someFields)
			someFields(aStream);
		aStream.EndEvent();
	}

	// Unit aUnit made (by the observer, with one shooter) and, with
	// anInSightFlag, in the line of sight: the unit-frame buffer hands its
	// frames to the view.
	void locMadeUnit(PLP_DemoStream& aStream, u16 aUnit, bool anInSightFlag)
	{
		locEvent(aStream, "UnitCreate", [aUnit](PLP_DemoStream& f) {
			f.WriteUInt8("aPlayer", 255);
			f.WriteUInt16("aUnit", aUnit);
			f.WriteVector3("aPosition", 100, 20, 300);
			f.WriteFloat("aHeading", 0.5f);
			f.WriteUInt8("aNumShooters", 1);
		});
		// Leaving out UpdateLOS is the only difference between the two kinds of unit, so a frame
		// that fails to arrive can be put down to sight alone.
		if (!anInSightFlag)
			return;
		locEvent(aStream, "UpdateLOS", [aUnit](PLP_DemoStream& f) {
			PLCO_BitArray set;
			set.SetBit(aUnit);
			f.WriteLOSSet(set);
		});
	}

	// A replay file holding the one stream aWrite writes (call in
	// ASSERT_NO_FATAL_FAILURE).
	void locWriteReplay(const std::function<void(PLP_DemoStream&)>& aWrite, PLCO_BinTagFile& aFile)
	{
		PLP_DemoStream writer(0);
		ASSERT_TRUE(writer.InitForWriting(0, "dispatch.tvndemo"));
		aWrite(writer);
		aFile.WriteInt("DemoFile", 1);
		ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(*writer.GetStreamFile(), aFile));
	}
}

TEST(PL_DemoDispatchTest, DamagedAndSpecialEventsAreHandledAsTheReplayPlayerSays)
{
	const std::vector<u16> twelve = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
	// Where a second event follows the one under test, it shows whether reading went on:
	// StartGameTime is heard after the unknown event, but not after unit id 600, whose row expects
	// no calls at all.
	const DispatchCase cases[] = {
		{ "an unknown event is skipped", [](PLP_DemoStream& s) { locEvent(s, "NoSuchEvent"); locEvent(s, "StartGameTime"); }, false, 0,
			{ "StartGameTime" } },
		{ "a unit id of 600 ends the replay",
			[](PLP_DemoStream& s) { locEvent(s, "UnitRemove", [](PLP_DemoStream& f) { f.WriteUInt16("aUnit", 600); }); locEvent(s, "StartGameTime"); },
			false, 1, {} },
		{ "a mover id of 512 ends the replay",
			[](PLP_DemoStream& s) { locEvent(s, "MoverHalted", [](PLP_DemoStream& f) { f.WriteUInt16("aMover", 512); }); }, false, 1, {} },
		{ "a relation removal naming unit 512, any unit, is played",
			[](PLP_DemoStream& s) {
				locEvent(s, "DestroyUnitRelations", [](PLP_DemoStream& f) {
					f.WriteUInt16("aFirstUnit", 7);
					// 512 is accepted here as a wildcard although MoverHalted refuses the same
					// number; 513 is the first id refused in this event, as the next row shows.
					f.WriteUInt16("aSecondUnit", 512);
				});
			},
			false, 0, { "DestroyUnitRelations" } },
		{ "a relation removal naming unit 513 ends the replay",
			[](PLP_DemoStream& s) {
				locEvent(s, "DestroyUnitRelations", [](PLP_DemoStream& f) {
					f.WriteUInt16("aFirstUnit", 513);
					f.WriteUInt16("aSecondUnit", 7);
				});
			},
			false, 1, {} },
		{ "a target list of 12 is cut and played",
			[&twelve](PLP_DemoStream& s) {
				locEvent(s, "ShooterIsAttacking_UnitList", [&twelve](PLP_DemoStream& f) {
					f.WriteUInt16("aShooter", 3);
					// WriteRaw is given a size in bytes: 12 ids of two bytes each make 24. The
					// expected calls hold only the event's name, so the row proves that the long
					// list is played, not how many targets are left of it.
					f.WriteRaw("aTargetList", twelve.data(), u32(twelve.size() * 2));
				});
			},
			false, 0, { "ShooterIsAttacking_UnitList" } },
		{ "chat from the observer's slot 255",
			[](PLP_DemoStream& s) { locEvent(s, "PlayerReceiveChat", [](PLP_DemoStream& f) { f.WriteUInt8("aPlayer", 255); }); }, false, 0,
			{ "PlayerReceiveChat" } },
		{ "chat from slot 20 ends the replay",
			[](PLP_DemoStream& s) { locEvent(s, "PlayerReceiveChat", [](PLP_DemoStream& f) { f.WriteUInt8("aPlayer", 20); }); }, false, 1, {} },
		{ "projectiles are consumed while effects are skipped",
			[](PLP_DemoStream& s) { locEvent(s, "ProjectileStraightCreate"); locEvent(s, "StartCNMH_Arrival"); }, true, 0,
			{ "StartCNMH_Arrival" } },
		{ "projectiles are created otherwise",
			[](PLP_DemoStream& s) { locEvent(s, "ProjectileStraightCreate"); locEvent(s, "StartCNMH_Arrival"); }, false, 0,
			{ "ProjectileStraightCreate" } },
		{ "a unit frame reaches the view through the smoothing",
			[](PLP_DemoStream& s) {
				locMadeUnit(s, 7, true);
				// The stream's current unit is set before the UnitFrame event begins and is the
				// same id that FromEvent gets, here 7.
				s.SetCurrentUnit(7);
				locEvent(s, "UnitFrame", [](PLP_DemoStream& f) { f.WriteUnitFrame(PLP_UnitFrame::FromEvent(7, 100, 20, 300, 1, 2, 3, 4), nullptr); });
			},
			false, 0, { "UnitCreate", "UpdateLOS", "UnitFrame" } },
		{ "a unit out of sight is not moved",
			[](PLP_DemoStream& s) {
				locMadeUnit(s, 7, false);
				s.SetCurrentUnit(7);
				locEvent(s, "UnitFrame", [](PLP_DemoStream& f) { f.WriteUnitFrame(PLP_UnitFrame::FromEvent(7, 100, 20, 300, 1, 2, 3, 4), nullptr); });
			},
			false, 0, { "UnitCreate" } },
		{ "a removed unit is not moved",
			[](PLP_DemoStream& s) {
				locMadeUnit(s, 7, true);
				// The unit was made and in sight, so this removal is all that keeps the later
				// frame from the player.
				locEvent(s, "UnitRemove", [](PLP_DemoStream& f) { f.WriteUInt16("aUnit", 7); });
				s.SetCurrentUnit(7);
				locEvent(s, "UnitFrame", [](PLP_DemoStream& f) { f.WriteUnitFrame(PLP_UnitFrame::FromEvent(7, 100, 20, 300, 1, 2, 3, 4), nullptr); });
			},
			false, 0, { "UnitCreate", "UpdateLOS", "UnitRemove" } },
	};
	// File, table, player and replayer are made anew for each row, so calls and units cannot carry
	// over from one row to the next.
	for (const DispatchCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QI_Time::ourCurrentTime = 10.0f;
		PLCO_BinTagFile file;
		// An ASSERT inside the helper returns from the helper only; this wrapper also stops the
		// test when the file could not be written.
		ASSERT_NO_FATAL_FAILURE(locWriteReplay(c.myWrite, file));

		PLCO_PlayerInfoTable table;
		ASSERT_TRUE(table.LoadPlayers(nullptr, nullptr, true));
		PLCO_TeamPair teams{};
		PLCO_RecordingPlayer player(table, 0, teams, -1.0f);
		PL_DemoReplayer replayer(player, table);
		ASSERT_TRUE(replayer.LoadStreams(file));
		replayer.SetSkipEffects(c.mySkipEffectsFlag);
		EXPECT_EQ(replayer.Replay(100.0f), c.myResult);
		// Buffered unit frames are handed over by the smoothing, so the calls are compared only
		// after it. It runs for the rows without an expected UnitFrame too, which shows that
		// nothing is held back for later.
		replayer.Smooth();
		EXPECT_EQ(player.myCalls, c.myCalls);
	}
	// The clock is a global shared with other tests, so it is put back to zero.
	QI_Time::ourCurrentTime = 0.0f;
}

namespace
{
	// A player that keeps the look angles of the unit frames it is given.
	class LookPlayer : public PLCO_RecordingPlayer
	{
	public:
		using PLCO_RecordingPlayer::PLCO_RecordingPlayer;
		// Notes the angles, then passes the frame on unchanged and returns the base's answer, so
		// the replayer sees the same behaviour as with the plain recording player.
		bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
			f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override
		{
			myLook.push_back({aLookHeading, aLookPitch, aRoll});
			return PLCO_RecordingPlayer::UnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, aLookHeading,
				aLookPitch, aRoll, aShooterCount, someAimRecords);
		}
		// One entry of three values per UnitFrame call: look heading, look pitch, roll.
		std::vector<std::vector<f32>> myLook;
	};
}

// A replayed unit frame gives the player the look heading, look pitch and
// roll the live frame had, whole.
TEST(PL_DemoDispatchTest, AReplayedUnitFrameBringsItsLookHeadingPitchAndRoll)
{
	QI_Time::ourCurrentTime = 10.0f;
	PLCO_BinTagFile file;
	ASSERT_NO_FATAL_FAILURE(locWriteReplay(
		[](PLP_DemoStream& s) {
			locMadeUnit(s, 7, true);
			s.SetCurrentUnit(7);
			locEvent(s, "UnitFrame",
				[](PLP_DemoStream& f) { f.WriteUnitFrame(PLP_UnitFrame::FromEvent(7, 100, 20, 300, 1, 2, 3, 4, 0.75f, 6.05f, 0.3125f), nullptr); });
		},
		file));

	PLCO_PlayerInfoTable table;
	ASSERT_TRUE(table.LoadPlayers(nullptr, nullptr, true));
	PLCO_TeamPair teams{};
	LookPlayer player(table, 0, teams, -1.0f);
	PL_DemoReplayer replayer(player, table);
	ASSERT_TRUE(replayer.LoadStreams(file));
	EXPECT_EQ(replayer.Replay(100.0f), 0);
	replayer.Smooth();
	// The comparison is exact, without a tolerance: 6.05 has no exact binary form, yet both sides
	// start from the same f32 literal, so any rounding on the way through the stream or the
	// smoothing would fail. The single inner list also requires that the frame arrives exactly
	// once.
	EXPECT_EQ(player.myLook, (std::vector<std::vector<f32>>{{0.75f, 6.05f, 0.3125f}}));
	QI_Time::ourCurrentTime = 0.0f;
}
