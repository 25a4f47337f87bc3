// The shader cache: compiled shader programs kept on disk beside their
// source text, so that a program is compiled once and loaded in later runs.
// QR_Render::ShaderCache_Read, ShaderCache_Write and ShaderCache_DeleteEntry
// (their bodies are in QR_ShaderCache.cpp) use it; QR_ShaderCache holds the
// switch and the names.
//
// An entry is two files in the folder
//   <user cache folder>/Torvane/gl/Shadercache/<dx10 | dx9>/<group>/
// ($XDG_CACHE_HOME, else $HOME/.cache, as the user cache folder; "gl" names
// the OpenGL back end whose programs they are; "dx10" when the renderer is
// of the Direct3D 10 type, "dx9" otherwise): "<hash>_<length>.src" holds the
// exact source text, "<hash>_<length>.bin" the program exactly as the
// compiler produced it. Groups in use: "ps", "vs/standard", "vs/normalmap",
// "vs/custom", "standard", "normalmap", "custom" and "qrender".
//
// An entry whose ".src" differs from the source in length or in any byte is
// a miss (a stale entry, or another text with the same hash and length): the
// caller compiles and writes, which replaces it. A program that the device
// refuses is removed with ShaderCache_DeleteEntry and compiled again by the
// caller.
// Nothing here reports an error: a missing folder, file or mismatch is a
// miss.
//
// The switch (ourEnabledFlag) is off at start; the world renderer's set-up
// turns it on. While it is off, reading finds nothing and writing and
// deleting do nothing, without touching the disk.
//
// Threads: no lock of its own; the callers compile under the device lock.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

#include <atomic>

class QR_ShaderCache
{
public:
	// The cache switch.
	static std::atomic<bool> ourEnabledFlag;

	// The hash of a source text's aLength bytes: from 0, for every byte b
	// taken as a signed 8-bit value, x = ((x XOR b) * 214013 + 2531011)
	// modulo 2^32. "abc" gives 3592328041.
	[[nodiscard]] static u32 GetSourceHash(const char* aSource, u32 aLength);

	// The path of a source text's entry without its extension: the group's
	// folder followed by "<hash>_<length>". False when the user has no cache
	// folder.
	[[nodiscard]] static bool GetEntryPath(const char* aSource, const char* aGroup, bool aDirect3D10Flag, QC_Str<char>& aOut);
};
