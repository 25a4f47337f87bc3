// What a hosting server tells the service once, when it registers. Its
// protocol version is the account protocol's (134 unless the option
// "version" changes it, QVH_OnlineSettings); FromStream fails with
// "invalid protocol version" when the message carries another, and stops
// at the first missing field.
//
//   #   field                        type           held in
//   1   online protocol version      u32            myProtocolVersion
//   2   game version                 u32            myGameVersion
//   3   host word                    u16            myHostWord
//   4   a value the host sets to 0   u32            myZeroValue
//   5   host value                   u32            myFirstHostValue
//   6   game port                    u16            myGamePort
//   7   communication port           u16            myCommunicationPort
//   8   server name                  wide string    myServerName, <= 64 chars
//   9   maximum players              byte           flags word bits 0-4
//   10  password required            byte           flags word bit 5
//   11  dedicated                    byte           flags word bit 8
//   12  further host flag            byte           flags word bit 6
//   13  ranked                       byte           flags word bit 7
//   14  server type                  byte           myServerType
//   15  map hash                     u64            myMapHash
//   16  host text                    narrow string  myHostText, <= 255 chars
//   17  host value                   u32            mySecondHostValue
//   18  host value                   byte           myHostByte
//   19  rank balanced, Domination maps, Assault maps, TugOfWar maps: 4 bools
//
// Bytes 9-13 are masked to their field's width when read.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_ServerStartupVariables : public QVH_IStreamable
{
public:
	static constexpr u32 NAME_CAPACITY = 65;
	static constexpr u32 HOST_TEXT_CAPACITY = 256;

	// Bits of the flags word.
	static constexpr u16 MAX_PLAYERS_MASK = 0x1F;
	static constexpr u16 PASSWORD_BIT = 0x20;
	static constexpr u16 FURTHER_FLAG_BIT = 0x40;
	static constexpr u16 RANKED_BIT = 0x80;
	static constexpr u16 DEDICATED_BIT = 0x100;

	// All zero, the protocol version the settings'.
	QVH_ServerStartupVariables();

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 GetMaxPlayers() const { return myFlagsWord & MAX_PLAYERS_MASK; }
	bool HasFlag(u16 aBit) const { return (myFlagsWord & aBit) != 0; }
	void SetMaxPlayers(u32 aCount);
	void SetFlag(u16 aBit, bool aValue);

	u32 myProtocolVersion;
	QC_StaticLocString<NAME_CAPACITY> myServerName;
	u64 myMapHash;
	QC_StaticString<HOST_TEXT_CAPACITY> myHostText;
	u32 myZeroValue;
	u32 myFirstHostValue;
	u16 myGamePort;
	u16 myCommunicationPort;
	u32 myGameVersion;
	u16 myHostWord;
	u16 myFlagsWord;
	u8 myServerType;
	u32 mySecondHostValue;
	u8 myHostByte;
	bool myRankBalancedFlag;
	bool myDominationFlag;
	bool myAssaultFlag;
	bool myTugOfWarFlag;
};
