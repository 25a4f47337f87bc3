/*
 * Loads an ".ice" file into a tree of nodes and answers lookups on it. Create takes the Ice lock,
 * checks the name and runs IceLoader::Init, which measures the records, allocates one block, fills
 * it, resolves references and then loads the localised texts. If that fails, an installed
 * converter gets one chance to rebuild the file before a second try. The accessors work on the
 * finished tree without changing it: PrivFindMember walks names and PrivFollow steps over
 * references.
 */
#include "Ice.h"

#include "IceLocDecoder.h"
#include "QC_Ascii.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Memory.h"
#include "QF_File.h"
#include "QT_Mutex.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

// The ".ice" file; every number is a 32-bit little-endian word, every hash
// QC_HashString of a name's bytes.
//
//   offset  size  field
//   0       8     magic "ice0010" and a NUL byte
//   8       4     localisation flag: nonzero when a ".loc" file belongs to it
//   12      4     top count: top-level instances, 1 or more
//   16            the top-level instances, one member record each
//
// A member record:
//   field         size  meaning
//   type hash     4     hash of the instance's type name
//   name hash     4     hash of the instance's or member's name
//   kind          4     signed: -1 or 0 a value, -2 a reference, n > 0 members
//   value length  4     kinds -1, 0, -2 only: L, 0 to 0xFFFFF
//   value bytes   L     kinds -1, 0, -2 only: the text, no terminator
//   members             kind n > 0 only: n member records
//
// A reference's text is the dotted path of its target from the top level, or
// "NULL" (any case) for none. Loading checks every count, length and the
// nesting against the file before it uses them, then sizes one block exactly,
// fills it (localisation header, top-level nodes, a pool of member arrays and
// texts in file order, the file name) and resolves references in file order.

namespace
{
	// A node of kind -2 whose data is still its path text.
	const s32 KIND_UNRESOLVED = -3;
	const char MAGIC[] = "ice0010";
	// Type hash, name hash and kind, 4 bytes each: the least a record can take, which lets a
	// member count be checked against the bytes left before it is used.
	const u32 RECORD_HEAD_SIZE = 12;

	// Loads in progress: while set, member lookups are not recorded for the
	// error report (they are the loader's own).
	std::atomic<bool> ourLoadingFlag(false);
	std::atomic<const Ice::Converter*> ourConverter(nullptr);

	u32 HashOfNull()
	{
		static const u32 hash = QC_HashString("NULL");
		return hash;
	}

	u32 HashOfMagic()
	{
		static const u32 hash = QC_HashString(MAGIC);
		return hash;
	}

	QT_Mutex& IceMutex()
	{
		static QT_Mutex mutex;
		return mutex;
	}

	// Rounds up to a multiple of aAlignment, which must be a power of two for the mask to work: 61
	// with alignment 8 gives 68 & ~7 = 64.
	u64 AlignUp(u64 aOffset, u64 aAlignment)
	{
		return (aOffset + aAlignment - 1) & ~(aAlignment - 1);
	}

	s32 ParseInt(const char* aText)
	{
		const char* cursor = aText;
		while (QC_IsWhiteSpace(*cursor))
			++cursor;
		bool negativeFlag = *cursor == '-';
		if (*cursor == '-' || *cursor == '+')
			++cursor;
		s64 value = 0;
		for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
		{
			// Once value passes 2147483648 further digits are skipped: the result is clamped below
			// anyway, and the s64 cannot overflow however long the text is. "99999999999" stops at
			// 9999999999 and comes out as 2147483647.
			if (value <= s64(0x80000000))
				value = value * 10 + (*cursor - '0');
		}
		if (negativeFlag)
			value = -value;
		if (value > s64(0x7FFFFFFF))
			return 0x7FFFFFFF;
		if (value < -s64(0x80000000))
			return s32(-s64(0x7FFFFFFF) - 1);
		return s32(value);
	}

	f32 ParseFloat(const char* aText)
	{
		const char* cursor = aText;
		while (QC_IsWhiteSpace(*cursor))
			++cursor;
		if (*cursor == '+')
			++cursor;
		f32 value = 0.0f;
		std::from_chars_result result = std::from_chars(cursor, cursor + std::strlen(cursor), value);
		if (result.ec == std::errc::result_out_of_range)
		{
			// Keep the sign and size of what was written rather than nothing.
			const char* end = cursor + std::strlen(cursor);
			f64 wide = 0.0;
			std::from_chars(cursor, end, wide);
			return f32(wide);
		}
		return result.ec == std::errc() ? value : 0.0f;
	}
}

// Load errors are reported under the name of the load step itself.
#define ICE_INIT_ERROR(...) ::QC_Debug::InternalPosTracer(::QC_Debug::KIND_ERROR, __FILE__, "Ice::Init", __LINE__)(__VA_ARGS__)

// The two passes and the reference resolution of one load.
class IceLoader
{
public:
	IceLoader(Ice* aRoot, const char* aFileName) : myRoot(aRoot), myFileName(aFileName), myBlock(nullptr) {}

	bool Init();

private:
	bool PrivMeasure(QC_ByteReader& aCursor, u32 aDepth, u64& aOffset);
	void PrivFill(QC_ByteReader& aCursor, Ice& aNode, u64& aOffset);
	bool PrivResolve(Ice& aNode);
	Ice* PrivPlaceNodes(u64& aOffset, u32 aCount, const Ice* aParent, IceLocDecoder* aLocTable);

	Ice* myRoot;
	const char* myFileName;
	u8* myBlock;
};

// Goes over the records twice: PrivMeasure checks them and adds up their size, PrivFill copies
// them into one block of that size. On false the root may be half built; Create hands it to
// Delete, which frees what it already holds.
bool IceLoader::Init()
{
	if (!myFileName || !myFileName[0])
	{
		ICE_INIT_ERROR("Ice::Init(): empty filename");
		return false;
	}
	myRoot->myTypeHash = HashOfMagic();
	myRoot->myNameHash = QC_HashString(myFileName);

	QF_File file;
	if (!file.Open(myFileName, QF_File::MODE_READ))
	{
		ICE_INIT_ERROR("Ice::Init(): failed to read file '%s'", myFileName);
		return false;
	}
	QC_ByteReader cursor(file.GetData(), file.GetSize());
	const u8* magic = cursor.Take(8);
	u32 locFlag = cursor.ReadU32LE();
	u32 topCount = cursor.ReadU32LE();
	if (!magic || cursor.HasFailed())
	{
		ICE_INIT_ERROR("Ice::Init(): unexpected end of file '%s'", myFileName);
		return false;
	}
	char version[9];
	std::memcpy(version, magic, 8);
	// The file's 8 bytes need not hold a NUL, so the ninth byte ends the text for strcmp and the
	// log. An eighth byte other than NUL makes the text longer than the magic and fails the test.
	version[8] = 0;
	if (std::strcmp(version, MAGIC) != 0)
	{
		ICE_INIT_ERROR("Ice::Init(): invalid file version '%s' should have been '%s'", version, MAGIC);
		return false;
	}
	if (s32(topCount) < 1)
	{
		ICE_INIT_ERROR("Ice::Init(): top level instance had no members");
		return false;
	}
	myRoot->myKind = s32(topCount);

	// Sizing pass, which also checks every record against the file.
	u32 firstRecord = cursor.GetPosition();
	// A count of 1000 needs at least 12000 bytes after the header. MAX_MEMBERS is not applied to
	// the top level, so this test is what bounds the count.
	if (u64(topCount) * RECORD_HEAD_SIZE > cursor.GetRemaining())
	{
		ICE_INIT_ERROR("Ice::Init(): unexpected end of file '%s'", myFileName);
		return false;
	}
	u64 headerSize = locFlag ? AlignUp(sizeof(IceLocDecoder), alignof(Ice)) : 0;
	u64 offset = headerSize + u64(topCount) * sizeof(Ice);
	// The offset must advance exactly as in the filling pass: an array is aligned and then added,
	// a text adds its length and 1. A change to one pass needs the same change in the other, or
	// PrivFill writes past the block.
	for (u32 i = 0; i < topCount; ++i)
	{
		if (!PrivMeasure(cursor, 1, offset))
			return false;
	}
	u64 nameLength = std::strlen(myFileName);
	u64 blockSize = offset + nameLength + 1;

	myBlock = static_cast<u8*>(QC_Malloc(std::size_t(blockSize)));
	// Stored on the root at once, so that Delete frees the block if a later step fails.
	myRoot->myBlock = myBlock;
	IceLocDecoder* locTable = locFlag ? new (myBlock) IceLocDecoder() : nullptr;
	myRoot->myLocTable = locTable;

	// Filling pass over the checked records.
	(void)cursor.Seek(firstRecord);
	offset = headerSize;
	Ice* top = PrivPlaceNodes(offset, topCount, myRoot, locTable);
	myRoot->myData = top;
	for (u32 i = 0; i < topCount; ++i)
		PrivFill(cursor, top[i], offset);

	char* storedName = reinterpret_cast<char*>(myBlock + offset);
	std::memcpy(storedName, myFileName, std::size_t(nameLength + 1));
	// Set before references are resolved: a miss logged there asks GetFileName, which reads the
	// name from the root.
	myRoot->myFileName = storedName;

	// Resolving waits until all nodes are filled, because a path may name a node further on in the
	// file.
	for (u32 i = 0; i < topCount; ++i)
	{
		if (!PrivResolve(top[i]))
		{
			ICE_INIT_ERROR("Ice::Init(): failed to resolve references for member %d", s32(i));
			return false;
		}
	}

	if (locTable && !IceLocDecoder::Load(*locTable, myFileName))
	{
		ICE_INIT_ERROR("Ice::Init(): failed to load localization decoder for '%s'", myFileName);
		return false;
	}
	QC_Debug::NoteIceFileOpened(storedName);
	return true;
}

// Checks one record and, recursively, its members, and moves aOffset past the space they will need
// in the block. Top-level records have aDepth 1. It writes nothing to the tree, so a malformed
// record is refused before the block is allocated.
bool IceLoader::PrivMeasure(QC_ByteReader& aCursor, u32 aDepth, u64& aOffset)
{
	(void)aCursor.ReadU32LE(); // type hash
	(void)aCursor.ReadU32LE(); // name hash
	u32 kindWord = aCursor.ReadU32LE();
	if (aCursor.HasFailed())
	{
		ICE_INIT_ERROR("Ice::Init(): unexpected end of file '%s'", myFileName);
		return false;
	}
	s32 kind = s32(kindWord);
	if (kind > 0)
	{
		if (u32(kind) > Ice::MAX_MEMBERS)
		{
			ICE_INIT_ERROR("Ice::Init(): member count %d is above %d", kind, s32(Ice::MAX_MEMBERS));
			return false;
		}
		// A record at level 256 may hold a value but no members. The limit also bounds the
		// recursion of PrivFill and PrivResolve, which do not test the depth themselves.
		if (aDepth >= Ice::MAX_DEPTH)
		{
			ICE_INIT_ERROR("Ice::Init(): members nested deeper than %d levels", s32(Ice::MAX_DEPTH));
			return false;
		}
		if (u64(kind) * RECORD_HEAD_SIZE > aCursor.GetRemaining())
		{
			ICE_INIT_ERROR("Ice::Init(): unexpected end of file '%s'", myFileName);
			return false;
		}
		aOffset = AlignUp(aOffset, alignof(Ice)) + u64(kind) * sizeof(Ice);
		for (s32 i = 0; i < kind; ++i)
		{
			if (!PrivMeasure(aCursor, aDepth + 1, aOffset))
			{
				ICE_INIT_ERROR("Ice::Init(): failed to create member %d", i);
				return false;
			}
		}
		return true;
	}
	// A kind of -3 in a file is refused here, so KIND_UNRESOLVED can come from PrivFill alone.
	if (kind != Ice::KIND_VALUE && kind != 0 && kind != Ice::KIND_REFERENCE)
	{
		ICE_INIT_ERROR("Ice::Init(): invalid member kind %d", kind);
		return false;
	}
	u32 length = aCursor.ReadU32LE();
	if (aCursor.HasFailed())
	{
		ICE_INIT_ERROR("Ice::Init(): unexpected end of file '%s'", myFileName);
		return false;
	}
	if (length > Ice::MAX_VALUE_LENGTH)
	{
		ICE_INIT_ERROR("Ice::Init(): invalid string length %d >= %d", s32(length), s32(Ice::MAX_VALUE_LENGTH + 1));
		return false;
	}
	if (kind == Ice::KIND_REFERENCE && length == 0)
	{
		ICE_INIT_ERROR("Ice::Init(): encountered reference with empty string value");
		return false;
	}
	if (aCursor.GetRemaining() < length)
	{
		ICE_INIT_ERROR("Ice::Init(): unexpected end of file '%s'", myFileName);
		return false;
	}
	(void)aCursor.Take(length);
	// The extra byte is for the terminator, which the file does not hold: the text "25" has length
	// 2 and takes 3 bytes of the block.
	aOffset += u64(length) + 1;
	return true;
}

Ice* IceLoader::PrivPlaceNodes(u64& aOffset, u32 aCount, const Ice* aParent, IceLocDecoder* aLocTable)
{
	aOffset = AlignUp(aOffset, alignof(Ice));
	Ice* nodes = reinterpret_cast<Ice*>(myBlock + aOffset);
	for (u32 i = 0; i < aCount; ++i)
	{
		Ice* node = new (nodes + i) Ice();
		node->myParent = aParent;
		node->myLocTable = aLocTable;
	}
	aOffset += u64(aCount) * sizeof(Ice);
	return nodes;
}

// Writes one record into aNode, which its parent has already placed. A member array is placed
// whole before its first member is filled, so siblings stay adjacent and can be indexed.
void IceLoader::PrivFill(QC_ByteReader& aCursor, Ice& aNode, u64& aOffset)
{
	// Every read below was checked by the sizing pass.
	aNode.myTypeHash = aCursor.ReadU32LE();
	aNode.myNameHash = aCursor.ReadU32LE();
	u32 kindWord = aCursor.ReadU32LE();
	s32 kind = s32(kindWord);
	if (kind > 0)
	{
		aNode.myKind = kind;
		Ice* members = PrivPlaceNodes(aOffset, u32(kind), &aNode, aNode.myLocTable);
		aNode.myData = members;
		for (s32 i = 0; i < kind; ++i)
			PrivFill(aCursor, members[i], aOffset);
		return;
	}
	u32 length = aCursor.ReadU32LE();
	char* text = reinterpret_cast<char*>(myBlock + aOffset);
	if (length)
		std::memcpy(text, aCursor.Take(length), length);
	text[length] = 0;
	aOffset += u64(length) + 1;
	aNode.myData = text;
	// Kinds -1 and 0 are kept as read, and the accessors treat both as values. A reference stays
	// marked unresolved until PrivResolve swaps its path text for the target pointer.
	aNode.myKind = kind == Ice::KIND_REFERENCE ? KIND_UNRESOLVED : kind;
}

// Replaces the path text of each reference at or below aNode with its target. A path may end at a
// reference that is still unresolved but cannot lead through one: PrivFindMember finds no members
// there, and the load fails.
bool IceLoader::PrivResolve(Ice& aNode)
{
	if (aNode.myKind > 0)
	{
		Ice* members = static_cast<Ice*>(const_cast<void*>(aNode.myData));
		for (s32 i = 0; i < aNode.myKind; ++i)
		{
			if (!PrivResolve(members[i]))
				return false;
		}
		return true;
	}
	if (aNode.myKind != KIND_UNRESOLVED)
		return true;

	const char* path = static_cast<const char*>(aNode.myData);
	const Ice* target = nullptr;
	if (!QC_EqualsNoCase(path, "NULL"))
	{
		target = Ice::GetMember(myRoot, path, Ice::FAIL_LOG);
		if (!target)
			return false;
		// Earlier references are resolved and lead nowhere circular, so a
		// circle can only pass through this node.
		u32 hops = 0;
		// Take A referring to B and B to A. A is resolved first; B is still unresolved, so the
		// walk stops there. The walk for B then goes to A and on to B itself, and the load fails.
		// PrivFollow would never end on such a pair.
		for (const Ice* step = target; step; step = static_cast<const Ice*>(step->myData))
		{
			if (step == &aNode || ++hops > Ice::MAX_DEPTH)
			{
				ICE_INIT_ERROR("Ice::Init(): reference '%s' leads round in a circle", path);
				return false;
			}
			if (step->myKind != Ice::KIND_REFERENCE)
				break;
		}
	}
	aNode.myKind = Ice::KIND_REFERENCE;
	aNode.myData = target;
	return true;
}

Ice::Ice()
	: myParent(nullptr)
	, myLocTable(nullptr)
	, myData("")
	, myTypeHash(0)
	, myNameHash(0)
	, myKind(KIND_VALUE)
	, myBlock(nullptr)
	, myFileName(nullptr)
{
}

// Waits for a load running on another thread to finish, so once it returns no load uses the
// previous record.
void Ice::SetConverter(const Converter* aConverter)
{
	QT_MutexLock lock(IceMutex());
	ourConverter.store(aConverter);
}

Ice* Ice::Create(const char* aFileName)
{
	QT_MutexLock lock(IceMutex());
	if (!aFileName || !aFileName[0])
	{
		QC_LOG("Ice::Create(): empty filename");
		return nullptr;
	}
	QC_Debug::NoteIceFileOpened(aFileName);

	char name[1024];
	u32 length = u32(std::strlen(aFileName));
	if (length >= sizeof(name))
	{
		QC_ERROR("Ice::Create(): file name too long: '%.255s...'", aFileName);
		return nullptr;
	}
	for (u32 i = 0; i <= length; ++i)
	{
		char c = aFileName[i];
		name[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
	}

	const Converter* converter = ourConverter.load();
	if (converter)
	{
		if (!converter->myAssertFileFormat(name, sizeof(name)))
			return nullptr;
	}
	else if (!name[0] || !std::strstr(name + 1, ".ice"))
	{
		// The search starts at the second character, so a name that is just ".ice" ends here. So
		// does "units.zadiv", which needs a converter.
		QC_ERROR("When opening ice file: Not a valid .ice filename: '%s'", name);
		return nullptr;
	}

	// There is no return between here and the store of false; an added one would leave the flag
	// set, and later lookups would go unrecorded.
	ourLoadingFlag.store(true);
	Ice* root = new Ice();
	if (!IceLoader(root, name).Init())
	{
		Delete(root);
		root = nullptr;
		// The failed try may have left a block and partly filled nodes, so the second one starts
		// with a new root. There is no third.
		if (converter && converter->myConvert(name))
		{
			root = new Ice();
			if (!IceLoader(root, name).Init())
			{
				Delete(root);
				root = nullptr;
			}
		}
	}
	ourLoadingFlag.store(false);
	return root;
}

void Ice::Delete(Ice* aRoot)
{
	if (!aRoot)
		return;
	if (aRoot->myParent)
	{
		QC_ERROR("Ice::Delete(): not the root of a loaded file");
		return;
	}
	// The decoder object itself lives in the block, so it has to free its texts before the block
	// goes.
	if (aRoot->myLocTable)
		aRoot->myLocTable->Free();
	QC_Free(aRoot->myBlock);
	delete aRoot;
}

void Ice::DeleteOwned(Ice** aRoot)
{
	if (!aRoot || !*aRoot)
		return;
	Delete(*aRoot);
	*aRoot = nullptr;
}

// Gives the first node on the chain that is not a reference, or null when the chain ends in
// "NULL". The loop ends because the loader refuses circles.
const Ice* Ice::PrivFollow(const Ice* aNode)
{
	while (aNode && aNode->myKind == KIND_REFERENCE)
		aNode = static_cast<const Ice*>(aNode->myData);
	return aNode;
}

const char* Ice::GetFileName(const Ice* aNode)
{
	while (aNode && aNode->myParent)
		aNode = aNode->myParent;
	return aNode && aNode->myFileName ? aNode->myFileName : "";
}

void Ice::PrivReportMiss(const Ice* aNode, const char* aName, s32 aFailMode)
{
	if (aFailMode != FAIL_SILENT)
		::QC_Debug::InternalPosTracer(::QC_Debug::KIND_LOG, __FILE__, "Ice::GetMember", __LINE__)("Missing in %s: %s", GetFileName(aNode), aName);
}

// A null node gives null without a log line, so when lookups are chained a missing group is
// reported once and not again for each of its members.
const Ice* Ice::GetMember(const Ice* aNode, const char* aName, s32 aFailMode)
{
	if (!aNode || !aName)
		return nullptr;
	return PrivFindMember(aNode, aName, aFailMode);
}

// Walks the path a segment at a time: for "myUnit.myPosition.myX" it finds "myUnit" in aNode and
// continues from there with "myPosition.myX". The recursive call gets a segment without a dot, so
// it goes one level deep. The final node is returned unfollowed and may itself be a reference.
const Ice* Ice::PrivFindMember(const Ice* aNode, const char* aName, s32 aFailMode)
{
	bool recordFlag = !ourLoadingFlag.load(std::memory_order_relaxed);
	for (;;)
	{
		if (recordFlag)
			QC_Debug::NoteIceMemberRead(aName);
		const Ice* node = aNode;
		while (node && node->myKind == KIND_REFERENCE)
		{
			node = static_cast<const Ice*>(node->myData);
			if (recordFlag)
				QC_Debug::NoteIceMemberRead(aName);
		}
		if (!node)
		{
			PrivReportMiss(aNode, aName, aFailMode);
			return nullptr;
		}

		const char* dot = std::strchr(aName, '.');
		if (!dot)
		{
			u32 hash = QC_HashString(aName);
			const Ice* members = node->myKind > 0 ? static_cast<const Ice*>(node->myData) : nullptr;
			for (s32 i = 0; members && i < node->myKind; ++i)
			{
				// When several members share a hash, the first in file order is the one found.
				if (members[i].myNameHash == hash)
					return &members[i];
			}
			PrivReportMiss(node, aName, aFailMode);
			return nullptr;
		}

		u32 headLength = u32(dot - aName);
		const Ice* head = nullptr;
		if (headLength <= MAX_PATH_SEGMENT)
		{
			char headName[MAX_PATH_SEGMENT + 1];
			std::memcpy(headName, aName, headLength);
			headName[headLength] = 0;
			head = PrivFindMember(node, headName, aFailMode);
		}
		if (!head)
		{
			// The recursive call has already logged the missing segment; this adds the path from
			// that segment on. For "a.b" without "a" the log shows "a", then "a.b". A segment over
			// 255 characters gets this line alone.
			PrivReportMiss(node, aName, aFailMode);
			return nullptr;
		}
		aNode = head;
		aName = dot + 1;
	}
}

const Ice* Ice::GetMemberHashed(const Ice* aNode, u32 aNameHash)
{
	const Ice* node = PrivFollow(aNode);
	if (!node || node->myKind <= 0)
		return nullptr;
	const Ice* members = static_cast<const Ice*>(node->myData);
	for (s32 i = 0; i < node->myKind; ++i)
	{
		if (members[i].myNameHash == aNameHash)
			return &members[i];
	}
	return nullptr;
}

const Ice* Ice::GetMemberAtIndex(const Ice* aNode, u32 aIndex)
{
	const Ice* node = PrivFollow(aNode);
	if (!node || node->myKind <= 0 || aIndex >= u32(node->myKind))
		return nullptr;
	return static_cast<const Ice*>(node->myData) + aIndex;
}

u32 Ice::GetNumMembers(const Ice* aNode, bool aFollowReferencesFlag)
{
	if (!aNode)
		return 0;
	if (aNode->myKind == KIND_REFERENCE && !aFollowReferencesFlag)
		return 0;
	const Ice* node = PrivFollow(aNode);
	return node && node->myKind > 0 ? u32(node->myKind) : 0;
}

const char* Ice::GetValue(const Ice* aNode)
{
	const Ice* node = PrivFollow(aNode);
	if (!node || node->myKind > 0)
		return nullptr;
	return static_cast<const char*>(node->myData);
}

s32 Ice::GetValueInt(const Ice* aNode)
{
	const char* text = GetValue(aNode);
	return text ? ParseInt(text) : 0;
}

f32 Ice::GetValueFloat(const Ice* aNode)
{
	const char* text = GetValue(aNode);
	return text ? ParseFloat(text) : 0.0f;
}

bool Ice::GetValueBool(const Ice* aNode)
{
	const char* text = GetValue(aNode);
	return text && std::strcmp(text, "TRUE") == 0;
}

const char16_t* Ice::GetValueLocString(const Ice* aNode)
{
	const Ice* node = PrivFollow(aNode);
	const char* text = GetValue(node);
	if (!text || !node->myLocTable)
		return nullptr;
	// A negative value turns into a very large index, -1 into 4294967295.
	return node->myLocTable->GetText(u32(ParseInt(text)));
}

u32 Ice::GetName(const Ice* aNode)
{
	const Ice* node = PrivFollow(aNode);
	return node ? node->myNameHash : HashOfNull();
}

u32 Ice::GetType(const Ice* aNode)
{
	const Ice* node = PrivFollow(aNode);
	return node ? node->myTypeHash : HashOfNull();
}

bool Ice::IsType(const Ice* aNode, const char* aTypeName)
{
	const Ice* node = PrivFollow(aNode);
	return node && aTypeName && node->myTypeHash == QC_HashString(aTypeName);
}

// A null node or a reference to nothing matches no name, not even "NULL", although GetName gives
// that hash for it.
bool Ice::HasName(const Ice* aNode, const char* aName)
{
	const Ice* node = PrivFollow(aNode);
	return node && aName && node->myNameHash == QC_HashString(aName);
}

bool Ice::IsReference(const Ice* aNode)
{
	return aNode && aNode->myKind == KIND_REFERENCE;
}

const char* Ice::GetMemberValue(const Ice* aNode, const char* aName, s32 aFailMode)
{
	return GetValue(GetMember(aNode, aName, aFailMode));
}

s32 Ice::GetMemberValueInt(s32 aFailMode, const char* aName, const Ice* aNode)
{
	return GetValueInt(GetMember(aNode, aName, aFailMode));
}

f32 Ice::GetMemberValueFloat(s32 aFailMode, const char* aName, const Ice* aNode)
{
	return GetValueFloat(GetMember(aNode, aName, aFailMode));
}

const char16_t* Ice::GetMemberValueLocString(const Ice* aNode, const char* aName, s32 aFailMode)
{
	return GetValueLocString(GetMember(aNode, aName, aFailMode));
}

bool Ice::GetMemberValueBool(const Ice* aNode, const char* aName)
{
	return GetValueBool(GetMember(aNode, aName, FAIL_LOG));
}

QC_Vector3f Ice::GetVector3(const Ice* aNode)
{
	if (!aNode)
		return QC_Vector3f();
	f32 z = GetMemberValueFloat(FAIL_LOG, "myZ", aNode);
	f32 y = GetMemberValueFloat(FAIL_LOG, "myY", aNode);
	f32 x = GetMemberValueFloat(FAIL_LOG, "myX", aNode);
	return QC_Vector3f(x, y, z);
}

const QC_Vector2f& Ice::GetVector2XZ(const Ice* aNode, QC_Vector2f& aOut)
{
	if (!aNode)
	{
		aOut.Set(0.0f, 0.0f);
		return aOut;
	}
	// These names lack the "my" that GetVector3 looks for, so a group written for one reader reads
	// as zeros in the other.
	f32 z = GetMemberValueFloat(FAIL_LOG, "z", aNode);
	f32 x = GetMemberValueFloat(FAIL_LOG, "x", aNode);
	aOut.Set(x, z);
	return aOut;
}

void Ice::GetPositionAndHPB(const Ice* aNode, QC_Vector3f& aPosition, QC_Vector3f& aHeadingPitchBank)
{
	aPosition = GetVector3(GetMember(aNode, "myPosition", FAIL_LOG));
	aHeadingPitchBank = GetVector3(GetMember(aNode, "myHPB", FAIL_LOG));
}

void Ice::GetPositionAndDirection(const Ice* aNode, QC_Vector3f& aPosition, f32& aAngle)
{
	aPosition = GetVector3(GetMember(aNode, "myPosition", FAIL_LOG));
	QC_Vector2f direction;
	GetVector2XZ(GetMember(aNode, "myDirection", FAIL_LOG), direction);
	// direction.y holds z, so the angle runs from the z axis towards x: x 0, z 1 gives 0, and x 1,
	// z 0 gives about 1.571. A missing direction gives atan2(0, 0), which is 0.
	aAngle = std::atan2(direction.x, direction.y);
}

namespace
{
	// Clamps to 0..255, so 300 becomes 255 and -5 becomes 0; an unclamped value would spill into
	// the neighbouring channels once shifted.
	u32 ColorChannel(const Ice* aNode, const char* aName)
	{
		s32 value = Ice::GetMemberValueInt(Ice::FAIL_LOG, aName, aNode);
		return u32(value < 0 ? 0 : value > 255 ? 255 : value);
	}
}

u32 Ice::GetColorRGB(const Ice* aNode)
{
	if (!aNode)
		return 0;
	u32 r = ColorChannel(aNode, "myR");
	u32 g = ColorChannel(aNode, "myG");
	u32 b = ColorChannel(aNode, "myB");
	return 0xFF000000u | (r << 16) | (g << 8) | b;
}

u32 Ice::GetColorARGB(const Ice* aNode)
{
	if (!aNode)
		return 0;
	u32 a = ColorChannel(aNode, "myA");
	u32 r = ColorChannel(aNode, "myR");
	u32 g = ColorChannel(aNode, "myG");
	u32 b = ColorChannel(aNode, "myB");
	return (a << 24) | (r << 16) | (g << 8) | b;
}

void Ice::GetAmbientTintAndRepBits(const Ice* aNode, QC_Vector3f& aTint, u8& aRepBits)
{
	// The tint group may be missing without a log line, but one that is present and lacks a
	// component still logs, through GetVector3.
	aTint = GetVector3(GetMember(aNode, "myAmbientColorTintRGB", FAIL_SILENT));
	// The cast keeps the low 8 bits: 257 becomes 1.
	aRepBits = u8(GetMemberValueInt(FAIL_SILENT, "myRepBitfield", aNode));
}
