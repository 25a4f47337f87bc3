// A fixture of the messaging service over byte buffers: the process-wide
// instance on an outgoing message of its own, what it wrote (TakeSent) and
// the master connection's loop over one crafted packet (Dispatch).
#pragma once

#include "LogCapture.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QVH_Test
{
	class MessagingBuffers : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QVH_Clock::Set(&myClock);
			myOwn = MakeProfile(u"Me", 1000, 0, 1, 0, 0);
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			ASSERT_NE(myMessaging, nullptr);
			(void)TakeSent();
		}
		void TearDown() override
		{
			QVH_Messaging::Destroy();
			QVH_OnlineOptions::Destroy();
			QVH_Clock::Set(nullptr);
		}

		// The payload bytes written since the last call; the outgoing
		// message is cleared as a flush would.
		std::vector<u8> TakeSent()
		{
			std::vector<u8> payload = PayloadsOf(BytesOf(myOutgoing));
			myOutgoing.Clear();
			return payload;
		}
		void Dispatch(const Payload& aPayload)
		{
			std::unique_ptr<QN_ReadMessage> reader = aPayload.Reader();
			while (!reader->AtEnd())
			{
				u16 number = 0;
				ASSERT_TRUE(reader->ReadDelimiter(number));
				EXPECT_TRUE(myMessaging->HandleMessage(*reader, number));
			}
		}

		BareValues myBare;
		LogCapture myLog;
		QVH_TestClock myClock;
		QN_WriteMessage myOutgoing{CAPACITY};
		QVH_Profile myOwn;
		QVH_Messaging* myMessaging = nullptr;
	};
} // namespace QVH_Test
