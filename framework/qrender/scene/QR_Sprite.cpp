/*
 * Builds textured screen-pixel quads and sends them to the renderer as four-vertex strips. The
 * creation paths fetch a texture, wrap it in a surface instance and record a size, while the draw
 * calls ask the instance for its texture again, turn the sizes into texture coordinates and pass
 * four corners to PrivDrawQuad. That method adds the viewport origin, sets the render states and
 * fills the renderer's shared dynamic vertex buffer. Destroy deletes the instance only for sprites
 * that own it; a sprite from Create leaves it to the caller.
 */
#include "QR_Sprite.h"

#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include "QC_Image.h"

#include <cmath>
#include <vector>

namespace
{
	// Pre-transformed screen vertex: x, y, depth, reciprocal w, colour, u, v.
	struct QR_SpriteVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(QR_SpriteVertex) == 28, "sprite vertices are 28 bytes");

	// Truncation is towards zero, so 10.7 becomes 9.5 and -0.3 becomes -0.5.
	f32 SpritePixel(f32 aValue) { return std::trunc(aValue) - 0.5f; }
	// Share of the texture that the image covers: 100 image pixels in a texture of 128 give
	// 0.78125. An image larger than its texture is capped at 1, and a texture size of 0 gives 0
	// instead of a division by zero.
	f32 SpriteExtent(s32 anImage, s32 aTexture)
	{
		if (aTexture <= 0)
			return 0.0f;
		const f32 extent = f32(anImage) / f32(aTexture);
		return extent < 1.0f ? extent : 1.0f;
	}
	constexpr u32 SPRITE_FILE_FLAGS = QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_SKIP | QR_TEXTURE_NO_FALLBACK;
	constexpr u32 SPRITE_IMAGE_FLAGS = QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_SKIP;
}

QR_Sprite* QR_Sprite::Create(QR_SurfaceInstance* anInstance)
{
	QR_Sprite* sprite = new QR_Sprite();
	sprite->myInstance = anInstance;
	s32 imageWidth = 0, imageHeight = 0;
	sprite->PrivTextureSizes(sprite->myWidth, sprite->myHeight, imageWidth, imageHeight);
	return sprite;
}

QR_Sprite* QR_Sprite::PrivCreateOwning(QR_Texture* aTexture)
{
	// The texture's alpha kind, not the caller, decides between the blended and the solid surface.
	const bool alphaFlag = aTexture->myAlphaKind == QR_ALPHA_BLEND;
	QR_SurfaceInstance* instance =
		QR_Surface::GetInstanceWithTexture(alphaFlag ? "INTERNAL_ALPHA" : "INTERNAL_SOLID", aTexture->myName.GetText());
	// Name and sizes are read before Release; nothing touches aTexture after it.
	const s32 imageWidth = aTexture->mySourceWidth;
	const s32 imageHeight = aTexture->mySourceHeight;
	aTexture->Release();
	// The texture reference is already given up here, so this failure path must not release it
	// again.
	if (!instance)
		return nullptr;
	QR_Sprite* sprite = new QR_Sprite();
	sprite->myInstance = instance;
	sprite->myOwnedFlag = true;
	sprite->myWidth = imageWidth;
	sprite->myHeight = imageHeight;
	return sprite;
}

QR_Sprite* QR_Sprite::CreateFromFile(const char* aTextureName)
{
	QR_Texture* texture = QR_Texture::GetTexture(aTextureName, nullptr, QR_ALPHA_OPAQUE, SPRITE_FILE_FLAGS, nullptr, -1);
	return texture ? PrivCreateOwning(texture) : nullptr;
}

QR_Sprite* QR_Sprite::CreateFromImage(const QC_Image* anImage, const char* aTextureName)
{
	if (!anImage)
		return nullptr;
	// 32-bit texels 0xAARRGGBB from the image's A, R, G, B bytes.
	std::vector<u32> texels(size_t(anImage->myWidth) * size_t(anImage->myHeight));
	// Row by row: in an image 4 wide, index 5 is x 1, y 1. With a width of 0 the vector is empty,
	// so the division by the width is never reached.
	for (size_t i = 0; i < texels.size(); ++i)
	{
		u8 rgba[4];
		(void)anImage->GetPixelRGBA(s32(i % size_t(anImage->myWidth)), s32(i / size_t(anImage->myWidth)), rgba);
		// R 0x10, G 0x20, B 0x30 and A 0x40 pack to 0x40102030.
		texels[i] = (u32(rgba[3]) << 24) | (u32(rgba[0]) << 16) | (u32(rgba[1]) << 8) | rgba[2];
	}
	QR_TexturePicture picture;
	picture.myWidth = anImage->myWidth;
	picture.myHeight = anImage->myHeight;
	// Only borrowed: the vector has to outlive both the texture lookup and the update below.
	picture.myPixels = texels.data();
	QR_Texture* texture = QR_Texture::GetTexture(aTextureName, nullptr, QR_ALPHA_BLEND, SPRITE_IMAGE_FLAGS, &picture, -1);
	if (!texture)
		return nullptr;
	// Pushing the pixels explicitly means the result does not depend on what the lookup did with
	// the picture. On failure the reference is released here; on success PrivCreateOwning gives it
	// up.
	if (!texture->UpdateFromImage(&picture))
	{
		texture->Release();
		return nullptr;
	}
	return PrivCreateOwning(texture);
}

void QR_Sprite::Destroy(QR_Sprite* aSprite)
{
	if (!aSprite)
		return;
	// The instance goes first, because its pointer is stored in the sprite.
	if (aSprite->myOwnedFlag)
		delete aSprite->myInstance;
	delete aSprite;
}

void QR_Sprite::PrivTextureSizes(s32& aTextureWidth, s32& aTextureHeight, s32& anImageWidth, s32& anImageHeight) const
{
	// Asked anew at each call, so the draws follow the instance's present texture and not the size
	// stored at creation.
	const QR_Texture* texture = myInstance ? myInstance->GetCurrentTexture(0, 0.0f) : nullptr;
	aTextureWidth = texture ? texture->myWidth : 0;
	aTextureHeight = texture ? texture->myHeight : 0;
	anImageWidth = texture ? texture->mySourceWidth : 0;
	anImageHeight = texture ? texture->mySourceHeight : 0;
}

bool QR_Sprite::PrivDrawQuad(const f32 aX[4], const f32 aY[4], const f32 aU[4], const f32 aV[4])
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !renderer->myDynamicVertexBuffer)
		return false;
	// Viewport origins are whole numbers, so adding them after the callers' rounding keeps the
	// half-pixel placement. Without a current view the origin stays at 0, 0.
	f32 originX = 0.0f, originY = 0.0f;
	if (QR_View::ourCurrentView)
	{
		originX = f32(QR_View::ourCurrentView->myCamera.myViewportX);
		originY = f32(QR_View::ourCurrentView->myCamera.myViewportY);
	}
	if (myBlendFlag)
	{
		QR_RenderStates states;
		states.myDepthFunction = QR_CMP_ALWAYS;
		states.mySrcBlend = QR_BLEND_SRC_ALPHA;
		states.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
		states.myBlendOverrideFlag = true;
		renderer->SetRenderStates(states, -1);
	}
	else
		renderer->SetScreenSpaceMode(true);
	QR_VertexBuffer* buffer = renderer->myDynamicVertexBuffer;
	// Other users share this buffer, so the stride is set for this vertex layout before each lock.
	buffer->myStride = s32(sizeof(QR_SpriteVertex));
	void* pointer = nullptr;
	if (!renderer->LockDynamicVertexBuffer(buffer, &pointer, 4, nullptr) || !pointer)
		return false;
	QR_SpriteVertex* vertices = static_cast<QR_SpriteVertex*>(pointer);
	// The strip forms triangles from corners 0, 1, 2 and 1, 2, 3, which is why the order is
	// top-left, top-right, bottom-left, bottom-right. The equal reciprocal w on all corners keeps
	// the texture mapping free of perspective.
	for (s32 i = 0; i < 4; ++i)
		vertices[i] = {aX[i] + originX, aY[i] + originY, 0.5f, 0.5f, myColor, aU[i], aV[i]};
	renderer->SetObjectConstants(myInstance, myColor, -1.0f, -1);
	QR_VertexBuffer* streams[1] = {buffer};
	renderer->DrawVertexBuffer(streams, QR_PRIM_TRIANGLE_STRIP, 4);
	return true;
}

bool QR_Sprite::Draw(f32 anX, f32 aY)
{
	s32 textureWidth, textureHeight, imageWidth, imageHeight;
	PrivTextureSizes(textureWidth, textureHeight, imageWidth, imageHeight);
	const f32 left = SpritePixel(anX), top = SpritePixel(aY);
	// The far edge truncates the sum instead of adding to the left edge: x 10.6 with width 64
	// gives 9.5 and 73.5, still 64 apart.
	const f32 right = SpritePixel(anX + f32(imageWidth)), bottom = SpritePixel(aY + f32(imageHeight));
	const f32 u = SpriteExtent(imageWidth, textureWidth), v = SpriteExtent(imageHeight, textureHeight);
	const f32 x[4] = {left, right, left, right}, y[4] = {top, top, bottom, bottom};
	const f32 us[4] = {0.0f, u, 0.0f, u}, vs[4] = {0.0f, 0.0f, v, v};
	return PrivDrawQuad(x, y, us, vs);
}

bool QR_Sprite::DrawRegion(f32 anX, f32 aY, f32 aWidth, f32 aHeight, f32 aSourceX, f32 aSourceY, f32 aSourceWidth,
	f32 aSourceHeight, bool anExactEdgesFlag)
{
	s32 textureWidth, textureHeight, imageWidth, imageHeight;
	PrivTextureSizes(textureWidth, textureHeight, imageWidth, imageHeight);
	// A source size of 0 stands for the full image size, whatever the source offset is.
	const f32 sourceWidth = aSourceWidth == 0.0f ? f32(imageWidth) : aSourceWidth;
	const f32 sourceHeight = aSourceHeight == 0.0f ? f32(imageHeight) : aSourceHeight;
	// A source wider than the texture is measured against the image: image and source 200 on a
	// texture of 128 divide by 200 and end at 1. A source of 64 on that texture divides by 128 and
	// ends at 0.5.
	const f32 divideX = f32(sourceWidth > f32(textureWidth) ? imageWidth : textureWidth);
	const f32 divideY = f32(sourceHeight > f32(textureHeight) ? imageHeight : textureHeight);
	const f32 u0 = divideX > 0.0f ? aSourceX / divideX : 0.0f;
	const f32 v0 = divideY > 0.0f ? aSourceY / divideY : 0.0f;
	const f32 u1 = divideX > 0.0f ? (aSourceX + sourceWidth) / divideX : 0.0f;
	const f32 v1 = divideY > 0.0f ? (aSourceY + sourceHeight) / divideY : 0.0f;
	const f32 leftEdge = std::trunc(anX), topEdge = std::trunc(aY);
	// Width 10.6 covers 10 pixels with exact edges and 11 without, since one truncates and the
	// other rounds.
	const f32 rightEdge = anExactEdgesFlag ? std::trunc(leftEdge + aWidth) : leftEdge + std::round(aWidth);
	const f32 bottomEdge = anExactEdgesFlag ? std::trunc(topEdge + aHeight) : topEdge + std::round(aHeight);
	const f32 left = leftEdge - 0.5f, top = topEdge - 0.5f, right = rightEdge - 0.5f, bottom = bottomEdge - 0.5f;
	const f32 x[4] = {left, right, left, right}, y[4] = {top, top, bottom, bottom};
	const f32 us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
	return PrivDrawQuad(x, y, us, vs);
}

bool QR_Sprite::DrawRotated(f32 anAngle, f32 anX, f32 aY, f32 aWidth, f32 aHeight)
{
	s32 textureWidth, textureHeight, imageWidth, imageHeight;
	PrivTextureSizes(textureWidth, textureHeight, imageWidth, imageHeight);
	const f32 cx = anX + aWidth * 0.5f, cy = aY + aHeight * 0.5f;
	const f32 c = std::cos(anAngle), s = std::sin(anAngle);
	const f32 dx[4] = {-aWidth * 0.5f, aWidth * 0.5f, -aWidth * 0.5f, aWidth * 0.5f};
	const f32 dy[4] = {-aHeight * 0.5f, -aHeight * 0.5f, aHeight * 0.5f, aHeight * 0.5f};
	f32 x[4], y[4];
	for (s32 i = 0; i < 4; ++i)
	{
		// With y growing downwards, a positive angle turns the picture counter-clockwise: at a
		// quarter turn the top-left corner lands at the bottom left. Each corner is snapped to the
		// pixel grid on its own, after the rotation.
		x[i] = SpritePixel(cx + dx[i] * c + dy[i] * s);
		y[i] = SpritePixel(cy + dy[i] * c - dx[i] * s);
	}
	const f32 u = SpriteExtent(imageWidth, textureWidth), v = SpriteExtent(imageHeight, textureHeight);
	const f32 us[4] = {0.0f, u, 0.0f, u}, vs[4] = {0.0f, 0.0f, v, v};
	return PrivDrawQuad(x, y, us, vs);
}
