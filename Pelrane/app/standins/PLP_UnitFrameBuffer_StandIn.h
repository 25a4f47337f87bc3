// PLP_UnitFrameBuffer_StandIn: the replay's unit-frame buffer until the
// unit presentation's buffer (with its smoothing between frames and its
// "lagmargin") exists. It keeps, per unit id (0 to 511), the last frame the
// replay delivered and whether it waits, whether the unit was created
// (in use) and whether the last line-of-sight set showed it; Apply hands
// each waiting frame to the player as it is, without smoothing. Ids of 512
// or more are refused by every operation. Main thread only.
#pragma once

#include "PLCO_AimRecord.h"
#include "PLCO_IPlayer.h"
#include "QC_Types.h"

class PLP_UnitFrameBuffer_StandIn
{
public:
	enum : u32
	{
		NUM_UNITS = 512,
	};
	struct Frame
	{
		f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
		u8 myPackedHeading = 0;
		u8 myPackedSpeed = 0;
		u8 myStateFlags = 0;
		u16 myTargetUnit = 0;
		// Look heading, look pitch and roll (radians).
		f32 myLookAngles[3] = { 0.0f, 0.0f, 0.0f };
		// The shooters' aim (the first myAimCount records).
		u8 myAimCount = 0;
		PLCO_AimRecord myAims[PLCO_AimRecord::MAX_PER_FRAME];
	};

	bool Add(u16 aUnit, const Frame& aFrame)
	{
		if (aUnit >= NUM_UNITS)
			return false;
		myEntries[aUnit].myFrame = aFrame;
		myEntries[aUnit].myPendingFlag = true;
		return true;
	}
	// A unit's creation: its first place; the entry is in use.
	void Seed(u16 aUnit, f32 aX, f32 aY, f32 aZ)
	{
		if (aUnit >= NUM_UNITS)
			return;
		Entry& entry = myEntries[aUnit];
		entry = Entry();
		entry.myFrame.myPosition[0] = aX;
		entry.myFrame.myPosition[1] = aY;
		entry.myFrame.myPosition[2] = aZ;
		entry.myInUseFlag = true;
	}
	void Release(u16 aUnit)
	{
		if (aUnit < NUM_UNITS)
			myEntries[aUnit].myInUseFlag = false;
	}
	void SetVisible(u16 aUnit, bool aVisibleFlag)
	{
		if (aUnit < NUM_UNITS)
			myEntries[aUnit].myVisibleFlag = aVisibleFlag;
	}
	bool IsInUse(u16 aUnit) const { return aUnit < NUM_UNITS && myEntries[aUnit].myInUseFlag; }
	bool IsVisible(u16 aUnit) const { return aUnit < NUM_UNITS && myEntries[aUnit].myVisibleFlag; }

	// Every waiting frame to the player's UnitFrame, by unit id; false when
	// the player refuses one.
	bool Apply(PLCO_IPlayer& aPlayer)
	{
		bool okFlag = true;
		for (u32 unit = 0; unit < NUM_UNITS; ++unit)
		{
			Entry& entry = myEntries[unit];
			if (!entry.myPendingFlag)
				continue;
			entry.myPendingFlag = false;
			const Frame& frame = entry.myFrame;
			okFlag = aPlayer.UnitFrame(u16(unit), frame.myPosition[0], frame.myPosition[1], frame.myPosition[2], frame.myPackedHeading,
				frame.myPackedSpeed, frame.myStateFlags, frame.myTargetUnit, frame.myLookAngles[0], frame.myLookAngles[1],
				frame.myLookAngles[2], frame.myAimCount, frame.myAimCount > 0 ? frame.myAims : nullptr) && okFlag;
		}
		return okFlag;
	}

private:
	struct Entry
	{
		Frame myFrame;
		bool myPendingFlag = false;
		bool myInUseFlag = false;
		bool myVisibleFlag = false;
	};
	Entry myEntries[NUM_UNITS];
};
