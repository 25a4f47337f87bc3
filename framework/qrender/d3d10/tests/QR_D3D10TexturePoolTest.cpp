#include "QR_D3D10TexturePool.h"

#include "QR_GlApi.h"
#include "QR_GlTestContext.h"

#include <gtest/gtest.h>

namespace
{
	double theTexturePoolNow = 0.0;
	double TexturePoolClock()
	{
		return theTexturePoolNow;
	}

	QR_D3D10TextureDesc TexturePoolDesc(u32 aWidth)
	{
		QR_D3D10TextureDesc desc;
		desc.myWidth = aWidth;
		desc.myHeight = 16;
		desc.myLevels = 1;
		desc.myFormat = 28;
		desc.myBindFlags = 8;
		return desc;
	}

	class QR_D3D10TexturePoolTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myContext.IsReady());
			theTexturePoolNow = 0.0;
			myPool.myClock = &TexturePoolClock;
			myBytesBefore = QR_D3D10TexturePool::ourPooledBytes;
		}
		void TearDown() override
		{
			myPool.Clean();
			QR_D3D10TexturePool::ourLowMemoryFlag = false;
			EXPECT_EQ(QR_D3D10TexturePool::ourPooledBytes, myBytesBefore);
		}

		u32 Get(const QR_D3D10TextureDesc& aDesc)
		{
			const u32 texture = myPool.GetTexture(aDesc);
			myPool.SetLastTextureSize(s64(aDesc.myWidth) * aDesc.myHeight * 4);
			return texture;
		}

		QR_GlTestContext myContext;
		QR_D3D10TexturePool myPool;
		s64 myBytesBefore = 0;
	};
}

// Two free textures of one description: the first goes after 2.5 s without
// use, the second 5 s after that.
TEST_F(QR_D3D10TexturePoolTest, FreeTexturesGoAfterTwoAndAHalfAndThenFiveSeconds)
{
	const QR_D3D10TextureDesc desc = TexturePoolDesc(32);
	const u32 first = Get(desc);
	const u32 second = Get(desc);
	ASSERT_TRUE(first && second);
	myPool.ReleaseTexture(first);
	myPool.ReleaseTexture(second);
	EXPECT_EQ(QR_D3D10TexturePool::ourPooledBytes - myBytesBefore, 2 * 32 * 16 * 4);

	struct Step
	{
		double myTime;
		u32 myFreeCount;
	};
	const Step steps[] = {{2.4, 2}, {2.6, 1}, {7.5, 1}, {7.7, 0}};
	for (const Step& step : steps)
	{
		theTexturePoolNow = step.myTime;
		myPool.Update();
		EXPECT_EQ(myPool.GetFreeCount(desc), step.myFreeCount) << "at " << step.myTime << " s";
	}
	EXPECT_FALSE(glIsTexture(first));
	EXPECT_FALSE(glIsTexture(second));
	EXPECT_EQ(QR_D3D10TexturePool::ourPooledBytes, myBytesBefore);
}

// A texture given back is handed out again for the same description only:
// a description that differs in any field (here the bind flags, or a field
// a hash might fold away) gets a texture of its own.
TEST_F(QR_D3D10TexturePoolTest, GivenBackTextureIsReusedForExactlyItsDescription)
{
	const QR_D3D10TextureDesc desc = TexturePoolDesc(64);
	const u32 texture = Get(desc);
	ASSERT_NE(texture, 0u);
	myPool.ReleaseTexture(texture);
	EXPECT_EQ(QR_D3D10TexturePool::ourPooledBytes - myBytesBefore, 64 * 16 * 4);

	QR_D3D10TextureDesc other = desc;
	other.myBindFlags = 40;
	const u32 otherTexture = Get(other);
	EXPECT_NE(otherTexture, texture);
	EXPECT_EQ(myPool.GetFreeCount(desc), 1u);

	theTexturePoolNow = 4.0;
	EXPECT_EQ(myPool.GetTexture(desc), texture);
	EXPECT_EQ(QR_D3D10TexturePool::ourPooledBytes, myBytesBefore);
	myPool.ReleaseTexture(texture);
	myPool.ReleaseTexture(otherTexture);

	// A texture the pool did not make is deleted at the give-back.
	GLuint foreign = 0;
	glCreateTextures(GL_TEXTURE_2D, 1, &foreign);
	glTextureStorage2D(foreign, 1, GL_RGBA8, 4, 4);
	myPool.ReleaseTexture(foreign);
	EXPECT_FALSE(glIsTexture(foreign));
	EXPECT_EQ(myPool.GetTexture(TexturePoolDesc(0)), 0u); // no texture of no size
}

TEST_F(QR_D3D10TexturePoolTest, SwitchedOffPoolCreatesAndDeletesAndLowMemoryEmptiesAtTheNextUpdate)
{
	const QR_D3D10TextureDesc desc = TexturePoolDesc(16);
	myPool.EnableTexturePool(false);
	const u32 first = Get(desc);
	myPool.ReleaseTexture(first);
	EXPECT_FALSE(glIsTexture(first));
	EXPECT_EQ(myPool.GetFreeCount(desc), 0u);

	myPool.EnableTexturePool(true);
	const u32 a = Get(desc);
	const u32 b = Get(desc);
	myPool.ReleaseTexture(a);
	myPool.ReleaseTexture(b);
	EXPECT_EQ(myPool.GetFreeCount(desc), 2u);
	QR_D3D10TexturePool::ourLowMemoryFlag = true;
	myPool.Update();
	EXPECT_EQ(myPool.GetFreeCount(desc), 0u);

	// A texture still handed out at Clean is deleted when it comes back.
	const u32 late = Get(desc);
	myPool.Clean();
	myPool.ReleaseTexture(late);
	EXPECT_FALSE(glIsTexture(late));
}
