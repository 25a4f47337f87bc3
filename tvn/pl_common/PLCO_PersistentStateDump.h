// The whole persistent state of the process as text, for the save tests and
// the match harness, driven by the persistence framework's own
// registrations: every live object of every registered type (types by
// name, objects by instance id) gives one line per registered
// member and one per entry of the dynamic members its save would write:
//     <type> <id> <member> = <kind> <value>
//     <type> <id> <record type>#<key>.<entry> = <kind> <value>
// Raw members are written as their bytes in hex (a long record as its size
// and the hash of its bytes), points in time and texts as values, references as the target's type and id. Compare names every
// object and member whose value differs between two dumps; Hash tells two
// dumps apart cheaply.
#pragma once

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentBase.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentMember.h"
#include "QC_Hash.h"
#include "QC_Str.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PLCO_PersistentStateDump
{
	inline std::string Quoted(const char* aText)
	{
		std::string text = "\"";
		for (const char* c = aText ? aText : ""; *c; ++c)
		{
			if (*c == '"' || *c == '\\')
				text += '\\';
			text += *c;
		}
		return text + "\"";
	}

	// UTF-16 text with every unit outside printable ASCII as \uXXXX.
	inline std::string Quoted(const char16_t* aText)
	{
		std::string text = "\"";
		for (const char16_t* c = aText ? aText : u""; *c; ++c)
		{
			if (*c >= 0x20 && *c < 0x7F && *c != '"' && *c != '\\')
				text += static_cast<char>(*c);
			else
			{
				char escaped[8];
				std::snprintf(escaped, sizeof(escaped), "\\u%04X", static_cast<unsigned>(*c));
				text += escaped;
			}
		}
		return text + "\"";
	}

	inline std::string Reference(const char* aTypeName, u32 anId)
	{
		if (!aTypeName || !aTypeName[0] || anId == 0)
			return "ref none";
		return std::string("ref ") + aTypeName + ":" + std::to_string(anId);
	}

	// Raw records longer than this are written as their size and the hash of
	// their bytes.
	constexpr s32 ourLongestHexRecord = 256;

	inline std::string MemberValue(const PLCO_PersistentMember& aMember)
	{
		char number[32];
		if (const auto* memory = dynamic_cast<const PLCO_PersistentMemoryMember*>(&aMember))
		{
			const u8* bytes = static_cast<const u8*>(memory->GetAddress());
			if (memory->GetByteCount() > ourLongestHexRecord)
			{
				std::snprintf(number, sizeof(number), "%08x", QC_HashBytes(bytes, memory->GetByteCount()));
				return "bytes[" + std::to_string(memory->GetByteCount()) + "] hash " + number;
			}
			static const char locDigits[] = "0123456789abcdef";
			std::string text = "bytes ";
			for (s32 i = 0; i < memory->GetByteCount(); ++i)
			{
				text += locDigits[bytes[i] >> 4];
				text += locDigits[bytes[i] & 0xF];
			}
			return text;
		}
		if (dynamic_cast<const PLCO_PersistentTimeMember*>(&aMember))
		{
			// A time is saved relative to the game time: the value is the one
			// a save and load give back, so that its rounding is no difference.
			const f32 time = *static_cast<const f32*>(aMember.GetAddress());
			const f32 now = PLCO_PersistenceManager::GetCurrentTime();
			const f32 relative = time - now;
			const f32 loaded = time < 0.0f ? time : relative + now;
			std::snprintf(number, sizeof(number), "time %.9g", static_cast<double>(loaded));
			return number;
		}
		if (dynamic_cast<const PLCO_PersistentPointerMember*>(&aMember))
		{
			const PLCO_PersistentBase* target = *static_cast<PLCO_PersistentBase* const*>(aMember.GetAddress());
			const char* typeName = nullptr;
			u32 id = 0;
			if (!target)
				return "ref none";
			if (!PLCO_PersistenceManager::FindObjectForCurrentPointer(target, typeName, id))
				return "ref (not a live object)";
			return Reference(typeName, id);
		}
		if (dynamic_cast<const PLCO_PersistentStringMember*>(&aMember))
			return "text " + Quoted(static_cast<const QC_Str<char>*>(aMember.GetAddress())->GetText());
		if (dynamic_cast<const PLCO_PersistentLocStringMember*>(&aMember))
			return "loctext " + Quoted(static_cast<const QC_Str<char16_t>*>(aMember.GetAddress())->GetText());
		return "(unknown kind)";
	}

	// The lines of one object: its members, then its dynamic members. The
	// dynamic members are written first, as a save writes them, because an
	// object may take the value of a member there (the game its random
	// state).
	inline void AddObjectLines(const char* aTypeName, PLCO_PersistentBase& anObject, std::vector<std::string>& someLines)
	{
		const std::string prefix = std::string(aTypeName) + " " + std::to_string(anObject.GetInstanceId()) + " ";
		PLCO_PersistenceDatabaseWriteLump lump(anObject.GetInstanceId());
		const bool writtenFlag = anObject.PersistDynamicMembers(lump);
		for (s32 i = 0; i < anObject.GetMemberCount(); ++i)
		{
			const PLCO_PersistentMember* member = anObject.GetMember(i);
			std::string line = prefix + member->GetName() + " = ";
			line.append(MemberValue(*member));
			someLines.push_back(std::move(line));
		}
		if (!writtenFlag)
			someLines.push_back(prefix + "(its dynamic members could not be written)");
		for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		{
			const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(i);
			const std::string recordPrefix = prefix + record.GetTypeName() + "#" + std::to_string(record.GetKey()) + ".";
			for (s32 p = 0; p < record.GetParameterCount(); ++p)
			{
				const PLCO_PersistentDynamicMember::Parameter& parameter = record.GetParameterAt(p);
				someLines.push_back(recordPrefix + parameter.myName.GetText() + " = value " + Quoted(parameter.myValue.GetText()));
			}
			for (s32 p = 0; p < record.GetLocStringParameterCount(); ++p)
			{
				const PLCO_PersistentDynamicMember::LocStringParameter& parameter = record.GetLocStringParameterAt(p);
				someLines.push_back(recordPrefix + parameter.myName.GetText() + " = loctext " + Quoted(parameter.myValue.GetText()));
			}
			for (s32 p = 0; p < record.GetPointerCount(); ++p)
			{
				const PLCO_PersistentDynamicMember::Pointer& pointer = record.GetPointerAt(p);
				someLines.push_back(recordPrefix + pointer.myName.GetText() + " = " + Reference(pointer.myTypeName.GetText(), pointer.myId));
			}
		}
	}

	// The whole state, one line per member value. Types by name: a type is
	// registered when its first object is made, which a loaded match may do
	// earlier than the match that never stopped.
	inline std::vector<std::string> Lines()
	{
		std::vector<std::string> lines;
		std::vector<PLCO_PersistenceManager::Database*> databases;
		for (s32 d = 0; d < PLCO_PersistenceManager::GetDatabaseCount(); ++d)
			databases.push_back(PLCO_PersistenceManager::GetDatabase(d));
		std::stable_sort(databases.begin(), databases.end(), [](const PLCO_PersistenceManager::Database* aFirst,
			const PLCO_PersistenceManager::Database* aSecond) { return std::string(aFirst->GetTypeName()) < aSecond->GetTypeName(); });
		for (PLCO_PersistenceManager::Database* database : databases)
		{
			std::vector<PLCO_PersistentBase*> objects;
			for (PLCO_PersistentBase* object = database->GetFirstInstance(); object; object = object->GetNextInstance())
				objects.push_back(object);
			std::stable_sort(objects.begin(), objects.end(),
				[](const PLCO_PersistentBase* aFirst, const PLCO_PersistentBase* aSecond) { return aFirst->GetInstanceId() < aSecond->GetInstanceId(); });
			for (PLCO_PersistentBase* object : objects)
				AddObjectLines(database->GetTypeName(), *object, lines);
		}
		return lines;
	}

	inline std::string Text(const std::vector<std::string>& someLines)
	{
		std::size_t size = 0;
		for (const std::string& line : someLines)
			size += line.size() + 1;
		std::string text;
		text.reserve(size);
		for (const std::string& line : someLines)
		{
			text.append(line);
			text.push_back('\n');
		}
		return text;
	}

	inline u32 Hash(const std::vector<std::string>& someLines)
	{
		const std::string text = Text(someLines);
		return QC_HashBytes(text.data(), static_cast<s32>(text.size()));
	}

	// One line per object member whose value differs, is missing or was
	// added: "<type> <id> <member>: <before> / <after>" ("absent" for a
	// member one side lacks). Empty when both dumps hold the same values.
	inline std::vector<std::string> Compare(const std::vector<std::string>& aBefore, const std::vector<std::string>& anAfter)
	{
		auto split = [](const std::vector<std::string>& someLines) {
			std::map<std::string, std::string> values;
			for (const std::string& line : someLines)
			{
				const std::size_t at = line.find(" = ");
				values[line.substr(0, at)] = at == std::string::npos ? "" : line.substr(at + 3);
			}
			return values;
		};
		const std::map<std::string, std::string> before = split(aBefore);
		const std::map<std::string, std::string> after = split(anAfter);
		std::vector<std::string> differences;
		for (const auto& [key, value] : before)
		{
			const auto found = after.find(key);
			if (found == after.end())
				differences.push_back(key + ": " + value + " / absent");
			else if (found->second != value)
				differences.push_back(key + ": " + value + " / " + found->second);
		}
		for (const auto& [key, value] : after)
		{
			if (before.find(key) == before.end())
				differences.push_back(key + ": absent / " + value);
		}
		return differences;
	}
}
