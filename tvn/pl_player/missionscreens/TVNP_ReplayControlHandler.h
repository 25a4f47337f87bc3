// TVNP_ReplayControlHandler: the transport bar of a replay playing back
// ("ReplayControl"): Stop, Play, fast and faster set the game clock's speed
// (0, 1, 2, 6) and the label shows "m:ss / m:ss", the time played since the
// bar first opened against the replay's "TotalTime" (clamped to 0 ..
// 10000000 s; a file without it gives 0:00 / 0:00). Closing the bar plays
// on at normal speed. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class PLP_Player;
class QG_Button;
class QG_Manager;
class QG_TextLabel;

class TVNP_ReplayControlHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "ReplayControl";
	static constexpr f32 ourMaxTotalSeconds = 10000000.0f;

	TVNP_ReplayControlHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The replay file's total, whole seconds within 0 .. 10000000 (0 for
	// NaN or a missing file).
	static s32 ClampTotalSeconds(f32 aSeconds);
	// "m:ss / m:ss" with anElapsed below 0 shown as 0 and capped at aTotal.
	static std::u16string FormatTime(s32 anElapsed, s32 aTotal);

	s32 GetTotalSeconds() const { return myTotalSeconds; }

private:
	PLP_Player& myView;
	bool myWidgetsFoundFlag = false;
	f32 myStartTime = 0.0f;
	s32 myTotalSeconds = 0;
	QG_Button* myStopButton = nullptr;
	QG_Button* myPlayButton = nullptr;
	QG_Button* myFastButton = nullptr;
	QG_Button* myFasterButton = nullptr;
	QG_TextLabel* myTimeLabel = nullptr;
};
