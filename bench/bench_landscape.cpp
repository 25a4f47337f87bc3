// The landscape's load of the 513 x 513 demo harbor: the whole CPU side of a
// load in the file mode (the level-of-detail file read and checked) and in
// the editor mode (levels built on the fly), each with the patches' build,
// and the patches' build alone (vertices, weights, normals and sub-tiles,
// without the coarser levels).
#include "MapRenderer.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
	struct BenchHarbor
	{
		BenchHarbor()
		{
			(void)QC_ImageFactory::Create();
			myOkFlag = PLCO_Map::LoadMapData(TVN_DEMO_MAP_FOLDER "/height.tga", myHeights, myWidth, myHeight);
		}
		~BenchHarbor() { delete[] myHeights; }

		u16* myHeights = nullptr;
		s32 myWidth = 0;
		s32 myHeight = 0;
		bool myOkFlag = false;
	};

	BenchHarbor& Harbor()
	{
		static BenchHarbor ourHarbor;
		return ourHarbor;
	}

	MapLandscapeDesc BenchDesc(s32 aMode)
	{
		const std::string folder = TVN_LANDSCAPE_FIXTURES;
		MapLandscapeDesc desc;
		desc.myMode = aMode;
		desc.myDetailMaps[0] = folder + "/detail1.tga";
		desc.myDetailMaps[1] = folder + "/detail2.tga";
		desc.mySpecularWeightMap = folder + "/specweight.tga";
		desc.myHeightmapLodFile = aMode == 0 ? "" : folder + "/harbor_lods.bin";
		desc.myHighendWeightMaps[0] = "highend1.dds";
		desc.mySubTiledTiles = {9, 18, 45};
		return desc;
	}

	void BenchLoad(benchmark::State& aState, s32 aMode)
	{
		BenchHarbor& harbor = Harbor();
		if (!harbor.myOkFlag)
		{
			aState.SkipWithError("no harbor height map");
			return;
		}
		const MapLandscapeDesc desc = BenchDesc(aMode);
		for (auto _ : aState)
		{
			std::unique_ptr<MapRenderer> landscape = std::make_unique<MapRenderer>();
			if (!landscape->LoadGrid(desc, harbor.myHeights, harbor.myWidth, harbor.myHeight, MapRendererCaps()))
			{
				aState.SkipWithError("the load failed");
				return;
			}
			benchmark::DoNotOptimize(landscape->myCpuMeshBytes);
		}
	}

	// UpdateHeightmap again on a loaded landscape: the patches alone.
	void BM_LandscapePatchBuild(benchmark::State& aState)
	{
		BenchHarbor& harbor = Harbor();
		const MapLandscapeDesc desc = BenchDesc(2);
		std::unique_ptr<MapRenderer> landscape = std::make_unique<MapRenderer>();
		if (!harbor.myOkFlag || !landscape->LoadGrid(desc, harbor.myHeights, harbor.myWidth, harbor.myHeight, MapRendererCaps()))
		{
			aState.SkipWithError("the load failed");
			return;
		}
		for (auto _ : aState)
		{
			if (!landscape->UpdateHeightmap(desc.myDetailMaps[0].c_str(), desc.myDetailMaps[1].c_str(),
					desc.mySpecularWeightMap.c_str(), desc.myHeightmapLodFile.c_str()))
			{
				aState.SkipWithError("the build failed");
				return;
			}
		}
	}

	void BM_LandscapeLoadFromFile(benchmark::State& aState) { BenchLoad(aState, 2); }
	void BM_LandscapeLoadBuiltOnTheFly(benchmark::State& aState) { BenchLoad(aState, 0); }
}

BENCHMARK(BM_LandscapePatchBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeLoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeLoadBuiltOnTheFly)->Unit(benchmark::kMillisecond);
