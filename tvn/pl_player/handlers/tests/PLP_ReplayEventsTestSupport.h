// The player view's replay tests read back what a view recorded: every
// event of the match stream of a saved replay, handed in order to a visitor
// that reads its fields by name, as the replay player reads them.
#pragma once

#include "PLCO_BinTagFile.h"
#include "PLP_DemoStream.h"
#include "PLP_ReplayEventTable.h"
#include "QC_Str.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Visits the match stream's events of the replay file aPath; false when the
// file or a stream cannot be read.
inline bool PLP_VisitMatchEvents(const std::string& aPath, const std::function<void(PLP_DemoStream&)>& aVisit)
{
	PLCO_BinTagFile file(aPath.c_str());
	if (!file.Load())
		return false;
	PLCO_BinTagFile group;
	file.SetCursor(0);
	while (file.GetChunkForTag("StreamType", group))
	{
		if (group.GetRootInt() != PLP_ReplayEventTable::STREAM_MATCH)
			continue;
		PLP_DemoStream stream(PLP_ReplayEventTable::STREAM_MATCH);
		if (!stream.InitForReading(group))
			return false;
		while (stream.NextEvent(1.0e6f))
		{
			aVisit(stream);
			stream.ReleaseEvent();
		}
	}
	return true;
}

// One event read back from a replay stream: its name and its fields' values
// by name (numbers as doubles; vectors as "<name>.x" ...; texts apart).
struct PLP_ReplayedEvent
{
	std::string myName;
	std::map<std::string, f64> myValues;
	std::map<std::string, std::string> myTexts;
	f64 Get(const char* aField) const
	{
		const auto found = myValues.find(aField);
		return found == myValues.end() ? -1.0 : found->second;
	}
	std::string Text(const char* aField) const
	{
		const auto found = myTexts.find(aField);
		return found == myTexts.end() ? std::string() : found->second;
	}
};

// Every match event of the replay file at aPath, with its fields read as
// the replay vocabulary's kinds say.
inline std::vector<PLP_ReplayedEvent> PLP_ReadMatchEvents(const std::string& aPath)
{
	std::vector<PLP_ReplayedEvent> events;
	(void)PLP_VisitMatchEvents(aPath, [&events](PLP_DemoStream& aStream) {
		const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindByHash(aStream.GetCurrentHash());
		if (!event)
			return;
		PLP_ReplayedEvent read;
		read.myName = event->myName;
		for (size_t i = 0; i < event->myFieldNames.size(); ++i)
		{
			const char* name = event->myFieldNames[i].c_str();
			switch (event->myKinds[i])
			{
			case 'f': read.myValues[name] = aStream.ReadFloat(name); break;
			case '3':
			{
				f32 x = 0.0f, y = 0.0f, z = 0.0f;
				aStream.ReadVector3(name, x, y, z);
				read.myValues[std::string(name) + ".x"] = x;
				read.myValues[std::string(name) + ".y"] = y;
				read.myValues[std::string(name) + ".z"] = z;
				break;
			}
			case 'b': read.myValues[name] = aStream.ReadUInt8(name); break;
			case 'w': read.myValues[name] = aStream.ReadUInt16(name); break;
			case 'u': read.myValues[name] = aStream.ReadUInt32(name); break;
			case 'B': read.myValues[name] = aStream.ReadBool(name) ? 1.0 : 0.0; break;
			case 'i': read.myValues[name] = aStream.ReadInt32(name); break;
			case 's':
			{
				QC_Str<char> text;
				aStream.ReadString(name, text);
				read.myTexts[name] = text.GetText() ? text.GetText() : "";
				break;
			}
			default: break;
			}
		}
		events.push_back(read);
	});
	return events;
}
