/*
 * Reads a keyframed motion from text, line by line, and hands it to a spline path with its key
 * times scaled to end at 1. The channels are read in order into one shared list of records, each
 * holding the values of all channels at one time. Channel 0 builds the list; a later channel with
 * other key times is merged into it, and the gaps are filled by interpolation. Once all channels
 * are in, NormaliseMotionKeys scales the times and sets the keys. A format error is logged and
 * returned as a negative number, and the path is then given no keys.
 */
#include "QR_LoadSpline.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_StringUtil.h"
#include "QF_File.h"
#include "QR_SplinePath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// The reader's errors name the motion reader's source and entry point, from
// whichever helper detects them.
#define QR_SPLINE_ERROR(...) \
	::QC_Debug::InternalPosTracer(::QC_Debug::KIND_ERROR, "QR_Load_Spline.cpp", "LoadMovieLW6Motion", __LINE__)(__VA_ARGS__)

namespace
{
	constexpr u32 LINE_CAPACITY = 512;
	// Keys of one channel, merged records included: far above any motion.
	constexpr s64 MAX_KEYS = 100000;

	typedef std::vector<QR_SplineKeyframe> QR_SplineRecords;

	// The six numbers of one channel in a record.
	struct QR_SplineChannelKey
	{
		// PrivGet, PrivBlend and PrivParseKey fill this struct by position, so the order of the
		// fields must match their lists. All are floats, and a swap would compile without notice.
		float myValue;
		float myP4;
		float myP5;
		float myP1;
		float myP2;
		float myP3;
	};

	QR_SplineChannelKey PrivGet(const QR_SplineKeyframe& aRecord, u32 aChannel)
	{
		return {aRecord.myValue[aChannel], aRecord.myP4[aChannel], aRecord.myP5[aChannel], aRecord.myP1[aChannel],
			aRecord.myP2[aChannel], aRecord.myP3[aChannel]};
	}

	void PrivSet(QR_SplineKeyframe& aRecord, u32 aChannel, const QR_SplineChannelKey& aKey)
	{
		aRecord.myValue[aChannel] = aKey.myValue;
		aRecord.myP4[aChannel] = aKey.myP4;
		aRecord.myP5[aChannel] = aKey.myP5;
		aRecord.myP1[aChannel] = aKey.myP1;
		aRecord.myP2[aChannel] = aKey.myP2;
		aRecord.myP3[aChannel] = aKey.myP3;
	}

	// aWeight on aFirst, the rest on aSecond.
	QR_SplineChannelKey PrivBlend(const QR_SplineChannelKey& aFirst, const QR_SplineChannelKey& aSecond, float aWeight)
	{
		const float rest = 1.0f - aWeight;
		return {aFirst.myValue * aWeight + aSecond.myValue * rest, aFirst.myP4 * aWeight + aSecond.myP4 * rest,
			aFirst.myP5 * aWeight + aSecond.myP5 * rest, aFirst.myP1 * aWeight + aSecond.myP1 * rest,
			aFirst.myP2 * aWeight + aSecond.myP2 * rest, aFirst.myP3 * aWeight + aSecond.myP3 * rest};
	}

	// (aAt - aTo) / (aFrom - aTo); 0 (all on the far end) when the two ends
	// coincide.
	float PrivWeight(float aAt, float aFrom, float aTo)
	{
		// For a record at 2 between a previous one at 1 and a key at 5 this is (2 - 5) / (1 - 5) =
		// 0.75, so the nearer, previous end counts for three quarters.
		const float span = aFrom - aTo;
		return span != 0.0f ? (aAt - aTo) / span : 0.0f;
	}

	bool PrivSplineStartsWith(const char* aLine, const char* aKeyword)
	{
		return QC_CompareNoCaseN(aLine, aKeyword, u32(std::strlen(aKeyword))) == 0;
	}

	// A value whose bits are a denormal reads as 0.
	float PrivFlushDenormal(float aValue)
	{
		return std::fpclassify(aValue) == FP_SUBNORMAL ? 0.0f : aValue;
	}

	struct QR_SplineKeyLine
	{
		QR_SplineChannelKey myKey;
		float myTime;
		s32 myShape;
	};

	QR_SplineKeyLine PrivParseKey(const char* aText)
	{
		const char* cursor = aText;
		// The text order is value, time, shape, P1 to P3, P4, P5, which differs from the field
		// order of the struct filled below.
		float numbers[8] = {};
		for (float& number : numbers)
			number = QC_ParseFloat(cursor, &cursor);
		QR_SplineKeyLine line;
		line.myKey = {PrivFlushDenormal(numbers[0]), numbers[6], numbers[7], numbers[3], numbers[4], numbers[5]};
		line.myTime = numbers[1];
		// Converting a float that is not finite or does not fit is undefined, so such a shape
		// becomes 1000 instead.
		line.myShape = std::isfinite(numbers[2]) && std::fabs(numbers[2]) < 1e9f ? s32(numbers[2]) : 1000;
		return line;
	}

	struct QR_SplineReader
	{
		QF_File& myFile;
		QR_SplineRecords myRecords;
		char myLine[LINE_CAPACITY];

		bool Next()
		{
			if (myFile.ReadLine(myLine, LINE_CAPACITY))
				return true;
			// An emptied line lets a caller that ignores the result parse it as no text instead of
			// the previous line.
			myLine[0] = 0;
			return false;
		}
		// Times and lengths are not negative here, so -1 can share the return value with them.
		f32 Fail(const char* aText)
		{
			QR_SPLINE_ERROR("%s", aText);
			return -1.0f;
		}

		// Merges record times below aTime into channel aChannel and places
		// the key's record; aIndex and aKeyCount grow for every record passed.
		void Merge(u32 aChannel, const QR_SplineKeyLine& aKey, s64& aIndex, s64& aKeyCount)
		{
			QR_SplineRecords& records = myRecords;
			// Records earlier than the key have no key of their own in this channel. They get a
			// value on the straight line from the previous record to this key, or the key itself
			// when nothing lies before them.
			while (aIndex < s64(records.size()) && records[aIndex].myTime < aKey.myTime)
			{
				QR_SplineKeyframe& record = records[aIndex];
				if (aIndex == 0)
					PrivSet(record, aChannel, aKey.myKey);
				else
				{
					const float weight = PrivWeight(record.myTime, records[aIndex - 1].myTime, aKey.myTime);
					PrivSet(record, aChannel, PrivBlend(PrivGet(records[aIndex - 1], aChannel), aKey.myKey, weight));
				}
				++aIndex;
				++aKeyCount;
			}
			if (aIndex >= s64(records.size()))
			{
				// The key lies past the end. Copying the last record makes the channels already
				// read hold their final values there.
				QR_SplineKeyframe added = records.back();
				added.myTime = aKey.myTime;
				added.myShape = aKey.myShape;
				records.push_back(added);
			}
			else if (records[aIndex].myTime > aKey.myTime)
			{
				QR_SplineKeyframe inserted = records[aIndex];
				inserted.myTime = aKey.myTime;
				inserted.myShape = aKey.myShape;
				// The channels already read are interpolated at the new time. Those after aChannel
				// need no care, because their own reading overwrites them. At index 0 nothing lies
				// before, so the copied values stay.
				if (aIndex > 0)
				{
					const QR_SplineKeyframe& before = records[aIndex - 1];
					const QR_SplineKeyframe& after = records[aIndex];
					const float span = after.myTime - before.myTime;
					const float weight = span != 0.0f ? (after.myTime - aKey.myTime) / span : 0.0f;
					for (u32 c = 0; c < aChannel; ++c)
						PrivSet(inserted, c, PrivBlend(PrivGet(before, c), PrivGet(after, c), weight));
				}
				records.insert(records.begin() + aIndex, inserted);
			}
			// A record has one shape for all its channels, and the smallest number among the
			// merged keys wins.
			if (aKey.myShape < records[aIndex].myShape)
				records[aIndex].myShape = aKey.myShape;
		}

		f32 ReadChannel(u32 aChannel, bool aHeadersFlag)
		{
			if (aHeadersFlag)
			{
				if (!Next() || !PrivSplineStartsWith(myLine, "Channel "))
					return Fail("Missing channel keyword in spline");
				const char* end = nullptr;
				const f64 number = QC_ParseDouble(myLine + 8, &end);
				if (end == myLine + 8 || number != f64(aChannel))
					return Fail("Channel numbering inconsistant in spline");
			}
			if (!Next() || !QC_EqualsNoCase(myLine, "{ Envelope"))
				return Fail("Missing envelope keyword in spline");
			// The result can be ignored: at the end of the file the line is empty and the count
			// reads as 0.
			Next();
			s64 keyCount = std::strtoll(myLine, nullptr, 10);
			if (keyCount <= 0)
			{
				if (aChannel == 0)
					return Fail("No keys in first spline channels");
				// A later channel that claims no keys must still supply one key line.
				keyCount = 1;
			}
			if (keyCount > MAX_KEYS)
				return Fail("Too many keys in spline");

			// Set when the list is rebuilt with this channel's key count, so its times are taken
			// over directly and not merged.
			bool freshFlag = false;
			const s64 count = s64(myRecords.size());
			if (aChannel == 0)
			{
				QR_SplineKeyframe zero;
				std::memset(&zero, 0, sizeof(zero));
				myRecords.assign(std::size_t(keyCount), zero);
				freshFlag = true;
			}
			else if (keyCount != count && keyCount > 1 && count <= 1)
			{
				// The channels so far had a single key. Repeating that record keeps them constant
				// over the new keys.
				QR_SplineKeyframe first = myRecords.front();
				myRecords.assign(std::size_t(keyCount), first);
				freshFlag = true;
			}

			for (s64 i = 0; i < keyCount; ++i)
			{
				if (!Next() || !PrivSplineStartsWith(myLine, "Key "))
					return Fail("Missing key keyword in spline");
				QR_SplineKeyLine key = PrivParseKey(myLine + 4);
				if (key.myShape > QR_SPLINE_BEZIER2D && keyCount > 1)
					return Fail("Unknown spline type in spline");
				if (key.myShape == QR_SPLINE_LINEAR)
					key.myKey.myP2 = 0.0f;
				else if (key.myKey.myP2 != 0.0f && key.myShape != QR_SPLINE_BEZIER2D)
				{
					QR_SPLINE_ERROR("Spline with non zero continous value for key [%d] channel [%d]", s32(i), s32(aChannel));
					return -1.0f;
				}
				if (key.myTime < 0.0f)
					key.myTime = 0.0f;

				if (aChannel == 0 || freshFlag)
				{
					myRecords[std::size_t(i)].myTime = key.myTime;
					myRecords[std::size_t(i)].myShape = key.myShape;
				}
				else if (keyCount > 1)
				{
					// The index and the limit grow together for each record passed, so the number
					// of keys left to read stays right. With records at 0, 1, 3 and keys at 0, 3,
					// the second key passes the record at 1, and both go up to index 2 of 3.
					Merge(aChannel, key, i, keyCount);
					if (keyCount > MAX_KEYS)
						return Fail("Too many keys in spline");
				}
				if (i > 0 && myRecords[std::size_t(i - 1)].myTime > myRecords[std::size_t(i)].myTime &&
					myRecords[std::size_t(i - 1)].myTime > 0.0f)
					return Fail("Non rising time values in spline");
				// The last key also fills the records after it, so a channel that ends early holds
				// its value. A later channel with a single key is spread over the whole list this
				// way.
				const std::size_t last = i == keyCount - 1 ? myRecords.size() : std::size_t(i) + 1;
				for (std::size_t r = std::size_t(i); r < last; ++r)
					PrivSet(myRecords[r], aChannel, key.myKey);
			}

			if (!Next() || !PrivSplineStartsWith(myLine, "Behaviors "))
				return Fail("Missing Behaviors tag in spline");
			// The keyword and its space take 10 characters, so index 12 is the second of two
			// one-digit numbers; a 2 there asks for repetition.
			const bool repeatFlag = std::strlen(myLine) > 12 && myLine[12] == '2';
			if (!Next() || std::strcmp(myLine, "}") != 0)
				return Fail("Missing } tag in spline");
			return repeatFlag ? 1.0f : 0.0f;
		}
	};
}

// Needs at least one record and changes the records in place, so a caller that wants the original
// times must read them first.
bool NormaliseMotionKeys(u32 aCount, QR_SplineKeyframe* aRecords, QR_SplinePath* aPath, u32 aChannelCount, f32 aLength)
{
	const float last = aRecords[aCount - 1].myTime;
	// Times 0, 1, 4 become 0, 0.25, 1. When the last time is 0 they stay as they are, which avoids
	// a division by zero.
	if (last > 0.0f)
	{
		for (u32 i = 0; i < aCount; ++i)
			aRecords[i].myTime /= last;
		aRecords[aCount - 1].myTime = 1.0f;
	}
	if (aChannelCount == QR_SplinePath::MAX_CHANNELS)
	{
		// Channels 6 to 8 are dropped when each repeats the first record's value and P4 throughout
		// and channel 6 stays within 0.99 to 1.01.
		bool unscaledFlag = true;
		const QR_SplineKeyframe& first = aRecords[0];
		for (u32 i = 1; i < aCount && unscaledFlag; ++i)
		{
			const QR_SplineKeyframe& record = aRecords[i];
			unscaledFlag = record.myValue[6] >= 0.99f && record.myValue[6] <= 1.01f;
			for (u32 c = 6; c < 9; ++c)
				unscaledFlag = unscaledFlag && record.myValue[c] == first.myValue[c] && record.myP4[c] == first.myP4[c];
		}
		if (unscaledFlag)
			aChannelCount = 6;
	}
	// Kept across SetKeys, so the caller's choice holds whatever that call does to it.
	const u8 loop = aPath->myLoop;
	if (!aPath->SetKeys(aRecords, aCount, aChannelCount))
		return false;
	aPath->myLoop = loop;
	aPath->SetLength(aLength);
	return true;
}

f32 LoadMovieLW6Motion(QR_SplinePath* aPath, QF_File& aFile, s32 aChannelCount)
{
	QR_SplineReader reader{aFile, {}, {}};
	// A negative count means that the text states its own count and heads each channel with its
	// number. Otherwise the caller knows the count and the envelopes follow directly.
	const bool headersFlag = aChannelCount < 0;
	s64 channels = aChannelCount;
	if (headersFlag)
	{
		if (!reader.Next() || !PrivSplineStartsWith(reader.myLine, "NumChannels "))
			return reader.Fail("Missing NumChannels keyword in spline");
		channels = std::strtoll(reader.myLine + 12, nullptr, 10);
	}
	// Checked at 64 bits, before the narrowing below could turn a huge count into a valid one.
	if (channels <= 0 || channels > s64(QR_SplinePath::MAX_CHANNELS))
	{
		QR_SPLINE_ERROR("Spline of %lld channels not supported", static_cast<long long>(channels));
		return -1.0f;
	}
	aPath->myLoop = 0;
	for (u32 c = 0; c < u32(channels); ++c)
	{
		const f32 repeat = reader.ReadChannel(c, headersFlag);
		if (repeat < 0.0f)
			return -1.0f;
		// One repeating channel is enough to make the whole path loop.
		if (repeat > 0.0f)
			aPath->myLoop = 1;
	}
	QR_SplineRecords& records = reader.myRecords;
	if (records.size() < 2)
		aPath->myLoop = 0;
	// Read before the times are scaled, since afterwards the last one is 1. A length of 0 is a
	// valid result; only negative ones report failure.
	const f32 length = records.back().myTime;
	if (!NormaliseMotionKeys(u32(records.size()), records.data(), aPath, u32(channels), length))
		return -1.0f;
	return length;
}
