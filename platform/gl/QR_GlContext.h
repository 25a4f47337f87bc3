// QR_GlContext: one OpenGL 4.5 core context.
//
// CreateHeadless makes a context without a display or a window: EGL on
// Mesa's surfaceless platform (llvmpipe on machines without a GPU). It draws
// into framebuffer objects only. CreateForWindow makes a context that draws
// into an SDL2 window (EGL on the window's X11 display); its default
// framebuffer is the window's, shown by Present. CreateShared makes a
// context that shares textures, buffers, programs and sync objects with this
// one (not vertex arrays or framebuffers), for a second thread; a context
// for another window of the same display shares them too when it is made
// with aShare.
//
// A context is current on at most one thread at a time: MakeCurrent binds it
// to the calling thread, ReleaseCurrent unbinds whatever context the calling
// thread has. The object is owned by its creator; destroy it on a thread
// where it is not current elsewhere.
//
// Debug messages: a context made with the debug flag reports the driver's
// KHR_debug messages synchronously (on the thread and in the call that
// caused them) to ourDebugMessageHook when one is set, otherwise errors go
// to the error log and the rest to the verbose log. Tests set the hook to
// fail the test. Portability notes (what other GL implementations, such as
// OpenGL ES, would not allow) are dropped.
//
// Failure is a null object or a false result, logged here.
#pragma once

#include "QC_Types.h"

#include <memory>

struct SDL_Window;

class QR_GlContext
{
public:
	// aType and aSeverity are the GL_DEBUG_TYPE_... and
	// GL_DEBUG_SEVERITY_... values of the message.
	using DebugMessageHook = void (*)(u32 aType, u32 aSeverity, const char* aMessage);
	static DebugMessageHook ourDebugMessageHook;

	[[nodiscard]] static std::unique_ptr<QR_GlContext> CreateHeadless(bool aDebugFlag);
	// A context for aWindow (an X11 window: SDL's only video driver here);
	// with aShare, one that shares its objects (aShare must be a window
	// context of the same display). The window must outlive the context.
	[[nodiscard]] static std::unique_ptr<QR_GlContext> CreateForWindow(SDL_Window* aWindow, bool aDebugFlag,
		const QR_GlContext* aShare = nullptr);
	[[nodiscard]] std::unique_ptr<QR_GlContext> CreateShared() const;

	~QR_GlContext();
	QR_GlContext(const QR_GlContext&) = delete;
	QR_GlContext& operator=(const QR_GlContext&) = delete;

	// Binds the context to the calling thread; the first binding also turns
	// on the debug output of a debug context. False when EGL refuses.
	[[nodiscard]] bool MakeCurrent();
	// Unbinds the calling thread's context, if any.
	static void ReleaseCurrent();
	// True when this context is the calling thread's.
	bool IsCurrent() const;
	bool IsDebug() const { return myDebugFlag; }
	// A number of its own that no other context of the process ever gets
	// (not even one made at the same address later): the holder of a shared
	// context tells by it whether the context it shares with is still there.
	u64 GetSerial() const { return mySerial; }
	bool HasWindow() const { return mySurface != nullptr; }
	// A window context (current): shows the default framebuffer's picture;
	// aVSyncFlag waits for the vertical blank. False when EGL refuses.
	bool Present(bool aVSyncFlag);

private:
	QR_GlContext() = default;
	[[nodiscard]] static std::unique_ptr<QR_GlContext> CreatePriv(void* aDisplay, void* aShareContext, bool aDebugFlag);
	static u64 PrivNextSerial();

	u64 mySerial = PrivNextSerial();

	void* myDisplay = nullptr; // EGLDisplay, shared by every context of the process
	void* myContext = nullptr; // EGLContext
	void* mySurface = nullptr; // EGLSurface of a window context
	bool myWindowDisplayFlag = false; // holds a reference on an X11 display (see the source)
	bool myDebugFlag = false;
	bool myDebugOutputOnFlag = false;
};
