// The war filter: presets, areas, the grade's update and its full-screen
// pass.
#include "TV3D_WarFilter.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QC_Xml.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TV3D_MoodManager.h"
#include "TV3D_ScreenQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
	// The draws of the filter's noise and flash: a sequence of its own, so
	// that the picture never moves the game's.
	QC_Rand15Sequence locRandom(0x5EED);

	f32 locRandFloat()
	{
		// Dividing by 32768 keeps a 15-bit draw below 1.
		return f32(locRandom.Next()) / 32768.0f;
	}

	bool locBlank(char aChar)
	{
		// The cast matters where char is signed: bytes above 127 would be negative and pass for
		// blanks.
		return u8(aChar) <= 32;
	}

	// [aStart, anEnd) without the blanks at both ends.
	void locTrim(const char*& aStart, const char*& anEnd)
	{
		while (aStart < anEnd && locBlank(*aStart))
			++aStart;
		while (anEnd > aStart && locBlank(anEnd[-1]))
			--anEnd;
	}

	bool locIsSection(const char* aStart, const char* anEnd)
	{
		// An empty pair of brackets passes too and gives a section with an empty name.
		return anEnd - aStart >= 2 && aStart[0] == '[' && anEnd[-1] == ']';
	}

	// The first two blank-separated words of a line; false with fewer.
	bool locTwoWords(const char* aStart, const char* anEnd, std::string& aKeyOut, QC_Xml::Text& aNumberOut)
	{
		// Words beyond the second are ignored, so "noise 0.5 extra" reads as noise and 0.5, while
		// "noise=0.5" is one word and is refused. A key is cut at 63 characters and a number at
		// 31.
		const char* cursor = aStart;
		const auto word = [&cursor, anEnd](const char*& aWordStart) {
			while (cursor < anEnd && locBlank(*cursor))
				++cursor;
			aWordStart = cursor;
			while (cursor < anEnd && !locBlank(*cursor))
				++cursor;
			return s32(cursor - aWordStart);
		};
		const char* keyStart = nullptr;
		const s32 keyLength = word(keyStart);
		const char* numberStart = nullptr;
		const s32 numberLength = word(numberStart);
		if (keyLength == 0 || numberLength == 0)
			return false;
		aKeyOut.assign(keyStart, std::size_t(std::min(keyLength, 63)));
		aNumberOut = {numberStart, std::min(numberLength, 31)};
		return true;
	}

	void locSetKey(TV3D_WarFilterPreset& aPreset, const char* aKey, f32 aValue)
	{
		// Keys match in any case and unknown ones are ignored. Since "levels" writes all three
		// channels, a single channel's key takes effect only when it comes after it.
		TV3D_WarFilterGrade& grade = aPreset.myGrade;
		if (strcasecmp(aKey, "strength") == 0)
			grade.myStrength = aValue;
		else if (strcasecmp(aKey, "saturation") == 0)
			grade.mySaturation = aValue;
		else if (strcasecmp(aKey, "levels") == 0)
			grade.myLevelRed = grade.myLevelGreen = grade.myLevelBlue = aValue;
		else if (strcasecmp(aKey, "levels_r") == 0)
			grade.myLevelRed = aValue;
		else if (strcasecmp(aKey, "levels_g") == 0)
			grade.myLevelGreen = aValue;
		else if (strcasecmp(aKey, "levels_b") == 0)
			grade.myLevelBlue = aValue;
		else if (strcasecmp(aKey, "levels_low") == 0)
			grade.myLevelsLow = aValue;
		else if (strcasecmp(aKey, "levels_high") == 0)
			grade.myLevelsHigh = aValue;
		else if (strcasecmp(aKey, "noise") == 0)
			grade.myNoise = aValue;
		else if (strcasecmp(aKey, "radius") == 0)
		{
			aPreset.myRadius = aValue;
			// A sound radius still below 1 follows the visual radius. One already read as 80 stays
			// when "radius 50" comes later.
			if (aPreset.mySoundRadius < 1.0f)
				aPreset.mySoundRadius = aValue;
		}
		else if (strcasecmp(aKey, "soundradius") == 0)
			aPreset.mySoundRadius = aValue;
		else if (strcasecmp(aKey, "lifetime") == 0)
			aPreset.myLifetime = aValue;
	}

	// The eight values of a grade in the table's order.
	f32* locValues(TV3D_WarFilterGrade& aGrade)
	{
		// The grade is walked as an array from its first member. The assertion checks only the
		// size; the order of the members must also match locGradeNames, and strength has to stay
		// at index 0 because Update blends it differently.
		static_assert(sizeof(TV3D_WarFilterGrade) == 8 * sizeof(f32), "eight packed floats");
		return &aGrade.myStrength;
	}

	// The console names of a grade's values, in the table's order of the
	// grade's members.
	const char* const locGradeNames[8] = {
		"Strength", "Saturation", "Levels.R", "Levels.G", "Levels.B", "Levels.Low", "Levels.High", "Noise"};

	void locGradeName(const char* aPrefix, s32 anIndex, char (&aNameOut)[64])
	{
		std::snprintf(aNameOut, sizeof(aNameOut), "%s.%s", aPrefix, locGradeNames[anIndex]);
	}

	void locRegisterGrade(QR_Console& aConsole, const char* aPrefix, TV3D_WarFilterGrade& aGrade)
	{
		// The console gets the addresses of the values themselves, so the grade has to outlive its
		// entries.
		f32* values = locValues(aGrade);
		for (s32 i = 0; i < 8; ++i)
		{
			char name[64];
			locGradeName(aPrefix, i, name);
			aConsole.AddVariable(name, values + i);
		}
	}

	// 1 unless aBase + r * aLevel stays below 1, then aBase + r' * aLevel.
	f32 locFlicker(f32 aBase, f32 aLevel)
	{
		// The first draw only decides and the second gives the value. With base 0.2 and level 1,
		// draws of 0.5 and 0.3 return 0.5, while a first draw of 0.9 returns 1.
		const f32 first = locRandFloat();
		if (aBase + first * aLevel < 1.0f)
			return aBase + locRandFloat() * aLevel;
		return 1.0f;
	}

	// Update picks these by index, so their order is fixed.
	const char* const locMoodDecimals[] = {"myWarFilter.myStrength", "myWarFilter.mySaturation", "myWarFilter.myNoise",
		"myWarFilter.myLevels.Low", "myWarFilter.myLevels.High"};
	constexpr const char* locMoodLevels = "myWarFilter.myLevels";
}

TV3D_WarFilter::TV3D_WarFilter()
{
	(void)myAreas.Init(16, 16);
	(void)myPresets.Init(16, 16);
	// The filter made last becomes the shared instance.
	ourInstance = this;
}

TV3D_WarFilter::~TV3D_WarFilter()
{
	Destroy();
}

void TV3D_WarFilter::Create(QR_Console* aConsole)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	// A repeated call keeps the view and surface it has, and a call made before the renderer
	// exists leaves them to a later one.
	if (renderer && !myView)
	{
		myView = new QR_View(nullptr);
		myRenderStates = new QR_RenderStates();
		myRenderStates->myCullMode = QR_CULL_NONE;
		// The pass covers the whole view, so the scene's depth must neither reject it nor be
		// changed by it.
		myRenderStates->myDepthTestFlag = false;
		myRenderStates->myDepthWriteFlag = false;
		myRenderStates->myDepthFunction = QR_CMP_ALWAYS;
		mySurface = QR_Surface::GetInstanceWithTexture("surfaces/game/desaturate.sur", "pl_3dview");
		const bool shadersFlag = QR_Render::ourRendererType == 2 || renderer->myPixelShaderVersion >= 0x200;
		if (mySurface && shadersFlag)
		{
			myBlurPass = QR_Surface::GetPassIndex(mySurface->mySurface, "BlurDesaturatePass");
			myPlainPass = QR_Surface::GetPassIndex(mySurface->mySurface, "DesaturatePass");
		}
	}
	if (aConsole)
	{
		aConsole->AddVariable("WarFilter.Mood.Enable", &ourTuning.myMoodEnable);
		aConsole->AddVariable("WarFilter.Custom.Enable", &ourTuning.myCustomEnable);
		aConsole->AddVariable("WarFilter.Custom.ToggleHighend", &ourTuning.myCustomToggleHighend);
		locRegisterGrade(*aConsole, "WarFilter.Lowend", ourTuning.myLowend);
		locRegisterGrade(*aConsole, "WarFilter.Highend", ourTuning.myHighend);
		locRegisterGrade(*aConsole, "WarFilter.Current", myCurrentGrade);
		aConsole->AddVariable("WarFilter.Current.SoundLevel", &mySoundLevel);
		aConsole->AddVariable("WarFilter.BlurFalloffExponent", &ourTuning.myBlurFalloffExponent);
		aConsole->AddVariable("WarFilter.InputTimeScale", &ourTuning.myInputTimeScale);
		aConsole->AddVariable("WarFilter.InputIntensityScale", &ourTuning.myInputIntensityScale);
		// Tells Destroy that there are entries to remove.
		myConsoleFlag = true;
	}
	myEnabledFlag = true;
}

void TV3D_WarFilter::Destroy()
{
	// Each pointer is nulled after its delete, so the destructor may call this again after an
	// explicit Destroy.
	delete myView;
	myView = nullptr;
	delete myRenderStates;
	myRenderStates = nullptr;
	delete mySurface;
	mySurface = nullptr;
	myBlurPass = myPlainPass = -1;
	// The console names are the same for every filter, so only the one that is still the instance
	// removes them; an older filter would otherwise take away its successor's entries.
	if (ourInstance == this)
	{
		ourInstance = nullptr;
		// The current grade's console entries point into this filter.
		if (QR_Console* console = QR_Console::ourConsole; console && myConsoleFlag)
		{
			for (s32 i = 0; i < 8; ++i)
			{
				char name[64];
				locGradeName("WarFilter.Current", i, name);
				console->Remove(name);
			}
			console->Remove("WarFilter.Current.SoundLevel");
		}
	}
	myPresetsFile.clear();
	myAreas.Clear();
	myPresets.Clear();
}

bool TV3D_WarFilter::LoadPresets(const char* aFileName)
{
	myPresetsFile = aFileName ? aFileName : "";
	// The old presets go before the file is opened, so a failed load leaves none.
	myPresets.SetSize(0);
	QF_File file;
	if (!aFileName || !file.Open(aFileName, QF_File::MODE_READ))
		return false;
	const u32 size = file.GetSize();
	// An empty file, or one over 16 MiB, counts as a failure.
	if (size == 0 || size > 16u * 1024u * 1024u)
		return false;
	std::vector<char> text(size);
	// The buffer has no terminating zero, which is why ReadPresets is given a length.
	if (!file.Read(text.data(), size))
		return false;
	ReadPresets(text.data(), u32(size));
	return true;
}

void TV3D_WarFilter::ReadPresets(const char* aText, u32 aLength)
{
	// Adds to the presets already there. A header such as "[gas]" opens a preset, and each "key
	// number" line below it sets one value until the next header.
	const char* cursor = aText;
	const char* const end = aText ? aText + aLength : aText;
	TV3D_WarFilterPreset* current = nullptr;
	bool skippingFlag = false;
	bool inSectionFlag = false;
	while (cursor && cursor < end)
	{
		// The search is bounded by the text's length, and a last line without a line feed ends at
		// the end of the text.
		const char* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', std::size_t(end - cursor)));
		const char* next = lineEnd ? lineEnd + 1 : end;
		const char* start = cursor;
		const char* stop = lineEnd ? lineEnd : end;
		// Moved on before the line is parsed, so that each continue below goes to the next line.
		cursor = next;
		// The line end, CR LF or LF, is never part of the line.
		while (stop > start && (stop[-1] == '\r' || stop[-1] == '\n'))
			--stop;
		// Blanks around a header are accepted only until the first section. After that a header
		// has to start in the first column and end its line, or the keys below it go to the preset
		// before it.
		if (!inSectionFlag)
			locTrim(start, stop);
		if (locIsSection(start, stop))
		{
			inSectionFlag = true;
			current = nullptr;
			char name[64];
			// The section test ensures at least two characters, so taking off the brackets cannot
			// go below zero. Longer names are cut to 63 characters.
			const std::size_t length = std::min<std::size_t>(std::size_t(stop - start - 2), sizeof(name) - 1);
			std::memcpy(name, start + 1, length);
			name[length] = '\0';
			// The first preset of a name wins; the keys of a repeated section are skipped up to
			// the next header.
			skippingFlag = FindPreset(name) != nullptr;
			if (skippingFlag)
			{
				QC_ERROR("War filter preset already added: %s", name);
				continue;
			}
			TV3D_WarFilterPreset preset;
			std::memcpy(preset.myName, name, length + 1);
			if (!myPresets.Add(preset))
			{
				skippingFlag = true;
				continue;
			}
			// Taken anew after each Add, because growing the array may move its elements.
			current = &myPresets[myPresets.Count() - 1];
			continue;
		}
		// Keys before the first header have no preset to go to.
		if (!inSectionFlag || skippingFlag || !current)
			continue;
		std::string key;
		QC_Xml::Text number;
		if (locTwoWords(start, stop, key, number))
			locSetKey(*current, key.c_str(), QC_Xml::ReadFloat(number));
	}
}

void TV3D_WarFilter::ReadBaseValues(const Ice* aNode)
{
	if (aNode)
	{
		const auto value = [aNode](const char* aName) {
			return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
		};
		myBaseGrade.myStrength = value("myStrength");
		myBaseGrade.mySaturation = value("mySaturation");
		myBaseGrade.myLevelRed = value("myLevels.myR");
		myBaseGrade.myLevelGreen = value("myLevels.myG");
		myBaseGrade.myLevelBlue = value("myLevels.myB");
		myBaseGrade.myLevelsLow = value("myLevelsLow");
		myBaseGrade.myLevelsHigh = value("myLevelsHigh");
		myBaseGrade.myNoise = value("myNoise");
		// The current grade starts at the base, so a new map does not ease in from the previous
		// look.
		myCurrentGrade = myBaseGrade;
	}
	// Set for a null node as well: Update then runs with the base grade as it stands.
	myInitialisedFlag = true;
}

void TV3D_WarFilter::ReadBlurSettings(const Ice* aNode)
{
	const Ice* settings = Ice::GetMember(aNode, "TweakParameters.myWarfilterBlurSettings", Ice::FAIL_SILENT);
	// Without the settings node the tuning keeps its present values.
	if (!settings)
		return;
	ourTuning.myBlurFalloffExponent = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlurExponent", settings);
	ourTuning.myInputTimeScale = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlurTimeScale", settings);
	ourTuning.myInputIntensityScale = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlurIntensityScale", settings);
}

void TV3D_WarFilter::RegisterMoodVariables()
{
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	if (!moods)
		return;
	for (const char* name : locMoodDecimals)
		moods->RegisterVariable(TV3D_MoodVariable(name, MOOD_DATATYPE_DECIMAL), true);
	// The levels are one colour variable, unlike the five decimals, and Update reads them back
	// with GetRGB.
	moods->RegisterVariable(TV3D_MoodVariable(locMoodLevels, MOOD_DATATYPE_RGB), true);
}

TV3D_WarFilterPreset* TV3D_WarFilter::FindPreset(const char* aName)
{
	if (!aName)
		return nullptr;
	for (TV3D_WarFilterPreset& preset : myPresets)
	{
		// The pointer returned leads into the preset array, so it should not be kept across a
		// change to that array.
		if (strcasecmp(preset.myName, aName) == 0)
			return &preset;
	}
	return nullptr;
}

bool TV3D_WarFilter::AddArea(const f32 (&aPosition)[3], const char* aPresetName)
{
	const TV3D_WarFilterPreset* preset = FindPreset(aPresetName);
	if (!preset)
	{
		QC_ERROR("Couldn't find war filter preset %s.", aPresetName ? aPresetName : "");
		return false;
	}
	// The area is a full copy, so loading other presets later does not change the areas already
	// running.
	TV3D_WarFilterPreset area = *preset;
	std::memcpy(area.myPosition, aPosition, sizeof(area.myPosition));
	area.myAge = 0.0f;
	return myAreas.Add(area);
}

void TV3D_WarFilter::AddBlur(f32 aProximity, f32 aRest)
{
	// A weaker blur does not cut off a stronger one. With an intensity of 0.8 and half its time
	// left, the running blur counts as 0.4: a new 0.3 is dropped and a new 0.5 takes over. The
	// remaining share is the one the last Update stored.
	const f32 intensity = ourTuning.myInputIntensityScale * aProximity;
	if (intensity <= myBlurRemaining * myBlurIntensity)
		return;
	myBlurStart = QI_Time::ourCurrentTime;
	myBlurDuration = ourTuning.myInputTimeScale * aRest;
	myBlurIntensity = intensity;
}

void TV3D_WarFilter::StartFlash(f32 anIntensity, f32 aDuration)
{
	// Unlike AddBlur, this replaces a running flash whatever its strength.
	myFlashStart = QI_Time::ourCurrentTime;
	myFlashDuration = aDuration;
	myFlashIntensity = anIntensity;
}

void TV3D_WarFilter::RemoveAllAreas()
{
	myAreas.SetSize(0);
}

void TV3D_WarFilter::Reset()
{
	// Ends the running effects but keeps the presets and the grades. With a duration of 0 the
	// tests of elapsed time against duration fail, so neither the flash nor the blur goes on.
	myAreas.SetSize(0);
	mySoundLevel = 0.0f;
	myFlashStart = -100.0f;
	myFlashDuration = myFlashIntensity = 0.0f;
	myBlurStart = -100.0f;
	myBlurDuration = myBlurIntensity = myBlurAmount = myBlurRemaining = 0.0f;
}

void TV3D_WarFilter::ResetValues()
{
	myAreas.SetSize(0);
	myPresets.SetSize(0);
	myPresetsFile.clear();
	myBaseGrade = TV3D_WarFilterGrade();
	myCurrentGrade = TV3D_WarFilterGrade();
	std::memset(myCameraPosition, 0, sizeof(myCameraPosition));
	myEnabledFlag = true;
	// Update does nothing from here until ReadBaseValues runs again.
	myInitialisedFlag = false;
}

bool TV3D_WarFilter::IsActive() const
{
	if (!myEnabledFlag || !mySurface)
		return false;
	const f32 now = QI_Time::ourCurrentTime;
	// A flash or a blur keeps the filter active even when the grade itself has no strength.
	return myCurrentGrade.myStrength >= 0.0001f || now - myFlashStart < myFlashDuration
		|| now - myBlurStart < myBlurDuration;
}

void TV3D_WarFilter::Update(const f32 (&aCameraPosition)[3])
{
	if (!myInitialisedFlag)
		return;
	// The cap limits a long frame's effect: a stall of 2 seconds eases the grade and ages the
	// areas by only 0.49.
	const f32 step = std::min(f32(QI_Time::ourElapsedTime), 0.49f);
	std::memcpy(myCameraPosition, aCameraPosition, sizeof(myCameraPosition));
	const bool customFlag = ourTuning.myCustomEnable != 0;
	TV3D_MoodManager* moods = TV3D_MoodManager::GetInstance();
	if (customFlag)
	{
		// The console can write any number here, so it is brought back to 0 or 1.
		ourTuning.myCustomToggleHighend = std::clamp(ourTuning.myCustomToggleHighend, 0, 1);
		myCurrentGrade = ourTuning.myCustomToggleHighend ? ourTuning.myHighend : ourTuning.myLowend;
	}
	else if (ourTuning.myMoodEnable && moods)
	{
		// Mood values replace the grade outright each frame, without easing, with the base grade's
		// value passed along for each.
		myCurrentGrade.myStrength = moods->GetDecimal(locMoodDecimals[0], myBaseGrade.myStrength);
		myCurrentGrade.mySaturation = moods->GetDecimal(locMoodDecimals[1], myBaseGrade.mySaturation);
		myCurrentGrade.myNoise = moods->GetDecimal(locMoodDecimals[2], myBaseGrade.myNoise);
		myCurrentGrade.myLevelsLow = moods->GetDecimal(locMoodDecimals[3], myBaseGrade.myLevelsLow);
		myCurrentGrade.myLevelsHigh = moods->GetDecimal(locMoodDecimals[4], myBaseGrade.myLevelsHigh);
		const f32 base[3] = {myBaseGrade.myLevelRed, myBaseGrade.myLevelGreen, myBaseGrade.myLevelBlue};
		f32 levels[3] = {};
		moods->GetRGB(locMoodLevels, base, levels);
		myCurrentGrade.myLevelRed = levels[0];
		myCurrentGrade.myLevelGreen = levels[1];
		myCurrentGrade.myLevelBlue = levels[2];
	}
	else
	{
		// Each value covers a share of its distance to the base, so 0 moves to 0.016 for a base of
		// 1 in a 0.016 second frame. The areas below blend into this same grade, and this is what
		// brings it back once they are gone.
		f32* current = locValues(myCurrentGrade);
		const f32* base = locValues(myBaseGrade);
		for (s32 i = 0; i < 8; ++i)
			current[i] += (base[i] - current[i]) * step;
	}

	mySoundLevel = 0.0f;
	// While the custom grade is on, areas neither age nor tint nor sound.
	if (!customFlag)
	{
		// Runs from the end so that removing an entry does not make the loop skip one.
		for (s32 i = myAreas.Count() - 1; i >= 0; --i)
		{
			TV3D_WarFilterPreset& area = myAreas[i];
			// Keeps a radius near zero out of the division below. Such an area does not age, so it
			// stays until the list is emptied.
			if (area.myRadius < 0.001f)
				continue;
			area.myAge += step;
			if (area.myAge > area.myLifetime)
			{
				(void)myAreas.RemoveAtIndex(i);
				continue;
			}
			f32 distance2 = 0.0f;
			for (s32 k = 0; k < 3; ++k)
				distance2 += (area.myPosition[k] - aCameraPosition[k]) * (area.myPosition[k] - aCameraPosition[k]);
			const f32 t = area.myAge / area.myLifetime;
			// Fades slowly at first and fast at the end: 0.75 at half the lifetime, 0 at its end.
			const f32 fade = 1.0f - t * t;
			const f32 strength = area.myGrade.myStrength;
			// Working with squared distances saves the root: 1 at the centre, 0.75 at half the
			// radius, 0 at the edge.
			const f32 inside = 1.0f - distance2 / (area.myRadius * area.myRadius);
			if (inside > 0.0f)
			{
				// At half the radius and half the lifetime, a strength of 0.8 gives 0.75 * 0.8 *
				// 0.75 = 0.45. An area saturation of 0.2 then pulls a current 1 down to 0.64.
				const f32 w = inside * strength * fade;
				const f32 h = 1.0f - w;
				f32* current = locValues(myCurrentGrade);
				const f32* values = locValues(area.myGrade);
				// Strength is drawn towards 1 and not towards the area's own strength, which is
				// already a factor of the weight. From 0 the example above gives 0.45.
				current[0] = h * current[0] + w;
				for (s32 k = 1; k < 8; ++k)
					current[k] = values[k] * w + current[k] * h;
			}
			// Measured with its own radius, so an area can be heard where it does not tint the
			// view, or the reverse. Several areas add up to at most 1.
			const f32 heard = 1.0f - distance2 / (area.mySoundRadius * area.mySoundRadius);
			if (heard > 0.0f)
				mySoundLevel = std::min(mySoundLevel + heard * strength * fade, 1.0f);
		}
	}
	// Squaring softens faint sound and the factor makes it full early: 0.4 becomes 0.25, and 0.8
	// already gives 1.
	mySoundLevel = std::min((1.25f * mySoundLevel) * (1.25f * mySoundLevel), 1.0f);

	myBlurAmount = 0.0f;
	myBlurRemaining = 0.0f;
	const f32 elapsed = QI_Time::ourCurrentTime - myBlurStart;
	// An elapsed time of 0 or more passes only when the duration is above 0, which keeps the
	// division below valid.
	if (elapsed < myBlurDuration)
	{
		myBlurRemaining = (myBlurDuration - elapsed) / myBlurDuration;
		// The added 1 makes the divisor 1 at the start. With duration 2, intensity 4 and exponent
		// 1, the amount after one second is 0.5 * 4 / 2 = 1.
		myBlurAmount = myBlurRemaining * myBlurIntensity / std::pow(elapsed + 1.0f, ourTuning.myBlurFalloffExponent);
	}
}

TV3D_WarFilter::Constants TV3D_WarFilter::ComputeConstants(const f32 (&aTextureSize)[2])
{
	// The limits are applied to the current grade itself, since the console, the moods and the
	// presets can bring in values outside them. The next Update therefore eases from the limited
	// values.
	TV3D_WarFilterGrade& grade = myCurrentGrade;
	grade.myStrength = std::clamp(grade.myStrength, 0.0f, 1.0f);
	grade.myNoise = std::clamp(grade.myNoise, 0.0f, 1.0f);
	grade.mySaturation = std::clamp(grade.mySaturation, 0.0f, 2.0f);
	grade.myLevelRed = std::clamp(grade.myLevelRed, 0.0f, 2.0f);
	grade.myLevelGreen = std::clamp(grade.myLevelGreen, 0.0f, 2.0f);
	grade.myLevelBlue = std::clamp(grade.myLevelBlue, 0.0f, 2.0f);
	grade.myLevelsLow = std::clamp(grade.myLevelsLow, 0.0f, 255.0f);
	grade.myLevelsHigh = std::clamp(grade.myLevelsHigh, 0.0f, 255.0f);

	Constants constants;
	f32(&first)[4] = constants.mySlots[0];
	f32(&second)[4] = constants.mySlots[1];
	const auto normal = [&grade, &first, &second]() {
		// The levels go out inverted: 1 stays 1, 2 becomes 0 and 0 becomes 2. The low and high
		// levels are scaled from 0..255 to 0..1.
		first[0] = 2.0f - grade.myLevelRed;
		first[1] = 2.0f - grade.myLevelGreen;
		first[2] = 2.0f - grade.myLevelBlue;
		first[3] = grade.myStrength;
		second[0] = grade.myLevelsLow / 255.0f;
		second[1] = grade.myLevelsHigh / 255.0f;
		second[2] = grade.mySaturation;
		second[3] = grade.myNoise;
	};
	const f32 now = QI_Time::ourCurrentTime;
	if (now - myFlashStart < myFlashDuration)
	{
		// Doubled and capped, so an intensity of 0.5 already flickers over the full range.
		const f32 level = std::min(2.0f * myFlashIntensity, 1.0f);
		// A flash stronger than the grade replaces it with a colourless, fully noisy picture of
		// flickering strength. A weaker one keeps the grade and makes only its noise flicker.
		if (myFlashIntensity > grade.myStrength)
		{
			const f32 x = locFlicker(grade.myStrength, level);
			first[0] = first[1] = first[2] = 1.0f;
			first[3] = x;
			second[0] = 0.2f;
			second[1] = 0.8f;
			second[2] = 0.0f;
			second[3] = 1.0f;
		}
		else
		{
			normal();
			second[3] = locFlicker(grade.myNoise, level);
		}
	}
	else
		normal();
	// Turns the blur from texels into texture coordinates: 4 over a width of 1024 is about 0.0039.
	// Render passes a size of 0 when there is no texture, which gives no blur.
	constants.mySlots[2][0] = aTextureSize[0] > 0.0f ? myBlurAmount / aTextureSize[0] : 0.0f;
	constants.mySlots[2][1] = aTextureSize[1] > 0.0f ? myBlurAmount / aTextureSize[1] : 0.0f;
	constants.myBlurFlag = myBlurAmount > 0.0f;
	// Comes after the flash and the normal values because it overrides the strength either of them
	// wrote.
	if (constants.myBlurFlag)
		first[3] = 1.0f;
	return constants;
}

void TV3D_WarFilter::Render()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* current = QR_View::ourCurrentView;
	if (!renderer || !mySurface || !myView || !current)
		return;
	QR_Texture* texture = mySurface->GetCurrentTexture(0, 0.0f);
	const f32 size[2] = {texture ? f32(texture->myWidth) : 0.0f, texture ? f32(texture->myHeight) : 0.0f};
	const Constants constants = ComputeConstants(size);
	const QR_Camera& camera = current->myCamera;
	const f32 x0 = f32(camera.myViewportX);
	const f32 y0 = f32(camera.myViewportY);
	const f32 width = f32(camera.myViewportWidth);
	const f32 height = f32(camera.myViewportHeight);
	const f32 screenWidth = f32(renderer->mySettings.myWidth);
	const f32 screenHeight = f32(renderer->mySettings.myHeight);
	// The sizes are divisors further down, so an empty view or screen ends the pass here.
	if (width <= 0.0f || height <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
		return;
	// The noise texture's corner: a random origin each frame and a random
	// quarter turn of the direction it runs. The screen-space vertices carry
	// one texture pair, the view's place on the screen; the pass finds the
	// noise's from it: origin + span x (uv - viewport origin) / viewport size.
	const f32 u0 = locRandFloat();
	const f32 v0 = locRandFloat();
	const s32 quarter = locRandom.Next() % 4;
	// Quarters 0 to 3 give the spans (4, 4), (4, -4), (-4, 4) and (-4, -4).
	const f32 uSpan = quarter <= 1 ? 4.0f : -4.0f;
	const f32 vSpan = (quarter == 0 || quarter == 2) ? 4.0f : -4.0f;
	const f32 noise[4] = {8.0f * u0, 8.0f * v0, uSpan, vSpan};
	// A view 800 wide at x 400 on a screen of 1600 gives an origin of 0.25 and a size of 0.5.
	const f32 viewport[4] = {x0 / screenWidth, y0 / screenHeight, width / screenWidth, height / screenHeight};
	for (s32 slot = 0; slot < 3; ++slot)
		std::memcpy(renderer->myCustomConstants[CONSTANT_FIRST + slot], constants.mySlots[slot], sizeof(f32) * 4);
	// Five slots in a row are filled: three from ComputeConstants, then the noise and the
	// viewport. The pass reads them by position, so the order has to stay.
	std::memcpy(renderer->myCustomConstants[CONSTANT_FIRST + 3], noise, sizeof(noise));
	std::memcpy(renderer->myCustomConstants[CONSTANT_FIRST + 4], viewport, sizeof(viewport));
	(void)renderer->SetScreenSpaceMode(true);
	// A copy, so the blending added here does not change the stored states.
	QR_RenderStates states = *myRenderStates;
	states.mySrcBlend = QR_BLEND_SRC_ALPHA;
	states.myDestBlend = QR_BLEND_INV_SRC_ALPHA;
	states.myBlendOverrideFlag = true;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	mySurface->myPassIndex = constants.myBlurFlag ? myBlurPass : myPlainPass;
	renderer->SetObjectConstants(mySurface, 0xFFFFFFFF, -1.0f, -1);

	// The rectangle is in pixels as corner and size, while the texture coordinates hold two
	// opposite corners as shares of the screen.
	const f32 rect[4] = {x0, y0, width, height};
	const f32 uv[4] = {x0 / screenWidth, y0 / screenHeight, (x0 + width) / screenWidth, (y0 + height) / screenHeight};
	(void)TV3D_ScreenQuad::Draw(*renderer, rect, uv);
}
