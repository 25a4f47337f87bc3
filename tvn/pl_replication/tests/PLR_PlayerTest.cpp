// The host's player object of a remote player in a hosted harbor match:
// what it writes for the game's events, read back with the message table.
// Units reach the client lazily and move by delta-coded frames at the
// client's frame gate; scores, perimeter owners and game-mode item 1 are
// held back without losing the last value; a building the client could not
// show is not sent.
#include "PLR_HostTestSupport.h"

#include "PLCO_BitArray.h"

using namespace PLR_HostTest;

namespace
{
	class PLR_PlayerTest : public HostMatchTest
	{
	protected:
		void SetUp() override
		{
			HostMatchTest::SetUp();
			Messages();
		}
		std::vector<PLR_WireMessage> Messages() { return Decode(myClient->GetMessage()); }
		// A unit the game never made, for the remote player only.
		void Create(u16 aUnit, f32 anX = 100.0f, u8 aShooters = 1)
		{
			ASSERT_TRUE(Remote().UnitCreate(7, 0, 1, aUnit, 3, anX, 2.0f, 300.0f, 0.5f, 100, 1, 0.0f, aShooters, -1, -1, 0, false, 0));
		}
		void See(std::initializer_list<u16> someUnits)
		{
			PLCO_BitArray mask;
			for (u16 unit : someUnits)
				mask.SetBit(unit);
			ASSERT_TRUE(Remote().UpdateLOS(mask));
		}
		// Moves the clock past the next frame gate and opens it.
		void OpenGate()
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.31f;
			(void)myClient->Send(nullptr);
			ASSERT_TRUE(myClient->IsFrameGateOpen());
		}
		void Later(f32 aSeconds) { QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds; }
	};

	TEST_F(PLR_PlayerTest, UnitsReachTheClientOnlyWhenSeenOrNamedAndStartAfreshAfterTheirEnd)
	{
		Create(400);
		EXPECT_TRUE(Messages().empty()) << "a unit outside the view is not sent";
		EXPECT_TRUE(Remote().MoverHalted(401));
		EXPECT_TRUE(Messages().empty()) << "an event for a unit the game never announced is dropped";
		EXPECT_TRUE(Remote().MoverHalted(400));
		std::vector<PLR_WireMessage> named = Messages();
		ASSERT_EQ((std::vector<u16>{2, 63}), Ids(named)) << "the unit is created before the event that names it";
		EXPECT_EQ(400, named[0].myValues[3].myInt);

		Create(402);
		Later(1.1f);
		See({402});
		EXPECT_EQ((std::vector<u16>{2, 3}), Ids(Messages()));

		Create(403);
		EXPECT_TRUE(Remote().UnitHealth(403, 5, 0));
		EXPECT_TRUE(Remote().UnitSetFireBehaviour(403, 2));
		EXPECT_TRUE(Remote().UnitSetMaxSpeedModifier(403, 0.5f));
		EXPECT_TRUE(Remote().UnitRemove(403, false));
		EXPECT_TRUE(Messages().empty()) << "events of a unit the client does not know write nothing";
		EXPECT_TRUE(Remote().MoverHalted(403));
		EXPECT_TRUE(Messages().empty()) << "the removal emptied the record";

		EXPECT_TRUE(Remote().UnitDestroy(400, 402, 0, 0, 0, 1, 1));
		EXPECT_EQ((std::vector<u16>{52}), Ids(Messages()));
		Create(400);
		EXPECT_TRUE(Remote().MoverHalted(400));
		EXPECT_EQ((std::vector<u16>{2, 63}), Ids(Messages())) << "the id starts afresh";
	}

	TEST_F(PLR_PlayerTest, TheVisibilityMaskGoesAtMostOnceASecondAndKeepsTheLatestMask)
	{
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
		Later(0.6f);
		See({410});
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{2, 3}), Ids(sent));
		EXPECT_EQ(410, sent[0].myValues[3].myInt);
		EXPECT_EQ(0x04, sent[1].myValues[0].myBytes[410 / 8]) << "the mask of the last UpdateLOS";
	}

	TEST_F(PLR_PlayerTest, UnitFramesAreDeltaCodedAtTheGateAndFullAfterTheUnitComesBack)
	{
		Create(420, 100.0f, 2);
		Later(1.1f);
		See({420});
		Messages();
		struct Step
		{
			const char* myWhat;
			f32 myX;
			u8 myHeading;
			bool myOpenFlag;
			std::vector<u16> myIds;
		};
		const Step steps[] = {
			{"first frame", 100.0f, 0, true, {5}},
			{"unchanged", 100.0f, 0, true, {6}},
			{"moved", 110.0f, 0, true, {8}},
			{"turned", 110.0f, 16, true, {9}},
			{"moved and turned", 120.0f, 32, true, {7}},
			{"gate closed", 130.0f, 32, false, {}},
		};
		for (const Step& step : steps)
		{
			if (step.myOpenFlag)
				OpenGate();
			else
				(void)myClient->Send(nullptr);
			EXPECT_TRUE(Remote().UnitFrame(420, step.myX, 2.0f, 300.0f, step.myHeading, 0, 0, 0xFFFF));
			EXPECT_EQ(step.myIds, Ids(Messages())) << step.myWhat;
		}

		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(420, 1600.0f, 2.0f, 300.0f, 32, 0, 0, 0xFFFF));
		std::vector<PLR_WireMessage> outside = Messages();
		ASSERT_EQ((std::vector<u16>{8}), Ids(outside));
		EXPECT_EQ(420 | 0x2000, outside[0].myValues[0].myInt);
		EXPECT_EQ(1600.0f, outside[0].myValues[1].myFloat[0]) << "a full position, not a packed one";

		Later(1.1f);
		See({});
		Messages();
		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(420, 1600.0f, 2.0f, 300.0f, 32, 0, 0, 0xFFFF));
		EXPECT_TRUE(Messages().empty()) << "no frames while out of view";
		Later(1.1f);
		See({420});
		Messages();
		OpenGate();
		EXPECT_TRUE(Remote().UnitFrame(420, 1600.0f, 2.0f, 300.0f, 32, 0, 0, 0xFFFF));
		std::vector<PLR_WireMessage> back = Messages();
		ASSERT_EQ((std::vector<u16>{5}), Ids(back)) << "back in view: a full frame";
		EXPECT_EQ(2, (back[0].myValues[0].myInt >> 9) & 15) << "with its two shooters";
	}

	// The full frame packs a shooter's value + 1 into 7 bits: 127 and more
	// would turn into the flag bit and a wrong value. Such values follow in a
	// shooter change, which carries the whole byte.
	TEST_F(PLR_PlayerTest, FullFramesKeepShooterValuesOf127AndMore)
	{
		Create(430);
		Messages();
		PLR_Player::ShooterState shooters[3];
		shooters[0].myValue = 126;
		shooters[1].myValue = 127;
		shooters[1].myFlag = 1;
		shooters[2].myValue = 250;
		const f32 position[3] = {10.0f, 0.0f, 10.0f};
		Remote().WriteFullUnitFrame(430, position, 0.0f, 0.0f, 0.0f, 0.0f, 3, shooters);
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{5, 10}), Ids(sent));
		EXPECT_EQ(127, sent[0].myValues[8].myInt) << "126 + 1 fits";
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
		Later(1.0f);
		EXPECT_TRUE(Remote().SetScore(2, 10));
		std::vector<PLR_WireMessage> first = Messages();
		ASSERT_EQ(16u, first.size());
		EXPECT_EQ(10, first[2].myValues[1].myInt);
		EXPECT_TRUE(Remote().SetScore(2, 20));
		EXPECT_TRUE(Remote().SetScore(2, 30));
		Remote().FlushPendingScores(false);
		EXPECT_TRUE(Messages().empty());
		Later(0.5f);
		Remote().FlushPendingScores(false);
		std::vector<PLR_WireMessage> flushed = Messages();
		ASSERT_EQ(16u, flushed.size());
		EXPECT_EQ(30, flushed[2].myValues[1].myInt);

		EXPECT_TRUE(Remote().SetScore(2, 31));
		EXPECT_TRUE(Remote().TeamWins(1, 0));
		std::vector<PLR_WireMessage> end = Messages();
		ASSERT_EQ(17u, end.size());
		EXPECT_EQ(31, end[2].myValues[1].myInt);
		EXPECT_EQ(128, end[16].myId);
	}

	TEST_F(PLR_PlayerTest, RepeatedValuesTheClientHasAreNotSentAgain)
	{
		EXPECT_TRUE(Remote().SetPerimeterPointOwner(5, 1));
		EXPECT_TRUE(Remote().SetPerimeterPointOwner(5, 1));
		EXPECT_EQ((std::vector<u16>{36}), Ids(Messages()));
		EXPECT_TRUE(Remote().SetGameModeData_Float(1, 12.2f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(1, 12.9f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(1, 13.0f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(2, 1.0f));
		EXPECT_TRUE(Remote().SetGameModeData_Float(2, 1.0f));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{125, 125, 125, 125}), Ids(sent));
		EXPECT_EQ(13.0f, sent[1].myValues[1].myFloat[0]);
	}

	// The client refuses a representation it cannot find and drops the
	// connection; such a building is not sent at all.
	TEST_F(PLR_PlayerTest, ABuildingWithoutAKnownRepresentationIsNotSent)
	{
		EXPECT_TRUE(Remote().BuildingCreate(9, 3, 0, 0, 0, 1, 1, 1, -1, 0, 100, 2));
		EXPECT_TRUE(Messages().empty());
		EXPECT_TRUE(Remote().BuildingCreate(9, 3, 0, 0, 0, 1, 1, 1, 6, 0, 100, 2));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{50}), Ids(sent));
		EXPECT_EQ(6, sent[0].myValues[3].myInt);
	}

	TEST_F(PLR_PlayerTest, ResumeDispandTravelsAsMessage204OfTheTable)
	{
		EXPECT_TRUE(Remote().ResumeDispand(440));
		EXPECT_TRUE(Messages().empty());
		Create(440);
		EXPECT_TRUE(Remote().ResumeDispand(440));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{2, 204}), Ids(sent));
		EXPECT_EQ(440, sent[1].myValues[0].myInt);
	}

	// A script command too large for a packet is logged and dropped; the
	// remote player stays in the match.
	TEST_F(PLR_PlayerTest, AScriptCommandThatCannotTravelIsDroppedNotThePlayer)
	{
		const std::string huge(5000, 'x');
		EXPECT_TRUE(Remote().ClientPythonCommand("fn", huge.c_str()));
		EXPECT_TRUE(Messages().empty());
		EXPECT_TRUE(Remote().ClientPythonCommand("fn", "1"));
		std::vector<PLR_WireMessage> sent = Messages();
		ASSERT_EQ((std::vector<u16>{180}), Ids(sent));
		EXPECT_EQ("s", sent[0].myValues[1].myText);
		EXPECT_EQ("1", sent[0].myValues[2].myText);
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
		PLR_WireTest::TypeTags tags(true);
		PLR_Client client(u"Tagged", 3, 8, nullptr, -1, myFactory.get());
		PLR_Player player(myMission.GetPlayerTable(), 3, client, nullptr, myTeams);
		ASSERT_TRUE(client.GetMessage().IsTypeChecked());

		std::vector<u32> payload(300);
		for (u32 i = 0; i < payload.size(); ++i)
			payload[i] = 1000 + i;
		EXPECT_TRUE(player.SpawnerDeployed(1, 2, 0, 0, 0, 0, 0, 1, u32(payload.size()), payload.data(), 3.0f, 0));
		std::vector<PLR_WireMessage> deployed = Decode(client.GetMessage());
		ASSERT_EQ((std::vector<u16>{148}), Ids(deployed));
		const s64 count = deployed[0].myValues[4].myInt;
		EXPECT_GT(count, 100);
		EXPECT_LT(count, 255);
		EXPECT_EQ(1000 + count - 1, deployed[0].myValues[size_t(4 + count)].myInt) << "the first entries, in order";
		EXPECT_EQ(3.0f, deployed[0].myValues.back().myFloat[0]);

		std::vector<u16> units(600);
		for (u32 i = 0; i < units.size(); ++i)
			units[i] = u16(i % 512);
		EXPECT_TRUE(player.SpawnerSpawningDone(u32(units.size()), units.data()));
		std::vector<PLR_WireMessage> done = Decode(client.GetMessage());
		ASSERT_GE(done.size(), 2u);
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
