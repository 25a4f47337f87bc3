// A challenge from one clan to another (message 59, both ways), as the
// challenge screen fills it and the challenged clan's screen reads it.
//
//   field                 value                       meaning
//   clan name             wide string, count <= 32    the challenging clan's
//   map hash              u64
//   flag                  u8
//   reservation cookie    u32
//   challenger            u32 profile id
//   challenged            u32 profile id
//   server id             u32                         the reserved server
//   further value         u32                         0 from the challenger
//   further byte          u8
//   faction one, two      u8, u8
//   team size             u8                          2, 4, 5 or 8
#pragma once

#include "QVH_IStreamable.h"
#include "QC_StaticString.h"

class QVH_ClanMatchChallenge : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	static constexpr u32 NAME_CAPACITY = 32;

	QC_StaticLocString<NAME_CAPACITY> myClanName;
	u64 myMapHash = 0;
	u8 myFlag = 0;
	u32 myCookie = 0;
	u32 myChallengerId = 0;
	u32 myChallengedId = 0;
	u32 myServerId = 0;
	u32 myFurtherValue = 0;
	u8 myFurtherByte = 0;
	u8 myFactionOne = 0;
	u8 myFactionTwo = 0;
	u8 myTeamSize = 0;
};
