// PLP_OrderRestrictions: the input restrictions a client script puts on the
// player's orders (the in-world UI tests its orders against them): a bit
// mask of the map where orders are allowed, and the tactical-aid rectangle.
//
// The mask comes from an 8-bit image: n x n bits, n the smaller side of the
// image (only bytes inside the image are read), a bit set where the byte is
// not zero. Bit (row, column) covers world x column * 1536 / n and z
// row * 1536 / n; a point off the map is refused while the mask is on.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PLP_OrderRestrictions
{
public:
	static constexpr f32 MAP_SIZE = 1536.0f;

	// Replaces the mask by the image's (false and no mask when it does not
	// load or is empty).
	bool LoadMask(const char* anImageFile);
	// The same from 8-bit pixels (rows of aWidth bytes).
	bool SetMask(const u8* somePixels, s32 aWidth, s32 aHeight);
	void EnableMask(bool anEnabledFlag) { myMaskEnabledFlag = anEnabledFlag; }
	bool HasMask() const { return mySide > 0; }
	bool IsMaskEnabled() const { return myMaskEnabledFlag; }
	// The rectangle of x and z from two corners in any order.
	void SetTARectangle(const QC_Vector3f& aCorner, const QC_Vector3f& anOtherCorner);
	void ClearTARectangle() { myTARectangleFlag = false; }
	bool HasTARectangle() const { return myTARectangleFlag; }
	// x0, z0, x1, z1.
	const f32 (&GetTARectangle() const)[4] { return myTARectangle; }

	// Whether an order at the world point is refused by the mask.
	bool RefusesOrderAt(const QC_Vector3f& aPoint) const;
	// Whether a tactical aid at the point lies outside the rectangle.
	bool RefusesTacticalAidAt(const QC_Vector3f& aPoint) const;

private:
	std::vector<u8> myBits; // one byte per bit, for clarity
	s32 mySide = 0;
	bool myMaskEnabledFlag = false;
	bool myTARectangleFlag = false;
	f32 myTARectangle[4] = {};
};
