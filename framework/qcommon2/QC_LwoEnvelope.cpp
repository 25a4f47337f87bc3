// Envelopes of a LightWave object: the ENVL chunk with its keys, spans and
// plug-in channels.
#include "QC_LwoParts.h"

#include <cstdlib>

using namespace QC_LwoParts;

// Keys hold no blocks and are freed directly, while channels go through FreePlugin. The pointer is
// dereferenced at once, so it must not be null.
void QC_LwoParts::FreeEnvelope(QC_LwoEnvelope* anEnvelope)
{
	FreeList(anEnvelope->myKeys, [](QC_LwoKey* aKey) { std::free(aKey); });
	FreeList(anEnvelope->myChannels, FreePlugin);
	std::free(anEnvelope->myName);
	std::free(anEnvelope);
}

bool QC_LwoParts::ReadEnvelope(Reader& aReader, QC_LwoObject* anObject, s32 anEnd)
{
	QC_LwoEnvelope* envelope = New<QC_LwoEnvelope>();
	if (!envelope)
		return false;
	// The envelope joins the object before its contents are read. On a failure it is not freed
	// here but stays in the object's list, partly filled.
	QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myEnvelopes), envelope);
	++anObject->myEnvelopeCount;
	envelope->myIndex = s32(QC_LwoReadValueVX(aReader));
	// The key read most recently in file order, which need not be the last in the list, since keys
	// are inserted by time. A SPAN describes this key.
	QC_LwoKey* lastKey = nullptr;
	return ReadSubChunks(aReader, anEnd, [&](u32 anId, u32 aLength) {
		s32 end = aReader.myByteCount + s32(aLength);
		switch (anId)
		{
		case QC_LwoID('T', 'Y', 'P', 'E'):
			envelope->myType = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('P', 'R', 'E', ' '):
			envelope->myBehavior[0] = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('P', 'O', 'S', 'T'):
			envelope->myBehavior[1] = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('K', 'E', 'Y', ' '):
		{
			QC_LwoKey* key = New<QC_LwoKey>();
			if (!key)
				return false;
			key->myTime = QC_LwoReadValueF4(aReader);
			key->myValue = QC_LwoReadValueF4(aReader);
			f32 time = key->myTime;
			// True for keys later than the new one. The test is strict, so an equal time does not
			// count as later.
			Insert(&envelope->myKeys, key, [&](QC_LwoKey* anOther) { return time < anOther->myTime; });
			++envelope->myKeyCount;
			lastKey = key;
			break;
		}
		case QC_LwoID('S', 'P', 'A', 'N'):
		{
			u32 shape = QC_LwoReadValueID4(aReader);
			f32 values[4] = {};
			s32 count = 0;
			// Reads only whole values that lie inside the sub-chunk. A SPAN of 16 bytes has 12
			// left after its shape, which gives three values; the fourth stays 0.
			while (count < 4 && BytesLeft(aReader, end) >= 4)
				values[count++] = QC_LwoReadValueF4(aReader);
			// A SPAN ahead of the first key has nothing to describe and is dropped.
			if (!lastKey)
				break;
			lastKey->myShape = shape;
			if (shape == QC_LwoID('T', 'C', 'B', ' '))
			{
				lastKey->myTension = values[0];
				lastKey->myContinuity = values[1];
				lastKey->myBias = values[2];
			}
			else if (shape == QC_LwoID('B', 'E', 'Z', 'I') || shape == QC_LwoID('B', 'E', 'Z', '2') ||
				shape == QC_LwoID('H', 'E', 'R', 'M'))
			{
				for (s32 i = 0; i < count; ++i)
					lastKey->myParameters[i] = values[i];
			}
			break;
		}
		case QC_LwoID('C', 'H', 'A', 'N'):
		{
			QC_LwoPlugin* channel = New<QC_LwoPlugin>();
			if (!channel)
				return false;
			QC_LwoListAppend(reinterpret_cast<void**>(&envelope->myChannels), channel);
			++envelope->myChannelCount;
			channel->myName = QC_LwoReadValueS0(aReader);
			channel->myFlags = QC_LwoReadValueU2(aReader);
			channel->myDataSize = BytesLeft(aReader, end);
			channel->myData = QC_LwoReadValueBytes(aReader, channel->myDataSize);
			break;
		}
		case QC_LwoID('N', 'A', 'M', 'E'):
			// A repeated NAME replaces the earlier one, which would otherwise leak.
			std::free(envelope->myName);
			envelope->myName = QC_LwoReadValueS0(aReader);
			break;
		default:
			break;
		}
		return true;
	});
}
