/*
 * Rolls the credits text up the screen over background videos. Activate loads the lines, finds the
 * widgets and prefabs and notes the start time; DrawCredits turns the time passed since then into
 * a scroll position through ComputeRoll, which touches no state. Once the text and the logo plates
 * have had their turn, DrawCredits sets a new start time and the roll begins again. The skip key
 * in Update and the back button in HandleEvent both leave by setting EVENT_END_CREDITS. Deactivate
 * drops the lines and widget pointers, which the next Activate fetches anew.
 */
#include "PL_CreditsScreenHandler.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QG_Event.h"
#include "QG_GuiDrawer.h"
#include "QG_Video.h"
#include "QG_Widget.h"
#include "QI_Time.h"
#include "Ice.h"

#include <cmath>
#include <cstdio>

PL_CreditsScreenHandler::PL_CreditsScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Credits")
	, myContext(aContext)
	, myBackButtonId(PL_FrontEndWidgets::Id("BackButton"))
{
	// Without a root or without this member, myScrollSpeed keeps its initial value.
	if (aContext.myRoot && Ice::GetMember(aContext.myRoot, "myCreditsTextScrollSpeed", Ice::FAIL_SILENT))
		myScrollSpeed = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myCreditsTextScrollSpeed", aContext.myRoot);
}

f64 PL_CreditsScreenHandler::PrivNow()
{
	return QI_Time::ourRealCurrentTime.load();
}

std::vector<std::u16string> PL_CreditsScreenHandler::SplitLines(const char16_t* aText, size_t aLength)
{
	std::vector<std::u16string> lines;
	size_t start = 0;
	// Comparing i + 1 with the length keeps the look at the next character inside the text and
	// also holds for length 0. One place in the table stays free for the last line, added after
	// the loop.
	for (size_t i = 0; i + 1 < aLength && lines.size() + 1 < MAX_LINES; ++i)
	{
		if (aText[i] == u'\r' && aText[i + 1] == u'\n')
		{
			lines.emplace_back(aText + start, i - start);
			// Skips both characters of the line end. For "a\r\nb" the match is at 1: "a" is
			// stored, start becomes 3 and "b" is left as the last line. A text that ends in a line
			// end gives an empty last line.
			start = i + 2;
			++i;
		}
	}
	// The last line the table holds ends at its own line end; the rest is
	// left out.
	std::u16string last(aText + start, aLength - start);
	const size_t end = last.find(u"\r\n");
	if (end != std::u16string::npos)
		last.resize(end);
	lines.push_back(std::move(last));
	return lines;
}

bool PL_CreditsScreenHandler::ReadText(const char* aFileName, std::vector<std::u16string>& aLinesOut)
{
	// Cleared first, so each failure below leaves the caller with no lines.
	aLinesOut.clear();
	QF_File file;
	if (!aFileName || !aFileName[0] || !file.Open(aFileName, QF_File::MODE_READ))
	{
		QC_ERROR("Could not open the credits text \"%s\"", aFileName ? aFileName : "");
		return false;
	}
	unsigned char mark[2] = {};
	const u32 size = file.GetSize();
	// The bytes FF FE mark little-endian UTF-16. The size is tested first, so a file too short for
	// the mark is refused without reading.
	if (size < 2 || !file.Read(mark, 2) || mark[0] != 0xFF || mark[1] != 0xFE)
	{
		QC_ERROR("The credits text \"%s\" is not UTF-16 text with its byte-order mark", aFileName);
		(void)file.Close();
		return false;
	}
	// The mark does not count, and an odd byte at the end is dropped: 7 bytes give (7 - 2) / 2 = 2
	// characters.
	const u32 count = (size - 2) / 2;
	std::vector<unsigned char> bytes(size_t(count) * 2);
	if (count && !file.Read(bytes.data(), count * 2))
	{
		QC_ERROR("Could not read the credits text \"%s\"", aFileName);
		(void)file.Close();
		return false;
	}
	(void)file.Close();
	std::u16string text(count, u'\0');
	// Puts each character together low byte first, whatever the byte order of the machine: 41 00
	// becomes 'A'.
	for (u32 i = 0; i < count; ++i)
		text[i] = char16_t(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
	// A text cut at a terminator ends there.
	const size_t end = text.find(u'\0');
	if (end != std::u16string::npos)
		text.resize(end);
	aLinesOut = SplitLines(text.data(), text.size());
	return true;
}

void PL_CreditsScreenHandler::PrivShowPlates(bool aShownFlag)
{
	for (QG_Widget* plate : myLogoPlates)
		if (plate)
			plate->SetState(aShownFlag ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_HIDDEN);
}

bool PL_CreditsScreenHandler::Activate()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	myFontIndex = drawer ? drawer->GetFontIndex("LargeFont") : 0;
	myStartTime = PrivNow();
	const char* fileName = myContext.myRoot ? Ice::GetMemberValue(myContext.myRoot, "myCreditsTextFile", Ice::FAIL_SILENT) : nullptr;
	// Without a root the name is null and ReadText fails, so the code below can use
	// myContext.myRoot without testing it.
	if (!ReadText(fileName, myLines))
		return false;
	if (!PL_FrontEndWidgets::Find(myGui, "Plate1", myLogoPlates[0]) || !PL_FrontEndWidgets::Find(myGui, "Plate2", myLogoPlates[1]))
		return false;
	for (u32 i = 0; i < 4; ++i)
	{
		char name[64];
		// The number is padded to two digits, giving the widget names from 00 to 03.
		std::snprintf(name, sizeof(name), "myVideo_BackgroundVideo%.2u", i);
		if (!PL_FrontEndWidgets::Find(myGui, name, myBackgroundVideos[i]))
			return false;
	}
	auto prefab = [this, drawer](const char* aMember) {
		const char* name = Ice::GetMemberValue(myContext.myRoot, aMember, Ice::FAIL_SILENT);
		// -1 stands for no prefab, which DrawCredits tests before drawing.
		return drawer && name && name[0] ? drawer->GetPrefabIndex(name) : -1;
	};
	myTopPrefab = prefab("myCreditsPrefab1");
	myBottomPrefab = prefab("myCreditsPrefab2");
	const char* logos[2] = {Ice::GetMemberValue(myContext.myRoot, "myCreditsLogo1", Ice::FAIL_SILENT),
		Ice::GetMemberValue(myContext.myRoot, "myCreditsLogo2", Ice::FAIL_SILENT)};
	for (u32 i = 0; i < 2; ++i)
		if (logos[i] && logos[i][0])
			(void)myLogoPlates[i]->SetImage(logos[i]);
	PrivShowPlates(false);
	return true;
}

PL_CreditsScreenHandler::Roll PL_CreditsScreenHandler::ComputeRoll(f64 aScrolledLines, f32 aLineHeight, s64 aLineCount)
{
	Roll roll;
	// Written as a negation so that NaN is refused along with zero and negative heights, before
	// the division below.
	if (!(aLineHeight > 0.0f))
		return roll;
	const f64 whole = std::trunc(aScrolledLines);
	// The text uses 0.9 of the screen's height: with a line height of 0.04 that is 22.5, so 22
	// whole lines.
	roll.myVisible = s64(0.9 / f64(aLineHeight));
	// Starts at -22 in that example: the window holds only lines before the first, and the text
	// enters from below as the number grows.
	roll.myFirst = s64(whole) - roll.myVisible;
	// The fraction of a line moves the text smoothly. With height 0.04, y falls from 0.09 towards
	// 0.05; at the next whole line myFirst grows by one and y returns to 0.09, so no line jumps.
	roll.myY = 0.05f + (1.0f - f32(aScrolledLines - whole)) * aLineHeight;
	roll.myPlatesFlag = roll.myFirst > aLineCount;
	// With 100 lines and 22 visible, the plates show while myFirst runs from 101 to 122, and 123
	// starts over. The values set here equal those for zero scrolled lines, so the frame of the
	// restart already matches the new start time.
	if (roll.myFirst > aLineCount + roll.myVisible)
	{
		roll.myRestartFlag = true;
		roll.myPlatesFlag = false;
		roll.myFirst = -roll.myVisible;
		roll.myY = 0.05f + aLineHeight;
	}
	return roll;
}

void PL_CreditsScreenHandler::DrawCredits()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 lineHeight = drawer->GetFontLineHeight(myFontIndex);
	const s64 count = s64(myLines.size());
	// Time multiplied by speed gives scrolled lines, so myScrollSpeed counts lines per unit of the
	// clock, independent of the frame rate.
	const Roll roll = ComputeRoll((PrivNow() - myStartTime) * f64(myScrollSpeed), lineHeight, count);
	if (roll.myVisible > 0)
	{
		if (roll.myRestartFlag)
			myStartTime = PrivNow();
		PrivShowPlates(roll.myPlatesFlag);
		f32 y = roll.myY;
		// y advances in the loop header, so the lines before the first, skipped by continue, still
		// take up their height.
		for (s64 line = roll.myFirst; line < roll.myFirst + roll.myVisible && line < count; ++line, y += lineHeight)
		{
			if (line < 0)
				continue;
			const std::u16string& text = myLines[size_t(line)];
			const f32 width = drawer->GetTextWidth(myFontIndex, text.c_str(), s32(text.size()));
			// Coordinates run from 0 to 1 across the screen. A text 0.4 wide gets 0.3 to 0.7,
			// which centers it.
			const f32 rect[4] = {(1.0f - width) * 0.5f, y, (1.0f + width) * 0.5f, y + lineHeight};
			drawer->PrintText(myFontIndex, rect, text.c_str(), rect, 0xFFFFFFFFu, 1.0f, false, false);
		}
	}
	// Both bands are drawn after the text, over the lines that enter at the bottom and leave at
	// the top.
	if (myTopPrefab != -1)
	{
		const f32 rect[4] = {0.0f, 0.0f, 1.0f, 0.15f};
		drawer->DrawPrefab(rect, myTopPrefab, 0xFFFFFFFFu);
	}
	if (myBottomPrefab != -1)
	{
		const f32 rect[4] = {0.0f, 0.85f, 1.0f, 1.0f};
		drawer->DrawPrefab(rect, myBottomPrefab, 0xFFFFFFFFu);
	}
}

bool PL_CreditsScreenHandler::Update()
{
	PLCO_ControllerOptions* keys = myContext.myControllerOptions;
	if (keys && myContext.myNavigator && keys->IsPressed(PLCO_GameActions::CLOSE_OR_SKIP))
		myContext.myNavigator->SetEvent(EVENT_END_CREDITS);
	return true;
}

bool PL_CreditsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if ((anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED) && anEvent.myWidgetId == myBackButtonId && myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_END_CREDITS);
	return true;
}

bool PL_CreditsScreenHandler::Deactivate()
{
	// The videos start from their beginning next time.
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	for (QG_Video*& video : myBackgroundVideos)
	{
		// A video index below zero means there is no video to rewind.
		if (drawer && video && video->GetVideoIndex() >= 0)
			drawer->SetVideoFrame(video->GetVideoIndex(), 0);
		video = nullptr;
	}
	myLogoPlates[0] = myLogoPlates[1] = nullptr;
	myLines.clear();
	// clear alone keeps the vector's memory; this asks for it to be given back while the screen is
	// closed.
	myLines.shrink_to_fit();
	return true;
}
