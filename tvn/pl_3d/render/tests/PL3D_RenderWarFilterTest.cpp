// The war filter's pass over the harbor's frame on GL (headless, llvmpipe):
// with the copied view replaced by a fixed picture, the frame the pass blends
// it over equals a numpy model of "surfaces/game/desaturate.sur" (the
// re-levelled, raised and desaturated picture, by the strength over the
// frame without the filter) within 2 in every channel
// (tools/fixtures/warfilter_reference.py).
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_ScriptVerdict.h"
#include "PL3D_World.h"
#include "QI_Time.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "TV3D_WarFilter.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locWidth = 640;
	constexpr s32 locHeight = 480;

	bool locWriteWords(const std::string& aPath, const std::vector<u32>& someWords)
	{
		std::ofstream out(aPath, std::ios::binary);
		out.write(reinterpret_cast<const char*>(someWords.data()), std::streamsize(someWords.size() * sizeof(u32)));
		return bool(out);
	}
}

TEST_F(PL3D_RenderFrameTest, TheWarFiltersPassGradesAFixedPictureAsItsSurfaceSays)
{
	myOptions.myPostFXFlag.myValue = true;
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 120.0f, 200.0f}, 0.0f, 0.3f);
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = 0.1f;
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	ASSERT_NE(filter, nullptr);
	ASSERT_NE(filter->mySurface, nullptr) << myLog.Joined();
	ASSERT_GE(filter->myPlainPass, 0);

	// The fixed picture: red across, green down, blue in a checkerboard, at
	// the screen's size so that each pixel reads its own texel.
	std::vector<u32> picture(size_t(locWidth) * locHeight);
	for (s32 y = 0; y < locHeight; ++y)
		for (s32 x = 0; x < locWidth; ++x)
		{
			const u32 red = u32(x * 255 / (locWidth - 1));
			const u32 green = u32(y * 255 / (locHeight - 1));
			const u32 blue = ((x / 40 + y / 40) % 2) ? 220u : 30u;
			picture[size_t(y) * locWidth + size_t(x)] = 0xFF000000u | red << 16 | green << 8 | blue;
		}
	QR_TexturePicture image;
	image.myWidth = locWidth;
	image.myHeight = locHeight;
	image.myBitsPerPixel = 32;
	image.myPixels = picture.data();
	QR_Texture* texture = QR_Texture::GetTexture("warfilter_fixed_picture", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS | QR_TEXTURE_NO_SKIP | QR_TEXTURE_EXACT_SIZE,
		&image, -1);
	ASSERT_NE(texture, nullptr) << myLog.Joined();
	QR_Texture* view = filter->mySurface->GetCurrentTexture(0, 0.0f);
	if (view)
		view->AddRef();

	// Not initialised, so the world's update leaves the current grade alone;
	// no noise, so the pass is deterministic.
	filter->SetEnabled(false);
	const std::vector<u32> plain = DrawFrame();
	filter->SetEnabled(true);
	filter->myCurrentGrade = {0.7f, 0.4f, 1.3f, 0.8f, 1.0f, 24.0f, 220.0f, 0.0f};
	ASSERT_TRUE(filter->mySurface->SetTexture(0, texture));
	ASSERT_TRUE(filter->IsActive());
	const std::vector<u32> filtered = DrawFrame();
	EXPECT_TRUE(filter->mySurface->SetTexture(0, view));
	if (view)
		view->Release();
	texture->Release();

	const std::string folder = myHome.Path();
	ASSERT_TRUE(locWriteWords(folder + "/picture.raw", picture));
	ASSERT_TRUE(locWriteWords(folder + "/plain.raw", plain));
	ASSERT_TRUE(locWriteWords(folder + "/filtered.raw", filtered));
	const std::string verdict = PL3D_ScriptVerdict(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_WARFILTER_REFERENCE
		+ " '" + folder + "' 640 480 0.7 0.4 1.3 0.8 1.0 24 220");
	EXPECT_EQ(verdict.rfind("OK", 0), 0u) << verdict << myLog.Joined();
}
