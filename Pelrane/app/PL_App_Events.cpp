/*
 * Works through the navigator's pending event until it may stay or the program must end.
 */
#include "PL_App.h"

#include "QC_Debug.h"

bool PL_App::HandleEvent()
{
	for (;;)
	{
		switch (myNavigator.GetEvent())
		{
		case EVENT_OK:
		// A loading event stays pending here, which is what keeps IsLoading true.
		case EVENT_PLAY_STATE_LOADING_INTERNAL:
		case EVENT_REPLAY_STATE_LOADING_INTERNAL:
			return true;
		case EVENT_EXIT_APP:
			myNavigator.SetEvent(EVENT_OK);
			(void)RequestExit();
			continue;
		case EVENT_EXIT_APP_CONFIRMED:
			return false;
		default:
		{
			const char* name = PL_AppStateNavigator::GetEventName(myNavigator.GetEvent());
			if (!name)
			{
				QC_LOG("invalid event");
				return false;
			}
			// The app states these events switch to do not exist yet.
			QC_ERROR("%s cannot be executed: there are no app states", name);
			return false;
		}
		}
	}
}
