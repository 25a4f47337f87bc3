// A mission state's saved record: 32-bit little-endian words as
// hexadecimal text (PL_CAI_HexText), floats by their bits.
//
//   words   meaning
//   1       current sub-state
//   1       previous sub-state
//   1       target sub-area index
//   1       target unit id (-1 none; the unit is looked up again)
//   1       flags: 1 first flag, 2 near-enemies flag, 4 spare flag, 8 idle mark
//   1       reference value (float)
//   1       spare counter
//   1       mission index
//   1       second mission index
//   3       mission position x, y, z (floats)
//   10      the ten counters
//   1 + 3n  assignment memory: n, then target id, unit id, change count each
//   1 + n   remembered units: n, then their ids
//   1 + n   remembered places: n, then their ids
//   ...     the class's own words (the hold-area wrapper: its inner kind,
//           its first-update flag and its inner state's record; the
//           single-player hold: its first-update flag and its blocked
//           points)
//
// Counts above 4096 (the blocked points: beyond the words left), and
// records of more than 65536 words, are refused.
#include "PL_CAI_Platoon_State.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_HexText.h"
#include "PL_CAI_PlatoonUnit.h"
#include "QC_Debug.h"

#include <cstring>

namespace
{
	constexpr u32 locMaxListLength = 4096;
	constexpr size_t locMaxWords = 65536;
}

u32 PL_CAI_Platoon_State::RecordWord(f32 aValue)
{
	u32 bits = 0;
	std::memcpy(&bits, &aValue, sizeof(bits));
	return bits;
}

f32 PL_CAI_Platoon_State::RecordFloat(u32 aWord)
{
	f32 value = 0.0f;
	std::memcpy(&value, &aWord, sizeof(value));
	return value;
}

bool PL_CAI_Platoon_State::TakeRecordWord(const u32*& aWord, const u32* anEnd, u32& anOut)
{
	if (aWord >= anEnd)
		return false;
	anOut = *aWord++;
	return true;
}

bool PL_CAI_Platoon_State::TakeRecordCount(const u32*& aWord, const u32* anEnd, u32 aWordsEach, u32 aMost, u32& aCount)
{
	return TakeRecordWord(aWord, anEnd, aCount) && aCount <= aMost && u64(aCount) * aWordsEach <= u64(anEnd - aWord);
}

void PL_CAI_Platoon_State::WriteRecordWords(std::vector<u32>& someWords) const
{
	const u32 flags = (myFirstFlag ? 1u : 0u) | (myNearEnemiesFlag ? 2u : 0u) | (mySpareFlag ? 4u : 0u) | (myIdleMark ? 8u : 0u);
	for (const s32 value : { myCurrentSubState, myPreviousSubState, myTargetSubAreaIndex, myTargetUnitId })
		someWords.push_back(u32(value));
	someWords.push_back(flags);
	someWords.push_back(RecordWord(myReferenceValue));
	for (const s32 value : { mySpareCounter, myMissionIndex, mySecondMissionIndex })
		someWords.push_back(u32(value));
	for (const f32 value : myMissionPosition)
		someWords.push_back(RecordWord(value));
	for (const s32 value : myCounters)
		someWords.push_back(u32(value));
	someWords.push_back(u32(myAssignments.size()));
	for (const Assignment& assignment : myAssignments)
	{
		someWords.push_back(u32(assignment.myTargetId));
		someWords.push_back(u32(assignment.myUnitId));
		someWords.push_back(u32(assignment.myChangeCount));
	}
	for (const std::vector<s32>* list : { &myRememberedUnits, &myRememberedPlaces })
	{
		someWords.push_back(u32(list->size()));
		for (const s32 id : *list)
			someWords.push_back(u32(id));
	}
	WriteOwnRecordWords(someWords);
}

bool PL_CAI_Platoon_State::ReadRecordWords(const u32*& aWord, const u32* anEnd)
{
	u32 fixed[22] = {};
	for (u32& word : fixed)
	{
		if (!TakeRecordWord(aWord, anEnd, word))
			return false;
	}
	myCurrentSubState = s32(fixed[0]);
	myPreviousSubState = s32(fixed[1]);
	myTargetSubAreaIndex = s32(fixed[2]);
	myTargetUnitId = s32(fixed[3]);
	myFirstFlag = (fixed[4] & 1u) != 0;
	myNearEnemiesFlag = (fixed[4] & 2u) != 0;
	mySpareFlag = (fixed[4] & 4u) != 0;
	myIdleMark = (fixed[4] & 8u) != 0;
	myReferenceValue = RecordFloat(fixed[5]);
	mySpareCounter = s32(fixed[6]);
	myMissionIndex = s32(fixed[7]);
	mySecondMissionIndex = s32(fixed[8]);
	for (size_t i = 0; i < 3; ++i)
		myMissionPosition[i] = RecordFloat(fixed[9 + i]);
	for (size_t i = 0; i < 10; ++i)
		myCounters[i] = s32(fixed[12 + i]);
	// The unit behind the id, as the last update knew it.
	myTargetUnit = myTargetUnitId >= 0 && myCommanderData ? PL_CAI_PlatoonUnit::FindEnemyUnit(*myCommanderData, myTargetUnitId) : nullptr;

	u32 count = 0;
	if (!TakeRecordCount(aWord, anEnd, 3, locMaxListLength, count))
		return false;
	myAssignments.clear();
	for (u32 i = 0; i < count; ++i, aWord += 3)
		myAssignments.push_back(Assignment{ s32(aWord[0]), s32(aWord[1]), s32(aWord[2]) });
	for (std::vector<s32>* list : { &myRememberedUnits, &myRememberedPlaces })
	{
		if (!TakeRecordCount(aWord, anEnd, 1, locMaxListLength, count))
			return false;
		list->clear();
		for (u32 i = 0; i < count; ++i)
			list->push_back(s32(*aWord++));
	}
	return ReadOwnRecordWords(aWord, anEnd);
}

void PL_CAI_Platoon_State::WriteOwnRecordWords(std::vector<u32>&) const
{
}

bool PL_CAI_Platoon_State::ReadOwnRecordWords(const u32*&, const u32*)
{
	return true;
}

std::string PL_CAI_Platoon_State::WriteRecord() const
{
	std::vector<u32> words;
	WriteRecordWords(words);
	std::string text;
	text.reserve(words.size() * 8);
	for (const u32 word : words)
	{
		const u8 bytes[4] = { u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24) };
		PL_CAI_AppendHex(text, bytes, sizeof(bytes));
	}
	return text;
}

bool PL_CAI_Platoon_State::ReadRecord(const std::string& aText)
{
	if (aText.size() % 8 != 0 || aText.size() / 8 > locMaxWords)
	{
		QC_ERROR("PL_CAI_Platoon_State::ReadRecord(): a record of %d characters is no record of words", s32(aText.size()));
		return false;
	}
	std::vector<u32> words(aText.size() / 8);
	for (size_t i = 0; i < words.size(); ++i)
	{
		u8 bytes[4] = {};
		if (!PL_CAI_ReadHex(aText.c_str() + 8 * i, bytes, sizeof(bytes)))
		{
			QC_ERROR("PL_CAI_Platoon_State::ReadRecord(): the record is not hexadecimal");
			return false;
		}
		words[i] = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
	}
	const u32* word = words.data();
	const u32* end = words.data() + words.size();
	if (!ReadRecordWords(word, end) || word != end)
	{
		QC_ERROR("PL_CAI_Platoon_State::ReadRecord(): the record does not fit the state");
		return false;
	}
	myRestoredFlag = true;
	return true;
}

bool PL_CAI_Platoon_State::TakeOrdersLoadedMark()
{
	if (myRestoredFlag || !myCommanderData || !myCommanderData->myOrdersLoadedFlag)
		return false;
	myCommanderData->myOrdersLoadedFlag = false;
	return true;
}
