#include "PLCO_PersistentBase.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentMember.h"
#include "QC_Debug.h"

namespace
{
	constexpr s32 MEMBER_ROOM = 16;
}

PLCO_PersistentBase::PLCO_PersistentBase()
	: myInstanceId(0)
	, myNextInstance(nullptr)
	, myPreviousInstance(nullptr)
{
}

PLCO_PersistentBase::~PLCO_PersistentBase()
{
	// PLCO_Persistent<T> has deleted the members already; this only frees
	// the array's storage.
	myMembers.DeleteAll();
	myMembers.Clear();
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

void PLCO_PersistentBase::PrivAddMember(PLCO_PersistentMember* aMember)
{
	if (!myMembers.Add(aMember))
		delete aMember;
}

void PLCO_PersistentBase::AddTimeMember(const char* aName, f32* aTime)
{
	PrivAddMember(new PLCO_PersistentTimeMember(aName, aTime));
}

void PLCO_PersistentBase::AddPointerMember(const char* aName, PLCO_PersistentBase** aPointer)
{
	PrivAddMember(new PLCO_PersistentPointerMember(aName, aPointer));
}

void PLCO_PersistentBase::AddLocStringMember(const char* aName, QC_Str<char16_t>* aText)
{
	PrivAddMember(new PLCO_PersistentLocStringMember(aName, aText));
}

void PLCO_PersistentBase::AddStringMember(const char* aName, QC_Str<char>* aText)
{
	PrivAddMember(new PLCO_PersistentStringMember(aName, aText));
}

bool PLCO_PersistentBase::AddMemoryMember(const char* aName, void* anAddress, u32 aByteCount)
{
	if (aByteCount > 0x7FFFFFFFu)
	{
		QC_ERROR("%s::AddMemoryMember(): member '%s' of %u bytes is too large to save", GetTypeName(), aName ? aName : "", aByteCount);
		return false;
	}
	PrivAddMember(new PLCO_PersistentMemoryMember(aName, anAddress, s32(aByteCount)));
	return true;
}

void PLCO_PersistentBase::PrivRefuseFlagCount(const char* aName, u32 aByteCount) const
{
	QC_ERROR("%s::AddMemoryMember(): flag member '%s' registered with %u bytes; a flag is saved as its own size only", GetTypeName(), aName ? aName : "", aByteCount);
}

void PLCO_PersistentBase::PrivAddCheckedMember(const char* aName, void* anAddress, s32 aByteCount, std::function<bool(const void*)> aCheck)
{
	PrivAddMember(new PLCO_PersistentCheckedMemoryMember(aName, anAddress, aByteCount, std::move(aCheck)));
}

void PLCO_PersistentBase::RefuseLoadedValue(const char* aName) const
{
	QC_ERROR("%s::LoadMembers(): member %s of instance %u holds a value out of range", GetTypeName(), aName ? aName : "", myInstanceId);
	PLCO_PersistenceManager::NoteLoadFailure();
}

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
	const PLCO_PersistenceDatabaseReadLump* lump = database->FindLump(myInstanceId);
	if (!lump)
		return true;

	bool loadedFlag = true;
	for (s32 i = 0; i < myMembers.Count(); ++i)
	{
		if (!myMembers[i]->Load(*lump))
		{
			QC_ERROR("%s::LoadMembers(): member %s of instance %u could not take its saved value", typeName, myMembers[i]->GetName(), myInstanceId);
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

bool PLCO_PersistentBase::SaveMembers(PLCO_PersistenceDatabaseWrite& aDatabase)
{
	const char* typeName = GetTypeName();
	PLCO_PersistenceDatabaseWriteLump* lump = aDatabase.OpenLump(myInstanceId);
	if (!lump)
	{
		QC_ERROR("%s::SaveMembers(): failed to open lump %d for writing", typeName, s32(myInstanceId));
		return false;
	}
	for (s32 i = 0; i < myMembers.Count(); ++i)
	{
		if (!lump->AddMember(myMembers[i]))
		{
			QC_ERROR("%s::SaveMembers(): failed to add member %s of instance %u", typeName, myMembers[i]->GetName(), myInstanceId);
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
	for (s32 i = 0; i < myMembers.Count(); ++i)
	{
		if (!myMembers[i]->PreSaveValidatePointer(typeName, myInstanceId))
		{
			QC_ERROR("%s[%d].%s had no pointer target.", typeName, s32(myInstanceId), myMembers[i]->GetName());
			validFlag = false;
		}
	}
	return validFlag;
}

bool PLCO_PersistentBase::PostLoadValidatePointers()
{
	const char* typeName = GetTypeName();
	bool validFlag = true;
	for (s32 i = 0; i < myMembers.Count(); ++i)
	{
		if (!myMembers[i]->PostLoadValidatePointer(typeName, myInstanceId))
			validFlag = false;
	}
	return validFlag;
}

void PLCO_PersistentBase::ResolvePointers(PLCO_PersistentBase* anObject, const char* aTypeName, u32 anId)
{
	for (s32 i = 0; i < myMembers.Count(); ++i)
		myMembers[i]->ResolvePointer(anObject, aTypeName, anId);
}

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

	myMembers.Init(MEMBER_ROOM, MEMBER_ROOM);
	myInstanceId = id;
	if (!PLCO_PersistenceManager::IsRegistered(&aDatabase))
		PLCO_PersistenceManager::AddDatabase(&aDatabase);
	aDatabase.LinkInstance(this);
	PLCO_PersistenceManager::OnObjectCreated(aDatabase.GetTypeName(), this, id);
}

void PLCO_PersistentBase::PrivUnregister(PLCO_PersistenceManager::Database& aDatabase)
{
	myMembers.DeleteAll();
	aDatabase.UnlinkInstance(this);
}
