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
//
// Write fills a Snapshot, the lines as one text, reusing its buffers, for a
// caller that dumps often (matchsim hashes the state after every step): its
// Hash and Compare give what the same functions give for its Lines.
#pragma once

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentBase.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentMember.h"
#include "QC_Hash.h"
#include "QC_Str.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace PLCO_PersistentStateDump
{
	// A whole dump: the lines, each ended by '\n', in one text, and the end
	// of each line (the offset of its '\n'), since a text value may hold a
	// line break of its own.
	struct Snapshot
	{
		std::string myText;
		std::vector<std::size_t> myLineEnds;
		// What the objects' saves write, one object after the other; its
		// records are made again of those of the last dump.
		std::unique_ptr<PLCO_PersistenceDatabaseWriteLump> myLump;

		std::size_t GetLineCount() const { return myLineEnds.size(); }
	};

	inline void AppendNumber(std::string& aText, u64 aValue)
	{
		char digits[24];
		const std::to_chars_result result = std::to_chars(digits, digits + sizeof(digits), aValue);
		aText.append(digits, result.ptr);
	}

	// aValue as 8 lower-case hex digits, as "%08x".
	inline void AppendHex32(std::string& aText, u32 aValue)
	{
		static const char locDigits[] = "0123456789abcdef";
		char digits[8];
		for (s32 i = 7; i >= 0; --i, aValue >>= 4)
			digits[i] = locDigits[aValue & 0xF];
		aText.append(digits, sizeof(digits));
	}

	inline void AppendQuoted(std::string& aText, const char* aValue)
	{
		aText += '"';
		// Runs without a quote or backslash go in whole: the values include
		// map layers of megabytes as hexadecimal text.
		const char* c = aValue ? aValue : "";
		while (*c)
		{
			const std::size_t run = std::strcspn(c, "\"\\");
			aText.append(c, run);
			c += run;
			if (*c)
			{
				aText += '\\';
				aText += *c++;
			}
		}
		aText += '"';
	}

	// UTF-16 text with every unit outside printable ASCII as \uXXXX.
	inline void AppendQuoted(std::string& aText, const char16_t* aValue)
	{
		static const char locDigits[] = "0123456789ABCDEF";
		aText += '"';
		for (const char16_t* c = aValue ? aValue : u""; *c; ++c)
		{
			if (*c >= 0x20 && *c < 0x7F && *c != '"' && *c != '\\')
				aText += static_cast<char>(*c);
			else
			{
				const char escaped[6] = {'\\', 'u', locDigits[(*c >> 12) & 0xF], locDigits[(*c >> 8) & 0xF], locDigits[(*c >> 4) & 0xF], locDigits[*c & 0xF]};
				aText.append(escaped, sizeof(escaped));
			}
		}
		aText += '"';
	}

	inline std::string Quoted(const char* aValue)
	{
		std::string text;
		AppendQuoted(text, aValue);
		return text;
	}

	inline std::string Quoted(const char16_t* aValue)
	{
		std::string text;
		AppendQuoted(text, aValue);
		return text;
	}

	inline void AppendReference(std::string& aText, const char* aTypeName, u32 anId)
	{
		if (!aTypeName || !aTypeName[0] || anId == 0)
		{
			aText += "ref none";
			return;
		}
		aText += "ref ";
		aText += aTypeName;
		aText += ':';
		AppendNumber(aText, anId);
	}

	inline std::string Reference(const char* aTypeName, u32 anId)
	{
		std::string text;
		AppendReference(text, aTypeName, anId);
		return text;
	}

	// Raw records longer than this are written as their size and the hash of
	// their bytes.
	constexpr s32 ourLongestHexRecord = 256;

	// The hash of a long record's bytes and of a whole dump: four lanes of
	// 64-bit words side by side, then the bytes past the last 32, folded to
	// 32 bits. A match holds records of a megabyte and dumps of megabytes,
	// and matchsim dumps and hashes the state after every step.
	inline u32 HashBytes(const void* aBytes, std::size_t aCount)
	{
		constexpr u64 ourPrime1 = 0x9E3779B185EBCA87ull;
		constexpr u64 ourPrime2 = 0xC2B2AE3D27D4EB4Full;
		const u8* bytes = static_cast<const u8*>(aBytes);
		u64 lanes[4] = {ourPrime1 + ourPrime2, ourPrime2, 0, 0 - ourPrime1};
		std::size_t at = 0;
		for (; at + 32 <= aCount; at += 32)
		{
			for (s32 lane = 0; lane < 4; ++lane)
			{
				u64 word = 0;
				std::memcpy(&word, bytes + at + 8 * static_cast<std::size_t>(lane), sizeof(word));
				const u64 mixed = lanes[lane] + word * ourPrime2;
				lanes[lane] = ((mixed << 31) | (mixed >> 33)) * ourPrime1;
			}
		}
		u64 hash = static_cast<u64>(aCount) * ourPrime1;
		for (const u64 lane : lanes)
			hash = (hash ^ lane) * ourPrime2 + ourPrime1;
		for (; at < aCount; ++at)
			hash = (hash ^ bytes[at]) * ourPrime1;
		hash ^= hash >> 29;
		hash *= ourPrime2;
		hash ^= hash >> 32;
		return static_cast<u32>(hash);
	}

	// The type and id of every live object, for the references of one dump.
	using ObjectIndex = std::unordered_map<const PLCO_PersistentBase*, std::pair<const char*, u32>>;

	// The value of aMember. A reference's target is looked up in
	// anObjects when given, else in the persistence framework.
	inline void AppendMemberValue(std::string& aText, const PLCO_PersistentMember& aMember, const ObjectIndex* anObjects = nullptr)
	{
		if (const auto* memory = dynamic_cast<const PLCO_PersistentMemoryMember*>(&aMember))
		{
			const u8* bytes = static_cast<const u8*>(memory->GetAddress());
			if (memory->GetByteCount() > ourLongestHexRecord)
			{
				aText += "bytes[";
				AppendNumber(aText, static_cast<u64>(memory->GetByteCount()));
				aText += "] hash ";
				AppendHex32(aText, HashBytes(bytes, static_cast<std::size_t>(memory->GetByteCount())));
				return;
			}
			static const char locDigits[] = "0123456789abcdef";
			aText += "bytes ";
			const std::size_t start = aText.size();
			aText.resize(start + 2 * static_cast<std::size_t>(memory->GetByteCount()));
			char* out = aText.data() + start;
			for (s32 i = 0; i < memory->GetByteCount(); ++i)
			{
				*out++ = locDigits[bytes[i] >> 4];
				*out++ = locDigits[bytes[i] & 0xF];
			}
			return;
		}
		if (dynamic_cast<const PLCO_PersistentTimeMember*>(&aMember))
		{
			// A time is saved relative to the game time: the value is the one
			// a save and load give back, so that its rounding is no difference.
			const f32 time = *static_cast<const f32*>(aMember.GetAddress());
			const f32 now = PLCO_PersistenceManager::GetCurrentTime();
			const f32 relative = time - now;
			const f32 loaded = time < 0.0f ? time : relative + now;
			char number[32];
			// "%.9g", which to_chars gives for every finite value.
			if (std::isfinite(loaded))
			{
				const std::to_chars_result result = std::to_chars(number, number + sizeof(number), static_cast<double>(loaded), std::chars_format::general, 9);
				aText += "time ";
				aText.append(number, result.ptr);
			}
			else
			{
				std::snprintf(number, sizeof(number), "time %.9g", static_cast<double>(loaded));
				aText += number;
			}
			return;
		}
		if (dynamic_cast<const PLCO_PersistentPointerMember*>(&aMember))
		{
			const PLCO_PersistentBase* target = *static_cast<PLCO_PersistentBase* const*>(aMember.GetAddress());
			if (!target)
			{
				aText += "ref none";
				return;
			}
			if (anObjects)
			{
				const auto found = anObjects->find(target);
				if (found != anObjects->end())
				{
					AppendReference(aText, found->second.first, found->second.second);
					return;
				}
			}
			// Not in the index: the framework's search, which logs a target
			// that is no live object.
			const char* typeName = nullptr;
			u32 id = 0;
			if (!PLCO_PersistenceManager::FindObjectForCurrentPointer(target, typeName, id))
			{
				aText += "ref (not a live object)";
				return;
			}
			AppendReference(aText, typeName, id);
			return;
		}
		if (dynamic_cast<const PLCO_PersistentStringMember*>(&aMember))
		{
			aText += "text ";
			AppendQuoted(aText, static_cast<const QC_Str<char>*>(aMember.GetAddress())->GetText());
			return;
		}
		if (dynamic_cast<const PLCO_PersistentLocStringMember*>(&aMember))
		{
			aText += "loctext ";
			AppendQuoted(aText, static_cast<const QC_Str<char16_t>*>(aMember.GetAddress())->GetText());
			return;
		}
		aText += "(unknown kind)";
	}

	inline std::string MemberValue(const PLCO_PersistentMember& aMember)
	{
		std::string text;
		AppendMemberValue(text, aMember);
		return text;
	}

	// Ends the line being written in aSnapshot.
	inline void EndLine(Snapshot& aSnapshot)
	{
		aSnapshot.myLineEnds.push_back(aSnapshot.myText.size());
		aSnapshot.myText += '\n';
	}

	// The lines of one object: its members, then its dynamic members. The
	// dynamic members are written first, as a save writes them, because an
	// object may take the value of a member there (the game its random
	// state).
	inline void AddObjectLines(const char* aTypeName, PLCO_PersistentBase& anObject, Snapshot& aSnapshot, const ObjectIndex* anObjects = nullptr)
	{
		std::string& text = aSnapshot.myText;
		std::string prefix = aTypeName;
		prefix += ' ';
		AppendNumber(prefix, anObject.GetInstanceId());
		prefix += ' ';
		if (!aSnapshot.myLump)
			aSnapshot.myLump = std::make_unique<PLCO_PersistenceDatabaseWriteLump>(anObject.GetInstanceId());
		PLCO_PersistenceDatabaseWriteLump& lump = *aSnapshot.myLump;
		lump.Reuse(anObject.GetInstanceId());
		const bool writtenFlag = anObject.PersistDynamicMembers(lump);
		for (s32 i = 0; i < anObject.GetMemberCount(); ++i)
		{
			const PLCO_PersistentMember* member = anObject.GetMember(i);
			text += prefix;
			text += member->GetName();
			text += " = ";
			AppendMemberValue(text, *member, anObjects);
			EndLine(aSnapshot);
		}
		if (!writtenFlag)
		{
			text += prefix;
			text += "(its dynamic members could not be written)";
			EndLine(aSnapshot);
		}
		std::string recordPrefix;
		for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		{
			const PLCO_PersistentDynamicMember& record = lump.GetDynamicMember(i);
			recordPrefix = prefix;
			recordPrefix += record.GetTypeName();
			recordPrefix += '#';
			AppendNumber(recordPrefix, record.GetKey());
			recordPrefix += '.';
			for (s32 p = 0; p < record.GetParameterCount(); ++p)
			{
				const PLCO_PersistentDynamicMember::Parameter& parameter = record.GetParameterAt(p);
				text += recordPrefix;
				text += parameter.myName.GetText();
				text += " = value ";
				AppendQuoted(text, parameter.myValue.GetText());
				EndLine(aSnapshot);
			}
			for (s32 p = 0; p < record.GetLocStringParameterCount(); ++p)
			{
				const PLCO_PersistentDynamicMember::LocStringParameter& parameter = record.GetLocStringParameterAt(p);
				text += recordPrefix;
				text += parameter.myName.GetText();
				text += " = loctext ";
				AppendQuoted(text, parameter.myValue.GetText());
				EndLine(aSnapshot);
			}
			for (s32 p = 0; p < record.GetPointerCount(); ++p)
			{
				const PLCO_PersistentDynamicMember::Pointer& pointer = record.GetPointerAt(p);
				text += recordPrefix;
				text += pointer.myName.GetText();
				text += " = ";
				AppendReference(text, pointer.myTypeName.GetText(), pointer.myId);
				EndLine(aSnapshot);
			}
		}
	}

	// The whole state into aSnapshot (emptied first; its buffers are kept).
	// Types by name: a type is registered when its first object is made,
	// which a loaded match may do earlier than the match that never stopped.
	inline void Write(Snapshot& aSnapshot)
	{
		aSnapshot.myText.clear();
		aSnapshot.myLineEnds.clear();
		std::vector<PLCO_PersistenceManager::Database*> databases;
		for (s32 d = 0; d < PLCO_PersistenceManager::GetDatabaseCount(); ++d)
			databases.push_back(PLCO_PersistenceManager::GetDatabase(d));
		std::stable_sort(databases.begin(), databases.end(), [](const PLCO_PersistenceManager::Database* aFirst,
			const PLCO_PersistenceManager::Database* aSecond) { return std::strcmp(aFirst->GetTypeName(), aSecond->GetTypeName()) < 0; });
		// Every live object by address, for the references: an object is in
		// the list of one type only.
		ObjectIndex index;
		std::vector<std::vector<PLCO_PersistentBase*>> objects(databases.size());
		for (std::size_t d = 0; d < databases.size(); ++d)
		{
			for (PLCO_PersistentBase* object = databases[d]->GetFirstInstance(); object; object = object->GetNextInstance())
			{
				objects[d].push_back(object);
				index.emplace(object, std::make_pair(databases[d]->GetTypeName(), object->GetInstanceId()));
			}
			std::stable_sort(objects[d].begin(), objects[d].end(),
				[](const PLCO_PersistentBase* aFirst, const PLCO_PersistentBase* aSecond) { return aFirst->GetInstanceId() < aSecond->GetInstanceId(); });
		}
		for (std::size_t d = 0; d < databases.size(); ++d)
		{
			for (PLCO_PersistentBase* object : objects[d])
				AddObjectLines(databases[d]->GetTypeName(), *object, aSnapshot, &index);
		}
	}

	inline std::vector<std::string> Lines(const Snapshot& aSnapshot)
	{
		std::vector<std::string> lines;
		lines.reserve(aSnapshot.myLineEnds.size());
		std::size_t start = 0;
		for (const std::size_t end : aSnapshot.myLineEnds)
		{
			lines.emplace_back(aSnapshot.myText, start, end - start);
			start = end + 1;
		}
		return lines;
	}

	// The whole state, one line per member value.
	inline std::vector<std::string> Lines()
	{
		Snapshot snapshot;
		Write(snapshot);
		return Lines(snapshot);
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

	inline u32 Hash(const Snapshot& aSnapshot)
	{
		return HashBytes(aSnapshot.myText.data(), aSnapshot.myText.size());
	}

	inline u32 Hash(const std::vector<std::string>& someLines)
	{
		const std::string text = Text(someLines);
		return HashBytes(text.data(), text.size());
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

	// The same for two snapshots; two that hold the same lines differ in
	// nothing, which needs no lines.
	inline std::vector<std::string> Compare(const Snapshot& aBefore, const Snapshot& anAfter)
	{
		if (aBefore.myText == anAfter.myText && aBefore.myLineEnds == anAfter.myLineEnds)
			return {};
		return Compare(Lines(aBefore), Lines(anAfter));
	}
}
