// The landscape's load of the 513 x 513 demo harbor: the whole CPU side of a
// load in the file mode (the level-of-detail file read and checked) and in
// the editor mode (levels built on the fly), each with the patches' build,
// and the patches' build alone (vertices, weights, normals and sub-tiles,
// without the coarser levels). Then the harbor's frame drawn on the GL back
// end (headless on llvmpipe, 640 x 480) in modes 1 and 2, with the frame's
// landscape draws, drawn patches and culled tiles as counters.
#include "MapRenderer.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "QR_View.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
	// Owns the height array: LoadMapData hands it over through the reference and the destructor
	// frees it with delete[]. The other benchmarks read the heights only after checking myOkFlag,
	// because a failed load leaves nothing to build from.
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

	// The static is built on the first call and then shared by each benchmark, so the height map
	// is read from disk once and before any timed loop starts.
	BenchHarbor& Harbor()
	{
		static BenchHarbor ourHarbor;
		return ourHarbor;
	}

	// Mode 0 leaves the level-of-detail file name empty, which is the case where the levels are
	// built on the fly; modes 1 and 2 name harbor_lods.bin.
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
		// BenchFrame repeats these three tile numbers when it lists the textures, so the two
		// places must change together.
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
			// Made inside the timed loop, so each iteration loads into a fresh object, and its
			// construction and destruction count in the time too.
			std::unique_ptr<MapRenderer> landscape = std::make_unique<MapRenderer>();
			if (!landscape->LoadGrid(desc, harbor.myHeights, harbor.myWidth, harbor.myHeight, MapRendererCaps()))
			{
				// After SkipWithError the loop must be left at once, hence the return.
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
		// This load runs before the timed loop and stays out of the figure. The flag is tested
		// first, so LoadGrid is not called without heights.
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

	// The camera over the harbor's south-west, looking north-east and down.
	void BenchPlaceCamera(QR_View& aView)
	{
		const f32 eye[3] = {260.0f, 330.0f, 180.0f};
		const f32 target[3] = {760.0f, 20.0f, 760.0f};
		f32 forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
		const f32 length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
		for (f32& c : forward)
			c /= length;
		const f32 flat = std::sqrt(forward[0] * forward[0] + forward[2] * forward[2]);
		// Forward's horizontal part turned a quarter and rescaled to length one, so the camera has
		// no roll. Here forward is about (0.605, -0.375, 0.702) and flat 0.927, giving right
		// (0.757, 0, -0.653). A target straight below the eye would make flat zero and the
		// division invalid.
		const f32 right[3] = {forward[2] / flat, 0.0f, -forward[0] / flat};
		// The cross product of forward and right, already of unit length as the two are
		// perpendicular. Its y comes to about 0.927, so up points upwards.
		const f32 up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
			forward[0] * right[1] - forward[1] * right[0]};
		for (s32 k = 0; k < 3; ++k)
		{
			aView.myCamera.myWorldMatrix.m[0][k] = right[k];
			aView.myCamera.myWorldMatrix.m[1][k] = up[k];
			aView.myCamera.myWorldMatrix.m[2][k] = forward[k];
			aView.myCamera.myWorldMatrix.m[3][k] = eye[k];
		}
		aView.myCamera.SetViewport(0, 0, 640, 480, 0.0f);
		aView.myCamera.SetNearFar(2.0f, 1400.0f);
		aView.myCamera.SetFieldOfView(1.2f);
		aView.myCamera.UpdateProjection(0.0f);
	}

	// Frames of the harbor on the GL back end; each ends with the read-back,
	// so that the driver's work counts.
	void BenchFrame(benchmark::State& aState, s32 aMode)
	{
		BenchHarbor& harbor = Harbor();
		// Kept because the working directory moves to the data folder below; the last line puts it
		// back for whatever runs next.
		const std::filesystem::path folder = std::filesystem::current_path();
		QR_RenderD3D10::Register();
		if (!harbor.myOkFlag || !QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10))
		{
			aState.SkipWithError("no renderer");
			return;
		}
		QR_Render* render = QR_Render::ourRenderer;
		QR_RenderSettings settings;
		settings.myWidth = 640;
		settings.myHeight = 480;
		std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
		std::unique_ptr<MapRenderer> landscape;
		if (render->Init(settings))
		{
			MapLandscapeDesc desc = BenchDesc(aMode);
			const std::string ground = std::string(TVN_LANDSCAPE_FIXTURES) + "/ground/";
			// The list is flat, in tile order, with four entries for a sub-tiled tile and one for
			// the others: 61 + 3 * 4 = 73 names. Tile 9 fills entries 9 to 12, so tile 10 sits at
			// 13.
			for (s32 tile = 0; tile < 64; ++tile)
			{
				const bool subTiledFlag = tile == 9 || tile == 18 || tile == 45;
				for (s32 sub = 0; sub < (subTiledFlag ? 4 : 1); ++sub)
					desc.myTileTextures.push_back(ground + "proctex" + std::to_string(tile) + "_" + std::to_string(sub) + ".tga");
			}
			desc.myHighendWeightMaps[0] = ground + "weights1";
			landscape = std::make_unique<MapRenderer>();
			// Unlike the load benchmarks, this one takes the caps from the live renderer. Either
			// failure empties the pointer, so the error branch below also covers a failed Init.
			if (!landscape->LoadGrid(desc, harbor.myHeights, harbor.myWidth, harbor.myHeight, MapRendererCaps::OfRenderer(render))
				|| !landscape->IsDrawable())
				landscape.reset();
		}
		if (landscape)
		{
			QR_View view(nullptr);
			BenchPlaceCamera(view);
			// One u32 per pixel; the size has to follow the width and height in the settings.
			std::vector<u32> pixels(640 * 480);
			for (auto _ : aState)
			{
				view.BeginFrame(false, 0);
				view.Activate();
				if (render->BeginScene())
				{
					render->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff304060u, 1.0f, 0);
					landscape->Render(false);
					render->EndScene();
				}
				benchmark::DoNotOptimize(render->ReadBackBuffer(pixels.data(), false));
				view.EndFrame(false);
			}
			aState.counters["draws"] = landscape->myDrawCount;
			aState.counters["patches"] = landscape->myDrawnPatchCount;
			aState.counters["culled_tiles"] = landscape->myCulledTileCount;
			// The view is local to this block, so the static pointer must not outlive it.
			QR_View::ourCurrentView = nullptr;
			// The landscape goes while its renderer still exists; DestroyRenderer follows on both
			// paths.
			landscape.reset();
		}
		else
			aState.SkipWithError("the landscape could not be drawn");
		QR_Render::DestroyRenderer();
		// Takes back the registration, so the next frame benchmark starts by registering afresh.
		QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = nullptr;
		QR_RenderFactory::ourDirect3D10ActiveFlag = false;
		std::filesystem::current_path(folder);
	}

	void BM_LandscapeFrameLowend(benchmark::State& aState) { BenchFrame(aState, 1); }
	void BM_LandscapeFrameHighend(benchmark::State& aState) { BenchFrame(aState, 2); }
	void BM_LandscapeLoadFromFile(benchmark::State& aState) { BenchLoad(aState, 2); }
	void BM_LandscapeLoadBuiltOnTheFly(benchmark::State& aState) { BenchLoad(aState, 0); }
}

BENCHMARK(BM_LandscapePatchBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeLoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeLoadBuiltOnTheFly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeFrameLowend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeFrameHighend)->Unit(benchmark::kMillisecond);
