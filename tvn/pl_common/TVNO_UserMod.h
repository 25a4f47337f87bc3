// TVNO_UserMod: a mod installed in a folder of its own under a mods folder:
//
//   <mods folder><folder>/modInfo.ice     myModInfo { myModName (text),
//                                                     myLocModName (localised text) }
//   <mods folder><folder>/<folder>.sdf    the mod's content archive
//
// The id is the name hash of myModName. Activate mounts the archive (not
// prioritised) and Deactivate unmounts what Activate mounted.
//
// Create returns a new mod that the caller owns, or null (logged) when the
// folder name is not a plain name, the description does not load or lacks
// "myModInfo". Main thread only.
#pragma once

#include "TVNO_Mod.h"

class TVNO_UserMod : public TVNO_Mod
{
public:
	// A mod of the user's mods folder (PLCO_Directory::GetModDirectory).
	[[nodiscard]] static TVNO_UserMod* Create(const char* aFolderName);
	// A mod of the given mods folder (ending in a separator or not).
	[[nodiscard]] static TVNO_UserMod* Create(const char* aModsFolder, const char* aFolderName);

	~TVNO_UserMod() override;

	bool Activate() override;
	bool Deactivate() override;

	// Reads the description; false (logged) as for Create.
	[[nodiscard]] bool Init(const char* aModsFolder, const char* aFolderName);

private:
	TVNO_UserMod();

	bool myMountedFlag;
};
