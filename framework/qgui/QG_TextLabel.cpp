/*
 * Lays out and prints a label made of separately coloured lines, each of which may wrap into
 * several rows. The setters only store text and colour; GetTextHeight and Draw call Wrap on each
 * line that has text, which redoes the layout only when its key has changed. No setter therefore
 * has to mark a layout as stale.
 */
#include "QG_TextLabel.h"

#include "QC_Ascii.h"
#include "QG_Font.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

#include <cstring>

namespace
{
	QG_GuiDrawer* locDrawer()
	{
		return QG_GuiDrawer::GetInstance();
	}

	// key = (key xor b) x 214013 + 2531011 over each byte, taken signed.
	s32 locHashBytes(s32 aKey, const void* aBytes, size_t aCount)
	{
		// Unsigned arithmetic lets the products wrap around, where signed overflow would be
		// undefined. A byte of 0xFF widens to 0xFFFFFFFF and so flips all 32 bits of the key.
		u32 key = u32(aKey);
		const s8* bytes = static_cast<const s8*>(aBytes);
		for (size_t i = 0; i < aCount; ++i)
			key = (key ^ u32(s32(bytes[i]))) * 214013u + 2531011u;
		return s32(key);
	}
}

void QG_TextLine::Wrap(s32 aFont, f32 aWidth)
{
	if (myText.IsEmpty())
	{
		myWrappedLines.clear();
		myLayoutKey = 0;
		return;
	}
	// Each hash starts from the one before, so a change of text, font index or width gives a new
	// key in all but rare collisions. The length is in characters, so it is scaled to bytes: "OK"
	// hashes 4 bytes.
	s32 key = locHashBytes(0, myText.GetText(), size_t(myText.GetLength()) * sizeof(char16_t));
	key = locHashBytes(key, &aFont, sizeof(aFont));
	key = locHashBytes(key, &aWidth, sizeof(aWidth));
	if (key == myLayoutKey)
		return;
	myWrappedLines.clear();
	QG_GuiDrawer* drawer = locDrawer();
	QG_Font* font = drawer ? drawer->GetFont(aFont) : nullptr;
	if (font)
		(void)font->WrapText(myText.GetText(), aWidth, myWrappedLines, 0);
	myLayoutKey = key;
}

bool QG_TextLabel::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	// An empty text in the definition leaves the present lines alone.
	if (!aDefinition.myText.IsEmpty())
		SetText(aDefinition.myText.GetText());
	const char* hAlign = aDefinition.myHAlign.GetText();
	// Case is ignored, and an unknown or empty word falls back to left, as it does to top below.
	myHAlign = QC_CompareNoCase(hAlign, "CENTER") == 0 ? ALIGN_CENTER
		: QC_CompareNoCase(hAlign, "RIGHT") == 0       ? ALIGN_RIGHT
													   : ALIGN_LEFT;
	const char* vAlign = aDefinition.myVAlign.GetText();
	myVAlign = QC_CompareNoCase(vAlign, "CENTER") == 0 ? ALIGN_MIDDLE
		: QC_CompareNoCase(vAlign, "BOTTOM") == 0      ? ALIGN_BOTTOM
													   : ALIGN_TOP;
	myFont = FontNameToIndex(aDefinition.myFont.GetText());
	return true;
}

void QG_TextLabel::SetNumLines(s32 aCount)
{
	// Clearing first drops the old texts as well, so lines are filled with SetLine after this
	// call, not before.
	myLines.clear();
	myLines.resize(size_t(aCount > 0 ? aCount : 0));
}

void QG_TextLabel::SetText(const char16_t* aText)
{
	// The colour is read before SetTextAndColor clears the lines, so a new text keeps the first
	// line's colour.
	const u32 color = myLines.empty() ? 0 : myLines[0].myColor;
	SetTextAndColor(aText, color);
}

void QG_TextLabel::SetTextAndColor(const char16_t* aText, u32 aColor)
{
	myLines.clear();
	myLines.resize(1);
	myLines[0].myText = aText ? aText : u"";
	myLines[0].myColor = aColor;
}

void QG_TextLabel::SetLine(s32 anIndex, const char16_t* aText, u32 aColor)
{
	if (anIndex < 0 || size_t(anIndex) >= myLines.size())
		return;
	myLines[size_t(anIndex)].myText = aText ? aText : u"";
	myLines[size_t(anIndex)].myColor = aColor;
}

const char16_t* QG_TextLabel::GetText() const
{
	return myLines.empty() ? u"" : myLines[0].myText.GetText();
}

s32 QG_TextLabel::GetTextHeight(f32* aHeightOut)
{
	s32 count = 0;
	// Empty lines add no rows. Two lines wrapping into 2 rows and 1 row give 3, and a line height
	// of 0.02 makes that 0.06.
	for (QG_TextLine& line : myLines)
		if (!line.myText.IsEmpty())
		{
			line.Wrap(myFont, GetWidth());
			count += s32(line.myWrappedLines.size());
		}
	if (aHeightOut)
	{
		QG_GuiDrawer* drawer = locDrawer();
		*aHeightOut = f32(count) * (drawer ? drawer->GetFontLineHeight(myFont) : 0.0f);
	}
	return count;
}

bool QG_TextLabel::Reload(const QG_WidgetDefinition& aDefinition)
{
	const bool resultFlag = QG_Widget::Reload(aDefinition);
	// The key covers just text, font index and width, so the layouts are dropped by hand to make
	// the next Wrap run afresh.
	for (QG_TextLine& line : myLines)
	{
		line.myWrappedLines.clear();
		line.myLayoutKey = 0;
	}
	return resultFlag;
}

void QG_TextLabel::SetTextColor(u32 aColor)
{
	for (QG_TextLine& line : myLines)
		line.myColor = aColor;
}

u32 QG_TextLabel::GetTextColor() const
{
	return myLines.empty() ? 0 : myLines[0].myColor;
}

void QG_TextLabel::Draw()
{
	QG_GuiDrawer* drawer = locDrawer();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	const f32 lineHeight = drawer->GetFontLineHeight(myFont);
	const f32 clip[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	const f32 labelLines = f32(myLines.size());
	// Counts rows across all lines, so a line that wraps pushes the later ones down.
	s32 n = 0;
	for (QG_TextLine& line : myLines)
	{
		if (line.myText.IsEmpty())
			continue;
		line.Wrap(myFont, GetWidth());
		for (size_t k = 0; k < line.myWrappedLines.size(); ++k)
		{
			const QC_Str<char16_t>& text = line.myWrappedLines[k];
			// A blank row inside a wrapped text prints nothing but still takes up its height.
			if (text.IsEmpty() && k > 0)
			{
				++n;
				continue;
			}
			const f32 width = drawer->GetTextWidth(myFont, text.GetText(), -1);
			f32 x = myX;
			if (myHAlign == ALIGN_RIGHT)
				x = myX + GetWidth() - width;
			else if (myHAlign == ALIGN_CENTER)
				x = myX + GetWidth() / 2.0f - width / 2.0f;
			f32 y = myY + f32(n) * lineHeight;
			// With a height of 0.10 and two unwrapped lines of 0.02, the first row starts 0.06
			// below the top for bottom alignment and 0.03 for middle.
			if (myVAlign == ALIGN_BOTTOM)
				y = myY + GetHeight() - labelLines * lineHeight + f32(n) * lineHeight;
			else if (myVAlign == ALIGN_MIDDLE)
				y = myY + (GetHeight() - labelLines * lineHeight) / 2.0f + f32(n) * lineHeight;
			u32 color = line.myColor;
			// Disabled text keeps its colour but has its alpha replaced: 0xFF102030 becomes
			// 0xA0102030.
			if (GetState() == STATE_DISABLED)
				color = (color & 0x00FFFFFFu) | 0xA0000000u;
			const f32 rect[4] = {x, y, x + width, y + lineHeight};
			drawer->PrintText(myFont, rect, text.GetText(), clip, color, myAlpha, true, false);
			++n;
		}
	}
}
