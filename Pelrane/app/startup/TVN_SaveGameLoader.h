// TVN_SaveGameLoader: what a play mode keeps of the match in a save game
// beside the match's own objects: the local player's role (the hash of the
// role's name, 0 none). A save game writes it with the other persistent
// objects; a mode built while a save game loads takes the stored role back
// at its construction, and the local player is then made with it.
//
// The mode builds it in the instance set of its match, so that a save
// written while the match runs finds it there. One thread, as every
// persistent object.
#pragma once

#include "PLCO_Persistent.h"

class TVN_SaveGameLoader : public PLCO_Persistent<TVN_SaveGameLoader>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVN_SaveGameLoader";

	// Registers "myPlayerRole" and takes its stored value while a load runs.
	TVN_SaveGameLoader();

	// Saved as its 4 bytes under "myPlayerRole".
	u32 myPlayerRole = 0;
};
