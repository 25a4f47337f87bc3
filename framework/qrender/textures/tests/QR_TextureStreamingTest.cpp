// Texture streaming through the texture recording renderer, on a clock the
// test advances: a member undrawn for the limit loses its device data at the
// next frame end and is reloaded on the texture task once drawn again; while
// paused nothing moves; a job holding the last reference destroys the texture
// instead of loading it.
#include "QR_TextureRecordingRender.h"
#include "QR_TextureStreaming.h"

#include "QC_ClockSource.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Sleep moves the time forward instead of waiting, so no test depends on real time. The value
	// is atomic because the texture task reads it while the test thread sets it.
	class QR_StreamingTestClock : public QC_ClockSource
	{
	public:
		u64 ReadCounter() override { return 0; }
		u64 GetCounterFrequency() override { return 0; }
		u32 ReadMilliseconds() override { return myMs.load(); }
		void Sleep(u32 aMilliseconds) override { myMs.fetch_add(aMilliseconds); }
		std::atomic<u32> myMs{0};
	};

	class QR_TextureStreamingTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_Render::ourRenderer = &myRender;
			QR_TextureStreaming::SetClock(&myClock);
			// Taken before the texture is made, so that TearDown can tell whether it was
			// destroyed.
			myCountBefore = QR_Texture::GetCount();
			myTexels.assign(64, 0xFF336699u);
			QR_TexturePicture picture;
			picture.myWidth = 8;
			picture.myHeight = 8;
			picture.myPixels = myTexels.data();
			myTexture = QR_Texture::GetTexture("streamed/big", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_FROM_PICTURE,
				&picture, -1);
			ASSERT_NE(myTexture, nullptr);
			ASSERT_NE(myTexture->myDeviceData, nullptr);
			// The 8 x 8 picture is far below the default candidate size, so the test enters it in
			// the list directly instead of going through MarkCandidate.
			QR_TextureStreaming::AddMember(myTexture);
			myRender.Calls().clear();
		}
		void TearDown() override
		{
			// The release comes while renderer and clock are still installed. The pointer is null
			// when a test has already given its reference away.
			if (myTexture)
				myTexture->Release();
			EXPECT_EQ(QR_TextureStreaming::GetMemberCount(), 0);
			EXPECT_EQ(QR_Texture::GetCount(), myCountBefore);
			QR_TextureStreaming::ourPausedFlag = false;
			QR_TextureStreaming::ourQuickFlag = false;
			QR_TextureStreaming::SetClock(nullptr);
			QR_Render::ourRenderer = nullptr;
		}
		// One frame end at aNow; a drawn member gets its last use as the back
		// end gives it when it selects the texture.
		void Frame(u32 aNow, bool aDrawnFlag)
		{
			// Clock and last use are set before the update, which compares the two; a drawn member
			// thus has an age of zero in its own frame.
			myClock.myMs = aNow;
			if (aDrawnFlag)
				myTexture->myLastUse = s32(aNow);
			QR_Texture::UpdateStreaming();
		}
		void WaitForTheJob()
		{
			// The flag is read through myTexture, so the caller must still hold its own reference
			// while it waits.
			while (myTexture->myInFlightFlag.load())
				std::this_thread::yield();
		}
		s32 CountCalls(const char* aPrefix)
		{
			s32 count = 0;
			// Searching backwards from position 0 can match only at the start of the line, which
			// makes this a prefix test.
			for (const std::string& call : myRender.Calls())
				count += call.rfind(aPrefix, 0) == 0 ? 1 : 0;
			return count;
		}

		QR_TextureRecordingRender myRender;
		QR_StreamingTestClock myClock;
		std::vector<u32> myTexels;
		QR_Texture* myTexture = nullptr;
		s32 myCountBefore = 0;
	};
}

TEST_F(QR_TextureStreamingTest, AnUndrawnMemberDropsAfterTheLimitAndReloadsOnTheTextureTaskWhenDrawnAgain)
{
	struct LimitCase
	{
		bool myQuickFlag;
		u32 myLimitMs;
	};
	const LimitCase cases[] = {{false, 2000}, {true, 500}};
	u32 now = 1000;
	for (const LimitCase& c : cases)
	{
		SCOPED_TRACE(c.myLimitMs);
		// In the first round the last draw is at 6900: 8899 keeps the data, 8900 drops them, 16900
		// queues nothing and the draw at 18900 reloads. The second round goes on from 18900 with
		// the quick limit, so its last draw is at 20300 and the drop comes at 20800.
		QR_TextureStreaming::ourQuickFlag = c.myQuickFlag;
		// Drawn every frame for longer than the limit: kept.
		for (u32 end = now + 3 * c.myLimitMs; now < end; now += 100)
			Frame(now, true);
		EXPECT_NE(myTexture->myDeviceData, nullptr);
		const u32 lastDrawn = now - 100;
		Frame(lastDrawn + c.myLimitMs - 1, false);
		EXPECT_NE(myTexture->myDeviceData, nullptr);
		EXPECT_EQ(CountCalls("ReleaseTexture"), 0);

		Frame(lastDrawn + c.myLimitMs, false);
		EXPECT_EQ(myTexture->myDeviceData, nullptr);
		EXPECT_TRUE(myTexture->mySwappedOutFlag.load());
		EXPECT_EQ(CountCalls("ReleaseTexture"), 1);
		// Undrawn frames queue nothing.
		Frame(lastDrawn + 5 * c.myLimitMs, false);
		EXPECT_FALSE(myTexture->myInFlightFlag.load());

		now = lastDrawn + 6 * c.myLimitMs;
		Frame(now, true);
		WaitForTheJob();
		EXPECT_NE(myTexture->myDeviceData, nullptr);
		EXPECT_FALSE(myTexture->mySwappedOutFlag.load());
		EXPECT_EQ(CountCalls("PrepareTexture streamed/big 8x8"), 1);
		EXPECT_EQ(myTexture->GetRefCount(), 1);
		myRender.Calls().clear();
	}
}

TEST_F(QR_TextureStreamingTest, WhilePausedNothingIsDroppedAndNoReloadIsQueued)
{
	Frame(1000, true);
	QR_TextureStreaming::ourPausedFlag = true;
	// Without the pause this frame would drop the member, 59000 ms after its last draw.
	Frame(60000, false);
	EXPECT_NE(myTexture->myDeviceData, nullptr);
	QR_TextureStreaming::ourPausedFlag = false;
	// The paused frame counted as a use.
	Frame(61999, false);
	EXPECT_NE(myTexture->myDeviceData, nullptr);
	Frame(62000, false);
	EXPECT_EQ(myTexture->myDeviceData, nullptr);

	QR_TextureStreaming::ourPausedFlag = true;
	// The draw makes the dropped member due for a reload, but the paused update returns before the
	// pass that queues one. The next unpaused frame queues it.
	Frame(63000, true);
	EXPECT_FALSE(myTexture->myInFlightFlag.load());
	EXPECT_EQ(myTexture->myDeviceData, nullptr);
	QR_TextureStreaming::ourPausedFlag = false;
	Frame(63001, true);
	WaitForTheJob();
	EXPECT_NE(myTexture->myDeviceData, nullptr);
}

TEST_F(QR_TextureStreamingTest, AJobHoldingTheLastReferenceDestroysTheTextureWithoutLoadingIt)
{
	Frame(1000, true);
	Frame(3000, false);
	ASSERT_EQ(myTexture->myDeviceData, nullptr);

	// The one worker of the texture task is held busy until the owner has let
	// the texture go.
	std::atomic<bool> goFlag{false};
	// The queued argument is this pointer, and the job receives the address of the queued value;
	// the lambda therefore dereferences twice to reach the flag.
	std::atomic<bool>* go = &goFlag;
	ASSERT_TRUE(QT_Supervisor::PostTask(nullptr, myRender.myTextureTask,
		[](void* anArgument) {
			std::atomic<bool>* flag = *static_cast<std::atomic<bool>**>(anArgument);
			while (!flag->load())
				std::this_thread::yield();
		},
		go));
	Frame(3100, true);
	ASSERT_TRUE(myTexture->myInFlightFlag.load());
	// One reference belongs to the test and one to the queued job.
	EXPECT_EQ(myTexture->GetRefCount(), 2);
	myTexture->Release();
	myTexture = nullptr;
	// The worker may go on only after the release above. Earlier, the job could still count two
	// references and load the texture.
	goFlag = true;
	// The texture may be gone at any moment now, so the wait polls the global count and not the
	// texture's own flag.
	while (QR_Texture::GetCount() != myCountBefore)
		std::this_thread::yield();
	EXPECT_EQ(CountCalls("PrepareTexture"), 0);
}

namespace
{
	// A back end that marks its direct loads as streaming candidates.
	class QR_StreamingCandidateRender : public QR_TextureRecordingRender
	{
	public:
		bool LoadSpecialTexture(QR_Texture* aTexture, const char* aName) override
		{
			if (!QR_TextureRecordingRender::LoadSpecialTexture(aTexture, aName))
				return false;
			(void)QR_TextureStreaming::MarkCandidate(aTexture, aTexture->mySourceWidth, aTexture->mySourceHeight);
			return true;
		}
	};
}

TEST(QR_TextureStreamingVariants, ACandidateLoadedByALoaderGetsALowResolutionVariantWithTwoMoreHalvings)
{
	QR_StreamingCandidateRender render;
	render.mySupportsDXT5Flag = true;
	QR_Render::ourRenderer = &render;
	const s32 countBefore = QR_Texture::GetCount();
	QR_TextureStreaming::ourOptionFlag = true;
	// With a threshold of one texel the size test cannot reject the fixture, so the per-load
	// switch alone decides between the two rounds.
	QR_TextureStreaming::ourCandidateSize = 1;
	const std::string path = std::string(TVN_TEXTURE_FIXTURES) + "/stone.dds";
	for (const bool perLoadFlag : {true, false})
	{
		SCOPED_TRACE(perLoadFlag);
		QR_TextureStreaming::ourPerLoadFlag = perLoadFlag;
		render.Calls().clear();
		QR_Texture* texture = QR_Texture::GetTexture(path.c_str(), nullptr, QR_ALPHA_OPAQUE, 1, nullptr, -1);
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(QR_TextureStreaming::ourPerLoadFlag.load(), perLoadFlag);
		std::vector<std::string> loads;
		for (const std::string& call : render.Calls())
		{
			// Only the part from the first level on is kept. The nine characters compared below
			// include the space after the digit, so 2 cannot match 20.
			if (call.rfind("LoadSpecialTexture", 0) == 0)
				loads.push_back(call.substr(call.find(" first=")));
		}
		if (perLoadFlag)
		{
			EXPECT_TRUE(texture->myStreamingFlag);
			ASSERT_NE(texture->myLowResVariant, nullptr);
			const QR_Texture* variant = texture->myLowResVariant;
			EXPECT_TRUE(variant->IsLowRes());
			EXPECT_FALSE(variant->myStreamingFlag);
			EXPECT_EQ(variant->myParent, texture);
			EXPECT_EQ(QR_TextureStreaming::GetMemberCount(), 1);
			EXPECT_EQ(QR_TextureStreaming::GetMember(0), texture);
			ASSERT_EQ(loads.size(), 2u);
			EXPECT_EQ(loads[0].substr(0, 9), " first=0 ");
			EXPECT_EQ(loads[1].substr(0, 9), " first=2 ");
		}
		else
		{
			EXPECT_FALSE(texture->myStreamingFlag);
			EXPECT_EQ(texture->myLowResVariant, nullptr);
			EXPECT_EQ(loads.size(), 1u);
		}
		texture->Release();
		// Releasing the texture must take its list entry and its low-resolution variant with it;
		// the count below would show a variant left alive.
		EXPECT_EQ(QR_TextureStreaming::GetMemberCount(), 0);
		EXPECT_EQ(QR_Texture::GetCount(), countBefore);
	}
	// These settings belong to the whole process and would carry over into later tests.
	QR_TextureStreaming::ourOptionFlag = false;
	QR_TextureStreaming::ourPerLoadFlag = false;
	QR_TextureStreaming::ourCandidateSize = 262144;
	QR_Render::ourRenderer = nullptr;
}
