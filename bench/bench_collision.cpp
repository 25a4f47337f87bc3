// Collision queries on the hot paths of line-of-sight and line-of-fire: a
// terrain segment over open ground (rejected by the coarsest pyramid level),
// one that lands after crossing the map, and a segment through a hierarchy of
// boxes placed by an instance.
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_BB.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TVNO_CollisionObject_Hierarchy.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
	// 513 x 513 samples: ground at 5 units with a hill about 40 units high.
	std::vector<u16> MakeTerrain()
	{
		std::vector<u16> samples(513 * 513);
		for (s32 j = 0; j < 513; ++j)
		{
			for (s32 i = 0; i < 513; ++i)
			{
				// Squared distance in samples from the hill's centre at column 100, row 120.
				const s32 d2 = (i - 100) * (i - 100) + (j - 120) * (j - 120);
				// The hill falls off with the squared distance and is cut to zero about 41 samples
				// out: 1706 * 12 = 20472 still leaves 8, 1707 * 12 = 20484 leaves none.
				const s32 hill = d2 * 12 < 20480 ? 20480 - d2 * 12 : 0;
				// Rows follow one another. The last term roughens the ground by up to 96 * 8 =
				// 768, so no sample exceeds 2560 + 20480 + 768 = 23808, which fits a u16. With
				// 2560 standing for 5 units, that is 46.5 units.
				samples[size_t(j) * 513 + size_t(i)] = u16(2560 + hill + ((i * 7 + j * 13) % 97) * 8);
			}
		}
		return samples;
	}

	void RunTerrainSegment(benchmark::State& aState, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, bool anExpectedFlag)
	{
		const std::vector<u16> samples = MakeTerrain();
		TVNO_CollisionObject_Heightfield* field = new TVNO_CollisionObject_Heightfield(samples.data(), 513, 513, 1536.0f, 1536.0f);
		// The field is reference counted: this reference holds it through the loop and is given
		// back at the end.
		field->AddReference();
		QC_Vector3f hit;
		QC_Vector3f normal;
		for (auto _ : aState)
		{
			const bool hitFlag = field->IntersectSegment(aStart, anEnd, hit, normal);
			// Checking every answer keeps a fast but wrong query from passing as a good time.
			if (hitFlag != anExpectedFlag)
				aState.SkipWithError("unexpected answer");
			benchmark::DoNotOptimize(hit);
		}
		field->Release();
	}

	void BM_TerrainSegmentOverOpenGround(benchmark::State& aState)
	{
		// Between 60 and 55 units high, the segment stays above the highest sample, so the answer
		// must be a miss.
		RunTerrainSegment(aState, QC_Vector3f(10.0f, 60.0f, 10.0f), QC_Vector3f(1500.0f, 55.0f, 1400.0f), false);
	}
	BENCHMARK(BM_TerrainSegmentOverOpenGround);

	void BM_TerrainSegmentLandingAcrossTheMap(benchmark::State& aState)
	{
		// It starts above the highest sample and ends at height 0, below the lowest ground of 5
		// units, so it must hit.
		RunTerrainSegment(aState, QC_Vector3f(1500.0f, 50.0f, 1500.0f), QC_Vector3f(30.0f, 0.0f, 40.0f), true);
	}
	BENCHMARK(BM_TerrainSegmentLandingAcrossTheMap);

	void BM_HierarchySegmentThroughSixteenBoxes(benchmark::State& aState)
	{
		QC_GrowingArray<TVNO_CollisionObject*> boxes;
		boxes.Init(16, 4);
		// Four columns 3 units apart and four rows 1 unit apart, each box turned 0.1 radians
		// further: box 6 is at x = 6, y = 1, turned by 0.6.
		for (s32 i = 0; i < 16; ++i)
			boxes.Add(new TVNO_CollisionObject_BB(QC_Vector3f(float(i % 4) * 3.0f, float(i / 4), 0.0f), QC_Matrix33::YRotation(0.1f * float(i)), 1.0f, 0.5f, 1.0f, u32(i)));
		TVNO_CollisionInstance instance(new TVNO_CollisionObject_Hierarchy(QC_Vector3f(), QC_Matrix33(), boxes, QC_Vector3f(), false));
		instance.SetTransform(QC_Matrix33::YRotation(0.7f));
		instance.SetPosition(QC_Vector3f(100.0f, 0.0f, 50.0f));
		QC_Vector3f hit;
		QC_Vector3f normal;
		u32 material = 0;
		for (auto _ : aState)
		{
			// The end points lie on either side of the instance's position at x = 100. The boxes'
			// own x runs only from 0 to 9, so a hit depends on the placement being applied.
			if (!instance.IntersectRay(QC_Vector3f(80.0f, 1.5f, 50.0f), QC_Vector3f(120.0f, 1.5f, 52.0f), hit, normal, material))
				aState.SkipWithError("unexpected miss");
			benchmark::DoNotOptimize(hit);
		}
	}
	BENCHMARK(BM_HierarchySegmentThroughSixteenBoxes);
}
