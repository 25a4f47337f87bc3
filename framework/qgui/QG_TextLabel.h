// QG_TextLabel ("PLP_TextLabel"): lines of coloured text inside the
// widget's rectangle, word-wrapped to its width and aligned left, centre or
// right and top, centre or bottom. It draws only text.
#pragma once

#include "QG_Widget.h"

#include "QC_Str.h"

#include <vector>

struct QG_WidgetDefinition;

// One line of GUI text with its colour and its wrap for the last font and
// width.
struct QG_TextLine
{
	// Wraps the text for the font and width unless the same text, font and
	// width were wrapped last.
	void Wrap(s32 aFont, f32 aWidth);

	QC_Str<char16_t> myText; // may hold colour markup
	u32 myColor = 0;
	std::vector<QC_Str<char16_t>> myWrappedLines;
	s32 myLayoutKey = 0; // 0 forces a new wrap
};

class QG_TextLabel : public QG_Widget
{
public:
	enum : s32
	{
		ALIGN_LEFT = 1,
		ALIGN_CENTER = 2,
		ALIGN_RIGHT = 3,
		ALIGN_TOP = 0,
		ALIGN_MIDDLE = 1,
		ALIGN_BOTTOM = 2,
	};

	QG_TextLabel(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}

	bool Init(const QG_WidgetDefinition& aDefinition);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	void SetNumLines(s32 aCount);
	void SetText(const char16_t* aText);
	void SetTextAndColor(const char16_t* aText, u32 aColor);
	void SetLine(s32 anIndex, const char16_t* aText, u32 aColor);
	const char16_t* GetText() const;
	// Wrapped lines of every non-empty line; aHeightOut: that many font lines.
	s32 GetTextHeight(f32* aHeightOut);

	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	void SetTextColor(u32 aColor) override;
	u32 GetTextColor() const override;
	void Draw() override;

	s32 myFont = -1;
	std::vector<QG_TextLine> myLines;
	s32 myHAlign = ALIGN_LEFT;
	s32 myVAlign = ALIGN_TOP;
};
