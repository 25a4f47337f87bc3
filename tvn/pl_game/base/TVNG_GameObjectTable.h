// The game's table of game objects by 16-bit id. Ids 0 to 511 are units and
// belong to the unit container; every other object takes an id from 512 up.
// The table publishes itself as the process-wide table while it lives
// (ourInstance). It keeps the cursor of the ids handed out; the agent
// container (TVNG_AgentContainer) tells it which ids are in use. Main thread
// only.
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

	// Hands out ids round-robin: the id under the cursor, or the first after
	// it (512 after 65534) for which anInUse(id) answers false; the cursor
	// then moves past it. NO_OBJECT, cursor unchanged, when every id from
	// 512 to 65534 is in use. A freed id thus comes back only once the
	// cursor has come round to it again.
	template <typename InUse>
	u16 TakeNextId(InUse anInUse)
	{
		for (u32 tries = FIRST_OBJECT_ID; tries < NO_OBJECT; ++tries)
		{
			const u32 id = myNextId;
			myNextId = id + 1 < NO_OBJECT ? id + 1 : FIRST_OBJECT_ID;
			if (!anInUse(static_cast<u16>(id)))
				return static_cast<u16>(id);
		}
		return static_cast<u16>(NO_OBJECT);
	}
	// As above for a table whose handed-out ids all count as free again.
	u16 TakeNextId()
	{
		return TakeNextId([](u16) { return false; });
	}

	static TVNG_GameObjectTable* ourInstance;

private:
	u32 myNextId;
};
