/*
 * Keeps the list of mods behind a single instance that Create makes and Destroy deletes. Populate
 * rebuilds the list: a plain TVNO_Mod first, which becomes the current one, then the user's mod
 * folder, then the system folders. The list owns its mods, and SetCurrentMod switches between them
 * by identifier.
 */
#include "PLCO_ModList.h"

#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Sort.h"
#include "QF_File.h"
#include "QF_FileList.h"
#include "TVNO_Mod.h"
#include "TVNO_UserMod.h"

#include <cstring>

namespace
{
	PLCO_ModList* ourInstance = nullptr;

	enum : u32
	{
		MAX_SYSTEM_MOD_FOLDERS = 16,
	};
}

bool PLCO_ModList::Create()
{
	if (!ourInstance)
		ourInstance = new PLCO_ModList();
	return true;
}

PLCO_ModList* PLCO_ModList::GetInstance()
{
	return ourInstance;
}

void PLCO_ModList::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

PLCO_ModList::PLCO_ModList()
	: myCurrentMod(nullptr)
{
	myMods.Init(1, 1);
	myFolderNames.Init(1, 1);
}

PLCO_ModList::~PLCO_ModList()
{
	Clear();
}

bool PLCO_ModList::Populate()
{
	Clear();
	myMods.Init(1, 1);
	myFolderNames.Init(1, 1);
	TVNO_Mod* base = new TVNO_Mod();
	if (!AddMod(base))
		return false;
	myCurrentMod = base;

	if (const char* userFolder = PLCO_Directory::GetModDirectory())
	{
		// The getter's string changes with its next call: keep a copy.
		QC_Str<char> folder(userFolder);
		AddModsFromFolder(folder);
	}
	QC_Str<char> systemFolders[MAX_SYSTEM_MOD_FOLDERS];
	u32 count = PLCO_Directory::GetSystemModDirectories(systemFolders, MAX_SYSTEM_MOD_FOLDERS);
	for (u32 i = 0; i < count; ++i)
		AddModsFromFolder(systemFolders[i]);
	return true;
}

void PLCO_ModList::AddModsFromFolder(const char* aModsFolder)
{
	if (!aModsFolder || !QF_File::IsFolder(aModsFolder))
		return;
	QF_FileList* list = nullptr;
	if (!QF_File::FindFiles(aModsFolder, &list))
		return;
	QC_GrowingArray<const char*> names;
	names.Init(16, 16);
	for (QF_FileList* entry = list; entry; entry = entry->myNext)
	{
		if (entry->myFolderFlag)
			names.Add(entry->myName);
	}
	// Sorted by byte value, so the order of the mods does not depend on the order in which the
	// folder was listed.
	QC_StableSort(names.GetData(), names.GetData() + names.Count(),
		[](const char* aFirst, const char* aSecond) { return std::strcmp(aFirst, aSecond) < 0; });

	for (s32 i = 0; i < names.Count(); ++i)
	{
		const char* name = names[i];
		// The first folder of a name wins across calls, so a user mod hides a system mod in a
		// folder of the same name. Names are recorded only after a mod was added; a folder that
		// yields none does not block a later one.
		if (PrivHasFolder(name))
			continue;
		TVNO_UserMod* mod = TVNO_UserMod::Create(aModsFolder, name);
		if (!mod)
		{
			QC_LOG("No mod in the folder '%s' of '%s'", name, aModsFolder);
			continue;
		}
		if (AddMod(mod))
			myFolderNames.Add(QC_Str<char>(name));
	}
	// Freed only now, since names holds pointers into the list's entries.
	QF_FileList::Clear(&list);
}

// Takes ownership even on failure: the mod is deleted then, so the caller must not touch it after
// a false result.
bool PLCO_ModList::AddMod(TVNO_Mod* aMod)
{
	if (!myMods.Add(aMod))
	{
		QC_ERROR("PLCO_ModList::AddMod: no room for the mod '%s'", aMod->GetName());
		delete aMod;
		return false;
	}
	return true;
}

TVNO_Mod* PLCO_ModList::FindMod(u32 anId) const
{
	for (s32 i = 0; i < myMods.Count(); ++i)
	{
		TVNO_Mod* mod = myMods.GetData()[i];
		if (mod->GetId() == anId)
			return mod;
	}
	return nullptr;
}

const char* PLCO_ModList::GetModName(u32 anId, QC_Str<char>& aOut) const
{
	TVNO_Mod* mod = FindMod(anId);
	aOut = mod ? mod->GetName() : "";
	return aOut;
}

bool PLCO_ModList::SetCurrentMod(u32 anId)
{
	TVNO_Mod* mod = FindMod(anId);
	if (!mod)
		return false;
	if (myCurrentMod && myCurrentMod->GetId() == anId)
		return true;
	// When the current mod refuses to deactivate, it stays current and the new one is not
	// activated.
	if (myCurrentMod && !myCurrentMod->Deactivate())
		return false;
	myCurrentMod = mod;
	return mod->Activate();
}

void PLCO_ModList::Clear()
{
	myMods.DeleteAll();
	myMods.Clear();
	myFolderNames.Clear();
	// The current mod is one of those just deleted, so the pointer must not outlive them.
	myCurrentMod = nullptr;
}

bool PLCO_ModList::PrivHasFolder(const char* aFolderName) const
{
	for (s32 i = 0; i < myFolderNames.Count(); ++i)
	{
		if (myFolderNames.GetData()[i] == aFolderName)
			return true;
	}
	return false;
}
