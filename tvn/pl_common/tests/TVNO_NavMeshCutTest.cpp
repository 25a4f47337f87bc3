// Cuts of a square navigation mesh by seeded random lines: the cells stay
// convex, closed and consistently linked, and an independent computation
// with shapely (tools/fixtures/navmesh_reference.py) finds that they tile
// the square as the lines' arrangement does. The pools give everything back.
#include "QC_Random.h"
#include "TVNO_NavMeshTestSupport.h"
#include "TVNO_QuadTree.h"

#include "PythonReference.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

using namespace TVNO_NavMeshTest;

namespace
{
	const float locLow = 100.0f;
	const float locHigh = 1100.0f;

	QC_Vector2f RandomPoint()
	{
		// The two draws are separate statements because C++ leaves the evaluation order of
		// constructor arguments open. This way a seed gives the same points with each compiler.
		const float x = locLow + (locHigh - locLow) * QC_Random::GetFloat();
		const float z = locLow + (locHigh - locLow) * QC_Random::GetFloat();
		return QC_Vector2f(x, z);
	}

	// The turn at every corner has one sign; collinear corners (pieces of one
	// edge) may turn by rounding only.
	bool IsConvex(const std::vector<QC_Vector2f>& aCorners)
	{
		const size_t n = aCorners.size();
		double area = 0.0;
		for (size_t i = 0; i < n; ++i)
		{
			const QC_Vector2f& a = aCorners[i];
			const QC_Vector2f& b = aCorners[(i + 1) % n];
			// The sum is twice the signed area, whose sign tells which way round the corners run.
			// Turns are then compared with that sign, so both directions are accepted.
			area += double(a.x) * b.y - double(b.x) * a.y;
		}
		const double sign = area >= 0.0 ? 1.0 : -1.0;
		for (size_t i = 0; i < n; ++i)
		{
			const QC_Vector2f& a = aCorners[i];
			const QC_Vector2f& b = aCorners[(i + 1) % n];
			const QC_Vector2f& c = aCorners[(i + 2) % n];
			const double turn = (double(b.x) - a.x) * (double(c.y) - b.y) - (double(b.y) - a.y) * (double(c.x) - b.x);
			const double scale = std::hypot(double(b.x) - a.x, double(b.y) - a.y) * std::hypot(double(c.x) - b.x, double(c.y) - b.y);
			// The turn is a cross product, the two side lengths times the sine of the angle, so
			// the tolerance grows with the lengths. For two sides of 100 the scale is 10000 and a
			// wrong turn of up to about 1 passes. The fixed part covers sides of almost no length.
			if (turn * sign < -1e-4 * scale - 1e-6)
				return false;
		}
		return true;
	}

	// Checks every cell and edge of the mesh; the faults as text.
	std::string MeshFaults(Mesh& aMesh)
	{
		std::ostringstream faults;
		TVNO_Triangle_Container::CellList& cells = aMesh.myCells.myPolygons;
		for (s32 i = 0; i < cells.Count(); ++i)
		{
			TVNO_EdgeTriangle* cell = cells.GetData()[i];
			const std::vector<QC_Vector2f> corners = Mesh::Corners(cell);
			if (cell->GetEdgeCount() < 3 || !cell->IsClosed())
				faults << "cell " << i << " of " << cell->GetEdgeCount() << " edges is not closed\n";
			if (!cell->Validate())
				faults << "cell " << i << " fails Validate\n";
			if (!IsConvex(corners))
				faults << "cell " << i << " is not convex\n";
			for (s32 e = 0; e < cell->GetEdgeCount(); ++e)
			{
				const TVNO_Edge* edge = cell->GetEdge(e);
				// The modulo pairs the last edge with the first, so the ring is checked all the
				// way round.
				const TVNO_Edge* next = cell->GetEdge((e + 1) % cell->GetEdgeCount());
				if (!edge->Touches(next))
					faults << "cell " << i << ": edges " << e << " and the next do not meet\n";
			}
		}
		TVNO_Edge_Container::EdgeList& edges = aMesh.myEdges.myAllEdges;
		for (s32 i = 0; i < edges.Count(); ++i)
		{
			const TVNO_Edge* edge = edges.GetData()[i];
			if (!edge->IsConsistent())
				faults << "edge " << i << " is not consistent\n";
			if (edge->LinkCount() == 0)
				faults << "edge " << i << " names no cell\n";
			// The comparison with the border is exact: 100 and 1100 have exact float values, and
			// cutting a border edge must not move its pieces off the line.
			const bool onBorderFlag = (edge->myPoint0.x == edge->myPoint1.x && (edge->myPoint0.x == locLow || edge->myPoint0.x == locHigh)) ||
				(edge->myPoint0.y == edge->myPoint1.y && (edge->myPoint0.y == locLow || edge->myPoint0.y == locHigh));
			// One cell is right only on the border. Inside, it means that a neighbour was lost or
			// never linked.
			if (edge->LinkCount() == 1 && !onBorderFlag)
				faults << "edge " << i << " inside the square has one cell\n";
		}
		return faults.str();
	}

	void WriteCase(std::ostream& aOut, Mesh& aMesh, const std::vector<std::pair<QC_Vector2f, QC_Vector2f>>& aLines, s32 aQueryCount)
	{
		char text[128];
		// Nine significant digits are enough to give back the same float, so the script works on
		// the mesh's own values.
		std::snprintf(text, sizeof(text), "square %.9g %.9g %.9g %.9g\n", locLow, locLow, locHigh, locHigh);
		aOut << text;
		for (const auto& line : aLines)
		{
			std::snprintf(text, sizeof(text), "line %.9g %.9g %.9g %.9g\n", line.first.x, line.first.y, line.second.x, line.second.y);
			aOut << text;
		}
		TVNO_Triangle_Container::CellList& cells = aMesh.myCells.myPolygons;
		for (s32 i = 0; i < cells.Count(); ++i)
		{
			const std::vector<QC_Vector2f> corners = Mesh::Corners(cells.GetData()[i]);
			aOut << "cell " << corners.size();
			for (const QC_Vector2f& corner : corners)
			{
				std::snprintf(text, sizeof(text), " %.9g %.9g", corner.x, corner.y);
				aOut << text;
			}
			aOut << "\n";
		}
		for (s32 q = 0; q < aQueryCount; ++q)
		{
			const QC_Vector2f point = RandomPoint();
			TVNO_EdgeTriangle* found = aMesh.myCells.FindPolygonAt(point);
			// -1 stands for a point where no cell was found. Otherwise the index is the cell's
			// place among the cell lines written above, so both loops must run over the list in
			// the same order.
			s32 index = -1;
			for (s32 i = 0; i < cells.Count() && found; ++i)
			{
				if (cells.GetData()[i] == found)
					index = i;
			}
			std::snprintf(text, sizeof(text), "query %.9g %.9g %d\n", point.x, point.y, index);
			aOut << text;
		}
	}
}

TEST(TVNO_NavMeshCut, RandomLinesCutASquareIntoConvexCellsThatTileIt)
{
	const s32 edgesBefore = EdgesInUse();
	const s32 cellsBefore = CellsInUse();
	const u32 seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
	const s32 linesPerMesh = 40;
	TestTempFolder folder;
	std::vector<std::string> paths;
	for (u32 seed : seeds)
	{
		SCOPED_TRACE("seed " + std::to_string(seed));
		// Seeding for each mesh makes a failing seed repeatable on its own. The query points
		// continue the same sequence after the lines.
		QC_Random::Seed(seed);
		std::vector<std::pair<QC_Vector2f, QC_Vector2f>> lines;
		const std::string path = folder.File(("cuts" + std::to_string(seed) + ".txt").c_str());
		paths.push_back(path);
		{
			// The inner block destroys the mesh before the pool counts are compared with those
			// taken at the start.
			Mesh mesh;
			mesh.AddSquare(locLow, locHigh);
			while (s32(lines.size()) < linesPerMesh)
			{
				const QC_Vector2f p = RandomPoint();
				const QC_Vector2f q = RandomPoint();
				// Points less than 1 apart are drawn again, as they give a poor direction for a
				// line. The loop counts kept lines, so each mesh still gets 40.
				if ((q - p).Length2() < 1.0f)
					continue;
				lines.emplace_back(p, q);
				mesh.CutByLine(p, q);
			}
			const std::string faults = MeshFaults(mesh);
			EXPECT_EQ(faults, "");
			std::ostringstream text;
			WriteCase(text, mesh, lines, 200);
			TestTempFolder::Write(path, text.str());
		}
		EXPECT_EQ(EdgesInUse(), edgesBefore);
		EXPECT_EQ(CellsInUse(), cellsBefore);
	}
	// The script runs once for all the files, which is why the folder lives outside the loop.
	const PythonResult check = RunPythonReference("navmesh_reference.py", paths);
	EXPECT_EQ(check.myExitCode, 0) << check.myOutput;
}

TEST(TVNO_NavMeshCut, LinesThroughCornersAndEarlierCrossingsCutExactlyThere)
{
	// Diagonals and midlines meet in the centre; the diamond runs through the
	// midlines' ends on the border; the last lines pass through crossings of
	// the earlier ones.
	const float cuts[][4] = {{100, 100, 1100, 1100}, {100, 1100, 1100, 100}, {600, 0, 600, 10}, {0, 600, 10, 600}, {100, 600, 600, 100}, {600, 100, 1100, 600},
		{1100, 600, 600, 1100}, {600, 1100, 100, 600}, {350, 0, 350, 10}, {850, 0, 850, 10}, {0, 350, 10, 350}, {0, 850, 10, 850}, {100, 350, 1100, 850}};
	const s32 edgesBefore = EdgesInUse();
	TestTempFolder folder;
	const std::string path = folder.File("corners.txt");
	{
		Mesh mesh;
		mesh.AddSquare(locLow, locHigh);
		std::vector<std::pair<QC_Vector2f, QC_Vector2f>> lines;
		for (const auto& cut : cuts)
		{
			lines.emplace_back(QC_Vector2f(cut[0], cut[1]), QC_Vector2f(cut[2], cut[3]));
			// The two points only give the line's direction and place. The midline from (600, 0)
			// to (600, 10) lies outside the square and still has to cut it from side to side. The
			// last line reaches height 350 + 500 * 0.5 = 600 at x = 600, which is the centre,
			// where earlier cuts already meet.
			mesh.CutByLine(lines.back().first, lines.back().second);
		}
		EXPECT_EQ(MeshFaults(mesh), "");
		// The cuts are fixed, so the seed only decides the 100 query points.
		QC_Random::Seed(11);
		std::ostringstream text;
		WriteCase(text, mesh, lines, 100);
		TestTempFolder::Write(path, text.str());
	}
	// The mesh is gone by now, so edges split at existing corners must all have returned to the
	// pool.
	EXPECT_EQ(EdgesInUse(), edgesBefore);
	const PythonResult check = RunPythonReference("navmesh_reference.py", {path});
	EXPECT_EQ(check.myExitCode, 0) << check.myOutput;
}
