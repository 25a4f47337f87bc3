// libFuzzer target: any bytes as a saved match holding the ground vehicles'
// and the copter's unit movers (instance 1 of each kind, the copter's route
// with it) and a table of altitude slots. Each is made as a loaded unit's
// mover is, takes an order and runs a few steps; what is left is saved and
// that save loads again. Stored route indexes and slot indexes outside
// their ranges must neither be used nor crash. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLG_CopterMover.h"
#include "PLG_SteeringMover.h"
#include "PLG_VehicleMover.h"
#include "QI_Time.h"

#include "FuzzPersistence.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const bool ourRegisteredFlag = []
	{
		PLCO_PersistenceManager::SetGameTimeReader([] { return f32(QI_Time::ourCurrentTime); });
		PLCO_PersistentInstanceManager<PLG_VehicleMover>::Register();
		PLCO_PersistentInstanceManager<PLG_CarMover>::Register();
		PLCO_PersistentInstanceManager<PLG_SteeringMover>::Register();
		PLCO_PersistentInstanceManager<PLG_CopterMover>::Register();
		PLCO_PersistentInstanceManager<PLG_MovementSpline>::Register();
		return true;
	}();
	(void)ourRegisteredFlag;
	PLG_AltitudeSlots slots(0.0f, 0.0f, 100.0f, 4);
	PLG_AltitudeSlots::ourInstance = &slots;

	QI_Time::ourCurrentTime = 10.0f;
	if (!FuzzStartLoad(aData, aSize))
	{
		PLG_AltitudeSlots::ourInstance = nullptr;
		return 0;
	}
	PLG_AbstractUnitMover::Args args;
	args.myInstanceId = 1;
	args.myBaseSpeed = 8.0f;
	PLG_VehicleRates rates;
	rates.myTurningSpeedAcceleration = 2.0f;
	rates.myMaxTurningSpeed = 1.0f;
	rates.mySpeedAcceleration = 4.0f;
	rates.mySpeedDeceleration = 6.0f;
	PLG_CopterMover::FlightData flight;
	flight.myIdleHeight = 15.0f;
	flight.myMinMovingHeight = 20.0f;
	flight.myMaxMovingHeight = 40.0f;
	flight.myMovingAcceleration = 4.0f;
	flight.myTurningAcceleration = 2.0f;
	flight.myMinTurnRadius = 10.0f;
	flight.myMaxTurnRadius = 30.0f;
	flight.myHeightSpeed = 4.0f;
	std::unique_ptr<PLG_AbstractUnitMover> movers[] = {
		std::make_unique<PLG_VehicleMover>(args, rates),
		std::make_unique<PLG_CarMover>(args, rates),
		std::make_unique<PLG_SteeringMover>(args, rates, 1.6f, 1.4f),
		std::make_unique<PLG_CopterMover>(args, flight),
	};
	(void)PLCO_PersistenceManager::FinishLoad();
	const PLG_CopterMover& copter = static_cast<const PLG_CopterMover&>(*movers[3]);
	if (copter.GetSlotIndex() >= PLG_AltitudeSlots::ourSlotsPerCell || copter.GetSlotIndex() < -1)
		std::abort();
	for (auto& mover : movers)
	{
		for (s32 i = 0; i < 30; ++i)
			(void)mover->Update(1.0f / 60.0f, nullptr);
		mover->NewMoveOrder(QC_Vector3f(60.0f, 0.0f, 40.0f), QC_Vector3f(60.0f, 0.0f, 40.0f), 8.0f, false);
		for (s32 i = 0; i < 30; ++i)
			(void)mover->Update(1.0f / 60.0f, nullptr);
		(void)mover->Stop();
	}

	const std::string saved = FuzzSave();
	for (auto& mover : movers)
		mover.reset();
	PLG_AltitudeSlots::ourInstance = nullptr;
	FuzzCheckSaveLoads(saved);
	return 0;
}
