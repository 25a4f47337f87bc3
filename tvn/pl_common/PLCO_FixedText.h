// Bounded copy into a fixed text field of a record (char or char16_t array):
// the copy cuts at N - 1 characters and always leaves the field terminated; a
// null source gives an empty field. The fields become the engine's
// fixed-capacity strings once those exist; this is their assignment meanwhile.
#pragma once

#include <cstddef>

template <typename C, std::size_t N>
void PLCO_AssignFixedText(C (&aField)[N], const C* aSource)
{
	static_assert(N > 0, "a text field holds at least its terminator");
	std::size_t length = 0;
	if (aSource)
	{
		while (length < N - 1 && aSource[length] != 0)
		{
			aField[length] = aSource[length];
			++length;
		}
	}
	aField[length] = 0;
}
