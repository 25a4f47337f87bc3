/*
 * Builds and keeps the types of one compilation. The constructor registers the built-in value
 * types through the same AddType that declared types go through; PrivCompile reads a type file
 * line by line, recurses on INCLUDE and hands every other line to AddType. AddType clones the
 * prototype that a process-wide keyword table holds for the line's first word and files the clone
 * under the type's name, with a reference prototype beside it under the name plus '*'. The Find
 * methods read those two tables, and the destructor deletes the prototypes in both.
 */
#include "ZadivTypeManager.h"

#include "ParseTool.h"
#include "ZadivClass.h"
#include "ZadivEnum.h"
#include "ZadivFree.h"
#include "ZadivLog.h"
#include "ZadivRef.h"
#include "ZadivScriptClass.h"

#include <cstring>

namespace
{
	void PrivDeleteValues(QC_HashMap<const char*, ZadivType*>& aTable)
	{
		// Walks raw slots rather than entries, so unused ones are skipped before a value is
		// deleted.
		for (u32 slot = 0; slot < aTable.GetSize(); ++slot)
		{
			if (aTable.IsUsed(slot))
				delete aTable.GetValue(slot);
		}
		aTable.Clear();
	}

	// The declaration keywords and the prototype each one clones.
	class PrivKeywordTable
	{
	public:
		PrivKeywordTable()
		{
			static const char* const ourValueTypes[] = {"NUMBER", "DECIMAL", "TEXT", "FILE", "LOCTEXT"};
			for (const char* name : ourValueTypes)
				myPrototypes[name] = new ZadivFree(std::strcmp(name, "FILE") == 0);
			myPrototypes["TYPE"] = new ZadivEnum();
			myPrototypes["CLASS"] = new ZadivClass();
			myPrototypes["SCRIPTCLASS"] = new ZadivScriptClass();
		}
		~PrivKeywordTable() { PrivDeleteValues(myPrototypes); }

		const ZadivType* Find(const char* aKeyword) const
		{
			ZadivType* prototype = nullptr;
			return myPrototypes.Find(aKeyword, prototype) ? prototype : nullptr;
		}

	private:
		QC_HashMap<const char*, ZadivType*> myPrototypes;
	};

	const PrivKeywordTable& PrivKeywords()
	{
		// Built on the first call, which C++ makes thread-safe, and shared by all managers.
		// AddType only clones from it, so one compilation does not change the prototypes another
		// starts from.
		static const PrivKeywordTable ourTable;
		return ourTable;
	}

	QC_Str<char> PrivLower(const char* aText)
	{
		QC_Str<char> lower(aText);
		lower.MakeLower();
		return lower;
	}
}

ZadivTypeManager::ZadivTypeManager()
{
	struct Builtin
	{
		const char* myName;
		const char* myDefault;
	};
	static const Builtin ourBuiltins[] = {
		{"NUMBER", "0"},
		{"DECIMAL", "0.0"},
		{"TEXT", ZadivType::EMPTY_VALUE},
		{"FILE", ZadivType::EMPTY_VALUE},
		{"LOCTEXT", ZadivType::EMPTY_VALUE},
	};
	ParseTool noFile(&ZadivLog::GetParseErrorSink());
	for (const Builtin& builtin : ourBuiltins)
		(void)AddType(noFile, builtin.myName, builtin.myName, builtin.myDefault);
}

ZadivTypeManager::~ZadivTypeManager()
{
	PrivDeleteValues(myTypes);
	PrivDeleteValues(myReferenceTypes);
}

bool ZadivTypeManager::IsSafeFileName(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
	{
		ZadivLog::Error("Empty file name");
		return false;
	}
	// A colon in second place marks a drive, so "c:x" is refused even without a slash.
	const bool absoluteFlag = aFileName[0] == '/' || aFileName[0] == '\\' || (aFileName[0] && aFileName[1] == ':');
	bool parentFlag = false;
	// Parts are split at both kinds of slash and compared whole: "a/../b" is refused at its second
	// part, while "a..b" is a single four-character part and passes.
	for (const char* part = aFileName; *part && !parentFlag;)
	{
		const char* end = part;
		while (*end && *end != '/' && *end != '\\')
			++end;
		parentFlag = end - part == 2 && part[0] == '.' && part[1] == '.';
		part = *end ? end + 1 : end;
	}
	if (absoluteFlag || parentFlag)
	{
		ZadivLog::Error("File name '%s' leaves the data folder", aFileName);
		return false;
	}
	return true;
}

bool ZadivTypeManager::Compile(ZadivTypeManager& aManager, const char* aFileName)
{
	return aManager.PrivCompile(aFileName, 0);
}

bool ZadivTypeManager::PrivCompile(const char* aFileName, s32 aDepth)
{
	if (!IsSafeFileName(aFileName))
		return false;
	// The top file has depth 0, so depths 0 to 31 compile and depth 32 is refused.
	if (aDepth >= MAX_INCLUDE_DEPTH)
	{
		ZadivLog::Error("Includes nest deeper than %d at '%s'", MAX_INCLUDE_DEPTH, aFileName);
		return false;
	}
	QC_Str<char> lowerName = PrivLower(aFileName);
	bool known = false;
	if (myCompiledFiles.Find(lowerName, known))
	{
		ZadivLog::Log("'%s' already compiled, skipping...", aFileName);
		return true;
	}
	// Marked before the file is read, so an include that leads back to it is skipped above instead
	// of recursing.
	myCompiledFiles[lowerName] = true;

	ParseTool tool(&ZadivLog::GetParseErrorSink());
	if (!tool.Open(aFileName))
		return false;
	ZadivLog::Log("ZadivTypeManager::Compile(): Compiling %s", aFileName);

	QC_Str<char> line;
	QC_Str<char> first;
	QC_Str<char> rest;
	while (tool.ReadLine(line))
	{
		ZadivType::SplitWords(line, first, rest);
		if (first == "INCLUDE")
		{
			if (!PrivCompile(rest, aDepth + 1))
			{
				ZadivLog::ErrorAt(tool, "Failed to compile '%s'", rest.GetText());
				return false;
			}
			// Added after the nested compile, so the files that rest includes stand before it in
			// the list. A file included twice is listed twice.
			myIncludedFiles.AddLast(PrivLower(rest));
			continue;
		}
		if (!AddType(tool, first, rest, ""))
		{
			ZadivLog::ErrorAt(tool, "Syntax error '%s'", rest.GetText());
			return false;
		}
	}
	return true;
}

ZadivType* ZadivTypeManager::AddType(ParseTool& aTool, const char* aKeyword, const char* aTypeName, const char* aDefault)
{
	bool known = false;
	if (myDeclaredNames.Find(aTypeName, known))
	{
		ZadivLog::ErrorAt(aTool, "Typename '%s' already defined", aTypeName);
		return nullptr;
	}
	myDeclaredNames[aTypeName] = true;

	const ZadivType* keywordPrototype = PrivKeywords().Find(aKeyword);
	if (!keywordPrototype)
		return nullptr;

	// The reference type is filed before the body is read: during Construct the manager already
	// finds "Name*", while FindType still gives null for "Name".
	QC_Str<char> referenceName(aTypeName);
	referenceName += "*";
	ZadivRef* reference = new ZadivRef();
	reference->SetTypeName(referenceName);
	reference->SetInstanceName(ZadivType::PROTOTYPE_NAME);
	ZadivType*& referenceSlot = myReferenceTypes[referenceName];
	delete referenceSlot;
	referenceSlot = reference;

	ZadivType* prototype = keywordPrototype->Clone();
	prototype->SetTypeName(aTypeName);
	prototype->SetInstanceName(ZadivType::PROTOTYPE_NAME);
	// The default is set before the body is read. A prototype that fails either step is deleted
	// here and does not reach myTypes, so FindType cannot return a half-built type.
	if (!prototype->Init(aDefault) || !prototype->Construct(*this, aTool))
	{
		delete prototype;
		return nullptr;
	}
	myTypes[aTypeName] = prototype;
	return prototype;
}

ZadivType* ZadivTypeManager::FindType(const char* aTypeName) const
{
	ZadivType* prototype = nullptr;
	return myTypes.Find(aTypeName, prototype) ? prototype : nullptr;
}

ZadivType* ZadivTypeManager::FindReferenceType(const char* aTypeName) const
{
	ZadivType* prototype = nullptr;
	return myReferenceTypes.Find(aTypeName, prototype) ? prototype : nullptr;
}
