/*
 * Builds the table of members that describes an object's saved fields and runs the load, save and
 * pointer passes over it. The Add functions construct each member in place in one heap block,
 * which grows by moving its members to a larger one. LoadMembers finds the object's lump by
 * instance id and lets every member read from it; SaveMembers opens a lump under the same id and
 * adds the members to it. Both then handle the run-time sub-objects through the two virtual hooks.
 * PrivRegister has to come first, since it supplies the id and the database that the rest relies
 * on.
 */
#include "PLCO_PersistentBase.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentMember.h"
#include "QC_Debug.h"

#include <new>
#include <utility>

namespace
{
	// The room of an object's first member block while its type has none
	// noted yet.
	constexpr s32 MEMBER_ROOM = 8;
	constexpr u32 MEMBER_BYTE_ROOM = 8 * 40;
	// The room of the block of members starts at a multiple of this; every
	// member kind fits it.
	constexpr u32 ROOM_ALIGNMENT = alignof(std::max_align_t);

	// Rounds up to the next multiple of anAlignment, which must be a power of two for the mask to
	// work: 13 aligned to 8 gives 20 & ~7 = 16, while 16 stays 16.
	constexpr u32 locAlignUp(u32 aValue, u32 anAlignment)
	{
		return (aValue + anAlignment - 1) & ~(anAlignment - 1);
	}
}

PLCO_PersistentBase::PLCO_PersistentBase()
	: myMemberBlock(nullptr)
	, myDatabase(nullptr)
	, myInstanceId(0)
	, myNextInstance(nullptr)
	, myPreviousInstance(nullptr)
	, myInstanceSet(nullptr)
{
}

// Here the block pointer is normally null already and the call returns at once; it frees something
// only for an object whose PrivUnregister never ran.
PLCO_PersistentBase::~PLCO_PersistentBase()
{
	// PLCO_Persistent<T> has destroyed the members already.
	PrivDestroyMembers();
}

bool PLCO_PersistentBase::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump&)
{
	return true;
}

bool PLCO_PersistentBase::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	QC_LOG("%s::CreateDynamicMember(): warning, unhandled dynamic member (type: %s, key: %d)", GetTypeName(), aMember.GetTypeName(), s32(aMember.GetKey()));
	return true;
}

// The count rises only after the constructor has finished, so the table never lists a half-built
// member. Making room may move all earlier members, so a member's address is good only until the
// next registration.
template <typename M, typename... A>
void PLCO_PersistentBase::PrivAddMember(A&&... someArguments)
{
	static_assert(alignof(M) <= ROOM_ALIGNMENT, "a member fits the block's alignment");
	void* place = PrivMakeRoom(u32(sizeof(M)), u32(alignof(M)));
	PLCO_PersistentMember* member = new (place) M(std::forward<A>(someArguments)...);
	myMemberBlock->GetTable()[myMemberBlock->myCount++] = member;
	if (myDatabase)
		myDatabase->NoteMemberRoom(myMemberBlock->myCount, myMemberBlock->myUsedBytes);
}

// Slots and bytes grow independently. With 300 of 320 bytes used, a 40-byte member aligned to 8
// starts at 304 and would end at 344, so the byte room becomes 688 while the slot count stays. A
// ninth member in a table of 8 doubles the table to 16 instead.
void* PLCO_PersistentBase::PrivMakeRoom(u32 aByteCount, u32 anAlignment)
{
	if (!myMemberBlock)
	{
		const s32 room = myDatabase ? myDatabase->GetMemberRoom() : 0;
		const u32 byteRoom = myDatabase ? myDatabase->GetMemberByteRoom() : 0;
		PrivGrow(room > 0 ? room : MEMBER_ROOM, byteRoom > 0 ? byteRoom : MEMBER_BYTE_ROOM);
	}
	u32 start = locAlignUp(myMemberBlock->myUsedBytes, anAlignment);
	if (myMemberBlock->myCount == myMemberBlock->myCapacity || start + aByteCount > myMemberBlock->myByteCapacity)
	{
		const s32 capacity = myMemberBlock->myCount < myMemberBlock->myCapacity ? myMemberBlock->myCapacity : 2 * myMemberBlock->myCapacity;
		const u32 byteCapacity = start + aByteCount <= myMemberBlock->myByteCapacity ? myMemberBlock->myByteCapacity : 2 * (start + aByteCount);
		PrivGrow(capacity, byteCapacity);
		start = locAlignUp(myMemberBlock->myUsedBytes, anAlignment);
	}
	myMemberBlock->myUsedBytes = start + aByteCount;
	// The block has to be read again here, as PrivGrow may have replaced it.
	return myMemberBlock->GetRoom() + start;
}

// Neither capacity may be below what the current block already uses, because everything in it is
// carried over. If the allocation throws, the object still has its old block untouched.
void PLCO_PersistentBase::PrivGrow(s32 aCapacity, u32 aByteCapacity)
{
	// The room starts at a multiple of ROOM_ALIGNMENT (the allocator's
	// blocks are aligned to it): the table is padded to an even count.
	static_assert(sizeof(MemberBlock) % ROOM_ALIGNMENT == 0 && ROOM_ALIGNMENT == 2 * sizeof(PLCO_PersistentMember*), "the room is aligned");
	// 5 becomes 6 and 8 stays 8; an odd count would leave the room one pointer short of its
	// alignment.
	const s32 capacity = (aCapacity + 1) & ~1;
	const std::size_t size = sizeof(MemberBlock) + sizeof(PLCO_PersistentMember*) * std::size_t(capacity) + aByteCapacity;
	MemberBlock* block = static_cast<MemberBlock*>(::operator new(size));
	block->myCount = 0;
	block->myCapacity = capacity;
	block->myUsedBytes = 0;
	block->myByteCapacity = aByteCapacity;
	if (MemberBlock* old = myMemberBlock)
	{
		// Every member goes to the same offset of the new room.
		PLCO_PersistentMember** table = old->GetTable();
		unsigned char* oldRoom = old->GetRoom();
		unsigned char* newRoom = block->GetRoom();
		for (s32 i = 0; i < old->myCount; ++i)
		{
			PLCO_PersistentMember* member = table[i];
			// Keeping the offset keeps the alignment too, since both rooms start at a multiple of
			// ROOM_ALIGNMENT. The source still needs its destructor run by hand, because the block
			// is released as raw memory.
			block->GetTable()[i] = member->MoveTo(newRoom + (reinterpret_cast<unsigned char*>(member) - oldRoom));
			member->~PLCO_PersistentMember();
		}
		block->myCount = old->myCount;
		block->myUsedBytes = old->myUsedBytes;
		::operator delete(old);
	}
	myMemberBlock = block;
}

void PLCO_PersistentBase::PrivDestroyMembers()
{
	MemberBlock* block = myMemberBlock;
	if (!block)
		return;
	// Cleared first, so that a second call does nothing and GetMemberCount already answers 0.
	myMemberBlock = nullptr;
	PLCO_PersistentMember** table = block->GetTable();
	for (s32 i = 0; i < block->myCount; ++i)
		table[i]->~PLCO_PersistentMember();
	::operator delete(block);
}

void PLCO_PersistentBase::AddTimeMember(const char* aName, f32* aTime)
{
	PrivAddMember<PLCO_PersistentTimeMember>(aName, aTime);
}

void PLCO_PersistentBase::AddPointerMember(const char* aName, PLCO_PersistentBase** aPointer)
{
	PrivAddMember<PLCO_PersistentPointerMember>(aName, aPointer);
}

void PLCO_PersistentBase::AddLocStringMember(const char* aName, QC_Str<char16_t>* aText)
{
	PrivAddMember<PLCO_PersistentLocStringMember>(aName, aText);
}

void PLCO_PersistentBase::AddStringMember(const char* aName, QC_Str<char>* aText)
{
	PrivAddMember<PLCO_PersistentStringMember>(aName, aText);
}

bool PLCO_PersistentBase::AddMemoryMember(const char* aName, void* anAddress, u32 aByteCount)
{
	// The member takes a signed size: 0x80000000 would turn negative in the cast below.
	if (aByteCount > 0x7FFFFFFFu)
	{
		QC_ERROR("%s::AddMemoryMember(): member '%s' of %u bytes is too large to save", GetTypeName(), aName ? aName : "", aByteCount);
		return false;
	}
	PrivAddMember<PLCO_PersistentMemoryMember>(aName, anAddress, s32(aByteCount));
	return true;
}

void PLCO_PersistentBase::PrivRefuseFlagCount(const char* aName, u32 aByteCount) const
{
	QC_ERROR("%s::AddMemoryMember(): flag member '%s' registered with %u bytes; a flag is saved as its own size only", GetTypeName(), aName ? aName : "", aByteCount);
}

void PLCO_PersistentBase::PrivRefuseFlagOffsets(const char* aName, u32 aByteCount) const
{
	QC_ERROR("%s::AddFlaggedMemoryMember(): member '%s' of %u bytes leaves a flag outside its saved bytes", GetTypeName(), aName ? aName : "", aByteCount);
}

// The std::function lets the header's templates pass checks of different types to this one
// ordinary function.
void PLCO_PersistentBase::PrivAddCheckedMember(const char* aName, void* anAddress, s32 aByteCount, std::function<bool(const void*)> aCheck)
{
	PrivAddMember<PLCO_PersistentCheckedMemoryMember>(aName, anAddress, aByteCount, std::move(aCheck));
}

// Only reports the failure: the field keeps the refused value, so the caller has to cope with it
// until the load is given up.
void PLCO_PersistentBase::RefuseLoadedValue(const char* aName) const
{
	QC_ERROR("%s::LoadMembers(): member %s of instance %u holds a value out of range", GetTypeName(), aName ? aName : "", myInstanceId);
	PLCO_PersistenceManager::NoteLoadFailure();
}

// A member that fails does not stop the others, but a refused dynamic record ends the load at
// once. Either way the failure is noted once per call. When called from a constructor, the virtual
// calls reach the overrides of the class under construction, not those of a class derived from it.
bool PLCO_PersistentBase::LoadMembers()
{
	if (!PLCO_PersistenceManager::IsLoading())
		return true;
	const char* typeName = GetTypeName();
	const PLCO_PersistenceDatabaseRead* database = PLCO_PersistenceManager::GetDatabaseRead(typeName);
	if (!database)
	{
		QC_LOG("%s::LoadMembers(): not setup for loading", typeName);
		return true;
	}
	// The object must carry the id it was saved under, or its state is not found and it keeps its
	// defaults.
	const PLCO_PersistenceDatabaseReadLump* lump = database->FindLump(myInstanceId);
	if (!lump)
		return true;

	bool loadedFlag = true;
	for (s32 i = 0; i < GetMemberCount(); ++i)
	{
		PLCO_PersistentMember* member = myMemberBlock->GetTable()[i];
		if (!member->Load(*lump))
		{
			QC_ERROR("%s::LoadMembers(): member %s of instance %u could not take its saved value", typeName, member->GetName(), myInstanceId);
			loadedFlag = false;
		}
	}
	for (s32 i = 0; i < lump->GetDynamicMemberCount(); ++i)
	{
		const PLCO_PersistentDynamicMember* record = lump->GetDynamicMember(i);
		if (!CreateDynamicMember(*record))
		{
			QC_ERROR("%s::LoadMembers(): failed to created dynamic member (type: %s, key: %d)", typeName, record->GetTypeName(), s32(record->GetKey()));
			PLCO_PersistenceManager::NoteLoadFailure();
			return false;
		}
	}
	if (!loadedFlag)
		PLCO_PersistenceManager::NoteLoadFailure();
	return loadedFlag;
}

// Stops at the first failure, and what was added to the lump by then is not taken back.
bool PLCO_PersistentBase::SaveMembers(PLCO_PersistenceDatabaseWrite& aDatabase)
{
	const char* typeName = GetTypeName();
	PLCO_PersistenceDatabaseWriteLump* lump = aDatabase.OpenLump(myInstanceId);
	if (!lump)
	{
		QC_ERROR("%s::SaveMembers(): failed to open lump %d for writing", typeName, s32(myInstanceId));
		return false;
	}
	for (s32 i = 0; i < GetMemberCount(); ++i)
	{
		PLCO_PersistentMember* member = myMemberBlock->GetTable()[i];
		if (!lump->AddMember(member))
		{
			QC_ERROR("%s::SaveMembers(): failed to add member %s of instance %u", typeName, member->GetName(), myInstanceId);
			return false;
		}
	}
	if (!PersistDynamicMembers(*lump))
	{
		QC_ERROR("%s::SaveMembers(): PersistDynamicMembers() failed for instance %d of type '%s'", typeName, s32(myInstanceId), typeName);
		return false;
	}
	return true;
}

bool PLCO_PersistentBase::PreSaveValidatePointers()
{
	const char* typeName = GetTypeName();
	bool validFlag = true;
	for (s32 i = 0; i < GetMemberCount(); ++i)
	{
		PLCO_PersistentMember* member = myMemberBlock->GetTable()[i];
		if (!member->PreSaveValidatePointer(typeName, myInstanceId))
		{
			QC_ERROR("%s[%d].%s had no pointer target.", typeName, s32(myInstanceId), member->GetName());
			validFlag = false;
		}
	}
	return validFlag;
}

bool PLCO_PersistentBase::PostLoadValidatePointers()
{
	const char* typeName = GetTypeName();
	bool validFlag = true;
	for (s32 i = 0; i < GetMemberCount(); ++i)
	{
		if (!myMemberBlock->GetTable()[i]->PostLoadValidatePointer(typeName, myInstanceId))
			validFlag = false;
	}
	return validFlag;
}

// There is no early exit, because several fields may refer to the same object.
void PLCO_PersistentBase::ResolvePointers(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId)
{
	for (s32 i = 0; i < GetMemberCount(); ++i)
		myMemberBlock->GetTable()[i]->ResolvePointer(anObject, aTypeName, anId);
}

// The id is settled before the object is linked, so the search cannot find the object itself. With
// id 7 taken and 12 the next free one, a request for 7 gets 12.
void PLCO_PersistentBase::PrivRegister(PLCO_PersistenceManager::Database& aDatabase, u32 anId)
{
	u32 id = anId;
	if (id != 0 && aDatabase.FindInstanceById(id))
	{
		id = aDatabase.GetNextFreeId();
		QC_ERROR("PLCO_Persistent<%s>: instance id %u is already taken by a live object, the new object gets %u", aDatabase.GetTypeName(), anId, id);
	}
	else if (id == 0)
		id = aDatabase.GetNextFreeId();

	myDatabase = &aDatabase;
	myInstanceId = id;
	if (!PLCO_PersistenceManager::IsRegistered(&aDatabase))
		PLCO_PersistenceManager::AddDatabase(&aDatabase);
	aDatabase.LinkInstance(this);
	// Comes last, when the object is in the list under its final id. Its derived part is not yet
	// constructed and it has no members, so little more than its address can be used.
	PLCO_PersistenceManager::OnObjectCreated(aDatabase.GetTypeName(), this, id);
}

void PLCO_PersistentBase::PrivUnregister(PLCO_PersistenceManager::Database& aDatabase)
{
	// The derived class's fields are already destroyed at this point while the members still point
	// at them, so the members go before anything else.
	PrivDestroyMembers();
	aDatabase.UnlinkInstance(this);
}
