// QR_GlDeviceFacts: what the GL implementation of this machine tells of
// itself, for the start-up hardware tests: the vendor, renderer and version
// strings and the limits the game's tests ask about.
//
// QR_GlQueryDeviceFacts makes a headless context of its own (EGL without a
// display), reads the facts and drops the context again; the context the
// calling thread had current stays current. Main thread; false (logged by
// the context code) when no context can be made.
#pragma once

#include "QC_Types.h"

#include <string>

struct QR_GlDeviceFacts
{
	std::string myVendor; // GL_VENDOR
	std::string myRenderer; // GL_RENDERER
	std::string myVersion; // GL_VERSION
	s32 myMajorVersion = 0;
	s32 myMinorVersion = 0;
	bool myS3tcFlag = false; // GL_EXT_texture_compression_s3tc
	s32 myStencilBits = 0; // of the depth-stencil format the back end uses
	s32 myMaxSamples = 0; // GL_MAX_SAMPLES
	s32 myTextureUnits = 0; // GL_MAX_TEXTURE_IMAGE_UNITS
	s32 myMaxTextureSize = 0;
	bool myDebugContextFlag = false; // the driver made a debug context unasked
};

[[nodiscard]] bool QR_GlQueryDeviceFacts(QR_GlDeviceFacts& aFactsOut);
