// PLCO_PersistentMember: one saved field of a persistent object, and its five
// kinds (a localised text, a block of raw bytes, a reference to another
// persistent object, a narrow text and a point in game time).
//
// A member knows its name (the key within the owner's lump), the address of
// the owner's field, and how to write that field as a member record of the
// persistence stream and take it back from a loaded lump. The owner creates
// its members through PLCO_PersistentBase's Add...Member operations, all of
// them in one block of its own, and destroys them. The member keeps the
// caller's name pointer, not a copy: the name (a literal or an entry of a
// static table) and the field must live as long as the owner.
//
// References are never saved as addresses: a pointer member keeps the
// target's type name and instance id, written when saving and turned back into
// the target's PLCO_PersistentBase address while loading. Points in time are
// saved relative to the game clock at the moment of saving.
//
// Members are used on the one thread that builds, saves and loads persistent
// objects. Record layouts: PLCO_PersistenceStream.h.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <functional>

class PLCO_PersistenceDatabaseReadLump;
class PLCO_PersistentBase;
class QF_File;

class PLCO_PersistentMember
{
public:
	// The tag written in front of every member record.
	enum Tag : u32
	{
		TAG_LOC_STRING = 0,
		TAG_MEMORY = 1,
		TAG_POINTER = 2,
		TAG_STRING = 3,
		TAG_TIME = 4,      // now or later than the save, or a negative "no time"
		TAG_PAST_TIME = 5, // earlier than the save: seconds relative to it, negative
		TAG_COUNT = 6,
	};

	// aName is kept as given (null is taken as an empty name).
	PLCO_PersistentMember(const char* aName, void* anAddress);
	virtual ~PLCO_PersistentMember();
	PLCO_PersistentMember(const PLCO_PersistentMember&) = delete;
	PLCO_PersistentMember& operator=(const PLCO_PersistentMember&) = delete;

	// Builds a copy of the member at aPlace (room of the member's own size
	// and alignment) and answers it; the owner then destroys this one. Used
	// when the owner's member block grows.
	virtual PLCO_PersistentMember* MoveTo(void* aPlace) = 0;

	// Pointer members take the current target's reference before a save and
	// find the stored target after a load; false (logged) when they cannot.
	// Every other kind answers true.
	virtual bool PreSaveValidatePointer(const char* anOwnerTypeName, u32 anOwnerId);
	virtual bool PostLoadValidatePointer(const char* anOwnerTypeName, u32 anOwnerId);
	// Writes the member record (tag, name, payload). False when the file
	// refuses the bytes or the value cannot be stored (logged).
	[[nodiscard]] virtual bool Write(QF_File& aFile) = 0;
	// Takes the value of the first record of this member's name and kind in
	// the lump; without one the field keeps its value. False (logged) when
	// the record does not fit the field.
	[[nodiscard]] virtual bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) = 0;
	// Offered every object that registers while a load runs.
	virtual void ResolvePointer(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId);

	const char* GetName() const { return myName; }
	// The owner's field the member stands for.
	const void* GetAddress() const { return myAddress; }

protected:
	PLCO_PersistentMember(PLCO_PersistentMember&& aMember) noexcept;
	bool PrivWriteTagAndName(QF_File& aFile, u32 aTag) const;

	const char* myName;
	void* myAddress;
};

// Tag 0: a wide engine string (UTF-16), stored with a 16-bit unit count, so
// a text of more than 65535 units cannot be saved (Write fails).
class PLCO_PersistentLocStringMember : public PLCO_PersistentMember
{
public:
	PLCO_PersistentLocStringMember(const char* aName, QC_Str<char16_t>* aText);
	PLCO_PersistentMember* MoveTo(void* aPlace) override;
	[[nodiscard]] bool Write(QF_File& aFile) override;
	[[nodiscard]] bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) override;
};

// Tag 1: a fixed number of raw bytes. A stored record of another size is
// refused on load.
class PLCO_PersistentMemoryMember : public PLCO_PersistentMember
{
public:
	PLCO_PersistentMemoryMember(const char* aName, void* anAddress, s32 aByteCount);
	PLCO_PersistentMember* MoveTo(void* aPlace) override;
	[[nodiscard]] bool Write(QF_File& aFile) override;
	[[nodiscard]] bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) override;
	s32 GetByteCount() const { return myByteCount; }

protected:
	s32 myByteCount;
};

// Tag 1 as well: raw bytes whose loaded value must pass a check before the
// field takes it. A saved value the check refuses (an index past its table,
// a count above its limit) is refused as a record of another size is: an
// error line, the field keeps its value and the load fails.
class PLCO_PersistentCheckedMemoryMember : public PLCO_PersistentMemoryMember
{
public:
	// aCheck: true when the aByteCount bytes at its argument are a value the
	// owner can use.
	typedef std::function<bool(const void*)> Check;
	PLCO_PersistentCheckedMemoryMember(const char* aName, void* anAddress, s32 aByteCount, Check aCheck);
	PLCO_PersistentMember* MoveTo(void* aPlace) override;
	[[nodiscard]] bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) override;

private:
	Check myCheck;
};

// Tag 2: the owner's field is a PLCO_PersistentBase pointer; the stored
// reference (type name, id) is empty / 0 when it names no target.
class PLCO_PersistentPointerMember : public PLCO_PersistentMember
{
public:
	PLCO_PersistentPointerMember(const char* aName, PLCO_PersistentBase** aPointer);
	PLCO_PersistentMember* MoveTo(void* aPlace) override;
	bool PreSaveValidatePointer(const char* anOwnerTypeName, u32 anOwnerId) override;
	bool PostLoadValidatePointer(const char* anOwnerTypeName, u32 anOwnerId) override;
	[[nodiscard]] bool Write(QF_File& aFile) override;
	[[nodiscard]] bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) override;
	void ResolvePointer(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId) override;

	const char* GetStoredTypeName() const { return myStoredTypeName; }
	u32 GetStoredId() const { return myStoredId; }

private:
	bool PrivNamesTarget() const;
	PLCO_PersistentBase** PrivField() const { return static_cast<PLCO_PersistentBase**>(myAddress); }

	QC_Str<char> myStoredTypeName;
	u32 myStoredId;
};

// Tag 3: a narrow engine string.
class PLCO_PersistentStringMember : public PLCO_PersistentMember
{
public:
	PLCO_PersistentStringMember(const char* aName, QC_Str<char>* aText);
	PLCO_PersistentMember* MoveTo(void* aPlace) override;
	[[nodiscard]] bool Write(QF_File& aFile) override;
	[[nodiscard]] bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) override;
};

// Tags 4 and 5: a float point in time, seconds of the game clock. A value
// below 0 means "no time" and is saved and loaded unchanged. Any other value
// t is saved as t - now (tag 4 when that is 0 or more, tag 5 when t already
// lay in the past) and loads as the stored offset + the clock at load, so a
// past moment comes back the same time before the load.
class PLCO_PersistentTimeMember : public PLCO_PersistentMember
{
public:
	PLCO_PersistentTimeMember(const char* aName, f32* aTime);
	PLCO_PersistentMember* MoveTo(void* aPlace) override;
	[[nodiscard]] bool Write(QF_File& aFile) override;
	[[nodiscard]] bool Load(const PLCO_PersistenceDatabaseReadLump& aLump) override;
};
