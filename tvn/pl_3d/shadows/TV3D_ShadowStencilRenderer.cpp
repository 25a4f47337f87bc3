// The stencil shadow renderer: the volume batch, the stencil draws and the
// shadow fill.
#include "TV3D_ShadowStencilRenderer.h"

#include "QR_Camera.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_View.h"
#include "TV3D_ScreenQuad.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Each batch vertex is four 32-bit values. The reserve in the constructor, the append in
	// AppendVolume and the memcpy in PrivDraw all rely on this size, so they change together.
	constexpr s32 locVolumeStride = 16; // x, y, z and the colour word
	constexpr s32 locVolumeShaderEntry = 2; // the default shader's 3D coloured format
	// Stored bit for bit in a float slot. These bits read as the finite number -2^127, so copying
	// them as f32 keeps them intact; a colour whose bits form a NaN might not survive such a copy.
	constexpr u32 locVolumeColor = 0xff000000u;

	// Vertices already in target pixels: myRhw is written as 1, so no matrix is applied. The
	// member order and size are what the vertex stream receives in FillShadow.
	struct locFillVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
	};

	// Base states for both stencil draws and the overdraw view. Depth is tested but not written,
	// so volumes count against the scene without hiding one another. Colour is masked off; the
	// overdraw view instead writes alpha (8) and drops the depth test, so hidden layers count too.
	// The cull mode is left for FlushVolumes to choose.
	QR_RenderStates locVolumeStates(bool anOverdrawFlag)
	{
		QR_RenderStates states;
		states.myDepthTestFlag = !anOverdrawFlag;
		states.myDepthWriteFlag = false;
		states.myStencilTestFlag = true;
		states.myStencilFunction = QR_CMP_ALWAYS;
		states.myStencilRef = TV3D_ShadowStencilRenderer::STENCIL_CLEAR;
		states.myStencilMask = 255;
		states.myStencilWriteMask = 255;
		states.myStencilFail = QR_STENCIL_KEEP;
		states.myStencilDepthFail = QR_STENCIL_KEEP;
		states.myStencilPass = QR_STENCIL_INCREMENT_CLAMP;
		states.myColorWriteMask = anOverdrawFlag ? 8 : 0;
		return states;
	}
}

// Without a renderer no surface is looked up, but the batch storage is still reserved. A null or
// empty surface name skips the hard surface, and the hard fill then falls back to the single
// object colour.
TV3D_ShadowStencilRenderer::TV3D_ShadowStencilRenderer(const char* aStencilSurface)
{
	if (QR_Render::ourRenderer)
	{
		if (aStencilSurface && aStencilSurface[0])
			myHardSurface = QR_Surface::GetSurface(nullptr, aStencilSurface);
		// The hard fill draws its bands' vertex colours through the hard
		// surface (a draw without a surface shows one colour).
		if (myHardSurface)
			myHardInstance = QR_Surface::GetInstance(myHardSurface, 0, nullptr, nullptr);
		mySoftSurface = QR_Surface::GetSurface(nullptr, SOFT_SURFACE);
		if (mySoftSurface)
		{
			mySoftInstance = QR_Surface::GetInstance(mySoftSurface, 0, nullptr, nullptr);
			myOverdrawPasses[0] = QR_Surface::GetPassIndex(mySoftSurface, "DebugOverdrawPass1");
			myOverdrawPasses[1] = QR_Surface::GetPassIndex(mySoftSurface, "DebugOverdrawPass2");
		}
	}
	myVertices.reserve(std::size_t(MAX_VERTICES) * 4);
	myIndices.reserve(MAX_INDICES);
}

// The instances are owned here and go before the surfaces they were made from; the surfaces are
// released, not deleted.
TV3D_ShadowStencilRenderer::~TV3D_ShadowStencilRenderer()
{
	delete myHardInstance;
	delete mySoftInstance;
	if (myHardSurface)
		QR_Surface::Release(myHardSurface);
	if (mySoftSurface)
		QR_Surface::Release(mySoftSurface);
}

// Starts an empty batch and sets what stays the same for all volumes: shader, matrices, texture
// and object constants. Call it before AppendVolume; anything still batched is dropped, not drawn.
// FlushVolumes later sets only render states, so state changed by other drawing in between would
// carry into the volumes.
void TV3D_ShadowStencilRenderer::BeginVolumes()
{
	myVertices.clear();
	myIndices.clear();
	myBatchVertices = 0;
	myBatchIndices = 0;
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	(void)renderer->SetRenderStates(locVolumeStates(myOverdrawDebugFlag), QR_RENDERSTATES_ALL);
	if (QR_VertexShader* shader = QR_VertexShader::GetDefaultShader())
	{
		// World-space positions through the current view's matrices.
		shader->Activate(renderer->myDefaultShaders[locVolumeShaderEntry]);
		if (QR_View::ourCurrentView)
			QR_View::ourCurrentWorldView = &QR_View::ourCurrentView->myViewMatrix;
		QR_D3DVS_NormalMesh::UseWorldSpaceInputs(shader);
		shader->SetConstants(nullptr);
	}
	renderer->SelectTexture(nullptr, 0);
	// The overdraw view adds each layer's share to the alpha channel.
	QR_SurfaceInstance* instance = myOverdrawDebugFlag && myOverdrawPasses[0] >= 0 ? mySoftInstance : nullptr;
	// The pass index stays on the shared soft instance until DrawOverdrawResult resets it to -1.
	if (instance)
		instance->myPassIndex = myOverdrawPasses[0];
	renderer->SetObjectConstants(instance, locVolumeColor, -1.0f, -1);
}

// Shows the alpha gathered by the volume draws. Source and destination are weighted by destination
// alpha and its inverse, so a pixel with alpha 0 keeps its colour and one with full alpha takes
// the quad's. Mask 7 leaves the gathered alpha itself untouched.
void TV3D_ShadowStencilRenderer::DrawOverdrawResult(QR_Texture* aTarget)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	if (aTarget)
		(void)renderer->SetRenderTarget(aTarget, false, false);
	QR_RenderStates states;
	TV3D_ScreenQuad::ScreenStates(states, QR_BLEND_DEST_ALPHA, QR_BLEND_INV_DEST_ALPHA);
	states.myColorWriteMask = 7;
	(void)renderer->SetScreenSpaceMode(false);
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
	QR_SurfaceInstance* instance = myOverdrawPasses[1] >= 0 ? mySoftInstance : nullptr;
	if (instance)
		instance->myPassIndex = myOverdrawPasses[1];
	renderer->SetObjectConstants(instance, 0xFFFFFFFFu, -1.0f, -1);
	// A null render target means the back buffer, whose size comes from the settings.
	const s32 width = renderer->myRenderTarget ? renderer->myRenderTarget->myWidth : renderer->mySettings.myWidth;
	const s32 height = renderer->myRenderTarget ? renderer->myRenderTarget->myHeight : renderer->mySettings.myHeight;
	const f32 rect[4] = {0.0f, 0.0f, f32(width), f32(height)};
	(void)TV3D_ScreenQuad::DrawColored(*renderer, rect, 0xFFFFFFFFu);
	// The technique is forgotten again.
	if (instance)
		instance->myPassIndex = -1;
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
}

// Copies one part into the batch, moved to aPosition. aVertexSet 1 takes the soft vertices, and -1
// asks for the whole index list whatever the pass. myPassFlag is read here and again in
// FlushVolumes, so it must not change while a batch is pending: the batch would hold sides only
// but be drawn as capped, or the reverse.
void TV3D_ShadowStencilRenderer::AppendVolume(const TV3D_ShadowStencilPartState& aPart, s32 aVertexSet,
	QR_Render& aRenderer, const f32 (&aPosition)[3], f32 aFadeAlpha)
{
	(void)aRenderer;
	// 1.
	const bool softFlag = aVertexSet == 1;
	const std::vector<f32>& source = softFlag ? aPart.mySoftVertices : aPart.myVertices;
	const s32 vertexCount = softFlag ? aPart.mySoftVertexCount : aPart.myVertexCount;
	const bool wholeFlag = myPassFlag == 1 || aVertexSet == -1;
	// Cap indices come first in the list and side indices follow. With 12 cap and 36 side indices,
	// a depth-pass draw starts at index 12 and takes 36, while a capped one starts at 0 and takes
	// all 48.
	const s32 firstIndex = wholeFlag ? 0 : aPart.myCapIndexCount;
	const s32 indexCount = wholeFlag ? aPart.myIndexCount : aPart.mySideIndexCount;
	// 2.
	if (vertexCount <= 0 || indexCount <= 0)
		return;
	// A part has to fit an empty batch by itself, since it is not split across draws. The size
	// tests also keep the loops below inside the arrays. A part that fails is dropped whole and
	// leaves the batch as it was.
	if (indexCount > MAX_INDICES || vertexCount > MAX_VERTICES
		|| source.size() < std::size_t(vertexCount) * 3
		|| aPart.myIndices.size() < std::size_t(firstIndex + indexCount))
	{
		myErrorCode = ERROR_TOO_LARGE;
		return;
	}
	// 3.
	if (myBatchVertices + vertexCount > MAX_VERTICES || myBatchIndices + indexCount > MAX_INDICES)
		FlushVolumes();
	// 4.
	const f32 scale = aFadeAlpha >= 0.99f ? 1.0f : aFadeAlpha;
	for (s32 v = 0; v < vertexCount; ++v)
	{
		const f32* p = &source[std::size_t(v) * 3];
		f32 colour;
		const u32 word = locVolumeColor;
		std::memcpy(&colour, &word, sizeof(colour));
		myVertices.insert(myVertices.end(),
			{aPosition[0] + p[0] * scale, aPosition[1] + p[1] * scale, aPosition[2] + p[2] * scale, colour});
	}
	// Indices are shifted by the vertices already batched, so myBatchVertices may grow only after
	// this loop. Index 3 of a part appended after 100 vertices becomes 103.
	for (s32 i = 0; i < indexCount; ++i)
		myIndices.push_back(u16(aPart.myIndices[std::size_t(firstIndex + i)] + myBatchVertices));
	myBatchVertices += vertexCount;
	myBatchIndices += indexCount;
}

// Copies the batch into the renderer's buffers and draws it. The batch is kept, because
// FlushVolumes draws the same one two to four times. On a failed lock only the error code changes
// and the draw is not counted.
void TV3D_ShadowStencilRenderer::PrivDraw(QR_Render& aRenderer, s32 aVertexCount, s32 anIndexCount)
{
	void* vertices = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!aRenderer.DrawWithBaseIndex(locVolumeStride, &vertices, aVertexCount, &indices, anIndexCount, &base)
		|| !vertices || !indices)
	{
		myErrorCode = ERROR_LOCK;
		return;
	}
	std::memcpy(vertices, myVertices.data(), std::size_t(aVertexCount) * locVolumeStride);
	// The renderer may place the vertices anywhere in its shared buffer; base is the first one's
	// position there and is added to each index.
	for (s32 i = 0; i < anIndexCount; ++i)
		indices[i] = u16(myIndices[std::size_t(i)] + base);
	aRenderer.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, aVertexCount, anIndexCount / 3);
	++myDrawCount;
}

// Counts the batch into the stencil buffer, then empties it. The volume's clockwise faces add one
// where they pass the depth test and its counter-clockwise faces subtract one, so a pixel returns
// to the clear value unless its surface lies between them.
void TV3D_ShadowStencilRenderer::FlushVolumes()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (myBatchIndices == 0 || !renderer)
	{
		myVertices.clear();
		myIndices.clear();
		myBatchVertices = myBatchIndices = 0;
		return;
	}
	QR_RenderStates states = locVolumeStates(myOverdrawDebugFlag);
	const bool cappedFlag = myPassFlag == 1;
	if (ourTwoSidedFlag)
	{
		// With two-sided stencil both windings go through one draw, so culling must be off. The
		// plain stencil operations serve clockwise faces and the CCW ones the others.
		states.myCullMode = QR_CULL_NONE;
		states.myTwoSidedStencilFlag = true;
		states.myCCWStencilFunction = QR_CMP_ALWAYS;
		states.myCCWStencilPass = QR_STENCIL_DECREMENT_WRAP;
		states.myCCWStencilFail = QR_STENCIL_KEEP;
		states.myCCWStencilDepthFail = QR_STENCIL_KEEP;
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
		PrivDraw(*renderer, myBatchVertices, myBatchIndices);
		if (cappedFlag)
		{
			// The second capped draw turns the count into a depth-fail one. Clockwise faces gave
			// +1 on pass and now give -1 on pass and fail: net 0 in front of the scene, -1 behind
			// it. Counter-clockwise faces end at 0 and +1. Only hidden faces still count, so the
			// result holds with the camera inside a volume, provided the caps were batched.
			states.myStencilPass = QR_STENCIL_DECREMENT_WRAP;
			states.myStencilFail = QR_STENCIL_KEEP;
			states.myStencilDepthFail = QR_STENCIL_DECREMENT_WRAP;
			states.myCCWStencilPass = QR_STENCIL_INCREMENT_CLAMP;
			states.myCCWStencilFail = QR_STENCIL_KEEP;
			states.myCCWStencilDepthFail = QR_STENCIL_INCREMENT_CLAMP;
			(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
			PrivDraw(*renderer, myBatchVertices, myBatchIndices);
		}
	}
	else
	{
		// One winding per draw: culling counter-clockwise faces leaves the clockwise ones. The
		// increments come first, so the decrements have counts to take back.
		states.myCullMode = QR_CULL_COUNTER_CLOCKWISE;
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
		PrivDraw(*renderer, myBatchVertices, myBatchIndices);
		states.myCullMode = QR_CULL_CLOCKWISE;
		states.myStencilPass = QR_STENCIL_DECREMENT_WRAP;
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
		PrivDraw(*renderer, myBatchVertices, myBatchIndices);
		if (cappedFlag)
		{
			// Same correction as in the two-sided branch, split by winding. myStencilPass and
			// myStencilDepthFail must both be set again for each winding, as states carries over
			// from the draw before.
			states.myCullMode = QR_CULL_COUNTER_CLOCKWISE;
			states.myStencilPass = QR_STENCIL_DECREMENT_WRAP;
			states.myStencilFail = QR_STENCIL_KEEP;
			states.myStencilDepthFail = QR_STENCIL_DECREMENT_WRAP;
			(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
			PrivDraw(*renderer, myBatchVertices, myBatchIndices);
			states.myCullMode = QR_CULL_CLOCKWISE;
			states.myStencilPass = QR_STENCIL_INCREMENT_CLAMP;
			states.myStencilDepthFail = QR_STENCIL_INCREMENT_CLAMP;
			(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
			PrivDraw(*renderer, myBatchVertices, myBatchIndices);
		}
	}
	myVertices.clear();
	myIndices.clear();
	myBatchVertices = myBatchIndices = 0;
}

// One colour for each of the fill's four rows. Soft targets (any aTarget but -1) get aColor
// unchanged on all of them.
void TV3D_ShadowStencilRenderer::GetFillColors(u32 aColor, s32 aTarget, u32 (&aColorsOut)[4])
{
	if (aTarget != -1)
	{
		std::fill(std::begin(aColorsOut), std::end(aColorsOut), aColor);
		return;
	}
	const f32 alpha = f32(aColor >> 24) / 255.0f;
	u32 blended = 0xFF000000u;
	for (s32 shift = 0; shift <= 16; shift += 8)
	{
		const f32 c = f32((aColor >> shift) & 0xFFu) / 255.0f;
		// The hard fill multiplies the frame, so opacity is turned into a blend towards white. For
		// 0x80000000 alpha is 128/255 and each channel becomes 255 x (1 - 128/255) = 127, giving
		// 0xFF7F7F7F. Alpha 0 gives white, which changes nothing.
		const u32 channel = u32(std::lround(std::clamp(255.0f * (c * alpha + 1.0f - alpha), 0.0f, 255.0f)));
		blended |= channel << shift;
	}
	// The upper two rows are white, so the shadow is absent above the fade start and reaches full
	// strength at the fade stop.
	aColorsOut[0] = aColorsOut[1] = 0xFFFFFFFFu;
	aColorsOut[2] = aColorsOut[3] = blended;
}

// Draws the pending volumes, then darkens the marked pixels with three stacked bands. The flush
// must come first, since the fill reads the finished stencil counts; it also runs in the overdraw
// view, where the fill is skipped.
void TV3D_ShadowStencilRenderer::FillShadow(u32 aColor, bool aWriteColorFlag, bool aWriteAlphaFlag, s32 aTarget)
{
	// 1.
	FlushVolumes();
	QR_Render* renderer = QR_Render::ourRenderer;
	if (myOverdrawDebugFlag || !renderer)
		return;
	// 2.
	// Our fill's blending: the hard fill multiplies the frame by its colour,
	// the first soft fill writes the alpha term, the second adds its own.
	QR_RenderStates states;
	TV3D_ScreenQuad::ScreenStates(states, aTarget == -1 ? QR_BLEND_DEST_COLOR : QR_BLEND_ONE,
		aTarget == 1 ? QR_BLEND_ONE : QR_BLEND_ZERO);
	states.myStencilTestFlag = true;
	// Passes where the volumes left a count other than the clear value, positive or negative. All
	// operations keep the stencil, so a second soft fill finds the same pixels.
	states.myStencilFunction = QR_CMP_NOT_EQUAL;
	states.myStencilRef = STENCIL_CLEAR;
	states.myStencilMask = 255;
	states.myStencilWriteMask = 255;
	states.myStencilPass = states.myStencilFail = states.myStencilDepthFail = QR_STENCIL_KEEP;
	// Colour is 7 and alpha 8: colour alone gives 15 - 8 = 7, and neither gives 0.
	states.myColorWriteMask = 15 - (aWriteAlphaFlag ? 0 : 8) - (aWriteColorFlag ? 0 : 7);
	// 3. and 4.
	f32 fadeStart = 0.0f;
	f32 fadeStop = 0.0f;
	if (aTarget == -1 && TV3D_ShadowManager::ourSettings.myScreenFadeEnableFlag)
		TV3D_ShadowManager::GetScreenFade(fadeStart, fadeStop);
	(void)renderer->SetScreenSpaceMode(false);
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
	renderer->SelectTexture(nullptr, 0);
	// The soft targets' bands share one colour: no surface is needed.
	QR_SurfaceInstance* instance = aTarget == -1 ? myHardInstance : nullptr;

	renderer->SetObjectConstants(instance, instance ? 0xFFFFFFFFu : aColor, -1.0f, -1);
	// 5.
	const QR_View* view = QR_View::ourCurrentView;
	const f32 left = view ? f32(view->myCamera.myViewportX) : 0.0f;
	const f32 top = view ? f32(view->myCamera.myViewportY) : 0.0f;
	const f32 width = view ? f32(view->myCamera.myViewportWidth) : f32(renderer->mySettings.myWidth);
	const f32 height = view ? f32(view->myCamera.myViewportHeight) : f32(renderer->mySettings.myHeight);
	// Fade values are fractions of the view's height. For top 0, height 600, start 0.25 and stop
	// 0.5 the rows lie at -0.5, 149.5, 299.5 and 599.5. With both left at 0 the first two bands
	// have no height and the third covers the view. The half pixel lines texels and pixels up
	// under Direct3D 9 rules.
	const f32 rows[4] = {top - 0.5f, top - 0.5f + height * fadeStart, top - 0.5f + height * fadeStop,
		top + height - 0.5f};
	u32 colours[4];
	GetFillColors(aColor, aTarget, colours);

	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	const s32 targetWidth = renderer->myRenderTarget ? renderer->myRenderTarget->myWidth : renderer->mySettings.myWidth;
	const s32 targetHeight =
		renderer->myRenderTarget ? renderer->myRenderTarget->myHeight : renderer->mySettings.myHeight;
	// The rows already include the view's offset within the target, so the viewport has to span
	// the whole target while they are drawn. The view's own viewport is set again below.
	renderer->SetViewport(0, 0, targetWidth, targetHeight, 0.0f, 1.0f);
	if (renderer->DrawWithBaseIndex(s32(sizeof(locFillVertex)), &vertexPointer, 8, &indices, 18, &base))
	{
		auto* vertices = static_cast<locFillVertex*>(vertexPointer);
		for (s32 row = 0; row < 4; ++row)
		{
			vertices[row * 2] = {left - 0.5f, rows[row], 0.5f, 1.0f, colours[row]};
			vertices[row * 2 + 1] = {left + width - 0.5f, rows[row], 0.5f, 1.0f, colours[row]};
		}
		s32 k = 0;
		for (s32 band = 0; band < 3; ++band)
		{
			// Each band shares its lower row with the next one. Band 1 starts at vertex 2 and
			// gives triangles 2, 3, 5 and 2, 5, 4.
			const u16 a = u16(base + band * 2);
			const u16 pattern[6] = {a, u16(a + 1), u16(a + 3), a, u16(a + 3), u16(a + 2)};
			for (u16 index : pattern)
				indices[k++] = index;
		}
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 8, 6);
	}
	// 6.
	if (view)
		renderer->SetViewport(view->myCamera.myViewportX, view->myCamera.myViewportY, view->myCamera.myViewportWidth,
			view->myCamera.myViewportHeight, 0.0f, 1.0f);
	// Only the stencil and colour-write groups are reset, also when the buffers could not be
	// locked. Alpha writes stay off (7), and the fill's blending remains set for the next caller
	// to replace.
	QR_RenderStates after;
	after.myStencilTestFlag = false;
	after.myColorWriteMask = 7;
	(void)renderer->SetRenderStates(after, QR_RENDERSTATES_STENCIL | QR_RENDERSTATES_COLOR_WRITE);
}

// Clears only the alpha channel to zero: mask 8 shields the colour, and the blend replaces instead
// of adding. The caller passes the size in pixels of the target already bound.
void TV3D_ShadowStencilRenderer::ClearTarget(s32 aWidth, s32 aHeight)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	QR_RenderStates states;
	TV3D_ScreenQuad::ScreenStates(states, QR_BLEND_ONE, QR_BLEND_ZERO);
	states.myColorWriteMask = 8;
	(void)renderer->SetScreenSpaceMode(false);
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
	renderer->SetObjectConstants(nullptr, 0, -1.0f, -1);
	const f32 rect[4] = {0.0f, 0.0f, f32(aWidth), f32(aHeight)};
	(void)TV3D_ScreenQuad::DrawColored(*renderer, rect, 0);
}
