// A tournament record (message 104): seven u32 words, then a u64.
#pragma once

#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_TournamentRecord : public QVH_IStreamable
{
public:
	static constexpr u32 WORDS = 7;

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 myWords[WORDS] = {};
	u64 myValue = 0;
};
