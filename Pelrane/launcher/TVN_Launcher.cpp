/*
 * Runs the dialog shown before the game and reports whether to start it or close. Run decides if a
 * dialog is shown at all and hands a launcher to the window hook, which is expected to call
 * InitDialog, feed in mouse, key and timer events and paint the canvas. TimerProc carries the
 * fetcher's results into the dialog: the host state shows the link buttons and switches the news
 * text. Each way of ending passes through PrivEnd, which frees the resources before the result is
 * set, so events that come later find no buttons.
 */
#include "TVN_Launcher.h"

#include "TVN_LauncherFetcher.h"
#include "TVN_LauncherText.h"

#include "Ice.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "QN_NetRequester.h"
#include "QSYS_System.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Without ourShowDialog Run goes straight to the game; ourStartCommand, when set, replaces the
// system call in OpenLink.
TVN_Launcher::ShowDialogHook TVN_Launcher::ourShowDialog;
TVN_Launcher::StartCommandHook TVN_Launcher::ourStartCommand;

namespace
{
	const char* const ourDataNode = "TvnData.myLauncherData.";
	// The colour of the news box and its header (and of the canvas where the
	// background picture does not reach).
	const u8 ourPanelColour[3] = {25, 25, 25};
	const u8 ourWhite[3] = {255, 255, 255};

	void locDeleteImage(QC_Image* anImage) { QC_Image::Delete(anImage); }

	// "a\nb" becomes "a\r\nb"; a null text gives an empty string.
	std::u16string locWithCarriageReturns(const char16_t* aText)
	{
		std::u16string text;
		for (; aText && *aText; ++aText)
		{
			if (*aText == u'\n')
				text.push_back(u'\r');
			text.push_back(*aText);
		}
		return text;
	}

	// Clipped to the canvas: a rectangle at x -5 with width 20 fills columns 0 to 14. The canvas
	// must have 3 bytes a pixel, as the offsets count on it.
	void locFill(QC_Image& aCanvas, const TVN_LauncherRect& aRect, const u8* aColour)
	{
		for (s32 y = std::max(0, aRect.myY); y < std::min(aCanvas.myHeight, aRect.myY + aRect.myHeight); ++y)
			for (s32 x = std::max(0, aRect.myX); x < std::min(aCanvas.myWidth, aRect.myX + aRect.myWidth); ++x)
				std::memcpy(aCanvas.myData + (size_t(y) * size_t(aCanvas.myWidth) + size_t(x)) * 3, aColour, 3);
	}

	// Whether a link format takes (language code, present flag) and nothing
	// else: its conversions, in order, are one string conversion and at most
	// one integer conversion, with flags, a width and a precision given as
	// digits only (no '*', no position, no size).
	bool locIsSafeLinkFormat(const char* aFormat)
	{
		s32 conversions = 0;
		for (const char* at = aFormat; *at; ++at)
		{
			if (*at != '%')
				continue;
			// A doubled percent sign takes no argument and is not counted.
			++at;
			if (*at == '%')
				continue;
			while (*at && std::strchr("-+ #0", *at))
				++at;
			while (std::isdigit(u8(*at)))
				++at;
			if (*at == '.')
			{
				++at;
				while (std::isdigit(u8(*at)))
					++at;
			}
			const char conversion = *at;
			// This has to come before the strchr test below, since strchr also finds the closing
			// zero of its own string.
			if (conversion == '\0')
				return false;
			// "%s" and "%s/%d" pass, "%d" alone does not; "%ls" fails as its 'l' is taken for the
			// conversion. A text without conversions passes too.
			if (conversions == 0 && conversion != 's')
				return false;
			if (conversions == 1 && !std::strchr("diuxXoc", conversion))
				return false;
			if (++conversions > 2)
				return false;
		}
		return true;
	}
}

TVN_LauncherRect TVN_Launcher::DialogUnitsToPixels(s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	// Multiplied before dividing, rounding down: (371, 279, 113, 47) becomes (556, 453, 169, 76).
	return {aX * 3 / 2, aY * 13 / 8, aWidth * 3 / 2, aHeight * 13 / 8};
}

s32 TVN_Launcher::Run()
{
	if (QC_CommandLine::IsPresent("benchmark") || QC_CommandLine::IsPresent("benchmarksaveandexit")
		|| QC_CommandLine::IsPresent("benchmarkautoexit"))
		return RESULT_START_GAME;
	const char* display = std::getenv("DISPLAY");
	const char* wayland = std::getenv("WAYLAND_DISPLAY");
	// A display variable that is set but empty counts as missing; either of the two is enough.
	if (QC_CommandLine::IsPresent("headless") || ((!display || !display[0]) && (!wayland || !wayland[0])))
	{
		QC_LOG("Launcher skipped: no display");
		return RESULT_START_GAME;
	}
	if (!ourShowDialog)
	{
		QC_LOG("Launcher skipped: no window layer");
		return RESULT_START_GAME;
	}
	TVN_Launcher launcher;
	return ourShowDialog(launcher);
}

TVN_Launcher::TVN_Launcher() : myBackground(nullptr, &locDeleteImage)
{
	myButtons.reserve(10);
	myDirectory = Ice::Create("directory.ice");
	myText = TVN_LauncherText::Create();

	char code[16] = {};
	if (QC_CommandLine::GetStringValue("langcode", code, sizeof(code)))
	{
		// At most two letters, in upper case: "eng" gives "EN". The directory's code in the other
		// branch is taken at full length and without changing case.
		for (s32 i = 0; i < 2 && code[i]; ++i)
			myLanguageCode.push_back(char(std::toupper(u8(code[i]))));
	}
	else if (const char16_t* text
			 = Ice::GetMemberValueLocString(myDirectory, "TvnData.myVornholdInfo.myLanguageCode", Ice::FAIL_LOG))
	{
		for (; *text; ++text)
			myLanguageCode.push_back(char(u8(*text)));
	}

	myRequester = QN_NetRequester::Create();
	// The flag records that the factory was made here, so ReleaseResources leaves one that already
	// existed alone.
	if (!QC_ImageFactory::GetInstance())
		myCreatedImageFactoryFlag = QC_ImageFactory::Create();
}

TVN_Launcher::~TVN_Launcher()
{
	ReleaseResources();
}

const Ice* TVN_Launcher::GetDirectory() const
{
	return myDirectory;
}

// The member name is appended to the launcher's node: "myForumLink" is read from
// "TvnData.myLauncherData.myForumLink".
const char* TVN_Launcher::PrivGetRaw(const char* aMemberName) const
{
	if (!myDirectory)
		return nullptr;
	return Ice::GetMemberValue(myDirectory, (std::string(ourDataNode) + aMemberName).c_str(), Ice::FAIL_LOG);
}

std::u16string TVN_Launcher::PrivGetText(const char* aMemberName) const
{
	const char16_t* text = myDirectory ? Ice::GetMemberValueLocString(myDirectory,
											 (std::string(ourDataNode) + aMemberName).c_str(), Ice::FAIL_LOG)
									   : nullptr;
	return text ? std::u16string(text) : std::u16string();
}

// The pictures are loaded before the controls because the buttons are created with them. The
// fetcher starts last, when the dialog it reports to is complete.
void TVN_Launcher::InitDialog()
{
	PrivLoadBackground();
	PrivLoadSet("myButtonSmall_", 3, mySmall);
	PrivLoadSet("myButtonBig_", 2, myBig);
	myHeaderText = PrivGetText("myNewsHeader");
	const char16_t* offline = myDirectory ? Ice::GetMemberValueLocString(myDirectory,
												(std::string(ourDataNode) + "myNewsOffline").c_str(), Ice::FAIL_LOG)
										  : nullptr;
	myNewsBoxText = offline ? locWithCarriageReturns(offline) : myStoredNews;
	PrivCreateControls();

	myFetcher = std::make_unique<VornholdFetcher>(this);
	myFetcher->Start();
	myTimerFlag = true;
}

void TVN_Launcher::PrivLoadBackground()
{
	// The presence of this data file selects the picture, as it selects the number given to the
	// links in FormatLink.
	const char* member = QF_File::GetFileInfo("ironfall.dat") ? "myBackgroundSA" : "myBackground";
	const char* fileName = PrivGetRaw(member);
	myBackground.reset(fileName ? QC_ImageFactory::LoadImage(fileName, 32, -1, -1) : nullptr);
	// Dropped before the load is checked, so a failed load does not leave the copy of an earlier
	// picture.
	myBackground24.reset();
	if (!myBackground)
	{
		QC_ERROR("Launcher: the background picture %s did not load", fileName ? fileName : "(none)");
		return;
	}
	// Painting works in 24 bits, so a converted copy is kept beside the 32-bit picture. If the
	// copy fails, Paint shows the plain panel colour.
	QC_Image* copy = QC_Image::Clone(myBackground.get());
	if (copy && copy->ConvertTo(24))
		myBackground24 = TVN_LauncherPicture(copy, &locDeleteImage);
	else
		QC_Image::Delete(copy);
}

// aCount 2 loads Normal and Focused, 3 adds Disabled. A picture that is missing or does not load
// leaves its slot null without stopping the others.
void TVN_Launcher::PrivLoadSet(const char* aPrefix, s32 aCount, TVN_LauncherPicture* aSet)
{
	static const char* const ourStates[3] = {"Normal", "Focused", "Disabled"};
	// The size stays -1 until the Normal picture is there; if that one fails, the others are also
	// asked for with -1.
	s32 width = -1;
	s32 height = -1;
	for (s32 i = 0; i < aCount; ++i)
	{
		aSet[i].reset();
		const char* fileName = PrivGetRaw((std::string(aPrefix) + ourStates[i]).c_str());
		if (!fileName || !fileName[0])
			continue;
		QC_Image* image = QC_ImageFactory::LoadImage(fileName, 24, width, height);
		if (!image)
			continue;
		// The Normal picture fixes the set's size.
		if (i == 0)
		{
			width = image->myWidth;
			height = image->myHeight;
		}
		aSet[i] = TVN_LauncherPicture(image, &locDeleteImage);
	}
}

void TVN_Launcher::PrivCreateControls()
{
	const QC_Image* background = myBackground24.get();
	// The number is given before the button is stored, since AcceptsCommandFrom finds buttons by
	// it. The lambda hides the method of the same name, hence the this-> in the call.
	const auto AddButton = [this](std::unique_ptr<TVN_LauncherButton> aButton) {
		aButton->myWidget = myNextWidget++;
		this->AddButton(std::move(aButton));
	};
	// The controls created with false as first argument are the ones that UpdateButtons and
	// OnLogoDownloaded show later.
	AddButton(TVN_LauncherButton::CreateTextButton(true, ID_START_GAME, DialogUnitsToPixels(371, 279, 113, 47),
		PrivGetText("myStartGame"), TVN_LauncherText::FONT_LARGE, myBig[0], myBig[1], nullptr, background));
	AddButton(TVN_LauncherButton::CreateTextButton(false, ID_SUPPORT, DialogUnitsToPixels(371, 88, 113, 21),
		PrivGetText("mySupport"), TVN_LauncherText::FONT_BUTTON, mySmall[0], mySmall[1], mySmall[2], background));
	AddButton(TVN_LauncherButton::CreateTextButton(false, ID_VISIT_FORUMS, DialogUnitsToPixels(371, 64, 113, 21),
		PrivGetText("myVisitForums"), TVN_LauncherText::FONT_BUTTON, mySmall[0], mySmall[1], mySmall[2],
		background));
	AddButton(TVN_LauncherButton::CreateImageButton(true, ID_CLOSE, DialogUnitsToPixels(470, 8, 13, 13),
		TVN_LauncherText::FONT_BUTTON, PrivGetRaw("myCloseButton_Normal"), PrivGetRaw("myCloseButton_Focused"),
		background, TVN_LauncherButton::CURSOR_ARROW));
	// The logo has no pictures yet; OnLogoDownloaded supplies them.
	AddButton(TVN_LauncherButton::CreateImageButton(false, ID_LOGO, DialogUnitsToPixels(10, 280, 352, 44),
		TVN_LauncherText::FONT_BUTTON, nullptr, nullptr, background, TVN_LauncherButton::CURSOR_HAND));
}

// Returns whether the timer is to go on. UpdateTasks is the first operand of its test, so the
// tasks advance even while the host state is unknown. The buttons are updated on the last tick
// too, which may be the one that brought the report.
bool TVN_Launcher::TimerProc()
{
	if (!myTimerFlag)
		return false;
	if (myFetcher)
	{
		// The host-name report arrives on the resolver's thread; it takes
		// effect here.
		if (myHostState == HOST_UNKNOWN)
		{
			const HostState reported = myFetcher->GetReportedState();
			if (reported != HOST_UNKNOWN)
				SetHostState(reported);
		}
		// The timer stops once the tasks are done and the report has come.
		if (myFetcher->UpdateTasks() && myHostState != HOST_UNKNOWN)
			myTimerFlag = false;
	}
	else
		myTimerFlag = false;
	UpdateButtons();
	return myTimerFlag;
}

void TVN_Launcher::SetHostState(HostState aState)
{
	myHostState = aState;
	if (aState == HOST_RESOLVED)
		ShowNews();
}

// Null brings back the stored news. An empty text clears the stored news but leaves the box
// showing what it had.
void TVN_Launcher::SetNews(const std::u16string* aText)
{
	const std::u16string text = aText ? *aText : myStoredNews;
	if (!text.empty())
		myNewsBoxText = text;
	myStoredNews = text;
}

// Stored news wins over the downloading message; with neither of them the box becomes empty.
void TVN_Launcher::ShowNews()
{
	if (!myStoredNews.empty())
	{
		myNewsBoxText = myStoredNews;
		return;
	}
	const char16_t* downloading = myDirectory ? Ice::GetMemberValueLocString(myDirectory,
													(std::string(ourDataNode) + "myDownloadingNews").c_str(),
													Ice::FAIL_LOG)
											  : nullptr;
	myNewsBoxText = downloading ? locWithCarriageReturns(downloading) : myStoredNews;
}

void TVN_Launcher::OnLogoDownloaded(const char* aFileName)
{
	TVN_LauncherButton* logo = FindButtonById(ID_LOGO);
	if (!logo)
		return;
	// One file serves as both the normal and the focused picture.
	logo->SetImages(aFileName, aFileName);
	// A download is shown only when it is a picture.
	if (logo->myNormal)
		logo->SetShown(true);
	else
		QC_ERROR("Launcher: the downloaded logo %s is not a picture", aFileName ? aFileName : "");
}

// Until the host name is resolved the two link buttons keep the state they were created with.
void TVN_Launcher::UpdateButtons()
{
	if (myHostState != HOST_RESOLVED)
		return;
	for (s32 id : {ID_VISIT_FORUMS, ID_SUPPORT})
		if (TVN_LauncherButton* button = FindButtonById(id))
			button->SetShown(true);
}

void TVN_Launcher::OnCommand(s32 anId, u32 aWidget)
{
	// Once ended, the buttons and the directory have been released, so no command may go further.
	if (myEndedFlag || !AcceptsCommandFrom(aWidget))
		return;
	switch (anId)
	{
	case ID_START_GAME:
		PrivEnd(RESULT_START_GAME);
		break;
	case ID_VISIT_FORUMS:
		OpenLink("myForumLink");
		break;
	case ID_SUPPORT:
		OpenLink("mySupportLink");
		break;
	case ID_LOGO:
		OpenLink("myBannerLink");
		break;
	case ID_CLOSE:
		PrivEnd(RESULT_CLOSED);
		break;
	default:
		break;
	}
}

void TVN_Launcher::OnClose()
{
	// Keeps the first result: closing the window after Start Game must not turn it into
	// RESULT_CLOSED.
	if (!myEndedFlag)
		PrivEnd(RESULT_CLOSED);
}

void TVN_Launcher::OnKey(bool anEnterFlag)
{
	// Widget 0 belongs to no button, so AcceptsCommandFrom lets the command through.
	if (anEnterFlag)
		OnCommand(ID_START_GAME, 0);
}

// Destroys the buttons, so a caller must not use a button pointer after a command that can end the
// dialog.
void TVN_Launcher::PrivEnd(s32 aResult)
{
	ReleaseResources();
	myResult = aResult;
	myEndedFlag = true;
}

// The first match in creation order wins; hidden controls are found as well, and the callers have
// to check the state.
TVN_LauncherButton* TVN_Launcher::PrivControlAt(s32 aX, s32 aY) const
{
	for (const std::unique_ptr<TVN_LauncherButton>& button : myButtons)
		if (button->myRect.Contains(aX, aY))
			return button.get();
	return nullptr;
}

void TVN_Launcher::PrivStartDrag(s32 aX, s32 aY)
{
	myDraggingFlag = true;
	// Kept in screen coordinates, because window coordinates shift as the window follows the
	// mouse.
	myDragX = myWindowX + aX;
	myDragY = myWindowY + aY;
}

void TVN_Launcher::OnLeftButtonDown(s32 aX, s32 aY)
{
	TVN_LauncherButton* control = PrivControlAt(aX, aY);
	// A hidden control hands its press to the dialog.
	if (!control || control->myState == TVN_LauncherButton::STATE_HIDDEN)
		PrivStartDrag(aX, aY);
	else
		myPressed = control;
}

void TVN_Launcher::OnLeftButtonUp(s32 aX, s32 aY)
{
	myDraggingFlag = false;
	TVN_LauncherButton* pressed = myPressed;
	// Cleared before the command runs, since the command may destroy the button. It counts as a
	// click only if the release is inside the rectangle of the control pressed.
	myPressed = nullptr;
	if (pressed && pressed->myRect.Contains(aX, aY))
		OnCommand(pressed->myId, pressed->myWidget);
}

void TVN_Launcher::OnMouseMove(s32 aX, s32 aY, bool aLeftDownFlag)
{
	if (myDraggingFlag && aLeftDownFlag)
	{
		const s32 screenX = myWindowX + aX;
		const s32 screenY = myWindowY + aY;
		// Window at 100, pressed at 20: the drag point is 120. A move to 25 is 125 on screen, so
		// the window goes to 105 and the drag point to 125; the mouse is then at 20 in the window
		// again and nothing more moves.
		myWindowX += screenX - myDragX;
		myWindowY += screenY - myDragY;
		myDragX = screenX;
		myDragY = screenY;
		return;
	}
	// Ends a drag whose button release never reached the dialog.
	if (!aLeftDownFlag)
		myDraggingFlag = false;
	TVN_LauncherButton* control = PrivControlAt(aX, aY);
	if (control != myHovered && myHovered)
		myHovered->OnMouseLeave();
	myHovered = control;
	myCursor = TVN_LauncherButton::CURSOR_ARROW;
	// An inactive control leaves the arrow cursor and gets no hover call.
	if (control && control->IsActive())
		myCursor = control->OnMouseMove();
}

void TVN_Launcher::SetWindowPosition(s32 aX, s32 aY)
{
	myWindowX = aX;
	myWindowY = aY;
}

QC_Image* TVN_Launcher::CreateCanvas()
{
	return QC_Image::Create(24, DIALOG_WIDTH, DIALOG_HEIGHT);
}

// Paints from back to front: panel colour, background, text boxes, then the buttons in creation
// order. Any canvas that is not 24-bit is left untouched.
void TVN_Launcher::Paint(QC_Image& aCanvas)
{
	if (aCanvas.myBitsPerPixel != 24)
		return;
	locFill(aCanvas, {0, 0, aCanvas.myWidth, aCanvas.myHeight}, ourPanelColour);
	if (myBackground24)
	{
		TVN_LauncherPicture whole = TVN_LauncherButton::TakeSnapshot(myBackground24.get(),
			{0, 0, std::min(aCanvas.myWidth, myBackground24->myWidth), std::min(aCanvas.myHeight, myBackground24->myHeight)});
		// Copied row by row because the canvas and the picture may differ in width.
		for (s32 y = 0; whole && y < whole->myHeight; ++y)
			std::memcpy(aCanvas.myData + size_t(y) * size_t(aCanvas.myWidth) * 3,
				whole->myData + size_t(y) * size_t(whole->myWidth) * 3, size_t(whole->myWidth) * 3);
	}

	const TVN_LauncherRect header = DialogUnitsToPixels(15, 68, 346, 10);
	const TVN_LauncherRect news = DialogUnitsToPixels(13, 83, 348, 187);
	locFill(aCanvas, header, ourPanelColour);
	locFill(aCanvas, news, ourPanelColour);
	if (myText)
	{
		myText->DrawLine(aCanvas, TVN_LauncherText::FONT_LARGE, myHeaderText, header.myX, header.myY, header, ourWhite);
		// A margin of 4 pixels at the sides and 2 above and below: the box (19, 134, 522, 303)
		// leaves (23, 136, 514, 299) for the text.
		const TVN_LauncherRect inside = {news.myX + 4, news.myY + 2, news.myWidth - 8, news.myHeight - 4};
		myText->DrawParagraphs(aCanvas, TVN_LauncherText::FONT_NEWS, myNewsBoxText, inside, ourWhite);
	}
	for (const std::unique_ptr<TVN_LauncherButton>& button : myButtons)
	{
		button->Paint(aCanvas, myText.get());
		// The button has just been painted, so its repaint requests are settled.
		button->myRepaintCount = 0;
	}
}

// Gives an empty string on any failure, which OpenLink takes as nothing to open.
std::string TVN_Launcher::FormatLink(const char* aMemberName) const
{
	if (!myDirectory)
		return std::string();
	const char* format = PrivGetRaw(aMemberName);
	if (!format)
		return std::string();
	if (!locIsSafeLinkFormat(format))
	{
		QC_ERROR("Launcher: the link %s takes other arguments than the language code and a number", aMemberName);
		return std::string();
	}
	const s32 presentFlag = QF_File::GetFileInfo("ironfall.dat") ? 1 : 0;
	char address[2048];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
	// A format without an integer conversion simply ignores the last argument.
	const int length = std::snprintf(address, sizeof(address), format, myLanguageCode.c_str(), presentFlag);
#pragma GCC diagnostic pop
	// snprintf returns the length the whole text needs: 2047 still fits with its closing zero,
	// 2048 is refused rather than cut.
	if (length < 0 || size_t(length) >= sizeof(address))
	{
		QC_ERROR("Launcher: the link %s is too long", aMemberName);
		return std::string();
	}
	// The command is built here only to learn whether the address is accepted; OpenLink builds it
	// again to run it.
	if (QSYS_BuildWebCommand(address).empty())
	{
		QC_ERROR("Launcher: the link %s is not a web address: %s", aMemberName, address);
		return std::string();
	}
	return address;
}

void TVN_Launcher::OpenLink(const char* aMemberName)
{
	const std::string address = FormatLink(aMemberName);
	if (address.empty())
		return;
	const std::vector<std::string> command = QSYS_BuildWebCommand(address.c_str());
	if (ourStartCommand)
		(void)ourStartCommand(command);
	else if (!QSYS_StartCommand(command))
		QC_ERROR("Launcher: cannot open %s", address.c_str());
}

// Runs from PrivEnd and again from the destructor, so the factory and the requester are guarded by
// a flag and a pointer that are reset once released.
void TVN_Launcher::ReleaseResources()
{
	myTimerFlag = false;
	// The tasks go first: their transfers leave the requester before its
	// reference is given back.
	myFetcher.reset();
	if (myCreatedImageFactoryFlag)
	{
		QC_ImageFactory::Destroy();
		myCreatedImageFactoryFlag = false;
	}
	if (myRequester)
	{
		QN_NetRequester::Destroy();
		myRequester = nullptr;
	}
	DestroyButtons();
	Ice::DeleteOwned(&myDirectory);
	for (TVN_LauncherPicture& picture : mySmall)
		picture.reset();
	for (TVN_LauncherPicture& picture : myBig)
		picture.reset();
	myText.reset();
}

void TVN_Launcher::DestroyButtons()
{
	// Both point into the button list and would dangle after it is emptied.
	myHovered = nullptr;
	myPressed = nullptr;
	while (!myButtons.empty())
		myButtons.pop_back();
}

TVN_LauncherButton* TVN_Launcher::AddButton(std::unique_ptr<TVN_LauncherButton> aButton)
{
	myButtons.push_back(std::move(aButton));
	// The pointer stays valid when the vector grows, as the button itself is on the heap; it ends
	// with DestroyButtons.
	return myButtons.back().get();
}

TVN_LauncherButton* TVN_Launcher::FindButtonById(s32 anId) const
{
	for (const std::unique_ptr<TVN_LauncherButton>& button : myButtons)
		if (button->myId == anId)
			return button.get();
	return nullptr;
}

TVN_LauncherButton* TVN_Launcher::FindButtonByWindow(u32 aWidget) const
{
	if (aWidget == 0)
		return nullptr;
	for (const std::unique_ptr<TVN_LauncherButton>& button : myButtons)
		if (button->myWidget == aWidget)
			return button.get();
	return nullptr;
}

bool TVN_Launcher::AcceptsCommandFrom(u32 aWidget) const
{
	const TVN_LauncherButton* button = FindButtonByWindow(aWidget);
	// Only a known button that is inactive refuses; widget 0 or an unknown number is accepted.
	return !button || button->IsActive();
}
