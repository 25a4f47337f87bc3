// TV3D_LargeObjectSplitter: cuts a map-wide model (a road network) into an
// 8 x 8 grid of cell models plus one model of whatever lies outside the grid,
// each with its vertices relative to its own centre, so that the world can
// cull and draw it cell by cell (PL3D_World::CreateRoad).
//
// The splitter object holds the work buffers of one split; Split empties
// them as it goes, so one object serves any number of splits. Triangles are
// assigned whole to the first cell, row by row (z outer, x inner), of which
// one vertex lies in the box (the cell's square, y from -150 to 150, planes
// inclusive); what no cell takes makes the remainder model. The vertices of
// a cell are welded against the 128 newest ones (equal positions, normals
// within a dot of 0.975, colours within 1 a byte, texture coordinates
// within 0.001).
//
// A cell model holds at most 65536 vertices (16-bit indices): a cell whose
// welded vertices would pass that goes on in further models of the same
// cell, named with the part's number. A source triangle naming a vertex past
// the mesh's vertices is left out (logged). A model whose name is taken, or
// whose mesh finds no free name or cannot be prepared, is null in the
// output, its centre and cell still given (logged). Sources the work vertex
// cannot carry (no position, more than two texture sets or sets of other
// than two components, triangle strips) are refused. Main thread.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QR_MainObject;
class QR_Mesh;
class QR_TemplateObject;

// One vertex of the cell being built: every component a source may have
// that the cell models carry.
struct TV3D_SplitterVertex
{
	f32 myPosition[3] = {};
	f32 myNormal[3] = {};
	u32 myColor = 0;
	u32 myColor2 = 0;
	f32 myUV0[2] = {};
	f32 myUV1[2] = {};
	u32 myExtra = 0;
};

// One cell model made by Split.
struct TV3D_SplitterCell
{
	QR_TemplateObject* myModel = nullptr; // one reference, the caller's; null when it could not be made
	f32 myCentre[3] = {}; // where the model stands: its vertices are relative to it
	s32 myCell[2] = {-1, -1}; // x and z index, {-1, -1} for the remainder
};

class TV3D_LargeObjectSplitter
{
public:
	enum : s32
	{
		GRID = 8, // cells a side
		LOOK_BACK = 128, // welded vertices a new one is compared with
		MAX_CELL_VERTICES = 65536,
		MAX_MESH_SUFFIX = 1000,
	};
	static constexpr f32 HALF_HEIGHT = 150.0f;

	TV3D_LargeObjectSplitter();
	~TV3D_LargeObjectSplitter();
	TV3D_LargeObjectSplitter(const TV3D_LargeObjectSplitter&) = delete;
	TV3D_LargeObjectSplitter& operator=(const TV3D_LargeObjectSplitter&) = delete;

	// Splits the first mesh of anInstance's template, placed by its matrix,
	// over a square of aTotalSize world units from (anOriginX, anOriginZ).
	// aCellsOut is emptied first, then gets one entry per cell model in cell
	// order, the remainder last. False (logged, aCellsOut empty) when the
	// instance has no mesh, its vertex data are gone or its format cannot be
	// carried.
	[[nodiscard]] bool Split(QR_MainObject& anInstance, std::vector<TV3D_SplitterCell>& aCellsOut, f32 aTotalSize,
		f32 anOriginX, f32 anOriginZ);

private:
	// A source vertex read into a work vertex, its position placed.
	void PrivReadVertex(u32 anIndex, TV3D_SplitterVertex& aVertexOut) const;
	// The weld step of one vertex of the cell being built.
	void PrivWeld(const TV3D_SplitterVertex& aVertex);
	bool PrivMatches(const TV3D_SplitterVertex& aWelded, const TV3D_SplitterVertex& aVertex) const;
	// Takes triangle aTriangle into the cell being built; a full cell is
	// closed first (its model appended as part aPart, which then counts on).
	void PrivTake(u32 aTriangle, s32 aCellX, s32 aCellZ, const f32 aCentre[3], s32& aPart,
		std::vector<TV3D_SplitterCell>& aCellsOut);
	// Closes the cell being built: its model (part aPart) appended with its
	// centre, the buffers emptied. Nothing for an empty cell.
	void PrivCloseCell(s32 aCellX, s32 aCellZ, const f32 aCentre[3], bool aGridFlag, s32 aPart,
		std::vector<TV3D_SplitterCell>& aCellsOut);
	// The cell model of the welded vertices and the cell indices around
	// aCentre; null (logged) when it cannot be made.
	QR_TemplateObject* PrivBuildModel(s32 aCellX, s32 aCellZ, s32 aPart, const f32 aCentre[3]);
	QR_Mesh* PrivCreateMesh(const std::string& aBaseName);

	// The split in progress.
	const QR_TemplateObject* mySourceTemplate = nullptr;
	s32 mySourceBone = -1;
	const QR_Mesh* mySourceMesh = nullptr;
	const u8* mySourceVertices = nullptr;
	u32 mySourceFormat = 0;
	u32 mySourceStride = 0;
	s32 myOffsets[6] = {}; // normal, colour, second colour, texture sets 0 and 1, extra value (-1 absent)
	u32 myCellFormat = 0;

	// Work buffers.
	std::vector<f32> myPlacedPositions; // every source vertex placed by the instance's matrix
	std::vector<TV3D_SplitterVertex> myWelded;
	std::vector<u16> myCellIndices;
	std::vector<u8> myTakenFlags; // one a source triangle
};
