// A master connection to the loopback test service for the tests that talk
// to it as a client: aSettings point at the service's port, the connection
// is started and updated until it is connected and the service has seen it
// (its "wait_client"). A fatal failure when it never connects; call it
// under ASSERT_NO_FATAL_FAILURE. aSettings must outlive the connection.
#pragma once

#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_ServerTracker.h"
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

	// A server tracker on aConnection, registered as its tracker service.
	inline std::unique_ptr<QVH_ServerTracker> AttachTracker(QVH_MasterConnection& aConnection)
	{
		auto tracker = std::make_unique<QVH_ServerTracker>(aConnection.GetOutgoingMessage());
		aConnection.SetService(QVH_SERVICE_SERVER_TRACKER, tracker.get());
		return tracker;
	}

	// The tracker off its connection and gone, then the connection; the map
	// names the tracker learnt forgotten.
	inline void DetachTracker(std::unique_ptr<QVH_MasterConnection>& aConnection, std::unique_ptr<QVH_ServerTracker>& aTracker)
	{
		if (aConnection)
			aConnection->SetService(QVH_SERVICE_SERVER_TRACKER, nullptr);
		aTracker.reset();
		aConnection.reset();
		QVH_ServerTracker::ForgetMapNames();
	}
} // namespace QVH_Test
