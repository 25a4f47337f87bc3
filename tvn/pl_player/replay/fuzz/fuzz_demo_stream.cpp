// libFuzzer target: any bytes as the logical stream of a replay file (the
// inflated pages of a bin-tag file). Every stream group is opened as the
// replay player opens it, every due event is read with the readers its
// name's fields call for (unit frames into a room of 99 entries, the
// line-of-sight set, audio), and the look-ahead is asked for the camera
// events. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_BinTagFile.h"
#include "PLCO_BitArray.h"
#include "PLP_DemoStream.h"
#include "PLP_ReplayEventTable.h"
#include "QC_Str.h"
#include "QI_Time.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
	void locReadFields(PLP_DemoStream& aStream, const PLP_ReplayEventTable::Event& anEvent)
	{
		char name[64];
		for (u32 index = 0; anEvent.myKinds[index]; ++index)
		{
			PLP_ReplayEventTable::GetFieldName(anEvent, index, name, sizeof(name));
			f32 x = 0, y = 0, z = 0;
			QC_Str<char> text;
			QC_Str<char16_t> wide;
			u8 raw[64];
			switch (anEvent.myKinds[index])
			{
			case 'i': case 'c': case 'h': case 'I': (void)aStream.ReadInt32(name); break;
			case 'u': case 'b': case 'w': case 'F': (void)aStream.ReadUInt32(name); break;
			case 'f': (void)aStream.ReadFloat(name); break;
			case 'B': (void)aStream.ReadBool(name); break;
			case 's': aStream.ReadString(name, text); break;
			case 'W': aStream.ReadWideString(name, wide); break;
			case '3': aStream.ReadVector3(name, x, y, z); break;
			case '2': aStream.ReadVector2(name, x, y); break;
			case 'r': case 't': (void)aStream.ReadRaw(name, raw, sizeof(raw)); break;
			case 'L':
			{
				PLCO_BitArray set;
				(void)aStream.ReadLOSSet(set);
				break;
			}
			case 'U':
			{
				PLP_UnitFrame frame;
				PLP_UnitFrameShooter shooters[PLP_UnitFrame::MAX_SHOOTERS];
				(void)aStream.ReadUnitFrame(frame, shooters, PLP_UnitFrame::MAX_SHOOTERS);
				break;
			}
			case 'A':
			{
				std::vector<u8> audio;
				(void)aStream.ReadAudio(audio);
				break;
			}
			default:
				break;
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < PLCO_BinTagFile::HEADER_SIZE || aSize > (1u << 20))
		return 0;
	PLCO_BinTagFile file;
	if (!file.GetDataBook().Write(0, aData, u32(aSize)))
		return 0;
	QI_Time::ourCurrentTime.store(0.0f);
	PLCO_BinTagFile group;
	PLCO_BinTagFile scratch;
	for (u32 streams = 0; streams < 8 && file.GetChunkForTag("StreamType", group); ++streams)
	{
		PLP_DemoStream stream(group.GetRootInt());
		(void)stream.InitForReading(group);
		for (u32 events = 0; events < 4096 && stream.NextEvent(1.0e9f); ++events)
		{
			if (const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindByHash(stream.GetCurrentHash()))
				locReadFields(stream, *event);
			(void)stream.HasUpcomingEvent("CameraPosition", 1.0f, scratch);
			stream.ReleaseEvent();
		}
	}
	return 0;
}
