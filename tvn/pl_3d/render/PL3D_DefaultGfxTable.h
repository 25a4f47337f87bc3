// PL3D_DefaultGfxTable: the reader of the default graphics table
// ("tvn_default_gfx.txt"), the per-vendor and per-card overrides of the
// graphics options a new machine starts with.
//
// The table is text, one "key: value" a line (the key is the text before the
// first colon, compared exactly; the value the rest without its surrounding
// blanks; a line without a colon is a key with an empty value). Lines end at
// CR LF or LF; leading blanks, trailing blanks and "//" comments are dropped
// and lines left empty are skipped.
//   Vendor: <ids>      starts a vendor block
//   Device: <ids>      selects the cards of the block that the settings
//                      after it apply to
//   <setting>: <value> a setting (PL3D_ApplyDefaultGfxSetting)
// An id list is items separated by commas without blanks; an item is a
// number or an inclusive range "a-b"; numbers are C numbers (decimal, "0x"
// hexadecimal, leading 0 octal) compared as unsigned 32-bit values. Any
// other separator ends the list without a match.
//
// Only the first vendor block that lists the vendor is used. Settings right
// after its "Vendor" line apply to every card of the vendor, and the first
// "Device" line then ends the block; otherwise the settings after the first
// "Device" line that lists the card apply, up to the next "Device" or
// "Vendor" line. Every line is read, the file's last one too.
//
// Pure functions: any thread.
#pragma once

#include "QC_Types.h"

class PLCO_GameOptions;

// What the table gave besides the options.
struct PL3D_DefaultGfxResult
{
	bool myVendorFoundFlag = false; // a block of the vendor was found
	s32 myResolution4x3[2] = {1024, 768}; // "Resolution4_3"
};

// True when the id list aList holds anId.
bool PL3D_IdListContains(const char* aList, u32 anId);

// Applies one setting line (key, value) to anOptions (and the 4:3
// resolution to aResult); an unknown key changes nothing.
void PL3D_ApplyDefaultGfxSetting(PLCO_GameOptions& anOptions, const char* aKey, const char* aValue,
	PL3D_DefaultGfxResult& aResult);

// Applies the table text (aSize bytes) for the vendor and the card.
PL3D_DefaultGfxResult PL3D_ApplyDefaultGfxTable(const char* aText, size_t aSize, u32 aVendorId, u32 aDeviceId,
	PLCO_GameOptions& anOptions);
