// The props mask on the processor without a map: buckets, trees, the
// computed rectangle and the mask file's name.
#include "TV3D_MaskRenderer.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace
{
	class TV3D_MaskRendererTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!QC_ImageFactory::GetInstance())
				myFactoryMadeFlag = QC_ImageFactory::Create();
			myFolder = std::filesystem::temp_directory_path() / ("tv3d_mask_" + std::to_string(::getpid()));
			std::filesystem::create_directories(myFolder);
		}
		void TearDown() override
		{
			std::filesystem::remove_all(myFolder);
			if (myFactoryMadeFlag)
				QC_ImageFactory::Destroy();
		}

		bool myFactoryMadeFlag = false;
		std::filesystem::path myFolder;
	};
}

TEST_F(TV3D_MaskRendererTest, BucketsClampToTheGridAndKnowTheirNeighbours)
{
	const struct
	{
		f32 myX;
		f32 myZ;
		s32 myBucket;
	} cases[] = {{0.0f, 0.0f, 0}, {-5.0f, 47.9f, 0}, {48.0f, 0.0f, 1}, {0.0f, 48.0f, 32}, {5000.0f, 5000.0f, 1023}};
	for (const auto& c : cases)
		EXPECT_EQ(TV3D_MaskRenderer::BucketOf(c.myX, c.myZ), c.myBucket) << c.myX << ", " << c.myZ;
	TV3D_MaskRenderer renderer;
	EXPECT_EQ(renderer.GetCell(0).myNeighbours.Count(), 4);
	EXPECT_EQ(renderer.GetCell(33).myNeighbours.Count(), 9);
	EXPECT_EQ(renderer.GetCell(33).myNeighbours[0], &renderer.GetCell(0));
	EXPECT_EQ(renderer.GetCell(33).myNeighbours[1], &renderer.GetCell(32)) << "within a column from the lower z";
	EXPECT_EQ(renderer.GetCell(33).mySquare[2], 96.0f);
}

TEST_F(TV3D_MaskRendererTest, ATreeMarksThePixelsCloserThanHalfItsBox)
{
	TV3D_MaskRenderer renderer;
	TV3D_MaskTree tree;
	tree.myPosition[0] = 480.0f;
	tree.myPosition[2] = 479.0f; // beside a bucket border
	tree.myBoxExtentX = 10.0f;
	tree.myBoxExtentZ = 4.0f;
	renderer.AddTree(&tree);
	// One pixel a world unit; the rectangle around the tree.
	QC_Image* image = renderer.RenderMaskImage(true, false, true, 1536, 1536, 153, 153, 8, 8);
	ASSERT_NE(image, nullptr);
	s32 marked = 0;
	for (s32 j = 0; j < 1536; ++j)
	{
		for (s32 i = 0; i < 1536; ++i)
		{
			const auto within = [](s32 aPixel) {
				const f32 u = f32(aPixel) / 1536.0f;
				return u >= 153.0f / 513.0f && u <= 161.0f / 513.0f;
			};
			const bool inside = within(i) && within(j);
			const bool near = std::hypot(f32(i) - 480.0f, f32(j) - 479.0f) < 5.0f;
			const u8 expected = inside && near ? 255 : 0;
			ASSERT_EQ(image->myData[j * 1536 + i], expected) << i << ", " << j;
			marked += expected != 0;
		}
	}
	EXPECT_GT(marked, 40);
	QC_Image::Delete(image);
}

TEST_F(TV3D_MaskRendererTest, AnEmptyRectangleComputesOnlyTheFirstPixel)
{
	TV3D_MaskRenderer renderer;
	TV3D_MaskTree tree;
	tree.myBoxExtentX = tree.myBoxExtentZ = 200.0f;
	renderer.AddTree(&tree);
	QC_Image* image = renderer.RenderMaskImage(true, false, true, 16, 16, 0, 0, 0, 0);
	ASSERT_NE(image, nullptr);
	s32 marked = 0;
	for (s32 p = 0; p < 256; ++p)
		marked += image->myData[p] != 0;
	EXPECT_EQ(marked, 1);
	EXPECT_EQ(image->myData[0], 255);
	QC_Image::Delete(image);
	EXPECT_EQ(renderer.RenderMaskImage(true, true, true, 0, 16, 0, 0, 513, 513), nullptr);
}

TEST_F(TV3D_MaskRendererTest, TheMaskFileIsATargaMirroredLeftToRight)
{
	TV3D_MaskRenderer renderer;
	TV3D_MaskTree tree;
	tree.myBoxExtentX = tree.myBoxExtentZ = 200.0f; // covers computed column 0
	renderer.AddTree(&tree);
	const struct
	{
		const char* myName;
		const char* myWritten;
	} cases[] = {{"mask", "mask.tga"}, {"MASK2.TGA", "MASK2.TGA"}, {"mask3.bmp", "mask3.bmp.tga"}};
	for (const auto& c : cases)
	{
		const std::string file = (myFolder / c.myName).string();
		ASSERT_TRUE(renderer.GenerateMask(true, false, true, 16, 16, 0, 0, 513, 513, file.c_str())) << c.myName;
		const std::string written = (myFolder / c.myWritten).string();
		ASSERT_TRUE(std::filesystem::exists(written)) << c.myWritten;
		QC_Image* image = QC_ImageFactory::LoadImage(written.c_str(), 8, -1, -1);
		ASSERT_NE(image, nullptr);
		// Computed column 0 is the file's last column.
		u8 rgba[4];
		ASSERT_TRUE(image->GetPixelRGBA(15, 0, rgba));
		EXPECT_EQ(rgba[0], 255);
		ASSERT_TRUE(image->GetPixelRGBA(0, 0, rgba));
		EXPECT_EQ(rgba[0], 0);
		QC_Image::Delete(image);
	}
	EXPECT_FALSE(renderer.GenerateMask(true, true, true, -1, 16, 0, 0, 513, 513, (myFolder / "none").string().c_str()));
}
