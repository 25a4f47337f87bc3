// Which picture a player's units wear, from the online client's own picture
// cache, options record and messaging: the cache must be there and active;
// without an options record the owner's picture is looked up; the master
// switch off shows none; a friend's picture follows the friends switch and
// anybody else's the switch of everybody else's.
#include "PLP_Unit.h"

#include "LogCapture.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
	constexpr u32 OWN = 7001;
	constexpr u32 FRIEND = 8002;
	constexpr u32 STRANGER = 9003;
	constexpr u32 NO_PICTURE = 9004;

	// The cache's local file under aRoot of the first picture of an id
	// (a profile's by default).
	std::string locPictureFile(const std::string& aRoot, u32 anId, u8 aType = QVH_PCCProtocol::TYPE_PROFILE)
	{
		char name[64];
		std::snprintf(name, sizeof(name), "/pcc/%03u_%012u_001.dds", unsigned(aType), anId);
		return aRoot + name;
	}
}

TEST(PLP_UnitPlayerContentTest, TheOnlineOptionsDecideInTheirOrderWhosePictureIsShown)
{
	LogCapture log;
	QVH_TestClock clock;
	QVH_Clock::Set(&clock);
	EXPECT_EQ(PLP_Unit::FindPlayerContent(FRIEND), nullptr) << "no online client";

	const struct
	{
		const char* myCase;
		bool myCacheFlag;
		bool myHasOptionsFlag;
		bool myShowContentFlag;
		bool myShowFriendsFlag;
		bool myShowOthersFlag;
		u32 myOwner;
		bool myPictureFlag; // the owner's cached picture is shown, else none
	} cases[] = {
		// A cache is disabled only when it can make no download requester,
		// which never fails here; a disabled cache and none are the same
		// first test of the decision.
		{ "no picture cache", false, true, true, true, true, FRIEND, false },
		{ "no options record", true, false, false, false, false, STRANGER, true },
		{ "everything shown, a friend", true, true, true, true, true, FRIEND, true },
		{ "everything shown, anybody else", true, true, true, true, true, STRANGER, true },
		{ "everything shown, no picture cached", true, true, true, true, true, NO_PICTURE, false },
		{ "the master switch off", true, true, false, true, true, FRIEND, false },
		{ "friends' pictures off, a friend", true, true, true, false, true, FRIEND, false },
		{ "friends' pictures off, anybody else", true, true, true, false, true, STRANGER, true },
		{ "everybody else's off, anybody else", true, true, true, true, false, STRANGER, false },
		{ "everybody else's off, a friend", true, true, true, true, false, FRIEND, true },
	};
	TestTempFolder folder;
	std::filesystem::create_directories(folder.Path() + "/pcc");
	for (const u32 profile : { FRIEND, STRANGER })
		TestTempFolder::Write(locPictureFile(folder.Path(), profile), "DDS ");
	TestTempFolder::Write(locPictureFile(folder.Path(), NO_PICTURE, QVH_PCCProtocol::TYPE_CLAN), "DDS ");
	QN_WriteMessage outgoing{QVH_Test::CAPACITY};
	QVH_Profile own = QVH_Test::MakeProfile(u"Me", OWN, 0, 1, 0, 0);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCase);
		QVH_Messaging* messaging = QVH_Messaging::Create(outgoing, &own);
		ASSERT_NE(messaging, nullptr);
		messaging->AddFriend(FRIEND);
		if (c.myHasOptionsFlag)
		{
			QVH_OnlineOptions* options = QVH_OnlineOptions::Create();
			ASSERT_NE(options, nullptr);
			options->myShowContentFlag = c.myShowContentFlag;
			options->myShowFriendsContentFlag = c.myShowFriendsFlag;
			options->myShowOthersContentFlag = c.myShowOthersFlag;
		}
		if (c.myCacheFlag)
		{
			QVH_PCCCache* cache = QVH_PCCCache::Create(folder.Path().c_str());
			ASSERT_NE(cache, nullptr);
			ASSERT_FALSE(cache->IsDisabled());
			// The pictures already on the disk are in the cache as soon as
			// their records arrive; a clan picture of the owner's id is not
			// his profile's, so he has none.
			for (const u32 profile : { FRIEND, STRANGER, NO_PICTURE })
			{
				QVH_PCCProtocol::PCCInfo record;
				record.myContentId = profile;
				record.mySequenceNumber = 1;
				record.myContentType = profile == NO_PICTURE ? QVH_PCCProtocol::TYPE_CLAN : QVH_PCCProtocol::TYPE_PROFILE;
				record.myAddress.Assign("http://127.0.0.1:9/picture.dds");
				QVH_PCCCache::AddPCC(record);
			}
		}
		const char* picture = PLP_Unit::FindPlayerContent(c.myOwner);
		if (c.myPictureFlag)
		{
			ASSERT_NE(picture, nullptr);
			EXPECT_EQ(std::filesystem::path(picture), std::filesystem::path(locPictureFile(folder.Path(), c.myOwner)));
		}
		else
			EXPECT_EQ(picture, nullptr);
		QVH_PCCCache::Destroy();
		QVH_OnlineOptions::Destroy();
		QVH_Messaging::Destroy();
		outgoing.Clear();
	}
	QVH_Clock::Set(nullptr);
}
