// The start-up code: one process-wide signed 32-bit number, 0 at start. The
// first failing start-up step stores its code (a later step may overwrite
// it); the failure path shows the text that "errors.ice" holds for the
// code's name, member "myErrors.<name>".
//
// The names are looked up by code in one table indexed by code, so the
// numbering, gaps included, is part of the error-text file's contract.
//
// Threads: the main thread, during start-up and shutdown.
#pragma once

#include "QC_Types.h"

enum TVN_StartupCodeValue : s32
{
	TVN_STARTUP_OK = 0,
	TVN_STARTUP_NO_ERROR_TEXTS = 1,
	TVN_STARTUP_INIT_CHECK_FAILED = 2,
	TVN_STARTUP_ALREADY_RUNNING = 3,
	TVN_STARTUP_REMOTE_SESSION = 5,
	TVN_STARTUP_GENERAL = 6,
	TVN_STARTUP_DEBUG = 7,
	TVN_STARTUP_DIRECTORY = 8,
	TVN_STARTUP_INPUT = 11,
	TVN_STARTUP_PROFILES = 12,
	TVN_STARTUP_VORNHOLD = 14,
	TVN_STARTUP_INITIAL_GUI = 15,
	TVN_STARTUP_START_STATE = 16,
	TVN_STARTUP_DX9_NOT_INSTALLED = 17,
	TVN_STARTUP_DX9_NOT_WORKING = 18,
	TVN_STARTUP_NO_3D_CARD = 19,
	TVN_STARTUP_DX9_FAILED_INIT = 20,
	TVN_STARTUP_GFX_MEMORY = 21,
	TVN_STARTUP_UNKNOWN_3D_ERROR = 22,
	TVN_STARTUP_HARDWARE_REFUSED = 23,
	TVN_STARTUP_LAUNCHER_OK = 24,
	TVN_STARTUP_CODE_COUNT = 25,
};

class TVN_StartupCode
{
public:
	static s32 Get() { return ourCode; }
	static void Set(s32 aCode) { ourCode = aCode; }
	static void Clear() { ourCode = TVN_STARTUP_OK; }
	// The member name in "errors.ice" (without "myErrors."); null for codes
	// without a name (0, 1, 24, the gaps and anything out of range).
	static const char* GetName(s32 aCode);
	// The startup code of a renderer error of the graphics set-up: 20 -> 17,
	// 21 -> 18, 24 -> 19, 14 -> 20, 16 -> 21, anything else 22.
	static s32 FromRendererError(s32 aRendererError);

private:
	static inline s32 ourCode = TVN_STARTUP_OK;
};
