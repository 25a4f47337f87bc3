// The named text entries of a prop's model template that describe its parts:
// wreck parts ("WreckFxV2", "WreckFx"), add-on positions ("Positions") and
// slot parts ("Slots"), read with the rotation convention of the 3D world's
// props. The texts come from model files (outside data): every read is
// bounded by the entry's size and the field widths.
//
// Text formats (fields separated by ";"; angles in radians; a scale left
// out is (1, 1, 1)):
//   WreckFxV2   type 0: "0;label;group;member;9 numbers",
//               type 1: "1;label;group;member;bone;9 numbers"
//   WreckFx     "label;group;member;9 numbers"
//   Positions   "9 numbers" (the entry's name is the position's name)
//   Slots       type 0: "0;label;group;member;9 numbers"
// The 9 numbers: offset x, y, z, heading, pitch, bank, scale x, y, z.
// Pure functions; any thread.
#pragma once

#include "QC_Types.h"

#include <string>

struct PL3D_PartEntry
{
	enum Role : s32
	{
		ROLE_NONE = 0,
		ROLE_WRECK, // "WreckFx"
		ROLE_WRECK_V2, // "WreckFxV2"
		ROLE_POSITION, // "Positions"
		ROLE_SLOT, // "Slots"
	};

	Role myRole = ROLE_NONE;
	s32 myType = 0; // of a versioned wreck part or a slot; -1 unread
	std::string myLabel; // not used
	std::string myGroup;
	std::string myMember;
	std::string myBone; // a bound wreck part's bone
	f32 myOffset[3] = {0.0f, 0.0f, 0.0f};
	f32 myAngles[3] = {0.0f, 0.0f, 0.0f}; // heading, pitch, bank
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};

	// The role of an entry by the start of its name (case-sensitive).
	static Role GetRole(const char* aName);
	// Reads an entry's text (aSize bytes, no terminator needed) by its
	// role. False when the fields its role needs are missing (for a wreck
	// part or slot of an unknown type nothing is read and true comes back:
	// the table lookup then fails).
	[[nodiscard]] static bool Parse(const char* aName, const u8* aText, u32 aSize, PL3D_PartEntry& anEntryOut);
};

// R(h, p, b): the rotation rows of heading, pitch and bank (radians).
void PL3D_HPBRotation(f32 aHeading, f32 aPitch, f32 aBank, f32 aRowsOut[3][3]);
// A then B: the product of the row matrices.
void PL3D_CombineRotations(const f32 aFirst[3][3], const f32 aSecond[3][3], f32 aRowsOut[3][3]);
// An offset as a row times the rotation.
void PL3D_RotateOffset(const f32 anOffset[3], const f32 aRows[3][3], f32 anOut[3]);
// An instance of the template placed by the rotation rows and position;
// null when it cannot be bound (the template keeps its reference).
class QR_MainObject;
class QR_TemplateObject;
QR_MainObject* PL3D_PlaceInstance(QR_TemplateObject* aTemplate, const f32 aRows[3][3], const f32 aPosition[3]);
// "HUR3" 4, "HUR2" 3, "HUR1" 2, "HUR0" 1, "STND" 0, anything else (null
// too) 5, by the first four characters.
s32 PL3D_DamageStateOf(const char* aName);
