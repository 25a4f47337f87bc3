#include "PL3D_Minimap.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "TV3D_FogOfWar.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	constexpr const char* locFogMixName = "pl_tvnfowmix";
	constexpr const char* locNoFogName = "surfaces/dummy";

	// The fog of war's mix while a fog of war exists.
	QR_Texture* locFogTexture()
	{
		const TV3D_FogOfWar* fog = TV3D_FogOfWar::GetInstance();
		return fog ? fog->GetMixTexture() : nullptr;
	}

	struct locTexturedVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
	struct locColoredVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
	};

	f32 locClamp01(f32 aValue)
	{
		return std::clamp(aValue, 0.0f, 1.0f);
	}

	// Screen-space vertices, alpha-blended, no depth and no culling (the
	// turn reverses the winding of every quad).
	void locScreenStates(QR_Render& aRender, bool aTexturedFlag)
	{
		(void)aRender.SetScreenSpaceMode(aTexturedFlag);
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthTestFlag = false;
		states.myDepthFunction = QR_CMP_ALWAYS;
		states.mySrcBlend = QR_BLEND_SRC_ALPHA;
		states.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
		states.myBlendOverrideFlag = true;
		(void)aRender.SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	}

	// Coloured: the blips, lines and the cone.
	void locColoredStates(QR_Render& aRender)
	{
		locScreenStates(aRender, false);
		aRender.SetObjectConstants(nullptr, 0xFFFFFFFF, -1.0f, -1);
	}

	// One textured quad of four screen corners (in drawing order around it).
	void locDrawTexturedQuad(QR_Render& aRender, const f32 (&someCorners)[4][4], u32 aColor)
	{
		void* vertexPointer = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		if (!aRender.DrawWithBaseIndex(s32(sizeof(locTexturedVertex)), &vertexPointer, 4, &indices, 6, &base))
			return;
		locTexturedVertex* vertices = static_cast<locTexturedVertex*>(vertexPointer);
		for (s32 i = 0; i < 4; ++i)
			vertices[i] = {someCorners[i][0] - 0.5f, someCorners[i][1] - 0.5f, 0.5f, 1.0f, aColor, someCorners[i][2],
				someCorners[i][3]};
		const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
		for (s32 k = 0; k < 6; ++k)
			indices[k] = u16(base + pattern[k]);
		aRender.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	}

	// One draw of coloured vertices in a colour: the object's constant takes
	// the colour (without a surface the vertices' own is not used) and the
	// dynamic buffers are locked for the vertices and indices.
	bool locLockColored(QR_Render& aRender, u32 aColor, s32 aVertexCount, s32 anIndexCount,
		locColoredVertex*& someVerticesOut, u16*& someIndicesOut, s32& aBaseOut)
	{
		aRender.SetObjectConstants(nullptr, aColor, -1.0f, -1);
		void* vertexPointer = nullptr;
		if (!aRender.DrawWithBaseIndex(s32(sizeof(locColoredVertex)), &vertexPointer, aVertexCount, &someIndicesOut,
				anIndexCount, &aBaseOut))
			return false;
		someVerticesOut = static_cast<locColoredVertex*>(vertexPointer);
		return true;
	}

	// Runs of at most aMaxRun consecutive items of one colour (aColorOf(i)),
	// each handed to aDraw(first, count, colour) as one draw; a false answer
	// ends the drawing.
	template <typename ColorOf, typename Draw>
	void locForEachColorRun(size_t aCount, size_t aMaxRun, ColorOf aColorOf, Draw aDraw)
	{
		size_t first = 0;
		while (first < aCount)
		{
			const u32 color = aColorOf(first);
			size_t end = first + 1;
			while (end < aCount && end - first < aMaxRun && aColorOf(end) == color)
				++end;
			if (!aDraw(first, s32(end - first), color))
				return;
			first = end;
		}
	}

	QR_Texture* locLoadTexture(const char* aName, s32 aHalvings)
	{
		return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_BLEND, PL3D_Minimap::TEXTURE_FLAGS, nullptr, aHalvings);
	}
}

PL3D_Minimap::Settings PL3D_Minimap::ourSettings;

PL3D_Minimap::PL3D_Minimap() = default;

PL3D_Minimap::~PL3D_Minimap()
{
	if (ourCurrent == this)
		ourCurrent = nullptr;
	PrivReleaseSurfaces();
	for (auto& [name, cached] : myIconTextures)
	{
		delete cached.mySurface;
		if (cached.myTexture)
			cached.myTexture->Release();
	}
	myIconTextures.clear();
}

void PL3D_Minimap::PrivReleaseSurfaces()
{
	delete myMapSurface;
	delete myBlipSurface;
	delete myIconSurface;
	delete myViewConeSurface;
	myMapSurface = myBlipSurface = myIconSurface = myViewConeSurface = nullptr;
}

bool PL3D_Minimap::Load(const Ice* aSettings, QG_GuiDrawer* aDrawer, const char* aMapPicture, const Ice* aData)
{
	if (!myInitialisedFlag && !Init(aData, aDrawer, aSettings))
	{
		QC_ERROR("Failed in minimap init.");
		return false;
	}
	return LoadMapTexture(aMapPicture);
}

bool PL3D_Minimap::Init(const Ice* aData, QG_GuiDrawer* aDrawer, const Ice* aSettings)
{
	if (!aData)
		return false;
	myDrawer = aDrawer;
	myData = aData;
	myBlips.reserve(BATCH_VERTICES / 4);
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !render->ReserveDynamicVertexBuffer(RESERVED_VERTICES * s32(sizeof(locTexturedVertex))))
		return false;
	auto name = [aData](const char* aMember) {
		const char* value = Ice::GetMemberValue(aData, aMember, Ice::FAIL_SILENT);
		return value && *value ? value : nullptr;
	};
	const char* mapSurface = name("myMinimapSurface");
	const char* blipSurface = name("myMinimapBlipSurface");
	const char* iconSurface = name("myMinimapIconSurface");
	const char* coneTexture = name("myMinimapViewConeSurface");
	if (!mapSurface || !blipSurface || !iconSurface || !coneTexture)
		return false;
	PrivReleaseSurfaces();
	myMapSurfaceName = mapSurface;
	myBlipSurface = QR_Surface::GetSurfaceInstance(blipSurface, 0, nullptr);
	myIconSurface = QR_Surface::GetSurfaceInstance(iconSurface, 0, nullptr);
	myViewConeSurface = QR_Surface::GetInstanceWithTexture(iconSurface, coneTexture);
	if (!myBlipSurface || !myIconSurface || !myViewConeSurface)
	{
		PrivReleaseSurfaces();
		return false;
	}

	ourSettings = Settings();
	if (aSettings)
	{
		Settings read;
		read.mySurroundMeshSpaceStatic = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "mySurroundMeshSpaceStatic", aSettings);
		read.mySurroundMeshSpaceRotating =
			Ice::GetMemberValueInt(Ice::FAIL_SILENT, "mySurroundMeshSpaceRotating", aSettings);
		read.myZoomStatic = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myZoomStatic", aSettings);
		read.myZoomRotating = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myZoomRotating", aSettings);
		read.myGamma = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGamma", aSettings);
		read.myBrightness = std::max(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBrightness", aSettings) - 1.0f, 0.0f);
		read.myContrast = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myContrast", aSettings);
		const bool pictureFlag = read.myGamma > 0.01f || read.myBrightness > 0.01f || read.myContrast > 0.01f;
		if (pictureFlag && read.myZoomStatic > 0.01f && read.myZoomRotating > 0.01f)
			ourSettings = read;
	}
	myInitialisedFlag = true;
	return true;
}

bool PL3D_Minimap::LoadMapTexture(const char* aName)
{
	if (!aName || !*aName || !myInitialisedFlag)
		return false;
	QR_Texture* texture = locLoadTexture(aName, -1);
	if (texture && (texture->myWidth > MAX_MAP_PICTURE || texture->myHeight > MAX_MAP_PICTURE))
	{
		// Loaded again, halved until it fits: under a key of its own, so that
		// the full-size picture's cache entry (which is never halved) is
		// left alone.
		s32 halvings = 0;
		for (s32 size = std::max(texture->myWidth, texture->myHeight); size > MAX_MAP_PICTURE; size /= 2)
			++halvings;
		texture->Release();
		const std::string key = std::string(aName) + "#minimap";
		texture = QR_Texture::GetTexture(aName, key.c_str(), QR_ALPHA_BLEND, 0, nullptr, halvings);
	}
	myMapPictureSize[0] = texture ? texture->myWidth : 0;
	myMapPictureSize[1] = texture ? texture->myHeight : 0;
	// The second texture is the fog of war's mix; without a fog of war yet
	// a neutral texture (the draw binds the mix once it exists).
	QR_SurfaceInstance* surface = nullptr;
	if (texture)
	{
		QR_TextureOverride overrides[2];
		(void)QR_TextureOverride::SetTexture(&overrides[0], texture->myName.GetText());
		(void)QR_TextureOverride::SetTexture(&overrides[1], locFogTexture() ? locFogMixName : locNoFogName);
		surface = QR_Surface::GetSurfaceInstance(myMapSurfaceName.c_str(), 2, overrides);
	}
	if (texture)
		texture->Release();
	delete myMapSurface;
	myMapSurface = surface;
	return myMapSurface != nullptr;
}

void PL3D_Minimap::SetViewport(f32 anX, f32 aY, f32 aWidth, f32 aHeight)
{
	myViewport[0] = anX;
	myViewport[1] = aY;
	myViewport[2] = aWidth;
	myViewport[3] = aHeight;
	const QR_Render* render = QR_Render::ourRenderer;
	myDeviceWidth = render ? u32(render->mySettings.myWidth) : 0;
	myDeviceHeight = render ? u32(render->mySettings.myHeight) : 0;
	myPixelViewport[0] = s32(anX * f32(myDeviceWidth));
	myPixelViewport[1] = s32(aY * f32(myDeviceHeight));
	myPixelViewport[2] = s32(aWidth * f32(myDeviceWidth));
	myPixelViewport[3] = s32(aHeight * f32(myDeviceHeight));
}

void PL3D_Minimap::UpdateWindow(const PLCO_Map& aMap, f32 aCameraX, f32 aCameraZ, f32 aHeading)
{
	const bool rotatingFlag = IsRotating();
	myHeading = aHeading;
	myZoom = std::clamp(rotatingFlag ? ourSettings.myZoomRotating : ourSettings.myZoomStatic, 0.1f, 10.0f);
	myZoomReciprocal = 1.0f / myZoom;
	myMapExtent[0] = 3.0f * f32(aMap.GetWidth());
	myMapExtent[1] = 3.0f * f32(aMap.GetHeight());
	const f32 margin = f32(rotatingFlag ? ourSettings.mySurroundMeshSpaceRotating : ourSettings.mySurroundMeshSpaceStatic);
	const s32* area = aMap.GetPlayableArea();
	myPlayableStart[0] = 3.0f * f32(area[0]);
	myPlayableStart[1] = 3.0f * f32(area[1]);
	myPlayableSize[0] = std::max(3.0f * f32(area[2] - area[0]), 1.0f);
	myPlayableSize[1] = std::max(3.0f * f32(area[3] - area[1]), 1.0f);
	const f32 camera[2] = {aCameraX, aCameraZ};
	for (s32 axis = 0; axis < 2; ++axis)
	{
		const f32 size = myMapExtent[axis] * myZoomReciprocal;
		f32 low = myPlayableStart[axis] + myPlayableSize[axis] * 0.5f - size * 0.5f;
		// The camera stays within 256 of the window's edges.
		if (low > camera[axis] - 256.0f)
			low = camera[axis] - 256.0f;
		else if (low + size < camera[axis] + 256.0f)
			low = camera[axis] + 256.0f - size;
		// The window stays on the map and its margin.
		if (low < -margin)
			low = -margin;
		else if (low + size > myMapExtent[axis] + margin)
			low = myMapExtent[axis] + margin - size;
		myWindowSize[axis] = size;
		myWindowCentre[axis] = low + size * 0.5f;
	}
	myRotation = rotatingFlag ? -aHeading : -HALF_TURN;
}

void PL3D_Minimap::PrivFractionToScreen(f32 aFractionX, f32 aFractionZ, f32& aPixelX, f32& aPixelY) const
{
	const f32 x = aFractionX * 2.0f - 1.0f;
	const f32 y = aFractionZ * 2.0f - 1.0f;
	const f32 c = std::cos(myRotation);
	const f32 s = std::sin(myRotation);
	// The view of a camera turned by the rotation about the viewing axis.
	const f32 viewX = x * c + y * s;
	const f32 viewY = -x * s + y * c;
	aPixelX = f32(myPixelViewport[0]) + (viewX + 1.0f) * 0.5f * f32(myPixelViewport[2]);
	aPixelY = f32(myPixelViewport[1]) + (1.0f - viewY) * 0.5f * f32(myPixelViewport[3]);
}

void PL3D_Minimap::WorldToScreen(f32 anX, f32 aZ, f32& aPixelX, f32& aPixelY) const
{
	f32 fx = 0.0f;
	f32 fz = 0.0f;
	WorldToMinimap(anX, aZ, fx, fz);
	PrivFractionToScreen(fx, fz, aPixelX, aPixelY);
}

void PL3D_Minimap::Render()
{
	QR_Render* render = QR_Render::ourRenderer;
	PL3D_Render* owner = PL3D_Render::GetInstance();
	PL3D_World* world = PL3D_World::ourInstance;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!render || !owner || !world || !world->GetView() || !map || !myInitialisedFlag)
		return;
	const QC_Matrix44& camera = world->GetView()->myCamera.myWorldMatrix;
	const f32 heading = std::atan2(camera.m[2][0], camera.m[2][2]);
	if (myDeviceWidth != u32(render->mySettings.myWidth) || myDeviceHeight != u32(render->mySettings.myHeight))
		SetViewport(myViewport[0], myViewport[1], myViewport[2], myViewport[3]);
	UpdateWindow(*map, camera.m[3][0], camera.m[3][2], heading);
	if (myPixelViewport[2] <= 0 || myPixelViewport[3] <= 0)
		return;
	render->SetScissorRect(true, myPixelViewport[0], myPixelViewport[1], myPixelViewport[2], myPixelViewport[3]);
	PrivDrawMap();
	PrivDrawIcons();
	if (!myLines.empty())
	{
		locColoredStates(*render);
		PrivDrawLines(myLines, 0, false);
	}
	PrivDrawBlips();
	PrivDrawViewCone();
	render->SetScissorRect(false, 0, 0, 0, 0);
	(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_BLEND);
}

void PL3D_Minimap::PrivDrawMap()
{
	QR_Render& render = *QR_Render::ourRenderer;
	if (!myMapSurface)
		return;
	locScreenStates(render, true);
	f32* picture = render.myCustomConstants[PICTURE_CONSTANT];
	picture[0] = ourSettings.myGamma;
	picture[1] = ourSettings.myBrightness;
	picture[2] = ourSettings.myContrast;
	picture[3] = 0.0f;
	// The fog of war's mix over the playable area: the map picture covers
	// the map and 256 more on each side, u running against x.
	QR_Texture* fog = locFogTexture();
	if (fog && myMapSurface->GetCurrentTexture(1, 0.0f) != fog)
		(void)myMapSurface->SetTexture(1, fog);
	f32* mapping = render.myCustomConstants[FOG_MAPPING_CONSTANT];
	mapping[0] = (myMapExtent[0] + 256.0f - myPlayableStart[0]) / myPlayableSize[0];
	mapping[1] = (-256.0f - myPlayableStart[1]) / myPlayableSize[1];
	mapping[2] = -(myMapExtent[0] + 512.0f) / myPlayableSize[0];
	mapping[3] = (myMapExtent[1] + 512.0f) / myPlayableSize[1];
	f32* amount = render.myCustomConstants[FOG_AMOUNT_CONSTANT];
	amount[0] = fog && GetFogTexture() == fog ? 1.0f : 0.0f;
	amount[1] = amount[2] = amount[3] = 0.0f;
	render.SetObjectConstants(myMapSurface, 0xFFFFFFFF, -1.0f, -1);
	const f32 low[2] = {myWindowCentre[0] - myWindowSize[0] * 0.5f, myWindowCentre[1] - myWindowSize[1] * 0.5f};
	const f32 high[2] = {low[0] + myWindowSize[0], low[1] + myWindowSize[1]};
	const f32 u0 = 1.0f - locClamp01((low[0] + 256.0f) / (myMapExtent[0] + 512.0f));
	const f32 u1 = 1.0f - locClamp01((high[0] + 256.0f) / (myMapExtent[0] + 512.0f));
	const f32 v0 = locClamp01((low[1] + 256.0f) / (myMapExtent[1] + 512.0f));
	const f32 v1 = locClamp01((high[1] + 256.0f) / (myMapExtent[1] + 512.0f));
	const f32 fractions[4][4] = {{0.0f, 0.0f, u0, v0}, {1.0f, 0.0f, u1, v0}, {1.0f, 1.0f, u1, v1}, {0.0f, 1.0f, u0, v1}};
	f32 corners[4][4];
	for (s32 i = 0; i < 4; ++i)
	{
		PrivFractionToScreen(fractions[i][0], fractions[i][1], corners[i][0], corners[i][1]);
		corners[i][2] = fractions[i][2];
		corners[i][3] = fractions[i][3];
	}
	locDrawTexturedQuad(render, corners, 0xFFFFFFFF);
}

void PL3D_Minimap::PrivDrawIcons()
{
	QR_Render& render = *QR_Render::ourRenderer;
	if (myIcons.empty())
		return;
	locScreenStates(render, true);
	const QR_Texture* bound = nullptr;
	for (const Icon& icon : myIcons)
	{
		if (icon.myTexture != bound)
		{
			bound = icon.myTexture;
			for (const auto& [name, cached] : myIconTextures)
				if (cached.myTexture == bound)
					render.SetObjectConstants(cached.mySurface, 0xFFFFFFFF, -1.0f, -1);
		}
		const f32 c = std::cos(icon.myAngle);
		const f32 s = std::sin(icon.myAngle);
		const f32 local[4][4] = {{-0.5f, -0.5f, 0.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 1.0f},
			{-0.5f, 0.5f, 0.0f, 1.0f}};
		f32 corners[4][4];
		for (s32 i = 0; i < 4; ++i)
		{
			const f32 dx = local[i][0] * icon.myWidth;
			const f32 dz = local[i][1] * icon.myHeight;
			WorldToScreen(icon.myX + dx * c - dz * s, icon.myZ + dx * s + dz * c, corners[i][0], corners[i][1]);
			corners[i][2] = local[i][2];
			corners[i][3] = local[i][3];
		}
		locDrawTexturedQuad(render, corners, icon.myColor);
	}
}

void PL3D_Minimap::PrivDrawLines(const std::vector<Line>& someLines, u32 aColorOverride, bool anOverrideFlag)
{
	QR_Render& render = *QR_Render::ourRenderer;
	// Without a surface the colour is the object's: one draw per run of
	// lines of one colour.
	const auto colorOf = [&](size_t anIndex) { return anOverrideFlag ? aColorOverride : someLines[anIndex].myColor; };
	locForEachColorRun(someLines.size(), size_t(BATCH_VERTICES / 2), colorOf, [&](size_t first, s32 count, u32 color) {
		locColoredVertex* vertices = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		if (!locLockColored(render, color, count * 2, count * 2, vertices, indices, base))
			return false;
		for (s32 k = 0; k < count; ++k)
		{
			const Line& line = someLines[first + size_t(k)];
			f32 x = 0.0f;
			f32 y = 0.0f;
			WorldToScreen(line.myX1, line.myZ1, x, y);
			vertices[2 * k] = {x, y, 0.5f, 1.0f, color};
			WorldToScreen(line.myX2, line.myZ2, x, y);
			vertices[2 * k + 1] = {x, y, 0.5f, 1.0f, color};
			indices[2 * k] = u16(base + 2 * k);
			indices[2 * k + 1] = u16(base + 2 * k + 1);
		}
		render.DrawIndexedBuffers(QR_PRIM_LINE_LIST, count * 2, count);
		return true;
	});
}

void PL3D_Minimap::PrivDrawBlips()
{
	QR_Render& render = *QR_Render::ourRenderer;
	if (myBlips.empty())
		return;
	locColoredStates(render);
	// A blip is at least 2 pixels across.
	const f32 pixelsPerUnit = std::min(f32(myPixelViewport[2]) / myWindowSize[0], f32(myPixelViewport[3]) / myWindowSize[1]);
	const f32 smallest = pixelsPerUnit > 0.0f ? 2.0f / pixelsPerUnit : 0.0f;
	// Without a surface the colour is the object's: one draw per run of
	// blips of one colour, each of at most the batch's vertices.
	const auto colorOf = [this](size_t anIndex) { return myBlips[anIndex].myColor; };
	locForEachColorRun(myBlips.size(), size_t(BATCH_VERTICES / 4), colorOf, [&](size_t first, s32 count, u32 color) {
		locColoredVertex* vertices = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		if (!locLockColored(render, color, count * 4, count * 6, vertices, indices, base))
			return false;
		for (s32 k = 0; k < count; ++k)
		{
			const Blip& blip = myBlips[first + size_t(k)];
			const f32 size = std::max(blip.mySize, smallest);
			const f32 points[4][2] = {{blip.myX, blip.myZ}, {blip.myX + size, blip.myZ}, {blip.myX + size, blip.myZ + size},
				{blip.myX, blip.myZ + size}};
			for (s32 i = 0; i < 4; ++i)
			{
				f32 x = 0.0f;
				f32 y = 0.0f;
				WorldToScreen(points[i][0], points[i][1], x, y);
				vertices[4 * k + i] = {x - 0.5f, y - 0.5f, 0.5f, 1.0f, color};
			}
			const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
			for (s32 i = 0; i < 6; ++i)
				indices[6 * k + i] = u16(base + 4 * k + pattern[i]);
		}
		render.DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, count * 4, count * 2);
		return true;
	});
}

void PL3D_Minimap::PrivDrawViewCone()
{
	f32 heading = myViewCone[0];
	f32 pitch = myViewCone[1];
	f32 fieldOfView = myViewCone[2];
	f32 x = myViewCone[3];
	f32 z = myViewCone[4];
	if (!myViewConeSetFlag)
	{
		const QR_Camera& camera = PL3D_World::ourInstance->GetView()->myCamera;
		const QC_Matrix44& matrix = camera.myWorldMatrix;
		heading = std::atan2(matrix.m[2][0], matrix.m[2][2]);
		pitch = -std::asin(std::clamp(matrix.m[2][1], -1.0f, 1.0f));
		fieldOfView = camera.myFieldOfView;
		x = matrix.m[3][0];
		z = matrix.m[3][2];
	}
	const f32 spread = fieldOfView * 0.63661975f;
	const f32 narrowing = 1.0f - 0.6f * std::fabs(pitch);
	// Around the direction of heading plus a half turn.
	const f32 direction = heading + HALF_TURN;
	const f32 forward[2] = {-std::sin(direction), -std::cos(direction)};
	const f32 side[2] = {forward[1], -forward[0]};
	const f32 reach = 250.0f * std::cos(pitch);
	const f32 nearHalf = 50.0f * spread;
	const f32 farHalf = 250.0f * spread * narrowing;
	const f32 corners[4][2] = {{x - side[0] * nearHalf, z - side[1] * nearHalf}, {x + side[0] * nearHalf, z + side[1] * nearHalf},
		{x + forward[0] * reach + side[0] * farHalf, z + forward[1] * reach + side[1] * farHalf},
		{x + forward[0] * reach - side[0] * farHalf, z + forward[1] * reach - side[1] * farHalf}};
	std::vector<Line> edges;
	for (s32 i = 0; i < 4; ++i)
	{
		Line line;
		line.myX1 = corners[i][0];
		line.myZ1 = corners[i][1];
		line.myX2 = corners[(i + 1) % 4][0];
		line.myZ2 = corners[(i + 1) % 4][1];
		edges.push_back(line);
	}
	locColoredStates(*QR_Render::ourRenderer);
	PrivDrawLines(edges, 0xFFFFFFFF, true);
}

void PL3D_Minimap::AddBlip(f32 anX, f32 aZ, f32 aSize, u32 aColor)
{
	myBlips.push_back({anX, aZ, aSize, aColor});
}

QR_Texture* PL3D_Minimap::GetIconTexture(const char* aName)
{
	if (!aName || !*aName)
		return nullptr;
	auto found = myIconTextures.find(aName);
	if (found != myIconTextures.end())
		return found->second.myTexture;
	QR_Texture* texture = locLoadTexture(aName, -1);
	if (!texture)
		return nullptr;
	CachedTexture cached;
	cached.myTexture = texture;
	const char* surfaceName = myData ? Ice::GetMemberValue(myData, "myMinimapIconSurface", Ice::FAIL_SILENT) : nullptr;
	cached.mySurface = QR_Surface::GetInstanceWithTexture(surfaceName && *surfaceName ? surfaceName : "INTERNAL_ALPHA",
		texture->myName.GetText());
	myIconTextures.emplace(aName, cached);
	return texture;
}

s32 PL3D_Minimap::AddIcon(f32 anX, f32 aZ, bool aFlag, const char* aTexture, f32 aWidth, f32 aHeight, u32 aColor,
	f32 anAngle)
{
	QR_Texture* texture = GetIconTexture(aTexture);
	if (!texture)
		return -1;
	Icon icon;
	icon.myId = ourNextIconId++;
	icon.myTexture = texture;
	icon.myX = anX;
	icon.myZ = aZ;
	icon.myWidth = aWidth;
	icon.myHeight = aHeight;
	icon.myAngle = anAngle;
	icon.myColor = aColor;
	icon.myFlag = aFlag;
	myIcons.push_back(icon);
	return icon.myId;
}

s32 PL3D_Minimap::AddIconSquare(f32 anX, f32 aZ, bool aFlag, const char* aTexture, f32 aSize, u32 aColor)
{
	return AddIcon(anX, aZ, aFlag, aTexture, aSize, aSize, aColor, 0.0f);
}

void PL3D_Minimap::AddIconLine(s32 anIconId, f32 anX, f32 aZ)
{
	const auto icon = std::find_if(myIcons.begin(), myIcons.end(), [anIconId](const Icon& anIcon) { return anIcon.myId == anIconId; });
	if (icon == myIcons.end())
		return;
	Line line;
	line.myIconId = anIconId;
	line.myColor = icon->myColor;
	line.myX1 = anX;
	line.myZ1 = aZ;
	line.myX2 = icon->myX;
	line.myZ2 = icon->myZ;
	const f32 dx = icon->myX - anX;
	const f32 dz = icon->myZ - aZ;
	const f32 squared = dx * dx + dz * dz;
	if (squared > 0.00001f)
	{
		const f32 length = std::sqrt(squared);
		const f32 shorten = 0.4f * std::sqrt(icon->myWidth * icon->myWidth + icon->myHeight * icon->myHeight);
		line.myX2 = icon->myX - dx / length * shorten;
		line.myZ2 = icon->myZ - dz / length * shorten;
	}
	myLines.push_back(line);
}

void PL3D_Minimap::RemoveIcon(s32 anIconId)
{
	for (size_t i = 0; i < myIcons.size(); ++i)
		if (myIcons[i].myId == anIconId)
		{
			myIcons[i] = myIcons.back();
			myIcons.pop_back();
			break;
		}
	myLines.erase(std::remove_if(myLines.begin(), myLines.end(), [anIconId](const Line& aLine) { return aLine.myIconId == anIconId; }),
		myLines.end());
}

void PL3D_Minimap::ClearIcons()
{
	myIcons.clear();
	myLines.clear();
}

void PL3D_Minimap::SetViewCone(f32 anX, f32 aZ, f32 aHeading, f32 aPitch, f32 aFieldOfView)
{
	if (myViewConeSetFlag)
		return;
	myViewConeSetFlag = true;
	myViewCone[0] = aHeading;
	myViewCone[1] = aPitch;
	myViewCone[2] = aFieldOfView;
	myViewCone[3] = anX;
	myViewCone[4] = aZ;
}

bool PL3D_Minimap::MinimapToWorld(f32 anX, f32 aY, f32& aWorldX, f32& aWorldZ) const
{
	const f32 angle = IsRotating() ? -myHeading : -HALF_TURN;
	const f32 a = std::sin(angle);
	const f32 b = -std::sin(angle);
	const f32 c = std::cos(angle);
	aWorldX = myWindowSize[0] * (aY * a + anX * c) * 0.5f + myWindowCentre[0];
	aWorldZ = myWindowCentre[1] - myWindowSize[1] * (aY * c + anX * b) * 0.5f;
	return anX * anX + aY * aY < 1.0f;
}

bool PL3D_Minimap::IsRotating()
{
	if (ourIsRotatingHook)
		return ourIsRotatingHook();
	const PL3D_Render* owner = PL3D_Render::GetInstance();
	const PLCO_GameOptions* options = owner ? owner->GetOptions() : nullptr;
	return options && options->myRotatingMinimapFlag;
}

void PL3D_Minimap::WorldToMinimap(f32 anX, f32 aZ, f32& aFractionX, f32& aFractionZ) const
{
	aFractionX = myWindowSize[0] > 0.0f ? (anX - (myWindowCentre[0] - myWindowSize[0] * 0.5f)) / myWindowSize[0] : 0.0f;
	aFractionZ = myWindowSize[1] > 0.0f ? (aZ - (myWindowCentre[1] - myWindowSize[1] * 0.5f)) / myWindowSize[1] : 0.0f;
}

const QR_Texture* PL3D_Minimap::GetFogTexture() const
{
	return myMapSurface ? myMapSurface->GetCurrentTexture(1, 0.0f) : nullptr;
}

void PL3D_Minimap::MapTexCoord(const PLCO_Map& aMap, f32 anX, f32 aZ, f32& aU, f32& aV)
{
	aU = locClamp01(1.0f - locClamp01((anX + 256.0f) / (3.0f * f32(aMap.GetWidth()) + 512.0f)));
	aV = locClamp01((aZ + 256.0f) / (3.0f * f32(aMap.GetHeight()) + 512.0f));
}
