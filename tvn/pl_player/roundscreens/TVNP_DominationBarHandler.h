// TVNP_DominationBarHandler: which side dominates the map (GUI
// "DominationBar"): up to 20 segments on the left ("DominationLeft%d") or
// the right ("DominationRight%d") for the difference between the weights of
// the active command points the two sides hold (none in the assault and
// tug-of-war modes, none while the UI handler hides the plates), the
// PLP_DominationBar widget "myDominationBar" set up from the tangible-UI
// data, the divider plate "myPlate_FlagDivider" centred on the bar's split
// (where it lies until the bar has drawn a split) and the
// match clock ("MapTime", "%s %d:%02d" with "myMultiplayerFrontend.
// myTimeLimit" of the texts node; empty while the clock stands).
//
// The widgets are looked up at the first activation only (a missing segment
// is logged and skipped); without the bar widget, or when its set-up fails,
// that activation fails. Main thread only.
#pragma once

#include "TVNP_RoundFacts.h"

#include "QG_Handler.h"

#include <functional>

class Ice;
class PLP_DominationBar;
class QG_TextLabel;
class QG_Widget;

class TVNP_DominationBarHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "DominationBar";
	static constexpr s32 ourNumSegments = 20;

	// aSetupBar sets the bar widget up (false: it failed); aFrameBar gives
	// it the match's frame before each update (may be null).
	TVNP_DominationBarHandler(QG_Manager* aManager, const Ice* aTexts, TVNP_RoundSource aSource,
		std::function<bool(PLP_DominationBar&)> aSetupBar, std::function<void(PLP_DominationBar&)> aFrameBar = nullptr);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	bool Update() override;

	// The segments shown on each side by the last update (at most 20).
	s32 GetLeft() const { return myLeft; }
	s32 GetRight() const { return myRight; }
	// The weight differences of a frame's facts (one side's is 0).
	static void CountSegments(const TVNP_RoundFacts& someFacts, s32& aLeftOut, s32& aRightOut);

private:
	const Ice* myTexts;
	TVNP_RoundSource mySource;
	std::function<bool(PLP_DominationBar&)> mySetupBar;
	std::function<void(PLP_DominationBar&)> myFrameBar;
	QG_Widget* mySegments[2][ourNumSegments] = {};
	QG_TextLabel* myTimeLabel = nullptr;
	PLP_DominationBar* myBar = nullptr;
	bool mySetUpFlag = false;
	bool myReadyFlag = false;
	s32 myLeft = 0;
	s32 myRight = 0;
};
