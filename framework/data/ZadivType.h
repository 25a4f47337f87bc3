// ZadivType: one type or one instance of the Zadiv data language.
//
// A type is a prototype (instance name "PROTOTYPE") held by the
// ZadivTypeManager; an instance is a clone of its type's prototype, named and
// filled from a data file. Five classes make the model: ZadivFree (a value held
// as text: the built-in types), ZadivEnum (a value out of a list of
// enumerators), ZadivRef (a path to another instance), ZadivClass (a block of
// declared members) and ZadivScriptClass (members of allowed types, in any
// number and order).
//
// Ownership: a class owns its members and deletes them with itself; a
// top-level instance is owned by its ZadivNameSpace. Results that point at
// members or texts stay valid while the owner lives and is not changed.
// Not synchronised: one compilation or one reader at a time per tree.
// Failures are false or null results; errors go to ZadivLog.
#pragma once

#include "QC_List.h"
#include "QC_Str.h"
#include "QC_Types.h"

class ParseTool;
class QF_File;
class ZadivClass;
class ZadivInstanceIgnorer;
class ZadivNameSpace;
class ZadivTypeManager;

class ZadivType
{
public:
	// Texts of the language.
	static constexpr const char* EMPTY_VALUE = "<empty>";
	static constexpr const char* NULL_REFERENCE = "NULL";
	static constexpr const char* PROTOTYPE_NAME = "PROTOTYPE";
	static constexpr const char* INVALID_DEREFERENCE = "<INVALID DEREFERENCE>";

	ZadivType();
	ZadivType(const ZadivType& anOther);
	ZadivType& operator=(const ZadivType&) = delete;
	virtual ~ZadivType();

	// The value as text: an empty text for types without a value.
	virtual const char* GetValue() const;
	// The member at a 0-based index, or null.
	virtual ZadivType* GetMemberAtIndex(s32 anIndex);
	// The member a data line names: a declared member (dotted names reach
	// into nested members), or a new member of an allowed type.
	[[nodiscard]] virtual ZadivType* CreateMember(ZadivTypeManager& aManager, const char* aName);
	// The member of that dotted name, or null.
	virtual ZadivType* GetMember(const char* aName);
	// The members in order (a shared empty list for types without members;
	// never change that one).
	virtual QC_List<ZadivType*>& GetMembers();
	virtual s32 GetNumMembers() const;
	// Puts the members in the order of the names: false when the counts
	// differ or a name has no member (the order is then unchanged).
	virtual bool ReorderMembers(const QC_List<const char*>& aNames);
	virtual void ClearMembers();
	// Deletes a member anywhere below this one.
	virtual bool DeleteMember(ZadivType* anInstance);
	// Deletes the first direct member of that instance name.
	virtual bool DeleteMember(const char* aName);
	// Unlinks a direct member without deleting it; the caller owns it then.
	virtual bool RemoveMember(ZadivType* anInstance);
	virtual bool HasMember(const ZadivType* anInstance) const;
	virtual bool AllowsType(const char* aTypeName) const;
	// 0-based position of the value among the enumerators, -1 when none.
	virtual s32 GetValueIndex() const;
	// Reads the declaration body that follows the declaring line.
	[[nodiscard]] virtual bool Construct(ZadivTypeManager& aManager, ParseTool& aTool) = 0;
	// Writes Zadiv text (lines end "\n"; the file layer's caller decides the
	// line end). With aWithTypeFlag the type name leads the instance's line.
	[[nodiscard]] virtual bool Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const = 0;
	// A deep copy: names, value or path, enumerators, allowed types, members.
	// The caller owns it.
	[[nodiscard]] virtual ZadivType* Clone() const = 0;
	[[nodiscard]] virtual bool SetValue(const char* aValue);
	[[nodiscard]] virtual bool CopyFrom(const ZadivType* anOther) = 0;
	// Fills the instance from the data file: aValue is the rest of the
	// instance's line (empty: a block follows).
	[[nodiscard]] virtual bool Assign(ParseTool& aTool, const char* aValue, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer);
	// Gives a freshly declared prototype its default.
	[[nodiscard]] virtual bool Init(const char* aDefault) = 0;
	virtual void Reset() = 0;
	// Takes ownership of the member when it returns true (the base adds
	// nothing and returns true: the caller still owns it then).
	[[nodiscard]] virtual bool AddMember(ZadivType* anInstance);
	[[nodiscard]] virtual bool ResolveReferences(ZadivTypeManager& aManager, ZadivNameSpace& aNameSpace);
	// Appends the enumerators or allowed type names (texts owned by this).
	virtual void GetRange(QC_List<const char*>& aRangeOut) const;
	virtual bool Contains(const ZadivType* anInstance) const;
	virtual ZadivType* FindByName(const char* aName);
	// The dotted path of anInstance below aPrefix, when it is this or below.
	virtual bool GetPathTo(const char* aPrefix, const ZadivType* anInstance, QC_Str<char>& aPathOut) const;
	virtual bool Equals(const ZadivType* anOther) const = 0;
	virtual bool IsScriptClass() const;

	// The member's value, or "<INVALID DEREFERENCE>" (logged) when missing.
	const char* GetMemberValue(const char* aName);
	s32 GetMemberValueInt(const char* aName);
	f32 GetMemberValueFloat(const char* aName);
	s32 GetValueInt() const;
	f32 GetValueFloat() const;
	[[nodiscard]] bool SetValueInt(s32 aValue);
	[[nodiscard]] bool SetValueFloat(f32 aValue);
	[[nodiscard]] ZadivType* CloneAs(const char* anInstanceName) const;

	const char* GetTypeName() const { return myTypeName; }
	const char* GetInstanceName() const { return myInstanceName; }
	void SetTypeName(const char* aName) { myTypeName = aName; }
	// A top-level instance also renames its entry in its namespace.
	void SetInstanceName(const char* aName);
	ZadivClass* GetParent() const { return myParent; }
	void SetParent(ZadivClass* aParent) { myParent = aParent; }
	// The top-level instance this one belongs to (itself without a parent).
	const ZadivType* GetRoot() const;
	// The namespace that holds this top-level instance (set by
	// ZadivNameSpace::AddInstance), or null.
	ZadivNameSpace* GetNameSpace() const { return myNameSpace; }
	void SetNameSpace(ZadivNameSpace* aNameSpace) { myNameSpace = aNameSpace; }

	// Splits a line into its first word and the rest (ParseTool::SplitLine);
	// blanks that follow the separating one are dropped from the rest, so
	// words lined up with several blanks read as with one.
	static void SplitWords(const char* aLine, QC_Str<char>& aFirstOut, QC_Str<char>& aRestOut);
	// Removes one leading and one trailing double-quote character, each
	// independently.
	static QC_Str<char> StripQuotes(const char* aText);
	// The form a value is written in, so that reading it gives it back.
	static QC_Str<char> QuoteForWriting(const char* aValue);
	// Skips the block of an ignored instance or member: when the next line is
	// "{", consumes lines up to its matching "}". False when the file ends
	// first; nothing is consumed when no block follows.
	[[nodiscard]] static bool SkipBlock(ParseTool& aTool);
	// Writes aText with every "\n" as CR LF.
	[[nodiscard]] static bool WriteText(QF_File& aFile, const char* aText);

protected:
	// Reads the block of an instance (the base Assign with an empty value).
	[[nodiscard]] bool PrivAssignBlock(ParseTool& aTool, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer);
	// Writes one line of a value kind: type, name and value, or name and value.
	[[nodiscard]] bool PrivWriteValueLine(QF_File& aFile, const char* anIndent, bool aWithTypeFlag, const char* aValue) const;

	ZadivClass* myParent;
	ZadivNameSpace* myNameSpace;
	QC_Str<char> myTypeName;
	QC_Str<char> myInstanceName;
};
