/*
 * Turns battery and wireless readings into icon indices and a time text, and draws those with the
 * GUI drawer. Draw asks ComposeFrame for the frame's picture; ComposeFrame takes its readings from
 * ReadMachine or, in test mode, from the clock, and Compose alone decides what they show. Icons,
 * places and font are read once in the constructor, where absent data becomes empty text or zero.
 * The console is given the address of the enabled flag, so the destructor has to take the variable
 * out again.
 */
#include "PL_LaptopOverlay.h"

#include "PL3D_ClientMetrics.h"
#include "PLCO_GameOptions.h"
#include "QC_CommandLine.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QN_WinsockNet.h"
#include "QR_Console.h"
#include "Ice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	s32 locIcon(f32 aFraction)
	{
		// Six equal steps: 0.5 gives 3. A full 1.0 gives 6, which the clamp brings back to the
		// last icon, 5.
		return std::clamp(s32(std::trunc(aFraction * 6.0f)), 0, 5);
	}

	f32 locNumber(const Ice* aNode, const char* aName)
	{
		return aNode && Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode) : 0.0f;
	}

	std::string locText(const Ice* aNode, const char* aName)
	{
		const char* value = aNode ? Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT) : nullptr;
		return value ? value : "";
	}

	f64 locNow()
	{
		return QI_Time::ourRealCurrentTime.load();
	}
}

PL_LaptopOverlay::PL_LaptopOverlay(const PLCO_GameOptions* aOptions, const Ice* aRoot)
	: myOptions(aOptions)
{
	const Ice* data = aRoot ? Ice::GetMember(aRoot, "myMobileOverlay", Ice::FAIL_SILENT) : nullptr;
	for (u32 i = 0; i < ICON_COUNT; ++i)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "myBatteryIcon%u", i);
		myBatteryIcons[i] = locText(data, name);
		std::snprintf(name, sizeof(name), "myWlanIcon%u", i);
		myWlanIcons[i] = locText(data, name);
	}
	myBatteryPosition[0] = locNumber(data, "myBatteryPosX");
	myBatteryPosition[1] = locNumber(data, "myBatteryPosY");
	myBatterySize[0] = locNumber(data, "myBatterySizeX");
	myBatterySize[1] = locNumber(data, "myBatterySizeY");
	myWlanPosition[0] = locNumber(data, "myWlanPosX");
	myWlanPosition[1] = locNumber(data, "myWlanPosY");
	myWlanSize[0] = locNumber(data, "myWlanSizeX");
	myWlanSize[1] = locNumber(data, "myWlanSizeY");
	myTextPosition[0] = locNumber(data, "myTextPosX");
	myTextPosition[1] = locNumber(data, "myTextPosY");
	myFont = locText(data, "myFont");
	myEnabledFlag = !QC_CommandLine::IsPresent("nolaptopicons");
	if (QR_Console::ourConsole)
	{
		QR_Console::ourConsole->AddVariable("LaptopIcons", &myEnabledFlag);
		// Remembered so that the destructor removes only a variable that this object added.
		myRegisteredFlag = true;
	}
}

PL_LaptopOverlay::~PL_LaptopOverlay()
{
	if (myRegisteredFlag && QR_Console::ourConsole)
		QR_Console::ourConsole->Remove("LaptopIcons");
}

PL_LaptopOverlay::Reading PL_LaptopOverlay::ReadMachine()
{
	Reading reading;
	const PL3D_ClientMetrics::PowerDetails power = PL3D_ClientMetrics::ReadPowerDetails();
	if (!power.myLaptopFlag)
		return reading;
	reading.myBatteryFlag = true;
	// An unknown time (negative) counts as 60 seconds, since a negative value would read as mains
	// power in Compose. The overlay then shows 0:01.
	if (power.myOnBatteryFlag)
		reading.mySecondsLeft = power.mySecondsLeft >= 0 ? power.mySecondsLeft : 60;
	reading.myLevel = f32(std::min(power.myPercent, 100)) * 0.01f;
	reading.myWirelessFlag = QN_WinsockNet::HasWireless();
	if (reading.myWirelessFlag)
		reading.mySignal = QN_WinsockNet::GetWirelessSignalStrength();
	return reading;
}

PL_LaptopOverlay::Picture PL_LaptopOverlay::Compose(const Reading& aReading, bool aShowBatteryFlag, bool aShowWirelessFlag, u64 aMilliseconds)
{
	Picture picture;
	if (!aReading.myBatteryFlag)
		return picture;
	if (aShowBatteryFlag)
	{
		if (aReading.mySecondsLeft >= 0)
		{
			picture.myBatteryIcon = locIcon(aReading.myLevel);
			if (aReading.mySecondsLeft >= 60)
			{
				// The cap of 35999 seconds is 9:59, which keeps the hours to one digit. 5415
				// seconds give 1:30; the seconds left over are dropped.
				const s32 seconds = std::min(aReading.mySecondsLeft, 35999);
				char text[16];
				std::snprintf(text, sizeof(text), "%d:%02d", seconds / 3600, (seconds % 3600) / 60);
				picture.myText = text;
			}
		}
		else if (aReading.myLevel < 0.95f)
		{
			// Charging runs from one icon below the level up to icon 5, then starts over. At level
			// 0.5 the start is 3 - 1 = 2, so icons 2, 3, 4 and 5 take turns, 800 ms each. A start
			// of at most 4 leaves at least two icons to alternate.
			const s32 start = std::clamp(s32(std::trunc(aReading.myLevel * 6.0f)) - 1, 1, 4);
			picture.myBatteryIcon = start + s32((aMilliseconds / 800) % u64(6 - start));
		}
	}
	if (aReading.myWirelessFlag && aShowWirelessFlag)
		picture.myWlanIcon = locIcon(aReading.mySignal);
	return picture;
}

PL_LaptopOverlay::Picture PL_LaptopOverlay::ComposeFrame() const
{
	if (!myEnabledFlag)
		return Picture();
	const f64 now = locNow();
	Reading reading;
	if (myTestModeFlag)
	{
		reading.myBatteryFlag = true;
		reading.myLevel = 1.0f - f32(std::fmod(now * 0.2, 1.0));
		// Whole steps of 64 seconds: level 0.5 gives 2500, rounded down to 2496, shown as 0:41.
		reading.mySecondsLeft = (s32(reading.myLevel * 5000.0f) / 64) * 64;
		reading.myWirelessFlag = true;
		reading.mySignal = f32(std::fmod(now * 0.5, 1.0));
	}
	else
		reading = ReadMachine();
	const bool batteryFlag = !myOptions || myOptions->myShowBatteryLevelsFlag;
	const bool wirelessFlag = !myOptions || myOptions->myShowWirelessFlag;
	// A negative clock is raised to 0 first, as converting a negative floating-point value to an
	// unsigned type is undefined.
	return Compose(reading, batteryFlag, wirelessFlag, u64(std::max(now, 0.0) * 1000.0));
}

void PL_LaptopOverlay::PrivDrawIcon(const std::string& aTexture, const f32 aPosition[2], const f32 aSize[2]) const
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (aTexture.empty())
		return;
	const s32 texture = drawer->LoadTexture(aTexture.c_str());
	// The position is the lower left corner and the size is half the icon's extent: position (0.9,
	// 0.1) with size (0.02, 0.03) fills 0.9 to 0.94 across and 0.04 to 0.1 down.
	const f32 rect[4] = {aPosition[0], aPosition[1] - 2.0f * aSize[1], aPosition[0] + 2.0f * aSize[0], aPosition[1]};
	drawer->DrawTexture(rect, texture, 0xFFFFFFFFu, 0.0f);
}

void PL_LaptopOverlay::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// PrivDrawIcon uses the drawer without testing it and relies on this check.
	if (!myEnabledFlag || !drawer)
		return;
	const Picture picture = ComposeFrame();
	if (picture.myBatteryIcon >= 0)
		PrivDrawIcon(myBatteryIcons[picture.myBatteryIcon], myBatteryPosition, myBatterySize);
	if (!picture.myText.empty())
	{
		const s32 font = drawer->GetFontIndex(myFont.c_str());
		// The text holds digits and a colon only, so widening it character by character is exact.
		std::u16string text(picture.myText.begin(), picture.myText.end());
		const f32 width = drawer->GetTextWidth(font, text.c_str(), s32(text.size()));
		const f32 height = drawer->GetFontLineHeight(font);
		const f32 rect[4] = {myTextPosition[0] - width * 0.5f, myTextPosition[1], myTextPosition[0] + width * 0.5f, myTextPosition[1] + height};
		drawer->PrintText(font, rect, text.c_str(), rect, 0xFFFFFFFFu, 1.0f, false, false);
	}
	if (picture.myWlanIcon >= 0)
		PrivDrawIcon(myWlanIcons[picture.myWlanIcon], myWlanPosition, myWlanSize);
}
