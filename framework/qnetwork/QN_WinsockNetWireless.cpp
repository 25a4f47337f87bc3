// QN_WinsockNet's wireless and power status, and its network report.
#include "QN_WinsockNet.h"

#include "QC_ClockSource.h"
#include "QC_Debug.h"
#include "QC_SystemInfo.h"
#include "QN_NetworkReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

namespace
{
	// Result of the last signal query, returned unchanged until the next query is due. These three
	// variables have no lock, so the signal and power calls belong on the main thread.
	f32 ourSignal = 0.0f;
	// The clock's milliseconds before which the signal is not queried again.
	u32 ourNextSignalQuery = 0;
	// Needed because the zero start value of ourNextSignalQuery is no usable deadline: a clock
	// already past 2^31 would make it look like a time still to come.
	bool ourSignalQueriedFlag = false;

	u32 NowMilliseconds()
	{
		QC_ClockSource* clock = QN_GetSystemSources().myClock;
		return (clock ? *clock : QC_ClockSource::GetSystemClock()).ReadMilliseconds();
	}

	// The signal level (dBm) of aDevice from /proc/net/wireless: two header
	// lines, then "<device>: <status> <link>. <level>. <noise>. ...".
	bool ReadSignalLevel(const char* aDevice, s32& aLevelOut)
	{
		char path[512];
		std::snprintf(path, sizeof(path), "%s/proc/net/wireless", QN_GetSystemSources().myRoot);
		char text[8192];
		const u32 length = QC_ReadSmallFile(path, text, sizeof(text) - 1);
		text[length] = 0;
		char* save = nullptr;
		// strtok_r cuts the lines apart inside text itself. The header lines have no special case:
		// they drop out for lack of a colon or because their name differs from aDevice.
		for (char* line = strtok_r(text, "\n", &save); line; line = strtok_r(nullptr, "\n", &save))
		{
			char* colon = std::strchr(line, ':');
			if (!colon)
				continue;
			*colon = 0;
			char* name = line;
			while (*name == ' ')
				++name;
			if (std::strcmp(name, aDevice) != 0)
				continue;
			unsigned int status = 0;
			float link = 0.0f;
			float level = 0.0f;
			// A matching line that doesn't parse ends the search as a failure, and aLevelOut stays
			// untouched.
			if (std::sscanf(colon + 1, " %x %f %f", &status, &link, &level) != 3)
				return false;
			aLevelOut = s32(level);
			return true;
		}
		return false;
	}

	struct PowerInfo
	{
		bool myReadFlag = false;
		bool myBatteryFlag = false;
		bool myMainsFlag = false;
		s32 myPercent = 0;
		// -1 when the system cannot tell.
		s32 mySecondsLeft = -1;
	};

	// Reads one attribute file into aOut as text without its line end, so callers can compare it
	// with strcmp. False when nothing was read; aOut is then an empty string.
	bool ReadValue(const char* aFolder, const char* aFile, char* aOut, u32 aSize)
	{
		char path[768];
		std::snprintf(path, sizeof(path), "%s/%s", aFolder, aFile);
		const u32 length = QC_ReadSmallFile(path, aOut, aSize - 1);
		aOut[length] = 0;
		char* end = std::strpbrk(aOut, "\r\n");
		if (end)
			*end = 0;
		return length > 0;
	}

	// aDefault stands in only when nothing could be read; text that isn't a number gives 0.
	s64 ReadNumber(const char* aFolder, const char* aFile, s64 aDefault)
	{
		char text[64];
		return ReadValue(aFolder, aFile, text, sizeof(text)) ? s64(std::strtoll(text, nullptr, 10)) : aDefault;
	}

	void ReadBattery(const char* aFolder, PowerInfo& aInfo)
	{
		// A battery without a "present" file counts as present. An absent one leaves myBatteryFlag
		// false, so ReadPower goes on to the next battery.
		if (ReadNumber(aFolder, "present", 1) == 0)
			return;
		aInfo.myBatteryFlag = true;
		aInfo.myPercent = s32(ReadNumber(aFolder, "capacity", 0));
		char status[64];
		// Any other status, such as "Charging" or "Full", implies mains power even if no supply
		// reports itself online.
		if (ReadValue(aFolder, "status", status, sizeof(status)) && std::strcmp(status, "Discharging") != 0 &&
			std::strcmp(status, "Unknown") != 0)
			aInfo.myMainsFlag = true;
		const s64 energy = ReadNumber(aFolder, "energy_now", -1);
		const s64 power = ReadNumber(aFolder, "power_now", -1);
		const s64 charge = ReadNumber(aFolder, "charge_now", -1);
		const s64 current = ReadNumber(aFolder, "current_now", -1);
		// Stored amount over rate of use gives hours, hence the 3600: energy_now 30000000 at
		// power_now 10000000 gives 10800 seconds. Charge over current is the fallback. A zero or
		// negative rate is passed over, which also avoids a division by zero.
		if (energy >= 0 && power > 0)
			aInfo.mySecondsLeft = s32(energy * 3600 / power);
		else if (charge >= 0 && current > 0)
			aInfo.mySecondsLeft = s32(charge * 3600 / current);
	}

	// The first battery (by name) and whether mains power is on.
	PowerInfo ReadPower()
	{
		PowerInfo info;
		char folder[512];
		std::snprintf(folder, sizeof(folder), "%s/sys/class/power_supply", QN_GetSystemSources().myRoot);
		DIR* directory = opendir(folder);
		if (!directory)
			return info;
		// Set once the folder opens, so a machine with no supplies still counts as read, only
		// without a battery.
		info.myReadFlag = true;
		QC_StaticString<64> names[16];
		u32 count = 0;
		while (dirent* entry = readdir(directory))
		{
			if (entry->d_name[0] != '.' && count < 16)
				names[count++].Assign(entry->d_name);
		}
		closedir(directory);
		// readdir promises no order; sorting keeps the choice of battery the same from call to
		// call.
		std::sort(names, names + count, [](const auto& aLeft, const auto& aRight) { return std::strcmp(aLeft, aRight) < 0; });
		for (u32 i = 0; i < count; ++i)
		{
			char supply[768];
			if (std::snprintf(supply, sizeof(supply), "%s/%s", folder, names[i].GetText()) >= s32(sizeof(supply)))
				continue;
			char type[64];
			if (!ReadValue(supply, "type", type, sizeof(type)))
				continue;
			if (std::strcmp(type, "Battery") == 0)
			{
				if (!info.myBatteryFlag)
					ReadBattery(supply, info);
			}
			else if (ReadNumber(supply, "online", 0) == 1)
				info.myMainsFlag = true;
		}
		return info;
	}
}

const char* QN_WinsockNet::BuildNetworkReport()
{
	return QN_NetworkReport::Build();
}

f32 QN_WinsockNet::GetWirelessSignalStrength()
{
	const u32 now = NowMilliseconds();
	// The signed difference keeps the comparison right across the clock's wrap: with now 800 ms
	// before the wrap the deadline is 200, and the difference of -1000 still means "not yet".
	if (ourSignalQueriedFlag && s32(now - ourNextSignalQuery) < 0)
		return ourSignal;
	ourSignalQueriedFlag = true;
	ourNextSignalQuery = now + 1000;
	s32 quality = 0;
	if (HasWireless())
	{
		s32 level = 0;
		if (ReadSignalLevel(QN_NetworkReport::GetFacts().myWirelessDevice, level))
		{
			// Maps -100 dBm to 0 and -50 dBm or better to 100; -60 gives 80, returned as 0.8.
			// Results up to 4, negative ones included, become 0.
			quality = std::min((level + 100) * 2, 100);
			if (quality <= 4)
				quality = 0;
		}
		else
		{
			QC_LOG("Failed to query wireless strength.");
			QN_NetworkReport::ForgetWirelessDevice();
		}
	}
	ourSignal = f32(quality) * 0.01f;
	return ourSignal;
}

bool QN_WinsockNet::GetPowerStatus(s32& aSecondsLeftOut, f32& aBatteryFractionOut, bool& aWirelessFlagOut, f32& aSignalOut)
{
	// The power folder is read afresh on each call. On a false return none of the outputs has been
	// written.
	const PowerInfo info = ReadPower();
	if (!info.myReadFlag || !info.myBatteryFlag)
		return false;
	if (info.myMainsFlag)
		aSecondsLeftOut = -1;
	else
		aSecondsLeftOut = info.mySecondsLeft >= 0 ? info.mySecondsLeft : 60;
	aBatteryFractionOut = f32(std::min(info.myPercent, 100)) * 0.01f;
	// Taken before the signal query, so a query that fails in this call still reports the adapter
	// as present, with signal 0.
	aWirelessFlagOut = HasWireless();
	if (aWirelessFlagOut)
		aSignalOut = GetWirelessSignalStrength();
	return true;
}

bool QN_WinsockNet::HasBattery()
{
	const PowerInfo info = ReadPower();
	return info.myReadFlag && info.myBatteryFlag;
}

bool QN_WinsockNet::HasWireless()
{
	return !QN_NetworkReport::GetFacts().myWirelessDevice.IsEmpty();
}
