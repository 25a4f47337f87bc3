/*
 * Turns pixel sizes into screen fractions, lays out one table row as a label and two value
 * columns, and destroys a row when its last reference is returned. The constructors fix padding
 * and gap once, GetHeight adds them to the label font's line height, and Draw takes them off the
 * rectangle it is handed. Font indices are copied from the overlay's statics, so a line built
 * before those are set holds -1 until TakeFonts replaces it.
 */
#include "TVNP_ProducerStatsLine.h"
#include "TVNP_ProducerDefaultStatsLine.h"
#include "TVNP_ProducerHeadingStatsLine.h"

#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_ProducerStatsOverlay.h"

#include "QG_GuiDrawer.h"

void TVNP_ProducerStatsLine::Release()
{
	// The count starts at 1 for the creator, so the object may be gone when this returns and the
	// caller must drop its pointer.
	if (--myRefCount <= 0)
		delete this;
}

namespace
{
	// The GUI drawer's screen height in pixels (768 without a drawer).
	f32 locScreenHeight()
	{
		const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		const s32 height = drawer ? drawer->GetScreenHeight() : 0;
		// The constructors divide by this, so it must stay above zero; 6 pixels on 768 lines
		// become about 0.0078.
		return height > 0 ? f32(height) : 768.0f;
	}
}

TVNP_ProducerDefaultStatsLine::TVNP_ProducerDefaultStatsLine()
	: TVNP_ProducerDefaultStatsLine(6.0f, 8.0f)
{
}

TVNP_ProducerDefaultStatsLine::TVNP_ProducerDefaultStatsLine(f32 aPaddingPixels, f32 anExtraPixels)
	: myLabelFont(TVNP_ProducerStatsOverlay::ourTextFont)
	, myValueFont(TVNP_ProducerStatsOverlay::ourTextFont)
	, myPadding(aPaddingPixels / locScreenHeight())
	, myExtraHeight(anExtraPixels / locScreenHeight())
{
}

void TVNP_ProducerDefaultStatsLine::TakeFonts()
{
	// Only a negative index is replaced, which keeps a font that a derived class has already
	// chosen.
	if (myLabelFont < 0)
		myLabelFont = TVNP_ProducerStatsOverlay::ourTextFont;
	if (myValueFont < 0)
		myValueFont = TVNP_ProducerStatsOverlay::ourTextFont;
}

f32 TVNP_ProducerDefaultStatsLine::GetHeight() const
{
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// GetFontLineHeight answers 0 for an index the drawer lacks.
	const f32 font = drawer ? drawer->GetFontLineHeight(myLabelFont) : 0.0f;
	return 2.0f * myPadding + myExtraHeight + font;
}

void TVNP_ProducerDefaultStatsLine::Draw(const f32 aRect[4])
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	// The extra height is left unpainted at the bottom and forms the gap to the next line.
	const f32 background[4] = {aRect[0], aRect[1], aRect[2], aRect[3] - myExtraHeight};
	TVNP_ProducerGuiHandler::FillRect(background, myBackgroundColor);
	const f32 inner[4] = {background[0] + myPadding, background[1] + myPadding, background[2] - myPadding,
		background[3] - myPadding};
	const f32 width = inner[2] - inner[0];
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	// A font the drawer lacks draws nothing (the drawer would pick one).
	if (drawer->GetFont(myLabelFont))
		TVNP_ProducerGuiHandler::PrintAligned(inner, myLabelFont, clip, myLabel.c_str(),
			myValidFlag ? myTextColor : NO_DATA_COLOR, 0.0f, 1.0f, 0.0f, 0.0f);
	// Values take 40 to 70 % and 70 to 100 % of the inner width: from 0.2 to 0.8 the columns start
	// at 0.44 and 0.62.
	const f32 columns[2][4] = {{inner[0] + 0.4f * width, inner[1], inner[0] + 0.7f * width, inner[3]},
		{inner[0] + 0.7f * width, inner[1], inner[2], inner[3]}};
	const std::u16string* values[2] = {&myLeftValue, &myRightValue};
	for (s32 side = 0; side < 2 && drawer->GetFont(myValueFont); ++side)
	{
		// NO_LEADER is -1 and matches neither side, so both values then get the plain text colour.
		const u32 color = !myValidFlag ? NO_DATA_COLOR : myLeader == side ? myHighlightColor : myTextColor;
		TVNP_ProducerGuiHandler::PrintAligned(columns[side], myValueFont, clip,
			myValidFlag ? values[side]->c_str() : NO_DATA_TEXT, color, 0.0f, 0.5f, 0.0f, 0.0f);
	}
}

TVNP_ProducerHeadingStatsLine::TVNP_ProducerHeadingStatsLine()
	: TVNP_ProducerDefaultStatsLine(6.0f, 20.0f)
{
	myLabelFont = TVNP_ProducerStatsOverlay::ourHeadingFont;
	myBackgroundColor = 0xE0000000u;
}

void TVNP_ProducerHeadingStatsLine::TakeFonts()
{
	// Must run before the base version, which would fill a missing label font with the ordinary
	// text font.
	if (myLabelFont < 0)
		myLabelFont = TVNP_ProducerStatsOverlay::ourHeadingFont;
	TVNP_ProducerDefaultStatsLine::TakeFonts();
}
