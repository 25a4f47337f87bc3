// Ice: one node of a compiled data tree (".ice" file), and the reader of
// such files.
//
// Ice::Create loads a file into one allocation and returns its root; every
// subsystem then reads settings with the static accessors below, by member
// name (dotted paths allowed), by name hash or by index. Names are keyed by
// QC_HashString; a node keeps hashes only, never names.
//
// Ownership: the caller owns the root that Create returns and frees it with
// Delete (or DeleteOwned / IceOwner); every other node, text and localised
// text handed out lives inside the root's block and dies with it.
//
// Threads: loads are serialised by the Ice lock (a conversion from the
// ".zadiv" source that a load starts runs under it too). A loaded tree never
// changes, so any thread may read it without a lock; every accessor accepts
// a null node and gives the "missing" result.
//
// Fail modes: FAIL_SILENT (2) makes a missing member silent; any other value
// logs "Missing in <file>: <name>". A missing member reads 0, false, null.
//
// References: a reference node (kind -2) points at another node of the same
// file, or nowhere ("NULL"). Every accessor except IsReference first follows
// references; one that leads nowhere gives the "unresolved" result.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class IceLocDecoder;

class Ice
{
public:
	enum : s32
	{
		FAIL_LOG = 1,
		FAIL_SILENT = 2,
	};

	enum : s32
	{
		KIND_VALUE = -1, // also 0 in files
		KIND_REFERENCE = -2,
	};

	enum : u32
	{
		MAX_VALUE_LENGTH = 0xFFFFF, // bytes of one value or reference text
		MAX_MEMBERS = 65535, // members of a node below the root
		MAX_PATH_SEGMENT = 255, // characters of one segment of a dotted name
		MAX_DEPTH = 256, // nesting of member records, and hops of a reference chain
		MAX_FILE_NAME = 255,
	};

	// Loads aFileName (a ".ice" name; a ".zadiv" name is accepted when a
	// converter is installed). Null on any failure, which is logged.
	[[nodiscard]] static Ice* Create(const char* aFileName);
	// Frees the localised texts, the block and the root. Null is ignored.
	static void Delete(Ice* aRoot);
	// Deletes *aRoot and clears the pointer; nothing when it is null.
	static void DeleteOwned(Ice** aRoot);

	// Member by name; a name with '.' is a path walked one segment at a time.
	static const Ice* GetMember(const Ice* aNode, const char* aName, s32 aFailMode);
	// The first member whose name hash is aNameHash, or null; never logs.
	static const Ice* GetMemberHashed(const Ice* aNode, u32 aNameHash);
	// Null when the node has no members or aIndex is not below the count.
	static const Ice* GetMemberAtIndex(const Ice* aNode, u32 aIndex);
	// 0 for a value; for a reference the target's count when asked to follow,
	// else 0.
	static u32 GetNumMembers(const Ice* aNode, bool aFollowReferencesFlag);

	// The value text, valid while the tree lives; null for a node with members
	// or an unresolved reference.
	static const char* GetValue(const Ice* aNode);
	// Leading decimal digits (after blanks and a sign), 0 when none.
	static s32 GetValueInt(const Ice* aNode);
	// Decimal float in the C locale; 0 when the text holds none.
	static f32 GetValueFloat(const Ice* aNode);
	// True only for the exact text "TRUE".
	static bool GetValueBool(const Ice* aNode);
	// The localised text whose line is the value; null when the file has no
	// table or the index is not below its count.
	static const char16_t* GetValueLocString(const Ice* aNode);

	// Name and type hashes; the hash of "NULL" for an unresolved reference.
	static u32 GetName(const Ice* aNode);
	static u32 GetType(const Ice* aNode);
	static bool IsType(const Ice* aNode, const char* aTypeName);
	static bool HasName(const Ice* aNode, const char* aName);
	static bool IsNamed(const Ice* aNode, const char* aName) { return HasName(aNode, aName); }
	// The node itself is a reference (not followed).
	static bool IsReference(const Ice* aNode);

	static const char* GetMemberValue(const Ice* aNode, const char* aName, s32 aFailMode);
	static s32 GetMemberValueInt(s32 aFailMode, const char* aName, const Ice* aNode);
	static f32 GetMemberValueFloat(s32 aFailMode, const char* aName, const Ice* aNode);
	static const char16_t* GetMemberValueLocString(const Ice* aNode, const char* aName, s32 aFailMode);
	// Missing members are logged; false when missing or not a value.
	static bool GetMemberValueBool(const Ice* aNode, const char* aName);

	// Common member groups; a missing member reads 0, a missing group zeros.
	// {myX, myY, myZ}, read in the order myZ, myY, myX.
	static QC_Vector3f GetVector3(const Ice* aNode);
	// {x, z} into aOut (x in aOut.x, z in aOut.y); returns aOut.
	static const QC_Vector2f& GetVector2XZ(const Ice* aNode, QC_Vector2f& aOut);
	// "myPosition" and "myHPB" (heading, pitch, bank in x, y, z).
	static void GetPositionAndHPB(const Ice* aNode, QC_Vector3f& aPosition, QC_Vector3f& aHeadingPitchBank);
	// "myPosition" and the angle atan2(x, z) of "myDirection" {z, x}, radians.
	static void GetPositionAndDirection(const Ice* aNode, QC_Vector3f& aPosition, f32& aAngle);
	// 0xFFRRGGBB from myR, myG, myB (each kept within 0..255); 0 for null.
	static u32 GetColorRGB(const Ice* aNode);
	// 0xAARRGGBB from myA, myR, myG, myB; 0 for null.
	static u32 GetColorARGB(const Ice* aNode);
	// "myAmbientColorTintRGB" {myX, myY, myZ} and "myRepBitfield", silently.
	static void GetAmbientTintAndRepBits(const Ice* aNode, QC_Vector3f& aTint, u8& aRepBits);

	// The name of the file this node was loaded from (walking up to the
	// root); empty for a node that belongs to no loaded file.
	static const char* GetFileName(const Ice* aNode);

	// The conversion from ".zadiv" source to ".ice", installed at start-up by
	// the data library's converter; without one, only ".ice" names load and
	// nothing is converted. Both run under the Ice lock.
	struct Converter
	{
		// Checks aName (lower case, a buffer of aCapacity bytes), converts the
		// source when it is newer than the ".ice" file, and leaves the ".ice"
		// name in aName. False ends the load (the converter logs why).
		bool (*myAssertFileFormat)(char* aName, u32 aCapacity);
		// Converts unconditionally from the ".zadiv" file beside aIceName.
		bool (*myConvert)(const char* aIceName);
	};
	// Null removes it. The pointed record must outlive its installation.
	static void SetConverter(const Converter* aConverter);

	Ice(const Ice&) = delete;
	Ice& operator=(const Ice&) = delete;

private:
	friend class IceLoader;

	// A fresh node: no parent, no table, kind -1 and an empty text.
	Ice();

	static const Ice* PrivFollow(const Ice* aNode);
	static const Ice* PrivFindMember(const Ice* aNode, const char* aName, s32 aFailMode);
	static void PrivReportMiss(const Ice* aNode, const char* aName, s32 aFailMode);

	const Ice* myParent;
	IceLocDecoder* myLocTable;
	// Value: its text; members: the member array; reference: the target node
	// (null for none) once loaded.
	const void* myData;
	u32 myTypeHash;
	u32 myNameHash;
	s32 myKind;
	// Root only: the block that holds everything below the root, and the file
	// name kept at its end.
	void* myBlock;
	const char* myFileName;
};

// Owns one loaded root: deletes it when it goes or takes over another one.
class IceOwner
{
public:
	IceOwner() : myRoot(nullptr) {}
	explicit IceOwner(Ice* aRoot) : myRoot(aRoot) {}
	~IceOwner() { Ice::DeleteOwned(&myRoot); }
	IceOwner(const IceOwner&) = delete;
	IceOwner& operator=(const IceOwner&) = delete;

	// Deletes the root held unless it is aRoot, then holds aRoot.
	void Reset(Ice* aRoot)
	{
		if (aRoot != myRoot)
			Ice::DeleteOwned(&myRoot);
		myRoot = aRoot;
	}
	Ice* Get() const { return myRoot; }
	operator const Ice*() const { return myRoot; }

private:
	Ice* myRoot;
};
