/*
 * Reads the GL implementation's strings and limits through a short-lived headless context. The
 * calling thread's EGL binding is noted first, the probe is made current for the queries, and the
 * binding is put back after the probe is gone. When no probe can be made, the facts are left
 * untouched and the result is false.
 */
#include "QR_GlDeviceFacts.h"

#include "QR_GlApi.h"
#include "QR_GlContext.h"

#include <EGL/egl.h>

#include <cstring>

namespace
{
	std::string locGlString(GLenum aName)
	{
		const GLubyte* text = glGetString(aName);
		// Copied at once, because the text belongs to GL; a null answer becomes an empty string.
		return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
	}
}

bool QR_GlQueryDeviceFacts(QR_GlDeviceFacts& aFactsOut)
{
	// The caller's binding, restored at the end.
	const EGLDisplay display = eglGetCurrentDisplay();
	const EGLContext context = eglGetCurrentContext();
	const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
	const EGLSurface read = eglGetCurrentSurface(EGL_READ);
	std::unique_ptr<QR_GlContext> probe = QR_GlContext::CreateHeadless(false);
	bool resultFlag = probe && probe->MakeCurrent();
	if (resultFlag)
	{
		aFactsOut.myVendor = locGlString(GL_VENDOR);
		aFactsOut.myRenderer = locGlString(GL_RENDERER);
		aFactsOut.myVersion = locGlString(GL_VERSION);
		glGetIntegerv(GL_MAJOR_VERSION, &aFactsOut.myMajorVersion);
		glGetIntegerv(GL_MINOR_VERSION, &aFactsOut.myMinorVersion);
		GLint extensions = 0;
		glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
		// A core profile has no single extension string, so the names are asked for one by one.
		for (GLint i = 0; i < extensions; ++i)
		{
			const GLubyte* name = glGetStringi(GL_EXTENSIONS, GLuint(i));
			// The flag is only ever raised here, so the caller must pass a fresh structure.
			if (name && std::strcmp(reinterpret_cast<const char*>(name), "GL_EXT_texture_compression_s3tc") == 0)
				aFactsOut.myS3tcFlag = true;
		}
		// The back end's depth-stencil buffers are GL_DEPTH24_STENCIL8.
		GLint stencil = 0;
		glGetInternalformativ(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GL_INTERNALFORMAT_STENCIL_SIZE, 1, &stencil);
		// A driver that reports no size gets the 8 bits that the format's name promises.
		aFactsOut.myStencilBits = stencil > 0 ? stencil : 8;
		glGetIntegerv(GL_MAX_SAMPLES, &aFactsOut.myMaxSamples);
		glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &aFactsOut.myTextureUnits);
		glGetIntegerv(GL_MAX_TEXTURE_SIZE, &aFactsOut.myMaxTextureSize);
		GLint flags = 0;
		glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
		aFactsOut.myDebugContextFlag = (flags & GL_CONTEXT_FLAG_DEBUG_BIT) != 0;
	}
	QR_GlContext::ReleaseCurrent();
	probe.reset();
	if (context != EGL_NO_CONTEXT)
		eglMakeCurrent(display, draw, read, context);
	return resultFlag;
}
