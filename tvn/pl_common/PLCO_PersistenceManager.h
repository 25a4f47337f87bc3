// PLCO_PersistenceManager: the one registry of persistent types and the
// driver of saving and loading (static operations over one instance).
//
// Each persistent type has one Database (its PLCO_PersistentInstanceManager,
// PLCO_Persistent.h) holding its type name and its list of live instances.
// Start-up registers the types explicitly, in the order their databases are
// to appear in a saved stream, and ShutdownTypes ends them explicitly before
// the program exits: nothing depends on the order of static initialisers or
// destructors. The instance exists from the first registered type to the
// removal of the last one; lookups answer false / null outside that span.
//
// Saving: Save checks every pointer, collects every lump and writes the
// stream in one pass (nothing reaches the file when collecting fails).
// Loading: StartLoad reads the whole stream into memory; the game then
// re-creates its objects in the ordinary way, each constructor pulling its
// own state (PLCO_PersistentBase::LoadMembers); FinishLoad drops the loaded
// data and checks that every pointer found its target. An object that could
// not take its saved state (a raw record of another size, a sub-object it
// could not re-create) makes FinishLoad fail as well.
//
// The game clock is read through the reader that start-up installs with
// SetGameTimeReader (the frame clock's current game time); without one the
// clock reads 0.
//
// The live objects are kept per instance set: each thread starts with a set
// of its own, and a match installs its own set (SetCurrentInstances) while
// it runs, so that two matches in one process keep their ids, saves and
// pointer lookups apart. The registered types and the load in progress are
// the process's: one load at a time.
//
// One thread per instance set: the one that builds, destroys, saves and
// loads its persistent objects. No locks.
#pragma once

#include "QC_Types.h"

#include <atomic>
#include <vector>

class PLCO_PersistenceDatabaseRead;
class PLCO_PersistenceDatabaseWrite;
class PLCO_PersistenceLoadedDatabases;
class PLCO_PersistenceSaveList;
class PLCO_PersistentBase;
class QF_File;

// The live instances of every type as one match sees them: the first
// instance of each database. An object stays in the set current when it was
// built, so a set must be current whenever one of its objects is built; a
// destroyed object leaves its own set whatever set is current (a match's
// objects may be built on its loading thread and destroyed on the main
// thread, while neither uses the other's set). Destroying a set leaves its
// objects alive, in no set.
class PLCO_PersistentInstanceSet
{
public:
	PLCO_PersistentInstanceSet() = default;
	~PLCO_PersistentInstanceSet();
	PLCO_PersistentInstanceSet(const PLCO_PersistentInstanceSet&) = delete;
	PLCO_PersistentInstanceSet& operator=(const PLCO_PersistentInstanceSet&) = delete;

private:
	friend class PLCO_PersistenceManager;
	// One entry of a list's table by id; id 0 marks a free entry (no live
	// object has id 0).
	struct Entry
	{
		u32 myId;
		PLCO_PersistentBase* myObject;
	};
	// One database's live instances: the list in construction order (linked
	// through the objects), its last element, and the same objects by id in
	// a table of their own (open addressing, linear probing, a power of two
	// of entries at most three quarters used), so that adding, removing and
	// finding one never walks the list and never allocates but to grow the
	// table. The highest live id is the last object's while the ids rise
	// along the list (no neighbours fall), else the one noted, found again
	// in the table when the object that held it went.
	struct List
	{
		// The index of the entry of anId, -1 when none.
		s32 FindEntry(u32 anId) const;
		// False when the id is taken.
		bool AddEntry(u32 anId, PLCO_PersistentBase* anObject);
		void RemoveEntry(s32 anIndex);
		u32 GetHighestId();

		PLCO_PersistentBase* myFirst = nullptr;
		PLCO_PersistentBase* myLast = nullptr;
		std::vector<Entry> myById;
		// An id's first entry to try: the top bits of its product with a
		// large odd number (32 - myShift bits: the table's size).
		u32 myShift = 32;
		u32 myCount = 0;
		// Neighbours in the list whose ids fall (0: the list is in id order).
		u32 myFallCount = 0;
		// The highest live id, unless myHighestLostFlag.
		u32 myHighest = 0;
		bool myHighestLostFlag = false;
	};
	std::vector<List> myLists;
};

class PLCO_PersistenceManager
{
public:
	// One persistent type: its registered name and its live instances, in
	// construction order.
	class Database
	{
	public:
		explicit Database(const char* aTypeName);
		virtual ~Database();
		Database(const Database&) = delete;
		Database& operator=(const Database&) = delete;

		const char* GetTypeName() const { return myTypeName; }
		// The first live instance of the current instance set.
		PLCO_PersistentBase* GetFirstInstance() const { return PrivList().myFirst; }

		// Adds a write database for the type to the list and a lump per
		// instance. False (logged) when the list already has one of that
		// name or an instance fails to save.
		[[nodiscard]] bool Save(PLCO_PersistenceSaveList& aSaveList);
		// Every instance is checked, also after a failure; false (logged)
		// when any failed.
		bool PreSaveValidatePointers();
		bool PostLoadValidatePointers();
		// True with this type's name and the object's id when the object is
		// one of this type's live instances.
		bool FindInstance(const PLCO_PersistentBase* anObject, const char*& aTypeName, u32& anId) const;
		// Offers the new object to every member of every instance.
		void ResolvePointersTo(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId);
		// Deletes every live instance (each unlinks itself), then removes the
		// database from the manager.
		void Shutdown();

		// The instance list, kept by PLCO_Persistent<T>.
		PLCO_PersistentBase* FindInstanceById(u32 anId) const;
		// 1 + the highest live id (1 for none); the lowest unused id when the
		// highest is the largest there is.
		u32 GetNextFreeId() const;
		void LinkInstance(PLCO_PersistentBase* anObject);
		void UnlinkInstance(PLCO_PersistentBase* anObject);

		// The most members one object of the type registered so far, and
		// the most bytes they took in its member block (0 before the first):
		// the room a new object's block gets at once. Any thread.
		s32 GetMemberRoom() const { return myMemberRoom.load(std::memory_order_relaxed); }
		u32 GetMemberByteRoom() const { return myMemberByteRoom.load(std::memory_order_relaxed); }
		void NoteMemberRoom(s32 aCount, u32 aByteCount)
		{
			if (aCount > myMemberRoom.load(std::memory_order_relaxed))
				myMemberRoom.store(aCount, std::memory_order_relaxed);
			if (aByteCount > myMemberByteRoom.load(std::memory_order_relaxed))
				myMemberByteRoom.store(aByteCount, std::memory_order_relaxed);
		}

	private:
		friend class PLCO_PersistenceManager;

		PLCO_PersistentInstanceSet::List& PrivList() const;
		// The list of aSet (created when missing).
		PLCO_PersistentInstanceSet::List& PrivList(PLCO_PersistentInstanceSet& aSet) const;
		// Takes the object of anId out of the list, given its neighbours
		// (the object itself is not read).
		static void PrivCutOut(PLCO_PersistentInstanceSet::List& aList, PLCO_PersistentBase* aPrevious, PLCO_PersistentBase* aNext, u32 anId);

		const char* myTypeName;
		// The database's place in every instance set, fixed for the process.
		u32 myIndex;
		// Databases are shared by every instance set; the room is only a
		// hint, a lost update costs one more growth.
		std::atomic<s32> myMemberRoom{ 0 };
		std::atomic<u32> myMemberByteRoom{ 0 };
		// In the manager's list (AddDatabase, RemoveDatabase): every new
		// object asks.
		std::atomic<bool> myRegisteredFlag{ false };
	};

	// Makes aSet the calling thread's current instance set (null: the
	// thread's own) and answers the one current before (null: the thread's
	// own).
	static PLCO_PersistentInstanceSet* SetCurrentInstances(PLCO_PersistentInstanceSet* aSet);
	static PLCO_PersistentInstanceSet* GetCurrentInstances() { return ourCurrentInstances; }

	typedef f32 (*GameTimeReader)();
	// Installs the reader of the current game time in seconds; null reads 0.
	static void SetGameTimeReader(GameTimeReader aReader);
	static f32 GetCurrentTime();

	// Appends a database (creating the instance); a database already in the
	// list stays where it is.
	static void AddDatabase(Database* aDatabase);
	// Removes it (nothing when absent); the last removal deletes the instance.
	static void RemoveDatabase(Database* aDatabase);
	static bool IsRegistered(const Database* aDatabase);
	// The registered types in registration order (the order of a saved
	// stream); null for an index out of range.
	static s32 GetDatabaseCount();
	static Database* GetDatabase(s32 anIndex);
	// Ends every registered type, the last registered first.
	static void ShutdownTypes();

	static bool IsLoading();
	// The loaded database of that exact name; null outside a load.
	static const PLCO_PersistenceDatabaseRead* GetDatabaseRead(const char* aTypeName);
	// The live object of that exact type name and id (the first when several
	// share it); null for id 0 or an empty name.
	static PLCO_PersistentBase* FindObject(const char* aTypeName, u32 anId);
	// The type name and id of the live object registered at that address.
	// False (logged) when there is none; the address is never read.
	static bool FindObjectForCurrentPointer(const PLCO_PersistentBase* anObject, const char*& aTypeName, u32& anId);
	// Called by every registration: while loading, the new object is offered
	// to every pointer member of every live object.
	static void OnObjectCreated(const char* aTypeName, PLCO_PersistentBase* anObject, u32 anId);
	// Called by an object that could not take its saved state during a load.
	static void NoteLoadFailure();

	// aSaveGamePath serves the log lines only. aFile is positioned where the
	// stream goes; neither call opens, closes or rewinds it.
	[[nodiscard]] static bool Save(const char* aSaveGamePath, QF_File& aFile);
	[[nodiscard]] static bool StartLoad(const char* aSaveGamePath, QF_File& aFile);
	// Ends the load; true when every pointer found its target and every
	// object took its saved state. Outside a load: true.
	[[nodiscard]] static bool FinishLoad();
	static bool PreSaveValidatePointers();
	static bool PostLoadValidatePointers();

	// The stream (PLCO_PersistenceStream.h).
	// A new write database appended to the list; null when the list holds
	// one of that name.
	static PLCO_PersistenceDatabaseWrite* CreateDatabaseWrite(PLCO_PersistenceSaveList& aSaveList, const char* aTypeName);
	// Writes only the databases that have a lump with content.
	[[nodiscard]] static bool WriteDatabases(const PLCO_PersistenceSaveList& aSaveList, QF_File& aFile);
	// Reads the whole stream; null (logged) on any failure. The caller owns
	// the result.
	[[nodiscard]] static PLCO_PersistenceLoadedDatabases* LoadDatabases(QF_File& aFile);
	static const PLCO_PersistenceDatabaseRead* FindDatabaseRead(const PLCO_PersistenceLoadedDatabases& aDatabases, const char* aTypeName);

private:
	struct Instance;
	static Instance* ourInstance;
	// Null: the thread's own set.
	static inline thread_local PLCO_PersistentInstanceSet* ourCurrentInstances = nullptr;
	// The instances of database anIndex in the current set.
	static PLCO_PersistentInstanceSet::List& PrivInstances(u32 anIndex);
	// The set current on this thread (the thread's own when no match
	// installed one).
	static PLCO_PersistentInstanceSet& PrivCurrentSet();
	static GameTimeReader ourGameTimeReader;
};

// Makes aSet the current instance set of this thread while it lives and
// gives the thread its earlier set back (a play mode's loading task builds
// the match's objects in the mode's own set).
class PLCO_ScopedInstanceSet
{
public:
	explicit PLCO_ScopedInstanceSet(PLCO_PersistentInstanceSet& aSet)
		: myEarlier(PLCO_PersistenceManager::SetCurrentInstances(&aSet))
	{
	}
	~PLCO_ScopedInstanceSet() { (void)PLCO_PersistenceManager::SetCurrentInstances(myEarlier); }
	PLCO_ScopedInstanceSet(const PLCO_ScopedInstanceSet&) = delete;
	PLCO_ScopedInstanceSet& operator=(const PLCO_ScopedInstanceSet&) = delete;

private:
	PLCO_PersistentInstanceSet* myEarlier;
};
