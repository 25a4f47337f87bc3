// PLP_EventLighting: the keyboard and case lights of a multiplayer match.
// Match events blink the lights between two colours for a few seconds; a
// higher effect interrupts a lower one, a lower or equal one is dropped
// while another runs. While nothing else blinks, credits left to spend
// blink black and white. At the end of an effect the lights go black.
//
// The lights are reached through QC_DellLightFX, which sends only changes
// of colour, so the device hears at most two colours per blink cycle. The
// state machine is enabled by Start only in a multiplayer match with the
// lighting device loaded; disabled, no request changes anything and no
// colour is sent. Times are the frame clock's (QI_Time). Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_EventLighting
{
public:
	enum : s32
	{
		EFFECT_CREDITS_LEFT = 0,
		EFFECT_COMMAND_POINT_LOST = 1,
		EFFECT_COMMAND_POINT_TAKEN = 2,
		EFFECT_REQUEST = 3,
		EFFECT_NEW_MESSAGE = 5,
		EFFECT_ENEMY_DOMINATES = 6,
		EFFECT_TEAM_DOMINATES = 7,
		EFFECT_OWN_TACTICAL_AID = 8,
		EFFECT_ENEMY_TACTICAL_AID = 9,
		// No effect runs.
		EFFECT_NONE = 10,
	};
	// The credits that keep the reminder blinking.
	static constexpr s32 ourCreditsReminder = 1200;

	PLP_EventLighting() { Reset(); }

	// Disabled, no effect, colours, speed, phase and end time 0.
	void Reset();
	// Enabled when the device is loaded and the match is a multiplayer one;
	// then the lights are set black.
	void Start(bool aMultiplayerFlag);
	// Starts effect anEffect (0 to 9, not 4) by the rules above; other
	// numbers change nothing.
	void StartEffect(s32 anEffect);
	// Each frame: the reminder for aSpendableCredits (the player's credits
	// less those the reinforcement order holds back), then the blink.
	void Update(s32 aSpendableCredits);
	// The lights black, when enabled.
	void TurnOff();

	bool IsEnabled() const { return myEnabledFlag; }
	s32 GetCurrentEffect() const { return myCurrentEffect; }
	f32 GetEndTime() const { return myEndTime; }
	f32 GetPhase() const { return myPhase; }

private:
	bool myEnabledFlag;
	s32 myCurrentEffect;
	u32 myFirstColor;
	u32 mySecondColor;
	f32 mySpeed;
	f32 myPhase;
	f32 myEndTime;
};
