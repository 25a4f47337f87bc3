// PLP_ObjectiveTimerHandler: the mission timers (see the header).
#include "PLP_ObjectiveTimerHandler.h"

#include "TVNP_ScreenWidget.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// Runs each on-screen timer from an absolute end time on the frame clock, so nothing is added
	// up per frame. ShowTimer stores the end time and a total, Update turns the distance from now
	// into counter text, and HideTimer marks the slot stopped with an end time of -1. Saving
	// writes times relative to now. CreateDynamicMember only parks a loaded record in its slot;
	// the first successful Activate binds the widgets and passes the record through ShowTimer. A
	// total above zero means counting up, zero means counting down.
	const char* const locTimerType = "PLP_ObjectiveTimerHandler::Timer";
	// The longest time a timer keeps (whole seconds of it fit an s32).
	constexpr f32 locLongestTime = 1.0e9f;

	// Whole seconds of aSeconds (0 to the longest time), truncated.
	s32 locWholeSeconds(f32 aSeconds)
	{
		return aSeconds <= 0.0f ? 0 : s32(std::min(aSeconds, locLongestTime));
	}

	// Minutes are not split into hours: 3725 seconds gives "62:05". The text is plain ASCII, so
	// each char widens to one UTF-16 unit.
	std::u16string locCounter(s32 aSeconds)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%d:%02d", aSeconds / 60, aSeconds % 60);
		return std::u16string(text, text + std::strlen(text));
	}
}

PLP_ObjectiveTimerHandler::PLP_ObjectiveTimerHandler(QG_Manager* aManager, std::function<bool()> aSinglePlayer)
	: QG_Handler(aManager, ourGuiName)
	, mySinglePlayer(std::move(aSinglePlayer))
{
	(void)LoadMembers();
}

PLP_ObjectiveTimerHandler::~PLP_ObjectiveTimerHandler() = default;

bool PLP_ObjectiveTimerHandler::Activate()
{
	if (myActivatedFlag)
		return true;
	// One flag gathers the result of all lookups. On failure myActivatedFlag stays false, so a
	// later activation binds again and parked timers keep waiting.
	bool foundFlag = true;
	for (s32 i = 0; i < TIMER_COUNT; ++i)
	{
		char name[64];
		Timer& timer = myTimers[i];
		std::snprintf(name, sizeof(name), "myText_TimerHeader%d", i);
		TVNP_FindScreenWidget(myGui, name, timer.myHeader, foundFlag);
		std::snprintf(name, sizeof(name), "myText_TimerCounter%d", i);
		TVNP_FindScreenWidget(myGui, name, timer.myCounter, foundFlag);
		std::snprintf(name, sizeof(name), "myPlate_BG%d", i);
		TVNP_FindScreenWidget(myGui, name, timer.myPlate, foundFlag);
		std::snprintf(name, sizeof(name), "myPlate_Clock%d", i);
		TVNP_FindScreenWidget(myGui, name, timer.myClock, foundFlag);
	}
	if (!foundFlag)
		return false;
	myActivatedFlag = true;
	for (s32 i = 0; i < TIMER_COUNT; ++i)
	{
		Timer& timer = myTimers[i];
		if (!timer.myRestoredFlag)
		{
			HideTimer(i);
			continue;
		}
		timer.myRestoredFlag = false;
		// A copy, because ShowTimer assigns to timer.myText and must not be handed a pointer into
		// that same string.
		const std::u16string text = timer.myText;
		if (timer.myRestoredTotalFlag && timer.myTotal > 0)
		{
			// A count-up timer goes on where it stood: its time left was
			// saved less its total.
			(void)ShowTimer(i, text.c_str(), -f32(timer.myTotal));
			// Replaces the full run ShowTimer has just set. With a total of 60 and 20 seconds
			// passed, the saved -20 gives now + 40, and the counter goes on at 0:20.
			timer.myEndTime = QI_Time::ourCurrentTime + timer.myRestoredTimeLeft + f32(timer.myTotal);
		}
		else
		{
			(void)ShowTimer(i, text.c_str(), timer.myRestoredTimeLeft);
		}
	}
	return true;
}

bool PLP_ObjectiveTimerHandler::ShowTimer(s32 aTimer, const char16_t* aText, f32 aSeconds)
{
	if (!PrivValid(aTimer))
	{
		QC_ERROR("No objective timer %d (0 or 1).", aTimer);
		return false;
	}
	// A NaN would pass through the clamp below and reach the cast to s32, so it is refused here.
	if (!std::isfinite(aSeconds))
	{
		QC_ERROR("Objective timer %d has no time.", aTimer);
		return false;
	}
	if (!mySinglePlayer || !mySinglePlayer())
		return true;
	aSeconds = std::clamp(aSeconds, -locLongestTime, locLongestTime);
	Timer& timer = myTimers[aTimer];
	timer.myText = aText ? aText : u"";
	if (timer.myHeader)
		timer.myHeader->SetTextAndColor(timer.myText.c_str(), timer.myHeader->GetTextColor());
	// The sign picks the direction: -90 gives a total of 90, 90 gives a total of 0, and both end
	// 90 seconds from now.
	timer.myTotal = aSeconds < 0.0f ? s32(-aSeconds) : 0;
	timer.myEndTime = QI_Time::ourCurrentTime + std::fabs(aSeconds);
	PrivShowWidgets(timer, true);
	return true;
}

void PLP_ObjectiveTimerHandler::HideTimer(s32 aTimer)
{
	if (!PrivValid(aTimer))
		return;
	PrivShowWidgets(myTimers[aTimer], false);
	myTimers[aTimer].myEndTime = -1.0f;
}

bool PLP_ObjectiveTimerHandler::Update()
{
	for (s32 i = 0; i < TIMER_COUNT; ++i)
	{
		Timer& timer = myTimers[i];
		if (timer.myEndTime < 0.0f)
			continue;
		const s32 remaining = locWholeSeconds(timer.myEndTime - QI_Time::ourCurrentTime);
		// Whole seconds are truncated, so a timer goes once less than one second is left: a
		// countdown last shows 0:01, a count-up to 60 last shows 0:59.
		if (remaining <= 0)
		{
			HideTimer(i);
			continue;
		}
		const s32 shown = timer.myTotal > 0 ? timer.myTotal - remaining : remaining;
		if (timer.myCounter)
			timer.myCounter->SetText(locCounter(shown).c_str());
	}
	return true;
}

std::u16string PLP_ObjectiveTimerHandler::GetCounterText(s32 aTimer) const
{
	if (!PrivValid(aTimer) || !myTimers[aTimer].myCounter)
		return u"";
	const char16_t* text = myTimers[aTimer].myCounter->GetText();
	return text ? text : u"";
}

void PLP_ObjectiveTimerHandler::PrivShowWidgets(Timer& aTimer, bool aShowFlag)
{
	const s32 state = aShowFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN;
	// The casts give the list one element type, which its deduction needs. Null entries are
	// skipped because ShowTimer can run before the widgets are bound.
	for (QG_Widget* widget : { static_cast<QG_Widget*>(aTimer.myHeader), static_cast<QG_Widget*>(aTimer.myCounter), aTimer.myPlate,
			 aTimer.myClock })
	{
		if (widget)
			widget->SetState(state);
	}
}

bool PLP_ObjectiveTimerHandler::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < TIMER_COUNT; ++i)
	{
		const Timer& timer = myTimers[i];
		if (timer.myEndTime == -1.0f)
			continue;
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTimerType, u32(i));
		if (!member)
			return false;
		// Relative to now, since the clock may stand elsewhere after loading. A count-up of 60
		// with 40 seconds left is saved as -20, a countdown with 40 left as 40.
		member->AddFloatParameter("myTimeLeft", timer.myEndTime - QI_Time::ourCurrentTime - f32(timer.myTotal));
		member->AddLocStringParameter("myText", timer.myText.c_str());
		member->AddIntParameter("myTotal", timer.myTotal);
	}
	return true;
}

bool PLP_ObjectiveTimerHandler::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locTimerType) != 0)
		return PLCO_PersistentBase::CreateDynamicMember(aMember);
	const u32 key = aMember.GetKey();
	f32 timeLeft = 0.0f;
	if (key >= u32(TIMER_COUNT) || !aMember.FindFloatParameter("myTimeLeft", timeLeft))
	{
		QC_ERROR("Saved objective timer %u is damaged.", key);
		return false;
	}
	Timer& timer = myTimers[key];
	s32 total = 0;
	timer.myRestoredTotalFlag = aMember.FindIntParameter("myTotal", total);
	// A record without "myTotal" leaves total at 0 and passes. The values are checked before they
	// are stored, and myRestoredFlag is set last, so a refused record does not mark its slot for
	// restarting.
	if (total < 0 || f32(total) > locLongestTime || std::fabs(timeLeft) > 2.0f * locLongestTime)
	{
		QC_ERROR("Saved objective timer %u is damaged.", key);
		return false;
	}
	timer.myTotal = total;
	timer.myRestoredTimeLeft = timeLeft;
	const char16_t* text = aMember.GetTextParameter();
	timer.myText = text ? text : u"";
	timer.myRestoredFlag = true;
	return true;
}
