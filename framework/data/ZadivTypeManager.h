// ZadivTypeManager: the types known to one compilation of a Zadiv data file:
// the five built-in value types ("NUMBER", "DECIMAL", "TEXT", "FILE",
// "LOCTEXT") and every type declared by the type files it compiled, each with
// its reference type (the name followed by '*').
//
// The manager owns its prototypes; instances are clones and own themselves.
// One manager belongs to one compilation (one thread). Failures are logged
// through ZadivLog and returned as false or null.
#pragma once

#include "QC_HashMap.h"
#include "QC_List.h"
#include "QC_Str.h"
#include "QC_Types.h"

class ParseTool;
class ZadivType;

class ZadivTypeManager
{
public:
	// Includes nest no deeper than this: a type file that includes itself
	// through a chain is refused beyond it.
	static constexpr s32 MAX_INCLUDE_DEPTH = 32;

	// Registers the built-in types.
	ZadivTypeManager();
	~ZadivTypeManager();
	ZadivTypeManager(const ZadivTypeManager&) = delete;
	ZadivTypeManager& operator=(const ZadivTypeManager&) = delete;

	// Compiles a type file and the files it includes. A file compiled before
	// (by lower-case name) is skipped with success.
	[[nodiscard]] static bool Compile(ZadivTypeManager& aManager, const char* aFileName);
	// Declares a type with a declaration keyword ("TYPE", "CLASS",
	// "SCRIPTCLASS" or a built-in's own name, which only the manager uses),
	// reading its body from aTool. The manager owns the result; null on
	// failure.
	ZadivType* AddType(ParseTool& aTool, const char* aKeyword, const char* aTypeName, const char* aDefault);

	// The prototype of a declared or built-in type / of a reference type
	// ("name*"), or null.
	ZadivType* FindType(const char* aTypeName) const;
	ZadivType* FindReferenceType(const char* aTypeName) const;

	// Lower-cased names of the type files included, in order.
	const QC_List<QC_Str<char>>& GetIncludedFiles() const { return myIncludedFiles; }

	// Whether a name from a data file may be opened: relative, without "..",
	// and not empty. Logs and returns false otherwise.
	[[nodiscard]] static bool IsSafeFileName(const char* aFileName);

private:
	[[nodiscard]] bool PrivCompile(const char* aFileName, s32 aDepth);

	QC_List<QC_Str<char>> myIncludedFiles;
	QC_HashMap<const char*, bool> myDeclaredNames;
	QC_HashMap<const char*, bool> myCompiledFiles;
	QC_HashMap<const char*, ZadivType*> myTypes;
	QC_HashMap<const char*, ZadivType*> myReferenceTypes;
};
