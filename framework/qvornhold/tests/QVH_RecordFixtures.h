// The hex fixtures of the tracker's records (fixtures/tracked_records.hex,
// written by tools/fixtures/make_tracked_records.py from the test service's
// own encoder): a record's bytes by case name, the bytes a record writes,
// and a message to read one back from.
#pragma once

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_IStreamable.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QVH_Test
{
	// The number a record is framed with in these tests.
	constexpr u16 RECORD_NUMBER = 999;

	inline std::string RecordFixture(const std::string& aName)
	{
		std::ifstream file(std::string(TVN_TEST_DIR) + "/fixtures/tracked_records.hex");
		std::string line;
		while (std::getline(file, line))
		{
			std::istringstream words(line);
			std::string name;
			std::string hex;
			if (words >> name >> hex && name == aName)
				return hex;
		}
		ADD_FAILURE() << "no fixture " << aName;
		return "";
	}

	inline std::string HexOf(const std::vector<u8>& aBytes)
	{
		std::string hex;
		char digits[3];
		for (u8 byte : aBytes)
		{
			std::snprintf(digits, sizeof(digits), "%02x", byte);
			hex += digits;
		}
		return hex;
	}

	// The bytes aWrite puts into a message after its number.
	template <typename Write>
	std::string HexWritten(Write aWrite)
	{
		BareValues bare;
		QN_WriteMessage message(CAPACITY);
		message.WriteDelimiter(RECORD_NUMBER);
		aWrite(message);
		std::vector<u8> payload = PayloadsOf(BytesOf(message));
		return HexOf(std::vector<u8>(payload.begin() + 2, payload.end()));
	}

	inline std::string HexOfRecord(const QVH_IStreamable& aRecord)
	{
		return HexWritten([&](QN_WriteMessage& aMessage) { aRecord.ToStream(aMessage); });
	}

	// A received message of the number and these bytes, its number read.
	inline std::unique_ptr<QN_ReadMessage> ReaderOfHex(const std::string& aHex)
	{
		Payload payload;
		payload.U16(RECORD_NUMBER);
		for (size_t i = 0; i + 1 < aHex.size(); i += 2)
			payload.U8(u8(std::stoi(aHex.substr(i, 2), nullptr, 16)));
		std::unique_ptr<QN_ReadMessage> reader = payload.Reader();
		u16 number = 0;
		EXPECT_TRUE(reader->ReadDelimiter(number));
		return reader;
	}
} // namespace QVH_Test
