// Helpers of the network game's tests: a host connection factory on a free
// loopback port with its player table, joining clients, and a pump that
// runs the host's and the clients' frames until a condition holds.
#pragma once

#include "PLCO_OptionList.h"
#include "PLCO_PlayerInfoTable.h"
#include "QI_Time.h"
#include "QN_Resolver.h"
#include "QN_TestSupport.h"
#include "TVNR_ClientFactory.h"
#include "TVNR_ServerFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace PLR_Test
{
	// A folder of the test's own under the build's test folder.
	inline std::string TestFolder(const char* aName)
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "pl_replication" / aName;
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(folder);
		return folder.string();
	}

	// A free TCP port of 127.0.0.1 (closed again at once).
	inline u16 FreePort()
	{
		u16 port = 0;
		int listener = QN_Test::ListenLoopback(port);
		close(listener);
		return port;
	}

	class HostFixture : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QI_Time::ourCurrentTime = 0.0f;
			myBanFile = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/banlist.txt";
			mySettings.myBanFileName = myBanFile.c_str();
		}
		void TearDown() override
		{
			myClients.clear();
			myHost.reset();
			QN_Resolver::Shutdown();
			QI_Time::ourCurrentTime = 0.0f;
		}

		// anOnlineFlag: the match is announced through the online service.
		void StartHost(const char16_t* aPassword = u"secret", bool anOnlineFlag = false)
		{
			myHost.reset(TVNR_ClientFactory::Create(&myTable, nullptr, 0, aPassword, anOnlineFlag, &mySettings));
			ASSERT_NE(nullptr, myHost);
		}

		// A joining client with its own error list.
		struct Joiner
		{
			TVNR_JoinParameters myParameters;
			PLCO_OptionList myErrors;
			std::unique_ptr<TVNR_ServerFactory> myFactory;
			bool myFailedFlag = false;
		};
		Joiner& AddJoiner(const char16_t* aName, const char16_t* aPassword = u"secret")
		{
			myClients.push_back(std::make_unique<Joiner>());
			Joiner& joiner = *myClients.back();
			joiner.myParameters.myPort = myHost->GetBoundPort();
			for (u32 i = 0; aPassword[i] && i + 1 < TVNR_Handshake::ourPasswordChars; ++i)
				joiner.myParameters.myPassword[i] = aPassword[i];
			joiner.myFactory = std::make_unique<TVNR_ServerFactory>(&joiner.myParameters, aName, nullptr, &joiner.myErrors);
			EXPECT_TRUE(joiner.myFactory->Connect(&joiner.myParameters));
			return joiner;
		}

		// One frame of the host and of every client still running.
		void Frame()
		{
			myHost->ListenAll();
			(void)myHost->Receive(nullptr);
			(void)myHost->Send(nullptr);
			for (auto& joiner : myClients)
			{
				if (joiner->myFailedFlag)
					continue;
				if (!joiner->myFactory->Receive() || !joiner->myFactory->Send())
					joiner->myFailedFlag = true;
			}
		}
		bool PumpUntil(const std::function<bool()>& aCondition)
		{
			return QN_Test::WaitFor([&] {
				Frame();
				return aCondition();
			});
		}

		QN_Test::ThreadedLogCapture myLog;
		QN_Test::ScriptedNetClock myClock;
		PLCO_PlayerInfoTable myTable;
		TVNR_HostSettings mySettings;
		std::string myBanFile;
		std::unique_ptr<TVNR_ClientFactory> myHost;
		std::vector<std::unique_ptr<Joiner>> myClients;
	};
}
