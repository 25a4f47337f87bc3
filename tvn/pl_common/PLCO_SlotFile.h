// The places on a unit or container model where units stand or enter: its
// slots (seats, firing positions) and its doors, read from the slot file the
// type names, a LightWave scene in which each place is a null object.
//
// A null named "Door" (any case) is a door; every other null is a slot. A
// slot null may be followed by a "SlotRepIndex <n>" line and two text lines
// (their text after the first word), for the slot's users.
//
// Load returns a new slot file owned by the caller (the unit or container),
// or null, with an error line, when the file cannot be opened or is malformed.
// One thread at a time.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class ParseTool;

class PLCO_SlotFile
{
public:
	struct Slot
	{
		QC_Vector3f myPosition;
		QC_Vector3f myRotation; // heading, pitch, bank as in the scene
		s32 myRepIndex = -1;    // -1 when the slot gives none
		QC_Str<char> myText1;
		QC_Str<char> myText2;
	};

	[[nodiscard]] static PLCO_SlotFile* Load(const char* aFileName);

	const QC_GrowingArray<Slot>& GetSlots() const { return mySlots; }
	const QC_GrowingArray<Slot>& GetDoors() const { return myDoors; }

private:
	PLCO_SlotFile();
	bool PrivLoad(const char* aFileName);
	static bool PrivReadText(ParseTool& aTool, QC_Str<char>& aTextOut);

	QC_GrowingArray<Slot> mySlots;
	QC_GrowingArray<Slot> myDoors;
};
