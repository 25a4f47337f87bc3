// The match's current weather: its name and the two factors it puts on
// ranges. Seers multiply their unit's view range by the view-range factor;
// shooters scale their preferred range and their automatic target search
// radii by the weapon-range factor (the minimum and maximum firing ranges
// are not scaled). Both factors are 1 and the name empty until a weather is
// set (PLG_Game::SetWeather).
//
// The game owns the one record of a match; seers and shooters keep a pointer
// to it from their unit's infest step. Persistent type "PLG_Weather" with
// the members "myViewRangeFactor", "myWeaponRangeFactor" and
// "myCurrentWeather", so a loaded match keeps its weather. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Str.h"
#include "QC_Types.h"

class PLG_Weather : public PLCO_Persistent<PLG_Weather>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Weather";

	PLG_Weather();
	PLG_Weather(const PLG_Weather&) = delete;
	PLG_Weather& operator=(const PLG_Weather&) = delete;

	// Store the factor and the weather's name.
	void SetViewRangeFactor(f32 aFactor, const char* aName);
	void SetWeaponRangeFactor(f32 aFactor, const char* aName);

	f32 GetViewRangeFactor() const { return myViewRangeFactor; }
	f32 GetWeaponRangeFactor() const { return myWeaponRangeFactor; }
	const char* GetCurrentWeather() const { return myCurrentWeather.GetText(); }

private:
	f32 myViewRangeFactor;
	f32 myWeaponRangeFactor;
	QC_Str<char> myCurrentWeather;
};
