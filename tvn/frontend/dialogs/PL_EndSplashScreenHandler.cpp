/*
 * Runs a countdown against the global clock and ends it by posting the exit event to the
 * navigator. The first successful Activate looks up the widgets and reads the time, text, link and
 * picture from the data root; later ones only restart the clock and blank the label. Update and
 * HandleEvent do nothing until that first set-up has succeeded. Without a navigator the countdown
 * still runs but no event is posted.
 */
#include "PL_EndSplashScreenHandler.h"

#include "Ice.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QSYS_System.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace
{
	// The closing-in text with the seconds left in its one number.
	std::u16string locFormatSeconds(const std::u16string& aFormat, u32 aSeconds)
	{
		std::u16string out;
		const std::u16string number = [aSeconds] {
			char digits[16];
			std::snprintf(digits, sizeof(digits), "%u", aSeconds);
			return std::u16string(digits, digits + std::char_traits<char>::length(digits));
		}();
		// Only the first %d, %u or %i takes the number, and later ones are dropped: with 7
		// seconds, "%d s, %d%%" becomes "7 s, %".
		bool doneFlag = false;
		for (size_t i = 0; i < aFormat.size(); ++i)
		{
			if (aFormat[i] == u'%' && i + 1 < aFormat.size())
			{
				const char16_t conversion = aFormat[i + 1];
				if (conversion == u'%')
					out += u'%';
				else if (!doneFlag && (conversion == u'd' || conversion == u'u' || conversion == u'i'))
				{
					out += number;
					doneFlag = true;
				}
				// Steps over the conversion character too, so an unknown pair such as %s vanishes
				// from the text. A single % at the very end is copied as it stands.
				++i;
				continue;
			}
			out += aFormat[i];
		}
		return out;
	}
}

PL_EndSplashScreenHandler::PL_EndSplashScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "EndSplashScreen")
	, myContext(aContext)
{
}

bool PL_EndSplashScreenHandler::Activate()
{
	if (!myHasWidgetsFlag)
	{
		if (!PL_FrontEndWidgets::Find(myGui, "myButton_PreOrder", myLinkButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myButton_Close", myCloseButton) ||
			!PL_FrontEndWidgets::Find(myGui, "myLabel_ClosingIn", myClosingInLabel) ||
			!PL_FrontEndWidgets::Find(myGui, "myPlate_BGPic", myBackgroundPlate))
			return false;
		const Ice* timeToLive = Ice::GetMember(myContext.myRoot, "myEndSplashScreenTimeToLive", Ice::FAIL_SILENT);
		// A missing or negative setting becomes 0, which makes the first Update post the exit
		// event.
		myTimeToLive = timeToLive ? u32(std::max(0, Ice::GetValueInt(timeToLive))) : 0;
		const char16_t* closingIn = Ice::GetMemberValueLocString(myContext.myRoot, "myEndSplashScreenClosingInText", Ice::FAIL_SILENT);
		myClosingInText = closingIn ? closingIn : u"";
		const char* link = Ice::GetMemberValue(myContext.myRoot, "myEndSplashScreenPreOrderLink", Ice::FAIL_SILENT);
		// The scheme is added here; a missing or empty value leaves the link empty instead of a
		// bare scheme.
		myLink = link && *link ? std::string("http://") + link : std::string();
		(void)myBackgroundPlate->SetImage(Ice::GetMemberValue(myContext.myRoot, "myEndSplashScreenBGPic", Ice::FAIL_SILENT));
		// Set last, so that a failed widget lookup is tried again at the next activation.
		myHasWidgetsFlag = true;
	}
	myStartTime = QI_Time::ourCurrentTime.load();
	myClosingInLabel->SetTextAndColor(u"", myClosingInLabel->GetTextColor());
	return true;
}

bool PL_EndSplashScreenHandler::Update()
{
	if (!myHasWidgetsFlag)
		return true;
	const f32 elapsedSeconds = QI_Time::ourCurrentTime.load() - myStartTime;
	// Whole seconds, rounded down. A clock reading before the start counts as 0, because a
	// negative float must not be converted to an unsigned value.
	const u32 elapsed = elapsedSeconds > 0.0f ? u32(std::trunc(elapsedSeconds)) : 0;
	if (elapsed >= myTimeToLive)
	{
		if (myContext.myNavigator)
			myContext.myNavigator->SetEvent(EVENT_EXIT_APP_CONFIRMED);
		return true;
	}
	// The return above keeps elapsed below myTimeToLive, so the subtraction cannot wrap. With 10
	// seconds to live and 3.7 gone, elapsed is 3 and the label shows 7.
	myClosingInLabel->SetTextAndColor(locFormatSeconds(myClosingInText, myTimeToLive - elapsed).c_str(),
		myClosingInLabel->GetTextColor());
	// The key is polled from the device instead of taken from a GUI event, and a release counts as
	// well as a key held down.
	QI_InputDevice* keyboard = QI_Input::GetInstance() ? QI_Input::GetInstance()->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	if (keyboard && (keyboard->IsButtonDown(1) || keyboard->WasButtonReleased(1)) && myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_EXIT_APP_CONFIRMED);
	return true;
}

bool PL_EndSplashScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myHasWidgetsFlag || !(anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED))
		return true;
	if (anEvent.myWidgetId == myLinkButton->GetId())
	{
		// The link opens only as a web address (http or https), never
		// through a shell.
		if (!QSYS_StartCommand(QSYS_BuildWebCommand(myLink.c_str())))
			QC_ERROR("Failed to open the link '%s'", myLink.c_str());
		// Posted whether or not the link could be opened.
		if (myContext.myNavigator)
			myContext.myNavigator->SetEvent(EVENT_EXIT_APP_CONFIRMED);
	}
	else if (anEvent.myWidgetId == myCloseButton->GetId() && myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_EXIT_APP_CONFIRMED);
	return true;
}
