// Radius queries over 10,000 game objects on the simulation's map square
// (-270 to 1806, 128 cells a side): the object grids against a scan of every
// object. Items processed are queries.
#include "QM_NonExclusivePGrid.h"
#include "QM_PointGrid.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
	class BenchObject
	{
	public:
		const QC_Vector3f* GetPosition() const { return &myPosition; }
		bool IsSimpleObject() const { return true; }
		float GetRadius() const { return myRadius; }
		QC_Vector3f GetHalfExtents() const { return QC_Vector3f(myRadius, myRadius, myRadius); }
		bool IsExcludedFromGrid() const { return false; }
		QM_GridCellRange& GetGridCellRange(s32) { return myCellRange; }
		QM_GridCell& GetGridCell() { return myCell; }

		QC_Vector3f myPosition;
		float myRadius = 0.0f;
		QM_GridCellRange myCellRange = {0, 0, -1, -1};
		QM_GridCell myCell = {-1, -1};
	};

	constexpr s32 OBJECT_COUNT = 10000;
	constexpr s32 CENTRE_COUNT = 1024;
	constexpr float MAP_MIN = -270.0f;
	constexpr float MAP_MAX = 1806.0f;

	struct Scene
	{
		Scene()
		{
			std::mt19937 generator(7u);
			std::uniform_real_distribution<float> coordinate(MAP_MIN, MAP_MAX);
			std::uniform_real_distribution<float> radius(0.5f, 8.0f);
			myObjects.resize(OBJECT_COUNT);
			for (BenchObject& object : myObjects)
			{
				object.myPosition.Set(coordinate(generator), 0.0f, coordinate(generator));
				object.myRadius = radius(generator);
			}
			for (s32 i = 0; i < CENTRE_COUNT; ++i)
				myCentres.emplace_back(coordinate(generator), 0.0f, coordinate(generator));
		}

		std::vector<BenchObject> myObjects;
		std::vector<QC_Vector3f> myCentres;
	};

	Scene& GetScene()
	{
		static Scene ourScene;
		return ourScene;
	}

	typedef QC_GrowingArray<BenchObject*> Result;

	// Runs aFind (result, centre, radius) at the scene's centres in turn, with
	// the radius the benchmark's argument, for as long as the benchmark runs.
	template <typename Find>
	void RunCircleQueries(benchmark::State& aState, Find aFind)
	{
		Scene& scene = GetScene();
		const float radius = float(aState.range(0));
		Result result;
		result.Init(256, 256);
		s32 index = 0;
		for (auto _ : aState)
		{
			result.SetSize(0);
			aFind(result, scene.myCentres[index], radius);
			benchmark::DoNotOptimize(result.GetData());
			index = (index + 1) % CENTRE_COUNT;
		}
		aState.SetItemsProcessed(aState.iterations());
	}

	// RunCircleQueries on a grid of the map square holding every object of the
	// scene while it runs; aFind (grid, result, centre, radius) asks the grid.
	template <typename Grid, typename Find>
	void RunGridQueries(benchmark::State& aState, Find aFind)
	{
		Scene& scene = GetScene();
		Grid grid;
		if (!grid.Init(MAP_MIN, MAP_MIN, MAP_MAX, MAP_MAX, 128))
			aState.SkipWithError("grid set-up refused");
		for (BenchObject& object : scene.myObjects)
			grid.Add(&object);
		RunCircleQueries(aState, [&](Result& aResult, const QC_Vector3f& aCentre, float aRadius) { aFind(grid, aResult, aCentre, aRadius); });
		for (BenchObject& object : scene.myObjects)
			grid.Remove(&object);
	}

	void BM_ObjectGridFindInCircle(benchmark::State& aState)
	{
		typedef QM_NonExclusivePGrid<BenchObject*, 0> Grid;
		RunGridQueries<Grid>(aState, [](Grid& aGrid, Result& aResult, const QC_Vector3f& aCentre, float aRadius) {
			aGrid.FindInCircle(aResult, aCentre, aRadius);
		});
	}
	BENCHMARK(BM_ObjectGridFindInCircle)->Arg(25)->Arg(50)->Arg(100);

	void BM_PointGridFindInCircle(benchmark::State& aState)
	{
		typedef QM_PointGrid<BenchObject*> Grid;
		RunGridQueries<Grid>(aState, [](Grid& aGrid, Result& aResult, const QC_Vector3f& aCentre, float aRadius) {
			aGrid.FindInCircle(aResult, aRadius, aCentre);
		});
	}
	BENCHMARK(BM_PointGridFindInCircle)->Arg(25)->Arg(50)->Arg(100);

	// The same answer as the object grid's FindInCircle, by testing every object.
	void BM_BruteForceFindInCircle(benchmark::State& aState)
	{
		Scene& scene = GetScene();
		RunCircleQueries(aState, [&](Result& aResult, const QC_Vector3f& aCentre, float aRadius) {
			const float radius2 = aRadius * aRadius;
			for (BenchObject& object : scene.myObjects)
			{
				const float dx = object.myPosition.x - aCentre.x;
				const float dz = object.myPosition.z - aCentre.z;
				if (dx * dx + dz * dz <= radius2)
					aResult.Add(&object);
			}
		});
	}
	BENCHMARK(BM_BruteForceFindInCircle)->Arg(25)->Arg(50)->Arg(100);
}
