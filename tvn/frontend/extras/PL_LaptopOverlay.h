// PL_LaptopOverlay: the small overlay for portable computers drawn over
// every screen: a battery icon with the time left, or a charging animation
// on mains power, and a wireless signal icon. Its icons, places and font are
// the data's "myMobileOverlay"; the game options' myShowBatteryLevelsFlag
// and myShowWirelessFlag switch its halves, the option "nolaptopicons" and
// the console variable "LaptopIcons" the whole overlay. Nothing is drawn on
// a machine without a system battery. The charging animation steps every
// 800 ms of the frame clock.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;
class PLCO_GameOptions;

class PL_LaptopOverlay
{
public:
	static constexpr u32 ICON_COUNT = 6;

	// One frame's readings.
	struct Reading
	{
		bool myBatteryFlag = false; // a system battery reports
		s32 mySecondsLeft = -1; // -1: on mains power
		f32 myLevel = 0.0f; // 0 to 1
		bool myWirelessFlag = false;
		f32 mySignal = 0.0f; // 0 to 1
	};
	// What a frame shows: icon indices (-1 none) and the time text.
	struct Picture
	{
		s32 myBatteryIcon = -1;
		std::string myText;
		s32 myWlanIcon = -1;
	};

	// Reads aRoot's "myMobileOverlay" (may be null) and registers
	// "LaptopIcons" with the console when there is one; aOptions may be null
	// (both halves count as on).
	PL_LaptopOverlay(const PLCO_GameOptions* aOptions, const Ice* aRoot);
	~PL_LaptopOverlay();
	PL_LaptopOverlay(const PL_LaptopOverlay&) = delete;
	PL_LaptopOverlay& operator=(const PL_LaptopOverlay&) = delete;

	// The machine's battery and wireless now (the power-supply folder of
	// PL3D_ClientMetrics and the network layer's adapter).
	static Reading ReadMachine();
	// What to show for aReading at aMilliseconds of the frame clock.
	static Picture Compose(const Reading& aReading, bool aShowBatteryFlag, bool aShowWirelessFlag, u64 aMilliseconds);

	// This frame's picture (test mode: made-up values); nothing when
	// disabled.
	Picture ComposeFrame() const;
	// Draws this frame's picture with the GUI drawer (none: nothing).
	void Draw();

	bool IsEnabled() const { return myEnabledFlag; }
	void SetEnabled(bool aFlag) { myEnabledFlag = aFlag; }
	void SetTestMode(bool aFlag) { myTestModeFlag = aFlag; }
	const std::string& GetBatteryIcon(u32 anIndex) const { return myBatteryIcons[anIndex]; }
	const std::string& GetWlanIcon(u32 anIndex) const { return myWlanIcons[anIndex]; }

private:
	void PrivDrawIcon(const std::string& aTexture, const f32 aPosition[2], const f32 aSize[2]) const;

	const PLCO_GameOptions* myOptions;
	std::string myBatteryIcons[ICON_COUNT];
	f32 myBatteryPosition[2] = {};
	f32 myBatterySize[2] = {};
	std::string myWlanIcons[ICON_COUNT];
	f32 myWlanPosition[2] = {};
	f32 myWlanSize[2] = {};
	f32 myTextPosition[2] = {};
	std::string myFont;
	bool myTestModeFlag = false;
	// Registered with the console as "LaptopIcons".
	bool myEnabledFlag = true;
	bool myRegisteredFlag = false;
};
