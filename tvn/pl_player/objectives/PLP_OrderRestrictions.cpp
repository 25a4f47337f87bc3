/*
 * Answers whether an order point or a tactical-aid point is refused, from a square mask and a
 * rectangle that work independently. LoadMask hands an image's pixels to SetMask, which copies
 * them, and the order test scales world coordinates to mask cells.
 */
#include "PLP_OrderRestrictions.h"

#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <algorithm>
#include <cmath>

bool PLP_OrderRestrictions::LoadMask(const char* anImageFile)
{
	myBits.clear();
	mySide = 0;
	QC_Image* image = anImageFile ? QC_ImageFactory::LoadImage(anImageFile, 8, -1, -1) : nullptr;
	if (!image)
	{
		QC_ERROR("PLP_OrderRestrictions::LoadMask(): the image '%s' did not load", anImageFile ? anImageFile : "");
		return false;
	}
	// SetMask() copies what it needs, so the image can be deleted right after; other pixel depths
	// leave no mask.
	const bool setFlag = image->myBitsPerPixel == 8 && SetMask(image->myData, image->myWidth, image->myHeight);
	QC_Image::Delete(image);
	return setFlag;
}

bool PLP_OrderRestrictions::SetMask(const u8* somePixels, s32 aWidth, s32 aHeight)
{
	myBits.clear();
	mySide = 0;
	const s32 side = std::min(aWidth, aHeight);
	if (!somePixels || side <= 0)
		return false;
	// Rows are read with the full width as stride: a 4 x 2 image gives a 2 x 2 mask whose second
	// row starts at byte 4.
	myBits.resize(size_t(side) * size_t(side));
	for (s32 row = 0; row < side; ++row)
	{
		for (s32 column = 0; column < side; ++column)
			myBits[size_t(row) * size_t(side) + size_t(column)] = somePixels[size_t(row) * size_t(aWidth) + size_t(column)] != 0;
	}
	mySide = side;
	return true;
}

void PLP_OrderRestrictions::SetTARectangle(const QC_Vector3f& aCorner, const QC_Vector3f& anOtherCorner)
{
	myTARectangle[0] = std::min(aCorner.x, anOtherCorner.x);
	myTARectangle[1] = std::min(aCorner.z, anOtherCorner.z);
	myTARectangle[2] = std::max(aCorner.x, anOtherCorner.x);
	myTARectangle[3] = std::max(aCorner.z, anOtherCorner.z);
	myTARectangleFlag = true;
}

bool PLP_OrderRestrictions::RefusesOrderAt(const QC_Vector3f& aPoint) const
{
	// An enabled mask without data refuses nothing.
	if (!myMaskEnabledFlag || mySide <= 0)
		return false;
	// A point off the map (also one that truncation would put on its first
	// row or column) is refused.
	if (!(aPoint.x >= 0.0f && aPoint.z >= 0.0f))
		return true;
	const f32 column = std::trunc(aPoint.x * f32(mySide) / MAP_SIZE);
	const f32 row = std::trunc(aPoint.z * f32(mySide) / MAP_SIZE);
	// Must precede the index below. With 512 cells, x 4 falls in column 1, while x 1536 gives 512
	// and is refused.
	if (!(column < f32(mySide) && row < f32(mySide)))
		return true;
	return myBits[size_t(row) * size_t(mySide) + size_t(column)] == 0;
}

bool PLP_OrderRestrictions::RefusesTacticalAidAt(const QC_Vector3f& aPoint) const
{
	if (!myTARectangleFlag)
		return false;
	// Points on the border are allowed.
	return aPoint.x < myTARectangle[0] || aPoint.z < myTARectangle[1] || aPoint.x > myTARectangle[2] || aPoint.z > myTARectangle[3];
}
