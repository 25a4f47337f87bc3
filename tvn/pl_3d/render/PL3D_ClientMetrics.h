// PL3D_ClientMetrics: the machine's facts, the graphics options and the
// frame-rate statistics of each match as key/value records for the online
// service (its client metrics). Keys up to 15 characters, values up to 95;
// keys beginning with "#" carry numbers ("%u").
//
// The records go through the online messaging service (ourSender, installed
// by the application when the online session has sent its system report;
// null: nothing is measured or sent). Start is called then, Update once per
// frame by the application's update.
//
// Main thread; the focus losses are counted by the window code.
#pragma once

#include "QC_Types.h"

#include <atomic>

struct PL3D_ClientMetric
{
	char myKey[16] = {};
	char myValue[96] = {};
};

// The frame's facts Update reads (the application's and the play mode's).
struct PL3D_MetricsFrame
{
	f32 myFrameTime = 0.0f; // seconds
	bool myLoadingEventFlag = false; // a play or replay loading event is current
	bool myPlayingFlag = false; // a match is being played
	bool myVoiceTransmittingFlag = false; // the voice chat client transmits
	bool myGameModeEndedFlag = false; // the game mode's second operation answered true
};

class PL3D_ClientMetrics
{
public:
	// Sends aCount records with the context (2, 3 or 4); the service's
	// answer.
	using Sender = bool (*)(const PL3D_ClientMetric* aRecords, u32 aCount, s32 aContext);
	static inline Sender ourSender = nullptr;
	// Incremented whenever the window loses the focus.
	static inline std::atomic<u32> ourFocusLosses{0};
	// Whether the input has a game pad (the input system answers).
	static inline bool (*ourGamepadQuery)() = nullptr;

	static void Start();
	static void Update(const PL3D_MetricsFrame& aFrame);
	static bool SendHardware();
	static bool SendGraphicsOptions();
	static bool SendFrameStats();

	// What the power supplies tell of the system battery: whether there is
	// one, whether the machine runs on it, its charge in percent (0 to 100)
	// and the seconds it lasts at the present draw (-1 when not known).
	struct PowerDetails
	{
		bool myLaptopFlag = false;
		bool myOnBatteryFlag = false;
		s32 myPercent = 0;
		s32 mySecondsLeft = -1;
	};
	static PowerDetails ReadPowerDetails();
	// The power status of the machine: a system battery, and running on it.
	static void ReadPowerStatus(bool& aLaptopOut, bool& aOnBatteryOut);
	// ReadPowerStatus as QC_System's power hook (installed at start-up):
	// on mains unless on battery, battery flag 128 without a system battery.
	static bool ReadPowerStatusHook(u8& aACLineStatusOut, u8& aBatteryFlagOut);
	// Where the power supplies are listed (tests point it elsewhere).
	static inline const char* ourPowerSupplyFolder = "/sys/class/power_supply";

	// The measurement (read by the tests).
	static inline bool ourStartedFlag = false;
	static inline bool ourCollectingFlag = false;
	static inline bool ourSkipFlag = true;
	static inline double ourElapsed = 0.0;
	static inline f32 ourLowest = 0.0f;
	static inline f32 ourHighest = 0.0f;
	static inline f32 ourAverage = 0.0f;
	static inline double ourWeight = 0.0;
	static inline f32 ourVoiceTime = 0.0f;
	static inline bool ourTimerProblemSentFlag = false;
};
