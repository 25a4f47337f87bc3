// Helpers of the image tests (log lines are caught with LogCapture): images
// made from byte lists, and the image fixtures written at build time by
// tools/fixtures/make_images.py.
#pragma once

#include "LogCapture.h"
#include "QC_Image.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// An image of the given depth and size holding aBytes (repeated to fill).
inline QC_Image* QC_TestImage(u32 aBitsPerPixel, s32 aWidth, s32 aHeight, std::initializer_list<u8> aBytes)
{
	QC_Image* image = QC_Image::Create(aBitsPerPixel, aWidth, aHeight);
	EXPECT_NE(image, nullptr);
	std::vector<u8> bytes(aBytes);
	for (s32 i = 0; image && i < image->mySize; ++i)
		image->myData[i] = bytes.empty() ? 0 : bytes[std::size_t(i) % bytes.size()];
	return image;
}

inline std::vector<u8> QC_TestPixel(const QC_Image* anImage, s32 aX, s32 aY)
{
	const u8* at = anImage->myData + (aX + aY * anImage->myWidth) * anImage->myBytesPerPixel;
	return std::vector<u8>(at, at + anImage->myBytesPerPixel);
}

// Deletes an image at the end of a scope.
struct QC_TestImageOwner
{
	explicit QC_TestImageOwner(QC_Image* anImage = nullptr) : myImage(anImage) {}
	~QC_TestImageOwner() { QC_Image::Delete(myImage); }
	QC_TestImageOwner(const QC_TestImageOwner&) = delete;
	QC_TestImageOwner& operator=(const QC_TestImageOwner&) = delete;
	QC_Image* operator->() const { return myImage; }
	QC_Image* get() const { return myImage; }
	void reset(QC_Image* anImage)
	{
		QC_Image::Delete(myImage);
		myImage = anImage;
	}

	QC_Image* myImage;
};

// The image fixtures written by tools/fixtures/make_images.py at build time.
inline std::string QC_TestImageFixture(const std::string& aName)
{
	return std::string(TVN_BINARY_DIR) + "/fixtures/images/" + aName;
}
