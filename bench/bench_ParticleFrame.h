// One frame of the particle benchmarks: the particle clock advanced to the
// frame at 60 frames a second from ten seconds, every emitter started again
// every aRestartFrames frames (a steady state), the emitters updated and
// their simulations finished.
#pragma once

#include "QR_GenericParticleEmittor.h"
#include "QR_ParticleScheduler.h"

#include <memory>
#include <vector>

inline void BenchParticleFrame(std::vector<std::unique_ptr<QR_GenericParticleEmittor>>& anEmitters, s32 aFrame,
	s32 aRestartFrames)
{
	QR_ParticleClock::ourFrame = aFrame;
	QR_ParticleClock::ourStep = 1.0f / 60.0f;
	QR_ParticleClock::ourTime = 10.0f + f32(aFrame) / 60.0f;
	if (aFrame % aRestartFrames == 0)
		for (auto& emitter : anEmitters)
		{
			emitter->Kill();
			emitter->Start();
		}
	for (auto& emitter : anEmitters)
		emitter->Update(nullptr, true);
	QR_ParticleScheduler::FinishSimulations();
}
