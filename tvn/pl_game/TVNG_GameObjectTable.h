// The game's table of game objects by 16-bit id. Ids 0 to 511 are units and
// belong to the unit container; every other object takes an id from 512 up.
// The table publishes itself as the process-wide table while it lives
// (ourInstance). So far it hands out the ids; the objects arrive with the
// rules that create them. Main thread only.
#pragma once

#include "QC_Types.h"

class TVNG_GameObjectTable
{
public:
	enum : u32
	{
		FIRST_OBJECT_ID = 512,
		NO_OBJECT = 65535,
	};

	TVNG_GameObjectTable();
	~TVNG_GameObjectTable();
	TVNG_GameObjectTable(const TVNG_GameObjectTable&) = delete;
	TVNG_GameObjectTable& operator=(const TVNG_GameObjectTable&) = delete;

	// The next free object id; NO_OBJECT once every id is taken.
	u16 TakeNextId();

	static TVNG_GameObjectTable* ourInstance;

private:
	u32 myNextId;
};
