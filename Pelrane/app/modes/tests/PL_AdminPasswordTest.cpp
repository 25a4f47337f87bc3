// The server administrator's password of a hosted match comes from the
// environment: missing, empty or longer than the 15 characters the match
// settings hold, nobody can log in; otherwise it is taken whole.
#include "PL_MultiPlayerHostMode.h"

#include "LogCapture.h"
#include "TVNR_ClientFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(PL_AdminPasswordTest, TheHostTakesThePasswordFromItsEnvironmentWithinItsLength)
{
	const struct
	{
		const char* myValue;
		bool myTakenFlag;
	} cases[] = {
		{ nullptr, false },
		{ "", false },
		{ "harb0rmaster", true },
		{ "fifteen-chars-x", true },
		{ "sixteen-chars-xy", false },
	};
	for (const auto& testCase : cases)
	{
		if (testCase.myValue)
			setenv("TVN_ADMIN_PASSWORD", testCase.myValue, 1);
		else
			unsetenv("TVN_ADMIN_PASSWORD");
		TVNR_HostSettings settings;
		settings.myAdminPassword[0] = u'x';
		LogCapture log;
		EXPECT_EQ(PL_MultiPlayerHostMode::ReadAdminPassword(settings), testCase.myTakenFlag) << (testCase.myValue ? testCase.myValue : "(none)");
		const std::u16string taken(settings.myAdminPassword);
		const std::string value = testCase.myValue ? testCase.myValue : "";
		EXPECT_EQ(taken, testCase.myTakenFlag ? std::u16string(value.begin(), value.end()) : u"") << value;
		EXPECT_FALSE(!value.empty() && log.Contains(value.c_str())) << log.Joined();
	}
	unsetenv("TVN_ADMIN_PASSWORD");
}
