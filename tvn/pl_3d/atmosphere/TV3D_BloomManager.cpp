// The bloom manager: the active set-ups, the set-up file's writer, the
// console commands and the passes of a frame.
#include "TV3D_BloomManager.h"

#include "QC_Debug.h"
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
#include "TV3D_BloomPhase.h"
#include "TV3D_BloomSetup.h"
#include "TV3D_ScreenQuad.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr const char* locSurfaceName = "surfaces/game/bloom.sur";
	constexpr const char* locDummy = "surfaces/dummy";
	// Fixed 4:3 size whatever the screen's shape. The quad stretches the view's part over the
	// whole target, and the composite stretches it back over the viewport.
	constexpr s32 locBloomWidth = 400;
	constexpr s32 locBloomHeight = 300;
	// Indexed by the Target values, so the order must match that enum.
	const char* const locTargetNames[4] = {"pl_3dview", "pl_bloom0", "pl_bloom1", "pl_bloommedres"};
	// Indexed by PassKind, so a new kind needs its name at the same place here.
	const char* const locPassNames[TV3D_BloomManager::PASS_COUNT] = {"3x3BlurPass", "3x3BlurDesaturatePass",
		"3x3BlurRampedPass", "3x3BlurDesaturateRampedPass", "9x9KernelPass", "9x9KernelBleedLightPass",
		"9x9KernelBleedDarkPass", "SimpleCopyPass", "MaskedCopyPass"};

	// The names start at value 1, hence the - 1: 3 gives names[2], SRCCOLOR, and 11 gives
	// names[10], SRCALPHASAT. Value 2 and whatever lies outside the table come out as ONE through
	// the last return.
	const char* locBlendName(s32 aBlend)
	{
		static const char* const names[] = {"ZERO", "ONE", "SRCCOLOR", "INVSRCCOLOR", "SRCALPHA", "INVSRCALPHA",
			"DSTALPHA", "INVDSTALPHA", "DSTCOLOR", "INVDSTCOLOR", "SRCALPHASAT"};
		if (aBlend == 1 || (aBlend >= 3 && aBlend <= 11))
			return names[aBlend - 1];
		return "ONE";
	}

	void locAppend(std::string& aText, const char* aFormat, ...) __attribute__((format(printf, 2, 3)));
	void locAppend(std::string& aText, const char* aFormat, ...)
	{
		// vsnprintf cuts a longer result to 511 characters and still ends it with a zero, so one
		// call should append no more than a line.
		char line[512];
		va_list arguments;
		va_start(arguments, aFormat);
		std::vsnprintf(line, sizeof(line), aFormat, arguments);
		va_end(arguments);
		aText += line;
	}

	void locRampLine(std::string& aText, const char* aName, const f32 (&aValues)[3])
	{
		locAppend(aText, "\t\t\t\t%-16s= \"%.3f %.3f %.3f\"\n", aName, double(aValues[0]), double(aValues[1]),
			double(aValues[2]));
	}

	// Asks for the exact size first and then for one the renderer may fit. The texture can
	// therefore differ from the requested size, and users must read myWidth and myHeight from it.
	// Null after both attempts fail; PrivMakeTargets then tries again on its next call.
	QR_Texture* locMakeTarget(const char* aName, s32 aWidth, s32 aHeight)
	{
		QR_TexturePicture picture;
		picture.myWidth = aWidth;
		picture.myHeight = aHeight;
		// 32 bits, the back buffer's format (a target of format 0 has no
		// device texture).
		picture.myParameter = 10000;
		QR_Texture* texture = QR_Texture::GetTexture(
			aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
		// Once more with the size the renderer fits.
		if (!texture)
			texture = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
		if (!texture)
			QC_ERROR("Bloom: could not create the target %s", aName);
		return texture;
	}

	void locPrint(const char* aText)
	{
		// The text goes through "%s", so a percent sign in it is not taken as a format.
		if (QR_Console* console = QR_Console::ourConsole)
			console->Print("%s", aText);
	}

	// The first two words of the arguments (each up to 255 characters).
	s32 locWords(const char* anArguments, std::string (&aWordsOut)[3])
	{
		s32 count = 0;
		const char* cursor = anArguments;
		while (count < 3)
		{
			// The cast to u8 keeps bytes above 127 from turning negative and being taken for
			// blanks.
			while (*cursor && u8(*cursor) <= 32)
				++cursor;
			const char* start = cursor;
			while (*cursor && u8(*cursor) > 32)
				++cursor;
			if (cursor == start)
				break;
			// The cursor already stands behind the whole word, so what exceeds 255 characters is
			// dropped and does not become the next word.
			aWordsOut[count++].assign(start, std::size_t(std::min<std::ptrdiff_t>(cursor - start, 255)));
		}
		return count;
	}

	TV3D_BloomManager* locManager()
	{
		return TV3D_BloomManager::ourInstance;
	}

	// The words of a set-up command into aWordsOut; without a name the
	// usage line is printed and null returned. A running demo stops (and
	// takes its set-ups with it) and the test ends.
	TV3D_BloomManager* locStartSetupCommand(char* anArguments, const char* aUsage, std::string (&aWordsOut)[3],
		s32& aCountOut)
	{
		TV3D_BloomManager* bloom = locManager();
		if (!bloom)
			return nullptr;
		aCountOut = locWords(anArguments, aWordsOut);
		// The words are copied before the buffer is emptied; the other way round there would be
		// nothing left to split.
		anArguments[0] = 0;
		if (aCountOut < 1)
		{
			locPrint(aUsage);
			return nullptr;
		}
		// Reached once a name is known, so a call that just prints the usage line leaves a running
		// demo or test alone.
		bloom->StopDemo();
		bloom->myTestFlag = false;
		return bloom;
	}

	bool locSetCommand(char* anArguments)
	{
		std::string words[3];
		s32 count = 0;
		TV3D_BloomManager* bloom = locStartSetupCommand(anArguments, "Arguments: setupName [fileName]", words, count);
		if (!bloom)
			return false;
		// Without a second word the file is empty, which PrivFile turns into the manager's current
		// file.
		bloom->Set(words[0].c_str(), count > 1 ? words[1].c_str() : "");
		return true;
	}

	bool locFadeToCommand(char* anArguments)
	{
		std::string words[3];
		s32 count = 0;
		TV3D_BloomManager* bloom =
			locStartSetupCommand(anArguments, "Arguments: setupName [fadeTime=1.0] [fileName]", words, count);
		if (!bloom)
			return false;
		// The second word is taken as the time and the file has to be the third. A second word
		// that does not start with a number leaves the time at 1.0.
		f32 time = 1.0f;
		if (count > 1)
		{
			char* end = nullptr;
			const f32 value = std::strtof(words[1].c_str(), &end);
			if (end != words[1].c_str())
				time = value;
		}
		const char* file = count > 2 ? words[2].c_str() : "";
		// A negative time plays the set-up once instead of keeping it: -2 gives no delay, a
		// fade-in of 0.4, no hold and a fade-out of 2. The set-ups already active are not faded in
		// that case.
		if (time < 0.0f)
			bloom->PlayOnce(words[0].c_str(), 0.0f, -0.2f * time, 0.0f, -time, file);
		else
			bloom->FadeTo(words[0].c_str(), time, file);
		return true;
	}

	bool locSaveCommand(char* anArguments)
	{
		TV3D_BloomManager* bloom = locManager();
		if (!bloom)
			return false;
		std::string words[3];
		// The name is copied into its own string, as the argument buffer is emptied on the next
		// line.
		const std::string file = locWords(anArguments, words) > 0 ? words[0] : TV3D_BloomManager::SAVE_FILE;
		anArguments[0] = 0;
		if (QR_Console* console = QR_Console::ourConsole)
			console->Print("Saving bloom to '%s'", file.c_str());
		(void)bloom->Save(file.c_str());
		return true;
	}

	bool locDemoCommand(char* anArguments)
	{
		TV3D_BloomManager* bloom = locManager();
		if (!bloom)
			return false;
		bloom->myTestFlag = false;
		// Compares the whole argument text, so exactly "0" stops the demo and other text, even
		// none, starts it. The comparison has to come before the buffer is cleared.
		const bool stopFlag = std::strcmp(anArguments, "0") == 0;
		anArguments[0] = 0;
		if (stopFlag)
			bloom->StopDemo();
		else
			bloom->EnableDemo();
		return true;
	}

	bool locTestCommand(char* anArguments)
	{
		TV3D_BloomManager* bloom = locManager();
		if (!bloom || !anArguments[0])
			return false;
		std::string words[3];
		const s32 count = locWords(anArguments, words);
		anArguments[0] = 0;
		// Stopping a running demo also removes its set-ups, so the test does not begin with them
		// still on screen. Arguments made of blanks alone get this far, stop the demo and do
		// nothing more.
		bloom->StopDemo();
		if (count < 1)
			return true;
		// "0" ends the test but leaves its last loaded set-up active. "1" tests the set-up "test"
		// of the current file, "U" reloads once without changing the test flag, and another word
		// is the set-up's name with an optional file after it.
		if (words[0] == "0")
			bloom->myTestFlag = false;
		else if (words[0] == "1")
			bloom->StartTest(bloom->myFileName.c_str(), "test");
		else if (words[0] == "U")
			bloom->ReloadTest();
		else
			bloom->StartTest(count > 1 ? words[1].c_str() : "", words[0].c_str());
		return true;
	}
}

TV3D_BloomManager::TV3D_BloomManager(s32 aFirstPhaseId)
{
	(void)myActiveSetups.Init(4, 4);
	// The id counter is a static of TV3D_BloomSetup, so constructing a further manager restarts it
	// for all set-ups made afterwards.
	TV3D_BloomSetup::ourNextPhaseId = aFirstPhaseId;
}

TV3D_BloomManager::~TV3D_BloomManager()
{
	Destroy();
	// Cleared just when it points here, so destroying a second manager leaves the registered one
	// in place.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TV3D_BloomManager::Create()
{
	// Makes a repeated call start afresh instead of leaking the earlier objects; it also drops the
	// active set-ups. The targets are not made here but by the first blurred phase that is drawn.
	Destroy();
	myFileName = DEFAULT_FILE;
	myView = new QR_View(nullptr);
	myIntermediateStates = new QR_RenderStates();
	myFinalStates = new QR_RenderStates();
	for (QR_RenderStates* states : {myIntermediateStates, myFinalStates})
	{
		// The quad has to cover its area whatever the depth buffer holds, and must leave that
		// depth unchanged.
		states->myCullMode = QR_CULL_NONE;
		states->myDepthTestFlag = false;
		states->myDepthWriteFlag = false;
		states->myDepthFunction = QR_CMP_ALWAYS;
		states->myBlendOverrideFlag = true;
	}
	// Starting values: PrivDraw copies the block and puts the blend factors of each draw into the
	// copy.
	myIntermediateStates->mySrcBlend = QR_BLEND_ONE;
	myIntermediateStates->myDestBlend = QR_BLEND_ZERO;
}

// Each pointer is nulled and each list emptied, so a second call finds nothing to free. Render
// sees the null state block and stops drawing phases until Create has run again.
void TV3D_BloomManager::Destroy()
{
	PrivReleaseTargets();
	delete myView;
	myView = nullptr;
	delete myIntermediateStates;
	myIntermediateStates = nullptr;
	delete myFinalStates;
	myFinalStates = nullptr;
	for (PassEntry& pass : myPasses)
		delete pass.myInstance;
	myPasses.clear();
	for (RampEntry& ramp : myRamps)
	{
		// Null when the renderer made no texture, as GetRampTexture keeps the entry in either
		// case.
		if (ramp.myTexture)
			ramp.myTexture->Release();
	}
	myRamps.clear();
	RemoveAllSetups();
}

void TV3D_BloomManager::PrivReleaseTargets()
{
	for (QR_Texture** target : {&myBloom0, &myBloom1, &myMedRes})
	{
		if (*target)
			(*target)->Release();
		*target = nullptr;
	}
	// With the pointers null and the size zero, the next PrivMakeTargets builds the targets anew.
	myMedResSize[0] = myMedResSize[1] = 0;
	myTargetMemory = 0;
}

// The handlers are free functions that look up ourInstance when they run, so the console holds no
// pointer to a manager. Without a manager they return false.
void TV3D_BloomManager::RegisterCommands(QR_Console& aConsole)
{
	aConsole.AddCommand("Bloom.Set", &locSetCommand);
	aConsole.AddCommand("Bloom.FadeTo", &locFadeToCommand);
	aConsole.AddCommand("Bloom.Save", &locSaveCommand);
	aConsole.AddCommand("Bloom.Demo", &locDemoCommand);
	aConsole.AddCommand("Bloom.Test", &locTestCommand);
}

// Null and empty both mean the current file. The result points into aFile or into myFileName, so
// it must not be kept beyond a change of either.
const char* TV3D_BloomManager::PrivFile(const char* aFile) const
{
	return aFile && aFile[0] ? aFile : myFileName.c_str();
}

// Takes ownership: the set-up is deleted when it has run out, or by RemoveSetup or
// RemoveAllSetups. Null, from a set-up that could not be made, is ignored.
void TV3D_BloomManager::PrivAdd(TV3D_BloomSetup* aSetup)
{
	if (aSetup)
		(void)myActiveSetups.Add(aSetup);
}

void TV3D_BloomManager::RemoveAllSetups()
{
	for (TV3D_BloomSetup* setup : myActiveSetups)
		delete setup;
	myActiveSetups.SetSize(0);
}

void TV3D_BloomManager::Set(const char* aName, const char* aFile)
{
	// The old set-ups go before the new one is read, so a failed load leaves no bloom at all. For
	// the same reason aName must not point into the name of an active set-up.
	RemoveAllSetups();
	PrivAdd(TV3D_BloomSetup::Create(PrivFile(aFile), aName));
}

void TV3D_BloomManager::FadeTo(const char* aName, f32 aFadeTime, const char* aFile)
{
	// The fade-out starts before the new set-up is made, so the old ones fade even when the new
	// one cannot be loaded. The new one joins at the end of the list and is drawn after them.
	for (TV3D_BloomSetup* setup : myActiveSetups)
		setup->StartFadeOut(aFadeTime);
	TV3D_BloomSetup* setup = TV3D_BloomSetup::Create(PrivFile(aFile), aName);
	if (setup)
		setup->myFadeIn = aFadeTime;
	PrivAdd(setup);
}

// Adds to the active set-ups without fading or removing them.
void TV3D_BloomManager::PlayOnce(const char* aName, f32 aDelay, f32 aFadeIn, f32 aHold, f32 aFadeOut, const char* aFile)
{
	TV3D_BloomSetup* setup = TV3D_BloomSetup::Create(PrivFile(aFile), aName);
	if (setup)
		setup->SetTimes(aDelay, aFadeIn, aHold, aFadeOut);
	PrivAdd(setup);
}

void TV3D_BloomManager::CrossFadeTo(const char* aFile, const char* aName, f32 aFadeOut, f32 anExtraDelay, f32 aFadeIn)
{
	// The entry at index 0 stands for the current set-up. This check lets a caller ask for the
	// same name frame after frame without restarting the fade; a null name compares as an empty
	// one.
	if (myActiveSetups.Count() > 0 && myActiveSetups[0]->myName == (aName ? aName : ""))
		return;
	if (myActiveSetups.Count() > 0)
		myActiveSetups[0]->StartFadeOut(aFadeOut);
	TV3D_BloomSetup* setup = TV3D_BloomSetup::Create(PrivFile(aFile), aName);
	if (!setup)
		return;
	// The new set-up waits for the old one's fade-out plus the extra time: 1.0 and 0.5 give a
	// delay of 1.5. It goes in at index 0, where the next call looks for the current name, and
	// pushes the fading one back to index 1.
	setup->myDelay = aFadeOut + anExtraDelay;
	setup->myFadeIn = aFadeIn;
	(void)myActiveSetups.InsertAt(0, setup);
}

// Removes the first set-up of that name at once, without a fade. A second one of the same name, as
// after repeated FadeTo calls, stays active.
void TV3D_BloomManager::RemoveSetup(const char* aName)
{
	for (s32 i = 0; i < myActiveSetups.Count(); ++i)
	{
		if (myActiveSetups[i]->myName == (aName ? aName : ""))
		{
			delete myActiveSetups[i];
			(void)myActiveSetups.RemoveAtIndex(i);
			return;
		}
	}
}

void TV3D_BloomManager::EnableDemo()
{
	// Emptied before the file is read. If that fails, the flags keep their values, and Render
	// skips the demo step while the list is empty.
	ourDemoList.clear();
	QC_Xml::Document document;
	const QC_Xml::Element* root = TV3D_BloomSetup::ReadFile(myFileName.c_str(), document);
	if (!root)
		return;
	for (s32 i = 0; i < root->GetChildCount(); ++i)
	{
		const QC_Xml::Element* child = root->GetChild(i);
		const QC_Xml::Text name = child->GetAttributeValue("name");
		if (child->GetName().Equals("setup") && !name.IsEmpty())
			ourDemoList.emplace_back(name.myStart, std::size_t(name.myLength));
	}
	// Nothing is shown yet. Render steps the index before it fades, so with three set-ups the
	// order is 1, 2, 0.
	ourDemoIndex = 0;
	ourDemoTimer = 0.0f;
	myDemoFlag = true;
	myTestFlag = false;
}

void TV3D_BloomManager::StopDemo()
{
	// The console commands call this whether or not a demo runs. Leaving here keeps the set-ups
	// that were chosen by other means.
	if (!myDemoFlag)
		return;
	myDemoFlag = false;
	ourDemoList.clear();
	ourDemoIndex = 0;
	ourDemoTimer = 0.0f;
	RemoveAllSetups();
}

void TV3D_BloomManager::StartTest(const char* aFile, const char* aName)
{
	// The file is settled now, so a later change of myFileName does not move a test with a file
	// name of its own. Nothing is loaded here: frame 0 makes the next Render do it.
	ourTestFile = PrivFile(aFile);
	ourTestName = aName && aName[0] ? aName : "test";
	ourTestFrame = 0;
	myTestFlag = true;
	myDemoFlag = false;
}

void TV3D_BloomManager::ReloadTest()
{
	RemoveAllSetups();
	PrivAdd(TV3D_BloomSetup::Create(PrivFile(ourTestFile.c_str()), ourTestName.c_str()));
}

// Builds the set-up file's text from the active set-ups. Names and phase settings are written, but
// not fade times or weights. Numbers keep three decimals, so an exponent of 0.3333 is written as
// 0.333.
std::string TV3D_BloomManager::WriteText() const
{
	std::string text;
	text += "<bloom myVersion=\"1\">\n";
	for (const TV3D_BloomSetup* setup : myActiveSetups)
	{
		locAppend(text, "\t<setup name=\"%s\">\n", setup->myName.c_str());
		for (const TV3D_BloomPhase* phase : setup->myPhases)
		{
			text += "\t\t<phase\n";
			locAppend(text, "\t\t\t%-17s= \"%d\"\n", "myEnable", phase->myEnabledFlag ? 1 : 0);
			locAppend(text, "\t\t\t%-17s= \"%s\"\n", "myBloomType", phase->myBlurredFlag ? "TV3D_BLOOMTYPE_BLURRED" : "HIRES");
			locAppend(text, "\t\t\t%-17s= \"%d\"\n", "myNumBlurPasses", phase->myBlurPasses);
			locAppend(text, "\t\t\t%-17s= \"%.3f\"\n", "myBlurExtraPunch", double(phase->myExtraPunch));
			// A mode that is neither of the two bleed modes is written as the normal blur, the
			// same fallback PrivRenderPhase uses for its kernel.
			const char* mode = phase->myBlurMode == TV3D_BloomPhase::BLUR_BLEED_LIGHT ? "BLEED_LIGHT"
				: phase->myBlurMode == TV3D_BloomPhase::BLUR_BLEED_DARK				  ? "BLEED_DARK"
																					  : "NORMAL_BLUR";
			locAppend(text, "\t\t\t%-17s= \"%s\"\n", "myBlurMode", mode);
			locAppend(text, "\t\t\t%-17s= \"%s\"\n", "myBlurMasking", phase->myMaskingFlag ? "1" : "0");
			locAppend(text, "\t\t\t%-17s= \"%.3f\"\n", "myBlurMaskFactor", double(phase->myMaskFactor));
			locAppend(text, "\t\t\t%-17s= \"%s\"\n", "myColorMode", phase->myDesaturatedFlag ? "DESATURATED" : "RGB");
			locAppend(text, "\t\t\t%-17s= \"%s\"\n", "mySourceBlend", locBlendName(phase->mySourceBlend));
			locAppend(text, "\t\t\t%-17s= \"%s\"\n", "myDestBlend", locBlendName(phase->myDestBlend));
			locAppend(text, "\t\t\t%-17s= \"%.3f %.3f %.3f %.3f\"\n", "myColor", double(phase->myColor[0]),
				double(phase->myColor[1]), double(phase->myColor[2]), double(phase->myColor[3]));
			// Ends the phase's opening tag, so the ramp becomes a child element and not one more
			// attribute.
			text += "\t\t>\n";
			if (phase->myHasRampFlag)
			{
				const TV3D_BloomColorRamp& ramp = phase->myRamp;
				text += "\t\t\t<colorramp\n";
				locRampLine(text, "myCenter", ramp.myCenter);
				locRampLine(text, "myScale", ramp.myScale);
				locAppend(text, "\t\t\t\t%-16s= \"%d %d %d\"\n", "myInvertFlag", ramp.myInvertFlag[0],
					ramp.myInvertFlag[1], ramp.myInvertFlag[2]);
				locRampLine(text, "myExponent", ramp.myExponent);
				locRampLine(text, "myMinClampAt", ramp.myMinClampAt);
				locRampLine(text, "myMinClampValue", ramp.myMinClampValue);
				locRampLine(text, "myMaxClampAt", ramp.myMaxClampAt);
				locRampLine(text, "myMaxClampValue", ramp.myMaxClampValue);
				text += "\t\t\t/>\n";
			}
			text += "\t\t</phase>\n";
		}
		text += "\t</setup>\n";
	}
	text += "</bloom>\n";
	return text;
}

bool TV3D_BloomManager::Save(const char* aFile) const
{
	const std::string text = WriteText();
	QF_File file;
	// The steps stop at the first failure. Close is part of the test, so an error that shows up on
	// closing also counts as a failed save.
	if (!aFile || !file.Open(aFile, QF_File::MODE_WRITE) || !file.Write(text.data(), u32(text.size())) || !file.Close())
	{
		QC_ERROR("Bloom: could not write (%s)", aFile ? aFile : "");
		return false;
	}
	return true;
}

// The cache compares ramps byte by byte, so 0.0 and -0.0 count as different ramps. The manager
// keeps the texture and releases it in Destroy; callers must not.
QR_Texture* TV3D_BloomManager::GetRampTexture(const TV3D_BloomColorRamp& aRamp)
{
	for (RampEntry& entry : myRamps)
	{
		if (entry.myRamp.Equals(aRamp))
			return entry.myTexture;
	}
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return nullptr;
	char name[32];
	aRamp.MakeTextureName(name);
	// Static to keep the 1024 pixels (4 KB) off the stack. Each new ramp overwrites them, which
	// relies on the manager staying on the main thread.
	static u32 pixels[TV3D_BloomColorRamp::WIDTH * TV3D_BloomColorRamp::HEIGHT];
	aRamp.BuildPixels(pixels);
	RampEntry entry;
	entry.myRamp = aRamp;
	entry.myTexture = renderer->CreateRampTexture(name, pixels);
	myRamps.push_back(entry);
	return entry.myTexture;
}

// Fills the targets that exist with opaque black and then binds the earlier render target again.
// Targets not made yet are skipped, not created.
void TV3D_BloomManager::ClearTargets()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	QR_Texture* previous = renderer->myRenderTarget;
	for (QR_Texture* target : {myBloom0, myBloom1, myMedRes})
	{
		if (!target || !renderer->SetRenderTarget(target, false, false))
			continue;
		const s32 rect[4] = {0, 0, target->myWidth, target->myHeight};
		renderer->Clear(rect, QR_CLEAR_COLOR, 0xFF000000u, 1.0f, 0);
	}
	(void)renderer->SetRenderTarget(previous, false, false);
}

// Gives the texture to draw into. For TARGET_VIEW that is the frame's composite target, where null
// stands for the back buffer; as a source, TARGET_VIEW means the texture "pl_3dview" instead.
QR_Texture* TV3D_BloomManager::PrivTarget(s32 aTarget) const
{
	switch (aTarget)
	{
	case TARGET_BLOOM0:
		return myBloom0;
	case TARGET_BLOOM1:
		return myBloom1;
	case TARGET_MEDRES:
		return myMedRes;
	default:
		return myFrameTarget;
	}
}

// Makes what is still absent and returns whether the phase can be drawn. With aMaskFlag the
// renderer must exist, which Render checks before it draws phases.
bool TV3D_BloomManager::PrivMakeTargets(bool aMaskFlag)
{
	if (!myBloom0)
		myBloom0 = locMakeTarget(locTargetNames[TARGET_BLOOM0], locBloomWidth, locBloomHeight);
	if (!myBloom1)
		myBloom1 = locMakeTarget(locTargetNames[TARGET_BLOOM1], locBloomWidth, locBloomHeight);
	if (aMaskFlag)
	{
		const QR_Render* renderer = QR_Render::ourRenderer;
		// Half the screen, at least one texel: 1920 x 1080 gives 960 x 540.
		const s32 width = std::max(renderer->mySettings.myWidth / 2, 1);
		const s32 height = std::max(renderer->mySettings.myHeight / 2, 1);
		// Compares the requested size, not the texture's own. Had the renderer fitted another
		// size, comparing that one would release and remake the target on each call.
		if (myMedRes && (myMedResSize[0] != width || myMedResSize[1] != height))
		{
			myMedRes->Release();
			myMedRes = nullptr;
		}
		if (!myMedRes)
		{
			myMedRes = locMakeTarget(locTargetNames[TARGET_MEDRES], width, height);
			myMedResSize[0] = width;
			myMedResSize[1] = height;
		}
	}
	// Four bytes per texel: two targets of 400 x 300 and one of 960 x 540 make 480000 + 480000 +
	// 2073600 = 3033600.
	myTargetMemory = 0;
	for (const QR_Texture* target : {myBloom0, myBloom1, myMedRes})
		myTargetMemory += target ? target->myWidth * target->myHeight * 4 : 0;
	return myBloom0 && myBloom1 && (!aMaskFlag || myMedRes);
}

// Finds or makes the surface instance for a draw; null when the ramp's texture or the instance
// cannot be had. The pointer leads into myPasses and may dangle after the next entry is added, so
// use it at once and do not store it.
TV3D_BloomManager::PassEntry* TV3D_BloomManager::PrivPass(
	s32 aKind, s32 aSource, s32 aTarget, const TV3D_BloomColorRamp* aRamp)
{
	const bool rampFlag = aRamp != nullptr;
	for (PassEntry& entry : myPasses)
	{
		if (entry.myKind == aKind && entry.mySource == aSource && entry.myHasRampFlag == rampFlag
			&& (!rampFlag || entry.myRamp.Equals(*aRamp)))
			return &entry;
	}
	char rampName[32] = {};
	if (rampFlag)
	{
		// The texture has to exist before its name is given to the surface below, which looks it
		// up by that name.
		if (!GetRampTexture(*aRamp))
			return nullptr;
		aRamp->MakeTextureName(rampName);
	}
	// The slots are 0 for the source, 1 for the mask and 2 for the ramp, the same numbers as in
	// the SetTexture calls further down. Slots a pass does not need get the dummy texture.
	QR_TextureOverride overrides[3];
	(void)QR_TextureOverride::SetTexture(&overrides[0], locTargetNames[std::clamp(aSource, 0, 3)]);
	const bool maskFlag = myMedRes && aTarget != TARGET_MEDRES;
	(void)QR_TextureOverride::SetTexture(&overrides[1], maskFlag ? locTargetNames[TARGET_MEDRES] : locDummy);
	(void)QR_TextureOverride::SetTexture(&overrides[2], rampFlag ? rampName : locDummy);
	QR_SurfaceInstance* instance = QR_Surface::GetSurfaceInstance(locSurfaceName, 3, overrides);
	if (!instance)
		return nullptr;
	// The intermediate targets and the ramp are bound as the objects they
	// are (their names alone could find other textures of those names).
	if (aSource != TARGET_VIEW && PrivTarget(aSource))
		(void)instance->SetTexture(0, PrivTarget(aSource));
	if (maskFlag)
		(void)instance->SetTexture(1, myMedRes);
	if (rampFlag)
		(void)instance->SetTexture(2, GetRampTexture(*aRamp));
	PassEntry entry;
	entry.myKind = aKind;
	entry.mySource = aSource;
	entry.myHasRampFlag = rampFlag;
	if (rampFlag)
		entry.myRamp = *aRamp;
	entry.myInstance = instance;
	// A negative index, for a pass name that is not found, becomes pass 0.
	entry.myPassIndex = std::max(QR_Surface::GetPassIndex(instance->mySurface, locPassNames[aKind]), 0);
	myPasses.push_back(entry);
	return &myPasses.back();
}

// One full quad: binds the target, sets viewport, constants and states, then draws. aColor and
// aSecond fill the first two custom constants. If the pass, the target or the binding fails, the
// draw is skipped without an error. The renderer must exist, and the target stays bound
// afterwards; Render puts the old one back.
void TV3D_BloomManager::PrivDraw(s32 aKind, s32 aSource, s32 aTarget, const TV3D_BloomColorRamp* aRamp,
	s32 aSourceBlend, s32 aDestBlend, const f32 (&aColor)[4], const f32 (&aSecond)[4], s32 anAxis)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	PassEntry* pass = PrivPass(aKind, aSource, aTarget, aRamp);
	if (!pass)
		return;
	QR_Texture* target = PrivTarget(aTarget);
	// A null target is allowed for the view alone, where it means the back buffer.
	if (aTarget != TARGET_VIEW && !target)
		return;
	if (!renderer->SetRenderTarget(target, false, false))
		return;
	// Where the quad lies: the whole intermediate target, or the 3D view's
	// viewport on the composite target.
	f32 x0 = 0.0f;
	f32 y0 = 0.0f;
	f32 width = 0.0f;
	f32 height = 0.0f;
	if (aTarget == TARGET_VIEW)
	{
		// The viewport is kept as fractions, so it fits a composite target of another size than
		// the screen. With {0, 0.1, 1, 0.8} on 1280 x 720 the quad starts at y = 72 and is 576
		// high.
		const f32 w = target ? f32(target->myWidth) : f32(renderer->mySettings.myWidth);
		const f32 h = target ? f32(target->myHeight) : f32(renderer->mySettings.myHeight);
		x0 = myViewport[0] * w;
		y0 = myViewport[1] * h;
		width = myViewport[2] * w;
		height = myViewport[3] * h;
	}
	else
	{
		width = f32(target->myWidth);
		height = f32(target->myHeight);
	}
	renderer->SetViewport(s32(x0), s32(y0), s32(width), s32(height), 0.0f, 1.0f);
	// The source's part: the viewport's share of the view texture, the
	// whole of an intermediate target.
	f32 u0 = 0.0f;
	f32 v0 = 0.0f;
	f32 u1 = 1.0f;
	f32 v1 = 1.0f;
	if (aSource == TARGET_VIEW)
	{
		// The same fractions serve as texture coordinates, here from v = 0.1 to 0.9, so the blur
		// targets hold the 3D view without the borders around it.
		u0 = myViewport[0];
		v0 = myViewport[1];
		u1 = myViewport[0] + myViewport[2];
		v1 = myViewport[1] + myViewport[3];
	}
	QR_Texture* source = pass->myInstance->GetCurrentTexture(0, 0.0f);
	// The step from one source texel to the next, then the blur direction: a 400 x 300 source with
	// axis 0 gives (0.0025, 0.00333, 1, 0). Without a source the step is 0.
	const f32 texel[4] = {source && source->myWidth > 0 ? 1.0f / f32(source->myWidth) : 0.0f,
		source && source->myHeight > 0 ? 1.0f / f32(source->myHeight) : 0.0f, anAxis == 0 ? 1.0f : 0.0f,
		anAxis == 1 ? 1.0f : 0.0f};
	// sizeof gives the full 16 bytes because the parameters are references to arrays; with plain
	// pointers it would be the size of a pointer.
	std::memcpy(renderer->myCustomConstants[CONSTANT_FIRST], aColor, sizeof(aColor));
	std::memcpy(renderer->myCustomConstants[CONSTANT_FIRST + 1], aSecond, sizeof(aSecond));
	std::memcpy(renderer->myCustomConstants[CONSTANT_FIRST + 2], texel, sizeof(texel));
	(void)renderer->SetScreenSpaceMode(true);
	// A copy, so that the blend factors of this draw do not stay behind in the shared block.
	QR_RenderStates states = aTarget == TARGET_VIEW ? *myFinalStates : *myIntermediateStates;
	states.mySrcBlend = QR_BlendFactor(aSourceBlend);
	states.myDestBlend = QR_BlendFactor(aDestBlend);
	states.myBlendOverrideFlag = true;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	pass->myInstance->myPassIndex = pass->myPassIndex;
	renderer->SetObjectConstants(pass->myInstance, 0xFFFFFFFF, -1.0f, -1);

	const f32 rect[4] = {x0, y0, width, height};
	const f32 uv[4] = {u0, v0, u1, v1};
	(void)TV3D_ScreenQuad::Draw(*renderer, rect, uv);
}

// Draws one phase onto the composite target. The intermediate draws use white with ONE and ZERO
// and so replace what the target held; the phase's colour and blend factors come in at the final
// draw.
void TV3D_BloomManager::PrivRenderPhase(const TV3D_BloomPhase& aPhase, f32 aWeight)
{
	const TV3D_BloomColorRamp* ramp = aPhase.myHasRampFlag ? &aPhase.myRamp : nullptr;
	const s32 colorKind = ramp ? (aPhase.myDesaturatedFlag ? PASS_BLUR_DESATURATE_RAMPED : PASS_BLUR_RAMPED)
							   : (aPhase.myDesaturatedFlag ? PASS_BLUR_DESATURATE : PASS_BLUR);
	// The set-up's weight scales the alpha alone: 0.8 at weight 0.5 gives 0.4. How strongly a fade
	// shows therefore depends on blend factors that use the source alpha.
	const f32 color[4] = {aPhase.myColor[0], aPhase.myColor[1], aPhase.myColor[2], aPhase.myColor[3] * aWeight};
	const f32 white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	const f32 none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	if (!aPhase.myBlurredFlag)
	{
		PrivDraw(colorKind, TARGET_VIEW, TARGET_VIEW, ramp, aPhase.mySourceBlend, aPhase.myDestBlend, color, none, 0);
		return;
	}
	if (!PrivMakeTargets(aPhase.myMaskingFlag))
		return;
	if (aPhase.myMaskingFlag)
	{
		// Grades into the half-size target first and shrinks that into the blur target. The
		// half-size picture stays unblurred for the masked copy at the end.
		PrivDraw(colorKind, TARGET_VIEW, TARGET_MEDRES, ramp, QR_BLEND_ONE, QR_BLEND_ZERO, white, none, 0);
		PrivDraw(PASS_BLUR, TARGET_MEDRES, TARGET_BLOOM0, nullptr, QR_BLEND_ONE, QR_BLEND_ZERO, white, none, 0);
	}
	else
		PrivDraw(colorKind, TARGET_VIEW, TARGET_BLOOM0, ramp, QR_BLEND_ONE, QR_BLEND_ZERO, white, none, 0);
	const s32 kernel = aPhase.myBlurMode == TV3D_BloomPhase::BLUR_BLEED_LIGHT ? PASS_KERNEL_BLEED_LIGHT
		: aPhase.myBlurMode == TV3D_BloomPhase::BLUR_BLEED_DARK				 ? PASS_KERNEL_BLEED_DARK
																			 : PASS_KERNEL;
	const f32 punch[4] = {aPhase.myExtraPunch, aPhase.myExtraPunch, aPhase.myExtraPunch, 0.0f};
	// Each round blurs along one axis into the second target and along the other back into the
	// first. The result thus ends in TARGET_BLOOM0 for whatever count, and 3 passes make 6 draws.
	// With 0 passes the graded picture is composited as it is.
	for (s32 i = 0; i < aPhase.myBlurPasses; ++i)
	{
		PrivDraw(kernel, TARGET_BLOOM0, TARGET_BLOOM1, nullptr, QR_BLEND_ONE, QR_BLEND_ZERO, white, punch, 0);
		PrivDraw(kernel, TARGET_BLOOM1, TARGET_BLOOM0, nullptr, QR_BLEND_ONE, QR_BLEND_ZERO, white, punch, 1);
	}
	if (aPhase.myMaskingFlag)
	{
		// Takes the place of the punch in the second constant, which the masked copy reads as its
		// mask factor.
		const f32 mask[4] = {aPhase.myMaskFactor, aPhase.myMaskFactor, aPhase.myMaskFactor, 1.0f};
		PrivDraw(PASS_MASKED_COPY, TARGET_BLOOM0, TARGET_VIEW, nullptr, aPhase.mySourceBlend, aPhase.myDestBlend,
			color, mask, 0);
	}
	else
		PrivDraw(PASS_SIMPLE_COPY, TARGET_BLOOM0, TARGET_VIEW, nullptr, aPhase.mySourceBlend, aPhase.myDestBlend,
			color, none, 0);
}

void TV3D_BloomManager::Render()
{
	// While disabled, everything stands still: fades, demo, test and the frame number.
	if (!myEnabledFlag)
		return;
	const f32 frameTime = f32(QI_Time::ourElapsedTime);
	++myFrameNumber;
	if (myDemoFlag && !ourDemoList.empty())
	{
		ourDemoTimer += frameTime;
		// The rest beyond 2.5 is dropped, not carried over. The modulo leads back to the first
		// name, and a list of one name fades to itself again.
		if (ourDemoTimer > 2.5f)
		{
			ourDemoTimer = 0.0f;
			ourDemoIndex = (ourDemoIndex + 1) % s32(ourDemoList.size());
			const std::string name = ourDemoList[std::size_t(ourDemoIndex)];
			FadeTo(name.c_str(), 0.5f, myFileName.c_str());
		}
	}
	// The counter is tested before it is raised, so the test set-up loads on the first frame and
	// again on frames 6, 12 and so on. This runs before the loop below, so the reloaded set-up
	// gets its weight in the same frame.
	if (myTestFlag && ourTestFrame++ % 6 == 0)
		ReloadTest();

	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* current = QR_View::ourCurrentView;
	if (renderer && current && renderer->mySettings.myWidth > 0 && renderer->mySettings.myHeight > 0)
	{
		const QR_Camera& camera = current->myCamera;
		const f32 w = f32(renderer->mySettings.myWidth);
		const f32 h = f32(renderer->mySettings.myHeight);
		// Pixels to fractions of the screen: a viewport that starts at y = 72 on a height of 720
		// gives 0.1. Without a current view the last fractions stay in use.
		myViewport[0] = f32(camera.myViewportX) / w;
		myViewport[1] = f32(camera.myViewportY) / h;
		myViewport[2] = f32(camera.myViewportWidth) / w;
		myViewport[3] = f32(camera.myViewportHeight) / h;
	}
	QR_Texture* previous = renderer ? renderer->myRenderTarget : nullptr;
	myFrameTarget = myCompositeTarget ? myCompositeTarget : previous;
	// The index moves on in the body, because removing a finished set-up shifts the next one into
	// its place.
	for (s32 i = 0; i < myActiveSetups.Count();)
	{
		TV3D_BloomSetup* setup = myActiveSetups[i];
		// The weight is updated before the test for a renderer, so fades go on and finished
		// set-ups are deleted even when nothing can be drawn.
		if (setup->UpdateWeight(frameTime, myFrameNumber))
		{
			delete setup;
			(void)myActiveSetups.RemoveAtIndex(i);
			continue;
		}
		++i;
		// A weight this close to zero would add nothing visible, so the phases' draws are saved.
		if (!renderer || !myIntermediateStates || setup->myWeight < 0.00001f)
			continue;
		for (const TV3D_BloomPhase* phase : setup->myPhases)
		{
			if (phase->myEnabledFlag)
				PrivRenderPhase(*phase, setup->myWeight);
		}
	}
	// The phases leave their own target bound, and what is drawn after the bloom expects the
	// earlier one.
	if (renderer && renderer->myRenderTarget != previous)
		(void)renderer->SetRenderTarget(previous, false, false);
}
