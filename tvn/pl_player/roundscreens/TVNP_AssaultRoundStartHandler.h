// TVNP_AssaultRoundStartHandler: for 4 seconds at the start of each assault
// round (GUI "MatchMode_AssaultRound1"): the phase ("Heading"), whether the
// local player attacks or defends ("title") and the round's length
// ("info"; in round two the time to beat, "%d:%02d"). Texts of
// "myGameModeAssault" of the texts node, read at creation (Create fails
// when the texts node lacks it; without any texts node the texts are
// empty). The labels are looked up at the first successful
// activation; a missing one fails it ("Failed to find widget '%s'").
//
// Main thread only.
#pragma once

#include "TVNP_RoundFacts.h"

#include "QG_Handler.h"

#include <string>

class Ice;
class QG_TextLabel;

class TVNP_AssaultRoundStartHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MatchMode_AssaultRound1";
	static constexpr f32 ourShowSeconds = 4.0f;

	static TVNP_AssaultRoundStartHandler* Create(QG_Manager* aManager, const Ice* aTexts, TVNP_RoundSource aSource);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	bool Update() override;

	// Shown again when shown (its texts refreshed), else activated.
	void Open();

private:
	TVNP_AssaultRoundStartHandler(QG_Manager* aManager, TVNP_RoundSource aSource);

	TVNP_RoundSource mySource;
	std::u16string myTexts[8];
	QG_TextLabel* myLabels[3] = {};
	bool myFoundFlag = false;
	f32 myCloseTime = 0.0f;
};
