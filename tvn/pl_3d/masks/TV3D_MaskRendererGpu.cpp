/*
 * Draws the props mask with the graphics device, looking straight down on the map, and finishes it
 * on the processor. GenerateMask calls RenderMaskImage, which splits a square image into blocks
 * and has PrivDrawBlock draw and read back one at a time. In the 8-bit mode the props are counted
 * in the stencil and PrivFillStenciledPixels turns the counts into white; the 24-bit mode keeps
 * their colours. Rectangle and water are applied to the finished image afterwards. The lists
 * myProps and myTrees must be filled before rendering, and drawing goes through the one global
 * renderer.
 */
#include "TV3D_MaskRendererGpu.h"

#include "TV3D_MaskRenderer.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Vector3.h"
#include "QR_Camera.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	constexpr f32 locWorldSize = 1536.0f;
	// Props or trees gathered before they are sent off; both drawing loops use it.
	constexpr s32 locSubmitBatch = 22;

	// The props' passes: opaque lit and unlit, and transparent.
	constexpr u32 locPropPasses = 11;

	// Default states with culling off and the stencil test of aFunction
	// against aReference (masks 255), every outcome doing anOperation, on both
	// faces.
	QR_RenderStates locStencilStates(s32 aFunction, s32 aReference, s32 anOperation)
	{
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myStencilTestFlag = true;
		// With culling off both windings reach the stencil, so counter-clockwise faces need the
		// same function and operations, or they would be counted differently.
		states.myTwoSidedStencilFlag = true;
		states.myStencilFunction = aFunction;
		states.myCCWStencilFunction = aFunction;
		states.myStencilRef = aReference;
		states.myStencilMask = 255;
		states.myStencilWriteMask = 255;
		for (s32* operation : {&states.myStencilPass, &states.myStencilFail, &states.myStencilDepthFail,
				 &states.myCCWStencilPass, &states.myCCWStencilFail, &states.myCCWStencilDepthFail})
			*operation = anOperation;
		return states;
	}

	// The console variables the run raises, saved and put back.
	struct locSavedSettings
	{
		// Lives as long as the block loop. The initialisers run before the body, so the old values
		// are stored before they are overwritten.
		locSavedSettings()
			: myLodBase(QR_MainObject::ourUpdateLODBase)
			, myLodScale(QR_MainObject::ourUpdateLODScale)
			, myCullingRadius(QR_MainObject::ourPerMeshCullingRadius)
			, myView(QR_View::ourCurrentView)
		{
			QR_MainObject::ourUpdateLODBase = 10000.0f;
			QR_MainObject::ourUpdateLODScale = 10000.0f;
			QR_MainObject::ourPerMeshCullingRadius = 1000000.0f;
		}
		// The blocks' views are locals of PrivDrawBlock and gone by now, so the view that was
		// current before is put back and activated. If there was none, only the null pointer
		// returns.
		~locSavedSettings()
		{
			QR_MainObject::ourUpdateLODBase = myLodBase;
			QR_MainObject::ourUpdateLODScale = myLodScale;
			QR_MainObject::ourPerMeshCullingRadius = myCullingRadius;
			QR_View::ourCurrentView = myView;
			if (myView)
				myView->Activate();
		}
		locSavedSettings(const locSavedSettings&) = delete;
		locSavedSettings& operator=(const locSavedSettings&) = delete;

		f32 myLodBase;
		f32 myLodScale;
		f32 myCullingRadius;
		QR_View* myView;
	};
}

QR_MainObject* TV3D_MaskRendererGpu::CreateDummyMainObjectFromLWO(const char* aFile, const f32* aMatrix)
{
	// The function uses no member of the renderer, so a short-lived one will do.
	TV3D_MaskRenderer builder;
	return builder.CreateDummyMainObjectFromLWO(aFile, aMatrix);
}

// Rounds the width to whole units of 1024 and picks the tiles. 511 gives 0 tiles, 512 one of 1024,
// 1536 one of 2048, 3000 still one of 2048, and 4096 two of 2048.
void TV3D_MaskRendererGpu::GetTiling(s32 aWidth, s32& aTilesOut, s32& aTileSizeOut)
{
	const s32 m = s32(f32(aWidth) / 1024.0f + 0.5f);
	aTilesOut = m < 1 ? 0 : (m == 1 ? 1 : m / 2);
	aTileSizeOut = m < 1 ? 0 : (m == 1 ? 1024 : 2048);
}

QC_Image* TV3D_MaskRendererGpu::RenderMaskImage(bool aSkipTreesFlag, bool aSkipWaterFlag, bool an8BitFlag,
	s32 aWidth, s32 /*aHeight*/, s32 anX, s32 aY, s32 aW, s32 aH)
{
	// 1.
	s32 tiles = 0;
	s32 tileSize = 0;
	GetTiling(aWidth, tiles, tileSize);
	// The image is a square of this side, which can differ from aWidth; the height asked for plays
	// no part.
	const s32 side = tiles * tileSize;
	if (side > TV3D_MaskRenderer::MAX_SIDE)
	{
		QC_LOG("GeneratePropsMaskGPU: a mask %d wide asks for %d x %d pixels, more than %d x %d", aWidth, side, side,
			TV3D_MaskRenderer::MAX_SIDE, TV3D_MaskRenderer::MAX_SIDE);
		return nullptr;
	}
	QR_Render* render = QR_Render::ourRenderer;
	// Blocks are drawn into and read from the back buffer, so it must hold a whole block. A width
	// below 512 also ends here, without a log line.
	if (tiles < 1 || !render || render->mySettings.myWidth < BLOCK || render->mySettings.myHeight < BLOCK)
		return nullptr;
	QC_Image* image = QC_Image::Create(an8BitFlag ? 8 : 24, side, side);
	if (!image)
		return nullptr;
	const s32 bytes = an8BitFlag ? 1 : 3;
	// A block that cannot be drawn is skipped below and stays black.
	std::memset(image->myData, 0, size_t(side) * size_t(side) * size_t(bytes));
	// World units per pixel: 0.75 for a side of 2048.
	const f32 pixel = locWorldSize / f32(side);

	// 2. - 5. The blocks, row by row, each read back into its place.
	{
		QR_Render::EnterDeviceLock();
		const locSavedSettings saved;
		std::vector<u32> block;
		// The division drops a remainder, so the side must be a multiple of BLOCK for the blocks
		// to cover the image.
		const s32 blocks = side / BLOCK;
		for (s32 row = 0; row < blocks; ++row)
		{
			for (s32 column = 0; column < blocks; ++column)
			{
				// Columns run from high x to low x, so no mirroring is needed later. At 0.75 units
				// a pixel, column 0 is x 1535.25 and column 100 is x 1460.25.
				const f32 firstX = locWorldSize - pixel - f32(column * BLOCK) * pixel;
				const f32 firstZ = f32(row * BLOCK) * pixel;
				if (!PrivDrawBlock(firstX, firstZ, pixel, aSkipTreesFlag, an8BitFlag, block))
					continue;
				for (s32 r = 0; r < BLOCK; ++r)
				{
					for (s32 c = 0; c < BLOCK; ++c)
					{
						const u32 argb = block[size_t(r) * BLOCK + size_t(c)];
						const u8 red = u8(argb >> 16);
						const u8 green = u8(argb >> 8);
						const u8 blue = u8(argb);
						u8* to = image->myData
							+ ((size_t(row * BLOCK + r) * size_t(side)) + size_t(column * BLOCK + c)) * size_t(bytes);
						// The capped sum keeps faint colours from being lost: 0x010203 gives 6,
						// which the last step raises to 255.
						if (an8BitFlag)
							to[0] = u8(std::min(s32(red) + s32(green) + s32(blue), 255));
						else
						{
							to[0] = red;
							to[1] = green;
							to[2] = blue;
						}
					}
				}
			}
		}
		QR_Render::LeaveDeviceLock();
	}

	// 7. The rectangle, the marks and the water.
	const PLCO_Map* map = aSkipWaterFlag ? nullptr : PLCO_Map::GetInstance();
	const f32 waterLevel = map ? map->GetWaterLevel() : 0.0f;
	// Left and right swap because the columns are mirrored: x 0 with width 128 becomes the range
	// 0.7505 to 1.
	const f32 left = 1.0f - f32(anX + aW) / 513.0f;
	const f32 right = 1.0f - f32(anX) / 513.0f;
	const f32 top = f32(aY) / 513.0f;
	const f32 bottom = f32(aY + aH) / 513.0f;
	for (s32 i = 0; i < side; ++i)
	{
		for (s32 j = 0; j < side; ++j)
		{
			u8* value = image->myData + (size_t(i) * size_t(side) + size_t(j)) * size_t(bytes);
			const f32 u = f32(j) / f32(side);
			const f32 v = f32(i) / f32(side);
			if (u < left || u > right || v < top || v > bottom)
			{
				// The blocks cover the whole map whatever the rectangle, so what lies outside it
				// is wiped here.
				std::memset(value, 0, size_t(bytes));
				continue;
			}
			// An 8-bit mark needs no water test. In the 24-bit mode there is no such shortcut, and
			// water overwrites prop colours with white.
			if (an8BitFlag && value[0] != 0)
			{
				value[0] = 255;
				continue;
			}
			if (!map)
				continue;
			// The same mapping as firstX and firstZ above, with j as the column and i as the row;
			// both must agree, or the water shifts against the props.
			const f32 x = locWorldSize - pixel - f32(j) * pixel;
			const f32 z = f32(i) * pixel;
			// Only the height map is asked, not road objects. Ground below 0 counts as 0, so a
			// water level below 0 marks nothing.
			const f32 ground = std::max(map->GetY(map->GetHeightMap(), x, z, false, false), 0.0f);
			if (ground <= waterLevel)
				std::memset(value, 255, size_t(bytes));
		}
	}
	return image;
}

// Draws props, then tree circles, then the white fill, and copies the result out before EndDraw.
// False when drawing cannot begin, which leaves aBlockOut untouched, or when the read-back fails.
bool TV3D_MaskRendererGpu::PrivDrawBlock(f32 aFirstX, f32 aFirstZ, f32 aPixel, bool aSkipTreesFlag,
	bool an8BitFlag, std::vector<u32>& aBlockOut)
{
	QR_Render* render = QR_Render::ourRenderer;
	// A camera 100 above the ground's zero looking straight down, its right
	// along -x and its top along -z, the block's first pixel centre at
	// (aFirstX, aFirstZ).
	QR_View view(nullptr);
	QR_Camera& camera = view.myCamera;
	camera.myOrthographicFlag = true;
	camera.myOrthoUnit = aPixel;
	camera.myOrthoXFactor = 1.0f;
	camera.myOrthoYFactor = 1.0f;
	camera.SetNearFar(1.0f, 2000.0f);
	camera.SetViewport(0, 0, BLOCK, BLOCK, -1.0f);
	f32(&m)[4][4] = camera.myWorldMatrix.m;
	// Right, up and viewing direction. The third row is the cross product of the first two, so the
	// basis holds no mirroring.
	const f32 rows[3][3] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}};
	for (u32 r = 0; r < 3; ++r)
		for (u32 c = 0; c < 3; ++c)
			m[r][c] = rows[r][c];
	// Distance from the first pixel's centre to the block's centre: in a block of 4 pixels it
	// would be 1.5 pixels. It is taken from x, which falls to the right, and added to z, which
	// grows downwards.
	const f32 half = (f32(BLOCK) * 0.5f - 0.5f) * aPixel;
	m[3][0] = aFirstX - half;
	m[3][1] = 100.0f;
	m[3][2] = aFirstZ + half;
	camera.UpdateProjection(-1.0f);
	if (!render->BeginDraw(true))
		return false;
	view.BeginFrame(false, 0);
	view.Activate();
	// The marks need the stencil states kept while the props draw: in the
	// 8-bit mode the view leaves the render states to us (the colours do not
	// count there); with the props' colours kept the view applies them.
	view.SetStateMode(an8BitFlag ? -2 : 0);
	const s32 rect[4] = {0, 0, BLOCK, BLOCK};
	// The stencil must start at 0 for each block, as a non-zero count is what marks a pixel.
	render->Clear(rect, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 0);
	// The stencil counts every fragment drawn.
	const QR_RenderStates marking = locStencilStates(QR_CMP_ALWAYS, 1, QR_STENCIL_INCREMENT_CLAMP);
	(void)render->SetRenderStates(marking, -1);
	s32 submitted = 0;
	for (QR_MainObject* prop : myProps)
	{
		if (!prop)
			continue;
		// Posed where it stands: a prop the frame did not see has no drawn
		// bones yet.
		prop->Update(prop->myMatrix, false);
		prop->Render(locPropPasses);
		// After each batch the marking states are set again for the next one. The calls after the
		// loop draw the remainder.
		if (++submitted % locSubmitBatch == 0)
		{
			view.RenderPass(-1, true);
			view.RenderObjects();
			(void)render->SetRenderStates(marking, -1);
		}
	}
	view.RenderPass(-1, true);
	view.RenderObjects();
	if (!aSkipTreesFlag)
		PrivDrawTreeCircles();
	// Has to follow the props, whose counts it reads, and come before the read-back, which sees
	// colours only.
	if (an8BitFlag)
		PrivFillStenciledPixels();
	aBlockOut.assign(size_t(BLOCK) * BLOCK, 0u);
	// The read-back delivers the whole back buffer, so rows are copied with its width as the step:
	// at 1280 wide, row 2 starts at element 2560.
	std::vector<u32> screen(size_t(render->mySettings.myWidth) * size_t(render->mySettings.myHeight));
	const bool readFlag = render->ReadBackBuffer(screen.data(), false);
	if (readFlag)
		for (s32 r = 0; r < BLOCK; ++r)
			std::memcpy(&aBlockOut[size_t(r) * BLOCK], &screen[size_t(r) * size_t(render->mySettings.myWidth)],
				sizeof(u32) * BLOCK);
	(void)render->SetRenderStates(QR_RenderStates(), -1);
	render->EndDraw(true);
	return readFlag;
}

// Draws each tree as a ring of 20 lines at the height of its position. The list's entries must not
// be null.
void TV3D_MaskRendererGpu::PrivDrawTreeCircles()
{
	QR_Render* render = QR_Render::ourRenderer;
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	// Without the depth test, props standing higher than the tree's position cannot hide the ring.
	states.myDepthTestFlag = false;
	states.myDepthWriteFlag = false;
	// Adds white at full alpha, which gives white over whatever colour is there.
	states.mySrcBlend = QR_BLEND_SRC_ALPHA;
	states.myDestBlend = QR_BLEND_ONE;
	states.myBlendOverrideFlag = true;
	// The lines are world positions: the default shader takes the view's
	// own matrices for them (the last prop drawn left its own there, and
	// without any the lines stayed off the target).
	QR_D3DVS_NormalMesh::UseWorldSpaceInputs(QR_VertexShader::GetDefaultShader());
	s32 drawn = 0;
	for (const TV3D_MaskTree* tree : myTrees)
	{
		const f32 radius =
			std::max(tree->myBoxExtentX, tree->myBoxExtentZ) * tree->mySizeFactor * TREE_RADIUS_FACTOR * 0.5f;
		constexpr s32 segments = 20;
		for (s32 k = 0; k < segments; ++k)
		{
			// Each segment spans 18 degrees; the last one ends at the full turn and so closes the
			// ring.
			const f32 a0 = 6.2831853f * f32(k) / f32(segments);
			const f32 a1 = 6.2831853f * f32(k + 1) / f32(segments);
			const QC_Vector3<f32> from(tree->myPosition[0] + radius * std::cos(a0), tree->myPosition[1],
				tree->myPosition[2] + radius * std::sin(a0));
			const QC_Vector3<f32> to(tree->myPosition[0] + radius * std::cos(a1), tree->myPosition[1],
				tree->myPosition[2] + radius * std::sin(a1));
			render->AddLine(from, to, 0xFFFFFFFFu, 0xFFFFFFFFu);
		}
		// 22 trees make 440 lines per call; the call after the loop draws what is left.
		if (++drawn % locSubmitBatch == 0)
			render->RenderLines(&states);
	}
	render->RenderLines(&states);
}

void TV3D_MaskRendererGpu::PrivFillStenciledPixels()
{
	QR_Render* render = QR_Render::ourRenderer;
	// Pre-transformed white over the block wherever the stencil is not 0.
	(void)render->SetScreenSpaceMode(false);
	QR_RenderStates states = locStencilStates(QR_CMP_NOT_EQUAL, 0, QR_STENCIL_KEEP);
	// The quad sits at depth 0.5, where props already drawn could otherwise reject it.
	states.myDepthTestFlag = false;
	(void)render->SetRenderStates(states, -1);
	render->SetObjectConstants(nullptr, 0xFFFFFFFFu, -1.0f, -1);
	struct Vertex
	{
		f32 myX, myY, myZ, myW;
		u32 myColor;
	};
	const f32 size = f32(BLOCK);
	// Two triangles whose edges lie half a pixel outside the first and last pixel centres, so that
	// pixels 0 to BLOCK - 1 are covered in full.
	const Vertex quad[6] = {{-0.5f, size - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu}, {-0.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFFu},
		{size - 0.5f, size - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu}, {-0.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFFu},
		{size - 0.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFFu}, {size - 0.5f, size - 0.5f, 0.5f, 1.0f, 0xFFFFFFFFu}};
	void* vertices = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	// The vertices go into a buffer at position base, so the indices are shifted by it: base 100
	// gives 100 to 105. If no room is given, nothing is drawn.
	if (render->DrawWithBaseIndex(s32(sizeof(Vertex)), &vertices, 6, &indices, 6, &base))
	{
		std::memcpy(vertices, quad, sizeof(quad));
		for (s32 k = 0; k < 6; ++k)
			indices[k] = u16(k + base);
		render->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 6, 2);
	}
}

// Saves the image as rendered: its columns are already mirrored. The file name is used as given,
// with no extension added, and the image is deleted whether or not saving worked.
bool TV3D_MaskRendererGpu::GenerateMask(const char* aFile, bool aSkipTreesFlag, bool aSkipWaterFlag, bool an8BitFlag,
	s32 aWidth, s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH)
{
	QC_Image* image = RenderMaskImage(aSkipTreesFlag, aSkipWaterFlag, an8BitFlag, aWidth, aHeight, anX, aY, aW, aH);
	if (!image)
		return false;
	const bool savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), aFile, image, -1);
	QC_Image::Delete(image);
	return savedFlag;
}
