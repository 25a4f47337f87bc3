// TVN_LauncherButton: one control that the launcher dialog draws itself, a
// button of the dialog's GUI with its state pictures.
//
// Text buttons share the launcher's small or big picture set (owned by the
// launcher); image buttons load their own pictures from image files. Every
// control keeps a snapshot of the launcher's background under its rectangle:
// it is painted first, so wherever the state's picture does not reach (or a
// hidden control) the background shows through and the control looks
// transparent.
//
// States: normal and hover are active (the dialog acts only on their
// commands); greyed draws the greyed picture with grey text; hidden draws
// only the background and hands left-button presses to the dialog.
//
// Threads: the dialog's thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>

class QC_Image;
class TVN_LauncherText;

// A picture a control draws: 24 bits per pixel (R, G, B), shared between the
// controls of a set and freed with its last user.
using TVN_LauncherPicture = std::shared_ptr<QC_Image>;

// A rectangle of the dialog's client area, in pixels.
struct TVN_LauncherRect
{
	s32 myX = 0;
	s32 myY = 0;
	s32 myWidth = 0;
	s32 myHeight = 0;

	bool Contains(s32 aX, s32 aY) const { return aX >= myX && aY >= myY && aX < myX + myWidth && aY < myY + myHeight; }
};

struct TVN_LauncherButton
{
	enum State : s32
	{
		STATE_NORMAL = 0,
		STATE_HOVER = 1,
		STATE_GREYED = 2,
		STATE_HIDDEN = 3,
	};

	enum CursorKind : s32
	{
		CURSOR_ARROW = 0,
		CURSOR_HAND = 1,
		CURSOR_NONE = 2,
	};

	// The longest text painted; the rest is cut.
	static constexpr u32 MAX_PAINTED_TEXT = 31;

	// The control's widget; 0 none.
	u32 myWidget = 0;
	// The dialog's control id.
	s32 myId = 0;
	State myState = STATE_NORMAL;
	TVN_LauncherRect myRect;
	// Image buttons own their pictures, text buttons share the launcher's.
	bool myOwnsPicturesFlag = false;
	TVN_LauncherPicture myNormal;
	TVN_LauncherPicture myHover;
	TVN_LauncherPicture myGreyed;
	// The launcher's background under myRect, 24 bits.
	TVN_LauncherPicture myBackground;
	CursorKind myCursor = CURSOR_NONE;
	std::u16string myText;
	// The font's index in the launcher's fonts (TVN_LauncherText).
	s32 myFont = 0;
	// Repaints asked for since the owner last painted (tests count them).
	s32 myRepaintCount = 0;

	// A text button over the control id, with the shared set's pictures (a
	// null greyed picture for the big set).
	[[nodiscard]] static std::unique_ptr<TVN_LauncherButton> CreateTextButton(bool anActiveFlag, s32 anId,
		const TVN_LauncherRect& aRect, const std::u16string& aText, s32 aFont, const TVN_LauncherPicture& aNormal,
		const TVN_LauncherPicture& aHover, const TVN_LauncherPicture& aGreyed, const QC_Image* aBackground);
	// An image button loading its pictures from the files (null or empty:
	// none).
	[[nodiscard]] static std::unique_ptr<TVN_LauncherButton> CreateImageButton(bool anActiveFlag, s32 anId,
		const TVN_LauncherRect& aRect, s32 aFont, const char* aNormalFile, const char* aHoverFile,
		const QC_Image* aBackground, CursorKind aCursor);

	// A picture file loaded at 24 bits, its sides rounded up to even numbers;
	// null for no name or a file that does not load.
	static TVN_LauncherPicture LoadBitmap(const char* aFileName);

	// The normal picture from its file; the hover picture from its own file
	// when it has another name (exact comparison), else the normal one; no
	// greyed picture.
	void SetImages(const char* aNormalFile, const char* aHoverFile);
	void SetShown(bool aShownFlag);
	void SetGreyed(bool aGreyedFlag);
	void SetCursorKind(CursorKind aKind) { myCursor = aKind; }
	void SetText(const std::u16string& aText) { myText = aText; }
	// Normal and hover are the states in which the dialog acts on the
	// control's commands.
	bool IsActive() const { return myState == STATE_NORMAL || myState == STATE_HOVER; }

	// Mouse entry over an active control: normal becomes hover. Answers the
	// cursor to show (CURSOR_NONE for an inactive control).
	CursorKind OnMouseMove();
	// The pointer left the control: back to normal (hover only; greyed and
	// hidden stay as they are).
	void OnMouseLeave();

	// Paints the control into the dialog's canvas (24 bits): the background
	// snapshot, then the state's picture over the part it covers, then the
	// text (up to MAX_PAINTED_TEXT characters) centred in the state's colour.
	void Paint(QC_Image& aCanvas, TVN_LauncherText* aText) const;

	// The background snapshot of aRect: the part of the background picture
	// under it (what lies outside the picture stays black).
	static TVN_LauncherPicture TakeSnapshot(const QC_Image* aBackground, const TVN_LauncherRect& aRect);
};
