// The renderer of type 2 on GL: textures. Device textures of ordinary
// textures come from the texture pool and go back to it; render targets,
// copy targets and cube maps are made directly. Textures made on a loading
// thread are made on its shared context and fenced like buffers.
#include "QR_D3D10Texture.h"
#include "QR_RenderD3D10.h"

#include "QC_DDSSaver.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QF_File.h"
#include "QR_DdsFile.h"
#include "QR_GlApi.h"
#include "QR_Texture.h"
#include "QR_TextureStreaming.h"

#include <cstring>

namespace
{
	// The bind flags and most formats are Direct3D 10 numbers. FORMAT_BACK_BUFFER is an engine
	// value that PrivPrepareTarget replaces before any format lookup.
	enum : u32
	{
		TEXTURE_MULTISAMPLED = 0x100000, // a multisampled render target
		BIND_SHADER_RESOURCE = 8,
		BIND_DEPTH_STENCIL = 64,
		FORMAT_BACK_BUFFER = 10000,
		FORMAT_RGBA8 = 28,
		FORMAT_DEPTH24_STENCIL8 = 45,
		FORMAT_DEPTH16 = 55,
	};

	// Each level halves the side, rounding down, but never below 1: a side of 100 is 25 at level 2
	// and 1 at level 7.
	s32 TexturesLevelSide(s32 aSide, s32 aLevel)
	{
		const s32 side = aSide >> aLevel;
		return side > 0 ? side : 1;
	}

	// The number of levels GL allows for that size.
	s32 TexturesMaxLevels(s32 aWidth, s32 aHeight)
	{
		// The longer side decides. 300 x 100 goes 300, 150, 75, 37, 18, 9, 4, 2, 1 and so has 9
		// levels.
		s32 larger = aWidth > aHeight ? aWidth : aHeight;
		s32 count = 1;
		while (larger > 1)
		{
			larger /= 2;
			++count;
		}
		return count;
	}

	// Uploads one whole level (or cube face) of a texture from aData.
	void TexturesUpload(u32 aTexture, bool aCubeFlag, s32 aFace, s32 aLevel, s32 aWidth, s32 aHeight,
		const QR_D3D10GlFormat& aFormat, u32 aUploadFormat, const void* aData)
	{
		// Pixel-store values belong to the context and outlast a call, so both are set for each
		// upload. With GL's default alignment of 4, a row of three 2-byte texels would be read as
		// 8 bytes instead of 6.
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
		// Block-compressed data have no transfer format or type; GL takes the internal format and
		// the exact byte count instead. In either branch a cube face is addressed as layer aFace
		// of a 3D upload.
		if (aFormat.myBlockBytes)
		{
			const GLsizei bytes = GLsizei(QR_D3D10GetLevelBytes(aFormat, aWidth, aHeight));
			if (aCubeFlag)
				glCompressedTextureSubImage3D(aTexture, aLevel, 0, 0, aFace, aWidth, aHeight, 1,
					aFormat.myInternalFormat, bytes, aData);
			else
				glCompressedTextureSubImage2D(aTexture, aLevel, 0, 0, aWidth, aHeight, aFormat.myInternalFormat, bytes,
					aData);
		}
		else if (aCubeFlag)
			glTextureSubImage3D(aTexture, aLevel, 0, 0, aFace, aWidth, aHeight, 1, aUploadFormat, aFormat.myType, aData);
		else
			glTextureSubImage2D(aTexture, aLevel, 0, 0, aWidth, aHeight, aUploadFormat, aFormat.myType, aData);
	}

	// The name of the cube a face belongs to: the face's name without its
	// "_PX" ... "_NZ" ending.
	std::string TexturesCubeName(const QR_Texture& aTexture)
	{
		// "Sky_PX" and "Sky_NZ" both give "Sky", the key under which myCubes finds the shared
		// cube. A name without an underscore is used whole.
		std::string name(aTexture.myName.GetText());
		const size_t underscore = name.rfind('_');
		return underscore == std::string::npos ? name : name.substr(0, underscore);
	}
}

// Maps a DXGI format number to its internal format, transfer format, type, bytes per pixel, bytes
// per block and depth flag. An unknown number gives an empty result, which callers recognise by
// its internal format of 0.
QR_D3D10GlFormat QR_D3D10GetGlFormat(u32 aFormat)
{
	switch (aFormat)
	{
	case 2: return {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, 0, false};
	case 6: return {GL_RGB32F, GL_RGB, GL_FLOAT, 12, 0, false};
	case 10: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, 0, false};
	case 28: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 0, false};
	case 34: return {GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, 0, false};
	case 41: return {GL_R32F, GL_RED, GL_FLOAT, 4, 0, false};
	case 45: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 0, true};
	case 51: return {GL_RG8_SNORM, GL_RG, GL_BYTE, 2, 0, false};
	case 54: return {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, 0, false};
	case 55: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 0, true};
	// Compressed formats give their size per 4 x 4 block, 8 or 16 bytes, and leave the transfer
	// fields at 0. A non-zero block size is what tells the other functions to take the compressed
	// path.
	case 71: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 8, false};
	case 74: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 16, false};
	case 77: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 16, false};
	case 85: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 0, false};
	case 86: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, false};
	// GL has no sized internal format in B, G, R, A order, so the texels are stored as GL_RGBA8
	// and only the transfer names the order.
	case 87: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, false};
	case 115: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 0, false};
	default: return {};
	}
}

s64 QR_D3D10GetLevelBytes(const QR_D3D10GlFormat& aFormat, s32 aWidth, s32 aHeight)
{
	// Partial blocks count as whole ones: a 5 x 5 level of format 71 takes 2 * 2 * 8 = 32 bytes.
	// The product is formed in 64 bits so that large sizes do not overflow.
	if (aFormat.myBlockBytes)
		return s64((aWidth + 3) / 4) * ((aHeight + 3) / 4) * aFormat.myBlockBytes;
	return s64(aWidth) * aHeight * aFormat.myBytesPerPixel;
}

// Frees the GL objects but not the C++ object, which the caller deletes. Pooled textures go back
// to aPool and directly made ones are deleted. The names are cleared at the end.
void QR_D3D10_Texture::Destroy(QR_D3D10TexturePool& aPool, bool aRenderThreadFlag)
{
	// Clearing the count after subtracting it keeps a second call from taking the same bytes off
	// again.
	ourTextureMemory -= myUploadedBytes;
	myUploadedBytes = 0;
	// GL does not share framebuffer objects between contexts, so their names mean something only
	// on the render thread. Names of 0 are ignored by the delete call.
	if (aRenderThreadFlag)
	{
		const u32 framebuffers[2] = {myFramebuffer, myDepthFramebuffer};
		glDeleteFramebuffers(2, framebuffers);
	}
	if (myPooledFlag)
		aPool.ReleaseTexture(myTexture);
	else if (myTexture)
		glDeleteTextures(1, &myTexture);
	if (myCubeTexture)
		glDeleteTextures(1, &myCubeTexture);
	if (myDepthTexture)
	{
		// Mirrors PrivPrepareTarget, where a multisampled depth texture is made directly and a
		// single-sampled one comes from the pool.
		if (mySamples > 1)
			glDeleteTextures(1, &myDepthTexture);
		else
			aPool.ReleaseTexture(myDepthTexture);
	}
	if (myPixelBuffer)
	{
		if (myReadMappedFlag)
			glUnmapNamedBuffer(myPixelBuffer);
		glDeleteBuffers(1, &myPixelBuffer);
	}
	myTexture = myCubeTexture = myView = myDepthTexture = myFramebuffer = myDepthFramebuffer = myPixelBuffer = 0;
}

// Gives 0 for copy targets and depth-only targets, which have neither a colour texture nor a cube
// map.
s32 QR_D3D10_Texture::GetLevelCount() const
{
	return (myTexture || myCubeTexture) ? myLevels : 0;
}

const char* QR_D3D10_Texture::GetCompressionName() const
{
	if (!myTexture && !myCubeTexture)
		return "none";
	switch (myFormat)
	{
	case 71: return "dxt1a";
	case 74: return "dxt3";
	case 77: return "dxt5";
	default: return "none";
	}
}

// A null texture, or one without device data, gives null. The cast is unchecked, so myDeviceData
// must hold nothing but a QR_D3D10_Texture.
QR_D3D10_Texture* QR_RenderD3D10::GetTextureData(const QR_Texture* aTexture)
{
	return aTexture ? static_cast<QR_D3D10_Texture*>(aTexture->myDeviceData) : nullptr;
}

// Builds the device texture in one of three ways: device-only textures go to PrivPrepareTarget,
// cube faces to PrivPrepareCubeFace, and the rest take a pool texture and upload their levels.
// Earlier device data are released first, so a later failure leaves the texture without any.
bool QR_RenderD3D10::PrepareTexture(QR_Texture* aTexture, const u32* const* aLevels, s32 aLevelCount,
	s32 anAlphaKind)
{
	(void)anAlphaKind;
	if (!aTexture || !PrivUseThreadContext())
		return false;
	ReleaseTexture(aTexture);
	if (aTexture->myWidth < 1 || aTexture->myHeight < 1)
		return false;
	if (aTexture->myFlags & QR_TEXTURE_DEVICE_ONLY)
	{
		const bool preparedFlag = PrivPrepareTarget(aTexture);
		PrivFenceThreadWork();
		return preparedFlag;
	}
	if (!aLevels || aLevelCount < 1 || !aLevels[0])
		return false;

	// The stored format: block-compressed data by its flag, a directly
	// loaded file's format, else 32-bit B, G, R, A texels into R8G8B8A8.
	u32 format = u32(aTexture->myFormat);
	// The compression flags win over the stored myFormat, which is rewritten to match. Compressed
	// data without one of the three DXT flags are refused.
	if (aTexture->myFlags & QR_TEXTURE_COMPRESSED)
	{
		if (aTexture->myFlags & QR_TEXTURE_DXT1)
			format = 71;
		else if (aTexture->myFlags & QR_TEXTURE_DXT3)
			format = 74;
		else if (aTexture->myFlags & QR_TEXTURE_DXT5)
			format = 77;
		else
			return false;
		aTexture->myFormat = s32(format);
	}
	// Format 0 stands for plain 32-bit texels. It is remembered before format is replaced, because
	// the upload order and myRenderTargetParameter depend on it.
	const bool plainFlag = format == 0;
	if (plainFlag)
		format = FORMAT_RGBA8;
	aTexture->myRenderTargetParameter = plainFlag ? s32(FORMAT_RGBA8) : 0;
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(format);
	// Depth formats have a GL form but cannot be filled from texel data here; they are made in
	// PrivPrepareTarget.
	if (!glFormat.myInternalFormat || glFormat.myDepthFlag)
	{
		QC_ERROR("Texture %s: format %u has no device form", aTexture->myName.GetText(), format);
		return false;
	}
	// Plain texels are in B, G, R, A order while the storage is GL_RGBA8; naming GL_BGRA lets GL
	// swap them during the upload.
	const u32 uploadFormat = plainFlag ? GL_BGRA : glFormat.myFormat;

	// Faces count from 1 and 0 means no cube face. Only the first level is passed on, since the
	// cubes have a single level.
	if (aTexture->myCubeFace >= 1)
	{
		QR_D3D10_Texture* data = PrivPrepareCubeFace(aTexture, format, aLevels[0]);
		PrivFenceThreadWork();
		return data != nullptr;
	}

	const s32 width = aTexture->myWidth;
	const s32 height = aTexture->myHeight;
	const s32 maxLevels = TexturesMaxLevels(width, height);
	// GL rejects storage with more levels than the size allows, so surplus levels from the caller
	// are dropped: a 4 x 4 texture keeps at most 3.
	const s32 levelCount = aLevelCount < maxLevels ? aLevelCount : maxLevels;
	QR_D3D10TextureDesc desc;
	desc.myWidth = u32(width);
	desc.myHeight = u32(height);
	desc.myLevels = u32(levelCount);
	desc.myFormat = format;
	desc.myBindFlags = BIND_SHADER_RESOURCE;
	const u32 texture = myTexturePool.GetTexture(desc);
	if (!texture)
	{
		QC_ERROR("Texture %s: no device texture of %dx%d, format %u", aTexture->myName.GetText(), width, height,
			format);
		return false;
	}
	auto* data = new QR_D3D10_Texture;
	// Tells Destroy to hand the texture back to the pool instead of deleting it.
	data->myPooledFlag = true;
	data->myTexture = texture;
	data->myView = texture;
	data->myFormat = format;
	data->myWidth = width;
	data->myHeight = height;
	data->myLevels = levelCount;
	for (s32 level = 0; level < levelCount; ++level)
	{
		const s32 levelWidth = TexturesLevelSide(width, level);
		const s32 levelHeight = TexturesLevelSide(height, level);
		// A null level is not uploaded but is still counted below, since the storage contains it
		// either way.
		if (aLevels[level])
			TexturesUpload(texture, false, 0, level, levelWidth, levelHeight, glFormat, uploadFormat, aLevels[level]);
		data->myUploadedBytes += QR_D3D10GetLevelBytes(glFormat, levelWidth, levelHeight);
	}
	data->myCountedBytes = data->myUploadedBytes;
	QR_D3D10_Texture::ourTextureMemory += data->myUploadedBytes;
	myTexturePool.SetLastTextureSize(data->myUploadedBytes);
	aTexture->myDeviceData = data;
	PrivFenceThreadWork();
	return true;
}

// Face 1 creates the cube and its device data; the other faces find that cube by name and only
// upload into it, getting no device data of their own. Face 1 therefore has to be prepared first,
// and releasing its texture releases the whole cube.
QR_D3D10_Texture* QR_RenderD3D10::PrivPrepareCubeFace(QR_Texture* aTexture, u32 aFormat, const void* aData)
{
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(aFormat);
	// aFormat has already been replaced for plain textures, so the texture's own format is what
	// still shows that the texels are B, G, R, A.
	const u32 uploadFormat = aTexture->myFormat == 0 ? GL_BGRA : glFormat.myFormat;
	const std::string cubeName = TexturesCubeName(*aTexture);
	QR_D3D10_Texture* cube = nullptr;
	if (aTexture->myCubeFace == 1)
	{
		auto* data = new QR_D3D10_Texture;
		glCreateTextures(GL_TEXTURE_CUBE_MAP, 1, &data->myCubeTexture);
		// For a cube map this one call allocates all six faces, with one level each.
		glTextureStorage2D(data->myCubeTexture, 1, glFormat.myInternalFormat, aTexture->myWidth, aTexture->myHeight);
		if (glGetError() != GL_NO_ERROR)
		{
			QC_ERROR("Cube map %s cannot be created", cubeName.c_str());
			data->Destroy(myTexturePool, PrivIsRenderThread());
			delete data;
			return nullptr;
		}
		data->myView = data->myCubeTexture;
		data->myFormat = aFormat;
		data->myWidth = aTexture->myWidth;
		data->myHeight = aTexture->myHeight;
		data->myLevels = 1;
		// Counted once for all six faces: 256 x 256 in format 71 is 32768 bytes a face and 196608
		// together.
		data->myUploadedBytes = QR_D3D10GetLevelBytes(glFormat, aTexture->myWidth, aTexture->myHeight) * 6;
		data->myCountedBytes = data->myUploadedBytes;
		data->myCubeName = cubeName;
		QR_D3D10_Texture::ourTextureMemory += data->myUploadedBytes;
		// A newer cube of the same name takes over the entry. ReleaseTexture allows for this by
		// erasing the entry only if it still points to its own data.
		myCubes[cubeName] = data;
		aTexture->myDeviceData = data;
		cube = data;
	}
	else
	{
		auto found = myCubes.find(cubeName);
		if (found == myCubes.end())
		{
			QC_ERROR("Cube face %s comes without its first face", aTexture->myName.GetText());
			return nullptr;
		}
		cube = found->second;
		// The storage was fixed by the first face, so a face of another size or format could not
		// be uploaded into it.
		if (cube->myWidth != aTexture->myWidth || cube->myHeight != aTexture->myHeight || cube->myFormat != aFormat)
		{
			QC_ERROR("Cube face %s differs from its first face", aTexture->myName.GetText());
			return nullptr;
		}
	}
	// Face 1 becomes layer 0, which is GL's positive X face, and face 6 becomes layer 5.
	TexturesUpload(cube->myCubeTexture, true, aTexture->myCubeFace - 1, 0, aTexture->myWidth, aTexture->myHeight,
		glFormat, uploadFormat, aData);
	return cube;
}

// Makes a colour target, a multisampled target, a CPU copy target or a depth-only target. The
// unique_ptr owns the object until the end, so the failure paths call Destroy for the GL names and
// just return.
bool QR_RenderD3D10::PrivPrepareTarget(QR_Texture* aTexture)
{
	const s32 width = aTexture->myWidth;
	const s32 height = aTexture->myHeight;
	const bool copyFlag = (aTexture->myFlags & QR_TEXTURE_COPY_TARGET) != 0;
	// On entry this parameter holds the requested format. It is written back as the format really
	// used, or as 0 for a depth-only target.
	u32 format = u32(aTexture->myRenderTargetParameter);
	if (format == FORMAT_BACK_BUFFER || format == 87)
		format = FORMAT_RGBA8;
	// A depth-only target gets no colour texture. Both depth formats end up with a 24-bit depth
	// and 8-bit stencil texture below.
	const bool depthOnlyFlag = format == FORMAT_DEPTH24_STENCIL8 || format == FORMAT_DEPTH16;
	auto data = std::make_unique<QR_D3D10_Texture>();
	data->myWidth = width;
	data->myHeight = height;
	data->myLevels = 1;
	if (!depthOnlyFlag)
	{
		const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(format);
		if (!glFormat.myInternalFormat || glFormat.myBlockBytes)
		{
			QC_ERROR("Render target %s: format %u has no device form", aTexture->myName.GetText(), format);
			return false;
		}
		aTexture->myRenderTargetParameter = s32(format);
		data->myFormat = format;
		const s64 bytes = QR_D3D10GetLevelBytes(glFormat, width, height);
		if (copyFlag)
		{
			// A copy target is read by the CPU: a pixel buffer the copies
			// pack into.
			glCreateBuffers(1, &data->myPixelBuffer);
			glNamedBufferData(data->myPixelBuffer, GLsizeiptr(bytes), nullptr, GL_STREAM_READ);
			data->myCopyTargetFlag = true;
		}
		else if ((aTexture->myFlags & TEXTURE_MULTISAMPLED) && mySettings.myFSAA > 1)
		{
			// myView stays 0 on this path, because a multisampled texture cannot be sampled
			// through an ordinary 2D sampler; SelectTexture tests for that.
			data->mySamples = mySettings.myFSAA;
			glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &data->myTexture);
			glTextureStorage2DMultisample(data->myTexture, data->mySamples, glFormat.myInternalFormat, width, height,
				GL_TRUE);
		}
		else
		{
			glCreateTextures(GL_TEXTURE_2D, 1, &data->myTexture);
			glTextureStorage2D(data->myTexture, 1, glFormat.myInternalFormat, width, height);
			data->myView = data->myTexture;
		}
		if (glGetError() != GL_NO_ERROR)
		{
			QC_ERROR("Render target %s cannot be created", aTexture->myName.GetText());
			data->Destroy(myTexturePool, PrivIsRenderThread());
			return false;
		}
		data->myUploadedBytes += bytes;
	}
	else
		aTexture->myRenderTargetParameter = 0;
	data->myTargetFlag = (aTexture->myFlags & QR_TEXTURE_RENDER_TARGET) != 0;
	// A depth-only format brings depth even without the depth flag, but in both cases the texture
	// must be flagged as a render target.
	if (data->myTargetFlag && ((aTexture->myFlags & QR_TEXTURE_RENDER_TARGET_DEPTH) || depthOnlyFlag))
	{
		if (data->mySamples > 1)
		{
			// Sample count and fixed sample locations repeat those of the colour texture; GL
			// reports a framebuffer as incomplete when its attachments disagree on them.
			glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &data->myDepthTexture);
			glTextureStorage2DMultisample(data->myDepthTexture, data->mySamples, GL_DEPTH24_STENCIL8, width, height,
				GL_TRUE);
		}
		else
		{
			QR_D3D10TextureDesc desc;
			desc.myWidth = u32(width);
			desc.myHeight = u32(height);
			desc.myFormat = FORMAT_DEPTH24_STENCIL8;
			desc.myBindFlags = BIND_DEPTH_STENCIL;
			data->myDepthTexture = myTexturePool.GetTexture(desc);
		}
		if (!data->myDepthTexture || glGetError() != GL_NO_ERROR)
		{
			QC_ERROR("Render target %s gets no depth", aTexture->myName.GetText());
			data->Destroy(myTexturePool, PrivIsRenderThread());
			return false;
		}
		// Four bytes a pixel for depth and stencil, whatever the sample count: 1024 x 768 adds
		// 3145728 bytes.
		data->myUploadedBytes += s64(width) * height * 4;
	}
	data->myCountedBytes = data->myUploadedBytes;
	QR_D3D10_Texture::ourTextureMemory += data->myUploadedBytes;
	// From here the raw pointer in the texture is the owner, and ReleaseTexture deletes it.
	aTexture->myDeviceData = data.release();
	return true;
}

// Takes the texture out of everything that refers to it before its GL objects go: the stages, the
// extra depth target, the current target and the cube table. Null textures and textures without
// device data are accepted.
void QR_RenderD3D10::ReleaseTexture(QR_Texture* aTexture)
{
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	// Done even without device data, because a stage can hold the texture's pointer without a view
	// of it.
	if (aTexture)
		PrivUnbindTexture(aTexture, data ? data->myView : 0);
	if (!data)
		return;
	if (myExtraDepthTarget == aTexture)
	{
		// Not written once its texture is gone: it must be set again.
		myExtraDepthTarget = nullptr;
		myExtraDepthTargetOnFlag = false;
		if (!myRenderTarget)
			(void)SetRenderTarget(nullptr, true, true);
	}
	// Goes back to the back buffer while the target's framebuffers still exist; Destroy deletes
	// them further down.
	if (myRenderTarget == aTexture)
		(void)SetRenderTarget(nullptr, true, true);
	if (!data->myCubeName.empty())
	{
		auto found = myCubes.find(data->myCubeName);
		if (found != myCubes.end() && found->second == data)
			myCubes.erase(found);
	}
	if (PrivUseThreadContext())
		data->Destroy(myTexturePool, PrivIsRenderThread());
	delete data;
	aTexture->myDeviceData = nullptr;
}

// A stage matches by its texture or by its view. The view test catches a stage that shows the same
// GL texture through another texture pointer; a view of 0 is left out of it because empty stages
// hold 0.
void QR_RenderD3D10::PrivUnbindTexture(const QR_Texture* aTexture, u32 aView)
{
	for (s32 stage = 0; stage < STAGE_COUNT; ++stage)
		if (myShadow.myStageTextures[stage] == aTexture || (aView && myShadow.myStageViews[stage] == aView))
		{
			myShadow.myStageTextures[stage] = nullptr;
			myShadow.myStageViews[stage] = 0;
			myShadow.myTexturesChangedFlag = true;
		}
}

void QR_RenderD3D10::PrivBindStageViews()
{
	const GLsizei count = GLsizei(myShadow.myStageCount < STAGE_COUNT ? myShadow.myStageCount : STAGE_COUNT);
	// One call sets units 0 to count - 1, and a view of 0 empties its unit, so cleared stages need
	// no separate unbinding.
	glBindTextures(0, count, myShadow.myStageViews);
	// Sampler objects live as long as the device and only this binds them:
	// the units whose samplers are known and unchanged are left as they are.
	StateShadow& shadow = myShadow;
	// Units at or beyond myBoundSamplerCount have unknown samplers and force a bind; the others
	// are compared. After 4 units were bound, a draw with 2 compares only those two.
	if (count > shadow.myBoundSamplerCount
		|| std::memcmp(shadow.myBoundSamplers, shadow.myStageSamplers, size_t(count) * sizeof(u32)) != 0)
	{
		glBindSamplers(0, count, shadow.myStageSamplers);
		std::memcpy(shadow.myBoundSamplers, shadow.myStageSamplers, size_t(count) * sizeof(u32));
		// The maximum keeps what is known of higher units when fewer stages are bound.
		shadow.myBoundSamplerCount = std::max(shadow.myBoundSamplerCount, s32(count));
	}
}

// Reads a DDS file, picks the levels that suit the quality settings and passes pointers to them to
// PrepareTexture. Only the wide RGB layouts are copied; other levels are uploaded straight from
// the file's memory.
bool QR_RenderD3D10::LoadSpecialTexture(QR_Texture* aTexture, const char* aName)
{
	if (!aTexture || (aTexture->myFlags & QR_TEXTURE_NO_DDS))
		return false;
	// Declared at function scope because the level pointers may lead into the file's data, which
	// must last until PrepareTexture has uploaded them.
	QF_File local;
	QF_File* file = QR_DdsFile::Open(aName, local);
	QR_DdsHeader header;
	if (!file || !QR_DdsFile::ReadHeader(file->GetData(), file->GetSize(), aName, header))
		return false;

	// The stored format. 24- and 32-bit RGB become 32-bit texels; the
	// 16-bit formats and V8U8 keep their two bytes per pixel in a format of
	// that layout (read as four bytes they would run past the data).
	u32 format = 0;
	bool widenFlag = false;
	switch (header.myFormat)
	{
	case QR_DDS_R8G8B8: widenFlag = true; break;
	case QR_DDS_A8R8G8B8: format = 0; break;
	case QR_DDS_R5G6B5: format = 85; break;
	case QR_DDS_A1R5G5B5: format = 86; break;
	case QR_DDS_A4R4G4B4: format = 115; break;
	case QR_DDS_V8U8: format = 51; break;
	case QR_DDS_DXT1: format = 71; break;
	case QR_DDS_DXT3: format = 74; break;
	case QR_DDS_DXT5: format = 77; break;
	// 0 already means plain 32-bit texels, so a format that cannot be stored needs a different
	// marker.
	default: format = ~0u; break;
	}
	if (format == ~0u)
	{
		QC_ERROR("Texture %s: DDS format %d of %d bits has no device form", aName, header.myFormat,
			header.myBitCount);
		return false;
	}
	aTexture->myAlphaKind = header.myAlphaFlag ? QR_ALPHA_BLEND : QR_ALPHA_OPAQUE;
	// A large texture may stream; one that starts swapped out gets only its
	// size, its texels come with the streaming's first reload.
	if (QR_TextureStreaming::MarkCandidate(aTexture, header.myWidth, header.myHeight))
	{
		aTexture->mySourceWidth = aTexture->myWidth = header.myWidth;
		aTexture->mySourceHeight = aTexture->myHeight = header.myHeight;
		aTexture->myFormat = s32(format);
		return true;
	}
	const bool keepAllFlag =
		(aTexture->myFlags & (QR_TEXTURE_NO_SKIP | QR_TEXTURE_EXACT_SIZE | QR_TEXTURE_NO_SKIP_2)) != 0;
	const QR_DdsLevels kept = QR_DdsFile::PickLevels(header, mySettings.myTextureQuality, aTexture->myLevelOverride,
		keepAllFlag, myMaxTextureSize);
	if (kept.myCount < 1)
		return false;

	std::vector<const u32*> levels(size_t(kept.myCount), nullptr);
	std::vector<std::unique_ptr<u32[]>> widened;
	const u8* bytes = file->GetData();
	u64 position = QR_DdsFile::FILE_HEADER_SIZE;
	s32 width = header.myWidth;
	s32 height = header.myHeight;
	// Starts at level 0 even when the top levels are skipped, as the file stores the levels one
	// after another and their sizes must be added up. In a 256 x 256 DXT1 file, level 2 begins
	// 32768 + 8192 = 40960 bytes after the header.
	for (s32 index = 0; index < kept.myFirst + kept.myCount; ++index)
	{
		const u64 levelBytes = QR_DdsFile::GetLevelBytes(header, width, height);
		if (index >= kept.myFirst)
		{
			const u8* level = bytes + position;
			if (widenFlag)
			{
				const size_t pixels = size_t(width) * size_t(height);
				// (The allocator ends the process rather than fail, so a level
				// is never left without its buffer.)
				std::unique_ptr<u32[]> wide(new u32[pixels]);
				// Pixels may have 3 or 4 bytes; a fourth byte is skipped and alpha is set to 255.
				const s32 step = header.myBitCount == 24 ? 3 : 4;
				for (size_t i = 0; i < pixels; ++i)
				{
					const u8* pixel = level + i * size_t(step);
					// The file's bytes are blue, green, red: 0x10, 0x20, 0x30 become 0xff302010,
					// the layout plain textures are uploaded from.
					wide[i] = 0xff000000u | (u32(pixel[2]) << 16) | (u32(pixel[1]) << 8) | u32(pixel[0]);
				}
				levels[size_t(index - kept.myFirst)] = wide.get();
				// Moving the unique_ptr leaves its buffer where it is, so the pointer stored in
				// levels just above stays valid.
				widened.push_back(std::move(wide));
			}
			else
				levels[size_t(index - kept.myFirst)] = reinterpret_cast<const u32*>(level);
		}
		position += levelBytes;
		QR_DdsFile::NextLevelSize(header, width, height);
	}

	aTexture->mySourceWidth = header.myWidth;
	aTexture->mySourceHeight = header.myHeight;
	// PrepareTexture reads the size and format from the texture, so the size of the first kept
	// level goes in before the call. The source size keeps the file's full dimensions.
	aTexture->myWidth = kept.myWidth;
	aTexture->myHeight = kept.myHeight;
	aTexture->myFormat = s32(format);
	if (PrepareTexture(aTexture, levels.data(), kept.myCount, aTexture->myAlphaKind))
		return true;
	// Put back to plain, since PrepareTexture would take a leftover number for the format of
	// whatever is loaded next.
	aTexture->myFormat = 0;
	return false;
}

// Records the texture and its view for one stage; GL hears of it in PrivBindStageViews at the next
// commit. A null texture empties the stage.
void QR_RenderD3D10::SelectTexture(QR_Texture* aTexture, s32 aStage)
{
	if (aTexture)
	{
		// The streaming's last use; while the full data are dropped the
		// low-resolution variant is drawn.
		aTexture->myLastUse = QR_TextureStreaming::Now();
		// The swap comes before the comparison below, so the stage records the variant. Once the
		// full data are back the pointers differ and the full texture is selected. The last use
		// was already noted on the original.
		if (!aTexture->myDeviceData && aTexture->myLowResVariant && aTexture->myLowResVariant->myDeviceData)
			aTexture = aTexture->myLowResVariant;
	}
	// An unchanged pointer needs no work. This holds across a reload because ReleaseTexture clears
	// the stages that show the texture.
	if (aStage < 0 || aStage >= STAGE_COUNT || myShadow.myStageTextures[aStage] == aTexture)
		return;
	myShadow.myStageTextures[aStage] = aTexture;
	if (!aTexture)
	{
		myShadow.myStageViews[aStage] = 0;
		myShadow.myTexturesChangedFlag = true;
		return;
	}
	const QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!data)
	{
		QC_ERROR("Failed to bind texture due to missing renderspecificdata");
		return;
	}
	// A multisampled target has no view: the stage keeps the one it has.
	if (data->myView)
		myShadow.myStageViews[aStage] = data->myView;
	myShadow.myTexturesChangedFlag = true;
}

// Null selects the back buffer. aForceFlag skips the early returns, which is needed when the
// attachments may have changed although the target is the same.
bool QR_RenderD3D10::SetRenderTarget(QR_Texture* aTexture, bool aUseDepthFlag, bool aForceFlag)
{
	if (!aTexture)
	{
		if (!aForceFlag && !myRenderTarget && myCurrentTargetFramebuffer == myBackBufferFramebuffer)
			return true;
		// The extra depth target rides on the back buffer as its second
		// colour target (the depth variants' second output).
		const QR_D3D10_Texture* extra =
			myExtraDepthTargetOnFlag && myExtraDepthTarget ? GetTextureData(myExtraDepthTarget) : nullptr;
		const u32 extraTexture = extra ? extra->myTexture : 0;
		// Framebuffer 0 is the window's own and takes no texture attachments, so the second colour
		// target is set only on a framebuffer object.
		if (myBackBufferFramebuffer)
		{
			glNamedFramebufferTexture(myBackBufferFramebuffer, GL_COLOR_ATTACHMENT1, extraTexture, 0);
			// GL_NONE discards the second shader output when there is no extra target.
			const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, extraTexture ? GLenum(GL_COLOR_ATTACHMENT1) : GLenum(GL_NONE)};
			glNamedFramebufferDrawBuffers(myBackBufferFramebuffer, 2, buffers);
		}
		glBindFramebuffer(GL_FRAMEBUFFER, myBackBufferFramebuffer);
		myCurrentTargetFramebuffer = myBackBufferFramebuffer;
		myCurrentDepthFlag = true;
		myRenderTarget = nullptr;
		return true;
	}
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!(aTexture->myFlags & QR_TEXTURE_RENDER_TARGET) || !data || !data->myTargetFlag)
		return false;
	const bool depthFlag = aUseDepthFlag && data->myDepthTexture;
	// The depth choice is part of the comparison, because the same texture has different
	// framebuffers with and without depth.
	if (!aForceFlag && myRenderTarget == aTexture && myCurrentDepthFlag == depthFlag)
		return true;
	// Not read while it is written.
	PrivUnbindTexture(nullptr, data->myView);
	// The framebuffers are the render thread's: made at the first binding.
	if (data->myTexture && !data->myFramebuffer)
	{
		glCreateFramebuffers(1, &data->myFramebuffer);
		glNamedFramebufferTexture(data->myFramebuffer, GL_COLOR_ATTACHMENT0, data->myTexture, 0);
	}
	// The second framebuffer holds the same colour texture plus depth, so switching depth on or
	// off is only another bind. A depth-only target has just this one and draws no colour.
	if (data->myDepthTexture && !data->myDepthFramebuffer)
	{
		glCreateFramebuffers(1, &data->myDepthFramebuffer);
		PrivSetKnownStencil(data->myDepthFramebuffer, -1); // a name used again
		if (data->myTexture)
			glNamedFramebufferTexture(data->myDepthFramebuffer, GL_COLOR_ATTACHMENT0, data->myTexture, 0);
		else
			glNamedFramebufferDrawBuffer(data->myDepthFramebuffer, GL_NONE);
		glNamedFramebufferTexture(data->myDepthFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, data->myDepthTexture, 0);
	}
	// Without a colour framebuffer the depth one is used even if no depth was asked for. That is
	// why myCurrentDepthFlag is taken from the framebuffer bound and not from the argument.
	const u32 framebuffer = (depthFlag || !data->myFramebuffer) ? data->myDepthFramebuffer : data->myFramebuffer;
	if (!framebuffer || glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
	{
		QC_ERROR("Render target %s cannot be bound", aTexture->myName.GetText());
		return false;
	}
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	myCurrentTargetFramebuffer = framebuffer;
	myCurrentDepthFlag = framebuffer == data->myDepthFramebuffer;
	myRenderTarget = aTexture;
	return true;
}

// Only remembers the texture. It is attached when the back buffer is next bound with the extra
// target switched on.
bool QR_RenderD3D10::SetExtraDepthTarget(QR_Texture* aTexture)
{
	myExtraDepthTarget = aTexture;
	return true;
}

// Switching on is refused while no extra target is set. A real change binds the current target
// again by force, so that a bound back buffer gains or loses its second attachment at once.
bool QR_RenderD3D10::EnableExtraDepthTarget(bool anOnFlag)
{
	if (anOnFlag == myExtraDepthTargetOnFlag)
		return true;
	if (anOnFlag && !myExtraDepthTarget)
		return false;
	myExtraDepthTargetOnFlag = anOnFlag;
	(void)SetRenderTarget(myRenderTarget, true, true);
	return true;
}

void QR_RenderD3D10::SetNullSurface()
{
	SetObjectConstants(nullptr, 0xff000000u, -1.0f, -1);
}

// Hands out a CPU buffer for the whole top level and makes no GL call; UnlockTexture uploads it.
// The buffer starts zeroed and does not hold the current texels, so whatever the caller leaves
// unwritten is uploaded as zeros. aLevel is ignored.
bool QR_RenderD3D10::LockTexture(QR_Texture* aTexture, void** aPointerOut, s32* aPitchOut, s32 aLevel)
{
	(void)aLevel;
	*aPointerOut = nullptr;
	if (!aTexture)
		return false;
	// Not bound while its contents change.
	PrivUnbindTexture(aTexture, 0);
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!data || !data->myTexture)
	{
		QC_ERROR("No render specific data in locktexture");
		return false;
	}
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(data->myFormat);
	const s64 bytes = QR_D3D10GetLevelBytes(glFormat, data->myWidth, data->myHeight);
	// For compressed formats the pitch is the size of a row of blocks: a width of 256 in format 71
	// gives 64 * 8 = 512 bytes.
	if (glFormat.myBlockBytes)
		data->myLockPitch = ((data->myWidth + 3) / 4) * glFormat.myBlockBytes;
	else
		data->myLockPitch = data->myWidth * glFormat.myBytesPerPixel;
	data->myLockBuffer.assign(size_t(bytes), 0);
	*aPointerOut = data->myLockBuffer.data();
	*aPitchOut = data->myLockPitch;
	return true;
}

void QR_RenderD3D10::UnlockTexture(QR_Texture* aTexture, s32 aLevel)
{
	(void)aLevel;
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	// An empty buffer means the texture was not locked, so an unlock without a lock does nothing.
	if (!data || data->myLockBuffer.empty() || !PrivUseThreadContext())
		return;
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(data->myFormat);
	// Uses the stored format's own order, so a locked texture of format 28 is filled as R, G, B,
	// A, whereas UploadTexture takes B, G, R, A for plain textures.
	TexturesUpload(data->myTexture, false, 0, 0, data->myWidth, data->myHeight, glFormat, glFormat.myFormat,
		data->myLockBuffer.data());
	data->myLockBuffer.clear();
	// clear alone would keep the memory. The pointer given out by LockTexture ends here.
	data->myLockBuffer.shrink_to_fit();
	PrivFenceThreadWork();
}

void QR_RenderD3D10::UploadTexture(QR_Texture* aTexture, const u32* aPixels)
{
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!data || !data->myTexture || !aPixels || !PrivUseThreadContext())
		return;
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(data->myFormat);
	// Plain textures get 32-bit B, G, R, A texels as at their creation.
	const u32 uploadFormat = aTexture->myFormat == 0 && data->myFormat == FORMAT_RGBA8 ? GL_BGRA : glFormat.myFormat;
	TexturesUpload(data->myTexture, false, 0, 0, data->myWidth, data->myHeight, glFormat, uploadFormat, aPixels);
	PrivFenceThreadWork();
}

// Copies into a pixel buffer if the destination has one, for LockTextureForRead to map later, and
// from texture to texture otherwise. Both need equal sizes and a single-sampled source.
bool QR_RenderD3D10::CopyRenderTargetToTexture(QR_Texture* aSource, QR_Texture* aDestination)
{
	QR_D3D10_Texture* source = GetTextureData(aSource);
	QR_D3D10_Texture* destination = GetTextureData(aDestination);
	if (!source || !destination || !source->myTexture || source->mySamples > 1 || source->myWidth != destination->myWidth
		|| source->myHeight != destination->myHeight || !PrivUseThreadContext())
		return false;
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(source->myFormat);
	if (destination->myPixelBuffer)
	{
		// The pixel buffer was sized for the destination's format, and the later read works out
		// its pitch from that format, so the two must be the same.
		if (glFormat.myBlockBytes || source->myFormat != destination->myFormat)
			return false;
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		// With a pack buffer bound, the null pointer below is offset 0 in that buffer, and GL can
		// do the copy without the CPU waiting for it.
		glBindBuffer(GL_PIXEL_PACK_BUFFER, destination->myPixelBuffer);
		glGetTextureImage(source->myTexture, 0, glFormat.myFormat, glFormat.myType,
			GLsizei(QR_D3D10GetLevelBytes(glFormat, source->myWidth, source->myHeight)), nullptr);
		// Left bound, the buffer would turn the memory pointers of later readbacks into offsets.
		glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
	}
	else if (destination->myTexture)
		glCopyImageSubData(source->myTexture, GL_TEXTURE_2D, 0, 0, 0, 0, destination->myTexture, GL_TEXTURE_2D, 0, 0,
			0, 0, source->myWidth, source->myHeight, 1);
	else
		return false;
	PrivFenceThreadWork();
	return true;
}

// Gives read access to the top level by mapping a copy target's pixel buffer or by reading a
// texture into myReadBuffer. A texture can be locked for reading only once at a time, and
// UnlockTextureForRead has to follow.
bool QR_RenderD3D10::LockTextureForRead(QR_Texture* aTexture, s32* aPitchOut, void** aPointerOut)
{
	*aPointerOut = nullptr;
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!data || data->myReadMappedFlag || !PrivUseThreadContext())
		return false;
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(data->myFormat);
	if (!glFormat.myInternalFormat || glFormat.myDepthFlag)
		return false;
	const s64 bytes = QR_D3D10GetLevelBytes(glFormat, data->myWidth, data->myHeight);
	const s32 pitch = glFormat.myBlockBytes ? ((data->myWidth + 3) / 4) * glFormat.myBlockBytes
											: data->myWidth * glFormat.myBytesPerPixel;
	void* pointer = nullptr;
	// Mapped for reading without the unsynchronized flag, so GL first finishes a copy still on its
	// way into the buffer.
	if (data->myPixelBuffer)
		pointer = glMapNamedBufferRange(data->myPixelBuffer, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
	else if (data->myTexture && data->mySamples == 1)
	{
		// The direct path makes the CPU wait for the texels. Packing without padding makes the
		// rows agree with the pitch computed above.
		data->myReadBuffer.resize(size_t(bytes));
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		if (glFormat.myBlockBytes)
			glGetCompressedTextureImage(data->myTexture, 0, GLsizei(bytes), data->myReadBuffer.data());
		else
			glGetTextureImage(data->myTexture, 0, glFormat.myFormat, glFormat.myType, GLsizei(bytes),
				data->myReadBuffer.data());
		pointer = data->myReadBuffer.data();
	}
	if (!pointer)
		return false;
	// Set only after a pointer was obtained, so a failed lock needs no unlock.
	data->myReadMappedFlag = true;
	*aPointerOut = pointer;
	*aPitchOut = pitch;
	return true;
}

void QR_RenderD3D10::UnlockTextureForRead(QR_Texture* aTexture)
{
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!data || !data->myReadMappedFlag || !PrivUseThreadContext())
		return;
	if (data->myPixelBuffer)
		glUnmapNamedBuffer(data->myPixelBuffer);
	// Ends the pointer given out for a directly read texture; for a copy target the buffer is
	// already empty.
	data->myReadBuffer.clear();
	data->myReadBuffer.shrink_to_fit();
	data->myReadMappedFlag = false;
}

bool QR_RenderD3D10::SaveTexture(QR_Texture* aTexture, const char* aPath)
{
	QR_D3D10_Texture* data = GetTextureData(aTexture);
	if (!data || !data->myTexture || data->mySamples > 1 || !aPath || !PrivUseThreadContext())
		return false;
	const QR_D3D10GlFormat glFormat = QR_D3D10GetGlFormat(data->myFormat);
	if (glFormat.myDepthFlag)
		return false;
	// The top level as 8-bit B, G, R, A (GL converts any colour format),
	// turned into the image's A, R, G, B order.
	QC_Image* image = QC_Image::Create(32, data->myWidth, data->myHeight);
	if (!image)
		return false;
	// 32 bits a pixel whatever the stored format, matching the image created above: 256 x 256
	// gives 262144 bytes.
	const size_t bytes = size_t(data->myWidth) * size_t(data->myHeight) * 4;
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTextureImage(data->myTexture, 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(bytes), image->myData);
	image->SwapRedBlue();
	QC_DDSSaver saver;
	const bool savedFlag = saver.Save(aPath, image, nullptr);
	if (!savedFlag)
		QC_ERROR("Texture %s cannot be saved as %s", aTexture->myName.GetText(), aPath);
	// Reached whether or not the save succeeded, so the image is freed on both paths.
	QC_Image::Delete(image);
	return savedFlag;
}
