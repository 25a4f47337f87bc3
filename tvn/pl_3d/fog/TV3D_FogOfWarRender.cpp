// The fog of war's drawing: its textures, surfaces and views, the snapshot
// upload, the accumulated picture, the overlay over the ground and the scan
// lines of the strategic map's 3D state.
#include "TV3D_FogOfWar.h"

#include "PL3D_WorldSpaceVertices.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexWelder.h"
#include "QR_View.h"
#include "TV3D_ScreenQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <shared_mutex>

namespace
{
	// The overlay mesh: patches per side, the skirts' reach beyond the map and
	// the mesh's colour (black, alpha 100).
	constexpr s32 locPatches = 6;
	constexpr f32 locSkirt = 1000.0f;
	constexpr u32 locOverlayColor = 0x64000000u;
	// Custom constant slots of the surfaces.
	constexpr s32 locConstantFirst = 1;

	// Position 12 bytes, colour 4, texture coordinates 8: there is no padding between or after the
	// fields, so vertices can be welded, stored and copied as raw bytes.
	struct locWorldVertex
	{
		f32 myX, myY, myZ;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(locWorldVertex) == 24, "the overlay's vertex is 24 bytes");

	// Already in screen space: myX and myY are pixels of the render target, and UpdateMix gives
	// every corner depth 0.5 and myRhw 1.
	struct locScreenVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};

	// Registered together with the fog object as its user value, and removed with the same pair.
	// Phases other than 1 and a null user value do nothing; the answer is true in every case.
	bool locResourceCallback(s32 aPhase, void* aUserValue)
	{
		if (aPhase == 1 && aUserValue)
			static_cast<TV3D_FogOfWar*>(aUserValue)->RequestClear();
		return true;
	}

	// The picture carries only a size and a depth, no pixels, so the contents count as undefined
	// until something is drawn or cleared into the target.
	QR_Texture* locRenderTarget(const char* aName, s32 aSize)
	{
		QR_TexturePicture picture;
		picture.myWidth = aSize;
		picture.myHeight = aSize;
		picture.myBitsPerPixel = 32;
		picture.myParameter = 10000;
		return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_BLEND, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
	}

	// Takes the pointer by reference and nulls it, so releasing twice does nothing the second
	// time.
	void locRelease(QR_Texture*& aTexture)
	{
		if (aTexture)
			aTexture->Release();
		aTexture = nullptr;
	}
}

// Without a renderer nothing is made, which is why the drawing methods test their objects for null
// before they use them. PrivReleaseRenderObjects undoes all of it.
void TV3D_FogOfWar::PrivCreateRenderObjects()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	myRenderObjectsFlag = true;
	const s32 n = myQuality.myGridSize;
	myMixTexture = locRenderTarget("pl_tvnfowmix", n);
	myBlurTexture = locRenderTarget("pl_tvnfowblur", 64);
	// The snapshots: N x N DXT1 (device format 71, the form with a
	// transparent index) from N x N / 2 zero bytes.
	std::vector<u8> zeros(size_t(n) * size_t(n) / 2, 0);
	// UploadSnapshot and UpdateMix choose between the two with the low bit of mySnapshotIndex.
	// DXT1 packs 4 x 4 texels into 8 bytes: at n = 128 that is 32 x 32 blocks, 8192 bytes, the
	// same as n * n / 2.
	for (s32 k = 0; k < 2; ++k)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "pl_tvnfow%d", k);
		QR_TexturePicture picture;
		picture.myWidth = n;
		picture.myHeight = n;
		picture.myBitsPerPixel = 32;
		picture.myPixels = zeros.data();
		const u32 flags = QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_EXACT_SIZE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS
			| QR_TEXTURE_NO_FALLBACK | QR_TEXTURE_DXT1;
		mySnapshotTextures[k] = QR_Texture::GetTexture(name, nullptr, QR_ALPHA_BLEND, flags, &picture, -1);
		if (!mySnapshotTextures[k])
			QC_ERROR("TV3D_FogOfWar: the snapshot texture '%s' could not be made", name);
		else
			mySnapshotSurfaces[k] = QR_Surface::GetInstanceWithTexture("surfaces/game/fow2.sur", name);
	}
	// The surfaces find their texture by name, so the mix texture must exist under "pl_tvnfowmix"
	// before this line.
	myMixSurface = myMixTexture ? QR_Surface::GetInstanceWithTexture("surfaces/game/fow.sur", "pl_tvnfowmix") : nullptr;
	myBlurSurface = QR_Surface::GetInstanceWithTexture("surfaces/game/fowblur.sur", "pl_3dview");
	// A pass index of -1 stands for "no such pass" when the surface is missing; RenderInterlace
	// leaves out its first draw for a negative index.
	myDarkenPass = myMixSurface ? QR_Surface::GetPassIndex(myMixSurface->mySurface, "DarkenPass") : -1;
	myInterlacePass = myBlurSurface ? QR_Surface::GetPassIndex(myBlurSurface->mySurface, "InterlacePass") : -1;
	myOverlayStates = new QR_RenderStates();
	// The mesh follows the ground only at its patch corners: it is laid over
	// the picture without the depth test, or the ground between the corners
	// would cut through it.
	myOverlayStates->myCullMode = QR_CULL_NONE;
	myOverlayStates->myDepthTestFlag = false;
	myOverlayStates->myDepthWriteFlag = false;
	myOverlayStates->myDepthFunction = QR_CMP_ALWAYS;
	myOverlayStates->mySrcBlend = QR_BLEND_SRC_ALPHA;
	myOverlayStates->myDestBlend = QR_BLEND_INV_SRC_ALPHA;
	myOverlayStates->myBlendOverrideFlag = true;
	myScreenStates = new QR_RenderStates();
	myScreenStates->myCullMode = QR_CULL_NONE;
	myScreenStates->myDepthTestFlag = false;
	myScreenStates->myDepthWriteFlag = false;
	myScreenStates->myDepthFunction = QR_CMP_ALWAYS;
	myScreenStates->mySrcBlend = QR_BLEND_SRC_ALPHA;
	myScreenStates->myDestBlend = QR_BLEND_INV_SRC_ALPHA;
	myScreenStates->myBlendOverrideFlag = true;
	myMixView = new QR_View(nullptr);
	myInterlaceView = new QR_View(nullptr);
	// The new mix target holds nothing defined, so the first UpdateMix must clear it before any
	// snapshot is blended over it.
	myClearRequestedFlag.store(true);
	renderer->AddResourceCallback(&locResourceCallback, this);
	myResourceCallback = 1;
}

// The callback goes first, so that it can't reach an object being taken apart, and surfaces go
// before the textures they show. Each pointer is nulled, so a second call is harmless. Without a
// renderer only the callback's removal is skipped.
void TV3D_FogOfWar::PrivReleaseRenderObjects()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (renderer && myResourceCallback >= 0)
		(void)renderer->RemoveResourceCallback(&locResourceCallback, this);
	myResourceCallback = -1;
	delete myOverlayStates;
	myOverlayStates = nullptr;
	delete myScreenStates;
	myScreenStates = nullptr;
	for (s32 k = 0; k < 2; ++k)
	{
		delete mySnapshotSurfaces[k];
		mySnapshotSurfaces[k] = nullptr;
		locRelease(mySnapshotTextures[k]);
	}
	delete myMixSurface;
	myMixSurface = nullptr;
	delete myBlurSurface;
	myBlurSurface = nullptr;
	locRelease(myMixTexture);
	locRelease(myBlurTexture);
	delete myMixView;
	myMixView = nullptr;
	delete myInterlaceView;
	myInterlaceView = nullptr;
	myOverlayVertices.clear();
	myOverlayIndices.clear();
}

void TV3D_FogOfWar::UploadSnapshot()
{
	// The acquire load keeps the reads of the index and of myStaging behind this test, so the
	// index itself can be read relaxed. Until the flag drops back to 0 at the end, no new snapshot
	// is packed over the staging bytes.
	if (mySnapshotReadyFlag.load(std::memory_order_acquire) != 1)
		return;
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_Texture* texture = mySnapshotTextures[mySnapshotIndex.load(std::memory_order_relaxed) & 1];
	if (renderer && texture)
	{
		// A texture that keeps its pixels in memory gets them refreshed too, so that they match
		// what is uploaded. The buffer must hold at least myStaging.size() bytes.
		if (texture->myPixels)
			std::memcpy(texture->myPixels, myStaging.data(), myStaging.size());
		renderer->UploadTexture(texture, reinterpret_cast<const u32*>(myStaging.data()));
	}
	// Set free also when nothing could take it.
	mySnapshotReadyFlag.exchange(0, std::memory_order_acq_rel);
}

// Blends the newest snapshot into the mix texture, which keeps its contents from frame to frame,
// so cells fade in and out instead of jumping. It changes the render target, viewport and current
// view on the way and has to set them again before it returns.
void TV3D_FogOfWar::UpdateMix()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myMixTexture || !myMixView)
		return;
	const s32 n = myQuality.myGridSize;
	QR_Texture* previous = renderer->myRenderTarget;
	const s32 rect[4] = {0, 0, n, n};
	// The exchange takes a request once, even if another thread or the resource callback raises it
	// again meanwhile. A frame that clears does not blend; the snapshot starts to fade in on the
	// next call.
	if (myClearRequestedFlag.exchange(false))
	{
		if (renderer->SetRenderTarget(myMixTexture, false, false))
		{
			myMixView->myCamera.SetViewport(0, 0, n, n, -1.0f);
			renderer->SetViewport(0, 0, n, n, 0.0f, 1.0f);
			// Covers the full n x n texels. The quad below starts one texel further in, so this is
			// the only write here that reaches the outermost ring.
			renderer->Clear(rect, 1, 0, 1.0f, 0);
		}
		(void)renderer->SetRenderTarget(previous, true, false);
		PrivRestoreViewport();
		return;
	}
	QR_SurfaceInstance* surface = mySnapshotSurfaces[mySnapshotIndex.load(std::memory_order_relaxed) & 1];
	if (!surface)
		return;
	if (!renderer->SetRenderTarget(myMixTexture, false, false))
	{
		(void)renderer->SetRenderTarget(previous, true, false);
		PrivRestoreViewport();
		return;
	}
	// Activate replaces the current view, so the old one is remembered here and activated again at
	// the end, if there was one.
	QR_View* current = QR_View::ourCurrentView;
	myMixView->myCamera.SetViewport(0, 0, n, n, -1.0f);
	myMixView->Activate();
	renderer->SetViewport(0, 0, n, n, 0.0f, 1.0f);
	(void)renderer->SetScreenSpaceMode(true);
	(void)renderer->SetRenderStates(*myScreenStates, QR_RENDERSTATES_SCREEN_MASK);
	// The mix fades towards the snapshot at three times the frame time; the
	// outermost texel ring keeps its cleared value.
	const f32 fade = std::min(3.0f * QI_Time::ourElapsedTime, 1.0f);
	// A frame of 0.02 s gives fade 0.06 and 0.06 * 254 + 1 = 16.24, so alpha 16, about 6 % of the
	// way. From a third of a second on it is 255 and the snapshot replaces the mix. The lower
	// bound of 1 keeps a frame of no length from giving alpha 0.
	const u32 alpha = u32(std::clamp(s32(fade * 254.0f + 1.0f), 1, 255));
	surface->myPassIndex = -1;
	renderer->SetObjectConstants(surface, (alpha << 24) | 0x00FFFFFFu, -1.0f, -1);
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (renderer->DrawWithBaseIndex(s32(sizeof(locScreenVertex)), &vertexPointer, 4, &indices, 6, &base))
	{
		locScreenVertex* vertices = static_cast<locScreenVertex*>(vertexPointer);
		// Position and texture coordinate agree, so the snapshot is laid over the mix texel for
		// texel: at n = 128 the quad runs from 1 to 127 and its coordinates from 1/128 to 127/128.
		const f32 lo = 1.0f;
		const f32 hi = f32(n - 1);
		const f32 tlo = 1.0f / f32(n);
		const f32 thi = 1.0f - 1.0f / f32(n);
		const u32 color = (alpha << 24) | 0x00FFFFFFu;
		vertices[0] = {lo, lo, 0.5f, 1.0f, color, tlo, tlo};
		vertices[1] = {hi, lo, 0.5f, 1.0f, color, thi, tlo};
		vertices[2] = {hi, hi, 0.5f, 1.0f, color, thi, thi};
		vertices[3] = {lo, hi, 0.5f, 1.0f, color, tlo, thi};
		const u16 pattern[6] = {0, 1, 2, 0, 2, 3};
		for (s32 k = 0; k < 6; ++k)
			indices[k] = u16(base + pattern[k]);
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
	}
	(void)renderer->SetRenderTarget(previous, true, false);
	PrivRestoreViewport();
	if (current)
		current->Activate();
}

void TV3D_FogOfWar::PrivRestoreViewport()
{
	// Callers have already checked the renderer. The viewport becomes the whole screen of the
	// settings; the one in force before is not remembered.
	QR_Render* renderer = QR_Render::ourRenderer;
	renderer->SetViewport(0, 0, renderer->mySettings.myWidth, renderer->mySettings.myHeight, 0.0f, 1.0f);
}

// Lays a grid of 8 x 8 cells, skirts included, over the map with the ground's height at its
// corners. On false PrivDrawOverlay uses its flat frame instead. The map's width and depth are
// divisors and must not be 0; Create refuses such an area.
bool TV3D_FogOfWar::PrivBuildOverlayMesh()
{
	myOverlayVertices.clear();
	myOverlayIndices.clear();
	const f32 width = myMaxX - myMinX;
	const f32 depth = myMaxZ - myMinZ;
	// Corner i of the 6 x 6 patches along an axis, with a skirt corner
	// before the first and after the last: positions and texture
	// coordinates.
	f32 xs[locPatches + 3];
	f32 zs[locPatches + 3];
	f32 us[locPatches + 3];
	f32 vs[locPatches + 3];
	for (s32 i = 0; i <= locPatches; ++i)
	{
		xs[i + 1] = myMinX + width * f32(i) / f32(locPatches);
		zs[i + 1] = myMinZ + depth * f32(i) / f32(locPatches);
		// Corner 0 gets 1/128 and corner 6 gets 127/128, so at a grid of 128 the map's edges lie
		// just inside the ring that UpdateMix never blends.
		us[i + 1] = vs[i + 1] = (f32(i) * 21.0f + 1.0f) / 128.0f;
	}
	xs[0] = myMinX - locSkirt;
	zs[0] = myMinZ - locSkirt;
	xs[locPatches + 2] = myMaxX + locSkirt;
	zs[locPatches + 2] = myMaxZ + locSkirt;
	// The skirts go on at the map's own scale, 126/128 of the texture per map width, so the
	// picture is not stretched at the edge. For a map 1280 wide the step is 1000 / 1280 * 126 /
	// 128 = 0.769, and us[0] becomes about -0.761.
	us[0] = us[1] - locSkirt / width * 126.0f / 128.0f;
	vs[0] = vs[1] - locSkirt / depth * 126.0f / 128.0f;
	us[locPatches + 2] = us[locPatches + 1] + locSkirt / width * 126.0f / 128.0f;
	vs[locPatches + 2] = vs[locPatches + 1] + locSkirt / depth * 126.0f / 128.0f;
	auto corner = [&](s32 i, s32 j) {
		// Index 0 is taken to 1 and index 8 to 7, so a height is only ever asked for inside the
		// map's bounds; the position and texture coordinates below keep the unclamped index.
		const s32 ci = std::clamp(i, 1, locPatches + 1);
		const s32 cj = std::clamp(j, 1, locPatches + 1);
		// The skirts keep the height of the map's edge.
		const f32 y = PrivCellHeight(xs[ci], zs[cj]);
		return locWorldVertex{xs[i], y, zs[j], locOverlayColor, us[i], vs[j]};
	};
	// Neighbouring cells build a shared corner from the same array entries, so its copies are
	// equal byte for byte and can be welded: 64 cells hand over 384 corners, of which 81 are
	// distinct.
	QR_VertexWelder welder(s32(sizeof(locWorldVertex)));
	for (s32 j = 0; j < locPatches + 2; ++j)
		for (s32 i = 0; i < locPatches + 2; ++i)
		{
			const locWorldVertex a = corner(i, j);
			const locWorldVertex b = corner(i + 1, j);
			const locWorldVertex c = corner(i + 1, j + 1);
			const locWorldVertex d = corner(i, j + 1);
			welder.AddTriangle(&a, &b, &c);
			welder.AddTriangle(&a, &c, &d);
		}
	const s32 vertexCount = welder.GetVertexCount();
	const s32 indexCount = welder.GetIndexCount();
	if (vertexCount <= 0 || indexCount <= 0 || vertexCount > 65535)
		return false;
	// Kept as bytes because the vertex type is local to these functions; PrivDrawOverlay divides
	// by its size to get the count back, so 1944 bytes are 81 vertices.
	myOverlayVertices.resize(size_t(vertexCount) * sizeof(locWorldVertex));
	welder.CopyVertices(myOverlayVertices.data());
	myOverlayIndices.resize(size_t(indexCount));
	welder.GetIndices16(myOverlayIndices.data());
	return true;
}

// Expects the world-space vertex mode and the overlay's render states that RenderOverlay sets, and
// a mix surface that is not null.
void TV3D_FogOfWar::PrivDrawOverlay(bool aDarkenFlag)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	myMixSurface->myPassIndex = aDarkenFlag ? myDarkenPass : -1;
	renderer->SetObjectConstants(myMixSurface, 0xFFFFFFFFu, -1.0f, -1);
	const bool meshFlag = myMeshUsableFlag && !myOverlayVertices.empty();
	// Without the mesh: the map rectangle at height 0 in a frame of quads
	// reaching 1000 beyond each side (16 vertices, 54 indices).
	locWorldVertex box[16];
	u16 boxIndices[54];
	if (!meshFlag)
	{
		const f32 xs[4] = {myMinX - locSkirt, myMinX, myMaxX, myMaxX + locSkirt};
		const f32 zs[4] = {myMinZ - locSkirt, myMinZ, myMaxZ, myMaxZ + locSkirt};
		const f32 us[4] = {-locSkirt / (myMaxX - myMinX), 0.0f, 1.0f, 1.0f + locSkirt / (myMaxX - myMinX)};
		const f32 vs[4] = {-locSkirt / (myMaxZ - myMinZ), 0.0f, 1.0f, 1.0f + locSkirt / (myMaxZ - myMinZ)};
		for (s32 j = 0; j < 4; ++j)
			for (s32 i = 0; i < 4; ++i)
				box[j * 4 + i] = {xs[i], 0.0f, zs[j], locOverlayColor, us[i], vs[j]};
		s32 k = 0;
		for (s32 j = 0; j < 3; ++j)
			for (s32 i = 0; i < 3; ++i)
			{
				// A row has 4 vertices, so a + 4 is the corner in the next row and a + 5 the one
				// diagonally across. The last quad starts at 10 and ends at vertex 15.
				const u16 a = u16(j * 4 + i);
				const u16 pattern[6] = {a, u16(a + 1), u16(a + 5), a, u16(a + 5), u16(a + 4)};
				for (u16 index : pattern)
					boxIndices[k++] = index;
			}
	}
	const u8* vertexData = meshFlag ? myOverlayVertices.data() : reinterpret_cast<const u8*>(box);
	const s32 vertexCount = meshFlag ? s32(myOverlayVertices.size() / sizeof(locWorldVertex)) : 16;
	const u16* indexData = meshFlag ? myOverlayIndices.data() : boxIndices;
	const s32 indexCount = meshFlag ? s32(myOverlayIndices.size()) : 54;
	void* vertexPointer = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	if (!renderer->DrawWithBaseIndex(s32(sizeof(locWorldVertex)), &vertexPointer, vertexCount, &indices, indexCount, &base))
		return;
	std::memcpy(vertexPointer, vertexData, size_t(vertexCount) * sizeof(locWorldVertex));
	// The stored indices count from the overlay's own first vertex. The base is added only to the
	// copy, so the kept mesh can be drawn again next frame and in the second pass.
	for (s32 k = 0; k < indexCount; ++k)
		indices[k] = u16(indexData[k] + base);
	renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, vertexCount, indexCount / 3);
}

void TV3D_FogOfWar::RenderOverlay()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myMixSurface || ourOverviewExportFlag)
		return;
	// The mesh is rebuilt here, at the next draw, and not when it is asked for. A failed build is
	// not tried again until the flag is set anew.
	if (myMeshRebuildFlag)
	{
		myMeshRebuildFlag = false;
		myMeshUsableFlag = PrivBuildOverlayMesh();
	}
	const s32 n = myQuality.myGridSize;
	// Slot 1 is shared with RenderInterlace, which puts other values there, so it must be written
	// before each overlay.
	const f32 texel[4] = {1.0f / f32(n), -1.0f / f32(n), 0.0f, 0.0f};
	std::memcpy(renderer->myCustomConstants[locConstantFirst], texel, sizeof(texel));
	QR_VertexShaderEntry* entry = PL3D_BeginWorldSpaceVertices();
	(void)renderer->SetRenderStates(*myOverlayStates, QR_RENDERSTATES_ALL & ~QR_RENDERSTATES_STENCIL);
	if (!ourMinimapBackgroundFlag)
		PrivDrawOverlay(true);
	PrivDrawOverlay(false);
	PL3D_EndWorldSpaceVertices(entry);
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_BLEND);
}

void TV3D_FogOfWar::SetMegamapState(bool anOnFlag)
{
	// Reads the old myMegamapFlag to notice the change from off to on, so it has to come before
	// the assignment below.
	myEnteringMegamapFlag = anOnFlag && !myMegamapFlag && IsMegamapColoringEnabled();
	myMegamapFlag = anOnFlag;
}

void TV3D_FogOfWar::RenderInterlace()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* current = QR_View::ourCurrentView;
	if (!renderer || !myBlurSurface || !myInterlaceView || ourMinimapBackgroundFlag || ourOverviewExportFlag || !current)
		return;
	const f32 width = f32(renderer->mySettings.myWidth);
	const f32 height = f32(renderer->mySettings.myHeight);
	if (width <= 0.0f || height <= 0.0f)
		return;
	// The overview just opened: its scan lines start again from the top.
	if (myEnteringMegamapFlag)
	{
		myEnteringMegamapFlag = false;
		myScanOffset = 0.0f;
		// The last visit may have ended while the lines ran backwards; from offset 0 a negative
		// rate would leave the range at once.
		myScanRate = std::abs(myScanRate);
	}
	myInterlaceView->myCamera.SetViewport(0, 0, s32(width), s32(height), -1.0f);
	// The sampling offsets are fractions of a texel of this texture, hence its size; without a
	// texture or a size the screen's is used. For a width of 1280 the first offset is 0.1 / 1280.
	QR_Texture* view = myBlurSurface->GetCurrentTexture(0, 0.0f);
	const f32 viewWidth = view && view->myWidth > 0 ? f32(view->myWidth) : width;
	const f32 viewHeight = view && view->myHeight > 0 ? f32(view->myHeight) : height;
	const f32 taps[4] = {0.1f, 0.2f, 0.3f, 0.4f};
	const f32 first[4] = {0.01f, 0.01f, 1.0f, 0.1f};
	std::memcpy(renderer->myCustomConstants[locConstantFirst], first, sizeof(first));
	for (s32 k = 0; k < 4; ++k)
	{
		renderer->myCustomConstants[locConstantFirst + 1][k] = taps[k] / viewWidth;
		renderer->myCustomConstants[locConstantFirst + 2][k] = taps[k] / viewHeight;
	}
	const f32 drift[4] = {myScanOffset, 0.0f, 0.0f, 0.0f};
	std::memcpy(renderer->myCustomConstants[locConstantFirst + 3], drift, sizeof(drift));
	(void)renderer->SetScreenSpaceMode(true);
	(void)renderer->SetRenderStates(*myScreenStates, QR_RENDERSTATES_SCREEN_MASK);
	const f32 rect[4] = {0.0f, 0.0f, width, height};
	const f32 uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	// The pass is chosen before SetObjectConstants for both draws, and ends at -1 again so that
	// the shared surface does not keep it.
	myBlurSurface->myPassIndex = myInterlacePass;
	renderer->SetObjectConstants(myBlurSurface, 0x01010101u, -1.0f, -1);
	if (myInterlacePass >= 0)
		(void)TV3D_ScreenQuad::Draw(*renderer, rect, uv);
	myBlurSurface->myPassIndex = -1;
	renderer->SetObjectConstants(myBlurSurface, 0x01010101u, -1.0f, -1);
	(void)TV3D_ScreenQuad::Draw(*renderer, rect, uv);
	// The lines drift up and down.
	myScanOffset += QI_Time::ourElapsedTime * myScanRate;
	if (myScanOffset >= 1.0f || myScanOffset < 0.0f)
	{
		// The offset stays in [0, 1) and turns at both ends. With rate 0.1 and frames of 0.02 s,
		// 0.999 goes to 1.001, is set to 0.99999, and the next frame gives 0.99799. An offset of
		// exactly 0 does not turn.
		myScanOffset = std::clamp(myScanOffset, 0.0f, 0.99999f);
		myScanRate = -myScanRate;
	}
}
