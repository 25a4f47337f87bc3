/*
 * Collects hardware facts, graphics options and frame rates as pairs of key and text, and passes
 * them in batches with a context number to ourSender. Start resets the statistics and sends the
 * hardware and option batches. Update then takes in each frame and, when a measured stretch of
 * play ends, has SendFrameStats send the result. Without a sender nothing starts and nothing is
 * sent. The power state comes from the text files of Linux's power supply folder.
 */
#include "PL3D_ClientMetrics.h"

#include "PL3D_HardwareInfo.h"
#include "PL3D_HardwareTests.h"
#include "PL3D_Render.h"

#include "PLCO_GameOptions.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Render.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	// Key and value are cut to the record's fixed arrays and stay terminated. Variadic arguments
	// are not converted to the format's type, so callers cast narrower or enum values to u32 for
	// %u.
	QC_PRINTF_FORMAT(3, 4) void locMetric(std::vector<PL3D_ClientMetric>& aRecords, const char* aKey, const char* aFormat, ...)
	{
		PL3D_ClientMetric record;
		std::snprintf(record.myKey, sizeof(record.myKey), "%s", aKey);
		va_list arguments;
		va_start(arguments, aFormat);
		std::vsnprintf(record.myValue, sizeof(record.myValue), aFormat, arguments);
		va_end(arguments);
		aRecords.push_back(record);
	}

	// The sender gets a pointer into aRecords, which callers clear and refill afterwards, so it
	// holds only during the call.
	bool locSend(const std::vector<PL3D_ClientMetric>& aRecords, s32 aContext)
	{
		return PL3D_ClientMetrics::ourSender && PL3D_ClientMetrics::ourSender(aRecords.data(), u32(aRecords.size()), aContext);
	}

	// Any index outside the table gives anOther: with three texts, both -1 and 3 do.
	const char* locPick(const char* const* aTexts, u32 aCount, s64 anIndex, const char* anOther)
	{
		return anIndex >= 0 && u64(anIndex) < aCount ? aTexts[anIndex] : anOther;
	}

	// The level whose presets every option equals, else "Custom".
	const char* locPresetName(const PLCO_GameOptions& anOptions)
	{
		static const char* const names[] = {"Very Low", "Low", "Medium", "High", "Very High"};
		const s32 level = anOptions.GetQualityLevel();
		return level >= 0 && level < 5 ? names[level] : "Custom";
	}
}

// Each entry of the folder is one supply. The first system battery found gives the charge and the
// time left, while mains supplies only decide whether the machine runs on battery.
PL3D_ClientMetrics::PowerDetails PL3D_ClientMetrics::ReadPowerDetails()
{
	PowerDetails details;
	bool mainsFlag = false;
	bool mainsOnlineFlag = false;
	bool batteryReadFlag = false;
	std::error_code error;
	// With the error code, a folder that cannot be opened gives an empty walk instead of an
	// exception, and the details keep their defaults.
	for (const auto& entry : std::filesystem::directory_iterator(ourPowerSupplyFolder, error))
	{
		std::ifstream typeFile(entry.path() / "type");
		std::string type;
		typeFile >> type;
		std::ifstream onlineFile(entry.path() / "online");
		s32 online = -1;
		onlineFile >> online;
		std::ifstream scopeFile(entry.path() / "scope");
		std::string scope;
		scopeFile >> scope;
		// Linux marks the batteries of peripherals, such as a wireless mouse, with the scope
		// "Device"; they do not make the machine a laptop.
		if (type == "Battery" && scope != "Device")
		{
			details.myLaptopFlag = true;
			// Further batteries are not added up.
			if (batteryReadFlag)
				continue;
			batteryReadFlag = true;
			// A number a file does not hold stays -1.
			auto readNumber = [&entry](const char* aName) {
				std::ifstream file(entry.path() / aName);
				s64 value = -1;
				// A failed extraction can store 0 in the value, so -1 is put back to keep "not
				// there" apart from a real 0.
				if (!(file >> value))
					value = -1;
				return value;
			};
			// A missing capacity reads as -1 and is reported as 0 percent.
			details.myPercent = s32(std::clamp<s64>(readNumber("capacity"), 0, 100));
			const s64 energy = readNumber("energy_now");
			const s64 power = readNumber("power_now");
			const s64 charge = readNumber("charge_now");
			const s64 current = readNumber("current_now");
			s64 seconds = -1;
			// Energy over power gives hours, times 3600 seconds: 30000000 µWh at 15000000 µW is
			// 7200 s. A power of 0 must not divide, and the product needs 64 bits. Charge over
			// current is the second choice for batteries that report those instead.
			if (energy >= 0 && power > 0)
				seconds = energy * 3600 / power;
			else if (charge >= 0 && current > 0)
				seconds = charge * 3600 / current;
			details.mySecondsLeft = seconds >= 0 ? s32(std::min<s64>(seconds, 0x7FFFFFFF)) : -1;
		}
		else if (type == "Mains")
		{
			mainsFlag = true;
			// One connected mains supply is enough, whatever the others say.
			mainsOnlineFlag = mainsOnlineFlag || online == 1;
		}
	}
	// A laptop whose folder lists no mains entry is counted as not on battery.
	details.myOnBatteryFlag = details.myLaptopFlag && mainsFlag && !mainsOnlineFlag;
	return details;
}

void PL3D_ClientMetrics::ReadPowerStatus(bool& aLaptopOut, bool& aOnBatteryOut)
{
	const PowerDetails details = ReadPowerDetails();
	aLaptopOut = details.myLaptopFlag;
	aOnBatteryOut = details.myOnBatteryFlag;
}

// Gives the answer in the form of Windows' SYSTEM_POWER_STATUS: line status 0 is offline and 1
// online, and battery flag 128 means no system battery. A desktop therefore gives 1 and 128.
bool PL3D_ClientMetrics::ReadPowerStatusHook(u8& aACLineStatusOut, u8& aBatteryFlagOut)
{
	bool laptopFlag = false;
	bool onBatteryFlag = false;
	ReadPowerStatus(laptopFlag, onBatteryFlag);
	aACLineStatusOut = onBatteryFlag ? 0 : 1;
	aBatteryFlagOut = laptopFlag ? 0 : 128;
	return true;
}

void PL3D_ClientMetrics::Start()
{
	// Leaves ourStartedFlag unset, so Update keeps returning early.
	if (!ourSender)
		return;
	ourElapsed = 0.0;
	// Must be set before SendGraphicsOptions below, which refuses to send until then.
	ourStartedFlag = true;
	ourCollectingFlag = false;
	// Measuring waits for the first loading event.
	ourSkipFlag = true;
	ourLowest = ourHighest = ourAverage = 0.0f;
	ourWeight = 0.0;
	ourFocusLosses = 0;
	ourVoiceTime = 0.0f;
	(void)SendHardware();
	(void)SendGraphicsOptions();
}

// Sends two batches, context 3 for graphics and 2 for the system, and returns true only if both
// were accepted. Unlike SendGraphicsOptions it does not ask whether Start has run.
bool PL3D_ClientMetrics::SendHardware()
{
	const PL3D_Render* render = PL3D_Render::GetInstance();
	if (!ourSender || !render)
		return false;
	const PL3D_HardwareInfo& info = PL3D_HardwareInfo::ourInfo;
	static const char* const vendors[] = {"NVIDIA", "ATI"};
	static const char* const types[] = {"Dummy", "D3D9", "D3D10"};
	static const char* const agp[] = {"PCI", "Disabled", "Enabled"};
	std::vector<PL3D_ClientMetric> records;
	locMetric(records, "gpuname", "%s", info.myDescription);
	locMetric(records, "gpuvendor", "%s", locPick(vendors, 2, info.myVendorKind, "Unknown"));
	// The shift divides by 1048576, so 268435456 is sent as 256.
	locMetric(records, "#gpumem", "%u", render->GetMaxVideoMemory() >> 20);
	locMetric(records, "dxruntime", "%u.%u", u32(info.myDirectXMajor), u32(info.myDirectXMinor));
	locMetric(records, "rendertype", "%s", locPick(types, 3, QR_Render::ourRendererType, "Unknown"));
	locMetric(records, "#texunits", "%u", u32(info.myTextureUnits));
	// The major version is in the second lowest byte and the minor in the lowest: 0x0300 is sent
	// as 3.0.
	locMetric(records, "vshadermax", "%u.%u", u32(info.myVertexShaderVersion >> 8) & 0xFF, u32(info.myVertexShaderVersion) & 0xFF);
	locMetric(records, "pshadermax", "%u.%u", u32(info.myPixelShaderVersion >> 8) & 0xFF, u32(info.myPixelShaderVersion) & 0xFF);
	locMetric(records, "agpmode", "%s", locPick(agp, 3, info.myAgpMode, "Unknown"));
	locMetric(records, "#sli", "%u", info.myGpuCount);
	locMetric(records, "gpudriver", "%s", PL3D_HardwareTests::FormatDriverVersion().c_str());
	bool resultFlag = locSend(records, 3);
	records.clear();
	bool laptopFlag = false;
	bool batteryFlag = false;
	ReadPowerStatus(laptopFlag, batteryFlag);
	static const char* const timers[] = {"RDTSC", "TimeGetTime", "QPC"};
	// Remembered so that SendFrameStats reports the timer again only when its state has changed.
	ourTimerProblemSentFlag = QI_Time::HasTimerProblem();
	locMetric(records, "#hddsize", "%u", u32(info.myDiskSize));
	locMetric(records, "#hddfree", "%u", u32(info.myDiskFree));
	locMetric(records, "#laptop", "%u", laptopFlag ? 1u : 0u);
	locMetric(records, "#laptopbattery", "%u", batteryFlag ? 1u : 0u);
	locMetric(records, "timermethod", "%s", locPick(timers, 3, QI_Time::GetClockSource(), "Unknown"));
	locMetric(records, "#qpcproblem", "%u", ourTimerProblemSentFlag ? 1u : 0u);
	locMetric(records, "#gamepad", "%u", ourGamepadQuery && ourGamepadQuery() ? 1u : 0u);
	// The send stands on the left of the &&, so this batch goes out even if the first one failed.
	resultFlag = locSend(records, 2) && resultFlag;
	return resultFlag;
}

bool PL3D_ClientMetrics::SendGraphicsOptions()
{
	const PL3D_Render* render = PL3D_Render::GetInstance();
	const PLCO_GameOptions* options = render ? render->GetOptions() : nullptr;
	if (!ourSender || !options || !ourStartedFlag)
		return false;
	static const char* const vertex[] = {"1.1"};
	static const char* const pixel[] = {"1.1", "1.4", "2.0"};
	std::vector<PL3D_ClientMetric> records;
	// The record tells of a window, the option of full screen, so the flag is turned round.
	locMetric(records, "#windowmode", "%u", options->myFullscreenFlag ? 0u : 1u);
	locMetric(records, "resolution", "%ux%u", options->myWidth, options->myHeight);
	locMetric(records, "presetqual", "%s", locPresetName(*options));
	locMetric(records, "vshader", "%s", locPick(vertex, 1, options->myUseVertexShaderVersion, "Unkown"));
	locMetric(records, "pshader", "%s", locPick(pixel, 3, options->myUsePixelShaderVersion, "Unkown"));
	locMetric(records, "#anisotropic", "%u", options->myAnisotropicFiltering.myValue);
	locMetric(records, "#antialias", "%u", options->myFSAA.myValue);
	locMetric(records, "#shadowqual", "%u", u32(options->myShadowQuality.myValue));
	locMetric(records, "#waterqual", "%u", u32(options->myWaterQuality.myValue));
	locMetric(records, "#texqual", "%u", u32(options->myTextureQuality.myValue));
	locMetric(records, "#terraintexqual", "%u", u32(options->myTerrainTextureQuality.myValue));
	locMetric(records, "#terrainqual", "%u", options->myHighQualityTerrainFlag.myValue ? 1u : 0u);
	locMetric(records, "#bloomqual", "%u", options->myPostFXBloomFlag.myValue ? 1u : 0u);
	locMetric(records, "#objectloddist", "%u", options->myObjectLODLevelDistance.myValue);
	locMetric(records, "#particlelod", "%u", 0u);
	locMetric(records, "#physlevel", "%u", options->myPhysicsDetail.myValue);
	locMetric(records, "#dualscreen", "%u", 0u);
	bool resultFlag = locSend(records, 3);
	records.clear();
	// Both voice flags are inverted as well: muted is sent as not enabled, and automatic
	// activation as no push-to-talk.
	locMetric(records, "#voipenabled", "%u", options->myMuteVOIPFlag ? 0u : 1u);
	locMetric(records, "#voippushtotalk", "%u", options->myAutoActivateVoipFlag ? 0u : 1u);
	resultFlag = locSend(records, 4) && resultFlag;
	return resultFlag;
}

// Returns true once started, even when no frame was measured or a batch was refused. It resets no
// statistics; Update does that after the call.
bool PL3D_ClientMetrics::SendFrameStats()
{
	if (!ourSender || !ourStartedFlag)
		return false;
	// The weight is the measured time, so 0 means there is no rate to report.
	if (ourWeight > 0.0)
	{
		std::vector<PL3D_ClientMetric> records;
		// The rates are cut, not rounded: 59.9 is sent as 59.
		locMetric(records, "#fpsmin", "%u", u32(ourLowest));
		locMetric(records, "#fpsmax", "%u", u32(ourHighest));
		locMetric(records, "#fpsavg", "%u", u32(ourAverage));
		locMetric(records, "#alttabs", "%u", ourFocusLosses.load());
		(void)locSend(records, 3);
		records.clear();
		locMetric(records, "#voiptalked", "%u", u32(ourVoiceTime));
		(void)locSend(records, 4);
		const bool problemFlag = QI_Time::HasTimerProblem();
		if (problemFlag != ourTimerProblemSentFlag)
		{
			records.clear();
			locMetric(records, "#qpcproblem", "%u", problemFlag ? 1u : 0u);
			(void)locSend(records, 2);
			ourTimerProblemSentFlag = problemFlag;
		}
	}
	return true;
}

// A stretch begins with the first playing frame after a loading event. It ends, and is sent, when
// play stops, another loading event comes or the game mode ends.
void PL3D_ClientMetrics::Update(const PL3D_MetricsFrame& aFrame)
{
	if (!ourStartedFlag || !ourSender)
		return;
	if (ourSkipFlag && aFrame.myLoadingEventFlag)
		ourSkipFlag = false;
	if (aFrame.myPlayingFlag)
	{
		// Counted before the checks below, so talking during loading or the first seconds is
		// included.
		if (aFrame.myVoiceTransmittingFlag)
			ourVoiceTime += aFrame.myFrameTime;
		if (!aFrame.myLoadingEventFlag && !ourSkipFlag)
		{
			ourElapsed += aFrame.myFrameTime;
			// The first frame of a stretch clears the old results and sets the clock to 0, so the
			// five seconds below count from here.
			if (!ourCollectingFlag)
			{
				ourLowest = ourHighest = ourAverage = 0.0f;
				ourWeight = 0.0;
				ourElapsed = 0.0;
				ourCollectingFlag = true;
			}
			const f32 time = aFrame.myFrameTime;
			// The first five seconds are left out of the rates, and a frame time of 0 must not
			// reach the division.
			if (ourElapsed > 5.0 && time > 0.0f)
			{
				const f32 rate = 1.0f / time;
				// A 0 stands for "no rate yet", so the first measured frame sets both the lowest
				// and the highest.
				if (ourLowest == 0.0f || ourLowest > rate)
					ourLowest = rate;
				if (ourHighest == 0.0f || ourHighest < rate)
					ourHighest = rate;
				// Weighted by time, so long frames count for more: frames of 0.01 s and 0.03 s
				// average 50, while the plain mean of 100 and 33.3 would be 66.7.
				ourAverage = f32((double(ourAverage) * ourWeight + double(rate) * time) / (ourWeight + time));
				ourWeight += time;
			}
			// Ordinary playing frames stop here; only the mode's last frame goes on to the
			// sending.
			if (!aFrame.myGameModeEndedFlag)
				return;
		}
	}
	if (ourCollectingFlag)
	{
		(void)SendFrameStats();
		// Without this the next playing frame would open a new stretch at once, for instance while
		// the ended mode is still on screen.
		ourSkipFlag = true;
		ourCollectingFlag = false;
		ourVoiceTime = 0.0f;
		ourFocusLosses = 0;
	}
}
