// The particle detail texture, drawn once a frame from the four scrolling
// noise layers through the detail surface.
#include "QR_ParticleRender.h"

#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"

#include <cstring>

namespace
{
	// A pre-transformed vertex of the detail quad.
	struct DetailVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	// Four position floats, a colour and two texture coordinates make 16 + 4 + 8 bytes. The size
	// is also used as the buffer's stride, so padding would shift every vertex after the first.
	static_assert(sizeof(DetailVertex) == 28);

	// The weights of layers 0 to 3: 8/15, 4/15, 2/15, 1/15.
	const f32 locLayerWeights[4] = {0.53333336f, 0.26666668f, 0.13333334f, 0.06666667f};
}

// Everything needed is checked before any state changes, so an early return leaves the renderer as
// it was. After that, the current view and render target are borrowed and have to be put back at
// the end.
void QR_ParticleRender::PrivDrawDetail()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !myDetailView || !myDetailTexture || !myDetailSurface)
		return;
	QR_View* previous = QR_View::ourCurrentView;
	myDetailView->myCamera.SetViewport(0, 0, DETAIL_SIZE, DETAIL_SIZE, 0.0f);
	myDetailView->myCamera.UpdateProjection(0.0f);
	myDetailView->BeginFrame(false, 0);
	myDetailView->Activate();

	QR_Texture* target = render->myRenderTarget;
	(void)render->SetRenderTarget(myDetailTexture, false, false);
	// The view was activated with the previous target, which clamped its
	// viewport to that target's size: the whole texture is drawn.
	render->SetViewport(0, 0, DETAIL_SIZE, DETAIL_SIZE, 0.0f, 1.0f);
	const s32 rectangle[4] = {0, 0, DETAIL_SIZE, DETAIL_SIZE};
	render->Clear(rectangle, QR_CLEAR_COLOR, 0, 0.0f, 0);

	// Slot 1 takes the layer weights, slot 2 the scroll positions, and the slots from 3 on the
	// four origins of each layer.
	std::memcpy(render->myCustomConstants[1], locLayerWeights, sizeof(locLayerWeights));
	std::memcpy(render->myCustomConstants[2], myLayerPositions, sizeof(myLayerPositions));
	for (s32 layer = 0; layer < LAYER_COUNT; ++layer)
		std::memcpy(render->myCustomConstants[3 + layer], myLayerOrigins[layer], sizeof(myLayerOrigins[layer]));
	render->SetObjectConstants(myDetailSurface, 0xFF000000u, -1.0f, -1);

	// The quad is already in screen coordinates, so no world-view matrix applies.
	QR_View::ourCurrentWorldView = nullptr;
	if (QR_VertexShader* shader = QR_VertexShader::GetDefaultShader())
	{
		(void)shader->Activate(myQuadEntry);
		(void)shader->SetConstants(nullptr);
	}
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myDepthWriteFlag = false;
	(void)render->SetRenderStates(states, -1);

	if (QR_VertexBuffer* buffer = render->myDynamicVertexBuffer)
	{
		// The dynamic buffer belongs to the renderer, so its stride is set to this vertex size
		// before the lock.
		buffer->myStride = s32(sizeof(DetailVertex));
		void* pointer = nullptr;
		if (render->LockDynamicVertexBuffer(buffer, &pointer, 4, nullptr))
		{
			// The half-pixel shift matches pixel centres at whole coordinates, as in Direct3D 9.
			// For a size of 256 the quad runs from -0.5 to 255.5, and pixel k samples (k + 0.5) /
			// 256, the centre of texel k.
			const f32 far = f32(DETAIL_SIZE) - 0.5f;
			// Corners go top left, top right, bottom left, bottom right, the order a two-triangle
			// strip needs.
			const DetailVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, 0xffffffffu, 0.0f, 0.0f},
				{far, -0.5f, 0.5f, 1.0f, 0xffffffffu, 1.0f, 0.0f}, {-0.5f, far, 0.5f, 1.0f, 0xffffffffu, 0.0f, 1.0f},
				{far, far, 0.5f, 1.0f, 0xffffffffu, 1.0f, 1.0f}};
			std::memcpy(pointer, quad, sizeof(quad));
			render->DrawVertexBuffer(&buffer, QR_PRIM_TRIANGLE_STRIP, 4);
		}
	}

	myDetailView->EndFrame(false);
	(void)render->SetRenderTarget(target, true, false);
	// The old target is bound again before this activation, because activating a view clamps its
	// viewport to the target bound at that moment.
	if (previous)
		previous->Activate();
	else
		QR_View::ourCurrentView = nullptr;
}
