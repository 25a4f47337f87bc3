// A recording stand-in for the bot container (PL_AIPlayerContainer): it
// publishes itself while it lives and writes each call as one line.
#pragma once

#include "PL_AIPlayerContainer.h"

#include <string>
#include <vector>

class RecordingBotContainer : public PL_AIPlayerContainer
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
	void DetachFromMatch() override {}
	s32 KickBotForJoiningPlayer(s32, bool) override { return -1; }
	s32 ConnectBotIfApplicable(s32, bool) override { return -1; }
	bool IsNearTeamDrop(s32, f32, f32) const override { return false; }
	void RefreshTeamZoneValues(s32) override {}
	bool FindPositionReport(s32, s32, f32&, f32&, s32&) const override { return false; }
	bool HasZoneStatusPost(s32, s32) const override { return false; }
	std::vector<std::string> myCalls;
};
