/*
 * Runs a hosted match's voice server on the Speex services from Init to Shutdown with a real
 * listening port, so the test accepts the whole range from 55000 to 59999: a port already in use
 * moves the result down.
 */
#include "TVNG_SpeexVoipServices.h"

#include "LogCapture.h"
#include "QVoip_Server.h"

#include <gtest/gtest.h>

namespace
{
	TEST(TVNG_SpeexVoipServices, HostedMatchRunsTheRealVoiceServerUntilShutdown)
	{
		LogCapture log;
		TVNG_SpeexVoipServices services;
		TVNG_VoipServer::SetServices(&services);
		TVNG_VoipServer record;
		TVNG_VoipServer::ourInstance = &record;
		// Ports from 55000 + 4999 down: the first free one is taken.
		ASSERT_TRUE(TVNG_VoipServer::Init(55000));
		EXPECT_TRUE(record.IsStarted());
		EXPECT_GE(TVNG_VoipServer::GetPort(), 55000);
		EXPECT_LE(TVNG_VoipServer::GetPort(), 59999);
		EXPECT_FALSE(record.GetServer()->HasMixBufferFailure());
		record.Shutdown();
		EXPECT_EQ(nullptr, record.GetServer());
		TVNG_VoipServer::ourInstance = nullptr;
		TVNG_VoipServer::SetServices(nullptr);
	}
}
