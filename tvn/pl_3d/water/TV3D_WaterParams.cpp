// The water's parameters: defaults, console variables and the map's data.
#include "TV3D_WaterParams.h"

#include "Ice.h"
#include "QR_Console.h"

#include <cstring>

namespace
{
	// A marker, not a distance: Read compares myMissing with it exactly, which works because both
	// sides are this same constant. Only the "myMeanReflectionDist" row carries it, and it is
	// never written to a field.
	constexpr f32 locNoValue = -1.0e30f; // "missing reads as 0"

	// One float parameter: its map member (null: console only), its console
	// variable and the value a missing member reads as.
	struct locEntry
	{
		// Null in the four wind direction rows, which Read therefore skips: no map data changes
		// them. A dotted name such as "myRefractShallowColor.myR" goes to the member lookup as it
		// stands.
		const char* myMember;
		const char* myConsole;
		// Points into the TV3D_WaterParams given to locEach, so a row is only good for that one
		// object.
		f32* myField;
		// Replaces the built-in default instead of keeping it: mySpecExponent starts at 313, but a
		// map whose water data lacks "mySpecExponent" sets it to 0.
		f32 myMissing;
		// Guards the six as a group. Once "myWaveHeight1" exists, each of the others falls under
		// the usual missing rule, so a map giving the height but no "myWaveLength2" sets that
		// length to 0, not 10.4.
		bool myWaveFlag; // read only when "myWaveHeight1" exists
	};

	// Register and Read both walk this one table, so a new parameter needs a single row to be both
	// a console variable and map data. The row passed to aVisit dies when locEach returns: a
	// visitor may keep the name literals and the field pointer, but not the row's address.
	template <typename Visit>
	void locEach(TV3D_WaterParams& p, Visit aVisit)
	{
		// Built anew on each call and not static, because the rows hold addresses inside p; a
		// static table would stay bound to the first object visited. Names are spelled out since
		// the pairs are not regular: "myRelDir2" lands in myRelDir[0] (layer 1 has myWaterAngle1
		// instead) and "myFresnelExponent" is "Water.FresnelExp". Each row writes a field of its
		// own, so their order does not matter.
		const locEntry entries[] = {
			{nullptr, "Water.WindDir1.x", &p.myWindDir1[0], 0.0f, false},
			{nullptr, "Water.WindDir1.z", &p.myWindDir1[1], 0.0f, false},
			{nullptr, "Water.WindDir2.x", &p.myWindDir2[0], 0.0f, false},
			{nullptr, "Water.WindDir2.z", &p.myWindDir2[1], 0.0f, false},
			{"myWaveHeight1", "Water.WaveHeight1", &p.myWaveHeight[0], 0.0f, true},
			{"myWaveHeight2", "Water.WaveHeight2", &p.myWaveHeight[1], 0.0f, true},
			{"myWaveLength1", "Water.WaveLength1", &p.myWaveLength[0], 0.0f, true},
			{"myWaveLength2", "Water.WaveLength2", &p.myWaveLength[1], 0.0f, true},
			{"myTravelSpeed1", "Water.TravelSpeed1", &p.myTravelSpeed[0], 0.0f, true},
			{"myTravelSpeed2", "Water.TravelSpeed2", &p.myTravelSpeed[1], 0.0f, true},
			{"myWaveReflection", "Water.WaveReflection", &p.myWaveReflection, 0.5f, false},
			{"myWaterAngle1", "Water.WaterAngle1", &p.myWaterAngle1, 0.0f, false},
			{"myRelDir2", "Water.WaterRelDir2", &p.myRelDir[0], 0.0f, false},
			{"myRelDir3", "Water.WaterRelDir3", &p.myRelDir[1], 0.0f, false},
			{"myRelDir4", "Water.WaterRelDir4", &p.myRelDir[2], 0.0f, false},
			{"myWaterScale1", "Water.WaterScale1", &p.myWaterScale[0], 0.0f, false},
			{"myWaterScale2", "Water.WaterScale2", &p.myWaterScale[1], 0.0f, false},
			{"myWaterScale3", "Water.WaterScale3", &p.myWaterScale[2], 0.0f, false},
			{"myWaterScale4", "Water.WaterScale4", &p.myWaterScale[3], 0.0f, false},
			{"myWaterSpeed1", "Water.WaterSpeed1", &p.myWaterSpeed[0], 0.0f, false},
			{"myWaterSpeed2", "Water.WaterSpeed2", &p.myWaterSpeed[1], 0.0f, false},
			{"myWaterSpeed3", "Water.WaterSpeed3", &p.myWaterSpeed[2], 0.0f, false},
			{"myWaterSpeed4", "Water.WaterSpeed4", &p.myWaterSpeed[3], 0.0f, false},
			{"myRippleScaler1", "Water.RippleScaler1", &p.myRippleScaler[0], 0.0f, false},
			{"myRippleScaler2", "Water.RippleScaler2", &p.myRippleScaler[1], 0.0f, false},
			{"myRippleScaler3", "Water.RippleScaler3", &p.myRippleScaler[2], 0.0f, false},
			{"myRippleScaler4", "Water.RippleScaler4", &p.myRippleScaler[3], 0.0f, false},
			{"myRippleSoftener", "Water.RippleSoftener", &p.myRippleSoftener, 0.0f, false},
			{"myRippleReflectionScale", "Water.RippleReflectionScale", &p.myRippleReflectionScale, 0.0f, false},
			{"myRefractShallowColor.myR", "Water.RefractShallowColor.r", &p.myRefractShallowColor[0], 0.0f, false},
			{"myRefractShallowColor.myG", "Water.RefractShallowColor.g", &p.myRefractShallowColor[1], 0.0f, false},
			{"myRefractShallowColor.myB", "Water.RefractShallowColor.b", &p.myRefractShallowColor[2], 0.0f, false},
			{"myRefractShallowColor.myA", "Water.RefractShallowColor.a", &p.myRefractShallowColor[3], 0.0f, false},
			{"myRefractDeepColor.myR", "Water.RefractDeepColor.r", &p.myRefractDeepColor[0], 0.0f, false},
			{"myRefractDeepColor.myG", "Water.RefractDeepColor.g", &p.myRefractDeepColor[1], 0.0f, false},
			{"myRefractDeepColor.myB", "Water.RefractDeepColor.b", &p.myRefractDeepColor[2], 0.0f, false},
			{"myRefractDeepColor.myA", "Water.RefractDeepColor.a", &p.myRefractDeepColor[3], 0.0f, false},
			{"myReflectedColorScale.myR", "Water.ReflectedColorScale.r", &p.myReflectedColorScale[0], 0.0f, false},
			{"myReflectedColorScale.myG", "Water.ReflectedColorScale.g", &p.myReflectedColorScale[1], 0.0f, false},
			{"myReflectedColorScale.myB", "Water.ReflectedColorScale.b", &p.myReflectedColorScale[2], 0.0f, false},
			{"myReflectedColorScaleAlpha", "Water.myReflectedColorScaleAlpha", &p.myReflectedColorScaleAlpha, 1.0f, false},
			{"myFresnelBase", "Water.FresnelBase", &p.myFresnelBase, 0.0f, false},
			{"myFresnelExponent", "Water.FresnelExp", &p.myFresnelExponent, 0.0f, false},
			{"myFresnelScale", "Water.FresnelScale", &p.myFresnelScale, 1.0f, false},
			{"myAlphaExponent", "Water.AlphaExponent", &p.myAlphaExponent, 10.0f, false},
			{"myAlphaBase", "Water.AlphaBase", &p.myAlphaBase, 0.0f, false},
			{"myReflectionStrength", "Water.ReflectionStrength", &p.myReflectionStrength, 0.5f, false},
			{"myMeanReflectionDist", "Water.MeanReflectionDist", &p.myMeanReflectionDist, locNoValue, false},
			{"mySpecExponent", "Water.SpecExponent", &p.mySpecExponent, 0.0f, false},
			{"mySunReflectionScale", "Water.SunReflectionScale", &p.mySunReflectionScale, 0.0f, false},
			{"myFoamDepthOffset", "Water.FoamDepthOffset", &p.myFoamDepthOffset, 0.0f, false},
			{"myFoamAlphaScale", "Water.FoamAlphaScale", &p.myFoamAlphaScale, 0.0f, false},
			{"myFoamScaleU1", "Water.FoamScaleU1", &p.myFoamScale[0], 0.0f, false},
			{"myFoamScaleV1", "Water.FoamScaleV1", &p.myFoamScale[1], 0.0f, false},
			{"myFoamScaleU2", "Water.FoamScaleU2", &p.myFoamScale[2], 0.0f, false},
			{"myFoamScaleV2", "Water.FoamScaleV2", &p.myFoamScale[3], 0.0f, false},
			{"myFoamSpeedU1", "Water.FoamSpeedU1", &p.myFoamSpeed[0], 0.0f, false},
			{"myFoamSpeedV1", "Water.FoamSpeedV1", &p.myFoamSpeed[1], 0.0f, false},
			{"myFoamSpeedU2", "Water.FoamSpeedU2", &p.myFoamSpeed[2], 0.0f, false},
			{"myFoamSpeedV2", "Water.FoamSpeedV2", &p.myFoamSpeed[3], 0.0f, false},
			{"myWaveFoamScale1", "Water.WaveFoamScale1", &p.myWaveFoamScale[0], 0.0f, false},
			{"myWaveFoamScale2", "Water.WaveFoamScale2", &p.myWaveFoamScale[1], 0.0f, false},
			{"myWaveFoamScale3", "Water.WaveFoamScale3", &p.myWaveFoamScale[2], 0.0f, false},
			{"myWaveFoamScale4", "Water.WaveFoamScale4", &p.myWaveFoamScale[3], 0.0f, false},
			{"myWaveFoamScrollingMaskRelDir1", "Water.WaveFoamScrollingMaskRelDir1", &p.myWaveFoamMaskRelDir[0], 0.0f, false},
			{"myWaveFoamScrollingMaskScale1", "Water.WaveFoamScrollingMaskScale1", &p.myWaveFoamMaskScale[0], 0.0f, false},
			{"myWaveFoamScrollingMaskSpeed1", "Water.WaveFoamScrollingMaskSpeed1", &p.myWaveFoamMaskSpeed[0], 0.0f, false},
			{"myWaveFoamScrollingMaskRelDir2", "Water.WaveFoamScrollingMaskRelDir2", &p.myWaveFoamMaskRelDir[1], 0.0f, false},
			{"myWaveFoamScrollingMaskScale2", "Water.WaveFoamScrollingMaskScale2", &p.myWaveFoamMaskScale[1], 0.0f, false},
			{"myWaveFoamScrollingMaskSpeed2", "Water.WaveFoamScrollingMaskSpeed2", &p.myWaveFoamMaskSpeed[1], 0.0f, false},
		};
		for (const locEntry& entry : entries)
			aVisit(entry);
	}

	// The low-end set: its override member, console variable, field, the
	// main value it copies and the value a missing member reads as.
	struct locLowEntry
	{
		const char* myMember;
		const char* myConsole;
		f32* myField;
		// Followed at the moment of the visit, so the copy takes whatever the main field holds
		// then. The main set must be final before Read walks this table.
		const f32* myMain;
		// Used only while the override is on, and then in place of the main value: with a main
		// water scale of 0.0494 and no "myLowWaterScale1", the low-end scale becomes 0. The
		// numbers match those of the main rows, so a change to one table probably belongs in both.
		f32 myMissing;
	};

	template <typename Visit>
	void locEachLow(TV3D_WaterParams& p, Visit aVisit)
	{
		// Covers ripple layers 1 and 2 only, so "myLowRelDir2" pairs with myRelDir[0]. As in
		// locEach, the rows point into p and cannot be static.
		const locLowEntry entries[] = {
			{"myLowWaterScale1", "WaterLow.WaterScale1", &p.myLowWaterScale[0], &p.myWaterScale[0], 0.0f},
			{"myLowWaterScale2", "WaterLow.WaterScale2", &p.myLowWaterScale[1], &p.myWaterScale[1], 0.0f},
			{"myLowWaterSpeed1", "WaterLow.WaterSpeed1", &p.myLowWaterSpeed[0], &p.myWaterSpeed[0], 0.0f},
			{"myLowWaterSpeed2", "WaterLow.WaterSpeed2", &p.myLowWaterSpeed[1], &p.myWaterSpeed[1], 0.0f},
			{"myLowWaterAngle1", "WaterLow.WaterAngle1", &p.myLowWaterAngle1, &p.myWaterAngle1, 0.0f},
			{"myLowRelDir2", "WaterLow.WaterRelDir2", &p.myLowRelDir2, &p.myRelDir[0], 0.0f},
			{"myLowFresnelBase", "WaterLow.FresnelBase", &p.myLowFresnelBase, &p.myFresnelBase, 0.0f},
			{"myLowFresnelExponent", "WaterLow.FresnelExp", &p.myLowFresnelExponent, &p.myFresnelExponent, 0.0f},
			{"myLowFresnelScale", "WaterLow.FresnelScale", &p.myLowFresnelScale, &p.myFresnelScale, 1.0f},
			{"myLowAlphaExponent", "WaterLow.AlphaExponent", &p.myLowAlphaExponent, &p.myAlphaExponent, 10.0f},
			{"myLowAlphaBase", "WaterLow.AlphaBase", &p.myLowAlphaBase, &p.myAlphaBase, 0.0f},
			{"myLowReflectionStrength", "WaterLow.ReflectionStrength", &p.myLowReflectionStrength, &p.myReflectionStrength, 0.5f},
			{"myLowRefractShallowColor.myR", "WaterLow.RefractShallowColor.r", &p.myLowRefractShallowColor[0], &p.myRefractShallowColor[0], 0.0f},
			{"myLowRefractShallowColor.myG", "WaterLow.RefractShallowColor.g", &p.myLowRefractShallowColor[1], &p.myRefractShallowColor[1], 0.0f},
			{"myLowRefractShallowColor.myB", "WaterLow.RefractShallowColor.b", &p.myLowRefractShallowColor[2], &p.myRefractShallowColor[2], 0.0f},
			{"myLowRefractShallowColor.myA", "WaterLow.RefractShallowColor.a", &p.myLowRefractShallowColor[3], &p.myRefractShallowColor[3], 0.0f},
			{"myLowRefractDeepColor.myR", "WaterLow.RefractDeepColor.r", &p.myLowRefractDeepColor[0], &p.myRefractDeepColor[0], 0.0f},
			{"myLowRefractDeepColor.myG", "WaterLow.RefractDeepColor.g", &p.myLowRefractDeepColor[1], &p.myRefractDeepColor[1], 0.0f},
			{"myLowRefractDeepColor.myB", "WaterLow.RefractDeepColor.b", &p.myLowRefractDeepColor[2], &p.myRefractDeepColor[2], 0.0f},
			{"myLowRefractDeepColor.myA", "WaterLow.RefractDeepColor.a", &p.myLowRefractDeepColor[3], &p.myRefractDeepColor[3], 0.0f},
			{"myLowReflectedColorScale.myR", "WaterLow.ReflectedColorScale.r", &p.myLowReflectedColorScale[0], &p.myReflectedColorScale[0], 0.0f},
			{"myLowReflectedColorScale.myG", "WaterLow.ReflectedColorScale.g", &p.myLowReflectedColorScale[1], &p.myReflectedColorScale[1], 0.0f},
			{"myLowReflectedColorScale.myB", "WaterLow.ReflectedColorScale.b", &p.myLowReflectedColorScale[2], &p.myReflectedColorScale[2], 0.0f},
			{"myLowReflectedColorScaleAlpha", "WaterLow.myReflectedColorScaleAlpha", &p.myLowReflectedColorScaleAlpha, &p.myReflectedColorScaleAlpha, 1.0f},
		};
		for (const locLowEntry& entry : entries)
			aVisit(entry);
	}

	// Looks up silently, because an absent member is an ordinary case here; callers test the
	// result for null.
	const Ice* locMember(const Ice* aData, const char* aName)
	{
		return Ice::GetMember(aData, aName, Ice::FAIL_SILENT);
	}

	// The member's text; null when missing.
	const char* locText(const Ice* aData, const char* aName)
	{
		// The lookup comes first so that "missing" is told apart from "present but empty": the
		// first gives null, the second is handed on for the caller to judge.
		return locMember(aData, aName) ? Ice::GetMemberValue(aData, aName, Ice::FAIL_SILENT) : nullptr;
	}

	// A name member: absent keeps aName; with anEmptyDefault an empty text
	// also keeps it (the member's own default).
	void locReadName(const Ice* aData, const char* aMember, std::string& aName, bool anEmptyDefaultFlag)
	{
		const char* text = locText(aData, aMember);
		// Without the flag an empty text is a real value and clears the name: an empty
		// "myWaterSurface_Foam" leaves myFoam empty instead of "effects/water/Water_Foam.tga".
		if (!text || (anEmptyDefaultFlag && !text[0]))
			return;
		// Copies the characters into the string, so the name does not depend on how long the map's
		// node lives.
		aName = text;
	}
}

// The console receives the addresses of this object's fields, not their values, so the object must
// stay in place for as long as the console may use them. SetDefaults and Read assign in place and
// leave those addresses valid.
void TV3D_WaterParams::Register(QR_Console& aConsole)
{
	locEach(*this, [&aConsole](const locEntry& anEntry) { aConsole.AddVariable(anEntry.myConsole, anEntry.myField); });
	locEachLow(*this, [&aConsole](const locLowEntry& anEntry) { aConsole.AddVariable(anEntry.myConsole, anEntry.myField); });
}

// The order of steps matters: names, main values, the alpha exponent's replacement, low-end
// copies, then the low-end normal map. Defaults are not restored here, so they must be set
// beforehand; otherwise the fields and names a map leaves alone would still hold the previous
// map's values.
void TV3D_WaterParams::Read(const Ice* aData, bool aHighEndFlag, TV3D_WaterNames& aNames)
{
	const char* normalAndHeight = locText(aData, "myWaterSurface_NormalAndHeight");
	// Returning here leaves everything as it was, low-end set included: those fields are then not
	// copied from the main ones but keep their own values.
	if (!aData || !normalAndHeight || !normalAndHeight[0])
		return;
	aNames.myNormalAndHeight = normalAndHeight;
	// True for this mask and the scrolling mask below: an empty text there means the default
	// texture, whereas for the other names it means no name.
	locReadName(aData, "myWaterSurface_NormalMask", aNames.myNormalMask, true);
	locReadName(aData, "myWaterSurface_Foam", aNames.myFoam, false);
	locReadName(aData, "myWaterSurface_FoamMask", aNames.myFoamMask, false);
	locReadName(aData, "myWaterSurface_WaveFoamScrollingMask", aNames.myWaveFoamScrollingMask, true);
	locReadName(aData, "myTrail_Foam", aNames.myTrailFoam, false);
	locReadName(aData, "myTrail_Noise", aNames.myTrailNoise, false);
	locReadName(aData, "myWaterMeshFile", aNames.myWaterMeshFile, false);

	// Tests that the member exists, not what it holds: a "myWaveHeight1" of 0 still makes all six
	// wave members count as given.
	const bool wavesFlag = locMember(aData, "myWaveHeight1") != nullptr;
	locEach(*this, [aData, wavesFlag](const locEntry& anEntry) {
		// Leaves only this one entry; locEach goes on with the next.
		if (!anEntry.myMember || (anEntry.myWaveFlag && !wavesFlag))
			return;
		const Ice* member = locMember(aData, anEntry.myMember);
		if (anEntry.myMissing == locNoValue)
		{
			// The mean reflection distance only replaces the default with a
			// usable distance.
			const f32 value = member ? Ice::GetValueFloat(member) : 0.0f;
			// A missing, zero or negative distance fails this test and the field keeps what it
			// had, 100 after SetDefaults.
			if (value > 0.00001f)
				*anEntry.myField = value;
			return;
		}
		*anEntry.myField = member ? Ice::GetValueFloat(member) : anEntry.myMissing;
	});
	// Only an explicit 0 in the map gets here, since a missing "myAlphaExponent" has already read
	// as 10. The other three are overwritten even if the map gave them: exponent 0 with reflection
	// strength 0.8 ends as 10 and 0.5. This must come before the low-end copy, which would
	// otherwise pick up the 0.
	if (myAlphaExponent == 0.0f)
	{
		myAlphaExponent = 10.0f;
		myReflectionStrength = 0.5f;
		myWaveReflection = 0.5f;
		myReflectedColorScaleAlpha = 1.0f;
	}
	const Ice* lowOverride = locMember(aData, "myLowEndValuesOverride");
	// Read as a number, so any value other than 0 turns the override on; a missing member leaves
	// it off.
	const bool overrideFlag = lowOverride && Ice::GetValueFloat(lowOverride) != 0.0f;
	// Runs whatever aHighEndFlag says, so the low-end set is filled on high-end water too. Without
	// the override it ends equal to the main set.
	locEachLow(*this, [aData, overrideFlag](const locLowEntry& anEntry) {
		*anEntry.myField = *anEntry.myMain;
		if (!overrideFlag)
			return;
		// With the override on, the value copied above is replaced in every case, by the member or
		// by myMissing; it never serves as a fallback.
		const Ice* member = locMember(aData, anEntry.myMember);
		*anEntry.myField = member ? Ice::GetValueFloat(member) : anEntry.myMissing;
	});
	if (!aHighEndFlag)
	{
		const char* lowNormal = locText(aData, "myLowWaterSurface_Normal");
		// The literal text "<empty>" counts as no name, just like an empty text. In both cases the
		// name taken from "myWaterSurface_NormalAndHeight" stays.
		if (lowNormal && lowNormal[0] && std::strcmp(lowNormal, "<empty>") != 0)
			aNames.myNormalAndHeight = lowNormal;
	}
}

// Kept apart from TV3D_WaterParams because SetDefaults there assigns a whole fresh object, which
// would reset these switches at each set-up. As with the parameters, the console gets addresses,
// so this object has to stay in place too.
void TV3D_WaterSwitches::Register(QR_Console& aConsole)
{
	aConsole.AddVariable("Water.NewGeom", &myNewGeom);
	aConsole.AddVariable("Water.ReCreateWaterMesh", &myReCreateWaterMeshFlag);
	aConsole.AddVariable("Water.Trails.Enable", &myTrailsEnableFlag);
	aConsole.AddVariable("Water.Trails.Test", &myTrailsTestFlag);
	aConsole.AddVariable("Water.Trails.AddTestBoats", &myTrailsAddTestBoatsFlag);
	aConsole.AddVariable("Water.Trails.TriangleCount", &myTrailsTriangleCount);
}
