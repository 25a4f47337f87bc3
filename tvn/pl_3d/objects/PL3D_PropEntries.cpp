/*
 * Turns a model's part entries into records and supplies the row-vector math and instance creation
 * for placing parts. Parsing takes the role from the entry's name, then lets small readers consume
 * the text from left to right through one shared cursor, so their order must match the field
 * order. The rotation helpers all treat a vector as a row multiplied from the left, and the placed
 * instance's matrix follows the same layout, with the position in its last row.
 */
#include "PL3D_PropEntries.h"

#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	bool locStartsWith(const char* aText, const char* aPrefix)
	{
		return std::strncmp(aText, aPrefix, std::strlen(aPrefix)) == 0;
	}

	// Reads the nine numbers; fewer than six (offset and angles) fail, the
	// scale may be left out.
	bool locNumbers(const char* aText, PL3D_PartEntry& anEntry)
	{
		f32 n[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
		const int read =
			std::sscanf(aText, "%f;%f;%f;%f;%f;%f;%f;%f;%f", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7], &n[8]);
		// An empty text makes sscanf return a negative count, which fails here too.
		if (read < 6)
			return false;
		// The scale counts only when complete: with seven or eight numbers the partial scale is
		// dropped for (1, 1, 1).
		if (read < 9)
			n[6] = n[7] = n[8] = 1.0f;
		std::memcpy(anEntry.myOffset, n, sizeof(anEntry.myOffset));
		std::memcpy(anEntry.myAngles, n + 3, sizeof(anEntry.myAngles));
		std::memcpy(anEntry.myScale, n + 6, sizeof(anEntry.myScale));
		return true;
	}

	// Reads aCount ";"-ended text fields of up to 255 characters into
	// aFields and moves aText past them; false when one is missing.
	bool locFields(const char*& aText, std::string* aFields[], s32 aCount)
	{
		for (s32 i = 0; i < aCount; ++i)
		{
			char field[256];
			int used = 0;
			// %n is stored only after the ";" has matched, so used stays 0 when the separator is
			// missing or the field is longer than 255 characters. An empty field fails as well,
			// since %[ needs at least one character.
			if (std::sscanf(aText, "%255[^;];%n", field, &used) < 1 || used == 0)
				return false;
			*aFields[i] = field;
			aText += used;
		}
		return true;
	}

	// Skips one "%*d;".
	bool locSkipNumber(const char*& aText)
	{
		int used = 0;
		// A suppressed conversion is not counted, so success returns 0 and only used tells it from
		// a mismatch.
		if (std::sscanf(aText, "%*d;%n", &used) < 0 || used == 0)
			return false;
		aText += used;
		return true;
	}

	// Peeks at the type without moving the cursor, which is why Parse skips the number afterwards.
	bool locLeadingType(const char* aText, s32& aTypeOut)
	{
		int type = -1;
		if (std::sscanf(aText, "%d;", &type) != 1)
			return false;
		aTypeOut = type;
		return true;
	}
}

PL3D_PartEntry::Role PL3D_PartEntry::GetRole(const char* aName)
{
	if (!aName)
		return ROLE_NONE;
	// Must be tested before "WreckFx", which is a prefix of it and would claim these entries.
	if (locStartsWith(aName, "WreckFxV2"))
		return ROLE_WRECK_V2;
	if (locStartsWith(aName, "WreckFx"))
		return ROLE_WRECK;
	if (locStartsWith(aName, "Positions"))
		return ROLE_POSITION;
	if (locStartsWith(aName, "Slots"))
		return ROLE_SLOT;
	return ROLE_NONE;
}

bool PL3D_PartEntry::Parse(const char* aName, const u8* aText, u32 aSize, PL3D_PartEntry& anEntryOut)
{
	// Clears what an earlier parse left. After a failure the entry may be partly filled, so its
	// fields count only when true comes back.
	anEntryOut = PL3D_PartEntry();
	anEntryOut.myRole = GetRole(aName);
	if (anEntryOut.myRole == ROLE_NONE || (!aText && aSize > 0))
		return false;
	// A terminated copy, bounded by the entry's size.
	std::string copy(reinterpret_cast<const char*>(aText), aSize);
	// Cuts the copy at the first zero byte inside the entry, if there is one.
	copy.resize(std::strlen(copy.c_str()));
	const char* text = copy.c_str();
	// In text order; a count of three stops before the bone, which then stays empty.
	std::string* names[] = {&anEntryOut.myLabel, &anEntryOut.myGroup, &anEntryOut.myMember, &anEntryOut.myBone};
	switch (anEntryOut.myRole)
	{
	case ROLE_WRECK:
		return locFields(text, names, 3) && locNumbers(text, anEntryOut);
	case ROLE_POSITION:
		return locNumbers(text, anEntryOut);
	case ROLE_WRECK_V2:
	case ROLE_SLOT:
	{
		anEntryOut.myType = -1;
		if (!locLeadingType(text, anEntryOut.myType))
			return false;
		// Only a versioned wreck part has the bone field, so a slot of type 1 gets 0 here and
		// returns with just its role and type set.
		const s32 textFields = anEntryOut.myType == 0 ? 3 : (anEntryOut.myType == 1 && anEntryOut.myRole == ROLE_WRECK_V2 ? 4 : 0);
		if (textFields == 0)
			return true; // another type reads nothing
		return locSkipNumber(text) && locFields(text, names, textFields) && locNumbers(text, anEntryOut);
	}
	default:
		return false;
	}
}

// For row vectors this applies bank first, then pitch, then heading. Zero angles give the
// identity; a heading of a quarter turn takes (0, 0, 1) to (1, 0, 0).
void PL3D_HPBRotation(f32 aHeading, f32 aPitch, f32 aBank, f32 aRowsOut[3][3])
{
	const f32 sh = std::sin(aHeading), ch = std::cos(aHeading);
	const f32 sp = std::sin(aPitch), cp = std::cos(aPitch);
	const f32 sb = std::sin(aBank), cb = std::cos(aBank);
	aRowsOut[0][0] = sb * sh * sp + ch * cb;
	aRowsOut[0][1] = sb * cp;
	aRowsOut[0][2] = ch * sb * sp - sh * cb;
	aRowsOut[1][0] = sh * cb * sp - ch * sb;
	aRowsOut[1][1] = cb * cp;
	aRowsOut[1][2] = ch * cb * sp + sb * sh;
	aRowsOut[2][0] = sh * cp;
	aRowsOut[2][1] = -sp;
	aRowsOut[2][2] = ch * cp;
}

void PL3D_CombineRotations(const f32 aFirst[3][3], const f32 aSecond[3][3], f32 aRowsOut[3][3])
{
	// Built in a local array so that the output may be one of the inputs.
	f32 result[3][3];
	for (s32 i = 0; i < 3; ++i)
		for (s32 j = 0; j < 3; ++j)
			result[i][j] = aFirst[i][0] * aSecond[0][j] + aFirst[i][1] * aSecond[1][j] + aFirst[i][2] * aSecond[2][j];
	std::memcpy(aRowsOut, result, sizeof(result));
}

void PL3D_RotateOffset(const f32 anOffset[3], const f32 aRows[3][3], f32 anOut[3])
{
	f32 result[3];
	for (s32 j = 0; j < 3; ++j)
		result[j] = anOffset[0] * aRows[0][j] + anOffset[1] * aRows[1][j] + anOffset[2] * aRows[2][j];
	std::memcpy(anOut, result, sizeof(result));
}

s32 PL3D_DamageStateOf(const char* aName)
{
	if (!aName)
		return 5;
	static const char* const names[] = {"STND", "HUR0", "HUR1", "HUR2", "HUR3"};
	for (s32 state = 0; state < 5; ++state)
	{
		// Only four characters count, so "HUR1_x" gives 2, while a shorter name such as "HUR"
		// matches nothing.
		if (std::strncmp(aName, names[state], 4) == 0)
			return state;
	}
	return 5;
}

// Copies the rows as given, so any scale must already be in them. The caller receives the new
// instance as a raw pointer.
QR_MainObject* PL3D_PlaceInstance(QR_TemplateObject* aTemplate, const f32 aRows[3][3], const f32 aPosition[3])
{
	QR_MainObject* model = new QR_MainObject();
	for (s32 r = 0; r < 3; ++r)
	{
		for (s32 c = 0; c < 3; ++c)
			model->myMatrix.m[r][c] = aRows[r][c];
		model->myMatrix.m[r][3] = 0.0f;
		model->myMatrix.m[3][r] = aPosition[r];
	}
	model->myMatrix.m[3][3] = 1.0f;
	// Both matrices start equal, so the new instance shows no movement from an earlier place.
	model->myPrevMatrix = model->myMatrix;
	if (!model->SetTemplate(aTemplate))
	{
		delete model;
		return nullptr;
	}
	return model;
}
