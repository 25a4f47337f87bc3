#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Type.h"

#include "LogCapture.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"

#include <gtest/gtest.h>

namespace
{
	// Keeps the receiver of each private chat line as well.
	class ChatRecordingGame : public PLCO_RecordingGame
	{
	public:
		ChatRecordingGame() : PLCO_RecordingGame(true) {}
		bool SendChatPrivate(PLCO_IPlayer* aPlayer, const char16_t* aText, u8 aReceiverIndex) override
		{
			myReceivers.push_back(aReceiverIndex);
			return PLCO_RecordingGame::SendChatPrivate(aPlayer, aText, aReceiverIndex);
		}
		void SetShuttingDown() { myExitFlag = true; }
		std::vector<u8> myReceivers;
	};

	class PL_CAI_GameWrapperTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myPlayer.SetMaxAP(1000));
			ASSERT_TRUE(myPlayer.SetCurrentAP(1000));
			myWrapper.SetBudget(600);
		}
		static PL_CAI_Type TypeOf(s32 aCost, s32 aCategory = 1, bool anAmphibiousFlag = false)
		{
			PL_CAI_Type type;
			type.myDefaultCost = aCost;
			type.myMetaCategory = aCategory;
			type.myAmphibiousTankMoverFlag = anAmphibiousFlag;
			return type;
		}

		LogCapture myLog;
		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		PLCO_RecordingPlayer myPlayer{ myTable, 2, myTeams, -1.0f };
		ChatRecordingGame myGame;
		PL_CAI_GameWrapper myWrapper{ 0, &myPlayer, &myGame, nullptr };
	};
}

TEST_F(PL_CAI_GameWrapperTest, APayloadTakesWhatTheBudgetAndThePointsPayForAndTheRolePrice)
{
	const PL_CAI_Type fourHundred = TypeOf(400);
	const PL_CAI_Type twoHundred = TypeOf(200);
	const PL_CAI_Type oneMore = TypeOf(1);
	EXPECT_TRUE(myWrapper.AddToPayload(&fourHundred));
	// Exactly the budget left fits; one point more does not.
	EXPECT_TRUE(myWrapper.AddToPayload(&twoHundred));
	EXPECT_FALSE(myWrapper.AddToPayload(&oneMore));
	EXPECT_EQ(myWrapper.GetPayloadCost(), 600u);
	EXPECT_EQ(myWrapper.GetPayloadCount(), 2);

	// The player's points bound the payload as well as the budget.
	myWrapper.ResetPayload();
	myWrapper.SetBudget(5000);
	const PL_CAI_Type expensive = TypeOf(1001);
	EXPECT_FALSE(myWrapper.AddToPayload(&expensive));
	// What the game charges a drop against is the pool, not the player's
	// maximum: with 500 of 1000 points a payload of 600 would be refused.
	ASSERT_TRUE(myPlayer.SetCurrentAP(500));
	const PL_CAI_Type sixHundred = TypeOf(600);
	EXPECT_FALSE(myWrapper.AddToPayload(&sixHundred));
	ASSERT_TRUE(myPlayer.SetCurrentAP(1000));
	EXPECT_TRUE(myWrapper.AddToPayload(&sixHundred));
	myWrapper.ResetPayload();

	// The price of the bot's role wins over the default price.
	PLCO_PlayerInfo* record = myPlayer.GetPlayerInfo();
	ASSERT_NE(record, nullptr);
	record->myRoleId = 77;
	PL_CAI_Type priced = TypeOf(2000);
	priced.myRoleCosts = { {12, 3000}, {77, 300} };
	EXPECT_TRUE(myWrapper.AddToPayload(&priced));
	EXPECT_EQ(myWrapper.GetPayloadCost(), 300u);
}

TEST_F(PL_CAI_GameWrapperTest, SubmittingBeforeTheDropZoneIsReadyEmptiesThePayload)
{
	const PL_CAI_Type rifles = TypeOf(100);
	ASSERT_TRUE(myWrapper.AddToPayload(&rifles));
	EXPECT_FALSE(myWrapper.SubmitPayload());
	EXPECT_EQ(myWrapper.GetPayloadCount(), 0);
	EXPECT_TRUE(myGame.myCalls.empty());

	ASSERT_TRUE(myWrapper.AddToPayload(&rifles));
	myWrapper.SetPayloadReady(true);
	EXPECT_TRUE(myWrapper.SubmitPayload());
	EXPECT_TRUE(myWrapper.IsPayloadSubmitted());
	// Sent once: a second submit keeps the payload and sends nothing.
	EXPECT_FALSE(myWrapper.SubmitPayload());
	EXPECT_EQ(myWrapper.GetPayloadCount(), 1);
	EXPECT_TRUE(myWrapper.StartSpawn());
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "SpawnerSetPayload", "SpawnerStartSpawn" }));
	EXPECT_EQ(myWrapper.GetPayloadCount(), 0);
	EXPECT_FALSE(myWrapper.IsPayloadSubmitted());
}

TEST_F(PL_CAI_GameWrapperTest, TheWorstPathTypeIsTheMostLimitingMoverOfThePayload)
{
	myWrapper.SetBudget(100000);
	ASSERT_TRUE(myPlayer.SetMaxAP(100000));
	struct Case
	{
		const char* myName;
		std::vector<PL_CAI_Type> myTypes;
		s32 myPathType;
	};
	const Case cases[] = {
		{ "empty", {}, 3 },
		{ "an amphibious tank and a category-3 type", { TypeOf(1, 1, true), TypeOf(1, 3) }, 2 },
		{ "and a category-2 type without the amphibious mover", { TypeOf(1, 1, true), TypeOf(1, 3), TypeOf(1, 2) }, 0 },
		{ "category 0 only", { TypeOf(1, 0), TypeOf(1, 0) }, 1 },
		{ "an invalid category", { TypeOf(1, 9) }, 3 },
	};
	for (const Case& test : cases)
	{
		myWrapper.ResetPayload();
		for (const PL_CAI_Type& type : test.myTypes)
			ASSERT_TRUE(myWrapper.AddToPayload(&type)) << test.myName;
		EXPECT_EQ(myWrapper.GetWorstPathTypeFromPayload(), test.myPathType) << test.myName;
	}
	EXPECT_TRUE(myLog.Contains("INVALID MetaCategory: 9")) << myLog.Joined();
}

TEST_F(PL_CAI_GameWrapperTest, PrivateChatAddressesPlayerSlotsAndTheRecordAfterThem)
{
	EXPECT_TRUE(myWrapper.SendPrivateChat(u"hello", 255));
	EXPECT_TRUE(myWrapper.SendPrivateChat(u"hello", 4));
	EXPECT_FALSE(myWrapper.SendPrivateChat(u"hello", 16));
	EXPECT_EQ(myGame.myReceivers, (std::vector<u8>{ 255, 4 }));
}

TEST_F(PL_CAI_GameWrapperTest, AShuttingDownGameGetsNoJoinRoleOrFireCommandsYetTheyReportSuccess)
{
	myGame.SetShuttingDown();
	EXPECT_TRUE(myWrapper.JoinTeam(1));
	EXPECT_TRUE(myWrapper.SetRole(5));
	EXPECT_TRUE(myWrapper.HoldFire({ 1, 2 }));
	EXPECT_TRUE(myGame.myCalls.empty());
	// Resupply is sent whatever the state; a refusal is reported.
	myGame.myResult = false;
	EXPECT_FALSE(myWrapper.ResupplySquad(3));
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "ResupplySquad" }));
	EXPECT_EQ(myWrapper.GetUnit(512), nullptr);
}

TEST_F(PL_CAI_GameWrapperTest, ADetachedWrapperSendsNoJoinRoleRequestOrFireCommandToItsGame)
{
	// The game is not shutting down: only the detach keeps the commands back
	// (a bot deleted after its game must not read it).
	myWrapper.DetachFromGame();
	EXPECT_TRUE(myWrapper.JoinTeam(1));
	EXPECT_TRUE(myWrapper.SetRole(5));
	EXPECT_TRUE(myWrapper.AcceptRequest(7));
	EXPECT_TRUE(myWrapper.HoldFire({ 1, 2 }));
	EXPECT_TRUE(myWrapper.FireAtWill({ 3 }));
	EXPECT_TRUE(myGame.myCalls.empty());
}
