// A server script host for the game's tests: every event call is written as
// one line (the event name, then its arguments: "OnPlayerLeave 3 1") and
// answered with a chosen status.
#pragma once

#include "TVNG_Python.h"

#include <cstdarg>
#include <string>
#include <vector>

class RecordingScriptHost : public TVNG_Python
{
public:
	s32 CallScriptedEvent(const char* anEventName) override
	{
		myEvents.push_back(anEventName);
		return myStatus;
	}
	s32 CallScriptedEvent(const char* anEventName, s32 /*anArgument*/) override { return CallScriptedEvent(anEventName); }
	s32 CallScriptedEventArgs(const char* anEventName, const char* aFormat, ...) override
	{
		std::string line = anEventName;
		va_list arguments;
		va_start(arguments, aFormat);
		for (const char* f = aFormat; f && *f; ++f)
			line += " " + (*f == 's' ? std::string(va_arg(arguments, const char*)) : std::to_string(va_arg(arguments, s32)));
		va_end(arguments);
		myEvents.push_back(line);
		return myStatus;
	}
	// "OnSpecialAbilityFired <ability id> <unit id>".
	s32 CallAbilityEvent(const char* anEventName, u16 aUnitId, u32 anAbilityId) override
	{
		myEvents.push_back(std::string(anEventName) + " " + std::to_string(anAbilityId) + " " + std::to_string(aUnitId));
		return myStatus;
	}
	bool IsLoadedFromSave() const override { return false; }
	void AutogenGameStarted() override { myEvents.push_back("GameStarted"); }

	std::vector<std::string> myEvents;
	s32 myStatus = CALL_RAN;
};
