// The fixed table between SDL scancodes (physical key positions) and the key
// codes of the input layer (DirectInput scan codes, named by
// QI_Input::GetKeyName). Key-binding files store these codes' names, so the
// table never depends on the keyboard layout. Any thread.
#pragma once

#include "QC_Types.h"

// The key code of an SDL scancode; 0 for keys that have none.
s32 QI_SdlScancodeToKeyCode(s32 aScancode);
// The SDL scancode of a key code; 0 (no key) for codes without one.
s32 QI_SdlKeyCodeToScancode(s32 aKeyCode);
