/*
 * Counts the owners of one object, made on first demand, that holds a uniformly filled texture for
 * as long as it lives.
 */
#include "TV3D_GrassWindTexture.h"

#include "QR_Render.h"
#include "QR_Texture.h"

#include <vector>

TV3D_GrassWindTexture* TV3D_GrassWindTexture::Acquire()
{
	if (!ourInstance)
		ourInstance = new TV3D_GrassWindTexture();
	// A new object starts at 0, so its first owner brings it to 1.
	++ourInstance->myRefCount;
	return ourInstance;
}

void TV3D_GrassWindTexture::Release()
{
	// With two owners, the first call leaves 1 and returns; the second reaches 0 and deletes.
	if (!ourInstance || --ourInstance->myRefCount > 0)
		return;
	delete ourInstance;
	ourInstance = nullptr;
}

void TV3D_GrassWindTexture::Update()
{
	++myUpdateCount;
}

TV3D_GrassWindTexture::TV3D_GrassWindTexture()
{
	if (!QR_Render::ourRenderer)
		return;
	std::vector<u32> pixels(std::size_t(SIDE) * SIDE, 0x80808080u);
	QR_TexturePicture picture;
	picture.myWidth = SIDE;
	picture.myHeight = SIDE;
	// The picture only points at the pixels, so the vector must outlive the GetTexture call.
	picture.myPixels = pixels.data();
	QR_Render::EnterDeviceLock();
	myTexture = QR_Texture::GetTexture("pl_grasswind_tex", nullptr, QR_ALPHA_OPAQUE,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_RECREATE, &picture, -1);
	QR_Render::LeaveDeviceLock();
}

TV3D_GrassWindTexture::~TV3D_GrassWindTexture()
{
	if (myTexture && QR_Render::ourRenderer)
		myTexture->Release();
	myTexture = nullptr;
}
