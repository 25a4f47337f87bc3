// libFuzzer target: any bytes as what a save game holds of the game events
// screen and the message box: the four memory members of the screen
// ("myNumScriptEvents", "myScriptEvents", "myNumPOLs", "myPOLs", in that
// order, cut or padded with zeros) made safe as a load makes them, then the
// rest as the message box's saved message, one "name=value" parameter a
// line (a line starting with "~" a wide text parameter). Every count must
// stay within its list, every text end inside its field, no function name
// survive that the script events do not name, and no loaded file leave the
// data root. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_PersistentDynamicMember.h"
#include "PLP_MessageBoxHandler.h"
#include "TVNP_GameEventsHandler.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
	template <typename C, size_t N>
	bool locEnded(const C (&aField)[N])
	{
		for (size_t i = 0; i < N; ++i)
			if (aField[i] == 0)
				return true;
		return false;
	}
	bool locKnown(const char* aName, bool /*aClientFlag*/)
	{
		return std::strcmp(aName, "OnKnownClick") == 0;
	}
	bool locRecordSafe(const TVNP_GameEventsHandler::ScriptEvent& aRecord)
	{
		const bool functionsFlag = (!aRecord.myClientFunction[0] || locKnown(aRecord.myClientFunction, true)) &&
								   (!aRecord.myServerFunction[0] || locKnown(aRecord.myServerFunction, false));
		return functionsFlag && locEnded(aRecord.myClientFunction) && locEnded(aRecord.myServerFunction) && locEnded(aRecord.myText) &&
			   locEnded(aRecord.myIcon) && locEnded(aRecord.mySound) && locEnded(aRecord.myWidgetToFlash) && locEnded(aRecord.myButtonText) &&
			   aRecord.myState <= TVNP_GameEventsHandler::STATE_FADING;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	u32 numEvents = 0;
	TVNP_GameEventsHandler::ScriptEvent events[TVNP_GameEventsHandler::MAX_SCRIPT_EVENTS];
	u32 numPOLs = 0;
	TVNP_GameEventsHandler::ScriptEvent pols[TVNP_GameEventsHandler::MAX_POLS];
	std::memset(events, 0, sizeof(events));
	std::memset(pols, 0, sizeof(pols));
	size_t offset = 0;
	auto take = [&](void* aField, size_t aBytes) {
		const size_t n = offset < aSize ? std::min(aBytes, aSize - offset) : 0;
		if (n)
			std::memcpy(aField, aData + offset, n);
		offset += aBytes;
	};
	take(&numEvents, sizeof(numEvents));
	take(events, sizeof(events));
	take(&numPOLs, sizeof(numPOLs));
	take(pols, sizeof(pols));
	TVNP_GameEventsHandler::SanitizeRecords(events, numEvents, pols, numPOLs, &locKnown);
	if (numEvents > TVNP_GameEventsHandler::MAX_SCRIPT_EVENTS || numPOLs > TVNP_GameEventsHandler::MAX_POLS)
		__builtin_trap();
	for (const TVNP_GameEventsHandler::ScriptEvent& record : events)
		if (!locRecordSafe(record))
			__builtin_trap();
	for (const TVNP_GameEventsHandler::ScriptEvent& record : pols)
		if (!locRecordSafe(record))
			__builtin_trap();

	// The message box's saved message.
	PLCO_PersistentDynamicMember record("PLP_MessageBoxHandler::Message", 0);
	const std::string text = offset < aSize ? std::string(reinterpret_cast<const char*>(aData + offset), aSize - offset) : std::string();
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(start, end - start);
		const size_t equals = line.find('=');
		if (equals != std::string::npos && !line.empty() && line[0] == '~')
		{
			std::u16string wide;
			for (size_t i = equals + 1; i < line.size(); ++i)
				wide.push_back(char16_t(u8(line[i])));
			record.AddLocStringParameter(line.substr(1, equals - 1).c_str(), wide.c_str());
		}
		else if (equals != std::string::npos)
		{
			record.AddStringParameter(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
		}
		start = end + 1;
	}
	PLP_MessageBoxHandler::MessageQueue queue;
	if (!queue.CreateDynamicMember(record) || queue.myWaiting.size() != 1)
		__builtin_trap();
	const PLP_MessageBoxHandler::Message& message = *queue.myWaiting.front();
	if (!PLP_MessageBoxHandler::IsInsideDataRoot(message.myAudioFile) || !PLP_MessageBoxHandler::IsInsideDataRoot(message.myPortraitFileName) ||
		message.myType > PLP_MessageBoxHandler::TYPE_BUTTON)
		__builtin_trap();
	return 0;
}
