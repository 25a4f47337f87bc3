// Plain questions to the operating system: computer and user name, system
// version, power state; and writing text to the clipboard.
//
// Texts come back in per-thread buffers, valid until the next call of the
// same function on the same thread; they are never null (empty when the
// system does not tell). Any thread may call; nothing here is shared but the
// hooks, which the platform layer installs once at start-up.
#pragma once

#include "QC_Types.h"

// The machine's name, up to 255 characters.
const char* QC_GetComputerName();
// The name of the user running the program, up to 255 characters.
const char* QC_GetUserName();
// True: this system counts as a current one for every version test.
bool QC_IsVistaOrLater();

// True when the power state is known and the machine is not on mains power.
bool QC_IsOnBatteryPower();
// True when the power state is known and the machine has a battery.
bool QC_HasBattery();

// Puts aText on the clipboard, every line feed written as CR LF. False when
// no clipboard is reachable or it refused the text.
bool QC_SetClipboardText(const char* aText);

// Power state as the platform layer reads it: AC line status 0 off mains,
// 1 on mains, 255 unknown; battery flag 128 when there is no battery. The
// hook returns false when the state cannot be read. Without a hook the
// machine counts as on mains power without battery.
typedef bool (*QC_PowerStatusHook)(u8& aACLineStatusOut, u8& aBatteryFlagOut);
void QC_SetPowerStatusHook(QC_PowerStatusHook aHook);

// Puts ready text on the system clipboard; true when it was set. Without a
// hook there is no clipboard.
typedef bool (*QC_ClipboardHook)(const char* aText);
void QC_SetClipboardHook(QC_ClipboardHook aHook);
