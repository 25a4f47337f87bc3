// A camera widget on the GL renderer owner (headless, 640 x 480): its frame
// cache holds the harbor as its own camera sees it, and the picture drawn
// from the cache covers the widget's rectangle and nothing else.
#include "PL3D_RenderFrameFixture.h"

#include "QR_Render.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_ProducerCameraWidget.h"
#include "TVNP_ProducerViewRenderer.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
	// Looks down at the middle of the harbor; with two cameras also from
	// the other side.
	class HarborWidget : public TVNP_ProducerCameraWidget
	{
	public:
		HarborWidget(const CreateInfo& anInfo, bool aTwoCamerasFlag)
			: TVNP_ProducerCameraWidget(anInfo)
			, myTwoCamerasFlag(aTwoCamerasFlag)
		{
		}
		bool GetCamera(TVNP_ProducerCameraState& aStateOut) override
		{
			Pose(aStateOut, 560.0f, 0.0f);
			return true;
		}
		bool GetSecondCamera(TVNP_ProducerCameraState& aStateOut) override
		{
			Pose(aStateOut, 980.0f, 3.1415927f);
			return myTwoCamerasFlag;
		}
		static void Pose(TVNP_ProducerCameraState& aStateOut, f32 aZ, f32 aHeading)
		{
			aStateOut.myPosition = QC_Vector3f(768.0f, 260.0f, aZ);
			aStateOut.myPitch = 0.9f;
			aStateOut.myHeading = aHeading;
			aStateOut.myFov = 60.0f;
		}
		bool myTwoCamerasFlag;
	};

	class TVNP_ProducerCameraWidgetGlTest : public PL3D_RenderFrameTest
	{
	};
}

TEST_F(TVNP_ProducerCameraWidgetGlTest, TheFrameCacheShowsTheWorldInTheWidgetsRectangle)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	TVNP_ProducerCameraWidget::CreateInfo info;
	info.myId = 77;
	HarborWidget widget(info, false);
	widget.SetPositionRaw(0.25f, 0.25f);
	widget.SetSizeRaw(0.5f, 0.5f);
	// Two cameras in the top-right corner: 128 x 120 pixels.
	info.myId = 78;
	HarborWidget split(info, true);
	split.SetPositionRaw(0.8f, 0.0f);
	split.SetSizeRaw(0.2f, 0.25f);
	TVNP_ProducerViewRenderer& renderer = TVNP_ProducerViewRenderer::GetDefault();
	QR_Render* render = QR_Render::ourRenderer;

	myRender->UpdateCamera(false);
	ASSERT_TRUE(render->BeginDraw(true));
	widget.UpdateFrameCache(renderer);
	ASSERT_TRUE(widget.HasFrameCache()) << myLog.Joined();
	EXPECT_FALSE(widget.myDirtyFlag);
	// What the widget's camera rendered, where it rendered it.
	std::vector<u32> rendered(640 * 480);
	ASSERT_TRUE(render->ReadBackBuffer(rendered.data(), false));
	const s32 whole[4] = {0, 0, 640, 480};
	split.UpdateFrameCache(renderer);
	render->Clear(whole, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
	const f32 rect[4] = {widget.myX, widget.myY, widget.myWidth, widget.myHeight};
	const f32 splitRect[4] = {split.myX, split.myY, split.myWidth, split.myHeight};
	renderer.BeginCameraDrawing();
	widget.DrawFrame(rect, renderer);
	split.DrawFrame(splitRect, renderer);
	renderer.EndCameraDrawing();
	render->EndDraw(true);
	std::vector<u32> frame(640 * 480);
	ASSERT_TRUE(render->ReadBackBuffer(frame.data(), false));

	// Inside: the ground, lit and of more than one colour, as the camera
	// rendered it (the right way up); outside: black.
	s32 inside = 0, lit = 0, outsideLit = 0, differing = 0;
	auto near = [](u32 a, u32 b) {
		for (u32 shift = 0; shift < 24; shift += 8)
			if (std::abs(s32((a >> shift) & 0xFF) - s32((b >> shift) & 0xFF)) > 12)
				return false;
		return true;
	};
	u32 first = frame[240 * 640 + 320] & 0xFFFFFFu;
	bool variedFlag = false;
	for (s32 y = 0; y < 480; ++y)
		for (s32 x = 0; x < 640; ++x)
		{
			const u32 pixel = frame[size_t(y) * 640 + size_t(x)] & 0xFFFFFFu;
			const bool insideFlag = x >= 162 && x < 478 && y >= 122 && y < 358;
			const bool outsideFlag = (x < 158 || x >= 482 || y < 118 || y >= 362) && !(x >= 508 && y < 124);
			if (insideFlag)
			{
				++inside;
				lit += pixel != 0;
				differing += !near(pixel, rendered[size_t(y) * 640 + size_t(x)]);
				variedFlag = variedFlag || pixel != first;
			}
			else if (outsideFlag)
				outsideLit += pixel != 0;
		}
	EXPECT_GT(lit, inside * 9 / 10);
	EXPECT_TRUE(variedFlag);
	EXPECT_EQ(outsideLit, 0);
	EXPECT_LT(differing, inside / 20);

	// The two-camera picture: its views in rows 0 to 57 and 63 to 120 of
	// its 120, the strip between black.
	auto rowLit = [&frame](s32 aRow) {
		s32 count = 0;
		for (s32 x = 516; x < 636; ++x)
			count += (frame[size_t(aRow) * 640 + size_t(x)] & 0xFFFFFFu) != 0;
		return count;
	};
	for (s32 row : {2, 30, 55, 65, 90, 117})
		EXPECT_GT(rowLit(row), 100) << row;
	for (s32 row : {58, 60, 61})
		EXPECT_EQ(rowLit(row), 0) << row;
}
