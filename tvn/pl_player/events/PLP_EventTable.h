// The game-event table of the player view: one row per operation of the
// game-event interface (PLCO_IPlayer), in its slot order. A row names the
// operation, whether a replay keeps the event (then the replay's event name
// and its field names, space-separated, in the order the recorder receives
// the values; these names are written into replay files and must not
// change), and which handler of the player view acts on it.
//
// Every operation of PLP_Player counts its arrival, hands a kept event to the
// replay recorder, and only then calls the handler its row names.
//
// Constant data; any thread.
#pragma once

#include "QC_Types.h"

class PLP_EventTable
{
public:
	enum : u32
	{
		NUM_OPERATIONS = 267,
	};
	enum Handler : u8
	{
		// The interface base's own operations (action points, spectator
		// state, the player list) and the destructor.
		HANDLER_BASE,
		// Accepted without any effect.
		HANDLER_ACCEPTED,
		// Match, player, team, role, message and world events of the view.
		HANDLER_MATCH,
		// The unit-building relation store.
		HANDLER_BUILDING_RELATIONS,
		// The in-game screens' widget status.
		HANDLER_SCREENS,
		// The client units (the unit events).
		HANDLER_UNITS,
		// The unit parts' events: weapons, transports, garrisons, repairs,
		// bridge layers, special abilities.
		HANDLER_UNIT_PARTS,
		// The effects (projectiles, explosions, clouds, script models,
		// support weapon markers).
		HANDLER_EFFECTS,
		// The deployables' damage and the trees' states.
		HANDLER_BUILDINGS,
		HANDLER_OBJECTIVES,
		HANDLER_COMMAND_POINTS,
		HANDLER_SPAWNERS,
		HANDLER_GAME_MODE_DATA,
		HANDLER_MAP_MARKERS,
		HANDLER_CHAT_AND_VOTES,
		HANDLER_ADMIN,
		// The client world objects (props, bridges, deployables).
		HANDLER_PROPS,
		// The buildings' reported states, their slot doors with the units
		// going through them, and the end of the initial phase.
		HANDLER_BUILDING_EVENTS,
		NUM_HANDLERS,
	};
	struct Row
	{
		u32 mySlot;
		const char* myOperation;
		// Null when a replay does not keep the event.
		const char* myEventName;
		// Space-separated; empty for an event without fields.
		const char* myFields;
		Handler myHandler;
	};

	static const Row& GetRow(u32 aSlot) { return ourRows[aSlot < NUM_OPERATIONS ? aSlot : 0]; }
	static bool IsRecorded(u32 aSlot) { return aSlot < NUM_OPERATIONS && ourRows[aSlot].myEventName != nullptr; }
	// The number of field names of a row.
	static u32 CountFields(u32 aSlot);
	// The number of names in a space-separated list of field names.
	static u32 CountFieldsOf(const char* someFields);
	// The name of field anIndex of a row written into aBuffer (empty past
	// the last field); aBuffer.
	static const char* GetFieldName(u32 aSlot, u32 anIndex, char* aBuffer, u32 aSize);
	// The same from a space-separated list of field names.
	static const char* GetFieldNameOf(const char* someFields, u32 anIndex, char* aBuffer, u32 aSize);
	// The slot of the operation or the replay event named aName;
	// NUM_OPERATIONS when none is.
	static u32 FindOperation(const char* aName);
	static u32 FindEvent(const char* anEventName);

private:
	static const Row ourRows[NUM_OPERATIONS];
};
