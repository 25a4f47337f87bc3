// QR_D3D10_Texture: the device data of a QR_Texture on the GL back end
// (QR_Texture::myDeviceData from PrepareTexture to ReleaseTexture), and the
// GL forms of the DXGI formats the back end stores.
//
// A texture's GL objects: the 2D texture (pooled or not), a cube map (the
// data of cube face 1 only), the depth texture of a render target (from the
// pool), the framebuffers that bind a render target (made on the render
// thread when the target is first bound; framebuffers are not shared between
// contexts), the pixel buffer of a CPU-readable copy target, and the CPU
// buffer of a LockTexture in progress. The view a stage samples is the GL
// name in myView (the 2D texture or the cube map); 0 for a multisampled
// target, which is not sampled.
//
// Threads: under the device lock, with a GL context current.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QR_D3D10TexturePool;

// The GL form of a DXGI format number.
struct QR_D3D10GlFormat
{
	u32 myInternalFormat = 0; // 0: no GL form
	u32 myFormat = 0; // of uploads and read-backs
	u32 myType = 0;
	s32 myBytesPerPixel = 0; // uncompressed
	s32 myBlockBytes = 0; // block-compressed: bytes of a 4 x 4 block
	bool myDepthFlag = false;
};

// Formats: 2, 6, 10, 34, 41, 54 float colour; 28 R8G8B8A8 and 87 B8G8R8A8
// (RGBA8); 45 D24S8; 55 D16; 51 R8G8_SNORM; 85 B5G6R5, 86 B5G5R5A1, 115
// B4G4R4A4; 71, 74, 77 S3TC DXT1, DXT3, DXT5. Anything else has no GL form.
QR_D3D10GlFormat QR_D3D10GetGlFormat(u32 aFormat);
// Bytes of a level of that size in the format (blocks of 4 x 4 for the
// compressed ones).
s64 QR_D3D10GetLevelBytes(const QR_D3D10GlFormat& aFormat, s32 aWidth, s32 aHeight);

class QR_D3D10_Texture
{
public:
	QR_D3D10_Texture() = default;
	// Subtracts the uploaded bytes from the texture-memory counter and frees
	// every GL object: the pooled ones go back to aPool. Framebuffers are
	// deleted on the render thread only (aRenderThreadFlag).
	void Destroy(QR_D3D10TexturePool& aPool, bool aRenderThreadFlag);
	// The mip-level count of the 2D texture, else of the cube map, else 0.
	s32 GetLevelCount() const;
	// "dxt1a", "dxt3", "dxt5" by the format, "none" otherwise.
	const char* GetCompressionName() const;

	// Bytes in the texture-memory counter, process-wide.
	static inline s64 ourTextureMemory = 0;

	s64 myUploadedBytes = 0;
	s64 myCountedBytes = 0;
	bool myPooledFlag = false;
	u32 myTexture = 0; // the 2D texture (GL_TEXTURE_2D or GL_TEXTURE_2D_MULTISAMPLE)
	u32 myCubeTexture = 0;
	u32 myView = 0; // what a stage samples
	u32 myDepthTexture = 0; // pooled
	u32 myFramebuffer = 0; // the colour alone (or the depth of a depth-only target)
	u32 myDepthFramebuffer = 0; // the colour with the depth
	u32 myPixelBuffer = 0; // a copy target's read-back
	bool myTargetFlag = false; // a render target
	bool myCopyTargetFlag = false;
	bool myReadMappedFlag = false;
	u32 myFormat = 0; // DXGI
	s32 myWidth = 0;
	s32 myHeight = 0;
	s32 myLevels = 0;
	s32 mySamples = 1;
	std::string myCubeName; // a cube's entry in the renderer's cube list
	std::vector<u8> myLockBuffer; // LockTexture to UnlockTexture
	s32 myLockPitch = 0;
	std::vector<u8> myReadBuffer; // LockTextureForRead of a texture that is not a copy target
};
