#include "QVoip_Shared.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
	std::vector<u8> QVoip_Header(const char* aMagic, u8 aType)
	{
		return {u8(aMagic[0]), u8(aMagic[1]), u8(aMagic[2]), aType, u8(aMagic[0]), u8(aMagic[1]), u8(aMagic[2])};
	}

	TEST(QVoip_PacketTypes, SizesAndMagicIdsFollowTheTable)
	{
		struct Case
		{
			s32 myType;
			const char* myMagic;
			s32 mySize;
		};
		const Case cases[] = {
			{1, "DEF", 15}, {2, "GHI", 7}, {3, "JKL", 11}, {4, "MNO", 11}, {5, "PQR", 11}, {6, "STU", 8},
			{7, "VWX", 7}, {8, "YZW", 7}, {9, "WXY", 11}, {10, "abc", 11}, {11, "def", 12}, {12, "ghi", 12},
			{13, "jkl", 15}, {14, "mno", 7}, {15, "pqr", 7}, {16, "stu", 7}, {17, "vwx", 15}, {18, "yzw", 11},
			{0x80, "ABC", 8}, {0xFF, "ABC", 135}, {0, nullptr, 0}, {19, nullptr, 0}, {0x7F, nullptr, 0},
		};
		for (const Case& one : cases)
		{
			SCOPED_TRACE(one.myType);
			EXPECT_EQ(one.mySize, QVoip_PacketTypes::GetPacketSize(one.myType));
			const char* magic = QVoip_PacketTypes::GetMagicNumberString(one.myType);
			if (one.myMagic)
				EXPECT_EQ(std::string(one.myMagic), std::string(magic, 3));
			else
				EXPECT_EQ(nullptr, magic);
		}
	}

	TEST(QVoip_PacketWriter, WritesEachPacketWholeOrNotAtAll)
	{
		QVoip_PacketWriter writer;
		ASSERT_TRUE(writer.WriteInt32Byte(QVoip_PacketTypes::S2C_PEER_JOINED, 0x01020304, 7));
		const std::vector<u8> expected = {'d', 'e', 'f', 11, 'd', 'e', 'f', 4, 3, 2, 1, 7};
		EXPECT_EQ(expected, std::vector<u8>(writer.GetData(), writer.GetData() + writer.GetLength()));

		// Fill up to 4094 bytes: no packet fits any more, and none leaves
		// part of itself behind.
		const u8 bytes[128] = {};
		for (s32 i = 0; i < 30; ++i)
			ASSERT_TRUE(writer.WriteAudio(bytes, 128));
		ASSERT_TRUE(writer.WriteAudio(bytes, 4094 - 12 - 30 * 135 - 7));
		ASSERT_EQ(4094, writer.GetLength());
		EXPECT_FALSE(writer.WriteEmpty(QVoip_PacketTypes::C2S_CLOSE));
		EXPECT_FALSE(writer.WriteInt32(QVoip_PacketTypes::C2S_MUTE_MASK, 1));
		EXPECT_FALSE(writer.WriteAudio(bytes, 1));
		EXPECT_EQ(4094, writer.GetLength());

		// Out of range payloads are refused, not cut.
		QVoip_PacketWriter other;
		std::vector<u8> big(1025, 0);
		EXPECT_FALSE(other.WriteCounted(QVoip_PacketTypes::C2S_TEXT, big.data(), 1025));
		EXPECT_FALSE(other.WriteAudio(bytes, 0));
		EXPECT_FALSE(other.WriteAudio(big.data(), 129));
		EXPECT_TRUE(other.IsEmpty());
	}

	TEST(QVoip_PacketReader, HeaderCases)
	{
		struct Case
		{
			const char* myName;
			std::vector<u8> myBytes;
			bool myInitFlag;
			s32 mySize;
			bool myCompleteFlag;
		};
		auto with = [](std::vector<u8> aHeader, std::vector<u8> aRest) {
			aHeader.insert(aHeader.end(), aRest.begin(), aRest.end());
			return aHeader;
		};
		const Case cases[] = {
			{"audio 0x80", with(QVoip_Header("ABC", 0x80), {9}), true, 8, true},
			{"audio 0xFF cut", with(QVoip_Header("ABC", 0xFF), std::vector<u8>(127, 0)), true, 135, false},
			{"magic ids differ", with({'D', 'E', 'F', 1, 'D', 'E', 'G'}, std::vector<u8>(8, 0)), false, 15, false},
			{"both magic ids of another type", with(QVoip_Header("GHI", 1), std::vector<u8>(8, 0)), false, 15, false},
			{"text of 0 bytes", with(QVoip_Header("WXY", 9), {0, 0, 0, 0}), true, 11, true},
			{"text of which 9 bytes arrived", with(QVoip_Header("WXY", 9), {4, 0}), true, 11, false},
			{"text of 1024 bytes", with(QVoip_Header("WXY", 9), {0, 4, 0, 0}), true, 1035, false},
			{"text claiming 1025 bytes", with(QVoip_Header("WXY", 9), {1, 4, 0, 0}), false, 11, false},
			{"text claiming -1 bytes", with(QVoip_Header("WXY", 9), {0xFF, 0xFF, 0xFF, 0xFF}), false, 11, false},
			{"host data claiming 2^31 - 1", with(QVoip_Header("yzw", 18), {0xFF, 0xFF, 0xFF, 0x7F}), false, 11, false},
			{"type 0", with({'A', 'B', 'C', 0, 'A', 'B', 'C'}, {}), false, 0, false},
			{"type 19", with({'A', 'B', 'C', 19, 'A', 'B', 'C'}, {}), false, 0, false},
		};
		for (const Case& one : cases)
		{
			SCOPED_TRACE(one.myName);
			QVoip_PacketReader reader;
			EXPECT_EQ(one.myInitFlag, reader.Init(one.myBytes.data(), s32(one.myBytes.size())));
			EXPECT_EQ(one.mySize, reader.GetPacketSize());
			if (one.myInitFlag)
			{
				EXPECT_EQ(one.myCompleteFlag, reader.IsComplete());
			}
		}
	}

	TEST(QVoip_PacketReader, ReadsStopAtThePacketsEnd)
	{
		QVoip_PacketWriter writer;
		ASSERT_TRUE(writer.WriteInt32(QVoip_PacketTypes::S2C_WELCOME, 5));
		ASSERT_TRUE(writer.WriteEmpty(QVoip_PacketTypes::S2C_CLOSE));
		QVoip_PacketReader reader;
		ASSERT_TRUE(reader.Init(writer.GetData(), writer.GetLength()));
		EXPECT_TRUE(reader.IsComplete());
		EXPECT_TRUE(reader.IsMoreDataFollowing());
		s32 slot = -1;
		reader.ReadInt32(slot);
		EXPECT_EQ(5, slot);
		// The next packet's header is not this packet's payload.
		s32 past = 77;
		u8 pastByte = 78;
		reader.ReadInt32(past);
		reader.ReadU8(pastByte);
		EXPECT_EQ(77, past);
		EXPECT_EQ(78, pastByte);
		ASSERT_TRUE(reader.Init(writer.GetData() + 11, 7));
		EXPECT_EQ(QVoip_PacketTypes::S2C_CLOSE, reader.GetType());
		EXPECT_FALSE(reader.IsMoreDataFollowing());
	}
}
