// A master connection to the loopback test service for the tests that talk
// to it as a client: aSettings point at the service's port, the connection
// is started and updated until it is connected and the service has seen it
// (its "wait_client"). A fatal failure when it never connects; call it
// under ASSERT_NO_FATAL_FAILURE. aSettings must outlive the connection.
#pragma once

#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <memory>

namespace QVH_Test
{
	inline void ConnectToService(QVH_TestService& aService, QVH_OnlineSettings& aSettings,
		std::unique_ptr<QVH_MasterConnection>& aConnectionOut)
	{
		aSettings.myPrimaryHost.Assign("127.0.0.1");
		aSettings.myPort = aService.GetPort();
		aConnectionOut = std::make_unique<QVH_MasterConnection>(aSettings);
		aConnectionOut->Start();
		ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(aConnectionOut->Update()); },
			[&] { return aConnectionOut->IsConnected(); }));
		aService.Must(R"({"op": "wait_client"})");
	}
} // namespace QVH_Test
