/*
 * Runs the launcher's dialog as a loop on one thread until the launcher says it has ended. Each
 * pass paints if something changed, then waits for a window event no longer than the next tick is
 * away. An event is delivered and marks the picture dirty; when none comes and the tick is due,
 * TimerProc runs instead.
 */
#include "TVN_LauncherWindow.h"

#include "TVN_Launcher.h"

#include "QC_Debug.h"
#include "QC_Image.h"
#include "QR_SdlPictureWindow.h"

#include <chrono>
#include <memory>

namespace
{
	// Hands one window event to the launcher.
	void locDeliver(TVN_Launcher& aLauncher, const QR_PictureWindowEvent& anEvent)
	{
		switch (anEvent.myKind)
		{
		case QR_PictureWindowEvent::CLOSE:
			aLauncher.OnClose();
			break;
		case QR_PictureWindowEvent::KEY_ENTER:
			aLauncher.OnKey(true);
			break;
		case QR_PictureWindowEvent::KEY_OTHER:
			aLauncher.OnKey(false);
			break;
		case QR_PictureWindowEvent::LBUTTON_DOWN:
			aLauncher.OnLeftButtonDown(anEvent.myX, anEvent.myY);
			break;
		case QR_PictureWindowEvent::LBUTTON_UP:
			aLauncher.OnLeftButtonUp(anEvent.myX, anEvent.myY);
			break;
		case QR_PictureWindowEvent::MOUSE_MOVE:
			aLauncher.OnMouseMove(anEvent.myX, anEvent.myY, anEvent.myLeftDownFlag);
			break;
		case QR_PictureWindowEvent::MOUSE_LEAVE:
			aLauncher.OnMouseMove(-1, -1, false);
			break;
		default:
			break;
		}
	}
}

s32 TVN_LauncherWindow::ShowDialog(TVN_Launcher& aLauncher)
{
	std::unique_ptr<QR_PictureWindow> window(
		QR_PictureWindow::Create(aLauncher.GetTitle(), TVN_Launcher::DIALOG_WIDTH, TVN_Launcher::DIALOG_HEIGHT));
	std::unique_ptr<QC_Image, void (*)(QC_Image*)> canvas(
		TVN_Launcher::CreateCanvas(), [](QC_Image* anImage) { QC_Image::Delete(anImage); });
	// Tested before InitDialog, so a window that cannot open leaves the launcher's dialog
	// unstarted.
	if (!window || !canvas)
		return TVN_Launcher::RESULT_NOT_CREATED;
	s32 x = 0;
	s32 y = 0;
	window->GetPosition(x, y);
	aLauncher.SetWindowPosition(x, y);
	aLauncher.InitDialog();

	using Clock = std::chrono::steady_clock;
	Clock::time_point nextTick = Clock::now() + std::chrono::milliseconds(10);
	bool shownFlag = false;
	bool dirtyFlag = true;
	while (!aLauncher.IsEnded())
	{
		if (dirtyFlag)
		{
			aLauncher.Paint(*canvas);
			window->Present(canvas->myData, canvas->myWidth, canvas->myHeight);
			if (!shownFlag)
				QC_LOG("Launcher shown");
			shownFlag = true;
			dirtyFlag = false;
		}
		// Whole milliseconds, rounded towards zero: 7.6 ms left waits 7, and an overdue tick waits
		// 0 and merely polls for an event.
		const s32 wait = s32(std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now()).count());
		QR_PictureWindowEvent event;
		if (window->NextEvent(event, wait > 0 ? wait : 0))
		{
			if (event.myKind == QR_PictureWindowEvent::NONE)
				continue;
			locDeliver(aLauncher, event);
			// The launcher moves only its own coordinates during a drag; x and y hold the last
			// place given to the real window, so it moves just when they differ.
			if (aLauncher.GetWindowX() != x || aLauncher.GetWindowY() != y)
			{
				x = aLauncher.GetWindowX();
				y = aLauncher.GetWindowY();
				window->Move(x, y);
			}
			window->SetCursor(QR_PictureWindow::Cursor(aLauncher.GetCursor()));
			dirtyFlag = true;
			continue;
		}
		// The next tick is counted from the end of this one, so a slow TimerProc delays the ticks
		// instead of causing a burst of late ones.
		if (Clock::now() >= nextTick)
		{
			// The timer's 10 ms while the downloads run; afterwards the
			// picture is refreshed ten times a second.
			(void)aLauncher.TimerProc();
			dirtyFlag = true;
			nextTick = Clock::now() + std::chrono::milliseconds(aLauncher.IsTimerRunning() ? 10 : 100);
		}
	}
	return aLauncher.GetResult();
}
