// TVN_WirelessHandler: the wireless screen "Wireless" beside the
// multiplayer menu: it switches the computer's ad-hoc wireless network on
// and off through the ad-hoc service (QN_AdHoc), shows whether a wireless
// connection exists, the ad-hoc state and the number of peers, and offers
// the join-server and create-server buttons. Without the service (this
// platform has none) the multiplayer screens hide their wireless buttons,
// so the screen is reached only where the service exists.
//
// The screen refreshes on its first activation, once a second while active
// (on the frame clock) and after each press of the ad-hoc button; a failed
// enabling is reported once with a question, and the state returns to
// disabled.
//
// Main thread only.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class QG_Button;
class QG_TextLabel;

class TVN_WirelessHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	explicit TVN_WirelessHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	void OnQuestionResponse(s32 /*aKind*/) override {}

private:
	void PrivRefresh();
	void PrivRefreshButton();

	PL_FrontEndContext myContext;
	QG_TextLabel* myWirelessStatusLabel = nullptr;
	QG_TextLabel* myAdHocStatusLabel = nullptr;
	QG_TextLabel* myPeersLabel = nullptr;
	QG_Button* myAdHocButton = nullptr;
	QG_Button* myJoinServerButton = nullptr;
	QG_Button* myCreateServerButton = nullptr;
	f64 myLastRefreshTime = 0.0;
	bool myHasWidgetsFlag = false;
};
