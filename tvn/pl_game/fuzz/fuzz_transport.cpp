// libFuzzer target: any bytes as a saved match holding a unit (instance 1)
// with a transport part (its game owner, seat map, the load in progress and
// its entry positions) and a blower (its armed flag and time), and a second
// unit (instance 2) with an emplacement's gun seats (their gunners). Loads them
// (their checks refuse what is out of range), runs both parts' steps
// without a game, saves what is left and loads that again. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLG_Blower.h"
#include "PLG_Container.h"
#include "PLG_ControlPointContainer.h"
#include "QI_Time.h"

#include "FuzzUnit.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	PLCO_UnitType* type = FuzzUnitType<PLG_Container, PLG_Blower>();

	if (!FuzzStartUnitLoad(aData, aSize))
		return 0;
	PLG_Unit* unit = FuzzCreateUnit(type);
	PLG_Container::Settings settings;
	settings.myCapacity = 4;
	PLG_Container* container = unit ? new PLG_Container(*unit, 1, settings) : nullptr;
	PLG_Blower* blower = unit ? new PLG_Blower(*unit, 1, 100, 10.0f) : nullptr;
	PLG_Unit* gun = FuzzCreateUnit(type, 2, 8);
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
