// The grass wind: its shared object, its two spot textures and its pass.
#include "TV3D_GrassWind.h"

#include "QC_Debug.h"
#include "QR_CustomShader.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexElements.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
	// The spots' vertices: pre-transformed pixels of the target (x, y, depth,
	// 1 / w), colour, the spot texture's pair and the ring texture's (36
	// bytes).
	struct locWindSpotVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU0, myV0;
		f32 myU1, myV1;
	};
	static_assert(sizeof(locWindSpotVertex) == 36);

	// Our vertex shader of the spots on every back end (GL reads the
	// Direct3D 10 form): the target's pixels onto the clip square, with the
	// half-pixel shift that puts Direct3D 9's pixel centres where Direct3D 10
	// has them, so a 20-texel square covers 20 texels on both.
	const char* const locWindSpotShaderText = "HLSL(vs_2_0, main)\n"
										  "struct VSINPUT\n"
										  "{\n"
										  "\tfloat4 myPosition : POSITION;\n"
										  "\tfloat4 myColor : COLOR0;\n"
										  "\tfloat2 mySpotUV : TEXCOORD0;\n"
										  "\tfloat2 myRingUV : TEXCOORD1;\n"
										  "};\n"
										  "struct VSOUT\n"
										  "{\n"
										  "\tfloat4 oPos : POSITION;\n"
										  "\tfloat4 oD0 : COLOR0;\n"
										  "\tfloat2 oT0 : TEXCOORD0;\n"
										  "\tfloat2 oT1 : TEXCOORD1;\n"
										  "};\n"
										  "VSOUT main(VSINPUT vsin)\n"
										  "{\n"
										  "\tVSOUT vsout = (VSOUT) 0;\n"
										  "\tvsout.oPos.x = (vsin.myPosition.x + 0.5) * (2.0 / 256.0) - 1.0;\n"
										  "\tvsout.oPos.y = 1.0 - (vsin.myPosition.y + 0.5) * (2.0 / 256.0);\n"
										  "\tvsout.oPos.z = vsin.myPosition.z;\n"
										  "\tvsout.oPos.w = 1.0;\n"
										  "\tvsout.oD0 = vsin.myColor;\n"
										  "\tvsout.oT0 = vsin.mySpotUV;\n"
										  "\tvsout.oT1 = vsin.myRingUV;\n"
										  "\treturn vsout;\n"
										  "}\n";
	constexpr QR_VertexElement locWindSpotLayout[] = {{0, QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 1}, {QR_VertexElement::END_STREAM, 0, 0, 0}};
	static_assert(TV3D_GrassWind::TARGET_SIZE == 256, "the spot shader's mapping");

	// Four bytes b0 (lowest) to b3 in one 0xAARRGGBB texel.
	u32 locWindTexel(s32 aB0, s32 aB1, s32 aB2, s32 aB3)
	{
		return u32(aB0) | (u32(aB1) << 8) | (u32(aB2) << 16) | (u32(aB3) << 24);
	}

	// A texture of the name made from the texels, one reference for the
	// caller (under the device lock).
	QR_Texture* locWindPictureTexture(const char* aName, s32 aSide, std::vector<u32>& someTexels)
	{
		QR_TexturePicture picture;
		picture.myWidth = aSide;
		picture.myHeight = aSide;
		picture.myPixels = someTexels.data();
		return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE,
			QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_RECREATE, &picture, -1);
	}

	void locWindReleaseTexture(QR_Texture*& aTexture)
	{
		if (aTexture)
			aTexture->Release();
		aTexture = nullptr;
	}
}

TV3D_GrassWind* TV3D_GrassWind::Acquire()
{
	if (!ourInstance)
		ourInstance = new TV3D_GrassWind();
	++ourInstance->myRefCount;
	return ourInstance;
}

void TV3D_GrassWind::Release()
{
	if (!ourInstance || --ourInstance->myRefCount > 0)
		return;
	delete ourInstance;
	ourInstance = nullptr;
}

void TV3D_GrassWind::BuildSourceTexels(u32* aTexelsOut)
{
	constexpr f32 twoPi = 2.0f * std::numbers::pi_v<f32>;
	for (s32 r = 0; r < SOURCE_SIZE; ++r)
		for (s32 c = 0; c < SOURCE_SIZE; ++c)
		{
			const f32 gx = (f32(c) - 31.5f) / 32.0f;
			const f32 gz = (f32(r) - 31.5f) / 32.0f;
			const f32 d = std::sqrt(gx * gx + gz * gz);
			const s32 angle = s32((std::atan2(gx, gz) / twoPi + 0.5f) * 255.0f);
			u32& texel = aTexelsOut[r * SOURCE_SIZE + c];
			if (d > 1.0f)
				texel = locWindTexel(0, 127, 127, angle);
			else
				texel = locWindTexel(s32((1.0f - d) * 256.0f), s32((gz + 1.0f) * 127.0f), s32((gx + 1.0f) * 127.0f), angle);
		}
}

void TV3D_GrassWind::BuildRingTexels(u32* aTexelsOut)
{
	constexpr f32 twoPi = 2.0f * std::numbers::pi_v<f32>;
	const f32 a = twoPi / 128.0f;
	const f32 b = 3.0f * a;
	for (s32 r = 0; r < RING_SIZE; ++r)
		for (s32 c = 0; c < RING_SIZE; ++c)
		{
			const f32 o = std::sin(0.3f + (twoPi / 64.0f) * f32(c - r / 2));
			const s32 m = (2 * r) / 3 + c;
			const s32 outer = s32(180.0f + 30.0f * std::sin(a * f32(c + r)) + 15.0f * std::sin(0.2f + b * f32(m)) + 30.0f * o);
			const s32 inner = s32(std::min(
				160.0f + 50.0f * std::sin(a * f32(c)) + 30.0f * std::sin(0.2f + b * f32(c)) + 50.0f * o, 255.0f));
			aTexelsOut[r * RING_SIZE + c] = locWindTexel(outer, inner, outer, 255);
		}
}

TV3D_GrassWind::TV3D_GrassWind()
{
	(void)mySources.Init(SOURCE_CAPACITY, SOURCE_CAPACITY);
	// The first pass draws whatever frame it comes in.
	myLastFrame = QR_MainObject::ourRenderFrame - 1;
	mySourcesFrame = QR_MainObject::ourRenderFrame;
	// The pass's states: no culling, no depth, the spot texture clamped at
	// its rim (the material blends).
	myStates.myCullMode = QR_CULL_NONE;
	myStates.myDepthTestFlag = false;
	myStates.myDepthWriteFlag = false;
	myStates.myDepthFunction = QR_CMP_ALWAYS;
	myStates.mySamplerAddress[0] = 0;
	if (!QR_Render::ourRenderer)
		return;
	QR_Render::EnterDeviceLock();
	// The wind target, 32 bits a texel.
	QR_TexturePicture target;
	target.myWidth = TARGET_SIZE;
	target.myHeight = TARGET_SIZE;
	target.myParameter = QR_DXGI_B8G8R8A8_UNORM;
	myTarget = QR_Texture::GetTexture(
		TARGET_NAME, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &target, -1);
	// The two spot textures, computed here once.
	std::vector<u32> texels(size_t(SOURCE_SIZE) * SOURCE_SIZE);
	BuildSourceTexels(texels.data());
	mySourceTexture = locWindPictureTexture(SOURCE_TEXTURE_NAME, SOURCE_SIZE, texels);
	texels.assign(size_t(RING_SIZE) * RING_SIZE, 0u);
	BuildRingTexels(texels.data());
	myRingTexture = locWindPictureTexture(RING_TEXTURE_NAME, RING_SIZE, texels);
	// The material shows them by name; without its surface the pass draws
	// with none.
	QR_TextureOverride overrides[2];
	(void)QR_TextureOverride::SetTexture(&overrides[0], SOURCE_TEXTURE_NAME);
	(void)QR_TextureOverride::SetTexture(&overrides[1], RING_TEXTURE_NAME);
	myMaterial = QR_Surface::GetSurfaceInstance(SURFACE_NAME, 2, overrides);
	myShader = QR_CustomShader::Create();
	if (myShader && !myShader->Init("GrassWindShaderHLSL", locWindSpotShaderText, locWindSpotLayout, 0, false))
	{
		QC_ERROR("TECHTEAM: TV3D_GrassWind: the spot shader could not be made.");
		delete myShader;
		myShader = nullptr;
	}
	QR_Render::LeaveDeviceLock();
}

TV3D_GrassWind::~TV3D_GrassWind()
{
	mySources.Clear();
	if (!QR_Render::ourRenderer)
		return;
	QR_Render::EnterDeviceLock();
	delete myMaterial;
	myMaterial = nullptr;
	delete myShader;
	myShader = nullptr;
	locWindReleaseTexture(myTarget);
	locWindReleaseTexture(mySourceTexture);
	locWindReleaseTexture(myRingTexture);
	QR_Render::LeaveDeviceLock();
}

void TV3D_GrassWind::AddSource(const QC_Vector3f& aPosition)
{
	// Sources live one frame: those of an earlier frame that no pass drew
	// (no pass ran since) go first, so the list never outgrows a frame's.
	const u32 frame = QR_MainObject::ourRenderFrame;
	if (mySourcesFrame != frame)
	{
		(void)mySources.SetSize(0);
		mySourcesFrame = frame;
	}
	const QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return;
	const f32* camera = view->myCamera.myWorldMatrix.m[3];
	const f32 dx = aPosition.x - camera[0];
	const f32 dz = aPosition.z - camera[2];
	if (dx * dx + dz * dz <= MAX_SOURCE_DISTANCE * MAX_SOURCE_DISTANCE)
		(void)mySources.Add(aPosition);
}

void TV3D_GrassWind::Render()
{
	// 1. Once a frame.
	const u32 frame = QR_MainObject::ourRenderFrame;
	if (myLastFrame == frame)
		return;
	myLastFrame = frame;
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_View* view = QR_View::ourCurrentView;
	// 2. Not below the surface detail that draws it (the target keeps what
	// it held); nothing to draw into without a device, a target or a camera.
	if (!renderer || renderer->mySettings.mySurfacePerfSetting < MIN_SURFACE_DETAIL || !myTarget || !view)
	{
		(void)mySources.SetSize(0);
		return;
	}
	QR_Render::EnterDeviceLock();
	// 3.
	QR_Texture* previous = renderer->myRenderTarget;
	if (renderer->SetRenderTarget(myTarget, false, false))
	{
		renderer->SetViewport(0, 0, TARGET_SIZE, TARGET_SIZE, 0.0f, 1.0f);
		const s32 rect[4] = {0, 0, TARGET_SIZE, TARGET_SIZE};
		renderer->Clear(rect, QR_CLEAR_COLOR, 0, 1.0f, 0);
		(void)renderer->SetRenderStates(myStates, QR_RENDERSTATES_ALL);
		// 4. Without our shader (a back end without the class) the target
		// stays cleared.
		if (myShader && mySources.Count() > 0)
		{
			myShader->Activate();
			renderer->SetObjectConstants(myMaterial, 0xFF000000u, -1.0f, -1);
			PrivDrawSources(view->myCamera.myWorldMatrix.m[3]);
			myShader->Deactivate();
		}
		++myPassCount;
		// 5. The caller's target again (the back buffer when it had none),
		// the default states and the view's viewport.
		(void)renderer->SetRenderTarget(previous, true, false);
		(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
		view->Activate();
	}
	QR_Render::LeaveDeviceLock();
	(void)mySources.SetSize(0);
}

void TV3D_GrassWind::PrivDrawSources(const f32 aCamera[3])
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const f32 cx = aCamera[0] + 0.001f;
	const f32 cz = aCamera[2] + 0.001f;
	// The animation phase in the blue byte: 400 steps a second, wrapping.
	const s64 steps = s64(400.0f * QR_Render::ourRendererTime);
	const u32 color = 0xFFFFFF00u + u32(steps & 0xFF);
	const f32 half = f32(SPOT_HALF_SIZE);
	const f32 side = f32(TARGET_SIZE);
	for (const QC_Vector3f& source : mySources)
	{
		const f32 u = (source.x - cx) / 2.0f + 127.5f;
		const f32 v = 127.5f - (source.z - cz) / 2.0f;
		void* vertexPointer = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		if (!renderer->DrawWithBaseIndex(s32(sizeof(locWindSpotVertex)), &vertexPointer, 4, &indices, 4, &base))
			return;
		locWindSpotVertex* vertices = static_cast<locWindSpotVertex*>(vertexPointer);
		const f32 corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
		for (s32 k = 0; k < 4; ++k)
		{
			const f32 x = u - half + corners[k][0] * 2.0f * half;
			const f32 y = v - half + corners[k][1] * 2.0f * half;
			vertices[k] = {x, y, 0.5f, 0.5f, color, corners[k][0], corners[k][1], x / side, y / side};
			indices[k] = u16(base + k);
		}
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_STRIP, 4, 2);
		++mySpotCount;
	}
}
