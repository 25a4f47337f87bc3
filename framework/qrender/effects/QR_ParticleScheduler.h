// QR_ParticleScheduler: runs the emitters' simulations of a frame. With a
// worker pool set, visible emitters are gathered in batches of twelve and
// each full batch becomes one job; FinishSimulations (render thread, before
// the particles are drawn) simulates the last partial batch itself and waits
// on a condition variable until every job has run. Without a pool, or for a
// pre-run with a time override, an emitter is simulated at once.
//
// Render thread: ScheduleSimulation, SetSupervisor, FinishSimulations.
// Worker threads: the batch jobs only.
#pragma once

#include "QC_Types.h"

class QR_GenericParticleEmittor;
class QT_Supervisor;

class QR_ParticleScheduler
{
public:
	enum : s32
	{
		BATCH_SIZE = 12,
	};

	// The pool the jobs go to for the frame (null: every emitter on the
	// calling thread). Changed only while no job is outstanding.
	static void SetSupervisor(QT_Supervisor* aSupervisor);
	static QT_Supervisor* GetSupervisor();
	static void ScheduleSimulation(QR_GenericParticleEmittor* anEmitter);
	static void FinishSimulations();
	// Jobs posted and not yet run.
	static s32 GetOutstandingJobs();
	// When off (the world's PL3DRenderParticles), nothing is simulated.
	static inline bool ourEnabledFlag = true;
};
