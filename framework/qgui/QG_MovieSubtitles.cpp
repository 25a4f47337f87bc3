// A GUI movie's subtitles on screen: the subtitle due at the movie's current
// frame, queued as texts with the movie's video command.
#include "QG_BinkMovie.h"

#include "QG_Font.h"
#include "QG_GuiDrawer.h"

void QG_BinkMovie::QueueTexts(QG_GuiDrawer& aDrawer, const f32 aRect[4], bool aKeepAspectFlag)
{
	if (myCurrentSubtitle >= mySubtitles.size())
		return;
	// The rectangle the flush will draw the movie in.
	Place(aRect, aKeepAspectFlag);
	const char16_t* text = GetCurrentSubtitle();
	QG_Font* font = aDrawer.GetFont(mySubtitleFont);
	if (!text || !font)
		return;
	std::vector<QC_Str<char16_t>> lines;
	if (!font->WrapText(text, 0.9f, lines, 0))
		return;
	const f32 lineHeight = font->GetLineHeight();
	f32 top = myRect[3] - f32(lines.size()) * lineHeight - 0.01f;
	const f32 clip[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	for (const QC_Str<char16_t>& line : lines)
	{
		const f32 width = font->GetTextWidth(line.GetText(), -1, true);
		const f32 rect[4] = {myRect[0] + ((myRect[2] - myRect[0]) - width) * 0.5f, top, myRect[2], myRect[3]};
		aDrawer.PrintText(mySubtitleFont, rect, line.GetText(), clip, 0xFFFFFFFF, -1.0f, true, false);
		top += lineHeight;
	}
}
