// Texture streaming on the renderer of type 2 (llvmpipe), on a clock the
// test advances: the back end marks a large DDS texture as a member, writes
// its last use when it binds it, binds the low-resolution variant while the
// full data are dropped, and runs the streaming at every frame end; a member
// left unbound for the limit drops, bound again it reloads on the texture
// task.
#include "QR_D3D10Texture.h"
#include "QR_RenderD3D10.h"

#include "QC_ClockSource.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_Texture.h"
#include "QR_TextureStreaming.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
	class QR_GlStreamingClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return 0; }
		u64 GetCounterFrequency() override { return 0; }
		u32 ReadMilliseconds() override { return myMs.load(); }
		void Sleep(u32 aMilliseconds) override { myMs.fetch_add(aMilliseconds); }
		std::atomic<u32> myMs{0};
	};

	class QR_RenderD3D10StreamingTest : public QR_GlTestRenderFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(StartRender(16, 16, true));
			QR_TextureStreaming::SetClock(&myClock);
			mySavedCandidateSize = QR_TextureStreaming::ourCandidateSize.load();
			// The fixtures are 16 x 16.
			QR_TextureStreaming::ourCandidateSize = 256;
			QR_TextureStreaming::ourOptionFlag = true;
			ASSERT_TRUE(myRender->BeginScene());
		}
		void TearDown() override
		{
			QR_TextureStreaming::ourOptionFlag = false;
			QR_TextureStreaming::ourPerLoadFlag = false;
			QR_TextureStreaming::ourCandidateSize = mySavedCandidateSize;
			QR_TextureStreaming::SetClock(nullptr);
			StopRender();
		}
		// One frame at aNow: the texture bound on stage 0 when aBoundFlag,
		// then the frame end.
		void Frame(QR_Texture* aTexture, u32 aNow, bool aBoundFlag)
		{
			myClock.myMs = aNow;
			QR_Render::EnterDeviceLock();
			ASSERT_TRUE(myRender->BeginScene());
			if (aBoundFlag)
				myRender->SelectTexture(aTexture, 0);
			myRender->SelectTexture(nullptr, 0);
			myRender->EndScene();
			QR_Render::LeaveDeviceLock();
		}
		u32 StageView(QR_Texture* aTexture)
		{
			myRender->SelectTexture(aTexture, 0);
			const u32 view = myRender->myShadow.myStageViews[0];
			myRender->SelectTexture(nullptr, 0);
			return view;
		}

		QR_GlStreamingClock myClock;
		s32 mySavedCandidateSize = 0;
	};
}

TEST_F(QR_RenderD3D10StreamingTest, AnUnboundMemberDropsAfterTheLimitAndReloadsWhenBoundAgain)
{
	const std::string name = std::string(TVN_GL_TEXTURE_FIXTURES) + "/dxt5";
	myClock.myMs = 1000;
	// Marked only while a loader's per-load switch is on.
	QR_TextureStreaming::ourPerLoadFlag = true;
	QR_Texture* texture =
		QR_Texture::GetTexture(name.c_str(), nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	QR_TextureStreaming::ourPerLoadFlag = false;
	ASSERT_NE(texture, nullptr);
	ASSERT_TRUE(texture->myStreamingFlag);
	ASSERT_EQ(QR_TextureStreaming::GetMemberCount(), 1);
	QR_Texture* lowRes = texture->myLowResVariant;
	ASSERT_NE(lowRes, nullptr);
	EXPECT_FALSE(lowRes->myStreamingFlag);
	EXPECT_EQ(lowRes->myWidth, 4); // two more halvings
	const u32 fullView = StageView(texture);
	const u32 lowView = StageView(lowRes);
	ASSERT_NE(fullView, 0u);
	ASSERT_NE(lowView, 0u);

	u32 now = 1000;
	for (; now < 6000; now += 500)
		Frame(texture, now, true);
	EXPECT_NE(texture->myDeviceData, nullptr) << "bound every frame";
	EXPECT_EQ(texture->myLastUse.load(), s32(now - 500));
	const u32 lastBound = now - 500;
	Frame(texture, lastBound + 1999, false);
	EXPECT_NE(texture->myDeviceData, nullptr);
	Frame(texture, lastBound + 2000, false);
	EXPECT_EQ(texture->myDeviceData, nullptr);
	EXPECT_TRUE(texture->mySwappedOutFlag.load());
	// Bound while dropped: the stage shows the low-resolution variant, and
	// the frame end queues the reload.
	EXPECT_EQ(StageView(texture), lowView);
	Frame(texture, lastBound + 5000, true);
	while (texture->myInFlightFlag.load())
		std::this_thread::yield();
	ASSERT_NE(texture->myDeviceData, nullptr);
	EXPECT_FALSE(texture->mySwappedOutFlag.load());
	EXPECT_NE(StageView(texture), lowView);
	EXPECT_NE(StageView(texture), 0u);
	EXPECT_EQ(texture->GetRefCount(), 1);
	texture->Release();
	EXPECT_EQ(QR_TextureStreaming::GetMemberCount(), 0);
}

// With the deferred switch a new member gets only its size; its texels come
// with the first reload after it is bound.
TEST_F(QR_RenderD3D10StreamingTest, ADeferredMemberStartsWithoutTexelsUntilBound)
{
	const std::string name = std::string(TVN_GL_TEXTURE_FIXTURES) + "/dxt1";
	myClock.myMs = 1000;
	QR_TextureStreaming::ourPerLoadFlag = true;
	QR_TextureStreaming::ourDeferredFlag = true;
	QR_Texture* texture =
		QR_Texture::GetTexture(name.c_str(), nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	QR_TextureStreaming::ourPerLoadFlag = false;
	QR_TextureStreaming::ourDeferredFlag = false;
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->myDeviceData, nullptr);
	EXPECT_TRUE(texture->mySwappedOutFlag.load());
	EXPECT_EQ(texture->myWidth, 16);
	ASSERT_NE(texture->myLowResVariant, nullptr);
	Frame(texture, 1100, true);
	while (texture->myInFlightFlag.load())
		std::this_thread::yield();
	EXPECT_NE(texture->myDeviceData, nullptr);
	texture->Release();
}
