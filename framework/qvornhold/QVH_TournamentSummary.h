// One tournament in brief (message 92, and inside participations and the
// full information), the same on the wire:
//
//   field           value
//   name            wide string, count <= 32
//   tournament id   u32
//   second number   u32
//   three flags     3 x u8
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_TournamentSummary : public QVH_IStreamable
{
public:
	static constexpr u32 NAME_CAPACITY = 32;

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<NAME_CAPACITY> myName;
	u32 myTournamentId = 0;
	u32 mySecondNumber = 0;
	u8 myFlags[3] = {};
};
