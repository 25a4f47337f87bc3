// PLCO_PersistentBase: the base of every object whose state survives a save
// game. Classes derive from PLCO_Persistent<T> (PLCO_Persistent.h), which
// gives the object an instance id unique among the live objects of T and
// links it into T's instance list.
//
// The object describes its saved state as named members that point at its
// own fields: in its constructor, after every field has its default, it
// registers each field with one Add...Member call (fixed order, names unique
// within the class), then calls LoadMembers, which does nothing outside a
// load, so one constructor serves new and loaded objects. Run-time
// sub-objects are saved through PersistDynamicMembers and re-created in
// CreateDynamicMember. References to other persistent objects are fields of
// type PLCO_PersistentBase* (the target's base address) registered with
// AddPointerMember; they are saved as type name and instance id.
//
// The object owns its members, kept in one block of its own (the table of
// members in registration order, then the members); the block is made at the
// first registration with the room the type's objects took so far (the
// database keeps it), so that most objects allocate it once. Objects are
// created, destroyed, saved and loaded on one thread; nothing here locks.
#pragma once

#include "PLCO_PersistenceManager.h"
#include "QC_Str.h"
#include "QC_Types.h"

#include <array>
#include <cstddef>
#include <functional>
#include <type_traits>

class PLCO_PersistenceDatabaseWrite;
class PLCO_PersistenceDatabaseWriteLump;
class PLCO_PersistentDynamicMember;
class PLCO_PersistentMember;

class PLCO_PersistentBase
{
public:
	virtual ~PLCO_PersistentBase();
	PLCO_PersistentBase(const PLCO_PersistentBase&) = delete;
	PLCO_PersistentBase& operator=(const PLCO_PersistentBase&) = delete;

	// The registered name of the object's persistent type.
	virtual const char* GetTypeName() const = 0;
	// Adds one dynamic member record per run-time sub-object to the lump
	// (PLCO_PersistenceDatabaseWriteLump::PersistDynamicMember) and fills it.
	// False fails the save. The base adds nothing.
	[[nodiscard]] virtual bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump);
	// Re-creates the sub-object of one record found in the object's lump.
	// False stops the object's load. The base logs a warning and goes on.
	[[nodiscard]] virtual bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember);

	// Registration of the fields; names and fields belong to the caller and
	// must live as long as the object: the member keeps the name's pointer,
	// not a copy, so a name is a literal or an entry of a static table.
	void AddTimeMember(const char* aName, f32* aTime);
	void AddPointerMember(const char* aName, PLCO_PersistentBase** aPointer);
	void AddLocStringMember(const char* aName, QC_Str<char16_t>* aText);
	void AddStringMember(const char* aName, QC_Str<char>* aText);
	// A block of raw bytes; false (logged, nothing added) for a count above
	// 2^31 - 1. Prefer the typed form below.
	bool AddMemoryMember(const char* aName, void* anAddress, u32 aByteCount);
	// A plain fixed-size record (integers, floats, enumerations, fixed arrays
	// of them): saved as its bytes, refused on load when the stored size
	// differs. Pointers are never saved as bytes. A bool, or a fixed array of
	// bools, is saved as its bytes too (one a flag) but loads only when every
	// stored byte is 0 or 1: any other byte fails the member's load with an
	// error line, as a damaged file does, and the field keeps its value.
	template <typename R>
	bool AddMemoryMember(const char* aName, R* aRecord)
	{
		static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>, "a raw member is a plain record");
		static_assert(!std::is_pointer_v<R> && !std::is_member_pointer_v<R>, "pointers are saved as references, not bytes");
		if constexpr (ourIsFlagRecord<R>)
		{
			PrivAddCheckedMember(aName, aRecord, s32(sizeof(R)), &PrivAreFlagBytes<sizeof(R)>);
			return true;
		}
		else
		{
			return AddMemoryMember(aName, static_cast<void*>(aRecord), u32(sizeof(R)));
		}
	}
	// The raw form given a typed field: a bool field or array of bools whose
	// size is the count takes the typed form's check; a flag field with any
	// other count is refused (logged, nothing added), as its other bytes
	// could not be checked.
	template <typename R>
		requires(!std::is_void_v<R>)
	bool AddMemoryMember(const char* aName, R* anAddress, u32 aByteCount)
	{
		if constexpr (ourIsFlagRecord<R>)
		{
			if (aByteCount != sizeof(R))
			{
				PrivRefuseFlagCount(aName, aByteCount);
				return false;
			}
			return AddMemoryMember(aName, anAddress);
		}
		else
		{
			return AddMemoryMember(aName, static_cast<void*>(anAddress), aByteCount);
		}
	}
	// A plain record with bool fields, saved as its first aByteCount bytes
	// (what follows them is saved by other members or not at all), its bool
	// fields at someFlagOffsets (byte offsets within the record): it loads
	// only when each of those bytes is 0 or 1, as a flag member does; any
	// other byte fails the member's load with an error line, and the record
	// keeps its value. A record that holds flags is registered so, never
	// through the raw form, which cannot see them. False (logged, nothing
	// added) for a count beyond the record or a flag outside the saved bytes.
	template <typename R, std::size_t N>
	bool AddFlaggedMemoryMember(const char* aName, R* aRecord, u32 aByteCount, const std::array<u32, N>& someFlagOffsets)
	{
		static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>, "a raw member is a plain record");
		static_assert(!ourIsFlagRecord<R>, "a bool or an array of bools takes the typed form");
		bool insideFlag = aByteCount <= sizeof(R);
		for (u32 offset : someFlagOffsets)
			insideFlag = insideFlag && offset < aByteCount;
		if (!insideFlag)
		{
			PrivRefuseFlagOffsets(aName, aByteCount);
			return false;
		}
		PrivAddCheckedMember(aName, aRecord, s32(aByteCount), [someFlagOffsets](const void* aValue) {
			const unsigned char* bytes = static_cast<const unsigned char*>(aValue);
			for (u32 offset : someFlagOffsets)
			{
				if (bytes[offset] > 1)
					return false;
			}
			return true;
		});
		return true;
	}
	// A plain record that the owner uses as an index, a count or an id: a
	// loaded value that aCheck (called with the loaded record, true for a
	// usable value) refuses fails the member's load with an error line, as a
	// damaged file does, and the field keeps its value. A flag record is
	// offered to aCheck only when its bytes are 0 or 1.
	template <typename R, typename C>
	void AddCheckedMemoryMember(const char* aName, R* aRecord, C aCheck)
	{
		static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>, "a raw member is a plain record");
		static_assert(!std::is_pointer_v<R> && !std::is_member_pointer_v<R>, "pointers are saved as references, not bytes");
		PrivAddCheckedMember(aName, aRecord, s32(sizeof(R)), [aCheck](const void* aValue) {
			if constexpr (ourIsFlagRecord<R>)
			{
				if (!PrivAreFlagBytes<sizeof(R)>(aValue))
					return false;
			}
			return aCheck(*static_cast<const R*>(aValue));
		});
	}
	// An integer, or a fixed array of integers, each of whose loaded values
	// lies in [aLow, aHigh]: the common case of the checked form.
	template <typename R>
	void AddBoundedMemoryMember(const char* aName, R* aRecord, s64 aLow, s64 aHigh)
	{
		AddCheckedMemoryMember(aName, aRecord, [aLow, aHigh](const R& aValue) { return PrivAllWithin(aValue, aLow, aHigh); });
	}

	// For a loaded value that can only be checked once the object is built
	// (an index into a table made after LoadMembers): logs that the member
	// aName holds a value out of range and fails the load (FinishLoad).
	void RefuseLoadedValue(const char* aName) const;

	// Takes the object's saved state while a load runs; true outside a load
	// and when the stream holds nothing for the object. False (logged, and
	// noted for FinishLoad) when a member or a dynamic member could not be
	// taken back.
	bool LoadMembers();
	// Opens the object's lump in aDatabase, adds its members and its dynamic
	// members. False (logged) fails the save.
	[[nodiscard]] bool SaveMembers(PLCO_PersistenceDatabaseWrite& aDatabase);
	// Every member is checked, also after a failure; false when any failed.
	bool PreSaveValidatePointers();
	bool PostLoadValidatePointers();
	// Offers a new object to every member (while a load runs).
	void ResolvePointers(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId);

	u32 GetInstanceId() const { return myInstanceId; }
	PLCO_PersistentBase* GetNextInstance() const { return myNextInstance; }
	s32 GetMemberCount() const { return myMemberBlock ? myMemberBlock->myCount : 0; }
	// The members in registration order; null for an index out of range.
	const PLCO_PersistentMember* GetMember(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < GetMemberCount() ? myMemberBlock->GetTable()[anIndex] : nullptr;
	}

protected:
	PLCO_PersistentBase();
	// Gives the id (0: the next free one; an id a live object of the type
	// already holds is refused with an error line and replaced by the next
	// free one), links the object into the type's list and tells the manager.
	void PrivRegister(PLCO_PersistenceManager::Database& aDatabase, u32 anId);
	// Destroys the members and unlinks the object.
	void PrivUnregister(PLCO_PersistenceManager::Database& aDatabase);

private:
	friend class PLCO_PersistenceManager::Database;
	friend class PLCO_PersistentInstanceSet;

	// The header of the member block. The table of myCapacity member
	// pointers follows it, then myByteCapacity bytes of room in which the
	// members are built one after the other (myUsedBytes of them taken).
	struct MemberBlock
	{
		s32 myCount;
		s32 myCapacity;
		u32 myUsedBytes;
		u32 myByteCapacity;

		PLCO_PersistentMember** GetTable() { return reinterpret_cast<PLCO_PersistentMember**>(this + 1); }
		PLCO_PersistentMember* const* GetTable() const { return reinterpret_cast<PLCO_PersistentMember* const*>(this + 1); }
		unsigned char* GetRoom() { return reinterpret_cast<unsigned char*>(GetTable() + myCapacity); }
	};
	static_assert(sizeof(MemberBlock) % alignof(PLCO_PersistentMember*) == 0, "the table follows the header");

	// A bool or a fixed array of bools (of any rank): its bytes are flags.
	template <typename R>
	static constexpr bool ourIsFlagRecord = std::is_same_v<std::remove_cv_t<std::remove_all_extents_t<R>>, bool>;
	static_assert(sizeof(bool) == 1, "a saved flag is one byte");

	// True when each of the N bytes at aBytes is 0 or 1.
	template <std::size_t N>
	static bool PrivAreFlagBytes(const void* aBytes)
	{
		const unsigned char* bytes = static_cast<const unsigned char*>(aBytes);
		for (std::size_t i = 0; i < N; ++i)
		{
			if (bytes[i] > 1)
				return false;
		}
		return true;
	}
	void PrivRefuseFlagCount(const char* aName, u32 aByteCount) const;
	void PrivRefuseFlagOffsets(const char* aName, u32 aByteCount) const;

	template <typename R>
	static bool PrivAllWithin(const R& aValue, s64 aLow, s64 aHigh)
	{
		if constexpr (std::is_array_v<R>)
		{
			for (const auto& element : aValue)
			{
				if (!PrivAllWithin(element, aLow, aHigh))
					return false;
			}
			return true;
		}
		else
		{
			static_assert(std::is_integral_v<R> || std::is_enum_v<R>, "a bounded member holds integers");
			const s64 value = s64(aValue);
			return value >= aLow && value <= aHigh;
		}
	}

	// Builds a member of kind M at the end of the block (growing it when
	// full) and appends it to the table.
	template <typename M, typename... A>
	void PrivAddMember(A&&... someArguments);
	// Room for one more member of aByteCount bytes aligned to anAlignment.
	void* PrivMakeRoom(u32 aByteCount, u32 anAlignment);
	void PrivGrow(s32 aCapacity, u32 aByteCapacity);
	void PrivDestroyMembers();
	void PrivAddCheckedMember(const char* aName, void* anAddress, s32 aByteCount, std::function<bool(const void*)> aCheck);

	MemberBlock* myMemberBlock;
	// The type's database (set by PrivRegister): it keeps the room the
	// type's objects take.
	PLCO_PersistenceManager::Database* myDatabase;
	u32 myInstanceId;
	PLCO_PersistentBase* myNextInstance;
	PLCO_PersistentBase* myPreviousInstance;
	// The instance set whose list holds the object (null: none), which it
	// leaves when it is destroyed, whatever set is current then.
	PLCO_PersistentInstanceSet* myInstanceSet;
};
