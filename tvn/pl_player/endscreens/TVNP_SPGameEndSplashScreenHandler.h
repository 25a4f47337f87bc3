// TVNP_SPGameEndSplashScreenHandler: the splash at the end of a
// single-player mission (GUI "MissionEnd"): a picture and a headline for
// victory or defeat, chosen at the first activation, shown for five seconds
// of the game clock; then the splash closes and the objectives summary
// "MissionEnd_Objectives" opens.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class Ice;
class PLP_Player;
class QG_TextLabel;
class QG_Widget;

class TVNP_SPGameEndSplashScreenHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MissionEnd";
	static constexpr f32 ourShowTime = 5.0f;

	// aTexts: the node of "myStatus" and "spStatusImages" (may be null).
	TVNP_SPGameEndSplashScreenHandler(QG_Manager* aManager, PLP_Player* aView, const Ice* aTexts);

	// The picture and headline: won or lost, the USSR's or the US's.
	void Show(bool aWonFlag, bool anUssrFlag);
	// The game time at which the summary takes over; 0 before.
	f32 GetHandOverTime() const { return myHandOverTime; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	PLP_Player* myView;
	const Ice* myTexts;
	QG_TextLabel* myHeadline = nullptr;
	QG_Widget* myPicture = nullptr;
	QG_Widget* myBlackBackground = nullptr;
	bool mySetUpFlag = false;
	f32 myHandOverTime = 0.0f;
};
