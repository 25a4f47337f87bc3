// One profile of the online service as every screen shows it: name, clan,
// online state and ranks. A plain record, copied freely; a blank record has
// an empty name and every number 0; a received record with an empty name is
// a profile that no longer exists.
//
// Wire form inside a message (QN_WriteMessage values, in this order):
//
//   field          value          meaning
//   name           wide string    count (terminator included) 1..25
//   profile id     u32            0 = none
//   clan id        u32            0 = not in a clan
//   online status  u32            0 offline, 1 online, > 1 playing on a server
//   rank           u8             the profile's rank
//   clan rank      u8             1 leader, 2 officer, 3 member, 4 recruit
//
// FromStream fails (false) when a field is missing or the name is longer
// than 24 characters; the record may then hold part of what was read.
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_Profile : public QVH_IStreamable
{
public:
	// Characters of the name buffer, terminator included.
	static constexpr u32 NAME_CAPACITY = 25;

	enum ClanRank : u8
	{
		CLAN_RANK_NONE = 0,
		CLAN_RANK_LEADER = 1,
		CLAN_RANK_OFFICER = 2,
		CLAN_RANK_MEMBER = 3,
		CLAN_RANK_RECRUIT = 4,
	};

	QVH_Profile() : myProfileId(0), myClanId(0), myOnlineStatus(0), myRank(0), myClanRank(0) {}

	// Back to the blank record.
	void Clear();
	bool HasName() const { return !myName.IsEmpty(); }

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	bool operator==(const QVH_Profile& anOther) const;

	QC_StaticLocString<NAME_CAPACITY> myName;
	u32 myProfileId;
	u32 myClanId;
	u32 myOnlineStatus;
	u8 myRank;
	u8 myClanRank;
};
