// ZadivNameSpace: the top-level instances of one compiled Zadiv data file, in
// file order, with the type files it included.
//
// The namespace owns its instances and deletes them with itself. References
// inside the data find their namespace through their top-level instance, so
// a namespace must outlive every read of its references. One thread at a
// time per namespace. Failures are logged through ZadivLog and returned as
// false or null.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_HashMap.h"
#include "QC_List.h"
#include "QC_Str.h"
#include "QC_Types.h"

class ZadivType;
class ZadivTypeManager;

class ZadivNameSpace
{
public:
	ZadivNameSpace();
	~ZadivNameSpace();
	ZadivNameSpace(const ZadivNameSpace&) = delete;
	ZadivNameSpace& operator=(const ZadivNameSpace&) = delete;

	// Takes the instance over and appends it; false (the caller keeps it)
	// when an instance of that name exists.
	[[nodiscard]] bool AddInstance(ZadivType* anInstance);
	// Takes a top-level instance out (the next one of its name, if any,
	// takes its name) and deletes it; false when it is not one of them.
	bool DeleteInstance(ZadivType* anInstance);
	// The instance of a dotted name ("name.member.member"): the head among
	// the top-level instances, the tail through the instance's GetMember.
	// With aLogFlag a miss logs "Failed to find instance for name '%s'".
	ZadivType* FindInstance(const char* aName, bool aLogFlag);
	// The top-level instance at a 0-based index; a miss is logged.
	ZadivType* GetInstanceAtIndex(s32 anIndex);
	s32 GetNumInstances() const { return myInstances.Count(); }
	QC_List<ZadivType*>& GetInstances() { return myInstances; }
	const QC_List<ZadivType*>& GetInstances() const { return myInstances; }

	// Checks every reference of every top-level instance, in order.
	[[nodiscard]] bool ResolveReferences(ZadivTypeManager& aManager);
	// Whether an instance or member at any depth is of type "LOCTEXT".
	bool ContainsLocText() const;
	// Whether anInstance is one of the top-level instances or below one.
	bool Contains(const ZadivType* anInstance) const;
	// The namespace that holds anInstance, or null.
	static ZadivNameSpace* FindNamespaceOf(const ZadivType* anInstance);

	// The type files included by the data file (lower case), in order.
	void AddIncludedFile(const char* aFileName);
	s32 GetNumIncludedFiles() const { return myIncludedFiles.Count(); }
	const char* GetIncludedFile(s32 anIndex) const;

	// Writes the namespace as Zadiv text with CR LF line ends: the includes,
	// an empty line, each top-level instance with its type name. The file is
	// written under a temporary name and renamed, so a failure never leaves
	// it half-written. False (logged) when it cannot be written.
	[[nodiscard]] bool Write(const char* aFileName) const;

private:
	friend class ZadivType;

	// Keeps the name table right when a top-level instance is renamed.
	void PrivRenamed(ZadivType* anInstance, const char* anOldName);

	QC_List<ZadivType*> myInstances;
	// Top-level instances by name (the first one of a name).
	QC_HashMap<const char*, ZadivType*> myInstancesByName;
	QC_GrowingArray<QC_Str<char>> myIncludedFiles;
};
