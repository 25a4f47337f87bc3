// Particle simulation: 48 emitters of the "spread" fixture definition (sorted
// camera-facing quads) updated and simulated frame after frame, with the
// simulations on 1, 2 and 4 workers of the task supervisor (0: the render
// thread alone). Reports particles simulated per second (items) and the
// vertex bytes written per second.
#include "bench_ParticleFrame.h"

#include "QR_GenericParticleEmittor.h"
#include "QR_ParticleScheduler.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_SurfaceTestRender.h"

#include "QT_Supervisor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
	class BenchParticleRender : public QR_SurfaceTestRender
	{
	public:
		BenchParticleRender() { mySettings.mySurfacePerfSetting = 2; }
		bool LoadSurface(QR_Surface* aSurface) override
		{
			aSurface->Clear();
			return QR_Surface::Load(aSurface, nullptr);
		}
	};

	void BM_ParticleSimulation(benchmark::State& aState)
	{
		if (chdir(TVN_PARTICLE_FIXTURES) != 0)
		{
			aState.SkipWithError("no particle fixtures");
			return;
		}
		BenchParticleRender render;
		QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData("particles/spread");
		if (!data)
		{
			aState.SkipWithError("the particle fixture does not load");
			return;
		}
		const s32 workers = s32(aState.range(0));
		std::unique_ptr<QT_Supervisor> pool;
		if (workers > 0)
			pool = std::make_unique<QT_Supervisor>("Particle bench", u32(workers), 0);
		QR_ParticleScheduler::SetSupervisor(pool.get());
		std::vector<std::unique_ptr<QR_GenericParticleEmittor>> emitters;
		QR_ParticleClock::ourTime = 10.0f;
		QR_ParticleClock::ourFrame = 1;
		for (u32 i = 0; i < 48; ++i)
		{
			emitters.push_back(std::make_unique<QR_GenericParticleEmittor>());
			emitters.back()->SetRandomSeed(i + 1);
			emitters.back()->myPlacement.m[3][0] = f32(i % 8) * 3.0f - 12.0f;
			emitters.back()->myPlacement.m[3][2] = 20.0f + f32(i / 8);
			(void)emitters.back()->SetSharedData(data);
			emitters.back()->Start();
		}
		s64 particles = 0;
		s64 bytes = 0;
		s32 frame = 1;
		for (auto _ : aState)
		{
			++frame;
			// Every emitter starts again every two seconds.
			BenchParticleFrame(emitters, frame, 120);
			for (auto& emitter : emitters)
			{
				particles += emitter->myNumParticles;
				bytes += s64(emitter->myNumVertices) * emitter->GetVertexSize();
			}
		}
		aState.SetItemsProcessed(particles);
		aState.SetBytesProcessed(bytes);
		QR_ParticleScheduler::SetSupervisor(nullptr);
		emitters.clear();
		data->Release();
	}
	BENCHMARK(BM_ParticleSimulation)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->UseRealTime();
}
