// PLCO_Persistent<T>: the base a persistent class derives from, T being the
// class itself (or a base class whose type name, ids and database it shares);
// and PLCO_PersistentInstanceManager<T>, the one database of T.
//
// T names its type with a constant:
//     class PLP_Unit : public PLCO_Persistent<PLP_Unit>
//     {
//     public:
//         static constexpr const char* ourPersistentTypeName = "PLP_Unit";
//         ...
//     };
// Start-up registers every type, in the order of the saved stream, with
//     PLCO_PersistentInstanceManager<PLP_Unit>::Register();
// and ends them before exit with PLCO_PersistenceManager::ShutdownTypes().
// The manager object of each type is made on first use and never destroyed
// by a static destructor. An object built before its type was registered
// registers the type on the spot, so no live object is ever outside the
// manager's reach.
//
// The constructor with an id uses it unless a live object of T already holds
// it (then an error line and the next free id); 0 means the next free id.
// One thread, as PLCO_PersistentBase.
#pragma once

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentBase.h"

template <typename T>
class PLCO_PersistentInstanceManager : public PLCO_PersistenceManager::Database
{
public:
	static PLCO_PersistentInstanceManager& GetInstance()
	{
		static PLCO_PersistentInstanceManager* ourInstance = new PLCO_PersistentInstanceManager();
		return *ourInstance;
	}
	// Adds the type to the persistence manager; again after a shutdown.
	static void Register() { PLCO_PersistenceManager::AddDatabase(&GetInstance()); }

private:
	PLCO_PersistentInstanceManager()
		: PLCO_PersistenceManager::Database(T::ourPersistentTypeName)
	{
	}
};

template <typename T>
class PLCO_Persistent : public PLCO_PersistentBase
{
public:
	explicit PLCO_Persistent(u32 anId = 0) { PrivRegister(PLCO_PersistentInstanceManager<T>::GetInstance(), anId); }
	~PLCO_Persistent() override { PrivUnregister(PLCO_PersistentInstanceManager<T>::GetInstance()); }

	const char* GetTypeName() const override { return PLCO_PersistentInstanceManager<T>::GetInstance().GetTypeName(); }
};
