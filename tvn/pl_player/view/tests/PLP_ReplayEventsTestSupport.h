// The player view's replay tests read back what a view recorded: every
// event of the match stream of a saved replay, handed in order to a visitor
// that reads its fields by name, as the replay player reads them.
#pragma once

#include "PLCO_BinTagFile.h"
#include "PLP_DemoStream.h"
#include "PLP_ReplayEventTable.h"

#include <functional>
#include <string>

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
