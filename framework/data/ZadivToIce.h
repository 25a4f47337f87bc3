// ZadivToIce: brings compiled data up to date with its Zadiv source. Before
// Ice::Create loads a ".ice" file it asks Priv_AssertFileFormat, which
// converts the ".zadiv" file of the same base name when that, or a file it
// INCLUDEs (followed through their own includes), is newer; when a load
// fails, ConvertZadivToIce converts unconditionally. A conversion
// compiles the source (tolerating undeclared types and members), then writes
// the ".ice" file, the ".loc" file when the data holds localised texts, and
// the ".hash" report of every name hash (ZadivHashReport.h).
//
// The three files are written under temporary names and renamed into place
// only when all of them were written, the ".ice" file last, so a failed
// conversion never leaves a half-written file. When the source's folder
// cannot be written, the files go to the user's cache instead
// ($XDG_CACHE_HOME/Torvane/ice, else $HOME/.cache/Torvane/ice, under "rel/"
// for a relative name and "abs/" for an absolute one), and a cached ".ice"
// that is not older than its source (and its includes) is used in place of a
// stale one beside the source.
//
// The ".ice" layout written (all numbers 32-bit little-endian; hashes are
// QC_HashString of the name's bytes):
//   offset 0   8 bytes  "ice0010" and a NUL
//   offset 8   u32      1 when a ".loc" file belongs to the file, else 0
//   offset 12  u32      number of top-level instances (1 or more)
//   offset 16           one member record per top-level instance, in order
// A member record:
//   u32  hash of the instance's type name ("NUMBER", a class name, "Unit*")
//   u32  hash of the instance's name
//   s32  kind: -1 a value, -2 a reference, n > 0: n member records follow
//   u32  (kinds -1 and -2 only) byte length L of the text, below 1,048,576
//   L    (kinds -1 and -2 only) the text, no terminator: the value as written
//        in the source, "<empty>" as an empty text, a "FILE" value with '\'
//        for '/', a "LOCTEXT" value as the decimal index of its ".loc" line,
//        a reference as the dotted path of its target or "NULL"
//
// Conversions run under the Ice lock when Ice::Create starts them; direct
// callers (tools) run one conversion at a time per file. Every failure is
// logged and returned as false.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class IceLocEncoder;
class QF_File;
class ZadivHashReport;
class ZadivNameSpace;
class ZadivType;

class ZadivToIce
{
public:
	// A value or reference text must be shorter than this.
	static constexpr u32 MAX_VALUE_LENGTH = 1048576;

	// Checks the name (".ice", or ".zadiv" with an error line) and converts
	// when the source is newer; on success aName is the ".ice" name to load.
	[[nodiscard]] static bool Priv_AssertFileFormat(QC_Str<char>& aName);
	// Converts unconditionally from the ".zadiv" file beside anIceName.
	[[nodiscard]] static bool ConvertZadivToIce(const char* anIceName);
	// 1: the ".ice" file is up to date (not older than the source and every
	// file the source includes); 0: a conversion is needed; -1: neither file
	// exists.
	static s32 IsFileNewer(const char* aZadivName, const char* anIceName);
	// Compiles aZadivName and writes anIceName.
	[[nodiscard]] static bool Priv_ConvertZadivToIce(const char* aZadivName, const char* anIceName);
	// Writes a compiled namespace as anIceName.
	[[nodiscard]] static bool Priv_ConvertZadivToIce(ZadivNameSpace& aNameSpace, const char* anIceName);
	// Writes one member record and everything below it; aPrefix is the
	// dotted path of the instance's parent (null or empty at the top level).
	[[nodiscard]] static bool ConvertZadivToIce(QF_File& aFile, ZadivNameSpace& aNameSpace, IceLocEncoder& anEncoder, const char* aPrefix, ZadivType* anInstance, ZadivHashReport& aReport);

	// Installs the conversion into Ice::Create (start-up calls it once);
	// Uninstall takes it out again.
	static void Install();
	static void Uninstall();

private:
	// The compiled file's name in the user's cache; false without a home.
	static bool PrivCachedName(const char* anIceName, QC_Str<char>& aCachedOut);
	// The ".ice" name beside the source of a cached name (anIceName itself
	// when it is not in the cache).
	static QC_Str<char> PrivSourceSideName(const char* anIceName);
	static bool PrivConvert(const char* aZadivName, const char* anIceName, QC_Str<char>& aWrittenOut);
	static bool PrivWrite(ZadivNameSpace& aNameSpace, const char* anIceName, QC_Str<char>& aWrittenOut);
};
