// PL_EndSplashScreenHandler: the timed closing screen "EndSplashScreen". It
// counts down the data's "myEndSplashScreenTimeToLive" seconds on the frame
// clock and then posts "EVENT_EXIT_APP_CONFIRMED"; Escape and the close
// button post it at once; the link button opens the data's web address
// (http or https only, through the system's web command) first.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

#include <string>

class QG_Button;
class QG_TextLabel;
class QG_Widget;

class PL_EndSplashScreenHandler : public QG_Handler
{
public:
	explicit PL_EndSplashScreenHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	const std::string& GetLink() const { return myLink; }

private:
	PL_FrontEndContext myContext;
	bool myHasWidgetsFlag = false;
	f32 myStartTime = 0.0f;
	u32 myTimeToLive = 10;
	std::u16string myClosingInText;
	std::string myLink;
	QG_Button* myLinkButton = nullptr;
	QG_Button* myCloseButton = nullptr;
	QG_TextLabel* myClosingInLabel = nullptr;
	QG_Widget* myBackgroundPlate = nullptr;
};
