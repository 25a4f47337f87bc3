/*
 * Sets the defaults of the user's options, applies and recognises graphics quality levels, and
 * writes and reads the options file. Two templates list the fields, one for graphics records and
 * one for file lines, and small visitor structs bring the operation, so filling, copying,
 * comparing, saving and loading cannot drift apart in what they cover. Presets have to be filled
 * before a level is applied, which the constructor does. Load lays the file and then the command
 * line over the values already present. The Direct3D 10 query, the shader grade query and the
 * wireless flag are shared by all option objects.
 */
#include "PLCO_GameOptions.h"

#include "Ice.h"
#include "PLCO_DefaultSettings.h"
#include "PLCO_Directory.h"
#include "PLCO_SettingsFile.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_System.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	const char* const OPTIONS_FILE_NAME = "Game Options - Divizizar.txt";

	// While null, IsD3D10Available answers with the platform's constant instead.
	PLCO_GameOptions::D3D10Query ourD3D10Query = nullptr;
	// While null, the grade is 0, and SetQualityLevel then leaves the shader version as it was for
	// medium and higher levels.
	PLCO_GameOptions::PixelShaderGradeQuery ourPixelShaderGradeQuery = nullptr;
	// Read only when PrivSetSystemFlags runs, so a change reaches an options object at its next
	// default or game reset.
	bool ourWirelessServiceFoundFlag = false;

	// How a quality level treats a graphics record.
	enum RecordUse : s32
	{
		USE_COMPARED,      // copied by a level and compared by the classification
		USE_DX10,          // copied; compared only when Direct3D 10 is available
		USE_CLOUD_SHADOWS, // copied; compared only while the DX10 switch is on
		// Such a record keeps its value through a level change, and its value cannot turn a level
		// into a custom one.
		USE_NONE,          // never copied by a level nor compared
	};

	// The preset of every graphics record per quality level 0 to 4. Records
	// without a row ("myMaxFPS", the spare switch) have the presets 0.
	struct PresetRow
	{
		// Must equal the name PrivVisitRecords passes, letter for letter; a row that is not found
		// silently gives presets of 0.
		const char* myName;
		f32 myLevels[PLCO_GraphicsOption<u32>::LEVEL_COUNT];
	};

	// Floats serve every record type, since PresetFiller converts each entry to the record's own
	// type: 256 becomes an integer, 1 becomes true, 0.6 stays a fraction. Keep the columns
	// distinct: myVeryLowQualityFlag sets level 0 apart and myParticleEmissionLevel tells levels 1
	// to 4 from each other. If two columns agreed in all compared records, GetQualityLevel would
	// report the lower one.
	const PresetRow PRESETS[] = {
		{"myFSAA", {0, 0, 0, 2, 4}},
		{"myPhysicsDetail", {0, 1, 1, 1, 2}},
		{"myAnisotropicFiltering", {0, 0, 0, 2, 4}},
		{"myObjectLODLevelDistance", {0, 1, 1, 3, 4}},
		{"myObjectLODLevelMeshLOD", {0, 0, 0, 1, 1}},
		{"myParticleEmissionLevel", {1, 1, 2, 3, 4}},
		{"myWaterReflectionSize", {256, 256, 256, 512, 768}},
		{"myWiresQuality", {0, 0, 1, 2, 3}},
		{"mySpeedTreeLodFactor", {0.6f, 0.6f, 0.8f, 1.0f, 1.2f}},
		{"myShadowQuality", {0, 0, 1, 1, 1}},
		{"myWaterQuality", {0, 0, 1, 1, 1}},
		{"myTextureQuality", {0, 0, 1, 2, 2}},
		{"myTerrainTextureQuality", {0, 1, 2, 2, 2}},
		{"myUITextureQuality", {0, 0, 0, 0, 1}},
		{"myUnitTracksLength", {0, 1, 1, 2, 3}},
		{"mySurfaceQuality", {0, 0, 1, 2, 3}},
		{"myUseHighestLod", {0, 0, 1, 1, 1}},
		{"myDisplayWindowsMesh", {0, 0, 1, 1, 1}},
		{"myDisplayDetailMesh", {0, 0, 1, 1, 1}},
		{"myWreckFxFlag", {0, 0, 1, 1, 1}},
		{"myUnitTracksFlag", {0, 0, 1, 1, 1}},
		{"myDecalsFlag", {0, 0, 0, 1, 1}},
		{"myAutopropsFlag", {0, 0, 0, 1, 1}},
		{"myGrassFlag", {0, 0, 1, 1, 1}},
		{"myCratersFlag", {0, 0, 1, 1, 1}},
		{"myHighQualityTerrainFlag", {0, 0, 1, 1, 1}},
		{"myWaterReflectClouds", {0, 0, 0, 0, 0}},
		{"myWaterReflectUnits", {0, 0, 0, 1, 1}},
		{"myWaterReflectProps", {0, 0, 0, 1, 1}},
		{"myWaterReflectEffects", {0, 0, 0, 0, 1}},
		{"myWaterCrestsFlag", {0, 0, 0, 1, 1}},
		{"myWaterTrailsFlag", {0, 0, 0, 1, 1}},
		{"myRoadsFlag", {0, 1, 1, 1, 1}},
		{"myCloudsFlag", {0, 0, 1, 1, 1}},
		{"myCameraWarpEffectFlag", {0, 0, 0, 1, 1}},
		{"myZFeatherFlag", {0, 0, 0, 1, 1}},
		{"myParticlePhysicsFlag", {0, 0, 0, 1, 1}},
		{"myPostFXFlag", {0, 0, 1, 1, 1}},
		{"myPostFXSoftShadowsFlag", {0, 0, 0, 1, 1}},
		{"myPostFXBloomFlag", {0, 0, 1, 1, 1}},
		{"myPostFXHeatHazeFlag", {0, 0, 0, 1, 1}},
		{"mySpeedTreeShadowsFlag", {0, 0, 0, 1, 1}},
		{"mySpeedtreeHQShadersFlag", {0, 0, 0, 1, 1}},
		{"myTransparencyAAFlag", {0, 0, 0, 0, 1}},
		{"myVeryLowQualityFlag", {1, 0, 0, 0, 0}},
		{"myDX10Flag", {0, 0, 0, 1, 1}},
		{"myCloudShadowsFlag", {0, 0, 0, 0, 1}},
		{"myQuadCoreLineOfSight", {0, 0, 0, 0, 0}},
		{"myExplosionDebris", {0, 0, 0, 0, 0}},
		{"myHighResVideoRecording", {0, 0, 0, 0, 1}},
	};

	// The name must not be null, as it goes straight to strcmp; PresetFiller tests for that first.
	const PresetRow* FindPresetRow(const char* aName)
	{
		for (const PresetRow& row : PRESETS)
		{
			if (std::strcmp(row.myName, aName) == 0)
				return &row;
		}
		return nullptr;
	}

	// A float of the default settings file times 10, rounded half up (the
	// file gives volumes as fractions of 1).
	u32 ReadTenths(const Ice* aDefaults, const char* aName)
	{
		// A volume of 0.75 gives 7.5 + 0.5 = 8.0 and so 8; 0.5 gives 5.
		f32 tenths = std::floor(Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aDefaults) * 10.0f + 0.5f);
		// Written as a negated test so that NaN ends here too, along with zero and negative
		// values, which must not reach the unsigned conversion.
		if (!(tenths > 0.0f))
			return 0;
		// The constant rounds to 2^32 as a float, so whatever is below it fits into a u32.
		return tenths >= 4294967295.0f ? 0xFFFFFFFFu : u32(tenths);
	}

	bool ReadFlag(const Ice* aDefaults, const char* aName, s32 aFailMode)
	{
		return Ice::GetMemberValueInt(aFailMode, aName, aDefaults) != 0;
	}

	// "red:green:blue" of an opaque colour; 0 is written 0:0:0.
	void ColorText(u32 aColor, char (&aText)[16])
	{
		// The longest text, 255:255:255, takes 12 bytes with its terminator. The top byte is not
		// written: 0xFF336699 becomes 51:102:153, and ParseColor puts the opaque byte back.
		std::snprintf(aText, sizeof(aText), "%u:%u:%u", (aColor >> 16) & 255u, (aColor >> 8) & 255u, aColor & 255u);
	}

	// Three integers joined by colons, each 0 to 255 and not all 0, give the
	// opaque colour; anything else gives 0 (no colour).
	u32 ParseColor(const char* aText)
	{
		long parts[3];
		const char* cursor = aText;
		for (s32 i = 0; i < 3; ++i)
		{
			char* end = nullptr;
			parts[i] = std::strtol(cursor, &end, 10);
			// When strtol finds no digits it leaves end at the cursor. A number too large for long
			// comes back as the limit of long, which the range test refuses as well.
			if (end == cursor || parts[i] < 0 || parts[i] > 255)
				return 0;
			cursor = end;
			// A colon is demanded only between the numbers; text after the third one is not looked
			// at.
			if (i < 2)
			{
				if (*cursor != ':')
					return 0;
				++cursor;
			}
		}
		// ColorText writes "no colour" as 0:0:0, so that text has to come back as 0 and not as
		// opaque black.
		if (parts[0] == 0 && parts[1] == 0 && parts[2] == 0)
			return 0;
		// 51:102:153 gives 0xFF336699.
		return 0xFF000000u | (u32(parts[0]) << 16) | (u32(parts[1]) << 8) | u32(parts[2]);
	}

	// Two unsigned numbers joined by a colon, each wrapping to 32 bits as
	// "%u" reads them. False (outputs untouched) when the text is not of
	// that form.
	bool ParseUnsignedPair(const char* aText, u32& aFirst, u32& aSecond)
	{
		char* end = nullptr;
		unsigned long long first = std::strtoull(aText, &end, 10);
		// The separator has to follow the first number directly, and an empty first number is
		// refused.
		if (end == aText || *end != ':')
			return false;
		const char* second = end + 1;
		unsigned long long secondValue = std::strtoull(second, &end, 10);
		if (end == second)
			return false;
		// Both numbers are stored only after both were read, so a half valid text cannot leave a
		// mixed pair. The cast keeps the low 32 bits: 4294967298 becomes 2.
		aFirst = u32(first);
		aSecond = u32(secondValue);
		return true;
	}

	// Copies a level's preset into the current value.
	struct LevelCopier
	{
		// Indexes myPresets without a check; SetQualityLevel tests the range before it builds the
		// copier.
		s32 myLevel;

		template <typename T>
		void operator()(const char*, PLCO_GraphicsOption<T>& aRecord, RecordUse aUse)
		{
			// The two conditional uses are copied like the compared ones; their conditions matter
			// only to LevelMatcher.
			if (aUse != USE_NONE)
				aRecord.myValue = aRecord.myPresets[myLevel];
		}
	};

	// Fills the presets from the table.
	struct PresetFiller
	{
		template <typename T>
		void operator()(const char* aName, PLCO_GraphicsOption<T>& aRecord, RecordUse)
		{
			// The spare switch is visited with a null name, which must not reach strcmp in
			// FindPresetRow.
			const PresetRow* row = aName ? FindPresetRow(aName) : nullptr;
			for (s32 level = 0; level < PLCO_GraphicsOption<T>::LEVEL_COUNT; ++level)
				aRecord.myPresets[level] = row ? T(row->myLevels[level]) : T(0);
			// Gives every record a defined value before a level is copied. Records with USE_NONE
			// keep this 0 until something else sets them, such as myMaxFPS from the options file.
			aRecord.myValue = T(0);
		}
	};

	// Compares the current values with a level's presets.
	struct LevelMatcher
	{
		s32 myLevel;
		bool myD3D10AvailableFlag;
		// The switch as it stands in the options object, not the preset of the level being tested.
		bool myDX10OnFlag;
		// Has to start true: a visit can only lower it, and one differing record is enough.
		bool myMatchFlag;

		template <typename T>
		void operator()(const char*, const PLCO_GraphicsOption<T>& aRecord, RecordUse aUse)
		{
			// Without Direct3D 10, SetQualityLevel turns myDX10Flag off although levels 3 and 4
			// have it as 1. Leaving it out of the comparison then lets those levels still be
			// recognised.
			bool comparedFlag = aUse == USE_COMPARED
				|| (aUse == USE_DX10 && myD3D10AvailableFlag)
				|| (aUse == USE_CLOUD_SHADOWS && myDX10OnFlag);
			// Equality is exact for floats too: a mySpeedTreeLodFactor of 0.7 is in no preset
			// column, so the quality becomes custom.
			if (comparedFlag && !(aRecord.myValue == aRecord.myPresets[myLevel]))
				myMatchFlag = false;
		}
	};

	// Writes the lines of the options file.
	struct LineWriter
	{
		// Borrowed from Save, which opens the file before the visit and closes it afterwards.
		PLCO_SettingsFile& myFile;

		// The writer's methods take const references because Save is const and so visits const
		// fields; LineReader has the same method names with writable references.
		void Color(const char* aKey, const u32& aColor)
		{
			char text[16];
			ColorText(aColor, text);
			myFile.WriteLine("%s %s", aKey, text);
		}
		void Bool(const char* aKey, const bool& aValue) { myFile.WriteLine("%s %d", aKey, aValue ? 1 : 0); }
		void CardId(const char* aKey, const u32 (&anId)[2]) { myFile.WriteLine("%s %u:%u", aKey, anId[0], anId[1]); }
		void Signed(const char* aKey, const s32& aValue) { myFile.WriteLine("%s %d", aKey, aValue); }
		// The cast shows the bit pattern as unsigned: -1 would be written 4294967295. Values from
		// 0 to 100, the range the command line allows, look the same either way.
		void SignedAsUnsigned(const char* aKey, const s32& aValue) { myFile.WriteLine("%s %u", aKey, u32(aValue)); }
		void Unsigned(const char* aKey, const u32& aValue) { myFile.WriteLine("%s %u", aKey, aValue); }
		void Float(const char* aKey, const f32& aValue) { myFile.WriteLine("%s %f", aKey, double(aValue)); }
	};

	// Applies one line of the options file when its key is one of the
	// file's keys.
	struct LineReader
	{
		// Key and value point at text the reader does not own; a reader is built for one line and
		// dropped after it.
		const char* myKey;
		const char* myValue;
		// Starts false and turns true once the key has found its field; the rest of the visit then
		// skips the string comparison.
		bool myDoneFlag;

		bool PrivTake(const char* aKey)
		{
			// Returns true for at most one field per line, so a key listed twice would reach only
			// its first field.
			if (myDoneFlag || std::strcmp(aKey, myKey) != 0)
				return false;
			myDoneFlag = true;
			return true;
		}
		void Color(const char* aKey, u32& aColor)
		{
			// A text that is no colour overwrites the present colour with 0.
			if (PrivTake(aKey))
				aColor = ParseColor(myValue);
		}
		void Bool(const char* aKey, bool& aValue)
		{
			if (PrivTake(aKey))
				aValue = PLCO_SettingsFile::ParseInt(myValue) != 0;
		}
		void CardId(const char* aKey, u32 (&anId)[2])
		{
			// Unlike a colour, a malformed pair leaves the present id as it is, because
			// ParseUnsignedPair writes nothing on failure.
			if (PrivTake(aKey))
				ParseUnsignedPair(myValue, anId[0], anId[1]);
		}
		void Signed(const char* aKey, s32& aValue)
		{
			if (PrivTake(aKey))
				aValue = PLCO_SettingsFile::ParseInt(myValue);
		}
		void SignedAsUnsigned(const char* aKey, s32& aValue) { Signed(aKey, aValue); }
		void Unsigned(const char* aKey, u32& aValue)
		{
			// A negative number in the file wraps: -1 is stored as 4294967295.
			if (PrivTake(aKey))
				aValue = u32(PLCO_SettingsFile::ParseInt(myValue));
		}
		void Float(const char* aKey, f32& aValue)
		{
			if (PrivTake(aKey))
				aValue = PLCO_SettingsFile::ParseFloat(myValue);
		}
	};
}

// The one list of graphics records, with the name that finds the preset row and the use that
// steers copying and comparing. Self is const when GetQualityLevel compares and writable when
// presets are filled or copied. The visitors treat each record by itself, so the order here has no
// effect. A new record needs a line here, a row in PRESETS unless its presets are 0, and a line in
// PrivVisitFileLines if it is to be saved.
template <typename Self, typename Visitor>
void PLCO_GameOptions::PrivVisitRecords(Self& anOptions, Visitor& aVisitor)
{
	aVisitor("myFSAA", anOptions.myFSAA, USE_COMPARED);
	aVisitor("myPhysicsDetail", anOptions.myPhysicsDetail, USE_COMPARED);
	aVisitor("myAnisotropicFiltering", anOptions.myAnisotropicFiltering, USE_COMPARED);
	aVisitor("myObjectLODLevelDistance", anOptions.myObjectLODLevelDistance, USE_COMPARED);
	aVisitor("myObjectLODLevelMeshLOD", anOptions.myObjectLODLevelMeshLOD, USE_COMPARED);
	aVisitor("myParticleEmissionLevel", anOptions.myParticleEmissionLevel, USE_COMPARED);
	aVisitor("myWaterReflectionSize", anOptions.myWaterReflectionSize, USE_COMPARED);
	aVisitor("myWiresQuality", anOptions.myWiresQuality, USE_COMPARED);
	aVisitor("mySpeedTreeLodFactor", anOptions.mySpeedTreeLodFactor, USE_COMPARED);
	aVisitor("myShadowQuality", anOptions.myShadowQuality, USE_COMPARED);
	aVisitor("myWaterQuality", anOptions.myWaterQuality, USE_COMPARED);
	aVisitor("myTextureQuality", anOptions.myTextureQuality, USE_COMPARED);
	aVisitor("myTerrainTextureQuality", anOptions.myTerrainTextureQuality, USE_COMPARED);
	aVisitor("myUITextureQuality", anOptions.myUITextureQuality, USE_COMPARED);
	aVisitor("myUnitTracksLength", anOptions.myUnitTracksLength, USE_COMPARED);
	aVisitor("myUseHighestLod", anOptions.myUseHighestLod, USE_COMPARED);
	aVisitor("myDisplayWindowsMesh", anOptions.myDisplayWindowsMesh, USE_COMPARED);
	aVisitor("myDisplayDetailMesh", anOptions.myDisplayDetailMesh, USE_COMPARED);
	aVisitor("myWreckFxFlag", anOptions.myWreckFxFlag, USE_COMPARED);
	aVisitor("myUnitTracksFlag", anOptions.myUnitTracksFlag, USE_COMPARED);
	aVisitor("myDecalsFlag", anOptions.myDecalsFlag, USE_COMPARED);
	aVisitor("myAutopropsFlag", anOptions.myAutopropsFlag, USE_COMPARED);
	aVisitor("myGrassFlag", anOptions.myGrassFlag, USE_COMPARED);
	aVisitor("myCratersFlag", anOptions.myCratersFlag, USE_COMPARED);
	aVisitor("myHighQualityTerrainFlag", anOptions.myHighQualityTerrainFlag, USE_COMPARED);
	aVisitor("myWaterReflectClouds", anOptions.myWaterReflectClouds, USE_COMPARED);
	aVisitor("myWaterReflectUnits", anOptions.myWaterReflectUnits, USE_COMPARED);
	aVisitor("myWaterReflectProps", anOptions.myWaterReflectProps, USE_COMPARED);
	aVisitor("myWaterReflectEffects", anOptions.myWaterReflectEffects, USE_COMPARED);
	aVisitor("myWaterCrestsFlag", anOptions.myWaterCrestsFlag, USE_COMPARED);
	aVisitor("myWaterTrailsFlag", anOptions.myWaterTrailsFlag, USE_COMPARED);
	aVisitor("myRoadsFlag", anOptions.myRoadsFlag, USE_COMPARED);
	aVisitor("myCloudsFlag", anOptions.myCloudsFlag, USE_COMPARED);
	aVisitor("myCameraWarpEffectFlag", anOptions.myCameraWarpEffectFlag, USE_COMPARED);
	aVisitor("myZFeatherFlag", anOptions.myZFeatherFlag, USE_COMPARED);
	aVisitor("myParticlePhysicsFlag", anOptions.myParticlePhysicsFlag, USE_COMPARED);
	aVisitor("myPostFXFlag", anOptions.myPostFXFlag, USE_COMPARED);
	aVisitor("myPostFXSoftShadowsFlag", anOptions.myPostFXSoftShadowsFlag, USE_COMPARED);
	aVisitor("myPostFXBloomFlag", anOptions.myPostFXBloomFlag, USE_COMPARED);
	aVisitor("myPostFXHeatHazeFlag", anOptions.myPostFXHeatHazeFlag, USE_COMPARED);
	aVisitor("mySpeedTreeShadowsFlag", anOptions.mySpeedTreeShadowsFlag, USE_COMPARED);
	aVisitor("mySpeedtreeHQShadersFlag", anOptions.mySpeedtreeHQShadersFlag, USE_COMPARED);
	aVisitor("myTransparencyAAFlag", anOptions.myTransparencyAAFlag, USE_COMPARED);
	aVisitor("myVeryLowQualityFlag", anOptions.myVeryLowQualityFlag, USE_COMPARED);
	aVisitor("mySurfaceQuality", anOptions.mySurfaceQuality, USE_COMPARED);
	// The frame limit belongs to no level: changing the quality keeps it, and no value of it makes
	// the quality custom.
	aVisitor("myMaxFPS", anOptions.myMaxFPS, USE_NONE);
	aVisitor("myDX10Flag", anOptions.myDX10Flag, USE_DX10);
	aVisitor("myCloudShadowsFlag", anOptions.myCloudShadowsFlag, USE_CLOUD_SHADOWS);
	// Its presets are 0 at every level, so switching it on always makes the quality custom. The
	// same holds for myExplosionDebris and myWaterReflectClouds.
	aVisitor("myQuadCoreLineOfSight", anOptions.myQuadCoreLineOfSight, USE_COMPARED);
	// Has neither a preset row nor a line in the options file.
	aVisitor(nullptr, anOptions.mySpareSwitch, USE_NONE);
	aVisitor("myExplosionDebris", anOptions.myExplosionDebris, USE_COMPARED);
	// Its preset row is filled in but not applied by a level; SetNonGraphicsDefaults sets the
	// default itself.
	aVisitor("myHighResVideoRecording", anOptions.myHighResVideoRecording, USE_NONE);
}

// The options file "Game Options - Divizizar.txt": plain text without a
// byte-order mark, one "key value" line per call below, in this order, each
// ended by CR LF.
//
//   value kind       text
//   Color            red:green:blue in decimal, 0 written 0:0:0; a text
//                    that is not three numbers 0-255, or is 0:0:0, reads 0
//   Bool             0 or 1; reads true for any integer but 0
//   CardId           first:second, unsigned decimal
//   Signed           decimal ("%d"), read as atoi
//   SignedAsUnsigned a signed field written unsigned ("%u"), read as atoi
//   Unsigned         unsigned decimal ("%u"), read as atoi
//   Float            "%f" (six decimals), C locale, read as atof
//
// Graphics records store their current value only. Keys are compared
// exactly; later tokens of a line and unknown keys are ignored.
template <typename Self, typename Visitor>
void PLCO_GameOptions::PrivVisitFileLines(Self& anOptions, Visitor& aVisitor)
{
	// The brackets are part of the key text. A larger CUSTOM_COLOR_COUNT needs new entries here,
	// otherwise the extra pointers are null and PrivTake hands them to strcmp. The same goes for
	// TIP_KEYS and its count.
	static const char* const COLOR_KEYS[CUSTOM_COLOR_COUNT] = {
		"myCustomColors[0]", "myCustomColors[1]", "myCustomColors[2]", "myCustomColors[3]",
		"myCustomColors[4]", "myCustomColors[5]", "myCustomColors[6]", "myCustomColors[7]",
	};
	static const char* const TIP_KEYS[FIRST_TIME_TIP_COUNT] = {
		"myDisableFirstTimeTipFlags[0]", "myDisableFirstTimeTipFlags[1]",
		"myDisableFirstTimeTipFlags[2]", "myDisableFirstTimeTipFlags[3]",
	};
	for (u32 i = 0; i < CUSTOM_COLOR_COUNT; ++i)
		aVisitor.Color(COLOR_KEYS[i], anOptions.myCustomColors[i]);
	aVisitor.Bool("myShowBatteryLevelsFlag", anOptions.myShowBatteryLevelsFlag);
	aVisitor.Bool("myShowWirelessFlag", anOptions.myShowWirelessFlag);
	aVisitor.CardId("myGraphicsCardId", anOptions.myGraphicsCardId);
	aVisitor.Signed("myAdapterId", anOptions.myAdapterId);
	aVisitor.Signed("myBrightnessValue", anOptions.myBrightnessValue);
	aVisitor.Signed("myGammaValue", anOptions.myGammaValue);
	aVisitor.Signed("myXPos", anOptions.myXPos);
	aVisitor.Signed("myYPos", anOptions.myYPos);
	aVisitor.Unsigned("myWidth", anOptions.myWidth);
	aVisitor.Unsigned("myHeight", anOptions.myHeight);
	aVisitor.Unsigned("myRefreshRate", anOptions.myRefreshRate);
	aVisitor.Unsigned("mySoundEffectsVolume", anOptions.mySoundEffectsVolume);
	aVisitor.Unsigned("myMusicVolume", anOptions.myMusicVolume);
	aVisitor.Unsigned("myMovieVolume", anOptions.myMovieVolume);
	aVisitor.Unsigned("myVoiceVolume", anOptions.myVoiceVolume);
	aVisitor.Unsigned("myVoipInVolume", anOptions.myVoipInVolume);
	aVisitor.Unsigned("myVoipOutVolume", anOptions.myVoipOutVolume);
	aVisitor.Float("myVoipThreshold", anOptions.myVoipThreshold);
	aVisitor.Unsigned("mySoundTroubleShootingValue", anOptions.mySoundTroubleShootingValue);
	aVisitor.Unsigned("myCameraRotateSpeedModifier", anOptions.myCameraRotateSpeedModifier);
	aVisitor.Unsigned("myCameraMoveSpeedModifier", anOptions.myCameraMoveSpeedModifier);
	aVisitor.Unsigned("myCameraMaxHeight", anOptions.myCameraMaxHeight);
	aVisitor.Signed("myForcePipelineSync", anOptions.myForcePipelineSync);
	aVisitor.Signed("myUseVertexShaderVersion", anOptions.myUseVertexShaderVersion);
	aVisitor.Signed("myUsePixelShaderVersion", anOptions.myUsePixelShaderVersion);
	aVisitor.Signed("myShowCutsceneSubtitles", anOptions.myShowCutsceneSubtitles);
	aVisitor.Bool("myFullscreenFlag", anOptions.myFullscreenFlag);
	aVisitor.Bool("myAlternativeColorProfileFlag", anOptions.myAlternativeColorProfileFlag);
	aVisitor.Bool("myVSyncFlag", anOptions.myVSyncFlag);
	aVisitor.Bool("myQualityScreenShotsFlag", anOptions.myQualityScreenShotsFlag);
	aVisitor.Bool("myAutoActivateVoipFlag", anOptions.myAutoActivateVoipFlag);
	aVisitor.Bool("myMuteVOIPFlag", anOptions.myMuteVOIPFlag);
	aVisitor.Bool("myHighlightOnVOIPFlag", anOptions.myHighlightOnVOIPFlag);
	aVisitor.Unsigned("myFSAA", anOptions.myFSAA.myValue);
	aVisitor.Unsigned("myPhysicsDetail", anOptions.myPhysicsDetail.myValue);
	aVisitor.Unsigned("myAnisotropicFiltering", anOptions.myAnisotropicFiltering.myValue);
	aVisitor.Unsigned("myObjectLODLevelDistance", anOptions.myObjectLODLevelDistance.myValue);
	aVisitor.Unsigned("myObjectLODLevelMeshLOD", anOptions.myObjectLODLevelMeshLOD.myValue);
	aVisitor.Unsigned("myParticleEmissionLevel", anOptions.myParticleEmissionLevel.myValue);
	aVisitor.Unsigned("myWaterReflectionSize", anOptions.myWaterReflectionSize.myValue);
	aVisitor.Unsigned("myWiresQuality", anOptions.myWiresQuality.myValue);
	aVisitor.Float("mySpeedTreeLodFactor", anOptions.mySpeedTreeLodFactor.myValue);
	aVisitor.Signed("myShadowQuality", anOptions.myShadowQuality.myValue);
	aVisitor.Signed("myWaterQuality", anOptions.myWaterQuality.myValue);
	aVisitor.Signed("myTextureQuality", anOptions.myTextureQuality.myValue);
	aVisitor.Signed("myTerrainTextureQuality", anOptions.myTerrainTextureQuality.myValue);
	aVisitor.Signed("myUITextureQuality", anOptions.myUITextureQuality.myValue);
	aVisitor.Bool("myUseHighestLod", anOptions.myUseHighestLod.myValue);
	aVisitor.Bool("myDisplayWindowsMesh", anOptions.myDisplayWindowsMesh.myValue);
	aVisitor.Bool("myDisplayDetailMesh", anOptions.myDisplayDetailMesh.myValue);
	aVisitor.Bool("myWreckFxFlag", anOptions.myWreckFxFlag.myValue);
	aVisitor.Bool("myUnitTracksFlag", anOptions.myUnitTracksFlag.myValue);
	aVisitor.Signed("myUnitTracksLength", anOptions.myUnitTracksLength.myValue);
	aVisitor.Bool("myDecalsFlag", anOptions.myDecalsFlag.myValue);
	aVisitor.Bool("myAutopropsFlag", anOptions.myAutopropsFlag.myValue);
	aVisitor.Bool("myGrassFlag", anOptions.myGrassFlag.myValue);
	aVisitor.Bool("myCratersFlag", anOptions.myCratersFlag.myValue);
	aVisitor.Bool("myHighQualityTerrainFlag", anOptions.myHighQualityTerrainFlag.myValue);
	aVisitor.Bool("myWaterReflectClouds", anOptions.myWaterReflectClouds.myValue);
	aVisitor.Bool("myWaterReflectUnits", anOptions.myWaterReflectUnits.myValue);
	aVisitor.Bool("myWaterReflectProps", anOptions.myWaterReflectProps.myValue);
	aVisitor.Bool("myWaterReflectEffects", anOptions.myWaterReflectEffects.myValue);
	aVisitor.Bool("myWaterCrestsFlag", anOptions.myWaterCrestsFlag.myValue);
	aVisitor.Bool("myWaterTrailsFlag", anOptions.myWaterTrailsFlag.myValue);
	aVisitor.Bool("myRoadsFlag", anOptions.myRoadsFlag.myValue);
	aVisitor.Bool("myCloudsFlag", anOptions.myCloudsFlag.myValue);
	aVisitor.Bool("myCameraWarpEffectFlag", anOptions.myCameraWarpEffectFlag.myValue);
	aVisitor.Bool("myZFeatherFlag", anOptions.myZFeatherFlag.myValue);
	aVisitor.Bool("myParticlePhysicsFlag", anOptions.myParticlePhysicsFlag.myValue);
	aVisitor.Bool("myPostFXFlag", anOptions.myPostFXFlag.myValue);
	aVisitor.Bool("myPostFXSoftShadowsFlag", anOptions.myPostFXSoftShadowsFlag.myValue);
	aVisitor.Bool("myPostFXBloomFlag", anOptions.myPostFXBloomFlag.myValue);
	aVisitor.Bool("myPostFXHeatHazeFlag", anOptions.myPostFXHeatHazeFlag.myValue);
	aVisitor.Bool("mySpeedTreeShadowsFlag", anOptions.mySpeedTreeShadowsFlag.myValue);
	aVisitor.Bool("mySpeedtreeHQShadersFlag", anOptions.mySpeedtreeHQShadersFlag.myValue);
	aVisitor.Bool("myTransparencyAAFlag", anOptions.myTransparencyAAFlag.myValue);
	aVisitor.Bool("myVeryLowQualityFlag", anOptions.myVeryLowQualityFlag.myValue);
	aVisitor.Signed("myMaxFPS", anOptions.myMaxFPS.myValue);
	aVisitor.Signed("mySurfaceQuality", anOptions.mySurfaceQuality.myValue);
	aVisitor.Bool("myDualScreenFlag", anOptions.myDualScreenFlag);
	aVisitor.Unsigned("myDualScreenWidth", anOptions.myDualScreenWidth);
	aVisitor.Unsigned("myDualScreenHeight", anOptions.myDualScreenHeight);
	aVisitor.Bool("myDX10Flag", anOptions.myDX10Flag.myValue);
	aVisitor.Bool("myCloudShadowsFlag", anOptions.myCloudShadowsFlag.myValue);
	aVisitor.Bool("myShowAllHealthbarsFlag", anOptions.myShowAllHealthbarsFlag);
	aVisitor.Bool("myDisableHelpTipsFlag", anOptions.myDisableHelpTipsFlag);
	aVisitor.Bool("mySkipTutorialFlag", anOptions.mySkipTutorialFlag);
	for (u32 i = 0; i < FIRST_TIME_TIP_COUNT; ++i)
		aVisitor.Bool(TIP_KEYS[i], anOptions.myDisableFirstTimeTipFlags[i]);
	aVisitor.Bool("myRotatingMinimapFlag", anOptions.myRotatingMinimapFlag);
	aVisitor.Bool("myAlwaysShowObjectiveTextFlag", anOptions.myAlwaysShowObjectiveTextFlag);
	aVisitor.Float("myUnitWorldIconScale", anOptions.myUnitWorldIconScale);
	aVisitor.Float("myUnitBarIconScale", anOptions.myUnitBarIconScale);
	aVisitor.Bool("myUseMoodChangesFlag", anOptions.myUseMoodChangesFlag);
	aVisitor.SignedAsUnsigned("myStabilityFactor", anOptions.myStabilityFactor);
	aVisitor.Bool("myACOfflineMode", anOptions.myACOfflineMode);
	aVisitor.Bool("myQuadCoreLineOfSight", anOptions.myQuadCoreLineOfSight.myValue);
	aVisitor.Bool("myExplosionDebris", anOptions.myExplosionDebris.myValue);
	aVisitor.Bool("myHighResVideoRecording", anOptions.myHighResVideoRecording.myValue);
}

PLCO_GameOptions::PLCO_GameOptions()
{
	// Gives a complete set of values without reading the options file; Load is a separate step.
	// The platform queries are already used here, so they have to be set before the object is
	// built to count for these defaults.
	SetDefaultGraphicsOptions();
}

void PLCO_GameOptions::SetDefaultGraphicsOptions()
{
	PresetFiller filler;
	// Comes first because SetNonGraphicsDefaults ends by applying a quality level, which copies
	// the presets filled here.
	PrivVisitRecords(*this, filler);
	SetNonGraphicsDefaults();
}

void PLCO_GameOptions::SetNonGraphicsDefaults()
{
	// Fixed values go first, as the later steps refine some of them: SetQualityLevel may replace
	// the shader version set here.
	PrivSetFixedDefaults();
	PrivSetCameraDefaults();
	PrivSetSystemFlags();
	PrivSetGameDefaults();
	PrivSetAudioDefaults();
	const Ice* defaults = PLCO_DefaultSettings::Get();
	for (bool& tip : myDisableFirstTimeTipFlags)
		tip = false;
	// These three are not part of any group that ResetToDefaults covers, so a partial reset leaves
	// the second screen alone.
	if (defaults)
	{
		myDualScreenFlag = ReadFlag(defaults, "myDualScreenFlag", Ice::FAIL_SILENT);
		myDualScreenWidth = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myDualScreenWidth", defaults));
		myDualScreenHeight = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myDualScreenHeight", defaults));
	}
	else
	{
		myDualScreenFlag = false;
		myDualScreenWidth = 0;
		myDualScreenHeight = 0;
	}
	myFullscreenFlag = false;
	// Set by hand, since its use is USE_NONE and the level applied next does not touch it.
	myHighResVideoRecording.myValue = false;
	// Despite the method's name this also writes the graphics records, so graphics choices made
	// earlier are lost. It needs filled presets.
	SetQualityLevel(DEFAULT_QUALITY_LEVEL);
}

void PLCO_GameOptions::ResetToDefaults(bool aCameraFlag, bool aGameFlag, bool anAudioFlag)
{
	// The flags are independent, and the groups use the same helpers as the full defaults, so both
	// give equal values. Graphics records, colours and screen settings stay as they are.
	if (aCameraFlag)
		PrivSetCameraDefaults();
	if (aGameFlag)
	{
		// Asks again for the battery and the wireless flag, so a game reset follows the machine's
		// present state.
		PrivSetSystemFlags();
		PrivSetGameDefaults();
	}
	if (anAudioFlag)
		PrivSetAudioDefaults();
}

void PLCO_GameOptions::PrivSetFixedDefaults()
{
	// Set again by PrivSetAudioDefaults, because an audio reset runs without this method.
	mySoundTroubleShootingValue = 1;
	// Only a starting value: a level below medium sets it to 0, and from medium on it stays 1
	// unless the shader grade is 1.
	myUsePixelShaderVersion = 1;
	myQualityScreenShotsFlag = true;
	myGraphicsCardId[0] = 0;
	myGraphicsCardId[1] = 0;
	myAdapterId = 0;
	myBrightnessValue = 0;
	myGammaValue = 0;
	myXPos = 0;
	myYPos = 0;
	myWidth = 0;
	myHeight = 0;
	myUseVertexShaderVersion = 0;
	myAlternativeColorProfileFlag = false;
	myVSyncFlag = false;
	myForcePipelineSync = 0;
	myStabilityFactor = 0;
	myRefreshRate = 60;
	// 0 stands for "no colour", the same value ParseColor gives for 0:0:0.
	for (u32& color : myCustomColors)
		color = 0;
}

void PLCO_GameOptions::PrivSetCameraDefaults()
{
	myCameraRotateSpeedModifier = 3;
	myCameraMoveSpeedModifier = 3;
	myCameraMaxHeight = 60;
}

void PLCO_GameOptions::PrivSetSystemFlags()
{
	// One answer drives both flags, so at default time they agree; afterwards each is saved and
	// loaded on its own.
	bool batteryFlag = QC_HasBattery();
	myShowBatteryLevelsFlag = batteryFlag;
	myACOfflineMode = batteryFlag;
	myShowWirelessFlag = ourWirelessServiceFoundFlag;
}

void PLCO_GameOptions::PrivSetGameDefaults()
{
	mySkipTutorialFlag = false;
	// The choice is made for the whole group: the literals below apply only when there are no
	// default settings at all, not when a single member is absent.
	if (const Ice* defaults = PLCO_DefaultSettings::Get())
	{
		myShowAllHealthbarsFlag = ReadFlag(defaults, "myShowAllHealthbarsFlag", Ice::FAIL_LOG);
		myDisableHelpTipsFlag = ReadFlag(defaults, "myDisableHelpTipsFlag", Ice::FAIL_LOG);
		myRotatingMinimapFlag = ReadFlag(defaults, "myRotatingMinimapFlag", Ice::FAIL_LOG);
		myAlwaysShowObjectiveTextFlag = ReadFlag(defaults, "myAlwaysShowObjectiveTextFlag", Ice::FAIL_SILENT);
		myUnitWorldIconScale = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myUnitWorldIconScale", defaults);
		myUnitBarIconScale = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myUnitBarIconScale", defaults);
		myUseMoodChangesFlag = ReadFlag(defaults, "myUseMoodChangesFlag", Ice::FAIL_LOG);
	}
	else
	{
		myShowAllHealthbarsFlag = false;
		myDisableHelpTipsFlag = false;
		myRotatingMinimapFlag = false;
		myAlwaysShowObjectiveTextFlag = true;
		myUnitWorldIconScale = 1.0f;
		myUnitBarIconScale = 1.0f;
		myUseMoodChangesFlag = true;
	}
}

void PLCO_GameOptions::PrivSetAudioDefaults()
{
	// Outside the branch, so the value does not depend on the default settings.
	mySoundTroubleShootingValue = 1;
	if (const Ice* defaults = PLCO_DefaultSettings::Get())
	{
		myAutoActivateVoipFlag = ReadFlag(defaults, "myAutoActivateVoipFlag", Ice::FAIL_LOG);
		myMuteVOIPFlag = ReadFlag(defaults, "myMuteVOIPFlag", Ice::FAIL_LOG);
		myHighlightOnVOIPFlag = ReadFlag(defaults, "myHighlightOnVOIPFlag", Ice::FAIL_LOG);
		// The default settings name the mode in words, while the options file stores its number.
		myShowCutsceneSubtitles = GetSubtitleMode(Ice::GetMemberValue(defaults, "myShowCutsceneSubtitles", Ice::FAIL_LOG));
		// Volumes are kept as whole tenths: 0.5 in the default settings becomes 5, the same as the
		// literal further down.
		mySoundEffectsVolume = ReadTenths(defaults, "mySoundEffectsVolume");
		myMusicVolume = ReadTenths(defaults, "myMusicVolume");
		myMovieVolume = ReadTenths(defaults, "myMovieVolume");
		myVoiceVolume = ReadTenths(defaults, "myVoiceVolume");
		myVoipInVolume = ReadTenths(defaults, "myVoipInVolume");
		myVoipOutVolume = ReadTenths(defaults, "myVoipOutVolume");
		// Stays a fraction and is not scaled to tenths like the volumes.
		myVoipThreshold = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myVoipThreshold", defaults);
	}
	else
	{
		mySoundEffectsVolume = 5;
		myMusicVolume = 5;
		myMovieVolume = 5;
		myVoiceVolume = 5;
		myVoipInVolume = 10;
		myVoipOutVolume = 10;
		myVoipThreshold = 0.076f;
		myAutoActivateVoipFlag = false;
		myMuteVOIPFlag = false;
		myHighlightOnVOIPFlag = true;
		myShowCutsceneSubtitles = SUBTITLES_NONE;
	}
}

bool PLCO_GameOptions::SetQualityLevel(s32 aLevel)
{
	// A level outside the range copies no presets, but the shader version and the Direct3D 10
	// switch are still adjusted below.
	if (aLevel >= 0 && aLevel < QUALITY_LEVEL_COUNT)
	{
		LevelCopier copier{aLevel};
		PrivVisitRecords(*this, copier);
	}
	// GetQualityLevel calls a low level custom when the shader version is above 0, so it has to be
	// cleared here for the level to be recognised again.
	if (aLevel < QUALITY_MEDIUM)
	{
		myUsePixelShaderVersion = 0;
	}
	else
	{
		// Grade 2 or more turns the version on and grade 1 turns it off; grade 0 matches neither
		// branch and keeps the present value.
		u8 grade = GetPixelShaderGrade();
		if (grade >= 2)
			myUsePixelShaderVersion = 1;
		else if (grade == 1)
			myUsePixelShaderVersion = 0;
	}
	// Looks at the value just copied: levels 0 to 2 have the switch off and return false here,
	// levels 3 and 4 go on to the availability test.
	if (!myDX10Flag.myValue)
		return false;
	bool availableFlag = IsD3D10Available();
	if (!availableFlag)
		myDX10Flag.myValue = false;
	// True means that the switch is on and Direct3D 10 is available. False does not mean that the
	// level failed to apply.
	return availableFlag;
}

s32 PLCO_GameOptions::GetQualityLevel() const
{
	// Asked once, so every level is compared under the same condition.
	bool availableFlag = IsD3D10Available();
	for (s32 level = 0; level < QUALITY_LEVEL_COUNT; ++level)
	{
		// A new matcher for each level, because the match flag never goes back to true.
		LevelMatcher matcher{level, availableFlag, myDX10Flag.myValue, true};
		PrivVisitRecords(*this, matcher);
		if (!matcher.myMatchFlag)
			continue;
		// The shader version is no graphics record, so the visit cannot see it. A positive version
		// contradicts what SetQualityLevel gives these levels, and no higher level can match the
		// same records, so the search ends.
		if (level <= QUALITY_LOW && myUsePixelShaderVersion > 0)
			return QUALITY_CUSTOM;
		return level;
	}
	return QUALITY_CUSTOM;
}

s32 PLCO_GameOptions::GetScoreGrade() const
{
	// Each of these 21 switches adds one point when on; roads and high quality terrain count
	// double and are added separately.
	const PLCO_GraphicsSwitch* const ONE_POINT[] = {
		&myCloudShadowsFlag, &myTransparencyAAFlag, &mySpeedtreeHQShadersFlag, &mySpeedTreeShadowsFlag,
		&myPostFXHeatHazeFlag, &myPostFXBloomFlag, &myPostFXSoftShadowsFlag, &myPostFXFlag,
		&myParticlePhysicsFlag, &myZFeatherFlag, &myCameraWarpEffectFlag, &myCloudsFlag,
		&myWaterTrailsFlag, &myWaterCrestsFlag, &myWaterReflectEffects, &myWaterReflectProps,
		&myWaterReflectUnits, &myWaterReflectClouds, &myAutopropsFlag, &myDecalsFlag, &myUnitTracksFlag,
	};
	// 64 bits wide because unsigned values from an edited options file can be near 4294967295, and
	// several of them are summed.
	s64 score = 0;
	for (const PLCO_GraphicsSwitch* flag : ONE_POINT)
		score += flag->myValue ? 1 : 0;
	score += myRoadsFlag.myValue ? 2 : 0;
	score += myHighQualityTerrainFlag.myValue ? 2 : 0;
	// Exactly 1 earns the point; any other value adds nothing. Shadow quality works the same way.
	score += myWaterQuality.myValue == 1 ? 1 : 0;
	score += myShadowQuality.myValue == 1 ? 1 : 0;
	// Whole multiples of 256 count: 256 gives 1, 512 gives 2, 768 gives 3, and anything smaller
	// gives 0.
	score += myWaterReflectionSize.myValue / 256;
	// Truncated toward zero; a factor beyond any sensible range counts as
	// a large score rather than overflowing.
	f32 lodFactor = mySpeedTreeLodFactor.myValue;
	// The presets 0.6 and 0.8 add 0, while 1.0 and 1.2 add 1.
	score += lodFactor > 1000.0f ? 1000 : (lodFactor < -1000.0f ? -1000 : s64(lodFactor));
	score += myTextureQuality.myValue;
	score += myWiresQuality.myValue;
	score += myParticleEmissionLevel.myValue;
	score += myObjectLODLevelDistance.myValue;
	score += myAnisotropicFiltering.myValue;
	score += myPhysicsDetail.myValue;
	score += myFSAA.myValue;
	// The limits are exclusive: 50 is still grade 2. With unchanged presets, level 2 scores 17 and
	// gets grade 0, level 3 scores 41 and gets grade 2, and level 4 scores 53 and gets grade 3.
	if (score > 50)
		return 3;
	if (score > 38)
		return 2;
	if (score > 20)
		return 1;
	return 0;
}

s32 PLCO_GameOptions::GetSubtitleMode(const char* aName)
{
	if (aName)
	{
		// The comparison is exact, so "none" in lower case is not recognised and falls through to
		// the last return.
		if (std::strcmp(aName, "NONE") == 0)
			return SUBTITLES_NONE;
		if (std::strcmp(aName, "INGAME_ONLY") == 0)
			return SUBTITLES_INGAME_ONLY;
		if (std::strcmp(aName, "ALL") == 0)
			return SUBTITLES_ALL;
	}
	// Reached for a null name as well as an unknown one. This differs from PrivSetAudioDefaults
	// without default settings, which chooses SUBTITLES_NONE.
	return SUBTITLES_INGAME_ONLY;
}

const char* PLCO_GameOptions::GetFilePath(QC_Str<char>& aOut)
{
	char name[256];
	// A missing and an empty "options" value are treated alike and give the standard name.
	if (!QC_CommandLine::GetStringValue("options", name, sizeof(name)) || !name[0])
		std::snprintf(name, sizeof(name), "%s", OPTIONS_FILE_NAME);
	// The text returned belongs to aOut, so it lasts only as long as the caller keeps that string
	// unchanged. It is empty when the documents folder cannot be found.
	return PLCO_Directory::GetDocumentsFilePath(aOut, name);
}

bool PLCO_GameOptions::Save() const
{
	QC_Str<char> path;
	// The local string has to outlive the call, since the path is passed on as a pointer into it.
	return Save(GetFilePath(path));
}

bool PLCO_GameOptions::Save(const char* aPath) const
{
	PLCO_SettingsFile file;
	if (!file.OpenForWriting(aPath))
		return false;
	LineWriter writer{file};
	PrivVisitFileLines(*this, writer);
	// Single lines report nothing back; the result of closing is what the caller gets.
	return file.Close();
}

bool PLCO_GameOptions::Load()
{
	QC_Str<char> path;
	return Load(GetFilePath(path));
}

bool PLCO_GameOptions::Load(const char* aPath)
{
	PLCO_SettingsFile file;
	// On failure nothing changes: the command line is not applied and the Direct3D 10 switch keeps
	// its value.
	if (!file.OpenForReading(aPath))
		return false;
	while (file.ReadLine())
	{
		// A line needs a key and a value; blank lines and lone keys are passed over.
		if (file.GetTokenCount() < 2)
			continue;
		// Each line gets its own reader and is checked against the whole field list, so the order
		// of lines in the file is free. If a key occurs twice, the later line wins, and fields
		// without a line keep the value they had before Load.
		LineReader reader{file.GetToken(0), file.GetToken(1), false};
		PrivVisitFileLines(*this, reader);
	}
	// A larger stored version is cut to the highest one used here: 3 loads as 1.
	if (myUsePixelShaderVersion > 1)
		myUsePixelShaderVersion = 1;
	// Runs after the file so that the command line wins. The values go into the ordinary fields,
	// so a later Save writes them to the file.
	PrivApplyCommandLine();
	// The renderer decides on Direct3D 10 itself; the stored switch is not
	// trusted.
	myDX10Flag.myValue = true;
	return true;
}

void PLCO_GameOptions::PrivApplyCommandLine()
{
	s32 value = 0;
	if (QC_CommandLine::GetIntValue("width", value))
	{
		myWidth = u32(value);
		// The height follows from the width at 4:3, so 1600 gives 1200, except that 1280 gives
		// 1024 and not 960. The product is formed in 64 bits so that a large width cannot
		// overflow.
		myHeight = value == 1280 ? 1024u : u32(s64(value) * 3 / 4);
	}
	// Comes after the width so that a stated height replaces the derived one; given alone, it
	// leaves the width as loaded.
	if (QC_CommandLine::GetIntValue("height", value))
		myHeight = u32(value);
	// Limits only a value from the command line to 0 to 100: -5 becomes 0 and 250 becomes 100.
	if (QC_CommandLine::GetIntValue("stabilityfactor", value))
		myStabilityFactor = value < 0 ? 0 : (value > 100 ? 100 : value);
}

void PLCO_GameOptions::SetD3D10Query(D3D10Query aQuery)
{
	// Passing null brings back the platform's own answer.
	ourD3D10Query = aQuery;
}

void PLCO_GameOptions::SetPixelShaderGradeQuery(PixelShaderGradeQuery aQuery)
{
	ourPixelShaderGradeQuery = aQuery;
}

void PLCO_GameOptions::SetWirelessServiceFound(bool aFoundFlag)
{
	ourWirelessServiceFoundFlag = aFoundFlag;
}

bool PLCO_GameOptions::IsD3D10Available()
{
	return ourD3D10Query ? ourD3D10Query() : IsD3D10AvailableOnThisPlatform();
}

u8 PLCO_GameOptions::GetPixelShaderGrade()
{
	return ourPixelShaderGradeQuery ? ourPixelShaderGradeQuery() : 0;
}

bool PLCO_GameOptions::IsD3D10AvailableOnThisPlatform()
{
	// Without a query Direct3D 10 counts as available, so levels 3 and 4 keep their switch on.
	return true;
}
