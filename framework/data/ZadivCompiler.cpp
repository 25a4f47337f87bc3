#include "ZadivCompiler.h"

#include "ParseTool.h"
#include "ZadivInstanceIgnorer.h"
#include "ZadivLog.h"
#include "ZadivNameSpace.h"
#include "ZadivType.h"
#include "ZadivTypeManager.h"

namespace
{
	// Clones the type's prototype for one top-level line and fills it; null
	// on failure (logged).
	ZadivType* PrivInstantiate(ParseTool& aTool, ZadivType& aPrototype, const char* aRest, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer)
	{
		QC_Str<char> name;
		QC_Str<char> value;
		ZadivType::SplitWords(aRest, name, value);
		ZadivType* instance = aPrototype.Clone();
		if (!instance)
		{
			ZadivLog::ErrorAt(aTool, "Allocation failure of instance '%s' of type '%s'", name.GetText(), aPrototype.GetTypeName());
			return nullptr;
		}
		instance->SetInstanceName(name);
		if (!instance->Assign(aTool, value, aManager, anIgnorer))
		{
			delete instance;
			return nullptr;
		}
		return instance;
	}
}

bool ZadivCompiler::Compile(ZadivNameSpace& aNameSpace, const char* aFileName, ZadivInstanceIgnorer* anIgnorer)
{
	ZadivTypeManager manager;
	ParseTool tool(&ZadivLog::GetParseErrorSink());
	if (!tool.Open(aFileName))
		return false;
	ZadivLog::Log("--------------------------------------");
	ZadivLog::Log("ZadivCompiler::Compile(): Compiling %s", aFileName);
	ZadivLog::Log("--------------------------------------");

	QC_Str<char> line;
	QC_Str<char> first;
	QC_Str<char> rest;
	while (tool.ReadLine(line))
	{
		ZadivType::SplitWords(line, first, rest);
		if (first == "INCLUDE")
		{
			if (!ZadivTypeManager::Compile(manager, rest))
			{
				ZadivLog::ErrorAt(tool, "Failed to compile '%s'", rest.GetText());
				return false;
			}
			aNameSpace.AddIncludedFile(rest);
			continue;
		}
		// Only declared and built-in types make instances, never reference
		// types.
		if (ZadivType* prototype = manager.FindType(first))
		{
			ZadivType* instance = PrivInstantiate(tool, *prototype, rest, manager, anIgnorer);
			if (!instance)
			{
				ZadivLog::ErrorAt(tool, "Failed to init new instance of type '%s'", first.GetText());
				return false;
			}
			if (!aNameSpace.AddInstance(instance))
			{
				ZadivLog::ErrorAt(tool, "Instance name '%s' already defined", instance->GetInstanceName());
				delete instance;
				return false;
			}
			ZadivLog::Log("ZadivCompiler::Compile(): Instantiated %s %s", first.GetText(), instance->GetInstanceName());
			continue;
		}
		if (rest.IsEmpty())
			continue;
		QC_Str<char> name;
		QC_Str<char> value;
		ZadivType::SplitWords(rest, name, value);
		if (anIgnorer && anIgnorer->OkToIgnoreInstance(name, first))
		{
			ZadivLog::Log("ZadivCompiler::Compile(): User indicated that instance '%s' of unknown type '%s' should be ignored", name.GetText(), first.GetText());
			if (!ZadivType::SkipBlock(tool))
			{
				ZadivLog::ErrorAt(tool, "Failed to perform user specified ignore of instance '%s' of type '%s'", name.GetText(), first.GetText());
				return false;
			}
			continue;
		}
		ZadivLog::ErrorAt(tool, "Unknown type '%s'", first.GetText());
		return false;
	}

	if (!aNameSpace.ResolveReferences(manager))
	{
		ZadivLog::Error("Failed to resolve references");
		return false;
	}
	ZadivLog::Log("ZadivCompiler::Compile(): '%s' OK\n", aFileName);
	return true;
}
