// TVNP_AssaultSummaryHandler: the assault summary (GUI "Summary"), shown in
// the pause and at the end: per command point (index 1 to 7) and round,
// captured or held and when, the rounds' times, and the countdown to the
// next round or, in phase two, the request to click to continue. A click
// anywhere closes it; closing in the pause or round two hands its end time
// to the wait screen and asks the UI handler for it (layout 5); closing at
// the end opens "GameEnd".
//
// Texts of "myGameModeAssault" read at creation (Create fails when the
// texts node lacks it; without any texts node the texts are empty); the
// labels "PHASE_ONE_TEAM", "PHASE_TWO_TEAM", "RoundTime01", "RoundTime02" and "StatusString" are looked up at the first successful
// activation (a missing one fails it); the per-point labels ("CPNAME0%d",
// "ROUND_ONE_CPSTATUS_0%d", "ROUND_ONE_CAPTURETIME_0%d",
// "ROUND_TWO_CPSTATUS_0%d", "ROUND_TWO_CAPTURETIME_0%d") may be missing.
//
// Main thread only.
#pragma once

#include "TVNP_RoundFacts.h"

#include "QG_Handler.h"

#include <string>

class Ice;
class QG_TextLabel;
class TVNP_AssaultWaitHandler;

class TVNP_AssaultSummaryHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "Summary";
	static constexpr s32 ourNumPoints = 7;
	static constexpr f32 ourCountdownSeconds = 20.0f;

	static TVNP_AssaultSummaryHandler* Create(QG_Manager* aManager, const Ice* aTexts, TVNP_RoundSource aSource,
		TVNP_AssaultWaitHandler* aWaitScreen);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	void SetEndTime(f32 aTime) { myEndTime = aTime; }
	void SetWaitScreen(TVNP_AssaultWaitHandler* aWaitScreen) { myWaitScreen = aWaitScreen; }
	f32 GetEndTime() const { return myEndTime; }

private:
	TVNP_AssaultSummaryHandler(QG_Manager* aManager, TVNP_RoundSource aSource, TVNP_AssaultWaitHandler* aWaitScreen);
	void PrivFillPoint(const TVNP_RoundFacts& someFacts, s32 anIndex);
	void PrivShow(QG_TextLabel* aLabel, const std::u16string& aText, const std::u16string* aTimeFormat, f32 aTime);
	u32 PrivSecondsLeft() const;

	TVNP_RoundSource mySource;
	TVNP_AssaultWaitHandler* myWaitScreen;
	std::u16string myTexts[13];
	// Phase one team, phase two team, round time 1, round time 2, status.
	QG_TextLabel* myLabels[5] = {};
	// Per point: name, round one status and time, round two status and time.
	QG_TextLabel* myPointLabels[ourNumPoints][5] = {};
	bool myFoundFlag = false;
	f32 myEndTime = 0.0f;
};
