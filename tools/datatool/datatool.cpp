// datatool: compiles Zadiv data files and shows compiled data, through the
// engine's own compiler and reader.
//
//   datatool compile FILE.zadiv
//       writes FILE.ice (and FILE.loc when the data has localised texts)
//       and the hash report FILE.hash beside the source
//   datatool dump FILE.ice MEMBER.PATH
//       prints the member at the dotted path ("." alone: the whole file),
//       one line per node: indentation, name and '=' with the value, or
//       "(reference) ->" and the target's name; names come from FILE.hash
//       when it is there, else their hashes are shown
//   datatool mission FILE.ice
//       loads the mission and prints its playfield, drop zones, upkeep,
//       economy, unit types with their order slots, the units each team and
//       role may buy and the starting units (datatool_mission.cpp)
//   datatool catalog FILE.ice
//       loads the mission and prints the catalogues a match builds: prop and
//       building types, support weapons per team and role, fortification
//       types, cloud and deployable ids and the map list
//       (datatool_catalog.cpp)
//
// Paths in the data name files relative to the working folder (the data
// root). Log lines and errors go to the standard error. Exit status: 0 done,
// 1 the file did not compile or load or the member is missing, 2 wrong usage.
#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QF_File.h"
#include "ZadivHashReport.h"
#include "ZadivToIce.h"
#include "datatool_catalog.h"
#include "datatool_mission.h"
#include "datatool_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace
{
	enum : int
	{
		EXIT_DONE = 0,
		EXIT_FAILED = 1,
		EXIT_USAGE = 2,
	};

	class StandardErrorListener : public QC_DebugListener
	{
	public:
		StandardErrorListener() { mySkipErrorFramingFlag = true; }
		void DebugMessage(const char* aText) override { std::fprintf(stderr, "%s\n", aText); }
		void Close() override {}
		void Flush() override { std::fflush(stderr); }
	};

	int Usage()
	{
		std::fputs("usage: datatool compile FILE.zadiv\n"
				   "       datatool dump FILE.ice MEMBER.PATH\n"
				   "       datatool mission FILE.ice\n"
				   "       datatool catalog FILE.ice\n",
			stderr);
		return EXIT_USAGE;
	}

	bool EndsWith(const std::string& aText, const char* aSuffix)
	{
		const size_t length = std::strlen(aSuffix);
		return aText.size() > length && aText.compare(aText.size() - length, length, aSuffix) == 0;
	}

	void Dump(const Ice* aNode, const std::map<u32, std::string>& aNames, int aDepth)
	{
		const std::string indent(size_t(aDepth) * 2, ' ');
		if (Ice::IsReference(aNode))
		{
			// Readers see through references: the target's name is all there is.
			const u32 target = Ice::GetName(aNode);
			std::printf("%s(reference) -> %s\n", indent.c_str(), target == QC_HashString("NULL") ? "NULL" : DataToolNameOf(aNames, target).c_str());
			return;
		}
		const std::string name = DataToolNameOf(aNames, Ice::GetName(aNode));
		const u32 count = Ice::GetNumMembers(aNode, false);
		if (!count)
		{
			const char* value = Ice::GetValue(aNode);
			std::printf("%s%s = %s\n", indent.c_str(), name.c_str(), value ? value : "");
			return;
		}
		std::printf("%s%s\n", indent.c_str(), name.c_str());
		for (u32 i = 0; i < count; ++i)
			Dump(Ice::GetMemberAtIndex(aNode, i), aNames, aDepth + 1);
	}

	int Compile(const char* aZadivName)
	{
		const std::string zadiv(aZadivName);
		if (!EndsWith(zadiv, ".zadiv"))
			return Usage();
		const std::string ice = zadiv.substr(0, zadiv.size() - 6) + ".ice";
		if (!ZadivToIce::Priv_ConvertZadivToIce(zadiv.c_str(), ice.c_str()))
		{
			std::fprintf(stderr, "datatool: '%s' did not compile\n", aZadivName);
			return EXIT_FAILED;
		}
		std::printf("%s\n", ice.c_str());
		return EXIT_DONE;
	}

	int DumpMember(const char* anIceName, const char* aPath)
	{
		const std::string ice(anIceName);
		if (!EndsWith(ice, ".ice"))
			return Usage();
		Ice* root = Ice::Create(anIceName);
		if (!root)
		{
			std::fprintf(stderr, "datatool: '%s' did not load\n", anIceName);
			return EXIT_FAILED;
		}
		const std::map<u32, std::string> names = DataToolReadNames(ice);
		int result = EXIT_DONE;
		if (std::strcmp(aPath, ".") == 0)
		{
			for (u32 i = 0; i < Ice::GetNumMembers(root, false); ++i)
				Dump(Ice::GetMemberAtIndex(root, i), names, 0);
		}
		else if (const Ice* member = Ice::GetMember(root, aPath, 2))
		{
			Dump(member, names, 0);
		}
		else
		{
			std::fprintf(stderr, "datatool: '%s' has no member '%s'\n", anIceName, aPath);
			result = EXIT_FAILED;
		}
		Ice::Delete(root);
		return result;
	}
}

std::map<u32, std::string> DataToolReadNames(const std::string& anIceName)
{
	std::map<u32, std::string> names;
	QC_Str<char> reportName;
	QF_File report;
	if (!ZadivHashReport::MakeReportName(anIceName.c_str(), reportName) || !report.Open(reportName, QF_File::MODE_READ))
		return names;
	char line[1024];
	while (report.ReadLineRaw(line, sizeof(line)))
	{
		char* end = nullptr;
		const long hash = std::strtol(line, &end, 10);
		if (end == line || *end != ' ')
			break;
		names.emplace(u32(s32(hash)), std::string(end + 1));
	}
	return names;
}

std::string DataToolNameOf(const std::map<u32, std::string>& aNames, u32 aHash)
{
	auto found = aNames.find(aHash);
	if (found != aNames.end())
		return found->second;
	char text[16];
	std::snprintf(text, sizeof(text), "#%08X", aHash);
	return text;
}

int main(int anArgumentCount, char** anArguments)
{
	if (!QC_Debug::Init(nullptr))
		return EXIT_FAILED;
	StandardErrorListener* listener = new StandardErrorListener();
	if (!QC_Debug::AddDebugListener(listener) || !QC_Debug::AddErrorListener(listener))
		return EXIT_FAILED;
	int result = EXIT_USAGE;
	if (anArgumentCount == 3 && std::strcmp(anArguments[1], "compile") == 0)
		result = Compile(anArguments[2]);
	else if (anArgumentCount == 4 && std::strcmp(anArguments[1], "dump") == 0)
		result = DumpMember(anArguments[2], anArguments[3]);
	else if (anArgumentCount == 3 && std::strcmp(anArguments[1], "mission") == 0)
		result = DataToolPrintMission(anArguments[2]);
	else if (anArgumentCount == 3 && std::strcmp(anArguments[1], "catalog") == 0)
		result = DataToolPrintCatalog(anArguments[2]);
	else
		Usage();
	QC_Debug::Shutdown();
	return result;
}
