// The answer to a clan-match challenge (message 60, both ways).
//
//   field               value   meaning
//   reservation cookie  u32
//   challenger          u32     profile id
//   server id           u32
//   further value       u32
//   faction one, two    u8, u8
//   response code       u8      1 accepted, 2 declined, 3 map missing,
//                               4 busy, 5 broken data, 6 cancelled,
//                               7 passed on
#pragma once

#include "QVH_IStreamable.h"
#include "QC_Types.h"

class QVH_MatchChallengeResponse : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	enum Code : u8
	{
		ACCEPTED = 1,
		DECLINED = 2,
		MAP_MISSING = 3,
		BUSY = 4,
		BROKEN_DATA = 5,
		CANCELLED = 6,
		PASSED_ON = 7,
	};

	u32 myCookie = 0;
	u32 myChallengerId = 0;
	u32 myServerId = 0;
	u32 myFurtherValue = 0;
	u8 myFactionOne = 0;
	u8 myFactionTwo = 0;
	u8 myCode = 0;
};
