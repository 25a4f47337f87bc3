// PLP_ObjectiveTimerHandler: the mission timers of a single-player match
// (GUI "Singleplayer_Timer"): up to two timers, each a header text and a
// minutes-and-seconds counter on a plate with a clock icon. A timer counts
// down to zero, or up from zero to its total, and disappears when its time
// has run out. Mission scripts start them through the view's ShowTimer;
// outside single player nothing shows.
//
// Running timers are saved with the game: each as a dynamic member
// "PLP_ObjectiveTimerHandler::Timer" keyed by its index with "myTimeLeft"
// (end time - now - total), "myText" and "myTotal" (the count-up total), so
// that a loaded count-up timer goes on where it stood. A record without
// "myTotal" comes back as a count-up timer of the time that had passed. The
// first activation binds the widgets and restarts the loaded timers.
//
// Times are the frame clock's (QI_Time). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QG_Handler.h"

#include <functional>
#include <string>

class PLCO_PersistenceDatabaseWriteLump;
class PLCO_PersistentDynamicMember;
class QG_TextLabel;
class QG_Widget;

class PLP_ObjectiveTimerHandler : public QG_Handler, public PLCO_Persistent<PLP_ObjectiveTimerHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_ObjectiveTimerHandler";
	static constexpr const char* ourGuiName = "Singleplayer_Timer";
	enum : s32
	{
		TIMER_COUNT = 2,
	};

	// aSinglePlayer answers whether the match is a single-player one
	// (PLCO_IGame::IsSinglePlayer); empty: it is not.
	PLP_ObjectiveTimerHandler(QG_Manager* aManager, std::function<bool()> aSinglePlayer);
	~PLP_ObjectiveTimerHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	bool Update() override;

	// Starts timer aTimer (0 or 1) with its header text: a negative
	// aSeconds counts up to -aSeconds, else down from aSeconds. True; false
	// (logged) for another index. Nothing outside single player.
	bool ShowTimer(s32 aTimer, const char16_t* aText, f32 aSeconds);
	// Hides timer aTimer and stops it.
	void HideTimer(s32 aTimer);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Read access for the view and the tests.
	bool IsRunning(s32 aTimer) const { return PrivValid(aTimer) && myTimers[aTimer].myEndTime >= 0.0f; }
	// The counter's text ("m:ss"), empty without widgets.
	std::u16string GetCounterText(s32 aTimer) const;

private:
	struct Timer
	{
		f32 myEndTime = -1.0f;
		s32 myTotal = 0;
		// A loaded timer until the activation restarts it.
		bool myRestoredFlag = false;
		bool myRestoredTotalFlag = false;
		f32 myRestoredTimeLeft = 0.0f;
		std::u16string myText;
		QG_TextLabel* myHeader = nullptr;
		QG_TextLabel* myCounter = nullptr;
		QG_Widget* myPlate = nullptr;
		QG_Widget* myClock = nullptr;
	};
	static bool PrivValid(s32 aTimer) { return aTimer >= 0 && aTimer < TIMER_COUNT; }
	void PrivShowWidgets(Timer& aTimer, bool aShowFlag);

	std::function<bool()> mySinglePlayer;
	Timer myTimers[TIMER_COUNT];
	bool myActivatedFlag = false;
};
