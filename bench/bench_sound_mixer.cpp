// How many simultaneous sources the sound mixer sustains in real time on one
// core: N looping mono sources (half of them played at another rate, so the
// resampler runs) rendered in blocks of 1024 frames at 44100 Hz on the
// calling thread. The "realtime" counter is seconds of sound rendered per
// second of work: N is sustained while it stays above 1 (256, the mixer's
// voice count, is the most the engine plays at once); "voices" counts the
// voices that played.
#include "QI_Time.h"
#include "QS2_AudioDevice.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
	void BM_SoundMixerSources(benchmark::State& aState)
	{
		const s32 sources = s32(aState.range(0));
		QS2_MilesEngine::ourRenderOnDemandFlag = true;
		if (!QS2_MilesEngine::Create("", 2, nullptr))
		{
			aState.SkipWithError("no sound engine");
			return;
		}
		QS2_MilesEngine* engine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
		const std::string file = std::string(TVN_SOUND_FIXTURES) + "/tone_a_44k.wav";
		QS2_ChannelSpec spec;
		spec.myFileName = file.c_str();
		QS2_SoundDesc desc;
		desc.myChannelSpecs = &spec;
		desc.myChannelSpecCount = 1;
		desc.myInstanceLimit = u32(sources);
		QS2_Sound* sound = engine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT);
		std::vector<QS2_SoundInstance*> instances;
		for (s32 i = 0; sound && i < sources; ++i)
		{
			QS2_SoundInstance* instance = engine->CreateInstance(sound);
			(void)instance->Play(true, 0.0f, 0);
			instance->myVolume = 0.5f / f32(sources);
			instances.push_back(instance);
		}
		QS2_ReleaseSound(sound);
		QI_Time::ourCurrentTime = 1.0f;
		engine->Update();
		for (s32 i = 0; i < sources; i += 2)
			instances[size_t(i)]->myParams[0].myRate = 48000;
		engine->Update();
		for (auto _ : aState)
			engine->RenderBlock(QS2_AudioDevice::BLOCK_FRAMES);
		aState.counters["voices"] = f64(engine->myHandlesInUse);
		aState.counters["realtime"] = benchmark::Counter(f64(QS2_AudioDevice::BLOCK_FRAMES) / f64(QS2_AudioDevice::RATE), benchmark::Counter::kIsIterationInvariantRate);
		for (QS2_SoundInstance* instance : instances)
			instance->Destroy();
		QS2_Engine::Shutdown();
	}
}

BENCHMARK(BM_SoundMixerSources)->Arg(16)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);
