// The GL 4.5 core entry points, declared by the system's glcorearb.h and
// resolved by the GL vendor-neutral dispatch library (libOpenGL), which
// forwards each call to the context current on the calling thread.
// Include it in sources only: it is a large header.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
