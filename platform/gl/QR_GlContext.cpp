#include "QR_GlContext.h"

#include "QC_Debug.h"
#include "QR_GlApi.h"

#include <atomic>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <map>
#include <mutex>

QR_GlContext::DebugMessageHook QR_GlContext::ourDebugMessageHook = nullptr;

namespace
{
	// The context this class last bound to the calling thread (null after a
	// release): every binding goes through MakeCurrent and ReleaseCurrent, so
	// IsCurrent, asked before most device calls, needs no call into EGL.
	thread_local const void* theBoundContext = nullptr;

	// The surfaceless display is opened once and stays open for the
	// process: EGL hands out the same display for the same platform anyway,
	// and terminating it under a context of another object would break that
	// context.
	EGLDisplay GlContextDisplay()
	{
		static std::once_flag once;
		static EGLDisplay display = EGL_NO_DISPLAY;
		std::call_once(once, [] {
			auto getPlatformDisplay =
				reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
			if (!getPlatformDisplay)
			{
				QC_ERROR("EGL has no eglGetPlatformDisplayEXT");
				return;
			}
			EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
			EGLint major = 0;
			EGLint minor = 0;
			if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor))
			{
				QC_ERROR("EGL: no surfaceless display (error 0x%x)", static_cast<unsigned>(eglGetError()));
				return;
			}
			display = candidate;
		});
		return display;
	}

	// The EGL displays of X11 connections, counted by the contexts made on
	// them: the last context to go terminates its display, because SDL closes
	// the connection when its video stops and a later connection may come at
	// the same address, which EGL would take for the old display.
	std::mutex theWindowDisplayMutex;
	std::map<EGLDisplay, s32> theWindowDisplayUsers;

	EGLDisplay GlContextWindowDisplay(Display* anX11Display)
	{
		auto getPlatformDisplay =
			reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
		if (!getPlatformDisplay)
		{
			QC_ERROR("EGL has no eglGetPlatformDisplayEXT");
			return EGL_NO_DISPLAY;
		}
		std::lock_guard<std::mutex> lock(theWindowDisplayMutex);
		EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_X11_EXT, anX11Display, nullptr);
		EGLint major = 0;
		EGLint minor = 0;
		if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
		{
			QC_ERROR("EGL: no display for the X11 connection (error 0x%x)", static_cast<unsigned>(eglGetError()));
			return EGL_NO_DISPLAY;
		}
		++theWindowDisplayUsers[display];
		return display;
	}

	void GlContextAddWindowDisplayUser(EGLDisplay aDisplay)
	{
		std::lock_guard<std::mutex> lock(theWindowDisplayMutex);
		++theWindowDisplayUsers[aDisplay];
	}

	void GlContextReleaseWindowDisplay(EGLDisplay aDisplay)
	{
		std::lock_guard<std::mutex> lock(theWindowDisplayMutex);
		auto user = theWindowDisplayUsers.find(aDisplay);
		if (user == theWindowDisplayUsers.end() || --user->second > 0)
			return;
		theWindowDisplayUsers.erase(user);
		eglTerminate(aDisplay);
	}

	// The window's configuration: one of the window's own visual, so that
	// EGL accepts the window whatever visual SDL gave it.
	bool GlContextWindowConfig(EGLDisplay aDisplay, Display* anX11Display, Window anX11Window, EGLConfig& aConfigOut)
	{
		XWindowAttributes attributes;
		if (!XGetWindowAttributes(anX11Display, anX11Window, &attributes))
			return false;
		const EGLint visual = static_cast<EGLint>(XVisualIDFromVisual(attributes.visual));
		const EGLint wanted[] = {
			EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
			EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
			EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
			EGL_NONE,
		};
		EGLConfig configs[64];
		EGLint count = 0;
		if (!eglChooseConfig(aDisplay, wanted, configs, 64, &count) || count <= 0)
			return false;
		for (EGLint i = 0; i < count; ++i)
		{
			EGLint id = 0;
			if (eglGetConfigAttrib(aDisplay, configs[i], EGL_NATIVE_VISUAL_ID, &id) && id == visual)
			{
				aConfigOut = configs[i];
				return true;
			}
		}
		return false;
	}

	void APIENTRY GlContextDebugMessage(GLenum aSource, GLenum aType, GLuint anId, GLenum aSeverity,
		GLsizei aLength, const GLchar* aMessage, const void* aUser)
	{
		(void)aSource;
		(void)anId;
		(void)aLength;
		(void)aUser;
		// Portability notes concern other GL implementations, not this
		// desktop GL 4.5 core: Mesa says, for one, that a vertex stage writing
		// outputs the pixel stage does not read (as Direct3D allows and the
		// generated shaders do) would not do on OpenGL ES.
		if (aType == GL_DEBUG_TYPE_PORTABILITY)
			return;
		if (QR_GlContext::ourDebugMessageHook)
		{
			QR_GlContext::ourDebugMessageHook(aType, aSeverity, aMessage);
			return;
		}
		if (aType == GL_DEBUG_TYPE_ERROR || aSeverity == GL_DEBUG_SEVERITY_HIGH)
			QC_ERROR("GL: %s", aMessage);
		else
			QC_VERBOSE("GL: %s", aMessage);
	}
}

std::unique_ptr<QR_GlContext> QR_GlContext::CreateHeadless(bool aDebugFlag)
{
	EGLDisplay display = GlContextDisplay();
	if (display == EGL_NO_DISPLAY)
		return nullptr;
	return CreatePriv(display, EGL_NO_CONTEXT, aDebugFlag);
}

std::unique_ptr<QR_GlContext> QR_GlContext::CreateForWindow(SDL_Window* aWindow, bool aDebugFlag,
	const QR_GlContext* aShare)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!aWindow || !SDL_GetWindowWMInfo(aWindow, &info) || info.subsystem != SDL_SYSWM_X11)
	{
		QC_ERROR("A GL context needs an X11 window (%s)", SDL_GetError());
		return nullptr;
	}
	EGLDisplay display = GlContextWindowDisplay(info.info.x11.display);
	if (display == EGL_NO_DISPLAY)
		return nullptr;
	if (aShare && aShare->myDisplay != display)
	{
		QC_ERROR("A window context shares only with a context of its own display");
		GlContextReleaseWindowDisplay(display);
		return nullptr;
	}
	EGLConfig config = nullptr;
	if (!GlContextWindowConfig(display, info.info.x11.display, info.info.x11.window, config))
	{
		QC_ERROR("EGL has no configuration for the window's visual");
		GlContextReleaseWindowDisplay(display);
		return nullptr;
	}
	EGLSurface surface = eglCreateWindowSurface(display, config,
		static_cast<EGLNativeWindowType>(info.info.x11.window), nullptr);
	if (surface == EGL_NO_SURFACE)
	{
		QC_ERROR("EGL: no surface for the window (error 0x%x)", static_cast<unsigned>(eglGetError()));
		GlContextReleaseWindowDisplay(display);
		return nullptr;
	}
	std::unique_ptr<QR_GlContext> result =
		CreatePriv(display, aShare ? aShare->myContext : EGL_NO_CONTEXT, aDebugFlag);
	if (!result)
	{
		eglDestroySurface(display, surface);
		GlContextReleaseWindowDisplay(display);
		return nullptr;
	}
	result->mySurface = surface;
	result->myWindowDisplayFlag = true;
	return result;
}

std::unique_ptr<QR_GlContext> QR_GlContext::CreateShared() const
{
	std::unique_ptr<QR_GlContext> result = CreatePriv(myDisplay, myContext, myDebugFlag);
	if (result && myWindowDisplayFlag)
	{
		GlContextAddWindowDisplayUser(static_cast<EGLDisplay>(myDisplay));
		result->myWindowDisplayFlag = true;
	}
	return result;
}

std::unique_ptr<QR_GlContext> QR_GlContext::CreatePriv(void* aDisplay, void* aShareContext, bool aDebugFlag)
{
	if (!eglBindAPI(EGL_OPENGL_API))
	{
		QC_ERROR("EGL: no desktop OpenGL (error 0x%x)", static_cast<unsigned>(eglGetError()));
		return nullptr;
	}
	const EGLint attributes[] = {
		EGL_CONTEXT_MAJOR_VERSION, 4,
		EGL_CONTEXT_MINOR_VERSION, 5,
		EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
		EGL_CONTEXT_OPENGL_DEBUG, aDebugFlag ? EGL_TRUE : EGL_FALSE,
		EGL_NONE,
	};
	EGLContext context = eglCreateContext(static_cast<EGLDisplay>(aDisplay), EGL_NO_CONFIG_KHR,
		static_cast<EGLContext>(aShareContext), attributes);
	if (context == EGL_NO_CONTEXT)
	{
		QC_ERROR("EGL: no GL 4.5 core context (error 0x%x)", static_cast<unsigned>(eglGetError()));
		return nullptr;
	}
	std::unique_ptr<QR_GlContext> result(new QR_GlContext());
	result->myDisplay = aDisplay;
	result->myContext = context;
	result->myDebugFlag = aDebugFlag;
	return result;
}

u64 QR_GlContext::PrivNextSerial()
{
	static std::atomic<u64> ourLastSerial{0};
	return ourLastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
}

QR_GlContext::~QR_GlContext()
{
	if (IsCurrent())
		ReleaseCurrent();
	eglDestroyContext(static_cast<EGLDisplay>(myDisplay), static_cast<EGLContext>(myContext));
	if (mySurface)
		eglDestroySurface(static_cast<EGLDisplay>(myDisplay), static_cast<EGLSurface>(mySurface));
	if (myWindowDisplayFlag)
		GlContextReleaseWindowDisplay(static_cast<EGLDisplay>(myDisplay));
}

bool QR_GlContext::MakeCurrent()
{
	EGLSurface surface = mySurface ? static_cast<EGLSurface>(mySurface) : EGL_NO_SURFACE;
	if (!eglMakeCurrent(static_cast<EGLDisplay>(myDisplay), surface, surface, static_cast<EGLContext>(myContext)))
	{
		QC_ERROR("EGL: the context cannot be made current (error 0x%x)", static_cast<unsigned>(eglGetError()));
		return false;
	}
	theBoundContext = myContext;
	if (myDebugFlag && !myDebugOutputOnFlag)
	{
		glEnable(GL_DEBUG_OUTPUT);
		glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
		glDebugMessageCallback(GlContextDebugMessage, nullptr);
		glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
		myDebugOutputOnFlag = true;
	}
	return true;
}

void QR_GlContext::ReleaseCurrent()
{
	EGLDisplay display = eglGetCurrentDisplay();
	if (display != EGL_NO_DISPLAY)
		eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	theBoundContext = nullptr;
}

bool QR_GlContext::Present(bool aVSyncFlag)
{
	if (!mySurface)
		return false;
	EGLDisplay display = static_cast<EGLDisplay>(myDisplay);
	eglSwapInterval(display, aVSyncFlag ? 1 : 0);
	if (!eglSwapBuffers(display, static_cast<EGLSurface>(mySurface)))
	{
		QC_ERROR("EGL: the window's picture was not shown (error 0x%x)", static_cast<unsigned>(eglGetError()));
		return false;
	}
	return true;
}

bool QR_GlContext::IsCurrent() const
{
	return myContext && theBoundContext == myContext;
}
