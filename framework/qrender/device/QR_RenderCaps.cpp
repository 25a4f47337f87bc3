/*
 * Turns the text of the override file into changes to a QR_DeviceCaps, and reads PCI ids from a
 * DRM folder. Text is first cut into cleaned lines, then searched for the wanted vendor's block,
 * whose lines run in order against two match states, one for the device and one for the driver.
 * The parsing keeps no state between calls, while the reader around it holds the device lock and
 * records the error. Options act on the caller's struct at once, so those applied before an error
 * stay in it.
 */
#include "QR_RenderCaps.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_Error.h"
#include "QR_Render.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace
{
	enum : size_t
	{
		CAPS_LINE_CHARACTERS = 255, // a longer line goes on as the next line
	};

	// Cuts the text into its lines as the file reader sees them: comments
	// dropped, then every character of code 32 or less removed. The first
	// empty line ends the list.
	std::vector<std::string> PrivCapsLines(const char* aText, size_t aSize)
	{
		// The comment is cut before blanks go, so "/ /" does not start one. A carriage return has
		// code 13 and is dropped too, so a line holding only "\r" counts as empty and ends the
		// list.
		std::vector<std::string> lines;
		size_t position = 0;
		while (position < aSize)
		{
			std::string raw;
			// The limit counts raw characters, blanks and comments included: a line of 300
			// characters gives one of 255 and one of 45. A newline right after the 255th is taken
			// below, so no empty line arises from it.
			while (position < aSize && aText[position] != '\n' && raw.size() < CAPS_LINE_CHARACTERS)
				raw += aText[position++];
			if (position < aSize && aText[position] == '\n')
				++position;
			const size_t comment = raw.find("//");
			if (comment != std::string::npos)
				raw.resize(comment);
			std::string line;
			// The cast to u8 matters where char is signed: a byte above 127 would otherwise be
			// negative and be dropped as a blank.
			for (char c : raw)
				if (u8(c) > 32)
					line += c;
			if (line.empty())
				break;
			lines.push_back(line);
		}
		return lines;
	}

	// True when aLine starts with aKey, ignoring case; aValueOut then points
	// past it.
	bool PrivKey(const std::string& aLine, const char* aKey, const char*& aValueOut)
	{
		const size_t length = std::strlen(aKey);
		if (aLine.size() < length || QC_CompareNoCaseN(aLine.c_str(), aKey, u32(length)) != 0)
			return false;
		// The pointer goes into aLine's own storage, so it is good only while that string lives
		// unchanged.
		aValueOut = aLine.c_str() + length;
		return true;
	}

	bool PrivIs(const std::string& aLine, const char* aWord)
	{
		const char* rest = nullptr;
		return PrivKey(aLine, aWord, rest) && *rest == 0;
	}

	// The limit of 8 is longer than the words, so the end of the string takes part in the
	// comparison: "1" is true, "10" is not.
	bool PrivFlag(const char* aValue)
	{
		for (const char* word : {"YES", "TRUE", "ON", "1"})
			if (QC_CompareNoCaseN(aValue, word, 8) == 0)
				return true;
		return false;
	}

	s32 PrivNumber(const char* aValue)
	{
		// Base 0 picks the notation from the prefix: "0x101" gives 257, "010" gives 8. Text
		// without a number gives 0, so a bare "Vendor:" ends as a zero vendor.
		return s32(std::strtol(aValue, nullptr, 0));
	}

	// A "Driver:" number: hexadecimal with an optional "0x"; older digits
	// shift out of the 64 bits.
	u64 PrivHex64(const char*& aCursor)
	{
		if (aCursor[0] != 0 && aCursor[1] == 'x')
			aCursor += 2;
		u64 value = 0;
		for (;; ++aCursor)
		{
			const char c = *aCursor;
			u64 digit;
			if (c >= '0' && c <= '9')
				digit = u64(c - '0');
			else if (c >= 'a' && c <= 'f')
				digit = u64(c - 'a' + 10);
			else if (c >= 'A' && c <= 'F')
				digit = u64(c - 'A' + 10);
			else
				return value;
			value = (value << 4) | digit;
		}
	}

	// Reads one device id and moves the cursor to the first character not used, which
	// PrivListHolds then checks as a separator. Without digits the value is 0 and the cursor stays
	// put.
	u64 PrivCNumber(const char*& aCursor)
	{
		char* end = nullptr;
		const u64 value = u64(u32(std::strtoul(aCursor, &end, 0)));
		aCursor = end;
		return value;
	}

	// Walks a list of numbers and inclusive ranges. 1 when aWanted is in it,
	// 0 when not, -1 for a bad separator.
	s32 PrivListHolds(const char* aList, u64 aWanted, u64 (*aReadNumber)(const char*&))
	{
		const char* cursor = aList;
		for (;;)
		{
			const u64 first = aReadNumber(cursor);
			u64 last = first;
			if (*cursor == '-')
			{
				++cursor;
				last = aReadNumber(cursor);
			}
			// A match returns before the separator behind it is looked at, so a bad one is
			// reported only if no earlier item matched. For "0x10-0x1f,0x40", 0x15 matches in the
			// first item, while 0x41 runs to the end and gives 0.
			if (aWanted >= first && aWanted <= last)
				return 1;
			if (*cursor == 0)
				return 0;
			if (*cursor != ',')
				return -1;
			++cursor;
		}
	}

	// One option line of a matching block; false for "HALT".
	bool PrivApplyOption(const std::string& aLine, QR_DeviceCaps& aCaps)
	{
		const char* value = nullptr;
		if (PrivIs(aLine, "HALT"))
			return false;
		if (PrivKey(aLine, "MaxVertexShaderVersion:", value))
			aCaps.myMaxVertexShaderVersion = PrivNumber(value);
		else if (PrivKey(aLine, "MaxPixelShaderVersion:", value))
			aCaps.myMaxPixelShaderVersion = PrivNumber(value);
		else if (PrivKey(aLine, "SupportNonPOW2Textures:", value))
			aCaps.myNonPow2TexturesFlag = PrivFlag(value);
		else if (PrivKey(aLine, "SupportDestAlpha:", value))
			aCaps.myDestAlphaFlag = PrivFlag(value);
		else if (PrivIs(aLine, "DisableSpecular"))
			aCaps.mySpecularDisabledFlag = true;
		else if (PrivIs(aLine, "SoftwareTransforms"))
			aCaps.mySoftwareTransformsFlag = true;
		else if (PrivKey(aLine, "SupportSubRectDXT1:", value))
			aCaps.mySubRectDXT1Flag = PrivFlag(value);
		return true;
	}

	// The block of the vendor from aFirst (the line after its "Vendor:").
	s32 PrivApplyBlock(const std::vector<std::string>& aLines, size_t aFirst, QR_DeviceCaps& aCaps, u32 aDeviceId,
		u64 aDriverVersion)
	{
		// A new list replaces the old state rather than adding to it. With "Device:0x10-0x1f",
		// "DisableSpecular", "Device:0x40", "HALT", device 0x15 loses specular but is not refused,
		// as the second list turns its state false.
		bool deviceMatchFlag = true;
		bool driverMatchFlag = true;
		for (size_t i = aFirst; i < aLines.size(); ++i)
		{
			const std::string& line = aLines[i];
			const char* value = nullptr;
			if (PrivKey(line, "Vendor:", value))
				return 0;
			if (PrivKey(line, "Device:", value))
			{
				const s32 holds = PrivListHolds(value, aDeviceId, &PrivCNumber);
				if (holds < 0)
					return QR_CAPS_ERROR_BAD_LIST;
				deviceMatchFlag = holds == 1;
			}
			else if (PrivKey(line, "Driver:", value))
			{
				const s32 holds = PrivListHolds(value, aDriverVersion, &PrivHex64);
				if (holds < 0)
					return QR_CAPS_ERROR_BAD_LIST;
				driverMatchFlag = holds == 1;
			}
			else if (deviceMatchFlag && driverMatchFlag && !PrivApplyOption(line, aCaps))
				return QR_CAPS_ERROR_HALT;
		}
		return 0;
	}
}

s32 QR_ParseCapsOverrides(const char* aText, size_t aSize, u32 aVendorId, QR_DeviceCaps& aCaps, u32 aDeviceId,
	u64 aDriverVersion)
{
	const std::vector<std::string> lines = PrivCapsLines(aText, aSize);
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const char* value = nullptr;
		if (!PrivKey(lines[i], "Vendor:", value))
			continue;
		const s32 vendor = PrivNumber(value);
		// Tested before the vendor comparison, so a zero in another vendor's line above the wanted
		// block also fails. Lines below the wanted block are not reached.
		if (vendor == 0)
			return QR_CAPS_ERROR_ZERO_VENDOR;
		if (vendor != s32(aVendorId))
			continue;
		if (vendor == -1)
			return 0;
		return PrivApplyBlock(lines, i + 1, aCaps, aDeviceId, aDriverVersion);
	}
	return 0;
}

// The driver halves join with the high one on top: high 0x8 and low 0x11 give 0x0000000800000011,
// so ranges order by the high half first. Every path runs down to the one LeaveDeviceLock, so an
// early return added here would keep the lock.
bool QR_ReadCapsOverrides(u32 aVendorId, QR_DeviceCaps& aCaps, u32 aDeviceId, u32 aDriverVersionLow,
	u32 aDriverVersionHigh)
{
	QR_Render::EnterDeviceLock();
	s32 error = 0;
	QF_File file;
	if (!file.Open("qrendercaps.txt", QF_File::MODE_READ))
		error = QR_CAPS_ERROR_NO_FILE;
	else
	{
		std::vector<char> text(file.GetSize());
		// An empty file skips the read and parses as no lines, which is success with aCaps
		// unchanged. A failed read reports the same error as a missing file.
		if (!text.empty() && !file.Read(text.data(), u32(text.size())))
			error = QR_CAPS_ERROR_NO_FILE;
		else
			error = QR_ParseCapsOverrides(text.data(), text.size(), aVendorId, aCaps, aDeviceId,
				(u64(aDriverVersionHigh) << 32) | aDriverVersionLow);
	}
	if (error != 0)
	{
		QR_SET_ERROR(error);
		QC_LOG("qrendercaps.txt: error %d for vendor 0x%x device 0x%x", error, aVendorId, aDeviceId);
	}
	QR_Render::LeaveDeviceLock();
	return error == 0;
}

namespace
{
	// The "%x" format takes an optional "0x", so "0x10de" gives 0x10de. A file that opens but
	// holds no number sets aValueOut to 0, so the output counts only when the answer is true.
	bool PrivReadHexFile(const std::string& aPath, u32& aValueOut)
	{
		FILE* file = std::fopen(aPath.c_str(), "r");
		if (!file)
			return false;
		unsigned int value = 0;
		const bool readFlag = std::fscanf(file, "%x", &value) == 1;
		std::fclose(file);
		aValueOut = value;
		return readFlag;
	}
}

bool QR_ReadDrmDeviceIds(const char* aDrmFolder, u32& aVendorIdOut, u32& aDeviceIdOut)
{
	DIR* folder = opendir(aDrmFolder);
	if (!folder)
		return false;
	std::vector<std::string> cards;
	while (const dirent* entry = readdir(folder))
		if (entry->d_name[0] != '.')
			cards.push_back(entry->d_name);
	closedir(folder);
	// readdir promises no order, so sorting makes the choice repeatable. The order is by text,
	// which puts "card10" before "card2".
	std::sort(cards.begin(), cards.end());
	for (const std::string& card : cards)
	{
		const std::string device = std::string(aDrmFolder) + "/" + card + "/device/";
		if (PrivReadHexFile(device + "vendor", aVendorIdOut) && PrivReadHexFile(device + "device", aDeviceIdOut))
			return true;
	}
	return false;
}
