/*
 * Checks how request flags are read from a data file into state shared by all requests, and how a
 * single request is built. The test writes a type file and a root file, hands the root to Init and
 * then asks for the flags by type number. Init is called a second time without a root to show that
 * the flags stay. The last part draws request ids and builds two requests, one with a root that
 * sets its lifetime and one without.
 */
#include "TVNO_Request.h"

#include "Ice.h"
#include "PLCO_DataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	const char* const REQUEST_TYPES =
		"CLASS RequestType\n{\n\tNUMBER myIsPersistingFlag\n\tNUMBER myCanBePlacedOnAlliesFlag\n"
		"\tNUMBER myCanBePlacedOnEnemiesFlag\n\tNUMBER mySoloIfPlacedOnAllyFlag\n}\n"
		"CLASS Requests\n{\n\tRequestType REQ_SORRY\n\tRequestType REQ_NEEDARTILLERY\n\tRequestType REQ_WRITETOPOS\n}\n";
}

// Only three of the fourteen types stand in the file: the others are logged
// and keep the flags they had.
TEST(TVNO_Request, ReadsTheFourFlagsOfEachTypeAndLogsMissingTypes)
{
	PLCO_DataFolder folder;
	LogCapture log;
	PLCO_DataFolder::Write("types.zadiv", REQUEST_TYPES);
	// Flags that are not written read as false, and any value other than 0 counts as set: the 2
	// given for REQ_NEEDARTILLERY comes back as true.
	PLCO_DataFolder::Write("root.zadiv", "INCLUDE types.zadiv\nRequests myRequests\n{\n"
		"\tREQ_SORRY.myIsPersistingFlag 0\n"
		"\tREQ_NEEDARTILLERY.myIsPersistingFlag 1\n\tREQ_NEEDARTILLERY.myCanBePlacedOnEnemiesFlag 2\n"
		"\tREQ_WRITETOPOS.myCanBePlacedOnAlliesFlag 1\n\tREQ_WRITETOPOS.mySoloIfPlacedOnAllyFlag 1\n}\n"
		"DECIMAL myRequestTimeToLive 12.5\n");
	// The source is written as root.zadiv but opened as root.ice, the name of its compiled form.
	IceOwner root(Ice::Create("root.ice"));
	ASSERT_TRUE(root.Get());
	TVNO_Request::Init(root);

	struct Case
	{
		s32 myType;
		bool myPersisting;
		bool myAllies;
		bool myEnemies;
		bool mySolo;
	};
	// The last two rows lie just outside the range of types, one past the end and one before the
	// start. The getters answer false there instead of reading beyond their table.
	const Case cases[] = {
		{TVNO_Request::REQ_SORRY, false, false, false, false},
		{TVNO_Request::REQ_NEEDARTILLERY, true, false, true, false},
		{TVNO_Request::REQ_WRITETOPOS, false, true, false, true},
		{TVNO_Request::NUM_TYPES, false, false, false, false},
		{-1, false, false, false, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TVNO_Request::IsPersisting(c.myType), c.myPersisting) << c.myType;
		EXPECT_EQ(TVNO_Request::CanBePlacedOnAllies(c.myType), c.myAllies) << c.myType;
		EXPECT_EQ(TVNO_Request::CanBePlacedOnEnemies(c.myType), c.myEnemies) << c.myType;
		EXPECT_EQ(TVNO_Request::IsSoloIfPlacedOnAlly(c.myType), c.mySolo) << c.myType;
	}
	EXPECT_TRUE(log.Contains("Missing request type 1")) << log.Joined();
	EXPECT_TRUE(log.Contains("Missing request type 12")) << log.Joined();
	EXPECT_FALSE(log.Contains("Missing request type 0")) << log.Joined();
	EXPECT_STREQ(TVNO_Request::GetTypeName(TVNO_Request::REQ_NEEDGROUNDSUPPORT), "REQ_NEEDGROUNDSUPPORT");

	// A root without the types leaves every flag as it was.
	TVNO_Request::Init(nullptr);
	EXPECT_TRUE(TVNO_Request::IsPersisting(TVNO_Request::REQ_NEEDARTILLERY));

	const s32 id = TVNO_Request::NextRequestId();
	EXPECT_EQ(TVNO_Request::NextRequestId(), id + 1);
	const TVNO_Request request(TVNO_Request::REQ_DEFENDHERE, id, 3, -1, 10.0f, -20.0f, 9, u"Here!", 100.0f, root);
	// The expiry time is the creation time plus myRequestTimeToLive from the root: 100 + 12.5 =
	// 112.5.
	EXPECT_FLOAT_EQ(request.myExpiryTime, 112.5f);
	EXPECT_EQ(request.mySenderSlot, 3);
	EXPECT_EQ(request.myTargetUnitId, -1);
	EXPECT_EQ(request.myExtraValue, 9);
	EXPECT_TRUE(request.myText == u"Here!");
	// Without a root the lifetime is 0, so the request expires at its creation time of 100. A null
	// text becomes an empty one.
	const TVNO_Request silent(TVNO_Request::REQ_SORRY, id, 3, 17, 0.0f, 0.0f, 0, nullptr, 100.0f, nullptr);
	EXPECT_FLOAT_EQ(silent.myExpiryTime, 100.0f);
	EXPECT_TRUE(silent.myText.IsEmpty());
}
