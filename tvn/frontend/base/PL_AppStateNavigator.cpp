/*
 * Swaps the pending event atomically and logs old and new names when the value changes, looking
 * them up in a table indexed by event number.
 */
#include "PL_AppStateNavigator.h"

#include "QC_Debug.h"

namespace
{
	// Entries stand in the order of PL_AppEvent's values, without gaps: index 6 gives
	// "EVENT_SET_PLAY_STATE". A name left out would shift all later ones.
	const char* const locEventNames[] = {
		"EVENT_OK",
		"EVENT_CUTSCENE_FINISHED",
		"EVENT_EXIT_APP",
		"EVENT_EXIT_APP_CONFIRMED",
		"EVENT_SET_CUTSCENE_STATE",
		"EVENT_SET_CAMPAIGN_STATE",
		"EVENT_SET_PLAY_STATE",
		"EVENT_RESTART_PLAY_STATE",
		"EVENT_RESTART_AND_LOAD_PLAY_STATE",
		"EVENT_GAME_EXIT",
		"EVENT_SET_REPLAY_STATE",
		"EVENT_SHOW_CREDITS",
		"EVENT_END_CREDITS",
		"EVENT_SET_ACTIVE_MOD",
		"EVENT_PLAY_STATE_LOADING_INTERNAL",
		"EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL",
		"EVENT_REPLAY_STATE_LOADING_INTERNAL",
		"EVENT_REPLAY_STATE_FINISHED_LOADING_INTERNAL",
	};
	constexpr s32 locEventCount = s32(sizeof(locEventNames) / sizeof(locEventNames[0]));
}

const char* PL_AppStateNavigator::GetEventName(s32 anEvent)
{
	if (anEvent < 0 || anEvent >= locEventCount)
		return nullptr;
	return locEventNames[anEvent];
}

void PL_AppStateNavigator::SetEvent(s32 anEvent)
{
	// The exchange returns the very value this call replaced; relaxed order covers the event
	// number alone, not the other members.
	const s32 previous = myEvent.exchange(anEvent, std::memory_order_relaxed);
	if (previous == anEvent)
		return;
	const char* oldName = GetEventName(previous);
	const char* newName = GetEventName(anEvent);
	QC_Debug::Log("%s(%u): %s()", "PL_AppStateNavigator", u32(__LINE__), "PL_AppStateNavigator::SetEvent");
	// A null name must not reach %s, so an unnamed value logs as empty text.
	QC_LOG("Event was %s, set to %s", oldName ? oldName : "", newName ? newName : "");
}
