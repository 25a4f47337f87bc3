// Screen sprites through the recording renderer: the corners and texture
// coordinates of the four vertices each draw writes.
#include "QR_RecordingRender.h"
#include "QR_Sprite.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	// Laid over the raw bytes of the dynamic vertex buffer, so order and sizes must match what the
	// sprite writes: four floats, a colour and two floats, 28 bytes.
	struct QR_SpriteTestVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};

	class QR_SpriteTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Set before the texture is requested, since GetTexture is not passed a renderer.
			QR_Render::ourRenderer = &myRender;
			QR_RenderSettings settings;
			ASSERT_TRUE(myRender.Init(settings));
			myRender.myMinTextureSize = 1;
			myRender.myMaxTextureSize = 4096;
			myRender.myMaxTextureAspectRatio = 4096;
			// The picture only points at these texels; as a member of the fixture they outlive
			// SetUp.
			myTexels.assign(4 * 4, 0xFF808080u);
			QR_TexturePicture picture;
			picture.myWidth = 4;
			picture.myHeight = 4;
			picture.myPixels = myTexels.data();
			QR_Texture* texture =
				QR_Texture::GetTexture("sprites/test", nullptr, 0, QR_TEXTURE_FROM_PICTURE, &picture, -1);
			ASSERT_NE(texture, nullptr);
			myTexture = texture;
			myInstance.mySlots.resize(1);
			myInstance.mySlots[0].myTextures.push_back(texture); // the instance's reference
		}
		void TearDown() override
		{
			// The slots are emptied before the texture is released, and the renderer pointer is
			// cleared last so that it is still set during the release. The null test covers a
			// SetUp that stopped before storing the texture, as TearDown runs even then.
			myInstance.mySlots.clear();
			if (myTexture)
				myTexture->Release();
			QR_Render::ourRenderer = nullptr;
		}
		// Texture size and image size as the texture module left them.
		void Sizes(s32 aTextureWidth, s32 aTextureHeight, s32 anImageWidth, s32 anImageHeight)
		{
			// Changes only the recorded sizes; the texels stay 4 x 4. Call it before
			// QR_Sprite::Create, which takes the sprite's size from the texture.
			myTexture->myWidth = aTextureWidth;
			myTexture->myHeight = aTextureHeight;
			myTexture->mySourceWidth = anImageWidth;
			myTexture->mySourceHeight = anImageHeight;
		}
		// Each draw writes from the start of the buffer, so the tests can fetch this pointer once
		// and read later draws through it.
		const QR_SpriteTestVertex* Vertices()
		{
			return reinterpret_cast<const QR_SpriteTestVertex*>(
				static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer)->myData.data());
		}
		QR_RecordingRender myRender;
		std::vector<u32> myTexels;
		QR_Texture* myTexture = nullptr;
		QR_SurfaceInstance myInstance;
	};
}

TEST_F(QR_SpriteTest, DrawPutsTheImageAtItsSizeWithCoordinatesUpToTheImagePartOfTheTexture)
{
	struct DrawCase
	{
		s32 myTextureWidth, myTextureHeight, myImageWidth, myImageHeight;
		f32 myX, myY;
		// Top left, top right, bottom left, bottom right.
		f32 myCorners[4][2];
		f32 myMaxU, myMaxV;
	};
	// First case: x 10.7 is cut to 10 and moved by half a pixel to 9.5, and the 300 wide image
	// ends at 309.5. U ends at 300 / 512 = 0.5859375 and V at 200 / 256 = 0.78125.
	const DrawCase cases[] = {
		{512, 256, 300, 200, 10.7f, 20.2f, {{9.5f, 19.5f}, {309.5f, 19.5f}, {9.5f, 219.5f}, {309.5f, 219.5f}}, 0.5859375f,
			0.78125f},
		// A texture reduced below its image: coordinates up to 1.
		{256, 128, 300, 200, 0.0f, 0.0f, {{-0.5f, -0.5f}, {299.5f, -0.5f}, {-0.5f, 199.5f}, {299.5f, 199.5f}}, 1.0f, 1.0f},
	};
	for (const DrawCase& c : cases)
	{
		SCOPED_TRACE(c.myTextureWidth);
		Sizes(c.myTextureWidth, c.myTextureHeight, c.myImageWidth, c.myImageHeight);
		QR_Sprite* sprite = QR_Sprite::Create(&myInstance);
		// The sprite's own width is the texture's, 512 in the first case, although Draw covers the
		// image's 300.
		EXPECT_EQ(sprite->myWidth, c.myTextureWidth);
		sprite->myColor = 0x80FF0000u;
		myRender.Calls().clear();
		ASSERT_TRUE(sprite->Draw(c.myX, c.myY));
		const QR_SpriteTestVertex* v = Vertices();
		for (s32 i = 0; i < 4; ++i)
		{
			EXPECT_EQ(v[i].myX, c.myCorners[i][0]) << i;
			EXPECT_EQ(v[i].myY, c.myCorners[i][1]) << i;
			EXPECT_EQ(v[i].myZ, 0.5f);
			EXPECT_EQ(v[i].myRhw, 0.5f);
			EXPECT_EQ(v[i].myColor, 0x80FF0000u);
		}
		EXPECT_EQ(v[0].myU, 0.0f);
		EXPECT_EQ(v[3].myU, c.myMaxU);
		EXPECT_EQ(v[3].myV, c.myMaxV);
		EXPECT_EQ(v[1].myV, 0.0f);
		EXPECT_EQ(myRender.Calls().back(), "DrawVertexBuffer dynvb type=1 vertices=4");
		QR_Sprite::Destroy(sprite);
	}
}

TEST_F(QR_SpriteTest, RegionsAndRotationsPlaceTheirCorners)
{
	Sizes(512, 256, 300, 200);
	QR_Sprite* sprite = QR_Sprite::Create(&myInstance);
	// Exact edges: truncation of the truncated edge plus the size; else the
	// size rounded. Source 0 x 0 is the whole image, divided by the texture.
	ASSERT_TRUE(sprite->DrawRegion(5.9f, 7.2f, 10.6f, 20.5f, 0.0f, 0.0f, 0.0f, 0.0f, true));
	const QR_SpriteTestVertex* v = Vertices();
	EXPECT_EQ(v[0].myX, 4.5f);
	EXPECT_EQ(v[0].myY, 6.5f);
	// Exact edges: 5.9 is cut to 5, 5 + 10.6 = 15.6 to 15, less the half pixel 14.5. Downwards 7 +
	// 20.5 = 27.5 is cut to 27 and gives 26.5.
	EXPECT_EQ(v[3].myX, 14.5f);
	EXPECT_EQ(v[3].myY, 26.5f);
	EXPECT_EQ(v[3].myU, 300.0f / 512.0f);
	EXPECT_EQ(v[3].myV, 200.0f / 256.0f);
	ASSERT_TRUE(sprite->DrawRegion(5.9f, 7.2f, 10.6f, 20.5f, 64.0f, 32.0f, 600.0f, 100.0f, false));
	// Rounded size: 10.6 becomes 11 and 20.5 becomes 21, so the far corner is 5 + 11 - 0.5 = 15.5
	// and 7 + 21 - 0.5 = 27.5.
	EXPECT_EQ(v[3].myX, 15.5f);
	EXPECT_EQ(v[3].myY, 27.5f);
	// Wider than the texture: divided by the image width instead.
	EXPECT_EQ(v[0].myU, 64.0f / 300.0f);
	// The axes are judged separately: a source width of 600 exceeds 512, so U is divided by 300
	// and may pass 1, while a height of 100 fits and V is still divided by 256.
	EXPECT_EQ(v[3].myU, 664.0f / 300.0f);
	EXPECT_EQ(v[0].myV, 32.0f / 256.0f);
	EXPECT_EQ(v[3].myV, 132.0f / 256.0f);

	// A quarter turn about the centre (50, 50) of a 40 x 20 rectangle.
	ASSERT_TRUE(sprite->DrawRotated(f32(M_PI / 2), 30.0f, 40.0f, 40.0f, 20.0f));
	// The top left corner lies (-20, -10) from the centre and turns to (-10, 20), which is (40,
	// 70), or (39.5, 69.5) after the half pixel. The tolerance of 1 leaves room for rounding to
	// whole pixels.
	const f32 corners[4][2] = {{39.5f, 69.5f}, {39.5f, 29.5f}, {59.5f, 69.5f}, {59.5f, 29.5f}};
	for (s32 i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(v[i].myX, corners[i][0], 1.0f) << i;
		EXPECT_NEAR(v[i].myY, corners[i][1], 1.0f) << i;
	}
	QR_Sprite::Destroy(sprite);
}

TEST_F(QR_SpriteTest, ASpriteWithoutATextureHasNoSizeAndTheViewportMovesIt)
{
	QR_SurfaceInstance empty;
	QR_Sprite* sprite = QR_Sprite::Create(&empty);
	EXPECT_EQ(sprite->myWidth, 0);
	ASSERT_TRUE(sprite->Draw(10.0f, 10.0f));
	const QR_SpriteTestVertex* v = Vertices();
	// With no size the four corners fall together, yet Draw still reports success.
	EXPECT_EQ(v[0].myX, v[3].myX);
	EXPECT_EQ(v[0].myY, v[3].myY);
	QR_Sprite::Destroy(sprite);

	Sizes(4, 4, 4, 4);
	QR_View view(nullptr);
	view.myCamera.myViewportX = 100;
	view.myCamera.myViewportY = 50;
	// Draw adds the current view's viewport origin: 100 + 1 - 0.5 = 100.5 and 50 + 2 - 0.5 = 51.5.
	// The other draws run with no current view and get no offset.
	QR_View::ourCurrentView = &view;
	sprite = QR_Sprite::Create(&myInstance);
	ASSERT_TRUE(sprite->Draw(1.0f, 2.0f));
	// The view is a local object, so the static pointer is cleared before it goes out of scope.
	QR_View::ourCurrentView = nullptr;
	EXPECT_EQ(v[0].myX, 100.5f);
	EXPECT_EQ(v[0].myY, 51.5f);
	QR_Sprite::Destroy(sprite);
}
