/*
 * Compiles Zadiv sources into binary ".ice" files and decides when that is needed. Ice calls in
 * through the converter table: a name is checked, time stamps of the source and its includes are
 * compared with the compiled file, and a stale or missing one is rebuilt. PrivConvert compiles
 * into a namespace and PrivWrite turns that into the ".ice" file, a hash report and, for localized
 * text, a ".loc" file. When the data folder refuses new files, the output goes to a cache folder
 * under a name that can be mapped back.
 */
#include "ZadivToIce.h"

#include "EverythingIgnorer.h"
#include "Ice.h"
#include "IceLocEncoder.h"
#include "ParseTool.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QF_UserFolders.h"
#include "QT_Mutex.h"
#include "ZadivCompiler.h"
#include "ZadivHashReport.h"
#include "ZadivNameSpace.h"
#include "ZadivOutputFile.h"
#include "ZadivRef.h"
#include "ZadivType.h"
#include "ZadivTypeManager.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	const char MAGIC[8] = {'i', 'c', 'e', '0', '0', '1', '0', 0};

	// The position of aPart in aName after its first character, or null.
	const char* PrivFindAfterFirst(const char* aName, const char* aPart)
	{
		// The search starts at the second character, so a bare ".ice" without a name in front is
		// not accepted. Null and empty names give null.
		return aName && aName[0] ? std::strstr(aName + 1, aPart) : nullptr;
	}

	// aName up to aCut, then anExtension.
	QC_Str<char> PrivWithExtension(const char* aName, const char* aCut, const char* anExtension)
	{
		// With aCut at the dot of "data/a.ice", six characters are kept and ".zadiv" makes it
		// "data/a.zadiv". aCut must point into aName.
		QC_Str<char> result;
		result.AppendCount(s32(aCut - aName), aName);
		result += anExtension;
		return result;
	}

	bool PrivWriteU32(QF_File& aFile, u32 aValue)
	{
		// Stored low byte first whatever the machine, so the file has one byte order.
		u8 bytes[4];
		QC_StoreU32LE(bytes, aValue);
		return aFile.Write(bytes, sizeof(bytes));
	}

	// The cache folder for compiled data that cannot be written beside its
	// source; empty without a home.
	QC_Str<char> PrivCacheRoot()
	{
		QC_Str<char> root;
		if (!QF_UserFolders::GetCacheFolder("ice", root))
			return QC_Str<char>();
		// The final '/' lets PrivSourceSideName match the whole folder name and not just the start
		// of a longer one.
		root += "/";
		return root;
	}

	bool PrivAssertFileFormat(char* aName, u32 aCapacity)
	{
		// Works on a copy, so the caller's buffer changes only on success. The result can be
		// longer than the name passed in, for example when it lies in the cache; 9 characters need
		// a capacity of 10 for the end mark.
		QC_Str<char> name(aName);
		if (!ZadivToIce::Priv_AssertFileFormat(name))
			return false;
		if (name.GetLength() + 1 > aCapacity)
		{
			QC_ERROR("The compiled file name '%s' is too long", name.GetText());
			return false;
		}
		std::memcpy(aName, name.GetText(), name.GetLength() + 1);
		return true;
	}

	bool PrivConvertForIce(const char* anIceName)
	{
		return ZadivToIce::ConvertZadivToIce(anIceName);
	}

	// Ice is given the address of this table, which therefore has static lifetime.
	const Ice::Converter ourConverter = {&PrivAssertFileFormat, &PrivConvertForIce};

	// The names that the INCLUDE lines of a source's text give, as written,
	// kept with the text. A load checks the same sources again and again: a
	// text equal to the one kept, compared whole, is not read line by line
	// again, and a source changed on disk is read anew.
	struct IncludeScan
	{
		std::vector<u8> myText;
		std::vector<std::string> myNames;
	};

	// Sources kept at most; past that the scans start over.
	constexpr std::size_t MAX_KEPT_SCANS = 4096;

	QT_Mutex& PrivScanLock()
	{
		static QT_Mutex ourLock;
		return ourLock;
	}

	// By the name the source was opened with.
	std::unordered_map<std::string, IncludeScan>& PrivScans()
	{
		static std::unordered_map<std::string, IncludeScan> ourScans;
		return ourScans;
	}

	// The names the INCLUDE lines of aTool's open file give, in order.
	void PrivIncludedNames(ParseTool& aTool, std::vector<std::string>& aNamesOut)
	{
		aNamesOut.clear();
		const u8* text = aTool.GetFileData();
		const u32 size = aTool.GetFileSize();
		const std::string name(aTool.GetFileName());
		if (text)
		{
			// The lock covers the lookup and the copy of the names, but not the reading of lines
			// below. Two threads may thus scan the same source at once; the later one simply
			// replaces the entry.
			QT_MutexLock lock(PrivScanLock());
			const auto found = PrivScans().find(name);
			// The sizes are compared first, so memcmp stays within both texts.
			if (found != PrivScans().end() && found->second.myText.size() == size && std::memcmp(found->second.myText.data(), text, size) == 0)
			{
				aNamesOut = found->second.myNames;
				return;
			}
		}
		QC_Str<char> line;
		QC_Str<char> first;
		QC_Str<char> rest;
		while (aTool.ReadLine(line))
		{
			ZadivType::SplitWords(line, first, rest);
			if (first == "INCLUDE")
				aNamesOut.emplace_back(rest.GetText());
		}
		// Without the text there is nothing to compare a later load with, so the names are not
		// kept.
		if (!text)
			return;
		QT_MutexLock lock(PrivScanLock());
		if (PrivScans().size() >= MAX_KEPT_SCANS)
			PrivScans().clear();
		IncludeScan& scan = PrivScans()[name];
		scan.myText.assign(text, text + size);
		scan.myNames = aNamesOut;
	}

	// The newest time stamp among the files aFileName includes, through
	// their own includes as the compiler follows them (as named, to the same
	// depth), into aStampInOut with the file's name when newer. Files that do
	// not exist or that the compiler would refuse are passed over: compiling
	// reports them.
	void PrivNewestInclude(const char* aFileName, s32 aDepth, std::vector<std::string>& aSeen, u32& aStampInOut, QC_Str<char>& aNameOut)
	{
		// The source itself has depth 0. A file at the limit is no longer opened, though its own
		// time stamp has already been counted by the caller.
		if (aDepth >= ZadivTypeManager::MAX_INCLUDE_DEPTH)
			return;
		std::vector<std::string> names;
		{
			// The tokenizer is destroyed at the end of this block, so it is not kept alive while
			// the includes are followed.
			ParseTool tool;
			if (!tool.Open(aFileName))
				return;
			PrivIncludedNames(tool, names);
		}
		for (const std::string& name : names)
		{
			const char* rest = name.c_str();
			if (!ZadivTypeManager::IsSafeFileName(rest))
				continue;
			// Names seen before are compared in lower case, which also ends include cycles. If a
			// includes b and b includes a, then b and a are each followed once from the source,
			// and the second b is skipped.
			QC_Str<char> lowerName(rest);
			const std::string lower(lowerName.MakeLower().GetText());
			bool seenFlag = false;
			for (const std::string& seen : aSeen)
				seenFlag = seenFlag || seen == lower;
			u32 stamp = 0;
			if (seenFlag || !QF_File::GetFileInfo(rest, &stamp))
				continue;
			aSeen.push_back(lower);
			// Only a strictly newer file takes over, so on equal stamps the name found first
			// remains, beginning with the source.
			if (stamp > aStampInOut)
			{
				aStampInOut = stamp;
				aNameOut = rest;
			}
			PrivNewestInclude(rest, aDepth + 1, aSeen, aStampInOut, aNameOut);
		}
	}

	// The newest time stamp of a source and the files it includes; false when
	// the source does not exist. aNameOut: the newest file's name.
	bool PrivSourceStamp(const char* aZadivName, u32& aStampOut, QC_Str<char>& aNameOut)
	{
		aStampOut = 0;
		if (!QF_File::GetFileInfo(aZadivName, &aStampOut))
			return false;
		aNameOut = aZadivName;
		std::vector<std::string> seen;
		// Starts from the source's own stamp: with 100 for the source and 120 for an include, the
		// result is 120 and the name of the include.
		PrivNewestInclude(aZadivName, 0, seen, aStampOut, aNameOut);
		return true;
	}
}

void ZadivToIce::Install()
{
	Ice::SetConverter(&ourConverter);
}

void ZadivToIce::Uninstall()
{
	Ice::SetConverter(nullptr);
}

bool ZadivToIce::PrivCachedName(const char* anIceName, QC_Str<char>& aCachedOut)
{
	aCachedOut = PrivCacheRoot();
	if (aCachedOut.IsEmpty() || !anIceName)
		return false;
	// "/data/a.ice" becomes "abs/data/a.ice" below the cache root and "data/a.ice" becomes
	// "rel/data/a.ice". The two folders keep absolute and relative names apart and let
	// PrivSourceSideName undo the mapping.
	if (anIceName[0] == '/')
	{
		aCachedOut += "abs";
		aCachedOut += anIceName;
	}
	else
	{
		aCachedOut += "rel/";
		aCachedOut += anIceName;
	}
	return true;
}

QC_Str<char> ZadivToIce::PrivSourceSideName(const char* anIceName)
{
	QC_Str<char> root = PrivCacheRoot();
	const u32 length = root.GetLength();
	if (root.IsEmpty() || !anIceName || std::strncmp(anIceName, root, length) != 0)
		return QC_Str<char>(anIceName);
	// After "abs/" only three characters are dropped, so the '/' stays and the name is absolute
	// again; after "rel/" all four go. A name outside the cache, or in neither folder, comes back
	// unchanged.
	const char* rest = anIceName + length;
	if (std::strncmp(rest, "abs/", 4) == 0)
		return QC_Str<char>(rest + 3);
	if (std::strncmp(rest, "rel/", 4) == 0)
		return QC_Str<char>(rest + 4);
	return QC_Str<char>(anIceName);
}

// Replaces aName by the compiled file to load. The order is the file beside the source, then a
// cached one, then a fresh conversion; aName is left as it was on failure.
bool ZadivToIce::Priv_AssertFileFormat(QC_Str<char>& aName)
{
	QC_Str<char> iceName;
	QC_Str<char> zadivName;
	if (const char* ice = PrivFindAfterFirst(aName, ".ice"))
	{
		iceName = aName;
		zadivName = PrivWithExtension(aName, ice, ".zadiv");
	}
	else if (const char* zadiv = PrivFindAfterFirst(aName, ".zadiv"))
	{
		// A ".zadiv" name is logged as an error but still served, with the ".ice" name derived
		// from it.
		QC_ERROR("Scripting error: Zadiv file '%s' entered where an .ice file should be!", aName.GetText());
		zadivName = aName;
		iceName = PrivWithExtension(aName, zadiv, ".ice");
	}
	else
	{
		QC_ERROR("When opening ice file: Not a valid .ice filename: '%s'", aName.GetText());
		return false;
	}

	// 1 means that the compiled file can be used, 0 that it has to be made, and a negative value
	// that neither file exists.
	const s32 newer = IsFileNewer(zadivName, iceName);
	if (newer == 1)
	{
		aName = iceName;
		return true;
	}
	if (newer < 0)
		return false;
	// Converted earlier into the cache, when the data folder was read-only.
	QC_Str<char> cached;
	u32 cachedStamp = 0;
	u32 zadivStamp = 0;
	QC_Str<char> newest;
	// The cached file has to be at least as new as the newest of the source and its includes, the
	// same rule as in IsFileNewer.
	if (PrivCachedName(iceName, cached) && QF_File::GetFileInfo(cached, &cachedStamp) && PrivSourceStamp(zadivName, zadivStamp, newest) && cachedStamp >= zadivStamp)
	{
		aName = cached;
		return true;
	}
	QC_Str<char> written;
	if (!PrivConvert(zadivName, iceName, written))
	{
		QC_ERROR("Failed to convert '%s' to '%s'", zadivName.GetText(), iceName.GetText());
		return false;
	}
	QC_LOG("Converted '%s' to '%s'", zadivName.GetText(), written.GetText());
	// PrivWrite may have gone to the cache, so the name actually written is returned, not iceName.
	aName = written;
	return true;
}

// Converts without comparing time stamps, unlike Priv_AssertFileFormat.
bool ZadivToIce::ConvertZadivToIce(const char* anIceName)
{
	const char* ice = PrivFindAfterFirst(anIceName, ".ice");
	if (!ice)
	{
		QC_ERROR("You must pass a valid .ice filename (you passed '%s')", anIceName ? anIceName : "");
		return false;
	}
	// A name in the cache is mapped back first, because the source is looked for beside the data
	// name. The extension is then searched again, since the pointer found above belongs to the
	// text of anIceName.
	QC_Str<char> iceName = PrivSourceSideName(anIceName);
	QC_Str<char> zadivName = PrivWithExtension(iceName, PrivFindAfterFirst(iceName, ".ice"), ".zadiv");
	QC_Str<char> written;
	if (!PrivConvert(zadivName, iceName, written))
	{
		QC_ERROR("Failed to convert '%s' to '%s'", zadivName.GetText(), iceName.GetText());
		return false;
	}
	QC_LOG("Converted '%s' to '%s'", zadivName.GetText(), written.GetText());
	return true;
}

s32 ZadivToIce::IsFileNewer(const char* aZadivName, const char* anIceName)
{
	u32 zadivStamp = 0;
	u32 iceStamp = 0;
	QC_Str<char> newest;
	const bool zadivFlag = PrivSourceStamp(aZadivName, zadivStamp, newest);
	const bool iceFlag = QF_File::GetFileInfo(anIceName, &iceStamp);
	if (zadivFlag && iceFlag)
	{
		// Equal stamps count as up to date: 100 against 100 gives 1, while a source or include at
		// 101 gives 0.
		if (iceStamp >= zadivStamp)
			return 1;
		if (newest == aZadivName)
			QC_LOG("ZadivToIce::IsFileNewer(): Existing '%s' is newer than existing '%s'", aZadivName, anIceName);
		else
			QC_LOG("ZadivToIce::IsFileNewer(): Existing '%s' (included by '%s') is newer than existing '%s'", newest.GetText(), aZadivName, anIceName);
		return 0;
	}
	if (zadivFlag)
	{
		QC_ERROR("ZadivToIce::IsFileNewer(): Missing '%s'", anIceName);
		return 0;
	}
	// A compiled file without its source is used as it is.
	if (iceFlag)
		return 1;
	QC_ERROR("ZadivToIce::IsFileNewer(): none of the two files exist ('%s' or '%s')", aZadivName, anIceName);
	return -1;
}

bool ZadivToIce::Priv_ConvertZadivToIce(const char* aZadivName, const char* anIceName)
{
	QC_Str<char> written;
	return PrivConvert(aZadivName, anIceName, written);
}

bool ZadivToIce::PrivConvert(const char* aZadivName, const char* anIceName, QC_Str<char>& aWrittenOut)
{
	QC_LOG("ZadivToIce::Priv_ConvertZadivToIce(): compiling '%s'...", aZadivName);
	// The namespace lives only for this conversion and takes the compiled instances with it on
	// return.
	ZadivNameSpace nameSpace;
	EverythingIgnorer ignorer;
	if (!ZadivCompiler::Compile(nameSpace, aZadivName, &ignorer))
		return false;
	return PrivWrite(nameSpace, anIceName, aWrittenOut);
}

bool ZadivToIce::Priv_ConvertZadivToIce(ZadivNameSpace& aNameSpace, const char* anIceName)
{
	QC_Str<char> written;
	return PrivWrite(aNameSpace, anIceName, written);
}

bool ZadivToIce::PrivWrite(ZadivNameSpace& aNameSpace, const char* anIceName, QC_Str<char>& aWrittenOut)
{
	QC_LOG("ZadivToIce::Priv_ConvertZadivToIce(): converting namespace to '%s'...", anIceName);
	if (!aNameSpace.GetNumInstances())
	{
		QC_ERROR("ZadivToIce::Priv_ConvertZadivToIce(): no instances at root level");
		return false;
	}
	const u32 locFlag = aNameSpace.ContainsLocText() ? 1 : 0;

	// Each output is a local ZadivOutputFile, so any early return below removes the temporary
	// files not yet committed.
	ZadivOutputFile ice;
	QC_Str<char> finalName(anIceName);
	// When no temporary file can be made beside the final name, the same object is prepared again
	// for the cache name. The second call replaces both of its names, so Commit then renames into
	// the cache.
	if (!ice.PrepareTempName(finalName, "ice"))
	{
		QC_Str<char> cached;
		if (!PrivCachedName(anIceName, cached) || !QF_File::CreateFolderOf(cached) || !ice.PrepareTempName(cached, "ice"))
		{
			QC_ERROR("ZadivToIce::Priv_ConvertZadivToIce(): failed to open outfile '%s'", anIceName);
			return false;
		}
		QC_LOG("The folder of '%s' cannot be written: writing '%s' instead", anIceName, cached.GetText());
		// The names of the report and the ".loc" file are derived from finalName, which keeps the
		// outputs together in the cache too.
		finalName = cached;
	}
	if (!ice.Open())
	{
		QC_ERROR("ZadivToIce::Priv_ConvertZadivToIce(): failed to open outfile '%s'", finalName.GetText());
		return false;
	}
	QF_File& file = ice.GetFile();
	// The file opens with 16 bytes: the 8 of MAGIC, the localization flag as 0 or 1, and the
	// number of top-level records that follow.
	if (!file.Write(MAGIC, sizeof(MAGIC)) || !PrivWriteU32(file, locFlag) || !PrivWriteU32(file, u32(aNameSpace.GetNumInstances())))
		return false;

	// One encoder and one report serve the whole walk, so they gather the texts and names of all
	// instances.
	IceLocEncoder encoder;
	ZadivHashReport report;
	for (auto* node = aNameSpace.GetInstances().GetHead(); node; node = node->myNext)
	{
		if (!ConvertZadivToIce(file, aNameSpace, encoder, nullptr, node->myItem, report))
			return false;
	}

	QC_Str<char> reportName;
	ZadivOutputFile hash;
	// Report and ".ice" file are closed here, before any rename, so a write that fails leaves the
	// files of an earlier conversion in place.
	if (!ZadivHashReport::MakeReportName(finalName, reportName) || !hash.PrepareTempName(reportName, "hash") || !hash.Open()
		|| !report.Write(hash.GetFile()) || !hash.Close() || !ice.Close())
		return false;

	ZadivOutputFile loc;
	if (locFlag)
	{
		const QC_Str<char> locName = PrivWithExtension(finalName, std::strrchr(finalName, '.'), ".loc");
		// The encoder writes its table beside the temporary ".ice" name.
		if (!loc.PrepareTempName(locName, nullptr) || !encoder.Save(ice.GetTempName()))
		{
			QC_ERROR("ZadivToIce::Priv_ConvertZadivToIce(): failed to save .loc file for '%s'...", finalName.GetText());
			return false;
		}
		// The encoder chose this name itself, so no ZadivOutputFile would remove the table. Moving
		// it to the temporary name of loc puts it under the same rule as the others; if the move
		// fails, it is deleted by hand.
		const QC_Str<char> tempLocName = PrivWithExtension(ice.GetTempName(), std::strrchr(ice.GetTempName(), '.'), ".loc");
		if (!QF_File::Rename(tempLocName, loc.GetTempName()))
		{
			(void)QF_File::Delete(tempLocName);
			QC_ERROR("ZadivToIce::Priv_ConvertZadivToIce(): failed to save .loc file for '%s'...", finalName.GetText());
			return false;
		}
	}
	// The ".ice" file goes last: until it is in place the old one stays
	// older than its source, so an interrupted conversion is made again.
	if (!hash.Commit() || (locFlag && !loc.Commit()) || !ice.Commit())
		return false;
	// Set last, so the caller gets a name only when every file is in place.
	aWrittenOut = finalName;
	return true;
}

// Writes one record and, by recursion, those of its members: type hash, name hash, kind, and then
// either a value or the member records. The hashes also go into the report with their names, as
// the ".ice" file itself holds only the numbers.
bool ZadivToIce::ConvertZadivToIce(QF_File& aFile, ZadivNameSpace& aNameSpace, IceLocEncoder& anEncoder, const char* aPrefix, ZadivType* anInstance, ZadivHashReport& aReport)
{
	const u32 typeHash = QC_HashString(anInstance->GetTypeName());
	const u32 nameHash = QC_HashString(anInstance->GetInstanceName());
	aReport.Add(typeHash, anInstance->GetTypeName());
	aReport.Add(nameHash, anInstance->GetInstanceName());
	if (!PrivWriteU32(aFile, typeHash) || !PrivWriteU32(aFile, nameHash))
		return false;

	const bool referenceFlag = dynamic_cast<ZadivRef*>(anInstance) != nullptr;
	const s32 memberCount = anInstance->GetNumMembers();
	// A positive kind is the number of member records that follow, so 3 announces three. -1 stands
	// for a plain value, including an instance that has no members, and -2 for a reference; both
	// are followed by a length and the text.
	const s32 kind = referenceFlag ? -2 : (memberCount > 0 ? memberCount : -1);
	if (!PrivWriteU32(aFile, u32(kind)))
		return false;

	if (kind < 0)
	{
		QC_Str<char> value;
		// Localized text is handed to the encoder, and the number it returns is written in decimal
		// as the value.
		if (std::strcmp(anInstance->GetTypeName(), "LOCTEXT") == 0)
			value.Format("%d", anEncoder.AddLocString(aPrefix, anInstance->GetInstanceName(), anInstance->GetValue()));
		else
			value = anInstance->GetValue();
		// Tested before the EMPTY_VALUE marker is cleared, so only a reference whose stored text
		// is really empty is refused.
		if (referenceFlag && value.IsEmpty())
		{
			QC_LOG("ZadivToIce::ConvertZadivToIce(FILE* aHandle, ZadivNameSpace& aNameSpace, IceLocEncoder& anEncoder, const char* aPrefix, ZadivType* anInstance): encountered reference with empty string value");
			return false;
		}
		// The marker is written as length 0 with no bytes after it.
		if (value == ZadivType::EMPTY_VALUE)
			value.Clear();
		const u32 length = value.GetLength();
		// The length has to stay below the limit; a value of exactly MAX_VALUE_LENGTH is refused.
		if (length >= MAX_VALUE_LENGTH)
		{
			QC_LOG("ZadivToIce::ConvertZadivToIce(FILE* aHandle, ZadivNameSpace& aNameSpace, IceLocEncoder& anEncoder, const char* aPrefix, ZadivType* anInstance): string value exceeds maximum allowed length (%d chars)", s32(MAX_VALUE_LENGTH));
			return false;
		}
		// Each '/' is exchanged for a single character, so the length taken above still holds.
		if (std::strcmp(anInstance->GetTypeName(), "FILE") == 0)
			value.Replace("/", "\\");
		return PrivWriteU32(aFile, length) && (!length || aFile.Write(value.GetText(), length));
	}

	// Members receive the dotted path of their owner: prefix "a" and instance "b" give "a.b",
	// while a top-level "b" has no prefix and gives "b". The encoder gets this path and the
	// member's own name separately.
	QC_Str<char> prefix;
	if (aPrefix && aPrefix[0])
	{
		prefix = aPrefix;
		prefix += ".";
	}
	prefix += anInstance->GetInstanceName();
	for (auto* node = anInstance->GetMembers().GetHead(); node; node = node->myNext)
	{
		if (!ConvertZadivToIce(aFile, aNameSpace, anEncoder, prefix, node->myItem, aReport))
			return false;
	}
	return true;
}
