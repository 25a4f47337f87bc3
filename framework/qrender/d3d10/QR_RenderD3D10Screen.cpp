// The renderer of type 2 on GL: clears, copies between textures and the
// screen, read-backs and screenshots, the gamma ramp and the cursor. The
// clear pass binds its own states and shaders and leaves the shadow marked
// changed, so the next ordinary draw restores everything.
#include "QR_D3D10Texture.h"
#include "QR_RenderD3D10.h"

#include "QC_BMPSaver.h"
#include "QC_DDSSaver.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_ImageFile.h"
#include "QF_File.h"
#include "QG_FFmpeg.h"
#include "QR_D3D10States.h"
#include "QR_DeviceWindows.h"
#include "QR_GlApi.h"
#include "QR_Texture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// One corner of the rectangle that ClearRectPass draws. Each is 20 bytes, four floats and one
	// packed colour, and that size becomes the stride of the dynamic vertex buffer during the
	// pass, so the layout has to match the clear shaders' input layout.
	struct ScreenClearVertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColour; // 0xAARRGGBB
	};

	// Zeroing the description leaves every field not named here at 0. No culling means the winding
	// of the rectangle's corners doesn't matter, even when a caller passes a rectangle with
	// swapped edges.
	QR_D3D10RasterizerDesc ScreenPassRasterizer()
	{
		QR_D3D10RasterizerDesc desc;
		std::memset(&desc, 0, sizeof(desc));
		desc.myFillMode = QR_D3D10_FILL_SOLID;
		desc.myCullMode = QR_D3D10_CULL_NONE;
		desc.myDepthClipEnable = 1;
		return desc;
	}

	// One times source plus zero times target stores the source unchanged. Without aColourFlag the
	// write mask is 0, so a pass for depth or stencil alone leaves the picture as it was; 15 opens
	// all four channels.
	QR_D3D10BlendDesc ScreenPassBlend(bool aColourFlag)
	{
		QR_D3D10BlendDesc desc;
		std::memset(&desc, 0, sizeof(desc));
		desc.mySrcBlend = desc.mySrcBlendAlpha = QR_D3D10_BLEND_ONE;
		desc.myDestBlend = desc.myDestBlendAlpha = QR_D3D10_BLEND_ZERO;
		desc.myBlendOp = desc.myBlendOpAlpha = QR_D3D10_BLEND_OP_ADD;
		desc.myRenderTargetWriteMask[0] = aColourFlag ? 15 : 0;
		return desc;
	}

	// Depth and stencil written as asked; the test always passes.
	QR_D3D10DepthStencilDesc ScreenPassDepthStencil(bool aDepthFlag, bool aStencilFlag)
	{
		QR_D3D10DepthStencilDesc desc;
		std::memset(&desc, 0, sizeof(desc));
		// The depth test has to be enabled for depth to be written at all, which is why the
		// comparison is set to pass always instead of the test being switched off.
		desc.myDepthEnable = aDepthFlag ? 1 : 0;
		desc.myDepthWriteMask = aDepthFlag ? 1 : 0;
		desc.myDepthFunc = QR_D3D10_COMPARISON_ALWAYS;
		desc.myStencilEnable = aStencilFlag ? 1 : 0;
		desc.myStencilReadMask = 0xff;
		desc.myStencilWriteMask = aStencilFlag ? 0xff : 0;
		// Replace writes the stencil reference, which ClearRectPass sets to the clear value. Front
		// and back get the same face, so the result doesn't depend on winding.
		const QR_D3D10StencilFaceDesc face = {QR_D3D10_STENCIL_OP_KEEP, QR_D3D10_STENCIL_OP_KEEP, 3 /* replace */,
			QR_D3D10_COMPARISON_ALWAYS};
		desc.myFrontFace = face;
		desc.myBackFace = face;
		return desc;
	}

	// A 24-bit image (R, G, B) as a JPEG file: full-range Y'CbCr 4:4:4
	// through FFmpeg's JPEG encoder at a fine quantiser.
	bool ScreenWriteJpeg(const char* aPath, const QC_Image& anImage)
	{
		const QG_FFmpeg* av = QG_FFmpeg::Get();
		const AVCodec* codec = av ? av->avcodec_find_encoder(AV_CODEC_ID_MJPEG) : nullptr;
		if (!codec)
			return false;
		AVCodecContext* context = av->avcodec_alloc_context3(codec);
		AVFrame* frame = av->av_frame_alloc();
		AVPacket* packet = av->av_packet_alloc();
		bool writtenFlag = false;
		if (context && frame && packet)
		{
			// The size, format and quantiser must be set before avcodec_open2, and the frame's
			// format and size before av_frame_get_buffer, which works out its planes from them.
			context->width = anImage.myWidth;
			context->height = anImage.myHeight;
			context->pix_fmt = AV_PIX_FMT_YUVJ444P;
			context->time_base = AVRational{1, 25};
			context->flags |= AV_CODEC_FLAG_QSCALE;
			// Equal limits together with the QSCALE flag hold the quantiser at 1; the frame's
			// quality gives the same value in FFmpeg's lambda units.
			context->qmin = context->qmax = 1;
			frame->format = context->pix_fmt;
			frame->width = anImage.myWidth;
			frame->height = anImage.myHeight;
			frame->quality = FF_QP2LAMBDA;
			frame->pts = 0;
			if (av->avcodec_open2(context, codec, nullptr) == 0 && av->av_frame_get_buffer(frame, 0) == 0)
			{
				for (s32 y = 0; y < anImage.myHeight; ++y)
					for (s32 x = 0; x < anImage.myWidth; ++x)
					{
						const u8* pixel = anImage.myData + (size_t(y) * size_t(anImage.myWidth) + size_t(x)) * 3;
						const f32 r = pixel[0], g = pixel[1], b = pixel[2];
						// Pure red (255, 0, 0) gives Y 76.2, Cb 85.0 and Cr 255.5. The last rounds
						// to 256, so without the clamp below it would wrap to 0 in a byte.
						const f32 values[3] = {0.299f * r + 0.587f * g + 0.114f * b,
							128.0f - 0.168736f * r - 0.331264f * g + 0.5f * b,
							128.0f + 0.5f * r - 0.418688f * g - 0.081312f * b};
						for (s32 plane = 0; plane < 3; ++plane)
						{
							const long v = std::lround(values[plane]);
							// A plane's rows may be longer than the picture is wide, so rows are
							// stepped by linesize and not by myWidth.
							frame->data[plane][y * frame->linesize[plane] + x] = u8(v < 0 ? 0 : (v > 255 ? 255 : v));
						}
					}
				// The null frame tells the encoder that no more input follows, so the single
				// packet can be fetched at once even if the encoder holds pictures back.
				if (av->avcodec_send_frame(context, frame) == 0 && av->avcodec_send_frame(context, nullptr) == 0
					&& av->avcodec_receive_packet(context, packet) == 0)
				{
					const QC_ImageFilePart part = {packet->data, u32(packet->size)};
					writtenFlag = QC_ImageWriteFile(aPath, &part, 1);
				}
			}
		}
		// FFmpeg's free functions accept a pointer to null, so this one exit also serves a failed
		// allocation.
		av->av_packet_free(&packet);
		av->av_frame_free(&frame);
		av->avcodec_free_context(&context);
		return writtenFlag;
	}
}

// Gives the size and framebuffer of the selected screen; SelectScreen changes these fields.
// Neither side is ever below 1, so callers can divide by it and allocate with it.
void QR_RenderD3D10::PrivScreen(s32& aWidthOut, s32& aHeightOut, u32& aFramebufferOut) const
{
	aWidthOut = mySettings.myWidth > 0 ? mySettings.myWidth : 1;
	aHeightOut = mySettings.myHeight > 0 ? mySettings.myHeight : 1;
	aFramebufferOut = myBackBufferFramebuffer;
}

// The size of what is drawn to now: the bound render target if it has texture data, otherwise the
// screen. Clear compares rectangles with it and ClearRectPass scales by it.
void QR_RenderD3D10::PrivTargetSize(s32& aWidthOut, s32& aHeightOut) const
{
	u32 framebuffer;
	PrivScreen(aWidthOut, aHeightOut, framebuffer);
	if (myRenderTarget && GetTextureData(myRenderTarget))
	{
		aWidthOut = GetTextureData(myRenderTarget)->myWidth;
		aHeightOut = GetTextureData(myRenderTarget)->myHeight;
	}
}

void QR_RenderD3D10::PrivReleaseScreenObjects()
{
	if (myReadbackBuffer)
		glDeleteBuffers(1, &myReadbackBuffer);
	myReadbackBuffer = 0;
	// With the sizes at 0 and no buffer, the next ReadBackBufferBGR makes a new one.
	myReadbackWidth = myReadbackHeight = 0;
	DestroyCursors();
}

// Made on first use and kept in aData, so later copies reuse it. It attaches only level 0. The
// result 0 means there is no texture, but to GL 0 names the window's own framebuffer, so callers
// must check before they bind or blit; CopyTextureRect does.
u32 QR_RenderD3D10::PrivTextureFramebuffer(QR_D3D10_Texture& aData)
{
	if (!aData.myTexture)
		return 0;
	if (!aData.myFramebuffer)
	{
		glCreateFramebuffers(1, &aData.myFramebuffer);
		glNamedFramebufferTexture(aData.myFramebuffer, GL_COLOR_ATTACHMENT0, aData.myTexture, 0);
	}
	return aData.myFramebuffer;
}

// Clears the whole target directly; a smaller rectangle goes to ClearRectPass, which draws it. A
// rectangle that covers the target exactly, such as 0, 0, 800, 600 on an 800 by 600 target, still
// takes the direct way. The colour goes to the bound draw framebuffer, while depth and stencil go
// to one chosen by name.
void QR_RenderD3D10::Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil)
{
	if (!ourResourcesValidFlag)
		return;
	s32 width, height;
	PrivTargetSize(width, height);
	if (aRect && (aRect[0] != 0 || aRect[1] != 0 || aRect[2] != width || aRect[3] != height))
	{
		ClearRectPass(aRect, aFlags, aColor, aDepth, aStencil);
		return;
	}
	// GL's clears obey the write masks and the scissor, the device's do not:
	// open them and let the next commit send the states again.
	glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glDepthMask(GL_TRUE);
	glStencilMask(0xff);
	glDisable(GL_SCISSOR_TEST);
	// The shadow no longer matches GL after the direct calls above. The bound pointers are dropped
	// too, so the same state object isn't taken for one already in force.
	myShadow.myRasterizerChangedFlag = myShadow.myBlendChangedFlag = myShadow.myDepthStencilChangedFlag = true;
	myShadow.myBoundRasterizer = nullptr;
	myShadow.myBoundBlend = nullptr;
	myShadow.myBoundDepthStencil = nullptr;
	if (aFlags & QR_CLEAR_COLOR)
	{
		// Unpacks 0xAARRGGBB into R, G, B, A: 0xFF804000 becomes 0.502, 0.251, 0 and 1.
		const f32 colour[4] = {f32((aColor >> 16) & 0xff) / 255.0f, f32((aColor >> 8) & 0xff) / 255.0f,
			f32(aColor & 0xff) / 255.0f, f32(aColor >> 24) / 255.0f};
		glClearBufferfv(GL_COLOR, 0, colour);
	}
	// A target bound without depth (a colour-only texture) leaves the
	// screen's depth and stencil to clear.
	const u32 depthFramebuffer = myCurrentDepthFlag ? myCurrentTargetFramebuffer : myBackBufferFramebuffer;
	if (!depthFramebuffer)
		return;
	// When the whole stencil is known to hold one value, a depth-only clear can write both parts
	// together, putting that value back. This is right only while the table is exact: code that
	// writes other stencil values must first drop the entry, or the next depth clear would wipe
	// them out.
	const s32 knownStencil = PrivKnownStencil(depthFramebuffer);
	if ((aFlags & QR_CLEAR_DEPTH) && (aFlags & QR_CLEAR_STENCIL))
	{
		glClearNamedFramebufferfi(depthFramebuffer, GL_DEPTH_STENCIL, 0, aDepth, GLint(aStencil & 0xff));
		PrivSetKnownStencil(depthFramebuffer, s32(aStencil & 0xff));
	}
	else if ((aFlags & QR_CLEAR_DEPTH) && knownStencil >= 0)
		glClearNamedFramebufferfi(depthFramebuffer, GL_DEPTH_STENCIL, 0, aDepth, knownStencil);
	else if (aFlags & QR_CLEAR_DEPTH)
		glClearNamedFramebufferfv(depthFramebuffer, GL_DEPTH, 0, &aDepth);
	else if (aFlags & QR_CLEAR_STENCIL)
	{
		const GLint stencil = GLint(aStencil & 0xff);
		glClearNamedFramebufferiv(depthFramebuffer, GL_STENCIL, 0, &stencil);
		PrivSetKnownStencil(depthFramebuffer, stencil);
	}
}

// The value that fills the framebuffer's whole stencil, 0 to 255, or -1 when it isn't known to be
// uniform. Stored values are bytes, so -1 can't be mistaken for one.
s32 QR_RenderD3D10::PrivKnownStencil(u32 aFramebuffer) const
{
	for (const auto& [framebuffer, value] : myKnownStencils)
		if (framebuffer == aFramebuffer)
			return value;
	return -1;
}

// Keeps at most one entry per framebuffer. A value of 0 or more is stored; a negative one forgets
// the framebuffer, and does nothing if it has no entry.
void QR_RenderD3D10::PrivSetKnownStencil(u32 aFramebuffer, s32 aValue)
{
	for (size_t i = 0; i < myKnownStencils.size(); ++i)
	{
		if (myKnownStencils[i].first != aFramebuffer)
			continue;
		if (aValue >= 0)
			myKnownStencils[i].second = u8(aValue);
		else
		{
			// The last entry fills the gap, so removal moves nothing else; the order of the table
			// carries no meaning.
			myKnownStencils[i] = myKnownStencils.back();
			myKnownStencils.pop_back();
		}
		return;
	}
	if (aValue >= 0)
		myKnownStencils.emplace_back(aFramebuffer, u8(aValue));
}

// Gives new storage, whose contents are undefined, depth 1 and stencil 0. Recording the 0 lets the
// first depth-only clear already use the combined path in Clear. Like Clear, it opens the masks
// and the scissor and marks the shadow, but blending stays out of it since no colour is written.
void QR_RenderD3D10::PrivClearNewDepthStencil(u32 aFramebuffer)
{
	glDepthMask(GL_TRUE);
	glStencilMask(0xff);
	glDisable(GL_SCISSOR_TEST);
	myShadow.myRasterizerChangedFlag = myShadow.myDepthStencilChangedFlag = true;
	myShadow.myBoundRasterizer = nullptr;
	myShadow.myBoundDepthStencil = nullptr;
	glClearNamedFramebufferfi(aFramebuffer, GL_DEPTH_STENCIL, 0, 1.0f, 0);
	PrivSetKnownStencil(aFramebuffer, 0);
}

// Draws the rectangle, given as left, top, right, bottom in pixels, with the clear shaders. It
// borrows the dynamic vertex buffer, the viewport and the pipeline's program stages, and hands
// them back or marks them changed before it returns.
void QR_RenderD3D10::ClearRectPass(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil)
{
	aFlags &= QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL;
	if (!aFlags || !aRect)
		return;
	const ShaderPair& shaders = myClearRectShaders;
	if (!shaders.myVertexShader || !shaders.myPixelShader || !shaders.myInputLayout || !myDynamicVertexBuffer)
	{
		QC_ERROR("No clear shaders for a clear of part of the target");
		return;
	}
	s32 width, height;
	PrivTargetSize(width, height);
	// Without depth bound to the current target, both parts are dropped here and only the colour
	// can be written.
	const bool depthFlag = myCurrentDepthFlag && (aFlags & QR_CLEAR_DEPTH);
	const bool stencilFlag = myCurrentDepthFlag && (aFlags & QR_CLEAR_STENCIL);
	// A partial clear to the value already everywhere keeps the stencil uniform; any other value
	// ends that. With 0 known, clearing a part to 0 keeps the entry and clearing it to 1 forgets
	// it.
	if (stencilFlag && PrivKnownStencil(myCurrentTargetFramebuffer) != s32(aStencil & 0xff))
		PrivSetKnownStencil(myCurrentTargetFramebuffer, -1);
	// Takes the textures off all stages, so none that is also the current target stays bound for
	// sampling while the pass draws.
	glBindTextures(0, STAGE_COUNT, nullptr);
	glDisable(GL_SCISSOR_TEST);
	QR_D3D10ApplyBlend(ScreenPassBlend((aFlags & QR_CLEAR_COLOR) != 0));
	QR_D3D10ApplyDepthStencil(ScreenPassDepthStencil(depthFlag, stencilFlag), u8(aStencil));
	QR_D3D10ApplyRasterizer(ScreenPassRasterizer());
	glUseProgramStages(myProgramPipeline, GL_VERTEX_SHADER_BIT, shaders.myVertexShader->myProgram);
	glUseProgramStages(myProgramPipeline, GL_FRAGMENT_SHADER_BIT, shaders.myPixelShader->myProgram);
	PrivApplyInputLayout(shaders.myInputLayout.get());
	myShadow.myBoundInputLayout = shaders.myInputLayout.get();
	glViewport(0, 0, width, height);
	glDepthRangef(0.0f, 1.0f);

	// Maps pixels to -1 to 1, with y turned over because pixel rows count downwards. On an 800 by
	// 600 target, left 200 gives 200 * 2 / 800 - 1 = -0.5 and top 150 gives 1 - 150 * 2 / 600 =
	// 0.5.
	const f32 x0 = f32(aRect[0]) * 2.0f / f32(width) - 1.0f;
	const f32 y0 = 1.0f - f32(aRect[1]) * 2.0f / f32(height);
	const f32 x1 = f32(aRect[2]) * 2.0f / f32(width) - 1.0f;
	const f32 y1 = 1.0f - f32(aRect[3]) * 2.0f / f32(height);
	// The shared buffer's stride and the stream count are changed for this draw only. They are put
	// back even if the lock fails, or later users of the buffer would step through it wrongly.
	const s32 oldStride = myDynamicVertexBuffer->myStride;
	const s32 oldStreamCount = ourActiveStreamCount;
	myDynamicVertexBuffer->myStride = sizeof(ScreenClearVertex);
	ourActiveStreamCount = 1;
	void* pointer = nullptr;
	if (LockDynamicVertexBuffer(myDynamicVertexBuffer, &pointer, 4, nullptr))
	{
		// Left top, left bottom, right top, right bottom: the order of a triangle strip, in which
		// the four corners make two triangles covering the rectangle.
		const ScreenClearVertex corners[4] = {{x0, y0, aDepth, 1.0f, aColor}, {x0, y1, aDepth, 1.0f, aColor},
			{x1, y0, aDepth, 1.0f, aColor}, {x1, y1, aDepth, 1.0f, aColor}};
		std::memcpy(pointer, corners, sizeof(corners));
		myInternalDraw = true;
		QR_VertexBuffer* streams[1] = {myDynamicVertexBuffer};
		DrawVertexBuffer(streams, 1, 4);
		myInternalDraw = false;
	}
	myDynamicVertexBuffer->myStride = oldStride;
	ourActiveStreamCount = oldStreamCount;
	glViewport(myViewport[0], myViewport[1], myViewport[2], myViewport[3]);
	glDepthRangef(myViewportDepth[0], myViewportDepth[1]);
	MarkStatesChanged();
}

// Copies colour between two sides, where a null texture stands for the selected screen. Rectangles
// are left, top, right, bottom, and a null one means the whole side. Returns false for
// block-compressed textures, for textures without data and for a multisampled destination.
bool QR_RenderD3D10::CopyTextureRect(QR_Texture* aSource, QR_Texture* aDestination, const s32* aSourceRect,
	const s32* aDestinationRect)
{
	if (!ourResourcesValidFlag)
		return false;
	s32 screenWidth, screenHeight;
	u32 screenFramebuffer;
	PrivScreen(screenWidth, screenHeight, screenFramebuffer);
	struct Side
	{
		u32 myFramebuffer;
		s32 myWidth;
		s32 myHeight;
		s32 mySamples;
	};
	auto side = [&](QR_Texture* aTexture, Side& aSideOut) {
		if (!aTexture)
		{
			aSideOut = {screenFramebuffer, screenWidth, screenHeight, 1};
			return true;
		}
		QR_D3D10_Texture* data = GetTextureData(aTexture);
		// GL can't attach a block-compressed texture to a framebuffer, so it can be neither side
		// of a blit.
		if (!data || !data->myTexture || QR_D3D10GetGlFormat(data->myFormat).myBlockBytes)
			return false;
		aSideOut = {PrivTextureFramebuffer(*data), data->myWidth, data->myHeight, data->mySamples};
		return true;
	};
	Side source, destination;
	if (!side(aSource, source) || !side(aDestination, destination) || destination.mySamples > 1)
	{
		QC_ERROR("CopyTextureRect: a side without a copyable texture");
		return false;
	}
	s32 a[4] = {0, 0, source.myWidth, source.myHeight};
	s32 b[4] = {0, 0, destination.myWidth, destination.myHeight};
	if (aSourceRect)
		std::memcpy(a, aSourceRect, sizeof(a));
	if (aDestinationRect)
		std::memcpy(b, aDestinationRect, sizeof(b));
	// Only the sizes count, not the positions. Equal sizes copy pixel for pixel with GL_NEAREST;
	// 800 by 600 into 400 by 300 is filtered with GL_LINEAR.
	const bool sameSizeFlag = a[2] - a[0] == b[2] - b[0] && a[3] - a[1] == b[3] - b[1];
	// A blit obeys the scissor of the draw side, so a rectangle left over from drawing would cut
	// the copy.
	glDisable(GL_SCISSOR_TEST);
	myShadow.myRasterizerChangedFlag = true;
	myShadow.myBoundRasterizer = nullptr;
	u32 resolved = 0;
	u32 resolvedTexture = 0;
	// GL refuses a blit that both resolves samples and changes the size. With equal sizes the
	// final blit resolves by itself, so the temporary texture is needed only for stretching.
	if (source.mySamples > 1 && !sameSizeFlag)
	{
		// A multisampled picture is resolved at its size, then stretched.
		glCreateTextures(GL_TEXTURE_2D, 1, &resolvedTexture);
		glTextureStorage2D(resolvedTexture, 1, GL_RGBA8, source.myWidth, source.myHeight);
		glCreateFramebuffers(1, &resolved);
		glNamedFramebufferTexture(resolved, GL_COLOR_ATTACHMENT0, resolvedTexture, 0);
		glBlitNamedFramebuffer(source.myFramebuffer, resolved, 0, 0, source.myWidth, source.myHeight, 0, 0,
			source.myWidth, source.myHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
		// Only the local record changes. The source rectangle stays valid, because the resolved
		// copy has the full size of the source.
		source.myFramebuffer = resolved;
	}
	glBlitNamedFramebuffer(source.myFramebuffer, destination.myFramebuffer, a[0], a[1], a[2], a[3], b[0], b[1], b[2],
		b[3], GL_COLOR_BUFFER_BIT, sameSizeFlag ? GL_NEAREST : GL_LINEAR);
	if (resolved)
	{
		glDeleteFramebuffers(1, &resolved);
		glDeleteTextures(1, &resolvedTexture);
	}
	return true;
}

bool QR_RenderD3D10::BackbufferToTexture(QR_Texture* aTexture, const s32* aRect, const s32* aDestinationRect)
{
	return aTexture && CopyTextureRect(nullptr, aTexture, aRect, aDestinationRect);
}

bool QR_RenderD3D10::TextureToBackbuffer(QR_Texture* aTexture, const s32* aRect)
{
	return aTexture && CopyTextureRect(aTexture, nullptr, nullptr, aRect);
}

bool QR_RenderD3D10::TextureToTexture(QR_Texture* aSource, QR_Texture* aDestination, const s32* aRect)
{
	return aSource && aDestination && CopyTextureRect(aSource, aDestination, aRect, nullptr);
}

// Fills aDestination with the screen's width times height pixels, which the caller must have room
// for. On a little-endian machine the B, G, R, A bytes read as 0xAARRGGBB, the form SaveScreenshot
// unpacks.
bool QR_RenderD3D10::ReadBackBuffer(u32* aDestination, bool aFrontBufferFlag)
{
	(void)aFrontBufferFlag;
	s32 width, height;
	u32 framebuffer;
	PrivScreen(width, height, framebuffer);
	if (!aDestination || !myBackBufferFramebuffer)
		return false;
	const GLsizeiptr bytes = GLsizeiptr(width) * height * 4;
	u32 buffer = 0;
	glCreateBuffers(1, &buffer);
	glNamedBufferData(buffer, bytes, nullptr, GL_STREAM_READ);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glPixelStorei(GL_PACK_ROW_LENGTH, 0);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
	glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
	// Row 0 is the top of the picture (the window origin is the upper left).
	glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
	// Must be unbound, or later reads into plain memory would take their address as an offset into
	// this buffer.
	glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
	// Mapping for reading waits until the pixels have arrived, so the copy sees the finished
	// picture.
	const void* mapped = glMapNamedBufferRange(buffer, 0, bytes, GL_MAP_READ_BIT);
	if (mapped)
	{
		std::memcpy(aDestination, mapped, size_t(bytes));
		glUnmapNamedBuffer(buffer);
	}
	glDeleteBuffers(1, &buffer);
	return mapped != nullptr;
}

// Writes width times height times 3 bytes, with the bottom row first and no padding between rows.
bool QR_RenderD3D10::ReadBackBufferBGR(u8* aDestination)
{
	s32 width, height;
	u32 framebuffer;
	PrivScreen(width, height, framebuffer);
	if (!aDestination || !myBackBufferFramebuffer)
		return false;
	const GLsizeiptr bytes = GLsizeiptr(width) * height * 3;
	// Kept between calls, but never smaller than the screen it reads.
	if (myReadbackBuffer && (myReadbackWidth != width || myReadbackHeight != height))
	{
		glDeleteBuffers(1, &myReadbackBuffer);
		myReadbackBuffer = 0;
	}
	if (!myReadbackBuffer)
	{
		glCreateBuffers(1, &myReadbackBuffer);
		glNamedBufferData(myReadbackBuffer, bytes, nullptr, GL_STREAM_READ);
		myReadbackWidth = width;
		myReadbackHeight = height;
	}
	// Rows of three-byte pixels need not end on a multiple of 4. At width 1366 a row has 4098
	// bytes; an alignment of 4 would pad it to 4100, and the picture would no longer fit the
	// buffer.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glPixelStorei(GL_PACK_ROW_LENGTH, 0);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
	glBindBuffer(GL_PIXEL_PACK_BUFFER, myReadbackBuffer);
	glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, nullptr);
	glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
	const u8* mapped = static_cast<const u8*>(glMapNamedBufferRange(myReadbackBuffer, 0, bytes, GL_MAP_READ_BIT));
	if (!mapped)
		return false;
	// The picture's top row (GL's row 0 here) becomes the last row.
	const size_t row = size_t(width) * 3;
	// At height 600, row 0 goes to row 599 and row 599 to row 0.
	for (s32 y = 0; y < height; ++y)
		std::memcpy(aDestination + size_t(height - 1 - y) * row, mapped + size_t(y) * row, row);
	glUnmapNamedBuffer(myReadbackBuffer);
	return true;
}

// Without aKeepNameFlag the ending is replaced by .bmp, so "shots/a.tga" becomes "shots/a.bmp".
// With it the name stays: .dds or .DDS writes a DDS file, and any other ending, or none, a JPEG.
bool QR_RenderD3D10::SaveScreenshot(const char* aPath, bool aKeepNameFlag, bool anIgnoredFlag)
{
	(void)anIgnoredFlag;
	if (!aPath || !*aPath)
		return false;
	s32 width, height;
	u32 framebuffer;
	PrivScreen(width, height, framebuffer);
	std::vector<u32> pixels(size_t(width) * size_t(height));
	// The pixels are read before the path is created, so a failed read leaves no new folders
	// behind.
	if (!ReadBackBuffer(pixels.data(), false))
		return false;
	std::string path(aPath);
	const size_t slash = path.find_last_of("/\\");
	const size_t dot = path.rfind('.');
	// A dot counts only after the last slash: in "shots/v1.2/pic" it belongs to the folder, and
	// the name has no ending.
	const bool extensionFlag = dot != std::string::npos && (slash == std::string::npos || dot > slash);
	const std::string extension = extensionFlag ? path.substr(dot) : std::string();
	if (!aKeepNameFlag)
		path = (extensionFlag ? path.substr(0, dot) : path) + ".bmp";
	if (!QF_File::CreatePath(path.c_str()))
		return false;
	const bool ddsFlag = aKeepNameFlag && (extension == ".dds" || extension == ".DDS");
	QC_Image* image = QC_Image::Create(ddsFlag ? 32 : 24, width, height);
	if (!image)
		return false;
	// 0xAARRGGBB pixels into the image's order: R, G, B, or A, R, G, B.
	for (size_t i = 0; i < pixels.size(); ++i)
	{
		const u32 p = pixels[i];
		u8* out = image->myData + i * size_t(image->myBytesPerPixel);
		// The 32-bit image stores alpha first, so out moves on by one byte and the three colour
		// writes below serve both layouts.
		if (ddsFlag)
			*out++ = u8(p >> 24);
		out[0] = u8(p >> 16);
		out[1] = u8(p >> 8);
		out[2] = u8(p);
	}
	bool savedFlag = false;
	if (ddsFlag)
	{
		QC_DDSSaver saver;
		savedFlag = saver.Save(path.c_str(), image, nullptr);
	}
	else if (aKeepNameFlag)
		savedFlag = ScreenWriteJpeg(path.c_str(), *image);
	else
	{
		// A BMP file holds its bottom row first.
		QC_BMPSaver saver;
		savedFlag = image->FlipVertical() && saver.Save(path.c_str(), image, nullptr);
	}
	if (!savedFlag)
		QC_ERROR("The screenshot %s cannot be written", path.c_str());
	QC_Image::Delete(image);
	return savedFlag;
}

// Writes three ramps one after the other, all red, then green, then blue, so aRampOut needs 3 *
// aCount floats. Values aren't clamped and may leave the range from aMinimum to aMaximum.
void QR_RenderD3D10::ComputeGammaRamp(f32 aRed, f32 aGreen, f32 aBlue, f32 aContrast, f32 aGamma, s32 aCount,
	f32 aMinimum, f32 aMaximum, f32* aRampOut)
{
	// 0.785398 is a quarter of pi: contrast 0 gives slope 1, contrast -1 gives slope 0, a flat
	// ramp, and it grows steeply towards contrast 1.
	const f32 slope = std::tan((aContrast + 1.0f) * 0.785398f);
	// Gamma 0 gives exponent 1, gamma 0.5 gives 0.5. Position 0.25 then becomes 0.5, so the dark
	// end is lifted.
	const f32 exponent = std::pow(2.0f, aGamma * -2.0f);
	const f32 offsets[3] = {aRed, aGreen, aBlue};
	for (s32 i = 0; i < aCount; ++i)
	{
		// A ramp of one entry uses position 0, which avoids dividing by zero.
		const f32 position = aCount > 1 ? f32(i) / f32(aCount - 1) : 0.0f;
		// The slope turns about the middle, so contrast leaves 0.5 where it is.
		const f32 q = (std::pow(position, exponent) - 0.5f) * slope + 0.5f;
		for (s32 channel = 0; channel < 3; ++channel)
			aRampOut[channel * aCount + i] = (offsets[channel] + q) * (aMaximum - aMinimum) + aMinimum;
	}
}

void QR_RenderD3D10::SetBrightnessContrastGamma(f32 aRed, f32 aGreen, f32 aBlue, f32 aContrast, f32 aGamma)
{
	if (!ourWindows || !myWindow)
		return;
	constexpr s32 count = 256;
	f32 ramp[3 * count];
	ComputeGammaRamp(aRed, aGreen, aBlue, aContrast, aGamma, count, 0.0f, 65535.0f, ramp);
	u16 values[3 * count];
	// Clamped before the cast, since a value outside 16 bits would come out wrong. A red offset of
	// 0.5 raises the top entry to about 98302, which is held at 65535.
	for (s32 i = 0; i < 3 * count; ++i)
		values[i] = u16(std::lround(ramp[i] < 0.0f ? 0.0f : (ramp[i] > 65535.0f ? 65535.0f : ramp[i])));
	(void)ourWindows->SetGammaRamp(myWindow, values, values + count, values + 2 * count);
}

// Sets the cursor for a name, loading it the first time. With aShowFlag false it does nothing;
// hiding is done by ShowCursor. Both ways out after EnterDeviceLock must leave the lock.
void QR_RenderD3D10::SetCursorImage(bool aShowFlag, const char* aName, bool aCentredFlag)
{
	if (!ourResourcesValidFlag || !aShowFlag || !aName || !ourWindows)
		return;
	EnterDeviceLock();
	++myCursorCalls;
	// Repeating the current name is skipped, except on each call whose number is a multiple of 16,
	// when the cursor is handed to the window layer again.
	if (myLastCursorName == aName && myCursorCalls % 16 != 0)
	{
		LeaveDeviceLock();
		return;
	}
	myLastCursorName = aName;
	auto found = myCursors.find(myLastCursorName);
	void* cursor = nullptr;
	if (found != myCursors.end())
		cursor = found->second;
	else
	{
		cursor = MakeCursor(aName, aCentredFlag);
		// A failed load is stored as null, so the files aren't searched again until DestroyCursors
		// empties the map. The key is the name alone: aCentredFlag counts only when the cursor is
		// made.
		myCursors[myLastCursorName] = cursor;
	}
	ourWindows->SetCursor(cursor);
	LeaveDeviceLock();
}

// Tries the name as given, then with .tga, then with .dds, and takes the first that loads. The hot
// spot is the upper left corner or, when centred, half the size: 16, 16 for a 32 by 32 image.
// Returns null if no image loads or it can't be made 32-bit.
void* QR_RenderD3D10::MakeCursor(const char* aName, bool aCentredFlag)
{
	if (!ourWindows)
		return nullptr;
	const std::string name(aName);
	QC_Image* image = nullptr;
	for (const std::string& path : {name, name + ".tga", name + ".dds"})
		if ((image = QC_ImageFactory::LoadImage(path.c_str(), 32, -1, -1)) != nullptr)
			break;
	if (!image)
		return nullptr;
	void* cursor = nullptr;
	if (image->myBitsPerPixel == 32 || image->ConvertTo(32))
		cursor = ourWindows->CreateCursor(image->myData, image->myWidth, image->myHeight,
			aCentredFlag ? image->myWidth / 2 : 0, aCentredFlag ? image->myHeight / 2 : 0);
	QC_Image::Delete(image);
	return cursor;
}

void QR_RenderD3D10::DestroyCursors()
{
	for (auto& entry : myCursors)
		if (entry.second && ourWindows)
			ourWindows->FreeCursor(entry.second);
	myCursors.clear();
	// The name has to go with the map; otherwise the next SetCursorImage for it would be skipped
	// as a repeat, although its cursor is gone.
	myLastCursorName.clear();
}

// Works by a counter, and the cursor shows while that is 0 or more. Hiding twice from 0 gives -2,
// so one show leads to -1 and stays hidden, and the second brings it back. The window layer is
// called only when the count crosses between -1 and 0.
s32 QR_RenderD3D10::ShowCursor(bool aShowFlag)
{
	const bool shownFlag = myCursorDisplayCount >= 0;
	myCursorDisplayCount += aShowFlag ? 1 : -1;
	if (ourWindows && shownFlag != (myCursorDisplayCount >= 0))
		ourWindows->ShowCursor(myCursorDisplayCount >= 0);
	return myCursorDisplayCount;
}

// Calls ShowCursor until the state is as asked: hiding from 3 takes four steps to -1, showing from
// -3 takes three to 0. If the state is right already, the count stays unchanged.
s32 QR_RenderD3D10::ForceCursorVisibility(bool aShowFlag)
{
	s32 count = myCursorDisplayCount;
	while (aShowFlag ? count < 0 : count >= 0)
	{
		const s32 next = ShowCursor(aShowFlag);
		// Ends the loop if a call leaves the count where it was, which would otherwise repeat
		// forever.
		if (next == count)
			break;
		count = next;
	}
	return count;
}
