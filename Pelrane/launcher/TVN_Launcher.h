// TVN_Launcher: the start-up launcher, a small window shown before the main
// window: a background picture, the online service's news, a logo banner
// that links to a web page, "Start Game", the Support and Visit Forums link
// buttons and a close control. Texts, pictures and link formats come from
// "directory.ice" (TvnData.myLauncherData); the news text and the logo
// arrive over HTTP while it is open (TVN_LauncherFetcher.h).
//
// The dialog is drawn by the launcher itself into a 24-bit canvas (Paint)
// that its window shows; the window layer hands it the pointer, key and
// close events and calls TimerProc every 10 ms. Controls are known by our own
// widget ids (0 = none) where the dialog once used window handles.
//
// Ownership: the launcher owns its controls, pictures, fonts, directory
// data, its fetcher and one reference on the shared HTTP requester (given
// back by ReleaseResources, which closing runs and the destructor repeats).
//
// Threads: everything on the dialog's thread; the host-name check reports on
// the resolver's thread into the fetcher's own atomic record only.
#pragma once

#include "TVN_LauncherButton.h"

#include "QC_Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class QC_Image;
class QN_NetRequester;
class TVN_LauncherText;

class TVN_Launcher
{
public:
	// The downloads of the open dialog (TVN_LauncherFetcher.h).
	class VornholdFetcher;

	enum ControlId : s32
	{
		ID_START_GAME = 1,
		ID_VISIT_FORUMS = 1116,
		ID_SUPPORT = 1117,
		ID_NEWS_BOX = 1119,
		ID_NEWS_HEADER = 1120,
		ID_LOGO = 1121,
		ID_CLOSE = 1122,
	};

	// The online service's web host: not yet known, did not resolve, resolved.
	enum HostState : s32
	{
		HOST_UNKNOWN = 0,
		HOST_UNRESOLVED = 1,
		HOST_RESOLVED = 2,
	};

	// Run's results: the user chose Start Game (or the launcher was
	// skipped), the user closed the launcher (IDOK), the window could not be
	// made.
	enum Result : s32
	{
		RESULT_START_GAME = 0,
		RESULT_CLOSED = 1,
		RESULT_NOT_CREATED = -1,
	};

	// The dialog: 492 x 335 dialog units of the 8-point shell font.
	static constexpr s32 DIALOG_WIDTH = 738;
	static constexpr s32 DIALOG_HEIGHT = 544;
	static TVN_LauncherRect DialogUnitsToPixels(s32 aX, s32 aY, s32 aWidth, s32 aHeight);

	// Shows the dialog through the window layer: its answer is Run's result.
	// Installed by the program that has a window layer; without one (and
	// headless) the launcher is skipped.
	using ShowDialogHook = std::function<s32(TVN_Launcher& aLauncher)>;
	static ShowDialogHook ourShowDialog;
	// Starts a command that opens a web page (QSYS_StartCommand by default);
	// tests record it instead.
	using StartCommandHook = std::function<bool(const std::vector<std::string>& aCommand)>;
	static StartCommandHook ourStartCommand;

	// Any benchmark switch, or no display ("headless" or neither DISPLAY nor
	// WAYLAND_DISPLAY), or no window layer: 0 without a window (the last
	// ones logged). Otherwise the launcher is made, shown, and its result
	// returned: RESULT_CLOSED when the user closed it, 0 to go on.
	static s32 Run();

	TVN_Launcher();
	~TVN_Launcher();
	TVN_Launcher(const TVN_Launcher&) = delete;
	TVN_Launcher& operator=(const TVN_Launcher&) = delete;

	// The dialog's initialisation: title, background, picture sets, texts,
	// the controls, and the fetcher started with the 10 ms timer.
	void InitDialog();
	// The 10 ms timer: the downloads' progress, the host-name report, the
	// link buttons. False once the timer has stopped.
	bool TimerProc();
	bool IsTimerRunning() const { return myTimerFlag; }

	// The language code of addresses: the "langcode" switch's first two
	// characters upper-cased, else TvnData.myVornholdInfo.myLanguageCode.
	const std::string& GetLanguageCode() const { return myLanguageCode; }

	// Calls of the downloads.
	void SetNews(const std::u16string* aText);
	void ShowNews();
	void OnLogoDownloaded(const char* aFileName);
	void UpdateButtons();
	void SetHostState(HostState aState);
	HostState GetHostState() const { return myHostState; }

	// Events of the window layer (client coordinates in pixels).
	void OnCommand(s32 anId, u32 aWidget);
	void OnClose();
	// Enter is the Start Game command; every other key does nothing.
	void OnKey(bool anEnterFlag);
	void OnLeftButtonDown(s32 aX, s32 aY);
	void OnLeftButtonUp(s32 aX, s32 aY);
	void OnMouseMove(s32 aX, s32 aY, bool aLeftDownFlag);
	bool IsEnded() const { return myEndedFlag; }
	s32 GetResult() const { return myResult; }

	// The window's screen position; the dialog moves it while dragged.
	void SetWindowPosition(s32 aX, s32 aY);
	s32 GetWindowX() const { return myWindowX; }
	s32 GetWindowY() const { return myWindowY; }
	bool IsDragging() const { return myDraggingFlag; }

	// The dialog's picture: background, header, news box and controls.
	void Paint(QC_Image& aCanvas);
	// The cursor the pointer shows (the control's under it, else the arrow).
	TVN_LauncherButton::CursorKind GetCursor() const { return myCursor; }

	// The formatted address of a link member, or empty when the directory is
	// missing, the member is missing, its format takes other arguments than
	// (language code, "ironfall.dat" present) or the address is not http or
	// https; then OpenLink opens it.
	std::string FormatLink(const char* aMemberName) const;
	void OpenLink(const char* aMemberName);

	void ReleaseResources();
	void DestroyButtons();

	// Takes ownership of the record; answers it.
	TVN_LauncherButton* AddButton(std::unique_ptr<TVN_LauncherButton> aButton);
	s32 GetButtonCount() const { return s32(myButtons.size()); }
	// The first record of the control id / the widget, or null; widget 0
	// matches nothing.
	TVN_LauncherButton* FindButtonById(s32 anId) const;
	TVN_LauncherButton* FindButtonByWindow(u32 aWidget) const;
	// Whether the dialog carries out a command sent by the widget: always
	// for a widget that is none of its buttons, only while active for one of
	// them.
	bool AcceptsCommandFrom(u32 aWidget) const;

	const std::u16string& GetNewsBoxText() const { return myNewsBoxText; }
	const std::u16string& GetStoredNews() const { return myStoredNews; }
	const std::u16string& GetHeaderText() const { return myHeaderText; }
	const char* GetTitle() const { return "Torvane - Pressvane"; }
	const Ice* GetDirectory() const;
	QN_NetRequester* GetRequester() const { return myRequester; }
	VornholdFetcher* GetFetcher() const { return myFetcher.get(); }
	const QC_Image* GetBackground() const { return myBackground24.get(); }

	// The canvas Paint draws into, made for the dialog's size.
	static QC_Image* CreateCanvas();

private:
	const char* PrivGetRaw(const char* aMemberName) const;
	std::u16string PrivGetText(const char* aMemberName) const;
	void PrivLoadBackground();
	void PrivLoadSet(const char* aPrefix, s32 aCount, TVN_LauncherPicture* aSet);
	void PrivCreateControls();
	TVN_LauncherButton* PrivControlAt(s32 aX, s32 aY) const;
	void PrivEnd(s32 aResult);
	void PrivStartDrag(s32 aX, s32 aY);

	Ice* myDirectory = nullptr;
	std::unique_ptr<QC_Image, void (*)(QC_Image*)> myBackground;
	TVN_LauncherPicture myBackground24;
	// Small: Normal, Focused, Disabled; big: Normal, Focused.
	TVN_LauncherPicture mySmall[3];
	TVN_LauncherPicture myBig[2];
	std::unique_ptr<TVN_LauncherText> myText;
	std::vector<std::unique_ptr<TVN_LauncherButton>> myButtons;
	u32 myNextWidget = 1;
	std::unique_ptr<VornholdFetcher> myFetcher;
	HostState myHostState = HOST_UNKNOWN;
	std::u16string myStoredNews;
	std::u16string myNewsBoxText;
	std::u16string myHeaderText;
	std::string myLanguageCode;
	QN_NetRequester* myRequester = nullptr;
	bool myCreatedImageFactoryFlag = false;
	bool myTimerFlag = false;
	bool myEndedFlag = false;
	s32 myResult = RESULT_START_GAME;
	// The window's screen position and the drag's last point on the screen.
	s32 myWindowX = 0;
	s32 myWindowY = 0;
	bool myDraggingFlag = false;
	s32 myDragX = 0;
	s32 myDragY = 0;
	// The control under the pointer, and the one pressed (its command comes
	// when the button is released over it).
	TVN_LauncherButton* myHovered = nullptr;
	TVN_LauncherButton* myPressed = nullptr;
	TVN_LauncherButton::CursorKind myCursor = TVN_LauncherButton::CURSOR_ARROW;
};
