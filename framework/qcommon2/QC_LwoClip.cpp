/*
 * Builds clip records from CLIP chunks and releases them again. QC_LwoReadClip starts from the
 * defaults of QC_LwoNewClip, reads the index and passes each sub-chunk to a lambda: the first goes
 * to PrivReadSource, later ones set timing and colour adjustments or append filters. The reader's
 * running byte count is the shared measure of position, and the ends of the chunk and of each
 * sub-chunk are derived from it. The record is filled in place, so a failed read hands the partial
 * record to QC_LwoFreeClip and returns null.
 */
#include "QC_LwoClip.h"

#include "QC_LwoParts.h"

#include <cstdlib>

using namespace QC_LwoParts;

namespace
{
	void PrivReadClipValue(Reader& aReader, QC_LwoClipEnveloped& aValue)
	{
		aValue.myValue = QC_LwoReadValueF4(aReader);
		aValue.myEnvelope = s32(QC_LwoReadValueVX(aReader));
	}

	// The first sub-chunk: the clip's source, by type.
	bool PrivReadSource(Reader& aReader, QC_LwoClip* aClip, u32 anId, s32 anEnd)
	{
		switch (anId)
		{
		case QC_LwoID('S', 'T', 'I', 'L'):
			aClip->myName = QC_LwoReadValueS0(aReader);
			break;
		case QC_LwoID('I', 'S', 'E', 'Q'):
			aClip->myDigits = QC_LwoReadValueU1(aReader);
			aClip->myFlags = QC_LwoReadValueU1(aReader);
			aClip->myOffset = QC_LwoReadValueI2(aReader);
			aClip->myStart = QC_LwoReadValueI2(aReader);
			aClip->myEnd = QC_LwoReadValueI2(aReader);
			aClip->myPrefix = QC_LwoReadValueS0(aReader);
			aClip->mySuffix = QC_LwoReadValueS0(aReader);
			break;
		case QC_LwoID('A', 'N', 'I', 'M'):
			aClip->myName = QC_LwoReadValueS0(aReader);
			aClip->myServer = QC_LwoReadValueS0(aReader);
			// Both names must be read first: the data is whatever is left between them and anEnd.
			aClip->myDataSize = BytesLeft(aReader, anEnd);
			aClip->myData = QC_LwoReadValueBytes(aReader, aClip->myDataSize);
			break;
		case QC_LwoID('X', 'R', 'E', 'F'):
			aClip->myXrefIndex = s32(QC_LwoReadValueU4(aReader));
			aClip->myName = QC_LwoReadValueS0(aReader);
			break;
		case QC_LwoID('S', 'T', 'C', 'C'):
			aClip->myLow = QC_LwoReadValueI2(aReader);
			aClip->myHigh = QC_LwoReadValueI2(aReader);
			aClip->myName = QC_LwoReadValueS0(aReader);
			break;
		default:
			return true;
		}
		// Reached only for the five ids above. An unknown source returns earlier, so its type
		// stays 0 and none of its bytes are consumed here.
		aClip->myType = anId;
		return true;
	}

	bool PrivReadFilter(Reader& aReader, QC_LwoPlugin*& aList, s32& aCount, s32 anEnd)
	{
		QC_LwoPlugin* filter = New<QC_LwoPlugin>();
		if (!filter)
			return false;
		// Linked before its fields are read, so a filter cut short by a failure is still reachable
		// from the clip and is freed with it.
		QC_LwoListAppend(reinterpret_cast<void**>(&aList), filter);
		++aCount;
		filter->myName = QC_LwoReadValueS0(aReader);
		filter->myFlags = QC_LwoReadValueU2(aReader);
		filter->myDataSize = BytesLeft(aReader, anEnd);
		filter->myData = QC_LwoReadValueBytes(aReader, filter->myDataSize);
		return true;
	}
}

QC_LwoClip* QC_LwoNewClip()
{
	QC_LwoClip* clip = New<QC_LwoClip>();
	if (!clip)
		return nullptr;
	// These four need a neutral value of 1; hue is left at the zero it was allocated with.
	clip->myContrast.myValue = 1.0f;
	clip->myBrightness.myValue = 1.0f;
	clip->mySaturation.myValue = 1.0f;
	clip->myGamma.myValue = 1.0f;
	return clip;
}

QC_LwoClip* QC_LwoReadClip(Reader& aReader, u32 aLength)
{
	QC_LwoClip* clip = QC_LwoNewClip();
	if (!clip)
		return nullptr;
	// Taken before the index is read, because aLength includes those four bytes. With a count of 0
	// and a length of 40, the end is 40 and the sub-chunks start at 4.
	const s32 end = aReader.myByteCount + s32(aLength);
	clip->myIndex = s32(QC_LwoReadValueU4(aReader));
	bool firstFlag = true;
	const bool readFlag = ReadSubChunks(aReader, end, [&](u32 anId, u32 aSubLength) {
		const s32 subEnd = aReader.myByteCount + s32(aSubLength);
		// Position decides, not the id: a TIME in first place would be treated as an unknown
		// source and its times would not be read.
		if (firstFlag)
		{
			firstFlag = false;
			return PrivReadSource(aReader, clip, anId, subEnd);
		}
		switch (anId)
		{
		case QC_LwoID('T', 'I', 'M', 'E'):
			clip->myStartTime = QC_LwoReadValueF4(aReader);
			clip->myDuration = QC_LwoReadValueF4(aReader);
			clip->myFrameRate = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('C', 'O', 'N', 'T'):
			PrivReadClipValue(aReader, clip->myContrast);
			break;
		case QC_LwoID('B', 'R', 'I', 'T'):
			PrivReadClipValue(aReader, clip->myBrightness);
			break;
		case QC_LwoID('S', 'A', 'T', 'R'):
			PrivReadClipValue(aReader, clip->mySaturation);
			break;
		case QC_LwoID('H', 'U', 'E', ' '):
			PrivReadClipValue(aReader, clip->myHue);
			break;
		case QC_LwoID('G', 'A', 'M', 'M'):
			PrivReadClipValue(aReader, clip->myGamma);
			break;
		case QC_LwoID('N', 'E', 'G', 'A'):
			clip->myNegative = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('I', 'F', 'L', 'T'):
			return PrivReadFilter(aReader, clip->myImageFilters, clip->myImageFilterCount, subEnd);
		case QC_LwoID('P', 'F', 'L', 'T'):
			return PrivReadFilter(aReader, clip->myPixelFilters, clip->myPixelFilterCount, subEnd);
		default:
			break;
		}
		return true;
	});
	if (!readFlag)
	{
		QC_LwoFreeClip(clip);
		return nullptr;
	}
	return clip;
}

void QC_LwoFreeClip(QC_LwoClip* aClip)
{
	if (!aClip)
		return;
	std::free(aClip->myName);
	std::free(aClip->myPrefix);
	std::free(aClip->mySuffix);
	std::free(aClip->myServer);
	std::free(aClip->myData);
	// Each filter owns blocks of its own, so the lists are released before the clip that holds
	// their heads.
	FreeList(aClip->myImageFilters, FreePlugin);
	FreeList(aClip->myPixelFilters, FreePlugin);
	std::free(aClip);
}
