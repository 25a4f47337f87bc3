/*
 * Keeps the developer's overlay drawers and draws the one the current mode selects. The wind
 * drawers exist from construction, while Init makes those that depend on the map's image and the
 * navigation mesh. SelectMode checks a choice against what Init has made, so Init has to come
 * first for modes 2 to 7. Draw then passes the focus cell to the chosen drawer through a context
 * that wraps the renderer.
 */
#include "PLP_MapDrawerContainer.h"

#include "PL3D_Render.h"
#include "PLP_AIMapDrawer.h"
#include "TVNP_NavPathDrawer.h"
#include "TVNP_WindVectorDrawer.h"
#include "PLP_Player.h"
#include "QC_CommandLine.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Debug.h"
#include "TVNO_NavMeshManager.h"

#include <cmath>
#include <string>

namespace
{
	// The world renderer as the overlays' drawing context.
	class locRenderContext final : public PLP_MapDrawContext
	{
	public:
		explicit locRenderContext(PL3D_Render& aRender)
			: myRender(aRender)
		{
		}
		void DrawColoredQuad(u32 aColor, const f32 someCorners[4][3]) override
		{
			const auto corner = [&](s32 anIndex) {
				return QC_Vector3f(someCorners[anIndex][0], someCorners[anIndex][1], someCorners[anIndex][2]);
			};
			myRender.DrawQuad(aColor, corner(0), corner(1), corner(2), corner(3));
		}
		void DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor, bool aTileFlag) override
		{
			// The in-game interface has no ground-line surface of its own:
			// the primitives' default surface draws the line.
			myRender.DrawGroundLine(aStart, anEnd, aWidth, aColor, nullptr, aTileFlag);
		}
		void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor) override
		{
			myRender.DrawLine(aStart, anEnd, aWidth, aColor);
		}

	private:
		// Only a reference: the context lives on the stack of one Draw call and must not outlive
		// the renderer.
		PL3D_Render& myRender;
	};

	constexpr f32 locCellScale = 0.33333334f;
}

PLP_MapDrawerContainer::PLP_MapDrawerContainer()
	: myFluidVectorDrawer(std::make_unique<TVNP_FluidVectorDrawer>())
	, myWindVectorDrawer(std::make_unique<TVNP_WindVectorDrawer>())
{
}

// Defined here because the header only forward-declares the drawers, and unique_ptr needs their
// complete types to delete them.
PLP_MapDrawerContainer::~PLP_MapDrawerContainer() = default;

bool PLP_MapDrawerContainer::Init(const char* aMapFolder)
{
	// Nothing is put between the two parts, so the folder must end with its separator; a null
	// folder leaves the bare file name.
	const std::string file = std::string(aMapFolder ? aMapFolder : "") + "map.tga";
	if (QC_Image* image = QC_ImageFactory::LoadImage(file.c_str(), 32, -1, -1))
	{
		QC_LOG("PLP_MapDrawerContainer::Init(): creating aimap drawer...");
		// One 0xAARRGGBB word a pixel, row by row.
		std::vector<u32> pixels(size_t(image->myWidth) * size_t(image->myHeight));
		for (s32 y = 0; y < image->myHeight; ++y)
		{
			for (s32 x = 0; x < image->myWidth; ++x)
			{
				// Zeroed for each pixel, so a read that writes nothing gives 0 and not the
				// previous pixel's colour.
				u8 rgba[4] = { 0, 0, 0, 0 };
				(void)image->GetPixelRGBA(x, y, rgba);
				// The bytes come as red, green, blue, alpha and alpha moves to the top: 0x10,
				// 0x20, 0x30, 0xFF becomes 0xFF102030.
				pixels[size_t(y) * size_t(image->myWidth) + size_t(x)] =
					u32(rgba[3]) << 24 | u32(rgba[0]) << 16 | u32(rgba[1]) << 8 | u32(rgba[2]);
			}
		}
		// The size is saved first because the image is gone after Delete. The pixels can be a
		// local vector, as the drawer makes its own copy.
		const s32 width = image->myWidth;
		const s32 height = image->myHeight;
		QC_Image::Delete(image);
		myAIMapDrawer.reset();
		myAIMapDrawer = std::make_unique<PLP_AIMapDrawer>(pixels.data(), width, height);
	}
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	if (mesh && mesh->GetLayerCount() > 0)
	{
		// Every slot is emptied, also those past the new mesh's layers, so no drawer of an earlier
		// mesh remains. With 3 layers slots 3 and 4 stay null, and modes 6 and 7 fall back to
		// nothing.
		for (s32 i = 0; i < NUM_NAV_PATH_DRAWERS; ++i)
		{
			myNavPathDrawers[i].reset();
			if (i < mesh->GetLayerCount())
				myNavPathDrawers[i] = std::make_unique<TVNP_NavPathDrawer>(i, mesh->GetFreeEdges(i), mesh->GetBlockingEdges(i));
		}
	}
	return true;
}

const TVNP_NavPathDrawer* PLP_MapDrawerContainer::GetNavPathDrawer(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < NUM_NAV_PATH_DRAWERS ? myNavPathDrawers[anIndex].get() : nullptr;
}

void PLP_MapDrawerContainer::SetWindFields(const f32* aWindVectors, const f32* aFluidVectors)
{
	myWindVectorDrawer->SetField(aWindVectors);
	myFluidVectorDrawer->SetField(aFluidVectors);
}

void PLP_MapDrawerContainer::SelectMode()
{
	PLP_Player* view = PLP_Player::GetCurrent();
	SelectMode(view ? view->GetDebugMenu().GetMapViewMode() : MODE_NONE);
}

void PLP_MapDrawerContainer::SelectMode(s32 aChoice)
{
	if (!QC_CommandLine::IsPresent("dev"))
		return;
	myMode = aChoice;
	if (myMode == MODE_AI_MAP && !myAIMapDrawer)
		myMode = MODE_NONE;
	// The slot is the mode less 3, so mode 5 needs slot 2. Mode 3 falls back without path set 1
	// even when the fluid vectors could be drawn. The range test comes first and keeps the index
	// valid.
	if (myMode >= MODE_FIRST_NAV_PATHS && myMode <= MODE_LAST_NAV_PATHS && !myNavPathDrawers[myMode - MODE_FIRST_NAV_PATHS])
		myMode = MODE_NONE;
}

void PLP_MapDrawerContainer::SetFocus(const QC_Vector3f& aPosition)
{
	myFocus = aPosition;
	// The scale is the float just above a third, so a multiple of 3 reaches its own cell and does
	// not truncate to the one before. An x of 100 gives cell 33; the cast rounds toward zero, so
	// -2 gives cell 0.
	myFocusCell[0] = s32(aPosition.x * locCellScale);
	myFocusCell[1] = s32(aPosition.z * locCellScale);
	myFocusSetFlag = true;
}

void PLP_MapDrawerContainer::GetFocusCell(s32 aCellOut[2]) const
{
	aCellOut[0] = myFocusCell[0];
	aCellOut[1] = myFocusCell[1];
}

void PLP_MapDrawerContainer::Draw(PL3D_Render& aRender)
{
	if (myMode == MODE_NONE)
		return;
	if (!myFocusSetFlag)
	{
		// Until a focus is set the overlays follow the camera.
		const f32(&m)[4][4] = aRender.GetCamera().myWorldMatrix.m;
		// Row 3 of the camera's world matrix is its position. SetFocus raises the flag, which is
		// lowered again so that the next frame follows the camera too.
		SetFocus(QC_Vector3f(m[3][0], m[3][1], m[3][2]));
		myFocusSetFlag = false;
	}
	locRenderContext context(aRender);
	Draw(context);
}

void PLP_MapDrawerContainer::Draw(PLP_MapDrawContext& aContext)
{
	// This overload uses the stored cell as it is; following the camera is left to the one that
	// takes the renderer.
	const s32 cell[2] = { myFocusCell[0], myFocusCell[1] };
	switch (myMode)
	{
	case MODE_WIND:
		if (QC_CommandLine::IsPresent("fluidwind"))
			myFluidWindMapDrawer.Draw(aContext, cell);
		if (QC_CommandLine::IsPresent("wind"))
			myWindVectorDrawer->Draw(aContext, cell);
		break;
	case MODE_AI_MAP:
		if (myAIMapDrawer)
			myAIMapDrawer->Draw(aContext, cell);
		break;
	case MODE_BLOCKED_CELLS:
		if (const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance())
			DrawBlockedCellBorders(mesh->GetGroundGrid(), aContext);
		break;
	default:
		if (myMode < MODE_FIRST_NAV_PATHS || myMode > MODE_LAST_NAV_PATHS)
			break;
		if (myMode == MODE_FIRST_NAV_PATHS && QC_CommandLine::IsPresent("fluidwind"))
			myFluidVectorDrawer->Draw(aContext, cell);
		// Tested again because a later Init may have emptied the slot while the mode stayed
		// selected.
		if (TVNP_NavPathDrawer* drawer = myNavPathDrawers[myMode - MODE_FIRST_NAV_PATHS].get())
			drawer->Draw(aContext, cell);
		break;
	}
}

void PLP_MapDrawerContainer::DrawBlockedCellBorders(const u8* aGrid, PLP_MapDrawContext& aContext)
{
	if (!aGrid)
		return;
	const auto blocked = [aGrid](s32 anI, s32 aJ) { return aGrid[aJ * ourGridSide + anI] >= ourBlockedValue; };
	const f32 half = ourCellSize * 0.5f;
	// Starting at 1 gives each visited cell a left and an upper neighbour inside the grid. An edge
	// is looked at only from the cell to its right or below it, so no border is drawn twice.
	for (s32 j = 1; j < ourGridSide - 1; ++j)
	{
		for (s32 i = 1; i < ourGridSide - 1; ++i)
		{
			const bool here = blocked(i, j);
			const f32 x = ourCellSize * f32(i);
			const f32 z = ourCellSize * f32(j);
			// Cells are centred on multiples of 3: cell (10, 20) has its centre at (30, 60), and
			// its left edge runs at x 28.5 from z 58.5 to 61.5.
			if (here != blocked(i - 1, j))
				aContext.DrawGroundLine(QC_Vector3f(x - half, 0.0f, z - half), QC_Vector3f(x - half, 0.0f, z + half), ourBorderWidth,
					ourBorderColor, true);
			if (here != blocked(i, j - 1))
				aContext.DrawGroundLine(QC_Vector3f(x - half, 0.0f, z - half), QC_Vector3f(x + half, 0.0f, z - half), ourBorderWidth,
					ourBorderColor, true);
		}
	}
}
