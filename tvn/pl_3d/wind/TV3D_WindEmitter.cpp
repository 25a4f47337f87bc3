// The wind emitters: their set-up from the map data, their drift and their
// pattern's value at a point.
#include "TV3D_WindEmitter.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <cmath>

namespace
{
	constexpr f32 locDegreesToRadians = 0.017453292f;
	constexpr f64 locTwoPi = 6.2831855;

	// Both lookups are silent: a node without the named vector yields 0. A missing translation
	// therefore means an emitter that stays put, while a missing "myExtents" gives a zero extent,
	// which Create refuses.
	f32 locMemberFloat(const Ice* aNode, const char* aVector, const char* aName)
	{
		const Ice* vector = Ice::GetMember(aNode, aVector, Ice::FAIL_SILENT);
		return vector ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, vector) : 0.0f;
	}

	// Into [0, aSize): a stall of many seconds moves an offset by many
	// pictures at once.
	f64 locWrap(f64 aValue, f64 aSize)
	{
		// fmod keeps the sign of its first operand, hence the correction after it: -30 in a
		// picture 256 wide stays -30 and becomes 226, and 600 becomes 88.
		f64 wrapped = std::fmod(aValue, aSize);
		if (wrapped < 0.0)
			wrapped += aSize;
		return wrapped;
	}
}

// Gathers the map values in a Desc, decodes the cloud map and leaves validation of the extents and
// all unit conversion to Create. The caller owns the emitter returned.
TV3D_WindEmitter* TV3D_WindEmitter::Load(const Ice* aNode, f64 aTime)
{
	Desc desc;
	desc.myExtentX = locMemberFloat(aNode, "myExtents", "myX");
	desc.myExtentZ = locMemberFloat(aNode, "myExtents", "myZ");
	desc.myPositionX = locMemberFloat(aNode, "myPosition", "myX");
	desc.myPositionZ = locMemberFloat(aNode, "myPosition", "myZ");
	desc.myAngle = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myAngle", aNode);
	desc.myTranslationX = locMemberFloat(aNode, "myPositionTranslation", "myX");
	desc.myTranslationZ = locMemberFloat(aNode, "myPositionTranslation", "myZ");
	desc.myUVAngleChange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myUVAngleChange", aNode);
	desc.myUVTranslationX = locMemberFloat(aNode, "myUVTranslation", "myX");
	desc.myUVTranslationZ = locMemberFloat(aNode, "myUVTranslation", "myZ");
	const char* name = Ice::GetMemberValue(aNode, "myCloudMap", Ice::FAIL_SILENT);
	// A missing or empty name skips the loader and ends in the same failure branch as a picture
	// that does not load.
	QC_Image* image = name && name[0] ? QC_ImageFactory::LoadImage(name, 8, -1, -1) : nullptr;
	if (!image || image->myBitsPerPixel != 8)
	{
		QC_ERROR("TV3D_WindEmitter::Load(): the cloud map '%s' did not load; the emitter is left out", name ? name : "");
		// This branch is also reached with a decoded picture of another depth, which has to be
		// freed here. Create reads one byte per pixel, so such a picture must not get through.
		QC_Image::Delete(image);
		return nullptr;
	}
	TV3D_WindEmitter* emitter = Create(desc, name, image->myData, image->myWidth, image->myHeight, aTime);
	// Create has copied the pixels by now, or refused and returned null; either way the picture is
	// no longer needed.
	QC_Image::Delete(image);
	return emitter;
}

TV3D_WindEmitter* TV3D_WindEmitter::Create(const Desc& aDesc, const char* aPatternName, const u8* somePixels,
	s32 aWidth, s32 aHeight, f64 aTime)
{
	// An emitter without extent would divide by 0 into its pattern scale.
	if (!(aDesc.myExtentX > 0.0f) || !(aDesc.myExtentZ > 0.0f) || !somePixels || aWidth <= 0 || aHeight <= 0)
	{
		// The extent tests are negated comparisons, so a NaN extent is refused as well. Nothing
		// has been allocated yet at this point.
		QC_ERROR("TV3D_WindEmitter: the emitter of '%s' has extents %g x %g and a %d x %d picture; it is left out",
			aPatternName ? aPatternName : "", double(aDesc.myExtentX), double(aDesc.myExtentZ), aWidth, aHeight);
		return nullptr;
	}
	TV3D_WindEmitter* emitter = new TV3D_WindEmitter();
	emitter->myExtentX = aDesc.myExtentX;
	emitter->myExtentZ = aDesc.myExtentZ;
	emitter->myMinusExtentX = -aDesc.myExtentX;
	emitter->myMinusExtentZ = -aDesc.myExtentZ;
	emitter->myPositionX = aDesc.myPositionX;
	emitter->myPositionZ = aDesc.myPositionZ;
	emitter->myAngle = aDesc.myAngle * locDegreesToRadians;
	emitter->myTranslationX = aDesc.myTranslationX;
	emitter->myTranslationZ = aDesc.myTranslationZ;
	emitter->myPatternAngleSpeed = aDesc.myUVAngleChange * locDegreesToRadians;
	emitter->myPatternName = aPatternName ? aPatternName : "";
	emitter->myWidth = aWidth;
	emitter->myHeight = aHeight;
	// Percent per second becomes a fraction of the picture. The wind blows along the scroll
	// direction at unit length: a scroll of (3, 4) gives (0.03, 0.04), length 0.05, direction
	// (0.6, 0.8).
	f32 directionX = aDesc.myUVTranslationX * 0.01f;
	f32 directionZ = aDesc.myUVTranslationZ * 0.01f;
	const f32 lengthSquared = directionX * directionX + directionZ * directionZ;
	if (lengthSquared != 0.0f)
	{
		const f32 length = std::sqrt(lengthSquared);
		directionX /= length;
		directionZ /= length;
	}
	else
	{
		// A pattern that does not scroll has no direction to normalise, and dividing by its length
		// would be a division by 0, so it blows along +z.
		directionX = 0.0f;
		directionZ = 1.0f;
	}
	emitter->myDirectionX = directionX;
	emitter->myDirectionZ = directionZ;
	emitter->myPixels.assign(somePixels, somePixels + size_t(aWidth) * size_t(aHeight));
	// The scroll speed keeps the magnitude the direction lost, in pixels per second: 3 percent of
	// a picture 256 wide is 7.68.
	emitter->myPatternSpeedU = aDesc.myUVTranslationX * 0.01f * f32(aWidth);
	emitter->myPatternSpeedV = aDesc.myUVTranslationZ * 0.01f * f32(aHeight);
	// Pixels per world unit, the full picture spanning the full rectangle: a half size of 64 and a
	// width of 256 give 2.
	emitter->myScaleU = f32(aWidth) / (2.0f * aDesc.myExtentX);
	emitter->myScaleV = f32(aHeight) / (2.0f * aDesc.myExtentZ);
	emitter->myCentreU = f32(aWidth / 2);
	emitter->myCentreV = f32(aHeight / 2);
	emitter->myLastUpdateTime = aTime;
	return emitter;
}

// Every movement is a speed times the time since the last call, so the drift does not depend on
// how often this runs. The first call measures from the time given to Create.
void TV3D_WindEmitter::Advance(f64 aTime)
{
	const f64 dt = aTime - myLastUpdateTime;
	myLastUpdateTime = aTime;
	myPatternOffsetU += f64(myPatternSpeedU) * dt;
	myPatternOffsetV += f64(myPatternSpeedV) * dt;
	myPositionX += f64(myTranslationX) * dt;
	myPositionZ += f64(myTranslationZ) * dt;
	for (f64* position : {&myPositionX, &myPositionZ})
	{
		// The centre drifts through a band 2500 units wide and re-enters at the opposite end: -501
		// becomes 1999, and 2001 becomes -499.
		if (*position < -500.0)
			*position += 2500.0;
		else if (*position > 2000.0)
			*position -= 2500.0;
	}
	// AddContribution wraps its sum of offset and coordinate only once per axis, which is enough
	// only while the offset stays within one picture.
	if (myPatternOffsetU > f64(myWidth) || myPatternOffsetU < 0.0)
		myPatternOffsetU = locWrap(myPatternOffsetU, f64(myWidth));
	if (myPatternOffsetV > f64(myHeight) || myPatternOffsetV < 0.0)
		myPatternOffsetV = locWrap(myPatternOffsetV, f64(myHeight));
	myPatternAngle += f64(myPatternAngleSpeed) * dt;
	if (myPatternAngle >= locTwoPi)
		myPatternAngle -= locTwoPi;
	else if (myPatternAngle < 0.0)
		myPatternAngle += locTwoPi;
}

// Changes nothing but the accumulators, and adds to them, so overlapping emitters sum up. A point
// outside leaves both as they were.
void TV3D_WindEmitter::AddContribution(f64 aX, f64 aZ, f64& anAccumulatorX, f64& anAccumulatorZ) const
{
	// 1-2. Into the rectangle's own frame; outside it nothing.
	const f64 dx = aX - myPositionX;
	const f64 dz = aZ - myPositionZ;
	f64 rx = dx;
	f64 rz = dz;
	if (myAngle != 0.0f)
	{
		// Turns the point back by the rectangle's angle, so the bounds test can use plain extents.
		// At 90 degrees an offset of (0, 1) becomes (1, 0).
		const f64 c = std::cos(f64(myAngle));
		const f64 s = std::sin(f64(myAngle));
		rx = dx * c + dz * s;
		rz = dz * c - dx * s;
	}
	if (rx < myMinusExtentX || rx > myExtentX || rz < myMinusExtentZ || rz > myExtentZ)
		return;
	// 3-4. The pattern's coordinates, turned by the pattern angle.
	const f64 width = f64(myWidth);
	const f64 height = f64(myHeight);
	f64 u = 0.0;
	f64 v = 0.0;
	f64 cosB = 1.0;
	f64 sinB = 0.0;
	if (myPatternAngle == 0.0)
	{
		// Maps -extent to extent onto 0 to width: with a half size of 64 and a width of 256, rx =
		// -32 gives u = 64.
		u = (rx + f64(myExtentX)) * f64(myScaleU);
		v = (rz + f64(myExtentZ)) * f64(myScaleV);
	}
	else
	{
		cosB = std::cos(myPatternAngle);
		sinB = std::sin(myPatternAngle);
		const f64 p = rx * f64(myScaleU);
		const f64 q = rz * f64(myScaleV);
		u = f64(myScaleU) * f64(myCentreU) + (p * cosB + q * sinB);
		v = f64(myScaleV) * f64(myCentreV) + (q * cosB - p * sinB);
	}
	// Written so that a NaN coordinate is outside too.
	if (!(u >= 0.0 && u < width && v >= 0.0 && v < height))
		return;
	// 5. Scrolled, wrapped once (the offset itself lies in the picture).
	f64 su = myPatternOffsetU + u - 0.5;
	if (su >= width)
		su -= width;
	else if (su < 0.0)
		su += width;
	f64 sv = myPatternOffsetV + v - 0.5;
	if (sv >= height)
		sv -= height;
	else if (sv < 0.0)
		sv += height;
	// 6. Bilinear with wrap-around; a value a rounding short of 0 that
	// wrapped onto the far edge is the first pixel.
	s32 iu = s32(su);
	s32 iv = s32(sv);
	if (iu >= myWidth || iu < 0)
		iu = 0;
	if (iv >= myHeight || iv < 0)
		iv = 0;
	const f64 fu = su - f64(iu);
	const f64 fv = sv - f64(iv);
	// The last column blends with the first and the last row with the first, so the scrolling
	// picture shows no seam.
	const s32 iu1 = iu + 1 >= myWidth ? 0 : iu + 1;
	const s32 iv1 = iv + 1 >= myHeight ? 0 : iv + 1;
	// PrivPixel has already taken off 128, so grey 128 adds nothing and darker pixels blow
	// backwards. Pixels 138 and 148 at fu = 0.25 give 10 + 10 * 0.25 = 12.5.
	const f64 top = f64(PrivPixel(iu, iv)) + f64(PrivPixel(iu1, iv) - PrivPixel(iu, iv)) * fu;
	const f64 bottom = f64(PrivPixel(iu, iv1)) + f64(PrivPixel(iu1, iv1) - PrivPixel(iu, iv1)) * fu;
	const f64 value = top + (bottom - top) * fv;
	// 7. The direction, turned with the pattern.
	f64 directionX = myDirectionX;
	f64 directionZ = myDirectionZ;
	if (myPatternAngle != 0.0)
	{
		directionX = f64(myDirectionX) * cosB + f64(myDirectionZ) * sinB;
		directionZ = f64(myDirectionZ) * cosB - f64(myDirectionX) * sinB;
	}
	anAccumulatorX += directionX * value;
	anAccumulatorZ += directionZ * value;
}
