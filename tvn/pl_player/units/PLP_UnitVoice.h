// PLP_UnitVoice: what a client unit asks of the player view's unit voice
// feedback and combat grid: the cells around it in combat when it is shot
// at or loses health, its report and chatter when a hit hurts, its kill
// report and chatter, and the stress decay its frame update applies. The
// view's unit voice feedback implements it; the unit table hands it to every
// unit it makes (none: the units are silent and mark no combat).
//
// What the voices keep of one unit (PLP_UnitVoiceState) is the unit's own
// (PLP_Unit::myVoiceState): a unit made again in a slot starts calm and
// silent, and a unit's answer and chatter voices go with it. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLP_Unit;
class PLP_UnitContainer;
class QS2_SoundInstance;

struct PLP_UnitVoiceState
{
	// The answer to orders and the reports; the chatter near the camera,
	// kept at the unit's position by its frame. Both owned (released when
	// the unit goes).
	QS2_SoundInstance* myVoice = nullptr;
	QS2_SoundInstance* myChatter = nullptr;
	// Times of the frame clock (seconds) before which the unit reports or
	// chatters no more.
	f32 myReportCooldown = 0.0f;
	f32 myChatterCooldown = 0.0f;
	// Select, move and attack, each 0 to 1.
	f32 myStress[3] = { 0.0f, 0.0f, 0.0f };
	// The voice says an offensive ability's line.
	bool myOffensiveAbilityFlag = false;
	// The anti-air warning was given and holds until the unit leaves the
	// threatened cells.
	bool myAAWarningGivenFlag = false;
};

class PLP_UnitVoice
{
public:
	virtual ~PLP_UnitVoice() = default;

	// The combat grid's cells around aPosition are in combat for 5 s.
	virtual void MarkCombat(const QC_Vector3f& aPosition) = 0;
	// A local unit hit hard reports it (the attacker's combined type picks
	// the list); any unit hit hard may chatter.
	virtual void PlayUnderFireFeedback(PLP_Unit& aUnit, s32 anAttackerCombinedType) = 0;
	virtual void PlayUnderFireChatter(PLP_Unit& aUnit) = 0;
	// The killer's report of aVictim (null: unknown) and the kill chatter.
	virtual void PlayKillShotFeedback(PLP_Unit& aKiller, const PLP_Unit* aVictim) = 0;
	virtual void PlayKillChatter(PLP_Unit& aKiller, PLP_Unit& aVictim, const PLP_UnitContainer& aUnits) = 0;
	// How much of each stress a second takes away.
	virtual f32 GetStressDecayPerSecond() const = 0;
};
