// The representation's fades, its brightness pulse, its alpha over its
// attached parts, its orientation and its position.
#include "PL3D_Rep.h"

#include "PL3D_PropEntries.h"

#include "QC_Vector3.h"
#include "QI_Time.h"
#include "QR_MainObject.h"

#include <algorithm>
#include <cmath>

bool PL3D_Rep::FadeIn(f32 aSeconds)
{
	// A fade that ends in deletion cannot be reversed, and an opaque model has nothing to fade.
	if ((myFadeSpeed < 0.0f && myDeleteWhenFadedFlag) || !myModel || GetAlpha() == 255)
		return false;
	// The speed is in full alphas per second: 4 seconds give 0.25. A duration of zero or less
	// counts as one second.
	myFadeSpeed = aSeconds > 0.0f ? 1.0f / aSeconds : 1.0f;
	if (ourFadeOutHook)
		ourFadeOutHook(this);
	return true;
}

bool PL3D_Rep::FadeOut(bool aDeleteFlag, f32 aSeconds)
{
	// A running fade that deletes keeps its speed and its flag; a later call cannot turn it into
	// one that spares the object.
	if (myFadeSpeed < 0.0f && myDeleteWhenFadedFlag)
		return false;
	myDeleteWhenFadedFlag = aDeleteFlag;
	FadeOut(aSeconds > 0.0f ? -1.0f / aSeconds : -1.0f);
	return true;
}

void PL3D_Rep::SetAlpha(u32 anAlpha)
{
	if (!myModel)
		return;
	myModel->SetAlpha(anAlpha, -1);
	// Sleeping lists are skipped. The calls recurse, so a part passes the alpha on to its own
	// attachments.
	if (myWreckParts && myWreckParts->myFlag)
	{
		for (PL3D_WreckFx* part : myWreckParts->myParts)
		{
			if (part && part->myRep)
				part->myRep->SetAlpha(anAlpha);
		}
	}
	if (myAddons && myAddons->myFlag)
	{
		for (PL3D_AddonEntry& entry : myAddons->myEntries)
		{
			if (entry.myRep)
				entry.myRep->SetAlpha(anAlpha);
		}
	}
	if (mySlots && mySlots->myFlag)
	{
		for (PL3D_SlotPart& part : mySlots->myParts)
		{
			if (part.myRep)
				part.myRep->SetAlpha(anAlpha);
		}
	}
}

void PL3D_Rep::SetColor(u32 aColour)
{
	// SetColor reaches attachments but not the model of the object it is called on, so a part's
	// model is coloured here before the call goes deeper.
	const auto colour = [aColour](PL3D_Rep* aPart) {
		if (!aPart)
			return;
		if (aPart->myModel)
			aPart->myModel->SetColor(aColour, -1);
		aPart->SetColor(aColour);
	};
	if (myWreckParts && myWreckParts->myFlag)
	{
		for (PL3D_WreckFx* part : myWreckParts->myParts)
		{
			if (part)
				colour(part->myRep);
		}
	}
	if (myAddons && myAddons->myFlag)
	{
		for (PL3D_AddonEntry& entry : myAddons->myEntries)
			colour(entry.myRep);
	}
	if (mySlots && mySlots->myFlag)
	{
		for (PL3D_SlotPart& part : mySlots->myParts)
			colour(part.myRep);
	}
}

void PL3D_Rep::SetAlphaPulse(bool anOnFlag, f32 anAttenuation, f32 aFrequency, f32 aDuration)
{
	if (anOnFlag)
	{
		// Only a pulse that was off starts afresh; changing a running one keeps its phase, so the
		// brightness does not jump back to the start.
		if (!myPulse.myOnFlag)
		{
			myPulse = Pulse();
			myPulse.myOnFlag = true;
		}
		myPulse.myAttenuation = anAttenuation;
		myPulse.myFactor = 1.0f - anAttenuation;
		// Cycles per second become radians per second.
		myPulse.myAngularSpeed = aFrequency * 6.2831855f;
		// An end time of 0 means no end, which is why UpdateFade tests for a value above 0.
		myPulse.myEndTime = aDuration != 0.0f ? QI_Time::ourCurrentTime.load(std::memory_order_relaxed) + aDuration : 0.0f;
	}
	else
	{
		myPulse = Pulse();
		if (myModel)
			myModel->SetAlpha(255, -1);
	}
	if (ourFadeOutHook)
		ourFadeOutHook(this);
}

// Returns false in the call that ends a fade. The object may then have deleted itself, so the
// caller must not touch it after false unless it knows the fade spares it.
bool PL3D_Rep::UpdateFade(f32 aNow, f32 aFrameTime)
{
	// 1.
	if (myPulse.myOnFlag)
	{
		// The value swings between 0 at phase 0 and 254 x myFactor at half a turn: an attenuation
		// of 0.25 gives a peak of 190.
		myPulse.myPhase += myPulse.myAngularSpeed * aFrameTime;
		if (myPulse.myEndTime > 0.0f && myPulse.myEndTime < aNow)
			myPulse.myValue = 0;
		else
			myPulse.myValue = s32((1.0f - std::cos(myPulse.myPhase)) * myPulse.myFactor * 127.0f);
	}
	// 2.
	if (myFadeSpeed == 0.0f)
		return true;
	// 3. At least one unit a frame.
	const s32 alpha = s32(GetAlpha());
	// Alpha is a whole number, so a truncated step of 0 would stall the fade: speed 0.1 over 0.02
	// seconds is 0.51, which truncates to 0 and is raised to 1.
	s32 step = s32(myFadeSpeed * aFrameTime * 255.0f);
	if (step == 0)
		step = myFadeSpeed > 0.0f ? 1 : -1;
	// 4.
	const s32 faded = alpha + step;
	if (faded > 0 && faded < 255)
	{
		SetAlpha(u32(faded));
		return true;
	}
	// 5.
	myFadeSpeed = 0.0f;
	if (faded >= 255)
	{
		SetAlpha(255);
		return false;
	}
	if (myDeleteWhenFadedFlag)
	{
		// Nothing of the object may be used after this, and it must have been created with new.
		delete this;
		return false;
	}
	myFlags &= ~u32(FLAG_ACTIVE);
	SetTrackEnabled(false);
	SetAlpha(0);
	return false;
}

void PL3D_Rep::SetOrientationHPB(f32 aHeading, f32 aPitch, f32 aBank)
{
	if (!myModel)
		return;
	f32 rows[3][3];
	PL3D_HPBRotation(aHeading, aPitch, aBank, rows);
	// Row 3 holds the position and is left alone.
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			myModel->myMatrix.m[r][c] = rows[r][c];
}

void PL3D_Rep::SetDirection(const f32 (&aDirection)[3])
{
	if (!myModel)
		return;
	// A zero vector is left as it is by each normalisation.
	auto normalised = [](QC_Vector3f aVector) { return aVector.Length2() > 0.0f ? aVector.Normalize() : aVector; };
	// Builds right, up and forward rows from the direction: (0, 0, 2) gives forward (0, 0, 1),
	// right (1, 0, 0) and up (0, 1, 0), which is no rotation.
	const QC_Vector3f ahead = normalised(QC_Vector3f(aDirection[0], aDirection[1], aDirection[2]));
	const QC_Vector3f side = normalised(QC_Vector3f(0.0f, 1.0f, 0.0f).Cross(ahead));
	const QC_Vector3f up = normalised(ahead.Cross(side));
	const f32 right[3] = {side.x, side.y, side.z}, upright[3] = {up.x, up.y, up.z}, forward[3] = {ahead.x, ahead.y, ahead.z};
	const f32* rows[3] = {right, upright, forward};
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			myModel->myMatrix.m[r][c] = rows[r][c];
}

f32 PL3D_Rep::GetPitch() const
{
	if (!myModel)
		return 0.0f;
	// Rounding can push the element slightly past 1, where asin has no result. The forward row's y
	// is negated, so looking up gives a negative pitch.
	return -std::asin(std::clamp(myModel->myMatrix.m[2][1], -1.0f, 1.0f));
}

void PL3D_Rep::SetPosition(const f32 (&aPosition)[3])
{
	if (!myModel)
		return;
	// Saved before the overwrite because the hook is given the old position.
	const f32 old[3] = {myModel->myMatrix.m[3][0], myModel->myMatrix.m[3][1], myModel->myMatrix.m[3][2]};
	for (s32 k = 0; k < 3; ++k)
		myModel->myMatrix.m[3][k] = aPosition[k];
	if (myKind == KIND_PROP && ourMoveHook)
		ourMoveHook(this, old);
}
