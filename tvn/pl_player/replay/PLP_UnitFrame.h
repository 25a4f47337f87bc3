// PLP_UnitFrame: one unit's frame as a replay stores it, and its three
// encodings. All little-endian.
//
// Full, chunk "UnitFrameData":
//   offset  size  field
//   0       4     position x (float)
//   4       4     position y (float)
//   8       4     position z (float)
//   12      4     heading (float, radians)
//   16      12    angle 1, angle 2, angle 3 (floats, radians)
//   28      2     unit id (u16)
//   30      1     shooter count (u8)
//   31      10/n  full entries: angle 1 (float), angle 2 (float), flag
//                 (u8, 0 or 1), state (s8)
// Compact, chunk "UnitFrameDataCompact": eight u16 words
//   word 0  bits 0-11 unit id, bits 12-14 shooter count, bit 15 set when
//           the entries are compact
//   1-3     position x, y, z: trunc(v * 42 + 0.5); read (w - 0.5) * 0.023809524
//   4-7     heading, angles 1-3: trunc(v * 5000 + 20000.5);
//           read (w - 20000.5) * 0.0002
//   then    full entries (10 bytes each) or compact entries (5 bytes each):
//           u8 flag in bit 7 and (state + 1) in bits 0-6, then both angles
//           as u16 words packed like the heading
// A record takes at most 1024 bytes: up to 99 full entries.
//
// Look angles, chunk "UnitFrameAngles" beside the record in the same event:
//   offset  size  field
//   0       4     look heading (float, radians)
//   4       4     look pitch (float, radians)
//   8       4     roll (float, radians)
// Replays recorded before frames carried the look angles lack the chunk:
// their frames read as looking along the heading, level (pitch and roll 0).
// Older readers skip the chunk, so the replay version stays.
//
// The game-event interface hands a unit frame over as the unit id, the
// position, three packed bytes (heading, speed, state flags) and the target
// unit. They travel in the record's angles: each packed byte b as the angle
// b * 2 pi / 256 (so it survives the compact encoding and is read back by
// rounding), the target unit t as angle 3 = (t - 20000) * 0.0002, whose
// compact word is t itself. The interface's look heading, look pitch and roll
// travel in the look angles chunk. The interface's aim records travel in the
// shooter entries: angle 1 the heading, angle 2 the pitch, the flag the
// has-target flag and the state the target owner's slot.
//
// Plain values; any thread.
#pragma once

#include "QC_Types.h"

struct PLCO_AimRecord;

struct PLP_UnitFrameShooter
{
	f32 myAngle1 = 0.0f;
	f32 myAngle2 = 0.0f;
	u8 myFlag = 0;
	s8 myState = 0;
};

class PLP_UnitFrame
{
public:
	enum : u32
	{
		MAX_RECORD_SIZE = 1024,
		FULL_HEADER_SIZE = 31,
		COMPACT_HEADER_SIZE = 16,
		FULL_ENTRY_SIZE = 10,
		COMPACT_ENTRY_SIZE = 5,
		// (1024 - 31) / 10.
		MAX_SHOOTERS = 99,
		// The most shooters a compact header can count.
		MAX_COMPACT_SHOOTERS = 7,
		NUM_UNITS = 512,
		LOOK_ANGLES_SIZE = 12,
	};

	u16 myUnit = 0;
	f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myHeading = 0.0f;
	f32 myAngles[3] = { 0.0f, 0.0f, 0.0f };
	// Look heading, look pitch and roll (radians).
	f32 myLookAngles[3] = { 0.0f, 0.0f, 0.0f };
	u8 myShooterCount = 0;

	// Writes the record into aBuffer with the encoding the format prefers:
	// the compact header when the unit id is not above 512, the count not
	// above 7 and every value unpacks close enough; compact entries when all
	// of them pack. aCompactChunkFlag tells which chunk name to use. Returns
	// the bytes written (0 when the count is above MAX_SHOOTERS).
	u32 Encode(const PLP_UnitFrameShooter* someShooters, u8 (&aBuffer)[MAX_RECORD_SIZE], bool& aCompactChunkFlag) const;
	// Reads a record of aSize bytes. The shooter count must fit aRoom
	// entries of the caller's array and the bytes of the record, and the
	// unit id must be below 512; false otherwise (nothing is trusted).
	[[nodiscard]] bool Decode(const u8* someBytes, u32 aSize, bool aCompactChunkFlag, PLP_UnitFrameShooter* someShooters,
		u32 aRoom);

	// The look angles chunk of the record (LOOK_ANGLES_SIZE bytes), and
	// back: false for another size or an angle that is not a finite number
	// (nothing is taken).
	void EncodeLookAngles(u8 (&aBuffer)[LOOK_ANGLES_SIZE]) const;
	[[nodiscard]] bool DecodeLookAngles(const u8* someBytes, u32 aSize);
	// A record read without the look angles chunk: looking along the
	// heading, level.
	void SetLevelLookAngles();

	// The interface's unit frame, and back.
	static PLP_UnitFrame FromEvent(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags,
		u16 aTargetUnit, f32 aLookHeading = 0.0f, f32 aLookPitch = 0.0f, f32 aRoll = 0.0f);
	void ToEvent(u8& aPackedHeading, u8& aPackedSpeed, u8& aStateFlags, u16& aTargetUnit) const;
	// The interface's aim records as shooter entries (aCount of them; the
	// count is returned), and back.
	static u8 ShootersFromAims(const PLCO_AimRecord* someAims, u32 aCount, PLP_UnitFrameShooter* someShooters);
	static void AimsFromShooters(const PLP_UnitFrameShooter* someShooters, u32 aCount, PLCO_AimRecord* someAims);

	// The packing of the compact encoding; false when the value lies outside
	// the 16-bit word.
	static bool PackPosition(f32 aValue, u16& aWord);
	static f32 UnpackPosition(u16 aWord);
	static bool PackAngle(f32 aValue, u16& aWord);
	static f32 UnpackAngle(u16 aWord);
};
