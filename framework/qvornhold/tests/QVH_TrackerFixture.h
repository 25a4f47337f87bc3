// What the tracker's tests share: a server tracker on a master connection to
// the loopback test service (TrackerOf: connected in SetUp, its listener a
// HeardType the test reads, the test's clock installed; the tracker leaves
// the connection, and the map names it learnt are forgotten, in TearDown),
// and a fake hosting server registered with the service's tracker
// (AddFakeServer).
#pragma once

#include "LogCapture.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestConnection.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QVH_Test
{
	// A fake hosting server of aMode ("normal", "silent", "stale",
	// "garbled") that answers pings with anInfo (a JSON object) and with
	// someFakeFields (more fields of its request: ', "full": ..., "radar":
	// ...'), registered with the tracker as server anId whose full record is
	// aFull (a JSON object without its closing brace) at the fake's port;
	// that port.
	inline std::string AddFakeServer(QVH_TestService& aService, u32 anId, const std::string& aMode,
		const std::string& anInfo, const std::string& aFull, const std::string& someFakeFields = "")
	{
		const std::string port = QVH_TestService::Field(aService.Must(R"({"op": "tracker_fake_server", "mode": ")" + aMode
			+ R"(", "info": )" + anInfo + someFakeFields + "}"), "port");
		aService.Must(R"({"op": "tracker_server", "server": )" + std::to_string(anId) + R"(, "full": )" + aFull
			+ R"(, "comm_port": )" + port + "}}");
		return port;
	}

	template <class HeardType>
	class TrackerOf : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			QVH_Clock::Set(&myClock);
			ASSERT_NO_FATAL_FAILURE(ConnectToService(myService, mySettings, myConnection));
			myTracker = AttachTracker(*myConnection);
		}
		void TearDown() override
		{
			DetachTracker(myConnection, myTracker);
			QVH_Clock::Set(nullptr);
		}

		BareValues myBare;
		LogCapture myLog;
		QVH_TestService myService;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySettings;
		std::unique_ptr<QVH_MasterConnection> myConnection;
		std::unique_ptr<QVH_ServerTracker> myTracker;
		HeardType myHeard;
	};
} // namespace QVH_Test
