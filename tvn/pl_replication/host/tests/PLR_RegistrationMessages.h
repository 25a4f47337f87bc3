// What the online service sends a hosted server's registration, handed to
// it as its master connection would: aFields writes the message's fields,
// HandleMessage reads them after the number.
#pragma once

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_TrackableServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

inline bool PLR_ServiceMessage(QVH_TrackableServer& aRegistration, u16 aNumber, const std::function<void(QN_WriteMessage&)>& aFields)
{
	struct Sink : QN_IWriteableDataStream
	{
		std::vector<u8> myBytes;
		QN_ConnectionStatus Send(const void* aData, u32 aLength) override
		{
			myBytes.insert(myBytes.end(), static_cast<const u8*>(aData), static_cast<const u8*>(aData) + aLength);
			return QN_CONN_OK;
		}
		u32 GetRecommendedBufferSize() override { return 4096; }
	};
	QN_WriteMessage fields(4096);
	aFields(fields);
	Sink sink;
	(void)fields.SendMe(sink, true);
	QN_ReadMessage message(4096);
	EXPECT_EQ(message.BuildMe(sink.myBytes.data(), u32(sink.myBytes.size())), sink.myBytes.size());
	return aRegistration.HandleMessage(message, aNumber);
}
