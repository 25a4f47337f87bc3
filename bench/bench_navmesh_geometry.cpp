// Navigation mesh geometry: cuts of a mesh of a few thousand cells by
// unbounded lines, and point-in-cell look-ups through the cell quad tree.
#include "QC_Random.h"
#include "TVNO_NavMeshTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace TVNO_NavMeshTest;

namespace
{
	const float locLow = 100.0f;
	const float locHigh = 1100.0f;
	// About 3,000 cells.
	const s32 locBaseLines = 90;

	QC_Vector2f RandomPoint()
	{
		return QC_Vector2f(locLow + (locHigh - locLow) * QC_Random::GetFloat(), locLow + (locHigh - locLow) * QC_Random::GetFloat());
	}

	void CutRandomLine(Mesh& aMesh)
	{
		const QC_Vector2f p = RandomPoint();
		QC_Vector2f q = RandomPoint();
		while ((q - p).Length2() < 1.0f)
			q = RandomPoint();
		aMesh.CutByLine(p, q);
	}

	std::unique_ptr<Mesh> MakeMesh(u32 aSeed)
	{
		QC_Random::Seed(aSeed);
		std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
		mesh->AddSquare(locLow, locHigh);
		for (s32 i = 0; i < locBaseLines; ++i)
			CutRandomLine(*mesh);
		return mesh;
	}
}

// One cut of the whole mesh by a random line; the mesh is rebuilt (untimed)
// every 10 cuts so that it stays at a few thousand cells.
static void BM_NavMeshCutByLine(benchmark::State& aState)
{
	u32 seed = 1;
	std::unique_ptr<Mesh> mesh = MakeMesh(seed);
	s32 cuts = 0;
	s64 cells = 0;
	for (auto _ : aState)
	{
		if (cuts == 10)
		{
			aState.PauseTiming();
			mesh.reset();
			mesh = MakeMesh(++seed);
			cuts = 0;
			aState.ResumeTiming();
		}
		cells += mesh->myCells.myPolygons.Count();
		CutRandomLine(*mesh);
		++cuts;
	}
	aState.SetItemsProcessed(aState.iterations());
	aState.counters["cells"] = benchmark::Counter(double(cells) / double(aState.iterations()));
}
BENCHMARK(BM_NavMeshCutByLine)->Unit(benchmark::kMicrosecond);

// The active cell holding a random point of the square.
static void BM_NavMeshFindPolygonAt(benchmark::State& aState)
{
	std::unique_ptr<Mesh> mesh = MakeMesh(7);
	std::vector<QC_Vector2f> points;
	for (s32 i = 0; i < 4096; ++i)
		points.push_back(RandomPoint());
	size_t next = 0;
	s64 found = 0;
	for (auto _ : aState)
	{
		found += mesh->myCells.FindPolygonAt(points[next]) ? 1 : 0;
		next = (next + 1) & 4095;
	}
	aState.SetItemsProcessed(aState.iterations());
	aState.counters["cells"] = double(mesh->myCells.myPolygons.Count());
	aState.counters["found"] = benchmark::Counter(double(found) / double(aState.iterations()));
}
BENCHMARK(BM_NavMeshFindPolygonAt);
