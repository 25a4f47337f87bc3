// TVNP_ProducerStatsLine: one line of the producer's statistics table, a
// measure compared between the two teams of the match: a label, the left
// team's and the right team's value texts and the side that leads. Each kind
// of line exists at most once per process, shared by reference count: a
// kind's Get takes a reference (creating the line on the first), Release
// gives it back and the last one destroys the line.
//
// The left team is the match's first team id, the right team its second;
// side 0 is the left team, side 1 the right one. Positions are fractions of
// the screen (0 to 1 from the top left).
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class TVNP_ProducerStatsLine
{
public:
	// myLeader: no side leads.
	static constexpr s32 NO_LEADER = -1;

	TVNP_ProducerStatsLine(const TVNP_ProducerStatsLine&) = delete;
	TVNP_ProducerStatsLine& operator=(const TVNP_ProducerStatsLine&) = delete;

	// Draws the line into {left, top, right, bottom}.
	virtual void Draw(const f32 aRect[4]) = 0;
	// Refreshes the values (throttled by the kind); the base does nothing.
	virtual void Update() {}
	// The line's height, a fraction of the screen height.
	virtual f32 GetHeight() const = 0;
	// Takes the statistics overlay's fonts where the line has none yet (a
	// line the producer screen took before the first overlay registered
	// them); the base has no fonts.
	virtual void TakeFonts() {}

	// Takes one more reference.
	void AddRef() { ++myRefCount; }
	// Gives one reference back; the last destroys the line.
	void Release();

	bool myValidFlag = false; // the line has data
	s32 myRefCount = 1;
	std::u16string myLabel;
	std::u16string myLeftValue;
	std::u16string myRightValue;
	s32 myLeader = NO_LEADER; // 0 the left team leads, 1 the right one

protected:
	TVNP_ProducerStatsLine() = default;
	virtual ~TVNP_ProducerStatsLine() = default;
};
