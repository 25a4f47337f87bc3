/*
 * Game calls only append to four queues. Update starts or stops the simulator to match the enabled
 * flag, passes the queues on through PrivHandOver and empties them; Render then draws the result
 * with PrivDraw. Two semaphores keep this side and the cycle apart: myIdle is taken before the
 * simulator's inputs are touched, and myDrawable before its vertices are read. myCyclePendingFlag
 * remembers that a myDrawable signal is still to be taken, so it is waited for once per cycle
 * whether or not Render ran.
 */
#include "PL3D_ExplosionDebris.h"

#include "PL3D_DebrisSimulator.h"
#include "PL3D_Rep.h"
#include "PL3D_WorldSpaceVertices.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowTemplate.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_CustomShader.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"
#include "QT_PooledThread.h"

#include <algorithm>
#include <cstring>

PL3D_ExplosionDebris::PL3D_ExplosionDebris(bool anEnabledFlag)
	: myEnabledFlag(anEnabledFlag)
{
	if (myEnabledFlag)
		(void)Start();
}

PL3D_ExplosionDebris::~PL3D_ExplosionDebris()
{
	Stop();
}

void PL3D_ExplosionDebris::AddExplosion(const f32 (&aCentre)[3], f32 aRadius, f32 aSpreadSpeed, f32 aForce, f32 aHoldTime)
{
	myExplosions.push_back({{aCentre[0], aCentre[1], aCentre[2], aRadius, aSpreadSpeed, aForce, aHoldTime}});
}

void PL3D_ExplosionDebris::AddHouse(const PL3D_Rep* aRep)
{
	if (!aRep || !aRep->myModel || !aRep->myShadowInstance || !aRep->myShadowInstance->GetTemplate())
		return;
	if (aRep->myShadowInstance->GetTemplate()->GetType() != TV3D_ShadowTemplate::TYPE_STENCIL)
		return;
	// Written as a negated "greater than", so a radius of exactly 3 is turned away and so is a
	// NaN.
	if (!(aRep->myModel->GetBoundingRadius(true) > 3.0f))
		return;
	myHousesToAdd.push_back(aRep);
}

void PL3D_ExplosionDebris::RemoveHouse(const PL3D_Rep* aRep)
{
	myHousesToRemove.push_back(aRep);
}

void PL3D_ExplosionDebris::HouseChanged(const PL3D_Rep* aRep)
{
	myChangedHouses.push_back(aRep);
}

bool PL3D_ExplosionDebris::Start()
{
	if (mySimulator)
		return true;
	mySimulator = new PL3D_DebrisSimulator();
	// With the flag set, the first Render or hand-over takes that initial release; otherwise it
	// would later pass for the end of a real cycle.
	myCyclePendingFlag = true; // the simulator's drawable starts released
	if (QT_PooledThread::RunTask(&PL3D_DebrisSimulator::ThreadMain, mySimulator))
		myThreadFlag = true;
	else
		QC_LOG("PL3D_ExplosionDebris::Start: no pooled thread for the debris; its cycles run on the main thread");
	// The world's force hook adds the fronts to its own forces; without one
	// the fronts are the hook.
	if (!QR_ParticleHooks::ourGetForce)
		QR_ParticleHooks::ourGetForce = &PL3D_DebrisSimulator::ParticlePushHook;
	PrivCreateShaders();
	(void)mySimulator->LoadData();
	return true;
}

void PL3D_ExplosionDebris::Stop()
{
	// The hook is cleared only when it is the debris one, so a hook that was installed before
	// Start stays in place.
	if (QR_ParticleHooks::ourGetForce == &PL3D_DebrisSimulator::ParticlePushHook)
		QR_ParticleHooks::ourGetForce = nullptr;
	delete mySmokeShader;
	mySmokeShader = nullptr;
	delete myDebrisShader;
	myDebrisShader = nullptr;
	if (!mySimulator)
		return;
	if (myThreadFlag)
	{
		// The quit flag is stored before the signal, so the thread finds it set when it wakes.
		// Waiting for myExited then keeps the delete below from freeing the simulator while the
		// thread still uses it.
		mySimulator->myQuitFlag.store(true, std::memory_order_release);
		mySimulator->myWork.Signal();
		(void)mySimulator->myExited.Wait();
	}
	delete mySimulator;
	mySimulator = nullptr;
	myThreadFlag = false;
	myCyclePendingFlag = false;
}

void PL3D_ExplosionDebris::Update(const QR_View* aView)
{
	if (myEnabledFlag && !mySimulator)
		(void)Start();
	else if (!myEnabledFlag && mySimulator)
		Stop();
	if (mySimulator)
		PrivHandOver(aView);
	// The queues are emptied even without a simulator, so requests made while the debris is off
	// are dropped and do not pile up until it is switched on.
	myExplosions.clear();
	myHousesToAdd.clear();
	myHousesToRemove.clear();
	myChangedHouses.clear();
}

void PL3D_ExplosionDebris::PrivHandOver(const QR_View* aView)
{
	PL3D_DebrisSimulator& simulator = *mySimulator;
	// A frame whose Render did not run leaves its cycle's drawable to take
	// here, so that the next Render waits for the next cycle.
	if (myCyclePendingFlag)
		(void)simulator.myDrawable.Wait();
	(void)simulator.myIdle.Wait();
	// myIdle is now held and nothing wakes the thread before myWork is signalled, so the changes
	// below need no lock. A null view leaves the simulator's camera as it was.
	if (aView)
		simulator.SetCamera(aView->myCamera);
	simulator.SetWorld(PL3D_DebrisWorld::FromMap(PLCO_Map::GetInstance()));
	const f32 frameTime = QI_Time::ourElapsedTime.load(std::memory_order_relaxed);
	simulator.SetFrameTime(frameTime);
	for (const Request& r : myExplosions)
		simulator.AddExplosion(r.myValues[0], r.myValues[1], r.myValues[2], r.myValues[3], r.myValues[4], r.myValues[5],
			r.myValues[6]);
	std::vector<PL3D_DebrisHouse>& houses = simulator.GetHouses();
	// Additions come before removals, so a house queued for both in one frame ends up
	// unregistered. Duplicates are kept: a house added twice has two entries, and one removal
	// erases the first of them.
	for (const PL3D_Rep* rep : myHousesToAdd)
	{
		PL3D_DebrisHouse house;
		if (PL3D_DebrisHouse::FromRep(rep, house))
			houses.push_back(std::move(house));
	}
	for (const PL3D_Rep* rep : myHousesToRemove)
	{
		const auto found =
			std::find_if(houses.begin(), houses.end(), [rep](const PL3D_DebrisHouse& h) { return h.myRep == rep; });
		if (found != houses.end())
			houses.erase(found);
	}
	// The registered houses' placements as they are now (the cycle never
	// reads the models).
	for (PL3D_DebrisHouse& house : houses)
		(void)PL3D_DebrisHouse::FromRep(house.myRep, house);
	for (const PL3D_Rep* rep : myChangedHouses)
	{
		PL3D_DebrisHouse house;
		if (PL3D_DebrisHouse::FromRep(rep, house))
			simulator.GetChangedHouses().push_back(std::move(house));
	}
	// Ageing follows the additions, so an explosion queued this frame enters its first cycle
	// already one frame time old. Publishing comes last so that the particle hook's copy has the
	// same ages.
	simulator.AgeExplosions(frameTime);
	simulator.PublishPushExplosions();
	myCyclePendingFlag = true;
	if (myThreadFlag)
		simulator.myWork.Signal();
	else
	{
		// Without a thread, this branch gives the two signals itself; the waits in Render and in
		// the next hand-over would otherwise block forever.
		simulator.RunCycle();
		simulator.myDrawable.Signal();
		simulator.myIdle.Signal();
	}
}

void PL3D_ExplosionDebris::Render()
{
	myLastDrawCount = 0;
	if (!mySimulator)
		return;
	if (myCyclePendingFlag)
	{
		(void)mySimulator->myDrawable.Wait();
		myCyclePendingFlag = false;
	}
	if (mySimulator->GetLiveCount() > 0)
		PrivDraw();
}

// Full batches come first and the remainder last: 6000 sprites give 2500, 2500 and 1000. A count
// of zero or less gives an empty list.
std::vector<s32> PL3D_ExplosionDebris::SplitIntoBatches(s32 aCount)
{
	std::vector<s32> batches;
	for (s32 left = aCount; left > 0; left -= BATCH_SPRITES)
		batches.push_back(std::min(left, BATCH_SPRITES));
	return batches;
}

// The sprites' two lighting vertex shaders are not made: the sprites draw
// through the default vertex shader as coloured textured quads, their
// texture coordinates turned into floats (no sun lighting of the pieces).
void PL3D_ExplosionDebris::PrivCreateShaders()
{
}

void PL3D_ExplosionDebris::PrivDraw()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	struct Vertex
	{
		f32 myPosition[3];
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(Vertex) == 24, "world-space vertex of the default shader");
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myFilterMethod = 3;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL & ~QR_RENDERSTATES_STENCIL);
	QR_VertexShaderEntry* entry = PL3D_BeginWorldSpaceVertices();
	const PL3D_DebrisVertex* sprites = mySimulator->GetVertices();
	for (const PL3D_DebrisTemplate& debrisTemplate : mySimulator->GetTemplates())
	{
		// GetVertices holds four vertices per piece, and a template's pieces are the half-open run
		// from myFirstParticle to myEndParticle, so an equal pair means there is nothing to draw.
		if (!debrisTemplate.mySurface || debrisTemplate.myEndParticle <= debrisTemplate.myFirstParticle)
			continue;
		renderer->SetObjectConstants(debrisTemplate.mySurface, 0xFFFFFFFFu, -1.0f, -1);
		s32 first = debrisTemplate.myFirstParticle;
		for (const s32 count : SplitIntoBatches(debrisTemplate.myEndParticle - debrisTemplate.myFirstParticle))
		{
			void* vertices = nullptr;
			u16* indices = nullptr;
			s32 base = 0;
			if (renderer->DrawWithBaseIndex(s32(sizeof(Vertex)), &vertices, 4 * count, &indices, 6 * count, &base))
			{
				Vertex* out = static_cast<Vertex*>(vertices);
				const PL3D_DebrisVertex* in = sprites + size_t(first) * 4;
				// Texture coordinates are stored in steps of 1/4096, so 2048 becomes 0.5 and 4096
				// the far edge of the texture.
				for (s32 v = 0; v < 4 * count; ++v)
					out[v] = {{in[v].myPosition[0], in[v].myPosition[1], in[v].myPosition[2]}, in[v].myColor,
						f32(in[v].myU) / 4096.0f, f32(in[v].myV) / 4096.0f};
				for (s32 sprite = 0; sprite < count; ++sprite)
				{
					// Indices count from the base that the renderer returned, not from the start
					// of this batch. With b = 8 the two triangles are 8, 9, 11 and 9, 10, 11,
					// which share the diagonal 9 to 11.
					const u16 b = u16(base + 4 * sprite);
					const u16 quad[6] = {b, u16(b + 1), u16(b + 3), u16(b + 1), u16(b + 2), u16(b + 3)};
					std::memcpy(indices + 6 * sprite, quad, sizeof(quad));
				}
				renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4 * count, 2 * count);
				++myLastDrawCount;
			}
			// Advances even when the renderer gave no buffers, so a failed batch loses its own
			// sprites and the next one still reads the right vertices.
			first += count;
		}
	}
	PL3D_EndWorldSpaceVertices(entry);
}
