// TVNP_ProducerDefaultStatsLine: the look of a comparison line of the
// producer's statistics table: a translucent grey background, the label on
// the left, the two values in columns at 40 % and 70 % of the inner width,
// the leading side's value in the highlight colour. A line without data is
// drawn grey with "N/A" for both values.
//
// A font index the GUI drawer lacks counts as height 0 and draws nothing.
// Main thread only.
#pragma once

#include "TVNP_ProducerStatsLine.h"

class TVNP_ProducerDefaultStatsLine : public TVNP_ProducerStatsLine
{
public:
	// The colour of a line without data and its values' text.
	static constexpr u32 NO_DATA_COLOR = 0xFF888888u;
	static constexpr const char16_t* NO_DATA_TEXT = u"N/A";

	void Draw(const f32 aRect[4]) override;
	f32 GetHeight() const override;
	void TakeFonts() override;

	s32 myLabelFont = -1; // GUI drawer font index; it sets the line's height
	s32 myValueFont = -1;
	u32 myTextColor = 0xFFFFFFFFu;
	u32 myHighlightColor = 0xFFFF6400u;
	u32 myBackgroundColor = 0x20707070u;
	f32 myPadding = 0.0f; // inset of the texts, a fraction of the screen height
	f32 myExtraHeight = 0.0f; // the gap below the background, likewise

protected:
	// The overlay's text font for both columns, the paddings of the GUI
	// drawer's screen height (6 and 8 pixels).
	TVNP_ProducerDefaultStatsLine();
	// The pixel heights of the padding and the gap.
	TVNP_ProducerDefaultStatsLine(f32 aPaddingPixels, f32 anExtraPixels);
};
