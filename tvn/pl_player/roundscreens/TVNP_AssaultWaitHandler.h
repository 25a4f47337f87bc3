// TVNP_AssaultWaitHandler: the countdown to the next assault round (GUI
// "MatchMode_AssaultRound2"): the whole seconds to the end time, rounded up,
// or, with the unknown-time flag, only the waiting text. While the strategic
// map is shown the small label pair shows them and the large pair is
// hidden, otherwise the reverse. It closes itself at 0 unless the time is
// unknown. Texts "myGameModeAssault.myWaitScreenCountdownText" and
// "myWaitScreenUnknownTimeText", read at creation (Create fails when the
// texts node lacks it; without any texts node the texts are empty); the
// labels are looked up at the first successful activation.
//
// Main thread only.
#pragma once

#include "TVNP_RoundFacts.h"

#include "QG_Handler.h"

#include <string>

class Ice;
class QG_TextLabel;

class TVNP_AssaultWaitHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MatchMode_AssaultRound2";

	static TVNP_AssaultWaitHandler* Create(QG_Manager* aManager, const Ice* aTexts, TVNP_RoundSource aSource);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	bool Update() override;

	void SetEndTime(f32 aTime) { myEndTime = aTime; }
	void SetUnknownTime(bool aFlag) { myUnknownTimeFlag = aFlag; }
	bool IsTimeUnknown() const { return myUnknownTimeFlag; }

private:
	TVNP_AssaultWaitHandler(QG_Manager* aManager, TVNP_RoundSource aSource);

	TVNP_RoundSource mySource;
	std::u16string myCountdownText;
	std::u16string myUnknownTimeText;
	// Status, small status, counter, small counter.
	QG_TextLabel* myLabels[4] = {};
	bool myFoundFlag = false;
	f32 myEndTime = 0.0f;
	bool myUnknownTimeFlag = false;
};
