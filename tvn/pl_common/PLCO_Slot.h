// A building's slots, grouped by side ("Z+", "X-", "Z-", "X+"), with its size
// and marker height, for each of the four orientations (0, 90, 180 and 270
// degrees) in which a building can be placed. Read from a slot file, a
// LightWave scene whose nulls are named after the side they serve, plus "MIN"
// and "MAX" (the bounds) and "MARKER" (the marker height).
//
// Create returns a new set owned by the caller (PLCO_SlotManager), or null
// with an error line when the file cannot be read or is inconsistent. Read
// only after creation; any thread may read.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_Slot
{
public:
	enum Side : s32
	{
		SIDE_Z_PLUS = 0,
		SIDE_X_MINUS = 1,
		SIDE_Z_MINUS = 2,
		SIDE_X_PLUS = 3,
		NUM_SIDES = 4,
	};
	static constexpr s32 ourNumOrientations = 4;

	class RotatedRep
	{
	public:
		RotatedRep();

		// Reads orientation 0 from the file. False, with an error line, when
		// it cannot be opened, a null lacks its position, the sides with
		// slots differ in count, no side has slots or the bounds are empty.
		[[nodiscard]] bool Init(const char* aFileName);
		// This representation becomes aPrevious turned by a quarter turn
		// (-90 degrees about the vertical axis). False when out of memory.
		[[nodiscard]] bool RotateFrom(const RotatedRep& aPrevious);

		QC_GrowingArray<QC_Vector3f> mySides[NUM_SIDES];
		s32 mySlotsPerSide;
		float mySizeX;
		float mySizeY;
		float mySizeZ;
		float myMarkerHeight;
	};

	[[nodiscard]] static PLCO_Slot* Create(const char* aFileName);

	// Orientation 0 to 3; null outside.
	const RotatedRep* GetRep(s32 anOrientation) const;
	const char* GetFileName() const { return myFileName.GetText(); }

private:
	PLCO_Slot() = default;

	RotatedRep myReps[ourNumOrientations];
	QC_Str<char> myFileName;
};
