// TVN_LauncherText: the launcher's three fonts (news, button, large) and the
// drawing of their text into the dialog's 24-bit canvas, through FreeType.
//
// The faces are the fallback faces of the GUI (DejaVu Sans and DejaVu Sans
// Bold from ourFaceFolder); the sizes are the dialog's font heights in
// pixels. Without a face the text is not drawn (Create answers null, logged).
//
// Threads: the dialog's thread.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>

class QC_Image;
struct TVN_LauncherRect;

class TVN_LauncherText
{
public:
	enum Font : s32
	{
		FONT_NEWS = 0, // height 13, weight 400
		FONT_BUTTON = 1, // height 12, weight 700
		FONT_LARGE = 2, // height 14, weight 700
		FONT_COUNT = 3,
	};

	// The folder of the faces; tests and packagers may point it elsewhere.
	static const char* ourFaceFolder;

	[[nodiscard]] static std::unique_ptr<TVN_LauncherText> Create();
	~TVN_LauncherText();
	TVN_LauncherText(const TVN_LauncherText&) = delete;
	TVN_LauncherText& operator=(const TVN_LauncherText&) = delete;

	// The advance of aText in pixels.
	s32 Measure(s32 aFont, const std::u16string& aText);
	s32 GetLineHeight(s32 aFont) const;
	// One line from (aX, aTop), cut to aClip; aColour R, G, B.
	void DrawLine(QC_Image& aCanvas, s32 aFont, const std::u16string& aText, s32 aX, s32 aTop,
		const TVN_LauncherRect& aClip, const u8* aColour);
	// One line centred in aRect both ways.
	void DrawCentred(QC_Image& aCanvas, s32 aFont, const std::u16string& aText, const TVN_LauncherRect& aRect,
		const u8* aColour);
	// Lines broken at CR LF (or LF) and wrapped at blanks to aRect's width,
	// from its top, cut to it.
	void DrawParagraphs(QC_Image& aCanvas, s32 aFont, const std::u16string& aText, const TVN_LauncherRect& aRect,
		const u8* aColour);

private:
	struct Internals;
	TVN_LauncherText();
	Internals* myInternals;
};
