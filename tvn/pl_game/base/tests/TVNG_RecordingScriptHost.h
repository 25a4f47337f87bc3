// A server script host for the game's tests: every event call is written as
// one line (the event name, then its arguments: "OnPlayerLeave 3 1") and
// answered with a chosen status.
#pragma once

#include "PLCO_IPlayer.h"
#include "PLCO_SupportThing.h"
#include "PLG_Player.h"
#include "TVNG_Python.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Calls are kept in myEvents in the order they arrive, and the line is stored before the status is
// returned, so a test can check both what was fired and in which order. Nothing here empties the
// list.
class RecordingScriptHost : public TVNG_Python
{
public:
	s32 CallScriptedEvent(const char* anEventName) override
	{
		myEvents.push_back(anEventName);
		return myStatus;
	}
	s32 CallScriptedEvent(const char* anEventName, s32 /*anArgument*/) override { return CallScriptedEvent(anEventName); }
	// Each character of the format stands for one argument: 's' reads a C string, any other
	// character an s32. "ii" with 3 and 1 gives "OnPlayerLeave 3 1"; a null or empty format gives
	// the bare name. The arguments must match the format in number and type, since va_arg cannot
	// check them.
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
		// The ability id goes first although the unit id is the first parameter: unit 7 firing
		// ability 300 ends in "300 7".
		myEvents.push_back(std::string(anEventName) + " " + std::to_string(anAbilityId) + " " + std::to_string(aUnitId));
		return myStatus;
	}
	// "OnTAUsed support:<name hash> vector:(x,y,z) player:<slot>", units as
	// "unit:<id>", buildings as "building:<id>", integers as they are.
	s32 CallObjectEvent(const char* anEventName, const TVNG_ScriptArgument* someArguments, s32 aCount) override
	{
		std::string line = anEventName;
		for (s32 i = 0; i < aCount; ++i)
		{
			const TVNG_ScriptArgument& argument = someArguments[i];
			switch (argument.myKind)
			{
			case TVNG_ScriptArgument::INTEGER: line += " " + std::to_string(argument.myValue); break;
			case TVNG_ScriptArgument::UNIT: line += " unit:" + std::to_string(argument.myValue); break;
			case TVNG_ScriptArgument::BUILDING: line += " building:" + std::to_string(argument.myValue); break;
			case TVNG_ScriptArgument::SUPPORT_WEAPON:
				line += " support:" + (argument.myWeapon ? std::to_string(argument.myWeapon->GetNameHash()) : std::string("none"));
				break;
			case TVNG_ScriptArgument::PLAYER:
				// Both the player and the player object inside it may be null; either one is
				// written as "none".
				line += " player:" + (argument.myPlayer && argument.myPlayer->myPlayer ? std::to_string(argument.myPlayer->myPlayer->GetPlayerIndex()) : std::string("none"));
				break;
			case TVNG_ScriptArgument::VECTOR:
			{
				// %g drops trailing zeros, so (1.5, 0, 20) becomes "vector:(1.5,0,20)". Three such
				// numbers fit well within the buffer.
				char text[96];
				std::snprintf(text, sizeof(text), " vector:(%g,%g,%g)", argument.myVector.x, argument.myVector.y, argument.myVector.z);
				line += text;
				break;
			}
			}
		}
		myEvents.push_back(line);
		return myStatus;
	}
	bool IsLoadedFromSave() const override { return false; }
	void AutogenGameStarted() override { myEvents.push_back("GameStarted"); }
	void Update(f32 /*aGameTime*/) override {}

	std::vector<std::string> myEvents;
	// Set this before the call to make the event calls answer something else; AutogenGameStarted
	// returns nothing and ignores it.
	s32 myStatus = CALL_RAN;
};
