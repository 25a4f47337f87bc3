/*
 * Turns sparse unit frames into motion that advances on each update. A record keeps three frames:
 * where the unit came from, the latest one received, and the one on display. ApplyFrame moves the
 * displayed frame into the start, stores the new target and derives rates from the two; Step
 * advances the displayed frame by those rates, and Push hands it out in the player's units. The
 * reset and snap flags tie the methods together: a unit that has just become visible stays put
 * until a frame arrives, then jumps to it.
 */
#include "PLR_LerpContainer.h"

#include "PLCO_AimRecord.h"
#include "PLCO_IPlayer.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locPi = 3.14159265358979f;
	constexpr f32 locTwoPi = 6.28318530718f;
	// Keeps the smoothing time longer than one update, so a unit needs more than a single Step to
	// cover it.
	constexpr f32 locMinStep = 0.01f;
	constexpr f32 locFrameDuration = 0.3f;
	constexpr f32 locLateSlack = 0.05f;
	constexpr f32 locMarginPause = 0.5f;
	constexpr f32 locTurnLimit = 1.0f;
	// Measured between a unit's previous frame and the new one; the three ages below it count from
	// the latest frame to now.
	constexpr f32 locTweakAge = 0.7f;
	constexpr f32 locHeadingAge = 0.45f;
	constexpr f32 locFullSpeedAge = 0.7f;
	constexpr f32 locStopAge = 1.7f;
	constexpr s32 locMaxSkip = 10;
	constexpr u8 locFiringFlag = 1;

	f32 PrivNow() { return QI_Time::ourCurrentTime.load(); }
	f32 PrivStep() { return QI_Time::ourElapsedTime.load(); }

	// Into -pi..pi.
	f32 PrivWrapSigned(f32 anAngle)
	{
		if (!std::isfinite(anAngle))
			return 0.0f;
		// fmod keeps the sign of its input, so a negative remainder is lifted by one turn. 3.5
		// becomes 6.6416, then 0.3584, then -2.7832; -4 becomes -0.8584, then 5.4248, then 2.2832.
		f32 wrapped = std::fmod(anAngle + locPi, locTwoPi);
		if (wrapped < 0.0f)
			wrapped += locTwoPi;
		return wrapped - locPi;
	}

	// Into 0..2 pi.
	f32 PrivWrapPositive(f32 anAngle)
	{
		if (!std::isfinite(anAngle))
			return 0.0f;
		f32 wrapped = std::fmod(anAngle, locTwoPi);
		return wrapped < 0.0f ? wrapped + locTwoPi : wrapped;
	}

	// Turns anAngle towards aTarget along the shorter arc by no more than
	// aMaxTurn; the result lies in 0..2 pi.
	f32 PrivTurnTowards(f32 anAngle, f32 aTarget, f32 aMaxTurn)
	{
		// Wrapping the difference picks the shorter way across zero: from 6.2 to 0.1 it is 0.183
		// instead of -6.1, so a limit of 0.05 gives 6.25.
		const f32 difference = PrivWrapSigned(aTarget - anAngle);
		if (std::fabs(difference) <= aMaxTurn)
			return PrivWrapPositive(aTarget);
		return PrivWrapPositive(anAngle + (difference < 0.0f ? -aMaxTurn : aMaxTurn));
	}

	f32 PrivDistance(const f32* aFrom, const f32* aTo)
	{
		const f32 dx = aTo[0] - aFrom[0];
		const f32 dy = aTo[1] - aFrom[1];
		const f32 dz = aTo[2] - aFrom[2];
		return std::sqrt(dx * dx + dy * dy + dz * dz);
	}

	void PrivCopyPosition(f32* aTo, const f32* aFrom)
	{
		aTo[0] = aFrom[0];
		aTo[1] = aFrom[1];
		aTo[2] = aFrom[2];
	}
}

// The records for all ids are made here and the vector keeps its size, so a unit id below
// ourMaxUnits is its index.
PLR_LerpContainer::PLR_LerpContainer(bool anAdaptiveFlag) : myRecords(ourMaxUnits), myAdaptiveFlag(anAdaptiveFlag)
{
}

void PLR_LerpContainer::StartUnitFrames(f32 aFrameInterval)
{
	const f32 now = PrivNow();
	// With an interval of 0.3 s and a margin of 0.1 s, a batch more than 0.45 s after the previous
	// one is late and lifts the margin to 0.13 s. One raise blocks the next for half a second. The
	// margin also moves with the adaptive flag off; ApplyFrame then ignores it.
	if (now - locMarginPause > myLastMarginIncreaseTime && now > myLastBatchStartTime + myLagMargin + aFrameInterval + locLateSlack)
	{
		myLagMargin = std::min(myLagMargin + ourMarginStep, ourMaxMargin);
		myLastMarginIncreaseTime = now;
		QC_LOG("LagMargin Incresed: %f, (enabled %i)", double(myLagMargin), myAdaptiveFlag ? 1 : 0);
	}
	myLastBatchStartTime = now;
}

void PLR_LerpContainer::ResetUnit(u16 aUnit, const f32* aPosition, f32 aHeading, u8 aShooterCount)
{
	if (aUnit >= ourMaxUnits)
		return;
	Record& record = myRecords[aUnit];
	// The rates only grow. Entries beyond the new shooter count may be left from an earlier unit
	// with this id; Step does not read past myCreationShooterCount.
	if (record.myShooterRates.size() < aShooterCount)
		record.myShooterRates.resize(aShooterCount);
	std::fill(record.myShooterRates.begin(), record.myShooterRates.begin() + aShooterCount, ShooterRate());
	record.myCreationShooterCount = aShooterCount;
	// A new unit starts hidden, so the next visibility mask that shows it sees the change and asks
	// for a reset.
	record.myVisibleFlag = false;
	record.myActiveFlag = true;
	record.myResetFlag = false;
	record.mySnapFlag = true;
	Frame& target = record.myTarget;
	PrivCopyPosition(target.myPosition, aPosition);
	target.myHeading = aHeading;
	target.myAngles[0] = aHeading;
	target.myAngles[1] = 0.0f;
	target.myAngles[2] = 0.0f;
	target.myTime = PrivNow();
	target.myShooters.assign(aShooterCount, Shooter{0.0f, 0.0f, 0, 16});
	// All three frames carry the same time, and Step moves nothing while the target is not newer
	// than the start.
	record.myStart = target;
	record.myShown = target;
}

void PLR_LerpContainer::SetVisibility(const u8* aMask, u32 aByteCount)
{
	for (u32 i = 0; i < ourMaxUnits; ++i)
	{
		Record& record = myRecords[i];
		// Unit 77 is bit 5 of byte 9. A null mask, or a byte past aByteCount, hides the unit.
		const bool setFlag = aMask && i / 8 < aByteCount && ((aMask[i / 8] >> (i % 8)) & 1u);
		if (setFlag)
		{
			// Only the change from hidden to visible resets; a unit that stays visible keeps its
			// smoothing. Clearing the received flag keeps Step from snapping to a target that went
			// stale while the unit was hidden.
			if (!record.myVisibleFlag)
			{
				record.myResetFlag = true;
				record.myFrameReceivedFlag = false;
			}
			record.myVisibleFlag = true;
		}
		else
			record.myVisibleFlag = false;
	}
}

void PLR_LerpContainer::Deactivate(u16 aUnit)
{
	// Step and Push skip the record from here on; ResetUnit is what turns it on again.
	if (aUnit < ourMaxUnits)
		myRecords[aUnit].myActiveFlag = false;
}

void PLR_LerpContainer::ApplyFrame(u16 aUnit, const PLR_UnitFrameRecord& aFrame, bool aSnapRequestFlag)
{
	if (aUnit >= ourMaxUnits)
		return;
	Record& record = myRecords[aUnit];
	const f32 now = PrivNow();
	record.myFrameReceivedFlag = true;
	if (aSnapRequestFlag)
		record.myResetFlag = true;

	const f32 gap = now - record.myLastFrameTime;
	myTimeBetweenUnitFrames = gap;
	record.myLastFrameTime = now;

	if (myExtrapolateFlag)
	{
		// A unit waiting to snap needs this very frame, so nothing is skipped for it.
		if (record.myResetFlag || !record.myVisibleFlag)
			record.mySkipCounter = 0;
		else
		{
			// Counts the frame times missed since the unit's last frame. A gap of 1.4 s gives 4 -
			// 1 = 3: this frame and the next two of the bunch are dropped, the fourth is used. A
			// count above locMaxSkip is cleared instead, so after a very long gap the frame is
			// applied at once.
			const s32 behind = std::max(s32(gap * ourFrameRate) - 1, 0);
			record.mySkipCounter += behind;
			if (record.mySkipCounter > locMaxSkip)
				record.mySkipCounter = 0;
			if (record.mySkipCounter > 0)
			{
				// Frames that come in a bunch after a stall are dropped
				// until the unit is back in step with the batches.
				--record.mySkipCounter;
				return;
			}
			record.mySkipCounter = 0;
		}
	}

	Frame& target = record.myTarget;
	Frame& start = record.myStart;
	// A second frame within the same update only replaces the target. Taking the start again would
	// give both frames the same time, and the rates below would not be computed.
	if (now != target.myTime)
	{
		const f32 oldTargetTime = target.myTime;
		start = record.myShown;
		start.myTime = oldTargetTime;
	}
	target.myHeading = aFrame.myHeading;
	for (u32 i = 0; i < 3; ++i)
		target.myAngles[i] = aFrame.myAngles[i];
	PrivCopyPosition(target.myPosition, aFrame.myPosition);
	target.myTime = now;

	if (myExtrapolateFlag && myTweaksFlag && !record.myResetFlag && record.myVisibleFlag && now - start.myTime > locTweakAge)
	{
		const f32 length = PrivDistance(start.myPosition, target.myPosition);
		if (length > 0.0f)
		{
			const f32 newDirection = std::atan2((target.myPosition[0] - start.myPosition[0]) / length,
				(target.myPosition[2] - start.myPosition[2]) / length);
			// myMotion still holds the direction of the previous frame here, so this test has to
			// run before the rates are renewed. A unit that stood still has zero motion, which
			// atan2 turns into direction 0.
			const f32 oldDirection = std::atan2(record.myMotion[0], record.myMotion[2]);
			if (std::fabs(PrivWrapSigned(newDirection - oldDirection)) > locTurnLimit)
			{
				// A sharp turn after a long silence: start from where the
				// unit is shown rather than jump back along the old path.
				PrivCopyPosition(target.myPosition, record.myShown.myPosition);
				// With both ends equal, the speed and motion below come out as zero and the unit
				// holds its place until its next frame.
				PrivCopyPosition(start.myPosition, record.myShown.myPosition);
			}
		}
	}

	const u8 count = std::min<u8>(aFrame.myShooterCount, u8(PLR_UnitFrameRecord::ourMaxShooters));
	target.myShooters.resize(count);
	for (u8 i = 0; i < count; ++i)
		target.myShooters[i] = aFrame.myShooters[i];

	if (record.myResetFlag)
		record.mySnapFlag = true;

	if (target.myTime > start.myTime && !record.mySnapFlag)
	{
		const f32 margin = (myAdaptiveFlag ? myLagMargin : ourStartMargin) + locFrameDuration;
		// Without adaption this is 0.1 + 0.3 = 0.4 s, so a distance of 4 units gives a speed of
		// 10. After a slow update of 0.6 s it is 0.61 s.
		const f32 duration = std::max(margin, PrivStep() + locMinStep);
		const f32 factor = 1.0f / duration;
		// Rates carry no sign; Step works out the direction of the turn.
		record.myHeadingRate = std::fabs(PrivWrapSigned(target.myHeading - start.myHeading)) * factor;
		for (u32 i = 0; i < 3; ++i)
			record.myAngleRates[i] = std::fabs(PrivWrapSigned(target.myAngles[i] - start.myAngles[i])) * factor;
		const f32 oldSpeed = record.mySpeed;
		const f32 length = PrivDistance(start.myPosition, target.myPosition);
		record.mySpeed = length * factor;
		for (u32 i = 0; i < 3; ++i)
			record.myMotion[i] = length > 0.0f ? (target.myPosition[i] - start.myPosition[i]) / length : 0.0f;
		// Limits the gain per frame: from 5 towards 14 the speed becomes 11. Slowing down is not
		// limited.
		if (myExtrapolateFlag && !record.myResetFlag && record.mySpeed - oldSpeed > ourMaxSpeedGain)
			record.mySpeed = oldSpeed + ourMaxSpeedGain;
		const size_t shooters = std::min({size_t(count), record.myShooterRates.size(), start.myShooters.size()});
		for (size_t i = 0; i < shooters; ++i)
		{
			record.myShooterRates[i].myAngle1 = std::fabs(PrivWrapSigned(target.myShooters[i].myAngle1 - start.myShooters[i].myAngle1)) * factor;
			record.myShooterRates[i].myAngle2 = std::fabs(PrivWrapSigned(target.myShooters[i].myAngle2 - start.myShooters[i].myAngle2)) * factor;
		}
	}
	else
	{
		// A unit about to snap has no direction to continue in, so dead reckoning leaves it where
		// it lands.
		record.myMotion[0] = record.myMotion[1] = record.myMotion[2] = 0.0f;
	}
}

void PLR_LerpContainer::Step()
{
	const f32 now = PrivNow();
	const f32 dt = PrivStep();
	for (Record& record : myRecords)
	{
		if (!record.myActiveFlag || !record.myVisibleFlag)
			continue;
		Frame& shown = record.myShown;
		const Frame& target = record.myTarget;
		const Frame& start = record.myStart;
		if (record.mySnapFlag && record.myFrameReceivedFlag)
		{
			PrivCopyPosition(shown.myPosition, target.myPosition);
			shown.myHeading = target.myHeading;
			for (u32 i = 0; i < 3; ++i)
				shown.myAngles[i] = target.myAngles[i];
			// The displayed shooter count stays the one given at creation, whatever count the
			// frame carries.
			shown.myShooters.resize(record.myCreationShooterCount);
			for (size_t i = 0; i < shown.myShooters.size() && i < target.myShooters.size(); ++i)
				shown.myShooters[i] = target.myShooters[i];
			record.mySnapFlag = false;
			record.myResetFlag = false;
			continue;
		}
		// Either the unit still waits for the frame it will snap to, or no frame newer than its
		// start has come.
		if (record.myResetFlag || !(target.myTime > start.myTime))
			continue;

		for (u32 i = 0; i < 3; ++i)
			shown.myAngles[i] = PrivTurnTowards(shown.myAngles[i], target.myAngles[i], record.myAngleRates[i] * dt);

		if (myExtrapolateFlag)
		{
			const f32 age = now - target.myTime;
			if (age >= 0.0f)
			{
				if (age < locHeadingAge)
				{
					// The heading turns in the direction of the last change for 0.45 s and then
					// holds; it is not stopped at the target as in the other branch.
					const f32 turn = PrivWrapSigned(target.myHeading - start.myHeading);
					const f32 step = record.myHeadingRate * dt;
					shown.myHeading = PrivWrapPositive(shown.myHeading + (turn < 0.0f ? -step : step));
				}
				f32 distance = record.mySpeed * dt;
				// The factor is 1 at 0.7 s, so the speed does not jump there; it is 0.5 at 1.2 s
				// and 0 from 1.7 s on.
				if (age >= locFullSpeedAge)
					distance *= std::max(locStopAge - age, 0.0f);
				f32 next[3];
				for (u32 i = 0; i < 3; ++i)
					next[i] = shown.myPosition[i] + record.myMotion[i] * distance;
				// A step that would leave the map is dropped whole, so the unit waits at the edge.
				// The height is not tested.
				if (next[0] >= 0.0f && next[0] <= myMapWidth && next[2] >= 0.0f && next[2] <= myMapHeight)
					PrivCopyPosition(shown.myPosition, next);
			}
		}
		else
		{
			shown.myHeading = PrivTurnTowards(shown.myHeading, target.myHeading, record.myHeadingRate * dt);
			const f32 left = PrivDistance(shown.myPosition, target.myPosition);
			const f32 step = record.mySpeed * dt;
			// Also keeps the division below from running with a distance of zero.
			if (left <= step || left <= 0.0f)
				PrivCopyPosition(shown.myPosition, target.myPosition);
			else
				for (u32 i = 0; i < 3; ++i)
					shown.myPosition[i] += (target.myPosition[i] - shown.myPosition[i]) / left * step;
		}

		const size_t shooters = std::min({size_t(record.myCreationShooterCount), shown.myShooters.size(), target.myShooters.size(),
			record.myShooterRates.size()});
		for (size_t i = 0; i < shooters; ++i)
		{
			shown.myShooters[i].myAngle1 = PrivTurnTowards(shown.myShooters[i].myAngle1, target.myShooters[i].myAngle1,
				record.myShooterRates[i].myAngle1 * dt);
			shown.myShooters[i].myAngle2 = PrivTurnTowards(shown.myShooters[i].myAngle2, target.myShooters[i].myAngle2,
				record.myShooterRates[i].myAngle2 * dt);
		}
	}
	// The decay is per second: one raise of 0.03 s takes about 13.5 s to wear off.
	myLagMargin = std::max(myLagMargin - dt * ourMarginDecay, ourStartMargin);
}

bool PLR_LerpContainer::Push(PLCO_IPlayer& aPlayer)
{
	// Half a turn is step 128. An angle just below a full turn rounds to 256, which the mask below
	// brings back to 0.
	constexpr f32 headingStep = locTwoPi / 256.0f;
	for (u32 i = 0; i < ourMaxUnits; ++i)
	{
		const Record& record = myRecords[i];
		if (!record.myVisibleFlag || !record.myActiveFlag)
			continue;
		const Frame& shown = record.myShown;
		// The player view takes a frame as the game gives it: the heading
		// in 256 steps, the speed in whole units a second, the firing bit.
		const u8 heading = u8(s32(std::lround(PrivWrapPositive(shown.myHeading) / headingStep)) & 0xff);
		// The fraction is dropped: 12.9 goes out as 12.
		const u8 speed = u8(std::clamp(record.mySpeed, 0.0f, 255.0f));
		// The first shooter alone decides the firing bit.
		const u8 flags = !shown.myShooters.empty() && shown.myShooters[0].myFlag ? locFiringFlag : 0;
		// Each shooter's aim as shown: heading, pitch, has-target flag and
		// the target's owner slot.
		PLCO_AimRecord aims[PLR_UnitFrameRecord::ourMaxShooters];
		const u8 count = u8(std::min<size_t>(shown.myShooters.size(), PLR_UnitFrameRecord::ourMaxShooters));
		for (u8 s = 0; s < count; ++s)
		{
			aims[s].myHeading = shown.myShooters[s].myAngle1;
			aims[s].myPitch = shown.myShooters[s].myAngle2;
			aims[s].myHasTargetFlag = shown.myShooters[s].myFlag ? 1 : 0;
			aims[s].myTargetPlayerIndex = shown.myShooters[s].myValue;
		}
		// Angles 1 to 3 as shown: the look heading, look pitch and roll, in
		// [0, 2 pi) as the game keeps them (a frame the unit snapped to
		// holds them as the wire gave them, -8 to 8).
		if (!aPlayer.UnitFrame(u16(i), shown.myPosition[0], shown.myPosition[1], shown.myPosition[2], heading, speed, flags, 0xffff,
				PrivWrapPositive(shown.myAngles[0]), PrivWrapPositive(shown.myAngles[1]), PrivWrapPositive(shown.myAngles[2]), count,
				count > 0 ? aims : nullptr))
			return false;
	}
	return true;
}

void PLR_LerpContainer::Update(PLCO_IPlayer* aPlayer)
{
	// Runs without a player too, so positions and margin keep up with the clock; with one, Push
	// hands out the values just moved.
	Step();
	if (aPlayer)
		(void)Push(*aPlayer);
}
