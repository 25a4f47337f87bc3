// The prologue of the targets that load a unit with some of its parts from
// the fuzzer's bytes, without a game: the classes registered and a unit type
// without data made once, and for each input the frame clock set, the load
// started and the unit made as the load expects it.
#pragma once

#include "PLCO_UnitType.h"
#include "PLG_Unit.h"
#include "QI_Time.h"

#include "FuzzPersistence.h"

// Once per process: the game clock of loads and saves reads the frame
// clock; the unit type, the unit and each of Classes are registered for
// loading; a unit type without data is made (its units have no parts of
// their own). Returns that type.
template <typename... Classes>
PLCO_UnitType* FuzzUnitType()
{
	static PLCO_UnitType* ourType = [] {
		PLCO_PersistenceManager::SetGameTimeReader([] { return f32(QI_Time::ourCurrentTime); });
		PLCO_PersistentInstanceManager<PLCO_UnitType>::Register();
		PLCO_PersistentInstanceManager<PLG_Unit>::Register();
		(PLCO_PersistentInstanceManager<Classes>::Register(), ...);
		return new PLCO_UnitType(1, nullptr, nullptr, true);
	}();
	return ourType;
}

// Each input: the frame clock at 10 s with a step of 0.5 s, then the load
// of the bytes started (FuzzStartLoad); false when they are no stream.
inline bool FuzzStartUnitLoad(const uint8_t* aData, size_t aSize)
{
	QI_Time::ourCurrentTime = 10.0f;
	QI_Time::ourElapsedTime = 0.5f;
	return FuzzStartLoad(aData, aSize);
}

// The unit of persistent instance anInstance, unit id anId and type aType,
// made while the load runs; null when it is refused. The caller owns it.
inline PLG_Unit* FuzzCreateUnit(PLCO_UnitType* aType, u32 anInstance = 1, u16 anId = 7)
{
	PLG_Unit::CreateArgs args;
	args.myUnitId = anId;
	args.myType = aType;
	return PLG_Unit::Create(anInstance, PLG_Unit::Services(), args);
}
