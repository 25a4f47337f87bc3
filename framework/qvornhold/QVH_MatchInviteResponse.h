// The answer to a match invitation (message 65, both ways). The sender
// names the inviting player (the answer's addressee); as the inviter
// receives it, the id names the answering player.
//
//   field           value
//   profile id      u32
//   accepted        u8 (1 yes)
//   decline reason  u8
#pragma once

#include "QVH_IStreamable.h"
#include "QC_Types.h"

class QVH_MatchInviteResponse : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 myProfileId = 0;
	bool myAcceptedFlag = false;
	u8 myDeclineReason = 0;
};
