/*
 * Carries an owner's fields to and from a save, with one class for each kind of field. Before a
 * save PreSaveValidatePointer turns an object pointer into a type name and id, then Write puts out
 * tag, name and payload. Load looks the record up by name in the lump and fills the field; a
 * missing record is no error. A reference is joined to its object in Load if the target exists by
 * then, in ResolvePointer when it registers later, or at the latest in PostLoadValidatePointer,
 * which reports a target still missing.
 */
#include "PLCO_PersistentMember.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "QC_Debug.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

PLCO_PersistentMember::PLCO_PersistentMember(const char* aName, void* anAddress)
	: myName(aName ? aName : "")
	, myAddress(anAddress)
{
}

// The member owns neither the name nor the field, so a move copies both pointers and the source
// stays usable until the owner destroys it.
PLCO_PersistentMember::PLCO_PersistentMember(PLCO_PersistentMember&& aMember) noexcept
	: myName(aMember.myName)
	, myAddress(aMember.myAddress)
{
}

PLCO_PersistentMember::~PLCO_PersistentMember() = default;

bool PLCO_PersistentMember::PreSaveValidatePointer(const char*, u32)
{
	return true;
}

bool PLCO_PersistentMember::PostLoadValidatePointer(const char*, u32)
{
	return true;
}

void PLCO_PersistentMember::ResolvePointer(PLCO_PersistentBase*, const char*, u32)
{
}

// The common head of a member record; the payload has to follow directly.
bool PLCO_PersistentMember::PrivWriteTagAndName(QF_File& aFile, u32 aTag) const
{
	return PLCO_PersistenceStream::WriteU32(aFile, aTag) && PLCO_PersistenceStream::WriteText(aFile, myName);
}

// ---------------------------------------------------------------------------

PLCO_PersistentLocStringMember::PLCO_PersistentLocStringMember(const char* aName, QC_Str<char16_t>* aText)
	: PLCO_PersistentMember(aName, aText)
{
}

// The base class cannot know the size or type to build, so each kind constructs its own class at
// aPlace.
PLCO_PersistentMember* PLCO_PersistentLocStringMember::MoveTo(void* aPlace)
{
	return new (aPlace) PLCO_PersistentLocStringMember(std::move(*this));
}

bool PLCO_PersistentLocStringMember::Write(QF_File& aFile)
{
	const QC_Str<char16_t>& text = *static_cast<QC_Str<char16_t>*>(myAddress);
	if (!PrivWriteTagAndName(aFile, TAG_LOC_STRING))
		return false;
	// The tag and name are already in the file at this point, so a refused text leaves a partial
	// record behind.
	if (!PLCO_PersistenceStream::WriteWideText(aFile, text))
	{
		QC_ERROR("PLCO_PersistentLocStringMember::Write(): member %s could not be written", myName);
		return false;
	}
	return true;
}

bool PLCO_PersistentLocStringMember::Load(const PLCO_PersistenceDatabaseReadLump& aLump)
{
	if (const PLCO_PersistenceDatabaseReadLump::LocStringRecord* record = aLump.FindLocStringRecord(myName))
		*static_cast<QC_Str<char16_t>*>(myAddress) = record->myText;
	return true;
}

// ---------------------------------------------------------------------------

PLCO_PersistentMemoryMember::PLCO_PersistentMemoryMember(const char* aName, void* anAddress, s32 aByteCount)
	: PLCO_PersistentMember(aName, anAddress)
	, myByteCount(aByteCount)
{
}

PLCO_PersistentMember* PLCO_PersistentMemoryMember::MoveTo(void* aPlace)
{
	return new (aPlace) PLCO_PersistentMemoryMember(std::move(*this));
}

// The bytes go out as they lie in memory, so the field must be plain data: an address inside it
// would mean nothing after a load. The size goes first for Load to compare.
bool PLCO_PersistentMemoryMember::Write(QF_File& aFile)
{
	return PrivWriteTagAndName(aFile, TAG_MEMORY) && PLCO_PersistenceStream::WriteU32(aFile, u32(myByteCount))
		&& PLCO_PersistenceStream::WriteBytes(aFile, myAddress, u32(myByteCount));
}

bool PLCO_PersistentMemoryMember::Load(const PLCO_PersistenceDatabaseReadLump& aLump)
{
	const PLCO_PersistenceDatabaseReadLump::MemoryRecord* record = aLump.FindMemoryRecord(myName);
	if (!record)
		return true;
	// Only the size is compared here, so the layout of a saved struct has to stay as it is: two
	// swapped s32 fields would keep the size and load into each other's place.
	if (record->myByteCount != myByteCount)
	{
		QC_ERROR("PLCO_PersistentMemoryMember::Load(): member %s was saved with %d bytes but holds %d; it keeps its value", myName, record->myByteCount, myByteCount);
		return false;
	}
	// memcpy may not be given a null pointer even for zero bytes, so an empty block skips the
	// call.
	if (myByteCount > 0)
		std::memcpy(myAddress, record->myBytes, u32(myByteCount));
	return true;
}

// ---------------------------------------------------------------------------

PLCO_PersistentCheckedMemoryMember::PLCO_PersistentCheckedMemoryMember(const char* aName, void* anAddress, s32 aByteCount, Check aCheck)
	: PLCO_PersistentMemoryMember(aName, anAddress, aByteCount)
	, myCheck(std::move(aCheck))
{
}

// Without this override the inherited one would build a plain memory member at aPlace, and the
// check would be lost when the owner's block grows.
PLCO_PersistentMember* PLCO_PersistentCheckedMemoryMember::MoveTo(void* aPlace)
{
	return new (aPlace) PLCO_PersistentCheckedMemoryMember(std::move(*this));
}

bool PLCO_PersistentCheckedMemoryMember::Load(const PLCO_PersistenceDatabaseReadLump& aLump)
{
	const PLCO_PersistenceDatabaseReadLump::MemoryRecord* record = aLump.FindMemoryRecord(myName);
	// Nothing to check in these cases; the base class accepts a missing record, and logs and
	// refuses one of another size.
	if (!record || record->myByteCount != myByteCount)
		return PLCO_PersistentMemoryMember::Load(aLump);
	// The stored bytes may sit at any address: the check reads an aligned
	// copy. The copy's room is kept for the thread's next checks (a load
	// checks the same large members of every new game again), so that a load
	// does not allocate and fill it each time.
	thread_local std::vector<std::max_align_t> value;
	// Rounds up to whole units and adds one: with 16-byte units, 20 bytes give 35 / 16 = 2, plus 1
	// = 3. The extra unit gives the check a real address even for 0 bytes.
	const std::size_t words = (u32(myByteCount) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1;
	// The buffer grows but does not shrink, so bytes past myByteCount may be left from another
	// member and the check must not read them. Nor may it load another checked member, which would
	// overwrite the value being checked.
	if (value.size() < words)
		value.resize(words);
	if (myByteCount > 0)
		std::memcpy(value.data(), record->myBytes, u32(myByteCount));
	// The field has not been touched yet, which is how it keeps its value on a refusal.
	if (!myCheck(value.data()))
	{
		QC_ERROR("PLCO_PersistentCheckedMemoryMember::Load(): member %s holds a value out of range; it keeps its value", myName);
		return false;
	}
	return PLCO_PersistentMemoryMember::Load(aLump);
}

// ---------------------------------------------------------------------------

PLCO_PersistentPointerMember::PLCO_PersistentPointerMember(const char* aName, PLCO_PersistentBase** aPointer)
	: PLCO_PersistentMember(aName, aPointer)
	, myStoredId(0)
{
}

PLCO_PersistentMember* PLCO_PersistentPointerMember::MoveTo(void* aPlace)
{
	return new (aPlace) PLCO_PersistentPointerMember(std::move(*this));
}

// Both parts are needed, so an id of 0 counts as no target whatever the type name says.
bool PLCO_PersistentPointerMember::PrivNamesTarget() const
{
	return !myStoredTypeName.IsEmpty() && myStoredId != 0;
}

// Must run before Write, which puts out the stored reference and does not look at the field
// itself.
bool PLCO_PersistentPointerMember::PreSaveValidatePointer(const char* anOwnerTypeName, u32 anOwnerId)
{
	PLCO_PersistentBase* target = *PrivField();
	if (!target)
	{
		myStoredTypeName.Clear();
		myStoredId = 0;
		return true;
	}
	const char* typeName = nullptr;
	u32 id = 0;
	if (PLCO_PersistenceManager::FindObjectForCurrentPointer(target, typeName, id))
	{
		myStoredTypeName = typeName;
		myStoredId = id;
		return true;
	}
	// The target is gone: the save holds no reference rather than one to
	// whatever the old reference names now.
	QC_ERROR("%s(%d)::%s -> %s(%d) INVALID", anOwnerTypeName, s32(anOwnerId), myName, myStoredTypeName.GetText(), s32(myStoredId));
	// Cleared after the error line, which still prints the old reference.
	myStoredTypeName.Clear();
	myStoredId = 0;
	return false;
}

// Looks the target up again even when Load or ResolvePointer has already set the field, so the
// field ends with the object found under that reference now.
bool PLCO_PersistentPointerMember::PostLoadValidatePointer(const char* anOwnerTypeName, u32 anOwnerId)
{
	if (!PrivNamesTarget())
		return true;
	PLCO_PersistentBase* target = PLCO_PersistenceManager::FindObject(myStoredTypeName, myStoredId);
	if (!target)
	{
		QC_ERROR("%s(%d)::%s -> %s(%d) INVALID", anOwnerTypeName, s32(anOwnerId), myName, myStoredTypeName.GetText(), s32(myStoredId));
		return false;
	}
	*PrivField() = target;
	return true;
}

bool PLCO_PersistentPointerMember::Write(QF_File& aFile)
{
	return PrivWriteTagAndName(aFile, TAG_POINTER) && PLCO_PersistenceStream::WriteText(aFile, myStoredTypeName)
		&& PLCO_PersistenceStream::WriteU32(aFile, myStoredId);
}

bool PLCO_PersistentPointerMember::Load(const PLCO_PersistenceDatabaseReadLump& aLump)
{
	const PLCO_PersistenceDatabaseReadLump::PointerRecord* record = aLump.FindPointerRecord(myName);
	if (!record)
		return true;
	// Kept before the lookup, because a target that does not exist yet is matched against these
	// two values when it registers.
	myStoredTypeName = record->myTypeName;
	myStoredId = record->myId;
	// The field is written only when a target is found; otherwise it keeps what the owner had put
	// there.
	if (PrivNamesTarget())
	{
		if (PLCO_PersistentBase* target = PLCO_PersistenceManager::FindObject(myStoredTypeName, myStoredId))
			*PrivField() = target;
	}
	return true;
}

void PLCO_PersistentPointerMember::ResolvePointer(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId)
{
	// The id alone does not name an object: an object with the same id but another type is passed
	// over. The null test has to come before strcmp.
	if (PrivNamesTarget() && anId == myStoredId && aTypeName && std::strcmp(aTypeName, myStoredTypeName) == 0)
		*PrivField() = anObject;
}

// ---------------------------------------------------------------------------

PLCO_PersistentStringMember::PLCO_PersistentStringMember(const char* aName, QC_Str<char>* aText)
	: PLCO_PersistentMember(aName, aText)
{
}

PLCO_PersistentMember* PLCO_PersistentStringMember::MoveTo(void* aPlace)
{
	return new (aPlace) PLCO_PersistentStringMember(std::move(*this));
}

bool PLCO_PersistentStringMember::Write(QF_File& aFile)
{
	const QC_Str<char>& text = *static_cast<QC_Str<char>*>(myAddress);
	return PrivWriteTagAndName(aFile, TAG_STRING) && PLCO_PersistenceStream::WriteText(aFile, text);
}

// Answers true without a record as well, so a field that the save does not hold keeps its current
// text.
bool PLCO_PersistentStringMember::Load(const PLCO_PersistenceDatabaseReadLump& aLump)
{
	if (const PLCO_PersistenceDatabaseReadLump::StringRecord* record = aLump.FindStringRecord(myName))
		*static_cast<QC_Str<char>*>(myAddress) = record->myText;
	return true;
}

// ---------------------------------------------------------------------------

PLCO_PersistentTimeMember::PLCO_PersistentTimeMember(const char* aName, f32* aTime)
	: PLCO_PersistentMember(aName, aTime)
{
}

PLCO_PersistentMember* PLCO_PersistentTimeMember::MoveTo(void* aPlace)
{
	return new (aPlace) PLCO_PersistentTimeMember(std::move(*this));
}

bool PLCO_PersistentTimeMember::Write(QF_File& aFile)
{
	f32 time = *static_cast<f32*>(myAddress);
	// A negative value is no moment on the clock, so it must not be shifted by the current time.
	if (time < 0.0f)
		return PrivWriteTagAndName(aFile, TAG_TIME) && PLCO_PersistenceStream::WriteF32(aFile, time);
	// With the clock at 100, a time of 130 is stored as 30 with TAG_TIME, and 90 as -10 with
	// TAG_PAST_TIME. The second tag is what tells that -10 from a negative "no time".
	f32 relative = time - PLCO_PersistenceManager::GetCurrentTime();
	u32 tag = relative >= 0.0f ? TAG_TIME : TAG_PAST_TIME;
	return PrivWriteTagAndName(aFile, tag) && PLCO_PersistenceStream::WriteF32(aFile, relative);
}

bool PLCO_PersistentTimeMember::Load(const PLCO_PersistenceDatabaseReadLump& aLump)
{
	const PLCO_PersistenceDatabaseReadLump::TimeRecord* record = aLump.FindTimeRecord(myName);
	if (!record)
		return true;
	f32 stored = record->myTime;
	// With the clock at 500, a stored 30 loads as 530 and a past -10 as 490, while -1 without the
	// past flag stays -1.
	bool relativeFlag = record->myPastFlag || stored >= 0.0f;
	*static_cast<f32*>(myAddress) = relativeFlag ? stored + PLCO_PersistenceManager::GetCurrentTime() : stored;
	return true;
}
