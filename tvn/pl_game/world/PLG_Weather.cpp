/*
 * Holds the weather's name and range factors. The neutral values are set before LoadMembers, so
 * they stand unless a load replaces them.
 */
#include "PLG_Weather.h"

PLG_Weather::PLG_Weather()
	: myViewRangeFactor(1.0f)
	, myWeaponRangeFactor(1.0f)
{
	AddMemoryMember("myViewRangeFactor", &myViewRangeFactor);
	AddMemoryMember("myWeaponRangeFactor", &myWeaponRangeFactor);
	AddStringMember("myCurrentWeather", &myCurrentWeather);
	(void)LoadMembers();
}

void PLG_Weather::SetViewRangeFactor(f32 aFactor, const char* aName)
{
	myViewRangeFactor = aFactor;
	myCurrentWeather = aName ? aName : "";
}

void PLG_Weather::SetWeaponRangeFactor(f32 aFactor, const char* aName)
{
	myWeaponRangeFactor = aFactor;
	// Both setters write the same name, so the later call decides it.
	myCurrentWeather = aName ? aName : "";
}
