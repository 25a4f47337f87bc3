// PLP_MatchObjects_StandIn: the objects the player view makes while a match
// loads and drives every frame, for the subsystems that are not built yet:
// the client physics, the game mode, the environment, the sounds, the prop
// and special-mesh containers, the effect container's loading, the unit group manager, the command-point
// containers, the war filter, the deployment-zone manager's client mark, the
// animation tables, the mood manager, the unit voice feedback, the sound
// track, the vote handler and the client script's
// update. Each operation is named by the view; it makes or updates nothing
// and succeeds (as the loading of the later subsystems succeeds with nothing
// to show), unless a test names it as failing. The answers the frame reads
// of them (the war filter's radiation, the overlay volume, the vote
// handler's mark) are plain values a test may set. Main
// thread, and the loading thread during the view's Init.
#pragma once

#include "QC_Types.h"

#include <cstring>
#include <string>

class PLP_MatchObjects_StandIn
{
public:
	// Makes, loads or updates the object anOperation names: true unless it
	// is the operation set to fail.
	bool Call(const char* anOperation) const
	{
		return myFailing.empty() || std::strcmp(myFailing.c_str(), anOperation) != 0;
	}
	// anOperation fails from now on (empty: none).
	void SetFailing(const char* anOperation) { myFailing = anOperation ? anOperation : ""; }

	// The war filter (present) and its radiation value.
	bool myWarFilterFlag = true;
	f32 myRadiation = 0.0f;
	// The game's overlay volume.
	f32 myOverlayVolume = 1.0f;

private:
	std::string myFailing;
};
