#include "QR_GlContext.h"

#include "QC_Debug.h"
#include "QR_GlApi.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

QR_GlContext::DebugMessageHook QR_GlContext::ourDebugMessageHook = nullptr;

namespace
{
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

std::unique_ptr<QR_GlContext> QR_GlContext::CreateShared() const
{
	return CreatePriv(myDisplay, myContext, myDebugFlag);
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

QR_GlContext::~QR_GlContext()
{
	if (IsCurrent())
		ReleaseCurrent();
	eglDestroyContext(static_cast<EGLDisplay>(myDisplay), static_cast<EGLContext>(myContext));
}

bool QR_GlContext::MakeCurrent()
{
	if (!eglMakeCurrent(static_cast<EGLDisplay>(myDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
			static_cast<EGLContext>(myContext)))
	{
		QC_ERROR("EGL: the context cannot be made current (error 0x%x)", static_cast<unsigned>(eglGetError()));
		return false;
	}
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
}

bool QR_GlContext::IsCurrent() const
{
	return eglGetCurrentContext() == static_cast<EGLContext>(myContext);
}
