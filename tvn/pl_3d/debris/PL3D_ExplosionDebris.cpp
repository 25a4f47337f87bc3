#include "PL3D_ExplosionDebris.h"

#include "PL3D_DebrisSimulator.h"
#include "PL3D_Rep.h"
#include "TV3D_ShadowInstance_StandIn.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_CustomShader.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_View.h"
#include "QT_PooledThread.h"

#include <algorithm>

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
	if (!aRep || !aRep->myModel || !aRep->myShadowInstance || !aRep->myShadowInstance->myTemplate)
		return;
	if (aRep->myShadowInstance->myTemplate->myKind != TV3D_ShadowInstance_StandIn::KIND_STENCIL)
		return;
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
	if (aView)
		simulator.SetCamera(aView->myCamera);
	simulator.SetWorld(PL3D_DebrisWorld::FromMap(PLCO_Map::GetInstance()));
	const f32 frameTime = QI_Time::ourElapsedTime.load(std::memory_order_relaxed);
	simulator.SetFrameTime(frameTime);
	for (const Request& r : myExplosions)
		simulator.AddExplosion(r.myValues[0], r.myValues[1], r.myValues[2], r.myValues[3], r.myValues[4], r.myValues[5],
			r.myValues[6]);
	std::vector<PL3D_DebrisHouse>& houses = simulator.GetHouses();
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
	simulator.AgeExplosions(frameTime);
	simulator.PublishPushExplosions();
	myCyclePendingFlag = true;
	if (myThreadFlag)
		simulator.myWork.Signal();
	else
	{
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

std::vector<s32> PL3D_ExplosionDebris::SplitIntoBatches(s32 aCount)
{
	std::vector<s32> batches;
	for (s32 left = aCount; left > 0; left -= BATCH_SPRITES)
		batches.push_back(std::min(left, BATCH_SPRITES));
	return batches;
}

void PL3D_ExplosionDebris::PrivCreateShaders()
{
}

void PL3D_ExplosionDebris::PrivDraw()
{
}
