// A stand-in for the bot container (PL_AIPlayerContainer) that does nothing
// and knows nothing: no bot to connect or kick, no drops, zone values,
// position reports or status posts. Test doubles derive from it and answer
// only what their test asks.
#pragma once

#include "PL_AIPlayerContainer.h"

class IdleBotContainer : public PL_AIPlayerContainer
{
public:
	void SlotVacating(u32) override {}
	void SlotFreed(u32) override {}
	void UnitGone(u16) override {}
	void UnitChangedOwner(u16) override {}
	void ConnectBotIfApplicable(u32, s32) override {}
	void DetachFromMatch() override {}
	s32 KickBotForJoiningPlayer(s32, bool) override { return -1; }
	s32 ConnectBotIfApplicable(s32, bool) override { return -1; }
	bool IsNearTeamDrop(s32, f32, f32) const override { return false; }
	void RefreshTeamZoneValues(s32) override {}
	bool FindPositionReport(s32, s32, f32&, f32&, s32&) const override { return false; }
	bool HasZoneStatusPost(s32, s32) const override { return false; }
};
