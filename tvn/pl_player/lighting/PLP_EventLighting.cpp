// PLP_EventLighting: the match's event lights (see the header).
#include "PLP_EventLighting.h"

#include "QC_DellLightFX.h"
#include "QI_Time.h"

namespace
{
	struct Effect
	{
		u32 myFirstColor;
		u32 mySecondColor;
		f32 mySpeed;
		f32 myDuration;
		bool myRestartPhaseFlag;
		bool myValidFlag;
	};
	// The effect number is the index, so the order of the rows matters and row 4 is an invalid
	// filler that StartEffect refuses. Speeds are blink cycles a second: row 0 gets through half a
	// cycle in its one second.
	const Effect locEffects[PLP_EventLighting::EFFECT_NONE] = {
		{ 0xFF000000u, 0xFFFFFFFFu, 0.5f, 1.0f, false, true },
		{ 0xFF000000u, 0xFFFF0000u, 4.0f, 2.0f, true, true },
		{ 0xFF000000u, 0xFF00FF00u, 4.0f, 2.0f, true, true },
		{ 0xFF000000u, 0xFFFFFF00u, 1.0f, 5.0f, true, true },
		{ 0, 0, 0.0f, 0.0f, false, false },
		{ 0xFF000000u, 0xFF0000FFu, 1.0f, 5.0f, true, true },
		{ 0xFF000000u, 0xFFFF0000u, 1.0f, 5.0f, false, true },
		{ 0xFF000000u, 0xFF00FF00u, 1.0f, 5.0f, false, true },
		{ 0xFF00FF00u, 0x80FF8000u, 3.0f, 17.0f, true, true },
		{ 0xFFFF0000u, 0x80FF8000u, 3.0f, 17.0f, true, true },
	};
}

void PLP_EventLighting::Reset()
{
	myEnabledFlag = false;
	myCurrentEffect = EFFECT_NONE;
	myFirstColor = 0;
	mySecondColor = 0;
	mySpeed = 0.0f;
	myPhase = 0.0f;
	myEndTime = 0.0f;
}

void PLP_EventLighting::Start(bool aMultiplayerFlag)
{
	myEnabledFlag = QC_DellLightFX::IsLoaded() && aMultiplayerFlag;
	if (myEnabledFlag)
		QC_DellLightFX::SetColor(QC_DellLightFX::NO_COLOR);
}

void PLP_EventLighting::StartEffect(s32 anEffect)
{
	if (!myEnabledFlag || anEffect < 0 || anEffect >= EFFECT_NONE || !locEffects[anEffect].myValidFlag)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	// EFFECT_NONE is above every effect number, so when idle it is the time test that lets an
	// effect in. Effect 2 started at 100 ends at 102; a repeat at 101.5 is dropped and does not
	// move the end.
	if (myCurrentEffect >= anEffect && now <= myEndTime)
		return;
	const Effect& effect = locEffects[anEffect];
	myCurrentEffect = anEffect;
	myFirstColor = effect.myFirstColor;
	mySecondColor = effect.mySecondColor;
	mySpeed = effect.mySpeed;
	myEndTime = now + effect.myDuration;
	// The reminder keeps its phase: set to 0 at each one-second renewal, it would hardly leave its
	// black half.
	if (effect.myRestartPhaseFlag)
		myPhase = 0.0f;
}

void PLP_EventLighting::Update(s32 aSpendableCredits)
{
	if (!myEnabledFlag)
		return;
	// This comes before the expiry test, so a reminder that has just run out is renewed without
	// ending first.
	if (aSpendableCredits >= ourCreditsReminder)
		StartEffect(EFFECT_CREDITS_LEFT);
	if (myEndTime == 0.0f)
		return;
	if (QI_Time::ourCurrentTime > myEndTime)
	{
		QC_DellLightFX::SetColor(QC_DellLightFX::NO_COLOR);
		myEndTime = 0.0f;
		myPhase = 0.0f;
		myCurrentEffect = EFFECT_NONE;
		return;
	}
	myPhase += mySpeed * QI_Time::ourElapsedTime;
	// The overshoot is dropped, not carried over: a phase of 1.2 becomes 0, and the next cycle
	// starts with its first colour.
	if (myPhase >= 1.0f)
		myPhase = 0.0f;
	QC_DellLightFX::SetColor(myPhase < 0.5f ? myFirstColor : mySecondColor);
}

void PLP_EventLighting::TurnOff()
{
	if (myEnabledFlag)
		QC_DellLightFX::SetColor(QC_DellLightFX::NO_COLOR);
}
