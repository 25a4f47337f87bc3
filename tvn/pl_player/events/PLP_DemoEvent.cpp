/*
 * Collects the values of one event in call order: each writer takes the next entry from PrivNext,
 * sets its kind and the members that kind uses, and returns the event so that calls can be
 * chained.
 */
#include "PLP_DemoEvent.h"

PLP_DemoEvent::Value* PLP_DemoEvent::PrivNext()
{
	// Counted before the limit is tested: a 17th value gets index 16 and is dropped, yet the count
	// becomes 17, which shows the loss.
	const u32 index = myFieldCount++;
	if (index >= MAX_FIELDS)
		return nullptr;
	myFields[index] = { KIND_INT, 0, { 0.0f, 0.0f, 0.0f }, nullptr, 0 };
	return &myFields[index];
}

PLP_DemoEvent& PLP_DemoEvent::PrivInt(s64 aValue)
{
	if (Value* value = PrivNext())
	{
		value->myKind = KIND_INT;
		value->myInt = aValue;
	}
	return *this;
}

PLP_DemoEvent& PLP_DemoEvent::Add(f32 aValue)
{
	if (Value* value = PrivNext())
	{
		value->myKind = KIND_FLOAT;
		value->myFloats[0] = aValue;
	}
	return *this;
}

PLP_DemoEvent& PLP_DemoEvent::Add(const char* aText)
{
	if (Value* value = PrivNext())
	{
		value->myKind = KIND_TEXT;
		value->myData = aText;
	}
	return *this;
}

PLP_DemoEvent& PLP_DemoEvent::Add(const char16_t* aText)
{
	if (Value* value = PrivNext())
	{
		value->myKind = KIND_WIDE_TEXT;
		value->myData = aText;
	}
	return *this;
}

PLP_DemoEvent& PLP_DemoEvent::Add(const PLCO_BitArray& aBits)
{
	if (Value* value = PrivNext())
	{
		value->myKind = KIND_BIT_ARRAY;
		value->myData = &aBits;
	}
	return *this;
}

PLP_DemoEvent& PLP_DemoEvent::Position(f32 aX, f32 aY, f32 aZ)
{
	if (Value* value = PrivNext())
	{
		value->myKind = KIND_POSITION;
		value->myFloats[0] = aX;
		value->myFloats[1] = aY;
		value->myFloats[2] = aZ;
	}
	return *this;
}

PLP_DemoEvent& PLP_DemoEvent::PrivList(Kind aKind, u32 aCount, const void* someValues)
{
	if (Value* value = PrivNext())
	{
		value->myKind = aKind;
		// A null list is stored as empty, whatever count came with it.
		value->myCount = someValues ? aCount : 0;
		value->myData = someValues;
	}
	return *this;
}
