/*
 * Keeps a record of named texts, wide texts and references as heap entries in three lists, and
 * moves it to and from a stream. The integer and float adders turn numbers into text and end in
 * AddStringParameter, while the getters by name start from GetParameter and parse that text back.
 * Write and CreateFromStream must agree on one order: type name, key, then each list as a count
 * followed by its entries. Reuse moves the entries to spare lists, from which the adders refill
 * old objects before allocating new ones.
 */
#include "PLCO_PersistentDynamicMember.h"

#include "PLCO_FindNamed.h"
#include "PLCO_PersistenceStream.h"
#include "QC_StringUtil.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
	constexpr s32 MEMBER_LIST_STEP = 4;
	// "%.9g" of any float, sign, exponent and terminator included.
	constexpr u32 NUMBER_TEXT_SIZE = 32;

	// Hands the entry over to the list. When Add refuses it, the entry is deleted here, so a
	// caller must not touch the pointer after this call.
	template <typename E>
	void PrivAppendMember(QC_GrowingArray<E*>& aList, E* anEntry)
	{
		if (!aList.Add(anEntry))
			delete anEntry;
	}

	// An entry set aside by Reuse (the first of them first), else a new one.
	template <typename E>
	E* PrivTakeEntry(QC_GrowingArray<E*>& aSpare)
	{
		// Taking from the end moves no other entry. Entries A, B, C were set aside as C, B, A, so
		// they come back as A, B, C. A spare still holds its old texts, and the caller has to
		// overwrite all its fields.
		const s32 count = aSpare.Count();
		if (count == 0)
			return new E();
		E* entry = aSpare[count - 1];
		(void)aSpare.SetSize(count - 1);
		return entry;
	}

	// Moves the entries of aList aside, the first last.
	template <typename E>
	void PrivSetAside(QC_GrowingArray<E*>& aList, QC_GrowingArray<E*>& aSpare)
	{
		for (s32 i = aList.Count() - 1; i >= 0; --i)
		{
			// An entry the spare list refuses is deleted, so by the end aList owns nothing. Its
			// pointers must then be dropped, or the destructor would delete the same objects
			// again.
			if (!aSpare.Add(aList[i]))
				delete aList[i];
		}
		(void)aList.SetSize(0);
	}

	// Reads the number at the start of the text and ignores what follows: "12abc" gives 12.
	// Leading blanks or a plus sign are not skipped, so " 12" gives 0, as do null, an empty text
	// and a value out of range.
	template <typename N>
	N PrivParse(const char* aText)
	{
		N value{};
		if (!aText)
			return N{};
		const char* end = aText + std::strlen(aText);
		if (std::from_chars(aText, end, value).ec != std::errc())
			return N{};
		return value;
	}
}

PLCO_PersistentDynamicMember::PLCO_PersistentDynamicMember(const char* aTypeName, u32 aKey)
	: myTypeName(aTypeName)
	, myKey(aKey)
{
	myParameters.Init(0, MEMBER_LIST_STEP);
	myLocStringParameters.Init(0, MEMBER_LIST_STEP);
	myPointers.Init(0, MEMBER_LIST_STEP);
	mySpareParameters.Init(0, MEMBER_LIST_STEP);
	mySpareLocStringParameters.Init(0, MEMBER_LIST_STEP);
	mySparePointers.Init(0, MEMBER_LIST_STEP);
}

// An entry sits either in its list or in the matching spare list, not in both, so clearing all six
// deletes it once.
PLCO_PersistentDynamicMember::~PLCO_PersistentDynamicMember()
{
	myParameters.DeleteAll();
	myLocStringParameters.DeleteAll();
	myPointers.DeleteAll();
	mySpareParameters.DeleteAll();
	mySpareLocStringParameters.DeleteAll();
	mySparePointers.DeleteAll();
}

void PLCO_PersistentDynamicMember::Reuse(const char* aTypeName, u32 aKey)
{
	myTypeName = aTypeName;
	myKey = aKey;
	// Spares left from an earlier round stay in front of the new ones: with X left over, the list
	// becomes X, C, B, A and A is taken first.
	PrivSetAside(myParameters, mySpareParameters);
	PrivSetAside(myLocStringParameters, mySpareLocStringParameters);
	PrivSetAside(myPointers, mySparePointers);
}

// Appends without looking for the name: a second entry of the same name is kept and written, but
// lookups by name do not reach it.
void PLCO_PersistentDynamicMember::AddStringParameter(const char* aName, const char* aText)
{
	Parameter* parameter = PrivTakeEntry(mySpareParameters);
	parameter->myName = aName;
	parameter->myValue = aText;
	PrivAppendMember(myParameters, parameter);
}

// The numbers by to_chars, which writes the text "%d" and "%.9g" give (a
// save writes many), the latter only for finite values.
void PLCO_PersistentDynamicMember::AddIntParameter(const char* aName, s32 aValue)
{
	// to_chars writes no terminator; the size less one keeps room for it at the returned end. An
	// s32 needs at most 11 characters, so the conversion cannot run out of space.
	char text[NUMBER_TEXT_SIZE];
	*std::to_chars(text, text + sizeof(text) - 1, aValue).ptr = '\0';
	AddStringParameter(aName, text);
}

void PLCO_PersistentDynamicMember::AddUIntParameter(const char* aName, u32 aValue)
{
	// 4294967295 is stored as "-1"; casting the result of GetIntParameter to u32 gives it back.
	AddIntParameter(aName, s32(aValue));
}

void PLCO_PersistentDynamicMember::AddFloatParameter(const char* aName, f32 aValue)
{
	char text[NUMBER_TEXT_SIZE];
	// Nine significant digits tell any two floats apart: 0.1f becomes "0.100000001" and parses to
	// the same float.
	if (std::isfinite(aValue))
		*std::to_chars(text, text + sizeof(text) - 1, f64(aValue), std::chars_format::general, 9).ptr = '\0';
	else
		QC_Format(text, sizeof(text), "%.9g", f64(aValue));
	AddStringParameter(aName, text);
}

void PLCO_PersistentDynamicMember::AddLocStringParameter(const char* aName, const char16_t* aText)
{
	LocStringParameter* parameter = PrivTakeEntry(mySpareLocStringParameters);
	parameter->myName = aName;
	parameter->myValue = aText;
	PrivAppendMember(myLocStringParameters, parameter);
}

void PLCO_PersistentDynamicMember::AddPointer(const char* aName, const char* aTargetTypeName, u32 aTargetId)
{
	Pointer* pointer = PrivTakeEntry(mySparePointers);
	pointer->myName = aName;
	pointer->myTypeName = aTargetTypeName;
	pointer->myId = aTargetId;
	PrivAppendMember(myPointers, pointer);
}

// The text belongs to the entry, so the pointer must not be kept across Reuse or the deletion of
// the record.
const char* PLCO_PersistentDynamicMember::GetParameter(const char* aName) const
{
	const Parameter* parameter = PLCO_FindNamed(myParameters, aName);
	return parameter ? parameter->myValue.GetText() : nullptr;
}

s32 PLCO_PersistentDynamicMember::GetIntParameter(const char* aName) const
{
	return PrivParse<s32>(GetParameter(aName));
}

bool PLCO_PersistentDynamicMember::FindIntParameter(const char* aName, s32& aValue) const
{
	const char* text = GetParameter(aName);
	if (!text || !text[0])
		return false;
	const char* end = text + std::strlen(text);
	// Parsed into a local, so that aValue stays untouched on failure.
	s32 value = 0;
	const std::from_chars_result result = std::from_chars(text, end, value);
	// from_chars also succeeds on a leading number, so the end is compared too: "12abc" is refused
	// here although GetIntParameter answers 12.
	if (result.ec != std::errc() || result.ptr != end)
		return false;
	aValue = value;
	return true;
}

bool PLCO_PersistentDynamicMember::FindFloatParameter(const char* aName, f32& aValue) const
{
	const char* text = GetParameter(aName);
	const char* end = nullptr;
	// NAN stands for an absent or empty text, so the one finite test below covers these as well as
	// a text that parses to infinity.
	const f32 value = text && text[0] ? QC_ParseFloat(text, &end) : NAN;
	if (!std::isfinite(value) || !end || *end != '\0')
		return false;
	aValue = value;
	return true;
}

// The result need not be finite, since the parser accepts "inf" and "nan"; FindFloatParameter
// hands out finite values only.
f32 PLCO_PersistentDynamicMember::GetFloatParameter(const char* aName) const
{
	return PrivParse<f32>(GetParameter(aName));
}

f32 PLCO_PersistentDynamicMember::GetFloatParameterAt(s32 anIndex) const
{
	return PrivParse<f32>(myParameters[anIndex]->myValue.GetText());
}

bool PLCO_PersistentDynamicMember::GetBoolParameter(const char* aName) const
{
	// The texts "true" and "0.5" both answer false: the first holds no number, the second is read
	// as far as its leading 0.
	return GetIntParameter(aName) != 0;
}

const char16_t* PLCO_PersistentDynamicMember::GetTextParameter() const
{
	const LocStringParameter* parameter = PLCO_FindNamed(myLocStringParameters, "myText");
	return parameter ? parameter->myValue.GetText() : nullptr;
}

const PLCO_PersistentDynamicMember::Pointer* PLCO_PersistentDynamicMember::GetPointer(const char* aName) const
{
	return PLCO_FindNamed(myPointers, aName);
}

bool PLCO_PersistentDynamicMember::Write(QF_File& aFile) const
{
	using namespace PLCO_PersistenceStream;
	// On false, part of the record may already be in the file. The spare entries are not written.
	if (!WriteText(aFile, myTypeName) || !WriteU32(aFile, myKey) || !WriteU32(aFile, u32(myParameters.Count())))
		return false;
	for (s32 i = 0; i < myParameters.Count(); ++i)
	{
		if (!WriteText(aFile, myParameters[i]->myName) || !WriteText(aFile, myParameters[i]->myValue))
			return false;
	}
	if (!WriteU32(aFile, u32(myLocStringParameters.Count())))
		return false;
	for (s32 i = 0; i < myLocStringParameters.Count(); ++i)
	{
		if (!WriteText(aFile, myLocStringParameters[i]->myName) || !WriteWideText(aFile, myLocStringParameters[i]->myValue))
			return false;
	}
	if (!WriteU32(aFile, u32(myPointers.Count())))
		return false;
	for (s32 i = 0; i < myPointers.Count(); ++i)
	{
		const Pointer* pointer = myPointers[i];
		if (!WriteText(aFile, pointer->myName) || !WriteText(aFile, pointer->myTypeName) || !WriteU32(aFile, pointer->myId))
			return false;
	}
	return true;
}

// The caller owns the returned record. A failure at any point deletes what was built so far, so no
// partly read record gets out.
PLCO_PersistentDynamicMember* PLCO_PersistentDynamicMember::CreateFromStream(PLCO_PersistenceStreamReader& aReader)
{
	QC_Str<char> typeName;
	u32 key = 0;
	if (!aReader.ReadText(typeName) || !aReader.ReadU32(key))
		return nullptr;
	PLCO_PersistentDynamicMember* record = new PLCO_PersistentDynamicMember(typeName, key);

	using namespace PLCO_PersistenceStream;
	u32 count = 0;
	bool readFlag = aReader.ReadU32(count) && aReader.ReserveCount(record->myParameters, count, MIN_PARAMETER_BYTES);
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		// Appended even when its texts could not be read, so that deleting the record below frees
		// it too.
		Parameter* parameter = new Parameter();
		readFlag = aReader.ReadText(parameter->myName) && aReader.ReadText(parameter->myValue);
		PrivAppendMember(record->myParameters, parameter);
	}
	// After an earlier failure count still holds the previous list's number; it is readFlag that
	// keeps the remaining loops from running.
	readFlag = readFlag && aReader.ReadU32(count) && aReader.ReserveCount(record->myLocStringParameters, count, MIN_LOC_PARAMETER_BYTES);
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		LocStringParameter* parameter = new LocStringParameter();
		readFlag = aReader.ReadText(parameter->myName) && aReader.ReadWideText(parameter->myValue);
		PrivAppendMember(record->myLocStringParameters, parameter);
	}
	readFlag = readFlag && aReader.ReadU32(count) && aReader.ReserveCount(record->myPointers, count, MIN_POINTER_BYTES);
	for (u32 i = 0; readFlag && i < count; ++i)
	{
		Pointer* pointer = new Pointer();
		pointer->myId = 0;
		readFlag = aReader.ReadText(pointer->myName) && aReader.ReadText(pointer->myTypeName) && aReader.ReadU32(pointer->myId);
		PrivAppendMember(record->myPointers, pointer);
	}
	if (!readFlag)
	{
		delete record;
		return nullptr;
	}
	return record;
}
