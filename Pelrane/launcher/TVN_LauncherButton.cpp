/*
 * Draws one launcher control and moves it between normal, hover, greyed and hidden. A factory
 * fills the record and takes the background under the control once. The show, grey and pointer
 * calls then only change the state, counting a repaint when it really changed. Nothing reaches the
 * canvas until Paint, which picks the picture and text colour from the state. Snapshots, cropped
 * pictures and the final drawing all go through one clipped 24-bit copy.
 */
#include "TVN_LauncherButton.h"

#include "TVN_LauncherText.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <algorithm>
#include <cstring>

namespace
{
	void locDeleteImage(QC_Image* anImage) { QC_Image::Delete(anImage); }

	// The deleter travels with the shared pointer, so whichever control or set drops a picture
	// last frees it through QC_Image::Delete.
	TVN_LauncherPicture locAdopt(QC_Image* anImage) { return TVN_LauncherPicture(anImage, &locDeleteImage); }

	// Copies the part of aSource (24 bits) that lies inside aTarget (24
	// bits) with aSource's top-left corner at (aX, aY) of aTarget.
	void locBlit(QC_Image& aTarget, const QC_Image& aSource, s32 aX, s32 aY)
	{
		// Clips in aTarget's coordinates. A source 738 wide placed at aX = -100 on a target 50
		// wide gives left 0 and right min(50, 638) = 50, so source columns 100 to 149 are copied.
		const s32 left = std::max(0, aX);
		const s32 top = std::max(0, aY);
		const s32 right = std::min(aTarget.myWidth, aX + aSource.myWidth);
		const s32 bottom = std::min(aTarget.myHeight, aY + aSource.myHeight);
		if (left >= right || top >= bottom)
			return;
		for (s32 y = top; y < bottom; ++y)
		{
			// Rows are taken as packed, width * 3 bytes with no padding; both pictures must have
			// 24 bits or the offsets are wrong.
			const u8* from = aSource.myData + (size_t(y - aY) * size_t(aSource.myWidth) + size_t(left - aX)) * 3;
			u8* to = aTarget.myData + (size_t(y) * size_t(aTarget.myWidth) + size_t(left)) * 3;
			std::memcpy(to, from, size_t(right - left) * 3);
		}
	}
}

std::unique_ptr<TVN_LauncherButton> TVN_LauncherButton::CreateTextButton(bool anActiveFlag, s32 anId,
	const TVN_LauncherRect& aRect, const std::u16string& aText, s32 aFont, const TVN_LauncherPicture& aNormal,
	const TVN_LauncherPicture& aHover, const TVN_LauncherPicture& aGreyed, const QC_Image* aBackground)
{
	std::unique_ptr<TVN_LauncherButton> button = std::make_unique<TVN_LauncherButton>();
	button->myId = anId;
	button->myOwnsPicturesFlag = false;
	button->myNormal = aNormal;
	button->myHover = aHover;
	button->myGreyed = aGreyed;
	// An inactive control starts hidden, not greyed.
	button->myState = anActiveFlag ? STATE_NORMAL : STATE_HIDDEN;
	button->myRect = aRect;
	button->myText = aText;
	button->myFont = aFont;
	button->myBackground = TakeSnapshot(aBackground, aRect);
	button->myCursor = CURSOR_ARROW;
	return button;
}

std::unique_ptr<TVN_LauncherButton> TVN_LauncherButton::CreateImageButton(bool anActiveFlag, s32 anId,
	const TVN_LauncherRect& aRect, s32 aFont, const char* aNormalFile, const char* aHoverFile,
	const QC_Image* aBackground, CursorKind aCursor)
{
	std::unique_ptr<TVN_LauncherButton> button = std::make_unique<TVN_LauncherButton>();
	button->myId = anId;
	button->myOwnsPicturesFlag = true;
	button->myState = anActiveFlag ? STATE_NORMAL : STATE_HIDDEN;
	button->myFont = aFont;
	button->myNormal = LoadBitmap(aNormalFile);
	button->myHover = LoadBitmap(aHoverFile);
	button->myRect = aRect;
	button->myBackground = TakeSnapshot(aBackground, aRect);
	button->SetCursorKind(aCursor);
	return button;
}

TVN_LauncherPicture TVN_LauncherButton::LoadBitmap(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
		return nullptr;
	QC_Image* image = QC_ImageFactory::LoadImage(aFileName, 24, -1, -1);
	if (!image || image->myWidth <= 0 || image->myHeight <= 0)
	{
		QC_Image::Delete(image);
		return nullptr;
	}
	// Adding one and clearing the lowest bit rounds up to even: 75 becomes 76, 76 stays 76.
	// Scaling runs only when a side changed.
	const s32 width = (image->myWidth + 1) & ~1;
	const s32 height = (image->myHeight + 1) & ~1;
	if ((width != image->myWidth || height != image->myHeight) && !image->Scale(width, height, false, false))
	{
		QC_Image::Delete(image);
		return nullptr;
	}
	return locAdopt(image);
}

TVN_LauncherPicture TVN_LauncherButton::TakeSnapshot(const QC_Image* aBackground, const TVN_LauncherRect& aRect)
{
	if (aRect.myWidth <= 0 || aRect.myHeight <= 0)
		return nullptr;
	QC_Image* snapshot = QC_Image::Create(24, aRect.myWidth, aRect.myHeight);
	if (!snapshot)
		return nullptr;
	// The copy below touches only the overlap with the background, so the rest must be cleared
	// beforehand.
	std::memset(snapshot->myData, 0, size_t(snapshot->mySize));
	// The negated corner brings the rectangle's origin to (0, 0) of the snapshot: for a control at
	// (100, 40) the background is placed at (-100, -40). A background of another depth is ignored,
	// since the copy assumes three bytes per pixel.
	if (aBackground && aBackground->myBitsPerPixel == 24)
		locBlit(*snapshot, *aBackground, -aRect.myX, -aRect.myY);
	return locAdopt(snapshot);
}

void TVN_LauncherButton::SetImages(const char* aNormalFile, const char* aHoverFile)
{
	myNormal = LoadBitmap(aNormalFile);
	// With equal names both states share one loaded picture instead of reading the file twice.
	const bool otherHoverFlag
		= aHoverFile && aHoverFile[0] && (!aNormalFile || std::strcmp(aNormalFile, aHoverFile) != 0);
	myHover = otherHoverFlag ? LoadBitmap(aHoverFile) : myNormal;
	myGreyed = nullptr;
}

void TVN_LauncherButton::SetShown(bool aShownFlag)
{
	// Showing acts on a hidden control only, so a greyed one stays greyed. Hiding forgets the
	// earlier state: a greyed control that is hidden and shown again comes back normal.
	const State previous = myState;
	if (aShownFlag && myState == STATE_HIDDEN)
		myState = STATE_NORMAL;
	else if (!aShownFlag && myState != STATE_HIDDEN)
		myState = STATE_HIDDEN;
	if (myState != previous)
		++myRepaintCount;
}

void TVN_LauncherButton::SetGreyed(bool aGreyedFlag)
{
	// Greying leaves a hidden control hidden, but clearing the grey also turns a hidden control
	// normal, so a caller that wants it to stay hidden must not make that call.
	const State previous = myState;
	if (aGreyedFlag && (myState == STATE_NORMAL || myState == STATE_HOVER))
		myState = STATE_GREYED;
	else if (!aGreyedFlag && (myState == STATE_GREYED || myState == STATE_HIDDEN))
		myState = STATE_NORMAL;
	if (myState != previous)
		++myRepaintCount;
}

TVN_LauncherButton::CursorKind TVN_LauncherButton::OnMouseMove()
{
	if (!IsActive())
		return CURSOR_NONE;
	// Further moves over a control already in hover ask for no new repaint.
	if (myState == STATE_NORMAL)
	{
		myState = STATE_HOVER;
		++myRepaintCount;
	}
	return myCursor;
}

void TVN_LauncherButton::OnMouseLeave()
{
	if (myState != STATE_HOVER)
		return;
	myState = STATE_NORMAL;
	++myRepaintCount;
}

void TVN_LauncherButton::Paint(QC_Image& aCanvas, TVN_LauncherText* aText) const
{
	// Comes before the hidden check because the snapshot also wipes what an earlier state left on
	// the canvas.
	if (myBackground)
		locBlit(aCanvas, *myBackground, myRect.myX, myRect.myY);
	if (myState == STATE_HIDDEN)
		return;

	static const u8 ourNormalText[3] = {200, 200, 200};
	static const u8 ourHoverText[3] = {255, 255, 255};
	static const u8 ourGreyedText[3] = {111, 111, 111};
	const QC_Image* picture = nullptr;
	const u8* colour = ourNormalText;
	switch (myState)
	{
	case STATE_NORMAL:
		picture = myNormal.get();
		break;
	case STATE_HOVER:
		picture = myHover.get();
		colour = ourHoverText;
		break;
	// Only the greyed state gets here, as hidden has returned above. Without a greyed picture just
	// the grey text is drawn over the background.
	default:
		picture = myGreyed.get();
		colour = ourGreyedText;
		break;
	}
	// The picture is cut to the control: what it does not cover keeps the
	// background.
	if (picture)
	{
		// TakeSnapshot serves as the cropper here: a 120 x 30 picture on a 100 x 30 control yields
		// its left 100 columns. locBlit alone clips at the canvas edge, so the picture would spill
		// over its neighbours.
		TVN_LauncherPicture part = TakeSnapshot(picture, {0, 0, std::min(picture->myWidth, myRect.myWidth),
															   std::min(picture->myHeight, myRect.myHeight)});
		if (part)
			locBlit(aCanvas, *part, myRect.myX, myRect.myY);
	}
	if (aText && !myText.empty())
		aText->DrawCentred(aCanvas, myFont, myText.substr(0, MAX_PAINTED_TEXT), myRect, colour);
}
