// The persistence stream: the byte image of every persistent object, embedded
// in a save game behind the save game's own header (it has no header,
// version or checksum of its own).
//
// Saving builds the write side in memory first: one PLCO_PersistenceDatabaseWrite
// per registered type, one PLCO_PersistenceDatabaseWriteLump per instance,
// holding pointers to the instance's live members (read only when the
// stream is written) and the dynamic member records it owns. Loading reads
// the whole stream into the read side (PLCO_PersistenceDatabaseRead,
// PLCO_PersistenceDatabaseReadLump), which stays in memory until the load
// finishes so that objects re-created in any order can find their lumps.
// The persistence manager owns both lists (PLCO_PersistenceManager.h).
//
// Layout. u32/u16 little-endian (swapped when the file is in swapped mode;
// save games never are), f32 an IEEE single in the same order; str = u32 byte
// count + bytes, no terminator; wstr = u16 count of UTF-16 units + units.
//
//   stream           u32 database count      databases that have a lump with content
//                    database x count        in the order of the registered types
//   database         str type name           the registered type name
//                    u32 lump count          lumps with content
//                    lump x count            in the order of the type's instance list
//   lump             u32 instance id
//                    u32 member count
//                    member record x count   in the owner's registration order
//                    u32 dynamic member count
//                    dynamic record x count  in the order the owner added them
//   member record    u32 tag, str name, payload by tag:
//                      0 localised text      wstr
//                      1 raw bytes           u32 byte count, the bytes
//                      2 reference           str target type name (empty for none),
//                                            u32 target id (0 for none)
//                      3 text                str
//                      4 time                f32: time - now at saving (>= 0), or
//                                            the unchanged value when below 0
//                      5 past time           f32: time - now at saving (< 0), for
//                                            a moment already past when saving
//   dynamic record   str type name, u32 key,
//                    u32 count, (str name, str value) x count
//                    u32 count, (str name, wstr value) x count
//                    u32 count, (str name, str target type name, u32 target id) x count
//
// Reading fails (logged, everything read freed) on a tag outside 0 to 5, a
// negative byte count, and any count or length that reaches past the end of
// the file: nothing is allocated before the bytes are known to be there. A
// count of entries is refused as soon as it is read when its entries, at
// their smallest (PLCO_PersistenceStream::MIN_..._BYTES), cannot fit in the
// bytes left; a list read from the stream gets its room once.
//
// One thread: the one that saves and loads persistent objects.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class PLCO_PersistentDynamicMember;
class PLCO_PersistentMember;
class QF_File;

// Writers of the stream's fields; false when the file refuses the bytes.
namespace PLCO_PersistenceStream
{
	// The fewest bytes an entry of each counted list takes.
	constexpr u32 MIN_DATABASE_BYTES = 8;  // type name, lump count
	constexpr u32 MIN_LUMP_BYTES = 12;     // id, member count, dynamic count
	constexpr u32 MIN_MEMBER_BYTES = 10;   // tag, name, an empty wide text
	constexpr u32 MIN_DYNAMIC_BYTES = 20;  // type name, key, three counts
	constexpr u32 MIN_PARAMETER_BYTES = 8; // name, value
	constexpr u32 MIN_LOC_PARAMETER_BYTES = 6;
	constexpr u32 MIN_POINTER_BYTES = 12;  // name, target type name, id

	[[nodiscard]] bool WriteU32(QF_File& aFile, u32 aValue);
	[[nodiscard]] bool WriteF32(QF_File& aFile, f32 aValue);
	// str: a null text is written as an empty one.
	[[nodiscard]] bool WriteText(QF_File& aFile, const char* aText);
	// wstr: false (logged) for a text of more than 65535 units.
	[[nodiscard]] bool WriteWideText(QF_File& aFile, const char16_t* aText);
	[[nodiscard]] bool WriteBytes(QF_File& aFile, const void* aBytes, u32 aCount);
}

// Reads the stream's fields from a file, never past its end. The first short
// read or impossible value is logged once and makes every later read fail.
class PLCO_PersistenceStreamReader
{
public:
	explicit PLCO_PersistenceStreamReader(QF_File& aFile);

	[[nodiscard]] bool ReadU32(u32& aValue);
	[[nodiscard]] bool ReadF32(f32& aValue);
	[[nodiscard]] bool ReadText(QC_Str<char>& aText);
	[[nodiscard]] bool ReadWideText(QC_Str<char16_t>& aText);
	[[nodiscard]] bool ReadBytes(void* aBytes, u32 aCount);
	// Reports a damaged value found by the caller; every later read fails.
	void Fail(const char* aWhat);
	// A count of entries just read, each of which takes at least
	// aMinEntryBytes of the stream: false (logged as a damaged stream) when
	// they cannot all fit in the bytes left.
	[[nodiscard]] bool CheckCount(u32 aCount, u32 aMinEntryBytes);
	// CheckCount, and aList gets room for the aCount entries, so that a
	// list read from the stream grows once.
	template <typename T>
	[[nodiscard]] bool ReserveCount(QC_GrowingArray<T>& aList, u32 aCount, u32 aMinEntryBytes)
	{
		if (!CheckCount(aCount, aMinEntryBytes))
			return false;
		aList.Reserve(aList.Count() + s32(aCount));
		return true;
	}

	u32 GetBytesLeft() const;
	bool HasFailed() const { return myFailedFlag; }

private:
	bool PrivHave(u32 aCount, const char* aWhat);

	QF_File& myFile;
	bool myFailedFlag;
};

class PLCO_PersistenceDatabaseWriteLump
{
public:
	explicit PLCO_PersistenceDatabaseWriteLump(u32 anInstanceId);
	~PLCO_PersistenceDatabaseWriteLump();
	PLCO_PersistenceDatabaseWriteLump(const PLCO_PersistenceDatabaseWriteLump&) = delete;
	PLCO_PersistenceDatabaseWriteLump& operator=(const PLCO_PersistenceDatabaseWriteLump&) = delete;

	u32 GetInstanceId() const { return myInstanceId; }
	// Appends a pointer to a live member (not owned).
	bool AddMember(PLCO_PersistentMember* aMember);
	// A new empty record, owned by the lump, for the caller to fill; null
	// (logged) when the lump already holds one of that type name and key.
	PLCO_PersistentDynamicMember* PersistDynamicMember(const char* aTypeName, u32 aKey);
	// Empties the lump to be the lump of anInstanceId anew. Its records are
	// set aside, and the records asked for next are made of them (see
	// PLCO_PersistentDynamicMember::Reuse).
	void Reuse(u32 anInstanceId);
	bool HasContent() const { return myMembers.Count() > 0 || myDynamicMembers.Count() > 0; }
	s32 GetMemberCount() const { return myMembers.Count(); }
	s32 GetDynamicMemberCount() const { return myDynamicMembers.Count(); }
	// The records in the order they were added (index below the count).
	const PLCO_PersistentDynamicMember& GetDynamicMember(s32 anIndex) const { return *myDynamicMembers[anIndex]; }

	[[nodiscard]] bool Write(QF_File& aFile) const;

private:
	u32 myInstanceId;
	QC_GrowingArray<PLCO_PersistentMember*> myMembers;
	QC_GrowingArray<PLCO_PersistentDynamicMember*> myDynamicMembers;
	// Set aside by Reuse, the first record last.
	QC_GrowingArray<PLCO_PersistentDynamicMember*> mySpareDynamicMembers;
};

class PLCO_PersistenceDatabaseWrite
{
public:
	explicit PLCO_PersistenceDatabaseWrite(const char* aTypeName);
	~PLCO_PersistenceDatabaseWrite();
	PLCO_PersistenceDatabaseWrite(const PLCO_PersistenceDatabaseWrite&) = delete;
	PLCO_PersistenceDatabaseWrite& operator=(const PLCO_PersistenceDatabaseWrite&) = delete;

	const char* GetTypeName() const { return myTypeName; }
	// The lump with that id, or a new empty one appended; owned by the
	// database. Null only when the list cannot grow.
	PLCO_PersistenceDatabaseWriteLump* OpenLump(u32 anInstanceId);
	bool HasContent() const;
	s32 GetLumpCount() const { return myLumps.Count(); }

	// Writes the database with only its lumps that have content.
	[[nodiscard]] bool Write(QF_File& aFile) const;

private:
	QC_Str<char> myTypeName;
	QC_GrowingArray<PLCO_PersistenceDatabaseWriteLump*> myLumps;
};

class PLCO_PersistenceDatabaseReadLump
{
public:
	struct MemoryRecord
	{
		MemoryRecord() = default;
		MemoryRecord(const MemoryRecord&) = delete;
		MemoryRecord& operator=(const MemoryRecord&) = delete;
		~MemoryRecord() { delete[] myBytes; }

		QC_Str<char> myName;
		s32 myByteCount = 0;
		u8* myBytes = nullptr; // myByteCount bytes, owned
	};
	struct StringRecord
	{
		QC_Str<char> myName;
		QC_Str<char> myText;
	};
	struct LocStringRecord
	{
		QC_Str<char> myName;
		QC_Str<char16_t> myText;
	};
	struct PointerRecord
	{
		QC_Str<char> myName;
		QC_Str<char> myTypeName;
		u32 myId;
	};
	struct TimeRecord
	{
		QC_Str<char> myName;
		f32 myTime;
		bool myPastFlag; // read from tag 5
	};

	PLCO_PersistenceDatabaseReadLump();
	~PLCO_PersistenceDatabaseReadLump();
	PLCO_PersistenceDatabaseReadLump(const PLCO_PersistenceDatabaseReadLump&) = delete;
	PLCO_PersistenceDatabaseReadLump& operator=(const PLCO_PersistenceDatabaseReadLump&) = delete;

	// Reads one lump; false (logged) when the stream is damaged.
	[[nodiscard]] bool Init(PLCO_PersistenceStreamReader& aReader);

	u32 GetInstanceId() const { return myInstanceId; }
	// The first record of that kind with that exact name, or null.
	const MemoryRecord* FindMemoryRecord(const char* aName) const;
	const StringRecord* FindStringRecord(const char* aName) const;
	const LocStringRecord* FindLocStringRecord(const char* aName) const;
	const PointerRecord* FindPointerRecord(const char* aName) const;
	const TimeRecord* FindTimeRecord(const char* aName) const;

	s32 GetDynamicMemberCount() const { return myDynamicMembers.Count(); }
	const PLCO_PersistentDynamicMember* GetDynamicMember(s32 anIndex) const;

private:
	bool PrivReadMember(PLCO_PersistenceStreamReader& aReader);

	QC_GrowingArray<PLCO_PersistentDynamicMember*> myDynamicMembers;
	u32 myInstanceId;
	QC_GrowingArray<MemoryRecord*> myMemoryRecords;
	QC_GrowingArray<StringRecord*> myStringRecords;
	QC_GrowingArray<LocStringRecord*> myLocStringRecords;
	QC_GrowingArray<PointerRecord*> myPointerRecords;
	QC_GrowingArray<TimeRecord*> myTimeRecords;
};

class PLCO_PersistenceDatabaseRead
{
public:
	PLCO_PersistenceDatabaseRead();
	~PLCO_PersistenceDatabaseRead();
	PLCO_PersistenceDatabaseRead(const PLCO_PersistenceDatabaseRead&) = delete;
	PLCO_PersistenceDatabaseRead& operator=(const PLCO_PersistenceDatabaseRead&) = delete;

	// Reads one database; false (logged) when the stream is damaged.
	[[nodiscard]] bool Init(PLCO_PersistenceStreamReader& aReader);

	const char* GetTypeName() const { return myTypeName; }
	s32 GetLumpCount() const { return myLumps.Count(); }
	// The first lump with that id, or null.
	const PLCO_PersistenceDatabaseReadLump* FindLump(u32 anInstanceId) const;
	// The lump at anIndex (below the count), in stream order; null past it.
	const PLCO_PersistenceDatabaseReadLump* GetLumpAt(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < myLumps.Count() ? myLumps[anIndex] : nullptr;
	}

private:
	QC_Str<char> myTypeName;
	QC_GrowingArray<PLCO_PersistenceDatabaseReadLump*> myLumps;
};

// The save list (one write database per registered type, in their order) and
// the loaded databases (stream order). Each owns its databases.
class PLCO_PersistenceSaveList : public QC_GrowingArray<PLCO_PersistenceDatabaseWrite*>
{
public:
	PLCO_PersistenceSaveList();
	~PLCO_PersistenceSaveList();
	PLCO_PersistenceSaveList(const PLCO_PersistenceSaveList&) = delete;
	PLCO_PersistenceSaveList& operator=(const PLCO_PersistenceSaveList&) = delete;
};

class PLCO_PersistenceLoadedDatabases : public QC_GrowingArray<PLCO_PersistenceDatabaseRead*>
{
public:
	PLCO_PersistenceLoadedDatabases();
	~PLCO_PersistenceLoadedDatabases();
	PLCO_PersistenceLoadedDatabases(const PLCO_PersistenceLoadedDatabases&) = delete;
	PLCO_PersistenceLoadedDatabases& operator=(const PLCO_PersistenceLoadedDatabases&) = delete;
};
