// A server tracker on a master connection to the loopback test service, for
// the tracker's tests: connected in SetUp, its listener a HeardType the test
// reads, the test's clock installed; the tracker leaves the connection, and
// the map names it learnt are forgotten, in TearDown.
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

namespace QVH_Test
{
	template <class HeardType>
	class TrackerOf : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			QVH_Clock::Set(&myClock);
			ASSERT_NO_FATAL_FAILURE(ConnectToService(myService, mySettings, myConnection));
			myTracker = std::make_unique<QVH_ServerTracker>(myConnection->GetOutgoingMessage());
			myConnection->SetService(QVH_SERVICE_SERVER_TRACKER, myTracker.get());
		}
		void TearDown() override
		{
			if (myConnection)
				myConnection->SetService(QVH_SERVICE_SERVER_TRACKER, nullptr);
			myTracker.reset();
			myConnection.reset();
			QVH_ServerTracker::ForgetMapNames();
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
