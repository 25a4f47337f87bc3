/*
 * Keeps the top-level instances twice: in a list that owns them and fixes their order, and in a
 * table for lookup by name. Adding, deleting and renaming must change both together. Members carry
 * no entry in the table; a dotted name finds its head there and leaves the rest to GetMember.
 * Writing, reference checks and the LOCTEXT search walk the list and stop at the first result that
 * settles them.
 */
#include "ZadivNameSpace.h"

#include "QF_File.h"
#include "QC_StringUtil.h"
#include "ZadivLog.h"
#include "ZadivOutputFile.h"
#include "ZadivType.h"

#include <cstring>

namespace
{
	constexpr s32 INCLUDED_FILES_STEP = 8;

	bool PrivContainsLocText(ZadivType* anInstance)
	{
		if (std::strcmp(anInstance->GetTypeName(), "LOCTEXT") == 0)
			return true;
		for (auto* node = anInstance->GetMembers().GetHead(); node; node = node->myNext)
		{
			if (PrivContainsLocText(node->myItem))
				return true;
		}
		return false;
	}
}

ZadivNameSpace::ZadivNameSpace()
{
	(void)myIncludedFiles.Init(INCLUDED_FILES_STEP, INCLUDED_FILES_STEP);
}

ZadivNameSpace::~ZadivNameSpace()
{
	myInstances.DeleteAll();
}

bool ZadivNameSpace::AddInstance(ZadivType* anInstance)
{
	if (!anInstance)
		return false;
	if (FindInstance(anInstance->GetInstanceName(), false))
		return false;
	// FindNamespaceOf asks the root of an instance for its namespace, so the pointer set here
	// serves the members below it too.
	anInstance->SetParent(nullptr);
	anInstance->SetNameSpace(this);
	myInstances.AddLast(anInstance);
	myInstancesByName[anInstance->GetInstanceName()] = anInstance;
	return true;
}

bool ZadivNameSpace::DeleteInstance(ZadivType* anInstance)
{
	// Remove comes first: it proves that the instance is a top-level one, and it keeps the search
	// below from finding the same instance again.
	if (!anInstance || !myInstances.Remove(anInstance))
		return false;
	const char* name = anInstance->GetInstanceName();
	ZadivType* holder = nullptr;
	// Names can be shared after a rename, so the entry may belong to another instance and is then
	// left alone. It is changed before the delete, while the name text still exists.
	if (myInstancesByName.Find(name, holder) && holder == anInstance)
	{
		(void)myInstancesByName.RemoveKey(name);
		for (auto* node = myInstances.GetHead(); node; node = node->myNext)
		{
			if (std::strcmp(node->myItem->GetInstanceName(), name) == 0)
			{
				myInstancesByName[node->myItem->GetInstanceName()] = node->myItem;
				break;
			}
		}
	}
	delete anInstance;
	return true;
}

ZadivType* ZadivNameSpace::FindInstance(const char* aName, bool aLogFlag)
{
	if (!aName)
		aName = "";
	// For "a.b.c" the head is "a", one character long, and GetMember receives "b.c". A name
	// without a dot is looked up whole.
	const char* dot = std::strchr(aName, '.');
	QC_Str<char> head = dot ? QC_Str<char>::FromSpan(aName, s32(dot - aName)) : QC_Str<char>(aName);

	ZadivType* instance = nullptr;
	if (!myInstancesByName.Find(head, instance))
		instance = nullptr;
	if (instance && dot)
		instance = instance->GetMember(dot + 1);
	if (!instance && aLogFlag)
		ZadivLog::Error("Failed to find instance for name '%s'", aName);
	return instance;
}

// Runs when the instance already has its new name, so GetInstanceName gives the new one and
// anOldName the one to give up.
void ZadivNameSpace::PrivRenamed(ZadivType* anInstance, const char* anOldName)
{
	ZadivType* holder = nullptr;
	if (myInstancesByName.Find(anOldName, holder) && holder == anInstance)
	{
		(void)myInstancesByName.RemoveKey(anOldName);
		// Another instance of the old name, if any, takes the entry.
		for (auto* node = myInstances.GetHead(); node; node = node->myNext)
		{
			// The instance is still in the list here, unlike in DeleteInstance, and has to be
			// passed over by its pointer.
			if (node->myItem != anInstance && std::strcmp(node->myItem->GetInstanceName(), anOldName) == 0)
			{
				myInstancesByName[anOldName] = node->myItem;
				break;
			}
		}
	}
	// A null entry means that the new name is free. A name already held stays with its holder, so
	// a rename can leave two instances of one name, of which only the holder is found.
	ZadivType*& entry = myInstancesByName[anInstance->GetInstanceName()];
	if (!entry)
		entry = anInstance;
}

ZadivType* ZadivNameSpace::GetInstanceAtIndex(s32 anIndex)
{
	s32 index = 0;
	// A negative index skips the loop and is logged like one past the end. The list is walked from
	// its head, so a high index costs more.
	for (auto* node = myInstances.GetHead(); node && anIndex >= 0; node = node->myNext, ++index)
	{
		if (index == anIndex)
			return node->myItem;
	}
	ZadivLog::Error("Failed to find instance at index %d", anIndex);
	return nullptr;
}

bool ZadivNameSpace::ResolveReferences(ZadivTypeManager& aManager)
{
	for (auto* node = myInstances.GetHead(); node; node = node->myNext)
	{
		if (!node->myItem->ResolveReferences(aManager, *this))
			return false;
	}
	return true;
}

bool ZadivNameSpace::ContainsLocText() const
{
	for (auto* node = myInstances.GetHead(); node; node = node->myNext)
	{
		if (PrivContainsLocText(node->myItem))
			return true;
	}
	return false;
}

bool ZadivNameSpace::Contains(const ZadivType* anInstance) const
{
	// Compares the namespace of the root and walks no list; null gives false.
	return anInstance && anInstance->GetRoot()->GetNameSpace() == this;
}

ZadivNameSpace* ZadivNameSpace::FindNamespaceOf(const ZadivType* anInstance)
{
	return anInstance ? anInstance->GetRoot()->GetNameSpace() : nullptr;
}

void ZadivNameSpace::AddIncludedFile(const char* aFileName)
{
	QC_Str<char> name(aFileName);
	name.MakeLower();
	(void)myIncludedFiles.Add(name);
}

const char* ZadivNameSpace::GetIncludedFile(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myIncludedFiles.Count() ? myIncludedFiles[anIndex].GetText() : nullptr;
}

bool ZadivNameSpace::Write(const char* aFileName) const
{
	ZadivOutputFile output;
	// A null name is caught before it reaches PrepareTempName. Each return before Commit leaves
	// the removal of the temporary file to the destructor of output.
	if (!aFileName || !output.PrepareTempName(aFileName, "zadiv") || !output.Open())
	{
		ZadivLog::Log("Failed to open output file '%s'", aFileName ? aFileName : "");
		return false;
	}
	QF_File& file = output.GetFile();
	QC_Str<char> line;
	for (s32 i = 0; i < myIncludedFiles.Count(); ++i)
	{
		line.Format("INCLUDE %s\n", myIncludedFiles[i].GetText());
		if (!ZadivType::WriteText(file, line))
		{
			ZadivLog::Log("Failed to write inclusion of file '%s' during namespace write to '%s'", myIncludedFiles[i].GetText(), aFileName);
			return false;
		}
	}
	if (!ZadivType::WriteText(file, "\n"))
	{
		ZadivLog::Log("Failed to write namespace to '%s'", aFileName);
		return false;
	}
	for (auto* node = myInstances.GetHead(); node; node = node->myNext)
	{
		if (!node->myItem->Write(file, "", true))
		{
			ZadivLog::Log("Failed to write member '%s' of type '%s' during namespace to '%s'", node->myItem->GetInstanceName(), node->myItem->GetTypeName(), aFileName);
			return false;
		}
	}
	if (!output.Commit())
	{
		ZadivLog::Log("Failed to write namespace to '%s'", aFileName);
		return false;
	}
	ZadivLog::Log("Successfully wrote namespace to '%s'", aFileName);
	return true;
}
