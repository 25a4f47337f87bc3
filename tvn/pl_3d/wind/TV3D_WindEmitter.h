// TV3D_WindEmitter: one rectangle of the map's wind list with its scrolling,
// turning cloud map. The pattern's value, centred on 128, scales the wind
// direction the emitter blows; AddContribution adds that at a point.
//
// Made by Load from one member of the map's "myWind" (null, logged, when its
// cloud map does not load or the rectangle has no extent), or by Create from
// values and pixels. Advanced and read only by the wind system's background
// threads, never while the other half of a field is being computed.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <vector>

class Ice;

class TV3D_WindEmitter
{
public:
	// The map data's values: half sizes, centre, degrees, units and
	// degrees per second, percent of the picture per second.
	struct Desc
	{
		f32 myExtentX = 0.0f;
		f32 myExtentZ = 0.0f;
		f32 myPositionX = 0.0f;
		f32 myPositionZ = 0.0f;
		f32 myAngle = 0.0f;
		f32 myTranslationX = 0.0f;
		f32 myTranslationZ = 0.0f;
		f32 myUVAngleChange = 0.0f;
		f32 myUVTranslationX = 0.0f;
		f32 myUVTranslationZ = 0.0f;
	};

	// From a member of "myWind" at the time aTime; null (logged) when the
	// cloud map named by "myCloudMap" does not load as 8 bits or the
	// rectangle is empty.
	[[nodiscard]] static TV3D_WindEmitter* Load(const Ice* aNode, f64 aTime);
	// From values and a width x height block of 8-bit pixels (copied); null
	// (logged) for an extent that is not above 0 or an empty picture.
	[[nodiscard]] static TV3D_WindEmitter* Create(const Desc& aDesc, const char* aPatternName, const u8* somePixels,
		s32 aWidth, s32 aHeight, f64 aTime);

	// Moves the centre, the pattern and its angle on to aTime.
	void Advance(f64 aTime);
	// Adds this emitter's wind at (aX, aZ) to the accumulator.
	void AddContribution(f64 aX, f64 aZ, f64& anAccumulatorX, f64& anAccumulatorZ) const;

	const QC_Str<char>& GetPatternName() const { return myPatternName; }
	f64 GetPositionX() const { return myPositionX; }
	f64 GetPositionZ() const { return myPositionZ; }
	f64 GetPatternOffsetU() const { return myPatternOffsetU; }
	f64 GetPatternOffsetV() const { return myPatternOffsetV; }
	f32 GetDirectionX() const { return myDirectionX; }
	f32 GetDirectionZ() const { return myDirectionZ; }

private:
	TV3D_WindEmitter() = default;

	f32 PrivPixel(s32 aU, s32 aV) const { return f32(myPixels[size_t(aV) * size_t(myWidth) + size_t(aU)]) - 128.0f; }

	f32 myExtentX = 0.0f;
	f32 myExtentZ = 0.0f;
	f32 myMinusExtentX = 0.0f;
	f32 myMinusExtentZ = 0.0f;
	f64 myPositionX = 0.0;
	f64 myPositionZ = 0.0;
	f32 myAngle = 0.0f;
	f64 myPatternAngle = 0.0;
	f64 myPatternOffsetU = 0.0;
	f64 myPatternOffsetV = 0.0;
	f32 myTranslationX = 0.0f;
	f32 myTranslationZ = 0.0f;
	f32 myPatternAngleSpeed = 0.0f;
	f32 myPatternSpeedU = 0.0f;
	f32 myPatternSpeedV = 0.0f;
	s32 myWidth = 0;
	s32 myHeight = 0;
	f32 myDirectionX = 0.0f;
	f32 myDirectionZ = 1.0f;
	f32 myScaleU = 0.0f;
	f32 myScaleV = 0.0f;
	f32 myCentreU = 0.0f;
	f32 myCentreV = 0.0f;
	std::vector<u8> myPixels;
	QC_Str<char> myPatternName;
	f64 myLastUpdateTime = 0.0;
};
