// An invitation into a match (message 64, both ways), filled and read by
// the match lobby.
//
//   field                 value                       meaning
//   map hash              u64
//   match type            u32                         1 clan match, else 0
//   inviter               u32 profile id
//   opposing leader       u32 profile id
//   invited               u32 profile id
//   match id              u32
//   server id             u32
//   password              u32
//   opposing clan id      u32
//   inviter's faction     u8
//   opposing faction      u8
//   team size             u8
//   host flag             u8                          1: the inviter's clan hosts
//   opposing clan name    wide string, count <= 32
#pragma once

#include "QVH_IStreamable.h"
#include "QC_StaticString.h"

class QVH_MatchInvite : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	static constexpr u32 NAME_CAPACITY = 32;

	u64 myMapHash = 0;
	u32 myMatchType = 0;
	u32 myInviterId = 0;
	u32 myOpposingLeaderId = 0;
	u32 myInvitedId = 0;
	u32 myMatchId = 0;
	u32 myServerId = 0;
	u32 myPassword = 0;
	u32 myOpposingClanId = 0;
	u8 myInviterFaction = 0;
	u8 myOpposingFaction = 0;
	u8 myTeamSize = 0;
	bool myHostFlag = false;
	QC_StaticLocString<NAME_CAPACITY> myOpposingClanName;
};
