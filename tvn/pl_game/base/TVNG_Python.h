// The server script host as the game sees it: one host per match (see
// PLG_MatchContext; the interpreter under it is the process's), null
// when the match runs no server script. The host itself comes with the
// script bindings; until then ourInstance stays null and every caller checks
// it.
//
// CallScriptedEvent and CallScriptedEventArgs answer 0 when the script has
// no handler, 1 when the script call failed and 2 when it ran. Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_SupportThing;
class PLG_Player;

// One argument of TVNG_Python::CallObjectEvent: the game names the object,
// the host makes the script value of it (a Unit, a Building, a
// SupportWeapon, a Player or a Vector3) when the event is raised.
struct TVNG_ScriptArgument
{
	enum Kind : u8
	{
		INTEGER,
		UNIT,
		BUILDING,
		SUPPORT_WEAPON,
		PLAYER,
		VECTOR,
	};

	static TVNG_ScriptArgument Integer(s32 aValue) { return {INTEGER, aValue, nullptr, nullptr, {}}; }
	static TVNG_ScriptArgument Unit(u16 aUnitId) { return {UNIT, aUnitId, nullptr, nullptr, {}}; }
	// The building of that building id (its name hash).
	static TVNG_ScriptArgument Building(s32 aBuildingId) { return {BUILDING, aBuildingId, nullptr, nullptr, {}}; }
	static TVNG_ScriptArgument SupportWeapon(const PLCO_SupportThing* aWeapon) { return {SUPPORT_WEAPON, 0, aWeapon, nullptr, {}}; }
	// Null: None.
	static TVNG_ScriptArgument Player(const PLG_Player* aRecord) { return {PLAYER, 0, nullptr, aRecord, {}}; }
	static TVNG_ScriptArgument Vector(const QC_Vector3f& aValue) { return {VECTOR, 0, nullptr, nullptr, aValue}; }

	Kind myKind;
	// INTEGER: the value; UNIT: the unit id; BUILDING: the building id.
	s32 myValue;
	const PLCO_SupportThing* myWeapon;
	const PLG_Player* myPlayer;
	QC_Vector3f myVector;
};

class TVNG_Python
{
public:
	enum : s32
	{
		CALL_NO_HANDLER = 0,
		CALL_FAILED = 1,
		CALL_RAN = 2,
	};

	virtual ~TVNG_Python() = default;
	virtual s32 CallScriptedEvent(const char* anEventName) = 0;
	virtual s32 CallScriptedEvent(const char* anEventName, s32 anArgument) = 0;
	// The event with arguments built by aFormat, one letter per argument:
	// "i" a 32-bit integer, "s" a narrow text (for example "ii", "is").
	virtual s32 CallScriptedEventArgs(const char* anEventName, const char* aFormat, ...) = 0;
	// The event anEventName with a new script object of unit aUnitId's
	// special ability anAbilityId and the unit id (build format "Ni").
	virtual s32 CallAbilityEvent(const char* anEventName, u16 aUnitId, u32 anAbilityId) = 0;
	// The event with aCount arguments that name game objects (build format
	// "N" for each object, "i" for each integer).
	virtual s32 CallObjectEvent(const char* anEventName, const TVNG_ScriptArgument* someArguments, s32 aCount) = 0;
	// True when the host started while a save game was being loaded.
	virtual bool IsLoadedFromSave() const = 0;
	// The generated script's game-start hook.
	virtual void AutogenGameStarted() = 0;
	// Once per authoritative game update, before the event "OnUpdate", with
	// the game time: the host's own per-frame services (the remote script
	// debugger is pumped here).
	virtual void Update(f32 aGameTime) = 0;

	static inline thread_local TVNG_Python* ourInstance = nullptr;
};
