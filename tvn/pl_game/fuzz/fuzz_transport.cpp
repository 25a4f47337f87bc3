// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with a transport part (its game owner, seat map, the load in progress and
// its entry positions) and a blower (its armed flag and time), and a second
// unit (instance 2) with an emplacement's gun seats (their gunners). Loads them
// (their checks refuse what is out of range), runs both parts' steps
// without a game, saves what is left and loads that again. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_UnitType.h"
#include "PLG_Blower.h"
#include "PLG_Container.h"
#include "PLG_ControlPointContainer.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

#include "FuzzPersistence.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
	f32 ReadClock() { return QI_Time::ourCurrentTime; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static PLCO_UnitType* ourType = [] {
		PLCO_PersistenceManager::SetGameTimeReader(&ReadClock);
		PLCO_PersistentInstanceManager<PLCO_UnitType>::Register();
		PLCO_PersistentInstanceManager<PLG_Unit>::Register();
		PLCO_PersistentInstanceManager<PLG_Container>::Register();
		PLCO_PersistentInstanceManager<PLG_Blower>::Register();
		// A type without data: the unit has no parts of its own.
		return new PLCO_UnitType(1, nullptr, nullptr, true);
	}();

	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = 0.5f;
	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLG_Unit::CreateArgs args;
	args.myUnitId = 7;
	args.myType = ourType;
	PLG_Unit* unit = PLG_Unit::Create(1, PLG_Unit::Services(), args);
	PLG_Container::Settings settings;
	settings.myCapacity = 4;
	PLG_Container* container = unit ? new PLG_Container(*unit, 1, settings) : nullptr;
	PLG_Blower* blower = unit ? new PLG_Blower(*unit, 1, 100, 10.0f) : nullptr;
	args.myUnitId = 8;
	PLG_Unit* gun = PLG_Unit::Create(2, PLG_Unit::Services(), args);
	const PLG_ControlPointContainer::Seat seats[PLG_ControlPointContainer::SEAT_COUNT] = {};
	PLG_ControlPointContainer* gunSeats = gun ? new PLG_ControlPointContainer(*gun, 2, seats, 1, false) : nullptr;
	(void)PLCO_PersistenceManager::FinishLoad();
	if (container)
	{
		if (container->GetEntryPositions().Count() > PLG_Container::MAX_ENTRY_POSITIONS || !std::isfinite(container->GetLoadDeadline()))
			std::abort();
		(void)container->Update();
		(void)container->UnloadAll();
	}
	if (gunSeats)
	{
		for (s32 i = 0; i < PLG_ControlPointContainer::SEAT_COUNT; ++i)
		{
			if (gunSeats->GetOccupant(i) > PLG_ControlPointContainer::NO_OCCUPANT)
				std::abort();
		}
		(void)gunSeats->Update();
		(void)gunSeats->IsHeldInPlace();
	}
	if (blower)
	{
		if (!std::isfinite(blower->GetTimeOfDeath()))
			std::abort();
		QI_Time::ourCurrentTime += QI_Time::ourElapsedTime;
		(void)blower->Update();
	}

	const std::string saved = FuzzSave();
	delete blower;
	delete container;
	delete gunSeats;
	delete unit;
	delete gun;
	FuzzCheckSaveLoads(saved);
	return 0;
}
