// The joining client's smoothing of unit frames. The host sends a batch of
// unit frames about every 0.3 s (StartUnitFrames, then one frame per unit that
// changed); the server proxy decodes each into a PLR_UnitFrameRecord and
// hands it here. Each unit moves from what is shown now towards its latest
// frame over the lag margin plus 0.3 s, and with extrapolation on keeps going
// along its last motion (full speed for 0.7 s after the frame, fading to
// nothing at 1.7 s, never leaving the map rectangle). Once per update Step
// moves the shown values and Push gives them to the player view.
//
// The clock is the frame clock: now is QI_Time::ourCurrentTime, dt
// QI_Time::ourElapsedTime. Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class PLCO_IPlayer;

// A unit's latest decoded frame (one per unit id, kept by the server proxy).
struct PLR_UnitFrameRecord
{
	static constexpr u32 ourMaxShooters = 8;
	struct Shooter
	{
		f32 myAngle1 = 0.0f;
		f32 myAngle2 = 0.0f;
		u8 myFlag = 0;
		u8 myValue = 0;
	};
	f32 myPosition[3] = {};
	f32 myHeading = 0.0f;
	// The look heading, look pitch and roll (radians).
	f32 myAngles[3] = {};
	Shooter myShooters[ourMaxShooters];
	u8 myShooterCount = 0;
};

class PLR_LerpContainer
{
public:
	static constexpr u32 ourMaxUnits = 512;
	static constexpr f32 ourFrameRate = 3.3333333f;
	static constexpr f32 ourStartMargin = 0.1f;
	static constexpr f32 ourMaxMargin = 0.45f;
	static constexpr f32 ourMarginStep = 0.03f;
	static constexpr f32 ourMarginDecay = 0.0022222223f;
	static constexpr f32 ourMaxSpeedGain = 6.0f;

	using Shooter = PLR_UnitFrameRecord::Shooter;
	struct Frame
	{
		f32 myPosition[3] = {};
		f32 myHeading = 0.0f;
		f32 myAngles[3] = {};
		f32 myTime = 0.0f;
		// The shooter count is the array's size.
		std::vector<Shooter> myShooters;
	};
	struct ShooterRate
	{
		f32 myAngle1 = 0.0f;
		f32 myAngle2 = 0.0f;
	};
	struct Record
	{
		Frame myTarget;
		Frame myStart;
		Frame myShown;
		bool myResetFlag = false;
		bool mySnapFlag = false;
		bool myVisibleFlag = false;
		bool myFrameReceivedFlag = false;
		bool myActiveFlag = false;
		f32 myHeadingRate = 0.0f;
		f32 myAngleRates[3] = {};
		f32 mySpeed = 0.0f;
		std::vector<ShooterRate> myShooterRates;
		s32 mySkipCounter = 0;
		f32 myLastFrameTime = 0.0f;
		f32 myMotion[3] = {};
		u8 myCreationShooterCount = 0;
	};

	// anAdaptiveFlag: the command line holds "lagmargin" (the margin grows
	// with late batches instead of staying at 0.1 s).
	explicit PLR_LerpContainer(bool anAdaptiveFlag = false);
	PLR_LerpContainer(const PLR_LerpContainer&) = delete;
	PLR_LerpContainer& operator=(const PLR_LerpContainer&) = delete;

	// The player view's switches ("noextrapolation", "Network.Extrapolate",
	// "Network.EnableExtrapolationTweaks").
	void SetExtrapolation(bool anExtrapolateFlag, bool aTweaksFlag)
	{
		myExtrapolateFlag = anExtrapolateFlag;
		myTweaksFlag = aTweaksFlag;
	}
	// The map rectangle dead reckoning keeps units in (0..width, 0..height).
	void SetMapSize(f32 aWidth, f32 aHeight)
	{
		myMapWidth = aWidth;
		myMapHeight = aHeight;
	}

	// Message 4, with the proxy's frame interval.
	void StartUnitFrames(f32 aFrameInterval);
	// Message 2 (UnitCreate). Ids of 512 and more are ignored.
	void ResetUnit(u16 aUnit, const f32* aPosition, f32 aHeading, u8 aShooterCount);
	// Messages 5 to 10, after decoding into aRecord.
	void ApplyFrame(u16 aUnit, const PLR_UnitFrameRecord& aRecord, bool aSnapRequestFlag);
	// Message 3: bit i of the 64-byte mask marks unit i visible.
	void SetVisibility(const u8* aMask, u32 aByteCount);
	// Messages 51 and 52.
	void Deactivate(u16 aUnit);

	// Once per update: Step, then Push when a player exists.
	void Update(PLCO_IPlayer* aPlayer);
	void Step();
	// The shown values of every active, visible unit, in id order, as the
	// player's UnitFrame; stops at the first call that answers false.
	bool Push(PLCO_IPlayer& aPlayer);

	const Record& GetRecord(u16 aUnit) const { return myRecords[aUnit]; }
	f32 GetLagMargin() const { return myLagMargin; }
	// The player view's "Network.TimeBetweenUnitFrames".
	f32 GetTimeBetweenUnitFrames() const { return myTimeBetweenUnitFrames; }

private:
	std::vector<Record> myRecords;
	f32 myLastMarginIncreaseTime = 0.0f;
	f32 myLastBatchStartTime = 0.0f;
	f32 myLagMargin = ourStartMargin;
	bool myAdaptiveFlag;
	bool myExtrapolateFlag = true;
	bool myTweaksFlag = true;
	f32 myTimeBetweenUnitFrames = 0.0f;
	f32 myMapWidth = 1536.0f;
	f32 myMapHeight = 1536.0f;
};
