/*
 * Polls the ad-hoc service and puts its state into three labels and a button, and passes button
 * presses on to the service or to the multiplayer screens. Activate looks up the widgets and sets
 * the flag that Update and HandleEvent test before they touch any of them. The service is fetched
 * anew at each use and may be null, which counts as disabled.
 */
#include "TVN_WirelessHandler.h"

#include "PL_FrontEndWidgets.h"
#include "PL_MultiplayerScreens.h"
#include "PL_NetworkText.h"
#include "PL_ScreenSwitch.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "QN_AdHoc.h"

#include <string>

namespace
{
	std::u16string locText(const PL_FrontEndContext& aContext, const char* aName)
	{
		const std::string path = std::string("myWirelessFrontend.") + aName;
		return PL_NetworkText::GameText(aContext.myGameText, path.c_str());
	}
}

TVN_WirelessHandler::TVN_WirelessHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Wireless")
	, myContext(aContext)
{
}

bool TVN_WirelessHandler::Activate()
{
	if (myHasWidgetsFlag)
		return true;
	using PL_FrontEndWidgets::Find;
	// A missing widget fails the activation before the flag is set, so the next activation looks
	// them all up again.
	if (!Find(myGui, "myTextLabel_WirelessStatus", myWirelessStatusLabel) || !Find(myGui, "myTextLabel_AdHocStatus", myAdHocStatusLabel)
		|| !Find(myGui, "myTextLabel_Peers", myPeersLabel) || !Find(myGui, "myButton_Button", myAdHocButton)
		|| !Find(myGui, "myButton_JoinServer", myJoinServerButton) || !Find(myGui, "myButton_CreateServer", myCreateServerButton))
		return false;
	PrivRefresh();
	myHasWidgetsFlag = true;
	return true;
}

void TVN_WirelessHandler::PrivRefreshButton()
{
	QN_AdHoc* service = QN_AdHoc::Get();
	const s32 state = service ? service->GetState() : QN_AdHoc::STATE_DISABLED;
	// Enabled and disabled each offer the opposite action. In the other states, such as
	// connecting, the button is disabled and its text stays as it was.
	if (state == QN_AdHoc::STATE_ENABLED)
	{
		myAdHocButton->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		myAdHocButton->SetText(locText(myContext, "myAdHocDisable").c_str());
	}
	else if (state == QN_AdHoc::STATE_DISABLED)
	{
		myAdHocButton->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		myAdHocButton->SetText(locText(myContext, "myAdhocEnable").c_str());
	}
	else
		myAdHocButton->SetState(PL_FrontEndWidgets::STATE_DISABLED);
}

void TVN_WirelessHandler::PrivRefresh()
{
	QN_AdHoc* service = QN_AdHoc::Get();
	const s32 state = service ? service->GetState() : QN_AdHoc::STATE_DISABLED;
	// An enabled ad-hoc network counts as a connection by itself; otherwise the service is asked.
	const bool connectedFlag = service && (state == QN_AdHoc::STATE_ENABLED || service->IsConnected());
	myWirelessStatusLabel->SetText(locText(myContext, connectedFlag ? "myStatusConnected" : "myStatusNoConnection").c_str());
	const char* adHoc = state == QN_AdHoc::STATE_ENABLED ? "myAdHocEnabled"
		: state == QN_AdHoc::STATE_CONNECTING            ? "myAdHocConnecting"
														 : "myAdHocDisabled";
	myAdHocStatusLabel->SetText(locText(myContext, adHoc).c_str());
	// Peers are queried only while the network is enabled; the label shows 0 in the other states.
	const s32 peers = service && state == QN_AdHoc::STATE_ENABLED ? service->Query() : 0;
	myPeersLabel->SetText(PL_NetworkText::Widen(std::to_string(peers).c_str()).c_str());
	PrivRefreshButton();
}

bool TVN_WirelessHandler::Update()
{
	const f64 now = QI_Time::ourRealCurrentTime.load();
	// Activate does not set the refresh time, so the first Update after it may refresh again at
	// once.
	if (!myHasWidgetsFlag || now - myLastRefreshTime <= 1.0)
		return true;
	QN_AdHoc* service = QN_AdHoc::Get();
	if (service && service->GetState() == QN_AdHoc::STATE_FAILED)
	{
		if (myContext.myQuestions)
			myContext.myQuestions->Ask(locText(myContext, "myAdHocFailedHeader").c_str(), locText(myContext, "myAdHocFailed").c_str(),
				nullptr, 7, 7, 0, this, 0, false);
		// Leaving the failed state keeps the question from being asked again a second later. It
		// happens even when there is nobody to ask, and before PrivRefresh, so the labels already
		// show the network as disabled.
		service->SetState(QN_AdHoc::STATE_DISABLED);
	}
	PrivRefresh();
	myLastRefreshTime = now;
	return true;
}

bool TVN_WirelessHandler::HandleEvent(QG_Event& anEvent)
{
	if (!(anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED) || !myHasWidgetsFlag)
		return true;
	if (anEvent.myWidgetId == myAdHocButton->GetId())
	{
		if (QN_AdHoc* service = QN_AdHoc::Get())
		{
			// A press while the state is neither enabled nor disabled starts and stops nothing.
			if (service->GetState() == QN_AdHoc::STATE_ENABLED)
				(void)service->Stop();
			else if (service->GetState() == QN_AdHoc::STATE_DISABLED)
				(void)service->Start();
		}
		// Only the button is brought up to date here; the labels follow with the next refresh in
		// Update.
		PrivRefreshButton();
	}
	else if (anEvent.myWidgetId == myJoinServerButton->GetId())
	{
		if (myContext.mySwitch)
			myContext.mySwitch->SwitchGui("Menu_Multiplayer", "BrowseServers");
	}
	else if (anEvent.myWidgetId == myCreateServerButton->GetId())
	{
		PL_ShowServerCreation(myContext);
	}
	return true;
}

bool TVN_WirelessHandler::Deactivate()
{
	return true;
}
