/*
 * Turns the text of a graphics table into changes to a PLCO_GameOptions, by one forward pass over
 * the text. PL3D_ApplyDefaultGfxTable first searches for a block naming the vendor, then hands the
 * settings that fit the card to PL3D_ApplyDefaultGfxSetting in text order, so a later line with
 * the same key overrides an earlier one. The local helpers cut the text into cleaned lines and
 * split each into key and value. A position in the text is the only thing carried from line to
 * line, so a line that was passed is not seen again.
 */
#include "PL3D_DefaultGfxTable.h"

#include "PLCO_GameOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	// One C number at aText (decimal, "0x" hexadecimal, leading 0 octal) as
	// an unsigned 32-bit value; aEndOut after it. False when no digit.
	bool locGfxReadNumber(const char* aText, u32& aValueOut, const char*& aEndOut)
	{
		// The first character must be a digit because strtoull itself would accept leading blanks
		// and a sign, which an id list does not allow.
		if (*aText < '0' || *aText > '9')
			return false;
		char* end = nullptr;
		// Base 0 lets the prefix choose the radix: "0x10" gives 16, "010" gives 8 and "10" gives
		// 10.
		const unsigned long long value = std::strtoull(aText, &end, 0);
		aValueOut = u32(value);
		aEndOut = end;
		return end != aText;
	}

	bool locGfxIsBlank(char aChar)
	{
		return aChar == ' ' || aChar == '\t';
	}

	// Ties a table key to a pointer to member, so one loop can write whichever option the key
	// names. A further on/off option needs only another row.
	struct locGfxSwitchKey
	{
		const char* myKey;
		PLCO_GraphicsSwitch PLCO_GameOptions::*myOption;
	};
	const locGfxSwitchKey locGfxSwitches[] = {
		{"UseHighestLod", &PLCO_GameOptions::myUseHighestLod},
		{"DisplayWindowsMesh", &PLCO_GameOptions::myDisplayWindowsMesh},
		{"DisplayDetailMesh", &PLCO_GameOptions::myDisplayDetailMesh},
		{"UnitTracksFlag", &PLCO_GameOptions::myUnitTracksFlag},
		{"DecalsFlag", &PLCO_GameOptions::myDecalsFlag},
		{"AutopropsFlag", &PLCO_GameOptions::myAutopropsFlag},
		{"HighQualityTerrainFlag", &PLCO_GameOptions::myHighQualityTerrainFlag},
		{"WaterReflectClouds", &PLCO_GameOptions::myWaterReflectClouds},
		{"WaterReflectUnits", &PLCO_GameOptions::myWaterReflectUnits},
		{"WaterReflectProps", &PLCO_GameOptions::myWaterReflectProps},
		{"WaterReflectEffects", &PLCO_GameOptions::myWaterReflectEffects},
		{"WaterCrestsFlag", &PLCO_GameOptions::myWaterCrestsFlag},
		{"WaterTrailsFlag", &PLCO_GameOptions::myWaterTrailsFlag},
		{"RoadsFlag", &PLCO_GameOptions::myRoadsFlag},
		{"CloudsFlag", &PLCO_GameOptions::myCloudsFlag},
		{"CameraWarpEffectFlag", &PLCO_GameOptions::myCameraWarpEffectFlag},
		{"ZFeatherFlag", &PLCO_GameOptions::myZFeatherFlag},
		{"ParticlePhysicsFlag", &PLCO_GameOptions::myParticlePhysicsFlag},
		{"PostFXFlag", &PLCO_GameOptions::myPostFXFlag},
		{"PostFXBloomFlag", &PLCO_GameOptions::myPostFXBloomFlag},
		{"PostFXHeatHazeFlag", &PLCO_GameOptions::myPostFXHeatHazeFlag},
		{"SpeedTreeShadowsFlag", &PLCO_GameOptions::mySpeedTreeShadowsFlag},
		{"DX10Flag", &PLCO_GameOptions::myDX10Flag},
		{"CloudShadowsFlag", &PLCO_GameOptions::myCloudShadowsFlag},
	};

	struct locGfxNumberKey
	{
		const char* myKey;
		PLCO_GraphicsOption<u32> PLCO_GameOptions::*myOption;
	};
	const locGfxNumberKey locGfxNumbers[] = {
		{"FSAA", &PLCO_GameOptions::myFSAA},
		{"PhysicsDetail", &PLCO_GameOptions::myPhysicsDetail},
		{"AnisotropicFiltering", &PLCO_GameOptions::myAnisotropicFiltering},
		{"ObjectLODLevelDistance", &PLCO_GameOptions::myObjectLODLevelDistance},
		{"ObjectLODLevelMeshLOD", &PLCO_GameOptions::myObjectLODLevelMeshLOD},
		{"ParticleEmissionLevel", &PLCO_GameOptions::myParticleEmissionLevel},
		{"WaterReflectionSize", &PLCO_GameOptions::myWaterReflectionSize},
		{"WiresQuality", &PLCO_GameOptions::myWiresQuality},
	};

	// The index of a name is the level handed to SetQualityLevel, so the order matters: "Medium"
	// gives 2.
	const char* const locGfxLevelNames[PLCO_GameOptions::QUALITY_LEVEL_COUNT] = {"Very Low", "Low", "Medium", "High",
		"Very High"};

	// One line of the table: its key and value (key before the first colon,
	// the value without its surrounding blanks).
	struct locGfxLine
	{
		std::string myKey;
		std::string myValue;
	};

	locGfxLine locGfxSplit(const std::string& aLine)
	{
		locGfxLine line;
		const size_t colon = aLine.find(':');
		if (colon == std::string::npos)
		{
			line.myKey = aLine;
			return line;
		}
		// The key's end is not trimmed: "FSAA : 4" gives the key "FSAA " with its blank, which
		// equals no known key.
		line.myKey = aLine.substr(0, colon);
		size_t first = colon + 1;
		size_t last = aLine.size();
		while (first < last && locGfxIsBlank(aLine[first]))
			++first;
		while (last > first && locGfxIsBlank(aLine[last - 1]))
			--last;
		line.myValue = aLine.substr(first, last - first);
		return line;
	}

	// The next line with content as the engine's text reader gives it:
	// leading blanks skipped, "//" comments and trailing blanks dropped.
	bool locGfxNextLine(const char* aText, size_t aSize, size_t& aPosition, std::string& aLineOut)
	{
		while (aPosition < aSize)
		{
			size_t end = aPosition;
			while (end < aSize && aText[end] != '\n')
				++end;
			std::string line(aText + aPosition, end - aPosition);
			// Moves past the newline before the line is examined, so a skipped line cannot be read
			// twice. A last line without a newline leaves the position at aSize, which ends the
			// next call.
			aPosition = end < aSize ? end + 1 : end;
			if (!line.empty() && line.back() == '\r')
				line.pop_back();
			// The cut falls at the first "//" wherever it stands, so a value cannot contain one.
			const size_t comment = line.find("//");
			if (comment != std::string::npos)
				line.resize(comment);
			size_t first = 0;
			while (first < line.size() && locGfxIsBlank(line[first]))
				++first;
			size_t last = line.size();
			while (last > first && locGfxIsBlank(line[last - 1]))
				--last;
			if (last > first)
			{
				aLineOut = line.substr(first, last - first);
				return true;
			}
		}
		return false;
	}
}

// Walks the items from left to right and stops at the first match or the first malformed item.
// With "5,0x10-0x1F" the id 20 fails 5-5, then passes 16-31. A null or empty list holds nothing,
// and neither does a range whose first number is the larger.
bool PL3D_IdListContains(const char* aList, u32 anId)
{
	const char* cursor = aList;
	while (cursor && *cursor)
	{
		u32 first = 0;
		if (!locGfxReadNumber(cursor, first, cursor))
			return false;
		u32 last = first;
		if (*cursor == '-')
		{
			if (!locGfxReadNumber(cursor + 1, last, cursor))
				return false;
		}
		if (anId >= first && anId <= last)
			return true;
		if (*cursor == 0)
			return false;
		if (*cursor != ',')
			return false;
		++cursor;
	}
	return false;
}

// The special keys are tried first, then the number and switch tables; the first match ends the
// call.
void PL3D_ApplyDefaultGfxSetting(PLCO_GameOptions& anOptions, const char* aKey, const char* aValue,
	PL3D_DefaultGfxResult& aResult)
{
	if (std::strcmp(aKey, "Quality") == 0)
	{
		// An unknown level name leaves the options as they are, unlike the shadow, water and
		// texture settings below, where an unknown word selects 0.
		for (s32 level = 0; level < PLCO_GameOptions::QUALITY_LEVEL_COUNT; ++level)
		{
			if (std::strcmp(aValue, locGfxLevelNames[level]) == 0)
			{
				(void)anOptions.SetQualityLevel(level);
				break;
			}
		}
		return;
	}
	if (std::strcmp(aKey, "ShadowQuality") == 0)
	{
		anOptions.myShadowQuality.myValue = std::strcmp(aValue, "Full") == 0 ? 1 : 0;
		return;
	}
	if (std::strcmp(aKey, "WaterQuality") == 0)
	{
		anOptions.myWaterQuality.myValue = std::strcmp(aValue, "High") == 0 ? 1 : 0;
		return;
	}
	if (std::strcmp(aKey, "TextureQuality") == 0)
	{
		anOptions.myTextureQuality.myValue =
			std::strcmp(aValue, "High") == 0 ? 2 : (std::strcmp(aValue, "Medium") == 0 ? 1 : 0);
		return;
	}
	if (std::strcmp(aKey, "Resolution4_3") == 0)
	{
		s32 width = 0;
		s32 height = 0;
		// Both numbers must be read before the result is touched, so "1280" alone keeps the
		// earlier resolution.
		if (std::sscanf(aValue, "%dx%d", &width, &height) == 2)
		{
			aResult.myResolution4x3[0] = width;
			aResult.myResolution4x3[1] = height;
		}
		return;
	}
	if (std::strcmp(aKey, "UsePixelShaderVersion") == 0)
	{
		anOptions.myUsePixelShaderVersion = std::strtol(aValue, nullptr, 0) == 0x200 ? 1 : 0;
		return;
	}
	if (std::strcmp(aKey, "SpeedTreeLodFactor") == 0)
	{
		anOptions.mySpeedTreeLodFactor.myValue = std::strtof(aValue, nullptr);
		return;
	}
	for (const locGfxNumberKey& number : locGfxNumbers)
	{
		if (std::strcmp(aKey, number.myKey) == 0)
		{
			(anOptions.*number.myOption).myValue = u32(std::strtol(aValue, nullptr, 10));
			return;
		}
	}
	for (const locGfxSwitchKey& entry : locGfxSwitches)
	{
		// The value is a number and not a word: "1" or "2" switches on, while "0", "true" or an
		// empty value switches off.
		if (std::strcmp(aKey, entry.myKey) == 0)
		{
			(anOptions.*entry.myOption).myValue = std::strtol(aValue, nullptr, 10) != 0;
			return;
		}
	}
}

PL3D_DefaultGfxResult PL3D_ApplyDefaultGfxTable(const char* aText, size_t aSize, u32 aVendorId, u32 aDeviceId,
	PLCO_GameOptions& anOptions)
{
	PL3D_DefaultGfxResult result;
	size_t position = 0;
	std::string text;
	// The vendor's block.
	for (;;)
	{
		// The vendor id with all bits set gives up before reading a line, so no list can match it,
		// not even a range that includes it.
		if (aVendorId == 0xFFFFFFFFu || !locGfxNextLine(aText, aSize, position, text))
			return result;
		const locGfxLine line = locGfxSplit(text);
		if (line.myKey == "Vendor" && PL3D_IdListContains(line.myValue.c_str(), aVendorId))
			break;
	}
	result.myVendorFoundFlag = true;
	// Starts true so that settings directly after the "Vendor" line count for every card.
	bool cardFlag = true;
	bool appliedFlag = false;
	while (locGfxNextLine(aText, aSize, position, text))
	{
		const locGfxLine line = locGfxSplit(text);
		if (line.myKey == "Vendor")
			break;
		if (line.myKey == "Device")
		{
			// Once a setting was applied, the next "Device" line ends the work. For card 7,
			// "Device: 5", "FSAA: 2", "Device: 7", "FSAA: 4", "Device: 7-9" skips the 2, applies
			// the 4 and stops at the last line.
			if (appliedFlag)
				break;
			// Replaces the earlier answer and does not add to it: of two "Device" lines in a row,
			// the second alone decides.
			cardFlag = PL3D_IdListContains(line.myValue.c_str(), aDeviceId);
			continue;
		}
		if (!cardFlag)
			continue;
		// Set for unknown keys too, so even a setting that changes nothing makes the next "Device"
		// line final.
		appliedFlag = true;
		PL3D_ApplyDefaultGfxSetting(anOptions, line.myKey.c_str(), line.myValue.c_str(), result);
	}
	return result;
}
