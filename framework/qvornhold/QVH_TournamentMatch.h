// An upcoming tournament match (message 96): a raw block of up to 40 bytes
// (u16 length, the bytes), padded with zero bytes. Three little-endian u32
// words of it are read:
//
//   offset  word
//   8       match id
//   20      tournament id
//   36      match value (the "|itmr|" text overwrites it)
//
// The other bytes stay as received. A longer block fails to read.
#pragma once

#include "QVH_IStreamable.h"
#include "QC_Types.h"

class QVH_TournamentMatch : public QVH_IStreamable
{
public:
	static constexpr u32 BLOCK_SIZE = 40;

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 GetMatchId() const { return PrivWord(8); }
	u32 GetTournamentId() const { return PrivWord(20); }
	u32 GetMatchValue() const { return PrivWord(36); }
	void SetMatchValue(u32 aValue);

	u8 myBlock[BLOCK_SIZE] = {};

private:
	u32 PrivWord(u32 anOffset) const;
};
