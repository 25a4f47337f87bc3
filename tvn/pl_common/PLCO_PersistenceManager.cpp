/*
 * Tracks live persistent objects by type and moves their state to and from a file. Each type has a
 * Database in a process-wide registry, while the objects themselves are listed per instance set,
 * in the slot that the database's index names. Saving gathers every database into a save list and
 * then writes that list. Loading goes the other way: StartLoad reads the whole stream, objects
 * created meanwhile look up their type's data and have pointers to them resolved, and FinishLoad
 * drops the data and validates the pointers. Each list pairs a linked chain, which gives the
 * order, with a hash table, which finds an id.
 */
#include "PLCO_PersistenceManager.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentBase.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QF_File.h"

#include <atomic>
#include <cstring>

namespace
{
	constexpr s32 DATABASE_STEP = 32;
	constexpr u32 LARGEST_ID = 0xFFFFFFFFu;

	// A null name matches nothing, not even another null.
	bool PrivSameName(const char* aFirst, const char* aSecond)
	{
		return aFirst && aSecond && std::strcmp(aFirst, aSecond) == 0;
	}
}

// The registry's state. The first AddDatabase creates it and removing the last database frees it,
// so a null ourInstance means that no type is registered. The database pointers are not owned; the
// loaded data is.
struct PLCO_PersistenceManager::Instance
{
	Instance() { myDatabases.Init(DATABASE_STEP, DATABASE_STEP); }
	~Instance() { delete myLoadedDatabases; }

	QC_GrowingArray<Database*> myDatabases;
	PLCO_PersistenceLoadedDatabases* myLoadedDatabases = nullptr;
	// Set by an object that could not take its saved state during this load.
	bool myLoadFailureFlag = false;
};

PLCO_PersistenceManager::Instance* PLCO_PersistenceManager::ourInstance = nullptr;
PLCO_PersistenceManager::GameTimeReader PLCO_PersistenceManager::ourGameTimeReader = nullptr;

// ---------------------------------------------------------------------------
// One type's database

namespace
{
	// The thread's own instance set, current while no match installs one.
	thread_local PLCO_PersistentInstanceSet locThreadInstances;
	// Indexes are handed out once and not taken back when a database goes, so a slot in a set's
	// myLists stays with one database. The counter is atomic because databases made on different
	// threads must not share an index.
	std::atomic<u32> locNextDatabaseIndex{ 0 };
	// The size of the process's last save: the next one, most often about
	// as large, gets its room at once rather than growing piece by piece.
	std::atomic<u32> locLastSaveSize{ 0 };
}

PLCO_PersistenceManager::Database::Database(const char* aTypeName)
	: myTypeName(aTypeName ? aTypeName : "")
	, myIndex(locNextDatabaseIndex.fetch_add(1, std::memory_order_relaxed))
{
}

PLCO_PersistentInstanceSet::~PLCO_PersistentInstanceSet()
{
	// The objects still listed outlive the set: they belong to no set now.
	for (List& list : myLists)
	{
		PLCO_PersistentBase* object = list.myFirst;
		while (object)
		{
			// The link is read before it is cleared, or the walk would end at the first object.
			// With myInstanceSet null, a later UnlinkInstance returns at once instead of reaching
			// into the destroyed set.
			PLCO_PersistentBase* next = object->myNextInstance;
			object->myInstanceSet = nullptr;
			object->myNextInstance = nullptr;
			object->myPreviousInstance = nullptr;
			object = next;
		}
	}
}

PLCO_PersistentInstanceSet::List& PLCO_PersistenceManager::Database::PrivList() const
{
	return PrivInstances(myIndex);
}

PLCO_PersistentInstanceSet::List& PLCO_PersistenceManager::Database::PrivList(PLCO_PersistentInstanceSet& aSet) const
{
	// A set does not know the databases in advance, so its slots are made on first use. A database
	// with index 5 asking an empty set makes slots 0 to 5.
	if (aSet.myLists.size() <= myIndex)
		aSet.myLists.resize(size_t(myIndex) + 1);
	return aSet.myLists[myIndex];
}

PLCO_PersistentInstanceSet& PLCO_PersistenceManager::PrivCurrentSet()
{
	return ourCurrentInstances ? *ourCurrentInstances : locThreadInstances;
}

PLCO_PersistentInstanceSet::List& PLCO_PersistenceManager::PrivInstances(u32 anIndex)
{
	PLCO_PersistentInstanceSet& set = PrivCurrentSet();
	if (set.myLists.size() <= anIndex)
		set.myLists.resize(size_t(anIndex) + 1);
	return set.myLists[anIndex];
}

PLCO_PersistentInstanceSet* PLCO_PersistenceManager::SetCurrentInstances(PLCO_PersistentInstanceSet* aSet)
{
	// The previous set is returned so that the caller can put it back afterwards; null selects the
	// thread's own set again.
	PLCO_PersistentInstanceSet* previous = ourCurrentInstances;
	ourCurrentInstances = aSet;
	return previous;
}

PLCO_PersistenceManager::Database::~Database() = default;

// Writes the objects of the current set in the order they were linked. CreateDatabaseWrite refuses
// a type name that is already in the list, so two databases with the same name make the save fail.
bool PLCO_PersistenceManager::Database::Save(PLCO_PersistenceSaveList& aSaveList)
{
	PLCO_PersistenceDatabaseWrite* database = CreateDatabaseWrite(aSaveList, myTypeName);
	if (!database)
	{
		QC_ERROR("PLCO_PersistentInstanceManager<%s>::Save(): failed to create database for type", myTypeName);
		return false;
	}
	for (PLCO_PersistentBase* object = PrivList().myFirst; object; object = object->myNextInstance)
	{
		if (!object->SaveMembers(*database))
		{
			QC_ERROR("PLCO_PersistentInstanceManager<%s>::Save(): failed to save member", myTypeName);
			return false;
		}
	}
	return true;
}

bool PLCO_PersistenceManager::Database::PreSaveValidatePointers()
{
	// The walk goes on after a failure, so that each object with a bad pointer gets its own error
	// line.
	bool validFlag = true;
	for (PLCO_PersistentBase* object = PrivList().myFirst; object; object = object->myNextInstance)
	{
		if (!object->PreSaveValidatePointers())
		{
			QC_ERROR("PLCO_PersistentInstanceManager<%s>::PreSaveValidatePointers(): failed to validate pointers", myTypeName);
			validFlag = false;
		}
	}
	return validFlag;
}

bool PLCO_PersistenceManager::Database::PostLoadValidatePointers()
{
	bool validFlag = true;
	for (PLCO_PersistentBase* object = PrivList().myFirst; object; object = object->myNextInstance)
	{
		if (!object->PostLoadValidatePointers())
		{
			QC_ERROR("PLCO_PersistentInstanceManager<%s>::PostLoadValidatePointers(): failed to validate pointers", myTypeName);
			validFlag = false;
		}
	}
	return validFlag;
}

// Compares addresses only and does not read anObject, so the pointer may be one that belongs to no
// listed object. The outputs are set only on a match.
bool PLCO_PersistenceManager::Database::FindInstance(const PLCO_PersistentBase* anObject, const char*& aTypeName, u32& anId) const
{
	for (const PLCO_PersistentBase* object = PrivList().myFirst; object; object = object->myNextInstance)
	{
		if (object == anObject)
		{
			aTypeName = myTypeName;
			anId = object->myInstanceId;
			return true;
		}
	}
	return false;
}

void PLCO_PersistenceManager::Database::ResolvePointersTo(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId)
{
	for (PLCO_PersistentBase* object = PrivList().myFirst; object; object = object->myNextInstance)
		object->ResolvePointers(anObject, aTypeName, anId);
}

// Deletes this type's objects in the current set, from the front, then leaves the registry. The
// front is read afresh in each round because a destructor may remove or add other objects.
void PLCO_PersistenceManager::Database::Shutdown()
{
	while (PLCO_PersistentBase* first = PrivList().myFirst)
	{
		// Both values are needed after the delete, when the object can no longer be read.
		PLCO_PersistentBase* next = first->myNextInstance;
		const u32 id = first->myInstanceId;
		delete first;
		// Every PLCO_Persistent<T> unlinks itself; should a destructor not
		// have, the loop must still end (the object is not read again). The
		// list is fetched again: the destructor may have made objects of
		// other types.
		PLCO_PersistentInstanceSet::List& list = PrivList();
		if (list.myFirst != first)
			continue;
		// The table entry may already be gone, or its id may belong to another object, so it is
		// removed only when it still holds this address.
		const s32 entry = list.FindEntry(id);
		if (entry >= 0 && list.myById[size_t(entry)].myObject == first)
			list.RemoveEntry(entry);
		PrivCutOut(list, nullptr, next, id);
	}
	RemoveDatabase(this);
}

PLCO_PersistentBase* PLCO_PersistenceManager::Database::FindInstanceById(u32 anId) const
{
	const PLCO_PersistentInstanceSet::List& list = PrivList();
	const s32 entry = list.FindEntry(anId);
	return entry >= 0 ? list.myById[size_t(entry)].myObject : nullptr;
}

// Gives one more than the highest id in use, so gaps are left alone: ids 1, 2 and 5 give 6, and an
// empty list gives 1. Id 0 is never handed out, since it marks a free table entry and FindObject
// takes it as no object.
u32 PLCO_PersistenceManager::Database::GetNextFreeId() const
{
	const u32 highest = PrivList().GetHighestId();
	if (highest < LARGEST_ID)
		return highest + 1;
	// Only explicit ids reach the top; take the lowest gap instead of 0.
	u32 candidate = 1;
	while (FindInstanceById(candidate))
		++candidate;
	return candidate;
}

void PLCO_PersistenceManager::Database::LinkInstance(PLCO_PersistentBase* anObject)
{
	PLCO_PersistentInstanceSet& set = PrivCurrentSet();
	PLCO_PersistentInstanceSet::List& list = PrivList(set);
	const u32 id = anObject->myInstanceId;
	// The ids of a list are unique (PLCO_PersistentBase::PrivRegister); an
	// object whose id is taken stays out rather than hide the other.
	if (!list.AddEntry(id, anObject))
	{
		QC_ERROR("PLCO_PersistentInstanceManager<%s>::LinkInstance(): instance id %u is taken, the object is not linked", myTypeName, id);
		return;
	}
	// A fall is a neighbouring pair in the chain whose second id is lower. Ids 3, 7, 5 hold one
	// fall. While there are none the chain is ascending, and its last object has the highest id.
	if (list.myLast && list.myLast->myInstanceId > id)
		++list.myFallCount;
	// After the highest id was lost, myHighest is out of date, so comparing with it would mean
	// nothing; GetHighestId finds it again from the table.
	if (!list.myHighestLostFlag && id > list.myHighest)
		list.myHighest = id;
	anObject->myInstanceSet = &set;
	anObject->myNextInstance = nullptr;
	anObject->myPreviousInstance = list.myLast;
	if (list.myLast)
		list.myLast->myNextInstance = anObject;
	else
		list.myFirst = anObject;
	list.myLast = anObject;
}

void PLCO_PersistenceManager::Database::UnlinkInstance(PLCO_PersistentBase* anObject)
{
	// The object leaves the set it was linked into, which need not be the
	// current one; nothing when it is in none.
	if (!anObject->myInstanceSet)
		return;
	PLCO_PersistentInstanceSet::List& list = PrivList(*anObject->myInstanceSet);
	const s32 entry = list.FindEntry(anObject->myInstanceId);
	// Guards against cutting out an object whose id is held in the table by another one.
	if (entry < 0 || list.myById[size_t(entry)].myObject != anObject)
		return;
	list.RemoveEntry(entry);
	PrivCutOut(list, anObject->myPreviousInstance, anObject->myNextInstance, anObject->myInstanceId);
	anObject->myInstanceSet = nullptr;
	anObject->myNextInstance = nullptr;
	anObject->myPreviousInstance = nullptr;
}

// Takes one object out of the chain using only its neighbours and id, since Shutdown calls it when
// the object is already deleted. The fall count loses the pairs on either side and gains the pair
// that now meets. Cutting 5 out of 7, 5, 6 removes the fall 7-5 and adds the fall 7-6, so the
// count stays 1.
void PLCO_PersistenceManager::Database::PrivCutOut(PLCO_PersistentInstanceSet::List& aList, PLCO_PersistentBase* aPrevious, PLCO_PersistentBase* aNext, u32 anId)
{
	if (aPrevious && aPrevious->myInstanceId > anId)
		--aList.myFallCount;
	if (aNext && anId > aNext->myInstanceId)
		--aList.myFallCount;
	if (aPrevious && aNext && aPrevious->myInstanceId > aNext->myInstanceId)
		++aList.myFallCount;
	// The next highest id is not searched for here; GetHighestId does that only if somebody asks,
	// which keeps removing many objects cheap.
	if (anId == aList.myHighest)
		aList.myHighestLostFlag = true;

	if (aPrevious)
		aPrevious->myNextInstance = aNext;
	else
		aList.myFirst = aNext;
	if (aNext)
		aNext->myPreviousInstance = aPrevious;
	else
		aList.myLast = aPrevious;
}

// ---------------------------------------------------------------------------
// One instance set's list of one database

namespace
{
	constexpr u32 LIST_FIRST_SHIFT = 28; // 16 entries
	constexpr u32 ID_SPREAD = 0x9E3779B1u;
}

// Open addressing: the product's top bits choose the first entry to try, and a clash moves on to
// the next one, wrapping at the end. With 16 entries the shift is 28, so id 1 starts at entry 9
// and id 2 at entry 3. The search ends at the id or at a free entry; AddEntry keeps a quarter of
// the table free, so there is one to meet.
s32 PLCO_PersistentInstanceSet::List::FindEntry(u32 anId) const
{
	if (anId == 0 || myById.empty())
		return -1;
	// The size is a power of two, so the mask does the work of a modulo.
	const u32 mask = u32(myById.size()) - 1;
	for (u32 i = (anId * ID_SPREAD) >> myShift;; i = (i + 1) & mask)
	{
		const u32 id = myById[i].myId;
		if (id == anId)
			return s32(i);
		if (id == 0)
			return -1;
	}
}

bool PLCO_PersistentInstanceSet::List::AddEntry(u32 anId, PLCO_PersistentBase* anObject)
{
	if (FindEntry(anId) >= 0)
		return false;
	// Keeps the table at most three quarters full. Of 16 entries 12 may be used; the 13th id gives
	// 4 * 13 = 52 > 48 and doubles the table to 32.
	if (4 * (size_t(myCount) + 1) > 3 * myById.size())
	{
		// Twice the entries (16 at first), every live one placed again.
		std::vector<Entry> old;
		old.swap(myById);
		// One bit less of shift lets one more bit of the product through, which matches the
		// doubled size.
		myShift = old.empty() ? LIST_FIRST_SHIFT : myShift - 1;
		myById.assign(size_t(1) << (32 - myShift), Entry{ 0, nullptr });
		myCount = 0;
		for (const Entry& entry : old)
		{
			// This inner call cannot grow the table again, because the old entries fill less than
			// half of the new one.
			if (entry.myId != 0)
				(void)AddEntry(entry.myId, entry.myObject);
		}
	}
	const u32 mask = u32(myById.size()) - 1;
	u32 i = (anId * ID_SPREAD) >> myShift;
	while (myById[i].myId != 0)
		i = (i + 1) & mask;
	myById[i] = Entry{ anId, anObject };
	++myCount;
	return true;
}

void PLCO_PersistentInstanceSet::List::RemoveEntry(s32 anIndex)
{
	// The entries after the freed one up to the next free entry move back
	// when the freed one lies on their way from their first entry to try.
	const u32 mask = u32(myById.size()) - 1;
	// Simply freeing the entry would break FindEntry, which stops at the first free entry and
	// would miss ids that had been pushed past this one.
	u32 hole = u32(anIndex);
	for (u32 i = (hole + 1) & mask; myById[i].myId != 0; i = (i + 1) & mask)
	{
		// The wrapped case: with 16 entries, hole 14 and i 1, homes 15, 0 and 1 lie after the hole
		// and stay. Home 14 or 13 means that the search passes the hole, so that entry moves into
		// it and leaves a new hole at i.
		const u32 home = (myById[i].myId * ID_SPREAD) >> myShift;
		// Moves when home is not cyclically within (hole, i].
		const bool staysFlag = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
		if (!staysFlag)
		{
			myById[hole] = myById[i];
			hole = i;
		}
	}
	myById[hole] = Entry{ 0, nullptr };
	// An empty list starts over, so GetNextFreeId gives 1 again.
	if (--myCount == 0)
	{
		myFallCount = 0;
		myHighest = 0;
		myHighestLostFlag = false;
	}
}

// Takes the cheapest way that is still right: the chain's last object while ids ascend, else the
// remembered value, and a scan of the whole table only when that value's object has left.
u32 PLCO_PersistentInstanceSet::List::GetHighestId()
{
	if (myCount == 0)
		return 0;
	if (myFallCount == 0 && myLast)
		return myLast->GetInstanceId();
	if (myHighestLostFlag)
	{
		myHighest = 0;
		for (const Entry& entry : myById)
			myHighest = entry.myId > myHighest ? entry.myId : myHighest;
		myHighestLostFlag = false;
	}
	return myHighest;
}

// ---------------------------------------------------------------------------
// Registry

void PLCO_PersistenceManager::SetGameTimeReader(GameTimeReader aReader)
{
	ourGameTimeReader = aReader;
}

f32 PLCO_PersistenceManager::GetCurrentTime()
{
	return ourGameTimeReader ? ourGameTimeReader() : 0.0f;
}

void PLCO_PersistenceManager::AddDatabase(Database* aDatabase)
{
	if (!aDatabase || IsRegistered(aDatabase))
		return;
	if (!ourInstance)
		ourInstance = new Instance();
	// The flag follows the array, so IsRegistered can answer from the database alone, without
	// searching the registry.
	if (ourInstance->myDatabases.Add(aDatabase))
		aDatabase->myRegisteredFlag.store(true, std::memory_order_relaxed);
	else
		QC_ERROR("PLCO_PersistenceManager::AddDatabase(): no room for type %s", aDatabase->GetTypeName());
}

void PLCO_PersistenceManager::RemoveDatabase(Database* aDatabase)
{
	if (!ourInstance)
		return;
	if (ourInstance->myDatabases.RemoveInOrder(aDatabase))
		aDatabase->myRegisteredFlag.store(false, std::memory_order_relaxed);
	// Freeing the registry also deletes the data of a load that is still running.
	if (ourInstance->myDatabases.Count() == 0)
	{
		delete ourInstance;
		ourInstance = nullptr;
	}
}

bool PLCO_PersistenceManager::IsRegistered(const Database* aDatabase)
{
	return aDatabase && aDatabase->myRegisteredFlag.load(std::memory_order_relaxed);
}

s32 PLCO_PersistenceManager::GetDatabaseCount()
{
	return ourInstance ? ourInstance->myDatabases.Count() : 0;
}

PLCO_PersistenceManager::Database* PLCO_PersistenceManager::GetDatabase(s32 anIndex)
{
	return anIndex >= 0 && anIndex < GetDatabaseCount() ? ourInstance->myDatabases[anIndex] : nullptr;
}

// Shuts the types down in reverse order of registration. Each Shutdown takes its database out of
// the registry, which makes the loop advance; the last one frees the registry, so ourInstance has
// to be tested in every round.
void PLCO_PersistenceManager::ShutdownTypes()
{
	while (ourInstance && ourInstance->myDatabases.Count() > 0)
		ourInstance->myDatabases[ourInstance->myDatabases.Count() - 1]->Shutdown();
}

// True from a successful StartLoad until FinishLoad.
bool PLCO_PersistenceManager::IsLoading()
{
	return ourInstance && ourInstance->myLoadedDatabases;
}

const PLCO_PersistenceDatabaseRead* PLCO_PersistenceManager::GetDatabaseRead(const char* aTypeName)
{
	if (!IsLoading())
		return nullptr;
	return FindDatabaseRead(*ourInstance->myLoadedDatabases, aTypeName);
}

PLCO_PersistentBase* PLCO_PersistenceManager::FindObject(const char* aTypeName, u32 anId)
{
	if (!ourInstance || anId == 0 || !aTypeName || !aTypeName[0])
		return nullptr;
	for (s32 i = 0; i < ourInstance->myDatabases.Count(); ++i)
	{
		Database* database = ourInstance->myDatabases[i];
		// A database with the right name but without the id does not end the search; another one
		// may carry the same name.
		if (!PrivSameName(database->GetTypeName(), aTypeName))
			continue;
		if (PLCO_PersistentBase* object = database->FindInstanceById(anId))
			return object;
	}
	return nullptr;
}

// The reverse of FindObject: from an address to type name and id. It may walk every object of the
// current set, so its cost grows with their number.
bool PLCO_PersistenceManager::FindObjectForCurrentPointer(const PLCO_PersistentBase* anObject, const char*& aTypeName, u32& anId)
{
	for (s32 i = 0; ourInstance && i < ourInstance->myDatabases.Count(); ++i)
	{
		if (ourInstance->myDatabases[i]->FindInstance(anObject, aTypeName, anId))
			return true;
	}
	QC_LOG("PLCO_PersistenceManager::FindObjectForCurrentPointer(): failed to find object for current pointer %p", static_cast<const void*>(anObject));
	return false;
}

// During a load, objects can refer to others that do not exist yet. Each new object is therefore
// offered to all listed ones, which can then fill the pointers that wait for this name and id.
void PLCO_PersistenceManager::OnObjectCreated(const char* aTypeName, PLCO_PersistentBase* anObject, u32 anId)
{
	if (!IsLoading())
		return;
	for (s32 i = 0; i < ourInstance->myDatabases.Count(); ++i)
		ourInstance->myDatabases[i]->ResolvePointersTo(anObject, aTypeName, anId);
}

void PLCO_PersistenceManager::NoteLoadFailure()
{
	if (ourInstance)
		ourInstance->myLoadFailureFlag = true;
}

// ---------------------------------------------------------------------------
// Saving and loading

bool PLCO_PersistenceManager::PreSaveValidatePointers()
{
	bool validFlag = true;
	// The call stands left of the && so that it runs even after an earlier database has failed;
	// the other way round, the remaining types would go unchecked.
	for (s32 i = 0; ourInstance && i < ourInstance->myDatabases.Count(); ++i)
		validFlag = ourInstance->myDatabases[i]->PreSaveValidatePointers() && validFlag;
	return validFlag;
}

bool PLCO_PersistenceManager::PostLoadValidatePointers()
{
	bool validFlag = true;
	for (s32 i = 0; ourInstance && i < ourInstance->myDatabases.Count(); ++i)
		validFlag = ourInstance->myDatabases[i]->PostLoadValidatePointers() && validFlag;
	return validFlag;
}

bool PLCO_PersistenceManager::Save(const char* aSaveGamePath, QF_File& aFile)
{
	const char* path = aSaveGamePath ? aSaveGamePath : "";
	QC_LOG("PLCO_PersistenceManager::Save(): validating pointers...");
	// A failed check is logged and the save goes on; only a failure to gather or write ends it.
	if (!PreSaveValidatePointers())
		QC_ERROR("PLCO_PersistenceManager::Save(): failed to validate pointers");
	QC_LOG("PLCO_PersistenceManager::Save(): pointers validated");

	PLCO_PersistenceSaveList saveList;
	for (s32 i = 0; ourInstance && i < ourInstance->myDatabases.Count(); ++i)
	{
		// All databases are gathered in memory before the first byte is written, so a type that
		// fails here leaves the file as it was.
		if (!ourInstance->myDatabases[i]->Save(saveList))
		{
			QC_ERROR("PLCO_PersistenceManager::Save(): failed to save database");
			return false;
		}
	}
	const u32 start = aFile.GetPosition();
	// Asks for the last size plus an eighth: after a save of 800000 bytes, room for 900000 beyond
	// the start. The sum is made in 64 bits so that it cannot wrap, then capped to what Reserve
	// takes. The result is ignored because the room is only a head start.
	const u64 room = u64(start) + locLastSaveSize + locLastSaveSize / 8;
	(void)aFile.Reserve(room < 0xFFFFFFFFull ? u32(room) : 0xFFFFFFFFu);
	if (!WriteDatabases(saveList, aFile))
	{
		QC_ERROR("PLCO_PersistenceManager::Save(): failed to persist to '%s'", path);
		return false;
	}
	locLastSaveSize = aFile.GetPosition() - start;
	QC_LOG("PLCO_PersistenceManager::Save(): successfully persisted to '%s'", path);
	return true;
}

bool PLCO_PersistenceManager::StartLoad(const char* aSaveGamePath, QF_File& aFile)
{
	const char* path = aSaveGamePath ? aSaveGamePath : "";
	QC_LOG("PLCO_PersistenceManager::StartLoad(): loading from '%s', current time is %f", path, f64(GetCurrentTime()));
	if (!ourInstance)
	{
		QC_ERROR("PLCO_PersistenceManager::StartLoad(): no persistent type is registered");
		return false;
	}
	if (ourInstance->myLoadedDatabases)
	{
		QC_ERROR("PLCO_PersistenceManager::StartLoad(): a load is already running");
		return false;
	}
	ourInstance->myLoadedDatabases = LoadDatabases(aFile);
	// Cleared so that a failure noted outside this load does not count against it.
	ourInstance->myLoadFailureFlag = false;
	return ourInstance->myLoadedDatabases != nullptr;
}

bool PLCO_PersistenceManager::FinishLoad()
{
	bool resultFlag = true;
	if (IsLoading())
	{
		// The data goes first, so IsLoading is already false while the pointers are validated.
		// Pointers into the loaded data must not be kept beyond this call.
		delete ourInstance->myLoadedDatabases;
		ourInstance->myLoadedDatabases = nullptr;
		QC_LOG("validating pointers...");
		if (PostLoadValidatePointers())
			QC_LOG("validated pointers");
		else
		{
			QC_ERROR("failed to validate pointers");
			resultFlag = false;
		}
		// NoteLoadFailure only sets a flag during the load; this is where it turns into a failed
		// result. Calling FinishLoad with no load running returns true.
		if (ourInstance->myLoadFailureFlag)
		{
			QC_ERROR("objects failed to take their saved state");
			ourInstance->myLoadFailureFlag = false;
			resultFlag = false;
		}
	}
	else
		QC_LOG("wasn't loading");
	QC_LOG("finished loading, current time is %f", f64(GetCurrentTime()));
	return resultFlag;
}

// Returns null both for a name already in the list and for a list that cannot grow. Names must be
// unique because FindDatabaseRead takes the first match and would never reach a second.
PLCO_PersistenceDatabaseWrite* PLCO_PersistenceManager::CreateDatabaseWrite(PLCO_PersistenceSaveList& aSaveList, const char* aTypeName)
{
	for (s32 i = 0; i < aSaveList.Count(); ++i)
	{
		if (PrivSameName(aSaveList[i]->GetTypeName(), aTypeName))
			return nullptr;
	}
	PLCO_PersistenceDatabaseWrite* database = new PLCO_PersistenceDatabaseWrite(aTypeName);
	if (!aSaveList.Add(database))
	{
		delete database;
		return nullptr;
	}
	return database;
}

bool PLCO_PersistenceManager::WriteDatabases(const PLCO_PersistenceSaveList& aSaveList, QF_File& aFile)
{
	// Types without content are left out of the count and of the stream. Both loops must use the
	// same test, since LoadDatabases reads exactly as many databases as the count says.
	u32 count = 0;
	for (s32 i = 0; i < aSaveList.Count(); ++i)
		count += aSaveList[i]->HasContent() ? 1 : 0;
	if (!PLCO_PersistenceStream::WriteU32(aFile, count))
		return false;
	for (s32 i = 0; i < aSaveList.Count(); ++i)
	{
		if (aSaveList[i]->HasContent() && !aSaveList[i]->Write(aFile))
			return false;
	}
	return true;
}

PLCO_PersistenceLoadedDatabases* PLCO_PersistenceManager::LoadDatabases(QF_File& aFile)
{
	PLCO_PersistenceStreamReader reader(aFile);
	PLCO_PersistenceLoadedDatabases* databases = new PLCO_PersistenceLoadedDatabases();
	u32 count = 0;
	bool readFlag = reader.ReadU32(count) && reader.ReserveCount(*databases, count, PLCO_PersistenceStream::MIN_DATABASE_BYTES);
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		PLCO_PersistenceDatabaseRead* database = new PLCO_PersistenceDatabaseRead();
		readFlag = database->Init(reader);
		// A database that was not read or not added is not in the list, so it is freed here, and
		// the cleared flag ends the loop.
		if (!readFlag || !databases->Add(database))
		{
			delete database;
			readFlag = false;
		}
	}
	// A stream is taken whole or not at all: one bad database discards those already read.
	if (!readFlag)
	{
		QC_ERROR("PLCO_PersistenceManager::LoadDatabases(): the stream in '%s' is damaged; nothing is loaded", aFile.GetName());
		delete databases;
		return nullptr;
	}
	return databases;
}

// Null means that the stream holds nothing for this type, which is also the case for a type that
// had no content when it was saved.
const PLCO_PersistenceDatabaseRead* PLCO_PersistenceManager::FindDatabaseRead(const PLCO_PersistenceLoadedDatabases& aDatabases, const char* aTypeName)
{
	for (s32 i = 0; i < aDatabases.Count(); ++i)
	{
		if (PrivSameName(aDatabases[i]->GetTypeName(), aTypeName))
			return aDatabases[i];
	}
	return nullptr;
}
