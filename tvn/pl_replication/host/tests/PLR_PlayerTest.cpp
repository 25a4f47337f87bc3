// The host's player object of a remote player in a hosted harbor match:
// what it writes for the game's events, read back with the message table.
// Units reach the client lazily and move by delta-coded frames at the
// client's frame gate; scores, perimeter owners and game-mode item 1 are
// held back without losing the last value; a building the client could not
// show is not sent.
#include "PLR_HostTestSupport.h"

#include "PLCO_AimRecord.h"
#include "PLCO_BitArray.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_ScriptArguments.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLR_Server.h"
#include "QI_Time.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace PLR_HostTest;

namespace
{
	// Calls the events of the remote player's object directly and reads what they wrote from the
	// client's outgoing message. The client has no connection, so nothing leaves that message
	// until a test takes it.
	class PLR_PlayerTest : public HostMatchTest
	{
	protected:
		void SetUp() override
		{
			HostMatchTest::SetUp();
			Messages();
		}
		// Taking the messages also empties the outgoing message, so each call returns just what
		// was written since the one before. Tests also call it without using the result, to throw
		// away what their preparation wrote.
		std::vector<PLR_WireMessage> Messages() { return Decode(myClient->GetMessage()); }
		// A unit the game never made, for the remote player only.
		void Create(u16 aUnit, f32 anX = 100.0f, u8 aShooters = 1)
		{
			// Only the remote player's object hears of this unit; the game has no such unit, so
			// stepping the game would not update it. The id is the fourth argument and comes back
			// as myValues[3] of message 2.
			ASSERT_TRUE(Remote().UnitCreate(7, 0, 1, aUnit, 3, anX, 2.0f, 300.0f, 0.5f, 100, 1, 0.0f, aShooters, -1, -1, 0, false, 0));
		}
		void See(std::initializer_list<u16> someUnits)
		{
			// The mask is the whole view and not an addition to it: a unit that is left out of the
			// list goes out of view, and an empty list hides everything.
			PLCO_BitArray mask;
			for (u16 unit : someUnits)
				mask.SetBit(unit);
			ASSERT_TRUE(Remote().UpdateLOS(mask));
		}
		// Moves the clock past the next frame gate and opens it.
		void OpenGate()
		{
			// The gate lets about 3.33 frames a second through, so 0.31 s is just past its 0.3 s.
			// Moving the clock is not enough: the gate is opened or closed in Send, and events
			// written before that call would still meet the old state.
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.31f;
			(void)myClient->Send(nullptr);
			ASSERT_TRUE(myClient->IsFrameGateOpen());
		}
		// Moves the clock alone. Neither the game nor the client is run, so held masks and scores
		// stay held until the next call that looks at the time.
		void Later(f32 aSeconds) { QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds; }
	};

	TEST_F(PLR_PlayerTest, UnitsReachTheClientOnlyWhenSeenOrNamedAndStartAfreshAfterTheirEnd)
	{
		// The creation is kept by the player object and returns true although nothing is written.
		// The unit goes out later, when a mask shows it or an event has to name it.
		Create(400);
		EXPECT_TRUE(Messages().empty()) << "a unit outside the view is not sent";
		EXPECT_TRUE(Remote().MoverHalted(401));
		EXPECT_TRUE(Messages().empty()) << "an event for a unit the game never announced is dropped";
		EXPECT_TRUE(Remote().MoverHalted(400));
		std::vector<PLR_WireMessage> named = Messages();
		ASSERT_EQ((std::vector<u16>{2, 63}), Ids(named)) << "the unit is created before the event that names it";
		EXPECT_EQ(400, named[0].myValues[3].myInt);

		Create(402);
		// More than one second, so the mask may go out at once and the creation goes right before
		// it. Without the wait the mask could be held back and the list be empty.
		Later(1.1f);
		See({402});
		EXPECT_EQ((std::vector<u16>{2, 3}), Ids(Messages()));

		// The client never hears of unit 403. Its health, fire behaviour and speed do not force a
		// creation, unlike MoverHalted, and the removal has nothing to tell the client either.
		Create(403);
		EXPECT_TRUE(Remote().UnitHealth(403, 5, 0));
		EXPECT_TRUE(Remote().UnitSetFireBehaviour(403, 2));
		EXPECT_TRUE(Remote().UnitSetMaxSpeedModifier(403, 0.5f));
		EXPECT_TRUE(Remote().UnitRemove(403, false));
		EXPECT_TRUE(Messages().empty()) << "events of a unit the client does not know write nothing";
		// MoverHalted would create a unit that is on record, as it did for 400. Nothing is written
		// here, so after its removal 403 is treated like an id that was never announced.
		EXPECT_TRUE(Remote().MoverHalted(403));
		EXPECT_TRUE(Messages().empty()) << "the removal emptied the record";

		// The client knows 400, so its end is sent. It must also clear the mark that the client
		// has the unit: otherwise the second Create(400) would be followed by 63 alone, for a unit
		// the client no longer has.
		EXPECT_TRUE(Remote().UnitDestroy(400, 402, 0, 0, 0, 1, 1));
		EXPECT_EQ((std::vector<u16>{52}), Ids(Messages()));
		Create(400);
		EXPECT_TRUE(Remote().MoverHalted(400));
		EXPECT_EQ((std::vector<u16>{2, 63}), Ids(Messages())) << "the id starts afresh";
	}

	TEST_F(PLR_PlayerTest, TheVisibilityMaskGoesAtMostOnceASecondAndKeepsTheLatestMask)
	{
		// Sends an empty mask to start the one-second spacing from a known time. The two masks
		// half a second later fall inside it and are held.
		Later(1.1f);
		See({});
		EXPECT_EQ((std::vector<u16>{3}), Ids(Messages()));
		Later(0.5f);
		Create(410);
		See({410});
		EXPECT_TRUE(Messages().empty());
		Create(411);
		See({410, 411});
		EXPECT_TRUE(Messages().empty());
		// Now 1.1 s have passed since the mask that was sent, so the next one goes out. Unit 411
		// was only in a mask that was replaced before it was sent, so no creation for it appears.
		Later(0.6f);
		See({410});
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{2, 3}), Ids(sent));
		EXPECT_EQ(410, sent[0].myValues[3].myInt);
		// 410 is 51 * 8 + 2, so its bit is 1 << 2 = 0x04 in byte 51. The whole byte is compared:
		// unit 411 would add 0x08 if the held mask had been merged instead of replaced.
		EXPECT_EQ(0x04, sent[1].myValues[0].myBytes[410 / 8]) << "the mask of the last UpdateLOS";
	}

	// The mask a frame follows may be one the client has not been sent: the
	// unit's creation then goes right before its first frame, and the mask
	// the client gets next may already have lost the unit.
	TEST_F(PLR_PlayerTest, AUnitSeenInAMaskNotYetSentIsCreatedRightBeforeItsFirstFrame)
	{
		Later(1.1f);
		See({});
		Messages();
		Create(430);
		// Half a second after the sent mask, so this one is held. Opening the gate adds 0.31 s,
		// which makes 0.81 s: the frame is still written before the client has a mask with the
		// unit in it.
		Later(0.5f);
		See({430});
		EXPECT_TRUE(Messages().empty()) << "the mask is held, not sent";
		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(430, 100.0f, 2.0f, 300.0f, 0, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
		std::vector<PLR_WireMessage> framed = Messages();
		// The creation has to come first, since a frame for a unit the client does not know would
		// mean nothing to it.
		ASSERT_EQ((std::vector<u16>{2, 5}), Ids(framed));
		EXPECT_EQ(430, framed[0].myValues[3].myInt);
		// The unit id is in the low nine bits of the frame's first value; the bits above carry
		// other things, so they are masked off before the comparison.
		EXPECT_EQ(430, framed[1].myValues[0].myInt & 0x1ff);
		// This brings the time since the last sent mask to 1.41 s. Only the empty mask goes out;
		// the held one with unit 430 is never sent.
		Later(0.6f);
		See({});
		std::vector<PLR_WireMessage> next = Messages();
		ASSERT_EQ((std::vector<u16>{3}), Ids(next));
		// 430 / 8 is byte 53, which must be all zero: the client is told that the unit is out of
		// view although it has just received a frame for it.
		EXPECT_EQ(0, next[0].myValues[0].myBytes[430 / 8]);
	}

	TEST_F(PLR_PlayerTest, UnitFramesAreDeltaCodedAtTheGateAndFullAfterTheUnitComesBack)
	{
		// Two shooters, so that the full frames have a count other than the default of one to
		// show.
		Create(420, 100.0f, 2);
		Later(1.1f);
		See({420});
		Messages();
		// One call of UnitFrame with the message ids it should write. myOpenFlag tells whether the
		// frame gate is opened first.
		struct Step
		{
			const char* myWhat;
			f32 myX;
			u8 myHeading;
			bool myOpenFlag;
			std::vector<u16> myIds;
		};
		// The order of the rows matters, since each frame is compared with the last one sent. For
		// example "turned" keeps x at 110 and changes the heading from 0 to 16, which gives 9,
		// while "moved and turned" changes both and gives 7.
		const Step steps[] = {
			{"first frame", 100.0f, 0, true, {5}},
			{"unchanged", 100.0f, 0, true, {6}},
			{"moved", 110.0f, 0, true, {8}},
			{"turned", 110.0f, 16, true, {9}},
			{"moved and turned", 120.0f, 32, true, {7}},
			{"gate closed", 130.0f, 32, false, {}},
		};
		// The row with the closed gate calls Send without moving the clock, which shuts the gate
		// again. Its move to 130 returns true and writes nothing, so the client still has 120 as
		// the last position.
		for (const Step& step : steps)
		{
			if (step.myOpenFlag)
				OpenGate();
			else
				(void)myClient->Send(nullptr);
			EXPECT_TRUE(Remote().UnitFrame(420, step.myX, 2.0f, 300.0f, step.myHeading, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
			EXPECT_EQ(step.myIds, Ids(Messages())) << step.myWhat;
		}

		OpenGate();
		// Only the position changes, so the id is again 8 as for "moved", but the unit has gone
		// much too far for the packed form used there.
		EXPECT_TRUE(Remote().UnitFrame(420, 1600.0f, 2.0f, 300.0f, 32, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
		std::vector<PLR_WireMessage> outside = Messages();
		ASSERT_EQ((std::vector<u16>{8}), Ids(outside));
		// 0x2000 is bit 13, just above the nine bits of the id and the four of the shooter count.
		// It marks a position sent as full floats.
		EXPECT_EQ(420 | 0x2000, outside[0].myValues[0].myInt);
		EXPECT_EQ(1600.0f, outside[0].myValues[1].myFloat[0]) << "a full position, not a packed one";

		// Takes the unit out of view with a mask that is really sent. The gate is opened
		// afterwards so that the view, and not a closed gate, is what holds the next frame back.
		Later(1.1f);
		See({});
		Messages();
		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(420, 1600.0f, 2.0f, 300.0f, 32, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
		EXPECT_TRUE(Messages().empty()) << "no frames while out of view";
		Later(1.1f);
		See({420});
		Messages();
		OpenGate();
		// The same values as the last frame that was sent, which would give a 6 for a unit that
		// had stayed in view. Going out of view has to forget the delta state, so a full frame is
		// written.
		EXPECT_TRUE(Remote().UnitFrame(420, 1600.0f, 2.0f, 300.0f, 32, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 0, nullptr));
		std::vector<PLR_WireMessage> back = Messages();
		ASSERT_EQ((std::vector<u16>{5}), Ids(back)) << "back in view: a full frame";
		// Bits 9 to 12 of the first value hold the shooter count, hence the shift by nine and the
		// mask of 15.
		EXPECT_EQ(2, (back[0].myValues[0].myInt >> 9) & 15) << "with its two shooters";
	}

	// A unit frame's aim records travel as the frame's shooters: heading and
	// pitch as the two angles, the has-target flag as the flag, the target
	// owner's slot as the value. Only the shooters the unit was created with
	// are sent, and a later change of one aim sends that shooter alone.
	TEST_F(PLR_PlayerTest, UnitFramesCarryEachShootersAimAndThenOnlyTheAimsThatChanged)
	{
		Create(420, 100.0f, 2);
		Later(1.1f);
		See({420});
		Messages();
		OpenGate();
		// Three records for a unit created with two shooters. The third has a heading of its own,
		// but no part of it may appear in the frame.
		PLCO_AimRecord aims[3];
		aims[0].myHeading = 0.5f;
		aims[0].myPitch = -0.25f;
		aims[1].myHeading = -1.5f;
		aims[1].myPitch = 0.125f;
		aims[1].myHasTargetFlag = 1;
		aims[1].myTargetPlayerIndex = 2;
		aims[2].myHeading = 3.0f;
		EXPECT_TRUE(Remote().UnitFrame(420, 100.0f, 2.0f, 300.0f, 0, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 3, aims));
		std::vector<PLR_WireMessage> full = Messages();
		ASSERT_EQ((std::vector<u16>{5}), Ids(full));
		ASSERT_EQ(2, (full[0].myValues[0].myInt >> 9) & 15) << "the two shooters of the unit's creation";
		// Six values of the frame itself and three for each of the two shooters. Shooter i starts
		// at 6 + 3 * i with its heading, then its pitch, then the byte with flag and value.
		ASSERT_EQ(12u, full[0].myValues.size());
		EXPECT_NEAR(0.5f, full[0].myValues[6].myFloat[0], 1e-3f);
		EXPECT_NEAR(-0.25f, full[0].myValues[7].myFloat[0], 1e-3f);
		// Without a target the value is 16, one past the last player slot. It travels as 17 in the
		// low seven bits.
		EXPECT_EQ(16 + 1, full[0].myValues[8].myInt) << "no target: value 16 + 1, flag clear";
		EXPECT_NEAR(-1.5f, full[0].myValues[9].myFloat[0], 1e-3f);
		EXPECT_NEAR(0.125f, full[0].myValues[10].myFloat[0], 1e-3f);
		// The target's owner is slot 2, so the low bits hold 3; with the flag 0x80 the byte is
		// 131.
		EXPECT_EQ(0x80 | (2 + 1), full[0].myValues[11].myInt);

		// Only one angle of one shooter changes. The position and heading of the unit stay the
		// same, so message 10 goes alone, with no 5 or 6 beside it.
		aims[1].myHeading = -1.0f;
		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(420, 100.0f, 2.0f, 300.0f, 0, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 3, aims));
		std::vector<PLR_WireMessage> change = Messages();
		ASSERT_EQ((std::vector<u16>{10}), Ids(change));
		// In message 10 the number of shooters is at index 4 and the first entry follows from
		// index 5: the shooter's index and then its new heading.
		ASSERT_EQ(1, change[0].myValues[4].myInt) << "one shooter changed";
		EXPECT_EQ(1, change[0].myValues[5].myInt);
		EXPECT_NEAR(-1.0f, change[0].myValues[6].myFloat[0], 1e-3f);

		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(420, 100.0f, 2.0f, 300.0f, 0, 0, 0, 0xFFFF, 0.0f, 0.0f, 0.0f, 3, aims));
		// The change sent by message 10 has become part of the state the next frame is compared
		// with. If it had not, the same aim would be sent again with each frame.
		EXPECT_EQ((std::vector<u16>{6}), Ids(Messages())) << "nothing changed";
	}

	// The full frame packs a shooter's value + 1 into 7 bits: 127 and more
	// would turn into the flag bit and a wrong value. Such values follow in a
	// shooter change, which carries the whole byte.
	TEST_F(PLR_PlayerTest, FullFramesKeepShooterValuesOf127AndMore)
	{
		Create(430);
		Messages();
		// 126 is the largest value the full frame can hold, since 126 + 1 = 127 fills the seven
		// bits. 127 would give 128, the flag bit alone, and 250 would give 251, which reads as a
		// set flag with the value 122.
		PLR_Player::ShooterState shooters[3];
		shooters[0].myValue = 126;
		shooters[1].myValue = 127;
		shooters[1].myFlag = 1;
		shooters[2].myValue = 250;
		const f32 position[3] = {10.0f, 0.0f, 10.0f};
		// Called directly, so neither the view nor the gate has a say. That is why unit 430 needs
		// no mask here.
		Remote().WriteFullUnitFrame(430, position, 0.0f, 0.0f, 0.0f, 0.0f, 3, shooters);
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{5, 10}), Ids(sent));
		EXPECT_EQ(127, sent[0].myValues[8].myInt) << "126 + 1 fits";
		// Shooter 0 fitted and is not repeated. Each entry takes five values from index 5 on: the
		// shooter's index first, its flag fourth and its value last, so the second entry runs from
		// 10 to 14.
		ASSERT_EQ(2, sent[1].myValues[4].myInt) << "two shooters follow whole";
		EXPECT_EQ(1, sent[1].myValues[5].myInt);
		EXPECT_EQ(1, sent[1].myValues[8].myInt) << "the flag stays apart";
		EXPECT_EQ(127, sent[1].myValues[9].myInt);
		EXPECT_EQ(2, sent[1].myValues[10].myInt);
		EXPECT_EQ(250, sent[1].myValues[14].myInt);
	}

	// Scores are sent per player index at most every 0.42 s; a change inside
	// the window is kept and sent at its deadline, and at once before the
	// match-end events, so that the final scores are never lost.
	TEST_F(PLR_PlayerTest, ScoreChangesInsideTheWindowAreSentAtTheDeadlineAndBeforeTheMatchEnds)
	{
		// Gets clear of the 0.42 s window of any scores written before the test, so that the first
		// change goes out at once.
		Later(1.0f);
		EXPECT_TRUE(Remote().SetScore(2, 10));
		std::vector<PLR_WireMessage> first = Messages();
		// One change sends the scores of all 16 player indexes, in order, so the score of index 2
		// is in entry 2.
		ASSERT_EQ(16u, first.size());
		EXPECT_EQ(10, first[2].myValues[1].myInt);
		// Both changes fall inside the window. The second replaces the first as the value to send,
		// and a flush before the deadline writes nothing.
		EXPECT_TRUE(Remote().SetScore(2, 20));
		EXPECT_TRUE(Remote().SetScore(2, 30));
		Remote().FlushPendingScores(false);
		EXPECT_TRUE(Messages().empty());
		// 0.5 s is past the 0.42 s window, so the flush sends the kept scores. The 30 arrives and
		// the 20 in between is never sent.
		Later(0.5f);
		Remote().FlushPendingScores(false);
		std::vector<PLR_WireMessage> flushed = Messages();
		ASSERT_EQ(16u, flushed.size());
		EXPECT_EQ(30, flushed[2].myValues[1].myInt);

		// The flush has just started a new window, so 31 is held. TeamWins must write the 16
		// scores before its own message 128, because a score that came after the end would be too
		// late for it.
		EXPECT_TRUE(Remote().SetScore(2, 31));
		EXPECT_TRUE(Remote().TeamWins(1, 0));
		std::vector<PLR_WireMessage> end = Messages();
		ASSERT_EQ(17u, end.size());
		EXPECT_EQ(31, end[2].myValues[1].myInt);
		EXPECT_EQ(128, end[16].myId);
	}

	TEST_F(PLR_PlayerTest, RepeatedValuesTheClientHasAreNotSentAgain)
	{
		// The second call returns true as well: for the caller an owner the client already has is
		// no failure.
		EXPECT_TRUE(Remote().SetPerimeterPointOwner(5, 1));
		EXPECT_TRUE(Remote().SetPerimeterPointOwner(5, 1));
		EXPECT_EQ((std::vector<u16>{36}), Ids(Messages()));
		// Item 1 is compared by its whole number. 12.2 goes out, 12.9 is still 12 and is held, and
		// 13.0 goes out.
		EXPECT_TRUE(Remote().SetGameModeData_Float(1, 12.2f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(1, 12.9f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(1, 13.0f));
		// Item 2 is not held back: the same value is sent both times. With the two of item 1 that
		// makes four messages.
		EXPECT_TRUE(Remote().SetGameModeData_Float(2, 1.0f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(2, 1.0f));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{125, 125, 125, 125}), Ids(sent));
		// The second message has 13.0, which shows that 12.9 was the one left out.
		EXPECT_EQ(13.0f, sent[1].myValues[1].myFloat[0]);
	}

	// The client refuses a representation it cannot find and drops the
	// connection; such a building is not sent at all.
	TEST_F(PLR_PlayerTest, ABuildingWithoutAKnownRepresentationIsNotSent)
	{
		// The ninth argument is the representation, and -1 means that none was found. The call
		// still returns true, so the player is not taken for failed because of one building.
		EXPECT_TRUE(Remote().BuildingCreate(9, 3, 0, 0, 0, 1, 1, 1, -1, 0, 100, 2));
		EXPECT_TRUE(Messages().empty());
		EXPECT_TRUE(Remote().BuildingCreate(9, 3, 0, 0, 0, 1, 1, 1, 6, 0, 100, 2));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{50}), Ids(sent));
		// The representation of the second call, 6, is what the client gets as myValues[3].
		EXPECT_EQ(6, sent[0].myValues[3].myInt);
	}

	TEST_F(PLR_PlayerTest, ResumeDispandTravelsAsMessage204OfTheTable)
	{
		// Unit 440 has not been announced yet, so the event is dropped and still returns true.
		// After Create the same call sends the creation first and then 204.
		EXPECT_TRUE(Remote().ResumeDispand(440));
		EXPECT_TRUE(Messages().empty());
		Create(440);
		EXPECT_TRUE(Remote().ResumeDispand(440));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{2, 204}), Ids(sent));
		EXPECT_EQ(440, sent[1].myValues[0].myInt);
	}

	// A computer player's unit objective has no message: the remote player
	// refuses it and nothing is written.
	TEST_F(PLR_PlayerTest, AUnitObjectiveOfAComputerPlayerIsRefusedAndNotSent)
	{
		// The false result sets this event apart from those that are dropped quietly, which return
		// true.
		EXPECT_FALSE(Remote().AddAIUnitObjective(myOwn, 3));
		EXPECT_TRUE(Messages().empty());
	}

	// A host script's call of a client script function: the argument tuple
	// (the text its script wrote) travels one item at a time after its type
	// letter. A tuple of more than ten items or of another type of item is
	// refused (false: the player container removes the player); a call too
	// large for a packet is logged and dropped, and the player stays.
	TEST_F(PLR_PlayerTest, AScriptCommandsArgumentsTravelOneByOneWithTheirTypeLetters)
	{
		// A well-formed tuple with one text, so nothing but its size can stop it.
		const std::string huge = "('" + std::string(5000, 'x') + "',)";
		// An empty myLetters expects message 180 with no arguments, while null expects no message
		// at all. Null and empty argument texts mean the same as "()". True and False travel as
		// integers. 4294967296 is one more than 32 bits can hold and is refused like an unknown
		// type, and so is "pier", which is no tuple.
		const struct
		{
			const char* myArguments;
			bool myResult;
			const char* myLetters; // null: nothing written
			const char* myError;
		} cases[] = {
			{"()", true, "", nullptr},
			{nullptr, true, "", nullptr},
			{"", true, "", nullptr},
			{"(3, -2.5, 'pier \\'7\\'', True, False)", true, "ifsii", nullptr},
			{"(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", true, "iiiiiiiiii", nullptr},
			{"(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)", false, nullptr, "Too many arguments in call to ZOD_Player::ClientPythonCommand"},
			{"(None,)", false, nullptr, "Unsupported argumenttype in call to ZOD_Player::ClientPythonCommand"},
			{"([1], 2)", false, nullptr, "Unsupported argumenttype in call to ZOD_Player::ClientPythonCommand"},
			{"(4294967296,)", false, nullptr, "Unsupported argumenttype in call to ZOD_Player::ClientPythonCommand"},
			{"pier", false, nullptr, "Unsupported argumenttype in call to ZOD_Player::ClientPythonCommand"},
			{huge.c_str(), true, nullptr, "dropped"},
		};
		for (const auto& c : cases)
		{
			// Cut to 40 characters so that a failure in the last row does not print its thousands
			// of letters. A null argument text must not reach std::string and gets a name of its
			// own.
			const std::string name = c.myArguments ? std::string(c.myArguments).substr(0, 40) : "null";
			myLog.Clear();
			EXPECT_EQ(c.myResult, Remote().ClientPythonCommand("StartDemo", c.myArguments)) << name;
			const std::vector<PLR_WireMessage> sent = Messages();
			// Checked before the message, because a refused or dropped row leaves the loop early
			// at the next test.
			if (c.myError)
			{
				EXPECT_EQ(1, myLog.CountContaining(c.myError)) << name << "\n" << myLog.Joined();
			}
			if (!c.myLetters)
			{
				EXPECT_TRUE(sent.empty()) << name;
				continue;
			}
			ASSERT_EQ((std::vector<u16>{180}), Ids(sent)) << name;
			// The function name and the letters come first, then one value for each item: "()"
			// gives 2 values and the row of ten integers gives 12.
			ASSERT_EQ(2 + std::strlen(c.myLetters), sent[0].myValues.size()) << name;
			EXPECT_EQ("StartDemo", sent[0].myValues[0].myText);
			EXPECT_EQ(c.myLetters, sent[0].myValues[1].myText) << name;
		}
		// The values of the mixed call, each of its own wire class.
		ASSERT_TRUE(Remote().ClientPythonCommand("Fire", "(3, -2.5, 'pier', True)"));
		const std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ(1u, sent.size());
		// The name, the letters and four arguments. The arguments start at index 2, and True
		// arrives there as the integer 1.
		ASSERT_EQ(6u, sent[0].myValues.size());
		EXPECT_EQ(3, sent[0].myValues[2].myInt);
		EXPECT_EQ(-2.5f, sent[0].myValues[3].myFloat[0]);
		EXPECT_EQ("pier", sent[0].myValues[4].myText);
		EXPECT_EQ(1, sent[0].myValues[5].myInt);
	}
}

namespace
{
	using PLR_PlayerListTest = HostMatchTest;

	// With type tags, a list of 255 entries can be larger than a packet:
	// the host sends what fits (a payload list) or splits the list over
	// several messages (spawned units), so the client is never dropped for
	// a valid list.
	TEST_F(PLR_PlayerListTest, ListsLargerThanAPacketAreCappedOrSplit)
	{
		// Set up before the client and kept until the end of the test, so that the client's writer
		// and the readers in Decode both work with type tags. The assert below makes sure that the
		// client's message has taken them up.
		PLR_WireTest::TypeTags tags(true);
		// A second client in slot 3 with a player object of its own, because the fixture's client
		// was already made in SetUp, before the tags were switched on.
		PLR_Client client(u"Tagged", 3, 8, nullptr, -1, myFactory.get());
		PLR_Player player(myMission.GetPlayerTable(), 3, client, nullptr, myTeams);
		ASSERT_TRUE(client.GetMessage().IsTypeChecked());

		// More entries than the 255 a list may have. The values count up from 1000, so a gap or a
		// wrong order would show.
		std::vector<u32> payload(300);
		for (u32 i = 0; i < payload.size(); ++i)
			payload[i] = 1000 + i;
		EXPECT_TRUE(player.SpawnerDeployed(1, 2, 0, 0, 0, 0, 0, 1, u32(payload.size()), payload.data(), 3.0f, 0));
		std::vector<PLR_WireMessage> deployed = Decode(client.GetMessage());
		ASSERT_EQ((std::vector<u16>{148}), Ids(deployed));
		// The count is at index 4 and the entries follow from 5, so the last one is at 4 + count.
		// With a count of 200, for example, that is index 204 with the value 1199.
		const s64 count = deployed[0].myValues[4].myInt;
		// A count below 255 shows that the packet's room set the limit and not the largest list
		// size. The lower bound catches a cap that throws away far more than it needs to.
		EXPECT_GT(count, 100);
		EXPECT_LT(count, 255);
		EXPECT_EQ(1000 + count - 1, deployed[0].myValues[size_t(4 + count)].myInt) << "the first entries, in order";
		// The field after the list must still be there. A list that filled the packet to its end
		// would leave no room for it.
		EXPECT_EQ(3.0f, deployed[0].myValues.back().myFloat[0]);

		// The remainder keeps the ids below 512, so the last 88 entries repeat the ids 0 to 87.
		// Repeated ids have to arrive as well, each in its place.
		std::vector<u16> units(600);
		for (u32 i = 0; i < units.size(); ++i)
			units[i] = u16(i % 512);
		EXPECT_TRUE(player.SpawnerSpawningDone(u32(units.size()), units.data()));
		std::vector<PLR_WireMessage> done = Decode(client.GetMessage());
		ASSERT_GE(done.size(), 2u);
		// Puts the parts together again in the order they were sent. Index 0 of each message is
		// not a unit, so the entries are read from index 1. Nothing may be lost where one message
		// ends and the next begins.
		std::vector<s64> received;
		for (const PLR_WireMessage& message : done)
		{
			EXPECT_EQ(151, message.myId);
			for (size_t i = 1; i < message.myValues.size(); ++i)
				received.push_back(message.myValues[i].myInt);
		}
		ASSERT_EQ(units.size(), received.size());
		for (size_t i = 0; i < units.size(); ++i)
			EXPECT_EQ(units[i], received[i]);
	}
}

namespace
{
	using PLR_PlayerSweepTest = HostMatchTest;

	// Every event of the player interface, called once with plain values on
	// a unit the client knows, writes messages that the table takes and
	// reads back: no writer of the host's player object disagrees with its
	// row.
	TEST_F(PLR_PlayerSweepTest, EveryEventWritesMessagesItsRowTakes)
	{
		// Outside the units the game made, so the events act on a unit that only the player object
		// has on record.
		constexpr u16 locUnit = 450;
		const f32 locFloats[2] = {1.0f, 2.0f};
		const u16 locUnits[2] = {locUnit, locUnit};
		const u32 locValues[2] = {7u, 8u};
		PLCO_PlayerInfoTable& table = myMission.GetPlayerTable();
		PLR_Player& player = Remote();
		struct Event
		{
			const char* myName;
			std::function<bool()> myCall;
		};
		// The order of the entries counts, since the player object keeps its state from one event
		// to the next: SetPerimeterPointOwner is silent only because AddPerimeterPoint has run. A
		// new event goes into this list with arguments of its own signature; one without a result
		// is wrapped to return true.
		const std::vector<Event> events = {
		{"PlayerJoinedTeam", [&] { return player.PlayerJoinedTeam(u8(1), -3, -3); }},
		{"SpectatorJoinedTeam", [&] { return player.SpectatorJoinedTeam(u8(1), -3, u8(1)); }},
		{"SendMatchReadyCheck", [&] { return player.SendMatchReadyCheck(); }},
		{"MatchStarting", [&] { return player.MatchStarting(0.5f); }},
		{"SetPlayerReady", [&] { return player.SetPlayerReady(u8(1)); }},
		{"MakeVote", [&] { return player.MakeVote(u8(1), -3, 4u, -3, 0.5f, "text"); }},
		{"VoteEnded", [&] { return player.VoteEnded(-3, 4u, -3, 0.5f, "text", true); }},
		{"Vote", [&] { return player.Vote(u8(1), true); }},
		{"ChangeAP", [&] { return player.ChangeAP(-3); }},
		{"ChangeHonors", [&] { return player.ChangeHonors(0.5f); }},
		{"ChangeRegrowth", [&] { return player.ChangeRegrowth(-3); }},
		{"AddApRegrowth", [&] { return player.AddApRegrowth(-3); }},
		{"SetAP", [&] { return player.SetAP(-3, -3, 0.5f); }},
		{"SetMaxAP", [&] { return player.SetMaxAP(-3); }},
		{"SetCurrentAP", [&] { return player.SetCurrentAP(-3); }},
		{"SetAPPenalty", [&] { return player.SetAPPenalty(-3, true); }},
		{"EnableSpecialAbility", [&] { return player.EnableSpecialAbility(locUnit, -3); }},
		{"ResetSpecialAbility", [&] { return player.ResetSpecialAbility(locUnit, -3, 0.5f); }},
		{"SpecialAbilityStartProcessing", [&] { return player.SpecialAbilityStartProcessing(locUnit, -3, 0.5f); }},
		{"SpecialAbilityPending", [&] { return player.SpecialAbilityPending(locUnit, -3); }},
		{"PlayerError", [&] { return player.PlayerError("text"); }},
		{"PlayerLeavesGame", [&] { return player.PlayerLeavesGame(u8(1), 0.5f); }},
		{"PlayerReceiveChat", [&] { return player.PlayerReceiveChat(table.GetPlayer(1), u"text", true); }},
		{"PlayerReceiveChatPrivate", [&] { return player.PlayerReceiveChatPrivate(table.GetPlayer(1), u"text"); }},
		{"RequestStartingUnits", [&] { return player.RequestStartingUnits(); }},
		{"BlinkUnit", [&] { return player.BlinkUnit(locUnit, true, 0.5f, 0.5f); }},
		{"ResumeDispand", [&] { return player.ResumeDispand(locUnit); }},
		{"ProjectileStraightCreate", [&] { return player.ProjectileStraightCreate(4u, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, locUnit, locUnit); }},
		{"ProjectileBallisticCreate", [&] { return player.ProjectileBallisticCreate(4u, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, locUnit, locUnit); }},
		{"ProjectileHomingUnitCreate", [&] { return player.ProjectileHomingUnitCreate(4u, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, locUnit, 0.5f, locUnit, locUnit); }},
		{"ProjectileHomingTargetCreate", [&] { return player.ProjectileHomingTargetCreate(4u, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, locUnit, 0.5f, 0.5f, 0.5f, 0.5f, locUnit); }},
		{"ProjectileStraightSupportCreate", [&] { return player.ProjectileStraightSupportCreate(4u, -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 4u); }},
		{"ProjectileBallisticSupportCreate", [&] { return player.ProjectileBallisticSupportCreate(4u, -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 4u); }},
		{"ProjectileHomingSupportCreate_Position", [&] { return player.ProjectileHomingSupportCreate_Position(4u, -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 4u); }},
		{"ProjectileHomingSupportCreate_Unit", [&] { return player.ProjectileHomingSupportCreate_Unit(4u, -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, locUnit, 4u); }},
		{"DestroyAllProjectiles", [&] { return player.DestroyAllProjectiles(); }},
		{"CreateGenericModelFromScript", [&] { return player.CreateGenericModelFromScript("text", 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, "text", "text", -3); }},
		{"DeleteGenericModel", [&] { return player.DeleteGenericModel(-3); }},
		{"AntiProjectile", [&] { return player.AntiProjectile(4u); }},
		{"AddCommandPoint", [&] { return player.AddCommandPoint(-3, "text", 0.5f, 0.5f, 0.5f, -3, true); }},
		{"AddPerimeterPoint", [&] { return player.AddPerimeterPoint(-3, -3, 0.5f, 0.5f, 0.5f, 0.5f, -3); }},
		{"SetCommandPointCapturable", [&] { return player.SetCommandPointCapturable(-3, true); }},
		{"SetCommandPointOwner", [&] { return player.SetCommandPointOwner(-3, -3); }},
		{"SetPerimeterPointOwner", [&] { return player.SetPerimeterPointOwner(-3, -3); }},
		{"SetCommandPointActive", [&] { return player.SetCommandPointActive(-3, true); }},
		{"SetRoundInfo", [&] { return player.SetRoundInfo(2u, locFloats, 2u, locFloats); }},
		{"AddCNMH_Zone", [&] { return player.AddCNMH_Zone(-3, -3, -3); }},
		{"StartCNMH_Timer", [&] { return player.StartCNMH_Timer(-3, -3); }},
		{"StartCNMH_Arrival", [&] { return player.StartCNMH_Arrival(-3, -3); }},
		{"StartCNMH_Delivery", [&] { return player.StartCNMH_Delivery(-3, -3); }},
		{"AbortCNMH", [&] { return player.AbortCNMH(-3, -3); }},
		{"UpdateCNMH_BuildPercentage", [&] { return player.UpdateCNMH_BuildPercentage(-3, s8(-1), true); }},
		{"AddOffensiveFortificationPoint", [&] { return player.AddOffensiveFortificationPoint(0.5f, 0.5f, 0.5f, -3, -3); }},
		{"OffensiveFortificationSetOwner", [&] { return player.OffensiveFortificationSetOwner(-3, u8(1)); }},
		{"PlayerChooseRole", [&] { return player.PlayerChooseRole(0.5f); }},
		{"PlayerSetRole", [&] { return player.PlayerSetRole(u8(1), -3); }},
		{"PlayerSetESLFreeRole", [&] { return player.PlayerSetESLFreeRole(u8(1), true); }},
		{"BuildingDamaged", [&] { return player.BuildingDamaged(-3, -3, -3, true); }},
		{"BuildingSetSlotState", [&] { return player.BuildingSetSlotState(-3, -3, true, locUnit); }},
		{"PropDamaged", [&] { return player.PropDamaged(-3, -3, true); }},
		{"RepairablePropDamaged", [&] { return player.RepairablePropDamaged(-3, -3, -3, -3, true); }},
		{"DeployableCreate", [&] { return player.DeployableCreate(-3, u8(1), -3, 0.5f, 0.5f, 0.5f, 0.5f, -3); }},
		{"DeployableDamaged", [&] { return player.DeployableDamaged(-3, -3); }},
		{"SpawnExplosion", [&] { return player.SpawnExplosion(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SpawnExplosionWithCrater", [&] { return player.SpawnExplosionWithCrater(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, locUnit); }},
		{"UnitCreate", [&] { return player.UnitCreate(4u, u8(1), -3, locUnit, -3, 0.5f, 0.5f, 0.5f, 0.5f, -3, -3, 0.5f, u8(1), -3, -3, u8(1), true, -3); }},
		{"UnitRemove", [&] { return player.UnitRemove(locUnit, true); }},
		{"UnitDestroy", [&] { return player.UnitDestroy(locUnit, locUnit, 4u, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"StartUnitFrames", [&] { return player.StartUnitFrames(); }},
		{"UnitHealth", [&] { return player.UnitHealth(locUnit, -3, u8(1)); }},
		{"UnitSetOwner", [&] { return player.UnitSetOwner(locUnit, u8(1)); }},
		{"UnitSetTeam", [&] { return player.UnitSetTeam(locUnit, -3); }},
		{"UnitSetImmovable", [&] { return player.UnitSetImmovable(locUnit, true); }},
		{"SetState_Unit", [&] { return player.SetState_Unit(locUnit, -3, 0.5f); }},
		{"DivizizarLongMove", [&] { return player.DivizizarLongMove(locUnit, 0.5f, 0.5f); }},
		{"SendTATaunt", [&] { return player.SendTATaunt(u8(1), u8(1), 4u, 4u); }},
		{"SetDirectControlMode", [&] { return player.SetDirectControlMode(u8(1), locUnit, true); }},
		{"DirectControlReset", [&] { return player.DirectControlReset(locUnit); }},
		{"DirectControlSwitched", [&] { return player.DirectControlSwitched(u8(1), locUnit); }},
		{"AddLOSArea", [&] { return player.AddLOSArea(-3, -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -3, 0.5f); }},
		{"SetLOSAreaTimeToDie", [&] { return player.SetLOSAreaTimeToDie(-3, 0.5f); }},
		{"ClearOrderQueue", [&] { return player.ClearOrderQueue(locUnit); }},
		{"MoverIsMoving", [&] { return player.MoverIsMoving(locUnit, 0.5f, 0.5f, 0.5f, 0.5f, true); }},
		{"MoverCantMove", [&] { return player.MoverCantMove(locUnit, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"MoverIsFollowing", [&] { return player.MoverIsFollowing(locUnit, locUnit); }},
		{"MoverCantFollow", [&] { return player.MoverCantFollow(locUnit, locUnit); }},
		{"MoverHalted", [&] { return player.MoverHalted(locUnit); }},
		{"UnitStopped", [&] { return player.UnitStopped(locUnit); }},
		{"UnitCantStop", [&] { return player.UnitCantStop(locUnit); }},
		{"MoverQueued", [&] { return player.MoverQueued(locUnit, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"ShooterIsAttacking_UnitList", [&] { return player.ShooterIsAttacking_UnitList(locUnit, u8(1), locUnits); }},
		{"ShooterIsAttacking_Unit", [&] { return player.ShooterIsAttacking_Unit(locUnit, locUnit); }},
		{"ShooterIsAttacking_Pos", [&] { return player.ShooterIsAttacking_Pos(locUnit, 0.5f, 0.5f, 0.5f); }},
		{"ShooterCantAttack_UnitList", [&] { return player.ShooterCantAttack_UnitList(locUnit, u8(1), locUnits); }},
		{"ShooterCantAttack_Unit", [&] { return player.ShooterCantAttack_Unit(locUnit, locUnit); }},
		{"ShooterCantAttack_Pos", [&] { return player.ShooterCantAttack_Pos(locUnit, 0.5f, 0.5f, 0.5f); }},
		{"ShooterAcquiredTarget", [&] { return player.ShooterAcquiredTarget(locUnit, locUnit); }},
		{"SwitchShooter", [&] { return player.SwitchShooter(locUnit, u8(1)); }},
		{"ShooterQueuedAttack", [&] { return player.ShooterQueuedAttack(locUnit, 0.5f, 0.5f, 0.5f); }},
		{"SpawnerSetPayload", [&] { return player.SpawnerSetPayload(locUnit); }},
		{"SpawnerCantSetPayload", [&] { return player.SpawnerCantSetPayload(locUnit); }},
		{"ContainerWillLoad", [&] { return player.ContainerWillLoad(locUnit, locUnit, 0.5f, 0.5f, 0.5f); }},
		{"ContainerCantLoad", [&] { return player.ContainerCantLoad(locUnit, locUnit); }},
		{"ContainerCantUnload", [&] { return player.ContainerCantUnload(locUnit, locUnit); }},
		{"ContainerCantUnloadAll", [&] { return player.ContainerCantUnloadAll(locUnit); }},
		{"UnitWillLoadQueued", [&] { return player.UnitWillLoadQueued(locUnit, locUnit); }},
		{"ContainerWillUnloadAllQueued", [&] { return player.ContainerWillUnloadAllQueued(locUnit); }},
		{"ResidentWillEnterBuilding", [&] { return player.ResidentWillEnterBuilding(locUnit, -3, 0.5f, 0.5f, 0.5f); }},
		{"ResidentCantEnterBuilding", [&] { return player.ResidentCantEnterBuilding(locUnit, -3); }},
		{"ResidentWillEnterBuildingQueued", [&] { return player.ResidentWillEnterBuildingQueued(locUnit, -3); }},
		{"BlowerBlew", [&] { return player.BlowerBlew(locUnit); }},
		{"RepairerWillRepair", [&] { return player.RepairerWillRepair(locUnit, locUnit); }},
		{"RepairerWillRepairQueued", [&] { return player.RepairerWillRepairQueued(locUnit, locUnit); }},
		{"RepairerCantRepair", [&] { return player.RepairerCantRepair(locUnit, locUnit); }},
		{"BridgeLayerWillLayBridge", [&] { return player.BridgeLayerWillLayBridge(locUnit, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"BridgeLayerCantLayBridge", [&] { return player.BridgeLayerCantLayBridge(locUnit); }},
		{"BridgeLayerQueued", [&] { return player.BridgeLayerQueued(locUnit); }},
		{"BridgeLayerWillRemoveBridge", [&] { return player.BridgeLayerWillRemoveBridge(locUnit); }},
		{"BridgeLayerCantRemoveBridge", [&] { return player.BridgeLayerCantRemoveBridge(locUnit); }},
		{"BridgeLayerIsBridge", [&] { return player.BridgeLayerIsBridge(locUnit); }},
		{"UnitSetFireBehaviour", [&] { return player.UnitSetFireBehaviour(locUnit, -3); }},
		{"UnitSetMaxSpeedModifier", [&] { return player.UnitSetMaxSpeedModifier(locUnit, 0.5f); }},
		{"SupportThingUsed", [&] { return player.SupportThingUsed(4u, 0.5f, 0.5f, 0.5f, true); }},
		{"SupportThingReady", [&] { return player.SupportThingReady(4u); }},
		{"SupportThingNotUsed", [&] { return player.SupportThingNotUsed(4u); }},
		{"SupportThingSpawned", [&] { return player.SupportThingSpawned(4u, 0.5f, 0.5f, 0.5f, 4u, -3, 0.5f, 0.5f, 0.5f, true); }},
		{"SupportThingSpawnedDelayed", [&] { return player.SupportThingSpawnedDelayed(4u, 0.5f, 0.5f, 0.5f, 4u, -3, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SupportThingFeedback", [&] { return player.SupportThingFeedback(4u, -3); }},
		{"SupportThingMarker", [&] { return player.SupportThingMarker(4u, 4u, 0.5f, 0.5f, 0.5f, 4u, -3, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SupportThingMarkerStopped", [&] { return player.SupportThingMarkerStopped(4u); }},
		{"SupportMarkerSuccess", [&] { return player.SupportMarkerSuccess(4u, 4u); }},
		{"ResupplyBegin", [&] { return player.ResupplyBegin(u8(1), locUnit, 0.5f, 0.5f, 0.5f); }},
		{"ResupplyReady", [&] { return player.ResupplyReady(locUnit); }},
		{"ResupplyCanceled", [&] { return player.ResupplyCanceled(u8(1), locUnit); }},
		{"ResupplyFinished", [&] { return player.ResupplyFinished(locUnit); }},
		{"MapSignal", [&] { return player.MapSignal(u8(1), 0.5f, 0.5f, 0.5f); }},
		{"ShowSystemMessage", [&] { return player.ShowSystemMessage(u8(1), -3, true, u"text"); }},
		{"ShowMessageBox", [&] { return player.ShowMessageBox(-3, -3, -3, 0.5f, 0.5f, 0.5f, true); }},
		{"HideMessageBox", [&] { return player.HideMessageBox(0.5f); }},
		{"PurgeMessageBoxQueue", [&] { return player.PurgeMessageBoxQueue(); }},
		{"ShowPlayerGiveTANotification", [&] { return player.ShowPlayerGiveTANotification(u8(1), u8(1), locUnit); }},
		{"PlayerShowTimedMessageBox2", [&] { return player.PlayerShowTimedMessageBox2("text", 0.5f, -3); }},
		{"PlayerShowAutomaticMessageBox2", [&] { return player.PlayerShowAutomaticMessageBox2("text", -3); }},
		{"PlayerShowButtonMessageBox2", [&] { return player.PlayerShowButtonMessageBox2("text", -3); }},
		{"PlayerPurgeMessageQueue2", [&] { return player.PlayerPurgeMessageQueue2(); }},
		{"PlayerFlashWidget", [&] { return player.PlayerFlashWidget("text", 0.5f, 4u); }},
		{"PlayerSetWidgetStatus", [&] { return player.PlayerSetWidgetStatus("text", -3); }},
		{"ClientPythonCommand", [&] { return player.ClientPythonCommand("text", "('text',)"); }},
		{"UpdateBalanceFactor", [&] { return player.UpdateBalanceFactor(0.5f); }},
		{"UpdateTickSpeed", [&] { return player.UpdateTickSpeed(-3); }},
		{"CreateCloud", [&] { return player.CreateCloud(4u, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -3); }},
		{"TeamWins", [&] { return player.TeamWins(-3, u8(1)); }},
		{"StatsReported", [&] { return player.StatsReported(); }},
		{"SetScoreAtGameEnd", [&] { return player.SetScoreAtGameEnd(u8(1), -3, -3, 4u, 4u, 4u, 4u, 4u, 4u, 4u, 4u, 4u, 4u, 4u); }},
		{"SetExperienceLevel", [&] { return player.SetExperienceLevel(locUnit, u8(1)); }},
		{"SpawnerAvailable", [&] { return player.SpawnerAvailable(true); }},
		{"SpawnerDeployed", [&] { return player.SpawnerDeployed(u8(1), -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 2u, locValues, 0.5f, 4u); }},
		{"SpawnerSetPosition", [&] { return player.SpawnerSetPosition(0.5f, 0.5f, 0.5f, u8(1)); }},
		{"RemoveAllSpawners", [&] { return player.RemoveAllSpawners(); }},
		{"SpawnerSpawning", [&] { return player.SpawnerSpawning(); }},
		{"SpawnerSpawningDone", [&] { return player.SpawnerSpawningDone(2u, locUnits); }},
		{"SetGameModeData_Int", [&] { return player.SetGameModeData_Int(u8(1), -3); }},
		{"SetGameModeData_Float", [&] { return player.SetGameModeData_Float(u8(1), 0.5f); }},
		{"SetUnitPrisoner", [&] { return player.SetUnitPrisoner(locUnit, true); }},
		{"StartGameLogic", [&] { return player.StartGameLogic(); }},
		{"StartGameTime", [&] { return player.StartGameTime(); }},
		{"AddDeployementZone", [&] { return player.AddDeployementZone("text"); }},
		{"RemoveDeployementZone", [&] { return player.RemoveDeployementZone("text"); }},
		{"AddDeployementZoneToTeam", [&] { return player.AddDeployementZoneToTeam("text", -3); }},
		{"RemoveDeploymentZoneFromTeam", [&] { return player.RemoveDeploymentZoneFromTeam("text", -3); }},
		{"SetPauseState", [&] { return player.SetPauseState(true); }},
		{"CreateUnitRelation", [&] { return player.CreateUnitRelation(u8(1), locUnit, locUnit); }},
		{"DestroyUnitRelations_Unit", [&] { return player.DestroyUnitRelations_Unit(locUnit); }},
		{"DestroyUnitRelations", [&] { return player.DestroyUnitRelations(u8(1), locUnit, locUnit); }},
		{"CreateBuildingRelation", [&] { return player.CreateBuildingRelation(u8(1), locUnit, -3); }},
		{"DestroyBuildingRelations_Unit", [&] { return player.DestroyBuildingRelations_Unit(locUnit); }},
		{"DestroyBuildingRelations", [&] { return player.DestroyBuildingRelations(u8(1), locUnit, -3); }},
		{"Error", [&] { return player.Error(); }},
		{"ShutdownImminentWarning", [&] { player.ShutdownImminentWarning(4u); return true; }},
		{"SpeedTreeStateChange", [&] { return player.SpeedTreeStateChange(u8(1), locUnit, s16(-2), u8(1), u8(1)); }},
		{"NukeGroundEffectBeforeJoin", [&] { return player.NukeGroundEffectBeforeJoin(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -3, -3); }},
		{"SetQrbState", [&] { return player.SetQrbState("text", "text"); }},
		{"ShowMinimapIcon", [&] { return player.ShowMinimapIcon("text", 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SetCameraFromScript", [&] { return player.SetCameraFromScript(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SetCameraSplineFromFileFromScript", [&] { return player.SetCameraSplineFromFileFromScript("text", -3, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SetObjective", [&] { return player.SetObjective(4u, 4u, true, -3, 0.5f, 0.5f, 0.5f, -3, -3); }},
		{"UpdateObjective", [&] { return player.UpdateObjective(4u, 4u, 4u, true, -3, 0.5f, 0.5f, 0.5f, -3); }},
		{"AddSubObjectiveMarker", [&] { return player.AddSubObjectiveMarker(4u, -3, 0.5f, 0.5f, 0.5f); }},
		{"RemoveSubObjectiveMarker", [&] { return player.RemoveSubObjectiveMarker(4u, -3, true); }},
		{"ShowTimer", [&] { return player.ShowTimer(u8(1), "text", 0.5f); }},
		{"AddSupportWeapons", [&] { return player.AddSupportWeapons(4u); }},
		{"RemoveSupportWeapons", [&] { return player.RemoveSupportWeapons(4u); }},
		{"ClearSupportWeapons", [&] { return player.ClearSupportWeapons(); }},
		{"BurnForest", [&] { return player.BurnForest(0.5f, 0.5f, 0.5f, 0.5f); }},
		{"SetDestructionCell", [&] { return player.SetDestructionCell(-3, 0.5f); }},
		{"ClearMapCycle", [&] { return player.ClearMapCycle(); }},
		{"AddToMapCycle", [&] { return player.AddToMapCycle(4u, 4u); }},
		{"RemoveAllWarfilters", [&] { return player.RemoveAllWarfilters(); }},
		{"SetCoreSystemState", [&] { player.SetCoreSystemState(u8(1), -3); return true; }},
		{"AddScriptEvent", [&] { return player.AddScriptEvent(-3, -3); }},
		{"RequestSent", [&] { return player.RequestSent(4u, 4u, u8(1), 0.5f, -3, 0.5f, 0.5f, 4u, u"text"); }},
		{"RequestAccepted", [&] { return player.RequestAccepted(4u, u8(1)); }},
		{"SetPlayerLANName", [&] { return player.SetPlayerLANName(u8(1), u"text"); }},
		{"SetShooterNumRounds", [&] { return player.SetShooterNumRounds(locUnit, locUnit, locUnit); }},
		{"SetShooterAmmoType", [&] { return player.SetShooterAmmoType(locUnit, locUnit, 4u); }},
		{"PropagatePCC", [&] { return player.PropagatePCC(4u, 4u, u8(1), "text"); }},
		{"SaveClientStateForUnit", [&] { return player.SaveClientStateForUnit(locUnit); }},
		{"RestoreClientStateForUnit", [&] { return player.RestoreClientStateForUnit(locUnit, locUnit); }},
		{"BotModeChanged", [&] { return player.BotModeChanged(4u); }},
		{"SetServerAdmin", [&] { return player.SetServerAdmin(u8(1), true); }},
		{"UpdateRankBalanceValues", [&] { player.UpdateRankBalanceValues(2u, locFloats); return true; }},
		{"UpdateRankBalanceInfo", [&] { player.UpdateRankBalanceInfo(0.5f, 0.5f, -3, 0.5f, 0.5f); return true; }},		};
		// Events that write nothing on purpose here: a unit outside the view,
		// a closed frame gate, a perimeter owner the client has (from
		// AddPerimeterPoint before it), game-mode item 1 at the integer the
		// match sent already.
		const std::set<std::string> silent = {"UnitCreate", "StartUnitFrames", "SetPerimeterPointOwner", "SetGameModeData_Float"};
		// The unit is made anew and sent before each event, because events such as UnitRemove and
		// UnitDestroy end it and the ones after them would then be dropped. Decoding and clearing
		// the log leaves only what the event itself writes.
		for (const Event& event : events)
		{
			ASSERT_TRUE(player.UnitCreate(7, 0, 1, locUnit, 3, 100.0f, 2.0f, 300.0f, 0.5f, 100, 1, 0.0f, 1, -1, -1, 0, false, 0));
			ASSERT_TRUE(player.EnsureUnitSent(locUnit));
			(void)Decode(myClient->GetMessage());
			myLog.Clear();
			EXPECT_TRUE(event.myCall()) << event.myName;
			// Decode does part of the checking: it reads each message with its table row and fails
			// if the fields do not match or the bytes do not come out even.
			std::vector<PLR_WireMessage> written = Decode(myClient->GetMessage());
			// The silent events are allowed to write nothing, not required to, so they pass either
			// way. For all the others an empty result is an error.
			EXPECT_TRUE(silent.count(event.myName) || !written.empty()) << event.myName << " wrote nothing";
			// Catches an event that wrote one message and lost another, which the test for an
			// empty list would not notice.
			EXPECT_EQ(0, myLog.CountContaining("not written")) << event.myName << "\n" << myLog.Joined();
		}
	}
}

namespace
{
	using PLR_PlayerPointsTest = HostMatchTest;

	// The host's object of a remote player keeps the action points as every
	// player object does (the game's buying and penalties read them), and
	// tells the client each change.
	TEST_F(PLR_PlayerPointsTest, ActionPointsFollowThePlayerBookkeepingAndReachTheClient)
	{
		// A plain player object for the same slot and teams serves as the model. It runs the same
		// steps, so the expected numbers come from the shared bookkeeping and are not written out
		// here.
		PLCO_RecordingPlayer reference(myMission.GetPlayerTable(), ourRemoteSlot, myTeams, -1.0f);
		PLR_Player& remote = Remote();
		// The steps build on each other, so their order is part of the test. For instance, the
		// lower maximum of 150 and the current value of 40 are set after points have been added
		// and taken away.
		const std::vector<std::function<bool(PLCO_IPlayer&)>> steps = {
			[](PLCO_IPlayer& aPlayer) { return aPlayer.SetAP(100, 20, 1.0f); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.ChangeAP(-30); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.ChangeRegrowth(15); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.AddApRegrowth(5); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.SetMaxAP(150); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.SetCurrentAP(40); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.SetAPPenalty(10, true); },
			[](PLCO_IPlayer& aPlayer) { return aPlayer.SetAPPenalty(4, true); },
		};
		(void)Decode(myClient->GetMessage());
		for (size_t i = 0; i < steps.size(); ++i)
		{
			EXPECT_EQ(steps[i](reference), steps[i](remote)) << "step " << i;
			EXPECT_EQ(reference.GetCurrentAP(), remote.GetCurrentAP()) << "step " << i;
			EXPECT_EQ(reference.GetAP(), remote.GetAP()) << "step " << i;
			EXPECT_EQ(reference.GetRegrowthAP(), remote.GetRegrowthAP()) << "step " << i;
			EXPECT_EQ(reference.GetAPPenalty(), remote.GetAPPenalty()) << "step " << i;
			// Exactly one message for each step: none may be left out, such as the second penalty
			// with its smaller value, and none sent twice. Decoding also empties the message for
			// the next step.
			EXPECT_EQ(1u, Decode(myClient->GetMessage()).size()) << "step " << i;
		}
	}
}

namespace
{
	// The joining client's side of the remote player: its server proxy and a
	// view that keeps the look angles of each unit's last frame.
	class LookView : public PLCO_RecordingPlayer
	{
	public:
		using PLCO_RecordingPlayer::PLCO_RecordingPlayer;
		// Notes the angles and then passes the frame on unchanged, so the recording player behaves
		// as it would without this class.
		bool UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
			f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords) override
		{
			myLook[aUnit] = {aLookHeading, aLookPitch, aRoll};
			return PLCO_RecordingPlayer::UnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, aLookHeading,
				aLookPitch, aRoll, aShooterCount, someAimRecords);
		}
		// Heading, pitch and roll by unit id, replaced by each new frame. Reading with [] adds a
		// zero entry for an unknown unit, so a test has to check count() first.
		std::map<u16, std::array<f32, 3>> myLook;
	};

	// Keeps the client script calls it is given.
	class ScriptView : public PLCO_RecordingPlayer
	{
	public:
		using PLCO_RecordingPlayer::PLCO_RecordingPlayer;
		bool ClientPythonCommand(const char* aFunctionName, const char* anArguments) override
		{
			// Copies both texts, so the calls can be read after the parse is over. Neither may be
			// null, since a std::string can't be made from a null pointer.
			myCalls.emplace_back(aFunctionName, anArguments);
			return true;
		}
		std::vector<std::pair<std::string, std::string>> myCalls;
	};

	// The proxy needs a client to report to. These tests start no game on the joining side, so
	// every report is simply accepted.
	class NoGameClient : public PLR_Server::IClient
	{
	public:
		bool ReceiveGame(PLR_Game*, u8, const char*, const char16_t*, TVNO_GameSetup&) override { return true; }
		bool ReceiveMotd(const char16_t*) override { return true; }
	};
}

// The host writes a frame's look heading, look pitch and roll as the frame's
// three angles; the client's proxy reads them and its smoothing hands them
// to the view, which eases towards a later change the short way round.
TEST_F(PLR_PlayerTest, AFramesLookHeadingPitchAndRollReachTheClientsView)
{
	NoGameClient joiner;
	// There is no connection: the test carries the bytes from the host's message to the proxy
	// itself.
	QN_Connection* connection = nullptr;
	QN_WriteMessage outgoing(PLR_Client::ourMessageSize);
	PLR_RemoteServer proxy(&joiner, nullptr, &connection, &outgoing, ourRemoteSlot, nullptr, 3.3333333f);
	PLCO_TeamPair teams{};
	LookView view(myMission.GetPlayerTable(), ourRemoteSlot, teams, -1.0f);
	// What the host wrote since the last call, read by the client's proxy,
	// then one smoothing step of the client's frame.
	auto deliver = [&]() {
		// The bytes are copied before the message is cleared; the other way round they would be
		// lost. With nothing to read the parse is left out, but the smoothing still runs, which
		// the loop further down relies on.
		std::vector<u8> wire = PLR_WireTest::Bytes(myClient->GetMessage());
		myClient->GetMessage().Clear();
		if (!wire.empty())
		{
			QN_ReadMessage reader(PLR_Client::ourMessageSize);
			ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
			// An ASSERT inside a lambda leaves only the lambda, so the test goes on after a failed
			// parse and the checks of the view report it again.
			ASSERT_EQ(PLR_Server::PARSE_DONE, proxy.Parse(myTypes, &view, reader)) << myLog.Joined();
		}
		proxy.UpdateUnitFrames(&view);
	};

	// The proxy parses with myTypes, so the unit gets the index of a type that this table really
	// has.
	const s32 copter = myTypes->GetUnitTypeByName("gullCopter")->GetIndex();
	ASSERT_TRUE(Remote().UnitCreate(7, 0, 1, 440, copter, 100.0f, 30.0f, 300.0f, 0.5f, 100, 1, 0.0f, 0, -1, -1, 0, false, 0));
	// Lets the mask go out now, so the unit is in view before its first frame. The gate is opened
	// before StartUnitFrames, which writes nothing while it is closed.
	Later(1.1f);
	See({440});
	OpenGate();
	ASSERT_TRUE(Remote().StartUnitFrames());
	// Nose down (just below a whole turn) and banked to the right.
	ASSERT_TRUE(Remote().UnitFrame(440, 100.0f, 30.0f, 300.0f, 20, 0, 0, 0xFFFF, 0.5f, 6.1f, 0.3f, 0, nullptr));
	// The first frame has nothing to ease from, so a single delivery must already bring its angles
	// to the view.
	deliver();
	ASSERT_EQ(1u, view.myLook.count(440)) << myLog.Joined();
	// The angles travel in steps of 1/4096 radian (0 may come back as just
	// below a whole turn).
	auto apart = [](f32 anAngle, f32 anOther) {
		// The distance round the circle: the plain difference or the rest of the turn, whichever
		// is smaller. 6.1 and 0.2 differ by 5.9, but the rest of the turn is only about 0.383.
		const f32 d = std::fmod(std::fabs(anAngle - anOther), 6.2831855f);
		return std::fmin(d, 6.2831855f - d);
	};
	// The limit is a little more than one step of 1/4096, which is about 0.000244, so a rounding
	// of one step passes.
	EXPECT_LT(apart(0.5f, view.myLook[440][0]), 3e-4f);
	EXPECT_LT(apart(6.1f, view.myLook[440][1]), 3e-4f);
	EXPECT_LT(apart(0.3f, view.myLook[440][2]), 3e-4f);
	// The view must get angles from 0 up to but not including a whole turn, whatever the wire or
	// the easing made of them.
	for (f32 angle : view.myLook[440])
		EXPECT_TRUE(angle >= 0.0f && angle < 6.2831855f) << angle;

	// The pitch goes up across the seam to 0.2 and the bank levels: the
	// view is eased there the short way round (never through pi).
	OpenGate();
	ASSERT_TRUE(Remote().StartUnitFrames());
	// From 6.1 up to 0.2 is about 0.383 radian across the seam. Easing the bare numbers would
	// instead go 5.9 radian down through pi.
	ASSERT_TRUE(Remote().UnitFrame(440, 100.0f, 30.0f, 300.0f, 20, 0, 0, 0xFFFF, 0.5f, 0.2f, 0.0f, 0, nullptr));
	deliver();
	// Forty turns of 0.05 s are two seconds. No new frame is written in that time, so deliver
	// finds nothing to parse and every change in the view comes from the smoothing.
	for (s32 frame = 0; frame < 40; ++frame)
	{
		// The length of the frame and the clock are moved by the same amount, as they would be in
		// a running client.
		QI_Time::ourElapsedTime = 0.05f;
		Later(0.05f);
		deliver();
		const f32 pitch = view.myLook[440][1];
		// The short way stays between 6.0 and the whole turn or between 0 and 0.2, with a margin
		// of one step. A pitch anywhere else means that the view turned the long way round or went
		// past its goal.
		EXPECT_TRUE(pitch >= 6.0f || pitch <= 0.2003f) << frame << " " << pitch;
	}
	// After the two seconds the view must have arrived, not just come closer. The heading was not
	// changed and must still be where it was.
	EXPECT_LT(apart(0.2f, view.myLook[440][1]), 3e-4f);
	EXPECT_LT(apart(0.0f, view.myLook[440][2]), 3e-4f);
	EXPECT_LT(apart(0.5f, view.myLook[440][0]), 3e-4f);
}

// A host script's call reaches the joined client's view with the arguments
// the host's script gave: the harbor's "StartDemo" with none, and a call of
// every type of item with each item as it was.
TEST_F(PLR_PlayerTest, AScriptCommandReachesTheJoinedClientsViewWithTheHostsArguments)
{
	NoGameClient joiner;
	QN_Connection* connection = nullptr;
	QN_WriteMessage outgoing(PLR_Client::ourMessageSize);
	PLR_RemoteServer proxy(&joiner, nullptr, &connection, &outgoing, ourRemoteSlot, nullptr, 3.3333333f);
	PLCO_TeamPair teams{};
	ScriptView view(myMission.GetPlayerTable(), ourRemoteSlot, teams, -1.0f);
	// Both calls are written before the proxy reads anything, so one parse has to deliver them
	// both and in this order.
	ASSERT_TRUE(Remote().ClientPythonCommand("StartDemo", "()"));
	// The script text has \' inside its quotes, which stands for a plain quote in the value. 2.0
	// is there because it has no fraction and could easily turn into an integer on the way.
	ASSERT_TRUE(Remote().ClientPythonCommand("Fire", "(3, -2.5, 'pier \\'7\\'', True, 2.0)"));
	std::vector<u8> wire = PLR_WireTest::Bytes(myClient->GetMessage());
	myClient->GetMessage().Clear();
	QN_ReadMessage reader(PLR_Client::ourMessageSize);
	ASSERT_EQ(wire.size(), reader.BuildMe(wire.data(), u32(wire.size())));
	ASSERT_EQ(PLR_Server::PARSE_DONE, proxy.Parse(myTypes, &view, reader)) << myLog.Joined();

	ASSERT_EQ(2u, view.myCalls.size());
	EXPECT_EQ("StartDemo", view.myCalls[0].first);
	std::vector<PLCO_ScriptArgument> arguments;
	// The items travel one by one, so the client's tuple text is put together anew and may be
	// spelled differently from the host's. It is therefore read back and compared item by item.
	ASSERT_TRUE(PLCO_ReadScriptArguments(view.myCalls[0].second.c_str(), u32(view.myCalls[0].second.size()), arguments))
		<< view.myCalls[0].second;
	EXPECT_TRUE(arguments.empty()) << view.myCalls[0].second;

	EXPECT_EQ("Fire", view.myCalls[1].first);
	ASSERT_TRUE(PLCO_ReadScriptArguments(view.myCalls[1].second.c_str(), u32(view.myCalls[1].second.size()), arguments))
		<< view.myCalls[1].second;
	ASSERT_EQ(5u, arguments.size()) << view.myCalls[1].second;
	EXPECT_EQ(PLCO_ScriptArgument::ARGUMENT_INT, arguments[0].myType);
	EXPECT_EQ(3, arguments[0].myInt);
	EXPECT_EQ(PLCO_ScriptArgument::ARGUMENT_FLOAT, arguments[1].myType);
	// -2.5 has an exact binary form, so it survives the trip as a float and can be compared
	// without a margin.
	EXPECT_EQ(-2.5, arguments[1].myFloat);
	EXPECT_EQ(PLCO_ScriptArgument::ARGUMENT_TEXT, arguments[2].myType);
	EXPECT_EQ("pier '7'", arguments[2].myText);
	// True has no type of its own on the way and comes out as the integer 1.
	EXPECT_EQ(PLCO_ScriptArgument::ARGUMENT_INT, arguments[3].myType);
	EXPECT_EQ(1, arguments[3].myInt);
	// Still a float: the rebuilt text has to keep a mark of that, since a bare 2 would be read as
	// an integer.
	EXPECT_EQ(PLCO_ScriptArgument::ARGUMENT_FLOAT, arguments[4].myType);
	EXPECT_EQ(2.0, arguments[4].myFloat);
}
