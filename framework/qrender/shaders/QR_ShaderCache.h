// QR_ShaderCache: compiled shader programs kept on disk beside their source
// text, so that a program is compiled once and loaded in later runs.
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
// refuses is removed with DeleteEntry and compiled again by the caller.
// Nothing here reports an error: a missing folder, file or mismatch is a
// miss.
//
// The switch (ourEnabledFlag) is off at start; the world renderer's set-up
// turns it on. While it is off, Read finds nothing and Write and DeleteEntry
// do nothing, without touching the disk.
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

	// The folder of a group, ending in "/". False when the user has no cache
	// folder.
	[[nodiscard]] static bool GetFolder(const char* aGroup, bool aDirect3D10Flag, QC_Str<char>& aOut);
	// The entry's path without its extension: the folder followed by
	// "<hash>_<length>" of the source text.
	[[nodiscard]] static bool GetEntryPath(const char* aSource, const char* aGroup, bool aDirect3D10Flag, QC_Str<char>& aOut);

	// True with a new block (delete[] by the caller) holding the program and
	// its size when the switch is on and a valid entry exists for the source
	// text; otherwise false and the outs are untouched.
	[[nodiscard]] static bool Read(const char* aSource, u8*& anOutData, u32& anOutSize, const char* aGroup, bool aDirect3D10Flag);
	// Creates the folders, writes the ".src" file, then the ".bin" file
	// (each created or replaced). True when both were written; a ".src"
	// written before a failing ".bin" stays. False while the switch is off.
	[[nodiscard]] static bool Write(const char* aSource, const u8* aProgram, u32 aSize, const char* aGroup, bool aDirect3D10Flag);
	// Deletes the entry's ".src" and ".bin" files, logging "Deleted shader
	// cache entry <path>" for each file that existed.
	static void DeleteEntry(const char* aSource, const char* aGroup, bool aDirect3D10Flag);
};
