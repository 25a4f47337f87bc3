/*
 * Registers the role's address under its name before loading, so that the stored value has a
 * target.
 */
#include "TVN_SaveGameLoader.h"

TVN_SaveGameLoader::TVN_SaveGameLoader()
{
	AddMemoryMember("myPlayerRole", &myPlayerRole);
	LoadMembers();
}
