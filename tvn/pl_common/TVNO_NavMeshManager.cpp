/*
 * Holds a map's walkable and blocked areas per layer plus one grid of ground bytes, answers path,
 * position and sight queries on them, and changes them as the match goes on. The four mesh and
 * edge arrays grow together, so one index names the same layer in all of them. A public change is
 * first described as a Change; PrivRepeated() then decides whether a template's copy already holds
 * it, and otherwise a Priv method does the work and PrivRecord() notes it. Queries call
 * PrivSettle() before they read, so that they do not see changes left over from an earlier match.
 */
#include "TVNO_NavMeshManager.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_StaticString.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QI_Time.h"
#include "TVNAI_Path.h"
#include "TVNO_Edge.h"
#include "TVNO_EdgePolygon.h"
#include "TVNO_EdgeTreeQueries.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_Hull.h"
#include "TVNO_NavMeshJournal.h"
#include "TVNO_NavMeshTemplate.h"
#include "TVNO_PolygonSearch.h"
#include "TVNO_QuadTree.h"
#include "TVNO_TriangleMesh.h"
#include "TVNO_Triangle_Container.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <typeinfo>
#include <utility>

// Deletes neither manager: the caller must keep the returned one and put it back or delete it,
// since Destroy() deletes just the one that is current.
TVNO_NavMeshManager* TVNO_NavMeshManager::ExchangeCurrent(TVNO_NavMeshManager* anInstance)
{
	TVNO_NavMeshManager* previous = ourInstance;
	ourInstance = anInstance;
	return previous;
}

namespace
{
	constexpr s32 locSide = TVNO_NavMeshManager::ourGridSide;

	// World coordinate to cell index: times 1/3 in single precision, truncated toward zero.
	s32 locCell(float aWorld) { return s32(aWorld * 0.33333334f); }

	// Must be asked before a cell is read from a computed position, as the grid has no border
	// cells to catch an index of -1 or locSide.
	bool locInGrid(s32 anI, s32 aJ) { return anI >= 0 && anI < locSide && aJ >= 0 && aJ < locSide; }

	s32 locClamp(s32 aValue, s32 aLow, s32 aHigh) { return aValue < aLow ? aLow : aValue > aHigh ? aHigh : aValue; }

	// The meshes are flat: the world's z becomes the y of their points, and the height is dropped.
	QC_Vector2f locFlat(const QC_Vector3f& aPoint) { return QC_Vector2f(aPoint.x, aPoint.z); }

	QC_Vector2f locCenter(TVNO_EdgeTriangle* aCell)
	{
		QC_Vector2f center;
		aCell->GetCenter(center);
		return center;
	}

	// The map's name: the last part of the folder, trailing separators ignored.
	bool locMapName(const char* aFolder, char* anOut, u32 aCapacity)
	{
		// "maps/do_Test/" gives "do_Test". A folder made of separators alone has no name and
		// fails, as does a name that leaves no room for the closing zero.
		size_t length = std::strlen(aFolder);
		while (length > 0 && QF_Path::IsSeparator(aFolder[length - 1]))
			--length;
		size_t start = length;
		while (start > 0 && !QF_Path::IsSeparator(aFolder[start - 1]))
			--start;
		if (length == start || length - start >= aCapacity)
			return false;
		std::memcpy(anOut, aFolder + start, length - start);
		anOut[length - start] = 0;
		return true;
	}
}

// Starts with a zeroed ground grid, no layers, and the whole grid as playable area, which holds
// until a map narrows it.
TVNO_NavMeshManager::TVNO_NavMeshManager()
	: myGround(new u8[size_t(ourGridSide) * ourGridSide]())
	, myTreeLOSHeight(0.0f)
	, myPlayableCells{0, 0, ourGridSide - 1, ourGridSide - 1}
	, myHeights(nullptr)
{
	myFreeMeshes.Init(0, 5);
	myBlockingMeshes.Init(0, 5);
	myBlockingEdges.Init(0, 5);
	myFreeEdges.Init(0, 5);
}

// The meshes go before the edge containers they were built on. A template that still exists is
// told last, so that it does not keep a pointer to this copy.
TVNO_NavMeshManager::~TVNO_NavMeshManager()
{
	myFreeMeshes.DeleteAll();
	myBlockingMeshes.DeleteAll();
	myFreeEdges.DeleteAll();
	myBlockingEdges.DeleteAll();
	delete[] myGround;
	if (myJournal && myJournal->myTemplate)
		myJournal->myTemplate->PrivForget(this);
	delete myJournal;
}

// Replaces the current manager, so pointers to the old one or its meshes are dead after this call,
// even when loading fails and null is returned.
TVNO_NavMeshManager* TVNO_NavMeshManager::Create(const char* aMapFolder)
{
	Destroy();
	ourInstance = new TVNO_NavMeshManager();
	if (!ourInstance->Load(aMapFolder))
	{
		Destroy();
		return nullptr;
	}
	return ourInstance;
}

void TVNO_NavMeshManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

// Adds to all four arrays at once. PrivHasLayer() counts the free meshes alone and relies on the
// others having the same length.
void TVNO_NavMeshManager::PrivAddLevel()
{
	TVNO_Edge_Container* blockingEdges = new TVNO_Edge_Container();
	TVNO_Edge_Container* freeEdges = new TVNO_Edge_Container();
	myBlockingEdges.Add(blockingEdges);
	myFreeEdges.Add(freeEdges);
	myFreeMeshes.Add(new TVNO_Triangle_Container(freeEdges, false));
	myBlockingMeshes.Add(new TVNO_Triangle_Container(blockingEdges, false));
}

// Without a map the defaults of the constructor stay. The heights are used only when the map is
// ourHeightGridSide on both sides, because PrivGroundHeight() computes its index with that width.
// Just the pointer is kept, so the map must outlive its use here.
void TVNO_NavMeshManager::PrivTakeMap()
{
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		const s32* area = map->GetPlayableArea();
		SetPlayableCells(area[0], area[1], area[2], area[3]);
		if (map->GetWidth() == ourHeightGridSide && map->GetHeight() == ourHeightGridSide)
			myHeights = map->GetHeightMap();
	}
}

// The folder must end with a separator, because the names are joined without one: "maps/x/" gives
// "maps/x/x_path1.p3f". Files count from 1 but layers from 0, so x_path1 becomes layer 0. The
// first missing free mesh file ends the list, and a map with none loads with no layers.
bool TVNO_NavMeshManager::Load(const char* aMapFolder)
{
	char name[256];
	if (!aMapFolder || !locMapName(aMapFolder, name, sizeof(name)))
	{
		QC_ERROR("TVNO_NavMeshManager::Load(): no map name in the folder '%s'", aMapFolder ? aMapFolder : "(null)");
		return false;
	}
	for (s32 level = 1;; ++level)
	{
		QC_StaticString<1024> free;
		free.Format("%s%s_path%i.p3f", aMapFolder, name, level);
		QF_File probe;
		if (!probe.Open(free.GetText(), QF_File::MODE_READ))
			break;
		probe.Close();
		if (!PrivLoadLevel(aMapFolder, name, level))
			return false;
	}
	PrivLoadForest(aMapFolder);
	PrivTakeMap();
	return true;
}

// A file that is not there leaves its mesh empty, while a file that exists but is refused fails
// the whole load. So a level may come without a blocking mesh.
bool TVNO_NavMeshManager::PrivLoadLevel(const char* aFolder, const char* aName, s32 aLevel)
{
	PrivAddLevel();
	TVNO_Edge_Container* blockingEdges = myBlockingEdges[myBlockingEdges.Count() - 1];
	TVNO_Edge_Container* freeEdges = myFreeEdges[myFreeEdges.Count() - 1];
	TVNO_Triangle_Container* freeMesh = myFreeMeshes[myFreeMeshes.Count() - 1];
	TVNO_Triangle_Container* blockingMesh = myBlockingMeshes[myBlockingMeshes.Count() - 1];

	for (s32 k = 0; k < 2; ++k)
	{
		TVNO_Triangle_Container* mesh = k == 0 ? blockingMesh : freeMesh;
		QC_StaticString<1024> file;
		file.Format("%s%s_path%i.%s", aFolder, aName, aLevel, k == 0 ? "p3b" : "p3f");
		if (!TVNO_TriangleMesh::Load(*mesh, file.GetText()) && QC_FileExists(file.GetText()))
		{
			QC_ERROR("TVNO_NavMeshManager::Load(): path file %s refused", file.GetText());
			return false;
		}
	}
	TVNO_EdgeTreeQueries::Trim(*blockingEdges->myQuadTree);
	TVNO_EdgeTreeQueries::Trim(*freeEdges->myQuadTree);
	return true;
}

// The forest is optional: a missing, unreadable or wrongly sized image leaves the grid at zero and
// does not fail the load.
void TVNO_NavMeshManager::PrivLoadForest(const char* aFolder)
{
	std::memset(myGround, 0, size_t(ourGridSide) * ourGridSide);
	QC_StaticString<1024> file;
	file.Format("%sforestmap.tga", aFolder);
	if (!QC_FileExists(file.GetText()))
		return;
	QC_Image* image = QC_ImageFactory::LoadImage(file.GetText(), -1, -1, -1);
	if (!image)
	{
		QC_ERROR("TVNO_NavMeshManager::Load(): the forest image %s cannot be read; no forest", file.GetText());
		return;
	}
	// The size of the data is tested along with the dimensions, as the copy below reads a full
	// grid from it.
	if (image->myWidth != ourGridSide || image->myHeight != ourGridSide || image->myBytesPerPixel != 1 || !image->myData ||
		image->mySize < ourGridSide * ourGridSide)
	{
		QC_ERROR("TVNO_NavMeshManager::Load(): the forest image %s is %d x %d at %d bytes per pixel; it must be %d x %d at 1; no forest",
			file.GetText(), image->myWidth, image->myHeight, image->myBytesPerPixel, ourGridSide, ourGridSide);
		QC_Image::Delete(image);
		return;
	}
	std::memcpy(myGround, image->myData, size_t(ourGridSide) * ourGridSide);
	QC_Image::Delete(image);
}

// The limits are in cells of 3 world units; FindPath() multiplies them by 3 and takes both ends as
// inside.
void TVNO_NavMeshManager::SetPlayableCells(s32 aMinX, s32 aMinZ, s32 aMaxX, s32 aMaxZ)
{
	myPlayableCells[0] = aMinX;
	myPlayableCells[1] = aMinZ;
	myPlayableCells[2] = aMaxX;
	myPlayableCells[3] = aMaxZ;
}

// For callers that name a layer to work on: a bad index is logged under the operation's name. The
// getters below return null without a message instead.
bool TVNO_NavMeshManager::PrivHasLayer(s32 aLayer, const char* anOperation) const
{
	if (aLayer >= 0 && aLayer < myFreeMeshes.Count())
		return true;
	QC_ERROR("TVNO_NavMeshManager::%s(): layer %d does not exist (the map has %d)", anOperation, aLayer, myFreeMeshes.Count());
	return false;
}

TVNO_Triangle_Container* TVNO_NavMeshManager::GetFreeMesh(s32 aLayer) const
{
	// The caller gets the mesh itself, so leftover changes must be dropped before the pointer is
	// handed out; the other three getters do the same.
	PrivSettle(true);
	return aLayer >= 0 && aLayer < myFreeMeshes.Count() ? myFreeMeshes[aLayer] : nullptr;
}

TVNO_Triangle_Container* TVNO_NavMeshManager::GetBlockingMesh(s32 aLayer) const
{
	PrivSettle(true);
	return aLayer >= 0 && aLayer < myBlockingMeshes.Count() ? myBlockingMeshes[aLayer] : nullptr;
}

TVNO_Edge_Container* TVNO_NavMeshManager::GetFreeEdges(s32 aLayer) const
{
	PrivSettle(true);
	return aLayer >= 0 && aLayer < myFreeEdges.Count() ? myFreeEdges[aLayer] : nullptr;
}

TVNO_Edge_Container* TVNO_NavMeshManager::GetBlockingEdges(s32 aLayer) const
{
	PrivSettle(true);
	return aLayer >= 0 && aLayer < myBlockingEdges.Count() ? myBlockingEdges[aLayer] : nullptr;
}

// Free means that no blocking polygon lies at the point; the free mesh is not asked. A layer that
// does not exist counts as free, after an error.
bool TVNO_NavMeshManager::IsPositionFree(const QC_Vector3f& aPosition, s32 aLayer) const
{
	PrivSettle(true);
	if (!PrivHasLayer(aLayer, "IsPositionFree"))
		return true;
	return myBlockingMeshes[aLayer]->myQuadTree->FindPolygonAt(locFlat(aPosition)) == nullptr;
}

bool TVNO_NavMeshManager::CrossesBlockingEdge(const QC_Vector3f& aA, const QC_Vector3f& aB, s32 aLayer) const
{
	PrivSettle(true);
	if (!PrivHasLayer(aLayer, "CrossesBlockingEdge"))
		return false;
	return myBlockingEdges[aLayer]->myQuadTree->IntersectsSegment(locFlat(aB), locFlat(aA));
}

// Returns a new path that the caller owns, or null when there is none. Cheap answers come first: a
// straight line that crosses no blocking edge, then start and goal in the same cell, and only then
// the polygon search.
TVNAI_Path* TVNO_NavMeshManager::FindPath(const QC_Vector3f& aStart, const QC_Vector3f& aGoal, s32 aLayer) const
{
	PrivSettle(true);
	if (!PrivHasLayer(aLayer, "FindPath"))
		return nullptr;
	TVNAI_Path* path = new TVNAI_Path(0, aLayer);
	const QC_Vector2f start = locFlat(aStart);
	const QC_Vector2f goal = locFlat(aGoal);
	// With playable cells 10 to 200 in x, the start must lie from 30 to 600. The goal is not
	// tested against the area.
	if (start.x < float(myPlayableCells[0] * 3) || start.x > float(myPlayableCells[2] * 3) || start.y < float(myPlayableCells[1] * 3) ||
		start.y > float(myPlayableCells[3] * 3))
	{
		delete path;
		return nullptr;
	}
	if (!myBlockingEdges[aLayer]->myQuadTree->IntersectsSegment(goal, start))
	{
		path->AddWaypoint(start);
		path->AddWaypoint(goal);
		return path;
	}
	TVNO_Triangle_Container* mesh = myFreeMeshes[aLayer];
	// A goal outside the free mesh is moved to the nearest cell, but a start outside it has no
	// such fallback and ends the call with null.
	TVNO_EdgeTriangle* goalCell = mesh->myQuadTree->FindPolygonAt(goal);
	if (!goalCell)
		goalCell = TVNO_EdgeTriangle::FindNearest(mesh, goal);
	TVNO_EdgeTriangle* startCell = goalCell ? mesh->myQuadTree->FindPolygonAt(start) : nullptr;
	if (!goalCell || !startCell)
	{
		delete path;
		return nullptr;
	}
	path->AddWaypoint(start);
	if (goalCell == startCell)
	{
		path->AddWaypoint(goal);
		return path;
	}
	TVNO_PolygonSearch* search = TVNO_PolygonSearch::GetInstance();
	if (!search)
	{
		QC_ERROR("TVNO_NavMeshManager::FindPath(): no polygon search context");
		delete path;
		return nullptr;
	}
	// The start is handed over as the search's target and the goal's cell as the other end.
	// Anything but a complete result discards the path, so a caller never gets a partial one.
	TVNAI_NavMeshSearchDef target(start, startCell);
	if (search->Search(target, goalCell, *path) != TVNO_PolygonSearch::RESULT_COMPLETE)
	{
		delete path;
		return nullptr;
	}
	return path;
}

void TVNO_NavMeshManager::PrivDeactivate(s32 aLayer, float aRadius, const QC_Vector3f& aPoint)
{
	myFreeMeshes[aLayer]->myQuadTree->DeactivateInRadius(aRadius, locFlat(aPoint));
}

// Covers all layers, which is why ReactivatePolygons() can record its change with layer 0. The
// lists are emptied afterwards, so a second call finds nothing to do.
void TVNO_NavMeshManager::PrivReactivate()
{
	for (s32 i = 0; i < myFreeMeshes.Count(); ++i)
	{
		TVNO_Triangle_Container* mesh = myFreeMeshes[i];
		for (s32 k = 0; k < mesh->myDeactivatedPolygons.Count(); ++k)
			mesh->myDeactivatedPolygons[k]->myIsActive = 1;
		mesh->myDeactivatedPolygons.SetSize(0);
	}
}

// The top bit marks forest, that is the values 128 to 255. A position outside the grid is not
// forest.
bool TVNO_NavMeshManager::IsForest(const QC_Vector3f& aPosition) const
{
	PrivSettle(false);
	s32 i = locCell(aPosition.x);
	s32 j = locCell(aPosition.z);
	return locInGrid(i, j) && (PrivCell(i, j) & 0x80) != 0;
}

// Row 0 and column 0 read as 0, just like cells outside the grid.
u8 TVNO_NavMeshManager::GetGroundCell(s32 anI, s32 aJ) const
{
	PrivSettle(false);
	if (anI < 1 || anI >= locSide || aJ < 1 || aJ >= locSide)
		return 0;
	return PrivCell(anI, aJ);
}

// Returns 0 inside forest and outside the grid, and INT_MAX when the search finds none, so callers
// must not add to the result unchecked.
s32 TVNO_NavMeshManager::GetForestDistance(const QC_Vector3f& aPosition) const
{
	PrivSettle(false);
	s32 i = locCell(aPosition.x);
	s32 j = locCell(aPosition.z);
	if (!locInGrid(i, j) || (PrivCell(i, j) & 0x80))
		return 0;
	for (s32 a = 1; a <= 4; ++a)
		for (s32 b = 1; b <= 4; ++b)
		{
			// Tries the four cells that lie a columns and b rows away. Forest found at a = 2, b =
			// 3 gives 3 * 2 = 6 world units; the first hit ends the search.
			const s32 offsets[4][2] = {{-a, -b}, {-a, b}, {a, -b}, {a, b}};
			for (const auto& offset : offsets)
			{
				s32 x = i + offset[0];
				s32 z = j + offset[1];
				if (locInGrid(x, z) && (PrivCell(x, z) & 0x80))
					return 3 * (a < b ? a : b);
			}
		}
	return INT_MAX;
}

// Stored row by row, in units of 1/512 of a world unit, as the caller's scaling by 512 shows.
// Without a height map the ground is flat at 0. The cell must lie in the grid; the caller tests
// that first.
s32 TVNO_NavMeshManager::PrivGroundHeight(s32 anI, s32 aJ) const
{
	return myHeights ? s32(myHeights[aJ * ourHeightGridSide + anI]) : 0;
}

// Walks the grid cells from one end to the other in integer steps and stops at the first cell that
// proves the view blocked. Trees block only when the line has seen open ground, then passes below
// their tops, and then comes out again. So one can look out of the forest one stands in and at a
// target among the first trees.
bool TVNO_NavMeshManager::IsLineOfSightClear(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	PrivSettle(false);
	s32 x = locCell(aFrom.x);
	s32 z = locCell(aFrom.z);
	const s32 x1 = locCell(aTo.x);
	const s32 z1 = locCell(aTo.z);
	const s32 dx = x1 - x;
	const s32 dz = z1 - z;
	// The tree height is taken off the line once instead of being added to the ground at each
	// cell. With a view height of 20 and trees of 10, h is 10 * 512 = 5120, and ground at 12
	// (6144) lies above it: the line passes below the tops there.
	s32 h = s32((aFrom.y - myTreeLOSHeight) * 512.0f);
	const s32 total = s32(aTo.y * 512.0f - aFrom.y * 512.0f);

	bool openSeenFlag = false;
	bool inTreesFlag = false;
	// False when the line comes back to open ground after trees it passed below their tops.
	auto test = [&](s32 anI, s32 aJ) {
		if (!locInGrid(anI, aJ))
			return true;
		// The value 128 counts as open ground for the first flag, but does not end a stretch of
		// trees, which takes a value below 128.
		u8 v = PrivCell(anI, aJ);
		if (v <= 128)
			openSeenFlag = true;
		if (PrivGroundHeight(anI, aJ) > h && v > 128 && openSeenFlag)
			inTreesFlag = true;
		return !(v < 128 && inTreesFlag);
	};
	if (!test(x, z))
		return false;

	const s32 adx = dx < 0 ? -dx : dx;
	const s32 adz = dz < 0 ? -dz : dz;
	const bool xLongFlag = adx >= adz;
	const s32 n = xLongFlag ? adx : adz;
	const s32 shorter = xLongFlag ? adz : adx;
	// With both ends in one cell n is 0: there is nothing to divide by, the loop does not run, and
	// the single test above decides.
	const s32 heightStep = n ? total / n : total;
	const s32 stepX = dx < 0 ? -1 : 1;
	const s32 stepZ = dz < 0 ? -1 : 1;
	s32 error = shorter / 2;
	for (s32 k = 0; k < n; ++k)
	{
		// The shorter axis moves whenever the sum reaches n. For 5 cells by 2 the error starts at
		// 1 and runs 3, 5 (step, 0), 2, 4, 6 (step, 1): two steps in five, so the walk ends
		// exactly on the target cell.
		error += shorter;
		if (error >= n)
		{
			error -= n;
			if (xLongFlag)
				z += stepZ;
			else
				x += stepX;
		}
		if (xLongFlag)
			x += stepX;
		else
			z += stepZ;
		h += heightStep;
		if (!test(x, z))
			return false;
	}
	return true;
}

// Fills from one column to the other, both included and in either order. Clamping the first column
// to locSide rather than locSide - 1 makes a span right of the grid empty; a span left of it is
// empty because its end lies below 0.
void TVNO_NavMeshManager::PrivFillRow(s32 aRow, float aFrom, float aTo)
{
	s32 a = s32(aFrom);
	s32 b = s32(aTo);
	if (a > b)
	{
		s32 swap = a;
		a = b;
		b = swap;
	}
	if (aRow < 0 || aRow >= locSide)
		return;
	for (s32 column = locClamp(a, 0, locSide); column <= b && column < locSide; ++column)
		PrivCell(column, aRow) = ourClearedValue;
}

// Fills row by row between two sides that move by their slope. The corners become whole cells
// first, so the row differences are whole numbers, and sorting makes a the first row, b the middle
// and c the last.
void TVNO_NavMeshManager::PrivFillTriangle(QC_Vector2f aA, QC_Vector2f aB, QC_Vector2f aC)
{
	// Corners as cells (x column, y row), sorted by row.
	QC_Vector2f corners[3] = {QC_Vector2f(float(locCell(aA.x)), float(locCell(aA.y))), QC_Vector2f(float(locCell(aB.x)), float(locCell(aB.y))),
		QC_Vector2f(float(locCell(aC.x)), float(locCell(aC.y)))};
	for (s32 i = 0; i < 2; ++i)
		for (s32 k = 0; k < 2 - i; ++k)
			if (corners[k].y > corners[k + 1].y)
			{
				QC_Vector2f swap = corners[k];
				corners[k] = corners[k + 1];
				corners[k + 1] = swap;
			}
	const QC_Vector2f& a = corners[0];
	const QC_Vector2f& b = corners[1];
	const QC_Vector2f& c = corners[2];
	// Columns to move per row: from (10, 4) to (16, 7) it is 6 / 3 = 2. Corners in the same row
	// give 0, which avoids a division by zero.
	auto slope = [](const QC_Vector2f& aFrom, const QC_Vector2f& aTo) {
		float rows = aTo.y - aFrom.y;
		return rows >= 1.0f ? (aTo.x - aFrom.x) / rows : 0.0f;
	};
	const float slopeAB = slope(a, b);
	const float slopeAC = slope(a, c);
	const float slopeBC = slope(b, c);
	float ab = a.x;
	float ac = a.x;
	for (s32 row = s32(a.y); row <= s32(b.y); ++row)
	{
		PrivFillRow(row, ab, ac);
		ab += slopeAB;
		ac += slopeAC;
	}
	float bc = b.x;
	for (s32 row = s32(b.y); row <= s32(c.y); ++row)
	{
		PrivFillRow(row, bc, ac);
		bc += slopeBC;
		ac += slopeAC;
	}
}

// Split along the diagonal from the first to the third corner, so the corners must be given in
// order around the quad.
void TVNO_NavMeshManager::PrivClearGroundQuad(const QC_Vector3f& aQ0, const QC_Vector3f& aQ1, const QC_Vector3f& aQ2, const QC_Vector3f& aQ3)
{
	PrivFillTriangle(locFlat(aQ0), locFlat(aQ1), locFlat(aQ2));
	PrivFillTriangle(locFlat(aQ0), locFlat(aQ2), locFlat(aQ3));
}

// Splits the hull into triangles that share corner 0, adds them to aMesh and cuts aCutMesh along
// each: five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4). Such a fan covers the hull exactly
// only when it is convex. The pieces are listed in aFan, so the caller can keep them, as PrivCut()
// does, or delete them, as PrivClearInside() does.
void TVNO_NavMeshManager::PrivFanAndCut(const TVNO_Hull& aHull, TVNO_Edge_Container* aEdges, TVNO_Triangle_Container* aMesh,
	TVNO_Triangle_Container* aCutMesh, QC_GrowingArray<TVNO_EdgeTriangle*>& aFan)
{
	s32 n = aHull.GetPointCount();
	const QC_Vector2f& p0 = aHull.GetPoint(0);
	for (s32 c = 1; c + 1 < n; ++c)
	{
		const QC_Vector2f& pc = aHull.GetPoint(c);
		const QC_Vector2f& pd = aHull.GetPoint(c + 1);
		TVNO_Edge* sides[3] = {new TVNO_Edge(p0, pc, aEdges), new TVNO_Edge(pc, pd, aEdges), new TVNO_Edge(pd, p0, aEdges)};
		// Creating an edge or a piece can give null. The triangle is then skipped and the rest of
		// the fan still built, so aFan may hold fewer than n - 2 pieces.
		if (!sides[0] || !sides[1] || !sides[2])
		{
			for (TVNO_Edge* side : sides)
				TVNO_Edge::ReleaseToPool(side);
			continue;
		}
		TVNO_EdgeTriangle* piece = new TVNO_EdgePolygon(sides, aMesh);
		if (!piece)
			continue;
		TVNO_TriangleMesh::CutPolygon(*aCutMesh, piece, aHull);
		aFan.Add(piece);
	}
}

// Handles the cells listed as cut since the list was last emptied, so callers must empty it before
// they cut. A cell goes when its centre lies in the hull; the parts left outside stay.
void TVNO_NavMeshManager::PrivDeleteCutInside(const TVNO_Hull& aHull, TVNO_Triangle_Container* aMesh)
{
	auto& cut = aMesh->myCutPolygons;
	for (s32 i = cut.Count() - 1; i >= 0; --i)
	{
		// Deleting a cell can shorten the list by more than the one entry, so the index is tested
		// again on the way down.
		if (i >= cut.Count())
			continue;
		TVNO_EdgeTriangle* cell = cut[i];
		if (aHull.ContainsPointRobust(locCenter(cell)))
		{
			cell->DetachEdges();
			delete cell;
		}
	}
}

// Turns the hull's area into an obstacle: its triangles stay in the blocking mesh, and the free
// mesh loses what they cover. A hull without area changes nothing and counts as done.
bool TVNO_NavMeshManager::PrivCut(const TVNO_Hull& aHull, s32 aLayer)
{
	if (aHull.GetPointCount() < 3)
		return true;
	const u64 started = QI_Time::ReadClock();
	TVNO_Triangle_Container* freeMesh = myFreeMeshes[aLayer];
	// Forgets the cells of earlier cuts, so that PrivDeleteCutInside() judges only what this cut
	// produces.
	freeMesh->myCutPolygons.SetSize(0);
	QC_GrowingArray<TVNO_EdgeTriangle*> fan;
	fan.Init(aHull.GetPointCount(), 16);
	PrivFanAndCut(aHull, myBlockingEdges[aLayer], myBlockingMeshes[aLayer], freeMesh, fan);
	for (s32 i = 0; i < fan.Count(); ++i)
		freeMesh->RemoveCoveredBy(fan[i]);
	PrivDeleteCutInside(aHull, freeMesh);
	// Must come after the cells are gone, because only then are their edges without a user.
	myFreeEdges[aLayer]->ReleaseOrphans();
	QC_LOG("Cut took %f seconds", QI_Time::TicksToSeconds(QI_Time::ReadClock() - started));
	return true;
}

// Empties the hull's area in aCutMesh and leaves nothing in its place: the fan serves as a cutting
// tool and is deleted at the end. It is built in the opposite mesh's containers, so the mesh being
// cut never holds it.
void TVNO_NavMeshManager::PrivClearInside(const TVNO_Hull& aHull, TVNO_Edge_Container* aFanEdges, TVNO_Triangle_Container* aFanMesh,
	TVNO_Triangle_Container* aCutMesh, TVNO_Edge_Container* aCutEdges)
{
	aCutMesh->myCutPolygons.SetSize(0);
	QC_GrowingArray<TVNO_EdgeTriangle*> fan;
	fan.Init(aHull.GetPointCount(), 16);
	PrivFanAndCut(aHull, aFanEdges, aFanMesh, aCutMesh, fan);
	PrivDeleteCutInside(aHull, aCutMesh);
	aCutEdges->ReleaseOrphans();
	for (s32 i = 0; i < fan.Count(); ++i)
	{
		// Each piece is still needed here to find the cells it covers, so it is deleted only
		// afterwards.
		aCutMesh->RemoveCoveredBy(fan[i]);
		fan[i]->DetachEdges();
		delete fan[i];
	}
}

// Finds or makes the free edges that run along one side of an outline and adds them to anEdges.
// Where neighbouring cells end partway along the side, it is split at their corners, so the new
// cell can share edges with them. False means that too many edges came together or that one could
// not be added.
bool TVNO_NavMeshManager::PrivCollectSide(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, s32 aLayer, QC_GrowingArray<TVNO_Edge*>& anEdges)
{
	TVNO_Edge_Container* freeEdges = myFreeEdges[aLayer];
	const TVNO_EdgeQuadTree& tree = *freeEdges->myQuadTree;
	TVNO_Edge* exact = tree.FindEdge(aFrom, aTo);
	// An edge joins at most two cells, so one with a single link or none still has room for the
	// new cell and serves as the whole side.
	if (exact && exact->LinkCount() <= 1)
		return anEdges.Add(exact);

	const QC_Vector2f along = aTo - aFrom;
	const float length = along.Length();
	if (length <= 0.0f)
		return true;
	// Searches a thin box around the side, 0.2 wider in each direction. From (0, 0) to (10, 0), u
	// is (0.2, 0) and w is (0, -0.2), so the box reaches from -0.2 to 10.2 along and from -0.2 to
	// 0.2 across.
	const QC_Vector2f u = along * (0.2f / length);
	const QC_Vector2f w(u.y, -u.x);
	TVNO_Hull box;
	box.AddPoint(aFrom - u + w);
	box.AddPoint(aTo + u + w);
	box.AddPoint(aTo + u - w);
	box.AddPoint(aFrom - u - w);
	QC_GrowingArray<TVNO_Edge*> found;
	found.Init(16, 16);
	QC_Vector2f unit = along;
	unit.Normalize();
	TVNO_EdgeTreeQueries::Collect(tree, box, found, unit, along);

	QC_GrowingArray<QC_Vector2f> points;
	points.Init(2 + 2 * found.Count(), 16);
	TVNO_EdgeTreeQueries::AddUniquePoint(points, aFrom);
	TVNO_EdgeTreeQueries::AddUniquePoint(points, aTo);
	for (s32 i = 0; i < found.Count(); ++i)
	{
		TVNO_EdgeTreeQueries::AddUniquePoint(points, found[i]->myPoint0);
		TVNO_EdgeTreeQueries::AddUniquePoint(points, found[i]->myPoint1);
	}
	TVNO_EdgeTreeQueries::SortPointsAlong(points, aFrom, along);
	// The positions are dot products left undivided by the length: for a side of (10, 0) the end
	// is 100 and a point at x = 4 has t = 40. Points before the start or past the end belong to
	// edges that overhang the side.
	const float end = along.Dot(along);
	QC_GrowingArray<QC_Vector2f> kept;
	kept.Init(points.Count(), 16);
	for (s32 i = 0; i < points.Count(); ++i)
	{
		float t = (points[i] - aFrom).Dot(along);
		if (t < 0.0f || t > end)
			continue;
		// The points are sorted along the side, so equal neighbours can be dropped here; an edge
		// between them would have no length.
		if (kept.Count() > 0 && kept[kept.Count() - 1] == points[i])
			continue;
		kept.Add(points[i]);
	}
	for (s32 i = 0; i + 1 < kept.Count(); ++i)
	{
		const QC_Vector2f& a = kept[i];
		const QC_Vector2f& b = kept[i + 1];
		// Looks among the edges in the box, then in the whole tree, and makes a new edge when
		// there is none or when the one found already joins two cells.
		TVNO_Edge* edge = nullptr;
		for (s32 k = 0; k < found.Count() && !edge; ++k)
			if (found[k]->Matches(a, b))
				edge = found[k];
		if (!edge)
			edge = tree.FindEdge(a, b);
		if (!edge || edge->LinkCount() >= 2)
			edge = new TVNO_Edge(a, b, freeEdges);
		if (!edge)
			continue;
		// A segment collected twice cancels out: the outline runs over it there and back, so it
		// encloses nothing. The last entry takes its place, which means the list keeps no order
		// and PrivAddHull() has to chain it.
		s32 same = -1;
		for (s32 k = 0; k < anEdges.Count() && same < 0; ++k)
			if (anEdges[k]->IsSameSegment(edge))
				same = k;
		if (same >= 0)
		{
			anEdges[same] = anEdges[anEdges.Count() - 1];
			anEdges.SetSize(anEdges.Count() - 1);
		}
		else if (anEdges.Count() >= ourMaxOutlineEdges)
			return false;
		else
			anEdges.Add(edge);
	}
	return anEdges.Count() <= ourMaxOutlineEdges;
}

// The last corner connects back to the first. Stops at the first side that fails; edges made until
// then are left to the caller to release.
bool TVNO_NavMeshManager::PrivCollectOutline(const TVNO_Hull& anOutline, s32 aLayer, QC_GrowingArray<TVNO_Edge*>& anEdges)
{
	s32 n = anOutline.GetPointCount();
	for (s32 k = 0; k < n; ++k)
	{
		if (anEdges.Count() >= ourMaxOutlineEdges || !PrivCollectSide(anOutline.GetPoint(k), anOutline.GetPoint((k + 1) % n), aLayer, anEdges))
		{
			QC_ERROR("TVNO_NavMeshManager::AddHull(): the outline of %d corners collects more than %d edges; nothing added", n, ourMaxOutlineEdges);
			return false;
		}
	}
	return true;
}

// The counterpart of PrivCut(): clears both meshes inside the hull and puts one free cell there,
// joined to its neighbours through shared edges. It returns true when the hull or what is left of
// its outline has no area, and false when there are too many corners or edges.
bool TVNO_NavMeshManager::PrivAddHull(const TVNO_Hull& aHull, s32 aLayer)
{
	if (aHull.GetPointCount() < 3)
		return true;
	// Every corner starts an outline edge: refuse what cannot fit before the meshes change.
	if (aHull.GetPointCount() > ourMaxOutlineEdges || aHull.GetPointCount() > TVNO_EdgeTriangle::ourMaxEdges)
	{
		QC_ERROR("TVNO_NavMeshManager::AddHull(): a hull of %d corners collects more edges than one cell holds (%d); nothing added",
			aHull.GetPointCount(), TVNO_EdgeTriangle::ourMaxEdges);
		return false;
	}
	TVNO_Triangle_Container* freeMesh = myFreeMeshes[aLayer];
	TVNO_Triangle_Container* blockingMesh = myBlockingMeshes[aLayer];
	TVNO_Edge_Container* freeEdges = myFreeEdges[aLayer];
	TVNO_Edge_Container* blockingEdges = myBlockingEdges[aLayer];

	// The blocking mesh is emptied first with a fan built on the free side, and that fan is gone
	// again before the free mesh is cut in turn. Afterwards no old cell is left to overlap the new
	// one.
	PrivClearInside(aHull, freeEdges, freeMesh, blockingMesh, blockingEdges);
	PrivClearInside(aHull, blockingEdges, blockingMesh, freeMesh, freeEdges);

	// Works on a copy, as the corners move onto points of existing free edges that Snap() finds.
	// The edge lookups along the outline then meet those edges instead of passing just beside
	// them.
	TVNO_Hull outline(aHull);
	for (s32 k = 0; k < outline.myPoints.Count(); ++k)
	{
		float best = 0.001f;
		QC_Vector2f snapped;
		if (TVNO_EdgeTreeQueries::Snap(*freeEdges->myQuadTree, outline.myPoints[k], snapped, best))
			outline.myPoints[k] = snapped;
	}

	QC_GrowingArray<TVNO_Edge*> edges;
	edges.Init(64, 64);
	if (!PrivCollectOutline(outline, aLayer, edges))
	{
		// New edges made for the abandoned outline have no cell, so they are released here.
		freeEdges->ReleaseOrphans();
		return false;
	}
	if (edges.Count() <= 2)
		return true;

	// Order the edges into a chain; when it breaks, fall back to the hull's own sides.
	QC_GrowingArray<TVNO_Edge*> chain;
	chain.Init(edges.Count(), 16);
	chain.Add(edges[0]);
	edges.RemoveAtIndex(0);
	while (edges.Count() > 0)
	{
		// Takes the first edge that touches the end of the chain. With edges AB, CD and BC the
		// chain becomes AB, BC, CD; if CD and BC were missing a common point, the loop would stop
		// with edges left over.
		s32 next = -1;
		for (s32 i = 0; i < edges.Count() && next < 0; ++i)
			if (edges[i]->Touches(chain[chain.Count() - 1]))
				next = i;
		if (next < 0)
			break;
		chain.Add(edges[next]);
		edges.RemoveAtIndex(next);
	}
	if (edges.Count() > 0)
	{
		chain.SetSize(0);
		s32 n = outline.GetPointCount();
		for (s32 k = 0; k < n; ++k)
		{
			const QC_Vector2f& a = outline.GetPoint(k);
			const QC_Vector2f& b = outline.GetPoint((k + 1) % n);
			// An edge that already joins two cells has no room for a third, so a new one with the
			// same ends is made.
			TVNO_Edge* side = freeEdges->myQuadTree->FindEdge(a, b);
			if (!side || side->LinkCount() > 1)
				side = new TVNO_Edge(a, b, freeEdges);
			if (side)
				chain.Add(side);
		}
	}
	if (chain.Count() > TVNO_EdgeTriangle::ourMaxEdges)
	{
		QC_ERROR("TVNO_NavMeshManager::AddHull(): %d outline edges are more than one cell holds (%d); nothing added", chain.Count(),
			TVNO_EdgeTriangle::ourMaxEdges);
		freeEdges->ReleaseOrphans();
		return false;
	}
	if (chain.Count() < 3)
		return true;
	// The cell is built into the free mesh, which keeps it; the pointer here only serves the
	// clean-up. That comes last, since it may collapse the cell.
	TVNO_EdgeTriangle* cell = new TVNO_EdgePolygon(chain.GetData(), chain.Count(), freeMesh);
	if (cell)
	{
		cell->RemoveDuplicateEdges();
		cell->CollapseIfDegenerate();
	}
	return true;
}

// Marks forest near the point as burnt and, where enough ground has opened up, makes it walkable.
// The area is a square, not a circle: x = 30 with a radius of 6 gives the cells 8 to 12. Row 0 and
// column 0 are never touched, as the limits are clamped to 1.
void TVNO_NavMeshManager::PrivBurnArea(const QC_Vector3f& aPosition, float aRadius)
{
	const s32 x0 = locClamp(locCell(aPosition.x - aRadius), 1, locSide - 1);
	const s32 x1 = locClamp(locCell(aPosition.x + aRadius), 1, locSide - 1);
	const s32 z0 = locClamp(locCell(aPosition.z - aRadius), 1, locSide - 1);
	const s32 z1 = locClamp(locCell(aPosition.z + aRadius), 1, locSide - 1);

	// Seed: the centre, or the nearest cell above 64 straight beside it.
	s32 seedX = (x0 + x1) / 2;
	s32 seedZ = (z0 + z1) / 2;
	if (PrivCell(seedX, seedZ) <= 64)
	{
		bool foundFlag = false;
		// Goes outward in four directions, at most half the square's width. If nothing is found,
		// the seed stays at the centre and the rectangle grows from there.
		for (s32 k = 1; k <= x1 - seedX && !foundFlag; ++k)
		{
			const s32 tries[4][2] = {{seedX + k, seedZ}, {seedX - k, seedZ}, {seedX, seedZ + k}, {seedX, seedZ - k}};
			for (const auto& cell : tries)
				if (locInGrid(cell[0], cell[1]) && PrivCell(cell[0], cell[1]) > 64)
				{
					seedX = cell[0];
					seedZ = cell[1];
					foundFlag = true;
					break;
				}
		}
	}

	// Grow a rectangle over cells above 64 within the outer rectangle.
	s32 gx0 = seedX, gx1 = seedX, gz0 = seedZ, gz1 = seedZ;
	auto rowAbove64 = [&](s32 aRow, s32 aFrom, s32 aTo) {
		for (s32 i = aFrom; i <= aTo; ++i)
			if (PrivCell(i, aRow) <= 64)
				return false;
		return true;
	};
	auto columnAbove64 = [&](s32 aColumn, s32 aFrom, s32 aTo) {
		for (s32 j = aFrom; j <= aTo; ++j)
			if (PrivCell(aColumn, j) <= 64)
				return false;
		return true;
	};
	// Each pass tries to move every side out by one row or column, which must be above 64 over its
	// full length. The loop ends when no side moved. It has to run before the burning below, which
	// changes the values it reads.
	for (bool grewFlag = true; grewFlag;)
	{
		grewFlag = false;
		if (gz0 - 1 >= z0 && rowAbove64(gz0 - 1, gx0, gx1))
			--gz0, grewFlag = true;
		if (gx1 + 1 <= x1 && columnAbove64(gx1 + 1, gz0, gz1))
			++gx1, grewFlag = true;
		if (gz1 + 1 <= z1 && rowAbove64(gz1 + 1, gx0, gx1))
			++gz1, grewFlag = true;
		if (gx0 - 1 >= x0 && columnAbove64(gx0 - 1, gz0, gz1))
			--gx0, grewFlag = true;
	}

	// Burns forest in the whole outer square, not just in the grown rectangle; cells without the
	// top bit keep their value.
	for (s32 j = z0; j <= z1; ++j)
		for (s32 i = x0; i <= x1; ++i)
			if (PrivCell(i, j) & 0x80)
				PrivCell(i, j) = ourBurntValue;

	s32 bx0 = INT_MAX, bx1 = INT_MIN, bz0 = INT_MAX, bz1 = INT_MIN;
	for (s32 j = gz0; j <= gz1; ++j)
		for (s32 i = gx0; i <= gx1; ++i)
			if (PrivCell(i, j) > ourClearedValue)
			{
				bx0 = i < bx0 ? i : bx0;
				bx1 = i > bx1 ? i : bx1;
				bz0 = j < bz0 ? j : bz0;
				bz1 = j > bz1 ? j : bz1;
			}
	// INT_MAX means that no cell in the rectangle was above the cleared value. Areas narrower than
	// 3 cells, or 9 world units, are not opened.
	if (bx0 == INT_MAX || bx1 - bx0 + 1 < 3 || bz1 - bz0 + 1 < 3)
		return;

	s32 burnt = 0;
	s32 cleared = 0;
	for (s32 j = bz0; j <= bz1; ++j)
		for (s32 i = bx0; i <= bx1; ++i)
		{
			u8 v = PrivCell(i, j);
			burnt += v > ourClearedValue ? 1 : 0;
			cleared += v == ourClearedValue ? 1 : 0;
		}
	// Cells below the cleared value count on neither side. With 4 burnt and 5 cleared cells the
	// share is 0.44 and passes; with 4 and 6 it is 0.4, which does not.
	if (burnt < 4 || float(burnt) / float(burnt + cleared) <= 0.4f)
		return;
	// Cleared cells no longer count as burnt, so a later fire on this spot does not open it a
	// second time by itself.
	for (s32 j = bz0; j <= bz1; ++j)
		for (s32 i = bx0; i <= bx1; ++i)
			PrivCell(i, j) = ourClearedValue;
	// The far side is the outer edge of the last cell, hence the + 1: cells 10 to 12 span 30 to 39
	// in world units.
	TVNO_Hull hull;
	hull.AddPoint(QC_Vector2f(float(3 * bx0), float(3 * bz0)));
	hull.AddPoint(QC_Vector2f(float(3 * (bx1 + 1)), float(3 * bz0)));
	hull.AddPoint(QC_Vector2f(float(3 * (bx1 + 1)), float(3 * (bz1 + 1))));
	hull.AddPoint(QC_Vector2f(float(3 * bx0), float(3 * (bz1 + 1))));
	// These are the second and third layers, counted from 0. A map with fewer gets the error of
	// AddHull() and no cell.
	AddHull(hull, 1);
	AddHull(hull, 2);
}

// ---------------------------------------------------------------------------
// The changes: each is held (a template's copy), repeated or made.

namespace
{
	using Change = TVNO_NavMeshManager::Change;

	// Holds up to four points, which fill the twelve values. The rest must stay zero, because two
	// changes are compared over the full array.
	Change locChange(Change::Kind aKind, s32 aLayer, std::initializer_list<QC_Vector3f> somePoints = {})
	{
		Change change;
		change.myKind = aKind;
		change.myLayer = aLayer;
		s32 next = 0;
		for (const QC_Vector3f& point : somePoints)
		{
			change.myValues[next++] = point.x;
			change.myValues[next++] = point.y;
			change.myValues[next++] = point.z;
		}
		return change;
	}

	Change locHullChange(Change::Kind aKind, s32 aLayer, const TVNO_Hull& aHull)
	{
		Change change = locChange(aKind, aLayer);
		change.myPoints.assign(aHull.myPoints.GetData(), aHull.myPoints.GetData() + aHull.GetPointCount());
		return change;
	}

	// Rebuilds a plain TVNO_Hull from the stored corners; whatever a derived hull adds would be
	// lost, which is why Cut() and AddHull() break the journal for one.
	TVNO_Hull locHull(const Change& aChange)
	{
		TVNO_Hull hull;
		for (const QC_Vector2f& point : aChange.myPoints)
			hull.AddPoint(point);
		return hull;
	}

	QC_Vector3f locPoint(const Change& aChange, s32 anIndex)
	{
		return QC_Vector3f(aChange.myValues[3 * anIndex], aChange.myValues[3 * anIndex + 1], aChange.myValues[3 * anIndex + 2]);
	}
}

// True when the copy already holds this change from an earlier match: the caller then returns
// aResult and must not do the work again. Say the journal holds cuts A, B and C, and the match
// makes A, B and D. A and B are just counted; D differs, so the meshes are made again with A and
// B, and the caller carries out D itself.
bool TVNO_NavMeshManager::PrivRepeated(const Change& aChange, bool& aResult)
{
	if (!myJournal)
		return false;
	Journal::Track& track = myJournal->TrackOf(aChange);
	if (!track.myAheadFlag)
		return false;
	// This reference must not be used after PrivSettle(), which shortens the list it points into.
	const Change& next = track.myChanges[track.myRepeated];
	// A change that failed logged why: made again, it logs it again.
	if (next.myResult && next == aChange)
	{
		aResult = next.myResult;
		++track.myRepeated;
		// Once the last held change is repeated, the copy matches the match again and later
		// changes are made and recorded as usual.
		track.myAheadFlag = track.myRepeated < track.myChanges.size();
		return true;
	}
	PrivSettle(!aChange.IsGround());
	return false;
}

// Called after PrivRepeated() has returned false, so the track has nothing ahead and the new
// change belongs at its end. A broken journal takes no more entries, as the copy will not be used
// again.
void TVNO_NavMeshManager::PrivRecord(Change&& aChange, bool aResult)
{
	if (!myJournal || myJournal->myBrokenFlag)
		return;
	aChange.myResult = aResult;
	Journal::Track& track = myJournal->TrackOf(aChange);
	track.myChanges.push_back(std::move(aChange));
	track.myRepeated = track.myChanges.size();
}

// Throws away the changes this match has not made. They cannot be undone one by one, so the part
// is restored from the template and the repeated changes are made again. It costs nothing when the
// copy is not ahead, so readers can call it each time.
void TVNO_NavMeshManager::PrivSettle(bool aMeshesFlag) const
{
	if (!myJournal)
		return;
	Journal::Track& track = aMeshesFlag ? myJournal->myMeshes : myJournal->myGround;
	if (!track.myAheadFlag)
		return;
	// Cleared before the work starts, so that a nested call for the same track returns at once.
	track.myAheadFlag = false;
	track.myChanges.resize(track.myRepeated);
	// The manager is never made const; what the match sees stays as it was.
	TVNO_NavMeshManager& self = const_cast<TVNO_NavMeshManager&>(*this);
	// Without its template, or when restoring fails, the manager goes on with the state it has,
	// but is marked so that it cannot serve another match.
	if (!myJournal->myTemplate || !myJournal->myTemplate->PrivRestore(self, aMeshesFlag))
	{
		QC_ERROR("TVNO_NavMeshManager: the copy of the template could not be made again; the meshes keep changes the match did not make");
		myJournal->myBrokenFlag = true;
		return;
	}
	// Made in their first order, since a cut or an added hull works on the cells that the earlier
	// ones left.
	for (const Change& change : track.myChanges)
		self.PrivApply(change);
}

// Carries out a held change from its stored arguments. The results are dropped, because the match
// got them when it made the change. A new kind needs a case here, or settling would silently leave
// it out.
void TVNO_NavMeshManager::PrivApply(const Change& aChange)
{
	switch (aChange.myKind)
	{
	case Change::CUT: (void)PrivCut(locHull(aChange), aChange.myLayer); break;
	case Change::ADD_HULL: (void)PrivAddHull(locHull(aChange), aChange.myLayer); break;
	// The radius sits at index 3, right behind the three values of point 0; BURN uses the same
	// place.
	case Change::DEACTIVATE: PrivDeactivate(aChange.myLayer, aChange.myValues[3], locPoint(aChange, 0)); break;
	case Change::REACTIVATE: PrivReactivate(); break;
	case Change::CLEAR_GROUND:
		PrivClearGroundQuad(locPoint(aChange, 0), locPoint(aChange, 1), locPoint(aChange, 2), locPoint(aChange, 3));
		break;
	case Change::BURN: PrivBurnArea(locPoint(aChange, 0), aChange.myValues[3]); break;
	}
}

// The grid stays the manager's, and the pointer gives a view that later changes to the ground
// alter.
const u8* TVNO_NavMeshManager::GetGroundGrid() const
{
	PrivSettle(false);
	return myGround;
}

bool TVNO_NavMeshManager::Cut(const TVNO_Hull& aHull, s32 aLayer)
{
	if (!PrivHasLayer(aLayer, "Cut"))
		return false;
	// Such a hull cannot be rebuilt from its corners, so it cannot be compared or replayed.
	// Leftover changes are dropped first, while the journal can still do that, and only then is it
	// marked broken; the cut itself still goes ahead.
	if (myJournal && typeid(aHull) != typeid(TVNO_Hull))
	{
		PrivSettle(true);
		myJournal->myBrokenFlag = true;
	}
	Change change = locHullChange(Change::CUT, aLayer, aHull);
	// The change is described before the meshes are touched, then looked up, made and recorded.
	// The methods below keep this order.
	bool result = false;
	if (PrivRepeated(change, result))
		return result;
	result = PrivCut(aHull, aLayer);
	PrivRecord(std::move(change), result);
	return result;
}

bool TVNO_NavMeshManager::AddHull(const TVNO_Hull& aHull, s32 aLayer)
{
	if (!PrivHasLayer(aLayer, "AddHull"))
		return false;
	if (myJournal && typeid(aHull) != typeid(TVNO_Hull))
	{
		PrivSettle(true);
		myJournal->myBrokenFlag = true;
	}
	Change change = locHullChange(Change::ADD_HULL, aLayer, aHull);
	bool result = false;
	if (PrivRepeated(change, result))
		return result;
	result = PrivAddHull(aHull, aLayer);
	PrivRecord(std::move(change), result);
	return result;
}

void TVNO_NavMeshManager::DeactivatePolygonsInRadius(s32 aLayer, float aRadius, const QC_Vector3f& aPoint)
{
	if (!PrivHasLayer(aLayer, "DeactivatePolygonsInRadius"))
		return;
	Change change = locChange(Change::DEACTIVATE, aLayer, {aPoint});
	// Part of the comparison: the same point with another radius is a different change.
	change.myValues[3] = aRadius;
	bool result = true;
	if (PrivRepeated(change, result))
		return;
	PrivDeactivate(aLayer, aRadius, aPoint);
	PrivRecord(std::move(change), true);
}

void TVNO_NavMeshManager::ReactivatePolygons()
{
	Change change = locChange(Change::REACTIVATE, 0);
	bool result = true;
	if (PrivRepeated(change, result))
		return;
	PrivReactivate();
	PrivRecord(std::move(change), true);
}

void TVNO_NavMeshManager::ClearGroundQuad(const QC_Vector3f& aQ0, const QC_Vector3f& aQ1, const QC_Vector3f& aQ2, const QC_Vector3f& aQ3)
{
	// The four corners use up all twelve values, so this kind has no room for another argument.
	Change change = locChange(Change::CLEAR_GROUND, 0, {aQ0, aQ1, aQ2, aQ3});
	bool result = true;
	if (PrivRepeated(change, result))
		return;
	PrivClearGroundQuad(aQ0, aQ1, aQ2, aQ3);
	PrivRecord(std::move(change), true);
}

void TVNO_NavMeshManager::BurnArea(const QC_Vector3f& aPosition, float aRadius)
{
	Change change = locChange(Change::BURN, 0, {aPosition});
	change.myValues[3] = aRadius;
	bool result = true;
	// A repeated burn leaves the grid alone, as it already shows this fire.
	if (PrivRepeated(change, result))
		return;
	PrivBurnArea(aPosition, aRadius);
	PrivRecord(std::move(change), true);
}
