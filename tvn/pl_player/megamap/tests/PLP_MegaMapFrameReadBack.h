// The strategic map's GL tests' frame read back at aWidth x aHeight
// (0xAARRGGBB) and, with a name and TVN_GOLDEN_FOLDER set, saved there as
// <name>.bmp for check_golden_images.py.
#pragma once

#include "PL3D_RenderFrameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<u32> PLP_ReadBackMegaMapFrame(s32 aWidth, s32 aHeight, const char* aName)
{
	std::vector<u32> pixels(size_t(aWidth) * size_t(aHeight));
	EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(pixels.data(), false));
	const std::string golden = PL3D_RenderFrameTest::GoldenFolder();
	if (!aName || golden.empty())
		return pixels;
	QC_Image* image = QC_Image::Create(24, aWidth, aHeight);
	EXPECT_NE(image, nullptr);
	for (size_t i = 0; image && i < pixels.size(); ++i)
	{
		image->myData[i * 3] = u8(pixels[i] >> 16);
		image->myData[i * 3 + 1] = u8(pixels[i] >> 8);
		image->myData[i * 3 + 2] = u8(pixels[i]);
	}
	EXPECT_TRUE(image && PL3D_RenderFrameTest::WriteBmp(golden + "/" + aName + ".bmp", *image));
	QC_Image::Delete(image);
	return pixels;
}
