// PLCO_EnumTable<N>: an enumeration that game data writes as text. The text is
// matched through its name hash (QC_HashString), so the match is exact and
// case-sensitive; each table states the value of a text that matches none.
// The hashes are computed once, when the table is built; build tables as
// function statics so that this happens on first use.
//
// The names are string literals (they are not copied). Immutable after
// construction: any thread may look up.
#pragma once

#include "QC_Hash.h"
#include "QC_Types.h"

struct PLCO_EnumName
{
	const char* myName;
	s32 myValue;
};

template <u32 N>
class PLCO_EnumTable
{
public:
	explicit PLCO_EnumTable(const PLCO_EnumName (&aNames)[N])
	{
		for (u32 i = 0; i < N; ++i)
		{
			myHashes[i] = QC_HashString(aNames[i].myName);
			myValues[i] = aNames[i].myValue;
		}
	}

	// The value of aText; false (aValueOut untouched) for a null text or a
	// text that matches no name.
	[[nodiscard]] bool Find(const char* aText, s32& aValueOut) const
	{
		if (!aText)
			return false;
		const u32 hash = QC_HashString(aText);
		for (u32 i = 0; i < N; ++i)
		{
			if (myHashes[i] == hash)
			{
				aValueOut = myValues[i];
				return true;
			}
		}
		return false;
	}
	// The value of aText, or aNoMatchValue.
	s32 Parse(const char* aText, s32 aNoMatchValue) const
	{
		s32 value = aNoMatchValue;
		return Find(aText, value) ? value : aNoMatchValue;
	}

private:
	u32 myHashes[N];
	s32 myValues[N];
};
