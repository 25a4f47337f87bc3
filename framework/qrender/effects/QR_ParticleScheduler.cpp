/*
 * Culls and fades each emitter against its view, then either simulates it on the spot or passes it
 * from the pending batch to the posted list and on to a job. The pending batch and the posted list
 * belong to the scheduling thread and are used without a lock; the mutex guards the job count
 * alone. An emitter handed over must stay alive until FinishSimulations returns.
 */
#include "QR_ParticleScheduler.h"

#include "QR_GenericParticleEmittor.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_View.h"
#include "QR_ViewItem.h"

#include "QC_Debug.h"
#include "QT_Supervisor.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace
{
	struct SimulationBatch
	{
		QR_GenericParticleEmittor* myEmitters[QR_ParticleScheduler::BATCH_SIZE] = {};
		s32 myCount = 0;
	};

	// The job's argument: a batch lives in the frame's list until
	// FinishSimulations has seen every job end.
	struct BatchJob
	{
		SimulationBatch* myBatch;
	};

	QT_Supervisor* locSupervisor = nullptr;
	SimulationBatch locPending;
	// A deque, because push_back leaves references to its elements valid while running jobs still
	// point at earlier batches.
	std::deque<SimulationBatch> locPosted;
	std::mutex locMutex;
	std::condition_variable locDone;
	s32 locOutstanding = 0;

	void locRunBatch(const SimulationBatch& aBatch)
	{
		for (s32 i = 0; i < aBatch.myCount; ++i)
			aBatch.myEmitters[i]->Simulate();
	}

	void locBatchJob(void* anArgument)
	{
		locRunBatch(*static_cast<BatchJob*>(anArgument)->myBatch);
		std::lock_guard<std::mutex> lock(locMutex);
		if (--locOutstanding == 0)
			locDone.notify_all();
	}
}

void QR_ParticleScheduler::SetSupervisor(QT_Supervisor* aSupervisor)
{
	locSupervisor = aSupervisor;
}

QT_Supervisor* QR_ParticleScheduler::GetSupervisor()
{
	return locSupervisor;
}

s32 QR_ParticleScheduler::GetOutstandingJobs()
{
	std::lock_guard<std::mutex> lock(locMutex);
	return locOutstanding;
}

void QR_ParticleScheduler::ScheduleSimulation(QR_GenericParticleEmittor* anEmitter)
{
	// Cleared ahead of the early returns, so a culled emitter keeps no vertex count from an
	// earlier frame.
	anEmitter->myNumVertices = 0;
	const QR_SharedGenericParticleData* d = anEmitter->myDefinition;
	if (!ourEnabledFlag || !d || d->myMaxSpawnPerUpdate == 0 || d->mySpawnTime < 1e-7f || anEmitter->myNumParticles == 0)
		return;
	if (QR_View* view = anEmitter->myView)
	{
		// Culled and faded by the distance to the view's camera; a visible
		// emitter queues its particle item in the view.
		f32 squared = 0.0f;
		for (s32 c = 0; c < 3; ++c)
		{
			const f32 delta = anEmitter->myWorldMatrix.m[3][c] - view->myCamera.myWorldMatrix.m[3][c];
			squared += delta * delta;
		}
		const f32 a = std::max(0.0f, squared * view->myLodScaleSquared - (anEmitter->myDistanceBias + 0.15f));
		// The negated comparisons also reject a NaN distance.
		if (!(a < view->myCamera.myFarPlaneSquared) || !(a < d->myRemoveDistSqr))
			return;
		// With myInvRemoveDist 0.01 and an alpha scale of 1, a root of 75 gives (1 - 0.75) * 2 =
		// 0.5; up to 50 the fade stays 1.
		anEmitter->myDistanceFade = std::min(1.0f, (1.0f - d->myInvRemoveDist * std::sqrt(a)) * anEmitter->myAlphaScale * 2.0f);
		if (!(anEmitter->myDistanceFade > 0.0f))
			return;
		if (anEmitter->myTimeOverride == 0.0f)
		{
			QR_ViewItem item;
			item.myDistanceKey = a;
			item.myEmitter = anEmitter;
			view->AddDepthSorted(item);
		}
	}
	if (anEmitter->myTimeOverride != 0.0f || !locSupervisor || d->myPostFx != 0)
	{
		anEmitter->Simulate();
		return;
	}
	locPending.myEmitters[locPending.myCount++] = anEmitter;
	if (locPending.myCount < BATCH_SIZE)
		return;
	locPosted.push_back(locPending);
	locPending = SimulationBatch();
	{
		std::lock_guard<std::mutex> lock(locMutex);
		// Counted before posting: a job may end before PostTask returns, and its decrement would
		// take the count below zero.
		++locOutstanding;
	}
	if (!QT_Supervisor::PostTask(nullptr, locSupervisor, &locBatchJob, BatchJob{&locPosted.back()}))
	{
		// Not posted: the batch runs here.
		locRunBatch(locPosted.back());
		std::lock_guard<std::mutex> lock(locMutex);
		--locOutstanding;
	}
}

void QR_ParticleScheduler::FinishSimulations()
{
	// Run before the wait, so this thread works while the jobs do.
	locRunBatch(locPending);
	locPending = SimulationBatch();
	{
		std::unique_lock<std::mutex> lock(locMutex);
		locDone.wait(lock, [] { return locOutstanding == 0; });
	}
	// Only now does no job point into the list.
	locPosted.clear();
}
