// The service's word on a clan match's server (message 63).
//
//   field               value
//   unused              u32 (read, not used)
//   reservation cookie  u32 (the match id the lobby compares)
//   positive            u8 (1: the server was allocated)
#pragma once

#include "QVH_IStreamable.h"
#include "QC_Types.h"

class QVH_MatchServerAck : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 myUnused = 0;
	u32 myCookie = 0;
	bool myPositiveFlag = false;
};
