/*
 * Turns a unit frame into bytes and back, and converts between the frame and the values of a game
 * event. Encode prefers a header of eight 16-bit words and falls back to plain floats when a value
 * would not survive the packing; the shooter entries make the same choice separately. The header's
 * form is not in the bytes: the flag Encode sets must reach Decode with them. Look angles are in
 * neither form and have their own pair of methods. FromEvent and ToEvent store small integers as
 * angles, chosen so that they come back exact even from the compact form.
 */
#include "PLP_UnitFrame.h"

#include "PLCO_AimRecord.h"

#include <cmath>
#include <cstring>

namespace
{
	// Both tolerances are compared with a squared difference: they allow an error of 0.05 in a
	// position and 0.0005 in an angle.
	constexpr f32 locPositionTolerance = 0.0025000002f;
	constexpr f32 locAngleTolerance = 2.5000003e-7f;
	constexpr f32 locByteAngle = 6.2831855f / 256.0f;

	bool locPack(f32 aValue, f32 aScale, f32 anOffset, u16& aWord)
	{
		// The test is negated so that NaN, which fails every comparison, is refused too. It must
		// come before the cast, which is undefined for a value outside the word's range.
		const f32 scaled = aValue * aScale + anOffset;
		if (!(scaled >= 0.0f && scaled < 65536.0f))
			return false;
		aWord = u16(scaled);
		return true;
	}

	bool locClose(f32 aValue, f32 anUnpacked, f32 aTolerance)
	{
		const f32 difference = aValue - anUnpacked;
		return difference * difference < aTolerance;
	}

	void locPut16(u8* aBytes, u16 aValue)
	{
		// Low byte first, whatever the machine's own order.
		aBytes[0] = u8(aValue);
		aBytes[1] = u8(aValue >> 8);
	}

	u16 locGet16(const u8* aBytes)
	{
		return u16(aBytes[0] | (aBytes[1] << 8));
	}

	void locPutFloat(u8* aBytes, f32 aValue)
	{
		// Copied bytewise because aBytes need not be aligned for a float.
		std::memcpy(aBytes, &aValue, 4);
	}

	f32 locGetFloat(const u8* aBytes)
	{
		f32 value;
		std::memcpy(&value, aBytes, 4);
		return value;
	}

	void locPutFullEntry(u8* aBytes, const PLP_UnitFrameShooter& aShooter)
	{
		locPutFloat(aBytes, aShooter.myAngle1);
		locPutFloat(aBytes + 4, aShooter.myAngle2);
		aBytes[8] = aShooter.myFlag;
		aBytes[9] = u8(aShooter.myState);
	}

	bool locPackCompactEntry(u8* aBytes, const PLP_UnitFrameShooter& aShooter)
	{
		u16 first = 0;
		u16 second = 0;
		// The state is stored plus one in seven bits, so only -1 to 126 fit, and the flag takes
		// the top bit. Flag 1 with state 3 gives 0x84. Nothing is written unless the whole entry
		// fits.
		if (aShooter.myFlag > 1 || aShooter.myState < -1 || aShooter.myState > 126
			|| !PLP_UnitFrame::PackAngle(aShooter.myAngle1, first) || !PLP_UnitFrame::PackAngle(aShooter.myAngle2, second)
			|| !locClose(aShooter.myAngle1, PLP_UnitFrame::UnpackAngle(first), locAngleTolerance)
			|| !locClose(aShooter.myAngle2, PLP_UnitFrame::UnpackAngle(second), locAngleTolerance))
			return false;
		aBytes[0] = u8((aShooter.myFlag << 7) | u8(aShooter.myState + 1));
		locPut16(aBytes + 1, first);
		locPut16(aBytes + 3, second);
		return true;
	}

	u8 locByteFromAngle(f32 anAngle)
	{
		const f32 steps = std::round(anAngle / locByteAngle);
		// fmod leaves a value between -256 and 256, and adding 256 makes it positive before the
		// mask: -1 step becomes 255, 300 steps become 44. An infinite or NaN angle gives 0.
		return std::isfinite(steps) ? u8(s32(std::fmod(steps, 256.0f) + 256.0f) & 0xFF) : 0;
	}
}

bool PLP_UnitFrame::PackPosition(f32 aValue, u16& aWord)
{
	// Steps of 1/42, for values from just below 0 to about 1560. The word is truncated and
	// unpacking takes the 0.5 off again, so a value comes back less than one step low: 10.0 packs
	// to 420 and returns as about 9.988.
	return locPack(aValue, 42.0f, 0.5f, aWord);
}

f32 PLP_UnitFrame::UnpackPosition(u16 aWord)
{
	return (f32(aWord) - 0.5f) * 0.023809524f;
}

bool PLP_UnitFrame::PackAngle(f32 aValue, u16& aWord)
{
	// Steps of 0.0002, for angles from about -4.0 to 9.1; 0.0 packs to 20000 and returns as
	// -0.0001.
	return locPack(aValue, 5000.0f, 20000.5f, aWord);
}

f32 PLP_UnitFrame::UnpackAngle(u16 aWord)
{
	return (f32(aWord) - 20000.5f) * 0.0002f;
}

// Returns the number of bytes used, or 0 when there are too many shooters or their array is
// missing.
u32 PLP_UnitFrame::Encode(const PLP_UnitFrameShooter* someShooters, u8 (&aBuffer)[MAX_RECORD_SIZE], bool& aCompactChunkFlag) const
{
	aCompactChunkFlag = false;
	if (myShooterCount > MAX_SHOOTERS || (myShooterCount > 0 && !someShooters))
		return 0;
	u16 words[8] = {};
	bool compact = myUnit <= NUM_UNITS && myShooterCount <= MAX_COMPACT_SHOOTERS;
	for (u32 axis = 0; compact && axis < 3; ++axis)
	{
		compact = PackPosition(myPosition[axis], words[1 + axis])
			&& locClose(myPosition[axis], UnpackPosition(words[1 + axis]), locPositionTolerance);
	}
	const f32 angles[4] = { myHeading, myAngles[0], myAngles[1], myAngles[2] };
	for (u32 index = 0; compact && index < 4; ++index)
		compact = PackAngle(angles[index], words[4 + index]) && locClose(angles[index], UnpackAngle(words[4 + index]), locAngleTolerance);

	if (!compact)
	{
		// Full form: position at byte 0, heading and the three angles from byte 12, unit at 28,
		// shooter count at 30, then the entries.
		for (u32 axis = 0; axis < 3; ++axis)
			locPutFloat(aBuffer + 4 * axis, myPosition[axis]);
		for (u32 index = 0; index < 4; ++index)
			locPutFloat(aBuffer + 12 + 4 * index, angles[index]);
		locPut16(aBuffer + 28, myUnit);
		aBuffer[30] = myShooterCount;
		for (u32 entry = 0; entry < myShooterCount; ++entry)
			locPutFullEntry(aBuffer + FULL_HEADER_SIZE + FULL_ENTRY_SIZE * entry, someShooters[entry]);
		return FULL_HEADER_SIZE + FULL_ENTRY_SIZE * myShooterCount;
	}

	aCompactChunkFlag = true;
	bool compactEntries = true;
	for (u32 entry = 0; compactEntries && entry < myShooterCount; ++entry)
		compactEntries = locPackCompactEntry(aBuffer + COMPACT_HEADER_SIZE + COMPACT_ENTRY_SIZE * entry, someShooters[entry]);
	// One header bit speaks for all entries, so a single misfit means writing every entry again in
	// full, over those already packed.
	if (!compactEntries)
	{
		for (u32 entry = 0; entry < myShooterCount; ++entry)
			locPutFullEntry(aBuffer + COMPACT_HEADER_SIZE + FULL_ENTRY_SIZE * entry, someShooters[entry]);
	}
	// Built last because bit 15 depends on how the entries went. The unit is in bits 0 to 11 and
	// the count in bits 12 to 14: unit 5 with two compact entries gives 0xA005.
	words[0] = u16((myUnit & 0x0FFF) | ((myShooterCount & 7) << 12) | (compactEntries ? 0x8000 : 0));
	for (u32 index = 0; index < 8; ++index)
		locPut16(aBuffer + 2 * index, words[index]);
	return COMPACT_HEADER_SIZE + (compactEntries ? COMPACT_ENTRY_SIZE : FULL_ENTRY_SIZE) * myShooterCount;
}

// All checks come before the first store, so a false return leaves the frame and someShooters as
// they were. The look angles are not touched even on success; DecodeLookAngles or
// SetLevelLookAngles has to set them.
bool PLP_UnitFrame::Decode(const u8* someBytes, u32 aSize, bool aCompactChunkFlag, PLP_UnitFrameShooter* someShooters, u32 aRoom)
{
	if (!someBytes)
		return false;
	u32 entrySize = FULL_ENTRY_SIZE;
	u32 headerSize = FULL_HEADER_SIZE;
	bool compactEntries = false;
	u16 unit = 0;
	u8 count = 0;
	if (aCompactChunkFlag)
	{
		if (aSize < COMPACT_HEADER_SIZE)
			return false;
		const u16 first = locGet16(someBytes);
		unit = first & 0x0FFF;
		count = u8((first >> 12) & 7);
		compactEntries = (first & 0x8000) != 0;
		entrySize = compactEntries ? COMPACT_ENTRY_SIZE : FULL_ENTRY_SIZE;
		headerSize = COMPACT_HEADER_SIZE;
	}
	else
	{
		if (aSize < FULL_HEADER_SIZE)
			return false;
		unit = locGet16(someBytes + 28);
		count = someBytes[30];
	}
	// The size is summed in 64 bits so that it cannot wrap. Bytes beyond the last entry are
	// accepted and ignored.
	if (unit >= NUM_UNITS || count > aRoom || count > MAX_SHOOTERS || u64(headerSize) + u64(entrySize) * count > aSize
		|| (count > 0 && !someShooters))
		return false;

	myUnit = unit;
	myShooterCount = count;
	if (aCompactChunkFlag)
	{
		for (u32 axis = 0; axis < 3; ++axis)
			myPosition[axis] = UnpackPosition(locGet16(someBytes + 2 + 2 * axis));
		myHeading = UnpackAngle(locGet16(someBytes + 8));
		for (u32 index = 0; index < 3; ++index)
			myAngles[index] = UnpackAngle(locGet16(someBytes + 10 + 2 * index));
	}
	else
	{
		for (u32 axis = 0; axis < 3; ++axis)
			myPosition[axis] = locGetFloat(someBytes + 4 * axis);
		myHeading = locGetFloat(someBytes + 12);
		for (u32 index = 0; index < 3; ++index)
			myAngles[index] = locGetFloat(someBytes + 16 + 4 * index);
	}
	for (u32 entry = 0; entry < count; ++entry)
	{
		const u8* at = someBytes + headerSize + entrySize * entry;
		PLP_UnitFrameShooter& shooter = someShooters[entry];
		if (compactEntries)
		{
			shooter.myFlag = u8(at[0] >> 7);
			shooter.myState = s8(s32(at[0] & 0x7F) - 1);
			shooter.myAngle1 = UnpackAngle(locGet16(at + 1));
			shooter.myAngle2 = UnpackAngle(locGet16(at + 3));
		}
		else
		{
			shooter.myAngle1 = locGetFloat(at);
			shooter.myAngle2 = locGetFloat(at + 4);
			// Any non-zero byte becomes 1, the only set value the compact entry can hold.
			shooter.myFlag = at[8] != 0 ? 1 : 0;
			shooter.myState = s8(at[9]);
		}
	}
	return true;
}

void PLP_UnitFrame::EncodeLookAngles(u8 (&aBuffer)[LOOK_ANGLES_SIZE]) const
{
	for (u32 index = 0; index < 3; ++index)
		locPutFloat(aBuffer + 4 * index, myLookAngles[index]);
}

bool PLP_UnitFrame::DecodeLookAngles(const u8* someBytes, u32 aSize)
{
	if (!someBytes || aSize != LOOK_ANGLES_SIZE)
		return false;
	// Read into a local array first, so that a bad third angle does not leave two new ones in the
	// frame.
	f32 angles[3];
	for (u32 index = 0; index < 3; ++index)
	{
		angles[index] = locGetFloat(someBytes + 4 * index);
		if (!std::isfinite(angles[index]))
			return false;
	}
	std::memcpy(myLookAngles, angles, sizeof(angles));
	return true;
}

// A heading just below zero lands on the last step of the turn: -0.0245 becomes step 255, about
// 6.26.
void PLP_UnitFrame::SetLevelLookAngles()
{
	// The heading as the interface hands it over: the nearest of its 256
	// steps of a turn.
	myLookAngles[0] = f32(locByteFromAngle(myHeading)) * locByteAngle;
	myLookAngles[1] = 0.0f;
	myLookAngles[2] = 0.0f;
}

PLP_UnitFrame PLP_UnitFrame::FromEvent(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags,
	u16 aTargetUnit, f32 aLookHeading, f32 aLookPitch, f32 aRoll)
{
	PLP_UnitFrame frame;
	frame.myUnit = aUnit;
	frame.myPosition[0] = aX;
	frame.myPosition[1] = aY;
	frame.myPosition[2] = aZ;
	frame.myHeading = f32(aPackedHeading) * locByteAngle;
	frame.myAngles[0] = f32(aPackedSpeed) * locByteAngle;
	frame.myAngles[1] = f32(aStateFlags) * locByteAngle;
	// The unit number is laid out on the steps of PackAngle: target 300 becomes -3.94, which packs
	// to the word 300. The whole 16-bit range fits. The shooter count is not filled in here.
	frame.myAngles[2] = (f32(aTargetUnit) - 20000.0f) * 0.0002f;
	frame.myLookAngles[0] = aLookHeading;
	frame.myLookAngles[1] = aLookPitch;
	frame.myLookAngles[2] = aRoll;
	return frame;
}

u8 PLP_UnitFrame::ShootersFromAims(const PLCO_AimRecord* someAims, u32 aCount, PLP_UnitFrameShooter* someShooters)
{
	for (u32 i = 0; i < aCount; ++i)
	{
		someShooters[i].myAngle1 = someAims[i].myHeading;
		someShooters[i].myAngle2 = someAims[i].myPitch;
		someShooters[i].myFlag = someAims[i].myHasTargetFlag ? 1 : 0;
		// Slots are 0 to 16; a larger byte does not fit the state and is kept
		// as "no target owner".
		const u8 slot = someAims[i].myTargetPlayerIndex;
		someShooters[i].myState = s8(slot <= 126 ? slot : u8(PLCO_AimRecord::NO_TARGET_SLOT));
	}
	// someShooters must have room for aCount entries, and the count must fit a byte to be returned
	// whole.
	return u8(aCount);
}

void PLP_UnitFrame::AimsFromShooters(const PLP_UnitFrameShooter* someShooters, u32 aCount, PLCO_AimRecord* someAims)
{
	for (u32 i = 0; i < aCount; ++i)
	{
		someAims[i].myHeading = someShooters[i].myAngle1;
		someAims[i].myPitch = someShooters[i].myAngle2;
		someAims[i].myHasTargetFlag = someShooters[i].myFlag ? 1 : 0;
		// Every negative state becomes NO_TARGET_SLOT, not just -1.
		someAims[i].myTargetPlayerIndex = someShooters[i].myState >= 0 ? u8(someShooters[i].myState) : u8(PLCO_AimRecord::NO_TARGET_SLOT);
	}
}

void PLP_UnitFrame::ToEvent(u8& aPackedHeading, u8& aPackedSpeed, u8& aStateFlags, u16& aTargetUnit) const
{
	// The compact form shifts an angle by about 0.0002 at most, far less than half of a 1/256 turn
	// (0.012), so these three bytes come back unchanged.
	aPackedHeading = locByteFromAngle(myHeading);
	aPackedSpeed = locByteFromAngle(myAngles[0]);
	aStateFlags = locByteFromAngle(myAngles[1]);
	// The full encoding gives t back exactly, the compact one t - 0.5: a
	// quarter between them rounds both to t.
	const f32 target = std::round(myAngles[2] * 5000.0f + 20000.25f);
	// Anything outside 16 bits, NaN included, fails the test and gives 0xFFFF instead of an
	// undefined cast.
	aTargetUnit = target >= 0.0f && target <= 65535.0f ? u16(target) : u16(0xFFFF);
}
