// One game event as the player view hands it to the replay recorder before
// it acts on it: the slot of the event's operation in the game-event
// interface, which names the event and its fields (PLP_EventTable), and the
// field values in the order of the table's field names.
//
// Values are kept as the operation received them: integers widened, floats,
// positions (three floats; two for a map point, whose y is 0), texts and
// lists by pointer. Pointers are the caller's, valid only for the call that
// hands the event over: a recorder copies what it keeps. A player record is
// handed over as its slot (0 to 15, else 255).
//
// Built on the stack of one event operation; main thread only.
#pragma once

#include "QC_Types.h"

struct PLCO_AimRecord;
class PLCO_BitArray;

class PLP_DemoEvent
{
public:
	enum : u32
	{
		// The most fields an event of the table has.
		MAX_FIELDS = 16,
	};
	enum Kind : u8
	{
		KIND_INT,
		KIND_FLOAT,
		KIND_POSITION,
		KIND_TEXT,
		KIND_WIDE_TEXT,
		KIND_U16_LIST,
		KIND_U32_LIST,
		KIND_F32_LIST,
		KIND_BIT_ARRAY,
		// A unit frame's aim records (PLCO_AimRecord).
		KIND_AIM_LIST,
	};
	// Each field's value is cleared when the field is added: an event is
	// built for every game event the view receives, so the values past the
	// fields stay untouched.
	struct Value
	{
		Kind myKind;
		s64 myInt;
		f32 myFloats[3];
		const void* myData;
		u32 myCount;
	};

	explicit PLP_DemoEvent(u32 anOperation) : myOperation(anOperation) {}

	// Field writers, in the order of the table's field names. A value past
	// MAX_FIELDS is counted (GetFieldCount) but not kept.
	PLP_DemoEvent& Add(bool aValue) { return PrivInt(aValue ? 1 : 0); }
	PLP_DemoEvent& Add(u8 aValue) { return PrivInt(aValue); }
	PLP_DemoEvent& Add(s8 aValue) { return PrivInt(aValue); }
	PLP_DemoEvent& Add(u16 aValue) { return PrivInt(aValue); }
	PLP_DemoEvent& Add(s16 aValue) { return PrivInt(aValue); }
	PLP_DemoEvent& Add(u32 aValue) { return PrivInt(aValue); }
	PLP_DemoEvent& Add(s32 aValue) { return PrivInt(aValue); }
	PLP_DemoEvent& Add(f32 aValue);
	PLP_DemoEvent& Add(const char* aText);
	PLP_DemoEvent& Add(const char16_t* aText);
	PLP_DemoEvent& Add(const PLCO_BitArray& aBits);
	PLP_DemoEvent& Position(f32 aX, f32 aY, f32 aZ);
	// A map point (x, z).
	PLP_DemoEvent& Position(f32 aX, f32 aZ) { return Position(aX, 0.0f, aZ); }
	PLP_DemoEvent& List(u32 aCount, const u16* someValues) { return PrivList(KIND_U16_LIST, aCount, someValues); }
	PLP_DemoEvent& List(u32 aCount, const u32* someValues) { return PrivList(KIND_U32_LIST, aCount, someValues); }
	PLP_DemoEvent& List(u32 aCount, const f32* someValues) { return PrivList(KIND_F32_LIST, aCount, someValues); }
	PLP_DemoEvent& List(u32 aCount, const PLCO_AimRecord* someRecords) { return PrivList(KIND_AIM_LIST, aCount, someRecords); }

	u32 GetOperation() const { return myOperation; }
	u32 GetFieldCount() const { return myFieldCount; }
	// Null past the fields kept.
	const Value* GetField(u32 anIndex) const { return anIndex < myFieldCount && anIndex < MAX_FIELDS ? &myFields[anIndex] : nullptr; }

private:
	PLP_DemoEvent& PrivInt(s64 aValue);
	PLP_DemoEvent& PrivList(Kind aKind, u32 aCount, const void* someValues);
	Value* PrivNext();

	u32 myOperation;
	u32 myFieldCount = 0;
	Value myFields[MAX_FIELDS];
};
