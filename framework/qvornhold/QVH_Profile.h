// One profile of the online service: the name every screen shows, its id,
// clan, online state and ranks. A blank record has an empty name and all
// numbers 0; a received record with an empty name is a profile that no
// longer exists.
//
// Wire form (QN_WriteMessage values):
//
//   field          type
//   name           wide string, count (terminator included) at most 25
//   profile id     u32
//   clan id        u32 (0: no clan)
//   online status  u32 (0 offline, 1 online, above 1 playing on a server)
//   rank           u8
//   clan rank      u8 (1 leader, 2 officer, 3 member, 4 recruit)
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_Profile : public QVH_IStreamable
{
public:
	static constexpr u32 NAME_CAPACITY = 25;

	QVH_Profile() : myProfileId(0), myClanId(0), myOnlineStatus(0), myRank(0), myClanRank(0) {}

	void ToStream(QN_WriteMessage& aMessage) const override;
	bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<NAME_CAPACITY> myName;
	u32 myProfileId;
	u32 myClanId;
	u32 myOnlineStatus;
	u8 myRank;
	u8 myClanRank;
};
