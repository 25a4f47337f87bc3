// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with a bridge layer (its state, deadline, heading and open-deck flag) and
// a support barrage (instance 1, its progress and the units its homing
// shells chose). Loads them (their checks refuse what is out of range),
// runs a few steps of both without a game, saves what is left and loads
// that again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_SupportThing.h"
#include "PLG_BridgeLayer.h"
#include "PLG_SupportBarrage.h"
#include "QI_Time.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_PathingHull.h"

#include "FuzzUnit.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
	// A deck box between two rails, as the demo's folding bridge.
	TVNO_PathingHull* MakeDescription()
	{
		TVNO_PathingHull* hull = new TVNO_PathingHull();
		for (s32 i = 0; i < 3; ++i)
		{
			TVNO_PathingHull::Box box{};
			box.myPosition.Set(f32(i - 1) * 2.75f, 0.5f, 12.0f);
			box.myHalfExtents.Set(i == 1 ? 2.5f : 0.25f, 0.5f, 12.0f);
			box.myRotation = TVNO_CollisionObject_Hierarchy::RotationFromHeadingPitchBank(0.0f, 0.0f, 0.0f);
			box.myIsCutting = i == 1 ? 1 : 0;
			(void)hull->myBoxes.Add(box);
		}
		return hull;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_UnitType* type = FuzzUnitType<PLG_BridgeLayer, PLG_SupportBarrage>();
	static PLCO_SupportThing ourSupport(1);

	if (!FuzzStartUnitLoad(aData, aSize))
		return 0;
	PLG_Unit* unit = FuzzCreateUnit(type);
	PLG_BridgeLayer* layer =
		unit ? new PLG_BridgeLayer(*unit, 1, MakeDescription(), TVNO_CollisionObject_Hierarchy::Create(nullptr), 8.0f, "") : nullptr;
	PLG_SupportBarrage* barrage = new PLG_SupportBarrage(ourSupport, 1, QC_Vector3f(0.0f, 0.0f, 0.0f), 1, nullptr, nullptr, nullptr, 1,
		QC_Vector3f(0.0f, 0.0f, 1.0f), -1);
	(void)PLCO_PersistenceManager::FinishLoad();
	if (layer)
	{
		if (layer->GetState() < PLG_BridgeLayer::STATE_IDLE || layer->GetState() > PLG_BridgeLayer::STATE_LAYING_CANCELLED ||
			!std::isfinite(layer->GetDeadline()))
			std::abort();
		for (s32 i = 0; i < 3; ++i)
		{
			QI_Time::ourCurrentTime += 5.0f;
			(void)layer->Update();
		}
		(void)layer->RequestRemoval();
	}
	if (barrage->GetUsedTargets().Count() > ourSupport.GetNumberOfProjectiles())
		std::abort();
	for (s32 i = 0; i < 3; ++i)
		(void)barrage->Update();

	const std::string saved = FuzzSave();
	delete barrage;
	delete layer;
	delete unit;
	FuzzCheckSaveLoads(saved);
	return 0;
}
