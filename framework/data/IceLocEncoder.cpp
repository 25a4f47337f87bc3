/*
 * Collects key and text records in call order and writes them out as one UTF-8 file. AddLocString
 * only appends, so a record's place in the list is both the index handed back and its line in the
 * file; reordering or dropping records would break that link. Save checks the keys before it opens
 * anything, then makes one pass over the list and ends by closing the file or discarding it.
 */
#include "IceLocEncoder.h"

#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QF_File.h"

#include <cstring>

namespace
{
	// Controller button tags and the characters that stand for them, replaced
	// in this order.
	struct ButtonTag
	{
		const char16_t* myTag;
		char16_t myCharacter;
	};
	// Each tag includes its closing brackets, so "[[LS]]" cannot match the front of "[[LSB]]" and
	// short tags may stand before longer ones.
	const ButtonTag BUTTON_TAGS[] = {
		{u"[[A]]", 0xE100}, {u"[[B]]", 0xE101}, {u"[[X]]", 0xE102}, {u"[[Y]]", 0xE103},
		{u"[[LT]]", 0xE104}, {u"[[RT]]", 0xE105}, {u"[[LB]]", 0xE106}, {u"[[RB]]", 0xE107},
		{u"[[LS]]", 0xE108}, {u"[[RS]]", 0xE109}, {u"[[BACK]]", 0xE10A}, {u"[[START]]", 0xE10B},
		{u"[[DPU]]", 0xE10C}, {u"[[DPR]]", 0xE10D}, {u"[[DPD]]", 0xE10E}, {u"[[DPL]]", 0xE10F},
		{u"[[LSB]]", 0xE110}, {u"[[RSB]]", 0xE111}, {u"[[DP]]", 0xE112}, {u"[[HTM]]", 0xE113},
		{u"[[OM]]", 0xE114}, {u"[[SOM]]", 0xE115}, {u"[[FB]]", 0xE116},
	};

	void ReportSaveError(const char* aText)
	{
		QC_ERROR("Error in saving locstrings: %s", aText);
	}
}

IceLocEncoder::~IceLocEncoder()
{
	// The list holds bare pointers, so the records are deleted here before their nodes go.
	for (QC_ListNode<KeyValue*>* node = myKeyValues.GetHead(); node; node = node->myNext)
		delete node->myItem;
	myKeyValues.RemoveAll();
}

s32 IceLocEncoder::AddLocString(const char* aPrefix, const char* aName, const char* aValue)
{
	KeyValue* record = new KeyValue();
	if (aPrefix && aPrefix[0])
	{
		record->myKey = aPrefix;
		record->myKey += ".";
	}
	record->myKey += aName;
	record->myValue = aValue;
	// Counted before the append: the first text gets 0, the third gets 2.
	s32 index = myKeyValues.Count();
	myKeyValues.AddLast(record);
	return index;
}

bool IceLocEncoder::ValidateKeyValues() const
{
	for (QC_ListNode<KeyValue*>* node = myKeyValues.GetHead(); node; node = node->myNext)
	{
		const char* key = node->myItem->myKey.GetText();
		// The terminator is not counted, so a key of exactly 255 characters passes.
		if (std::strlen(key) > MAX_KEY_LENGTH)
		{
			QC_ERROR("IceLocEncoder::ValidateKeyValues(): key '%s' was longer than 255 characters", key);
			return false;
		}
		for (const char* c = key; *c; ++c)
		{
			// Where char is signed, the byte 0xE9 would compare as -23 and pass; the cast makes it
			// 233.
			if (u8(*c) >= 128)
			{
				QC_ERROR("IceLocEncoder::ValidateKeyValues(): key '%s' contained invalid characters (> 127 ASCII)", key);
				return false;
			}
		}
	}
	return true;
}

bool IceLocEncoder::Save(const char* aIceFileName) const
{
	if (!ValidateKeyValues())
		return false;
	const char* dot = aIceFileName ? std::strrchr(aIceFileName, '.') : nullptr;
	if (!dot || dot == aIceFileName)
	{
		QC_ERROR("IceLocEncoder::Save(): '%s' has no file extension", aIceFileName ? aIceFileName : "");
		return false;
	}
	QC_Str<char> locName;
	// Keeps what stands before the last dot: "data/ui.ice" gives "data/ui", then "data/ui.loc".
	locName.AppendCount(s32(dot - aIceFileName), aIceFileName);
	locName += ".loc";

	// The whole file is built in the file's memory buffer first and reaches
	// the disk only on Close, so nothing is written when a text fails.
	QF_File file;
	if (!file.Open(locName.GetText(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
		return false;
	bool writtenFlag = file.Write("\xEF\xBB\xBF", 3);
	for (QC_ListNode<KeyValue*>* node = myKeyValues.GetHead(); writtenFlag && node; node = node->myNext)
	{
		const KeyValue& record = *node->myItem;
		writtenFlag = file.Write(record.myKey.GetText(), record.myKey.GetLength()) && file.Write("\t", 1);
		// A text written empty would make the whole table unreadable.
		if (record.myValue.IsEmpty())
		{
			// Nine bytes: seven for the mark, two for CR LF.
			writtenFlag = writtenFlag && file.Write("<empty>\r\n", 9);
			continue;
		}

		QC_Str<char16_t> wide;
		// Widened before the tags are replaced, because the button characters have no place in a
		// Windows-1252 text.
		QC_AnsiToWide(wide, record.myValue.GetText());
		for (const ButtonTag& tag : BUTTON_TAGS)
		{
			const char16_t character[2] = {tag.myCharacter, 0};
			wide.Replace(tag.myTag, character);
		}
		// Measured on the narrow text, tags included: "[[A]]" gives room for 10 bytes, while its
		// button character takes 3. A character such as the euro sign grows from one byte to
		// three, so shorter ones must balance it or the save fails.
		u32 room = record.myValue.GetLength() * 2;
		u32 needed = QC_WideToUtf8(nullptr, 0, wide.GetText());
		if (needed > room)
		{
			ReportSaveError("Failed to convert string to utf8!");
			file.Discard();
			return false;
		}
		QC_Str<char> utf8;
		QC_WideToUtf8(utf8, wide.GetText());
		writtenFlag = writtenFlag && file.Write(utf8.GetText(), utf8.GetLength()) && file.Write("\r\n", 2);
	}
	if (!writtenFlag)
	{
		QC_ERROR("IceLocEncoder::Save(): failed to write '%s'", locName.GetText());
		file.Discard();
		return false;
	}
	return file.Close();
}
