// The full information of a hosting server: what the service and the
// server's ping answerer (extended ping) tell a client about one server,
// and what a hosting server tells the service about itself.
//
// Wire form, in this order (FromStream stops at the first field that is
// missing and fails; the fields read before keep their new values):
//
//   #   field                      type         held in
//   1   game version               u32          myGameVersion
//   2   host word                  u16          myHostWord (carried, not read)
//   3   map hash                   u64          myMapHash
//   4   map-cycle hash             u64          myMapCycleHash
//   5   server name                wide string  myServerName, <= 64 characters
//   6   game port                  u16          myGamePort
//   7   maximum players            byte         counts word bits 5-9
//   8   players                    byte         counts word bits 0-4
//   9   password required          byte         counts word bit 15
//   10  dedicated                  byte         flag bit 1
//   11  ranked                     byte         flag bit 0
//   12  rank balanced              byte         flag bit 2
//   13  Domination maps            byte         flag bit 3
//   14  Assault maps               byte         flag bit 4
//   15  TugOfWar maps              byte         flag bit 5
//   16  server type                byte         myServerType (0-4)
//   17  address                    u32          myAddress
//   18  mod id                     u32          myModId (0: none)
//   19  communication port         u16          myCommunicationPort
//   20  game time                  float        myGameTime, seconds
//   21  server id                  u32          myServerId
//   22  first further server word  u32          myFirstServerWord
//   23  third further server word  u32          myThirdServerWord
//   24  second further server word u32          mySecondServerWord
//   25  per player: profile id u32, score u32 (count = field 8)
//
// Bytes 7-15 are masked to their field's width when read (5 bits for the
// counts, 1 for a flag), so a players byte of 40 keeps 8 and no more than
// 31 player records follow. The spectators (counts word bits 10-14) and
// the ping (milliseconds, 9999 until measured) do not travel: a received
// record has no spectators, and the receiver sets the ping.
//
// The address is an IPv4 address held as in a socket address (network
// byte order) and written as that plain u32, so its four bytes travel in
// their dotted order (127.0.0.1 is 7F 00 00 01).
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_IStreamable.h"
#include "QVH_TrackablePlayerVariables.h"

class QVH_TrackableServerFullInfo : public QVH_IStreamable
{
public:
	// UTF-16 units of the name, terminator included.
	static constexpr u32 NAME_CAPACITY = 65;
	static constexpr u32 MAX_PLAYER_RECORDS = 64;
	static constexpr u32 UNMEASURED_PING = 9999;

	// Bits of the counts word.
	static constexpr u16 COUNT_MASK = 0x1F;
	static constexpr u32 MAX_PLAYERS_SHIFT = 5;
	static constexpr u32 SPECTATORS_SHIFT = 10;
	static constexpr u16 PASSWORD_BIT = 0x8000;

	// Bits of the flag byte.
	enum Flag : u8
	{
		FLAG_RANKED = 0x01,
		FLAG_DEDICATED = 0x02,
		FLAG_RANK_BALANCED = 0x04,
		FLAG_DOMINATION = 0x08,
		FLAG_ASSAULT = 0x10,
		FLAG_TUG_OF_WAR = 0x20,
		FLAG_ALL = 0x3F,
	};

	// Everything zero but the ping (9999) and the password bit of the
	// counts word.
	QVH_TrackableServerFullInfo();

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	// Every field the host describes, the valid player records one by one;
	// the game time and the ping are not compared.
	bool operator==(const QVH_TrackableServerFullInfo& anOther) const;

	u32 GetPlayerCount() const { return myCountsWord & COUNT_MASK; }
	u32 GetMaxPlayers() const { return (myCountsWord >> MAX_PLAYERS_SHIFT) & COUNT_MASK; }
	u32 GetSpectatorCount() const { return (myCountsWord >> SPECTATORS_SHIFT) & COUNT_MASK; }
	bool IsPasswordRequired() const { return (myCountsWord & PASSWORD_BIT) != 0; }
	bool HasFlag(Flag aFlag) const { return (myFlags & aFlag) != 0; }
	// Each count is cut to its 5 bits.
	void SetPlayerCount(u32 aCount);
	void SetMaxPlayers(u32 aCount);
	void SetSpectatorCount(u32 aCount);
	void SetPasswordRequired(bool aFlag);
	void SetFlag(Flag aFlag, bool aValue);

	u64 myMapHash;
	u64 myMapCycleHash;
	QC_StaticLocString<NAME_CAPACITY> myServerName;
	u16 myGamePort;
	u32 myGameVersion;
	u16 myHostWord;
	u32 myAddress;
	u32 myModId;
	u16 myCommunicationPort;
	f32 myGameTime;
	u32 myPing;
	u32 myServerId;
	u32 myFirstServerWord;
	u32 mySecondServerWord;
	u16 myCountsWord;
	u8 myFlags;
	u32 myThirdServerWord;
	u8 myServerType;
	// The first GetPlayerCount() are valid.
	QVH_TrackablePlayerVariables myPlayers[MAX_PLAYER_RECORDS];

private:
	void PrivSetCount(u32 aShift, u32 aCount);
};
