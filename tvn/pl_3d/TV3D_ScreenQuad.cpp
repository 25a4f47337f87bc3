// The atmosphere passes' screen-space quad.
#include "TV3D_ScreenQuad.h"

#include "QR_Render.h"
#include "QR_RenderStates.h"

// The last two values of aRect are a size, while those of aTexture are an end point, so the two
// are interpolated differently.
bool TV3D_ScreenQuad::Draw(QR_Render& aRenderer, const f32 (&aRect)[4], const f32 (&aTexture)[4])
{
	struct Vertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	// Asks for room for 4 vertices and 6 indices; base receives the number that the quad's first
	// vertex has for the index buffer.
	if (!aRenderer.DrawWithBaseIndex(s32(sizeof(Vertex)), &vertexPointer, 4, &indices, 6, &base))
		return false;
	Vertex* vertices = static_cast<Vertex*>(vertexPointer);
	const f32 corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
	for (s32 i = 0; i < 4; ++i)
	{
		const f32 cx = corners[i][0];
		const f32 cy = corners[i][1];
		// For aRect {10, 20, 100, 50}, corner 2 lands at (109.5, 69.5) and takes the texture pair
		// (u1, v1).
		vertices[i] = {aRect[0] + cx * aRect[2] - 0.5f, aRect[1] + cy * aRect[3] - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu,
			aTexture[0] + cx * (aTexture[2] - aTexture[0]), aTexture[1] + cy * (aTexture[3] - aTexture[1])};
	}
	const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
	// Both triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8,
	// 9, 10, 8, 10, 11.
	for (s32 k = 0; k < 6; ++k)
		indices[k] = u16(base + pattern[k]);
	aRenderer.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	return true;
}

bool TV3D_ScreenQuad::DrawColored(QR_Render& aRenderer, const f32 (&aRect)[4], u32 aColor)
{
	// Without the texture pair a vertex takes 20 bytes instead of the 28 in Draw, and the stride
	// passed below must match.
	struct Vertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
	};
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!aRenderer.DrawWithBaseIndex(s32(sizeof(Vertex)), &vertexPointer, 4, &indices, 6, &base))
		return false;
	Vertex* vertices = static_cast<Vertex*>(vertexPointer);
	const f32 left = aRect[0] - 0.5f;
	const f32 top = aRect[1] - 0.5f;
	const f32 right = aRect[0] + aRect[2] - 0.5f;
	const f32 bottom = aRect[1] + aRect[3] - 0.5f;
	vertices[0] = {left, top, 0.5f, 1.0f, aColor};
	vertices[1] = {right, top, 0.5f, 1.0f, aColor};
	vertices[2] = {right, bottom, 0.5f, 1.0f, aColor};
	vertices[3] = {left, bottom, 0.5f, 1.0f, aColor};
	const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
	for (s32 k = 0; k < 6; ++k)
		indices[k] = u16(base + pattern[k]);
	aRenderer.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	return true;
}

void TV3D_ScreenQuad::ScreenStates(QR_RenderStates& aStatesOut, s32 aSource, s32 aDestination)
{
	// Everything the caller had set in aStatesOut is reset to defaults here, so further changes
	// belong after this call.
	aStatesOut = QR_RenderStates();
	aStatesOut.myDepthTestFlag = false;
	aStatesOut.myDepthWriteFlag = false;
	aStatesOut.myDepthFunction = QR_CMP_ALWAYS;
	aStatesOut.myCullMode = QR_CULL_NONE;
	aStatesOut.myBlendOverrideFlag = true;
	aStatesOut.mySrcBlend = aSource;
	aStatesOut.myDestBlend = aDestination;
	aStatesOut.myColorWriteMask = 15;
}
