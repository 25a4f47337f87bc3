// TVNO_NavMeshManager: the navigation mesh of the running map, shared by the
// simulation and the client. For every path level of the map it holds two
// meshes of convex cells with their edges: the free mesh (ground a unit of
// that level may stand on) and the blocking mesh (obstacles). Beside them it
// keeps a 512 x 512 ground grid that marks forest (bit 7), burnt forest (127)
// and cleared ground (126), read from the map's forest image.
//
// Files of a map folder "maps/<name>/" (the name is the folder's last part):
//   "%s%s_path%i.p3f"  free mesh of level i (1, 2, ... while the file exists)
//   "%s%s_path%i.p3b"  blocking mesh of level i (may be missing: empty)
//   "%sforestmap.tga"  forest image: 512 x 512 pixels of one byte each
// Mesh file layout: TVNO_MeshFile.h. Levels are numbered from 1 in the file
// names and from 0 as the layer of every operation (0 "LAND_WOOD_PATH",
// 1 "LAND_PATH", 2 "LAND_WATER_PATH"). Every operation given a layer checks
// that it exists: a missing layer logs an error and gives the "nothing there"
// answer (no path, position free, segment clear, false).
//
// One manager at a time on a thread, a match's own while it runs (Create /
// Destroy / GetInstance, ExchangeCurrent). Nothing is locked:
// one thread at a time uses it, and nothing else runs while the meshes or the
// grid change. World coordinates are x and z; a ground cell is 3 world units
// square.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class TVNAI_Path;
class TVNO_Edge_Container;
class TVNO_EdgeTriangle;
class TVNO_Hull;
class TVNO_Triangle_Container;

class TVNO_NavMeshManager
{
public:
	static constexpr s32 ourGridSide = 512;
	static constexpr s32 ourHeightGridSide = 513;
	static constexpr s32 ourMaxOutlineEdges = 1024;
	static constexpr u8 ourBurntValue = 127;
	static constexpr u8 ourClearedValue = 126;

	// Makes the manager current (destroying any previous one) and loads the
	// map folder (with its trailing separator). Null, and no current manager,
	// when a path file is refused.
	[[nodiscard]] static TVNO_NavMeshManager* Create(const char* aMapFolder);
	static void Destroy();
	static TVNO_NavMeshManager* GetInstance() { return ourInstance; }
	// Makes anInstance the calling thread's current manager and answers the
	// one current before; nothing is made or deleted. A match installs its
	// own while it runs (each thread starts with none).
	static TVNO_NavMeshManager* ExchangeCurrent(TVNO_NavMeshManager* anInstance);

	// Loads the levels and the forest image. False when a path file is
	// refused (one error line names it); missing files are not errors.
	[[nodiscard]] bool Load(const char* aMapFolder);

	// What the map tells the manager: the playable rectangle in cells
	// (bounds included; the whole grid until set), the height grid of
	// ourHeightGridSide x ourHeightGridSide heights in 1/512 world units (not
	// owned; none: flat ground at 0) and the forest's height for line of
	// sight. Load takes the rectangle and the heights of the current map
	// when there is one.
	void SetPlayableCells(s32 aMinX, s32 aMinZ, s32 aMaxX, s32 aMaxZ);
	void SetHeightGrid(const u16* aHeights) { myHeights = aHeights; }
	void SetTreeLOSHeight(float aHeight) { myTreeLOSHeight = aHeight; }
	float GetTreeLOSHeight() const { return myTreeLOSHeight; }

	s32 GetLayerCount() const { return myFreeMeshes.Count(); }
	// The map has the layer (no error line when it has not).
	bool HasLayer(s32 aLayer) const { return aLayer >= 0 && aLayer < GetLayerCount(); }
	TVNO_Triangle_Container* GetFreeMesh(s32 aLayer) const;
	TVNO_Triangle_Container* GetBlockingMesh(s32 aLayer) const;
	TVNO_Edge_Container* GetFreeEdges(s32 aLayer) const;
	TVNO_Edge_Container* GetBlockingEdges(s32 aLayer) const;

	// No active blocking cell of the layer contains (x, z).
	bool IsPositionFree(const QC_Vector3f& aPosition, s32 aLayer) const;
	// The segment between the points (x, z) crosses a blocking edge of the layer.
	bool CrossesBlockingEdge(const QC_Vector3f& aA, const QC_Vector3f& aB, s32 aLayer) const;
	bool IsSegmentClear(const QC_Vector3f& aA, const QC_Vector3f& aB, s32 aLayer) const { return !CrossesBlockingEdge(aA, aB, aLayer); }
	// A new path (owned by the caller) from start to goal, or null: start
	// outside the playable rectangle, goal or start in no cell, or no
	// complete way.
	[[nodiscard]] TVNAI_Path* FindPath(const QC_Vector3f& aStart, const QC_Vector3f& aGoal, s32 aLayer) const;

	void DeactivatePolygonsInRadius(s32 aLayer, float aRadius, const QC_Vector3f& aPoint);
	void ReactivatePolygons();

	// Ground grid queries.
	bool IsForest(const QC_Vector3f& aPosition) const;
	u8 GetGroundCell(s32 anI, s32 aJ) const;
	// 3 * min(j, k) of the nearest forest cell at a diagonal offset (up to 4
	// cells), 0 in forest or outside the grid, else the largest s32.
	s32 GetForestDistance(const QC_Vector3f& aPosition) const;
	// False when the sight line, after passing open ground, runs through
	// forest below the tree tops and reaches open ground again.
	bool IsLineOfSightClear(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const;
	// Sets the cells of the quadrilateral (corners in order around it) to 126.
	void ClearGroundQuad(const QC_Vector3f& aQ0, const QC_Vector3f& aQ1, const QC_Vector3f& aQ2, const QC_Vector3f& aQ3);

	// Makes the hull's area an obstacle of the layer.
	bool Cut(const TVNO_Hull& aHull, s32 aLayer);
	// Makes the hull's area one free cell of the layer. False (with an error
	// line) for a missing layer, for more than ourMaxOutlineEdges outline
	// edges and for an outline that one cell cannot hold.
	bool AddHull(const TVNO_Hull& aHull, s32 aLayer);
	// Burns the forest around the position and opens a cleared patch of at
	// least 3 x 3 cells on layers 1 and 2.
	void BurnArea(const QC_Vector3f& aPosition, float aRadius);

	// The ground grid, row by row in z (for tools and tests). The address
	// stays for the manager's life; the cells change with the ground changes.
	const u8* GetGroundGrid() const;

	// A change and the record of them a template's copy keeps
	// (TVNO_NavMeshJournal.h, for the manager and the template only).
	struct Change;
	struct Journal;

private:
	TVNO_NavMeshManager();
	~TVNO_NavMeshManager();
	TVNO_NavMeshManager(const TVNO_NavMeshManager&) = delete;
	TVNO_NavMeshManager& operator=(const TVNO_NavMeshManager&) = delete;

	// Keeps a loaded manager of its own (never current) and makes copies of it.
	friend class TVNO_NavMeshTemplate;

	bool PrivHasLayer(s32 aLayer, const char* anOperation) const;
	// Empty meshes of one more level.
	void PrivAddLevel();
	// The playable rectangle and heights of the current map, when there is one.
	void PrivTakeMap();
	bool PrivLoadLevel(const char* aFolder, const char* aName, s32 aLevel);
	void PrivLoadForest(const char* aFolder);
	// The cells of a fan over the hull in aMesh (edges in aEdges), each cut
	// into aCutMesh; returned in aFan.
	void PrivFanAndCut(const TVNO_Hull& aHull, TVNO_Edge_Container* aEdges, TVNO_Triangle_Container* aMesh, TVNO_Triangle_Container* aCutMesh,
		QC_GrowingArray<TVNO_EdgeTriangle*>& aFan);
	// Deletes the cells of aMesh's cut list whose centre lies in the hull.
	void PrivDeleteCutInside(const TVNO_Hull& aHull, TVNO_Triangle_Container* aMesh);
	// Clears one side of the hull for AddHull: fan in one mesh, cut the other,
	// then take the fan out again.
	void PrivClearInside(const TVNO_Hull& aHull, TVNO_Edge_Container* aFanEdges, TVNO_Triangle_Container* aFanMesh, TVNO_Triangle_Container* aCutMesh,
		TVNO_Edge_Container* aCutEdges);
	bool PrivCollectOutline(const TVNO_Hull& anOutline, s32 aLayer, QC_GrowingArray<class TVNO_Edge*>& anEdges);
	bool PrivCollectSide(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, s32 aLayer, QC_GrowingArray<class TVNO_Edge*>& anEdges);
	void PrivFillTriangle(QC_Vector2f aA, QC_Vector2f aB, QC_Vector2f aC);
	void PrivFillRow(s32 aRow, float aFrom, float aTo);
	u8& PrivCell(s32 anI, s32 aJ) { return myGround[aJ * ourGridSide + anI]; }
	u8 PrivCell(s32 anI, s32 aJ) const { return myGround[aJ * ourGridSide + anI]; }
	s32 PrivGroundHeight(s32 anI, s32 aJ) const;

	// A template's copy keeps the changes made to it since the copy, in order
	// (TVNO_NavMeshTemplate.cpp): the meshes' and the ground grid's apart,
	// as neither reads the other. Taken back after its match and made current
	// again, it holds them all while the next match has made none, and answers
	// that match's changes that repeat them without working them again; the
	// first other change, or the first question to what a change not yet
	// repeated would alter, settles it: the template's copy with the changes
	// repeated so far. So each match sees what a new copy would give it.
	// True, with the result given then, when aChange repeats the next change
	// held; otherwise the part it changes is settled first.
	bool PrivRepeated(const Change& aChange, bool& aResult);
	void PrivRecord(Change&& aChange, bool aResult);
	// Settles the meshes (aMeshesFlag) or the ground grid when changes held
	// are not repeated yet. Const as what the match sees does not change.
	void PrivSettle(bool aMeshesFlag) const;
	void PrivApply(const Change& aChange);
	bool PrivCut(const TVNO_Hull& aHull, s32 aLayer);
	bool PrivAddHull(const TVNO_Hull& aHull, s32 aLayer);
	void PrivDeactivate(s32 aLayer, float aRadius, const QC_Vector3f& aPoint);
	void PrivReactivate();
	void PrivClearGroundQuad(const QC_Vector3f& aQ0, const QC_Vector3f& aQ1, const QC_Vector3f& aQ2, const QC_Vector3f& aQ3);
	void PrivBurnArea(const QC_Vector3f& aPosition, float aRadius);

	// The calling thread's (a match's while it runs).
	static inline thread_local TVNO_NavMeshManager* ourInstance = nullptr;

	u8* myGround;
	QC_GrowingArray<TVNO_Triangle_Container*> myFreeMeshes;
	QC_GrowingArray<TVNO_Triangle_Container*> myBlockingMeshes;
	QC_GrowingArray<TVNO_Edge_Container*> myBlockingEdges;
	QC_GrowingArray<TVNO_Edge_Container*> myFreeEdges;
	float myTreeLOSHeight;
	s32 myPlayableCells[4];
	const u16* myHeights;
	// A template's copy's changes (null for any other manager).
	Journal* myJournal = nullptr;
};
