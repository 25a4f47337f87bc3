// The GL tests of the world's render targets (llvmpipe): one frame drawn
// with a camera over the ground, and a target's texels read back through
// the back buffer (the back buffer the target's size).
#pragma once

#include "QR_RenderD3D10.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <vector>

// One scene with the camera at (anX, 60, aZ) over a square viewport of
// aSide pixels, current while aDraw runs; no view is current afterwards.
template <typename Draw>
void PL3D_GlCameraFrame(QR_RenderD3D10& aRender, s32 aSide, f32 anX, f32 aZ, Draw aDraw)
{
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][0] = anX;
	view.myCamera.myWorldMatrix.m[3][1] = 60.0f;
	view.myCamera.myWorldMatrix.m[3][2] = aZ;
	view.myCamera.SetViewport(0, 0, aSide, aSide, 0.0f);
	view.myCamera.UpdateProjection(0.0f);
	view.BeginFrame(false, 0);
	view.Activate();
	ASSERT_TRUE(aRender.BeginScene());
	aDraw();
	aRender.EndScene();
	view.EndFrame(false);
	QR_View::ourCurrentView = nullptr;
}

// The target's aSide x aSide texels, 0xAARRGGBB, top row first.
inline std::vector<u32> PL3D_GlReadTarget(QR_RenderD3D10& aRender, QR_Texture* aTexture, s32 aSide)
{
	std::vector<u32> pixels(size_t(aSide) * size_t(aSide));
	EXPECT_TRUE(aRender.BeginScene());
	aRender.Clear(nullptr, QR_CLEAR_COLOR, 0xff0000ffu, 1.0f, 0);
	EXPECT_TRUE(aRender.TextureToBackbuffer(aTexture, nullptr));
	aRender.EndScene();
	EXPECT_TRUE(aRender.ReadBackBuffer(pixels.data(), false));
	return pixels;
}
