// The server script host as the game sees it: one process-wide host, null
// when the match runs no server script. The host itself comes with the
// script bindings; until then ourInstance stays null and every caller checks
// it.
//
// CallScriptedEvent and CallScriptedEventArgs answer 0 when the script has
// no handler, 1 when the script call failed and 2 when it ran. Main thread
// only.
#pragma once

#include "QC_Types.h"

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
	// special ability anAbilityId and the unit id (build format "Ni"). A
	// host that makes no ability objects answers CALL_NO_HANDLER.
	virtual s32 CallAbilityEvent(const char* /*anEventName*/, u16 /*aUnitId*/, u32 /*anAbilityId*/) { return CALL_NO_HANDLER; }
	// True when the host started while a save game was being loaded.
	virtual bool IsLoadedFromSave() const = 0;
	// The generated script's game-start hook.
	virtual void AutogenGameStarted() = 0;

	static TVNG_Python* ourInstance;
};
