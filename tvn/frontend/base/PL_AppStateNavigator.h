// PL_AppStateNavigator: the one pending application event. Screens, play
// modes and app states never switch the application's state themselves:
// they leave an event here (usually as the result of the current state's
// update), and PL_App::HandleEvent executes it twice a frame.
//
// Threads: the main thread sets and executes events; the application thread
// reads the pending one (atomic).
#pragma once

#include "PLCO_Campaign.h"
#include "QC_Types.h"

#include <atomic>
#include <string>

enum PL_AppEvent : s32
{
	EVENT_OK = 0,
	EVENT_CUTSCENE_FINISHED = 1,
	EVENT_EXIT_APP = 2,
	EVENT_EXIT_APP_CONFIRMED = 3,
	EVENT_SET_CUTSCENE_STATE = 4,
	EVENT_SET_CAMPAIGN_STATE = 5,
	EVENT_SET_PLAY_STATE = 6,
	EVENT_RESTART_PLAY_STATE = 7,
	EVENT_RESTART_AND_LOAD_PLAY_STATE = 8,
	EVENT_GAME_EXIT = 9,
	EVENT_SET_REPLAY_STATE = 10,
	EVENT_SHOW_CREDITS = 11,
	EVENT_END_CREDITS = 12,
	EVENT_SET_ACTIVE_MOD = 13,
	EVENT_PLAY_STATE_LOADING_INTERNAL = 14,
	EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL = 15,
	EVENT_REPLAY_STATE_LOADING_INTERNAL = 16,
	EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL = 17,
};

class PL_AppStateNavigator
{
public:
	// Stores the event; a change logs "Event was <old>, set to <new>".
	void SetEvent(s32 anEvent);
	s32 GetEvent() const { return myEvent.load(std::memory_order_relaxed); }
	// The event's name ("EVENT_OK", ...); null for a value without one.
	static const char* GetEventName(s32 anEvent);

	// A file for the event to use (the replay or benchmark file).
	std::string myText;
	// The mod id for EVENT_SET_ACTIVE_MOD.
	u32 myNumber = 0;
	// The campaign entry the campaign, cutscene and play events use (not
	// owned; kind ITEM_CUTSCENE for a cutscene step); null for a match
	// outside a campaign.
	const PLCO_Campaign::Item* myCampaignStep = nullptr;
	// The play state starts from a save game of a version below 8.
	bool myOldSaveFlag = false;

private:
	std::atomic<s32> myEvent{EVENT_OK};
};
