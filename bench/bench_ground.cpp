// Ground-height objects: height and normal queries and segment hits, on one
// object and through the map's object grid with 400 objects placed over a
// 1,536-unit map, as the map asks them; and the camera's lowest height over
// the demo map.
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QC_Vector3.h"
#include "TVNO_GetYObject.h"
#include "TVNO_ObjectGrid.h"

#include "PLCO_DemoHarborMission.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
	const char* const locModels[] = {"deck.lwo", "ramp.lwo", "roof.lwo"};
	const s32 locObjectCount = 400;
	const float locMapSide = 1536.0f;
	const s32 locQueryCount = 4096;

	std::string ModelPath(const char* aName)
	{
		return std::string(TVN_GROUND_FIXTURES) + "/" + aName;
	}

	// The demo data's harbor mission (loaded as the tests load it, from a copy
	// of the demo sources compiled on load) and its map, for as long as the
	// object lives.
	class DemoMission
	{
	public:
		DemoMission() { myLoadedFlag = myHarbor.Load() && PLCO_Map::Create(myHarbor.myMission); }
		~DemoMission()
		{
			if (myLoadedFlag)
				PLCO_Map::Release();
		}
		DemoMission(const DemoMission&) = delete;
		DemoMission& operator=(const DemoMission&) = delete;

		bool IsLoaded() const { return myLoadedFlag; }

	private:
		PLCO_DemoHarborMission myHarbor;
		bool myLoadedFlag = false;
	};

	// The objects, the grid that lists them and a fixed set of query points.
	class Ground
	{
	public:
		Ground()
		{
			(void)myGrid.Init(-1000.0f, -1000.0f, 3000.0f, 3000.0f);
			std::mt19937 random(1234);
			std::uniform_real_distribution<float> place(20.0f, locMapSide - 20.0f);
			std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
			for (s32 i = 0; i < locObjectCount; ++i)
			{
				const QC_Vector3f position(place(random), 10.0f, place(random));
				TVNO_GetYObject* object = TVNO_GetYObject::CreateInstanceFromAngles(turn(random), 0.0f, 0.0f, ModelPath(locModels[i % 3]).c_str(), position);
				if (!object)
					continue;
				myGrid.Add(object);
				myObjects.push_back(object);
			}
			// Half of the points near an object, half anywhere.
			for (s32 i = 0; i < locQueryCount; ++i)
			{
				QC_Vector3f point(place(random), 100.0f, place(random));
				if (i % 2 == 0 && !myObjects.empty())
				{
					const QC_Vector3f& at = myObjects[size_t(i) % myObjects.size()]->GetPosition();
					point.Set(at.x + float(i % 7) - 3.0f, 100.0f, at.z + float(i % 5) - 2.0f);
				}
				myPoints.push_back(point);
			}
			myFound.Init(16, 16);
		}
		~Ground()
		{
			for (TVNO_GetYObject* object : myObjects)
			{
				myGrid.Remove(object);
				TVNO_GetYObject::DeleteInstance(object);
			}
		}

		// The highest ground object under the point, as the map's height query
		// looks for it.
		bool HeightAt(const QC_Vector3f& aPoint, float& aHeight) const
		{
			const TVNO_ObjectGrid::ObjectList* cell = myGrid.GetCellObjects(aPoint.x, aPoint.z);
			bool foundFlag = false;
			for (s32 i = 0; cell && i < cell->Count(); ++i)
			{
				float height;
				if (cell->GetData()[i]->GetY(aPoint, height) && (!foundFlag || height > aHeight))
				{
					aHeight = height;
					foundFlag = true;
				}
			}
			return foundFlag;
		}

		// Any ground object hit by a 40-unit segment falling steeply from the point.
		bool SegmentFrom(const QC_Vector3f& aPoint, QC_Vector3f& aHit)
		{
			const QC_Vector3f start(aPoint.x, 30.0f, aPoint.z);
			const QC_Vector3f end(aPoint.x + 12.0f, -5.0f, aPoint.z + 9.0f);
			myFound.SetSize(0);
			myGrid.CollectAlongSegment(start, end, myFound);
			for (s32 i = 0; i < myFound.Count(); ++i)
			{
				if (myFound.GetData()[i]->IntersectSegment(start, end, aHit))
					return true;
			}
			return false;
		}

		const std::vector<QC_Vector3f>& GetPoints() const { return myPoints; }
		const TVNO_GetYObject& GetObject(size_t anIndex) const { return *myObjects[anIndex]; }

	private:
		TVNO_ObjectGrid myGrid;
		std::vector<TVNO_GetYObject*> myObjects;
		std::vector<QC_Vector3f> myPoints;
		TVNO_ObjectGrid::ObjectList myFound;
	};

	Ground& GetGround()
	{
		static Ground ground;
		return ground;
	}

	// Runs aQuery (query number) for as long as the benchmark runs; counts the
	// queries and, for a query that answers hit or miss, the share of hits.
	template <typename Query>
	void RunQueries(benchmark::State& aState, Query aQuery)
	{
		s64 queries = 0;
		s64 hits = 0;
		constexpr bool countHitsFlag = std::is_same_v<std::invoke_result_t<Query, s64>, bool>;
		for (auto _ : aState)
		{
			if constexpr (countHitsFlag)
				hits += aQuery(queries) ? 1 : 0;
			else
				aQuery(queries);
			++queries;
		}
		aState.SetItemsProcessed(queries);
		if (countHitsFlag)
			aState.counters["hit share"] = queries ? double(hits) / double(queries) : 0.0;
	}

	void BM_GroundHeightOnOneObject(benchmark::State& aState)
	{
		const TVNO_GetYObject& roof = GetGround().GetObject(2);
		const QC_Vector3f at = roof.GetPosition();
		RunQueries(aState, [&](s64 aQuery) {
			float height;
			const QC_Vector3f point(at.x + float(aQuery % 9) - 4.0f, 100.0f, at.z + float(aQuery % 5) - 2.0f);
			const bool hitFlag = roof.GetY(point, height);
			benchmark::DoNotOptimize(height);
			return hitFlag;
		});
	}
	BENCHMARK(BM_GroundHeightOnOneObject);

	void BM_GroundHeightThroughTheGrid(benchmark::State& aState)
	{
		Ground& ground = GetGround();
		const std::vector<QC_Vector3f>& points = ground.GetPoints();
		RunQueries(aState, [&](s64 aQuery) {
			float height = 0.0f;
			const bool hitFlag = ground.HeightAt(points[size_t(aQuery) % points.size()], height);
			benchmark::DoNotOptimize(height);
			return hitFlag;
		});
	}
	BENCHMARK(BM_GroundHeightThroughTheGrid);

	void BM_GroundHeightAndNormalOnOneObject(benchmark::State& aState)
	{
		const TVNO_GetYObject& ramp = GetGround().GetObject(1);
		const QC_Vector3f at = ramp.GetPosition();
		RunQueries(aState, [&](s64 aQuery) {
			float height;
			QC_Vector3f normal;
			const QC_Vector3f point(at.x + float(aQuery % 11) - 5.0f, 100.0f, at.z + float(aQuery % 3) - 1.0f);
			const bool hitFlag = ramp.GetYAndNormal(point, height, normal);
			benchmark::DoNotOptimize(normal);
			return hitFlag;
		});
	}
	BENCHMARK(BM_GroundHeightAndNormalOnOneObject);

	void BM_GroundSegmentOnOneObject(benchmark::State& aState)
	{
		const TVNO_GetYObject& roof = GetGround().GetObject(2);
		const QC_Vector3f at = roof.GetPosition();
		RunQueries(aState, [&](s64 aQuery) {
			QC_Vector3f hit;
			const float dx = float(aQuery % 9) - 4.0f;
			const QC_Vector3f start(at.x + dx, 40.0f, at.z - 10.0f);
			const QC_Vector3f end(at.x + dx, 0.0f, at.z + 10.0f);
			const bool hitFlag = roof.IntersectSegment(start, end, hit);
			benchmark::DoNotOptimize(hit);
			return hitFlag;
		});
	}
	BENCHMARK(BM_GroundSegmentOnOneObject);

	void BM_GroundSegmentThroughTheGrid(benchmark::State& aState)
	{
		Ground& ground = GetGround();
		const std::vector<QC_Vector3f>& points = ground.GetPoints();
		RunQueries(aState, [&](s64 aQuery) {
			QC_Vector3f hit;
			const bool hitFlag = ground.SegmentFrom(points[size_t(aQuery) % points.size()], hit);
			benchmark::DoNotOptimize(hit);
			return hitFlag;
		});
	}
	BENCHMARK(BM_GroundSegmentThroughTheGrid);

	// The demo mission and its map, loaded once for the map benchmarks.
	const PLCO_Map* DemoMap(benchmark::State& aState)
	{
		(void)QC_Debug::Init(nullptr);
		(void)QC_ImageFactory::Create();
		static DemoMission demo;
		if (!demo.IsLoaded())
		{
			aState.SkipWithError("the demo map did not load");
			return nullptr;
		}
		return PLCO_Map::GetInstance();
	}

	// Runs aQuery (map, point, query number) on the demo map at the points spread
	// over the map, in turn, as RunQueries does.
	template <typename Query>
	void RunMapQueries(benchmark::State& aState, Query aQuery)
	{
		const PLCO_Map* map = DemoMap(aState);
		if (!map)
			return;
		const std::vector<QC_Vector3f>& points = GetGround().GetPoints();
		RunQueries(aState, [&](s64 aNumber) { return aQuery(*map, points[size_t(aNumber) % points.size()], aNumber); });
	}

	// The demo map's camera floor, with camera heights from the ground to high
	// above it (so every blend weight occurs).
	void BM_GroundCameraMinY(benchmark::State& aState)
	{
		RunMapQueries(aState, [](const PLCO_Map& aMap, const QC_Vector3f& aPoint, s64 aQuery) {
			benchmark::DoNotOptimize(aMap.GetCameraMinY(aPoint.x, aPoint.z, float(aQuery % 97) * 1.5f, 20.0f, 5.0f));
		});
	}
	BENCHMARK(BM_GroundCameraMinY);

	// The ground height of the demo map (deformable grid, ground objects and the
	// water level).
	void BM_MapGroundHeight(benchmark::State& aState)
	{
		RunMapQueries(aState, [](const PLCO_Map& aMap, const QC_Vector3f& aPoint, s64) {
			benchmark::DoNotOptimize(aMap.GetGroundY(aPoint.x, aPoint.z, true, true));
		});
	}
	BENCHMARK(BM_MapGroundHeight);

	// Shots falling steeply onto the demo map from 150 units up, tested against
	// the deformable ground, the ground objects and the water as a projectile
	// tests its flight.
	void BM_MapSegment(benchmark::State& aState)
	{
		RunMapQueries(aState, [](const PLCO_Map& aMap, const QC_Vector3f& aPoint, s64) {
			const u32 flags = PLCO_IMapGround::INTERSECT_DEFORMED_GROUND | PLCO_IMapGround::INTERSECT_OBJECTS | PLCO_IMapGround::INTERSECT_WATER;
			QC_Vector3f hit;
			return aMap.IntersectSegment(QC_Vector3f(aPoint.x, 150.0f, aPoint.z), QC_Vector3f(aPoint.x + 20.0f, -10.0f, aPoint.z + 10.0f), flags, hit);
		});
	}
	BENCHMARK(BM_MapSegment);
}
