/*
 * Loads the leading part of a replay file into a few members and builds one line of list text from
 * them. Read fills the members and FormatLine only reads them; after a failed load they hold empty
 * strings and zeros, not values of an earlier file.
 */
#include "PL_ReplayHeader.h"

#include "PLCO_BinTagFile.h"
#include "QC_StrConvert.h"
#include "QF_File.h"

#include <cmath>

namespace
{
	// Whole seconds of a length read from a file: a number that is not
	// finite, is negative or passes the 32-bit range counts as 0.
	s32 locHeaderWholeSeconds(f32 aSeconds)
	{
		// The test comes before the cast because converting a float outside the s32 range is
		// undefined. The bound is the largest float below 2^31.
		if (!std::isfinite(aSeconds) || aSeconds < 0.0f || aSeconds >= 2147483520.0f)
			return 0;
		return s32(aSeconds);
	}
}

bool PL_ReplayHeader::Read(const char* aPath)
{
	mySaveName.Clear();
	myReplayName.Clear();
	myFileVersion = 0;
	myTotalTime = 0.0f;
	PLCO_BinTagFile file(aPath);
	if (!file.Load(-1, HEADER_BYTE_LIMIT))
		return false;
	mySaveName = file.ReadWideStringFromStart("SaveName", u"");
	myFileVersion = file.ReadIntFromStart("FileVersion");
	myReplayName = file.ReadWideStringFromStart("ReplayName", u"");
	myTotalTime = file.GetTotalTime();
	return true;
}

void PL_ReplayHeader::FormatLine(const char* aFileName, QC_Str<char16_t>& aLineOut) const
{
	const char* fileName = aFileName ? aFileName : "";
	QC_Str<char16_t> wideFileName;
	QC_Utf8ToWide(wideFileName, fileName);
	QC_Str<char16_t> replayName = myReplayName;
	if (replayName.IsEmpty())
	{
		const char* extension = QF_File::GetExtension(fileName);
		// For "demo01.tvndemo" the extension starts at offset 7, and 7 - 1 drops the dot and
		// leaves "demo01".
		const s32 length = extension && *extension ? s32(extension - fileName) - 1 : -1;
		QC_Utf8ToWide(replayName, fileName, length);
	}
	const s32 seconds = locHeaderWholeSeconds(myTotalTime);
	QC_Str<char16_t> length;
	length.Format(u"(%dm%ds) - [%s]", seconds / 60, seconds % 60, wideFileName.GetText());
	aLineOut.Format(u"%s - %s%s", replayName.GetText(), mySaveName.GetText(), length.GetText());
}
