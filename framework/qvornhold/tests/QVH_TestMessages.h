// Helpers of the online-client tests: messages without type tags (as the
// service sends them), the bytes of a written message, a test profile and
// a received message built from bytes a test lays out by hand.
#pragma once

#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_Profile.h"
#include "QVH_TestSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QVH_Test
{
	constexpr u32 CAPACITY = 4096;

	// Type tags off for the test's lifetime (the messages made meanwhile
	// carry bare values); the switch is put back afterwards.
	class BareValues
	{
	public:
		BareValues()
			: myWasTypeChecked(QN_Message::GetTypeChecking())
		{
			QN_Message::SetTypeChecking(false);
		}
		~BareValues() { QN_Message::SetTypeChecking(myWasTypeChecked); }

	private:
		bool myWasTypeChecked;
	};

	// The packets of aMessage as they would travel (uncompressed).
	inline std::vector<u8> BytesOf(QN_WriteMessage& aMessage)
	{
		QVH_TestSink sink;
		(void)aMessage.SendMe(sink, true);
		return sink.myBytes;
	}

	// The payloads of the packets in aBytes, headers dropped, one after the
	// other (the messages a service would read).
	inline std::vector<u8> PayloadsOf(const std::vector<u8>& aBytes)
	{
		std::vector<u8> payload;
		size_t at = 0;
		while (at + 2 <= aBytes.size())
		{
			size_t length = (aBytes[at] | (aBytes[at + 1] << 8)) & 0x3FFF;
			payload.insert(payload.end(), aBytes.begin() + at + 2, aBytes.begin() + at + 2 + length);
			at += 2 + length;
		}
		return payload;
	}

	inline QVH_Profile MakeProfile(const char16_t* aName, u32 anId, u32 aClanId, u32 aStatus, u8 aRank, u8 aClanRank)
	{
		QVH_Profile profile;
		profile.myName.Assign(aName);
		profile.myProfileId = anId;
		profile.myClanId = aClanId;
		profile.myOnlineStatus = aStatus;
		profile.myRank = aRank;
		profile.myClanRank = aClanRank;
		return profile;
	}

	// The little-endian payload bytes of a hand-laid message.
	class Payload
	{
	public:
		Payload& U8(u8 aValue)
		{
			myBytes.push_back(aValue);
			return *this;
		}
		Payload& U16(u16 aValue) { return U8(u8(aValue)).U8(u8(aValue >> 8)); }
		Payload& U32(u32 aValue) { return U16(u16(aValue)).U16(u16(aValue >> 16)); }
		// Count (terminator included), the characters, the terminator.
		Payload& Narrow(const std::string& aText)
		{
			U16(u16(aText.size() + 1));
			for (char c : aText)
				U8(u8(c));
			return U8(0);
		}
		Payload& Wide(const std::u16string& aText)
		{
			U16(u16(aText.size() + 1));
			for (char16_t c : aText)
				U16(u16(c));
			return U16(0);
		}
		// The payload itself, to chain on a temporary.
		Payload& Ref() { return *this; }
		// One uncompressed packet of these payload bytes.
		std::vector<u8> Packet() const
		{
			std::vector<u8> packet;
			u16 header = u16(myBytes.size() & 0x3FFF);
			packet.push_back(u8(header));
			packet.push_back(u8(header >> 8));
			packet.insert(packet.end(), myBytes.begin(), myBytes.end());
			return packet;
		}
		std::unique_ptr<QN_ReadMessage> Reader() const
		{
			std::vector<u8> packet = Packet();
			auto reader = std::make_unique<QN_ReadMessage>(CAPACITY);
			EXPECT_EQ(reader->BuildMe(packet.data(), u32(packet.size())), packet.size());
			return reader;
		}
		std::vector<u8> myBytes;
	};
} // namespace QVH_Test
