// PLCO_ModList: the process-wide list of mods: the base game first, then one
// user mod per folder of the mods folders that describes a mod; one of them
// is current (the base game after Populate).
//
// Mods folders, in this order: the user's (PLCO_Directory::GetModDirectory),
// then the read-only system ones (PLCO_Directory::GetSystemModDirectories). The
// folders of each are taken in byte order of their names, so every machine
// builds the same list from the same folders; a folder name already taken
// from an earlier mods folder is passed over.
//
// The list owns its mods. Create, Populate, SetCurrentMod and Destroy run on
// the main thread (start-up, joining a game, shutdown); there is no lock.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

class TVNO_Mod;

class PLCO_ModList
{
public:
	// Allocates the empty global list (an existing one is kept); true.
	static bool Create();
	// The global list, or null.
	static PLCO_ModList* GetInstance();
	// Clears and frees the global list.
	static void Destroy();

	PLCO_ModList();
	~PLCO_ModList();
	PLCO_ModList(const PLCO_ModList&) = delete;
	PLCO_ModList& operator=(const PLCO_ModList&) = delete;

	// Rebuilds the list from the mods folders; the base game becomes current.
	// False only when the base game mod cannot be added.
	[[nodiscard]] bool Populate();
	// Appends one more mods folder's user mods (as Populate does for each).
	void AddModsFromFolder(const char* aModsFolder);
	// Appends a mod that the list then owns; false (the mod deleted) when the
	// array cannot grow.
	bool AddMod(TVNO_Mod* aMod);

	// The first mod with that id, or null.
	TVNO_Mod* FindMod(u32 anId) const;
	bool HasMod(u32 anId) const { return FindMod(anId) != nullptr; }
	// The name of the mod with that id, or the empty text; returns aOut's text.
	const char* GetModName(u32 anId, QC_Str<char>& aOut) const;
	// Switches to the mod with that id: deactivates the current mod (its
	// refusal keeps it current: false), then activates the new one, which
	// stays current whatever it answers. True at once when it is current.
	[[nodiscard]] bool SetCurrentMod(u32 anId);
	TVNO_Mod* GetCurrentMod() const { return myCurrentMod; }

	s32 GetCount() const { return myMods.Count(); }
	TVNO_Mod* GetMod(s32 anIndex) const { return anIndex >= 0 && anIndex < myMods.Count() ? myMods.GetData()[anIndex] : nullptr; }

	// Deletes every mod, the last first, and frees the array.
	void Clear();

private:
	bool PrivHasFolder(const char* aFolderName) const;

	TVNO_Mod* myCurrentMod;
	QC_GrowingArray<TVNO_Mod*> myMods;
	// The folder name of each user mod, for passing over shadowed copies.
	QC_GrowingArray<QC_Str<char>> myFolderNames;
};
