// A recording stand-in for the bot container (PL_AIPlayerContainer): it
// publishes itself while it lives and writes each call as one line.
#pragma once

#include "PLG_IdleBotContainer.h"

#include <string>
#include <vector>

class RecordingBotContainer : public IdleBotContainer
{
public:
	RecordingBotContainer() { ourInstance = this; }
	~RecordingBotContainer() override { ourInstance = nullptr; }
	void SlotVacating(u32 aSlot) override { myCalls.push_back("vacating " + std::to_string(aSlot)); }
	void SlotFreed(u32 aSlot) override { myCalls.push_back("freed " + std::to_string(aSlot)); }
	void UnitGone(u16 aUnit) override { myCalls.push_back("unit " + std::to_string(aUnit)); }
	void UnitChangedOwner(u16 aUnit) override { myCalls.push_back("owner " + std::to_string(aUnit)); }
	void ConnectBotIfApplicable(u32 aSlot, s32 aType) override
	{
		myCalls.push_back("connect " + std::to_string(aSlot) + " " + std::to_string(aType));
	}
	std::vector<std::string> myCalls;
};
