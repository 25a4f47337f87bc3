// The online options record: defaults, the reset groups, the
// communication-options word and the client metric's wire form.
#include "QVH_ClientMetric.h"
#include "QVH_OnlineOptions.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <string>

TEST(QVH_OnlineOptions, DefaultsGiveTheWordOfContentMessagesAndServerInvitations)
{
	QVH_OnlineOptions options;
	// Bits 0-4 content, 5-9 messages, 13 server invitations.
	EXPECT_EQ(options.GetCommunicationOptions(), 0x1Fu | (0x1Fu << 5) | (1u << 13));
	EXPECT_EQ(options.myPingsPerSecond, 10u);
	EXPECT_EQ(options.myRankBalance, QVH_OnlineOptions::RANK_BALANCE_ONLY);
	EXPECT_FLOAT_EQ(options.myPreferenceSlider, 0.3f);
	EXPECT_TRUE(options.myDominationFlag);
	EXPECT_EQ(options.myDownloadSetting, 1u);
}

TEST(QVH_OnlineOptions, EachBitOfTheWordReachesItsFieldAndBack)
{
	QVH_OnlineOptions options;
	u32* flags[] = {
		&options.myMessagesFromFriends,
		&options.myMessagesFromClanMembers,
		&options.myMessagesFromAcquaintances,
		&options.myMessagesFromEveryone,
		&options.myMessagesWhilePlaying,
		&options.myMessagesByEmail,
		&options.myGroupInvitesFromFriendsOnly,
		&options.myClanInvitesFromFriendsOnly,
		&options.myServerInvitesFromFriendsOnly,
	};
	bool* contents[] = {&options.myShowContentFlag, &options.myShowMyContentFlag, &options.myShowFriendsContentFlag,
		&options.myShowOthersContentFlag, &options.myShowClanContentFlag};
	for (u32 bit = 0; bit < 14; ++bit)
	{
		options.SetCommunicationOptions(1u << bit);
		EXPECT_EQ(options.GetCommunicationOptions(), 1u << bit) << bit;
		for (u32 i = 0; i < 5; ++i)
			EXPECT_EQ(*contents[i], i == bit) << bit;
		for (u32 i = 0; i < 9; ++i)
			EXPECT_EQ(*flags[i], i + 5 == bit ? 1u : 0u) << bit;
	}
	// Bits above 13 are not kept; a flag of 2 counts as set.
	options.SetCommunicationOptions(0xFFFFC000u);
	EXPECT_EQ(options.GetCommunicationOptions(), 0u);
	options.myMessagesByEmail = 2;
	EXPECT_EQ(options.GetCommunicationOptions(), 1u << 10);
}

TEST(QVH_OnlineOptions, ResetGroupsTouchOnlyTheirFields)
{
	QVH_OnlineOptions options;
	options.SetCommunicationOptions(0);
	options.myDownloadSetting = 4;
	options.myPingsPerSecond = 50;
	(void)options.myDislikedMaps.Add(0x1234);
	options.ResetMessagingDefaults();
	EXPECT_EQ(options.GetCommunicationOptions(), (0x1Fu << 5) | (1u << 13));
	EXPECT_EQ(options.myDownloadSetting, 4u);
	options.ResetGeneralDefaults();
	EXPECT_EQ(options.myDislikedMaps.Count(), 0);
	EXPECT_EQ(options.myDownloadSetting, 4u);
	options.ResetNetworkDefaults();
	EXPECT_EQ(options.myDownloadSetting, 1u);
	EXPECT_EQ(options.myPingsPerSecond, 50u);
	options.ResetAll();
	EXPECT_EQ(options.myPingsPerSecond, 10u);
}

TEST(QVH_OnlineOptions, PingsPerSecondAreClampedTo1To100)
{
	QVH_OnlineOptions options;
	const struct
	{
		s32 myGiven;
		u32 myKept;
	} cases[] = {{-5, 1}, {0, 1}, {1, 1}, {37, 37}, {100, 100}, {101, 100}, {0x7FFFFFFF, 100}};
	for (const auto& c : cases)
	{
		options.SetPingsPerSecond(c.myGiven);
		EXPECT_EQ(options.myPingsPerSecond, c.myKept) << c.myGiven;
	}
}

TEST(QVH_OnlineOptions, OneProcessWideRecord)
{
	EXPECT_EQ(QVH_OnlineOptions::GetInstance(), nullptr);
	QVH_OnlineOptions* options = QVH_OnlineOptions::Create();
	ASSERT_NE(options, nullptr);
	options->myPingsPerSecond = 3;
	EXPECT_EQ(QVH_OnlineOptions::Create(), options);
	EXPECT_EQ(options->myPingsPerSecond, 3u);
	QVH_OnlineOptions::Destroy();
	EXPECT_EQ(QVH_OnlineOptions::GetInstance(), nullptr);
}

TEST(QVH_ClientMetric, TravelsKeyFirstAndRefusesOverlongTexts)
{
	QVH_Test::BareValues bare;
	QN_WriteMessage message(QVH_Test::CAPACITY);
	message.WriteDelimiter(90);
	QVH_ClientMetric("fps", "61.5").ToStream(message);
	QVH_Test::Payload expected;
	expected.U16(90).Narrow("fps").Narrow("61.5");
	EXPECT_EQ(QVH_Test::BytesOf(message), expected.Packet());

	const std::string key15(15, 'k');
	const std::string value95(95, 'v');
	QVH_ClientMetric metric;
	EXPECT_TRUE(metric.FromStream(*QVH_Test::Payload().Narrow(key15).Narrow(value95).Reader()));
	EXPECT_EQ(std::string(metric.myKey), key15);
	EXPECT_EQ(std::string(metric.myValue), value95);
	EXPECT_FALSE(metric.FromStream(*QVH_Test::Payload().Narrow(key15 + "k").Narrow("v").Reader()));
	EXPECT_FALSE(metric.FromStream(*QVH_Test::Payload().Narrow("k").Narrow(value95 + "v").Reader()));
	EXPECT_FALSE(metric.FromStream(*QVH_Test::Payload().Narrow("k").Reader()));

	// Texts given longer than the record holds are cut.
	QVH_ClientMetric cut((key15 + "xyz").c_str(), (value95 + "xyz").c_str());
	EXPECT_EQ(std::string(cut.myKey), key15);
	EXPECT_EQ(std::string(cut.myValue), value95);
}
