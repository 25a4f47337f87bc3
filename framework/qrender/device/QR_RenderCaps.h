// The capability override file "qrendercaps.txt": per graphics vendor,
// device and driver, corrections to the capabilities the device set-up
// detected, or a refusal of the hardware ("HALT").
//
// File layout (text; lines of up to 256 characters; "//" starts a comment;
// every character with a code of 32 or less is dropped, so blanks anywhere
// are ignored; keys compare without regard to case; an empty line, also one
// that held only a comment, ends the file):
//
//   line                           meaning
//   "Vendor:" number               starts a vendor's block; C notation
//                                  (decimal, 0x hex, 0 octal); 0 is an
//                                  error; -1 a block never applied
//   "Device:" list                 device ids the following options apply
//                                  to: items "n" or "n-m" (inclusive),
//                                  separated by ","; C notation
//   "Driver:" list                 driver versions likewise: 64-bit hex
//                                  values, "0x" optional
//   "HALT"                         refuse this hardware
//   "MaxVertexShaderVersion:" n    highest vertex shader version (C notation)
//   "MaxPixelShaderVersion:" n     highest pixel shader version
//   "SupportNonPOW2Textures:" flag
//   "SupportDestAlpha:" flag
//   "DisableSpecular"
//   "SoftwareTransforms"
//   "SupportSubRectDXT1:" flag
//   anything else                  ignored
//
// A flag is true for "YES", "TRUE", "ON" or "1" (any case), else false. The
// first block of the asked vendor is the only one read: it ends at the end
// of the file, an empty line or the next "Vendor:" line. The device and
// driver states start true and carry over from line to line until the next
// "Device:" or "Driver:" line changes them.
//
// Renderer errors: 26 the file does not open, 27 a "Vendor:" value of 0, 28 a
// list item followed by something other than "," or the end of the line, 30
// "HALT" applied.
#pragma once

#include "QC_Types.h"

#include <cstddef>

// The device capabilities the override file may correct. Shader versions are
// coded as the renderer's (0x101 for 1.1, 0x200 for 2.0, ...).
struct QR_DeviceCaps
{
	s32 myMaxVertexShaderVersion = 0;
	s32 myMaxPixelShaderVersion = 0;
	bool myNonPow2TexturesFlag = false;
	bool myDestAlphaFlag = false;
	bool mySpecularDisabledFlag = false;
	bool mySoftwareTransformsFlag = false;
	bool mySubRectDXT1Flag = false;
};

enum : s32
{
	QR_CAPS_ERROR_NO_FILE = 26,
	QR_CAPS_ERROR_ZERO_VENDOR = 27,
	QR_CAPS_ERROR_BAD_LIST = 28,
	QR_CAPS_ERROR_HALT = 30,
};

// Applies the overrides of aText (aSize bytes, the whole file) for the
// hardware to aCaps. 0 when the hardware may be used, else the error code
// (27, 28 or 30); nothing is recorded or logged. Pure: any thread.
s32 QR_ParseCapsOverrides(const char* aText, size_t aSize, u32 aVendorId, QR_DeviceCaps& aCaps, u32 aDeviceId,
	u64 aDriverVersion);

// Reads "qrendercaps.txt" through the file system (archives first, then
// disk) and applies it; false on any error, with the renderer error recorded
// and logged (device lock).
[[nodiscard]] bool QR_ReadCapsOverrides(u32 aVendorId, QR_DeviceCaps& aCaps, u32 aDeviceId, u32 aDriverVersionLow,
	u32 aDriverVersionHigh);

// The PCI vendor and device ids of the first DRM card under aDrmFolder
// (normally "/sys/class/drm": entries "<card>/device/vendor" and
// "<card>/device/device", each a hexadecimal number). False when no card has
// both, as under llvmpipe without a GPU: then no override applies.
[[nodiscard]] bool QR_ReadDrmDeviceIds(const char* aDrmFolder, u32& aVendorIdOut, u32& aDeviceIdOut);
