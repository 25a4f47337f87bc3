// Bloom set-ups: the colour ramp's texture, the set-up file's reader and a
// set-up's weight over time.
#include "TV3D_BloomSetup.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Xml.h"
#include "QF_File.h"
#include "TV3D_BloomPhase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
	// Up to aCount numbers of the attribute (blank separated, each from its
	// first 31 characters); how many were read.
	s32 locReadNumbers(const QC_Xml::Text& aText, f32* aValues, s32 aCount)
	{
		// Words are split at bytes of 32 and below, and reading stops at the first word strtof
		// cannot start on: "0.5 1 x 2" with room for four gives 2 numbers. Trailing letters of a
		// word are ignored, so "1.5abc" reads as 1.5. The values already stored stay in aValues.
		s32 count = 0;
		s32 at = 0;
		while (count < aCount && at < aText.myLength)
		{
			while (at < aText.myLength && u8(aText.myStart[at]) <= 32)
				++at;
			const s32 start = at;
			while (at < aText.myLength && u8(aText.myStart[at]) > 32)
				++at;
			if (at == start)
				break;
			char word[32];
			// The span carries its own length and may have no terminator, while strtof needs one,
			// so the word is copied with one byte kept for the zero.
			const s32 length = std::min(at - start, 31);
			std::memcpy(word, aText.myStart + start, std::size_t(length));
			word[length] = 0;
			char* end = nullptr;
			const f32 value = std::strtof(word, &end);
			if (end == word)
				break;
			aValues[count++] = value;
		}
		return count;
	}

	// Reads the number as a float and cuts off its fraction, so "0.9" gives 0. strtof also accepts
	// "inf" and "nan", which have no integer value, so they take the default.
	s32 locReadInt(const QC_Xml::Text& aText, s32 aDefault)
	{
		f32 value = 0.0f;
		if (locReadNumbers(aText, &value, 1) != 1 || !std::isfinite(value))
			return aDefault;
		// These limits are the largest floats that still fit an s32; 2147483647 would round up to
		// 2147483648 as a float and overflow the conversion.
		return s32(std::clamp(value, -2147483520.0f, 2147483520.0f));
	}

	f32 locReadFloat(const QC_Xml::Text& aText, f32 aDefault)
	{
		f32 value = 0.0f;
		return locReadNumbers(aText, &value, 1) == 1 ? value : aDefault;
	}

	// A blend name (case ignored) as its number; unknown names read as 1.
	s32 locBlendNumber(const QC_Xml::Text& aText)
	{
		static const char* const names[] = {"ZERO", "ONE", "SRCCOLOR", "INVSRCCOLOR", "SRCALPHA", "INVSRCALPHA",
			"DSTALPHA", "INVDSTALPHA", "DSTCOLOR", "INVDSTCOLOR", "SRCALPHASAT"};
		for (s32 i = 0; i < 11; ++i)
		{
			// The lengths are compared first, so that SRCALPHA is not taken for the start of
			// SRCALPHASAT. The result is the table index plus one: SRCALPHA at index 4 gives 5.
			const s32 length = s32(std::strlen(names[i]));
			if (aText.myLength == length && strncasecmp(aText.myStart, names[i], std::size_t(length)) == 0)
				return i + 1;
		}
		return 1;
	}

	// The three values of a ramp attribute; false when it is there with
	// fewer than three numbers.
	bool locRampFloats(const QC_Xml::Element& anElement, const char* aName, f32 (&aValues)[3])
	{
		const QC_Xml::Attribute* attribute = anElement.FindAttribute(aName);
		if (!attribute)
			return true;
		// Read into a local array first, so that an attribute with too few numbers leaves the
		// ramp's earlier values whole.
		f32 values[3];
		if (locReadNumbers(attribute->myValue, values, 3) != 3)
			return false;
		std::memcpy(aValues, values, sizeof(values));
		return true;
	}

	// Reads the ramp's attributes over the values already in aRamp; an absent attribute keeps its
	// value and counts as success. The call stands left of the && so that the later attributes are
	// still read after one has failed.
	bool locReadRamp(const QC_Xml::Element& anElement, TV3D_BloomColorRamp& aRamp)
	{
		bool okFlag = locRampFloats(anElement, "myCenter", aRamp.myCenter);
		okFlag = locRampFloats(anElement, "myScale", aRamp.myScale) && okFlag;
		f32 invert[3] = {f32(aRamp.myInvertFlag[0]), f32(aRamp.myInvertFlag[1]), f32(aRamp.myInvertFlag[2])};
		okFlag = locRampFloats(anElement, "myInvertFlag", invert) && okFlag;
		// The integer flags pass through floats to share the reader. They are bounded before the
		// cast, and inf or NaN becomes 0 without failing the ramp.
		for (s32 c = 0; c < 3; ++c)
			aRamp.myInvertFlag[c] = std::isfinite(invert[c]) ? s32(std::clamp(invert[c], -1e9f, 1e9f)) : 0;
		okFlag = locRampFloats(anElement, "myExponent", aRamp.myExponent) && okFlag;
		okFlag = locRampFloats(anElement, "myMinClampAt", aRamp.myMinClampAt) && okFlag;
		okFlag = locRampFloats(anElement, "myMinClampValue", aRamp.myMinClampValue) && okFlag;
		okFlag = locRampFloats(anElement, "myMaxClampAt", aRamp.myMaxClampAt) && okFlag;
		okFlag = locRampFloats(anElement, "myMaxClampValue", aRamp.myMaxClampValue) && okFlag;
		return okFlag;
	}

	// An absent attribute leaves the phase's field as it was. One that is present but unreadable
	// sets the number fields to the default given in the call, and a mode name that is not
	// recognised falls to the last choice of its test.
	void locReadPhase(const QC_Xml::Element& anElement, TV3D_BloomPhase& aPhase)
	{
		const auto value = [&anElement](const char* aName) { return anElement.GetAttributeValue(aName); };
		const auto has = [&anElement](const char* aName) { return anElement.FindAttribute(aName) != nullptr; };
		if (has("myEnable"))
			aPhase.myEnabledFlag = locReadInt(value("myEnable"), 1) != 0;
		if (has("myBloomType"))
			aPhase.myBlurredFlag = !value("myBloomType").Equals("HIRES");
		if (has("myNumBlurPasses"))
			aPhase.myBlurPasses =
				std::clamp(locReadInt(value("myNumBlurPasses"), 1), 0, s32(TV3D_BloomPhase::MAX_BLUR_PASSES));
		if (has("myBlurExtraPunch"))
			aPhase.myExtraPunch = locReadFloat(value("myBlurExtraPunch"), 0.0f);
		if (has("myBlurMode"))
		{
			const QC_Xml::Text mode = value("myBlurMode");
			aPhase.myBlurMode = mode.Equals("BLEED_LIGHT") ? TV3D_BloomPhase::BLUR_BLEED_LIGHT
				: mode.Equals("BLEED_DARK")				   ? TV3D_BloomPhase::BLUR_BLEED_DARK
														   : TV3D_BloomPhase::BLUR_NORMAL;
		}
		if (has("myBlurMasking"))
			aPhase.myMaskingFlag = locReadInt(value("myBlurMasking"), 0) != 0;
		if (has("myBlurMaskFactor"))
			aPhase.myMaskFactor = locReadFloat(value("myBlurMaskFactor"), 1.0f);
		if (has("myColorMode"))
			aPhase.myDesaturatedFlag = !value("myColorMode").Equals("RGB");
		if (has("mySourceBlend"))
			aPhase.mySourceBlend = locBlendNumber(value("mySourceBlend"));
		if (has("myDestBlend"))
			aPhase.myDestBlend = locBlendNumber(value("myDestBlend"));
		if (has("myColor"))
		{
			f32 color[4];
			const s32 count = locReadNumbers(value("myColor"), color, 4);
			// A colour with fewer than four numbers changes just its first channels: "1 0" sets
			// the first two and keeps the other two.
			for (s32 i = 0; i < count; ++i)
				aPhase.myColor[i] = color[i];
		}
	}
}

namespace
{
	// The root "bloom" with myVersion exactly "1", or null (logged).
	const QC_Xml::Element* locCheckRoot(const QC_Xml::Document& aDocument, const char* aFileName)
	{
		const QC_Xml::Element* root = aDocument.GetRoot();
		if (!root || !root->GetName().Equals("bloom"))
		{
			QC_ERROR("Bloom: missing root <bloom> element (%s)", aFileName);
			return nullptr;
		}
		if (!root->GetAttributeValue("myVersion").Equals("1"))
		{
			QC_ERROR("Bloom: incompatible file version (%s)", aFileName);
			return nullptr;
		}
		return root;
	}
}

// Compares raw bytes, so 0 and -0 count as different and two NaNs with the same bits as equal.
// Padding or a pointer added to the ramp would take part in this and in Hash.
bool TV3D_BloomColorRamp::Equals(const TV3D_BloomColorRamp& anOther) const
{
	return std::memcmp(this, &anOther, sizeof(*this)) == 0;
}

void TV3D_BloomColorRamp::Hash(u32& aLane0Out, u32& aLane1Out) const
{
	// The lanes are passed by reference into the hash, so they are cleared first to make the
	// result depend on the ramp's bytes alone.
	aLane0Out = 0;
	aLane1Out = 0;
	QC_HashBytesLCG2(this, s32(sizeof(*this)), aLane0Out, aLane1Out);
}

void TV3D_BloomColorRamp::MakeTextureName(char (&aNameOut)[32]) const
{
	u32 lane0 = 0;
	u32 lane1 = 0;
	Hash(lane0, lane1);
	// The prefix takes 9 characters and the two lanes 16, which with the terminator makes 26 of
	// the 32. Ramps with the same bytes get the same name.
	std::snprintf(aNameOut, sizeof(aNameOut), "BloomRamp%08x%08x", lane0, lane1);
}

// Fills the ramp as a lookup over i: the top byte holds i itself, and the bytes below it hold the
// curves of channels 0, 1 and 2, from high to low. The rows are copies of one another.
void TV3D_BloomColorRamp::BuildPixels(u32 (&aPixelsOut)[WIDTH * HEIGHT]) const
{
	for (s32 i = 0; i < WIDTH; ++i)
	{
		const f32 x = f32(i) / 255.0f;
		u32 pixel = u32(i) << 24;
		for (s32 c = 0; c < 3; ++c)
		{
			// Inverting flips the input before the power, but the clamp tests below use the
			// uninverted x. The maximum test runs last, so its value wins where both apply.
			const f32 v = std::pow(myInvertFlag[c] ? 1.0f - x : x, myExponent[c]);
			f32 value = (v - 0.5f) * myScale[c] + myCenter[c];
			if (x < myMinClampAt[c])
				value = myMinClampValue[c];
			if (x > myMaxClampAt[c])
				value = myMaxClampValue[c];
			// Kept in range as a float first: inf and NaN never reach the
			// integer conversion.
			f32 scaled = std::floor(value * 256.0f);
			if (!(scaled >= 0.0f))
				scaled = 0.0f;
			// A value of 0.5 gives 128, while 1.0 gives 256 and is cut to 255.
			const u32 byte = u32(std::min(scaled, 255.0f));
			pixel |= byte << (16 - 8 * c);
		}
		for (s32 row = 0; row < HEIGHT; ++row)
			aPixelsOut[row * WIDTH + i] = pixel;
	}
}

TV3D_BloomSetup::TV3D_BloomSetup()
{
	(void)myPhases.Init(4, 4);
}

TV3D_BloomSetup::~TV3D_BloomSetup()
{
	// The set-up owns its phases through plain pointers; copying is deleted in the class, so two
	// set-ups cannot free the same ones.
	DeletePhases();
}

void TV3D_BloomSetup::DeletePhases()
{
	for (TV3D_BloomPhase* phase : myPhases)
		delete phase;
	// Emptying the list drops the dangling pointers, so the set-up can be filled again and the
	// destructor frees nothing twice.
	myPhases.SetSize(0);
}

TV3D_BloomSetup* TV3D_BloomSetup::Create(const char* aFileName, const char* aName)
{
	TV3D_BloomSetup* setup = new TV3D_BloomSetup();
	if (!setup->Load(aFileName, aName))
	{
		// Load can fail after some phases were added; the destructor frees them with the set-up.
		delete setup;
		return nullptr;
	}
	return setup;
}

const QC_Xml::Element* TV3D_BloomSetup::ReadText(
	const char* aText, u32 aLength, const char* aFileName, QC_Xml::Document& aDocument)
{
	const char* file = aFileName ? aFileName : "";
	if (!aText || !aDocument.Parse(aText, aLength, false))
	{
		QC_ERROR("Bloom: Failed parsing (%s)", file);
		return nullptr;
	}
	return locCheckRoot(aDocument, file);
}

const QC_Xml::Element* TV3D_BloomSetup::ReadFile(const char* aFileName, QC_Xml::Document& aDocument)
{
	const char* file = aFileName ? aFileName : "";
	QF_File handle;
	std::vector<char> text;
	bool readFlag = handle.Open(file, QF_File::MODE_READ);
	if (readFlag)
	{
		const u32 size = handle.GetSize();
		// An empty file, or one above 16 MiB, counts as unreadable, so the buffer's size is
		// bounded before it is allocated.
		readFlag = size > 0 && size <= 16u * 1024u * 1024u;
		if (readFlag)
		{
			text.resize(size);
			readFlag = handle.Read(text.data(), size);
		}
	}
	if (!readFlag)
	{
		QC_ERROR("Bloom: Failed opening or reading (%s)", file);
		return nullptr;
	}
	// The document keeps a copy of its own, which its spans point into.
	if (!aDocument.Parse(text.data(), u32(text.size()), false))
	{
		QC_ERROR("Bloom: Failed parsing (%s)", file);
		return nullptr;
	}
	return locCheckRoot(aDocument, file);
}

namespace
{
	// Looks at the root's direct children in order, so the first of two set-ups with the same name
	// is taken. A null name is compared as an empty one.
	const QC_Xml::Element* locFindSetup(const QC_Xml::Element& aRoot, const char* aName)
	{
		for (s32 i = 0; i < aRoot.GetChildCount(); ++i)
		{
			const QC_Xml::Element* child = aRoot.GetChild(i);
			if (child->GetName().Equals("setup") && child->GetAttributeValue("name").Equals(aName ? aName : ""))
				return child;
		}
		return nullptr;
	}
}

bool TV3D_BloomSetup::PrivReadSetup(const QC_Xml::Element* aRoot, const char* aFileName, const char* aName)
{
	// The reader has already logged why there is no root, so nothing more is logged here.
	if (!aRoot)
		return false;
	const QC_Xml::Element* setup = locFindSetup(*aRoot, aName);
	if (!setup)
	{
		QC_ERROR("Bloom: could not find setup '%s' (%s)", aName ? aName : "", aFileName ? aFileName : "");
		return false;
	}
	// The name is set before the phases are read and stays even when one of them fails. Phases
	// from an earlier load are not cleared; the new ones are added behind them.
	myName = aName ? aName : "";
	return ReadPhases(*setup);
}

bool TV3D_BloomSetup::Load(const char* aFileName, const char* aName)
{
	// The document has to outlive the call below, because the root handed on belongs to it.
	QC_Xml::Document document;
	return PrivReadSetup(ReadFile(aFileName, document), aFileName, aName);
}

bool TV3D_BloomSetup::LoadFromText(const char* aText, u32 aLength, const char* aFileName, const char* aName)
{
	QC_Xml::Document document;
	return PrivReadSetup(ReadText(aText, aLength, aFileName, document), aFileName, aName);
}

bool TV3D_BloomSetup::ReadPhases(const QC_Xml::Element& aSetup)
{
	bool okFlag = true;
	for (s32 i = 0; i < aSetup.GetChildCount(); ++i)
	{
		const QC_Xml::Element* element = aSetup.GetChild(i);
		if (!element->GetName().Equals("phase"))
			continue;
		TV3D_BloomPhase* phase = new TV3D_BloomPhase();
		// The number is taken before the ramp is read, so a dropped phase uses one up: of three
		// new phases with a bad second one, ids 0 and 2 remain. The counter is shared by all
		// set-ups.
		phase->myId = ourNextPhaseId++;
		locReadPhase(*element, *phase);
		if (const QC_Xml::Element* ramp = element->FindChild("colorramp"))
		{
			phase->myHasRampFlag = true;
			if (!locReadRamp(*ramp, phase->myRamp))
			{
				delete phase;
				okFlag = false;
				continue;
			}
		}
		(void)myPhases.Add(phase);
	}
	return okFlag;
}

void TV3D_BloomSetup::SetTimes(f32 aDelay, f32 aFadeIn, f32 aHold, f32 aFadeOut)
{
	myDelay = aDelay;
	myFadeIn = aFadeIn;
	myHold = aHold;
	myFadeOut = aFadeOut;
}

void TV3D_BloomSetup::StartFadeOut(f32 aDuration)
{
	if (IsFadingOut())
		return;
	// A clock of 0 or more is what marks a running fade-out; until then it holds -1000, below the
	// -999 that IsFadingOut tests.
	myFadeOutClock = 0.0f;
	myFadeOutDuration = aDuration;
}

bool TV3D_BloomSetup::UpdateWeight(f32 aFrameTime, s32 aFrameNumber)
{
	// A second call with the same frame number returns the stored answer, so several callers in a
	// frame do not advance the time twice.
	if (aFrameNumber == myLastFrame)
		return myFinishedFlag;
	myLastFrame = aFrameNumber;
	myLocalTime += aFrameTime;
	myWeight = 1.0f;
	if (IsFadingOut())
	{
		myFadeOutClock += aFrameTime;
		// A duration of 0 or less finishes here at once, before the division below. With a
		// duration of 2 and a clock of 0.5 the weight is 0.75.
		if (myFadeOutDuration <= 0.0f || myFadeOutClock >= myFadeOutDuration)
		{
			myWeight = 0.0f;
			myFinishedFlag = true;
		}
		else
			myWeight = std::clamp(1.0f - myFadeOutClock / myFadeOutDuration, 0.0f, 1.0f);
		return myFinishedFlag;
	}
	// With delay 1, fade-in 2, hold 3 and fade-out 4, a local time of 2 gives weight 0.5, 5 gives
	// 1, 8 gives 0.5 again, and 10 finishes. A fade time of 0 makes its test false, so it is
	// skipped and not divided by.
	const f32 t = myLocalTime - myDelay;
	if (t < 0.0f)
		myWeight = 0.0f;
	else if (t < myFadeIn)
		myWeight = t / myFadeIn;
	else if (t - myFadeIn <= myHold)
		myWeight = 1.0f;
	else if (t - myFadeIn - myHold < myFadeOut)
		myWeight = 1.0f - (t - myFadeIn - myHold) / myFadeOut;
	else
	{
		myWeight = 0.0f;
		myFinishedFlag = true;
	}
	return myFinishedFlag;
}
