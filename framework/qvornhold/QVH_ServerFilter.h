// The criteria of a server search (message 176 of the server tracker): the
// server list and the automatic match fill it, the tracker sends it. Two
// numbers are always present; every other criterion is present or not.
//
// Wire form:
//
//   field            type         meaning
//   build number     u32          34 from the server list and auto-match
//   protocol number  u32          126 likewise
//   presence bits    u16          bit n set when criterion n is present
//   then each present criterion in bit order:
//
//   bit  criterion                 type on the wire
//   0    dedicated server          byte 1 or 0
//   1    ranked                    byte 1 or 0
//   2    rank balanced             byte 1 or 0
//   3    game mode Domination      byte 1 or 0
//   4    game mode Assault         byte 1 or 0
//   5    game mode TugOfWar        byte 1 or 0
//   6    players                   signed byte (auto-match sends 16)
//   7    slots                     signed byte (the group's size, >= 1)
//   8    population                signed byte: 0 any, 1 not full,
//                                  2 not empty, 3 not full and not empty
//   9    a further flag            signed byte; read as "greater than 0"
//   10   map name                  wide string, <= 64 characters
//   11   server name               wide string, <= 64 characters: written
//                                  trimmed of blanks and lower-cased, the
//                                  record keeps it as typed
//   12   password required         byte 1 or 0
//   13   mod on the server         byte 1 or 0
//
// A copy copies the numbers and every present criterion; the absent ones
// stay absent. FromStream fails at the first missing field.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_ServerFilter : public QVH_IStreamable
{
public:
	static constexpr u32 TEXT_CAPACITY = 65;
	static constexpr u32 GAME_BUILD = 34;
	static constexpr u32 NETWORK_PROTOCOL = 126;

	enum Criterion : u32
	{
		DEDICATED = 0,
		RANKED = 1,
		RANK_BALANCED = 2,
		DOMINATION = 3,
		ASSAULT = 4,
		TUG_OF_WAR = 5,
		PLAYERS = 6,
		SLOTS = 7,
		POPULATION = 8,
		FURTHER_FLAG = 9,
		MAP_NAME = 10,
		SERVER_NAME = 11,
		PASSWORD = 12,
		MOD = 13,
		CRITERION_COUNT = 14,
	};

	enum Population : s8
	{
		POPULATION_ANY = 0,
		POPULATION_NOT_FULL = 1,
		POPULATION_NOT_EMPTY = 2,
		POPULATION_NOT_FULL_NOT_EMPTY = 3,
	};

	// No criteria; the build and protocol numbers 34 and 126.
	QVH_ServerFilter();

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	bool Has(Criterion aCriterion) const { return (myPresentBits & (1u << aCriterion)) != 0; }
	void Remove(Criterion aCriterion) { myPresentBits = u16(myPresentBits & ~(1u << aCriterion)); }
	void RemoveAll() { myPresentBits = 0; }
	// The criteria of bits 0-5, 9, 12 and 13.
	void SetFlag(Criterion aCriterion, bool aValue);
	bool GetFlag(Criterion aCriterion) const;
	// Players, slots and population.
	void SetNumber(Criterion aCriterion, s8 aValue);
	s8 GetNumber(Criterion aCriterion) const;
	// Map and server name, cut at 64 characters.
	void SetText(Criterion aCriterion, const char16_t* aText);
	const char16_t* GetText(Criterion aCriterion) const;

	u32 myBuildNumber;
	u32 myProtocolNumber;

private:
	u16 myPresentBits;
	// Bits of the flags by criterion; numbers by criterion - PLAYERS.
	u16 myFlagBits;
	s8 myNumbers[3];
	QC_StaticLocString<TEXT_CAPACITY> myMapName;
	QC_StaticLocString<TEXT_CAPACITY> myServerName;
};
