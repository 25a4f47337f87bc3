/*
 * Turns persistent state into the byte stream and back through two separate sets of classes. A
 * write database hands out lumps, which gather pointers to live members and own their dynamic
 * records, and its Write then passes down through lumps to records. On the way back one
 * PLCO_PersistenceStreamReader is handed from database to lump to record, and its failure flag,
 * once set, refuses the reads that follow. The two sides must agree field by field and in the same
 * order, since a field is found only by its position after the one before it. A failed Init leaves
 * a partly filled object whose destructor frees what it had read.
 */
#include "PLCO_PersistenceStream.h"

#include "PLCO_FindNamed.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentMember.h"
#include "QC_Debug.h"
#include "QF_File.h"

#include <cstring>

namespace
{
	constexpr s32 LIST_STEP = 16;
	// The largest count the u16 in front of a wide text can hold.
	constexpr u32 MAX_WIDE_UNITS = 0xFFFF;

	template <typename T>
	void PrivDeleteRecords(QC_GrowingArray<T*>& aList)
	{
		aList.DeleteAll();
		aList.Clear();
	}

	// Takes ownership of anItem whatever the outcome: after false it is already deleted, so the
	// caller must neither use nor delete it.
	template <typename T>
	bool PrivAppend(QC_GrowingArray<T*>& aList, T* anItem)
	{
		if (aList.Add(anItem))
			return true;
		delete anItem;
		return false;
	}

	// For the lists of one lump's member records, which share the lump's
	// count by kind: each grows by its size, so that a lump of many records
	// of one kind does not move its list for every sixteen.
	template <typename T>
	bool PrivAppendDoubling(QC_GrowingArray<T*>& aList, T* anItem)
	{
		// An empty list gets 16 places, then 32, then 64. The result of the append is still
		// decided by the Add in PrivAppend, not here.
		if (aList.Count() == aList.Capacity())
			aList.Reserve(aList.Capacity() * 2 > LIST_STEP ? aList.Capacity() * 2 : LIST_STEP);
		return PrivAppend(aList, anItem);
	}
}

bool PLCO_PersistenceStream::WriteU32(QF_File& aFile, u32 aValue)
{
	return QC_FileWriteU32(aFile, &aValue);
}

// The float's four bytes go through the same helper as an integer's, so both get the same
// treatment of byte order.
bool PLCO_PersistenceStream::WriteF32(QF_File& aFile, f32 aValue)
{
	return QC_FileWriteU32(aFile, &aValue);
}

bool PLCO_PersistenceStream::WriteBytes(QF_File& aFile, const void* aBytes, u32 aCount)
{
	// Zero bytes succeed without touching the file, which is what lets WriteText and WriteWideText
	// pass on a null text with length 0.
	return aCount == 0 || aFile.Write(aBytes, aCount);
}

bool PLCO_PersistenceStream::WriteText(QF_File& aFile, const char* aText)
{
	// Counts bytes without the terminator: "abc" is written as the number 3 and three bytes, seven
	// in all.
	u32 length = aText ? u32(std::strlen(aText)) : 0;
	return WriteU32(aFile, length) && WriteBytes(aFile, aText, length);
}

bool PLCO_PersistenceStream::WriteWideText(QF_File& aFile, const char16_t* aText)
{
	u32 length = 0;
	// Counts UTF-16 units, not characters, so a surrogate pair adds 2. A null text ends the loop
	// at once with length 0.
	while (aText && aText[length])
		++length;
	// Must come before the narrowing to u16: 65536 units would become a count of 0, and the reader
	// would take the text itself for the fields that follow.
	if (length > MAX_WIDE_UNITS)
	{
		QC_ERROR("PLCO_PersistenceStream::WriteWideText(): a text of %u units is longer than the 65535 a record holds", length);
		return false;
	}
	u16 count = u16(length);
	// Swaps only the copy that goes to the file; the byte count below is still worked out from
	// length.
	if (aFile.GetMode() & QF_File::MODE_SWAPPED)
		QC_SwapBytes16(&count);
	return aFile.Write(&count, sizeof(count)) && WriteBytes(aFile, aText, length * u32(sizeof(char16_t)));
}

PLCO_PersistenceStreamReader::PLCO_PersistenceStreamReader(QF_File& aFile)
	: myFile(aFile)
	, myFailedFlag(false)
{
}

u32 PLCO_PersistenceStreamReader::GetBytesLeft() const
{
	u32 size = myFile.GetSize();
	u32 position = myFile.GetPosition();
	// A position at or past the end gives 0; the plain unsigned subtraction would wrap to a huge
	// number and let every length check pass.
	return position < size ? size - position : 0;
}

void PLCO_PersistenceStreamReader::Fail(const char* aWhat)
{
	// Only the first failure is logged, as later ones merely follow from it. The byte named is
	// where the file stands now, so for a bad count or length it lies just behind that number.
	if (!myFailedFlag)
		QC_ERROR("PLCO_PersistenceStreamReader: damaged stream at byte %u of '%s': %s", myFile.GetPosition(), myFile.GetName(), aWhat);
	myFailedFlag = true;
}

bool PLCO_PersistenceStreamReader::CheckCount(u32 aCount, u32 aMinEntryBytes)
{
	if (myFailedFlag)
		return false;
	// The product needs 64 bits: 0x20000000 entries of 8 bytes make 2^32, which would wrap to 0 in
	// 32 bits and be accepted. The count itself has been read already and is not among the bytes
	// left.
	if (u64(aCount) * aMinEntryBytes > GetBytesLeft())
	{
		QC_Str<char> what;
		what.Format("a count of %u entries, more than the bytes left hold", aCount);
		Fail(what);
		return false;
	}
	return true;
}

// The gate in front of the reads: it refuses once the reader has failed, and otherwise turns a
// request beyond the end of the file into that failure before the file is touched.
bool PLCO_PersistenceStreamReader::PrivHave(u32 aCount, const char* aWhat)
{
	if (myFailedFlag)
		return false;
	if (aCount > GetBytesLeft())
	{
		Fail(aWhat);
		return false;
	}
	return true;
}

bool PLCO_PersistenceStreamReader::ReadU32(u32& aValue)
{
	// Set first, so that a failed read leaves 0 rather than an old value.
	aValue = 0;
	if (!PrivHave(4, "cut short in a number"))
		return false;
	if (!QC_FileReadU32(myFile, &aValue))
	{
		Fail("the file refused a read");
		return false;
	}
	return true;
}

bool PLCO_PersistenceStreamReader::ReadF32(f32& aValue)
{
	aValue = 0.0f;
	if (!PrivHave(4, "cut short in a time"))
		return false;
	if (!QC_FileReadU32InPlace(myFile, &aValue))
	{
		Fail("the file refused a read");
		return false;
	}
	return true;
}

bool PLCO_PersistenceStreamReader::ReadBytes(void* aBytes, u32 aCount)
{
	if (!PrivHave(aCount, "cut short in a block of bytes"))
		return false;
	// A block of zero bytes is valid and needs no read.
	if (aCount && !myFile.Read(aBytes, aCount))
	{
		Fail("the file refused a read");
		return false;
	}
	return true;
}

bool PLCO_PersistenceStreamReader::ReadText(QC_Str<char>& aText)
{
	aText.Clear();
	u32 length = 0;
	// The length is checked against the bytes left before SetLength, so a damaged length such as
	// 0xFFFFFFFF fails here instead of asking for that much memory.
	if (!ReadU32(length) || !PrivHave(length, "a text longer than the bytes left"))
		return false;
	if (length == 0)
		return true;
	aText.SetLength(length);
	// When this read fails, aText already has its new length but not its content; the caller must
	// drop it.
	return ReadBytes(aText.GetBuffer(), length);
}

bool PLCO_PersistenceStreamReader::ReadWideText(QC_Str<char16_t>& aText)
{
	aText.Clear();
	if (!PrivHave(2, "cut short in a text length"))
		return false;
	u16 count = 0;
	if (!myFile.Read(&count, sizeof(count)))
	{
		Fail("the file refused a read");
		return false;
	}
	// Must precede the size calculation: a count of 1 from a swapped file would otherwise be taken
	// as 256.
	if (myFile.GetMode() & QF_File::MODE_SWAPPED)
		QC_SwapBytes16(&count);
	// Cannot overflow: 65535 units make 131070 bytes.
	u32 bytes = u32(count) * u32(sizeof(char16_t));
	if (!PrivHave(bytes, "a text longer than the bytes left"))
		return false;
	if (count == 0)
		return true;
	aText.SetLength(count);
	return ReadBytes(aText.GetBuffer(), bytes);
}

PLCO_PersistenceDatabaseWriteLump::PLCO_PersistenceDatabaseWriteLump(u32 anInstanceId)
	: myInstanceId(anInstanceId)
{
	myMembers.Init(LIST_STEP, LIST_STEP);
	myDynamicMembers.Init(0, LIST_STEP);
	mySpareDynamicMembers.Init(0, LIST_STEP);
}

// myMembers is left out because those members belong to the live objects; only the dynamic
// records, in use or set aside, are the lump's own.
PLCO_PersistenceDatabaseWriteLump::~PLCO_PersistenceDatabaseWriteLump()
{
	PrivDeleteRecords(myDynamicMembers);
	PrivDeleteRecords(mySpareDynamicMembers);
}

void PLCO_PersistenceDatabaseWriteLump::Reuse(u32 anInstanceId)
{
	myInstanceId = anInstanceId;
	(void)myMembers.SetSize(0);
	// Runs backwards because PersistDynamicMember takes spares from the end: records A, B, C are
	// set aside as C, B, A, so A is handed out first again and an object that saves in the same
	// order gets each record back in its old place.
	for (s32 i = myDynamicMembers.Count() - 1; i >= 0; --i)
	{
		// A record that cannot be set aside is deleted here, since the list that owned it is
		// emptied below.
		if (!mySpareDynamicMembers.Add(myDynamicMembers[i]))
			delete myDynamicMembers[i];
	}
	(void)myDynamicMembers.SetSize(0);
}

// Only the pointer is kept, and Write calls through it, so the member must stay alive until the
// stream is written.
bool PLCO_PersistenceDatabaseWriteLump::AddMember(PLCO_PersistentMember* aMember)
{
	return aMember && myMembers.Add(aMember);
}

PLCO_PersistentDynamicMember* PLCO_PersistenceDatabaseWriteLump::PersistDynamicMember(const char* aTypeName, u32 aKey)
{
	const char* typeName = aTypeName ? aTypeName : "";
	for (s32 i = 0; i < myDynamicMembers.Count(); ++i)
	{
		const PLCO_PersistentDynamicMember* record = myDynamicMembers[i];
		// Both parts must match: key 3 may occur once under each type name. The search walks all
		// records of the lump, so its cost grows with their number.
		if (record->GetKey() == aKey && std::strcmp(record->GetTypeName(), typeName) == 0)
		{
			QC_ERROR("PLCO_PersistenceDatabaseWriteLump::PersistDynamicMember(): tried to add duplicate dynamic member, %s(%d)", typeName, s32(aKey));
			return nullptr;
		}
	}
	PLCO_PersistentDynamicMember* record = nullptr;
	if (const s32 spare = mySpareDynamicMembers.Count(); spare > 0)
	{
		// The record leaves the spare list before it joins the other one, so it never has two
		// owners that would both delete it.
		record = mySpareDynamicMembers[spare - 1];
		(void)mySpareDynamicMembers.SetSize(spare - 1);
		record->Reuse(typeName, aKey);
	}
	else
		record = new PLCO_PersistentDynamicMember(typeName, aKey);
	return PrivAppend(myDynamicMembers, record) ? record : nullptr;
}

// Each count goes out ahead of its records. A refused write returns at once and leaves the part
// already written in the file.
bool PLCO_PersistenceDatabaseWriteLump::Write(QF_File& aFile) const
{
	if (!PLCO_PersistenceStream::WriteU32(aFile, myInstanceId) || !PLCO_PersistenceStream::WriteU32(aFile, u32(myMembers.Count())))
		return false;
	for (s32 i = 0; i < myMembers.Count(); ++i)
	{
		if (!myMembers[i]->Write(aFile))
			return false;
	}
	if (!PLCO_PersistenceStream::WriteU32(aFile, u32(myDynamicMembers.Count())))
		return false;
	for (s32 i = 0; i < myDynamicMembers.Count(); ++i)
	{
		if (!myDynamicMembers[i]->Write(aFile))
			return false;
	}
	return true;
}

PLCO_PersistenceDatabaseWrite::PLCO_PersistenceDatabaseWrite(const char* aTypeName)
	: myTypeName(aTypeName)
{
	myLumps.Init(LIST_STEP, LIST_STEP);
}

PLCO_PersistenceDatabaseWrite::~PLCO_PersistenceDatabaseWrite()
{
	PrivDeleteRecords(myLumps);
}

// Asking again for an id gives the same lump with whatever it already holds, so an instance never
// gets two. Each call searches from the start, so opening a lump for each of many instances takes
// time that grows with the square of their number.
PLCO_PersistenceDatabaseWriteLump* PLCO_PersistenceDatabaseWrite::OpenLump(u32 anInstanceId)
{
	for (s32 i = 0; i < myLumps.Count(); ++i)
	{
		if (myLumps[i]->GetInstanceId() == anInstanceId)
			return myLumps[i];
	}
	PLCO_PersistenceDatabaseWriteLump* lump = new PLCO_PersistenceDatabaseWriteLump(anInstanceId);
	return PrivAppend(myLumps, lump) ? lump : nullptr;
}

bool PLCO_PersistenceDatabaseWrite::HasContent() const
{
	for (s32 i = 0; i < myLumps.Count(); ++i)
	{
		if (myLumps[i]->HasContent())
			return true;
	}
	return false;
}

bool PLCO_PersistenceDatabaseWrite::Write(QF_File& aFile) const
{
	u32 count = 0;
	// The test must be the same as in the loop that writes: with three lumps of which one is
	// empty, 2 is written and two lumps follow. Any difference would make the reader take the
	// wrong bytes for the next lump.
	for (s32 i = 0; i < myLumps.Count(); ++i)
		count += myLumps[i]->HasContent() ? 1 : 0;
	if (!PLCO_PersistenceStream::WriteText(aFile, myTypeName) || !PLCO_PersistenceStream::WriteU32(aFile, count))
		return false;
	for (s32 i = 0; i < myLumps.Count(); ++i)
	{
		if (myLumps[i]->HasContent() && !myLumps[i]->Write(aFile))
			return false;
	}
	return true;
}

PLCO_PersistenceDatabaseReadLump::PLCO_PersistenceDatabaseReadLump()
	: myInstanceId(0)
{
	myDynamicMembers.Init(0, LIST_STEP);
	myMemoryRecords.Init(0, LIST_STEP);
	myStringRecords.Init(0, LIST_STEP);
	myLocStringRecords.Init(0, LIST_STEP);
	myPointerRecords.Init(0, LIST_STEP);
	myTimeRecords.Init(0, LIST_STEP);
}

PLCO_PersistenceDatabaseReadLump::~PLCO_PersistenceDatabaseReadLump()
{
	PrivDeleteRecords(myDynamicMembers);
	PrivDeleteRecords(myMemoryRecords);
	PrivDeleteRecords(myStringRecords);
	PrivDeleteRecords(myLocStringRecords);
	PrivDeleteRecords(myPointerRecords);
	PrivDeleteRecords(myTimeRecords);
}

bool PLCO_PersistenceDatabaseReadLump::Init(PLCO_PersistenceStreamReader& aReader)
{
	u32 memberCount = 0;
	// The count covers members of all kinds together, so it is only checked; how many places each
	// kind's list needs is not known until the tags are read.
	if (!aReader.ReadU32(myInstanceId) || !aReader.ReadU32(memberCount) || !aReader.CheckCount(memberCount, PLCO_PersistenceStream::MIN_MEMBER_BYTES))
		return false;
	for (u32 i = 0; i < memberCount; ++i)
	{
		if (!PrivReadMember(aReader))
			return false;
	}
	u32 dynamicCount = 0;
	if (!aReader.ReadU32(dynamicCount) || !aReader.ReserveCount(myDynamicMembers, dynamicCount, PLCO_PersistenceStream::MIN_DYNAMIC_BYTES))
		return false;
	for (u32 i = 0; i < dynamicCount; ++i)
	{
		PLCO_PersistentDynamicMember* record = PLCO_PersistentDynamicMember::CreateFromStream(aReader);
		if (!record || !PrivAppend(myDynamicMembers, record))
			return false;
	}
	return true;
}

// Reads the tag and name common to all records, then the payload into the list of its kind. A
// record joins its list only when complete; until then each failing path deletes it. The order
// between records of different kinds is not kept, as they are looked up by kind and name.
bool PLCO_PersistenceDatabaseReadLump::PrivReadMember(PLCO_PersistenceStreamReader& aReader)
{
	u32 tag = 0;
	QC_Str<char> name;
	if (!aReader.ReadU32(tag) || !aReader.ReadText(name))
		return false;
	switch (tag)
	{
	case PLCO_PersistentMember::TAG_LOC_STRING:
	{
		LocStringRecord* record = new LocStringRecord();
		record->myName = name;
		if (!aReader.ReadWideText(record->myText))
		{
			delete record;
			return false;
		}
		return PrivAppendDoubling(myLocStringRecords, record);
	}
	case PLCO_PersistentMember::TAG_MEMORY:
	{
		u32 count = 0;
		if (!aReader.ReadU32(count))
			return false;
		// The first limit keeps the count within the signed myByteCount, the second within the
		// stream; both must hold before the buffer is allocated.
		if (count > 0x7FFFFFFFu || count > aReader.GetBytesLeft())
		{
			aReader.Fail("a block of bytes longer than the bytes left");
			return false;
		}
		MemoryRecord* record = new MemoryRecord();
		record->myName = name;
		record->myByteCount = s32(count);
		record->myBytes = new u8[count];
		if (!aReader.ReadBytes(record->myBytes, count))
		{
			// Frees the buffer as well, which the record has owned since the allocation.
			delete record;
			return false;
		}
		return PrivAppendDoubling(myMemoryRecords, record);
	}
	case PLCO_PersistentMember::TAG_POINTER:
	{
		PointerRecord* record = new PointerRecord();
		record->myName = name;
		if (!aReader.ReadText(record->myTypeName) || !aReader.ReadU32(record->myId))
		{
			delete record;
			return false;
		}
		return PrivAppendDoubling(myPointerRecords, record);
	}
	case PLCO_PersistentMember::TAG_STRING:
	{
		StringRecord* record = new StringRecord();
		record->myName = name;
		if (!aReader.ReadText(record->myText))
		{
			delete record;
			return false;
		}
		return PrivAppendDoubling(myStringRecords, record);
	}
	case PLCO_PersistentMember::TAG_TIME:
	case PLCO_PersistentMember::TAG_PAST_TIME:
	{
		TimeRecord* record = new TimeRecord();
		record->myName = name;
		// Both time tags share one record type, and this flag is all that still tells them apart
		// after loading.
		record->myPastFlag = tag == PLCO_PersistentMember::TAG_PAST_TIME;
		if (!aReader.ReadF32(record->myTime))
		{
			delete record;
			return false;
		}
		return PrivAppendDoubling(myTimeRecords, record);
	}
	// The size of a payload is known only from its tag, so an unknown one cannot be skipped and
	// reading has to stop.
	default:
		QC_ERROR("PLCO_PersistenceDatabaseReadLump::Init(): invalid member type encountered (%d)", s32(tag));
		return false;
	}
}

// Each finder searches the list of its own kind only: a name saved as text is not found as a block
// of bytes.
const PLCO_PersistenceDatabaseReadLump::MemoryRecord* PLCO_PersistenceDatabaseReadLump::FindMemoryRecord(const char* aName) const
{
	return PLCO_FindNamed(myMemoryRecords, aName);
}

const PLCO_PersistenceDatabaseReadLump::StringRecord* PLCO_PersistenceDatabaseReadLump::FindStringRecord(const char* aName) const
{
	return PLCO_FindNamed(myStringRecords, aName);
}

const PLCO_PersistenceDatabaseReadLump::LocStringRecord* PLCO_PersistenceDatabaseReadLump::FindLocStringRecord(const char* aName) const
{
	return PLCO_FindNamed(myLocStringRecords, aName);
}

const PLCO_PersistenceDatabaseReadLump::PointerRecord* PLCO_PersistenceDatabaseReadLump::FindPointerRecord(const char* aName) const
{
	return PLCO_FindNamed(myPointerRecords, aName);
}

const PLCO_PersistenceDatabaseReadLump::TimeRecord* PLCO_PersistenceDatabaseReadLump::FindTimeRecord(const char* aName) const
{
	return PLCO_FindNamed(myTimeRecords, aName);
}

const PLCO_PersistentDynamicMember* PLCO_PersistenceDatabaseReadLump::GetDynamicMember(s32 anIndex) const
{
	if (anIndex < 0 || anIndex >= myDynamicMembers.Count())
		return nullptr;
	return myDynamicMembers[anIndex];
}

PLCO_PersistenceDatabaseRead::PLCO_PersistenceDatabaseRead()
{
	myLumps.Init(0, LIST_STEP);
}

PLCO_PersistenceDatabaseRead::~PLCO_PersistenceDatabaseRead()
{
	PrivDeleteRecords(myLumps);
}

bool PLCO_PersistenceDatabaseRead::Init(PLCO_PersistenceStreamReader& aReader)
{
	u32 lumpCount = 0;
	if (!aReader.ReadText(myTypeName) || !aReader.ReadU32(lumpCount) || !aReader.ReserveCount(myLumps, lumpCount, PLCO_PersistenceStream::MIN_LUMP_BYTES))
		return false;
	for (u32 i = 0; i < lumpCount; ++i)
	{
		PLCO_PersistenceDatabaseReadLump* lump = new PLCO_PersistenceDatabaseReadLump();
		if (!lump->Init(aReader))
		{
			// The lump is not in the list yet, so the destructor would not reach it; the lumps
			// read before it stay in the list and are freed there.
			delete lump;
			return false;
		}
		if (!PrivAppend(myLumps, lump))
			return false;
	}
	return true;
}

// Null is an ordinary answer for an instance that had nothing to save, because the write side
// leaves out lumps without content.
const PLCO_PersistenceDatabaseReadLump* PLCO_PersistenceDatabaseRead::FindLump(u32 anInstanceId) const
{
	for (s32 i = 0; i < myLumps.Count(); ++i)
	{
		if (myLumps[i]->GetInstanceId() == anInstanceId)
			return myLumps[i];
	}
	return nullptr;
}

PLCO_PersistenceSaveList::PLCO_PersistenceSaveList()
{
	Init(LIST_STEP, LIST_STEP);
}

PLCO_PersistenceSaveList::~PLCO_PersistenceSaveList()
{
	DeleteAll();
}

PLCO_PersistenceLoadedDatabases::PLCO_PersistenceLoadedDatabases()
{
	Init(LIST_STEP, LIST_STEP);
}

// Lumps and records found in these databases are pointers into them and become invalid here.
PLCO_PersistenceLoadedDatabases::~PLCO_PersistenceLoadedDatabases()
{
	DeleteAll();
}
