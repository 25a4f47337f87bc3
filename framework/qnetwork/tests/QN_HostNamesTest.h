// The host names the network tests resolve, answered without the real name
// service: "*.loop.test" names are 127.0.0.1, "missing.test" is unknown and
// "flaky.test" fails for a passing reason every time. Counts the look-ups.
#pragma once

#include "QN_HostLookup.h"
#include "QN_WinsockNet.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstring>
#include <string>

namespace QN_Test
{
	inline std::atomic<int> ourLookupCount{0};

	inline s32 LookUpTestName(const char* aName, u32& anAddressOut)
	{
		ourLookupCount.fetch_add(1);
		std::string name = aName;
		const std::string loop = ".loop.test";
		if (name.size() > loop.size() && name.compare(name.size() - loop.size(), loop.size(), loop) == 0)
		{
			anAddressOut = htonl(INADDR_LOOPBACK);
			return 0;
		}
		if (name == "flaky.test")
			return QN_WSATRY_AGAIN;
		return QN_WSAHOST_NOT_FOUND;
	}

	// Installs the test names for a scope.
	struct TestHostNames
	{
		TestHostNames()
		{
			ourLookupCount = 0;
			QN_SetHostNameLookup(LookUpTestName);
		}
		~TestHostNames() { QN_SetHostNameLookup(nullptr); }
	};
}
