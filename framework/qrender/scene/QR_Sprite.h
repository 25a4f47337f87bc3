// QR_Sprite: a textured rectangle in screen pixels drawn through a surface
// instance (normally of "INTERNAL_ALPHA" or "INTERNAL_SOLID" with the
// sprite's texture in the first slot): a whole image at its natural size, a
// part of it stretched into a rectangle, or a rotated rectangle.
//
// Sizes come from the first texture of the instance: the texture size (as
// made on the device) and the image size (of the source picture); no texture
// counts as 0 x 0. Positions are moved by the active view's viewport origin.
// Corners sit on whole pixels minus 0.5. Main thread, while a frame draws.
// The draws answer false when the dynamic vertex buffer cannot be locked.
#pragma once

#include "QC_Types.h"

class QC_Image;
class QR_SurfaceInstance;
class QR_Texture;

class QR_Sprite
{
public:
	// Not owning; size = the texture size.
	static QR_Sprite* Create(QR_SurfaceInstance* anInstance);
	// Owning an instance of the texture file; null when the texture or the
	// instance cannot be had. Size = the image size.
	static QR_Sprite* CreateFromFile(const char* aTextureName);
	// The texture of that name filled with the image; null on failure.
	static QR_Sprite* CreateFromImage(const QC_Image* anImage, const char* aTextureName);
	static void Destroy(QR_Sprite* aSprite);

	bool Draw(f32 anX, f32 aY);
	bool DrawRegion(f32 anX, f32 aY, f32 aWidth, f32 aHeight, f32 aSourceX, f32 aSourceY, f32 aSourceWidth,
		f32 aSourceHeight, bool anExactEdgesFlag);
	// Turned by anAngle radians about the rectangle's centre.
	bool DrawRotated(f32 anAngle, f32 anX, f32 aY, f32 aWidth, f32 aHeight);

	QR_SurfaceInstance* myInstance = nullptr;
	bool myOwnedFlag = false;
	u32 myColor = 0xFFFFFFFF;
	s32 myWidth = 0;
	s32 myHeight = 0;
	bool myBlendFlag = false; // explicit alpha-blending states instead of the screen-space ones

private:
	static QR_Sprite* PrivCreateOwning(QR_Texture* aTexture);
	void PrivTextureSizes(s32& aTextureWidth, s32& aTextureHeight, s32& anImageWidth, s32& anImageHeight) const;
	// Corners in the order top-left, top-right, bottom-left, bottom-right.
	bool PrivDrawQuad(const f32 aX[4], const f32 aY[4], const f32 aU[4], const f32 aV[4]);
};
