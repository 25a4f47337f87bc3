#include "TVNO_SplinePath.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QC_Str.h"
#include "QF_File.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

// Motion file ("LWMO" version 3), text. Keywords compare ignoring case.
//
//   line                        meaning
//   LWMO                        the format's word, then blanks, tabs or line ends
//   3                           version: must be 3 (read as a word like the first)
//   NumChannels N               channel count, 1 to 9
//   N channel blocks, c = 0 .. N - 1:
//     Channel c                 must name the block's own channel number
//     { Envelope
//     K                         key count, 1 or more
//     Key v t i p1 p2 p3 p4 p5  K lines: value, time in seconds (a negative time
//                               reads as 0), interpolation type (integer), then
//                               five parameters: p2 must be 0, p4 is the key's
//                               second value (tangent or control value), p1, p3,
//                               p5 are not used; numbers after the eighth are
//                               ignored
//     Behaviors a b             pre- and post-behaviour digits at columns 10 and
//                               12; a post-behaviour of 2 (repeat) makes the path
//                               loop
//     }
//
// From "NumChannels" on, lines are read with QF_File::ReadLine (blanks at both
// ends dropped, "//" comments cut, empty lines skipped); a line of more than
// MAX_LINE_LENGTH characters is refused. Numbers are decimal text in the C
// locale. Every channel has the key count of the first channel with more than
// one key, or exactly one key (a channel that is constant over the path);
// channels with more than one key agree in time and type key by key. Times
// increase from key to key, except that keys at time 0 may repeat at the start.
//
// Interpolation type of a span (the type of the key that ends it): 0 and 1
// cubic Hermite, 2 cubic Bernstein, 3 linear, 4 hold; any other type holds the
// span's first key.

// One key of all channels as the reader collects it.
struct TVNO_SplinePath::SourceKey
{
	f32 myTime;
	f32 myValues[MAX_CHANNELS];
	f32 mySecondValues[MAX_CHANNELS];
	s32 myType;
};

namespace
{
	typedef QC_HashMap<const char*, TVNO_SplinePath*> PathCache;

	// Created with its first entry, deleted with its last.
	PathCache* locPathCache = nullptr;

	// "Key" and eight numbers, each at least one character, blank-separated.
	const u32 locShortestKeyLine = 19;
	// "Behaviors a b": the post-behaviour digit is the last one needed.
	const u32 locPostBehaviourColumn = 12;
	// Line buffer: room for a line over the limit, so that one is seen whole
	// enough to be refused rather than read as two lines.
	const u32 locLineCapacity = 2 * (TVNO_SplinePath::MAX_LINE_LENGTH + 1);

	bool IsDigit(char aChar)
	{
		return aChar >= '0' && aChar <= '9';
	}

	bool StartsWithNoCase(const char* aText, const char* aWord)
	{
		return QC_CompareNoCaseN(aText, aWord, u32(std::strlen(aWord))) == 0;
	}

	// Skips blanks, then takes a number in decimal text ("inf", "nan" and hex
	// are not numbers here) that a blank or the end follows. Leaves aCursor
	// after it; false, with aCursor unchanged, when there is none or it does
	// not fit the type.
	template <typename T>
	bool ParseNumber(const char*& aCursor, T& aValueOut)
	{
		const char* cursor = aCursor;
		while (QC_IsSpaceOrTab(*cursor))
			++cursor;
		const char* body = (*cursor == '+' || *cursor == '-') ? cursor + 1 : cursor;
		if (!IsDigit(*body) && !(std::is_floating_point_v<T> && *body == '.'))
			return false;
		// from_chars takes a minus sign but no plus sign.
		const char* start = *cursor == '+' ? body : cursor;
		const char* end = start + std::strlen(start);
		std::from_chars_result result;
		if constexpr (std::is_floating_point_v<T>)
			result = std::from_chars(start, end, aValueOut, std::chars_format::general);
		else
			result = std::from_chars(start, end, aValueOut);
		if (result.ec != std::errc() || (*result.ptr && !QC_IsSpaceOrTab(*result.ptr)))
			return false;
		aCursor = result.ptr;
		return true;
	}

	// A text that is one integer and nothing else.
	bool ParseWholeInteger(const char* aText, s32& aValueOut)
	{
		if (!ParseNumber(aText, aValueOut))
			return false;
		while (QC_IsSpaceOrTab(*aText))
			++aText;
		return !*aText;
	}
}

// Reads the lines of one motion file and says why it refuses one.
class TVNO_SplinePath::MotionReader
{
public:
	explicit MotionReader(const char* aFileName) : myFileName(aFileName) { myLine[0] = 0; }

	[[nodiscard]] bool Open() { return myFile.Open(myFileName, QF_File::MODE_READ); }

	// "LWMO" and the version 3.
	[[nodiscard]] bool ReadHeader()
	{
		char word[QF_File::WORD_CAPACITY];
		if (!myFile.ReadWord(word) || !QC_EqualsNoCase(word, "LWMO"))
			return PrivFailWith("no \"LWMO\" at the start", word);
		s32 version = 0;
		if (!myFile.ReadWord(word) || !ParseWholeInteger(word, version) || version != 3)
			return PrivFailWith("the version is not 3", word);
		return true;
	}

	[[nodiscard]] bool ReadChannelCount(u32& aCountOut)
	{
		s32 count = 0;
		if (!PrivNextLine())
			return false;
		if (!StartsWithNoCase(myLine, "NumChannels ") || !ParseWholeInteger(myLine + 12, count))
			return PrivFail("no channel count");
		if (count < 1 || count > s32(MAX_CHANNELS))
			return PrivFail("the channel count is not 1 to 9");
		aCountOut = u32(count);
		return true;
	}

	// One channel block into the source keys (see the layout above).
	[[nodiscard]] bool ReadChannel(u32 aChannel, std::unique_ptr<SourceKey[]>& aKeys, u32& aKeyCount, bool& aLoopFlag)
	{
		s32 number = 0;
		if (!PrivNextLine())
			return false;
		if (!StartsWithNoCase(myLine, "Channel ") || !ParseWholeInteger(myLine + 8, number) || number != s32(aChannel))
			return PrivFail("the channel number is missing or out of order");
		if (!PrivNextLine())
			return false;
		if (!QC_EqualsNoCase(myLine, "{ Envelope"))
			return PrivFail("no \"{ Envelope\"");
		u32 count = 0;
		if (!PrivReadKeyCount(count))
			return false;

		// A channel either brings the key times (the first one, or the first
		// with more than one key after one-key channels), checks them, or is
		// constant and writes its one value into every key.
		bool setTimesFlag = false;
		bool constantFlag = false;
		if (!aChannel)
		{
			aKeys.reset(new SourceKey[count]());
			aKeyCount = count;
			setTimesFlag = true;
		}
		else if (count == 1 && aKeyCount > 1)
		{
			constantFlag = true;
		}
		else if (count > 1 && aKeyCount == 1)
		{
			std::unique_ptr<SourceKey[]> keys(new SourceKey[count]);
			for (u32 i = 0; i < count; ++i)
				keys[i] = aKeys[0];
			aKeys = std::move(keys);
			aKeyCount = count;
			setTimesFlag = true;
		}
		else if (count != aKeyCount)
		{
			return PrivFail("the key count differs from the other channels'");
		}

		for (u32 i = 0; i < count; ++i)
		{
			f32 value;
			f32 time;
			s32 type;
			f32 secondValue;
			if (!PrivReadKey(value, time, type, secondValue))
				return false;
			if (constantFlag)
			{
				for (u32 k = 0; k < aKeyCount; ++k)
				{
					aKeys[k].myValues[aChannel] = value;
					aKeys[k].mySecondValues[aChannel] = secondValue;
				}
				continue;
			}
			SourceKey& key = aKeys[i];
			if (setTimesFlag)
			{
				if (i && !(time > aKeys[i - 1].myTime) && aKeys[i - 1].myTime > 0.0f)
					return PrivFail("the key times do not increase");
				key.myTime = time;
				key.myType = type;
			}
			else if (count > 1 && (key.myTime != time || key.myType != type))
			{
				return PrivFail("the key's time or type differs from the first channel's");
			}
			key.myValues[aChannel] = value;
			key.mySecondValues[aChannel] = secondValue;
		}

		if (!PrivNextLine())
			return false;
		if (!StartsWithNoCase(myLine, "Behaviors ") || std::strlen(myLine) <= locPostBehaviourColumn)
			return PrivFail("no behaviours");
		if (myLine[locPostBehaviourColumn] == '2')
			aLoopFlag = true;
		if (!PrivNextLine())
			return false;
		if (!QC_EqualsNoCase(myLine, "}"))
			return PrivFail("the channel block does not end with \"}\"");
		return true;
	}

private:
	[[nodiscard]] bool PrivNextLine()
	{
		if (!myFile.ReadLine(myLine, locLineCapacity))
			return PrivFailWith("the file ends inside the motion", "");
		if (std::strlen(myLine) > MAX_LINE_LENGTH)
		{
			// Only the start of the line goes to the log.
			myLine[32] = 0;
			return PrivFail("a line is longer than 255 characters");
		}
		return true;
	}

	// The count comes from the file: it cannot exceed the key lines that the
	// rest of the file has room for, which also bounds what it allocates.
	[[nodiscard]] bool PrivReadKeyCount(u32& aCountOut)
	{
		s32 count = 0;
		if (!PrivNextLine())
			return false;
		if (!ParseWholeInteger(myLine, count) || count < 1)
			return PrivFail("the key count is not a number above 0");
		const u32 left = myFile.GetSize() - myFile.GetPosition();
		if (u32(count) > left / locShortestKeyLine)
			return PrivFail("the key count is larger than the file has room for");
		aCountOut = u32(count);
		return true;
	}

	[[nodiscard]] bool PrivReadKey(f32& aValueOut, f32& aTimeOut, s32& aTypeOut, f32& aSecondValueOut)
	{
		if (!PrivNextLine())
			return false;
		f32 p1;
		f32 p2;
		f32 p3;
		f32 p5;
		const char* cursor = myLine + 4;
		if (!StartsWithNoCase(myLine, "Key ") || !ParseNumber(cursor, aValueOut) || !ParseNumber(cursor, aTimeOut) ||
			!ParseNumber(cursor, aTypeOut) || !ParseNumber(cursor, p1) || !ParseNumber(cursor, p2) ||
			!ParseNumber(cursor, p3) || !ParseNumber(cursor, aSecondValueOut) || !ParseNumber(cursor, p5))
		{
			return PrivFail("a key line does not hold eight numbers");
		}
		if (p2 != 0.0f)
			return PrivFail("a key's fifth number is not 0");
		if (aTimeOut < 0.0f)
			aTimeOut = 0.0f;
		return true;
	}

	bool PrivFail(const char* aReason) { return PrivFailWith(aReason, myLine); }

	bool PrivFailWith(const char* aReason, const char* aText)
	{
		QC_ERROR("Motion file %s refused: %s (\"%s\")", myFileName, aReason, aText);
		return false;
	}

	QF_File myFile;
	const char* myFileName;
	char myLine[locLineCapacity];
};

TVNO_SplinePath::TVNO_SplinePath()
	: myReferenceCount(NOT_CACHED)
	, myTimeScale(1.0f)
	, myFloatsPerKey(0)
	, myChannelCount(0)
	, myVaryingMask(0)
	, mySecondValueFlag(0)
	, myConstants(nullptr)
	, myKeys(nullptr)
	, myKeyCount(0)
	, myLoopFlag(true)
{
}

TVNO_SplinePath::~TVNO_SplinePath()
{
	delete[] myKeys;
	delete[] myConstants;
}

TVNO_SplinePath* TVNO_SplinePath::Load(const char* aFileName)
{
	TVNO_SplinePath* path = new TVNO_SplinePath();
	const f32 length = path->PrivRead(aFileName);
	if (length < 0.0f)
	{
		delete path;
		return nullptr;
	}
	path->myTimeScale = length > 0.0f ? 1.0f / length : 1.0f;
	return path;
}

TVNO_SplinePath* TVNO_SplinePath::Acquire(const char* aFileName)
{
	QC_Str<char> key(aFileName);
	if (key.GetLength() > MAX_NAME_LENGTH)
	{
		QC_ERROR("Motion file name longer than %u characters: %s", MAX_NAME_LENGTH, key.GetText());
		return nullptr;
	}
	key.MakeLower();
	key.Replace("\\", "/");

	TVNO_SplinePath* path = nullptr;
	if (locPathCache && locPathCache->Find(key.GetText(), path))
	{
		++path->myReferenceCount;
		return path;
	}
	path = Load(aFileName);
	if (!path)
		return nullptr;
	path->myReferenceCount = 1;
	if (!locPathCache)
		locPathCache = new PathCache();
	locPathCache->GetOrAdd(key.GetText()) = path;
	return path;
}

void TVNO_SplinePath::Release()
{
	// A private path has no other holder: its owner's release frees it.
	if (myReferenceCount == NOT_CACHED)
	{
		delete this;
		return;
	}
	if (myReferenceCount-- != 1)
		return;
	if (locPathCache)
	{
		const u32 removed = locPathCache->RemoveValue(this);
		if (removed != 1)
			QC_LOG("numRemoved: %d", s32(removed));
		if (!locPathCache->Count())
		{
			delete locPathCache;
			locPathCache = nullptr;
		}
	}
	myReferenceCount = NOT_CACHED;
	delete this;
}

u32 TVNO_SplinePath::GetCachedPathCount()
{
	return locPathCache ? locPathCache->Count() : 0;
}

f32 TVNO_SplinePath::PrivRead(const char* aFileName)
{
	MotionReader reader(aFileName);
	u32 channelCount = 0;
	if (!reader.Open() || !reader.ReadHeader() || !reader.ReadChannelCount(channelCount))
		return -1.0f;
	myLoopFlag = false;
	std::unique_ptr<SourceKey[]> keys;
	u32 keyCount = 0;
	for (u32 channel = 0; channel < channelCount; ++channel)
	{
		if (!reader.ReadChannel(channel, keys, keyCount, myLoopFlag))
			return -1.0f;
	}
	if (keyCount < 2)
		myLoopFlag = false;
	myChannelCount = channelCount;
	const f32 length = keys[keyCount - 1].myTime;
	PrivPack(keys.get(), keyCount);
	return length;
}

void TVNO_SplinePath::PrivPack(SourceKey* aKeys, u32 aKeyCount)
{
	static_assert(sizeof(SourceKey) == 20 * sizeof(f32), "a source key is 20 floats");
	const f32 length = aKeys[aKeyCount - 1].myTime;
	if (length > 0.0f)
	{
		for (u32 i = 0; i < aKeyCount; ++i)
			aKeys[i].myTime = aKeys[i].myTime / length;
	}

	u32 secondValueFlag = 0;
	for (u32 i = 0; i < aKeyCount; ++i)
	{
		if (aKeys[i].myType >= 0 && aKeys[i].myType <= 2)
			secondValueFlag = 1;
	}
	myVaryingMask = 0;
	for (u32 i = 1; i < aKeyCount; ++i)
	{
		for (u32 c = 0; c < myChannelCount; ++c)
		{
			if (aKeys[i].myValues[c] != aKeys[i - 1].myValues[c])
				myVaryingMask |= 1u << c;
		}
	}
	const u32 varying = u32(std::popcount(myVaryingMask));

	if (varying < myChannelCount)
	{
		myConstants = new f32[myChannelCount - varying];
		f32* constant = myConstants;
		for (u32 c = 0; c < myChannelCount; ++c)
		{
			if (!(myVaryingMask & (1u << c)))
				*constant++ = aKeys[0].myValues[c];
		}
	}
	if (!varying)
	{
		myFloatsPerKey = 0;
		myKeyCount = 1;
		mySecondValueFlag = 0;
		return;
	}

	mySecondValueFlag = secondValueFlag;
	myFloatsPerKey = varying * (secondValueFlag + 1) + 2;
	myKeyCount = aKeyCount;
	myKeys = new f32[std::size_t(aKeyCount) * myFloatsPerKey];
	for (u32 i = 0; i < aKeyCount; ++i)
	{
		f32* packed = myKeys + std::size_t(i) * myFloatsPerKey;
		packed[0] = i + 1 == aKeyCount ? 1.0f : aKeys[i].myTime;
		std::memcpy(&packed[1], &aKeys[i].myType, sizeof(s32));
		packed += 2;
		for (u32 c = 0; c < myChannelCount; ++c)
		{
			if (!(myVaryingMask & (1u << c)))
				continue;
			*packed++ = aKeys[i].myValues[c];
			if (secondValueFlag)
				*packed++ = aKeys[i].mySecondValues[c];
		}
	}
}

s32 TVNO_SplinePath::PrivKeyType(u32 aKey) const
{
	s32 type;
	std::memcpy(&type, &myKeys[aKey * myFloatsPerKey + 1], sizeof(s32));
	return type;
}

void TVNO_SplinePath::PrivValuesAtKey(u32 aKey, f32* aValuesOut) const
{
	const u32 stride = mySecondValueFlag + 1;
	const f32* packed = myKeys ? myKeys + aKey * myFloatsPerKey + 2 : nullptr;
	const f32* constant = myConstants;
	for (u32 c = 0; c < myChannelCount; ++c)
	{
		if (myVaryingMask & (1u << c))
		{
			aValuesOut[c] = *packed;
			packed += stride;
		}
		else
		{
			aValuesOut[c] = *constant++;
		}
	}
}

void TVNO_SplinePath::Evaluate(f32 aTime, f32* aValuesOut) const
{
	f32 values[MAX_CHANNELS + 1];
	const u32 last = myKeyCount - 1;
	f32 s = myTimeScale * aTime;
	if (myKeyCount == 1)
	{
		PrivValuesAtKey(0, values);
	}
	else if (s >= 1.0f && !myLoopFlag)
	{
		PrivValuesAtKey(last, values);
	}
	else
	{
		if (s >= 1.0f)
			s = s - std::floor(s);
		if (s < PrivKeyTime(0))
		{
			PrivValuesAtKey(0, values);
		}
		else
		{
			u32 k = 0;
			while (k + 1 < last && PrivKeyTime(k + 1) <= s)
				++k;
			const f32 startTime = PrivKeyTime(k);
			const f32 u = (s - startTime) / (PrivKeyTime(k + 1) - startTime);
			const s32 type = PrivKeyType(k + 1);

			// The weights of the span's two values and two second values, in
			// the order the sums below take them.
			f32 w0 = 1.0f;
			f32 w1 = 0.0f;
			f32 w2 = 0.0f;
			f32 w3 = 0.0f;
			if (type == 0 || type == 1)
			{
				const f32 u2 = u * u;
				const f32 u3 = u2 * u;
				w0 = 2.0f * u3 - 3.0f * u2 + 1.0f; // value of key k
				w1 = u3 - 2.0f * u2 + u;           // second value of key k
				w2 = 3.0f * u2 - 2.0f * u3;        // value of key k + 1
				w3 = u3 - u2;                      // second value of key k + 1
			}
			else if (type == 2)
			{
				const f32 v = 1.0f - u;
				const f32 v2 = v * v;
				const f32 u2 = u * u;
				w0 = v2 * v;          // value of key k
				w1 = 3.0f * u * v2;   // value of key k + 1
				w2 = 3.0f * u2 * v;   // second value of key k
				w3 = u2 * u;          // second value of key k + 1
			}

			const u32 stride = mySecondValueFlag + 1;
			const f32* from = myKeys + k * myFloatsPerKey + 2;
			const f32* to = from + myFloatsPerKey;
			const f32* constant = myConstants;
			for (u32 c = 0; c < myChannelCount; ++c)
			{
				if (!(myVaryingMask & (1u << c)))
				{
					values[c] = *constant++;
					continue;
				}
				const f32 p0 = from[0];
				const f32 p1 = to[0];
				if (type == 0 || type == 1)
					values[c] = p0 * w0 + from[1] * w1 + p1 * w2 + to[1] * w3;
				else if (type == 2)
					values[c] = p0 * w0 + p1 * w1 + from[1] * w2 + to[1] * w3;
				else if (type == 3)
					values[c] = p0 + (p1 - p0) * u;
				else
					values[c] = p0;
				from += stride;
				to += stride;
			}
		}
	}
	std::memcpy(aValuesOut, values, myChannelCount * sizeof(f32));
}

QC_Vector3f TVNO_SplinePath::GetPosition(f32 aTime) const
{
	f32 values[MAX_CHANNELS] = {};
	Evaluate(aTime, values);
	return QC_Vector3f(values[0], values[1], values[2]);
}

QC_Vector3f TVNO_SplinePath::GetAngles(f32 aTime) const
{
	f32 values[MAX_CHANNELS] = {};
	Evaluate(aTime, values);
	return QC_Vector3f(values[3], values[4], values[5]);
}
