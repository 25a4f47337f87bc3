/*
 * Drives the transport bar of a replay by writing the game clock's time scale and showing the time
 * played. The first successful Activate finds the widgets, reads the replay's length and notes the
 * start time; later ones keep all of that. HandleEvent turns presses into speeds, Update rewrites
 * the label, and both do nothing until myWidgetsFoundFlag is set.
 */
#include "TVNP_ReplayControlHandler.h"

#include "PLCO_BinTagFile.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
	struct SpeedButton
	{
		const char* myName;
		f32 mySpeed;
	};
	// The button arrays in Activate and HandleEvent are matched to this table by index, so all
	// three must keep the same order.
	const SpeedButton locSpeedButtons[4] = { { "myButton_Stop", 0.0f }, { "myButton_Play", 1.0f }, { "myButton_FF", 2.0f },
		{ "myButton_FFF", 6.0f } };

	void locSetReplaySpeed(f32 aSpeed)
	{
		if (QI_Time* clock = QI_Time::GetInstance())
			clock->myTimeScale = aSpeed;
	}
}

TVNP_ReplayControlHandler::TVNP_ReplayControlHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
}

// The limit is applied before the cast, because converting a float outside the range of s32 is
// undefined. 75.9 gives 75, and NaN fails the comparison and gives 0.
s32 TVNP_ReplayControlHandler::ClampTotalSeconds(f32 aSeconds)
{
	if (!(aSeconds > 0.0f))
		return 0;
	return s32(aSeconds < ourMaxTotalSeconds ? aSeconds : ourMaxTotalSeconds);
}

std::u16string TVNP_ReplayControlHandler::FormatTime(s32 anElapsed, s32 aTotal)
{
	const s32 total = aTotal > 0 ? aTotal : 0;
	s32 elapsed = anElapsed > 0 ? anElapsed : 0;
	// Elapsed 75 of 200 seconds reads "1:15 / 3:20", and 250 of 200 is held at "3:20 / 3:20". A
	// total of 0 therefore keeps the whole label at zero.
	if (elapsed > total)
		elapsed = total;
	char text[64];
	std::snprintf(text, sizeof(text), "%d:%02d / %d:%02d", elapsed / 60, elapsed % 60, total / 60, total % 60);
	return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool TVNP_ReplayControlHandler::Activate()
{
	// Reopening the bar must not reach the code below, which would restart the played time at 0.
	if (myWidgetsFoundFlag)
		return true;
	QG_Button** buttons[4] = { &myStopButton, &myPlayButton, &myFastButton, &myFasterButton };
	bool foundFlag = true;
	for (s32 i = 0; i < 4; ++i)
	{
		QG_Widget* widget = myGui ? myGui->GetBaseWidget(locSpeedButtons[i].myName, true) : nullptr;
		if (!widget)
			QC_ERROR("Failed to find widget '%s'", locSpeedButtons[i].myName);
		*buttons[i] = dynamic_cast<QG_Button*>(widget);
		foundFlag = foundFlag && *buttons[i];
	}
	QG_Widget* label = myGui ? myGui->GetBaseWidget("myTextLabel_Time", true) : nullptr;
	if (!label)
		QC_ERROR("Failed to find widget '%s'", "myTextLabel_Time");
	myTimeLabel = dynamic_cast<QG_TextLabel*>(label);
	// The flag stays false on failure, so the next Activate searches again.
	if (!foundFlag || !myTimeLabel)
		return false;
	myWidgetsFoundFlag = true;
	myTotalSeconds = 0;
	const std::string& fileName = myView.GetReplayFileName();
	if (!fileName.empty())
	{
		std::unique_ptr<PLCO_BinTagFile> file(PLCO_BinTagFile::Create(fileName.c_str()));
		// A file that cannot be loaded leaves the total at 0, and the bar still opens.
		if (file && file->Load(0, 500))
			myTotalSeconds = ClampTotalSeconds(file->GetTotalTime());
	}
	myStartTime = QI_Time::ourCurrentTime;
	return true;
}

bool TVNP_ReplayControlHandler::Deactivate()
{
	// Otherwise a replay closed while stopped would leave the clock standing at speed 0.
	locSetReplaySpeed(1.0f);
	return true;
}

bool TVNP_ReplayControlHandler::HandleEvent(QG_Event& anEvent)
{
	// The screen has the mouse: the 3D view's drag ends.
	myView.CancelWorldMouseInput();
	if (!myWidgetsFoundFlag || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	const QG_Button* buttons[4] = { myStopButton, myPlayButton, myFastButton, myFasterButton };
	for (s32 i = 0; i < 4; ++i)
	{
		if (anEvent.myWidgetId == buttons[i]->GetId())
			locSetReplaySpeed(locSpeedButtons[i].mySpeed);
	}
	return true;
}

bool TVNP_ReplayControlHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	// A restarted game clock reads below the start: 0 is shown.
	const f32 played = QI_Time::ourCurrentTime - myStartTime;
	const s32 elapsed = played > 0.0f ? s32(std::floor(played < ourMaxTotalSeconds ? played : ourMaxTotalSeconds)) : 0;
	myTimeLabel->SetText(FormatTime(elapsed, myTotalSeconds).c_str());
	return true;
}
